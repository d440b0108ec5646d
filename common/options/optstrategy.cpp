/*
 * Turns a strategy type from 1 to 16 into its option legs and lists the months and strikes that
 * suit them. FillStrategyTemplate copies a row of a fixed table, and TOptStrategy keeps the result
 * beside the display names. OptionSort takes a template by value with a list of contract records,
 * reads them into entries, splits calls from puts and fills string lists from them. Filling months
 * clears the collected strikes and filling strikes collects them again, so months come before
 * strikes. Rebuild renews what was read from the records but keeps the chosen months and legs.
 */
#include "common/options/optstrategy.h"

#include "common/bindings/tongueboxinterface.h"
#include "common/options/option.h"
#include "common/orders/orderexch.h"
#include "common/records/quoterecords.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// One strategy's legs, with the relation that leg 1's strike must have to leg 2's. The seventh row
// is type 7: buy a call, sell a call, kRelationBelow, so K1 = 18000 with K2 = 18200 fits and the
// reverse does not.
struct TemplateRow {
    std::uint8_t legCount;
    std::uint8_t leg1Side, leg1CallPut;
    std::uint8_t leg2Side, leg2CallPut;
    std::uint8_t relation;
    std::uint8_t family;
    std::int32_t codes[4];
};

// The legs of strategy types 1-16, in type order.
constexpr TemplateRow kTemplates[16] = {
    {1, kLegBuy, kLegCall, kNoLeg, kNoLeg, kRelationOneLeg, kFamilySingleLeg, {6, 5, 0, 0}},
    {1, kLegBuy, kLegPut, kNoLeg, kNoLeg, kRelationOneLeg, kFamilySingleLeg, {2, 9, 0, 0}},
    {1, kLegSell, kLegCall, kNoLeg, kNoLeg, kRelationOneLeg, kFamilySingleLeg, {6, 3, 0, 0}},
    {1, kLegSell, kLegPut, kNoLeg, kNoLeg, kRelationOneLeg, kFamilySingleLeg, {1, 11, 0, 0}},
    {2, kLegBuy, kLegCall, kLegBuy, kLegPut, kRelationAtLeast, kFamilyStraddle, {5, 3, 3, 7}},
    {2, kLegSell, kLegCall, kLegSell, kLegPut, kRelationAtLeast, kFamilyStraddle, {9, 4, 3, 10}},
    {2, kLegBuy, kLegCall, kLegSell, kLegCall, kRelationBelow, kFamilyPriceSpread, {2, 4, 2, 2}},
    {2, kLegBuy, kLegPut, kLegSell, kLegPut, kRelationBelow, kFamilyPriceSpread, {0, 13, 0, 8}},
    {2, kLegBuy, kLegCall, kLegSell, kLegCall, kRelationAbove, kFamilyPriceSpread, {10, 0, 9, 1}},
    {2, kLegBuy, kLegPut, kLegSell, kLegPut, kRelationAbove, kFamilyPriceSpread, {1, 5, 1, 4}},
    {2, kLegBuy, kLegCall, kLegSell, kLegPut, kRelationAny, kFamilySyntheticPair, {4, 5, 4, 5}},
    {2, kLegSell, kLegCall, kLegBuy, kLegPut, kRelationAny, kFamilySyntheticPair, {4, 5, 4, 5}},
    {2, kLegSell, kLegCall, kLegBuy, kLegCall, kRelationTimeSpread, kFamilyTimeSpread, {8, 3, 8, 3}},
    {2, kLegSell, kLegPut, kLegBuy, kLegPut, kRelationTimeSpread, kFamilyTimeSpread, {0, 10, 0, 10}},
    {2, kLegBuy, kLegCall, kLegSell, kLegCall, kRelationTimeSpread, kFamilyTimeSpread, {8, 2, 8, 2}},
    {2, kLegBuy, kLegPut, kLegSell, kLegPut, kRelationTimeSpread, kFamilyTimeSpread, {0, 10, 0, 10}},
};

} // namespace

