/*
 * Lists and orders the brokers' quotes of an over-the-counter symbol and reads one broker's
 * directory entry. A listing of TOtcSymbol goes through ListQuotes, which filters and sorts record
 * pointers under the record fields lock and hands them to the callback once the lock is let go. A
 * listed record can be attached to a TOtcBroker, whose Refresh looks up the broker's line in the
 * owning symbol's directory. Keys and directory texts are copies taken on attaching or refreshing,
 * while prices, volumes and times are read from the record at each call.
 */
#include "common/quotes/otcsymbol.h"

#include "common/base/delimitedtext.h"
#include "common/quotes/relinfo.h"
#include "common/quotes/symbol.h"
#include "common/records/boardrecords.h"
#include "platform/core/namedlock.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

using records::CodePageText;
using records::FieldText;
using records::FieldView;
using records::TBrokerQuote;
using records::TRecommendSymbol;

namespace {

// The printed form the price order compares. The field is read only up to its own width, so a
// text without its terminating NUL never runs past the record.
std::string PriceSortText(std::string_view price)
{
    // Without a "." find gives npos and substr keeps the whole text, so "12" splits into "12" and
    // the fraction "0".
    const std::size_t dot = price.find('.');
    const std::string whole(price.substr(0, dot));
    const std::string fraction = dot == std::string_view::npos ? std::string("0") : std::string(price.substr(dot + 1));
    char buffer[64];
    // Right-aligning the integer part puts digits of equal weight under each other: "9.5" against
    // "12.5" is decided where a padding space meets the "1", and the space is the smaller byte.
    const int n = std::snprintf(buffer, sizeof buffer, "%9s.%-4s", whole.c_str(), fraction.c_str());
    // snprintf returns the length the full text would have had, or a negative number on failure,
    // so n is clamped to what the buffer can hold, 63 characters.
    return std::string(buffer, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
}

int ComparePriceTexts(std::string_view a, std::string_view b)
{
    return PriceSortText(a).compare(PriceSortText(b));
}

// The directory line's name part, the text before its first "=".
std::string_view LineName(std::string_view line)
{
    // A line without "=" is taken whole as the name.
    return line.substr(0, line.find('='));
}

using QuoteList = std::vector<TBrokerQuote*>;

} // namespace

int CompareBidPrice(const TBrokerQuote* a, const TBrokerQuote* b)
{
    return ComparePriceTexts(FieldView(a->BidPrice), FieldView(b->BidPrice));
}

int CompareAskPrice(const TBrokerQuote* a, const TBrokerQuote* b)
{
    return ComparePriceTexts(FieldView(a->AskPrice), FieldView(b->AskPrice));
}

void AppendBrokerQuote(TBrokerQuote* quote, void* list)
{
    if (list)
        static_cast<QuoteList*>(list)->push_back(quote);
}

// ---- TOtcSymbol -------------------------------------------------------------------------------------

TOtcSymbol::TOtcSymbol(TRecommendSymbol* record) : TAttendant(record)
{
    // While the base constructor runs, virtual calls do not reach this class, so the key is loaded
    // here as well as in Attach.
    UpdateKey();
}

const TRecommendSymbol* TOtcSymbol::Rec() const
{
    return static_cast<const TRecommendSymbol*>(FRecord);
}

void TOtcSymbol::Attach(void* record)
{
    // UpdateKey reads the record through FRecord, so the base class has to take it first.
    TAttendant::Attach(record);
    UpdateKey();
}

void TOtcSymbol::UpdateKey()
{
    // Cleared first, so that attaching null does not leave the former symbol's key behind.
    FKey = {};
    if (Rec())
        FKey = Rec()->Key;
}

namespace {

// The brokers' quotes of a symbol that pass `take`, in the order of `compare` (none: as listed),
// handed to the callback. The link's frame thread adds brokers and writes their quotes under the
// record fields lock: the list is taken under it, and the callbacks run after.
bool ListQuotes(const TRecommendSymbol* symbol, TBrokerQuoteCallback callback, void* list,
                bool (*take)(const TBrokerQuote&), int (*compare)(const TBrokerQuote*, const TBrokerQuote*))
{
    // False means that nothing could be listed at all; a symbol whose brokers have no matching
    // quote still gives true, with no callback made.
    if (!callback || !symbol)
        return false;
    QuoteList quotes;
    {
        TLockGuard fields(SymbolRecordFieldsLock());
        for (const records::TBrokerLine& line : symbol->Brokers)
            if (line.Quote && take(*line.Quote))
                quotes.push_back(line.Quote);
        // Quotes of equal price may come out in either order, since std::sort is not stable.
        if (compare)
            std::sort(quotes.begin(), quotes.end(),
                      [compare](const TBrokerQuote* a, const TBrokerQuote* b) { return compare(a, b) < 0; });
    }
    // The callbacks get the store's own records, not copies, and must not free them.
    for (TBrokerQuote* quote : quotes)
        callback(quote, list);
    return true;
}

} // namespace

bool TOtcSymbol::ListBrokers(TBrokerQuoteCallback callback, void* list) const
{
    return ListQuotes(
        Rec(), callback, list, [](const TBrokerQuote&) { return true; }, nullptr);
}

bool TOtcSymbol::ListBids(TBrokerQuoteCallback callback, void* list) const
{
    // The time decides whether a bid exists; the price text is not looked at.
    return ListQuotes(
        Rec(), callback, list, [](const TBrokerQuote& q) { return q.BidTime != 0; }, CompareBidPrice);
}

bool TOtcSymbol::ListAsks(TBrokerQuoteCallback callback, void* list) const
{
    return ListQuotes(
        Rec(), callback, list, [](const TBrokerQuote& q) { return q.AskTime != 0; }, CompareAskPrice);
}

// ---- TOtcBroker -------------------------------------------------------------------------------------

TOtcBroker::TOtcBroker(TBrokerQuote* record) : TAttendant(record)
{
    Refresh();
}

const TBrokerQuote* TOtcBroker::Rec() const
{
    return static_cast<const TBrokerQuote*>(FRecord);
}

void TOtcBroker::Attach(void* record)
{
    TAttendant::Attach(record);
    Refresh();
}

void TOtcBroker::Refresh()
{
    // Everything is reset before the early returns below, so a broker without record, owner or
    // directory line shows empty texts and Shown true, never the values of the previous record.
    Key = {};
    Name = CodePageText();
    Contact = CodePageText();
    Phone = CodePageText();
    Shown = true;
    const TBrokerQuote* quote = Rec();
    if (!quote)
        return;
    Key = quote->Key;
    const TRecommendSymbol* owner = quote->Owner;
    if (!owner)
        return;
    const std::string_view id = FieldView(quote->BrokerId);
    std::string text;
    {
        TLockGuard fields(SymbolRecordFieldsLock()); // the frame thread adds brokers under it
        const auto line = std::find_if(owner->Brokers.begin(), owner->Brokers.end(),
                                       [&](const records::TBrokerLine& b) { return LineName(b.Line) == id; });
        if (line == owner->Brokers.end())
            return;
        // Copied while the lock is held: once it is released the frame thread may add brokers, and
        // the iterator could then point into moved storage.
        text = line->Line;
    }
    const std::size_t eq = text.find('=');
    // Both views point into the local text, which outlives them; a line without "=" gives an empty
    // value.
    const std::string_view value = eq == std::string::npos ? std::string_view() : std::string_view(text).substr(eq + 1);
    const std::vector<std::string> fields = SplitDelimitedText(value, ',');
    if (fields.size() > 0)
        Name = CodePageText(fields[0]);
    if (fields.size() > 1)
        Contact = CodePageText(fields[1]);
    if (fields.size() > 2)
        Phone = CodePageText(fields[2]);
    // The fields are name, contact, phone, date and flag, so index 4 is the flag; a shorter line
    // leaves the remaining members at their reset values.
    if (fields.size() > 4)
        Shown = fields[4] == "Y";
    if (!Name.empty())
        Name = ConvertQuoteText(Name);
    if (!Contact.empty())
        Contact = ConvertQuoteText(Contact);
}

CodePageText TOtcBroker::GetBrokerId() const
{
    return Rec() ? FieldText(Rec()->BrokerId) : CodePageText();
}
std::int32_t TOtcBroker::GetBidTime() const
{
    return Rec() ? Rec()->BidTime : 0;
}
CodePageText TOtcBroker::GetBidPrice() const
{
    return Rec() ? FieldText(Rec()->BidPrice) : CodePageText();
}
CodePageText TOtcBroker::GetBidVolume() const
{
    return Rec() ? FieldText(Rec()->BidVolume) : CodePageText();
}
std::int32_t TOtcBroker::GetAskTime() const
{
    return Rec() ? Rec()->AskTime : 0;
}
CodePageText TOtcBroker::GetAskPrice() const
{
    return Rec() ? FieldText(Rec()->AskPrice) : CodePageText();
}
CodePageText TOtcBroker::GetAskVolume() const
{
    return Rec() ? FieldText(Rec()->AskVolume) : CodePageText();
}
