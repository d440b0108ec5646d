/*
 * Turns a report's fields into an editable order ticket and flattens that ticket into fixed-size
 * records. Data comes in through a temporary TEntrust wrapper, stays in the ticket's public
 * members, where a caller can change it, and goes out through ToOrderRecord or ToRecoverRecord.
 * Both refuse an incomplete ticket and fill a local record first, so the caller's record ends up
 * holding either the whole ticket or zeros. The two leading flags stand apart: reports do not feed
 * them, and copying between tickets keeps the target's own.
 */
#include "common/orders/orderform.h"

#include "common/orders/entrust.h"
#include "common/records/changerequest.h"
#include "common/records/orderrecords.h"

#include <cstdio>
#include <cstring>
#include <string>

using records::CodePageText;

TOrderForm::TOrderForm(records::EntrustRecord* report)
{
    AssignFromEntrust(report);
    // AssignFromEntrust does not touch the two flags, so refilling an existing ticket later keeps
    // whatever values they have by then.
    FirstFlag = 1;
    SecondFlag = 1;
}

void TOrderForm::AssignFromEntrust(records::EntrustRecord* report)
{
    const TEntrust e(report);
    BranchCode = e.GetBranchCode();
    AccountNo = e.GetAccountNo();
    AccountType = e.GetAccountType();
    // With no report the code is forced to 0 whatever the wrapper answers, so IsComplete() stays
    // false until a caller sets it.
    FunctionCode = report ? e.GetFunctionCode() : 0;
    OrderNo = e.GetOrderNo();
    SheetNo = e.GetSheetNo();
    TradeType = e.GetTradeType();
    ProductClass = e.GetProductClass();
    Exchange = e.GetExchange();
    SubExchange = e.GetSubExchange();
    Symbol = e.GetSymbol();
    OrderQty = e.GetOrderQty();
    CancelQty = e.GetCancelQty();
    Price = e.GetPrice();
    Side = e.GetSide();
    // Reset rather than read from the report, so a refill drops a value set for the earlier order;
    // the spare members below are treated alike.
    OpenClose = 0;
    SpareText = CodePageText();
    Tag100Flag = e.GetTag100Flag();
    TimeInForce = e.GetTimeInForce();
    CompoundCode = e.GetCompoundCode();
    SecondLeg = e.GetSecondLeg();
    BatchCode = e.GetBatchCode();
    // The named copy must outlive k, which points into its text.
    const CodePageText kind = e.GetOrderKindCode();
    const char* k = kind.c_str();
    OrderKind1 = k[0];
    // The second character is read only when the first is not the terminator: an empty text gives
    // 0 and 0, "A" gives 'A' and 0.
    OrderKind2 = k[0] ? k[1] : 0;
    Status = e.GetStatus();
    FilledQty = static_cast<std::int16_t>(e.GetFilledQty());
    Tag165Text = e.GetTag165Text();
    Tag166Value = e.GetTag166Value();
    SourceCode = e.GetSourceCode();
    SpareNumber = 0;
    OrderDate = e.GetOrderDate();
    TransactionNo = e.GetTransactionNo();
    SecondQty = e.GetSecondQty();
    StopType = e.GetStopType();
    StopPrice = e.GetStopPrice();
    PriceType = e.GetPriceType();
    TradeTypeMark = e.GetTradeTypeMark();
    Tag54Flag = e.GetTag54Flag();
    PriceChangeFlag = e.IsPriceChange();
    SecondSpareText = CodePageText();
    ChasePrice = e.GetChasePrice();
    FurtherFlag = e.GetFurtherFlag();
}

bool TOrderForm::IsComplete() const
{
    // Tests presence only: a ticket with OrderQty 0 still counts as complete.
    return FunctionCode != 0 && !Symbol.empty() && !Price.empty() && Side != 0;
}

namespace {

// Taking the field by array reference lets N follow the record's declaration; a plain pointer
// would lose the size that decides whether the text fits.
template <std::size_t N>
bool Put(char (&field)[N], const CodePageText& text)
{
    return records::CopyFixedText(field, text.bytes.data(), text.bytes.size());
}

} // namespace

