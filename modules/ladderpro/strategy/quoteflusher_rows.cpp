// TQuoteFlusher: what a ladder row shows of the strategies at its price.
#include "modules/ladderpro/strategy/quoteflusher.h"

#include <cstdio>

namespace {

// Formats in two passes so no fixed buffer limits the text: the first snprintf measures, the
// second writes. Nothing checks the arguments against the form, so strings go in as c_str() and
// quantities as int.
std::string Format(const char* form, auto... args)
{
    // With a null buffer and size 0 snprintf writes nothing and returns the length without the
    // terminator. A negative return means failure, and the result is then an empty string.
    const int n = std::snprintf(nullptr, 0, form, args...);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    // The size passed is one more than text.size() because snprintf also writes a terminator; it
    // lands on the null that std::string keeps behind its last character.
    if (n > 0)
        std::snprintf(text.data(), text.size() + 1, form, args...);
    return text;
}

// Prices are compared as text, not as numbers: "100.0" and "100" are different rows. Callers must
// therefore pass the price formatted as the condition's text was.
bool Matches(const TFlushUnit& c, char side, const std::string& price)
{
    return c.Side == side && c.TriggerPriceText == price;
}

// "%s-%d," for those with a quantity; the last one alone (with its 0) when none has.
template <typename List, typename Quantity>
std::string NumberList(const List& list, Quantity quantity)
{
    // With A at 3 and B at 0 this gives "A-3,"; with both at 0 it gives "B-0,". The trailing comma
    // is left for the caller to strip or to use as a separator.
    std::string text;
    for (const auto* s : list)
        if (quantity(*s) != 0)
            text += Format("%s-%d,", s->Number.c_str(), quantity(*s));
    // back() needs an element, so an empty list is ruled out first and yields an empty string.
    if (text.empty() && !list.empty())
        text = Format("%s-%d,", list.back()->Number.c_str(), quantity(*list.back()));
    return text;
}

const char* const kWide = "　　　"; // three U+3000 blanks

} // namespace

// Returns borrowed pointers in the order of settings_, which still owns the settings. They must
// not be kept across a change that removes one.
std::vector<const TFlushSetting*> TQuoteFlusher::MatchedAt(int kind, char side, const std::string& price) const
{
    std::vector<const TFlushSetting*> found;
    for (const auto& p : settings_) {
        const TFlushSetting& s = *p;
        // A setting that has been reached is not filtered out here, so it still shows on its row
        // with quantity 0, while QuantityAt counts waiting ones.
        if (s.Removed || s.Kind != kind)
            continue;
        // A moving stop keeps its basis price in Cond1 and its stop in Cond2. Matching Cond1 as
        // well would list it on the row of the basis, where nothing is to be triggered.
        if ((kind != skMovingStop && Matches(s.Cond1, side, price)) || Matches(s.Cond2, side, price))
            found.push_back(&s);
    }
    return found;
}

std::vector<const TStopOrderSetting*> TQuoteFlusher::StopOrdersAt(int kind, char side, const std::string& price) const
{
    std::vector<const TStopOrderSetting*> found;
    for (const auto& p : stopOrders_)
        if (p->Kind == kind && p->Side == side && p->PriceText == price)
            found.push_back(p.get());
    return found;
}

// Unlike MatchedAt, this also counts a moving stop at its basis price. The || adds a setting once
// even when both of its conditions name the same side and price.
std::int32_t TQuoteFlusher::QuantityAt(int kind, char side, const std::string& price) const
{
    std::int32_t sum = 0;
    for (const auto& p : settings_)
        if (p->IsWaiting() && p->Kind == kind && (Matches(p->Cond1, side, price) || Matches(p->Cond2, side, price)))
            sum += p->Quantity;
    return sum;
}

// An OCO of quantity 2 with both conditions on the same side adds 2, not 4; with its conditions on
// different sides it adds 2 to each.
std::int32_t TQuoteFlusher::QuantityBySide(int kind, char side) const
{
    std::int32_t sum = 0;
    for (const auto& p : settings_)
        if (p->IsWaiting() && p->Kind == kind && (p->Cond1.Side == side || p->Cond2.Side == side))
            sum += p->Quantity;
    return sum;
}

