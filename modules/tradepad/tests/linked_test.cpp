// Symbols and order requests from linked windows on the real form, with BrokerLink logged in to
// the loopback order server and PriceLink to the loopback quote server: the panels filled from a
// quote symbol by exchange, sub-exchange and layout; the account a symbol needs; order records
// laid out byte by byte at the contract header's offsets and relayed as a linked window sends
// them; the side and price of a request; the order data store letting go of a closed form.
#include "modules/tradepad/tests/orderpadhost.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/ordersymbolresolver.h"
#include "modules/tradepad/orderformlinks.h"
#include "modules/tradepad/emergingtab.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/forms/synclist.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "testsupport/quotelink.h"

#include <QtWidgets/QApplication>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace linked_test {

namespace {

using plat::test::MessageBoxRecorder;
using plat::test::PumpUntil;
using plat::test::QuoteServer;

records::AccountPairRecord PairOf(char kind, const char* number)
{
    records::AccountPairRecord pair{};
    std::strcpy(pair.BranchCode, "9A95");
    std::strcpy(pair.AccountNo, number);
    pair.AccountType = kind;
    return pair;
}

// An order record as a linked window lays it out: every field written at its offset of this
// build's layout, as the contract header states them, not through the struct's members.
class TOrderBytes {
public:
    TOrderBytes() : bytes_(sizeof(tagSyncOrderData), 0) { }
    template <typename T>
    TOrderBytes& At(std::size_t offset, T value)
    {
        std::memcpy(bytes_.data() + offset, &value, sizeof value);
        return *this;
    }
    TOrderBytes& Text(std::size_t offset, const std::string& text)
    {
        std::memcpy(bytes_.data() + offset, text.data(), text.size());
        return *this;
    }
    // The 64-bit offsets of the fields a request carries.
    static constexpr std::size_t Kind = 0, Account = 16, Symbol = 32, Quantity = 40, Quantity148 = 168, Price = 216,
                                 Side = 232, Code = 252, FirstLeg = 264, SecondLeg = 272, Composite = 280,
                                 Product = 288;
    void Send(TTAccountForm* form)
    {
        TSyncItem item{SyncItemId(2, 3), static_cast<std::int32_t>(bytes_.size()), bytes_.data()};
        form->FLinks->ReceiveSyncItem(&item);
    }

private:
    std::vector<char> bytes_;
};
static_assert(sizeof(void*) == 8, "the offsets above are the 64-bit layout's");

class TradePadLinkedFixture : public padtest::OrderPadHost, protected plat::test::QuoteLink {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OrderPadHost::SetUp());
        server.ServeLogins({});
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(Root.Path(), server));
        const std::string frames =
            QuoteServer::TextFrame(1, "0", 9, 16,
                                   "cnt=1,exc=1,sexc=0,sno=2330,flag=1,name=" + plat::Utf8ToCp950("台積電") + ",") +
            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=-1,exc=1,xtime=20240102080000,") +
            QuoteServer::TextFrame(2, "0", 9, 16, "cnt=1,exc=2,sexc=2,sno=TXFH4,flag=1,name=TXF03,") +
            QuoteServer::TextFrame(2, "0", 9, 16, "cnt=1,exc=2,sexc=4,sno=TXX,flag=1,name=X,") +
            QuoteServer::TextFrame(2, "0", 9, 16, "cnt=1,exc=2,sexc=3,sno=TXO18000C4,flag=1,name=C,setm=202403,") +
            QuoteServer::TextFrame(2, "0", 9, 16, "cnt=1,exc=2,sexc=3,sno=TXO18000O4,flag=1,name=P,") +
            QuoteServer::TextFrame(2, "0", 9, 16, "cnt=-1,exc=2,xtime=20240102080000,");
        ASSERT_TRUE(server.Send(frames));
        ASSERT_TRUE(PumpUntil([&] {
            return Quote(1, 0, "2330") && Quote(2, 2, "TXFH4") && Quote(2, 4, "TXX") && Quote(2, 3, "TXO18000O4");
        }));
    }

    void TearDown() override
    {
        if (Form)
            Form->Free();
        Form = nullptr;
        CloseQuoteLink();
        OrderPadHost::TearDown();
    }

    static records::TQuoteSymbolRecord* Quote(std::uint16_t exc, std::uint16_t sexc, const char* code)
    {
        records::TSymbolKey key{exc, sexc, {}};
        std::strcpy(key.sno, code);
        return pricelink::FindSymbol(&key);
    }

    int Subscriptions(const char* code) const
    {
        int n = 0;
        for (const auto& s : server.Subscriptions())
            n += s.kind == 1 && s.action == 0 && s.code == code;
        return n;
    }

    TTAccountForm* OpenWith(std::initializer_list<records::AccountPairRecord> pairs)
    {
        TTAccountForm* form = Open(false);
        padtest::EnablePanels(form);
        pairs_.assign(pairs.begin(), pairs.end());
        form->ComboBox1->Clear();
        for (records::AccountPairRecord& pair : pairs_)
            form->ComboBox1->AddItem(pair.AccountNo, &pair);
        if (!pairs_.empty())
            form->ComboBox1->SetItemIndex(0);
        return form;
    }

    QuoteServer server;
    std::deque<records::AccountPairRecord> pairs_;
};

