// TVantoro: the host's MDI frame. It shows the module windows of one view at a time in its MDI
// client, switches views (reusing open and sleeping windows), keeps a frame file of its own
// with its view group and band items, answers the frame messages that the host, the split
// panel, the set-up window and the modules send it, and asks the host before it closes.
//
// The MDI client is a QMdiArea named "MDIClient"; module windows live in its subwindows. The
// client subclass sees subwindows created, the client resized and painted and the active window
// change; an event filter on the active child follows its closing, moves and resizes, holding it
// inside the client and snapping it when a drag ends.
//
// TVantoro's members live in five sources: vantoro.cpp (set-up, naming, the frame file, bands,
// short cuts and closing), vantoro_viewswitch.cpp (views and view switching),
// vantoro_messages.cpp (the window procedure, the client and child hooks, the active child and
// the zoom), vantoro_setup.cpp (the set-up modes, the split tool bar, auto align's snapping and
// clamping) and vantoro_links.cpp (link groups, group display, the set-up window).
#pragma once

#include "host/frames/bandconfig.h"
#include "host/frames/childforms.h"
#include "common/base/multiview.h"
#include "platform/core/streams.h"
#include "platform/ui/colors.h"
#include "platform/ui/form.h"

#include <functional>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtWidgets/QMdiArea>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QPainter;
class QToolBar;
class QToolButton;
class QWindow;
class TBandAgent;
class THotkeyPreviewer;
class TLibInfo;
class TMultiViewData;
class TSyncList;
class TVantoro;
struct TWMKey;
namespace deskapi {
struct THotkeyRegistration;
}

// The frame's MDI client. Its overrides stand in for the replaced window procedure of the
// client window: they report resizes, paint the desktop picture and the active child's mark,
// and see subwindows being created.
class TMDIClientArea : public QMdiArea {
public:
    explicit TMDIClientArea(TVantoro* frame);

protected:
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TVantoro* FFrame;
};

// The frame's mark around the active child: the closed line's corners for a child with bounds
// (client coordinates) and a border width w.
TRect ActiveFrameMark(const TRect& bounds, int w);

class TVantoro : public TForm {
public:
    explicit TVantoro(TComponent* application);
    ~TVantoro() override;

    // ---- frame set-up, naming, frame file ----
    void SetFrameName(const std::string& name);
    void ReloadFrameFile();
    void LoadFrameFile();
    void SaveFrameFile();
    std::string FrameFileName(const std::string& name) const;
    // The file name of the view the frame shows when no view of its group is current: "0.ini"
    // for the first frame; a further frame keeps one of its own ("0_<suffix>.ini", its name's
    // suffix), so that no frame's layout is written over another's.
    std::string OwnViewFileName() const;
    void SetShowCaption(bool on);
    void SetShowBand(bool on);
    // Saved bounds, fitted into the host's work area (the window frame too, once it is known).
    void PlaceWithinWorkArea(const TRect& bounds);
    // The corner of the frame's window as the window system has it now: the form's own Left and
    // Top still count the margins the window had before its border was taken away or given back
    // until it next moves.
    QPoint FrameCorner() const;
    // ---- bands ----
    void CreateBands();
    void RemoveBands();
    int BandCount() const;
    TBandConfig* BandAt(int index) const;
    void ShowBandItem(const std::string& name, bool on);
    // Registers (record) or removes (null) a window's hot-key notice; the previewer's answer.
    int HotkeyNotice(TComponent* window, const deskapi::THotkeyRegistration* record);
    void RaiseDialogs();
    void ApplyLanguage();
    void MenuItemClick(QAction* item);
    // The frame's short cuts: frame hot keys, its hot-key receivers, the active module.
    void FormShortCut(TWMKey* key, bool* handled);
    bool HandleFrameHotkey(const TWMKey* key);
    // A key of the user's hot-key sets (快速鍵設定) brings the frame's window of its kind forward.
    bool BringForwardByChordKey(const TWMKey* key);
    void ViewSelect02Click() { }
    void ViewSelect03Click(QToolButton* button);
    void SingleWindowListClick(QAction* item);

    // ---- views ----
    void SwitchView(TViewItem* item);
    void SelectViewByName(const std::string& name);
    TViewItemData* GetCurrentViewRecord() const;
    void SaveCurrentView(const TChildForms* source);
    bool GetClientSizes(TViewSizes* block);
    bool ApplyViewProperties(const TChildForms* view);
    void ArrangeChildren();
    void ApplyChildParams();
    void DestroyLiveChildren(std::vector<QPointer<TForm>>& list);
    void DestroySleepingChildren(std::vector<std::unique_ptr<TChildForm>>& list);
    void DestroyAllChildren();
    void DuplicateActiveChild();
    void ChildLibClick(QAction* item);

