// Reserves of an account: the reserve found for a quote symbol, what a reserve holds in lots,
// closing tickets made from reserve items and combinations, and the ticked rows of a reserve grid
// handed to a batch window by a synchronous message.
#include "order/bookkeep/ordermsgreceiver.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/contracts/ordernotices.h"
#include "common/orders/orderform.h"
#include "common/orders/positionsummary.h"
#include "common/quotes/symbol.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/list.h"
#include "platform/core/messages.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "testsupport/testkit.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace reserves_test {

namespace {

// Every operation of these exports takes its entry point's arguments (the frame forwards only
// then): a spelling slip in a name would otherwise leave its entry point silently empty.
template <typename R>
constexpr bool HasReserveOperations = requires
{
    &R::GetCommodityHSVDATA;
    &R::GetReserveContent;
    &R::TranReserveToBatchClip;
    &R::TransEntrustA;
    &R::TransEntrustB;
    &R::HasOptionPosition;
    &R::GetReserveQty;
    &R::SetCloseReserve;
    &R::SaveBatchDataToFile;
    &R::LoadBatchDataFromFile;
    &R::IsCommodityExists;
    &R::IsEntrustExists;
    &R::AssignBatchCode;
};
// Taking a member's address compiles only if that exact name exists, so a rename stops the build
// here. The check has to be a template on R: for a concrete type a missing member would be a hard
// error instead of making the constant false.
static_assert(HasReserveOperations<TOrderMsgReceiver>);

// A reserve record with its position details.
struct Reserve {
    records::ReserveRecord record{};
    // The record's list is given the address of each detail. A deque keeps those addresses valid
    // while more are added at the end, which a growing vector would not.
    std::deque<records::PositionDetail> details;

    Reserve(char type, std::int32_t category, const char* symbol, std::int32_t leg = 0)
    {
        std::strcpy(record.BranchCode, "9A95");
        std::strcpy(record.AccountNo, "1234567");
        record.AccountType = type;
        record.Exchange = category;
        record.LegNo = leg;
        std::strcpy(record.Symbol, symbol);
        // The list is allocated here and freed in the destructor. Copying is deleted because two
        // objects would otherwise free the same list.
        record.Details = records::NewRecordList();
    }
    ~Reserve() { records::FreeRecordList(record.Details); }
    Reserve(const Reserve&) = delete;
    Reserve& operator=(const Reserve&) = delete;

