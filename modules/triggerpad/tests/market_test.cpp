// End to end through the local market in process: the demonstration user logged in through the
// real BrokerLink; a test program, standing for the caller that keeps alert orders, opens the
// alert-order form for 2330 and closes it, then sends a market buy of 2330 through
// TriggerListExecute, confirmed on the real ticket with F12, which the market fills.
#include "modules/tradepad/shared/productlists.h"
#include "modules/triggerpad/alertaccounts.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/triggerpad/tests/triggerpadhost.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "testsupport/localmarket/localmarket.h"
#include "testsupport/localmarketlogin.h"
#include "testsupport/virtualdesktop.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/orderexch.h"
#include "common/bindings/orderconfiginterface.h"
#include "platform/ui/checkbox.h"
#include "components/controls/pages.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <cstdlib>
#include <functional>
#include <mutex>

namespace market_test {

namespace {

using plat::test::PumpUntil;
using triggerpadtest::OpenAlertForm;
using triggerpadtest::OpenTicket;

class TriggerPadLocalMarket : public plat::test::OrderRootFixture {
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
        ASSERT_NO_FATAL_FAILURE(
            OpenDeskHost({"CommonLib/DeskApi.so", "CommonLib/TicketPrefs.so", "CommonLib/BookKeep.so",
                          "CommonLib/BrokerLink.so", "CommonLib/PriceLink.so", "CommonLib/TongueBox.so",
                          "CommonLib/TicketKit.so", "CommonLib/TriggerPad.so", "Language"}));
        ASSERT_NO_FATAL_FAILURE(LoadPrefs());
        // Consent from the order set-up's default rather than from the account's mark.
        Store("TriggerList", "UseAccountFlag", "0");
        Store("TriggerList", "DefaultConsent", "1");
        window_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == WM_ORDERNOTICE)
                notices_.emplace_back(w, l);
            return 0;
        });
        ASSERT_NO_FATAL_FAILURE(plat::test::LogInLocalOrders(Root, *market_, window_, order_));
        ASSERT_TRUE(PumpUntil([&] { return brokerlink::OrderAccount && brokerlink::OrderAccount(&header_); }));
        ASSERT_TRUE(PumpUntil([&] { return plat::test::CountNotices(notices_, NoticeKind(2, 105), 1) > 0; }));
        // The order data store's receiver, as the host's first order window makes it.
        platform_ = std::make_unique<TVantoroPlatform>();
        bookKeep_ = std::make_unique<TBookKeepInterface>(nullptr, Application);

        Lib = LoadLibrary((Root.Path() + "CommonLib/TriggerPad.so").c_str());
        ASSERT_NE(0u, Lib);
        PreOrderExecute = reinterpret_cast<decltype(PreOrderExecute)>(GetProcAddress(Lib, "PreOrderExecute"));
        TriggerListExecute = reinterpret_cast<decltype(TriggerListExecute)>(GetProcAddress(Lib, "TriggerListExecute"));
        CloseTriggerListForm =
            reinterpret_cast<decltype(CloseTriggerListForm)>(GetProcAddress(Lib, "CloseTriggerListForm"));
        ASSERT_TRUE(PreOrderExecute && TriggerListExecute && CloseTriggerListForm);
        triggerpadtest::CurrentLog = &Log;
    }

    void TearDown() override
    {
        triggerpadtest::CurrentLog = nullptr;
        if (Lib)
            FreeLibrary(Lib);
        bookKeep_.reset();
        platform_.reset();
        plat::test::CloseLocalOrders(window_, order_);
        if (window_)
            DestroyWindow(window_);
        market_.reset();
        CloseDeskHost();
    }

    // The next ticket that opens is confirmed with F12.
    static void ConfirmNextTicket()
    {
        QTimer::singleShot(0, [] {
            ASSERT_TRUE(PumpUntil([] { return OpenTicket() != nullptr; }));
            QTest::keyClick(OpenTicket(), Qt::Key_F12);
        });
    }

    // The order the callback received, sent through TriggerListExecute and confirmed on the real
    // ticket with F12.
    bool SendStored()
    {
        ConfirmNextTicket();
        records::AccountHeader header = Log.header;
        records::TOrderRecord order = Log.order;
        return TriggerListExecute(&header, &order);
    }

    std::string MarketLog()
    {
        std::lock_guard lock(logMutex_);
        return log_;
    }
    std::string Bodies(const char* code = "2330")
    {
        std::string all;
        for (const auto& in : market_->Orders().Received())
            if (in.body.find(std::string("13=") + code) != std::string::npos)
                all += in.body + "\n";
        return all;
    }

    static records::AccountHeader DemoStockAccount()
    {
        records::AccountHeader h{};
        records::PutField(h.BranchCode, "9A95");
        records::PutField(h.AccountNo, "0012345");
        h.AccountType = 'T';
        return h;
    }

    records::AccountHeader header_ = DemoStockAccount();
    HMODULE Lib = 0;
    bool (*PreOrderExecute)(TComponent*, records::TQuoteSymbolRecord*, records::TriggerOrderRequest*,
                            std::intptr_t) = nullptr;
    bool (*TriggerListExecute)(records::AccountHeader*, records::TOrderRecord*) = nullptr;
    bool (*CloseTriggerListForm)() = nullptr;
    triggerpadtest::TCallbackLog Log;

