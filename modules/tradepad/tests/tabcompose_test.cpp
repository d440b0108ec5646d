// The shared product tabs compose their orders without a form (and the option tab runs its side
// buttons and strike change so): the tab's controls are plain widgets, the window is a double that
// records every box it is asked to show, and the order data store's answers (the price request,
// the exchange, a new listing's warning) are stand-ins. Each table runs under both windows'
// styles, the order form's and the alert-order form's.
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/foreignpanel.h"
#include "modules/tradepad/shared/futurespanel.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/ordercompose.h"
#include "modules/tradepad/shared/orderwindowlinks.h"
#include "modules/tradepad/shared/productlists.h"
#include "modules/tradepad/shared/stockpanel.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/symbolcomposer.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/pricerule.h"
#include "common/records/codepagetext.h"
#include "common/records/orderinforecord.h"
#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/updown.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tabcompose_test {

namespace {

using plat::test::MessageBoxRecorder;

// One box as it was asked for. Both recording methods fill it by position with a braced list, so
// the order text, caption, flags, quiet, alone is part of the contract: a field put in between
// would shift the values without an error wherever the types still convert.
struct TBox {
    std::string text;
    std::string caption;
    UINT flags = 0;
    bool quiet = false;
    bool alone = false;
};

// The window a tab composes on: language texts by number ("#<number>" without one of its own),
// the order set-up's values by key, and every box asked for, answered in turn (OK once the
// answers run out).
class TRecordingWindow final : public orderpanels::TComposeWindow {
public:
    // The tests here leave this map empty, so each language text comes back as its number. That is
    // why the expected captions and texts read "#30184" or "#157": the assertions pin which text
    // was asked for, not its wording.
    std::map<std::int32_t, std::string> Texts;
    std::map<std::string, std::string> Setup;
    // Read by position: the answer at index n belongs to the box at index n of Boxes, whichever of
    // the two methods asked for it.
    std::vector<int> Answers;
    std::vector<TBox> Boxes;

    std::string Text(std::int32_t number) override
    {
        const auto found = Texts.find(number);
        // A number without a text gives a visible mark such as "#155" instead of an empty string,
        // so a box with an unknown text still shows in an assertion which number was used.
        return found != Texts.end() ? found->second : "#" + std::to_string(number);
    }
    int ShowBox(const std::string& text, const std::string& caption, UINT flags, bool quiet) override
    {
        // The box has to be stored before Next runs, because Next finds its answer from the number
        // of boxes recorded so far, this one included.
        Boxes.push_back({text, caption, flags, quiet, false});
        return Next();
    }
    int AskAlone(const std::string& text, const std::string& caption, UINT flags) override
    {
        // Marked alone, so that a test can tell a question asked this way from one that went
        // through ShowBox. AskAlone takes no quiet argument, and the box is stored as not quiet.
        Boxes.push_back({text, caption, flags, false, true});
        return Next();
    }
    // The first argument is ignored, so a value would be the same for whatever product it is
    // asked. A key that was not set gives an empty string.
    std::string SetupValues(BYTE, const char* key) override
    {
        const auto found = Setup.find(key);
        return found != Setup.end() ? found->second : std::string();
    }
    records::AccountRecord* User() override { return nullptr; }

private:
    // Gives the answer to the box just recorded. With Answers holding one IDCANCEL, the first box
    // has index 0 and is cancelled; a second box has index 1, which is past the end, and gets
    // IDOK. It must be called after the push, since on an empty list the index would wrap round.
    int Next()
    {
        const std::size_t i = Boxes.size() - 1;
        return i < Answers.size() ? Answers[i] : IDOK;
    }
};

// The order data store's answers the tabs ask for, set per case and put back after.
struct TStoreAnswers {
    records::ExchangeInfoRecord Exchange{};
    records::SymbolRecord* PricedSymbol = nullptr; // the symbol a derivative price was asked for
    // What the new-listing question answers for every symbol. The stock test sets it again for
    // each case, so a row does not inherit it from the one before.
    bool NewListing = false;
    // The warning check's result, kept apart from the level it writes, which is 2 whatever this
    // says.
    bool WarningAccepted = true;
    // The stock the order link knows (code 2330 on every exchange), and the market letters the
    // exchange codes were asked for.
    records::SymbolRecord* Stock = nullptr;
    // One letter is added for each look-up, in call order, so the first letter is the first market
    // that was tried. It grows across cases unless a test clears it.
    std::string MarketsAsked;
};
TStoreAnswers* store = nullptr;

class TabComposeStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = &answers_;
        saved_ = {bookkeep::TicketPriceRequest, bookkeep::DerivativePriceRequest, bookkeep::ForeignPriceRequest,
                  bookkeep::GetOrdExchange,     bookkeep::GetOrdExchangeEx,       bookkeep::IsInitialPublicOffering,
                  bookkeep::CheckOrdWarn,       bookkeep::GetExchangeByTran,      brokerlink::FindOrderSymbol};
        // Accepts every symbol and fills in just the market and whether limit words are allowed.
        // The rest of the request stays as the caller made it.
        bookkeep::TicketPriceRequest = [](records::SymbolRecord*, BYTE market, BYTE limitKeywords,
                                          orders::TPriceRequest* request) {
            request->Market = static_cast<char>(market);
            request->LimitKeywords = limitKeywords != 0;
            return true;
        };
        // Keeps the symbol it was asked about, since the option tab's two styles differ in exactly
        // that: one prices against the product's symbol, the other against the chosen contract.
        bookkeep::DerivativePriceRequest = [](records::SymbolRecord* symbol, BYTE market, std::int32_t skipChecks,
                                              orders::TPriceRequest* request) {
            store->PricedSymbol = symbol;
            request->Market = static_cast<char>(market);
            request->SkipChecks = skipChecks != 0;
            return true;
        };
        // The foreign request does not depend on the symbol or the exchange: the market is 'S' and
        // each market kind asked about is accepted, so no foreign order is refused here for its
        // exchange.
        bookkeep::ForeignPriceRequest = [](records::SymbolRecord*, records::ExchangeInfoRecord*, bool,
                                           orders::TPriceRequest* request) {
            request->Market = 'S';
            request->MarketKinds = [](const std::string&) { return true; };
            return true;
        };
        bookkeep::GetOrdExchange = [](char, records::TQuoteSymbolRecord*) { return &store->Exchange; };
        bookkeep::GetOrdExchangeEx = [](char, records::SymbolRecord*) { return &store->Exchange; };
        bookkeep::IsInitialPublicOffering = [](records::SymbolRecord*) { return store->NewListing; };
        // Writes the level before it answers. The stock test then expects WarningCode 2 for a new
        // listing and 0 otherwise, which shows that the level reaches the record only on the
        // new-listing road.
        bookkeep::CheckOrdWarn = [](TOrderExch*, records::AccountRecord*, TOrdSym*, BYTE* level, const char*) {
            *level = 2;
            return store->WarningAccepted;
        };
        bookkeep::GetExchangeByTran = [](char market, std::int16_t* exchange, std::int16_t* subExchange, std::int32_t) {
            store->MarketsAsked += market;
            *exchange = 1;
            *subExchange = 0;
        };
        // Knows a single code. A look-up of "2330" gives the stock of the tab under test, or null
        // before such a tab has registered one; any other code is unknown.
        brokerlink::FindOrderSymbol = [](const records::TSymbolKey* key) -> records::SymbolRecord* {
            return records::FieldString(key->sno) == "2330" ? store->Stock : nullptr;
        };
    }
    void TearDown() override
    {
        bookkeep::TicketPriceRequest = saved_.ticket;
        bookkeep::DerivativePriceRequest = saved_.derivative;
        bookkeep::ForeignPriceRequest = saved_.foreign;
        bookkeep::GetOrdExchange = saved_.exchange;
        bookkeep::GetOrdExchangeEx = saved_.exchangeEx;
        bookkeep::IsInitialPublicOffering = saved_.offering;
        bookkeep::CheckOrdWarn = saved_.warn;
        bookkeep::GetExchangeByTran = saved_.exchangeByTran;
        brokerlink::FindOrderSymbol = saved_.findOrderSymbol;
        store = nullptr;
    }

    TStoreAnswers answers_;

private:
    // One member for each binding replaced, typed from the binding itself so that a changed
    // signature is followed without an edit here. The member order is the order of the list
    // assigned in SetUp.
    struct {
        decltype(bookkeep::TicketPriceRequest) ticket;
        decltype(bookkeep::DerivativePriceRequest) derivative;
        decltype(bookkeep::ForeignPriceRequest) foreign;
        decltype(bookkeep::GetOrdExchange) exchange;
        decltype(bookkeep::GetOrdExchangeEx) exchangeEx;
        decltype(bookkeep::IsInitialPublicOffering) offering;
        decltype(bookkeep::CheckOrdWarn) warn;
        decltype(bookkeep::GetExchangeByTran) exchangeByTran;
        decltype(brokerlink::FindOrderSymbol) findOrderSymbol;
    } saved_{};
};

// Each row is a code and its shown name. The combo items keep the address of their row, and the
// session is recognised by the first letter of the code, so the rows have static storage and
// outlive every widget that lists them.
TOpenCloseRow Sessions[] = {{"C", "普通"}, {"F", "定盤"}, {"D", "盤後零股"}, {"L", "盤中零股"}};
TOpenCloseRow Methods[] = {{"0", "現股"}};

// The stock tab's controls as plain widgets.
struct TStockWidgets {
    // The widgets are owned here and everything else works on pointers to them, so this object has
    // to outlive the panels and tabs built over it.
    TComboBox session, method, symbol, condition;
    TEdit quantity, price;

    TStockWidgets()
    {
        // Taken by reference because the item stores the row's address: a copy would be gone after
        // each turn of the loop. No session is selected here; each test picks its own.
        for (TOpenCloseRow& row : Sessions)
            session.AddItem(row.Name, &row);
        method.AddItem(Methods[0].Name, &Methods[0]);
        method.SetItemIndex(0);
        // These items carry no row, just the word, so a condition in this tab can be known only by
        // its text or place. The order gives the indexes the tests use: 0 ROD, 1 IOC, 2 FOK.
        for (const char* word : {"ROD", "IOC", "FOK"})
            condition.AddItem(word, nullptr);
    }
    // Hands out pointers, not copies, so a text set on a widget after this call is still seen by a
    // panel made from the result.
    orderpanels::TStockControls Controls()
    {
        orderpanels::TStockControls c;
        c.Session = &session;
        c.TradeType = &method;
        c.Symbol = &symbol;
        c.Condition = &condition;
        c.Quantity = &quantity;
        c.Price = &price;
        return c;
    }
};

// Selects how a tab is set up. The order form mostly uses a default-made style object and the
// alert form the matching AlertForm style function; the option tab's tests set the differing style
// fields by hand instead.
enum class TStyle { OrderForm, AlertForm };

// The shared stock tab over the widgets under a window's style, its symbol the order link's stock:
// the window's boxes go to the recording window, its amount check passes and is counted.
struct TStockTabUnderTest {
    // Declared before Tab on purpose: members are built in declaration order, and Links hands this
    // object over while Tab is being constructed. The link gets no window, and its application
    // callback gives null.
    orderpanels::TOrderWindowLinks Bindings{nullptr, []() -> TApplication* { return nullptr; }};
    // The stock the order link finds. Its address is registered with the store and is expected
    // back in the composed record, so it must stay at the same place for the whole case.
    records::SymbolRecord Symbol{};
    records::TQuoteSymbolRecord* QuoteSlot = nullptr;
    // Goes up by one each time the tab asks whether the amount is within the limit. A composed
    // order has to have asked exactly once.
    int AmountChecks = 0;
    // Collects what the tab shows through its own OrderBox link. It is a different recorder from
    // the window handed to Compose, which lets a test see on which of the two roads a box went
    // out.
    TRecordingWindow Boxes;
    // Last of the members, since its constructor is given links that refer to the ones above.
    // Those links capture this object's address, so the object must not be copied or moved.
    orderpanels::TStockTab Tab;

    TStockTabUnderTest(TStockWidgets& w, TStyle style)
        : Tab(TabControls(w),
              style == TStyle::AlertForm ? orderpanels::AlertFormStockTabStyle(w.Controls())
                                         : orderpanels::TStockTabStyle{},
              Links())
    {
        std::strcpy(Symbol.Key.sno, "2330");
        // A lot is 1000 shares here, so "2" typed in a session counted in lots goes out as "2000",
        // while an odd-lot session sends "15" as "15".
        Symbol.TradeUnit = 1000;
        // Outside the fixture there is no store to register with. Inside it, each new tab replaces
        // the stock of the case before, so look-ups must happen while the tab of the current case
        // is alive.
        if (store)
            store->Stock = &Symbol;
    }

private:
    // Static because it runs in the constructor's initialiser list and needs nothing but the
    // widgets. Only the panel's controls are set; the tab's other controls keep their defaults.
    static orderpanels::TStockTabControls TabControls(TStockWidgets& w)
    {
        orderpanels::TStockTabControls c;
        c.Panel = w.Controls();
        return c;
    }
    orderpanels::TStockTabLinks Links()
    {
        orderpanels::TStockTabLinks links{.Bindings = Bindings};
        links.OrderBox = [this](const std::string& text, const std::string& caption, UINT flags, bool quiet) {
            return Boxes.ShowBox(text, caption, flags, quiet);
        };
        // The return type is written out because the tab needs a reference to the slot itself.
        // Without it the lambda would return a copy of the pointer.
        links.QuoteSlot = [this]() -> records::TQuoteSymbolRecord*& { return QuoteSlot; };
        // Lets every amount through and counts the call, so that the limit never decides a case
        // but a skipped or doubled check is still noticed.
        links.AmountWithinLimit = [this] {
            ++AmountChecks;
            return true;
        };
        return links;
    }
};

