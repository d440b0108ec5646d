/*
 * Turns one order report record into typed readings without copying the whole of it.
 * TEntrust::Attach points the object at a record and caches its id and message; the getters,
 * mostly generated by two macros, go to the record on each call and fall back to a fixed value
 * when none is attached. The cached pair therefore shows the record as it was at Attach, the rest
 * as it is now. TOrderReportLock brackets such reads with LockOrderReport(true) and
 * LockOrderReport(false), so it must outlive them.
 */
#include "common/orders/entrust.h"

#include "common/base/charsetconverter.h"
#include "common/bindings/orderinterface.h"
#include "common/records/orderrecords.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

using records::CodePageText;
using records::FieldText;

// held_ is set only when the lock call was made. If the export is not bound here, the destructor
// must not send an unlock that matches no lock, even when the export has been bound meanwhile.
TOrderReportLock::TOrderReportLock()
{
    if (brokerlink::LockOrderReport) {
        brokerlink::LockOrderReport(true);
        held_ = true;
    }
}

TOrderReportLock::~TOrderReportLock()
{
    // The pointer is the one that locked: the link stays loaded while a window of it runs.
    if (held_ && brokerlink::LockOrderReport)
        brokerlink::LockOrderReport(false);
}

// The base constructor cannot reach this class's override, since virtual calls made during it stop
// at TAttendant. The qualified call here is what fills FId and FMessage.
TEntrust::TEntrust(records::EntrustRecord* record) : TAttendant(record)
{
    TEntrust::Attach(record);
}

const records::EntrustRecord* TEntrust::Rec() const
{
    return static_cast<const records::EntrustRecord*>(FRecord);
}

// The base call comes first because the lines after it go through Rec(), which reads FRecord. With
// a null record both cached values are reset, so nothing of the previous report stays behind.
void TEntrust::Attach(void* record)
{
    TAttendant::Attach(record);
    // The Owner pointer is kept as a plain number and is not followed here.
    FId = Rec() ? reinterpret_cast<std::intptr_t>(Rec()->Owner) : 0;
    FMessage = Rec() ? records::PointerText(Rec()->Message) : CodePageText();
}

#define TEXT_GETTER(name, field)                                                                                       \
    CodePageText TEntrust::name() const                                                                                \
    {                                                                                                                  \
        return Rec() ? FieldText(Rec()->field) : CodePageText();                                                       \
    }
// The last argument is the value without a record. The field is converted to the getter's type, so
// one field can serve two getters: MatchedQty is read signed by GetMatchQty and unsigned by
// GetFilledQty.
#define VALUE_GETTER(type, name, field, none)                                                                          \
    type TEntrust::name() const                                                                                        \
    {                                                                                                                  \
        return Rec() ? type(Rec()->field) : type(none);                                                                \
    }

TEXT_GETTER(GetBranchCode, BranchCode)
TEXT_GETTER(GetAccountNo, AccountNo)
VALUE_GETTER(char, GetAccountType, AccountType, 0)
VALUE_GETTER(char, GetStatus, Status, 0)
TEXT_GETTER(GetSourceCode, SourceCode)
TEXT_GETTER(GetOrderNo, OrderNo)
TEXT_GETTER(GetSheetNo, SheetNo)
TEXT_GETTER(GetTag165Text, Text165)
TEXT_GETTER(GetTransactionNo, TransactionNo)
TEXT_GETTER(GetBatchCode, BatchCode)
TEXT_GETTER(GetOrderKindCode, OrderKindCode)
VALUE_GETTER(std::int32_t, GetTag166Value, RouteValue, 0)
VALUE_GETTER(std::int16_t, GetExchange, Exchange, -1)
VALUE_GETTER(std::int16_t, GetSubExchange, SubExchange, -1)
TEXT_GETTER(GetSymbol, Symbol)
VALUE_GETTER(char, GetTradeType, TradeType, 0)
VALUE_GETTER(char, GetProductClass, ProductClass, 0)
VALUE_GETTER(char, GetFunctionCode, FunctionCode, 'I')
VALUE_GETTER(char, GetSide, Side, 0)
TEXT_GETTER(GetPrice, Price)
TEXT_GETTER(GetStopPrice, StopPrice)
TEXT_GETTER(GetChasePrice, ChasePrice)
VALUE_GETTER(std::int32_t, GetOrderQty, OrderQty, 0)
VALUE_GETTER(std::int32_t, GetCancelQty, CancelQty, 0)
VALUE_GETTER(std::int32_t, GetSecondQty, SecondQty, 0)
VALUE_GETTER(std::int32_t, GetMatchQty, MatchedQty, 0)
VALUE_GETTER(std::int32_t, GetLegNo, LegNo, 0)
VALUE_GETTER(std::int32_t, GetOrderDate, OrderDate, 0)
VALUE_GETTER(std::int32_t, GetStopType, StopType, 0)
VALUE_GETTER(char, GetTag54Flag, Decp, 0)
VALUE_GETTER(char, GetTag100Flag, Flag100, 0)
VALUE_GETTER(char, GetTradeTypeMark, TradeTypeMark, 0)
VALUE_GETTER(char, IsPriceChange, PriceChange, 0)
VALUE_GETTER(char, GetFurtherFlag, FurtherFlag, 0)
TEXT_GETTER(GetTimeInForce, TimeInForce)
TEXT_GETTER(GetCompoundCode, CompoundCode)
TEXT_GETTER(GetMatchKey, Text36)
TEXT_GETTER(GetSecondLeg, SecondLeg)
TEXT_GETTER(GetPriceType, PriceType)