private:
    std::unique_ptr<localmarket::LocalMarket> market_;
    std::unique_ptr<TOrderInterface> order_;
    std::unique_ptr<TVantoroPlatform> platform_;
    std::unique_ptr<TBookKeepInterface> bookKeep_;
    HWND window_ = 0;
    std::vector<std::pair<WPARAM, LPARAM>> notices_;
    std::mutex logMutex_;
    std::string log_;
};

TEST_F(TriggerPadLocalMarket, TheFormOpensForTheRequestAndAMarketBuyIsFilled)
{
    plat::test::MessageBoxRecorder boxes;
    records::TQuoteSymbolRecord symbol = triggerpadtest::QuoteSymbol(1, 0, "2330");
    records::TriggerOrderRequest request{};
    request.Callback = triggerpadtest::RecordCallback;
    request.Header = header_;
    request.Order = triggerpadtest::StockOrder("2330", 1000, plat::Utf8ToCp950("市價").c_str());
    records::PutField(request.Order.PriceType, "MKT");
    records::PutField(request.Order.TimeInForce, "IOC");
    bool shown = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(PumpUntil([] { return OpenAlertForm() != nullptr; }));
        TOrderAlertForm* form = OpenAlertForm();
        shown = true;
        EXPECT_EQ("設定警示下單", form->Caption());
        EXPECT_TRUE(form->PanelStock->isVisible());
        EXPECT_TRUE(form->grab().toImage().save(QCoreApplication::applicationDirPath() + "/triggerpad-market.png"));
        EXPECT_TRUE(CloseTriggerListForm());
    });
    ASSERT_TRUE(PreOrderExecute(nullptr, &symbol, &request, 9));
    EXPECT_TRUE(shown);
    ASSERT_EQ(1, Log.calls);
    EXPECT_EQ(records::TriggerOrderRemoved, Log.result);
    EXPECT_EQ(9, Log.ownerValue);

    // The caller's stored order goes out on the real ticket, confirmed with F12.
    ConfirmNextTicket();
    records::AccountHeader header = header_;
    ASSERT_TRUE(TriggerListExecute(&header, &request.Order));
    ASSERT_TRUE(PumpUntil([&] { return MarketLog().find("filled: 2330 B 1000") != std::string::npos; }))
        << MarketLog() << Bodies();
    // A market order: its price goes as the market price word's code.
    EXPECT_NE(std::string::npos, Bodies().find("16=S0")) << Bodies();
    EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
}

