// A list of icons of one size, as the tray icon and the animated window icon step through it.
#pragma once

#include "platform/ui/component.h"

#include <QtGui/QIcon>

#include <vector>

class TImageList : public TComponent {
public:
    explicit TImageList(TComponent* owner = nullptr) : TComponent(owner) { }

    int Count() const { return static_cast<int>(icons_.size()); }
    // The icon at index, or an empty one.
    QIcon GetIcon(int index) const
    {
        return index >= 0 && index < Count() ? icons_[static_cast<size_t>(index)] : QIcon();
    }
    int Add(const QIcon& icon)
    {
        icons_.push_back(icon);
        return Count() - 1;
    }
    void Clear() { icons_.clear(); }

private:
    std::vector<QIcon> icons_;
};
