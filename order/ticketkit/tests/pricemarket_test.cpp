// The reference-price ladder and table as an order form opens them for 2330, through the real
// TicketKit exports, with the local market running in this process: the demonstration user logged
// in to its quotes through PriceLink and to its orders through BrokerLink, whose order symbols and
// tick tables the forms read.
#include "order/ticketkit/formpriceref.h"
#include "order/ticketkit/formpricetable.h"

#include "testsupport/localmarket/localmarket.h"
#include "testsupport/localmarketlogin.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/ordernotices.h"
#include "common/contracts/quotenotices.h"
#include "common/net/connectmanager.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/ticketrequests.h"
#include "components/colorbutton.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "testsupport/modulewindows.h"
#include "testsupport/orderlinkfixture.h"
#include "testsupport/testkit.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace pricemarket_test {

namespace {

using plat::test::PumpUntil;

// The exchange's stock ticks in hundredths: 0.01, 0.05, 0.1, 0.5, 1 and 5 from 10, 50, 100, 500
// and 1000.
std::int64_t StockTick(std::int64_t cents)
{
    return cents < 1000 ? 1 : cents < 5000 ? 5 : cents < 10000 ? 10 : cents < 50000 ? 50 : cents < 100000 ? 100 : 500;
}
std::int64_t Cents(const std::string& text)
{
    return std::llround(std::stod(text) * 100);
}
std::string PriceOf(std::int64_t cents)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", cents / 100.0);
    return text;
}

