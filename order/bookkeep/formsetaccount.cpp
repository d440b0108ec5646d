/*
 * Lets the user order and hide the accounts of a group, and keeps the result in an ini file and in
 * the order kernel. Load collects accounts, pairs and groups through the brokerlink callbacks,
 * fills the group box and ends in cbbActGroupChange, which rebuilds the grid from the group's file
 * section or, if that is empty, from the sorted pairs. Moving a row or clicking its check box
 * changes only the grid and enables the save button; BtnSaveClick then passes the marks to the
 * kernel and rewrites the section. Grid row r, counted from 1 below the header, belongs to
 * rowKeys_[r - 1] throughout.
 */
#include "order/bookkeep/formsetaccount.h"

#include "order/bookkeep/accountfiles.h"
#include "order/bookkeep/ordermsgreceiver.h"

#include "common/bindings/orderinterface.h"
#include "common/forms/moduleroutines.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "components/forms/formbuilder.h"

#include "platform/core/debugoutput.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/wincontrol.h"

#include <QtCore/QStringDecoder>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cstdlib>

using accountfiles::FieldString;
using accountfiles::PutString;

namespace {

constexpr char NoGroupSection[] = "00000000000";

std::string ToUtf8(const std::string& text)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoding runs when its result is taken, and only then are errors known.
    const QString decoded = decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    // Text that is valid UTF-8, plain ASCII included, is returned untouched; anything else is
    // taken as code page 950 and converted.
    return decoder.hasError() ? plat::Cp950ToUtf8(text) : text;
}

// Null for an unknown letter leaves the fallback to the caller: Load prints "( -- )", FillFromFile
// prints nothing.
const char* KindOf(char type)
{
    switch (type) {
    case 'F':
        return "(期貨)";
    case 'M':
        return "(證期)";
    case 'S':
        return "(國外)";
    case 'T':
        return "(證券)";
    default:
        return nullptr;
    }
}

// "branch_account_code", the code being the type letter's decimal character code.
std::string KeyOf(const std::string& branch, const std::string& account, char type)
{
    // Branch "B01", account "123" and type 'F' give "B01_123_70". The cast through unsigned char
    // keeps the code from going negative for bytes above 0x7F. FillFromFile takes this format
    // apart again, so the two must change together.
    return branch + "_" + account + "_" + std::to_string(static_cast<int>(static_cast<unsigned char>(type)));
}

// Creates the folder first, since the file may be the first one in it. A failed write is logged
// and returned as false rather than thrown, so it does not escape into the button handler or the
// grid filling.
bool WriteIni(TMemIniFile& ini)
{
    ForceDirectories(ExtractFileDir(ini.FileName()));
    try {
        ini.UpdateFile();
    } catch (const Exception&) {
        plat::OutputDebugText("<BookKeep><SetAccount>cannot write the account order file");
        return false;
    }
    return true;
}

// Adapts a comparison that returns a negative, zero or positive number to the "less than" test the
// standard sort needs. Being stable, the sort leaves items that compare equal in the order in
// which they were collected.
void SortItems(std::vector<void*>& list, int (*compare)(void*, void*))
{
    std::stable_sort(list.begin(), list.end(), [compare](void* a, void* b) { return compare(a, b) < 0; });
}

using TSetAccountControlRow =
    formbuilder::TControlRow<TFormSetAccount, TPanel, TLabel, TEdit, TComboBox, TBitBtn, TAdvColumnGrid>;

