// The region editor: reading and writing scripts through its list of lines, the insert and
// delete rules, the line dialogs driven through their controls, files, the clipboard, and the
// property editor that opens it.
#include "host/tests/shapeskit.h"

#include "host/shapes/extrgneditdlg.h"
#include "host/shapes/opeditdlg.h"
#include "host/shapes/polyeditdlg.h"
#include "host/shapes/recteditdlg.h"
#include "host/shapes/regionlines.h"
#include "host/shapes/rgneditdlg.h"
#include "host/shapes/roundeditdlg.h"
#include "host/shapes/dialogparts.h"

#include "platform/ui/application.h"
#include "testsupport/testkit.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace rgneditdlg_test {

using plat::test::MessageBoxRecorder;

namespace {

std::vector<std::string> Read(const std::string& script, std::vector<std::string>* messages = nullptr)
{
    TRgnLines lines;
    std::vector<std::string> told;
    lines.SetRgnString(script, told);
    if (messages)
        *messages = told;
    return lines.Items();
}

// Runs steps on the modal dialog of type T once it shows (from the event loop of ShowModal).
void Shot(QWidget* w, const char* name)
{
    EXPECT_TRUE(w->grab().toImage().save(QString::fromStdString(shapestest::ShotPath(name))));
}

template <class T>
void WhenModal(std::function<void(T*)> steps)
{
    QTimer::singleShot(0, [steps] {
        auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            WhenModal<T>(steps);
            return;
        }
        steps(dialog);
    });
}

TEST(RgnLines, ReadableTextOfEachKindOfLine)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"TRBR,B,Cartoon", "External Region (Right,Bottom), (R,B), Cartoon"},
        {"TCTx+1,0,Face", "External Region (Center,Top), (X+1,0), Face"},
        {"R0,0,w,h", "Rectangle (0,0,W,H)"},
        {"E1,2,3,4", "Ellipse (1,2,3,4)"},
        {"U0,0,10,10,3,3", "RoundRect (0,0,10,10,3,3)"},
        {"L0,0,10,0,10,10", "Alternate Polygon (0,0), (10,0), (10,10)"},
        {"W0,0,10,0,10,10", "Winding Polygon (0,0), (10,0), (10,10)"},
        {"A", "Operation AND"},
        {"D", "Operation Diff"},
        {"O", "Operation OR"},
        {"X", "Operation XOR"},
        {"{", "begin"},
        {"}", "end"},
        {"R1,2,3", ""},
        {"R1,2,3,4,5", ""},
        {"L0,0,10,0,10", ""},
        {"R1,2,3,4A", ""},
        {"Q", ""},
        {"TLT0,0", ""},
        {"OR", ""},
    };
    for (const auto& [line, text] : cases)
        EXPECT_EQ(RegionLineMnemonic(line), text) << line;
}

TEST(RgnLines, ReadingKeepsWhatTheEditorCanShow)
{
    std::vector<std::string> told;
    EXPECT_EQ(Read("TRBR,B,Cartoon", &told), (std::vector<std::string>{"0|TRBR,B,Cartoon", "0|"}));
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(Read("tlt0,0,Cartoon\r\nr0,0,w,h"), (std::vector<std::string>{"0|TLT0,0,Cartoon", "0|R0,0,W,H", "0|"}));
    // An unclosed block gets its end; an empty line is gone.
    EXPECT_EQ(Read("R0,0,W,H\r\n\r\n{\r\nE1,1,5,5"),
              (std::vector<std::string>{"0|R0,0,W,H", "1|{", "2|E1,1,5,5", "1|}", "0|"}));
    // A stray end and an incomplete line are dropped with their (0-based) numbers.
    EXPECT_EQ(Read("}\r\nR1,2,3\r\nR0,0,1,1", &told), (std::vector<std::string>{"0|R0,0,1,1", "0|"}));
    EXPECT_EQ(told, (std::vector<std::string>{"'}' without '{' in line 0", "Unknown command in line 1"}));

    // Written back: the same script, without the empty line.
    TRgnLines lines;
    lines.SetRgnString("R0,0,W,H\r\n\r\nD\r\n{\r\nE10,10,40,40\r\n}", told);
    EXPECT_EQ(lines.GetRgnString(), "R0,0,W,H\r\nD\r\n{\r\nE10,10,40,40\r\n}");
    lines.SetRgnString("TRBR,B,Cartoon", told);
    EXPECT_EQ(lines.GetRgnString(), "TRBR,B,Cartoon");
}

