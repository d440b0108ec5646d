// Settings and layout files the start found damaged or could not read: the host starts with what
// it could read and tells the user which file it was and what it did, in Chinese: a line in the
// log and on standard error at once, a copy of the damaged file beside it ("<file>.damaged"),
// and one box for them all once the start is complete.
#pragma once

#include <memory>
#include <string>
#include <vector>

class TMemIniFile;

// file was damaged; done says what the host did instead ("已改用預設值").
void ReportDamagedFile(const std::string& file, const std::string& done);
// file or folder could not be read (errorCode: errno); done as above. A file that is there but
// cannot be read is kept as it is: its saves go beside it (SaveTarget), and the notice says so.
// savedLater: the program saves the file again (at the close), so the notice names where.
void ReportUnreadable(const std::string& path, int errorCode, const std::string& done, bool savedLater = true);
// Where a save of file goes: "<file>.new" for a file kept because it could not be read (what was
// read in its place is no reason to lose it), else file itself.
std::string SaveTarget(const std::string& file);
// A folder the program can read but not write (errorCode: errno); done as above.
void ReportUnwritable(const std::string& path, int errorCode, const std::string& done);

// How a settings file is read and kept.
enum TSettingsRead : unsigned {
    srEmptyIsDamage = 1, // every save of it writes something: an empty file is told as damaged
    srSavedLater = 2, // the program saves it again: one that cannot be read is saved beside it
};

// A setting refused for safety (a path that leaves its folder); text says which and what was done.
void ReportRefusedSetting(const std::string& text);
// The settings file as it could be read: one that cannot be read, or that holds no text, is told
// with done and read as empty (told set then); how: TSettingsRead flags.
std::unique_ptr<TMemIniFile> ReadSettingsFile(const std::string& file, const std::string& done, bool* told = nullptr,
                                              unsigned how = 0);

// Whether file is there and holds no byte at all (what a copy cut short or a restore most often
// leaves).
bool EmptyFile(const std::string& file);

// The notices so far, and forgets them.
std::vector<std::string> TakeDamagedNotices();
// One box of the notices, in front of every window (nothing for none).
void ShowDamagedNotices(const std::vector<std::string>& notices);

// One box of lines (a blank line between them) and then after, in front of every window, with the icon's and
// the further flags of the box; nothing for no line. Both notices' boxes and the failed saves'.
void ShowLinesInFront(const std::vector<std::string>& lines, const std::string& after, const char* caption,
                      unsigned flags);