// Each row gives a control's name, the member that receives it, its parent's name, its bounds, its
// properties and its events. A handler name in the last column must be spelled as in the
// constructor's Handlers list, which ties it to a method.
const TSetAccountControlRow ControlRows[] = {
    {"PanelTop", &TFormSetAccount::PanelTop, "FormSetAccount", 0, 0, 651, 64, "", ""},
    {"Label1", &TFormSetAccount::Label1, "PanelTop", 8, 8, 80, 20, "Caption=登入主帳號", ""},
    {"edtMainAct", &TFormSetAccount::edtMainAct, "PanelTop", 90, 6, 250, 22, "ReadOnly=True", ""},
    {"Label2", &TFormSetAccount::Label2, "PanelTop", 8, 38, 80, 20, "Caption=設定子帳號", ""},
    {"lblGroup", &TFormSetAccount::lblGroup, "PanelTop", 360, 8, 40, 20, "Caption=群組", ""},
    {"cbbActGroup", &TFormSetAccount::cbbActGroup, "PanelTop", 400, 6, 150, 22, "", "OnChange=cbbActGroupChange"},
    {"btnUp", &TFormSetAccount::btnUp, "PanelTop", 400, 34, 70, 24, "Caption=上移", "OnClick=btnUpClick"},
    {"btnDown", &TFormSetAccount::btnDown, "PanelTop", 480, 34, 70, 24, "Caption=下移", "OnClick=btnDownClick"},
    {"AdvColumnGrid1", &TFormSetAccount::AdvColumnGrid1, "FormSetAccount", 0, 64, 651, 222, "",
     "OnClickCell=AdvColumnGrid1ClickCell"},
    {"PanelBottom", &TFormSetAccount::PanelBottom, "FormSetAccount", 0, 286, 651, 36, "", ""},
    {"BtnSave", &TFormSetAccount::BtnSave, "PanelBottom", 570, 6, 70, 24, "Caption=儲存", "OnClick=BtnSaveClick"},
};

// The account edit only shows the main account.
struct ReadOnlyProperty {
    template <class T>
    bool operator()(T* control, std::string_view key, std::string_view value) const
    {
        // The test is made at compile time, so control types without SetReadOnly still compile and
        // simply answer false.
        if constexpr (requires { control->SetReadOnly(true); })
            if (key == "ReadOnly") {
                control->SetReadOnly(value == "True");
                return true;
            }
        return false;
    }
};

} // namespace

TFormSetAccount::TFormSetAccount(TComponent* owner, TOrderMsgReceiver* receiver)
    : TForm(owner), receiver_(receiver), cover_(std::make_unique<COrderCfgTypeCover>(1))
{
    SetName("FormSetAccount");
    SetCaption("帳號設定");
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::FramelessWindowHint, true);
    SetBounds(0, 0, 651, 322);

    // The control members are null until this call has made them, so everything that touches the
    // grid, ClearGrid included, has to come after it.
    formbuilder::Build(this, "FormSetAccount", ControlRows,
                       formbuilder::Handlers(
                           formbuilder::Handler("cbbActGroupChange", &TFormSetAccount::cbbActGroupChange),
                           formbuilder::Handler("btnUpClick", &TFormSetAccount::btnUpClick),
                           formbuilder::Handler("btnDownClick", &TFormSetAccount::btnDownClick),
                           formbuilder::Handler("AdvColumnGrid1ClickCell", &TFormSetAccount::AdvColumnGrid1ClickCell),
                           formbuilder::Handler("BtnSaveClick", &TFormSetAccount::BtnSaveClick)),
                       ReadOnlyProperty());
    // The grid's row selection and its cells' alignment are set here.
    AdvColumnGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    AdvColumnGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    AdvColumnGrid1->OnGetAlignment = [](TAdvStringGrid*, int row, int col, TAlignment& h, TVAlignment& v) {
        // Only the account texts below the header are left-aligned; the header, the numbers and
        // the check boxes are centred.
        h = row >= 1 && col == 2 ? taLeftJustify : taCenter;
        v = vtaCenter;
    };

    OnClose = [](TCloseAction& action) { action = caHide; };
    OnDestroy = [this] {
        if (OnGone)
            OnGone(this);
    };
    ClearGrid();
}

// Defaulted here and not in the header, because the unique_ptr to COrderCfgTypeCover needs the
// complete type to delete it, and the header only declares the class.
TFormSetAccount::~TFormSetAccount() = default;

// A click on a check box toggles it before the click reaches the grid's cell handler.
void TFormSetAccount::AdvColumnGrid1ClickCell(TAdvStringGrid*, int row, int col)
{
    // Clicks on the header row or in another column change no mark, so they must not enable
    // saving.
    if (row >= 1 && col == 1)
        AdvColumnGrid1CheckBoxClick();
}

