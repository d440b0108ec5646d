/*
 * Loads the host's configuration for one root folder and keeps it in plain public fields. The
 * constructor takes the style metrics and the work area, then SetFolder reads the settings,
 * corrects out-of-range values and loads the desktop picture, in that order. Title and version
 * come from the registry first, with the settings file and then built-in texts as fallbacks. Files
 * that could not be read properly are listed in DamagedFiles.
 */
#include "host/base/systemparam.h"

#include "host/base/damagednotice.h"

#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/registry.h"
#include "platform/ui/screen.h"

#include <QtGui/QBitmap>
#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

#include <optional>
#include <unistd.h>

namespace {

constexpr const char* DefaultMutex = "Vantoro_KVTR";

std::string RootOf(const std::string& folder)
{
    const std::string root = folder.empty() ? plat::AppRoot() : folder;
    // A root of one character, "/", keeps its delimiter; stripping it would leave an empty path.
    return root.size() > 1 ? ExcludeTrailingPathDelimiter(root) : root;
}

std::string ProgramFileName()
{
    char path[4096];
    // readlink adds no terminator, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? ExtractFileName(std::string(path, static_cast<std::size_t>(n))) : std::string();
}

} // namespace

TSystemParam::TSystemParam(const std::string& folder)
{
    // The style exists only with a running QApplication; without one the frame and caption sizes
    // stay 0.
    if (QStyle* style = qApp ? QApplication::style() : nullptr) {
        SizingFrameWidth = SizingFrameHeight = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        DialogFrameWidth = DialogFrameHeight = style->pixelMetric(QStyle::PM_DefaultFrameWidth);
        CaptionHeight = style->pixelMetric(QStyle::PM_TitleBarHeight);
    }
    WorkArea = Screen->WorkAreaRect();
    SetFolder(RootOf(folder));
    Application.RootFolder = RootFolder;
    Application.ProgramFile = ProgramFileName();
}

TSystemParam::~TSystemParam() = default;

std::string TSystemParam::RootPath(const std::string& relative) const
{
    return RootFolder + "/" + relative;
}

void TSystemParam::SetFolder(const std::string& folder)
{
    // Setting the current folder again does nothing, so this is no way to re-read changed
    // settings.
    if (folder == RootFolder)
        return;
    RootFolder = folder;
    // The order matters: the picture's name and mask colour come from the settings just read.
    ReadSettings();
    FixSettings();
    LoadDesktopPicture();
}

std::string TSystemParam::ReadRegistryText(const std::string& key, const std::string& name,
                                           const std::string& defaultValue)
{
    // A missing key, an empty value and a thrown registry exception all end in the default, so
    // callers need no error handling.
    try {
        TRegistry registry(KEY_READ);
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        if (!registry.OpenKeyReadOnly("\\SOFTWARE\\" + key))
            return defaultValue;
        const std::string value = registry.ReadString(name);
        return value.empty() ? defaultValue : value;
    } catch (const Exception&) {
        return defaultValue;
    }
}