// A type outside 1-16 gives Type kStrategyNone and no legs, yet Valid is 1 there too, so Type is
// what tells an unknown strategy. A null tmpl is ignored.
void FillStrategyTemplate(std::uint8_t type, TStrategyTemplate* tmpl)
{
    if (!tmpl)
        return;
    // The early return below relies on this for LegCount and Codes, which it leaves at 0.
    std::memset(static_cast<void*>(tmpl), 0, sizeof(*tmpl));
    tmpl->Valid = 1;
    tmpl->Type = type;
    if (type < 1 || type > 16) {
        tmpl->Type = kStrategyNone;
        tmpl->Leg1Side = tmpl->Leg2Side = kNoLeg;
        tmpl->Leg1CallPut = tmpl->Leg2CallPut = kNoLeg;
        tmpl->Relation = kRelationNone;
        tmpl->Family = kFamilyNone;
        return;
    }
    // Types count from 1 and rows from 0: type 16 reads row 15, the last one.
    const TemplateRow& row = kTemplates[type - 1];
    tmpl->LegCount = row.legCount;
    tmpl->Leg1Side = row.leg1Side;
    tmpl->Leg2Side = row.leg2Side;
    tmpl->Leg1CallPut = row.leg1CallPut;
    tmpl->Leg2CallPut = row.leg2CallPut;
    tmpl->Relation = row.relation;
    tmpl->Family = row.family;
    for (int i = 0; i < 4; ++i)
        tmpl->Codes[i] = row.codes[i];
}

// ---------------------------------------------------------------------------------------------
// TOptStrategy

namespace {

// Indexed by strategy type, with the general name at 0. The order must match kBuiltInNames,
// because LoadNames uses one index for both.
constexpr int kNameIds[TOptStrategy::kNameCount] = {32735, 32526, 32525, 32574, 32573, 33318, 33317, 33601, 33938,
                                                    33602, 33939, 33311, 33312, 32761, 32760, 33931, 33932};
// Family names have no built-in text to fall back on, so a missing one stays empty.
constexpr int kFamilyNameIds[TOptStrategy::kFamilyNameCount] = {3063, 3741, 3696, 3697, 3479, 3474, 32428};

// Shared by all TOptStrategy objects. Each object copies its names when LoadNames runs, so a
// source set later does not change names already loaded.
StrategyTextSource g_textSource = nullptr;

std::string LanguageText(int id)
{
    // A source, once set, replaces the language library altogether: if it answers with an empty
    // text, the library is not asked.
    if (g_textSource)
        return g_textSource(id);
    // GetString is tested before the call because it can be null. That case and a null text both
    // end as an empty string, which LoadNames takes as missing.
    if (!tonguebox::GetString)
        return std::string();
    const char* text = tonguebox::GetString(id, 0);
    return text ? std::string(text) : std::string();
}

} // namespace

// Works from the table row, so a straddle reports kRelationAtLeast here, not the relation
// GetTemplate writes. Type 1 gives LegCount 1 and -1 for the side and call/put of leg 2.
TAG_OPTPOLICY LegPolicyOf(std::uint8_t type)
{
    TStrategyTemplate legs;
    FillStrategyTemplate(type, &legs);
    TAG_OPTPOLICY policy;
    // With every byte 0xFF, a signed integer field that is not assigned below reads -1, the same
    // mark the lambda gives for kNoLeg.
    std::memset(&policy, 0xFF, sizeof policy);
    const auto leg = [](std::uint8_t value) { return value == kNoLeg ? -1 : static_cast<std::int32_t>(value); };
    policy.LegCount = legs.LegCount;
    policy.Relation = legs.Relation;
    policy.Leg1CallPut = leg(legs.Leg1CallPut);
    policy.Leg2CallPut = leg(legs.Leg2CallPut);
    policy.Leg1Side = leg(legs.Leg1Side);
    policy.Leg2Side = leg(legs.Leg2Side);
    return policy;
}

void TOptStrategy::SetTextSource(StrategyTextSource source)
{
    g_textSource = source;
}

TOptStrategy::TOptStrategy(std::uint8_t type)
{
    LoadNames();
    // Must exist before SetStrategy, which reads template_->Family right after filling it.
    template_ = std::make_unique<TStrategyTemplate>();
    leg1_ = std::make_unique<TOption>();
    leg2_ = std::make_unique<TOption>();
    SetStrategy(type);
}

TOptStrategy::~TOptStrategy() = default;