class TicketKitLocalMarket : public plat::test::OrderRootFixture {
protected:
    void SetUp() override
    {
        plat::test::WriteLocalMarketSettings(Root);
        localmarket::Options o = plat::test::LocalMarketDay(LOCALMARKET_DATA);
        market_ = std::make_unique<localmarket::LocalMarket>(o);
        ASSERT_TRUE(market_->Ok()) << market_->Error();

        ASSERT_NO_FATAL_FAILURE(OpenDeskHost(
            {"CommonLib/DeskApi.so", "CommonLib/TicketPrefs.so", "CommonLib/BookKeep.so", "CommonLib/BrokerLink.so",
             "CommonLib/PriceLink.so", "CommonLib/TongueBox.so", "CommonLib/TicketKit.so", "Language"}));
        ASSERT_TRUE(Root.CopyFromBuildRoot("Icons/Checked_Aqua.bmp"));
        ASSERT_NO_FATAL_FAILURE(LoadPrefs());

        window_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == WM_ORDERNOTICE)
                notices_.emplace_back(w, l);
            if (msg == WM_QUOTEUPDATE) {
                quoteAccepted_ += (l & 0xFFFF) == QuoteNotice(14, 25);
                quoteConnected_ += (l & 0xFFFF) == QuoteNotice(90, 1);
            }
            return 0;
        });
        ASSERT_NO_FATAL_FAILURE(plat::test::LogInLocalOrders(Root, *market_, window_, order_));
        // The stock symbols and the tick tables in whole.
        ASSERT_TRUE(
            PumpUntil([&] { return Notices(NoticeKind(2, 105), 1) > 0 && Notices(NoticeKind(2, 14), -1) >= 2; }));

        ASSERT_NO_FATAL_FAILURE(plat::test::LogInLocalQuotes(
            Root, *market_, window_, quote_, [this] { return quoteConnected_ > 0; },
            [this] { return quoteAccepted_ > 0; }));
        platform_ = std::make_unique<TVantoroPlatform>(std::string());
        bookkeep_ = std::make_unique<TBookKeepInterface>();
        ASSERT_TRUE(bookkeep::GetOrdExchange);

        const records::TSymbolKey key{1, 0, "2330"};
        Symbol = brokerlink::FindOrderSymbol(&key);
        ASSERT_NE(nullptr, Symbol);
        const records::TSymbolKey quoteKey{1, 0xFFFF, "2330"};
        ASSERT_TRUE(PumpUntil([&] { return (Quote = pricelink::FindSymbol(&quoteKey)) != nullptr; }));
        // Registered, the quote carries the day's reference and last prices.
        pricelink::RegisterSymbol(window_, Quote);
        ASSERT_TRUE(PumpUntil(
            [&] { return TSymbol(Quote).GetValue(fields::PREV) > 0 && TSymbol(Quote).GetValue(fields::LAST) > 0; }));

        Kit = LoadLibrary((Root.Path() + "CommonLib/TicketKit.so").c_str());
        ASSERT_NE(0u, Kit);
        CreatePriceRef = reinterpret_cast<decltype(CreatePriceRef)>(GetProcAddress(Kit, "CreatePriceRef"));
        CreatePriceTable = reinterpret_cast<decltype(CreatePriceTable)>(GetProcAddress(Kit, "CreatePriceTable"));
        IsPriceRefVisible = reinterpret_cast<decltype(IsPriceRefVisible)>(GetProcAddress(Kit, "IsPriceRefVisible"));
        IsPriceTableVisible =
            reinterpret_cast<decltype(IsPriceTableVisible)>(GetProcAddress(Kit, "IsPriceTableVisible"));
        Ladder = reinterpret_cast<TTFormPriceRef**>(GetProcAddress(Kit, "_TFormPriceRef"));
        Table = reinterpret_cast<TFormPriceTable**>(GetProcAddress(Kit, "_FormPriceTable"));
        ASSERT_TRUE(CreatePriceRef && CreatePriceTable && IsPriceRefVisible && IsPriceTableVisible && Ladder && Table);

        // The order form's stock price edit beside which the forms open.
        Pad = CreateForm<TForm>(nullptr);
        Pad->SetCaption("下單");
        Pad->SetBounds(200, 200, 300, 120);
        PriceEdit = new TEdit(Pad, Pad);
        PriceEdit->SetBounds(20, 40, 100, 24);
        Pad->Show();
    }

    void TearDown() override
    {
        if (Pad)
            Pad->Free();
        if (Kit)
            FreeLibrary(Kit);
        bookkeep_.reset();
        platform_.reset();
        plat::test::CloseLocalQuotes(quote_);
        plat::test::CloseLocalOrders(window_, order_);
        if (window_)
            DestroyWindow(window_);
        market_.reset();
        CloseDeskHost();
    }

    int Notices(WPARAM kind, LPARAM l) const { return plat::test::CountNotices(notices_, kind, l); }
    localmarket::Instrument Market2330() { return market_->TheMarket().Get(*market_->TheMarket().Find("2330")); }

    // Opens the ladder through the export; act runs inside its modal loop once it shows and must
    // close it. Answers whether act ran.
    bool OpenLadder(double centre, const std::function<void(TTFormPriceRef*)>& act, TEdit* fraction = nullptr,
                    records::SymbolRecord* symbol = nullptr)
    {
        bool acted = false;
        QTimer::singleShot(0, [&] {
            if (!PumpUntil([&] { return *Ladder && (*Ladder)->isVisible() && QApplication::activeWindow() == *Ladder; },
                           3000))
                return;
            acted = true;
            act(*Ladder);
        });
        EXPECT_TRUE(CreatePriceRef(nullptr, reinterpret_cast<TCustomEdit*>(PriceEdit),
                                   reinterpret_cast<TCustomEdit*>(fraction), symbol ? symbol : Symbol, centre));
        EXPECT_TRUE(PumpUntil([&] { return *Ladder == nullptr; }));
        return acted;
    }

    records::TPriceTableRequest Request(std::int32_t levels)
    {
        records::TPriceTableRequest r{};
        r.OrderSymbol = Symbol;
        r.Side = 'B';
        r.PriceEdit = reinterpret_cast<TCustomEdit*>(PriceEdit);
        r.Exchange = bookkeep::GetOrdExchange('C', Quote);
        r.TickBeat = brokerlink::FindTickBeat(1, Symbol->TickTableId, Symbol->PriceDate);
        r.MarketMode = 2;
        r.Levels = levels;
        r.Owner = Pad;
        return r;
    }
    TFormPriceTable* OpenTable(records::TPriceTableRequest& r)
    {
        EXPECT_TRUE(CreatePriceTable(nullptr, &r));
        if (!*Table)
            return nullptr;
        (*Table)->activateWindow();
        PumpUntil([&] { return QApplication::activeWindow() == *Table; }, 3000);
        return *Table;
    }
    void CloseTable()
    {
        if (*Table)
            QTest::keyClick(*Table, Qt::Key_Escape);
        EXPECT_TRUE(PumpUntil([&] { return *Table == nullptr; }));
    }

    HMODULE Kit = 0;
    bool (*CreatePriceRef)(TComponent*, TCustomEdit*, TCustomEdit*, records::SymbolRecord*, double) = nullptr;
    bool (*CreatePriceTable)(TComponent*, records::TPriceTableRequest*) = nullptr;
    bool (*IsPriceRefVisible)() = nullptr;
    bool (*IsPriceTableVisible)() = nullptr;
    TTFormPriceRef** Ladder = nullptr;
    TFormPriceTable** Table = nullptr;
    records::SymbolRecord* Symbol = nullptr;
    records::TQuoteSymbolRecord* Quote = nullptr;
    TForm* Pad = nullptr;
    TEdit* PriceEdit = nullptr;

    std::unique_ptr<localmarket::LocalMarket> market_;

