/*
 * Lays out and drives a window area divided into nested panels with drag bars between them. A
 * bar's Step asks OnCanResize, resizes its neighbour and realigns the siblings; the parent panel
 * wraps the bar's two handlers to know that a drag is on. Each panel's resizeEvent reads that
 * flag: outside a drag it scales the tree from the stored sizes, during one it stores the new
 * size. It then fits the hosted window, whose own size changes come back through eventFilter.
 * Clicks and mode queries reach the host form as messages.
 */
#include "host/frames/ownerpanel.h"

#include "components/componentstreams.h"
#include "host/base/hostmessages.h"
#include "host/base/langtext.h"
#include "host/base/systemparam.h"
#include "host/frames/framehost.h"
#include "host/frames/splitcursors.h"
#include "platform/core/messages.h"
#include "platform/ui/form.h"

#include <QtCore/QChildEvent>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>

#include <algorithm>

#include <cmath>

// ---- TSplitter -----------------------------------------------------------------------------

TSplitter::TSplitter(TComponent* owner) : TComponent(owner)
{
    // paintEvent fills the whole bar, so Qt need not paint a background first.
    setAutoFillBackground(false);
}

TSplitter::~TSplitter() = default;

void TSplitter::SetColor(TColor color)
{
    FColor = color;
    update();
}

// Finds the neighbour by geometry alone, so the siblings must already lie edge to edge. QRect's
// bottom() and right() name the last pixel inside: a top panel at y 0 with height 100 has bottom()
// 99, and 99 + 1 matches a bar whose top is 100. Hidden siblings are passed over; null when
// nothing touches the bar.
QWidget* TSplitter::ResizedControl() const
{
    QWidget* parent = parentWidget();
    if (!parent)
        return nullptr;
    const TAlign align = Align();
    const QRect me = geometry();
    for (QObject* object : parent->children()) {
        auto* w = qobject_cast<QWidget*>(object);
        if (!w || w == this || !ControlVisible(w) || ControlAlign(w) != align)
            continue;
        const QRect r = w->geometry();
        if ((align == alTop && r.bottom() + 1 == me.top()) || (align == alBottom && r.top() == me.bottom() + 1) ||
            (align == alLeft && r.right() + 1 == me.left()) || (align == alRight && r.left() == me.right() + 1))
            return w;
    }
    return nullptr;
}

void TSplitter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), plat::ToQColor(FColor));
}

// Turns a pointer movement into a new size for the neighbour. For alBottom and alRight the control
// lies beyond the bar, so moving towards it shrinks it: a bottom control 120 high with dy 20
// becomes 100. Without a neighbour, or with another alignment, nothing happens and no handler is
// asked.
void TSplitter::Step(int dx, int dy)
{
    QWidget* control = ResizedControl();
    if (!control)
        return;
    int size = 0;
    switch (Align()) {
    case alTop:
        size = control->height() + dy;
        break;
    case alBottom:
        size = control->height() - dy;
        break;
    case alLeft:
        size = control->width() + dx;
        break;
    case alRight:
        size = control->width() - dx;
        break;
    default:
        return;
    }
    if (size < 0)
        size = 0;
    bool accept = true;
    // Must run before the resize: the handler may change the size or refuse it, and the wrapper
    // from HookSplitter raises the dragging flag that the panels read in resizeEvent.
    if (OnCanResize)
        OnCanResize(this, size, accept);
    if (!accept)
        return;
    if (Align() == alTop || Align() == alBottom)
        control->resize(control->width(), size);
    else
        control->resize(size, control->height());
    // Step does not move the bar itself; its new place comes from realigning the parent's controls
    // around the resized one.
    AlignControls(parentWidget());
}

// OnMoved closes the drag here just as a mouse release does. Step alone would leave the dragging
// flag of a hooked panel set, and later resizes would be stored as if dragged.
void TSplitter::DragBy(int dx, int dy)
{
    Step(dx, dy);
    if (OnMoved)
        OnMoved(this);
}

void TSplitter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    FDragging = true;
    // Global coordinates, because the bar moves under the pointer during the drag and positions
    // relative to it would shift with every step.
    FLast = event->globalPosition().toPoint();
}

