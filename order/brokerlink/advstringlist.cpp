/*
 * Stores lines and their object pointers in one vector and, while sorting is on, keeps them
 * ordered by the text before the first "=". Find is the centre: AddSorted, SetLine and IndexOfName
 * take from it either a matching position or the place where a new name belongs. Its binary search
 * relies on the order CompareStrings defines, so Put and InsertObject refuse a sorted list, and a
 * change of the case rule sorts the lines again. Object pointers are only carried along, not
 * freed.
 */
#include "order/brokerlink/advstringlist.h"

#include "platform/core/exceptions.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"

#include <algorithm>

TAdvStringList::TAdvStringList() = default;
TAdvStringList::~TAdvStringList() = default;

// Only the first "=" counts, so "A=B=C" has the name "A". Lines without one share the empty name,
// so a sorted list that ignores duplicates keeps the first such line added and drops later ones.
std::string TAdvStringList::NameOf(const std::string& line)
{
    const std::size_t p = line.find('=');
    return p == std::string::npos ? std::string() : line.substr(0, p);
}

void TAdvStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(Format("List index out of bounds (%d)", index));
}

std::string TAdvStringList::Get(int index) const
{
    CheckIndex(index);
    return items_[static_cast<std::size_t>(index)].text;
}

void TAdvStringList::Put(int index, const std::string& s)
{
    // Tested before the index, so a sorted list gives this error even for a bad index. New text
    // could carry another name and break the order.
    if (sorted_)
        throw EListError("Operation not allowed on sorted list");
    CheckIndex(index);
    items_[static_cast<std::size_t>(index)].text = s;
}

void* TAdvStringList::GetObject(int index) const
{
    CheckIndex(index);
    return items_[static_cast<std::size_t>(index)].object;
}

void TAdvStringList::PutObject(int index, void* object)
{
    CheckIndex(index);
    items_[static_cast<std::size_t>(index)].object = object;
}

void TAdvStringList::Insert(int index, const std::string& s)
{
    InsertObject(index, s, nullptr);
}

void TAdvStringList::InsertObject(int index, const std::string& s, void* object)
{
    if (sorted_)
        throw EListError("Operation not allowed on sorted list");
    // An index equal to Count() is accepted and appends.
    if (index < 0 || index > Count())
        throw EListError(Format("List index out of bounds (%d)", index));
    items_.insert(items_.begin() + index, Item{s, object});
}

void TAdvStringList::Delete(int index)
{
    CheckIndex(index);
    items_.erase(items_.begin() + index);
}

void TAdvStringList::Clear()
{
    items_.clear();
}

// With "A=1" held, adding "A=2" under dupIgnore returns the index of "A=1" and drops the new text
// and object. Under dupAccept the new line goes in front of those with an equal name.
int TAdvStringList::AddSorted(const std::string& s, void* object)
{
    int index = Count();
    if (Find(NameOf(s), index)) {
        if (duplicates_ == dupIgnore)
            return index;
        if (duplicates_ == dupError)
            throw EListError("String list does not allow duplicates");
    }
    items_.insert(items_.begin() + index, Item{s, object});
    return index;
}

int TAdvStringList::Add(const std::string& s)
{
    return AddObject(s, nullptr);
}

int TAdvStringList::AddObject(const std::string& s, void* object)
{
    if (sorted_)
        return AddSorted(s, object);
    items_.push_back(Item{s, object});
    return Count() - 1;
}

int TAdvStringList::CompareStrings(const std::string& a, const std::string& b) const
{
    // Byte order; ASCII letters folded unless case-sensitive, second bytes never folded.
    const std::size_t n = std::min(a.size(), b.size());
    bool trail = false;
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (!trail && !caseSensitive_) {
            if (ca >= 'a' && ca <= 'z')
                ca = static_cast<unsigned char>(ca - 32);
            if (cb >= 'a' && cb <= 'z')
                cb = static_cast<unsigned char>(cb - 32);
        }
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Testing a's byte is enough: a lead byte is no letter, so both strings hold the same one
        // here. After lead byte A4, the bytes 61 and 41 stay different, though as single letters
        // they would fold together.
        trail = !trail && plat::Cp950LeadByte(static_cast<unsigned char>(a[i]));
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool TAdvStringList::Find(const std::string& key, int& index) const
{
    if (!sorted_) {
        for (int i = 0; i < Count(); ++i)
            if (CompareStrings(NameOf(items_[static_cast<std::size_t>(i)].text), key) == 0) {
                index = i;
                return true;
            }
        index = Count();
        return false;
    }
    bool found = false;
    int lo = 0;
    int hi = Count() - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int c = CompareStrings(NameOf(items_[static_cast<std::size_t>(mid)].text), key);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // With hi already at mid - 1, this ends the loop at the matching line. Under
                // dupAccept the search goes on to the left and ends at the first line of that
                // name.
                if (duplicates_ != dupAccept)
                    lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

int TAdvStringList::IndexOfName(const std::string& name) const
{
    int index = -1;
    return Find(name, index) ? index : -1;
}

// The name must be the one line itself carries, because line is inserted at the position found for
// name. The duplicates setting is not consulted, and the new line starts with a null object.
int TAdvStringList::SetLine(const std::string& name, const std::string& line)
{
    if (!sorted_) {
        items_.push_back(Item{line, nullptr});
        return Count() - 1;
    }
    int index = 0;
    if (Find(name, index))
        items_.erase(items_.begin() + index);
    items_.insert(items_.begin() + index, Item{line, nullptr});
    return index;
}

void TAdvStringList::SortByName()
{
    std::stable_sort(items_.begin(), items_.end(), [this](const Item& a, const Item& b) {
        return CompareStrings(NameOf(a.text), NameOf(b.text)) < 0;
    });
}

void TAdvStringList::SetSorted(bool sorted)
{
    if (sorted == sorted_)
        return;
    // Lines that share a name all stay, whatever the duplicates setting, in their earlier relative
    // order.
    if (sorted)
        SortByName();
    sorted_ = sorted;
}

void TAdvStringList::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive == caseSensitive_)
        return;
    caseSensitive_ = caseSensitive;
    // Folding moves letters past other characters: 'a' (97) sorts after '_' (95) when case counts,
    // but as 'A' (65) before it. The flag is therefore set first and the lines sorted under the
    // new rule.
    if (sorted_)
        SortByName();
}
