// The split tree recovered from the children's rectangles: groups, fixed sizes, ratios, and
// what the view writes of it.
#include "host/frames/childforms.h"
#include "host/frames/splittree.h"
#include "platform/core/meminifile.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <memory>

namespace splittree_test {

namespace {

struct Part {
    TRect bounds;
    bool fixedWidth = false;
    bool fixedHeight = false;
    int insideForm = 0;
};

std::unique_ptr<TChildForms> ViewOf(const std::string& root, std::initializer_list<Part> parts)
{
    auto view = std::make_unique<TChildForms>(root);
    int i = 0;
    for (const Part& p : parts) {
        auto child = std::make_unique<TChildForm>();
        child->SectionName = "Child" + std::to_string(i++);
        child->ClassName = "TFormSample";
        child->Bounds = p.bounds;
        child->FixedWidth = p.fixedWidth;
        child->FixedHeight = p.fixedHeight;
        child->InsideForm = p.insideForm;
        view->Add(std::move(child));
    }
    return view;
}

class SplitTreeTest : public ::testing::Test {
protected:
    plat::test::TempAppRoot root;
};

TEST_F(SplitTreeTest, OneChildIsItsOwnRootWithoutRatio)
{
    auto view = ViewOf(root.Path(), {{Rect(0, 0, 400, 300)}});
    view->BuildSplitTree();
    ASSERT_EQ(view->SplitNodes().size(), 1u);
    EXPECT_EQ(view->SplitRoot(), view->SplitNodes()[0].get());
    EXPECT_EQ(view->SplitRoot()->Kind, 'N');
    EXPECT_EQ(view->SplitRoot()->Ratio, ChildFormSplitTree::NoRatio);
}

TEST_F(SplitTreeTest, LaterChildAboveMakesStackWithHeightShares)
{
    // The earlier child lies below the later one.
    auto view = ViewOf(root.Path(), {{Rect(0, 100, 400, 400)}, {Rect(0, 0, 400, 100)}});
    view->BuildSplitTree();
    ASSERT_EQ(view->SplitNodes().size(), 3u);
    const ChildFormSplitTree* group = view->SplitRoot();
    ASSERT_EQ(group->Index, 2);
    EXPECT_EQ(group->Kind, 'H');
    ASSERT_EQ(group->Nodes.size(), 2u);
    EXPECT_EQ(group->Nodes[0], view->SplitNodes()[0].get());
    EXPECT_EQ(group->Nodes[1], view->SplitNodes()[1].get());
    EXPECT_EQ(group->Bounds, Rect(0, 0, 400, 400));
    EXPECT_DOUBLE_EQ(view->SplitNodes()[0]->Ratio, 0.75);
    EXPECT_DOUBLE_EQ(view->SplitNodes()[1]->Ratio, 0.25);
    EXPECT_EQ(group->Ratio, ChildFormSplitTree::NoRatio);
}

TEST_F(SplitTreeTest, FixedHeightMemberKeepsNoRatioAndOthersShare)
{
    auto view =
        ViewOf(root.Path(), {{Rect(0, 200, 300, 300)}, {Rect(0, 50, 300, 200), false, true}, {Rect(0, 0, 300, 50)}});
    view->BuildSplitTree();
    ASSERT_NE(view->SplitRoot(), nullptr);
    EXPECT_EQ(view->SplitRoot()->Kind, 'H');
    EXPECT_EQ(view->SplitRoot()->Nodes.size(), 3u);
    EXPECT_DOUBLE_EQ(view->SplitNodes()[0]->Ratio, 100.0 / 150.0);
    EXPECT_EQ(view->SplitNodes()[1]->Ratio, ChildFormSplitTree::NoRatio);
    EXPECT_DOUBLE_EQ(view->SplitNodes()[2]->Ratio, 50.0 / 150.0);
    // Not every member is fixed in height: the stack's height is free.
    EXPECT_FALSE(view->SplitRoot()->FixedHeight);
}

TEST_F(SplitTreeTest, FixedWidthMemberFixesTheWholeStackAndWritesBack)
{
    auto view = ViewOf(root.Path(), {{Rect(0, 100, 250, 300), true, false}, {Rect(0, 0, 250, 100)}});
    view->BuildSplitTree();
    ASSERT_NE(view->SplitRoot(), nullptr);
    EXPECT_TRUE(view->SplitRoot()->FixedWidth);
    EXPECT_EQ(view->SplitRoot()->FixedWidthSize, 250);
    for (const auto& node : view->SplitNodes()) {
        EXPECT_TRUE(node->FixedWidth);
        EXPECT_EQ(node->FixedWidthSize, 250);
    }
    EXPECT_TRUE(view->Get(1)->FixedWidth); // written back to the child
}

// Parts listed top first, as a view laid out by hand may list them: each group still covers
// both of its parts, so a column stacked beside another part joins it in one tree.
TEST_F(SplitTreeTest, PartsListedTopFirstGroupAsTheyLie)
{
    auto view = ViewOf(root.Path(), {{Rect(0, 0, 200, 600)}, {Rect(200, 0, 800, 300)}, {Rect(200, 300, 800, 600)}});
    view->BuildSplitTree();
    ASSERT_NE(view->SplitRoot(), nullptr);
    EXPECT_EQ(view->SplitRoot()->Kind, 'V');
    EXPECT_EQ(view->SplitRoot()->Bounds, Rect(0, 0, 800, 600));
    const ChildFormSplitTree* column = view->SplitNodes()[3].get();
    EXPECT_EQ(column->Kind, 'H');
    EXPECT_EQ(column->Bounds, Rect(200, 0, 800, 600));
    EXPECT_DOUBLE_EQ(view->SplitNodes()[1]->Ratio, 0.5);
}

TEST_F(SplitTreeTest, SideBySideNestedInStack)
{
    // Two halves side by side at the bottom (right one first), one strip above them.
    auto view = ViewOf(root.Path(), {{Rect(200, 100, 400, 300)}, {Rect(0, 100, 200, 300)}, {Rect(0, 0, 400, 100)}});
    view->BuildSplitTree();
    ASSERT_EQ(view->SplitNodes().size(), 5u);
    const ChildFormSplitTree* row = view->SplitNodes()[3].get();
    EXPECT_EQ(row->Kind, 'V');
    EXPECT_EQ(row->Bounds, Rect(0, 100, 400, 300));
    EXPECT_EQ(view->SplitRoot()->Kind, 'H');
    EXPECT_EQ(view->SplitRoot()->Index, 4);
    EXPECT_DOUBLE_EQ(view->SplitNodes()[0]->Ratio, 0.5);
    EXPECT_DOUBLE_EQ(row->Ratio, 2.0 / 3.0);
}

TEST_F(SplitTreeTest, InsideFormsGetLeavesButNoPartInMerging)
{
    auto view = ViewOf(root.Path(),
                       {{Rect(0, 100, 400, 300)}, {Rect(10, 10, 50, 50), false, false, 1}, {Rect(0, 0, 400, 100)}});
    view->BuildSplitTree();
    ASSERT_EQ(view->SplitNodes().size(), 4u);
    EXPECT_EQ(view->SplitNodes()[1]->Parent, nullptr);
    EXPECT_EQ(view->SplitRoot()->Nodes.size(), 2u);
}

TEST_F(SplitTreeTest, RectanglesThatDoNotTileGiveNoTreeAndWriteNoRatios)
{
    auto view = ViewOf(root.Path(), {{Rect(0, 0, 100, 100), true, false}, {Rect(150, 150, 300, 200)}});
    view->BuildSplitTree();
    EXPECT_TRUE(view->SplitNodes().empty());
    EXPECT_EQ(view->SplitRoot(), nullptr);
    EXPECT_TRUE(view->Get(0)->FixedWidth); // the children keep their own flags

    view->SetFileName("Loose.ini");
    view->Write();
    TMemIniFile ini(root.Path() + "MultiFrame/Loose.ini");
    EXPECT_FALSE(ini.SectionExists("SplitTreeParams"));
}

TEST_F(SplitTreeTest, WriteStoresSetRatiosOnly)
{
    auto view = ViewOf(root.Path(), {{Rect(0, 100, 400, 400)}, {Rect(0, 0, 400, 100)}});
    view->BuildSplitTree();
    view->SetFileName("Split.ini");
    view->Write();
    TMemIniFile ini(root.Path() + "MultiFrame/Split.ini");
    EXPECT_EQ(ini.ReadString("SplitTreeParams", "Node0", ""), "0.75");
    EXPECT_EQ(ini.ReadString("SplitTreeParams", "Node1", ""), "0.25");
    EXPECT_FALSE(ini.ValueExists("SplitTreeParams", "Node2")); // the root's ratio is never set
}

// A split view read back from its file and written again (as the frame does when it closes)
// keeps its tree's shares; a view of another pattern writes none.
TEST_F(SplitTreeTest, ASplitViewReadAndWrittenAgainKeepsItsShares)
{
    for (int pattern : {1, 3}) {
        auto first = ViewOf(root.Path(), {{Rect(0, 100, 400, 400)}, {Rect(0, 0, 400, 100)}});
        first->Pattern = static_cast<std::int8_t>(pattern);
        first->Version = 1; // a view of version 0 reads as none
        first->BuildSplitTree();
        first->SetFileName("Again.ini");
        first->Write();
        TChildForms again(root.Path());
        again.Open("Again.ini");
        ASSERT_EQ(again.Count(), 2) << pattern;
        again.Write();
        TMemIniFile ini(root.Path() + "MultiFrame/Again.ini");
        EXPECT_EQ(ini.ReadString("SplitTreeParams", "Node0", ""), pattern == 1 ? "0.75" : "") << pattern;
        EXPECT_EQ(ini.ReadString("SplitTreeParams", "Node1", ""), pattern == 1 ? "0.25" : "") << pattern;
    }
}

TEST_F(SplitTreeTest, AssignBuildsTheCopysTreeAndTakesTheSourcesRatios)
{
    auto source = ViewOf(root.Path(), {{Rect(0, 100, 400, 400)}, {Rect(0, 0, 400, 100)}});
    source->BuildSplitTree();
    source->SplitNodes()[0]->Ratio = 0.6;
    TChildForms copy(root.Path());
    copy.Assign(source.get());
    ASSERT_EQ(copy.SplitNodes().size(), 3u);
    EXPECT_DOUBLE_EQ(copy.SplitNodes()[0]->Ratio, 0.6);
    EXPECT_DOUBLE_EQ(copy.SplitNodes()[1]->Ratio, 0.25);
}

} // namespace

} // namespace splittree_test
