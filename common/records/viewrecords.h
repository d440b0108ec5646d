// The view records the host hands to modules by pointer: a frame's view group (GetMultiView,
// EnumMultiView), one view of a group (ChangeView, the view-changed notice, GetNowViewItem) and
// one fork entry. Host and modules read them in place, so this header is their one definition.
#pragma once

#include "platform/core/stringlist.h"

#include <cstdint>
#include <memory>
#include <string>

class TMultiViewData {
public:
    explicit TMultiViewData(const std::string& folder) : ViewPath(folder) { }

    std::string Name = "Default";
    std::string Caption = "Default";
    std::string Description = "Default MultiView";
    std::string ViewPath;
    std::int32_t ViewCol = 2;
    std::int32_t ViewRow = 2;
    std::int32_t ViewCount = 4;
    bool EnableViewShortName = false;
    bool EnableFork = false;
};

struct TViewItemData {
    TMultiViewData* Group = nullptr; // not owned
    std::string Name; // the view file is "<Name>.ini"
    std::string ShortName;
    std::string Caption;
    std::string Description;
    std::int32_t Position = 0;
};

struct TForkItemData {
    std::string Name;
    std::string ShortName;
    std::string Description;
    std::unique_ptr<TStringList> Params = std::make_unique<TStringList>();
};
