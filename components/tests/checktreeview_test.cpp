// The check-box tree driven by the mouse: the owner's veto swallows the press, the owner's
// answer spreads the new state to descendants and ancestors, and clicks beside the box are
// not the box's.
#include "components/checktreeview.h"

#include "testsupport/testkit.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace checktreeview_test {

namespace {

// root
//   A
//     a1
//     a2
//   B
//     b1
class CheckTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        edit = new QLineEdit(window.get());
        tree = new TCheckTreeView(nullptr, window.get());
        layout->addWidget(edit);
        layout->addWidget(tree);
        nodes["root"] = tree->AddNode(nullptr, "root");
        nodes["A"] = tree->AddNode(nodes["root"], "A");
        nodes["a1"] = tree->AddNode(nodes["A"], "a1");
        nodes["a2"] = tree->AddNode(nodes["A"], "a2");
        nodes["B"] = tree->AddNode(nodes["root"], "B");
        nodes["b1"] = tree->AddNode(nodes["B"], "b1");
        tree->expandAll();
        window->resize(300, 400);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(plat::test::PumpUntil([&] { return window->isActiveWindow(); }));
        edit->setFocus();
        ASSERT_TRUE(plat::test::PumpUntil([&] { return edit->hasFocus(); }));
    }

    void ClickBox(const std::string& name)
    {
        const QRect box = tree->CheckBoxRect(nodes[name]);
        ASSERT_FALSE(box.isEmpty()) << name;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
    }

    void SetStates(const std::string& checkedNames)
    {
        for (auto& [name, node] : nodes)
            tree->SetCheckedState(node, checkedNames.find(" " + name + " ") != std::string::npos);
    }

    std::string CheckedNames() const
    {
        std::string out = " ";
        for (const char* name : {"root", "A", "a1", "a2", "B", "b1"})
            if (tree->GetCheckedState(nodes.at(name)))
                out += std::string(name) + " ";
        return out;
    }

    std::unique_ptr<QWidget> window;
    QLineEdit* edit = nullptr;
    TCheckTreeView* tree = nullptr;
    std::map<std::string, TTreeNode*> nodes;
};

TEST_F(CheckTreeTest, VetoSwallowsThePressAndSkipsTheChangedEvent)
{
    tree->setCurrentItem(nodes["B"]);
    edit->setFocus();
    int changed = 0;
    TTreeNode* asked = nullptr;
    tree->OnCheckBoxChanging = [&](TCheckTreeView*, TTreeNode* node, bool& canChange) {
        asked = node;
        canChange = false;
    };
    tree->OnCheckBoxChanged = [&](TCheckTreeView*, TTreeNode*, TApplyCheck&) { ++changed; };

    ClickBox("a1");

    EXPECT_EQ(asked, nodes["a1"]);
    EXPECT_FALSE(tree->GetCheckedState(nodes["a1"]));
    EXPECT_EQ(tree->currentItem(), nodes["B"]);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(changed, 0);

    // Allowed, the same click toggles and reports, and the tree takes the focus.
    tree->OnCheckBoxChanging = [](TCheckTreeView*, TTreeNode*, bool&) {};
    ClickBox("a1");
    EXPECT_TRUE(tree->GetCheckedState(nodes["a1"]));
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(tree->hasFocus());
}

TEST_F(CheckTreeTest, ClickBesideTheBoxCallsNeitherEvent)
{
    int events = 0;
    tree->OnCheckBoxChanging = [&](TCheckTreeView*, TTreeNode*, bool&) { ++events; };
    tree->OnCheckBoxChanged = [&](TCheckTreeView*, TTreeNode*, TApplyCheck&) { ++events; };
    const QRect label = tree->visualItemRect(nodes["a1"]);
    const QRect box = tree->CheckBoxRect(nodes["a1"]);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(box.right() + 20, label.center().y()));
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(tree->GetCheckedState(nodes["a1"]));
    EXPECT_EQ(tree->currentItem(), nodes["a1"]);
}

TEST_F(CheckTreeTest, AnswerSpreadsTheNewState)
{
    struct Case {
        const char* clicked;
        TApplyCheck apply;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        // Checking a deep node checks every ancestor up to the root.
        {"a1", acParent, " ", " root A a1 "},
        {"A", acChild, " ", " A a1 a2 "},
        {"A", acNone, " ", " A "},
        // Unchecking the last checked leaf clears ancestors until one still has a checked child.
        {"a1", acBoth, " root A a1 B b1 ", " root B b1 "},
        {"b1", acBoth, " root B b1 ", " "},
        // A checked sibling keeps the parent.
        {"a1", acParent, " root A a1 a2 ", " root A a2 "},
        // Both: descendants first, then ancestors.
        {"B", acBoth, " ", " root B b1 "},
    };
    for (const Case& c : cases) {
        SetStates(c.before);
        TApplyCheck answer = c.apply;
        TTreeNode* reported = nullptr;
        tree->OnCheckBoxChanged = [&](TCheckTreeView*, TTreeNode* node, TApplyCheck& apply) {
            reported = node;
            EXPECT_EQ(apply, acNone);
            apply = answer;
        };
        ClickBox(c.clicked);
        EXPECT_EQ(reported, nodes[c.clicked]) << c.clicked;
        EXPECT_EQ(CheckedNames(), c.after) << c.clicked << " from" << c.before;
    }
}

TEST_F(CheckTreeTest, EnumerationsWalkDescendantsInPreOrderAndAncestorsUpward)
{
    std::vector<std::string> seen;
    auto record = [&](TTreeNode* origin, TTreeNode* node) {
        EXPECT_EQ(origin, nodes["a1"]);
        seen.push_back(node->text(0).toStdString());
    };
    tree->EnumChildNode(nodes["a1"], nodes["root"], record);
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "a1", "a2", "B", "b1"}));
    seen.clear();
    tree->EnumParentNode(nodes["a1"], nodes["a1"], record);
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "root"}));
    seen.clear();
    tree->EnumChildNode(nullptr, nodes["root"], record);
    EXPECT_TRUE(seen.empty());
}

TEST_F(CheckTreeTest, HiddenBoxesAreNotClickable)
{
    const QRect box = tree->CheckBoxRect(nodes["a1"]);
    tree->SetCheckBox(false);
    EXPECT_TRUE(tree->CheckBoxRect(nodes["a1"]).isEmpty());
    int events = 0;
    tree->OnCheckBoxChanging = [&](TCheckTreeView*, TTreeNode*, bool&) { ++events; };
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(events, 0);
    EXPECT_EQ(tree->Version(), "20050309");
}

} // namespace

} // namespace checktreeview_test
