// What goes into the uploader's packages: the problem report's version list of every program
// file, the system information gathered in-process, the files the SEND entries name, and the
// backup package of a job. No widgets here; the window adds the screenshot and the user's text.
//
// A report goes to a service that proves nothing about itself, so files that hold a stored
// secret (the proxy password, saved log-ins, certificates and keys) are never packed, whatever
// folder a command names.
#pragma once

#include <string>
#include <vector>

namespace zipfile {
struct Member;
}

struct TSoftwareInfo {
    std::string Title = "未知";
    std::string Version = "不明";
};

namespace reportpackage {

inline constexpr const char* VersionListName = "AllFilesVersion.txt";
inline constexpr const char* SystemInfoName = "SystemInfo.txt";
inline constexpr const char* UserReportName = "UserReport.txt";
inline constexpr const char* ScreenshotName = "Desktop.bmp";
inline constexpr const char* DllPackageName = "Log_ByDll.zip";
inline constexpr const char* ExePackageName = "Log_ByExe.zip";

// The product title and installed version: System/System.ini's application key, then the
// installation's registry values under "SOFTWARE\Zyl System\<key>".
TSoftwareInfo ReadSoftwareInfo(const std::string& appFolder);

// True for a file the version list names: an ELF program, or a name ending ".so" (and, for
// settings carried over, ".exe" and ".dll"), longer than 4 characters.
bool IsProgramFile(const std::string& path);
// The version text of one program file: its FileVersion, "None" when empty, "No File
// Information" without a version note, "No File Version" when it cannot be read.
std::string ProgramVersionText(const std::string& path);
// The version list of every folder under root (depth first) that holds program files, as UTF-8
// lines without their line ends.
std::vector<std::string> VersionListLines(const std::string& root, const TSoftwareInfo& info);
// Writes the list as code page 950 text with CR LF line ends.
bool WriteVersionList(const std::string& root, const std::string& fileName, const TSoftwareInfo& info);

// Writes the system information (host, system, processor, memory, disks) gathered in-process.
bool WriteSystemInfo(const std::string& fileName);

// True for a file that holds a stored secret and is never packed.
bool HoldsStoredSecret(const std::string& path);

// The members a SEND value names: every file under a folder, or every file that fits a mask,
// stored under its path relative to the application folder. Values that leave the folder,
// empty files and files holding stored secrets add nothing.
void AddSource(const std::string& appFolder, const std::string& source, std::vector<zipfile::Member>& members);

// The backup package of job 4: the folders and masks (";"-separated lists, as the command gives
// them) packed into packagePath. False when nothing could be written.
bool BuildBackupPackage(const std::string& appFolder, const std::string& packagePath, const std::string& folders,
                        const std::string& masks);

} // namespace reportpackage
