// TFormController: the file-version report.
#include "host/controller/formcontroller.h"

#include "host/base/systemparam.h"
#include "components/filelist/fileversion.h"
#include "platform/core/datetime.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/syserror.h"
#include "platform/core/meminifile.h"
#include "platform/core/sysutils.h"
#include "platform/ui/messagebox.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

std::string ComputerName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return std::string(name).substr(0, 16);
}

std::string UserName()
{
    std::string name;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name)
        name = pw->pw_name;
    else if (const char* user = std::getenv("USER"))
        name = user;
    return name.substr(0, 128);
}

} // namespace

std::string TFormController::ShowFileVersionInfo()
{
    const std::string root = FSystemParam->RootFolder;
    TFileList files(root);
    files.AddPattern("*.exe", false);
    files.AddPattern("*.bpl", false);
    files.AddPattern("*.dll", true);

    const std::string report = FSystemParam->RootPath("Temp/FileVersionInfo.ini");
    TMemIniFile ini(report);
    ini.Clear();
    ini.WriteString("System", "Computer", ComputerName());
    ini.WriteString("System", "User", UserName());
    ini.WriteString("System", "GenerationTime", FormatDateTime("yyyy/mm/dd hh:nn:ss", Now()));
    ini.WriteInteger("System", "FileCount", files.Count());
    TFileVersion version;
    for (int i = 0; i < files.Count(); ++i) {
        const std::string name = files.Names(i);
        // Two files of one name share a section: the folder is the first one's.
        const std::string folder = files.Values(name);
        ini.WriteString(name, "Path", folder);
        try {
            version.SetFileName(IncludeTrailingPathDelimiter(folder) + name);
            if (version.LastError != 0) {
                ini.WriteInteger(name, "LastError", static_cast<int>(version.LastError));
                ini.WriteString(name, "Message", SysErrorMessage(version.LastError));
                continue;
            }
        } catch (const std::exception&) {
            ini.WriteInteger(name, "LastError", -1);
            continue;
        }
        ini.WriteString(name, "LangID", IntToHex(version.Language, 4));
        ini.WriteString(name, "CharsetID", IntToHex(version.CodePage, 4));
        ini.WriteString(name, "FixedFileVersion", version.FileVersionText());
        ini.WriteString(name, "FixedProductVersion", version.ProductVersionText());
        ini.WriteString(name, "ProductName", version.ProductName);
        ini.WriteString(name, "ProductVersion", version.ProductVersion);
        ini.WriteString(name, "OriginalFilename", version.OriginalFilename);
        ini.WriteString(name, "FileDescription", version.FileDescription);
        ini.WriteString(name, "FileVersion", version.FileVersion);
        ini.WriteString(name, "CompanyName", version.CompanyName);
        ini.WriteString(name, "LegalCopyright", version.LegalCopyright);
        ini.WriteString(name, "LegalTrademarks", version.LegalTrademarks);
        ini.WriteString(name, "InternalName", version.InternalName);
        ini.WriteString(name, "Comments", version.Comments);
    }
    try {
        ForceDirectories(ExtractFileDir(report));
        ini.UpdateFile();
    } catch (const Exception& e) {
        const std::string text = "FileVersionInfo.ini: " + e.Message();
        ::MessageBox(Handle(), text.c_str(), FSystemParam->Application.Title.c_str(), MB_OK | MB_ICONWARNING);
        return report;
    }
    const std::string text = "Files information been saved to : \n" + report;
    ::MessageBox(Handle(), text.c_str(), FSystemParam->Application.Title.c_str(), MB_OK);
    return report;
}
