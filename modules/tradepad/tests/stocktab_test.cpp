// The stock tab on its own, over bare controls (no form): the order draft its entries make, the
// quantity rule of a stock order, the price words of the price-type buttons under the order
// form's and the alert-order form's rules, and the buttons' faces.
#include "modules/tradepad/shared/stockpanel.h"

#include "modules/tradepad/tests/panelrows.h"

#include "common/orders/orderconfigcover.h"
#include "common/records/tradeinforecords.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace stocktab_test {

namespace {

using orderpanels::TMarketButtonRule;
using orderpanels::TStockPanel;
using orderpanels::TStockPanelStyle;

// The tests choose a session by its place in this array: 0 is C, 1 is F, 2 is L and 3 is D.
// Reordering the rows would silently change what each SetItemIndex call below exercises.
TOpenCloseRow SessionRows[] = {{"C", "普通"}, {"F", "定盤"}, {"L", "盤中零股"}, {"D", "盤後零股"}};
TOpenCloseRow MethodRows[] = {{"0", "現股"}, {"3", "融資"}, {"4", "融券"}};

// A quote record as the quote store makes it: no values, one tick-size entry.
struct Quote {
    records::TQuoteSymbolRecord record{};
    records::TSymbolRelation relation{};
    records::TTickBeatEntry tick{};

    // The fill comes first, so whatever is set afterwards, LAST included, survives it; eight 0xFF
    // bytes read as a double are a NaN, not a price. The record keeps pointers into this object's
    // own relation and tick members, so a Quote must stay where it was built: a copy would still
    // point at the original's members.
    Quote(const char* code, double last)
    {
        auto* bytes = reinterpret_cast<unsigned char*>(&record);
        std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        record.Key.exc = 1;
        std::strcpy(record.Key.sno, code);
        // Two decimals are what make a last of 580 appear as "580.00" and 579.5 as "579.50" in the
        // price box.
        tick.DecimalPoint = 2;
        relation.TickSize = &tick;
        record.Relation = &relation;
        record.LAST = last;
    }
};

class StockTab : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window is passed to the controls as their parent and, as in any Qt widget tree,
        // deletes them with itself. The raw pointers of the fixture are therefore never deleted by
        // hand.
        window = std::make_unique<QWidget>();
        window->resize(600, 80);
        session = panelrows::CodeRowList(window.get(), SessionRows);
        methods = panelrows::CodeRowList(window.get(), MethodRows, -1);
        symbol = new TComboBox(nullptr, window.get());
        condition = new TComboBox(nullptr, window.get());
        condition->SetItems({"ROD", "IOC", "FOK"});
        quantity = new TEdit(nullptr, window.get());
        // The height of 21 differs from the buttons' 16 on purpose of the height check: after
        // painting, a button must have taken the quantity box's height.
        quantity->setGeometry(0, 0, 40, 21);
        price = new TEdit(nullptr, window.get());
        for (TSpeedButton*& button : buttons) {
            button = new TSpeedButton(nullptr, window.get());
            button->setGeometry(0, 30, 16, 16);
        }
        window->show();
    }

    // Hands out the fixture's own controls, so panels built one after another in a test share the
    // same texts, tags and chosen rows. The indexes fixed here, 0 limit up, 1 last, 2 limit down
    // and 3 market, are the ones the button tests rely on.
    orderpanels::TStockControls Controls() const
    {
        orderpanels::TStockControls c;
        c.Session = session;
        c.TradeType = methods;
        c.Symbol = symbol;
        c.Condition = condition;
        c.Quantity = quantity;
        c.Price = price;
        c.LimitUp = buttons[0];
        c.Last = buttons[1];
        c.LimitDown = buttons[2];
        c.Market = buttons[3];
        return c;
    }

    // The alert-order form's differences.
    static TStockPanelStyle AlertStyle()
    {
        TStockPanelStyle style;
        style.FixedMark = "定";
        // Under this rule the market button does nothing in an odd-lot session, where the other
        // rule empties the price box.
        style.MarketRule = TMarketButtonRule::RegularSessionOnly;
        style.FocusAfterLimitWord = false;
        style.FocusOnlyWhenShown = false;
        // With this set, a missing quote makes PutLastPrice return false and leave the price as it
        // was.
        style.LastNeedsQuote = true;
        // A method row that has text but no code row behind it then yields an empty trade type.
        style.TradeTypeFromText = false;
        return style;
    }

    // A panel whose symbol box holds a resolved symbol and whose lookup answers quote.
    std::unique_ptr<TStockPanel> PanelOn(records::TQuoteSymbolRecord* quote, TStockPanelStyle style = {})
    {
        // The tag is set anew on each call, so a test that wants no symbol must clear it after
        // building the panel. The lookup keeps just the pointer: the quote must outlive the panel,
        // and null stands for no quote.
        symbol->SetTag(reinterpret_cast<std::intptr_t>(&orderSymbol));
        auto panel = std::make_unique<TStockPanel>(Controls(), std::move(style));
        panel->SetQuoteLookup([quote] { return quote; });
        return panel;
    }

    // Samples the bottom right pixel of the icon as its background colour. The position comes from
    // the image's own size because Qt may return a pixmap smaller than the icon size asked for.
    // The button needs an icon first, so call this after PaintPriceButtons.
    static QRgb Face(TSpeedButton* button)
    {
        const QImage glyph = button->icon().pixmap(button->iconSize()).toImage();
        return glyph.pixel(glyph.width() - 1, glyph.height() - 1);
    }

    std::unique_ptr<QWidget> window;
    TComboBox* session = nullptr;
    TComboBox* methods = nullptr;
    TComboBox* symbol = nullptr;
    TComboBox* condition = nullptr;
    TEdit* quantity = nullptr;
    TEdit* price = nullptr;
    TSpeedButton* buttons[4] = {};
    // Left empty because the tests use its address alone, as the symbol box's tag and as the
    // draft's expected symbol.
    records::SymbolRecord orderSymbol{};
};

