// Every module window opened the way a user opens it, end to end on a virtual display with the
// run command's start script: after the quote and the order log-in (whose market state window
// 股市狀態 is the first row), each window of the catalogue is placed alone in the frame through the
// split set-up's panel menu and the set-up is left with 確定, and each window of the tray menu is
// opened from its item; the case then checks what the window shows, the way a user sees it:
// where the window has a symbol or a search to take, the user types the symbol into it (the
// symbol search hands it over) or runs the search, and the window's trace names the rows,
// figures or results it shows from the local market; a window whose picture moves shows the
// trading; any other window's picture holds more than an empty client. It takes a picture and
// closes the window (the next set-up clears the catalogue's, alt+F4 the tray's); after each
// catalogue window it checks that the frame painted it (its title bar, or the set-up's mark taken
// off). Pictures: build/tests/everywindow-<n>-<name>.png. Skipped only where the X tools are not
// installed.
#include "endtoendfixture.h"

#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace everywindow_e2e_test {

namespace {

namespace fs = std::filesystem;
using e2e::Differs;
using plat::test::PumpUntil;
using plat::test::XWindow;

using e2e::Catalogue;
using e2e::Module;
using e2e::ModuleKeys;

// How a user reaches the window.
enum class Road {
    SetUp, // the split set-up's panel menu, by the catalogue's name
    Tray, // the tray menu's item of this number (1 the first)
    Skipped, // not opened here: the row says why
};

// What the user does in the window once it is there.
enum class Act {
    None,
    Type, // types the row's symbol into it and takes the symbol search's first row
    WarrantSearch, // the warrant search over the board: 標的 2330, 發行 元大, 履約價 0 ~ 2000, 搜尋
    FirstButton, // clicks its first button (the strategy buttons' 大漲)
};

struct Row {
    const char* name; // the catalogue's name, or a name for the picture of a tray window
    Road road;
    int trayItem;
    bool live; // shows the market's trading, so its picture moves
    bool notice = false; // opens with a notice, answered before the set-up is left
    // The traces ("|" between them) that show the window's content, after the user's act; "%C"
    // stands for the near month's call at the money. None: the window's picture holds text.
    const char* content = nullptr;
    Act act = Act::None;
    const char* typed = nullptr; // the symbol typed (Act::Type), "%C" as above
};

// The near month's call at the money, as the local market names it (calls A to L).
std::string NearCall()
{
    return "TXO22800" + e2e::NearTxfCode().substr(3);
}

std::string Expand(const std::string& text)
{
    std::string out = text;
    for (std::size_t at = out.find("%C"); at != std::string::npos; at = out.find("%C", at))
        out.replace(at, 2, NearCall());
    return out;
}

// One row per window. The quote board shows the trading as it opens; the windows with a symbol
// are given one; the order windows, the tools and the dialogs show the account's data or
// settings, which stand still. (The order form's, the fast day-trade window's and the order
// container's own checks stand in their own cases.)
const Row Rows[] = {
    {"TickerWall", Road::SetUp, 0, true},
    {"TradePad", Road::SetUp, 0, false},
    {"FillWatch", Road::SetUp, 0, false},
    {"ReportForm", Road::SetUp, 0, false},
    {"BulkTicket", Road::SetUp, 0, false},
    {"LadderPro", Road::SetUp, 0, false},
    {"LadderPad", Road::SetUp, 0, false},
    {"WholeTicket", Road::SetUp, 0, false},
    {"QuickFlip", Road::SetUp, 0, false},
    {"LivePledge", Road::SetUp, 0, false},
    {"PageView", Road::SetUp, 0, false, false, "[TFormBrowser] page "},
    {"BrokerPick", Road::SetUp, 0, false},
    {"CounterDetail", Road::SetUp, 0, false, false, "[THotcFullInfor] 6488 brokers: ", Act::Type, "6488"},
    {"CounterMarket", Road::SetUp, 0, false},
    // The warrant search opens on its default underlying's warrants without a box, inside
    // CertMatrix too.
    {"DerivSheet", Road::SetUp, 0, false, false, "[TDerivSheetForm] issuers: 元大 凱基 富邦"},
    {"StrikeGuide", Road::SetUp, 0, false, false, "[TMDICOptExplain] explains %C: 策略:預期大漲", Act::Type, "%C"},
    {"SpreadKeys", Road::SetUp, 0, false, false, "[TMDICSpreadKeys] strategy 1 sent", Act::FirstButton},
    {"StrikeStrip", Road::SetUp, 0, true},
    {"KinPrices", Road::SetUp, 0, false, false, "[TWarrantBoardForm] warrants 4"},
    {"CertMatrix", Road::SetUp, 0, false, false,
     "[TDerivSheetForm] published 2: 030101 03012P|[TFormCateView] warrant list shown: 2", Act::WarrantSearch},
    // Placed from the catalogue the option board selects its first strategy: the board takes its
    // legs from the chain and the chart and the explanation beside it follow.
    {"StrikeMatrix", Road::SetUp, 0, false, false,
     "[TOptStrategyQuote] strategy 1 legs: buy %C|[TMDICOptChart] payoff of buy %C|"
     "[TMDICOptExplain] explains %C: 策略:預期大漲"},
    // Its default symbol, 2330: the ticks and the best bids and asks.
    {"TwinCert", Road::SetUp, 0, false, false, "[TTickSelfForm] 2330 shows|[TOtherQuoteForm] 2330 best bid"},
    {"StrikeGrid", Road::SetUp, 0, false, false, "[TTickSelfForm] %C shows", Act::Type, "%C"},
    {"TwinStrike", Road::SetUp, 0, false, false, "[TTickSelfForm] %C shows", Act::Type, "%C"},
    {"Calculator", Road::SetUp, 0, false},
    {"StrikeMath", Road::SetUp, 0, false},
    {"PriceTune", Road::SetUp, 0, false},
    {"TickTrail", Road::SetUp, 0, false, false, "[TTickSelfForm] 2330 shows", Act::Type, "2330"},
    {"DepthPane", Road::SetUp, 0, false, false, "[TOtherQuoteForm] 2330 best bid", Act::Type, "2330"},
    {"StrikeChart", Road::SetUp, 0, false, false, "[TMDICOptChart] payoff of buy %C", Act::Type, "%C"},
    {"StrikeBoard", Road::SetUp, 0, false, false, "[TOptStrategyQuote] TXO "},
    // 下單設定 opens a dialog of its own, while PriceTune above still holds the shared one as its page.
    {"TicketSetup", Road::Tray, 4, false},
    {"PackSwap-export", Road::Tray, 5, false},
    {"PackSwap-import", Road::Tray, 6, false},
    {"SkyMirror", Road::Tray, 7, false},
    {"NoticeBoard", Road::Tray, 8, false},
    {"About", Road::Tray, 9, false},
    {"StrikeTune", Road::Tray, 10, false},
    {"UpliftCore", Road::Tray, 11, false},
    {"IntradayBook", Road::Tray, 12, false},
    {"AlertDesk", Road::Tray, 13, false},
};

// How long a window that need not move is watched for the list of those that stood still.
constexpr int kStillLookMs = 1000;

class EveryWindowEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-everywindow"; }

