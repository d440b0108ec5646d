// Alignment of child controls as the class library lays them out: a control aligned to a side
// of its parent keeps its own extent across that side, spans the parent's remaining space along
// it and takes that strip away from the space left for the next one. Top strips go first (in
// order of their Top), then bottom, left and right strips, then the client control fills what
// is left. The parent re-aligns when it or an aligned child changes size or visibility.
#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

TAlign ControlAlign(const QWidget* control);
// Stores the alignment and re-aligns the parent.
void SetControlAlign(QWidget* control, TAlign align);

// Lays out the aligned children of parent now (unless alignment is suspended).
void AlignControls(QWidget* parent);

// Visible in the class library's sense: not hidden on purpose (a child of a parent that is
// not shown yet counts as visible).
bool ControlVisible(const QWidget* control);

// Suspends the alignment of a parent for its lifetime (nestable); re-aligns at the end.
class TAlignSuspender {
public:
    explicit TAlignSuspender(QWidget* parent);
    ~TAlignSuspender();
    TAlignSuspender(const TAlignSuspender&) = delete;
    TAlignSuspender& operator=(const TAlignSuspender&) = delete;

private:
    QPointer<QWidget> parent_; // may go while suspended
};
