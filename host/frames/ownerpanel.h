// The building blocks of the split panel window: TOwnerPanel, a panel that hosts at most one
// module window and divides into two panels with a TSplitter between them; TSplitter, a bar
// that resizes the panel before it when dragged. A panel keeps its placement (its size and
// the size of the window it lay in) in eight stored properties, so that a layout read back
// into a window of another size keeps its proportions.
#pragma once

#include "components/align.h"
#include "platform/ui/colors.h"
#include "platform/ui/component.h"

#include <QtCore/QPointer>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QWidget>

#include <functional>
#include <string>

class QMenu;

class TForm;

class TSplitter : public QWidget, public TComponent {
public:
    explicit TSplitter(TComponent* owner);
    ~TSplitter() override;

    TAlign Align() const { return ControlAlign(this); }
    void SetAlign(TAlign align) { SetControlAlign(this, align); }
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    // The control the bar resizes: the one aligned to the same side just before it.
    QWidget* ResizedControl() const;

    // Asked before each step of a drag (accept may be cleared); told when a drag ended.
    std::function<void(TSplitter* sender, int& newSize, bool& accept)> OnCanResize;
    std::function<void(TSplitter* sender)> OnMoved;

    // Drags the bar by (dx, dy) as the mouse does, from press to release.
    void DragBy(int dx, int dy);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Step(int dx, int dy);

    TColor FColor = clBtnFace;
    bool FDragging = false;
    QPoint FLast;
};

class TOwnerPanel : public QWidget, public TComponent {
public:
    explicit TOwnerPanel(TComponent* owner);
    ~TOwnerPanel() override;

    TAlign Align() const { return ControlAlign(this); }
    void SetAlign(TAlign align) { SetControlAlign(this, align); }
    std::string Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }

    // The form the panel lies in, and its parent when that is an owner panel.
    TForm* HostForm() const;
    TOwnerPanel* ParentOwnerPanel() const;
    QWidget* HostedForm() const { return FHostedForm; }
    bool MouseOver() const { return FMouseOver; }
    bool SplitterDragging() const { return FSplitterDragging; }
    TSplitter* HookedSplitter() const { return FHookedSplitter; }

    // Stored placement.
    int FrameWidth = 0;
    int FrameHeight = 0;
    int HostClientWidth = 0;
    int HostClientHeight = 0;
    bool FixedWidth = false;
    bool FixedHeight = false;
    std::string ChildFormName;
    std::string ChildClassName;

    // The panel takes the window (the one it hosted before is destroyed after the texts show
    // the new one); null hosts nothing.
    static void SetHostedForm(TOwnerPanel* panel, QWidget* window);
    // The target takes the source's window; the source hosts nothing.
    static void MoveHostedForm(TOwnerPanel* source, TOwnerPanel* target);
    // Lets go of the hosted window without destroying it.
    QWidget* TakeHostedForm();
    static void UpdateChildTexts(TOwnerPanel* panel);
    static void ScaleToHost(TOwnerPanel* reference, TOwnerPanel* panel);
    static void ScaleTree(TOwnerPanel* panel);
    // Lays the hosted window over the panel: the panel's size, but never below the window's
    // minimum size; what then lies outside the panel is reached with the panel's scroll bars.
    void FitHostedForm();
    // The panel's scroll bars (null before the first need of one).
    QScrollBar* HorizontalScrollBar() const { return FHorizontal; }
    QScrollBar* VerticalScrollBar() const { return FVertical; }
    void ShowHighlight(bool on);
    bool Highlighted() const { return FHighlight; }
    // While a set-up operation is chosen the hosted window stays painted and lets the mouse
    // through to the panel; a mark over it shows the highlight and the panel's text.
    void ShowOperation(bool on);
    bool OperationShown() const { return FOperation; }
    // Divides parent in two: a first panel aligned to the given side, a splitter beside it and a
    // second panel filling the rest. Nothing for a missing owner or parent or another alignment.
    static void SplitOwnerPanel(TComponent* owner, TOwnerPanel* parent, QMenu* menu, TAlign align);

    // Registers TOwnerPanel and TSplitter with the component streams (once).
    static void RegisterClasses();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void HookSplitter(TSplitter* splitter);
    void UnhookSplitter();
    QScrollBar* ScrollBar(Qt::Orientation orientation);

    std::string FCaption;
    TColor FColor = clBtnFace;
    QPointer<QMenu> FPopupMenu;
    QPointer<QWidget> FHostedForm;
    QPointer<QScrollBar> FHorizontal;
    QPointer<QScrollBar> FVertical;
    bool FFitting = false;
    bool FRefitPosted = false;
    // Refits in a row that the window undid by sizing itself again; past a few the window keeps
    // the size it insists on (a window that keeps its own proportions, say) until the panel
    // itself changes.
    int FUndoneRefits = 0;
    QPointer<TSplitter> FHookedSplitter;
    std::function<void(TSplitter*, int&, bool&)> FSavedCanResize;
    std::function<void(TSplitter*)> FSavedMoved;
    bool FSplitterDragging = false;
    bool FMouseOver = false;
    bool FHighlight = false;
    bool FOperation = false;
    QPointer<QWidget> FMark;
    void UpdateMark();
};

// The language text a panel without a window shows.
inline constexpr int EmptyPanelText = 32290;
