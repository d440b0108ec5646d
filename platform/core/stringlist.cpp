/*
 * Keeps ordered lists of strings, each with an untyped object pointer that is stored but not
 * freed, and converts them to and from line text, name/value lines, delimited text, files and
 * streams. TStrings builds this on a few primitives such as Count, Get, Insert and Delete;
 * TStringList supplies them over items_ and adds sorting, binary search and duplicate handling.
 * Changes to items_ are bracketed by Changing and Changed, which stay silent inside a
 * BeginUpdate/EndUpdate block, so a bulk load is told once before and once after.
 */
#include "platform/core/stringlist.h"

#include "platform/core/atomicfile.h"
#include "platform/core/exceptions.h"
#include "platform/core/folders.h"
#include "platform/core/streams.h"
#include "platform/core/sysutils.h"

#include <cerrno>
#include <cstring>

namespace {

// Control characters and the space count as blank. NUL does not, and neither do the bytes of
// multi-byte UTF-8 characters, whether char is signed or not.
bool IsBlank(char c)
{
    return c >= 1 && c <= ' ';
}

// Without this a UTF-8 byte order mark would become part of the first item.
std::string WithoutBom(std::string text)
{
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    return text;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TStrings

TStrings::~TStrings() = default;

void TStrings::Put(int index, const std::string& s)
{
    // The object is fetched first because Delete drops it together with the text.
    void* object = GetObject(index);
    BeginUpdate();
    Delete(index);
    InsertObject(index, s, object);
    EndUpdate();
}

// A list kind that stores no objects can keep this pair: reads give null and writes are ignored.
void* TStrings::GetObject(int) const
{
    return nullptr;
}

void TStrings::PutObject(int, void*) { }

int TStrings::Add(const std::string& s)
{
    const int index = Count();
    Insert(index, s);
    return index;
}

int TStrings::AddObject(const std::string& s, void* object)
{
    const int index = Add(s);
    PutObject(index, object);
    return index;
}

void TStrings::InsertObject(int index, const std::string& s, void* object)
{
    Insert(index, s);
    PutObject(index, object);
}

void TStrings::AddStrings(const TStrings* source)
{
    if (!source)
        return;
    BeginUpdate();
    // A list may be added to itself: take the count first.
    const int n = source->Count();
    for (int i = 0; i < n; ++i)
        AddObject(source->Get(i), source->GetObject(i));
    EndUpdate();
}

void TStrings::Assign(const TStrings* source)
{
    // Clear would empty the source too if a list were assigned to itself. A null source just
    // empties the list.
    if (source == this)
        return;
    BeginUpdate();
    Clear();
    if (source) {
        nameValueSeparator_ = source->nameValueSeparator_;
        delimiter_ = source->delimiter_;
        quoteChar_ = source->quoteChar_;
        strictDelimiter_ = source->strictDelimiter_;
        AddStrings(source);
    }
    EndUpdate();
}

void TStrings::Exchange(int index1, int index2)
{
    BeginUpdate();
    // The first item is saved because the Put below overwrites it before the second one is
    // written.
    const std::string s1 = Get(index1);
    void* o1 = GetObject(index1);
    Put(index1, Get(index2));
    PutObject(index1, GetObject(index2));
    Put(index2, s1);
    PutObject(index2, o1);
    EndUpdate();
}

// newIndex counts in the list after the item has been taken out: Move(0, 2) on a, b, c, d first
// leaves b, c, d and then gives b, c, a, d.
void TStrings::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex)
        return;
    BeginUpdate();
    const std::string s = Get(curIndex);
    void* object = GetObject(curIndex);
    Delete(curIndex);
    InsertObject(newIndex, s, object);
    EndUpdate();
}

int TStrings::IndexOf(const std::string& s) const
{
    const int n = Count();
    for (int i = 0; i < n; ++i)
        if (CompareStrings(Get(i), s) == 0)
            return i;
    return -1;
}

int TStrings::IndexOfObject(const void* object) const
{
    const int n = Count();
    for (int i = 0; i < n; ++i)
        if (GetObject(i) == object)
            return i;
    return -1;
}

// Texts must match exactly, case included, unlike in IndexOf, which goes through CompareStrings.
// Objects are not compared.
bool TStrings::Equals(const TStrings* other) const
{
    if (!other || other->Count() != Count())
        return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != other->Get(i))
            return false;
    return true;
}

