// The stock panel against the loopback order server's stocks: the trade-method quick buttons,
// the trading unit, the side cover, the tabs a customer's accounts allow, the default session,
// the price-type buttons (their faces and clicks), the single-order amount limit, the
// public-offering price and the symbol-list buttons.
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/tests/orderpadhost.h"
#include "modules/tradepad/orderproductlists.h"
#include "modules/tradepad/ordersidebuttons.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderform.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "components/colorbutton.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include <cstring>
#include <string>
#include <vector>

namespace stockpanel_test {

namespace {

using plat::test::MessageBoxRecorder;

const TCodeRow OddLotRows[] = {{"L", "盤中零股"}, {"D", "盤後零股"}, {"", ""}};

void SelectRow(TComboBox* combo, char code)
{
    for (int i = 0; i < combo->ItemCount(); ++i) {
        const auto* row = static_cast<const TCodeRow*>(combo->ItemObject(i));
        if (row && row->Code[0] == code) {
            combo->SetItemIndex(i);
            return;
        }
    }
    FAIL() << "no row " << code;
}

void ShowTab(TTAccountForm* form, int tab)
{
    form->PageControl1->Pages(tab)->SetTabVisible(true);
    form->PageControl1->SetActivePageIndex(tab);
}

records::AccountPairRecord Pair(const char* branch, const char* account, char type)
{
    records::AccountPairRecord pair{};
    std::strcpy(pair.BranchCode, branch);
    std::strcpy(pair.AccountNo, account);
    pair.AccountType = type;
    return pair;
}

QColor GlyphPixel(TSpeedButton* button)
{
    const QImage glyph = button->icon().pixmap(button->iconSize()).toImage();
    // The corner away from the text.
    return glyph.pixelColor(glyph.width() - 1, glyph.height() - 1);
}

class TradePadStockPanel : public padtest::OrderPadHost {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OrderPadHost::SetUp());
        // 2317 trades at 500 between 450 and 550; 6999 is in its public offering (no limits to
        // speak of).
        ASSERT_NO_FATAL_FAILURE(Download(1, 0,
                                         {{{13, "2330"}, {53, plat::Utf8ToCp950("台積電")}, {189, "1000"}},
                                          {{13, "2317"}, {189, "1000"}, {43, "550"}, {44, "500"}, {45, "450"}},
                                          {{13, "6999"}, {189, "1000"}, {43, "9999"}, {44, "100"}, {45, "0.01"}}}));
    }

    TTAccountForm* OpenStock()
    {
        TTAccountForm* form = Open(true);
        padtest::EnablePanels(form);
        ShowTab(form, 0);
        return form;
    }
};

TEST_F(TradePadStockPanel, TradeMethodButtonsFindTheirMethodByName)
{
    TTAccountForm* form = OpenStock();
    TComboBox* methods = form->ComboBox003;
    int changes = 0;
    methods->OnChange = [&](TComponent*) { ++changes; };
    // By the names, wherever they stand.
    methods->Clear();
    for (const char* name : {"融券", "融資", "現股"})
        methods->AddItem(name);
    form->FStockTab->SpeedButton9Click(form->SpeedButton9);
    EXPECT_EQ(methods->ItemIndex(), 1);
    form->FStockTab->SpeedButton10Click(form->SpeedButton10);
    EXPECT_EQ(methods->ItemIndex(), 0);
    form->FStockTab->SpeedButton8Click(form->SpeedButton8);
    EXPECT_EQ(methods->ItemIndex(), 2);
    // None of the names: the first entry.
    methods->Clear();
    methods->AddItem("資代");
    methods->AddItem("券代");
    methods->SetItemIndex(1);
    form->FStockTab->SpeedButton9Click(form->SpeedButton9);
    EXPECT_EQ(methods->ItemIndex(), 0);
}

