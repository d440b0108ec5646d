// The board's links past a plain click: an odd lot's double click under its regular key, the
// board handed to an embedded chart, the position order prefill of a reserve row (its bytes read
// back by Python's struct); the DDE selection of a click; the halt, resume and note lines of the
// hints; the registrations that follow a new window handle; the cloud group's editor off line.
#include "modules/tickerwall/tests/boardgridfixture.h"
#include "modules/tickerwall/tests/fakepricelink.h"

#include "modules/tickerwall/boardcolumn.h"
#include "modules/tickerwall/formcatedata_contents.h"
#include "modules/tickerwall/shared/reservesymbol.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/forms/synclist.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/combobox.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <QtGui/QHelpEvent>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>

#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace formcatedatalinks_test {

namespace {

namespace bk = boardkind;

// The chart window's side of the hand-over: it copies what it keeps while the send lasts.
struct ChartStandIn : TForm {
    std::vector<records::TQuoteSymbolRecord*> records;
    // Both start at -2 because -1 is a real answer: a board that is not a selection board sends
    // period -1, so -2 still shows that no notice came.
    int index = -2, period = -2, handed = 0;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // Both the message and its wParam must match; other messages, and the same notice with
        // another wParam, go on to TForm.
        if (msg == deskapi::VNTR_CUSTOMNOTICE && wParam == VNTR_CHARTBOARDSYMBOLS) {
            const auto* symbols = reinterpret_cast<const TChartBoardSymbols*>(lParam);
            // The array is copied but the records are not: the pointers still lead to the records
            // of the case, so they can be compared by address.
            records.assign(symbols->Records, symbols->Records + symbols->Count);
            index = symbols->Index;
            period = symbols->Period;
            ++handed;
            return 0;
        }
        return TForm::WndProc(msg, wParam, lParam);
    }
};

// The form under test with its ways out turned inward: what it links lands in sync, the chart is
// whatever a case points to, and opening the cloud page just counts. The rest runs the code of
// TFormCateData.
struct LinkForm : TFormCateData {
    using TFormCateData::TFormCateData;
    TSyncCtrl sync{nullptr};
    TForm* chart = nullptr;
    int cloudPages = 0;
    TSyncCtrl* SyncLink() override { return &sync; }
    TForm* EmbeddedChartForm() const override { return chart; }
    void OpenCloudProfileSetup() override { ++cloudPages; }
    // The rows are laid out only when a case asks for it.
    bool layRows = false;
    // With layRows off the call does nothing, so the objects and texts a case has put into the
    // grid by hand are not laid over by it.
    void LayoutRows(bool doRegister) override
    {
        if (layRows)
            TFormCateData::LayoutRows(doRegister);
    }
    // A copy of what is linked at this moment, by item id. It stays as it is when the list is
    // cleared or filled again, so it has to be taken anew after each click.
    std::map<std::int32_t, std::string> Items() const
    {
        std::map<std::int32_t, std::string> items;
        for (int i = 0; i < sync.List()->Count(); ++i) {
            const TSyncItem* item = sync.List()->GetItem(i);
            // The data is binary, so the size is given: built from the pointer alone the string
            // would end at the first zero byte. If an id came twice, the later item would replace
            // the earlier one.
            items[item->Id] = std::string(static_cast<const char*>(item->Data), std::size_t(item->Size));
        }
        return items;
    }
};

// Takes the whole key as raw bytes, so the bytes behind the end of a short code count in the
// comparison too. The item with id 0 is compared with it.
std::string KeyBytes(const records::TQuoteSymbolRecord& record)
{
    return std::string(reinterpret_cast<const char*>(&record.Key), sizeof record.Key);
}

// Log of the link calls in the order they were made. It stands at namespace scope because the hook
// lambdas capture nothing; SetUp empties it, as it outlives a case.
std::vector<std::string> g_calls;

// Cash positions of the served account, a symbol each, as the order link lists them; the symbols
// listed, in lots of 1000.
struct TServedPositions {
    // Deques, not vectors: adding an element leaves the addresses of the earlier ones valid, and
    // listed, the detail lists and the quote library hold such addresses.
    std::deque<records::TQuoteSymbolRecord> symbols;
    std::deque<records::PositionDetail> details;
    std::deque<records::ReserveRecord> reserves;
    // Static so that the ledger hook, which has no capture, can reach it. Two instances at once
    // would share it, so a case makes one at a time.
    static inline std::vector<records::ReserveRecord*> listed;

    // Builds a symbol, a position detail and a ledger row for each pair, in the given order.
    // {"2317", 5000} becomes a listed symbol with unit 1000 and one detail of 5000 shares, which
    // the board then shows as 5.
    TServedPositions(std::initializer_list<std::pair<const char*, std::int32_t>> positions)
    {
        listed.clear();
        for (const auto& [code, shares] : positions) {
            records::TQuoteSymbolRecord& symbol = symbols.emplace_back();
            boardtest::InitSymbol(symbol, 1, code);
            symbol.unit = 1000;
            symbol.flag = 1; // listed
            records::PositionDetail& detail = details.emplace_back();
            detail.TradeType = '0';
            detail.Side = 'B';
            detail.Value = shares;
            detail.InUse = 1;
            records::ReserveRecord& reserve = reserves.emplace_back();
            // Exchange and code repeat those given to InitSymbol above, so that the ledger row and
            // the quote symbol name the same share.
            reserve.Exchange = 1;
            std::strcpy(reserve.Symbol, code);
            reserve.Details = records::NewRecordList();
            // The list is created here and freed in the destructor; the detail it is given is an
            // element of details.
            records::RecordListAppend(reserve.Details, &detail);
            listed.push_back(&reserve);
        }
        // Hands over the rows in the order of construction and ignores the account, so whichever
        // account a case selects gets the same positions.
        brokerlink::ListHoldLedger = [](TItemCallback callback, records::AccountRecord*, void* data) -> bool {
            for (records::ReserveRecord* r : listed)
                callback(r, data);
            return true;
        };
    }
    // Runs when the case's body ends, before TearDown drops the form. A board still showing these
    // positions must be emptied first, which is why such cases end with a change of BoardKind and
    // a refresh.
    ~TServedPositions()
    {
        for (records::ReserveRecord& r : reserves)
            records::FreeRecordList(r.Details);
        listed.clear();
        brokerlink::ListHoldLedger = nullptr;
    }
    // The pointers lead into symbols and are good while this object lives. Their order is that of
    // the constructor's list, which the cases use for their expected rows.
    std::vector<records::TQuoteSymbolRecord*> Symbols()
    {
        std::vector<records::TQuoteSymbolRecord*> out;
        for (auto& symbol : symbols)
            out.push_back(&symbol);
        return out;
    }
};

