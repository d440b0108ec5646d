/*
 * Finds the window class, and optionally a key to hand it, for a pressed key with its modifiers.
 * ChordKeyTarget keeps one parsed map for the process and refills it when the root changes or a
 * stamped file no longer matches its recorded time and size. A refill walks from the master INI to
 * each listed file, picks the key set in force and joins function names to key values. The lookup
 * then needs the pressed combination packed exactly as the files store it.
 */
#include "host/frames/chordkeys.h"

#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace {

// Key values as the dialog stores them: the virtual key code, and the modifiers times 65536
// (4 Ctrl, 2 Alt, 1 Shift).
std::uint32_t KeyValue(WORD key, TShiftState shift)
{
    std::uint32_t flags = 0;
    if (shift.Contains(ssCtrl))
        flags |= 4;
    if (shift.Contains(ssAlt))
        flags |= 2;
    if (shift.Contains(ssShift))
        flags |= 1;
    // Ctrl+C, with key 67, gives 4 * 65536 + 67 = 262211.
    return flags << 16 | key;
}

// A path of the files relative to the root, inside it; empty otherwise.
std::string RootPath(const std::string& root, const std::string& relative)
{
    if (relative.empty())
        return std::string();
    const std::optional<std::string> joined = plat::SafeJoin(IncludeTrailingPathDelimiter(root), relative);
    return joined ? *joined : std::string();
}

struct TStamp {
    std::string Path;
    std::optional<double> Time;
    std::int64_t Size = -1;
    bool operator==(const TStamp&) const = default;
};

TStamp StampOf(const std::string& path)
{
    // Size -1 marks a missing file, so it stays distinct from an empty one of size 0.
    return TStamp{path, plat::FileTime(path), FileExists(path) ? FileSize(path) : -1};
}

// "class" or "class|key code": a handed key outside the virtual key codes is none.
TChordKeyTarget TargetOf(const std::string& value)
{
    const std::size_t bar = value.find('|');
    if (bar == std::string::npos)
        return TChordKeyTarget{value, 0};
    int code = 0;
    const std::string key = value.substr(bar + 1);
    // "TFoo|65" gives class TFoo with key 65, while "TFoo|300" or "TFoo|x" still gives the class,
    // but with key 0.
    if (!TryStrToInt(key, code) || code <= 0 || code > 0xFE)
        code = 0;
    return TChordKeyTarget{value.substr(0, bar), static_cast<WORD>(code)};
}

struct TChordKeys {
    std::string Root;
    std::vector<TStamp> Stamps;
    std::map<std::uint32_t, TChordKeyTarget> Windows; // key value → window class and handed key

    // Every lookup stats each stamped file again, but parses nothing while all of them match. No
    // stamps means nothing has been loaded yet.
    bool Current() const
    {
        for (const TStamp& s : Stamps)
            if (!(StampOf(s.Path) == s))
                return false;
        return !Stamps.empty();
    }

    void Load(const std::string& root)
    {
        Root = root;
        Stamps.clear();
        Windows.clear();
        const std::string masterPath = IncludeTrailingPathDelimiter(root) + "System/ChordMap.Ini";
        // Stamped before the existence test, so a missing master is remembered as an empty map and
        // its later appearance causes a reload.
        Stamps.push_back(StampOf(masterPath));
        if (!FileExists(masterPath))
            return;
        const TMemIniFile master(masterPath);
        TStringList entries;
        master.ReadSectionValues("Inis", &entries);
        for (int i = 0; i < entries.Count(); ++i) {
            const std::string section = entries.ValueFromIndex(i);
            const std::string iniPath = RootPath(root, master.ReadString(section, "Ini", ""));
            const std::string userPath = RootPath(root, master.ReadString(section, "UserIni", ""));
            if (iniPath.empty())
                continue;
            // Both stamps are taken even for absent files; a user file created by a first save
            // therefore refreshes the map.
            Stamps.push_back(StampOf(iniPath));
            if (!userPath.empty())
                Stamps.push_back(StampOf(userPath));
            if (!FileExists(iniPath))
                continue;
            const TMemIniFile ini(iniPath);
            const bool hasUser = !userPath.empty() && FileExists(userPath);
            std::optional<TMemIniFile> user;
            if (hasUser)
                user.emplace(userPath);
            // The user's choice of set wins; the main file's choice applies when the user file is
            // absent or names none.
            std::string current = user ? user->ReadString("Config", "CurrentSets", "") : std::string();
            if (current.empty())
                current = ini.ReadString("Config", "CurrentSets", "");
            // Sets translates the chosen set's name into the section that holds its key values.
            std::string keys = ini.ReadString("Sets", current, "");
            if (keys.empty())
                continue;
            // The user's set lives in the user's file; before the first save it is the file's
            // Default keys.
            const TMemIniFile* source = &ini;
            if (keys == "USER") {
                if (user)
                    source = &*user;
                else
                    keys = "Default";
            }
            const std::string functionFile = ini.ReadString("Config", "FunctionFile", "");
            std::optional<TMemIniFile> functions;
            if (!functionFile.empty()) {
                const std::string path = RootPath(root, functionFile);
                if (path.empty() || !FileExists(path))
                    continue;
                Stamps.push_back(StampOf(path));
                functions.emplace(path);
            }
            // The function list may come from a separate file, but the key values are still read
            // from source, matched by function name.
            TStringList names;
            (functions ? *functions : ini).ReadSectionValues("Function", &names);
            for (int f = 0; f < names.Count(); ++f) {
                const std::string window = names.ValueFromIndex(f);
                const int value = source->ReadInteger(keys, names.Names(f), 0);
                // A value whose low 16 bits are zero has modifiers at most and no key, so it binds
                // nothing.
                if (window.empty() || (value & 0xFFFF) == 0)
                    continue;
                // The first file, and in it the first function, that has the key keeps it.
                Windows.emplace(static_cast<std::uint32_t>(value) & 0xFFFFFF, TargetOf(window));
            }
        }
    }
};

} // namespace

TChordKeyTarget ChordKeyTarget(const std::string& root, WORD key, TShiftState shift)
{
    static TChordKeys keys;
    if (root.empty())
        return TChordKeyTarget{};
    if (keys.Root != root || !keys.Current())
        keys.Load(root);
    // Modifiers must match exactly: a binding for Ctrl+C is not found by Ctrl+Shift+C.
    const auto it = keys.Windows.find(KeyValue(key, shift));
    return it == keys.Windows.end() ? TChordKeyTarget{} : it->second;
}
