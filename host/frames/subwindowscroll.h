// Scroll bars for a subwindow of the frame's client that is smaller than its window's minimum
// size: the window keeps its minimum, the bars move it under the subwindow's contents, and the
// part outside the contents is not painted over the subwindow's caption or border.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QWidget>

class QMdiSubWindow;

class TSubWindowScroller : public QObject {
public:
    // Watches the subwindow for the rest of its life (the scroller is its child).
    static TSubWindowScroller* Attach(QMdiSubWindow* sub);
    static TSubWindowScroller* Of(QMdiSubWindow* sub);

    QScrollBar* HorizontalScrollBar() const { return FHorizontal; }
    QScrollBar* VerticalScrollBar() const { return FVertical; }
    // Lays the subwindow's window over its contents again, with bars where it does not fit.
    void Fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TSubWindowScroller(QMdiSubWindow* sub);
    QScrollBar* ScrollBar(bool across);
    void PostFit();

    QMdiSubWindow* FSub;
    QPointer<QWidget> FWatched;
    QPointer<QScrollBar> FHorizontal;
    QPointer<QScrollBar> FVertical;
    bool FFitting = false;
    bool FPosted = false;
    bool FScrolled = false;
    int FUndoneRefits = 0;
};
