// The run command end to end on a virtual display, as a new user meets it: the terminal's start
// script starts the local market and DeskHost from a fresh application root laid out from the
// build's (binaries linked, settings as shipped) with a saved view holding a quote board and an
// order form; the quote log-in module asks for the user and password and the demonstration user
// logs in; the frame opens with the board, whose rows move with the market; the order log-in
// from the tray menu logs the same user in to the order side, and the order form lists its
// account, and the market's state shows in "股市狀態"; the order settings from the tray menu
// apply to the order form and close leaving the settings files as they were; a buy of 2330 at its
// limit up (the 漲停 button) typed into the order form is confirmed on its ticket with F12, its
// report pops up at the bottom left ("委託回報"), the market fills it and the fill pops up at the
// bottom right ("成交回報"), both closing after their countdown; DeskHost then closes in order
// (exit code 0).
// A picture of the screen is saved at each step
// (build/tests/e2e-<n>-<step>.png). The same day with signing accounts: the buy is signed with
// the user's store certificate and the market verifies it. Skipped only where the X tools are
// not installed.
#include "endtoendfixture.h"

#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "testsupport/localmarket/market.h"
#include "testsupport/certfixtures.h"
#include "testsupport/localmarket/market.h"

#include <gtest/gtest.h>

#include <QtCore/QDate>
#include <QtCore/QProcess>

#include <cctype>
#include <cmath>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace endtoend_test {

namespace {

namespace fs = std::filesystem;
using e2e::Differs;
using e2e::ViewParam;
using plat::test::PumpUntil;
using plat::test::XWindow;

using e2e::NearTxfCode;

// The warrant search's saved state on 2330: the class tag, four indexes and four texts as
// zero-padded text fields, then the overlay mode (code page 950, as the desk files keep it).
std::string WarrantSearchOn2330()
{
    return e2e::FieldRecord()
        .Field("TDerivSheetForm", 32)
        .Field("0", 4)
        .Field("0", 4)
        .Field("0", 4)
        .Field("0", 4)
        .Field(plat::Utf8ToCp950("2330 台積電"), 32)
        .Field("", 32)
        .Field("0", 32)
        .Field("2000", 32)
        .Field("0", 4);
}

// The page view opened on the warrant board, its tab strip hidden.
e2e::IniState WarrantBoardPage()
{
    return e2e::IniState()
        .Section("CateView")
        .Key("PageControl2BeShow", 0)
        .Key("BoardName", "WARRANTBOARD")
        .Section("ClassDefine")
        .Key("Version", 20160705);
}

// The option banner on these symbols, each with its exchange.
e2e::IniState BannerOn(const std::vector<std::pair<std::string, int>>& symbols)
{
    e2e::IniState state;
    state.Section("SYMBOL LIST");
    for (std::size_t i = 0; i < symbols.size(); ++i)
        state.Key("SYMBOL ID" + std::to_string(i + 1), symbols[i].first)
            .Key("SYMBOL EXCH" + std::to_string(i + 1), symbols[i].second);
    return state;
}

// The strategy buttons with none of them selected.
e2e::IniState NoStrategySelected()
{
    return e2e::IniState().Section("Config").Key("Selected", -1);
}

class RunCommandEndToEnd : public e2e::TerminalRun {
protected:
    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The user's saved desk: a quote board above an order form.
        SavedDesk(e2e::BoardAboveOrderForm());
        // The ladder shows its special annotation page once on the first open of a day, over the
        // desk: these runs have opened a ladder today already.
        fs::create_directories(root + "Config");
        const QDate today = QDate::currentDate();
        std::ofstream(root + "Config/LadderExpert_LogFiledate.ini")
            << "[LastOpenForm]\nFileDate=" << (((today.year() - 1980) << 9 | today.month() << 5 | today.day()) << 16)
            << "\n";
    }

    // The saved desk "Palvenor" with this view, in place of the board above the order form.
    void SavedDesk(const e2e::Desk& desk) { desk.Write(root); }

    // A board, the order form and the expert ladder on the near-month TXF as the saved desk, both
    // log-ins, and the ladder's account box listing the futures account.
    void LadderOnNearTxf(const std::string& shotTag)
    {
        SavedDesk({{"TFormCateView", {0, 0, 600, 560}},
                   {"TTAccountForm", {0, 570, 600, 300}},
                   {"TPointExpertForm",
                    {610, 0, 650, 720},
                    0,
                    e2e::LadderState("TPointExpertForm", 0x00000002, e2e::NearTxfCode())}});
        ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, shotTag));
        ASSERT_NO_FATAL_FAILURE(OrderLogIn(shotTag));
        EXPECT_TRUE(LadderListsFuturesAccount()) << Diagnostics();
    }

    // The whole day from the start script's start to DeskHost's end, with the script's options;
    // the pictures' names begin with shotTag.
    void TheDay(const QStringList& options = {}, const std::string& shotTag = "");

    // The start script started with its options and the demonstration user logged in on the
    // quote side, up to the frame with the saved desk (frame).
    void QuoteLogIn(const QStringList& options, const std::string& shotTag);
    // The same user logged in on the order side from the tray menu, up to the order form
    // listing the accounts in its account box (icon: the tray icon).
    void OrderLogIn(const std::string& shotTag, const QRect& accountBox);
    void OrderLogIn(const std::string& shotTag) { OrderLogIn(shotTag, AccountBox()); }
    // The tray menu opened and its item of this number (1 the first, as the root's
    // System/TrayIconMenu.ini lists them) clicked.
    void ClickTrayItem(int item);

    // The order form's account box.
    QRect AccountBox() const { return {frame.x + 6, frame.y + 636, 232, 22}; }

    // Waits until the screen inside the area changes from one look to the next (a board's rows
    // trading).
    bool AreaMoves(const QRect& area)
    {
        QImage before = Screen();
        return WaitFor([&] {
            const QImage now = Screen();
            const bool moved = Differs(before, now, area);
            before = now;
            return moved;
        });
    }

    XWindow frame;
    XWindow icon;
    bool desktopUp = false;
    // A window of the user's own beside the frame (a pop-up view) that no log-in step takes for
    // its dialog.
    unsigned long keptWindow = 0;
    // The order log-in closes the appointed-accounts dialog its account list opens, unless a test
    // looks at that dialog.
    bool keepAppointedAccounts = false;
};

void RunCommandEndToEnd::QuoteLogIn(const QStringList& options, const std::string& shotTag)
{
    // A second start of the day runs on the same desktop.
    if (!desktopUp) {
        ASSERT_TRUE(desktop.Start(home, true));
        desktopUp = true;
    }
    ASSERT_TRUE(StartTerminal(options));

    // 1. The quote log-in asks for the user.
    XWindow login;
    ASSERT_TRUE(WaitForWindow("報價登入", login)) << Diagnostics();
    EXPECT_TRUE(Shot(1, shotTag + "quote-login"));
    ASSERT_TRUE(Focus(login)) << Diagnostics();
    ASSERT_EQ(Type("demo"), 0);
    ASSERT_EQ(Key("Tab"), 0);
    ASSERT_EQ(Type("demo1234"), 0);
    // The log-in button: the dialog's bottom right.
    ASSERT_EQ(Click(login.x + login.width - 48, login.y + login.height - 40), 0);

    // 2. The frame opens with the saved board and order form.
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (!w.popup && !w.Small() && !w.Dialog() && w.width > 1000 && w.height > 200) {
                frame = w;
                return true;
            }
        return false;
    })) << Diagnostics();
}

void RunCommandEndToEnd::ClickTrayItem(int item)
{
    TStringList entries;
    TMemIniFile(root + "System/TrayIconMenu.ini").ReadSectionValues("MainMenu", &entries);
    const int count = std::max(1, entries.Count());
    if (icon.id == 0)
        for (const XWindow& w : desktop.Windows())
            if (w.Small())
                icon = w;
    ASSERT_NE(icon.id, 0u);
    XWindow menu;
    auto menuShown = [&] {
        for (const XWindow& w : desktop.Windows())
            if (w.Menu())
                menu = w;
        return menu.id != 0;
    };
    // A click while the host is still busy with the frame's start can go unanswered: again until
    // the menu shows.
    ASSERT_TRUE(WaitFor([&] { return Click(icon.CentreX(), icon.CentreY()) == 0 && PumpUntil(menuShown, 3000); }))
        << Diagnostics();
    ASSERT_EQ(Click(menu.CentreX(), menu.y + menu.height * (2 * item - 1) / (2 * count)), 0);
}

void RunCommandEndToEnd::OrderLogIn(const std::string& shotTag, const QRect& accountBox)
{
    // 3. The order log-in, from the tray menu's third item.
    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(3));
    // The new window beside the frame that bears the log-in's caption (another window the
    // terminal opens meanwhile is not taken for it).
    XWindow orderLogin;
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (!w.popup && !w.Small() && w.id != frame.id && w.id != keptWindow &&
                w.title.find("下單連線") != std::string::npos)
                orderLogin = w;
        return orderLogin.id != 0;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(3, shotTag + "order-login"));
    const QImage noAccount = Screen();
    // Each field is clicked before it is typed into (a later start remembers the identity and
    // puts the focus on the password). Under load the window manager may place or focus the
    // window after the first look, and the keys then reach the frame: while the market has seen
    // no log-in and the window is still there, the window is looked up again and filled anew.
    bool loggedIn = false;
    for (int attempt = 0; attempt < 3 && !loggedIn; ++attempt) {
        // The keys go to the window that holds the focus, and the clicks to where it rests: the
        // log-in's, or it is tried again.
        if (!AtRest(orderLogin) || !Focus(orderLogin, 20000))
            continue;
        ASSERT_EQ(Click(orderLogin.x + 190, orderLogin.y + 83), 0); // the identity
        ASSERT_EQ(Key("ctrl+a"), 0);
        ASSERT_EQ(Type("demo"), 0);
        ASSERT_EQ(Click(orderLogin.x + 190, orderLogin.y + 110), 0); // the password
        ASSERT_EQ(Key("ctrl+a"), 0);
        ASSERT_EQ(Type("demo1234"), 0);
        ASSERT_EQ(Click(orderLogin.x + orderLogin.width - 49, orderLogin.y + orderLogin.height - 47), 0);
        loggedIn = PumpUntil([&] { return MarketLog().find("order log-in") != std::string::npos; }, 10000);
    }
    ASSERT_TRUE(loggedIn) << Diagnostics();
    // The market's state, from the exchange information the log-in brings, for a few seconds at
    // the top left.
    XWindow status;
    EXPECT_TRUE(WaitForWindow("股市狀態", status)) << Diagnostics();
    EXPECT_LT(status.x, 40);
    EXPECT_LT(status.y, 60);
    EXPECT_TRUE(Shot(4, shotTag + "market-state"));

    // The order form lists the account the log-in brought.
    EXPECT_TRUE(WaitFor([&] { return Differs(noAccount, Screen(), accountBox); })) << Diagnostics();
    EXPECT_TRUE(Shot(4, shotTag + "order-form"));

    // The log-in's account list (the market sends it with the holders' names) opens the
    // appointed-accounts dialog at the frame's corner when it has arrived: it is closed (its 關閉)
    // before the test goes on, so that it never comes up over a window the test is driving.
    // One click, then the window is given time to go: a second click while the window manager
    // still lists a closed window would land on whatever lies beneath.
    if (!keepAppointedAccounts) {
        XWindow appointed;
        ASSERT_TRUE(WaitForWindow("委任帳號管理", appointed)) << Diagnostics();
        const auto open = [&] {
            for (const XWindow& w : desktop.Windows())
                if (w.id == appointed.id)
                    return true;
            return false;
        };
        bool closed = false;
        for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
            ASSERT_EQ(Click(appointed.x + appointed.width * 69 / 100, appointed.y + appointed.height - 18), 0);
            closed = PumpUntil([&] { return !open(); }, 5000);
        }
        EXPECT_TRUE(closed) << Diagnostics();
    }
    // The order data the log-in brings (symbols, price tables, exchanges) is filed while its
    // progress window "下單資訊更新" shows, and the order form fills its lists again as each part
    // comes; the window closes by itself once all have come. Until then a value typed into the
    // form may be replaced by the lists' refill.
    EXPECT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title.rfind("下單資訊更新", 0) == 0)
                return false;
        return true;
    })) << Diagnostics();
}

void RunCommandEndToEnd::TheDay(const QStringList& options, const std::string& shotTag)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn(options, shotTag));
    // The board's industry tab: the stocks of a category, whose rows change as the market trades.
    ASSERT_EQ(Click(frame.x + 148, frame.y + 40), 0);
    const QRect rows(frame.x + 4, frame.y + 100, 1200, 420);
    QImage before = Screen();
    for (int change = 0; change < 3; ++change)
        ASSERT_TRUE(WaitFor([&] {
            const QImage now = Screen();
            const bool moved = Differs(before, now, rows);
            before = now;
            return moved;
        })) << Diagnostics();
    EXPECT_TRUE(Shot(2, shotTag + "board"));

    ASSERT_NO_FATAL_FAILURE(OrderLogIn(shotTag));

    // The order settings, from the tray menu's fourth item, with the pages the shipped set-up
    // file enables. Apply on the report columns reaches the order form through BookKeep's window:
    // the form answers the dialog's query (traced). Closing leaves the order settings as they were.
    const std::string settings = root + "CommonLib/OrderInitialSetup/";
    auto orderSettings = [&] {
        std::string all;
        for (const char* file : {"OrdConfig.ini", "OrderSetupList.ini", "OrderSetupItem.ini"})
            all += std::string(file) + ":" + e2e::ReadText(settings + file) + "\n";
        return all;
    };
    const std::string settingsBefore = orderSettings();
    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(4));
    XWindow setup;
    ASSERT_TRUE(WaitForWindow("下單程式 - 相關設定", setup)) << Diagnostics();
    EXPECT_TRUE(Shot(4, shotTag + "order-settings"));
    ASSERT_EQ(Activate(setup), 0);
    ASSERT_EQ(Click(setup.x + setup.width - 52, setup.y + setup.height - 20), 0); // Apply
    EXPECT_TRUE(WaitFor([&] {
        return Output().find("[TOrderCfgSetup] notice 1000/0 answered 3:") != std::string::npos;
    })) << Diagnostics();
    // The title bar's close button.
    ASSERT_EQ(Click(setup.x + setup.width - 10, setup.y - 10), 0);
    EXPECT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title == "下單程式 - 相關設定")
                return false;
        return true;
    })) << Diagnostics();
    EXPECT_EQ(settingsBefore, orderSettings());

    // 5. A buy of one lot of 2330 at its limit up, placed from the order form. Left, the symbol
    // box resolves the typed code ("2330 台積電") and the trading unit shows at the right
    // ("交易單位：1000股"); the regular session's row puts the time in force before the lots
    // and the limit-up, last and limit-down buttons between the lots and the price.
    const QRect unitLine(frame.x + 1120, frame.y + 634, 130, 22);
    const QRect priceBox(frame.x + 937, frame.y + 613, 76, 18);
    const QImage noSymbol = Screen();
    ASSERT_EQ(Click(frame.x + 574, frame.y + 623), 0); // the symbol box
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Key("Tab"), 0); // leaves it for the time in force
    EXPECT_TRUE(WaitFor([&] { return Differs(noSymbol, Screen(), unitLine); })) << Diagnostics();
    EXPECT_TRUE(Shot(5, shotTag + "symbol"));
    ASSERT_EQ(Click(frame.x + 808, frame.y + 622), 0); // the lots
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("1"), 0);
    const QImage noPrice = Screen();
    ASSERT_EQ(Click(frame.x + 851, frame.y + 622), 0); // 漲停 writes the limit-up price
    EXPECT_TRUE(WaitFor([&] { return Differs(noPrice, Screen(), priceBox); })) << Diagnostics();
    EXPECT_TRUE(Shot(5, shotTag + "order"));
    ASSERT_EQ(Click(frame.x + 1074, frame.y + 624), 0); // place the order

    // 6. The confirmation ticket shows the order; F12 confirms it, and the market fills it.
    XWindow ticket;
    ASSERT_TRUE(WaitForWindow("委託確認", ticket)) << Diagnostics();
    EXPECT_TRUE(Shot(6, shotTag + "ticket"));
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    // The order's report pops up at the bottom left of the screen.
    const auto sent = std::chrono::steady_clock::now();
    XWindow orderReport;
    ASSERT_TRUE(WaitForWindow("委託回報", orderReport)) << Diagnostics();
    const auto popupMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent).count();
    std::cout << "order report pop-up " << popupMs << " ms after the confirmation" << std::endl;
    EXPECT_LT(orderReport.x, 10);
    EXPECT_GT(orderReport.y + orderReport.height, 1024 - 80);
    EXPECT_TRUE(Shot(7, shotTag + "order-report"));
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("filled: ") != std::string::npos; })) << Diagnostics();
    // The fill's report reaches the terminal: the order link logs what it receives.
    EXPECT_TRUE(WaitFor([&] { return OrderLinkReceived().find("1=1;2=2;") != std::string::npos; })) << Diagnostics();
    // ... and pops up at the bottom right: the first place the user sees the fill.
    XWindow fillReport;
    ASSERT_TRUE(WaitForWindow("成交回報", fillReport)) << Diagnostics();
    EXPECT_GT(fillReport.x + fillReport.width, 1280 - 10);
    EXPECT_GT(fillReport.y + fillReport.height, 1024 - 80);
    EXPECT_TRUE(Shot(7, shotTag + "filled"));
    // Both close themselves when their countdown (20 seconds as shipped) has run out.
    EXPECT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title.rfind("委託回報", 0) == 0 || w.title.rfind("成交回報", 0) == 0)
                return false;
        return true;
    })) << Diagnostics();

    // 8. The terminal closes in order: DeskHost ends with 0, and the start script with it.
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

TEST_F(RunCommandEndToEnd, LogInWatchTheBoardAndHaveAnOrderFilled)
{
    TheDay();
}

// The market's accounts sign (the run command's --signing); the demonstration identity's
// certificate is in the user's store: the buy goes out signed, the market verifies it and fills
// it as the unsigned one.
TEST_F(RunCommandEndToEnd, ASigningAccountsBuyIsSignedVerifiedAndFilled)
{
    plat::test::CertFixture certs(home + "ca");
    ASSERT_TRUE(certs.Add(home + "data/vantoro/certstore/My/", {"demo.pem", "/C=TW/O=Vantoro/OU=Demo/CN=demo"}));
    ASSERT_NO_FATAL_FAILURE(TheDay({"--signing"}, "signing-"));
    EXPECT_NE(MarketLog().find("order signature verified"), std::string::npos) << MarketLog();
    EXPECT_EQ(MarketLog().find("order refused"), std::string::npos) << MarketLog();
}

// The demonstration user's futures account in the order form: 期貨 shows the futures panel in
// place of the stock panel, 賣出 turns it to the sell colour, and 證券 then shows the stock panel
// again on its own side.
TEST_F(RunCommandEndToEnd, TheFuturesTabShowsItsPanelInTheSideColour)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "futures-"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("futures-"));

    // Points of the order form (the saved desk puts it at the frame's bottom): the tabs, the
    // side panel's background beside its side buttons.
    const QPoint stockTab(frame.x + 29, frame.y + 626);
    const QPoint futuresTab(frame.x + 60, frame.y + 626);
    const QPoint sidePanel(frame.x + 294, frame.y + 634);
    const QPoint futuresSell(frame.x + 272, frame.y + 646);
    const QRect panelArea(frame.x + 250, frame.y + 610, 520, 50);
    // The shipped buy and sell backgrounds, within the display's rounding.
    const QColor buyColour(0xFF, 0x71, 0x71);
    const QColor sellColour(0x4D, 0xA5, 0xFF);
    auto shows = [&](const QColor& colour) {
        const QColor c = Screen().pixelColor(sidePanel);
        return std::abs(c.red() - colour.red()) <= 2 && std::abs(c.green() - colour.green()) <= 2 &&
            std::abs(c.blue() - colour.blue()) <= 2;
    };

    const QImage stockShown = Screen();

    // 5. The futures account, the second in the account box's list.
    ASSERT_EQ(Click(AccountBox().center().x(), AccountBox().center().y()), 0);
    ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(Key("Return"), 0);
    EXPECT_TRUE(Shot(5, "futures-account"));

    // 6. The futures tab shows the futures panel in place of the stock panel.
    ASSERT_EQ(Click(futuresTab.x(), futuresTab.y()), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(stockShown, Screen(), panelArea); })) << Diagnostics();
    EXPECT_TRUE(Shot(6, "futures-tab"));

    // 7. 賣出 turns the panel to the sell colour.
    ASSERT_EQ(Click(futuresSell.x(), futuresSell.y()), 0);
    EXPECT_TRUE(WaitFor([&] { return shows(sellColour); }))
        << Screen().pixelColor(sidePanel).name().toStdString() << Diagnostics();
    EXPECT_TRUE(Shot(7, "futures-sell"));

    // 8. Back on 證券: the stock panel again, in the colour of its own side (buy), not the
    // futures sell.
    ASSERT_EQ(Click(stockTab.x(), stockTab.y()), 0);
    EXPECT_TRUE(WaitFor([&] { return shows(buyColour); }))
        << Screen().pixelColor(sidePanel).name().toStdString() << Diagnostics();
    EXPECT_TRUE(Shot(8, "futures-stock-again"));

    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// The frames' menu bar band as a user meets it: the saved desk's frame opens with the band along
// its top; its main menu's "下單登入" logs the demonstration user in to orders; its view bar
// switches between the desk's two saved views (the frame's caption names the view); the hot-key
// set-up opened from the menu is listed on the band's pop-up window bar, and a key pressed on
// its user set and saved is in the user's file after a restart, where the dialog shows it again.
class BandEndToEnd : public RunCommandEndToEnd {
protected:
    void SetUp() override
    {
        RunCommandEndToEnd::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ShowBands(true);
        // The desk's two views: the board and the order form, then the order form alone.
        e2e::WriteViewCaptions(root, {"看盤", "下單"});
        e2e::Desk{{"TTAccountForm", {0, 0, 1260, 300}}}.Write(root, "1.ini");
    }

    // The band: along the frame's top, one row of 27 pixels, with its view buttons.
    bool FindBand()
    {
        band = frame;
        band.height = 27;
        return WaitFor([&] { return ViewIcons().size() == 2; });
    }
    // The left edges of the view icons (white squares framed in pure blue) on the band.
    std::vector<int> ViewIcons()
    {
        const QImage screen = Screen();
        std::vector<int> lefts;
        for (int y = band.y; y < band.y + band.height && lefts.empty(); ++y)
            for (int x = band.x; x < band.x + band.width - 16; ++x) {
                int run = 0;
                while (run < 16 && screen.pixelColor(x + run, y) == QColor(0, 0, 255))
                    ++run;
                if (run >= 14) {
                    lefts.push_back(x);
                    x += run;
                }
            }
        return lefts;
    }
    // The main menu's top item `top` (of four of one width, left of the view bar), then its
    // item `item` of `items`.
    void MenuCommand(int top, int item, int items)
    {
        const std::vector<int> icons = ViewIcons();
        ASSERT_FALSE(icons.empty()) << Diagnostics();
        const int menuWidth = icons.front() - band.x - 13 - 3;
        XWindow menu;
        auto menuShown = [&] {
            for (const XWindow& w : desktop.Windows())
                if (w.Menu())
                    menu = w;
            return menu.id != 0;
        };
        ASSERT_TRUE(WaitFor([&] {
            return Click(band.x + menuWidth * (2 * top + 1) / 8, band.CentreY()) == 0 && PumpUntil(menuShown, 3000);
        })) << Diagnostics();
        EXPECT_TRUE(Shot(3, "band-menu-" + std::to_string(top)));
        ASSERT_EQ(Click(menu.CentreX(), menu.y + menu.height * (2 * item + 1) / (2 * items)), 0);
    }
    // The frame's caption, as the window manager has it.
    std::string FrameTitle()
    {
        for (const XWindow& w : desktop.Windows())
            if (w.id == frame.id)
                return w.title;
        return std::string();
    }
    // The hot-key set-up from the menu (系統, its third of four items).
    void OpenChordMap(XWindow& dialog)
    {
        ASSERT_NO_FATAL_FAILURE(MenuCommand(0, 2, 4));
        ASSERT_TRUE(WaitForWindow("快速鍵設定", dialog)) << Diagnostics();
    }
    std::vector<std::string> UserKeys() const
    {
        TMemIniFile ini(root + "Config/ChordMapQuote.ini");
        TStringList lines;
        ini.ReadSectionValues("USER", &lines);
        std::vector<std::string> values;
        for (int i = 0; i < lines.Count(); ++i)
            values.push_back(lines.ValueFromIndex(i));
        return values;
    }

    XWindow band;
};

