// Sending a box through the batch window over the real BrokerLink and BookKeep, logged in to
// the loopback test order server, which restores each batch message (1=1;2=7;60=n; and the
// orders' bodies): the rows' order, the confirmation list "下單委託清單" and its multiplier and
// limits, the accounts that are not logged in, the chase box's re-pricing, auto-clear, a refused
// batch, a link dropped before the batch went, and a reload that arrives while the list is open.
// The list in the VKN mode is saved as build/tests/bulkticketlist-vkn.png.
#include "modules/bulkticket/tests/bulkticketwindow.h"

#include "modules/bulkticket/frmbulkticketlist.h"

#include "common/orders/orderconfigcover.h"
#include "common/records/changerequest.h"
#include "components/colorbutton.h"
#include "components/forms/formbuilder.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <QtCore/QTimer>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

namespace bulkticketsend_test {

namespace {

using namespace bulkticketwindow;
using records::CodePageText;

class BulkTicketSend : public BulkTicketWindow {
protected:
    void SetUp() override
    {
        BulkTicketWindow::SetUp();
        previous_ = plat::SetMessageBoxAnswerer([this](const plat::MessageBoxInfo& box) {
            shown_.push_back(box.caption + "|" + box.text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        timer_.reset();
        plat::SetMessageBoxAnswerer(previous_);
        BulkTicketWindow::TearDown();
    }

    // A complete stock ticket of the logged-in account.
    static TOrderForm Order(const char* symbol, int quantity, char productClass = 'C', const char* account = "1111111")
    {
        TOrderForm t = Ticket(symbol, 'B', "600");
        t.AccountNo = CodePageText(account);
        t.FunctionCode = 'I';
        t.ProductClass = productClass;
        t.TradeType = '0';
        t.OrderQty = quantity;
        t.TimeInForce = CodePageText("ROD");
        t.PriceType = CodePageText("LMT");
        return t;
    }
    // The tickets into a box in their order, all checked.
    void Fill(char box, std::vector<TOrderForm>& tickets)
    {
        for (auto it = tickets.rbegin(); it != tickets.rend(); ++it)
            AddToBox(box, *it);
    }
    // Runs act once the confirmation list is shown modally.
    void WhenListShows(std::function<void(TfrmBulkTicketList*)> act)
    {
        timer_ = std::make_unique<QTimer>();
        timer_->setInterval(5);
        QObject::connect(timer_.get(), &QTimer::timeout, [this, act] {
            if (!frmBulkTicketList || !frmBulkTicketList->Modal() || !frmBulkTicketList->isVisible())
                return;
            timer_->stop();
            act(frmBulkTicketList);
        });
        timer_->start();
    }
    std::vector<std::string> Batches() const
    {
        std::vector<std::string> out;
        for (const OrderServer::Inbound& in : server_.Received())
            if (in.body.rfind("1=1;2=7;", 0) == 0)
                out.push_back(in.body);
        return out;
    }
    static std::vector<std::string> Values(const std::string& body, int tag)
    {
        std::vector<std::string> out;
        for (const auto& [t, v] : OrderServer::Split(body))
            if (t == tag)
                out.push_back(v);
        return out;
    }
    std::vector<int> Flags(TList* box) const
    {
        std::vector<int> out;
        for (void* item : box->Items())
            out.push_back(static_cast<TAG_BULKTICKETDATA*>(item)->Flag);
        return out;
    }
    std::vector<int> Quantities(TList* box) const
    {
        std::vector<int> out;
        for (void* item : box->Items())
            out.push_back(static_cast<TAG_BULKTICKETDATA*>(item)->Ticket->OrderQty);
        return out;
    }
    bool ClearSetting()
    {
        COrderCfgTypeCover cover(1);
        return cover.GetClearAfterBulkTicket();
    }

    std::vector<std::string> shown_;
    std::unique_ptr<QTimer> timer_;
    plat::MessageBoxAnswerer previous_;
};

TEST_F(BulkTicketSend, CheckedRowsGoLastFirstInOneBatchAndAutoClearKeepsTheUncheckedRows)
{
    ASSERT_NO_FATAL_FAILURE(Open(false));
    std::vector<TOrderForm> tickets = {Order("2330", 1), Order("2317", 2), Order("2330", 3), Order("2317", 4)};
    Fill('A', tickets);
    TList* box = form_->Box('A');
    static_cast<TAG_BULKTICKETDATA*>(box->Items(3))->Flag = 0;
    std::string count;
    bool multiplierShown = true;
    WhenListShows([&](TfrmBulkTicketList* list) {
        count = list->LabelReportCount->Caption();
        multiplierShown = list->PanelMultiply->isVisibleTo(list);
        EXPECT_TRUE(list->checkboxClearBatch->Checked());
        list->BtnYes->click();
    });
    form_->btnBulkTicketClick(nullptr);
    EXPECT_EQ("您目前選擇  3筆委託做為下單，確定要委託下單嗎?", count);
    EXPECT_FALSE(multiplierShown);
    ASSERT_TRUE(PumpUntil([&] { return Batches().size() == 1; }));
    const std::string batch = Batches()[0];
    EXPECT_EQ(0u, batch.find("1=1;2=7;60=3;")) << batch;
    EXPECT_EQ((std::vector<std::string>{"3", "2", "1"}), Values(batch, 14));
    // Outside the VKN mode the multiplier is 1.
    EXPECT_EQ(1, form_->LastMultiplier());
    EXPECT_TRUE(shown_.empty()) << shown_[0];
    EXPECT_EQ((std::vector<int>{4}), Quantities(box));
    EXPECT_EQ((std::vector<int>{0}), Flags(box));
    EXPECT_EQ(box->Items(0), form_->advGridBatch->Objects(0, 1));
    EXPECT_EQ(nullptr, form_->advGridBatch->Objects(0, 2));
    EXPECT_TRUE(ClearSetting());
    EXPECT_FALSE(form_->Sending());
}

// A holding moved in from the inventory comes as BookKeep's closing tickets (the board lots, the
// odd lot, the margin close): 庫存下單 sends every one of them in one batch, so the whole holding
// closes.
TEST_F(BulkTicketSend, AHoldingMovedInSendsEveryClosingTicketSoTheWholePositionCloses)
{
    // The inventory box alone: it sits at tab 0, where the transfer shows.
    Setting("Property", "PacketOrderType", "16");
    ASSERT_NO_FATAL_FAILURE(Open(false));
    TOrderForm lots = Order("2330", 3);
    lots.Side = 'S';
    TOrderForm oddLot = Order("2330", 250, 'D');
    oddLot.Side = 'S';
    TOrderForm marginClose = Order("2330", 2);
    marginClose.Side = 'S';
    marginClose.TradeType = '1';
    int holding = 0;
    TList tickets, items;
    for (TOrderForm* t : {&lots, &oddLot, &marginClose}) {
        tickets.Add(t);
        items.Add(&holding);
    }
    TReserveBatchTransfer transfer{&tickets, 0, 0, {}, 2, &items};
    SendMessage(form_->Handle(), WM_BOOKKEEPBATCHADD, BatchAddFromReserves, reinterpret_cast<LPARAM>(&transfer));
    ASSERT_EQ(form_->Box(18), form_->CurrentBox());
    EXPECT_EQ("庫存下單", form_->btnBulkTicket->Caption());
    // The transfer ticks them all.
    EXPECT_EQ((std::vector<int>{1, 1, 1}), Flags(form_->Box(18)));
    std::string count;
    WhenListShows([&](TfrmBulkTicketList* list) {
        count = list->LabelReportCount->Caption();
        list->BtnYes->click();
    });
    form_->btnBulkTicketClick(nullptr);
    EXPECT_EQ("您目前選擇  3筆委託做為下單，確定要委託下單嗎?", count);
    ASSERT_TRUE(PumpUntil([&] { return Batches().size() == 1; })) << (shown_.empty() ? "" : shown_[0]);
    const std::string batch = Batches()[0];
    EXPECT_EQ(0u, batch.find("1=1;2=7;60=3;")) << batch;
    std::vector<std::string> quantities = Values(batch, 14);
    std::sort(quantities.begin(), quantities.end());
    EXPECT_EQ((std::vector<std::string>{"2", "250", "3"}), quantities) << batch;
    for (const std::string& side : Values(batch, 17))
        EXPECT_EQ("S", side);
}

TEST_F(BulkTicketSend, AutoClearOffKeepsEveryRowCancelSendsNothingAndARowsOwnButtonSendsOnlyIt)
{
    ASSERT_NO_FATAL_FAILURE(Open(false));
    std::vector<TOrderForm> tickets = {Order("2330", 1), Order("2317", 2), Order("2330", 3)};
    Fill('A', tickets);
    TList* box = form_->Box('A');
    WhenListShows([&](TfrmBulkTicketList* list) {
        list->checkboxClearBatch->click();
        list->BtnYes->click();
    });
    form_->btnBulkTicketClick(nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Batches().size() == 1; }));
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Quantities(box));
    EXPECT_EQ((std::vector<int>{1, 1, 1}), Flags(box));
    EXPECT_FALSE(ClearSetting());

