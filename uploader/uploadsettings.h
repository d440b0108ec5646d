// What the uploader reads before it can run a job: its servers and port, the logged-in user
// (as the quote log-in left it), the job a command asks for, and the rules that keep names
// from a command inside the application folder.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Job kinds of the uploader window.
enum TUploadJob : std::uint8_t {
    ujProblemReport = 0,
    ujUploadConfig = 1,
    ujDownloadConfig = 2,
    ujSyncConfig = 3,
    ujBackupUpload = 4,
    ujBackupDownload = 5,
};

struct TUploadSettings {
    // Stand-ins for the service's host names; the real ones come from KVUSystem.ini.
    static constexpr const char* DefaultReportServer = "report.corvane.example";
    static constexpr const char* DefaultConfigServer = "cloud.corvane.example";
    static constexpr std::uint16_t DefaultPort = 1660;

    std::string AppFolder; // without a final "/"
    std::string TempFolder; // AppFolder + "/Temp"
    std::string ReportServer;
    std::string ConfigServer;
    std::uint16_t Port = DefaultPort;
    bool DebugCloudBackup = false;
    std::string Distributor;
    std::string Software = "Murzo";
    // The product the user knows (System.ini's application title): what the window shows for
    // the software, whose code is the service's key and never shown.
    std::string Product;
    std::string Company = "KVTR";
    std::string User = "ANONYMOUS";
    std::string ResultsFile; // AppFolder + "/Config/SyncResult_<user>.ini"

    // Reads System/FileCtrl.ini, System/KVUSystem.ini and the two files of the quote log-in
    // under the application folder, and makes the Upload folders.
    static TUploadSettings Read(const std::string& appFolder);

    // False for the anonymous user: nothing may be sent.
    bool UserKnown() const { return User != "ANONYMOUS"; }
    // False when the company, software code or user could not stand in a frame; such an
    // identity is refused rather than sent.
    bool IdentityFits() const;
};

using TCommandList = std::vector<std::pair<std::string, std::string>>;

// The value of the first entry whose name matches case-insensitively; empty when absent.
std::string CommandValue(const TCommandList& command, const std::string& name);
// The job a command asks for, first match first; without any of the job keys the job stays
// the previous one.
TUploadJob SelectJob(const TCommandList& command, TUploadJob previous);
// The report's SEND entries: those of the command that stay inside the application folder and
// are not one of the always packed folders, followed by those three.
std::vector<std::string> ReportSendList(const TCommandList& command, const std::string& appFolder);

// A file name alone (no folder part, no drive, not "." or ".."), as names from a command for
// files in Temp or Upload must be.
bool PlainFileName(const std::string& name);
// The path a command names, relative to the application folder unless absolute, with "\" read
// as "/"; empty when it leaves the application folder.
std::string PathInsideApp(const std::string& appFolder, const std::string& path);