TEST_F(StockTab, TheDraftCarriesTheEntriesAsTheyStand)
{
    session->SetItemIndex(2);
    methods->SetItemIndex(1);
    symbol->SetText("2330");
    symbol->SetTag(reinterpret_cast<std::intptr_t>(&orderSymbol));
    quantity->SetText("12");
    price->SetText("漲停");
    condition->SetItemIndex(2);
    // The panel is a temporary that is gone after this statement, so the draft must not refer back
    // into it.
    const orderpanels::TStockOrderDraft draft = TStockPanel(Controls()).Draft();
    EXPECT_EQ(draft.Session, "L");
    EXPECT_EQ(draft.SessionLetter(), 'L');
    EXPECT_TRUE(draft.OddLots());
    EXPECT_EQ(draft.TradeType, "3");
    EXPECT_EQ(draft.Symbol, &orderSymbol);
    EXPECT_EQ(draft.SymbolText, "2330");
    EXPECT_EQ(draft.Quantity, "12");
    EXPECT_EQ(draft.Price, "漲停");
    EXPECT_STREQ(draft.TimeInForce(), "FOK");

    // Nothing chosen: no codes, and a plain ROD.
    session->SetItemIndex(-1);
    methods->SetItemIndex(-1);
    condition->SetItemIndex(-1);
    const orderpanels::TStockOrderDraft empty = TStockPanel(Controls()).Draft();
    EXPECT_EQ(empty.Session, "");
    EXPECT_EQ(empty.SessionLetter(), 0);
    EXPECT_EQ(empty.TradeType, "");
    EXPECT_STREQ(empty.TimeInForce(), "ROD");
}

// The added item has no code row, which leaves its text as the one source of a code: "6 現沖" gives
// "6" up to the space.
TEST_F(StockTab, AMethodListOfTextsGivesItsFirstWordOnlyUnderTheOrderFormsRule)
{
    methods->Clear();
    methods->AddItem("6 現沖");
    methods->SetItemIndex(0);
    EXPECT_EQ(TStockPanel(Controls()).Draft().TradeType, "6");
    EXPECT_EQ(TStockPanel(Controls(), AlertStyle()).Draft().TradeType, "");
}

