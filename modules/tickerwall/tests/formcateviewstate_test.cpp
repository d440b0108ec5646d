// The board page frame's saved view state: what an export writes (read back by Python's
// configparser and xxd as another reader would), what an import into a fresh frame restores,
// the settings files read beside the stream and the old streams' quirks (the Version before
// 20110627, the option views, the user column file's newer default set).
#include "modules/tickerwall/tests/wallhost.h"

#include "modules/tickerwall/boardcolumn.h"
#include "modules/tickerwall/boardpagecontrol.h"
#include "modules/tickerwall/shared/future2018.h"

#include "common/bindings/quoteinterface.h"
#include "common/records/boardrecords.h"
#include "common/records/codepagetext.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/panel.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace formcateviewstate_test {

extern "C" {
// In this file frames are made with no owner and mode 0, then cast to TFormCateView.
TForm* ChildCreate(TComponent* owner, std::int32_t mode);
}

namespace {

// Boards whose four key numbers are (2, 7, 3, 41..45).
std::vector<std::unique_ptr<records::TBoardIndexRecord>> g_indexes;
// The boards point into g_indexes, so they are cleared before it.
std::vector<std::unique_ptr<records::TBoardContents>> g_boards;

// Installed as the quote library's board lookup. An import turns each saved key into a board
// through it, and null means that no board has these four numbers.
records::TBoardContentsEntry* FindBoard(const records::TBoardKey* key)
{
    for (auto& b : g_boards)
        if (b->Index->exc == key->Exchange && b->Index->grptp == key->Type && b->Index->sgrp == key->Group &&
            b->Index->grpid == key->Id)
            return reinterpret_cast<records::TBoardContentsEntry*>(b.get());
    return nullptr;
}

// Runs a command and returns what it printed. If it cannot be started the result is empty, and its
// exit status is not reported. Error output is included when the command itself redirects it.
std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        // Appending by count keeps zero bytes, which the decoded chart state contains. A read of 0
        // bytes ends the loop.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// Reads the whole stream whatever its position, since writing leaves it at the end.
std::string Bytes(TStream& stream)
{
    std::string text(static_cast<std::size_t>(stream.Size()), '\0');
    stream.SetPosition(0);
    if (!text.empty())
        stream.ReadBuffer(text.data(), static_cast<int>(text.size()));
    return text;
}

// The position goes back to 0 after writing, so the reader starts at the first byte. Empty text
// gives an empty stream without a write call.
std::unique_ptr<TMemoryStream> StreamOf(const std::string& text)
{
    auto stream = std::make_unique<TMemoryStream>();
    if (!text.empty())
        stream->WriteBuffer(text.data(), static_cast<int>(text.size()));
    stream->SetPosition(0);
    return stream;
}

// A page without a column list gives no keys, so a null list needs no check in the tests.
std::vector<std::string> ColumnKeys(TList* columns)
{
    std::vector<std::string> keys;
    if (columns)
        for (void* item : columns->Items())
            keys.push_back(static_cast<TBoardColumn*>(item)->FieldKey);
    return keys;
}

// Five boards, all with tabs, so page numbers equal title positions here: FUT 0, IND 1, POSITION1
// 2, OPTION3 3 and FUT2018 4.
class SavedViews : public walltest::WallHost {
protected:
    void Prepare() override
    {
        std::string titles = "[TickerWall]\nQuoteCount=5\nBoardName_0=FUT\nBoardName_1=IND\nBoardName_2=POSITION1\n"
                             "BoardName_3=OPTION3\nBoardName_4=FUT2018\n";
        // The last value is the number of combo boxes. IND and OPTION3 have two, the others none,
        // and that decides whether a board's box positions are saved.
        const char* boards[][4] = {{"FUT", "期貨", "FUTURE", "0"},
                                   {"IND", "產業類股", "INDUSTRY", "2"},
                                   {"POSITION1", "庫存", "POSITION", "0"},
                                   {"OPTION3", "選擇權", "OPTION", "2"},
                                   {"FUT2018", "期貨2018", "FUTURE2018", "0"}};
        for (int i = 0; i < 5; ++i)
            titles += std::string("[") + boards[i][0] + "]\ncName=" + boards[i][1] + "\ncWhichKind=" + boards[i][2] +
                "\niIndex=" + std::to_string(i) + "\nbTag=1\niComboBoxCount=" + boards[i][3] + "\n";
        Root.Write("ChildForms/TickerWall/QuoteSet.ini", titles);
        // Not the installation's first import: the columns come from the stream.
        Root.Write("Config/TickerWall.ini", "[System]\nFirstImport=0\n");
        for (int id = 1; id <= 5; ++id) {
            auto index = std::make_unique<records::TBoardIndexRecord>();
            *index = {};
            index->exc = 2;
            index->grptp = 7;
            index->sgrp = 3;
            index->grpid = 40 + id;
            auto board = std::make_unique<records::TBoardContents>();
            board->Index = index.get();
            g_indexes.push_back(std::move(index));
            g_boards.push_back(std::move(board));
        }
    }

