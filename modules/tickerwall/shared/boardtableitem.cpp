/*
 * Manages a tree of table items in which a node owns its children through a vector that is created
 * on demand. AddChild and Assign create it, and the count, lookup and sort methods treat a missing
 * vector as having no children.
 */
#include "modules/tickerwall/shared/boardtableitem.h"

#include "common/records/codepagetext.h"

#include <algorithm>
#include <cstring>
#include <string_view>

TBoardTableItem::~TBoardTableItem() = default;

int TBoardTableItem::GetChildCount() const
{
    // An empty vector also counts 0, but HasChildren tells the two apart: it stays true after
    // ClearChildren.
    return FChildren ? static_cast<int>(FChildren->size()) : 0;
}

TBoardTableItem* TBoardTableItem::GetChild(int index) const
{
    if (!FChildren || index < 0 || index >= static_cast<int>(FChildren->size()))
        return nullptr;
    return (*FChildren)[static_cast<std::size_t>(index)].get();
}

void TBoardTableItem::AddChild(std::unique_ptr<TBoardTableItem> child)
{
    // The child must not be null, since the sorts read its key and name unchecked.
    if (!FChildren)
        FChildren = std::make_unique<std::vector<std::unique_ptr<TBoardTableItem>>>();
    FChildren->push_back(std::move(child));
}

void TBoardTableItem::ClearChildren()
{
    if (FChildren)
        FChildren->clear();
}

void TBoardTableItem::Assign(const TBoardTableItem* source)
{
    if (!source || source == this)
        return;
    // The pointer alone is copied, so both items refer to the same record.
    Record = source->Record;
    Caption = source->Caption;
    Key = source->Key;
    Name = source->Name;
    if (!source->FChildren)
        return;
    // The old children are destroyed before the copy starts, so the source must not lie below this
    // item.
    if (FChildren)
        FChildren->clear();
    else
        FChildren = std::make_unique<std::vector<std::unique_ptr<TBoardTableItem>>>();
    for (const auto& child : *source->FChildren) {
        auto copy = std::make_unique<TBoardTableItem>();
        // Recurses, so every level under the source gets new nodes of its own.
        copy->Assign(child.get());
        FChildren->push_back(std::move(copy));
    }
}

void TBoardTableItem::SortChildrenByCode()
{
    if (!FChildren)
        return;
    // Stable: children with equal codes keep their order, so sorting by name first and then by
    // code leaves names ordered within a code.
    std::stable_sort(FChildren->begin(), FChildren->end(), [](const auto& a, const auto& b) {
        return records::FieldView(a->Key.sno) < records::FieldView(b->Key.sno);
    });
}

void TBoardTableItem::SortChildrenByName()
{
    if (!FChildren)
        return;
    std::stable_sort(FChildren->begin(), FChildren->end(),
                     [](const auto& a, const auto& b) { return a->Name < b->Name; });
}