// ---- the order data store's readings ----

CodePageText TEntrust::GetSourceText() const
{
    return Rec() ? ConvertOrderText(FieldText(Rec()->Text881)) : CodePageText();
}
TEXT_GETTER(GetOrderNoNote, Text227)
TEXT_GETTER(GetSheetNoNote, Text226)
TEXT_GETTER(GetMatchPrice, Price113)
TEXT_GETTER(GetStatusNote, StatusName)
VALUE_GETTER(std::uint32_t, GetTag120Qty, EffectiveQty, 0)
VALUE_GETTER(std::uint32_t, GetTag121Qty, CancelledQty, 0)
VALUE_GETTER(std::uint32_t, GetFilledQty, MatchedQty, 0)
VALUE_GETTER(std::uint32_t, GetTag112Qty, RemainingQty, 0)
VALUE_GETTER(std::int32_t, GetTag105Qty, Value105, 0)
VALUE_GETTER(std::uint8_t, GetDeletableFlag, Flag122, 0)
VALUE_GETTER(std::int32_t, GetTag20Time, OrderTime, 0)
VALUE_GETTER(std::uint32_t, GetTradeDate, TradeDate, 0)
VALUE_GETTER(std::int32_t, GetTag22Time, Time2, 0)
VALUE_GETTER(std::int32_t, GetTag23Time, ExchangeTime, 0)
VALUE_GETTER(std::int32_t, GetTag39Time, Time4, 0)
VALUE_GETTER(std::int32_t, GetTag108Date, Value108, 0)
VALUE_GETTER(std::int32_t, GetTag34Value, LegNo, 0)
VALUE_GETTER(double, GetTag70Amount, Amount1, 0)
VALUE_GETTER(double, GetTag71Amount, Amount2, 0)
VALUE_GETTER(double, GetTag81Amount, Value81, 0)
VALUE_GETTER(double, GetTag82Amount, Value82, 0)

#undef TEXT_GETTER
#undef VALUE_GETTER

namespace {

// Reads at most size bytes, so a field filled to its last byte needs no terminator. Only spaces
// are trimmed: " 660.00 " has its first digit at 1 and its last at 6, which gives six characters.
std::string TrimmedText(const char* field, std::size_t size)
{
    std::string text(field, strnlen(field, size));
    const std::size_t first = text.find_first_not_of(' ');
    // A field of blanks counts as empty; substr below would throw if first were npos.
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The same price: the same text, or the same number written with other decimals ("660", "660.00").
bool SamePrice(const std::string& a, const std::string& b)
{
    // A missing price equals nothing, so an order with neither price nor limits gets no limit
    // mark.
    if (a.empty() || b.empty())
        return false;
    // Equal texts match even when they are not numbers.
    if (a == b)
        return true;
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA);
    const double y = std::strtod(b.c_str(), &endB);
    // Both texts must be numbers to their very end: "660" and "660.00" both read as 660 and match,
    // while "660A" stops at the letter and does not. The tolerance absorbs rounding in the
    // doubles.
    return *endA == 0 && *endB == 0 && std::fabs(x - y) < 1e-9;
}

} // namespace

// The upper limit is tried first, so 'C' wins when both limits equal the price. With Price
// "660.00", Text43 "726" and Text45 "660" the first comparison fails and the second gives 'F'.
char TEntrust::GetLimitMark() const
{
    if (!Rec())
        return 'N';
    const std::string price = TrimmedText(Rec()->Price, sizeof Rec()->Price);
    if (SamePrice(price, TrimmedText(Rec()->Text43, sizeof Rec()->Text43)))
        return 'C';
    if (SamePrice(price, TrimmedText(Rec()->Text45, sizeof Rec()->Text45)))
        return 'F';
    return 'N';
}
