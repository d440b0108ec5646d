// Product tabs and their panels, the side buttons and the default order price, on the real form
// over the loopback order server: which panel and which one-click buttons each tab shows under
// the settings that steer them, the refused tab of an account without the right, the exchange
// record of the active tab, and the side colours as grabbed pixels.
#include "modules/tradepad/tests/orderpadhost.h"
#include "modules/tradepad/orderformaccounts.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/ordersidebuttons.h"

#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/orderconfig.h"
#include "common/orders/orderexch.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/tradeinforecords.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "modules/tradepad/foreigntabs.h"
#include "modules/tradepad/orderformsync.h"

#include <QtGui/QImage>
#include <QtTest/QTest>

#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tabs_test {

namespace {

using plat::test::MessageBoxRecorder;

constexpr TColor kBuyColor = 0x0000C0; // red, as 0x00BBGGRR
constexpr TColor kSellColor = 0x00A000; // green

std::filesystem::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return std::filesystem::path(libs ? libs : "libs").parent_path();
}

// An account pair of branch 9A95 as the account box lists it.
records::AccountPairRecord PairOf(char kind, const char* number)
{
    records::AccountPairRecord pair{};
    std::strcpy(pair.BranchCode, "9A95");
    std::strcpy(pair.AccountNo, number);
    pair.AccountType = kind;
    return pair;
}

// The order symbol's own last price at the decimals given; empty without a value.
std::string OwnLastPrice(records::SymbolRecord* symbol, int decimals)
{
    const double last = TOrdSym(symbol).GetLastPrice();
    return IsValidNumber(last) ? QString::number(last, 'f', decimals).toStdString() : std::string();
}

QColor PixelAt(QWidget* widget, int x, int y)
{
    return widget->grab().toImage().pixelColor(x, y);
}

QColor ColorOf(TColor color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

class TradePadTabs : public padtest::OrderPadHost {
protected:
    void SetUp() override
    {
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupList.ini",
                   "[DefLot]\nSectType=1\nEnabled=1\n[DefPrc]\nSectType=1\nEnabled=1\n");
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupItem.ini", "[DefLot]\nO=4\n[DefPrc]\nB=14\nS=18\n");
        ASSERT_NO_FATAL_FAILURE(OrderPadHost::SetUp());
        // The odd-lot sessions: after hours (D) and intraday (L).
        PushExchangeInfo({{51, "1"}, {12, "D"}, {32, "4"}, {42, "3"}, {21, "20240115"}, {109, "ALL"}});
        PushExchangeInfo({{51, "1"}, {12, "L"}, {32, "5"}, {42, "1"}, {21, "20240115"}, {109, "ALL"}});
    }

    // The settings these tests change go back to their defaults for the tests after them.
    void TearDown() override
    {
        const std::pair<const char*, const char*> defaults[] = {{"Property/MarketPrice", "1"},
                                                                {"Property/EnableStockFunction20200323", "1"},
                                                                {"Property/CeilFloorButton", "1"},
                                                                {"Property/ConditionEnabled", "0"},
                                                                {"Property/StkTradeMode", "0"},
                                                                {"VenderProperty/EnabledMarketToLimit", "1"},
                                                                {"VenderProperty/EnabledMarginQuery", "0"},
                                                                {"VenderProperty/FutPanelShowMode", "0"},
                                                                {"VenderProperty/B2BNoSwitchAcct", "0"},
                                                                {"VenderProperty/OrderFormQMRX", "0"}};
        for (const auto& [key, value] : defaults)
            StoreKey(key, value);
        OrderPadHost::TearDown();
    }

    // A "Section/Key" setting.
    void StoreKey(const std::string& key, const char* value)
    {
        Store(key.substr(0, key.find('/')).c_str(), key.substr(key.find('/') + 1).c_str(), value);
    }

    TTAccountForm* OpenForm(bool hosted = false)
    {
        TTAccountForm* form = Open(hosted);
        padtest::EnablePanels(form);
        KMWCOLOR* colors = form->OrderConfig ? form->OrderConfig->GetKMWCOLORPtr() : nullptr;
        EXPECT_NE(colors, nullptr);
        if (colors) {
            colors->Slots[5] = kBuyColor;
            colors->Slots[7] = kSellColor;
        }
        return form;
    }

    // The user picks a tab: the control asks first, then changes.
    static void PickTab(TTAccountForm* form, int tab)
    {
        bool allow = true;
        form->FAccounts->TabWalk.PageControl1Changing(form->PageControl1, allow);
        form->PageControl1->Pages(tab)->SetTabVisible(true);
        form->PageControl1->SetActivePageIndex(tab);
        form->FTabPages->PageControl1Change(form->PageControl1);
    }

    // The account box lists these pairs, the first chosen.
    void ListAccounts(TTAccountForm* form, std::initializer_list<records::AccountPairRecord> pairs)
    {
        pairs_.assign(pairs.begin(), pairs.end());
        form->ComboBox1->Clear();
        for (records::AccountPairRecord& pair : pairs_)
            form->ComboBox1->AddItem(pair.AccountNo, &pair);
        form->ComboBox1->SetItemIndex(0);
        form->ComboBox1->SetTag(reinterpret_cast<std::intptr_t>(&pairs_.front()));
    }

    std::deque<records::AccountPairRecord> pairs_;
};