// One row of the stock table. Everything after composed describes the record of an order that went
// out; a refused row ends at composed and leaves the rest at the empty defaults, which the test
// does not read.
struct TStockCase {
    const char* name;
    TStyle style;
    char session;
    int condition; // 0 ROD, 1 IOC, 2 FOK
    const char* lots;
    const char* price;
    int sessionState; // 1 continuous trading
    bool newListing;
    // Answers for the window's boxes in the order they appear. A row that expects no box leaves
    // this and captions empty.
    std::vector<int> answers;
    std::vector<std::string> captions; // of every box, in order
    bool composed;
    const char* code = ""; // the price code sent
    const char* priceType = "";
    const char* timeInForce = "";
    const char* quantity = "";
};

TEST_F(TabComposeStore, TheStockTabsOrderUnderEachWindowsStyle)
{
    const std::string conditionQuestion = "下單訊息 - 證券商品委託條件檢查";
    const std::string marketQuestion = "下單訊息 - 證券商品市價委託";
    const std::string priceCaption = "下單訊息 - 價位錯誤";
    // Some rows traced: "2" lots at "610" in session C give 2 x 1000, so the quantity is "2000",
    // the price " 610" with its leading blank, and the type LMT. With session state 3 the IOC row
    // asks once; OK lets it go out as "1000" with IOC, and IDCANCEL ends it with no order. In
    // session L the "15" stays "15", because no lot size is applied.
    const TStockCase cases[] = {
        {"limit", TStyle::OrderForm, 'C', 0, "2", "610", 1, false, {}, {}, true, " 610", "LMT", "ROD", "2000"},
        {"limit", TStyle::AlertForm, 'C', 0, "2", "610", 1, false, {}, {}, true, " 610", "LMT", "ROD", "2000"},
        // Outside continuous trading an IOC and a market order are asked about, once each.
        {"ioc asked",
         TStyle::OrderForm,
         'C',
         1,
         "1",
         "610",
         3,
         false,
         {IDOK},
         {conditionQuestion},
         true,
         " 610",
         "LMT",
         "IOC",
         "1000"},
        {"ioc declined", TStyle::AlertForm, 'C', 1, "1", "610", 3, false, {IDCANCEL}, {conditionQuestion}, false},
        {"market asked",
         TStyle::OrderForm,
         'C',
         0,
         "1",
         "市價",
         3,
         false,
         {IDOK},
         {marketQuestion},
         true,
         "S0",
         "MKT",
         "ROD",
         "1000"},
        {"market declined", TStyle::AlertForm, 'C', 0, "1", "市價", 3, false, {IDCANCEL}, {marketQuestion}, false},
        // The alert form checks the typed price first and sends 0 as the reference price's word.
        {"bad price", TStyle::AlertForm, 'C', 0, "1", "6x", 1, false, {}, {priceCaption + " (輸入價位：6x)"}, false},
        {"zero price", TStyle::AlertForm, 'C', 0, "1", "-1", 1, false, {}, {priceCaption + " (輸入價位：-1)"}, false},
        // Quantities outside 1 to 499 lots are refused with the window's texts.
        {"too many lots", TStyle::OrderForm, 'C', 0, "500", "610", 1, false, {}, {"#30184"}, false},
        {"no lots", TStyle::AlertForm, 'C', 0, "0", "610", 1, false, {}, {"#30184"}, false},
        // Odd lots count shares.
        {"odd lots", TStyle::OrderForm, 'L', 0, "15", "610", 1, false, {}, {}, true, " 610", "LMT", "ROD", "15"},
        {"odd lots", TStyle::AlertForm, 'D', 0, "15", "610", 1, false, {}, {}, true, " 610", "LMT", "ROD", "15"},
        // A new listing: the alert form refuses the limit words; a declined warning stops both.
        {"listing limit word", TStyle::AlertForm, 'C', 0, "1", "漲停", 1, true, {}, {priceCaption}, false},
        {"listing warned", TStyle::OrderForm, 'C', 0, "1", "610", 1, true, {}, {}, true, " 610", "LMT", "ROD", "1000"},
    };
    for (const TStockCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.style == TStyle::AlertForm ? " (alert form)" : " (order form)"));
        TStockWidgets w;
        // Finds the session by its code letter rather than by a fixed index, so the table can say
        // 'L' without knowing that it is the fourth row.
        for (int i = 0; i < w.session.ItemCount(); ++i)
            if (static_cast<const TOpenCloseRow*>(w.session.ItemObject(i))->Code[0] == c.session)
                w.session.SetItemIndex(i);
        w.condition.SetItemIndex(c.condition);
        w.quantity.SetText(c.lots);
        w.price.SetText(c.price);
        // Code and name together, as the box shows a chosen stock. The record is expected to carry
        // just "2330", so the name has to be cut off on the way.
        w.symbol.SetText("2330 台積電");
        // Cleared before the tab is made, so that every letter checked below comes from this case
        // alone.
        answers_.MarketsAsked.clear();
        answers_.Exchange.SessionState = static_cast<std::uint8_t>(c.sessionState);
        answers_.NewListing = c.newListing;
        TStockTabUnderTest tab(w, c.style);
        // Side 0 is the buy side; the record must then hold "B".
        tab.Tab.Side = 0;
        TRecordingWindow window;
        window.Answers = c.answers;
        // Catches message boxes raised outside the window double, so that an unexpected one is
        // counted below and reported with its text.
        MessageBoxRecorder ruleBoxes(IDOK); // the price rule's own boxes, none expected
        records::TOrderInfoRecord r = orderpanels::NewOrderRecord();
        EXPECT_EQ(tab.Tab.Compose(window, r), c.composed);
        // The typed code is resolved on the session's market (the order form also looks on the
        // emerging one).
        EXPECT_EQ(answers_.MarketsAsked.substr(0, 1), std::string(1, c.session));
        // Checked for the refused rows as well. A row refused for its price or its lots has
        // therefore already resolved its symbol, in both styles: the look-up comes before those
        // refusals.
        EXPECT_EQ(answers_.MarketsAsked.find('E') != std::string::npos, c.style == TStyle::OrderForm);
        // The questions and refusals of composing belong to the window passed to Compose. A box
        // here would mean that the tab used its own link instead.
        EXPECT_TRUE(tab.Boxes.Boxes.empty());
        std::vector<std::string> captions;
        for (const TBox& box : window.Boxes)
            captions.push_back(box.caption);
        // The whole list is compared, so a box too many, one missing or one asked twice fails, and
        // so does a changed order.
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(ruleBoxes.Count(), 0) << ruleBoxes.Last().text;
        // The order form's questions outside continuous trading stand alone, with a question
        // mark; the alert form's are its own, without one.
        for (const TBox& box : window.Boxes)
            if (box.caption == conditionQuestion || box.caption == marketQuestion) {
                EXPECT_EQ(box.alone, true);
                EXPECT_EQ((box.flags & MB_ICONQUESTION) != 0, c.style == TStyle::OrderForm);
            }
        // After a refusal nothing is said about the record: it may be partly filled, and its
        // caller has to go by the result.
        if (!c.composed)
            continue;
        EXPECT_EQ(records::FieldString(r.Side), "B");
        EXPECT_EQ(records::FieldString(r.SymbolCode), "2330");
        EXPECT_EQ(records::FieldString(r.Price), c.code);
        EXPECT_EQ(records::FieldString(r.PriceType), c.priceType);
        EXPECT_EQ(records::FieldString(r.TimeInForce), c.timeInForce);
        EXPECT_EQ(records::FieldString(r.Quantity), c.quantity);
        EXPECT_EQ(r.WarningCode, c.newListing ? 2 : 0);
        // Compares addresses. The record has to point at the very stock the order link returned,
        // not at an equal copy.
        EXPECT_EQ(r.OrderSymbol, &tab.Symbol);
        EXPECT_EQ(tab.AmountChecks, 1);
    }
}

// The clear button's price and symbol bits, by the session's code in both windows: the odd-lot
// page lists its two sessions first, so its intraday odd lot (the second row) is no fixed-price
// session and keeps no price word.
TEST_F(TabComposeStore, TheClearButtonsPriceFollowsTheSessionsCode)
{
    TOpenCloseRow oddLots[] = {{"D", "盤後零股"}, {"L", "盤中零股"}};
    struct TCase {
        bool oddLotPage;
        int row;
        const char* price;
    };
    // Row 1 means two different sessions: F in the full list, which puts the fixed price word in
    // the box, and L on the odd-lot page, which leaves it empty. Going by the row number would
    // give the odd-lot page the wrong text, so the pair checks that the code decides.
    const TCase cases[] = {{false, 0, ""}, {false, 1, "定盤價"}, {false, 3, ""}, {true, 0, ""}, {true, 1, ""}};
    for (TStyle style : {TStyle::OrderForm, TStyle::AlertForm})
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(style == TStyle::AlertForm ? "alert form" : "order form") + " row " +
                         std::to_string(c.row) + (c.oddLotPage ? " of the odd-lot page" : ""));
            TStockWidgets w;
            if (c.oddLotPage) {
                // The widgets come with the four standard sessions. They have to go first, or the
                // odd-lot rows would land at indexes 4 and 5.
                w.session.Clear();
                for (TOpenCloseRow& row : oddLots)
                    w.session.AddItem(row.Name, &row);
            }
            w.session.SetItemIndex(c.row);
            // Something has to stand in the price box beforehand; otherwise an empty box
            // afterwards would not show that it was cleared.
            w.price.SetText("612");
            w.symbol.SetText("2330 台積電");
            TStockTabUnderTest tab(w, style);
            int hintClears = 0;
            // The tab must ask for its hint to be cleared once, and without force. The count is
            // checked at the end of the case and the argument in here.
            tab.Tab.SetHintClearer([&](bool force) {
                EXPECT_FALSE(force);
                ++hintClears;
                return true;
            });
            // The box's tag holds the resolved stock. Clearing the text alone would leave an empty
            // box that still points at the old symbol, so the tag has to go back to 0 together
            // with the text.
            w.symbol.SetTag(reinterpret_cast<std::intptr_t>(&tab.Symbol));
            // Only the two bits for price and symbol are passed, 0x28 together. The texts and the
            // tag checked below are what they cover.
            tab.Tab.Clear(orderpanels::TProductTab::TClearCause::Button, 0x08 | 0x20);
            EXPECT_EQ(w.price.Text(), c.price);
            EXPECT_EQ(w.symbol.Text(), "");
            EXPECT_EQ(w.symbol.Tag(), 0);
            EXPECT_EQ(hintClears, 1);
        }
}

// Works on the panel alone, without the tab around it, so the symbol and the side come from the
// inputs instead of the order link. The same "0" meets the alert form's own check in one style and
// the shared price rule in the other, and the two recorders show which of them spoke.
TEST_F(TabComposeStore, AZeroPriceIsRefusedByTheAlertFormsPreCheckOnly)
{
    for (TStyle style : {TStyle::OrderForm, TStyle::AlertForm}) {
        TStockWidgets w;
        records::SymbolRecord symbol{};
        symbol.TradeUnit = 1000;
        w.session.SetItemIndex(0);
        w.condition.SetItemIndex(0);
        w.quantity.SetText("1");
        w.price.SetText("0");
        answers_.Exchange.SessionState = 1;
        const orderpanels::TStockControls controls = w.Controls();
        const orderpanels::TStockPanel tab(controls,
                                           style == TStyle::AlertForm ? orderpanels::AlertFormStockStyle(controls)
                                                                      : orderpanels::TStockPanelStyle{});
        TRecordingWindow window;
        orderpanels::TStockOrderInputs inputs;
        inputs.Side = 1;
        // Stands in for the window's resolving step, which has two results: the code goes out
        // through the argument and the record's address goes into the symbol box's tag, where the
        // panel looks for the order symbol.
        inputs.ResolveSymbol = [&](char, std::string& code) {
            w.symbol.SetTag(reinterpret_cast<std::intptr_t>(&symbol));
            code = "2330";
            return true;
        };
        MessageBoxRecorder ruleBoxes(IDOK);
        records::TOrderInfoRecord r = orderpanels::NewOrderRecord();
        const bool composed = tab.Order(window, inputs, r);
        if (style == TStyle::AlertForm) {
            // The alert form's pre-check refuses 0 before the price rule sees it.
            EXPECT_FALSE(composed);
            ASSERT_EQ(window.Boxes.size(), 1u);
            EXPECT_EQ(window.Boxes[0].text, "價位數值需大於0！");
        } else {
            // The order form leaves a zero to the price rule.
            EXPECT_TRUE(window.Boxes.empty());
            // Does not fix whether the price rule takes a zero. It asks for agreement: if the rule
            // showed a box the order was refused, and if it showed none the order went out.
            EXPECT_EQ(composed, ruleBoxes.Count() == 0);
        }
    }
}

