// TOrderCfgSetup: showing a tab, page changes, the tab set, the password page's accounts, the
// group page, resizes and closing.
#include "modules/ticketsetup/ordercfgsetup.h"

#include "modules/ticketsetup/currentdialog.h"
#include "modules/ticketsetup/setuppages.h"

#include "order/bookkeep/shared/ordersetup.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/typefacebinding.h"
#include "common/contracts/fontnotices.h"
#include "common/bindings/vantoroplatform.h"
#include "common/forms/moduleroutines.h"
#include "common/forms/orderlayoutcover.h"
#include "common/forms/ordersetupcfgcover.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/riskcontrol.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/lasterror.h"
#include "platform/core/library.h"
#include "platform/core/syserror.h"
#include "platform/core/textcodec.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstring>

using namespace ticketsetup;

// ---- showing a tab ----

void TOrderCfgSetup::SelectTab(int tab)
{
    // A tab that has no entry in tabPages_ leads to page 0, which LoadTabVisibility always marks
    // as shown.
    const auto it = tabPages_.find(tab);
    PageControl1->SetActivePage(Page(it == tabPages_.end() ? 0 : it->second));
}

// Opens the dialog at the page for a caller's tab code. After SelectTab the page is filled by a
// direct call, so its content is loaded even if it was already the active page. The sub value
// matters just for the font view.
void TOrderCfgSetup::ShowAtTab(int kind, std::intptr_t sub)
{
    // A dialog embedded in another window must not raise itself or take the focus.
    const bool topLevel = !parentWidget();
    switch (kind) {
    case TabReportColumns:
        SelectTab(PageReportColumns);
        OpenColumnView();
        if (topLevel) {
            raise();
            activateWindow();
        }
        break;
    case TabReportFonts: {
        SelectTab(PageReportColumns);
        OpenFontView();
        // A grid number from 1 to 30 is looked up among the item objects of ComboBox3, which hold
        // numbers rather than real pointers. If it is not found the current selection stays, or
        // the first row is taken when there is none.
        if (sub > 0 && sub < 31) {
            const int index = ComboBox3->IndexOfObject(reinterpret_cast<void*>(sub));
            if (index >= 0)
                ComboBox3->SetItemIndex(index);
        }
        if (ComboBox3->ItemIndex() < 0 && ComboBox3->ItemCount() > 0)
            ComboBox3->SetItemIndex(0);
        ComboBox3Change(ComboBox3);
        break;
    }
    case TabBatch:
        SelectTab(PageBatch);
        PageControl1Change(PageControl1);
        break;
    case TabGroups:
        SelectTab(PageGroups);
        PageControl1Change(PageControl1);
        break;
    case TabIntFutures:
        SelectTab(PageIntFutures);
        PageControl1Change(PageControl1);
        break;
    case TabFront:
        if (topLevel) {
            raise();
            activateWindow();
        }
        SelectTab(PageReportColumns);
        break;
    default:
        // An unknown code returns before lastTabCode_ is set, so that field keeps the last code
        // that was handled.
        return;
    }
    lastTabCode_ = kind;
}

void TOrderCfgSetup::ShowFontsForCaller()
{
    PanelFonts->SetCaption("示範字型");
    PanelPassword->Hide();
    // The item object is a grid number stored as a pointer, so it is converted and not followed;
    // -1 means no selection.
    const int grid = ComboBox3->ItemIndex() < 0
        ? -1
        : static_cast<int>(reinterpret_cast<std::intptr_t>(ComboBox3->SelectedObject()));
    if (grid >= 0 && grid <= 30 && !parentWidget()) {
        raise();
        activateWindow();
    }
}

void TOrderCfgSetup::OpenColumnView()
{
    // 0 stands for the column view and 1 for the font view. PageControl1Change reads this to
    // decide whether the column page needs filling when the user returns to it.
    firstPageView_ = 0;
    PanelFonts->Hide();
    PanelColumns->Show();
    // Set before the call so that FillReportColumnPage finds the mark.
    columnsStale_ = 1;
    FillReportColumnPage();
}

void TOrderCfgSetup::OpenFontView()
{
    firstPageView_ = 1;
    PanelColumns->Hide();
    PanelFonts->Show();
}

// ---- page changes ----

void TOrderCfgSetup::PageControl1Changing() { }

