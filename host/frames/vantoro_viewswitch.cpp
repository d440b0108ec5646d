// TVantoro, part two: view switching. Reusing open and sleeping windows, creating the missing
// ones, restoring their state, saving the view on show, destroying windows, the pop-up copy of
// the active window and a single new window from the module menu.
#include "host/frames/vantoro.h"

#include "host/base/hostmessages.h"
#include "host/base/langtext.h"
#include "host/catalogue/childformlib.h"
#include "host/catalogue/libinfo.h"
#include "host/frames/childforms.h"
#include "host/frames/framehost.h"
#include "host/frames/splitpanel.h"
#include "host/frames/switchreport.h"
#include "host/frames/viewchanging.h"
#include "host/frames/viewgroups.h"
#include "platform/core/clock.h"
#include "platform/core/debugoutput.h"
#include "platform/core/exceptions.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <QtGui/QAction>
#include <QtWidgets/QMdiSubWindow>

#include <algorithm>

namespace {

// The subtraction is done on unsigned ticks before the cast, so an interval that spans the
// counter's wrap still comes out right: started 0xFFFFFFF0 and now 0x10 gives 32.
std::int32_t Elapsed(DWORD started)
{
    return static_cast<std::int32_t>(GetTickCount() - started);
}

// Switches the client's redrawing off for a scope; it comes back on also when the scope
// is left by an exception, and so does the view-changing window go.
class TRedrawOff {
public:
    explicit TRedrawOff(QWidget* client) : FClient(client) { FClient->setUpdatesEnabled(false); }
    ~TRedrawOff()
    {
        if (FClient)
            FClient->setUpdatesEnabled(true);
        // Only a scope left early, by an exception, still has FDone false here. On the normal path
        // SwitchView calls Done() and hides the window itself, after the repaints are queued.
        if (!FDone)
            HideViewChanging();
    }
    TRedrawOff(const TRedrawOff&) = delete;
    TRedrawOff& operator=(const TRedrawOff&) = delete;
    void Done() { FDone = true; }

private:
    // A QPointer, because module code runs while the guard is alive: if the client is destroyed
    // meanwhile, the destructor finds null and leaves it alone.
    QPointer<QWidget> FClient;
    bool FDone = false;
};

// Null stands for both "no entry" and "no functions", so callers test the result and then the one
// function they need before calling it.
TLibFunctions* FunctionsOf(TLibInfo* entry)
{
    return entry ? entry->GetFunctions() : nullptr;
}

// Hands each record of the view still without a window the first window in the pool of the
// record's class; that window leaves the pool and joins the live ones.
void TakeByClass(const TChildForms& view, std::vector<std::unique_ptr<TChildForm>>& pool,
                 std::vector<QPointer<TForm>>& live, bool fromSleep)
{
    // Matching is greedy in view order. With records A, A, B and a pool of B1, A1, the first A
    // takes A1, the second A stays without a window for a later pass, and B takes B1.
    for (int i = 0; i < view.Count(); ++i) {
        TChildForm* r = view.Get(i);
        if (r->Form)
            continue;
        for (auto it = pool.begin(); it != pool.end(); ++it)
            if ((*it)->Form && WindowClassName((*it)->Form) == r->ClassName) {
                // The window is copied out before the erase, which frees the pool's record and
                // invalidates the iterator; hence also the break straight after it.
                r->Form = (*it)->Form;
                if (fromSleep)
                    r->FromSleep = true;
                live.push_back(r->Form);
                pool.erase(it);
                break;
            }
    }
}

} // namespace