// The panel, the one-click buttons, the margin box and the condition box of each tab under the
// settings that steer them.
TEST_F(TradePadTabs, EachTabShowsItsPanelAndTheButtonsItsSettingsAllow)
{
    struct Case {
        int tab;
        std::vector<std::pair<const char*, const char*>> settings; // {"Section/Key", value}
        bool hosted;
        const char* panel;
        bool fast, toLimit, margin, condition;
    };
    const Case cases[] = {
        {0, {}, false, "PanelStock", false, false, false, false},
        {0, {{"Property/EnableStockFunction20200323", "1"}}, false, "PanelStock", true, false, false, false},
        // With the price buttons the stock tab never shows the market button.
        {0,
         {{"Property/EnableStockFunction20200323", "1"}, {"Property/CeilFloorButton", "1"}},
         false,
         "PanelStock",
         false,
         false,
         false,
         false},
        // The odd-lot tab's sessions have no market button.
        {6,
         {{"Property/EnableStockFunction20200323", "1"}, {"Property/MarketPrice", "1"}},
         false,
         "PanelStock",
         false,
         false,
         false,
         false},
        {1,
         {{"Property/MarketPrice", "1"}, {"VenderProperty/EnabledMarketToLimit", "1"}},
         false,
         "PanelNtcStk",
         false,
         false,
         false,
         false},
        {2,
         {{"Property/MarketPrice", "1"},
          {"VenderProperty/EnabledMarketToLimit", "1"},
          {"VenderProperty/EnabledMarginQuery", "1"}},
         false,
         "PanelFutureA",
         true,
         true,
         true,
         false},
        {2, {{"Property/ConditionEnabled", "1"}}, false, "PanelFutureA", false, false, false, false},
        {2, {{"Property/ConditionEnabled", "1"}}, true, "PanelFutureA", false, false, false, true},
        {2, {{"VenderProperty/FutPanelShowMode", "1"}}, false, "PanelFutureB", false, false, false, false},
        {3,
         {{"Property/MarketPrice", "1"},
          {"Property/ConditionEnabled", "1"},
          {"VenderProperty/EnabledMarginQuery", "1"}},
         true,
         "PanelOption",
         true,
         false,
         true,
         true},
        {4,
         {{"Property/MarketPrice", "1"}, {"VenderProperty/EnabledMarketToLimit", "1"}},
         false,
         "PanelIntFut",
         false,
         false,
         false,
         false},
        {5,
         {{"Property/MarketPrice", "1"}, {"VenderProperty/EnabledMarketToLimit", "1"}},
         true,
         "pnlINTOPT",
         true,
         false,
         false,
         false},
    };
    const char* keys[] = {
        "Property/MarketPrice",           "Property/EnableStockFunction20200323", "Property/CeilFloorButton",
        "Property/ConditionEnabled",      "VenderProperty/EnabledMarketToLimit",  "VenderProperty/EnabledMarginQuery",
        "VenderProperty/FutPanelShowMode"};
    for (const Case& c : cases) {
        for (const char* key : keys)
            StoreKey(key, "0");
        for (const auto& [key, value] : c.settings)
            StoreKey(key, value);
        TTAccountForm* form = OpenForm(c.hosted);
        form->ComboBox002->SetItemIndex(0);
        PickTab(form, c.tab);
        const std::string where = "tab " + std::to_string(c.tab) + " case " + std::to_string(&c - cases);
        ASSERT_NE(form->ActivePanel, nullptr) << where;
        EXPECT_EQ(form->ActivePanel->objectName().toStdString(), c.panel) << where;
        EXPECT_TRUE(form->ActivePanel->Visible()) << where;
        for (TPanel* panel : {form->PanelStock, form->PanelNtcStk, form->PanelFutureA, form->PanelFutureB,
                              form->PanelOption, form->PanelIntFut, form->pnlINTOPT}) {
            if (panel != form->ActivePanel) {
                EXPECT_FALSE(panel->Visible()) << where << " " << panel->objectName().toStdString();
            }
        }
        EXPECT_EQ(form->Panel3->Visible(), c.tab == 3) << where;
        EXPECT_EQ(form->BtnOrderFast->Visible(), c.fast) << where;
        EXPECT_EQ(form->BtnMktToLmt->Visible(), c.toLimit) << where;
        EXPECT_EQ(form->PanelMargin->Visible(), c.margin) << where;
        EXPECT_EQ(form->CheckBoxCond->Visible(), c.condition) << where;
        if (c.tab == 2 && c.condition) {
            EXPECT_EQ(form->CheckBoxCond->Left(),
                      2 * form->BtnOrderFast->Left() + form->BtnOrderFast->Width() - form->BtnRefresh->Left() -
                          form->BtnRefresh->Width());
        }
        // One row: the order buttons start after the panel and the margin box.
        EXPECT_GE(form->PanelButton->Left(), form->ActivePanel->Left() + form->ActivePanel->Width()) << where;
        EXPECT_EQ(form->FSync->SyncDepth, 0) << where;
        // The exchange record follows the tab: the stock session's on the stock tab, none on the
        // emerging and foreign tabs without a product.
        if (c.tab == 0) {
            EXPECT_EQ(form->CurrentExchange, bookkeep::GetOrdExchange('C', nullptr)) << where;
        }
        if (c.tab == 1 || c.tab == 4 || c.tab == 5) {
            EXPECT_EQ(form->CurrentExchange, nullptr) << where;
        }
    }
}

