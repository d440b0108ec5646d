// The batch form's live prices against the real PriceLink, loaded from the build's application
// root and logged in to the loopback test quote server: paging a 60-row box keeps only the
// symbols of the page registered (the server counts the subscribe and unsubscribe frames), a
// format-1 update rewrites the price cell of its rows (widening a column too narrow for it), and
// an odd-lot ticket prices its base.
#include "modules/bulkticket/shared/tests/reportgridfixture.h"

#include "common/contracts/quotenotices.h"
#include "common/net/connectmanager.h"
#include "common/quotes/symbol.h"
#include "common/records/quoterecords.h"
#include "platform/core/messages.h"
#include "testsupport/quoteserver.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

namespace batchprices_test {

namespace {

using plat::test::PumpUntil;
using plat::test::QuoteServer;
using plat::test::QuoteSubscription;
using reportgridfixture::TFixtureBatchRow;

// Read once at static initialisation. An unset variable becomes an empty string, because building
// a std::string from a null pointer is undefined; SetUp then stops on the empty root.
const std::string g_appRoot = std::getenv("VANTORO_APP_ROOT") ? std::getenv("VANTORO_APP_ROOT") : "";

// Each test gets its own loopback server and a fresh login. Symbol fills the quote store through
// real trade frames, ShowBox puts tickets on the grid, and Subscribed reads back what the server
// received.
class BatchPrices : public reportgridfixture::ReportGridTest {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(g_appRoot.empty());
        // Set before the quote library is loaded, so that per-user settings resolve inside the
        // temporary root; TearDown unsets it again for the tests that follow.
        setenv("XDG_CONFIG_HOME", (root_.Path() + "userconfig").c_str(), 1);
        reportgridfixture::ReportGridTest::SetUp();
        server_.ServeLogins({});
        quote_ = std::make_unique<TQuoteInterface>(g_appRoot + "/CommonLib");
        // The pricelink entries are function pointers, so a failed binding stops here instead of
        // calling through null below.
        ASSERT_NE(pricelink::Execute, nullptr);
        // Runs while messages are pumped and counts only accepted logins; a refused login leaves
        // the counter at 0 and the last wait in SetUp fails.
        main_ = plat::CreateMessageTarget([this](HWND, UINT m, WPARAM, LPARAM l) -> LRESULT {
            if (m == WM_QUOTEUPDATE && l == QuoteNotice(quotenotice::LoginResult, quotenotice::LoginAccepted))
                ++loggedIn_;
            return 0;
        });
        pricelink::SetParentHandle(main_);
        pricelink::OpenAcctInfo(main_);
        pricelink::Execute();
        pricelink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
        ASSERT_TRUE(server_.WaitForClient(1));
        records::TQuoteLoginRecord login{};
        std::strcpy(login.UserId, "user01");
        std::strcpy(login.Password, "pw123");
        std::strcpy(login.Software, "SW01");
        // LoginServer is retried, with messages pumped between tries, until it returns 0. The
        // login's outcome arrives separately as a notice, hence the second wait.
        ASSERT_TRUE(PumpUntil([&] { return pricelink::LoginServer(&login) == 0; }));
        ASSERT_TRUE(PumpUntil([&] { return loggedIn_ > 0; }));
    }
    void TearDown() override
    {
        // The adapter goes first, while the quote library and the grid it was built on still
        // exist.
        adapter_.reset();
        // TearDown also runs after a fatal failure in SetUp, and quote_ is still null if that came
        // before the library was loaded.
        if (quote_) {
            pricelink::CloseAcctInfo(main_);
            pricelink::Terminate();
            quote_.reset();
        }
        DestroyWindow(main_);
        reportgridfixture::ReportGridTest::TearDown();
        unsetenv("XDG_CONFIG_HOME");
    }
    // A trade frame puts the symbol into the quote store.
    records::TQuoteSymbolRecord* Symbol(const std::string& code, std::uint32_t last)
    {
        // Field 4 carries the price that the live price column later shows.
        EXPECT_TRUE(server_.Send(QuoteServer::RealTimeFrame(1, code, 0, QuoteServer::Field(4, last, 4))));
        records::TSymbolKey key{1, 0xFFFF, {}};
        std::strcpy(key.sno, code.c_str());
        records::TQuoteSymbolRecord* found = nullptr;
        // The predicate stores each lookup in found, so a timeout returns null with only a
        // non-fatal failure; callers assert on the result.
        EXPECT_TRUE(PumpUntil([&] { return (found = pricelink::FindSymbol(&key)) != nullptr; })) << code;
        return found;
    }
    // Codes of the frames received since the last ClearFrames: action 0 subscribes, -1
    // unsubscribes. Repeats are kept, so the size counts frames, and sorting makes the result
    // independent of arrival order.
    std::vector<std::string> Subscribed(int action) const
    {
        std::vector<std::string> codes;
        for (const QuoteSubscription& s : server_.Subscriptions())
            if (s.action == action && s.kind == 1)
                codes.push_back(s.code);
        std::sort(codes.begin(), codes.end());
        return codes;
    }
    // Half-open range: Codes(0, 10) gives "1100" to "1109", sorted as text to compare equal with
    // Subscribed.
    static std::vector<std::string> Codes(int from, int to)
    {
        std::vector<std::string> codes;
        for (int i = from; i < to; ++i)
            codes.push_back(std::to_string(1100 + i));
        std::sort(codes.begin(), codes.end());
        return codes;
    }
    // A box of tickets for 1100, 1101, ...; board 16 with the live price in column 1.
    void ShowBox(int rows)
    {
        Board(16, {45, 51, 9});
        for (int i = 0; i < rows; ++i) {
            // box_ keeps pointers to these rows, and a deque's emplace_back leaves existing
            // elements where they are.
            TFixtureBatchRow& r = batch_.emplace_back();
            r.ticket.Exchange = 1;
            r.ticket.SubExchange = -1;
            r.ticket.ProductClass = 'S';
            r.ticket.Symbol = records::CodePageText(std::to_string(1100 + i));
            box_.Add(&r.row);
        }
        adapter_ = std::make_unique<TApBatchReport>(grid_.get(), nullptr, 0);
        adapter_->CreateGrid();
        adapter_->SelectBoard(16);
        // The row height is asked for once the board is selected, and the grid is sized before
        // SetData so that the first fill already works with ten rows to a page.
        FitRows(10, adapter_->Engine()->RowHeightForLines(1));
        adapter_->SetData(&box_, 0, true);
    }

