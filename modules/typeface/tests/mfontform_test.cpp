// The font dialog as its callers meet it: the library loaded from CustomLib as the order windows
// load it, ExeModal's one dialog and ShowExecute's embedded form driven through their controls;
// and the dialog's own rules (styles, sizes, notices, the owner's change message) on a form made
// from the module's objects. The picture goes beside the test programs (build/tests/typeface-dialog.png).
#include "common/contracts/fontnotices.h"
#include "components/controls/canvastools.h"
#include "modules/typeface/mfontform.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"
#include "platform/ui/listbox.h"
#include "platform/ui/panel.h"
#include "testsupport/modulewindows.h"
#include "testsupport/testkit.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mfontform_test {

namespace {

using plat::test::PumpUntil;

// The input is out of order and holds 10 twice, so the one expected list shows both that a size
// lands at its sorted place and that a repeat is dropped.
TEST(FontSizes, ARasterFaceListsItsSizesAscendingOnceEach)
{
    std::vector<int> sizes;
    for (int points : {10, 8, 12, 10})
        InsertFontSize(sizes, points);
    EXPECT_EQ(sizes, (std::vector<int>{8, 10, 12}));
    // 16 pixels high with 3 of internal leading at 96 dots an inch: 9.75 points, rounded down.
    EXPECT_EQ(RasterFontPoints(16, 3, 96), 9);
    // Without leading the same height converts exactly: 16 * 72 / 96 = 12 points.
    EXPECT_EQ(RasterFontPoints(16, 0, 96), 12);
}

// Only bold and italic take part in the code; the two cases with underline expect the same code as
// without it.
TEST(FontSizes, StylesMapToTheListsCodes)
{
    const std::pair<TFontStyles, int> cases[] = {
        {TFontStyles(), StyleCodeRegular},
        {TFontStyles() << fsUnderline, StyleCodeRegular},
        {TFontStyles() << fsBold, StyleCodeBold},
        {TFontStyles() << fsItalic, StyleCodeItalic},
        {TFontStyles() << fsBold << fsItalic << fsUnderline, StyleCodeBoldItalic},
    };
    // The cases share one check, so the style bits are printed on a failure to tell which case it
    // was.
    for (const auto& [style, code] : cases) {
        TFont font;
        font.SetStyle(style);
        EXPECT_EQ(StyleCodeOf(font), code) << style.Bits();
    }
}

// The notices a callback got.
std::vector<TFontNotice> g_notices;
// Stores a copy, so a test can read the notice after the callback has returned. The copy's Font is
// still the pointer to the caller's own font.
void Record(TFontNotice* notice)
{
    g_notices.push_back(*notice);
}

class FontForm : public ::testing::Test {
protected:
    // The notice list is global, so it is emptied before each test. The face is the first one
    // listed rather than a fixed name, which lets the tests run with whatever scalable fonts the
    // machine has.
    void SetUp() override
    {
        g_notices.clear();
        form = CreateForm<TMFontForm>(nullptr);
        ASSERT_GT(form->FontNameList->Count(), 0) << "no scalable face installed";
        face = form->FontNameList->Item(0);
        target.SetName(face);
        target.SetSize(12);
    }
    void TearDown() override
    {
        if (form)
            form->Free();
    }

