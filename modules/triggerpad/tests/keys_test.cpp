// The alert-order form's keys on the real window, driven by key events: Enter and the arrows
// walk the stock panel and store the order from the price, the numeric pad picks short-list rows,
// Up on a price only opens the reference window when the setting asks, the wheel changes no list,
// and inside a container F10 opens the account search while digits reach their edit unchanged;
// off line the panel keys do nothing. A walk from the account box to a stored order, free-standing
// and embedded, saves its picture (triggerpad-keys-walk.png).
#include "modules/triggerpad/tests/triggerpadhost.h"
#include "modules/triggerpad/alertinput.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/orderinterface.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/vkeys.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>

#include <string>

namespace keys_test {

namespace {

using plat::test::MessageBoxRecorder;
using plat::test::PumpUntil;

// The name of the control that has the form's focus ("" for none).
std::string FocusName(TOrderAlertForm* form)
{
    auto* component = dynamic_cast<TComponent*>(orderpanels::FocusedControl(*form));
    return component ? component->Name() : std::string();
}

// A key to the control that has the focus, through the form's short cuts as a user's key goes.
void Press(TOrderAlertForm* form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = form->focusWidget() ? form->focusWidget() : form;
    QTest::keyClick(target, key, modifiers);
}

void FocusOn(TOrderAlertForm* form, QWidget* control)
{
    form->activateWindow();
    control->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(PumpUntil([&] { return form->focusWidget() == control || control->isAncestorOf(form->focusWidget()); }))
        << "focus stays on " << FocusName(form);
}

class AlertFormKeys : public triggerpadtest::TriggerPadHost {
protected:
    // Runs act on the open form; the form is closed afterwards unless act stored the order.
    void WithForm(const std::function<void(TOrderAlertForm*)>& act)
    {
        WithStockForm([&](TOrderAlertForm* form) {
            ASSERT_TRUE(form->PanelStock->isVisible());
            // The tab change that shows a panel enables it with the order strip.
            for (TPanel* panel : {form->PanelOrder, form->PanelStock, form->PanelIntFut})
                panel->SetEnabled(true);
            act(form);
        });
    }

    // From the session on: Enter to the symbol, 2330, Enter to the quantity, one lot, Enter to
    // the price, 610.
    static void TypeStockOrder(TOrderAlertForm* form)
    {
        ASSERT_TRUE(EnterUntil(form, "ComboBox004"));
        QTest::keyClicks(form->focusWidget(), "2330");
        ASSERT_TRUE(EnterUntil(form, "Edit001"));
        form->Edit001->selectAll();
        QTest::keyClicks(form->focusWidget(), "1");
        ASSERT_TRUE(EnterUntil(form, "Edit002"));
        QTest::keyClicks(form->focusWidget(), "610");
    }

