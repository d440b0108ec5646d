/*
 * Keeps a window divided into a tree of panels and splitters, in which a leaf panel can hold one
 * window made by a catalogue module. Menu clicks are posted as FM_SPLITPLACE, which sets FMode; a
 * later SP_PANELCLICK hands the clicked panel to ApplyMode, which deletes, splits, places or sets
 * up according to that mode. LoadView and LoadLayoutOf rebuild the tree from a layout file or from
 * recorded window rectangles, then fill the leaves through RestorePanel. SaveView does the
 * reverse. Leaves are collected from the widgets when needed rather than kept in a list; the
 * placed windows are tracked in FHostedWindows.
 */
#include "host/frames/splitpanel.h"

#include "common/bindings/tongueboxinterface.h"
#include "common/contracts/framemessages.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/plugincontract.h"
#include "components/resourcecontrol.h"
#include "host/base/savereport.h"
#include "host/base/hostmessages.h"
#include "host/base/langtext.h"
#include "host/catalogue/childformlib.h"
#include "host/catalogue/libinfo.h"
#include "host/catalogue/libraryloader.h"
#include "host/frames/childforms.h"
#include "host/frames/framehost.h"
#include "common/base/multiview.h"
#include "host/frames/ownerpanel.h"
#include "host/frames/splitcursors.h"
#include "host/frames/splittree.h"
#include "host/frames/viewgroups.h"
#include "platform/core/debugoutput.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <filesystem>
#include <QtGui/QAction>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

constexpr int FixedHeightText = 33037;
constexpr int FixedWidthText = 33038;
constexpr int NoLayoutText = 33373;
constexpr int NoLayoutCaption = 32809;
// On the panels while a window chosen from the frame's list waits for the click that places it:
// on an empty panel, and on one whose window it would replace (when none is empty).
constexpr const char* PlacingHintText = "點選此區塊放入";
constexpr const char* ReplacingHintText = "點選此區塊改放";

// Unit-wide captions of the two fixed-size items.
std::string g_fixedWidthCaption = "固定寬度";
std::string g_fixedHeightCaption = "固定高度";

// The menu items carry a catalogue pointer as an integer in their data. A null action, or one
// without data, gives 0, which callers read as "names no module".
std::intptr_t ItemTag(const QAction* action)
{
    return action ? static_cast<std::intptr_t>(action->data().value<quintptr>()) : 0;
}

// The controls of the layout under a widget: its owner panels and splitters (a hosted module
// window is no part of it).
std::vector<QWidget*> ChildControls(QWidget* control)
{
    std::vector<QWidget*> controls;
    if (!control)
        return controls;
    // Only direct children are looked at, so callers recurse themselves. The result is a copy,
    // which lets them reparent or free the controls while walking it.
    for (QObject* child : control->children())
        if (dynamic_cast<TOwnerPanel*>(child) || dynamic_cast<TSplitter*>(child))
            controls.push_back(static_cast<QWidget*>(child));
    return controls;
}

// Panels and splitters are components and must go through Free; a widget that is no component is
// deleted directly.
void FreeControl(QWidget* control)
{
    if (auto* component = dynamic_cast<TComponent*>(control))
        component->Free();
    else
        delete control;
}

void ForEachSplitter(QWidget* control, const std::function<void(TSplitter*)>& f)
{
    for (QWidget* child : ChildControls(control)) {
        if (auto* splitter = dynamic_cast<TSplitter*>(child))
            f(splitter);
        else
            ForEachSplitter(child, f);
    }
}

// Lays out the tree from the top, now (hidden widgets get no resize events of their own).
void AlignTree(QWidget* control)
{
    // The parent is laid out before its children, because a child's own layout depends on the size
    // it has just been given.
    AlignControls(control);
    for (QWidget* child : ChildControls(control))
        AlignTree(child);
}

void SetSplitterThickness(QWidget* root, int thickness)
{
    // The alignment tells which dimension is the thickness: a splitter docked at top or bottom
    // lies flat, so its height is set, and one at left or right gets its width. The tree is laid
    // out again afterwards so that the panels take up or give back the difference.
    ForEachSplitter(root, [thickness](TSplitter* s) {
        if (s->Align() == alTop || s->Align() == alBottom)
            s->resize(s->width(), thickness);
        else if (s->Align() == alLeft || s->Align() == alRight)
            s->resize(thickness, s->height());
        else
            s->resize(thickness, thickness);
    });
    AlignTree(root);
}

void TopmostBox(int text, int caption = -1)
{
    // A negative caption number, the default, stands for the application's own title instead of a
    // language text.
    const std::string body = LangText(text);
    const std::string title = caption < 0 ? Application->Title() : LangText(caption);
    ::MessageBox(0, body.c_str(), title.c_str(), MB_OK | MB_TOPMOST);
}

} // namespace

TFormSplitPanel::TFormSplitPanel(TComponent* owner) : TMDIChild(owner, fsMDIChild)
{
    SetName("FormSplitPanel");
    setProperty(FM_SETUPHOSTPROPERTY, true);
    TOwnerPanel::RegisterClasses();
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    // All five operation items are made checkable because CheckModeItem ticks the one whose mode
    // is active. The handlers are member pointers called through the lambda, and the connection
    // has this window as its context, so it ends with the window.
    auto addItem = [this](const char* name, const char* caption, void (TFormSplitPanel::*handler)()) {
        QAction* item = PopupMenu1->addAction(QString::fromUtf8(caption));
        item->setObjectName(name);
        item->setCheckable(true);
        QObject::connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return item;
    };
    Unselect = addItem("Unselect", "取消選取", &TFormSplitPanel::UnselectClick);
    DeleteSplit = addItem("DeleteSplit", "刪除分割", &TFormSplitPanel::DeleteSplitClick);
    HorizontalSplit = addItem("HorizontalSplit", "水平分割", &TFormSplitPanel::HorizontalSplitClick);
    VerticalSplit = addItem("VerticalSplit", "垂直分割", &TFormSplitPanel::VerticalSplitClick);
    WindowSetup = addItem("WindowSetup", "視窗設定", &TFormSplitPanel::WindowSetupClick);
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName("N1");
    // One menu serves all panels, so the state of its fixed-size items has to be refreshed each
    // time just before it opens.
    QObject::connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });

    ResCtrl = new TResourceControl(this);
    ResCtrl->SetName("ResCtrl");
    // Only panels and splitters are read from a layout file.
    ResCtrl->OnFindComponentClass = [](TReader*, const std::string& className, const TComponentClass*& cls) {
        cls = className == "TOwnerPanel" || className == "TSplitter" ? FindComponentClass(className) : nullptr;
    };
    // Components read from a layout file are built here with this window as owner, which is what
    // lets WndProc recognise their clicks among Components. Panels also get the shared menu, as
    // the root panel does. A component that already exists is left as it is.
    ResCtrl->OnCreateComponent = [this](TReader*, const TComponentClass* cls, TComponent*& component) {
        if (!cls || component)
            return;
        if (cls->name == "TOwnerPanel") {
            auto* panel = new TOwnerPanel(this);
            panel->SetPopupMenu(PopupMenu1);
            component = panel;
        } else if (cls->name == "TSplitter") {
            component = new TSplitter(this);
        }
    };

    OnCreate = [this] { MDIChildCreate(); };
    OnCloseQuery = [](bool& canClose) { canClose = true; };
    // The tree is taken down while the window is still whole; caFree then has the window itself
    // destroyed.
    OnClose = [this](TCloseAction& action) {
        Clear();
        action = caFree;
    };
    OnDestroy = [this] { MDIChildDestroy(); };
}