    // The next list starts unticked; ticked and then cancelled, nothing goes and the setting stays.
    bool startedTicked = true;
    WhenListShows([&](TfrmBulkTicketList* list) {
        startedTicked = list->checkboxClearBatch->Checked();
        list->checkboxClearBatch->click();
        list->BtnNo->click();
    });
    form_->btnBulkTicketClick(nullptr);
    EXPECT_FALSE(startedTicked);
    EXPECT_EQ(nullptr, frmBulkTicketList);
    EXPECT_EQ(1u, Batches().size());
    EXPECT_FALSE(ClearSetting());
    EXPECT_EQ(3, box->Count());

    // A row's own send button with auto-clear on: that row goes, the others stay unchecked.
    WhenListShows([&](TfrmBulkTicketList* list) {
        list->checkboxClearBatch->click();
        list->BtnYes->click();
    });
    form_->SendBatchFromList(1);
    ASSERT_TRUE(PumpUntil([&] { return Batches().size() == 2; }));
    EXPECT_EQ((std::vector<std::string>{"2"}), Values(Batches()[1], 14));
    EXPECT_EQ((std::vector<int>{1, 3}), Quantities(box));
    EXPECT_EQ((std::vector<int>{0, 0}), Flags(box));
    // An unchecked row sends nothing and says so.
    form_->SendBatchFromList(0);
    EXPECT_EQ((std::vector<std::string>{"下單訊息(M) - 批次下單|無委託單可下單，請勾選委託單！"}), shown_);
}

TEST_F(BulkTicketSend, OneAccountNotLoggedInAmongTenSendsNothingAndEachMissingAccountIsNamedOnce)
{
    ASSERT_NO_FATAL_FAILURE(Open(false));
    std::vector<TOrderForm> tickets;
    for (int i = 0; i < 6; ++i)
        tickets.push_back(Order("2330", i + 1));
    // 222 begins 2222222: it still gets its own line.
    for (const char* missing : {"2222222", "2222222", "222", "2222222"})
        tickets.push_back(Order("2317", 1, 'C', missing));
    Fill('A', tickets);
    bool listShown = false;
    WhenListShows([&](TfrmBulkTicketList* list) {
        listShown = true;
        list->BtnNo->click();
    });
    form_->btnBulkTicketClick(nullptr);
    EXPECT_FALSE(listShown);
    EXPECT_EQ((std::vector<std::string>{
                  "批次下單訊息 - 無法轉入委託清單|登入帳號中找不到:\r9A95-2222222\r9A95-222\r等批次商品帳號!"}),
              shown_);
    QApplication::processEvents();
    EXPECT_TRUE(Batches().empty());
    EXPECT_EQ(10, form_->Box('A')->Count());
    EXPECT_FALSE(form_->Sending());
}

TEST_F(BulkTicketSend, AChaseRowIsRepricedWithItsCancelQuantityInSharesAndHandedToBookKeep)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    records::AccountHeader header{};
    std::strcpy(header.BranchCode, "9A95");
    std::strcpy(header.AccountNo, "1111111");
    header.AccountType = 'T';
    records::AccountRecord* account = brokerlink::OrderAccount(&header);
    ASSERT_NE(nullptr, account);
    // Two reported orders: 2330, whose symbol has a unit of 1,000, and one the reference data
    // does not know, whose unit is 1,000 as well.
    records::EntrustRecord mains[2]{};
    records::ReportEntry entries[2]{};
    const char* symbols[] = {"2330", "9999"};
    for (int i = 0; i < 2; ++i) {
        std::strcpy(mains[i].OrderNo, i == 0 ? "A0001" : "A0002");
        std::strcpy(mains[i].Symbol, symbols[i]);
        mains[i].Side = 'B';
        mains[i].ProductClass = 'C';
        mains[i].TradeType = '0';
        entries[i].Main = &mains[i];
        entries[i].Account = account;
    }
    TOrderForm first = Order("2330", 3);
    TOrderForm second = Order("9999", 2);
    first.FunctionCode = second.FunctionCode = 'C';
    form_->AddReportRow(&first, nullptr, &entries[0]);
    form_->AddReportRow(&second, nullptr, &entries[1]);
    TList* box = form_->Box(17);
    ASSERT_EQ(2, box->Count());
    for (void* item : box->Items())
        static_cast<TAG_BULKTICKETDATA*>(item)->Flag = 1;
    ASSERT_EQ(box, form_->CurrentBox());
    // The first row's price changed from 600 to 605 in the grid: the re-pricing carries the
    // price the row had first.
    TAdvColumnGrid* grid = form_->advGridBatch;
    int change = -1;
    for (int c = 0; c < grid->ColCount(); ++c)
        if (BoardKind(grid, c) == 2)
            change = c;
    ASSERT_GE(change, 0);
    records::TQuoteSymbolRecord quote{};
    form_->SymbolLookup = [&](const records::TSymbolKey*) { return &quote; };
    form_->ChangeDialog = [](records::TModDelRequest* r) {
        std::strcpy(r->NewPrice, "605");
        return 1;
    };
    auto* firstRow = static_cast<TAG_BULKTICKETDATA*>(box->Items(0));
    ASSERT_EQ(firstRow, grid->Objects(0, 1));
    form_->advGridBatchButtonClick(grid, change, 1);
    ASSERT_EQ("605", firstRow->Ticket->Price.bytes);
    ASSERT_EQ("600", form_->SavedFirstPrice(firstRow->Ticket));
    const TOrderForm* changed = firstRow->Ticket; // compared by address only once freed
    WhenListShows([&](TfrmBulkTicketList* list) { list->BtnYes->click(); });
    form_->btnBulkTicketClick(nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Batches().size() == 1; })) << (shown_.empty() ? "" : shown_[0]);
    const std::string batch = Batches()[0];
    EXPECT_EQ((std::vector<std::string>{"A0002", "A0001"}), Values(batch, 9));
    const std::vector<std::string> prices = Values(batch, 16);
    ASSERT_EQ(2u, prices.size());
    EXPECT_NE(std::string::npos, prices[1].find("600")) << prices[1];
    EXPECT_EQ((std::vector<std::string>{"2000", "3000"}), Values(batch, 15));
    EXPECT_EQ((std::vector<std::string>{"0", "0"}), Values(batch, 14));
    // BookKeep keeps the re-pricing ticket of each order.
    TOrderForm* kept = bookkeep::GetOrdFormObj(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(&entries[0])));
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(3000, kept->CancelQty);
    EXPECT_EQ(0, kept->OrderQty);
    EXPECT_EQ('A', kept->OrderKind1);
    // Auto-clear freed the rows, and the saved first price went with its ticket.
    EXPECT_EQ(0, box->Count());
    EXPECT_TRUE(form_->SavedFirstPrice(const_cast<TOrderForm*>(changed)).empty());
}

