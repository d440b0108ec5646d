// TVantoro, part three: the frame's message interface. Its window procedure, the MDI client's and
// the active child's hooks, following the active child, the mark around it, the desktop picture
// and the zoom.
#include "host/frames/vantoro.h"
#include "host/frames/subwindowscroll.h"

#include "common/contracts/framemessages.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/quotenotices.h"
#include "host/base/hostmessages.h"
#include "host/base/langtext.h"
#include "host/base/systemparam.h"
#include "host/catalogue/childformlib.h"
#include "host/catalogue/libinfo.h"
#include "host/frames/framehost.h"
#include "host/frames/inputhooks.h"
#include "host/frames/splitpanel.h"
#include "platform/core/exceptions.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/messagebox.h"

#include <QtCore/QEvent>
#include <QtGui/QResizeEvent>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>

#include <algorithm>

// Used by FM_STOREVIEW when no PickLayoutFile is set. An empty result makes that message end
// without saving.
static std::string PickLayoutFileByDialog(TVantoro* frame)
{
    const std::string folder = frame->CurrentView ? frame->CurrentView->Folder() : std::string();
    const QString file = plat::GetSaveFileName(frame, QString::fromUtf8("另存版面"), QString::fromStdString(folder),
                                               QString::fromUtf8("版面檔 (*.ini)"));
    return file.toStdString();
}

using namespace deskapi;

// FM_CLIENTSIZES passes this block by address, so sender and frame must agree on its layout; a
// changed field stops the build here.
static_assert(sizeof(TViewSizes) == 20, "the size block is five 32-bit values");

// Gives the line along which a pen of width w is drawn around a child. For bounds (10, 10, 110,
// 60), w = 3 gives (10, 10, 113, 63) and w = 0 gives (11, 11, 112, 62), as (0 - 1) / 2 is 0.
TRect ActiveFrameMark(const TRect& bounds, int w)
{
    // Integer division truncates toward zero, as the mark was always computed.
    return Rect(bounds.Left + 1 - (w - 1) / 2, bounds.Top + 1 - (w - 1) / 2, bounds.Right + w / 2 + 2,
                bounds.Bottom + w / 2 + 2);
}

// ---- the MDI client ------------------------------------------------------------------------

TMDIClientArea::TMDIClientArea(TVantoro* frame) : QMdiArea(frame), FFrame(frame)
{
    // Qt reports activations from the start, but the frame follows them only between HookClient
    // and UnhookClient.
    QObject::connect(this, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
        if (FFrame->FClientHooked)
            FFrame->TrackActiveChild();
    });
}

bool TMDIClientArea::viewportEvent(QEvent* event)
{
    const QEvent::Type type = event->type();
    // A tile smaller than its window's minimum scrolls the window instead of cutting it off
    // (polished: the subwindow is whole by then).
    if (type == QEvent::ChildPolished)
        TSubWindowScroller::Attach(qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child()));
    if (type == QEvent::ChildAdded && FFrame->FClientHooked) {
        // A subwindow is being created: the view decides whether it has caption and border.
        auto* child = static_cast<QChildEvent*>(event)->child();
        if (child && child->isWidgetType())
            FFrame->SubWindowCreated(static_cast<QWidget*>(child));
    }
    // The area handles the event first. Its own background is then painted before the picture and
    // the mark, which would otherwise be covered, and its own resize work is done before the frame
    // hears of the new size.
    const bool result = QMdiArea::viewportEvent(event);
    if (!FFrame->FClientHooked)
        return result;
    if (type == QEvent::Resize) {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        FFrame->ClientResized(size.width(), size.height());
    } else if (type == QEvent::Paint) {
        // A paint device takes one painter at a time; the area's own painter has ended by now.
        QPainter painter(viewport());
        FFrame->PaintClient(painter);
    }
    return result;
}

bool TMDIClientArea::eventFilter(QObject* watched, QEvent* event)
{
    return QMdiArea::eventFilter(watched, event);
}

// ---- the active child's hook ---------------------------------------------------------------

