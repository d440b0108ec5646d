#include "platform/ui/menus.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace {

void AddItems(QMenu* menu, const std::vector<TMenuItem*>& items)
{
    bool separatorPending = false;
    for (TMenuItem* item : items) {
        if (!item || !item->Visible)
            continue;
        // A separator shows only between shown items, never twice in a row.
        if (item->IsSeparator()) {
            separatorPending = !menu->isEmpty();
            continue;
        }
        if (separatorPending)
            menu->addSeparator();
        separatorPending = false;
        const QString caption = QString::fromStdString(item->Caption);
        if (!item->Items.empty()) {
            QMenu* sub = menu->addMenu(caption);
            sub->setEnabled(item->Enabled);
            AddItems(sub, item->Items);
            continue;
        }
        QAction* action = menu->addAction(caption);
        action->setCheckable(item->Checked);
        action->setChecked(item->Checked);
        action->setEnabled(item->Enabled);
        // The item may go with the owner before a queued pick: the pick runs while the menu
        // lives, on the GUI thread, from the action's own signal.
        QObject::connect(action, &QAction::triggered, menu, [item] { item->Click(); });
    }
}

} // namespace

void TMenuItem::Click()
{
    if (Enabled && OnClick)
        OnClick(this);
}

TPopupMenu::TPopupMenu() = default;

TPopupMenu::~TPopupMenu()
{
    // An open menu's actions name items of the owner, which is going.
    delete shown_.data();
}

QMenu* TPopupMenu::Shown() const
{
    return shown_.data();
}

QMenu* TPopupMenu::Build(QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    AddItems(menu, Items);
    return menu;
}

QMenu* TPopupMenu::Popup(const QPoint& screen, QWidget* parent)
{
    delete shown_.data();
    if (OnPopup)
        OnPopup();
    QMenu* menu = Build(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    shown_ = menu;
    menu->popup(screen);
    return menu;
}
