// The alert-order form's side buttons, sessions and panel handlers on the real window: the side
// colours and pressed faces, the day-trade-sell-first lock, the default and typed prices, the
// clear's kept entries, the stock symbol entry and its recent list, the option price word and
// the foreign order types.
#include "modules/triggerpad/tests/triggerpadhost.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/triggerpad/alertprices.h"
#include "modules/triggerpad/alertsides.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/orderconfiginterface.h"
#include "common/contracts/orderconfig.h"
#include "common/forms/bitbtncolorhook.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "modules/triggerpad/alerthints.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>

namespace panels_test {

namespace {

constexpr TColor kPressed = 0x8C8C8C;

class AlertFormPanels : public triggerpadtest::TriggerPadHost {
protected:
    void WriteRootFiles() override
    {
        // Bid for a buy, the last price for a sell; default lots as shipped but for stocks.
        ASSERT_NO_FATAL_FAILURE(triggerpadtest::WriteOrderSetup(
            Root, {{"DefLot", "Enabled", "1"}, {"DefPrc", "Enabled", "1"}, {"DefPrc", "SectType", "1"}},
            {{"DefLot", "C", "2"}, {"DefPrc", "B", "18"}, {"DefPrc", "S", "14"}}));
    }

    // Day trade by the account's authority: the trade methods list "現沖賣".
    int LoginAuthority() const override { return 0x8000; }

