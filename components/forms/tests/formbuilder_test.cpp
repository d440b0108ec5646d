// The form builder over a small form: controls under their parents (one named later in the
// table), with their places and properties; events bound by name to handlers with or without the
// event's arguments; events whose handler is missing or does not fit, listed once and sorted.
#include "components/forms/formbuilder.h"

#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"
#include "testsupport/testkit.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace formbuilder_test {

namespace {

class TPadForm : public TForm {
public:
    TPadForm() : TForm(nullptr) { SetName("PadForm"); }

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UpDown1 = nullptr;
    TComboBox* Combo1 = nullptr;
    TBitBtn* Button1 = nullptr;
    TBitBtn* Button2 = nullptr;

    void Button1Click(TComponent* sender) { Senders.push_back(sender->Name()); }
    void Button2Click() { ++PlainClicks; }
    void Edit1KeyDown(TComponent*, WORD& key, TShiftState)
    {
        Keys.push_back(key);
        key = 0; // swallowed: the edit never sees it
    }
    // Fits no event of the table.
    void Misfit(int) { }

    std::vector<std::string> Senders;
    int PlainClicks = 0;
    std::vector<WORD> Keys;
};

using TPadRow = formbuilder::TControlRow<TPadForm, TPanel, TLabel, TEdit, TUpDown, TComboBox, TBitBtn>;

const TPadRow PadRows[] = {
    // Its parent comes later in the table.
    {"Label1", &TPadForm::Label1, "Panel1", 4, 4, 60, 16, "Caption=數量\nFontColor=clRed", ""},
    {"Panel1", &TPadForm::Panel1, "PadForm", 0, 0, 300, 40, "Align=alTop\nBevelOuter=bvNone\nTag=7", ""},
    {"Edit1", &TPadForm::Edit1, "Panel1", 70, 4, 50, 21, "MaxLength=5\nText=12", "OnKeyDown=Edit1KeyDown"},
    {"UpDown1", &TPadForm::UpDown1, "Panel1", 120, 4, 16, 21, "Associate=Edit1\nMax=99\nPosition=12", ""},
    {"Combo1", &TPadForm::Combo1, "PadForm", 8, 50, 100, 21, "Style=csDropDownList\nItems=ROD|IOC|FOK",
     "OnChange=Misfit\nOnExit=ComboExit"},
    {"Button1", &TPadForm::Button1, "PadForm", 8, 80, 80, 25, "Caption=買進", "OnClick=Button1Click"},
    {"Button2", &TPadForm::Button2, "PadForm", 96, 80, 80, 25, "Caption=賣出\nVisible=False",
     "OnClick=Button2Click\nOnEnter=ButtonEnter\nOnExit=ComboExit"},
};

class FormBuilder : public ::testing::Test {
protected:
    void SetUp() override
    {
        form_ = new TPadForm;
        unbound_ =
            formbuilder::Build(form_, "PadForm", PadRows,
                               formbuilder::Handlers(formbuilder::Handler("Button1Click", &TPadForm::Button1Click),
                                                     formbuilder::Handler("Button2Click", &TPadForm::Button2Click),
                                                     formbuilder::Handler("Edit1KeyDown", &TPadForm::Edit1KeyDown),
                                                     formbuilder::Handler("Misfit", &TPadForm::Misfit)));
    }
    void TearDown() override { form_->Free(); }

