/*
 * Tests prices against strategy conditions, follows the orders sent with stops attached, and words
 * both for the log and hints. TFlushSetting::Evaluate compares a price with its conditions as
 * scaled integers and records the outcome in State and in the condition reached. TStopOrderSetting
 * takes orders in through OnOrderReport, and OnFill and CancelOrders then work on that same Orders
 * list, whose pointers it does not own. Open quantities are read afresh from brokerlink rather
 * than counted down, and its functions are tested for null before use.
 */
#include "modules/ladderpro/strategy/flushsetting.h"

#include "common/bindings/orderinterface.h"
#include "common/quotes/tickbeat.h"
#include "common/records/changerequest.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/recordtypes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Accepts a text only when strtod consumes it to the end: "12.5" passes, "12.5 " and "12.5x" do
// not. "nan" and "inf" parse as well, which is why isfinite is tested. After a false result value
// may already have been overwritten.
bool ReadsAsNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == 0 && end != text.c_str() && std::isfinite(value);
}

// The price text of a report without its leading sign letter.
std::string ReportPriceText(const records::EntrustRecord& r)
{
    const std::string price = records::FieldString(r.Price);
    return price.empty() ? price : price.substr(1);
}

template <std::size_t N, std::size_t M>
void CopyField(char (&to)[N], const char (&from)[M])
{
    // strnlen bounds the read in case the source fills its array without a closing zero. N - 1
    // keeps room for the one written here, and longer text is cut.
    const std::size_t n = std::min(N - 1, strnlen(from, M));
    std::memcpy(to, from, n);
    to[n] = 0;
}

} // namespace

void TFlushUnit::Reset()
{
    *this = TFlushUnit();
}

// The price is compared as text, so "1000" and "1000.0" count as different conditions. What has
// been reached so far plays no part.
bool TFlushUnit::SameCondition(const TFlushUnit& other) const
{
    return Operator == other.Operator && TriggerPriceText == other.TriggerPriceText && Side == other.Side;
}

void TFlushSetting::Reset()
{
    *this = TFlushSetting();
}

// Comparing scaled integers removes binary fraction noise: 0.1 + 0.2 and 0.3 differ as doubles,
// but both become 3 at one decimal. Decimals outside 0 to 9 are clamped, which also keeps the
// table index in range.
std::int64_t ScaledPrice(double price, int decimals)
{
    static const double kScale[10] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    return static_cast<std::int64_t>(price * kScale[std::clamp(decimals, 0, 9)] + 0.5);
}

// The result is also stored in State. A -1 only signals that the basis was passed: both trigger
// prices stay as they are here, and moving them is left to the caller.
std::int8_t TFlushSetting::Evaluate(std::int32_t time, int decimals, double price)
{
    // A reached setting answers 0 from then on, so it reports its trigger once.
    if (State > 0)
        return 0;
    const std::int64_t p = ScaledPrice(price, decimals);
    const std::int64_t t1 = ScaledPrice(Cond1.TriggerPrice, decimals);
    const std::int64_t t2 = ScaledPrice(Cond2.TriggerPrice, decimals);
    // opNone matches neither test, so an unused condition with its default price of 0 is never
    // reached.
    const auto reaches = [p](std::uint8_t op, std::int64_t t) {
        return (op == opGreaterEqual && p >= t) || (op == opLessEqual && p <= t);
    };
    std::int8_t result = 0;
    switch (Kind) {
    case skTouch:
        if (reaches(Cond1.Operator, t1))
            result = 1;
        break;
    case skOco:
    case skStopLimit:
        if (Cond1.Operator || Cond2.Operator) {
            // Condition 1 is tested first and wins if one price satisfies both.
            if (reaches(Cond1.Operator, t1))
                result = 1;
            else if (reaches(Cond2.Operator, t2))
                result = 2;
        }
        break;
    case skMovingStop:
        // The stop is tested before the adjustment. With Cond1 "> 500" and Cond2 "<= 495", a price
        // of 501 gives -1, 500 gives 0 because the basis test is strict, and 495 gives 2.
        if (reaches(Cond2.Operator, t2))
            result = 2;
        else if ((Cond1.Operator == opGreater && p > t1) || (Cond1.Operator == opLess && p < t1))
            result = -1;
        break;
    default:
        break;
    }
    // A later price that moves nothing turns -1 back into 0; IsWaiting accepts both.
    State = result;
    if (result == 1 || result == 2) {
        TFlushUnit& c = Condition(result);
        c.ReachedPrice = price;
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 9), price);
        c.ReachedPriceText = text;
        c.StatusText = "達成。" + TimeText(time) + " 成交價 " + c.ReachedPriceText + " " + OperatorText(c.Operator) +
            " " + c.TriggerPriceText;
    }
    return result;
}