    // The base class tears down first, while the lookup hook and the boards still exist, because
    // the grids' selector entries point at those boards. The boards then go before their indexes.
    void TearDown() override
    {
        walltest::WallHost::TearDown();
        pricelink::FindBoardContent = nullptr;
        g_boards.clear();
        g_indexes.clear();
    }

    TFormCateView* Open()
    {
        // The hook is set before the frame is created, so no restore can run without a lookup.
        pricelink::FindBoardContent = &FindBoard;
        auto* frame = static_cast<TFormCateView*>(ChildCreate(nullptr, 0));
        frame->Show();
        return frame;
    }

    std::string Export(TFormCateView* frame)
    {
        TMemoryStream out;
        frame->ExportState(&out);
        return Bytes(out);
    }

    // The stream lives just for this call, so the frame must have taken all it needs when
    // ImportState returns.
    void Import(TFormCateView* frame, const std::string& text)
    {
        auto stream = StreamOf(text);
        frame->ImportState(stream.get());
    }

    static std::string Shown(TFormCateView* frame)
    {
        TBoardTitle* title = frame->Grid()->CurrentTitle;
        return title ? title->BoardName : "";
    }

    // Replaces a page's columns with the given keys and positions. A page that has no list yet
    // gets one, and a negative position makes a column hidden.
    static void SetColumns(TFormCateData* grid, int page, const std::vector<std::pair<const char*, int>>& columns)
    {
        grid->ClearColumnList(page, nullptr);
        if (!grid->Columns[page])
            grid->Columns[page] = new TList;
        for (const auto& [key, position] : columns)
            grid->Columns[page]->Add(NewBoardColumn("X", key, position));
    }

