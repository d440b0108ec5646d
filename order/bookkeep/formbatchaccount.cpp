#include "order/bookkeep/formbatchaccount.h"

#include "components/forms/formbuilder.h"
#include "order/bookkeep/accountfiles.h"
#include "order/bookkeep/ordermsgreceiver.h"

#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "order/bookkeep/passwordprompt.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "components/forms/formbuilder.h"

#include "platform/core/atomicfile.h"
#include "platform/core/datetime.h"
#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/vkeys.h"
#include "platform/ui/wincontrol.h"

#include <QtWidgets/QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using accountfiles::FieldString;
using accountfiles::PutString;

const TBatchLoginType BatchLoginTypes[7] = {
    {" ", "身份證號"}, {"T", "證券帳號"}, {"F", "期貨帳號"}, {"M", "證期帳號"},
    {"S", "國外期貨"}, {" ", "營 業 員"}, {"", ""},
};

namespace {

constexpr char AccountCaption[] = "下單訊息 - 帳號管理";
constexpr char NotLoggedInText[] = "下單未登入,請登入下單帳號！";
constexpr char NotLoggedInCaption[] = "下單訊息 - 新增/登入失敗";
constexpr char LeadingMoveText[] = "該帳號為\"主帳號\"或\"營業員之群組帳號\"，登入後必定排在前端，因此不能調整順序！";
constexpr char AboveLeadingText[] = "\"主帳號\"或\"營業員之群組帳號\"，登入後必定排在前端，因此不能調整順序！";
constexpr int LabelBytes = 260;

const records::TOrderLoginRecord* FirstLogin()
{
    return brokerlink::OrderFirstAccount ? brokerlink::OrderFirstAccount() : nullptr;
}

records::AccountRecord* LookUp(const records::AccountHeader& header)
{
    return brokerlink::OrderAccount ? brokerlink::OrderAccount(&header) : nullptr;
}

bool OnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

void Login(const records::TOrderLoginRecord& login)
{
    if (brokerlink::LoginOrderServer)
        brokerlink::LoginOrderServer(&login);
}

records::AccountHeader HeaderOf(const records::TOrderLoginRecord& login)
{
    records::AccountHeader header{};
    PutString(header.BranchCode, FieldString(login.CompanyCode));
    PutString(header.AccountNo, FieldString(login.AccountNo));
    header.AccountType = login.LoginKind;
    return header;
}

bool SameKey(const records::AccountHeader& header, const std::string& branch, const std::string& account)
{
    return FieldString(header.BranchCode) == branch && FieldString(header.AccountNo) == account;
}

std::string Utf8(const std::string& cp950)
{
    return plat::Cp950ToUtf8(cp950);
}

HWND AppWindow()
{
    return Application ? Application->Handle() : HWND(0);
}

using TBatchControlRow = formbuilder::TControlRow<TFormBatchAccount, TPanel, TComboBox, TEdit, TBitBtn, TAdvColumnGrid>;

const TBatchControlRow ControlRows[] = {
    {"PanelTop", &TFormBatchAccount::PanelTop, "FormBatchAccount", 0, 0, 583, 64, "", ""},
    {"ComboBoxLoginType", &TFormBatchAccount::ComboBoxLoginType, "PanelTop", 8, 8, 100, 22, "",
     "OnChange=ComboBoxLoginTypeChange"},
    {"ComboBoxBHNO", &TFormBatchAccount::ComboBoxBHNO, "PanelTop", 112, 8, 170, 22, "", ""},
    {"EditCSEQ", &TFormBatchAccount::EditCSEQ, "PanelTop", 286, 8, 100, 22, "MaxLength=20", ""},
    {"EditPASSWD", &TFormBatchAccount::EditPASSWD, "PanelTop", 390, 8, 90, 22, "MaxLength=20", ""},
    {"ButtonAddAccount", &TFormBatchAccount::ButtonAddAccount, "PanelTop", 486, 7, 90, 24, "Caption=新增/登入",
     "OnClick=ButtonAddAccountClick"},
    {"ButtonMoveUp", &TFormBatchAccount::ButtonMoveUp, "PanelTop", 8, 36, 60, 24, "Caption=上移",
     "OnClick=ButtonMoveUpClick"},
    {"ButtonMoveDown", &TFormBatchAccount::ButtonMoveDown, "PanelTop", 72, 36, 60, 24, "Caption=下移",
     "OnClick=ButtonMoveDownClick"},
    {"ButtonSave", &TFormBatchAccount::ButtonSave, "PanelTop", 430, 36, 70, 24, "Caption=儲存",
     "OnClick=ButtonSaveClick"},
    {"ButtonSubmit", &TFormBatchAccount::ButtonSubmit, "PanelTop", 506, 36, 70, 24, "Caption=關閉",
     "OnClick=ButtonSubmitClick"},
    {"AdvColumnGrid1", &TFormBatchAccount::AdvColumnGrid1, "FormBatchAccount", 0, 64, 583, 243, "",
     "OnButtonClick=AdvColumnGrid1ButtonClick"},
};

} // namespace

