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
#include "testsupport/modulewindows.h"

#include <QtGui/QInputMethodEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace triggermarket_test {

namespace {

using plat::test::PumpUntil;
using triggertest::OpenDialog;
using triggertest::OpenTicket;

// Callback for ListOrderAccount: data must point to a std::vector<void*>, and just the pointer of
// each item is kept, so the caller has to know the real type to cast back.
void CollectItem(void* item, void* data)
{
    static_cast<std::vector<void*>*>(data)->push_back(item);
}

// Runs a whole order path in one process. Prepared orders come back through the callback into Log,
// fills are read from the market's log, and notices arrive at a message window. Tests poll with
// PumpUntil, because all of this happens some time after the call that starts it.
class TriggerListLocalMarket : public plat::test::OrderRootFixture {
protected:
    void SetUp() override
    {
        // The settings and the set-up files below go into Root before the host is opened and
        // LoadPrefs runs.
        plat::test::WriteLocalMarketSettings(Root);
        // A futures or option order starts at the last price when buying, at the bid when selling.
        for (const char* suffix : {"_d", ""}) {
            Root.Write(std::string("CommonLib/OrderInitialSetup/OrderSetupList") + suffix + ".ini",
                       "[FileVersion]\nVersion=1\n\n[DefPrc]\nItemName=c\nSectType=1\nEnabled=1\nDisplay=1\n");
            Root.Write(std::string("CommonLib/OrderInitialSetup/OrderSetupItem") + suffix + ".ini",
                       "[FileVersion]\nVersion=1\n\n[DefPrc]\n66=14\n83=18\n");
        }
        localmarket::Options o = plat::test::LocalMarketDay(LOCALMARKET_DATA);
        // The market may report from another thread while a test polls MarketLog, hence the lock
        // around the append.
        o.log = [this](const std::string& line) {
            std::lock_guard lock(logMutex_);
            log_ += line + "\n";
        };
        market_ = std::make_unique<localmarket::LocalMarket>(o);
        // A fatal failure in SetUp skips the test body but still runs TearDown, which therefore
        // has to cope with a half-built fixture.
        ASSERT_TRUE(market_->Ok()) << market_->Error();

        // A fatal assertion inside a helper returns from that helper alone; the wrapper makes
        // SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(
            OpenDeskHost({"CommonLib/DeskApi.so", "CommonLib/TicketPrefs.so", "CommonLib/BookKeep.so",
                          "CommonLib/BrokerLink.so", "CommonLib/PriceLink.so", "CommonLib/TongueBox.so",
                          "CommonLib/TicketKit.so", "CommonLib/TriggerList.so", "Language"}));
        ASSERT_NO_FATAL_FAILURE(LoadPrefs());

