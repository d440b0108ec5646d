// The self-edited boards and the stock selection of the grid form, over a temporary application
// root with the real TileBank stand-in and a stand-in quote library: "匯出自選" into a group of
// limited capacity (the file read back by Python's configparser), the keypad's insert and delete
// on a PROFILE board through TileBank's board file and the reload that follows, the selection
// result stored as a selection board, and the reserve board's account box.
#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/tickerwallmodule.h"
#include "modules/tickerwall/webselectform.h"

#include "modules/tickerwall/tests/boardgridfixture.h"
#include "modules/tickerwall/tests/fakepricelink.h"

#include "common/records/boardnotice.h"
#include "common/records/quoterecords.h"
#include "platform/core/meminifile.h"
#include "platform/core/library.h"
#include "platform/ui/combobox.h"
#include "platform/web/webview.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QMenu>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace formcatedataselfboard_test {

using boardgrid::GridForm;
using boardtest::FakeQuoteLibrary;
using boardtest::InitSymbol;

namespace {

std::string ReadBack(const std::string& path)
{
    const std::string command = "python3 -c 'import configparser,sys\n"
                                "c=configparser.RawConfigParser(strict=True,interpolation=None)\n"
                                "c.read(sys.argv[1],encoding=\"utf-8\")\n"
                                "for s in c.sections():\n"
                                " print(\"[\"+s+\"]\",\" \".join(k+\"=\"+v for k,v in c.items(s)))' '" +
        path + "' 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

std::string Items(int from, int to)
{
    std::string text;
    for (int i = from; i < to; ++i) {
        char item[40];
        std::snprintf(item, sizeof item, " item_%03d=1,0,%d", i - from, 1000 + i);
        text += item;
    }
    return text;
}

// Counts the account box's rebuilds.
struct CountingForm : TFormCateData {
    using TFormCateData::TFormCateData;
    int reserveRefreshes = 0;
    void RefreshReserveBoard() override { ++reserveRefreshes; }
};

struct SelfBoards : ::testing::Test {
    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    FakeQuoteLibrary fake;
    records::TQuoteSymbolRecord stocks[60];
    HMODULE bank = 0;
    const char* (*noticeLog)(bool) = nullptr;
    GridForm grid;

    void SetUp() override
    {
        for (int i = 0; i < 60; ++i) {
            InitSymbol(stocks[i], 1, std::to_string(1000 + i).c_str());
            stocks[i].flag = 1;
            fake.symbols.push_back(&stocks[i]);
        }
        root.Write("CustomLib/FieldDefine.ini", boardgrid::kFieldDefine);
        ASSERT_TRUE(root.CopyFromBuildRoot("CommonLib/TileBank.so"));
        bank = LoadLibrary((root.Path() + "CommonLib/TileBank.dll").c_str());
        ASSERT_NE(0u, bank);
        noticeLog = reinterpret_cast<const char* (*)(bool)>(GetProcAddress(bank, "TileBankNoticeLog"));
        ASSERT_TRUE(noticeLog);
        noticeLog(true);
    }
    void TearDown() override
    {
        grid.Reset();
        if (bank)
            FreeLibrary(bank);
    }
    // A PROFILE file of three groups; the first holds count symbols from 1000 on.
    void WriteProfile(int count)
    {
        std::string text = "[Head]\ncCount=3\ncName_0=G0\ncName_1=G1\ncName_2=G2\n"
                           "[G0]\ncName=自選一\niIndex=0\nbTag=1\ncList=SymList_0\n"
                           "[G1]\ncName=自選二\niIndex=1\nbTag=1\ncList=NULL\n"
                           "[G2]\ncName=自選三\niIndex=2\nbTag=1\ncList=NULL\n[SymList_0]\n";
        for (int i = 0; i < count; ++i)
            text += "Item_" + std::string(i < 10 ? "00" : "0") + std::to_string(i) + "=1,0," +
                std::to_string(1000 + i) + "\n";
        root.Write("ChildForms/TickerWall/AllBoard/PROFIL.ini", text);
    }
    template <class Form = TFormCateData>
    Form* OpenProfile(int height = 300)
    {
        auto* form = grid.Create<Form>(600, height);
        grid.Build(grid.AddTitle("PROFILE", "PROFILE", boardkind::PROFILE));
        form->MDIChildResize();
        return form;
    }
    std::vector<std::string> Codes(const TFormCateData* form) const
    {
        std::vector<std::string> codes;
        for (records::TQuoteSymbolRecord* r : form->RowItems)
            codes.push_back(r->Key.sno);
        return codes;
    }
    std::string ProfileFile() const { return root.Path() + "ChildForms/TickerWall/AllBoard/PROFIL.ini"; }
};

TEST_F(SelfBoards, StoringABoardFillsTheChosenGroupAndContinuesIntoTheNext)
{
    if (std::system("python3 -c 'import configparser' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed";
    WriteProfile(2);
    TFormCateData* form = OpenProfile();
    ASSERT_EQ((std::vector<std::string>{"1000", "1001"}), Codes(form));
    boxes.Clear(); // the outside libraries the root lacks
    // The board to store: 45 symbols.
    form->RowItems.clear();
    for (int i = 0; i < 45; ++i)
        form->RowItems.push_back(&stocks[i]);
    form->btnStoreSelfClick();
    ASSERT_NE(nullptr, form->pmnStoreSelf);
    const QList<QAction*> items = form->pmnStoreSelf->actions();
    ASSERT_EQ(3, items.size());
    EXPECT_EQ("匯出到自選群組:自選二", items[1]->text().toStdString());
    EXPECT_EQ(2, items[1]->data().toInt());
    EXPECT_EQ(form->btnStoreSelf->mapToGlobal(QPoint(form->btnStoreSelf->width(), 0)), form->PopupPoint);
    form->pmnStoreSelf->hide();
    // The menu is rebuilt on every click.
    form->btnStoreSelfClick();
    EXPECT_EQ(3, form->pmnStoreSelf->actions().size());
    form->pmnStoreSelf->hide();

    form->mnuStoreClick(0); // no group: nothing
    EXPECT_EQ(0, boxes.Count());
    form->pmnStoreSelf->actions()[1]->trigger();
    const std::string file = ReadBack(ProfileFile());
    EXPECT_NE(std::string::npos, file.find("[SymList_1]" + Items(0, 30) + " scount=30\n")) << file;
    EXPECT_NE(std::string::npos, file.find("[SymList_2]" + Items(30, 45) + " scount=15\n")) << file;
    EXPECT_NE(std::string::npos, file.find("[G1] cname=自選二 iindex=1 btag=1 clist=SymList_1")) << file;
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ("已新增到自選群組2", boxes.Last().text);
    EXPECT_EQ("通知", boxes.Last().caption);
}

TEST_F(SelfBoards, InsertGoesToTheCurrentRowOrTheEndOfTheGroup)
{
    if (std::system("python3 -c 'import configparser' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed";
    WriteProfile(3);
    TFormCateData* form = OpenProfile();
    ASSERT_NE(nullptr, form->SaveBoardToFile);
    ASSERT_EQ((std::vector<std::string>{"1000", "1001", "1002"}), Codes(form));
    ASSERT_GT(form->AdvColumnGrid1->RowCount(), 5);
    // At the current row: before its symbol.
    form->AdvColumnGrid1->SetRow(2);
    form->InsertProfileSymbol(reinterpret_cast<LPARAM>(&stocks[50]));
    EXPECT_EQ((std::vector<std::string>{"1000", "1050", "1001", "1002"}), Codes(form)) << "the board reloaded";
    // The focus on an empty row below the last one: at the end.
    form->AdvColumnGrid1->SetRow(5);
    form->InsertProfileSymbol(reinterpret_cast<LPARAM>(&stocks[51]));
    EXPECT_EQ((std::vector<std::string>{"1000", "1050", "1001", "1002", "1051"}), Codes(form));
    // No focused row: row 1, before its symbol.
    form->AdvColumnGrid1->setCurrentIndex(QModelIndex());
    ASSERT_EQ(-1, form->AdvColumnGrid1->Row());
    form->InsertProfileSymbol(reinterpret_cast<LPARAM>(&stocks[52]));
    EXPECT_EQ(1, form->AdvColumnGrid1->Row());
    EXPECT_EQ("1052", Codes(form).front());
    const std::string file = ReadBack(ProfileFile());
    EXPECT_NE(std::string::npos,
              file.find("[SymList_0] item_000=1,0,1052 item_001=1,0,1000 item_002=1,0,1050 item_003=1,0,1001 "
                        "item_004=1,0,1002 item_005=1,0,1051 scount=6"))
        << file;
    const std::string log = noticeLog(true);
    EXPECT_NE(
        std::string::npos,
        log.find("SaveBoardToFile(6, G0|自選一|PROFILE|0|1,0,1000;1,0,1050;1,0,1001;1,0,1002)\nSaveProfilToXML()"))
        << log;
    // Another kind of board inserts nothing.
    form->BoardKind = boardkind::SELECTION;
    form->InsertProfileSymbol(reinterpret_cast<LPARAM>(&stocks[53]));
    EXPECT_EQ(std::string::npos, std::string(noticeLog(true)).find("SaveBoardToFile"));
}

TEST_F(SelfBoards, DeleteKeepsTheFocusOnTheBoardsRows)
{
    WriteProfile(3);
    TFormCateData* form = OpenProfile();
    TAdvColumnGrid* g = form->AdvColumnGrid1;
    // The last symbol: the focus moves one row up.
    g->SetRow(3);
    form->DeleteProfileRow();
    EXPECT_EQ((std::vector<std::string>{"1000", "1001"}), Codes(form));
    EXPECT_EQ(2, g->Row());
    // A middle one: the focus stays where the next symbol moved up.
    g->SetRow(1);
    form->DeleteProfileRow();
    EXPECT_EQ(std::vector<std::string>{"1001"}, Codes(form));
    EXPECT_EQ(1, g->Row());
    // An empty row deletes nothing.
    g->SetRow(4);
    form->DeleteProfileRow();
    EXPECT_EQ(std::vector<std::string>{"1001"}, Codes(form));

    // The only symbol of the last page: the board goes back a page, the focus to its last row.
    grid.Reset();
    const int pageSize = [&] {
        WriteProfile(1);
        TFormCateData* f = OpenProfile();
        const int size = f->ScrollHelper.PageSize;
        grid.Reset();
        return size;
    }();
    ASSERT_GT(pageSize, 1);
    WriteProfile(pageSize + 1);
    form = OpenProfile();
    g = form->AdvColumnGrid1;
    form->SpeedButton5Click(); // the next page
    ASSERT_EQ(1, form->ScrollHelper.CurrentPage);
    ASSERT_NE(nullptr, g->Objects(0, 1));
    g->SetRow(1);
    form->DeleteProfileRow();
    EXPECT_EQ(static_cast<std::size_t>(pageSize), form->RowItems.size());
    EXPECT_EQ(0, form->ScrollHelper.CurrentPage);
    EXPECT_EQ(g->RowCount() - 1, g->Row());
}

// Runs act on the first visible top-level widget of that name once it shows (a modal dialog or a
// menu's own event loop), polling from the event loop.
void WhenShown(const char* name, std::function<void(QWidget*)> act)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == name) {
                poll->stop();
                poll->deleteLater();
                act(w);
                return;
            }
    });
    poll->start(10);
}

// 設定 on a self-edited group opens LayoutKit's editor over the group: a symbol deleted and one
// moved up are written when 確定 and the board shows the group so; 加入自選股 adds the current
// row's symbol to the group chosen from the menu; the cloud watch-list window's upload reads
// those groups from TileBank.
TEST_F(SelfBoards, TheGroupEditorAndAddingToAGroupFillTheGroupsTheCloudListsRead)
{
    WriteProfile(3);
    ASSERT_TRUE(root.CopyFromBuildRoot("CustomLib/LayoutKit.so"));
    TFormCateData* form = OpenProfile();
    ASSERT_TRUE(form->LayoutKitExecute);
    ASSERT_EQ((std::vector<std::string>{"1000", "1001", "1002"}), Codes(form));
    std::string title;
    WhenShown("LayoutKitGroupEditor", [&title](QWidget* editor) {
        title = editor->windowTitle().toStdString();
        auto* list = editor->findChild<QListWidget*>("ListSymbols");
        list->setCurrentRow(0);
        editor->findChild<QPushButton*>("ButtonDelete")->click();
        list->setCurrentRow(1);
        editor->findChild<QPushButton*>("ButtonUp")->click();
        editor->findChild<QPushButton*>("ButtonOK")->click();
    });
    form->Button6Click();
    EXPECT_EQ("自選股設定 - 自選一", title);
    EXPECT_EQ((std::vector<std::string>{"1002", "1001"}), Codes(form)) << "the board read the group again";
    TMemIniFile saved(ProfileFile());
    EXPECT_EQ("1,0,1002", saved.ReadString("SymList_0", "Item_000", ""));
    EXPECT_EQ("1,0,1001", saved.ReadString("SymList_0", "Item_001", ""));
    EXPECT_EQ("", saved.ReadString("SymList_0", "Item_002", ""));

    // 取消 keeps the group as it was.
    WhenShown("LayoutKitGroupEditor", [](QWidget* editor) {
        editor->findChild<QPushButton*>("ButtonDelete")->click();
        editor->findChild<QPushButton*>("ButtonCancel")->click();
    });
    form->Button6Click();
    EXPECT_EQ((std::vector<std::string>{"1002", "1001"}), Codes(form));

    // 加入自選股 of the current row's symbol, into 自選二 chosen from the menu.
    form->AdvColumnGrid1->SetRow(2);
    form->CurrentRow = 2; // as the row's click sets it
    std::vector<std::string> offered;
    WhenShown("TileBankGroupMenu", [&offered](QWidget* w) {
        auto* menu = static_cast<QMenu*>(w);
        for (QAction* a : menu->actions())
            offered.push_back(a->text().toStdString());
        menu->setActiveAction(menu->actions().at(1));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    form->N14Click();
    EXPECT_EQ((std::vector<std::string>{"加入到自選一", "加入到自選二", "加入到自選三"}), offered);
    TMemIniFile added(ProfileFile());
    const std::string list = added.ReadString("G1", "cList", "");
    EXPECT_EQ("SymList_1", list);
    EXPECT_EQ("1,0,1001", added.ReadString(list, "Item_000", ""));

    // The groups as the cloud lists' upload asks for them.
    auto inquiry = reinterpret_cast<bool (*)(std::int32_t, TList*)>(GetProcAddress(bank, "InquirySonBoard"));
    ASSERT_TRUE(inquiry);
    TList groups;
    ASSERT_TRUE(inquiry(6, &groups));
    ASSERT_EQ(3, groups.Count());
    std::vector<std::string> second;
    auto* board = static_cast<TBoardNotice*>(groups.Items(1));
    for (void* r : board->List->Items())
        second.push_back(static_cast<records::TQuoteSymbolRecord*>(r)->Key.sno);
    EXPECT_EQ(std::vector<std::string>{"1001"}, second);
    EXPECT_EQ(2, static_cast<TBoardNotice*>(groups.Items(0))->List->Count());
    for (void* item : groups.Items()) {
        delete static_cast<TBoardNotice*>(item)->List;
        delete static_cast<TBoardNotice*>(item);
    }
}

TEST_F(SelfBoards, ASelectionIsStoredAsTheFirstSelectionBoard)
{
    root.Write("ChildForms/TickerWall/AllBoard/SELECTION.ini",
               "[Head]\ncCount=3\ncName_0=S0\ncName_1=S1\ncName_2=S2\n[S0]\nbTag=1\ncName=old\n"
               "[S1]\nbTag=1\n[S2]\nbTag=1\n");
    plat::TWebView::SetDefaultEngine(plat::TWebView::Engine::Recording);
    auto* form = grid.Create(600, 300);
    grid.Build(grid.AddTitle("SELECTION", "SELECTION", boardkind::SELECTION));
    boxes.Clear(); // the outside libraries the root lacks
    // The selection page answers: a selection without stocks, then one with two.
    auto answer = [&](const char* symbols, bool selected) {
        QTimer::singleShot(0, [&, symbols, selected] {
            auto* page = dynamic_cast<TWebSelectForm*>(_WebSelectForm);
            ASSERT_NE(nullptr, page);
            EXPECT_TRUE(page->Modal());
            if (selected) {
                page->Outcome = 1;
                page->Period = 11;
                page->Symbols = symbols;
                page->FilterCaption = "紅K";
            }
            page->Close();
        });
        form->btnFilterClick();
    };
    answer("", false);
    EXPECT_EQ(0, boxes.Count()) << "nothing chosen, nothing stored";
    answer("", true);
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ("選股條件沒有股票", boxes.Last().text);
    EXPECT_EQ("ERROR", boxes.Last().caption);
    EXPECT_EQ(0, form->ComboBox1->ItemIndex());
    answer("1003:1004", true);
    EXPECT_EQ(1, boxes.Count());
    EXPECT_EQ(0, form->ComboBox1->ItemIndex());
    EXPECT_EQ((std::vector<std::string>{"1003", "1004"}), Codes(form));
    EXPECT_NE(std::string::npos, form->ComboBox1->Text().find("選股:紅K")) << form->ComboBox1->Text();
    // One page per process, kept while its board lives; it goes with the board.
    TForm* page = _WebSelectForm;
    answer("1005", true);
    EXPECT_EQ(page, _WebSelectForm);
    grid.Reset();
    EXPECT_EQ(nullptr, _WebSelectForm);
    plat::TWebView::SetDefaultEngine(plat::TWebView::Engine::Auto);
}

TEST_F(SelfBoards, ChoosingAnotherAccountRebuildsTheReserveBoard)
{
    auto* form = grid.Create<CountingForm>(600, 300);
    form->cmbAccount->AddItem("甲");
    form->cmbAccount->AddItem("乙");
    form->cmbAccount->SetItemIndex(0);
    form->cmbAccount->Show();
    form->cmbAccount->setFocus();
    const int before = form->reserveRefreshes;
    QTest::keyClick(form->cmbAccount, Qt::Key_Down);
    EXPECT_EQ(1, form->cmbAccount->ItemIndex());
    EXPECT_EQ(before + 1, form->reserveRefreshes);
}

} // namespace

} // namespace formcatedataselfboard_test