std::string BatchStatusText(std::int32_t status)
{
    switch (status) {
    case 0:
        return "未登入";
    case 1:
        return "登入成功";
    case 2:
        return "帳號不存在";
    case 3:
        return "密碼錯誤";
    case 4:
        return "第一次登入";
    case 5:
        return "帳號過期";
    case 9:
        return "登入錯誤";
    case 16:
        return "密碼過期";
    default: {
        char text[48];
        std::snprintf(text, sizeof text, "登入錯誤(%d)", static_cast<int>(status));
        return text;
    }
    }
}

TFormBatchAccount::TFormBatchAccount(TComponent* owner, TOrderMsgReceiver* receiver)
    : TForm(owner), receiver_(receiver), cover_(std::make_unique<COrderCfgTypeCover>(1))
{
    SetName("FormBatchAccount");
    SetCaption("下單帳號管理");
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::FramelessWindowHint, true);
    SetBounds(0, 0, 583, 307);

    formbuilder::Build(
        this, "FormBatchAccount", ControlRows,
        formbuilder::Handlers(
            formbuilder::Handler("ButtonAddAccountClick", &TFormBatchAccount::ButtonAddAccountClick),
            formbuilder::Handler("ButtonMoveUpClick", &TFormBatchAccount::ButtonMoveUpClick),
            formbuilder::Handler("ButtonMoveDownClick", &TFormBatchAccount::ButtonMoveDownClick),
            formbuilder::Handler("ButtonSaveClick", &TFormBatchAccount::ButtonSaveClick),
            formbuilder::Handler("ButtonSubmitClick", &TFormBatchAccount::ButtonSubmitClick),
            formbuilder::Handler("ComboBoxLoginTypeChange", &TFormBatchAccount::ComboBoxLoginTypeChange),
            formbuilder::Handler("AdvColumnGrid1ButtonClick", &TFormBatchAccount::AdvColumnGrid1ButtonClick)));
    EditPASSWD->setEchoMode(QLineEdit::Password);
    // The grid's row selection and the red of a row not logged in are set here.
    AdvColumnGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    AdvColumnGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    AdvColumnGrid1->OnGetCellColor = [this](TAdvStringGrid*, int row, int, TGridDrawState, TCellBrush&,
                                            TCellFont& font) {
        const TBatchAcctEntry* entry = row >= 1 ? RowEntry(row) : nullptr;
        if (entry && entry->Status != 1)
            font.Color = clRed;
    };

    SetKeyPreview(true);
    OnKeyDown = [this](WORD& key, TShiftState shift) { KeyDown(key, shift); };
    OnShow = [this] { FormShow(); };
    OnClose = [](TCloseAction& action) { action = caHide; };
    OnDestroy = [this] {
        if (OnGone)
            OnGone(this);
    };
    AskPassword = [this](std::string& typed) { return PromptForPassword(this, "輸入密碼", typed); };

    LoadBranches();
    LoadLoginTypes();
    ResetGrid();
    LoadAccounts();
}

void TFormBatchAccount::AdvColumnGrid1ButtonClick(TAdvStringGrid*, int col, int row)
{
    GridButtonClick(col, row);
}

TFormBatchAccount::~TFormBatchAccount()
{
    for (auto& entry : entries_)
        std::memset(entry->Login.Password, 0, sizeof entry->Login.Password);
}

void TFormBatchAccount::EmbedIn(TWinControl* parent)
{
    // The caller's parent control is one of the platform's widgets, passed by its opaque type.
    auto* widget = reinterpret_cast<QWidget*>(parent);
    if (!widget)
        return;
    setParent(widget);
    setWindowFlags(Qt::Widget);
    plat::SetAlignOf(this, alClient);
    ButtonSubmit->SetVisible(false);
    ButtonSave->SetLeft(ButtonSubmit->x());
    show();
}

std::optional<std::string> TFormBatchAccount::BatchFilePath(TOrderMsgReceiver* receiver, std::string* id)
{
    const records::TOrderLoginRecord* first = FirstLogin();
    if (!first)
        return std::nullopt;
    (void)receiver;
    const COrderCfgTypeCover cover(1);
    const std::string fileId = accountfiles::BatchFileId(*first, plat::Utf8ToCp950(cover.GetBrokerName()));
    if (id)
        *id = fileId;
    const char* root = ticketprefs::GetOrderRootPath ? ticketprefs::GetOrderRootPath() : nullptr;
    const std::string folder =
        IncludeTrailingPathDelimiter(root && *root ? root : plat::AppRoot()) + "Order/Config/Batch";
    return accountfiles::FileInFolder(folder, fileId + ".dat");
}

