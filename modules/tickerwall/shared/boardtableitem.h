// TBoardTableItem: one cell's item of the board category table: a category (with its items as
// children) or an item (a board, with the key and name of its underlying where the board has
// one). An item owns its children; the record it stands for belongs to PriceLink.
#pragma once

#include "common/records/recordtypes.h"

#include <memory>
#include <string>
#include <vector>

class TBoardTableItem {
public:
    TBoardTableItem() = default;
    ~TBoardTableItem();
    TBoardTableItem(const TBoardTableItem&) = delete;
    TBoardTableItem& operator=(const TBoardTableItem&) = delete;

    bool HasChildren() const { return FChildren != nullptr; }
    int GetChildCount() const;
    // Null for an index outside 0..count-1.
    TBoardTableItem* GetChild(int index) const;
    // Appends the child; the item owns it from now on.
    void AddChild(std::unique_ptr<TBoardTableItem> child);
    void ClearChildren();
    // A deep copy of the source (nothing for null or the item itself).
    void Assign(const TBoardTableItem* source);
    // Byte order of the codes; the run time's text order of the names.
    void SortChildrenByCode();
    void SortChildrenByName();

    void* Record = nullptr;
    std::string Caption; // UTF-8, as shown
    records::TSymbolKey Key{};
    std::string Name; // UTF-8

private:
    std::unique_ptr<std::vector<std::unique_ptr<TBoardTableItem>>> FChildren;
};