TVantoro::TChildHook::TChildHook(TVantoro* frame, TForm* child)
    : FFrame(frame), FChild(child), FWindow(ChildWindowWidget(child))
{
    child->installEventFilter(this);
    // The subwindow that carries the child moves and resizes, not the child inside it.
    if (FWindow && FWindow != child)
        FWindow->installEventFilter(this);
    // Closing can show up as WM_CLOSE or as a Qt close event, and both lead to ChildClosing. The
    // frame may therefore be told twice about one window, which ForgetChild tolerates: the second
    // call finds nothing left to remove.
    FHookId = child->HookWindowProc([this](UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == WM_CLOSE && FChild)
            FFrame->ChildClosing(FChild);
        return false;
    });
}

TVantoro::TChildHook::~TChildHook()
{
    // Mirrors the constructor: where the child is its own window it carries one filter, which is
    // removed with the child below.
    if (FWindow && FWindow != FChild)
        FWindow->removeEventFilter(this);
    if (FChild) {
        FChild->removeEventFilter(this);
        FChild->UnhookWindowProc(FHookId);
    }
}

bool TVantoro::TChildHook::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FChild && event->type() == QEvent::Close) {
        FFrame->ChildClosing(FChild);
    } else if (watched == FWindow && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        // A moving child is held inside the client with its size (auto align).
        if (event->type() == QEvent::Move && !FClamping && FWindow->parentWidget()) {
            // ClampMovingChild is given global coordinates, while move() takes the parent's, so
            // the position is mapped out and back.
            const QPoint origin = FWindow->parentWidget()->mapToGlobal(FWindow->pos());
            TRect r = Bounds(origin.x(), origin.y(), FWindow->width(), FWindow->height());
            if (FFrame->ClampMovingChild(r)) {
                // move() raises another Move event that enters this filter before the call
                // returns. The flag keeps that inner pass from clamping again; it still reports
                // the move.
                FClamping = true;
                FWindow->move(FWindow->parentWidget()->mapFromGlobal(QPoint(r.Left, r.Top)));
                FClamping = false;
            }
        }
        FFrame->ActiveChildMoved();
    } else if (watched == FWindow && event->type() == QEvent::MouseButtonRelease) {
        // The end of a drag or a resize.
        FFrame->SnapActiveChild();
    }
    // The hook just watches: false lets the window handle each event as usual.
    return false;
}

// Posting matters as well: ForgetChild destroys the hook, and a direct call would do that while
// the hook's own event handler is still running.
void TVantoro::ChildClosing(TForm* child)
{
    // The window is named by its handle, which is never reused, so the frame can tell later
    // which window it was even when the window is gone by then.
    ::PostMessage(Handle(), FM_CHILDCLOSED, static_cast<WPARAM>(child->Handle()), 0);
}

// ---- hooks, active child, mark, zoom -------------------------------------------------------

void TVantoro::HookClient()
{
    UnhookClient();
    FClientHooked = true;
    const QSize size = FClient->viewport()->size();
    // Resizes that arrive while the client is unhooked never reach ClientResized, so the area is
    // measured afresh here.
    FClientArea = Bounds(0, 0, size.width(), size.height());
}

void TVantoro::UnhookClient()
{
    FClientHooked = false;
}

bool TVantoro::IsLiveChild(const TForm* form) const
{
    // Compares addresses and reads nothing through the pointer, so a window address from a message
    // can be tested before it is used. Entries of destroyed windows have become null and cannot
    // match, since a null form is refused first.
    return form &&
        std::any_of(FLiveChildren.begin(), FLiveChildren.end(), [form](const QPointer<TForm>& w) { return w == form; });
}

// Takes the client's current subwindow as the truth and brings FActiveChild and FActiveLibInfo
// into line with it. Without a current subwindow, or with one that is not a live child, it answers
// null and FActiveChild keeps its last value.
TForm* TVantoro::FindActiveChild()
{
    QMdiSubWindow* sub = FClient->currentSubWindow();
    TForm* active = sub ? dynamic_cast<TForm*>(sub->widget()) : nullptr;
    if (!active) {
        FActiveLibInfo = nullptr;
        return nullptr;
    }
    if (FActiveChild && FActiveChild == active)
        return FActiveChild;
    if (IsLiveChild(active)) {
        FActiveChild = active;
        FActiveLibInfo = FindCatalogueEntry(WindowClassName(active));
        return active;
    }
    FActiveLibInfo = nullptr;
    return nullptr;
}

