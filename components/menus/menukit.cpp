/*
 * Turns the flat entry list of a menu definition into nested Qt actions on a widget the caller
 * supplies. A new widget or definition leads to CreateMenu, which empties the widget and lets
 * SubMenuCreate recurse from the root code, matching entries by code prefix. Built actions store a
 * raw pointer to their entry while the definition keeps ownership, so once its entries are cleared
 * or reloaded the menu must be rebuilt before those pointers are used. Separately, the kit keeps a
 * list of name=value parameters that are looked up through a caller's buffer.
 */
#include "components/menus/menukit.h"

#include "components/menus/menuimagelist.h"
#include "components/menus/menustore.h"
#include "platform/core/stringlist.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstring>

namespace {

// Holds the entry's address as an integer; an action without this property reads back as zero,
// hence a null entry.
constexpr const char* TagProperty = "vantoroItemData";
constexpr const char* GroupProperty = "vantoroGroupIndex";

// Removes every action of a menu widget and frees what the kit made for it.
void ClearMenu(QWidget* menu)
{
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        menu->removeAction(action);
        // Sub-menus are created as children of the widget holding their action, so one with
        // another parent is left alone. Deleting one also frees the actions and menus nested in
        // it.
        if (QMenu* sub = action->menu(); sub && sub->parent() == menu)
            delete sub;
        if (action->parent() == menu)
            delete action;
    }
}

void CopyText(const std::string& text, char* buffer, std::size_t capacity)
{
    if (!buffer || capacity == 0)
        return;
    // One byte is reserved for the terminator: "NotFound" with capacity 5 becomes "NotF".
    const std::size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

} // namespace

TItemData* MenuItemData(const QAction* action)
{
    if (!action)
        return nullptr;
    return reinterpret_cast<TItemData*>(action->property(TagProperty).value<qintptr>());
}

int MenuItemGroupIndex(const QAction* action)
{
    return action ? action->property(GroupProperty).toInt() : 0;
}

TMenuKit::TMenuKit(TComponent* owner) : TComponent(owner), FParams(std::make_unique<TStringList>()) { }

TMenuKit::~TMenuKit() = default;

void TMenuKit::SetMainMenu(QWidget* menu)
{
    if (menu == FMainMenu)
        return;
    FMainMenu = menu;
    CreateMenu();
}

void TMenuKit::SetMenuItem(TMenuCollectionItem* definition)
{
    if (definition == FMenuItem)
        return;
    FMenuItem = definition;
    if (FMenuItem)
        FMenuItem->LoadFromFile();
    CreateMenu();
}

void TMenuKit::CreateMenu()
{
    if (!FMainMenu)
        return;
    ClearMenu(FMainMenu);
    try {
        if (FMenuItem)
            SubMenuCreate(nullptr, nullptr, SYMBOL_ITEMHEAD);
    } catch (...) {
        // A build that throws midway leaves no partial menu; the placeholder below then fills the
        // gap.
        ClearMenu(FMainMenu);
    }
    if (FMainMenu->actions().isEmpty())
        FMainMenu->addAction(new QAction(QString::fromUtf8("（空白）"), FMainMenu));
}

void TMenuKit::SubMenuCreate(QAction* parentItem, TItemData* parentEntry, const std::string& parentCode)
{
    if (!FMenuItem)
        return;
    const std::size_t length = parentCode.size();
    // parentCode has at least the leading "@", so the subtraction cannot wrap: "@" gives level 0,
    // "@01" 1 and "@0101" 2.
    const int groupIndex = static_cast<int>((length - 1) / 2);
    QWidget* container = parentItem ? parentItem->menu() : FMainMenu;
    const TMenuImageList* images = FMenuItem->ImageList();
    int placed = 0;
    for (int i = 0; i < FMenuItem->Count(); ++i) {
        TItemData* entry = FMenuItem->Items(i);
        const std::string& code = entry->ItemCode;
        // Children are at most two characters longer: below "@01", "@0101" fits, while "@010101"
        // waits for the deeper call. A hidden entry is skipped along with everything beneath it.
        if (!entry->Visible || code.size() <= length || code.size() > length + 2 ||
            code.compare(0, length, parentCode) != 0)
            continue;
        const QList<QAction*> existing = container ? container->actions() : QList<QAction*>();
        QAction* item = nullptr;
        if (placed < existing.size()) {
            item = existing[placed];
            item->setVisible(true);
        } else {
            if (!container) {
                // The first sub-item turns the parent item into a sub-menu.
                QWidget* owner = qobject_cast<QWidget*>(parentItem->parent());
                auto* menu = new QMenu(owner ? owner : FMainMenu);
                parentItem->setMenu(menu);
                container = menu;
            }
            item = new QAction(container);
            container->addAction(item);
        }
        item->setProperty(TagProperty, QVariant::fromValue<qintptr>(reinterpret_cast<qintptr>(entry)));
        item->setText(QString::fromStdString(entry->ItemName));
        item->setProperty(GroupProperty, groupIndex);
        item->setIcon(images ? images->Icon(entry->ImageIndex) : QIcon());
        // Must precede the recursion, which connects the click handler of a leaf; a reused action
        // would otherwise fire twice.
        QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
        ++placed;
        if (code.compare(0, std::strlen(SYMBOL_ITEMHEAD), SYMBOL_ITEMHEAD) == 0)
            SubMenuCreate(item, entry, code);
    }
    if (container) {
        const QList<QAction*> items = container->actions();
        if (placed > 0) {
            for (int k = placed; k < items.size(); ++k)
                items[k]->setVisible(false);
        } else {
            ClearMenu(container);
        }
    }
    if (!parentItem)
        return;
    // Detached before deletion so the action holds no dead menu; it then counts as a leaf below.
    if (QMenu* menu = parentItem->menu(); menu && menu->actions().isEmpty()) {
        parentItem->setMenu(static_cast<QMenu*>(nullptr));
        delete menu;
    }
    if (!parentItem->menu()) {
        // A leaf: one click handler serves the whole menu through the entry in its tag.
        parentItem->setProperty(TagProperty, QVariant::fromValue<qintptr>(reinterpret_cast<qintptr>(parentEntry)));
        // OnClick is read at click time, so it may be set after the build. The lambda captures
        // this, so the kit must outlive the actions.
        QObject::connect(parentItem, &QAction::triggered, parentItem, [this, parentItem] {
            if (OnClick)
                OnClick(parentItem);
        });
    }
}

bool TMenuKit::AddParamValue(const std::string& line)
{
    try {
        const int index = FParams->IndexOf(line);
        if (index >= 0)
            FParams->Put(index, line);
        else
            FParams->Add(line);
        return true;
    } catch (...) {
        return false;
    }
}

int TMenuKit::GetSectionCount() const
{
    return FParams->Count();
}

std::string TMenuKit::GetSections(int index) const
{
    if (index < 0 || index >= FParams->Count())
        return std::string();
    return FParams->Strings(index);
}

int TMenuKit::GetCodeValue(const char*, char* buffer, std::size_t capacity) const
{
    if (!buffer || capacity == 0)
        return 0;
    // The name is copied out before the result overwrites the buffer: "$Title" looks up "Title",
    // and an empty buffer looks up an empty name.
    const std::string name = buffer[0] ? std::string(buffer + 1) : std::string();
    const int index = FParams->IndexOfName(name);
    if (index >= 0) {
        CopyText(FParams->ValueFromIndex(index), buffer, capacity);
        return 1;
    }
    CopyText("NotFound", buffer, capacity);
    return 0;
}