// Each case gets a fresh temporary root, quote library and form. The title and the columns are
// members because the form and its grid keep pointers to them beyond the Board call.
struct LinkFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    boardtest::FakeQuoteLibrary quotes;
    boardgrid::GridForm grid;
    LinkForm* form = nullptr;
    TBoardTitle title = boardgrid::MakeTitle("INDUSTRY", "INDUSTRY", bk::INDUSTRY, 0);
    // Board fills these from the front, so it takes at most three field ids; the grid's header
    // objects point straight at them.
    TBoardColumn columns[3]{};

    void SetUp() override
    {
        // Written before the form is created, and so before Board looks up any field.
        root.Write("CustomLib/FieldDefine.ini", boardgrid::kFieldDefine);
        form = grid.Create<LinkForm>(700, 260);
        g_calls.clear();
    }
    void TearDown() override
    {
        // These hooks are globals and would carry over into the next case. They are cleared here
        // and not in the case's body, because a failed ASSERT leaves the body early while TearDown
        // still runs.
        pricelink::GetStockState = nullptr;
        pricelink::OnLine = nullptr;
        brokerlink::FindOrderSymbol = nullptr;
        // Explicit, because members are destroyed in reverse order: title and columns are declared
        // after grid and would be gone before a form that still points at them.
        grid.Reset();
    }
    // A list board of the kind: columns of the fields, the record on row 1.
    void Board(int kind, records::TQuoteSymbolRecord* record, std::initializer_list<int> fieldIds)
    {
        form->BoardKind = kind;
        form->CurrentTitle = &title;
        TAdvColumnGrid* g = form->AdvColumnGrid1;
        g->SetTag(kind);
        g->SetColCount(3);
        // Header, one row for the record and one row left without a symbol, which the chart case
        // double clicks.
        g->SetRowCount(3);
        int col = 0;
        for (int id : fieldIds) {
            columns[col].Field = SymbolFields().GetField(id);
            g->SetObjects(col, 0, &columns[col]);
            ++col;
        }
        // A null record leaves row 1 without a symbol; the reserve cases pass null and let the
        // refresh bring the rows.
        g->SetObjects(0, 1, record);
    }
};

} // namespace

using BoardLinks = LinkFixture;

TEST_F(BoardLinks, AnOddLotLinksUnderItsRegularKeyAndAChartTakesTheWholeBoard)
{
    records::TQuoteSymbolRecord regular, odd;
    boardtest::InitSymbol(regular, 1, "2330");
    boardtest::InitSymbol(odd, 1, "_2330");
    records::TSymbolRelation relation{};
    // Twin leads from the odd lot to its regular symbol. The expected key is the twin's, while the
    // linked record pointer stays the odd lot's.
    relation.Twin = &regular;
    odd.Relation = &relation;
    Board(bk::INDUSTRY, &odd, {fields::NAME, fields::LAST});
    // The record's own last price is not set here, so the 612.5 expected in the order can come
    // just from the text of the cell.
    form->AdvColumnGrid1->SetCells(1, 1, "612.5");
    form->AdvColumnGrid1DblClickCell(1, 1);
    auto items = form->Items();
    EXPECT_EQ(KeyBytes(regular), items[0]) << "the regular symbol's key";
    TSyncBoardSymbol symbol;
    // An id that was not sent gives an empty string through operator[], so the size check catches
    // it. It is an ASSERT because the memcpy below reads the full size.
    ASSERT_EQ(sizeof symbol, items[VNTR_SYNCBOARDSYMBOL].size());
    std::memcpy(&symbol, items[VNTR_SYNCBOARDSYMBOL].data(), sizeof symbol);
    EXPECT_EQ(&odd, symbol.Record) << "the record is the odd lot's own";
    TSyncBoardOrder order;
    ASSERT_EQ(sizeof order, items[VNTR_SYNCORDERHINT].size());
    std::memcpy(&order, items[VNTR_SYNCORDERHINT].data(), sizeof order);
    EXPECT_EQ('D', order.Derived);
    // The odd lot's order carries the price as text and names no field, unlike a regular symbol's
    // last price, which is sent as a field id with an empty text.
    EXPECT_EQ(-1, order.PriceField);
    EXPECT_EQ("612.5", records::FieldString(order.Price));

    // With a chart embedded the double click hands it every row and the symbol's place, and
    // links nothing.
    ChartStandIn chart;
    form->chart = &chart;
    // A chart form alone is not enough: further down just this flag is turned off, with the chart
    // still set, and the double click links again.
    form->ChartEnabled = true;
    // The place handed over is the one in this list, not the grid row: the odd lot is on grid row
    // 1 but second here, so the expected index is 1 and not 0.
    form->RowItems = {&regular, &odd};
    // Drops the items of the first double click; otherwise the check that nothing is linked would
    // find those.
    form->sync.ClearData();
    form->AdvColumnGrid1DblClickCell(1, 1);
    EXPECT_EQ(1, chart.handed);
    EXPECT_EQ((std::vector<records::TQuoteSymbolRecord*>{&regular, &odd}), chart.records);
    EXPECT_EQ(1, chart.index);
    EXPECT_EQ(-1, chart.period) << "not a selection board";
    EXPECT_TRUE(form->Items().empty());
    form->AdvColumnGrid1DblClickCell(2, 1);
    EXPECT_EQ(1, chart.handed) << "a row without symbol hands nothing";
    form->ChartEnabled = false;
    form->AdvColumnGrid1DblClickCell(1, 1);
    EXPECT_EQ(1, chart.handed);
    EXPECT_FALSE(form->Items().empty());

    // "單擊連動商品" switches the link to the double click and back.
    form->N17.Click();
    // The flag and the menu caption change together; both are checked after each click so that one
    // cannot move without the other.
    EXPECT_TRUE(form->DblClickSet);
    EXPECT_EQ("雙擊連動商品", form->N17.Caption);
    form->N17.Click();
    EXPECT_FALSE(form->DblClickSet);
    EXPECT_EQ("單擊連動商品", form->N17.Caption);
}