namespace {

std::vector<accountfiles::TStoredBatchAccount> ReadStored(TOrderMsgReceiver* receiver)
{
    std::string id;
    const std::optional<std::string> path = TFormBatchAccount::BatchFilePath(receiver, &id);
    if (!path)
        return {};
    try {
        return accountfiles::LoadBatchAccounts(*path, id);
    } catch (const EInOutError& error) {
        plat::OutputDebugText(std::string("<BookKeep><BatchAccount>cannot read ") + error.what());
        return {};
    }
}

} // namespace

void TFormBatchAccount::LoginStoredBatchAccounts(TOrderMsgReceiver* receiver)
{
    for (accountfiles::TStoredBatchAccount& stored : ReadStored(receiver)) {
        if ((stored.Status == 0 || stored.Status == 1) && !LookUp(HeaderOf(stored.Login)))
            Login(stored.Login);
        std::memset(stored.Login.Password, 0, sizeof stored.Login.Password);
    }
}

void TFormBatchAccount::ListStoredBatchAccounts(TOrderMsgReceiver* receiver, TList* list)
{
    if (!list)
        return;
    list->Clear();
    for (accountfiles::TStoredBatchAccount& stored : ReadStored(receiver)) {
        std::memset(stored.Login.Password, 0, sizeof stored.Login.Password);
        if (stored.Status != 0 && stored.Status != 1)
            continue;
        if (records::AccountRecord* account = LookUp(HeaderOf(stored.Login)))
            list->Add(account);
    }
}

TBatchAcctEntry* TFormBatchAccount::NewEntry()
{
    entries_.push_back(std::make_unique<TBatchAcctEntry>());
    return entries_.back().get();
}

void TFormBatchAccount::FreeEntry(TBatchAcctEntry* entry)
{
    acctList_.Remove(entry);
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->get() == entry) {
            std::memset(entry->Login.Password, 0, sizeof entry->Login.Password);
            entries_.erase(it);
            return;
        }
}

TBatchAcctEntry* TFormBatchAccount::RowEntry(int row) const
{
    if (row < 1 || row >= AdvColumnGrid1->RowCount())
        return nullptr;
    return static_cast<TBatchAcctEntry*>(AdvColumnGrid1->Objects(0, row));
}

int TFormBatchAccount::SelectedRow() const
{
    const QModelIndex index = AdvColumnGrid1->currentIndex();
    return index.isValid() ? index.row() + 1 : 1;
}

void TFormBatchAccount::SelectRow(int row)
{
    if (row < 1 || row >= AdvColumnGrid1->RowCount())
        return;
    AdvColumnGrid1->setCurrentIndex(AdvColumnGrid1->model()->index(row - 1, 1));
}

void TFormBatchAccount::ResetGrid()
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    for (int row = 1; row < grid->RowCount(); ++row)
        for (int col = 0; col < GridColumns; ++col)
            grid->RemoveButton(col, row);
    grid->SetColCount(GridColumns);
    grid->SetFixedRows(1);
    grid->SetRowCount(2);
    grid->ClearCells();
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < GridColumns; ++col)
            grid->SetObjects(col, row, nullptr);
    static const char* const headers[GridColumns] = {"刪", "帳號", "密碼", "", "登入訊息", "憑證檔案", "憑證訊息"};
    static const int widths[GridColumns] = {25, 200, 45, 50, 82, 77, 128};
    for (int col = 0; col < GridColumns; ++col) {
        TGridColumnItem item;
        item.Header = headers[col];
        item.Width = widths[col];
        item.Alignment = col == 0 ? taCenter : taLeftJustify;
        grid->SetColumn(col, item);
        grid->SetColWidths(col, widths[col]);
        grid->SetCells(col, 0, headers[col]);
    }
    grid->MergeCells(2, 0, 2, 1);
}

bool TFormBatchAccount::IsLeadingAccount(TBatchAcctEntry* entry)
{
    if (!entry)
        return false;
    if (!entry->Account)
        entry->Account = LookUp(entry->Header);
    const records::TOrderLoginRecord* first = FirstLogin();
    if (!entry->Account || !first)
        return false;
    const TOrderAcct account(entry->Account);
    if (first->LoginKind == ' ') {
        const std::string identity = FieldString(first->IdentityNo);
        return !identity.empty() && identity == account.GetIdText().bytes;
    }
    const std::string branch = FieldString(first->CompanyCode);
    const std::string number = FieldString(first->AccountNo);
    return !branch.empty() && !number.empty() && branch == account.GetBranchCode().bytes &&
        account.GetAccountNo().bytes.find(number) != std::string::npos;
}

