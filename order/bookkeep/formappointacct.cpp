#include "order/bookkeep/formappointacct.h"

#include "order/bookkeep/accountfiles.h"
#include "order/bookkeep/ordermsgreceiver.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "components/forms/formbuilder.h"
#include "order/bookkeep/passwordprompt.h"

#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using accountfiles::FieldString;
using accountfiles::PutString;

namespace {

constexpr int TopHeight = 64;
constexpr int BottomHeight = 36;

using TAppointControlRow = formbuilder::TControlRow<TFormAppointAcct, TPanel, TLabel, TBitBtn, TAdvColumnGrid>;

// The panels and the grid are placed again at every resize.
const TAppointControlRow ControlRows[] = {
    {"PanelTop", &TFormAppointAcct::PanelTop, "FormAppointAcct", 0, 0, 470, TopHeight, "", ""},
    {"Label1", &TFormAppointAcct::Label1, "PanelTop", 8, 6, 90, 18, "Caption=受任人名稱 : ", ""},
    {"LabelAcctName", &TFormAppointAcct::LabelAcctName, "PanelTop", 100, 6, 340, 18, "Caption=--", ""},
    {"Label2", &TFormAppointAcct::Label2, "PanelTop", 8, 24, 90, 18, "Caption=受任人帳號 : ", ""},
    {"LabelAccount", &TFormAppointAcct::LabelAccount, "PanelTop", 100, 24, 340, 18, "Caption=--", ""},
    {"Label3", &TFormAppointAcct::Label3, "PanelTop", 8, 44, 430, 18, "Caption=啟動下列委任人之帳號可選擇登入或登出",
     ""},
    {"AdvColumnGrid1", &TFormAppointAcct::AdvColumnGrid1, "FormAppointAcct", 0, TopHeight, 470, 194, "",
     "OnButtonClick=AdvColumnGrid1ButtonClick"},
    {"PanelBottom", &TFormAppointAcct::PanelBottom, "FormAppointAcct", 0, 258, 470, BottomHeight, "", ""},
    {"ButtonSavePassword", &TFormAppointAcct::ButtonSavePassword, "PanelBottom", 80, 6, 90, 24, "Caption=儲存密碼",
     "OnClick=ButtonSavePasswordClick"},
    {"ButtonLoginAll", &TFormAppointAcct::ButtonLoginAll, "PanelBottom", 180, 6, 90, 24, "Caption=全部登入",
     "OnClick=ButtonLoginAllClick"},
    {"ButtonClose", &TFormAppointAcct::ButtonClose, "PanelBottom", 280, 6, 90, 24, "Caption=關閉",
     "OnClick=ButtonCloseClick"},
};

void Wipe(records::TOrderLoginRecord& record)
{
    std::memset(record.Password, 0, sizeof record.Password);
}

} // namespace

TFormAppointAcct::TFormAppointAcct(TComponent* owner, TOrderMsgReceiver* receiver) : TForm(owner), receiver_(receiver)
{
    SetName("FormAppointAcct");
    SetCaption("委任帳號管理");
    // No close box: closing goes through "關閉" and its save question.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    formbuilder::Build(
        this, "FormAppointAcct", ControlRows,
        formbuilder::Handlers(
            formbuilder::Handler("ButtonSavePasswordClick", &TFormAppointAcct::SavePasswords),
            formbuilder::Handler("ButtonLoginAllClick", &TFormAppointAcct::ButtonLoginAllClick),
            formbuilder::Handler("ButtonCloseClick", &TFormAppointAcct::ButtonCloseClick),
            formbuilder::Handler("AdvColumnGrid1ButtonClick", &TFormAppointAcct::AdvColumnGrid1ButtonClick)));
    for (TLabel* label : {Label1, LabelAcctName, Label2, LabelAccount, Label3})
        label->setTextFormat(Qt::PlainText);
    // The grid's columns are set here: their headers, widths and the merged password header.
    AdvColumnGrid1->SetColCount(GridColumns);
    AdvColumnGrid1->SetFixedRows(1);
    AdvColumnGrid1->SetRowCount(2);
    static const char* const headers[GridColumns] = {"登入狀態", "帳號", "密碼", "", "登入訊息", "", ""};
    static const int widths[GridColumns] = {70, 200, 50, 45, 82, 64, 64};
    for (int col = 0; col < GridColumns; ++col) {
        TGridColumnItem item;
        item.Header = headers[col];
        item.Width = widths[col];
        item.Alignment = col == 0 ? taCenter : taLeftJustify;
        AdvColumnGrid1->SetColumn(col, item);
        AdvColumnGrid1->SetColWidths(col, widths[col]);
        AdvColumnGrid1->SetCells(col, 0, headers[col]);
    }
    AdvColumnGrid1->MergeCells(2, 0, 2, 1);

    const int width = 470;
    const int height = 8 * AdvColumnGrid1->DefaultRowHeight() + TopHeight + BottomHeight + 2;
    SetBounds(0, 0, width, std::max(height, 280));
    setMinimumSize(450, 280);
    setMaximumWidth(480);
    PanelTop->SetBounds(0, 0, width, TopHeight);
    AdvColumnGrid1->setGeometry(0, TopHeight, width, Height() - TopHeight - BottomHeight);
    PanelBottom->SetBounds(0, Height() - BottomHeight, width, BottomHeight);
    OnResize = [this] {
        PanelTop->SetBounds(0, 0, Width(), TopHeight);
        AdvColumnGrid1->setGeometry(0, TopHeight, Width(), Height() - TopHeight - BottomHeight);
        PanelBottom->SetBounds(0, Height() - BottomHeight, Width(), BottomHeight);
    };
    OnClose = [this](TCloseAction& action) {
        if (passwordEdited_) {
            if (MessageBox(Handle(), "密碼已經變更過，是否儲存？", "下單訊息 - 密碼變更", MB_YESNO | MB_TOPMOST) ==
                IDYES)
                SavePasswords();
            else
                passwordEdited_ = false;
        }
        action = caHide;
    };
    OnDestroy = [this] {
        if (OnGone)
            OnGone(this);
    };
    AskPassword = [this](std::string& typed) { return PromptForPassword(this, "輸入密碼", typed); };

    ListItems();
    ReadPasswords();
}