    void SetUp() override
    {
        e2e::DeskRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        LadderOpenedToday(); // no annotation page over the windows
    }

    bool RowShot(int step, const std::string& name)
    {
        return desktop.Shot(e2e::ShotFile("everywindow-" + std::to_string(step) + "-" + name + ".png"));
    }

    // A notice a window opens with is answered with its 確定.
    bool AnswerNotices()
    {
        for (int i = 0; i < 3; ++i) {
            const XWindow notice = Dialog();
            if (notice.id == 0)
                return true;
            if (Activate(notice) != 0 || Key("Return") != 0 || !WaitFor([&] {
                    for (const XWindow& w : desktop.Windows())
                        if (w.id == notice.id)
                            return false;
                    return true;
                }))
                return false;
        }
        return Dialog().id == 0;
    }

    // A menu of the tray: a small window of DeskHost's other than the icon.
    std::vector<XWindow> MenuWindows()
    {
        std::vector<XWindow> menus;
        for (const XWindow& w : desktop.Windows())
            if (!w.Small() && w.width < 320 && w.height < 400 && w.id != frame.id && !w.Dialog())
                menus.push_back(w);
        return menus;
    }

    // The same with the mouse: the right menu's first item, 分割設定, then its sub-menu's first.
    bool TrayViewSetupByMouse()
    {
        const XWindow icon = TrayIcon();
        if (icon.id == 0)
            return false;
        std::vector<XWindow> menus;
        if (desktop.Run(
                {"mousemove", QString::number(icon.CentreX()), QString::number(icon.CentreY()), "click", "3"}) != 0 ||
            !PumpUntil([&] { return !(menus = MenuWindows()).empty(); }, 3000))
            return false;
        const XWindow menu = menus.front();
        const std::size_t shown = menus.size();
        if (Click(menu.x + 40, menu.y + 10) != 0 ||
            !PumpUntil([&] { return (menus = MenuWindows()).size() > shown; }, 3000))
            return false;
        for (const XWindow& w : menus)
            if (w.id != menu.id)
                return Click(w.x + 40, w.y + 10) == 0;
        return false;
    }

