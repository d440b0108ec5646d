// TAdvStringList: a string list of name=value lines kept in name order (the text before the
// first "=") and searched by name with a binary search: the recommended brokers, the risk
// manager's lists and other name=value lists of the order kernel. Lines hold code page 950 text
// from the order server, so names compare byte by byte, with ASCII letters folded to one case
// unless the list is case-sensitive (both bytes of a double-byte character are left alone).
//
// Other libraries read such a list through the platform's TStrings (FindRecommendSymbol hands
// one out); only its owner changes it.
#pragma once

#include "platform/core/stringlist.h"

#include <string>
#include <vector>

class TAdvStringList : public TStrings {
public:
    // An empty list with sorting on.
    TAdvStringList();
    ~TAdvStringList() override;

    int Count() const override { return static_cast<int>(items_.size()); }
    std::string Get(int index) const override;
    // Only on an unsorted list (EListError otherwise), as Insert.
    void Put(int index, const std::string& s) override;
    void* GetObject(int index) const override;
    void PutObject(int index, void* object) override;
    void Insert(int index, const std::string& s) override;
    void InsertObject(int index, const std::string& s, void* object) override;
    void Delete(int index) override;
    void Clear() override;
    // On a sorted list the line goes to its name's place; a name already held is not added again
    // (its index is returned) unless duplicates are accepted.
    int Add(const std::string& s) override;
    int AddObject(const std::string& s, void* object) override;

    // Binary search of the lines' names: true when a line with the name exists; index is its
    // position (the first such line unless duplicates are accepted), else where it would go.
    // On an unsorted list, a scan in list order.
    bool Find(const std::string& key, int& index) const;
    // With sorting on, the position Find gives, or -1; otherwise the first line of that name.
    int IndexOfName(const std::string& name) const;
    // Sorted: replaces the line of that name (or inserts line at its place); unsorted: appends.
    // Returns the position. The replaced line's object is not freed (the owner's).
    int SetLine(const std::string& name, const std::string& line);

    bool Sorted() const { return sorted_; }
    // Turning sorting on orders the lines by name (a stable sort).
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates d) { duplicates_ = d; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool caseSensitive);

    // The name of a line: up to its first "=", empty when it has none.
    static std::string NameOf(const std::string& line);

protected:
    int CompareStrings(const std::string& a, const std::string& b) const override;

private:
    struct Item {
        std::string text;
        void* object = nullptr;
    };
    void CheckIndex(int index) const;
    int AddSorted(const std::string& s, void* object);
    void SortByName();

    std::vector<Item> items_;
    bool sorted_ = true;
    bool caseSensitive_ = false;
    TDuplicates duplicates_ = dupIgnore;
};
