// The batch window over the real BrokerLink, BookKeep, TicketPrefs and TicketKit of a fixture
// application root, logged in to the loopback test order server with a stock account: the tabs
// with both special boxes, batch messages by subcode and side filter, multi-account requests,
// the boxes saved and read back (by Python's struct from BookKeep's batch files), an inventory
// transfer beside the chase box, the grid's events, the batch delete, the rows made from
// reports and inventory, and the counts and amounts. The window with both special boxes is saved
// as build/tests/bulkticket.png, its counts as bulkticket-counts.png and the VKN mode's sums as
// bulkticket-vkn.png.
#include "modules/bulkticket/tests/bulkticketwindow.h"

#include "modules/bulkticket/batchsummary.h"
#include "platform/ui/buttons.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>

namespace bulkticketform_test {

namespace {

using namespace bulkticketwindow;

TEST_F(BulkTicketWindow, BothSpecialBoxesGiveSixLettersAPageOverFivePagesThatWrap)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(form_->ChaseBoxOn() && form_->InventoryBoxOn());
    EXPECT_EQ(6, form_->LettersPerPage());
    EXPECT_EQ(5, form_->PageCount());
    EXPECT_EQ(16, form_->BatchKind());
    EXPECT_EQ(2, form_->SideFilter());
    EXPECT_EQ(16, form_->advGridBatch->Tag());
    EXPECT_EQ((std::vector<std::string>{"追價", "庫存", "A", "B", "C", "D", "E", "F"}), Tabs());
    // Page 0 minus one is the last page, which shows Y and Z and hides four tabs.
    form_->btnPageControlUpClick(nullptr);
    EXPECT_EQ(4, form_->TabPage());
    EXPECT_EQ((std::vector<std::string>{"追價", "庫存", "Y", "Z", "-", "-", "-", "-"}), Tabs());
    form_->btnPageControlDownClick(nullptr);
    EXPECT_EQ(0, form_->TabPage());
    EXPECT_EQ("A", Tabs()[2]);
    // Every key a box: the two special ones and A to Z.
    EXPECT_EQ(28u, form_->Boxes()->Lists.size());
    // Every handler of the control table is bound.
    EXPECT_EQ(std::vector<std::string>{}, formbuilder::UnboundHandlers(form_));

    // The picture, with a row in box A.
    TOrderForm buy = Ticket("2330", 'B');
    AddToBox('A', buy);
    QApplication::processEvents();
    const QImage picture = form_->grab().toImage();
    EXPECT_TRUE(picture.save(QString::fromStdString((TestsFolder() / "bulkticket.png").string())));
}

// The box's shipped columns each carry a title and a value: a column the batch table has no
// entry for showed as an empty header over empty cells (two of them, beside 帳號 and 委託數量).
TEST_F(BulkTicketWindow, EveryShippedColumnHasItsTitleAndValue)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TOrderForm buy = Ticket("2330", 'B');
    AddToBox('A', buy);
    TAdvColumnGrid* grid = form_->advGridBatch;
    ASSERT_GT(grid->ColCount(), 5);
    for (int c = 0; c < grid->ColCount(); ++c) {
        const int kind = BoardKind(grid, c);
        if (kind == 0)
            continue; // the select-all button stands in its header
        EXPECT_NE("", grid->Cells(c, 0)) << "column " << c << ", kind " << kind;
        if (kind > 2 && kind != 53)
            EXPECT_NE("", grid->Cells(c, 1)) << "column " << c << ", kind " << kind;
    }
    // The row's delete, change and send buttons hold their captions whole (改量 and 改單 were cut).
    for (const auto& [kind, caption] : std::vector<std::pair<int, std::string>>{{1, "改量"}, {2, "改單"}, {53, "下"}})
        for (int c = 0; c < grid->ColCount(); ++c)
            if (BoardKind(grid, c) == kind) {
                ASSERT_TRUE(grid->HasButton(c, 1)) << caption;
                EXPECT_GE(grid->ButtonRect(c, 1).Width(), grid->TextWidth(caption) + 6) << caption;
            }
}

