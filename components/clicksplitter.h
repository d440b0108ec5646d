// A splitter bar with a handle: it sits between two aligned controls of its parent and resizes
// the one it belongs to by dragging; a click released on the handle (a coloured strip with two
// small arrows) collapses that control to nothing or restores it to its remembered size, and
// the arrows point the way the next click moves the bar.
#pragma once

#include "components/align.h"
#include "components/componentstreams.h"
#include "platform/ui/colors.h"
#include "platform/ui/component.h"

#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <string>

enum TClickOrientation { coLeft, coRight, coUp, coDown };
enum TDirection { diLeft, diRight, diUp, diDown };
enum THandleAlign { haLeft, haCenter, haRight };
enum TResizeStyle { rsNone, rsLine, rsPattern, rsUpdate };

class TUPClickSplitter : public QWidget, public TComponent {
public:
    static constexpr const char* kVersion = "20040903";
    static constexpr int kMinHandledExtent = 7;

    explicit TUPClickSplitter(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TUPClickSplitter() override;

    // alNone and alClient raise Exception and leave the alignment as it was.
    TAlign Align() const { return ControlAlign(this); }
    void SetAlign(TAlign align);
    bool Handled() const { return handled_; }
    void SetHandled(bool handled);
    int HandleSize() const { return handleSize_; }
    void SetHandleSize(int size);
    THandleAlign HandleAlign() const { return handleAlign_; }
    void SetHandleAlign(THandleAlign align);
    TColor HandleColor() const { return handleColor_; }
    void SetHandleColor(TColor color);
    TResizeStyle ResizeStyle() const { return resizeStyle_; }
    void SetResizeStyle(TResizeStyle style) { resizeStyle_ = style; }
    // Setting a colour stops taking the parent's.
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool on);
    int MinSize() const { return minSize_; }
    void SetMinSize(int size) { minSize_ = size < 1 ? 1 : size; }
    std::string Version() const { return kVersion; }
    void SetVersion(const std::string&) { }
    // A handled bar narrower (lower) than 7 is refused with Exception.
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetWidth(int width);
    void SetHeight(int height);

    TClickOrientation ClickOrientation() const { return orientation_; }
    void SetClickOrientation(TClickOrientation orientation);
    // True while the arrows point toward the neighbour, which is then open.
    bool IsAligned() const;
    // The controls before and after the bar, found again on loading and on each align change.
    QWidget* ControlBefore() const { return before_; }
    QWidget* ControlAfter() const { return after_; }
    // The control the bar resizes.
    QWidget* ResizedControl() const;
    // The first visible, enabled control of the parent just outside the bar on that side.
    QWidget* FindControl(TDirection direction) const;
    // Finds the neighbours and sets the cursors and orientation as loading does.
    void Loaded();

    // The handle's extent along the bar.
    int HandleStart() const;
    int HandleEnd() const { return HandleStart() + handleSize_; }
    bool MouseInHandle(const QPoint& pos) const;
    // Clicks the handle's centre by program.
    void HandleClick();
    // Ends a drag: the feedback line goes and the size stays as it was.
    void StopSizing();

    // The control's size the next restore gives back.
    int RememberedSize() const { return rememberedSize_; }

    TEvent<void(TUPClickSplitter* sender, int& newSize, bool& accept)> OnCanResize;
    TEvent<void(TUPClickSplitter* sender)> OnMoved;
    TEvent<void(TUPClickSplitter* sender)> OnPaint;

    // The arrow image of an orientation (drawn transparently).
    static const QImage& ArrowImage(TClickOrientation orientation);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class FeedbackLine;

    bool Vertical() const; // a left/right bar
    void AssignControl();
    void ChooseOrientation();
    void CalcSplitSize(int x, int y);
    bool DoCanResize(int& newSize);
    void UpdateControlSize();
    void DrawLine();
    void Press(const QPoint& pos);
    void Release(const QPoint& pos);
    int ControlSize(const QWidget* control) const;
    TColor EffectiveColor() const;

    bool handled_ = true;
    int handleSize_ = 80;
    THandleAlign handleAlign_ = haCenter;
    TColor handleColor_ = clActiveCaption;
    TResizeStyle resizeStyle_ = rsPattern;
    TColor color_ = clWindow;
    bool parentColor_ = true;
    int minSize_ = 30;
    TClickOrientation orientation_ = coLeft;

    QPointer<QWidget> before_;
    QPointer<QWidget> after_;
    QPointer<QWidget> control_; // being resized between press and release
    QPoint downPos_;
    bool downInHandle_ = false;
    int split_ = 0;
    int newSize_ = 0;
    int maxSize_ = 0;
    int oldSize_ = -1;
    int rememberedSize_ = 0;
    FeedbackLine* line_ = nullptr;
    bool lineVisible_ = false;
    QPointer<QWidget> keyWatched_;
};

// Makes the splitter known to component streams as "TUPClickSplitter".
void RegisterClickSplitterClass();