class BulkTicketSendWithoutList : public BulkTicketSend {
protected:
    // The shipped list with its item 4, NoEntrustPrompt, switched on (items keep the file's order).
    void PrepareRoot() override
    {
        std::ifstream in(Root.Path() + "CommonLib/OrderInitialSetup/OrderSetupList_d.ini");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t section = text.find("[NoEntrustPrompt]");
        const std::size_t enabled = text.find("Enabled=", section);
        ASSERT_NE(std::string::npos, enabled);
        text[enabled + 8] = '1';
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupList.ini", text);
    }
};

TEST_F(BulkTicketSendWithoutList, SetUpItemFourSendsWithoutTheListAndAMultiplierOfOne)
{
    Setting("VenderProperty", "ShowVKNBatchMode", "1");
    ASSERT_NO_FATAL_FAILURE(Open(false));
    std::vector<TOrderForm> tickets = {Order("2330", 2), Order("2317", 5)};
    Fill('A', tickets);
    bool listShown = false;
    WhenListShows([&](TfrmBulkTicketList* list) {
        listShown = true;
        list->BtnNo->click();
    });
    form_->btnBulkTicketClick(nullptr);
    EXPECT_FALSE(listShown);
    EXPECT_EQ(nullptr, frmBulkTicketList);
    ASSERT_TRUE(PumpUntil([&] { return Batches().size() == 1; }));
    EXPECT_EQ((std::vector<std::string>{"5", "2"}), Values(Batches()[0], 14));
    EXPECT_EQ(1, form_->LastMultiplier());
    EXPECT_EQ(0, form_->Box('A')->Count());
}