TEST_F(BulkTicketWindow, BatchMessagesFollowTheSideFilterAndMultiAccountRequestsTakeValidAccounts)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TOrderForm buy = Ticket("2330", 'B');
    TOrderForm sell = Ticket("2317", 'S');
    // Another filter than the window's (2) is ignored entirely.
    AddToBox('B', buy, 0);
    EXPECT_TRUE(Symbols(form_->Box('B')).empty());
    AddToBox('B', buy);
    AddToBox('B', sell);
    EXPECT_EQ((std::vector<std::string>{"2317S", "2330B"}), Symbols(form_->Box('B')));
    EXPECT_TRUE(form_->Dirty());
    // The box's tab became the active one.
    EXPECT_EQ(form_->Box('B'), form_->CurrentBox());
    // A box beyond the first page turns the tabs to its page.
    AddToBox('H', buy);
    EXPECT_EQ(1, form_->TabPage());
    EXPECT_EQ(form_->Box('H'), form_->CurrentBox());

    // One valid account of three: one row, at the front, with that account.
    records::AccountRecord accounts[3]{};
    const char types[] = {'F', 'T', 'F'};
    const char* numbers[] = {"3333333", "4444444", "5555555"};
    TList list;
    for (int i = 0; i < 3; ++i) {
        std::strcpy(accounts[i].BranchCode, "9A95");
        std::strcpy(accounts[i].AccountNo, numbers[i]);
        accounts[i].AccountType = types[i];
        list.Add(&accounts[i]);
    }
    AddToBox('B', sell, 2, &list, true);
    ASSERT_EQ(3, form_->Box('B')->Count());
    auto* front = static_cast<TAG_BULKTICKETDATA*>(form_->Box('B')->Items(0));
    EXPECT_EQ("4444444", front->Ticket->AccountNo.bytes);
    EXPECT_EQ(1, front->Flag);
    // No accounts or no ticket: nothing.
    TList none;
    AddToBox('C', buy, 2, &none);
    EXPECT_TRUE(Symbols(form_->Box('C')).empty());

    // Filter 0 (from the settings): a sell of a chase list request is dropped, a buy kept.
    TMemoryStream params;
    const std::string text = "[BatchSection]\r\nBatchType=16\r\nBuySellType=0\r\n";
    params.Write(text.data(), static_cast<int>(text.size()));
    form_->ImportParam(&params);
    EXPECT_EQ(0, form_->SideFilter());
    TList tickets, reports;
    tickets.Add(&buy);
    tickets.Add(&sell);
    TBatchChaseRequest chase{&tickets, &reports};
    SendMessage(form_->Handle(), WM_BOOKKEEPBATCHADD, 2, reinterpret_cast<LPARAM>(&chase));
    EXPECT_EQ((std::vector<std::string>{"2330B"}), Symbols(form_->Box(17)));
    auto* row = static_cast<TAG_BULKTICKETDATA*>(form_->Box(17)->Items(0));
    EXPECT_EQ(1, row->Kind);
    EXPECT_EQ(0, row->Flag);
}

TEST_F(BulkTicketWindow, ADirtyReloadSavesFirstAndTheBoxesSurviveARestart)
{
    ASSERT_NO_FATAL_FAILURE(Open(false));
    EXPECT_EQ(8, form_->LettersPerPage());
    TOrderForm a = Ticket("2330", 'B');
    TOrderForm b = Ticket("2317", 'B');
    AddToBox('A', a);
    AddToBox('A', b);
    ASSERT_TRUE(form_->Dirty());
    // BookKeep's batch notice reloads: the dirty boxes are saved first, so nothing is lost.
    SendMessage(form_->Handle(), WM_BOOKKEEPNOTICE, NoticeKind(9, 1), -1);
    EXPECT_FALSE(form_->Dirty());
    EXPECT_EQ((std::vector<std::string>{"2317B", "2330B"}), Symbols(form_->Box('A')));
    EXPECT_EQ("0 2317 B 1 600\n0 2330 B 1 600\n", ReadBack(BatchFolder() + "BatchFile_A.dat"));
    Close();
    ASSERT_NO_FATAL_FAILURE(Open(false));
    EXPECT_EQ((std::vector<std::string>{"2317B", "2330B"}), Symbols(form_->Box('A')));
    EXPECT_EQ(form_->Box('A'), form_->CurrentBox());
    EXPECT_EQ("2317",
              form_->advGridBatch->Objects(0, 1)
                  ? static_cast<TAG_BULKTICKETDATA*>(form_->advGridBatch->Objects(0, 1))->Ticket->Symbol.bytes
                  : std::string());
}

