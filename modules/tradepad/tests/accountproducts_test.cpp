// Product, month and strike lists over a small reference store handed out through the order
// link's list entry points, as BrokerLink hands out its records: night contracts, expired and
// late contracts, weekly months, strike order and the choices kept across rebuilds.
#include "modules/tradepad/tests/padhost.h"
#include "modules/tradepad/orderproductlists.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "modules/tradepad/shared/optiontab.h"

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace accountproducts_test {

namespace {

// Deques, because record addresses are kept while the store still grows: Product and Contract
// return references, and the combo boxes hold pointers to the records. Adding at the end of a
// deque leaves earlier elements where they are, which a vector does not promise.
struct TReferenceStore {
    std::deque<records::SymbolRecord> symbols;
    std::deque<records::ProductRecord> products;
    records::ExchangeInfoRecord exchange{};
};

// The link's entry points are plain function pointers and cannot carry a fixture, so the functions
// below reach the running test's store through this pointer. It is set in SetUp and null again
// after TearDown; none of them may be called outside that span.
TReferenceStore* g_store = nullptr;

// Hands out each product unfiltered, even one with TableDate 0 or from the night market, so
// leaving products out is up to the list code under test.
bool ListProducts(TItemCallback callback, void* data)
{
    for (records::ProductRecord& product : g_store->products)
        callback(&product, data);
    return true;
}

// Filters by market alone. Asking for market 2 yields TXF and MXF contracts alike, and the caller
// has to pick the commodity and kind.
bool ListSymbols(TItemCallback callback, std::int32_t exchange, void* data)
{
    // Only the low 16 bits of the argument name the market: 0x0003000C would list market 12 just
    // as plain 12 does.
    for (records::SymbolRecord& symbol : g_store->symbols)
        if (symbol.Key.exc == (exchange & 0xFFFF))
            callback(&symbol, data);
    return true;
}

// The argument is ignored: every contract is measured against the same trade date.
records::ExchangeInfoRecord* ExchangeOf(const void*)
{
    return &g_store->exchange;
}

bool Online()
{
    return true;
}

// The order data library's month text: the contract month as stored.
char* MonthOf(records::SymbolRecord* symbol, char* buffer)
{
    std::strcpy(buffer, symbol->ContractMonth);
    return buffer;
}

// A test fills the store, opens the form with Open(true) and then calls Plug, after which it can
// drive FProductLists directly. Records may be changed between two fills, since the lists are
// given the store's own records.
class TradePadProducts : public padtest::PadHost {
protected:
    void SetUp() override
    {
        PadHost::SetUp();
        g_store = &store_;
        // The day that expiry is measured against: a contract last traded on 20240110 is past, one
        // on 20240221 is still open.
        store_.exchange.TradeDate = 20240115;
    }
    void TearDown() override
    {
        // The base class tears down first, while the entry points are still bound, so a list call
        // made during it would still be answered. The store pointer goes last because the bound
        // functions dereference it.
        PadHost::TearDown();
        Unplug();
        g_store = nullptr;
    }

    // Hands the store out as the order link would; the form was set up without one.
    void Plug()
    {
        brokerlink::ListAdvSym = &ListProducts;
        brokerlink::ListOrdSym = &ListSymbols;
        brokerlink::OrderExchangeInfo = &ExchangeOf;
        brokerlink::OnLine = &Online;
        bookkeep::TransMonth_F = &MonthOf;
    }
    // Setting null twice does no harm, so a test may unplug by itself and TearDown can still
    // repeat it.
    static void Unplug()
    {
        brokerlink::ListAdvSym = nullptr;
        brokerlink::ListOrdSym = nullptr;
        brokerlink::OrderExchangeInfo = nullptr;
        brokerlink::OnLine = nullptr;
        bookkeep::TransMonth_F = nullptr;
    }

    // The defaults make a product the day lists accept. A test turns one away by passing variant 2
    // or by zeroing TableDate through the returned reference.
    records::ProductRecord& Product(std::uint16_t market, std::uint16_t kind, const char* code, const char* name,
                                    std::int32_t variant = 1)
    {
        records::ProductRecord& p = store_.products.emplace_back();
        p.Key.exc = market;
        p.Key.sexc = kind;
        std::strcpy(p.Key.sno, code);
        // Record texts are in the order server's code page.
        const std::string cp950 = plat::Utf8ToCp950(name);
        // The limit of one less than the field size leaves the last byte alone for the terminator.
        std::strncpy(p.Name, cp950.c_str(), sizeof p.Name - 1);
        p.Variant = variant;
        p.TableDate = 20240101;
        return p;
    }

    // With priceDate left at 0 the contract cannot count as priced after its last day; 20240701
    // against a last day of 20240619 does.
    records::SymbolRecord& Contract(std::uint16_t market, std::uint16_t kind, const char* code, const char* commodity,
                                    const char* month, std::int32_t lastTrade, std::int32_t priceDate = 0)
    {
        records::SymbolRecord& s = store_.symbols.emplace_back();
        s.Key.exc = market;
        s.Key.sexc = kind;
        std::strcpy(s.Key.sno, code);
        std::strcpy(s.CommodityCode, commodity);
        std::strcpy(s.ContractMonth, month);
        s.LastTradeDate = lastTrade;
        s.PriceDate = priceDate;
        return s;
    }

    // The last trade day lies after the store's trade date, so these options do not expire. The
    // commodity stays TXO even for a weekly code such as TX110000C4. Kind "C" ends up among the
    // calls and "O" among the puts.
    records::SymbolRecord& Option(const char* code, const char* month, const char* strike, const char* kind)
    {
        records::SymbolRecord& s = Contract(2, 3, code, "TXO", month, 20240320);
        std::strcpy(s.SecondShortText, strike);
        std::strcpy(s.KindText, kind);
        return s;
    }

    // Reads the box from top to bottom, so comparing the result checks the order as well as the
    // content.
    static std::vector<std::string> Items(const TComboBox* combo)
    {
        std::vector<std::string> items;
        for (int i = 0; i < combo->ItemCount(); ++i)
            items.push_back(combo->ItemText(i));
        return items;
    }

    TReferenceStore store_;
};

TEST_F(TradePadProducts, FuturesMonthsSkipExpiredAndLateContractsAndAddNightOnesOnlyWhenNightTradeIsHidden)
{
    records::ProductRecord& product = Product(2, 2, "TXF", "台指");
    Contract(2, 2, "TXF202402", "TXF", "202402", 20240221);
    Contract(2, 2, "TXF202401", "TXF", "202401", 20240110); // expired before the trade date
    Contract(2, 2, "TXF202406", "TXF", "202406", 20240619, 20240701); // priced after its last day
    Contract(2, 2, "TXF202403", "TXF", "202403", 20240320);
    Contract(12, 2, "TXF202405N", "TXF", "202405", 20240515); // night session
    Contract(2, 2, "MXF202403", "MXF", "202403", 20240320); // another commodity
    for (const bool night : {true, false}) {
        SCOPED_TRACE(night);
        // The setting is stored before Open, so each pass gets a form opened under its own value.
        Store("Property", "ShowNightTrade", night ? "1" : "0");
        TTAccountForm* form = Open(true);
        Plug();
        form->FProductLists->FillContractMonths(&product, form->ComboBox103, true);
        EXPECT_EQ(Items(form->ComboBox103),
                  night ? (std::vector<std::string>{"202402", "202403"})
                        : (std::vector<std::string>{"202402", "202403", "202405"}));
        // The earliest month is chosen; each item keeps its contract.
        EXPECT_EQ(form->ComboBox103->ItemIndex(), 0);
        EXPECT_STREQ(static_cast<records::SymbolRecord*>(form->ComboBox103->ItemObject(1))->Key.sno, "TXF202403");
        // A rebuild drops the month record the product list's Tag held: the month chosen afresh
        // puts its own contract there.
        auto* dropped = form->ComboBox103->SelectedObject();
        // Plants the chosen month's address in the Tag by hand, as a choice made before the
        // rebuild would leave it.
        form->ComboBox102B->SetTag(reinterpret_cast<std::intptr_t>(dropped));
        // Date 0 is before the trade date, so 202402 drops out of the next fill and another
        // contract has to be chosen.
        store_.symbols.front().LastTradeDate = 0;
        form->FProductLists->FillContractMonths(&product, form->ComboBox103, true);
        EXPECT_NE(form->ComboBox102B->Tag(), reinterpret_cast<std::intptr_t>(dropped));
        EXPECT_EQ(form->ComboBox102B->Tag(), reinterpret_cast<std::intptr_t>(form->ComboBox103->SelectedObject()));
        // The second pass expects 202402 in its list again.
        store_.symbols.front().LastTradeDate = 20240221;
        // The next pass opens a new form, which has to be set up without the link.
        Unplug();
    }
}

TEST_F(TradePadProducts, OptionMonthsListWeeklyMonthsFirstAndStrikesInNumberOrder)
{
    // The weekly contract is added last and must still be listed first. The strikes are added out
    // of order, and sorting them as text would put "10000" ahead of "9500".
    records::ProductRecord& product = Product(2, 3, "TXO", "台指選");
    Option("TXO10000C4", "202403", "10000", "C");
    Option("TXO09500C4", "202403", "9500", "C");
    Option("TXO10050O4", "202403", "10050", "O");
    Option("TXO09900O4", "202403", "9900", "O");
    Option("TX110000C4", "202403W1", "10000", "C");
    TTAccountForm* form = Open(true);
    Plug();
    form->FProductLists->FillOptionMonths(&product, form->ComboBox212, true);
    EXPECT_EQ(Items(form->ComboBox212), (std::vector<std::string>{"202403W1", "202403"}));
    EXPECT_EQ(form->ComboBox212->Text(), "202403") << "the first month that is not a weekly one";

    form->FProductLists->FillOptionStrikes(&product, 202403, form->ComboBox213, form->ComboBox212);
    EXPECT_EQ(Items(form->ComboBox213), (std::vector<std::string>{"9500", "9900", "10000", "10050"}));
    // Index 2 of four strikes is 10000, which agrees with count / 2.
    EXPECT_EQ(form->ComboBox213->ItemIndex(), 2);
    // Calls are 9500 and 10000, puts 9900 and 10050: a strike with only one side still gets its
    // place in the shared list.
    EXPECT_EQ(form->FOptionTab->CallContracts.size(), 2u);
    EXPECT_EQ(form->FOptionTab->PutContracts.size(), 2u);

    // The weekly month lists its own week's contracts only.
    form->ComboBox212->SetItemIndex(0);
    // The month number is 202403 as before, so only the item selected in the month box can tell
    // the week from the month.
    form->FProductLists->FillOptionStrikes(&product, 202403, form->ComboBox213, form->ComboBox212);
    EXPECT_EQ(Items(form->ComboBox213), (std::vector<std::string>{"10000"}));
}

// The sender passed to ComboBox212Change decides: the form itself means a refresh, the month box
// means the user. With three strikes the middle one is index 3 / 2 = 1, which is 10000.
TEST_F(TradePadProducts, AHandMonthChangeTakesTheMiddleStrikeAndARefreshKeepsTheChosenOne)
{
    records::ProductRecord& product = Product(2, 3, "TXO", "台指選");
    Option("TXO10000C4", "202403", "10000", "C");
    Option("TXO09500C4", "202403", "9500", "C");
    Option("TXO10050O4", "202403", "10050", "O");
    TTAccountForm* form = Open(true);
    Plug();
    // ComboBox212Change is given no product, so one has to be selected in the product box
    // beforehand.
    form->ComboBox200->AddItem("台指選", &product);
    form->ComboBox200->SetItemIndex(0);
    form->FProductLists->FillOptionMonths(&product, form->ComboBox212, true);
    form->FProductLists->ComboBox212Change(form);
    ASSERT_EQ(Items(form->ComboBox213), (std::vector<std::string>{"9500", "10000", "10050"}));
    form->ComboBox213->SetItemIndex(2);
    form->FProductLists->ComboBox212Change(form); // the form's own refresh keeps the strike
    EXPECT_EQ(form->ComboBox213->Text(), "10050");
    form->FProductLists->ComboBox212Change(form->ComboBox212); // the user's month change
    EXPECT_EQ(form->ComboBox213->Text(), "10000");
}

// Five products go in and two reach the day lists: CDO has variant 2, TXN is on market 12 and XXO
// has no table date.
TEST_F(TradePadProducts, ARebuildKeepsTheChosenProducts)
{
    Product(2, 3, "TXO", "台指選");
    records::ProductRecord& second = Product(2, 3, "TEO", "電子選");
    Product(2, 3, "CDO", "股選", 2);
    Product(12, 3, "TXN", "夜選");
    records::ProductRecord& unusable = Product(2, 3, "XXO", "無效");
    unusable.TableDate = 0;
    TTAccountForm* form = Open(true);
    Plug();
    form->FProductLists->RebuildProductLists();
    EXPECT_EQ(Items(form->ComboBox200), (std::vector<std::string>{"台指選", "電子選"}));
    EXPECT_EQ(Items(form->ComboBox500), (std::vector<std::string>{"台指選", "電子選"}));
    // The second entry is chosen because a rebuild that fell back to the first would otherwise
    // pass unnoticed.
    form->ComboBox200->SetItemIndex(1);
    form->ComboBox500->SetItemIndex(1);
    // Cleared so that a value found after the rebuild can only have been set by it.
    form->FOptionTab->LastOptionProduct = nullptr;

    form->FProductLists->RebuildProductLists();
    // Compares record addresses, so an item with the right text but another record would fail.
    EXPECT_EQ(form->ComboBox200->SelectedObject(), &second);
    EXPECT_EQ(form->ComboBox500->SelectedObject(), &second);
    // The simple product's handler ran for the kept product: its months were asked for.
    EXPECT_EQ(form->FOptionTab->LastOptionProduct, &second);

    // The night group lists the night products.
    form->ComboBox299->SetItemIndex(2);
    form->FProductLists->RebuildProductLists();
    EXPECT_EQ(Items(form->ComboBox200), (std::vector<std::string>{"夜選"}));
}

} // namespace

} // namespace accountproducts_test
