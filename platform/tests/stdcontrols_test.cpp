// The standard controls as forms use them: found by name through their owner, item objects of
// combo boxes, no change events for values set from code, the up-down's limits and its edit,
// aligned children, and colours of -1 kept as given.
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/findcomponent.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/splitter.h"
#include "platform/ui/updown.h"
#include "testsupport/testkit.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace stdcontrols_test {

namespace {

// Gives a test its own form with four named controls. The form is the owner of them all and the
// parent of the panel, and the panel is the parent of the other three, so lookups through the
// owner and through the parent give different results.
struct ControlsForm {
    ControlsForm() : form(std::make_unique<TForm>())
    {
        form->resize(300, 200);
        panel = new TPanel(form.get(), form.get());
        panel->SetName("Panel1");
        combo = new TComboBox(form.get(), panel);
        combo->SetName("ComboBox1");
        edit = new TEdit(form.get(), panel);
        edit->SetName("Edit1");
        upDown = new TUpDown(form.get(), panel);
        upDown->SetName("UpDown1");
    }
    // Holds the form, and with it the lifetime of the controls: the raw pointers below own
    // nothing, must not be deleted by a test, and are valid only while this struct lives.
    std::unique_ptr<TForm> form;
    TPanel* panel;
    TComboBox* combo;
    TEdit* edit;
    TUpDown* upDown;
};

TEST(StdControlsFind, OwnerFindsItsComponentsByNameIgnoringCase)
{
    ControlsForm f;
    EXPECT_EQ(FindComponent(f.form.get(), "ComboBox1"), static_cast<TComponent*>(f.combo));
    EXPECT_EQ(FindComponent(f.form.get(), "combobox1"), static_cast<TComponent*>(f.combo));
    EXPECT_EQ(FindComponent(f.form.get(), "UPDOWN1"), static_cast<TComponent*>(f.upDown));
    EXPECT_EQ(FindComponent(f.form.get(), "Nothing"), nullptr);
    EXPECT_EQ(FindComponent(f.form.get(), ""), nullptr);
    EXPECT_EQ(FindComponent(nullptr, "ComboBox1"), nullptr);
    // Found by the toolkit too: the name is the widget's object name.
    EXPECT_EQ(f.form->findChild<TComboBox*>("ComboBox1"), f.combo);
    // The panel owns nothing: the form is every control's owner.
    EXPECT_EQ(FindComponent(f.panel, "ComboBox1"), nullptr);
}

TEST(StdControlsCombo, ItemsKeepObjectsAndCodeFiresNoChange)
{
    // The same checks run for an editable, a list-only and an owner-drawn combo box. The form is
    // built inside the loop, so items and counters start afresh for each style.
    for (TComboBoxStyle style : {csDropDown, csDropDownList, csOwnerDrawFixed}) {
        ControlsForm f;
        f.combo->SetStyle(style);
        int changes = 0;
        int selects = 0;
        f.combo->OnChange = [&](TComponent* sender) {
            EXPECT_EQ(sender, static_cast<TComponent*>(f.combo));
            ++changes;
        };
        f.combo->OnSelect = [&](TComponent*) { ++selects; };
        // Only the addresses matter here, as three distinct item objects; the integers are never
        // read.
        static int rows[3];
        f.combo->AddItem("A", &rows[0]);
        f.combo->AddItem("B", &rows[1]);
        // Inserting at 0 moves "A" to index 1 and "B" to index 2, and their objects must move with
        // them. "Top" is given no object, so its slot reads as null.
        f.combo->InsertItem(0, "Top");
        EXPECT_EQ(f.combo->ItemIndex(), -1) << "adding selects nothing";
        EXPECT_EQ(f.combo->ItemCount(), 3);
        EXPECT_EQ(f.combo->ItemObject(0), nullptr);
        EXPECT_EQ(f.combo->ItemObject(2), &rows[1]);
        EXPECT_EQ(f.combo->IndexOfObject(&rows[0]), 1);
        EXPECT_EQ(f.combo->IndexOf("B"), 2);
        // An index past the last item gives null, the same answer as an item without an object.
        EXPECT_EQ(f.combo->ItemObject(7), nullptr);

        f.combo->SetItemIndex(2);
        // Setting a text that matches an item also selects that item: the index goes from 2 to 1,
        // and the selected object follows.
        f.combo->SetText("A");
        EXPECT_EQ(f.combo->ItemIndex(), 1);
        EXPECT_EQ(f.combo->SelectedObject(), &rows[0]);
        EXPECT_EQ(changes, 0) << "values set from code fire nothing";

        // The user's choice.
        f.combo->setCurrentIndex(2);
        // Qt emits activated for a user's choice and not for setCurrentIndex, so the test emits it
        // by hand. The two calls together must count as one OnSelect and one OnChange.
        f.combo->activated(2);
        EXPECT_EQ(selects, 1);
        EXPECT_EQ(changes, 1);

        // Index 2 is both the selected and the last item. Deleting it leaves nothing selected
        // instead of moving to a neighbour, and neither this nor Clear adds to the one change
        // counted so far.
        f.combo->DeleteItem(2);
        EXPECT_EQ(f.combo->ItemIndex(), -1) << "the selected item went";
        f.combo->Clear();
        EXPECT_EQ(f.combo->ItemCount(), 0);
        EXPECT_EQ(f.combo->SelectedObject(), nullptr);
        EXPECT_EQ(changes, 1);
    }
}

TEST(StdControlsCombo, OwnerDrawnItemsArePaintedByTheHandler)
{
    ControlsForm f;
    f.combo->SetStyle(csOwnerDrawFixed);
    f.combo->SetBounds(0, 0, 120, 22);
    f.combo->AddItem("ROD");
    f.combo->AddItem("IOC");
    f.combo->SetItemIndex(1);
    std::vector<int> drawn;
    f.combo->OnDrawItem = [&](TComponent*, QPainter& canvas, int index, const QRect& rect, unsigned state) {
        drawn.push_back(index);
        // The list is closed, so what gets painted is the edit field showing the selected item.
        // That is why the handler runs once, for index 1, with this flag set.
        EXPECT_TRUE(state & odComboBoxEdit);
        canvas.fillRect(rect, Qt::red);
    };
    QImage image(f.combo->size(), QImage::Format_ARGB32);
    // The white ground makes the red pixel below proof that the handler's fill reached the image.
    image.fill(Qt::white);
    f.combo->render(&image);
    ASSERT_EQ(drawn, std::vector<int>{1});
    // The point is at half of the 22 pixel height and near the left end, clear of the frame and
    // the drop-down button.
    EXPECT_EQ(image.pixelColor(20, 11), QColor(Qt::red));
}

TEST(StdControlsEdit, TypingFiresChangeAndCodeDoesNot)
{
    ControlsForm f;
    int changes = 0;
    f.edit->OnChange = [&](TComponent*) { ++changes; };
    f.edit->SetText("12");
    EXPECT_EQ(f.edit->Text(), "12");
    EXPECT_EQ(changes, 0);
    f.edit->SetMaxLength(4);
    // The length limit holds for text set from code too: six characters are cut to the first four.
    f.edit->SetText("123456");
    EXPECT_EQ(f.edit->Text(), "1234");
    f.edit->SetCharCase(ecUpperCase);
    // textEdited is the signal Qt keeps for typing. Emitting it runs the handler without altering
    // the edit's text, so this checks the event and not the upper-casing.
    f.edit->textEdited("ab");
    EXPECT_EQ(changes, 1);
    f.edit->SetText("tx");
    EXPECT_EQ(f.edit->Text(), "TX");
}

TEST(StdControlsLabel, ALeftClickReleasedOverTheLabelFiresOnClick)
{
    // The click goes to the window, which hands it to the label inside it as a desktop does.
    QWidget window;
    window.resize(200, 100);
    // The label has no owner, only a parent widget, and is deleted with the window as its Qt
    // child.
    auto* label = new TLabel(nullptr, &window);
    label->setGeometry(20, 20, 80, 20);
    int clicks = 0;
    // Counts a click only if the sender is the label itself.
    label->OnClick = [&](TComponent* sender) { clicks += sender == label; };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The label covers x 20 to 99 and y 20 to 39, so (40, 30) hits it and (150, 80) misses. Of the
    // three clicks, the right-button one and the miss must not count.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(40, 30));
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, QPoint(40, 30));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(150, 80));
    EXPECT_EQ(clicks, 1);
}

