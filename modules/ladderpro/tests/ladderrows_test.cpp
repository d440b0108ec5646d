// The ladder's own orders by price over fixture report records: opposite sides in one row, a
// repeated report counted once, a price change moving the order, a market order only in the
// footer, yesterday's order left out by the rebuild, a spread fill filed under the legs'
// difference, a report of another account ignored, and the pending count never below 0.
#include "modules/ladderpro/laddermodule.h"
#include "modules/ladderpro/pointexpertform.h"
#include "modules/ladderpro/tests/ladderfixture.h"
#include "modules/ladderpro/shared/pointersymbol.h"
#include "modules/ladderpro/shared/pricewithreport.h"
#include "modules/ladderpro/strategy/flushsetting.h"
#include "modules/ladderpro/strategy/quoteflusher.h"

#include "common/base/routinelog.h"
#include "common/contracts/ordernotices.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/recordtypes.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/ui/advstringgrid.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "components/colorbutton.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/updown.h"
#include "platform/ui/label.h"
#include "testsupport/testkit.h"

#include <QtGui/QFont>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ladderrows_test {

namespace {

// Drives the ladder form over report records built in memory and checks the order rows, fill rows,
// accounts, saved state and log it makes of them. Stub functions stand in for BrokerLink's and the
// quote link's entry points and read or write the lists at namespace scope, while each test builds
// its records and calls the form's handlers directly. Because those lists outlive a test, they
// must be emptied between tests or between cases. The stubs must be in place before the form opens
// and stay until it has closed. The last parts check text fitting, the state file as other
// programs read it, and account sorting.
std::vector<records::AccountRecord*> accounts;
std::vector<records::ReportEntry*> reports;

// Takes the place of BrokerLink's account listing: calls back once per pointer in accounts, in
// list order, and passes data through untouched. What the form sees therefore changes as soon as a
// test assigns accounts, but only at its next FillAccounts.
bool ListAccounts(TItemCallback callback, void* data)
{
    for (records::AccountRecord* a : accounts)
        callback(a, data);
    return true;
}
bool ListReports(TItemCallback callback, void* data)
{
    for (records::ReportEntry* r : reports)
        callback(r, data);
    return true;
}
// Working lots are ordered minus matched, so an order of 3 with 2 filled leaves 1. An entry
// without a main record counts as 0 instead of being dereferenced.
std::int32_t LeftOf(records::ReportEntry* e)
{
    return e && e->Main ? e->Main->OrderQty - e->Main->MatchedQty : 0;
}

// One order (and its fills) as BrokerLink keeps it.
struct Order {
    // The entry holds the addresses of main and of the list beside it, so an Order must stay where
    // it was built. A copy would still point into the source, and both destructors would free the
    // same fillList.
    records::ReportEntry entry{};
    records::EntrustRecord main{};
    // A deque, because fillList keeps the address of each fill and emplace_back on a deque does
    // not move the elements already there. A vector would leave those pointers dangling when it
    // grows.
    std::deque<records::EntrustRecord> fills;
    records::TRecordList* fillList = records::NewRecordList();