    TPadForm* form_ = nullptr;
    std::vector<std::string> unbound_;
};

TEST_F(FormBuilder, ControlsStandUnderTheirParentsWithTheirPlacesAndProperties)
{
    TPadForm& f = *form_;
    ASSERT_TRUE(f.Panel1 && f.Label1 && f.Edit1 && f.UpDown1 && f.Combo1 && f.Button1 && f.Button2);
    EXPECT_EQ(f.Label1->parentWidget(), f.Panel1);
    EXPECT_EQ(f.Edit1->parentWidget(), f.Panel1);
    EXPECT_EQ(f.Combo1->parentWidget(), &f);
    EXPECT_EQ(f.Label1->Owner(), &f);
    EXPECT_EQ(f.Label1->objectName(), "Label1");
    EXPECT_EQ(f.Edit1->geometry(), QRect(70, 4, 50, 21));
    EXPECT_EQ(f.Label1->Caption(), "數量");
    EXPECT_EQ(f.Label1->FontColor(), clRed);
    EXPECT_EQ(f.Panel1->Align(), alTop);
    EXPECT_EQ(f.Panel1->Tag(), 7);
    EXPECT_EQ(f.Edit1->MaxLength(), 5);
    EXPECT_EQ(f.Edit1->Text(), "12");
    EXPECT_EQ(f.UpDown1->Associate(), f.Edit1);
    EXPECT_EQ(f.UpDown1->Max(), 99);
    EXPECT_EQ(f.UpDown1->Position(), 12);
    EXPECT_EQ(f.Combo1->Style(), csDropDownList);
    ASSERT_EQ(f.Combo1->ItemCount(), 3);
    EXPECT_EQ(f.Combo1->ItemText(2), "FOK");
    EXPECT_EQ(f.Button1->Caption(), "買進");
    EXPECT_FALSE(f.Button2->Visible());
}

TEST_F(FormBuilder, EventsCallTheHandlerOfTheirNameWithOrWithoutTheEventsArguments)
{
    TPadForm& f = *form_;
    f.Button2->SetVisible(true);
    f.Show();
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    EXPECT_EQ(f.Senders, (std::vector<std::string>{"Button1"}));
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    EXPECT_EQ(f.PlainClicks, 1);
    // The key handler gets the key by reference: clearing it keeps the key from the edit.
    QTest::keyClick(f.Edit1, Qt::Key_5);
    ASSERT_EQ(f.Keys.size(), 1u);
    EXPECT_EQ(f.Keys[0], '5');
    EXPECT_EQ(f.Edit1->Text(), "12");
}

TEST_F(FormBuilder, MissingAndMisfitHandlersAreListedOnceSortedOnTheForm)
{
    const std::vector<std::string> expected{"ButtonEnter", "ComboExit", "Misfit"};
    EXPECT_EQ(unbound_, expected);
    EXPECT_EQ(formbuilder::UnboundHandlers(form_), expected);
    // A misfit handler is left off its event rather than called with the wrong arguments.
    EXPECT_FALSE(form_->Combo1->OnChange);
    EXPECT_TRUE(formbuilder::UnboundHandlers(nullptr).empty());
}

TEST_F(FormBuilder, AFormWithEveryHandlerWrittenListsNone)
{
    auto* other = new TPadForm;
    const TPadRow rows[] = {
        {"Button1", &TPadForm::Button1, "PadForm", 0, 0, 80, 25, "", "OnClick=Button1Click"},
    };
    EXPECT_TRUE(formbuilder::Build(other, "PadForm", rows,
                                   formbuilder::Handlers(formbuilder::Handler("Button1Click", &TPadForm::Button1Click)))
                    .empty());
    EXPECT_TRUE(formbuilder::UnboundHandlers(other).empty());
    other->Free();
}

// A panel of a form: handlers of the form's controls that the panel implements.
class TQtyPanel {
public:
    void Edit1Change(TComponent* sender) { Changes.push_back(sender->Name()); }
    void Button2Click() { ++Clicks; }
    void Misfit(int) { }
    // A check that says whether it passed, bound to an event that returns nothing.
    bool Edit1DblClick(TComponent*) { return ++Checks > 0; }

    std::vector<std::string> Changes;
    int Clicks = 0;
    int Checks = 0;
};

class TPanelForm : public TForm {
public:
    TPanelForm() : TForm(nullptr) { SetName("PanelForm"); }

    TEdit* Edit1 = nullptr;
    TBitBtn* Button1 = nullptr;
    TBitBtn* Button2 = nullptr;
    void Button1Click() { ++OwnClicks; }

