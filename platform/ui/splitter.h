// TSplitter: a bar between aligned controls. Dragging it resizes the control it is aligned
// against (the visible sibling of the same Align whose edge touches the bar's outer side: below
// an alBottom bar, above an alTop one, left of alLeft, right of alRight), never below MinSize
// and never so far that the client control keeps less than MinSize. OnMoved tells when a drag
// has moved it.
#pragma once

#include "platform/ui/wincontrol.h"

class PLAT_API TSplitter : public TWinControlOf<QWidget> {
public:
    explicit TSplitter(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TSplitter() override;

    int MinSize() const { return minSize_; }
    void SetMinSize(int size) { minSize_ = size < 1 ? 1 : size; }
    // The control the bar resizes; none when nothing touches it.
    QWidget* Target() const;
    // Moves the bar by delta pixels (down or right positive) as a drag does; false when it
    // cannot move.
    bool MoveBy(int delta);

    TNotifyEvent OnMoved;

protected:
    void enterEvent(QEnterEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool Vertical() const; // a bar across the parent's height (alLeft, alRight)
    int minSize_ = 30;
    bool dragging_ = false;
    bool moved_ = false;
    QPoint last_;
};