using TradePadLinked = TradePadLinkedFixture;

// The routes of a quote symbol: exchange 0 fills nothing and answers false; a derivative
// sub-exchange without a panel answers true and fills nothing; a stock's session letter picks the
// board-lot or the odd-lot tab; a new stock is registered once and listed as "code name", a
// listed one only selected.
TEST_F(TradePadLinked, AQuoteSymbolGoesToThePanelOfItsRoute)
{
    Form = OpenWith({PairOf('T', "1000001")});
    records::TQuoteSymbolRecord none{};
    EXPECT_FALSE(Form->FLinks->FillPanelFromQuote(&none, 0, nullptr));

    const int items = Form->ComboBox004->ItemCount();
    EXPECT_TRUE(Form->FLinks->FillPanelFromQuote(Quote(2, 4, "TXX"), 0, nullptr));
    EXPECT_EQ(items, Form->ComboBox004->ItemCount());

    struct TCase {
        char letter;
        int page;
    };
    for (const TCase c : {TCase{'L', 6}, TCase{'C', 0}, TCase{'D', 6}, TCase{'F', 0}, TCase{'X', 0}}) {
        TSyncOrderHint block{};
        block.Reserved = c.letter;
        ASSERT_TRUE(Form->FLinks->FillPanelFromQuote(Quote(1, 0, "2330"), 0, &block)) << c.letter;
        EXPECT_EQ(c.page, Form->ActivePageNumber()) << c.letter;
    }
    EXPECT_EQ("2330 台積電", Form->ComboBox004->Text());
    EXPECT_EQ(items + 1, Form->ComboBox004->ItemCount()) << "added once";
    EXPECT_EQ(Form->ComboBox004->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(1, "2330")));
    EXPECT_EQ(Quote(1, 0, "2330"), Form->CurrentQuoteSymbol);
    ASSERT_TRUE(server.WaitUntil([&] { return Subscriptions("2330") >= 1; }));
    EXPECT_EQ(1, Subscriptions("2330")) << "registered once";
}