TEST(RgnLines, NestingStaysWithinWhatTheEvaluationTakes)
{
    std::string script = "R0,0,W,H";
    for (int i = 0; i < 16; ++i)
        script += "\r\n{";
    std::vector<std::string> told;
    TRgnLines lines;
    lines.SetRgnString(script + "\r\nE0,0,5,5", told);
    EXPECT_EQ(told, std::vector<std::string>{"Only 15 embedded blocks are allowed"});
    // Reading stopped at the fifteenth block; what it wrote evaluates.
    const std::string written = lines.GetRgnString();
    EXPECT_NO_THROW(EvaluateRegionScript(written, TRegionGeometry{0, 10, 0, 10, 0, 10, 10}));
    EXPECT_EQ(TRgnLines::IndentOf(lines.Items()[14]), 27);

    // Blocks inserted one inside the other stop at the same depth.
    TRgnLines built;
    built.SetRgnString("R0,0,W,H", told);
    built.SetItemIndex(1);
    std::string message;
    int blocks = 0;
    while (built.InsertBlock(message))
        ++blocks;
    EXPECT_EQ(blocks, TRgnLines::kMaxBlocks);
    EXPECT_EQ(message, "Only 15 embedded blocks are allowed");
    built.InsCommand("E0,0,5,5");
    EXPECT_NO_THROW(EvaluateRegionScript(built.GetRgnString(), TRegionGeometry{0, 10, 0, 10, 0, 10, 10}));
}

TEST(RgnLines, InsertAndDeleteAroundBlocks)
{
    std::vector<std::string> told;
    TRgnLines lines;
    lines.SetRgnString("R0,0,W,H\r\nD\r\n{\r\nE1,1,5,5\r\n{\r\nR1,1,2,2\r\n}\r\n}", told);
    // items: 0 R, 1 D, 2 {, 3 E, 4 {, 5 R, 6 }, 7 }, 8 end
    // Nothing chosen: before the end line, which is chosen then.
    lines.InsCommand("O");
    EXPECT_EQ(lines.Items()[8], "0|O");
    EXPECT_EQ(lines.ItemIndex(), 9);
    // Before the "{" of a block: outside it; before its "}": inside it.
    lines.SetItemIndex(2);
    lines.InsCommand("A");
    EXPECT_EQ(lines.Items()[2], "0|A");
    EXPECT_EQ(lines.ItemIndex(), 3);
    lines.SetItemIndex(7); // the inner "}"
    lines.InsCommand("X");
    EXPECT_EQ(lines.Items()[7], "4|X");
    // A block before the chosen line, its "}" chosen for what comes next.
    lines.SetItemIndex(1);
    std::string message;
    ASSERT_TRUE(lines.InsertBlock(message));
    EXPECT_EQ(lines.Items()[1], "1|{");
    EXPECT_EQ(lines.Items()[2], "1|}");
    EXPECT_EQ(lines.ItemIndex(), 2);
    lines.InsCommand("R0,0,1,1");
    EXPECT_EQ(lines.Items()[2], "2|R0,0,1,1");

    // Deleting a "{" takes the whole block, inner blocks too; what then stands there is chosen.
    ASSERT_EQ(lines.Items()[6], "1|{");
    lines.Delete(6);
    EXPECT_EQ(lines.GetRgnString(), "R0,0,W,H\r\n{\r\nR0,0,1,1\r\n}\r\nD\r\nA\r\nO");
    EXPECT_EQ(lines.ItemIndex(), 6);
    // A "}" takes its block going up.
    lines.Delete(3);
    EXPECT_EQ(lines.GetRgnString(), "R0,0,W,H\r\nD\r\nA\r\nO");
    // The end line cannot go.
    lines.Delete(lines.Count() - 1);
    EXPECT_EQ(lines.Count(), 5);
    EXPECT_EQ(lines.CopyAsString(), "'R0,0,W,H'#13#10'D'#13#10'A'#13#10'O'");
}

class RgnEditDlg : public ::testing::Test {
protected:
    void SetUp() override { editor = new TRgnEditDlg(Application); }
    void TearDown() override { delete editor.data(); }

    std::vector<std::string> Items() const { return editor->Lines().Items(); }

    QPointer<TRgnEditDlg> editor;
    MessageBoxRecorder boxes{IDOK};
};