void TVantoro::TrackActiveChild()
{
    TForm* active = FindActiveChild();
    if (!active)
        return;
    // Runs on every activation, so the hook is replaced only when the child is another one. The
    // old hook is removed before the new one is installed.
    if (!FChildHook || FChildHook->Child() != active) {
        UnhookActiveChild();
        FChildHook = std::make_unique<TChildHook>(this, active);
    }
    DrawActiveFrame(active, ActiveBorderColour());
}

void TVantoro::UnhookActiveChild()
{
    FChildHook.reset();
}

TColor TVantoro::FrameColour() const
{
    const TSystemParam* params = FrameHost().SystemParam;
    return params ? params->DesktopBackgroundColor : clBtnFace;
}

// A colour of -1 switches the mark off: DrawActiveFrame and PaintClient both stop on it.
TColor TVantoro::ActiveBorderColour() const
{
    const TSystemParam* params = FrameHost().SystemParam;
    return params ? params->ActiveMDIChildBorderColor : 255;
}

// Draws nothing itself. It records colour and place and asks for a repaint; PaintClient then does
// the drawing. In a zoomed frame, or in a mode other than 0, the recorded mark stays as it was.
void TVantoro::DrawActiveFrame(TForm* window, TColor colour)
{
    if (ActiveBorderColour() == -1 || !window || FZoomed || FMode != 0)
        return;
    if (colour == FrameColour()) {
        FMarked = false; // the frame's own colour wipes the mark
    } else {
        FMarked = true;
        FMarkColour = colour;
        FMarkBounds = ActiveFrameMark(ChildWindowBounds(window), ChildBorderWidth());
    }
    FClient->viewport()->update();
}

void TVantoro::ActiveChildMoved()
{
    // The client is painted afresh: the mark leaves the old place and is drawn at the new one.
    if (FMarked && FActiveChild)
        FClient->viewport()->update();
}

void TVantoro::PaintClient(QPainter& painter)
{
    // The picture comes first so that the mark lies on top of it.
    DrawDesktopPicture(painter);
    // Tested again because mode, zoom and colour can change between the recording of the mark and
    // this paint.
    if (!FMarked || ActiveBorderColour() == -1 || FZoomed || FMode != 0 || !FActiveChild)
        return;
    const int w = ChildBorderWidth();
    // Around the child where it is now: it may have moved or changed size since it was marked.
    FMarkBounds = ActiveFrameMark(ChildWindowBounds(FActiveChild), w);
    QPen pen(plat::ToQColor(FMarkColour));
    pen.setWidth(w); // 0: a cosmetic line of one pixel
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const TRect& m = FMarkBounds;
    // drawPolyline does not close the figure, so the first corner is repeated as the fifth point.
    const QPoint corners[5] = {
        {m.Left, m.Top}, {m.Right, m.Top}, {m.Right, m.Bottom}, {m.Left, m.Bottom}, {m.Left, m.Top}};
    painter.drawPolyline(corners, 5);
}

bool TVantoro::DrawDesktopPicture(QPainter& painter)
{
    const TSystemParam* params = FrameHost().SystemParam;
    if (!params || !params->DesktopPicture || params->DesktopPicture->isNull())
        return false;
    const QPixmap& picture = *params->DesktopPicture;
    // The picture sits in the bottom right corner: 300 x 200 in an 800 x 600 area is drawn at
    // (500, 400). A picture larger than the area gets a negative start and loses its left or top
    // part.
    painter.drawPixmap(FClientArea.Right - picture.width(), FClientArea.Bottom - picture.height(), picture);
    return true;
}

void TVantoro::ClientResized(int width, int height)
{
    // An extent of zero is ignored, so the area keeps its last real width or height.
    if (width > 0)
        FClientArea.Right = FClientArea.Left + width;
    if (height > 0)
        FClientArea.Bottom = FClientArea.Top + height;
    // The repaint is requested at once, but arranging the children is left to the posted message,
    // so that subwindows are not moved in the middle of the client's own resize event.
    FClient->viewport()->update();
    ::PostMessage(Handle(), FM_CLIENTRESIZED, 0, 0);
}

void TVantoro::SubWindowCreated(QWidget* subWindow)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(subWindow);
    if (!sub)
        return;
    const bool bare = FMode == 0 && CurrentView && CurrentView->BorderStyle == 0;
    // setWindowFlags replaces the whole set, so Qt::SubWindow has to be named again beside the
    // frameless flag.
    if (bare)
        sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
}