    // A detail in use: market, trade method, side, item code, value.
    Reserve& Add(std::int32_t market, char method, char side, std::int32_t item, double value)
    {
        records::PositionDetail& d = details.emplace_back();
        d.Market = market;
        d.TradeType = method;
        d.Side = side;
        d.ItemCode = item;
        d.Value = value;
        d.InUse = 1;
        records::RecordListAppend(record.Details, &d);
        // Returning the object lets a test chain several details in one statement.
        return *this;
    }
};

// A quote symbol record with no values yet.
struct Quote {
    records::TQuoteSymbolRecord record{};
    Quote(std::uint16_t exchange, std::uint16_t subExchange, const char* code)
    {
        auto* bytes = reinterpret_cast<unsigned char*>(&record);
        // Presets the value range, end excluded, to 0xFF bytes, which the price code reads as no
        // price: a ticket made from such a quote gets an empty price until LAST or PREV is set.
        // Zero would not be the same as unset.
        std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        record.Key.exc = exchange;
        record.Key.sexc = subExchange;
        std::strcpy(record.Key.sno, code);
    }
};

// Passing a unit of 0 builds a symbol without a trading unit, which tests the fallback to the
// board lot.
records::SymbolRecord OrderSymbol(std::uint16_t exchange, std::uint16_t subExchange, const char* code,
                                  std::int32_t unit = 1000)
{
    records::SymbolRecord s{};
    s.Key.exc = exchange;
    s.Key.sexc = subExchange;
    std::strcpy(s.Key.sno, code);
    s.TradeUnit = unit;
    return s;
}

const char* LanguageText(std::int32_t id, std::int32_t)
{
    // The map is static so the returned character pointers stay valid after the call. An id not
    // listed gives null. The two texts are the body and the caption of the box shown when no
    // ticket could be made.
    static const std::map<std::int32_t, std::string> texts = {{33877, "沒有可轉入的庫存"}, {32470, "庫存轉批次"}};
    const auto found = texts.find(id);
    return found == texts.end() ? nullptr : found->second.c_str();
}

class ReserveWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hooks below are plain function pointers, so their lambdas cannot capture the fixture
        // and reach it through this static pointer instead. It has to be set before any hook runs.
        current_ = this;
        savedText_ = tonguebox::GetString;
        tonguebox::GetString = &LanguageText;
        // A sub-exchange of 0xFFFF in the key matches any sub-exchange; any other value must be
        // equal. Code that looks up a quote with a fixed sub-exchange would therefore miss one
        // filed under another.
        pricelink::FindSymbol = [](const records::TSymbolKey* key) -> records::TQuoteSymbolRecord* {
            for (Quote* q : current_->quotes)
                if (q->record.Key.exc == key->exc && (key->sexc == 0xFFFF || key->sexc == q->record.Key.sexc) &&
                    std::strcmp(q->record.Key.sno, key->sno) == 0)
                    return &q->record;
            return nullptr;
        };
        // The sub-exchange is ignored here, unlike in the quote lookup above.
        brokerlink::FindOrderSymbol = [](const records::TSymbolKey* key) -> records::SymbolRecord* {
            for (records::SymbolRecord* s : current_->orderSymbols)
                if (s->Key.exc == key->exc && std::strcmp(s->Key.sno, key->sno) == 0)
                    return s;
            return nullptr;
        };
        // Hands over every reserve whatever account is asked for, so picking by account type and
        // symbol is left to the receiver under test. The callback's result is not looked at, so
        // the walk does not stop early.
        brokerlink::ListHoldLedger = [](TItemCallback callback, records::AccountRecord*, void* data) {
            for (Reserve* r : current_->reserves)
                callback(&r->record, data);
            return true;
        };
        receiver = std::make_unique<TOrderMsgReceiver>(Application);
    }
    void TearDown() override
    {
        // The receiver goes first, while the hooks are still in place, so its destruction cannot
        // meet a null hook.
        receiver.reset();
        pricelink::FindSymbol = nullptr;
        brokerlink::FindOrderSymbol = nullptr;
        brokerlink::ListHoldLedger = nullptr;
        tonguebox::GetString = savedText_;
        current_ = nullptr;
    }

    std::array<std::int32_t, 8> Content(Reserve& reserve)
    {
        std::array<std::int32_t, 8> content;
        // Presetting -99 shows which of the eight fields GetReserveContent leaves unwritten, as
        // distinct from those it sets to 0.
        content.fill(-99);
        receiver->GetReserveContent(&reserve.record, content.data());
        return content;
    }

    std::unique_ptr<TOrderMsgReceiver> receiver;
    // These lists do not own what they point to. Each test fills them with its own objects, which
    // must stay alive while the receiver is called.
    std::vector<Quote*> quotes;
    std::vector<records::SymbolRecord*> orderSymbols;
    std::vector<Reserve*> reserves;

private:
    static inline ReserveWorld* current_ = nullptr;
    tonguebox::GetString_fn savedText_ = nullptr;
};