void TFormSetAccount::EmbedIn(TWinControl* parent)
{
    // The caller's parent control is one of the platform's widgets, passed by its opaque type.
    auto* widget = reinterpret_cast<QWidget*>(parent);
    if (!widget)
        return;
    // Qt hides a widget when its parent changes, so the form has to be shown again after
    // embedding.
    setParent(widget);
    // Replaces the stay-on-top and frameless window flags set by the constructor; with them the
    // form would remain a window of its own instead of a child.
    setWindowFlags(Qt::Widget);
    plat::SetAlignOf(this, alClient);
}

std::optional<std::string> TFormSetAccount::SetActPath() const
{
    // The path is worked out anew on each call, so it follows a change of the first order account;
    // callers must handle an empty result.
    const records::TOrderLoginRecord* first = brokerlink::OrderFirstAccount ? brokerlink::OrderFirstAccount() : nullptr;
    if (!first)
        return std::nullopt;
    // The receiver's common folder comes first; the application folder is used when there is no
    // receiver or its folder is empty.
    const std::string base =
        receiver_ && !receiver_->CommonLibFolder().empty() ? receiver_->CommonLibFolder() : plat::AppFolder(12);
    return accountfiles::FileInFolder(IncludeTrailingPathDelimiter(base) + "OrderInitialSetup",
                                      accountfiles::SetActFileName(*first));
}

// A null group gives the same section as an empty id, so callers may pass a missing selection. The
// const_cast is there because the wrapper takes a non-const pointer; here it only reads the id.
std::string TFormSetAccount::SectionOf(const records::AccountGroupRecord* group)
{
    const std::string id = group
        ? plat::Cp950ToUtf8(TAcctGroup(const_cast<records::AccountGroupRecord*>(group)).GetGroupId().bytes)
        : std::string();
    return id.empty() ? NoGroupSection : id;
}

void TFormSetAccount::ClearGrid()
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    // The check boxes are removed while the old row count still stands, because the loop needs it
    // to reach each of them.
    for (int row = 1; row < grid->RowCount(); ++row)
        grid->RemoveCheckBox(1, row);
    grid->SetColCount(3);
    grid->SetFixedRows(1);
    grid->SetRowCount(1);
    grid->ClearCells();
    static const char* const headers[3] = {"編號", "顯示", "子帳號"};
    static const int widths[3] = {40, 40, 600};
    for (int col = 0; col < 3; ++col) {
        TGridColumnItem item;
        item.Header = headers[col];
        item.Width = widths[col];
        grid->SetColumn(col, item);
        grid->SetColWidths(col, widths[col]);
        grid->SetCells(col, 0, headers[col]);
    }
    // The keys go together with the rows; leftover entries would shift the keys of the rows added
    // next.
    rowKeys_.clear();
}

void TFormSetAccount::Load()
{
    // While offline, the lists and the grid stay as they were.
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return;
    // The box's items carry pointers to group records, so it is emptied along with the lists and
    // filled again from the new groups_.
    cbbActGroup->Clear();
    accounts_.clear();
    pairs_.clear();
    groups_.clear();
    const records::TOrderLoginRecord* login = brokerlink::TradeGateAccount ? brokerlink::TradeGateAccount() : nullptr;
    if (brokerlink::ListOrderAccountOverAll)
        brokerlink::ListOrderAccountOverAll(&accountfiles::CollectItem, &accounts_);
    if (brokerlink::ListAccountPairOverAll)
        brokerlink::ListAccountPairOverAll(&accountfiles::CollectItem, &pairs_);
    if (brokerlink::ListAccountGroup)
        brokerlink::ListAccountGroup(&accountfiles::CollectItem, &groups_);
    // FillFromDefaults walks pairs_ in this order, so the sort decides both the default row order
    // and the order of the keys it writes.
    SortItems(pairs_, &CompareAcctPair);
    SortItems(groups_, &CompareAcctGroup);

    if (login) {
        const std::string branch = plat::Cp950ToUtf8(FieldString(login->CompanyCode));
        const std::string account = plat::Cp950ToUtf8(FieldString(login->AccountNo));
        // A blank kind means the log-in is shown by its identity number instead of by type, branch
        // and account.
        if (login->LoginKind == ' ') {
            edtMainAct->SetText(plat::Cp950ToUtf8(FieldString(login->IdentityNo)));
        } else {
            const char* kind = KindOf(login->LoginKind);
            edtMainAct->SetText(std::string(kind ? kind : "( -- )") + branch + "-" + account);
        }
    }
    // Named groups are appended, while the "-1" group and the one without an id are inserted at
    // the front, so the last of these to be inserted becomes item 0 and is selected below. Groups
    // in the order "", "-1", "A" end up as "-1", "", "A", provided the group without an id is
    // admitted.
    for (void* item : groups_) {
        auto* group = static_cast<records::AccountGroupRecord*>(item);
        const std::string id = plat::Cp950ToUtf8(FieldString(group->GroupId));
        if (id == "-1")
            cbbActGroup->InsertItem(0, "單一帳號", group);
        else if (id.empty()) {
            if (cover_->GetShowLoginGroup() || groups_.size() == 1)
                cbbActGroup->InsertItem(0, "登入帳號", group);
        } else {
            cbbActGroup->AddItem(id, group);
        }
    }
    // Counts the groups and not the box's items, so the box is also visible when the group without
    // an id was left out of it.
    const bool several = groups_.size() > 1;
    lblGroup->SetVisible(several);
    cbbActGroup->SetVisible(several);
    if (cbbActGroup->ItemCount() > 0)
        cbbActGroup->SetItemIndex(0);
    cbbActGroupChange();
}