TEST_F(BulkTicketSend, ARefusedBatchOrAFlushThatDidNotGoClearsNothingAndSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(Open(false));
    std::vector<TOrderForm> tickets = {Order("2330", 1), Order("2317", 2)};
    Fill('A', tickets);
    TList* box = form_->Box('A');
    // Another batch is open already: 301, nothing sent, every row kept.
    ASSERT_EQ(0, brokerlink::BulkTicketBegin());
    WhenListShows([&](TfrmBulkTicketList* list) { list->BtnYes->click(); });
    form_->btnBulkTicketClick(nullptr);
    ASSERT_EQ(1u, shown_.size());
    EXPECT_NE(std::string::npos, shown_[0].find("301")) << shown_[0];
    EXPECT_EQ(2, box->Count());
    ASSERT_EQ(0, brokerlink::BulkTicketEnd());
    QApplication::processEvents();
    EXPECT_TRUE(Batches().empty());

    // The link drops after the last order was collected: the flush fails (309), the box keeps
    // both rows, and one message gives the counts and the code.
    auto realOpen = brokerlink::BatchOpenNewOrder;
    int calls = 0;
    static std::function<void()> afterSecond;
    afterSecond = [&] {
        server_.Drop();
        ASSERT_TRUE(PumpUntil([&] { return !brokerlink::OnLine(); }));
    };
    static decltype(brokerlink::BatchOpenNewOrder) real;
    static int* counter;
    real = realOpen;
    counter = &calls;
    brokerlink::BatchOpenNewOrder = [](const records::AccountHeader* a, records::TOrderRecord* o,
                                       records::ReportEntry** e) -> std::int32_t {
        const std::int32_t code = real(a, o, e);
        if (++*counter == 2)
            afterSecond();
        return code;
    };
    WhenListShows([&](TfrmBulkTicketList* list) { list->BtnYes->click(); });
    shown_.clear();
    form_->btnBulkTicketClick(nullptr);
    brokerlink::BatchOpenNewOrder = realOpen;
    EXPECT_EQ(2, calls);
    ASSERT_EQ(1u, shown_.size());
    EXPECT_NE(std::string::npos, shown_[0].find("交付 2 筆, 被拒 0 筆, 代碼 309")) << shown_[0];
    EXPECT_EQ((std::vector<int>{1, 2}), Quantities(box));
    EXPECT_EQ((std::vector<int>{1, 1}), Flags(box));
    EXPECT_TRUE(Batches().empty());
    // The failed end closed the batch: the next send may begin one.
    EXPECT_EQ(0, brokerlink::BulkTicketBegin());
    EXPECT_EQ(0, brokerlink::BulkTicketEnd());
}