TEST_F(ReserveWorld, ContentSumsSecuritiesInLotsAndFuturesInContracts)
{
    records::SymbolRecord stock = OrderSymbol(1, 0, "2330", 1000);
    orderSymbols = {&stock};
    const int untouched = -99;

    Reserve cash('T', 1, "2330");
    // Items 0 and 2 make the holding: 5000 + 1000 - 2000 = 4000 shares, or 4 lots of 1000. The
    // item-2 buys and sells also appear on their own in fields 6 and 7, as 1 and 2 lots.
    cash.Add(1, '0', 'B', 0, 5000).Add(1, '0', 'B', 2, 1000).Add(1, '0', 'S', 2, 2000);
    cash.Add(3, '0', 'B', 0, 9000); // market 3 is not counted
    auto c = Content(cash);
    EXPECT_EQ(4, c[0]) << "5000 + 1000 - 2000 shares";
    EXPECT_EQ(1, c[6]);
    EXPECT_EQ(2, c[7]);
    EXPECT_EQ(0, c[2]);
    EXPECT_EQ(0, c[5]);
    EXPECT_EQ(untouched, c[1]);
    EXPECT_EQ(untouched, c[3]);
    EXPECT_EQ(untouched, c[4]);

    // An item-4 buy replaces the computed holding instead of adding to it, so field 0 drops from 4
    // to 3. The 2500 sold shares give 2 lots because the division drops the fraction.
    cash.Add(1, '0', 'B', 4, 3000);
    cash.Add(1, '0', 'S', 4, 2500); // a cash sell's item 4 goes to the second field
    c = Content(cash);
    EXPECT_EQ(3, c[0]) << "the item-4 quantity wins";
    EXPECT_EQ(2, c[1]);

    // Without an order symbol the board lot of 1000 shares holds; margin and short sums.
    Reserve credit('T', 1, "1101");
    // Margin is 4000 - 1000 = 3000 shares, giving 3 in field 2. Short is 2000 + 1000 = 3000
    // shares, giving 3 in field 5. The trade method decides which of the two a detail counts
    // towards.
    credit.Add(1, '1', 'B', 0, 4000).Add(1, '3', 'S', 2, 1000).Add(1, '2', 'B', 0, 2000).Add(1, '4', 'S', 2, 1000);
    c = Content(credit);
    EXPECT_EQ(3, c[2]);
    EXPECT_EQ(3, c[5]) << "short: yesterday + sold - bought";

    // A symbol without a trading unit divides by the board lot, never by 0.
    records::SymbolRecord noUnit = OrderSymbol(1, 0, "9999", 0);
    // The symbol has to be in the list to be found; otherwise this would repeat the missing-symbol
    // case above and not reach the zero unit.
    orderSymbols.push_back(&noUnit);
    Reserve odd('T', 1, "9999");
    odd.Add(1, '0', 'B', 0, 2000);
    EXPECT_EQ(2, Content(odd)[0]);

    Reserve futures('F', 2, "TXFL6");
    // Contracts are not divided into lots. The net 3 - 5 = -2 is reported as 2 on the sell side
    // and 0 on the buy side, while field 7 keeps the full 5 sold.
    futures.Add(7, '0', 'B', 0, 3).Add(7, '0', 'S', 2, 5);
    c = Content(futures);
    EXPECT_EQ(0, c[0]);
    EXPECT_EQ(2, c[1]);
    EXPECT_EQ(0, c[6]);
    EXPECT_EQ(5, c[7]);
    EXPECT_EQ(untouched, c[2]);
    // The item-3 detail has the value 0, so its mere presence switches the result to the item-4
    // sums. Those are not netted: 4 bought and 1 sold are both reported.
    futures.Add(7, '0', 'B', 3, 0).Add(7, '0', 'B', 4, 4).Add(7, '0', 'S', 4, 1);
    c = Content(futures);
    EXPECT_EQ(4, c[0]) << "with an item 3 the item-4 sums stand";
    EXPECT_EQ(1, c[1]);
}

TEST_F(ReserveWorld, AccountFindsItsReserveOfTheSymbol)
{
    Quote tsmc(1, 0, "2330");
    Quote txf(2, 2, "TXFL6");
    // Same code and sub-exchange as the quote above, with only the exchange differing. Both must
    // lead to the one reserve, which is stored under exchange 2.
    Quote txfNight(12, 2, "TXFL6");
    quotes = {&tsmc, &txf, &txfNight};
    Reserve stock('T', 1, "2330");
    Reserve future('F', 2, "TXFL6");
    reserves = {&stock, &future};

    records::AccountRecord account{};
    account.AccountType = 'M';
    EXPECT_EQ(&stock.record, receiver->GetCommodityHSVDATA(&tsmc.record, &account)) << "'M' takes 'T' reserves";
    account.AccountType = 'F';
    // The symbol matches here, but an 'F' account does not take a 'T' reserve.
    EXPECT_EQ(nullptr, receiver->GetCommodityHSVDATA(&tsmc.record, &account));
    EXPECT_EQ(&future.record, receiver->GetCommodityHSVDATA(&txfNight.record, &account))
        << "exchange 12 finds the exchange-2 reserve";
    EXPECT_EQ(&future.record, receiver->GetCommodityHSVDATA(&txf.record, &account));
    EXPECT_EQ(nullptr, receiver->GetCommodityHSVDATA(nullptr, &account));
    // The reverse direction: from a reserve record back to its quote.
    EXPECT_EQ(&tsmc.record, receiver->FindReserveSymbol(&stock.record));
}