    plat::test::TempAppRoot root_;
    QuoteServer server_;
    std::unique_ptr<TQuoteInterface> quote_;
    HWND main_ = 0;
    int loggedIn_ = 0;
    std::deque<TFixtureBatchRow> batch_;
    TList box_;
    std::unique_ptr<TApBatchReport> adapter_;
};

TEST_F(BatchPrices, PagingKeepsOnlyThePageRegisteredAndUpdatesRewriteThePrice)
{
    for (int i = 0; i < 60; ++i)
        ASSERT_NE(nullptr, Symbol(std::to_string(1100 + i), 100 + std::uint32_t(i)));
    // Drops whatever the set-up caused, so the counts below start with the box itself.
    server_.ClearFrames();
    ShowBox(60);
    ASSERT_EQ(10, adapter_->Engine()->RowsPerPage());
    EXPECT_EQ("100", grid_->Cells(1, 1));
    EXPECT_EQ("109", grid_->Cells(1, 10));
    ASSERT_TRUE(server_.WaitUntil([&] { return Subscribed(0).size() == 10; }));
    EXPECT_EQ(Codes(0, 10), Subscribed(0));

    adapter_->NextPage();
    // The counts accumulate: page 2 adds ten subscriptions to the first ten, making 20, while the
    // ten codes of page 1 are unsubscribed.
    ASSERT_TRUE(server_.WaitUntil([&] { return Subscribed(-1).size() == 10 && Subscribed(0).size() == 20; }));
    EXPECT_EQ(Codes(0, 10), Subscribed(-1));
    EXPECT_EQ("110", grid_->Cells(1, 1)); // 1110
    adapter_->LastPage();
    ASSERT_TRUE(server_.WaitUntil([&] { return Subscribed(-1).size() == 20 && Subscribed(0).size() >= 21; }));

    // A trade of a shown symbol rewrites its price cell; one of a symbol no longer shown does not.
    server_.ClearFrames();
    adapter_->FirstPage();
    ASSERT_TRUE(server_.WaitUntil([&] { return Subscribed(0).size() == 10; }));
    // 1103 is the fourth ticket and row 0 is the header, so its price is in row 4; row 1 must keep
    // 100.
    ASSERT_TRUE(server_.Send(QuoteServer::RealTimeFrame(1, "1103", 0, QuoteServer::Field(4, 345, 4))));
    EXPECT_TRUE(PumpUntil([&] { return grid_->Cells(1, 4) == "345"; })) << grid_->Cells(1, 4);
    EXPECT_EQ("100", grid_->Cells(1, 1));
}

TEST_F(BatchPrices, APriceWiderThanItsColumnWidensItAndANarrowerOneKeepsTheWidth)
{
    ASSERT_NE(nullptr, Symbol("1100", 1));
    ShowBox(1);
    ASSERT_EQ("1", grid_->Cells(1, 1));
    const int sized = grid_->ColWidths(1);
    // The assertion below proves that this text does not fit the starting width; otherwise the
    // test could pass without any widening.
    const std::string wide = "123456789";
    // Text needs its margins each side to show uncut.
    ASSERT_GT(grid_->TextWidth(wide) + 4, sized);

    ASSERT_TRUE(server_.Send(QuoteServer::RealTimeFrame(1, "1100", 0, QuoteServer::Field(4, 123456789, 4))));
    ASSERT_TRUE(PumpUntil([&] { return grid_->Cells(1, 1) == wide; })) << grid_->Cells(1, 1);
    const int grown = grid_->ColWidths(1);
    EXPECT_LE(grid_->TextWidth(wide) + 4, grown);

    ASSERT_TRUE(server_.Send(QuoteServer::RealTimeFrame(1, "1100", 0, QuoteServer::Field(4, 2, 4))));
    // Waiting for the new text first ensures the width is compared after the narrower price was
    // written.
    ASSERT_TRUE(PumpUntil([&] { return grid_->Cells(1, 1) == "2"; })) << grid_->Cells(1, 1);
    EXPECT_EQ(grown, grid_->ColWidths(1));
}

// All three tickets carry the same symbol "_2330", so the product class alone decides: D and L
// show the base's 580, S shows the odd lot's own 579.
TEST_F(BatchPrices, OddLotTicketsPriceTheirBase)
{
    records::TQuoteSymbolRecord* stock = Symbol("2330", 580);
    records::TQuoteSymbolRecord* oddLot = Symbol("_2330", 579);
    ASSERT_TRUE(stock && oddLot);
    Board(16, {51, 9, 45}); // the row objects live in columns 1 and 2
    const char classes[] = {'D', 'L', 'S'};
    for (char productClass : classes) {
        TFixtureBatchRow& r = batch_.emplace_back();
        r.ticket.Exchange = 1;
        r.ticket.SubExchange = -1;
        r.ticket.ProductClass = productClass;
        r.ticket.Symbol = records::CodePageText("_2330");
        box_.Add(&r.row);
    }
    adapter_ = std::make_unique<TApBatchReport>(grid_.get(), nullptr, 0);
    adapter_->SelectBoard(16);
    FitRows(5, adapter_->Engine()->RowHeightForLines(1));
    adapter_->SetData(&box_, 0, true);
    const TSymbol odd(oddLot);
    // Compares record pointers, confirming that the store itself links the odd lot to the 2330
    // record expected in the cells below.
    ASSERT_EQ(stock, odd.GetBaseSymbolRecord());
    EXPECT_EQ(stock, grid_->Objects(1, 1));
    EXPECT_EQ(stock, grid_->Objects(1, 2));
    EXPECT_EQ(oddLot, grid_->Objects(1, 3));
    EXPECT_EQ("580", grid_->Cells(0, 1));
    EXPECT_EQ("579", grid_->Cells(0, 3));
    // This cell holds the live price column's index: 0 here, as kind 51 comes first on the board,
    // and -1 on a board without that column.
    EXPECT_EQ(0, reinterpret_cast<std::intptr_t>(grid_->Objects(2, 1)));
}

} // namespace

} // namespace batchprices_test