// A holding gives BookKeep's transfer one ticket per closing (board lot, odd lot, margin and
// short closes): each becomes a row, so sending the box closes the whole holding. With the chase
// box before it, the transfer shows the 庫存 box and ticks its rows, not the chase box's.
TEST_F(BulkTicketWindow, AnInventoryTransferKeepsEveryClosingTicketOfAHoldingAndLeavesTheChaseBoxWhole)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TOrderForm buy = Ticket("2330", 'B');
    TList tickets, reports;
    tickets.Add(&buy);
    TBatchChaseRequest chase{&tickets, &reports};
    SendMessage(form_->Handle(), WM_BOOKKEEPBATCHADD, (WPARAM(2) << 16) | 2, reinterpret_cast<LPARAM>(&chase));
    AddToBox('A', buy);
    ASSERT_EQ(1, form_->Box(17)->Count());

    TOrderForm lots = Ticket("2317", 'S');
    lots.OrderQty = 3;
    TOrderForm oddLot = Ticket("2317", 'S');
    oddLot.ProductClass = 'C';
    oddLot.OrderQty = 250;
    TOrderForm marginClose = Ticket("2317", 'S');
    marginClose.TradeType = '1';
    marginClose.OrderQty = 2;
    int reserve1 = 0, reserve2 = 0;
    for (int round = 0; round < 2; ++round) {
        TList sold, items;
        for (TOrderForm* t : {&lots, &oddLot, &marginClose}) {
            sold.Add(t);
            items.Add(&reserve1);
        }
        sold.Add(&buy);
        items.Add(&reserve2);
        TReserveBatchTransfer transfer{&sold, 0, 0, {}, 2, &items};
        SendMessage(form_->Handle(), WM_BOOKKEEPBATCHADD, BatchAddFromReserves, reinterpret_cast<LPARAM>(&transfer));
        // Every ticket a row, replaced (not added to) by the second transfer.
        ASSERT_EQ((std::vector<std::string>{"2317S", "2317S", "2317S", "2330B"}), Symbols(form_->Box(18)));
        std::vector<int> quantities;
        for (void* item : form_->Box(18)->Items()) {
            auto* row = static_cast<TAG_BULKTICKETDATA*>(item);
            quantities.push_back(row->Ticket->OrderQty);
            EXPECT_EQ(2, row->Kind);
        }
        EXPECT_EQ((std::vector<int>{3, 250, 2, 1}), quantities);
        EXPECT_EQ(&reserve1, static_cast<TAG_BULKTICKETDATA*>(form_->Box(18)->Items(2))->Extra);
        // The 庫存 tab (after 追價) shows them, all ticked; the chase row stays unticked.
        EXPECT_EQ(form_->Box(18), form_->CurrentBox());
        EXPECT_EQ(1, form_->PageControles1->ActivePageIndex());
        EXPECT_EQ("庫存下單", form_->btnBulkTicket->Caption());
        for (void* item : form_->Box(18)->Items())
            EXPECT_EQ(1, static_cast<TAG_BULKTICKETDATA*>(item)->Flag);
        EXPECT_EQ(0, static_cast<TAG_BULKTICKETDATA*>(form_->Box(17)->Items(0))->Flag);
    }
    EXPECT_EQ(1, form_->Box(17)->Count());
    EXPECT_EQ(1, form_->Box('A')->Count());
}

// Sized to its rows, a box's columns still hold their titles whole: the 庫存 box's column of
// check boxes cut its 選取 to 選, and a title wider than its values was cut in any box.
TEST_F(BulkTicketWindow, EveryTitleStaysWholeOverTheRowsOfItsBox)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TOrderForm lots = Ticket("2317", 'S');
    int reserve = 0;
    TList sold, items;
    sold.Add(&lots);
    items.Add(&reserve);
    TReserveBatchTransfer transfer{&sold, 0, 0, {}, 2, &items};
    SendMessage(form_->Handle(), WM_BOOKKEEPBATCHADD, BatchAddFromReserves, reinterpret_cast<LPARAM>(&transfer));
    TOrderForm buy = Ticket("2330", 'B');
    AddToBox('A', buy);
    TAdvColumnGrid* grid = form_->advGridBatch;
    const QFontMetrics metrics(grid->font());
    for (int tab : {1, 2}) {
        form_->PageControles1->SetActivePageIndex(tab);
        form_->PageControles1Change(nullptr);
        QApplication::processEvents();
        SCOPED_TRACE(Tabs()[tab]);
        ASSERT_EQ(1, form_->CurrentBox()->Count());
        EXPECT_EQ("選取", grid->Cells(0, 0));
        for (int c = 0; c < grid->ColCount(); ++c)
            for (const QString& line : QString::fromStdString(grid->Cells(c, 0)).split('\n'))
                EXPECT_LE(metrics.horizontalAdvance(line), grid->ColWidths(c)) << line.toStdString();
    }
    EXPECT_TRUE(form_->grab().save(QString::fromStdString((TestsFolder() / "bulkticket-inventory.png").string())));
}

// Opened before the order log-in the window has no box to show, but the grid's columns carry
// their titles from the start (the header cells were blank until the log-in).
class BulkTicketBeforeLogIn : public plat::test::OrderWindowHost {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenOrderWindowRootBeforeLogIn());
        platform_ = std::make_unique<TVantoroPlatform>();
    }
    void TearDown() override
    {
        if (form_)
            form_->Free();
        form_ = nullptr;
        platform_.reset();
        CloseOrderWindowRoot();
    }
    std::unique_ptr<TVantoroPlatform> platform_;
    TBulkTicketForm* form_ = nullptr;
};