// The set-up text can lower a limit but not raise it: 100 replaces 499, while 600 leaves 499. Text
// that is empty, not a number or too large for an integer counts as no set-up. Odd lots stop one
// share short of the trading unit, so a unit of 50 gives 49, and a unit of 0 falls back to 999.
TEST(StockQuantity, LimitsByTheSessionTheSetUpAndTheTradingUnit)
{
    struct Case {
        const char* session;
        const char* setUp;
        std::intptr_t unit;
        long limit;
        // True when the limit counts shares, false when it counts lots; StockOrderQuantity
        // multiplies by the unit in the latter case.
        bool shares;
    };
    const Case cases[] = {
        {"C", "", 1000, 499, false},
        {"C", "100", 1000, 100, false},
        {"C", "600", 1000, 499, false},
        {"F", "abc", 1000, 499, false},
        {"C", "99999999999999999999", 1000, 499, false},
        {"D", "", 1000, 999, true},
        {"L", "", 50, 49, true},
        {"L", "12", 1000, 12, true},
        {"D", "5000", 0, 999, true},
    };
    for (const Case& c : cases) {
        const auto limit = orderpanels::StockQuantityLimit(c.session, c.setUp, c.unit);
        EXPECT_EQ(limit.Limit, c.limit) << c.session << " " << c.setUp << " " << c.unit;
        EXPECT_EQ(limit.Shares, c.shares) << c.session;
    }
    const auto lots = orderpanels::StockQuantityLimit("C", "", 1000);
    EXPECT_EQ(orderpanels::StockOrderQuantity(3, lots, 1000), 3000);
    EXPECT_EQ(orderpanels::StockOrderQuantity(3, lots, 0), 3); // no unit known: one share a lot
    // An odd-lot quantity is in shares already, so 3 stays 3 where three lots of 1000 became 3000.
    const auto shares = orderpanels::StockQuantityLimit("L", "", 1000);
    EXPECT_EQ(orderpanels::StockOrderQuantity(3, shares, 1000), 3);
}

TEST_F(StockTab, LimitWordsNeedAQuotedSymbolOutsideTheFixedSession)
{
    Quote quote("2330", 580);
    for (const TStockPanelStyle& style : {TStockPanelStyle{}, AlertStyle()}) {
        price->SetText("1");
        session->SetItemIndex(1); // fixed price
        EXPECT_FALSE(PanelOn(&quote.record, style)->PutLimitWord("漲停"));
        EXPECT_EQ(price->Text(), "1");
        session->SetItemIndex(0);
        EXPECT_FALSE(PanelOn(nullptr, style)->PutLimitWord("漲停")) << "no quote";
        // The panel is built before the tag is cleared, since PanelOn would set it again. The
        // lookup still answers a quote, so the refusal comes from the missing symbol.
        auto panel = PanelOn(&quote.record, style);
        symbol->SetTag(0);
        EXPECT_FALSE(panel->PutLimitWord("漲停")) << "no symbol";
        EXPECT_EQ(price->Text(), "1");
        EXPECT_TRUE(PanelOn(&quote.record, style)->PutLimitWord("跌停"));
        EXPECT_EQ(price->Text(), "跌停");
    }
}

// The panel is built without PanelOn so that the symbol box starts with no tag. PutLimitWord can
// then succeed just because the resolver set the tag first. The count reaching 2 shows that the
// resolver runs again for the next button, although the symbol is already resolved.
TEST_F(StockTab, TheAlertFormsResolverRunsBeforeTheSymbolIsRead)
{
    Quote quote("2330", 580);
    TStockPanel panel(Controls(), AlertStyle());
    panel.SetQuoteLookup([&quote] { return &quote.record; });
    int resolved = 0;
    panel.SetSymbolResolver([&] {
        ++resolved;
        symbol->SetTag(reinterpret_cast<std::intptr_t>(&orderSymbol));
    });
    EXPECT_TRUE(panel.PutLimitWord("漲停"));
    EXPECT_EQ(resolved, 1);
    EXPECT_TRUE(panel.PutLastPrice());
    EXPECT_EQ(resolved, 2);
    EXPECT_EQ(price->Text(), "580.00");
}

TEST_F(StockTab, TheLastPriceOfAnOddLotIsTheRoundLotsUnderEitherRule)
{
    Quote roundLot("2330", 580);
    Quote oddLot("2330", 579.5);
    // The two lasts differ, so "580.00" proves that the price was taken through Twin and not from
    // the odd lot's own 579.5.
    oddLot.relation.Twin = &roundLot.record;
    session->SetItemIndex(3);
    for (const TStockPanelStyle& style : {TStockPanelStyle{}, AlertStyle()}) {
        price->Clear();
        EXPECT_TRUE(PanelOn(&oddLot.record, style)->PutLastPrice());
        EXPECT_EQ(price->Text(), "580.00");
    }
    // Fixed price: no last price.
    session->SetItemIndex(1);
    price->SetText("定盤價");
    EXPECT_FALSE(PanelOn(&roundLot.record)->PutLastPrice());
    EXPECT_EQ(price->Text(), "定盤價");
}