TEST(StdControlsUpDown, StepsWithinItsLimitsAndWritesItsEdit)
{
    ControlsForm f;
    f.upDown->SetMax(3);
    // Attaching the edit writes the current position into it at once, before any step.
    f.upDown->SetAssociate(f.edit);
    EXPECT_EQ(f.edit->Text(), "0");
    std::vector<TUDBtnType> clicks;
    f.upDown->OnClick = [&](TComponent*, TUDBtnType button) { clicks.push_back(button); };

    // A step that the limit refuses still reports its button: four steps are made below and four
    // clicks are expected, though two of them leave the position as it was.
    f.upDown->Step(btPrev);
    EXPECT_EQ(f.upDown->Position(), 0) << "Min 0 and no wrap";
    f.edit->SetText("2"); // typed by the user
    // The step starts from the number in the edit, not from the stored position: 2 becomes 3,
    // where the stored 0 would have given 1.
    f.upDown->Step(btNext);
    EXPECT_EQ(f.upDown->Position(), 3);
    f.upDown->Step(btNext);
    EXPECT_EQ(f.upDown->Position(), 3);
    EXPECT_EQ(f.edit->Text(), "3");
    f.edit->SetText("x");
    f.upDown->Step(btPrev);
    EXPECT_EQ(f.edit->Text(), "2") << "no number in the edit: steps from Position";
    EXPECT_EQ(clicks, (std::vector<TUDBtnType>{btPrev, btNext, btNext, btPrev}));
    f.upDown->SetWrap(true);
    f.upDown->SetPosition(3);
    // With wrap on, a step up from the maximum of 3 lands on the minimum of 0.
    f.upDown->Step(btNext);
    EXPECT_EQ(f.upDown->Position(), 0);
}