// Adds what the stop-order settings still have open to the waiting price checks: 2 waiting and 4
// open give 6.
std::int32_t TQuoteFlusher::TotalBySide(int kind, char side) const
{
    std::int32_t sum = QuantityBySide(kind, side);
    for (const auto& p : stopOrders_)
        if (p->Kind == kind && p->Side == side)
            sum += p->OpenQty;
    return sum;
}

std::string TQuoteFlusher::NumbersAt(int kind, char side, const std::string& price) const
{
    std::string text = NumberList(MatchedAt(kind, side, price), [](const TFlushSetting& s) { return s.Quantity; });
    // Drops the comma NumberList leaves at the end; pop_back on an empty string is undefined,
    // hence the test.
    if (!text.empty())
        text.pop_back();
    return text;
}

// Puts the stop-order numbers before the price-check numbers. The comma left by NumberList joins
// the halves: "c-4," and "A-5" become "c-4,A-5".
std::string TQuoteFlusher::LabelsAt(int kind, char side, const std::string& price) const
{
    std::string text =
        NumberList(StopOrdersAt(kind, side, price), [](const TStopOrderSetting& s) { return s.OpenQty; });
    const std::string numbers = NumbersAt(kind, side, price);
    // When no price check follows, the joining comma would be left hanging, so it is removed:
    // "c-4," becomes "c-4".
    if (!numbers.empty())
        text += numbers;
    else if (!text.empty())
        text.pop_back();
    return text;
}

std::string TQuoteFlusher::StrategyHint(int kind, char side, const std::string& price) const
{
    const std::vector<const TFlushSetting*> settings = MatchedAt(kind, side, price);
    // Stays empty for the other kinds, so their hints depend on price checks alone.
    std::vector<const TStopOrderSetting*> stops;
    if (kind == skStopLimit || kind == skMovingStop)
        stops = StopOrdersAt(kind, side, price);
    // Leaves before any heading is written, so a row without a strategy gets an empty hint, not a
    // bare title.
    if (settings.empty() && stops.empty())
        return std::string();
    // Builds the trigger half of a condition line, such as ">= 100.5 執行 "; c is 1 or 2 and picks
    // Cond1 or Cond2.
    const auto group = [this](const TFlushSetting& s, int c) {
        const TFlushUnit& u = s.Condition(c);
        return OperatorText(u.Operator) + " " + u.TriggerPriceText + " 執行 ";
    };
    // Builds the order half: price, side and time in force. A limit price passes 0 and other price
    // kinds pass 1, which for class 'T' read ROD and IOC.
    const auto tail = [this](const TFlushSetting& s, int c) {
        const TFlushUnit& u = s.Condition(c);
        return PriceKindText(s, c) + ", " + SideText(u.Side) + ", " +
            TimeInForceText(s.ProductClass, s.PriceKind != pkLimit ? 1 : 0);
    };
    std::string text;
    switch (kind) {
    case skTouch:
        text = "## 策略模式：觸價 ##";
        for (const TFlushSetting* s : settings)
            text +=
                Format("\n\n數量：%d\n種類：%s\n", s->Quantity, TradeTypeText(s->ProductClass, s->TradeType).c_str()) +
                "條件：成交價 " + group(*s, 1) + tail(*s, 1) + "\n" + "狀態：" + s->Cond1.StatusText;
        break;
    case skOco:
        text = "## 策略模式：OCO ##";
        for (const TFlushSetting* s : settings)
            text += Format("\n\n編號：%s\n數量：%d\n種類：%s\n", s->Number.c_str(), s->Quantity,
                           TradeTypeText(s->ProductClass, s->TradeType).c_str()) +
                "條件：成交價 " + group(*s, 1) + tail(*s, 1) + "\n" + kWide + "或\n" + kWide + "成交價 " +
                group(*s, 2) + tail(*s, 2) + "\n" + "狀態：" + s->Cond1.StatusText + "/" + s->Cond2.StatusText;
        break;
    // Stop orders still waiting for fills come first and have no condition lines, since their
    // trigger prices are worked out from the fill price.
    case skStopLimit:
        text = "## 策略模式：停損停利 ##";
        for (const TStopOrderSetting* o : stops)
            text += Format("\n\n編號：%s\n數量：%d\n停損：%d 檔、停利：%d 檔", o->Number.c_str(), o->OpenQty,
                           o->StopLossTicks, o->TakeProfitTicks);
        for (const TFlushSetting* s : settings)
            text += Format("\n\n編號：%s\n數量：%d\n種類：%s\n停損：%d 檔、停利：%d 檔\n成本：%s\n", s->Number.c_str(),
                           s->Quantity, TradeTypeText(s->ProductClass, s->TradeType).c_str(), s->StopLossTicks,
                           s->TakeProfitTicks, s->CostPriceText.c_str()) +
                "條件：成交價 " + group(*s, 1) + "「停利」「" + tail(*s, 1) + "」\n" + kWide + "或\n" + kWide +
                "成交價 " + group(*s, 2) + "「停損」「" + tail(*s, 2) + "」\n" + "狀態：" + s->Cond1.StatusText + "/" +
                s->Cond2.StatusText;
        break;
    // Prints Cond2 and its status alone, because Cond1 is the moving basis and not a condition
    // that triggers.
    case skMovingStop:
        text = "## 策略模式：移動停損 ##";
        for (const TStopOrderSetting* o : stops)
            text += Format("\n\n編號：%s\n數量：%d\n停損：%d 檔", o->Number.c_str(), o->OpenQty, o->StopLossTicks);
        for (const TFlushSetting* s : settings)
            text += Format("\n\n編號：%s\n數量：%d\n種類：%s\n停損：%d 檔\n成本：%s\n", s->Number.c_str(), s->Quantity,
                           TradeTypeText(s->ProductClass, s->TradeType).c_str(), s->StopLossTicks,
                           s->CostPriceText.c_str()) +
                "條件：成交價 " + group(*s, 2) + "「停損」「" + tail(*s, 2) + "」\n" + "狀態：" + s->Cond2.StatusText;
        break;
    default:
        return std::string();
    }
    return text;
}