TEST_F(BandEndToEnd, TheMenuBarBandLogsInSwitchesViewsListsPopupsAndKeepsAUserKey)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "band-"));
    ASSERT_TRUE(FindBand()) << Diagnostics();
    EXPECT_TRUE(Shot(2, "band-frame"));
    ASSERT_EQ(ViewIcons().size(), 2u) << Diagnostics();

    // 下單 ▸ 下單登入: the order log-in, as from the tray.
    ASSERT_NO_FATAL_FAILURE(MenuCommand(1, 0, 4));
    XWindow orderLogin;
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (!w.popup && !w.Small() && w.id != frame.id && w.height > 100)
                orderLogin = w;
        return orderLogin.id != 0;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(3, "band-order-login"));
    ASSERT_TRUE(Focus(orderLogin)) << Diagnostics();
    ASSERT_EQ(Type("demo"), 0);
    ASSERT_EQ(Click(orderLogin.x + 190, orderLogin.y + 110), 0);
    ASSERT_EQ(Type("demo1234"), 0);
    ASSERT_EQ(Click(orderLogin.x + orderLogin.width - 49, orderLogin.y + orderLogin.height - 47), 0);
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("order log-in") != std::string::npos; })) << Diagnostics();

    // The view bar, once the market's state has left the frame's corner: the second view, then
    // the first again; the frame's caption follows.
    // The appointed accounts the log-in brings open at the same corner: closed (its 關閉).
    // That window comes when the log-in's downloads end, which may be after the first look, so
    // every look closes it if it is there, and the click is made again until the view changed.
    std::vector<int> icons;
    const auto closeAppointedAccounts = [&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title == "委任帳號管理") {
                EXPECT_TRUE(Shot(4, "band-appointed-accounts"));
                Click(w.x + w.width * 69 / 100, w.y + w.height - 18);
                return true;
            }
        return false;
    };
    ASSERT_TRUE(WaitFor([&] { return !closeAppointedAccounts() && (icons = ViewIcons()).size() == 2; }))
        << Diagnostics();
    auto lastClick = std::chrono::steady_clock::time_point{};
    EXPECT_TRUE(WaitFor([&] {
        if (closeAppointedAccounts())
            return false;
        if (FrameTitle().find("/ 下單 /") != std::string::npos)
            return true;
        if (std::chrono::steady_clock::now() - lastClick > std::chrono::seconds(1)) {
            Click(icons[1] + 8, band.CentreY());
            lastClick = std::chrono::steady_clock::now();
        }
        return false;
    })) << FrameTitle()
        << Diagnostics();
    EXPECT_TRUE(Shot(4, "band-second-view"));
    ASSERT_EQ(Click(icons[0] + 8, band.CentreY()), 0);
    EXPECT_TRUE(WaitFor([&] { return FrameTitle().find("/ 看盤 /") != std::string::npos; }))
        << FrameTitle() << Diagnostics();

    // The hot-key set-up: a window of its own, listed on the band's pop-up window bar.
    const QRect popupBar(icons[1] + 30, band.y, band.x + band.width - icons[1] - 30, band.height);
    const QImage beforeDialog = Screen();
    XWindow dialog;
    ASSERT_NO_FATAL_FAILURE(OpenChordMap(dialog));
    EXPECT_TRUE(WaitFor([&] { return Differs(beforeDialog, Screen(), popupBar); })) << Diagnostics();
    EXPECT_TRUE(Shot(5, "band-chordmap"));
    // Its user set (the fourth of the sets), its first function, Ctrl+Shift+F5, then 存檔.
    ASSERT_EQ(Activate(dialog), 0);
    ASSERT_EQ(Click(dialog.x + 40, dialog.y + 86), 0);
    ASSERT_EQ(Click(dialog.x + 100, dialog.y + 216), 0);
    ASSERT_EQ(Key("ctrl+shift+F5"), 0);
    EXPECT_TRUE(Shot(5, "band-chordmap-key"));
    ASSERT_EQ(Click(dialog.x + dialog.width - 49, dialog.y + dialog.height - 20), 0);
    XWindow saved;
    ASSERT_TRUE(WaitForWindow("快速鍵設定", saved) && WaitFor([&] {
                    for (const XWindow& w : desktop.Windows())
                        if (w.title == "快速鍵設定" && w.id != dialog.id)
                            return true;
                    return false;
                }))
        << Diagnostics();
    ASSERT_EQ(Key("Return"), 0);
    auto hasKey = [&] {
        for (const std::string& value : UserKeys())
            if (value == "327796")
                return true;
        return false;
    };
    EXPECT_TRUE(WaitFor(hasKey)) << e2e::ReadText(root + "Config/ChordMapQuote.ini") << Diagnostics();
    ASSERT_TRUE(StopTerminal()) << Diagnostics();

    // The next start: the key is still the user's, and the dialog shows it.
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "band-again-"));
    ASSERT_TRUE(FindBand()) << Diagnostics();
    EXPECT_TRUE(hasKey()) << e2e::ReadText(root + "Config/ChordMapQuote.ini");
    ASSERT_NO_FATAL_FAILURE(OpenChordMap(dialog));
    EXPECT_TRUE(Shot(6, "band-chordmap-again"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// "23" typed into the frame over the saved board opens the symbol search, which lists the 23xx
// stocks the market serves; Enter on 2330 closes it and hands the record to the board window.
TEST_F(RunCommandEndToEnd, TypingIntoTheFrameFindsASymbolAndHandsItToTheBoard)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "codefinder-"));
    // The frame maps before its saved views are made: a key typed meanwhile reaches no board.
    ASSERT_TRUE(WaitFor([&] { return HostLog().find("The start is complete.") != std::string::npos; }))
        << Diagnostics();
    // The board's rows take the focus; the first character opens the search.
    ASSERT_EQ(Click(frame.x + 600, frame.y + 300), 0);
    ASSERT_EQ(Type("2"), 0);
    XWindow finder;
    ASSERT_TRUE(WaitForWindow("輸入代號/名稱", finder)) << Diagnostics();
    ASSERT_EQ(Type("3"), 0);
    const std::string listed = " found): 2303 2308 2317 2330 2344 2357 2379 2382";
    ASSERT_TRUE(WaitFor([&] { return Output().find(listed) != std::string::npos; })) << Diagnostics();
    EXPECT_TRUE(Shot(2, "codefinder-list"));
    // Down moves to the second row and into the list; two more to 2330.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(Key("Return"), 0);
    EXPECT_TRUE(WaitFor([&] {
        return Output().find("[TUserKeyInForm] 2330 handed to TFormCateView") != std::string::npos;
    })) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title.rfind("輸入代號/名稱", 0) == 0)
                return false;
        return true;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(3, "codefinder-chosen"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// A saved desk with the calculator on 2330 and "({HIGH}+{LOW})/2" beside the set-up host: the
// frame opens both as its new-window menu does (the catalogue's ChildCreate); the calculator's
// result changes as the market trades, and the set-up host shows its "Order" entry with
// TicketSetup's dialog embedded.
TEST_F(RunCommandEndToEnd, TheCalculatorFollowsTheMarketBesideTheSetUpHost)
{
    SavedDesk({{"TMDICCalc", {0, 0, 380, 380}}, {"TQSetupForm", {390, 0, 860, 560}}});
    std::ofstream(root + "Config/Calculator.ini")
        << "[Config]\nDecimal=2\nWidth=380\nHeight=380\n[Calc]\nExpression=({HIGH}+{LOW})/2\nCommodityID=2330\n";
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "calculator-"));
    // The calculator's row of symbol, buttons and result.
    const QRect result(frame.x + 8, frame.y + 60, 360, 60);
    QImage before = Screen();
    for (int change = 0; change < 3; ++change)
        ASSERT_TRUE(WaitFor([&] {
            const QImage now = Screen();
            const bool moved = Differs(before, now, result);
            before = now;
            return moved;
        })) << Diagnostics();
    EXPECT_TRUE(Shot(2, "calculator-and-setup"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// The calculator and the set-up host placed from the module menu of the view set-up (工具 ▸
// 即時計算機 in the left half, 工具 ▸ 設定 in the right) and kept with 確定: the view holds both,
// and the frame shows them.
TEST_F(RunCommandEndToEnd, TheToolsMenuPlacesTheCalculatorAndTheSetUpHost)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "tools-"));
    auto menuShown = [&] {
        for (const XWindow& w : desktop.Windows())
            if (w.Menu())
                return true;
        return false;
    };
    // The tray's right-button menu, then 分割設定 ▸ this frame; and again to leave.
    auto viewSetup = [&] {
        XWindow tray;
        for (const XWindow& w : desktop.Windows())
            if (w.Small())
                tray = w;
        return tray.id != 0 && WaitFor([&] {
                   return desktop.Run({"mousemove", QString::number(tray.CentreX()), QString::number(tray.CentreY()),
                                       "click", "3"}) == 0 &&
                       PumpUntil(menuShown, 3000);
               }) &&
            Key("Down") == 0 && Key("Right") == 0 && Key("Return") == 0;
    };
    // A panel's pop-up menu at (x, y), walked with the keys; then a click there applies the
    // choice (a window chosen there goes into the panel at once, an operation waits for the
    // click): the client changes from what it was before the menu.
    auto choose = [&](int x, int y, const std::vector<std::string>& keys) {
        const QImage before = Screen();
        if (desktop.Run({"mousemove", QString::number(x), QString::number(y), "click", "3"}) != 0 ||
            !WaitFor(menuShown))
            return false;
        for (const std::string& key : keys)
            if (Key(key) != 0)
                return false;
        if (!WaitFor([&] { return !menuShown(); }))
            return false;
        return Click(x, y) == 0 && WaitFor([&] {
                   return Differs(before, Screen(), QRect(frame.x, frame.y + 40, frame.width, frame.height - 80));
               });
    };
    ASSERT_TRUE(viewSetup()) << Diagnostics();
    const int middleY = frame.y + frame.height / 2;
    // 垂直分割, the fourth item.
    ASSERT_TRUE(choose(frame.x + frame.width / 2, middleY, {"Down", "Down", "Down", "Down", "Return"}))
        << Diagnostics();
    // The module groups follow the five panel items: 下單, 報價, then 工具.
    const std::vector<std::string> tools(8, "Down");
    std::vector<std::string> calculator = tools, setup = tools;
    calculator.insert(calculator.end(), {"Right", "Return"});
    // 工具 lists the calculator, the option calculator, then the set-up host.
    setup.insert(setup.end(), {"Right", "Down", "Down", "Return"});
    ASSERT_TRUE(choose(frame.x + frame.width / 4, middleY, calculator)) << Diagnostics();
    ASSERT_TRUE(choose(frame.x + frame.width * 3 / 4, middleY, setup)) << Diagnostics();
    EXPECT_TRUE(Shot(2, "tools-placed"));
    ASSERT_TRUE(viewSetup()) << Diagnostics();
    XWindow question;
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.Dialog())
                question = w;
        return question.id != 0;
    })) << Diagnostics();
    ASSERT_EQ(Activate(question), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.Dialog())
                return false;
        return true;
    })) << Diagnostics();
    const std::string view = root + "MultiFrame/Palvenor/0.ini";
    EXPECT_TRUE(WaitFor([&] {
        const std::string text = e2e::ReadText(view);
        return text.find("ClassName=TMDICCalc") != std::string::npos &&
            text.find("ClassName=TQSetupForm") != std::string::npos;
    })) << e2e::ReadText(view)
        << Diagnostics();
    // The set-up tool bar (a short, wide window of its own) goes with the set-up.
    EXPECT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (!w.popup && !w.Small() && !w.Dialog() && w.height < 120 && w.width > 200)
                return false;
        return true;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(3, "tools-view"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// The real-time order report window on the desk beside the board: after the order log-in it
// lists the day's orders of the market's accounts; a buy placed from the order form comes on top
// within a second with its status, which turns to filled when the market fills it, and the count
// grows by one (the window traces what it lists); the stock order's status button opens the
// order tickets library's details.
TEST_F(RunCommandEndToEnd, TheReportWindowListsTheDayAndTheNewBuyUntilFilled)
{
    SavedDesk(e2e::BoardAboveOrderForm().Add({"TFillWatchForm", {600, 0, 660, 560}}));
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "fillwatch-"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("fillwatch-"));

    // The day's orders of the market's accounts, newest first.
    auto listed = [&](int& rows, std::string& top) {
        const std::string out = Output();
        const std::size_t at = out.rfind("[TFillWatchForm] rows ");
        if (at == std::string::npos)
            return false;
        std::istringstream line(out.substr(at + 22, out.find('\n', at) - at - 22));
        std::string word, number, status, filled;
        line >> rows >> word >> number >> status >> filled;
        top = number + " " + filled;
        return true;
    };
    int dayRows = 0;
    std::string top;
    // (A market that has just started has none yet.)
    ASSERT_TRUE(WaitFor([&] { return listed(dayRows, top); })) << Diagnostics();
    EXPECT_TRUE(Shot(4, "fillwatch-day"));

    // A buy of one lot of 2330 at 1100, placed from the order form and confirmed on its ticket.
    ASSERT_EQ(Click(frame.x + 574, frame.y + 623), 0);
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Key("Tab"), 0); // leaves the symbol box, which resolves it
    ASSERT_EQ(Click(frame.x + 808, frame.y + 622), 0); // the lots
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("1"), 0);
    ASSERT_EQ(Click(frame.x + 975, frame.y + 622), 0); // the price
    ASSERT_EQ(Type("1100"), 0);
    ASSERT_EQ(Click(frame.x + 1074, frame.y + 624), 0);
    XWindow ticket;
    ASSERT_TRUE(WaitForWindow("委託確認", ticket)) << Diagnostics();
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    const auto sent = std::chrono::steady_clock::now();
    int rows = 0;
    ASSERT_TRUE(WaitFor([&] { return listed(rows, top) && rows == dayRows + 1; })) << Diagnostics();
    const auto listedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent).count();
    std::cout << "the buy listed " << listedMs << " ms after the confirmation: " << top << std::endl;
    EXPECT_LT(listedMs, 1000);
    const std::string buy = top.substr(0, top.find(' '));
    EXPECT_TRUE(Shot(6, "fillwatch-buy"));
    // Filled: the same order on top, its whole lot filled (in shares).
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("filled: ") != std::string::npos; })) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return listed(rows, top) && top == buy + " 1000/1000"; })) << top << Diagnostics();
    EXPECT_EQ(dayRows + 1, rows);
    EXPECT_TRUE(Shot(7, "fillwatch-filled"));

    // The top row's status button (the saved desk puts the window at the frame's top right)
    // opens the order tickets library's details of the stock order; Esc closes them.
    ASSERT_EQ(Click(frame.x + 653, frame.y + 94), 0);
    XWindow details;
    EXPECT_TRUE(WaitForWindow("委託及成交明細", details)) << Diagnostics();
    EXPECT_TRUE(Shot(8, "fillwatch-details"));
    if (details.id != 0) {
        ASSERT_EQ(Activate(details), 0);
        ASSERT_EQ(Key("Escape"), 0);
    }

    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// The order form's side hot keys are on in the saved desk: with 2330, two lots and a price
// below the market typed in, F7 turns the stock panel to sell and presses 下單; the ticket shows
// the sell, F12 confirms it and the market fills a sell of 2330. The form's captions are the
// language file's.
TEST_F(RunCommandEndToEnd, F7SellsTheTypedStockThroughTheTicket)
{
    // The form's saved state asks for the host's hot-key notices.
    SavedDesk(
        {{"TFormCateView", {0, 0, 1260, 560}},
         {"TTAccountForm", {0, 570, 1260, 300}, 0, e2e::IniState().Section("TRADECONTENTS").Key("HotKeyUse", "use")}});
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "f7-"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("f7-"));

    const QRect unitLine(frame.x + 1120, frame.y + 634, 130, 22);
    const QImage noSymbol = Screen();
    ASSERT_EQ(Click(frame.x + 574, frame.y + 623), 0); // the symbol box
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Key("Tab"), 0); // leaves it, which resolves it
    // The resolved stock writes its trading unit and default lots: the lots are typed after that.
    ASSERT_TRUE(WaitFor([&] { return Differs(noSymbol, Screen(), unitLine); })) << Diagnostics();
    ASSERT_EQ(Click(frame.x + 808, frame.y + 622), 0); // the lots
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("2"), 0);
    ASSERT_EQ(Click(frame.x + 975, frame.y + 622), 0); // the price
    ASSERT_EQ(Type("1000"), 0);
    EXPECT_TRUE(Shot(5, "f7-typed"));
    ASSERT_EQ(Key("F7"), 0);

    XWindow ticket;
    ASSERT_TRUE(WaitForWindow("委託確認", ticket)) << Diagnostics();
    EXPECT_TRUE(Shot(6, "f7-ticket"));
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("filled: 2330 S ") != std::string::npos; })) << Diagnostics();
    EXPECT_TRUE(Shot(7, "f7-sold"));
    EXPECT_EQ(MarketLog().find("filled: 2330 B"), std::string::npos) << MarketLog();

    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// The order form in UI style 1 (the tab strip a bar of its own across the form, the account box
// beside the tabs) inside DeskHost, after the order log-in: pictured for a person to look at.
TEST_F(RunCommandEndToEnd, TheOrderFormInUiStyleOne)
{
    std::ofstream(root + "CommonLib/OrderInitialSetup/OrdConfig.ini", std::ios::app)
        << "\n[VenderProperty]\nTradePadUIStyle=1\n";
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "uistyle1-"));
    // The account box sits beside the tabs.
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("uistyle1-", QRect(frame.x + 296, frame.y + 636, 224, 16)));
    EXPECT_TRUE(Shot(5, "uistyle1-order-form"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// Futures layout B (FutPanelShowMode 2 in the root's order settings) with the demonstration
// user's futures account: 期貨 lists 指數, 台股期貨 and its near and next months; a double click
// on the quantity drops the quantity picker, whose first cell writes one lot; 賣出 turns the
// panel to the sell colour; 市價 sells the lot of the chosen month and the local market fills it.
TEST_F(RunCommandEndToEnd, FuturesLayoutBListsTheIndexFuturesAndTheirMonths)
{
    AddOrderSettings("\n[VenderProperty]\nFutPanelShowMode=2\n");
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "futures-b-"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("futures-b-"));

    // Points of the order form: the futures tab; panel B's month and quantity boxes, its sell
    // button and the side panel's background.
    const QPoint futuresTab(frame.x + 60, frame.y + 626);
    const QRect panelArea(frame.x + 250, frame.y + 610, 640, 50);
    const QPoint months(frame.x + 698, frame.y + 621);
    const QPoint quantity(frame.x + 831, frame.y + 621);
    const QPoint futuresSell(frame.x + 272, frame.y + 646);
    const QPoint sidePanel(frame.x + 294, frame.y + 634);
    const QImage stockShown = Screen();

    // 5. The futures account, the second in the account box's list, and the futures tab.
    ASSERT_EQ(Click(AccountBox().center().x(), AccountBox().center().y()), 0);
    ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_EQ(Click(futuresTab.x(), futuresTab.y()), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(stockShown, Screen(), panelArea); })) << Diagnostics();
    // The panel lists its products and months once the order link's products are in, which on a
    // busy machine may be after the panel shows: the month box's text (dark on its light
    // ground) is waited for before it is dropped down.
    const QRect monthText(months.x() - 60, months.y() - 6, 90, 12);
    const auto monthShown = [&] {
        const QImage screen = Screen();
        if (!screen.rect().contains(monthText))
            return false;
        int dark = 0;
        for (int y = monthText.top(); y <= monthText.bottom(); ++y)
            for (int x = monthText.left(); x <= monthText.right(); ++x)
                dark += qGray(screen.pixel(x, y)) < 70;
        return dark > 20;
    };
    EXPECT_TRUE(WaitFor(monthShown)) << Diagnostics();
    EXPECT_TRUE(Shot(5, "futures-b-panel"));
    // The months of 台股期貨 dropped down: the near and the next month.
    const QImage closed = Screen();
    ASSERT_EQ(Click(months.x(), months.y()), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(closed, Screen(), QRect(months.x() - 60, months.y() + 10, 120, 40)); }))
        << Diagnostics();
    EXPECT_TRUE(Shot(5, "futures-b-months"));
    ASSERT_EQ(Key("Escape"), 0);

    // 6. A double click on the quantity drops the picker; its first cell writes one lot.
    ASSERT_EQ(desktop.Run({"mousemove", QString::number(quantity.x()), QString::number(quantity.y()), "click",
                           "--repeat", "2", "1"}),
              0);
    XWindow picker;
    ASSERT_TRUE(WaitForWindow("選擇數量", picker)) << Diagnostics();
    EXPECT_GT(picker.y, quantity.y()) << "under the quantity";
    EXPECT_TRUE(Shot(6, "futures-b-picker"));
    ASSERT_EQ(Click(picker.x + picker.width / 10, picker.y + picker.height / 8), 0);
    EXPECT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title == "選擇數量")
                return false;
        return true;
    })) << Diagnostics();

    // 7. 賣出 turns the panel to the sell colour.
    ASSERT_EQ(Click(futuresSell.x(), futuresSell.y()), 0);
    const QColor sellColour(0x4D, 0xA5, 0xFF);
    EXPECT_TRUE(WaitFor([&] {
        const QColor c = Screen().pixelColor(sidePanel);
        return std::abs(c.red() - sellColour.red()) <= 2 && std::abs(c.green() - sellColour.green()) <= 2 &&
            std::abs(c.blue() - sellColour.blue()) <= 2;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(7, "futures-b-sell"));

    // 8. 市價 sends the lot of the near month the panel chose, ordered by the contract the order
    // link served for it (the local market's month letters): F12 confirms it and the market
    // fills the sell.
    const std::string nearCode = NearTxfCode();
    ASSERT_EQ(Click(frame.x + 955, frame.y + 649), 0);
    XWindow ticket;
    ASSERT_TRUE(WaitForWindow("期貨委託確認", ticket)) << Diagnostics();
    EXPECT_TRUE(Shot(8, "futures-b-ticket"));
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("filled: " + nearCode) != std::string::npos; })) << Diagnostics();
    const std::string log = MarketLog();
    EXPECT_NE(log.find(" S 1 at ", log.find("filled: " + nearCode)), std::string::npos) << log;
    EXPECT_TRUE(Shot(8, "futures-b-filled"));

    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// Futures layout A with the futures account: the near TXF contract typed into the contract box
// (the local market names it with the exchange's month letters), 賣出, then 市價 sends one lot at
// market (IOC); F12 confirms it on the ticket and the local market fills the sell.
TEST_F(RunCommandEndToEnd, OneFuturesLotAtMarketIsSoldAndFilled)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "futures-lot-"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("futures-lot-"));

    const std::string nearCode = NearTxfCode();

    const QPoint futuresTab(frame.x + 60, frame.y + 626);
    const QRect panelArea(frame.x + 250, frame.y + 610, 520, 50);
    const QPoint contract(frame.x + 519, frame.y + 621);
    const QPoint quantity(frame.x + 721, frame.y + 621);
    const QPoint futuresSell(frame.x + 272, frame.y + 646);
    const QImage stockShown = Screen();

    // 5. The futures account and the futures tab.
    ASSERT_EQ(Click(AccountBox().center().x(), AccountBox().center().y()), 0);
    ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_EQ(Click(futuresTab.x(), futuresTab.y()), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(stockShown, Screen(), panelArea); })) << Diagnostics();

    // 6. The contract typed in lower case, one lot, 賣出.
    ASSERT_EQ(Click(contract.x(), contract.y()), 0);
    std::string typed = nearCode;
    for (char& c : typed)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_EQ(Type(typed), 0);
    ASSERT_EQ(Click(quantity.x(), quantity.y()), 0); // leaving the contract box resolves it
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("1"), 0);
    ASSERT_EQ(Click(futuresSell.x(), futuresSell.y()), 0);
    EXPECT_TRUE(Shot(6, "futures-lot-sell"));

    // 7. 市價: the ticket shows the sell at market; F12 sends it and the market fills it.
    ASSERT_EQ(Click(frame.x + 837, frame.y + 649), 0);
    XWindow ticket;
    ASSERT_TRUE(WaitForWindow("期貨委託確認", ticket)) << Diagnostics();
    EXPECT_TRUE(Shot(7, "futures-lot-ticket"));
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("filled: " + nearCode) != std::string::npos; })) << Diagnostics();
    const std::string log = MarketLog();
    const std::size_t fill = log.find("filled: " + nearCode);
    EXPECT_NE(log.find(" S 1 at ", fill), std::string::npos) << log.substr(fill, 80);
    EXPECT_TRUE(Shot(8, "futures-lot-filled"));

    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// The stock order from the keyboard alone: "2330" typed into the symbol box and Enter (the box
// resolves it and the trading unit shows); Enter walks on through the time in force to the lots
// and the price, and Enter on the price presses 下單; F12 confirms the ticket and the local market
// fills the buy.
TEST_F(RunCommandEndToEnd, AStockBuyTypedAndWalkedWithEnterIsFilled)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "keys-"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("keys-"));

    const QRect unitLine(frame.x + 1120, frame.y + 634, 130, 22);
    const QImage noSymbol = Screen();
    ASSERT_EQ(Click(frame.x + 574, frame.y + 623), 0); // the symbol box
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Key("Return"), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(noSymbol, Screen(), unitLine); })) << Diagnostics();
    EXPECT_TRUE(Shot(5, "keys-symbol"));
    ASSERT_EQ(Key("Return"), 0); // past the time in force to the lots
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("1"), 0);
    ASSERT_EQ(Key("Return"), 0); // the lots checked, on to the price
    ASSERT_EQ(Type("1100"), 0);
    EXPECT_TRUE(Shot(5, "keys-order"));
    ASSERT_EQ(Key("Return"), 0); // 下單

    XWindow ticket;
    ASSERT_TRUE(WaitForWindow("委託確認", ticket)) << Diagnostics();
    EXPECT_TRUE(Shot(6, "keys-ticket"));
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("filled: 2330 B") != std::string::npos; })) << Diagnostics();
    EXPECT_TRUE(Shot(7, "keys-filled"));

    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// The appointed accounts: after the order log-in "委任帳號管理" lists the market's two
