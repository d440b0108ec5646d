// TOrderCfgSetup: construction, the create handler, window messages, keys and Apply.
#include "modules/ticketsetup/ordercfgsetup.h"

#include "modules/ticketsetup/currentdialog.h"
#include "modules/ticketsetup/setuppages.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/typefacebinding.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/ordernotices.h"
#include "common/contracts/setupmessages.h"
#include "common/forms/orderlayoutcover.h"
#include "common/forms/ordersetupcfgcover.h"
#include "common/orders/favoraccount.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/riskcontrol.h"
#include "common/records/codepagetext.h"
#include "components/controls/canvastools.h"
#include "components/controls/pages.h"
#include "components/forms/formbuilder.h"
#include "components/message.h"
#include "platform/core/debugoutput.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/vkeys.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>

#include <cstring>

using namespace ticketsetup;

namespace {

using TSetupControlRow = formbuilder::TControlRow<TOrderCfgSetup, TPageControles, TTabSheetes, TPanel, TLabel, TBitBtn,
                                                  TComboBox, TCheckBox>;

// The dialog's controls: name, member, parent, place and size, design properties, events. The
// pages' own editors add their controls to these pages.
const TSetupControlRow ControlRows[] = {
    {"Panel9", &TOrderCfgSetup::Panel9, "OrderCfgSetup", 0, 420, 620, 40, "Align=alBottom\nBevelOuter=bvNone", ""},
    {"LabelHiddenKey", &TOrderCfgSetup::LabelHiddenKey, "Panel9", 12, 10, 400, 20, "Caption=系統設定", ""},
    {"Button3", &TOrderCfgSetup::Button3, "Panel9", 520, 6, 88, 28, "Caption=套用\nEnabled=False",
     "OnClick=Button3Click"},
    {"PageControl1", &TOrderCfgSetup::PageControl1, "OrderCfgSetup", 0, 0, 620, 420, "Align=alClient",
     "OnChange=PageControl1Change\nOnChanging=PageControl1Changing"},
    {"TabSheet1", &TOrderCfgSetup::TabSheet1, "PageControl1", 0, 0, 0, 0, "Caption=回報欄位", ""},
    {"TabSheet2", &TOrderCfgSetup::TabSheet2, "PageControl1", 0, 0, 0, 0, "Caption=下單參數", ""},
    {"TabSheet3", &TOrderCfgSetup::TabSheet3, "PageControl1", 0, 0, 0, 0, "Caption=回報提示", ""},
    {"TabSheet4", &TOrderCfgSetup::TabSheet4, "PageControl1", 0, 0, 0, 0, "Caption=批次設定", ""},
    {"TabSheet5", &TOrderCfgSetup::TabSheet5, "PageControl1", 0, 0, 0, 0, "Caption=群組設定", ""},
    {"TabSheet6", &TOrderCfgSetup::TabSheet6, "PageControl1", 0, 0, 0, 0, "Caption=帳號設定", ""},
    {"TabSheet7", &TOrderCfgSetup::TabSheet7, "PageControl1", 0, 0, 0, 0, "Caption=快速鍵設定", ""},
    {"TabSheet8", &TOrderCfgSetup::TabSheet8, "PageControl1", 0, 0, 0, 0, "Caption=顏色設定", ""},
    {"TabSheet9", &TOrderCfgSetup::TabSheet9, "PageControl1", 0, 0, 0, 0, "Caption=變更密碼", ""},
    {"TabSheet10", &TOrderCfgSetup::TabSheet10, "PageControl1", 0, 0, 0, 0, "Caption=國際期貨", ""},
    {"TabSheet11", &TOrderCfgSetup::TabSheet11, "PageControl1", 0, 0, 0, 0, "Caption=警示下單設定", ""},
    {"TabSheet12", &TOrderCfgSetup::TabSheet12, "PageControl1", 0, 0, 0, 0, "Caption=帳號設定2", ""},
    {"TabSheet13", &TOrderCfgSetup::TabSheet13, "PageControl1", 0, 0, 0, 0, "Caption=下單警示", ""},
    {"TabSheet14", &TOrderCfgSetup::TabSheet14, "PageControl1", 0, 0, 0, 0, "Caption=不可交易商品", ""},
    {"TabSheet15", &TOrderCfgSetup::TabSheet15, "PageControl1", 0, 0, 0, 0, "Caption=常用帳號", ""},
    // Page 0: the column sub-page and the font sub-page, one shown at a time.
    {"PanelColumns", &TOrderCfgSetup::PanelColumns, "TabSheet1", 0, 0, 600, 380, "Align=alClient\nBevelOuter=bvNone",
     ""},
    {"ComboBox1", &TOrderCfgSetup::ComboBox1, "PanelColumns", 12, 12, 200, 24, "Style=csDropDownList", ""},
    {"PanelFonts", &TOrderCfgSetup::PanelFonts, "TabSheet1", 0, 0, 600, 380,
     "Align=alClient\nBevelOuter=bvNone\nVisible=False", ""},
    {"ComboBox3", &TOrderCfgSetup::ComboBox3, "PanelFonts", 12, 12, 200, 24, "Style=csDropDownList", ""},
    {"PanelFontContainer", &TOrderCfgSetup::PanelFontContainer, "PanelFonts", 12, 44, 576, 320, "BevelOuter=bvNone",
     ""},
    {"RptSecondSetupList", &TOrderCfgSetup::RptSecondSetupList, "TabSheet3", 12, 12, 160, 24, "Style=csDropDownList",
     ""},
    {"CheckBoxByAllAccount", &TOrderCfgSetup::CheckBoxByAllAccount, "TabSheet4", 16, 16, 240, 24,
     "Caption=全部帳號新增委託", "OnClick=CheckBoxByAllAccountClick"},
    {"ComboBox6", &TOrderCfgSetup::ComboBox6, "TabSheet5", 12, 12, 260, 24, "Style=csDropDownList",
     "OnChange=ComboBox6Change"},
    {"PanelGroupSet", &TOrderCfgSetup::PanelGroupSet, "TabSheet5", 12, 44, 576, 320, "BevelOuter=bvNone", ""},
    {"PanelAccount", &TOrderCfgSetup::PanelAccount, "TabSheet6", 0, 0, 600, 380, "Align=alClient\nBevelOuter=bvNone",
     ""},
    {"PanelPassword", &TOrderCfgSetup::PanelPassword, "TabSheet9", 0, 0, 600, 380, "Align=alClient\nBevelOuter=bvNone",
     ""},
    {"ComboBox2", &TOrderCfgSetup::ComboBox2, "PanelPassword", 12, 12, 260, 24, "Style=csDropDownList", ""},
    {"HKOrderSetupPanel", &TOrderCfgSetup::HKOrderSetupPanel, "TabSheet10", 0, 0, 600, 380,
     "Align=alClient\nBevelOuter=bvNone", ""},
    {"CheckBoxByAlertEntrustForm", &TOrderCfgSetup::CheckBoxByAlertEntrustForm, "TabSheet11", 16, 16, 280, 24,
     "Caption=需點選委託書確認後再下單", "OnClick=CheckBoxByAlertEntrustFormClick"},
    {"PanelActSet", &TOrderCfgSetup::PanelActSet, "TabSheet12", 0, 0, 600, 380, "Align=alClient\nBevelOuter=bvNone",
     ""},
};

bool IsPasswordField(const QWidget* focused)
{
    const auto* edit = qobject_cast<const QLineEdit*>(focused);
    return edit && edit->echoMode() != QLineEdit::Normal;
}

} // namespace