    // ---- set-up modes and the split tool bar ----
    void SetupViewClick();
    void SplitPanelClick();
    void AutoAlignClick();
    void FreeStyleClick();
    void ExitViewSetupClick();
    void SaveViewToFileClick();
    void ViewSaveAsClick();
    void ClearPanelClick();
    void BtnUnSelectClick() { SplitToolClick(0); }
    void BtnDeletePanelClick() { SplitToolClick(1); }
    void BtnSplitHorizontalClick() { SplitToolClick(2); }
    void BtnSplitVerticalClick() { SplitToolClick(3); }
    void BtnWindowSetupClick() { SplitToolClick(5); }
    void BtnNewWindowClick();
    void PressToolButton(int n);
    // Auto align: the active child snaps to the client's edges and to its neighbours when a
    // drag or resize ends, and a moving child is held inside the client (screen rectangle).
    void SnapActiveChild();
    bool ClampMovingChild(TRect& rect);

    // ---- link groups and group display ----
    TChildForm* FillLinkMailboxes(TForm* child, const TSyncList* list);
    void NotifyLinkReceivers(TChildForm* record, TForm* sender, const TSyncList* list);
    void GroupDispClick();
    void PaintGroupBlank(TForm* window);
    void SetupGroupClick();
    void OpenLinkSetup(TForm* form, TMultiViewData* group, int mode, const std::string& caption = std::string());
    const TSyncList& LinkMailbox(int index) const { return *FLinkMailboxes[index]; }

    // ---- the active child, zoom, the client area ----
    TForm* FindActiveChild();
    void TrackActiveChild();
    void UnhookActiveChild();
    void HookClient();
    void UnhookClient();
    void DrawActiveFrame(TForm* window, TColor colour);
    void ToggleZoom();
    void RelayToChildren(UINT msg, WPARAM wParam, LPARAM lParam);

    // ---- what the host reads ----
    TViewItem* CurrentViewItem() const { return ViewItem.get(); }
    QWidget* FocusTarget() const;
    QMdiArea* MDIClient() const { return FClient; }
    const std::string& FrameName() const { return FFrameName; }
    // Sets the caption: the text given, then " - " and the suffix of a frame named
    // Vantoro_<suffix>, which tells the frames apart on screen and in the host's menus.
    void SetFrameCaption(const std::string& base);
    const std::string& DefaultGroupName() const { return FDefaultGroupName; }
    bool ShowCaption() const { return FShowCaption; }
    bool ShowBand() const { return FShowBand; }
    bool CloseRequested() const { return FCloseRequested; }
    bool KeepFrameFile() const { return FKeepFrameFile; }
    std::int8_t Mode() const { return FMode; }
    bool Zoomed() const { return FZoomed; }
    bool GroupDisplay() const { return FGroupDisplay; }
    int SplitTool() const { return FSplitTool; }
    int PressedTool() const { return FPressedTool; }
    bool PanelViewSaved() const { return FPanelViewSaved; }
    TForm* SplitPanelWindow() const { return FSplitPanelWindow; }
    TForm* ActiveChild() const { return FActiveChild; }
    TLibInfo* ActiveLibInfo() const { return FActiveLibInfo; }
    TRect ClientArea() const { return FClientArea; }
    const std::vector<QPointer<TForm>>& LiveChildren() const { return FLiveChildren; }
    const std::vector<std::unique_ptr<TChildForm>>& SleepingChildren() const { return FSleepingChildren; }
    const std::vector<std::unique_ptr<TBandConfig>>& Bands() const { return FBands; }
    THotkeyPreviewer* HotkeyPreviewer() const { return FHotkeyPreviewer.get(); }
    // The mark drawn around the active child, when one is drawn.
    bool ActiveMarkShown() const { return FMarked; }
    TRect ActiveMark() const { return FMarkBounds; }

    // Published components.
    QWidget* ControlBar1 = nullptr;
    QToolBar* TBSplit = nullptr;
    QToolButton* SaveViewToFile = nullptr;
    QToolButton* ClearPanel = nullptr;
    QToolButton* BtnUnSelect = nullptr;
    QToolButton* BtnDeletePanel = nullptr;
    QToolButton* BtnSplitHorizontal = nullptr;
    QToolButton* BtnSplitVertical = nullptr;
    QToolButton* BtnNewWindow = nullptr;
    QToolButton* BtnWindowSetup = nullptr;
    QMenu* MenuViewSetup = nullptr;
    QAction* SplitPanel = nullptr;
    QAction* AutoAlign = nullptr;
    QAction* FreeStyle = nullptr;
    QAction* ExitViewSetup = nullptr;
    QMenu* MenuNewWindow = nullptr;
    QMenu* MenuHistLoad = nullptr;
    QAction* ViewSaveAs = nullptr;

    // The view on show and the attendants on its record and on the frame's group.
    std::unique_ptr<TChildForms> CurrentView;
    std::unique_ptr<TViewItem> ViewItem;
    std::unique_ptr<TMultiView> MultiView;

    // Counters of the pop-up copies' places, shared by every frame of the process.
    static int PopupColumn;
    static int PopupRow;
    // Asks the user for the view file a split layout goes to when no view is current; answers
    // the path, or "" when the user cancels. A file dialog unless set (tests answer it).
    static std::function<std::string(TVantoro* frame)> PickLayoutFile;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TMDIClientArea;

