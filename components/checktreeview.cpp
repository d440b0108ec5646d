/*
 * Shows a tree whose check boxes are drawn by an item delegate but toggled by the tree's own mouse
 * handlers. A left press finds the box under the pointer, asks OnCheckBoxChanging and keeps the
 * answer in canChange_ and the node in pressedBox_. The release toggles the box if it is the same
 * one, reports it to OnCheckBoxChanged and spreads the state as that handler chose. Hit testing
 * asks the delegate for the box's rectangle, so clicks and drawing agree on where the box is.
 */
#include "components/checktreeview.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyledItemDelegate>

// Draws every node with a check box while the tree shows them and leaves toggling by the mouse
// to the tree, which asks its owner first.
class TCheckTreeView::BoxDelegate : public QStyledItemDelegate {
public:
    explicit BoxDelegate(TCheckTreeView* tree) : QStyledItemDelegate(tree), tree_(tree) { }

    // Gets the box's place from the style, using the same option set-up as painting. The result is
    // empty when the item has no box.
    QRect CheckRect(const QStyleOptionViewItem& base, const QModelIndex& index) const
    {
        QStyleOptionViewItem opt(base);
        initStyleOption(&opt, index);
        if (!(opt.features & QStyleOptionViewItem::HasCheckIndicator))
            return {};
        QStyle* style = tree_->style();
        return style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, tree_);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The base class may have set the indicator from the model's data, so it is cleared here
        // for other columns and while boxes are switched off.
        if (index.column() != 0 || !tree_->CheckBox()) {
            option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
            return;
        }
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        const QVariant v = index.data(Qt::CheckStateRole);
        option->checkState = v.isValid() ? static_cast<Qt::CheckState>(v.toInt()) : Qt::Unchecked;
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        // If the base class saw these events it would toggle the box as well, and the toggle in
        // mouseReleaseEvent would undo it.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return false; // the tree toggles boxes itself
        default:
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        }
    }

private:
    TCheckTreeView* tree_;
};

TCheckTreeView::TCheckTreeView(TComponent* owner, QWidget* parent) : QTreeWidget(parent), TComponent(owner)
{
    // The tree is the delegate's QObject parent and so deletes it; setItemDelegate takes no
    // ownership.
    delegate_ = new BoxDelegate(this);
    setItemDelegate(delegate_);
    setHeaderHidden(true);
    setColumnCount(1);
    // Focus comes with a press the owner allowed, never before it was asked.
    setFocusPolicy(Qt::TabFocus);
}

TCheckTreeView::~TCheckTreeView() = default;

void TCheckTreeView::SetCheckBox(bool value)
{
    // This changes drawing and hit testing; the nodes keep their check states while the boxes are
    // hidden.
    checkBox_ = value;
    viewport()->update();
}

TTreeNode* TCheckTreeView::AddNode(TTreeNode* parent, const std::string& text)
{
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, QString::fromStdString(text));
    // With auto-tristate on, Qt would work out a parent's state from its children and push changes
    // down by itself, in conflict with the spreading chosen through TApplyCheck.
    node->setFlags(node->flags() & ~Qt::ItemIsAutoTristate);
    node->setCheckState(0, Qt::Unchecked);
    return node;
}

bool TCheckTreeView::GetCheckedState(const TTreeNode* node) const
{
    if (!node)
        return false;
    // A missing or partially checked state counts as unchecked.
    const QVariant v = node->data(0, Qt::CheckStateRole);
    // State image 2 is checked, 1 unchecked: bit 1 tells.
    const int image = v.isValid() && v.toInt() == Qt::Checked ? 2 : 1;
    return (image & 2) != 0;
}

void TCheckTreeView::SetCheckedState(TTreeNode* node, bool checked)
{
    if (node)
        node->setData(0, Qt::CheckStateRole, checked ? Qt::Checked : Qt::Unchecked);
}

void TCheckTreeView::SetChildCheckedState(TTreeNode* node, bool checked)
{
    if (!node)
        return;
    // Goes through the whole subtree depth first; the node's own state is left as it is.
    for (int i = 0; i < node->childCount(); ++i) {
        TTreeNode* child = node->child(i);
        SetCheckedState(child, checked);
        SetChildCheckedState(child, checked);
    }
}