// The user defines the alert order on the form: the stock account, 2330, one lot and a price
// above the market on the stock tab, then OK. The stored order, sent through TriggerListExecute
// and confirmed with F12, is filled by the market.
TEST_F(TriggerPadLocalMarket, AnOrderDefinedOnTheFormIsFilled)
{
    plat::test::MessageBoxRecorder boxes(IDOK);
    records::TQuoteSymbolRecord symbol = triggerpadtest::QuoteSymbol(1, 0, "2330");
    records::TriggerOrderRequest request{};
    request.Callback = triggerpadtest::RecordCallback;
    request.Header = header_;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(PumpUntil([] { return OpenAlertForm() != nullptr; }));
        TOrderAlertForm* form = OpenAlertForm();
        shown = true;
        // The request's account is the one selected.
        ASSERT_GT(form->ComboBoxAccount->ItemCount(), 0);
        EXPECT_NE(std::string::npos, form->ComboBoxAccount->Text().find("0012345"));
        EXPECT_TRUE(form->PanelStock->isVisible());
        form->ComboBox004->SetText("2330");
        form->Edit001->SetText("1");
        form->Edit002->SetText("1100");
        EXPECT_TRUE(
            form->grab().toImage().save(QCoreApplication::applicationDirPath() + "/triggerpad-market-defined.png"));
        form->BtnOrder->Click();
        if (form->ModalResult() == 0) {
            ADD_FAILURE() << "not stored: " << boxes.Last().text;
            form->Close();
        }
    });
    ASSERT_TRUE(PreOrderExecute(nullptr, &symbol, &request, 9));
    EXPECT_TRUE(shown);
    ASSERT_EQ(1, Log.calls);
    ASSERT_EQ(records::TriggerOrderDefined, Log.result);
    EXPECT_EQ("2330", records::FieldString(Log.order.Symbol));
    EXPECT_EQ('B', Log.order.Side);
    EXPECT_EQ(1000u, Log.order.OrderQty);
    EXPECT_NE(std::string::npos, records::FieldString(Log.order.Price).find("1100"));

    ConfirmNextTicket();
    records::AccountHeader header = Log.header;
    records::TOrderRecord order = Log.order;
    ASSERT_TRUE(TriggerListExecute(&header, &order));
    ASSERT_TRUE(PumpUntil([&] { return MarketLog().find("filled: 2330 B 1000") != std::string::npos; }))
        << MarketLog() << Bodies();
}

// The same day typed on a real display: under Xvfb the program runs itself again with the child
// case, which types its keys with xdotool as a user would. From the account box, Enter walks to
// the stock symbol, 2330, one lot and a price, and Enter on the price stores the order (callback
// result 1) without a mouse click; TriggerListExecute sends it, confirmed with F12, and the market
// fills it. On the form opened again, "清除" empties the price and the quantity as item 14 says
// (STOCK: quantity and price). Pictures: triggerpad-market-keys-typed.png and
// triggerpad-market-keys-cleared.png.
class TriggerPadLocalMarketKeys : public TriggerPadLocalMarket {
protected:
    void SetUp() override
    {
        if (!std::getenv("VANTORO_TRIGGERPAD_KEYS_CHILD"))
            GTEST_SKIP() << "run by TriggerPadOnADisplay on a virtual display";
        // Items 1 (default quantities, none for the regular session) and 14 (the clear button:
        // quantity and price of the stock tab) of the order set-up.
        triggerpadtest::WriteOrderSetup(Root, "[DefLot]\nC=0\n[ClearButton]\nSTOCK=48\n");
        TriggerPadLocalMarket::SetUp();
    }
    void TearDown() override
    {
        if (!IsSkipped())
            TriggerPadLocalMarket::TearDown();
    }

    // xdotool on this program's display; its exit code.
    static int XDo(const QStringList& arguments)
    {
        QProcess tool;
        tool.start("xdotool", arguments);
        if (!tool.waitForFinished(30000))
            return -1;
        return tool.exitCode();
    }
    static std::string FocusName(TOrderAlertForm* form)
    {
        auto* component = dynamic_cast<TComponent*>(orderpanels::FocusedControl(*form));
        return component ? component->Name() : std::string();
    }
    // The X server's keyboard focus on the window, and Qt's with it.
    static bool FocusWindow(QWidget* window)
    {
        window->activateWindow();
        return XDo({"windowfocus", "--sync", QString::number(window->winId())}) == 0 &&
            PumpUntil([window] { return window->isActiveWindow(); });
    }
    // Return, key after key, until the focus reaches name.
    static bool ReturnUntil(TOrderAlertForm* form, const std::string& name)
    {
        for (int i = 0; i < 12 && FocusName(form) != name; ++i) {
            const std::string before = FocusName(form);
            if (XDo({"key", "Return"}) != 0)
                return false;
            PumpUntil([&] { return FocusName(form) != before; }, 5000);
        }
        return FocusName(form) == name;
    }
    static bool Type(QWidget* control, const char* text, std::function<bool()> done)
    {
        return XDo({"type", "--delay", "30", text}) == 0 && PumpUntil(std::move(done)) && control->hasFocus();
    }
    static void Save(QWidget* form, const char* name)
    {
        EXPECT_TRUE(form->grab().toImage().save(QCoreApplication::applicationDirPath() + "/" + name));
    }
};

