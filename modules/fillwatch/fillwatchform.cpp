/*
 * Shows the broker link's order reports in a paged grid, chosen by account pair and by three mode
 * switches. Notices arrive in WndProc and OrderNotice decides whether to reload the accounts,
 * refresh the list or clear it; the controls go through RebuildReport. Both ways end in
 * LoadReportRows, which wraps the accepted reports and hands them to the adapter. rows_ owns the
 * wrappers while rowList_ and the adapter only point at them, so the adapter must let go before
 * rows are freed. SetUpReport creates the bindings before what uses them, and TearDownReport
 * releases the users first.
 */
#include "modules/fillwatch/fillwatchform.h"

#include "modules/fillwatch/apreport.h"
#include "modules/fillwatch/filterroot.h"
#include "modules/fillwatch/formorderlist.h"
#include "modules/bulkticket/shared/apreport.h"
#include "modules/bulkticket/shared/reportgrid.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/bookkeeptext.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/orderconfig.h"
#include "common/contracts/ordernotices.h"
#include "common/forms/moduleframe.h"
#include "common/forms/moduleroutines.h"
#include "common/orders/entrust.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderreport.h"
#include "common/records/orderrecords.h"
#include "components/forms/formbuilder.h"
#include "platform/core/debugoutput.h"
#include "platform/core/library.h"
#include "platform/core/list.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"

#include <QtWidgets/QMdiSubWindow>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

// The window's one detail pop-up, exported by name beside the shared window.
extern "C" {
// Belongs to the window whose ShowOrderDetails first needed it; later calls, from whichever
// window, reuse it until that owner goes and clears the pointer.
__attribute__((visibility("default"))) TFormOrderList* FormOrderList = nullptr;
}

namespace {

using TFillWatchControlRow = formbuilder::TControlRow<TFillWatchForm, TPanel, TComboBox, TRadioButton, TLabel,
                                                      TCheckBox, TAdvColumnGrid, TSpeedButton>;

// The window's design width and the close button's place in it.
constexpr int kDesignWidth = 617;
constexpr int kCloseLeft = 530;
constexpr int kCloseWidth = 80;

// The window's controls: name, member, parent, place and size, design properties, events.
const TFillWatchControlRow ControlRows[] = {
    {"PanelTop", &TFillWatchForm::PanelTop, "FillWatchForm", 0, 0, 617, 34, "Align=alTop\nBevelOuter=bvNone", ""},
    {"cbbAcct", &TFillWatchForm::cbbAcct, "PanelTop", 6, 6, 236, 22, "Style=csDropDownList", "OnChange=cbbAcctChange"},
    {"rbAll", &TFillWatchForm::rbAll, "PanelTop", 250, 8, 54, 20, "Caption=全部\nTag=0\nChecked=True",
     "OnClick=RadioButtonClick"},
    {"rbNow", &TFillWatchForm::rbNow, "PanelTop", 304, 8, 54, 20, "Caption=目前\nTag=1", "OnClick=RadioButtonClick"},
    {"Label1", &TFillWatchForm::Label1, "PanelTop", 366, 10, 70, 18, "Caption=模式回報:", ""},
    {"CheckBox1", &TFillWatchForm::CheckBox1, "PanelTop", 438, 8, 56, 20, "Caption=一般", "OnClick=CheckBox1Click"},
    {"CheckBox2", &TFillWatchForm::CheckBox2, "PanelTop", 496, 8, 56, 20, "Caption=搶價", "OnClick=CheckBox1Click"},
    {"CheckBox3", &TFillWatchForm::CheckBox3, "PanelTop", 554, 8, 56, 20, "Caption=警示", "OnClick=CheckBox1Click"},
    {"PanelBottom", &TFillWatchForm::PanelBottom, "FillWatchForm", 0, 465, 617, 34, "Align=alBottom\nBevelOuter=bvNone",
     ""},
    {"ButtonUp", &TFillWatchForm::ButtonUp, "PanelBottom", 6, 5, 70, 24, "Caption=上一頁", "OnClick=ButtonUpClick"},
    {"ButtonDown", &TFillWatchForm::ButtonDown, "PanelBottom", 80, 5, 70, 24, "Caption=下一頁",
     "OnClick=ButtonDownClick"},
    {"LabelReportCount", &TFillWatchForm::LabelReportCount, "PanelBottom", 166, 9, 90, 18, "Caption=筆數", ""},
    {"LabelReportPage", &TFillWatchForm::LabelReportPage, "PanelBottom", 262, 9, 90, 18, "Caption=1/1頁", ""},
    {"SpeedButton1", &TFillWatchForm::SpeedButton1, "PanelBottom", kCloseLeft, 5, kCloseWidth, 24, "Caption=關  閉",
     "OnClick=SpeedButton1Click"},
    {"AdvColumnGrid", &TFillWatchForm::AdvColumnGrid, "FillWatchForm", 0, 34, 617, 431, "", ""},
};

constexpr const char* ModeSection = "Property";
constexpr int kDetailsColumn = 4; // the column kind of the status button that opens the details
constexpr int kTwoLineStatus = 4;

// The callback for the broker link's list calls: list is the vector given as their second
// argument, and item is kept as a bare pointer, not copied.
void AddToList(void* item, void* list)
{
    static_cast<std::vector<void*>*>(list)->push_back(item);
}

// The kind is the first byte of the column's descriptor. Without the binding or a descriptor the
// answer is -1, which fits none of the callers' tests.
int ColumnKindAt(int report, int column)
{
    if (!bookkeep::GetCOLUMNCFGPtrbyIndex)
        return -1;
    // The binding takes the report number in a pointer-typed parameter, so it is cast and never
    // used as an address.
    const void* descriptor =
        bookkeep::GetCOLUMNCFGPtrbyIndex(reinterpret_cast<TComponent*>(static_cast<std::intptr_t>(report)), column);
    return descriptor ? *static_cast<const std::uint8_t*>(descriptor) : -1;
}

} // namespace