TEST_F(ReserveWorld, ReserveItemsBecomeClosingTickets)
{
    Reserve stockItem('T', 1, "2330");
    records::SymbolRecord stock = OrderSymbol(1, 0, "2330");
    TOrderForm ticket;
    EXPECT_FALSE(receiver->TransEntrustA(&ticket, &stockItem.record, &stock)) << "no quote record";

    Quote quote(1, 0, "2330");
    quotes = {&quote};
    // A stale quantity is planted so the later check proves that the ticket is reset rather than
    // only partly overwritten.
    ticket.OrderQty = 9;
    ASSERT_TRUE(receiver->TransEntrustA(&ticket, &stockItem.record, &stock));
    EXPECT_EQ("", ticket.Price.bytes) << "neither a last price nor a previous close";
    EXPECT_EQ('T', ticket.AccountType);
    EXPECT_EQ('0', ticket.TradeType);
    EXPECT_EQ('I', ticket.FunctionCode);
    EXPECT_EQ("9A95", ticket.BranchCode.bytes);
    EXPECT_EQ("2330", ticket.Symbol.bytes);
    EXPECT_EQ(0, ticket.OrderQty) << "every other number is cleared";
    quote.record.PREV = 580;
    ASSERT_TRUE(receiver->TransEntrustA(&ticket, &stockItem.record, &stock));
    EXPECT_EQ(" " + TSymbol(&quote.record).GetText(5).bytes, ticket.Price.bytes);
    // PREV stays at 580 while LAST is set to 585, so the next check shows that the last price wins
    // and the previous close is only the fallback.
    quote.record.LAST = 585;
    ASSERT_TRUE(receiver->TransEntrustA(&ticket, &stockItem.record, &stock));
    EXPECT_EQ(" " + TSymbol(&quote.record).GetText(4).bytes, ticket.Price.bytes);
    // The quote store files the stock under another market kind than the order symbols.
    Quote otherKind(1, 1, "2330");
    // The order symbol has sub-exchange 0 and this quote 1, so the lookup succeeds only if it does
    // not insist on the symbol's own sub-exchange.
    otherKind.record.LAST = 590;
    quotes = {&otherKind};
    ASSERT_TRUE(receiver->TransEntrustA(&ticket, &stockItem.record, &stock));
    EXPECT_EQ(" " + TSymbol(&otherKind.record).GetText(4).bytes, ticket.Price.bytes);
    quotes = {&quote};

    Reserve optionItem('F', 2, "TXO17000L6");
    records::SymbolRecord option = OrderSymbol(2, 3, "TXO17000L6");
    // No quote of this option is listed, yet the call succeeds with a price of 0, unlike the stock
    // ticket, which needs a quote record.
    ASSERT_TRUE(receiver->TransEntrustA(&ticket, &optionItem.record, &option));
    EXPECT_EQ("IOC", ticket.TimeInForce.bytes);
    EXPECT_EQ("IN0  1 001", ticket.CompoundCode.bytes);
    EXPECT_EQ(" 0", ticket.Price.bytes);
    EXPECT_EQ('O', ticket.OpenClose);
    EXPECT_EQ('F', ticket.AccountType);
    // The reserve is the one that has just succeeded, so the refusal comes from the order symbol's
    // exchange and sub-exchange.
    records::SymbolRecord other = OrderSymbol(5, 4, "X");
    EXPECT_FALSE(receiver->TransEntrustA(&ticket, &optionItem.record, &other));

    Reserve even('F', 2, "TXO17000L6");
    // Bought and sold item-4 quantities cancel out, 5 - 5 = 0, so nothing is open. In the next
    // reserve 5 - 3 = 2 remains.
    even.Add(2, '0', 'B', 4, 5).Add(2, '0', 'S', 4, 5);
    EXPECT_FALSE(receiver->HasOptionPosition(&even.record));
    Reserve open('F', 2, "TXO17000L6");
    open.Add(2, '0', 'B', 4, 5).Add(2, '0', 'S', 4, 3);
    EXPECT_TRUE(receiver->HasOptionPosition(&open.record));
    EXPECT_FALSE(receiver->HasOptionPosition(nullptr));

    // The first argument is the price mode. Mode 2 needs no quote and gives 0 signed by the side.
    // Mode 0 gives the last price, or 0 without a quote. Mode 1 gives 0 here even though the quote
    // has a last price.
    EXPECT_EQ("-0", receiver->ReservePriceText(2, 'S', nullptr));
    EXPECT_EQ("+0", receiver->ReservePriceText(2, 'B', nullptr));
    EXPECT_EQ("0", receiver->ReservePriceText(0, 'S', nullptr));
    EXPECT_EQ("0", receiver->ReservePriceText(1, 'S', &quote.record));
    EXPECT_EQ(TSymbol(&quote.record).GetText(4).bytes, receiver->ReservePriceText(0, 'B', &quote.record));
}