TEST_F(TriggerPadLocalMarketKeys, KeysStoreTheOrderAndTheClearButtonEmptiesIt)
{
    plat::test::MessageBoxRecorder boxes(IDOK);
    records::TQuoteSymbolRecord symbol = triggerpadtest::QuoteSymbol(1, 0, "2330");
    records::TriggerOrderRequest request{};
    request.Callback = triggerpadtest::RecordCallback;
    request.Header = header_;
    bool typed = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(PumpUntil([] { return OpenAlertForm() != nullptr; }));
        TOrderAlertForm* form = OpenAlertForm();
        // The tab change that shows the stock panel enables it with the order strip.
        for (TPanel* panel : {form->PanelOrder, form->PanelStock})
            panel->SetEnabled(true);
        ASSERT_TRUE(FocusWindow(form));
        form->ComboBoxAccount->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return FocusName(form) == "ComboBoxAccount"; }));
        ASSERT_TRUE(ReturnUntil(form, "ComboBox004")) << FocusName(form);
        ASSERT_TRUE(Type(form->ComboBox004, "2330", [&] { return form->ComboBox004->Text() == "2330"; }));
        ASSERT_TRUE(ReturnUntil(form, "Edit001")) << FocusName(form);
        ASSERT_EQ(0, XDo({"key", "ctrl+a"}));
        ASSERT_TRUE(Type(form->Edit001, "1", [&] { return form->Edit001->Text() == "1"; }));
        ASSERT_TRUE(ReturnUntil(form, "Edit002")) << FocusName(form);
        ASSERT_TRUE(Type(form->Edit002, "1100", [&] { return form->Edit002->Text() == "1100"; }));
        Save(form, "triggerpad-market-keys-typed.png");
        typed = true;
        ASSERT_EQ(0, XDo({"key", "Return"}));
        PumpUntil([&] { return OpenAlertForm() == nullptr; }, 10000);
    });
    QTimer::singleShot(90000, [] {
        // A walk that went astray must not hold the modal form for ever.
        if (TOrderAlertForm* form = OpenAlertForm())
            form->Close();
    });
    ASSERT_TRUE(PreOrderExecute(nullptr, &symbol, &request, 9));
    ASSERT_TRUE(typed);
    ASSERT_EQ(1, Log.calls) << boxes.Last().text;
    ASSERT_EQ(records::TriggerOrderDefined, Log.result) << boxes.Last().text;
    EXPECT_EQ("2330", records::FieldString(Log.order.Symbol));
    EXPECT_EQ('B', Log.order.Side);
    EXPECT_EQ(1000u, Log.order.OrderQty);
    EXPECT_NE(std::string::npos, records::FieldString(Log.order.Price).find("1100"));

    // Sent, confirmed with F12 on the ticket, filled.
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(PumpUntil([] { return OpenTicket() != nullptr; }));
        ASSERT_TRUE(FocusWindow(OpenTicket()));
        ASSERT_EQ(0, XDo({"key", "F12"}));
    });
    records::AccountHeader header = Log.header;
    records::TOrderRecord order = Log.order;
    ASSERT_TRUE(TriggerListExecute(&header, &order));
    ASSERT_TRUE(PumpUntil([&] { return MarketLog().find("filled: 2330 B 1000") != std::string::npos; }))
        << MarketLog() << Bodies();

    // The form again: "清除" takes the quantity and the price away.
    Log = triggerpadtest::TCallbackLog{};
    bool cleared = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(PumpUntil([] { return OpenAlertForm() != nullptr; }));
        TOrderAlertForm* form = OpenAlertForm();
        for (TPanel* panel : {form->PanelOrder, form->PanelStock})
            panel->SetEnabled(true);
        form->ComboBox004->SetText("2330");
        form->Edit001->SetText("3");
        form->Edit002->SetText("1100");
        ASSERT_TRUE(FocusWindow(form));
        const QPoint at = form->BtnClear->mapToGlobal(form->BtnClear->rect().center());
        ASSERT_EQ(0, XDo({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"}));
        cleared = PumpUntil([&] { return form->Edit002->Text().empty() && form->Edit001->Text().empty(); });
        Save(form, "triggerpad-market-keys-cleared.png");
        // The symbol stays (the box's exit wrote it as its code and name).
        EXPECT_EQ(0u, form->ComboBox004->Text().rfind("2330", 0)) << form->ComboBox004->Text();
        form->Close();
    });
    ASSERT_TRUE(PreOrderExecute(nullptr, &symbol, &request, 9));
    EXPECT_TRUE(cleared);
    EXPECT_EQ(records::TriggerOrderRemoved, Log.result);
    EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
}

