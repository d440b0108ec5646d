// The hot-key set-up as the host launches it: the dialog made by the library's own objects over
// a root with a master file and two hot-key files, its host answered behind the real DeskApi;
// keys pressed on the grid as a user presses them, the files read back with Python's
// configparser, the run modes through Execute; and the key names. The picture goes beside the
// test programs (build/tests/chordmap-dialog.png).
#include "common/contracts/hostservices.h"
#include "common/forms/moduleframe.h"
#include "components/forms/formbuilder.h"
#include "modules/chordmap/chordmapform.h"
#include "modules/chordmap/keyname.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "testsupport/pythonini.h"
#include "testsupport/testkit.h"

#include <QtGui/QInputMethodEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace chordmap_test {

namespace {

namespace fs = std::filesystem;

// The parent of the folder in VANTORO_TEST_LIBS. Without the variable, the parent of the relative
// path "libs" is empty, so a file name joined to it lands in the current directory.
fs::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return fs::path(libs ? libs : "libs").parent_path();
}

TEST(KeyName, NamesLettersDigitsFunctionKeysAndTheTableAndABlankForTheRest)
{
    // Both ends of each computed range are here, with 124 just past F12. 16 and 255 stand for
    // codes that neither the ranges nor the table know.
    const std::pair<std::uint16_t, const char*> cases[] = {
        {0, "未設定"},  {16, " "},      {65, "A"},      {90, "Z"},          {48, "0"},           {57, "9"},
        {112, "F1"},    {123, "F12"},   {124, " "},     {96, "數字鍵盤 0"}, {108, "數字鍵盤 |"}, {111, "數字鍵盤 /"},
        {32, "空間棒"}, {220, "\\(|)"}, {222, "'(\")"}, {186, ";(:)"},      {255, " "},
    };
    for (const auto& [key, name] : cases)
        EXPECT_EQ(name, KeyName(key)) << key;
    // The flags add up: 4 for Ctrl and 1 for Shift make 5.
    EXPECT_EQ("Ctrl + Shift + F5", KeyText(116, 5));
    // Key 0 gives empty text even with a flag set, although KeyName(0) has a name for it.
    EXPECT_EQ("", KeyText(0, 4));
}

// A stored value is flags * 65536 + key code: 262193 = 4 * 65536 + 49, which is Ctrl with "1".
// CurrentSets and DefaultSets differ so that a test can tell which one was followed, and SET1
// leaves out 下單 to give a row without a key.
const char* const QuoteKeys = "[Sets]\n預設一=SET1\n預設二=SET2\n自訂=USER\n"
                              "[Config]\nCurrentSets=預設一\nDefaultSets=預設二\n"
                              "[Function]\n看盤=1\n走勢=2\n下單=3\n"
                              "[SET1]\n看盤=112\n走勢=113\n"
                              "[SET2]\n看盤=262193\n下單=262195\n"
                              "[Default]\n看盤=120\n";