TEST_F(ReserveWorld, CombinationClosesBothLegsInOneTicket)
{
    Reserve leg1('F', 2, "TXO17000L6", 1);
    leg1.Add(2, '0', 'B', 4, 2);
    Reserve leg2('F', 2, "TXO17200L6", 2);
    // The leading detail of value 0 checks that an empty detail does not hide the 2 sold contracts
    // that follow it.
    leg2.Add(2, '0', 'S', 4, 0).Add(2, '0', 'S', 4, 2);
    records::CompositeRecord combo{};
    std::strcpy(combo.BranchCode, "9A95");
    std::strcpy(combo.AccountNo, "1234567");
    std::strcpy(combo.Symbol, "TXO17000L6");
    combo.ComboType = 3;
    combo.Market = 8;
    combo.Legs = records::NewRecordList();
    records::RecordListAppend(combo.Legs, &leg1.record);
    records::RecordListAppend(combo.Legs, &leg2.record);
    records::SymbolRecord symbol = OrderSymbol(2, 3, "TXO17000L6");

    TOrderForm ticket;
    ASSERT_TRUE(receiver->TransEntrustB(&symbol, &combo, &ticket));
    // Each leg is closed by the opposite side. Leg 1 was bought, so the ticket itself sells 2; leg
    // 2 was sold, so its text asks for a buy of 2 with the leg's own symbol.
    EXPECT_EQ('S', ticket.Side);
    EXPECT_EQ(2, ticket.OrderQty);
    EXPECT_EQ("O_TXO17200L6_B_2", ticket.SecondLeg.bytes);
    EXPECT_EQ("IN0  1301+", ticket.CompoundCode.bytes);
    EXPECT_EQ("IOC", ticket.TimeInForce.bytes);
    EXPECT_EQ('O', ticket.OpenClose);
    EXPECT_EQ(receiver->TranTypeLToC(8), ticket.ProductClass);
    EXPECT_EQ(2, ticket.Exchange);
    EXPECT_EQ(3, ticket.SubExchange);

    combo.ComboType = 6;
    EXPECT_FALSE(receiver->TransEntrustB(&symbol, &combo, &ticket));
    // The accepted type is restored so that the next refusal can come only from the closed leg.
    combo.ComboType = 3;
    // Now 2 bought - 2 sold = 0 for this leg. One closed leg is enough to refuse the whole
    // combination.
    leg1.Add(2, '0', 'S', 4, 2); // leg 1 holds no open position any more
    EXPECT_FALSE(receiver->TransEntrustB(&symbol, &combo, &ticket));
    // The composite is a plain record with no destructor of its own, so its leg list has to be
    // freed by hand; the legs free their own detail lists.
    records::FreeRecordList(combo.Legs);
}

