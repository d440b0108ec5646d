// TVantoro, part five: the set-up modes. Split panel (mode 1), auto align (2) and free style
// (3) build views of their kind; the floating split tool bar drives the split panel and saves
// its layout; in auto align the active child snaps to edges and neighbours and cannot leave
// the client area.
#include "host/frames/vantoro.h"

#include "host/base/hostmessages.h"
#include "host/base/langtext.h"
#include "host/frames/framehost.h"
#include "host/frames/inputhooks.h"
#include "host/frames/splitpanel.h"
#include "platform/core/fileutils.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <QtGui/QAction>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QLayout>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int SnapDistance = 20;
constexpr int LeaveSetupText = 33858;
constexpr int SaveViewText = 20359;

// One question to leave set-up on screen at a time, for the whole process.
bool g_leaveQuestionShown = false;

void StampProperties(TChildForms& view, int pattern)
{
    view.Pattern = static_cast<std::int8_t>(pattern);
    view.BorderStyle = pattern == 1 ? 0 : 2;
    view.FrameMode = -1;
    view.AutoAlign = pattern == 2;
    view.CanResize = pattern != 1;
    view.TabSheets = pattern == 3;
}

} // namespace

TFormSplitPanel* SplitPanelOf(TForm* form)
{
    return dynamic_cast<TFormSplitPanel*>(form);
}

void TVantoro::FitSplitBar(bool all)
{
    // The buttons' widths and the bar's spacing between its items (and its separators, with all
    // of them): with the widths alone the last button went behind the bar's extension arrow.
    const int spacing = TBSplit->layout() ? TBSplit->layout()->spacing() : 0;
    int width = 0;
    int items = 0;
    for (QAction* action : TBSplit->actions()) {
        if (action->isSeparator() && !all)
            break;
        if (!action->isVisible())
            continue;
        if (QWidget* item = TBSplit->widgetForAction(action)) {
            width += item->sizeHint().width();
            ++items;
        }
    }
    width += spacing * std::max(0, items - 1);
    const QMargins margins = TBSplit->contentsMargins();
    const int layoutMargins = TBSplit->layout()
        ? TBSplit->layout()->contentsMargins().left() + TBSplit->layout()->contentsMargins().right()
        : 0;
    const int handle = TBSplit->isMovable() ? TBSplit->style()->pixelMetric(QStyle::PM_ToolBarHandleExtent) : 0;
    TBSplit->resize(width + margins.left() + margins.right() + layoutMargins + handle, TBSplit->sizeHint().height());
}

void TVantoro::CloseSplitPanel()
{
    if (FSplitPanelWindow) {
        TForm* panel = FSplitPanelWindow;
        FSplitPanelWindow = nullptr;
        panel->Close();
    }
    FSplitPanelWindow = nullptr;
}

void TVantoro::SplitPanelClick()
{
    if (FMode == 1)
        return;
    // A split view on show is the layout the user goes on editing.
    const bool splitOnShow = FMode == 0 && CurrentView->Pattern == 1;
    const std::string viewFile = IncludeTrailingPathDelimiter(CurrentView->Folder()) + CurrentView->FileName();
    // The set-up makes the windows again from the view: it takes their state as it is now (the
    // order form's symbol, the board's tab), not as the view was last written.
    if (FMode == 0 && CurrentView->Count() > 0 && !CurrentView->FileName().empty())
        SaveCurrentView(nullptr);
    DestroyAllChildren();
    FMode = 1;
    StampProperties(*CurrentView, 1);
    PressToolButton(0);
    auto* panel = new TFormSplitPanel(this);
    panel->AfterConstruction();
    FSplitPanelWindow = panel;
    panel->SetFrame(this, FRootFolder);
    // The split panel fills the client without caption and border.
    if (QMdiSubWindow* sub = panel->MDISubWindow()) {
        sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
        sub->setGeometry(FClientArea.Left, FClientArea.Top, FClientArea.Width(), FClientArea.Height());
    }
    panel->SetBounds(FClientArea.Left, FClientArea.Top, FClientArea.Width(), FClientArea.Height());
    panel->Show();
    if (QMdiSubWindow* sub = panel->MDISubWindow())
        sub->showMaximized();
    if (TViewItemData* record = GetCurrentViewRecord())
        panel->LoadView(record);
    else if (!CurrentView->FileName().empty())
        panel->LoadLayoutOf(viewFile, splitOnShow);
}