const records::AccountGroupRecord* TFormSetAccount::SelectedGroup() const
{
    return static_cast<const records::AccountGroupRecord*>(cbbActGroup->SelectedObject());
}

// The order of the keys in the file is the order of the rows. A missing path, file or section
// leaves lines empty, and that selects the defaults.
void TFormSetAccount::cbbActGroupChange()
{
    ClearGrid();
    const records::AccountGroupRecord* group = SelectedGroup();
    if (!group)
        return;
    std::vector<std::pair<std::string, std::string>> lines;
    if (const std::optional<std::string> path = SetActPath(); path && FileExists(*path)) {
        TMemIniFile ini(*path);
        TStringList names;
        ini.ReadSection(SectionOf(group), &names);
        for (int i = 0; i < names.Count(); ++i)
            lines.emplace_back(names[i], ini.ReadString(SectionOf(group), names[i], "0"));
    }
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return;
    if (!lines.empty())
        FillFromFile(lines);
    else
        FillFromDefaults(group);
    // Rows just loaded hold no change by the user yet; SwapRows and a check box click enable the
    // button again.
    BtnSave->SetEnabled(false);
}

void TFormSetAccount::AddRow(records::AccountRecord* account, bool shown, const std::string& text,
                             const std::string& key)
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    // The count includes the header, so the old count is the new row's index: with only the header
    // it is 1, and the row's key lands in rowKeys_[0].
    const int row = grid->RowCount();
    grid->SetRowCount(row + 1);
    // The account hangs on the number column and may be null; RowAccount reads it back from there.
    grid->SetObjects(0, row, account);
    grid->SetCells(0, row, std::to_string(row));
    grid->AddCheckBox(1, row, shown);
    grid->SetCells(2, row, text);
    rowKeys_.push_back(key);
}

void TFormSetAccount::FillFromFile(const std::vector<std::pair<std::string, std::string>>& lines)
{
    for (const auto& [name, value] : lines) {
        const std::string key = plat::Utf8ToCp950(name);
        // "B01_123_70" has its underscores at 3 and 7, giving branch "B01", number "123" and type
        // 70, which is 'F'. Without an underscore the whole key is the branch, the number is empty
        // and the type is 0.
        const std::size_t a = key.find('_');
        const std::size_t b = a == std::string::npos ? std::string::npos : key.find('_', a + 1);
        const std::string branch = key.substr(0, a);
        const std::string number = a == std::string::npos
            ? std::string()
            : key.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
        const char type = b == std::string::npos ? '\0' : static_cast<char>(std::atoi(key.c_str() + b + 1));
        records::AccountHeader header{};
        PutString(header.BranchCode, branch);
        PutString(header.AccountNo, number);
        header.AccountType = type;
        // The header serves only as the lookup key. If no account is found the row is still added,
        // without a holder's name, so its place and mark are not lost on the next save.
        records::AccountRecord* account = brokerlink::OrderAccount ? brokerlink::OrderAccount(&header) : nullptr;
        const char* kind = KindOf(type);
        std::string text = std::string(kind ? kind : "") + plat::Cp950ToUtf8(branch) + "_" + plat::Cp950ToUtf8(number);
        const std::string holder = account ? TOrderAcct(account).GetHolderName().bytes : std::string();
        if (!holder.empty())
            text += " " + plat::Cp950ToUtf8(holder);
        // The name goes in as it was read from the file, so a row without an account can be
        // written back under the same key.
        AddRow(account, std::atoi(value.c_str()) != 0, text, name);
    }
}