TEST_F(BulkTicketBeforeLogIn, TheColumnsHaveTheirTitlesBeforeTheLogIn)
{
    form_ = CreateForm<TBulkTicketForm>(nullptr);
    form_->ImportParam(nullptr);
    form_->resize(470, 502);
    form_->Show();
    plat::test::PumpEvents();
    const TAdvColumnGrid* g = form_->advGridBatch;
    ASSERT_GT(g->ColCount(), 5);
    std::vector<std::string> titles;
    for (int c = 0; c < g->ColCount(); ++c)
        titles.push_back(g->Cells(c, 0));
    EXPECT_EQ("選取", titles.front());
    EXPECT_EQ(titles.end(), std::find(titles.begin(), titles.end(), std::string())) << "a column without its title";
    EXPECT_EQ(nullptr, g->Objects(0, 1)) << "no rows";
    EXPECT_TRUE(form_->grab().save(QString::fromStdString((TestsFolder() / "bulkticket-before-login.png").string())));
}

// Without a 庫存 box (the chase box alone at tab 0) a transfer ticks none of the shown box's rows.
TEST_F(BulkTicketWindow, AnInventoryTransferWithoutItsBoxTicksNoOtherRows)
{
    Setting("Property", "PacketOrderType", "8");
    ASSERT_NO_FATAL_FAILURE(Open(false));
    TOrderForm buy = Ticket("2330", 'B');
    TList tickets, reports;
    tickets.Add(&buy);
    TBatchChaseRequest chase{&tickets, &reports};
    SendMessage(form_->Handle(), WM_BOOKKEEPBATCHADD, (WPARAM(2) << 16) | 2, reinterpret_cast<LPARAM>(&chase));
    ASSERT_EQ(1, form_->Box(17)->Count());
    TOrderForm lots = Ticket("2317", 'S');
    int reserve = 0;
    TList sold, items;
    sold.Add(&lots);
    items.Add(&reserve);
    TReserveBatchTransfer transfer{&sold, 0, 0, {}, 2, &items};
    SendMessage(form_->Handle(), WM_BOOKKEEPBATCHADD, BatchAddFromReserves, reinterpret_cast<LPARAM>(&transfer));
    EXPECT_EQ(form_->Box(17), form_->CurrentBox());
    EXPECT_EQ(0, static_cast<TAG_BULKTICKETDATA*>(form_->Box(17)->Items(0))->Flag);
    EXPECT_EQ(1, form_->Box(18)->Count());
}

TEST_F(BulkTicketWindow, GridEventsSelectDeleteAndChangeThePrice)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TOrderForm a = Ticket("2330", 'B');
    TOrderForm b = Ticket("2317", 'B');
    AddToBox('A', a);
    AddToBox('A', b);
    TAdvColumnGrid* grid = form_->advGridBatch;
    ASSERT_NE(nullptr, grid->Objects(0, 1));
    ASSERT_NE(nullptr, grid->Objects(0, 2));
    EXPECT_EQ(nullptr, grid->Objects(0, 3));
    auto kindColumn = [&](int kind) {
        for (int c = 0; c < grid->ColCount(); ++c) {
            if (BoardKind(grid, c) == kind)
                return c;
        }
        return -1;
    };
    const int check = kindColumn(0);
    ASSERT_GE(check, 0);

    // Select-all twice: every row off, then on again, and the caption back to its first form.
    form_->advGridBatchButtonClick(grid, check, 0);
    EXPECT_TRUE(form_->SelectAll('A'));
    for (void* item : form_->Box('A')->Items())
        EXPECT_EQ(1, static_cast<TAG_BULKTICKETDATA*>(item)->Flag);
    EXPECT_EQ("批次\r取消", form_->SelectAllCaption());
    form_->advGridBatchButtonClick(grid, check, 0);
    EXPECT_FALSE(form_->SelectAll('A'));
    EXPECT_EQ("批次\r全選", form_->SelectAllCaption());
    for (void* item : form_->Box('A')->Items())
        EXPECT_EQ(0, static_cast<TAG_BULKTICKETDATA*>(item)->Flag);

    // A check box while on line stores its state in the row.
    form_->advGridBatchCheckBoxClick(grid, check, 1, true);
    EXPECT_EQ(1, static_cast<TAG_BULKTICKETDATA*>(grid->Objects(0, 1))->Flag);

    // A delete on the header row deletes nothing; on row 1 the row goes.
    const int del = kindColumn(1);
    if (del >= 0) {
        form_->advGridBatchButtonClick(grid, del, 0);
        EXPECT_EQ(2, form_->Box('A')->Count());
        form_->advGridBatchButtonClick(grid, del, 1);
        EXPECT_EQ((std::vector<std::string>{"2330B"}), Symbols(form_->Box('A')));
    }

    // Alignment: centred rows, numbers right.
    TAlignment h = taLeftJustify;
    TVAlignment v = vtaTop;
    form_->advGridBatchGetAlignment(grid, 1, check, h, v);
    EXPECT_EQ(vtaCenter, v);

    // The wheel only for kind 16.
    bool handled = false;
    form_->advGridBatchMouseWheelDown(grid, handled);
    EXPECT_TRUE(handled);
}