void TSplitter::mouseMoveEvent(QMouseEvent* event)
{
    if (!FDragging)
        return;
    const QPoint now = event->globalPosition().toPoint();
    Step(now.x() - FLast.x(), now.y() - FLast.y());
    FLast = now;
}

// Only the left button ends a drag. OnMoved is told even when the pointer never moved between
// press and release, so handlers must cope with an unchanged size.
void TSplitter::mouseReleaseEvent(QMouseEvent* event)
{
    if (!FDragging || event->button() != Qt::LeftButton)
        return;
    FDragging = false;
    if (OnMoved)
        OnMoved(this);
}

// ---- TOwnerPanel ---------------------------------------------------------------------------

TOwnerPanel::TOwnerPanel(TComponent* owner) : TComponent(owner)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, true);
}

// Gives the bar its own handlers back and detaches the hosted window before QWidget's destructor
// deletes the remaining children, which would otherwise take the window with them. A window that
// lies in another parent by now is left alone.
TOwnerPanel::~TOwnerPanel()
{
    UnhookSplitter();
    // The hosted window belongs to the split panel window's list, not to the panel.
    if (FHostedForm && FHostedForm->parentWidget() == this) {
        plat::ReleaseFocusWithin(FHostedForm);
        FHostedForm->hide();
        FHostedForm->setParent(nullptr);
    }
}

void TOwnerPanel::SetCaption(const std::string& caption)
{
    FCaption = caption;
    update();
    if (FMark && FMark->isVisible())
        FMark->update();
}

void TOwnerPanel::SetColor(TColor color)
{
    FColor = color;
    update();
}

// Climbs through however many panels are nested in between. Null while the panel lies in no form
// yet, so callers have to check.
TForm* TOwnerPanel::HostForm() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* form = dynamic_cast<TForm*>(w))
            return form;
    return nullptr;
}

TOwnerPanel* TOwnerPanel::ParentOwnerPanel() const
{
    return dynamic_cast<TOwnerPanel*>(parentWidget());
}

// Brings the stored texts in line with what the panel hosts. With a window the caption stays as it
// was, since paintEvent does not draw it then; a widget that is no TComponent gives its Qt object
// name, one that is no TForm its meta-object class name.
void TOwnerPanel::UpdateChildTexts(TOwnerPanel* panel)
{
    if (!panel)
        return;
    if (QWidget* window = panel->FHostedForm) {
        const auto* component = dynamic_cast<const TComponent*>(window);
        panel->ChildFormName = component ? component->Name() : window->objectName().toStdString();
        panel->ChildClassName = dynamic_cast<TForm*>(window) ? WindowClassName(static_cast<TForm*>(window))
                                                             : std::string(window->metaObject()->className());
    } else {
        panel->SetCaption(LangText(EmptyPanelText));
        panel->ChildFormName.clear();
        panel->ChildClassName.clear();
    }
}

// The early return for the same window matters: going on would destroy the very window just set.
// The window's parent is not changed here, and FitHostedForm lays out only a window whose parent
// is the panel, so the parent has to be set separately.
void TOwnerPanel::SetHostedForm(TOwnerPanel* panel, QWidget* window)
{
    if (!panel || window == panel->FHostedForm)
        return;
    // A QPointer turns null if the old window disappears before the end, so it is not destroyed
    // twice.
    QPointer<QWidget> previous = panel->FHostedForm;
    if (previous)
        previous->removeEventFilter(panel);
    panel->FHostedForm = window;
    panel->FUndoneRefits = 0;
    if (window) {
        window->installEventFilter(panel);
        window->setAttribute(Qt::WA_TransparentForMouseEvents, panel->FOperation);
    }
    panel->UpdateMark();
    UpdateChildTexts(panel);
    if (previous) {
        if (auto* component = dynamic_cast<TComponent*>(previous.data()))
            component->Free();
        else
            delete previous.data();
    }
}

// The source lets go first, so that only one panel filters the window's events. A null or empty
// source leaves the target hosting nothing, and the target's former window is destroyed.
// TakeHostedForm does not touch the texts, hence the last call for the source.
void TOwnerPanel::MoveHostedForm(TOwnerPanel* source, TOwnerPanel* target)
{
    if (!target)
        return;
    QWidget* window = source ? source->TakeHostedForm() : nullptr;
    SetHostedForm(target, window);
    if (source)
        UpdateChildTexts(source);
}

