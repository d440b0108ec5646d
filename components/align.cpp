#include "components/align.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kAlignProp = "vantoroAlign";
constexpr const char* kSuspendProp = "vantoroAlignSuspend";
constexpr const char* kBusyProp = "vantoroAligning";
constexpr const char* kWatchedProp = "vantoroAlignWatched";
// Set once a widget's own destructor has run (its QEvent::Destroy): it takes no part in any
// alignment any more, neither as a parent nor as a child.
constexpr const char* kGoneProp = "vantoroAlignGone";

bool Gone(const QObject* o)
{
    return o->property(kGoneProp).toBool();
}

// Re-aligns a parent when it is resized and when one of its aligned children changes size,
// visibility or parent.
class AlignWatcher : public QObject {
public:
    static AlignWatcher* Instance()
    {
        static QPointer<AlignWatcher> watcher;
        if (!watcher) {
            watcher = new AlignWatcher;
            if (QCoreApplication::instance())
                watcher->setParent(QCoreApplication::instance());
        }
        return watcher;
    }

    void Watch(QWidget* w)
    {
        if (!w || w->property(kWatchedProp).toBool())
            return;
        w->setProperty(kWatchedProp, true);
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (!obj->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(obj);
        switch (e->type()) {
        case QEvent::Resize:
            AlignControls(w);
            if (ControlAlign(w) != alNone && w->parentWidget())
                AlignControls(w->parentWidget());
            break;
        case QEvent::Move:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            if (ControlAlign(w) != alNone && w->parentWidget())
                AlignControls(w->parentWidget());
            break;
        case QEvent::ParentChange:
            if (ControlAlign(w) != alNone && w->parentWidget()) {
                Watch(w->parentWidget());
                AlignControls(w->parentWidget());
            }
            break;
        case QEvent::ChildRemoved:
            AlignControls(w);
            break;
        case QEvent::Destroy:
            w->setProperty(kGoneProp, true);
            break;
        default:
            break;
        }
        return false;
    }
};

int SortKey(const QWidget* w, TAlign align)
{
    switch (align) {
    case alTop:
        return w->y();
    case alBottom:
        return -(w->y() + w->height());
    case alLeft:
        return w->x();
    case alRight:
        return -(w->x() + w->width());
    default:
        return 0;
    }
}

} // namespace

TAlign ControlAlign(const QWidget* control)
{
    if (!control)
        return alNone;
    const QVariant v = control->property(kAlignProp);
    return v.isValid() ? static_cast<TAlign>(v.toInt()) : alNone;
}

void SetControlAlign(QWidget* control, TAlign align)
{
    if (!control)
        return;
    control->setProperty(kAlignProp, static_cast<int>(align));
    AlignWatcher::Instance()->Watch(control);
    if (QWidget* parent = control->parentWidget()) {
        AlignWatcher::Instance()->Watch(parent);
        AlignControls(parent);
    }
}

bool ControlVisible(const QWidget* control)
{
    return !(control->testAttribute(Qt::WA_WState_ExplicitShowHide) && control->testAttribute(Qt::WA_WState_Hidden));
}

void AlignControls(QWidget* parent)
{
    if (!parent || parent->property(kSuspendProp).toInt() > 0 || parent->property(kBusyProp).toBool() || Gone(parent))
        return;
    // While a widget deletes its children, the places of those already deleted are empty in its
    // list of children (and the one being deleted has left it): a child leaving then (hiding,
    // resizing or moving itself in its destructor) must not lay out its siblings, which are
    // about to go too.
    std::vector<QPointer<QWidget>> children;
    for (QObject* o : parent->children()) {
        if (!o)
            return;
        if (o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (!Gone(w) && !w->isWindow() && ControlAlign(w) != alNone && ControlVisible(w))
                children.emplace_back(w);
        }
    }
    if (children.empty())
        return;
    const QPointer<QWidget> alive(parent);
    parent->setProperty(kBusyProp, true);
    QRect r = parent->contentsRect();
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<QPointer<QWidget>> row;
        for (const QPointer<QWidget>& w : children)
            if (w && ControlAlign(w) == align)
                row.push_back(w);
        std::stable_sort(row.begin(), row.end(), [align](const QPointer<QWidget>& a, const QPointer<QWidget>& b) {
            return SortKey(a, align) < SortKey(b, align);
        });
        for (const QPointer<QWidget>& w : row) {
            // A resize of one child may have closed another (a window giving up its panel).
            if (!w || Gone(w))
                continue;
            const int wd = w->width();
            const int ht = w->height();
            switch (align) {
            case alTop:
                w->setGeometry(r.left(), r.top(), std::max(0, r.width()), ht);
                r.setTop(r.top() + ht);
                break;
            case alBottom:
                w->setGeometry(r.left(), r.bottom() + 1 - ht, std::max(0, r.width()), ht);
                r.setBottom(r.bottom() - ht);
                break;
            case alLeft:
                w->setGeometry(r.left(), r.top(), wd, std::max(0, r.height()));
                r.setLeft(r.left() + wd);
                break;
            case alRight:
                w->setGeometry(r.right() + 1 - wd, r.top(), wd, std::max(0, r.height()));
                r.setRight(r.right() - wd);
                break;
            case alClient:
                w->setGeometry(r.left(), r.top(), std::max(0, r.width()), std::max(0, r.height()));
                break;
            case alNone:
                break;
            }
        }
        // A child's resize may have freed the parent itself (its window closed).
        if (!alive)
            return;
    }
    parent->setProperty(kBusyProp, false);
}

TAlignSuspender::TAlignSuspender(QWidget* parent) : parent_(parent)
{
    if (parent_)
        parent_->setProperty(kSuspendProp, parent_->property(kSuspendProp).toInt() + 1);
}

TAlignSuspender::~TAlignSuspender()
{
    if (!parent_)
        return;
    parent_->setProperty(kSuspendProp, parent_->property(kSuspendProp).toInt() - 1);
    AlignControls(parent_);
}