TOrderCfgSetup::TOrderCfgSetup(TComponent* owner) : TMDIChild(owner)
{
    SetName("OrderCfgSetup");
    SetCaption("下單程式 - 相關設定");
    resize(620, 460);
    formbuilder::Build(
        this, "OrderCfgSetup", ControlRows,
        formbuilder::Handlers(
            formbuilder::Handler("Button3Click", &TOrderCfgSetup::Button3Click),
            formbuilder::Handler("PageControl1Change", &TOrderCfgSetup::PageControl1Change),
            formbuilder::Handler("PageControl1Changing", &TOrderCfgSetup::PageControl1Changing),
            formbuilder::Handler("ComboBox6Change", &TOrderCfgSetup::ComboBox6Change),
            formbuilder::Handler("CheckBoxByAllAccountClick", &TOrderCfgSetup::CheckBoxByAllAccountClick),
            formbuilder::Handler("CheckBoxByAlertEntrustFormClick", &TOrderCfgSetup::CheckBoxByAlertEntrustFormClick)));
    plat::SetAlignOf(PageControl1, alClient);
    Panel9->OnResize = [this](TComponent*) { Panel9Resize(); };
    SetKeyPreview(true);
    // Keys typed into the dialog reach the same handler as the host's.
    OnKeyDown = [this](WORD& key, TShiftState shift) {
        TWMKey message;
        message.CharCode = key;
        message.KeyData = shift.Contains(ssCtrl) ? KeyDataCtrl : 0;
        bool handled = false;
        ShortCutEvent(&message, &handled);
    };
    OnCreate = [this] { FormCreate(); };
    // Closing ends the dialog, so that the stores are read again now and at its next opening.
    OnClose = [](TCloseAction& action) { action = caFree; };
    OnDestroy = [this] { MDIChildDestroy(); };
    // Order notices reach the dialog while its window exists.
    OnHandleChanged = [](TComponent*, HWND oldHandle, HWND newHandle) {
        if (newHandle && newHandle != oldHandle && brokerlink::OpenOrderReport)
            brokerlink::OpenOrderReport(newHandle);
    };
    OnBeforeDestroyHandle = [this](TComponent*) {
        if (brokerlink::CloseOrderReport && Handle())
            brokerlink::CloseOrderReport(Handle());
    };
    prefs_ = std::make_unique<TOrderConfigInterface>();
    fieldConfig_ = std::make_unique<TStringList>();
}