// Selects by the same rules as StrategyHint, so both hints name the same strategies for a row.
// Conditions and status are left out.
std::string TQuoteFlusher::DeleteHint(int kind, char side, const std::string& price) const
{
    const std::vector<const TFlushSetting*> settings = MatchedAt(kind, side, price);
    std::vector<const TStopOrderSetting*> stops;
    if (kind == skStopLimit || kind == skMovingStop)
        stops = StopOrdersAt(kind, side, price);
    if (settings.empty() && stops.empty())
        return std::string();
    std::string text;
    switch (kind) {
    case skTouch:
        text = "## 刪除策略模式：觸價 ##";
        for (const TFlushSetting* s : settings)
            text += Format("\n\n數量：%d\n種類：%s", s->Quantity, TradeTypeText(s->ProductClass, s->TradeType).c_str());
        break;
    case skOco:
        text = "## 刪除策略模式：OCO ##";
        for (const TFlushSetting* s : settings)
            text += Format("\n\n編號：%s\n數量：%d\n種類：%s", s->Number.c_str(), s->Quantity,
                           TradeTypeText(s->ProductClass, s->TradeType).c_str());
        break;
    // Both kinds list the same fields here, so they share a branch and differ in the heading
    // alone.
    case skStopLimit:
    case skMovingStop:
        text = kind == skStopLimit ? "## 刪除策略模式：停損停利 ##" : "## 刪除策略模式：移動停損 ##";
        for (const TStopOrderSetting* o : stops)
            text += Format("\n\n編號：%s\n數量：%d", o->Number.c_str(), o->OpenQty);
        for (const TFlushSetting* s : settings)
            text += Format("\n\n編號：%s\n數量：%d\n種類：%s", s->Number.c_str(), s->Quantity,
                           TradeTypeText(s->ProductClass, s->TradeType).c_str());
        break;
    default:
        return std::string();
    }
    return text;
}
