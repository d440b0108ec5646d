// TFormBatchAccount "下單帳號管理": the user's further order accounts (batch accounts), each with
// its branch, account and order password, logged in on the user's behalf after the main log-in.
// The list is kept per log-in in the batch account file (accountfiles.h) under the order root's
// Order/Config/Batch. One instance, made by the receiver's dialogs; closing only hides it.
#pragma once

#include "common/records/orderrecords.h"
#include "platform/core/list.h"
#include "platform/ui/form.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class COrderCfgTypeCover;
class TAdvColumnGrid;
class TAdvStringGrid;
class TBitBtn;
class TComboBox;
class TEdit;
class TOrderMsgReceiver;
class TPanel;
class TWinControl;

// One batch account. Texts are code page 950 as the records carry them.
struct TBatchAcctEntry {
    records::TOrderLoginRecord Login{};
    records::AccountRecord* Account = nullptr; // the order kernel's record, null while unknown
    records::AccountHeader Header{};
    std::int32_t Status = 0;
    std::string Label; // at most 259 bytes
};

// One row of the log-in type table; the table ends at a row with an empty code.
struct TBatchLoginType {
    char Code[30];
    char Name[32];
};
extern const TBatchLoginType BatchLoginTypes[7];

// The account column's text for a log-in status code.
std::string BatchStatusText(std::int32_t status);

class TFormBatchAccount : public TForm {
public:
    static constexpr int GridColumns = 7;

    TFormBatchAccount(TComponent* owner, TOrderMsgReceiver* receiver);
    ~TFormBatchAccount() override;

    // Client-aligned inside parent, without border or "關閉", "儲存" where "關閉" was.
    void EmbedIn(TWinControl* parent);

    // The batch file of the present log-in (none without a first log-in record or when its name
    // would leave the folder); id is set to the file's id.
    static std::optional<std::string> BatchFilePath(TOrderMsgReceiver* receiver, std::string* id);
    // Logs in every stored account of status 0 or 1 that the kernel does not know yet.
    static void LoginStoredBatchAccounts(TOrderMsgReceiver* receiver);
    // The kernel's records of the stored accounts of status 0 or 1, in file order.
    static void ListStoredBatchAccounts(TOrderMsgReceiver* receiver, TList* list);

    void LoadAccounts();
    // Writes the grid's accounts to the batch file: "" when written, else why not (on screen).
    // A file found damaged is overwritten only when overwriteDamaged is set.
    std::string SaveAccounts(bool overwriteDamaged = false);
    // The damaged batch file the last read found ("" none), kept beside it as "<file>.damaged".
    const std::string& DamagedFile() const { return damagedFile_; }
    void UpdateAccount(records::AccountRecord* account);
    // UpdateAccount, then save even while hidden; the file is read first when it was not.
    void UpdateAndSave(records::AccountRecord* account);
    void ShowAccount(records::AccountRecord* account);
    void RefreshAll();
    void ClearAccounts();
    void LoadBranches();
    void LoadLoginTypes();
    bool IsLeadingAccount(TBatchAcctEntry* entry);

    void ButtonAddAccountClick();
    void ButtonMoveUpClick();
    void ButtonMoveDownClick();
    void ButtonSaveClick();
    void ButtonSubmitClick();
    void ComboBoxLoginTypeChange();
    void GridButtonClick(int col, int row);
    void AdvColumnGrid1ButtonClick(TAdvStringGrid* sender, int col, int row);

    TList* AcctList() { return &acctList_; }
    bool Modified() const { return modified_; }
    int SelectedRow() const;
    void SelectRow(int row);
    TBatchAcctEntry* RowEntry(int row) const;

    // Asks for a password ("輸入" of a row); the password dialog unless a test replaces it.
    std::function<bool(std::string& typed)> AskPassword;
    std::function<void(TFormBatchAccount*)> OnGone;

    TPanel* PanelTop = nullptr;
    TComboBox* ComboBoxLoginType = nullptr;
    TComboBox* ComboBoxBHNO = nullptr;
    TEdit* EditCSEQ = nullptr;
    TEdit* EditPASSWD = nullptr;
    TBitBtn* ButtonAddAccount = nullptr;
    TBitBtn* ButtonMoveUp = nullptr;
    TBitBtn* ButtonMoveDown = nullptr;
    TBitBtn* ButtonSave = nullptr;
    TBitBtn* ButtonSubmit = nullptr;
    TAdvColumnGrid* AdvColumnGrid1 = nullptr;

private:
    TBatchAcctEntry* NewEntry();
    void FreeEntry(TBatchAcctEntry* entry);
    void ResetGrid();
    void AddRow(TBatchAcctEntry* entry);
    // Rewrites the row from its entry; true when the entry's status took a new value.
    bool UpdateRow(int row);
    void SwapRows(int a, int b);
    std::string EntryLabel(const TBatchAcctEntry& entry) const;
    void Say(const char* text, const char* caption, HWND owner = 0) const;
    void NotLoggedIn();
    // Tells the damaged file once, when the dialog is seen.
    void TellDamaged();
    void FormShow();
    void KeyDown(WORD& key, TShiftState shift);

    TOrderMsgReceiver* receiver_ = nullptr;
    std::unique_ptr<COrderCfgTypeCover> cover_;
    std::vector<std::unique_ptr<TBatchAcctEntry>> entries_;
    TList acctList_;
    bool modified_ = false;
    bool fileRead_ = false;
    // A damaged file is kept as it is until the user chooses to overwrite it.
    std::string damagedFile_;
    std::string damagedNotice_;
    bool damagedTold_ = false;
};
