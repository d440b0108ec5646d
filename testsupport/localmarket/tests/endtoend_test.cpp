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

#include "testsupport/certfixtures.h"
#include "testsupport/localmarket/market.h"

#include <gtest/gtest.h>

#include <QtCore/QDate>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <iostream>

namespace endtoend_test {

namespace {

namespace fs = std::filesystem;
using e2e::Differs;
using plat::test::PumpUntil;
using plat::test::XWindow;

// The near TXF contract as the local market names it (its own month letters, A for January):
// past the month's third Wednesday, the next month's.
std::string NearTxfCode()
{
    const QDate today = QDate::currentDate();
    int year = today.year();
    int month = today.month();
    if (today.day() > localmarket::ThirdWednesday(year, month)) {
        month = month % 12 + 1;
        year += month == 1;
    }
    return std::string("TXF") + static_cast<char>('A' + month - 1) + std::to_string(year % 10);
}

class RunCommandEndToEnd : public e2e::TerminalRun {
protected:
    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The user's saved desk: a quote board above an order form.
        fs::create_directories(root + "MultiFrame/Palvenor");
        std::ofstream(root + "MultiFrame/ViewsGroup.ini") << "[Palvenor]\nCaption=Desk\nViewPath=Palvenor\n";
        std::ofstream(root + "MultiFrame/Palvenor/0.ini")
            << "[Common]\nFileHeader=KVTR_MDI_FRAMEWORK\nVersion=1\nClientWidth=1280\nClientHeight=960\n"
               "[Children.Property]\nBorderStyle=2\n"
               "[FormCateView_1]\nClassName=TFormCateView\nLeft=0\nTop=0\nWidth=1260\nHeight=560\n"
               "[TAccountForm_1]\nClassName=TTAccountForm\nLeft=0\nTop=570\nWidth=1260\nHeight=300\n";
    }

    // The whole day from the start script's start to DeskHost's end, with the script's options;
    // the pictures' names begin with shotTag.
    void TheDay(const QStringList& options = {}, const std::string& shotTag = "");

    // The start script started with its options and the demonstration user logged in on the
    // quote side, up to the frame with the saved desk (frame).
    void QuoteLogIn(const QStringList& options, const std::string& shotTag);
    // The same user logged in on the order side from the tray menu, up to the order form
    // listing the accounts (icon: the tray icon).
    void OrderLogIn(const std::string& shotTag);
    // The tray menu opened and its item at this many tenths of its height clicked.
    void ClickTrayItem(int tenths);

    // The order form's account box.
    QRect AccountBox() const { return {frame.x + 6, frame.y + 636, 232, 22}; }

    XWindow frame;
    XWindow icon;
};

void RunCommandEndToEnd::QuoteLogIn(const QStringList& options, const std::string& shotTag)
{
    ASSERT_TRUE(desktop.Start(home, true));
    ASSERT_TRUE(StartTerminal(options));

    // 1. The quote log-in asks for the user.
    XWindow login;
    ASSERT_TRUE(WaitForWindow("報價登入", login)) << Diagnostics();
    EXPECT_TRUE(Shot(1, shotTag + "quote-login"));
    ASSERT_EQ(Activate(login), 0);
    ASSERT_EQ(Type("demo"), 0);
    ASSERT_EQ(Key("Tab"), 0);
    ASSERT_EQ(Type("demo1234"), 0);
    // The log-in button: the dialog's bottom right.
    ASSERT_EQ(Click(login.x + login.width - 48, login.y + login.height - 40), 0);

    // 2. The frame opens with the saved board and order form.
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (!w.popup && !w.Small() && !w.Dialog() && w.width > 1000) {
                frame = w;
                return true;
            }
        return false;
    })) << Diagnostics();
}

void RunCommandEndToEnd::ClickTrayItem(int tenths)
{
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
    ASSERT_EQ(Click(menu.CentreX(), menu.y + menu.height * tenths / 10), 0);
}

void RunCommandEndToEnd::OrderLogIn(const std::string& shotTag)
{
    // 3. The order log-in, from the tray menu's third item.
    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(5)); // the third of five items
    // Its caption is empty while the order link takes its symbols from the server: the one new
    // window beside the frame.
    XWindow orderLogin;
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (!w.popup && !w.Small() && w.id != frame.id)
                orderLogin = w;
        return orderLogin.id != 0;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(3, shotTag + "order-login"));
    ASSERT_EQ(Activate(orderLogin), 0);
    ASSERT_EQ(Type("demo"), 0); // the identity, which has the focus
    ASSERT_EQ(Click(orderLogin.x + 190, orderLogin.y + 110), 0); // the password
    ASSERT_EQ(Type("demo1234"), 0);
    const QImage noAccount = Screen();
    ASSERT_EQ(Click(orderLogin.x + orderLogin.width - 49, orderLogin.y + orderLogin.height - 47), 0);
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("order log-in") != std::string::npos; })) << Diagnostics();
    // The market's state, from the exchange information the log-in brings, for a few seconds at
    // the top left.
    XWindow status;
    EXPECT_TRUE(WaitForWindow("股市狀態", status)) << Diagnostics();
    EXPECT_LT(status.x, 40);
    EXPECT_LT(status.y, 60);
    EXPECT_TRUE(Shot(4, shotTag + "market-state"));

    // The order form lists the account the log-in brought.
    EXPECT_TRUE(WaitFor([&] { return Differs(noAccount, Screen(), AccountBox()); })) << Diagnostics();
    EXPECT_TRUE(Shot(4, shotTag + "order-form"));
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
    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(7)); // the fourth of five items
    XWindow setup;
    ASSERT_TRUE(WaitForWindow("下單程式 - 相關設定", setup)) << Diagnostics();
    EXPECT_TRUE(Shot(4, shotTag + "order-settings"));
    ASSERT_EQ(Activate(setup), 0);
    ASSERT_EQ(Click(setup.x + setup.width - 52, setup.y + setup.height - 20), 0); // Apply
    EXPECT_TRUE(WaitFor([&] { return Output().find("[TOrderCfgSetup] notice 1000/0 answered 3:") != std::string::npos; }))
        << Diagnostics();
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

// Futures layout B (FutPanelShowMode 2 in the root's order settings) with the demonstration
// user's futures account: 期貨 lists 指數, 臺股期貨 and its near and next months; a double click
// on the quantity drops the quantity picker, whose first cell writes one lot; 賣出 turns the
// panel to the sell colour; 市價 sells the lot of the chosen month and the local market fills it.
TEST_F(RunCommandEndToEnd, FuturesLayoutBListsTheIndexFuturesAndTheirMonths)
{
    std::ofstream(root + "CommonLib/OrderInitialSetup/OrdConfig_d.ini", std::ios::app)
        << "\n[VenderProperty]\nFutPanelShowMode=2\n";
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
    EXPECT_TRUE(Shot(5, "futures-b-panel"));
    // The months of 臺股期貨 dropped down: the near and the next month.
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
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("filled: " + nearCode) != std::string::npos; }))
        << Diagnostics();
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

} // namespace

} // namespace endtoend_test