TEST_F(ReserveWorld, ReserveQuantityReadsTheStockSummary)
{
    Reserve r('T', 1, "2330");
    r.Add(1, '0', 'B', 0, 9000).Add(1, '0', 'S', 1, 1000); // first: 8000
    // Unlike the content fields, these quantities stay in shares: 700 - 200 = 500 is not divided
    // by the lot size.
    r.Add(3, '0', 'B', 0, 700).Add(3, '0', 'S', 1, 200); // second: 500 odd-lot shares
    r.Add(1, '1', 'B', 0, 6000).Add(1, '1', 'S', 1, 2000); // third: 4000
    // The subtracted detail has another trade method than the one it reduces: 3000 of method '1'
    // less 1000 of method '2'. The sixth difference crosses the methods the other way round, 7000
    // - 1000.
    r.Add(1, '1', 'B', 2, 3000).Add(1, '2', 'S', 1, 1000); // fourth: 2000
    r.Add(1, '2', 'B', 0, 5000).Add(1, '2', 'B', 1, 4000); // fifth: 1000
    r.Add(1, '2', 'S', 2, 7000).Add(1, '1', 'B', 1, 1000); // sixth: 6000
    TStockPositionSummary s;
    ASSERT_TRUE(receiver->GetReserveQty(&r.record, &s));
    // The summary is read as a row of 32-bit integers, so the indexes below are word positions.
    // Adding, removing or reordering a field before them shifts what they read. Each check takes a
    // held quantity minus the part that reduces it.
    const std::int32_t* f = reinterpret_cast<const std::int32_t*>(&s);
    EXPECT_EQ(8000, f[10] - f[14]);
    EXPECT_EQ(500, f[2] - f[6]);
    EXPECT_EQ(4000, f[19] - f[22]);
    EXPECT_EQ(2000, f[23] - f[28]);
    EXPECT_EQ(1000, f[25] - f[27]);
    EXPECT_EQ(6000, f[30] - f[21]);
    EXPECT_FALSE(receiver->GetReserveQty(nullptr, &s));
}

// A reserve grid of ticked rows, the batch window that copies what the message hands it, and the
// closing tickets it saw.
class ReserveGridWorld : public ReserveWorld {
protected:
    // Values are copied out of the tickets so that the checks made after the send do not depend on
    // how long the tickets live. The reserve item is kept as a bare pointer because only its
    // identity is compared.
    struct Seen {
        char productClass, side, tradeType;
        std::int32_t qty;
        std::string price, batchCode, symbol;
        void* item;
    };

    void SetUp() override
    {
        // The base fixture comes first because it installs the hooks and creates the receiver that
        // the sends use.
        ReserveWorld::SetUp();
        window = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg != WM_BOOKKEEPBATCHADD || w != BatchAddFromReserves)
                return 0;
            ++messages;
            // The message parameter carries the address of the transfer. It is read only inside
            // this handler, while the synchronous send is still waiting.
            const auto* transfer = reinterpret_cast<const TReserveBatchTransfer*>(l);
            EXPECT_EQ(2, transfer->Kind);
            EXPECT_EQ(0, transfer->Reserved1);
            // Tickets and reserve items are paired by index, so the lists must be equally long for
            // the loop below to read both.
            EXPECT_EQ(transfer->Tickets->Count(), transfer->ReserveItems->Count());
            for (int i = 0; i < transfer->Tickets->Count(); ++i) {
                const auto* t = static_cast<const TOrderForm*>(transfer->Tickets->Items(i));
                seen.push_back({t->ProductClass, t->Side, t->TradeType, t->OrderQty, t->Price.bytes, t->BatchCode.bytes,
                                t->Symbol.bytes, transfer->ReserveItems->Items(i)});
            }
            return 1;
        });
        quotes = {&quote, &oddQuote};
        orderSymbols = {&stock};
        // Every closable quantity is 1000 shares more than its block number.
        item.Add(1, '0', 'B', 0, 1000);
        item.Add(3, '0', 'B', 0, 2000);
        item.Add(1, '1', 'B', 0, 3000);
        item.Add(1, '1', 'B', 2, 4000);
        item.Add(1, '2', 'B', 0, 5000);
        item.Add(1, '2', 'S', 2, 6000);
        // Only the regular quote gets a price. The odd-lot quote stays without one, which lets a
        // test tell which of the two was consulted.
        quote.record.LAST = 580;
        grid = std::make_unique<TAdvStringGrid>();
        // Twelve columns are needed because the quantity layouts read as far as column 11. Row 0
        // is the fixed header.
        grid->SetColCount(12);
        grid->SetRowCount(3);
        grid->SetFixedRows(1);
    }
    void TearDown() override
    {
        // The grid and the window go before the base fixture; the window's handler holds a pointer
        // to this object.
        grid.reset();
        DestroyWindow(window);
        ReserveWorld::TearDown();
    }

    // Fills a row the way the grid's layout places its objects, ticked.
    void StockRow(int row)
    {
        grid->AddCheckBox(0, row, true);
        // Column 0 carries both the check box and the order symbol. The reserve item, the regular
        // quote and the odd-lot quote follow in columns 1 to 3.
        grid->SetObjects(0, row, &stock);
        grid->SetObjects(1, row, &item.record);
        grid->SetObjects(2, row, &quote.record);
        grid->SetObjects(3, row, &oddQuote.record);
    }
    void Send(std::intptr_t tag, std::uint8_t bits, std::uint8_t price = 2)
    {
        // The tag tells the receiver which column layout to read. In the setting, byte 0 selects
        // the closing blocks and byte 3 the price mode; both must be stored before the transfer
        // starts. Since the message is synchronous, the seen tickets are complete when this
        // returns.
        grid->SetTag(tag);
        std::uint8_t setting[4] = {bits, 0, 0, price};
        receiver->SetCloseReserve(setting);
        receiver->TranReserveToBatchClip(grid.get(), window);
    }
    std::string Trades() const
    {
        // Writes a ticket as class, side, trade method and thousands of shares: class 'C', a sell,
        // method '0' and 1000 shares become "CS01". The six reserve details have different
        // quantities, so the last digit shows which one a ticket came from.
        std::string out;
        for (const Seen& s : seen)
            out += std::string{s.productClass, s.side, s.tradeType} + std::to_string(s.qty / 1000) + " ";
        return out;
    }

    HWND window = 0;
    int messages = 0;
    std::vector<Seen> seen;
    Quote quote{1, 0, "2330"};
    Quote oddQuote{1, 0, "_2330"};
    records::SymbolRecord stock = OrderSymbol(1, 0, "2330");
    Reserve item{'T', 1, "2330"};
    std::unique_ptr<TAdvStringGrid> grid;
};

