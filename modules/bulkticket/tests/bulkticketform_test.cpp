// The batch window over the real BrokerLink, BookKeep, TicketPrefs and TicketKit of a fixture
// application root, logged in to the loopback test order server with a stock account: the tabs
// with both special boxes, batch messages by subcode and side filter, multi-account requests,
// the boxes saved and read back (by Python's struct from BookKeep's batch files), an inventory
// transfer beside the chase box, and the grid's events. The window with both special boxes is
// saved as build/tests/bulkticket.png.
#include "modules/bulkticket/bulkticketform.h"

#include "modules/bulkticket/shared/apreport.h"
#include "modules/bulkticket/shared/reportgrid.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/orderconfig.h"
#include "common/contracts/ordernotices.h"
#include "common/orders/orderform.h"
#include "common/records/batchclip.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/ticketrequests.h"
#include "components/controls/pages.h"
#include "components/forms/formbuilder.h"
#include "platform/core/list.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "testsupport/orderlinkfixture.h"
#include "testsupport/testkit.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bulkticketform_test {

namespace {

namespace fs = std::filesystem;
using plat::test::OrderServer;
using plat::test::PumpUntil;
using records::TAG_BULKTICKETDATA;

fs::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return fs::path(libs ? libs : "libs").parent_path();
}

std::string Shell(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "no shell";
    std::string out;
    char buffer[256];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

// The symbol, side and price of each record of a batch file, read by Python's struct.
std::string ReadBack(const std::string& file)
{
    const std::string script = "import struct,sys\n"
                               "d=open(sys.argv[1],'rb').read()\n"
                               "assert len(d)%240==0\n"
                               "for o in range(0,len(d),240):\n"
                               "  r=d[o:o+240]\n"
                               "  k,=struct.unpack_from('<B',r,0)\n"
                               "  s=r[64:84].split(b'\\0')[0].decode()\n"
                               "  q,=struct.unpack_from('<i',r,84)\n"
                               "  p=r[90:100].split(b'\\0')[0].decode().strip()\n"
                               "  print('%d %s %s %d %s'%(k,s,chr(r[100]),q,p))\n";
    const std::string path = file + ".py";
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs(script.c_str(), f);
        std::fclose(f);
    }
    const std::string out = Shell("python3 '" + path + "' '" + file + "' 2>&1");
    std::remove(path.c_str());
    return out;
}

// The kind of a column of board 16 as the engine draws it.
int BoardKind(TAdvStringGrid*, int column)
{
    TList* columns = ReportBoardAt(16).Columns;
    return columns && column < columns->Count() ? ColumnKind(columns->Items(column)) : -1;
}