// A double click on a reserve row's position quantity prefills an order with it: whole trading
// units for listed shares, except odd lots and gold; the futures rows their own slots.
TEST_F(BoardLinks, APositionQuantityPrefillsAnOrderInTradingUnits)
{
    // Static so that the lambda can return its address without a capture; the same address is
    // expected in the prefill below.
    static records::SymbolRecord orderSymbol{};
    brokerlink::FindOrderSymbol = [](const records::TSymbolKey*) { return &orderSymbol; };
    // One reserve row and the prefill it should give. The expected text is the line the script
    // prints: five words parted by blanks, with a dash for an empty text.
    struct Case {
        int exc, sexc;
        const char* code;
        int kind;
        const char* expected; // kind, text at 40, text at 168, byte at 232, value at 252
    };
    // All rows hold 3000. Kind 1 of 2330 reads "0 3 - 0 3": kind 0, "3" at 40, nothing at 168,
    // byte 0, value 3. With kind 12, with sexc 0 or with AU9901 the text stays 3000 undivided. The
    // futures rows leave the text at 40 empty and put 3000 at 168; kinds 101 and 102 differ in the
    // byte at 232.
    const Case cases[] = {
        {1, 4, "2330", 1, "0 3 - 0 3"},       {1, 4, "2330", 12, "0 3000 - 0 1"}, {1, 4, "AU9901", 1, "0 3000 - 0 3"},
        {1, 0, "2330", 2, "0 3000 - 0 10"},   {1, 4, "2330", 5, "0 3 - 0 255"},   {2, 2, "TXFA6", 101, "1 - 3000 1 0"},
        {2, 2, "TXFA6", 102, "1 - 3000 0 0"},
    };
    const std::string file = root.Path() + "prefill.bin";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " kind " + std::to_string(c.kind));
        records::TQuoteSymbolRecord record;
        boardtest::InitSymbol(record, static_cast<std::uint16_t>(c.exc), c.code);
        // Set after InitSymbol, which is given just the exchange and the code.
        record.Key.sexc = static_cast<std::uint16_t>(c.sexc);
        Board(bk::NEWPOSITION, &record, {fields::NAME, 378});
        TReserveRow row{};
        row.Kind = c.kind;
        row.OrderQty = 3000;
        TReserveSymbol reserve(&record, row);
        // The row's reserve object hangs on column 2, although the double clicked quantity is in
        // column 1. The handler has to find it by the row, not by the clicked cell.
        form->AdvColumnGrid1->SetObjects(2, 1, &reserve);
        // Without this the prefill of the round before would still be in the list and could pass
        // for this one's.
        form->sync.ClearData();
        form->AdvColumnGrid1DblClickCell(1, 1);
        const auto items = form->Items();
        ASSERT_EQ(1u, items.count(VNTR_SYNCPREPAREDORDER));
        const std::string bytes = items.at(VNTR_SYNCPREPAREDORDER);
        ASSERT_EQ(sizeof(tagSyncOrderData), bytes.size());
        tagSyncOrderData prefill;
        std::memcpy(&prefill, bytes.data(), sizeof prefill);
        // Compared here because the script reads bytes and cannot tell what an address leads to.
        EXPECT_EQ(&orderSymbol, prefill.OrderSymbol);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // when Python opens it. Each round truncates and rewrites the same file.
        std::ofstream(file, std::ios::binary) << bytes;
        // Reads by fixed offsets and not by member names, so a member that moves within the struct
        // fails the case even though the C++ code on both sides would still agree.
        const auto read =
            plat::test::RunPythonScript(root.Path(),
                                        "import struct, sys\n"
                                        "d = open(sys.argv[1], 'rb').read()\n"
                                        "text = lambda at, n: d[at:at + n].split(b'\\0')[0].decode() or '-'\n"
                                        "print(struct.unpack_from('<i', d, 0)[0], text(40, 128), text(168, 48), d[232],"
                                        " struct.unpack_from('<i', d, 252)[0])\n",
                                        {file});
        // The script prints one line, so exactly one is expected; extra output fails as well.
        EXPECT_EQ(std::vector<std::string>{c.expected}, read);
    }
    // On another board the quantity prefills nothing.
    records::TQuoteSymbolRecord record;
    boardtest::InitSymbol(record, 1, "2330");
    Board(bk::INDUSTRY, &record, {fields::NAME, 378});
    TReserveRow row{};
    row.Kind = 1;
    TReserveSymbol reserve(&record, row);
    form->AdvColumnGrid1->SetObjects(2, 1, &reserve);
    form->sync.ClearData();
    form->AdvColumnGrid1DblClickCell(1, 1);
    EXPECT_EQ(0u, form->Items().count(VNTR_SYNCPREPAREDORDER));
}