// Leaves price untouched when it returns false, which is also the answer for skLadder. A condition
// other than 2 reads Cond1.
bool TFlushSetting::GetOrderTriggerPrice(int condition, double& price) const
{
    if (PriceKind != pkLimit || Kind < skTouch || Kind > skMovingStop)
        return false;
    price = Condition(condition).TriggerPrice;
    return true;
}

void TStopOrderSetting::Reset()
{
    // Saved first, because the assignment below sets Done to its default too.
    const std::uint8_t done = Done;
    *this = TStopOrderSetting();
    Done = done;
}

bool TStopOrderSetting::HasOrder(const records::ReportEntry* node) const
{
    return std::find(Orders.begin(), Orders.end(), node) != Orders.end();
}

std::int32_t TStopOrderSetting::OpenQuantity() const
{
    std::int64_t sum = 0;
    if (brokerlink::GetLeftQuantity)
        for (records::ReportEntry* node : Orders)
            sum += brokerlink::GetLeftQuantity(node);
    // Divided after summing, so partial lots add up: two orders of 1,500 with a Unit of 1,000 make
    // 3 lots, where dividing each would give 2. A Unit below 1 counts as 1.
    return static_cast<std::int32_t>(sum / (Unit > 0 ? Unit : 1));
}

// An unknown order is either taken in or rejected; a held one updates the price or leaves the
// list. Done is not changed here, as OnFill derives it.
bool TStopOrderSetting::OnOrderReport(records::ReportEntry* node, bool noAttach)
{
    if (!node || !node->Main)
        return false;
    const records::EntrustRecord& r = *node->Main;
    if (!HasOrder(node)) {
        // Only an order sent for this setting is taken; any other report of the same side and
        // price (another window's order) stays with its owner.
        if (noAttach || Done || Cancelling || Awaiting <= 0)
            return false;
        if (r.Side != Side || r.TradeType != TradeType || ReportPriceText(r) != PriceText)
            return false;
        // Each order taken in uses up one awaited report, so matching reports beyond the number
        // sent are turned away.
        Orders.push_back(node);
        --Awaiting;
    } else if (r.FunctionCode == 'C') {
        // PriceText is shared by the whole setting, so a price change on one order replaces it for
        // the others too.
        if (r.PriceChange == 'Y' && (r.Status == 'Y' || r.Status == 'X'))
            PriceText = ReportPriceText(r);
    } else if (r.FunctionCode == 'D') {
        // Only an accepted delete that left nothing working lets go of the order: a refused one
        // leaves it working, and its stops still count.
        const std::int32_t left = brokerlink::GetLeftQuantity ? brokerlink::GetLeftQuantity(node) : 0;
        if (r.Status == 'Y' && left == 0)
            Orders.erase(std::find(Orders.begin(), Orders.end(), node));
    }
    // Recomputed from the link, so a repeated report does not count twice.
    OpenQty = OpenQuantity();
    return true;
}