TEST(TriggerPadOnADisplay, KeysTypedWithXdotool)
{
    if (std::system("command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    plat::test::VirtualDesktop desktop;
    ASSERT_TRUE(desktop.Start(folder.path().toStdString() + "/", false));
    QProcessEnvironment env = desktop.Environment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("VANTORO_TRIGGERPAD_KEYS_CHILD", "1");
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=TriggerPadLocalMarketKeys.*"});
    ASSERT_TRUE(child.waitForStarted(30000));
    const bool ended = PumpUntil([&] { return child.state() == QProcess::NotRunning; }, 280000);
    const std::string output = child.readAll().toStdString();
    ASSERT_TRUE(ended) << output;
    EXPECT_EQ(0, child.exitCode()) << output;
    EXPECT_NE(std::string::npos, output.find("[  PASSED  ] 1 test")) << output;
}

} // namespace

} // namespace market_test

namespace market_test {

namespace {

// A caller's request for 2330 that holds a sell of 3000 shares at the market price on the stock
// account opens on the stock tab with its lots and the market word; the futures account and the
// stock account are picked in turn on the account strip, and the order, stored by OK and sent
// through TriggerListExecute, is filled by the market.
TEST_F(TriggerPadLocalMarket, ARequestsPreparedOrderIsShownAndFilled)
{
    plat::test::MessageBoxRecorder boxes(IDOK);
    records::TQuoteSymbolRecord symbol = triggerpadtest::QuoteSymbol(1, 0, "2330");
    records::TriggerOrderRequest request{};
    request.Callback = triggerpadtest::RecordCallback;
    request.Header = header_;
    request.Order = triggerpadtest::StockOrder("2330", 3000, "S0", 'S');
    records::PutField(request.Order.PriceType, "MKT");
    records::PutField(request.Order.TimeInForce, "IOC");
    bool shown = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(PumpUntil([] { return OpenAlertForm() != nullptr; }));
        TOrderAlertForm* form = OpenAlertForm();
        shown = true;
        PumpUntil([form] { return form->Edit001->Text() == "3"; }, 3000);
        EXPECT_EQ(form->TabSheet1, form->PageControl1->ActivePage());
        EXPECT_EQ("3", form->Edit001->Text());
        EXPECT_EQ("市價", form->Edit002->Text());
        EXPECT_EQ("IOC", form->ComboBox005->Text());
        EXPECT_TRUE(
            form->grab().toImage().save(QCoreApplication::applicationDirPath() + "/triggerpad-market-request.png"));

        const auto pick = [form](const char* account) {
            for (int i = 0; i < form->ComboBoxAccount->ItemCount(); ++i)
                if (form->ComboBoxAccount->ItemText(i).find(account) != std::string::npos) {
                    form->ComboBoxAccount->SetItemIndex(i);
                    form->FAccounts->ComboBoxAccountChange(form->ComboBoxAccount);
                    return true;
                }
            return false;
        };
        // A futures account leaves the tab where it is; on the futures tab it stays chosen.
        ASSERT_TRUE(pick("0098765"));
        EXPECT_TRUE(form->TabSheet2->TabVisible());
        form->PageControl1->SetActivePage(form->TabSheet2);
        form->FAccounts->ActivateAccountTab(form->TabSheet2);
        EXPECT_NE(std::string::npos, form->ComboBoxAccount->Text().find("0098765"));
        EXPECT_EQ(form->TabSheet2, form->PageControl1->ActivePage());
        // The stock account takes the stock tab again.
        ASSERT_TRUE(pick("0012345"));
        EXPECT_EQ(form->TabSheet1, form->PageControl1->ActivePage());
        EXPECT_EQ(TOrderAlertForm::ActiveTabColor, form->TabSheet1->TabColor());

        form->ComboBox004->SetText("2330");
        form->BtnOrder->Click();
        if (form->ModalResult() == 0) {
            ADD_FAILURE() << "not stored: " << boxes.Last().text;
            form->Close();
        }
    });
    ASSERT_TRUE(PreOrderExecute(nullptr, &symbol, &request, 9));
    EXPECT_TRUE(shown);
    ASSERT_EQ(1, Log.calls);
    ASSERT_EQ(records::TriggerOrderDefined, Log.result);
    EXPECT_EQ("0012345", records::FieldString(Log.header.AccountNo));
    EXPECT_EQ("2330", records::FieldString(Log.order.Symbol));
    EXPECT_EQ(3000u, Log.order.OrderQty);