// While DDE runs a click picks what it links: a side of an option row, a whole row or one cell;
// a full link hides the selection.
TEST_F(BoardLinks, AClickWhileDdeRunsSelectsWhatItLinks)
{
    records::TQuoteSymbolRecord record;
    boardtest::InitSymbol(record, 1, "2330");
    Board(bk::INDUSTRY, &record, {fields::NAME, fields::LAST, fields::VOLUME});
    TAdvColumnGrid* g = form->AdvColumnGrid1;
    // Static for the lambda's sake. It keeps its value between runs of the case in one process, so
    // it is set again below before the first click.
    static bool ddeOn = false;
    form->IsDDEStart = [] { return ddeOn; };
    // Five symbols linked against a limit of ten leaves room; later the limit drops to five, and a
    // count equal to the limit already means full.
    form->DDESymbolCount = []() -> std::int32_t { return 5; };
    form->DdeLimit = 10;
    ddeOn = false;
    // A selection that no click on row 1 would produce, so finding it unchanged proves that the
    // click did not touch it. The four numbers are left column, top row, right column and bottom
    // row.
    g->SetSelection({2, 2, 2, 2});
    form->AdvColumnGrid1ClickCell(1, 0);
    EXPECT_EQ((TGridRect{2, 2, 2, 2}), g->Selection()) << "no DDE: the selection is the grid's";
    ddeOn = true;
    form->AdvColumnGrid1ClickCell(1, 0);
    EXPECT_EQ((TGridRect{0, 1, 2, 1}), g->Selection()) << "column 0 takes the row";
    form->AdvColumnGrid1ClickCell(1, 1);
    EXPECT_EQ((TGridRect{1, 1, 1, 1}), g->Selection());

    // An option board: the first column of a side takes that side, the strike the row.
    form->BoardKind = bk::OPTION;
    g->SetColCount(7);
    // Three columns a side: columns 0 to 2 are the first side, 3 is the strike and 4 to 6 the
    // second side, which makes the seven columns set above.
    form->ColumnCount = 3;
    struct Case {
        int col;
        TGridRect block;
    };
    // Columns 0 and 4 begin a side and take its three columns, the strike in 3 takes 0 to 6, and 5
    // lies inside a side and takes just itself.
    for (const Case& c : {Case{0, {0, 2, 2, 2}}, Case{4, {4, 2, 6, 2}}, Case{3, {0, 2, 6, 2}}, Case{5, {5, 2, 5, 2}}}) {
        SCOPED_TRACE(c.col);
        form->AdvColumnGrid1ClickCell(2, c.col);
        EXPECT_EQ(c.block, g->Selection());
    }
    EXPECT_TRUE(g->ShowSelection());
    form->DdeLimit = 5;
    form->AdvColumnGrid1ClickCell(2, 5);
    EXPECT_FALSE(g->ShowSelection()) << "the link is full";
    // The colour goes along with the hidden selection, so both are checked.
    EXPECT_EQ(clNone, g->SelectionColor());
    form->IsDDEStart = nullptr;
    form->DDESymbolCount = nullptr;
}