TEST_F(BulkTicketWindow, ASecondPriceChangeKeepsTheFirstSavedPriceAndTheBoxesSaveIt)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TOrderForm buy = Ticket("2330", 'B', "600");
    TList tickets, reports;
    tickets.Add(&buy);
    TBatchChaseRequest chase{&tickets, &reports};
    SendMessage(form_->Handle(), WM_BOOKKEEPBATCHADD, (WPARAM(2) << 16) | 2, reinterpret_cast<LPARAM>(&chase));
    form_->PageControles1->SetActivePageIndex(0);
    form_->PageControles1Change(form_->PageControles1);
    ASSERT_EQ(form_->Box(17), form_->CurrentBox());
    TAdvColumnGrid* grid = form_->advGridBatch;
    int change = -1;
    for (int c = 0; c < grid->ColCount(); ++c) {
        if (BoardKind(grid, c) == 2)
            change = c;
    }
    // The quote store holds the code on the any-board key only, not under the ticket's own
    // sub-exchange: the change still finds it.
    records::TQuoteSymbolRecord symbol{};
    std::vector<std::uint16_t> boards;
    form_->SymbolLookup = [&](const records::TSymbolKey* key) -> records::TQuoteSymbolRecord* {
        boards.push_back(key->sexc);
        return key->sexc == 0xFFFF ? &symbol : nullptr;
    };
    std::vector<std::string> asked;
    const char* next = "605";
    form_->ChangeDialog = [&](records::TModDelRequest* r) {
        asked.push_back(std::string(1, r->FunctionCode) + std::to_string(r->SubMode) + r->Ticket->Price.bytes);
        std::strcpy(r->NewPrice, next);
        return 1;
    };
    auto* row = static_cast<TAG_BULKTICKETDATA*>(form_->Box(17)->Items(0));
    if (change < 0)
        GTEST_SKIP() << "board 16 has no change column";
    form_->advGridBatchButtonClick(grid, change, 1);
    next = "610";
    form_->advGridBatchButtonClick(grid, change, 1);
    EXPECT_EQ((std::vector<std::string>{"C1600", "C1605"}), asked);
    ASSERT_FALSE(boards.empty());
    EXPECT_EQ(0xFFFF, boards.back());
    EXPECT_EQ("610", row->Ticket->Price.bytes);
    EXPECT_EQ(std::string("610"), row->Text);
    EXPECT_EQ("600", form_->SavedFirstPrice(row->Ticket));
    // Saved with the first price put back; the emptied box leaves no file, and the price goes
    // with its ticket.
    TOrderForm* ticket = row->Ticket;
    form_->RestoreChasePrices();
    EXPECT_EQ("600", row->Ticket->Price.bytes);
    Close();
    EXPECT_EQ("1 2330 B 1 600\n", ReadBack(BatchFolder() + "BatchFile_RECOVERY.dat"));
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(0, form_->Box(17)->Count()); // a chase row needs its live order to load again
    EXPECT_TRUE(form_->SavedFirstPrice(ticket).empty());
}

TEST_F(BulkTicketWindow, TheFontDialogComesFromTypeFaceAndTheChoiceComesBack)
{
    fs::create_directories(Root.Path() + "CustomLib");
    fs::copy_file(TestsFolder() / "libs" / "bt_typeface.so", Root.Path() + "CustomLib/TypeFace.so");
    HMODULE recorder = LoadLibrary((Root.Path() + "CustomLib/TypeFace.so").c_str());
    ASSERT_NE(0u, recorder);
    auto exeModalCalls = reinterpret_cast<int (*)()>(GetProcAddress(recorder, "ExeModalCalls"));
    auto freeFormCalls = reinterpret_cast<int (*)()>(GetProcAddress(recorder, "FreeFormCalls"));
    ASSERT_TRUE(exeModalCalls && freeFormCalls);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_NE(0u, form_->TypeFaceHandle());
    EXPECT_TRUE(form_->OpenFontDialog());
    EXPECT_EQ(1, exeModalCalls());
    EXPECT_EQ(1, form_->FontNotices());
    Close();
    EXPECT_EQ(1, freeFormCalls());
    FreeLibrary(recorder);
}