// The names the strategy windows show when the language library has no text for a type: the
// position, a blank, and the market view it stands for (hints break the line at the blank).
constexpr const char* kBuiltInNames[TOptStrategy::kNameCount] = {
    "選擇權策略",
    "買進買權 預期大漲",
    "買進賣權 預期大跌",
    "賣出買權 預期不漲",
    "賣出賣權 預期不跌",
    "買進勒式 區間變盤",
    "賣出勒式 區間盤整",
    "買權多頭價差 預期小漲",
    "賣權多頭價差 預期小漲",
    "買權空頭價差 預期小跌",
    "賣權空頭價差 預期小跌",
    "買買權賣賣權 做多期貨",
    "賣買權買賣權 做空期貨",
    "買權時間價差 先盤後漲",
    "賣權時間價差 先盤後跌",
    "賣出時間價差 買權",
    "賣出時間價差 賣權",
};

void TOptStrategy::LoadNames()
{
    for (int i = 0; i < kNameCount; ++i) {
        names_[i] = LanguageText(kNameIds[i]);
        // The fallback is decided name by name, so library texts and built-in ones can stand side
        // by side.
        if (names_[i].empty())
            names_[i] = kBuiltInNames[i];
    }
    for (int i = 0; i < kFamilyNameCount; ++i)
        familyNames_[i] = LanguageText(kFamilyNameIds[i]);
}

// An index outside the table gives the general name at 0.
std::string TOptStrategy::GetName(int index) const
{
    return index >= 0 && index < kNameCount ? names_[index] : names_[0];
}

std::string TOptStrategy::GetSubName(int index) const
{
    return index >= 0 && index < kFamilyNameCount ? familyNames_[index] : familyNames_[0];
}

// type_ keeps the number as given, even when the template turns it into kStrategyNone. Refilling
// the template also undoes a relation that GetTemplate wrote into it.
void TOptStrategy::SetStrategy(std::uint8_t type)
{
    type_ = type;
    FillStrategyTemplate(type, template_.get());
    family_ = template_->Family;
}

// Returns the object's own template, not a copy. For a straddle the relation is rewritten in
// place: after SetStrategy(5) the table's kRelationAtLeast (K1 >= K2) becomes kRelationAbove (K1 >
// K2), or kRelationAny when family_ is kFamilyEqualStrikes.
TStrategyTemplate* TOptStrategy::GetTemplate()
{
    if (template_->Family == kFamilyStraddle) {
        if (family_ == kFamilyEqualStrikes)
            template_->Relation = kRelationAny;
        else if (family_ == kFamilyStraddle)
            template_->Relation = kRelationAbove;
    }
    return template_.get();
}

// ---------------------------------------------------------------------------------------------
// OptionSort

struct OptionSort::Entry {
    void* record = nullptr;
    std::string code;
    std::string month;
    double strike = 0.0;
    // Strikes are told apart by this text, not by the double above.
    std::string strikeText;
    bool counts = true; // an order symbol without a product record does not count for strikes
};

namespace {

// Quote field ids the sorter reads of quote records.
constexpr int kFieldSymbol = 331;
constexpr int kFieldSettlementMonth = 333;

// The whole text must be a number in range: "202403" passes, while "202403W2" stops at the W and
// fails. A failed call may still have written *value, so only the result tells whether to use it.
bool ParseWholeNumber(const std::string& text, int* value)
{
    if (text.empty())
        return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, *value);
    return ec == std::errc() && ptr == end;
}

// When one text begins the other, the shorter sorts first: "202403" before "202403W2". The casts
// matter because tolower is undefined for negative values, which UTF-8 bytes can be in a signed
// char.
int CompareNoCase(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Text that does not start with a number counts as 0, and anything after the number is ignored.
double ValueOfText(const std::string& text)
{
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? 0.0 : v;
}

// Strike lists are sorted as the boards always sorted them: a text sort, then an exchange pass
// over all pairs that leaves them in ascending numeric order.
template <typename Item>
void SortByValue(std::vector<Item>& items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return CompareNoCase(a.text, b.text) < 0; });
    // The test looks descending but the result ascends. From 3, 1, 2: i = 0 leaves the largest in
    // front, i = 1 gives 1, 3, 2 and i = 2 gives 1, 2, 3. Both texts are converted at every
    // comparison, so the cost grows with the square of the list.
    const std::size_t n = items.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (ValueOfText(items[j].text) > ValueOfText(items[i].text))
                std::swap(items[i], items[j]);
}