TFillWatchForm::TFillWatchForm(TComponent* owner)
    : TMDIChild(owner), rowList_(std::make_unique<TList>()), accountPairs_(std::make_unique<TList>())
{
    SetName("FillWatchForm");
    SetCaption("搶價下單 即時回報明細");
    resize(617, 499);
    // Creates the controls, so what touches AdvColumnGrid must come after it. Handler names here
    // must match the event strings in ControlRows.
    formbuilder::Build(
        this, "FillWatchForm", ControlRows,
        formbuilder::Handlers(formbuilder::Handler("cbbAcctChange", &TFillWatchForm::cbbAcctChange),
                              formbuilder::Handler("RadioButtonClick", &TFillWatchForm::RadioButtonClick),
                              formbuilder::Handler("CheckBox1Click", &TFillWatchForm::CheckBox1Click),
                              formbuilder::Handler("ButtonUpClick", &TFillWatchForm::ButtonUpClick),
                              formbuilder::Handler("ButtonDownClick", &TFillWatchForm::ButtonDownClick),
                              formbuilder::Handler("SpeedButton1Click", &TFillWatchForm::SpeedButton1Click)));
    // The grid's own events are not the builder's kinds: bound here by their design names.
    plat::SetAlignOf(AdvColumnGrid, alClient);
    AdvColumnGrid->SetColCount(5);
    AdvColumnGrid->SetDefaultRowHeight(45);
    AdvColumnGrid->SetFixedRowHeight(45);
    AdvColumnGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // This event gives row before col, while OnButtonClick below gives col before row.
    AdvColumnGrid->OnGetAlignment = [this](TAdvStringGrid* sender, int row, int col, TAlignment& h, TVAlignment& v) {
        AdvColumnGridGetAlignment(sender, row, col, h, v);
    };
    AdvColumnGrid->OnButtonClick = [this](TAdvStringGrid* sender, int col, int row) {
        AdvColumnGridButtonClick(sender, col, row);
    };
    AdvColumnGrid->OnMouseWheel = [this](TAdvStringGrid* sender, int delta, bool& handled) {
        // A negative delta is a turn towards the user and goes on to the next page.
        if (delta < 0)
            AdvColumnGridMouseWheelDown(sender);
        else
            AdvColumnGridMouseWheelUp(sender);
        // Marked as handled so that the grid does not scroll by itself on top of the page turn.
        handled = true;
    };
    plat::AlignChildren(this);
    OnCreate = [this] { MDIChildCreate(); };
    OnDestroy = [this] { MDIChildDestroy(); };
    // Closing frees the window instead of hiding it, and OnDestroy then runs the teardown.
    OnClose = [](TCloseAction& action) { action = caFree; };
    OnResize = [this] { MDIChildResize(); };
    // In a frame the window is one of its MDI children; opened for another window it floats
    // above the desk.
    SetFormStyle(MDIClientOf(owner) ? fsMDIChild : fsStayOnTop);
}