// Works in two steps: it fills the grid for this group, then writes a starting section for the
// groups that have none. From then on cbbActGroupChange finds keys in the file and uses
// FillFromFile.
void TFormSetAccount::FillFromDefaults(const records::AccountGroupRecord* group)
{
    // Ids are compared as raw field bytes on both sides; converting only one of them would break
    // the match for ids that are not ASCII.
    const std::string wanted = FieldString(group->GroupId);
    for (void* item : pairs_) {
        auto* pair = static_cast<records::AccountPairRecord*>(item);
        const TAcctPair wrapped(pair);
        if (wrapped.GetGroupId().bytes != wanted)
            continue;
        records::AccountRecord* account =
            brokerlink::OrderAccount ? brokerlink::OrderAccount(&wrapped.GetAccountKey()) : nullptr;
        // The text may be missing or in either encoding, hence the empty fallback and ToUtf8.
        const char* text = receiver_ ? receiver_->AccountPairFormatString(pair, nullptr) : nullptr;
        AddRow(account, TOrderAcct(account).IsVisible(), ToUtf8(text ? text : ""),
               plat::Cp950ToUtf8(
                   KeyOf(wrapped.GetBranchCode().bytes, wrapped.GetAccountNo().bytes, wrapped.GetAccountType())));
    }
    // Every group without a section gets its defaults: all its accounts shown, in sorted order.
    const std::optional<std::string> path = SetActPath();
    if (!path)
        return;
    TMemIniFile ini(*path);
    for (void* item : groups_) {
        const auto* each = static_cast<const records::AccountGroupRecord*>(item);
        const std::string section = SectionOf(each);
        // A section already in the file holds the user's own order and marks and must not be
        // overwritten.
        if (ini.SectionExists(section))
            continue;
        const std::string id = FieldString(each->GroupId);
        for (void* p : pairs_) {
            const TAcctPair wrapped(static_cast<records::AccountPairRecord*>(p));
            if (wrapped.GetGroupId().bytes == id)
                ini.WriteInteger(section,
                                 plat::Cp950ToUtf8(KeyOf(wrapped.GetBranchCode().bytes, wrapped.GetAccountNo().bytes,
                                                         wrapped.GetAccountType())),
                                 1);
        }
    }
    WriteIni(ini);
}

records::AccountRecord* TFormSetAccount::RowAccount(int row) const
{
    // Null stands for the header, for a row past the end, and also for a data row whose account
    // was not found.
    if (row < 1 || row >= AdvColumnGrid1->RowCount())
        return nullptr;
    return static_cast<records::AccountRecord*>(AdvColumnGrid1->Objects(0, row));
}

int TFormSetAccount::SelectedRow() const
{
    const QModelIndex index = AdvColumnGrid1->currentIndex();
    // The model counts data rows from 0 without the header, so model row 0 is grid row 1. With no
    // current cell the answer is 1, even if the grid has no data rows, so callers must check the
    // range.
    return index.isValid() ? index.row() + 1 : 1;
}

void TFormSetAccount::SelectRow(int row)
{
    // Rows out of range are ignored, which lets the move buttons pass 0 or 1 for an empty grid.
    if (row < 1 || row >= AdvColumnGrid1->RowCount())
        return;
    const QModelIndex index = AdvColumnGrid1->model()->index(row - 1, 2);
    AdvColumnGrid1->setCurrentIndex(index);
    // The account text is wider than the grid: scrolled to the row's start, its number shows.
    AdvColumnGrid1->scrollTo(AdvColumnGrid1->model()->index(row - 1, 0));
}