TEST_F(ReserveGridWorld, SettingBitsChooseTheClosingBlocks)
{
    StockRow(1);
    plat::test::MessageBoxRecorder boxes;
    Send(3, 0);
    // All six tickets travel in a single message.
    EXPECT_EQ(1, messages);
    EXPECT_EQ("CS01 DS02 CS13 CS24 CB25 CB16 ", Trades()) << "no bit set means every block";
    for (const Seen& s : seen) {
        EXPECT_EQ("-", s.batchCode);
        EXPECT_EQ(&item.record, s.item);
        EXPECT_EQ(s.side == 'B' ? "+0" : "-0", s.price);
    }

    seen.clear();
    // This tag and 24 below read the same columns as tag 3, so one row serves all three.
    Send(8, 0x04);
    EXPECT_EQ("CS13 CS24 ", Trades()) << "bit 2: two sells";
    seen.clear();
    Send(24, 0x08);
    EXPECT_EQ("CB25 CB16 ", Trades()) << "bit 3: two buys";
    seen.clear();
    // Bits 0 and 1 select the regular and the odd-lot sell. Price mode 0 takes the last price, so
    // each ticket shows which quote column it used.
    Send(3, 0x03, 0);
    ASSERT_EQ("CS01 DS02 ", Trades());
    EXPECT_EQ(TSymbol(&quote.record).GetText(4).bytes, seen[0].price) << "the last price of column 2";
    EXPECT_EQ("0", seen[1].price) << "the odd-lot quote of column 3 has no price";
    EXPECT_EQ(0, boxes.Count());

    seen.clear();
    // The setting is not zero, so it does not count as every block, yet bit 6 selects none of
    // them. With no ticket to hand over, the box appears and no message is sent, leaving the count
    // at the four earlier sends.
    Send(3, 0x40);
    EXPECT_EQ(4, messages) << "only bit 6 makes nothing";
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ("沒有可轉入的庫存", boxes.Last().text);
    EXPECT_EQ("庫存轉批次", boxes.Last().caption);

    Send(99, 0);
    EXPECT_EQ(2, boxes.Count()) << "an unknown tag goes straight to the box";

    // The row keeps all its objects, so only the cleared tick can exclude it.
    grid->SetCheckBoxState(0, 1, false);
    Send(3, 0);
    EXPECT_EQ(3, boxes.Count()) << "an unticked row is not used";
    EXPECT_EQ(4, messages);
}

