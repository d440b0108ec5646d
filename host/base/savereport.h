// The host's saves of its settings and layout files. A save that fails (a full disk, a folder
// without write permission) is told in Chinese with the file and the reason, and never stops
// what called it: the old file stays as it was (saves are atomic), and a close goes on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TMemIniFile;

enum class TSaveReportMode {
    Tell, // a box at once, in front of every window
    Collect, // the close: the failures wait for one box at its end
    LogOnly, // a close on a signal: nobody answers a box, so only the log and standard error
};

void SetSaveReportMode(TSaveReportMode mode);
TSaveReportMode SaveReportMode();

// "無法儲存 <file>：<reason>" for the system's error number.
std::string SaveFailureText(const std::string& file, int errorCode);

// An empty image to be written whole to file: a save makes its file anew, so the old file is not
// read first (one that cannot even be read is no reason to keep it).
std::unique_ptr<TMemIniFile> FreshImage(const std::string& file);

// Writes the image to its file; false when it could not be written (the failure is told).
bool SaveHostFile(TMemIniFile& ini);
// Runs save, which writes file; false when it threw a file or stream error (told as for file).
bool SaveHostFile(const std::string& file, const std::function<void()>& save);

// Tells that file could not be saved (errorCode: errno) as the mode says.
void ReportHostSaveFailure(const std::string& file, int errorCode);
// The modules' saves (plat::SaveOrReport) are told as the host's own from now on.
void InstallModuleSaveReporter();

// The failures collected since the mode was Collect, and forgets them.
std::vector<std::string> TakeSaveFailures();
// One box of the lines, in front of every window (nothing for none).
void ShowSaveFailures(const std::vector<std::string>& lines);