TEST_F(TradePadStockPanel, AnotherWindowsSidePresetsTheTradeMethodByTheSetUpsMode)
{
    TTAccountForm* form = OpenStock();
    TComboBox* methods = form->ComboBox003;
    methods->Clear();
    for (const char* name : {"現股", "融資", "融券"})
        methods->AddItem(name);
    struct Case {
        const char* mode;
        char session;
        std::int32_t side;
        int chosen;
    };
    // Mode 2 by side (0 keeps the choice, 1 margin purchase, 2 short sale), odd shares cash;
    // mode 1 always cash; any other mode keeps the choice.
    for (const Case& c : {Case{"2", 'C', 1, 1}, Case{"2", 'C', 2, 2}, Case{"2", 'C', 0, 2}, Case{"1", 'C', 2, 0},
                          Case{"0", 'C', 1, 0}, Case{"2", 'D', 2, 0}}) {
        SCOPED_TRACE(std::string(c.mode) + c.session + std::to_string(c.side));
        form->OrderSetup.BSConvertPrice = c.mode;
        if (c.session == 'D')
            TOrderProductLists::FillFromTable(form->ComboBox002, OddLotRows, nullptr);
        SelectRow(form->ComboBox002, c.session);
        if (c.session == 'D')
            methods->SetItemIndex(2);
        EXPECT_TRUE(form->FStockTab->PresetStockMethod(c.side));
        EXPECT_EQ(methods->ItemIndex(), c.chosen);
    }
}

TEST_F(TradePadStockPanel, TheTradingUnitOfTheTabsSymbol)
{
    Store("Property", "NTCMode", "1");
    TTAccountForm* form = OpenStock();
    form->FStockTab->ShowTradeUnit();
    EXPECT_EQ(form->LabelTradeUnit->Caption(), "交易單位：--");
    records::SymbolRecord* tsmc = OrderSymbol(1, "2330");
    ASSERT_NE(tsmc, nullptr);
    form->ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(tsmc));
    form->FStockTab->ShowTradeUnit();
    EXPECT_EQ(form->LabelTradeUnit->Caption(), "交易單位：1000股");
    // The tab change itself shows the odd-lot tab's unit for the symbol the panel holds.
    ShowTab(form, 6);
    form->FTabPages->PageControl1ChangeEx(form->PageControl1);
    EXPECT_EQ(form->LabelTradeUnit->Caption(), "交易單位：1股");
    form->FStockTab->ShowTradeUnit();
    EXPECT_EQ(form->LabelTradeUnit->Caption(), "交易單位：1股");
    // Emerging odd shares trade one share a unit.
    ShowTab(form, 1);
    form->cbbName1->SetTag(reinterpret_cast<std::intptr_t>(tsmc));
    ASSERT_GE(form->cbbShare1->ItemCount(), 2);
    form->cbbShare1->SetItemIndex(1);
    form->FStockTab->ShowTradeUnit();
    EXPECT_EQ(form->LabelTradeUnit->Caption(), "交易單位：1股");
    form->cbbShare1->SetItemIndex(0);
    form->FStockTab->ShowTradeUnit();
    EXPECT_EQ(form->LabelTradeUnit->Caption(), "交易單位：1000股");
    ShowTab(form, 2);
    form->FStockTab->ShowTradeUnit();
    EXPECT_EQ(form->LabelTradeUnit->Caption(), "交易單位：--");
}

