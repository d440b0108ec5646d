// The tab change of both order windows over bare controls (no form), in both windows' styles: the
// order of a change's steps, the off-line and refused picks, the panel shown and placed, and the
// exchange record of the odd-lot tab after its session.
#include "modules/tradepad/shared/tabpages.h"

#include "common/bindings/orderinterface.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/ui/panel.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tabpages_test {

namespace {

// The parameter of the suite, so each TEST_P runs once per style. Name becomes the suffix of the
// test's name, which gtest limits to letters, digits and underscores; OrderForm picks between the
// default style and the alert form's.
struct Style {
    const char* Name;
    bool OrderForm;
};

class TabPages : public ::testing::TestWithParam<Style> {
protected:
    void SetUp() override
    {
        // OnLine is a global function pointer. It is saved before it is replaced and put back in
        // TearDown, or the stub would stay in place for tests that run later in the same process.
        online = brokerlink::OnLine;
        brokerlink::OnLine = [] { return true; };
        window = std::make_unique<QWidget>();
        window->resize(900, 100);
        pages = new TPageControles(nullptr, window.get());
        // Seven sheets give the indices 0 to 6; the odd-lot test needs the last one.
        for (int i = 0; i < 7; ++i) {
            auto* sheet = new TTabSheetes(nullptr);
            sheet->SetPageControl(pages);
            sheet->SetTabVisible(true);
            sheets.push_back(sheet);
        }
        // Left 10 plus width 100 puts the right edge at 110, the position expected of a panel
        // shown beside it.
        panel3 = Panel(10, 100);
        orderRow = Panel(0, 900);
        // Starts disabled so that finding it enabled after a pick proves that the change did it.
        orderRow->SetEnabled(false);
        // Both panels start at 300, so a left of 110 or 10 can come only from being placed.
        stockPanel = Panel(300, 200);
        futuresPanel = Panel(300, 250);
        MakePages(GetParam().OrderForm ? orderpanels::TTabPagesStyle{} : orderpanels::AlertFormTabPagesStyle());
    }
    void TearDown() override { brokerlink::OnLine = online; }

    TPanel* Panel(int left, int width)
    {
        auto* panel = new TPanel(nullptr, window.get());
        panel->SetLeft(left);
        panel->SetWidth(width);
        panel->setVisible(true);
        return panel;
    }

    // Builds the object under test over the fixture's controls. The links capture the fixture, so
    // a second call replaces the object but keeps the controls, the recorded steps and the current
    // panel.
    void MakePages(orderpanels::TTabPagesStyle style)
    {
        tabPages = std::make_unique<orderpanels::TTabPages>(
            orderpanels::TTabPagesLinks{
                .Pages = pages,
                .Panel3 = panel3,
                .OrderRow = orderRow,
                .CurrentPanel = current,
                .ActiveTab = [this] { return pages->ActivePageIndex(); },
                .Previous = [this] { return previous; },
                .Picked = [this] { steps.push_back("picked"); },
                .Refused = [this](int tab) { return tab == refusedTab; },
                .Switching = [this](int tab) -> std::function<void()> {
                    // Recorded at the call itself, while the returned function records its own
                    // step when it is run. The two entries show what happens between them.
                    steps.push_back("switching " + std::to_string(tab));
                    return [this] { steps.push_back("after switch"); };
                },
                .Switched = [this](int tab) { steps.push_back("switched " + std::to_string(tab)); },
                .ChangeDepth = [this] { return &depth; },
                .ActivateAccountTab = [this] { steps.push_back("account tab, depth " + std::to_string(depth)); },
                .ApplyDefaults = [this] { steps.push_back("defaults, depth " + std::to_string(depth)); },
                .Blocked = [this] { return blocked; },
                .Hidden =
                    [this] {
                        return std::vector<QWidget*>{stockPanel, futuresPanel};
                    },
                .ShowTab = [this](int tab) -> TPanel* {
                    // Tabs 0 and 2 have a panel; every other index returns null, which stands for
                    // a tab without one.
                    TPanel* shown = tab == 0 ? stockPanel : tab == 2 ? futuresPanel : nullptr;
                    if (shown)
                        shown->setVisible(true);
                    return shown;
                },
                .PlaceButtons = [this](TPanel* panel) { steps.push_back("buttons " + std::to_string(panel->Left())); },
                .MarketLetter = [](int tab) { return tab == 6 ? 'D' : 'C'; },
                .TabContract = [this](int) { return &contract; },
                .Exchange = [this](char letter, records::SymbolRecord* symbol) -> records::ExchangeInfoRecord* {
                    // Letters are appended in the order they are asked for, so "DL" means that D
                    // was looked up first and L second.
                    asked += letter;
                    EXPECT_EQ(&contract, symbol);
                    return letter == 'L' ? &intraday : letter == 'D' ? &afterHours : nullptr;
                },
                .KeepExchange = [this](records::SymbolRecord*,
                                       records::ExchangeInfoRecord* record) { exchange = record; },
            },
            std::move(style));
    }