TFormSplitPanel::~TFormSplitPanel()
{
    // This has to run in this class's destructor: once the base destructor is reached, the members
    // used by the destroy handler are gone.
    RunBeforeDestruction();
}

// The order matters here. FViewItem and FChildForms must exist before a view is loaded, and the
// root panel before anything collects leaves. The two fixed-size items are made last, after the
// library items, so they stay null until then and code that may run earlier tests them.
void TFormSplitPanel::MDIChildCreate()
{
    FSelectedLibrary = nullptr;
    FViewItem = std::make_unique<TViewItem>();
    FChildForms = std::make_unique<TChildForms>(HostRootFolder());
    // OpenTongueBoxEx is a function pointer that may be unset. Its result is remembered so that
    // MDIChildDestroy signs off only what was signed on. The last argument comes back as the data
    // of OnLanguageNotice, which turns it into this window again.
    if (tonguebox::OpenTongueBoxEx)
        FLanguageRegistered = tonguebox::OpenTongueBoxEx(this, &TFormSplitPanel::OnLanguageNotice, this) != 0;
    LoadCaptions();

    // The filter sits on the application, not on this window, because right clicks inside a hosted
    // window go to that window's own child controls and would not pass here otherwise.
    if (qApp)
        qApp->installEventFilter(this);
    FRootPanel = new TOwnerPanel(this);
    FRootPanel->setParent(this);
    FRootPanel->SetCaption(LangText(EmptyPanelText));
    FRootPanel->SetPopupMenu(PopupMenu1);
    FRootPanel->SetAlign(alClient);
    FRootPanel->show();
    BuildLibraryMenu();
    PopupMenu1->addSeparator();
    FFixedWidthItem = PopupMenu1->addAction(QString::fromStdString(g_fixedWidthCaption));
    FFixedWidthItem->setCheckable(true);
    // The panel's flag is flipped rather than copied from the item's tick. PopupMenu1Popup set the
    // tick from the same flag when the menu opened, so both end up equal.
    QObject::connect(FFixedWidthItem, &QAction::triggered, this, [this] {
        if (TOwnerPanel* panel = MarkedLeaf())
            panel->FixedWidth = !panel->FixedWidth;
    });
    FFixedHeightItem = PopupMenu1->addAction(QString::fromStdString(g_fixedHeightCaption));
    FFixedHeightItem->setCheckable(true);
    QObject::connect(FFixedHeightItem, &QAction::triggered, this, [this] {
        if (TOwnerPanel* panel = MarkedLeaf())
            panel->FixedHeight = !panel->FixedHeight;
    });
}

void TFormSplitPanel::MDIChildDestroy()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // No language notice may reach a window that is going.
    if (FLanguageRegistered && tonguebox::CloseTongueBoxEx)
        tonguebox::CloseTongueBoxEx(this);
    FLanguageRegistered = false;
    // The windows go before FChildForms and FViewItem are dropped, so any module code that runs
    // while a window is freed still finds the view's objects in place.
    DestroyHostedWindows();
    FChildForms.reset();
    FViewItem.reset();
    FCurrentView = nullptr;
}

void TFormSplitPanel::OnLanguageNotice(void* data)
{
    if (auto* form = static_cast<TFormSplitPanel*>(data))
        form->LanguageSwitched();
}

void TFormSplitPanel::LoadCaptions()
{
    // An empty language text leaves the item's present caption standing, so the captions given in
    // the constructor serve as the fallback.
    auto caption = [](QAction* item, int id) {
        const std::string text = LangText(id);
        if (item && !text.empty())
            item->setText(QString::fromStdString(text));
    };
    caption(Unselect, 102);
    caption(DeleteSplit, 32875);
    caption(HorizontalSplit, 32637);
    caption(VerticalSplit, 33137);
    caption(WindowSetup, 33572);
    // These strings are shared by all windows of this class and are read when the fixed-size items
    // are made. They are replaced only by a text that is not empty.
    if (const std::string text = LangText(FixedHeightText); !text.empty())
        g_fixedHeightCaption = text;
    if (const std::string text = LangText(FixedWidthText); !text.empty())
        g_fixedWidthCaption = text;
}

void TFormSplitPanel::LanguageSwitched()
{
    LoadCaptions();
    // The items copied the shared strings when they were made, so a changed string has to be set
    // on them again. A notice that comes before they exist is covered by the null tests, since
    // they will then be made with the new text.
    if (FFixedWidthItem)
        FFixedWidthItem->setText(QString::fromStdString(g_fixedWidthCaption));
    if (FFixedHeightItem)
        FFixedHeightItem->setText(QString::fromStdString(g_fixedHeightCaption));
}

