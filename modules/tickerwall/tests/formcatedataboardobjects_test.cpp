// The board grid form's hooks into the board objects: the reserve board's rows of the chosen
// account (with its reserve queries moved along), the alert board's state texts from the alarm
// library's conditions, the warrant fields without PriceLink's warrant exports, and the easy
// board behind the exported pointer.
#include "modules/tickerwall/formcatedata.h"

#include "modules/tickerwall/shared/alarmcondition.h"
#include "modules/tickerwall/shared/formeasyboard.h"
#include "modules/tickerwall/shared/reservesymbol.h"
#include "modules/tickerwall/tickerwallmodule.h"
#include "modules/tickerwall/shared/tickerwalltitle.h"
#include "modules/tickerwall/shared/warnobj.h"

#include "common/bindings/orderinterface.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/alarmcondition.h"
#include "common/records/orderrecords.h"
#include "modules/tickerwall/tests/boardgridfixture.h"
#include "modules/tickerwall/tests/fakepricelink.h"
#include "platform/core/library.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formcatedataboardobjects_test {

namespace {

namespace bk = boardkind;

// Drives the board form through its reserve, alert, warrant and easy-board paths and checks the
// rows, texts and pointers that come out. BrokerStandIn fills the broker bindings with lambdas
// that feed a test's own reserve records in and log the account queries that come back.
// BoardObjectHooks makes the form over a fake quote library that knows just symbol 2330, the
// record the reserve rows resolve to. The reserve tests set BoardKind and the account box first
// and then call RefreshReserveBoard, since its result depends on both.
struct BrokerStandIn {
    std::vector<records::ReserveRecord*> reserves;
    std::vector<std::string> queries;
    // The bindings are plain function pointers, so their lambdas can capture nothing and find the
    // instance here. Returning a reference lets the constructor and destructor assign through it.
    // One instance at a time: a second would take over the calls of the first.
    static BrokerStandIn*& Current()
    {
        static BrokerStandIn* current = nullptr;
        return current;
    }
    BrokerStandIn()
    {
        Current() = this;
        // The account argument is ignored, so whichever account is asked for, the same records are
        // listed.
        brokerlink::ListHoldLedger = [](TItemCallback callback, records::AccountRecord*, void* data) -> bool {
            for (records::ReserveRecord* r : Current()->reserves)
                callback(r, data);
            return true;
        };
        // Logs the low hex digit of the account's address: 0x1001 & 0xF is 1, which gives "order
        // on 1". The address is not read through.
        brokerlink::QueryReserveWhenRecvOrder = [](std::int32_t, records::AccountRecord* a, bool on) {
            Current()->queries.push_back(std::string("order ") + (on ? "on " : "off ") +
                                         std::to_string(reinterpret_cast<std::uintptr_t>(a) & 0xF));
        };
        brokerlink::QueryReserveWhenRecvMatch = [](std::int32_t, records::AccountRecord* a, bool on) {
            Current()->queries.push_back(std::string("match ") + (on ? "on " : "off ") +
                                         std::to_string(reinterpret_cast<std::uintptr_t>(a) & 0xF));
        };
    }
    // The lambdas go through Current(), so a binding left set would reach a null instance once
    // this object is gone.
    ~BrokerStandIn()
    {
        brokerlink::ListHoldLedger = nullptr;
        brokerlink::QueryReserveWhenRecvOrder = nullptr;
        brokerlink::QueryReserveWhenRecvMatch = nullptr;
        Current() = nullptr;
    }
};

struct BoardObjectHooks : ::testing::Test {
    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    boardtest::FakeQuoteLibrary quotes;
    // Members are destroyed in reverse order, so the form goes while the fake quote library and
    // the folder still stand.
    boardgrid::GridForm grid;
    TFormCateData* form = nullptr;
    records::TQuoteSymbolRecord tsmc{};

    void SetUp() override
    {
        root.Write("CustomLib/FieldDefine.ini", boardgrid::kFieldDefine);
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs on a null form.
        ASSERT_TRUE(root.CopyFromBuildRoot("CustomLib/Alarm.so"));
        boardtest::InitSymbol(tsmc, 1, "2330");
        // Quantities show in units of 1000: a position of 3000 reads "3" and one of 2000 reads
        // "2".
        tsmc.unit = 1000;
        tsmc.LAST = 600;
        quotes.symbols = {&tsmc};
        form = grid.Create();
    }
};

} // namespace