TEST_F(TradePadStockPanel, TheSideCoverCoversTheSidesOnlyWhileNoSideMayBePreset)
{
    Store("Property", "NTCMode", "1");
    TTAccountForm* form = OpenStock();
    form->OrderSetup.UnselectBuySellOn = false;
    for (int tab : {0, 1, 2, 6}) {
        SCOPED_TRACE(tab);
        ShowTab(form, tab);
        form->FSideButtons->PlaceSideButtons();
        EXPECT_FALSE(form->PanelUnselectBuySell->Visible());
        EXPECT_EQ(form->PanelUnselectBuySell->Parent(), form->Panel4);
        EXPECT_TRUE(form->KVSpeedButton3->Enabled());
        EXPECT_TRUE(form->cbbBS1->Enabled());
    }
    form->OrderSetup.UnselectBuySellOn = true;
    ShowTab(form, 0);
    form->FSideButtons->PlaceSideButtons();
    TPanel* cover = form->PanelUnselectBuySell;
    EXPECT_TRUE(cover->Visible());
    EXPECT_EQ(cover->Parent(), form->PanelStock);
    EXPECT_EQ(cover->Left(), form->KVSpeedButton3->Left() - 2);
    EXPECT_EQ(cover->Top(), form->KVSpeedButton3->Top() - 2);
    EXPECT_EQ(cover->Width(), form->KVSpeedButton3->Width() + 4);
    EXPECT_EQ(cover->Height(), form->KVSpeedButton4->Top() + form->KVSpeedButton4->Height() + 2);
    EXPECT_FALSE(form->KVSpeedButton3->Enabled());
    EXPECT_FALSE(form->KVSpeedButton4->Enabled());
    // The colour buttons: halves cut toward zero.
    const int buyLeft = (cover->Width() - form->ColorButtonBuy->width()) / 2;
    const int buyTop = (cover->Height() / 2 - form->ColorButtonBuy->height()) / 2;
    EXPECT_EQ(form->ColorButtonBuy->x(), buyLeft);
    EXPECT_EQ(form->ColorButtonBuy->y(), buyTop);
    EXPECT_EQ(form->ColorButtonSell->x(), buyLeft);
    EXPECT_EQ(form->ColorButtonSell->y(), cover->Height() / 2 + buyTop);

    ShowTab(form, 1);
    form->FSideButtons->PlaceSideButtons();
    EXPECT_EQ(cover->Parent(), form->PanelNtcStk);
    EXPECT_EQ(cover->Left(), form->cbbBS1->Left() - 1);
    EXPECT_EQ(cover->Height(), form->PanelNtcStk->Height() - 2 * form->cbbBS1->Top());
    EXPECT_FALSE(form->cbbBS1->Enabled());
}

TEST_F(TradePadStockPanel, TheCustomersAccountsDecideTheTabsItMayTrade)
{
    TTAccountForm* form = OpenStock();
    records::AccountPairRecord foreignA = Pair("9A95", "0098765", 'S');
    records::AccountPairRecord foreignB = Pair("9A95", "0098765", 'S');
    records::AccountPairRecord other = Pair("9A95", "0011111", 'M');
    form->ComboBox1->Clear();
    form->ComboBox1->AddItem("a", &foreignA);
    form->ComboBox1->AddItem("b", &other);
    form->ComboBox1->AddItem("c", &foreignB);
    form->ComboBox1->SetItemIndex(0);
    form->ComboBox1->SetTag(reinterpret_cast<std::intptr_t>(&foreignA));
    for (int tab = 0; tab <= 6; ++tab)
        EXPECT_EQ(form->SyncAccountWithTab(tab), tab != 4 && tab != 5) << tab;
    form->ComboBox1->SetTag(0);
    for (int tab = 0; tab <= 6; ++tab)
        EXPECT_TRUE(form->SyncAccountWithTab(tab)) << tab;
}

TEST_F(TradePadStockPanel, TheOddShareSessionIsChosenOnlyInTradeModeOneWhileItTrades)
{
    ASSERT_NO_FATAL_FAILURE(
        PushExchangeInfo({{51, "1"}, {12, "D"}, {32, "1"}, {42, "1"}, {21, "20240115"}, {109, "ALL"}}));
    for (const char* mode : {"0", "1"}) {
        SCOPED_TRACE(mode);
        Store("Property", "StkTradeMode", mode);
        TTAccountForm* form = OpenStock();
        int changes = 0;
        form->ComboBox002->OnChange = [&](TComponent*) { ++changes; };
        form->ComboBox002->SetItemIndex(-1);
        form->FStockTab->SelectDefaultStockSession();
        EXPECT_EQ(form->ComboBox002->ItemIndex(), std::string(mode) == "1" ? 1 : 0);
        EXPECT_EQ(changes, 0);
    }
}

