/*
 * Reads a group's views and forks from its ini files into records that TMultiView owns, and serves
 * them by index or name. Load is the one place that builds both lists: construction, a changed
 * record and AddItem all end in it. The getters of the three attendant classes read through the
 * attached record and give a fixed substitute when there is none.
 */
#include "common/base/multiview.h"

#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"

namespace {

std::string Join(const std::string& folder, const std::string& name)
{
    return IncludeTrailingPathDelimiter(folder) + name;
}

} // namespace

TMultiView::TMultiView(TMultiViewData* record) : TAttendant(record)
{
    // A virtual call from the base constructor would not reach this class, so the first load is
    // made here.
    Load();
}

TMultiView::~TMultiView() = default;

void TMultiView::Attach(void* record)
{
    // Compared before the base call, which may change FRecord. Attaching the same record again
    // does not read the files anew; call Load for that.
    const bool changed = record != FRecord;
    TAttendant::Attach(record);
    if (changed)
        Load();
}

void TMultiView::Load()
{
    // Both lists are emptied before the group is looked at, so a null group leaves nothing of the
    // last one. This destroys the records, and pointers taken earlier from GetItem, FindItem or
    // GetFork end here.
    FItems.clear();
    if (FForks)
        FForks->clear();
    TMultiViewData* group = Group();
    if (!group)
        return;

    std::string file = Join(group->ViewPath, "MultiView.ini");
    if (!FileExists(file))
        file = Join(group->ViewPath, "Default/MultiView.ini");
    TMemIniFile views(file);
    TStringList sections;
    views.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections[i];
        auto item = std::make_unique<TViewItemData>();
        // A plain pointer back to the group record, which must therefore outlive the items.
        item->Group = group;
        item->Name = section;
        // A missing key reads as the section name, so a section with no keys still gives an item
        // with all its texts.
        item->ShortName = views.ReadString(section, "ShortName", section);
        item->Caption = views.ReadString(section, "Caption", section);
        item->Description = views.ReadString(section, "Description", section);
        item->Position = i;
        FItems.push_back(std::move(item));
    }

    const std::string forkFile = Join(group->ViewPath, "ForkConfig.ini");
    // Leaving here with FForks null or empty is the same to callers, as ForkCount gives 0 for
    // both.
    if (!group->EnableFork || !FileExists(forkFile))
        return;
    if (!FForks)
        FForks = std::make_unique<std::vector<std::unique_ptr<TForkItemData>>>();
    TMemIniFile forks(forkFile);
    forks.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections[i];
        if (section.find("Fork.") == std::string::npos)
            continue;
        auto fork = std::make_unique<TForkItemData>();
        fork->Name = section;
        fork->ShortName = forks.ReadString(section, "ShortName", section);
        fork->Description = forks.ReadString(section, "Description", section);
        // "Params" names the section whose lines become the parameters; without that key the
        // fork's own section supplies them.
        forks.ReadSectionValues(forks.ReadString(section, "Params", section), fork->Params.get());
        FForks->push_back(std::move(fork));
    }
}

std::string TMultiView::GetName() const
{
    return Group() ? Group()->Name : "--";
}
std::string TMultiView::GetCaption() const
{
    return Group() ? Group()->Caption : "--";
}
std::string TMultiView::GetViewPath() const
{
    return Group() ? Group()->ViewPath : "--";
}
// Without a group the grid is 2 by 2 while GetViewCount gives 0.
std::int32_t TMultiView::GetViewCol() const
{
    return Group() ? Group()->ViewCol : 2;
}
std::int32_t TMultiView::GetViewRow() const
{
    return Group() ? Group()->ViewRow : 2;
}
std::int32_t TMultiView::GetViewCount() const
{
    return Group() ? Group()->ViewCount : 0;
}
bool TMultiView::GetEnableViewShortName() const
{
    return Group() && Group()->EnableViewShortName;
}
bool TMultiView::GetEnableFork() const
{
    return Group() && Group()->EnableFork;
}

TViewItemData* TMultiView::AddItem()
{
    TMultiViewData* group = Group();
    if (!group)
        return nullptr;
    // Opens the group's own file, without the "Default" fallback of Load, so the shared defaults
    // are not written to.
    TMemIniFile views(Join(group->ViewPath, "MultiView.ini"));
    // A group that read its views from its defaults keeps them in its own file from now on.
    for (const auto& item : FItems)
        if (!views.SectionExists(item->Name)) {
            views.WriteString(item->Name, "ShortName", item->ShortName);
            views.WriteString(item->Name, "Caption", item->Caption);
            views.WriteString(item->Name, "Description", item->Description);
        }
    // The search starts at the count plus one: with "View1" and "View3" it tries "View3", finds it
    // taken and settles on "View4".
    int n = Count() + 1;
    while (FindItem("View" + std::to_string(n)))
        ++n;
    const std::string name = "View" + std::to_string(n);
    // Only the caption is written; on the reload the short name and description fall back to the
    // section name.
    views.WriteString(name, "Caption", name);
    try {
        views.UpdateFile();
    } catch (const std::exception&) {
        // FItems has not been touched yet, so after a failed write the earlier records remain
        // valid.
        return nullptr;
    }
    Load();
    // Looked up by name after the reload, since the record exists only in the new list.
    return FindItem(name);
}

TViewItemData* TMultiView::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return FItems[static_cast<std::size_t>(index)].get();
}

TViewItemData* TMultiView::FindItem(const std::string& name) const
{
    for (const auto& item : FItems)
        if (item->Name == name)
            return item.get();
    return nullptr;
}

TForkItemData* TMultiView::GetFork(int index) const
{
    if (!FForks || index < 0 || index >= ForkCount())
        return nullptr;
    return (*FForks)[static_cast<std::size_t>(index)].get();
}

std::string TViewItem::GetName() const
{
    return Item() ? Item()->Name : "0";
}
std::string TViewItem::GetShortName() const
{
    return Item() ? Item()->ShortName : "0";
}
std::string TViewItem::GetCaption() const
{
    return Item() ? Item()->Caption : "0";
}
std::string TViewItem::GetDescription() const
{
    return Item() ? Item()->Description : "0";
}
TMultiViewData* TViewItem::GetGroup() const
{
    return Item() ? Item()->Group : nullptr;
}

std::string TForkItem::GetName() const
{
    return Item() ? Item()->Name : "0";
}
std::string TForkItem::GetShortName() const
{
    return Item() ? Item()->ShortName : "0";
}
std::string TForkItem::GetDescription() const
{
    return Item() ? Item()->Description : "0";
}
// The list belongs to the fork record and goes with it at the next Load of its owner.
TStringList* TForkItem::GetParams() const
{
    return Item() ? Item()->Params.get() : nullptr;
}