void TFormSplitPanel::BuildLibraryMenu()
{
    TChildFormLib* catalogue = FrameHost().Catalogue;
    if (!catalogue)
        return;
    for (int i = 0; i < catalogue->GetLibraryCount(); ++i) {
        TLibInfo* entry = catalogue->GetLibrary(i);
        QMenu* parent = PopupMenu1;
        // An entry goes into the submenu of its category; one with no category, or with one the
        // catalogue does not know, goes into the main menu. Submenus are matched by caption and
        // made on first use: with two entries of category "Charts" the first makes the submenu and
        // the second finds it.
        if (!entry->Category.empty())
            if (TCateInfo* category = catalogue->FindCategory(entry->Category)) {
                QMenu* group = nullptr;
                const QString caption = QString::fromStdString(category->Name);
                for (QAction* item : PopupMenu1->actions())
                    if (item->menu() && item->text() == caption)
                        group = item->menu();
                if (!group) {
                    group = PopupMenu1->addMenu(caption);
                    group->menuAction()->setData(QVariant::fromValue(reinterpret_cast<quintptr>(category)));
                }
                parent = group;
            }
        QAction* item = parent->addAction(QString::fromStdString(entry->ChildName));
        item->setCheckable(true);
        // This pointer travels as an integer from the item's data through PostMode into the WPARAM
        // and is cast back to TLibInfo in WndProc. The menu does not own the entry, so the
        // catalogue must keep it alive, at the same address, as long as the menu can be used.
        item->setData(QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
        QObject::connect(item, &QAction::triggered, this, [this, item] {
            // Only from the menu of a panel, and only for an item that names a module; the
            // click that follows places it in the panel clicked (the panels say so).
            const quintptr panel = PopupMenu1->property("PopupPanel").value<quintptr>();
            if (panel && ItemTag(item)) {
                // The flag must be set before the message is posted. WndProc takes and clears it
                // with the next FM_SPLITPLACE, and it keeps the choice from going straight into
                // the one empty panel.
                FChosenFromPanelMenu = true;
                PostMode(4, static_cast<WPARAM>(ItemTag(item)));
            }
        });
    }
}

void TFormSplitPanel::SetFrame(TForm* frame, const std::string& rootFolder)
{
    FFrame = frame;
    // The root folder is handed to the TChildForms class, not to this window's FChildForms, so it
    // can be set before that object exists.
    TChildForms::SetRootFolder(rootFolder);
}

std::vector<TForm*> TFormSplitPanel::HostedWindows() const
{
    // An entry turns null by itself when its window is destroyed elsewhere; such entries are
    // skipped here and stay in the list until ReleaseHostedWindow sweeps them out.
    std::vector<TForm*> windows;
    for (const QPointer<TForm>& w : FHostedWindows)
        if (w)
            windows.push_back(w);
    return windows;
}

void TFormSplitPanel::PostMode(int mode, WPARAM library)
{
    ::PostMessage(Handle(), FM_SPLITPLACE, library, mode);
}

void TFormSplitPanel::UnselectClick()
{
    // Modes are posted, not set on the spot, so a change takes effect in WndProc after the running
    // handler has returned. They are 0 for none, 1 delete, 2 split below, 3 split beside, 4 place
    // a window and 5 window set-up; the message carries the mode in its LPARAM.
    PostMode(0);
}

void TFormSplitPanel::DeleteSplitClick()
{
    const bool hasLayout = !ChildControls(FRootPanel).empty() || FRootPanel->HostedForm();
    PostMode(hasLayout && !DeleteSplit->isChecked() ? 1 : 0);
}

void TFormSplitPanel::HorizontalSplitClick()
{
    PostMode(2);
}

void TFormSplitPanel::VerticalSplitClick()
{
    PostMode(3);
}

void TFormSplitPanel::WindowSetupClick()
{
    PostMode(5);
}

TOwnerPanel* TFormSplitPanel::MarkedLeaf() const
{
    // The answer rests on the panels' own MouseOver state, not on the cursor position. The first
    // leaf that reports it wins, and the result is null when none does, so callers must test it.
    for (TOwnerPanel* panel : CollectLeafPanels(FRootPanel))
        if (panel->MouseOver())
            return panel;
    return nullptr;
}

void TFormSplitPanel::PopupMenu1Popup()
{
    TOwnerPanel* panel = MarkedLeaf();
    for (QAction* item : {FFixedWidthItem, FFixedHeightItem})
        if (item)
            item->setEnabled(panel != nullptr);
    // Without a marked leaf the two items are greyed and keep their old ticks; with one they show
    // that panel's flags.
    if (panel) {
        FFixedWidthItem->setChecked(panel->FixedWidth);
        FFixedHeightItem->setChecked(panel->FixedHeight);
    }
}

void TFormSplitPanel::CheckModeItem()
{
    for (QAction* item : PopupMenu1->actions())
        if (item->isCheckable() || item->menu())
            item->setChecked(false);
    // The array is indexed by mode, so FMode 3 gives VerticalSplit. Places 0 and 4 are null
    // because no operation item belongs to them: mode 4 is shown by ticking the chosen library
    // entry instead. FMode comes out of a message, so its range is tested before it is used as an
    // index.
    QAction* const items[] = {nullptr, DeleteSplit, HorizontalSplit, VerticalSplit, nullptr, WindowSetup};
    if (FMode >= 1 && FMode <= 5 && items[FMode])
        items[FMode]->setChecked(true);
    if (FMode == 4)
        for (QAction* item : PopupMenu1->actions())
            if (FSelectedLibrary && ItemTag(item) == reinterpret_cast<std::intptr_t>(FSelectedLibrary)) {
                item->setCheckable(true);
                item->setChecked(true);
            }
    // While an operation is chosen the windows stay painted and let the mouse through to their
    // panels, which a click then takes.
    const bool operation = !(FMode == 0 || FMode > 5);
    for (const QPointer<TForm>& w : FHostedWindows)
        if (w)
            w->setVisible(true);
    for (TOwnerPanel* panel : CollectLeafPanels(FRootPanel))
        panel->ShowOperation(operation);
}

// Walks depth first. A panel without panels or splitters below it is itself the leaf, so an
// undivided root gives a list of one, and a null control gives an empty list. With the root split
// into A and B, and B split into C and D, the result is A, C and D; B no longer counts.
std::vector<TOwnerPanel*> TFormSplitPanel::CollectLeafPanels(QWidget* control)
{
    std::vector<TOwnerPanel*> leaves;
    const std::vector<QWidget*> children = ChildControls(control);
    if (children.empty()) {
        if (auto* panel = dynamic_cast<TOwnerPanel*>(control))
            leaves.push_back(panel);
        return leaves;
    }
    for (QWidget* child : children) {
        if (dynamic_cast<TSplitter*>(child))
            continue;
        const std::vector<TOwnerPanel*> below = CollectLeafPanels(child);
        leaves.insert(leaves.end(), below.begin(), below.end());
    }
    return leaves;
}

// ---- messages ------------------------------------------------------------------------------

LRESULT TFormSplitPanel::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SP_PANELCLICK: {
        // A posted click may arrive after its panel went: only a panel of this window counts.
        auto* panel = reinterpret_cast<TOwnerPanel*>(wParam);
        // The pointer from the message is only compared, not followed, until it matches a
        // component this window owns. Without a match the click is dropped.
        bool known = false;
        for (int i = 0; i < ComponentCount() && !known; ++i)
            known = Components(i) == static_cast<TComponent*>(panel);
        if (known)
            ApplyMode(panel);
        return 0;
    }
    case SP_PANELMODE:
        return FMode;
    case FM_SPLITPLACE: {
        // The mode is taken on here, and the hints, cursor, menu ticks and the frame are then
        // brought into line with it in one place. Setting FMode elsewhere would leave them showing
        // the old operation.
        FMode = static_cast<int>(lParam);
        FSelectedLibrary = reinterpret_cast<TLibInfo*>(wParam);
        // A window chosen from the frame's new-window list goes into the one empty panel there
        // is; with several, or none, or chosen from a panel's menu, the panels say that a click
        // places it.
        const bool fromPanelMenu = FChosenFromPanelMenu;
        FChosenFromPanelMenu = false;
        if (FMode == 4 && FSelectedLibrary && !fromPanelMenu) {
            std::vector<TOwnerPanel*> empty;
            for (TOwnerPanel* panel : CollectLeafPanels(FRootPanel))
                if (!panel->HostedForm())
                    empty.push_back(panel);
            // With three leaves of which two hold windows, the one empty leaf is filled at once;
            // with two empty leaves the mode stays 4 and waits for a click. After placing, mode,
            // entry and wParam are all zeroed, so the code below shows no hint and tells the frame
            // that no operation is running.
            if (empty.size() == 1) {
                FModified = true;
                PlaceWindow(empty.front(), FSelectedLibrary, nullptr);
                FMode = 0;
                FSelectedLibrary = nullptr;
                wParam = 0;
            }
        }
        ShowPlacingHints();
        // Modes 1 to 4 double as cursor numbers, so the two numberings must be changed together.
        // Modes 0 and 5 get the default arrow.
        setCursor(SplitSetupCursor(FMode));
        CheckModeItem();
        if (FFrame)
            ::PostMessage(FFrame->Handle(), FM_SPLITOPERATION, wParam, FMode);
        return 0;
    }
    case deskapi::VNTR_BROADCASTSEND:
    case deskapi::VNTR_BROADCASTPOST: {
        auto* sender = reinterpret_cast<TForm*>(wParam);
        // The notice reaches only hosted windows that pass WindowInheritsFrom for the sender; a
        // null sender reaches none. The sent form waits for each window in turn. The posted form
        // is delivered after this call has returned, so whatever wParam and lParam point to must
        // live until then.
        for (TForm* w : HostedWindows())
            if (sender && WindowInheritsFrom(w, sender)) {
                if (msg == deskapi::VNTR_BROADCASTSEND)
                    ::SendMessage(w->Handle(), FM_CLASSNOTICE, wParam, lParam);
                else
                    ::PostMessage(w->Handle(), FM_CLASSNOTICE, wParam, lParam);
            }
        return 0;
    }
    default:
        return TMDIChild::WndProc(msg, wParam, lParam);
    }
}

