#include "common/forms/moduleroutines.h"

#include "common/bindings/vantoroplatform.h"
#include "common/forms/moduleframe.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderexch.h"

#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/stringlist.h"
#include "platform/ui/form.h"

#include <cstdint>
#include <cstring>

// ---- comparators ----

int AccountTypeRank(char type)
{
    switch (type) {
    case 'M':
        return 1;
    case 'T':
        return 2;
    case 'F':
        return 3;
    case 'S':
        return 4;
    default:
        return 5;
    }
}

std::string AccountPairText(const std::string& branch, const std::string& account)
{
    std::string text;
    if (branch.size() < 10)
        text.append(10 - branch.size(), ' ');
    text += branch;
    if (account.size() < 15)
        text.append(15 - account.size(), ' ');
    text += account;
    return text;
}

int CompareOrdSymByLastTradeDate(void* a, void* b)
{
    TOrdSym first(static_cast<records::SymbolRecord*>(a));
    TOrdSym second(static_cast<records::SymbolRecord*>(b));
    return static_cast<int>(static_cast<std::int64_t>(first.GetLastTradeDate()) -
                            static_cast<std::int64_t>(second.GetLastTradeDate()));
}

int CompareAcctPair(void* a, void* b)
{
    TAcctPair first(static_cast<records::AccountPairRecord*>(a));
    TAcctPair second(static_cast<records::AccountPairRecord*>(b));
    const int rankA = AccountTypeRank(first.GetAccountType());
    const int rankB = AccountTypeRank(second.GetAccountType());
    if (rankA != rankB)
        return rankA - rankB;
    const std::string textA = AccountPairText(first.GetBranchCode().bytes, first.GetAccountNo().bytes);
    const std::string textB = AccountPairText(second.GetBranchCode().bytes, second.GetAccountNo().bytes);
    return std::strcmp(textA.c_str(), textB.c_str());
}

int CompareAcctGroup(void* a, void* b)
{
    TAcctGroup first(static_cast<records::AccountGroupRecord*>(a));
    TAcctGroup second(static_cast<records::AccountGroupRecord*>(b));
    return std::strcmp(first.GetGroupId().c_str(), second.GetGroupId().c_str());
}

// ---- list collectors ----

void AddItem(void* item, void* list)
{
    // Callers always pass their list; a missing one must not bring the enumeration down.
    if (list)
        static_cast<TItemList*>(list)->push_back(item);
}

void AddNonNullItem(void* item, void* list)
{
    if (item)
        AddItem(item, list);
}

void AddItemToGivenList(void* item, void* list)
{
    if (list)
        static_cast<TItemList*>(list)->push_back(item);
}

void AddItemIfBoth(void* item, void* list)
{
    if (item && list)
        static_cast<TItemList*>(list)->push_back(item);
}

void AddTextToStrings(void*, const char* text, TStrings* list)
{
    if (list)
        list->Add(text ? text : "");
}

// ---- set-up windows ----

bool ExecOrderSetup(void*, BYTE mode, TComponent* owner, TComponent* item)
{
    // The path is built to whatever length the folder has.
    const std::string folder = PlatformFolder(13);
    if (folder.empty() || !deskapi::LoadVNTRLibrary)
        return false;
    const std::string path = JoinLibraryPath(folder, "TicketSetup.dll");
    if (!LibraryFileExists(path))
        return false;
    const HMODULE library = deskapi::LoadVNTRLibrary(path.c_str());
    if (!library)
        return false;
    auto exec = reinterpret_cast<TOrderSetupExecProc>(::GetProcAddress(library, "OrderSetupExec"));
    if (!exec) {
        ::FreeLibrary(library);
        return false;
    }
    // The dialog lives in the library, which therefore stays loaded.
    exec(mode, owner, item);
    return true;
}

bool ShowOrderSetupWindow(TComponent* owner, TComponent* item, void*, BYTE mode)
{
    if (!deskapi::GetLibraryInfo)
        return false;
    TLibInfo* info = deskapi::GetLibraryInfo("TQSetupForm");
    if (!info)
        return false;

    std::intptr_t zOrderTag = 0;
    if (item) {
        const TComponent* itemOwner = item->Owner();
        zOrderTag = (!itemOwner || itemOwner->Name().empty()) ? item->Tag() : itemOwner->Tag();
    }
    const bool topMost = zOrderTag == -1;

    TLibFunctions* functions = info->GetFunctions();
    TForm* setupForm = functions && functions->Execute
        ? functions->Execute(owner, item, "ButtonSelect=Order", "CL_NEWWINDOW=0")
        : nullptr;
    ExecOrderSetup(nullptr, mode, owner, item);
    if (!setupForm)
        return false;

    if (setupForm->isWindow()) {
        // Changing the stacking hint re-creates the native window: keep where it stands.
        const TRect bounds = setupForm->BoundsRect();
        setupForm->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
        setupForm->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    }
    setupForm->Show();
    return true;
}
