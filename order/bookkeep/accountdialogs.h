// TAccountDialogs: the order data store's dialogs with the account dialogs added to the report
// pop-ups: batch accounts, appointed accounts and the account order. Each window is made on its
// first use; the library's form variables point at it while it lives.
#pragma once

#include "order/bookkeep/reportdialogs.h"

class TFormAppointAcct;
class TFormBatchAccount;
class TFormSetAccount;

class TAccountDialogs : public TReportDialogs {
public:
    explicit TAccountDialogs(TOrderMsgReceiver* receiver);
    ~TAccountDialogs() override;

    void AppointAccount(int mode, records::AccountRecord* account) override;
    // A drop the link comes back from: the appointed-account list of the log-in that follows
    // logs the principals in again and opens no window that was not open.
    void LinkDropped(int code) override;

    void BatchLoginSaved() override;
    void BatchReloadAccounts() override;
    void BatchReloadBranches() override;
    void BatchUpdateAccount(records::AccountRecord* account) override;
    void BatchAcctUpdateAndSave(records::AccountRecord* account) override;
    void BatchShowAccount(records::AccountRecord* account) override;
    void BatchClearAccounts() override;
    void ListStoredBatchAccounts(TList* list) override;
    TList* BatchAccountList() override;
    TForm* BatchAccountCreate(TWinControl* parent) override;

    TForm* SetupAccountCreate(TWinControl* parent) override;

    void DestroyAll() override;

    TFormBatchAccount* BatchForm() const { return batch_; }
    TFormAppointAcct* AppointForm() const { return appoint_; }
    TFormSetAccount* SetAccountForm() const { return setAccount_; }

private:
    void PublishAccounts();

    TOrderMsgReceiver* receiver_;
    TFormBatchAccount* batch_ = nullptr;
    TFormAppointAcct* appoint_ = nullptr;
    TFormSetAccount* setAccount_ = nullptr;
    bool relinking_ = false;
};
