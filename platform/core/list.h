// TList: the class library's list of untyped pointers. The service libraries hand their record
// lists out as TList* and modules read them in place, so every library must see one layout: the
// class is header-only and not polymorphic, and its storage is a std::vector.
#pragma once

#include <cstddef>
#include <vector>

class TList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    // Out of range gives null (the class library raises; readers here never pass such an index).
    void* Items(int index) const
    {
        return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)] : nullptr;
    }
    void* First() const { return items_.empty() ? nullptr : items_.front(); }
    int Add(void* item)
    {
        items_.push_back(item);
        return Count() - 1;
    }
    // Index past the end appends; a negative one inserts at the front.
    void Insert(int index, void* item)
    {
        if (index < 0)
            index = 0;
        if (index > Count())
            index = Count();
        items_.insert(items_.begin() + index, item);
    }
    void Delete(int index)
    {
        if (index >= 0 && index < Count())
            items_.erase(items_.begin() + index);
    }
    int IndexOf(const void* item) const
    {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == item)
                return static_cast<int>(i);
        return -1;
    }
    // Removes the first occurrence; its former index, or -1.
    int Remove(const void* item)
    {
        const int index = IndexOf(item);
        Delete(index);
        return index;
    }
    void Clear() { items_.clear(); }

    const std::vector<void*>& Items() const { return items_; }

private:
    std::vector<void*> items_;
};