TOrderCfgSetup::~TOrderCfgSetup()
{
    // Freed without OnDestroy (plain delete): close all the same.
    MDIChildDestroy();
}

TCustomTabSheetes* TOrderCfgSetup::Page(int index) const
{
    return index >= 0 && index < PageControl1->PageCount() ? PageControl1->Pages(index) : nullptr;
}

void TOrderCfgSetup::FormCreate()
{
    firstPageView_ = 0;
    columnsStale_ = 1;
    keyEchoPos_ = -1;
    std::memset(keyEcho_, 0, sizeof keyEcho_);

    riskOption_ = std::make_unique<TRCOption>();
    EnsureCovers();
    bookKeep_ = std::make_unique<TBookKeepInterface>(this, Application);
    // Without TicketPrefs every setting would read as false and nothing could be saved: say so
    // once; only the first page (kept by BookKeep) is shown then.
    prefsMissing_ = !prefs_->Handle();
    if (prefsMissing_)
        MessageBox(0, "找不到下單設定程式庫，設定無法讀取或儲存。", "下單訊息 - 無法變更",
                   MB_OK | MB_ICONERROR | MB_TOPMOST);
    LoadTabVisibility();
    BuildPages();
    FitTabStrip();
    LoadFieldConfigGrids();

    FillOrderParamList(false);
    // Built before the dialog shows: controls made under a shown page would stay hidden.
    BuildPromptPage();
    BuildAccountPages();
    BuildRiskPage();
    BuildUntradablePage();
    BuildFavouritesPage();
    currentGrid_ = 0;
    SelectTab(0);
    PageControl1Change(PageControl1);

    if (parentWidget())
        plat::SetAlignOf(this, alClient);

    typeFace_ = LoadTypeFace();

    RptSecondSetupList->Clear();
    RptSecondSetupList->AddItem("委託回報", reinterpret_cast<void*>(std::intptr_t(0)));
    RptSecondSetupList->AddItem("成交回報", reinterpret_cast<void*>(std::intptr_t(1)));
    RptSecondSetupList->SetItemIndex(0);

    PrepareUntradablePage();
    FillFavourites();
}

void TOrderCfgSetup::BuildPages()
{
    for (const TSetupPage& page : SetupPages) {
        TCustomTabSheetes* sheet = Page(page.Index);
        sheet->SetTabVisible(tabVisible_[page.Index]);
        sheet->SetTag(page.Index);
        if (page.TabName && setupCover_) {
            char name[TabNameLimit + 1] = {};
            (setupCover_.get()->*page.TabName)(name, sizeof name);
            sheet->SetCaption(name);
        }
        tabPages_[page.Index] = page.Index;
    }
    if (tabVisible_[PageIntFutures])
        LoadHotKeyLibraries();
}