TFormAppointAcct::~TFormAppointAcct()
{
    for (auto& record : passwords_)
        Wipe(*record);
}

std::optional<std::string> TFormAppointAcct::PasswordFilePath(TOrderMsgReceiver* receiver, std::string* id)
{
    const records::TOrderLoginRecord* first = brokerlink::OrderFirstAccount ? brokerlink::OrderFirstAccount() : nullptr;
    if (!first)
        return std::nullopt;
    const COrderCfgTypeCover cover(1);
    const std::string fileId = accountfiles::AppointFileId(*first, plat::Utf8ToCp950(cover.GetBrokerName()));
    if (id)
        *id = fileId;
    const std::string base =
        receiver && !receiver->CommonLibFolder().empty() ? receiver->CommonLibFolder() : plat::AppFolder(12);
    return accountfiles::FileInFolder(IncludeTrailingPathDelimiter(base) + "OrderInitialSetup/Batch", fileId + ".dat");
}

std::string TFormAppointAcct::PrincipalLabel(records::AccountItemRecord* item)
{
    const TAcctItem wrapped(item);
    const char* format = "( -- )%s-%07ld(%s)";
    switch (wrapped.GetAccountType()) {
    case 'T':
        format = "(證券)%s-%07ld %s";
        break;
    case 'F':
        format = "(期貨)%s-%07ld %s";
        break;
    case 'M':
        format = "(證期)%s-%07ld %s";
        break;
    case 'S':
        format = "(國外)%s-%07ld %s";
        break;
    default:
        break;
    }
    const std::string branch = plat::Cp950ToUtf8(wrapped.GetBranchCode().bytes);
    const std::string name = plat::Cp950ToUtf8(wrapped.GetHolderName().bytes);
    const long number = std::strtol(wrapped.GetAccountNo().bytes.c_str(), nullptr, 10);
    char text[400];
    std::snprintf(text, sizeof text, format, branch.c_str(), number, name.c_str());
    return text;
}

void TFormAppointAcct::ListItems()
{
    std::vector<void*> list;
    if (brokerlink::ListAccountItem)
        brokerlink::ListAccountItem(&accountfiles::CollectItem, &list);
    items_.clear();
    for (void* item : list)
        items_.push_back(static_cast<records::AccountItemRecord*>(item));
}

void TFormAppointAcct::ReadPasswords()
{
    std::string id;
    const std::optional<std::string> path = PasswordFilePath(receiver_, &id);
    if (!path)
        return;
    try {
        for (records::TOrderLoginRecord& record : accountfiles::LoadPasswordRecords(*path, id)) {
            passwords_.push_back(std::make_unique<records::TOrderLoginRecord>(record));
            Wipe(record);
        }
    } catch (const EInOutError& error) {
        plat::OutputDebugText(std::string("<BookKeep><AppointAcct>cannot read ") + error.what());
    }
}

records::AccountItemRecord* TFormAppointAcct::RowItem(int row) const
{
    if (row < 1 || row >= AdvColumnGrid1->RowCount())
        return nullptr;
    return static_cast<records::AccountItemRecord*>(AdvColumnGrid1->Objects(0, row));
}

records::TOrderLoginRecord* TFormAppointAcct::RowPassword(int row) const
{
    if (row < 1 || row >= AdvColumnGrid1->RowCount())
        return nullptr;
    return static_cast<records::TOrderLoginRecord*>(AdvColumnGrid1->Objects(1, row));
}