// Follows the query calls over three refreshes: switched on for both accounts of the pair,
// untouched when the same account is refreshed, and switched off when the board becomes another
// kind.
TEST_F(BoardObjectHooks, TheReserveBoardListsTheChosenAccountsRows)
{
    BrokerStandIn broker;
    records::PositionDetail detail{};
    // Trade type, side and item code together decide the kind text, here "現餘買".
    detail.TradeType = '0';
    detail.Side = 'B';
    detail.ItemCode = 0; // yesterday's cash stock
    detail.Value = 3000;
    detail.InUse = 1;
    records::ReserveRecord reserve{};
    reserve.Exchange = 1;
    reserve.SubExchange = 0;
    std::strcpy(reserve.Symbol, "2330");
    reserve.Details = records::NewRecordList();
    // The list keeps the address and not a copy, so detail has to outlive it. The list itself is
    // the test's to free at the end.
    records::RecordListAppend(reserve.Details, &detail);
    broker.reserves = {&reserve};
    records::AccountPairRecord pair{};
    // Made-up addresses with no record behind them: the form may pass them on but must not read
    // through them. Their last digits, 1 and 2, name the accounts in the query log.
    pair.OwnAccount = reinterpret_cast<records::AccountRecord*>(std::uintptr_t(0x1001));
    pair.SecondAccount = reinterpret_cast<records::AccountRecord*>(std::uintptr_t(0x1002));

    form->BoardKind = bk::NEWPOSITION;
    form->cmbAccount->AddItem("9A95 1234567", &pair);
    form->cmbAccount->SetItemIndex(0);
    form->RefreshReserveBoard();
    ASSERT_EQ(std::vector<records::TQuoteSymbolRecord*>{&tsmc}, form->RowItems);
    ASSERT_EQ(1u, form->ReserveRows.size());
    EXPECT_EQ("3", form->ReserveRowText(form->ReserveRows[0], fields::POSITION_QTY));
    EXPECT_EQ("現餘買", form->ReserveRowText(form->ReserveRows[0], fields::POSITION_KIND));
    // A row without a reserve gives the no-value text instead of being read.
    EXPECT_EQ("--", form->ReserveRowText(nullptr, fields::POSITION_QTY));
    // The whole sequence is compared, so its order counts as well: the own account before the
    // second one, and order before match for each.
    EXPECT_EQ((std::vector<std::string>{"order on 1", "match on 1", "order on 2", "match on 2"}), broker.queries);

    // The same account again: rows rebuilt, queries left as they are.
    broker.queries.clear();
    form->RefreshReserveBoard();
    EXPECT_EQ(1u, form->ReserveRows.size());
    EXPECT_TRUE(broker.queries.empty());

    // Another board: the queries go off and no rows are built.
    form->BoardKind = bk::INDUSTRY;
    form->RefreshReserveBoard();
    EXPECT_EQ((std::vector<std::string>{"order off 1", "match off 1", "order off 2", "match off 2"}), broker.queries);
    EXPECT_TRUE(form->ReserveRows.empty());
    records::FreeRecordList(reserve.Details);
}