void TCheckTreeView::SetParentCheckedState(TTreeNode* node, bool checked)
{
    // Climbs from the node, whose own state must already be set. If B is unchecked while its
    // sibling C is still checked, their parent stays checked and the climb ends there, leaving the
    // higher ancestors alone too.
    for (TTreeNode* n = node; n && n->parent(); n = n->parent()) {
        TTreeNode* parent = n->parent();
        if (!checked) {
            // An ancestor is cleared only when none of its children is checked.
            for (int i = 0; i < parent->childCount(); ++i)
                if (GetCheckedState(parent->child(i)))
                    return;
        }
        SetCheckedState(parent, checked);
    }
}

void TCheckTreeView::EnumChildNode(TTreeNode* origin, TTreeNode* node, const TEnumNodeProc& proc)
{
    if (!origin || !node || !proc)
        return;
    for (int i = 0; i < node->childCount(); ++i) {
        TTreeNode* child = node->child(i);
        proc(origin, child);
        EnumChildNode(origin, child, proc);
    }
}

void TCheckTreeView::EnumParentNode(TTreeNode* origin, TTreeNode* node, const TEnumNodeProc& proc)
{
    if (!origin || !node || !proc)
        return;
    // The step to the next ancestor is taken after proc returns, so proc must not delete the node
    // it is given.
    for (TTreeNode* p = node->parent(); p; p = p->parent())
        proc(origin, p);
}

QRect TCheckTreeView::CheckBoxRect(const TTreeNode* node) const
{
    if (!node)
        return {};
    const QModelIndex index = indexFromItem(node, 0);
    // The rectangle is empty for a node inside a collapsed branch.
    const QRect visual = visualRect(index);
    if (!index.isValid() || visual.isEmpty())
        return {};
    QStyleOptionViewItem opt;
    const_cast<TCheckTreeView*>(this)->initViewItemOption(&opt);
    // The style places the indicator within this rectangle, so the result comes out in viewport
    // coordinates.
    opt.rect = visual;
    return delegate_->CheckRect(opt, index);
}

TTreeNode* TCheckTreeView::NodeOfCheckBoxAt(const QPoint& viewportPos) const
{
    TTreeNode* node = itemAt(viewportPos);
    if (!node || !CheckBox())
        return nullptr;
    return CheckBoxRect(node).contains(viewportPos) ? node : nullptr;
}

void TCheckTreeView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    // Each left press starts out allowed, so a refusal does not carry over to the next one.
    canChange_ = true;
    const QPoint pos = event->position().toPoint();
    TTreeNode* node = NodeOfCheckBoxAt(pos);
    pressedBox_ = node;
    if (node && OnCheckBoxChanging)
        OnCheckBoxChanging(this, node, canChange_);
    // The base handler is skipped, so no selection changes. canChange_ stays false until the next
    // left press, which makes the matching release toggle nothing.
    if (!canChange_) {
        event->accept();
        return;
    }
    // The focus policy admits the Tab key alone, so a click has to set the focus explicitly.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    QTreeWidget::mousePressEvent(event);
}

void TCheckTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QTreeWidget::mouseReleaseEvent(event);
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
    if (!canChange_)
        return;
    TTreeNode* node = NodeOfCheckBoxAt(event->position().toPoint());
    // Pressing on one box and releasing on another, or off the boxes, toggles nothing.
    const bool pressedHere = node && node == pressedBox_;
    pressedBox_ = nullptr;
    if (!pressedHere)
        return;
    // The box toggles with the release, as the tree view does on its own.
    SetCheckedState(node, !GetCheckedState(node));
    if (!OnCheckBoxChanged)
        return;
    TApplyCheck apply = acNone;
    OnCheckBoxChanged(this, node, apply);
    // Read again after the handler, which may have set the node's state itself; the value that
    // spreads is the one it left. The handler must not delete the node.
    const bool state = GetCheckedState(node);
    switch (apply) {
    case acParent:
        SetParentCheckedState(node, state);
        break;
    case acChild:
        SetChildCheckedState(node, state);
        break;
    case acBoth:
        SetChildCheckedState(node, state);
        SetParentCheckedState(node, state);
        break;
    default:
        break;
    }
}

void TCheckTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click on a box toggles it again.
    if (event->button() == Qt::LeftButton && NodeOfCheckBoxAt(event->position().toPoint())) {
        // Qt sends a double click in place of the second press, so it is passed on as a press: the
        // owner is asked again and pressedBox_ is set for the coming release.
        mousePressEvent(event);
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}
