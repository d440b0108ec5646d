#include "host/services/registrysetup.h"

#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "host/base/debugstring.h"
#include "host/base/hostglobals.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/registry.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr const char* kRegistryFolder = "SOFTWARE\\Zyl System\\";

void Trace(const char* what, const TRegSetupItem& item)
{
    if (THostGlobals::Instance())
        HostDebugText().Output("<DeskHost><RegistrySetup><%s><Root=%s><Path=%s><Key=%s>", what, item.Root.c_str(),
                               item.Path.c_str(), item.Key.c_str());
}

// The key path without leading or doubled separators, "/" read as "\"; empty when a component
// is "." or "..".
std::string NormalKeyPath(const std::string& path)
{
    std::string out;
    std::string part;
    auto flush = [&]() {
        if (part.empty())
            return true;
        if (part == "." || part == "..")
            return false;
        out += (out.empty() ? "" : "\\") + part;
        part.clear();
        return true;
    };
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!flush())
                return {};
        } else {
            part += c;
        }
    }
    if (!flush())
        return {};
    return out;
}

} // namespace

std::vector<TRegSetupItem> CollectRegistryItems(const std::string& file, std::int32_t lastVersion,
                                                std::int32_t& highest)
{
    highest = lastVersion;
    std::vector<TRegSetupItem> items;
    if (!FileExists(file))
        return items;
    TMemIniFile ini(file);
    TStringList lines;
    ini.ReadSectionValues("UpdateVersion", &lines);
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string name = lines.Names(i);
        if (name.empty())
            continue;
        const std::int32_t number = StrToIntDef(Trim(lines.ValueFromIndex(i)), 0);
        if (number <= lastVersion)
            continue;
        TRegSetupItem item;
        item.Root = ini.ReadString(name, "Root", "");
        item.Path = ini.ReadString(name, "Path", "");
        item.DataType = ini.ReadString(name, "DataType", "");
        item.Key = ini.ReadString(name, "Key", "");
        item.Value = ini.ReadString(name, "Value", "");
        items.push_back(std::move(item));
        if (number > highest)
            highest = number;
    }
    return items;
}

int WriteRegistryItems(const std::vector<TRegSetupItem>& items, const std::string& productKey)
{
    int written = 0;
    const std::string own = NormalKeyPath(kRegistryFolder + productKey);
    for (const TRegSetupItem& item : items) {
        HKEY root = 0;
        if (item.Root == "HKEY_LOCAL_MACHINE")
            root = HKEY_LOCAL_MACHINE;
        else if (item.Root == "HKEY_CURRENT_USER")
            root = HKEY_CURRENT_USER;
        // The set-up file comes with the update: it may set the product's own values, nothing else.
        const std::string path = NormalKeyPath(item.Path);
        const bool ownKey = !productKey.empty() && !own.empty() && !path.empty() &&
            (SameText(path, own) || SameText(path.substr(0, own.size() + 1), own + "\\"));
        if (root == 0 || !ownKey) {
            Trace("Skipped", item);
            continue;
        }
        if (item.Key.empty() || item.Value.empty())
            continue;
        try {
            TRegistry registry(KEY_ALL_ACCESS);
            registry.SetRootKey(root);
            if (!registry.OpenKey("\\" + path, true))
                continue;
            if (item.DataType == "Integer") {
                registry.WriteInteger(item.Key, StrToIntDef(Trim(item.Value), 0));
                ++written;
            } else if (item.DataType == "String") {
                registry.WriteString(item.Key, item.Value);
                ++written;
            }
            registry.CloseKey();
        } catch (const Exception& e) {
            Trace(e.Message().c_str(), item);
        }
    }
    return written;
}

std::string UpdateFolderName(const char* loginRecord)
{
    if (!loginRecord)
        return {};
    const auto* record = reinterpret_cast<const records::TQuoteLoginRecord*>(loginRecord);
    const std::string software = records::FieldString(record->Software);
    const std::string company = records::FieldString(record->Company);
    if (software.empty() || company.empty())
        return {};
    const std::string name = software + company;
    if (name == "." || name == "..")
        return {};
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return {};
    return name;
}

bool UpdateIsDue(const std::string& currentList, const std::string& updatedList)
{
    const TMemIniFile current(currentList);
    const TMemIniFile updated(updatedList);
    const std::string t1 = current.ReadString("common", "xtime", "0");
    const std::string status = current.ReadString("common", "status", "Do Nothing");
    const std::string t2 = updated.ReadString("common", "xtime", "0");
    return status == "Finish Download" && t2 != t1 && t1 != "0";
}
