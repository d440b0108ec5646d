// Symbol resolving of the order form: stock codes typed into the stock combo, futures and option
// contract codes composed from product, month and strike, looked up in the order server's
// records that BrokerLink received from the loopback test order server.
#include "modules/tradepad/tests/orderpadhost.h"
#include "modules/tradepad/ordersymbolresolver.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/stocktab.h"

#include "common/records/quoterecords.h"
#include "platform/ui/combobox.h"
#include "platform/ui/messagebox.h"

#include <string>

namespace resolve_test {

namespace {

using plat::test::MessageBoxRecorder;

// Tests put a product, month or strike into the form's combos with Choose, run a resolver, and
// check three results together: the composed code, the symbol address left in a combo's tag, and
// the message boxes. MessageBoxRecorder answers the boxes with a fixed button and counts them.
class TradePadResolve : public padtest::OrderPadHost {
protected:
    // A product of the test's own, as BrokerLink's records hold one.
    records::ProductRecord* MakeProduct(std::uint16_t exchange, std::uint16_t kind, const char* code, int decimals = 0)
    {
        // Each record has its own allocation, so its address stays valid when products_ grows and
        // moves its elements. The combos hold that raw address.
        auto product = std::make_unique<records::ProductRecord>();
        *product = records::ProductRecord{};
        product->Key.exc = exchange;
        product->Key.sexc = kind;
        records::PutField(product->Key.sno, code);
        product->PriceDecimals = static_cast<std::uint8_t>(decimals);
        products_.push_back(std::move(product));
        return products_.back().get();
    }
    // Leaves exactly one entry and selects it, so the resolver sees that text and object whatever
    // the form had filled in. Without an object the entry carries null, which is enough for months
    // and strikes.
    static void Choose(TComboBox* combo, const std::string& text, void* object = nullptr)
    {
        combo->Clear();
        combo->SetItemIndex(combo->AddItem(text, object));
    }

