// The stock change form with a live quote: the order link at the loopback test order server and
// the quote link at the loopback test quote server, which serves 2330's five-level book and its
// prices. The book and its notices, the prices a click takes, the up-downs' bounds, and one table
// of the price page by symbol kind, price, quantity and time in force: refused with which text,
// or the change the form writes into the caller's ticket.
#include "order/ticketkit/tests/moddelhost.h"

#include "order/ticketkit/formchangeorderofstock.h"

#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "components/colorbutton.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/updown.h"
#include "testsupport/quotelink.h"
#include "testsupport/quoteserver.h"

#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>

#include <string>
#include <vector>

namespace changeorderofstock_test {

namespace {

using plat::test::PumpUntil;
using plat::test::QuoteServer;

std::string Field(int id, std::uint32_t value)
{
    return QuoteServer::Field(id, value);
}

class TicketKitChangeForm : public tickettest::ModDelHost, protected plat::test::QuoteLink {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModDelHost::SetUp());
        plat::test::QuoteLoginScript script;
        script.exchanges = {1};
        script.tradeDate = 20240102;
        quotes_.ServeLogins(script);
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(Root.Path(), quotes_));
        // The regular market's over-limit (10 %) and release (20 %) percentages; a new listing
        // without daily limits (6999) and an emerging stock (7777, sub-exchange 4).
        ASSERT_NO_FATAL_FAILURE(PushExchangeInfo(WithLimitPercentages(
            {{51, "1"}, {12, "C"}, {32, "1"}, {42, "1"}, {21, "20240102"}, {194, "09:00~13:30"}})));
        ASSERT_NO_FATAL_FAILURE(Download(1, 0, {NewListing()}));
        ASSERT_NO_FATAL_FAILURE(Download(
            1, 4,
            {{{13, "7777"}, {53, plat::Utf8ToCp950("興櫃股")}, {189, "1000"}, {43, "0"}, {44, "30"}, {45, "0"}}}));
    }
    void TearDown() override
    {
        CloseQuoteLink();
        ModDelHost::TearDown();
    }

    // The symbols in the quote store, keyed as the order link keys them.
    void ServeSymbols()
    {
        std::string frames;
        int n = 0;
        for (const char* code : {"2330", "6999"})
            frames += QuoteServer::TextFrame(1, "0", 9, 16,
                                             "cnt=" + std::to_string(++n) + ",exc=1,sexc=0,sno=" + code +
                                                 ",flag=1,name=S" + code + ",unit=1000,");
        frames += QuoteServer::TextFrame(1, "0", 9, 16, "cnt=-1,exc=1,xtime=20240102080000,");
        ASSERT_TRUE(quotes_.Send(frames));
        const records::TSymbolKey key{1, 0, "6999"};
        ASSERT_TRUE(PumpUntil([&] { return pricelink::FindSymbol(&key) != nullptr; }));
    }

    // 2330 in the quote store: prices and the five-level book (level 5 without values).
    void ServeQuote()
    {
        ASSERT_NO_FATAL_FAILURE(ServeSymbols());
        ASSERT_TRUE(quotes_.Send(QuoteServer::RealTimeFrame(
            1, "2330", 2,
            Field(fields::LAST, 60500) + Field(fields::PREV, 60000) + Field(fields::HIGH, 61500) +
                Field(fields::LOW, 59500) + Field(fields::CEIL, 66000) + Field(fields::FLOOR, 54000))));
        std::string book;
        for (int level = 0; level < 4; ++level)
            book += Field(1 + level, 60400 - 100 * level) + Field(6 + level, 10 + level) +
                Field(11 + level, 60500 + 100 * level) + Field(16 + level, 20 + level);
        ASSERT_TRUE(quotes_.Send(QuoteServer::BookFrame(1, "2330", 2, book)));
        const records::TSymbolKey key{1, 0, "2330"};
        ASSERT_TRUE(PumpUntil([&] {
            records::TQuoteSymbolRecord* record = pricelink::FindSymbol(&key);
            return record && TSymbol(record).GetValue(fields::ASK1 + 3) == 608 &&
                TSymbol(record).GetValue(fields::LAST) == 605;
        }));
    }

    std::int32_t Change(records::ReportEntry* node, TOrderForm& ticket, const char* choice,
                        const std::function<void(TFormChangeOrderOfStock*)>& act)
    {
        TSectionTable* table = nullptr;
        TableOf(1, &table);
        SetText("Property", "RecoverOrderOfStock", choice, table);
        ticket.AssignFromEntrust(node->Main);
        records::TModDelRequest r{};
        r.FunctionCode = 'C';
        r.Report = node;
        r.Ticket = &ticket;
        auto** registered = reinterpret_cast<TFormChangeOrderOfStock**>(GetProcAddress(Kit, "_FormChangeOrderOfStock"));
        return tickettest::RunModDelDialog(CreateModDel, registered, r, 0, act);
    }

    static std::vector<std::string> BookRow(TFormChangeOrderOfStock* f, int row)
    {
        std::vector<std::string> cells;
        for (int c = 0; c < 4; ++c)
            cells.push_back(f->QuoteGrid->Cells(c, row));
        return cells;
    }

    QuoteServer quotes_;
};