std::string TFormBatchAccount::EntryLabel(const TBatchAcctEntry& entry) const
{
    if (entry.Account && receiver_)
        return Utf8(receiver_->AccountFormatString(entry.Account, nullptr));
    const char* kind = "( -- )";
    switch (entry.Header.AccountType) {
    case 'T':
        kind = "(證券)";
        break;
    case 'F':
        kind = "(期貨)";
        break;
    case 'M':
        kind = "(證期)";
        break;
    case 'S':
        kind = "(國外)";
        break;
    default:
        break;
    }
    return std::string(kind) + Utf8(FieldString(entry.Header.BranchCode)) + "-" +
        Utf8(FieldString(entry.Header.AccountNo));
}

void TFormBatchAccount::AddRow(TBatchAcctEntry* entry)
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    int row = 1;
    if (RowEntry(1)) {
        if (IsLeadingAccount(entry)) {
            grid->SetRowCount(grid->RowCount() + 1);
            for (int r = grid->RowCount() - 1; r > 1; --r)
                SwapRows(r, r - 1);
        } else {
            grid->SetRowCount(grid->RowCount() + 1);
            row = grid->RowCount() - 1;
        }
    }
    grid->SetObjects(0, row, entry);
    UpdateRow(row);
}

bool TFormBatchAccount::UpdateRow(int row)
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    TBatchAcctEntry* entry = RowEntry(row);
    for (int col = 0; col < GridColumns; ++col)
        grid->RemoveButton(col, row);
    if (!entry) {
        for (int col = 0; col < GridColumns; ++col)
            grid->SetCells(col, row, "");
        return false;
    }
    bool changed = false;
    if (entry->Account) {
        const std::int32_t status = TOrderAcct(entry->Account).GetLoginStatus();
        changed = status != entry->Status;
        entry->Status = status;
    }
    const int fontSize = grid->font().pointSize() > 0 ? grid->font().pointSize() : 9;
    const int height = static_cast<int>(grid->DefaultRowHeight() * 0.9);
    const bool hasPassword = entry->Login.Password[0] != '\0';
    grid->AddButton(0, row, fontSize * 2, height, "刪");
    if (hasPassword && !IsLeadingAccount(entry))
        grid->AddButton(2, row, fontSize * 4, height, "輸入");
    grid->AddButton(5, row, fontSize * 7, height, "匯入/搜尋");
    const std::string label = EntryLabel(*entry);
    grid->SetCells(1, row, label);
    entry->Label = plat::Utf8ToCp950(label).substr(0, LabelBytes - 1);
    grid->SetCells(3, row, hasPassword ? "已輸入" : "");
    grid->SetCells(4, row, BatchStatusText(entry->Status));
    const char* cert = entry->Account && brokerlink::OrderCertErrorMessage
        ? brokerlink::OrderCertErrorMessage(entry->Account)
        : nullptr;
    grid->SetCells(6, row, entry->Account ? Utf8(cert ? cert : "") : "未登入");
    return changed;
}

void TFormBatchAccount::SwapRows(int a, int b)
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    void* first = grid->Objects(0, a);
    grid->SetObjects(0, a, grid->Objects(0, b));
    grid->SetObjects(0, b, first);
    UpdateRow(a);
    UpdateRow(b);
}

void TFormBatchAccount::LoadAccounts()
{
    std::vector<accountfiles::TStoredBatchAccount> stored;
    {
        std::string id;
        const std::optional<std::string> path = BatchFilePath(receiver_, &id);
        if (!path || !FileExists(*path))
            return;
        try {
            stored = accountfiles::LoadBatchAccounts(*path, id);
        } catch (const EInOutError& error) {
            plat::OutputDebugText(std::string("<BookKeep><BatchAccount>cannot read ") + error.what());
            // Read as an empty list, the next save would replace the stored accounts: the file
            // is kept aside and left as it is until the user chooses to overwrite it.
            if (damagedFile_ != *path) {
                damagedFile_ = *path;
                const std::string copy = plat::KeepDamagedCopy(*path);
                damagedNotice_ = "下單帳號檔 " + *path + " 已損壞，無法讀取" +
                    (copy.empty() ? std::string() : "（損壞的檔案另存為 " + copy + "）");
                damagedTold_ = false;
            }
            TellDamaged();
            return;
        }
    }
    damagedFile_.clear();
    fileRead_ = true;
    for (accountfiles::TStoredBatchAccount& record : stored) {
        const std::string branch = FieldString(record.Login.CompanyCode);
        const std::string number = FieldString(record.Login.AccountNo);
        bool held = false;
        for (void* item : acctList_.Items())
            held = held || SameKey(static_cast<TBatchAcctEntry*>(item)->Header, branch, number);
        if (held)
            continue;
        TBatchAcctEntry* entry = NewEntry();
        entry->Login = record.Login;
        entry->Header = HeaderOf(record.Login);
        entry->Account = LookUp(entry->Header);
        if (!entry->Account && brokerlink::OrderErrorAccount)
            entry->Account = brokerlink::OrderErrorAccount(&entry->Header);
        entry->Label = record.Label.substr(0, LabelBytes - 1);
        entry->Status =
            entry->Account ? TOrderAcct(entry->Account).GetLoginStatus() : (record.Status == 1 ? 0 : record.Status);
        acctList_.Add(entry);
        std::memset(record.Login.Password, 0, sizeof record.Login.Password);
    }
    if (stored.empty())
        return;
    ResetGrid();
    for (void* item : acctList_.Items())
        AddRow(static_cast<TBatchAcctEntry*>(item));
}