bool TFormSplitPanel::IsLeafOfThis(TOwnerPanel* panel) const
{
    // The panel is only compared by address, so null, or a panel of another window, simply gives
    // false.
    const std::vector<TOwnerPanel*> leaves = CollectLeafPanels(FRootPanel);
    return std::find(leaves.begin(), leaves.end(), panel) != leaves.end();
}

void TFormSplitPanel::ShowPlacingHints()
{
    const std::vector<TOwnerPanel*> leaves = CollectLeafPanels(FRootPanel);
    const bool anyEmpty = std::any_of(leaves.begin(), leaves.end(), [](TOwnerPanel* p) { return !p->HostedForm(); });
    for (TOwnerPanel* panel : leaves) {
        // While a window waits to be placed, empty leaves are hinted; filled ones only when no
        // leaf is empty. With A filled and B empty only B gets the hint, and with both filled both
        // offer a replacement. The hint is text only: ApplyMode places the window in whichever
        // panel is clicked.
        const bool hinted = FMode == 4 && FSelectedLibrary && (!anyEmpty || !panel->HostedForm());
        if (hinted)
            panel->SetCaption((panel->HostedForm() ? ReplacingHintText : PlacingHintText) + std::string("「") +
                              FSelectedLibrary->ChildName + "」");
        else if (!panel->HostedForm())
            panel->SetCaption(LangText(EmptyPanelText));
        else if (TLibInfo* entry = FindCatalogueEntry(panel->ChildClassName))
            panel->SetCaption(entry->ChildName);
    }
}

bool TFormSplitPanel::eventFilter(QObject* watched, QEvent* event)
{
    // A right click over a placed window opens the panel's menu, as over a bare panel: some
    // windows (boards, grids) would open their own.
    const bool menuPress =
        event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    // The filter sees the events of all objects in the application, so non-widgets are ruled out
    // before the cast. One right click can bring both a press and a context menu event: the first
    // opens the menu, the second finds it visible, and both are swallowed so that the hosted
    // window does not react.
    if ((menuPress || event->type() == QEvent::ContextMenu) && watched->isWidgetType()) {
        if (TOwnerPanel* panel = PanelHosting(static_cast<QWidget*>(watched))) {
            if (!PopupMenu1->isVisible()) {
                const QPoint at = menuPress ? static_cast<QMouseEvent*>(event)->globalPosition().toPoint()
                                            : static_cast<QContextMenuEvent*>(event)->globalPos();
                PopupMenu1->setProperty("PopupPanel", QVariant::fromValue(reinterpret_cast<quintptr>(panel)));
                PopupMenu1->popup(at);
            }
            return true;
        }
    }
    return TMDIChild::eventFilter(watched, event);
}

TOwnerPanel* TFormSplitPanel::PanelHosting(QWidget* widget) const
{
    // Climbs from the control that got the event to the placed window around it, so a click deep
    // inside a board or grid still finds its panel. The climb ends at this window or at the top of
    // the chain, and null then lets the event pass.
    for (QWidget* w = widget; w && w != this; w = w->parentWidget())
        for (const QPointer<TForm>& hosted : FHostedWindows)
            if (hosted && w == hosted.data())
                return dynamic_cast<TOwnerPanel*>(w->parentWidget());
    return nullptr;
}

void TFormSplitPanel::ApplyMode(TOwnerPanel* panel)
{
    // The layout counts as changed as soon as an operation is applied, whatever comes of it; an
    // earlier true is kept.
    FModified = FModified || (FMode >= 1 && FMode <= 5);
    switch (FMode) {
    case 1:
        // Any panel but the root is freed by this call, so afterwards the pointer may be compared
        // but not followed. For the root the mode ends; otherwise it stays 1 and the next click
        // deletes again.
        RemovePanel(panel);
        if (panel == FRootPanel)
            PostMode(0);
        break;
    case 2:
        SplitKeepingWindow(panel, true);
        break;
    case 3:
        SplitKeepingWindow(panel, false);
        break;
    case 4:
        PlaceWindow(panel, FSelectedLibrary, nullptr);
        // The window is placed: the operation ends, and every panel shows its window again
        // (while it lasts they are hidden, and the user would see the others blanked).
        if (panel->HostedForm())
            PostMode(0);
        break;
    case 5:
        SetupWindow(panel);
        break;
    default:
        break;
    }
}