void TVantoro::AutoAlignClick()
{
    if (FMode == 2)
        return;
    if (FMode == 1)
        CloseSplitPanel();
    FitSplitBar(true);
    DestroyAllChildren();
    FMode = 2;
    StampProperties(*CurrentView, 2);
}

void TVantoro::FreeStyleClick()
{
    if (FMode == 3)
        return;
    if (FMode == 1)
        CloseSplitPanel();
    FitSplitBar(true);
    DestroyAllChildren();
    FMode = 3;
    StampProperties(*CurrentView, 3);
}

void TVantoro::StoreSplitLayout(TViewItemData* record)
{
    auto* panel = SplitPanelOf(FSplitPanelWindow);
    if (!panel)
        return;
    // Without a view of the group the layout is the frame's own view, in the file it shows.
    const std::string asFile =
        record ? std::string() : IncludeTrailingPathDelimiter(CurrentView->Folder()) + CurrentView->FileName();
    const QSize client = size();
    panel->SaveView(record, client.width() - FClientArea.Width(), client.height() - FClientArea.Height(), asFile);
    FPanelViewSaved = true;
}

void TVantoro::ExitViewSetupClick()
{
    // What the user built is the view now: leaving the set-up keeps it rather than reloading
    // the view as it was. A set-up left untouched leaves the view alone.
    try {
        if (FMode == 1) {
            if (auto* panel = SplitPanelOf(FSplitPanelWindow); panel && panel->Modified())
                StoreSplitLayout(panel->CurrentViewRecord());
        } else if ((FMode == 2 || FMode == 3) && CurrentView->Count() > 0) {
            SaveCurrentView(nullptr);
        }
    } catch (const std::exception& e) {
        HandleHostException(this, e);
    }
    if (FMode == 1)
        CloseSplitPanel();
    FitSplitBar(false);
    FMode = 0;
    SwitchView(ViewItem.get());
}

void TVantoro::SetupViewClick()
{
    if (FMode == 0) {
        SplitPanelClick();
        // The tool bar floats over the frame while the view is set up.
        TBSplit->setParent(this, Qt::Tool);
        FitSplitBar(true);
        // In the client's bottom right corner, clear of the tab rows and title strips the
        // windows have at their tops, and inside the work area with room for its own caption.
        const QWidget* viewport = FClient->viewport();
        const QPoint corner = viewport->mapToGlobal(QPoint(viewport->width(), viewport->height()));
        const TRect work = HostWorkArea();
        constexpr int Margin = 8;
        constexpr int CaptionRoom = 32;
        const int right = std::min(corner.x(), work.Right) - Margin;
        const int bottom = std::min(corner.y(), work.Bottom) - Margin - CaptionRoom;
        TBSplit->move(std::max(work.Left, right - TBSplit->width()), std::max(work.Top, bottom - TBSplit->height()));
        TBSplit->show();
        return;
    }
    if (g_leaveQuestionShown)
        return;
    g_leaveQuestionShown = true;
    const std::string text = LangText(LeaveSetupText);
    const int answer = ::MessageBox(Handle(), text.c_str(), Application->Title().c_str(), MB_OKCANCEL);
    g_leaveQuestionShown = false;
    if (answer != IDOK)
        return;
    // The layout is saved before the tool bar goes: nothing between the two can lose it.
    ExitViewSetupClick();
    TBSplit->hide();
}

void TVantoro::SplitToolClick(int tool)
{
    FSplitTool = static_cast<std::int8_t>(tool);
    if (FSplitPanelWindow)
        ::PostMessage(FSplitPanelWindow->Handle(), FM_SPLITPLACE, 0, tool);
}

void TVantoro::BtnNewWindowClick()
{
    const QPoint corner(BtnNewWindow->x(), BtnNewWindow->y() + BtnNewWindow->height());
    MenuNewWindow->popup(BtnNewWindow->parentWidget()->mapToGlobal(corner));
}

void TVantoro::PressToolButton(int n)
{
    if (n == FPressedTool)
        return;
    FPressedTool = static_cast<std::int8_t>(n);
    QToolButton* const buttons[] = {BtnUnSelect, BtnDeletePanel, BtnSplitHorizontal, BtnSplitVertical, BtnNewWindow};
    // Grouped buttons: setting one down brings the others up; any other number presses none.
    for (int i = 0; i < 5; ++i)
        buttons[i]->setChecked(i == n);
}