TEST_F(TradePadStockPanel, PriceTypeButtonsByTheSession)
{
    TTAccountForm* form = OpenStock();
    form->ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(OrderSymbol(1, "2330")));
    // The fixed-price session: grey faces, and no button writes a price.
    SelectRow(form->ComboBox002, 'F');
    form->FStockTab->ComboBox002Change(form->ComboBox002);
    for (TSpeedButton* button : {form->SpeedButton5, form->SpeedButton6, form->SpeedButton7, form->SpeedButton20}) {
        EXPECT_EQ(GlyphPixel(button), QColor(128, 128, 128)) << button->Name();
        form->Edit002->SetText("7");
        button->click();
        EXPECT_EQ(form->Edit002->Text(), "7") << button->Name();
    }
    // The regular session: red, near black, green and orange.
    SelectRow(form->ComboBox002, 'C');
    form->FStockTab->ComboBox002Change(form->ComboBox002);
    EXPECT_EQ(GlyphPixel(form->SpeedButton5), QColor(255, 0, 0));
    EXPECT_EQ(GlyphPixel(form->SpeedButton6), QColor(1, 1, 1));
    EXPECT_EQ(GlyphPixel(form->SpeedButton7), QColor(0, 128, 0));
    EXPECT_EQ(GlyphPixel(form->SpeedButton20), QColor(204, 153, 0));
    EXPECT_EQ(form->SpeedButton5->height(), form->Edit001->height());
    // The market button writes the market word.
    form->SpeedButton20->click();
    EXPECT_EQ(form->Edit002->Text(), "市價");
    // Without a resolved symbol nothing.
    form->ComboBox004->SetTag(0);
    form->Edit002->SetText("7");
    for (TSpeedButton* button : {form->SpeedButton5, form->SpeedButton6, form->SpeedButton7, form->SpeedButton20})
        button->click();
    EXPECT_EQ(form->Edit002->Text(), "7");

    // An odd-share session: a grey market button that empties the price.
    form->ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(OrderSymbol(1, "2330")));
    TOrderProductLists::FillFromTable(form->ComboBox002, OddLotRows, nullptr);
    SelectRow(form->ComboBox002, 'D');
    form->FStockTab->ComboBox002Change(form->ComboBox002);
    EXPECT_EQ(GlyphPixel(form->SpeedButton5), QColor(255, 0, 0));
    EXPECT_EQ(GlyphPixel(form->SpeedButton20), QColor(128, 128, 128));
    form->SpeedButton20->click();
    EXPECT_EQ(form->Edit002->Text(), "");
    ShowTab(form, 0);
    form->Show();
    ASSERT_TRUE(
        form->PanelStock->grab().save(QCoreApplication::applicationDirPath() + "/tradepad-stock-price-buttons.png"));
}

TEST_F(TradePadStockPanel, TheSymbolListButtonsFollowTheirBits)
{
    struct Case {
        const char* mode;
        bool stock, futures, options;
    };
    for (const Case& c : {Case{"15", true, true, true}, Case{"5", true, false, true}, Case{"0", false, false, false},
                          Case{"16", false, false, false}}) {
        SCOPED_TRACE(c.mode);
        Store("VenderProperty", "ShowSymbolListMode", c.mode);
        TTAccountForm* form = OpenStock();
        EXPECT_EQ(form->KVSpeedButton10->Visible(), c.stock);
        EXPECT_EQ(form->KVSpeedButton9->Visible(), c.futures);
        EXPECT_EQ(form->KVSpeedButton20->Visible(), c.options);
    }
}

class TradePadAmountLimit : public TradePadStockPanel {
protected:
    TTAccountForm* OpenWithLimit(const char* limit)
    {
        // BookKeep answers an item's fields by its place in the list: the items before it too.
        std::string list;
        for (const char* item : {"DefLot", "MaxLot", "DefPrc", "BestBA", "NoEntrustPrompt", "NoDelOrdPrompt",
                                 "BSConvert", "BatchChip", "ClearAfterOrder", "DeleteAllWithoutConfirm"})
            list += std::string("[") + item + "]\nSectType=1\nEnabled=0\n";
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupList.ini", list + "[MaxAmount]\nSectType=1\nEnabled=1\n");
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupItem.ini", std::string("[MaxAmount]\nX=") + limit + "\n");
        TTAccountForm* form = OpenStock();
        form->EnsureBookKeep();
        form->ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(OrderSymbol(1, "2317")));
        return form;
    }
};