    // Prices are passed as the order record holds them, with a sign place in front: " 99" is filed
    // under the row key "99". The default date equals the TradeDate set in SetUp, so an order
    // counts as today's unless a test says otherwise.
    Order(records::AccountRecord* account, records::SymbolRecord* symbol, records::ExchangeInfoRecord* exchange,
          char side, const char* price, int quantity, const char* priceType = "LMT", int date = 20240102)
    {
        entry.Main = &main;
        entry.Account = account;
        entry.SymbolRecord = symbol;
        entry.ExchangeInfo = exchange;
        entry.Fills = fillList;
        main.Owner = &entry;
        main.Side = side;
        std::strcpy(main.Price, price);
        std::strcpy(main.PriceType, priceType);
        main.OrderQty = quantity;
        main.Status = 'Y';
        main.OrderDate = date;
        std::strcpy(main.CompoundCode, "IN0  0 001");
    }
    ~Order() { records::FreeRecordList(fillList); }
    // Appends one fill and raises the order's matched quantity, which is what LeftOf subtracts.
    // The form is not told; a test has to call a report handler afterwards to see the change.
    void Fill(const char* price, int quantity, int leg = 0, const char* matchNo = "1")
    {
        records::EntrustRecord& f = fills.emplace_back();
        f.Owner = &entry;
        std::strcpy(f.Price, price);
        f.MatchedQty = quantity;
        f.LegNo = leg;
        std::strcpy(f.Text36, matchNo);
        // Both legs of a spread report the same lot. Only the first is added to the matched
        // quantity: one lot filled as leg 1 and leg 2 gives 1, not 2.
        if (leg != 2)
            main.MatchedQty += quantity;
        records::RecordListAppend(fillList, &f);
    }
};

class LadderRows : public laddertest::LadderForm {
protected:
    void SetUp() override
    {
        brokerlink::ListOrderAccount = ListAccounts;
        brokerlink::ListOrderReport = ListReports;
        brokerlink::GetLeftQuantity = LeftOf;
        // A fatal assertion inside OpenForm only returns from OpenForm. The macro stops SetUp as
        // well, so the lines below never use a form that failed to open.
        ASSERT_NO_FATAL_FAILURE(OpenForm());
        EmptyQuoteValues();
        quote_.Key.exc = 2;
        quote_.Key.sexc = 2;
        std::strcpy(quote_.Key.sno, "TXFA7");
        quote_.LAST = 100;
        TradeIn(1);
        exchange_.TradeDate = 20240102;
        HoldRecords();
        MakeAccount('F');
        // The form opened while accounts was still empty, so the list has to be filled again by
        // hand once the account record exists.
        accounts = {&account_};
        form_->FillAccounts();
        ASSERT_EQ(&account_, form_->Account());
    }
    void TearDown() override
    {
        // The form closes first, while the entry points it may call are still set and the records
        // it points to still exist.
        CloseForm();
        brokerlink::ListOrderAccount = nullptr;
        brokerlink::ListOrderReport = nullptr;
        brokerlink::GetLeftQuantity = nullptr;
        accounts.clear();
        reports.clear();
    }

    // The returned reference stays valid while further orders are added, since orders_ is a deque.
    // Adding an order does not show it to the form: that takes an entry in reports and a rebuild,
    // or a direct report call.
    Order& Add(char side, const char* price, int quantity, const char* priceType = "LMT", int date = 20240102)
    {
        return orders_.emplace_back(&account_, &order_, &exchange_, side, price, quantity, priceType, date);
    }
    // Finds the ladder row by the price in column 5 and leaves out the header row and the footer.
    // A missing price gives a text of its own, so that a test expecting "" fails if the price is
    // not on the ladder at all.
    std::string Cell(int col, const std::string& price) const
    {
        for (int r = 1; r < form_->GridQuote->RowCount() - 1; ++r)
            if (form_->GridQuote->Cells(5, r) == price)
                return form_->GridQuote->Cells(col, r);
        return "(no row " + price + ")";
    }
    std::string Footer(int col) const { return form_->GridQuote->Cells(col, form_->GridQuote->RowCount() - 1); }
    // Null means there is no row under that key, which differs from a row whose quantities are 0.
    const TPriceWithReport* Row(TStringList* rows, const std::string& key) const
    {
        const int i = rows->IndexOf(key);
        return i < 0 ? nullptr : static_cast<const TPriceWithReport*>(rows->Objects(i));
    }

