// TFormSetAccount "帳號設定": the user's order and visibility of the accounts of one account group
// at a time, a numbered list with a check box per account, kept in the user's SetAct file (one
// section per group, one key "branch_account_typecode" per account, 1 shown or 0 hidden). The
// marks also go to the order kernel. One instance, made by the receiver's dialogs.
#pragma once

#include "platform/ui/form.h"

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
class TLabel;
class TOrderMsgReceiver;
class TPanel;
class TStringList;
class TWinControl;
namespace records {
struct AccountGroupRecord;
struct AccountRecord;
} // namespace records

class TFormSetAccount : public TForm {
public:
    TFormSetAccount(TComponent* owner, TOrderMsgReceiver* receiver);
    ~TFormSetAccount() override;

    void EmbedIn(TWinControl* parent);
    // The SetAct file of the present log-in; none without a first order account or when its
    // name would leave the folder.
    std::optional<std::string> SetActPath() const;
    // The section of a group: its id, or eleven zeros for a group without one.
    static std::string SectionOf(const records::AccountGroupRecord* group);

    void Load();
    void cbbActGroupChange();
    void btnUpClick();
    void btnDownClick();
    void BtnSaveClick();
    void AdvColumnGrid1CheckBoxClick();
    void AdvColumnGrid1ClickCell(TAdvStringGrid* sender, int row, int col);

    int SelectedRow() const;
    void SelectRow(int row);
    records::AccountRecord* RowAccount(int row) const;

    std::function<void(TFormSetAccount*)> OnGone;

    TPanel* PanelTop = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* edtMainAct = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* lblGroup = nullptr;
    TComboBox* cbbActGroup = nullptr;
    TBitBtn* btnUp = nullptr;
    TBitBtn* btnDown = nullptr;
    TAdvColumnGrid* AdvColumnGrid1 = nullptr;
    TPanel* PanelBottom = nullptr;
    TBitBtn* BtnSave = nullptr;

private:
    const records::AccountGroupRecord* SelectedGroup() const;
    void ClearGrid();
    void AddRow(records::AccountRecord* account, bool shown, const std::string& text, const std::string& key);
    void FillFromFile(const std::vector<std::pair<std::string, std::string>>& lines);
    void FillFromDefaults(const records::AccountGroupRecord* group);
    void SwapRows(int a, int b);

    TOrderMsgReceiver* receiver_ = nullptr;
    std::unique_ptr<COrderCfgTypeCover> cover_;
    std::vector<void*> accounts_;
    std::vector<void*> pairs_;
    std::vector<void*> groups_;
    // The SetAct key of each data row (kept for a row whose account the kernel no longer knows).
    std::vector<std::string> rowKeys_;
};
