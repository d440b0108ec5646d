// The order link after the market drops it: TradeGate and BrokerLink loaded from the application
// root, logged in through the dialog to the local market on loopback; the market stops and comes
// back on the same port. The order log-in counts down in its own window (above the middle of the
// screen, clear of the boxes centred there), names the real cause, keeps counting down while the
// market is away and logs in again by itself once it is back: the accounts return, an order sent
// afterwards is filled and one the server refuses is reported. The count-down's picture goes to
// build/tests/tradegate-reconnect.png.
#include "testsupport/modulewindows.h"
#include "testsupport/localmarket/localmarket.h"

#include "common/bindings/bindingtypes.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/ordernotices.h"
#include "common/records/orderrecords.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/screen.h"
#include "testsupport/testkit.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orderreconnect_test {

namespace {

using plat::test::PumpUntil;

constexpr std::uint32_t kTradeDate = 20261217;

void Collect(void* item, void* data)
{
    static_cast<std::vector<void*>*>(data)->push_back(item);
}

// The count-down window that is open now, if any.
TForm* OpenCountDown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FormReconnDialog") && w->isVisible())
            return dynamic_cast<TForm*>(w);
    return nullptr;
}

class TradeGateReconnect : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* file :
             {"CommonLib/PriceLink.so", "CommonLib/BrokerLink.so", "CommonLib/DeskApi.so", "CustomLib/TradeGate.so"})
            ASSERT_TRUE(root_.CopyFromBuildRoot(file)) << file;
        setenv("XDG_CONFIG_HOME", (root_.Path() + "userconfig").c_str(), 1);
        ASSERT_NO_FATAL_FAILURE(StartMarket(0));
        port_ = market_->OrderPort();
        root_.Write("Order/Config/HostInfo.ini", "[127.0.0.1:" + std::to_string(port_) + "]\nName=Local market\n");
        root_.Write("Order/Config/System.ini", "[System]\nBrokerName=LOCAL\n[Property]\nUseOrderSymbols=1\n");
        root_.Write("CustomLib/TradeGate_System.ini", "[Property]\nShowHost=1\n");
        // The host's part: the numbered folders, through which the modules find the server links.
        host_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
            if (msg != deskapi::VNTR_FOLDER)
                return 0;
            folder_ = plat::AppFolder(static_cast<int>(l));
            if (!folder_.empty())
                folder_.pop_back();
            return reinterpret_cast<LRESULT>(folder_.c_str());
        });
        desk_ = LoadLibrary((root_.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_TRUE(desk_);
        Fn<HWND(HWND)>(desk_, "RegisterDeskHost")(host_);
        broker_ = LoadLibrary((root_.Path() + "CommonLib/BrokerLink.so").c_str());
        ASSERT_TRUE(broker_);
        notices_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM kind, LPARAM l) -> LRESULT {
            if (msg == WM_ORDERNOTICE)
                heard_.emplace_back(kind, l);
            return 0;
        });
        Fn<void()>(broker_, "Execute")();
        Fn<std::int32_t(HWND)>(broker_, "OpenOrderReport")(notices_);
        gate_ = LoadLibrary((root_.Path() + "CustomLib/TradeGate.so").c_str());
        ASSERT_TRUE(gate_);
        Fn<void(TApplication*)>(gate_, "Initialize")(Application);
    }

    void TearDown() override
    {
        for (const char* name : {"FormReconnDialog", "FormRequestOrderData", "FormLoginOrder"})
            while (TForm* form = modulewindows::FindForm(name))
                form->Free();
        plat::test::PumpEvents();
        if (broker_) {
            Fn<std::int32_t(HWND)>(broker_, "CloseOrderReport")(notices_);
            Fn<void()>(broker_, "Terminate")();
        }
        DestroyWindow(notices_);
        DestroyWindow(host_);
        market_.reset();
    }

    void StartMarket(int orderPort)
    {
        localmarket::Options o;
        o.data = LOCALMARKET_DATA;
        o.tradeDate = kTradeDate;
        o.startTime = 93000;
        o.orderPort = orderPort;
        {
            std::lock_guard lock(logMutex_);
            log_.clear(); // the log of this market only
        }
        o.log = [this](const std::string& line) {
            std::lock_guard lock(logMutex_);
            log_ += line + "\n";
        };
        market_ = std::make_unique<localmarket::LocalMarket>(o);
        ASSERT_TRUE(market_->Ok()) << market_->Error();
    }

    template <class F>
    F* Fn(HMODULE module, const char* name)
    {
        return reinterpret_cast<F*>(GetProcAddress(module, name));
    }

    std::vector<void*> Accounts()
    {
        std::vector<void*> items;
        Fn<bool(TItemCallback, void*)>(broker_, "ListOrderAccount")(&Collect, &items);
        return items;
    }

    int Heard(WPARAM kind, LPARAM lParam, std::size_t from) const
    {
        int n = 0;
        for (std::size_t i = from; i < heard_.size(); ++i)
            n += heard_[i].first == kind && heard_[i].second == lParam;
        return n;
    }

    std::size_t Count(const std::string& line)
    {
        std::lock_guard lock(logMutex_);
        std::size_t n = 0;
        for (std::size_t at = log_.find(line); at != std::string::npos; at = log_.find(line, at + 1))
            ++n;
        return n;
    }

    plat::test::TempAppRoot root_;
    std::unique_ptr<localmarket::LocalMarket> market_;
    int port_ = 0;
    std::mutex logMutex_;
    std::string log_;
    HMODULE desk_ = 0;
    HMODULE broker_ = 0;
    HMODULE gate_ = 0;
    HWND host_ = 0;
    HWND notices_ = 0;
    std::string folder_;
    std::vector<std::pair<WPARAM, LPARAM>> heard_;
};

} // namespace