    // The stream's lines as Python's configparser reads them (not strict, no interpolation;
    // only '=' parts key and value, since the content keys hold colons).
    std::string ReadBack(const std::string& text)
    {
        const std::string path = Root.Path() + "state.ini";
        Root.Write("state.ini", text);
        // Strict reading would refuse a key that occurs twice in a section. By default
        // configparser also lowers the case of keys, which optionxform=str prevents. With 2>&1 a
        // Python error lands in the returned text and so in the failure message.
        return Shell("python3 -c 'import configparser,sys\n"
                     "c=configparser.RawConfigParser(strict=False,interpolation=None,delimiters=(\"=\",))\n"
                     "c.optionxform=str\n"
                     "c.read(sys.argv[1],encoding=\"utf-8\")\n"
                     "for s in c.sections():\n"
                     " print(\"[\"+s+\"]\",\" \".join(k+\"=\"+v for k,v in c.items(s)))' '" +
                     path + "' 2>&1");
    }
};

// Sets values that differ from the defaults, checks the written text with other readers, then
// restores it into a second frame. The first frame is freed in between, so nothing can be carried
// over except the text.
TEST_F(SavedViews, ExportThenImportIntoAFreshFrameRestoresTheView)
{
    TFormCateView* frame = Open();
    TFormCateData* grid = frame->Grid();
    frame->SetCaption("我的報價");
    frame->PageControl2->SetActivePageIndex(1);
    // The test calls the change handler itself after setting the index, and makes sure that IND is
    // on show before anything is saved.
    frame->PageControl2Change();
    ASSERT_EQ("IND", Shown(frame));
    frame->Panel2->Hide();
    grid->Combo1Index[1] = 3;
    grid->Combo2Index[1] = 4;
    grid->Combo1Index[0] = 7; // FUT has no category box: not written
    grid->FloatZero[1] = 1;
    // The hidden column stands between two visible ones, so its removal shows in the numbering:
    // VOLUME has to be written as YItem002 with a count of 3.
    SetColumns(grid, 1, {{"NAME", 0}, {"LAST", 1}, {"HIDDEN", -1}, {"VOLUME", 2}});
    grid->OptionCombo1 = "TXO";
    grid->Future2018->SelectorEntries()->AddObject("臺指", g_boards[0].get());
    grid->Future2018->SelectorEntries()->AddObject("電子", g_boards[1].get());
    // The length 9 is given because the first byte is zero and would end a C string: 4 raw bytes
    // and 5 letters. The literal is split because the c of chart would otherwise be read as a
    // further hex digit of \xFF.
    grid->ChartState = std::string("\x00\x01\xAB\xFF"
                                   "chart",
                                   9);

    const std::string text = Export(frame);
    // The key is expected twice in the raw text. This is counted here because configparser keeps
    // one value per key in a section and would hide the repeat.
    EXPECT_EQ(2u, [&] {
        std::size_t n = 0;
        for (std::size_t at = text.find("PageControl2BeShow="); at != std::string::npos;
             at = text.find("PageControl2BeShow=", at + 1))
            ++n;
        return n;
    }()) << text;
    EXPECT_EQ(std::string::npos, text.find("HIDDEN")) << "a column at a negative position is not written";
    EXPECT_EQ(std::string::npos, text.find("FUT_CoboBox1Index"));
    // The four raw bytes come first, then 63 68 61 72 74 for the letters of chart.
    EXPECT_NE(std::string::npos, text.find("TechLine=0001ABFF6368617274")) << "upper-case hex";

    // Without python3 this part is skipped, and the restore below is still tested.
    if (std::system("python3 -c 'import configparser' >/dev/null 2>&1") == 0) {
        const std::string read = ReadBack(text);
        // Each entry is a complete section on one line, so a missing, additional or reordered key
        // fails the search as well as a wrong value.
        for (const char* line :
             {"[System] FirstIn=0\n",
              "[CateView] Title=我的報價 PageControl2BeShow=0 BoardName=IND PageControl2Index=1 GridHint=1\n",
              "[ClassDefine] Version=20110627 ClassName=TICKERWALL\n",
              "[CateData] ComboBox1ItemIndex=0 ComboBox2ItemIndex=0\n",
              "[IND] IND_CoboBox1Index=3 IND_CoboBox2Index=4 FFloatZero=1 FieldIndex=0 YItem000=NAME YItem001=LAST "
              "YItem002=VOLUME YItemCount=3\n",
              "[Option] ComboBox1=TXO ComboBox2= VRQSTOCKINFO=0\n",
              "[Future2018] 002:007:003:041=臺指 002:007:003:042=電子\n"})
            EXPECT_NE(std::string::npos, read.find(line)) << line << "\n" << read;
    }
    if (std::system("command -v xxd >/dev/null 2>&1") == 0) {
        // TechLine= is 9 characters long, and the value ends at the carriage return of the line
        // end. xxd then turns the digits back into bytes, independently of the program's own
        // decoder.
        const std::string at = text.substr(text.find("TechLine=") + 9);
        Root.Write("techline.hex", at.substr(0, at.find('\r')));
        EXPECT_EQ(grid->ChartState, Shell("xxd -r -p '" + Root.Path() + "techline.hex'"));
    }
    frame->Free();

    TFormCateView* fresh = Open();
    Import(fresh, text);
    TFormCateData* restored = fresh->Grid();
    EXPECT_EQ("我的報價", fresh->Caption());
    EXPECT_EQ("IND", Shown(fresh));
    EXPECT_EQ(1, fresh->PageControl2->ActivePageIndex());
    EXPECT_TRUE(fresh->Panel2->isHidden());
    EXPECT_EQ(3, restored->Combo1Index[1]);
    EXPECT_EQ(4, restored->Combo2Index[1]);
    EXPECT_EQ(1, restored->FloatZero[1]);
    EXPECT_EQ((std::vector<std::string>{"NAME", "LAST", "VOLUME"}), ColumnKeys(restored->Columns[1]));
    EXPECT_EQ("TXO", restored->OptionCombo1);
    ASSERT_EQ(2, restored->Future2018->SelectorEntries()->Count());
    EXPECT_EQ("電子", restored->Future2018->SelectorEntries()->Strings(1));
    // The text holds just the key 002:007:003:042, so the same board pointer here means that the
    // import looked the board up again.
    EXPECT_EQ(g_boards[1].get(), restored->Future2018->SelectorEntries()->Objects(1));
    EXPECT_EQ(std::string("\x00\x01\xAB\xFF"
                          "chart",
                          9),
              restored->ChartState);
    EXPECT_EQ(text, Export(fresh)) << "a restore followed by a save writes the same state";
    // The default passed is 1, so reading 0 shows that the key is still in the file and was not
    // changed by the imports.
    EXPECT_EQ(0, TMemIniFile(Root.Path() + "Config/TickerWall.ini").ReadInteger("System", "FirstImport", 1));
}

TEST_F(SavedViews, AnEmptyOrBrokenStreamReadsAsTheDefaults)
{
    struct Case {
        const char* Name;
        std::string Text;
    };
    // The second text needs an explicit length because it begins with a zero byte. Built from a
    // plain C string it would be empty and repeat the first case.
    const Case cases[] = {
        {"empty", ""},
        {"not ini", std::string("\x00\xFF\x13garbage\n[[[\n=", 15)},
    };
    for (const Case& c : cases) {
        TFormCateView* frame = Open();
        // The frame is moved away from the defaults first, with tabs hidden and page 2 active. The
        // checks below then prove that the import resets these values and does not merely leave
        // them alone.
        frame->Panel2->Hide();
        frame->PageControl2->SetActivePageIndex(2);
        frame->PageControl2Change();
        Import(frame, c.Text);
        EXPECT_EQ("報價", frame->Caption()) << c.Name;
        EXPECT_FALSE(frame->Panel2->isHidden()) << c.Name;
        EXPECT_EQ("FUT", Shown(frame)) << c.Name;
        // An import always sets this value, here from the default for a missing setting. A frame
        // that has restored nothing has 500 instead.
        EXPECT_EQ(250, frame->Grid()->MaxRegSymCount) << c.Name << ": the setting's default";
        frame->Free();
    }
}

TEST_F(SavedViews, TheStreamsOddPartsAreReadSafely)
{
    // Code page 950 from an older view file, a column count beyond any board, a hex block with a
    // character that is no hex digit.
    std::string text = "[CateView]\nTitle=" + plat::Utf8ToCp950("舊報價") +
        "\nBoardName=POSITION1\n[ClassDefine]\nVersion=20110627\n[POSITION1]\nYItemCount=5000\nYItem000=NAME\n"
        "[ChildParam]\nTechLine=00G1\n";
    TFormCateView* frame = Open();
    Import(frame, text);
    EXPECT_EQ("舊報價", frame->Caption());
    EXPECT_EQ("POSITION1", Shown(frame));
    ASSERT_TRUE(frame->Grid()->Columns[2]);
    // The list holds 100 columns although the stream names one, so the count sets the size and
    // missing items do not stop the reading.
    EXPECT_EQ(100, frame->Grid()->Columns[2]->Count()) << "more than 100 columns read as 100";
    // 00G1 starts with a valid byte, but the block is dropped as a whole, not cut at the bad
    // digit.
    EXPECT_EQ("", frame->Grid()->ChartState) << "a broken hex block is dropped";
    Import(frame, "[ChildParam]\nTechLine=ABC\n");
    EXPECT_EQ("", frame->Grid()->ChartState) << "an odd length too";
    // Lower-case digits are accepted on reading, though the export writes upper case.
    Import(frame, "[ChildParam]\nTechLine=abff\n");
    EXPECT_EQ("\xAB\xFF", frame->Grid()->ChartState);
}

// The state the enhanced warrant window gives its page view, over a board set without the
// warrant board: the tab strip hidden and the first board shown in its place.
TEST_F(SavedViews, AMissingWarrantBoardOpensTheFirstBoardWithoutTabs)
{
    TFormCateView* frame = Open();
    // The version is newer than 20110627, so the board is chosen by its name. No title has the
    // name WARRANTBOARD, and the first one is taken.
    Import(frame, "[CateView]\nPageControl2BeShow=0\nBoardName=WARRANTBOARD\n[ClassDefine]\nVersion=20160705\n");
    EXPECT_EQ("FUT", Shown(frame));
    EXPECT_TRUE(frame->Panel2->isHidden());
}

// Below version 20110627 the saved board name is not used. The board comes from the view's name if
// the view is in the Option group, otherwise from the saved page index.
TEST_F(SavedViews, AnOldStreamInTheOptionViewGroupOpensTheBoardOfItsView)
{
    TMultiViewData group("Option");
    group.Name = "Option";
    TViewItemData item;
    item.Group = &group;
    item.Name = "ChildForm05";
    // The globals point at locals of this test, so a later change of item.Name or group.Name is
    // seen by the next import without setting them again.
    ViewGroup = &group;
    ViewItem = &item;
    // The three possible sources lead to different boards: the name to IND, page index 2 to
    // POSITION1 and the view ChildForm05 to OPTION3. The board shown therefore tells which source
    // was used.
    const std::string old = "[ClassDefine]\nVersion=20090101\n[CateView]\nPageControl2Index=2\nBoardName=IND\n";
    TFormCateView* frame = Open();
    Import(frame, old);
    EXPECT_EQ("OPTION3", Shown(frame)) << "ChildForm05 of the option views shows OPTION3, not page 2";

    item.Name = "ChildForm09";
    Import(frame, old);
    EXPECT_EQ("POSITION1", Shown(frame)) << "another view keeps the old page index";
    // The view name matches again but the group does not, so both are needed for the special case.
    group.Name = "Stocks";
    item.Name = "ChildForm05";
    Import(frame, old);
    EXPECT_EQ("POSITION1", Shown(frame));
    // Both pointers are cleared before group and item go out of scope, or the teardown would find
    // them dangling.
    ViewGroup = nullptr;
    ViewItem = nullptr;
}

// Each board's FieldIndex in the stream is compared with the set number in the user column file.
// FUT has 1 in the stream against 2 in the file, so its three columns come from the file and the
// stream's two are dropped.
TEST_F(SavedViews, ANewerDefaultSetReplacesOnlyThatBoardsColumns)
{
    const std::string text = "[ClassDefine]\nVersion=20110627\n[CateView]\nBoardName=FUT\n"
                             "[FUT]\nFieldIndex=1\nYItemCount=2\nYItem000=NAME\nYItem001=LAST\n"
                             "[IND]\nFieldIndex=0\nYItemCount=1\nYItem000=VOLUME\n";
    Root.Write("ChildForms/TickerWall/UserDefine.ini",
               "[SETDEFUALT]\nSet_FUTURE=5\nSet_FUT=2\n[FUT]\nYItemCount=3\nYItem000=BID\nYItem001=ASK\n"
               "YItem002=LAST\n[IND]\nYItemCount=1\nYItem000=BID\n");
    TFormCateView* frame = Open();
    Import(frame, text);
    EXPECT_EQ((std::vector<std::string>{"BID", "ASK", "LAST"}), ColumnKeys(frame->Grid()->Columns[0]));
    // The file does have a column set for IND, but without a Set_IND number it is not used.
    EXPECT_EQ((std::vector<std::string>{"VOLUME"}), ColumnKeys(frame->Grid()->Columns[1]))
        << "no default set number for IND: the stream's columns";

    // The file is replaced between two imports into the same frame, so each import has to read it
    // afresh. Now both numbers are 1 and the stream wins.
    Root.Write("ChildForms/TickerWall/UserDefine.ini", "[SETDEFUALT]\nSet_FUT=1\n");
    Import(frame, text);
    EXPECT_EQ((std::vector<std::string>{"NAME", "LAST"}), ColumnKeys(frame->Grid()->Columns[0]))
        << "a set number equal to the stream's keeps the stream's columns";
    EXPECT_NE(std::string::npos, Export(frame).find("FieldIndex=1")) << "the export writes the user file's number";
}

TEST_F(SavedViews, FiveSavedUnderlyingsAreHandedInAndAtMostTheItemCountWrittenBack)
{
    // The limits are in place before the frame opens, yet the next check still finds 500: they
    // take effect with an import, not at creation.
    Root.Write("System/TickerWall.ini", "[System]\nMaxBoardItemCount=3\nMaxRegSymCount=3\n");
    std::string text = "[ClassDefine]\nVersion=20110627\n[Future2018]\n";
    for (int id = 41; id <= 45; ++id)
        text += "002:007:003:0" + std::to_string(id) + "=U" + std::to_string(id) + "\n";
    TFormCateView* frame = Open();
    EXPECT_EQ(500, frame->Grid()->MaxRegSymCount) << "before any restore";
    Import(frame, text);
    // The limit of 3 does not apply on the way in. All five underlyings reach the list, and the
    // export is what cuts them to three.
    EXPECT_EQ(5, frame->Grid()->Future2018->SelectorEntries()->Count());
    EXPECT_EQ(3, frame->MaxBoardItemCount);
    EXPECT_EQ(3, frame->Grid()->MaxRegSymCount);
    const std::string out = Export(frame);
    // The blank line after 043 belongs to the searched text. It proves that the section ends there
    // and 044 was not written.
    EXPECT_NE(std::string::npos,
              out.find("[Future2018]\r\n002:007:003:041=U41\r\n002:007:003:042=U42\r\n"
                       "002:007:003:043=U43\r\n\r\n"))
        << out;

    // Even an import of empty text rereads the settings file. The 0 is raised to 1, so the limit
    // can never reach zero by this route.
    Root.Write("System/TickerWall.ini", "[System]\nMaxBoardItemCount=0\n");
    Import(frame, "");
    EXPECT_EQ(1, frame->MaxBoardItemCount) << "below 1 becomes 1";
}

TEST_F(SavedViews, ThePositionBoardGetsTheStockInformationColumnFirst)
{
    // Ends with a complete section, so a test can append [Option] to it. Without that section the
    // stream says nothing about the switch and its default applies.
    const std::string columns = "[CateView]\nBoardName=POSITION1\n[ClassDefine]\nVersion=20110627\n"
                                "[POSITION1]\nYItemCount=3\nYItem000=NAME\nYItem001=LAST\nYItem002=VOLUME\n"
                                "[FUT]\nYItemCount=1\nYItem000=NAME\n";
    TFormCateView* frame = Open();
    Import(frame, columns + "[Option]\nVRQSTOCKINFO=1\n");
    EXPECT_EQ((std::vector<std::string>{"TRADEINFO", "NAME", "LAST", "VOLUME"}), ColumnKeys(frame->Grid()->Columns[2]));
    // VOLUME was item 2 in the stream and has moved to 3, because the added column takes position
    // 0.
    EXPECT_EQ(3, static_cast<TBoardColumn*>(frame->Grid()->Columns[2]->Items(3))->Index) << "renumbered from 0";
    EXPECT_EQ((std::vector<std::string>{"NAME"}), ColumnKeys(frame->Grid()->Columns[0])) << "not a position board";

    // The switch's default: on only for the configured company.
    Root.Write("System/System.ini", "[Application]\nCompanyID=ACME\n");
    // The company is ACME but no StockInfoCompanyID exists yet, so the switch stays off and the
    // three columns remain.
    Import(frame, columns);
    EXPECT_EQ(3, frame->Grid()->Columns[2]->Count()) << "no company code configured: matches nothing";
    Root.Write("System/TickerWall.ini", "[System]\nStockInfoCompanyID=ACME\n");
    // Both settings are now ACME, which turns the default on: three columns from the stream and
    // the added one make four.
    Import(frame, columns);
    EXPECT_EQ(4, frame->Grid()->Columns[2]->Count());
    Root.Write("System/System.ini", "[Application]\nCompanyID=\n");
    Root.Write("System/TickerWall.ini", "[System]\nStockInfoCompanyID=\n");
    // Both codes are empty and would be equal in a plain comparison, so an empty configured code
    // has to be ruled out first.
    Import(frame, columns);
    EXPECT_EQ(3, frame->Grid()->Columns[2]->Count()) << "an empty code matches nothing, not an empty company";
}

} // namespace

} // namespace formcateviewstate_test
