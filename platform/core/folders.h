// The application root with the folders the host hands out by number, and the user's own
// folders (XDG). Paths use "/"; names handed in may carry "\" and any letter case.
#pragma once

#include "platform/core/export.h"

#include <string>

// Windows shell folder numbers that settings and update lists name ("%CSIDL_PERSONAL%\...").
enum ShellFolderNumber : int {
    CSIDL_DESKTOP = 0x0000,
    CSIDL_PERSONAL = 0x0005,
    CSIDL_MYMUSIC = 0x000D,
    CSIDL_MYVIDEO = 0x000E,
    CSIDL_DESKTOPDIRECTORY = 0x0010,
    CSIDL_TEMPLATES = 0x0015,
    CSIDL_APPDATA = 0x001A,
    CSIDL_LOCAL_APPDATA = 0x001C,
    CSIDL_INTERNET_CACHE = 0x0020,
    CSIDL_COOKIES = 0x0021,
    CSIDL_HISTORY = 0x0022,
    CSIDL_COMMON_APPDATA = 0x0023,
    CSIDL_WINDOWS = 0x0024,
    CSIDL_SYSTEM = 0x0025,
    CSIDL_PROGRAM_FILES = 0x0026,
    CSIDL_MYPICTURES = 0x0027,
    CSIDL_PROFILE = 0x0028,
    CSIDL_PROGRAM_FILES_COMMON = 0x002B,
    CSIDL_COMMON_DOCUMENTS = 0x002E,
    CSIDL_COMMON_ADMINTOOLS = 0x002F,
    CSIDL_ADMINTOOLS = 0x0030,
    CSIDL_RESOURCES = 0x0038,
};

namespace plat {

// Numbers of the application folders as modules ask the host for them.
enum AppFolderNumber : int {
    kFolderRoot = 1,
    kFolderSystem = 2,
    kFolderConfig = 3,
    kFolderUpdate = 4,
    kFolderBackup = 5,
    kFolderMultiFrame = 6,
    kFolderIcons = 7,
    kFolderGraphics = 8,
    kFolderLanguage = 9,
    kFolderAutoRun = 10,
    kFolderDialogs = 11,
    kFolderCommonLib = 12,
    kFolderCustomLib = 13,
    kFolderChildForms = 14,
    kFolderMDIBand = 15,
    kFolderResource = 16,
    kFolderTemp = 255,
};

// The application root with a trailing "/": $VANTORO_APP_ROOT when set, else the folder of
// the running program.
PLAT_API std::string AppRoot();
// Overrides the application root (tests, or a host started with an explicit root).
// An empty text returns to the default.
PLAT_API void SetAppRoot(const std::string& root);
// A numbered folder under the root with a trailing "/"; empty for an unknown number.
PLAT_API std::string AppFolder(int number);
// A named folder under the root ("Quote", "Order", "OrderInitialSetup", ...) with a trailing "/".
PLAT_API std::string AppNamedFolder(const std::string& name);
PLAT_API std::string QuoteFolder();
PLAT_API std::string OrderFolder();
PLAT_API std::string OrderInitialSetupFolder();

// A path as the file system has it: "\" becomes "/", and each component that does not exist as
// spelt is matched case-insensitively against its folder. Components that match nothing are
// kept as given (so the result can name a file about to be created).
PLAT_API std::string ResolvePath(const std::string& path);

// The user's folders, each with a trailing "/" (not created here).
PLAT_API std::string UserConfigFolder(); // $XDG_CONFIG_HOME/vantoro/ or ~/.config/vantoro/
PLAT_API std::string UserDataFolder(); // $XDG_DATA_HOME/vantoro/ or ~/.local/share/vantoro/
PLAT_API std::string UserDocumentsFolder(); // XDG documents folder, else the home folder
PLAT_API std::string UserDesktopFolder(); // XDG desktop folder, else the home folder
PLAT_API std::string HomeFolder();
PLAT_API std::string TempFolder(); // $TMPDIR or /tmp/

// The user's folder for a shell folder number, with a trailing "/"; empty for the folders that
// have no counterpart here (the Windows and system folders, program files, cookies, ...), which
// callers treat as "cannot be resolved".
PLAT_API std::string ShellFolder(int csidl);

} // namespace plat