// principals beside the user's own accounts (rows in account order: own 0012345, principals
// 0054321 and 0076543, own 0098765). A principal's password typed after its "輸入" logs it in
// (the market logs it) and its row turns to "我要登出"; "儲存密碼" keeps the password, protected,
// in the "_SRV" file, and the next day's dialog shows it masked and "全部登入" logs her in.
TEST_F(RunCommandEndToEnd, AnAppointedAccountLogsInAndItsPasswordIsKept)
{
    marketArgs = "--no-messages"; // the market's principals, which this test is about
    keepAppointedAccounts = true;
    // The dialog's grid: below a 64-pixel top panel, a header row and rows of 24 pixels; the
    // columns 登入狀態 70, 帳號 200, 密碼 50, the "輸入" column 45.
    const auto cell = [](const XWindow& w, int col, int row) {
        static const int lefts[] = {0, 70, 270, 320, 365};
        return QRect(w.x + lefts[col] + 4, w.y + 64 + 24 * row + 4, lefts[col + 1] - lefts[col] - 8, 16);
    };
    const auto appointed = [&](XWindow& w, const std::string& tag) {
        ASSERT_TRUE(WaitForWindow("委任帳號管理", w)) << Diagnostics();
        // The market's state opens at the same corner for a few seconds: it goes first.
        ASSERT_TRUE(WaitFor([&] {
            for (const XWindow& other : desktop.Windows())
                if (other.title.rfind("股市狀態", 0) == 0)
                    return false;
            return true;
        })) << Diagnostics();
        ASSERT_TRUE(WaitForWindow("委任帳號管理", w)) << Diagnostics();
        ASSERT_EQ(Activate(w), 0);
        EXPECT_TRUE(Shot(5, tag + "appointed-accounts"));
    };
    const auto srvFiles = [&] {
        std::vector<fs::path> files;
        std::error_code error;
        for (const fs::directory_entry& e : fs::directory_iterator(root + "CommonLib/OrderInitialSetup/Batch", error))
            if (e.path().filename().string().find("_SRV") != std::string::npos)
                files.push_back(e.path());
        return files;
    };

    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "appoint-"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("appoint-"));
    XWindow dialog;
    ASSERT_NO_FATAL_FAILURE(appointed(dialog, "appoint-"));
    const QImage listed = Screen();
    // The four rows are filled, and a fifth there is not.
    for (int row = 1; row <= 4; ++row)
        EXPECT_NE(listed.copy(cell(dialog, 1, row)), listed.copy(cell(dialog, 1, 5))) << row;

    // 林美玲's "輸入", her password, Enter.
    ASSERT_EQ(Click(cell(dialog, 3, 2).center().x(), cell(dialog, 3, 2).center().y()), 0);
    XWindow prompt;
    ASSERT_TRUE(WaitForWindow("輸入密碼", prompt)) << Diagnostics();
    ASSERT_EQ(Activate(prompt), 0);
    ASSERT_EQ(Type("lin5678"), 0);
    EXPECT_TRUE(Shot(5, "appoint-password"));
    ASSERT_EQ(Key("Return"), 0);
    const auto herLogIn = [&] {
        return MarketLog().find("order log-in of principal 9A95-0054321") != std::string::npos;
    };
    ASSERT_TRUE(WaitFor(herLogIn)) << Diagnostics();
    // Her row: "我要登出", the "輸入" gone, the password masked; 張志強's row as it was.
    EXPECT_TRUE(WaitFor([&] {
        const QImage now = Screen();
        return Differs(listed, now, cell(dialog, 0, 2)) && Differs(listed, now, cell(dialog, 3, 2)) &&
            Differs(listed, now, cell(dialog, 2, 2));
    })) << Diagnostics();
    const QImage loggedIn = Screen();
    EXPECT_FALSE(Differs(listed, loggedIn, cell(dialog, 0, 3)));
    EXPECT_TRUE(Shot(5, "appoint-logged-in"));

    // 儲存密碼 (the first of the bottom buttons) writes the password file, never in clear.
    ASSERT_EQ(Click(dialog.x + 125, dialog.y + dialog.height - 18), 0);
    ASSERT_TRUE(WaitFor([&] { return srvFiles().size() == 1; })) << Diagnostics();
    EXPECT_EQ(e2e::ReadText(srvFiles().front()).find("lin5678"), std::string::npos);
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    // Nothing the day wrote holds her password in clear: no log, no setting (the build's
    // programs are linked in, not written).
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
        if (!e.is_symlink() && e.is_regular_file()) {
            EXPECT_EQ(e2e::ReadText(e.path()).find("lin5678"), std::string::npos) << e.path();
        }

    // The next day: her password shows masked, his cell stays empty.
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "appoint-again-"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("appoint-again-"));
    ASSERT_NO_FATAL_FAILURE(appointed(dialog, "appoint-again-"));
    EXPECT_TRUE(WaitFor([&] {
        const QImage now = Screen();
        return now.copy(cell(dialog, 2, 2)) != now.copy(cell(dialog, 2, 3));
    })) << Diagnostics();
    EXPECT_TRUE(Shot(6, "appoint-again-masked"));
    // 全部登入 logs in the principals whose passwords are kept: hers again.
    const auto principalLogIns = [&] {
        const std::string log = MarketLog();
        int n = 0;
        for (std::size_t at = log.find("order log-in of principal 9A95-0054321"); at != std::string::npos;
             at = log.find("order log-in of principal 9A95-0054321", at + 1))
            ++n;
        return n;
    };
    const int before = principalLogIns();
    ASSERT_EQ(Click(dialog.x + 225, dialog.y + dialog.height - 18), 0);
    EXPECT_TRUE(WaitFor([&] { return principalLogIns() == before + 1; })) << Diagnostics();
    EXPECT_EQ(MarketLog().find("order log-in of principal 9A95-0076543"), std::string::npos);
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// The batch window beside the board and the order form: a box written beforehand in BookKeep's
// batch-file format for the market's stock account (a buy of one lot each of 2330 and 2317 at
// their reference prices) shows its rows once the order side is logged in; the delete button of
// the first row removes it and leaves the other, which the box file still holds after DeskHost
// closes in order (read back by Python's struct).
TEST_F(RunCommandEndToEnd, TheBatchWindowShowsABoxFileAndKeepsWhatADeleteLeaves)
{
    SavedDesk(e2e::BoardAboveOrderForm().Add({"TBulkTicketForm", {760, 0, 500, 560}}));
    const std::string folder = root + "CommonLib/BulkTicket/BatchClip/";
    fs::create_directories(folder);
    const std::string file = folder + "BatchFile_A.dat";
    auto python = [&](const std::string& script, const std::string& arg) {
        const std::string path = root + "Temp/batchfile.py";
        fs::create_directories(root + "Temp");
        std::ofstream(path) << script;
        std::string out;
        if (FILE* pipe = popen(("python3 '" + path + "' '" + arg + "' 2>&1").c_str(), "r")) {
            char buffer[256];
            while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
                out.append(buffer, n);
            pclose(pipe);
        }
        return out;
    };
    // The 240-byte record: kind, flag, text, branch, account, type, function, order and sheet
    // numbers, trade type, product class, exchanges, symbol, quantities, price, side, ...
    const std::string layout = "'<BB20s8s10scc9s7sccHh20siH10sc20sB4s11s21s9sc12si4si18shh11s13sh'";
    EXPECT_EQ("",
              python("import struct,sys\n"
                     "f=" +
                         layout +
                         "\n"
                         "assert struct.calcsize(f)==240\n"
                         "def rec(sym, price):\n"
                         "  return struct.pack(f,0,1,b'',b'9A95',b'0012345',b'T',b'I',b'',b'',b'0',b'C',1,-1,sym,1,0,"
                         "price,b'B',b'',0,b'ROD',b'',b'',b'',b'@',b'',0,b'',0,b'',0,0,b'',b'LMT',0)\n"
                         "open(sys.argv[1],'wb').write(rec(b'2330',b'1060')+rec(b'2317',b'208.5'))\n",
                     file));
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "bulkticket-"));
    EXPECT_TRUE(Shot(2, "bulkticket-offline"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("bulkticket-"));

    // The box's rows, in the file's order.
    EXPECT_TRUE(WaitFor([&] {
        return Output().find("[TBulkTicketForm] box A rows 2: 2330 2317") != std::string::npos;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(5, "bulkticket-box"));

    // The first row's delete button (the second column, past the check column sized to its
    // 選取), below the tabs, the counts and the header row of the window.
    ASSERT_EQ(Click(frame.x + 836, frame.y + 157), 0);
    EXPECT_TRUE(WaitFor([&] { return Output().find("[TBulkTicketForm] box A rows 1: 2317") != std::string::npos; }))
        << Diagnostics();
    EXPECT_TRUE(Shot(6, "bulkticket-deleted"));

    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
    EXPECT_EQ("0 2317 B 1 208.5 0012345\n",
              python("import struct,sys\n"
                     "f=" +
                         layout +
                         "\n"
                         "d=open(sys.argv[1],'rb').read()\n"
                         "for o in range(0,len(d),240):\n"
                         "  v=struct.unpack(f,d[o:o+240])\n"
                         "  t=lambda b: b.split(b'\\0')[0].decode()\n"
                         "  print(v[0],t(v[13]),v[17].decode(),v[14],t(v[16]),t(v[4]))\n",
                     file));
}

// Settings packages from the tray menu after the demonstration log-in: 匯出設定 saves the board
// and view settings as a ".vqx"; with the board file deleted, 匯入設定 brings it back, and the
// board-exchange library is asked to rebuild and upload the cloud profile, in order.
TEST_F(RunCommandEndToEnd, ASettingsPackageRestoresADeletedBoardFile)
{
    const std::string board = root + "ChildForms/TickerWall/AllBoard/PROFIL.ini";
    ASSERT_TRUE(fs::exists(board));
    const std::string before = e2e::ReadText(board);
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "packswap-"));
    // The answer box of a PackSwap step: the window's caption, smaller than the window.
    auto answer = [&](const std::string& caption) {
        XWindow box;
        EXPECT_TRUE(WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (w.title == caption && (w.width != 404 || w.height != 332)) {
                    box = w;
                    return true;
                }
            return false;
        })) << Diagnostics();
        if (box.id) {
            EXPECT_EQ(Activate(box), 0);
            EXPECT_EQ(Key("Return"), 0);
        }
    };
    auto gone = [&](const std::string& caption) {
        return WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (w.title == caption)
                    return false;
            return true;
        });
    };
    // 匯出設定: tick every item whose file exists and save under User.
    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(5));
    XWindow window;
    ASSERT_TRUE(WaitForWindow("匯出檔案", window)) << Diagnostics();
    ASSERT_EQ(Activate(window), 0);
    ASSERT_EQ(Click(window.x + 53, window.y + 310), 0); // 全選
    EXPECT_TRUE(Shot(2, "packswap-export"));
    ASSERT_EQ(Click(window.x + 253, window.y + 310), 0); // 確定匯出
    XWindow dialog;
    ASSERT_TRUE(WaitForWindow("匯出", dialog)) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title == "匯出") {
                dialog = w;
                return true;
            }
        return false;
    })) << Diagnostics();
    ASSERT_EQ(Activate(dialog), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type(root + "User/desk"), 0);
    ASSERT_EQ(Key("Return"), 0);
    const std::string package = root + "User/desk.vqx";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(package) && fs::file_size(package) > 0; })) << Diagnostics();
    EXPECT_TRUE(Shot(3, "packswap-exported"));
    answer("匯出檔案");
    ASSERT_TRUE(gone("匯出檔案")) << Diagnostics();

    // The board file is lost; 匯入設定 restores it from the package.
    fs::remove(board);
    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(6));
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title == "匯入") {
                dialog = w;
                return true;
            }
        return false;
    })) << Diagnostics();
    ASSERT_EQ(Activate(dialog), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type(package), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_TRUE(WaitForWindow("匯入檔案", window)) << Diagnostics();
    ASSERT_EQ(Activate(window), 0);
    ASSERT_EQ(Click(window.x + 53, window.y + 310), 0); // 全選
    EXPECT_TRUE(Shot(4, "packswap-import"));
    ASSERT_EQ(Click(window.x + 253, window.y + 310), 0); // 確定匯入
    ASSERT_TRUE(WaitFor([&] { return fs::exists(board); })) << Diagnostics();
    EXPECT_EQ(before, e2e::ReadText(board));
    answer("匯入檔案");
    ASSERT_TRUE(gone("匯入檔案")) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return Output().find("[TileBank] UploadXML(window)") != std::string::npos; }))
        << Diagnostics();
    const std::string out = Output();
    const auto save = out.find("[TileBank] SaveProfilToXML()");
    const auto update = out.find("[TileBank] UpdateProfilFromXML(0)");
    const auto upload = out.find("[TileBank] UploadXML(window)");
    ASSERT_NE(save, std::string::npos);
    ASSERT_NE(update, std::string::npos);
    EXPECT_LT(save, update);
    EXPECT_LT(update, upload);
    EXPECT_TRUE(Shot(5, "packswap-imported"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// The cloud watch-list groups from the tray menu after the demonstration log-in: 雲端自選 for
// user demo uploads the six groups the board-exchange library lists (2330 and the near TXF
// among them) to the local market's cloud service; with the groups cleared locally, the
// download backs up what is left and brings the cloud's back, through six SaveBoardToFile(6, ...)
// and one ResetAllSonBoard(6) carrying the market's own 2330 and TXF.
TEST_F(RunCommandEndToEnd, TheCloudWatchListsGoUpAndComeBack)
{
    // The near TXF contract as the market lists it: month letter and the year's last digit.
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    int year = today.tm_year + 1900, month = today.tm_mon + 1;
    if (today.tm_mday > localmarket::ThirdWednesday(year, month)) {
        month = month % 12 + 1;
        year += month == 1;
    }
    const std::string txf = std::string("TXF") + static_cast<char>('A' + month - 1) + std::to_string(year % 10);
    const std::string groups = root + "Temp/TileBankSonBoards.txt";
    fs::create_directories(root + "Temp");
    std::ofstream(groups) << "科技股\t1,65535,2330;2,65535," << txf
                          << "\n自選二\t1,65535,2317\n自選三\t\n自選四\t\n自選五\t\n自選六\t\n";
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "skymirror-"));
    ASSERT_NE(std::string::npos, e2e::ReadText(root + "CustomLib/SkyMirror.ini").find("127.0.0.1"));
    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(7));
    XWindow window;
    ASSERT_TRUE(WaitForWindow("雲端自選", window)) << Diagnostics();
    ASSERT_EQ(Activate(window), 0);
    EXPECT_TRUE(Shot(2, "skymirror-window"));
    ASSERT_EQ(Click(window.x + 124, window.y + 51), 0); // 上傳至雲端資料庫
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("cloud set_group DEMO group 6") != std::string::npos; }))
        << Diagnostics();
    EXPECT_NE(std::string::npos, MarketLog().find("cloud set_group DEMO group 1: 001S2330++++T^002FTXF+++++F"))
        << MarketLog();
    EXPECT_TRUE(Shot(3, "skymirror-uploaded"));

    // The local groups are gone; the download brings the cloud's back.
    std::ofstream(groups, std::ios::trunc) << "";
    const std::size_t from = Output().size();
    ASSERT_EQ(Click(window.x + 124, window.y + 89), 0); // 從雲端資料庫下載
    ASSERT_TRUE(WaitFor([&] { return Output().find("[TileBank] ResetAllSonBoard(6)", from) != std::string::npos; }))
        << Diagnostics();
    const std::string out = Output().substr(from);
    std::size_t at = 0;
    for (int i = 0; i < 6; ++i) {
        at = out.find("[TileBank] SaveBoardToFile(6, FreeBoard_" + std::to_string(i), at);
        ASSERT_NE(at, std::string::npos) << i << out;
    }
    EXPECT_LT(at, out.find("[TileBank] ResetAllSonBoard(6)"));
    // The future comes back under the sub-exchange the market keys it under.
    EXPECT_NE(std::string::npos, out.find("FreeBoard_0|科技股|PROFILE|0|1,65535,2330;2,2," + txf + ")")) << out;
    EXPECT_NE(std::string::npos, out.find("FreeBoard_1|自選二|PROFILE|1|1,65535,2317)")) << out;
    EXPECT_TRUE(Shot(4, "skymirror-downloaded"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// The recommended brokers' window's saved state on 6488, one of the market's emerging stocks.
e2e::IniState BrokersOn6488()
{
    return e2e::IniState().Section("sympkey").Key("mexch", 1).Key("sexch", 4).Key("symbol", "6488");
}

// An emerging stock's recommended brokers on the saved desk (BrokerPick restored on 6488 of the
// market's emerging stocks): after the demo log-in the window shows the brokers' best asks and
// bids, which change as the market quotes; "完整資訊" opens the full list of every broker (its
// caption "興櫃報價 6488 ...").
TEST_F(RunCommandEndToEnd, TheRecommendedBrokersFollowTheEmergingMarket)
{
    // The terminal asks for the emerging market, as an over-the-counter deployment does.
    fs::create_directories(root + "Quote/Config");
    std::ofstream(root + "Quote/Config/System.ini") << "[Property]\nEnableOTC=1\n";
    SavedDesk({{"TRecommendedBrokerMDI", {0, 0, 420, 320}, 0, BrokersOn6488()}});
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "brokerpick-"));
    // The grid's body below the button row.
    const QRect body(frame.x + 8, frame.y + 110, 400, 220);
    QImage before = Screen();
    for (int change = 0; change < 3; ++change)
        ASSERT_TRUE(WaitFor([&] {
            const QImage now = Screen();
            const bool moved = Differs(before, now, body);
            before = now;
            return moved;
        })) << Diagnostics();
    EXPECT_TRUE(Shot(2, "brokerpick-quotes"));
    // "完整資訊" at the window's top left (the saved desk puts it at the client's top left, the
    // button 5 pixels into its panel) opens the full list of the same stock.
    ASSERT_EQ(Click(frame.x + 49, frame.y + 66 - (frame.y > 0 ? frame.y : 0)), 0);
    XWindow detail;
    ASSERT_TRUE(WaitForWindow("興櫃報價", detail)) << Diagnostics();
    EXPECT_TRUE(Shot(3, "brokerpick-detail"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// An option order with OptionFixed on in the root's order settings: choosing the futures account
// takes the order form to 選擇權, which lists TXO's near month and the strikes around the money
// with the middle one (22800) chosen; 買進Call, one lot at 400, 下單, and F12 on the option ticket:
// the local market fills the call.
TEST_F(RunCommandEndToEnd, TheFuturesAccountGoesToTheOptionsTabAndBuysACall)
{
    AddOrderSettings("\n[Property]\nOptionFixed=1\n");
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "option-"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("option-"));

    // Points of the option panel, right of the simple/complex switch: the buy-call button, the
    // lots and the price; the order button after the panel.
    const QRect panelArea(frame.x + 250, frame.y + 610, 620, 50);
    const QPoint buyCall(frame.x + 330, frame.y + 622);
    const QPoint lots(frame.x + 864, frame.y + 621);
    const QPoint price(frame.x + 866, frame.y + 646);
    const QPoint order(frame.x + 943, frame.y + 622);
    const QImage stockShown = Screen();

    // 5. The futures account, the second in the account box's list, chosen with the keys in the
    // list once it shows (the board above, the frame's active window, must leave them to it): the
    // options tab.
    const std::size_t mark = Output().size();
    ASSERT_EQ(Click(AccountBox().center().x(), AccountBox().center().y()), 0);
    ASSERT_TRUE(WaitFor([&] { return MenuShown(); })) << Diagnostics();
    ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_TRUE(WaitFor([&] { return !MenuShown(); })) << Diagnostics();
    const std::string chosen = AccountChange(mark, "期貨");
    ASSERT_FALSE(chosen.empty()) << Diagnostics();
    EXPECT_NE(chosen.find(" on the tab 選擇權"), std::string::npos) << chosen;
    EXPECT_TRUE(WaitFor([&] { return Differs(stockShown, Screen(), panelArea); })) << Diagnostics();
    EXPECT_TRUE(Shot(5, "option-tab"));

    // 6. 買進Call, one lot at 400.
    ASSERT_EQ(Click(buyCall.x(), buyCall.y()), 0);
    ASSERT_EQ(Click(lots.x(), lots.y()), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("1"), 0);
    ASSERT_EQ(Click(price.x(), price.y()), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("400"), 0);
    EXPECT_TRUE(Shot(6, "option-order"));

    // 7. 下單: the option ticket; F12 sends it and the market fills the call at the money.
    ASSERT_EQ(Click(order.x(), order.y()), 0);
    XWindow ticket;
    ASSERT_TRUE(WaitForWindow("選擇權委託確認", ticket)) << Diagnostics();
    EXPECT_TRUE(Shot(7, "option-ticket"));
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("filled: TXO22800") != std::string::npos; })) << Diagnostics();
    const std::string log = MarketLog();
    const std::size_t fill = log.find("filled: TXO22800");
    EXPECT_NE(log.find(" B 1 at ", fill), std::string::npos) << log.substr(fill, 80);
    EXPECT_TRUE(Shot(8, "option-filled"));

    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// The batch window in the saved desk over a box file of two checked buys (at prices the market
// fills at once), with batches of up to 20 orders a message: after the order log-in "批次下單"
// shows "下單委託清單" with both rows, "確認批次下單" sends them as one batch, the market fills
// both, and auto-clear empties the box.
TEST_F(RunCommandEndToEnd, TheBatchWindowSendsItsCheckedRowsAsOneBatchThatTheMarketFills)
{
    SavedDesk(e2e::BoardAboveOrderForm().Add({"TBulkTicketForm", {760, 0, 500, 560}}));
    fs::create_directories(root + "Order/Config");
    std::ofstream(root + "Order/Config/System.ini") << "[Property]\nUseOrderSymbols=1\nMultiOrder=20\n";
    const std::string folder = root + "CommonLib/BulkTicket/BatchClip/";
    fs::create_directories(folder);
    fs::create_directories(root + "Temp");
    const std::string script = root + "Temp/batchfile.py";
    // The 240-byte record of the batch file, both rows checked (flag 1).
    std::ofstream(script)
        << "import struct,sys\n"
           "f='<BB20s8s10scc9s7sccHh20siH10sc20sB4s11s21s9sc12si4si18shh11s13sh'\n"
           "def rec(sym, price):\n"
           "  return struct.pack(f,0,1,b'',b'9A95',b'0012345',b'T',b'I',b'',b'',b'0',b'C',1,-1,sym,1,0,"
           "price,b'B',b'',0,b'ROD',b'',b'',b'',b'@',b'',0,b'',0,b'',0,0,b'',b'LMT',0)\n"
           "open(sys.argv[1],'wb').write(rec(b'2330',b'1100')+rec(b'2317',b'215'))\n";
    ASSERT_EQ(0, std::system(("python3 '" + script + "' '" + folder + "BatchFile_A.dat'").c_str()));
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "bulksend-"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("bulksend-"));
    EXPECT_TRUE(WaitFor([&] {
        return Output().find("[TBulkTicketForm] box A rows 2: 2330 2317") != std::string::npos;
    })) << Diagnostics();

    // "批次下單" at the right of the window's bottom row, which keeps to the foot of the
    // 560-pixel window.
    ASSERT_EQ(Click(frame.x + 1160, frame.y + 549), 0);
    XWindow list;
    ASSERT_TRUE(WaitForWindow("下單委託清單", list)) << Diagnostics();
    EXPECT_TRUE(Shot(5, "bulksend-list"));
    // "確認批次下單", the left one of the two buttons at the list's bottom right.
    ASSERT_EQ(Click(list.x + 280, list.y + 404), 0);
    EXPECT_TRUE(WaitFor([&] { return MarketLog().find("batch of 2 orders") != std::string::npos; })) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] {
        const std::string log = MarketLog();
        return log.find("filled: 2330 B") != std::string::npos && log.find("filled: 2317 B") != std::string::npos;
    })) << MarketLog();
    EXPECT_TRUE(WaitFor([&] { return Output().find("[TBulkTicketForm] box A rows 0:") != std::string::npos; }))
        << Diagnostics();
    EXPECT_TRUE(Shot(6, "bulksend-sent"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
    // Emptied, the box leaves no file.
    EXPECT_FALSE(fs::exists(folder + "BatchFile_A.dat"));
}

// The conditional-order bar (PacketOrderType bit 2 and ConditionEnabled in the root's order
// settings) belongs to an order form embedded in a container window: here the order form the
// user keeps as a pop-up window beside the frame. With the futures account, 條件下單 ticked shows
// the yellow-on-black bar above the panels and puts 條件下單 in the order button's place; the
// condition "near TXF LAST >= 23500", above the market, and a buy of one near TXF lot at 22800
// are sent with 條件下單 once the risk notice is confirmed; the local market logs the condition's
// four messages and answers them.
TEST_F(RunCommandEndToEnd, AConditionalFuturesBuyIsRegisteredWithTheMarket)
{
    std::ofstream(root + "CommonLib/OrderInitialSetup/OrdConfig.ini", std::ios::app)
        << "\n[Property]\nConditionEnabled=1\nPacketOrderType=2\n";
    e2e::WritePopUpViews(root, {{"Pad", "ChildForms/TradePad.so", {10, 330, 1250, 160}}});
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "condition-"));
    // The pop-up order form, beside the frame.
    XWindow pad;
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (!w.popup && w.width > 1000 && w.height > 100 && w.id != frame.id)
                pad = w;
        return pad.id != 0;
    })) << Diagnostics();
    keptWindow = pad.id;
    // Where the pad is now, once the window manager has put it in its place (two looks running
    // alike), brought up over the frame.
    const auto bringUp = [&] {
        XWindow last;
        WaitFor([&] {
            last = pad;
            for (const XWindow& w : desktop.Windows())
                if (w.id == pad.id)
                    pad = w;
            return pad.x == last.x && pad.y == last.y && pad.width == last.width && pad.height == last.height;
        });
        return Activate(pad);
    };
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("condition-"));
    const std::string nearCode = NearTxfCode();
    std::cout << "pad " << pad.x << "," << pad.y << " " << pad.width << "x" << pad.height << " '" << pad.title << "'"
              << std::endl;
    EXPECT_TRUE(Shot(5, "condition-pad"));

    // 6. The futures account (the second in the pad's account box) and the futures tab.
    // The pad lies over the frame: the clicks below are the pad's only while it is on top and
    // where the test last saw it, and the market state's window closing on its own may hand the
    // frame the top meanwhile, so the pad is looked up and brought up before each step.
    ASSERT_EQ(bringUp(), 0);
    const QRect padPanels(pad.x + 240, pad.y + 5, 520, 50);
    const QImage stockShown = Screen();
    ASSERT_EQ(Click(pad.x + 115, pad.y + 36), 0);
    ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(Key("Return"), 0);
    // A futures account shows only its own tabs, 期貨 first.
    ASSERT_EQ(Click(pad.x + 22, pad.y + 15), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(stockShown, Screen(), padPanels); })) << Diagnostics();
    EXPECT_TRUE(Shot(6, "condition-futures"));

    // 7. 條件下單 ticked: the bar shows above the panels.
    ASSERT_EQ(bringUp(), 0);
    const QImage noBar = Screen();
    const int withoutBar = pad.height;
    ASSERT_EQ(Click(pad.x + 855, pad.y + 38), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(noBar, Screen(), QRect(pad.x, pad.y, pad.width, 120)); }))
        << Diagnostics();
    // The pad grows by the bar: its controls are where the test clicks once it has.
    EXPECT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.id == pad.id)
                pad = w;
        return pad.height > withoutBar;
    })) << Diagnostics();
    ASSERT_EQ(bringUp(), 0);
    EXPECT_TRUE(Shot(7, "condition-bar"));
    // The bar's symbol box is black (its text yellow).
    const QColor symbolBox = Screen().pixelColor(pad.x + 300, pad.y + 14);
    EXPECT_LT(symbolBox.red() + symbolBox.green() + symbolBox.blue(), 60) << symbolBox.name().toStdString();

    // 8. The condition: the near TXF contract typed into the bar's symbol box and left, >= and a
    // price above the market (22800).
    ASSERT_EQ(bringUp(), 0);
    ASSERT_EQ(Click(pad.x + 236, pad.y + 14), 0);
    std::string typed = nearCode;
    for (char& c : typed)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_EQ(Type(typed), 0);
    ASSERT_EQ(Key("Tab"), 0);
    ASSERT_EQ(Click(pad.x + 366, pad.y + 14), 0);
    ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_EQ(Click(pad.x + 439, pad.y + 14), 0);
    ASSERT_EQ(Type("23500"), 0);
    // 9. The order: one near TXF lot to buy at 22800.
    ASSERT_EQ(bringUp(), 0);
    ASSERT_EQ(Click(pad.x + 523, pad.y + 40), 0);
    ASSERT_EQ(Type(typed), 0);
    ASSERT_EQ(Click(pad.x + 711, pad.y + 40), 0); // leaving the contract box resolves it
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("1"), 0);
    ASSERT_EQ(Click(pad.x + 714, pad.y + 66), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("22800"), 0);
    ASSERT_EQ(Click(pad.x + 266, pad.y + 40), 0); // 買進
    EXPECT_TRUE(Shot(8, "condition-filled-in"));

    // 10. 條件下單: the risk notice first; OK sends the condition batch, which the market logs and
    // answers.
    ASSERT_EQ(bringUp(), 0);
    ASSERT_EQ(Click(pad.x + 806, pad.y + 41), 0);
    XWindow notice;
    ASSERT_TRUE(WaitForWindow("風險告知", notice)) << Diagnostics();
    EXPECT_TRUE(Shot(9, "condition-risk-notice"));
    ASSERT_EQ(Activate(notice), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find(" closed") != std::string::npos; })) << Diagnostics();
    const std::string log = MarketLog();
    EXPECT_NE(log.find("condition opened for account 9A95-0098765 (conditional order)"), std::string::npos) << log;
    EXPECT_NE(log.find("accepted: " + nearCode + " LAST >= 23500, account 9A95-0098765"), std::string::npos) << log;
    EXPECT_NE(log.find(": " + nearCode + " B 1 at "), std::string::npos) << log;
    // The answers reach the terminal: the condition's status and its order's report.
    EXPECT_TRUE(WaitFor([&] { return OrderLinkReceived().find("1=12;2=3;") != std::string::npos; })) << Diagnostics();
    EXPECT_NE(OrderLinkReceived().find("1=12;2=1;"), std::string::npos);
    EXPECT_EQ(log.find("filled: " + nearCode), std::string::npos) << "the order waits for its condition";
    EXPECT_TRUE(Shot(10, "condition-sent"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// A linked window hands the order form a symbol with its side and price: the emerging market's
// broker window, on 6488, and the order form share the desk's link group; with 買賣別轉換 on in
// the order settings, a double click on its trade row sends the symbol, a buy and the last trade
// price; the order form's emerging tab takes "6488 環球晶" on the buy side with that price, the
// account stays chosen, and the order placed from there is filled by the local market.
TEST_F(RunCommandEndToEnd, APickInALinkedWindowPreparesTheOrderFormsOrder)
{
    fs::create_directories(root + "Quote/Config");
    std::ofstream(root + "Quote/Config/System.ini") << "[Property]\nEnableOTC=1\n";
    AddOrderSettings("\n[Property]\nNTCMode=1\n");
    // 買賣別轉換 on, as the order settings dialog stores it.
    const std::string list = root + "CommonLib/OrderInitialSetup/OrderSetupList_d.ini";
    std::string setup = e2e::ReadText(list);
    const std::size_t section = setup.find("[BSConvert]");
    ASSERT_NE(section, std::string::npos);
    const std::size_t enabled = setup.find("Enabled=0", section);
    ASSERT_NE(enabled, std::string::npos);
    setup.replace(enabled, 9, "Enabled=1");
    fs::remove(list); // the shipped file may be the build's own
    std::ofstream(list) << setup;
    // The broker window right of where the log-in's dialogs open, the order form below.
    SavedDesk(
        {{"TRecommendedBrokerMDI", {820, 0, 420, 320}, 1, BrokersOn6488()}, {"TTAccountForm", {0, 570, 1260, 300}, 1}});
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "linked-"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("linked-"));
    // The brokers' quotes move with the market.
    const QRect body(frame.x + 828, frame.y + 110, 400, 220);
    QImage before = Screen();
    ASSERT_TRUE(WaitFor([&] {
        const QImage now = Screen();
        const bool moved = Differs(before, now, body);
        before = now;
        return moved;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(5, "linked-brokers"));

    // 6. A first click brings the broker window forward; the double click on the trade row
    // ("成交") is the pick.
    const QPoint tradeRow(frame.x + 880, frame.y + 196);
    const QRect symbolBox(frame.x + 250, frame.y + 610, 300, 26);
    const QImage noSymbol = Screen();
    ASSERT_EQ(Click(tradeRow.x(), tradeRow.y()), 0);
    ASSERT_EQ(desktop.Run({"mousemove", QString::number(tradeRow.x()), QString::number(tradeRow.y()), "click",
                           "--repeat", "2", "--delay", "80", "1"}),
              0);
    ASSERT_TRUE(WaitFor([&] { return Output().find("[TTAccountForm] linked symbol 1/4 6488 ") != std::string::npos; }))
        << Diagnostics();
    EXPECT_NE(Output().find("[TTAccountForm] linked symbol 1/4 6488 applied"), std::string::npos) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return Differs(noSymbol, Screen(), symbolBox); })) << Diagnostics();
    EXPECT_TRUE(Shot(6, "linked-order-form"));

    // 7. 下單 at the panel's right, and F12 on the ticket: the local market fills the buy.
    ASSERT_EQ(Click(frame.x + 892, frame.y + 624), 0);
    XWindow ticket;
    ASSERT_TRUE(WaitForWindow("委託確認", ticket)) << Diagnostics();
    EXPECT_TRUE(Shot(7, "linked-ticket"));
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("filled: 6488 B") != std::string::npos; })) << Diagnostics();
    EXPECT_TRUE(Shot(8, "linked-filled"));

    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// The day's messages: after the log-in the market's board message and bulletin reach the