bool TOrderForm::ToOrderRecord(records::TOrderRecord& record) const
{
    // Cleared before the first check, so that every early return leaves zeros behind.
    std::memset(&record, 0, sizeof record);
    if (!IsComplete())
        return false;

    // The second leg, cut at '_' (empty fields count): its second field is the second-leg
    // symbol, the first character of its third the second-leg side.
    char work[64] = {};
    if (!records::CopyFixedText(work, SecondLeg.bytes.data(), SecondLeg.bytes.size()))
        return false;
    std::string fields[3];
    {
        const std::string leg(work);
        std::size_t start = 0;
        // "A_XYZ_B" gives "A", "XYZ" and "B"; "A__B" leaves the symbol empty but still finds side
        // 'B'. Without any '_' the whole text lands in the first field, and symbol and side stay
        // empty.
        for (int i = 0; i < 3; ++i) {
            const auto cut = leg.find('_', start);
            fields[i] = leg.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
            if (cut == std::string::npos)
                break;
            start = cut + 1;
        }
    }
    const CodePageText legSymbol(fields[1]);

    records::TOrderRecord r{};
    r.Exchange = Exchange;
    r.SubExchange = SubExchange;
    r.Side = Side;
    r.OrderQty = static_cast<std::uint32_t>(OrderQty);
    r.SecondQty = static_cast<std::uint32_t>(SecondQty);
    // Going through unsigned char keeps a character of 0x80 or above positive where char is
    // signed; a direct cast would extend the sign.
    r.TradeType = static_cast<std::int16_t>(static_cast<unsigned char>(TradeType));
    r.ProductClass = ProductClass;
    r.SecondLegSide = fields[2].empty() ? 0 : fields[2][0];
    r.TradeTypeMark = TradeTypeMark;
    r.StopType = static_cast<std::int16_t>(StopType);
    r.OrderKind[0] = OrderKind1;
    r.OrderKind[1] = OrderKind2;
    r.Tag54Flag = Tag54Flag;
    r.SpareNumber = SpareNumber;
    r.FurtherFlag = FurtherFlag;
    const bool fits = Put(r.Symbol, Symbol) && Put(r.Price, Price) && Put(r.TimeInForce, TimeInForce) &&
        Put(r.CompoundCode, CompoundCode) && Put(r.SecondLegSymbol, legSymbol) && Put(r.PriceType, PriceType) &&
        Put(r.StopPrice, StopPrice) && Put(r.BatchCode, BatchCode) && Put(r.SpareText, SpareText) &&
        Put(r.ChasePrice, ChasePrice);
    if (!fits)
        return false;
    record = r;
    return true;
}

// Works in the same steps as ToOrderRecord, but also carries the cancel quantity and the
// price-change flag. Symbol and side must be set to pass IsComplete() although this record
// receives neither.
bool TOrderForm::ToRecoverRecord(records::ChangeRequest& record) const
{
    std::memset(&record, 0, sizeof record);
    if (!IsComplete())
        return false;
    records::ChangeRequest r{};
    r.FunctionCode = FunctionCode;
    r.CancelQty = CancelQty;
    r.OrderQty = OrderQty;
    r.SecondQty = SecondQty;
    r.OrderKind[0] = OrderKind1;
    r.OrderKind[1] = OrderKind2;
    r.ChangeFlag = PriceChangeFlag;
    r.Tag255 = FurtherFlag;
    r.Tag7 = SpareNumber;
    const bool fits = Put(r.Price, Price) && Put(r.TimeInForce, TimeInForce) && Put(r.PriceType, PriceType) &&
        Put(r.StopPrice, StopPrice) && Put(r.ChasePrice, ChasePrice);
    if (!fits)
        return false;
    record = r;
    return true;
}

void TOrderForm::CopyTo(TOrderForm* target) const
{
    if (!target || target == this)
        return;
    // The assignment below overwrites the whole object, flags included, so the target's are saved
    // first and put back afterwards. A member added to the class later is copied without a change
    // here.
    const std::int16_t first = target->FirstFlag;
    const std::int16_t second = target->SecondFlag;
    *target = *this;
    target->FirstFlag = first;
    target->SecondFlag = second;
}
