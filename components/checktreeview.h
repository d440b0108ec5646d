// A tree view with a check box in front of every node. A mouse click on a box is first offered
// to OnCheckBoxChanging, which may forbid it (the press is then swallowed: no toggle, no
// selection or focus change), and afterwards reported to OnCheckBoxChanged, which chooses how
// the new state spreads: to the node's descendants, its ancestors, or both.
#pragma once

#include "platform/core/wintypes.h"
#include "platform/ui/component.h"

#include <QtWidgets/QTreeWidget>

#include <functional>
#include <string>

using TTreeNode = QTreeWidgetItem;

// How a toggled box spreads.
enum TApplyCheck : BYTE { acNone = 0, acParent = 1, acChild = 2, acBoth = 3 };

class TCheckTreeView : public QTreeWidget, public TComponent {
public:
    static constexpr const char* kVersion = "20050309";

    using TCheckBoxChangingEvent = std::function<void(TCheckTreeView* sender, TTreeNode* node, bool& canChange)>;
    using TCheckBoxChangedEvent = std::function<void(TCheckTreeView* sender, TTreeNode* node, TApplyCheck& applyCheck)>;
    using TEnumNodeProc = std::function<void(TTreeNode* origin, TTreeNode* node)>;

    explicit TCheckTreeView(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TCheckTreeView() override;

    bool CheckBox() const { return checkBox_; }
    void SetCheckBox(bool value);
    std::string Version() const { return kVersion; }
    void SetVersion(const std::string&) { }

    // A new node under parent (nullptr: a top-level node), unchecked.
    TTreeNode* AddNode(TTreeNode* parent, const std::string& text);

    bool GetCheckedState(const TTreeNode* node) const;
    void SetCheckedState(TTreeNode* node, bool checked);
    void SetChildCheckedState(TTreeNode* node, bool checked);
    void SetParentCheckedState(TTreeNode* node, bool checked);

    // proc(origin, d) for every descendant d of node, in pre-order.
    void EnumChildNode(TTreeNode* origin, TTreeNode* node, const TEnumNodeProc& proc);
    // proc(origin, a) for every ancestor a of node, nearest first.
    void EnumParentNode(TTreeNode* origin, TTreeNode* node, const TEnumNodeProc& proc);

    // The node whose check box lies under a point of the viewport, or nullptr.
    TTreeNode* NodeOfCheckBoxAt(const QPoint& viewportPos) const;
    // The check box of a node in viewport coordinates (empty while the node is not shown).
    QRect CheckBoxRect(const TTreeNode* node) const;

    TCheckBoxChangingEvent OnCheckBoxChanging;
    TCheckBoxChangedEvent OnCheckBoxChanged;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    class BoxDelegate;

    bool checkBox_ = true;
    bool canChange_ = true;
    TTreeNode* pressedBox_ = nullptr; // compared only, never used
    BoxDelegate* delegate_ = nullptr;
};