TEST_F(BoardLinks, HintsShowTheHaltTheResumeAndTheServedNotes)
{
    records::TQuoteSymbolRecord record;
    boardtest::InitSymbol(record, 1, "2330");
    Board(bk::INDUSTRY, &record, {fields::NAME, 378});
    form->StateRestored = 1;
    EXPECT_EQ(clYellow, form->AdvColumnGrid1->HintColor());
    EXPECT_EQ("點一下可更換走勢圖", form->GridHintText(1, 0));
    struct Case {
        // Two times of day in one decimal number, halt times 10000 plus resume: 10301045 is 1030
        // and 1045. A half of 9999 stands for no time, as in 10309999, and 1045 has an upper half
        // of 0, so it gives no halt line.
        std::uint32_t halt;
        const char* hint;
    };
    for (const Case& c : {Case{10301045, "10:30 暫停交易\n10:45 恢復交易"}, Case{10309999, "10:30 暫停交易"},
                          Case{1045, "10:45 恢復交易"}}) {
        record.Value25 = c.halt;
        // The halt lines take the place of the click hint, whichever way DblClickOrder is set.
        for (int dblClickOrder : {0, 1}) {
            SCOPED_TRACE(std::to_string(c.halt) + " DblClickOrder " + std::to_string(dblClickOrder));
            form->DblClickOrder = dblClickOrder;
            EXPECT_EQ(c.hint, form->GridHintText(1, 0));
        }
    }
    form->DblClickOrder = 0;
    // Both halves are 9999, so neither a halt nor a resume line is due and the text for the
    // warning flag below shows instead.
    record.Value25 = 99999999;
    record.WARN = 0x10;
    EXPECT_EQ("交易所延後開收盤", form->GridHintText(1, 0));

    // A symbol with notes: the served lines under the click hint.
    static std::string served;
    // The notes follow the equals sign, parted by colons, in code page 950 as the link serves
    // them; the form turns them into UTF-8 lines. The string is static because the hook returns a
    // pointer into it.
    served = "1.0.2330=" + plat::Utf8ToCp950("處置股票") + ":" + plat::Utf8ToCp950("全額交割");
    pricelink::GetStockState = [](const records::TSymbolKey*) { return served.c_str(); };
    record.WARN = 1;
    EXPECT_EQ("點一下可更換走勢圖\n處置股票\n全額交割", form->GridHintText(1, 0));
    EXPECT_EQ((std::vector<std::string>{"處置股票", "全額交割"}), form->TextList);
    {
        // The hint as the user sees it over the name, on its yellow ground.
        TAdvColumnGrid* g = form->AdvColumnGrid1;
        g->SetCells(0, 0, "名稱");
        g->SetCells(1, 0, "庫存");
        g->SetCells(0, 1, "台積電");
        const TRect cell = g->CellRect(0, 1);
        // The cell's rectangle is in the grid's coordinates, while the event goes to the viewport,
        // whose origin may differ.
        const QPoint at = g->viewport()->mapFrom(g, QPoint(cell.Left + 10, cell.Top + cell.Height() / 2));
        QHelpEvent help(QEvent::ToolTip, at, g->viewport()->mapToGlobal(at));
        QApplication::sendEvent(g->viewport(), &help);
        QWidget* tip = nullptr;
        ASSERT_TRUE(plat::test::PumpUntil([&] {
            // The tip is a top-level window of a class private to Qt, so it is found by its class
            // name. The loop is pumped until it is visible.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits("QTipLabel") && w->isVisible())
                    tip = w;
            return tip != nullptr;
        }));
        // Grabbing the frame does not include the tip, which is a window of its own; it is painted
        // onto the picture at its place relative to the frame.
        QImage picture = grid.frame->grab().toImage();
        QPainter painter(&picture);
        painter.drawPixmap(grid.frame->mapFromGlobal(tip->pos()), tip->grab());
        painter.end();
        EXPECT_TRUE(picture.save(QString::fromStdString((boardgrid::TestsFolder() / "board-hint.png").string())));
        // Takes the tip down so that it does not stay on the screen for the steps and cases that
        // follow.
        QToolTip::hideText();
    }
    // WARN still says there are notes, but the link has none to give: just the click hint remains,
    // without an empty line under it.
    pricelink::GetStockState = [](const records::TSymbolKey*) -> const char* { return nullptr; };
    EXPECT_EQ("點一下可更換走勢圖", form->GridHintText(1, 0)) << "no stock state";

    // A reserve row's position quantity hints the row's note.
    TReserveRow row{};
    row.Kind = 2;
    const std::string note = plat::Utf8ToCp950("現股庫存");
    // Copies the text without a terminator; the zeroed row supplies it, so the note must be
    // shorter than Hint.
    std::memcpy(row.Hint, note.data(), note.size());
    TReserveSymbol reserve(&record, row);
    form->AdvColumnGrid1->SetObjects(2, 1, &reserve);
    EXPECT_EQ("點一下可更換走勢圖\n現股庫存", form->GridHintText(1, 1));
    // With the reserve object gone the quantity cell has no hint at all, not even the click line
    // it showed together with the note.
    form->AdvColumnGrid1->SetObjects(2, 1, nullptr);
    EXPECT_EQ("", form->GridHintText(1, 1));
}