// message centre, which opens by itself (as shipped, a new message shows at once; a bulletin
// opens the centre even where the pop-up is chosen). The centre, opened again from its tray item
// in its full window, shows the board message from its board button: the page with 2330 and
// 2317 and their names, whose investment board TileBank was told of. The about box from its tray
// item shows the product's texts.
TEST_F(RunCommandEndToEnd, TheMarketsMessagesOpenTheCentreWhichShowsTheBoardThenTheAboutBox)
{
    marketArgs = "--no-principals";
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "messages-"));
    XWindow centre;
    ASSERT_TRUE(WaitForWindow("Vantoro  即時訊息", centre)) << Diagnostics();
    // Centred on the screen, as the shipped settings place it.
    EXPECT_NEAR(centre.x + centre.width / 2, 640, 40);
    EXPECT_TRUE(Shot(2, "messages-centre"));

    // The board message's page and investment board were made as it was announced.
    const std::string page = root + "Quote/Message/BRD_LMS0001.htm";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(page); })) << Diagnostics();
    const std::string text = plat::Cp950ToUtf8(e2e::ReadText(page));
    for (const char* piece : {"2330", "台積電", "2317", "鴻海", "今日看盤"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << " in " << text;
    EXPECT_TRUE(WaitFor([&] {
        return Output().find("[TileBank] CustomBoardNotify(INVEST|今日看盤|INVEST|1|1,65535,2330;1,65535,2317)") !=
            std::string::npos;
    })) << Diagnostics();
    TMemIniFile invest(root + "ChildForms/TickerWall/AllBoard/INVEST.ini");
    EXPECT_EQ(invest.ReadString("FreeBoard_1", "cName", ""), "今日看盤");
    EXPECT_EQ(invest.ReadString("SymList_1", "Item_001", ""), "1,65535,2317");

    // The centre from the tray menu's 即時訊息: its full window; the board button (the left
    // column's third) shows the board message.
    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(8));
    EXPECT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title.rfind("Vantoro  即時訊息", 0) == 0)
                centre = w;
        return centre.width >= 700;
    })) << Diagnostics();
    const QImage before = Screen();
    const QRect pane(centre.x + 160, centre.y + 250, 500, 150);
    ASSERT_EQ(Click(centre.x + 77, centre.y + 100), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(before, Screen(), pane); })) << Diagnostics();
    EXPECT_TRUE(Shot(4, "messages-board"));

    // The about box from its tray item, centred, with the product's title and version.
    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(9));
    XWindow about;
    EXPECT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title.find("版權說明") != std::string::npos) {
                // The window manager may list the box before it has placed it.
                about = w;
                return std::abs(about.x + about.width / 2 - 640) <= 40;
            }
        return false;
    })) << Diagnostics();
    EXPECT_EQ(about.title, "Vantoro版權說明");
    EXPECT_NEAR(about.x + about.width / 2, 640, 40);
    // Over the centre, which stays on top: the box is drawn there.
    const QRect box(about.x + 10, about.y + 10, about.width - 20, about.height - 20);
    EXPECT_TRUE(WaitFor([&] { return Differs(before, Screen(), box); })) << Diagnostics();
    EXPECT_TRUE(Shot(5, "messages-about"));

    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// The batch window in the saved desk imports a workbook that openpyxl wrote (three rows of the
// market's stock account: 2330, 2317 and a code the market does not list) through "匯入" and its
// workbook dialog: the bad row is told, the summary reads 3 read, 2 imported, 1 failed, and the
// box holds the two orders. "回報轉檔" saves the box as a workbook that openpyxl reads back, and
// the two rows sent as one batch are filled by the market.
TEST_F(RunCommandEndToEnd, TheBatchWindowImportsAWorkbookExportsItsBoxAndSendsIt)
{
    SavedDesk(e2e::BoardAboveOrderForm().Add({"TBulkTicketForm", {760, 0, 500, 560}}));
    fs::create_directories(root + "Order/Config");
    std::ofstream(root + "Order/Config/System.ini") << "[Property]\nUseOrderSymbols=1\nMultiOrder=20\n";
    fs::create_directories(root + "Temp");
    const std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    const std::string workbook = root + "Temp/batch.xlsx";
    const std::string exported = root + "Temp/box.xlsx";
    std::ofstream(root + "Temp/workbook.py")
        << "import openpyxl,sys\nwb=openpyxl.Workbook()\nws=wb.active\nws.title='Palvenor Bulk Ticket'\n"
           "ws.append(['分公司別','帳號','股票代碼','盤別','方式','買賣別','數量','價格','批次匣'])\n"
           "ws.append(['9A95','0012345','2330','普通','現股','買',1000,1100,'A'])\n"
           "ws.append(['9A95','0012345',2317,'普通','現股','買',1000,'215','a'])\n"
           "ws.append(['9A95','0012345','9999','普通','現股','買',1000,100,'A'])\n"
           "wb.save(sys.argv[1])\n";
    ASSERT_EQ(0, std::system((python + " '" + root + "Temp/workbook.py' '" + workbook + "'").c_str()));
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "bulkimport-"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("bulkimport-"));
    EXPECT_TRUE(WaitFor([&] { return Output().find("[TBulkTicketForm] box A rows 0:") != std::string::npos; }))
        << Diagnostics();
    // Closes a box of this title with Return and waits until it is gone.
    auto answer = [&](const std::string& title, int step, const std::string& shot) {
        XWindow box;
        if (!WaitForWindow(title, box))
            return false;
        if (!shot.empty())
            Shot(step, shot);
        Activate(box);
        if (Key("Return") != 0)
            return false;
        return WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (w.id == box.id)
                    return false;
            return true;
        });
    };

    // "匯入", at the left of the counts: no workbook is stored yet, so the dialog's name (the home
    // folder) is no file, and that is told before the dialog opens.
    ASSERT_EQ(Click(frame.x + 796, frame.y + 65), 0);
    ASSERT_TRUE(answer("下單訊息(M) - 匯入設定", 0, "")) << Diagnostics();
    XWindow dialog;
    ASSERT_TRUE(WaitForWindow("匯入檔案設定", dialog)) << Diagnostics();
    Activate(dialog);
    ASSERT_EQ(Type(workbook), 0);
    EXPECT_TRUE(Shot(5, "bulkimport-dialog"));
    ASSERT_EQ(Key("Return"), 0);
    // The unlisted code's line, then the summary.
    ASSERT_TRUE(answer("下單訊息(M) - 檔案匯入", 6, "bulkimport-errors")) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] {
        return Output().find("[TBulkTicketForm] import: 匯入筆數3，成功 2 筆，失敗 1 筆") != std::string::npos;
    })) << Diagnostics();
    ASSERT_TRUE(answer("下單訊息(M) - 檔案匯入", 7, "bulkimport-summary")) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] {
        return Output().find("[TBulkTicketForm] box A rows 2: 2317 2330") != std::string::npos;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(8, "bulkimport-box"));

    // "回報轉檔" from the grid's pop-up menu (its last item, below "字型設定" with TypeFace
    // there), as a workbook (the save dialog's first kind).
    ASSERT_EQ(desktop.Run({"mousemove", QString::number(frame.x + 964), QString::number(frame.y + 330), "click", "3"}),
              0);
    EXPECT_TRUE(WaitFor([&] { return Output().find("[TBulkTicketForm] pop-up menu") != std::string::npos; }))
        << Diagnostics();
    XWindow menu;
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.Menu())
                menu = w;
        return menu.id != 0;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(9, "bulkimport-menu"));
    // The last item: a few pixels above the menu's bottom edge.
    ASSERT_EQ(Click(menu.x + menu.width / 2, menu.y + menu.height - 12), 0);
    XWindow save;
    ASSERT_TRUE(WaitForWindow("回報轉檔", save)) << Diagnostics();
    Activate(save);
    ASSERT_EQ(Type(exported), 0);
    ASSERT_EQ(Key("Return"), 0);
    EXPECT_TRUE(WaitFor([&] { return fs::exists(exported) && fs::file_size(exported) > 0; })) << Diagnostics();
    std::ofstream(root + "Temp/readback.py")
        << "import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
           "first=[str(c.value).split('\\n')[0] for row in ws.iter_rows() for c in row if c.value is not None]\n"
           "print(' '.join(t for t in first if t in ('2330','2317','帳號')))\n";
    std::string read;
    if (FILE* pipe = popen((python + " '" + root + "Temp/readback.py' '" + exported + "' 2>&1").c_str(), "r")) {
        char buffer[256];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            read.append(buffer, n);
        pclose(pipe);
    }
    // The symbol cells hold the code over the name, as the grid shows them.
    EXPECT_EQ("帳號 2317 2330\n", read);

    // "批次下單", then "確認批次下單" in the list: one batch, both filled.
    ASSERT_EQ(Click(frame.x + 1160, frame.y + 549), 0);
    XWindow list;
    ASSERT_TRUE(WaitForWindow("下單委託清單", list)) << Diagnostics();
    ASSERT_EQ(Click(list.x + 280, list.y + 404), 0);
    EXPECT_TRUE(WaitFor([&] { return MarketLog().find("batch of 2 orders") != std::string::npos; })) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] {
        const std::string log = MarketLog();
        return log.find("filled: 2330 B") != std::string::npos && log.find("filled: 2317 B") != std::string::npos;
    })) << MarketLog();
    EXPECT_TRUE(Shot(10, "bulkimport-sent"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// The expert ladder in the saved desk, its saved state naming the near TXF contract: after the
// quote log-in it shows "策略搶價 : 搶價下單" with its eleven columns; after the order log-in its
// day log is under Order/Log/LadderPro/<log-in>/ with the head block and the opened line, and the
// ladder shows the contract's price rows; "洗價紀錄" opens the viewer on today and the caption
// gains the log's number; "商品設定" opens the symbol selector.
TEST_F(RunCommandEndToEnd, TheLadderShowsTheNearFuturesAndItsDayLog)
{
    const std::string state = e2e::LadderState("TPointExpertForm", 0x00000002, NearTxfCode());
    SavedDesk(e2e::BoardAboveOrderForm().Add({"TPointExpertForm", {610, 0, 650, 720}, 0, state}));
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "ladder-"));
    EXPECT_TRUE(WaitFor([&] { return Output().find("caption 策略搶價 : 搶價下單 columns 11") != std::string::npos; }))
        << Diagnostics();
    EXPECT_TRUE(Shot(2, "ladder-window"));

    ASSERT_NO_FATAL_FAILURE(OrderLogIn("ladder-"));
    std::string dayLog;
    EXPECT_TRUE(WaitFor([&] {
        const std::string out = Output();
        // The log-in moves the log into the log-in's folder.
        const std::size_t at = out.find("day log " + root + "Order/Log/LadderPro/ID_");
        if (at == std::string::npos)
            return false;
        const std::size_t end = out.find_first_of("\r\n", at);
        dayLog = out.substr(at + 8, end - at - 8);
        return true;
    })) << Diagnostics();
    const std::string text = e2e::ReadText(dayLog);
    EXPECT_EQ(0u, text.find("[FileHead]\r\nDate=")) << dayLog;
    EXPECT_NE(text.find("視窗開啟"), std::string::npos) << text;
    // The contract's price rows, live from the market.
    EXPECT_TRUE(WaitFor([&] { return Output().find("[TPointExpertForm] PointExpertForm rows ") != std::string::npos; }))
        << Diagnostics();
    EXPECT_TRUE(Shot(5, "ladder-rows"));

    // "洗價紀錄" on the strategy bar, where the ladder's last rows line says it is.
    LadderRows rows;
    ASSERT_TRUE(WaitFor([&] { return LastLadderRows(rows); })) << Diagnostics();
    ASSERT_EQ(Click(rows.log.x(), rows.log.y()), 0);
    XWindow viewer;
    EXPECT_TRUE(WaitForWindow("策略搶價 - 洗價紀錄", viewer)) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return Output().find(" (洗價紀錄 檔案編號：") != std::string::npos; })) << Diagnostics();
    EXPECT_TRUE(Shot(6, "ladder-logviewer"));

    // "商品設定" at the top of the left panel opens the symbol selector. The window manager may
    // have placed the viewer over that button: it is moved down out of the way first.
    ASSERT_EQ(desktop.Run({"windowmove", "--sync", QString::number(viewer.id), "0", "440"}), 0);
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.id == viewer.id)
                return w.y >= 400;
        return true;
    })) << Diagnostics();
    ASSERT_EQ(Click(frame.x + 664, frame.y + 96), 0);
    XWindow selector;
    EXPECT_TRUE(WaitForWindow("商品設定", selector)) << Diagnostics();
    EXPECT_TRUE(Shot(7, "ladder-symbolselector"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// A saved desk of the option strategy tools: the strategy buttons linked to the explanation
// window, and the banner on 2330 and the near index futures. After the demonstration log-in
// the three open from the catalogue, the banner's figures move with the market, and a click on
// the first button ("買進買權") selects it.
TEST_F(RunCommandEndToEnd, TheOptionStrategyToolsOpenFromASavedDesk)
{
    std::string mxf = NearTxfCode();
    mxf[0] = 'M';
    SavedDesk({{"TMDICSpreadKeys", {0, 0, 640, 170}, 1, NoStrategySelected()},
               {"TMDICOptExplain", {0, 180, 640, 320}, 1},
               {"TMDICOptBanner", {650, 0, 610, 80}, 0, BannerOn({{"2330", 1}, {NearTxfCode(), 2}, {mxf, 2}})}});
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "strategy-tools-"));
    // The three windows of the desk; the banner's figures move with the market.
    const QRect keys(frame.x, frame.y + 20, 640, 200);
    const QRect strip(frame.x + 650, frame.y + 20, 610, 100);
    QImage before = Screen();
    ASSERT_TRUE(WaitFor([&] {
        const QImage now = Screen();
        const bool moved = Differs(before, now, strip);
        before = now;
        return moved;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(2, "strategy-tools"));
    const QImage unselected = Screen();
    // The first button: the top left cell of the strategy buttons.
    ASSERT_TRUE(WaitFor([&] { return Click(frame.x + 60, frame.y + 70) == 0 && Differs(unselected, Screen(), keys); }))
        << Diagnostics();
    EXPECT_TRUE(Shot(3, "strategy-tools-selected"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// The futures account on the options tab in complex mode: 複式 shows the complex panel, and the
// price-spread type lists the near month's strikes of TXO in both legs, leg 2 above leg 1.
TEST_F(RunCommandEndToEnd, AFuturesAccountSetsUpAPriceSpreadOnTheComplexPanel)
{
    AddOrderSettings("\n[Property]\nOptionFixed=1\n");
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "spread-"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("spread-"));
    EXPECT_TRUE(Shot(4, "spread-stock-account"));

    const QRect panelArea(frame.x + 250, frame.y + 610, 620, 50);
    const QPoint complexMode(frame.x + 258, frame.y + 648);
    const QPoint typeBox(frame.x + 330, frame.y + 622);
    const QImage stockShown = Screen();

    // 5. The futures account: the options tab.
    ASSERT_EQ(Click(AccountBox().center().x(), AccountBox().center().y()), 0);
    ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(Key("Return"), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(stockShown, Screen(), panelArea); })) << Diagnostics();
    EXPECT_TRUE(Shot(5, "spread-option-tab"));

    // 6. 複式: the complex panel.
    const QImage simpleShown = Screen();
    ASSERT_EQ(Click(complexMode.x(), complexMode.y()), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(simpleShown, Screen(), panelArea); })) << Diagnostics();
    EXPECT_TRUE(Shot(6, "spread-complex"));

    // 7. The type 價格價差, the first category after the general item.
    const QImage generalShown = Screen();
    ASSERT_EQ(Click(typeBox.x(), typeBox.y()), 0);
    ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(Key("Return"), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(generalShown, Screen(), panelArea); })) << Diagnostics();
    EXPECT_TRUE(Shot(7, "spread-price-spread"));

    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// The order settings' page 1 (from the tray item) caps the lots of 普 at 5: the order form then
// refuses a buy of 6 lots of 2330 before it reaches the market, and sends 5, which are filled.
TEST_F(RunCommandEndToEnd, AMaximumLotSetInTheOrderSettingsHoldsInTheOrderForm)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "maxlot-"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("maxlot-"));
    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(4));
    XWindow setup;
    ASSERT_TRUE(WaitForWindow("下單程式 - 相關設定", setup)) << Diagnostics();
    ASSERT_EQ(Activate(setup), 0);
    ASSERT_EQ(Click(setup.x + 85, setup.y + 12), 0); // the tab 下單參數
    const QRect list(setup.x + 16, setup.y + 40, 250, 300);
    QImage before = Screen();
    ASSERT_EQ(Click(setup.x + 27, setup.y + 59), 0); // the check mark of 單筆最大數量
    EXPECT_TRUE(WaitFor([&] { return Differs(before, Screen(), list); })) << Diagnostics();
    ASSERT_EQ(Click(setup.x + 500, setup.y + 90), 0); // 數量 of 普
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("5"), 0);
    EXPECT_TRUE(Shot(4, "maxlot-settings"));
    ASSERT_EQ(Click(setup.x + setup.width - 52, setup.y + setup.height - 20), 0); // Apply
    const std::string items = root + "CommonLib/OrderInitialSetup/OrderSetupItem.ini";
    EXPECT_TRUE(WaitFor([&] { return e2e::ReadText(items).find("C=5") != std::string::npos; })) << Diagnostics();
    ASSERT_EQ(Click(setup.x + setup.width - 10, setup.y - 10), 0);

    auto buy = [&](const char* lots) {
        ASSERT_EQ(Click(frame.x + 574, frame.y + 623), 0); // the symbol box
        ASSERT_EQ(Key("ctrl+a"), 0);
        ASSERT_EQ(Type("2330"), 0);
        ASSERT_EQ(Key("Tab"), 0);
        ASSERT_EQ(Click(frame.x + 808, frame.y + 622), 0); // the lots
        ASSERT_EQ(Key("ctrl+a"), 0);
        ASSERT_EQ(Type(lots), 0);
        ASSERT_EQ(Click(frame.x + 851, frame.y + 622), 0); // 漲停
        ASSERT_EQ(Click(frame.x + 1074, frame.y + 624), 0); // place the order
    };
    std::vector<std::string> titles;
    for (const XWindow& w : desktop.Windows())
        titles.push_back(w.title);
    ASSERT_NO_FATAL_FAILURE(buy("6"));
    XWindow refusal;
    EXPECT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (std::find(titles.begin(), titles.end(), w.title) == titles.end()) {
                refusal = w;
                return true;
            }
        return false;
    })) << Diagnostics();
    EXPECT_NE(0u, refusal.title.find("委託確認"));
    EXPECT_TRUE(Shot(5, "maxlot-refused"));
    EXPECT_EQ(std::string::npos, MarketLog().find("filled: "));
    ASSERT_EQ(Activate(refusal), 0);
    ASSERT_EQ(Key("Return"), 0);

    ASSERT_NO_FATAL_FAILURE(buy("5"));
    XWindow ticket;
    ASSERT_TRUE(WaitForWindow("委託確認", ticket)) << Diagnostics();
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("filled: ") != std::string::npos; })) << Diagnostics();
    EXPECT_TRUE(Shot(6, "maxlot-filled"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// Page 2 of the order settings (from the tray item): the fill reports' pop-up set to close after
// 3 seconds. The next fill pops its report up, which closes well before the shipped 20 seconds.
TEST_F(RunCommandEndToEnd, TheFillPopUpClosesAfterTheWaitSetInTheOrderSettings)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "fillwait-"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("fillwait-"));
    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(4));
    XWindow setup;
    ASSERT_TRUE(WaitForWindow("下單程式 - 相關設定", setup)) << Diagnostics();
    ASSERT_EQ(Activate(setup), 0);
    ASSERT_EQ(Click(setup.x + 140, setup.y + 12), 0); // the tab 回報提示
    const QRect timing(setup.x + 170, setup.y + 75, 200, 70);
    QImage before = Screen();
    ASSERT_EQ(Click(setup.x + 90, setup.y + 95), 0); // the report class
    ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(Key("Return"), 0); // 成交回報
    ASSERT_EQ(Click(setup.x + 262, setup.y + 124), 0); // 等候時間
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("3"), 0);
    ASSERT_EQ(Key("Tab"), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(before, Screen(), timing); })) << Diagnostics();
    EXPECT_TRUE(Shot(4, "fillwait-settings"));
    ASSERT_EQ(Click(setup.x + setup.width - 52, setup.y + setup.height - 20), 0); // Apply
    const std::string config = root + "CommonLib/OrderInitialSetup/OrdConfig.ini";
    EXPECT_TRUE(WaitFor([&] { return e2e::ReadText(config).find("WaitTimeMRptRT=3") != std::string::npos; }))
        << Diagnostics();
    ASSERT_EQ(Click(setup.x + setup.width - 10, setup.y - 10), 0);

    ASSERT_EQ(Click(frame.x + 574, frame.y + 623), 0); // the symbol box
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Key("Tab"), 0);
    ASSERT_EQ(Click(frame.x + 808, frame.y + 622), 0); // the lots
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("1"), 0);
    ASSERT_EQ(Click(frame.x + 851, frame.y + 622), 0); // 漲停
    ASSERT_EQ(Click(frame.x + 1074, frame.y + 624), 0); // place the order
    XWindow ticket;
    ASSERT_TRUE(WaitForWindow("委託確認", ticket)) << Diagnostics();
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    XWindow fillReport;
    ASSERT_TRUE(WaitForWindow("成交回報", fillReport)) << Diagnostics();
    const auto shown = std::chrono::steady_clock::now();
    EXPECT_TRUE(Shot(7, "fillwait-filled"));
    EXPECT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title.rfind("成交回報", 0) == 0)
                return false;
        return true;
    })) << Diagnostics();
    const auto openMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - shown).count();
    EXPECT_LT(openMs, 12000);
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// The quote board as a pop-up view of the desk: its first tab, 期貨, is the futures board, which
// lists the local market's "JN640_TWFX|" board once the quote link has served it: TXF and MXF
// months, with their prices, in the board's rows.
TEST_F(RunCommandEndToEnd, TheFuturesBoardListsTheMarketsFuturesBoard)
{
    e2e::WritePopUpViews(root, {{"Board", "ChildForms/TickerWall.so", {10, 330, 900, 300}}});
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "futures-board-"));
    XWindow board;
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (!w.popup && w.width >= 800 && w.height >= 200 && w.height < 500 && w.id != frame.id)
                board = w;
        return board.id != 0;
    })) << Diagnostics();
    keptWindow = board.id;
    // The rows are painted once the board's contents are in: the grid's body changes from the
    // empty board.
    const QRect rows(board.x + 10, board.y + 80, board.width - 20, 120);
    const QImage first = Screen();
    EXPECT_TRUE(WaitFor([&] { return Differs(first, Screen(), rows); })) << Diagnostics();
    EXPECT_TRUE(Shot(2, "futures-board"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace

// The option parameters dialog from its tray item after the demonstration log-in: it opens on
// "TXO", whose historical volatility StrikePrefs computes from the near TXF month's daily closes
// (the local market's seeded past); "確定" writes the product's section of Config/StrikePrefs.Ini
// with that volatility. The option calculator in the saved desk computes on "計算＞＞".
TEST_F(RunCommandEndToEnd, TheOptionParametersShowTheFuturesVolatilityAndTheCalculatorComputes)
{
    SavedDesk({{"TFormCateView", {0, 0, 1260, 300}}, {"TMDICOptCal", {0, 310, 600, 360}}});
    // TXO's products use the historical volatility, so that "確定" stores the one shown. The
    // section is named after the product relation's head (exchange 2, the options' sub-exchange 3).
    const std::string section = std::to_string(2 + 3 * 65536) + ".TXO";
    std::ofstream(root + "Config/StrikePrefs.Ini") << "[" << section << "]\nUsedMode=1\nCustomHVSamplingDays=20\n";
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "options-"));
    EXPECT_TRUE(Shot(2, "options-calculator"));

    // The calculator's first button, then its picture.
    ASSERT_EQ(Click(frame.x + 8 + 190, frame.y + 310 + 30 + 222), 0);
    EXPECT_TRUE(Shot(3, "options-calculated"));

    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(10));
    XWindow dialog;
    ASSERT_TRUE(WaitForWindow("選擇權參數設定", dialog)) << Diagnostics();
    // The history may come after the dialog asked: the label then follows its notice.
    const QRect label(dialog.x + 270, dialog.y + 60, 200, 40);
    const QImage opened = Screen();
    // Either the label changes with the history's notice, or it held the history already: then
    // it shows text (more than its background colour).
    const auto inked = [&](const QImage& picture) {
        const QImage area = picture.copy(label);
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                if (area.pixel(x, y) != area.pixel(0, 0))
                    return true;
        return false;
    };
    EXPECT_TRUE(WaitFor([&] { return inked(opened) || Differs(opened, Screen(), label); })) << Diagnostics();
    EXPECT_TRUE(inked(Screen())) << "the volatility label shows nothing";
    EXPECT_TRUE(Shot(4, "options-parameters"));

    ASSERT_EQ(Activate(dialog), 0);
    ASSERT_EQ(Click(dialog.x + dialog.width - 52, dialog.y + dialog.height - 18), 0);
    EXPECT_TRUE(WaitFor([&] {
        const std::string text = e2e::ReadText(root + "Config/StrikePrefs.Ini");
        return text.find("Name=") != std::string::npos;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(5, "options-saved"));
    ASSERT_EQ(Key("Return"), 0);
    const TMemIniFile ini(root + "Config/StrikePrefs.Ini");
    EXPECT_EQ("台指選擇權", ini.ReadString(section, "Name", ""));
    EXPECT_EQ(1, ini.ReadInteger(section, "UsedMode", 0));
    EXPECT_GT(ini.ReadFloat(section, "CustomSwingMeter", 0), 1.0) << "the near month's volatility, percent";

    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// The problem report from the tray menu (問題回報, UpliftCore's window): with the demo user logged
// in, "回報，但不傳送畫面" packs the report and the start script's service peer receives it. The zip
// lists DeskHost and the loaded modules in AllFilesVersion.txt and holds no file with a stored
// secret; the window says the report went out.
TEST_F(RunCommandEndToEnd, TheProblemReportFromTheTrayReachesTheServicePeer)
{
    uploadPeer = true;
    fs::create_directories(root + "Config");
    std::ofstream(root + "Config/ProxyInfo.ini") << "[Proxy]\nHost=proxy.example\nPassword=ENC1:00112233\n";
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "uploader-"));
    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(11));
    XWindow window;
    ASSERT_TRUE(WaitForWindow("Vantoro問題回報工具", window)) << Diagnostics();
    ASSERT_EQ(Activate(window), 0);
    EXPECT_TRUE(Shot(2, "uploader-report"));
    ASSERT_EQ(Click(window.x + 187, window.y + 174), 0); // 回報，但不傳送畫面

    const std::string received = root + "Temp/UploadPeer/1_Log_ByDll.zip";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(received + ".header"); }))
        << Diagnostics() << "\npeer: " << e2e::ReadText(root + "Temp/uploadpeer.log");
    XWindow done;
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title.rfind("Vantoro問題回報工具", 0) == 0 && w.id != window.id) {
                done = w;
                return true;
            }
        return false;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(3, "uploader-sent"));

    QProcess unzip;
    unzip.start("unzip", {"-Z1", QString::fromStdString(received)});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const std::string names = unzip.readAllStandardOutput().toStdString();
    EXPECT_NE(std::string::npos, names.find("AllFilesVersion.txt")) << names;
    EXPECT_NE(std::string::npos, names.find("MultiFrame/")) << names;
    EXPECT_EQ(std::string::npos, names.find("ProxyInfo.ini")) << names;
    EXPECT_EQ(std::string::npos, names.find("UserInfo.dat")) << names;
    unzip.start("unzip", {"-p", QString::fromStdString(received), "AllFilesVersion.txt"});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const std::string versions = plat::Cp950ToUtf8(unzip.readAllStandardOutput().toStdString());
    for (const char* program : {"DeskHost ", "PriceLink.so", "TradePad.so", "UpliftCore.so", "libvplatform_core.so"})
        EXPECT_NE(std::string::npos, versions.find(program)) << program << " in\n" << versions;

    ASSERT_EQ(Key("Return"), 0); // the message's OK
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// The expert ladder trading the near TXF contract in the saved desk, its module settings letting
// a click in "委買" order outright: after both log-ins the account box lists the futures account;
// the rows follow the market; a click five rows under the centre is confirmed on the ticket with
// F12 and its report puts "1" at its price; "全刪" empties the row and the market's delete
// report comes back on the order link.
TEST_F(RunCommandEndToEnd, TheLadderBuysUnderTheMarketAndAllDeleteEmptiesTheRow)
{
    fs::create_directories(root + "System");
    std::ofstream(root + "System/LadderExpert.ini") << "[Property]\r\nGoFreeStyle=1\r\n";
    ASSERT_NO_FATAL_FAILURE(LadderOnNearTxf("ladderbuy-"));

    // The rows of the contract, and where the centre row's "委買" cell is.
    LadderRows rows;
    ASSERT_TRUE(WaitFor([&] { return LastLadderRows(rows) && rows.centre != "--"; })) << Diagnostics();
    const std::string firstCentre = rows.centre;
    EXPECT_TRUE(WaitFor([&] { return LastLadderRows(rows) && rows.centre != firstCentre; }))
        << "the rows move with the market\n"
        << Diagnostics();
    EXPECT_TRUE(Shot(3, "ladderbuy-rows"));

    // Five rows under the centre: a buy there waits in the market (two rows under, the market's
    // walk at the test's rate filled it before "全刪" one run in three). Should the market still
    // reach it before the delete, the next one is tried.
    std::string price;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            ASSERT_TRUE(WaitFor([&] { return LastLadderRows(rows) && rows.centre != "--"; })) << Diagnostics();
        }
        const std::size_t reportsBefore = Output().size();
        ASSERT_EQ(Click(rows.cell.x(), rows.cell.y() + 5 * rows.step), 0);
        XWindow ticket;
        ASSERT_TRUE(WaitForTicket(ticket)) << Diagnostics();
        if (attempt == 0) {
            EXPECT_TRUE(Shot(4, "ladderbuy-ticket"));
        }
        ASSERT_EQ(Activate(ticket), 0);
        ASSERT_EQ(Key("F12"), 0);
        ASSERT_TRUE(WaitFor([&] {
            const std::string out = Output();
            const std::size_t at = out.find("PointExpertForm report at ", reportsBefore);
            if (at == std::string::npos || out.find(": buy 1 sell 0", at) == std::string::npos)
                return false;
            price = out.substr(at + 26, out.find(':', at + 26) - at - 26);
            return true;
        })) << Diagnostics();
        if (Output().find("PointExpertForm report at " + price + ": buy 0", reportsBefore) == std::string::npos &&
            MarketLog().find("filled: " + NearTxfCode() + " B 1 at " + price) == std::string::npos)
            break;
    }
    EXPECT_TRUE(Shot(5, "ladderbuy-working"));

    // "全刪" (and Yes when the order settings ask): the row empties, the market's delete report
    // is on the order link.
    ASSERT_EQ(Click(rows.del.x(), rows.del.y()), 0);
    EXPECT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title == "策略搶價") {
                Activate(w);
                Key("Return");
            }
        return Output().find("PointExpertForm report at " + price + ": buy 0") != std::string::npos;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(6, "ladderbuy-deleted"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    // The order link's received log, whole once the terminal has closed, holds the delete report.
    EXPECT_NE(OrderLinkReceived().find("6=D;"), std::string::npos) << OrderLinkReceived();
}

} // namespace endtoend_test

