#include "host/catalogue/dialoglibs.h"

#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"

#include <cstring>
#include <filesystem>
#include <system_error>

TDialog::TDialog(const std::string& folder) : loader_(folder) { }

TDialog::~TDialog()
{
    Unload();
}

void TDialog::Assign(const TDialog& other)
{
    FuncName = other.FuncName;
    FileName = other.FileName;
    Initialize = other.Initialize;
    CodeFinder = other.CodeFinder;
    SymbolBoard = other.SymbolBoard;
}

std::unique_ptr<TDialog> TDialog::MakeDialog(const TMemIniFile& ini, const std::string& funcName)
{
    if (funcName.empty())
        return nullptr;
    FuncName = funcName;
    FileName = ini.ReadString(funcName, "FileName", "None");
    if (FileName == "None")
        return nullptr;
    auto dialog = std::make_unique<TDialog>(DialogFolder());
    dialog->Assign(*this);
    return dialog;
}

void TDialog::Load()
{
    if (Handle)
        return;
    // A library named by the settings file must lie in the dialog folder.
    library_ = loader_.Load(FileName);
    Handle = library_.Handle();
    if (!Handle)
        return;
    Flags |= 1u;
    Initialize = library_.Entry<TDialogInitializeProc>("Initialize");
    CodeFinder = library_.Entry<TCodeFinderProc>("CodeFinder");
    SymbolBoard = library_.Entry<TSymbolBoardProc>("SymbolBoard");
    if (Initialize) {
        Initialize(Application);
        Flags |= 2u;
    }
}

void TDialog::Unload()
{
    library_.Free();
    Handle = 0;
    Flags = 0;
    Initialize = nullptr;
    CodeFinder = nullptr;
    SymbolBoard = nullptr;
}

void TDialog::Reload()
{
    Unload();
    Load();
}

TDialogBox::TDialogBox(const std::string& folder)
{
    if (!folder.empty()) {
        SetFolder(folder);
        return;
    }
    std::error_code error;
    const std::string current = std::filesystem::current_path(error).string();
    SetFolder(current);
}

TDialogBox::~TDialogBox()
{
    ClearDialogs();
}

void TDialogBox::SetFolder(const std::string& folder)
{
    if (folder == FFolder)
        return;
    FFolder = folder;
    ClearDialogs();
    LoadDialogs();
}

void TDialogBox::LoadLibraries() const
{
    if (FLoaded)
        return;
    FLoaded = true;
    for (const auto& dialog : FDialogs)
        dialog->Reload();
}

TDialog* TDialogBox::FindDialog(const std::string& funcName) const
{
    LoadLibraries();
    for (const auto& dialog : FDialogs)
        if (dialog->FuncName == funcName)
            return dialog.get();
    return nullptr;
}

TDialog* TDialogBox::Dialog(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    LoadLibraries();
    return FDialogs[static_cast<std::size_t>(index)].get();
}

void TDialogBox::ClearDialogs()
{
    FDialogs.clear();
    FLoaded = false;
}

void TDialogBox::LoadDialogs()
{
    const std::string file = ExcludeTrailingPathDelimiter(FFolder) + "/Dialogs.ini";
    TMemIniFile ini(FileExists(file) ? plat::ResolvePath(file) : file);
    TStringList names;
    ini.ReadSection("Dialogs", &names);
    TDialog templ(FFolder);
    for (int i = 0; i < names.Count(); ++i) {
        const std::string name = names[i];
        if (!ini.SectionExists(name))
            continue;
        if (std::unique_ptr<TDialog> dialog = templ.MakeDialog(ini, name))
            FDialogs.push_back(std::move(dialog));
    }
}

void TDialogBox::CollectSymbol(HWND control, const void* keyRecord) const
{
    if (!control || !keyRecord)
        return;
    TDialog* dialog = FindDialog("CodeFinder");
    if (!dialog || !dialog->CodeFinder)
        return;
    unsigned char copy[CodeFinderKeySize];
    std::memcpy(copy, keyRecord, sizeof copy);
    dialog->CodeFinder(control, copy);
}

void TDialogBox::SpecifySymbol(WPARAM first, LPARAM second) const
{
    if (!first)
        return;
    TDialog* dialog = FindDialog("SymbolBoard");
    if (dialog && dialog->SymbolBoard)
        dialog->SymbolBoard(first, second);
}