// Each test gets its own temporary root, a host window that answers for it and the real DeskApi
// between the two. Tests call Open() once their files are written, and TearDown frees whatever
// dialog_ still points to.
class ChordMapDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.CopyFromBuildRoot("CommonLib/DeskApi.so"));
        // Four entries, of which two become tabs. Nameless has no Caption and gets a stand-by
        // title, Missing names an ini that is not written below, and Outside has a path that
        // climbs out of the root.
        root_.Write("System/ChordMap.Ini",
                    "[Inis]\n1=Quote\n2=Nameless\n3=Missing\n4=Outside\n"
                    "[Quote]\nCaption=看盤快速鍵\nIni=System\\QuoteKeys.ini\n"
                    "UserIni=Config\\QuoteKeys.ini\n"
                    "[Nameless]\nIni=System\\Other.ini\nUserIni=Config\\Other.ini\n"
                    "[Missing]\nCaption=沒有\nIni=System\\None.ini\n"
                    "[Outside]\nCaption=外面\nIni=..\\..\\etc\\hostname\n");
        root_.Write("System/QuoteKeys.ini", QuoteKeys);
        // Has no [Function] section; its functions come from the file that FunctionFile names. G
        // has no key in SETA, so it shows up only if that list is used.
        root_.Write("System/Other.ini",
                    "[Sets]\nA=SETA\n[Config]\nCurrentSets=A\nFunctionFile=System\\Functions.ini\n[SETA]\nF=65\n");
        root_.Write("System/Functions.ini", "[Function]\nF=1\nG=2\n");
        host_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
            if (msg == deskapi::VNTR_ROOTFOLDER)
                return reinterpret_cast<LRESULT>(root_.Path().c_str());
            if (msg == deskapi::VNTR_FOLDER) {
                // Kept in a member because the caller receives a bare pointer to the text, which
                // has to outlive this handler.
                folder_ = plat::AppFolder(static_cast<int>(l));
                return reinterpret_cast<LRESULT>(folder_.c_str());
            }
            return 0;
        });
        desk_ = LoadLibrary((root_.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_NE(0u, desk_);
        register_ = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(desk_, "RegisterDeskHost"));
        // The host is registered before the module frame attaches, and TearDown undoes the two in
        // the opposite order.
        register_(host_);
        moduleframe::Attach();
    }
    void TearDown() override
    {
        // A test that frees the dialog itself must set dialog_ to null, or it would be freed twice
        // here.
        if (dialog_)
            dialog_->Free();
        moduleframe::Detach();
        // register_ points into the library held by desk_, so this call has to come before
        // FreeLibrary. The host window goes last, after nothing is registered to it.
        register_(0);
        FreeLibrary(desk_);
        DestroyWindow(host_);
    }

    // Overwrites dialog_ without freeing an earlier dialog, so a test that opens a second one
    // frees the first beforehand.
    TChordMapForm* Open()
    {
        dialog_ = CreateForm<TChordMapForm>(nullptr);
        dialog_->Show();
        plat::test::PumpEvents();
        return dialog_;
    }
    // Picks a set in the list as the user clicks it.
    void PickSet(const std::string& name)
    {
        // A name that is not in the list changes nothing, and the test would go on with the set
        // shown before.
        for (int i = 0; i < dialog_->ListBoxComp->count(); ++i)
            if (dialog_->ListBoxComp->Item(i) == name) {
                dialog_->ListBoxComp->SetItemIndex(i);
                // OnClick is for the user's own pick; after a selection made in code the handler
                // is called directly.
                dialog_->ListBoxCompClick(dialog_->ListBoxComp);
            }
    }
    // Rows count from 1, as in the grid, where 0 is the header. The row is selected first because
    // the key goes to the selected row.
    void Press(int row, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        dialog_->StringGrid1->SetRow(row);
        QTest::keyClick(dialog_->StringGrid1, key, modifiers);
    }
    std::string UserFile() const { return root_.Read("Config/QuoteKeys.ini"); }

    plat::test::TempAppRoot root_;
    HWND host_ = 0;
    HMODULE desk_ = 0;
    HWND (*register_)(HWND) = nullptr;
    std::string folder_;
    TChordMapForm* dialog_ = nullptr;
};