// Zooming lays the active child over the whole client area; the second call lets the view place
// its children again. Without an active child nothing is zoomed and the flag stays down.
void TVantoro::ToggleZoom()
{
    if (FZoomed) {
        // Cleared before TrackActiveChild, because DrawActiveFrame does nothing while the flag is
        // set and the mark would not come back.
        FZoomed = false;
        CurrentView->PlaceChildren(FClientArea);
        TrackActiveChild();
    } else if (TForm* active = FindActiveChild()) {
        FZoomed = true;
        SetChildWindowBounds(active, FClientArea);
        TrackActiveChild();
    }
}

void TVantoro::RelayToChildren(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Posting lets the loop walk the list itself: no receiver runs, and so none can change the
    // list, until the loop is over.
    for (const QPointer<TForm>& window : FLiveChildren)
        if (window)
            ::PostMessage(window->Handle(), msg, wParam, lParam);
}

// Accepts null, as when a closed window can no longer be found by its handle. The entries of
// destroyed windows are then dropped, and no other live window is touched.
void TVantoro::ForgetChild(TForm* form)
{
    FLiveChildren.erase(std::remove_if(FLiveChildren.begin(), FLiveChildren.end(),
                                       [form](const QPointer<TForm>& w) { return !w || w == form; }),
                        FLiveChildren.end());
    // The view no longer refers to a window the user closed by itself.
    for (int i = 0; i < CurrentView->Count(); ++i)
        if (TChildForm* r = CurrentView->Get(i); r->Form == form)
            r->Form = nullptr;
    // An empty FActiveChild counts too: the active child may have been destroyed already, and its
    // hook must still go.
    if (FActiveChild == form || !FActiveChild) {
        UnhookActiveChild();
        FActiveChild = nullptr;
    }
}

// ---- the window procedure ------------------------------------------------------------------

LRESULT TVantoro::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    try {
        return HandleMessage(msg, wParam, lParam);
    } catch (const std::exception& e) {
        // What a handler did not catch goes to the host's exception handling, not to the sender.
        HandleHostException(this, e);
        return 0;
    }
}

