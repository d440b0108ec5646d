// The views of a view group ("MultiView.ini" in the group's folder) and its forks
// ("ForkConfig.ini": named launch entries with parameter lines). TMultiView attends one group
// record and owns its view items and forks; TViewItem and TForkItem attend one item and read
// its texts.
#pragma once

#include "common/base/attendant.h"
#include "common/records/viewrecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TMultiView : public TAttendant {
public:
    explicit TMultiView(TMultiViewData* record = nullptr);
    ~TMultiView() override;

    // A different record reloads the lists.
    void Attach(void* record) override;
    void Load();

    TMultiViewData* Group() const { return static_cast<TMultiViewData*>(FRecord); }
    std::string GetName() const;
    std::string GetCaption() const;
    std::string GetViewPath() const;
    std::int32_t GetViewCol() const;
    std::int32_t GetViewRow() const;
    std::int32_t GetViewCount() const;
    bool GetEnableViewShortName() const;
    bool GetEnableFork() const;

    int Count() const { return static_cast<int>(FItems.size()); }
    TViewItemData* GetItem(int index) const;
    TViewItemData* FindItem(const std::string& name) const;
    // A new view at the end of the group ("View<n>", the first n not taken), written to the
    // group's "MultiView.ini"; the lists are read again, so earlier item records are gone.
    // Null without a group or when the file cannot be written.
    TViewItemData* AddItem();
    int ForkCount() const { return FForks ? static_cast<int>(FForks->size()) : 0; }
    TForkItemData* GetFork(int index) const;

private:
    std::vector<std::unique_ptr<TViewItemData>> FItems;
    std::unique_ptr<std::vector<std::unique_ptr<TForkItemData>>> FForks;
};

class TViewItem : public TAttendant {
public:
    explicit TViewItem(TViewItemData* record = nullptr) : TAttendant(record) { }

    TViewItemData* Item() const { return static_cast<TViewItemData*>(FRecord); }
    std::string GetName() const;
    std::string GetShortName() const;
    std::string GetCaption() const;
    std::string GetDescription() const;
    TMultiViewData* GetGroup() const;
};

class TForkItem : public TAttendant {
public:
    explicit TForkItem(TForkItemData* record = nullptr) : TAttendant(record) { }

    TForkItemData* Item() const { return static_cast<TForkItemData*>(FRecord); }
    std::string GetName() const;
    std::string GetShortName() const;
    std::string GetDescription() const;
    TStringList* GetParams() const;
};
