// The order form at the keyboard: the host's key records handed through the module frame's
// ShortCutEvent entry point (focused control, key, shift, hosting and settings → focus, result,
// messages to the owner), the form's own keys, and the wheel it swallows.
#include "modules/tradepad/tests/padhost.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/orderformkeys.h"

#include "common/forms/moduleframeexports.h"
#include "components/controls/pages.h"
#include "components/message.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/vkeys.h"
#include "modules/tradepad/orderformaccounts.h"

#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace shortcuts_test {

namespace {

// Key records go to the form through moduleframe::ShortCutEvent, and the tests read back the
// focus, the record's Result and the messages that reached the owner. OpenOwned builds a fresh
// owner and form, hosted or stand-alone, and waits until the window is active; Press then hands
// over one key and lets pending events run. A table covers single keys on the different tabs, and
// separate tests follow the account search, the tab row and stored settings. The last test uses
// real Qt key and wheel events instead of the entry point. TearDown frees the form before its
// owner.
TTAccountForm* SharedPad = nullptr;
// The address of SharedPad is a template argument here, so the pointer must have static storage
// and cannot be moved into the fixture.
constexpr moduleframe::TFormClass PadClass = moduleframe::TFormClassOf<TTAccountForm, &SharedPad>::Table();

// The name of the form's control that holds the focus ("" for none).
std::string FocusName(TTAccountForm* form)
{
    // The focus may sit on an inner widget, such as the line edit inside a combo box. The walk
    // goes up the parents to the first component that the form itself owns, so the tests can
    // compare plain control names.
    for (QWidget* w = form->focusWidget(); w && w != form; w = w->parentWidget())
        if (auto* component = dynamic_cast<TComponent*>(w); component && component->Owner() == form)
            return component->Name();
    return std::string();
}

// Selects by the code in the attached row and not by the displayed text, which depends on the
// language. Items without a row are skipped. No match leaves the selection as it was, and with
// duplicate codes the last one wins.
void SelectCode(TComboBox* combo, const char* code)
{
    for (int i = 0; i < combo->ItemCount(); ++i)
        if (const auto* row = static_cast<const TCodeRow*>(combo->ItemObject(i)); row && std::string(row->Code) == code)
            combo->SetItemIndex(i);
}

// Keeps the owner form, the messages it received and the message-box hook for the life of one
// test. Form and ChildStatus come from outside this class, and OpenOwned sets both.
class TradePadKeys : public padtest::PadHost {
protected:
    void SetUp() override
    {
        PadHost::SetUp();
        // Message boxes of the order road (no order link here) answer themselves.
        previous_ = plat::SetMessageBoxAnswerer([this](const plat::MessageBoxInfo& box) {
            // A box would otherwise wait for a person and block the test, so each one is recorded
            // and answered with IDOK.
            boxes_.push_back(box.text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        // The form was created with owner_ as its owner, so it goes first, and both pointers are
        // cleared afterwards.
        if (Form)
            Form->Free();
        Form = nullptr;
        if (owner_)
            owner_->Free();
        owner_ = nullptr;
        // The installed answerer captures this fixture, so the earlier one must be back before the
        // fixture is destroyed. It is put back only after the forms are freed, so a box raised
        // while they close is still answered.
        plat::SetMessageBoxAnswerer(previous_);
        PadHost::TearDown();
    }

    // A new order form owned by a recording form, shown and active, on the given tab.
    TTAccountForm* OpenOwned(bool hosted, int tab)
    {
        // ChildStatus is set before the form is created: 4 stands for a form inside a container, 0
        // for a stand-alone one.
        ChildStatus = hosted ? 4 : 0;
        if (Form)
            Form->Free();
        if (owner_)
            owner_->Free();
        // Cleared on each opening, so a row of the key table sees only the messages of its own
        // form.
        sent_.clear();
        owner_ = CreateForm<TForm>(nullptr);
        owner_->HookWindowProc([this](UINT msg, WPARAM w, LPARAM, LRESULT&) {
            // Only the three messages the tests look at are kept, as text such as 1042:27. The
            // parameter of 1068 is written as 0 whatever it was, so expectations for it do not
            // depend on its value.
            if (msg == 1042 || msg == 1068 || msg == 1069)
                sent_.push_back(std::to_string(msg) + ":" + std::to_string(msg == 1068 ? 0 : w));
            return false;
        });
        Form = CreateForm<TTAccountForm>(owner_);
        padtest::EnablePanels(Form);
        // The tab is made visible before it is activated, as the form may have hidden it. The
        // change handler is then called by hand so that the form's own state follows the new page.
        Form->PageControl1->Pages(tab)->SetTabVisible(true);
        Form->PageControl1->SetActivePageIndex(tab);
        Form->FTabPages->PageControl1ChangeEx(Form->PageControl1);
        Form->Show();
        Form->activateWindow();
        // Activation arrives through the event loop and not at once, so the wait comes before a
        // caller sets the focus.
        EXPECT_TRUE(plat::test::PumpUntil([this] { return QApplication::activeWindow() == Form; }));
        return Form;
    }

    // Hands a key record to the module frame's entry point: answers handled and the result.
    std::pair<bool, LRESULT> Press(WORD vk, bool ctrl = false, LRESULT result = -5)
    {
        // Result starts at -5, a value the form's answers of 0 and 1 cannot be confused with, so a
        // test can tell an untouched result from a set one. Ctrl travels as a bit in KeyData; no
        // real key is held down.
        TWMKey key;
        key.Msg = WM_KEYDOWN;
        key.CharCode = vk;
        key.KeyData = ctrl ? KeyDataCtrl : 0;
        key.Result = result;
        bool handled = false;
        moduleframe::ShortCutEvent(PadClass, Form, &key, &handled);
        // Focus changes and posted messages may need the event loop, so they are allowed to settle
        // before the caller looks.
        plat::test::PumpEvents();
        return {handled, key.Result};
    }

    // Runs the event loop after moving the focus, so handlers that react to it have finished
    // before the next key.
    void Focus(QWidget* control)
    {
        control->setFocus(Qt::OtherFocusReason);
        plat::test::PumpEvents();
    }

    TForm* owner_ = nullptr;
    std::vector<std::string> sent_;
    std::vector<std::string> boxes_;
    plat::MessageBoxAnswerer previous_;
};

TEST_F(TradePadKeys, KeyTableThroughTheModuleEntryPoint)
{
    // One row is one key press with its starting state and its expected outcome. An empty Focus
    // and a Result of -99 skip those two checks and Check may be null, but Sent is compared in
    // each row, so an empty list means that no recorded message may reach the owner.
    struct TRow {
        const char* Name;
        bool Hosted;
        int Tab;
        std::function<void(TTAccountForm*)> Prepare; // settings and the focus
        WORD Key;
        bool Ctrl;
        const char* Focus; // the focus afterwards
        LRESULT Result; // -5: as it came; -99: not looked at
        std::vector<std::string> Sent;
        std::function<void(TTAccountForm*)> Check;
    };
    // Declared outside the rows because two lambdas of one row share it by reference, and set to 0
    // when that row is prepared.
    int sideClicks = 0; // the futures buy button's clicks
    const std::vector<TRow> rows = {
        {"keypad + in the fixed-price session does nothing",
         true,
         0,
         [](TTAccountForm* f) {
             // The option is switched on here too, so it is the session code F alone that keeps
             // the price at 12.5; the next row differs only in the code C and gets the limit-up
             // word.
             f->OrderSetup.AddSubOrderOn = true;
             SelectCode(f->ComboBox002, "F");
             f->Edit002->SetText("12.5");
             f->Edit002->setFocus();
         },
         VK_ADD,
         false,
         "Edit002",
         0,
         {},
         [](TTAccountForm* f) { EXPECT_EQ(f->Edit002->Text(), "12.5"); }},
        {"keypad + in the regular session prices at limit-up",
         true,
         0,
         [](TTAccountForm* f) {
             f->OrderSetup.AddSubOrderOn = true;
             SelectCode(f->ComboBox002, "C");
             f->Edit002->SetText("12.5");
             f->Edit002->setFocus();
         },
         VK_ADD,
         false,
         "Edit002",
         1,
         {},
         [](TTAccountForm* f) { EXPECT_EQ(f->Edit002->Text(), "漲停"); }},
        {"keypad - outside the price edit does nothing",
         false,
         0,
         [](TTAccountForm* f) {
             f->OrderSetup.AddSubOrderOn = true;
             SelectCode(f->ComboBox002, "C");
             f->Edit002->SetText("12.5");
             // The focus is on the quantity edit while the price holds 12.5, so the row shows that
             // the key depends on the focused control and not only on the option.
             f->Edit001->setFocus();
         },
         VK_SUBTRACT,
         false,
         "Edit001",
         1,
         {},
         [](TTAccountForm* f) { EXPECT_EQ(f->Edit002->Text(), "12.5"); }},
        {"F9 without CloseBatchClip goes to the owner",
         true,
         0,
         [](TTAccountForm*) {},
         VK_F9,
         false,
         "",
         -99,
         {"1068:0"},
         nullptr},
        {"Left on the second strike skips the hidden month",
         true,
         3,
         [](TTAccountForm* f) {
             // ComboBox522 lies between 523 and 521 in the key order. With it hidden, Left from
             // 523 has to land on 521.
             f->PanelOptComplex->Show();
             f->ComboBox522->Hide();
             f->ComboBox523->setFocus();
         },
         VK_LEFT,
         false,
         "ComboBox521",
         -5,
         {},
         nullptr},
        {"a letter in the account combo finds the futures sell button",
         true,
         2,
         [](TTAccountForm* f) {
             // With side 1 already chosen, the letter moves the focus to the sell button. The
             // stock row below sets side -1, meaning none is chosen, and there the focus stays in
             // the combo.
             f->FFuturesTab->Side = 1;
             f->ComboBox1->setFocus();
         },
         'A',
         false,
         "KVSpeedButton8A",
         -5,
         {},
         nullptr},
        {"a letter in the account combo without a stock side stays",
         true,
         0,
         [](TTAccountForm* f) {
             f->FStockTab->Side = -1;
             f->ComboBox1->setFocus();
         },
         'A',
         false,
         "ComboBox1",
         -5,
         {},
         nullptr},
        {"Enter in the stock symbol skips the condition with CondMode2On",
         false,
         0,
         [](TTAccountForm* f) {
             f->OrderSetup.CondMode2On = true;
             // The condition combo is visible and enabled, so it could take the focus; only
             // CondMode2On makes Enter pass over it. The quantity must arrive fully selected.
             f->ComboBox005->Show();
             f->ComboBox005->SetEnabled(true);
             f->Edit001->SetText("25");
             f->ComboBox004->setFocus();
         },
         VK_RETURN,
         false,
         "Edit001",
         0,
         {},
         [](TTAccountForm* f) { EXPECT_EQ(f->Edit001->selectedText().toStdString(), "25"); }},
        {"Enter in the stock symbol stops at the condition without it",
         false,
         0,
         [](TTAccountForm* f) {
             f->ComboBox005->Show();
             f->ComboBox005->SetEnabled(true);
             f->ComboBox004->setFocus();
         },
         VK_RETURN,
         false,
         "ComboBox004",
         1,
         {},
         nullptr},
        {"Enter on the futures buy button presses it and goes on to the kind",
         false,
         2,
         [&sideClicks](TTAccountForm* f) {
             sideClicks = 0;
             // The capture copies the existing handler before the assignment replaces it, so the
             // button still does its work while the clicks are counted. An unset handler is
             // skipped.
             f->KVSpeedButton7A->OnClick = [&sideClicks, click = f->KVSpeedButton7A->OnClick](TComponent* s) {
                 ++sideClicks;
                 if (click)
                     click(s);
             };
             f->KVSpeedButton7A->setFocus();
         },
         VK_RETURN,
         false,
         "ComboBox105",
         -5,
         {},
         [&sideClicks](TTAccountForm*) { EXPECT_EQ(sideClicks, 1); }},
        {"Down on an option side button goes to the one below",
         true,
         3,
         [](TTAccountForm* f) { f->SpeedButton17->setFocus(); },
         VK_DOWN,
         false,
         "SpeedButton18",
         -5,
         {},
         nullptr},
        {"Left on the foreign sell button goes to the account combo and takes the key",
         false,
         4,
         [](TTAccountForm* f) { f->RadioButton10->setFocus(); },
         VK_LEFT,
         false,
         "ComboBox1",
         1,
         {},
         nullptr},
        {"Enter in the emerging side box stays with the container",
         true,
         1,
         [](TTAccountForm* f) { f->cbbBS1->setFocus(); },
         VK_RETURN,
         false,
         "cbbBS1",
         0,
         {},
         nullptr},
        {"Enter in the emerging side box goes on to the symbol outside a container",
         false,
         1,
         [](TTAccountForm* f) { f->cbbBS1->setFocus(); },
         VK_RETURN,
         false,
         "cbbName1",
         -5,
         {},
         nullptr},
        {"F10 opens the account search in a container",
         true,
         0,
         [](TTAccountForm* f) { f->ComboBox1->setFocus(); },
         VK_F10,
         false,
         "Edit1",
         1,
         {},
         [](TTAccountForm* f) {
             // The search edit takes the combo's place, so the combo must be hidden, and the edit
             // opens with its hint text.
             EXPECT_TRUE(f->ComboBox1->isHidden());
             EXPECT_EQ(f->Edit1->Text(), "/* 帳號搜尋(F10)，按 Esc 關閉。*/");
         }},
        {"Ctrl+M orders at range market on the foreign futures tab",
         true,
         4,
         [](TTAccountForm* f) { f->Edit304->Hide(); },
         'M',
         true,
         "",
         -99,
         {},
         [](TTAccountForm* f) {
             // Both halves of the price are checked: the first edit takes the range-market word,
             // and the hidden second one must be empty.
             EXPECT_EQ(f->Edit303->Text(), "範圍市價");
             EXPECT_EQ(f->Edit304->Text(), "");
         }},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        // A new form for each row keeps settings, sides and focus from leaking into the next.
        // Prepare runs after the form is shown and active, since it sets the focus.
        TTAccountForm* form = OpenOwned(row.Hosted, row.Tab);
        row.Prepare(form);
        const auto [handled, result] = Press(row.Key, row.Ctrl);
        // Handled is expected to be true in each row, even where the key changes nothing; the
        // difference between the rows lies in Result.
        EXPECT_TRUE(handled);
        if (row.Focus[0] != '\0') {
            EXPECT_EQ(FocusName(form), row.Focus);
        }
        if (row.Result != -99) {
            EXPECT_EQ(result, row.Result);
        }
        EXPECT_EQ(sent_, row.Sent);
        if (row.Check)
            row.Check(form);
    }
}

// The account search as a person sees it after F10 (build/tests/tradepad-account-search.png),
// and Esc putting the account combo back.
TEST_F(TradePadKeys, AccountSearchOpensInPlaceOfTheAccountComboAndEscClosesIt)
{
    TTAccountForm* form = OpenOwned(true, 0);
    // Gives the combo a selected entry, so there is something to come back to when the search
    // closes.
    form->ComboBox1->AddItem("9A95-1111111 王小明");
    form->ComboBox1->SetItemIndex(0);
    Press(VK_F10);
    EXPECT_TRUE(form->Edit1->isVisible());
    EXPECT_EQ(form->Edit1->geometry(), form->ComboBox1->geometry());
    // The whole hint is selected, so the first typed character replaces it.
    EXPECT_EQ(form->Edit1->selectedText().toStdString(), form->Edit1->Text());
    // The picture goes to the parent of the library folder, or of libs when the variable is not
    // set. That folder must exist and be writable, otherwise the save check fails.
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    const std::string folder = std::string(libs ? libs : "libs") + "/..";
    EXPECT_TRUE(form->grab().save(QString::fromStdString(folder + "/tradepad-account-search.png")));
    Press(VK_ESCAPE);
    EXPECT_TRUE(form->Edit1->isHidden());
    EXPECT_EQ(form->Edit1->Text(), "");
    EXPECT_TRUE(form->ComboBox1->isVisible());
    EXPECT_EQ(FocusName(form), "ComboBox1");
}

TEST_F(TradePadKeys, F9WithCloseBatchClipIsHandledAndSentNowhere)
{
    // Stored before the form is opened, so the setting is in place when the form is created.
    // Without it, F9 sends 1068 to the owner, as the key table shows.
    Store("Property", "CloseBatchClip", "1");
    OpenOwned(true, 0);
    const auto [handled, result] = Press(VK_F9);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(sent_.empty());
}

TEST_F(TradePadKeys, RightOnTheLastVisibleTabGoesToTheAccountCombo)
{
    TTAccountForm* form = OpenOwned(true, 0);
    int last = -1;
    // Keeps the page index of the last visible tab. This can differ from its position: with pages
    // 0, 1 and 3 visible the index is 3, while TabPosition, which counts visible tabs, is 2.
    for (int i = 0; i < form->PageControl1->PageCount(); ++i)
        if (form->PageControl1->Pages(i)->TabVisible())
            last = i;
    // The second half of the test needs a visible tab to the right of the first one.
    ASSERT_GE(last, 1);
    form->PageControl1->SetActivePageIndex(last);
    form->FTabPages->PageControl1Change(form->PageControl1);
    Focus(form->PageControl1);
    ASSERT_EQ(FocusName(form), "PageControl1");
    EXPECT_EQ(form->FKeys->TabPosition, form->FAccounts->VisibleTabCount - 1);
    Press(VK_RIGHT);
    EXPECT_EQ(FocusName(form), "ComboBox1");

    // One tab to the left of it the position moves and the key goes on to the tabs.
    form->PageControl1->SetActivePageIndex(0);
    // The focus had moved to the account combo, so it is put back on the tabs. TabPosition has to
    // be 0 again before the next Right, or the step to 1 would prove nothing.
    Focus(form->PageControl1);
    EXPECT_EQ(form->FKeys->TabPosition, 0);
    const auto [handled, result] = Press(VK_RIGHT);
    EXPECT_EQ(form->FKeys->TabPosition, 1);
    EXPECT_EQ(result, 0); // passed on inside a container
    // Up and Down stay with the tabs of a container.
    EXPECT_EQ(Press(VK_DOWN).second, 1);
}

TEST_F(TradePadKeys, TheFormsOwnKeysGoToItsOwnerAndTheWheelChangesNoList)
{
    // Stored before either form opens and left in place for both, so the different outcome for
    // Escape comes from hosting alone.
    Store("Property", "SendHotKey", "1");
    TTAccountForm* form = OpenOwned(true, 3);
    Focus(form->Edit201);
    QTest::keyClick(form->Edit201, Qt::Key_Escape);
    QTest::keyClick(form->Edit201, Qt::Key_E);
    // The number after the colon is the key code, 27 for Escape and 69 for E. The two keys travel
    // in different messages and must arrive in the order they were pressed.
    EXPECT_EQ(sent_, (std::vector<std::string>{"1042:27", "1069:69"}));
    EXPECT_EQ(form->Edit201->Text().find('e'), std::string::npos); // the key was kept from the edit

    // Stand-alone, the form lets them through.
    form = OpenOwned(false, 3);
    Focus(form->Edit201);
    QTest::keyClick(form->Edit201, Qt::Key_Escape);
    EXPECT_TRUE(sent_.empty());

    form->ComboBox203->Clear();
    form->ComboBox203->AddItem("a");
    form->ComboBox203->AddItem("b");
    // Starting on the first of two entries leaves room to move down; with a single entry the index
    // would stay 0 even if the wheel were not swallowed.
    form->ComboBox203->SetItemIndex(0);
    const QPointF at(5, 5);
    // An angle of -120 is one notch downwards, which would take an ordinary combo box from index 0
    // to 1.
    QWheelEvent wheel(at, form->ComboBox203->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers the event before it returns, so the index can be read straight away.
    QApplication::sendEvent(form->ComboBox203, &wheel);
    EXPECT_EQ(form->ComboBox203->ItemIndex(), 0);
}

} // namespace

} // namespace shortcuts_test