    std::unique_ptr<TQtyPanel> Quantity = std::make_unique<TQtyPanel>();
    // Made only when the form needs it.
    TQtyPanel* Later = nullptr;
    int OwnClicks = 0;
};

using TPanelRow = formbuilder::TControlRow<TPanelForm, TEdit, TBitBtn>;

TEST(FormBuilderPanels, EventsCallThePanelTheFormHoldsAndNothingWhileItHoldsNone)
{
    auto* form = new TPanelForm;
    const TPanelRow rows[] = {
        {"Edit1", &TPanelForm::Edit1, "PanelForm", 0, 0, 50, 21, "",
         "OnChange=Edit1Change\nOnExit=Misfit\nOnDblClick=Edit1DblClick"},
        {"Button1", &TPanelForm::Button1, "PanelForm", 0, 30, 80, 25, "", "OnClick=Button1Click"},
        {"Button2", &TPanelForm::Button2, "PanelForm", 90, 30, 80, 25, "", "OnClick=Button2Click"},
    };
    const auto unbound = formbuilder::Build(
        form, "PanelForm", rows,
        formbuilder::Handlers(formbuilder::Handler("Button1Click", &TPanelForm::Button1Click),
                              formbuilder::PanelHandlers(
                                  &TPanelForm::Quantity, formbuilder::Handler("Edit1Change", &TQtyPanel::Edit1Change),
                                  formbuilder::Handler("Misfit", &TQtyPanel::Misfit),
                                  formbuilder::Handler("Edit1DblClick", &TQtyPanel::Edit1DblClick)),
                              formbuilder::PanelHandlers(
                                  &TPanelForm::Later, formbuilder::Handler("Button2Click", &TQtyPanel::Button2Click))));
    // A panel's handler that fits no event is listed as the form's own would be.
    EXPECT_EQ(unbound, (std::vector<std::string>{"Misfit"}));
    form->Show();
    QTest::keyClick(form->Edit1, Qt::Key_3);
    EXPECT_EQ(form->Quantity->Changes, (std::vector<std::string>{"Edit1"}));
    QTest::mouseDClick(form->Edit1, Qt::LeftButton);
    EXPECT_EQ(form->Quantity->Checks, 1);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(form->OwnClicks, 1);
    // Without its panel the button does nothing; once the form holds one, that one is called.
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    TQtyPanel later;
    form->Later = &later;
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    EXPECT_EQ(later.Clicks, 1);
    form->Free();
}

// A tab the form holds, which holds the panel whose handlers the table binds.
struct TQtyTab {
    std::unique_ptr<TQtyPanel> Panel;
};

class TTabForm : public TForm {
public:
    TTabForm() : TForm(nullptr) { SetName("TabForm"); }

    TBitBtn* Button2 = nullptr;
    std::unique_ptr<TQtyTab> Tab;
};

TEST(FormBuilderPanels, APanelOfATabIsLookedUpThroughTheTabWhenTheEventComes)
{
    auto* form = new TTabForm;
    const formbuilder::TControlRow<TTabForm, TBitBtn> rows[] = {
        {"Button2", &TTabForm::Button2, "TabForm", 0, 0, 80, 25, "", "OnClick=Button2Click"},
    };
    const auto unbound = formbuilder::Build(
        form, "TabForm", rows,
        formbuilder::Handlers(formbuilder::PanelHandlers(
            &TTabForm::Tab, &TQtyTab::Panel, formbuilder::Handler("Button2Click", &TQtyPanel::Button2Click))));
    EXPECT_TRUE(unbound.empty());
    form->Show();
    // Neither the tab nor, then, its panel: the click does nothing.
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    form->Tab = std::make_unique<TQtyTab>();
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    form->Tab->Panel = std::make_unique<TQtyPanel>();
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    EXPECT_EQ(form->Tab->Panel->Clicks, 1);
    form->Free();
}

} // namespace

} // namespace formbuilder_test