// Loads the data of the page that became active. Most pages read their store first and then fill
// their controls, and that order matters because the controls show what was just read.
void TOrderCfgSetup::PageControl1Change(TCustomPageControles*)
{
    // Comes before the switch, because the password page turns the button off again.
    Button3->SetEnabled(true);
    TCustomTabSheetes* active = PageControl1->ActivePage();
    const int page = active ? active->PageIndex() : -1;
    switch (page) {
    case PageReportColumns:
        if (firstPageView_ == 0)
            FillReportColumnPage();
        break;
    case PageOrderParams:
        if (bookkeep::GetOrdSetupPtr)
            if (TOrderSetup* setup = bookkeep::GetOrdSetupPtr())
                setup->Load();
        FillOrderParamList(false);
        break;
    case PageReportPrompts:
        FillReportPromptPage();
        break;
    case PageBatch:
        FillBatchPage();
        break;
    case PageGroups:
        FillGroupPage();
        break;
    case PageAccounts:
        FillAccountPage();
        break;
    case PageColors:
        if (bookkeep::bLoadSystemColor) {
            const std::string path = PlatformFolder(12) + "/OrderInitialSetup/" + SetupStores[4].File;
            bookkeep::bLoadSystemColor(path.c_str());
        }
        FillColorList();
        break;
    case PagePassword:
        LoadPasswordAccounts();
        Button3->SetEnabled(false);
        break;
    case PageAlertOrders:
        if (typeCover_)
            CheckBoxByAlertEntrustForm->SetChecked(typeCover_->GetShowAlertEntrustForm());
        break;
    case PageAccounts2:
        // The static_cast picks the QWidget part of the panel first, as reinterpret_cast alone
        // would not adjust the address.
        if (bookkeep::SetupAccountCreate)
            bookkeep::SetupAccountCreate(reinterpret_cast<TWinControl*>(static_cast<QWidget*>(PanelActSet)));
        break;
    case PageRiskControl:
        if (bookKeep_)
            if (TRiskCtrlSetup* risk = bookKeep_->GetRiskCtrlPtr()) {
                risk->Load();
                risk->GetOption(riskOption_.get());
            }
        FillRiskList();
        break;
    default:
        break;
    }
    if (active)
        LabelHiddenKey->SetCaption(active->Caption());
}

// ---- the tab set ----

bool TOrderCfgSetup::IsTabShown(int index) const
{
    // Checked before the lookup, because operator[] on tabVisible_ does no range check of its own.
    if (index < 0 || index >= PageCount) {
        MessageBox(0, "Index out of range!", "ERROR", MB_OK);
        return false;
    }
    return tabVisible_[static_cast<std::size_t>(index)];
}

void TOrderCfgSetup::LoadTabVisibility()
{
    // Without the cover all pages are hidden here, and the line after the loop brings page 0 back.
    for (int i = 0; i < PageCount; ++i)
        tabVisible_[static_cast<std::size_t>(i)] = setupCover_ && setupCover_->GetTabSheetShow(i);
    tabVisible_[0] = true;
    fieldConfig_->Clear();
    if (setupCover_)
        setupCover_->GetFieldConfig(fieldConfig_.get());
}

// Creates just the covers that are absent, so it can be called repeatedly. MDIChildDestroy
// releases them.
bool TOrderCfgSetup::EnsureCovers()
{
    if (!typeCover_)
        typeCover_ = std::make_unique<COrderCfgTypeCover>(1);
    if (!layoutCover_)
        layoutCover_ = std::make_unique<COrderLayoutCover>(0);
    if (!setupCover_)
        setupCover_ = std::make_unique<COrderSetupCfgCover>(2);
    return true;
}

// ---- the password page and the group page ----

void TOrderCfgSetup::LoadPasswordAccounts()
{
    PanelPassword->Show();
    ComboBox2->Clear();
    // Both lists are emptied before the combo is refilled. Whether accountLeaders_ is empty
    // afterwards tells ComboBox6Change which record type it has, so at most one of the lists is
    // filled.
    accountLeaders_.clear();
    accountPairs_.clear();
    if (brokerlink::ListAccountLeader)
        brokerlink::ListAccountLeader(&AddItem, &accountLeaders_);
    char text[256];
    if (accountLeaders_.empty()) {
        if (brokerlink::ListAccountPair)
            brokerlink::ListAccountPair(&AddItem, &accountPairs_);
        if (accountPairs_.empty()) {
            ComboBox2->SetEnabled(false);
            if (bookKeep_ && !bookKeep_->GetErrMsgStatus()) {
                // The status is raised while the message is open, so a second call during that
                // time does not put up another one.
                bookKeep_->SetErrMsgStatus(1);
                MessageBox(0, "尚未登入或無任何下單帳號", "下單訊息 - 無法變更", MB_OK | MB_TOPMOST);
                bookKeep_->SetErrMsgStatus(0);
            }
            return;
        }
        // Orders the pairs by group and keeps the delivered order within a group. The comparison
        // is bounded by the field size, so GroupId needs no terminator.
        std::stable_sort(accountPairs_.begin(), accountPairs_.end(), [](void* a, void* b) {
            const auto* x = static_cast<records::AccountPairRecord*>(a);
            const auto* y = static_cast<records::AccountPairRecord*>(b);
            return std::strncmp(x->GroupId, y->GroupId, sizeof x->GroupId) < 0;
        });
        for (void* pair : accountPairs_) {
            // Cleared for each record, so that text from the previous account cannot show up again
            // if nothing is written.
            text[0] = '\0';
            bookKeep_->AccountPairFormatString(static_cast<records::AccountPairRecord*>(pair), text);
            ComboBox2->AddItem(plat::Cp950ToUtf8(text), pair);
        }
    } else {
        for (void* leader : accountLeaders_) {
            text[0] = '\0';
            bookKeep_->AccountFormatString(static_cast<records::AccountRecord*>(leader), text);
            ComboBox2->AddItem(plat::Cp950ToUtf8(text), leader);
        }
    }
    ComboBox2->SetEnabled(ComboBox2->ItemCount() > 0);
    if (ComboBox2->ItemCount() > 0) {
        ComboBox2->SetItemIndex(0);
        // Called directly so that the first account is loaded without waiting for a user's choice.
        ComboBox2Change(ComboBox2);
    }
}

