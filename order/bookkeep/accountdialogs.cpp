/*
 * Makes the account windows when they are first needed and keeps one pointer to each, which is
 * null while the window does not exist. Whenever such a pointer changes, PublishAccounts copies it
 * to the variables other code reads. Most batch calls are passed on only to an open batch window,
 * while the two for stored accounts work from the receiver and need none. A dropped link leaves a
 * flag behind that the next finished account list uses up. The receiver must outlive this object,
 * since even the destructor publishes through it.
 */
#include "order/bookkeep/accountdialogs.h"

#include "order/bookkeep/formappointacct.h"
#include "order/bookkeep/formbatchaccount.h"
#include "order/bookkeep/formsetaccount.h"
#include "order/bookkeep/ordermsgreceiver.h"

TAccountDialogs::TAccountDialogs(TOrderMsgReceiver* receiver) : TReportDialogs(receiver), receiver_(receiver) { }

TAccountDialogs::~TAccountDialogs()
{
    DestroyAll();
}

// A variable that was not supplied is skipped. Null pointers are written too, which is how readers
// learn that a window has gone.
void TAccountDialogs::PublishAccounts()
{
    const TFormVariables& variables = receiver_->FormVariables();
    if (variables.BatchAccount)
        *variables.BatchAccount = batch_;
    if (variables.AppointAcct)
        *variables.AppointAcct = appoint_;
    if (variables.SetAccount)
        *variables.SetAccount = setAccount_;
}

void TAccountDialogs::AppointAccount(int mode, records::AccountRecord* account)
{
    if (mode < 0 || mode > 2)
        return;
    if (!appoint_) {
        // Mode 1 only refreshes, so it is no reason to make a window.
        if (mode == 1)
            return;
        appoint_ = CreateForm<TFormAppointAcct>(nullptr, receiver_);
        // The member is cleared before publishing; in the other order the variables would keep
        // pointing at the window that is going.
        appoint_->OnGone = [this](TFormAppointAcct*) {
            appoint_ = nullptr;
            PublishAccounts();
        };
        PublishAccounts();
    }
    if (mode == 0) {
        appoint_->Show();
    } else if (mode == 2 && relinking_) {
        // Cleared at once so that it serves a single list; the next mode 2 call opens the window
        // as usual.
        relinking_ = false;
        // Refilled where it stands: a link that came back by itself neither opens the window
        // again nor raises one the trader keeps open, nor takes the focus.
        appoint_->Reload(account, false);
        appoint_->LogInKeptPrincipals();
    } else if (mode == 2 || appoint_->isVisible()) {
        // A list's end opens it; an account's change only refreshes an open window.
        appoint_->Reload(account, mode == 2);
    }
}

void TAccountDialogs::LinkDropped(int code)
{
    // With the window open, code -1 or -3 clears the flag and another code sets it. With no window
    // the flag is false whatever the code, as there is nothing to refill.
    TReportDialogs::LinkDropped(code);
    // After the user's or the program's own disconnect the next log-in is a new start.
    relinking_ = code != -1 && code != -3 && appoint_;
    if (appoint_)
        appoint_->LinkDropped(relinking_);
}

void TAccountDialogs::BatchLoginSaved()
{
    TFormBatchAccount::LoginStoredBatchAccounts(receiver_);
}

void TAccountDialogs::BatchReloadAccounts()
{
    if (batch_)
        batch_->RefreshAll();
}

void TAccountDialogs::BatchReloadBranches()
{
    if (batch_)
        batch_->LoadBranches();
}

void TAccountDialogs::BatchUpdateAccount(records::AccountRecord* account)
{
    if (batch_)
        batch_->UpdateAccount(account);
}

void TAccountDialogs::BatchAcctUpdateAndSave(records::AccountRecord* account)
{
    if (batch_)
        batch_->UpdateAndSave(account);
}

void TAccountDialogs::BatchShowAccount(records::AccountRecord* account)
{
    if (batch_)
        batch_->ShowAccount(account);
}

void TAccountDialogs::BatchClearAccounts()
{
    if (batch_)
        batch_->ClearAccounts();
}

void TAccountDialogs::ListStoredBatchAccounts(TList* list)
{
    TFormBatchAccount::ListStoredBatchAccounts(receiver_, list);
}

TList* TAccountDialogs::BatchAccountList()
{
    // Null while there is no batch window, so callers must check the result.
    return batch_ ? batch_->AcctList() : nullptr;
}

TForm* TAccountDialogs::BatchAccountCreate(TWinControl* parent)
{
    if (!batch_) {
        batch_ = CreateForm<TFormBatchAccount>(nullptr, receiver_);
        batch_->OnGone = [this](TFormBatchAccount*) {
            batch_ = nullptr;
            PublishAccounts();
        };
        PublishAccounts();
        // The parent counts only when the window is made; a later call with another parent returns
        // the window where it is.
        if (parent)
            batch_->EmbedIn(parent);
    }
    return batch_;
}

TForm* TAccountDialogs::SetupAccountCreate(TWinControl* parent)
{
    if (!setAccount_) {
        setAccount_ = CreateForm<TFormSetAccount>(nullptr, receiver_);
        setAccount_->OnGone = [this](TFormSetAccount*) {
            setAccount_ = nullptr;
            PublishAccounts();
        };
        PublishAccounts();
    }
    // Unlike the batch window, this one is embedded again on each call that names a parent, then
    // shown and reloaded.
    if (parent)
        setAccount_->EmbedIn(parent);
    setAccount_->Show();
    setAccount_->Load();
    return setAccount_;
}

void TAccountDialogs::DestroyAll()
{
    if (batch_)
        batch_->Free();
    if (appoint_)
        appoint_->Free();
    if (setAccount_)
        setAccount_->Free();
    // Cleared and published after the windows are freed, so a second call, such as the
    // destructor's, finds nothing left to free.
    batch_ = nullptr;
    appoint_ = nullptr;
    setAccount_ = nullptr;
    PublishAccounts();
    TReportDialogs::DestroyAll();
}