void TSystemParam::ReadSettings()
{
    TMemIniFile ini(RootPath("System/System.ini"));
    // Cleared on each read, so the list describes the current folder only.
    DamagedFiles.clear();
    if (ini.Damaged())
        DamagedFiles.push_back(ini.FileName());
    Authorization = ini.ReadInteger("System", "Authorization", 0);
    ShowOnTaskBar = ini.ReadBool("System", "ShowOnTaskBar", false);
    SpeedMode = ini.ReadInteger("System", "SpeedMode", 0);
    DesktopPictureName = ini.ReadString("DesktopPicture", "FileName", "MiniLogo.bmp");
    MaskColor = ini.ReadInteger("DesktopPicture", "MaskColor", -1);
    ExitWhenAnyMDIFormClose = ini.ReadInteger("MDISetup", "ExitWhenAnyMDIFormClose", 0);
    DesktopBackgroundColor = ini.ReadInteger("MDISetup", "DesktopBackgroundColor", clBtnFace);
    ActiveMDIChildBorderColor = ini.ReadInteger("MDISetup", "ActiveMDIChildBorderColor", 255);
    MDIChildBorderWidth = ini.ReadInteger("MDISetup", "MDIChildBorderWidth", 2);

    tagApplicationProperty& app = Application;
    app.Mutex = ini.ReadString("Application", "Mutex", DefaultMutex);
    app.CompanyID = ini.ReadString("Application", "CompanyID", "");
    // CompanyID serves as the default here, before the fallback below has had a chance to fill it.
    app.RegistryKey = ini.ReadString("Application", "RegistryKey", app.CompanyID);
    app.IconName = ini.ReadString("Application", "IconName", "DeskHost.ico");
    app.LogoName = ini.ReadString("Application", "LogoName", "Logo.jpg");
    if (app.CompanyID.empty()) {
        // The text after the first underscore becomes the company id: "A_B_C" gives "B_C", and a
        // mutex name without an underscore gives "Unknown".
        const std::size_t underscore = app.Mutex.find('_');
        app.CompanyID = underscore == std::string::npos ? "Unknown" : app.Mutex.substr(underscore + 1);
    }
    // Needed when both entries were empty: RegistryKey then took the empty CompanyID and must
    // follow the derived one.
    if (app.RegistryKey.empty())
        app.RegistryKey = app.CompanyID;
    app.Title.clear();
    app.Version.clear();
    // With an "Unknown" company there is no key to look under, so the registry is skipped.
    if (app.CompanyID != "Unknown") {
        const std::string key = "Zyl System\\" + app.RegistryKey;
        app.Title = ReadRegistryText(key, "Title", "");
        app.Version = ReadRegistryText(key, "Version", "");
    }
    if (app.Title.empty())
        app.Title = ini.ReadString("Application", "Title", "Zyl");
    if (app.Version.empty())
        app.Version = ini.ReadString("Application", "Version", "1.0.0.0");

    LoadingStatusPos = ini.ReadInteger("ChildForms", "LoadingStatusPos", 1);
    SuperiorLimit = ini.ReadInteger("PopupWindow", "SuperiorLimit", 5);
    ClosePopupWindow = ini.ReadBool("PopupWindow", "ClosePopupWindow", false);

    // The same object now moves on to the second file and loads it, so each System.ini value must
    // be read before this line.
    ini.Rename(RootPath("System/FileCtrl.ini"), true);
    if (ini.Damaged())
        DamagedFiles.push_back(ini.FileName());
    FileControl.PriceGateInfo = ini.ReadString("Login", "PriceGateInfo", "Temp\\PriceGateInfo.ini");
    FileControl.UpdatedFiles = ini.ReadString("Update", "UpdatedFiles", "UpdatedFiles.ini");
    FileControl.CurrentFiles = ini.ReadString("Update", "CurrentFiles", "CurrentFiles.ini");
}

void TSystemParam::FixSettings()
{
    // Position 0 is accepted and only negative values are replaced, whereas the limit below must
    // be at least 1.
    if (LoadingStatusPos < 0)
        LoadingStatusPos = 1;
    if (SuperiorLimit <= 0)
        SuperiorLimit = 5;
}

void TSystemParam::LoadDesktopPicture()
{
    // The picture is named by a settings file: it is taken from the Graphics folder only.
    const std::optional<std::string> inside = plat::SafeJoin(RootPath("Graphics"), DesktopPictureName);
    // An empty name simply means no picture and is not reported; a name that leads outside the
    // folder is.
    if (!inside && !DesktopPictureName.empty())
        ReportRefusedSetting("桌面圖片 " + DesktopPictureName + " 不在 " + RootPath("Graphics") +
                             " 之內，為安全起見不顯示。");
    const std::string path = inside.value_or(std::string());
    // Each way of ending without a picture resets the old one, so a folder change cannot leave the
    // previous folder's picture in place.
    if (path.empty() || !FileExists(path) || !qApp) {
        DesktopPicture.reset();
        return;
    }
    auto picture = std::make_unique<QPixmap>();
    if (!picture->load(QString::fromStdString(path))) {
        DesktopPicture.reset();
        return;
    }
    // The default of -1 means no transparent colour; from 0 up, pixels of that colour are masked
    // out.
    if (MaskColor >= 0)
        picture->setMask(picture->createMaskFromColor(plat::ToQColor(MaskColor), Qt::MaskInColor));
    DesktopPicture = std::move(picture);
}