// Two gaps in what the window supplies: first no side, then a code without an order symbol.
// Everything else is valid, so the box shown can only be about the gap.
TEST_F(TabComposeStore, TheStockTabWithoutAResolvedSymbolOrSide)
{
    for (TStyle style : {TStyle::OrderForm, TStyle::AlertForm}) {
        SCOPED_TRACE(style == TStyle::AlertForm ? "alert form" : "order form");
        TStockWidgets w;
        w.session.SetItemIndex(0);
        w.condition.SetItemIndex(0);
        w.quantity.SetText("1");
        w.price.SetText("610");
        const orderpanels::TStockControls controls = w.Controls();
        const orderpanels::TStockPanel tab(controls,
                                           style == TStyle::AlertForm ? orderpanels::AlertFormStockStyle(controls)
                                                                      : orderpanels::TStockPanelStyle{});
        TRecordingWindow window;
        orderpanels::TStockOrderInputs inputs;
        // -1 stands for no side chosen. Buying is 0 and selling is 1, so a missing side cannot be
        // taken for a buy.
        inputs.Side = -1;
        // Reports success and gives a code, but leaves the tag of the symbol box at 0. That is the
        // difference from the other panel tests and makes the second half of this one fail to find
        // a symbol.
        inputs.ResolveSymbol = [](char, std::string& code) {
            code = "2330";
            return true;
        };
        records::TOrderInfoRecord r = orderpanels::NewOrderRecord();
        // No side: the window's side texts.
        EXPECT_FALSE(tab.Order(window, inputs, r));
        ASSERT_EQ(window.Boxes.size(), 1u);
        EXPECT_EQ(window.Boxes[0].text, "#30176");
        EXPECT_EQ(window.Boxes[0].caption, "#30177");
        // A symbol the window resolved to no order symbol: the alert form says so and sends
        // nothing.
        window.Boxes.clear();
        // With a side given, the same inputs and the same record get past the first check and
        // reach the symbol. The boxes were emptied first, so the count of one belongs to this
        // second attempt.
        inputs.Side = 0;
        // The text is the alert form's own, so only that style is pinned here; the order form is
        // not run for the second gap.
        if (style == TStyle::AlertForm) {
            EXPECT_FALSE(tab.Order(window, inputs, r));
            ASSERT_EQ(window.Boxes.size(), 1u);
            EXPECT_EQ(window.Boxes[0].text, "轉換下單商品失敗!");
        }
    }
}

// A symbol without a trading unit of its own trades in lots of 1000 in both windows: a unit of 0
// would send an order of 0 shares.
TEST_F(TabComposeStore, ASymbolWithoutATradingUnitTradesInThousands)
{
    for (TStyle style : {TStyle::OrderForm, TStyle::AlertForm}) {
        SCOPED_TRACE(style == TStyle::AlertForm ? "alert form" : "order form");
        TStockWidgets w;
        records::SymbolRecord symbol{};
        // The case under test. 2 lots with a unit taken as it stands would be 2 x 0 = 0 shares;
        // with 1000 in its place the record reads "2000".
        symbol.TradeUnit = 0;
        w.session.SetItemIndex(0);
        w.condition.SetItemIndex(0);
        w.quantity.SetText("2");
        w.price.SetText("610");
        answers_.Exchange.SessionState = 1;
        const orderpanels::TStockControls controls = w.Controls();
        const orderpanels::TStockPanel tab(controls,
                                           style == TStyle::AlertForm ? orderpanels::AlertFormStockStyle(controls)
                                                                      : orderpanels::TStockPanelStyle{});
        TRecordingWindow window;
        orderpanels::TStockOrderInputs inputs;
        inputs.Side = 0;
        inputs.ResolveSymbol = [&](char, std::string& code) {
            w.symbol.SetTag(reinterpret_cast<std::intptr_t>(&symbol));
            code = "9999";
            return true;
        };
        MessageBoxRecorder ruleBoxes(IDOK);
        records::TOrderInfoRecord r = orderpanels::NewOrderRecord();
        // Stops the test if the order was refused, since the quantity of a refused record says
        // nothing.
        ASSERT_TRUE(tab.Order(window, inputs, r));
        EXPECT_EQ(records::FieldString(r.Quantity), "2000");
    }
}

// The futures tab's controls as plain widgets.
struct TFuturesWidgets {
    // Like the stock widgets, but the rows listed are members too. The combo items point into this
    // same object, so it must not be copied or moved after construction.
    TComboBox kind, product, condition, position;
    TEdit quantity, price;
    TOpenCloseRow kinds[2] = {{"1", "單式"}, {"2", "時間價差"}};
    // Unlike in the stock tab, each condition item carries a row with its code. The order again
    // gives the indexes 0 ROD, 1 IOC and 2 FOK.
    TOpenCloseRow conditions[3] = {{"ROD", "ROD"}, {"IOC", "IOC"}, {"FOK", "FOK"}};
    // The single position, selected by the constructor. Its code "9" comes back in the attribute
    // text the tests expect.
    TOpenCloseRow positions[1] = {{"9", "自動"}};

    TFuturesWidgets()
    {
        for (TOpenCloseRow& row : kinds)
            kind.AddItem(row.Name, &row);
        for (TOpenCloseRow& row : conditions)
            condition.AddItem(row.Name, &row);
        position.AddItem(positions[0].Name, &positions[0]);
        position.SetItemIndex(0);
    }
    orderpanels::TFuturesControls Controls()
    {
        orderpanels::TFuturesControls c;
        c.Kind = &kind;
        c.Product = &product;
        c.Condition = &condition;
        c.Position = &position;
        c.Quantity = &quantity;
        c.Price = &price;
        return c;
    }
};

// One row of the futures panel's table. A null refusal means that no box may appear at all, and
// spreadMark is read only for a composed order.
struct TFuturesCase {
    const char* name;
    int kind; // 0 single, 1 time spread
    int condition; // 0 ROD, 1 IOC, 2 FOK
    const char* price;
    bool composed;
    const char* refusal; // the box's text, when refused with one
    char spreadMark;
};

// Both windows take one road: a day order at a market price is refused, and a spread's mark is
// read from the price as it goes out.
TEST_F(TabComposeStore, TheFuturesTabsOrderIsOneRoadForBothWindows)
{
    // The mark follows the sign of a spread's price: "35" gives '1' and "-35" gives '2', while a
    // single contract has '1'. The word for a market price is refused with ROD and goes out with
    // IOC, so condition and price are judged together. Every refusal uses the caption "#157".
    const TFuturesCase cases[] = {
        {"limit", 0, 0, "22000", true, nullptr, '1'},      {"market rod", 0, 0, "市價", false, "#155", 0},
        {"market ioc", 0, 1, "市價", true, nullptr, '1'},  {"spread above", 1, 0, "35", true, nullptr, '1'},
        {"spread below", 1, 0, "-35", true, nullptr, '2'},
    };
    for (TStyle style : {TStyle::OrderForm, TStyle::AlertForm})
        for (const TFuturesCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (style == TStyle::AlertForm ? " (alert form)" : " (order form)"));
            TFuturesWidgets w;
            records::SymbolRecord contract{};
            std::strcpy(contract.Key.sno, "TXFA7");
            // The contract is put on the product box directly, as a resolving step would leave it.
            // ResolveSymbol below therefore has to supply no more than the code.
            w.product.SetTag(reinterpret_cast<std::intptr_t>(&contract));
            w.kind.SetItemIndex(c.kind);
            w.condition.SetItemIndex(c.condition);
            w.quantity.SetText("1");
            w.price.SetText(c.price);
            const orderpanels::TFuturesPanel tab(w.Controls(),
                                                 style == TStyle::AlertForm ? orderpanels::AlertFormFuturesStyle()
                                                                            : orderpanels::TFuturesPanelStyle{});
            TRecordingWindow window;
            orderpanels::TDerivativeOrderInputs inputs;
            inputs.Side = 0;
            inputs.ResolveSymbol = [](std::string& code) {
                code = "TXFA7";
                return true;
            };
            // Whatever this writes is the quantity that goes on, so the window's rule has the last
            // word over the text typed in the box.
            inputs.CheckQuantity = [](std::string& quantity) {
                quantity = "1";
                return true;
            };
            MessageBoxRecorder ruleBoxes(IDOK);
            records::TOrderInfoRecord r = orderpanels::NewOrderRecord();
            EXPECT_EQ(tab.Order(window, inputs, r), c.composed);
            EXPECT_EQ(ruleBoxes.Count(), 0) << ruleBoxes.Last().text;
            if (c.refusal) {
                ASSERT_EQ(window.Boxes.size(), 1u);
                EXPECT_EQ(window.Boxes[0].text, c.refusal);
                EXPECT_EQ(window.Boxes[0].caption, "#157");
            } else {
                EXPECT_TRUE(window.Boxes.empty());
            }
            if (!c.composed)
                continue;
            EXPECT_EQ(r.SpreadMark[0], c.spreadMark);
            EXPECT_EQ(records::FieldString(r.CombinationCode), c.kind == 1 ? "01" : "00");
            // The attribute checked next is put together from its parts. A spread at "-35" has
            // "IN0  9" followed by "201" and its mark '2', thus "IN0  92012"; a single contract
            // has "100" and '1', thus "IN0  91001".
            EXPECT_EQ(r.OrderSymbol, &contract);
            // Not a day trade, the automatic position, the kind and the combination.
            EXPECT_EQ(records::FieldString(r.Attribute),
                      std::string("IN0  9") + (c.kind == 1 ? "201" : "100") +
                          (c.kind == 1 ? std::string(1, c.spreadMark) : std::string(1, '1')));
        }
}

// The whole futures tab over plain widgets: both layouts' boxes, the side buttons and what it asks
// of its window recorded. Each window's tab is made as that window makes it: its tab style, its
// panel style, and the alert-order form marks what it sends.
struct TFuturesTabWidgets {
    // Names ending in A belong to layout A and those ending in B to layout B. Condition and
    // position exist once and serve both layouts.
    TComboBox kindA, contractA, kindB, groupB, productB, monthB, condition, position;
    TEdit quantityA, priceA, quantityB, priceB;
    TBitBtn buy, sell;
    TUpDown upDown;
    TLabel labelA, labelB;
    TOpenCloseRow kinds[2] = {{"1", "單式"}, {"2", "時間價差"}};
    TOpenCloseRow conditions[2] = {{"ROD", "ROD"}, {"IOC", "IOC"}};
    TOpenCloseRow positions[1] = {{"9", "自動"}};

    // Stays null in these tests. It is a member because the tab's links refer to the owner's
    // pointer and not to an object of their own.
    std::unique_ptr<COrderCfgTypeCover> cover;
    // Read by the links each time they are called. Change it through ShowLayoutB, which also moves
    // the quantity and price pointers.
    bool layoutB = false;
    TStyle style = TStyle::OrderForm;
    // What the tab asked for.
    std::vector<std::string> calls;
    // One entry for each order reported as composed: true for a spread, false for a single
    // contract. Only the alert form's links write to it.
    std::vector<bool> marks;
    // Boxes asked for through the tab's own ShowOrderBox link. Those asked on the window passed to
    // Compose are recorded in that window instead.
    std::vector<TBox> boxes;
    int answer = IDOK;
    // Decides whether layout A's typed contract is found. For layout B the test leaves the
    // contract off the month item and out of the order link's list.
    bool resolves = true;
    bool quantityTaken = true;
    records::SymbolRecord contract{};

    // The controls as the window's members the links refer to.
    TBitBtn* buyButton = &buy;
    TBitBtn* sellButton = &sell;
    TComboBox *conditionBox = &condition, *positionBox = &position;
    TComboBox *box102 = &contractA, *box102B = &productB, *box103 = &monthB, *box105 = &kindA, *box105B = &kindB,
              *box107B = &groupB;
    TEdit *edit101A = &quantityA, *edit101B = &quantityB, *edit102A = &priceA, *edit102B = &priceB;
    // The quantity and the price box of the layout shown. They start on layout A.
    TEdit* quantity = &quantityA;
    TEdit* price = &priceA;
    TUpDown* upDownShown = &upDown;
    TLabel *label1 = &labelA, *label21 = &labelB;

