// End to end through the local market in process, its quotes through the real PriceLink and its
// orders through the real BrokerLink, both logged in as the demonstration user. A test program,
// standing for the caller that keeps alert orders, opens the alert-order form for the near-month
// TXF on the futures account: the form shows the futures tab with the contract chosen. The user
// then moves to the stock tab, types 2330 and leaves the box, and presses "賣出", which takes the
// market's last price as the default sell price. The screenshots show the futures tab on sell
// and the stock tab in the fixed-price session.
#include "modules/triggerpad/tests/triggerpadhost.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/futurestab.h"

#include "testsupport/localmarket/localmarket.h"
#include "testsupport/localmarketlogin.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/orderconfig.h"
#include "common/contracts/ordernotices.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/bitbtncolorhook.h"
#include "common/net/connectmanager.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/triggerpad/alertsymbols.h"

#include <QtTest/QTest>

#include <cmath>

namespace marketsymbols_test {

namespace {

using plat::test::PumpUntil;
using triggerpadtest::OpenAlertForm;

// The near TXF contract on the tests' trading day 2026-12-17: December's expired on the 16th
// (its third Wednesday), so January 2027's, with the market's month letters (A for January).
constexpr char kNearTxf[] = "TXFA7";

class TriggerPadMarketSymbols : public plat::test::OrderRootFixture {
protected:
    void SetUp() override
    {
        plat::test::WriteLocalMarketSettings(Root);
        // The market's last price is the default price of a sell.
        ASSERT_NO_FATAL_FAILURE(
            triggerpadtest::WriteOrderSetup(Root, {{"DefPrc", "Enabled", "1"}, {"DefPrc", "SectType", "1"}},
                                            {{"DefPrc", "B", "19"}, {"DefPrc", "S", "14"}}));
        market_ = std::make_unique<localmarket::LocalMarket>(plat::test::LocalMarketDay(LOCALMARKET_DATA));
        ASSERT_TRUE(market_->Ok()) << market_->Error();
        ASSERT_NO_FATAL_FAILURE(
            OpenDeskHost({"CommonLib/DeskApi.so", "CommonLib/TicketPrefs.so", "CommonLib/BookKeep.so",
                          "CommonLib/BrokerLink.so", "CommonLib/PriceLink.so", "CommonLib/TongueBox.so",
                          "CommonLib/TicketKit.so", "CommonLib/TriggerPad.so", "Language"}));
        ASSERT_NO_FATAL_FAILURE(LoadPrefs());
        Store("TriggerList", "UseAccountFlag", "0");
        Store("TriggerList", "DefaultConsent", "1");
        window_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == WM_ORDERNOTICE)
                notices_.emplace_back(w, l);
            if (msg == WM_QUOTEUPDATE) {
                quoteAccepted_ += (l & 0xFFFF) == QuoteNotice(14, 25);
                quoteConnected_ += (l & 0xFFFF) == QuoteNotice(90, 1);
            }
            return 0;
        });
        ASSERT_NO_FATAL_FAILURE(plat::test::LogInLocalOrders(Root, *market_, window_, order_));
        ASSERT_TRUE(PumpUntil([&] {
            return plat::test::CountNotices(notices_, NoticeKind(2, 105), 1) > 0 &&
                plat::test::CountNotices(notices_, NoticeKind(2, 105), 2) > 0;
        }));
        ASSERT_NO_FATAL_FAILURE(plat::test::LogInLocalQuotes(
            Root, *market_, window_, quote_, [this] { return quoteConnected_ > 0; },
            [this] { return quoteAccepted_ > 0; }));
        platform_ = std::make_unique<TVantoroPlatform>();
        bookKeep_ = std::make_unique<TBookKeepInterface>(nullptr, Application);
        config_ = std::make_unique<TOrderConfigInterface>();

        const records::TSymbolKey txf{2, 0xFFFF, ""};
        records::TSymbolKey key = txf;
        records::PutField(key.sno, kNearTxf);
        ASSERT_TRUE(PumpUntil([&] { return (Txf = pricelink::FindSymbol(&key)) != nullptr; })) << kNearTxf;
        const records::TSymbolKey stock{1, 0xFFFF, "2330"};
        ASSERT_TRUE(PumpUntil([&] { return (Tsmc = pricelink::FindSymbol(&stock)) != nullptr; }));
        // Registered, the stock's quote carries the day's last price.
        pricelink::RegisterSymbol(window_, Tsmc);
        ASSERT_TRUE(PumpUntil([&] { return TSymbol(Tsmc).GetValue(fields::LAST) > 0; }));

        Lib = LoadLibrary((Root.Path() + "CommonLib/TriggerPad.so").c_str());
        ASSERT_NE(0u, Lib);
        PreOrderExecute = reinterpret_cast<decltype(PreOrderExecute)>(GetProcAddress(Lib, "PreOrderExecute"));
        CloseTriggerListForm =
            reinterpret_cast<decltype(CloseTriggerListForm)>(GetProcAddress(Lib, "CloseTriggerListForm"));
        ASSERT_TRUE(PreOrderExecute && CloseTriggerListForm);
        triggerpadtest::CurrentLog = &Log;
    }

    void TearDown() override
    {
        triggerpadtest::CurrentLog = nullptr;
        if (Lib)
            FreeLibrary(Lib);
        config_.reset();
        bookKeep_.reset();
        platform_.reset();
        plat::test::CloseLocalQuotes(quote_);
        plat::test::CloseLocalOrders(window_, order_);
        if (window_)
            DestroyWindow(window_);
        market_.reset();
        CloseDeskHost();
    }

    TColor SellColor() const
    {
        const KMWCOLOR* colors = config_->GetKMWCOLORPtr();
        return colors ? static_cast<TColor>(colors->Slots[7]) : 0;
    }

    static void Save(TOrderAlertForm* form, const char* name)
    {
        EXPECT_TRUE(form->grab().toImage().save(QCoreApplication::applicationDirPath() + "/" + name)) << name;
    }

    records::TQuoteSymbolRecord* Txf = nullptr;
    records::TQuoteSymbolRecord* Tsmc = nullptr;
    HMODULE Lib = 0;
    bool (*PreOrderExecute)(TComponent*, records::TQuoteSymbolRecord*, records::TriggerOrderRequest*,
                            std::intptr_t) = nullptr;
    bool (*CloseTriggerListForm)() = nullptr;
    triggerpadtest::TCallbackLog Log;