// The futures and option tabs name the contract of the visible panel as the current symbol.
TEST_F(TradePadTabs, TheVisibleLayoutsContractIsTheCurrentSymbol)
{
    records::SymbolRecord* txf = OrderSymbol(2, "TXFH4");
    ASSERT_NE(txf, nullptr);
    for (const char* mode : {"0", "1"}) {
        Store("VenderProperty", "FutPanelShowMode", mode);
        TTAccountForm* form = OpenForm();
        TComboBox* contract = mode[0] == '1' ? form->ComboBox103 : form->ComboBox102;
        contract->SetTag(reinterpret_cast<std::intptr_t>(txf));
        PickTab(form, 2);
        EXPECT_EQ(form->CurrentOrdSym->Record(), txf) << "mode " << mode;
        PickTab(form, 0);
        EXPECT_EQ(form->CurrentOrdSym->Record(), nullptr) << "the stock tab carries no contract";
    }
}

// With B2BNoSwitchAcct an account without the right for a tab keeps the tab it had.
TEST_F(TradePadTabs, ATabTheAccountMayNotTradeIsRefusedAndThePreviousTabComesBack)
{
    struct Case {
        char kind;
        int tab;
        bool refused;
    };
    const Case cases[] = {{'F', 4, true}, {'S', 4, false}, {'M', 2, false}, {'F', 2, false},
                          {'T', 3, true}, {'S', 6, true},  {'M', 6, false}};
    for (const Case& c : cases) {
        Store("VenderProperty", "B2BNoSwitchAcct", "1");
        TTAccountForm* form = OpenForm();
        PickTab(form, 0);
        ListAccounts(form, {PairOf(c.kind, "1111111")});
        MessageBoxRecorder boxes;
        PickTab(form, c.tab);
        const std::string where = std::string(1, c.kind) + " on tab " + std::to_string(c.tab);
        if (c.refused) {
            ASSERT_EQ(boxes.Count(), 1) << where;
            const std::string caption = form->PageControl1->Pages(c.tab)->Caption();
            EXPECT_EQ(boxes.Last().text, "此帳號無\"" + caption + "\"交易權限!") << where;
            EXPECT_EQ(form->ActivePageNumber(), 0) << where;
            EXPECT_EQ(form->ActivePanel, form->PanelStock) << where;
            EXPECT_TRUE(form->PanelStock->Visible()) << where;
        } else {
            EXPECT_EQ(boxes.Count(), 0) << where;
            EXPECT_EQ(form->ActivePageNumber(), c.tab) << where;
        }
    }
    // The account's other entry of the same number gives the right.
    TTAccountForm* form = OpenForm();
    PickTab(form, 0);
    ListAccounts(form, {PairOf('F', "1111111"), PairOf('S', "1111111")});
    MessageBoxRecorder boxes;
    PickTab(form, 4);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(form->ActivePanel, form->PanelIntFut);
    EXPECT_EQ(form->PageControl1->Pages(4)->Caption(), "外期");
}