    // A test whose clicks already freed the form must set this to null, or TearDown frees it a
    // second time.
    TMFontForm* form = nullptr;
    std::string face;
    TFont target;
};

// The choice is written into a new font rather than the loaded one, so the values checked at the
// end can only have come through the form.
TEST_F(FontForm, ShowsAFontAndWritesTheChoiceBack)
{
    TFont font = target;
    font.SetStyle(TFontStyles() << fsBold << fsItalic);
    font.SetColor(0x0000FF);
    form->LoadFromFont(&font);
    EXPECT_EQ(form->FontNameEdit->Text(), face);
    EXPECT_EQ(form->FontStyleEdit->Text(), "粗斜體");
    EXPECT_EQ(form->FontSizeEdit->Text(), "12");
    EXPECT_EQ(form->ChosenColor(), 0x0000FFu);

    // The row is selected and its click handler called directly, in place of a user's click.
    form->FontSizeList->SetItemIndex(form->FontSizeList->Count() - 1); // 72
    form->FontSizeListClick(form->FontSizeList);
    TFont out;
    form->ApplyToFont(&out);
    EXPECT_EQ(out.Name(), face);
    EXPECT_EQ(out.Size(), 72);
    EXPECT_EQ(out.Style(), TFontStyles() << fsBold << fsItalic);
    EXPECT_EQ(out.Color(), 0x0000FFu);
    EXPECT_EQ(out.Charset(), DEFAULT_CHARSET);
}

TEST_F(FontForm, ThirteenPointsSelectNoSizeAndUnderlineAloneIsRegular)
{
    // Loading 12 points first gives the size box a known value. The load of 13, which the list
    // lacks, must then leave that 12 standing, and OK writes it: the font goes from 13 to 12.
    form->LoadFromFont(&target);
    ASSERT_EQ(form->FontSizeEdit->Text(), "12");
    TFont odd = target;
    odd.SetSize(13);
    odd.SetStyle(TFontStyles() << fsUnderline);
    form->LoadFromFont(&odd);
    EXPECT_EQ(form->FontSizeEdit->Text(), "12");
    EXPECT_EQ(form->FontStyleEdit->Text(), "標準");
    // OK writes the regular style: no underline.
    form->BtnOKClick(form->BtnOK);
    EXPECT_EQ(odd.Size(), 12);
    EXPECT_TRUE(odd.Style().Empty());
}

// The font starts at 30, a size the form does not show, so an unchanged 30 proves that nothing was
// written.
TEST_F(FontForm, ASizeThatIsNoWholeNumberAppliesNothing)
{
    form->FontSizeEdit->SetText("12.5");
    TFont out = target;
    out.SetSize(30);
    form->ApplyToFont(&out);
    EXPECT_EQ(out.Size(), 30);
    // A null font must be accepted; the test passes here by not crashing.
    form->ApplyToFont(nullptr);
}

TEST_F(FontForm, NoticesGoOnlyWithATagAndOkReportsTheAppliedFont)
{
    // The callback is set but the tag is 0, and that alone must keep the notice from being sent.
    TFontRequest request{&target, 0, 0, &Record};
    form->TakeRequest(&request);
    form->Show();
    // The default button leaves the decision to the caller: the target stays equal to this copy
    // and the form stays open.
    const TFont before = target;
    form->DefaultFontBtnClick(form->DefaultFontBtn);
    EXPECT_TRUE(g_notices.empty());
    EXPECT_EQ(target, before);
    EXPECT_TRUE(form->isVisible());

    // The request is handed over again after its tag changes, so the test does not depend on
    // whether the form keeps the request or copies from it.
    request.Tag = 7;
    form->TakeRequest(&request);
    form->DefaultFontBtnClick(form->DefaultFontBtn);
    ASSERT_EQ(g_notices.size(), 1u);
    EXPECT_EQ(g_notices[0].Action, FontNoticeDefault);
    EXPECT_EQ(g_notices[0].Font, &target);
    EXPECT_EQ(g_notices[0].Tag, 7);
    EXPECT_EQ(g_notices[0].Zero[0], 0);

    form->BtnOKClick(form->BtnOK);
    ASSERT_EQ(g_notices.size(), 2u);
    EXPECT_EQ(g_notices[1].Action, FontNoticeApplied);
    form = nullptr; // OK closed and freed it
    // Runs what the close left in the event queue while the fixture's target font still exists.
    plat::test::PumpEvents();
}

TEST_F(FontForm, MessagesLoadAFontAndWriteTheChoiceIntoAnother)
{
    form->LoadFromFont(&target);
    TFont other = target;
    other.SetSize(24);
    // Showing a font by message also makes it the target, which the message with a zero lParam
    // below relies on.
    form->Perform(WM_FONTSHOWFONT, 0, reinterpret_cast<LPARAM>(&other));
    EXPECT_EQ(form->Target(), &other);
    EXPECT_EQ(form->FontSizeEdit->Text(), "24");
    TFont copy;
    form->Perform(WM_FONTAPPLYCHOICE, 0, reinterpret_cast<LPARAM>(&copy));
    EXPECT_EQ(copy.Size(), 24);
    // The target is moved away from 24 first, so that finding 24 again proves the write.
    other.SetSize(8);
    form->Perform(WM_FONTAPPLYCHOICE, 0, 0); // into the target
    EXPECT_EQ(other.Size(), 24);
}

// The order settings dialog's stand-in: counts the change messages it gets.
class OwnerForm : public TForm {
public:
    using TForm::TForm;
    int changes = 0;

protected:
    // Counts only the change message with a wParam of 1, and passes every message on to the base
    // class, counted or not.
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_SETUPFONTCHOICE && wParam == 1)
            ++changes;
        return TForm::WndProc(msg, wParam, lParam);
    }
};