TEST(StdControlsChecks, CheckedFromCodeFiresNothingAndRadiosExcludeSiblings)
{
    TForm form;
    auto* a = new TRadioButton(&form, &form);
    auto* b = new TRadioButton(&form, &form);
    auto* box = new TCheckBox(&form, &form);
    int clicks = 0;
    a->OnClick = b->OnClick = box->OnClick = [&](TComponent*) { ++clicks; };
    a->SetChecked(true);
    b->SetChecked(true);
    EXPECT_FALSE(a->Checked());
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so SetChecked needs
    // more than a plain setChecked(false) to leave both radios off.
    b->SetChecked(false);
    EXPECT_FALSE(b->Checked());
    box->SetChecked(true);
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks, 0);
    // Unlike SetChecked, click() acts as the user does: it toggles the box from checked to
    // unchecked and fires OnClick.
    box->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(box->Checked());
}

TEST(StdControlsLayout, AlignedChildrenShareTheClientAndColoursOfMinusOneAreKept)
{
    TForm form;
    auto* host = new TPanel(&form, &form);
    host->SetBevelOuter(bvPanelNone);
    host->SetBounds(0, 0, 200, 100);
    // Created first but placed lower: aligned below the other top control.
    auto* second = new TPanel(&form, host);
    second->SetBounds(0, 50, 10, 5);
    auto* top = new TPanel(&form, host);
    top->SetBounds(0, 0, 10, 20);
    top->SetAlign(alTop);
    second->SetAlign(alTop);
    auto* bottom = new TPanel(&form, host);
    bottom->SetHeight(10);
    bottom->SetAlign(alBottom);
    auto* client = new TLabel(&form, host);
    client->SetAlign(alClient);
    host->SetBounds(0, 0, 300, 120);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 300, 20));
    EXPECT_EQ(second->geometry(), QRect(0, 20, 300, 5));
    EXPECT_EQ(bottom->geometry(), QRect(0, 110, 300, 10));
    // The client takes what the others leave: it starts at 20 + 5 = 25 and is 120 - 25 - 10 = 85
    // high.
    EXPECT_EQ(client->geometry(), QRect(0, 25, 300, 85));
    bottom->SetVisible(false);
    // A hidden control gives up its space, so the client gets 121 - 25 = 96. The extra pixel makes
    // this a real change of size, which lays the children out again.
    host->SetBounds(0, 0, 300, 121);
    EXPECT_EQ(client->geometry(), QRect(0, 25, 300, 96));

    top->SetColor(-1);
    top->SetFontColor(-1);
    EXPECT_EQ(top->Color(), -1);
    EXPECT_FALSE(top->autoFillBackground()) << "painted in the default colour";
    top->SetColor(clSkyBlue);
    EXPECT_TRUE(top->autoFillBackground());
    EXPECT_EQ(plat::FromQColor(top->palette().color(QPalette::Window)), clSkyBlue);
}

