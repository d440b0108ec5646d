// Builds a Qt menu (a QMenu or a QMenuBar) from a loaded menu definition: one action per
// visible entry, nested by entry code, with the definition's images. Every leaf action carries
// its entry (MenuItemData) and calls OnClick; actions with sub-items have no click handler.
#pragma once

#include "platform/ui/component.h"

#include <functional>
#include <memory>
#include <string>

class QAction;
class QWidget;
class TItemData;
class TMenuCollectionItem;
class TMenuStore;
class TStringList;

// The entry an action of a built menu stands for (its Tag); null for other actions.
TItemData* MenuItemData(const QAction* action);
// The nesting level of a built action: 0 top level, 1 second, 2 third.
int MenuItemGroupIndex(const QAction* action);

class TMenuKit : public TComponent {
public:
    explicit TMenuKit(TComponent* owner = nullptr);
    ~TMenuKit() override;

    QWidget* MainMenu() const { return FMainMenu; }
    void SetMainMenu(QWidget* menu);
    TMenuCollectionItem* MenuItem() const { return FMenuItem; }
    // Selects a definition (reading its file the first time) and rebuilds the menu.
    void SetMenuItem(TMenuCollectionItem* definition);
    TMenuStore* MenuStore() const { return FMenuStore; }
    void SetMenuStore(TMenuStore* store) { FMenuStore = store; }
    std::string Version() const { return "1.20090218"; }

    void CreateMenu();

    // The kit's name=value parameters.
    bool AddParamValue(const std::string& line);
    int GetSectionCount() const;
    std::string GetSections(int index) const;
    // Looks up the name in buffer (after its first character); the value, cut to capacity, or
    // "NotFound" goes back into buffer. 1 when found.
    int GetCodeValue(const char* text, char* buffer, std::size_t capacity) const;
    int ParameterJoin(TItemData*, char*) const { return 0; }

    std::function<void(QAction* sender)> OnClick;

private:
    void SubMenuCreate(QAction* parentItem, TItemData* parentEntry, const std::string& parentCode);
    void ApplyImages();

    QWidget* FMainMenu = nullptr;
    TMenuStore* FMenuStore = nullptr;
    TMenuCollectionItem* FMenuItem = nullptr;
    std::unique_ptr<TStringList> FParams;
};