// The first separator splits the line, so with "=" the item "a=b=c" has the name "a" and the value
// "b=c".
std::string TStrings::Names(int index) const
{
    const std::string s = Get(index);
    const size_t p = s.find(nameValueSeparator_);
    return p == std::string::npos ? std::string() : s.substr(0, p);
}

int TStrings::IndexOfName(const std::string& name) const
{
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        const std::string s = Get(i);
        const size_t p = s.find(nameValueSeparator_);
        // A line without a separator has no name and is passed over, even when name is empty.
        if (p != std::string::npos && CompareStrings(s.substr(0, p), name) == 0)
            return i;
    }
    return -1;
}

std::string TStrings::Values(const std::string& name) const
{
    const int i = IndexOfName(name);
    return i >= 0 ? ValueFromIndex(i) : std::string();
}

// An empty value removes the line instead of storing "name=". A new name gets an empty line at
// first, which Put then fills in.
void TStrings::SetValues(const std::string& name, const std::string& value)
{
    int i = IndexOfName(name);
    if (!value.empty()) {
        if (i < 0)
            i = Add(std::string());
        Put(i, name + nameValueSeparator_ + value);
    } else if (i >= 0) {
        Delete(i);
    }
}

std::string TStrings::ValueFromIndex(int index) const
{
    if (index < 0)
        return {};
    const std::string s = Get(index);
    const size_t p = s.find(nameValueSeparator_);
    return p == std::string::npos ? std::string() : s.substr(p + 1);
}

void TStrings::SetValueFromIndex(int index, const std::string& value)
{
    if (!value.empty()) {
        // A negative index appends a line with an empty name, so the value "x" is stored as "=x".
        if (index < 0)
            index = Add(std::string());
        Put(index, Names(index) + nameValueSeparator_ + value);
    } else if (index >= 0) {
        Delete(index);
    }
}

// The last item gets a line break too, so an empty last item survives a round trip through
// SetText.
std::string TStrings::Text() const
{
    std::string out;
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        out += Get(i);
        out += "\r\n";
    }
    return out;
}

void TStrings::SetText(const std::string& text)
{
    BeginUpdate();
    Clear();
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = i;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n')
            ++i;
        Add(text.substr(start, i - start));
        // "\r\n", a lone "\r" and a lone "\n" each end one line, while "\n\r" ends two. A break at
        // the very end adds no further item: "a\r\n" gives one item, "a\r\n\r\n" gives "a" and an
        // empty one.
        if (i < text.size() && text[i] == '\r')
            ++i;
        if (i < text.size() && text[i] == '\n')
            ++i;
    }
    EndUpdate();
}

std::string TStrings::DelimitedTextWith(char delimiter, char quote, bool strict) const
{
    const int n = Count();
    // An empty list gives an empty string, so a single empty item is written as two quotes to tell
    // them apart.
    if (n == 1 && Get(0).empty())
        return std::string(2, quote);
    std::string out;
    for (int i = 0; i < n; ++i) {
        const std::string s = Get(i);
        bool needsQuotes = false;
        for (const char c : s) {
            // Quotes go around items that the reader would otherwise split or misread. In strict
            // mode blanks do not separate items, so they need no quotes.
            if (c == '\0' || c == quote || c == delimiter || (!strict && IsBlank(c))) {
                needsQuotes = true;
                break;
            }
        }
        if (i > 0)
            out += delimiter;
        out += needsQuotes ? AnsiQuotedStr(s, quote) : s;
    }
    return out;
}

void TStrings::SetDelimitedTextWith(const std::string& text, char delimiter, char quote, bool strict)
{
    BeginUpdate();
    Clear();
    size_t p = 0;
    const size_t n = text.size();
    if (!strict)
        while (p < n && IsBlank(text[p]))
            ++p;
    while (p < n) {
        std::string s;
        if (text[p] == quote) {
            s = AnsiExtractQuotedStr(text, p, quote);
        } else {
            const size_t start = p;
            // Outside strict mode a blank ends an item just as the delimiter does: with a comma as
            // delimiter, "a b,c" gives a, b and c, while strict mode gives "a b" and c.
            while (p < n && (strict || !IsBlank(text[p])) && text[p] != delimiter)
                ++p;
            s = text.substr(start, p - start);
        }
        Add(s);
        if (!strict)
            while (p < n && IsBlank(text[p]))
                ++p;
        if (p < n && text[p] == delimiter) {
            // A delimiter at the very end still closes an (empty) last item.
            if (p + 1 == n)
                Add(std::string());
            do {
                ++p;
            } while (!strict && p < n && IsBlank(text[p]));
        }
    }
    EndUpdate();
}