    ConfirmNextTicket();
    records::AccountHeader header = Log.header;
    records::TOrderRecord order = Log.order;
    ASSERT_TRUE(TriggerListExecute(&header, &order));
    const std::string filled = std::string("filled: 2330 ") + Log.order.Side + " 3000";
    ASSERT_TRUE(PumpUntil([&] { return MarketLog().find(filled) != std::string::npos; })) << MarketLog() << Bodies();
}

// Options on the local market: a request for a TXO call at the money of the market's 11-strike
// chain; the options tab with its month and strike; "賣出Put" turns it into a sell put of the same
// strike; the complex panel in "跨式組合" takes both legs from the chain; back on the simple
// panel the sell put is stored with OK, sent through TriggerListExecute, confirmed with F12 and
// filled by the market.
TEST_F(TriggerPadLocalMarket, AnOptionDefinedOnBothOptionPanelsIsFilled)
{
    // The chain as the order link lists it: the at-the-money call, its month and the strikes.
    // The order side sends the futures exchange's symbols after the stock exchange's.
    const auto collect = [](void* item, void* list) { static_cast<std::vector<void*>*>(list)->push_back(item); };
    std::vector<void*> listed;
    ASSERT_TRUE(PumpUntil([&] {
        listed.clear();
        brokerlink::ListOrdSym(collect, (3 << 16) | 2, &listed);
        return listed.size() >= 44;
    })) << listed.size();
    std::string call, month, near;
    std::vector<std::string> strikes;
    for (void* item : listed) {
        const TOrdSym symbol(static_cast<records::SymbolRecord*>(item));
        const std::string code = records::FieldString(symbol.GetKey().sno);
        if (code.rfind("TXO", 0) != 0 || code.size() < 3 || code[code.size() - 2] > 'L')
            continue;
        // The near month's calls: the market lists the near month before the month after.
        if (near.empty())
            near = code.substr(code.size() - 2);
        if (code.substr(code.size() - 2) != near)
            continue;
        // The strike as the code spells it: the digits between the product and the month letter.
        strikes.push_back(code.substr(3, code.size() - 5));
        if (code.rfind("TXO22800", 0) == 0) {
            call = code;
            month = symbol.GetContractMonthText().bytes;
        }
    }
    ASSERT_FALSE(call.empty()) << listed.size();
    ASSERT_EQ(11u, strikes.size());
    std::string put = call;
    put[put.size() - 2] = static_cast<char>(put[put.size() - 2] + 12);
    records::ProductRecord* txo = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        std::vector<void*> products;
        brokerlink::ListAdvSym(collect, &products);
        for (void* item : products) {
            auto* product = static_cast<records::ProductRecord*>(item);
            if (records::FieldString(product->Key.sno) == "TXO")
                txo = product;
        }
        return txo != nullptr;
    }));

    // The form's members this program calls read the order configuration through its own bindings.
    TOrderConfigInterface config;
    plat::test::MessageBoxRecorder boxes(IDOK);
    records::TQuoteSymbolRecord symbol = triggerpadtest::QuoteSymbol(2, 3, call.c_str());
    records::TriggerOrderRequest request{};
    request.Callback = triggerpadtest::RecordCallback;
    request.Header = header_;
    records::PutField(request.Header.AccountNo, "0098765");
    request.Header.AccountType = 'F';
    bool shown = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(PumpUntil([] { return OpenAlertForm() != nullptr; }));
        TOrderAlertForm* form = OpenAlertForm();
        shown = true;
        // The product, month and strike lists of the simple panel as the option lists give them.
        form->TabSheet3->SetTabVisible(true);
        form->PageControl1->SetActivePageIndex(3);
        form->ComboBox200->Clear();
        form->ComboBox200->AddItem("臺指選擇權", txo);
        form->ComboBox200->SetItemIndex(0);
        form->ComboBox212->Clear();
        form->ComboBox212->AddItem(month);
        form->ComboBox212->SetItemIndex(0);
        form->ComboBox213->Clear();
        for (const std::string& strike : strikes)
            form->ComboBox213->AddItem(strike);
        form->ComboBox213->SetItemIndex(form->ComboBox213->IndexOf("22800"));
        form->RadioButtonSimple->SetChecked(true);
        form->FTabPages->ShowPagePanel();
        EXPECT_TRUE(form->PanelOption->isVisible());

        form->SpeedButton19->Click();
        EXPECT_EQ(3, form->FOptionPanel->Side);
        EXPECT_EQ("22800", form->ComboBox213->Text());

        // The complex panel: the straddle's legs from the market's chain.
        form->ComboBox500->Clear();
        form->ComboBox500->AddItem("臺指選擇權", txo);
        form->ComboBox500->SetItemIndex(0);
        form->RadioButtonComplex->SetVisible(true);
        form->RadioButtonComplex->SetChecked(true);
        form->FOptionPanel->RadioButtonSimpleClick(form->RadioButtonComplex);
        EXPECT_TRUE(form->PanelOptComplex->isVisible());
        form->ComboBox501->SetItemIndex(form->ComboBox501->IndexOf("跨式組合"));
        if (form->ComboBox501->ItemIndex() >= 0) {
            form->ComboBox501->OnChange(form->ComboBox501);
            EXPECT_EQ(month, form->ComboBox512->Text());
            EXPECT_EQ(11, form->ComboBox513->ItemCount());
            EXPECT_EQ("買", form->ComboBox511->Text());
            EXPECT_EQ("買", form->ComboBox521->Text());
            EXPECT_TRUE(form->grab().toImage().save(QCoreApplication::applicationDirPath() +
                                                    "/triggerpad-market-straddle.png"));
        } else {
            ADD_FAILURE() << "the straddle kind is not listed";
        }

        form->RadioButtonSimple->SetChecked(true);
        form->FOptionPanel->RadioButtonSimpleClick(form->RadioButtonSimple);
        form->Edit201->SetText("1");
        form->Edit202->SetText("1");
        form->BtnOrder->Click();
        if (form->ModalResult() == 0) {
            ADD_FAILURE() << "not stored: " << boxes.Last().text;
            form->Close();
        }
    });
    ASSERT_TRUE(PreOrderExecute(nullptr, &symbol, &request, 9));
    EXPECT_TRUE(shown);
    ASSERT_EQ(1, Log.calls);
    ASSERT_EQ(records::TriggerOrderDefined, Log.result);
    EXPECT_EQ(put, records::FieldString(Log.order.Symbol));
    EXPECT_EQ('S', Log.order.Side);

    ConfirmNextTicket();
    records::AccountHeader header = Log.header;
    records::TOrderRecord order = Log.order;
    ASSERT_TRUE(TriggerListExecute(&header, &order));
    ASSERT_TRUE(PumpUntil([&] { return MarketLog().find("filled: " + put + " S 1") != std::string::npos; }))
        << MarketLog() << Bodies(put.c_str());
}

} // namespace

} // namespace market_test