TEST_F(RgnEditDlg, ListShowsTheScriptAndCopiesIt)
{
    editor->SetRgnString("R0,0,W,H\r\nD\r\n{\r\nE10,10,40,40\r\nE60,10,90,40\r\n}\r\nTRBR,B,Cartoon");
    ASSERT_EQ(editor->LBox->count(), 8);
    EXPECT_EQ(editor->LBox->item(7)->text(), "0|");
    editor->SelectItem(4);
    editor->show();
    ASSERT_TRUE(editor->grab().toImage().save(QString::fromStdString(shapestest::ShotPath("host-region-editor.png"))));

    // Copy as string: each line quoted, joined by #13#10.
    editor->SetRgnString("R0,0,W,H\r\nD");
    editor->ItemStringClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "'R0,0,W,H'#13#10'D'");
    editor->ItemTextClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "R0,0,W,H\r\nD");

    // Reading tells of what it dropped.
    editor->SetRgnString("R1,2,3\r\n}");
    EXPECT_TRUE(boxes.Saw("Unknown command in line 0"));
    EXPECT_TRUE(boxes.Saw("'}' without '{' in line 1"));
}

TEST_F(RgnEditDlg, DeletingABlockAsksFirst)
{
    editor->SetRgnString("R0,0,W,H\r\nD\r\n{\r\nE10,10,40,40\r\n{\r\nE1,1,2,2\r\n}\r\n}");
    editor->SelectItem(2);
    boxes.AnswerNext({IDNO});
    editor->BtnDelClick();
    EXPECT_EQ(boxes.Last().caption, "Deleting...");
    EXPECT_EQ(boxes.Last().text, "Deleting of the begin statement will involve deleting of the whole block. Continue?");
    EXPECT_EQ(editor->Lines().Count(), 9);
    boxes.AnswerNext({IDYES});
    editor->BtnDelClick();
    EXPECT_EQ(editor->GetRgnString(), "R0,0,W,H\r\nD");
    EXPECT_EQ(editor->LBox->currentRow(), 2);
    // The Delete key of the list does the same for a plain line, without asking.
    editor->SelectItem(0);
    const int asked = boxes.Count();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->LBox, &del);
    EXPECT_EQ(editor->GetRgnString(), "D");
    EXPECT_EQ(boxes.Count(), asked);
}

TEST_F(RgnEditDlg, NewLinesComeFromTheLineDialogs)
{
    editor->SetRgnString("");
    // A rectangle: a bad expression keeps the dialog open.
    WhenModal<TRectEditDlg>([this](TRectEditDlg* d) {
        EXPECT_EQ(d->Caption(), "Rectangle");
        d->EditL->setText("0");
        d->EditT->setText("0");
        d->EditR->setText("w+");
        d->EditB->setText("h");
        d->BtnOK->click();
        EXPECT_TRUE(boxes.Saw("Syntax error in parameters"));
        EXPECT_TRUE(d->isVisible());
        d->EditR->setText("w");
        Shot(d, "host-region-rect-dialog.png");
        d->BtnOK->click();
    });
    editor->BtnRect->click();
    EXPECT_EQ(editor->GetRgnString(), "R0,0,W,H");

    // A polygon of two points cannot be confirmed.
    WhenModal<TPolyEditDlg>([this](TPolyEditDlg* d) {
        EXPECT_EQ(d->RGroupF->ItemIndex(), 0);
        for (const auto& [x, y] : std::vector<std::pair<const char*, const char*>>{{"0", "0"}, {"w", "0"}}) {
            d->EditX->setText(x);
            d->EditY->setText(y);
            d->BtnAdd->click();
        }
        d->BtnOK->click();
        EXPECT_TRUE(boxes.Saw("It bust be 3 or more points in polygon"));
        d->EditX->setText("w");
        d->EditY->setText("h");
        d->BtnAdd->click();
        d->ListBox->setCurrentRow(2);
        d->BtnUp->click();
        EXPECT_EQ(d->ListBox->currentRow(), 1);
        d->RGroupF->SetItemIndex(1);
        Shot(d, "host-region-polygon-dialog.png");
        d->BtnOK->click();
    });
    editor->BtnPoly->click();
    EXPECT_EQ(editor->GetRgnString(), "R0,0,W,H\r\nW0,0,W,H,W,0");

    // An outside shape the form does not have is confirmed first.
    const std::vector<std::string> names{"Cartoon"};
    editor->SetNames(&names);
    WhenModal<TExtRgnEditDlg>([this](TExtRgnEditDlg* d) {
        EXPECT_EQ(d->CBoxR->count(), 1);
        d->CBoxR->setEditText("Ghost");
        boxes.AnswerNext({IDNO});
        d->BtnOK->click();
        EXPECT_EQ(boxes.Last().text, "External region Ghost does not exist. Continue?");
        EXPECT_EQ(boxes.Last().caption, "");
        EXPECT_TRUE(d->isVisible());
        d->CBoxR->setCurrentIndex(0);
        d->RGroupH->SetItemIndex(1);
        d->RGroupV->SetItemIndex(1);
        d->EditX->setText("r");
        d->EditY->setText("b");
        Shot(d, "host-region-external-dialog.png");
        d->BtnOK->click();
    });
    editor->BtnExt->click();
    EXPECT_EQ(editor->GetRgnString(), "R0,0,W,H\r\nW0,0,W,H,W,0\r\nTRBR,B,Cartoon");
    EXPECT_EQ(RegionLineMnemonic(TRgnLines::LineOf(editor->Lines().Items()[2])),
              "External Region (Right,Bottom), (R,B), Cartoon");
}