void TFormAppointAcct::FillRow(int row, records::AccountItemRecord* item)
{
    const TAcctItem wrapped(item);
    const std::string branch = wrapped.GetBranchCode().bytes;
    const std::string number = wrapped.GetAccountNo().bytes;
    const char type = wrapped.GetAccountType();
    records::TOrderLoginRecord* password = nullptr;
    for (auto& record : passwords_)
        if (FieldString(record->CompanyCode) == branch && FieldString(record->AccountNo) == number &&
            record->LoginKind == type) {
            password = record.get();
            break;
        }
    if (!password) {
        passwords_.push_back(std::make_unique<records::TOrderLoginRecord>());
        password = passwords_.back().get();
        PutString(password->CompanyCode, branch);
        PutString(password->AccountNo, number);
        password->LoginKind = type;
    }
    TAdvColumnGrid* grid = AdvColumnGrid1;
    grid->SetObjects(0, row, item);
    grid->SetObjects(1, row, password);
    records::AccountRecord* account = wrapped.GetLinkedEntry();
    const int height = grid->DefaultRowHeight();
    grid->RemoveButton(0, row);
    grid->AddButton(0, row, 68, height, account ? "我要登出" : "我要登入");
    grid->RemoveButton(3, row);
    if (!account)
        grid->AddButton(3, row, 40, height, "輸入");
    grid->SetCells(1, row, PrincipalLabel(item));
    grid->SetCells(2, row, std::string(strnlen(password->Password, sizeof password->Password), '*'));
    grid->SetCells(4, row,
                   account && receiver_ ? plat::Cp950ToUtf8(receiver_->FormatLoginStatus(account, nullptr)) : "未登入");
}

void TFormAppointAcct::Reload(records::AccountRecord* account, bool show)
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    if (account) {
        for (int row = 1; row < grid->RowCount(); ++row) {
            records::AccountItemRecord* item = RowItem(row);
            if (item && TAcctItem(item).GetLinkedEntry() == account) {
                FillRow(row, item);
                break;
            }
        }
        if (show)
            Show();
        return;
    }
    // The agent: the last account of the log-in.
    std::vector<void*> accounts;
    if (brokerlink::ListOrderAccount)
        brokerlink::ListOrderAccount(&accountfiles::CollectItem, &accounts);
    if (accounts.empty()) {
        LabelAccount->SetCaption("--");
        LabelAcctName->SetCaption("--");
    } else {
        const TOrderAcct agent(static_cast<records::AccountRecord*>(accounts.back()));
        LabelAccount->SetCaption(plat::Cp950ToUtf8(agent.GetBranchCode().bytes) + "-" +
                                 plat::Cp950ToUtf8(agent.GetAccountNo().bytes));
        LabelAcctName->SetCaption(plat::Cp950ToUtf8(agent.GetHolderName().bytes));
    }
    ListItems();
    // Read after the list: a link found down ended before the list was read, which is then the
    // retired connection's emptiness (this notice came before the drop's, still on its way). The
    // rows keep the records that drop lets go, so it can tell whom to log in again.
    if (rowsLive_ && brokerlink::OnLine && !brokerlink::OnLine()) {
        if (show)
            Show();
        return;
    }
    for (int row = 1; row < grid->RowCount(); ++row)
        for (int col = 0; col < GridColumns; ++col) {
            grid->RemoveButton(col, row);
            grid->SetObjects(col, row, nullptr);
            grid->SetCells(col, row, "");
        }
    grid->SetRowCount(items_.empty() ? 2 : static_cast<int>(items_.size()) + 1);
    for (std::size_t i = 0; i < items_.size(); ++i)
        FillRow(static_cast<int>(i) + 1, items_[i]);
    rowsLive_ = true;
    if (show)
        Show();
}

std::string TFormAppointAcct::PrincipalKey(records::AccountItemRecord* item)
{
    const TAcctItem wrapped(item);
    return std::string(wrapped.GetBranchCode().bytes) + '\t' + wrapped.GetAccountNo().bytes + '\t' +
        wrapped.GetAccountType();
}

void TFormAppointAcct::LinkDropped(bool relink)
{
    if (!relink)
        loggedIn_.clear();
    // The link keeps the dropped connection's records until the next drop: rows listed on it
    // can still be read. Rows listed on an earlier connection (one that ended before its list
    // came) point at records this drop let go: they are emptied, and whom the earlier drop
    // remembered stays remembered.
    for (int row = 1; row < AdvColumnGrid1->RowCount(); ++row) {
        records::AccountItemRecord* item = RowItem(row);
        if (!item)
            continue;
        if (!rowsLive_)
            AdvColumnGrid1->SetObjects(0, row, nullptr);
        else if (relink && TAcctItem(item).GetLinkedEntry())
            loggedIn_.insert(PrincipalKey(item));
    }
    rowsLive_ = false;
}

