// Aligned controls while their parent tears them down: a child that hides, resizes or moves
// itself (or a sibling) in its own destructor re-aligns the parent while the parent is deleting
// its children, and none of that may touch a child already gone; aligning then resumes as usual.
#include "components/align.h"

#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace align_test {

namespace {

// A control that does something to itself or to its parent's other children as it goes, as
// module windows do in their destructors (hiding a panel, shrinking a grid, ...).
class LeavingControl : public QWidget {
public:
    LeavingControl(QWidget* parent, std::function<void(LeavingControl*)> onLeave)
        : QWidget(parent), onLeave_(std::move(onLeave))
    {
    }
    ~LeavingControl() override
    {
        if (onLeave_)
            onLeave_(this);
    }

private:
    std::function<void(LeavingControl*)> onLeave_;
};

struct TearDownCase {
    const char* name;
    std::function<void(LeavingControl*)> onLeave;
};

void PrintTo(const TearDownCase& c, std::ostream* os)
{
    *os << c.name;
}

class AlignTearDown : public ::testing::TestWithParam<TearDownCase> { };

TEST_P(AlignTearDown, AParentDeletingItsAlignedChildrenSurvivesWhatTheyDoAsTheyGo)
{
    auto parent = std::make_unique<QWidget>();
    parent->resize(400, 300);
    // Children deleted first leave empty places in the parent's list before the leaving one
    // runs its destructor; the ones after it are still there.
    for (TAlign align : {alTop, alLeft, alBottom}) {
        auto* plain = new QWidget(parent.get());
        plain->resize(60, 40);
        SetControlAlign(plain, align);
    }
    for (int i = 0; i < 3; ++i) {
        auto* leaving = new LeavingControl(parent.get(), GetParam().onLeave);
        leaving->resize(80, 50);
        SetControlAlign(leaving, i == 1 ? alClient : alRight);
        // An aligned grandchild: its parent is torn down while it re-aligns too.
        auto* inner = new LeavingControl(leaving, GetParam().onLeave);
        inner->resize(30, 20);
        SetControlAlign(inner, alTop);
    }
    auto* last = new QWidget(parent.get());
    last->resize(50, 30);
    SetControlAlign(last, alTop);
    parent->show();
    AlignControls(parent.get());
    EXPECT_EQ(last->y(), 40);
    parent.reset();
}

INSTANTIATE_TEST_SUITE_P(
    Leaving, AlignTearDown,
    ::testing::Values(TearDownCase{"HidesItself", [](LeavingControl* c) { c->hide(); }},
                      TearDownCase{"ResizesItself",
                                   [](LeavingControl* c) { c->resize(c->width() + 7, c->height() + 5); }},
                      TearDownCase{"MovesItself", [](LeavingControl* c) { c->move(c->x() + 3, c->y() + 3); }},
                      TearDownCase{"AlignsItsParent",
                                   [](LeavingControl* c) {
                                       if (c->parentWidget())
                                           AlignControls(c->parentWidget());
                                   }},
                      TearDownCase{"ResizesItsSiblings",
                                   [](LeavingControl* c) {
                                       if (QWidget* p = c->parentWidget())
                                           for (QObject* o : p->children())
                                               if (o && o != c && o->isWidgetType())
                                                   static_cast<QWidget*>(o)->resize(20, 20);
                                   }},
                      TearDownCase{"ChangesItsAlignment", [](LeavingControl* c) { SetControlAlign(c, alLeft); }}),
    [](const ::testing::TestParamInfo<TearDownCase>& info) { return std::string(info.param.name); });

// A child deleted on its own (a window closed in its panel) leaves the others aligned over the
// space it had.
TEST(AlignControls, AChildDeletedAloneGivesItsSpaceBack)
{
    QWidget parent;
    parent.resize(400, 300);
    auto* top = new QWidget(&parent);
    top->resize(400, 50);
    SetControlAlign(top, alTop);
    auto* client = new QWidget(&parent);
    SetControlAlign(client, alClient);
    parent.show();
    EXPECT_EQ(client->geometry(), QRect(0, 50, 400, 250));
    delete top;
    EXPECT_EQ(client->geometry(), QRect(0, 0, 400, 300));
}

// A suspension that outlives its parent (the window closed while its layout was being changed)
// ends without touching it.
TEST(AlignControls, ASuspensionOutlivingItsParentEndsQuietly)
{
    auto parent = std::make_unique<QWidget>();
    auto* child = new QWidget(parent.get());
    SetControlAlign(child, alClient);
    {
        TAlignSuspender suspend(parent.get());
        parent.reset();
    }
    SUCCEED();
}

} // namespace

} // namespace align_test