// Windows are reused from the cheapest match to the dearest: same state, same class on show, same
// class asleep, newly created. Each pass fills only records that have no window yet, so the order
// of the passes decides how much has to be loaded again.
void TVantoro::SwitchView(TViewItem* item)
{
    const DWORD started = GetTickCount();

    // Opening the next view replaces the records of CurrentView, so copies are set aside first.
    // They carry the old windows into pass 2 and into the loop that puts leftovers to sleep.
    for (int i = 0; i < CurrentView->Count(); ++i) {
        auto copy = std::make_unique<TChildForm>();
        copy->Assign(CurrentView->Get(i));
        FOutgoingChildren.push_back(std::move(copy));
    }
    CurrentView->Open(item && item->Item() ? item->GetName() + ".ini" : OwnViewFileName());
    // This drops only the pointers; no window is destroyed. The passes below list again the
    // windows the new view uses.
    FLiveChildren.clear();

    if (FMode != 0 && CurrentView->Pattern != FMode) {
        const std::string text = LangText(33449);
        if (::MessageBox(0, text.c_str(), Application->Title().c_str(), MB_YESNO | MB_TOPMOST) != IDYES)
            return; // the previous windows stay, listed in OutgoingChildren for the next switch
    }

    if (FrameHost().HostRunning && FrameHost().HostRunning()) {
        std::string text = item ? item->GetCaption() : std::string("0");
        if (FrameHost().ViewsGroup && FrameHost().ViewsGroup->Count() > 0 && MultiView)
            text = MultiView->GetCaption() + " - " + text;
        ShowViewChanging(this, text);
    }

    {
        TRedrawOff redraw(FClient);
        const int count = CurrentView->Count();

        // Pass 1: a sleeping window that holds exactly this state.
        for (int i = 0; i < count; ++i) {
            TChildForm* r = CurrentView->Get(i);
            for (auto it = FSleepingChildren.begin(); it != FSleepingChildren.end(); ++it)
                if ((*it)->ParamDigest == r->ParamDigest && (*it)->Form) {
                    r->Form = (*it)->Form;
                    // SameParam lets ApplyChildParams skip this record, as the window already
                    // holds the state. FromSleep sends it through WakeUp and showing further down.
                    r->SameParam = true;
                    r->FromSleep = true;
                    FLiveChildren.push_back(r->Form);
                    // Erasing the entry keeps a window from being given out twice: two records
                    // with equal digests need two sleeping windows.
                    FSleepingChildren.erase(it);
                    break;
                }
        }
        // Pass 2: a window of the same class from the previous view.
        TakeByClass(*CurrentView, FOutgoingChildren, FLiveChildren, false);
        // Pass 3: a sleeping window of the same class.
        TakeByClass(*CurrentView, FSleepingChildren, FLiveChildren, true);
        // Pass 4: new windows for what is still missing.
        for (int i = 0; i < count; ++i) {
            TChildForm* r = CurrentView->Get(i);
            // The entry is looked up before the test for a window, since reused windows need it
            // too: WakeUp, GoSleep and ImportParam are all reached through LibInfo.
            r->LibInfo = FindCatalogueEntry(r->ClassName);
            if (!r->LibInfo || r->Form)
                continue;
            const DWORD t = GetTickCount();
            try {
                TLibFunctions* functions = FunctionsOf(r->LibInfo);
                TForm* window = functions && functions->ChildCreate ? functions->ChildCreate(this, 1) : nullptr;
                r->Form = window;
                r->LoadTime += Elapsed(t);
                if (window)
                    FLiveChildren.push_back(window);
            } catch (const Exception&) {
                r->LoadTime += Elapsed(t);
                // A module that fails to create its window doesn't stop the switch. The record
                // stays without a window, the later loops pass over it, and the time it took still
                // counts in the report.
                CurrentView->WriteCrashRecord(r->LibInfo, i, crashstep::ChildCreate);
            }
        }
        // Leftovers go to sleep.
        while (!FOutgoingChildren.empty()) {
            std::unique_ptr<TChildForm> o = std::move(FOutgoingChildren.front());
            FOutgoingChildren.erase(FOutgoingChildren.begin());
            if (!o->Form)
                continue;
            // Window and entry are read before the record is moved into the sleeping list, because
            // o is null afterwards. The record is listed before the module is called, so the
            // window stays known even if GoSleep throws.
            TForm* window = o->Form;
            TLibInfo* entry = o->LibInfo;
            FSleepingChildren.push_back(std::move(o));
            ShowChildWindow(window, false);
            if (TLibFunctions* functions = FunctionsOf(entry); functions && functions->GoSleep)
                functions->GoSleep(window);
        }
        // Showing.
        for (int i = 0; i < count; ++i) {
            TChildForm* r = CurrentView->Get(i);
            if (!r->Form)
                continue;
            const DWORD t = GetTickCount();
            // A sleeping window is woken before it is shown, and the window is tested again
            // because module code ran in between. It isn't adopted again. Other windows are
            // adopted only when InsideForm is 0.
            if (r->FromSleep) {
                if (TLibFunctions* functions = FunctionsOf(r->LibInfo); functions && functions->WakeUp)
                    functions->WakeUp(r->Form);
                if (r->Form)
                    ShowChildWindow(r->Form, true);
            } else if (r->InsideForm == 0) {
                AdoptChild(r->Form);
                SetChildWindowState(r->Form, r->WindowState);
            }
            r->LoadTime += Elapsed(t);
        }
        // Places come before parameters, so a module importing its state finds its window already
        // arranged. ApplyChildParams may throw; then Done() isn't reached and the guard takes the
        // view-changing window down.
        ArrangeChildren();
        ApplyChildParams();
        redraw.Done();
    }
    FClient->viewport()->update();
    for (const QPointer<TForm>& window : FLiveChildren)
        if (window)
            window->update();
    HideViewChanging();
    TrackActiveChild();
    WriteTimingReport(started);
}