class BulkTicketWindow : public plat::test::OrderRootFixture, protected plat::test::OrderLinkFixture {
protected:
    void SetUp() override
    {
        WriteOrderSettings(Root);
        ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/OrderInitialSetup"));
        ASSERT_NO_FATAL_FAILURE(OpenDeskHost(
            {"CommonLib/DeskApi.so", "CommonLib/TicketPrefs.so", "CommonLib/BookKeep.so", "CommonLib/BrokerLink.so",
             "CommonLib/PriceLink.so", "CommonLib/TongueBox.so", "CommonLib/TicketKit.so", "Language"}));
        ASSERT_NO_FATAL_FAILURE(LoadPrefs());
        ASSERT_NO_FATAL_FAILURE(ConnectOrderLink(Root));
        server_.AcceptLogin({'T', "9A95", "1111111", "", "pw1", {AccountOf('T', "1111111")}, 0, ""});
        records::TOrderLoginRecord login{};
        std::strcpy(login.CompanyCode, "9A95");
        std::strcpy(login.AccountNo, "1111111");
        std::strcpy(login.Password, "pw1");
        login.LoginKind = 'T';
        ASSERT_EQ(1, brokerlink::LoginOrderServer(&login));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > 0; }));
        const int done = Count(NoticeKind(2, 105), 1);
        ASSERT_TRUE(server_.SendBodies(
            OrderServer::SymbolDownloadBodies(1, 1, 20240102, {{{13, "2330"}}, {{13, "2317"}}}, 10, "20240102080000")));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(2, 105), 1) > done; }));
        platform_ = std::make_unique<TVantoroPlatform>();
    }
    void TearDown() override
    {
        Close();
        platform_.reset();
        CloseOrderLink();
        CloseDeskHost();
    }

    // The host's answer to the window status beside the fixture's.
    LRESULT Answer(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == deskapi::VNTR_CHILDSTATUS)
            return childStatus_;
        return OrderRootFixture::Answer(msg, w, l);
    }
    void Setting(const char* section, const char* key, const char* value)
    {
        TSectionTable* table = nullptr;
        TableOf(1, &table);
        ASSERT_NE(nullptr, table);
        SetText(section, key, value, table);
    }
    // The window as the host opens it: created, then its (empty) settings applied.
    void Open(bool bothSpecialBoxes = true)
    {
        if (bothSpecialBoxes)
            Setting("Property", "PacketOrderType", "24");
        form_ = CreateForm<TBulkTicketForm>(nullptr);
        form_->ImportParam(nullptr);
        form_->resize(470, 502);
        form_->Show();
    }
    void Close()
    {
        if (form_)
            form_->Free();
        form_ = nullptr;
    }
    std::string BatchFolder() const { return Root.Path() + "CommonLib/BulkTicket/BatchClip/"; }

    std::vector<std::string> Tabs() const
    {
        std::vector<std::string> tabs;
        TTabSheetes* sheets[] = {form_->TabSheetes1, form_->TabSheetes2, form_->TabSheetes3, form_->TabSheetes4,
                                 form_->TabSheetes5, form_->TabSheetes6, form_->TabSheetes7, form_->TabSheetes8};
        for (TTabSheetes* s : sheets)
            tabs.push_back(s->TabVisible() ? s->Caption() : "-");
        return tabs;
    }

    static TOrderForm Ticket(const char* symbol, char side, const char* price = "600")
    {
        TOrderForm t;
        t.BranchCode = records::CodePageText("9A95");
        t.AccountNo = records::CodePageText("1111111");
        t.AccountType = 'T';
        t.Exchange = 1;
        t.SubExchange = 1;
        t.Symbol = records::CodePageText(symbol);
        t.OrderQty = 1;
        t.Price = records::CodePageText(price);
        t.Side = side;
        return t;
    }
    // A batch-add request of subcode 0 for a box, through the window's message.
    void AddToBox(char box, TOrderForm& ticket, int filter = 2, TList* accounts = nullptr, bool multi = false)
    {
        TList one;
        records::AccountRecord account{};
        std::strcpy(account.BranchCode, "9A95");
        std::strcpy(account.AccountNo, "1111111");
        account.AccountType = 'T';
        one.Add(&account);
        TBatchAddRequest request{};
        request.Ticket = &ticket;
        request.Accounts = accounts ? accounts : &one;
        request.Box = box;
        request.MultiAccount = multi ? 1 : 0;
        SendMessage(form_->Handle(), WM_BOOKKEEPBATCHADD, (WPARAM(filter) << 16) | 0,
                    reinterpret_cast<LPARAM>(&request));
    }
    static std::vector<std::string> Symbols(TList* box)
    {
        std::vector<std::string> out;
        if (box)
            for (void* item : box->Items())
                out.push_back(static_cast<TAG_BULKTICKETDATA*>(item)->Ticket->Symbol.bytes +
                              static_cast<TAG_BULKTICKETDATA*>(item)->Ticket->Side);
        return out;
    }

    std::unique_ptr<TVantoroPlatform> platform_;
    TBulkTicketForm* form_ = nullptr;
    int childStatus_ = 0;
};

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
    // The handlers the sending, import and delete drafts fill.
    EXPECT_EQ((std::vector<std::string>{"BitBtn1Click", "BitBtn2Click", "btnBatchDeleteClick", "btnBulkTicketClick",
                                        "btnPageDownClick", "btnPageUpClick"}),
              formbuilder::UnboundHandlers(form_));

    // The picture, with a row in box A.
    TOrderForm buy = Ticket("2330", 'B');
    AddToBox('A', buy);
    QApplication::processEvents();
    const QImage picture = form_->grab().toImage();
    EXPECT_TRUE(picture.save(QString::fromStdString((TestsFolder() / "bulkticket.png").string())));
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

TEST_F(BulkTicketWindow, AnInventoryTransferBesideTheChaseBoxLeavesTheChaseBoxWhole)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TOrderForm buy = Ticket("2330", 'B');
    TOrderForm sell = Ticket("2317", 'S');
    TList tickets, reports;
    tickets.Add(&buy);
    TBatchChaseRequest chase{&tickets, &reports};
    SendMessage(form_->Handle(), WM_BOOKKEEPBATCHADD, (WPARAM(2) << 16) | 2, reinterpret_cast<LPARAM>(&chase));
    AddToBox('A', buy);
    ASSERT_EQ(1, form_->Box(17)->Count());

    int reserve1 = 0, reserve2 = 0;
    for (int round = 0; round < 2; ++round) {
        TList sold, items;
        sold.Add(&sell);
        sold.Add(&sell);
        sold.Add(&buy);
        items.Add(&reserve1);
        items.Add(&reserve1);
        items.Add(&reserve2);
        TReserveBatchTransfer transfer{&sold, 0, 0, {}, 2, &items};
        SendMessage(form_->Handle(), WM_BOOKKEEPBATCHADD, BatchAddFromReserves, reinterpret_cast<LPARAM>(&transfer));
        // One row per reserve item, replaced (not added to) by the second transfer.
        EXPECT_EQ((std::vector<std::string>{"2317S", "2330B"}), Symbols(form_->Box(18)));
    }
    EXPECT_EQ(1, form_->Box(17)->Count());
    EXPECT_EQ(1, form_->Box('A')->Count());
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
    records::TQuoteSymbolRecord symbol{};
    form_->SymbolLookup = [&](const records::TSymbolKey*) { return &symbol; };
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

TEST_F(BulkTicketWindow, AReloadWhileSendingWaitsForTheSendToEnd)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TOrderForm buy = Ticket("2330", 'B');
    AddToBox('A', buy);
    form_->SetSending(true);
    bool ended = false;
    QTimer::singleShot(50, [&] {
        ended = true;
        form_->SetSending(false);
    });
    SendMessage(form_->Handle(), WM_BOOKKEEPNOTICE, NoticeKind(9, 1), -1);
    EXPECT_TRUE(ended);
    EXPECT_EQ((std::vector<std::string>{"2330B"}), Symbols(form_->Box('A')));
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

} // namespace

} // namespace bulkticketform_test