TEST_F(BulkTicketSend, AReloadDuringTheListWaitsForTheSendToEnd)
{
    ASSERT_NO_FATAL_FAILURE(Open(false));
    std::vector<TOrderForm> tickets = {Order("2330", 1), Order("2317", 2), Order("2330", 3)};
    Fill('A', tickets);
    TList* box = form_->Box('A');
    static_cast<TAG_BULKTICKETDATA*>(box->Items(2))->Flag = 0;
    const std::vector<void*> before = box->Items();
    bool deferred = false;
    bool sameRows = false;
    WhenListShows([&](TfrmBulkTicketList* list) {
        SendMessage(form_->Handle(), WM_BOOKKEEPNOTICE, NoticeKind(9, 1), -1);
        deferred = form_->ReloadPending();
        sameRows = box->Items() == before;
        list->BtnYes->click();
    });
    form_->btnBulkTicketClick(nullptr);
    EXPECT_TRUE(deferred);
    EXPECT_TRUE(sameRows);
    ASSERT_TRUE(PumpUntil([&] { return Batches().size() == 1; }));
    EXPECT_EQ((std::vector<std::string>{"2", "1"}), Values(Batches()[0], 14));
    // The reload ran after the send, over the saved box that kept the unchecked row.
    EXPECT_FALSE(form_->ReloadPending());
    EXPECT_EQ((std::vector<int>{3}), Quantities(form_->Box('A')));

    // The clear behind ClearBulkTicketForm waits the same way, then empties the boxes.
    box = form_->Box('A');
    SetFlags(box, {1});
    bool clearWaited = false;
    WhenListShows([&](TfrmBulkTicketList* list) {
        form_->SaveAndClear();
        clearWaited = form_->ReloadPending() && box->Count() == 1;
        list->BtnNo->click();
    });
    form_->btnBulkTicketClick(nullptr);
    EXPECT_TRUE(clearWaited);
    EXPECT_FALSE(form_->ReloadPending());
    EXPECT_EQ(0, form_->Box('A')->Count());
    EXPECT_FALSE(std::filesystem::exists(BatchFolder() + "BatchFile_A.dat"));
}