private:
    std::unique_ptr<TOrderInterface> order_;
    std::unique_ptr<TQuoteInterface> quote_;
    std::unique_ptr<TVantoroPlatform> platform_;
    std::unique_ptr<TBookKeepInterface> bookkeep_;
    HWND window_ = 0;
    std::vector<std::pair<WPARAM, LPARAM>> notices_;
    int quoteAccepted_ = 0;
    int quoteConnected_ = 0;
};

// The 21 rows strictly fall from the top to the bottom, each on the tick grid of its band.
void ExpectLadderOnGrid(TTFormPriceRef* ladder, const std::string& label)
{
    std::int64_t previous = 0;
    for (int row = 0; row < TTFormPriceRef::RowCount; ++row) {
        const std::string text = ladder->Buttons[row]->Caption();
        ASSERT_FALSE(text.empty()) << label << " row " << row;
        const std::int64_t cents = Cents(text);
        EXPECT_EQ(0, cents % StockTick(cents)) << label << " row " << row << " " << text;
        if (row > 0) {
            EXPECT_LT(cents, previous) << label << " row " << row << " " << text;
        }
        previous = cents;
    }
}

// The order form's reference-price button opens the ladder on the market's last price; a click
// on a row writes that price and closes it.
TEST_F(TicketKitLocalMarket, LadderCentresOnTheLastPriceAndAClickWritesTheRow)
{
    // The order form passes the quote's last price when its price edit holds no number.
    const std::int64_t last = Market2330().last;
    ASSERT_GT(last, 0);
    EXPECT_EQ(last, std::llround(TSymbol(Quote).GetValue(fields::LAST) * 100));
    EXPECT_FALSE(IsPriceRefVisible());
    std::string picked;
    EXPECT_TRUE(OpenLadder(TSymbol(Quote).GetValue(fields::LAST), [&](TTFormPriceRef* ladder) {
        EXPECT_TRUE(IsPriceRefVisible());
        EXPECT_EQ(PriceOf(last), ladder->ButtonNow->Caption());
        EXPECT_EQ(std::string("參考價格"), ladder->Caption());
        ExpectLadderOnGrid(ladder, "last");
        // It opens beside the price edit.
        EXPECT_EQ(PriceEdit->mapToGlobal(QPoint(PriceEdit->width(), 0)).x(), ladder->x());
        modulewindows::Shot(ladder, "ticketkit_priceref.png");
        picked = ladder->Buttons[TTFormPriceRef::Side - 3]->Caption();
        QTest::mouseClick(ladder->Buttons[TTFormPriceRef::Side - 3], Qt::LeftButton);
    }));
    EXPECT_EQ(picked, PriceEdit->Text());
    EXPECT_EQ(Cents(picked), last + 3 * StockTick(last));
    EXPECT_FALSE(IsPriceRefVisible());
}

// Ladders across the band bounds of the stock ticks stay ordered and on the grids.
TEST_F(TicketKitLocalMarket, LaddersAcrossBandBoundsStayOnTheirGrids)
{
    for (double centre : {9.99, 49.95, 100.0, 1000.0, 10.0, 500.0}) {
        const std::string label = std::to_string(centre);
        EXPECT_TRUE(OpenLadder(centre, [&](TTFormPriceRef* ladder) {
            EXPECT_EQ(PriceOf(std::llround(centre * 100)), ladder->ButtonNow->Caption()) << label;
            ExpectLadderOnGrid(ladder, label);
            QTest::keyClick(ladder, Qt::Key_Escape);
        })) << label;
    }
    // Across 10: 9.99 steps up by 0.01 into 10.00 and on by 0.05.
    EXPECT_TRUE(OpenLadder(9.99, [&](TTFormPriceRef* ladder) {
        EXPECT_EQ("10.00", ladder->Buttons[TTFormPriceRef::Side - 1]->Caption());
        EXPECT_EQ("10.05", ladder->Buttons[TTFormPriceRef::Side - 2]->Caption());
        EXPECT_EQ("9.98", ladder->Buttons[TTFormPriceRef::Side + 1]->Caption());
        QTest::keyClick(ladder, Qt::Key_Escape);
    }));
}