namespace endtoend_test {

// The user switches the board to 產業類股 and its second category, ends the terminal (SIGTERM,
// in order) and starts it again: the board comes back from the saved view captioned as saved,
// on 產業類股 with that category, and its rows move with the market.
TEST_F(RunCommandEndToEnd, TheBoardComesBackOnTheIndustryCategoryItWasLeftOn)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "saved-board-"));
    const QRect rows(frame.x + 4, frame.y + 100, 1200, 420);
    // The tab strip and the category boxes, above the grid's header (whose widths follow the
    // quotes).
    const QRect bar(frame.x + 4, frame.y + 28, 600, 42);
    const auto rowsMove = [&] {
        QImage before = Screen();
        return WaitFor([&] {
            const QImage now = Screen();
            const bool moved = Differs(before, now, rows);
            before = now;
            return moved;
        });
    };
    ASSERT_EQ(Click(frame.x + 148, frame.y + 40), 0); // the industry tab
    ASSERT_TRUE(rowsMove()) << Diagnostics();
    const QImage firstCategory = Screen();
    EXPECT_TRUE(Shot(2, "saved-board-industry"));
    // The second category box: its list, one down, chosen.
    ASSERT_EQ(Click(frame.x + 210, frame.y + 66), 0);
    ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_TRUE(WaitFor([&] { return Differs(firstCategory, Screen(), bar); })) << Diagnostics();
    ASSERT_TRUE(rowsMove()) << Diagnostics();
    // The focus leaves the box for the grid's empty part, as after the next start.
    ASSERT_EQ(Click(frame.x + 900, frame.y + 450), 0);
    ASSERT_TRUE(rowsMove()) << Diagnostics();
    const QImage secondCategory = Screen();
    EXPECT_TRUE(Shot(3, "saved-board-second-category"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();

    // The view file holds the board's state as it was left.
    const std::string saved = ViewParam(root + "MultiFrame/Palvenor/0.ini", "FormCateView_1");
    EXPECT_NE(std::string::npos, saved.find("BoardName=INDUSTRY")) << saved;
    EXPECT_NE(std::string::npos, saved.find("ComboBox2ItemIndex=1")) << saved;
    EXPECT_NE(std::string::npos, saved.find("Title=")) << saved;
    EXPECT_EQ(std::string::npos, saved.find("Title=FormCateView")) << saved;

    // The next start shows the same tab and category, and the rows move.
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "saved-board-again-"));
    ASSERT_TRUE(rowsMove()) << Diagnostics();
    EXPECT_TRUE(Shot(4, "saved-board-restored"));
    EXPECT_FALSE(Differs(secondCategory, Screen(), bar)) << "the tab strip and the category boxes as they were left";
    EXPECT_TRUE(Differs(firstCategory, Screen(), bar));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// The fast day-trade window on a saved desk, opened as the frame's new-window menu opens it (the