// Both rows must be data rows, as nothing is checked here. Account, mark, text and key have to
// move together, or a save would put one account's mark under another's key. The number column
// stays put, so the list still reads 1, 2, 3 from the top.
void TFormSetAccount::SwapRows(int a, int b)
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    void* object = grid->Objects(0, a);
    grid->SetObjects(0, a, grid->Objects(0, b));
    grid->SetObjects(0, b, object);
    bool checkA = false;
    bool checkB = false;
    // Both marks are read before either is written; otherwise the first write would destroy the
    // value the second one needs.
    grid->GetCheckBoxState(1, a, checkA);
    grid->GetCheckBoxState(1, b, checkB);
    grid->SetCheckBoxState(1, a, checkB);
    grid->SetCheckBoxState(1, b, checkA);
    const std::string text = grid->Cells(2, a);
    grid->SetCells(2, a, grid->Cells(2, b));
    grid->SetCells(2, b, text);
    std::swap(rowKeys_[static_cast<std::size_t>(a - 1)], rowKeys_[static_cast<std::size_t>(b - 1)]);
    BtnSave->SetEnabled(true);
}

void TFormSetAccount::btnUpClick()
{
    const int row = SelectedRow();
    // The first row has nothing above it except the header, so it is only selected again.
    if (row <= 1) {
        SelectRow(1);
        return;
    }
    SwapRows(row, row - 1);
    SelectRow(row - 1);
}

void TFormSetAccount::btnDownClick()
{
    const int row = SelectedRow();
    // With only the header last is 0, so the test below holds and nothing is swapped.
    const int last = AdvColumnGrid1->RowCount() - 1;
    if (row >= last) {
        SelectRow(last);
        return;
    }
    SwapRows(row, row + 1);
    SelectRow(row + 1);
}

void TFormSetAccount::AdvColumnGrid1CheckBoxClick()
{
    // The button is enabled by the click itself, without comparing marks, so ticking a box and
    // clearing it again still counts as a change.
    BtnSave->SetEnabled(true);
}

void TFormSetAccount::BtnSaveClick()
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    if (grid->RowCount() < 2)
        return;
    // The kernel gets the marks before the file is touched, so they take effect in this session
    // even if there is no path or the write fails. Rows without an account are skipped here but
    // still saved below.
    for (int row = 1; row < grid->RowCount(); ++row) {
        bool shown = false;
        grid->GetCheckBoxState(1, row, shown);
        if (records::AccountRecord* account = RowAccount(row); account && brokerlink::SetAccountVisible)
            brokerlink::SetAccountVisible(account, shown);
    }
    // Sent once after the whole loop, so that listeners find all the marks already set.
    if (brokerlink::NotifyPartyOfAccountsChanged)
        brokerlink::NotifyPartyOfAccountsChanged();
    const records::AccountGroupRecord* group = SelectedGroup();
    // Without a selection the first group in the box is used; if the box is empty, SectionOf turns
    // the null group into the section of zeros.
    if (!group && cbbActGroup->ItemCount() > 0)
        group = static_cast<const records::AccountGroupRecord*>(cbbActGroup->ItemObject(0));
    const std::optional<std::string> path = SetActPath();
    if (!path)
        return;
    TMemIniFile ini(*path);
    const std::string section = SectionOf(group);
    // The old keys must go first: the file's key order is the row order, and a key rewritten in
    // place could keep its former position after a move.
    ini.EraseSection(section);
    for (int row = 1; row < grid->RowCount(); ++row) {
        bool shown = false;
        grid->GetCheckBoxState(1, row, shown);
        std::string key = rowKeys_[static_cast<std::size_t>(row - 1)];
        // A known account has its key built afresh from its own fields; otherwise the key
        // remembered when the row was added is used.
        if (records::AccountRecord* account = RowAccount(row)) {
            const TOrderAcct wrapped(account);
            key = plat::Cp950ToUtf8(
                KeyOf(wrapped.GetBranchCode().bytes, wrapped.GetAccountNo().bytes, wrapped.GetAccountType()));
        }
        ini.WriteInteger(section, key, shown ? 1 : 0);
    }
    // After a failed write the button stays enabled, so the user can try again.
    if (WriteIni(ini))
        BtnSave->SetEnabled(false);
}