void TFormSplitPanel::SplitKeepingWindow(TOwnerPanel* panel, bool below)
{
    if (!panel)
        return;
    // The window the panel holds goes on in the part that fills the rest (above a split below it,
    // left of one beside it) rather than being dropped with the split.
    const std::string className = panel->ChildClassName;
    // The class name is copied before this because the caption at the end is looked up by it,
    // after the panel's texts have been updated. FHostedWindows needs no change: it tracks
    // windows, not panels, and the window stays the same.
    QWidget* window = panel->TakeHostedForm();
    TOwnerPanel::UpdateChildTexts(panel);
    TOwnerPanel::SplitOwnerPanel(this, panel, PopupMenu1, below ? alBottom : alRight);
    if (!window)
        return;
    TOwnerPanel* rest = nullptr;
    // SplitOwnerPanel does not return the new parts, so the one that fills the rest is found by
    // its alClient alignment.
    for (QWidget* control : ChildControls(panel))
        if (auto* part = dynamic_cast<TOwnerPanel*>(control); part && part->Align() == alClient)
            rest = part;
    // Without a part to go into, the window would be left with no panel holding it, so it is
    // freed.
    if (!rest) {
        if (auto* component = dynamic_cast<TComponent*>(window))
            component->Free();
        return;
    }
    // The new parts need their final sizes before FitHostedForm can fit the window into its panel.
    AlignTree(panel);
    window->setParent(rest);
    TOwnerPanel::SetHostedForm(rest, window);
    rest->FitHostedForm();
    if (TLibInfo* entry = FindCatalogueEntry(className))
        rest->SetCaption(entry->ChildName);
    rest->SetPopupMenu(PopupMenu1);
}

// ---- hosting windows -----------------------------------------------------------------------

void TFormSplitPanel::ReleaseHostedWindow(TOwnerPanel* panel)
{
    if (!panel || !panel->HostedForm())
        return;
    QWidget* window = panel->HostedForm();
    // The window leaves the list first, so it no longer counts as hosted while the module's notice
    // runs. Entries whose window is already gone are swept out in the same pass.
    FHostedWindows.erase(std::remove_if(FHostedWindows.begin(), FHostedWindows.end(),
                                        [window](const QPointer<TForm>& w) { return !w || w == window; }),
                         FHostedWindows.end());
    // The module is told while the panel still holds the window. Its function is called only if
    // the entry declares it and the pointer is set.
    if (!panel->ChildClassName.empty())
        if (TLibInfo* entry = FindCatalogueEntry(panel->ChildClassName); entry && entry->Has(lfRemoveNotice))
            if (TLibFunctions* functions = entry->GetFunctions(); functions && functions->RemoveNotice)
                functions->RemoveNotice(dynamic_cast<TForm*>(window));
    TOwnerPanel::SetHostedForm(panel, nullptr);
}

void TFormSplitPanel::PlaceWindow(TOwnerPanel* panel, TLibInfo* library, TChildForm* record)
{
    if (!panel || !library)
        return;
    bool visible = true;
    // A replacement takes over the visibility of the window it replaces, so one put in place of a
    // hidden window stays hidden. In an empty panel the new window is shown.
    if (QWidget* hosted = panel->HostedForm()) {
        visible = hosted->isVisible();
        ReleaseHostedWindow(panel);
    }
    TLibFunctions* functions = library->GetFunctions();
    if (functions && functions->ChildCreate && library->Has(lfChildCreate))
        TOwnerPanel::SetHostedForm(panel, functions->ChildCreate(this, 1));
    auto* window = dynamic_cast<TForm*>(panel->HostedForm());
    // Nothing usable was created: the panel goes back to looking empty and keeps its menu, and the
    // caller can tell by HostedForm. Past this point the window came from ChildCreate, so
    // functions is not null and needs no further test.
    if (!window) {
        ::OutputDebugString(("<SplitPanel><NotPlaced><" + library->ClassName + ">").c_str());
        panel->SetCaption(LangText(EmptyPanelText));
        panel->SetPopupMenu(PopupMenu1);
        return;
    }
    FHostedWindows.push_back(window);
    // A window made again from its record carries the record's name, as a form made from its
    // resource does, so that the layout and the view keep naming the same window.
    if (record && !record->SectionName.empty() && window->Name() != record->SectionName) {
        // Names must stay unique among this window's components. If another component already
        // bears the recorded name, the new window keeps the name it was created with; otherwise it
        // is renamed and the panel's texts are brought up to date with it.
        bool taken = false;
        for (int i = 0; i < ComponentCount() && !taken; ++i)
            taken = Components(i) != window && Components(i)->Name() == record->SectionName;
        if (!taken) {
            window->SetName(record->SectionName);
            TOwnerPanel::UpdateChildTexts(panel);
        }
    }
    // A plain child window of its panel, without caption and border.
    window->SetParent(panel);
    // Qt hides a widget when its parent or window flags change, which is why the window is shown
    // only further down.
    window->setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    panel->FitHostedForm();
    if (functions->ImportParam && library->Has(lfImportParam)) {
        try {
            if (record) {
                // The same record can be imported more than once, since RestoreIfHosted makes a
                // window again, so both streams are rewound first. Without a record the module
                // still gets its call, with two empty streams.
                record->Param.SetPosition(0);
                record->OldParam.SetPosition(0);
                functions->ImportParam(window, &record->Param, &record->OldParam);
            } else {
                TMemoryStream param;
                TMemoryStream oldParam;
                functions->ImportParam(window, &param, &oldParam);
            }
        } catch (const Exception& e) {
            // The error is passed on with the function and module file named. The window is by
            // then in its panel and in FHostedWindows, so the usual release paths still cover it.
            throw EModuleError(e.Message(), "ImportParam", library->FileName);
        }
    }
    if (visible && window)
        window->setVisible(true);
    // Fitted a second time because module code has run since the first and may have resized the
    // window.
    panel->FitHostedForm();
    panel->SetCaption(library->ChildName);
    // The panel keeps its menu: while an operation hides the windows the bare panel is what
    // the user right-clicks (over the window the menu comes through eventFilter).
    panel->SetPopupMenu(PopupMenu1);
    ::OutputDebugString(("<SplitPanel><Placed><" + library->ClassName + "><" + window->Name() + ">").c_str());
}