void TOrderCfgSetup::FitTabStrip()
{
    const auto* bar = PageControl1->findChild<QTabBar*>();
    if (!bar)
        return;
    // The tabs side by side, the page control's frame on both sides and a pixel to spare.
    const int needed = bar->sizeHint().width() + 8;
    if (needed > minimumWidth()) {
        // The minimum widens the dialog at once; its controls follow.
        setMinimumWidth(needed);
        if (width() < needed)
            resize(needed, height());
        plat::AlignChildren(this);
    }
    if (!plat::DebugOutputEnabled())
        return;
    // Where each tab stands across the dialog, for the traces (the shown tabs depend on the
    // user's settings).
    std::string line = "[TOrderCfgSetup] tabs";
    for (int i = 0; i < bar->count(); ++i)
        line += " " + bar->tabText(i).toStdString() + "@" +
            std::to_string(PageControl1->x() + bar->tabRect(i).center().x());
    OutputDebugString(line.c_str());
}

HMODULE TOrderCfgSetup::LoadCustomLibrary(const char* file) const
{
    const std::string path = JoinLibraryPath(PlatformFolder(14), file);
    if (!deskapi::LoadVNTRLibrary || !LibraryFileExists(path))
        return 0;
    return deskapi::LoadVNTRLibrary(path.c_str());
}

void TOrderCfgSetup::LoadHotKeyLibraries()
{
    chordBook_ = LoadCustomLibrary("ChordBook.dll");
    if (!chordBook_)
        return;
    using TExecute = void* (*)(QWidget * panel, TComponent * owner, std::intptr_t, std::intptr_t);
    if (auto execute = reinterpret_cast<TExecute>(::GetProcAddress(chordBook_, "Execute")))
        execute(HKOrderSetupPanel, this, 0, 0);
    chordDeal_ = LoadCustomLibrary("ChordDeal.dll");
}

void TOrderCfgSetup::LoadFieldConfigGrids()
{
    ComboBox1->Clear();
    ComboBox3->Clear();
    std::vector<int> grids;
    for (int i = 0; i < fieldConfig_->Count(); ++i) {
        const int grid = StrToIntDef(fieldConfig_->ValueFromIndex(i), -1);
        if (grid >= 0)
            grids.push_back(grid);
    }
    if (fieldConfig_->Count() == 0)
        grids.assign(std::begin(DefaultGrids), std::end(DefaultGrids));
    for (int grid : grids) {
        std::string name;
        if (bookkeep::GetGridCName) {
            // BookKeep takes the grid's number in the place of a grid.
            char buffer[256] = {};
            if (const char* text = bookkeep::GetGridCName(reinterpret_cast<TComponent*>(std::intptr_t(grid)), buffer))
                name = text;
        }
        if (name.empty())
            name = std::to_string(grid);
        auto* object = reinterpret_cast<void*>(static_cast<std::intptr_t>(grid));
        ComboBox1->AddItem(name, object);
        ComboBox3->AddItem(name, object);
    }
}

void TOrderCfgSetup::SetModified(bool enabled)
{
    Button3->SetEnabled(enabled);
    prefs_->SetValueChanged(enabled);
}

LRESULT TOrderCfgSetup::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SETUPFONTCHOICE:
        SetModified(wParam != 0);
        break;
    case WM_SETUPRELOADAUTOCLOSE:
        ReloadAutoCloseValues();
        break;
    case WM_SETUPMODIFIED:
        SetModified(true);
        break;
    case WM_ORDERNOTICE: {
        const int category = NoticeCategory(wParam);
        const int function = NoticeFunction(wParam);
        // An account list that is complete, or the server connection closing.
        if ((category == 9 && function == 1 && lParam == -1) || (category == 1001 && function == 2))
            RefreshFavorites();
        break;
    }
    default:
        break;
    }
    return TMDIChild::WndProc(msg, wParam, lParam);
}