TEST_F(RgnEditDlg, LinesAreEditedInTheirDialogs)
{
    editor->SetRgnString("R0,0,W,H\r\nD\r\nU0,0,10,10,2,2");
    editor->SelectItem(1);
    WhenModal<TOpEditDlg>([](TOpEditDlg* d) {
        EXPECT_EQ(d->RGroupOp->ItemIndex(), 3);
        EXPECT_EQ(d->RGroupOp->Button(2)->text(), "Opertaion &XOR");
        d->RGroupOp->SetItemIndex(2);
        Shot(d, "host-region-operation-dialog.png");
        d->BtnOK->click();
    });
    editor->BtnEditClick();
    EXPECT_EQ(editor->GetRgnString(), "R0,0,W,H\r\nX\r\nU0,0,10,10,2,2");

    editor->SelectItem(2);
    WhenModal<TRoundEditDlg>([](TRoundEditDlg* d) {
        EXPECT_EQ(d->EditH->text(), "2");
        d->EditW->setText("w/4");
        Shot(d, "host-region-round-dialog.png");
        d->BtnOK->click();
    });
    editor->BtnEditClick();
    EXPECT_EQ(editor->GetRgnString(), "R0,0,W,H\r\nX\r\nU0,0,10,10,W/4,2");

    // Cancelled, the line stays as it was.
    editor->SelectItem(0);
    WhenModal<TRectEditDlg>([](TRectEditDlg* d) {
        EXPECT_EQ(d->EditB->text(), "H");
        d->BtnCancel->click();
    });
    editor->BtnEditClick();
    EXPECT_EQ(editor->GetRgnString(), "R0,0,W,H\r\nX\r\nU0,0,10,10,W/4,2");
}

TEST_F(RgnEditDlg, ScriptsAreSavedAndLoadedAsText)
{
    plat::test::TempAppRoot root;
    const std::string path = root.Path() + "shape.txt";
    editor->SetRgnString("R0,0,W,H\r\nD\r\nE1,1,5,5");
    WhenModal<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Save Region");
        d->selectFile(QString::fromStdString(path));
        static_cast<QDialog*>(d)->accept();
    });
    editor->BtnSaveClick();
    EXPECT_EQ(root.Read("shape.txt"), "R0,0,W,H\r\nD\r\nE1,1,5,5");

    // Any line ends are read; the lines are joined by CR LF.
    root.Write("unix.txt", "R0,0,W,H\nO\nE1,1,5,5\n");
    ASSERT_TRUE(editor->LoadFromFile(root.Path() + "unix.txt"));
    EXPECT_EQ(editor->GetRgnString(), "R0,0,W,H\r\nO\r\nE1,1,5,5");
    // A file that cannot be read is told and changes nothing.
    EXPECT_FALSE(editor->LoadFromFile(root.Path() + "missing.txt"));
    EXPECT_TRUE(boxes.Saw("無法開啟檔案"));
    EXPECT_EQ(editor->GetRgnString(), "R0,0,W,H\r\nO\r\nE1,1,5,5");
}

TEST(RegionProperty, EditsTheScriptOfARegionComponent)
{
    std::unique_ptr<TForm> form(shapestest::MakeShapeForm());
    auto* region = new TFormRegion(form.get());
    region->SetName("FormRegion1");
    auto* cartoon = new TPictExtRgn(form.get());
    cartoon->SetName("Cartoon");
    std::string value = "r0,0,w,h\r\n\r\nTRBR,B,Cartoon";
    WhenModal<TRgnEditDlg>([](TRgnEditDlg* d) {
        EXPECT_EQ(d->Caption(), "FormRegion1.Region");
        d->BtnOK->click();
    });
    ASSERT_TRUE(EditRegionProperty(region, "Region", value));
    EXPECT_EQ(value, "R0,0,W,H\r\nTRBR,B,Cartoon");

    WhenModal<TRgnEditDlg>([](TRgnEditDlg* d) {
        d->SelectItem(0);
        d->BtnDiff->click();
        d->BtnCancel->click();
    });
    EXPECT_FALSE(EditRegionProperty(region, "Region", value));
    EXPECT_EQ(value, "R0,0,W,H\r\nTRBR,B,Cartoon");
}

} // namespace

} // namespace rgneditdlg_test
