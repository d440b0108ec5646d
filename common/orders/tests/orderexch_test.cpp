/*
 * Checks the wrappers for symbols, exchanges, categories and order types, and the reader that
 * turns text lines into record callbacks. The tests build records on the stack, attach them and
 * compare the derived values: strike and side taken from an option code, scaled prices, fallback
 * unit texts. Some attach again after changing a record, or attach null, to see that earlier
 * answers are dropped. The line reader consults a global conversion hook, which its test sets and
 * clears again.
 */
#include "common/orders/orderexch.h"

#include "common/records/orderrecords.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/stringlist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace orderexch_test {

using records::CodePageText;

namespace {

// Leaves the strike text, month letter, product and tick entry unset, so each test adds only the
// source it wants to be used.
records::SymbolRecord OptionSymbol(const char* code)
{
    records::SymbolRecord r{};
    r.Key.exc = 2;
    r.Key.sexc = 3;
    std::strcpy(r.Key.sno, code);
    r.TradeUnit = 1;
    return r;
}

TEST(OrdSym, StrikeAndSideFromTheCodeWhenTheRecordHasNoStrikeText)
{
    records::ProductRecord product{};
    // With no decimals the digits 17000 in the code are the strike itself; the letter after them
    // gives the side, L for 1 and X for 2.
    product.PriceDecimals = 0;
    auto call = OptionSymbol("TXO17000L3");
    call.ProductInfo = &product;
    TOrdSym s(&call);
    EXPECT_DOUBLE_EQ(s.GetStrike(), 17000);
    EXPECT_EQ(s.GetStrikeText(), "17000");
    EXPECT_EQ(s.GetSide(), 1);

    auto put = OptionSymbol("TXO17000X3");
    put.ProductInfo = &product;
    s.Attach(&put);
    EXPECT_EQ(s.GetSide(), 2);

    // One decimal turns the same digits into 17000 / 10 = 1700, and the text then shows that
    // decimal: "1700.0".
    product.PriceDecimals = 1;
    // Attached again so that the check does not depend on whether the earlier strike was kept.
    s.Attach(&put);
    EXPECT_DOUBLE_EQ(s.GetStrike(), 1700);
    EXPECT_EQ(s.GetStrikeText(), "1700.0");

    // Without a product record the side is still known, the strike is not.
    auto bare = OptionSymbol("TXO17000L3");
    // Scaling the digits needs the product's decimals, so the strike falls back to 0 and its text
    // to empty, while the letter alone settles the side.
    s.Attach(&bare);
    EXPECT_EQ(s.GetSide(), 1);
    EXPECT_DOUBLE_EQ(s.GetStrike(), 0);
    EXPECT_TRUE(s.GetStrikeText().empty());
}

TEST(OrdSym, StrikeTextAndMonthLetterWinOverTheCode)
{
    // The code says 17000 and L, the texts below say 17500 and X, so each result shows which
    // source was taken.
    auto r = OptionSymbol("TXO17000L3");
    std::strcpy(r.SecondShortText, "17500");
    std::strcpy(r.KindText, "X");
    TOrdSym s(&r);
    EXPECT_DOUBLE_EQ(s.GetStrike(), 17500);
    EXPECT_EQ(s.GetStrikeText(), "17500");
    EXPECT_EQ(s.GetSide(), 2);
}

TEST(OrdSym, DisplayShiftScalesPricesAndFractionSettingsComeFromTheTickEntry)
{
    records::TTickBeatEntry tick{};
    tick.DecimalPoint = 2;
    tick.Denominator = 32;
    tick.NumeratorDP = 0;
    // A shift of 2 multiplies the prices by 100: 1.25 becomes 125 and 1.2 becomes 120.
    tick.DisplayDP = 2;
    auto r = OptionSymbol("ZN");
    r.LastPrice = 1.25;
    r.LimitUp = 1.5;
    r.LimitDown = 1.0;
    r.ReferencePrice = 1.2;
    r.TickBeat = &tick;
    TOrdSym s(&r);
    EXPECT_TRUE(s.IsDisplayScalingActive());
    EXPECT_DOUBLE_EQ(s.GetLastPrice(), 125);
    EXPECT_DOUBLE_EQ(s.GetCeiling(), 150);
    EXPECT_DOUBLE_EQ(s.GetFloor(), 100);
    EXPECT_DOUBLE_EQ(s.GetReferencePrice(), 120);
    EXPECT_EQ(s.GetDenominator(), 32);
    EXPECT_EQ(s.GetFractionString().DecimalPoint(), 2);

    // DecimalPoint is still 2 here, so it is DisplayDP that turns the scaling on and off.
    tick.DisplayDP = 0;
    s.Attach(&r);
    EXPECT_FALSE(s.IsDisplayScalingActive());
    EXPECT_DOUBLE_EQ(s.GetLastPrice(), 1.25);
}

TEST(OrdSym, DefaultsWithoutRecordAndUnitTexts)
{
    TOrdSym none;
    EXPECT_EQ(none.GetTradeUnit(), 1);
    EXPECT_EQ(none.GetUnitText(), "\xA4\x66"); // 口
    EXPECT_DOUBLE_EQ(none.GetLastPrice(), 0);
    EXPECT_TRUE(none.GetName().empty());
    EXPECT_EQ(none.GetAdvSymInfoRecord(), nullptr);

    records::SymbolRecord stock{};
    stock.Key.exc = 1;
    std::strcpy(stock.Key.sno, "2330");
    TOrdSym s(&stock);
    EXPECT_EQ(s.GetUnitText(), "\xAA\xD1"); // 股
    // Set after the wrapper was attached and already asked: the record's own unit text wins over
    // the default at once.
    std::strcpy(stock.ShareUnitText, "\xB1\x69"); // 張
    EXPECT_EQ(s.GetUnitText(), "\xB1\x69");
}

TEST(OrdSym, ExpiredWhenTheLastTradingDayIsBeforeTheExchangeTradeDate)
{
    records::ExchangeInfoRecord exchange{};
    // Dates are whole numbers in year, month, day order, so comparing them as numbers puts them in
    // calendar order.
    exchange.TradeDate = 20260310;
    auto r = OptionSymbol("TXO17000L3");
    r.LastTradeDate = 20260309;
    TOrderExch e(&exchange);
    TOrdSym s(&r);
    EXPECT_LT(s.GetLastTradeDate(), e.GetTradeDate());
    // On the last trading day itself the symbol has not expired yet; only a strictly earlier day
    // counts.
    r.LastTradeDate = 20260310;
    EXPECT_FALSE(s.GetLastTradeDate() < e.GetTradeDate());
}

TEST(OrderExch, ReadsBytesAndCachesTexts)
{
    char status[] = "open";
    records::ExchangeInfoRecord r{};
    r.MarketKind = 8;
    r.ProductClass = 'O';
    r.SessionState = 1;
    r.StatusText = status;
    TOrderExch e(&r);
    EXPECT_EQ(e.GetMarketKind(), 8);
    EXPECT_EQ(e.GetExchangeCode(), 'O');
    EXPECT_EQ(e.GetSessionState(), 1);
    EXPECT_EQ(e.GetStatusText(), "open");
    EXPECT_TRUE(e.GetSectionText().empty());
    // Detaching must also drop the cached status text, or the old "open" would still be returned.
    e.Attach(nullptr);
    EXPECT_EQ(e.GetSessionState(), 0);
    EXPECT_TRUE(e.GetStatusText().empty());
}

// The list hands over untyped pointers, so the caller must pass a vector of strings as the second
// argument and use this only on lists of order types.
void CollectCode(void* entry, void* list)
{
    static_cast<std::vector<std::string>*>(list)->push_back(
        TOrderType(static_cast<records::TOrderTypeData*>(entry)).GetCode().bytes);
}

TEST(ExchCate, MemberKeyListsAndDefaults)
{
    char code[] = "FUT", members[] = "TX,MTX", name[] = "futures", lmt[] = "LMT", mkt[] = "MKT";
    // The leading number is the enabled flag, 1 for the limit type and 0 for the market type.
    records::TOrderTypeData limit{1, lmt, nullptr}, market{0, mkt, nullptr};
    // The entries are locals whose addresses go into the list; the list itself is released with
    // FreeRecordList once the last walk is done.
    records::TRecordList* types = records::NewRecordList();
    records::RecordListAppend(types, &limit);
    records::RecordListAppend(types, &market);
    records::TExchCateData r{};
    r.CategoryId = 3;
    // A subcategory of -1 marks a top-level category.
    r.SubCategoryId = -1;
    r.Exchange = 2;
    r.CommodityCode = code;
    r.MemberCodes = members;
    r.Name = name;
    r.OrderTypes = types;

    TExchCate c(&r);
    EXPECT_EQ(c.GetMemberKey(), "|FUT|TX,MTX");
    EXPECT_EQ(c.GetId(), 3);
    EXPECT_TRUE(c.IsTopLevel());
    EXPECT_EQ(c.GetCode(), "FUT");
    EXPECT_EQ(c.GetDisplayName(), "futures");
    std::vector<std::string> seen;
    EXPECT_TRUE(c.ForEachOrderType(CollectCode, &seen));
    // The disabled market type is listed too: the walk does not filter on the flag.
    EXPECT_EQ(seen, (std::vector<std::string>{"LMT", "MKT"}));
    EXPECT_TRUE(c.ForEachTrustType(CollectCode, &seen)); // an empty list
    EXPECT_FALSE(c.ForEachOrderType(nullptr, &seen));
    EXPECT_EQ(TOrderType(&market).IsEnabled(), 0);

    TExchCate none;
    EXPECT_EQ(none.GetId(), -1);
    EXPECT_EQ(none.GetDisplayName(), "--");
    EXPECT_TRUE(none.GetMemberKey().empty());
    // A missing record fails, unlike an empty list, which succeeds without calling back.
    EXPECT_FALSE(none.ForEachOrderType(CollectCode, &seen));
    records::FreeRecordList(types);

    EXPECT_EQ(TFieldRef().GetLinkedFieldId(), -1);
    EXPECT_EQ(TTrustType().GetFieldRef(), nullptr);
}

// Holds copies, because the callback only receives references to the texts.
struct Fired {
    std::string key, f1, f4;
};

std::vector<Fired> Enumerate(TStrings& lines, const std::string& filter)
{
    std::vector<Fired> fired;
    TRcdSymInfo info(&lines);
    info.OnRecord = [&](const CodePageText& key, const CodePageText& f1, const CodePageText&, const CodePageText&,
                        const CodePageText& f4) {
        fired.push_back({key.bytes, f1.bytes, f4.bytes});
    };
    info.EnumRecords(filter);
    return fired;
}

int gConvertCalls = 0;
bool ConvertOn()
{
    ++gConvertCalls;
    return true;
}

TEST(RcdSymInfo, OnlyLinesFlaggedYReachOnRecord)
{
    // Only the second and fourth lines qualify: the others have N as fifth field, too few fields,
    // or no '=' at all.
    TStringList lines;
    lines.Add("A=1,2,3,4,N");
    lines.Add("A=1,2,3,4,Y");
    lines.Add("B=5,6,7");
    lines.Add("B=5,6,7,8,Y");
    lines.Add("no fields");

    SetOrderConvertBig5ToGbProc(nullptr); // the order link has not bound its export
    auto all = Enumerate(lines, "");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].key, "A");
    EXPECT_EQ(all[0].f1, "1");
    EXPECT_EQ(all[0].f4, "4");
    EXPECT_EQ(all[1].key, "B");
    // The filter selects by the key before '='; an empty filter lets both keys through.
    auto onlyB = Enumerate(lines, "B");
    ASSERT_EQ(onlyB.size(), 1u);
    EXPECT_EQ(onlyB[0].f4, "8");

    // With simplified display on the texts pass the order-text conversion (which keeps them).
    SetOrderConvertBig5ToGbProc(ConvertOn);
    gConvertCalls = 0;
    EXPECT_EQ(Enumerate(lines, "A").size(), 1u);
    // The hook is asked once for the one record reported, not once for each of its texts.
    EXPECT_EQ(gConvertCalls, 1);
    // The hook is global and would otherwise stay in place for later tests.
    SetOrderConvertBig5ToGbProc(nullptr);

    TRcdSymInfo noHandler(&lines);
    noHandler.EnumRecords(""); // nothing to call: no effect
}

} // namespace

} // namespace orderexch_test