    records::ExchangeInfoRecord exchange_{};
    std::deque<Order> orders_;
};

TEST_F(LadderRows, RowsOfTheAccountsOrdersByPrice)
{
    Order& buy = Add('B', " 99", 3);
    Add('S', " 99", 2);
    Add('B', "S0", 4, "MKT");
    Add('B', " 98", 7, "LMT", 20240101); // yesterday's
    records::AccountRecord other{};
    // Built without Add, which would file it under account_. It carries today's date, so only the
    // account can keep it out of the rows.
    orders_.emplace_back(&other, &order_, &exchange_, 'B', " 97", 1);
    for (Order& o : orders_)
        reports.push_back(&o.entry);
    // Of the five reports three remain: buy 3 and sell 2 at 99, and the market buy of 4. The buy
    // footer is 3 + 4 = 7, the sell footer 2, and "(--)" stands where nothing is matched yet.
    form_->RebuildOrderRows();

    EXPECT_EQ(3u, form_->AccountReports().size()) << "yesterday's and the other account's are left out";
    const TPriceWithReport* row = Row(form_->OrderRows(), "99");
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(3, row->BuyQty);
    EXPECT_EQ(2, row->SellQty);
    EXPECT_EQ("3", Cell(3, "99"));
    EXPECT_EQ("2", Cell(7, "99"));
    EXPECT_EQ("", Cell(3, "98"));
    EXPECT_EQ("", Cell(3, "97"));
    // The market order counts in the footer only.
    ASSERT_NE(nullptr, Row(form_->OrderRows(), "S0"));
    EXPECT_EQ("7(--)", Footer(3));
    EXPECT_EQ("2(--)", Footer(7));

    // The same report again counts once; a fill of two shows as "(2)" beside the rest.
    buy.Fill("99", 2);
    // After the fill the buy at 99 has 3 - 2 = 1 lot left, and the footer has 1 + 4 = 5 with 2
    // matched. Reporting twice must give the same numbers: rows that merely added each report
    // would show double.
    form_->OnOrderReport(&buy.entry, true);
    form_->OnOrderReport(&buy.entry, true);
    EXPECT_EQ("1(2)", Cell(3, "99"));
    EXPECT_EQ("5(2)", Footer(3));

    // A price change moves the order from 99 to 96.
    std::strcpy(buy.main.Price, " 96");
    buy.main.PriceChange = 'Y';
    // Only the working lot follows the new price. The 2 filled lots stay at 99, where they were
    // matched, and so does the sell order of 2, which is another report.
    form_->OnOrderReport(&buy.entry, false);
    EXPECT_EQ("1", Cell(3, "96"));
    EXPECT_EQ("(2)", Cell(3, "99"));
    EXPECT_EQ("2", Cell(7, "99"));

    // Without matched quantities the cells and the footer show the working lots only.
    form_->CheckBoxShowMatchQty->SetChecked(false);
    // The handler is called directly after the box is set. The buy cell at 99 turns empty because
    // it held filled lots only, and the footer keeps 1 + 4 = 5.
    form_->CheckBoxShowMatchQtyClick(nullptr);
    EXPECT_EQ("", Cell(3, "99"));
    EXPECT_EQ("5", Footer(3));
}

TEST_F(LadderRows, ASpreadFillIsFiledUnderTheDifferenceOfItsLegs)
{
    Order& spread = Add('B', " 3", 1);
    std::strcpy(spread.main.CompoundCode, "IN0  0201");
    // Legs are paired by match number: "7" has 100 on leg 1 and 103 on leg 2, so the row key is
    // 103 - 100 = 3. The pair counts as one lot.
    spread.Fill("100", 1, 1, "7");
    spread.Fill("103", 1, 2, "7");
    spread.Fill("101", 1, 1, "8"); // no partner: no row
    form_->AddReportToRows(&spread.entry, true);
    const TPriceWithReport* row = Row(form_->FillRows(), "3");
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(1, row->BuyQty);
    // Exactly one row also proves that neither leg was filed under its own price of 100, 101 or
    // 103.
    EXPECT_EQ(1, form_->FillRows()->Count());
}

TEST_F(LadderRows, ThePendingCountNeverShowsBelowZero)
{
    // One order is pending and two reports arrive for it. A count lowered by each report without a
    // floor would end at -1, so both the number and the caption are checked.
    form_->IncPending();
    Order& o = Add('B', " 99", 1);
    form_->OnOrderReport(&o.entry, false);
    form_->OnOrderReport(&o.entry, false);
    EXPECT_EQ(0, form_->PendingCount());
    EXPECT_EQ("0", form_->StatusPanel0->Caption());
}

TEST_F(LadderRows, LostLinksClearTheStrategiesWithTheirReasonInTheLog)
{
    const struct {
        bool quoteNotice;
        WPARAM wParam;
        LPARAM lParam;
        const char* reason;
    } cases[] = {
        {true, 0, 90 | 2 << 8, "看盤斷線"},
        {false, 1001 | 2 << 16, 0, "下單斷線"},
    };
    for (const auto& c : cases) {
        // Each case arms its own stop order, since the case before has just cleared the engine.
        // Without it the check for an empty list would pass even if the notice did nothing.
        ASSERT_NE(nullptr, form_->Engine()->AddStopOrder(skStopLimit, 'B', 1, 0, pkLimit, 4, 2, '0', 'T', "99"));
        ASSERT_EQ(1u, form_->Engine()->StopOrders().size());
        if (c.quoteNotice)
            form_->OnQuoteNotice(c.wParam, c.lParam);
        else
            form_->OnOrderNotice(c.wParam, c.lParam);
        EXPECT_TRUE(form_->Engine()->StopOrders().empty()) << c.reason;
        // The log is read while the form is still open, so its lines must already have reached the
        // file. Both cases write to the log, and the reason text tells their lines apart; each
        // needs a start line and a finish line.
        std::ifstream in(form_->Log()->FileName(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(std::string::npos,
                  text.str().find(std::string("<強制清除所有策略><原因：") + c.reason + "><開始執行>"));
        EXPECT_NE(std::string::npos,
                  text.str().find(std::string("<強制清除所有策略><原因：") + c.reason + "><執行完畢>"));
    }
}

TEST_F(LadderRows, AccountsThatMayTradeTheSymbolAndThePreviousOneKept)
{
    // Each record fails or passes for one reason: stock, margin and other have the authority bit
    // and differ in type, while unallowed has a futures type but lacks the bit.
    records::AccountRecord stock{}, margin{}, other{}, unallowed{};
    std::strcpy(stock.AccountNo, "0012345");
    stock.AccountType = 'T';
    stock.Authority = 1 << 13;
    std::strcpy(margin.AccountNo, "0055555");
    margin.AccountType = 'M';
    margin.Authority = 1 << 13;
    std::strcpy(other.AccountNo, "0066666");
    other.AccountType = 'S';
    other.Authority = 1 << 13;
    std::strcpy(unallowed.AccountNo, "0077777");
    unallowed.AccountType = 'F';
    accounts = {&account_, &stock, &margin, &other, &unallowed};
    // Sorted by address on both sides, because this test is about which accounts are listed and
    // not about their order in the box.
    const auto listed = [&] {
        std::vector<records::AccountRecord*> got = form_->Accounts();
        std::sort(got.begin(), got.end());
        return got;
    };
    const auto sorted = [](std::vector<records::AccountRecord*> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    // Futures: F and M with the ladder's authority bit; the one chosen before stays chosen.
    form_->FillAccounts();
    // The second item is chosen on purpose: a refill that fell back to the first one would then be
    // noticed. The change handler is called by hand to make the choice take effect.
    form_->ComboBoxAccount->SetItemIndex(1);
    form_->ComboBoxAccountChange(nullptr);
    records::AccountRecord* chosen = form_->Account();
    ASSERT_NE(nullptr, chosen);
    form_->FillAccounts();
    EXPECT_EQ(sorted({&account_, &margin}), listed());
    EXPECT_EQ(chosen, form_->Account());
    // Stocks: T and M.
    quote_.Key.exc = 1;
    TPointerSymbol next;
    next.Key = quote_.Key;
    next.QuoteRecord = &quote_;
    next.OrderSymbolRecord = &order_;
    form_->Symbol()->Assign(next);
    form_->FillAccounts();
    EXPECT_EQ(sorted({&stock, &margin}), listed());
    // None fits: the one text without record.
    accounts = {&other, &unallowed};
    form_->FillAccounts();
    EXPECT_TRUE(form_->Accounts().empty());
    EXPECT_EQ(nullptr, form_->Account());
    // Item 0 is then a message and not an account, so code that takes an item index as an index
    // into Accounts() would read past the empty list.
    EXPECT_EQ("沒有可使用策略搶價功能的帳號！", form_->ComboBoxAccount->ItemText(0));
}

std::vector<records::TSymbolKey> looked;
// Records each key asked for and finds nothing: the test judges the question the form puts, not
// the answer.
records::TQuoteSymbolRecord* FindSymbolStub(const records::TSymbolKey* key)
{
    looked.push_back(*key);
    return nullptr;
}

TEST_F(LadderRows, TheSavedSymbolsKeyAsTheStateWritesItOrNone)
{
    // The saved exchange is one number with exc in the low 16 bits and sexc in the high 16:
    // 0xFFFF0002 gives exc 2 and sexc 0xFFFF, while 0x00020000 gives exc 0 and therefore no
    // lookup. Plain decimal is read too.
    const struct {
        const char* exchange;
        const char* symbol;
        bool looked;
        std::uint16_t exc, sexc;
    } cases[] = {
        {"0x00000002", "TXFA7", true, 2, 0},
        {"0xFFFF0002", "TXFA7", true, 2, 0xFFFF},
        {"2", "TXFA7", true, 2, 0},
        {"abc", "TXFA7", false, 0, 0}, // not a number: 0, no symbol
        {"0x00020000", "TXFA7", false, 0, 0}, // exchange 0
        {"0x00000002", "TXFA7TXFA7TXFA7TXFA7", false, 0, 0}, // longer than a key holds
    };
    pricelink::FindSymbol = FindSymbolStub;
    form_->Symbol()->Assign(TPointerSymbol()); // no symbol yet
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exchange + std::string(" ") + c.symbol);
        // The class name and version lines are needed in each case, because a state with another
        // ConfigVersion is ignored as a whole and no symbol would be read from it.
        const std::string path = root_.Write("state.ini",
                                             std::string("[System]\r\nClassName=TPointExpertForm\r\n") +
                                                 "ConfigVersion=20130527\r\n[LastSymbol]\r\nExchange=" + c.exchange +
                                                 "\r\nSymbol=" + c.symbol + "\r\n");
        TMemIniFile ini(path);
        form_->ReadState(ini);
        // Cleared after the state is read, so that only the lookup made on the quote notice is
        // counted.
        looked.clear();
        form_->OnQuoteNotice(0, 9 | 1 << 8);
        // Fatal on purpose: with looked empty, looked[0] below would be out of range.
        ASSERT_EQ(c.looked, !looked.empty());
        if (c.looked) {
            EXPECT_EQ(c.exc, looked[0].exc);
            EXPECT_EQ(c.sexc, looked[0].sexc);
            EXPECT_STREQ(c.symbol, looked[0].sno);
        }
    }
    pricelink::FindSymbol = nullptr;
}

records::TQuoteSymbolRecord shortcutRecords[3];
// Knows two codes only. "9999" is looked up but not found, which tells an item that is skipped
// from one that is asked for in vain.
records::TQuoteSymbolRecord* FindShortcut(const records::TSymbolKey* key)
{
    looked.push_back(*key);
    if (std::strcmp(key->sno, "2330") == 0)
        return &shortcutRecords[0];
    if (std::strcmp(key->sno, "TXFA7") == 0)
        return &shortcutRecords[1];
    return nullptr;
}

TEST_F(LadderRows, SymbolSetsSkipItemsWithoutExchangeAndWriteBackWhatWasFound)
{
    pricelink::FindSymbol = FindShortcut;
    shortcutRecords[0].Key.exc = 1;
    std::strcpy(shortcutRecords[0].Key.sno, "2330");
    shortcutRecords[1].Key.exc = 2;
    std::strcpy(shortcutRecords[1].Key.sno, "TXFA7");
    const std::string path =
        root_.Write("sets.ini",
                    "[System]\r\nClassName=TPointExpertForm\r\nConfigVersion=20130527\r\n[UserCollection]\r\n"
                    "SymbolSets=1.2330,2330,0.2317,x.2317,2.TXFA7,1.9999\r\n");
    // The list is shared with the test of the saved symbol, whose last lookups may still be in it.
    looked.clear();
    TMemIniFile ini(path);
    form_->ReadState(ini);
    // Three of the six items never reach the lookup: "2330" has no exchange, "0.2317" has exchange
    // 0 and "x.2317" has no number. Of the other three "1.9999" is not found, which leaves two
    // records.
    ASSERT_EQ(3u, looked.size()) << "only 1.2330, 2.TXFA7 and 1.9999 are looked up";
    ASSERT_EQ(2u, form_->ShortcutRecords().size());
    // The text is built from the records found, so writing the state back drops both the malformed
    // items and the unknown code.
    EXPECT_EQ("1.2330,2.TXFA7", form_->SymbolSetsText());
    form_->ShowSymbolButtons();
    // The test gives the record no name, and the code appears in its place on the second line.
    EXPECT_EQ("2330\r\n2330", form_->SymbolButtons[0]->toolTip().toStdString()) << "a stock's hint: code and name";
    EXPECT_EQ(0, form_->SymbolButtons[0]->Tag());
    // A button beyond the two records carries -1 instead of an index into ShortcutRecords.
    EXPECT_EQ(-1, form_->SymbolButtons[2]->Tag());
    EXPECT_EQ("--", form_->SymbolButtons[2]->Caption());
    pricelink::FindSymbol = nullptr;
}

TEST(FitText, ALongChineseNameIsCutByCharactersAndEndsWithTheEllipsis)
{
    const QFont font;
    const std::string name = "臺灣積體電路製造股份有限公司台指期貨近月";
    EXPECT_EQ("台積", FitText(font, 2000, "台積")) << "what fits stays";
    const std::string fitted = FitText(font, 80, name);
    // More than 4 bytes means that something is left before the ellipsis. It also keeps size() - 4
    // below from wrapping around.
    ASSERT_GT(fitted.size(), 4u);
    EXPECT_EQ(" ...", fitted.substr(fitted.size() - 4));
    // What precedes the ellipsis must be the beginning of the name, byte for byte. These
    // characters take 3 bytes each in UTF-8, so a cut by bytes could leave part of one, which the
    // round trip below would show.
    EXPECT_EQ(0u, name.find(fitted.substr(0, fitted.size() - 4))) << fitted;
    // Whole characters: the text goes to code page 950 and comes back whole through iconv.
    const std::string cp950 = plat::Utf8ToCp950(fitted);
    const std::string file = std::filesystem::temp_directory_path() / "fittext-cp950.txt";
    // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
    // before iconv opens the file.
    std::ofstream(file, std::ios::binary) << cp950;
    const std::string command = "iconv -f CP950 -t UTF-8 " + file + " 2>/dev/null";
    std::string back;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            back.append(buffer, n);
        // The exit status counts as well: iconv reports input it cannot convert by a status other
        // than 0. If the pipe cannot be opened, back stays empty and the comparison at the end
        // fails.
        EXPECT_EQ(0, pclose(pipe));
    }
    std::filesystem::remove(file);
    EXPECT_EQ(fitted, back);
}

TEST_F(LadderRows, TheStateGoesThroughTheParamStreamIntoANewWindowAndIsReadByConfigparser)
{
    form_->EditOrderQty->SetText("7");
    form_->UpDownOrderQty->SetPosition(7);
    // "當沖" is open to the quick-order mode with free style.
    form_->SetFreeStyle(true);
    form_->SetFuturesOrderType(3);
    form_->SetOrderTerm(2);
    form_->SetPriceType(0, true);
    form_->UpDownStopLoss->SetPosition(8);
    TStringStream first;
    form_->ExportParam(&first);
    const std::string text = first.DataString();
    // The exchange is written as sexc in the high half and exc in the low half, here 2 and 2, the
    // same layout the saved symbol is read with.
    EXPECT_NE(std::string::npos, text.find("Exchange=0x00020002")) << text;
    EXPECT_NE(std::string::npos, text.find("Symbol=TXFA7"));
    EXPECT_NE(std::string::npos, text.find("Account=1234567"));

    // The settings are exported, imported into a second window and exported again. Comparing the
    // two texts covers each key written, without naming them one by one.
    auto* copy = CreateForm<TPointExpertForm>(Application);
    TStringStream in(text);
    copy->ImportParam(&in);
    TStringStream second;
    copy->ExportParam(&second);
    copy->SetAskBeforeClose(false);
    copy->Free();
    // Every key comes back but the window's place, which the new window keeps as its own.
    const auto withoutPlace = [](const std::string& t) { return t.substr(0, t.find("[LastFormPos]")); };
    EXPECT_EQ(withoutPlace(text), withoutPlace(second.DataString()));

    // Another version's state is ignored as a whole.
    auto* other = CreateForm<TPointExpertForm>(Application);
    std::string old = text;
    // 22 is the length of "ConfigVersion=20130527", which makes this an exact exchange of the
    // line's text. Nothing else differs, so a quantity of 1 instead of the saved 7 can only come
    // from the version.
    old.replace(old.find("ConfigVersion=20130527"), 22, "ConfigVersion=20130101");
    TStringStream oldIn(old);
    other->ImportParam(&oldIn);
    EXPECT_EQ(1, other->UpDownOrderQty->Position());
    other->SetAskBeforeClose(false);
    other->Free();

    // The file at close, as Python's configparser reads it.
    form_->SaveLastState();
    const std::string file = plat::AppFolder(3) + "LadderExpert.ini";
    // interpolation=None keeps a % in a value from being expanded, and optionxform=str keeps the
    // case of the keys, so "Symbol" must be spelled in the file exactly as it is here.
    const std::string script = "import configparser,sys\nc=configparser.ConfigParser(interpolation=None)\n"
                               "c.optionxform=str\nc.read(sys.argv[1],encoding='utf-8')\n"
                               "print(c['LastSymbol']['Symbol'],c['LastOrderAccount']['Account'],"
                               "c['LastStuff']['OrderType'],c['System']['ConfigVersion'])\n";
    const std::string py = root_.Write("read.py", script);
    std::string out;
    // Error output is joined to the normal output, so a Python error appears in the failed
    // comparison instead of being lost.
    if (FILE* pipe = popen(("python3 " + py + " " + file + " 2>&1").c_str(), "r")) {
        char buffer[256];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        pclose(pipe);
    }
    EXPECT_EQ("TXFA7 1234567 3 20130527\n", out);
}

TEST(SortAccounts, OrdersAsTheCLocaleSortsThePaddedKeys)
{
    // Padding on the left puts shorter branch codes first, since a blank sorts before digits and
    // letters: "", "A1", "9A95", "9a95", "9A950". Within "9A95" the accounts run 0012345, 0098765,
    // 12345678901234 for the same reason, and 'A' comes before 'a'.
    const char* keys[][2] = {{"9A95", "0098765"}, {"9A95", "0012345"},        {"A1", "1"}, {"9A950", "1"},
                             {"9a95", "0012345"}, {"9A95", "12345678901234"}, {"", "5"}};
    // Sized once before any address is taken, so the pointers in list stay valid.
    std::vector<records::AccountRecord> records(std::size(keys));
    std::vector<records::AccountRecord*> list;
    std::vector<std::string> padded;
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::strcpy(records[i].BranchCode, keys[i][0]);
        std::strcpy(records[i].AccountNo, keys[i][1]);
        list.push_back(&records[i]);
        char text[64];
        std::snprintf(text, sizeof text, "%10s%15s", keys[i][0], keys[i][1]);
        padded.push_back(text);
    }
    SortAccounts(list);
    // std::string compares by character code whatever the locale, so this sort gives the expected
    // order independently of SortAccounts.
    std::sort(padded.begin(), padded.end());
    // The key is built again from each sorted record and compared as text, so a failure shows the
    // position and both keys.
    for (std::size_t i = 0; i < list.size(); ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "%10s%15s", list[i]->BranchCode, list[i]->AccountNo);
        EXPECT_EQ(padded[i], text) << i;
    }
}

} // namespace

} // namespace ladderrows_test