// Defined here, where the adapter's and bindings' types are complete, as the unique_ptr members
// need for their deletion.
TFillWatchForm::~TFillWatchForm() = default;

// A binding that was not resolved counts as a link that is down, so callers need no test of their
// own.
bool TFillWatchForm::LinkUp() const
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

std::string TFillWatchForm::ModeSettingsPath()
{
    // Trailing separators are stripped; an empty result means no settings file, which loading
    // answers with the defaults and saving with doing nothing.
    std::string folder = PlatformFolder(12);
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder.empty() ? std::string() : folder + "/OrderInitialSetup/FastOrderReport.ini";
}

// ---- set-up and teardown ----

void TFillWatchForm::MDIChildCreate()
{
    SetUpReport();
}

void TFillWatchForm::SetUpReport()
{
    // Handed to the adapter as its kind and compared again by the wheel handlers; 0 when the desk
    // gives no status.
    status_ = deskapi::GetMDIChildStatus ? deskapi::GetMDIChildStatus(this) : 0;
    bookKeep_ = std::make_unique<TBookKeepInterface>(this, moduleframe::ModuleApplication());
    orderConfig_ = std::make_unique<TOrderConfigInterface>();
    cfgCover_ = std::make_unique<COrderCfgTypeCover>(1);
    // Needs cfgCover_ for the sort order and bookKeep_ for the account texts, so both are made
    // above.
    LoadAccounts();
    if (!ticketKit_)
        ticketKit_ = std::make_unique<TTicketKitInterface>();
    LoadSystemColors();
    if (!filter_)
        filter_ = std::make_unique<CAPRptFilterManager>(6, 8, 7, 2, 2, 10);
    if (!adapter_) {
        // The adapter keeps a bare pointer to the BookKeep binding, so TearDownReport must drop
        // the adapter before bookKeep_.
        adapter_ = std::make_unique<CApReport>(AdvColumnGrid, bookKeep_.get(), status_);
        adapter_->CreateGrid();
    }
    // CreateGrid leaves the tag at -1. AdvColumnGridButtonClick takes clicks only when the tag
    // equals reportNo_, so the tag is set after it.
    AdvColumnGrid->SetTag(ReportNumber);
    // The board's columns and colours show from the start, before the link brings any order.
    SelectReportBoard();
    LoadModeSettings();
    // From here on a resize rebuilds the report and TearDownReport has something to undo.
    setUp_ = true;
    // A window opened while the link is up shows the day's orders at once, not at the next notice.
    if (currentPair_)
        RefreshReport();
    else
        adapter_->SetData(rowList_.get(), 0, false); // the columns' titles over no rows yet
}

void TFillWatchForm::MDIChildDestroy()
{
    // The launcher is told first, while this window is still whole.
    if (launcher_ && launcherHandle_)
        SendMessage(launcherHandle_, WM_FILLWATCHGONE, 0, 0);
    TearDownReport();
    // A pop-up owned by another window stays exported; only this window's own is forgotten.
    if (FormOrderList && FormOrderList->Owner() == this)
        FormOrderList = nullptr; // freed with its owner
}

void TFillWatchForm::TearDownReport()
{
    if (!setUp_)
        return;
    // Cleared before anything is released, so a second call returns at once and a resize during
    // teardown does not rebuild from members that are gone.
    setUp_ = false;
    // The switches are read from the check boxes, which still exist here.
    SaveModeSettings();
    // The adapter lets go of the rows before they are freed.
    if (adapter_)
        adapter_->SetData(nullptr, 0, false);
    FreeRows();
    filter_.reset();
    adapter_.reset();
    shown_.clear();
    // TicketKit's details window cannot outlive the library that draws it, which may go with
    // this window's binding.
    if (openedTicketDetails_ && ticketKit_ && ticketKit_->Handle())
        if (auto** details =
                reinterpret_cast<TForm**>(GetProcAddress(ticketKit_->Handle(), "_FormEntrustAndMatchDetails")))
            if (*details)
                (*details)->Free();
    // Released only after its details window was freed above, since that window's code lives in
    // the library.
    ticketKit_.reset();
    cfgCover_.reset();
    orderConfig_.reset();
    if (bookKeep_) {
        // The window is taken off BookKeep's list before the binding goes, so that no notice is
        // aimed at a window being destroyed.
        bookKeep_->RemoveFormPtr(this);
        bookKeep_.reset();
    }
    accountPairs_->Clear();
    orderAccounts_.clear();
    accountGroups_.clear();
    accountLeaders_.clear();
    currentPair_ = nullptr;
}