class BulkTicketSendVkn : public BulkTicketSend { };

TEST_F(BulkTicketSendVkn, SevenRowsCountInThreePlacesAndThePageKeysPageTheList)
{
    // The VKN mode's shorter list holds fewer rows a page than seven.
    Setting("VenderProperty", "ShowVKNBatchMode", "1");
    ASSERT_NO_FATAL_FAILURE(Open(false));
    std::vector<TOrderForm> tickets;
    for (int i = 0; i < 7; ++i)
        tickets.push_back(Order("2330", i + 1));
    Fill('A', tickets);
    std::vector<std::string> pages;
    std::string count;
    std::vector<std::string> unbound{"-"};
    WhenListShows([&](TfrmBulkTicketList* list) {
        unbound = formbuilder::UnboundHandlers(list);
        count = list->LabelReportCount->Caption();
        pages.push_back(list->LabelReportPage->Caption());
        list->FormShortCut(34, false); // Page Down
        pages.push_back(list->LabelReportPage->Caption());
        list->FormShortCut(33, false); // Page Up
        pages.push_back(list->LabelReportPage->Caption());
        bool handled = false;
        list->advGridMouseWheelDown(handled);
        EXPECT_TRUE(handled);
        pages.push_back(list->LabelReportPage->Caption());
        list->BtnNo->click();
    });
    form_->btnBulkTicketClick(nullptr);
    EXPECT_TRUE(unbound.empty());
    EXPECT_EQ("您目前選擇  7筆委託做為下單，確定要委託下單嗎?", count);
    ASSERT_EQ(4u, pages.size());
    EXPECT_EQ("1/2頁", pages[0]);
    EXPECT_EQ("2/2頁", pages[1]);
    EXPECT_EQ("1/2頁", pages[2]);
    EXPECT_EQ("2/2頁", pages[3]);
}

