/*
 * Creates, completes and updates a user's settings file from its default. EnsureUserFile secures
 * the file and then hands both paths to a callback; MergeIniDefaults fits that callback and goes
 * on to ApplyNewerIniVersion. The steps share no objects, only the files on disk, so each must
 * write its result before the next one loads it.
 */
#include "common/base/userfiles.h"

#include "platform/core/atomicfile.h"
#include "platform/core/debugoutput.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"

namespace {

constexpr const char* VersionSection = "Version";
constexpr const char* VersionKey = "FileVersion";

} // namespace

bool EnsureUserFile(const std::string& defaultPath, const std::string& userPath, TMergeCallback merge, void* data)
{
    if (!FileExists(userPath)) {
        if (!FileExists(defaultPath))
            return false;
        // The bytes are copied as they are, without parsing, so comments and layout of the default
        // survive in a fresh copy.
        const auto bytes = plat::ReadWholeFile(plat::ResolvePath(defaultPath));
        if (!bytes || !plat::WriteFileAtomic(plat::ResolvePath(userPath), *bytes))
            return false;
    }
    // The callback also runs right after a fresh copy and when only the user file exists, so it
    // cannot count on the default being there.
    if (merge)
        merge(defaultPath, userPath, data);
    return true;
}

void MergeIniDefaults(const std::string& defaultPath, const std::string& userPath, void* data)
{
    {
        TMemIniFile defaults(defaultPath);
        TMemIniFile user(userPath);
        TStringList sections;
        TStringList keys;
        defaults.ReadSections(&sections);
        for (int i = 0; i < sections.Count(); ++i) {
            const std::string section = sections[i];
            const bool userHasSection = user.SectionExists(section);
            defaults.ReadSection(section, &keys);
            for (int k = 0; k < keys.Count(); ++k) {
                const std::string key = keys[k];
                // A key the user already has is skipped whatever its value, so only gaps are
                // filled.
                if (userHasSection && user.ValueExists(section, key))
                    continue;
                user.WriteString(section, key, defaults.ReadString(section, key, std::string()));
            }
        }
        // This write must come before the version step, which loads the user file from disk again
        // and would otherwise start without the keys just added.
        WriteIniBack(user, "EnsureUserFile");
    }
    ApplyNewerIniVersion(defaultPath, userPath, data);
}

std::string VersionFileOf(const std::string& userPath)
{
    return ExtractFilePath(userPath) + "Temp" + ExtractFileName(userPath);
}

void ApplyNewerIniVersion(const std::string& defaultPath, const std::string& userPath, void*)
{
    const std::string versionPath = VersionFileOf(userPath);
    if (!FileExists(versionPath))
        return;
    TMemIniFile version(versionPath);
    // "None" stands for a missing version, so a file that literally says "None" is ignored as
    // well.
    const std::string newVersion = version.ReadString(VersionSection, VersionKey, "None");
    if (newVersion == "None")
        return;
    TMemIniFile user(userPath);
    // Versions compare as texts, as the files have always been read.
    if (AnsiCompareStr(newVersion, user.ReadString(VersionSection, VersionKey, std::string())) <= 0)
        return;
    user.WriteString(VersionSection, VersionKey, newVersion);

    TMemIniFile defaults(defaultPath);
    TStringList sections;
    TStringList keys;
    // The loop walks the default's sections and keys, so those found only in the version file are
    // never copied. The version file merely names keys; the values come from the default.
    defaults.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections[i];
        if (!version.SectionExists(section))
            continue;
        defaults.ReadSection(section, &keys);
        for (int k = 0; k < keys.Count(); ++k) {
            const std::string key = keys[k];
            // If the version file names MaxAmount, a user value of 800000 gives way to the
            // default's 500000; an unnamed key the user has is kept.
            if (!user.ValueExists(section, key) || version.ValueExists(section, key))
                user.WriteString(section, key, defaults.ReadString(section, key, std::string()));
        }
    }
    WriteIniBack(user, "EnsureUserFile");
}

void WriteIniBack(TMemIniFile& ini, const char* owner)
{
    // An Exception stops here and the function returns nothing, so callers cannot tell that the
    // write failed.
    try {
        ini.UpdateFile();
    } catch (const Exception& e) {
        OutputDebugString(("[" + std::string(owner) + "] " + ini.FileName() + ": " + e.Message()).c_str());
    }
}