    // Watches the active child for its closing: a close through the window system and WM_CLOSE
    // sent to the form's handle both tell the frame.
    class TChildHook : public QObject {
    public:
        TChildHook(TVantoro* frame, TForm* child);
        ~TChildHook() override;
        TForm* Child() const { return FChild; }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        TVantoro* FFrame;
        QPointer<TForm> FChild;
        QPointer<QWidget> FWindow; // the child's subwindow (the child itself outside the client)
        int FHookId = 0;
        bool FClamping = false;
    };

    // Watches the group display's blank windows for their painting.
    class TBlankPainter : public QObject {
    public:
        explicit TBlankPainter(TVantoro* frame) : FFrame(frame) { }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        TVantoro* FFrame;
    };

    void SplitToolClick(int tool);
    // The split panel's layout into a view record, or into the view on show when none.
    void StoreSplitLayout(TViewItemData* record);
    void CloseSplitPanel();
    // TBSplit's width: all its buttons, or only those before its first separator.
    void FitSplitBar(bool all);
    LRESULT HandleLinkPull(WPARAM wParam, LPARAM lParam) const;
    void InitFields();
    void BuildComponents();
    void FormCreate();
    void FormCloseQuery(bool& canClose);
    void FormDestroy();
    void BuildModuleMenu();
    // A new frame covers the work area with its whole window: once the window manager's frame
    // is known, the inside shrinks by it.
    void FitToWorkArea();
    // Puts the frame where the border switch means it to be (inside bounds; none: where it is),
    // in the state it means.
    void PlaceAsSwitched(const QRect& bounds, Qt::WindowStates state);
    // Once the window manager shows the switched frame: placed again when it stands elsewhere
    // or lost its state (without its border, a few times at most while it has none; with it,
    // once).
    void PlaceAgainIfAside();
    static void OnLanguageNotice(void* data);
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    // The client subclass's hooks (run only while the client is hooked).
    void ClientResized(int width, int height);
    void PaintClient(QPainter& painter);
    bool DrawDesktopPicture(QPainter& painter);
    void SubWindowCreated(QWidget* subWindow);
    // The child hook's notices.
    void ChildClosing(TForm* child);
    void ActiveChildMoved();

    // Makes a module window an MDI child of this frame's client.
    void AdoptChild(TForm* form);
    // Removes a window the frame no longer shows from its lists and its view record.
    void ForgetChild(TForm* form);
    bool IsLiveChild(const TForm* form) const;
    void FreeBands();
    void WriteTimingReport(DWORD started);
    void DestroyWindowThroughModule(TForm* form, TLibInfo* entry);
    TColor FrameColour() const;
    TColor ActiveBorderColour() const;

    TMDIClientArea* FClient = nullptr;
    bool FShowCaption = true;
    // The frame's place while it had its caption, given back when the caption returns.
    QRect FCaptionBounds;
    Qt::WindowStates FCaptionState;
    // Where and how the border switch last put the frame (inside bounds), until the window
    // manager shows it, and how often it was put there again since.
    QRect FSwitchedBounds;
    Qt::WindowStates FSwitchedState;
    int FSwitchTries = 0;
    static constexpr int kMaxSwitchTries = 3;
    QPointer<QWindow> FWatchedHandle;
    bool FShowBand = true;
    bool FPanelViewSaved = false;
    bool FGroupDisplay = false;
    bool FZoomed = false;
    bool FCloseRequested = false;
    bool FKeepFrameFile = true;
    bool FClientHooked = false;
    bool FLanguageRegistered = false;
    bool FDestroying = false;
    std::string FRootFolder;
    std::string FFrameName;
    // The caption text before the frame's own mark (the application title, or the language's).
    std::string FCaptionBase;
    std::string FDefaultGroupName;
    std::int8_t FMode = 0;
    std::int8_t FSplitTool = 0;
    std::int8_t FPressedTool = 0;
    std::unique_ptr<TBandAgent> FBandAgent;
    QPointer<TForm> FSplitPanelWindow;
    QPointer<TForm> FActiveChild;
    TLibInfo* FActiveLibInfo = nullptr;
    std::vector<std::unique_ptr<TBandConfig>> FBands;
    std::vector<QPointer<TForm>> FLiveChildren;
    std::vector<std::unique_ptr<TChildForm>> FSleepingChildren;
    std::vector<std::unique_ptr<TChildForm>> FOutgoingChildren;
    std::unique_ptr<THotkeyPreviewer> FHotkeyPreviewer;
    std::unique_ptr<TChildHook> FChildHook;
    TRect FClientArea;
    // The mark drawn around the active child: its rectangle and colour; none while Marked is off.
    bool FMarked = false;
    TRect FMarkBounds;
    // The work area a new frame was placed on, until its window frame is known.
    bool FFitPending = false;
    TRect FFitArea;
    TColor FMarkColour = 0;
    std::unique_ptr<TSyncList> FLinkMailboxes[4];
    std::unique_ptr<TBlankPainter> FBlankPainter;
};

// The frame a message handle stands for, or null.
TVantoro* FrameOfHandle(HWND handle);
