// End to end through the local market in process: the demonstration user logged in through the
// real BrokerLink, an alert order prepared in the dialog for 2330 and sent later through
// TriggerListExecute with the real confirmation ticket; the market fills it and the order link's
// receive log holds the fill report.
#include "order/triggerlist/tests/triggerhost.h"

#include "testsupport/localmarket/localmarket.h"
#include "testsupport/localmarketlogin.h"

#include "common/net/connectmanager.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <QtTest/QTest>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace triggermarket_test {

namespace {

using plat::test::PumpUntil;
using triggertest::OpenDialog;
using triggertest::OpenTicket;

void CollectItem(void* item, void* data)
{
    static_cast<std::vector<void*>*>(data)->push_back(item);
}

class TriggerListLocalMarket : public plat::test::OrderRootFixture {
protected:
    void SetUp() override
    {
        plat::test::WriteLocalMarketSettings(Root);
        localmarket::Options o = plat::test::LocalMarketDay(LOCALMARKET_DATA);
        o.log = [this](const std::string& line) {
            std::lock_guard lock(logMutex_);
            log_ += line + "\n";
        };
        market_ = std::make_unique<localmarket::LocalMarket>(o);
        ASSERT_TRUE(market_->Ok()) << market_->Error();

        ASSERT_NO_FATAL_FAILURE(OpenDeskHost({"CommonLib/DeskApi.so", "CommonLib/TicketPrefs.so",
                                              "CommonLib/BookKeep.so", "CommonLib/BrokerLink.so",
                                              "CommonLib/PriceLink.so", "CommonLib/TongueBox.so",
                                              "CommonLib/TicketKit.so", "CommonLib/TriggerList.so", "Language"}));
        ASSERT_NO_FATAL_FAILURE(LoadPrefs());

        window_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == WM_ORDERNOTICE)
                notices_.emplace_back(w, l);
            return 0;
        });
        ASSERT_NO_FATAL_FAILURE(plat::test::LogInLocalOrders(Root, *market_, window_, order_));
        ASSERT_TRUE(PumpUntil([&] { return Accounts().size() == 2; }));
        // The stock symbols and both tick tables in whole.
        ASSERT_TRUE(PumpUntil([&] { return Notices(NoticeKind(2, 105), 1) > 0 && Notices(NoticeKind(2, 14), -1) >= 2; }));

        Lib = LoadLibrary((Root.Path() + "CommonLib/TriggerList.so").c_str());
        ASSERT_NE(0u, Lib);
        PreOrderExecute = reinterpret_cast<decltype(PreOrderExecute)>(GetProcAddress(Lib, "PreOrderExecute"));
        TriggerListExecute = reinterpret_cast<decltype(TriggerListExecute)>(GetProcAddress(Lib, "TriggerListExecute"));
        ASSERT_TRUE(PreOrderExecute && TriggerListExecute);
        triggertest::CurrentLog = &Log;
    }

    void TearDown() override
    {
        triggertest::CurrentLog = nullptr;
        if (Lib)
            FreeLibrary(Lib);
        plat::test::CloseLocalOrders(window_, order_);
        if (window_)
            DestroyWindow(window_);
        market_.reset();
        CloseDeskHost();
    }

    std::vector<records::AccountRecord*> Accounts()
    {
        std::vector<void*> items;
        brokerlink::ListOrderAccount(CollectItem, &items);
        std::vector<records::AccountRecord*> accounts;
        for (void* item : items)
            accounts.push_back(static_cast<records::AccountRecord*>(item));
        return accounts;
    }
    int Notices(WPARAM kind, LPARAM l) const { return plat::test::CountNotices(notices_, kind, l); }
    std::string MarketLog()
    {
        std::lock_guard lock(logMutex_);
        return log_;
    }
    std::string Bodies()
    {
        std::string all;
        for (const auto& in : market_->Orders().Received())
            if (in.body.find("13=2330") != std::string::npos)
                all += in.body + "\n";
        return all;
    }
    // Every line of the order link's receive logs.
    std::string ReceiveLog() const
    {
        std::string all;
        const std::filesystem::path folder = Root.Path() + "Order/Log/Routine/Recv";
        std::error_code ec;
        for (const auto& file : std::filesystem::directory_iterator(folder, ec)) {
            std::ifstream in(file.path());
            std::ostringstream text;
            text << in.rdbuf();
            all += text.str();
        }
        return all;
    }

    // Prepares the alert order in the dialog: lots of 2330 bought at price.
    bool PrepareOrder(const char* lots, const char* price, records::TriggerOrderRequest& request,
                      std::string* account = nullptr)
    {
        request.Callback = triggertest::RecordCallback;
        QTimer::singleShot(0, [lots, price, account] {
            ASSERT_TRUE(PumpUntil([] { return OpenDialog() != nullptr; }));
            TFormTriggerList* dialog = OpenDialog();
            if (account)
                *account = dialog->ComboBox1->Text();
            dialog->Edit001->SetText(lots);
            dialog->Edit002->SetText(price);
            QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        });
        return PreOrderExecute(nullptr, &symbol_, &request, 0);
    }

    // Sends a stored order and confirms its ticket.
    bool SendConfirmed(records::AccountHeader header, records::TOrderRecord order)
    {
        QTimer::singleShot(0, [] {
            ASSERT_TRUE(PumpUntil([] { return OpenTicket() != nullptr; }));
            QTest::mouseClick(OpenTicket()->findChild<TBitBtn*>("BitBtn1"), Qt::LeftButton);
        });
        return TriggerListExecute(&header, &order);
    }

    HMODULE Lib = 0;
    bool (*PreOrderExecute)(TComponent*, records::TQuoteSymbolRecord*, records::TriggerOrderRequest*,
                            std::intptr_t) = nullptr;
    bool (*TriggerListExecute)(records::AccountHeader*, records::TOrderRecord*) = nullptr;
    triggertest::TCallbackLog Log;