void TVantoro::WriteTimingReport(DWORD started)
{
    // Tested first, so that a normal run doesn't build the list and the report lines.
    if (!plat::DebugOutputEnabled())
        return;
    std::vector<TChildTiming> children;
    for (int i = 0; i < CurrentView->Count(); ++i) {
        const TChildForm* r = CurrentView->Get(i);
        // A record whose window could not be made is still listed, with its time and an empty
        // name.
        children.push_back({r->LoadTime, r->Form ? r->Form->Name() : std::string()});
    }
    for (const std::string& line : ViewSwitchReport(MultiView ? MultiView->GetName() : std::string("--"),
                                                    CurrentView->FileName(), Elapsed(started), children))
        ::OutputDebugString(line.c_str());
}

void TVantoro::AdoptChild(TForm* form)
{
    if (!form)
        return;
    // The style is set before the parent is looked at, so a form that already sits in a subwindow
    // gets it as well. Calling this again for such a form changes nothing else.
    form->SetFormStyle(fsMDIChild);
    if (qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return;
    if (TypeInheritsFrom(typeid(*form), "TMDIChild") && form->Owner() == this) {
        // The base form of module windows places itself in its owner frame's client when its
        // window is made; making it now keeps the bounds the frame gives it next.
        const bool visible = form->isVisible();
        form->setVisible(true);
        // The form was shown only to have its window made; one that was hidden before is hidden
        // again.
        if (!visible)
            ShowChildWindow(form, false);
        if (qobject_cast<QMdiSubWindow*>(form->parentWidget()))
            return;
    }
    // Read before addSubWindow gives the form a new parent, since a widget's geometry is relative
    // to its parent.
    const TRect bounds = form->BoundsRect();
    QMdiSubWindow* sub = FClient->addSubWindow(form);
    // The subwindow goes with the window it carries.
    QObject::connect(form, &QObject::destroyed, sub, &QObject::deleteLater);
    // The position is kept but the size has a floor: a form of 10 by 20 gets a subwindow of 50 by
    // 30.
    sub->setGeometry(bounds.Left, bounds.Top, std::max(bounds.Width(), 50), std::max(bounds.Height(), 30));
}

void TVantoro::SelectViewByName(const std::string& name)
{
    TViewItemData* record = MultiView ? MultiView->FindItem(name) : nullptr;
    if (!record)
        return;
    // Must be worked out before Attach, which changes the item it compares with. Choosing the view
    // already on show leaves it false, so that view is switched to again without being saved
    // first.
    bool isNew = record != ViewItem->Item();
    ViewItem->Attach(record);
    if (FGroupDisplay) {
        FGroupDisplay = false;
        DestroyLiveChildren(FLiveChildren);
        // FGroupDisplay is already off here, so SaveCurrentView would no longer refuse; clearing
        // isNew is what keeps the blanks from being written over the view.
        isNew = false; // the view was written when group display began
    }
    if (FMode == 0 || FMode == 2 || FMode == 3) {
        // Although the new record is attached, CurrentView still holds the old view until
        // SwitchView opens the next one. Saving after the switch would write the wrong view.
        if (isNew)
            SaveCurrentView(nullptr);
        SwitchView(ViewItem.get());
    } else if (FMode == 1) {
        // In split panel mode the panel loads the view itself; the frame neither saves nor
        // switches.
        if (auto* panel = dynamic_cast<TFormSplitPanel*>(FSplitPanelWindow.data()))
            panel->LoadView(record);
    }
}

TViewItemData* TVantoro::GetCurrentViewRecord() const
{
    return ViewItem ? ViewItem->Item() : nullptr;
}

// With a source, its records replace those of the view and the windows' places and states aren't
// read. With null, places and states come from the windows themselves. Both ways end in the same
// write.
void TVantoro::SaveCurrentView(const TChildForms* source)
{
    // Group display shows blanks in the windows' places; the windows' state was written when it
    // began.
    if (FGroupDisplay)
        return;
    if (source)
        CurrentView->Assign(source);
    // Zoom is left before anything is measured, so that the zoomed bounds don't end up as the
    // active window's place.
    if (FZoomed)
        ToggleZoom();
    TViewSizes block{CurrentView->Version};
    // Without a client there are no sizes to store, and the view is not written.
    if (!GetClientSizes(&block))
        return;
    const bool resized =
        block.ClientWidth != CurrentView->ClientWidth || block.ClientHeight != CurrentView->ClientHeight;
    // SetSizes overwrites the old client size, which the scaling below divides by.
    const int oldWidth = CurrentView->ClientWidth;
    const int oldHeight = CurrentView->ClientHeight;
    CurrentView->SetSizes(block);
    const int b = ChildBorderWidth();
    for (int i = 0; i < CurrentView->Count(); ++i) {
        TChildForm* r = CurrentView->Get(i);
        r->ActiveForm = r->Form && r->Form == FActiveChild;
        // The active mark above is renewed in either case; the rest of the loop is for windows
        // that are measured.
        if (source || !r->Form)
            continue;
        const std::int8_t state = ChildWindowState(r->Form);
        // In normal mode the view placed its windows, but the user may have moved or sized one
        // since: its place now is kept, not only after the client changed size. A minimised or
        // maximised window keeps the place it had before (in the client's new proportions),
        // which its restore gives back; the place it has now would float it over its
        // neighbours once restored.
        const bool placed = r->Bounds.Width() > 0 && r->Bounds.Height() > 0;
        if (state != 0 && placed) {
            if (resized && oldWidth > 0 && oldHeight > 0) {
                // Each edge is scaled and rounded, rather than position and size, so neighbours
                // that shared an edge still share it. For a client going from 1000x800 to
                // 1500x600, the factors are 1.5 and 0.75, and bounds 100, 80, 300, 401 become 150,
                // 60, 450, 301.
                const double sx = static_cast<double>(block.ClientWidth) / oldWidth;
                const double sy = static_cast<double>(block.ClientHeight) / oldHeight;
                const TRect o = r->Bounds;
                r->Bounds = Rect(static_cast<int>(o.Left * sx + 0.5), static_cast<int>(o.Top * sy + 0.5),
                                 static_cast<int>(o.Right * sx + 0.5), static_cast<int>(o.Bottom * sy + 0.5));
            }
        } else if ((FMode == 0 && (resized || state == 0)) || FMode == 2 || FMode == 3) {
            const TRect w = ChildWindowBounds(r->Form);
            // In normal mode the border width is added on every side: with b = 2, a window at 10,
            // 10, 200, 100 is stored as 8, 8, 202, 102. The free set-up modes store the bounds as
            // they are.
            r->Bounds = FMode == 0 ? Rect(w.Left - b, w.Top - b, w.Right + b, w.Bottom + b) : w;
        }
        // In split panel mode the recorded state is kept.
        if (FMode != 1)
            r->WindowState = state;
    }
    // Collected before the write, so the file gets the parameters belonging to the places just
    // recorded.
    CurrentView->CollectChildParam();
    CurrentView->Write();
}

bool TVantoro::GetClientSizes(TViewSizes* block)
{
    if (!block || !FClient)
        return false;
    // The viewport is measured, not FClient itself, because it is the area the child windows live
    // in, without the scroll area's frame and scroll bars.
    const QSize client = FClient->viewport()->size();
    const TRect work = HostWorkArea();
    block->ClientWidth = client.width();
    block->ClientHeight = client.height();
    block->WorkAreaWidth = work.Width();
    block->WorkAreaHeight = work.Height();
    return true;
}

bool TVantoro::ApplyViewProperties(const TChildForms* view)
{
    if (!view)
        return false;
    CurrentView->SetProperties(view->Properties());
    // Records are matched by section name, not by position, so the two views may differ in order
    // and number. A record without a match keeps its links. Nothing is written to file here.
    for (int i = 0; i < CurrentView->Count(); ++i)
        for (int j = 0; j < view->Count(); ++j)
            if (CurrentView->Get(i)->SectionName == view->Get(j)->SectionName)
                CurrentView->Get(i)->CopyLinks(view->Get(j));
    return true;
}

void TVantoro::ArrangeChildren()
{
    switch (FMode) {
    case 1:
        if (FSplitPanelWindow)
            FSplitPanelWindow->resize(FClientArea.Width(), FClientArea.Height());
        break;
    case 0:
    case 2:
    case 3:
        // A view without a recorded client size is not placed; its windows stay where they are.
        if (CurrentView->ClientWidth == 0 || CurrentView->ClientHeight == 0)
            break;
        if (FZoomed) {
            // While zoomed only the active window is sized, to the whole client; the others keep
            // their bounds.
            if (TForm* active = FindActiveChild())
                SetChildWindowBounds(active, FClientArea);
        } else {
            CurrentView->PlaceChildren(FClientArea);
        }
        break;
    default:
        break;
    }
}

void TVantoro::ApplyChildParams()
{
    if (FMode == 0 || FMode == 2 || FMode == 3) {
        for (int i = 0; i < CurrentView->Count(); ++i) {
            TChildForm* r = CurrentView->Get(i);
            // These windows were woken with the right state and shown in SwitchView, so they need
            // neither the import nor the showing below.
            if (r->SameParam)
                continue;
            if (r->Form && r->LibInfo) {
                // Both streams are rewound because an earlier read or write may have left them at
                // their end, and the module would then find nothing to import.
                r->Param.SetPosition(0);
                r->OldParam.SetPosition(0);
                const DWORD t = GetTickCount();
                try {
                    TLibFunctions* functions = FunctionsOf(r->LibInfo);
                    if (functions && functions->ImportParam)
                        functions->ImportParam(r->Form, &r->Param, &r->OldParam);
                } catch (const Exception& e) {
                    r->LoadTime += Elapsed(t);
                    CurrentView->WriteCrashRecord(r->LibInfo, i, crashstep::ImportParam);
                    // Unlike a failed creation, a failed import ends the whole pass: later records
                    // get no parameters and no window is activated. The time and the crash record
                    // are stored before the throw.
                    throw EModuleError(e.Message(), "ImportParam", r->LibInfo->FileName);
                }
                r->LoadTime += Elapsed(t);
            }
            // The mask asks for both low bits: InsideForm values 0, 3 and 7 are shown, while 1, 2
            // and 4 are not.
            if (r->Form && !FZoomed && (r->InsideForm == 0 || (r->InsideForm & 3) == 3)) {
                const DWORD t = GetTickCount();
                ShowChildWindow(r->Form, true);
                r->LoadTime += Elapsed(t);
            }
        }
    }
    TForm* activate = nullptr;
    for (int i = 0; i < CurrentView->Count(); ++i) {
        TChildForm* r = CurrentView->Get(i);
        if (r->InsideForm != 0 || !r->Form)
            continue;
        // Each candidate replaces the one before until a marked one ends the loop. Of three
        // top-level windows with the second marked, the second is activated; with none marked, the
        // third.
        activate = r->Form;
        if (r->ActiveForm)
            break;
    }
    if (activate)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(activate->parentWidget()))
            FClient->setActiveSubWindow(sub);
}