// The book and the prices of the quote, refreshed by its notices; on the price page a click takes
// the row's bid or ask, a label's price or its word, the market button "市價", and a "--" nothing.
TEST_F(TicketKitChangeForm, TheLiveQuoteAndThePricesAClickTakes)
{
    ASSERT_NO_FATAL_FAILURE(ServeQuote());
    records::ReportEntry* node = Working("Q0001", "2330", "C", "3000", "600");
    ASSERT_NE(nullptr, node);
    TOrderForm ticket;
    EXPECT_EQ(2, Change(node, ticket, "2", [&](TFormChangeOrderOfStock* f) {
                  using Row = std::vector<std::string>;
                  EXPECT_EQ((Row{"10", "604.00", "605.00", "20"}), BookRow(f, 1));
                  EXPECT_EQ((Row{"13", "601.00", "608.00", "23"}), BookRow(f, 4));
                  EXPECT_EQ((Row{"--", "--", "--", "--"}), BookRow(f, 5));
                  EXPECT_EQ("605.00", f->LabelLast->Caption());
                  EXPECT_EQ("600.00", f->LabelPrev->Caption());
                  EXPECT_EQ("615.00", f->LabelHigh->Caption());
                  EXPECT_EQ("595.00", f->LabelLow->Caption());
                  EXPECT_EQ("660.00", f->LabelCeil->Caption());
                  EXPECT_EQ("540.00", f->LabelFloor->Caption());

                  // A book notice of the symbol refreshes the grid; a trade refreshes the labels.
                  EXPECT_TRUE(quotes_.Send(QuoteServer::BookFrame(1, "2330", 2, Field(1, 60300) + Field(6, 7))));
                  EXPECT_TRUE(PumpUntil([&] { return f->QuoteGrid->Cells(1, 1) == "603.00"; }));
                  EXPECT_EQ("7", f->QuoteGrid->Cells(0, 1));
                  EXPECT_TRUE(quotes_.Send(QuoteServer::RealTimeFrame(1, "2330", 2, Field(fields::LAST, 61000))));
                  EXPECT_TRUE(PumpUntil([&] { return f->LabelLast->Caption() == "610.00"; }));
                  modulewindows::Shot(f, "ticketkit_changeorderofstock_quote.png");

                  struct Click {
                      const char* name;
                      std::function<void()> click;
                      const char* taken;
                  };
                  const auto cell = [f](int col, int row) {
                      QHeaderView* header = f->QuoteGrid->horizontalHeader();
                      if (row == 0) {
                          const int x = header->sectionViewportPosition(col) + header->sectionSize(col) / 2;
                          QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
                          return;
                      }
                      const TRect r = f->QuoteGrid->CellRect(col, row);
                      QWidget* view = f->QuoteGrid->viewport();
                      QTest::mouseClick(
                          view, Qt::LeftButton, {},
                          view->mapFrom(f->QuoteGrid, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2)));
                  };
                  const Click clicks[] = {
                      {"bid size of row 2", [&] { cell(0, 2); }, "603.00"},
                      {"ask of row 3", [&] { cell(2, 3); }, "607.00"},
                      {"ask size of row 4", [&] { cell(3, 4); }, "608.00"},
                      {"high", [&] { QTest::mouseClick(f->LabelHigh, Qt::LeftButton); }, "615.00"},
                      {"reference", [&] { QTest::mouseClick(f->LabelPrev, Qt::LeftButton); }, "平盤"},
                      {"ceiling", [&] { QTest::mouseClick(f->LabelCeil, Qt::LeftButton); }, "漲停"},
                      {"floor", [&] { QTest::mouseClick(f->LabelFloor, Qt::LeftButton); }, "跌停"},
                      {"market button", [&] { f->ColorButtonMarket->click(); }, "市價"},
                      {"header", [&] { cell(1, 0); }, "市價"},
                      {"row 5 without values", [&] { cell(1, 5); }, "市價"},
                  };
                  for (const Click& c : clicks) {
                      c.click();
                      EXPECT_EQ(c.taken, f->EditChangePrice->Text()) << c.name;
                  }
                  // The cut page takes no price.
                  f->RadioButtonChangeQty->click();
                  f->EditChangePrice->Clear();
                  cell(1, 1);
                  EXPECT_EQ("", f->EditChangePrice->Text());
                  f->BitBtnCancel->Click();
              }));
}

