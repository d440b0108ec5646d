// The order data store's readings of the order-server client's records through the common
// wrappers, over small record fixtures: every accessor's default without a record, the
// exchange's price-check figures, the condition mask, the report item's legs and request walks,
// passwords compared in place, the point shift, account items, ticket copies, the reserve
// wrappers and the stock position summary.
#include "common/orders/entrust.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/orders/orderreport.h"
#include "common/orders/positionsummary.h"
#include "common/orders/reservedata.h"
#include "common/records/orderrecords.h"
#include "common/records/tradeinforecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <cstring>
#include <string>
#include <vector>

namespace storewrappers_test {

namespace {

// A record list holding the given items (freed by the fixture owner with FreeRecordList).
struct OwnedList {
    // Each fixture owns one list and frees it on leaving scope. A copied OwnedList would share the
    // pointer and free it twice, so use it in place.
    records::TRecordList* list = records::NewRecordList();
    ~OwnedList() { records::FreeRecordList(list); }
    // The walks below give back these same addresses, so the list holds the pointer and no copy.
    // The item must live at least as long as the walks over it.
    void Add(void* item) { records::RecordListAppend(list, item); }
};

// Callback handed to the ForEach walks. The second argument is the caller's pointer passed through
// untouched, so it must be the address of a std::vector<void*>; entries land there in walk order.
void Collect(void* entry, void* list)
{
    static_cast<std::vector<void*>*>(list)->push_back(entry);
}

// Wrappers built without an argument have no record. Where several getters are added up, the sum
// is 0 when each of them gives 0, so a failure shows that one strayed but not which.
TEST(StoreWrapperDefaults, EveryAccessorWithoutRecordGivesItsDefault)
{
    TOrderExch exch;
    EXPECT_TRUE(exch.GetLimitRangeText().empty());
    EXPECT_EQ(0,
              exch.GetReleaseUpPercent() + exch.GetReleaseDownPercent() + exch.GetOverLimitUpPercent() +
                  exch.GetOverLimitDownPercent() + exch.GetReleaseAmount());
    EXPECT_TRUE(exch.GetExchangeName().empty());
    EXPECT_EQ(0, TFieldRef().GetFlag());

    TOrdSym sym;
    EXPECT_FALSE(sym.IsNameDifferent());
    // Without a record the shift factor is 1, so a price comes back unchanged in both directions
    // rather than as 0.
    EXPECT_EQ(1.5, sym.ShiftPoint(1.5));
    EXPECT_EQ(1.5, sym.RecoverPoint(1.5));
    EXPECT_TRUE(TAdvSymInfo().GetExtraText().empty());

    TEntrust e;
    EXPECT_TRUE(e.GetSourceText().empty() && e.GetOrderNoNote().empty() && e.GetSheetNoNote().empty() &&
                e.GetMatchPrice().empty() && e.GetStatusNote().empty());
    EXPECT_EQ(0u, e.GetTag120Qty() + e.GetTag121Qty() + e.GetFilledQty() + e.GetTag112Qty() + e.GetTradeDate());
    EXPECT_EQ(0,
              e.GetTag105Qty() + e.GetDeletableFlag() + e.GetTag20Time() + e.GetTag22Time() + e.GetTag23Time() +
                  e.GetTag39Time() + e.GetTag108Date() + e.GetTag34Value());
    EXPECT_EQ(0.0, e.GetTag70Amount() + e.GetTag71Amount() + e.GetTag81Amount() + e.GetTag82Amount());

    TCndStatus cnd;
    EXPECT_EQ(0u, cnd.GetConditionMask());
    EXPECT_TRUE(cnd.GetStatusText().empty() && cnd.GetListText().empty());
    EXPECT_EQ(0, cnd.GetTag119Date() + cnd.GetTag305Number() + cnd.GetThirdNumber());

    TOrderReport report;
    EXPECT_EQ(nullptr, report.GetEntrustRecord());
    EXPECT_EQ(nullptr, report.GetAccountRecord());
    EXPECT_EQ(nullptr, report.GetCndStatusRecord());
    EXPECT_EQ(nullptr, report.GetProductInfoRecord());
    EXPECT_EQ(nullptr, report.GetLegExchangeRecord(0));
    EXPECT_EQ(nullptr, report.GetLegSymbolRecord(0));
    std::vector<void*> seen;
    // A walk without a record returns false and must not call back. The vector is shared by the
    // walks of this test and looked at once, at the end.
    EXPECT_FALSE(report.ForEachFill(Collect, &seen));
    EXPECT_FALSE(report.ForEachRequest(Collect, &seen));
    EXPECT_FALSE(report.ForEachPendingRequest(Collect, &seen));
    EXPECT_FALSE(report.ForEachError(Collect, &seen));

    TOrderAcct acct;
    EXPECT_TRUE(acct.GetIdText().empty() && acct.GetHolderName().empty());
    EXPECT_FALSE(acct.HasPassword());
    EXPECT_TRUE(TAcctPair().GetPairKeyAccount().empty());

    TAcctItem item;
    EXPECT_TRUE(item.GetBranchCode().empty() && item.GetAccountNo().empty() && item.GetHolderName().empty());
    EXPECT_EQ(0, item.GetAccountType());
    EXPECT_EQ(nullptr, item.GetLinkedEntry());

    TCompositePos combo;
    EXPECT_EQ(0, combo.GetProductKind());
    EXPECT_FALSE(combo.ForEachLeg(Collect, &seen));

    TReserveData reserve;
    EXPECT_TRUE(reserve.GetAccountNo().empty() && reserve.GetSymbol().empty());
    EXPECT_EQ(0, reserve.GetAccountType());
    EXPECT_EQ(0, reserve.GetLegNo());
    // The missing value here is -1, not 0, so callers can tell "no record" from a category of 0.
    // The same holds for the reserve detail's exchange further down.
    EXPECT_EQ(-1, reserve.GetCategory());
    EXPECT_EQ(0, reserve.GetMarket());
    EXPECT_FALSE(reserve.ForEachDetail(Collect, &seen));
    TPosData pos;
    EXPECT_EQ(0, pos.GetExchange() + pos.GetTradeMethod() + pos.GetSide() + pos.GetItemCode());
    EXPECT_EQ(0.0, pos.GetValue() + pos.GetAmount());
    EXPECT_EQ(-1, TReserveDetail().GetExchange());
    EXPECT_TRUE(TPosDetail().GetSymbol().empty());
    EXPECT_FALSE(TReserveSyms().ForEachSymbol([](std::int32_t, const char*, void*) {}, nullptr));
    // Still empty after all the walks above: none of them called Collect.
    EXPECT_TRUE(seen.empty());
}

// Five different figures, so a getter that reads its neighbour's field fails.
TEST(StoreWrapperExchange, PriceCheckFiguresInRecordOrder)
{
    records::ExchangeInfoRecord r{};
    std::strcpy(r.Text167, "7%");
    std::strcpy(r.Text110, "TWSE");
    // The getters do not follow the field numbers: 252 and 253 hold the release percentages up and
    // down, 250 and 251 the over-limit ones, and 254 the release amount.
    r.Value252 = 1;
    r.Value253 = 2;
    r.Value250 = 3;
    r.Value251 = 4;
    r.Value254 = 5;
    TOrderExch exch(&r);
    EXPECT_EQ("7%", exch.GetLimitRangeText());
    EXPECT_EQ("TWSE", exch.GetExchangeName());
    EXPECT_EQ(1, exch.GetReleaseUpPercent());
    EXPECT_EQ(2, exch.GetReleaseDownPercent());
    EXPECT_EQ(3, exch.GetOverLimitUpPercent());
    EXPECT_EQ(4, exch.GetOverLimitDownPercent());
    EXPECT_EQ(5, exch.GetReleaseAmount());
}

// The list is split at the colons and each number n sets bit n modulo 32. So "1:3" gives binary
// 1010, 33 falls on bit 1, and -1 falls on bit 31.
TEST(StoreWrapperCondition, MaskOfTheConditionList)
{
    struct Case {
        const char* list;
        std::uint32_t mask;
    };
    // An empty piece differs from a piece that is no number: the trailing colon of "1:3:" adds
    // nothing and an empty list gives 0, while "x" sets bit 0.
    const Case cases[] = {
        {"1:3:33", (1u << 1) | (1u << 3)}, // 33 sets bit 1 again
        {"1:3:", (1u << 1) | (1u << 3)},
        {"x:2", (1u << 0) | (1u << 2)}, // a piece that is no number counts as 0
        {"", 0},
        {"-1", 1u << 31},
    };
    records::ConditionStatusRecord r{};
    TCndStatus status(&r);
    for (const Case& c : cases) {
        // strncpy fills the rest of its range with zeros, so no tail of a longer earlier list
        // remains, and the last byte stays 0 from the initialisation.
        std::strncpy(r.Text213, c.list, sizeof r.Text213 - 1);
        // The text was changed behind the wrapper, so the record is attached again before the mask
        // is read. The test makes no promise about a mask read without that.
        status.Attach(&r);
        EXPECT_EQ(c.mask, status.GetConditionMask()) << c.list;
    }
    // These fields are set after the last Attach and still read back below, so their getters look
    // into the record at the time of the call.
    r.Date = 20240315;
    r.ConditionNo = 12;
    r.Value209 = 7;
    std::strcpy(r.StatusText, "OK");
    EXPECT_EQ(20240315, status.GetTag119Date());
    EXPECT_EQ(12, status.GetTag305Number());
    EXPECT_EQ(7, status.GetThirdNumber());
    EXPECT_EQ("OK", status.GetStatusText());
    // The last case left bit 31 set; a mask of 0 after detaching shows that nothing of the old
    // record survives.
    status.Attach(nullptr);
    EXPECT_EQ(0u, status.GetConditionMask());
}

// Leg 0 maps to the entry's first exchange and symbol records and leg 1 to the second ones. The
// request walks differ in whether they heed the entry's SkipCancelled flag.
TEST(StoreWrapperReport, LegsAndRequestWalks)
{
    records::EntrustRecord waiting{}, cancelled{}, fill{};
    waiting.Status = 'W';
    cancelled.Status = 'X';
    // Declared after the records they point to, so the lists are destroyed first.
    OwnedList requests, fills;
    requests.Add(&waiting);
    requests.Add(&cancelled);
    fills.Add(&fill);
    records::ExchangeInfoRecord exch0{}, exch1{};
    records::SymbolRecord sym0{}, sym1{};
    records::ReportEntry entry{};
    entry.Requests = requests.list;
    entry.Fills = fills.list;
    entry.ExchangeInfo = &exch0;
    entry.SecondExchangeInfo = &exch1;
    entry.SymbolRecord = &sym0;
    entry.SecondSymbolRecord = &sym1;
    TOrderReport report(&entry);

    EXPECT_EQ(&exch1, report.GetLegExchangeRecord(1));
    EXPECT_EQ(&sym0, report.GetLegSymbolRecord(0));
    // Two legs exist, so index 2 and index -1 both give nullptr instead of reading past the pair.
    EXPECT_EQ(nullptr, report.GetLegSymbolRecord(2));
    EXPECT_EQ(nullptr, report.GetLegExchangeRecord(-1));

    std::vector<void*> seen;
    EXPECT_TRUE(report.ForEachPendingRequest(Collect, &seen));
    EXPECT_EQ((std::vector<void*>{&waiting, &cancelled}), seen) << "flag clear: 'X' is visited too";
    // Set in the record without attaching again: the pending walk reads the flag each time it
    // runs. With it set, the request with status 'X' is left out.
    entry.SkipCancelled = 1;
    seen.clear();
    report.ForEachPendingRequest(Collect, &seen);
    EXPECT_EQ((std::vector<void*>{&waiting}), seen);
    seen.clear();
    // The flag is still set here, yet both requests are visited, because the plain request walk
    // ignores it.
    EXPECT_TRUE(report.ForEachRequest(Collect, &seen));
    EXPECT_EQ(2u, seen.size());
    // Cleared once for the next two walks, so the comparison after them shows both that the fill
    // was visited and that the error walk added nothing.
    seen.clear();
    EXPECT_TRUE(report.ForEachFill(Collect, &seen));
    EXPECT_TRUE(report.ForEachError(Collect, &seen)) << "an empty list is walked";
    EXPECT_EQ((std::vector<void*>{&fill}), seen);
    // A missing callback gives false even though there is a fill to visit.
    EXPECT_FALSE(report.ForEachFill(nullptr, &seen));
}

// The fields get different values, in many cases the number in the getter's name, so a getter
// bound to the wrong field shows up by its result.
TEST(StoreWrapperEntrust, FieldsByReportTag)
{
    records::EntrustRecord r{};
    std::strcpy(r.Text881, "WEB");
    std::strcpy(r.Text227, "n227");
    std::strcpy(r.Text226, "n226");
    std::strcpy(r.Price113, "18000.5");
    std::strcpy(r.StatusName, "s239");
    r.EffectiveQty = 120;
    r.CancelledQty = 121;
    // The names on the two sides differ here: MatchedQty is read by GetFilledQty, and LegNo
    // further down by GetTag34Value.
    r.MatchedQty = 38;
    r.RemainingQty = 112;
    // Negative on purpose: this quantity is signed, while the four quantities above it are
    // compared as unsigned numbers.
    r.Value105 = -105;
    r.Flag122 = 'Y';
    r.OrderTime = 93000123;
    r.TradeDate = 20240315;
    r.Time2 = 22;
    r.ExchangeTime = 23;
    r.Time4 = 39;
    r.Value108 = 108;
    r.LegNo = 34;
    r.Amount1 = 70;
    r.Amount2 = 71;
    r.Value81 = 81;
    r.Value82 = 82;
    TEntrust e(&r);
    EXPECT_EQ("WEB", e.GetSourceText());
    EXPECT_EQ("n227", e.GetOrderNoNote());
    EXPECT_EQ("n226", e.GetSheetNoNote());
    EXPECT_EQ("18000.5", e.GetMatchPrice());
    EXPECT_EQ("s239", e.GetStatusNote());
    EXPECT_EQ(120u, e.GetTag120Qty());
    EXPECT_EQ(121u, e.GetTag121Qty());
    EXPECT_EQ(38u, e.GetFilledQty());
    EXPECT_EQ(112u, e.GetTag112Qty());
    EXPECT_EQ(-105, e.GetTag105Qty());
    EXPECT_EQ('Y', e.GetDeletableFlag());
    EXPECT_EQ(93000123, e.GetTag20Time());
    EXPECT_EQ(20240315u, e.GetTradeDate());
    EXPECT_EQ(22, e.GetTag22Time());
    EXPECT_EQ(23, e.GetTag23Time());
    EXPECT_EQ(39, e.GetTag39Time());
    EXPECT_EQ(108, e.GetTag108Date());
    EXPECT_EQ(34, e.GetTag34Value());
    // The four amounts are checked through their sum, 70 + 71 + 81 + 82 = 304.
    EXPECT_EQ(70 + 71 + 81 + 82, e.GetTag70Amount() + e.GetTag71Amount() + e.GetTag81Amount() + e.GetTag82Amount());
}

// ShiftPoint multiplies by ten to the power of the tick entry's DisplayDP and RecoverPoint divides
// by it. With 2 places, 1.5 becomes 150 and 150 becomes 1.5 again.
TEST(StoreWrapperSymbol, PointShiftByTheTickEntrysDisplayPlaces)
{
    records::TTickBeatEntry tick{};
    records::SymbolRecord r{};
    std::strcpy(r.Key.sno, "2330");
    // The name equals the key's symbol text, which is what IsNameDifferent compares, so it answers
    // false until the name is changed below.
    std::strcpy(r.Name, "2330");
    TOrdSym sym(&r);
    EXPECT_FALSE(sym.IsNameDifferent());
    EXPECT_EQ(1.5, sym.ShiftPoint(1.5)) << "no tick entry: count 0";

    std::strcpy(r.Name, "台積電");
    tick.DisplayDP = 2;
    r.TickBeat = &tick;
    // Attached again after the record gained a tick entry, so that the wrapper takes up the new
    // number of places.
    sym.Attach(&r);
    EXPECT_TRUE(sym.IsNameDifferent());
    EXPECT_DOUBLE_EQ(150, sym.ShiftPoint(1.5));
    EXPECT_DOUBLE_EQ(1.5, sym.RecoverPoint(150));

    // As an unsigned byte -3 is stored as 253. A count with no power in the table leaves the price
    // unshifted, as a count of 0 does.
    tick.DisplayDP = static_cast<std::uint8_t>(-3); // outside the table of powers
    sym.Attach(&r);
    EXPECT_EQ(1.5, sym.ShiftPoint(1.5));

    records::ProductRecord product{};
    std::strcpy(product.Text64, "extra");
    EXPECT_EQ("extra", TAdvSymInfo(&product).GetExtraText());
    records::TFieldRefData field{};
    field.Enabled = 1;
    EXPECT_EQ(1, TFieldRef(&field).GetFlag());
}

// Two passwords match when both are present and equal over their whole length. The texts change
// behind the wrapper without a new Attach, and the next call sees the change.
TEST(StoreWrapperAccount, PasswordsAreComparedInPlace)
{
    records::AccountRecord mine{}, other{};
    TOrderAcct acct(&mine);
    EXPECT_FALSE(acct.HasPassword());
    EXPECT_FALSE(acct.IsSamePassword(&other)) << "no password on either side is not a match";
    std::strcpy(mine.LoginSecret, "secret");
    EXPECT_TRUE(acct.HasPassword());
    EXPECT_FALSE(acct.IsSamePassword(&other));
    // A missing other record counts as no match, so callers need not check it first.
    EXPECT_FALSE(acct.IsSamePassword(nullptr));
    std::strcpy(other.LoginSecret, "secret");
    EXPECT_TRUE(acct.IsSamePassword(&other));
    // One character longer here and one shorter below: a shared beginning is not a match in either
    // direction.
    std::strcpy(other.LoginSecret, "secret2");
    EXPECT_FALSE(acct.IsSamePassword(&other));
    std::strcpy(other.LoginSecret, "secre");
    EXPECT_FALSE(acct.IsSamePassword(&other));

    std::strcpy(mine.UserId, "A123456789");
    std::strcpy(mine.Text29, "王小明");
    EXPECT_EQ("A123456789", acct.GetIdText());
    EXPECT_EQ("王小明", acct.GetHolderName());

    records::AccountPairRecord pair{};
    // The key has three pieces joined by underscores, and the account is the middle one.
    std::strcpy(pair.PairKey, "9A00_0123456_F");
    EXPECT_EQ("0123456", TAcctPair(&pair).GetPairKeyAccount());
}

// The item's texts start one byte into the record, behind Seen.
TEST(StoreWrapperAccount, AccountItemsReadTheBlockAfterTheSeenByte)
{
    records::AccountRecord linked{};
    records::AccountItemRecord r{};
    // A non-zero byte here would appear at the front of the branch code if the block were read one
    // byte too early.
    r.Seen = 'x';
    std::strcpy(r.Item.BranchCode, "9A00");
    std::strcpy(r.Item.AccountNo, "0123456");
    r.Item.AccountType = 'T';
    std::strcpy(r.Item.Text29, "陳大文");
    r.Account = &linked;
    TAcctItem item(&r);
    EXPECT_EQ("9A00", item.GetBranchCode());
    EXPECT_EQ("0123456", item.GetAccountNo());
    EXPECT_EQ('T', item.GetAccountType());
    EXPECT_EQ("陳大文", item.GetHolderName());
    // The linked account comes back as the stored pointer itself, not as a copy.
    EXPECT_EQ(&linked, item.GetLinkedEntry());
}

// CopyTo replaces the target's fields, empty ones included, but leaves FirstFlag and SecondFlag as
// the target had them.
TEST(StoreWrapperTicket, CopyToKeepsTheTargetsFlags)
{
    TOrderForm source;
    source.Symbol = records::CodePageText("2330");
    source.OrderQty = 3;
    source.Side = 'B';
    source.Exchange = 1;
    source.FirstFlag = 7;
    TOrderForm target;
    target.FirstFlag = 0;
    target.SecondFlag = 0;
    // The source has no price, so this text must be gone after the copy; an empty source field
    // overwrites and does not mean "keep".
    target.Price = records::CodePageText("99");
    source.CopyTo(&target);
    EXPECT_EQ("2330", target.Symbol);
    EXPECT_EQ(3, target.OrderQty);
    EXPECT_EQ('B', target.Side);
    EXPECT_EQ(1, target.Exchange);
    EXPECT_TRUE(target.Price.empty());
    EXPECT_EQ(0, target.FirstFlag);
    EXPECT_EQ(0, target.SecondFlag);
    // A null target is accepted and ignored; the check is that the call returns.
    source.CopyTo(nullptr);
}

// Goes from a reserve to its details, then to a composite, a reserve detail and a symbol list,
// each walked through its own wrapper.
TEST(StoreWrapperReserve, ReservesTheirDetailsAndSymbols)
{
    records::PositionDetail used{}, gone{};
    used.InUse = 1;
    used.Market = 7;
    used.TradeType = '0';
    used.Side = 'S';
    used.ItemCode = 4;
    used.Value = 5;
    used.Amount = 100;
    OwnedList details;
    details.Add(&used);
    // InUse is 0 in this zeroed record, which is what makes the walk pass over it.
    details.Add(&gone);
    records::ReserveRecord r{};
    std::strcpy(r.AccountNo, "0123456");
    r.AccountType = 'F';
    // Read back by GetCategory, while GetMarket reads the Market field. In a position detail it is
    // GetExchange that reads Market.
    r.Exchange = 2;
    r.Market = 7;
    r.LegNo = 2;
    std::strcpy(r.Symbol, "TXFC4");
    r.Details = details.list;
    TReserveData reserve(&r);
    EXPECT_EQ("0123456", reserve.GetAccountNo());
    EXPECT_EQ('F', reserve.GetAccountType());
    EXPECT_EQ(2, reserve.GetCategory());
    EXPECT_EQ(7, reserve.GetMarket());
    EXPECT_EQ(2, reserve.GetLegNo());
    EXPECT_EQ("TXFC4", reserve.GetSymbol());
    std::vector<void*> seen;
    EXPECT_TRUE(reserve.ForEachDetail(Collect, &seen));
    ASSERT_EQ((std::vector<void*>{&used}), seen) << "details no longer in use are skipped";
    TPosData pos(&used);
    EXPECT_EQ(7, pos.GetExchange());
    EXPECT_EQ('0', pos.GetTradeMethod());
    EXPECT_EQ('S', pos.GetSide());
    EXPECT_EQ(4, pos.GetItemCode());
    EXPECT_EQ(5, pos.GetValue());
    EXPECT_EQ(100, pos.GetAmount());

    OwnedList legs;
    // A composite's legs are themselves reserve records, so the same record serves as the leg
    // here.
    legs.Add(&r);
    records::CompositeRecord combo{};
    combo.Market = 8;
    combo.Legs = legs.list;
    TCompositePos composite(&combo);
    EXPECT_EQ(8, composite.GetProductKind());
    seen.clear();
    EXPECT_TRUE(composite.ForEachLeg(Collect, &seen));
    EXPECT_EQ((std::vector<void*>{&r}), seen);

    records::PositionLine line{};
    line.InUse = 1;
    std::strcpy(line.Symbol, "TXO18000C4");
    OwnedList lines;
    lines.Add(&line);
    records::ReserveDetailRecord detail{};
    detail.Exchange = 2;
    detail.Lines = lines.list;
    TReserveDetail reserveDetail(&detail);
    EXPECT_EQ(2, reserveDetail.GetExchange());
    seen.clear();
    EXPECT_TRUE(reserveDetail.ForEachPosition(Collect, &seen));
    // Fatal on failure, because the next line takes the first element.
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("TXO18000C4", TPosDetail(static_cast<records::PositionLine*>(seen[0])).GetSymbol());

    // The two leading numbers reach the callback as one 32-bit value, the first in the low half: 1
    // and -1 make 0xFFFF0001, which is -65535 as a signed number.
    records::ReserveSymbolEntry entry{1, -1, "2330"};
    OwnedList symbols;
    symbols.Add(&entry);
    records::ReserveSymbols held{};
    held.Symbols = symbols.list;
    std::vector<std::string> keys;
    // The lambda captures nothing, so it can turn into the plain function pointer the walk takes;
    // the result vector travels through the last argument.
    EXPECT_TRUE(TReserveSyms(&held).ForEachSymbol(
        [](std::int32_t head, const char* code, void* list) {
            static_cast<std::vector<std::string>*>(list)->push_back(std::to_string(head) + ":" + code);
        },
        &keys));
    EXPECT_EQ((std::vector<std::string>{std::to_string(static_cast<std::int32_t>(0xFFFF0001u)) + ":2330"}), keys);
}

// One position detail of a securities reserve.
records::PositionDetail Detail(std::int32_t market, char method, char side, std::int32_t item, double value,
                               double amount = 0)
{
    records::PositionDetail d{};
    d.Market = market;
    d.TradeType = method;
    d.Side = side;
    d.ItemCode = item;
    d.Value = value;
    d.Amount = amount;
    // Needed in every fixture built here, since a reserve's detail walk skips details not in use.
    d.InUse = 1;
    return d;
}

// The stock summary of a reserve with these details.
bool Summarize(std::vector<records::PositionDetail>& ds, TStockPositionSummary& s)
{
    // The list points into the caller's vector, which must not grow during the call. List and
    // reserve end on return, and the tests read the summary afterwards.
    OwnedList details;
    for (auto& d : ds)
        details.Add(&d);
    records::ReserveRecord r{};
    r.Details = details.list;
    return SummarizeStockPosition(&r, &s);
}

// Market, trade method, side and item number together choose the field a detail goes to, and
// details for the same field add up: 5000 + 1000 gives 6000 in field 10.
TEST(StoreWrapperSummary, DetailsSumIntoTheNumberedFields)
{
    std::vector<records::PositionDetail> ds = {
        Detail(1, '0', 'B', 0, 5000), // cash of other markets: yesterday
        Detail(1, '0', 'B', 0, 1000), //   summed
        Detail(1, '0', 'S', 1, 2000), //   item 1 sell
        Detail(1, '0', 'B', 1, 300), //   item 1 buy
        Detail(1, '0', 'B', 2, 400), //   bought today
        Detail(3, '0', 'S', 1, 70), // cash of markets 3 and 13: item 1 sell
        Detail(13, '0', 'B', 4, 9), //   current buy, and the 3/13 current
        Detail(1, '1', 'B', 0, 10), // margin yesterday, no item 4: computed
        Detail(1, '1', 'B', 2, 3),         Detail(1, '1', 'S', 2, 1),
        Detail(1, '2', 'S', 4, 6), // short current as given
        Detail(1, '2', 'S', 14, 44), // item 14 of a sell-side detail
        Detail(1, '2', 'B', 15, 55), //   item 15 of a buy-side detail is ignored
        Detail(1, '1', 'S', 9, 8, 80.5), // item 9 of margin, with its amount per side
        Detail(1, '0', 'B', 10, 0, 10.25), // item 10 amount of a buy-side detail
        Detail(1, '9', 'B', 0, 99), // another trade method is ignored
    };
    TStockPositionSummary s;
    ASSERT_TRUE(Summarize(ds, s));
    // Reads the summary as an array of 32-bit integers, so that field[n] is field number n. This
    // needs the numbered fields to stay at the start of the struct, in order and without gaps.
    const auto* field = reinterpret_cast<const std::int32_t*>(&s);
    EXPECT_EQ(6000, field[10]);
    EXPECT_EQ(2000, field[14]);
    EXPECT_EQ(300, field[13]);
    EXPECT_EQ(400, field[15]);
    EXPECT_EQ(70, field[6]);
    // One detail feeds two fields: the 9 of market 13 counts in field 3 for markets 3 and 13, and
    // in field 0 as well.
    EXPECT_EQ(9, field[3]);
    EXPECT_EQ(9, field[0]);
    EXPECT_EQ(10 + 3 - 1, field[20]) << "margin current = yesterday + bought - sold";
    EXPECT_EQ(6, field[26]);
    EXPECT_EQ(44, field[17]);
    EXPECT_EQ(0, field[18]);
    EXPECT_EQ(8, s.Item9Margin);
    EXPECT_EQ(80.5, s.Item9AmountMarginSell);
    EXPECT_EQ(10.25, s.Item10AmountBuy);
    // 6000 from yesterday less 2000 sold leaves 4000.
    EXPECT_EQ(4000, ReserveCashFreeQty(s)) << "field 10 minus field 14";

    // The call reports failure but still clears the summary, so old figures cannot be taken for
    // current ones. The field pointer still looks at the same object.
    EXPECT_FALSE(SummarizeStockPosition(nullptr, &s));
    EXPECT_EQ(0, field[10]) << "the summary is cleared without a reserve";
    EXPECT_EQ(0, field[20]);
}

// A cash holding: its whole lots and odd shares together, at the server's prices weighted by
// their shares (a part without a price takes the other's), and its quantity as a trader counts it.
TEST(StoreWrapperSummary, ACashHoldingCountsWholeLotsAndOddSharesAtOneCost)
{
    struct Case {
        const char* what;
        std::vector<records::PositionDetail> details;
        std::int64_t shares;
        double cost; // NaN: none
        std::string text; // HoldingQuantityText with 1,000 shares a lot
    };
    const double none = std::numeric_limits<double>::quiet_NaN();
    // Item 4 carries the shares and item 5 the price; market 1 holds the whole lots, markets 3 and
    // 13 the odd shares. For both parts together: (1000 * 1000 + 500 * 1030) / 1500 = 1010.
    const Case cases[] = {
        {"whole lots alone", {Detail(1, '0', 'B', 4, 2000), Detail(1, '0', 'B', 5, 600)}, 2000, 600, "2"},
        {"odd shares alone", {Detail(3, '0', 'B', 4, 49), Detail(3, '0', 'B', 5, 1060)}, 49, 1060, "49股"},
        {"both parts at their prices",
         {Detail(1, '0', 'B', 4, 1000), Detail(1, '0', 'B', 5, 1000), Detail(13, '0', 'B', 4, 500),
          Detail(13, '0', 'B', 5, 1030)},
         1500,
         1010,
         "1,500股"},
        {"the odd part without a price",
         {Detail(1, '0', 'B', 4, 1000), Detail(1, '0', 'B', 5, 1066.5), Detail(3, '0', 'B', 4, 49)},
         1049,
         1066.5,
         "1,049股"},
        {"no price at all", {Detail(1, '0', 'B', 4, 3000)}, 3000, none, "3"},
        {"sold ahead", {Detail(1, '0', 'S', 4, 1000), Detail(1, '0', 'S', 5, 612)}, -1000, 612, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copied because the cases are const and Summarize takes a vector it may point into for
        // writing.
        std::vector<records::PositionDetail> ds = c.details;
        TStockPositionSummary s;
        ASSERT_TRUE(Summarize(ds, s));
        const TCashHolding h = CashHoldingOf(s);
        EXPECT_EQ(c.shares, h.Shares);
        // NaN is unequal even to itself, so a missing cost needs its own test instead of a
        // comparison.
        if (std::isnan(c.cost))
            EXPECT_TRUE(std::isnan(h.Cost)) << h.Cost;
        else
            EXPECT_DOUBLE_EQ(c.cost, h.Cost);
        // A multiple of the lot size prints as a number of lots, 2000 as "2". Otherwise the whole
        // quantity prints in shares with separators and the share sign, 1500 as "1,500股".
        EXPECT_EQ(c.text, HoldingQuantityText(h.Shares, 1000));
    }
    EXPECT_EQ("-1,500股", HoldingQuantityText(-1500, 1000));
    // A lot size of 0 means there are no lots: the number prints as it is, with no division and no
    // share sign.
    EXPECT_EQ("7", HoldingQuantityText(7, 0)) << "contracts";
}

} // namespace

} // namespace storewrappers_test