    // Sets the page first and then clears the steps, so that the list holds just what the direct
    // call to PageControl1Change records.
    void Pick(int page)
    {
        pages->SetActivePageIndex(page);
        steps.clear();
        tabPages->PageControl1Change(pages);
    }

    bool (*online)() = nullptr;
    std::unique_ptr<QWidget> window;
    TPageControles* pages = nullptr;
    std::vector<TTabSheetes*> sheets;
    TPanel *panel3 = nullptr, *orderRow = nullptr, *stockPanel = nullptr, *futuresPanel = nullptr;
    TPanel* current = nullptr;
    TTabSheetes* previous = nullptr;
    // No tab has the index -1, so nothing is refused until a test sets this.
    int refusedTab = -1;
    bool blocked = false;
    // Handed out by address through ChangeDepth. The account tab and defaults steps write its
    // value into their text, which shows whether they ran inside a change.
    std::int32_t depth = 0;
    std::vector<std::string> steps;
    records::SymbolRecord contract{};
    records::ExchangeInfoRecord intraday{}, afterHours{};
    records::ExchangeInfoRecord* exchange = nullptr;
    std::string asked;
    // Declared last and so destroyed first, while the window and the members its links refer to
    // still exist.
    std::unique_ptr<orderpanels::TTabPages> tabPages;
};

TEST_P(TabPages, APickRunsTheWindowsStepsAroundTheSwitchInOrder)
{
    Pick(2);
    // "buttons 110" also checks an order: the panel started at 300, so it must have been moved to
    // 10 + 100 before the buttons were placed. Depth is 1 in the inner steps and back to 0 once
    // the change is over.
    const std::vector<std::string> expected{"picked",      "switching 2",       "account tab, depth 1",
                                            "buttons 110", "defaults, depth 1", "after switch",
                                            "switched 2"};
    EXPECT_EQ(expected, steps);
    EXPECT_EQ(0, depth);
    EXPECT_EQ(futuresPanel, current);
    EXPECT_TRUE(orderRow->Enabled());
}

TEST_P(TabPages, OffLineOrRefusedNothingSwitches)
{
    brokerlink::OnLine = [] { return false; };
    Pick(2);
    // The picked step runs even off-line; the change stops right after it.
    EXPECT_EQ(std::vector<std::string>{"picked"}, steps);
    EXPECT_EQ(nullptr, current);

    // A refused tab goes back to the tab left behind.
    brokerlink::OnLine = [] { return true; };
    previous = sheets[0];
    refusedTab = 3;
    Pick(3);
    EXPECT_EQ(std::vector<std::string>{"picked"}, steps);
    EXPECT_EQ(0, pages->ActivePageIndex());
    EXPECT_EQ(nullptr, current);
}

TEST_P(TabPages, TheShownPanelStandsRightOfTheOptionModeAndTakesThePreviousOnesPlace)
{
    struct Case {
        bool Panel3Shown;
        int Left;
    };
    // With the option mode panel visible the shown panel starts at its right edge, 10 + 100 = 110;
    // with it hidden, at its left, 10.
    for (const Case& c : {Case{true, 110}, Case{false, 10}}) {
        SCOPED_TRACE(c.Panel3Shown);
        panel3->setVisible(c.Panel3Shown);
        // Tab 0 comes first in each round so that the stock panel is the current one, and the move
        // to tab 2 has a previous panel to disable and hide.
        pages->SetActivePageIndex(0);
        tabPages->ShowPagePanel();
        ASSERT_EQ(stockPanel, current);
        pages->SetActivePageIndex(2);
        tabPages->ShowPagePanel();
        EXPECT_EQ(futuresPanel, current);
        EXPECT_EQ(c.Left, futuresPanel->Left());
        EXPECT_TRUE(futuresPanel->Enabled());
        EXPECT_FALSE(stockPanel->Enabled());
        // The window itself is never shown, so isVisible would be false for every child.
        // isVisibleTo asks whether the panel would be visible if the window were.
        EXPECT_FALSE(stockPanel->isVisibleTo(window.get()));
    }
    // A tab without a panel hides them all and keeps the current one; a blocked window shows none.
    pages->SetActivePageIndex(4);
    tabPages->ShowPagePanel();
    EXPECT_EQ(futuresPanel, current);
    EXPECT_FALSE(futuresPanel->isVisibleTo(window.get()));
    // Tab 0 does have a panel, so it staying hidden here is due to the block and not to the tab.
    blocked = true;
    pages->SetActivePageIndex(0);
    tabPages->ShowPagePanel();
    EXPECT_EQ(futuresPanel, current);
    EXPECT_FALSE(stockPanel->isVisibleTo(window.get()));
}

TEST_P(TabPages, TheOddLotTabAfterItsSessionTakesTheIntradayRecordWhereTheStyleSaysSo)
{
    struct Case {
        bool ModeAllows;
        std::uint8_t SessionState;
        records::ExchangeInfoRecord* Expected;
        const char* Asked;
    };
    const bool orderForm = GetParam().OrderForm;
    // Tab 6 has the market letter D, so that record is always asked for first. In session state 3,
    // with the mode allowing it, the order form goes on to ask for L and keeps the intraday
    // record; in state 1, or when the mode does not allow it, it stays with D. The alert form
    // stays with D in every row.
    const Case cases[] = {
        {true, 1, &afterHours, "D"},
        {true, 3, orderForm ? &intraday : &afterHours, orderForm ? "DL" : "D"},
        {false, 3, &afterHours, "D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.SessionState));
        orderpanels::TTabPagesStyle style =
            orderForm ? orderpanels::TTabPagesStyle{} : orderpanels::AlertFormTabPagesStyle();
        // ModeAllows reaches the order form's style alone; the alert form is tested with its style
        // as it comes.
        if (orderForm)
            style.IntradayOddLotAfterSession = [allows = c.ModeAllows] { return allows; };
        MakePages(std::move(style));
        afterHours.SessionState = c.SessionState;
        // The fixture lives through all rows, so letters from the row before would otherwise add
        // up.
        asked.clear();
        pages->SetActivePageIndex(6);
        tabPages->UpdateCurrentExchange();
        EXPECT_EQ(c.Expected, exchange);
        EXPECT_EQ(c.Asked, asked);
    }
}

// The generator returns the style's name, giving test names that end in /OrderForm or /AlertForm
// in place of an index.
INSTANTIATE_TEST_SUITE_P(Windows, TabPages, ::testing::Values(Style{"OrderForm", true}, Style{"AlertForm", false}),
                         [](const ::testing::TestParamInfo<Style>& info) { return info.param.Name; });

} // namespace

} // namespace tabpages_test