// Every listed case returns by itself, so TForm::WndProc sees only the codes not named here. A new
// case that needs the base behaviour has to call it.
LRESULT TVantoro::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ACTIVATE: {
        const WORD state = static_cast<WORD>(wParam & 0xFFFF);
        LRESULT other = 0;
        // On leaving, lParam names the window that takes over. It is asked for its identity, and a
        // frame of this class answers with its own address; on arrival this frame gives its own.
        // The main window receives the result with HM_ACTIVEFRAME.
        if (state == WA_INACTIVE)
            other = lParam ? ::SendMessage(static_cast<HWND>(lParam), FM_IDENTIFY, 0, 0) : 0;
        else if (state == WA_ACTIVE || state == WA_CLICKACTIVE)
            other = reinterpret_cast<LRESULT>(this);
        if (const HWND main = MainFormHandle())
            ::SendMessage(main, HM_ACTIVEFRAME, wParam, other);
        if (state != WA_INACTIVE)
            RaiseDialogs();
        return 0;
    }
    case WM_SETFOCUS:
        RaiseDialogs();
        return 0;
    case HM_FRAMECLOSE:
        if (lParam == 0)
            FCloseRequested = false;
        else if (lParam == 1)
            FKeepFrameFile = false;
        return 0;
    // A wParam of 0 names no window and stands for the active child.
    case FM_CHILDCLOSED: {
        if (wParam) {
            TForm* closed = plat::FindForm(static_cast<HWND>(wParam));
            ForgetChild(closed);
        } else if (TForm* active = FindActiveChild()) {
            ForgetChild(active);
        }
        return 0;
    }
    case FM_CLIENTRESIZED:
        ArrangeChildren();
        return 0;
    case HM_FRAMELOADED:
        if (const HWND main = MainFormHandle())
            ::PostMessage(main, HM_FRAMELOADED, reinterpret_cast<WPARAM>(this), 0);
        return 0;
    case FM_IDENTIFY:
        return reinterpret_cast<LRESULT>(this);
    case FM_SAVEVIEWFROM:
        if (lParam)
            SaveCurrentView(reinterpret_cast<const TChildForms*>(lParam));
        return 0;
    case FM_CLIENTSIZES:
        return GetClientSizes(reinterpret_cast<TViewSizes*>(lParam)) ? 1 : 0;
    case FM_VIEWPROPERTIES:
        return lParam && ApplyViewProperties(reinterpret_cast<const TChildForms*>(lParam)) ? 1 : 0;
    case HM_LIBRARYCHANGE: {
        auto* entry = reinterpret_cast<TLibInfo*>(lParam);
        if (!entry)
            return 0;
        if (wParam == 1) {
            SwitchView(ViewItem.get());
        } else if (wParam == 2) {
            if (FMode == 0) {
                // The windows are collected first because ForgetChild erases from FLiveChildren,
                // which would invalidate the loop over it.
                std::vector<TForm*> doomed;
                for (const QPointer<TForm>& w : FLiveChildren)
                    if (w && WindowClassName(w) == entry->ClassName)
                        doomed.push_back(w);
                for (TForm* w : doomed) {
                    // Forgotten before it is freed, so that the view record, the live list and the
                    // hook let go of the window while it still exists.
                    ForgetChild(w);
                    w->Free();
                }
            } else {
                const std::string text = LangText(32745);
                ::MessageBox(Handle(), text.c_str(), Application->Title().c_str(), MB_OK | MB_TOPMOST);
            }
        }
        return 0;
    }
    case FM_SPLITOPERATION: {
        PressToolButton(static_cast<int>(lParam & 0xFF));
        // With a wParam the matching menu entry is ticked and the others are cleared; with 0 the
        // ticks stay as they are.
        if (wParam)
            for (QAction* item : MenuNewWindow->actions()) {
                item->setCheckable(true);
                item->setChecked(item->data().value<quintptr>() == static_cast<quintptr>(wParam));
            }
        return 0;
    }
    case WM_QUOTEUPDATE:
        RelayToChildren(msg, wParam, lParam);
        return 0;
    case VNTR_CHILDSTATUS: {
        const auto* window = reinterpret_cast<const TForm*>(wParam);
        // The answer packs the mode into the low word and the zoom into bit 16: mode 0 with the
        // asking window zoomed gives 65536, mode 2 without zoom gives 2. The window is compared by
        // address and not read.
        const LRESULT zoomed = FZoomed && window && window == FActiveChild ? 1 : 0;
        return (static_cast<LRESULT>(static_cast<std::uint8_t>(FMode)) & 0xFFFF) | (zoomed << 16);
    }
    case FM_ACTIVECHILD:
        return reinterpret_cast<LRESULT>(FindActiveChild());
    case VNTR_CHILDFOCUS: {
        auto* window = reinterpret_cast<TForm*>(wParam);
        // The live test comes first because the pointer is from a message and is read in the next
        // step. Activating the subwindow then leads to TrackActiveChild through the area's signal.
        // In a zoomed frame the request is ignored.
        if (!FZoomed && IsLiveChild(window))
            if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
                FClient->setActiveSubWindow(sub);
        return 0;
    }
    case VNTR_CHILDSIZE:
    case VNTR_ZOOMCHILD:
        ToggleZoom();
        return 0;
    case FM_RELOADVIEW:
        SwitchView(ViewItem.get());
        return 0;
    case VNTR_CHANGEVIEW: {
        const auto* record = reinterpret_cast<const TViewItemData*>(lParam);
        // Answers 0 when the named view is already on show, so asking for it again does not reload
        // it; 1 means that a selection was made.
        if (!record || record->Name == ViewItem->GetName())
            return 0;
        SelectViewByName(record->Name);
        return 1;
    }
    case FM_STOREVIEW: {
        auto* given = reinterpret_cast<TViewItemData*>(lParam);
        // The sender's record counts as the view on show only if it is the same object. Otherwise
        // it is looked up by name, so that the frame goes on with the record of its own group.
        TViewItemData* record = given && given == ViewItem->Item() ? given : nullptr;
        if (!record && given && MultiView) {
            record = MultiView->FindItem(given->Name);
            if (!record) {
                // A view just added to the group (by the set-up window): the frame reads its
                // views again and keeps the one on show.
                const std::string current = ViewItem->Item() ? ViewItem->Item()->Name : std::string();
                MultiView->Load();
                // The view on show is found again by the name copied before the reload, not
                // through the earlier pointer.
                ViewItem->Attach(current.empty() ? nullptr : MultiView->FindItem(current));
                record = MultiView->FindItem(given->Name);
            }
        }
        // Past this point the record is null only if the sender gave none and no view is attached.
        // That is the case in which mode 1 asks for a file.
        if (!record && (given || ViewItem->Item()))
            return 0;
        if (FMode == 2 || FMode == 3) {
            SaveCurrentView(nullptr);
        } else if (FMode == 1) {
            if (auto* panel = dynamic_cast<TFormSplitPanel*>(FSplitPanelWindow.data())) {
                // Without a current view the layout goes to a file the user picks.
                std::string asFile;
                if (!record) {
                    asFile = PickLayoutFile ? PickLayoutFile(this) : PickLayoutFileByDialog(this);
                    if (asFile.empty())
                        return 0;
                }
                // The panel is given the room the frame needs around its client: a frame of 1000 x
                // 700 with a client area of 980 x 640 passes 20 and 60.
                const QSize client = size();
                panel->SaveView(record, client.width() - FClientArea.Width(), client.height() - FClientArea.Height(),
                                asFile);
            }
        }
        return 0;
    }
    case VNTR_BROADCASTSEND:
    case VNTR_BROADCASTPOST: {
        auto* sender = reinterpret_cast<TForm*>(wParam);
        if (!sender)
            return 0;
        // In mode 1 the split panel gets the message unchanged, with the same choice between
        // sending and posting.
        if (FMode == 1) {
            if (FSplitPanelWindow) {
                if (msg == VNTR_BROADCASTSEND)
                    ::SendMessage(FSplitPanelWindow->Handle(), msg, wParam, lParam);
                else
                    ::PostMessage(FSplitPanelWindow->Handle(), msg, wParam, lParam);
            }
            return 0;
        }
        // A copy, because a sent message runs the receiver at once and it may close windows and so
        // change FLiveChildren. The pointers in the copy turn null for windows destroyed on the
        // way, which the loop tests.
        const std::vector<QPointer<TForm>> windows = FLiveChildren;
        for (const QPointer<TForm>& w : windows)
            if (w && WindowInheritsFrom(w, sender)) {
                // The children receive FM_CLASSNOTICE in place of the broadcast code, with both
                // parameters passed on as they came.
                if (msg == VNTR_BROADCASTSEND)
                    ::SendMessage(w->Handle(), FM_CLASSNOTICE, wParam, lParam);
                else
                    ::PostMessage(w->Handle(), FM_CLASSNOTICE, wParam, lParam);
            }
        return 0;
    }
    case VNTR_POPUPCHILD:
        DuplicateActiveChild();
        return 0;
    case FM_CURRENTVIEW:
        return reinterpret_cast<LRESULT>(GetCurrentViewRecord());
    case FM_VIEWGROUP:
        return reinterpret_cast<LRESULT>(MultiView ? MultiView->Group() : nullptr);
    case VNTR_SYNCPULL:
        return HandleLinkPull(wParam, lParam);
    case VNTR_SYNCLINK: {
        const auto* link = reinterpret_cast<const TSyncLinkRecord*>(lParam);
        if (!link)
            return 0;
        TChildForm* record = FillLinkMailboxes(link->Child, link->List);
        // Child decides which groups are served, while Source is the window left out of the
        // notices; the two may differ. A null record from the step before ends the matter here.
        NotifyLinkReceivers(record, link->Source, link->List);
        return 0;
    }
    case VNTR_SHOWPREVIEW: {
        const auto* request = reinterpret_cast<const TPreviewRecord*>(lParam);
        if (!request)
            return 0;
        // The record's value is 32 bits wide and cannot carry a view-group record: the set-up
        // window opens on this frame's own group.
        OpenLinkSetup(reinterpret_cast<TForm*>(wParam), MultiView ? MultiView->Group() : nullptr, request->Mode);
        return 0;
    }
    case FM_RECREATED:
        UnhookClient();
        // Hooking again also measures the client area anew.
        HookClient();
        return 0;
    default:
        return TForm::WndProc(msg, wParam, lParam);
    }
}
