// The user's copy of a settings file kept up to date with its defaults: made from the default
// when missing, given the keys the default has and it lacks, and updated by a newer version file.
#pragma once

#include <string>

class TMemIniFile;

// Called with (default path, user path, data) as EnsureUserFile received them.
using TMergeCallback = void (*)(const std::string& defaultPath, const std::string& userPath, void* data);

// Makes sure the user's copy of a settings file exists (copied from the default when missing),
// then runs the merge callback when one is given. False when neither file exists (nothing else
// runs then) or when the copy cannot be written.
bool EnsureUserFile(const std::string& defaultPath, const std::string& userPath, TMergeCallback merge, void* data);
// Adds every section and key of the default file that the user file lacks (user values are never
// altered), writes the user file, then applies a newer version file (ApplyNewerIniVersion).
void MergeIniDefaults(const std::string& defaultPath, const std::string& userPath, void* data);
// The version file "Temp" + the user file's name, beside it, forces an update when its
// [Version] FileVersion sorts after the user file's (text comparison, so "9" is newer than
// "10"): the keys it names in sections the default file has are overwritten from the default,
// other keys of those sections are added when missing, and the user file takes its version.
void ApplyNewerIniVersion(const std::string& defaultPath, const std::string& userPath, void* data);

// The version file of a user settings file.
std::string VersionFileOf(const std::string& userPath);

// Writes an INI image back to its file; a file that cannot be written keeps its old content and
// the caller carries on with what it has (the failure goes to the debug output under owner).
void WriteIniBack(TMemIniFile& ini, const char* owner);