void TVantoro::DestroyWindowThroughModule(TForm* form, TLibInfo* entry)
{
    if (!form)
        return;
    // The hook is removed and the pointer cleared while the window still exists, so neither
    // outlasts it.
    if (form == FActiveChild) {
        UnhookActiveChild();
        FActiveChild = nullptr;
    }
    try {
        // An entry with this flag leaves destruction to its module, and such a window never
        // reaches Free() below. Windows without an entry or without the flag are freed by the
        // frame.
        if (entry && entry->Has(lfChildDestroy)) {
            if (TLibFunctions* functions = entry->GetFunctions(); functions && functions->ChildDestroy)
                functions->ChildDestroy(form);
            return;
        }
    } catch (const std::exception&) {
        return; // the module failed: the window is left to it
    }
    form->Free();
}

void TVantoro::DestroyLiveChildren(std::vector<QPointer<TForm>>& list)
{
    // The list may be the frame's own; work on what it holds now.
    std::vector<QPointer<TForm>> windows;
    windows.swap(list);
    for (const QPointer<TForm>& window : windows) {
        // Destroying one window may take others with it; the QPointer is null for those.
        if (!window)
            continue;
        TLibInfo* entry = nullptr;
        try {
            // This list holds bare windows, so the module has to be found through the class name.
            // Sleeping records carry their LibInfo and skip this step.
            entry = FindCatalogueEntry(WindowClassName(window));
        } catch (const std::exception&) {
            continue; // reaching the module failed: the window is left alone
        }
        DestroyWindowThroughModule(window, entry);
    }
    list.clear();
}