        // Keeps each order notice as its (wParam, lParam) pair. The window has to exist before the
        // login, which is given its handle.
        window_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == WM_ORDERNOTICE)
                notices_.emplace_back(w, l);
            return 0;
        });
        ASSERT_NO_FATAL_FAILURE(plat::test::LogInLocalOrders(Root, *market_, window_, order_));
        // The demonstration user has two accounts, one of them securities and one futures; the two
        // tests below each expect their own to be chosen.
        ASSERT_TRUE(PumpUntil([&] { return Accounts().size() == 2; }));
        // The stock symbols and both tick tables in whole.
        ASSERT_TRUE(
            PumpUntil([&] { return Notices(NoticeKind(2, 105), 1) > 0 && Notices(NoticeKind(2, 14), -1) >= 2; }));

        Lib = LoadLibrary((Root.Path() + "CommonLib/TriggerList.so").c_str());
        ASSERT_NE(0u, Lib);
        // The casts are unchecked: the pointer types declared below must match the library's
        // exported signatures exactly.
        PreOrderExecute = reinterpret_cast<decltype(PreOrderExecute)>(GetProcAddress(Lib, "PreOrderExecute"));
        TriggerListExecute = reinterpret_cast<decltype(TriggerListExecute)>(GetProcAddress(Lib, "TriggerListExecute"));
        ASSERT_TRUE(PreOrderExecute && TriggerListExecute);
        // The recording callback finds this fixture's Log through a global pointer, so it must be
        // set before a dialog is confirmed.
        triggertest::CurrentLog = &Log;
    }

    // The order matters: the order link closes while its notice window and the market still exist,
    // then the window goes, then the market, and the host last.
    void TearDown() override
    {
        triggertest::CurrentLog = nullptr;
        if (Lib)
            FreeLibrary(Lib);
        plat::test::CloseLocalOrders(window_, order_);
        if (window_)
            DestroyWindow(window_);
        // The market's log callback uses logMutex_ and log_, which are declared after market_ and
        // would be destroyed before it. Ending the market here keeps them alive for as long as it
        // can log.
        market_.reset();
        CloseDeskHost();
    }

    // The records are not copied: these are the pointers the link listed, and nothing here frees
    // them.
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
    // Returns a copy taken under the lock, so a caller can search one consistent snapshot while
    // the market goes on writing.
    std::string MarketLog()
    {
        std::lock_guard lock(logMutex_);
        return log_;
    }
    // Joins the bodies the market received that contain "13=" followed by the code, for checks on
    // what was sent and as failure text.
    std::string Bodies(const char* code = "2330")
    {
        std::string all;
        for (const auto& in : market_->Orders().Received())
            if (in.body.find(std::string("13=") + code) != std::string::npos)
                all += in.body + "\n";
        return all;
    }
    // Every line of the order link's receive logs.
    std::string ReceiveLog() const
    {
        std::string all;
        const std::filesystem::path folder = Root.Path() + "Order/Log/Routine/Recv";
        // With the error code, a folder that does not exist yet gives an empty result instead of
        // an exception, so the function can be polled before the first log is written. Files come
        // in no fixed order; callers should search for text, not compare positions.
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
        // PreOrderExecute does not return until the dialog closes, so the clicks are queued first
        // and run from the dialog's own event loop. Queued after the call, they would come too
        // late.
        QTimer::singleShot(0, [lots, price, account] {
            ASSERT_TRUE(PumpUntil([] { return OpenDialog() != nullptr; }));
            TFormTriggerList* dialog = OpenDialog();
            // Read before OK is clicked, while the dialog is still open.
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
        // Same pattern as PrepareOrder: the ticket is answered from inside TriggerListExecute.
        // Header and order are taken by value because the call gets non-const pointers, so the
        // caller's stored order stays as it was.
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
    // With 1000 here, 1 lot typed in the dialog becomes an OrderQty of 1000; MarketContract passes
    // 1, and 1 lot of TXFA7 fills as 1.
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
    // Copied out, since the next prepared order overwrites Log; the same header then serves all
    // three orders.
    const records::AccountHeader header = Log.header;
    const records::TOrderRecord first = Log.order;
    EXPECT_EQ(1000u, first.OrderQty);
    EXPECT_EQ("ROD", records::FieldString(first.TimeInForce)) << "the condition the panel shows";

    ASSERT_TRUE(SendConfirmed(header, first));
    ASSERT_TRUE(PumpUntil([&] { return MarketLog().find("filled: 2330 B 1000") != std::string::npos; })) << MarketLog();
    // The market's fill line can appear before the report has reached the link's log, so this is a
    // separate wait.
    ASSERT_TRUE(PumpUntil([&] {
        const std::string recv = ReceiveLog();
        return recv.find("24=Y") != std::string::npos && recv.find("13=2330") != std::string::npos;
    })) << ReceiveLog();
    EXPECT_NE(std::string::npos, Bodies("2330").find("101=ROD")) << Bodies("2330");

    // Two in a row fill in their order: 2 lots, then 1 lot (the limit-up price is 1165).
    ASSERT_TRUE(PrepareOrder("2", "1160", request));
    // Both orders are prepared before either is sent, which shows that a stored order does not
    // depend on the latest dialog.
    const records::TOrderRecord second = Log.order;
    ASSERT_TRUE(PrepareOrder("1", "1165", request));
    const records::TOrderRecord third = Log.order;
    ASSERT_TRUE(SendConfirmed(header, second));
    ASSERT_TRUE(SendConfirmed(header, third));
    // The first order has already logged "filled: 2330 B 1000", so a plain search for that text
    // would succeed at once. Searching from the position of the 2000 fill accepts just a 1000 fill
    // that follows it.
    ASSERT_TRUE(PumpUntil([&] {
        const std::string log = MarketLog();
        const auto two = log.find("filled: 2330 B 2000");
        return two != std::string::npos && log.find("filled: 2330 B 1000", two) != std::string::npos;
    })) << MarketLog()
        << Bodies();
    EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
}

// The market's day is 2026-12-17, past December's third Wednesday: the near TXF month is
// January 2027 (TXFA7), and the near TXO calls of that month end in "A7".
records::TQuoteSymbolRecord MarketContract(std::uint16_t second, const char* code, const char* name, double last)
{
    records::TQuoteSymbolRecord s = triggertest::QuoteSymbol(2, second, code, name, 1);
    records::PutField(s.SetmText, "202701");
    // The three prices differ so that a test can tell which one a panel took: a last price of
    // 22800 gives a bid of 22799 and an ask of 22801.
    s.LAST = last;
    s.BID = last - 1;
    s.ASK = last + 1;
    return s;
}

// The near TXF month opens the futures panel with the market's futures account and the buy
// side's default price; "市價" takes IOC, and TriggerListExecute sends the order, which the market
// fills at its price. A call of the served TXO chain opens the options panel on "CALL".
TEST_F(TriggerListLocalMarket, FuturesAlertOrderFillsAtMarketAndOptionPanel)
{
    plat::test::MessageBoxRecorder boxes;
    // SetUp waits for this notice kind with 1; the contracts used here also need the one with 2.
    ASSERT_TRUE(PumpUntil([&] { return Notices(NoticeKind(2, 105), 2) > 0; }));
    auto futures = MarketContract(2, "TXFA7", "臺股期貨01", 22800);
    records::TriggerOrderRequest request{};
    request.Callback = triggertest::RecordCallback;
    // Filled in while the dialog is open and checked after it has closed. Capturing them by
    // reference works because PreOrderExecute returns after the queued steps have run.
    std::string account, price, condition;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(PumpUntil([] { return OpenDialog() != nullptr; }));
        TFormTriggerList* dialog = OpenDialog();
        account = dialog->ComboBox1->Text();
        price = dialog->Edit102->Text();
        dialog->Edit101->SetText("1");
        dialog->Edit102->SetFocus();
        // The commit replaces the selected text; without the selection "市價" would be inserted into
        // the default price instead.
        dialog->Edit102->SelectAll();
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8("市價"));
        QApplication::sendEvent(dialog->Edit102, &commit);
        // Read after the commit, because entering "市價" is what switches the condition.
        condition = dialog->ComboBox103->Text();
        modulewindows::Shot(dialog, "triggerlist_market_futures.png");
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    });
    ASSERT_TRUE(PreOrderExecute(nullptr, &futures, &request, 0)) << boxes.Last().text;
    EXPECT_NE(std::string::npos, account.find("(期貨)")) << account;
    EXPECT_EQ("22800", price);
    EXPECT_EQ("IOC立刻成交否則取消", condition);
    ASSERT_EQ(1, Log.result);
    // A market order carries "S0" as its price text, with MKT as the price type, in place of a
    // number.
    EXPECT_EQ("S0", records::FieldString(Log.order.Price));
    EXPECT_EQ("MKT", records::FieldString(Log.order.PriceType));
    EXPECT_EQ("IOC", records::FieldString(Log.order.TimeInForce));

    ASSERT_TRUE(SendConfirmed(Log.header, Log.order));
    ASSERT_TRUE(PumpUntil([&] { return MarketLog().find("filled: TXFA7 B 1") != std::string::npos; }))
        << MarketLog() << Bodies("TXFA7");

    // The second-last letter, A, lies in the call range A to L, and the digits 22800 are the
    // strike the panel is expected to show.
    auto call = MarketContract(3, "TXO22800A7", "臺指選擇權", 300);
    std::string callPut, strike;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(PumpUntil([] { return OpenDialog() != nullptr; }));
        TFormTriggerList* dialog = OpenDialog();
        callPut = dialog->ComboBox214->Text();
        strike = dialog->ComboBox213->Text();
        price = dialog->Edit202->Text();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // Escape closes the dialog without an order, so the result is false and nothing is sent.
    EXPECT_FALSE(PreOrderExecute(nullptr, &call, &request, 0));
    EXPECT_EQ("CALL", callPut);
    EXPECT_EQ("22800", strike);
    EXPECT_EQ("300", price);
    EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
}

} // namespace

} // namespace triggermarket_test