// The arrows stop at the ends; a "--" left in the edit is emptied on a close without a choice;
// a symbol without centre or last price shows nothing; a missing edit is refused.
TEST_F(TicketKitLocalMarket, LadderEndsTheDashesAndNothingToShow)
{
    EXPECT_TRUE(OpenLadder(100, [&](TTFormPriceRef* ladder) {
        TColorButton* top = ladder->Buttons.front();
        TColorButton* bottom = ladder->Buttons.back();
        top->setFocus();
        QTest::keyClick(top, Qt::Key_Up);
        EXPECT_TRUE(top->hasFocus());
        QTest::keyClick(top, Qt::Key_Down);
        EXPECT_TRUE(ladder->Buttons[1]->hasFocus());
        bottom->setFocus();
        QTest::keyClick(bottom, Qt::Key_Down);
        EXPECT_TRUE(bottom->hasFocus());
        PriceEdit->SetText("--");
        QTest::keyClick(ladder, Qt::Key_Escape);
    }));
    EXPECT_EQ("", PriceEdit->Text());

    records::SymbolRecord idle = *Symbol;
    idle.LastPrice = 0;
    EXPECT_TRUE(CreatePriceRef(nullptr, reinterpret_cast<TCustomEdit*>(PriceEdit), nullptr, &idle, 0));
    EXPECT_EQ(nullptr, *Ladder);
    EXPECT_FALSE(CreatePriceRef(nullptr, nullptr, nullptr, Symbol, 0));
    EXPECT_FALSE(CreatePriceRef(nullptr, reinterpret_cast<TCustomEdit*>(PriceEdit), nullptr, nullptr, 0));
    EXPECT_EQ(nullptr, *Ladder);
}

// The table shows the market's limits, last price and book; a click writes the price.
TEST_F(TicketKitLocalMarket, TableShowsTheMarketsPricesAndAClickWritesOne)
{
    const localmarket::Instrument in = Market2330();
    EXPECT_FALSE(IsPriceTableVisible());
    records::TPriceTableRequest r = Request(5);
    TFormPriceTable* table = OpenTable(r);
    ASSERT_NE(nullptr, table);
    EXPECT_TRUE(IsPriceTableVisible());
    EXPECT_TRUE(table->HasFocusBitmap());
    EXPECT_EQ(PriceOf(in.ceiling), table->RectButton2->Caption());
    EXPECT_EQ(PriceOf(in.reference), table->RectButton3->Caption());
    EXPECT_EQ(PriceOf(in.floor), table->RectButton4->Caption());
    TSymbol quote(Quote);
    // The book comes after the table registered for it; the table follows it.
    EXPECT_TRUE(PumpUntil([&] { return *Table && table->BidPrice[0]->Caption() != "--"; }));
    EXPECT_EQ(Cents(table->RectButton5->Caption()), std::llround(quote.GetValue(fields::LAST) * 100));
    EXPECT_EQ(5, table->LevelsShown());
    for (int n = 0; n < TFormPriceTable::MaxLevels; ++n)
        EXPECT_EQ(n < 5, table->BidPrice[n]->isVisible()) << n;
    // Every shown price of the book lies on the stock grid.
    for (int n = 0; n < 5; ++n)
        for (TColorBitBtn* b : {table->BidPrice[n], table->AskPrice[n]})
            if (!b->Caption().empty() && b->Caption() != "市價" && b->Caption() != "--") {
                EXPECT_EQ(0, Cents(b->Caption()) % StockTick(Cents(b->Caption()))) << b->Caption();
            }
    EXPECT_EQ(std::string("台積電 2330"), table->Caption());
    modulewindows::Shot(table, "ticketkit_pricetable.png");

    // The flat price is the focused one; the focus bitmap shows on it.
    EXPECT_TRUE(table->RectButton3->hasFocus());
    EXPECT_FALSE(table->RectButton3->Glyph().isNull());
    const std::string last = table->RectButton5->Caption();
    QTest::mouseClick(table->RectButton5, Qt::LeftButton);
    EXPECT_TRUE(PumpUntil([&] { return *Table == nullptr; }));
    EXPECT_EQ(last, PriceEdit->Text());
}