// Through the order link's outage the rows stay as they stood, greyed, with nothing asked of the
// accounts that went with the link; once the link is back they give way to the chosen account's
// positions as soon as there are any.
TEST_F(BoardObjectHooks, TheReserveRowsStayGreyedThroughAnOutageUntilThePositionsAreIn)
{
    BrokerStandIn broker;
    // Static because the OnLine lambda captures nothing. It is set again on the next line, since a
    // static keeps its last value when the test is repeated in one process.
    static bool online = true;
    online = true;
    brokerlink::OnLine = [] { return online; };
    records::PositionDetail detail{};
    detail.TradeType = '0';
    detail.Side = 'B';
    detail.ItemCode = 0;
    detail.Value = 3000;
    detail.InUse = 1;
    records::ReserveRecord reserve{};
    reserve.Exchange = 1;
    reserve.SubExchange = 0;
    std::strcpy(reserve.Symbol, "2330");
    reserve.Details = records::NewRecordList();
    records::RecordListAppend(reserve.Details, &detail);
    broker.reserves = {&reserve};
    records::AccountPairRecord pair{};
    // SecondAccount stays null, so one account is queried and the log holds two entries instead of
    // four.
    pair.OwnAccount = reinterpret_cast<records::AccountRecord*>(std::uintptr_t(0x1001));
    form->BoardKind = bk::NEWPOSITION;
    form->cmbAccount->AddItem("9A95 1234567", &pair);
    form->cmbAccount->SetItemIndex(0);
    form->RefreshReserveBoard();
    ASSERT_EQ(1u, form->ReserveRows.size());
    // Asks the grid for the colours of the first data row, row 0 being the header, so the check
    // covers what is painted and not just the ReserveStale flag.
    const auto grey = [&] {
        TCellBrush brush;
        TCellFont font;
        form->AdvColumnGrid1->CellColors(1, 1, 0, brush, font);
        return font.Color == clGray;
    };
    EXPECT_FALSE(grey());

    // The link drops: its accounts and reserves go.
    online = false;
    // Records, log and account box are all emptied before the refresh, so a row that remains can
    // only be one the board kept.
    broker.reserves.clear();
    broker.queries.clear();
    form->cmbAccount->Clear();
    form->RefreshReserveBoard();
    ASSERT_EQ(1u, form->ReserveRows.size()) << "the board emptied while the link was down";
    EXPECT_EQ(std::vector<records::TQuoteSymbolRecord*>{&tsmc}, form->RowItems);
    EXPECT_EQ("3", form->ReserveRowText(form->ReserveRows[0], fields::POSITION_QTY));
    EXPECT_TRUE(form->ReserveStale);
    EXPECT_TRUE(grey());
    // Not even the "off" calls are made, unlike a change of board, which sends them for each
    // account.
    EXPECT_TRUE(broker.queries.empty()) << "nothing is asked of the accounts that went with the link";

    // Back, the account listed again, its positions not yet in: still as kept.
    online = true;
    records::AccountPairRecord again{};
    // The last digit 3 tells the new account's queries from those of the old account, which ended
    // in 1.
    again.OwnAccount = reinterpret_cast<records::AccountRecord*>(std::uintptr_t(0x1003));
    form->cmbAccount->AddItem("9A95 1234567", &again);
    form->cmbAccount->SetItemIndex(0);
    // The queries go on at once for the new account, while the old row stays grey because the list
    // is still empty. An empty answer after an outage does not count as an empty account.
    form->RefreshReserveBoard();
    ASSERT_EQ(1u, form->ReserveRows.size());
    EXPECT_TRUE(form->ReserveStale);
    EXPECT_EQ((std::vector<std::string>{"order on 3", "match on 3"}), broker.queries);

    // The positions are in: the board is the link's once more.
    detail.Value = 2000;
    broker.reserves = {&reserve};
    form->RefreshReserveBoard();
    ASSERT_EQ(1u, form->ReserveRows.size());
    EXPECT_FALSE(form->ReserveStale);
    EXPECT_EQ("2", form->ReserveRowText(form->ReserveRows[0], fields::POSITION_QTY));
    EXPECT_FALSE(grey());
    // The log was not cleared since the last check, so two entries mean that the arrival of
    // positions asked for nothing more.
    EXPECT_EQ((std::vector<std::string>{"order on 3", "match on 3"}), broker.queries) << "asked once";
    brokerlink::OnLine = nullptr;
    records::FreeRecordList(reserve.Details);
}

// The account box of the positions board holds its widest account whole, and the legend stands
// after it; a short account keeps the design width.
TEST_F(BoardObjectHooks, TheAccountBoxHoldsItsWidestAccountWhole)
{
    form->BoardKind = bk::NEWPOSITION;
    form->cmbAccount->Show();
    // The short account comes first, so the second pass also shows that the box grows from the
    // design width.
    for (const std::string& account : {std::string("9A95"), std::string("(證券)9A95-0012345 王大明")}) {
        SCOPED_TRACE(account);
        form->cmbAccount->Clear();
        form->cmbAccount->AddItem(account, nullptr);
        form->cmbAccount->SetItemIndex(0);
        form->FitAccountBox();
        // Measured in the box's own font. A text 30 pixels wide needs 54 with the margin, so the
        // 120 of the design decides; one of 200 pixels needs 224.
        const int text = form->cmbAccount->fontMetrics().horizontalAdvance(QString::fromStdString(account));
        EXPECT_GE(form->cmbAccount->Width(), std::max(120, text + 24));
        EXPECT_GE(form->LabelInfo->Left(), form->cmbAccount->Left() + form->cmbAccount->Width());
    }
}