// With a securities then a futures account, a futures quote takes the futures account when the
// account is to be chosen, and fills the panel without choosing it as well;
// an empty account box refuses without a message; while another order window shows a message
// nothing but that message comes forward.
TEST_F(TradePadLinked, TheAccountOfTheSymbolsMarket)
{
    MessageBoxRecorder boxes(IDOK);
    Form = OpenWith({PairOf('T', "1000001"), PairOf('F', "2000002")});
    // Not chosen by the symbol: the futures tab then takes the account that suits it.
    EXPECT_TRUE(Form->FLinks->ApplyQuoteSymbol(Quote(2, 2, "TXFH4"), false, nullptr));
    EXPECT_EQ(2, Form->ActivePageNumber());
    EXPECT_EQ(Form->ComboBox102->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(2, "TXFH4")));
    Form->ComboBox1->SetItemIndex(0);
    EXPECT_TRUE(Form->FLinks->ApplyQuoteSymbol(Quote(2, 2, "TXFH4"), true, nullptr));
    EXPECT_EQ(1, Form->ComboBox1->ItemIndex());
    EXPECT_EQ(Form->ComboBox1->Tag(), reinterpret_cast<std::intptr_t>(&pairs_[1]));
    EXPECT_EQ(0, boxes.Count());

    // No account for the stock market: its message, the stock price emptied.
    Form->Edit002->SetText("600");
    pairs_[0].AccountType = 'F';
    EXPECT_FALSE(Form->FLinks->ApplyQuoteSymbol(Quote(1, 0, "2330"), true, nullptr));
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ("T30215", boxes.Last().text);
    EXPECT_EQ("T30212", boxes.Last().caption);
    EXPECT_EQ("", Form->Edit002->Text());

    Form->BookKeepLink->SetErrMsgStatus(1);
    EXPECT_FALSE(Form->FLinks->ApplyQuoteSymbol(Quote(1, 0, "2330"), true, nullptr));
    EXPECT_EQ(1, boxes.Count()) << "the open message stays the only one";
    EXPECT_TRUE(Form->BookKeepLink->GetErrMsgStatus());
    Form->BookKeepLink->SetErrMsgStatus(0);

    Form->ComboBox1->Clear();
    EXPECT_FALSE(Form->FLinks->ApplyQuoteSymbol(Quote(1, 0, "2330"), true, nullptr));
    EXPECT_FALSE(Form->FLinks->ApplyOrderSymbol(OrderSymbol(1, "2330"), true));
    EXPECT_EQ(1, boxes.Count());
}

// A foreign market: with AdmitInt the first futures or all-market account is taken, without it
// none is found.
TEST_F(TradePadLinked, AForeignMarketAdmitsAFuturesAccountOnlyWithAdmitInt)
{
    Form = OpenWith({PairOf('T', "1000001"), PairOf('M', "2000002"), PairOf('F', "3000003")});
    int index = -7;
    Store("Property", "AdmitInt", "0");
    Form->ReadOrderSetup();
    EXPECT_FALSE(Form->FAccounts->Tabs.FindAccountForExchange(5, index));
    EXPECT_EQ(-7, index) << "not written";
    Store("Property", "AdmitInt", "1");
    EXPECT_TRUE(Form->FAccounts->Tabs.FindAccountForExchange(5, index));
    EXPECT_EQ(1, index);
    EXPECT_TRUE(Form->FAccounts->Tabs.FindAccountForExchange(1, index));
    EXPECT_EQ(0, index);
    Store("Property", "AdmitInt", "0");
}