// Level counts: above ten shows ten, 0 no book, a negative count the header alone.
TEST_F(TicketKitLocalMarket, TableLevels)
{
    struct TCase {
        std::int32_t levels;
        bool panel;
        int shown;
    } const cases[] = {{12, true, 10}, {0, false, 0}, {-1, true, 0}, {7, true, 7}};
    for (const TCase& c : cases) {
        records::TPriceTableRequest r = Request(c.levels);
        TFormPriceTable* table = OpenTable(r);
        ASSERT_NE(nullptr, table) << c.levels;
        EXPECT_EQ(c.panel, table->Panels[TFormPriceTable::PBidAsk]->Visible()) << c.levels;
        EXPECT_EQ(c.shown, table->LevelsShown()) << c.levels;
        for (int n = 0; c.panel && n < TFormPriceTable::MaxLevels; ++n)
            EXPECT_EQ(n < c.shown, table->BidPrice[n]->isVisibleTo(table->Panels[TFormPriceTable::PBidAsk]))
                << c.levels << " " << n;
        // The rows past the five levels of the book read "0.0".
        if (c.shown > 5) {
            EXPECT_EQ("0.0", table->BidPrice[5]->Caption());
        }
        CloseTable();
    }
}

// The panels by table kind for a trading, current stock with a quote.
TEST_F(TicketKitLocalMarket, TablePanelsByKind)
{
    using P = TFormPriceTable;
    struct TCase {
        int kind;
        std::uint8_t compound;
        bool panels[P::PanelCount]; // P0, market, MTL, limits, last, pivots, option, book
    } const cases[] = {
        {0, 0, {true, true, false, true, true, true, false, true}},
        {1, 0, {true, true, false, false, true, true, false, true}},
        {1, 1, {true, true, false, false, false, false, false, true}},
        {3, 0, {true, true, false, false, true, true, false, true}},
        {5, 0, {true, false, false, false, false, false, true, false}},
    };
    for (const TCase& c : cases) {
        PriceEdit->SetTag(c.kind);
        records::TPriceTableRequest r = Request(5);
        r.Compound = c.compound;
        TFormPriceTable* table = OpenTable(r);
        ASSERT_NE(nullptr, table) << c.kind;
        for (int i = 0; i < P::PanelCount; ++i)
            EXPECT_EQ(c.panels[i], table->Panels[i]->Visible()) << "kind " << c.kind << " panel " << i;
        CloseTable();
    }
    PriceEdit->SetTag(0);
}

// A refused request shows nothing; a table that loses the activation closes, and quote changes
// refresh an open one.
TEST_F(TicketKitLocalMarket, TableRefusalsClosingAndQuoteRefresh)
{
    records::TPriceTableRequest r = Request(5);
    r.TickBeat = nullptr;
    EXPECT_TRUE(CreatePriceTable(nullptr, &r));
    EXPECT_EQ(nullptr, *Table);

    r = Request(5);
    TFormPriceTable* table = OpenTable(r);
    ASSERT_NE(nullptr, table);
    const int refreshed = table->RefreshCount();
    market_->Start();
    EXPECT_TRUE(PumpUntil([&] { return *Table && (*Table)->RefreshCount() > refreshed; }));
    Pad->activateWindow();
    EXPECT_TRUE(PumpUntil([&] { return *Table == nullptr; }, 3000));
}

// Outside continuous trading the limit buttons carry the order words, and a click writes the
// word; a symbol without a ceiling cannot be sent at its limits.
TEST_F(TicketKitLocalMarket, TableOutsideTradingAndWithoutLimits)
{
    records::TPriceTableRequest r = Request(5);
    records::ExchangeInfoRecord closed = *r.Exchange;
    closed.SessionState = 2;
    r.Exchange = &closed;
    TFormPriceTable* table = OpenTable(r);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ("漲停", table->RectButton2->Caption());
    EXPECT_EQ("平盤", table->RectButton3->Caption());
    EXPECT_EQ("跌停", table->RectButton4->Caption());
    EXPECT_FALSE(table->Panels[TFormPriceTable::PBidAsk]->Visible()) << "no book outside the session";
    QTest::mouseClick(table->RectButton2, Qt::LeftButton);
    EXPECT_TRUE(PumpUntil([&] { return *Table == nullptr; }));
    EXPECT_EQ("漲停", PriceEdit->Text());

    ASSERT_TRUE(brokerlink::LoadSymbolFromOrderServer && brokerlink::LoadSymbolFromOrderServer() != 0)
        << "the limits come from the order symbols here";
    records::SymbolRecord unlimited = *Symbol;
    unlimited.LimitUp = 0;
    r = Request(5);
    r.OrderSymbol = &unlimited;
    table = OpenTable(r);
    ASSERT_NE(nullptr, table);
    EXPECT_FALSE(table->RectButton2->isEnabled());
    EXPECT_FALSE(table->RectButton4->isEnabled());
    CloseTable();
}

} // namespace

} // namespace pricemarket_test