int TFormAppointAcct::LogInKeptPrincipals()
{
    int sent = 0;
    for (int row = 1; row < AdvColumnGrid1->RowCount(); ++row) {
        records::AccountItemRecord* item = RowItem(row);
        records::TOrderLoginRecord* password = RowPassword(row);
        if (!item || !password || !password->Password[0] || TAcctItem(item).GetLinkedEntry())
            continue;
        if (loggedIn_.count(PrincipalKey(item)) && brokerlink::LoginOrderServer) {
            brokerlink::LoginOrderServer(password);
            ++sent;
        }
    }
    // Kept until the trader logs one out or disconnects: a link that ends before these log-ins
    // are answered must not lose them.
    return sent;
}

void TFormAppointAcct::GridButtonClick(int col, int row)
{
    records::AccountItemRecord* item = RowItem(row);
    records::TOrderLoginRecord* password = RowPassword(row);
    if (!item || !password)
        return;
    records::AccountRecord* account = TAcctItem(item).GetLinkedEntry();
    if (col == 0) {
        if (account) {
            loggedIn_.erase(PrincipalKey(item));
            if (brokerlink::LogoutOrderServer)
                brokerlink::LogoutOrderServer(account);
            FillRow(row, item);
        } else if (password->Password[0]) {
            if (brokerlink::LoginOrderServer)
                brokerlink::LoginOrderServer(password);
        } else {
            MessageBox(Handle(), "請先輸入密碼", "下單訊息 - 帳號登入", MB_OK);
        }
    } else if (col == 3) {
        std::string typed;
        if (!AskPassword || !AskPassword(typed))
            return;
        passwordEdited_ = true;
        PutString(password->Password, typed);
        std::fill(typed.begin(), typed.end(), '\0');
        FillRow(row, item);
        const bool loggedIn = account && TOrderAcct(account).GetLoginStatus() == 1;
        if (!loggedIn && brokerlink::LoginOrderServer)
            brokerlink::LoginOrderServer(password);
    }
}

void TFormAppointAcct::AdvColumnGrid1ButtonClick(TAdvStringGrid*, int col, int row)
{
    GridButtonClick(col, row);
}

void TFormAppointAcct::ButtonLoginAllClick()
{
    for (int row = 1; row < AdvColumnGrid1->RowCount(); ++row) {
        records::AccountItemRecord* item = RowItem(row);
        records::TOrderLoginRecord* password = RowPassword(row);
        if (item && password && !TAcctItem(item).GetLinkedEntry() && password->Password[0] &&
            brokerlink::LoginOrderServer)
            brokerlink::LoginOrderServer(password);
    }
}

void TFormAppointAcct::SavePasswords()
{
    passwordEdited_ = false;
    std::vector<std::unique_ptr<records::TOrderLoginRecord>> kept;
    for (int row = 1; row < AdvColumnGrid1->RowCount(); ++row) {
        records::AccountItemRecord* item = RowItem(row);
        records::TOrderLoginRecord* password = RowPassword(row);
        if (!item || !password || !password->Password[0])
            continue;
        const TAcctItem wrapped(item);
        auto record = std::make_unique<records::TOrderLoginRecord>();
        PutString(record->CompanyCode, wrapped.GetBranchCode().bytes);
        PutString(record->AccountNo, wrapped.GetAccountNo().bytes);
        std::memcpy(record->Password, password->Password, sizeof record->Password);
        record->LoginKind = wrapped.GetAccountType();
        kept.push_back(std::move(record));
    }
    // The rows point at the old records until they are refilled.
    for (int row = 1; row < AdvColumnGrid1->RowCount(); ++row)
        AdvColumnGrid1->SetObjects(1, row, nullptr);
    for (auto& record : passwords_)
        Wipe(*record);
    passwords_ = std::move(kept);
    for (int row = 1; row < AdvColumnGrid1->RowCount(); ++row)
        if (records::AccountItemRecord* item = RowItem(row))
            FillRow(row, item);

    std::string id;
    const std::optional<std::string> path = PasswordFilePath(receiver_, &id);
    if (!path)
        return;
    const std::string folder = ExtractFileDir(*path);
    if (!DirectoryExists(folder))
        ForceDirectories(folder);
    std::vector<records::TOrderLoginRecord> list;
    for (auto& record : passwords_)
        if (record->Password[0])
            list.push_back(*record);
    if (list.empty()) {
        DeleteFile(*path);
        return;
    }
    if (!accountfiles::SavePasswordRecords(*path, id, list))
        plat::OutputDebugText("<BookKeep><AppointAcct>cannot write the password file");
    for (auto& record : list)
        Wipe(record);
}

void TFormAppointAcct::ButtonCloseClick()
{
    Close();
}
