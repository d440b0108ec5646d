// The panels' own keys driven with real key events on the shown form, with the order link on line
// (the loopback order server): focus moves, row picks, the emptied product, M's market order and
// the dropped numeric-pad signs of the stock price.
#include "modules/tradepad/tests/orderpadhost.h"
#include "modules/tradepad/ordersidebuttons.h"

#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "testsupport/testkit.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <string>

namespace toppanelkeys_test {

namespace {

using plat::test::MessageBoxRecorder;

class TradePadPanelKeys : public padtest::OrderPadHost {
protected:
    TTAccountForm* OpenShown()
    {
        TTAccountForm* form = Open(true);
        padtest::EnablePanels(form);
        form->PageControl1->SetActivePageIndex(0);
        form->FTabPages->PageControl1Change(form->PageControl1);
        form->Show();
        form->activateWindow();
        EXPECT_TRUE(plat::test::PumpUntil([form] { return QApplication::activeWindow() == form; }));
        return form;
    }

    static void Focus(QWidget* control)
    {
        control->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(plat::test::PumpUntil(
            [control] { return control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()); }));
    }

    // The control a focused inner editor belongs to.
    static QWidget* FocusedControl()
    {
        QWidget* focus = QApplication::focusWidget();
        while (focus && focus->objectName().isEmpty())
            focus = focus->parentWidget();
        return focus;
    }