TEST_F(ReserveGridWorld, QuantityColumnsAndFillRowsByLayout)
{
    plat::test::MessageBoxRecorder boxes;
    // The header row is filled and ticked too, because these layouts also read row 0. Each cell
    // holds a column digit and then the row digit, so the 21 in column 10 of row 1 identifies its
    // origin.
    for (int row : {0, 1, 2}) {
        grid->AddCheckBox(0, row, true);
        grid->SetObjects(0, row, &stock);
        grid->SetObjects(1, row, &item.record);
        grid->SetCells(9, row, "1" + std::to_string(row));
        grid->SetCells(10, row, "2" + std::to_string(row));
        grid->SetCells(11, row, "3" + std::to_string(row));
    }
    grid->SetCells(10, 2, "lots"); // not a number: quantity 0, no ticket
    Send(4, 0);
    std::vector<std::int32_t> qty;
    for (const Seen& s : seen)
        qty.push_back(s.qty);
    // Tag 4 reads columns 9 and 10 row by row: 10 and 20, then 11 and 21, then 12 alone because
    // the text cell yields no ticket.
    EXPECT_EQ((std::vector<std::int32_t>{10, 20, 11, 21, 12}), qty);
    EXPECT_EQ('S', seen[0].side);

    seen.clear();
    Send(6, 0);
    qty.clear();
    for (const Seen& s : seen)
        qty.push_back(s.qty);
    // Columns 10 and 11 are read here, so row 2 loses its first quantity instead of its second and
    // contributes only 32.
    EXPECT_EQ((std::vector<std::int32_t>{20, 30, 21, 31, 32}), qty) << "tag 6 reads one column to the right";

    // Tags 9 and 10: order symbol in column 1, reserve item in column 3, never row 0.
    grid->ClearCells();
    // Both rows are ticked and complete, so a single ticket shows that row 0 was skipped.
    for (int row : {0, 1}) {
        grid->AddCheckBox(0, row, true);
        grid->SetObjects(1, row, &stock);
        grid->SetObjects(3, row, &item.record);
    }
    for (std::intptr_t tag : {9, 10}) {
        seen.clear();
        Send(tag, 0);
        ASSERT_EQ(1u, seen.size()) << tag;
        EXPECT_EQ("2330", seen[0].symbol);
    }
    EXPECT_EQ(0, boxes.Count());

    // The check box is drawn in column 0 and a click on it clears the tick.
    grid->SetColCount(5);
    grid->SetCells(0, 0, "轉入");
    grid->SetCells(1, 0, "商品");
    grid->SetCells(1, 1, "2330 台積電");
    grid->SetCells(1, 2, "2317 鴻海");
    grid->AddCheckBox(0, 2, false);
    grid->SetColWidths(1, 120);
    grid->resize(360, 110);
    grid->show();
    // The cell position and the click need a laid-out, visible grid.
    ASSERT_TRUE(plat::test::PumpUntil([&] { return grid->isVisible(); }));
    // The model does not count the fixed header, so its row 0 is row 1 in the grid's own
    // numbering. That is why the tick is read back from row 1 below.
    const QRect cell = grid->visualRect(grid->model()->index(0, 0));
    // The click lands 8 pixels from the left edge at mid-height, where the box is drawn.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 8, cell.center().y()));
    // Starting from true makes sure the false expected next was really read from the grid.
    bool ticked = true;
    ASSERT_TRUE(grid->GetCheckBoxState(0, 1, ticked));
    EXPECT_FALSE(ticked);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 8, cell.center().y()));
    ASSERT_TRUE(grid->GetCheckBoxState(0, 1, ticked));
    EXPECT_TRUE(ticked);
    // Keeps the selection highlight out of the saved picture.
    grid->clearSelection();
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    // The picture is saved beside the library directory, not in it: "/a/libs" gives
    // "/a/reserve-grid-checkboxes.png". Without the variable the parent of "libs" is empty, so the
    // file goes to the working directory.
    const auto shot = std::filesystem::path(libs ? libs : "libs").parent_path() / "reserve-grid-checkboxes.png";
    EXPECT_TRUE(grid->grab().save(QString::fromStdString(shot.string()))) << shot;
}

} // namespace

} // namespace reserves_test