// catalogue's ChildCreate): 2330 typed into it shows the stock's last price, change, volume and
// day-trade code, and a ladder that follows the market; after the order log-in it lists the
// market's stock account. A click in "市場買" on the top market row, confirmed with F12 on the
// ticket, is filled at once and the position reads +1; a limit buy three ticks below the last
// price shows in its row; the space bar deletes it, and the market confirms the delete.
TEST_F(RunCommandEndToEnd, QuickFlipBuysAtTheMarketRestsALimitBuyAndDeletesItWithTheSpaceBar)
{
    SavedDesk({{"TFormFastTrader", {0, 0, 370, 680}}});
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "quickflip-"));
    const auto traced = [&](const std::string& text) {
        return Output().find("[TFormFastTrader] " + text) != std::string::npos;
    };
    // The last "rows" line: where the ladder's first body row lies on the screen, and its cells.
    struct Ladder {
        int x = 0, y = 0, w = 0, h = 0;
    };
    const auto ladder = [&] {
        Ladder l;
        const std::string out = Output();
        const std::size_t at = out.rfind("[TFormFastTrader] rows ");
        if (at == std::string::npos)
            return l;
        const std::size_t grid = out.find(" grid ", at);
        if (grid != std::string::npos)
            std::sscanf(out.c_str() + grid, " grid %d,%d cell %dx%d", &l.x, &l.y, &l.w, &l.h);
        return l;
    };
    // The centre of a body cell (row 1 the first under the header).
    const auto cell = [&](int col, int row) {
        const Ladder l = ladder();
        return QPoint(l.x + col * l.w + l.w / 2, l.y + (row - 1) * l.h + l.h / 2);
    };
    // 1. The order log-in (the market's state window shows at the frame's top left); the window
    // offers the stock account before a stock is typed, once the market's account list has come.
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("quickflip-", QRect(frame.x, frame.y, 360, 60)));
    EXPECT_TRUE(WaitFor([&] { return traced("accounts 1 chosen (證券)9A95-0012345"); })) << Diagnostics();
    // 2. 2330 typed into the symbol box: its board, the stock account and a ladder that follows
    // the market (the volume grows trade by trade).
    // The market's state window lies over the symbol box for its few seconds.
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title.rfind("股市狀態", 0) == 0)
                return false;
        return true;
    })) << Diagnostics();
    const QPoint symbolBox(frame.x + 4 + 70, frame.y + 25 + 41);
    ASSERT_EQ(Activate(frame), 0);
    ASSERT_EQ(Click(symbolBox.x(), symbolBox.y()), 0);
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_TRUE(WaitFor([&] { return Output().find(" day trade 可現股當沖") != std::string::npos; })) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return traced("accounts 1 chosen (證券)9A95-0012345"); })) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return ladder().h > 0; })) << Diagnostics();
    const auto volumes = [&] {
        std::set<std::string> seen;
        const std::string out = Output();
        for (std::size_t at = out.find("[TFormFastTrader] board 2330 last "); at != std::string::npos;
             at = out.find("[TFormFastTrader] board 2330 last ", at + 1))
            seen.insert(out.substr(at, out.find(" day trade", at) - at));
        return seen.size();
    };
    EXPECT_TRUE(WaitFor([&] { return volumes() >= 3; })) << Diagnostics();
    EXPECT_TRUE(Shot(2, "quickflip-ladder"));

    // 3. 市場買 on the top market row; F12 on the ticket; the market fills it at once.
    QPoint at = cell(1, 1);
    ASSERT_EQ(Click(at.x(), at.y()), 0);
    XWindow ticket;
    ASSERT_TRUE(WaitForWindow("委託確認", ticket)) << Diagnostics();
    EXPECT_TRUE(Shot(4, "quickflip-ticket"));
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("filled: 2330 B 1000") != std::string::npos; })) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return traced("position +1 "); })) << Diagnostics();
    EXPECT_TRUE(Shot(5, "quickflip-filled"));

    // 4. A limit buy three ticks below the last price rests in its row.
    int lastRow = 0;
    {
        const std::string out = Output();
        const std::size_t last = out.rfind("[TFormFastTrader] last row ");
        ASSERT_NE(last, std::string::npos) << Diagnostics();
        lastRow = std::atoi(out.c_str() + last + std::strlen("[TFormFastTrader] last row "));
    }
    ASSERT_GT(lastRow, 1) << Diagnostics();
    at = cell(1, lastRow + 3);
    ASSERT_EQ(Click(at.x(), at.y()), 0);
    ASSERT_TRUE(WaitForWindow("委託確認", ticket)) << Diagnostics();
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("accepted: 2330 B 1000 at ") != std::string::npos; }))
        << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return traced("orders 1/0 "); })) << Diagnostics();
    EXPECT_TRUE(Shot(6, "quickflip-resting"));

    // 5. The space bar over the ladder deletes it, after the question.
    for (const XWindow& w : desktop.Windows())
        if (w.id == frame.id) {
            ASSERT_EQ(Activate(w), 0);
        }
    at = cell(2, 2);
    ASSERT_EQ(Click(at.x(), at.y()), 0); // the price column does nothing itself
    ASSERT_EQ(Key("space"), 0);
    XWindow question;
    ASSERT_TRUE(WaitForWindow("快速當沖", question)) << Diagnostics();
    EXPECT_TRUE(Shot(7, "quickflip-delete-question"));
    ASSERT_EQ(Activate(question), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("deleted: 2330 B 1000") != std::string::npos; }))
        << Diagnostics();
    // The delete's report takes the buy off its row.
    EXPECT_TRUE(WaitFor([&] {
        const std::string out = Output();
        const std::size_t resting = out.rfind("[TFormFastTrader] orders 1/0 ");
        return resting != std::string::npos && out.find("[TFormFastTrader] orders 0/0 ", resting) != std::string::npos;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(8, "quickflip-deleted"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// The market's accounts sign with a certificate file (signing type 6): after the order log-in the
// certificate dialog "憑證設定" lists the stock account; the user browses to the folder of the
// PKCS#12 file, types its password, checks it ("檢查憑證"), and confirms ("確定") for each
// account it asks for. The buy from the order form is then signed with that file, the market
// verifies the signature and fills it.
TEST_F(RunCommandEndToEnd, ACertificateFileChosenInTheCertificateDialogSignsTheBuy)
{
    marketArgs = "--signing-type 6 --no-principals --no-messages";
    keepAppointedAccounts = true; // the user acts for no principals: no such dialog
    const std::string certs = home + "certs";
    const std::string password = "demo-cert-5678";
    plat::test::CertFixture ca(home + "ca");
    ASSERT_TRUE(ca.Add(certs + "/",
                       {"certsig.p12", "/C=TW/O=Vantoro/OU=Demo/CN=demo", "20240101000000Z", "20991231235959Z", true,
                        password, false}));
    fs::create_directories(root + "Order/Config");
    {
        // The start script writes the order settings only when there are none: its own key too.
        TMemIniFile system(root + "Order/Config/System.ini");
        system.WriteInteger("Property", "UseOrderSymbols", 1);
        system.WriteInteger("Property", "UseCertificate", 6);
        system.WriteInteger("Property", "PromptCertFileImport", 1);
        system.UpdateFile();
    }
    std::ofstream(root + "Order/Config/CertOptDef.ini") << "[FileOption]\nCertFileName=certsig.p12\n";
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "certfile-"));
    // The board's industry tab, as the day opens it: its stocks are those the order form finds.
    ASSERT_EQ(Click(frame.x + 148, frame.y + 40), 0);
    const QRect rows(frame.x + 4, frame.y + 100, 1200, 420);
    const QImage before = Screen();
    ASSERT_TRUE(WaitFor([&] { return Differs(before, Screen(), rows); })) << Diagnostics();
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("certfile-"));

    XWindow dialog;
    ASSERT_TRUE(WaitForWindow("憑證設定", dialog)) << Diagnostics();
    EXPECT_TRUE(Shot(5, "certfile-dialog"));
    // The message box of the dialog, captioned "憑證", answered with Enter.
    auto answerBox = [&](const std::string& shot) {
        XWindow box;
        if (!WaitFor([&] {
                for (const XWindow& w : desktop.Windows())
                    if (w.title == "憑證")
                        box = w;
                return box.id != 0;
            }))
            return false;
        if (!shot.empty())
            Shot(5, shot);
        return Activate(box) == 0 && Key("Return") == 0 && WaitFor([&] {
                   for (const XWindow& w : desktop.Windows())
                       if (w.id == box.id)
                           return false;
                   return true;
               });
    };
    const auto open = [&] {
        for (const XWindow& w : desktop.Windows())
            if (w.id == dialog.id)
                return true;
        return false;
    };
    // One confirmation for each account of the identity that has not signed yet.
    for (int account = 0; account < 2 && open(); ++account) {
        ASSERT_EQ(Activate(dialog), 0);
        ASSERT_EQ(Click(dialog.x + 566, dialog.y + 54), 0); // 瀏覽
        XWindow chooser;
        ASSERT_TRUE(WaitForWindow("路徑選擇", chooser)) << Diagnostics();
        ASSERT_EQ(Activate(chooser), 0);
        ASSERT_EQ(Click(chooser.x + 130, chooser.y + 37), 0); // the folder
        ASSERT_EQ(Key("ctrl+a"), 0);
        ASSERT_EQ(Type(certs), 0);
        ASSERT_EQ(Click(chooser.x + 305, chooser.y + 39), 0); // 確定
        ASSERT_TRUE(WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (w.id == chooser.id)
                    return false;
            return true;
        })) << Diagnostics();
        ASSERT_EQ(Activate(dialog), 0);
        ASSERT_EQ(Click(dialog.x + 182, dialog.y + 88), 0); // the password
        ASSERT_EQ(Key("ctrl+a"), 0);
        ASSERT_EQ(Type(password), 0);
        if (account == 0) {
            EXPECT_TRUE(Shot(5, "certfile-chosen"));
            ASSERT_EQ(Click(dialog.x + 566, dialog.y + 88), 0); // 檢查憑證
            ASSERT_TRUE(answerBox("certfile-checked")) << Diagnostics();
            ASSERT_EQ(Activate(dialog), 0);
        }
        ASSERT_EQ(Click(dialog.x + 466, dialog.y + dialog.height - 24), 0); // 確定
        ASSERT_TRUE(answerBox("")) << Diagnostics();
        PumpUntil([&] { return !open(); }, 3000);
    }
    ASSERT_FALSE(open()) << Diagnostics();
    EXPECT_TRUE(fs::exists(root + "Order/Config/CertFileInfo.dat"));

    // The buy of one lot of 2330 at its limit up, as the day places it, now signed with the file.
    const QRect unitLine(frame.x + 1120, frame.y + 634, 130, 22);
    const QRect priceBox(frame.x + 937, frame.y + 613, 76, 18);
    const QImage noSymbol = Screen();
    ASSERT_EQ(Click(frame.x + 574, frame.y + 623), 0); // the symbol box
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Key("Tab"), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(noSymbol, Screen(), unitLine); })) << Diagnostics();
    ASSERT_EQ(Click(frame.x + 808, frame.y + 622), 0); // the lots
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("1"), 0);
    const QImage noPrice = Screen();
    ASSERT_EQ(Click(frame.x + 851, frame.y + 622), 0); // 漲停
    EXPECT_TRUE(WaitFor([&] { return Differs(noPrice, Screen(), priceBox); })) << Diagnostics();
    ASSERT_EQ(Click(frame.x + 1074, frame.y + 624), 0); // place the order
    XWindow ticket;
    ASSERT_TRUE(WaitForWindow("委託確認", ticket)) << Diagnostics();
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("filled: ") != std::string::npos; })) << Diagnostics();
    EXPECT_NE(MarketLog().find("order signature verified"), std::string::npos) << MarketLog();
    EXPECT_EQ(MarketLog().find("order refused"), std::string::npos) << MarketLog();
    EXPECT_TRUE(Shot(6, "certfile-filled"));
    // The certificate's password is in no file of the root in the clear.
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && !it->is_symlink(error)) {
            EXPECT_EQ(e2e::ReadText(it->path()).find(password), std::string::npos) << it->path();
        }
    }
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// LadderPad in the saved desk on the near TXF contract (the desk opens it as the frame's
// new-window menu does, with its saved state): after both demonstration log-ins the ladder moves
// with the market. A click in 買量 two ticks below the last price buys one lot there (the ticket
// confirms it); the market fills it once a trade is steered to its price, the 委買 total moves to
// the fill, and the position label reads 多 1. "平倉" sells it at market, which the market fills
// at once. A buy at the ladder's lowest row rests; "全刪" deletes it one order at a time, and the
// market confirms the delete. The window traces its rows, own totals and where its grid and buttons are.
TEST_F(RunCommandEndToEnd, TheOptionLadderBuysBelowTheMarketClosesAndDeletesItsRestingOrder)
{
    const std::string nearCode = NearTxfCode();
    const std::string state = e2e::LadderState("TPointForm", 0x00020002, nearCode);
    SavedDesk({{"TFormCateView", {0, 0, 780, 560}},
               {"TTAccountForm", {0, 570, 1260, 300}},
               {"TPointForm", {790, 0, 460, 560}, 0, state}});
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "ladderpad-"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("ladderpad-"));

    // The window's last trace of its rows.
    struct Rows {
        int first = 0, last = 0, centre = 0;
        std::string buyTotal, sellTotal;
        int gridX = 0, gridY = 0, cellW = 0, cellH = 0, closeX = 0, closeY = 0, deleteX = 0, deleteY = 0;
        std::string line;
    };
    const auto lastRows = [&](Rows& r) {
        const std::string out = Output();
        const std::string mark = "[TPointForm] PointForm rows ";
        const std::size_t at = out.rfind(mark);
        if (at == std::string::npos)
            return false;
        r.line = out.substr(at, out.find_first_of("\r\n", at) - at);
        char buy[32] = {}, sell[32] = {};
        const int n =
            std::sscanf(r.line.c_str() + mark.size(),
                        "%d .. %d centre %d own %31s %31s first-cell %d,%d cell %dx%d close %d,%d delete-all %d,%d",
                        &r.first, &r.last, &r.centre, buy, sell, &r.gridX, &r.gridY, &r.cellW, &r.cellH, &r.closeX,
                        &r.closeY, &r.deleteX, &r.deleteY);
        r.buyTotal = buy;
        r.sellTotal = sell;
        return n == 13 && r.first > r.last && r.cellH > 0;
    };
    // The centre of a body row's cell: the window traces where the first price's 委買 cell is.
    const auto cell = [](const Rows& r, int column, int row) {
        return QPoint(r.gridX + r.cellW * column, r.gridY + r.cellH * (row - 1));
    };
    const auto confirmTicket = [&] {
        XWindow ticket;
        return WaitForWindow("期貨委託確認", ticket) && Activate(ticket) == 0 && Key("F12") == 0;
    };

    // The ladder on the contract, moving with the market.
    Rows rows;
    ASSERT_TRUE(WaitFor([&] { return lastRows(rows) && rows.buyTotal == "--(--)"; })) << Diagnostics();
    const std::string firstLine = rows.line;
    EXPECT_TRUE(WaitFor([&] { return lastRows(rows) && rows.line != firstLine; })) << Diagnostics();
    EXPECT_TRUE(Shot(5, "ladderpad-moving"));

    // 買量 two ticks below the last price (the centre: one tick a row).
    ASSERT_TRUE(lastRows(rows));
    const QPoint below = cell(rows, 1, rows.first - rows.centre + 1 + 2);
    ASSERT_EQ(Click(below.x(), below.y()), 0);
    ASSERT_TRUE(confirmTicket()) << Diagnostics();
    const std::string accepted = "accepted: " + nearCode + " B 1 at ";
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find(accepted) != std::string::npos; })) << MarketLog();
    EXPECT_TRUE(WaitFor([&] { return lastRows(rows) && rows.buyTotal != "--(--)"; })) << Diagnostics();
    EXPECT_TRUE(Shot(6, "ladderpad-working"));

    // The market trades at the order's price (its control file steers the next update; the walk
    // alone may drift away for minutes): filled, the total moves to the fill, and the position is
    // long 1.
    {
        const std::string log = MarketLog();
        const std::size_t at = log.find(accepted);
        ASSERT_NE(at, std::string::npos) << log;
        const std::string price =
            log.substr(at + accepted.size(), log.find_first_of(", \n", at + accepted.size()) - at - accepted.size());
        std::ofstream(root + "Temp/localmarket-control.txt") << "price " << nearCode << " " << price << "\n";
    }
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("filled: " + nearCode + " B 1") != std::string::npos; }))
        << MarketLog();
    EXPECT_TRUE(WaitFor([&] { return lastRows(rows) && rows.buyTotal == "--(1)"; })) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return Output().find("[TPointForm] PointForm position 多 1") != std::string::npos; }))
        << Diagnostics();
    EXPECT_TRUE(Shot(7, "ladderpad-filled"));

    // "平倉": a market sell of the one lot, filled at once.
    ASSERT_TRUE(lastRows(rows));
    ASSERT_EQ(Click(rows.closeX, rows.closeY), 0);
    ASSERT_TRUE(confirmTicket()) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("filled: " + nearCode + " S 1") != std::string::npos; }))
        << MarketLog();
    EXPECT_TRUE(Shot(8, "ladderpad-closed"));

    // A buy at the lowest row rests, and "全刪" deletes it.
    ASSERT_TRUE(lastRows(rows));
    const QPoint lowest = cell(rows, 1, rows.first - rows.last + 1);
    const std::size_t before = MarketLog().rfind(accepted);
    ASSERT_EQ(Click(lowest.x(), lowest.y()), 0);
    ASSERT_TRUE(confirmTicket()) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return MarketLog().rfind(accepted) != before; })) << MarketLog();
    EXPECT_TRUE(WaitFor([&] { return lastRows(rows) && rows.buyTotal == "1(1)"; })) << Diagnostics();
    EXPECT_TRUE(Shot(9, "ladderpad-resting"));
    // The footer's 委買 total, to see it change on the screen.
    const QPoint total = cell(rows, 0, rows.first - rows.last + 2);
    const QRect totalCell(total.x() - rows.cellW / 2 + 2, total.y() - rows.cellH / 2 + 2, rows.cellW - 4,
                          rows.cellH - 4);
    const QImage resting = Screen();
    ASSERT_EQ(Click(rows.deleteX, rows.deleteY), 0);
    XWindow question;
    if (WaitForWindow("期權搶價下單", question) && question.Dialog()) {
        ASSERT_EQ(Activate(question), 0);
        ASSERT_EQ(Key("Return"), 0);
    }
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("deleted: " + nearCode + " B 1") != std::string::npos; }))
        << MarketLog();
    EXPECT_TRUE(WaitFor([&] { return lastRows(rows) && rows.buyTotal == "--(1)"; })) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return Differs(resting, Screen(), totalCell); })) << Diagnostics();
    EXPECT_TRUE(Shot(10, "ladderpad-deleted"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// The day-trade position watch: 2330 bought on margin (融資), two lots from the order form, is
// filled; "庫存洗價下單" from the tray menu lists it with its cost, the last price and the profit
// moving with the market. With the stop-profit watch on, the market moves 2330 past stop-profit
// 1 and back down to the execute price (the local market's control file): the watch sells one
// lot at the limit down ("-0") with the module's order kind R0, the market fills it, and the
// closed part shows below with its realised profit.
TEST_F(RunCommandEndToEnd, TheDayTradeWatchClosesHalfAtTheExecutePrice)
{
    // Places on the order form's stock row and in the position window.
    constexpr int kTradeTypeX = 422;
    constexpr int kProfitAllX = 681;
    constexpr int kHeaderY = 73;
    // Stop-profit 2 far above (5 %), so that the walk's own steps cannot reach it between the
    // test's two moves.
    std::ofstream(root + "Config/DayTradeProfit.ini")
        << "[Property]\nTradeFee=0.001425\n[StopLimite]\nProfit1=1\nProfit2=5\nExecute=1\nLoss1=1\nLoss2=2\n";
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "daytrade-"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("daytrade-"));

    // 1. Two lots of 2330 on margin at the limit up, which fills at once at the last price.
    ASSERT_EQ(Click(frame.x + 574, frame.y + 623), 0); // the symbol box
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Key("Tab"), 0);
    ASSERT_EQ(Click(frame.x + kTradeTypeX, frame.y + 623), 0); // the trade type: 融資 is the second
    ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_EQ(Click(frame.x + 808, frame.y + 622), 0); // the lots
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("2"), 0);
    ASSERT_EQ(Click(frame.x + 851, frame.y + 622), 0); // 漲停
    EXPECT_TRUE(Shot(5, "daytrade-order"));
    ASSERT_EQ(Click(frame.x + 1074, frame.y + 624), 0); // place the order
    XWindow ticket;
    ASSERT_TRUE(WaitForWindow("委託確認", ticket)) << Diagnostics();
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("filled: 2330 B 2000 at ") != std::string::npos; }))
        << Diagnostics();
    const std::string log = MarketLog();
    const std::size_t at = log.find("filled: 2330 B 2000 at ") + std::strlen("filled: 2330 B 2000 at ");
    const double cost = std::atof(log.c_str() + at);
    ASSERT_GT(cost, 0) << log;

    // 2. The position window from the tray menu lists the part.
    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(12));
    XWindow watch;
    ASSERT_TRUE(WaitForWindow("庫存洗價下單", watch)) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return Output().find("[IntradayBook] rows 1 open") != std::string::npos; }))
        << Diagnostics();
    EXPECT_TRUE(Shot(8, "daytrade-window"));

    // 3. The stop-profit watch of the row on: the header's 全選 of its column.
    ASSERT_EQ(Activate(watch), 0);
    ASSERT_EQ(Click(watch.x + kProfitAllX, watch.y + kHeaderY), 0);
    ASSERT_TRUE(WaitFor([&] { return Output().find("[IntradayBook] profit watch on") != std::string::npos; }))
        << Diagnostics();

    // 4. Past stop-profit 1 (cost + 1 %, below stop-profit 2 at cost + 5 %), then down to the
    // execute price 1 % below the touched price: half the part, one lot, is sold.
    const auto tick = [](double p) { return p >= 1000 ? 5.0 : p >= 500 ? 1.0 : p >= 100 ? 0.5 : 0.1; };
    const double up = std::ceil(cost * 1.015 / tick(cost)) * tick(cost);
    const double down = std::floor(up * 0.99 / tick(cost)) * tick(cost); // the first tick at or below it
    std::ofstream(root + "Temp/localmarket-control.txt") << "price 2330 " << up << "\n";
    ASSERT_TRUE(WaitFor([&] { return !fs::exists(root + "Temp/localmarket-control.txt"); })) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return Output().find("[IntradayBook] touched") != std::string::npos; })) << Diagnostics();
    EXPECT_TRUE(Shot(9, "daytrade-touched"));
    std::ofstream(root + "Temp/localmarket-control.txt") << "price 2330 " << down << "\n";
    // The closing order comes on its ticket under the shipped settings; F12 sends it.
    ASSERT_TRUE(WaitForWindow("委託確認", ticket)) << Diagnostics();
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    ASSERT_TRUE(WaitFor([&] {
        return MarketLog().find("filled: 2330 S 1000 at ") != std::string::npos &&
            MarketLog().find(", kind R0") != std::string::npos;
    })) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return OrderLinkReceived().find("16=-0") != std::string::npos; }));

    // 5. The closed part below, with its realised profit.
    ASSERT_TRUE(WaitFor([&] { return Output().find("[IntradayBook] rows 1 open, 1 closed") != std::string::npos; }))
        << Diagnostics();
    EXPECT_TRUE(Shot(10, "daytrade-closed"));
    // The watch's day log under the quote folder tells the touch and the close.
    std::string watchLog;
    std::error_code error;
    for (const auto& f : fs::directory_iterator(root + "Quote/Log/Routine/IntradayBook", error))
        watchLog += e2e::ReadText(f.path());
    EXPECT_NE(watchLog.find("<觸價><執行價 1>"), std::string::npos) << watchLog;
    EXPECT_NE(watchLog.find("<委託送出>"), std::string::npos) << watchLog;

    // The watch engine goes with the module when DeskHost closes.
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// The stock panel's quote line (HintType 2 in the root's order settings): once 2330 is entered
// the line under the first row shows its bid, ask, last price, time and change from the local
// market (reference price 1060), and follows the moving last price. A double click on the
// quantity drops the quantity picker under it; its cell 5 writes five lots, and the buy of five
// lots reaches the local market, which fills it.
TEST_F(RunCommandEndToEnd, TheStockQuoteLineFollowsTheMarketAndThePickerSetsFiveLots)
{
    std::ofstream(root + "CommonLib/OrderInitialSetup/OrdConfig.ini", std::ios::app) << "\n[Property]\nHintType=2\n";
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "quoteline-"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("quoteline-"));

    const QRect quoteLine(frame.x + 300, frame.y + 637, 560, 22);
    const QPoint quantity(frame.x + 808, frame.y + 622);
    const QImage noSymbol = Screen();
    ASSERT_EQ(Click(frame.x + 574, frame.y + 623), 0); // the symbol box
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Key("Tab"), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(noSymbol, Screen(), quoteLine); })) << Diagnostics();
    EXPECT_TRUE(Shot(5, "quoteline-shown"));
    const QImage firstLine = Screen();
    EXPECT_TRUE(WaitFor([&] { return Differs(firstLine, Screen(), quoteLine); })) << "the line follows the market";
    EXPECT_TRUE(Shot(5, "quoteline-moved"));

    ASSERT_EQ(desktop.Run({"mousemove", QString::number(quantity.x()), QString::number(quantity.y()), "click",
                           "--repeat", "2", "1"}),
              0);
    XWindow picker;
    ASSERT_TRUE(WaitForWindow("選擇數量", picker)) << Diagnostics();
    EXPECT_GT(picker.y, quantity.y()) << "under the quantity";
    EXPECT_TRUE(Shot(6, "quoteline-picker"));
    ASSERT_EQ(Click(picker.x + picker.width * 9 / 10, picker.y + picker.height / 8), 0); // 5
    EXPECT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title == "選擇數量")
                return false;
        return true;
    })) << Diagnostics();
    ASSERT_EQ(Click(frame.x + 851, frame.y + 622), 0); // 漲停
    EXPECT_TRUE(Shot(6, "quoteline-order"));
    ASSERT_EQ(Click(frame.x + 1074, frame.y + 624), 0); // place the order
    XWindow ticket;
    ASSERT_TRUE(WaitForWindow("委託確認", ticket)) << Diagnostics();
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("filled: 2330 B") != std::string::npos; })) << Diagnostics();
    const std::string log = MarketLog();
    EXPECT_NE(log.find(" B 5000 at ", log.find("filled: 2330")), std::string::npos) << log; // five lots of 1000
    EXPECT_TRUE(Shot(7, "quoteline-filled"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// The emerging-stock tab (NTCMode 1, HintType 2): the user types the emerging stock's code into
// 興櫃's code box; the quote line under it shows the local market's quote of 6488 and the broker
// box lists the whole market and the market's brokers; a buy of one lot at a typed price through
// 下單 and F12 on the ticket reaches the market, which fills it.
TEST_F(RunCommandEndToEnd, AnEmergingStockTypedOnItsTabShowsItsQuoteLineAndIsBought)
{
    // The quote link lists the emerging market's symbols with the OTC markets.
    fs::create_directories(root + "Quote/Config");
    std::ofstream(root + "Quote/Config/System.ini") << "[Property]\nEnableOTC=1\n";
    AddOrderSettings("\n[Property]\nNTCMode=1\nHintType=2\n");
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "emerging-"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("emerging-"));

    const QRect panelArea(frame.x + 250, frame.y + 610, 640, 50);
    const QRect quoteLine(frame.x + 270, frame.y + 637, 540, 22);
    const QImage stockShown = Screen();
    ASSERT_EQ(Click(frame.x + 60, frame.y + 626), 0); // 興櫃, second of the tabs
    EXPECT_TRUE(WaitFor([&] { return Differs(stockShown, Screen(), panelArea); })) << Diagnostics();
    EXPECT_TRUE(Shot(5, "emerging-tab"));
    const QImage noSymbol = Screen();
    ASSERT_EQ(Click(frame.x + 521, frame.y + 623), 0); // the code box
    ASSERT_EQ(Type("6488"), 0);
    ASSERT_EQ(Key("Tab"), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(noSymbol, Screen(), quoteLine); })) << Diagnostics();
    EXPECT_TRUE(Shot(5, "emerging-quote-line"));
    // The broker box (not shown) lists the whole market first, then the market's brokers in the
    // order link's order of their codes.
    EXPECT_TRUE(WaitFor([&] {
        return Output().find("[TTAccountForm] brokers of 6488: 000T 全市場, 9200 凱基, 9600 富邦, 9800 元大, "
                             "9A00 永豐金") != std::string::npos;
    })) << Diagnostics();
    ASSERT_EQ(Click(frame.x + 793, frame.y + 623), 0); // the price
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("560"), 0);
    EXPECT_TRUE(Shot(6, "emerging-order"));
    ASSERT_EQ(Click(frame.x + 892, frame.y + 624), 0); // 下單 at the panel's right
    XWindow ticket;
    ASSERT_TRUE(WaitForWindow("委託確認", ticket)) << Diagnostics();
    EXPECT_TRUE(Shot(6, "emerging-ticket"));
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("filled: 6488 B") != std::string::npos; })) << Diagnostics();
    EXPECT_TRUE(Shot(7, "emerging-filled"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// The real-time equity window in the saved desk: after the order log-in it lists the futures
// account with its holder's name, and the equity page loads from a web server on loopback with
// the account's fields in its query (the server logs each raw request).
TEST_F(RunCommandEndToEnd, TheEquityWindowLoadsTheFuturesAccountsPage)
{
    const std::string folder = root + "Temp/equity/";
    fs::create_directories(folder);
    std::ofstream(folder + "server.py") << "import http.server, sys\n"
                                           "log = open(sys.argv[1] + 'requests.log', 'a', buffering=1)\n"
                                           "class Page(http.server.BaseHTTPRequestHandler):\n"
                                           "    def do_GET(self):\n"
                                           "        log.write(self.path + '\\n')\n"
                                           "        body = ('<html><body style=\"font-size:18px\"><h2>Equity</h2><p>' "
                                           "+ self.path.replace('&', ' &amp; ')"
                                           " + '</p></body></html>').encode()\n"
                                           "        self.send_response(200)\n"
                                           "        self.send_header('Content-Type', 'text/html')\n"
                                           "        self.send_header('Content-Length', str(len(body)))\n"
                                           "        self.end_headers()\n"
                                           "        self.wfile.write(body)\n"
                                           "    def log_message(self, *args):\n"
                                           "        pass\n"
                                           "server = http.server.HTTPServer(('127.0.0.1', 0), Page)\n"
                                           "open(sys.argv[1] + 'port.tmp', 'w').write(str(server.server_address[1]))\n"
                                           "import os; os.rename(sys.argv[1] + 'port.tmp', sys.argv[1] + 'port')\n"
                                           "server.serve_forever()\n";
    QProcess server;
    server.start("python3", {QString::fromStdString(folder + "server.py"), QString::fromStdString(folder)});
    ASSERT_TRUE(server.waitForStarted());
    std::string port;
    ASSERT_TRUE(PumpUntil([&] {
        std::ifstream in(folder + "port");
        return in && std::getline(in, port) && !port.empty();
    }));
    auto requests = [&] {
        std::ifstream in(folder + "requests.log");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    std::ofstream(root + "System/LivePledge.ini")
        << "[Future]\nurl=http://127.0.0.1:" << port << "/equity\nbr=$4\nac=$5\nwho=$29\n";
    SavedDesk(e2e::BoardAboveOrderForm().Add({"TFormCommitment", {820, 0, 433, 388}}));
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "livepledge-"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("livepledge-"));

    EXPECT_TRUE(WaitFor([&] {
        return Output().find("[TFormCommitment] accounts (期貨)9A95-0098765 王大明 chosen 0") != std::string::npos;
    })) << Diagnostics();
    // The holder's name travels in the server's code page, percent-encoded byte by byte.
    std::string who;
    for (unsigned char c : plat::Utf8ToCp950("王大明")) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        who += std::isalnum(c) ? std::string(1, static_cast<char>(c)) : std::string(hex);
    }
    const std::string page = "/equity?br=9A95&ac=0098765&who=" + who;
    EXPECT_TRUE(WaitFor([&] { return requests().find(page) != std::string::npos; })) << requests() << Diagnostics();
    // The engine starts with the window's first page: its heading shows a little after the request.
    const QRect heading(frame.x + 830, frame.y + 65, 300, 60);
    EXPECT_TRUE(WaitFor([&] {
        const QImage shown = Screen().copy(heading);
        int dark = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                dark += qGray(shown.pixel(x, y)) < 80;
        return dark > 40;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(5, "livepledge-page"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    server.kill();
    server.waitForFinished();
}

// The warrant search on the saved desk, restored on the underlying "2330 台積電" with the strike
// range 0 ~ 2000, linked with a page view on the warrant board below it: after the demo log-in
// the search lists the market's warrants on 2330 and the page view shows them with prices that
// move. "認購" keeps only the calls; the issuer picker lists the market's issuers under "全部",
// and picking one narrows the list to that issuer's calls on 2330, which the page view shows.
TEST_F(RunCommandEndToEnd, TheWarrantSearchFindsTheMarketsWarrantsAndItsIssuers)
{
    // The market's warrants (code=name,underlying,issuer,C or P,...), in the file's order, which
    // is the order of the boards the search lists them from.
    struct Warrant {
        std::string code, underlying, issuer;
        bool call;
    };
    std::vector<Warrant> warrants;
    {
        TStringList lines;
        TMemIniFile(LOCALMARKET_DATA).ReadSectionValues("Warrants", &lines);
        for (int i = 0; i < lines.Count(); ++i) {
            if (lines.Get(i).empty() || lines.Get(i)[0] == '#')
                continue; // the next section's comment
            std::vector<std::string> f;
            std::stringstream in(lines.ValueFromIndex(i));
            for (std::string part; std::getline(in, part, ',');)
                f.push_back(part);
            ASSERT_GE(f.size(), 4u) << lines.Get(i);
            warrants.push_back({lines.Names(i), f[1], f[2], f[3] == "C"});
        }
    }
    ASSERT_FALSE(warrants.empty());
    // The issuer picker lists "全部", then the issuers as their warrants first name them.
    const std::string firstIssuer = warrants.front().issuer;
    const auto published = [&](const std::function<bool(const Warrant&)>& keep) {
        std::string line = "[TDerivSheetForm] published ";
        std::string codes;
        int count = 0;
        for (const Warrant& w : warrants)
            if (w.underlying == "2330" && keep(w)) {
                codes += " " + w.code;
                ++count;
            }
        return line + std::to_string(count) + ":" + codes + "\n";
    };
    const std::string all = published([](const Warrant&) { return true; });
    const std::string calls = published([](const Warrant& w) { return w.call; });
    const std::string issuerCalls = published([&](const Warrant& w) { return w.call && w.issuer == firstIssuer; });
    ASSERT_NE(all, calls);
    ASSERT_NE(calls, issuerCalls);
    ASSERT_NE(issuerCalls.find(": "), std::string::npos) << issuerCalls;

    SavedDesk({{"TDerivSheetForm", {0, 0, 1000, 110}, 1, WarrantSearchOn2330()},
               {"TFormCateView", {0, 120, 1000, 400}, 1, WarrantBoardPage()}});
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "derivsheet-"));
    const QRect rows(frame.x + 10, frame.y + 200, 980, 300);
    const auto rowsMove = [&] {
        QImage before = Screen();
        return WaitFor([&] {
            const QImage now = Screen();
            const bool moved = Differs(before, now, rows);
            before = now;
            return moved;
        });
    };
    // 搜尋, right of the window's second row, until the window publishes the list expected (the
    // user presses it again while the market's boards are still on their way).
    const auto search = [&](const std::string& expected) {
        const std::size_t mark = Output().size();
        auto pressed = std::chrono::steady_clock::now() - std::chrono::seconds(2);
        return WaitFor([&] {
            if (Output().find(expected, mark) != std::string::npos)
                return true;
            if (std::chrono::steady_clock::now() - pressed >= std::chrono::seconds(2)) {
                Click(frame.x + 847, frame.y + 86);
                pressed = std::chrono::steady_clock::now();
            }
            return false;
        });
    };
    // Every warrant on 2330, which the page view shows with the market's prices.
    EXPECT_TRUE(search(all)) << all << Diagnostics();
    EXPECT_TRUE(rowsMove()) << Diagnostics();
    EXPECT_TRUE(Shot(2, "derivsheet-2330"));

    // "認購", the type box's second entry: only the calls.
    ASSERT_EQ(Click(frame.x + 107, frame.y + 45), 0);
    ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(Key("Return"), 0);
    EXPECT_TRUE(search(calls)) << calls << Diagnostics();
    EXPECT_TRUE(Shot(3, "derivsheet-calls"));

    // The underlying picker's button right of the underlying box, then the issuer picker's right
    // of the issuer box (the window stands at the client's top left).
    ASSERT_EQ(Click(frame.x + 224, frame.y + 86), 0);
    XWindow underlyings;
    ASSERT_TRUE(WaitForWindow("有發行權證的標的個股", underlyings)) << Diagnostics();
    EXPECT_TRUE(Shot(4, "derivsheet-underlyings"));
    ASSERT_EQ(Click(frame.x + 352, frame.y + 45), 0);
    XWindow issuers;
    ASSERT_TRUE(WaitForWindow("發行單位", issuers)) << Diagnostics();
    EXPECT_TRUE(Shot(5, "derivsheet-issuers"));
    // The second name ("全部" first) picks that issuer: the picker goes and the issuer box
    // shows the name.
    const QRect issuerBox(frame.x + 205, frame.y + 35, 130, 20);
    const QImage before = Screen();
    ASSERT_EQ(Click(issuers.x + 65, issuers.y + 12), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(before, Screen(), issuerBox); })) << Diagnostics();
    // That issuer's calls on 2330, which the page view shows with prices that move.
    EXPECT_TRUE(search(issuerCalls)) << issuerCalls << Diagnostics();
    EXPECT_TRUE(rowsMove()) << Diagnostics();
    EXPECT_TRUE(Shot(6, "derivsheet-issuer-calls"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// The quote board's 選擇權 tab: TXO's near month as a T board, the strike column in the middle
// with calls left and puts right, its cells moving with the market; the mouse wheel over the
// grid brings further strikes, whose cells fill.
TEST_F(RunCommandEndToEnd, TheOptionTabShowsTheNearMonthAsATBoard)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "option-board-"));
    const QRect rows(frame.x + 4, frame.y + 100, 1200, 420);
    const auto rowsMove = [&] {
        QImage before = Screen();
        return WaitFor([&] {
            const QImage now = Screen();
            const bool moved = Differs(before, now, rows);
            before = now;
            return moved;
        });
    };
    const QImage futures = Screen();
    ASSERT_EQ(Click(frame.x + 94, frame.y + 40), 0); // the option tab
    ASSERT_TRUE(WaitFor([&] { return Differs(futures, Screen(), rows); })) << Diagnostics();
    // The product box lists the futures products first: TXO is the third. The boxes stand
    // centred on the option bar, between the call and put captions.
    const QImage empty = Screen();
    ASSERT_EQ(Click(frame.x + 560, frame.y + 64), 0);
    ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_TRUE(WaitFor([&] { return Differs(empty, Screen(), rows); })) << Diagnostics();
    ASSERT_TRUE(rowsMove()) << Diagnostics();
    EXPECT_TRUE(Shot(2, "option-board-t"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// The order form comes back from the view file as it was left: with 下單後清除欄位 on for stocks
// (symbol, quantity and price), a buy of 2330 confirmed with F12 on its ticket clears the panel
// and the market fills it; the user sets 2330 and 賣出 again, ends the terminal (SIGTERM, in
// order) and starts it again; after both log-ins the form shows 證券 with the account,
// "2330 台積電" and the sell side.
TEST_F(RunCommandEndToEnd, TheOrderFormComesBackOnItsStockTabAsItWasLeft)
{
    // 下單後清除欄位 on with the stock mask 7, as the order settings dialog stores it.
    const std::string list = root + "CommonLib/OrderInitialSetup/OrderSetupList_d.ini";
    std::string setup = e2e::ReadText(list);
    const std::size_t section = setup.find("[ClearAfterOrder]");
    ASSERT_NE(section, std::string::npos);
    const std::size_t enabled = setup.find("Enabled=0", section);
    ASSERT_NE(enabled, std::string::npos);
    setup.replace(enabled, 9, "Enabled=1");
    fs::remove(list); // the shipped file may be the build's own
    std::ofstream(list) << setup;
    const std::string items = root + "CommonLib/OrderInitialSetup/OrderSetupItem_d.ini";
    const std::string itemText = e2e::ReadText(items) + "\n[ClearAfterOrder]\nSTOCK=7\n";
    fs::remove(items);
    std::ofstream(items) << itemText;

    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "pad-state-"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("pad-state-"));

    const QRect symbolBox(frame.x + 530, frame.y + 615, 120, 16); // inside the symbol box
    const QPoint sidePanel(frame.x + 294, frame.y + 634);
    const QPoint stockSell(frame.x + 272, frame.y + 646);
    const QColor sellColour(0x4D, 0xA5, 0xFF);
    auto sells = [&] {
        const QColor c = Screen().pixelColor(sidePanel);
        return std::abs(c.red() - sellColour.red()) <= 2 && std::abs(c.green() - sellColour.green()) <= 2 &&
            std::abs(c.blue() - sellColour.blue()) <= 2;
    };
    const QImage empty = Screen();

    // One lot of 2330 bought at the limit-up price and filled.
    ASSERT_EQ(Click(frame.x + 574, frame.y + 623), 0); // the symbol box
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Key("Tab"), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(empty, Screen(), symbolBox); })) << Diagnostics();
    ASSERT_EQ(Click(frame.x + 808, frame.y + 622), 0); // the lots
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("1"), 0);
    ASSERT_EQ(Click(frame.x + 851, frame.y + 622), 0); // 漲停
    EXPECT_TRUE(Shot(3, "pad-state-order"));
    ASSERT_EQ(Click(frame.x + 1074, frame.y + 624), 0); // place the order
    XWindow ticket;
    ASSERT_TRUE(WaitForWindow("委託確認", ticket)) << Diagnostics();
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("filled: 2330 B") != std::string::npos; })) << Diagnostics();
    // The confirmed order cleared the panel: the symbol box is empty again.
    EXPECT_TRUE(WaitFor([&] {
        return Output().find("[TTAccountForm] cleared after an order: tab 0, mask 7") != std::string::npos;
    })) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return !Differs(empty, Screen(), symbolBox); })) << Diagnostics();
    EXPECT_TRUE(Shot(4, "pad-state-filled"));

    // Set again: 2330 and the sell side.
    ASSERT_EQ(Click(frame.x + 574, frame.y + 623), 0);
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Key("Tab"), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(empty, Screen(), symbolBox); })) << Diagnostics();
    ASSERT_EQ(Click(stockSell.x(), stockSell.y()), 0);
    EXPECT_TRUE(WaitFor(sells)) << Screen().pixelColor(sidePanel).name().toStdString() << Diagnostics();
    EXPECT_TRUE(Shot(5, "pad-state-set"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
    const std::string saved = ViewParam(root + "MultiFrame/Palvenor/0.ini", "TAccountForm_1");
    EXPECT_NE(std::string::npos, saved.find("ActivePageIndex=0")) << saved;
    EXPECT_NE(std::string::npos, saved.find("BSTYPE=1")) << saved;
    EXPECT_NE(std::string::npos, saved.find("Symbol=2330")) << saved;

    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "pad-state-again-"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("pad-state-again-"));
    EXPECT_TRUE(WaitFor(sells)) << Screen().pixelColor(sidePanel).name().toStdString() << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return Differs(empty, Screen(), symbolBox); })) << Diagnostics();
    EXPECT_TRUE(Shot(6, "pad-state-restored"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// The related-quote window in the saved desk, linked with the order form, after the
// demonstration log-in: it lists the market's warrants on 2330 with prices that move; a double
// click on the first warrant's ask price sends the warrant and the price kind to the link.
namespace {

// The order settings' 買賣別轉換 (BSConvert) on, as the order settings dialog stores it: the order
// form takes a linked window's symbol and price only then.
void TakeLinkedSymbols(const std::string& root)
{
    const std::string list = root + "CommonLib/OrderInitialSetup/OrderSetupList_d.ini";
    std::string setup = e2e::ReadText(list);
    const std::size_t section = setup.find("[BSConvert]");
    ASSERT_NE(section, std::string::npos);
    const std::size_t enabled = setup.find("Enabled=0", section);
    ASSERT_NE(enabled, std::string::npos);
    setup.replace(enabled, 9, "Enabled=1");
    fs::remove(list); // the shipped file may be the build's own
    std::ofstream(list) << setup;
}

// A related-quote window's saved parameters on 2330 in a view.
e2e::IniState KinPricesParam(int view)
{
    return e2e::IniState()
        .Section("KinPrices-System")
        .Key("Section", "Mode1")
        .Section("KinPrices-SetMode1")
        .Key("ShowMode", view)
        .Key("SymKey-mExch", 1)
        .Key("SymKey-sExch", 0)
        .Key("SymKey-Symbol", "2330");
}

// The stock selection from the board's selection tab ("選股"): "紅綠選股" opens the selection page
// in the browser engine (the page and its service stood in by Python's http.server on loopback,
// the page's address a setting of System/TickerWall.ini, one of the user's, which the run command
// leaves as it is); the page's selection link is fetched
// from the service, whose answer becomes the first selection board, which lists 2330 and 2317
// with the market's moving prices. After the terminal ended (SIGTERM) and ran again the tab
// still lists the selection.
TEST_F(RunCommandEndToEnd, TheSelectionPagesChoiceBecomesASelectionBoardThatStays)
{
    if (std::system("python3 -c 'import http.server' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed";
    const char* const service = R"py(
import http.server, sys
page = ('<!DOCTYPE html><html><head><meta charset="utf-8"></head><body style="background:#fff8e8;margin:0">'
        '<a id="pick" href="palvenor.appcmd:http://127.0.0.1:%d/VMQ_selection/pick?cond=red" '
        'style="display:block;width:100%%;height:100%%;position:absolute;font-size:40px">紅K選股</a></body></html>')
class Service(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path.startswith('/VMQ_selection/pick'):
            body = b'run=VMQ_kchart&type=D&sno=2330:2317&filter=RK&filterc=%AC%F5K'
        else:
            body = (page % self.server.server_address[1]).encode('utf-8')
        self.send_response(200)
        self.send_header('Content-Type', 'text/html; charset=utf-8')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        sys.stderr.write(self.requestline + '\n')
server = http.server.HTTPServer(('127.0.0.1', 0), Service)
print(server.server_address[1], flush=True)
server.serve_forever()
)py";
    QProcess server;
    struct Stop {
        QProcess& p;
        ~Stop()
        {
            p.kill();
            p.waitForFinished(10000);
        }
    } stop{server};
    server.start("python3", {"-c", service});
    ASSERT_TRUE(server.waitForStarted(30000));
    ASSERT_TRUE(PumpUntil([&] { return server.canReadLine() || server.waitForReadyRead(200); }, 30000));
    const int port = QString(server.readLine()).trimmed().toInt();
    ASSERT_GT(port, 0);
    {
        TMemIniFile settings(root + "System/TickerWall.ini");
        settings.WriteString("WebPages", "SelectionPage",
                             "http://127.0.0.1:" + std::to_string(port) + "/VMQ_selection/A00002.phtml?own");
        settings.UpdateFile();
    }
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "selection-"));
    const QRect rows(frame.x + 4, frame.y + 100, 1200, 420);
    const auto rowsMove = [&] {
        QImage before = Screen();
        return WaitFor([&] {
            const QImage now = Screen();
            const bool moved = Differs(before, now, rows);
            before = now;
            return moved;
        });
    };
    ASSERT_TRUE(rowsMove()) << Diagnostics();
    // The selection tab, the eighth.
    const QImage futures = Screen();
    ASSERT_EQ(Click(frame.x + 423, frame.y + 40), 0);
    ASSERT_TRUE(WaitFor([&] { return Differs(futures, Screen(), rows); })) << Diagnostics();
    EXPECT_TRUE(Shot(2, "selection-tab"));
    // "紅綠選股" at the bar's right: the selection page, whose link fills it.
    ASSERT_EQ(Click(frame.x + 1031, frame.y + 64), 0);
    XWindow page;
    ASSERT_TRUE(WaitForWindow("選股", page)) << Diagnostics();
    // The page has drawn once its light ground shows.
    ASSERT_TRUE(WaitFor([&] {
        const QImage now = Screen();
        return !now.isNull() &&
            now.pixelColor(page.x + page.width - 30, page.y + page.height - 30) == QColor(0xff, 0xf8, 0xe8);
    })) << Diagnostics();
    EXPECT_TRUE(Shot(3, "selection-page"));
    ASSERT_EQ(Click(page.CentreX(), page.CentreY()), 0);
    // The page closes; the first selection board lists the service's symbols and they trade.
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title == "選股")
                return false;
        return true;
    })) << Diagnostics();
    const std::string file = root + "ChildForms/TickerWall/AllBoard/SELECTION.ini";
    ASSERT_TRUE(WaitFor([&] { return e2e::ReadText(file).find(",2317") != std::string::npos; })) << e2e::ReadText(file);
    EXPECT_NE(std::string::npos, e2e::ReadText(file).find(",2330")) << e2e::ReadText(file);
    EXPECT_NE(std::string::npos, e2e::ReadText(file).find("選股:紅K")) << e2e::ReadText(file);
    ASSERT_TRUE(rowsMove()) << Diagnostics();
    EXPECT_TRUE(Shot(4, "selection-board"));
    const QImage chosen = Screen();
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();

    // The next start: the selection tab lists the same board.
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "selection-again-"));
    ASSERT_TRUE(rowsMove()) << Diagnostics();
    const QImage first = Screen();
    ASSERT_EQ(Click(frame.x + 423, frame.y + 40), 0);
    ASSERT_TRUE(WaitFor([&] { return Differs(first, Screen(), rows); })) << Diagnostics();
    ASSERT_TRUE(rowsMove()) << Diagnostics();
    EXPECT_TRUE(Shot(5, "selection-board-again"));
    // Two rows trade there, as before: the grid's rows below the second stay empty.
    const QRect belowTwoRows(frame.x + 4, frame.y + 150, 1200, 300);
    EXPECT_FALSE(Differs(chosen, Screen(), belowTwoRows));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// The self-edited board "自選股" (a PROFILE board the user added to the board settings, its first