TEST_F(ChordMapDialog, ShowsOneTabPerHotkeyFileThatExistsAndTheFunctionsOfItsFile)
{
    Open();
    // Quote and Nameless; the entry whose ini does not exist and the one leading out of the root
    // get no tab.
    ASSERT_EQ(2, dialog_->PageControl1->count());
    EXPECT_EQ("看盤快速鍵", dialog_->PageControl1->tabText(0).toStdString());
    EXPECT_EQ("未命名", dialog_->PageControl1->tabText(1).toStdString());
    // The first file has no FunctionFile: its own functions, the current set's keys.
    EXPECT_EQ(4, dialog_->StringGrid1->RowCount());
    EXPECT_EQ("看盤", dialog_->StringGrid1->Cell(0, 1));
    // With no user's file, CurrentSets of the hot-key file decides: 預設一 is SET1, where 看盤 is 112,
    // F1.
    EXPECT_EQ("F1", dialog_->StringGrid1->Cell(1, 1));
    EXPECT_EQ("", dialog_->StringGrid1->Cell(1, 3));
    EXPECT_TRUE(dialog_->CBDuplicate->isHidden());
    // The second lists the functions its FunctionFile names.
    dialog_->PageControl1->setCurrentIndex(1);
    // The header plus F and G from Functions.ini.
    EXPECT_EQ(3, dialog_->StringGrid1->RowCount());
    EXPECT_EQ("G", dialog_->StringGrid1->Cell(0, 2));
    EXPECT_EQ("A", dialog_->StringGrid1->Cell(1, 1));
    // 預設 on the first file selects its DefaultSets.
    dialog_->PageControl1->setCurrentIndex(0);
    dialog_->ButtonDefault->click();
    // DefaultSets is 預設二, so SET2 and its 262193 replace the F1 of the current set.
    EXPECT_EQ("Ctrl + 1", dialog_->StringGrid1->Cell(1, 1));
    EXPECT_EQ(formbuilder::UnboundHandlers(dialog_), (std::vector<std::string>{}));
}

// The shipped hot-key file lists what a frame does: the board's F8 opens its stock selection in
// every set. And the help names only buttons the dialog has.
TEST_F(ChordMapDialog, TheShippedFileListsTheBoardsStockSelectionAndTheHelpNamesItsButtons)
{
    // Replaces the fixture's own master file, so it has to happen before Open().
    ASSERT_TRUE(root_.CopyFromBuildRoot("System/ChordMap.Ini"));
    ASSERT_TRUE(root_.CopyFromBuildRoot("System/ChordMapQuote.ini"));
    Open();
    ASSERT_EQ(1, dialog_->PageControl1->count());
    for (int set = 0; set < dialog_->ListBoxComp->count(); ++set) {
        const std::string name = dialog_->ListBoxComp->Item(set);
        SCOPED_TRACE(name);
        PickSet(name);
        // Starts below the header and stops at RowCount() when 選股 is not listed; the assertion
        // after the loop then ends the test before a row past the end is read.
        int row = 1;
        while (row < dialog_->StringGrid1->RowCount() && dialog_->StringGrid1->Cell(0, row) != "選股")
            ++row;
        ASSERT_LT(row, dialog_->StringGrid1->RowCount());
        EXPECT_EQ("F8", dialog_->StringGrid1->Cell(1, row));
    }
    std::vector<std::string> buttons;
    for (const TBitBtn* b : {dialog_->ButtonDefault, dialog_->ButtonCancel, dialog_->ButtonApply})
        buttons.push_back(b->text().toStdString());
    for (const TLabel* label : {dialog_->Label1, dialog_->Label2, dialog_->Label3, dialog_->Label4, dialog_->Label5,
                                dialog_->Label6, dialog_->Label7, dialog_->Label8}) {
        const std::string text = label->Caption();
        // Walks through every 【 in the label. Going on from at + 1 lands inside the bracket's
        // three UTF-8 bytes, which cannot match the start of another one.
        for (std::size_t at = text.find("【"); at != std::string::npos; at = text.find("【", at + 1)) {
            const std::size_t from = at + std::string("【").size();
            const std::string named = text.substr(from, text.find("】", from) - from);
            // A bracketed name containing 模式 is accepted without a button of that name; any other
            // must equal a button's text exactly.
            const bool set = named.find("模式") != std::string::npos;
            EXPECT_TRUE(set || std::find(buttons.begin(), buttons.end(), named) != buttons.end()) << text;
        }
    }
}