// A new listing's ceiling and floor show "--" and take no click; its order changes at any price.
TEST_F(TicketKitChangeForm, ANewListingShowsNoLimits)
{
    ASSERT_NO_FATAL_FAILURE(ServeSymbols());
    records::ReportEntry* node = Working("Q0002", "6999", "C", "1000", "50");
    ASSERT_NE(nullptr, node);
    TOrderForm ticket;
    EXPECT_EQ(2, Change(node, ticket, "2", [&](TFormChangeOrderOfStock* f) {
                  EXPECT_NE(nullptr, f->QuoteRecord());
                  EXPECT_EQ("--", f->LabelCeil->Caption());
                  EXPECT_EQ("--", f->LabelFloor->Caption());
                  QTest::mouseClick(f->LabelCeil, Qt::LeftButton);
                  EXPECT_EQ("", f->EditChangePrice->Text());
                  f->BitBtnCancel->Click();
              }));
}

// The arrows step the quantities within the remainder: the cut from the whole remainder down, the
// price change's quantity up to it.
TEST_F(TicketKitChangeForm, TheUpDownsHoldTheRemainder)
{
    records::ReportEntry* node = Working("Q0003", "2330", "C", "3000", "600", "1000");
    ASSERT_NE(nullptr, node);
    TOrderForm ticket;
    EXPECT_EQ(2, Change(node, ticket, "1", [&](TFormChangeOrderOfStock* f) {
                  EXPECT_EQ("2", f->EditCancelQty->Text());
                  f->UpDownCancelQty->Step(btNext);
                  EXPECT_EQ("2", f->EditCancelQty->Text()) << "not above the remainder";
                  f->UpDownCancelQty->Step(btPrev);
                  EXPECT_EQ("1", f->EditCancelQty->Text());
                  f->RadioButtonChangePnQ->click();
                  for (int i = 0; i < 4; ++i)
                      f->UpDownChangeQty->Step(btNext);
                  EXPECT_EQ("2", f->EditChangeQty->Text());
                  f->BitBtnCancel->Click();
              }));
}

struct TPriceRow {
    const char* name;
    const char* symbol;
    const char* cls;
    const char* subExchange;
    const char* quantity; // the change's quantity, "" for the whole remainder
    const char* price;
    const char* condition; // chosen in the time-in-force combo, nullptr to leave it
    std::vector<int> answers;
    std::vector<std::string> boxes; // every box's text, in order
    bool changed;
    // What the ticket holds when changed; a refused change leaves them out.
    const char* price_ = nullptr; // the ticket's new price and its type
    const char* priceType = nullptr;
    const char* timeInForce = nullptr;
    std::uint32_t cancel = 0, left = 0; // the ticket's quantities, in shares
    int warning = 0;
};