void TFillWatchForm::FreeRows()
{
    // The bare pointers go before the wrappers they point to.
    rowList_->Clear();
    rows_.clear();
}

void TFillWatchForm::LoadSystemColors()
{
    LoadReportColors(bookKeep_.get(), orderConfig_ ? orderConfig_->GetKMWCOLORPtr() : nullptr);
}

void TFillWatchForm::LoadModeSettings()
{
    const std::string path = ModeSettingsPath();
    std::error_code ec;
    // With no file all three switches are on, the same as the default for a missing key below.
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        CheckBox1->SetChecked(true);
        CheckBox2->SetChecked(true);
        CheckBox3->SetChecked(true);
        return;
    }
    TMemIniFile file(path);
    // Each key belongs to one kind of order in RowMatches: Generator to an empty kind code,
    // FastOrder to 'H', TriggerList to 'T'.
    CheckBox1->SetChecked(file.ReadBool(ModeSection, "Generator", true));
    CheckBox2->SetChecked(file.ReadBool(ModeSection, "FastOrder", true));
    CheckBox3->SetChecked(file.ReadBool(ModeSection, "TriggerList", true));
}

void TFillWatchForm::SaveModeSettings()
{
    const std::string path = ModeSettingsPath();
    if (path.empty())
        return;
    TMemIniFile file(path);
    file.WriteBool(ModeSection, "Generator", CheckBox1->Checked());
    file.WriteBool(ModeSection, "FastOrder", CheckBox2->Checked());
    file.WriteBool(ModeSection, "TriggerList", CheckBox3->Checked());
    try {
        // The values above are held in memory; this call writes the file and may throw.
        file.UpdateFile();
    } catch (const std::exception&) {
        // A settings folder that cannot be written keeps the last saved switches.
    }
}

// ---- accounts ----

void TFillWatchForm::LoadAccounts()
{
    accountPairs_->Clear();
    orderAccounts_.clear();
    accountGroups_.clear();
    accountLeaders_.clear();
    std::vector<void*> pairs;
    // Each list call is optional: where a binding is missing, its list just stays empty.
    if (brokerlink::ListOrderAccountOverAll)
        brokerlink::ListOrderAccountOverAll(&AddToList, &orderAccounts_);
    if (brokerlink::ListAccountPairOverAll)
        brokerlink::ListAccountPairOverAll(&AddToList, &pairs);
    if (brokerlink::ListAccountGroup)
        brokerlink::ListAccountGroup(&AddToList, &accountGroups_);
    if (brokerlink::ListAccountLeader)
        brokerlink::ListAccountLeader(&AddToList, &accountLeaders_);

    const int sorting = cfgCover_ ? cfgCover_->GetAccountSortingType() : 0;
    // Type 1 sorts here, and the stable sort keeps equal accounts in the link's order. Type 2
    // leaves the order to BookKeep, and other types keep the order in which the link listed the
    // pairs.
    if (sorting == 1) {
        std::stable_sort(pairs.begin(), pairs.end(), [](void* a, void* b) { return CompareAcctPair(a, b) < 0; });
        std::stable_sort(accountGroups_.begin(), accountGroups_.end(),
                         [](void* a, void* b) { return CompareAcctGroup(a, b) < 0; });
    }
    for (void* pair : pairs)
        accountPairs_->Add(pair);
    // BookKeep sorts the TList itself, so this must follow the copy above and come before the
    // combo box is filled from it.
    if (sorting == 2 && bookKeep_)
        bookKeep_->SortBySetAccount(accountPairs_.get());

    cbbAcct->Clear();
    for (void* pair : accountPairs_->Items()) {
        // Starts empty, so without BookKeep the item has a blank text but still carries its pair.
        char text[BookKeepTextCapacity] = "";
        if (bookKeep_)
            bookKeep_->AccountPairFormatString(static_cast<records::AccountPairRecord*>(pair), text);
        // BookKeep writes CP950, while the controls take UTF-8.
        cbbAcct->AddItem(Trim(plat::Cp950ToUtf8(text)), pair);
    }
    if (cbbAcct->ItemCount() > 0) {
        // A reload goes back to the first account, whatever was chosen before. currentPair_ is set
        // directly, so it does not depend on a change event.
        cbbAcct->SetItemIndex(0);
        currentPair_ = static_cast<records::AccountPairRecord*>(cbbAcct->ItemObject(0));
    }
}