// Off line a tab change moves nothing but the side buttons, and the sides stay.
TEST_F(TradePadTabs, OffLineTheTabChangeLeavesThePanelsAndTheSides)
{
    TTAccountForm* form = OpenForm();
    PickTab(form, 0);
    const TColor stockColor = form->PanelStock->Color();
    auto* const online = brokerlink::OnLine;
    brokerlink::OnLine = [] { return false; };
    PickTab(form, 2);
    form->FStockTab->KVSpeedButton3Click(form->KVSpeedButton4);
    brokerlink::OnLine = online;
    EXPECT_EQ(form->ActivePanel, form->PanelStock);
    EXPECT_TRUE(form->PanelStock->Visible());
    EXPECT_FALSE(form->FutPanel->Visible());
    EXPECT_EQ(form->FStockTab->Side, 0);
    EXPECT_EQ(form->PanelStock->Color(), stockColor);
}

// Back on the option tab in complex mode the leg keeps its month and strike; a strike that is gone
// gives the middle of the list, a month that is gone the first.
TEST_F(TradePadTabs, TheComplexLegKeepsItsMonthAndStrikeOrTakesTheMiddle)
{
    TTAccountForm* form = OpenForm();
    form->RadioButtonComplex->SetChecked(true);
    const auto fill = [](TComboBox* combo, std::vector<std::string> items) {
        combo->Clear();
        for (const std::string& item : items)
            combo->AddItem(item);
    };
    fill(form->ComboBox512, {"202403", "202404", "202406"});
    fill(form->ComboBox513, {"17800", "17900", "18000", "18100", "18200", "18300", "18400"});
    form->ComboBox512->SetItemIndex(2);
    form->ComboBox513->SetItemIndex(5);
    PickTab(form, 3);
    EXPECT_EQ(form->ActivePanel, form->PanelOptComplex);
    EXPECT_EQ(form->ComboBox512->Text(), "202406");
    EXPECT_EQ(form->ComboBox513->Text(), "18300");
    EXPECT_EQ(form->Edit501->Text(), "4") << "the option market's default quantity";

    PickTab(form, 0);
    form->ComboBox512->SetItemIndex(-1);
    form->ComboBox513->SetItemIndex(-1);
    PickTab(form, 3);
    EXPECT_EQ(form->ComboBox512->ItemIndex(), 0);
    EXPECT_EQ(form->ComboBox513->ItemIndex(), 3) << "the middle of seven";
}

// On the odd-lot tab the intraday record answers once the after-hours session has closed.
TEST_F(TradePadTabs, TheOddLotTabTakesTheIntradayRecordAfterTheAfterHoursClose)
{
    Store("Property", "StkTradeMode", "0");
    static TCodeRow afterHoursRow = {"D", "零股"};
    TTAccountForm* form = OpenForm();
    records::ExchangeInfoRecord* afterHours = bookkeep::GetOrdExchange('D', nullptr);
    records::ExchangeInfoRecord* intraday = bookkeep::GetOrdExchange('L', nullptr);
    ASSERT_TRUE(afterHours && intraday);
    for (const auto& [state, expected] : {std::pair{3, intraday}, std::pair{1, afterHours}}) {
        afterHours->SessionState = static_cast<std::uint8_t>(state);
        PickTab(form, 0);
        form->ComboBox002->Clear();
        form->ComboBox002->SetItemIndex(form->ComboBox002->AddItem(afterHoursRow.Name, &afterHoursRow));
        PickTab(form, 6);
        ASSERT_EQ(form->ActivePanel, form->PanelStock);
        EXPECT_EQ(form->CurrentExchange, expected) << "after-hours state " << state;
    }
}