// Stock order requests by their order kind code, relayed as a linked window lays them out.
TEST_F(TradePadLinked, StockOrderRequestsByTheirKindCode)
{
    Form = OpenWith({PairOf('T', "1000001"), PairOf('T', "1000002")});
    Form->Show();
    records::SymbolRecord* tsmc = OrderSymbol(1, "2330");
    ASSERT_NE(tsmc, nullptr);
    const auto request = [&](std::int32_t code, const std::string& quantity, void* account) {
        TOrderBytes bytes;
        bytes.At(TOrderBytes::Kind, 0).At(TOrderBytes::Symbol, tsmc).At(TOrderBytes::Code, code);
        bytes.At(TOrderBytes::Account, account).Text(TOrderBytes::Quantity, quantity).Text(TOrderBytes::Price, "612");
        bytes.Send(Form);
    };

    // Codes 0 and 1 are no stock order: nothing changes.
    Form->PageControl1->SetActivePage(Form->TabSheet2);
    for (std::int32_t code : {0, 1}) {
        request(code, "3", nullptr);
        EXPECT_EQ(2, Form->ActivePageNumber());
        EXPECT_EQ(-1, Form->ComboBox004->IndexOfObject(tsmc));
    }

    // 14: a margin sale on the board-lot tab, the price emptied and focused, the account kept when
    // the record's is not listed.
    records::AccountPairRecord stranger = PairOf('T', "9999999");
    request(14, "3", &stranger);
    EXPECT_EQ(0, Form->ActivePageNumber());
    EXPECT_EQ(1, Form->FStockTab->Side);
    EXPECT_EQ(1, Form->ComboBox003->ItemIndex());
    EXPECT_EQ("3", Form->Edit001->Text());
    EXPECT_EQ("", Form->Edit002->Text());
    EXPECT_EQ(Form->focusWidget(), Form->Edit002);
    EXPECT_EQ("2330 台積電", Form->ComboBox004->Text());
    EXPECT_EQ(0, Form->ComboBox1->ItemIndex());
    EXPECT_EQ(0x8C8C8C, Form->TabSheet1->TabColor());
    EXPECT_EQ(clBtnFace, Form->TabSheet2->TabColor());

    // Again with a listed account and a quantity of 128 bytes without an end: the symbol moves to
    // the end of its list, the account is chosen, the quantity cut to its 67 bytes.
    Form->ComboBox004->InsertItem(Form->ComboBox004->ItemCount(), "1101", nullptr);
    const int count = Form->ComboBox004->ItemCount();
    Form->Edit001->SetMaxLength(0);
    request(9, std::string(128, '7'), &pairs_[1]);
    EXPECT_EQ(count, Form->ComboBox004->ItemCount());
    EXPECT_EQ(count - 1, Form->ComboBox004->IndexOfObject(tsmc));
    EXPECT_EQ(0, Form->FStockTab->Side);
    EXPECT_EQ(std::string(67, '7'), Form->Edit001->Text());
    EXPECT_EQ(1, Form->ComboBox1->ItemIndex());

    // With HintType 4 the record's price stays.
    Store("Property", "HintType", "4");
    request(3, "1", nullptr);
    EXPECT_EQ("612", Form->Edit002->Text());
    Store("Property", "HintType", "0");
}

// A futures request in the first layout: the contract selected, the sell side pressed, the
// quantity without its separators, the close position chosen and the price kept and focused.
TEST_F(TradePadLinked, AFuturesRequestPreparesTheFuturesPanel)
{
    Form = OpenWith({PairOf('F', "2000002")});
    Form->Show();
    records::SymbolRecord* txf = OrderSymbol(2, "TXFH4");
    ASSERT_NE(txf, nullptr);
    TOrderBytes bytes;
    bytes.At(TOrderBytes::Kind, 1).At(TOrderBytes::Symbol, txf).At(TOrderBytes::Side, std::uint8_t{1});
    bytes.Text(TOrderBytes::Quantity148, "1,000").Text(TOrderBytes::Price, "17650");
    records::AccountPairRecord stranger = PairOf('F', "9999999");
    bytes.At(TOrderBytes::Account, &stranger);
    const std::intptr_t tag = Form->ComboBox1->Tag();
    bytes.Send(Form);
    EXPECT_EQ(tag, Form->ComboBox1->Tag()) << "an account the box does not list is not taken";
    EXPECT_EQ(2, Form->ActivePageNumber());
    EXPECT_EQ(Form->ComboBox102->Tag(), reinterpret_cast<std::intptr_t>(txf));
    EXPECT_EQ(1, Form->FFuturesTab->Side);
    EXPECT_EQ("1000", Form->FutQtyEdit->Text());
    EXPECT_EQ("17650", Form->FutPriceEdit->Text());
    ASSERT_GE(Form->FutOpenCloseBox->ItemIndex(), 0);
    EXPECT_STREQ("1", static_cast<const TCodeRow*>(Form->FutOpenCloseBox->SelectedObject())->Code);
    EXPECT_EQ(Form->focusWidget(), Form->FutPriceEdit);
}