void TFormSplitPanel::RestorePanel(TOwnerPanel* panel)
{
    if (!panel)
        return;
    // The record is found by the window's name and the module by its class. With no matching
    // record the window is still made, with empty parameters. A panel without a class name stays
    // as it is, and so does one whose class the catalogue does not know, because PlaceWindow
    // returns on a null entry.
    TChildForm* record = nullptr;
    if (!panel->ChildFormName.empty())
        for (int i = 0; i < FChildForms->Count() && !record; ++i)
            if (FChildForms->Get(i)->SectionName == panel->ChildFormName)
                record = FChildForms->Get(i);
    if (panel->ChildClassName.empty())
        return;
    PlaceWindow(panel, FindCatalogueEntry(panel->ChildClassName), record);
}

void TFormSplitPanel::RestoreIfHosted(TOwnerPanel* panel)
{
    // Used after a panel or its window has moved in the tree. The window is not carried along but
    // made anew by its module, so the panel ends up with another window object, filled from the
    // record.
    if (panel && panel->HostedForm())
        RestorePanel(panel);
}

void TFormSplitPanel::RemovePanel(TOwnerPanel* panel)
{
    if (!panel || !panel->parentWidget())
        return;
    ReleaseHostedWindow(panel);
    // The root only gives up its window; the tree needs it as its base.
    if (panel == FRootPanel)
        return;
    QWidget* parent = panel->parentWidget();
    auto* parentPanel = dynamic_cast<TOwnerPanel*>(parent);
    // Detached before it is freed, so the scans of the parent below no longer meet it.
    panel->setParent(nullptr);
    panel->Free();

    // The splitter and an empty sibling go with it.
    for (QWidget* control : ChildControls(parent)) {
        auto* p = dynamic_cast<TOwnerPanel*>(control);
        if (!p || (!p->HostedForm() && ChildControls(p).empty())) {
            control->setParent(nullptr);
            FreeControl(control);
        }
    }
    const std::vector<QWidget*> left = ChildControls(parent);
    // One sibling must remain to take over the parent's place. If A is removed and B holds a
    // window, the splitter goes and B is left. If B was empty too, it has just gone as well,
    // nothing is left, and the parent itself becomes an empty leaf.
    if (left.size() != 1) {
        char line[96];
        std::snprintf(line, sizeof line, "<SplitPanel><RemovePanel><ParentControl.ChildCount=%d>",
                      static_cast<int>(left.size()));
        ::OutputDebugString(line);
        return;
    }
    QWidget* sibling = left.front();
    const std::vector<QWidget*> grandChildren = ChildControls(sibling);
    if (!grandChildren.empty()) {
        // The sibling was split itself: its controls move up into the parent.
        TAlignSuspender suspend(parent);
        for (QWidget* child : grandChildren) {
            if (auto* splitter = dynamic_cast<TSplitter*>(child)) {
                // The alignment is parked in the tag and switched off while the controls change
                // parent; the second loop needs it to put each splitter back on its side.
                splitter->SetTag(splitter->Align());
                splitter->SetAlign(alNone);
            }
            // Read before the move, because Qt hides a widget when it gets a new parent.
            const bool shown = child->isVisibleTo(sibling);
            child->setParent(parent);
            child->setVisible(shown);
        }
        for (QWidget* control : ChildControls(parent)) {
            if (auto* p = dynamic_cast<TOwnerPanel*>(control)) {
                RestoreIfHosted(p);
            } else if (auto* splitter = dynamic_cast<TSplitter*>(control)) {
                const auto align = static_cast<TAlign>(splitter->Tag());
                // A splitter belongs after the panel docked on its side, between the two parts. So
                // it is first moved to the far end: in a parent 400 high an alTop splitter starts
                // at y 400 and an alBottom one at 0. The position has to be set before the
                // alignment is switched on again.
                if (align == alTop)
                    splitter->move(splitter->x(), parent->height());
                else if (align == alBottom)
                    splitter->move(splitter->x(), 0);
                else if (align == alLeft)
                    splitter->move(parent->width(), splitter->y());
                else if (align == alRight)
                    splitter->move(0, splitter->y());
                splitter->SetAlign(align);
                splitter->SetTag(0);
            }
        }
    } else if (auto* siblingPanel = dynamic_cast<TOwnerPanel*>(sibling); siblingPanel && parentPanel) {
        // The sibling holds only a window, so the window moves up and the parent becomes a leaf
        // again.
        TOwnerPanel::MoveHostedForm(siblingPanel, parentPanel);
        RestoreIfHosted(parentPanel);
    }
    // This comes last, since Qt destroys a widget's children with it: whatever was to survive must
    // have moved up by now.
    sibling->setParent(nullptr);
    FreeControl(sibling);
    AlignTree(parent);
}

void TFormSplitPanel::SetupWindow(TOwnerPanel* panel)
{
    // Each reason for which no set-up can be opened has its own text: an empty panel, a window
    // without a class name, a class the catalogue does not know, and a module without a set-up
    // function.
    if (!panel)
        return;
    if (!panel->HostedForm()) {
        TopmostBox(32538);
        return;
    }
    if (panel->ChildClassName.empty()) {
        TopmostBox(32539);
        return;
    }
    TLibInfo* entry = FindCatalogueEntry(panel->ChildClassName);
    if (!entry) {
        TopmostBox(32541);
        return;
    }
    TLibFunctions* functions = entry->GetFunctions();
    if (functions && functions->SetupParam && entry->Has(lfSetupParam))
        functions->SetupParam(dynamic_cast<TForm*>(panel->HostedForm()));
    else
        TopmostBox(32540);
}

void TFormSplitPanel::DestroyHostedWindows()
{
    std::vector<QPointer<TForm>> windows;
    // The list is emptied before the first window is freed, so code that runs during Free finds no
    // half-destroyed windows in it. The pointers turn null if freeing one window takes another
    // along.
    windows.swap(FHostedWindows);
    for (const QPointer<TForm>& w : windows)
        if (w)
            w->Free();
}

void TFormSplitPanel::Clear()
{
    if (!FRootPanel)
        return;
    // The children are read afresh after each removal instead of walking a list taken at the
    // start. Windows destroyed along with their panels turn null in FHostedWindows; the root
    // panel's own window is no layout control and is left to DestroyHostedWindows.
    for (std::vector<QWidget*> controls = ChildControls(FRootPanel); !controls.empty();
         controls = ChildControls(FRootPanel)) {
        controls.front()->setParent(nullptr);
        FreeControl(controls.front());
    }
    DestroyHostedWindows();
    FModified = true;
    FRootPanel->HostClientWidth = 0;
    FRootPanel->HostClientHeight = 0;
    TOwnerPanel::UpdateChildTexts(FRootPanel);
    FRootPanel->SetPopupMenu(PopupMenu1);
}