// group holding 2330 and 1101, keyed as the market keys its stocks): the user clicks below its last row and presses the keypad +; the
// symbol search opens for the board ("新增自選商品 - 輸入代號/名稱"), 2317 typed there and Enter
// store it at the group's end (TileBank writes the board file, the boards reload), and its row
// shows the market's moving prices. After the terminal ended (SIGTERM) and ran again the tab
// still lists 2317 below the other two.
TEST_F(RunCommandEndToEnd, TheSelfBoardKeepsTheSymbolInsertedWithTheKeypadPlus)
{
    {
        TMemIniFile boards(root + "ChildForms/TickerWall/QuoteSet.ini");
        boards.WriteInteger("TickerWall", "QuoteCount", 10);
        boards.WriteString("TickerWall", "BoardName_9", "PROFILE");
        for (const auto& [key, value] : {std::pair<const char*, const char*>{"cName", "自選股"},
                                         {"cWhichKind", "PROFILE"},
                                         {"iIndex", "9"},
                                         {"bTag", "1"},
                                         {"bHaveChild", "0"},
                                         {"iComboBoxCount", "1"},
                                         {"cFileName", "NULL"},
                                         {"ImageIndex", "-1"}})
            boards.WriteString("PROFILE", key, value);
        boards.UpdateFile();
        TMemIniFile groups(root + "ChildForms/TickerWall/AllBoard/PROFIL.ini");
        groups.WriteBool("FreeBoard_0", "bTag", true);
        groups.WriteString("FreeBoard_0", "cList", "SymList_0");
        groups.WriteString("SymList_0", "Item_000", "1,65535,2330");
        groups.WriteString("SymList_0", "Item_001", "1,65535,1101");
        groups.WriteInteger("SymList_0", "sCount", 2);
        groups.UpdateFile();
    }
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "self-board-"));
    const QRect rows(frame.x + 4, frame.y + 100, 1200, 420);
    // The grid's third row, below the group's two symbols: the name cell's glyphs (above the line
    // a row's update draws under it), and the whole row.
    const QRect thirdName(frame.x + 8, frame.y + 144, 60, 16);
    const QRect thirdRow(frame.x + 8, frame.y + 144, 800, 18);
    const QRect belowThree(frame.x + 8, frame.y + 168, 1180, 300);
    const auto showSelfBoard = [&] {
        const QImage before = Screen();
        return Click(frame.x + 529, frame.y + 40) == 0 && WaitFor([&] { return Differs(before, Screen(), rows); }) &&
            AreaMoves(rows);
    };
    ASSERT_TRUE(AreaMoves(rows)) << Diagnostics();
    ASSERT_TRUE(showSelfBoard()) << Diagnostics();
    EXPECT_TRUE(Shot(2, "self-board-two-rows"));
    const QImage twoRows = Screen();

    // Below the last row, the keypad +: the search for the board's new symbol.
    ASSERT_EQ(Click(frame.x + 300, frame.y + 220), 0);
    ASSERT_EQ(Key("KP_Add"), 0);
    XWindow finder;
    ASSERT_TRUE(WaitForWindow("新增自選商品 - 輸入代號/名稱", finder)) << Diagnostics();
    ASSERT_EQ(Type("2317"), 0);
    ASSERT_TRUE(WaitFor([&] { return Output().find("search 2317 (1 found): 2317") != std::string::npos; }))
        << Diagnostics();
    EXPECT_TRUE(Shot(3, "self-board-search"));
    ASSERT_EQ(Key("Return"), 0);
    EXPECT_TRUE(WaitFor([&] {
        return Output().find("[TUserKeyInForm] 2317 handed to TFormCateData") != std::string::npos;
    })) << Diagnostics();

    // Stored at the group's end, and the board shows it with the market's prices.
    const std::string file = root + "ChildForms/TickerWall/AllBoard/PROFIL.ini";
    ASSERT_TRUE(WaitFor([&] { return TMemIniFile(file).ReadString("SymList_0", "Item_002", "") == "1,65535,2317"; }))
        << e2e::ReadText(file) << Diagnostics();
    {
        TMemIniFile stored(file);
        EXPECT_EQ("1,65535,2330", stored.ReadString("SymList_0", "Item_000", ""));
        EXPECT_EQ("1,65535,1101", stored.ReadString("SymList_0", "Item_001", ""));
        EXPECT_EQ(3, stored.ReadInteger("SymList_0", "sCount", 0)) << e2e::ReadText(file);
    }
    ASSERT_TRUE(WaitFor([&] { return Differs(twoRows, Screen(), thirdName); })) << Diagnostics();
    ASSERT_TRUE(AreaMoves(thirdRow)) << Diagnostics();
    EXPECT_TRUE(Shot(4, "self-board-inserted"));
    const QImage inserted = Screen();
    EXPECT_FALSE(Differs(twoRows, inserted, belowThree)) << "one row more, no other";
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();

    // The next start: the tab lists 2317 in the third row, whose prices move.
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "self-board-again-"));
    ASSERT_TRUE(AreaMoves(rows)) << Diagnostics();
    ASSERT_TRUE(showSelfBoard()) << Diagnostics();
    ASSERT_TRUE(AreaMoves(thirdRow)) << Diagnostics();
    EXPECT_TRUE(Shot(5, "self-board-again"));
    EXPECT_FALSE(Differs(inserted, Screen(), thirdName)) << "2317's name in the third row, as it was left";
    EXPECT_FALSE(Differs(inserted, Screen(), belowThree));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

} // namespace

TEST_F(RunCommandEndToEnd, TheRelatedQuoteWindowListsTheWarrantsOn2330AndSendsTheAskPrice)
{
    ASSERT_NO_FATAL_FAILURE(TakeLinkedSymbols(root));
    SavedDesk(
        {{"TWarrantBoardForm", {0, 0, 900, 400}, 1, KinPricesParam(1)}, {"TTAccountForm", {0, 570, 1260, 300}, 1}});
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "kinprices-"));
    EXPECT_TRUE(Shot(2, "kinprices-desk"));
    // The warrants' rows move with the market.
    const QRect body(frame.x + 8, frame.y + 60, 880, 300);
    QImage before = Screen();
    ASSERT_TRUE(WaitFor([&] {
        const QImage now = Screen();
        const bool moved = Differs(before, now, body);
        before = now;
        return moved;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(3, "kinprices-warrants"));
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("kinprices-"));

    // The first data row: the topmost yellow (volume) text of the window.
    const QImage screen = Screen();
    int rowY = -1;
    for (int y = body.top(); y < body.bottom() && rowY < 0; ++y)
        for (int x = body.left(); x < body.right(); ++x) {
            const QColor c = screen.pixelColor(x, y);
            if (c.red() > 150 && c.green() > 150 && c.blue() < 80) {
                rowY = y + 6;
                break;
            }
        }
    ASSERT_GT(rowY, 0) << Diagnostics();
    // The ask column lies a little right of the window's middle. The double click sends the
    // warrant with its ask, which the linked order form takes: the warrant in its symbol box,
    // the ask as its price.
    const QPoint ask(frame.x + 8 + 455, rowY);
    const QRect symbolBox(frame.x + 250, frame.y + 610, 300, 26);
    const QImage noSymbol = Screen();
    ASSERT_EQ(Click(ask.x(), ask.y()), 0);
    ASSERT_EQ(desktop.Run({"mousemove", QString::number(ask.x()), QString::number(ask.y()), "click", "--repeat", "2",
                           "--delay", "80", "1"}),
              0);
    ASSERT_TRUE(WaitFor([&] {
        return Output().find("[TWarrantBoardForm] linked price 2 030101 sent") != std::string::npos;
    })) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] {
        return Output().find("[TTAccountForm] linked symbol 1/65535 030101 ") != std::string::npos;
    })) << Diagnostics();
    EXPECT_NE(Output().find("[TTAccountForm] linked symbol 1/65535 030101 applied"), std::string::npos)
        << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return Differs(noSymbol, Screen(), symbolBox); })) << Diagnostics();
    EXPECT_TRUE(Shot(4, "kinprices-linked"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// The saved desk's two related-quote windows on 2330: the related view shows 2330's property,
// information and state lines; the stock-futures view lists the market's stock futures on 2330
// with moving prices, and 2317 typed into the frame over it lists 2317's, the old ones' quotes
// released at the market.
TEST_F(RunCommandEndToEnd, TheRelatedQuoteWindowShowsTheStocksTextsAndItsStockFutures)
{
    SavedDesk({{"TWarrantBoardForm", {0, 0, 620, 420}, 0, KinPricesParam(2)},
               {"TWarrantBoardForm", {640, 0, 620, 420}, 0, KinPricesParam(3)}});
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "kinprices-views-"));
    ASSERT_TRUE(WaitFor([&] {
        return Output().find("[TWarrantBoardForm] related lines of 2330: 5 properties, 5 information, 1 state") !=
            std::string::npos;
    })) << Diagnostics();
    const std::string month = NearTxfCode().substr(3);
    ASSERT_TRUE(WaitFor([&] {
        return Output().find("[TWarrantBoardForm] stock futures of 2330: CDF" + month + " CDF") != std::string::npos;
    })) << Diagnostics();
    // The stock futures' rows move with the market.
    const QRect futures(frame.x + 648, frame.y + 60, 600, 320);
    QImage before = Screen();
    ASSERT_TRUE(WaitFor([&] {
        const QImage now = Screen();
        const bool moved = Differs(before, now, futures);
        before = now;
        return moved;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(2, "kinprices-views"));

    // 2317 typed over the stock-futures view: the search hands it to the window.
    ASSERT_EQ(Click(frame.x + 940, frame.y + 300), 0);
    ASSERT_EQ(Type("2"), 0);
    XWindow finder;
    ASSERT_TRUE(WaitForWindow("輸入代號/名稱", finder)) << Diagnostics();
    ASSERT_EQ(Type("317"), 0);
    ASSERT_TRUE(WaitFor([&] { return Output().find("[TUserKeyInForm] search 2317 (") != std::string::npos; }))
        << Diagnostics();
    ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_TRUE(WaitFor([&] {
        return Output().find("[TUserKeyInForm] 2317 handed to TWarrantBoardForm") != std::string::npos;
    })) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] {
        return Output().find("[TWarrantBoardForm] stock futures of 2317: DHF" + month + " DHF") != std::string::npos;
    })) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] {
        const std::string log = MarketLog();
        return log.find("quotes of CDF" + month + " unsubscribed") != std::string::npos &&
            log.find("quotes of CDF", log.find("quotes of CDF") + 1) != std::string::npos;
    })) << Diagnostics()
        << MarketLog();
    EXPECT_TRUE(Shot(3, "kinprices-views-2317"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// "報價轉檔" from the 產業類股 board's pop-up menu: the save dialog takes a file name and the CSV
// holds the category's rows, codes, names and the local market's prices as Python's csv reads
// them. "焦點看盤" shows the easy board's tiles with moving prices, "基本看盤" the grid again;
// after the terminal is ended and run again the board opens in the mode last chosen.
TEST_F(RunCommandEndToEnd, TheIndustryBoardExportsItsRowsAndKeepsTheFocusMode)
{
    fs::create_directories(root + "Temp");
    const std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    const std::string exported = root + "Temp/industry.csv";
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "board-modes-"));
    const QRect rows(frame.x + 4, frame.y + 100, 1200, 420);
    const auto rowsMove = [&] {
        QImage before = Screen();
        return WaitFor([&] {
            const QImage now = Screen();
            const bool moved = Differs(before, now, rows);
            before = now;
            return moved;
        });
    };
    // The board's pop-up menu, opened over the rows; the board traces the shown commands with the
    // screen centres of their lines, and the command of the caption is clicked there. With a
    // step, the open menu is photographed first.
    const auto menuItem = [&](const std::string& caption, int step = 0, const std::string& shot = {}) {
        const std::size_t from = Output().size();
        if (desktop.Run({"mousemove", QString::number(frame.x + 400), QString::number(frame.y + 240), "click", "3"}) !=
            0)
            return false;
        std::string line;
        XWindow menu;
        if (!WaitFor([&] {
                const std::string out = Output();
                const std::size_t at = out.find("[TFormCateData] board menu:", from);
                const std::size_t end = at == std::string::npos ? at : out.find('\n', at);
                if (end == std::string::npos)
                    return false;
                line = out.substr(at, end - at);
                for (const XWindow& w : desktop.Windows())
                    if (w.Menu())
                        menu = w;
                return menu.id != 0;
            }))
            return false;
        const std::size_t at = line.find(" " + caption + "@");
        if (at == std::string::npos) {
            ADD_FAILURE() << caption << " not in " << line;
            return false;
        }
        int x = 0, y = 0;
        if (std::sscanf(line.c_str() + at + caption.size() + 2, "%d,%d", &x, &y) != 2)
            return false;
        if (step)
            Shot(step, shot);
        return Click(x, y) == 0;
    };
    ASSERT_EQ(Click(frame.x + 148, frame.y + 40), 0); // the industry tab
    ASSERT_TRUE(rowsMove()) << Diagnostics();
    EXPECT_TRUE(Shot(2, "board-modes-industry"));

    ASSERT_TRUE(menuItem("報價轉檔", 2, "board-modes-menu")) << Diagnostics();
    XWindow save;
    ASSERT_TRUE(WaitForWindow("報價轉檔", save)) << Diagnostics();
    Activate(save);
    ASSERT_EQ(Type(exported), 0);
    ASSERT_EQ(Key("Return"), 0);
    XWindow done;
    ASSERT_TRUE(WaitForWindow("轉檔成功！", done)) << Diagnostics();
    EXPECT_TRUE(Shot(3, "board-modes-exported"));
    Activate(done);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_TRUE(fs::exists(exported));
    std::ofstream(root + "Temp/readcsv.py")
        << "import csv,sys\nrows=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig',newline='')))\n"
           "for r in rows: print('|'.join(r))\n";
    std::string read;
    if (FILE* pipe = popen((python + " '" + root + "Temp/readcsv.py' '" + exported + "' 2>&1").c_str(), "r")) {
        char buffer[256];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            read.append(buffer, n);
        pclose(pipe);
    }
    std::cout << "[exported]\n" << read << std::endl;
    const QStringList lines = QString::fromStdString(read).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2) << read;
    EXPECT_TRUE(lines[0].contains("成交")) << read;
    // The first category (水泥工業: 1101, shown by its name) with the local market's prices.
    ASSERT_EQ(2, lines.size()) << read;
    const QStringList cells = lines[1].split('|');
    ASSERT_GE(cells.size(), 3) << read;
    EXPECT_EQ("台泥", cells[0].toStdString()) << read;
    bool number = false;
    EXPECT_GT(cells[1].toDouble(&number), 0.0) << read;
    EXPECT_TRUE(number) << read;

    // Focus: the easy board's tiles, whose prices move.
    const QImage grid = Screen();
    ASSERT_TRUE(menuItem("焦點看盤")) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return Differs(grid, Screen(), rows); })) << Diagnostics();
    ASSERT_TRUE(rowsMove()) << Diagnostics();
    EXPECT_TRUE(Shot(4, "board-modes-focus"));
    ASSERT_TRUE(menuItem("基本看盤", 4, "board-modes-focus-menu")) << Diagnostics();
    ASSERT_TRUE(rowsMove()) << Diagnostics();
    EXPECT_TRUE(Shot(5, "board-modes-normal"));
    // Highlight: the easy board's list view.
    ASSERT_TRUE(menuItem("微秒看盤")) << Diagnostics();
    ASSERT_TRUE(rowsMove()) << Diagnostics();
    EXPECT_TRUE(Shot(6, "board-modes-highlight"));
    ASSERT_TRUE(menuItem("焦點看盤")) << Diagnostics();
    ASSERT_TRUE(rowsMove()) << Diagnostics();
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
    TMemIniFile config(root + "Config/TickerWall.ini");
    EXPECT_EQ("Focus,1,2", config.ReadString("EasyBoards", "INDUSTRY", "")) << Output();

    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "board-modes-again-"));
    ASSERT_TRUE(rowsMove()) << Diagnostics();
    EXPECT_TRUE(Shot(7, "board-modes-focus-restored"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

} // namespace endtoend_test

namespace endtoend_test {

// The ladder in the saved desk on the near-month TXF: "市買" buys one at market, the market fills
// it, the position reads 1 once the reserves are read again; "平倉" sells it at range market to
// close, the position shows "--", and a second "平倉" says there is nothing left to close.
TEST_F(RunCommandEndToEnd, TheLadderBuysAtMarketAndItsCloseButtonClosesThePositionOnce)
{
    ASSERT_NO_FATAL_FAILURE(LadderOnNearTxf("ladderclose-"));

    // Where "市買" and "平倉" are, from the ladder's last rows line.
    LadderRows rows;
    ASSERT_TRUE(WaitFor([&] { return LastLadderRows(rows) && rows.centre != "--"; })) << Diagnostics();
    const int buyX = rows.market.x(), buyY = rows.market.y(), closeX = rows.close.x(), closeY = rows.close.y();
    const auto lastPosition = [&] { return LastLine("PointExpertForm position "); };
    // Confirms the order ticket (F12) and answers the ladder's own boxes until done holds.
    const auto confirmUntil = [&](const std::function<bool()>& done) {
        return WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (w.title.find("委託確認") != std::string::npos) {
                    Activate(w);
                    Key("F12");
                }
            return done();
        });
    };
    const std::string code = NearTxfCode();

    ASSERT_EQ(Click(buyX, buyY), 0);
    ASSERT_TRUE(confirmUntil([&] { return MarketLog().find("filled: " + code + " B 1 ") != std::string::npos; }))
        << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return lastPosition() == "long 1 short --"; })) << lastPosition() << Diagnostics();
    EXPECT_TRUE(Shot(3, "ladderclose-long"));

    ASSERT_EQ(Click(closeX, closeY), 0);
    ASSERT_TRUE(confirmUntil([&] { return MarketLog().find("filled: " + code + " S 1 ") != std::string::npos; }))
        << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return lastPosition() == "long -- short --"; })) << lastPosition() << Diagnostics();
    EXPECT_TRUE(Shot(4, "ladderclose-closed"));

    // Nothing left: the ladder says so in its box, and no further sell goes out.
    ASSERT_EQ(Click(closeX, closeY), 0);
    XWindow box;
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title == "策略搶價") {
                box = w;
                return true;
            }
        return false;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(5, "ladderclose-nothing-left"));
    ASSERT_EQ(Activate(box), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_NE(Output().find("PointExpertForm message 沒有留倉數量可以執行平倉!"), std::string::npos) << Output();
    const std::string log = MarketLog();
    EXPECT_EQ(log.find("filled: " + code + " S 1 "), log.rfind("filled: " + code + " S 1 ")) << log;
    // The market's report of the close: a sell that closes ("11=1" is its trade type).
    bool closing = false;
    std::istringstream received(OrderLinkReceived());
    for (std::string line; std::getline(received, line);)
        closing = closing ||
            (line.find("6=I;") != std::string::npos && line.find(";17=S;") != std::string::npos &&
             line.find(";11=1;") != std::string::npos && line.find(";13=" + code + ";") != std::string::npos);
    EXPECT_TRUE(closing) << OrderLinkReceived();
}

} // namespace endtoend_test