// The side and price of a request: the reverse-side option turns a buy into the sell button and
// rewrites the block; the last price in the fixed-price session writes the session's word; a
// field that is no price clears the price; an index symbol or no account changes nothing.
TEST_F(TradePadLinked, TheSideAndPriceOfARequest)
{
    Form = OpenWith({PairOf('T', "1000001")});
    ASSERT_TRUE(Form->FLinks->ApplyQuoteSymbol(Quote(1, 0, "2330"), true, nullptr));
    ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, "2330", 2, QuoteServer::Field(4, 61200))));
    ASSERT_TRUE(PumpUntil([&] { return TSymbol(Quote(1, 0, "2330")).GetText(4).bytes == "612.00"; }));

    Form->OrderSetup.BSConvertSwap = true;
    TSyncOrderHint block{};
    block.Side = 1;
    block.PriceKind = -1;
    std::memcpy(block.Price, "61234567", 8); // a full field without its end
    Form->FLinks->SideAndPrice.ApplySideAndPrice(&block);
    EXPECT_EQ(2, block.Side);
    EXPECT_EQ(1, Form->FStockTab->Side);
    EXPECT_EQ("61234567", Form->Edit002->Text());
    Form->OrderSetup.BSConvertSwap = false;

    block.PriceKind = 0;
    Form->FLinks->SideAndPrice.ApplySideAndPrice(&block);
    EXPECT_EQ("", Form->Edit002->Text());

    block.Side = 0;
    block.PriceKind = 4;
    Form->FLinks->SideAndPrice.ApplySideAndPrice(&block);
    EXPECT_EQ("612.00", Form->Edit002->Text());

    Form->ComboBox1->Clear();
    Form->Edit002->SetText("1");
    Form->FLinks->SideAndPrice.ApplySideAndPrice(&block);
    EXPECT_EQ("1", Form->Edit002->Text());
}

// A closed form is no longer registered with the order data store: notices relayed afterwards
// reach only the forms still open.
TEST_F(TradePadLinked, AClosedFormGetsNoRelayedNotice)
{
    TTAccountForm* first = Open(false);
    first->EnsureBookKeep();
    Form = nullptr;
    TTAccountForm* second = CreateForm<TTAccountForm>(nullptr);
    second->EnsureBookKeep();
    first->Free();
    ASSERT_NO_FATAL_FAILURE(LogInAccount('T', "1000009"));
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > 1; }));
    plat::test::PumpEvents();
    Form = second;
}

// Without leave to move the focus the panel is filled and the focus stays where it was.
TEST_F(TradePadLinked, AFillWithoutFocusLeaveKeepsTheFocus)
{
    Form = OpenWith({PairOf('T', "1000001")});
    Form->Show();
    Form->ComboBox1->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return Form->focusWidget() == Form->ComboBox1; }));
    Form->FLinks->FocusMovesOn = false;
    ASSERT_TRUE(Form->FLinks->FillPanelFromQuote(Quote(1, 0, "2330"), 0, nullptr));
    EXPECT_EQ("2330 台積電", Form->ComboBox004->Text());
    EXPECT_EQ(Form->focusWidget(), Form->ComboBox1);
    Form->FLinks->FocusMovesOn = true;
    ASSERT_TRUE(Form->FLinks->FillPanelFromQuote(Quote(1, 0, "2330"), 0, nullptr));
    EXPECT_EQ(Form->focusWidget(), Form->Edit001);
}