// A foreign product's exchange record: its own category, then the exchange box's category, then
// that category's "ALL"; a product row past the product list has none.
TEST_F(TradePadTabs, AForeignProductFallsBackToTheExchangeCategoryThenALL)
{
    static std::vector<std::string> asked;
    static std::string answering;
    static records::ExchangeInfoRecord found{};
    auto* const exchangeInfo = brokerlink::OrderExchangeInfo;
    brokerlink::OrderExchangeInfo = [](const void* key) -> records::ExchangeInfoRecord* {
        const auto* k = static_cast<const records::ExchangeInfoKey*>(key);
        asked.push_back(std::to_string(k->Exchange) + "/" + std::to_string(k->MarketKind) + "/" + k->Code);
        return answering == k->Code ? &found : nullptr;
    };
    records::TExchCateData product{};
    product.Exchange = 7;
    char productCode[] = "CL";
    char exchangeCode[] = "NYM";
    product.CommodityCode = productCode;
    records::TExchCateData exchange{};
    exchange.Exchange = 7;
    exchange.CommodityCode = exchangeCode;
    struct Case {
        const char* answering;
        int row;
        std::vector<std::string> asked;
        bool found;
    };
    const Case cases[] = {
        {"CL", 0, {"7/16/CL"}, true},
        {"NYM", 0, {"7/16/CL", "7/16/NYM"}, true},
        {"ALL", 0, {"7/16/CL", "7/16/NYM", "7/16/ALL"}, true},
        {"", 0, {"7/16/CL", "7/16/NYM", "7/16/ALL"}, false},
        {"CL", 1, {}, false},
    };
    for (const Case& c : cases) {
        TTAccountForm* form = OpenForm();
        // The tab's own exchange change refills the boxes from the categories; the boxes are set
        // up by hand after it, and the exchange of the tab looked up again.
        PickTab(form, 4);
        form->ComboBox300->Clear();
        form->ComboBox300->SetItemIndex(form->ComboBox300->AddItem("NYMEX", &exchange));
        form->ComboBox302->Clear();
        form->ComboBox302->AddItem("CL", &product);
        form->ComboBox302->AddItem("NG");
        form->ComboBox302->SetItemIndex(c.row);
        form->FForeignFuturesTab->ForeignProducts = {&product};
        form->FForeignFuturesTab->ForeignProductIndex = 0;
        asked.clear();
        answering = c.answering;
        form->FTabPages->UpdateCurrentExchange();
        EXPECT_EQ(asked, c.asked) << c.answering << " row " << c.row;
        EXPECT_EQ(form->CurrentExchange, c.found ? &found : nullptr) << c.answering << " row " << c.row;
    }
    brokerlink::OrderExchangeInfo = exchangeInfo;
}