    // The tray's 分割設定 ▸ the frame, until what it opens is there: a window that holds the
    // keyboard (the batch order grid) may keep the menu's keys from it, and the menu is then
    // closed and walked with the mouse.
    bool TrayViewSetupUntil(const std::function<bool()>& opened)
    {
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (!(attempt == 0 ? TrayViewSetup() : TrayViewSetupByMouse()) && attempt > 0)
                continue;
            if (PumpUntil(opened, 8000))
                return true;
            Key("Escape");
            Key("Escape");
            PumpUntil([&] { return MenuWindows().empty(); }, 3000);
        }
        return false;
    }

    bool LeaveSetUp()
    {
        XWindow question;
        if (!TrayViewSetupUntil([&] { return (question = Dialog()).id != 0; }))
            return false;
        return Activate(question) == 0 && Key("Return") == 0 && WaitFor([&] { return Dialog().id == 0; });
    }

    QRect Client() const { return QRect(frame.x, frame.y + 40, frame.width, frame.height - 80); }

    // Whether the area's picture changes within the time: the window shows the trading.
    bool Moves(const QRect& area, int ms)
    {
        QImage before = Screen();
        return PumpUntil(
            [&] {
                const QImage now = Screen();
                const bool moved = Differs(before, now, area);
                before = now;
                return moved;
            },
            ms);
    }

    // The catalogue's window alone in the frame: the set-up entered, what it shows cleared with
    // the tool bar's 清除區塊 (its second button), the module placed and the set-up left.
    void PlaceAlone(const Module& m, bool clear, bool notice)
    {
        ASSERT_TRUE(TrayViewSetupUntil([&] { return SetUpBar().id != 0; })) << Diagnostics();
        if (clear) {
            const XWindow bar = SetUpBar();
            const QImage before = Screen();
            ASSERT_EQ(Click(bar.x + 170, bar.y + bar.height / 2), 0);
            ASSERT_TRUE(WaitFor([&] { return Differs(before, Screen(), Client()); })) << Diagnostics();
        }
        // The cleared set-up: left, the frame draws the window placed (its title bar) or at least
        // takes the set-up's mark off. A frame that no longer paints keeps the set-up's picture
        // there (its windows still take keys and clicks).
        const QImage cleared = Screen();
        ASSERT_TRUE(Apply(frame.x + frame.width / 2, frame.y + frame.height / 2, ModuleKeys(m), Client()))
            << m.name << "\n"
            << Diagnostics();
        if (notice) {
            EXPECT_TRUE(WaitFor([&] { return Dialog().id != 0; })) << m.name << "\n" << Diagnostics();
        }
        ASSERT_TRUE(AnswerNotices()) << Diagnostics();
        // The emerging market's summary as the set-up shows it before it is left: labels and
        // figures side by side (the picture is looked at).
        if (m.name == "CounterMarket")
            EXPECT_TRUE(desktop.Shot(e2e::ShotFile("everywindow-setup-CounterMarket.png")));
        ASSERT_TRUE(LeaveSetUp()) << Diagnostics();
        ASSERT_TRUE(WaitFor([&] { return SetUpBar().id == 0; })) << Diagnostics();
        ASSERT_TRUE(AnswerNotices()) << Diagnostics();
        EXPECT_TRUE(WaitFor([&] {
            const QImage now = Screen();
            return Differs(cleared, now, TopStrip()) || Differs(cleared, now, LeftEdge());
        })) << m.name
            << ": the frame does not paint the window placed\n"
            << Diagnostics();
    }

    // The strip along the client's top where a window placed alone has its title bar, and the
    // client's left edge, where the set-up marks its block: no menu or box of the runs covers
    // them, so they show only what the frame itself paints.
    QRect TopStrip() const { return QRect(frame.x + 10, frame.y + 8, 300, 14); }
    QRect LeftEdge() const { return QRect(frame.x, frame.y + 60, 6, 400); }

    // The windows a tray item opened: DeskHost's windows that were not there before.
    std::vector<XWindow> NewWindows(const std::set<unsigned long>& before)
    {
        std::vector<XWindow> found;
        for (const XWindow& w : desktop.Windows())
            if (!w.popup && !w.Small() && !before.count(w.id))
                found.push_back(w);
        return found;
    }

    // The window's client area inside the frame, below its title bar.
    QRect WindowClient() const { return QRect(frame.x + 7, frame.y + 24, frame.width - 14, frame.height - 30); }

    // The symbol typed into the window placed alone, its first character opening the symbol
    // search, and the search's first row taken: the search hands the symbol to the window.
    void TypeSymbol(const std::string& code)
    {
        const QRect client = WindowClient();
        ASSERT_EQ(Click(client.center().x(), client.center().y()), 0);
        ASSERT_EQ(Type(code.substr(0, 1)), 0);
        XWindow finder;
        ASSERT_TRUE(WaitForWindow("輸入代號/名稱", finder)) << Diagnostics();
        ASSERT_EQ(Type(code.substr(1)), 0);
        ASSERT_TRUE(WaitFor([&] {
            return Output().find("[TUserKeyInForm] search " + code + " (") != std::string::npos;
        })) << Diagnostics();
        ASSERT_EQ(Key("Down"), 0);
        ASSERT_EQ(Key("Return"), 0);
        ASSERT_TRUE(WaitFor([&] {
            return Output().find("[TUserKeyInForm] " + code + " handed to ") != std::string::npos;
        })) << Diagnostics();
    }

    // The warrant search of the enhanced warrant window, filling the frame: its bar is the
    // client's top tenth, the lists on its first line, the boxes and 搜尋 on its second.
    void WarrantSearch()
    {
        const QRect client = WindowClient();
        const auto at = [&](int x, int y) { return Click(client.x() + x, client.y() + y); };
        // The bar's two rows stand at its top: the first at 6 to 28, the second at 41 to 63.
        ASSERT_EQ(at(139, 52), 0); // 標的
        ASSERT_EQ(Key("ctrl+a"), 0);
        ASSERT_EQ(Type("2330"), 0);
        ASSERT_EQ(at(275, 22), 0); // 發行, its list dropped down: 元大, the first issuer
        PumpUntil([&] { return MenuShown(); }, 3000); // the list's pop-up, or the focused list alone
        ASSERT_EQ(Key("Down"), 0);
        ASSERT_EQ(Key("Return"), 0);
        ASSERT_EQ(at(596, 52), 0); // 履約價 up to
        ASSERT_EQ(Key("ctrl+a"), 0);
        ASSERT_EQ(Type("2000"), 0);
        ASSERT_EQ(at(841, 52), 0); // 搜尋
    }

    // Whether the area's picture holds something to read: more than a small share of its pixels
    // differ from its most common colour (an empty client is one colour, a window's text and
    // figures are many).
    static bool Inked(const QImage& shot, const QRect& area)
    {
        if (shot.isNull())
            return false;
        const QRect r = area.intersected(shot.rect());
        std::map<QRgb, int> counts;
        for (int y = r.top(); y <= r.bottom(); y += 2)
            for (int x = r.left(); x <= r.right(); x += 2)
                ++counts[shot.pixel(x, y)];
        int total = 0, most = 0;
        for (const auto& [colour, n] : counts) {
            total += n;
            most = std::max(most, n);
        }
        return total > 0 && total - most > total / 200;
    }

    // Every trace of the row written after the mark: its content is shown.
    bool ShowsContent(const Row& row, std::size_t mark)
    {
        const std::string wanted = Expand(row.content);
        std::size_t from = 0;
        while (from <= wanted.size()) {
            const std::size_t bar = wanted.find('|', from);
            const std::string part = wanted.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
            if (Output().find(part, mark) == std::string::npos)
                return false;
            if (bar == std::string::npos)
                break;
            from = bar + 1;
        }
        return true;
    }

    bool Gone(unsigned long id)
    {
        for (const XWindow& w : desktop.Windows())
            if (w.id == id)
                return false;
        return true;
    }
};