TEST_F(BulkTicketSendVkn, AMultiplierOfThreeSendsSixAndATypedOneIsCheckedAtTheConfirmation)
{
    Setting("VenderProperty", "ShowVKNBatchMode", "1");
    ASSERT_NO_FATAL_FAILURE(Open(false));
    std::vector<TOrderForm> tickets = {Order("2330", 2)};
    Fill('A', tickets);
    bool panels = false;
    std::string amounts;
    std::string refusedTyped;
    bool stayedOpen = false;
    WhenListShows([&](TfrmBulkTicketList* list) {
        panels = list->PanelMultiply->isVisibleTo(list) && list->PanelAmount->isVisibleTo(list);
        amounts = list->LabelPrice->Caption();
        list->UpDown1->Step(btNext);
        list->UpDown1->Step(btNext);
        amounts += " " + list->LabelPrice->Caption();
        const QImage picture = list->grab().toImage();
        EXPECT_TRUE(picture.save(QString::fromStdString((TestsFolder() / "bulkticketlist-vkn.png").string())));
        // Typed past the up-down: refused at the confirmation, the accepted value back.
        list->Edit1->SetText("12");
        list->BtnYes->click();
        refusedTyped = shown_.empty() ? "" : shown_.back();
        stayedOpen = frmBulkTicketList == list && list->Modal();
        EXPECT_EQ("3", list->Edit1->Text());
        // The box keeps its row, so that what the multiplier did to it can be seen.
        if (list->checkboxClearBatch->Checked())
            list->checkboxClearBatch->click();
        list->BtnYes->click();
    });
    form_->btnBulkTicketClick(nullptr);
    EXPECT_TRUE(panels);
    EXPECT_EQ("1,200 3,600", amounts);
    EXPECT_EQ("下單訊息(M) - 委託清單提示|數值格式錯誤！", refusedTyped);
    EXPECT_TRUE(stayedOpen);
    ASSERT_TRUE(PumpUntil([&] { return Batches().size() == 1; }));
    EXPECT_EQ((std::vector<std::string>{"6"}), Values(Batches()[0], 14));
    EXPECT_EQ(3, form_->LastMultiplier());
    // Only what went was multiplied: the box's own ticket still holds 2.
    EXPECT_EQ((std::vector<int>{2}), Quantities(form_->Box('A')));
}

TEST_F(BulkTicketSendVkn, TheLotLimitsRefuseAMultiplierAndTheHotKeysNeedSendHotKey)
{
    Setting("VenderProperty", "ShowVKNBatchMode", "1");
    ASSERT_NO_FATAL_FAILURE(Open(false));
    std::vector<TOrderForm> tickets = {Order("2330", 200000, 'C'), Order("2330", 600, 'D')};
    Fill('A', tickets);
    TList* box = form_->Box('A');
    struct Case {
        int row; // the one row checked
        std::vector<int> multipliers; // stepped to in turn
        std::vector<int> accepted;
        const char* message;
    };
    const Case cases[] = {
        {0, {2, 3}, {2, 2}, "普通/定盤 委託數量上限為499000股,請\n重新確認！"},
        {1, {2}, {1}, "零股委託數量上限為999股,請\n重新確認！"},
    };
    for (const Case& c : cases) {
        SetFlags(box, {c.row == 0, c.row == 1});
        shown_.clear();
        std::vector<int> accepted;
        int result = 0;
        WhenListShows([&](TfrmBulkTicketList* list) {
            for (std::size_t i = 0; i < c.multipliers.size(); ++i) {
                list->UpDown1->Step(btNext);
                accepted.push_back(list->Multiplier());
                EXPECT_EQ(std::to_string(list->Multiplier()), list->Edit1->Text());
            }
            // Escape and Ctrl+3 do nothing without SendHotKey; Page Down always pages.
            list->FormShortCut(27, false);
            list->FormShortCut(51, true);
            list->FormShortCut(34, false);
            result = list->Modal() ? 0 : -1;
            Setting("Property", "SendHotKey", "1");
            list->FormShortCut(27, false);
            Setting("Property", "SendHotKey", "0");
        });
        form_->btnBulkTicketClick(nullptr);
        EXPECT_EQ(c.accepted, accepted) << c.row;
        EXPECT_EQ(0, result) << c.row;
        EXPECT_EQ((std::vector<std::string>{std::string("下單訊息(M) - 委託清單提示|") + c.message}), shown_) << c.row;
    }
    // Cancelled both times: nothing went.
    QApplication::processEvents();
    EXPECT_TRUE(Batches().empty());
    EXPECT_EQ(2, box->Count());
}

} // namespace

} // namespace bulkticketsend_test