// ---- the list ----

bool TFillWatchForm::MatchesCurrentAccount(records::ReportEntry* report) const
{
    // A report may come without its order record; it then matches no account.
    TEntrust order(TOrderReport(report).GetEntrustRecord());
    return order.Record() &&
        MatchesCurrentPair(order.GetAccountType(), order.GetBranchCode().c_str(), order.GetAccountNo().c_str(),
                           currentPair_);
}

bool TFillWatchForm::RowMatches(records::ReportEntry* report) const
{
    TEntrust order(TOrderReport(report).GetEntrustRecord());
    if (!order.Record())
        return false;
    // "目前" takes the chosen pair only, the other button any pair in accountPairs_.
    const bool accepted = rbNow->Checked() ? MatchesCurrentAccount(report)
                                           : MatchesListedPair(order.GetAccountType(), order.GetBranchCode().c_str(),
                                                               order.GetAccountNo().c_str(), accountPairs_.get());
    if (!accepted)
        return false;
    // Only the first character counts: an empty code follows CheckBox1, "H1" CheckBox2 and "T"
    // CheckBox3. Any other code, such as "A", is shown whatever the switches say.
    const std::string kind = order.GetOrderKindCode().bytes;
    if (kind.empty())
        return CheckBox1->Checked();
    if (kind[0] == 'H')
        return CheckBox2->Checked();
    if (kind[0] == 'T')
        return CheckBox3->Checked();
    return true;
}

void TFillWatchForm::LoadReportRows()
{
    // Without an account the rows are left as they are; ClearReport relies on this return.
    if (!currentPair_)
        return;
    std::vector<void*> collected;
    if (brokerlink::ListOrderReport)
        brokerlink::ListOrderReport(&AddToList, &collected);
    // The order matters: the adapter is given no list before FreeRows deletes the wrappers it was
    // reading.
    shown_.clear();
    if (adapter_)
        adapter_->SetData(nullptr, 0, false);
    FreeRows();
    std::vector<std::unique_ptr<TOrdRptExt>> rows;
    for (void* item : collected) {
        auto* report = static_cast<records::ReportEntry*>(item);
        if (!RowMatches(report))
            continue;
        rows.push_back(std::make_unique<TOrdRptExt>(report));
        // Pushed together with the wrapper, so shown_ and the rows keep the same places.
        shown_.push_back(report);
    }
    // Newest first: the last report of the server's list on top.
    std::reverse(rows.begin(), rows.end());
    // Both lists are turned round, so they still agree: A, B, C becomes C, B, A in each, and
    // shown_.front() is the top row.
    std::reverse(shown_.begin(), shown_.end());
    // Moving the vector leaves the wrappers where they are; the pointers added to rowList_ below
    // hold until the next FreeRows.
    rows_ = std::move(rows);
    for (const auto& row : rows_)
        rowList_->Add(row.get());
    if (adapter_) {
        adapter_->SetData(rowList_.get(), 0, true);
        adapter_->SetTotal(rowList_->Count());
    }
    ShowReportCounts();
}

void TFillWatchForm::SelectReportBoard()
{
    // Without the order data store there is no board pool: the grid stays as it is.
    try {
        adapter_->SelectBoard(ReportNumber);
    } catch (const std::out_of_range&) {
    }
}

void TFillWatchForm::RefreshReport()
{
    if (!LinkUp() || !adapter_)
        return;
    // Until this first runs with the link up, reportNo_ keeps the page buttons, the wheel and the
    // details click from acting.
    reportNo_ = ReportNumber;
    {
        // Holds back the grid's drawing while board and rows change; the block ends before the
        // width is measured.
        TGridUpdatesOff updatesOff(AdvColumnGrid);
        SelectReportBoard();
        LoadReportRows();
    }
    FitClientWidth();
    // Shown again here because LoadReportRows returns before its own call when no account is
    // chosen.
    ShowReportCounts();
}