// A foreign contract the product box does not list: its message, once across the order windows
// while it is open.
TEST_F(TradePadLinked, AForeignContractNotListedIsRefusedOnceAcrossForms)
{
    Form = OpenWith({PairOf('F', "2000002")});
    TTAccountForm* other = CreateForm<TTAccountForm>(nullptr);
    records::SymbolRecord* txf = OrderSymbol(2, "TXFH4");
    bool otherSelected = true;
    MessageBoxRecorder boxes([&](const plat::MessageBoxInfo&) {
        otherSelected =
            other->FForeignFuturesTab->SelectForeignContract(2, txf, other->ComboBox303, other->ComboBox302);
        return IDOK;
    });
    EXPECT_FALSE(Form->FForeignFuturesTab->SelectForeignContract(2, txf, Form->ComboBox303, Form->ComboBox302));
    EXPECT_FALSE(otherSelected);
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ("T30222", boxes.Last().text);
    EXPECT_EQ("下單訊息(M) - 帶價下單失敗", boxes.Last().caption);
    EXPECT_FALSE(Form->BookKeepLink->GetErrMsgStatus()) << "lowered when the box closed";
    other->Free();
}

// A complex option request of strategy 2 (a time spread) puts the opposite of the record's side
// into the first leg; a product entry the box does not list is not taken.
TEST_F(TradePadLinked, AComplexRequestOfStrategyTwoTakesTheOppositeSide)
{
    Form = OpenWith({PairOf('F', "2000002")});
    ASSERT_GE(Form->ComboBox511->ItemCount(), 2);
    records::ProductRecord stranger{};
    TOrderBytes bytes;
    bytes.At(TOrderBytes::Kind, 2).At(TOrderBytes::Code, 2).At(TOrderBytes::Side, std::uint8_t{0});
    bytes.At(TOrderBytes::Product, &stranger).Text(TOrderBytes::Quantity148, "2");
    const int product = Form->ComboBox500->ItemIndex();
    bytes.Send(Form);
    EXPECT_EQ(3, Form->ActivePageNumber());
    EXPECT_EQ(1, Form->ComboBox511->ItemIndex());
    EXPECT_EQ(product, Form->ComboBox500->ItemIndex());
    EXPECT_EQ("2", Form->Edit501->Text());
    EXPECT_EQ("", Form->Edit502->Text());
}

TEST_F(TradePadLinked, ParseLongReadsAsAtolDoes)
{
    struct TCase {
        const char* text;
        long value;
    };
    for (const TCase c : {TCase{"18000", 18000}, TCase{" -25x", -25}, TCase{"+7", 7}, TCase{"x1", 0}, TCase{"", 0}})
        EXPECT_EQ(c.value, TOrderFormLinks::ParseLong(c.text)) << c.text;
    EXPECT_EQ(0, TOrderFormLinks::ParseLong(nullptr));
}

// A request without a side keeps the option panel's buy or sell half and takes the symbol's kind:
// a put on buy call becomes buy put; a call on buy call presses nothing.
TEST_F(TradePadLinked, AnOptionRequestWithoutASideTakesTheSymbolsKind)
{
    Form = OpenWith({PairOf('F', "2000002")});
    Form->ComboBox200->SetItemIndex(Form->ComboBox200->IndexOfObject(FindProduct("TXO", 3)));
    ASSERT_GE(Form->ComboBox200->ItemIndex(), 0);
    struct TCase {
        const char* code;
        std::int32_t from;
        std::int32_t to;
    };
    for (const TCase c : {TCase{"TXO18000O4", 0, 1}, TCase{"TXO18000C4", 0, 0}, TCase{"TXO18000O4", 2, 3},
                          TCase{"TXO18000C4", 1, 0}, TCase{"TXO18000C4", 3, 2}}) {
        Form->FOptionTab->Side = c.from;
        Form->CurrentQuoteSymbol = Quote(2, 3, c.code);
        TSyncOrderHint block{};
        block.PriceKind = -1;
        std::strcpy(block.Price, "55");
        Form->FLinks->SideAndPrice.ApplySideAndPrice(&block);
        EXPECT_EQ(c.to, Form->FOptionTab->Side) << c.code << " from " << c.from;
        EXPECT_EQ("55", Form->Edit202->Text());
    }
    Form->CurrentQuoteSymbol = nullptr;
}

