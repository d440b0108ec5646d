// TFormSplitPanel: the frame's split-panel set-up window. A borderless MDI child that fills the
// frame's client area with a tree of owner panels divided by splitters; each leaf can host one
// module window. The user picks an operation (from the frame's split tool bar or this window's
// pop-up menu) and clicks a panel to apply it. A view's layout is kept as a text component file
// "<view>.tcr" beside the view file, which gets one child entry per leaf panel.
#pragma once

#include "mdichild/mdichild.h"

#include <QtCore/QPointer>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class TChildForm;
class TChildForms;
class ChildFormSplitTree;
class TLibInfo;
class TOwnerPanel;
class TResourceControl;
class TViewItem;
struct TViewItemData;

class TFormSplitPanel : public TMDIChild {
public:
    explicit TFormSplitPanel(TComponent* owner);
    ~TFormSplitPanel() override;

    void SetFrame(TForm* frame, const std::string& rootFolder);
    void LoadView(TViewItemData* record);
    // Loads the layout kept beside a view file of no view group (the frame's own view, written
    // by SaveView with asFile) when the view is a split view; else, or without layout file, the
    // layout of the view's windows as they tile (an empty one when they do not).
    void LoadLayoutOf(const std::string& viewFile, bool splitView = true);
    // asFile, when given, is the view file the layout goes to instead of the record's (its folder
    // and name; the extension is ignored): the frame's choice when no view is current.
    void SaveView(TViewItemData* record, int width, int height, const std::string& asFile = std::string());
    void Clear();

    TViewItemData* CurrentViewRecord() const { return FCurrentView; }
    // The layout was changed (an operation applied to a panel, or cleared) since it was last
    // loaded or saved.
    bool Modified() const { return FModified; }
    TOwnerPanel* RootPanel() const { return FRootPanel; }
    int Mode() const { return FMode; }
    TLibInfo* SelectedLibrary() const { return FSelectedLibrary; }
    TForm* Frame() const { return FFrame; }
    std::vector<TForm*> HostedWindows() const;
    TChildForms* ChildFormList() const { return FChildForms.get(); }
    // The layout file of a view of this window's folder; empty when the name would leave it.
    std::string LayoutFile(const std::string& viewName) const;

    // The operations on a panel.
    void ApplyMode(TOwnerPanel* panel);
    void RemovePanel(TOwnerPanel* panel);
    void PlaceWindow(TOwnerPanel* panel, TLibInfo* library, TChildForm* record);
    void RestorePanel(TOwnerPanel* panel);
    void SetupWindow(TOwnerPanel* panel);
    static std::vector<TOwnerPanel*> CollectLeafPanels(QWidget* control);

    // Menu handlers.
    void UnselectClick();
    void DeleteSplitClick();
    void HorizontalSplitClick();
    void VerticalSplitClick();
    void WindowSetupClick();
    void PopupMenu1Popup();

    QMenu* PopupMenu1 = nullptr;
    QAction* Unselect = nullptr;
    QAction* DeleteSplit = nullptr;
    QAction* HorizontalSplit = nullptr;
    QAction* VerticalSplit = nullptr;
    QAction* WindowSetup = nullptr;
    QAction* N1 = nullptr;
    TResourceControl* ResCtrl = nullptr;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads a layout file into the panel tree and re-creates the windows of its panels.
    void ReadLayout(const std::string& file);
    // A view without layout file: panels that tile the client as the view's windows do, each
    // with its window re-created. False (nothing made) when the windows do not tile.
    bool LayoutFromWindows();
    void SplitLikeNode(TOwnerPanel* panel, const ChildFormSplitTree* node, double scaleX, double scaleY);
    // Splits a panel (a new part below it, or beside it on the right) keeping its window, which
    // stays in the part that fills the rest.
    void SplitKeepingWindow(TOwnerPanel* panel, bool below);
    bool IsLeafOfThis(TOwnerPanel* panel) const;
    // The panels' captions: the window each holds, or, while a window chosen from the frame's
    // list waits for its click, where a click places it.
    void ShowPlacingHints();
    // The panel whose placed window the widget belongs to, or null.
    TOwnerPanel* PanelHosting(QWidget* widget) const;
    void MDIChildCreate();
    void MDIChildDestroy();
    void LoadCaptions();
    void LanguageSwitched();
    static void OnLanguageNotice(void* data);
    void BuildLibraryMenu();
    void CheckModeItem();
    void ReleaseHostedWindow(TOwnerPanel* panel);
    void RestoreIfHosted(TOwnerPanel* panel);
    void PostMode(int mode, WPARAM library = 0);
    TOwnerPanel* MarkedLeaf() const;
    void DestroyHostedWindows();

    TLibInfo* FSelectedLibrary = nullptr;
    std::unique_ptr<TChildForms> FChildForms;
    TOwnerPanel* FRootPanel = nullptr;
    std::vector<QPointer<TForm>> FHostedWindows;
    int FMode = 0;
    QPointer<TForm> FFrame;
    std::unique_ptr<TViewItem> FViewItem;
    TViewItemData* FCurrentView = nullptr;
    QAction* FFixedWidthItem = nullptr;
    QAction* FFixedHeightItem = nullptr;
    bool FLanguageRegistered = false;
    bool FModified = false;
    // The operation now being chosen came from a panel's menu rather than the frame's list.
    bool FChosenFromPanelMenu = false;
};