    // Owns the records made by MakeProduct. As a fixture member it outlives the test body, where
    // combos may still point at them.
    std::vector<std::unique_ptr<records::ProductRecord>> products_;
};

// The exchange decides the year's length: exchanges 16 and 11 use two digits, NK in 202403 giving
// NKH24, exchange 2 one digit, TXF giving TXFH4. The month letter is F for January, H for March
// and Z for December. A week changes the product at exchange 2, TXF in W2 becoming MX2, and is
// ignored at exchange 16.
TEST_F(TradePadResolve, FuturesCodesByExchangeMonthAndWeek)
{
    TTAccountForm* form = Open(true);
    struct Case {
        std::uint16_t exchange;
        const char* product;
        const char* month;
        const char* code;
    };
    const Case cases[] = {
        {16, "NK", "202403", "NKH24"},   {2, "TXF", "202403", "TXFH4"}, {2, "TXF", "202403W2", "MX2H4"},
        {16, "NK", "202403W2", "NKH24"}, {11, "SG", "202412", "SGZ24"}, {2, "TXF", "202501", "TXFF5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.product) + " " + c.month);
        Choose(form->ComboBox102B, c.product, MakeProduct(c.exchange, 2, c.product));
        Choose(form->ComboBox103, c.month);
        // Cleared for every case, so a symbol found in an earlier round cannot pass for this
        // round's result.
        form->ComboBox102B->SetTag(0);
        MessageBoxRecorder boxes(IDOK);
        std::string code;
        // TXFH4 is the one code of the table that the test's order server lists. For the others
        // the call still returns true after OK, with the code filled in and a null tag.
        const bool found = std::string(c.code) == "TXFH4";
        EXPECT_TRUE(form->FFuturesTab->ComposeFuturesSymbol(1, code));
        EXPECT_EQ(code, c.code);
        // A contract the order server does not list is asked about once; OK goes on without one.
        EXPECT_EQ(boxes.Count(), found ? 0 : 1);
        if (!found) {
            EXPECT_EQ(boxes.Last().text, "T30182");
        }
        EXPECT_EQ(form->ComboBox102B->Tag(),
                  reinterpret_cast<std::intptr_t>(found ? OrderSymbol(2, "TXFH4") : nullptr));
    }

    // Cancel returns to the product; a month that is no number says so.
    Choose(form->ComboBox102B, "NK", MakeProduct(16, 2, "NK"));
    Choose(form->ComboBox103, "202403");
    {
        // The two calls fail for different reasons and show one box each: first the unlisted
        // NKH24, refused by Cancel, then the month text, which cannot be turned into a code at
        // all.
        MessageBoxRecorder boxes(IDCANCEL);
        std::string code;
        EXPECT_FALSE(form->FFuturesTab->ComposeFuturesSymbol(1, code));
        Choose(form->ComboBox103, "近月");
        EXPECT_FALSE(form->FFuturesTab->ComposeFuturesSymbol(1, code));
        ASSERT_EQ(boxes.Count(), 2);
        EXPECT_EQ(boxes.Last().text, "T30188");
        EXPECT_EQ(boxes.Last().caption, "T30189");
    }
}

TEST_F(TradePadResolve, OptionCodesForCallsPutsWeeksAndStrikes)
{
    TTAccountForm* form = Open(true);
    records::ProductRecord* txo = FindProduct("TXO", 3);
    ASSERT_NE(txo, nullptr);
    struct Case {
        records::ProductRecord* product;
        const char* month;
        const char* strike;
        std::int32_t side;
        const char* code;
        bool listed;
    };
    // Sides 0 and 2 are calls, with C for March and L for December; 1 and 3 are puts, with O for
    // March. Strikes fill five digits after the product's decimals are applied: 9500 becomes
    // 09500, and 850.5 with one decimal becomes 08505. For weeklies TXO in W1 turns into TX1,
    // while OTX in W3 keeps its letters and gets the 3 appended.
    const Case cases[] = {
        {txo, "202403", "18000", 0, "TXO18000C4", true},
        {txo, "202403", "18000", 1, "TXO18000O4", true},
        {txo, "202403", "18000", 3, "TXO18000O4", true},
        {txo, "202403W1", "18000", 0, "TX118000C4", false},
        {txo, "202412", "9500", 2, "TXO09500L4", false},
        {MakeProduct(2, 3, "TEO", 1), "202403", "850.5", 0, "TEO08505C4", false},
        {MakeProduct(2, 3, "OTX"), "202403W3", "18000", 1, "OTX318000O4", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Choose(form->ComboBox200, "product", c.product);
        Choose(form->ComboBox212, c.month);
        Choose(form->ComboBox213, c.strike);
        MessageBoxRecorder boxes(IDOK);
        std::string code;
        // Unlike the futures call, this one returns false for an unlisted contract even though the
        // box was answered with OK. The composed code is still handed back, so a filled code does
        // not mean success.
        EXPECT_EQ(form->FSymbolResolver->ComposeOptionSymbol(form->ComboBox200, form->ComboBox212, false, code, c.side,
                                                             form->ComboBox213),
                  c.listed);
        EXPECT_EQ(code, c.code);
        if (c.listed) {
            records::SymbolRecord* symbol = OrderSymbol(2, c.code);
            // Both the product and the month combo receive the symbol, so code reading either tag
            // finds the same record.
            EXPECT_EQ(form->ComboBox200->Tag(), reinterpret_cast<std::intptr_t>(symbol));
            EXPECT_EQ(form->ComboBox212->Tag(), reinterpret_cast<std::intptr_t>(symbol));
            EXPECT_EQ(boxes.Count(), 0);
        } else {
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes.Last().text, "T30191");
            EXPECT_EQ(boxes.Last().caption, "T30194");
        }
    }

    // A strike that is no number: its own text, no code, nothing looked up; quietly nothing.
    Choose(form->ComboBox200, "product", txo);
    Choose(form->ComboBox212, "202403");
    Choose(form->ComboBox213, "abc");
    MessageBoxRecorder boxes(IDOK);
    std::string code;
    EXPECT_FALSE(form->FSymbolResolver->ComposeOptionSymbol(form->ComboBox200, form->ComboBox212, false, code, 0,
                                                            form->ComboBox213));
    EXPECT_EQ(code, "");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "T30192");
    EXPECT_EQ(boxes.Last().caption, "T30193");
    // The same bad strike with the third argument true: the call fails again, but the count stays
    // at 1 because no further box is shown.
    EXPECT_FALSE(form->FSymbolResolver->ComposeOptionSymbol(form->ComboBox200, form->ComboBox212, true, code, 0,
                                                            form->ComboBox213));
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(TradePadResolve, OptionLegCodesTakeCallOrPutFromTheirCombo)
{
    TTAccountForm* form = Open(true);
    records::ProductRecord* txo = FindProduct("TXO", 3);
    ASSERT_NE(txo, nullptr);
    // Static rows, since the combo entry keeps their address. The resolver takes the side from the
    // row chosen in ComboBox514 in place of a side number.
    static const TCodeRow call = {"C", "Call"};
    static const TCodeRow put = {"P", "Put"};
    Choose(form->ComboBox500, "product", txo);
    Choose(form->ComboBox512, "202403");
    Choose(form->ComboBox513, "18000");
    MessageBoxRecorder boxes(IDOK);
    std::string code;
    Choose(form->ComboBox514, "Put", const_cast<TCodeRow*>(&put));
    EXPECT_TRUE(form->FSymbolResolver->ComposeOptionLegSymbol(form->ComboBox500, form->ComboBox512, false, code,
                                                              form->ComboBox514, form->ComboBox513));
    EXPECT_EQ(code, "TXO18000O4");
    // The found leg is recorded on the month combo. The put for March at 18000 gives the letter O,
    // as in the single option test.
    EXPECT_EQ(form->ComboBox512->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(2, "TXO18000O4")));
    Choose(form->ComboBox514, "Call", const_cast<TCodeRow*>(&call));
    Choose(form->ComboBox512, "202403W1");
    EXPECT_FALSE(form->FSymbolResolver->ComposeOptionLegSymbol(form->ComboBox500, form->ComboBox512, false, code,
                                                               form->ComboBox514, form->ComboBox513));
    EXPECT_EQ(code, "TX118000C4");
    Choose(form->ComboBox513, "abc");
    // The unlisted weekly call just before has already shown a box. Clearing makes the count of 1
    // belong to the bad strike, which has its own text here, T30195 instead of T30192.
    boxes.Clear();
    EXPECT_FALSE(form->FSymbolResolver->ComposeOptionLegSymbol(form->ComboBox500, form->ComboBox512, false, code,
                                                               form->ComboBox514, form->ComboBox513));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "T30195");
}

TEST_F(TradePadResolve, StockCodesResolveTheirCodeAloneAndRefuseUnknownOrOverlongOnes)
{
    TTAccountForm* form = Open(true);
    records::SymbolRecord* tsmc = OrderSymbol(1, "2330");
    ASSERT_NE(tsmc, nullptr);
    MessageBoxRecorder boxes(IDCANCEL);
    std::string code;
    // Code and name are typed together, as the combo shows them. The part before the space is
    // looked up and returned alone.
    form->ComboBox004->SetText("2330 台積電");
    EXPECT_TRUE(form->FStockTab->ResolveStockSymbol(form->ComboBox004, 'C', code));
    EXPECT_EQ(code, "2330");
    EXPECT_EQ(form->ComboBox004->Tag(), reinterpret_cast<std::intptr_t>(tsmc));
    EXPECT_EQ(boxes.Count(), 0);

    // Unknown, and longer than a symbol code can be: not found; Cancel empties the combo.
    for (const char* typed : {"9999", "2330233023302330233023"}) {
        SCOPED_TRACE(typed);
        boxes.Clear();
        form->ComboBox004->SetText(typed);
        EXPECT_FALSE(form->FStockTab->ResolveStockSymbol(form->ComboBox004, 'C', code));
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, "T30182");
        EXPECT_EQ(boxes.Last().caption, "T30183");
        EXPECT_EQ(form->ComboBox004->Text(), "");
    }
    // Nothing typed says so; while another error box is open, quietly nothing.
    boxes.Clear();
    // Relies on the loop above: its last Cancel emptied the combo, so there is nothing typed at
    // this point.
    EXPECT_FALSE(form->FStockTab->ResolveStockSymbol(form->ComboBox004, 'C', code));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "T30180");
    ASSERT_NE(bookkeep::SetErrMsgStatus, nullptr);
    // The status belongs to the library and not to the form, so it is set back to 0 right after
    // the call. With it at 1 the resolver still fails but shows no box, and the count stays at 1.
    bookkeep::SetErrMsgStatus(1);
    EXPECT_FALSE(form->FStockTab->ResolveStockSymbol(form->ComboBox004, 'C', code));
    bookkeep::SetErrMsgStatus(0);
    EXPECT_EQ(boxes.Count(), 1);
}