// ---- views ---------------------------------------------------------------------------------

std::string TFormSplitPanel::LayoutFile(const std::string& viewName) const
{
    // An empty result means that no path inside the view folder could be formed for the name;
    // callers test for it before they read or write.
    return FileInsideFolder(FChildForms->Folder(), viewName + ".tcr").value_or(std::string());
}

void TFormSplitPanel::LoadView(TViewItemData* record)
{
    Clear();
    // Has to follow Clear, which marks the layout as changed.
    FModified = false;
    FCurrentView = record;
    // The record is attached first because GetGroup and GetName below read from it.
    FViewItem->Attach(record);
    TMultiViewData* group = FViewItem->GetGroup();
    FChildForms->SetFolder(group ? group->ViewPath : std::string());
    const std::string name = FViewItem->GetName();
    // For a view named "Main" the layout is looked for as Main.tcr in the view's folder, then as
    // Default/Main.tcr below it. If neither exists it is built from the window rectangles in
    // Main.ini.
    std::string file = LayoutFile(name);
    if (file.empty() || !FileExists(file)) {
        file = FileInsideFolder(FChildForms->Folder(), "Default/" + name + ".tcr").value_or(std::string());
        if (!file.empty() && !FileExists(file))
            file.clear();
    }
    // The records must be open before the layout is read, because RestorePanel looks up each
    // window's parameters in them.
    FChildForms->Open(name + ".ini");
    if (!file.empty())
        ReadLayout(file);
    else if (!LayoutFromWindows())
        TopmostBox(NoLayoutText, NoLayoutCaption);
}

void TFormSplitPanel::LoadLayoutOf(const std::string& viewFile, bool splitView)
{
    Clear();
    FModified = false;
    FCurrentView = nullptr;
    FViewItem->Attach(nullptr);
    // The path gives both folder and name: "views/Main.ini" leads to the folder "views/", the
    // layout Main.tcr and the records Main.ini. No view is attached, and when there are no windows
    // to build from the panel stays undivided without a message.
    const std::filesystem::path chosen(viewFile);
    FChildForms->SetFolder(chosen.parent_path().string() + "/");
    const std::string name = chosen.stem().string();
    const std::string file = LayoutFile(name);
    FChildForms->Open(name + ".ini");
    if (splitView && !file.empty() && FileExists(file))
        ReadLayout(file);
    else
        LayoutFromWindows();
}

bool TFormSplitPanel::LayoutFromWindows()
{
    if (FChildForms->Count() == 0)
        return false;
    FChildForms->BuildSplitTree();
    const ChildFormSplitTree* root = FChildForms->SplitRoot();
    if (!root)
        return false;
    // The windows' rectangles are the view's client pixels; the panels take this window's.
    AlignTree(FRootPanel);
    // A view recorded 1000 wide and shown in a root panel 1500 wide gives 1.5, so a window 400
    // wide gets a panel of 600. The root must have been laid out first, or its width would be
    // stale. A recorded size of 0 gives a scale of 1 instead of a division by zero.
    const double scaleX =
        FChildForms->ClientWidth > 0 ? static_cast<double>(FRootPanel->width()) / FChildForms->ClientWidth : 1.0;
    const double scaleY =
        FChildForms->ClientHeight > 0 ? static_cast<double>(FRootPanel->height()) / FChildForms->ClientHeight : 1.0;
    SplitLikeNode(FRootPanel, root, scaleX, scaleY);
    AlignTree(FRootPanel);
    // Each panel keeps the proportions of this window when it is resized.
    std::function<void(QWidget*)> store = [&](QWidget* control) {
        // Inner panels are recorded as well as leaves, each with its own size against the size of
        // this whole window. This has to follow the last AlignTree, when the sizes are settled.
        if (auto* panel = dynamic_cast<TOwnerPanel*>(control)) {
            panel->FrameWidth = panel->width();
            panel->FrameHeight = panel->height();
            panel->HostClientWidth = width();
            panel->HostClientHeight = height();
        }
        for (QWidget* child : ChildControls(control))
            store(child);
    };
    store(FRootPanel);
    // The windows come last, so each is created into a panel that already has its final size.
    for (TOwnerPanel* panel : CollectLeafPanels(FRootPanel))
        RestorePanel(panel);
    return true;
}

void TFormSplitPanel::SplitLikeNode(TOwnerPanel* panel, const ChildFormSplitTree* node, double scaleX, double scaleY)
{
    if (!panel || !node)
        return;
    if (node->IsLeaf()) {
        TChildForm* record =
            node->Index >= 0 && node->Index < FChildForms->Count() ? FChildForms->Get(node->Index) : nullptr;
        // SaveView writes an empty panel as a "TMDIChild", so such a record gives the panel no
        // names and RestorePanel leaves it empty. Its fixed-size flags still count.
        if (record && record->ClassName != "TMDIChild") {
            panel->ChildFormName = record->SectionName;
            panel->ChildClassName = record->ClassName;
        }
        if (record) {
            panel->FixedWidth = record->FixedWidth;
            panel->FixedHeight = record->FixedHeight;
        }
        return;
    }
    // Stacked parts split off from the top, parts side by side from the left; the last part
    // fills what is left.
    const bool stacked = node->Kind == 'H';
    std::vector<const ChildFormSplitTree*> parts(node->Nodes.begin(), node->Nodes.end());
    std::sort(parts.begin(), parts.end(), [stacked](const ChildFormSplitTree* a, const ChildFormSplitTree* b) {
        return stacked ? a->Bounds.Top < b->Bounds.Top : a->Bounds.Left < b->Bounds.Left;
    });
    TOwnerPanel* rest = panel;
    // N parts need N-1 splits, each cutting the next part off what is left. Three stacked parts of
    // 100, 200 and 300 at scale 1 give first 100 and a rest, then 200 from that rest, and the
    // third takes what remains, including any rounding or splitter thickness.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        TOwnerPanel::SplitOwnerPanel(this, rest, PopupMenu1, stacked ? alTop : alLeft);
        TOwnerPanel* first = nullptr;
        TOwnerPanel* second = nullptr;
        for (QWidget* control : ChildControls(rest))
            if (auto* part = dynamic_cast<TOwnerPanel*>(control))
                (part->Align() == alClient ? second : first) = part;
        if (!first || !second)
            return;
        const TRect& b = parts[i]->Bounds;
        // Adding 0.5 rounds to the nearest pixel: 33 at scale 1.5 is 49.5 and becomes 50. The
        // minimum of 1 keeps a part from vanishing when its rectangle is empty or scaled down to
        // nothing.
        if (stacked)
            first->resize(first->width(), std::max(1, static_cast<int>((b.Bottom - b.Top) * scaleY + 0.5)));
        else
            first->resize(std::max(1, static_cast<int>((b.Right - b.Left) * scaleX + 0.5)), first->height());
        // Both parts need their real sizes before either is split further.
        AlignTree(rest);
        SplitLikeNode(first, parts[i], scaleX, scaleY);
        rest = second;
    }
    SplitLikeNode(rest, parts.back(), scaleX, scaleY);
}