// A call double-clicked on the T board after the option panel was left in 複式: the board's link
// items (the key, the board's symbol, the order hint) bring it to the options tab's simple panel
// every time, never to 證券 with an empty symbol.
TEST_F(TradePadLinked, AnOptionFromTheTBoardReachesTheSimplePanelAfterComplexMode)
{
    Form = OpenWith({PairOf('M', "3000003")});
    Form->OrderSetup.BSConvertOn = true;
    const auto showTab = [this](int tab) {
        for (int i = 0; i < Form->PageControl1->PageCount(); ++i)
            if (Form->PageControl1->Pages(i)->Tag() == tab) {
                Form->PageControl1->Pages(i)->SetTabVisible(true);
                Form->PageControl1->SetActivePageIndex(i);
            }
        Form->FTabPages->PageControl1Change(Form->PageControl1);
        return Form->ActivePageNumber() == tab;
    };
    ASSERT_TRUE(showTab(3));
    ASSERT_FALSE(Form->RadioButtonComplex->isHidden()) << "the shipped set-up offers 複式";
    Form->RadioButtonComplex->click();
    ASSERT_TRUE(Form->RadioButtonComplex->Checked());
    ASSERT_TRUE(Form->PanelOptComplex->Visible());
    // The trader goes on with stocks, then double-clicks a call on the board.
    ASSERT_TRUE(showTab(0));

    records::TQuoteSymbolRecord* call = Quote(2, 3, "TXO18000C4");
    ASSERT_NE(call, nullptr);
    MessageBoxRecorder boxes;
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE("double click " + std::to_string(click));
        TSyncItem key{0, static_cast<std::int32_t>(sizeof call->Key), &call->Key};
        TSyncBoardSymbol board;
        board.Record = call;
        TSyncItem boardItem{VNTR_SYNCBOARDSYMBOL, static_cast<std::int32_t>(sizeof board), &board};
        TSyncBoardOrder order; // the call's last price
        order.PriceField = 4;
        TSyncItem hint{VNTR_SYNCORDERHINT, static_cast<std::int32_t>(sizeof order), &order};
        for (TSyncItem* item : {&key, &boardItem, &hint})
            Form->FLinks->ReceiveSyncItem(item);
        Form->FLinks->ApplyLinkedRequest(Form->FLinks->LinkedSymbol);
        EXPECT_EQ(3, Form->ActivePageNumber());
        EXPECT_TRUE(Form->RadioButtonSimple->Checked());
        EXPECT_TRUE(Form->PanelOption->Visible());
        EXPECT_FALSE(Form->PanelStock->Visible());
        EXPECT_EQ("202403", Form->ComboBox212->Text());
        EXPECT_EQ("18000", Form->ComboBox213->Text());
        EXPECT_EQ(call, Form->CurrentQuoteSymbol);
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

// From an order symbol (a restored state): the stock panel filled without a session tab, the
// price emptied; the answer is the fill's. Off line the stock box's change does nothing.
TEST_F(TradePadLinked, AnOrderSymbolFillsTheStockPanelAndTheStockChangeWaitsForTheLink)
{
    Form = OpenWith({PairOf('T', "1000001")});
    Form->Edit002->SetText("600");
    EXPECT_TRUE(Form->FLinks->ApplyOrderSymbol(OrderSymbol(1, "2330"), true));
    EXPECT_EQ(0, Form->ActivePageNumber());
    EXPECT_EQ("2330 台積電", Form->ComboBox004->Text());
    EXPECT_EQ("", Form->Edit002->Text());
    EXPECT_EQ(Form->ComboBox004->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(1, "2330")));

    ASSERT_NE(Form->RiskLabel, nullptr);
    const auto online = brokerlink::OnLine;
    brokerlink::OnLine = [] { return false; };
    Form->RiskLabel->SetCaption("hint");
    Form->FSymbolResolver->StockEntry.ComboBox004Change(Form->ComboBox004);
    EXPECT_EQ("hint", Form->RiskLabel->Caption()) << "nothing off line";
    brokerlink::OnLine = online;
    Form->FSymbolResolver->StockEntry.ComboBox004Change(Form->ComboBox004);
    EXPECT_EQ("", Form->RiskLabel->Caption());
}

