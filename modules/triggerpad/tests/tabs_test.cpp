// The alert-order form's product tabs on the real window: the session lists of the stock and
// odd-lot tabs, the market buttons, the default quantities and the one-time reset, the exchange
// information of a foreign exchange, and the window-link records linked windows and a container
// receive.
#include "modules/triggerpad/alertaccounts.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/ordersync.h"
#include "modules/triggerpad/tests/triggerpadhost.h"

#include "common/contracts/linkmessages.h"
#include "common/forms/synclist.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/messages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

#include <ostream>
#include <tuple>
#include <vector>

namespace tabs_test {

namespace {

using triggerpadtest::TIniEdit;

std::vector<std::string> Items(const TComboBox* combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo->ItemCount(); ++i)
        items.push_back(combo->ItemText(i));
    return items;
}

// The face colour of a price button's glyph (its corner, beside the mark).
QColor GlyphFace(const TSpeedButton* button)
{
    const QImage glyph = button->icon().pixmap(button->iconSize()).toImage();
    return glyph.isNull() ? QColor() : glyph.pixelColor(0, 0);
}

// Moves to a tab as a click on it does.
void ClickTab(TOrderAlertForm* form, int page)
{
    form->PageControl1->Pages(page)->SetTabVisible(true);
    form->PageControl1->SetActivePageIndex(page);
    form->FTabPages->PageControl1Change(form->PageControl1);
}

class AlertFormTabs : public triggerpadtest::TriggerPadHost {
protected:
    void WriteRootFiles() override
    {
        // Default quantities: two lots of stock, none for futures and foreign futures, three
        // option contracts.
        ASSERT_NO_FATAL_FAILURE(triggerpadtest::WriteOrderSetup(
            Root, {{"DefLot", "Enabled", "1"}},
            {{"DefLot", "C", "2"}, {"DefLot", "T", "0"}, {"DefLot", "O", "3"}, {"DefLot", "S", "0"}}));
    }
    void StoreSettings() override
    {
        for (const TIniEdit& s : Settings())
            Store(s.section, s.key, s.value);
    }
    // The one after-hours odd-lot session unless a case asks for both (the shipped settings do).
    virtual std::vector<TIniEdit> Settings() const
    {
        return {{"Property", "CeilFloorButton", "0"}, {"Property", "StkTradeMode", "0"}};
    }
};

TEST_F(AlertFormTabs, SessionsButtonsAndDefaultsFollowTheTab)
{
    WithStockForm([](TOrderAlertForm* form) {
        ASSERT_EQ(0, form->PageControl1->ActivePageIndex());
        EXPECT_EQ((std::vector<std::string>{"普通", "定盤"}), Items(form->ComboBox002));
        EXPECT_EQ(0, form->ComboBox002->ItemIndex());
        // The request's 1,000 shares stand as one lot in place of the default two.
        EXPECT_EQ("1", form->Edit001->Text());
        // The regular session shows the market button, never the range-market button.
        EXPECT_TRUE(form->BtnMarket->Visible());
        EXPECT_FALSE(form->BtnMktToLmt->Visible());

        // The first tab change picks the lists' first entries, once (below, the user's trade
        // method outlives later changes).
        ClickTab(form, 6);
        EXPECT_EQ(1, form->PageControl1->Tag());
        EXPECT_EQ((std::vector<std::string>{"零股"}), Items(form->ComboBox002));
        EXPECT_EQ("股", form->Label17->Caption());
        EXPECT_FALSE(form->BtnMktToLmt->Visible());
        EXPECT_TRUE(form->PanelStock->Visible());

        ClickTab(form, 0);
        EXPECT_EQ((std::vector<std::string>{"普通", "定盤"}), Items(form->ComboBox002));
        EXPECT_EQ(0, form->ComboBox002->ItemIndex());
        EXPECT_EQ("單位", form->Label17->Caption());

        // The fixed-price session: its price word, read-only, the four price buttons pressed,
        // no time-in-force choice and no market button.
        form->ComboBox002->SetItemIndex(1);
        form->FStockPanel->ComboBox002Change(form->ComboBox002);
        EXPECT_EQ("定盤價", form->Edit002->Text());
        EXPECT_TRUE(form->Edit002->ReadOnly());
        for (TSpeedButton* b : {form->SpeedButton4, form->SpeedButton5, form->SpeedButton6, form->SpeedButton7}) {
            EXPECT_TRUE(b->Down());
            // Drawn for the fixed-price session: grey faces, no live colours.
            EXPECT_EQ(QColor(128, 128, 128), GlyphFace(b)) << b->Name();
        }
        EXPECT_FALSE(form->ComboBox005->Enabled());
        EXPECT_EQ(0, form->ComboBox005->ItemIndex());
        EXPECT_EQ("單位", form->Label17->Caption());
        EXPECT_FALSE(form->BtnMarket->Visible());
        form->ComboBox002->SetItemIndex(0);
        form->FStockPanel->ComboBox002Change(form->ComboBox002);
        EXPECT_EQ(QColor(255, 0, 0), GlyphFace(form->SpeedButton4)) << "the regular session's limit-up face";
        form->ComboBox002->SetItemIndex(1);
        form->FStockPanel->ComboBox002Change(form->ComboBox002);

        // Futures: both market buttons; a default quantity of 0 leaves the typed one.
        form->FutQtyEdit->SetText("7");
        form->ComboBox003->SetItemIndex(1);
        ClickTab(form, 2);
        EXPECT_TRUE(form->FutPanel->Visible());
        EXPECT_FALSE(form->PanelStock->Visible());
        EXPECT_TRUE(form->BtnMarket->Visible());
        EXPECT_TRUE(form->BtnMktToLmt->Visible());
        EXPECT_EQ("7", form->FutQtyEdit->Text());
        EXPECT_EQ("3", form->Edit201->Text());

        // Back on the stock tab the session list was right: the fixed-price session stays.
        ClickTab(form, 0);
        EXPECT_EQ(1, form->ComboBox002->ItemIndex());
        EXPECT_EQ(1, form->ComboBox003->ItemIndex());

        ClickTab(form, 3);
        EXPECT_TRUE(form->BtnMarket->Visible());
        EXPECT_TRUE(form->BtnMktToLmt->Visible());

        // Foreign futures: no market button; a default quantity of 0 writes 1.
        form->Edit301->SetText("5");
        ClickTab(form, 4);
        EXPECT_TRUE(form->PanelIntFut->Visible());
        EXPECT_FALSE(form->BtnMarket->Visible());
        EXPECT_FALSE(form->BtnMktToLmt->Visible());
        EXPECT_EQ("1", form->Edit301->Text());
        EXPECT_EQ(form->PanelIntFut, form->CurrentPanel);

        // A hidden tab shows no panel and keeps the current one.
        ClickTab(form, 5);
        for (TPanel* p : {form->PanelStock, form->PanelIntFut, form->PanelOption, form->FutPanel})
            EXPECT_FALSE(p->Visible());
        EXPECT_EQ(form->PanelIntFut, form->CurrentPanel);
    });
}

TEST_F(AlertFormTabs, AForeignExchangeWithoutItsOwnInformationTakesAll)
{
    ASSERT_NO_FATAL_FAILURE(PushExchangeInfo(
        {{51, "16"}, {12, "S"}, {32, "16"}, {109, "ALL"}, {42, "1"}, {21, "20240102"}, {194, "06:45~05:00"}}));
    WithStockForm([](TOrderAlertForm* form) {
        char code[] = "CME";
        records::TExchCateData exchange{};
        exchange.SubCategoryId = -1;
        exchange.Exchange = 16;
        exchange.SubExchange = -1;
        exchange.CommodityCode = code;
        form->ComboBox300->AddItem("CME", &exchange);
        form->ComboBox300->SetItemIndex(0);
        // The tab's panel runs the exchange box's change: the exchange is chosen, the letter
        // is 'S', and the exchange without its own information takes that of "ALL".
        ClickTab(form, 4);
        EXPECT_GE(form->FForeignFuturesTab->ForeignExchangeIndex, 0);
        EXPECT_EQ('S', form->ActiveMarketLetter());
        auto* record = form->GetExchangeInfo('S', nullptr);
        ASSERT_NE(nullptr, record);
        EXPECT_EQ("ALL", records::FieldString(record->TradeSection));
        EXPECT_EQ(16, record->Exchange);
        form->FTabPages->UpdateCurrentExchange();
        EXPECT_EQ(record, form->CurrentExchange);
        // A notice that the current exchange record changed looks the information up again.
        form->CurrentExchange = nullptr;
        records::ExchangeInfoRecord other{};
        form->FAccounts->Notices.OnExchangeNotice(WPARAM(1) << 16, reinterpret_cast<LPARAM>(&other));
        EXPECT_EQ(nullptr, form->CurrentExchange) << "another market's record changes nothing";
        form->CurrentExchange = &other;
        form->FAccounts->Notices.OnExchangeNotice(WPARAM(1) << 16, reinterpret_cast<LPARAM>(&other));
        EXPECT_EQ(record, form->CurrentExchange);
        form->ComboBox300->Clear();
    });
}

class AlertFormOddLotSessions : public AlertFormTabs {
protected:
    std::vector<TIniEdit> Settings() const override
    {
        return {{"Property", "StkTradeMode", "1"}, {"Property", "EnableStockFunction20200323", "0"}};
    }
};

TEST_F(AlertFormOddLotSessions, IntradayAndAfterHoursOddLots)
{
    WithStockForm([](TOrderAlertForm* form) {
        // Without the 2020-03-23 stock functions the regular session has no time-in-force
        // choice; with the ceiling and floor buttons on there is no market button.
        EXPECT_FALSE(form->ComboBox005->Enabled());
        EXPECT_FALSE(form->BtnMarket->Visible());
        EXPECT_TRUE(form->SpeedButton4->Visible());
        ClickTab(form, 6);
        EXPECT_EQ((std::vector<std::string>{"盤中零股", "盤後零股"}), Items(form->ComboBox002));
        struct TCase {
            int session;
            bool methods;
        };
        // Odd lots trade cash only here (no odd-lot day trade): one method, closed.
        for (const TCase& c : {TCase{0, false}, TCase{1, false}}) {
            SCOPED_TRACE(c.session);
            form->ComboBox003->SetItemIndex(2);
            form->ComboBox002->SetItemIndex(c.session);
            form->FStockPanel->ComboBox002Change(form->ComboBox002);
            EXPECT_EQ("股", form->Label17->Caption());
            EXPECT_FALSE(form->ComboBox005->Enabled());
            EXPECT_EQ(0, form->ComboBox003->ItemIndex());
            EXPECT_EQ(c.methods, form->ComboBox003->Enabled());
            EXPECT_EQ("", form->Edit002->Text());
        }
    });
}

// ---- trade methods ----

// The trade methods follow the session and the account as the order form's do: the account's
// day-trade row (its authority's bit 15, or the configuration's StockDayTrade), cash only in the
// odd-lot sessions unless CanBitsDayTrade, no day trade in the fixed-price session, and the method
// chosen kept across a session change when the new list has it.
struct TMethodCase {
    const char* Name;
    const char* StockDayTrade;
    const char* CanBitsDayTrade;
    int Authority;
    const char* DayTradeRow; // "" when none
};

void PrintTo(const TMethodCase& c, std::ostream* os)
{
    *os << c.Name;
}

class AlertFormTradeMethods : public AlertFormTabs, public ::testing::WithParamInterface<TMethodCase> {
protected:
    std::vector<TIniEdit> Settings() const override
    {
        return {{"Property", "StkTradeMode", "1"},
                {"Property", "StockDayTrade", GetParam().StockDayTrade},
                {"Property", "CanBitsDayTrade", GetParam().CanBitsDayTrade}};
    }
    int LoginAuthority() const override { return GetParam().Authority; }
};

TEST_P(AlertFormTradeMethods, FollowTheSessionAndTheAccount)
{
    const bool oddLotDayTrade = std::string(GetParam().CanBitsDayTrade) == "1";
    const std::string row = GetParam().DayTradeRow;
    WithStockForm([&](TOrderAlertForm* form) {
        std::vector<std::string> regular{"現股", "融資", "融券"};
        const std::vector<std::string> fixed = regular;
        if (!row.empty())
            regular.push_back(row);
        EXPECT_EQ(regular, Items(form->ComboBox003));

        form->ComboBox003->SetItemIndex(2);
        form->ComboBox002->SetItemIndex(1);
        form->FStockPanel->ComboBox002Change(form->ComboBox002);
        EXPECT_EQ(fixed, Items(form->ComboBox003)) << "the fixed-price session takes no day trade";
        EXPECT_EQ("融券", form->ComboBox003->Text()) << "the method chosen stays";
        form->ComboBox002->SetItemIndex(0);
        form->FStockPanel->ComboBox002Change(form->ComboBox002);
        EXPECT_EQ(regular, Items(form->ComboBox003));
        EXPECT_EQ("融券", form->ComboBox003->Text());

        // A day trade: only "現沖賣" locks the side on sell.
        if (!row.empty()) {
            form->ComboBox003->SetItemIndex(form->ComboBox003->IndexOf(row));
            form->FStockPanel->ComboBox003Change(form->ComboBox003);
            form->KVSpeedButton3->Click();
            EXPECT_EQ(row == "現沖賣" ? 1 : 0, form->FStockPanel->Side) << row;
        }

        ClickTab(form, 6);
        std::vector<std::string> oddLots{"現股"};
        if (oddLotDayTrade && !row.empty())
            oddLots.push_back(row);
        for (int session : {0, 1}) {
            SCOPED_TRACE(form->ComboBox002->ItemText(session));
            form->ComboBox002->SetItemIndex(session);
            form->FStockPanel->ComboBox002Change(form->ComboBox002);
            EXPECT_EQ(oddLots, Items(form->ComboBox003)) << "no margin or short for odd lots";
            EXPECT_EQ(session == 0 && oddLots.size() > 1, form->ComboBox003->Enabled());
        }
    });
}

// StockDayTrade 1 or 2 names the row; 0 leaves it to the account's authority.
INSTANTIATE_TEST_SUITE_P(DayTrade, AlertFormTradeMethods,
                         ::testing::Values(TMethodCase{"NoDayTrade", "0", "0", 0, ""},
                                           TMethodCase{"ByTheAuthority", "0", "0", 0x8000, "現沖賣"},
                                           TMethodCase{"SellFirstWithOddLots", "1", "1", 0, "現沖賣"},
                                           TMethodCase{"DayTradeWithOddLots", "2", "1", 0, "現沖"}),
                         [](const ::testing::TestParamInfo<TMethodCase>& info) { return info.param.Name; });

// ---- window-link records ----

struct TReceived {
    std::int32_t Id = 0;
    std::vector<char> Bytes;
    const tagSyncOrderData& Record() const { return *reinterpret_cast<const tagSyncOrderData*>(Bytes.data()); }
};

TReceived Copy(const TSyncItem* item)
{
    TReceived r;
    r.Id = item->Id;
    const auto* data = static_cast<const char*>(item->Data);
    r.Bytes.assign(data, data + item->Size);
    return r;
}

// The host's main form relays a free-standing form's lists; a container gets the embedded
// form's items one by one. Both keep what they get.
class TRecordingWindow : public TForm {
public:
    using TForm::TForm;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg != VNTR_SYNCLINK)
            return TForm::WndProc(msg, wParam, lParam);
        if (Container) {
            Items.push_back(Copy(reinterpret_cast<const TSyncItem*>(lParam)));
        } else if (const auto* link = reinterpret_cast<const TSyncLinkRecord*>(lParam); link && link->List) {
            for (int i = 0; i < link->List->Count(); ++i)
                Items.push_back(Copy(link->List->GetItem(i)));
        }
        return 1;
    }
    bool Container = false;
    std::vector<TReceived> Items;
};