// The side buttons: faces, panel colours as the window paints them, and the price box.
TEST_F(TradePadTabs, SidesPaintFacesAndPanelsAndFillOnlyAnEmptyPriceBox)
{
    static records::TTickBeatEntry tick{};
    tick.DecimalPoint = 2;
    auto* const findTick = brokerlink::FindTickBeat;
    brokerlink::FindTickBeat = [](std::int16_t, std::int32_t, std::int32_t) { return &tick; };
    records::SymbolRecord* tsmc = OrderSymbol(1, "2330");
    ASSERT_NE(tsmc, nullptr);

    TTAccountForm* form = OpenForm();
    form->resize(1340, form->height());
    form->show();
    PickTab(form, 0);
    form->ComboBox004->Clear();
    form->ComboBox004->AddItem("2330");
    form->ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(tsmc));
    form->ComboBox003->SetItemIndex(0);

    // Sell: the sell face grey, the panel in the sell colour; the price box stays empty because
    // a bid without a quote has no value.
    form->Edit002->Clear();
    form->KVSpeedButton4->Click();
    EXPECT_EQ(form->FStockTab->Side, 1);
    EXPECT_EQ(form->Edit002->Text(), "");
    plat::test::PumpEvents();
    EXPECT_EQ(PixelAt(form->PanelStock, form->PanelStock->width() - 3, 2), ColorOf(kSellColor));
    EXPECT_EQ(PixelAt(form->KVSpeedButton4, 3, 3), QColor(140, 140, 140));
    EXPECT_NE(PixelAt(form->KVSpeedButton3, 3, 3), QColor(140, 140, 140));
    EXPECT_TRUE(form->grab().save(QString::fromStdString((TestsFolder() / "tradepad-stock-sell.png").string())));

    // Buy: the last price at the tick entry's two decimals fills the empty box; a typed price
    // stays when the side changes.
    form->FStockTab->KVSpeedButton3Click(form->KVSpeedButton3);
    EXPECT_EQ(form->FStockTab->Side, 0);
    EXPECT_EQ(form->Edit002->Text(), OwnLastPrice(tsmc, 2));
    plat::test::PumpEvents();
    EXPECT_EQ(PixelAt(form->PanelStock, form->PanelStock->width() - 3, 2), ColorOf(kBuyColor));
    EXPECT_EQ(PixelAt(form->KVSpeedButton3, 3, 3), QColor(140, 140, 140));
    EXPECT_TRUE(form->grab().save(QString::fromStdString((TestsFolder() / "tradepad-stock-buy.png").string())));
    form->Edit002->SetText("598");
    form->FStockTab->KVSpeedButton3Click(form->KVSpeedButton4);
    EXPECT_EQ(form->Edit002->Text(), "598");

    // Futures: the sell button turns the futures panel to the sell colour.
    PickTab(form, 2);
    form->KVSpeedButton8A->Click();
    EXPECT_EQ(form->FFuturesTab->Side, 1);
    plat::test::PumpEvents();
    EXPECT_EQ(PixelAt(form->FutPanel, form->FutPanel->width() - 3, 2), ColorOf(kSellColor));
    EXPECT_TRUE(form->grab().save(QString::fromStdString((TestsFolder() / "tradepad-futures-sell.png").string())));
    form->KVSpeedButton7A->Click();
    plat::test::PumpEvents();
    EXPECT_EQ(PixelAt(form->FutPanel, form->FutPanel->width() - 3, 2), ColorOf(kBuyColor));
    EXPECT_TRUE(form->grab().save(QString::fromStdString((TestsFolder() / "tradepad-futures-buy.png").string())));
    // Back on the stock tab the stock panel keeps its own side.
    PickTab(form, 0);
    EXPECT_EQ(form->FStockTab->Side, 1);
    EXPECT_EQ(form->PanelStock->Color(), kSellColor);
    brokerlink::FindTickBeat = findTick;
}

// Buy on the day-trade kind: with OrderFormQMRX the kind turns to cash first; in day-trade mode 1
// without it the side stays.
TEST_F(TradePadTabs, BuyOnTheDayTradeKindSwitchesToCashOrStays)
{
    static const TCodeRow dayTrade = {"7", "現沖"};
    for (const bool qmrx : {true, false}) {
        Store("VenderProperty", "OrderFormQMRX", qmrx ? "1" : "0");
        TTAccountForm* form = OpenForm();
        PickTab(form, 0);
        form->FStockTab->Side = 1;
        form->FStockTab->StockDayTradeMode = 1;
        form->ComboBox003->SetItemIndex(form->ComboBox003->AddItem(dayTrade.Name, const_cast<TCodeRow*>(&dayTrade)));
        form->FStockTab->KVSpeedButton3Click(form->KVSpeedButton3);
        EXPECT_EQ(form->FStockTab->Side, qmrx ? 0 : 1) << "OrderFormQMRX " << qmrx;
        EXPECT_EQ(orderpanels::SelectedListCode(form->ComboBox003, false), qmrx ? "0" : "7")
            << "OrderFormQMRX " << qmrx;
    }
}

// The one-click buttons write their word only where it can go.
TEST_F(TradePadTabs, MarketButtonsWriteTheirWordOnlyWhereItCanGo)
{
    TTAccountForm* form = OpenForm();
    MessageBoxRecorder boxes(IDCANCEL);
    PickTab(form, 0);
    form->Edit002->SetText("600");
    form->FSideButtons->BtnMktToLmtClick(form->BtnMktToLmt);
    EXPECT_EQ(form->Edit002->Text(), "600") << "範圍市價 does nothing on the stock tab";

    form->RadioButtonSimple->SetChecked(true);
    PickTab(form, 3);
    form->ComboBox200->SetItemIndex(-1);
    form->Edit202->SetText("55");
    form->FSideButtons->BtnOrderFastClick(form->BtnOrderFast);
    EXPECT_EQ(form->Edit202->Text(), "55") << "市價 without an option product does nothing";
    EXPECT_EQ(boxes.Count(), 0);

    PickTab(form, 2);
    form->FSideButtons->BtnMktToLmtClick(form->BtnMktToLmt);
    EXPECT_EQ(form->FutPriceEdit->Text(), "範圍市價");
}