void TOrderCfgSetup::ComboBox6Change(TComponent*)
{
    if (ComboBox6->ItemCount() == 0) {
        MessageBox(0, "請先選取帳號！", "下單訊息 - 無法變更", MB_OK | MB_TOPMOST);
        return;
    }
    if (!bookkeep::CreateOrderBrowser)
        return;
    void* item = ComboBox6->SelectedObject();
    auto* panel = reinterpret_cast<TWinControl*>(static_cast<QWidget*>(PanelGroupSet));
    // The item object has no type of its own: leaders are account records, otherwise the items are
    // account pairs. The argument for the other kind is passed as null.
    if (!accountLeaders_.empty())
        bookkeep::CreateOrderBrowser(Application, nullptr, static_cast<records::AccountRecord*>(item), panel, 3, 0);
    else
        bookkeep::CreateOrderBrowser(Application, static_cast<records::AccountPairRecord*>(item), nullptr, panel, 3, 0);
}

void TOrderCfgSetup::CheckBoxByAllAccountClick(TComponent*)
{
    SetModified(true);
}

void TOrderCfgSetup::CheckBoxByAlertEntrustFormClick(TComponent*)
{
    SetModified(true);
}

// ---- resizes ----

void TOrderCfgSetup::FormResize()
{
    // Follows the width of a parent form; a dialog without such a parent keeps its own size.
    auto* parent = dynamic_cast<TForm*>(parentWidget());
    if (!parent)
        return;
    resize(parent->width(), height());
    Panel9->SetWidth(logicalDpiX() / 96 * parent->width());
    // Computed after the panel has its new width, which it depends on: the button ends 8 pixels
    // before the right edge.
    Button3->SetLeft(Panel9->Width() - Button3->Width() - 8);
}

void TOrderCfgSetup::Panel9Resize()
{
    LabelHiddenKey->SetLeft(12);
    LabelHiddenKey->SetTop(10);
    Button3->SetLeft(Panel9->Width() - Button3->Width() - 8);
}

// ---- showing and closing ----

void TOrderCfgSetup::PlaceFirstShow()
{
    if (placed_)
        return;
    // Set before the tests below, so placement is tried once and a later show leaves the dialog
    // where the user moved it.
    placed_ = true;
    if (!isWindow())
        return;
    QRect area;
    // Takes the nearest owner up the chain whose window is visible; hidden owners are passed over.
    for (TComponent* owner = Owner(); owner; owner = owner->Owner()) {
        const auto* widget = dynamic_cast<const QWidget*>(owner);
        if (widget && widget->window()->isVisible()) {
            area = widget->window()->frameGeometry();
            break;
        }
    }
    // screenAt gives null when the centre lies on no screen; the primary screen is used then, as
    // it is when no owner was found.
    const QScreen* screen = area.isValid() ? QGuiApplication::screenAt(area.center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!area.isValid() && screen)
        area = screen->availableGeometry();
    if (!area.isValid())
        return;
    // For an owner window of 1000 by 800 at 0, 0 the centre is 499, 399, and a dialog of 620 by
    // 420 goes to 189, 189.
    QPoint topLeft = area.center() - QPoint(width() / 2, height() / 2);
    if (screen) {
        // Kept on the screen even when the owner's window lies partly off it.
        const QRect room = screen->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow. A dialog wider than the screen starts at its left edge.
        topLeft.setX(std::clamp(topLeft.x(), room.left(), std::max(room.left(), room.right() - width())));
        topLeft.setY(std::clamp(topLeft.y(), room.top(), std::max(room.top(), room.bottom() - height())));
    }
    move(topLeft);
}