TEST_F(TradeGateReconnect, TheMarketStopsAndComesBackAndTheAccountsReturnWithoutANewLogIn)
{
    plat::test::MessageBoxRecorder boxes;
    auto* form =
        Fn<TForm*(TComponent*, void*, const char*, const char*)>(gate_, "Execute")(nullptr, nullptr, "Flag=0", "");
    ASSERT_NE(form, nullptr);
    // The demonstration user logs in by identity (the first account type).
    form->findChild<QComboBox*>("ComboBoxAcctType")->setCurrentIndex(0);
    auto* user = form->findChild<QLineEdit*>("EditUsername");
    user->clear();
    QTest::keyClicks(user, "demo");
    auto* password = form->findChild<QLineEdit*>("EditPassword");
    password->clear();
    QTest::keyClicks(password, "demo1234");
    QTest::mouseClick(form->findChild<QPushButton*>("BitBtnLogin"), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return Accounts().size() == 2 && !form->isVisible(); }, 20000)) << boxes.Last().text;
    ASSERT_EQ(Count("order log-in of demo\n"), 1u);

    // The market stops: the server closed the link. No box (the quote link's windows stand in
    // the middle of the screen); the count-down says what happened, above the middle.
    market_.reset();
    TForm* countDown = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (countDown = OpenCountDown()) != nullptr; }, 20000));
    auto cause = [](TForm* w) { return w->findChild<QLabel*>("LabelCause")->text().toStdString(); };
    EXPECT_EQ(cause(countDown), "下單主機已關閉連線。");
    EXPECT_NE(countDown->windowTitle().toStdString().find("下單連線"), std::string::npos);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
    const TRect area = Screen->WorkAreaRect();
    EXPECT_LE(countDown->frameGeometry().bottom(), area.Top + area.Height() / 2 - 90);
    modulewindows::Shot(countDown, "tradegate-reconnect.png");

    // Asked to connect while the market is still away: refused, and the count-down starts again
    // with the socket's own reason.
    QTest::mouseClick(countDown->findChild<QPushButton*>("ConnectImmediately"), Qt::LeftButton);
    TForm* again = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] { return (again = OpenCountDown()) != nullptr && cause(again).find("主機拒絕連線") != std::string::npos; },
        20000))
        << (again ? cause(again) : std::string());
    EXPECT_EQ(cause(again).find("(Code"), std::string::npos) << cause(again);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;

    // The market is back on its port: the next connect logs the same user in, with nothing typed.
    // The count-down draws 1 to 59 seconds: should its count have run out while the market was
    // starting, the attempt it made was refused and a new count-down stands in its place. The
    // count-down open now is the one asked to connect at once.
    ASSERT_NO_FATAL_FAILURE(StartMarket(port_));
    const std::size_t from = heard_.size();
    ASSERT_TRUE(PumpUntil(
        [&] {
            if (TForm* open = OpenCountDown())
                QTest::mouseClick(open->findChild<QPushButton*>("ConnectImmediately"), Qt::LeftButton);
            return Accounts().size() == 2;
        },
        20000));
    EXPECT_EQ(Count("order log-in of demo\n"), 1u) << "the restarted market's first log-in";
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(PumpUntil([] { return OpenCountDown() == nullptr; }, 5000));
    // The account list reached the windows again (the order form fills its account box from it).
    EXPECT_TRUE(PumpUntil([&] { return Heard(NoticeKind(9, 1), -1, from) > 0; }, 20000));

    // An order sent afterwards is filled: once the stock symbols are in, a buy at the limit up.
    ASSERT_TRUE(PumpUntil(
        [&] { return Heard(NoticeKind(2, 105), 1, from) > 0 && Heard(NoticeKind(2, 14), -1, from) >= 2; }, 20000));
    records::AccountRecord* stock = nullptr;
    for (void* p : Accounts())
        if (static_cast<records::AccountRecord*>(p)->AccountType == 'T')
            stock = static_cast<records::AccountRecord*>(p);
    ASSERT_NE(stock, nullptr);
    records::AccountHeader header{};
    std::memcpy(header.BranchCode, stock->BranchCode, sizeof header.BranchCode);
    std::memcpy(header.AccountNo, stock->AccountNo, sizeof header.AccountNo);
    header.AccountType = 'T';
    records::TOrderRecord order{};
    order.Exchange = -1;
    order.SubExchange = -1;
    std::strcpy(order.Symbol, "2330");
    order.Side = 'B';
    std::strcpy(order.Price, " 1165");
    order.OrderQty = 1000;
    order.TradeType = '0';
    order.ProductClass = 'C';
    std::strcpy(order.TimeInForce, "ROD");
    std::strcpy(order.PriceType, "LMT");
    using OpenNewOrder = std::int32_t(const records::AccountHeader*, records::TOrderRecord*, records::ReportEntry**);
    ASSERT_EQ(Fn<OpenNewOrder>(broker_, "OpenNewOrder")(&header, &order, nullptr), 0);
    EXPECT_TRUE(PumpUntil([&] { return Count("filled: 2330 B 1000") == 1; }, 20000));

    // A price off the tick is refused by the server (status E): its report reaches the link's
    // lists as well (what the terminal shows of it is the report windows' and pop-ups' part).
    std::strcpy(order.Price, " 1061");
    ASSERT_EQ(Fn<OpenNewOrder>(broker_, "OpenNewOrder")(&header, &order, nullptr), 0);
    EXPECT_TRUE(PumpUntil(
        [&] {
            // Looked at inside the link's walk, which holds the entries still as they are read.
            bool refused = false;
            Fn<bool(TItemCallback, void*)>(broker_, "ListOrderReport")(
                [](void* p, void* found) {
                    const auto* e = static_cast<const records::ReportEntry*>(p);
                    if (e && e->Main && e->Main->Status == 'E')
                        *static_cast<bool*>(found) = true;
                },
                &refused);
            return refused;
        },
        20000));
}

} // namespace orderreconnect_test