namespace market_test {

namespace {

class TriggerPadLocalMarketForm : public TriggerPadLocalMarket {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TriggerPadLocalMarket::SetUp());
        // The form's members this case calls read the order configuration through this
        // program's own bindings.
        config_ = std::make_unique<TOrderConfigInterface>();
    }
    void TearDown() override
    {
        config_.reset();
        TriggerPadLocalMarket::TearDown();
    }

private:
    std::unique_ptr<TOrderConfigInterface> config_;
};

// On the futures tab: the near month of the market's TXF contracts, one lot above the market. The composed contract, stored by OK and sent through
// TriggerListExecute with F12, is filled.
TEST_F(TriggerPadLocalMarketForm, AFuturesOrderOfTheListedNearMonthIsFilled)
{
    plat::test::MessageBoxRecorder boxes(IDOK);
    records::AccountHeader futures = header_;
    records::PutField(futures.AccountNo, "0098765");
    futures.AccountType = 'F';
    records::TriggerOrderRequest request{};
    request.Callback = triggerpadtest::RecordCallback;
    request.Header = futures;
    // The market's near month: its TXF contract that ends first, once the futures are listed.
    const records::SymbolRecord* near = nullptr;
    const auto findNear = [&near] {
        std::vector<void*> contracts;
        brokerlink::ListOrdSym([](void* item, void* data) { static_cast<std::vector<void*>*>(data)->push_back(item); },
                               2, &contracts);
        for (void* item : contracts) {
            auto* contract = static_cast<records::SymbolRecord*>(item);
            if (records::FieldString(contract->CommodityCode) == "TXF" &&
                (!near || contract->LastTradeDate < near->LastTradeDate))
                near = contract;
        }
        return near != nullptr;
    };
    ASSERT_TRUE(PumpUntil(findNear));
    ASSERT_NE(nullptr, near);
    const std::string nearMonth = records::FieldString(near->Key.sno);
    request.Order.Exchange = 2;
    records::PutField(request.Order.Symbol, nearMonth.c_str());
    std::string listed;
    bool shown = false;
    // Fills the futures panel and presses OK; the form closes whatever happens.
    const auto define = [&](TOrderAlertForm* form) {
        form->RefreshTab(2);
        ASSERT_TRUE(form->PanelFutureA->isVisible());
        // The market's TXF contracts, earliest first, in the contract list; the month refresh
        // chooses the first.
        // The product list may still be on its way from the market: its TXF is waited for.
        records::ProductRecord* txf = nullptr;
        PumpUntil([&] {
            std::vector<void*> products;
            brokerlink::ListAdvSym(
                [](void* item, void* data) { static_cast<std::vector<void*>*>(data)->push_back(item); }, &products);
            for (void* item : products) {
                auto* product = static_cast<records::ProductRecord*>(item);
                if (records::FieldString(product->Key.sno) == "TXF" && product->Key.sexc != 3)
                    txf = product;
            }
            return txf != nullptr;
        });
        ASSERT_NE(nullptr, txf);
        form->FProductLists->FillContractMonths(txf, form->ComboBox102, true);
        ASSERT_GE(form->ComboBox102->ItemCount(), 2);
        form->ComboBox102->SetItemIndex(1);
        form->FProductLists->RefreshMonthLists(2);
        ASSERT_EQ(0, form->ComboBox102->ItemIndex());
        auto* contract = static_cast<records::SymbolRecord*>(form->ComboBox102->SelectedObject());
        ASSERT_NE(nullptr, contract);
        listed = records::FieldString(contract->Key.sno);
        form->FFuturesPanel->Side = 0;
        form->FutQtyEdit->SetText("1");
        form->FutPriceEdit->SetText("23500");
        form->BtnOrder->Click();
        if (form->ModalResult() == 0)
            ADD_FAILURE() << "not stored: " << boxes.Last().caption << " " << boxes.Last().text;
    };
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(PumpUntil([] { return OpenAlertForm() != nullptr; }));
        TOrderAlertForm* form = OpenAlertForm();
        shown = true;
        define(form);
        if (form->ModalResult() == 0)
            form->Close();
    });
    records::TQuoteSymbolRecord symbol = triggerpadtest::QuoteSymbol(2, near->Key.sexc, nearMonth.c_str());
    ASSERT_TRUE(PreOrderExecute(nullptr, &symbol, &request, 9));
    EXPECT_TRUE(shown);
    ASSERT_EQ(1, Log.calls);
    ASSERT_EQ(records::TriggerOrderDefined, Log.result);
    // The list's first month is the near month, and OK composed its code.
    EXPECT_EQ(nearMonth, listed);
    EXPECT_EQ(nearMonth, records::FieldString(Log.order.Symbol));
    EXPECT_EQ('B', Log.order.Side);
    EXPECT_EQ(1u, Log.order.OrderQty);
    EXPECT_EQ("0098765", records::FieldString(Log.header.AccountNo));

    ASSERT_TRUE(SendStored());
    ASSERT_TRUE(PumpUntil([&] { return MarketLog().find("filled: " + nearMonth + " B 1 ") != std::string::npos; }))
        << MarketLog() << Bodies(nearMonth.c_str());
}

} // namespace

} // namespace market_test