TEST_F(ChordMapDialog, KeysOnTheUserSetStoreTheirValueAndAUsedKeyAsksToMove)
{
    Open();
    PickSet("自訂");
    EXPECT_EQ("USER", dialog_->ShownKeys());
    EXPECT_EQ("F9", dialog_->StringGrid1->Cell(1, 1)); // no user's file yet: Default
    EXPECT_FALSE(dialog_->CBDuplicate->isHidden());

    Press(2, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    // 5 * 65536 + 116: Ctrl and Shift make 5, and 116 is F5.
    EXPECT_EQ(327796, dialog_->StringGrid1->Object(2));
    EXPECT_EQ("Ctrl + Shift + F5", dialog_->StringGrid1->Cell(1, 2));

    // A modifier pressed alone is not a key to store, so the row keeps 0.
    Press(3, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(0, dialog_->StringGrid1->Object(3));

    {
        // Answers No to the question. The block ends this recorder before the one that answers Yes
        // is made.
        plat::test::MessageBoxRecorder boxes(IDNO);
        Press(3, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(1u, boxes.Shown().size());
        // The row that holds the key is named first, then the row where it was pressed.
        EXPECT_EQ("已設為 走勢 是否要改成 下單", boxes.Shown()[0].text);
        EXPECT_EQ(327796, dialog_->StringGrid1->Object(2));
        EXPECT_EQ(0, dialog_->StringGrid1->Object(3));
    }
    {
        plat::test::MessageBoxRecorder boxes(IDYES);
        Press(3, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
        // After Yes the key belongs to one row only: the old row drops to 0 with an empty cell,
        // and the new row takes the value.
        EXPECT_EQ(0, dialog_->StringGrid1->Object(2));
        EXPECT_EQ("", dialog_->StringGrid1->Cell(1, 2));
        EXPECT_EQ(327796, dialog_->StringGrid1->Object(3));
    }
    {
        // A key through an input method only warns.
        plat::test::MessageBoxRecorder boxes;
        dialog_->StringGrid1->SetRow(1);
        QInputMethodEvent composing(QStringLiteral("ㄅ"), {});
        // QTest::keyClick would send an ordinary key, so the composed text is sent to the grid as
        // the event an input method produces.
        QCoreApplication::sendEvent(dialog_->StringGrid1, &composing);
        ASSERT_EQ(1u, boxes.Shown().size());
        EXPECT_NE(std::string::npos, boxes.Shown()[0].text.find("中文輸入法"));
        EXPECT_EQ(120, dialog_->StringGrid1->Object(1));
    }
    // Keys on a preset are ignored.
    PickSet("預設一");
    Press(1, Qt::Key_A);
    EXPECT_EQ(112, dialog_->StringGrid1->Object(1));

    PickSet("自訂");
    // Row 2 lost this key in the move above and gets it back here. The recorder is made after the
    // press, so it counts just the message of the save.
    Press(2, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    plat::test::MessageBoxRecorder saved;
    dialog_->ButtonApply->click();
    ASSERT_EQ(1u, saved.Shown().size());
    EXPECT_EQ("快速鍵設定已儲存至 自訂", saved.Shown()[0].text);
    const plat::test::PythonIni ini(root_.Path() + "Config/QuoteKeys.ini");
    ASSERT_EQ("", ini.Error());
    EXPECT_EQ("327796", ini.Value("USER", "走勢"));
    // This key was never pressed: it came from [Default]. Saving the user set writes the untouched
    // rows too, and a row without a key as 0.
    EXPECT_EQ("120", ini.Value("USER", "看盤"));
    EXPECT_EQ("0", ini.Value("USER", "下單"));
    EXPECT_EQ("自訂", ini.Value("Config", "CurrentSets"));
}

TEST_F(ChordMapDialog, CopyingAPresetSavesNothingAndSavingAPresetWritesOnlyTheChoice)
{
    // CurrentSets here overrides the 預設一 of the hot-key file, and 65 takes the place of the 120 in
    // [Default]. [Mine] is a section the dialog has no use for, there to see that a save keeps it.
    root_.Write("Config/QuoteKeys.ini", "[Config]\nCurrentSets=自訂\n[USER]\n看盤=65\n[Mine]\nKeep=1\n");
    const std::string before = UserFile();
    Open();
    EXPECT_EQ("USER", dialog_->ShownKeys());
    EXPECT_EQ("A", dialog_->StringGrid1->Cell(1, 1));
    {
        plat::test::MessageBoxRecorder boxes(IDYES);
        dialog_->CBDuplicate->SetItemIndex(0); // 預設一
        dialog_->CBDuplicateSelect(dialog_->CBDuplicate);
        ASSERT_EQ(1u, boxes.Shown().size());
        EXPECT_EQ("確定由 預設一 複製到 自訂 ??", boxes.Shown()[0].text);
    }
    // The copy puts 112 from SET1 in the grid, while the user set stays the one shown.
    EXPECT_EQ("F1", dialog_->StringGrid1->Cell(1, 1));
    EXPECT_EQ("USER", dialog_->ShownKeys());
    dialog_->Free();
    dialog_ = nullptr;
    // Compared as whole text: a copied preset stays in the grid until it is saved, so closing
    // without saving leaves the file as it was.
    EXPECT_EQ(before, UserFile());

    Open();
    PickSet("預設二");
    plat::test::MessageBoxRecorder boxes;
    dialog_->ButtonApply->click();
    const plat::test::PythonIni ini(root_.Path() + "Config/QuoteKeys.ini");
    EXPECT_EQ("預設二", ini.Value("Config", "CurrentSets"));
    // Still the 65 written at the start, not the 262193 of the preset being saved.
    EXPECT_EQ("65", ini.Value("USER", "看盤"));
    EXPECT_EQ("1", ini.Value("Mine", "Keep"));
    // Saving the user set would have written 走勢 as well, so its absence shows that no keys were
    // written.
    EXPECT_FALSE(ini.Find("USER", "走勢").has_value());

    plat::test::PumpEvents();
    const fs::path shot = TestsFolder() / "chordmap-dialog.png";
    // Checks only that the picture could be written, not what it shows.
    EXPECT_TRUE(dialog_->grab().save(QString::fromStdString(shot.string()))) << shot;
}

TEST_F(ChordMapDialog, ExecuteKeepsOneDialogInRunModeOneAndOpensAnotherInRunModeTwo)
{
    // Runs the built module through its exported Execute, so dialog_ stays null and the test frees
    // its own dialogs.
    ASSERT_TRUE(root_.CopyFromBuildRoot("CustomLib/ChordMap.so"));
    HMODULE module = LoadLibrary((root_.Path() + "CustomLib/ChordMap.so").c_str());
    ASSERT_NE(0u, module);
    auto execute = reinterpret_cast<TExecuteProc>(GetProcAddress(module, "Execute"));
    ASSERT_NE(nullptr, execute);
    TForm* first = execute(nullptr, nullptr, "", "CL_RUNMODE=1&");
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(first->isVisible());
    // An empty parameter string also returns the dialog already open, as run mode 1 does.
    EXPECT_EQ(first, execute(nullptr, nullptr, "", ""));
    TForm* second = execute(nullptr, nullptr, "", "CL_RUNMODE=2&");
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(second->isVisible());
    second->Close(); // a closed dialog frees itself
    first->Close();
    // Lets the closing of both dialogs finish before Execute is asked for a new one.
    plat::test::PumpEvents();
    TForm* again = execute(nullptr, nullptr, "", "CL_RUNMODE=1&");
    // Not compared with first, whose memory is released and may be handed out again at the same
    // address.
    EXPECT_NE(nullptr, again);
    again->Free();
    // The dialog's code lives in the module, so it has to be gone before the library is unloaded.
    plat::test::PumpEvents();
    FreeLibrary(module);
}

} // namespace

} // namespace chordmap_test
