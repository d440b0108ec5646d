// TOrderDialogs: the one narrow interface through which the order data store reaches its
// dialogs (report pop-ups, exchange status and information, appointed and batch accounts,
// browsers, account set-up). The dialogs themselves live with the order data dialogs; until they
// are installed the base class answers every call by doing nothing, so nothing is created.
#pragma once

#include "platform/core/wintypes.h"

class TComponent;
class TForm;
class TList;
class TWinControl;
namespace records {
struct AccountPairRecord;
struct AccountRecord;
} // namespace records

// The library's form variables, exported as data under these names; each is null until its
// window exists. The dialogs keep them up to date.
struct TFormVariables {
    TForm** EntrustReport = nullptr; // FormEntrustReport
    TForm** EntrustMReport = nullptr; // FormEntrustMReport
    TForm** FloatBrowser = nullptr; // FloatBrowserForm
    TForm** Browser = nullptr; // FormBrowser
    TForm** AppointAcct = nullptr; // FormAppointAcct
    TForm** BatchAccount = nullptr; // FormBatchAccount
    TForm** ExchInfo = nullptr; // FormExchInfo
    TForm** ExchStatus = nullptr; // TFormExchStatus
    TForm** InputPasswd = nullptr; // FormInputPasswd
    TForm** SetAccount = nullptr; // FormSetAccount
};

class TOrderDialogs {
public:
    virtual ~TOrderDialogs() = default;

    // The report pop-up (orders, or matches with matches true), made when missing, shows the
    // newest report of the receiver's list.
    virtual void PopupReport(bool matches) { (void)matches; }
    // The exchange-status window, made when missing, takes the value; an existing exchange
    // information window refreshes with it.
    virtual void ShowExchangeStatus(LPARAM value) { (void)value; }
    // The appointed-account window: mode 0 creates and shows it, 1 refreshes it for the account
    // (all accounts when null) only while it is visible, 2 creates it when needed and refreshes.
    virtual void AppointAccount(int mode, records::AccountRecord* account)
    {
        (void)mode;
        (void)account;
    }

    // The order link dropped with its close code (-1 and -3: the user's or the program's own
    // disconnect, after which the link does not come back by itself).
    virtual void LinkDropped(int code) { (void)code; }

    // The batch-account window.
    virtual void BatchLoginSaved() { }
    virtual void BatchReloadAccounts() { }
    virtual void BatchReloadBranches() { }
    virtual void BatchUpdateAccount(records::AccountRecord* account) { (void)account; }
    // Updates the account's row and saves the batch file, also while the window is hidden.
    virtual void BatchAcctUpdateAndSave(records::AccountRecord* account) { (void)account; }
    // Empties the list, then adds the kernel's records of the stored batch accounts.
    virtual void ListStoredBatchAccounts(TList* list) { (void)list; }
    // Shows the row of the account (none for null).
    virtual void BatchShowAccount(records::AccountRecord* account) { (void)account; }
    virtual void BatchClearAccounts() { }
    virtual TList* BatchAccountList() { return nullptr; }
    virtual TForm* BatchAccountCreate(TWinControl* parent)
    {
        (void)parent;
        return nullptr;
    }

    // The order browser window opens a page for the account (else the pair); with a parent it
    // fills that control, without one it is a sizeable window centred on the screen.
    virtual bool OpenBrowser(TComponent* owner, records::AccountPairRecord* pair, records::AccountRecord* account,
                             TWinControl* parent, int page, int mode)
    {
        (void)owner, (void)pair, (void)account, (void)parent, (void)page, (void)mode;
        return false;
    }
    // Closes the order browser window when there is one.
    virtual void RemoveBrowser() { }
    virtual bool OpenFloatBrowser(TComponent* owner, TForm* reference, records::AccountPairRecord* pair,
                                  records::AccountRecord* account, int page, int mode)
    {
        (void)owner, (void)reference, (void)pair, (void)account, (void)page, (void)mode;
        return false;
    }
    virtual void RemoveFloatBrowser() { }

    virtual TForm* SetupAccountCreate(TWinControl* parent)
    {
        (void)parent;
        return nullptr;
    }

    // Destroys every dialog that exists, in the order of the library's shutdown.
    virtual void DestroyAll() { }
};