// Undoes what SetHostedForm put on the window. The Qt parent remains the panel, so the caller must
// give the window a new one before the panel is destroyed: the destructor detaches only the window
// still held in FHostedForm.
QWidget* TOwnerPanel::TakeHostedForm()
{
    QWidget* window = FHostedForm;
    if (window) {
        window->removeEventFilter(this);
        window->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    FHostedForm = nullptr;
    UpdateMark();
    return window;
}

// Sizes the panel from its stored size times the ratio of the present host size to the reference's
// stored one: FrameWidth 200 stored for a host 800 wide gives 250 at 1000. Starting from the
// stored numbers keeps rounding from adding up over many resizes. Zero stored sizes mean no
// placement is known and leave the panel alone; an alClient panel takes its size from alignment.
void TOwnerPanel::ScaleToHost(TOwnerPanel* reference, TOwnerPanel* panel)
{
    if (!panel || !reference)
        return;
    TForm* host = reference->HostForm();
    if (!host || reference->FrameWidth <= 0 || reference->FrameHeight <= 0 || reference->HostClientWidth <= 0 ||
        reference->HostClientHeight <= 0 || panel->Align() == alClient)
        return;
    const int clientWidth = host->width();
    const int clientHeight = host->height();
    if (clientWidth == reference->HostClientWidth && clientHeight == reference->HostClientHeight)
        return;
    const double ratioX = static_cast<double>(clientWidth) / reference->HostClientWidth;
    const double ratioY = static_cast<double>(clientHeight) / reference->HostClientHeight;
    switch (panel->Align()) {
    case alLeft:
    case alRight:
        panel->resize(static_cast<int>(std::trunc(panel->FrameWidth * ratioX)), panel->height());
        break;
    case alTop:
    case alBottom:
        panel->resize(panel->width(), static_cast<int>(std::trunc(panel->FrameHeight * ratioY)));
        break;
    case alNone:
        panel->resize(static_cast<int>(std::trunc(panel->FrameWidth * ratioX)),
                      static_cast<int>(std::trunc(panel->FrameHeight * ratioY)));
        break;
    default:
        break;
    }
}

// Scales a panel before the panels inside it, each by its own stored numbers. The resize event
// this causes starts the same scaling again, but it asks for the size already reached, for which
// Qt sends no further event.
void TOwnerPanel::ScaleTree(TOwnerPanel* panel)
{
    if (!panel)
        return;
    ScaleToHost(panel, panel);
    for (QObject* child : panel->children())
        if (auto* sub = dynamic_cast<TOwnerPanel*>(child))
            ScaleTree(sub);
}

void TOwnerPanel::ShowHighlight(bool on)
{
    FHighlight = on;
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
    // Over a hosted window the frame is drawn by the mark, so it has to follow the highlight too.
    UpdateMark();
}

namespace {

// The mark over a hosted window while a set-up operation is chosen: the panel's highlight and
// its text, drawn over the window without taking the mouse.
class TPanelMark : public QWidget {
public:
    // The panel is the Qt parent and deletes the mark with its other children, so the bare pointer
    // holds for as long as the mark paints.
    explicit TPanelMark(TOwnerPanel* panel) : QWidget(panel), panel_(panel)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        setAttribute(Qt::WA_NoSystemBackground, true);
        setAttribute(Qt::WA_TranslucentBackground, true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const std::string caption = panel_->Caption();
        if (!caption.empty()) {
            const QString text = QString::fromStdString(caption);
            QRect box = painter.fontMetrics().boundingRect(rect(), Qt::AlignCenter, text).adjusted(-8, -4, 8, 4);
            painter.fillRect(box, QColor(255, 255, 255, 220));
            painter.setPen(Qt::red);
            painter.drawText(box, Qt::AlignCenter, text);
        }
        if (panel_->Highlighted()) {
            QPen pen(Qt::red);
            pen.setWidth(3);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            // Keeps the 3 pixel pen wholly inside. In a mark 100 wide the outline runs from x 1 to
            // x 98, and the pen covers 0 to 2 and 97 to 99.
            painter.drawRect(rect().adjusted(1, 1, -2, -2));
        }
    }

private:
    TOwnerPanel* panel_;
};

} // namespace

// SetHostedForm gives a window that arrives later the same mouse setting, so the operation may be
// chosen before or after the window is placed.
void TOwnerPanel::ShowOperation(bool on)
{
    FOperation = on;
    if (FHostedForm)
        FHostedForm->setAttribute(Qt::WA_TransparentForMouseEvents, on);
    UpdateMark();
}

// Runs after a change of operation, hosted window or highlight. The mark is made on first need,
// then hidden and used again. Raising it each time puts it back above a window that was added or
// raised since.
void TOwnerPanel::UpdateMark()
{
    const bool shown = FOperation && FHostedForm;
    if (!shown) {
        if (FMark)
            FMark->hide();
        return;
    }
    if (!FMark)
        FMark = new TPanelMark(this);
    FMark->setGeometry(rect());
    FMark->raise();
    FMark->show();
    FMark->update();
}

// Works through the children in the order first panel, bar, second panel. With alTop and a parent
// 400 high, the first panel gets 200, the bar starts at y 201 and the second takes what is left.
// Both new panels share the owner and the menu; a window the parent hosts is not touched.
void TOwnerPanel::SplitOwnerPanel(TComponent* owner, TOwnerPanel* parent, QMenu* menu, TAlign align)
{
    if (!owner || !parent || (align != alTop && align != alBottom && align != alLeft && align != alRight))
        return;
    const bool vertical = align == alTop || align == alBottom;
    const int half = vertical ? parent->height() / 2 : parent->width() / 2;
    TAlignSuspender suspend(parent);

    auto* first = new TOwnerPanel(owner);
    first->setParent(parent);
    first->SetPopupMenu(menu);
    first->SetCaption(LangText(EmptyPanelText));
    if (vertical)
        first->resize(parent->width(), half);
    else
        first->resize(half, parent->height());
    first->SetAlign(align);
    first->show();

    const TSystemParam* params = FrameHost().SystemParam;
    const int thickness = params && params->DialogFrameWidth > 0 ? params->DialogFrameWidth : 3;
    auto* splitter = new TSplitter(owner);
    splitter->SetColor(clGreen);
    splitter->resize(thickness, thickness);
    if (align == alTop)
        splitter->move(0, half + 1);
    else if (align == alLeft)
        splitter->move(half + 1, 0);
    // Parenting sends ChildAdded to the parent, whose event() then hooks the bar. The bar is fully
    // constructed by now, which the dynamic_cast to TSplitter there depends on.
    splitter->setParent(parent);
    splitter->SetAlign(align);
    splitter->show();

    auto* second = new TOwnerPanel(owner);
    second->setParent(parent);
    second->SetPopupMenu(menu);
    second->SetCaption(LangText(EmptyPanelText));
    second->SetAlign(alClient);
    second->show();
}

// Puts wrappers around the bar's handlers, so a handler of one's own must be set before the bar
// gets its parent: one assigned later replaces the wrapper and is itself overwritten by
// UnhookSplitter. A panel follows one bar at a time, the last one added.
void TOwnerPanel::HookSplitter(TSplitter* splitter)
{
    UnhookSplitter();
    FHookedSplitter = splitter;
    FSavedCanResize = splitter->OnCanResize;
    FSavedMoved = splitter->OnMoved;
    // The wrappers sit in the bar, which may outlive the panel; the QPointer then makes them do
    // nothing.
    QPointer<TOwnerPanel> self(this);
    splitter->OnCanResize = [self](TSplitter* sender, int& size, bool& accept) {
        if (!self)
            return;
        if (self->FSavedCanResize)
            self->FSavedCanResize(sender, size, accept);
        // Raised on every step, before the bar resizes its neighbour, and lowered only by OnMoved.
        // Child panels see it through SplitterDragging().
        self->FSplitterDragging = true;
    };
    splitter->OnMoved = [self](TSplitter* sender) {
        if (!self)
            return;
        if (self->FSavedMoved)
            self->FSavedMoved(sender);
        self->FSplitterDragging = false;
    };
}

// Can be called at any time, also twice: when the bar is already gone only the saved copies are
// cleared.
void TOwnerPanel::UnhookSplitter()
{
    if (FHookedSplitter) {
        FHookedSplitter->OnCanResize = FSavedCanResize;
        FHookedSplitter->OnMoved = FSavedMoved;
    }
    FHookedSplitter = nullptr;
    FSavedCanResize = nullptr;
    FSavedMoved = nullptr;
}

// Makes the bar on first request, hidden. Scrolling simply lays the window out again at the new
// value, so FitHostedForm is the one place that positions it.
QScrollBar* TOwnerPanel::ScrollBar(Qt::Orientation orientation)
{
    QPointer<QScrollBar>& bar = orientation == Qt::Horizontal ? FHorizontal : FVertical;
    if (!bar) {
        bar = new QScrollBar(orientation, this);
        bar->hide();
        QObject::connect(bar.data(), &QScrollBar::valueChanged, this, [this] { FitHostedForm(); });
    }
    return bar;
}

void TOwnerPanel::FitHostedForm()
{
    // Setting a range can change a bar's value, whose signal calls back into this method; the flag
    // stops that recursion and also keeps eventFilter from answering the sizes set here.
    if (FFitting)
        return;
    FFitting = true;
    QWidget* window = FHostedForm && FHostedForm->parentWidget() == this ? FHostedForm.data() : nullptr;
    const QSize least = window ? window->minimumSize() : QSize();
    // A bar along one side takes room from the other: the second test sees the first bar.
    const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Panel 200 x 200, bar 16, minimum 190 x 210: the width fits at first, the height does not,
    // and the upright bar leaves only 184 across, so both bars are needed. The view is 184 x 184,
    // the window 190 x 210, and the bars run to 6 and 26. Without a window the minimum is -1 x -1
    // and no bar is needed.
    bool across = least.width() > width();
    const bool down = least.height() > height() - (across ? thickness : 0);
    across = least.width() > width() - (down ? thickness : 0);
    const int viewWidth = std::max(0, width() - (down ? thickness : 0));
    const int viewHeight = std::max(0, height() - (across ? thickness : 0));
    const int formWidth = std::max(viewWidth, least.width());
    const int formHeight = std::max(viewHeight, least.height());
    int x = 0;
    int y = 0;
    // A bar that exists is updated even when not needed, so that it gets hidden again.
    if (across || FHorizontal) {
        QScrollBar* bar = ScrollBar(Qt::Horizontal);
        bar->setRange(0, formWidth - viewWidth);
        bar->setPageStep(std::max(1, viewWidth));
        bar->setSingleStep(20);
        bar->setGeometry(0, viewHeight, viewWidth, thickness);
        bar->setVisible(across);
        // Read after setRange, which pulls the value back into the new range.
        x = across ? bar->value() : 0;
    }
    if (down || FVertical) {
        QScrollBar* bar = ScrollBar(Qt::Vertical);
        bar->setRange(0, formHeight - viewHeight);
        bar->setPageStep(std::max(1, viewHeight));
        bar->setSingleStep(20);
        bar->setGeometry(viewWidth, 0, thickness, viewHeight);
        bar->setVisible(down);
        y = down ? bar->value() : 0;
    }
    if (window)
        window->setGeometry(-x, -y, formWidth, formHeight);
    if (FHorizontal)
        FHorizontal->raise();
    if (FVertical)
        FVertical->raise();
    FFitting = false;
}

bool TOwnerPanel::eventFilter(QObject* watched, QEvent* event)
{
    // A hosted window that changes its own size or minimum (a form laying out another page) is
    // laid over the panel again once it is done.
    if (watched == FHostedForm.data() && !FFitting && !FRefitPosted &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        // Only resizes count, not layout requests: the first three each post a refit, the fourth
        // is let be. The count starts again when the panel is resized or gets another window.
        if (event->type() == QEvent::Resize && ++FUndoneRefits > 3)
            return QWidget::eventFilter(watched, event);
        FRefitPosted = true;
        // Queued, so the window finishes its own layout first; FRefitPosted folds further events
        // into this one call. With the panel as context Qt drops the call if the panel is
        // destroyed before it runs.
        QMetaObject::invokeMethod(
            this,
            [this] {
                FRefitPosted = false;
                FitHostedForm();
            },
            Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

bool TOwnerPanel::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (auto* splitter = dynamic_cast<TSplitter*>(static_cast<QChildEvent*>(event)->child()))
            HookSplitter(splitter);
        break;
    case QEvent::ChildRemoved:
        if (static_cast<QChildEvent*>(event)->child() == FHookedSplitter.data()) {
            FHookedSplitter = nullptr;
            FSavedCanResize = nullptr;
            FSavedMoved = nullptr;
        }
        break;
    case QEvent::Enter: {
        FMouseOver = true;
        const bool result = QWidget::event(event);
        TForm* host = HostForm();
        // SendMessage waits for the host's answer. Its low 16 bits pick the host's cursor, and any
        // value but 0 turns the highlight on; without a host the mode counts as 0.
        const LRESULT mode = host ? ::SendMessage(host->Handle(), SP_PANELMODE, 0, 0) : 0;
        if (host)
            host->setCursor(SplitSetupCursor(static_cast<int>(mode & 0xFFFF)));
        ShowHighlight(mode != 0);
        return result;
    }
    case QEvent::Leave:
        FMouseOver = false;
        if (TForm* host = HostForm())
            host->unsetCursor();
        ShowHighlight(false);
        return true;
    default:
        break;
    }
    return QWidget::event(event);
}

void TOwnerPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), plat::ToQColor(FColor));
    // With a hosted window the text is left to the mark, which lies above that window.
    if (!FCaption.empty() && !FHostedForm) {
        painter.setPen(Qt::red);
        painter.drawText(rect(), Qt::AlignCenter, QString::fromStdString(FCaption));
    }
    if (FHighlight) {
        QPen pen(Qt::red);
        pen.setWidth(3);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

// Tells a drag of the enclosing panel's bar from any other change of size. ParentOwnerPanel looks
// one level up only, so panels nested deeper still scale from their stored sizes during the drag.
// The hosted window is fitted last, when the panel has its final size.
void TOwnerPanel::resizeEvent(QResizeEvent* event)
{
    FUndoneRefits = 0;
    if (FMark && FMark->isVisible())
        FMark->setGeometry(rect());
    TOwnerPanel* parentPanel = ParentOwnerPanel();
    if (!parentPanel || !parentPanel->SplitterDragging()) {
        ScaleTree(this);
        QWidget::resizeEvent(event);
    } else {
        QWidget::resizeEvent(event);
        TForm* host = HostForm();
        // The inverse of ScaleToHost: 250 pixels in a host now 1000 wide, stored at 800, give 250
        // / 1.25 = 200, with 0.5 added to round to nearest. A missing host or stored host size
        // gives 0, which avoids the division and reads as no placement.
        const int clientWidth = host ? host->width() : 0;
        const int clientHeight = host ? host->height() : 0;
        // The dragged size, in pixels of the stored host size.
        FrameWidth = HostClientWidth == 0 || clientWidth == 0
            ? 0
            : static_cast<int>(std::trunc(width() / (static_cast<double>(clientWidth) / HostClientWidth) + 0.5));
        FrameHeight = HostClientHeight == 0 || clientHeight == 0
            ? 0
            : static_cast<int>(std::trunc(height() / (static_cast<double>(clientHeight) / HostClientHeight) + 0.5));
    }
    FitHostedForm();
}

void TOwnerPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class ignores the event, so accept() has to come after this call.
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The click is this panel's alone: it goes no further up to the panels around it.
    event->accept();
    // Posted rather than sent, so the host acts on the click only after this handler has returned.
    // The message carries the panel's bare address, which is valid only while the panel exists.
    if (TForm* host = HostForm())
        ::PostMessage(host->Handle(), SP_PANELCLICK, reinterpret_cast<WPARAM>(this), 0);
}