void TVantoro::DestroySleepingChildren(std::vector<std::unique_ptr<TChildForm>>& list)
{
    std::vector<std::unique_ptr<TChildForm>> records;
    // As with the live list, the records are moved out first, so module code that runs during
    // destruction doesn't change the vector being walked. The records themselves are freed when
    // the function ends, after their windows.
    records.swap(list);
    for (auto& record : records)
        if (record->Form)
            DestroyWindowThroughModule(record->Form, record->LibInfo);
    list.clear();
}

void TVantoro::DestroyAllChildren()
{
    // The windows go before the records, and live and sleeping ones alike, so the next switch has
    // nothing left in those two lists to reuse.
    DestroyLiveChildren(FLiveChildren);
    DestroySleepingChildren(FSleepingChildren);
    CurrentView->Clear();
}

void TVantoro::DuplicateActiveChild()
{
    TChildForm* record = nullptr;
    for (int i = 0; i < CurrentView->Count(); ++i)
        if (CurrentView->Get(i)->Form && CurrentView->Get(i)->Form == FActiveChild)
            record = CurrentView->Get(i);
    if (!record || !record->LibInfo)
        return;
    TLibFunctions* functions = FunctionsOf(record->LibInfo);
    // The copy is created for the pop-up owner with 0 as second argument, where the frame's own
    // child windows are created with the frame and 1.
    TForm* copy = functions && functions->ChildCreate ? functions->ChildCreate(FrameHost().PopupOwner, 0) : nullptr;
    if (!copy)
        return;
    const int width = record->Bounds.Width();
    const int height = record->Bounds.Height();
    const int caption = HostCaptionHeight();
    // Copies cascade in steps of 25 pixels. Column 3 gives x = 75; in a client whose right edge is
    // 800, a window 740 wide would end at 815, so the column starts again at 0. Row and column
    // start again independently, so a copy can return to the left edge and still go further down.
    int x = 25 * PopupColumn;
    int y = 25 * PopupRow;
    if (FClientArea.Right < x + width) {
        PopupColumn = 0;
        x = 0;
    }
    if (FClientArea.Bottom < y + height + caption) {
        PopupRow = 0;
        y = 0;
    }
    ++PopupColumn;
    ++PopupRow;
    const QPoint screen = FClient->viewport()->mapToGlobal(QPoint(x, y));
    // The copy is placed in screen coordinates and made taller by the caption height, leaving the
    // recorded height for its content.
    copy->SetBounds(screen.x(), screen.y(), width, height + caption);
    copy->Show();

    // The active window's state travels through the record's own stream: rewind, export, rewind,
    // import. Without the second rewind the copy would start reading where the export stopped. The
    // copy is already on screen, so a failure leaves it open without that state.
    record->Param.SetPosition(0);
    try {
        functions->ExportParam(FActiveChild, &record->Param);
    } catch (const Exception& e) {
        throw EModuleError(e.Message(), "ExportParam", record->LibInfo->FileName);
    }
    record->Param.SetPosition(0);
    record->OldParam.SetPosition(0);
    try {
        functions->ImportParam(copy, &record->Param, &record->OldParam);
    } catch (const Exception& e) {
        throw EModuleError(e.Message(), "ImportParam", record->LibInfo->FileName);
    }
}