std::string TFormBatchAccount::SaveAccounts(bool overwriteDamaged)
{
    std::string id;
    const std::optional<std::string> path = BatchFilePath(receiver_, &id);
    if (!path)
        return "尚未登入下單帳號，下單帳號清單未儲存。";
    if (!damagedFile_.empty() && damagedFile_ == *path && !overwriteDamaged) {
        plat::OutputDebugText("<BookKeep><BatchAccount>the damaged batch file is kept as it is");
        return "下單帳號檔 " + *path + " 已損壞，未覆寫，下單帳號清單未儲存。";
    }
    const std::string folder = ExtractFileDir(*path);
    if (!DirectoryExists(folder) && !ForceDirectories(folder)) {
        plat::OutputDebugText("<BookKeep><BatchAccount>cannot make the batch folder");
        return "無法建立資料夾 " + folder + "，下單帳號清單未儲存。";
    }
    std::vector<accountfiles::TStoredBatchAccount> records;
    for (int row = 1; row < AdvColumnGrid1->RowCount(); ++row) {
        const TBatchAcctEntry* entry = RowEntry(row);
        if (!entry)
            continue;
        accountfiles::TStoredBatchAccount record;
        record.Login = entry->Login;
        record.Label = plat::Utf8ToCp950(AdvColumnGrid1->Cells(1, row));
        record.Status = entry->Status;
        records.push_back(record);
    }
    const bool saved = accountfiles::SaveBatchAccounts(*path, id, records);
    for (auto& record : records)
        std::memset(record.Login.Password, 0, sizeof record.Login.Password);
    if (!saved) {
        plat::OutputDebugText("<BookKeep><BatchAccount>cannot write the batch file");
        return "無法寫入下單帳號檔 " + *path + "，下單帳號清單未儲存。";
    }
    damagedFile_.clear();
    // A copy stamped with the time of the save; a second save in the same second replaces it.
    const std::string stamp = FormatDateTime("yyyymmdd-hhnnss", Now());
    if (const std::optional<std::string> copy = accountfiles::FileInFolder(folder, id + "_" + stamp + ".dat"))
        CopyFile(*path, *copy, FALSE);
    return {};
}

void TFormBatchAccount::TellDamaged()
{
    if (damagedFile_.empty() || damagedTold_ || !isVisible())
        return;
    damagedTold_ = true;
    Say(damagedNotice_.c_str(), AccountCaption);
}

void TFormBatchAccount::UpdateAccount(records::AccountRecord* account)
{
    if (!account || !isVisible() || AdvColumnGrid1->RowCount() < 2)
        return;
    if (!RowEntry(1)) {
        LoadAccounts();
        return;
    }
    const TOrderAcct wrapped(account);
    for (int row = 1; row < AdvColumnGrid1->RowCount(); ++row) {
        TBatchAcctEntry* entry = RowEntry(row);
        if (!entry)
            continue;
        if (entry->Account == account) {
            UpdateRow(row);
            return;
        }
        const char type = entry->Header.AccountType;
        const char recordType = wrapped.GetAccountType();
        const bool fits = type == recordType || (recordType == 'M' && (type == 'T' || type == 'F'));
        if (!entry->Account && fits &&
            SameKey(entry->Header, wrapped.GetBranchCode().bytes, wrapped.GetAccountNo().bytes)) {
            entry->Account = account;
            entry->Status = wrapped.GetLoginStatus();
            UpdateRow(row);
            return;
        }
    }
}

void TFormBatchAccount::UpdateAndSave(records::AccountRecord* account)
{
    if (!account)
        return;
    // A dialog made before the main log-in has read no file: saving its empty list would lose
    // the stored accounts, so the file is read first.
    if (!fileRead_)
        LoadAccounts();
    UpdateAccount(account);
    if (fileRead_ || RowEntry(1))
        SaveAccounts();
}