void TOrderCfgSetup::ShortCutEvent(TWMKey* key, bool*)
{
    if (!key)
        return;
    const WORD code = key->CharCode;
    if (code == VK_F1 && (key->KeyData & KeyDataCtrl))
        keyEchoPos_ = 0;
    if (code == VK_F2)
        FillOrderParamList(true);
    if (keyEchoPos_ >= 0)
        KeyEchoStore(code);
}

void TOrderCfgSetup::KeyEchoStore(WORD key)
{
    // A password is never echoed, nor kept.
    if (IsPasswordField(focusWidget()))
        return;
    const bool start = keyEchoPos_ == 0 && key == VK_F1;
    keyEcho_[keyEchoPos_] = static_cast<char>(key);
    if (++keyEchoPos_ >= KeyEchoSize)
        keyEchoPos_ = 0;
    // Place 0 holds the key that started the echo and is never shown.
    keyEchoText_ = start ? std::string() : records::FieldString(keyEcho_ + 1, KeyEchoSize - 1);
    LabelHiddenKey->SetCaption(keyEchoText_);
}

// ---- Apply ----

namespace {

struct TApplyStep {
    TApplyTarget Target;
    bool (TOrderCfgSetup::*Step)();
};

const TApplyStep ApplySteps[] = {
    {{PageReportColumns, 0}, &TOrderCfgSetup::ApplyReportColumns},
    {{PageReportColumns, 1}, &TOrderCfgSetup::ApplyReportFont},
    {{PageOrderParams, -1}, &TOrderCfgSetup::ApplyOrderParams},
    {{PageReportPrompts, -1}, &TOrderCfgSetup::ApplyReportPrompts},
    {{PageBatch, -1}, &TOrderCfgSetup::ApplyBatch},
    {{PageAccounts, -1}, &TOrderCfgSetup::ApplyAccounts},
    {{PageColors, -1}, &TOrderCfgSetup::ApplyColors},
    {{PageIntFutures, -1}, &TOrderCfgSetup::ApplyHotKeyLibraries},
    {{PageAlertOrders, -1}, &TOrderCfgSetup::ApplyAlertOrders},
    {{PageRiskControl, -1}, &TOrderCfgSetup::ApplyRiskControl},
    {{PageUntradable, -1}, &TOrderCfgSetup::ApplyUntradable},
    {{PageFavorites, -1}, &TOrderCfgSetup::ApplyFavorites},
};

bool Serves(const TApplyTarget& target, int page, int subPage)
{
    return target.Page == page && (target.SubPage < 0 || target.SubPage == subPage);
}

} // namespace

void TOrderCfgSetup::Button3Click(TComponent*)
{
    Button3->SetEnabled(false);
    TCustomTabSheetes* active = PageControl1->ActivePage();
    if (!active)
        return;
    const int page = static_cast<int>(active->Tag());
    for (const TApplyStep& step : ApplySteps) {
        if (!Serves(step.Target, page, firstPageView_))
            continue;
        if (!(this->*step.Step)())
            return;
        notice_ = TAG_MYCOPYDATA{};
        for (const TApplyNotices& row : ApplyNotices)
            if (Serves(row.Target, page, firstPageView_))
                for (const TSetupNotice& notice : row.Notices)
                    if (notice.Kind != 0)
                        SendSetupNotice(notice.Kind, notice.WParam, notice.WithGrid);
        return;
    }
}

void TOrderCfgSetup::SendSetupNotice(std::int32_t kind, WPARAM wParam, bool withGrid)
{
    notice_.Kind = kind;
    if (withGrid) {
        notice_.ValueType = 3;
        notice_.Number = currentGrid_;
    }
    const HWND target = bookKeep_ ? bookKeep_->GetHandle() : HWND(0);
    if (!target)
        return;
    SendMessage(target, WM_BOOKKEEPSETUP, wParam, reinterpret_cast<LPARAM>(&notice_));
    // What the order forms answered, for whoever follows the notices.
    OutputDebugString(("[TOrderCfgSetup] notice " + std::to_string(kind) + "/" + std::to_string(wParam) + " answered " +
                       std::to_string(notice_.ValueType) + ":" + std::to_string(notice_.Number))
                          .c_str());
}