TEST_F(TicketKitChangeForm, ThePricePageRefusesOrWritesTheChange)
{
    const std::string overLimit = "您所輸入的個股下單委託價格，高於平盤價 10% 或低於平盤價 10%\n"
                                  "若點選「確定」則繼續進行下單委託, 點選「取消」則取消下單委託。";
    const TPriceRow rows[] = {
        {"regular, whole remainder",
         "2330",
         "C",
         "0",
         "",
         "610",
         nullptr,
         {},
         {},
         true,
         " 610",
         "LMT",
         "ROD",
         3000,
         0,
         0},
        {"regular, part, IOC", "2330", "C", "0", "1", "610", "IOC", {}, {}, true, " 610", "LMT", "IOC", 1000, 2000, 0},
        {"regular at market", "2330", "C", "0", "", "市價", "IOC", {}, {}, true, "S0", "MKT", "IOC", 3000, 0, 0},
        {"more than the remainder", "2330", "C", "0", "4", "610", nullptr, {}, {"改價數量不得大於剩餘量！"}, false},
        {"the order's own price", "2330", "C", "0", "", "600.0", nullptr, {}, {"修改價格不可等於委託價！"}, false},
        {"odd lot, shares", "2330", "D", "0", "100", "610", nullptr, {}, {}, true, " 610", "LMT", "ROD", 100, 200, 0},
        {"emerging limit word", "7777", "C", "4", "", "漲停", nullptr, {}, {"價格錯誤：委託價格不支援「漲停」"}, false},
        {"emerging price", "7777", "C", "4", "", "31", nullptr, {}, {}, true, " 31", "LMT", "ROD", 3000, 0, 0},
        {"new listing inside", "6999", "C", "0", "", "52", nullptr, {}, {}, true, " 52", "LMT", "ROD", 3000, 0, 0},
        {"new listing at the reference word",
         "6999",
         "C",
         "0",
         "",
         "平盤",
         nullptr,
         {},
         {},
         true,
         "0",
         "LMT",
         "ROD",
         3000,
         0,
         0},
        {"new listing over the limit, OK",
         "6999",
         "C",
         "0",
         "",
         "56",
         nullptr,
         {IDOK},
         {overLimit},
         true,
         " 56",
         "LMT",
         "ROD",
         3000,
         0,
         2},
        {"new listing over the limit, cancel", "6999", "C", "0", "", "56", nullptr, {IDCANCEL}, {overLimit}, false},
    };
    int number = 10;
    for (const TPriceRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string orderNo = "P00" + std::to_string(++number);
        const bool odd = std::string(row.cls) == "D";
        records::ReportEntry* node = Working(orderNo.c_str(), row.symbol, row.cls, odd ? "300" : "3000",
                                             row.symbol == std::string("6999")       ? "50"
                                                 : row.symbol == std::string("7777") ? "30"
                                                                                     : "600",
                                             nullptr, row.subExchange);
        ASSERT_NE(nullptr, node);
        Boxes.clear();
        std::vector<int> answers = row.answers;
        const auto previous = plat::SetMessageBoxAnswerer([&](const plat::MessageBoxInfo& box) {
            Boxes.push_back(box.text);
            if (answers.empty())
                return IDOK;
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
        TOrderForm ticket;
        const std::int32_t result = Change(node, ticket, "2", [&](TFormChangeOrderOfStock* f) {
            f->EditChangeQty->SetText(row.quantity);
            f->EditChangePrice->SetText(row.price);
            if (row.condition)
                f->ComboBoxFordt->SetItemIndex(f->ComboBoxFordt->IndexOf(row.condition));
            QTest::mouseClick(f->BitBtnOk, Qt::LeftButton);
            const bool open = f->ModalResult() == 0;
            EXPECT_EQ(!row.changed, open) << "a refusal keeps the form open";
            if (open)
                f->BitBtnCancel->Click();
        });
        plat::SetMessageBoxAnswerer(previous);
        EXPECT_EQ(row.boxes, Boxes);
        if (!row.changed) {
            EXPECT_EQ(2, result);
            EXPECT_EQ('\0', ticket.PriceChangeFlag) << "the ticket keeps the order as it is";
            continue;
        }
        EXPECT_EQ(1, result);
        EXPECT_EQ('S', ticket.PriceChangeFlag);
        EXPECT_EQ(row.price_, ticket.Price.bytes);
        EXPECT_EQ(row.priceType, ticket.PriceType.bytes);
        EXPECT_EQ(row.timeInForce, ticket.TimeInForce.bytes);
        EXPECT_EQ(row.cancel, ticket.CancelQty);
        EXPECT_EQ(row.left, ticket.OrderQty);
        EXPECT_EQ(row.warning, int(ticket.WarningLevel));
    }
}

// Time in force and the market button: only a regular order outside the emerging market offers
// them.
TEST_F(TicketKitChangeForm, TimeInForceOnlyForRegularOrders)
{
    struct Case {
        const char* symbol;
        const char* cls;
        const char* subExchange;
        bool offered;
    };
    const Case cases[] = {{"2330", "C", "0", true}, {"2330", "D", "0", false}, {"7777", "C", "4", false}};
    int number = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + c.subExchange);
        const std::string orderNo = "T00" + std::to_string(++number);
        records::ReportEntry* node = Working(orderNo.c_str(), c.symbol, c.cls, "3000", "30", nullptr, c.subExchange);
        ASSERT_NE(nullptr, node);
        TOrderForm ticket;
        Change(node, ticket, "2", [&](TFormChangeOrderOfStock* f) {
            EXPECT_EQ(c.offered, f->ComboBoxFordt->isEnabled());
            EXPECT_EQ(c.offered, f->ColorButtonMarket->isVisible());
            EXPECT_EQ("ROD", f->ComboBoxFordt->Text());
            f->BitBtnCancel->Click();
        });
    }
}

} // namespace

} // namespace changeorderofstock_test