    static void Press(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = control;
        if (auto* combo = dynamic_cast<QComboBox*>(control); combo && combo->lineEdit())
            target = combo->lineEdit();
        QTest::keyClick(target, key, modifiers);
        plat::test::PumpEvents();
    }
};

TEST_F(TradePadPanelKeys, EnterAndTheArrowsMoveByTheControlAndTheCondition)
{
    TTAccountForm* form = OpenShown();
    // Enter in the price: on to the condition when it is asked last.
    form->OrderSetup.CondMode2On = true;
    form->ComboBox005->SetVisible(true);
    form->ComboBox005->SetEnabled(true);
    QWidget::setTabOrder(form->Edit002, form->ComboBox005);
    Focus(form->Edit002);
    Press(form->Edit002, Qt::Key_Return);
    EXPECT_EQ(FocusedControl(), form->ComboBox005);
    // Left in an edit moves the focus, not the caret.
    form->Edit001->SetText("12");
    Focus(form->Edit001);
    form->Edit001->setCursorPosition(2);
    Press(form->Edit001, Qt::Key_Left);
    EXPECT_NE(FocusedControl(), form->Edit001);
    EXPECT_EQ(form->Edit001->cursorPosition(), 2);
}

TEST_F(TradePadPanelKeys, EnterOnAForeignFuturesSideGoesOnToTheExchange)
{
    TTAccountForm* form = OpenShown();
    form->PageControl1->Pages(4)->SetTabVisible(true);
    form->PageControl1->SetActivePageIndex(4);
    form->FTabPages->PageControl1Change(form->PageControl1);
    for (QWidget* side : {static_cast<QWidget*>(form->RadioButton9), static_cast<QWidget*>(form->RadioButton10)}) {
        Focus(side);
        Press(side, Qt::Key_Return);
        EXPECT_EQ(FocusedControl(), form->ComboBox300);
    }
}

TEST_F(TradePadPanelKeys, NumericPadDigitsPickRowsOfTheChoiceBoxes)
{
    TTAccountForm* form = OpenShown();
    // Three rows: 2 picks the third; the session box of two rows takes its last.
    Focus(form->ComboBox005);
    Press(form->ComboBox005, Qt::Key_2, Qt::KeypadModifier);
    EXPECT_EQ(form->ComboBox005->ItemIndex(), 2);
    Press(form->ComboBox005, Qt::Key_0, Qt::KeypadModifier);
    EXPECT_EQ(form->ComboBox005->ItemIndex(), 0);
    ASSERT_EQ(form->ComboBox002->ItemCount(), 2);
    Focus(form->ComboBox002);
    Press(form->ComboBox002, Qt::Key_2, Qt::KeypadModifier);
    EXPECT_EQ(form->ComboBox002->ItemIndex(), 1);
    // 3 on a box of three rows is the box's own key.
    ASSERT_EQ(form->ComboBox003->ItemCount(), 3);
    form->ComboBox003->SetItemIndex(0);
    Focus(form->ComboBox003);
    Press(form->ComboBox003, Qt::Key_3, Qt::KeypadModifier);
    EXPECT_NE(form->ComboBox003->ItemIndex(), 3);
}

TEST_F(TradePadPanelKeys, BackspaceOnAWhollySelectedChineseNameEmptiesIt)
{
    TTAccountForm* form = OpenShown();
    form->ComboBox004->SetText("台積電");
    Focus(form->ComboBox004);
    form->ComboBox004->lineEdit()->selectAll();
    Press(form->ComboBox004, Qt::Key_Backspace);
    EXPECT_EQ(form->ComboBox004->Text(), "");
    // A partly selected text loses only its selection, as the box does.
    form->ComboBox004->SetText("台積電");
    form->ComboBox004->lineEdit()->setSelection(0, 1);
    Press(form->ComboBox004, Qt::Key_Backspace);
    EXPECT_EQ(form->ComboBox004->Text(), "積電");
}

TEST_F(TradePadPanelKeys, MSendsAtTheSidesLimitOnlyWhenAllowed)
{
    // Not allowed: M is a letter.
    TTAccountForm* form = OpenShown();
    Focus(form->Edit002);
    Press(form->Edit002, Qt::Key_M);
    EXPECT_EQ(form->Edit002->Text(), "m");

    Store("VenderProperty", "AllowHotKeyMarketOrder", "1");
    form = OpenShown();
    form->FStockTab->KVSpeedButton3Click(form->KVSpeedButton3);
    Focus(form->Edit002);
    MessageBoxRecorder boxes(IDOK);
    Press(form->Edit002, Qt::Key_M);
    // The buy-coloured panel's limit up, no letter typed, the edit writable again.
    EXPECT_EQ(form->Edit002->Text(), "漲停");
    EXPECT_FALSE(form->Edit002->isReadOnly());
}

TEST_F(TradePadPanelKeys, MPutsTheMarketWordIntoThePriceOfThePanelTypedIn)
{
    Store("VenderProperty", "AllowHotKeyMarketOrder", "1");
    struct TRow {
        int Page;
        TEdit* TTAccountForm::*Entry;
        TEdit* TTAccountForm::*Price;
    };
    const TRow rows[] = {
        {2, &TTAccountForm::Edit101A, &TTAccountForm::Edit102A},
        {3, &TTAccountForm::Edit201, &TTAccountForm::Edit202},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Page);
        TTAccountForm* form = OpenShown();
        form->PageControl1->Pages(row.Page)->SetTabVisible(true);
        form->PageControl1->SetActivePageIndex(row.Page);
        form->FTabPages->PageControl1Change(form->PageControl1);
        TEdit* entry = form->*row.Entry;
        Focus(entry);
        MessageBoxRecorder boxes(IDOK);
        Press(entry, Qt::Key_M);
        EXPECT_EQ((form->*row.Price)->Text(), "市價");
        // No letter typed where the order left from, and the edit writable again.
        EXPECT_EQ(entry->Text().find('m'), std::string::npos);
        EXPECT_FALSE(entry->isReadOnly());
    }
}

TEST_F(TradePadPanelKeys, NumericPadSignsAreDroppedInTheStockPrice)
{
    TTAccountForm* form = OpenShown();
    Focus(form->Edit002);
    for (Qt::Key key : {Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Slash})
        Press(form->Edit002, key, Qt::KeypadModifier);
    EXPECT_EQ(form->Edit002->Text(), "");
    // The main keyboard's minus still types.
    Press(form->Edit002, Qt::Key_Minus);
    EXPECT_EQ(form->Edit002->Text(), "-");
}

} // namespace

} // namespace toppanelkeys_test
