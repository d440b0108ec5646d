// The host's balloon hint behind the hint requests of modules, and the notice list.
#include "host/services/palvenorhint.h"

#include "common/contracts/hostservices.h"
#include "host/services/messageinterface.h"
#include "host/tests/helpers/fakeservices.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace palvenorhint_test {

using namespace deskapi;

namespace {

// Sends hint requests as window messages and checks the balloon that results. The controller form
// plays the host window: its hook passes each message to TMessageInterface, which creates, updates
// or drops the hint that the tests read back through services->Hint(). Attaching and releasing a
// control is also tested on a hint built directly, and the notice list is tested without the
// fixture.
class PalvenorHintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops the last character, the path's closing separator, so "/x/root/" becomes "/x/root".
        host.Root = root.Path().substr(0, root.Path().size() - 1);
        controller = CreateForm<TForm>();
        host.Handle = controller->Handle();
        services = std::make_unique<TMessageInterface>(host, host);
        controller->HookWindowProc([this](UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
            // The check for null matters in TearDown, where the controller outlives services and
            // may still receive messages.
            return services && services->Dispatch(msg, w, l, result);
        });
        Application->SetMainForm(controller);
        form = CreateForm<TForm>();
        form->setGeometry(100, 100, 300, 200);
        button = new QPushButton("Order", form);
        button->setGeometry(20, 30, 80, 24);
        form->show();
        plat::test::PumpEvents();
    }
    void TearDown() override
    {
        // Harmless when a test has already deleted the form, provided that it set the pointer to
        // null.
        delete form;
        Application->SetMainForm(nullptr);
        services.reset();
        delete controller;
    }
    LRESULT Hint(QWidget* control, const char* text)
    {
        // The cast yields the address of the TComponent part, which can differ from the widget's
        // address and would be lost in a plain WPARAM conversion. A bare QPushButton is no
        // TComponent and gives null.
        auto* component = dynamic_cast<TComponent*>(control);
        // SendMessage returns after the message has been handled, so a test can look at the hint
        // straight away.
        return ::SendMessage(host.Handle, VNTR_CONTROLHINT, reinterpret_cast<WPARAM>(component),
                             reinterpret_cast<LPARAM>(text));
    }

    plat::test::TempAppRoot root;
    FakeHost host;
    TForm* controller = nullptr;
    std::unique_ptr<TMessageInterface> services;
    TForm* form = nullptr;
    QPushButton* button = nullptr;
};

TEST_F(PalvenorHintTest, ShownBelowItsControlAndFollowingItsForm)
{
    // A control the host knows as a component: the form itself.
    Hint(form, "Price limit reached");
    TPalvenorHint* hint = services->Hint();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->Caption(), "Price limit reached");
    EXPECT_EQ(hint->AttachedControl(), form);
    EXPECT_EQ(hint->palette().color(QPalette::Window), QColor(255, 255, 221));
    // The form's bottom left corner on screen. With the client area at (100, 100) and a height of
    // 200 this is (100, 300), so the hint belongs at (90, 290).
    const QPoint anchor = form->mapToGlobal(QPoint(0, form->height()));
    EXPECT_EQ(hint->x(), anchor.x() - 10);
    EXPECT_EQ(hint->y(), anchor.y() - 10);
    // The shape holds the pointer's tip at the top edge and the rounded body, not the corners.
    const QRegion shape = hint->Shape();
    const int cx = hint->width() / 2;
    // The tip is not symmetric: near the top edge, 4 pixels left of the middle is inside and 3
    // pixels right is outside.
    EXPECT_TRUE(shape.contains(QPoint(cx - 4, 3)));
    EXPECT_FALSE(shape.contains(QPoint(cx + 3, 3)));
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_TRUE(shape.contains(QPoint(cx, hint->height() / 2)));
    EXPECT_TRUE(hint->grab().save(QCoreApplication::applicationDirPath() + "/host-balloon-hint.png"));

    // The same control again installs no second hook.
    const int hooks = hint->HookCount();
    Hint(form, "Still there");
    EXPECT_EQ(hint->HookCount(), hooks);
    EXPECT_EQ(hint->Caption(), "Still there");

    // Moving the form moves the hint: 10 pixels above the control's bottom edge.
    form->move(160, 140);
    QCoreApplication::processEvents();
    plat::test::PumpEvents();
    const QPoint moved = form->mapToGlobal(QPoint(0, form->height()));
    // After a move only y keeps the 10 pixel offset; x is the form's left edge itself, unlike at
    // the first showing.
    EXPECT_EQ(hint->pos(), QPoint(moved.x(), moved.y() - 10));
}

TEST_F(PalvenorHintTest, OnlyItsOwnControlCancelsItAndAGoneControlIsLetGo)
{
    Hint(form, "");
    EXPECT_EQ(services->Hint(), nullptr); // an empty text shows nothing
    Hint(form, "Hint");
    TForm other;
    // A null text is a cancel request, and it counts only from the control the hint is attached
    // to.
    Hint(&other, nullptr);
    ASSERT_NE(services->Hint(), nullptr);
    Hint(form, nullptr);
    EXPECT_EQ(services->Hint(), nullptr);

    // The hint holds the control through a guarded pointer: a control that goes is let go.
    TPalvenorHint hint;
    auto* control = new QPushButton("x", form);
    hint.AttachControl(control);
    EXPECT_TRUE(hint.HookInstalled());
    delete control;
    EXPECT_EQ(hint.AttachedControl(), nullptr);
    EXPECT_FALSE(hint.HookInstalled());
    hint.AttachControl(button);
    // The button is a child of the form and is deleted with it, so this releases the control
    // through its parent.
    delete form;
    // Keeps TearDown from deleting the form a second time.
    form = nullptr;
    EXPECT_EQ(hint.AttachedControl(), nullptr);
    EXPECT_FALSE(hint.HookInstalled());
}

TEST(NoticeList, EveryInsertionAndRemovalIsReported)
{
    TNoticeList list;
    std::vector<std::pair<void*, int>> seen;
    list.OnNotice = [&](TNoticeList* sender, void* item, TNoticeList::TListNotification action) {
        EXPECT_EQ(sender, &list);
        seen.emplace_back(item, static_cast<int>(action));
    };
    int a = 0, b = 0;
    list.Add(&a);
    list.Insert(0, &b);
    EXPECT_EQ(list.Items(0), &b);
    list.Extract(&a);
    list.Delete(0);
    list.Delete(5);
    // Add and Insert report 0, Extract 1 and Delete 2. The list goes from [a] to [b, a] to [b] to
    // empty, and Delete(5), outside the list, reports nothing.
    EXPECT_EQ(seen, (std::vector<std::pair<void*, int>>{{&a, 0}, {&b, 0}, {&a, 1}, {&b, 2}}));
}

} // namespace

} // namespace palvenorhint_test