// The default order price by the set-up's kind for each side, with and without a quote.
TEST_F(TradePadTabs, DefaultOrderPriceByKindAndQuote)
{
    static records::TTickBeatEntry tick{};
    tick.DecimalPoint = 2;
    static bool tickKnown = true;
    static records::TQuoteSymbolRecord* quoteAnswer = nullptr;
    auto* const findTick = brokerlink::FindTickBeat;
    auto* const findSymbol = pricelink::FindSymbol;
    brokerlink::FindTickBeat = [](std::int16_t, std::int32_t, std::int32_t) { return tickKnown ? &tick : nullptr; };
    pricelink::FindSymbol = [](const records::TSymbolKey*) { return quoteAnswer; };

    static records::TTickBeatEntry quoteTick{};
    quoteTick.DecimalPoint = 3;
    records::TSymbolRelation relation{};
    relation.TickSize = &quoteTick;
    auto quote = std::make_unique<records::TQuoteSymbolRecord>();
    std::memset(quote.get(), 0, sizeof *quote);
    quote->Relation = &relation;
    quote->LAST = 601.5;
    quote->BID = 601;
    quote->ASK = 602;

    records::SymbolRecord* tsmc = OrderSymbol(1, "2330");
    ASSERT_NE(tsmc, nullptr);
    const std::string ownLast = OwnLastPrice(tsmc, 2);
    ASSERT_FALSE(ownLast.empty()) << "the order symbol has a last price of its own";
    struct Case {
        const char* kinds; // the set-up's B and S kinds
        bool withQuote;
        bool tickKnown;
        const char* buy;
        const char* sell;
    };
    const std::vector<Case> cases = {
        {"14/18", true, true, "601.500", "601.000"},
        {"19/14", true, true, "602.000", "601.500"},
        {"14/18", false, true, nullptr, ""}, // own last price; no bid without a quote
        {"14/19", false, false, "", ""},
        {"0/7", true, true, "", ""},
        {"x/", true, true, "", ""},
    };
    // The first case as BookKeep reads it from the set-up files; the others as it answers.
    static std::string kinds;
    TTAccountForm* form = OpenForm();
    auto* const setupValues = bookkeep::GetOrderSetupValues;
    for (const Case& c : cases) {
        kinds = c.kinds;
        if (&c != &cases.front())
            bookkeep::GetOrderSetupValues = [](std::string* result, BYTE item, const char* key) {
                *result = item != 2 ? std::string()
                    : key[0] == 'B' ? kinds.substr(0, kinds.find('/'))
                                    : kinds.substr(kinds.find('/') + 1);
            };
        quoteAnswer = c.withQuote ? quote.get() : nullptr;
        tickKnown = c.tickKnown;
        EXPECT_EQ(form->FSideButtons->GetDefaultOrderPrice(tsmc, 'B'), c.buy ? std::string(c.buy) : ownLast) << c.kinds;
        EXPECT_EQ(form->FSideButtons->GetDefaultOrderPrice(tsmc, 'S'), c.sell) << c.kinds;
        EXPECT_EQ(form->FSideButtons->GetDefaultOrderPrice(nullptr, 'B'), "");
    }
    bookkeep::GetOrderSetupValues = setupValues;
    brokerlink::FindTickBeat = findTick;
    pricelink::FindSymbol = findSymbol;
}

// Side colours: four-way sides 2 and 3 sell, a two-way 3 a message and black.
TEST_F(TradePadTabs, SideColoursAndTheBadSideMessage)
{
    TTAccountForm* form = OpenForm();
    MessageBoxRecorder boxes;
    EXPECT_EQ(form->FSideButtons->GetSideColor(0, false), kBuyColor);
    EXPECT_EQ(form->FSideButtons->GetSideColor(1, false), kSellColor);
    EXPECT_EQ(form->FSideButtons->GetSideColor(1, true), kBuyColor);
    EXPECT_EQ(form->FSideButtons->GetSideColor(3, true), kSellColor);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(form->FSideButtons->GetSideColor(3, false), clBlack);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, form->LanguageText(30205));

    // A leg side combo left without a choice keeps the focus after its message.
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->ComboBox511->SetItemIndex(-1);
    form->FSideButtons->BuySellCorrect(form->ComboBox511);
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(form->ComboBox511->hasFocus());
}

} // namespace

} // namespace tabs_test