void TFormBatchAccount::ShowAccount(records::AccountRecord* account)
{
    for (int row = 1; row < AdvColumnGrid1->RowCount(); ++row) {
        TBatchAcctEntry* entry = RowEntry(row);
        if (entry && entry->Account == account) {
            UpdateRow(row);
            break;
        }
    }
    Show();
}

void TFormBatchAccount::RefreshAll()
{
    if (!isVisible())
        return;
    if (AdvColumnGrid1->RowCount() < 2) {
        raise();
        return;
    }
    if (!RowEntry(1)) {
        LoadAccounts();
        return;
    }
    bool changed = false;
    for (int row = 1; row < AdvColumnGrid1->RowCount(); ++row) {
        TBatchAcctEntry* entry = RowEntry(row);
        if (entry && !entry->Account)
            entry->Account = LookUp(entry->Header);
        changed = UpdateRow(row) || changed;
    }
    if (changed)
        SaveAccounts();
}

void TFormBatchAccount::ClearAccounts()
{
    acctList_.Clear();
    for (auto& entry : entries_)
        std::memset(entry->Login.Password, 0, sizeof entry->Login.Password);
    entries_.clear();
    ResetGrid();
}

void TFormBatchAccount::LoadBranches()
{
    const std::string kept = ComboBoxBHNO->Text();
    ComboBoxBHNO->Clear();
    std::vector<void*> branches;
    if (brokerlink::ListBranchTable)
        brokerlink::ListBranchTable(&accountfiles::CollectItem, &branches);
    for (void* item : branches) {
        const TOrderBranch branch(static_cast<records::BranchRecord*>(item));
        ComboBoxBHNO->AddItem(Utf8(branch.GetBranchCode().bytes) + " " + Utf8(branch.GetBranchName().bytes), item);
    }
    const int index = ComboBoxBHNO->IndexOf(kept);
    if (index >= 0)
        ComboBoxBHNO->SetItemIndex(index);
    else
        ComboBoxLoginTypeChange();
}

void TFormBatchAccount::LoadLoginTypes()
{
    ComboBoxLoginType->Clear();
    const std::int32_t rows = cover_->GetAccountTypeBA();
    for (int i = 0; BatchLoginTypes[i].Code[0]; ++i)
        if (rows & (1 << i))
            ComboBoxLoginType->AddItem(BatchLoginTypes[i].Name, const_cast<TBatchLoginType*>(&BatchLoginTypes[i]));
    if (ComboBoxLoginType->ItemCount() > 0) {
        ComboBoxLoginType->SetItemIndex(0);
        ComboBoxLoginTypeChange();
    }
}

void TFormBatchAccount::ComboBoxLoginTypeChange()
{
    const auto* type = static_cast<const TBatchLoginType*>(ComboBoxLoginType->SelectedObject());
    if (!type)
        return;
    const char code = type->Code[0];
    for (int i = 0; i < ComboBoxBHNO->ItemCount(); ++i) {
        const char branchType =
            TOrderBranch(static_cast<records::BranchRecord*>(ComboBoxBHNO->ItemObject(i))).GetAccountType();
        if (branchType == code || (code == 'S' && branchType == 'F')) {
            ComboBoxBHNO->SetItemIndex(i);
            return;
        }
    }
}

void TFormBatchAccount::Say(const char* text, const char* caption, HWND owner) const
{
    MessageBox(owner ? owner : Handle(), text, caption, MB_OK | MB_TOPMOST);
}

void TFormBatchAccount::NotLoggedIn()
{
    MessageBox(AppWindow(), NotLoggedInText, NotLoggedInCaption, MB_OK | MB_TOPMOST);
    if (receiver_)
        receiver_->ExecuteOrder(0, this);
}

void TFormBatchAccount::FormShow()
{
    LoadLoginTypes();
    if (!OnLine())
        NotLoggedIn();
    else
        TellDamaged();
}

