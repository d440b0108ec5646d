/*
 * Keeps the list of view groups in memory and in step with ViewsGroup.ini under the views root.
 * SetRootFolder chooses the root, empties the list and calls Load, which turns each section into a
 * group and falls back to a single default group. AddGroup appends a completed copy of a record
 * and saves at once. The root is one static string shared by all lists, whereas the groups belong
 * to the list that loaded them, and Get and Find lend out pointers to them.
 */
#include "host/frames/viewgroups.h"

#include "host/base/damagednotice.h"
#include "host/base/savereport.h"

#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

constexpr const char* GroupsFile = "ViewsGroup.ini";

// A function-local static, so the string is constructed on first use, whatever the order in which
// other static objects are set up.
std::string& RootOfViews()
{
    static std::string root;
    return root;
}

std::string Join(const std::string& folder, const std::string& name)
{
    return IncludeTrailingPathDelimiter(folder) + name;
}

// A group's folder named by the list (a package may have brought it) stays inside the views root:
// a name with "..", an absolute path or a link out of the root is refused and the group dropped.
std::optional<std::string> GroupFolder(const std::string& section, const std::string& name)
{
    std::optional<std::string> folder = plat::SafeJoin(RootOfViews(), name);
    if (!folder)
        ReportRefusedSetting("檢視群組 " + section + " 的資料夾 " + name + " 不在 " + RootOfViews() +
                             " 之內，為安全起見已略過此群組。");
    return folder;
}

} // namespace

// The shared root is cleared first because SetRootFolder returns early when the root is unchanged;
// a second list on the same folder would otherwise stay empty.
TViewsGroup::TViewsGroup(const std::string& root)
{
    RootOfViews().clear();
    std::string base = root;
    if (base.empty()) {
        std::error_code ec;
        // The error code form returns an empty path on failure instead of throwing.
        base = std::filesystem::current_path(ec).string();
    }
    SetRootFolder(base);
}

TViewsGroup::~TViewsGroup() = default;

const std::string& TViewsGroup::ViewsRoot()
{
    return RootOfViews();
}

// A root of "/app" gives the views root "/app/MultiFrame", which is created when missing. Setting
// the same root again keeps the list as it is. A new root destroys the loaded groups, so pointers
// from Get or Find must not be kept across this call.
void TViewsGroup::SetRootFolder(const std::string& root)
{
    const std::string views = Join(root, "MultiFrame");
    if (views == RootOfViews())
        return;
    RootOfViews() = views;
    if (!DirectoryExists(views))
        ForceDirectories(views);
    // Load only appends, so the old groups have to go first.
    FGroups.clear();
    Load();
}

// Missing keys take defaults: the section name for the caption and the description, the folder
// "Default", and a grid of 2 by 2 with 4 views. Calling this on a filled list would add the file's
// groups a second time.
void TViewsGroup::Load()
{
    const std::string file = Join(RootOfViews(), GroupsFile);
    if (FileExists(file)) {
        const auto read = ReadSettingsFile(file, "改用預設的檢視群組", nullptr, srEmptyIsDamage | srSavedLater);
        const TMemIniFile& ini = *read;
        TStringList sections;
        ini.ReadSections(&sections);
        for (int i = 0; i < sections.Count(); ++i) {
            const std::string section = sections[i];
            auto group = std::make_unique<TMultiViewData>(Join(RootOfViews(), "Default"));
            group->Name = section;
            group->Caption = ini.ReadString(section, "Caption", section);
            group->Description = ini.ReadString(section, "Description", section);
            const std::optional<std::string> folder =
                GroupFolder(section, ini.ReadString(section, "ViewPath", "Default"));
            // A refused folder drops the group before its directory could be created; the
            // remaining sections are still read.
            if (!folder)
                continue;
            group->ViewPath = *folder;
            group->ViewCol = ini.ReadInteger(section, "ViewCol", 2);
            group->ViewRow = ini.ReadInteger(section, "ViewRow", 2);
            group->ViewCount = ini.ReadInteger(section, "ViewCount", 4);
            group->EnableViewShortName = ini.ReadBool(section, "EnableViewShortName", false);
            group->EnableFork = ini.ReadBool(section, "EnableFork", false);
            if (!DirectoryExists(group->ViewPath))
                ForceDirectories(group->ViewPath);
            FGroups.push_back(std::move(group));
        }
    }
    // With no file, no sections or only refused sections, one default group is added, so the list
    // is not empty after a load.
    if (FGroups.empty())
        FGroups.push_back(std::make_unique<TMultiViewData>(Join(RootOfViews(), "Default")));
}

void TViewsGroup::Save()
{
    const auto image = FreshImage(Join(RootOfViews(), GroupsFile));
    TMemIniFile& ini = *image;
    for (const auto& group : FGroups) {
        const std::string& s = group->Name;
        ini.WriteString(s, "Caption", group->Caption);
        ini.WriteString(s, "Description", group->Description);
        ini.WriteString(s, "ViewPath", group->Name);
        ini.WriteInteger(s, "ViewCol", group->ViewCol);
        ini.WriteInteger(s, "ViewRow", group->ViewRow);
        ini.WriteInteger(s, "ViewCount", group->ViewCount);
        ini.WriteBool(s, "EnableViewShortName", group->EnableViewShortName);
        ini.WriteBool(s, "EnableFork", group->EnableFork);
    }
    SaveHostFile(ini);
}

// A null record or an empty name is ignored. An empty ViewPath becomes a folder named after the
// group under the views root, and an empty caption or description takes the name. Grid numbers are
// raised to at least 1, so a ViewCol of 0 is stored as 1.
void TViewsGroup::AddGroup(const TMultiViewData* record)
{
    if (!record || record->Name.empty())
        return;
    std::string folder = record->ViewPath;
    if (folder.empty()) {
        const std::optional<std::string> inside = GroupFolder(record->Name, record->Name);
        if (!inside)
            return;
        folder = *inside;
    }
    auto group = std::make_unique<TMultiViewData>(std::string());
    group->Name = record->Name;
    group->Caption = record->Caption.empty() ? record->Name : record->Caption;
    group->Description = record->Description.empty() ? record->Name : record->Description;
    group->ViewPath = folder;
    group->ViewCol = std::max(1, record->ViewCol);
    group->ViewRow = std::max(1, record->ViewRow);
    group->ViewCount = std::max(1, record->ViewCount);
    group->EnableViewShortName = record->EnableViewShortName;
    group->EnableFork = record->EnableFork;
    if (!DirectoryExists(group->ViewPath))
        ForceDirectories(group->ViewPath);
    FGroups.push_back(std::move(group));
    Save();
}

// Returns null for an index outside 0 to Count() - 1. The list keeps ownership; since the vector
// holds pointers, the returned address stays valid when AddGroup makes the vector grow.
TMultiViewData* TViewsGroup::Get(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return FGroups[static_cast<std::size_t>(index)].get();
}

// Compares names exactly, including case. The first match wins, so a later group with the same
// name is reached only through Get.
TMultiViewData* TViewsGroup::Find(const std::string& name) const
{
    for (const auto& group : FGroups)
        if (group->Name == name)
            return group.get();
    return nullptr;
}