    TColor SideColor(int side) const
    {
        const KMWCOLOR* colors = HostConfig->GetKMWCOLORPtr();
        return colors ? static_cast<TColor>(colors->Slots[side == 0 ? 5 : 7]) : 0;
    }
};

TEST_F(AlertFormPanels, SidesColourThePanelsAndDayTradeSellFirstLocksTheSide)
{
    WithStockForm([this](TOrderAlertForm* form) {
        ASSERT_NE(SideColor(0), SideColor(1));
        form->KVSpeedButton4->Click();
        EXPECT_EQ(1, form->FStockPanel->Side);
        EXPECT_EQ(SideColor(1), form->PanelStock->Color());
        for (TPanel* p : {form->PanelOrder, form->PanelAccountGroup, form->Panel3, form->Panel5, form->PanelButton})
            EXPECT_EQ(SideColor(1), p->Color()) << p->Name();
        EXPECT_EQ(kPressed, form->FHints->SideButtonHooks[1]->Color());
        EXPECT_NE(kPressed, form->FHints->SideButtonHooks[0]->Color());

        form->KVSpeedButton3->Click();
        EXPECT_EQ(0, form->FStockPanel->Side);
        EXPECT_EQ(SideColor(0), form->PanelStock->Color());
        EXPECT_EQ(kPressed, form->FHints->SideButtonHooks[0]->Color());

        // Day-trade sell first turns the side to sell, and a buy click then changes nothing.
        ASSERT_GE(form->ComboBox003->IndexOf("現沖賣"), 0);
        form->ComboBox003->SetItemIndex(form->ComboBox003->IndexOf("現沖賣"));
        form->FStockPanel->ComboBox003Change(form->ComboBox003);
        EXPECT_EQ(1, form->FStockPanel->Side);
        form->KVSpeedButton3->Click();
        EXPECT_EQ(1, form->FStockPanel->Side);
        EXPECT_EQ(kPressed, form->FHints->SideButtonHooks[1]->Color());
        EXPECT_EQ(SideColor(1), form->PanelStock->Color());

        // Futures and foreign futures take their own sides.
        form->PageControl1->SetActivePageIndex(2);
        form->FTabPages->PageControl1Change(form->PageControl1);
        form->FutSellButton->Click();
        EXPECT_EQ(1, form->FFuturesPanel->Side);
        EXPECT_EQ(SideColor(1), form->FutPanel->Color());
        EXPECT_EQ(kPressed, form->FHints->SideButtonHooks[3]->Color());
        form->RadioButton10->OnClick(form->RadioButton10);
        EXPECT_EQ(1, form->FForeignFuturesTab->Side);
        EXPECT_TRUE(form->RadioButton10->Checked());
        EXPECT_EQ(SideColor(1), form->PanelIntFut->Color());

        // A side outside the table is refused with its message.
        plat::test::MessageBoxRecorder boxes;
        EXPECT_EQ(0, form->FSides->GetSideColor(2, false));
        EXPECT_EQ(SideColor(1), form->FSides->GetSideColor(2, true));
        form->ComboBox511->SetItemIndex(-1);
        EXPECT_EQ(0, form->FSides->GetComboSideColor(form->ComboBox511));
        ASSERT_EQ(2, boxes.Count());
        EXPECT_EQ("買賣別未定義！", boxes.Last().text);
        EXPECT_EQ("下單訊息", boxes.Last().caption);
        form->FSides->BuySellCorrect(form->ComboBox511);
        EXPECT_EQ("買賣別錯誤！", boxes.Last().text);
    });
}

TEST_F(AlertFormPanels, DefaultPricesTypedPricesAndTheClearsEntries)
{
    WithStockForm([](TOrderAlertForm* form) {
        const records::TSymbolKey key{1, 0xFFFF, "2330"};
        records::SymbolRecord* symbol = brokerlink::FindOrderSymbol(&key);
        ASSERT_NE(nullptr, symbol);
        // Without its quote a bid has no value: no default price for a buy.
        EXPECT_EQ("", form->FPrices->GetDefaultOrderPrice(symbol, 'B'));
        EXPECT_EQ("", form->FPrices->GetDefaultOrderPrice(nullptr, 'S'));
        // A typed price stays when a side is pressed.
        form->ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(symbol));
        form->Edit002->SetText("612");
        form->KVSpeedButton4->Click();
        EXPECT_EQ("612", form->Edit002->Text());

        // While the clear re-applies the panel, a session change keeps price and quantity.
        form->Edit001->SetText("9");
        form->ClearingItems = true;
        form->ComboBox002->SetItemIndex(1);
        form->FStockPanel->ComboBox002Change(form->ComboBox002);
        EXPECT_EQ("612", form->Edit002->Text());
        EXPECT_EQ("9", form->Edit001->Text());
        EXPECT_TRUE(form->Edit002->ReadOnly());
        form->ClearingItems = false;
        form->ComboBox002->SetItemIndex(0);
        form->FStockPanel->ComboBox002Change(form->ComboBox002);
        EXPECT_EQ("", form->Edit002->Text());
        EXPECT_EQ("2", form->Edit001->Text());
        EXPECT_FALSE(form->Edit002->ReadOnly());
    });
}

TEST_F(AlertFormPanels, StockEntryAndTheRecentSymbols)
{
    ASSERT_NO_FATAL_FAILURE(
        Download(1, 4, {{{13, "6488"}, {53, plat::Utf8ToCp950("環球晶")}, {189, "1000"}, {44, "520"}}}));
    plat::test::MessageBoxRecorder boxes;
    WithStockForm([&](TOrderAlertForm* form) {
        form->ComboBox004->Clear();
        form->ComboBox004->SetText("2317");
        form->FStockPanel->ComboBox004Exit(form->ComboBox004);
        ASSERT_GE(form->ComboBox004->ItemCount(), 1);
        EXPECT_EQ("2317 鴻海", form->ComboBox004->ItemText(0));
        EXPECT_EQ(0, form->ComboBox004->ItemIndex());
        ASSERT_NE(0, form->ComboBox004->Tag());
        EXPECT_EQ(reinterpret_cast<void*>(form->ComboBox004->Tag()), form->ComboBox004->ItemObject(0));
        EXPECT_EQ(0, boxes.Count());

        // An emerging stock is refused by its code and name; the box is emptied for another.
        boxes.Clear();
        form->ComboBox004->SetText("6488");
        form->FStockPanel->ComboBox004Exit(form->ComboBox004);
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ("警示下單不支援委託興櫃商品（6488 環球晶）。", boxes.Last().text);
        EXPECT_EQ("下單訊息 - 商品錯誤", boxes.Last().caption);
        EXPECT_EQ("", form->ComboBox004->Text());
        EXPECT_EQ(0, form->ComboBox004->Tag());
        EXPECT_EQ(1, form->ComboBox004->ItemCount());

        // At most twenty recent symbols, the newest first; one already listed only moves the
        // selection.
        form->ComboBox004->Clear();
        for (int i = 0; i < 21; ++i)
            orderpanels::AddRecentSymbol(form->ComboBox004, "S" + std::to_string(i));
        EXPECT_EQ(20, form->ComboBox004->ItemCount());
        EXPECT_EQ("S20", form->ComboBox004->ItemText(0));
        EXPECT_EQ("S1", form->ComboBox004->ItemText(19));
        EXPECT_EQ(-1, form->ComboBox004->IndexOf("S0"));
        orderpanels::AddRecentSymbol(form->ComboBox004, "S5");
        EXPECT_EQ(20, form->ComboBox004->ItemCount());
        EXPECT_EQ("S5", form->ComboBox004->Text());
    });
}

TEST_F(AlertFormPanels, OptionPriceWordAndForeignOrderTypes)
{
    WithStockForm([](TOrderAlertForm* form) {
        // "市價" in the option price takes IOC, when the condition list has it.
        static const TOpenCloseRow conditions[] = {{"ROD", "ROD"}, {"IOC", "IOC"}, {"FOK", "FOK"}};
        form->ComboBox203->Clear();
        for (const TOpenCloseRow& row : conditions)
            form->ComboBox203->AddItem(row.Name, const_cast<TOpenCloseRow*>(&row));
        form->ComboBox203->SetItemIndex(0);
        form->Edit202->SetText("市價");
        form->FOptionPanel->Edit202Change(form->Edit202);
        EXPECT_EQ(1, form->ComboBox203->ItemIndex());
        form->ComboBox203->DeleteItem(1);
        form->ComboBox203->SetItemIndex(1);
        form->Edit202->SetText("市價");
        form->FOptionPanel->Edit202Change(form->Edit202);
        EXPECT_EQ(0, form->ComboBox203->ItemIndex());

        // MTL has no price to pick; SLO shows its stop condition.
        static const TOpenCloseRow types[] = {
            {"MTL", "MTL 最佳委託價"}, {"SLO", "SLO 停損限價"}, {"ROD", "ROD 當日有效"}};
        form->ComboBox304->Clear();
        for (const TOpenCloseRow& row : types)
            form->ComboBox304->AddItem(row.Name, const_cast<TOpenCloseRow*>(&row));
        struct TCase {
            int index;
            bool reference;
            bool stop;
        };
        for (const TCase& c : {TCase{0, false, false}, TCase{1, true, true}, TCase{2, true, false}}) {
            SCOPED_TRACE(c.index);
            form->ComboBox304->SetItemIndex(c.index);
            form->FForeignFuturesTab->ComboBox304Change(form->ComboBox304);
            EXPECT_EQ(c.reference, form->SBtnRefPriceI301->Enabled());
            EXPECT_EQ(c.stop, form->ComboBox305->isVisibleTo(form->PanelIntFut));
        }
        // On line a typed letter picks no order type.
        const int chosen = form->ComboBox304->ItemIndex();
        for (const QString& letter :
             {QStringLiteral("a"), QStringLiteral("I"), QStringLiteral("R"), QStringLiteral("F")}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
            QCoreApplication::sendEvent(form->ComboBox304, &press);
            EXPECT_EQ(chosen, form->ComboBox304->ItemIndex()) << letter.toStdString();
        }

        // The condition list draws IOC and FOK on light yellow, the selected row in white.
        form->ComboBox005->SetItemIndex(0);
        QImage image(60, 16, QImage::Format_RGB32);
        for (int index : {0, 1}) {
            image.fill(Qt::white);
            QPainter canvas(&image);
            form->FStockPanel->ComboBox005DrawItem(form->ComboBox005, canvas, index, QRect(0, 0, 60, 16), 0);
            canvas.end();
            EXPECT_EQ(index == 1 ? QColor(0xFF, 0xFF, 0x80) : QColor(Qt::white), image.pixelColor(59, 15)) << index;
        }
        // The order form's style paints every row as its other lists do: on the list's base colour.
        orderpanels::TStockControls controls;
        controls.Condition = form->ComboBox005;
        const orderpanels::TStockPanel orderForm(controls);
        for (int index : {0, 1}) {
            image.fill(Qt::black);
            QPainter canvas(&image);
            orderForm.ComboBox005DrawItem(form->ComboBox005, canvas, index, QRect(0, 0, 60, 16), 0);
            canvas.end();
            EXPECT_EQ(index == 1 ? QColor(0xFF, 0xFF, 0x80) : form->ComboBox005->palette().color(QPalette::Base),
                      image.pixelColor(59, 15))
                << index;
        }
    });
}

// A key let go in the stock symbol box drops the box's symbol and the hint lines only once the box
// is empty.
TEST_F(AlertFormPanels, AnEmptiedSymbolBoxDropsItsSymbolAndHints)
{
    WithStockForm([](TOrderAlertForm* form) {
        static records::SymbolRecord symbol{};
        WORD key = 0;
        form->ComboBox004->SetText("2330");
        form->ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(&symbol));
        form->LabelReferencePrice->SetCaption("quote");
        form->ComboBox004->OnKeyUp(form->ComboBox004, key, TShiftState());
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(&symbol), form->ComboBox004->Tag());
        EXPECT_EQ("quote", form->LabelReferencePrice->Caption());
        form->ComboBox004->SetText(std::string());
        form->ComboBox004->OnKeyUp(form->ComboBox004, key, TShiftState());
        EXPECT_EQ(0, form->ComboBox004->Tag());
        EXPECT_NE("quote", form->LabelReferencePrice->Caption());
    });
}