TEST_F(EveryWindowEndToEnd, EveryWindowFromItsMenuShowsItsDataAndCloses)
{
    const std::map<std::string, Module> catalogue = Catalogue(root);
    // Every window of the catalogue has its row.
    for (const auto& [name, module] : catalogue)
        EXPECT_TRUE(std::any_of(std::begin(Rows), std::end(Rows), [&](const Row& r) { return name == r.name; }))
            << name << " has no row";

    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_TRUE(WaitFor([&] { return Output().find("><FormCateView>") != std::string::npos; })) << Diagnostics();

    // The order log-in from the tray; its market state window 股市狀態 shows for a few seconds.
    XWindow orderLogin;
    ASSERT_NO_FATAL_FAILURE(OpenOrderLogIn(orderLogin));
    ASSERT_NO_FATAL_FAILURE(TypeOrderLogIn(orderLogin));
    int step = 0;
    XWindow status;
    EXPECT_TRUE(WaitForWindow("股市狀態", status)) << Diagnostics();
    EXPECT_TRUE(RowShot(++step, "MarketStatus"));
    // The order data's progress list stands whole in the screen's bottom-right corner.
    {
        const QImage shown = Screen();
        for (const XWindow& w : desktop.Windows())
            if (w.title.rfind("下單資訊更新", 0) == 0) {
                EXPECT_TRUE(w.x >= 0 && w.y >= 0 && w.x + w.width <= shown.width() && w.y + w.height <= shown.height())
                    << w.x << "," << w.y << " " << w.width << "x" << w.height;
            }
    }
    XWindow appointed;
    ASSERT_TRUE(WaitForWindow("委任帳號管理", appointed)) << Diagnostics();
    ASSERT_NO_FATAL_FAILURE(CloseAppointed(appointed));
    EXPECT_TRUE(StatusGone()) << Diagnostics();

    std::vector<std::string> still;
    bool placed = false;
    for (const Row& row : Rows) {
        SCOPED_TRACE(row.name);
        if (row.road == Road::Skipped) {
            std::printf("%s: not opened here (see its row)\n", row.name);
            continue;
        }
        if (row.road == Road::SetUp) {
            ASSERT_TRUE(catalogue.count(row.name)) << row.name;
            const Module& m = catalogue.at(row.name);
            const std::size_t mark = Output().size();
            PlaceAlone(m, placed, row.notice);
            if (HasFatalFailure())
                return;
            placed = true;
            if (row.act == Act::Type) {
                ASSERT_NO_FATAL_FAILURE(TypeSymbol(Expand(row.typed)));
            } else if (row.act == Act::WarrantSearch) {
                ASSERT_NO_FATAL_FAILURE(WarrantSearch());
            } else if (row.act == Act::FirstButton) {
                const QRect client = WindowClient();
                ASSERT_EQ(Click(client.x() + client.width() / 8, client.y() + client.height() / 8), 0);
            }
            if (row.content) {
                EXPECT_TRUE(WaitFor([&] { return ShowsContent(row, mark); }))
                    << row.name << " does not show " << Expand(row.content) << "\n"
                    << Diagnostics();
            }
            if (!row.content && !row.live) {
                EXPECT_TRUE(WaitFor([&] { return Inked(Screen(), WindowClient()); })) << row.name << " shows nothing\n"
                                                                                      << Diagnostics();
            }
            // A window of the trading must move within the deadline; whether another one moves
            // is only noted (the list below), from a short look.
            const bool moved = Moves(Client(), row.live ? 30000 : kStillLookMs);
            if (row.live) {
                EXPECT_TRUE(moved) << row.name << " shows no trading\n" << Diagnostics();
            }
            if (!moved)
                still.push_back(row.name);
            EXPECT_TRUE(RowShot(++step, row.name));
        } else {
            std::set<unsigned long> before;
            for (const XWindow& w : desktop.Windows())
                before.insert(w.id);
            ASSERT_NO_FATAL_FAILURE(ClickTrayItem(row.trayItem));
            std::vector<XWindow> opened;
            if (!PumpUntil([&] { return !(opened = NewWindows(before)).empty(); }, 20000)) {
                ADD_FAILURE() << row.name << " opens no window\n" << Diagnostics();
                continue;
            }
            const XWindow& w = opened.front();
            const QRect area(w.x, w.y, w.width, w.height);
            EXPECT_TRUE(WaitFor([&] { return Inked(Screen(), area); })) << row.name << " shows nothing\n"
                                                                        << Diagnostics();
            if (!Moves(area, kStillLookMs))
                still.push_back(row.name);
            EXPECT_TRUE(RowShot(++step, row.name));
            // Closed with alt+F4, a notice or dialog it opened first.
            for (int attempt = 0; attempt < 6 && !(opened = NewWindows(before)).empty(); ++attempt) {
                const XWindow top = opened.back();
                ASSERT_EQ(Activate(top), 0);
                ASSERT_EQ(Key("alt+F4"), 0);
                PumpUntil([&] { return Gone(top.id); }, 5000);
            }
            EXPECT_TRUE(NewWindows(before).empty()) << row.name << " stays open\n" << Diagnostics();
        }
        ASSERT_EQ(terminal.state(), QProcess::Running) << Diagnostics();
    }
    std::string list;
    for (const std::string& name : still)
        list += name + " ";
    std::printf("windows whose picture stood still: %s\n", list.c_str());
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

} // namespace

} // namespace everywindow_e2e_test