std::string TStrings::DelimitedText() const
{
    return DelimitedTextWith(delimiter_, quoteChar_, strictDelimiter_);
}

void TStrings::SetDelimitedText(const std::string& text)
{
    SetDelimitedTextWith(text, delimiter_, quoteChar_, strictDelimiter_);
}

std::string TStrings::CommaText() const
{
    return DelimitedTextWith(',', '"', false);
}

void TStrings::SetCommaText(const std::string& text)
{
    SetDelimitedTextWith(text, ',', '"', false);
}

void TStrings::LoadFromFile(const std::string& path)
{
    // The file is read in full before SetText clears the list, so an unreadable file leaves the
    // items as they were.
    auto bytes = plat::ReadWholeFile(plat::ResolvePath(path));
    if (!bytes) {
        const int err = errno;
        throw EFOpenError::Of(path, err, false);
    }
    SetText(WithoutBom(std::move(*bytes)));
}

void TStrings::SaveToFile(const std::string& path) const
{
    if (!plat::WriteFileAtomic(plat::ResolvePath(path), Text())) {
        const int err = errno;
        throw EFOpenError::Of(path, err, true);
    }
}

void TStrings::LoadFromStream(TStream* stream)
{
    // Loading starts at the stream's current position, not at its start, and takes everything up
    // to the end.
    const std::int64_t left = stream->Size() - stream->Position();
    std::string bytes;
    if (left > 0) {
        bytes.resize(static_cast<size_t>(left));
        stream->ReadBuffer(bytes.data(), static_cast<int>(left));
    }
    SetText(WithoutBom(std::move(bytes)));
}

void TStrings::SaveToStream(TStream* stream) const
{
    const std::string text = Text();
    stream->WriteBuffer(text.data(), static_cast<int>(text.size()));
}

void TStrings::BeginUpdate()
{
    // SetUpdateState runs while the count is still 0, because Changing does nothing once a block
    // is open. Nested blocks just raise the count.
    if (updateCount_ == 0)
        SetUpdateState(true);
    ++updateCount_;
}

void TStrings::EndUpdate()
{
    // The count drops to 0 before SetUpdateState runs, so that Changed gets through. A call
    // without a matching BeginUpdate does nothing.
    if (updateCount_ > 0 && --updateCount_ == 0)
        SetUpdateState(false);
}

int TStrings::CompareStrings(const std::string& a, const std::string& b) const
{
    return AnsiCompareText(a, b);
}

void TStrings::SetUpdateState(bool) { }

// Does not return: callers such as CheckIndex rely on the exception to keep a bad index away from
// items_.
void TStrings::Error(const char* message, int index) const
{
    throw EListError(Format(message, index));
}

// ---------------------------------------------------------------------------------------------
// TStringList

TStringList::TStringList() = default;
TStringList::~TStringList() = default;

void TStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        Error("List index out of bounds (%d)", index);
}

std::string TStringList::Get(int index) const
{
    CheckIndex(index);
    return items_[static_cast<size_t>(index)].text;
}

void TStringList::Put(int index, const std::string& s)
{
    // New text could break the order that Find depends on, so a sorted list refuses it. PutObject
    // stays allowed, as objects play no part in the order.
    if (sorted_)
        Error("Operation not allowed on sorted list", index);
    CheckIndex(index);
    Changing();
    items_[static_cast<size_t>(index)].text = s;
    Changed();
}

void* TStringList::GetObject(int index) const
{
    CheckIndex(index);
    return items_[static_cast<size_t>(index)].object;
}

void TStringList::PutObject(int index, void* object)
{
    CheckIndex(index);
    Changing();
    items_[static_cast<size_t>(index)].object = object;
    Changed();
}

void TStringList::Insert(int index, const std::string& s)
{
    InsertObject(index, s, nullptr);
}

void TStringList::InsertObject(int index, const std::string& s, void* object)
{
    if (sorted_)
        Error("Operation not allowed on sorted list", index);
    // An index equal to Count() is valid and appends.
    if (index < 0 || index > Count())
        Error("List index out of bounds (%d)", index);
    InsertItem(index, s, object);
}

// Checks nothing itself: the index comes range-checked from InsertObject or chosen by AddObject.
void TStringList::InsertItem(int index, const std::string& s, void* object)
{
    Changing();
    items_.insert(items_.begin() + index, Item{s, object});
    Changed();
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    Changing();
    items_.erase(items_.begin() + index);
    Changed();
}