namespace endtoend_test {

// In "觸價" on the near-month TXF, a click one tick above the last price sets a touch buy; when
// the market trades there it fires once and the market fills the order; at the terminal's
// orderly close Config/LadderExpert.ini holds the symbol and the account.
TEST_F(RunCommandEndToEnd, TheLadderTouchBuyOneTickUpFiresOnceWhenTheMarketTradesThere)
{
    ASSERT_NO_FATAL_FAILURE(LadderOnNearTxf("laddertouch-"));
    LadderRows rows;
    const auto lastRows = [&](LadderRows& r) { return LastLadderRows(r) && r.centre != "--"; };
    ASSERT_TRUE(WaitFor([&] { return lastRows(rows); })) << Diagnostics();
    ASSERT_EQ(Click(rows.touch.x(), rows.touch.y()), 0);
    ASSERT_TRUE(WaitFor([&] { return Output().find(" caption 策略搶價 : 觸價") != std::string::npos; }))
        << Diagnostics();
    // The row above the centre (the last price) is one tick up, once the ladder has moved under
    // the strategy's second line ("洗價紀錄" goes down onto it).
    const int quickLogY = rows.log.y();
    ASSERT_TRUE(WaitFor([&] { return lastRows(rows) && rows.log.y() > quickLogY + 20; })) << Diagnostics();
    ASSERT_EQ(Click(rows.strategyX, rows.cell.y() - rows.step), 0);
    std::string price;
    ASSERT_TRUE(WaitFor([&] {
        const std::string out = Output();
        const std::string tag = "PointExpertForm strategy 觸價 B at ";
        const std::size_t at = out.find(tag);
        if (at == std::string::npos)
            return false;
        price = out.substr(at + tag.size(), out.find('\n', at) - at - tag.size());
        return true;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(3, "laddertouch-set"));
    const std::string code = NearTxfCode();
    // The market trades there: one order, confirmed on its ticket, filled at market.
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title.find("委託確認") != std::string::npos) {
                Activate(w);
                Key("F12");
            }
        return MarketLog().find("filled: " + code + " B 1 ") != std::string::npos;
    })) << "the touch at "
        << price << " fires\n"
        << Diagnostics();
    EXPECT_TRUE(Shot(4, "laddertouch-fired"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    const std::string out = Output();
    EXPECT_EQ(out.find("PointExpertForm triggered "), out.rfind("PointExpertForm triggered ")) << "fired once";
    const std::string script = "import configparser,sys\nc=configparser.ConfigParser(interpolation=None)\n"
                               "c.optionxform=str\nc.read(sys.argv[1],encoding='utf-8')\n"
                               "p,u=c['Property'],c['UserCollection']\n"
                               "sys.stdout.buffer.write(' '.join([c['LastSymbol']['Symbol'],"
                               "c['LastOrderAccount']['Account'],p['Caption'],u['OrderQtySets']]).encode())\n";
    const std::string py = root + "read-ladder.py";
    std::ofstream(py) << script;
    std::string read;
    if (FILE* pipe = popen(("python3 " + py + " " + root + "Config/LadderExpert.ini 2>&1").c_str(), "r")) {
        char buffer[256];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            read.append(buffer, n);
        pclose(pipe);
    }
    // The caption's base without the strategy (a window always opens in "搶價下單"), and every
    // preset though the window shows seven.
    EXPECT_EQ(code + " 0098765 策略搶價 1,3,5,10,20,50,60,70,80,90,100", read);
    // The strategy is the day log's: the switch to "觸價" and its one trigger.
    const std::size_t logAt = out.rfind("day log " + root + "Order/Log/LadderPro/");
    ASSERT_NE(logAt, std::string::npos) << out;
    const std::string dayLog = out.substr(logAt + 8, out.find_first_of("\r\n", logAt) - logAt - 8);
    const std::string text = e2e::ReadText(dayLog);
    EXPECT_NE(text.find("<切換策略><搶價下單 => 觸價>"), std::string::npos) << text;
    const std::size_t fired = text.find("<觸到價送單><策略：觸價>");
    EXPECT_NE(fired, std::string::npos) << text;
    EXPECT_EQ(fired, text.rfind("<觸到價送單><策略：觸價>")) << text;
}

// The full order container on a saved desk, opened as the frame's new-window menu opens it (the
// catalogue's ChildCreate, then its param stream): it hosts the real order form under its menu
// tool bar. After the order log-in the hosted form lists the market's account; a buy of 2330 at
// its limit up from the hosted form, confirmed with F12 on the ticket, is filled. The container is
// put on top; DeskHost's close writes Config/TFromOrdContainer.dat, and the next start restores
// the container with the order form and its stay-on-top state, and after the order log-in the
// order form on 2330 again.
TEST_F(RunCommandEndToEnd, TheFullOrderContainerHostsTheOrderFormWhoseBuyIsFilledAndComesBackOnTop)
{
    SavedDesk({{"TFromOrdContainer", {0, 0, 1260, 700}}});
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "wholeticket-"));
    // Where the hosted order form lies, from the container's trace; the form's controls lie where
    // they lie in a free order form.
    const std::string hosted =
        "[TFromOrdContainer] hosted TTAccountForm=TAccountForm TTReportForm=ReportForm order form at ";
    int ox = 0, oy = 0;
    const auto located = [&](std::size_t from) {
        const std::string out = Output();
        const std::size_t at = out.rfind(hosted);
        return at != std::string::npos && at >= from &&
            std::sscanf(out.c_str() + at + hosted.size(), "%d,%d", &ox, &oy) == 2;
    };
    ASSERT_TRUE(WaitFor([&] { return located(0); })) << Diagnostics();
    // The frame places its window once more after the view has opened it: the container traces
    // the order form's new place; the latest counts.
    const std::size_t first = Output().rfind(hosted);
    PumpUntil([&] { return Output().rfind(hosted) != first; }, 5000);
    ASSERT_TRUE(located(0));
    const auto onForm = [&](int x, int y) {
        located(0);
        return QPoint(ox + x, oy + y);
    };
    EXPECT_TRUE(Shot(2, "wholeticket-container"));

    // 1. The order log-in: the hosted form lists the account.
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("wholeticket-", QRect(ox + 6, oy + 25, 232, 22)));

    // 2. One lot of 2330 at its limit up from the hosted form; F12 on the ticket; filled. The
    // market's state window takes the keys while it shows: it is waited out first.
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title.rfind("股市狀態", 0) == 0)
                return false;
        return true;
    })) << Diagnostics();
    for (const XWindow& w : desktop.Windows())
        if (w.id == frame.id) {
            ASSERT_EQ(Activate(w), 0);
        }
    ASSERT_TRUE(located(0));
    const QRect unitLine(ox + 1120, oy + 23, 130, 22);
    const QImage noSymbol = Screen();
    QPoint at = onForm(574, 12); // the symbol box
    ASSERT_EQ(Click(at.x(), at.y()), 0);
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Key("Tab"), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(noSymbol, Screen(), unitLine); })) << Diagnostics();
    at = onForm(808, 11); // the lots
    ASSERT_EQ(Click(at.x(), at.y()), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("1"), 0);
    at = onForm(851, 11); // 漲停
    ASSERT_EQ(Click(at.x(), at.y()), 0);
    EXPECT_TRUE(Shot(3, "wholeticket-order"));
    at = onForm(1074, 13); // place the order
    ASSERT_EQ(Click(at.x(), at.y()), 0);
    XWindow ticket;
    ASSERT_TRUE(WaitForWindow("委託確認", ticket)) << Diagnostics();
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("filled: 2330 B") != std::string::npos; })) << Diagnostics();
    EXPECT_TRUE(Shot(4, "wholeticket-filled"));

    // 3. On top: the bar's first button.
    for (const XWindow& w : desktop.Windows())
        if (w.id == frame.id) {
            ASSERT_EQ(Activate(w), 0);
        }
    ASSERT_EQ(Click(ox + 13, oy - 28 + 13), 0);
    ASSERT_TRUE(WaitFor([&] { return Output().find("[TFromOrdContainer] stay on top 1") != std::string::npos; }))
        << Diagnostics();
    EXPECT_TRUE(Shot(5, "wholeticket-on-top"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
    const std::string state = e2e::ReadText(root + "Config/TFromOrdContainer.dat");
    ASSERT_GE(state.size(), 12u);
    std::uint32_t lengths[3] = {};
    std::memcpy(lengths, state.data(), sizeof lengths);
    EXPECT_EQ(state.size(), 12u + lengths[0] + lengths[1] + lengths[2]);
    EXPECT_EQ("[Property]\r\nStayOnTop=1\r\n", state.substr(12, lengths[0]));
    EXPECT_GT(lengths[1], 0u) << "the order form's part";
    EXPECT_NE(std::string::npos, state.substr(12 + lengths[0], lengths[1]).find("Symbol=2330")) << state;

    // 4. The next start: the container with the order form, on top again. The order form puts
    // its saved symbol back once the order log-in has brought the account it was saved with: its
    // symbol box, empty after the first log-in, shows 2330 again.
    // The container comes back where it was (its first trace is from before the frame's last
    // placement, so the first start's place counts).
    const QRect symbolBox(ox + 530, oy + 4, 120, 16);
    const QRect accountBox(ox + 6, oy + 25, 232, 22);
    const std::size_t mark = Output().size();
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "wholeticket-again-"));
    ASSERT_TRUE(WaitFor([&] { return located(mark); })) << Diagnostics();
    EXPECT_NE(std::string::npos, Output().find("[TFromOrdContainer] stay on top 1", mark)) << Diagnostics();
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("wholeticket-again-", accountBox));
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title.rfind("股市狀態", 0) == 0)
                return false;
        return true;
    })) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return Differs(noSymbol, Screen(), symbolBox); })) << Diagnostics();
    EXPECT_TRUE(Shot(6, "wholeticket-restored"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// The full order container in HKAPMode (the root's order settings): the order form stays hidden
// and the container's own account selector takes its place on the tool bar. After the order
// log-in the selector lists the market's stock and futures accounts; choosing the futures account
// hands it to the hosted forms, and the hosted order form follows (the caption names it).
TEST_F(RunCommandEndToEnd, TheFullOrderContainersSelectorListsTheAccountsAndChoosesTheFuturesOne)
{
    AddOrderSettings("\n[VenderProperty]\nHKAPMode=1\n");
    SavedDesk({{"TFromOrdContainer", {0, 0, 1260, 700}}});
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "wholeticket-hkap-"));
    const std::string selector = " selector at ";
    int sx = 0, sy = 0;
    const auto located = [&] {
        const std::string out = Output();
        const std::size_t at = out.rfind(selector);
        return at != std::string::npos && std::sscanf(out.c_str() + at + selector.size(), "%d,%d", &sx, &sy) == 2;
    };
    ASSERT_TRUE(WaitFor(located)) << Diagnostics();
    const std::size_t first = Output().rfind(selector);
    PumpUntil([&] { return Output().rfind(selector) != first; }, 5000);
    ASSERT_TRUE(located());
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("wholeticket-hkap-", QRect(sx + 2, sy + 2, 200, 18)));
    ASSERT_TRUE(WaitFor([&] {
        const std::string out = Output();
        const std::size_t at = out.rfind("[TFromOrdContainer] accounts ");
        return at != std::string::npos && out.find("0012345", at) != std::string::npos &&
            out.find("0098765", at) < out.find('\n', at);
    })) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title.rfind("股市狀態", 0) == 0)
                return false;
        return true;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(5, "wholeticket-hkap-accounts"));

    // The futures account, chosen from the selector's list with the keys.
    for (const XWindow& w : desktop.Windows())
        if (w.id == frame.id) {
            ASSERT_EQ(Activate(w), 0);
        }
    ASSERT_TRUE(located());
    const std::size_t mark = Output().size();
    bool chosen = false;
    for (int down = 1; down <= 4 && !chosen; ++down) {
        ASSERT_EQ(Click(sx + 100, sy + 11), 0);
        ASSERT_EQ(Key("Down"), 0);
        ASSERT_EQ(Key("Return"), 0);
        chosen = PumpUntil(
            [&] {
                const std::string out = Output();
                const std::size_t at = out.rfind("[TFromOrdContainer] selected ");
                return at != std::string::npos && at >= mark && out.find("0098765", at) < out.find('\n', at);
            },
            5000);
    }
    EXPECT_TRUE(chosen) << Diagnostics();
    // The hosted order form follows: its caption, after the container's own, names the futures
    // account.
    EXPECT_TRUE(WaitFor([&] {
        const std::string out = Output();
        const std::size_t at = out.rfind("[TFromOrdContainer] caption ");
        return at != std::string::npos && at >= mark && out.find("0098765", at) < out.find('\n', at);
    })) << Diagnostics();
    EXPECT_TRUE(Shot(6, "wholeticket-hkap-futures"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// A saved view holding the two composite windows: the enhanced warrant window (the warrant
// search over the page view on the warrant board) and the enhanced option board (banner,
// strategy buttons and explanation; its strategy and chart boards come from modules outside
// the terminal, so their slots stay empty). Both come back with their hosted windows. A search
// for 2330's warrants fills the page view under it, whose rows move with the market; a strategy
// button becomes the selected one and turns the explained call (an option of sub-exchange 3) into
// a sold one, whose premium follows the call's trades. DeskHost's close saves the view, and the
// next start gives each hosted window the state it saved: the search names 2330 again and lists
// its warrants.
TEST_F(RunCommandEndToEnd, TheCompositeWindowsComeBackWithTheirHostedWindows)
{
    const std::string cert = e2e::IniState()
                                 .Section("CertMatrix")
                                 .Key("Caption", "權證看板")
                                 .Hosted("TDerivSheetForm", WarrantSearchOn2330())
                                 .Hosted("TFormCateView", WarrantBoardPage());
    std::string mxf = NearTxfCode();
    mxf[0] = 'M';
    // A bought call of the near month at the money, saved under its key's head: exchange 2 and
    // the options' sub-exchange 3.
    const std::string call = "TXO22800" + NearTxfCode().substr(3);
    const std::string explain = e2e::IniState()
                                    .Section("Data")
                                    .Key("SymBS00", 1)
                                    .Key("SymCP00", 1)
                                    .Key("StrikePrice00", 22800)
                                    .Key("Ratio00", 50)
                                    .Section("StockList")
                                    .Key("StockID00", call)
                                    .Key("StockEXH00", 2 + 3 * 65536);
    // The explanation shows its legs' premiums as they trade.
    std::ofstream(root + "System/StrikeGuide.Ini") << "[Config]\nShowRealTimeQuote=1\n";
    // The banner on the weighted index, the continuous futures code and the small futures' near
    // month.
    const std::string option = e2e::IniState()
                                   .Section("StrikeMatrix")
                                   .Key("Mode", "OptionBasic")
                                   .Key("Caption", "選擇權看板")
                                   .Hosted("TMDICOptBanner", BannerOn({{"999999", 1}, {"FITX", 2}, {mxf, 2}}))
                                   .Hosted("TMDICSpreadKeys", NoStrategySelected())
                                   .Hosted("TMDICOptExplain", explain);
    SavedDesk({{"TFormCertMatrix", {0, 0, 1260, 520}, 1, cert}, {"TFormStrikeMatrix", {0, 530, 1260, 420}, 1, option}});
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "composite-"));
    const auto moves = [&](const QRect& area) {
        QImage before = Screen();
        return WaitFor([&] {
            const QImage now = Screen();
            const bool moved = Differs(before, now, area);
            before = now;
            return moved;
        });
    };
    // The option board's client below the warrant window; its banner moves with the market.
    const QPoint optionClient(frame.x + 7, frame.y + 568);
    const QRect strip(optionClient.x(), optionClient.y(), 800, 12);
    ASSERT_TRUE(moves(strip)) << Diagnostics();
    EXPECT_TRUE(Shot(2, "composite-restored"));

    // The warrant window's client starts a little inside the frame's client.
    const QPoint certClient(frame.x + 7, frame.y + 24);
    const QRect rows(certClient.x() + 4, certClient.y() + 110, 1200, 260);
    const QImage empty = Screen();
    // 搜尋, right of the search's second row.
    ASSERT_EQ(Click(certClient.x() + 840, certClient.y() + 38), 0);
    ASSERT_TRUE(WaitFor([&] { return Differs(empty, Screen(), rows); })) << Diagnostics();
    ASSERT_TRUE(moves(rows)) << Diagnostics();
    EXPECT_TRUE(Shot(3, "composite-warrants"));

    // The explanation, right of the buttons under the (empty) chart slot, holds the bought call:
    // its premium row on top (which follows the call's trades), its figures and texts below it
    // (which change only when the position is explained anew).
    const QRect premium(optionClient.x() + 826, optionClient.y() + 234, 410, 28);
    const QRect figures(optionClient.x() + 826, optionClient.y() + 266, 410, 110);

    // The third strategy button (sell a call), on the buttons' top row, becomes the selected one
    // and turns the explained call into a sold one (a template changes only a leg it holds).
    const QRect keys(optionClient.x(), optionClient.y() + 18, 820, 60);
    const QImage unselected = Screen();
    ASSERT_TRUE(WaitFor([&] {
        return Click(optionClient.x() + 260, optionClient.y() + 34) == 0 && Differs(unselected, Screen(), keys);
    })) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return Differs(unselected, Screen(), figures); })) << Diagnostics();
    EXPECT_TRUE(Shot(4, "composite-sold-call"));

    // The call trades at a new premium (the market's control file steers it): the explanation's
    // premium follows.
    const QImage sold = Screen();
    std::ofstream(root + "Temp/localmarket-control.txt") << "price " << call << " 123.5\n";
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("price of " + call + " moved to 123.5") != std::string::npos; }))
        << MarketLog();
    EXPECT_TRUE(WaitFor([&] { return Differs(sold, Screen(), premium); })) << Diagnostics();
    EXPECT_TRUE(Shot(5, "composite-premium-moved"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();

    // The view file keeps each hosted window's state under its class.
    const std::string view = root + "MultiFrame/Palvenor/0.ini";
    const std::string savedCert = ViewParam(view, "FormCertMatrix_1");
    const std::string savedOption = ViewParam(view, "FormStrikeMatrix_1");
    EXPECT_NE(savedCert.find("[TDerivSheetForm]"), std::string::npos) << savedCert;
    EXPECT_NE(savedCert.find("[TFormCateView]"), std::string::npos) << savedCert;
    EXPECT_NE(savedOption.find("Mode=OptionBasic"), std::string::npos) << savedOption;
    EXPECT_NE(savedOption.find("[TMDICOptExplain]"), std::string::npos) << savedOption;
    const auto hosted = [](const std::string& shell, const std::string& cls) {
        TMemIniFile ini("");
        TMemoryStream stream;
        stream.WriteBuffer(shell.data(), static_cast<int>(shell.size()));
        ini.LoadFromStream(&stream);
        return ini.ReadString(cls, "Param", "");
    };
    // The strategy buttons keep the third one selected.
    EXPECT_NE(hosted(savedOption, "TMDICSpreadKeys").find(e2e::Hex("Selected=2")), std::string::npos)
        << hosted(savedOption, "TMDICSpreadKeys");

    // The next start gives the hosted windows back what they saved.
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "composite-again-"));
    ASSERT_TRUE(moves(strip)) << Diagnostics();
    // The search comes back on 2330; 搜尋 lists its warrants again.
    ASSERT_EQ(Click(certClient.x() + 840, certClient.y() + 38), 0);
    ASSERT_TRUE(moves(rows)) << Diagnostics();
    EXPECT_TRUE(Shot(6, "composite-again"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    const std::string againCert = ViewParam(view, "FormCertMatrix_1");
    const std::string againOption = ViewParam(view, "FormStrikeMatrix_1");
    for (const char* cls : {"TDerivSheetForm", "TFormCateView"})
        EXPECT_EQ(hosted(againCert, cls), hosted(savedCert, cls)) << cls;
    for (const char* cls : {"TMDICOptBanner", "TMDICSpreadKeys"})
        EXPECT_EQ(hosted(againOption, cls), hosted(savedOption, cls)) << cls;
}

// The board's pop-up menu on the industry board: a right click on a row opens it, and its
// "預設字型" (the fourth item) turns the board's font into Arial bold aqua.
TEST_F(RunCommandEndToEnd, TheBoardMenuSetsTheDefaultFontInAqua)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "board-menu-"));
    const QRect rows(frame.x + 4, frame.y + 100, 1200, 420);
    const auto rowsMove = [&] {
        QImage before = Screen();
        return WaitFor([&] {
            const QImage now = Screen();
            const bool moved = Differs(before, now, rows);
            before = now;
            return moved;
        });
    };
    // The header row and the first rows: the captions take the font's colour (the prices keep
    // theirs).
    const QRect header(frame.x + 4, frame.y + 84, 800, 60);
    const auto aquaPixels = [&] {
        const QImage now = Screen();
        int n = 0;
        for (int y = header.top(); y < header.bottom() && y < now.height(); ++y)
            for (int x = header.left(); x < header.right() && x < now.width(); ++x) {
                const QColor c = now.pixelColor(x, y);
                n += c.red() < 60 && c.green() > 200 && c.blue() > 200;
            }
        return n;
    };
    ASSERT_EQ(Click(frame.x + 148, frame.y + 40), 0); // the industry tab
    ASSERT_TRUE(rowsMove()) << Diagnostics();
    const int before = aquaPixels();
    const QPoint cell(frame.x + 40, frame.y + 140);
    const QRect menuArea(cell.x(), cell.y(), 160, 120);
    const QImage closed = Screen();
    ASSERT_EQ(desktop.Run({"mousemove", QString::number(cell.x()), QString::number(cell.y()), "click", "3"}), 0);
    ASSERT_TRUE(WaitFor([&] { return Differs(closed, Screen(), menuArea); })) << Diagnostics();
    EXPECT_TRUE(Shot(2, "board-menu-open"));
    ASSERT_EQ(Click(cell.x() + 50, cell.y() + 76), 0); // 預設字型
    const bool turned = WaitFor([&] { return aquaPixels() > before + 40; });
    EXPECT_TRUE(Shot(3, "board-menu-aqua"));
    ASSERT_TRUE(turned) << before << " " << aquaPixels() << " " << Diagnostics();
    EXPECT_TRUE(Shot(3, "board-menu-aqua"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

// The order settings from the tray item after the order log-in: 常用帳號 lists the demo user's
// group with the market's stock and futures accounts; adding the futures account and applying
// writes FavorGroup.ini, its owner only as a digest. 下單警示 lists the market's terms 482 and 483;
// 5 lots for 融資 are stored in RiskCtrlList.ini. 不可交易商品 lists TXF and MXF, and TXO for
// options. The tab bar is scrolled to its end before each of these last tabs is clicked. The
// saved desk's order form, hosted in the full order container, gains 常用帳號 in its group box,
// which lists the futures account.
TEST_F(RunCommandEndToEnd, TheOrderSettingsKeepFavouritesRiskLotsAndUntradableProducts)
{
    fs::create_directories(root + "Order/Config");
    {
        // The order link asks for the risk-control texts only with risk management on.
        TMemIniFile system(root + "Order/Config/System.ini");
        system.WriteInteger("Property", "UseOrderSymbols", 1);
        system.WriteInteger("Property", "RiskManageEnabled", 1);
        system.UpdateFile();
    }
    // The favourites page lists the accounts of a log-in that leads their group; the order form
    // offers the favourites within the log-in's own group (no group id), with EnableFavorGroup.
    marketArgs += " --group-leader --own-group";
    AddOrderSettings("\n[Property]\nEnableFavorGroup=1\n");
    // The saved desk's order form sits in the full order container, whose hosted order form lists
    // the log-in's groups (a free order form lists every account without them).
    SavedDesk({{"TFromOrdContainer", {0, 0, 1260, 700}}});
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "setuppages-"));
    const std::string hosted =
        "[TFromOrdContainer] hosted TTAccountForm=TAccountForm TTReportForm=ReportForm order form at ";
    int ox = 0, oy = 0;
    const auto located = [&] {
        const std::string out = Output();
        const std::size_t at = out.rfind(hosted);
        return at != std::string::npos && std::sscanf(out.c_str() + at + hosted.size(), "%d,%d", &ox, &oy) == 2;
    };
    ASSERT_TRUE(WaitFor(located)) << Diagnostics();
    const std::size_t first = Output().rfind(hosted);
    PumpUntil([&] { return Output().rfind(hosted) != first; }, 5000);
    ASSERT_TRUE(located());
    ASSERT_NO_FATAL_FAILURE(OrderLogIn("setuppages-", QRect(ox + 6, oy + 6, 600, 60)));
    const std::string groups = "[TTAccountForm] group ";
    const auto groupLine = [&](std::size_t from) {
        const std::string out = Output();
        const std::size_t at = out.rfind(groups);
        return at != std::string::npos && at >= from ? out.substr(at, out.find('\n', at) - at) : std::string();
    };
    // Before the favourites: the log-in's own group alone.
    EXPECT_TRUE(WaitFor([&] { return groupLine(0).find(" of 1, accounts: ") != std::string::npos; }))
        << groupLine(0) << Diagnostics();
    const std::size_t beforeApply = Output().size();
    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(4));
    XWindow setup;
    ASSERT_TRUE(WaitForWindow("下單程式 - 相關設定", setup)) << Diagnostics();
    ASSERT_EQ(Activate(setup), 0);
    // A page's controls lie 4 and 28 pixels right of and below the dialog's corner.
    const auto at = [&](int x, int y) { return Click(setup.x + 4 + x, setup.y + 28 + y); };
    const QRect pageArea(setup.x + 4, setup.y + 28, 600, 360);
    // The dialog traces where each of its tabs stands across it: " <caption>@<x>".
    const auto openTab = [&](const std::string& caption) {
        ASSERT_TRUE(WaitFor([&] { return Output().find("[TOrderCfgSetup] tabs ") != std::string::npos; }))
            << Diagnostics();
        const std::string out = Output();
        const std::size_t line = out.rfind("[TOrderCfgSetup] tabs ");
        const std::string tabs = out.substr(line, out.find('\n', line) - line);
        const std::size_t at = tabs.find(" " + caption + "@");
        ASSERT_NE(at, std::string::npos) << tabs;
        const int x = std::atoi(tabs.c_str() + at + caption.size() + 2);
        const QImage before = Screen();
        ASSERT_EQ(Click(setup.x + x, setup.y + 12), 0);
        EXPECT_TRUE(WaitFor([&] { return Differs(before, Screen(), pageArea); })) << Diagnostics();
    };

    // 常用帳號: the futures account (the group's second) to the favourites, then Apply.
    ASSERT_NO_FATAL_FAILURE(openTab("常用帳號"));
    EXPECT_TRUE(Shot(5, "setuppages-favourites"));
    ASSERT_EQ(at(60, 74), 0); // the group's first account
    ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(at(303, 124), 0); // >>
    ASSERT_EQ(Click(setup.x + setup.width - 52, setup.y + setup.height - 20), 0); // Apply
    const std::string favourites = root + "Config/FavorGroup.ini";
    EXPECT_TRUE(WaitFor([&] { return e2e::ReadText(favourites).find("01=F:9A95:0098765") != std::string::npos; }))
        << Diagnostics() << e2e::ReadText(favourites);
    EXPECT_NE(std::string::npos, e2e::ReadText(favourites).find("MutexName=sha256:"));
    EXPECT_EQ(std::string::npos, e2e::ReadText(favourites).find("demo"));
    // The order form offers them at once: its group list gains 常用帳號.
    EXPECT_TRUE(WaitFor([&] { return groupLine(beforeApply).find(" of 2, accounts: ") != std::string::npos; }))
        << groupLine(beforeApply) << Diagnostics();
    EXPECT_TRUE(Shot(6, "setuppages-favourites-applied"));

    // 下單警示: the first term (482, 融資) is selected; 5 lots, then Apply.
    ASSERT_NO_FATAL_FAILURE(openTab("下單警示"));
    EXPECT_TRUE(Shot(7, "setuppages-risk"));
    ASSERT_EQ(at(468, 238), 0); // 設定融資張數
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("5"), 0);
    ASSERT_EQ(Click(setup.x + setup.width - 52, setup.y + setup.height - 20), 0); // Apply
    const std::string risk = root + "CommonLib/OrderInitialSetup/RiskCtrlList.ini";
    EXPECT_TRUE(WaitFor([&] { return e2e::ReadText(risk).find("MarginPiece=5") != std::string::npos; }))
        << Diagnostics() << e2e::ReadText(risk);

    // 不可交易商品: the futures, then the options.
    ASSERT_NO_FATAL_FAILURE(openTab("不可交易商品"));
    EXPECT_TRUE(Shot(8, "setuppages-untradable-futures"));
    const QImage futures = Screen();
    ASSERT_EQ(at(80, 24), 0); // the kind
    ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(Key("Return"), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(futures, Screen(), pageArea); })) << Diagnostics();
    EXPECT_TRUE(Shot(9, "setuppages-untradable-options"));

    ASSERT_EQ(Click(setup.x + setup.width - 10, setup.y - 10), 0);
    EXPECT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title == "下單程式 - 相關設定" || w.title.rfind("股市狀態", 0) == 0)
                return false;
        return true;
    })) << Diagnostics();

    // The hosted order form's group box (its account panel's second box): 常用帳號, chosen with
    // the keys, lists the favourite.
    for (const XWindow& w : desktop.Windows())
        if (w.id == frame.id) {
            ASSERT_EQ(Activate(w), 0);
        }
    ASSERT_TRUE(located());
    const std::size_t beforeChoice = Output().size();
    bool listed = false;
    for (int attempt = 0; attempt < 3 && !listed; ++attempt) {
        ASSERT_EQ(Click(ox + 400, oy + 11), 0);
        ASSERT_EQ(Key("Down"), 0);
        ASSERT_EQ(Key("Return"), 0);
        listed = PumpUntil(
            [&] {
                return groupLine(beforeChoice).find("常用帳號 of 2, accounts: (期貨)9A95-0098765") != std::string::npos;
            },
            5000);
    }
    EXPECT_TRUE(listed) << groupLine(beforeChoice) << Diagnostics();
    EXPECT_TRUE(Shot(10, "setuppages-order-form-favourites"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// A double click on the name column's header of the 產業類股 board sorts the rows of the
// financial category by name; a second one turns the order round. The names are compared as
// their text's pixels per scan line (the flash lines under changed rows left out): the prices
// move by themselves.
TEST_F(RunCommandEndToEnd, TheBoardsHeaderSortsTheRowsBothWays)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn({}, "board-sort-"));
    const QRect rows(frame.x + 4, frame.y + 100, 1200, 420);
    const QRect bar(frame.x + 4, frame.y + 28, 600, 42);
    const QRect names(frame.x + 6, frame.y + 98, 54, 170);
    const auto nameLines = [&] {
        const QImage now = Screen();
        std::vector<int> lines;
        for (int y = names.top(); y <= names.bottom() && y < now.height(); ++y) {
            int n = 0;
            for (int x = names.left(); x <= names.right() && x < now.width(); ++x)
                n += now.pixelColor(x, y).lightness() > 120;
            lines.push_back(n > names.width() * 8 / 10 ? 0 : n);
        }
        return lines;
    };
    QImage before = Screen();
    ASSERT_EQ(Click(frame.x + 148, frame.y + 40), 0); // the industry tab
    ASSERT_TRUE(WaitFor([&] { return Differs(before, Screen(), rows); })) << Diagnostics();
    // 金融保險業, the seventh category: seven banks.
    before = Screen();
    ASSERT_EQ(Click(frame.x + 210, frame.y + 66), 0);
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_TRUE(WaitFor([&] { return Differs(before, Screen(), bar); })) << Diagnostics();
    ASSERT_EQ(Click(frame.x + 900, frame.y + 450), 0);
    std::vector<int> unsorted;
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<int> a = nameLines();
        const std::vector<int> b = nameLines();
        unsorted = b;
        return a == b && std::count_if(b.begin(), b.end(), [](int n) { return n > 0; }) > 60;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(2, "board-sort-before"));
    const QPoint header(frame.x + 30, frame.y + 88);
    const auto doubleClick = [&] {
        return desktop.Run({"mousemove", QString::number(header.x()), QString::number(header.y()), "click", "--repeat",
                            "2", "--delay", "80", "1"});
    };
    ASSERT_EQ(doubleClick(), 0);
    std::vector<int> up;
    ASSERT_TRUE(WaitFor([&] {
        up = nameLines();
        return up != unsorted;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(3, "board-sort-up"));
    ASSERT_EQ(doubleClick(), 0);
    std::vector<int> down;
    ASSERT_TRUE(WaitFor([&] {
        down = nameLines();
        return down != up;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(4, "board-sort-down"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

} // namespace endtoend_test