void TVantoro::SaveViewToFileClick()
{
    auto* panel = SplitPanelOf(FSplitPanelWindow);
    if (!panel)
        return;
    TViewItemData* record = panel->CurrentViewRecord();
    if (!record) {
        // As the drop-down part of the button: its menu opens below it.
        MenuHistLoad->popup(SaveViewToFile->mapToGlobal(QPoint(0, SaveViewToFile->height())));
        return;
    }
    const std::string name = record->Caption + " (" + record->Name + ")";
    const std::string text = FillText(LangText(SaveViewText), {name});
    if (::MessageBox(Handle(), text.c_str(), "另存版面", MB_OKCANCEL | MB_TOPMOST) != IDOK)
        return;
    const QSize client = size();
    panel->SaveView(record, client.width() - FClientArea.Width(), client.height() - FClientArea.Height());
    FPanelViewSaved = true;
}

void TVantoro::ViewSaveAsClick()
{
    OpenLinkSetup(this, MultiView ? MultiView->Group() : nullptr, 2);
}

void TVantoro::ClearPanelClick()
{
    if (FMode == 1) {
        if (auto* panel = SplitPanelOf(FSplitPanelWindow))
            panel->Clear();
    } else if (FMode == 2 || FMode == 3) {
        DestroyAllChildren();
    }
}

// ---- auto align ----------------------------------------------------------------------------

void TVantoro::SnapActiveChild()
{
    if (!CurrentView->AutoAlign)
        return;
    TForm* active = FindActiveChild();
    if (!active || !FClient)
        return;
    const QSize size = FClient->viewport()->size();
    const TRect c = Bounds(0, 0, size.width(), size.height());
    TRect a = ChildWindowBounds(active);
    int left = a.Left, top = a.Top, width = a.Width(), height = a.Height();

    if (left < SnapDistance)
        left = 0;
    else if (left + width > c.Right - SnapDistance)
        left = c.Right - width;
    if (top < SnapDistance)
        top = 0;
    else if (top + height > c.Bottom - SnapDistance)
        top = c.Bottom - height;

    const TRect p = Bounds(left, top, width, height);
    for (int i = 0; i < CurrentView->Count(); ++i) {
        TChildForm* record = CurrentView->Get(i);
        if (!record->Form || record->Form == active)
            continue;
        const TRect b = ChildWindowBounds(record->Form);
        if (std::abs(p.Left - b.Right) < SnapDistance) {
            left = b.Right;
            if (left + width > c.Right)
                width = c.Right - b.Right;
        } else if (std::abs(p.Right - b.Left) < SnapDistance) {
            left = b.Left - width;
            if (left < c.Left) {
                width = b.Left - c.Left;
                left = c.Left;
            }
        }
        if (std::abs(p.Top - b.Bottom) < SnapDistance) {
            top = b.Bottom;
            if (top + height > c.Bottom)
                height = c.Bottom - b.Bottom;
        } else if (std::abs(p.Bottom - b.Top) < SnapDistance) {
            top = b.Top - height;
            if (top < c.Top) {
                height = b.Top - c.Top;
                top = c.Top;
            }
        }
    }
    const TRect snapped = Bounds(left, top, width, height);
    if (!(snapped == a))
        SetChildWindowBounds(active, snapped);
}

bool TVantoro::ClampMovingChild(TRect& r)
{
    if (!CurrentView->AutoAlign || !FClient)
        return false;
    const QWidget* viewport = FClient->viewport();
    const QPoint origin = viewport->mapToGlobal(QPoint(0, 0));
    const TRect s = Bounds(origin.x(), origin.y(), viewport->width(), viewport->height());
    const int w = r.Width();
    const int h = r.Height();
    bool moved = false;
    if (r.Left < s.Left) {
        r.Left = s.Left;
        r.Right = r.Left + w;
        moved = true;
    } else if (r.Right > s.Right) {
        r.Right = s.Right;
        r.Left = r.Right - w;
        moved = true;
    }
    if (r.Top < s.Top) {
        r.Top = s.Top;
        r.Bottom = r.Top + h;
        moved = true;
    } else if (r.Bottom > s.Bottom) {
        r.Bottom = s.Bottom;
        r.Top = r.Bottom - h;
        moved = true;
    }
    return moved;
}