void TFormBatchAccount::ButtonAddAccountClick()
{
    if (!OnLine()) {
        NotLoggedIn();
        return;
    }
    const auto* type = static_cast<const TBatchLoginType*>(ComboBoxLoginType->SelectedObject());
    auto* branchRecord = static_cast<records::BranchRecord*>(ComboBoxBHNO->SelectedObject());
    const std::string accountText = EditCSEQ->Text();
    char* end = nullptr;
    const long number = std::strtol(accountText.c_str(), &end, 10);
    const bool accountOk = !accountText.empty() && end && *end == '\0' && number >= 0 && number <= 99999999;
    std::string password = plat::Utf8ToCp950(EditPASSWD->Text());
    if (!type) {
        Say("登入類別錯誤，請重新輸入！", AccountCaption);
        ComboBoxLoginType->SetFocus();
        return;
    }
    if (!branchRecord) {
        Say("分公司別錯誤，請重新輸入！", AccountCaption);
        ComboBoxBHNO->SetFocus();
        return;
    }
    if (!accountOk) {
        Say("下單帳號錯誤，請重新輸入！", AccountCaption);
        EditCSEQ->SetFocus();
        EditCSEQ->SelectAll();
        return;
    }
    if (password.empty()) {
        Say("下單密碼錯誤，請重新輸入！", AccountCaption);
        EditPASSWD->SetFocus();
        EditPASSWD->SelectAll();
        return;
    }
    const TOrderBranch branch(branchRecord);
    if (branch.GetAccountType() != type->Code[0]) {
        Say("登入類別與分公司別不同！", AccountCaption);
        return;
    }

    records::TOrderLoginRecord login{};
    char digits[16];
    std::snprintf(digits, sizeof digits, "%07ld", number);
    PutString(login.CompanyCode, branch.GetBranchCode().bytes);
    PutString(login.AccountNo, digits);
    if (cover_->GetPasswdTrimLeftZero())
        password.erase(0,
                       password.find_first_not_of('0') == std::string::npos ? password.size()
                                                                            : password.find_first_not_of('0'));
    PutString(login.Password, password);
    std::fill(password.begin(), password.end(), '\0');
    login.LoginKind = type->Code[0];
    records::AccountHeader header = HeaderOf(login);

    auto findEntry = [this](records::AccountRecord* account, const std::string& branchCode, const std::string& number,
                            char wantedType) -> TBatchAcctEntry* {
        for (void* item : acctList_.Items()) {
            auto* entry = static_cast<TBatchAcctEntry*>(item);
            std::string b = FieldString(entry->Header.BranchCode);
            std::string n = FieldString(entry->Header.AccountNo);
            char t = entry->Header.AccountType;
            if (entry->Account) {
                const TOrderAcct held(entry->Account);
                b = held.GetBranchCode().bytes;
                n = held.GetAccountNo().bytes;
                t = held.GetAccountType();
            }
            if (b == branchCode && n == number && receiver_ && receiver_->TheSameAccountType(wantedType, t)) {
                if (!entry->Account)
                    entry->Account = account;
                return entry;
            }
        }
        return nullptr;
    };

    records::AccountRecord* account = LookUp(header);
    TBatchAcctEntry* found = nullptr;
    if (account) {
        const TOrderAcct a(account);
        found = findEntry(account, a.GetBranchCode().bytes, a.GetAccountNo().bytes, a.GetAccountType());
    }
    if (login.LoginKind == 'F' && !account && !found) {
        header.AccountType = 'S';
        account = LookUp(header);
        found = findEntry(account, FieldString(header.BranchCode), FieldString(header.AccountNo), 'S');
        if (account)
            login.LoginKind = 'S';
        else
            header.AccountType = 'F';
    }

    bool addedOrKnown = true;
    if (account && found) {
        Say("該帳號已加入！", AccountCaption);
    } else if (account) {
        const TOrderAcct a(account);
        records::TOrderLoginRecord kept = login;
        if (a.HasPassword()) {
            if (!a.PasswordEquals(FieldString(login.Password)) &&
                MessageBox(Handle(), "該帳號已在線上(登入成功)，但您輸入的密碼與之不同！\n是否覆蓋原密碼？",
                           AccountCaption, MB_YESNO | MB_TOPMOST) != IDYES) {
                Say("該帳號與登入帳號重複,請重新輸入！", AccountCaption);
                EditCSEQ->SetFocus();
                addedOrKnown = false;
            }
        } else {
            Say("該帳號為\"主帳號\"或\"營業員之群組帳號\"而且已在線上(登入成功)，因此您輸入的密碼將被忽略！",
                AccountCaption);
            std::memset(kept.Password, 0, sizeof kept.Password);
        }
        if (addedOrKnown) {
            TBatchAcctEntry* entry = NewEntry();
            entry->Account = account;
            entry->Login = kept;
            PutString(entry->Login.CompanyCode, a.GetBranchCode().bytes);
            PutString(entry->Login.AccountNo, a.GetAccountNo().bytes);
            entry->Login.LoginKind = a.GetAccountType();
            PutString(entry->Login.IdentityNo, a.GetIdText().bytes);
            entry->Header = header;
            entry->Status = a.GetLoginStatus();
            acctList_.Add(entry);
            AddRow(entry);
            if (a.GetLoginStatus() != 1)
                Login(entry->Login);
        }
        std::memset(kept.Password, 0, sizeof kept.Password);
    } else if (!found) {
        TBatchAcctEntry* entry = NewEntry();
        entry->Login = login;
        entry->Header = header;
        acctList_.Add(entry);
        AddRow(entry);
        Login(login);
    } else {
        found->Login = login;
        Login(found->Login);
    }
    std::memset(login.Password, 0, sizeof login.Password);
    if (!addedOrKnown)
        return;
    EditCSEQ->Clear();
    EditPASSWD->Clear();
    ComboBoxBHNO->SetFocus();
    modified_ = true;
}