void TStringList::Clear()
{
    // Clearing an empty list raises no change events.
    if (items_.empty())
        return;
    Changing();
    items_.clear();
    Changed();
}

int TStringList::Add(const std::string& s)
{
    return AddObject(s, nullptr);
}

int TStringList::AddObject(const std::string& s, void* object)
{
    // An unsorted list appends and does not look for duplicates. In a sorted one Find sets index
    // even when the text is absent, to the place that keeps the order; with dupIgnore the index of
    // the existing item is returned and its object stays as it was.
    int index = Count();
    if (sorted_ && Find(s, index)) {
        if (duplicates_ == dupIgnore)
            return index;
        if (duplicates_ == dupError)
            throw EListError("String list does not allow duplicates");
    }
    InsertItem(index, s, object);
    return index;
}

void TStringList::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    Changing();
    std::swap(items_[static_cast<size_t>(index1)], items_[static_cast<size_t>(index2)]);
    Changed();
}

int TStringList::IndexOf(const std::string& s) const
{
    if (!sorted_)
        return TStrings::IndexOf(s);
    int index;
    return Find(s, index) ? index : -1;
}

// Binary search; the items must already be in CompareStrings order. When nothing matches, index is
// where the text belongs: looking for "d" in a, c, e ends with index 2.
bool TStringList::Find(const std::string& s, int& index) const
{
    bool found = false;
    int lo = 0;
    int hi = Count() - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = CompareStrings(items_[static_cast<size_t>(mid)].text, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // As hi is already mid - 1, this ends the loop with index at the match. With
                // dupAccept the search goes on to the left instead, to the first of several equal
                // items: "b" in a, b, b, c gives 1.
                if (duplicates_ != dupAccept)
                    lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

void TStringList::Sort()
{
    CustomSort([](TStringList* list, int a, int b) {
        return list->CompareStrings(list->items_[static_cast<size_t>(a)].text,
                                    list->items_[static_cast<size_t>(b)].text);
    });
}

void TStringList::CustomSort(const TStringListSortCompare& compare)
{
    // A sorted list keeps its own order, so a custom sort leaves it alone.
    if (sorted_ || Count() <= 1)
        return;
    Changing();
    QuickSort(0, Count() - 1, compare);
    Changed();
}

// The comparer sees the list as it is being sorted (indices, not values), so the sort swaps
// in place; the bounds checks keep an inconsistent comparer from running off the list.
void TStringList::QuickSort(int lo, int hi, const TStringListSortCompare& compare)
{
    int i;
    do {
        i = lo;
        int j = hi;
        int p = (lo + hi) / 2;
        do {
            while (i < hi && compare(this, i, p) < 0)
                ++i;
            while (j > lo && compare(this, j, p) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(items_[static_cast<size_t>(i)], items_[static_cast<size_t>(j)]);
                // The pivot is known by its index, so p must follow when the swap moves it;
                // otherwise later comparisons would use another item. Sorting c, a, b starts with
                // p = 1 (a); swapping positions 0 and 1 moves a to the front, so p becomes 0.
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
                ++i;
                --j;
            }
        } while (i <= j);
        // Recursion handles the left part, while the outer loop carries on with the right part
        // from i.
        if (lo < j)
            QuickSort(lo, j, compare);
        lo = i;
    } while (i < hi);
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted_ == sorted)
        return;
    // The sort has to run before the flag is set, since CustomSort returns at once on a sorted
    // list.
    if (sorted)
        Sort();
    sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive_ == caseSensitive)
        return;
    caseSensitive_ = caseSensitive;
    // The other comparison can order the items differently, and Find needs them in the current
    // one. The flag is lowered for the moment so that Sort does its work.
    if (sorted_) {
        sorted_ = false;
        Sort();
        sorted_ = true;
    }
}

int TStringList::CompareStrings(const std::string& a, const std::string& b) const
{
    return caseSensitive_ ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

// Called at the outer ends of an update block, it raises one OnChanging at the start and one
// OnChange at the end, even when nothing was changed in between.
void TStringList::SetUpdateState(bool updating)
{
    if (updating)
        Changing();
    else
        Changed();
}

void TStringList::Changed()
{
    if (UpdateCount() == 0 && OnChange)
        OnChange(this);
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging)
        OnChanging(this);
}