// Rebuilds the board from scratch for changed switches, accounts or sizes. Unlike RefreshReport it
// does not ask for the link, leaves reportNo_ alone and does not fit the window's width:
// MDIChildResize calls it, so a resize from here could lead back into it.
void TFillWatchForm::RebuildReport()
{
    if (!adapter_)
        return;
    AdvColumnGrid->ClearCells();
    {
        TGridUpdatesOff updatesOff(AdvColumnGrid);
        adapter_->Deactivate();
        adapter_->Activate();
        SelectReportBoard();
        LoadReportRows();
    }
    AdvColumnGrid->raise();
    ShowReportCounts();
}

void TFillWatchForm::ClearReport()
{
    // Must come before RebuildReport, whose LoadReportRows would otherwise list the retired
    // reports again.
    currentPair_ = nullptr;
    shown_.clear();
    // BrokerLink retires its reports now: the adapter gets an empty list and the wrappers go, so
    // that a later page turn reads nothing that was freed.
    FreeRows();
    if (adapter_) {
        adapter_->SetData(rowList_.get(), 0, true);
        adapter_->SetTotal(0);
    }
    RebuildReport();
}

void TFillWatchForm::FitClientWidth()
{
    // Placed in a frame (an MDI view's window, a split panel) the layout gives the size; only a
    // window of its own follows its columns.
    if (!isWindow())
        return;
    int width = 0;
    // One pixel is added for each column and three for the whole: five columns of 120 give 5 * 121
    // + 3 = 608, then raised to MinimumClientWidth if that is larger.
    for (int c = 0; c < AdvColumnGrid->ColCount(); ++c)
        width += AdvColumnGrid->ColWidths(c) + 1;
    resize(std::max(MinimumClientWidth, width + 3), height());
}

void TFillWatchForm::ShowReportCounts()
{
    char count[32];
    // Padded with blanks to at least three places, so 7 gives two blanks and 7, while a longer
    // count widens the text.
    std::snprintf(count, sizeof count, "% 3d筆", static_cast<int>(shown_.size()));
    LabelReportCount->SetCaption(count);
    char page[32];
    std::snprintf(page, sizeof page, "%d/%d頁", adapter_ ? adapter_->CurrentPage() : 1,
                  adapter_ ? adapter_->PageCount() : 1);
    LabelReportPage->SetCaption(page);
    // What the list shows, traced when it changes: the count and the top order with its status.
    std::string top = "-";
    if (!shown_.empty() && shown_.front() && shown_.front()->Main) {
        TEntrust order(shown_.front()->Main);
        // A zero status is written as '-', since a zero byte would end the trace text early. Order
        // A12 with no status and 2 of 5 filled reads "A12 - 2/5".
        top = order.GetOrderNo().bytes + " " + std::string(1, order.GetStatus() ? order.GetStatus() : '-') + " " +
            std::to_string(order.GetFilledQty()) + "/" + std::to_string(order.GetOrderQty());
    }
    const std::string trace = "[TFillWatchForm] rows " + std::to_string(shown_.size()) + " top " + top;
    if (trace != lastTrace_) {
        lastTrace_ = trace;
        OutputDebugString(trace.c_str());
    }
}

// ---- messages ----

LRESULT TFillWatchForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Handled in full here; the base window does not see this message.
    if (msg == WM_BOOKKEEPNOTICE) {
        OrderNotice(wParam, lParam);
        return 0;
    }
    if (msg == WM_FILLWATCHPAIR) {
        // Any window may send it: only a pair of this window's own list is taken.
        auto* pair = reinterpret_cast<void*>(wParam);
        // Compares the pointer with the list and does not read through it, so an unknown value
        // does no harm.
        if (pair && accountPairs_->IndexOf(pair) >= 0) {
            currentPair_ = static_cast<records::AccountPairRecord*>(pair);
            RefreshReport();
        }
        return 0;
    }
    return TMDIChild::WndProc(msg, wParam, lParam);
}