// A new window handle takes over every registration before the old one lets go; the same
// handle on both sides changes nothing; the reserve queries stay on.
TEST_F(BoardLinks, ANewHandleKeepsEveryRegistrationAndTheReserveQueries)
{
    // The window is logged as a number, so the made-up handles 7 and 8 used below can be read in
    // the expected lists.
    pricelink::RegisterSymbol = [](HWND w, records::TQuoteSymbolRecord*) {
        g_calls.push_back("RegisterSymbol " + std::to_string(reinterpret_cast<std::uintptr_t>(w)));
    };
    pricelink::CloseSymbol = [](HWND w, records::TQuoteSymbolRecord*) {
        g_calls.push_back("CloseSymbol " + std::to_string(reinterpret_cast<std::uintptr_t>(w)));
    };
// These eight hooks share one signature, and the stringized name becomes the log text. Undefined
// again right after its last use.
#define RECORD_WINDOW(name)                                                                                            \
    pricelink::name = [](HWND w) {                                                                                     \
        g_calls.push_back(#name " " + std::to_string(reinterpret_cast<std::uintptr_t>(w)));                            \
    };
    RECORD_WINDOW(OpenExchInfo)
    RECORD_WINDOW(OpenRelation)
    RECORD_WINDOW(OpenAcctInfo)
    RECORD_WINDOW(OpenUtilityStatus)
    RECORD_WINDOW(CloseExchInfo)
    RECORD_WINDOW(CloseRelation)
    RECORD_WINDOW(CloseAcctInfo)
    RECORD_WINDOW(CloseUtilityStatus)
#undef RECORD_WINDOW
    brokerlink::QueryReserveWhenRecvOrder = [](std::int32_t, records::AccountRecord* a, bool on) {
        // The low four bits are enough to name the account: 0x1001 is logged as 1.
        g_calls.push_back(std::string("order ") + (on ? "on " : "off ") +
                          std::to_string(reinterpret_cast<std::uintptr_t>(a) & 0xF));
    };
    brokerlink::QueryReserveWhenRecvMatch = [](std::int32_t, records::AccountRecord* a, bool on) {
        g_calls.push_back(std::string("match ") + (on ? "on " : "off ") +
                          std::to_string(reinterpret_cast<std::uintptr_t>(a) & 0xF));
    };
    records::TQuoteSymbolRecord underlying;
    boardtest::InitSymbol(underlying, 2, "TXFA6");
    // Gives the form a symbol registration to move, seen below as RegisterSymbol 8 and CloseSymbol
    // 7.
    form->Underlying->Attach(&underlying);
    records::AccountPairRecord pair{};
    // A made-up address that serves as an identity; nothing may read through it.
    pair.OwnAccount = reinterpret_cast<records::AccountRecord*>(std::uintptr_t(0x1001));
    form->BoardKind = bk::NEWPOSITION;
    form->cmbAccount->AddItem("9A95 1234567", &pair);
    form->cmbAccount->SetItemIndex(0);
    form->RefreshReserveBoard();
    EXPECT_EQ((std::vector<std::string>{"order on 1", "match on 1"}), g_calls);

    g_calls.clear();
    form->MDIChildHandleChanged(reinterpret_cast<HWND>(std::uintptr_t(7)), reinterpret_cast<HWND>(std::uintptr_t(8)));
    // Order matters here: all opens on the new window come before the first close on the old one.
    // The reserve queries are likewise switched on before they are switched off, so the account
    // has no gap without them.
    EXPECT_EQ((std::vector<std::string>{"RegisterSymbol 8", "OpenExchInfo 8", "OpenRelation 8", "OpenAcctInfo 8",
                                        "OpenUtilityStatus 8", "CloseSymbol 7", "CloseExchInfo 7", "CloseRelation 7",
                                        "CloseAcctInfo 7", "CloseUtilityStatus 7", "order on 1", "match on 1",
                                        "order off 1", "match off 1"}),
              g_calls);
    g_calls.clear();
    form->MDIChildHandleChanged(reinterpret_cast<HWND>(std::uintptr_t(8)), reinterpret_cast<HWND>(std::uintptr_t(8)));
    // Equal handles skip the window calls, but the queries still go through their on and off pair.
    EXPECT_EQ((std::vector<std::string>{"order on 1", "match on 1", "order off 1", "match off 1"}), g_calls)
        << "the same window keeps its registrations as they are";

    // Leaving the reserve board and detaching the underlying come first, while the hooks are still
    // set, since both may call them and both let go of locals of this case.
    form->BoardKind = bk::INDUSTRY;
    form->RefreshReserveBoard();
    form->Underlying->Attach(nullptr);
    for (auto* slot : {&pricelink::OpenExchInfo, &pricelink::OpenRelation, &pricelink::OpenAcctInfo,
                       &pricelink::OpenUtilityStatus, &pricelink::CloseExchInfo, &pricelink::CloseRelation,
                       &pricelink::CloseAcctInfo, &pricelink::CloseUtilityStatus})
        *slot = nullptr;
    pricelink::RegisterSymbol = nullptr;
    pricelink::CloseSymbol = nullptr;
    brokerlink::QueryReserveWhenRecvOrder = nullptr;
    brokerlink::QueryReserveWhenRecvMatch = nullptr;
}

// The cloud group's editor needs the quote link: off line it says so, on line its page opens;
// the other groups go to the board editor.
TEST_F(BoardLinks, TheCloudGroupRefusesWhileTheQuoteLinkIsDown)
{
    records::TQuoteSymbolRecord record;
    boardtest::InitSymbol(record, 1, "2330");
    Board(bk::PROFILE, &record, {fields::NAME});
    form->CloudProfileOn = true;
    // The group list is built by hand here and loaded before the cloud definition is asked for.
    TFormKindContents& contents = form->KindContents();
    contents.ProfileObj =
        std::make_unique<TProfileObj>(static_cast<TFormCateData*>(form), &TFormCateData::OnContentChanged, true);
    contents.ProfileObj->Reload();
    const TLoadFileEntry* cloud = contents.ProfileObj->CloudDefinition();
    // An ASSERT, as the group number is read through this pointer in the next step.
    ASSERT_NE(nullptr, cloud);
    // The index in the box is the group's number, so entries are added from 0 up to and including
    // the cloud group's own.
    for (int i = 0; i <= cloud->Define.Number; ++i)
        form->ComboBox1->AddItem("group " + std::to_string(i), nullptr);
    form->ComboBox1->SetItemIndex(cloud->Define.Number);
    static BYTE online = 0;
    pricelink::OnLine = []() -> BYTE { return online; };
    online = 0;
    // The recorder is compared with its count before the click, so a message from the set-up would
    // not disturb the check.
    const int before = boxes.Count();
    form->Button6Click();
    ASSERT_EQ(before + 1, boxes.Count());
    EXPECT_EQ("報價未登入，請先連線登入再執行雲端自選設定!", boxes.Shown().back().text);
    EXPECT_EQ(Application->Title() + " - 雲端自選設定", boxes.Shown().back().caption);
    EXPECT_EQ(0, form->cloudPages);
    online = 1;
    form->Button6Click();
    EXPECT_EQ(before + 1, boxes.Count());
    EXPECT_EQ(1, form->cloudPages);
    // If the cloud group is number 0, the box holds no other group to try.
    if (cloud->Define.Number > 0) {
        form->ComboBox1->SetItemIndex(0);
        form->Button6Click();
        EXPECT_EQ(1, form->cloudPages) << "another group is the board editor's";
    }
}

// The reserve board's header sorts its rows (the row symbols and the records together).
TEST_F(BoardLinks, TheReserveBoardsHeaderSortsItsRows)
{
    TServedPositions positions{{"2330", 1000}, {"2317", 5000}};
    records::TQuoteSymbolRecord& tsmc = positions.symbols[0];
    records::TQuoteSymbolRecord& hon = positions.symbols[1];
    quotes.symbols = positions.Symbols();
    records::AccountPairRecord pair{};
    pair.OwnAccount = reinterpret_cast<records::AccountRecord*>(std::uintptr_t(0x1001));
    // No record is given: the rows come from the ledger when the board is refreshed.
    Board(bk::NEWPOSITION, nullptr, {fields::NAME, fields::POSITION_QTY});
    form->cmbAccount->AddItem("9A95 1234567", &pair);
    form->cmbAccount->SetItemIndex(0);
    form->RefreshReserveBoard();
    ASSERT_EQ((TSymbolList{&tsmc, &hon}), form->RowItems);
    form->SortDescending = true;
    // Row 0 is the header, column 1 the position quantity. The first double click sorts downward
    // because SortDescending was set, the second turns the order round.
    form->AdvColumnGrid1DblClickCell(0, 1);
    EXPECT_EQ((TSymbolList{&hon, &tsmc}), form->RowItems) << "the larger position first";
    ASSERT_EQ(2u, form->ReserveRows.size());
    // RowItems and ReserveRows run in parallel by index. Were just one of them sorted, a row would
    // show another symbol's position, so the first entry of each is compared.
    EXPECT_EQ(&hon, form->ReserveRows[0]->GetRecord());
    form->AdvColumnGrid1DblClickCell(0, 1);
    EXPECT_EQ((TSymbolList{&tsmc, &hon}), form->RowItems);
    EXPECT_EQ(&tsmc, form->ReserveRows[0]->GetRecord());
    // The positions and the account pair are locals; leaving the reserve board lets go of them
    // before they are destroyed.
    form->BoardKind = bk::INDUSTRY;
    form->RefreshReserveBoard();
}

// A double click on a price asks for an order at it: the last, bid or ask price by its field, or
// "市價" when that side's best price is all market orders (its flag set, field 36 equal to its
// size and above 0); any other column orders at the last price only with DblClickOrder.
TEST_F(BoardLinks, APriceDoubleClickAsksForAnOrderAtThatPriceOrAtMarket)
{
    // A size field with all bits set holds no value. Two such fields are equal, yet they must not
    // count as an all market price.
    constexpr std::uint32_t kNone = 0xFFFFFFFF;
    struct Case {
        const char* name;
        int field;
        std::uint32_t flags, bidSize, askSize, market;
        bool dblClickOrder;
        bool order; // an order request is linked
        int side, priceField;
        const char* price;
    };
    // For a bid with 0x10 set, size 12 and market size 12, the order gets the text for market and
    // field -1; with market size 11 part of the price is limit orders, so it names the bid field
    // and leaves the text empty. The ask goes by its own flag 0x20 and its own size, 7 against 7.
    const Case cases[] = {
        {"last", fields::LAST, 0x10, 12, 7, 12, false, true, 0, fields::LAST, ""},
        {"bid all market", fields::BID, 0x10, 12, 7, 12, false, true, 1, -1, "市價"},
        {"bid partly market", fields::BID, 0x10, 12, 7, 11, false, true, 1, fields::BID, ""},
        {"bid sizes without values", fields::BID, 0x10, kNone, 7, kNone, false, true, 1, fields::BID, ""},
        {"bid sizes zero", fields::BID, 0x10, 0, 7, 0, false, true, 1, fields::BID, ""},
        {"bid without the flag", fields::BID, 0, 12, 7, 12, false, true, 1, fields::BID, ""},
        {"ask all market", fields::ASK, 0x20, 12, 7, 7, false, true, 2, -1, "市價"},
        {"ask with the bid's flag only", fields::ASK, 0x10, 12, 7, 7, false, true, 2, fields::ASK, ""},
        {"volume, order on double click", fields::VOLUME, 0, 12, 7, 12, true, true, 0, fields::LAST, ""},
        {"volume", fields::VOLUME, 0, 12, 7, 12, false, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        records::TQuoteSymbolRecord record;
        boardtest::InitSymbol(record, 1, "2330");
        record.MATCHTYPE = c.flags;
        record.BIDSIZE = c.bidSize;
        record.ASKSIZE = c.askSize;
        record.Value36 = c.market;
        record.BID = 600;
        record.ASK = 601;
        record.LAST = 600;
        // The same column storage is used again each round, with column 1 now showing the field of
        // this row of the table.
        Board(bk::INDUSTRY, &record, {fields::NAME, c.field});
        form->DblClickOrder = c.dblClickOrder;
        form->sync.ClearData();
        form->AdvColumnGrid1DblClickCell(1, 1);
        const auto items = form->Items();
        EXPECT_EQ(KeyBytes(record), items.at(0)) << "the symbol is linked";
        ASSERT_EQ(c.order ? 1u : 0u, items.count(VNTR_SYNCORDERHINT));
        // The symbol is still linked for a plain volume column, but there is no order to look
        // into.
        if (!c.order)
            continue;
        TSyncBoardOrder order;
        ASSERT_EQ(sizeof order, items.at(VNTR_SYNCORDERHINT).size());
        std::memcpy(&order, items.at(VNTR_SYNCORDERHINT).data(), sizeof order);
        EXPECT_EQ(c.side, order.Side);
        EXPECT_EQ(c.priceField, order.PriceField);
        // Zero for a regular symbol, where the odd lot's order carries 'D'.
        EXPECT_EQ(0, order.Derived);
        EXPECT_EQ(c.price, plat::Cp950ToUtf8(records::FieldString(order.Price, sizeof order.Price)));
    }
    form->DblClickOrder = false;
}

// A quote of an option's underlying refills every row of an option of it, under a row cue (3)
// and a cell cue (2); a row of another symbol is left alone.
TEST_F(BoardLinks, AnUnderlyingsQuoteRefillsTheRowsOfItsOptions)
{
    records::TQuoteSymbolRecord underlying, call, put, other;
    boardtest::InitSymbol(underlying, 1, "2330");
    boardtest::InitSymbol(call, 1, "03001C");
    boardtest::InitSymbol(put, 1, "03002P");
    boardtest::InitSymbol(other, 1, "2317");
    Board(bk::INDUSTRY, &call, {fields::NAME, fields::LAST});
    form->ColumnCount = 2;
    TAdvColumnGrid* g = form->AdvColumnGrid1;
    // Board sets three rows; a fourth makes room for the put and the unrelated symbol below the
    // call.
    g->SetRowCount(4);
    g->SetObjects(0, 2, &put);
    g->SetObjects(0, 3, &other);
    // The underlying sits on column 1 of the option rows, next to the option itself on column 0.
    // Row 3 gets none and so does not belong to it.
    g->SetObjects(1, 1, &underlying);
    g->SetObjects(1, 2, &underlying);
    for (int cue : {3, 2}) {
        SCOPED_TRACE("cue " + std::to_string(cue));
        form->SetFieldCue(cue);
        // Emptied each round, so any text found afterwards was written by this refresh.
        for (int r = 1; r <= 3; ++r)
            g->SetCells(1, r, "");
        // The values depend on the cue, 4.5 and then 3.5 for the call, so the second round cannot
        // pass with the text of the first.
        call.LAST = 1.5 + cue;
        put.LAST = 2.5 + cue;
        other.LAST = 600 + cue;
        form->SymbolUpdated(&underlying, 0, 10u + std::uint32_t(cue));
        // SymbolUpdated just marks the refresh; the cells are written while the loop runs, so the
        // check waits until nothing is pending.
        ASSERT_TRUE(plat::test::PumpUntil([&] { return !form->RefreshPending(); }));
        EXPECT_EQ(TSymbol(&call).GetText(fields::LAST).bytes, g->Cells(1, 1));
        EXPECT_EQ(TSymbol(&put).GetText(fields::LAST).bytes, g->Cells(1, 2));
        // Guards the comparisons above, which would also hold if both texts were empty.
        EXPECT_NE("", g->Cells(1, 1));
        EXPECT_EQ("", g->Cells(1, 3)) << "another symbol's row";
    }
}

// In the scrolling layout every row keeps its own record's position, after a sort too, and a
// double click on a row's quantity prefills that row's quantity.
TEST_F(BoardLinks, InTheScrollingLayoutEveryRowShowsItsOwnPosition)
{
    static records::SymbolRecord orderSymbol{};
    brokerlink::FindOrderSymbol = [](const records::TSymbolKey*) { return &orderSymbol; };
    TServedPositions positions{{"2330", 1000}, {"2317", 5000}, {"2454", 3000}};
    quotes.symbols = positions.Symbols();
    records::AccountPairRecord pair{};
    pair.OwnAccount = reinterpret_cast<records::AccountRecord*>(std::uintptr_t(0x1001));
    Board(bk::NEWPOSITION, nullptr, {fields::NAME, fields::POSITION_QTY, fields::LAST});
    form->ColumnCount = 3;
    // This case needs the real layout, which the form otherwise leaves out.
    form->layRows = true;
    form->N16.Tag = 1;
    form->cmbAccount->AddItem("9A95 1234567", &pair);
    form->cmbAccount->SetItemIndex(0);
    form->RefreshReserveBoard();
    TAdvColumnGrid* g = form->AdvColumnGrid1;
    ASSERT_EQ(3u, form->RowItems.size());
    ASSERT_EQ(4, g->RowCount());
    // Lists each row as code and shown quantity after checking that the reserve object on column 2
    // and the symbol on column 0 mean the same record. A row that fails is reported and left out,
    // so the list comparison fails too.
    const auto rows = [&] {
        std::vector<std::string> shown;
        for (int r = 1; r < g->RowCount(); ++r) {
            const auto* reserve = static_cast<TReserveSymbol*>(g->Objects(2, r));
            const auto* record = static_cast<records::TQuoteSymbolRecord*>(g->Objects(0, r));
            if (!reserve || !record || reserve->GetRecord() != record) {
                ADD_FAILURE() << "row " << r << " " << reserve << " " << record;
                continue;
            }
            shown.push_back(records::FieldString(record->Key.sno) + " " + g->Cells(1, r));
        }
        return shown;
    };
    EXPECT_EQ((std::vector<std::string>{"2330 1", "2317 5", "2454 3"}), rows());
    form->SortDescending = true;
    form->AdvColumnGrid1DblClickCell(0, 1);
    EXPECT_EQ((std::vector<std::string>{"2317 5", "2454 3", "2330 1"}), rows());

    form->sync.ClearData();
    // Row 2 is 2454 after the sort and was 2317 before it: a prefill taken from the old order
    // would give 5 instead of 3.
    form->AdvColumnGrid1DblClickCell(2, 1);
    const auto items = form->Items();
    ASSERT_EQ(1u, items.count(VNTR_SYNCPREPAREDORDER));
    tagSyncOrderData prefill;
    std::memcpy(&prefill, items.at(VNTR_SYNCPREPAREDORDER).data(), sizeof prefill);
    EXPECT_EQ("3", std::string(prefill.Text20)) << "2454's three lots, the row's own position";
    // The board lets go of the case's records before they go.
    form->RowItems.clear();
    // With layRows on this lays out the now empty list, so the grid drops its rows while the
    // symbols still exist.
    form->RefreshRows();
    form->BoardKind = bk::INDUSTRY;
    form->RefreshReserveBoard();
}

} // namespace formcatedatalinks_test