// The trade-method list paints its rows as the order form's does: a day-trade row (code 7) on light
// green, another on the list's own colour, a selected one on the selection colour.
TEST_F(AlertFormPanels, TradeMethodRowsPaintDayTradesAsTheOrderFormDoes)
{
    WithStockForm([](TOrderAlertForm* form) {
        const auto paint = [](TComboBox* combo, int index, unsigned state) {
            QImage row(60, 16, QImage::Format_RGB32);
            row.fill(Qt::magenta);
            QPainter canvas(&row);
            combo->DrawItem(canvas, index, QRect(0, 0, 60, 16), state);
            canvas.end();
            // The far corner, away from the text.
            return row.pixelColor(59, 15);
        };
        TComboBox* methods = form->ComboBox003;
        methods->Clear();
        static const TOpenCloseRow cash = {"0", "現股"};
        static const TOpenCloseRow dayTrade = {"7", "現沖"};
        methods->AddItem("現股", const_cast<TOpenCloseRow*>(&cash));
        methods->AddItem("現沖", const_cast<TOpenCloseRow*>(&dayTrade));
        EXPECT_EQ(QColor(128, 255, 128), paint(methods, 1, 0));
        EXPECT_EQ(methods->palette().color(QPalette::Base), paint(methods, 0, 0));
        EXPECT_EQ(methods->palette().color(QPalette::Highlight), paint(methods, 1, odSelected));
    });
}