// The form finds a state text by the symbol's record among the alert object's conditions: none
// before the object exists, and none for a record that no condition names.
TEST_F(BoardObjectHooks, AlertStateTextsComeFromTheAlarmLibrarysConditions)
{
    EXPECT_EQ("", form->GetAlarmStateText(&tsmc)) << "no alert board yet";
    TWarnObj* warn = form->StartWarnObj();
    ASSERT_NE(nullptr, warn);
    ASSERT_NE(HMODULE(0), warn->LibraryHandle());
    // The condition is announced through the library's own export, so it takes the library's path
    // into Conditions() and is not put there by hand.
    auto announce = reinterpret_cast<std::int32_t (*)(void*, std::uint8_t)>(
        GetProcAddress(warn->LibraryHandle(), "AlarmAnnounceForTest"));
    ASSERT_NE(nullptr, announce);
    // The item points at this symbol and the symbol at tsmc, so all three have to live until the
    // last lookup.
    TSymbol symbol(&tsmc);
    records::AlarmConditionItem item{};
    item.Symbol = &symbol;
    item.State = 2;
    announce(&item, 1);
    ASSERT_EQ(1u, warn->Conditions().size());
    // The expected text comes from the free function of the same name. The check after it is
    // needed because two empty texts would match as well.
    EXPECT_EQ(GetAlarmStateText(&item), form->GetAlarmStateText(&tsmc));
    EXPECT_FALSE(form->GetAlarmStateText(&tsmc).empty());
    records::TQuoteSymbolRecord other{};
    EXPECT_EQ("", form->GetAlarmStateText(&other));
    EXPECT_EQ(warn, form->StartWarnObj()) << "one object, started again";
}

// With the binding null the form has to give "--" and not call through it, even though the
// record's deri text is filled.
TEST_F(BoardObjectHooks, WarrantFieldsWithoutTheWarrantExportsStayEmpty)
{
    pricelink::GetDerivSheet = nullptr;
    std::strcpy(tsmc.deri, "OPTS");
    EXPECT_EQ("--", form->GetCellText(&tsmc, fields::WARR_DELTA));
    EXPECT_EQ("--", form->GetCellText(&tsmc, fields::WARR_ISSUE));
}

TEST_F(BoardObjectHooks, TheEasyBoardBehindTheExportedPointer)
{
    form->RowItems = {&tsmc};
    // EasyBoard() reports the board without making one; EnsureEasyBoard() makes it on the first
    // call and returns the same one later.
    EXPECT_EQ(nullptr, form->EasyBoard());
    TFormEasyBoard* board = form->EnsureEasyBoard();
    ASSERT_NE(nullptr, board);
    EXPECT_EQ(board, _FormEasyBoard);
    EXPECT_EQ(board, form->EnsureEasyBoard());
    EXPECT_EQ(std::vector<records::TQuoteSymbolRecord*>{&tsmc}, board->Symbols());
    form->RowItems.clear();
    // Hands the rows over as they stand now, an empty list included, so the board does not keep
    // showing the old symbol.
    form->EasyBoardLoad();
    EXPECT_TRUE(board->Symbols().empty());
    // The board goes with the form, so from here on the local pointer dangles and just the
    // exported one may be looked at.
    grid.Reset();
    EXPECT_EQ(nullptr, _FormEasyBoard) << "cleared when it goes";
}

// The quote board binds ChordDeal's Execute from ChildForms when the library is there.
TEST(BoardChordDeal, ExecuteIsBoundOnlyWhenTheLibraryIsPresent)
{
    // Each pass has its own folder and form, so the library copied in the first pass cannot be
    // found in the second. The copy comes before Create, because the form is checked straight
    // after it.
    for (const bool present : {true, false}) {
        plat::test::TempAppRoot root;
        root.Write("CustomLib/FieldDefine.ini", boardgrid::kFieldDefine);
        if (present) {
            ASSERT_TRUE(root.CopyFromBuildRoot("ChildForms/ChordDeal.so"));
        }
        boardtest::FakeQuoteLibrary quotes;
        boardgrid::GridForm grid;
        TFormCateData* form = grid.Create();
        EXPECT_EQ(present, form->ChordDealModule != 0) << present;
        EXPECT_EQ(present, form->ChordDealExecute != nullptr) << present;
    }
}

} // namespace formcatedataboardobjects_test