// With kRelationAbove, K1 = 18200 and K2 = 18000, leg 1 may take strikes over 18000 and leg 2
// strikes under 18200. Relations not named here accept every strike.
bool StrikeFits(std::uint8_t relation, bool firstLeg, double strike, double other)
{
    // Leg 1 is tested against K2 as given; leg 2 against K1 with the relation turned round.
    switch (relation) {
    case kRelationAtLeast:
        return firstLeg ? strike >= other : strike <= other;
    case kRelationAbove:
        return firstLeg ? strike > other : strike < other;
    case kRelationBelow:
        return firstLeg ? strike < other : strike > other;
    case kRelationAtMost:
        return firstLeg ? strike <= other : strike >= other;
    default:
        return true;
    }
}

} // namespace

OptionSort::OptionSort(const std::vector<void*>& symbols, std::uint8_t recordKind, TStrategyTemplate tmpl)
    : template_(tmpl), symbols_(symbols), recordKind_(recordKind)
{
    Build();
}

// Defined here because destroying the entries needs the complete Entry type.
OptionSort::~OptionSort() = default;

// Null is refused and leaves the earlier choice in place. The record is not checked against
// symbols_, which is why StrikeOf can also read a record it has no entry for.
void* OptionSort::SetLeg1Symbol(void* record)
{
    if (!record)
        return nullptr;
    leg1_ = record;
    return record;
}

void* OptionSort::SetLeg2Symbol(void* record)
{
    if (!record)
        return nullptr;
    leg2_ = record;
    return record;
}

std::string OptionSort::SetMonth1(const std::string& month)
{
    month1_ = month;
    return month1_;
}

std::string OptionSort::SetMonth2(const std::string& month)
{
    month2_ = month;
    return month2_;
}

void OptionSort::Build()
{
    for (void* record : symbols_) {
        // If a record is listed twice, emplace keeps the index of its first entry.
        entryIndex_.emplace(record, entries_.size());
        entries_.push_back(ReadEntry(record));
        const Entry& e = entries_.back();
        // The ninth character is the month letter, A to L for calls and later letters for puts:
        // "TXO18000C4" has C there and is a call. A shorter code yields '\0' and lands among the
        // calls.
        const char sideLetter = e.code.size() > 8 ? e.code[8] : '\0';
        (sideLetter > 'L' ? puts_ : calls_).push_back(record);

        const bool known = std::any_of(months_.begin(), months_.end(),
                                       [&](const Month& m) { return CompareNoCase(m.text, e.month) == 0; });
        if (known)
            continue;
        std::string numberText = e.month;
        // Only the number loses the weekly part: "202403W2" is listed under its full text with the
        // number 202403, the same number as its plain month.
        if (recordKind_ == kOrderSymbolRecords) {
            const std::size_t weekly = e.month.find('W');
            if (weekly != std::string::npos)
                numberText = e.month.substr(0, weekly);
        }
        int number = 0;
        // The month is then not offered, though its record stays in calls_ or puts_.
        if (!ParseWholeNumber(numberText, &number))
            continue;
        months_.push_back({e.month, number});
    }
    // Longer texts first, so a weekly month ("202403W2") comes before its plain month.
    std::stable_sort(months_.begin(), months_.end(), [](const Month& a, const Month& b) {
        if (a.text.size() != b.text.size())
            return a.text.size() > b.text.size();
        return CompareNoCase(a.text, b.text) < 0;
    });
}

// Build only appends, so everything it fills has to be emptied first. Pointers from Find end here,
// as they point into entries_.
void OptionSort::Rebuild()
{
    months_.clear();
    calls_.clear();
    puts_.clear();
    strikes_.clear();
    entries_.clear();
    entryIndex_.clear();
    Build();
}

OptionSort::Entry OptionSort::ReadEntry(void* record) const
{
    Entry e;
    e.record = record;
    if (!record)
        return e;
    // The record arrives untyped and the casts are unchecked, so recordKind_ must match what the
    // pointers really refer to.
    if (recordKind_ == kOrderSymbolRecords) {
        const TOrdSym symbol(static_cast<records::SymbolRecord*>(record));
        e.code = records::FieldText(symbol.GetKey().sno).bytes;
        e.month = plat::Cp950ToUtf8(symbol.GetContractMonthText().bytes);
        e.strike = symbol.GetStrike();
        e.strikeText = plat::Cp950ToUtf8(symbol.GetStrikeText().bytes);
        e.counts = symbol.GetAdvSymInfoRecord() != nullptr;
    } else {
        TOptSym symbol(static_cast<records::TQuoteSymbolRecord*>(record));
        e.code = symbol.GetText(kFieldSymbol).bytes;
        e.month = plat::Cp950ToUtf8(symbol.GetText(kFieldSettlementMonth).bytes);
        e.strike = symbol.GetStrike();
        char text[64];
        // Gives 18000.0 as "18000" and 17.5 as "17.5", so equal strikes get equal texts.
        std::snprintf(text, sizeof text, "%.15g", e.strike);
        e.strikeText = text;
    }
    return e;
}