TEST_F(BulkTicketWindow, TheEmbeddedHotKeysWorkOnlyWithStatusFourAndCtrl)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TOrderForm buy = Ticket("2330", 'B');
    AddToBox('A', buy);
    form_->SendKey(69, true); // Ctrl+E while the host reports another status
    EXPECT_FALSE(form_->SelectAll('A'));
    childStatus_ = 4;
    form_->SendKey(69, false); // E without Ctrl
    EXPECT_FALSE(form_->SelectAll('A'));
    form_->SendKey(69, true);
    EXPECT_TRUE(form_->SelectAll('A'));
    form_->SendKey(70, true); // another key
    EXPECT_TRUE(form_->SelectAll('A'));
}

TEST_F(BulkTicketWindow, OffLineCheckBoxClickRestoresTheBox)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TOrderForm buy = Ticket("2330", 'B');
    AddToBox('A', buy);
    TAdvColumnGrid* grid = form_->advGridBatch;
    int check = -1;
    for (int c = 0; c < grid->ColCount(); ++c) {
        bool state = false;
        if (grid->GetCheckBoxState(c, 1, state))
            check = c;
    }
    ASSERT_GE(check, 0);
    server_.Drop();
    ASSERT_TRUE(PumpUntil([&] { return !brokerlink::OnLine(); }));
    grid->SetCheckBoxState(check, 1, false);
    form_->advGridBatchCheckBoxClick(grid, check, 1, false);
    bool state = false;
    ASSERT_TRUE(grid->GetCheckBoxState(check, 1, state));
    EXPECT_TRUE(state);
    EXPECT_EQ(1, static_cast<TAG_BULKTICKETDATA*>(form_->Box('A')->Items(0))->Flag);
}

// The message boxes of a test, answered OK and kept as "caption|text".
class Boxes {
public:
    Boxes()
    {
        previous_ = plat::SetMessageBoxAnswerer([this](const plat::MessageBoxInfo& box) {
            shown.push_back(box.caption + "|" + box.text);
            return IDOK;
        });
    }
    ~Boxes() { plat::SetMessageBoxAnswerer(previous_); }
    std::vector<std::string> shown;

private:
    plat::MessageBoxAnswerer previous_;
};

TEST_F(BulkTicketWindow, ABatchDeleteKeepsTheUncheckedRowsInOrderAndEndsSelectAllOfAnEmptiedBox)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const char* symbols[] = {"2330", "2317", "2454", "2308", "2382"};
    std::vector<TOrderForm> tickets;
    for (const char* symbol : symbols)
        tickets.push_back(Ticket(symbol, 'B'));
    for (TOrderForm& t : tickets)
        AddToBox('A', t); // each goes to the front: 2382 2308 2454 2317 2330
    TList* box = form_->Box('A');
    Boxes boxes;
    // Nothing checked: the message, and the box as it was.
    SetFlags(box, {0, 0, 0, 0, 0});
    form_->btnBatchDeleteClick(nullptr);
    EXPECT_EQ((std::vector<std::string>{"下單訊息(M) - 批次刪單|無委託單可刪，請勾選委託單！"}), boxes.shown);
    EXPECT_EQ(5, box->Count());
    // While a send runs the delete does nothing, without a message.
    SetFlags(box, {1, 0, 1, 0, 1});
    form_->SetSending(true);
    form_->btnBatchDeleteClick(nullptr);
    form_->SetSending(false);
    EXPECT_EQ(5, box->Count());
    // Three of five: the two unchecked rows stay in their order, and the grid shows only them.
    form_->btnBatchDeleteClick(nullptr);
    EXPECT_EQ((std::vector<std::string>{"2308B", "2317B"}), Symbols(box));
    EXPECT_EQ(1u, boxes.shown.size());
    TAdvColumnGrid* grid = form_->advGridBatch;
    EXPECT_EQ(box->Items(0), grid->Objects(0, 1));
    EXPECT_EQ(box->Items(1), grid->Objects(0, 2));
    EXPECT_EQ(nullptr, grid->Objects(0, 3));

    // Select-all, then delete everything: the box is empty and the header button invites a
    // select-all again.
    int check = -1;
    for (int c = 0; c < grid->ColCount(); ++c)
        if (BoardKind(grid, c) == 0)
            check = c;
    ASSERT_GE(check, 0);
    form_->advGridBatchButtonClick(grid, check, 0);
    ASSERT_TRUE(form_->IsSelectAll());
    form_->btnBatchDeleteClick(nullptr);
    EXPECT_EQ(0, box->Count());
    EXPECT_FALSE(form_->IsSelectAll());
    EXPECT_EQ("批次\r全選", form_->SelectAllCaption());
    // A box never toggled reads as not selected.
    form_->PageControles1->SetActivePageIndex(3);
    EXPECT_FALSE(form_->IsSelectAll());
}