void TFormSplitPanel::ReadLayout(const std::string& file)
{
    try {
        // A failed read is logged and not passed on. Whatever panels were made up to then go
        // through the same scaling and restoring as a complete layout.
        ResCtrl->LoadFromFile(FRootPanel, this, file, sofText);
    } catch (const std::exception& e) {
        ::OutputDebugString(
            ("<SplitPanel><LoadFileError><Message=" + std::string(e.what()) + "><File=" + file + ">").c_str());
    }
    // The layout read takes the proportions of this window.
    AlignTree(FRootPanel);
    TOwnerPanel::ScaleTree(FRootPanel);
    AlignTree(FRootPanel);
    for (TOwnerPanel* panel : CollectLeafPanels(FRootPanel))
        RestorePanel(panel);
}

void TFormSplitPanel::SaveView(TViewItemData* record, int width, int height, const std::string& asFile)
{
    FCurrentView = record;
    FViewItem->Attach(record);
    TMultiViewData* group = FViewItem->GetGroup();
    // A window that stays in the layout keeps the link groups it had in the view.
    std::map<std::string, std::pair<std::uint32_t, std::int8_t>> links;
    // The link groups are collected by window name before the records are cleared below, which
    // would lose them. Records with group 0 have no link to keep.
    for (int i = 0; i < FChildForms->Count(); ++i)
        if (const TChildForm* child = FChildForms->Get(i); child->GroupIndex != 0)
            links[child->SectionName] = {child->GroupIndex, child->ActionType};
    FChildForms->SetFolder(group ? group->ViewPath : std::string());
    FChildForms->Clear();
    std::string name = FViewItem->GetName();
    if (!asFile.empty()) {
        const std::filesystem::path chosen(asFile);
        // Saving under another file redirects both the records and the layout file, since
        // LayoutFile works from the folder set here.
        FChildForms->SetFolder(chosen.parent_path().string() + "/");
        name = chosen.stem().string();
    }

    const std::vector<TOwnerPanel*> leaves = CollectLeafPanels(FRootPanel);
    // With splitters of thickness 0 the panels' rectangles meet without gaps, so the recorded
    // bounds divide the whole area.
    SetSplitterThickness(FRootPanel, 0);
    std::vector<TForm*> placeholders;
    struct Cleanup {
        TFormSplitPanel* self;
        std::vector<TForm*>& placeholders;
        ~Cleanup()
        {
            // Runs on every way out, exceptions included, so neither zero-width splitters nor the
            // blank windows outlast the save.
            SetSplitterThickness(self->FRootPanel, 3);
            self->FChildForms->Clear();
            for (TForm* p : placeholders)
                p->Free();
        }
    } cleanup{this, placeholders};

    int placeholderNumber = 0;
    for (TOwnerPanel* panel : leaves) {
        auto child = std::make_unique<TChildForm>();
        // The position is taken relative to this window, not to the parent panel: a panel at (0,
        // 50) inside one at (200, 0) is recorded at (200, 50).
        const QPoint origin = panel->mapTo(this, QPoint(0, 0));
        child->Bounds = Bounds(origin.x(), origin.y(), panel->width(), panel->height());
        child->FixedWidth = panel->FixedWidth;
        child->FixedHeight = panel->FixedHeight;
        if (auto* window = dynamic_cast<TForm*>(panel->HostedForm())) {
            child->SectionName = window->Name();
            child->ClassName = WindowClassName(window);
            child->WindowState = 0;
            child->Form = window;
            if (const auto link = links.find(child->SectionName); link != links.end()) {
                child->GroupIndex = link->second.first;
                child->ActionType = link->second.second;
            }
        } else {
            // An empty panel is written as a blank window of its own name.
            auto* blank = new TMDIChild(this);
            // The first empty panel is called MDIChild and the next ones MDIChild_1, MDIChild_2
            // and so on. The counter runs on from panel to panel, and a name already borne by
            // another component is passed over.
            std::string blankName = "MDIChild";
            for (;;) {
                bool taken = false;
                for (int i = 0; i < ComponentCount() && !taken; ++i)
                    taken = Components(i) != blank && Components(i)->Name() == blankName;
                if (!taken)
                    break;
                blankName = "MDIChild_" + std::to_string(++placeholderNumber);
            }
            blank->SetName(blankName);
            placeholders.push_back(blank);
            child->SectionName = blankName;
            child->ClassName = "TMDIChild";
        }
        FChildForms->Add(std::move(child));
    }

    // A view file of version 0 reads as no view at all: the version the view had (the default
    // for a new one) is kept.
    TViewSizes block;
    block.Version = FChildForms->Version != 0 ? FChildForms->Version : DefaultViewVersion;
    // The message is sent, not posted, because the frame fills a block on this stack and it must
    // be complete on return. Without a frame or an answer no view file is written; the layout file
    // below is written either way.
    const LRESULT answered =
        FFrame ? ::SendMessage(FFrame->Handle(), FM_CLIENTSIZES, 0, reinterpret_cast<LPARAM>(&block)) : 0;
    if (answered) {
        if (block.Version == 0)
            block.Version = DefaultViewVersion;
        FChildForms->SetSizes(block);
        FChildForms->SetFileName(name + ".ini");
        FChildForms->Pattern = 1;
        FChildForms->BorderStyle = 0;
        FChildForms->FrameMode = -1;
        FChildForms->AutoAlign = false;
        FChildForms->CanResize = false;
        FChildForms->TabSheets = false;
        FChildForms->BuildSplitTree();
        FChildForms->CollectChildParam();
        FChildForms->CheckSize(width, height);
        FChildForms->Write();
    }
    // Done here as well as in the cleanup, because the layout file is written next and must hold
    // the normal splitter thickness, not 0.
    SetSplitterThickness(FRootPanel, 3);
    if (const std::string file = LayoutFile(name); !file.empty())
        SaveHostFile(file, [&] { ResCtrl->SaveToFile(FRootPanel, this, file, sofText); });
    // Reached only if nothing above threw, so a save broken off by an exception leaves the layout
    // marked as it was.
    FModified = false;
}