void TFillWatchForm::OrderNotice(WPARAM kind, LPARAM record)
{
    // The WPARAM carries two numbers: the category picks the branch and the function the action
    // within it.
    const int category = NoticeCategory(kind);
    const int function = NoticeFunction(kind);
    switch (category) {
    case 1:
        // These functions report a single order and need a record; 9 and 109 below refresh without
        // one.
        if (function == 1 || function == 5 || function == 20 || function == 2 || function == 21)
            ReportChanged(record);
        else if (function == 9 || function == 109)
            // 109: an account's day's reports are in after a log-in; they came without notices
            // of their own.
            RefreshReport();
        break;
    case 9:
        if (function == 1 || function == 11) {
            // The accounts are reloaded before the refresh, because RowMatches compares the
            // reports with accountPairs_ and currentPair_.
            LoadAccounts();
            // A log-in on a day without orders brings no report notice: the (empty) list of
            // the new accounts shows at once.
            RefreshReport();
        } else if ((function >= 2 && function <= 5) || function == 9) {
            if (record != 0 && orderAccounts_.empty())
                ClearReport();
        }
        break;
    case 1001:
        if (function == 2)
            ClearReport();
        break;
    default:
        break;
    }
}

void TFillWatchForm::ReportChanged(LPARAM record)
{
    // The record only has to be there; the whole list is read again rather than one row changed,
    // so new, changed and moved orders take the same path.
    if (record != 0 && currentPair_)
        RefreshReport();
}

// ---- controls ----

void TFillWatchForm::cbbAcctChange(TComponent*)
{
    currentPair_ = static_cast<records::AccountPairRecord*>(cbbAcct->SelectedObject());
    // Goes on as if the checked button had been clicked, so the filter bit and the list are
    // renewed in one place.
    RadioButtonClick(rbAll->Checked() ? rbAll : rbNow);
}

void TFillWatchForm::RadioButtonClick(TComponent* sender)
{
    if (filter_ && sender) {
        // The buttons exclude each other, so all bits go before one is set: rbAll sets bit 0 and
        // rbNow bit 1, from their Tags in ControlRows.
        filter_->ClearBit(0, CFilterRoot::AllBits);
        filter_->SetBit(0, static_cast<int>(sender->Tag()), true);
    }
    RebuildReport();
}

void TFillWatchForm::CheckBox1Click(TComponent*)
{
    // The switches are read by RowMatches during the rebuild, so nothing has to be stored here.
    RebuildReport();
}

void TFillWatchForm::PlaceCloseButton()
{
    // The close button keeps its design distance from the right edge, as the page buttons keep
    // theirs from the left; a narrow window never pushes it over the page text.
    constexpr int margin = kDesignWidth - kCloseLeft - kCloseWidth;
    // The place right of the page text, and the leftmost the button may take: 262 + 90 + 6 = 358
    // at the label's design size.
    const int beside = LabelReportPage->x() + LabelReportPage->width() + 6;
    // The margin is 617 - 530 - 80 = 7. At width 617 the 80 wide button stands at 530; at width
    // 400 it would come to 313, so 358 wins.
    SpeedButton1->move(std::max(beside, width() - SpeedButton1->width() - margin), SpeedButton1->y());
}

void TFillWatchForm::MDIChildResize()
{
    PlaceCloseButton();
    // A resize before set-up is done only moves the button, as there is no finished report to
    // rebuild.
    if (setUp_)
        RebuildReport();
}

void TFillWatchForm::ButtonUpClick(TComponent*)
{
    // Paging needs the link, because the adapter's rows point at the link's own report records.
    if (!LinkUp() || reportNo_ != ReportNumber || !adapter_)
        return;
    adapter_->PriorPage();
    ShowReportCounts();
}

void TFillWatchForm::ButtonDownClick(TComponent*)
{
    if (!LinkUp() || reportNo_ != ReportNumber || !adapter_)
        return;
    adapter_->NextPage();
    ShowReportCounts();
}

void TFillWatchForm::AdvColumnGridMouseWheelDown(TAdvStringGrid*)
{
    if (!LinkUp() || reportNo_ != ReportNumber || !adapter_)
        return;
    // In this status the adapter is paged directly; otherwise the wheel takes the button's path,
    // which also renews the counts.
    if (status_ == kTwoLineStatus)
        adapter_->NextPage();
    else
        ButtonDownClick(ButtonDown);
}

void TFillWatchForm::AdvColumnGridMouseWheelUp(TAdvStringGrid*)
{
    if (!LinkUp() || reportNo_ != ReportNumber || !adapter_)
        return;
    if (status_ == kTwoLineStatus)
        adapter_->PriorPage();
    else
        ButtonUpClick(ButtonUp);
}