TEST_F(BulkTicketWindow, TheInventoryTabSendsFromReservesAndReportRowsEnterTheirBoxUnchecked)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    form_->PageControles1->SetActivePageIndex(1);
    form_->PageControles1Change(form_->PageControles1);
    EXPECT_EQ("庫存下單", form_->btnBulkTicket->Caption());
    form_->PageControles1->SetActivePageIndex(2);
    form_->PageControles1Change(form_->PageControles1);
    EXPECT_EQ("批次下單", form_->btnBulkTicket->Caption());

    // Box A shows a stock buy; an inventory row with the chase box on turns to tab 1 and puts
    // itself at the end of box 18, unchecked, counted with the rows of its own box only.
    TOrderForm held = Ticket("2330", 'B');
    held.ProductClass = 'C';
    held.OrderQty = 500;
    AddToBox('A', held);
    ASSERT_EQ(500, form_->Counters()[batchsummary::StockBuy]);
    TOrderForm sell = Ticket("2317", 'S');
    sell.ProductClass = 'C';
    sell.OrderQty = 2000;
    int reserve = 0, other = 0;
    form_->AddReportRow(&sell, &reserve, nullptr);
    EXPECT_EQ(1, form_->PageControles1->ActivePageIndex());
    ASSERT_EQ(1, form_->Box(18)->Count());
    auto* row = static_cast<TAG_BULKTICKETDATA*>(form_->Box(18)->Items(0));
    EXPECT_EQ(0, row->Flag);
    EXPECT_EQ(2, row->Kind);
    EXPECT_NE(&sell, row->Ticket);
    EXPECT_TRUE(form_->IsInventoryItemInBox(&reserve));
    EXPECT_FALSE(form_->IsInventoryItemInBox(&other));
    // The row's quantity was added to the counts of the tab it shows on.
    EXPECT_EQ(2000, form_->Counters()[batchsummary::StockSell]);
    EXPECT_EQ(0, form_->Counters()[batchsummary::StockBuy]);
    EXPECT_EQ("股  票委託數 : 買-- / 賣2,000", form_->LabelStock->Caption());

    // A chase row from a report: tab 0, at the end of box 17, unchecked.
    records::ReportEntry report{};
    TOrderForm buy = Ticket("2330", 'B');
    form_->AddReportRow(&buy, nullptr, &report);
    form_->AddReportRow(&sell, nullptr, &report);
    EXPECT_EQ(0, form_->PageControles1->ActivePageIndex());
    ASSERT_EQ((std::vector<std::string>{"2330B", "2317S"}), Symbols(form_->Box(17)));
    row = static_cast<TAG_BULKTICKETDATA*>(form_->Box(17)->Items(1));
    EXPECT_EQ(0, row->Flag);
    EXPECT_EQ(1, row->Kind);
    EXPECT_EQ(&report, row->Report);

    // Without the chase box an inventory row takes tab 0.
    Close();
    Setting("Property", "PacketOrderType", "16");
    ASSERT_NO_FATAL_FAILURE(Open(false));
    form_->AddReportRow(&sell, &reserve, nullptr);
    EXPECT_EQ(0, form_->PageControles1->ActivePageIndex());
    EXPECT_EQ(form_->Box(18), form_->CurrentBox());
}

TEST_F(BulkTicketWindow, TheCountsSumTheShownBoxByClassAndSide)
{
    ASSERT_NO_FATAL_FAILURE(Open(false));
    struct Row {
        char cls;
        char side;
        int qty;
        const char* contract;
        const char* leg;
    };
    const Row rows[] = {
        {'C', 'B', 500, "", ""},  {'F', 'S', 300, "", ""},         {'T', 'B', 7000, "", ""},
        {'T', 'B', 5000, "", ""}, {'O', 'S', 4, "TXO18000C4", ""}, {'O', 'B', 2, "TXO1800012", "TXO_TXO18100C4_S"},
        {'E', 'B', 9, "", ""},
    };
    std::vector<TOrderForm> tickets;
    for (const Row& r : rows) {
        TOrderForm t = Ticket("2330", r.side);
        t.ProductClass = r.cls;
        t.OrderQty = r.qty;
        t.CompoundCode = records::CodePageText(r.contract);
        t.SecondLeg = records::CodePageText(r.leg);
        tickets.push_back(t);
    }
    for (TOrderForm& t : tickets)
        AddToBox('B', t);
    EXPECT_EQ("股  票委託數 : 買500 / 賣300", form_->LabelStock->Caption());
    EXPECT_EQ("零  股委託數 : 買-- / 賣--", form_->LabelBits->Caption());
    EXPECT_EQ("期  貨委託數 : 買12,000 / 賣--", form_->LabelFuture->Caption());
    // The two-leg option counts apart; the class E row nowhere.
    EXPECT_EQ("選擇權委託數 : 買-- / 賣4  複式 : 2", form_->LabelOption->Caption());
    // No foreign order and no account of type S: no foreign line.
    EXPECT_EQ("", form_->LabelIntFut->Caption());
    QApplication::processEvents();
    EXPECT_TRUE(
        form_->grab().toImage().save(QString::fromStdString((TestsFolder() / "bulkticket-counts.png").string())));
    // Another box shows its own counts.
    form_->PageControles1->SetActivePageIndex(0);
    form_->PageControles1Change(form_->PageControles1);
    EXPECT_EQ("股  票委託數 : 買-- / 賣--", form_->LabelStock->Caption());
}

