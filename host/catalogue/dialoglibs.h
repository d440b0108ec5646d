// Dialog libraries: the symbol query and symbol selection dialogs come from libraries listed in
// Dialogs.ini of the Dialogs folder. The list is read at once; its libraries are loaded when the
// host asks for them (LoadLibraries, once the start's first window is up) or when a dialog is
// first looked up, whichever comes first.
#pragma once

#include "host/catalogue/libraryloader.h"
#include "platform/core/wintypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TApplication;
class TMemIniFile;

using TDialogInitializeProc = void (*)(TApplication* application);
// The control that gets the chosen symbol, and the host's copy of the 16-byte key record.
using TCodeFinderProc = void (*)(HWND control, void* keyRecord);
using TSymbolBoardProc = void (*)(WPARAM first, LPARAM second);

// The size of the key record that opens the symbol query.
inline constexpr std::size_t CodeFinderKeySize = 16;

class TDialog {
public:
    explicit TDialog(const std::string& folder);
    ~TDialog();
    TDialog(const TDialog&) = delete;
    TDialog& operator=(const TDialog&) = delete;

    void Assign(const TDialog& other);
    // The entry of a [Dialogs] name, loaded from this entry's folder; null for an empty name or
    // a FileName of "None".
    std::unique_ptr<TDialog> MakeDialog(const TMemIniFile& ini, const std::string& funcName);
    void Load();
    void Unload();
    void Reload();
    // The folder of the list that made this entry.
    const std::string& DialogFolder() const { return loader_.Folder(); }

    HMODULE Handle = 0;
    std::uint32_t Flags = 0; // bit 0 loaded, bit 1 Initialize called
    std::string FuncName;
    std::string FileName;
    TDialogInitializeProc Initialize = nullptr;
    TCodeFinderProc CodeFinder = nullptr;
    TSymbolBoardProc SymbolBoard = nullptr;

private:
    TLibraryLoader loader_;
    THostLibrary library_;
};

class TDialogBox {
public:
    // An empty folder reads the list from the current directory.
    explicit TDialogBox(const std::string& folder = std::string());
    ~TDialogBox();
    TDialogBox(const TDialogBox&) = delete;
    TDialogBox& operator=(const TDialogBox&) = delete;

    void SetFolder(const std::string& folder);
    // Loads every listed library not loaded yet (each once) and calls its Initialize.
    void LoadLibraries() const;
    TDialog* FindDialog(const std::string& funcName) const;
    void ClearDialogs();

    int Count() const { return static_cast<int>(FDialogs.size()); }
    TDialog* Dialog(int index) const;
    const std::string& Folder() const { return FFolder; }

    // The two requests modules make (messages 0x8443 and 0x8444).
    void CollectSymbol(HWND control, const void* keyRecord) const;
    void SpecifySymbol(WPARAM first, LPARAM second) const;

private:
    void LoadDialogs();

    std::string FFolder;
    std::vector<std::unique_ptr<TDialog>> FDialogs;
    mutable bool FLoaded = false;
};