    TFuturesTabWidgets()
    {
        for (TComboBox* box : {&kindA, &kindB})
            for (TOpenCloseRow& row : kinds)
                box->AddItem(row.Name, &row);
        for (TOpenCloseRow& row : conditions)
            condition.AddItem(row.Name, &row);
        position.AddItem(positions[0].Name, &positions[0]);
        // A position and a condition are chosen from the start, so a test that does not care about
        // them still has valid ones.
        position.SetItemIndex(0);
        condition.SetItemIndex(0);
        std::strcpy(contract.Key.sno, "TXFA7");
        // Two groups, so that a test can select the second and see whether a clear goes back to
        // the first.
        for (const char* group : {"指數", "股票"})
            groupB.AddItem(group);
        // The tags carry the same numbers as the tab's Side: 0 buys and 1 sells.
        buy.SetTag(0);
        sell.SetTag(1);
    }
    // The flag and the two pointers have to change together. The panel link takes kind and product
    // by the flag but quantity and price by the pointers, so setting the flag alone would mix
    // layout B's product with layout A's price. Call it before writing through quantity or price.
    void ShowLayoutB()
    {
        layoutB = true;
        quantity = &quantityB;
        price = &priceB;
    }
    // Builds the tab as the window of the chosen style would. Set style beforehand: two of the
    // links and the tab style are decided here, once. The links capture this object, so it has to
    // outlive the tab that is returned.
    std::unique_ptr<TFuturesTab> Tab()
    {
        TFuturesTabLinks links{
            .CfgCover = cover,
            .EnsureCovers = {},
            .FutLayoutB = [this] { return layoutB; },
            .LanguageText = [](std::int32_t number) { return "#" + std::to_string(number); },
            .ShowOrderBox =
                [this](const std::string& text, const std::string& caption, UINT flags, bool quiet) {
                    boxes.push_back({text, caption, flags, quiet, false});
                    return answer;
                },
            .CheckDerivativeQuantity =
                [this](TEdit* edit, char market, std::string& text) {
                    // Logs the market letter and the box's text, for instance "quantity T 2".
                    // Reading the text from the box handed in shows that the tab passed the box of
                    // the layout shown. The text is handed back even when the quantity is refused.
                    calls.push_back(std::string("quantity ") + market + " " + edit->Text());
                    text = edit->Text();
                    return quantityTaken;
                },
            .FuturesPanel =
                [this] {
                    // The panel is made afresh on each call from the current layout, so it does
                    // not keep boxes of a layout that is no longer shown.
                    orderpanels::TFuturesControls c;
                    c.Kind = layoutB ? &kindB : &kindA;
                    c.Product = layoutB ? &productB : &contractA;
                    c.Condition = &condition;
                    c.Position = &position;
                    c.Quantity = quantity;
                    c.Price = price;
                    return orderpanels::TFuturesPanel(c,
                                                      style == TStyle::AlertForm ? orderpanels::AlertFormFuturesStyle()
                                                                                 : orderpanels::TFuturesPanelStyle{});
                },
            .ResolveContractA =
                [this](std::string& code) {
                    // The code is given back either way, and only the tag and the result tell
                    // success from failure. A tab that went by the code alone would go on with a
                    // contract that was not found.
                    calls.push_back("resolve A");
                    if (resolves)
                        contractA.SetTag(reinterpret_cast<std::intptr_t>(&contract));
                    code = "TXFA7";
                    return resolves;
                },
            .ResolveSpreadB =
                [this](std::string& code) {
                    // Layout B's spread leaves its contract on the product box, not on the month
                    // box. This step always succeeds, since no row has a spread that cannot be
                    // resolved.
                    calls.push_back("spread B");
                    productB.SetTag(reinterpret_cast<std::intptr_t>(&contract));
                    code = "TXFA7";
                    return true;
                },
            .EnsureBookKeep = [] {},
            .ReportMonthError = {},
            .RefuseWeek = {},
            .GoOnWithoutContract =
                [this](TComboBox*) {
                    // Stands for a user who declines to go on without a listed contract, so such
                    // an order ends here. The log entry proves that the question was put.
                    calls.push_back("ask");
                    return false;
                },
            .Composed = style == TStyle::AlertForm
                ? std::function<void(bool)>([this](bool spread) { marks.push_back(spread); })
                : std::function<void(bool)>(),
            .ProductContracts = {},
            .FillContractMonths = {},
            .Caps = {},
            .DefaultQuantity = {},
            .FollowQuote = {},
            .ContractTaken = [this] { calls.push_back("taken"); },
            .ContractPicked = {},
            .EnableContractControls = {},
            .FirstMonthFirst = {},
            .NotifyOwnerCaption = {},
            .SymbolChanged = {},
            .SendContract = {},
            .MarkSideButtons = {},
            .PaintSide = {},
            .ComposeQuietly = {},
            .DefaultPrice = {},
            .PutClearQuantity = [this](TEdit* edit, TUpDown*) { edit->SetText("1"); },
            .ResetComboToFirst = [](TComboBox* combo, bool) { combo->SetItemIndex(combo->ItemCount() > 0 ? 0 : -1); },
            .ResetComboToRow = [](TComboBox* combo, const TOpenCloseRow*, bool) { combo->SetItemIndex(0); },
            .FocusAfterClear = style == TStyle::AlertForm ? std::function<void(TComboBox*)>([this](TComboBox* product) {
                calls.push_back(product == &productB ? "focus B" : "focus A");
            })
                                                          : std::function<void(TComboBox*)>(),
            .FutBuyButton = buyButton,
            .FutSellButton = sellButton,
            .FutConditionBox = conditionBox,
            .FutOpenCloseBox = positionBox,
            .FutPriceEdit = price,
            .FutQtyEdit = quantity,
            .FutQtyUpDown = upDownShown,
            .ComboBox102 = box102,
            .ComboBox102B = box102B,
            .ComboBox103 = box103,
            .ComboBox105 = box105,
            .ComboBox105B = box105B,
            .ComboBox107B = box107B,
            .Edit101A = edit101A,
            .Edit101B = edit101B,
            .Edit102A = edit102A,
            .Edit102B = edit102B,
            .Label1 = label1,
            .Label21 = label21};
        return std::make_unique<TFuturesTab>(
            std::move(links), style == TStyle::AlertForm ? AlertFormFuturesTabStyle() : TFuturesTabStyle{});
    }
};

// One row of the tab's table. The two expected first calls differ where the styles take different
// roads to the contract; the rest of the row holds for both.
struct TFuturesTabCase {
    const char* name;
    bool layoutB;
    // -1 leaves the kind box without a selection. Such an order is handled as a single contract.
    int kind; // -1 none, 0 single, 1 time spread
    bool resolves;
    bool quantityTaken;
    bool composed;
    // The first thing the tab asks: layout A's resolve, layout B's spread resolve, the order
    // link's look-up of a composed code, the question for a code it does not list, the quantity.
    const char* orderFormFirst;
    const char* alertFormFirst;
};

// Set for each case by the test below. FindListed is a plain function and has no object to keep
// them in. The list is the widgets' own call log, so look-ups and the tab's questions stand in one
// sequence.
std::vector<std::string>* lookups = nullptr;
records::SymbolRecord* listedContract = nullptr;

// Logs the code before it answers, so a look-up that fails is seen too. Only "TXFH4" can be found,
// and only while the case has a listed contract. Both pointers have to be set up before the order
// link is used.
records::SymbolRecord* FindListed(const records::TSymbolKey* key)
{
    const std::string code = records::FieldString(key->sno);
    lookups->push_back("look up " + code);
    return code == "TXFH4" ? listedContract : nullptr;
}

// The tab composes through the layout shown: layout A resolves its typed contract; layout B takes
// the contract its month item carries (the order form) or composes the code from the product and
// the month's text (the alert-order form), a spread resolved by its month; an unresolved contract,
// a composed one the order link does not list and the user does not take, or a refused quantity
// sends nothing. The alert-order form is told whether a spread went out.
TEST_F(TabComposeStore, TheFuturesTabComposesThroughTheLayoutShown)
{
    // For a single contract in layout B the order form goes straight to the quantity, as the month
    // item already carries the contract. The alert form composes a code from product TXF and month
    // 202403, which has to be "TXFH4", and looks it up. With nothing on the month item the order
    // form composes and looks up as well, so the unlisted row starts alike in both.
    const TFuturesTabCase cases[] = {
        {"layout A single", false, 0, true, true, true, "resolve A", "resolve A"},
        {"layout A spread", false, 1, true, true, true, "resolve A", "resolve A"},
        {"layout B single", true, 0, true, true, true, "quantity T 2", "look up TXFH4"},
        {"layout B spread", true, 1, true, true, true, "spread B", "spread B"},
        {"layout B without a kind", true, -1, true, true, true, "quantity T 2", "look up TXFH4"},
        {"unresolved contract", false, 0, false, true, false, "resolve A", "resolve A"},
        {"unlisted contract", true, 0, false, true, false, "look up TXFH4", "look up TXFH4"},
        {"refused quantity", true, 0, true, false, false, "quantity T 2", "look up TXFH4"},
    };
    const auto savedFind = brokerlink::FindOrderSymbol;
    brokerlink::FindOrderSymbol = &FindListed;
    for (TStyle style : {TStyle::OrderForm, TStyle::AlertForm})
        for (const TFuturesTabCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (style == TStyle::AlertForm ? " (alert form)" : " (order form)"));
            TFuturesTabWidgets w;
            w.style = style;
            lookups = &w.calls;
            // For an unresolved case the order link finds nothing, even for the right code. The
            // tab then has to put its question.
            listedContract = c.resolves ? &w.contract : nullptr;
            records::ProductRecord txf{};
            txf.Key.exc = 2;
            txf.Key.sexc = 2;
            std::strcpy(txf.Key.sno, "TXF");
            if (c.layoutB) {
                // Comes before the texts are set further down, since those are written through the
                // pointers that this call moves to layout B.
                w.ShowLayoutB();
                w.productB.AddItem("臺股期貨", &txf);
                w.productB.SetItemIndex(0);
                // A served month carries its contract; an unlisted one carries none.
                w.monthB.AddItem("202403", c.resolves ? &w.contract : nullptr);
                w.monthB.SetItemIndex(0);
            }
            w.resolves = c.resolves;
            w.quantityTaken = c.quantityTaken;
            (c.layoutB ? w.kindB : w.kindA).SetItemIndex(c.kind);
            w.quantity->SetText("2");
            w.price->SetText("35");
            std::unique_ptr<TFuturesTab> tab = w.Tab();
            // Side 1 sells, so the record has to hold "S".
            tab->Side = 1;
            TRecordingWindow window;
            MessageBoxRecorder ruleBoxes(IDOK);
            records::TOrderInfoRecord r = orderpanels::NewOrderRecord();
            EXPECT_EQ(tab->Compose(window, r), c.composed);
            // Refusals and questions of this tab run through its links, so the window itself stays
            // without boxes in refused rows as well.
            EXPECT_TRUE(window.Boxes.empty());
            EXPECT_EQ(ruleBoxes.Count(), 0);
            ASSERT_FALSE(w.calls.empty());
            EXPECT_EQ(w.calls[0], style == TStyle::AlertForm ? c.alertFormFirst : c.orderFormFirst);
            if (c.resolves) {
                // The quantity is checked last, once the contract is known. This holds for the row
                // with the refused quantity too: it gets this far and then stops.
                EXPECT_EQ(w.calls.back(), "quantity T 2");
            } else if (c.layoutB) {
                EXPECT_EQ(w.calls.back(), "ask");
            }
            if (!c.composed) {
                // The alert form may mark only what is really sent. A refused order must leave no
                // mark behind.
                EXPECT_TRUE(w.marks.empty());
                continue;
            }
            EXPECT_EQ(r.OrderSymbol, &w.contract);
            EXPECT_EQ(records::FieldString(r.Side), "S");
            EXPECT_EQ(records::FieldString(r.CombinationCode), c.kind == 1 ? "01" : "00");
            // The vector holds exactly one entry, true for the spread and false otherwise. Under
            // the order form the Composed link is an empty function, so nothing is recorded.
            EXPECT_EQ(w.marks, style == TStyle::AlertForm ? std::vector<bool>{c.kind == 1} : std::vector<bool>{});
            // Without a kind the alert-order form's attribute carries a blank in the kind's place.
            if (c.kind < 0) {
                // With a single kind the text would be "IN0  91001". Without a kind the order form
                // drops that digit, which gives "IN0  9001", while the alert form puts a blank in
                // its place, so everything after it keeps its position.
                EXPECT_EQ(records::FieldString(r.Attribute), style == TStyle::AlertForm ? "IN0  9 001" : "IN0  9001");
            }
        }
    // Also drops the pointer to the log, since the widgets that owned it are gone with the last
    // case.
    brokerlink::FindOrderSymbol = savedFind;
    lookups = nullptr;
}