// A form lays out its docked children whenever it is resized, as a control does: by the window
// system (a shown window), by another window that sizes it as its page (a plain resize of a
// child form), and at once from SetBounds before it is shown; OnResize sees them in place.
TEST(StdControlsLayout, AFormResizedAnyWayLaysOutItsDockedChildren)
{
    TForm window;
    window.SetBounds(0, 0, 200, 100);
    auto* bar = new TPanel(&window, &window);
    bar->SetHeight(30);
    bar->SetAlign(alTop);
    auto* body = new TPanel(&window, &window);
    body->SetBevelOuter(bvPanelNone);
    body->SetAlign(alClient);
    QRect bodyInOnResize;
    // Records the body's place at the moment the handler runs, which shows that the children are
    // laid out before OnResize and not after it.
    window.OnResize = [&] { bodyInOnResize = body->geometry(); };

    window.SetBounds(0, 0, 240, 130); // not shown yet
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 240, 30));
    EXPECT_EQ(body->geometry(), QRect(0, 30, 240, 100));

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.resize(320, 210);
    // Once the window is shown, a resize may arrive through the event loop, so the test pumps
    // events until the layout matches instead of checking at once.
    ASSERT_TRUE(plat::test::PumpUntil([&] { return body->geometry() == QRect(0, 30, 320, 180); }))
        << body->geometry().width() << "x" << body->geometry().height();
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 320, 30));
    EXPECT_EQ(bodyInOnResize, QRect(0, 30, 320, 180));

    // A form embedded as another window's page, sized by that window.
    auto* page = new TForm(&window, body);
    auto* footer = new TPanel(page, page);
    footer->SetHeight(20);
    footer->SetAlign(alBottom);
    auto* tabs = new TPanel(page, page);
    tabs->SetAlign(alClient);
    page->show();
    page->resize(300, 150);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return tabs->geometry() == QRect(0, 0, 300, 130); }));
    EXPECT_EQ(footer->geometry(), QRect(0, 130, 300, 20));
    // Docked in its host itself, it follows the host's size and its children follow it.
    plat::SetAlignOf(page, alClient);
    window.resize(300, 250);
    // The footer is the last link in the chain of window, body, page and footer, so waiting for it
    // covers the others. The window's 250 less the bar's 30 gives the page 220, and the footer
    // starts at 220 - 20 = 200.
    ASSERT_TRUE(plat::test::PumpUntil([&] { return footer->geometry() == QRect(0, 200, 300, 20); }));
    EXPECT_EQ(page->geometry(), QRect(0, 0, 300, 220));
}

// A bar above a bottom panel: dragging it up grows the panel, never past what leaves the client
// control its minimum, and down never below the minimum; OnMoved comes once a drag has moved it.
TEST(StdControlsSplitter, DraggingResizesTheControlItIsAlignedAgainst)
{
    TForm form;
    auto* host = new TPanel(&form, &form);
    host->SetBevelOuter(bvPanelNone);
    host->SetBounds(0, 0, 300, 200);
    auto* bottom = new TPanel(&form, host);
    bottom->SetBounds(0, 150, 300, 50);
    bottom->SetAlign(alBottom);
    auto* bar = new TSplitter(&form, host);
    // The bar is placed directly above the panel before it is aligned, so that it docks on the
    // panel's upper edge and takes the panel as its target.
    bar->SetBounds(0, 147, 300, 3);
    bar->SetAlign(alBottom);
    bar->SetMinSize(20);
    auto* client = new TPanel(&form, host);
    client->SetAlign(alClient);
    host->SetBounds(0, 0, 300, 200);
    form.resize(300, 200);
    form.show();
    ASSERT_EQ(bar->Target(), bottom);
    EXPECT_EQ(bar->geometry(), QRect(0, 147, 300, 3));
    int moved = 0;
    bar->OnMoved = [&](TComponent*) { ++moved; };

    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(10, 1));
    // Mouse points are relative to the bar: from y 1 to y -39 is 40 pixels up. The panel grows
    // from 50 to 90 and the bar goes from 147 to 107; the release adds no further movement and
    // OnMoved comes once.
    QTest::mouseMove(bar, QPoint(10, -39));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(10, -39));
    EXPECT_EQ(bottom->geometry(), QRect(0, 110, 300, 90));
    EXPECT_EQ(bar->geometry(), QRect(0, 107, 300, 3));
    EXPECT_EQ(client->geometry(), QRect(0, 0, 300, 107));
    EXPECT_EQ(moved, 1);

    // The move is cut to what fits and still returns true because the bar moved. With the client
    // at 20 and the bar at 3, the panel gets 177 of the 200.
    EXPECT_TRUE(bar->MoveBy(-500)); // the client keeps its 20
    EXPECT_EQ(client->height(), 20);
    EXPECT_TRUE(bar->MoveBy(500)); // the panel keeps its 20
    EXPECT_EQ(bottom->height(), 20);
    // The panel is already at its minimum, so nothing can move and the result is false.
    EXPECT_FALSE(bar->MoveBy(10));
    bottom->SetVisible(false);
    // A hidden panel is no longer a target, and without a target MoveBy does nothing and returns
    // false.
    EXPECT_EQ(bar->Target(), nullptr);
    EXPECT_FALSE(bar->MoveBy(-10));
}

TEST(StdControlsButtons, ClickRunsOnClick)
{
    TForm form;
    auto* bit = new TBitBtn(&form, &form);
    auto* speed = new TSpeedButton(&form, &form);
    int clicks = 0;
    bit->OnClick = speed->OnClick = [&](TComponent*) { ++clicks; };
    bit->click();
    speed->click();
    // Click() is the control's own call beside Qt's click(); both must run the handler exactly
    // once, which makes three with the speed button's.
    bit->Click();
    EXPECT_EQ(clicks, 3);
    EXPECT_FALSE(speed->TabStop());
}

} // namespace

} // namespace stdcontrols_test