// The form tells its owner by name. One size click and one style click make 2 messages for the
// first name and 0 for the other; the load that follows adds none.
TEST(FontFormOwner, OnlyTheOrderSettingsDialogHearsOfChanges)
{
    for (const char* name : {"OrderCfgSetup", "BulkTicketForm"}) {
        OwnerForm owner;
        owner.SetName(name);
        auto* form = CreateForm<TMFontForm>(&owner);
        ASSERT_GT(form->FontSizeList->Count(), 1);
        form->FontSizeList->SetItemIndex(1);
        form->FontSizeListClick(form->FontSizeList);
        form->FontStyleList->SetItemIndex(2);
        form->FontStyleListClick(form->FontStyleList);
        // Loading a font into the form is no change of the user's.
        TFont font;
        form->LoadFromFont(&font);
        EXPECT_EQ(owner.changes, std::string(name) == "OrderCfgSetup" ? 2 : 0) << name;
    }
}

// ---- the library as its callers load it ----

class TypeFaceLibrary : public ::testing::Test {
protected:
    // Copies the library into a temporary root and loads it from there. Each entry in the list is
    // looked up under the same name as the member that receives it, so a member and its export
    // must be spelled alike.
    void SetUp() override
    {
        ASSERT_TRUE(root.CopyFromBuildRoot("CustomLib/TypeFace.so"));
        library = LoadLibrary((root.Path() + "CustomLib/TypeFace.so").c_str());
        ASSERT_NE(library, HMODULE(0));
#define VN_BIND(type, name) name = reinterpret_cast<typeface::type>(GetProcAddress(library, #name));
        TYPEFACE_ENTRIES(VN_BIND)
#undef VN_BIND
        shared = static_cast<TForm**>(GetProcAddress(library, "_MFontForm"));
        ASSERT_TRUE(shared && ExeModal && ShowExecute && FreeForm && AssignFontCfg);
    }
    // The order matters: the dialog is freed through the library's own export and the queue is run
    // before the library is unloaded, because the code of a living dialog would vanish with it.
    void TearDown() override
    {
        if (shared && *shared) {
            FreeForm(shared);
            plat::test::PumpEvents();
        }
        if (library)
            FreeLibrary(library);
    }
    // Finds a control by object name as a plain Qt class, so the tests on the loaded library need
    // no class of the form itself.
    template <class T>
    static T* Child(QWidget* form, const char* name)
    {
        return form->findChild<T*>(QString::fromLatin1(name));
    }

    plat::test::TempAppRoot root;
    HMODULE library = 0;
    // The address of the library's dialog variable, not the dialog. Read through it anew after
    // each step, since the library changes the variable when the dialog comes or goes.
    TForm** shared = nullptr;
#define VN_SLOT(type, name) typeface::type name = nullptr;
    TYPEFACE_ENTRIES(VN_SLOT)
#undef VN_SLOT
};