// An emerging-stock request under lot kinds (NTCMode 1): a buy-kind code (1, 103, 110) takes the
// second trade kind, a sell-kind code (3, 5, 10) the first; either sets side 1 on the emerging tab,
// moves the symbol to the end of its list and leaves the record's price focused; another code, or
// no lot kinds, changes nothing.
TEST_F(TradePadLinked, AnEmergingRequestPreparesTheEmergingPanel)
{
    Store("Property", "NTCMode", "1");
    ASSERT_NO_FATAL_FAILURE(Download(1, 4, {{{13, "7777"}, {53, plat::Utf8ToCp950("興櫃股")}, {189, "1000"}}}));
    Form = OpenWith({PairOf('T', "1000001"), PairOf('T', "1000002")});
    Form->Show();
    records::TSymbolKey key{1, 4, {}};
    records::PutField(key.sno, "7777");
    records::SymbolRecord* stock = brokerlink::FindOrderSymbol(&key);
    ASSERT_NE(stock, nullptr);
    ASSERT_GE(Form->cbbShare1->ItemCount(), 2);
    const auto request = [&](std::int32_t code, const char* quantity, const char* price, void* account) {
        TOrderBytes bytes;
        bytes.At(TOrderBytes::Kind, 8).At(TOrderBytes::Symbol, stock).At(TOrderBytes::Code, code);
        bytes.At(TOrderBytes::Account, account).Text(TOrderBytes::Quantity, quantity).Text(TOrderBytes::Price, price);
        bytes.Send(Form);
    };

    Form->PageControl1->SetActivePage(Form->TabSheet2);
    request(2, "1", "31", nullptr);
    EXPECT_EQ(2, Form->ActivePageNumber()) << "code 2 is no emerging request";

    struct TCase {
        std::int32_t code;
        int share;
    };
    for (const TCase c : {TCase{5, 0}, TCase{103, 1}, TCase{10, 0}, TCase{1, 1}}) {
        Form->cbbName1->InsertItem(Form->cbbName1->ItemCount(), "1101", nullptr);
        Form->FEmergingTab->Side = 0;
        request(c.code, "2", "31", &pairs_[1]);
        EXPECT_EQ(1, Form->ActivePageNumber()) << c.code;
        EXPECT_EQ(c.share, Form->cbbShare1->ItemIndex()) << c.code;
        EXPECT_EQ(1, Form->FEmergingTab->Side) << c.code;
        EXPECT_EQ(Form->cbbName1->ItemCount() - 1, Form->cbbName1->IndexOfObject(stock)) << c.code;
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(stock), Form->cbbName1->Tag()) << c.code;
        EXPECT_EQ("2", Form->edtUnit1->Text()) << c.code;
        EXPECT_EQ("31", Form->edtPrice1->Text()) << c.code;
        EXPECT_EQ(Form->focusWidget(), Form->edtPrice1) << c.code;
        EXPECT_EQ(1, Form->ComboBox1->ItemIndex()) << c.code;
        Form->ComboBox1->SetItemIndex(0);
    }

    Store("Property", "NTCMode", "0");
    Form->PageControl1->SetActivePage(Form->TabSheet2);
    request(5, "3", "32", nullptr);
    EXPECT_EQ(2, Form->ActivePageNumber()) << "no lot kinds, no emerging request";
    EXPECT_EQ("2", Form->edtUnit1->Text());
}

} // namespace

} // namespace linked_test