void TFillWatchForm::SpeedButton1Click(TComponent*)
{
    Close();
}

void TFillWatchForm::AdvColumnGridGetAlignment(TAdvStringGrid* sender, int row, int col, TAlignment& hAlign,
                                               TVAlignment& vAlign)
{
    if (!LinkUp() || !sender)
        return;
    vAlign = vtaCenter;
    // Row 0 holds the titles and keeps the alignment it came with, as do columns outside the kinds
    // tested here.
    if (row > 0 && reportNo_ == ReportNumber) {
        const int kind = ColumnKindAt(ReportNumber, col);
        if (kind >= 12 && kind <= 17)
            hAlign = taRightJustify;
    }
}

void TFillWatchForm::AdvColumnGridButtonClick(TAdvStringGrid* sender, int col, int row)
{
    // The row test drops clicks on the titles, and the tag test a grid not yet showing this
    // report.
    if (sender != AdvColumnGrid || AdvColumnGrid->Tag() != reportNo_ || !LinkUp() || row < 1)
        return;
    if (ColumnKindAt(ReportNumber, col) != kDetailsColumn)
        return;
    // The row's wrapper is stored with the cell in column 0, whichever column was clicked; a row
    // without an order has none.
    auto* wrapper = static_cast<TOrdRptExt*>(AdvColumnGrid->Objects(0, row));
    if (!wrapper || !wrapper->Record())
        return;
    ShowOrderDetails(static_cast<records::ReportEntry*>(wrapper->Record()));
}

void TFillWatchForm::ShowOrderDetails(records::ReportEntry* report)
{
    TEntrust order(TOrderReport(report).GetEntrustRecord());
    if (!order.Record())
        return;
    if (order.GetProductClass() == 'S') {
        // The details are asked for before the pop-up opens; the fills only when there are some.
        if (brokerlink::RequestReportDetail)
            brokerlink::RequestReportDetail(report);
        if (order.GetFilledQty() > 0 && brokerlink::RequestMatchDetail)
            brokerlink::RequestMatchDetail(report);
        if (!FormOrderList)
            FormOrderList = CreateForm<TFormOrderList>(this);
        // Without a configuration the second argument is false.
        FormOrderList->ShowOrder(report, cfgCover_ && cfgCover_->GetRevealedSize());
        return;
    }
    switch (order.GetStatus()) {
    case 'E':
    case 'I':
    case 'M':
    case 'T':
    case 'U':
    case 'W':
    case 'X':
    case 'Y':
        // Tells TearDownReport to look for TicketKit's window and free it before the library is
        // released.
        openedTicketDetails_ = true;
        if (ticketkit::CreateEntrustAndMatchDetails)
            ticketkit::CreateEntrustAndMatchDetails(bookkeep::GetApplication ? bookkeep::GetApplication() : nullptr,
                                                    report);
        break;
    // This status opens nothing, not even the message box of the default case.
    case 'C':
        break;
    default: {
        // The remaining statuses show the order's own message; one that is blank after trimming
        // opens no box.
        const std::string text = Trim(order.GetMessage().bytes);
        if (text.empty())
            break;
        TApplication* application = bookkeep::GetApplication ? bookkeep::GetApplication() : nullptr;
        // Without an application object the box has no owner window; MB_TOPMOST keeps it in front
        // either way.
        MessageBox(application ? application->Handle() : HWND(0), plat::Cp950ToUtf8(text).c_str(),
                   "下單訊息(M) - 委託狀態", MB_OK | MB_TOPMOST);
        break;
    }
    }
}

void TFillWatchForm::ShowReport(void* item)
{
    setWindowState(Qt::WindowNoState);
    // Forgets the launcher of an earlier call, so that a shared window reports its end to the last
    // one alone.
    launcher_ = nullptr;
    launcherHandle_ = 0;
    // The launching window passes itself.
    if (auto* form = static_cast<TForm*>(item)) {
        launcher_ = form;
        // The handle is kept beside the pointer, and MDIChildDestroy needs both to send its
        // message.
        launcherHandle_ = form->Handle();
    }
    // Fitted before showing, so a window of its own appears at its final width.
    FitClientWidth();
    Show();
}