// A typed text that names no contract asks each window's question: the order form's from its
// language texts, the alert-order form's own top-most box. Cancel empties the box; OK keeps the
// text and goes on as for a contract taken (the alert-order form's stock hint).
TEST(FuturesTabStyles, AnUnknownContractAsksEachWindowsQuestion)
{
    struct TCase {
        TStyle style;
        int answer;
        const char* text;
        const char* caption;
        UINT flags;
        const char* left; // the box's text after the question
        bool taken;
    };
    // Each style has one row for OK and one for Cancel. Text, caption and flags depend on the
    // style alone; what is left in the box and whether the contract counts as taken depend on the
    // answer alone.
    const TCase cases[] = {
        {TStyle::OrderForm, IDOK, "#30182", "#32450", MB_OKCANCEL | MB_ICONQUESTION, "ZZZ9", true},
        {TStyle::OrderForm, IDCANCEL, "#30182", "#32450", MB_OKCANCEL | MB_ICONQUESTION, "", false},
        {TStyle::AlertForm, IDOK, "按\"確定\"繼續下單\n按\"取消\"更換商品", "下單訊息(M) - 查無此商品！",
         MB_OKCANCEL | MB_TOPMOST, "ZZZ9", true},
        {TStyle::AlertForm, IDCANCEL, "按\"確定\"繼續下單\n按\"取消\"更換商品", "下單訊息(M) - 查無此商品！",
         MB_OKCANCEL | MB_TOPMOST, "", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.style == TStyle::AlertForm ? "alert form" : "order form") +
                     (c.answer == IDOK ? " OK" : " Cancel"));
        TFuturesTabWidgets w;
        w.style = c.style;
        w.answer = c.answer;
        std::unique_ptr<TFuturesTab> tab = w.Tab();
        // Just typed text: no item of the list is chosen and the tag is 0, so the tab finds no
        // contract behind it.
        w.contractA.SetText("ZZZ9");
        // Leaving the box is what starts the check. The box itself is passed as the sender, as the
        // window's event would do.
        tab->ComboBox102Exit(&w.contractA);
        ASSERT_EQ(w.boxes.size(), 1u);
        EXPECT_EQ(w.boxes[0].text, c.text);
        EXPECT_EQ(w.boxes[0].caption, c.caption);
        EXPECT_EQ(w.boxes[0].flags, c.flags);
        EXPECT_EQ(w.contractA.Text(), c.left);
        // "taken" is logged by the ContractTaken link. After Cancel it must be missing, or the
        // window would go on with a contract that was just thrown away.
        EXPECT_EQ(std::find(w.calls.begin(), w.calls.end(), "taken") != w.calls.end(), c.taken);
    }
}

// The clear button's bits: the order form puts layout B's product group back (bit 0x04), the
// alert-order form leaves it and focuses the product box of the layout shown; the contract,
// quantity and price bits are the same in both.
TEST(FuturesTabStyles, TheClearButtonClearsEachWindowsItems)
{
    for (TStyle style : {TStyle::OrderForm, TStyle::AlertForm}) {
        SCOPED_TRACE(style == TStyle::AlertForm ? "alert form" : "order form");
        TFuturesTabWidgets w;
        w.style = style;
        // Layout B is shown, yet the checks cover the boxes of both layouts: the clear also
        // empties what was typed in the layout that is hidden.
        w.ShowLayoutB();
        std::unique_ptr<TFuturesTab> tab = w.Tab();
        // Group and kinds are moved off their first row, so that a reset to index 0 can be told
        // from a box that was never touched.
        w.groupB.SetItemIndex(1);
        w.kindA.SetItemIndex(1);
        w.kindB.SetItemIndex(1);
        w.contractA.SetText("TXFA7");
        w.contractA.SetTag(reinterpret_cast<std::intptr_t>(&w.contract));
        w.priceA.SetText("35");
        w.priceB.SetText("36");
        w.quantityB.SetText("9");
        // 0xFF sets all eight low bits, so each item they stand for is asked to clear. What
        // remains different between the styles is then a matter of style and not of the mask.
        tab->Clear(orderpanels::TProductTab::TClearCause::Button, 0xFF);
        EXPECT_EQ(w.groupB.ItemIndex(), style == TStyle::AlertForm ? 1 : 0);
        EXPECT_EQ(w.kindA.ItemIndex(), 0);
        EXPECT_EQ(w.kindB.ItemIndex(), 0);
        EXPECT_EQ(w.contractA.Text(), "");
        EXPECT_EQ(w.contractA.Tag(), 0);
        EXPECT_EQ(w.priceA.Text(), "");
        EXPECT_EQ(w.priceB.Text(), "");
        EXPECT_EQ(w.quantityB.Text(), "1");
        EXPECT_EQ(std::find(w.calls.begin(), w.calls.end(), "focus B") != w.calls.end(), style == TStyle::AlertForm);
    }
}

// The foreign futures tab: a stop-limit order's price type is the stop price's on the order form
// and the price's on the alert form; both need a stop kind.
TEST_F(TabComposeStore, TheForeignStopLimitOrderUnderEachWindowsStyle)
{
    // The second row, SLO, is the order type chosen below; the first is there so that a type taken
    // from the wrong row would show.
    TOpenCloseRow orderTypes[] = {{"LMT", "LMT"}, {"SLO", "SLO"}};
    TOpenCloseRow methods[] = {{"0", "新倉"}};
    TOpenCloseRow stopKinds[] = {{"1", "觸價"}};
    for (TStyle style : {TStyle::OrderForm, TStyle::AlertForm})
        for (bool withStopKind : {false, true}) {
            SCOPED_TRACE(std::string(style == TStyle::AlertForm ? "alert form" : "order form") +
                         (withStopKind ? " with a stop kind" : " without a stop kind"));
            TComboBox orderType, method, contract, stopType;
            TEdit price, numerator, stopPrice, stopNumerator;
            for (TOpenCloseRow& row : orderTypes)
                orderType.AddItem(row.Name, &row);
            orderType.SetItemIndex(1);
            method.AddItem(methods[0].Name, &methods[0]);
            method.SetItemIndex(0);
            stopType.AddItem(stopKinds[0].Name, &stopKinds[0]);
            // -1 leaves the stop kind without a choice, which is the one thing missing in the
            // refused half of the cases.
            stopType.SetItemIndex(withStopKind ? 0 : -1);
            records::SymbolRecord symbol{};
            contract.SetTag(reinterpret_cast<std::intptr_t>(&symbol));
            // The two prices are of different types on purpose: the market word gives MKT and "99"
            // gives LMT. The price type in the record then tells which of the two prices it was
            // taken from.
            price.SetText("市價");
            stopPrice.SetText("99");
            // Both numerator boxes are hidden, and the prices are expected as typed: the stop
            // price goes out as "99".
            numerator.hide();
            stopNumerator.hide();
            orderpanels::TForeignFuturesControls controls;
            controls.OrderType = &orderType;
            controls.Method = &method;
            controls.Contract = &contract;
            controls.StopType = &stopType;
            controls.Price = &price;
            controls.PriceNumerator = &numerator;
            controls.StopPrice = &stopPrice;
            controls.StopNumerator = &stopNumerator;
            const orderpanels::TForeignFuturesPanel tab(controls,
                                                        style == TStyle::AlertForm
                                                            ? orderpanels::AlertFormForeignFuturesStyle()
                                                            : orderpanels::TForeignFuturesPanelStyle{});
            TRecordingWindow window;
            orderpanels::TDerivativeOrderInputs inputs;
            inputs.Side = 1;
            inputs.ResolveSymbol = [](std::string& code) {
                code = "CLF7";
                return true;
            };
            inputs.CheckQuantity = [](std::string& quantity) {
                quantity = "2";
                return true;
            };
            MessageBoxRecorder ruleBoxes(IDOK);
            records::TOrderInfoRecord r = orderpanels::NewOrderRecord();
            // Without a stop kind the order is refused silently.
            EXPECT_EQ(tab.Order(window, inputs, r), withStopKind);
            // No box in either half. The refusal without a stop kind is silent, so the caller
            // learns of it only from the result.
            EXPECT_TRUE(window.Boxes.empty());
            if (!withStopKind)
                continue;
            EXPECT_EQ(records::FieldString(r.Side), "S");
            EXPECT_EQ(records::FieldString(r.QuantityCopy), "2");
            EXPECT_EQ(records::FieldString(r.TimeInForce), "SLO");
            EXPECT_EQ(records::FieldString(r.StopType), "1");
            EXPECT_EQ(records::FieldString(r.StopPrice), "99");
            EXPECT_EQ(records::FieldString(r.ProductClass), "S");
            // A market price over a limit stop: the order form sends the stop's type.
            EXPECT_EQ(records::FieldString(r.PriceType), style == TStyle::AlertForm ? "MKT" : "LMT");
        }
}

// The foreign futures tab's controls as plain widgets, and the window's members that point at
// them (the tab's links refer to the members).
struct TForeignWidgets {
    // The boxes are owned here and the pointers below lead to them. Copying the object would leave
    // the copy's pointers on the original's boxes.
    TComboBox exchange, product, contract, orderType, stopType, method;
    TEdit quantity, price, stopPrice, numerator, stopNumerator;
    TComboBox* ComboBox300 = &exchange;
    TComboBox* ComboBox302 = &product;
    TComboBox* ComboBox303 = &contract;
    TComboBox* ComboBox304 = &orderType;
    TComboBox* ComboBox305 = &stopType;
    TComboBox* ComboBox306 = &method;
    TEdit* Edit301 = &quantity;
    TEdit* Edit303 = &price;
    TEdit* Edit304 = &stopPrice;
    TEdit* Edit305 = &numerator;
    TEdit* Edit306 = &stopNumerator;
    // The controls from here on are null: composing has to get by without them in every case of
    // the table.
    TUpDown* UpDown301 = nullptr;
    TRadioButton* RadioButton9 = nullptr;
    TRadioButton* RadioButton10 = nullptr;
    TLabel* Label15 = nullptr;
    TLabel* LabelDenominator1 = nullptr;
    TLabel* LabelDenominator2 = nullptr;
    TSpeedButton* SBtnRefPriceI301 = nullptr;
};

// One row of the foreign tab's table. The attribute is read for composed rows only.
struct TForeignTabCase {
    const char* name;
    int exchange; // the tab's chosen exchange, -1 none
    int orderType; // 0 LMT, -1 none
    const char* product; // the product box's text
    const char* method; // the method's code
    bool composed;
    const char* attribute = "";
};