std::vector<WPARAM> g_accountNotices;
HWND g_bookKeepWindow = 0;
HWND TestBookKeepWindow()
{
    return g_bookKeepWindow;
}

TEST_F(AlertFormTabs, LinkRecordsOfTheTabsAccountAndExchange)
{
    auto* relay = CreateForm<TRecordingWindow>(nullptr);
    auto* container = CreateForm<TRecordingWindow>(nullptr);
    container->Container = true;
    TForm* previousMain = Application->MainForm();
    Application->SetMainForm(relay);
    g_accountNotices.clear();
    g_bookKeepWindow = plat::CreateMessageTarget([](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
        if (msg == 1031)
            g_accountNotices.push_back(w);
        return 0;
    });
    const auto getHandle = bookkeep::GetHandle;
    bookkeep::GetHandle = &TestBookKeepWindow;

    WithStockForm([&](TOrderAlertForm* form) {
        // The tab change with links made in this program, whose BookKeep handle is the one
        // replaced above (the module's lambdas keep the module's own).
        orderpanels::TTabPages pages(form->AlertFormTabPagesLinks(), orderpanels::AlertFormTabPagesStyle());
        ASSERT_NE(0, form->ComboBoxAccount->Tag());
        relay->Items.clear();
        form->PageControl1->Pages(2)->SetTabVisible(true);
        form->PageControl1->SetActivePageIndex(2);
        pages.PageControl1Change(form->PageControl1);
        ASSERT_EQ(2u, relay->Items.size());
        EXPECT_EQ(VNTR_SYNCACCOUNTRECORD, relay->Items[0].Id);
        ASSERT_EQ(sizeof(tagSyncOrderData), relay->Items[0].Bytes.size());
        const tagSyncOrderData& account = relay->Items[0].Record();
        EXPECT_EQ(4, account.OrderKind);
        EXPECT_EQ(form->ComboBoxAccount->Tag(), account.AccountSlot);
        EXPECT_EQ(2, account.TabIndex);
        EXPECT_EQ('T', account.MarketLetter);
        ASSERT_NE(nullptr, form->CurrentExchange);
        EXPECT_EQ(form->CurrentExchange, account.Exchange);
        EXPECT_EQ(5, relay->Items[1].Record().OrderKind);
        EXPECT_EQ(0, relay->Items[1].Record().TabIndex);
        EXPECT_EQ(0, relay->Items[1].Record().MarketLetter);

        relay->Items.clear();
        form->FWindowSync->BroadcastSymbolSync();
        form->BroadcastAccountSync(true);
        ASSERT_EQ(2u, relay->Items.size());
        EXPECT_EQ(VNTR_SYNCSYMBOLRECORD, relay->Items[0].Id);
        EXPECT_EQ(3, relay->Items[0].Record().OrderKind);
        EXPECT_EQ(form->CurrentExchange, relay->Items[0].Record().Exchange);
        EXPECT_EQ('T', relay->Items[0].Record().MarketLetter);
        EXPECT_EQ(0, relay->Items[0].Record().AccountSlot);
        EXPECT_EQ(7, relay->Items[1].Record().OrderKind);
        EXPECT_EQ(2, relay->Items[1].Record().TabIndex);

        // Embedded, each record goes to the container through the order data store's item,
        // handled before the broadcast returns; nothing reaches the host's relay.
        relay->Items.clear();
        form->setParent(container);
        form->ChildStatus = 4;
        form->PageControl1->SetActivePageIndex(0);
        pages.PageControl1Change(form->PageControl1);
        ASSERT_EQ(2u, container->Items.size());
        EXPECT_EQ(VNTR_SYNCACCOUNTRECORD, container->Items[0].Id);
        EXPECT_EQ(4, container->Items[0].Record().OrderKind);
        EXPECT_EQ(0, container->Items[0].Record().TabIndex);
        EXPECT_EQ('C', container->Items[0].Record().MarketLetter);
        EXPECT_EQ(5, container->Items[1].Record().OrderKind);
        EXPECT_TRUE(relay->Items.empty());
        form->ChildStatus = 0;
        form->setParent(nullptr);

        // Without an account nothing is sent and BookKeep hears nothing more.
        const std::intptr_t tag = form->ComboBoxAccount->Tag();
        form->ComboBoxAccount->SetTag(0);
        relay->Items.clear();
        form->BroadcastAccountSync(false);
        EXPECT_TRUE(relay->Items.empty());
        form->ComboBoxAccount->SetTag(tag);
        // Without exchange information the symbol record is not sent and BookKeep is not told.
        void* exchange = form->CurrentExchange;
        form->CurrentExchange = nullptr;
        form->FWindowSync->BroadcastSymbolSync();
        EXPECT_TRUE(relay->Items.empty());
        form->CurrentExchange = exchange;
        plat::test::PumpEvents();
        // Every account record told BookKeep's window of the account; the symbol record too.
        EXPECT_EQ(4u, g_accountNotices.size());
        for (WPARAM w : g_accountNotices)
            EXPECT_EQ(static_cast<WPARAM>(tag), w);
    });
    bookkeep::GetHandle = getHandle;
    Application->SetMainForm(previousMain);
    container->Free();
    relay->Free();
    DestroyWindow(g_bookKeepWindow);
}

} // namespace

} // namespace tabs_test