// ResolveComboSymbol checks the text passed to it and then the chosen entry's record. The code it
// returns is the one in that record: "202405 CL" yields CLK4 without composing anything from month
// and product.
TEST_F(TradePadResolve, ForeignContractsMustBeNumberedAndForeign)
{
    TTAccountForm* form = Open(true);
    records::SymbolRecord domestic{};
    domestic.Key.exc = 2;
    records::PutField(domestic.Key.sno, "TXFH4");
    records::SymbolRecord foreign{};
    foreign.Key.exc = 9;
    records::PutField(foreign.Key.sno, "CLK4");
    MessageBoxRecorder boxes(IDOK);
    std::string code;
    Choose(form->ComboBox303, "202405 CL", &foreign);
    // The combo's entry is the same valid one as in the next call; the passed text alone differs.
    // It does not begin with the month number, so it is refused before the record counts.
    EXPECT_FALSE(form->FSymbolResolver->ResolveComboSymbol(form->ComboBox303, "CL 202405", code));
    EXPECT_EQ(boxes.Last().text, "T30188");
    EXPECT_TRUE(form->FSymbolResolver->ResolveComboSymbol(form->ComboBox303, "202405 CL", code));
    EXPECT_EQ(code, "CLK4");
    EXPECT_EQ(form->ComboBox303->Tag(), reinterpret_cast<std::intptr_t>(&foreign));
    // The text has the right shape this time, so the refusal comes from the record's exchange, 2
    // against the 9 of the accepted contract. Three calls thus show two boxes.
    Choose(form->ComboBox303, "202403 TX", &domestic);
    EXPECT_FALSE(form->FSymbolResolver->ResolveComboSymbol(form->ComboBox303, "202403 TX", code));
    EXPECT_EQ(boxes.Last().caption, "T30190");
    EXPECT_EQ(boxes.Count(), 2);
}

} // namespace

} // namespace resolve_test