TEST_F(TypeFaceLibrary, ExeModalReusesItsDialogUntilItClosesThenMakesANewOne)
{
    TFont first;
    first.SetSize(12);
    TFont second;
    second.SetSize(20);
    TFontRequest a{&first, 0, 0, nullptr};
    TFontRequest b{&second, 0, 0, nullptr};
    EXPECT_NE(ExeModal(nullptr, &a), 0);
    // Kept only to compare with the second call's dialog; after Cancel this pointer is stale and
    // the test goes through the shared variable.
    TForm* dialog = *shared;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Caption(), "字型設定");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_NE(ExeModal(nullptr, &b), 0);
    EXPECT_EQ(*shared, dialog);
    EXPECT_EQ(Child<QLineEdit>(dialog, "FontSizeEdit")->text(), "20");
    modulewindows::Shot(dialog, "typeface-dialog.png");

    Child<QPushButton>(dialog, "BtnCancel")->click();
    // The variable may fall to null only once queued events have run, so the test waits for it
    // before asking for a new dialog.
    ASSERT_TRUE(PumpUntil([&] { return *shared == nullptr; }));
    EXPECT_NE(ExeModal(nullptr, &a), 0);
    ASSERT_NE(*shared, nullptr);
    EXPECT_TRUE((*shared)->isVisible());
}

TEST_F(TypeFaceLibrary, CancelPutsTheTargetBackAsItWasShown)
{
    TFont font;
    font.SetSize(12);
    TFontRequest request{&font, 0, 0, nullptr};
    ExeModal(nullptr, &request);
    TForm* dialog = *shared;
    auto* sizes = Child<QListWidget>(dialog, "FontSizeList");
    ASSERT_GT(sizes->count(), 0);
    sizes->setCurrentRow(sizes->count() - 1);
    // Qt sends itemClicked for mouse clicks, not for setCurrentRow, so the signal is sent by hand.
    emit sizes->itemClicked(sizes->currentItem());
    // The caller copies the choice out while the dialog is open: its font changes ...
    AssignFontCfg(dialog, &font);
    EXPECT_EQ(font.Size(), 72);
    // ... and Cancel undoes it.
    Child<QPushButton>(dialog, "BtnCancel")->click();
    // Checked before any events are pumped: the font must be restored within the click itself. The
    // wait after it keeps the local font alive until the dialog that points to it is gone.
    EXPECT_EQ(font.Size(), 12);
    ASSERT_TRUE(PumpUntil([&] { return *shared == nullptr; }));
}

TEST_F(TypeFaceLibrary, ShowExecuteFillsItsParentWithoutButtonsUntilFreed)
{
    QWidget parent;
    parent.resize(500, 300);
    TForm* form = ShowExecute(nullptr, &parent);
    ASSERT_NE(form, nullptr);
    form->Show();
    parent.show();
    plat::test::PumpEvents();
    EXPECT_EQ(form->parentWidget(), &parent);
    EXPECT_EQ(form->geometry(), QRect(0, 0, 500, 300));
    EXPECT_FALSE(Child<QWidget>(form, "PanelBtnCollection")->isVisible());
    EXPECT_FALSE(form->isWindow()); // no border of its own
    // Embedded forms are kept in a list of their own and do not become the shared dialog.
    EXPECT_EQ(*shared, nullptr);
    modulewindows::Shot(&parent, "typeface-embedded.png");

    TFont font;
    EXPECT_TRUE(AssignFont2MFontDlg(form, &font));
    EXPECT_FALSE(AssignFontCfg(nullptr, &font));
    // QPointer turns null when the widget is destroyed, so the deletion can be checked without
    // touching freed memory.
    QPointer<QWidget> alive(form);
    // Removing takes the form off the list but does not delete it; FreeForm must still find it
    // alive and free it.
    EXPECT_TRUE(RemoveMFontFormPtr(&form));
    EXPECT_TRUE(FreeForm(&form));
    EXPECT_TRUE(alive.isNull());
    // A stale pointer is never freed twice.
    EXPECT_TRUE(FreeForm(&form));
    // A caller that hands the form itself (not its variable's address) has it freed too.
    TForm* second = ShowExecute(nullptr, &parent);
    QPointer<QWidget> secondAlive(second);
    // NamedForm compares the argument itself with the live forms before it reads through it, which
    // is how this call is told from one passing a variable's address.
    EXPECT_TRUE(FreeForm(reinterpret_cast<TForm**>(second)));
    EXPECT_TRUE(secondAlive.isNull());
    // A variable holding null and a null address both count as success.
    TForm* none = nullptr;
    EXPECT_TRUE(FreeForm(&none));
    EXPECT_TRUE(FreeForm(nullptr));
}

} // namespace

} // namespace mfontform_test
