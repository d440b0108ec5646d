/*
 * Each report builds one line and passes it to Notice, which logs it at once and stores it until
 * TakeDamagedNotices hands the list over for the box. ReadSettingsFile chooses the report for a
 * settings file, and ReportUnreadable also records the path, which changes what SaveTarget answers
 * from then on. A save must therefore ask SaveTarget after the file was read.
 */
#include "host/base/damagednotice.h"

#include "common/base/fileerrortext.h"
#include "host/base/hostlog.h"
#include "platform/core/atomicfile.h"
#include "platform/core/exceptions.h"
#include "platform/core/meminifile.h"
#include "platform/ui/messagebox.h"

#include <set>
#include <sys/stat.h>
#include <utility>

namespace {

std::vector<std::string> g_notices;
std::set<std::string> g_kept; // files that could not be read: never saved over

void Notice(const std::string& line)
{
    HostReport(line);
    g_notices.push_back(line);
}

} // namespace

void ReportDamagedFile(const std::string& file, const std::string& done)
{
    const std::string copy = plat::KeepDamagedCopy(file);
    // The second sentence is left out when no copy could be made.
    Notice("檔案 " + file + " 已損壞，" + done + "。" +
           (copy.empty() ? std::string() : "損壞的檔案另存為 " + copy + "。"));
}

void ReportRefusedSetting(const std::string& text)
{
    Notice(text);
}

void ReportUnreadable(const std::string& path, int errorCode, const std::string& done, bool savedLater)
{
    std::string kept;
    // Only a file the program can see: in a folder it cannot even look into, a save fails anyway.
    struct stat st { };
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        // Kept for the rest of the run and compared as text, so SaveTarget must be given the path
        // in the same spelling.
        g_kept.insert(path);
        kept = savedLater ? "原檔案保留不動，離開時改存為 " + SaveTarget(path) + "。" : "原檔案保留不動。";
    }
    Notice("無法讀取 " + path + "（" + FileErrorReason(errorCode, false) + "），" + done + "。" + kept);
}

std::string SaveTarget(const std::string& file)
{
    return g_kept.count(file) ? file + ".new" : file;
}

bool EmptyFile(const std::string& file)
{
    struct stat st { };
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

void ReportUnwritable(const std::string& path, int errorCode, const std::string& done)
{
    Notice("無法寫入 " + path + "（" + FileErrorReason(errorCode, true) + "），" + done + "。");
}

std::unique_ptr<TMemIniFile> ReadSettingsFile(const std::string& file, const std::string& done, bool* told,
                                              unsigned how)
{
    bool reported = false;
    std::unique_ptr<TMemIniFile> ini;
    try {
        ini = std::make_unique<TMemIniFile>(file);
        // A damaged file still returns what could be read of it. An empty one counts as damaged
        // only when the caller asks for that.
        if (ini->Damaged() || ((how & srEmptyIsDamage) && EmptyFile(file))) {
            ReportDamagedFile(file, done);
            reported = true;
        }
    } catch (const EFOpenError& e) {
        ReportUnreadable(file, e.ErrorCode(), done, (how & srSavedLater) != 0);
        reported = true;
        // The caller gets an ini object here too, not null, and its reads fall back to their
        // defaults.
        ini = std::make_unique<TMemIniFile>(std::string());
    }
    if (told)
        *told = reported;
    return ini;
}

std::vector<std::string> TakeDamagedNotices()
{
    // Emptied by the same step, so a notice is handed out only once.
    return std::exchange(g_notices, {});
}

void ShowDamagedNotices(const std::vector<std::string>& notices)
{
    ShowLinesInFront(notices, std::string(), "設定檔損壞", MB_ICONWARNING);
}

void ShowLinesInFront(const std::vector<std::string>& lines, const std::string& after, const char* caption,
                      unsigned flags)
{
    if (lines.empty())
        return;
    // A blank line between the items: each may wrap over several lines of the box.
    std::string text;
    // The separator goes before each line but the first, so no blank line ends the list.
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n\n") + line;
    if (!after.empty())
        text += "\n\n" + after;
    ::MessageBox(0, text.c_str(), caption, MB_OK | MB_TOPMOST | MB_SETFOREGROUND | flags);
}
