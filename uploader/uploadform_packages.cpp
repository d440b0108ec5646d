// TUploadForm: the problem report's package, the screenshot and the unpacking of a downloaded
// backup (see uploadform.h).
#include "uploader/uploadform.h"

#include "components/workthread.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/net/zipfile.h"
#include "platform/ui/buttons.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "uploader/backupextract.h"
#include "uploader/reportpackage.h"
#include "uploader/uploadcontrols.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* StandardFolders[] = {"MultiFrame", "Config", "Order/Log"};

std::string FileSha256(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex().toStdString();
}

} // namespace

void TUploadForm::Button1Click(TComponent* sender)
{
    TSConfirm->Hide();
    TSProgress->Show();
    try {
        BuildAndSendReport(sender != Button3);
    } catch (...) {
        // A report that cannot be packed leaves the window waiting for the user's cancel.
        SetStatus("檔案打包失敗");
    }
}

void TUploadForm::BuildAndSendReport(bool screenshot)
{
    const std::string app = settings_.AppFolder;
    const std::string packageName = fromCommandLine_ ? reportpackage::ExePackageName : reportpackage::DllPackageName;
    const std::string package = app + "/" + packageName;
    std::error_code ec;
    fs::remove(package, ec);
    std::vector<zipfile::Member> members;

    if (screenshot) {
        hide();
        WaitProcessingMessages(static_cast<DWORD>(ScreenshotDelayMs));
        if (!closing_)
            CaptureDesktop(app + "/" + reportpackage::ScreenshotName);
        show();
        if (FileExists(app + "/" + reportpackage::ScreenshotName))
            members.push_back({reportpackage::ScreenshotName, app + "/" + reportpackage::ScreenshotName});
    }
    if (closing_)
        return;
    SetStatus("產生 File Version Information 檔");
    WaitProcessingMessages(0);
    if (closing_)
        return;
    const std::string versionList = app + "/" + reportpackage::VersionListName;
    reportpackage::WriteVersionList(app, versionList, reportpackage::ReadSoftwareInfo(app));

    // An existing file is left as it is and not packed again.
    const std::string systemInfo = app + "/" + reportpackage::SystemInfoName;
    if (!FileExists(systemInfo)) {
        SetStatus("產生系統資訊檔");
        if (reportpackage::WriteSystemInfo(systemInfo))
            members.push_back({reportpackage::SystemInfoName, systemInfo});
    }
    SetStatus("壓縮檔案");
    WaitProcessingMessages(0);
    if (closing_)
        return;
    if (FileExists(versionList))
        members.push_back({reportpackage::VersionListName, versionList});
    if (Panel1->Visible()) {
        const std::string userReport = app + "/" + reportpackage::UserReportName;
        fs::remove(userReport, ec);
        std::ofstream out(userReport, std::ios::binary | std::ios::trunc);
        for (const std::string& line : Memo1->Lines())
            out << line << "\r\n";
        out.close();
        members.push_back({reportpackage::UserReportName, userReport});
    }
    // The SEND list holds the command's own entries first and the three standard folders last.
    for (const std::string& entry : sendList_.empty() ? ReportSendList(command_, app) : sendList_) {
        if (closing_)
            return;
        const std::string source = entry.substr(entry.find('=') + 1);
        SetStatus("壓縮檔案 => " + source);
        WaitProcessingMessages(0);
        reportpackage::AddSource(app, source, members);
    }
    if (closing_)
        return;
    if (!zipfile::WriteArchive(package, members)) {
        SetStatus("檔案打包失敗");
        return;
    }
    if (fromCommandLine_ && variant_ == TVariant::Module)
        SetStatus("檔案打包完畢");
    fileOpen_ = false;
    StartUpload(package, "");
}

bool TUploadForm::CaptureDesktop(const std::string& fileName)
{
    std::error_code ec;
    fs::remove(fileName, ec);
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return false;
    // Every monitor together, from the virtual desktop's top-left corner (Uplifter: the origin).
    const QRect desktop = primary->virtualGeometry();
    QImage image(desktop.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        for (QScreen* screen : QGuiApplication::screens()) {
            const QRect g = screen->geometry();
            const QPixmap shot = screen->grabWindow(0);
            const QPoint origin = variant_ == TVariant::Program ? g.topLeft() : g.topLeft() - desktop.topLeft();
            painter.drawPixmap(origin, shot);
        }
    }
    return image.save(QString::fromStdString(fileName), "BMP");
}

void TUploadForm::ExtractBackupPackage()
{
    const std::string package = settings_.TempFolder + "/" + backupDownloadPackage_;
    if (!PlainFileName(backupDownloadPackage_) || !FileExists(package) || extractFolder_.empty())
        return;
    const TBackupExtract result = ExtractBackup(package, extractFolder_);
    if (!result.Ok) {
        SetStatus("備份檔解壓縮失敗 : " + result.Error);
        errorCode_ = 203;
    } else {
        std::vector<std::string> files;
        const std::string manifest = extractFolder_ + "/CurrentFiles.ini";
        if (FileExists(manifest))
            RecordUpdateDigests(extractFolder_, files);
    }
    if (!settings_.DebugCloudBackup) {
        std::error_code ec;
        fs::remove(package, ec);
    }
}

// A delivery unpacked into a folder with a CurrentFiles.ini list gets the SHA-256 digest of each
// listed file that arrived, because the update mover installs nothing without it. The package
// passed the service's MD5 check; a listed file that is not there keeps no digest.
void TUploadForm::RecordUpdateDigests(const std::string& folder, const std::vector<std::string>&)
{
    TMemIniFile ini(folder + "/CurrentFiles.ini");
    TStringList sections;
    ini.ReadSections(&sections);
    bool changed = false;
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string entry = sections[i];
        if (SameText(entry, "common"))
            continue;
        std::string relative = entry;
        for (char& c : relative)
            if (c == '\\')
                c = '/';
        if (!SafeMemberName(relative))
            continue;
        const std::string file = folder + "/" + relative;
        if (!fs::is_regular_file(fs::symlink_status(file)))
            continue;
        const std::string digest = FileSha256(file);
        if (digest.empty())
            continue;
        ini.WriteString(entry, "sha256", digest);
        changed = true;
    }
    if (changed)
        ini.UpdateFile();
}