// A linked window's symbol empties the symbol box of its market first: the stock box for a stock,
// the first futures layout's box for futures of sub-exchanges 2, 5, 6 and 7 (night market 12
// too); the second layout and other markets keep what was typed.
TEST(SharedSymbolEntry, ALinkedSymbolEmptiesTheBoxOfItsMarket)
{
    const struct {
        std::uint16_t exchange, sub;
        bool layoutB;
        const char* stock;
        const char* futures;
    } cases[] = {{1, 0, false, "", "TXF"},    {2, 2, false, "2330", ""},    {12, 7, false, "2330", ""},
                 {2, 2, true, "2330", "TXF"}, {2, 3, false, "2330", "TXF"}, {16, 2, false, "2330", "TXF"}};
    for (const auto& c : cases) {
        TComboBox stock, futures;
        stock.SetText("2330");
        futures.SetText("TXF");
        records::SymbolRecord symbol{};
        symbol.Key.exc = c.exchange;
        symbol.Key.sexc = c.sub;
        orderpanels::ClearSymbolEntry(&symbol, &stock, &futures, c.layoutB);
        EXPECT_EQ(c.stock, stock.Text()) << c.exchange << "/" << c.sub << " " << c.layoutB;
        EXPECT_EQ(c.futures, futures.Text()) << c.exchange << "/" << c.sub << " " << c.layoutB;
    }
    TComboBox stock;
    stock.SetText("2330");
    orderpanels::ClearSymbolEntry(nullptr, &stock, &stock, false);
    EXPECT_EQ("2330", stock.Text());
}

} // namespace

} // namespace panels_test
