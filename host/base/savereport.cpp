/*
 * Runs the host's file saves and turns their file and stream errors into reports. Both
 * SaveHostFile overloads, the direct report and the modules' reporter end in Failed, which logs
 * the line first and then shows it, collects it or leaves it at that, as the shared g_mode says.
 * Collected lines stay in g_collected until TakeSaveFailures hands them out.
 */
#include "host/base/savereport.h"

#include "common/base/fileerrortext.h"
#include "host/base/damagednotice.h"
#include "host/base/hostlog.h"
#include "platform/core/exceptions.h"
#include "platform/core/meminifile.h"
#include "platform/core/savefailure.h"
#include "platform/ui/messagebox.h"

#include <cerrno>
#include <utility>

namespace {

TSaveReportMode g_mode = TSaveReportMode::Tell;
std::vector<std::string> g_collected;

constexpr const char* kCaption = "存檔失敗";
constexpr const char* kAdvice = "原有的檔案未被更動。請確認磁碟空間與資料夾的寫入權限。";

void Failed(const std::string& file, int errorCode)
{
    const std::string line = SaveFailureText(file, errorCode);
    // Logged before the mode is looked at, so the line is written out even if no box follows.
    HostReport(line);
    switch (g_mode) {
    case TSaveReportMode::Tell:
        ShowSaveFailures({line});
        break;
    case TSaveReportMode::Collect:
        g_collected.push_back(line);
        break;
    case TSaveReportMode::LogOnly:
        break;
    }
}

} // namespace

void SetSaveReportMode(TSaveReportMode mode)
{
    g_mode = mode;
}

TSaveReportMode SaveReportMode()
{
    return g_mode;
}

std::string SaveFailureText(const std::string& file, int errorCode)
{
    return "無法儲存 " + file + "：" + FileErrorReason(errorCode, true);
}

std::unique_ptr<TMemIniFile> FreshImage(const std::string& file)
{
    auto ini = std::make_unique<TMemIniFile>(std::string());
    // The image starts without a name and is renamed to its target without loading, so no old
    // content gets into it.
    ini->Rename(SaveTarget(file), false);
    return ini;
}

bool SaveHostFile(TMemIniFile& ini)
{
    // A file that could not be read at the start is not saved over.
    if (const std::string target = SaveTarget(ini.FileName()); target != ini.FileName())
        ini.Rename(target, false);
    return SaveHostFile(ini.FileName(), [&ini] { ini.UpdateFile(); });
}

bool SaveHostFile(const std::string& file, const std::function<void()>& save)
{
    // Only these two exception types become a false result; any other leaves the function and
    // reaches the caller.
    try {
        save();
        return true;
    } catch (const EFOpenError& e) {
        // The exception may name a different file from the one asked for, and that name is
        // preferred.
        Failed(e.FileName().empty() ? file : e.FileName(), e.ErrorCode());
    } catch (const EStreamError&) {
        // This branch takes no error number from the exception, so the general input/output error
        // stands in for the reason.
        Failed(file, EIO);
    }
    return false;
}

void ReportHostSaveFailure(const std::string& file, int errorCode)
{
    Failed(file, errorCode);
}

void InstallModuleSaveReporter()
{
    plat::SetSaveFailureReporter([](const std::string& file, int errorCode) { Failed(file, errorCode); });
}

std::vector<std::string> TakeSaveFailures()
{
    return std::exchange(g_collected, {});
}

void ShowSaveFailures(const std::vector<std::string>& lines)
{
    ShowLinesInFront(lines, kAdvice, kCaption, MB_ICONERROR | MB_SYSTEMMODAL);
}