void TFormBatchAccount::GridButtonClick(int col, int row)
{
    TBatchAcctEntry* entry = RowEntry(row);
    if (!entry)
        return;
    TAdvColumnGrid* grid = AdvColumnGrid1;
    if (col == 0) {
        records::AccountRecord* account = entry->Account;
        if (grid->RowCount() > 2) {
            for (int r = row; r + 1 < grid->RowCount(); ++r)
                SwapRows(r, r + 1);
            const int last = grid->RowCount() - 1;
            for (int c = 0; c < GridColumns; ++c)
                grid->RemoveButton(c, last);
            grid->SetObjects(0, last, nullptr);
            grid->SetRowCount(last);
        } else {
            grid->SetObjects(0, row, nullptr);
            UpdateRow(row);
        }
        FreeEntry(entry);
        if (account && brokerlink::LogoutOrderServer)
            brokerlink::LogoutOrderServer(account);
        modified_ = true;
    } else if (col == 2) {
        std::string typed;
        if (AskPassword && AskPassword(typed)) {
            PutString(entry->Login.Password, typed);
            std::fill(typed.begin(), typed.end(), '\0');
            UpdateRow(row);
            if (!entry->Account || TOrderAcct(entry->Account).GetLoginStatus() != 1)
                Login(entry->Login);
        }
        modified_ = true;
    } else if (col == 5) {
        if (entry->Account) {
            if (brokerlink::CheckCertificate)
                brokerlink::CheckCertificate(entry->Account);
            UpdateAccount(entry->Account);
        }
    }
}

void TFormBatchAccount::ButtonMoveUpClick()
{
    const int row = SelectedRow();
    if (row <= 1)
        return;
    if (IsLeadingAccount(RowEntry(row))) {
        Say(LeadingMoveText, AccountCaption);
        return;
    }
    if (IsLeadingAccount(RowEntry(row - 1))) {
        Say(AboveLeadingText, AccountCaption);
        return;
    }
    SwapRows(row, row - 1);
    SelectRow(row - 1);
}

void TFormBatchAccount::ButtonMoveDownClick()
{
    const int row = SelectedRow();
    if (row >= AdvColumnGrid1->RowCount() - 1)
        return;
    if (IsLeadingAccount(RowEntry(row))) {
        Say(LeadingMoveText, AccountCaption);
        return;
    }
    SwapRows(row, row + 1);
    SelectRow(row + 1);
}

void TFormBatchAccount::ButtonSaveClick()
{
    bool overwrite = false;
    if (!damagedFile_.empty()) {
        const std::string question = damagedNotice_ + "，是否以目前的清單覆寫？";
        if (MessageBox(Handle(), question.c_str(), AccountCaption, MB_YESNO | MB_TOPMOST) != IDYES) {
            Say("下單帳號清單未儲存。", AccountCaption);
            return;
        }
        overwrite = true;
    }
    // Modified stays set when nothing was written, so closing still asks.
    const std::string failure = SaveAccounts(overwrite);
    if (!failure.empty()) {
        Say(failure.c_str(), AccountCaption);
        return;
    }
    modified_ = false;
    fileRead_ = true;
    Say("儲存完畢。", AccountCaption);
}

void TFormBatchAccount::ButtonSubmitClick()
{
    if (modified_) {
        if (MessageBox(Handle(), "資料變更尚未儲存，是否儲存？", AccountCaption, MB_YESNO | MB_TOPMOST) == IDYES)
            ButtonSaveClick();
        else
            modified_ = false;
        return;
    }
    Close();
}

void TFormBatchAccount::KeyDown(WORD& key, TShiftState)
{
    QWidget* focus = QApplication::focusWidget();
    if (key == VK_ESCAPE) {
        key = 0;
        return;
    }
    if (key == VK_RETURN) {
        if (focus == EditPASSWD) {
            key = 0;
            ButtonAddAccountClick();
        } else if (focus == ComboBoxLoginType || focus == ComboBoxBHNO || focus == EditCSEQ) {
            key = 0;
            focusNextChild();
        }
    } else if (key == VK_LEFT && (focus == ComboBoxBHNO || focus == EditCSEQ || focus == EditPASSWD)) {
        key = 0;
        focusPreviousChild();
    }
}