const OptionSort::Entry* OptionSort::Find(void* record) const
{
    const auto it = entryIndex_.find(record);
    return it == entryIndex_.end() ? nullptr : &entries_[it->second];
}

double OptionSort::StrikeOf(void* record) const
{
    if (const Entry* e = Find(record))
        return e->strike;
    return ReadEntry(record).strike;
}

// Fills only months still empty, so a choice already made is kept. As longer texts sort first, the
// default is a weekly month when there is one.
void OptionSort::DefaultMonths(bool second)
{
    if (month1_.empty() && !months_.empty())
        month1_ = months_[0].text;
    if (second && month2_.empty() && months_.size() > 1)
        month2_ = months_[1].text;
}

void OptionSort::FillLegMonths(TStrings* list1, TStrings* list2)
{
    if (!list1 || !list2)
        return;
    if (symbols_.empty() || (calls_.empty() && puts_.empty()))
        Rebuild();
    if (symbols_.empty())
        return;
    const std::uint8_t family = template_.Family;
    const std::uint8_t type = template_.Type;
    // Besides 0 this refuses values above 127, those that are negative as signed bytes.
    if (family < 1 || family > 127 || type < 1 || type > 127)
        return;

    std::vector<Month> first;
    if (template_.Relation == kRelationTimeSpread) {
        // The last month cannot be the first leg, as none follows it. The emptiness test is needed
        // because end() - 1 is invalid on an empty vector.
        if (!months_.empty())
            first.assign(months_.begin(), months_.end() - 1);
        // The second list holds what follows month 1 in list order. With month 1 at index 1 it
        // starts at 2; with none chosen it starts at 1; with a month not in the list it starts at
        // 0 and offers all.
        std::size_t from = 1;
        if (!month1_.empty()) {
            from = 0;
            for (std::size_t i = 0; i < months_.size(); ++i)
                if (months_[i].text == month1_)
                    from = i + 1;
        }
        std::vector<Month> second;
        for (std::size_t i = from; i < months_.size(); ++i)
            second.push_back(months_[i]);
        EmitMonths(list1, first);
        EmitMonths(list2, second);
        DefaultMonths(true);
    } else {
        EmitMonths(list1, months_);
        DefaultMonths(false);
    }
    // Forces the next strike fill to collect anew for the months now chosen.
    strikes_.clear();
}

void OptionSort::FillMonths(TStrings* list1, TStrings* list2)
{
    if (!list1 || !list2)
        return;
    if (symbols_.empty() || (calls_.empty() && puts_.empty()))
        Rebuild();
    if (symbols_.empty())
        return;
    EmitMonths(list1, months_);
    EmitMonths(list2, months_);
    DefaultMonths(true);
    strikes_.clear();
}

// Appends to strikes_ without clearing it, so callers use it only while the list is empty.
void OptionSort::CollectStrikes(bool monthOneOnly)
{
    // Each strike once, with the record of the first call that has it.
    for (void* record : calls_) {
        const Entry* e = Find(record);
        if (!e || !e->counts)
            continue;
        if (monthOneOnly && e->month != month1_)
            continue;
        const bool seen =
            std::any_of(strikes_.begin(), strikes_.end(), [&](const Strike& s) { return s.text == e->strikeText; });
        if (!seen)
            strikes_.push_back({e->strikeText, record});
    }
}

