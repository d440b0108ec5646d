/*
 * Draws a balloon-shaped hint window that stays under a control, and keeps a pointer list that
 * reports its changes. The hint watches the control's form through an event filter and moves
 * itself when that form moves. Showing a text sets the window's size, a resize rebuilds the shape,
 * and painting draws the outline of that same shape, so the mask and the outline agree.
 */
#include "host/services/palvenorhint.h"

#include "platform/ui/form.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygon>

#include <algorithm>

namespace {

const QColor HintColour(255, 255, 221);

// The form a control lies on: its nearest form up the parents (the control itself for a form).
QWidget* FormOf(QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget())
        if (dynamic_cast<TForm*>(w) || w->isWindow())
            return w;
    return nullptr;
}

} // namespace

TPalvenorHint::TPalvenorHint(QWidget* owner) : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName("PalvenorHint");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground, false);
    setGeometry(x(), y(), 100, 30);
    QPalette p = palette();
    p.setColor(QPalette::Window, HintColour);
    setPalette(p);
}

TPalvenorHint::~TPalvenorHint()
{
    Unhook();
}

void TPalvenorHint::Unhook()
{
    if (FHookedForm)
        FHookedForm->removeEventFilter(this);
    FHookedForm = nullptr;
}

void TPalvenorHint::AttachControl(QWidget* control)
{
    // Attaching the same control again changes nothing, so its form isn't hooked twice. Null only
    // detaches; it doesn't hide the hint.
    if (control == FControl && control)
        return;
    Unhook();
    if (FControl)
        QObject::disconnect(FControl, nullptr, this, nullptr);
    FControl = control;
    if (!control)
        return;
    // A control or form that goes takes the hint's hold on it along.
    QObject::connect(control, &QObject::destroyed, this, [this] {
        Unhook();
        FControl = nullptr;
        hide();
    });
    if (QWidget* form = FormOf(control)) {
        FHookedForm = form;
        form->installEventFilter(this);
        ++FHookCount;
        if (form != control)
            QObject::connect(form, &QObject::destroyed, this, [this] {
                FHookedForm = nullptr;
                FControl = nullptr;
                hide();
            });
    }
}

bool TPalvenorHint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FHookedForm && event->type() == QEvent::Move)
        FollowControl();
    return false;
}

void TPalvenorHint::FollowControl()
{
    if (!FControl || !FHookedForm)
        return;
    // Example: a control at (20, 30), 25 high, in a parent whose origin is at (100, 200) on the
    // screen. QRect's bottom is 54 and one more gives 55, so the point is (120, 255) and the hint
    // goes to (120, 245). The ten pixels up equal the pointer's height, which puts the body's top
    // edge at 255, just under the control.
    QWidget* anchor = FControl->parentWidget() ? FControl->parentWidget() : FControl.data();
    const QPoint local =
        anchor == FControl ? QPoint(0, FControl->height()) : FControl->geometry().bottomLeft() + QPoint(0, 1);
    const QPoint screen = anchor->mapToGlobal(local);
    move(screen.x(), screen.y() - 10);
    raise();
}

QRect TPalvenorHint::CalcHintRect(int maxWidth, const std::string& text) const
{
    QRect r = fontMetrics().boundingRect(QRect(0, 0, maxWidth, 100000), Qt::TextWordWrap | Qt::AlignLeft,
                                         QString::fromStdString(text));
    r.moveTo(0, 0);
    return QRect(0, 0, r.width() + 6, r.height() + 2);
}

void TPalvenorHint::ActivateHint(QRect rect, const std::string& text)
{
    FCaption = text;
    // Makes room for the pointer and the body's margins: 100 by 30 becomes 120 by 60.
    rect.adjust(-10, -10, 10, 20);
    setGeometry(rect);
    show();
    raise();
    update();
}

void TPalvenorHint::BuildShape()
{
    // In a window of 120 by 60 the body is 110 by 45 from (5, 10), and the pointer is the triangle
    // (55, 10), (65, 10), (55, 0), with its tip on the window's top edge.
    const QRect client = rect();
    const QRect r = client.adjusted(5, 10, -5, -5);
    QPainterPath body;
    body.addRoundedRect(QRectF(r), 5, 5);
    const int cx = client.left() + client.width() / 2;
    const QPolygon pointer({QPoint(cx - 5, r.top()), QPoint(cx + 5, r.top()), QPoint(cx - 5, r.top() - 10)});
    FShape = QRegion(body.toFillPolygon().toPolygon()).united(QRegion(pointer));
    setMask(FShape);
}

void TPalvenorHint::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    BuildShape();
}

void TPalvenorHint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), HintColour);
    // The outline of the shape, two pixels wide.
    QPainterPath outline;
    outline.addRegion(FShape);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::NoBrush);
    // The region was added as a set of rectangles; simplified() merges them, otherwise the edges
    // between them would be drawn too.
    painter.drawPath(outline.simplified());
    painter.setPen(Qt::black);
    const QString text = QString::fromStdString(FCaption);
    const QRect needed = fontMetrics().boundingRect(QRect(0, 0, width(), height()), Qt::TextWordWrap, text);
    const QRect place((width() - needed.width()) / 2, (height() - needed.height()) / 2, needed.width(),
                      needed.height());
    painter.drawText(place, Qt::TextWordWrap, text);
}

// ---- TNoticeList ---------------------------------------------------------------------------

void* TNoticeList::Items(int index) const
{
    return index >= 0 && index < Count() ? FItems[static_cast<std::size_t>(index)] : nullptr;
}

int TNoticeList::Add(void* item)
{
    FItems.push_back(item);
    Notify(item, lnAdded);
    return Count() - 1;
}

void TNoticeList::Insert(int index, void* item)
{
    // A position out of range goes to the nearest end: in a list of three, 9 appends and -1 puts
    // the item first.
    index = std::clamp(index, 0, Count());
    FItems.insert(FItems.begin() + index, item);
    Notify(item, lnAdded);
}

void TNoticeList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    void* item = FItems[static_cast<std::size_t>(index)];
    FItems.erase(FItems.begin() + index);
    Notify(item, lnDeleted);
}

// Takes out the first match and reports lnExtracted, where Remove reports lnDeleted, so the
// callback can tell the two apart.
void* TNoticeList::Extract(void* item)
{
    const int index = IndexOf(item);
    if (index < 0)
        return nullptr;
    FItems.erase(FItems.begin() + index);
    Notify(item, lnExtracted);
    return item;
}

int TNoticeList::Remove(void* item)
{
    const int index = IndexOf(item);
    if (index >= 0)
        Delete(index);
    return index;
}

int TNoticeList::IndexOf(void* item) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// Works from the end through Delete, so each item is reported, last first; a callback that adds
// items keeps the loop going.
void TNoticeList::Clear()
{
    while (Count() > 0)
        Delete(Count() - 1);
}

void TNoticeList::Notify(void* item, TListNotification action)
{
    // Calling an empty std::function would throw, so a list without a callback stays silent.
    if (OnNotice)
        OnNotice(this, item, action);
}