class BulkTicketVknWindow : public BulkTicketWindow { };

// The inventory tab's caption follows bIsQERNVersion; the vendor mode's 設定 goes only when its
// import asks for the workbook every time (VKNModeType 1).
TEST_F(BulkTicketVknWindow, TheInventoryCaptionAndTheSettingsButtonFollowTheirSettings)
{
    struct Case {
        const char* qern;
        const char* vkn;
        const char* modeType;
        const char* caption;
        bool settingsShown;
    } cases[] = {
        {"0", "0", "1", "庫存", true}, {"1", "0", "1", "部位", true}, {"0", "1", "1", "庫存", false},
        {"1", "1", "0", "部位", true}, {"0", "1", "2", "庫存", true},
    };
    for (const Case& c : cases) {
        Close();
        Setting("VenderCommand", "bIsQERNVersion", c.qern);
        Setting("VenderProperty", "ShowVKNBatchMode", c.vkn);
        Setting("VenderProperty", "VKNModeType", c.modeType);
        ASSERT_NO_FATAL_FAILURE(Open());
        EXPECT_EQ(c.caption, Tabs()[1]) << c.qern << c.vkn << c.modeType;
        EXPECT_EQ(c.settingsShown, form_->BitBtn2->isVisibleTo(form_)) << c.qern << c.vkn << c.modeType;
    }
}

TEST_F(BulkTicketVknWindow, TheVknQuantitiesCoverEveryBoxAndTheAmountTheShownOne)
{
    Setting("VenderProperty", "ShowVKNBatchMode", "1");
    ASSERT_NO_FATAL_FAILURE(Open(false));
    EXPECT_TRUE(form_->AmountPanel->isVisibleTo(form_));
    struct Row {
        char box;
        char cls;
        char type;
        char side;
        int qty;
        const char* price;
    };
    const Row rows[] = {
        {'A', 'C', '0', 'B', 1, "1234567.89"}, {'A', 'D', '1', 'S', 300, "abc"},   {'A', 'T', '0', 'B', 50, "100"},
        {'B', 'L', '1', 'S', 300, "20"},       {'B', 'F', '2', 'B', 1000, "35.5"},
    };
    std::vector<TOrderForm> tickets;
    for (const Row& r : rows) {
        TOrderForm t = Ticket("2330", r.side, r.price);
        t.ProductClass = r.cls;
        t.TradeType = r.type;
        t.OrderQty = r.qty;
        tickets.push_back(t);
    }
    for (std::size_t i = 0; i < std::size(rows); ++i)
        AddToBox(rows[i].box, tickets[i]);
    form_->PageControles1->SetActivePageIndex(0);
    form_->PageControles1Change(form_->PageControles1);
    EXPECT_EQ("現股 : 買1 / 賣--", form_->LabelFuture->Caption());
    EXPECT_EQ("融資 : 買-- / 賣300", form_->LabelOption->Caption());
    EXPECT_EQ("融券 : 買1,000 / 賣--", form_->LabelIntFut->Caption());
    EXPECT_EQ("1,234,567", form_->ActiveBoxAmount());
    EXPECT_EQ("1,234,567", form_->LabelTotalSum->Caption());
    EXPECT_EQ(form_->Label1->x() + form_->Label1->width(), form_->LabelTotalSum->x());
    QApplication::processEvents();
    EXPECT_TRUE(form_->grab().toImage().save(QString::fromStdString((TestsFolder() / "bulkticket-vkn.png").string())));
    form_->PageControles1->SetActivePageIndex(1);
    form_->PageControles1Change(form_->PageControles1);
    EXPECT_EQ("41,500", form_->ActiveBoxAmount()); // 300 x 20 + 1000 x 35.5
    form_->PageControles1->SetActivePageIndex(2);
    form_->PageControles1Change(form_->PageControles1);
    EXPECT_EQ("--", form_->ActiveBoxAmount());
    // Beyond single precision the amount keeps its digits.
    EXPECT_EQ("123,456,789,012", batchsummary::AmountText(123456789012.25));
    EXPECT_EQ("999", batchsummary::AmountText(999.999));
}

} // namespace

} // namespace bulkticketform_test
