// View groups: every group names a folder that holds its view files and its view list, and the
// grid the set-up window shows its views in. TViewsGroup is the list of the installation's
// groups, kept in "ViewsGroup.ini" in the MultiFrame root.
#pragma once

#include "common/records/viewrecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TViewsGroup {
public:
    // An empty root stands for the process's current directory.
    explicit TViewsGroup(const std::string& root);
    ~TViewsGroup();
    TViewsGroup(const TViewsGroup&) = delete;
    TViewsGroup& operator=(const TViewsGroup&) = delete;

    // The views root (root/MultiFrame) is shared by every list of the process; a new root
    // reloads the list.
    void SetRootFolder(const std::string& root);
    static const std::string& ViewsRoot();

    void Load();
    // Rewrites "ViewsGroup.ini" whole; the file system's refusal raises EFOpenError.
    void Save();
    // Appends a copy of the record (no check for a group of the same name) and saves.
    void AddGroup(const TMultiViewData* record);

    int Count() const { return static_cast<int>(FGroups.size()); }
    TMultiViewData* Get(int index) const;
    TMultiViewData* Find(const std::string& name) const;

private:
    std::vector<std::unique_ptr<TMultiViewData>> FGroups;
};