void OptionSort::FillLegStrikes(TStrings* list1, TStrings* list2)
{
    if (!list1 || !list2)
        return;
    if (month1_.empty() || calls_.empty() || puts_.empty())
        Rebuild();
    const bool orderSymbols = recordKind_ == kOrderSymbolRecords;
    const std::uint8_t relation = template_.Relation;

    DefaultMonths(false);
    if (strikes_.empty()) {
        DefaultMonths(true);
        if (orderSymbols) {
            // Only strikes that month 1 offers both as a call and as a put.
            CollectStrikes(true);
            std::vector<Strike> both;
            for (const Strike& s : strikes_) {
                const bool hasPut = std::any_of(puts_.begin(), puts_.end(), [&](void* record) {
                    const Entry* e = Find(record);
                    return e && e->counts && e->month == month1_ && e->strikeText == s.text;
                });
                if (hasPut)
                    both.push_back(s);
            }
            strikes_ = std::move(both);
        } else {
            CollectStrikes(false);
        }
        SortByValue(strikes_);
    }

    // The default positions below need at least two strikes. With fewer, both legs are dropped and
    // both lists emptied.
    if (strikes_.size() < 2) {
        leg1_ = leg2_ = nullptr;
        EmitStrikes(list1, {});
        EmitStrikes(list2, {});
        return;
    }

    const std::size_t count = strikes_.size();
    std::size_t first = 0, second = 0;
    if (orderSymbols) {
        // The lower middle: index 3 for 7 strikes as well as for 8. With 8 strikes, kRelationAbove
        // starts at 7 and 3, kRelationBelow at 3 and 7, and kRelationAtLeast at 7 and 4.
        const std::size_t middle = count / 2 - (count % 2 == 0 ? 1 : 0);
        const bool equalStrikes = template_.Family == kFamilyEqualStrikes;
        if ((relation == kRelationAtLeast || relation == kRelationAbove) && !equalStrikes)
            first = count - 1;
        else if (relation == kRelationBelow)
            first = middle;
        if (relation == kRelationAbove)
            second = middle;
        else if (relation == kRelationBelow)
            second = count - 1;
        else if (relation == kRelationAtLeast && !equalStrikes)
            second = count / 2;
    } else {
        // Quote records start at the two lowest strikes, placed to satisfy a strict relation;
        // otherwise both legs start at the lowest.
        first = relation == kRelationAbove ? 1 : 0;
        second = relation == kRelationBelow ? 1 : 0;
    }
    // A leg already chosen is kept; the default only fills a gap.
    if (!leg1_)
        leg1_ = strikes_[first].record;
    if (!leg2_)
        leg2_ = strikes_[second].record;

    // One strike list serves both legs here, and list2 is left untouched.
    if (relation == kRelationTimeSpread) {
        EmitStrikes(list1, strikes_);
        return;
    }

    const double k1 = StrikeOf(leg1_);
    const double k2 = StrikeOf(leg2_);
    // Each leg's list is limited by the strike the other leg holds now, so a change of one leg
    // calls for a new fill. A leg that is neither call nor put gets an empty list.
    const auto pick = [&](std::uint8_t callPut, bool firstLeg, double other) {
        std::vector<Strike> out;
        const std::vector<void*>* side = callPut == kLegCall ? &calls_ : callPut == kLegPut ? &puts_ : nullptr;
        if (!side)
            return out;
        for (void* record : *side) {
            const Entry* e = Find(record);
            if (!e || !e->counts || e->month != month1_)
                continue;
            if (StrikeFits(relation, firstLeg, e->strike, other))
                out.push_back({e->strikeText, record});
        }
        SortByValue(out);
        return out;
    };
    EmitStrikes(list1, pick(template_.Leg1CallPut, true, k2));
    EmitStrikes(list2, pick(template_.Leg2CallPut, false, k1));
}

void OptionSort::FillStrikes(TStrings* list1, TStrings* list2)
{
    if (!list1 || !list2)
        return;
    if (month1_.empty() || calls_.empty() || puts_.empty())
        Rebuild();
    // While strikes are still held from an earlier fill, both lists are left as they are.
    if (!strikes_.empty())
        return;
    DefaultMonths(true);
    CollectStrikes(true);
    EmitStrikes(list1, strikes_);
    EmitStrikes(list2, strikes_);
    if (recordKind_ != kOrderSymbolRecords)
        SortByValue(strikes_);
}

// The object slot carries the month number itself, such as 202403, cast to a pointer. It must be
// cast back, never dereferenced or freed.
void OptionSort::EmitMonths(TStrings* list, const std::vector<Month>& months)
{
    list->BeginUpdate();
    list->Clear();
    for (const Month& m : months)
        list->AddObject(m.text, reinterpret_cast<void*>(static_cast<std::intptr_t>(m.number)));
    list->EndUpdate();
}

// The object slot is the contract record itself, borrowed from the caller's list, so it must
// outlive the entry shown.
void OptionSort::EmitStrikes(TStrings* list, const std::vector<Strike>& strikes)
{
    list->BeginUpdate();
    list->Clear();
    for (const Strike& s : strikes)
        list->AddObject(s.text, s.record);
    list->EndUpdate();
}