void TOwnerPanel::contextMenuEvent(QContextMenuEvent* event)
{
    if (FPopupMenu) {
        // One menu can serve many panels, as both halves of a split get the same one, so the panel
        // is noted anew at each opening. popup() returns at once, hence the property is set first;
        // a reader casts the quintptr back to a TOwnerPanel.
        FPopupMenu->setProperty("PopupPanel", QVariant::fromValue(reinterpret_cast<quintptr>(this)));
        FPopupMenu->popup(event->globalPos());
        event->accept();
        return;
    }
    QWidget::contextMenuEvent(event);
}

// ---- streaming -----------------------------------------------------------------------------

void TOwnerPanel::RegisterClasses()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    namespace sp = streamprops;
    using P = TOwnerPanel;

    TComponentClass& panel =
        RegisterComponentClass<P>("TOwnerPanel", [](TComponent* owner) -> TComponent* { return new P(owner); });
    sp::AddControlProperties(panel);
    // Accepted when read and then dropped; it always reports index 0, bvNone.
    panel.properties.push_back(sp::Enumeration<P>(
        "BevelOuter", {"bvNone", "bvLowered", "bvRaised", "bvSpace"}, [](P*) { return 0; }, [](P*, int) {}));
    panel.properties.push_back(sp::String<P>(
        "Caption", [](P* p) { return p->Caption(); }, [](P* p, const std::string& v) { p->SetCaption(v); }));
    panel.properties.push_back(sp::Color<P>(
        "Color", [](P* p) { return p->Color(); }, [](P* p, std::int32_t v) { p->SetColor(v); }, clBtnFace));
    panel.properties.push_back(sp::String<P>(
        "ChildFormName", [](P* p) { return p->ChildFormName; },
        [](P* p, const std::string& v) { p->ChildFormName = v; }, true));
    panel.properties.push_back(sp::String<P>(
        "ChildClassName", [](P* p) { return p->ChildClassName; },
        [](P* p, const std::string& v) { p->ChildClassName = v; }, true));
    // Writing stores the present sizes, which then become the stored ones.
    panel.properties.push_back(sp::Integer<P>(
        "FrameWidth", [](P* p) { return p->FrameWidth = p->width(); },
        [](P* p, std::int64_t v) { p->FrameWidth = static_cast<int>(v); }));
    panel.properties.push_back(sp::Integer<P>(
        "FrameHeight", [](P* p) { return p->FrameHeight = p->height(); },
        [](P* p, std::int64_t v) { p->FrameHeight = static_cast<int>(v); }));
    // Outside a form this stores 0, which ScaleToHost takes as no placement.
    panel.properties.push_back(sp::Integer<P>(
        "HostClientWidth",
        [](P* p) {
            TForm* host = p->HostForm();
            return p->HostClientWidth = host ? host->width() : 0;
        },
        [](P* p, std::int64_t v) { p->HostClientWidth = static_cast<int>(v); }));
    panel.properties.push_back(sp::Integer<P>(
        "HostClientHeight",
        [](P* p) {
            TForm* host = p->HostForm();
            return p->HostClientHeight = host ? host->height() : 0;
        },
        [](P* p, std::int64_t v) { p->HostClientHeight = static_cast<int>(v); }));
    panel.properties.push_back(sp::Boolean<P>(
        "FixedWidth", [](P* p) { return p->FixedWidth; }, [](P* p, bool v) { p->FixedWidth = v; }));
    panel.properties.push_back(sp::Boolean<P>(
        "FixedHeight", [](P* p) { return p->FixedHeight; }, [](P* p, bool v) { p->FixedHeight = v; }));
    // Only panels and splitters nest in a panel; a hosted module window is no part of the layout.
    panel.getChildren = [](TComponent* self, TComponent* root) {
        std::vector<TComponent*> children;
        for (QObject* child : static_cast<P*>(self)->children())
            if (auto* c = dynamic_cast<TComponent*>(child);
                c && c->Owner() == root && (dynamic_cast<P*>(child) || dynamic_cast<TSplitter*>(child)))
                children.push_back(c);
        return children;
    };

    using S = TSplitter;
    TComponentClass& splitter =
        RegisterComponentClass<S>("TSplitter", [](TComponent* owner) -> TComponent* { return new S(owner); });
    sp::AddControlProperties(splitter);
    splitter.properties.push_back(sp::Color<S>(
        "Color", [](S* s) { return s->Color(); }, [](S* s, std::int32_t v) { s->SetColor(v); }, clBtnFace));
}