// The shared foreign futures tab composes from its window's boxes under either window's style:
// nothing before an exchange and an order type are chosen, no contract asked for with an empty
// product box (a blank one is a product), the window's quantity rule, and a day trade's attribute.
TEST_F(TabComposeStore, TheSharedForeignFuturesTabComposesUnderEachWindowsStyle)
{
    // The first three rows each lack one thing: the exchange, the order type or the product. The
    // blank product is the edge of the third: " " is not empty, so the order goes out. The last
    // two rows differ in the method alone, where "0" gives "IN" and "2" gives "IY".
    const TForeignTabCase cases[] = {
        {"no exchange chosen yet", -1, 0, "CL", "0", false}, {"no order type chosen", 0, -1, "CL", "0", false},
        {"an empty product box", 0, 0, "", "0", false},      {"a blank product box", 0, 0, " ", "0", true, "IN"},
        {"a new position", 0, 0, "CL", "0", true, "IN"},     {"a day trade", 0, 0, "CL", "2", true, "IY"},
    };
    for (TStyle style : {TStyle::OrderForm, TStyle::AlertForm})
        for (const TForeignTabCase& c : cases) {
            SCOPED_TRACE(std::string(style == TStyle::AlertForm ? "alert form: " : "order form: ") + c.name);
            TOpenCloseRow orderTypes[] = {{"LMT", "LMT"}};
            TOpenCloseRow methods[] = {{"", ""}};
            // Copies at most one character less than the field holds. The row starts out zeroed,
            // so the last byte stays a terminator even for a code that fills the field.
            std::strncpy(methods[0].Code, c.method, sizeof methods[0].Code - 1);
            TForeignWidgets w;
            w.orderType.AddItem(orderTypes[0].Name, &orderTypes[0]);
            w.orderType.SetItemIndex(c.orderType);
            w.method.AddItem("method", &methods[0]);
            w.method.SetItemIndex(0);
            w.product.SetText(c.product);
            // The text of the chosen contract item is what the tab hands to the resolving step, so
            // it is expected in the list of what was asked.
            w.contract.AddItem("202701", nullptr);
            w.contract.SetItemIndex(0);
            records::SymbolRecord symbol{};
            w.contract.SetTag(reinterpret_cast<std::intptr_t>(&symbol));
            w.price.SetText("市價");
            w.numerator.hide();
            w.stopNumerator.hide();
            // Collects the text of every resolve, which shows both whether the tab got as far as
            // the contract and how often it asked.
            std::vector<std::string> asked;
            orderpanels::TForeignFuturesTabLinks links{
                .ComboBox300 = w.ComboBox300,
                .ComboBox302 = w.ComboBox302,
                .ComboBox303 = w.ComboBox303,
                .ComboBox304 = w.ComboBox304,
                .ComboBox305 = w.ComboBox305,
                .ComboBox306 = w.ComboBox306,
                .Edit301 = w.Edit301,
                .Edit303 = w.Edit303,
                .Edit304 = w.Edit304,
                .Edit305 = w.Edit305,
                .Edit306 = w.Edit306,
                .UpDown301 = w.UpDown301,
                .RadioButton9 = w.RadioButton9,
                .RadioButton10 = w.RadioButton10,
                .Label15 = w.Label15,
                .LabelDenominator1 = w.LabelDenominator1,
                .LabelDenominator2 = w.LabelDenominator2,
                .SBtnRefPriceI301 = w.SBtnRefPriceI301,
                .ResolveComboSymbol =
                    [&](TComboBox* combo, const std::string& text, std::string& code) {
                        EXPECT_EQ(combo, &w.contract);
                        asked.push_back(text);
                        code = "CLF7";
                        return true;
                    },
                .CheckQuantity =
                    [&](TEdit* edit, std::string& lots) {
                        EXPECT_EQ(edit, &w.quantity);
                        // The quantity box stays empty in this test, so "3" in the record can come
                        // from nowhere but this rule.
                        lots = "3";
                        return true;
                    },
                // Composing neither clears, takes a side nor changes a list.
                .ResetToFirst = {},
                .ResetToText = {},
                .PutDefaultQuantity = {},
                .ContractChosen = {},
                .PaintSide = {},
                .ComposePriceTableSymbol = {},
                .DefaultOrderPrice = {},
                .EnsureBookKeep = {},
                .FillContractMonths = {},
                .ChoosesFirstContract = {},
                .ProductChosen = {},
                .SymbolChanged = {},
                .ExchangeChosen = {},
                .ExchangeIndexOf = {},
                .ReportNoContract = {},
                .ExchangesLoaded = {},
                .ShowMarketButton = {},
            };
            orderpanels::TForeignFuturesTab tab(links,
                                                style == TStyle::AlertForm
                                                    ? orderpanels::AlertFormForeignFuturesTabStyle()
                                                    : orderpanels::TForeignFuturesTabStyle{});
            // The exchange is a field of the tab and not a selection read from the combo box,
            // which stays empty here. -1 means that none has been chosen.
            tab.ForeignExchangeIndex = c.exchange;
            tab.Side = 0;
            TRecordingWindow window;
            MessageBoxRecorder ruleBoxes(IDOK);
            records::TOrderInfoRecord r = orderpanels::NewOrderRecord();
            EXPECT_EQ(tab.Compose(window, r), c.composed);
            EXPECT_TRUE(window.Boxes.empty());
            // The last part looks at the first character: false for "" and true for " ". This is
            // the rule the two product rows of the table are about.
            const bool reachedContract = c.exchange >= 0 && c.orderType >= 0 && *c.product;
            // One resolve when all three choices are there and none otherwise. An order that lacks
            // one of them must stop before the window is asked for a contract.
            EXPECT_EQ(asked, reachedContract ? std::vector<std::string>{"202701"} : std::vector<std::string>{});
            if (!c.composed)
                continue;
            EXPECT_EQ(records::FieldString(r.Side), "B");
            EXPECT_EQ(records::FieldString(r.SymbolCode), "CLF7");
            EXPECT_EQ(records::FieldString(r.Quantity), "3");
            EXPECT_EQ(records::FieldString(r.QuantityCopy), "3");
            EXPECT_EQ(records::FieldString(r.TradeType), c.method);
            EXPECT_EQ(records::FieldString(r.TimeInForce), "LMT");
            EXPECT_EQ(records::FieldString(r.PriceType), "MKT");
            EXPECT_EQ(records::FieldString(r.ProductClass), "S");
            EXPECT_EQ(records::FieldString(r.Attribute), c.attribute);
            EXPECT_EQ(r.OrderSymbol, &symbol);
        }
}

// The option tab's controls as plain widgets, and the links of a window that answers the tab's
// steps from the case: the contract its symbol composing chooses, the quantity it lets through.
struct TOptionWidgets {
    // The first controls are those a single option order is composed from. The object is full of
    // pointers to its own members, so it must stay where it was built.
    TComboBox product, position, condition, month, strike;
    TEdit quantity, price;
    TRadioButton simple, complex;
    // Plain fillers for the many other controls the links name, mostly those of the complex panel.
    // The tests here do not look at them one by one.
    TComboBox box[16];
    TEdit edit[3];
    TLabel label[2];
    TPanel panel[3];
    TBitBtn side[4];
    TUpDown step[2];
    TSpeedButton priceButton;
    records::ProductRecord productRecord{};
    records::SymbolRecord productSymbol{}, contract{};
    TOpenCloseRow positionRow{"9", "自動"};
    // The shown name is longer than the code but begins with the same three letters. The tests
    // expect these three in the record whether a style reads the code or the text.
    TOpenCloseRow conditionRows[3] = {
        {"ROD", "ROD當盤有效"}, {"IOC", "IOC立刻成交否則取消"}, {"FOK", "FOK全部成交否則取消"}};

    // The controls as the window's members, which the links read when used.
    TComboBox *Product = &product, *Position = &position, *Condition = &condition, *Month = &month, *Strike = &strike;
    TEdit *Quantity = &quantity, *Price = &price;
    TRadioButton *Simple = &simple, *Complex = &complex;
    // Filled in the constructor, so that the links can be given pointers held by this object as
    // they are for the named controls.
    TComboBox* Boxes[16];
    TEdit* Edits[3];
    TLabel* Labels[2];
    TPanel* Panels[3];
    TBitBtn* Sides[4];
    TUpDown* Steps[2];
    TSpeedButton* PriceButton = &priceButton;
    std::unique_ptr<COrderCfgTypeCover> CfgCover;

    // Lets a test refuse the quantity without changing the text in the box.
    bool QuantityAllowed = true;
    // Counts how often the tab asked for the complex panel. Under the alert form it has to stay 0
    // even while that panel is chosen.
    int ComplexOrdersAsked = 0;

    TOptionWidgets()
    {
        for (int i = 0; i < 16; ++i)
            Boxes[i] = &box[i];
        for (int i = 0; i < 3; ++i) {
            Edits[i] = &edit[i];
            Panels[i] = &panel[i];
        }
        for (int i = 0; i < 2; ++i) {
            Labels[i] = &label[i];
            Steps[i] = &step[i];
        }
        for (int i = 0; i < 4; ++i)
            Sides[i] = &side[i];
        // Product and contract have different records, so a test can tell by the address which of
        // them was used for pricing.
        std::strcpy(productSymbol.Key.sno, "TXO");
        std::strcpy(contract.Key.sno, "TXO22000A7");
        product.AddItem("台指", &productRecord);
        product.SetItemIndex(0);
        // The product's own option symbol sits in the product box's tag. The chosen contract, in
        // contrast, is put in the month box's tag by the composing step.
        product.SetTag(reinterpret_cast<std::intptr_t>(&productSymbol));
        position.AddItem(positionRow.Name, &positionRow);
        position.SetItemIndex(0);
        for (TOpenCloseRow& row : conditionRows)
            condition.AddItem(row.Name, &row);
        simple.SetChecked(true);
        quantity.SetText("2");
    }

    // The panel style is captured by value, since the panel is made later, when the tab asks for
    // it, and the argument is gone by then. Steps that no test reaches are left as {}; a test that
    // needs one sets it on the result before building its tab.
    TOptionTabLinks Links(orderpanels::TOptionPanelStyle panelStyle)
    {
        return TOptionTabLinks{.Window = nullptr,
                               .CfgCover = CfgCover,
                               .CheckDerivativeQuantity =
                                   [this](TEdit* edit, char market, std::string& text) {
                                       EXPECT_EQ(edit, &quantity);
                                       EXPECT_EQ(market, 'O');
                                       text = edit->Text();
                                       return QuantityAllowed;
                                   },
                               .OptionPanel =
                                   [this, panelStyle] {
                                       orderpanels::TOptionControls c;
                                       c.Product = &product;
                                       c.Month = &month;
                                       c.Position = &position;
                                       c.Condition = &condition;
                                       c.Quantity = &quantity;
                                       c.Price = &price;
                                       return orderpanels::TOptionPanel(c, panelStyle);
                                   },
                               .ComplexOptionPanel =
                                   [this] {
                                       ++ComplexOrdersAsked;
                                       // A complex panel without any controls. The order form's
                                       // complex case is expected to end without an order, so the
                                       // panel's being asked is what counts.
                                       return orderpanels::TComplexOptionPanel(orderpanels::TComplexOptionControls{});
                                   },
                               .ComposeComplexLegs = {},
                               .GetComboSideCode = {},
                               .ShowPagePanel = {},
                               .FillOptionMonths = {},
                               .FillOptionStrikes = {},
                               .ComboBox212Change = {},
                               .StrategyRowNamed = {},
                               .ComposeOptionSymbol =
                                   [this](TComboBox* products, TComboBox* months, bool quiet, std::string& code,
                                          std::int32_t, TComboBox* strikes) {
                                       // The checks make sure that the tab passes its own boxes
                                       // and does not ask quietly. The side is taken without a
                                       // name and ignored: whichever side is chosen, the same
                                       // contract is the answer.
                                       EXPECT_EQ(products, &product);
                                       EXPECT_EQ(strikes, &strike);
                                       EXPECT_FALSE(quiet);
                                       // The chosen contract is left on the month box. From there
                                       // the order symbol is read and, under the alert form, the
                                       // symbol for the price.
                                       months->SetTag(reinterpret_cast<std::intptr_t>(&contract));
                                       code = "TXO22000A7";
                                       return true;
                                   },
                               .ComposeOptionLegSymbol = {},
                               .ShowPriceTable = {},
                               .ForceIocForMarketPrice = {},
                               .AdvSymbols = {},
                               .KeepQuantityWhileClearing = {},
                               .SetDefaultQuantity = {},
                               .CapOptionQuantity = {},
                               .NotifyOwnerCaption = {},
                               .SyncDepth = {},
                               .BroadcastSymbol = {},
                               .PriceLabel = {},
                               .OptionSideHook = {},
                               .PaintOptionSide = {},
                               .DefaultOrderPrice = {},
                               .OptionsTabActive = {},
                               .ShowOptionsTab = {},
                               .ClearKit = {},
                               .ComboBox200 = Product,
                               .ComboBox202 = Position,
                               .ComboBox203 = Condition,
                               .ComboBox212 = Month,
                               .ComboBox213 = Strike,
                               .ComboBox299 = Boxes[0],
                               .ComboBox500 = Boxes[1],
                               .ComboBox501 = Boxes[2],
                               .ComboBox502 = Boxes[3],
                               .ComboBox503 = Boxes[4],
                               .ComboBox504 = Boxes[5],
                               .ComboBox511 = Boxes[6],
                               .ComboBox512 = Boxes[7],
                               .ComboBox513 = Boxes[8],
                               .ComboBox514 = Boxes[9],
                               .ComboBox521 = Boxes[10],
                               .ComboBox522 = Boxes[11],
                               .ComboBox523 = Boxes[12],
                               .ComboBox524 = Boxes[13],
                               .ComboBox599 = Boxes[14],
                               .Edit201 = Quantity,
                               .Edit202 = Price,
                               .Edit501 = Edits[0],
                               .Edit502 = Edits[1],
                               .Label18 = Labels[0],
                               .Label7 = Labels[1],
                               .Panel3 = Panels[0],
                               .PanelOptComplex = Panels[1],
                               .PanelOption = Panels[2],
                               .RadioButtonComplex = Complex,
                               .RadioButtonSimple = Simple,
                               .SpeedButton16 = Sides[0],
                               .SpeedButton17 = Sides[1],
                               .SpeedButton18 = Sides[2],
                               .SpeedButton19 = Sides[3],
                               .UpDown201 = Steps[0],
                               .UpDown501 = Steps[1],
                               .cbx703 = Boxes[15],
                               .edt702 = Edits[2],
                               .SBtnRefPriceO = PriceButton};
    }
};

// One row of the option table. A refusal names the text of the single box expected; a row that is
// refused with a null there has to end silently.
struct TOptionCase {
    const char* name;
    std::int32_t side;
    int condition; // 0 ROD, 1 IOC, 2 FOK
    const char* price;
    bool complexChosen;
    bool quantityAllowed;
    bool composed; // under the order form's style; the alert form's differs only with the complex panel chosen
    const char* refusal = nullptr; // the one box shown
    const char* orderSide = "";
    const char* timeInForce = "";
};