bool TStopOrderSetting::OnFill(records::EntrustRecord* fill, std::string& priceText, records::TTickBeatEntry* tick,
                               std::int32_t& lots)
{
    if (!fill || fill->MatchedQty == 0)
        return false;
    auto* node = static_cast<records::ReportEntry*>(fill->Owner);
    // Membership is checked by pointer before node is dereferenced, so a null or foreign Owner
    // ends here.
    if (!HasOrder(node) || !node->Main)
        return false;
    const std::string code = records::FieldString(node->Main->CompoundCode);
    if (code.size() < 10)
        return false;
    const std::int32_t unit = Unit > 0 ? Unit : 1;
    const std::string fillPrice = records::FieldString(fill->Price113);
    // Characters 8 and 9 of the code choose the case: "00" takes the fill's own price, anything
    // else needs two legs.
    if (code.compare(7, 2, "00") == 0) {
        priceText = fillPrice;
        lots = fill->MatchedQty / unit;
    } else {
        double p2 = 0;
        // A leg 1 fill returns false, so a spread is reported once, with leg 2. Its partner is the
        // leg 1 fill in node->Fills with the same Text36. With leg 1 at 500 and leg 2 at 503.5,
        // the price formatted is 3.5.
        if (fill->LegNo != 2 || !ReadsAsNumber(fillPrice, p2))
            return false;
        double p1 = 0;
        bool found = false;
        const std::int32_t count = node->Fills ? records::RecordListCount(node->Fills) : 0;
        for (std::int32_t i = 0; i < count && !found; ++i) {
            const auto* leg = static_cast<const records::EntrustRecord*>(records::RecordListItem(node->Fills, i));
            if (leg && leg->MatchedQty != 0 && leg->LegNo == 1 &&
                records::FieldView(leg->Text36) == records::FieldView(fill->Text36) &&
                ReadsAsNumber(records::FieldString(leg->Price113), p1))
                found = true;
        }
        if (!found || p1 == 0)
            return false;
        TTickBeat beat(tick);
        priceText = beat.FormatPrice(p2 - p1, nullptr, false);
        lots = fill->MatchedQty / unit;
    }
    OpenQty = OpenQuantity();
    // Set both ways: Done returns to 0 if the orders still show open quantity.
    Done = OpenQty == 0 ? 1 : 0;
    return true;
}

// A return of 0 has two meanings, told apart by code: 0 there means nothing was left to delete,
// another value means the request was refused. Without a RecoverOrder function the answer is -1.
std::int32_t CancelRemaining(records::ReportEntry* node, std::int32_t* code)
{
    if (code)
        *code = 0;
    const std::int32_t left = node && brokerlink::GetLeftQuantity ? brokerlink::GetLeftQuantity(node) : 0;
    if (left <= 0)
        return 0;
    records::ChangeRequest request{};
    request.FunctionCode = 'D';
    request.OrderQty = 0;
    request.CancelQty = left;
    request.ChangeFlag = 'N';
    if (node->Main) {
        CopyField(request.Price, node->Main->Price);
        CopyField(request.TimeInForce, node->Main->TimeInForce);
        CopyField(request.PriceType, node->Main->PriceType);
    }
    const std::int32_t answer = brokerlink::RecoverOrder ? brokerlink::RecoverOrder(node, &request) : -1;
    if (code)
        *code = answer;
    return answer == 0 ? left : 0;
}

// Returns true even if each delete was refused. Orders keeps its entries, since OnOrderReport
// drops them when the delete is reported.
bool TStopOrderSetting::CancelOrders(std::string& text, int* refused, std::int32_t* code)
{
    if (Orders.empty()) {
        text = "--";
        return false;
    }
    text.clear();
    const std::int32_t unit = Unit > 0 ? Unit : 1;
    for (records::ReportEntry* node : Orders) {
        std::int32_t answer = 0;
        const std::int32_t cancelled = CancelRemaining(node, &answer);
        if (answer != 0) {
            // refused is added to and code is written only on a refusal, so the caller must set
            // both beforehand.
            if (refused)
                ++*refused;
            if (code)
                *code = answer;
        }
        const records::EntrustRecord* r = node ? node->Main : nullptr;
        char part[96];
        // Quantities are printed in lots, and a refused delete shows 0.
        std::snprintf(part, sizeof part, "%s:%s:%d,", r ? records::FieldString(r->SheetNo).c_str() : "",
                      r ? records::FieldString(r->OrderNo).c_str() : "", cancelled / unit);
        text += part;
    }
    return true;
}