private:
    std::unique_ptr<localmarket::LocalMarket> market_;
    std::unique_ptr<TOrderInterface> order_;
    std::unique_ptr<TQuoteInterface> quote_;
    std::unique_ptr<TVantoroPlatform> platform_;
    std::unique_ptr<TBookKeepInterface> bookKeep_;
    std::unique_ptr<TOrderConfigInterface> config_;
    HWND window_ = 0;
    std::vector<std::pair<WPARAM, LPARAM>> notices_;
    int quoteAccepted_ = 0;
    int quoteConnected_ = 0;
};

TEST_F(TriggerPadMarketSymbols, TheNearTxfOpensTheFuturesTabAndATypedStockTakesTheMarketsPrice)
{
    plat::test::MessageBoxRecorder boxes;
    records::TriggerOrderRequest request{};
    request.Callback = triggerpadtest::RecordCallback;
    records::PutField(request.Header.BranchCode, "9A95");
    records::PutField(request.Header.AccountNo, "0098765");
    request.Header.AccountType = 'F';
    request.Order.Exchange = 2;
    request.Order.SubExchange = -1;
    records::PutField(request.Order.Symbol, kNearTxf);
    request.Order.Side = 'B';
    request.Order.OrderQty = 1;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(PumpUntil([] { return OpenAlertForm() != nullptr; }));
        TOrderAlertForm* form = OpenAlertForm();
        shown = true;
        // Whatever fails below, the form closes and the case goes on.
        const std::unique_ptr<void, std::function<void(void*)>> closing(form,
                                                                        [this](void*) { CloseTriggerListForm(); });
        // The futures tab, the contract of the market's list chosen and kept in the box's Tag.
        ASSERT_TRUE(PumpUntil([&] { return form->ComboBox102->ItemIndex() >= 0; }, 3000))
            << Txf->Key.sexc << " tab " << form->PageControl1->ActivePageIndex() << " " << boxes.Last().text;
        EXPECT_EQ(2, form->PageControl1->ActivePageIndex());
        EXPECT_TRUE(form->FutPanel->isVisible());
        EXPECT_NE(std::string::npos, form->ComboBox102->Text().find(kNearTxf)) << form->ComboBox102->Text();
        const records::TSymbolKey key = {2, 0xFFFF, "TXFA7"};
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(brokerlink::FindOrderSymbol(&key)), form->ComboBox102->Tag());
        EXPECT_EQ(Txf, form->FSymbols->CurrentSymbol);
        EXPECT_NE(std::string::npos, form->ComboBoxAccount->Text().find("0098765"));

        // The form follows the contract's quote; its prices come from the market on their own time,
        // and the sell button's default price is one of them.
        ASSERT_TRUE(PumpUntil(
            [&] { return TSymbol(Txf).GetValue(fields::BID) > 0 && TSymbol(Txf).GetValue(fields::ASK) > 0; }));
        QTest::mouseClick(form->FutSellButton, Qt::LeftButton);
        EXPECT_EQ(1, form->FFuturesPanel->Side);
        EXPECT_EQ(SellColor(), form->FutPanel->Color());
        EXPECT_EQ(0x8C8C8C, form->FHints->SideButtonHooks[3]->Color());
        Save(form, "triggerpad-futures-sell.png");

        // The stock tab; 2330 typed and the box left: its quote becomes the form's symbol.
        form->PageControl1->SetActivePageIndex(0);
        form->PageControl1->Change();
        EXPECT_TRUE(form->PanelStock->isVisible());
        form->ComboBox004->SetText("2330");
        form->ComboBox004->OnExit(form->ComboBox004);
        EXPECT_EQ("2330 台積電", form->ComboBox004->Text());
        EXPECT_NE(0, form->ComboBox004->Tag());
        EXPECT_EQ(Tsmc, form->FSymbols->CurrentSymbol);

        // "賣出" on the empty price: the sell colour and the market's last price.
        form->Edit002->SetText("");
        QTest::mouseClick(form->KVSpeedButton4, Qt::LeftButton);
        EXPECT_EQ(1, form->FStockPanel->Side);
        EXPECT_EQ(SellColor(), form->PanelStock->Color());
        const double last = TSymbol(Tsmc).GetValue(fields::LAST);
        ASSERT_FALSE(form->Edit002->Text().empty());
        EXPECT_NEAR(last, std::stod(form->Edit002->Text()), 1e-9) << form->Edit002->Text();

        // The fixed-price session, as the screenshot shows it.
        form->ComboBox002->SetItemIndex(1);
        form->ComboBox002->OnChange(form->ComboBox002);
        EXPECT_EQ("定盤價", form->Edit002->Text());
        Save(form, "triggerpad-stock-fixed.png");
        EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
    });
    ASSERT_TRUE(PreOrderExecute(nullptr, Txf, &request, 5));
    EXPECT_TRUE(shown);
    ASSERT_EQ(1, Log.calls);
    EXPECT_EQ(records::TriggerOrderRemoved, Log.result);
}

} // namespace

} // namespace marketsymbols_test