// The option tab composes from its simple panel through the window's steps; the order form asks
// the complex panel while it is chosen, the alert-order form composes the single option order
// whichever panel shows, and prices it against the chosen contract rather than the product.
TEST_F(TabComposeStore, TheOptionTabsOrderUnderEachWindowsStyle)
{
    // Sides 0 and 1 buy and sides 2 and 3 sell, so side 1 gives "B" and side 2 gives "S". As with
    // futures, a market price goes out with IOC and is refused with ROD. A refused quantity shows
    // no box here, because telling the user is left to the window's quantity step.
    const TOptionCase cases[] = {
        {"buy put at a limit", 1, 0, "120", false, true, true, nullptr, "B", "ROD"},
        {"sell call at a limit, FOK", 2, 2, "85.5", false, true, true, nullptr, "S", "FOK"},
        {"market IOC", 3, 1, "市價", false, true, true, nullptr, "S", "IOC"},
        {"market ROD", 0, 0, "市價", false, true, false, "#158"},
        {"no side", -1, 0, "120", false, true, false, "#30176"},
        {"quantity refused", 0, 0, "120", false, false, false},
        {"complex chosen", 0, 0, "120", true, true, false, nullptr, "B", "ROD"},
    };
    for (TStyle style : {TStyle::OrderForm, TStyle::AlertForm})
        for (const TOptionCase& c : cases) {
            const bool alert = style == TStyle::AlertForm;
            SCOPED_TRACE(std::string(c.name) + (alert ? " (alert form)" : " (order form)"));
            TOptionWidgets w;
            w.condition.SetItemIndex(c.condition);
            w.price.SetText(c.price);
            w.QuantityAllowed = c.quantityAllowed;
            if (c.complexChosen) {
                w.simple.SetChecked(false);
                w.complex.SetChecked(true);
            }
            // The default style objects are the order form's. The alert form's differences are set
            // field by field, so the block below lists what this test relies on.
            TOptionTabStyle tabStyle;
            orderpanels::TOptionPanelStyle panelStyle;
            if (alert) {
                tabStyle.ComplexOrders = false;
                panelStyle.CodesFromText = false;
                panelStyle.PriceSymbol = orderpanels::TOptionPriceSymbol::Contract;
            }
            TOptionTab tab(w.Links(panelStyle), nullptr, tabStyle);
            tab.Side = c.side;
            TRecordingWindow window;
            MessageBoxRecorder ruleBoxes(IDOK);
            records::TOrderInfoRecord r = orderpanels::NewOrderRecord();
            // The one row whose result depends on the style: with the complex panel chosen the
            // table says false, which holds for the order form, and the second half turns it into
            // true for the alert form.
            const bool composed = c.composed || (alert && c.complexChosen);
            EXPECT_EQ(tab.Compose(window, r), composed);
            EXPECT_EQ(ruleBoxes.Count(), 0) << ruleBoxes.Last().text;
            // Asked once and not more by the order form. The alert form must not ask at all, even
            // though the complex panel is the one chosen.
            EXPECT_EQ(w.ComplexOrdersAsked, c.complexChosen && !alert ? 1 : 0);
            if (c.refusal) {
                ASSERT_EQ(window.Boxes.size(), 1u);
                EXPECT_EQ(window.Boxes[0].text, c.refusal);
            } else {
                EXPECT_TRUE(window.Boxes.empty());
            }
            if (!composed)
                continue;
            // The two styles send the same contract but price it against different symbols. A
            // price symbol taken from the wrong box would not show in the order symbol checked
            // next, so it is checked on its own.
            EXPECT_EQ(store->PricedSymbol, alert ? &w.contract : &w.productSymbol);
            EXPECT_EQ(r.OrderSymbol, &w.contract);
            EXPECT_EQ(records::FieldString(r.SymbolCode), "TXO22000A7");
            EXPECT_EQ(records::FieldString(r.Side), c.orderSide);
            EXPECT_EQ(records::FieldString(r.Quantity), "2");
            EXPECT_EQ(records::FieldString(r.ProductClass), "O");
            EXPECT_EQ(records::FieldString(r.TradeType), "9");
            EXPECT_EQ(records::FieldString(r.TimeInForce), c.timeInForce);
            // Only the first seven characters are compared: the common start, the position code
            // "9" and a blank. What follows is not fixed by this test.
            EXPECT_EQ(records::FieldString(r.Attribute).substr(0, 7), "IN0  9 ");
        }
}

// What the window's steps saw of the option tab's side buttons and strike change.
struct TOptionSteps {
    // The names of the steps in the order they ran, so a test can compare the sequence and not
    // just the count.
    std::vector<std::string> Calls;
    // Null means that no default price was asked for. That is a result in itself where a typed
    // price has to be kept.
    records::SymbolRecord* PricedSymbol = nullptr;
    char PricedSide = 0;
};

// Takes the place of the order link's on-line question, so that the handlers run as they do with a
// connection.
bool LinkOnLine()
{
    return true;
}

// The side buttons and the strike change run one road under both windows' styles: the side and
// its default price (the order form's of the chosen contract, the alert-order form's of the
// product's option symbol), a typed price kept; a strike change syncs the contract and writes the
// default quantity on the order form, and empties the price (not during a clear) on the alert form.
TEST(OptionTabHandlers, TheSideButtonsAndTheStrikeChangeUnderEachWindowsStyle)
{
    // This test does not use the fixture, so it keeps the old binding itself and puts it back at
    // its end.
    const auto savedOnLine = brokerlink::OnLine;
    brokerlink::OnLine = &LinkOnLine;
    struct TCase {
        const char* name;
        TStyle style;
        std::int32_t sideBefore;
        // The button's number is also the side it stands for. -1 calls the handler without a
        // sender, which is a refresh and not a click.
        int pressed; // 0 to 3 a side button, -1 none
        const char* typed;
        std::int32_t side;
        const char* price;
        const char* pricedWith; // "contract", "product" or "" (no default asked)
        char pricedSide;
    };
    // A click on side 2 with an empty price asks for a default for 'S' and writes "88". With "5"
    // typed the side changes, but no default is asked for and the "5" stays. Without a sender and
    // without a side the tab starts on 0 and leaves the price empty, whereas a refresh with side 3
    // already set applies that side and does fetch the default.
    const TCase cases[] = {
        {"sell call, order form", TStyle::OrderForm, 0, 2, "", 2, "88", "contract", 'S'},
        {"sell call, alert form", TStyle::AlertForm, 0, 2, "", 2, "88", "product", 'S'},
        {"buy put keeps a typed price", TStyle::OrderForm, 0, 1, "5", 1, "5", "", 0},
        {"buy put keeps a typed price (alert)", TStyle::AlertForm, 0, 1, "5", 1, "5", "", 0},
        {"a fresh tab's refresh starts on buy call", TStyle::OrderForm, -1, -1, "", 0, "", "", 0},
        {"a fresh tab's refresh starts on buy call (alert)", TStyle::AlertForm, -1, -1, "", 0, "", "", 0},
        {"a refresh with a side applies it", TStyle::AlertForm, 3, -1, "", 3, "88", "product", 'S'},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool alert = c.style == TStyle::AlertForm;
        TOptionWidgets w;
        w.strike.AddItem("22000");
        w.strike.SetItemIndex(0);
        // The chosen contract is on the strike box here. The product box carries a different
        // symbol, so the default price's source can be read from the address.
        w.strike.SetTag(reinterpret_cast<std::intptr_t>(&w.contract));
        w.price.SetText(c.typed);
        TOptionSteps seen;
        // Starts from the common links and replaces the steps this road uses. They write to seen,
        // which is declared before the tab and so outlives it.
        TOptionTabLinks links = w.Links({});
        links.ShowPriceTable = [&seen](std::intptr_t, bool, bool) { seen.Calls.push_back("price table"); };
        links.OptionSideHook = [](int) -> CBITBTNCOLORHOOK* { return nullptr; };
        links.PaintOptionSide = [&seen] { seen.Calls.push_back("paint"); };
        links.OptionsTabActive = [] { return true; };
        links.DefaultOrderPrice = [&seen](records::SymbolRecord* symbol, char side) {
            seen.PricedSymbol = symbol;
            seen.PricedSide = side;
            return std::string("88");
        };
        TOptionTabStyle style;
        style.DefaultPriceOfContract = !alert;
        TOptionTab tab(std::move(links), nullptr, style);
        tab.Side = c.sideBefore;
        // The handler learns the side from the tag of the button that was pressed, so the tags
        // have to be in place before the click.
        for (int i = 0; i < 4; ++i)
            w.side[i].SetTag(i);
        tab.SpeedButton16Click(c.pressed >= 0 ? &w.side[c.pressed] : nullptr);
        EXPECT_EQ(tab.Side, c.side);
        EXPECT_EQ(w.price.Text(), c.price);
        // Turns the address into a word, so a failed check says "product" instead of "contract"
        // and not two numbers. "other" would mean a symbol that the case did not supply.
        const std::string pricedWith = !seen.PricedSymbol ? ""
            : seen.PricedSymbol == &w.contract            ? "contract"
            : seen.PricedSymbol == &w.productSymbol       ? "product"
                                                          : "other";
        EXPECT_EQ(pricedWith, c.pricedWith);
        EXPECT_EQ(seen.PricedSide, c.pricedSide);
        EXPECT_FALSE(seen.Calls.empty()) << "the panels are painted";
    }

    // The three other side buttons refill the strikes of the chosen month, then the conditions and
    // the caption.
    for (TStyle style : {TStyle::OrderForm, TStyle::AlertForm}) {
        SCOPED_TRACE(style == TStyle::AlertForm ? "refill, alert form" : "refill, order form");
        TOptionWidgets w;
        // A weekly month. The strikes are asked for with the number 202701, so the step receives
        // the part before the W.
        w.month.AddItem("202701W2");
        w.month.SetItemIndex(0);
        TOptionSteps seen;
        TOptionTabLinks links = w.Links({});
        links.ShowPriceTable = [](std::intptr_t, bool, bool) {};
        links.OptionSideHook = [](int) -> CBITBTNCOLORHOOK* { return nullptr; };
        links.PaintOptionSide = [] {};
        // The option tab is not the active one in this part, where the part above had it active.
        // The strikes, the label and the caption have to be refreshed all the same.
        links.OptionsTabActive = [] { return false; };
        links.DefaultOrderPrice = [](records::SymbolRecord*, char) { return std::string(); };
        links.FillOptionStrikes = [&seen, &w](records::ProductRecord* product, std::int32_t month, TComboBox* strikes,
                                              TComboBox*) {
            EXPECT_EQ(product, &w.productRecord);
            EXPECT_EQ(strikes, &w.strike);
            seen.Calls.push_back("strikes " + std::to_string(month));
        };
        links.PriceLabel = [&seen](bool complex) {
            seen.Calls.push_back(complex ? "complex label" : "simple label");
            return std::string();
        };
        links.NotifyOwnerCaption = [&seen](std::int32_t tab) {
            seen.Calls.push_back("caption " + std::to_string(tab));
        };
        // The two styles differ here in the fitting of the strike font alone, and the sequence of
        // steps has to be the same with it and without it.
        TOptionTabStyle tabStyle;
        tabStyle.FitStrikeFont = style == TStyle::OrderForm;
        TOptionTab tab(std::move(links), nullptr, tabStyle);
        for (int i = 0; i < 4; ++i)
            w.side[i].SetTag(i);
        // The button handed over has the tag 3, so that side has to be taken by this handler as
        // well, before the strikes are filled again.
        tab.SpeedButton17Click(&w.side[3]);
        EXPECT_EQ(tab.Side, 3);
        // The order is part of the check: the strikes first, then the price label, and the caption
        // at the end, when the lists it may speak of are up to date.
        EXPECT_EQ(seen.Calls, (std::vector<std::string>{"strikes 202701", "simple label", "caption 3"}));
        seen.Calls.clear();
        // With 0 as the second argument the side still moves to 1, but none of the recorded steps
        // may run.
        tab.RefreshOptionStrikes(&w.side[1], 0);
        EXPECT_EQ(tab.Side, 1);
        EXPECT_TRUE(seen.Calls.empty()) << "a side alone refills nothing";
    }

    // The strike change.
    for (TStyle style : {TStyle::OrderForm, TStyle::AlertForm})
        for (const bool clearing : {false, true}) {
            const bool alert = style == TStyle::AlertForm;
            SCOPED_TRACE(std::string(alert ? "alert form" : "order form") + (clearing ? ", clearing" : ""));
            TOptionWidgets w;
            // A price is there beforehand, so both outcomes can be seen: emptied by the alert form
            // and left alone by the order form.
            w.price.SetText("120");
            TOptionSteps seen;
            TOptionTabLinks links = w.Links({});
            links.NotifyOwnerCaption = [&seen](std::int32_t tab) {
                seen.Calls.push_back("caption " + std::to_string(tab));
            };
            links.KeepQuantityWhileClearing = [&seen] { seen.Calls.push_back("keep"); };
            links.SetDefaultQuantity = [&seen, &w](TEdit* edit) {
                EXPECT_EQ(edit, &w.quantity);
                seen.Calls.push_back("default quantity");
            };
            // Tells the tab that a clear is under way. A strike that changes because the boxes are
            // being cleared must not count as the user's own change.
            links.ClearKit.Clearing = [clearing] { return clearing; };
            TOptionTabStyle tabStyle;
            tabStyle.StrikeChangeSyncsContract = !alert;
            TOptionTab tab(std::move(links), nullptr, tabStyle);
            tab.ComboBox213Change(&w.strike);
            // Under the alert form the "120" is emptied on an ordinary change and stays during a
            // clear. The quantity steps do not run at all in this style.
            if (alert) {
                EXPECT_EQ(seen.Calls, std::vector<std::string>{"caption 3"});
                EXPECT_EQ(w.price.Text(), clearing ? "120" : "");
            } else {
                // The same three steps with and without a clear. The step about keeping the
                // quantity comes before the default quantity is written, so the window can prepare
                // for the write that follows.
                EXPECT_EQ(seen.Calls, (std::vector<std::string>{"caption 3", "keep", "default quantity"}));
                EXPECT_EQ(w.price.Text(), "120");
            }
        }
    brokerlink::OnLine = savedOnLine;
}