    // Enter, key after key, until the focus reaches name (at most steps keys).
    static bool EnterUntil(TOrderAlertForm* form, const std::string& name, int steps = 12)
    {
        for (int i = 0; i < steps && FocusName(form) != name; ++i)
            Press(form, Qt::Key_Return);
        return FocusName(form) == name;
    }
};

TEST_F(AlertFormKeys, EnterOnThePriceStoresTheOrderAsOkDoes)
{
    MessageBoxRecorder boxes(IDOK);
    WithForm([&](TOrderAlertForm* form) {
        form->ComboBox004->SetText("2330");
        form->Edit001->SetText("1");
        form->Edit002->SetText("610");
        ASSERT_NO_FATAL_FAILURE(FocusOn(form, form->Edit002));
        Press(form, Qt::Key_Return);
        EXPECT_EQ(mrOk, form->ModalResult()) << boxes.Last().text;
    });
    ASSERT_EQ(1, Log.calls);
    EXPECT_EQ(records::TriggerOrderDefined, Log.result);
    EXPECT_EQ("2330", records::FieldString(Log.order.Symbol));
    EXPECT_EQ(1000u, Log.order.OrderQty);
}

TEST_F(AlertFormKeys, TheArrowsAndThePadWalkTheStockPanel)
{
    MessageBoxRecorder boxes(IDOK);
    WithForm([&](TOrderAlertForm* form) {
        // Right: symbol, condition, price.
        ASSERT_NO_FATAL_FAILURE(FocusOn(form, form->ComboBox004));
        Press(form, Qt::Key_Right);
        EXPECT_EQ("ComboBox005", FocusName(form));
        Press(form, Qt::Key_Right);
        EXPECT_EQ("Edit002", FocusName(form));
        // Left goes back one field; from the account box to the tabs.
        Press(form, Qt::Key_Left);
        EXPECT_NE("Edit002", FocusName(form));
        ASSERT_NO_FATAL_FAILURE(FocusOn(form, form->ComboBoxAccount));
        Press(form, Qt::Key_Left);
        EXPECT_EQ("PageControl1", FocusName(form));

        // The numeric pad on the two sessions: 2 takes the last one there is, 3 nothing, 0 the first.
        ASSERT_EQ(2, form->ComboBox002->ItemCount());
        ASSERT_NO_FATAL_FAILURE(FocusOn(form, form->ComboBox002));
        form->ComboBox002->SetItemIndex(0);
        Press(form, Qt::Key_2, Qt::KeypadModifier);
        EXPECT_EQ(1, form->ComboBox002->ItemIndex());
        Press(form, Qt::Key_3, Qt::KeypadModifier);
        EXPECT_EQ(1, form->ComboBox002->ItemIndex());
        Press(form, Qt::Key_0, Qt::KeypadModifier);
        EXPECT_EQ(0, form->ComboBox002->ItemIndex());
        // On the three trade methods 2 is the third, 3 still nothing.
        ASSERT_EQ(3, form->ComboBox003->ItemCount());
        ASSERT_NO_FATAL_FAILURE(FocusOn(form, form->ComboBox003));
        Press(form, Qt::Key_2, Qt::KeypadModifier);
        EXPECT_EQ(2, form->ComboBox003->ItemIndex());
        Press(form, Qt::Key_3, Qt::KeypadModifier);
        EXPECT_EQ(2, form->ComboBox003->ItemIndex());
        Press(form, Qt::Key_1, Qt::KeypadModifier);
        EXPECT_EQ(1, form->ComboBox003->ItemIndex());

        // The wheel over a list changes nothing.
        const QPointF centre(form->ComboBox003->width() / 2.0, form->ComboBox003->height() / 2.0);
        for (int delta : {-120, 120}) {
            QWheelEvent wheel(centre, form->ComboBox003->mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(form->ComboBox003, &wheel);
            EXPECT_EQ(1, form->ComboBox003->ItemIndex()) << delta;
        }

        // Up on a price without ShowTickPriceRef: the key is taken and nothing opens.
        WORD key = VK_UP;
        form->FInput->TopPanelKeyDown(form->Edit002, key, TShiftState());
        EXPECT_EQ(0, key);
        // Up on anything else is left alone.
        key = VK_UP;
        form->FInput->TopPanelKeyDown(form->ComboBox002, key, TShiftState());
        EXPECT_EQ(VK_UP, key);
        EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
    });
    EXPECT_EQ(records::TriggerOrderRemoved, Log.result);
}

// Enter on the foreign price stores unless the touch-price or fraction edit is shown; off line the
// panel keys do nothing at all.
TEST_F(AlertFormKeys, TheForeignPriceAndTheOffLineCase)
{
    MessageBoxRecorder boxes(IDOK);
    WithForm([&](TOrderAlertForm* form) {
        // The stock panel is empty: OK refuses with a box, which tells that OK ran.
        form->ComboBox004->SetText(std::string());
        struct TCase {
            bool touch, fraction, stores;
        };
        for (const TCase c : {TCase{false, false, true}, TCase{true, false, false}, TCase{false, true, false}}) {
            SCOPED_TRACE(testing::Message() << c.touch << c.fraction);
            form->Edit304->SetVisible(c.touch);
            form->Edit305->SetVisible(c.fraction);
            boxes.Clear();
            WORD key = VK_RETURN;
            form->FInput->TopPanelKeyDown(form->Edit303, key, TShiftState());
            EXPECT_EQ(0, key);
            EXPECT_EQ(c.stores, boxes.Count() > 0) << boxes.Last().text;
        }
        form->Edit304->SetVisible(false);
        form->Edit305->SetVisible(false);

        form->ComboBox004->SetText("2330");
        form->Edit001->SetText("1");
        form->Edit002->SetText("610");
        ASSERT_NO_FATAL_FAILURE(FocusOn(form, form->Edit002));
        auto* const online = brokerlink::OnLine;
        brokerlink::OnLine = [] { return false; };
        boxes.Clear();
        WORD key = VK_RETURN;
        form->FInput->TopPanelKeyDown(form->Edit002, key, TShiftState());
        brokerlink::OnLine = online;
        EXPECT_EQ(VK_RETURN, key);
        EXPECT_EQ(0, form->ModalResult());
        EXPECT_EQ("Edit002", FocusName(form));
        EXPECT_EQ(0, boxes.Count());
    });
    EXPECT_EQ(records::TriggerOrderRemoved, Log.result);
}

TEST_F(AlertFormKeys, FromTheAccountBoxToAStoredOrder)
{
    MessageBoxRecorder boxes(IDOK);
    WithForm([&](TOrderAlertForm* form) {
        ASSERT_NO_FATAL_FAILURE(FocusOn(form, form->ComboBoxAccount));
        ASSERT_TRUE(EnterUntil(form, "KVSpeedButton3"));
        // Enter on the buy button presses it and goes to the session.
        Press(form, Qt::Key_Return);
        EXPECT_EQ("ComboBox002", FocusName(form));
        ASSERT_NO_FATAL_FAILURE(TypeStockOrder(form));
        form->grab().toImage().save(QCoreApplication::applicationDirPath() + "/triggerpad-keys-walk.png");
        Press(form, Qt::Key_Return);
        EXPECT_EQ(mrOk, form->ModalResult()) << boxes.Last().text;
    });
    ASSERT_EQ(1, Log.calls);
    EXPECT_EQ(records::TriggerOrderDefined, Log.result);
    EXPECT_EQ("2330", records::FieldString(Log.order.Symbol));
    EXPECT_EQ('B', Log.order.Side);
    EXPECT_EQ(1000u, Log.order.OrderQty);
    EXPECT_NE(std::string::npos, records::FieldString(Log.order.Price).find("610"));
}

// Inside a container (MDI status 4) the container's key route is the form's.
class AlertFormKeysEmbedded : public AlertFormKeys {
protected:
    void StoreSettings() override { ChildStatus = 4; }
};

TEST_F(AlertFormKeysEmbedded, TheSearchEditAndKeysThatPassToTheirControl)
{
    MessageBoxRecorder boxes(IDOK);
    WithForm([&](TOrderAlertForm* form) {
        ASSERT_EQ(4, form->ChildStatus);
        // A digit typed into the quantity reaches it unchanged.
        ASSERT_NO_FATAL_FAILURE(FocusOn(form, form->Edit001));
        form->Edit001->SetText(std::string());
        QTest::keyClicks(form->focusWidget(), "37");
        EXPECT_EQ("37", form->Edit001->Text());
        // F10: the search edit over the account box, its prompt selected and focused.
        Press(form, Qt::Key_F10);
        EXPECT_TRUE(form->Edit1->Visible());
        EXPECT_FALSE(form->ComboBoxAccount->Visible());
        EXPECT_EQ("/* 帳號搜尋(F10)，按 Esc 關閉。*/", form->Edit1->Text());
        EXPECT_EQ(form->Edit1->Text(), form->Edit1->selectedText().toStdString());
        EXPECT_EQ(form->ComboBoxAccount->pos(), form->Edit1->pos());
        EXPECT_EQ("Edit1", FocusName(form));
        // Esc: the box again.
        Press(form, Qt::Key_Escape);
        EXPECT_FALSE(form->Edit1->Visible());
        EXPECT_TRUE(form->ComboBoxAccount->Visible());
        EXPECT_EQ("", form->Edit1->Text());
        EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
    });
}

TEST_F(AlertFormKeysEmbedded, FromTheAccountBoxToAStoredOrder)
{
    MessageBoxRecorder boxes(IDOK);
    WithForm([&](TOrderAlertForm* form) {
        // Any key but Left on the account box goes to the side of the stock panel.
        ASSERT_NO_FATAL_FAILURE(FocusOn(form, form->ComboBoxAccount));
        Press(form, Qt::Key_Return);
        EXPECT_EQ("KVSpeedButton3", FocusName(form));
        Press(form, Qt::Key_Down);
        EXPECT_EQ("KVSpeedButton4", FocusName(form));
        Press(form, Qt::Key_Up);
        EXPECT_EQ("KVSpeedButton3", FocusName(form));
        Press(form, Qt::Key_Return);
        EXPECT_EQ("ComboBox002", FocusName(form));
        ASSERT_NO_FATAL_FAILURE(TypeStockOrder(form));
        Press(form, Qt::Key_Return);
        EXPECT_EQ(mrOk, form->ModalResult()) << boxes.Last().text;
    });
    ASSERT_EQ(1, Log.calls);
    EXPECT_EQ(records::TriggerOrderDefined, Log.result);
    EXPECT_EQ(1000u, Log.order.OrderQty);
}

} // namespace

} // namespace keys_test