TEST_F(StockTab, WithoutAQuoteTheOrderFormEmptiesThePriceAndTheAlertFormKeepsIt)
{
    session->SetItemIndex(0);
    price->SetText("500");
    EXPECT_FALSE(PanelOn(nullptr, AlertStyle())->PutLastPrice());
    EXPECT_EQ(price->Text(), "500");
    // The result tells that the price box was written, not that a quote was found: the order
    // form's rule puts "--" in place of a price.
    EXPECT_TRUE(PanelOn(nullptr)->PutLastPrice());
    EXPECT_EQ(price->Text(), "--");

    // An odd lot without its round-lot twin: the alert form puts nothing, the order form the
    // odd lot's own last.
    Quote oddLot("2330", 579.5);
    session->SetItemIndex(2);
    price->SetText("500");
    EXPECT_FALSE(PanelOn(&oddLot.record, AlertStyle())->PutLastPrice());
    EXPECT_EQ(price->Text(), "500");
    EXPECT_TRUE(PanelOn(&oddLot.record)->PutLastPrice());
    EXPECT_EQ(price->Text(), "579.50");
}

TEST_F(StockTab, TheMarketButtonByEachFormsRule)
{
    struct Case {
        int session;
        bool withSymbol;
        TMarketButtonRule rule;
        // The expected result of PutMarketWord. It is true for an odd lot under OddLotsEmptyPrice
        // as well, because emptying the box counts as writing it.
        bool written;
        const char* price;
    };
    const Case cases[] = {
        {0, true, TMarketButtonRule::OddLotsEmptyPrice, true, "市價"},
        {0, false, TMarketButtonRule::OddLotsEmptyPrice, false, "1"},
        {1, true, TMarketButtonRule::OddLotsEmptyPrice, false, "1"},
        {2, true, TMarketButtonRule::OddLotsEmptyPrice, true, ""},
        {2, false, TMarketButtonRule::OddLotsEmptyPrice, true, ""},
        {0, false, TMarketButtonRule::RegularSessionOnly, true, "市價"},
        {1, true, TMarketButtonRule::RegularSessionOnly, false, "1"},
        {3, true, TMarketButtonRule::RegularSessionOnly, false, "1"},
    };
    for (const Case& c : cases) {
        session->SetItemIndex(c.session);
        // A known text before each case tells a box left alone, still "1", from one that was
        // emptied.
        price->SetText("1");
        TStockPanelStyle style;
        style.MarketRule = c.rule;
        symbol->SetTag(c.withSymbol ? reinterpret_cast<std::intptr_t>(&orderSymbol) : 0);
        TStockPanel panel(Controls(), style);
        EXPECT_EQ(panel.PutMarketWord(), c.written) << c.session << " " << int(c.rule);
        EXPECT_EQ(price->Text(), c.price) << c.session << " " << int(c.rule);
    }
}

TEST_F(StockTab, PriceButtonsAreLiveOrGreyAndTheMarketOneGreyInOddLots)
{
    TStockPanel panel(Controls());
    panel.PaintPriceButtons(true);
    EXPECT_EQ(buttons[0]->Height(), quantity->Height());
    EXPECT_EQ(Face(buttons[0]), qRgb(255, 0, 0));
    EXPECT_EQ(Face(buttons[1]), qRgb(1, 1, 1));
    EXPECT_EQ(Face(buttons[2]), qRgb(0, 128, 0));
    EXPECT_EQ(Face(buttons[3]), qRgb(204, 153, 0));
    // The panel reads the session when it paints, so a change of session shows on the market
    // button after the next PaintPriceButtons call.
    session->SetItemIndex(2);
    panel.PaintPriceButtons(true);
    EXPECT_EQ(Face(buttons[0]), qRgb(255, 0, 0));
    EXPECT_EQ(Face(buttons[3]), qRgb(128, 128, 128));
    // Back to the regular session, so that the market button's grey now comes from the false
    // argument and not from the odd lot.
    session->SetItemIndex(0);
    panel.PaintPriceButtons(false);
    for (TSpeedButton* button : buttons)
        EXPECT_EQ(Face(button), qRgb(128, 128, 128));
}

TEST_F(StockTab, AGlyphTakesTheSizeOfTheButtonItIsToldTo)
{
    buttons[1]->setGeometry(20, 30, 30, 16);
    TStockPanelStyle style;
    // Entries follow the button order, and a null leaves a button its own size. The limit-up glyph
    // thus becomes 30 wide like buttons[1], while the limit-down glyph keeps 16.
    style.GlyphSizeOf = {buttons[1], nullptr, nullptr, nullptr};
    TStockPanel(Controls(), style).PaintPriceButtons(true);
    EXPECT_EQ(buttons[0]->iconSize().width(), 30);
    EXPECT_EQ(buttons[2]->iconSize().width(), 16);
}

} // namespace

} // namespace stocktab_test