private:
    std::unique_ptr<localmarket::LocalMarket> market_;
    std::unique_ptr<TOrderInterface> order_;
    HWND window_ = 0;
    std::vector<std::pair<WPARAM, LPARAM>> notices_;
    std::mutex logMutex_;
    std::string log_;
    records::TQuoteSymbolRecord symbol_ = triggertest::QuoteSymbol(1, 0, "2330", "台積電", 1000);
};

TEST_F(TriggerListLocalMarket, AlertOrdersFillInTheirOrder)
{
    plat::test::MessageBoxRecorder boxes;
    records::TriggerOrderRequest request{};
    std::string account;
    ASSERT_TRUE(PrepareOrder("1", "1165", request, &account));
    EXPECT_NE(std::string::npos, account.find("(證券)9A95-0012345")) << account;
    ASSERT_EQ(1, Log.result);
    const records::AccountHeader header = Log.header;
    const records::TOrderRecord first = Log.order;
    EXPECT_EQ(1000u, first.OrderQty);

    ASSERT_TRUE(SendConfirmed(header, first));
    ASSERT_TRUE(PumpUntil([&] { return MarketLog().find("filled: 2330 B 1000") != std::string::npos; }))
        << MarketLog();
    ASSERT_TRUE(PumpUntil([&] {
        const std::string recv = ReceiveLog();
        return recv.find("24=Y") != std::string::npos && recv.find("13=2330") != std::string::npos;
    })) << ReceiveLog();

    // Two in a row fill in their order: 2 lots, then 1 lot (the limit-up price is 1165).
    ASSERT_TRUE(PrepareOrder("2", "1160", request));
    const records::TOrderRecord second = Log.order;
    ASSERT_TRUE(PrepareOrder("1", "1165", request));
    const records::TOrderRecord third = Log.order;
    ASSERT_TRUE(SendConfirmed(header, second));
    ASSERT_TRUE(SendConfirmed(header, third));
    ASSERT_TRUE(PumpUntil([&] {
        const std::string log = MarketLog();
        const auto two = log.find("filled: 2330 B 2000");
        return two != std::string::npos && log.find("filled: 2330 B 1000", two) != std::string::npos;
    })) << MarketLog() << Bodies();
    EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
}

} // namespace

} // namespace triggermarket_test