void TOrderCfgSetup::DoShow()
{
    PlaceFirstShow();
    TMDIChild::DoShow();
    // The font form is made at the first show with the library loaded; later shows keep the
    // existing one.
    if (!typeFace_ || fontForm_)
        return;
    auto showExecute = reinterpret_cast<typeface::TShowExecute>(::GetProcAddress(typeFace_, "ShowExecute"));
    if (!showExecute) {
        ShowTypeFaceFailure();
        return;
    }
    fontForm_ = showExecute(this, PanelFontContainer);
    if (!fontForm_) {
        ShowTypeFaceFailure();
        return;
    }
    {
        fontForm_->Show();
        // The handler is set aside while the form is embedded here, and is put back before the
        // form is returned to its library.
        savedDeactivate_ = fontForm_->OnDeactivate;
        fontForm_->OnDeactivate = nullptr;
    }
}

void TOrderCfgSetup::ShowTypeFaceFailure()
{
    // The error code is read first, before other calls can replace it.
    const std::string text = SysErrorMessage(GetLastError());
    MessageBox(0, text.c_str(), "", MB_OK | MB_TOPMOST);
    if (fontForm_)
        fontForm_->OnDeactivate = savedDeactivate_;
    UnloadTypeFace(typeFace_, &fontForm_);
    fontForm_ = nullptr;
}

// The window positions that other windows moved since the last save (the confirmation ticket's
// among them) live only in the repository: keep them over the reread.
void TOrderCfgSetup::RereadOrderConfigKeepingPositions()
{
    if (!ticketprefs::bLoadOrderConfig)
        return;
    TSectionTable* layout = nullptr;
    // The positions are copied into a separate list, because the reread may replace what the
    // repository holds.
    prefs_->GetIniFileListPtr(0, &layout);
    TStringList positions;
    if (layout)
        prefs_->GetSectionValues("WindowPosition", &positions, layout);
    ticketprefs::bLoadOrderConfig();
    // Written back by name after the reread, so the positions held in memory win over those just
    // read.
    for (int i = 0; i < positions.Count(); ++i)
        prefs_->SetTextValue("WindowPosition", positions.Names(i).c_str(), positions.ValueFromIndex(i).c_str(), layout);
}

void TOrderCfgSetup::MDIChildDestroy()
{
    // Runs once; a second call must not free the libraries or release the dialog again.
    if (closed_)
        return;
    closed_ = true;
    // Whatever was not applied is dropped: every store is read again, so no other module sees it.
    if (ticketprefs::SaveCfgSetup)
        ticketprefs::SaveCfgSetup();
    // The rereads come while bookKeep_ is still held, since they are skipped without it.
    if (bookKeep_ && bookkeep::GetOrdSetupPtr)
        if (TOrderSetup* setup = bookkeep::GetOrdSetupPtr())
            setup->Load();
    if (bookKeep_ && bookkeep::bLoadSystemColor) {
        const std::string path = PlatformFolder(12) + "/OrderInitialSetup/" + SetupStores[4].File;
        bookkeep::bLoadSystemColor(path.c_str());
    }
    RereadOrderConfigKeepingPositions();

    if (chordBook_)
        ::FreeLibrary(chordBook_);
    if (chordDeal_)
        ::FreeLibrary(chordDeal_);
    // Zeroed after freeing, so the handles cannot be freed or used again.
    chordBook_ = chordDeal_ = 0;
    fieldConfig_->Clear();
    if (fontForm_)
        fontForm_->OnDeactivate = savedDeactivate_;
    // The font form goes back to TypeFace (which frees it) before the library is unloaded.
    UnloadTypeFace(typeFace_, &fontForm_);
    fontForm_ = nullptr;
    layoutCover_.reset();
    typeCover_.reset();
    setupCover_.reset();
    if (bookKeep_) {
        // The order browser goes first and the form is taken off bookKeep_'s list before that
        // reference is dropped.
        if (bookkeep::RemoveOrderBrowser)
            bookkeep::RemoveOrderBrowser();
        bookKeep_->RemoveFormPtr(this);
        bookKeep_.reset();
    }
    // Clears the lists of pointers; the account records themselves are not freed here.
    accountPairs_.clear();
    accountLeaders_.clear();
    riskOption_.reset();
    // This module's own export, ReleaseOrderSetup: the next OrderSetupExec makes a new dialog.
    ReleaseDialog(this);
}