// An option contract of the product "TXO" (or a weekly series' code) with its month, strike and
// side letter (A call, M put).
records::SymbolRecord OptionContract(const char* code, const char* month, const char* strike, const char* side)
{
    // Zeroed first, so the fields not set here are empty. The texts are copied without a length
    // check, so an argument has to fit its field with the terminator. Month, strike and side are
    // separate fields, and the code is not taken apart to get them.
    records::SymbolRecord symbol{};
    symbol.Key.exc = 2;
    symbol.Key.sexc = 3;
    std::strcpy(symbol.Key.sno, code);
    std::strcpy(symbol.ContractMonth, month);
    std::strcpy(symbol.SecondShortText, strike);
    std::strcpy(symbol.KindText, side);
    return symbol;
}

// Returns the items in the order shown, so that comparing the result checks the sorting along with
// the content.
std::vector<std::string> ItemTexts(const TComboBox& combo)
{
    std::vector<std::string> texts;
    for (int i = 0; i < combo.ItemCount(); ++i)
        texts.push_back(combo.ItemText(i));
    return texts;
}

// The shared strike list and the option month's change over an option tab, without a form: the
// strikes by value, the weekly series by its week's tag only on the order form, the fallback
// strike the middle (order form) or the first (alert form), and the strike shown kept by a month
// change from the form alone (order form) or from any sender (alert form).
TEST(SharedProductLists, StrikesAndTheMonthChangeUnderEachWindowsStyle)
{
    const auto savedOnLine = brokerlink::OnLine;
    brokerlink::OnLine = [] { return true; };
    // The strikes are out of order on purpose: 22300, 21800, 22100. The strike 22100 exists as a
    // call and as a put, and the last two contracts belong to different weekly series of the same
    // month.
    records::SymbolRecord contracts[] = {
        OptionContract("TXO22300A7", "202701", "22300", "A"),   OptionContract("TXO21800A7", "202701", "21800", "A"),
        OptionContract("TXO22100A7", "202701", "22100", "A"),   OptionContract("TXO22100M7", "202701", "22100", "M"),
        OptionContract("TX222000A7", "202701W2", "22000", "A"), OptionContract("TX222200A7", "202701W3", "22200", "A")};
    // Holds pointers into the array above, which therefore has to live as long as the lists that
    // use it.
    TItemList symbols;
    for (records::SymbolRecord& contract : contracts)
        symbols.push_back(&contract);

    struct TCase {
        TStyle style;
        const char* month;
        std::vector<std::string> strikes;
        const char* chosen;
    };
    // The month has three strikes although four contracts belong to it, since 22100 is listed once
    // for its call and its put. The fallback is index 1, "22100", on the order form and index 0,
    // "21800", on the alert form. For 202701W2 the order form lists only that week's 22000, and
    // the alert form also lists the 22200 of W3.
    const TCase cases[] = {
        {TStyle::OrderForm, "202701", {"21800", "22100", "22300"}, "22100"},
        {TStyle::AlertForm, "202701", {"21800", "22100", "22300"}, "21800"},
        {TStyle::OrderForm, "202701W2", {"22000"}, "22000"},
        {TStyle::AlertForm, "202701W2", {"22000", "22200"}, "22000"},
    };
    for (const TCase& c : cases) {
        const bool alert = c.style == TStyle::AlertForm;
        SCOPED_TRACE(std::string(alert ? "alert form " : "order form ") + c.month);
        TOptionWidgets w;
        std::strcpy(w.productRecord.Key.sno, "TXO");
        // A weekly month's item keeps a contract of its series.
        w.month.AddItem(c.month, std::strchr(c.month, 'W') ? &contracts[4] : &contracts[0]);
        w.month.SetItemIndex(0);
        // The option tab holds the call and put lists and the last product. The links below return
        // references into it, so it is made before the lists and outlives them.
        std::unique_ptr<TOptionTab> optionTab = std::make_unique<TOptionTab>(w.Links({}), nullptr, TOptionTabStyle{});
        TComboBox futuresA, futuresB, contractsB;
        TComboBox *boxA = &futuresA, *boxB = &futuresB, *boxContracts = &contractsB;
        TComboBox *product = &w.product, *month = &w.month, *strike = &w.strike;
        // Counts the window's own step after a month change, which both kinds of sender have to
        // reach.
        int announced = 0;
        // The refresh link has to call the very object that is being built here. It captures this
        // pointer by reference, so the address can be filled in once the object exists.
        orderpanels::TProductLists* self = nullptr;
        orderpanels::TProductLists lists(
            {.Window = nullptr,
             .FutLayoutB = [] { return false; },
             .ComboBox102 = boxA,
             .ComboBox102B = boxB,
             .ComboBox103 = boxContracts,
             .ComboBox200 = product,
             .ComboBox212 = month,
             .ComboBox213 = strike,
             .LastFuturesProduct = {},
             .LastOptionProduct = [&optionTab]() -> records::ProductRecord*& { return optionTab->LastOptionProduct; },
             .CallContracts = [&optionTab]() -> TItemList& { return optionTab->CallContracts; },
             .PutContracts = [&optionTab]() -> TItemList& { return optionTab->PutContracts; },
             .FuturesContracts = {},
             .ContractMonthText = {},
             .OptionContracts = {},
             .StrikeSymbols = [&symbols](records::ProductRecord*) { return symbols; },
             .RefreshStrikes = [&self, &w] { self->FillOptionStrikes(&w.productRecord, 202701, &w.strike, &w.month); },
             .OptionMonthChanged = [&announced](int) { ++announced; },
             .ComplexProductChanged = {}},
            alert ? orderpanels::AlertFormProductListStyle() : orderpanels::OrderFormProductListStyle());
        // From here on the refresh link can be used. It must not run while the object is being
        // constructed, when the pointer is still null.
        self = &lists;

        // The number passed is 202701 for the weekly cases too. Which week is meant can come only
        // from the month box, given as the last argument.
        lists.FillOptionStrikes(&w.productRecord, 202701, &w.strike, &w.month);
        EXPECT_EQ(ItemTexts(w.strike), c.strikes);
        EXPECT_EQ(w.strike.Text(), c.chosen);
        // The rest picks the third strike, which the weekly lists do not have.
        if (std::strchr(c.month, 'W'))
            continue;
        // Calls and puts are kept apart: 22300, 21800 and 22100 on one side and the put of 22100
        // on the other. The weekly contracts are in neither.
        EXPECT_EQ(optionTab->CallContracts.size(), 3u);
        EXPECT_EQ(optionTab->PutContracts.size(), 1u);
        // A strike not in the list falls back again; the one shown is kept as each style says.
        w.strike.SetItemIndex(2);
        // The month box as the sender stands for a change by the user. "22300" was shown: the
        // order form falls back to the middle strike, "22100", and the alert form keeps what was
        // there.
        lists.ComboBox212Change(&w.month);
        EXPECT_EQ(w.strike.Text(), alert ? "22300" : "22100") << "a change from the month box";
        w.strike.SetItemIndex(2);
        // No sender stands for a change made by the form itself, where both styles keep the
        // strike. The order form stands at "22300" again because index 2 was selected once more
        // just before.
        lists.ComboBox212Change(nullptr);
        EXPECT_EQ(w.strike.Text(), "22300") << "a change from the form";
        EXPECT_EQ(announced, 2) << "the window's own step follows each change";
    }
    brokerlink::OnLine = savedOnLine;
}

// The shared option and foreign contract composer without a form: each refusal goes to the
// window's box as its style reads the entries.
TEST(SharedSymbolComposer, RefusalsUnderEachWindowsStyle)
{
    const auto savedFind = brokerlink::FindOrderSymbol;
    const auto savedQuote = pricelink::FindSymbol;
    // Neither link finds a symbol, so no case can succeed. A fault that says no symbol was found
    // therefore means that all the entries could be read, which sets it apart from a fault about
    // one entry.
    brokerlink::FindOrderSymbol = [](const records::TSymbolKey*) -> records::SymbolRecord* { return nullptr; };
    pricelink::FindSymbol = [](const records::TSymbolKey*) -> records::TQuoteSymbolRecord* { return nullptr; };
    using orderpanels::TSymbolFault;
    // A row is one of two kinds: with a product it composes an option from month and strike, and
    // without one it resolves text as a foreign contract and leaves the strike null.
    struct TCase {
        TStyle style;
        const char* product; // option product code; none: the foreign contract of text
        const char* text; // the month text, or the foreign contract's text
        const char* strike;
        TSymbolFault fault;
    };
    // "202701W2" for OTX gets as far as the search on the order form but counts as a bad month on
    // the alert form. "22x" is no strike for either. "202703.5" passes as a month on the order
    // form, so the look-up is what fails there, while the alert form refuses the month itself;
    // with "202703" it gets to the look-up too.
    const TCase cases[] = {
        // The mini option reads a weekly month only on the order form.
        {TStyle::OrderForm, "OTX", "202701W2", "22000", TSymbolFault::NoOptionContract},
        {TStyle::AlertForm, "OTX", "202701W2", "22000", TSymbolFault::OptionMonth},
        {TStyle::OrderForm, "TXO", "202701", "22x", TSymbolFault::OptionStrike},
        {TStyle::AlertForm, "TXO", "202701", "22x", TSymbolFault::OptionStrike},
        // The foreign month part: any number on the order form, a whole one on the alert form.
        {TStyle::OrderForm, nullptr, "202703.5 CL", nullptr, TSymbolFault::NoComboSymbol},
        {TStyle::AlertForm, nullptr, "202703.5 CL", nullptr, TSymbolFault::ComboMonth},
        {TStyle::AlertForm, nullptr, "202703 CL", nullptr, TSymbolFault::NoComboSymbol},
    };
    for (const TCase& c : cases) {
        const bool alert = c.style == TStyle::AlertForm;
        SCOPED_TRACE(std::string(alert ? "alert form " : "order form ") + (c.product ? c.product : "") + " " + c.text);
        // Both contract lists stay empty, so there is nothing to be found in them either and the
        // outcome rests on how the entries are read.
        TItemList calls, puts;
        std::vector<TSymbolFault> faults;
        orderpanels::TSymbolComposer composer(
            {.EnsureBookKeep = [] {},
             .SideContracts =
                 [&](std::int32_t side) {
                     return orderpanels::TOptionContracts{&calls, side == 1};
                 },
             .LegContracts =
                 [&](TComboBox*) {
                     return orderpanels::TOptionContracts{&puts, true};
                 },
             .ComboQuoteOf = [](const records::TSymbolKey&) -> records::TQuoteSymbolRecord* { return nullptr; },
             .CurrentQuote = []() -> records::TQuoteSymbolRecord* { return nullptr; },
             .RegisterQuote = [](records::TQuoteSymbolRecord*) {},
             .ComboSymbolTaken = {},
             .Report = [&faults](TSymbolFault fault, bool) { faults.push_back(fault); },
             .ProductlessChoice = [](TComboBox*) { return false; }},
            alert ? orderpanels::AlertFormSymbolComposerStyle() : orderpanels::OrderFormSymbolComposerStyle());
        records::ProductRecord productRecord{};
        TComboBox product, month, strike;
        std::string code;
        if (c.product) {
            std::strcpy(productRecord.Key.sno, c.product);
            product.AddItem(c.product, &productRecord);
            product.SetItemIndex(0);
            month.AddItem(c.text);
            month.SetItemIndex(0);
            strike.SetText(c.strike);
            EXPECT_FALSE(composer.ComposeOptionSymbol(&product, &month, false, code, 0, &strike));
            // Exactly one fault for an attempt: the first problem ends the composing, and no
            // second report follows.
            EXPECT_EQ(faults, std::vector<TSymbolFault>{c.fault});
            faults.clear();
            // The same entries, asked for quietly. The result has to be the same refusal, but the
            // window must not be told. The list was emptied first, so that an entry in it would
            // come from this call.
            EXPECT_FALSE(composer.ComposeOptionSymbol(&product, &month, true, code, 0, &strike));
            EXPECT_TRUE(faults.empty()) << "quiet";
            // A refused attempt must leave no contract on the month box, since other code takes
            // the tag there for the chosen contract.
            EXPECT_EQ(month.Tag(), 0) << "nothing kept";
        } else {
            TComboBox contracts;
            EXPECT_FALSE(composer.ResolveComboSymbol(&contracts, c.text, code));
            // The foreign road reports through the same link as the option road, so its refusal
            // too has to show as a single fault.
            EXPECT_EQ(faults, std::vector<TSymbolFault>{c.fault});
        }
    }
    // Both look-ups are put back, as this test runs without the fixture and nothing else would
    // restore them.
    brokerlink::FindOrderSymbol = savedFind;
    pricelink::FindSymbol = savedQuote;
}

} // namespace

} // namespace tabcompose_test
