#include "uploader/uploadsettings.h"

#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "uploader/uploadframes.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Slashes(std::string s)
{
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

std::string UnderApp(const std::string& app, const std::string& relative)
{
    return plat::ResolvePath(app + "/" + Slashes(relative));
}

} // namespace

TUploadSettings TUploadSettings::Read(const std::string& appFolder)
{
    TUploadSettings s;
    s.AppFolder = Slashes(appFolder);
    while (s.AppFolder.size() > 1 && s.AppFolder.back() == '/')
        s.AppFolder.pop_back();
    s.TempFolder = s.AppFolder + "/Temp";
    ForceDirectories(s.AppFolder + "/Upload/Config");

    const TMemIniFile fileCtrl(UnderApp(s.AppFolder, "System/FileCtrl.ini"));
    const std::string priceGate = fileCtrl.ReadString("Login", "PriceGateInfo", "Temp\\PriceGateInfo.ini");
    const std::string quoteSync = fileCtrl.ReadString("Login", "QuoteSyncInfo", "Temp\\QuoteSyncInfo.ini");

    s.Product = TMemIniFile(UnderApp(s.AppFolder, "System/System.ini")).ReadString("Application", "Title", "");
    const TMemIniFile system(UnderApp(s.AppFolder, "System/KVUSystem.ini"));
    s.ReportServer = system.ReadString("System", "LoginServer", DefaultReportServer);
    const int loginPort = system.ReadInteger("System", "LoginPort", DefaultPort);
    s.ConfigServer = system.ReadString("System", "CloudServer", DefaultConfigServer);
    s.DebugCloudBackup = system.ReadBool("System", "DebugCloudBackup", false);
    s.Distributor = system.ReadString("Config", "Distributor Information", "");

    // Only names inside the application folder are read for the log-in's files.
    const std::string syncPath = PathInsideApp(s.AppFolder, quoteSync);
    const int port =
        syncPath.empty() ? loginPort : TMemIniFile(syncPath).ReadInteger("ConnectedHost", "Port", loginPort);
    s.Port = static_cast<std::uint16_t>(port > 0 && port <= 65535 ? port : DefaultPort);

    const std::string gatePath = PathInsideApp(s.AppFolder, priceGate);
    if (!gatePath.empty()) {
        const TMemIniFile gate(gatePath);
        s.Software = gate.ReadString("Common", "Software", "Murzo");
        s.Company = gate.ReadString("Common", "Company", "KVTR");
        s.User = gate.ReadString("Common", "Username", "Anonymous");
    }
    s.User = Upper(s.User);
    s.ResultsFile = s.AppFolder + "/Config/SyncResult_" + s.User + ".ini";
    return s;
}

bool TUploadSettings::IdentityFits() const
{
    return FrameValueAllowed(Software) && FrameValueAllowed(Company) && FrameValueAllowed(User);
}

std::string CommandValue(const TCommandList& command, const std::string& name)
{
    const std::string key = Upper(name);
    for (const auto& [n, v] : command)
        if (Upper(n) == key)
            return v;
    return {};
}

TUploadJob SelectJob(const TCommandList& command, TUploadJob previous)
{
    const std::string transfer = CommandValue(command, "ConfigTransfer");
    if (transfer == "BackupUpload")
        return ujBackupUpload;
    if (transfer == "BackupDownload")
        return ujBackupDownload;
    if (!CommandValue(command, "SyncWithServer").empty())
        return ujSyncConfig;
    if (!CommandValue(command, "RecvConfigXML").empty())
        return ujDownloadConfig;
    if (!CommandValue(command, "SendConfigXML").empty())
        return ujUploadConfig;
    return previous;
}

std::vector<std::string> ReportSendList(const TCommandList& command, const std::string& appFolder)
{
    std::vector<std::string> list;
    for (const auto& [n, v] : command) {
        if (Upper(n).find("SEND") == std::string::npos)
            continue;
        if (v == "MultiFrame" || v == "Config" || v == "Order\\Log")
            continue;
        if (PathInsideApp(appFolder, v).empty())
            continue;
        list.push_back(n + "=" + v);
    }
    list.push_back("SENDXX=MultiFrame");
    list.push_back("SENDYY=Config");
    list.push_back("SENDZZ=Order\\Log");
    return list;
}

bool PlainFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

std::string PathInsideApp(const std::string& appFolder, const std::string& path)
{
    namespace fs = std::filesystem;
    if (path.empty())
        return {};
    const std::string text = Slashes(path);
    // A drive letter names another volume's folder, never one of ours.
    if (text.size() >= 2 && text[1] == ':')
        return {};
    const fs::path root = fs::path(Slashes(appFolder)).lexically_normal();
    const fs::path full = (fs::path(text).is_absolute() ? fs::path(text) : root / text).lexically_normal();
    const fs::path rel = full.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..")
        return {};
    return plat::ResolvePath(full.string());
}
