// Where the order settings dialog opens, and the explanation it gives of every shipped option.
#include "modules/ticketsetup/tests/setuphost.h"

#include "order/bookkeep/shared/ordersetup.h"

#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/listbox.h"
#include "testsupport/modulewindows.h"
#include "testsupport/testkit.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace placement_test {

namespace {

using plat::test::PumpUntil;

class Placement : public setuptest::SetupHost { };

// A dialog of its own opens over the middle of its owner's window, or of the screen without one,
// not at the screen's corner.
TEST_F(Placement, OpensCentredOnItsOwnerOrTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(Open(""));
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(nullptr, screen);
    const QRect room = screen->availableGeometry();

    TOrderCfgSetup* alone = NewDialog();
    alone->Show();
    ASSERT_TRUE(PumpUntil([&] { return alone->isVisible(); }));
    EXPECT_TRUE(alone->isWindow());
    EXPECT_LE(std::abs(alone->frameGeometry().center().x() - room.center().x()), 2);
    EXPECT_LE(std::abs(alone->frameGeometry().center().y() - room.center().y()), 2);
    CloseDialog();

    TForm* owner = CreateForm<TForm>(nullptr);
    owner->setGeometry(room.left() + 40, room.top() + 30, room.width() - 60, room.height() - 40);
    owner->Show();
    ASSERT_TRUE(PumpUntil([&] { return owner->isVisible(); }));
    Dialog = CreateForm<TOrderCfgSetup>(owner);
    Dialog->Show();
    ASSERT_TRUE(PumpUntil([&] { return Dialog->isVisible(); }));
    const QPoint wanted = owner->frameGeometry().center();
    EXPECT_LE(std::abs(Dialog->frameGeometry().center().x() - wanted.x()), 2);
    EXPECT_LE(std::abs(Dialog->frameGeometry().center().y() - wanted.y()), 2);
    // Moved by the user, it stays where it was put when shown again.
    Dialog->move(room.topLeft() + QPoint(5, 5));
    Dialog->Hide();
    Dialog->Show();
    EXPECT_EQ(room.topLeft() + QPoint(5, 5), Dialog->pos());
    CloseDialog();
    owner->Free();
}

// Every option of the shipped list tells in 項目說明 what it does.
TEST_F(Placement, EveryShippedOptionExplainsItself)
{
    ASSERT_NO_FATAL_FAILURE(Open(setuptest::AllPages()));
    NewDialog();
    ShowPage(1);
    ASSERT_GT(Dialog->CheckListBox1->Count(), 10);
    for (int row = 0; row < Dialog->CheckListBox1->Count(); ++row) {
        Dialog->CheckListBox1->setCurrentRow(row);
        const auto* item = static_cast<TAdvOrderOption*>(Dialog->CheckListBox1->ItemObject(row));
        SCOPED_TRACE(item->Key());
        ASSERT_EQ(item, Dialog->ShownItem());
        EXPECT_FALSE(Dialog->LabelHint->Caption().empty());
        EXPECT_EQ(item->ItemHint(), Dialog->LabelHint->Caption());
    }
    Dialog->Show();
    modulewindows::Shot(Dialog, "ticketsetup_itemhint.png");
}

} // namespace

} // namespace placement_test