const char* KindName(int kind)
{
    // Indexed by the sk constants, so the order must follow that enum.
    static const char* const kNames[5] = {"搶價下單", "觸價", "OCO", "停損停利", "移動停損"};
    return kind >= 0 && kind < 5 ? kNames[kind] : "";
}

std::string OperatorText(int op)
{
    // Indexed by the op constants; opNone and unknown values share "--".
    static const char* const kOps[6] = {"--", ">", "<", "=", ">=", "<="};
    return op >= 1 && op <= 5 ? kOps[op] : "--";
}

std::string SideText(char side)
{
    return side == 'B' ? "買進" : side == 'S' ? "賣出" : "--";
}

// The same letter reads differently by product: '1' is 融資 under 'C' but 平倉 under 'S'.
std::string TradeTypeText(char productClass, char tradeType)
{
    switch (productClass) {
    case 'C':
        switch (tradeType) {
        case '0':
            return "現股";
        case '1':
        case '3':
            return "融資";
        case '2':
        case '4':
            return "融券";
        case '7':
            return "現沖";
        default:
            return "";
        }
    case 'D':
    case 'E':
    case 'F':
    case 'L':
        return "現股";
    case 'O':
    case 'S':
    case 'T':
        switch (tradeType) {
        case '0':
            return "新倉";
        case '1':
            return "平倉";
        case '9':
            return "自動";
        case 'Y':
            return "當沖";
        default:
            return "--";
        }
    default:
        return "";
    }
}

std::string StateText(int state)
{
    // -1 counts as not reached, because a moving stop that was just adjusted is still waiting.
    const char* form = state == 0 || state == -1 ? "未達成(Code=%d)"
        : state == 1 || state == 2               ? "已達成(Code=%d)"
                                                 : "未定義(Code=%d)";
    char text[48];
    std::snprintf(text, sizeof text, form, state);
    return text;
}

std::string TimeText(std::int32_t hhmmss)
{
    char text[32];
    // 93005 becomes 09:30:05.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
    return text;
}

std::string TimeInForceText(char productClass, int index)
{
    if (productClass != 'O' && productClass != 'S' && productClass != 'T')
        return " -- ";
    static const char* const kWords[3] = {"ROD", "IOC", "FOK"};
    return index >= 0 && index < 3 ? kWords[index] : "ROD";
}

// For 'C', 融資 ('1', '3') closes with '2' and 融券 ('2', '4') with '1'; the rest, '7' included, give
// '0'. 'O', 'S' and 'T' give '9' whatever the opening type was.
char CloseTradeType(char productClass, char tradeType)
{
    if (productClass == 'C') {
        if (tradeType == '1' || tradeType == '3')
            return '2';
        if (tradeType == '2' || tradeType == '4')
            return '1';
        return '0';
    }
    if (productClass == 'O' || productClass == 'S' || productClass == 'T')
        return '9';
    return '0';
}

std::string StrategyNumber(std::int32_t n)
{
    if (n < 0)
        n = 0;
    std::string text(1, static_cast<char>('A' + n % 26));
    n /= 26;
    // The last and middle letters stand for 0 to 25 as A to Z, but the leading one for 1 to 25 as
    // A to Y, hence the - 1 below. 702 gives A and leaves 27, the loop puts B in front and leaves
    // 1, and the final A makes ABA.
    while (n > 25) {
        text.insert(text.begin(), static_cast<char>('A' + n % 26));
        n /= 26;
    }
    if (n != 0)
        text.insert(text.begin(), static_cast<char>('A' + n - 1));
    return text;
}

bool IsNoValue(std::int32_t value)
{
    return value == -1;
}

bool IsNoPrice(double price)
{
    // NaN is unequal even to itself, so == could not find it.
    return std::isnan(price);
}