void TVantoro::ChildLibClick(QAction* item)
{
    // The menu action carries the entry's address as an integer, so the entry must live as long as
    // the action. A null action gives a null entry and the click does nothing.
    auto* entry = reinterpret_cast<TLibInfo*>(item ? item->data().value<quintptr>() : 0);
    if (!entry)
        return;
    if (FMode == 1) {
        FSplitTool = 4;
        // No window is made here: the panel gets the entry through a posted message and handles it
        // later, so the entry must still exist then. SplitToolClick posts the same message with 0
        // in place of the entry.
        if (FSplitPanelWindow)
            ::PostMessage(FSplitPanelWindow->Handle(), FM_SPLITPLACE, reinterpret_cast<WPARAM>(entry), 4);
        return;
    }
    if (FMode != 2 && FMode != 3)
        return;
    TLibFunctions* functions = FunctionsOf(entry);
    TForm* window = functions && functions->ChildCreate ? functions->ChildCreate(this, 1) : nullptr;
    if (!window)
        return;
    // Adopted before its bounds are read, so that they are the bounds of a child in the client.
    // The position is then kept and only the size is set, to 360 by 300.
    AdoptChild(window);
    const TRect bounds = ChildWindowBounds(window);
    SetChildWindowBounds(window, Bounds(bounds.Left, bounds.Top, 360, 300));
    ShowChildWindow(window, true);
    FLiveChildren.push_back(window);
    auto record = std::make_unique<TChildForm>();
    record->SectionName = window->Name();
    // The class name is what later switches use to find the module and to match this window to a
    // record.
    record->ClassName = WindowClassName(window);
    record->Form = window;
    // The view takes ownership of the record. The window is in both lists for different ends:
    // saving goes through the records, destroying through FLiveChildren.
    CurrentView->Add(std::move(record));
}