TEST_F(TradePadAmountLimit, AWholeShareOrderAboveTheLimitIsRefusedWithTheLimitShown)
{
    TTAccountForm* form = OpenWithLimit("1000000");
    form->Show();
    struct Case {
        char session;
        const char* quantity;
        const char* price;
        bool passes;
    };
    // 1000 × 2 × 550 (limit up) is 1,100,000; the same at 500 (flat) is 1,000,000, not above.
    for (const Case& c : {Case{'C', "2", "漲停", false}, Case{'C', "2", "市價", false}, Case{'C', "2", "平盤", true},
                          Case{'C', "2", "501", false}, Case{'C', "2", "跌停", true}, Case{'C', "9", "某價", true},
                          Case{'F', "2", "漲停", true}}) {
        SCOPED_TRACE(std::string(1, c.session) + c.price);
        SelectRow(form->ComboBox002, c.session);
        form->Edit001->SetText(c.quantity);
        form->Edit002->SetText(c.price);
        MessageBoxRecorder boxes(IDOK);
        EXPECT_EQ(form->CheckPriceEntry(form->ComboBox002, form->ComboBox004, form->Edit002, form->Edit001), c.passes);
        EXPECT_EQ(boxes.Count(), c.passes ? 0 : 1);
        if (!c.passes) {
            EXPECT_EQ(boxes.Last().text, "T172 1,000,000");
            EXPECT_EQ(boxes.Last().caption, "T173");
        }
    }
    // Odd shares are never held against the limit.
    TOrderProductLists::FillFromTable(form->ComboBox002, OddLotRows, nullptr);
    for (char session : {'D', 'L'}) {
        SelectRow(form->ComboBox002, session);
        form->Edit001->SetText("999");
        form->Edit002->SetText("漲停");
        EXPECT_TRUE(form->CheckPriceEntry(form->ComboBox002, form->ComboBox004, form->Edit002, form->Edit001));
    }
}

TEST_F(TradePadAmountLimit, LargeLotsAreCountedInSixtyFourBits)
{
    // 1000 × 9999 × 550 is above 2^32: a 32-bit product would wrap below the limit.
    TTAccountForm* form = OpenWithLimit("1000000");
    SelectRow(form->ComboBox002, 'C');
    form->Edit001->SetText("9999");
    form->Edit002->SetText("550");
    MessageBoxRecorder boxes(IDOK);
    EXPECT_FALSE(form->CheckPriceEntry(form->ComboBox002, form->ComboBox004, form->Edit002, form->Edit001));
}

TEST_F(TradePadAmountLimit, ALimitOfZeroPassesEveryOrder)
{
    TTAccountForm* form = OpenWithLimit("0");
    SelectRow(form->ComboBox002, 'C');
    form->Edit001->SetText("499");
    form->Edit002->SetText("漲停");
    MessageBoxRecorder boxes(IDOK);
    EXPECT_TRUE(form->CheckPriceEntry(form->ComboBox002, form->ComboBox004, form->Edit002, form->Edit001));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(TradePadStockPanel, AnOfferingRefusesAZeroOffset)
{
    TTAccountForm* form = OpenStock();
    struct Case {
        const char* code;
        const char* price;
        bool passes;
    };
    for (const Case& c : {Case{"6999", "+0", false}, Case{"6999", "-0", false}, Case{"6999", "+1", true},
                          Case{"6999", "55", true}, Case{"2317", "+0", true}}) {
        SCOPED_TRACE(std::string(c.code) + c.price);
        TOrderForm ticket;
        ticket.Exchange = 1;
        ticket.SubExchange = -1;
        ticket.Symbol = records::CodePageText(c.code);
        ticket.Price = records::CodePageText(c.price);
        records::SymbolRecord* symbol = nullptr;
        MessageBoxRecorder boxes(IDOK);
        EXPECT_EQ(form->CheckPublicOfferingPrice(&ticket, &symbol), c.passes);
        EXPECT_EQ(symbol, OrderSymbol(1, c.code));
        EXPECT_EQ(boxes.Count(), c.passes ? 0 : 1);
        if (!c.passes) {
            EXPECT_EQ(boxes.Last().text, "T175");
        }
    }
}

} // namespace

} // namespace stockpanel_test
