// Time and account texts, account checks, contract months, expiry, deletion and residual
// quantities, and the log-in launch and pop-up placement of the receiver. The receiver runs over
// a fixture application root with the real language library; the order and quote clients are
// small in-process stores behind the same entry points the receiver binds.
#include "order/bookkeep/ordermsgreceiver.h"
#include "order/bookkeep/tests/receiverfixture.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderform.h"
#include "common/records/codepagetext.h"
#include "common/records/orderinforecord.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/datetime.h"
#include "platform/core/debugoutput.h"
#include "platform/core/list.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/screen.h"

#include <gtest/gtest.h>

#include <QtWidgets/QPushButton>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace accountsmonths_test {

using plat::test::PumpUntil;

namespace {

// ---- the order and quote clients' stores ----

struct Stores {
    // The records are held by unique_ptr, so a raw pointer given out by the helpers below stays
    // valid when a later push_back moves the vector's storage. Tests rely on this when they keep a
    // pointer and go on adding records.
    std::vector<std::unique_ptr<records::SymbolRecord>> orderSymbols;
    std::vector<std::unique_ptr<records::ProductRecord>> products;
    std::vector<std::unique_ptr<records::ExchangeInfoRecord>> exchanges;
    std::vector<std::unique_ptr<records::TQuoteSymbolRecord>> quotes;
    std::vector<std::unique_ptr<records::AccountRecord>> accounts;
    std::vector<std::unique_ptr<records::TExchCateData>> categories;
    // A log of lookups, written by OrderExchangeInfo before it searches, so misses are recorded
    // too. A test that checks one step clears the log first. An exchange 2, kind 7 lookup for TX
    // gives "2/7/TX".
    std::vector<std::string> exchangeAsks; // "exchange/kind/commodity"
    std::vector<std::string> quoteAsks; // "exchange/code"
    bool online = false;
    // ExecuteOrder reads this through GetProcessStatus. The tests show launches happening at 1 and
    // none at 2, so the default lets a launch go through.
    std::int32_t processStatus = 1;
    std::vector<std::string> launched;
    int realTimeCalls = 0;
    records::TOrderLoginRecord login{};
    std::vector<std::unique_ptr<records::AccountGroupRecord>> groups;
    std::vector<std::unique_ptr<records::AccountPairRecord>> pairs;
    std::vector<std::unique_ptr<records::TRelInfoRecord>> relations;
    std::vector<std::unique_ptr<records::TSymbolRelation>> blocks;
};
// The clients' entry points are plain function pointers and cannot carry state, so the functions
// below reach the running test's stores through this pointer. SetUp sets it and TearDown clears
// it; the helpers use it without a null check, so they may run only between the two.
Stores* g = nullptr;

// Appends an order symbol and returns a pointer that the store keeps owning. lastDate is a
// yyyymmdd integer such as 20231220, and 0 means that the symbol has no last trading day, which
// the expiry test expects to count as live. Tests change the returned record in place, for
// instance its TradeUnit or LastTradeDate, and the receiver sees the change at its next lookup.
records::SymbolRecord* OrderSymbol(std::uint16_t exc, std::uint16_t sexc, const char* code, const char* commodity,
                                   const char* month, std::int32_t lastDate)
{
    auto s = std::make_unique<records::SymbolRecord>();
    s->Key.exc = exc;
    s->Key.sexc = sexc;
    records::PutField(s->Key.sno, code);
    records::PutField(s->CommodityCode, commodity);
    records::PutField(s->ContractMonth, month);
    s->LastTradeDate = lastDate;
    g->orderSymbols.push_back(std::move(s));
    return g->orderSymbols.back().get();
}

// Registers a product for FindRelativeInfo. The sub-exchange matters: a product stored under 2 is
// not found by a key that names 6, only by one that names 2 or carries the wildcard 0xFFFF.
void Product(std::uint16_t exc, std::uint16_t sexc, const char* code)
{
    auto p = std::make_unique<records::ProductRecord>();
    p->Key.exc = exc;
    p->Key.sexc = sexc;
    records::PutField(p->Key.sno, code);
    g->products.push_back(std::move(p));
}

// Registers the trade date and session of one exchange and market kind. OrderExchangeInfo returns
// the first match, so a second call with the same exchange and kind would be hidden behind the
// first; change the stored record instead.
void Exchange(std::int16_t exc, std::uint8_t kind, std::int32_t tradeDate, std::uint8_t session = 1)
{
    auto e = std::make_unique<records::ExchangeInfoRecord>();
    e->Exchange = exc;
    e->MarketKind = kind;
    e->TradeDate = tradeDate;
    e->SessionState = session;
    g->exchanges.push_back(std::move(e));
}

// Appends a quote symbol that is listed and current. Tests set its flag to -1 afterwards to
// withdraw it. The type lands in grp: 0 is used for ordinary contracts, while 243 and 244 mark the
// generic nearest and last month symbols that FindSetMon and FindLastSetMon tell apart.
records::TQuoteSymbolRecord* Quote(std::uint16_t exc, std::uint16_t sexc, const char* code, std::uint32_t type,
                                   const char* setmon = "", const char* commodity = "")
{
    auto q = std::make_unique<records::TQuoteSymbolRecord>();
    q->Key.exc = exc;
    q->Key.sexc = sexc;
    records::PutField(q->Key.sno, code);
    q->grp = type;
    q->flag = 1; // listed and current
    records::PutField(q->SetmText, setmon);
    records::PutField(q->comn, commodity);
    g->quotes.push_back(std::move(q));
    return g->quotes.back().get();
}

// Appends an account without looking for an equal one. Calls that repeat branch, number and type
// therefore give separate records, and a lookup through OrderAccount returns the oldest. Tests
// that create an account per loop pass the returned pointer straight to the receiver, so this does
// not disturb them.
records::AccountRecord* Account(const char* branch, const char* number, char type, std::int32_t authority = 0,
                                const char* name = "")
{
    auto a = std::make_unique<records::AccountRecord>();
    records::PutField(a->BranchCode, branch);
    records::PutField(a->AccountNo, number);
    a->AccountType = type;
    a->Authority = authority;
    records::PutField(a->Text29, name);
    g->accounts.push_back(std::move(a));
    return g->accounts.back().get();
}

// ---- entry points of the clients ----

bool ListOrdSym(TItemCallback callback, std::int32_t exchange, void* data)
{
    // Tells the caller whether the callback ran at least once, so an exchange without symbols
    // answers false. The argument is a 32-bit number and the key holds 16 bits, hence the mask: -1
    // becomes 0xFFFF and can equal a stored 0xFFFF, which it would not do unmasked.
    bool any = false;
    for (auto& s : g->orderSymbols)
        if (s->Key.exc == (exchange & 0xFFFF)) {
            callback(s.get(), data);
            any = true;
        }
    return any;
}

// Looks a product up by exchange, sub-exchange and exact code. A sub-exchange of 0xFFFF in the key
// matches whichever one is stored, and the first record in order of insertion wins. A miss gives
// null, which the receiver has to cope with.
records::ProductRecord* FindRelativeInfo(const void* key)
{
    const auto* k = static_cast<const records::TSymbolKey*>(key);
    for (auto& p : g->products)
        if (p->Key.exc == k->exc && (k->sexc == 0xFFFF || p->Key.sexc == k->sexc) &&
            std::strcmp(p->Key.sno, k->sno) == 0)
            return p.get();
    return nullptr;
}

// Reads the key as raw bytes: the exchange in bytes 0 and 1, the market kind in byte 4 and a
// zero-terminated commodity from byte 5. The commodity is logged but takes no part in the match,
// so one Exchange() record serves every commodity of that exchange and kind.
records::ExchangeInfoRecord* OrderExchangeInfo(const void* key)
{
    const auto* bytes = static_cast<const unsigned char*>(key);
    std::int16_t exchange = 0;
    // Copied with memcpy because the key is an untyped byte block with no promise of alignment for
    // a 16-bit read.
    std::memcpy(&exchange, bytes, 2);
    const char* commodity = reinterpret_cast<const char*>(bytes + 5);
    g->exchangeAsks.push_back(std::to_string(exchange) + "/" + std::to_string(bytes[4]) + "/" + commodity);
    for (auto& e : g->exchanges)
        if (e->Exchange == exchange && e->MarketKind == bytes[4])
            return e.get();
    return nullptr;
}

// Uses the same 0xFFFF wildcard as FindRelativeInfo. Nothing is logged here, so tests judge this
// lookup by its result alone.
records::SymbolRecord* FindOrderSymbol(const records::TSymbolKey* key)
{
    for (auto& s : g->orderSymbols)
        if (s->Key.exc == key->exc && (key->sexc == 0xFFFF || s->Key.sexc == key->sexc) &&
            std::strcmp(s->Key.sno, key->sno) == 0)
            return s.get();
    return nullptr;
}

records::TQuoteSymbolRecord* FindSymbol(const records::TSymbolKey* key)
{
    // Logged before the search, so a failed lookup also leaves its entry. The sub-exchange is left
    // out: a key for exchange 16 and code TX is recorded as "16/TX" whatever its sub-exchange.
    g->quoteAsks.push_back(std::to_string(key->exc) + "/" + key->sno);
    for (auto& q : g->quotes)
        if (q->Key.exc == key->exc && (key->sexc == 0xFFFF || q->Key.sexc == key->sexc) &&
            std::strcmp(q->Key.sno, key->sno) == 0)
            return q.get();
    return nullptr;
}

BYTE CodeFinder(TItemCallback callback, std::int32_t exchange, void* data)
{
    BYTE any = 0;
    // Withdrawn and generic symbols are passed on like the others, so the filtering that the month
    // tests check is the receiver's own work. The callback must not add quotes, since growing the
    // vector would invalidate this loop.
    for (auto& q : g->quotes)
        if (q->Key.exc == (exchange & 0xFFFF)) {
            callback(q.get(), data);
            any = 1;
        }
    return any;
}

// Needs an exact match of branch, number and type letter. An 'F' key does not find an 'M' account
// here; the looser rule between those two letters belongs to the receiver's TheSameAccountType.
records::AccountRecord* OrderAccount(const records::AccountHeader* key)
{
    for (auto& a : g->accounts)
        if (std::strcmp(a->BranchCode, key->BranchCode) == 0 && std::strcmp(a->AccountNo, key->AccountNo) == 0 &&
            a->AccountType == key->AccountType)
            return a.get();
    return nullptr;
}

bool ListExchCategory(TItemCallback callback, void* data)
{
    // Passes on each category whatever its Enabled value, and reports false when there is none.
    // GetIntFutExchName is expected to turn that false into a null answer, as opposed to a listed
    // category that does not match.
    for (auto& c : g->categories)
        callback(c.get(), data);
    return !g->categories.empty();
}

bool OnLine()
{
    return g->online;
}

// The latest update changed fields 100 + {1, 5}.
BYTE GetRealTimeField(TRealTimeFieldCallback callback, std::int32_t position, void* data)
{
    // Counted before the position is checked, so a refused call counts as well. The quote test
    // depends on this when it expects three calls, one of them with position -1.
    ++g->realTimeCalls;
    // A negative position stands for an update without a change list: the callback is not run and
    // the answer is 0.
    if (position < 0)
        return 0;
    // The offsets are relative to the base of 100 passed below, so the changed fields are 101 and
    // 105. The array is static, so its storage lasts beyond the call.
    static const std::int16_t offsets[] = {1, 5};
    callback(100, 2, offsets, data);
    return 1;
}

// Gives out the address of the stored log-in record, so a test changes the identity by writing to
// stores.login and the next call sees it.
records::TOrderLoginRecord* OrderFirstAccount()
{
    return &g->login;
}

// Answers true even with no groups, unlike ListExchCategory, whose result depends on the list
// being filled.
bool ListAccountGroup(TItemCallback callback, void* data)
{
    for (auto& group : g->groups)
        callback(group.get(), data);
    return true;
}

records::AccountPairRecord* OrderAcctPair(const char* key)
{
    // The key arrives as a char pointer but is laid out as an AccountHeader. Branch, number and
    // type letter must match exactly for a pair to be found.
    const auto* k = reinterpret_cast<const records::AccountHeader*>(key);
    for (auto& p : g->pairs)
        if (std::strcmp(p->BranchCode, k->BranchCode) == 0 && std::strcmp(p->AccountNo, k->AccountNo) == 0 &&
            p->AccountType == k->AccountType)
            return p.get();
    return nullptr;
}

std::int32_t GetProcessStatus()
{
    return g->processStatus;
}

BOOL LibraryExecute(TComponent*, TStrings* lines)
{
    // Lines of successive launches are appended to one flat list, so a test sees both the content
    // and the order of the launches. The owner component is ignored and the launch is reported as
    // successful.
    for (int i = 0; i < lines->Count(); ++i)
        g->launched.push_back((*lines)[i]);
    return 1;
}

// The receiver over the fixture root, with the language library answering "L<id>" for every
// text of its table and the clients' entry points pointed at the stores above.
class AcctMonthsFixture : public ::testing::Test {
protected:
    // Builds the surroundings in a fixed order: library and language file, then the receiver, then
    // the language switch, and only then the entry points. The current entry points must be saved
    // before the first is replaced, otherwise TearDown would put these functions back instead of
    // the earlier ones.
    void SetUp() override
    {
        ASSERT_TRUE(store.root.CopyFromBuildRoot("CommonLib/TongueBox.so"));
        std::string file = "[Texts]\n";
        // The table is built from the receiver's own list of ids, so a newly added text is covered
        // without a change here. Text 20287 also gets a " %s" because the receiver fills in a
        // date; with 2023/11/10 it reads "L20287 2023/11/10".
        for (std::int32_t id : TOrderMsgReceiver::TextIds())
            file += std::to_string(id) + "=L" + std::to_string(id) + (id == 20287 ? " %s" : "") + "\n";
        std::filesystem::create_directories(store.root.Path() + "Language");
        std::ofstream(store.root.Path() + "Language/0409.txt") << file;
        receiver = std::make_unique<TOrderMsgReceiver>(nullptr);
        // The fixture takes its own handle so that it can call LanguageChange and release the
        // library itself in TearDown.
        tongue_ = LoadLibrary((store.root.Path() + "CommonLib/TongueBox.so").c_str());
        ASSERT_NE(tongue_, HMODULE(0));
        auto* change = reinterpret_cast<BOOL (*)(std::int32_t)>(GetProcAddress(tongue_, "LanguageChange"));
        ASSERT_TRUE(change && change(0x409));
        // The switch is not assumed to have reached the receiver when LanguageChange returns.
        // Events are pumped until a known id answers from the table above; without this wait,
        // later comparisons with "L" texts could see the earlier wording.
        ASSERT_TRUE(PumpUntil([&] { return receiver->TextById(3626) == "L3626"; }));

        // From here on the helpers and entry point functions may be used. The value must be set
        // before the first entry point is pointed at them, as they follow it at once.
        g = &stores;
        // The order of these entries must equal that of saved_ and of the std::tie in TearDown. A
        // mix-up between differing signatures fails to compile, but ListExchCategory and
        // ListAccountGroup have the same signature and would be swapped without a diagnostic.
        saved_ = {brokerlink::ListOrdSym,        brokerlink::FindRelativeInfo, brokerlink::OrderExchangeInfo,
                  brokerlink::FindOrderSymbol,   pricelink::FindSymbol,        pricelink::CodeFinder,
                  brokerlink::OrderAccount,      brokerlink::ListExchCategory, brokerlink::OnLine,
                  pricelink::GetRealTimeField,   deskapi::GetProcessStatus,    deskapi::LibraryExecute,
                  brokerlink::OrderFirstAccount, brokerlink::ListAccountGroup, brokerlink::OrderAcctPair};
        brokerlink::OrderFirstAccount = &OrderFirstAccount;
        brokerlink::ListAccountGroup = &ListAccountGroup;
        brokerlink::OrderAcctPair = &OrderAcctPair;
        brokerlink::ListOrdSym = &ListOrdSym;
        brokerlink::FindRelativeInfo = &FindRelativeInfo;
        brokerlink::OrderExchangeInfo = &OrderExchangeInfo;
        brokerlink::FindOrderSymbol = &FindOrderSymbol;
        pricelink::FindSymbol = &FindSymbol;
        pricelink::CodeFinder = &CodeFinder;
        brokerlink::OrderAccount = &OrderAccount;
        brokerlink::ListExchCategory = &ListExchCategory;
        brokerlink::OnLine = &OnLine;
        pricelink::GetRealTimeField = &GetRealTimeField;
        deskapi::GetProcessStatus = &GetProcessStatus;
        deskapi::LibraryExecute = &LibraryExecute;
    }
    // Undoes SetUp in an order that matters: the entry points go back first, so the receiver's
    // destructor no longer calls into the stores; the receiver goes before the fixture's library
    // handle is released; and g is cleared last, when these functions are no longer bound.
    void TearDown() override
    {
        std::tie(brokerlink::ListOrdSym, brokerlink::FindRelativeInfo, brokerlink::OrderExchangeInfo,
                 brokerlink::FindOrderSymbol, pricelink::FindSymbol, pricelink::CodeFinder, brokerlink::OrderAccount,
                 brokerlink::ListExchCategory, brokerlink::OnLine, pricelink::GetRealTimeField,
                 deskapi::GetProcessStatus, deskapi::LibraryExecute, brokerlink::OrderFirstAccount,
                 brokerlink::ListAccountGroup, brokerlink::OrderAcctPair) = saved_;
        receiver.reset();
        if (tongue_) {
            // The function is looked up again because SetUp keeps only the library handle. The
            // language must be switched before FreeLibrary, after which the address may no longer
            // be valid.
            if (auto* change = reinterpret_cast<BOOL (*)(std::int32_t)>(GetProcAddress(tongue_, "LanguageChange")))
                change(0x404);
            FreeLibrary(tongue_);
        }
        g = nullptr;
    }
    // A text of the receiver in the servers' code page, as the text exports give it.
    static std::string Out(const std::string& utf8) { return plat::Utf8ToCp950(utf8); }

    bookkeeptest::StoreRoot store;
    // Google Test builds a new fixture object for each test, so the stores, the lookup logs and
    // the call counter start empty. Records added by one test cannot be seen by another.
    Stores stores;
    std::unique_ptr<TOrderMsgReceiver> receiver;

private:
    HMODULE tongue_ = 0;
    // Each element takes its type from the entry point by decltype, so a changed signature in the
    // bindings carries over here. Adding an entry point means extending four places alike: this
    // type, the saving, the replacing and the restoring.
    std::tuple<decltype(brokerlink::ListOrdSym), decltype(brokerlink::FindRelativeInfo),
               decltype(brokerlink::OrderExchangeInfo), decltype(brokerlink::FindOrderSymbol),
               decltype(pricelink::FindSymbol), decltype(pricelink::CodeFinder), decltype(brokerlink::OrderAccount),
               decltype(brokerlink::ListExchCategory), decltype(brokerlink::OnLine),
               decltype(pricelink::GetRealTimeField), decltype(deskapi::GetProcessStatus),
               decltype(deskapi::LibraryExecute), decltype(brokerlink::OrderFirstAccount),
               decltype(brokerlink::ListAccountGroup), decltype(brokerlink::OrderAcctPair)>
        saved_;
};

using AccountTexts = AcctMonthsFixture;
using AccountChecks = AcctMonthsFixture;
using ContractMonths = AcctMonthsFixture;
using OrderExpiry = AcctMonthsFixture;
using OrderLaunch = AcctMonthsFixture;
using IntFutSymbols = AcctMonthsFixture;
using OrderInfoTransfer = AcctMonthsFixture;

// Kept at namespace scope because SetupData is passed as a plain function pointer and cannot
// capture a local. The receiver's answers change when this flag changes between calls, so the
// setting is looked up afresh and not remembered.
bool g_milliseconds = false;
// Answers one setup item, number 19 field 4, with the milliseconds switch. Other items get a
// default TSetupValue.
TSetupValue SetupData(BYTE item, BYTE field)
{
    return item == 19 && field == 4 ? TSetupValue(g_milliseconds) : TSetupValue();
}

} // namespace

// ---- time texts ----

TEST_F(AccountTexts, DatesAndTimes)
{
    receiver->SetSetupDataSource(&SetupData);
    // The value is a packed integer whose meaning depends on the separator: yyyymmdd with '/',
    // hhmmssmmm with ':'. A leading zero of the hour is lost in the number, so 93015250 has to be
    // read as 09 30 15 250.
    struct Case {
        std::int32_t value;
        char separator;
        bool milliseconds;
        const char* text;
    };
    // The rows pin three rules. The milliseconds switch affects times and leaves dates alone, so
    // 20240101 reads the same with it on. Zero and negative values give "--". So does a separator
    // other than '/' and ':', even with a valid time such as 93015250.
    const Case cases[] = {
        {20231103, '/', false, "2023/11/03"},
        {20240101, '/', true, "2024/01/01"},
        {93015250, ':', false, "09:30:15"},
        {93015250, ':', true, "09:30:15\"250"},
        {235959999, ':', true, "23:59:59\"999"},
        {0, '/', false, "--"},
        {-5, ':', false, "--"},
        {93015250, '-', false, "--"},
    };
    for (const Case& c : cases) {
        g_milliseconds = c.milliseconds;
        // No buffer is passed here; the text must then still come back as the return value.
        EXPECT_EQ(receiver->TransDateTime(c.value, c.separator, nullptr), c.text) << c.value << c.separator;
    }
    // TransTime9 and style 0 of szFormatTime both follow the switch: 93015250 gains the \"250 part
    // while it is on and loses it once it is off. Style 1 is checked further down with the switch
    // off, which shows that it does not depend on it.
    g_milliseconds = true;
    EXPECT_EQ(receiver->TransTime9(93015250, nullptr), "09:30:15\"250");
    EXPECT_EQ(receiver->szFormatTime(93015250, nullptr, 0), "09:30:15\"250");
    g_milliseconds = false;
    EXPECT_EQ(receiver->TransTime9(93015250, nullptr), "09:30:15");
    EXPECT_EQ(receiver->TransTime9(0, nullptr), "--");
    // The order link's record of an order it sent and nobody answered yet keeps plain hhmmss.
    EXPECT_EQ(receiver->TransTime9(93015, nullptr), "09:30:15");
    // Styles of szFormatTime: 1 always with milliseconds, 2 minutes and seconds, others "--".
    EXPECT_EQ(receiver->szFormatTime(93015250, nullptr, 0), "09:30:15");
    EXPECT_EQ(receiver->szFormatTime(93015250, nullptr, 1), "09:30:15\"250");
    EXPECT_EQ(receiver->szFormatTime(93015250, nullptr, 2), "30:15");
    EXPECT_EQ(receiver->szFormatTime(93015250, nullptr, 3), "--");
    EXPECT_EQ(receiver->szFormatTime(0, nullptr, 1), "--");
    // The match time follows the order configuration read at construction (off here).
    EXPECT_EQ(receiver->TransMatchTime(93015250, nullptr), "09:30:15");
    // A match time of 0 means that there is none yet and gives the same "--" as the other time
    // texts.
    EXPECT_EQ(receiver->TransMatchTime(0, nullptr), "--");
}

TEST_F(AccountTexts, AccountTextsAuthorityAndLoginState)
{
    // Bit 16 of Authority (65536) puts the '*' between the bracketed kind and the branch. The
    // number already has seven digits, so it is shown without padding. The kind comes back in the
    // servers' code page, which is why the expected text goes through Out().
    records::AccountRecord* starred = Account("B001", "0001234", 'F', 1 << 16, "NAME1");
    EXPECT_EQ(receiver->AccountFormatString(starred, nullptr), "(" + Out("期貨") + ")*B001-0001234 NAME1");
    // Three digits are padded to seven; the kinds by type letter.
    const std::pair<char, const char*> kinds[] = {{'M', "證期"}, {'S', "國外"}, {'T', "證券"}, {'X', " -- "}};
    for (auto [type, kind] : kinds)
        EXPECT_EQ(receiver->AccountFormatString(Account("B2", "123", type, 0, "N"), nullptr),
                  "(" + Out(kind) + ")B2-0000123 N")
            << type;
    // An absent account gives an empty text, not the " -- " used for an unknown type letter.
    EXPECT_EQ(receiver->AccountFormatString(nullptr, nullptr), "");

    // Authority bits 0x4 and 0x8000 in the table's order; an absent record leaves the buffer.
    char buffer[256] = "old";
    // The buffer starts as "old" to show that the texts replace its content and are not appended
    // to it. Bit 0x4 gives a text of the language table and bit 0x8000 a built-in one in the code
    // page; they are joined without a separator, the second bringing its own leading space and
    // line end.
    records::AccountRecord* clerk = Account("B", "1", 'T', 0x4 | 0x8000);
    receiver->AccountAuthorityString(clerk, buffer);
    EXPECT_EQ(std::string(buffer), "L32269" + Out(" ◎可現股當沖先賣\n"));
    std::strcpy(buffer, "old");
    EXPECT_EQ(receiver->AccountAuthorityString(nullptr, buffer), buffer);
    EXPECT_STREQ(buffer, "old");

    // One column per rights query. CanOrderOtherAccount and CanOrderAllUnderBranch share the
    // column "other", so a change that separates the two needs a further column.
    struct Bits {
        std::int32_t authority;
        bool other, company, others, clerk, canOrder;
    };
    // Bit 0x2 allows a branch's accounts and 0x40000 the whole company; CanOrderOthers is true
    // with either. Bits 0x2, 0x4 and 0x8 make a clerk, 0x40000 does not. In this table 0x20 alone
    // takes away the right to order, while 0x10 gives no extra right and still may order.
    const Bits bits[] = {{0x2, true, false, true, true, true},      {0x4, false, false, false, true, true},
                         {0x8, false, false, false, true, true},    {0x40000, false, true, true, false, true},
                         {0x20, false, false, false, false, false}, {0x10, false, false, false, false, true}};
    for (const Bits& b : bits) {
        records::AccountRecord* a = Account("B", "2", 'T', b.authority);
        EXPECT_EQ(receiver->CanOrderOtherAccount(a), b.other) << b.authority;
        EXPECT_EQ(receiver->CanOrderAllUnderBranch(a), b.other) << b.authority;
        EXPECT_EQ(receiver->CanOrderOverallCompany(a), b.company) << b.authority;
        EXPECT_EQ(receiver->CanOrderOthers(a), b.others) << b.authority;
        EXPECT_EQ(receiver->IsClerkAccount(a), b.clerk) << b.authority;
        EXPECT_EQ(receiver->CanOrderAccount(a), b.canOrder) << b.authority;
    }
    // Without an account record there are no rights: a null pointer answers false and is not an
    // error.
    EXPECT_FALSE(receiver->CanOrderOthers(nullptr));
    EXPECT_FALSE(receiver->CanOrderAccount(nullptr));

    // Log-in states by code; without a record the link's state.
    const std::pair<std::uint8_t, std::string> states[] = {{0, "L3193"},   {1, Out("登入成功")}, {2, "L3506"},
                                                           {3, "L3501"},   {4, "L3549"},         {5, "L3511"},
                                                           {16, "L33349"}, {7, "L3626"}};
    for (auto& [code, text] : states) {
        records::AccountRecord* a = Account("B", "3", 'T');
        // The code is stored through SetAccountLoginResult, not written to a field directly, so
        // the test does not depend on where the record keeps it.
        records::SetAccountLoginResult(*a, code);
        EXPECT_EQ(receiver->FormatLoginStatus(a, nullptr), text) << int(code);
    }
    EXPECT_EQ(receiver->FormatLoginStatus(nullptr, nullptr), "L32967");
    // With no record the link decides: L32967 while offline, and once online L3506, the same text
    // that code 2 gives for an account.
    stores.online = true;
    EXPECT_EQ(receiver->FormatLoginStatus(nullptr, nullptr), "L3506");
}

TEST_F(AccountTexts, AccountPairsAndSmallExports)
{
    // Both accounts must be in the store before the pair is resolved, because the receiver looks
    // them up through OrderAccount.
    records::AccountRecord* own = Account("9A95", "1111111", 'M', 0, "OWN");
    records::AccountRecord* paired = Account("KVTR", "1234567", 'S', 0, "FOREIGN");
    records::AccountPairRecord pair{};
    records::PutField(pair.BranchCode, "9A95");
    records::PutField(pair.AccountNo, "1111111");
    pair.AccountType = 'M';
    // The key packs the partner account as branch, number and type letter joined by underscores.
    // It resolves to branch KVTR, number 1234567, type S, which is the record stored as paired.
    records::PutField(pair.PairKey, "KVTR_1234567_S");

    records::AccountRecord* gotOwn = nullptr;
    records::AccountRecord* gotPaired = nullptr;
    receiver->AssignAccountPair(&gotOwn, &gotPaired, &pair);
    EXPECT_EQ(gotOwn, own);
    EXPECT_EQ(gotPaired, paired);

    // Letter 'S' on an 'M' pair gives the pair's own account; an 'F' pair gives the paired one.
    TAcctPair wrapper(&pair);
    records::AccountHeader key{};
    receiver->AssignBhnoCseqByLtype('S', &key, &pair, &wrapper);
    EXPECT_STREQ(key.BranchCode, "9A95");
    EXPECT_EQ(key.AccountType, 'M');
    pair.AccountType = 'F';
    wrapper.Attach(&pair);
    receiver->AssignBhnoCseqByLtype('S', &key, &pair, &wrapper);
    EXPECT_STREQ(key.BranchCode, "KVTR");
    EXPECT_STREQ(key.AccountNo, "1234567");
    EXPECT_EQ(key.AccountType, 'S');
    // Another record than the wrapper's changes nothing.
    records::AccountPairRecord other{};
    // The key is emptied first, so an empty branch afterwards proves that nothing was written and
    // not that an old value was kept.
    key = records::AccountHeader{};
    receiver->AssignBhnoCseqByLtype('F', &key, &other, &wrapper);
    EXPECT_EQ(key.BranchCode[0], '\0');

    // The pair's text: own account, then the paired one; " -- " for an unknown own account.
    pair.AccountType = 'M';
    char buffer[256] = "";
    receiver->AccountPairFormatString(&pair, buffer);
    EXPECT_EQ(std::string(buffer), "(L3845)9A95-1111111 OWN (L30254)KVTR-1234567");
    // An empty PairKey drops the second half of the text. The number 9 matches no stored account,
    // so the own half falls back to " -- ", an empty branch and seven zeros, with the space that
    // would precede the name still there.
    records::PutField(pair.PairKey, "");
    records::PutField(pair.AccountNo, "9");
    receiver->AccountPairFormatString(&pair, buffer);
    EXPECT_EQ(std::string(buffer), "( -- )-0000000 ");
    std::strcpy(buffer, "old");
    EXPECT_STREQ(receiver->AccountPairFormatString(nullptr, buffer), "old");

    // TheSameAccountType, FindAccount and the exchanges of a type.
    EXPECT_TRUE(receiver->TheSameAccountType(0, 'S'));
    // The rule is not symmetric: asking for 'F' accepts an 'M' account, asking for 'M' does not
    // accept an 'F' one. FindAccount follows it below, finding the 'M' account under 'F'. A
    // requested letter of 0 accepts the 'S' account.
    EXPECT_TRUE(receiver->TheSameAccountType('F', 'M'));
    EXPECT_FALSE(receiver->TheSameAccountType('M', 'F'));
    TList accounts;
    accounts.Add(own);
    accounts.Add(paired);
    EXPECT_EQ(receiver->FindAccount("9A95", "1111111", 'F', &accounts), own);
    EXPECT_EQ(receiver->FindAccount("9A95", "1111111", 'S', &accounts), nullptr);
    EXPECT_EQ(receiver->FindAccount("", "1111111", 0, &accounts), nullptr);
    // The vector starts with a 7 to show that exchanges are appended to what the caller already
    // has. The unknown letter 'X' adds nothing, and the numbers added for 'S' and 'M' must keep
    // the order compared below.
    std::vector<std::int16_t> exchanges{7};
    receiver->GetExchangeByLType('X', &exchanges);
    EXPECT_EQ(exchanges, std::vector<std::int16_t>{7});
    receiver->GetExchangeByLType('S', &exchanges);
    receiver->GetExchangeByLType('M', &exchanges);
    EXPECT_EQ(exchanges, (std::vector<std::int16_t>{7, 16, 11, 19, 17, 1, 2}));

    // Product kinds to classes, sheet numbers, today's date.
    const std::pair<int, char> kinds[] = {{1, 'C'},  {2, 'F'},  {3, 'D'}, {7, 'T'}, {8, 'O'},
                                          {13, 'L'}, {16, 'S'}, {4, 0},   {0, 0}};
    for (auto [kind, letter] : kinds)
        EXPECT_EQ(receiver->TranTypeLToC(kind), letter) << kind;
    // A sheet number is two letters and three digits, not all zero. AB000 fails on the zeros, A001
    // is one character short, and ABx01 has a letter where a digit belongs.
    EXPECT_EQ(receiver->IsValidSheet("AB000"), 0);
    EXPECT_EQ(receiver->IsValidSheet("AB001"), 1);
    EXPECT_EQ(receiver->IsValidSheet("A001"), 0);
    EXPECT_EQ(receiver->IsValidSheet("ABx01"), 0);
    // The clock is held still so that the result is known: 2023 * 10000 + 12 * 100 + 31 gives
    // 20231231. It is released right after the check, so that later code in this process sees the
    // running clock again.
    plat::SetFixedNow(EncodeDate(2023, 12, 31));
    EXPECT_EQ(receiver->GetNowValue(), 20231231);
    plat::ClearFixedNow();

    // The batch log-in accounts stay empty until the batch account file can be read.
    TList batch;
    // One entry is put in beforehand, so a count of 0 shows that the call empties the list and
    // does not merely leave an empty one alone.
    batch.Add(own);
    receiver->GetBatchLoginAcctList(&batch);
    EXPECT_EQ(batch.Count(), 0);
}

// ---- account checks ----

TEST_F(AccountChecks, TypeRuleAndMessages)
{
    // Boxes are answered by the lambda below and collected here, so no modal window waits for a
    // user. The lambda refers to this local vector, which is why the previous answerer has to be
    // put back before the test ends.
    std::vector<plat::MessageBoxInfo> shown;
    auto previous = plat::SetMessageBoxAnswerer([&](const plat::MessageBoxInfo& info) {
        shown.push_back(info);
        return IDOK;
    });
    struct Case {
        char type;
        std::int16_t kind;
        bool admitInt;
        bool valid;
    };
    // The AdmitInt setting decides one pairing: an 'M' account on exchange 16 is refused with it
    // off and admitted with it on. The 'F' row on exchange 3 is tested with it on, and 'S' on 3 is
    // accepted with it off.
    const Case cases[] = {{'M', 1, false, true},   {'M', 2, false, true},  {'M', 12, false, true},
                          {'M', 16, false, false}, {'M', 16, true, true},  {'F', 3, true, true},
                          {'S', 3, false, true},   {'T', 2, false, false}, {'F', 1, false, false}};
    for (const Case& c : cases) {
        // Written before the receiver is built, and with a new receiver for each row, so that the
        // row's value is the one in force during construction. Changing the setting under the
        // existing fixture receiver would not prove the same thing.
        store.Set(1, "Property", "AdmitInt", c.admitInt ? "1" : "0");
        TOrderMsgReceiver fresh(nullptr);
        records::AccountRecord* a = Account("B", "1", c.type);
        EXPECT_EQ(fresh.bCheckAccountValid(a, c.kind) != 0, c.valid) << c.type << c.kind << c.admitInt;
        records::AccountPairRecord pair{};
        pair.AccountType = c.type;
        // The pair check must agree with the account check for the same type letter and exchange,
        // hence the shared expected value.
        EXPECT_EQ(fresh.bCheckAcctPairValid(&pair, c.kind) != 0, c.valid) << c.type << c.kind;
    }
    store.Set(1, "Property", "AdmitInt", "0");
    TOrderMsgReceiver checks(nullptr);

    // Exchange 3: every account passes check A; the pair check needs 'S'.
    records::TQuoteSymbolRecord* foreign = Quote(3, 0, "X1", 0);
    records::AccountRecord* futures = Account("B", "1", 'F');
    EXPECT_TRUE(checks.CheckAccountTypebySymbolA(futures, foreign));
    records::AccountPairRecord pair{};
    pair.AccountType = 'F';
    EXPECT_FALSE(checks.CheckAccPairTypebySymbol(&pair, foreign));
    // Exactly one box here also proves that check A, called first, showed none. ASSERT stops the
    // test before shown[0] would be read from an empty vector.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "L34010");
    EXPECT_EQ(shown[0].caption, "L30928");
    EXPECT_TRUE(shown[0].flags & MB_TOPMOST);
    pair.AccountType = 'S';
    EXPECT_TRUE(checks.CheckAccPairTypebySymbol(&pair, foreign));

    // Check A by exchange: 1 needs T/M, 2 and 12 F/M, 11 and 16 S.
    records::TQuoteSymbolRecord* stock = Quote(1, 0, "2330", 0);
    shown.clear();
    // The three refusals run in the order of the texts compared below: exchange 1 gives L34012,
    // exchange 12 gives L34011 and exchange 16 gives L34010. The fourth call is allowed and must
    // not add a box, so the count stays at three.
    EXPECT_FALSE(checks.CheckAccountTypebySymbolA(futures, stock));
    EXPECT_FALSE(checks.CheckAccountTypebySymbolB(Account("B", "1", 'T'), 12));
    EXPECT_FALSE(checks.CheckAccountTypebySymbolB(futures, 16));
    EXPECT_TRUE(checks.CheckAccountTypebySymbolB(futures, 12));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "L34012");
    EXPECT_EQ(shown[1].text, "L34011");
    EXPECT_EQ(shown[2].text, "L34010");
    // While a box of the receiver is open, check A answers true and shows nothing.
    checks.SetErrMsgStatus(1);
    EXPECT_TRUE(checks.CheckAccountTypebySymbolA(futures, stock));
    checks.SetErrMsgStatus(0);
    EXPECT_EQ(shown.size(), 3u);

    // Order rights of one or two accounts.
    shown.clear();
    // With neither account there is nothing to refuse, so the answer is true and no box appears.
    EXPECT_TRUE(checks.CheckOrderAccount01(nullptr, nullptr, 'M'));
    // Authority 0x20 bars the account from ordering. Given alone, it is refused with the general
    // text L30098. As the second of two accounts it is refused with L30110, and the caption names
    // it, with 12 padded to 0000012.
    records::AccountRecord* barred = Account("B9", "12", 'S', 0x20, "BAR");
    EXPECT_FALSE(checks.CheckOrderAccount01(barred, nullptr, 'M'));
    EXPECT_FALSE(checks.CheckOrderAccount01(futures, barred, 'F'));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "L30098");
    EXPECT_EQ(shown[0].caption, "L32474");
    EXPECT_EQ(shown[1].text, "L30110");
    EXPECT_EQ(shown[1].caption, "(國外)B9-0000012 BAR");
    // The box status must be back at 0 after the messages; left at 1 it would make the next type
    // check answer true without checking.
    EXPECT_EQ(checks.GetErrMsgStatus(), 0);
    // Put back before the local vector goes out of scope, since the answerer still refers to it.
    plat::SetMessageBoxAnswerer(previous);
}

// ---- contract months ----

TEST_F(ContractMonths, GenericSymbolsToContracts)
{
    // Product TX of exchange 2 is known only under sub-exchange 2; the generic symbols sit on 6.
    Product(2, 2, "TX");
    // This trade date decides which months are live. A contract whose last day equals it still
    // counts, so 202311 is live and 202310, which ended on 20231018, is not.
    Exchange(2, 7, 20231115);
    OrderSymbol(2, 2, "TXF202312", "TX", "202312", 20231220);
    OrderSymbol(2, 2, "TXF202311", "TX", "202311", 20231115); // last day = trade date: live
    OrderSymbol(2, 2, "TXF202310", "TX", "202310", 20231018); // expired
    OrderSymbol(2, 2, "TXF202401", "TX", "202401", 20240117);
    OrderSymbol(2, 2, "TXFSPREAD", "TX", "202311-202312", 20231115); // no integer month
    // December has an order symbol but no quote yet, so at this point the nearest and the last
    // quotable months are November and January. The December quote is added further down.
    records::TQuoteSymbolRecord* nov = Quote(2, 2, "TXF202311", 0, "202311", "TX");
    records::TQuoteSymbolRecord* jan = Quote(2, 2, "TXF202401", 0, "202401", "TX");
    records::TQuoteSymbolRecord* nearest = Quote(2, 6, "##TX", 243);
    records::TQuoteSymbolRecord* last = Quote(2, 6, "##TX", 244);

    EXPECT_EQ(receiver->FindSetMon(nearest), nov);
    EXPECT_EQ(receiver->FindLastSetMon(last), jan);
    // The two functions do not serve each other's symbols: type 244 gives null from FindSetMon,
    // and type 243 gives null from FindLastSetMon.
    EXPECT_EQ(receiver->FindSetMon(last), nullptr);
    EXPECT_EQ(receiver->FindLastSetMon(nearest), nullptr);
    EXPECT_EQ(receiver->FindSetMon(nullptr), nullptr);
    records::TSymbolKey key{2, 2, "TX"}; // the product is the code's first three characters
    EXPECT_EQ(receiver->FindSetMonbyGenSymbolB(&key), nov);

    // Order symbols: the lowest and the latest live month by text.
    records::SymbolRecord* any = stores.orderSymbols.front().get();
    EXPECT_STREQ(receiver->FindOrderSetMon(any)->ContractMonth, "202311");
    EXPECT_STREQ(receiver->FindLastOrderSetMon(any)->ContractMonth, "202401");

    // Listed contracts of the same commodity by settlement month, with their traces.
    plat::DebugCapture trace;
    records::TQuoteSymbolRecord* dec = Quote(2, 2, "TXF202312", 0, "202312", "TX");
    // With November withdrawn, December becomes the earliest listed month. The search starts from
    // the January quote and must still go back to December, not return its own argument.
    nov->flag = -1; // withdrawn
    EXPECT_EQ(receiver->FindSetMonbyGenSymbolA(jan), dec);
    EXPECT_TRUE(trace.Contains("<In  TXF202401  m = 2  s = 2  cate = 0 Comment = TX buff = >"));
    // An expired quote of exchange 2 is replaced by that contract; of exchange 1 by none.
    EXPECT_EQ(receiver->CheckSymbolExpired(nov), dec);
    // A quote that is still listed is returned unchanged, so callers can use the result without
    // first testing for expiry.
    EXPECT_EQ(receiver->CheckSymbolExpired(jan), jan);
    records::TQuoteSymbolRecord* stock = Quote(1, 0, "2330", 0);
    stock->flag = -1;
    EXPECT_EQ(receiver->CheckSymbolExpired(stock), nullptr);
}

TEST_F(ContractMonths, MonthTextsCategoriesAndRefreshedCommodities)
{
    struct Case {
        std::uint16_t exc, sexc;
        const char* month;
        const char* text;
    };
    // On exchanges 2 and 12 a two-month text is shortened to the first month, a slash and the last
    // two digits: "202312-202401" becomes "202312/01". On sub-exchange 5 a slash appears even
    // without a second month, so "202311" gives "/11" and "20" gives "/". Exchange 1 keeps its
    // text.
    const Case cases[] = {{2, 2, "202311", "202311"},
                          {2, 5, "202311-202312", "202311/12"},
                          {12, 7, "202312-202401", "202312/01"},
                          {2, 5, "202311", "/11"},
                          {2, 5, "20", "/"},
                          {1, 0, "202311-202312", "202311-202312"}};
    for (const Case& c : cases) {
        records::SymbolRecord* s = OrderSymbol(c.exc, c.sexc, "S", "S", c.month, 0);
        char buffer[64] = "";
        EXPECT_STREQ(receiver->TransMonth_F(s, buffer), c.text) << c.month;
        // A compound needs exchange 2 or 12 together with sub-exchange 5. The row for 12 and 7 has
        // its month shortened and yet is not a compound, so the month text cannot serve as a test
        // for one.
        EXPECT_EQ(receiver->IsFutCompound(s), (c.exc == 2 || c.exc == 12) && c.sexc == 5);
    }
    char buffer[64] = "old";
    // Without a symbol the buffer is returned as it was, so the caller's earlier text remains
    // visible.
    EXPECT_STREQ(receiver->TransMonth_F(nullptr, buffer), "old");
    EXPECT_STREQ(receiver->TransMonth_FD(nullptr, buffer), "old");

    // Exchange names by category id; none listed gives no answer; no match leaves the text.
    EXPECT_EQ(receiver->GetIntFutExchName(5, buffer), nullptr);
    auto category = std::make_unique<records::TExchCateData>();
    category->CategoryId = 5;
    category->SubCategoryId = -1;
    category->Enabled = 1;
    // Name is a plain char pointer, so the constness is cast away. The literal has static lifetime
    // and must not be written through this pointer.
    category->Name = const_cast<char*>("SGX");
    stores.categories.push_back(std::move(category));
    EXPECT_STREQ(receiver->GetIntFutExchName(6, buffer), "old");
    EXPECT_STREQ(receiver->GetIntFutExchName(5, buffer), "SGX");
}

namespace {

// Gives a quote symbol a relation block naming its relation code.
records::TQuoteSymbolRecord* Related(records::TQuoteSymbolRecord* q, const char* relation)
{
    // The symbol stores only raw pointers to the block and its record. Both are moved into the
    // stores, which keeps them alive as long as the quote. Moving a unique_ptr does not move the
    // object, so the addresses taken before the moves stay valid.
    auto info = std::make_unique<records::TRelInfoRecord>();
    records::PutField(info->Code, relation);
    auto block = std::make_unique<records::TSymbolRelation>();
    block->RelInfo = info.get();
    q->Relation = block.get();
    g->relations.push_back(std::move(info));
    g->blocks.push_back(std::move(block));
    return q;
}

} // namespace

TEST_F(ContractMonths, RefreshedCommoditiesByRelation)
{
    // November must win over December. The four symbols below carry earlier months than November,
    // so one that slipped past its filter (relation, generic type, sub-exchange or withdrawal)
    // would become the answer and fail the test.
    records::TQuoteSymbolRecord* dec = Related(Quote(2, 2, "TXF202312", 0, "202312"), "TX");
    records::TQuoteSymbolRecord* nov = Related(Quote(2, 2, "TXF202311", 0, "202311"), "TX");
    Related(Quote(2, 2, "MXF202310", 0, "202310"), "MX");
    Related(Quote(2, 2, "TXFR1", 243, "202310"), "TX"); // generic symbols never answer
    Related(Quote(2, 6, "TXF202310", 0, "202310"), "TX"); // another sub-exchange
    Related(Quote(2, 2, "TXF202309", 0, "202309"), "TX")->flag = -1; // withdrawn
    EXPECT_EQ(receiver->ReflashFutCommodityA(dec), nov);
    // This code is not among the stored quotes, so the answer has to come from the product part of
    // the code and not from finding the symbol itself. The same code under exchange 1 gives null.
    records::TSymbolKey key{2, 2, "TXF202499"};
    EXPECT_EQ(receiver->ReflashFutCommodityB(&key), nov);
    records::TSymbolKey stock{1, 0, "TXF202499"};
    EXPECT_EQ(receiver->ReflashFutCommodityB(&stock), nullptr);
    EXPECT_EQ(receiver->ReflashFutCommodityA(nullptr), nullptr);

    // Options: the five strike characters after the relation code must match.
    Related(Quote(2, 3, "TXO17000L3", 0, "202312"), "TXO");
    records::TQuoteSymbolRecord* k3 = Related(Quote(2, 3, "TXO17000K3", 0, "202311"), "TXO");
    Related(Quote(2, 3, "TXO17100J3", 0, "202310"), "TXO");
    // The strike part is 17000, which leaves the December and November options; the earlier month,
    // 202311, wins. The 17100 option is earlier again at 202310 but has another strike.
    records::TSymbolKey option{2, 3, "TXO17000X3"};
    EXPECT_EQ(receiver->ReflashOptCommodityB(&option), k3);
    records::TSymbolKey none{2, 3, "TXO18000X3"};
    EXPECT_EQ(receiver->ReflashOptCommodityB(&none), nullptr);

    // Account pairs of a list that hold the ticket's account.
    records::AccountPairRecord pair{};
    records::PutField(pair.BranchCode, "9A95");
    records::PutField(pair.AccountNo, "1111111");
    pair.AccountType = 'M';
    TList pairs;
    pairs.Add(&pair);
    TOrderForm ticket;
    ticket.BranchCode = records::CodePageText("9A95");
    ticket.AccountNo = records::CodePageText("1111111");
    // The ticket says 'F' while the pair says 'M', and the pair is still accepted, in line with
    // the one-way rule of TheSameAccountType.
    ticket.AccountType = 'F';
    EXPECT_TRUE(receiver->bValidCommoditybyAcct(&pairs, &ticket));
    ticket.AccountNo = records::CodePageText("2");
    EXPECT_FALSE(receiver->bValidCommoditybyAcct(&pairs, &ticket));
    EXPECT_FALSE(receiver->bValidCommoditybyAcct(nullptr, &ticket));
}

// ---- expiry, deletion, residual quantities ----

TEST_F(OrderExpiry, OrderSymbolsExpireByTheirExchangeTradeDate)
{
    // Sub-exchanges 2 and 6 are asked under market kind 7, 3 under 8 and 4 under 0; exchange 1
    // uses kind 1. Kind 0 gets a trade date one day later, so that a last day of 20231115 is live
    // for one kind and expired for the other.
    Exchange(2, 7, 20231115);
    Exchange(2, 8, 20231115);
    Exchange(1, 1, 20231115);
    Exchange(2, 0, 20231116);
    struct Case {
        std::uint16_t exc, sexc;
        std::int32_t last;
        bool expired;
        const char* asked;
    };
    // A symbol expires when its last day lies before the trade date: 20231114 against 20231115 is
    // expired, an equal day is not. With a last day of 0 the exchange is not asked at all, which
    // the empty expected text shows.
    const Case cases[] = {{2, 2, 20231115, false, "2/7/TX"}, {2, 6, 20231114, true, "2/7/TX"},
                          {2, 3, 20231114, true, "2/8/TX"},  {1, 0, 20231114, true, "1/1/TX"},
                          {2, 4, 20231115, true, "2/0/TX"},  {2, 2, 0, false, ""}};
    for (const Case& c : cases) {
        stores.exchangeAsks.clear();
        records::SymbolRecord* s = OrderSymbol(c.exc, c.sexc, "TX1", "TX", "202311", c.last);
        EXPECT_EQ(receiver->IsOrderExpired(s), c.expired) << c.exc << "/" << c.sexc << " " << c.last;
        EXPECT_EQ(stores.exchangeAsks.empty() ? "" : stores.exchangeAsks.front(), c.asked);
    }
    // International symbols ask again under "ALL".
    stores.exchangeAsks.clear();
    // No record is stored for exchange 16, so both lookups miss. Without a trade date to compare
    // with, the symbol counts as live although its last day of 20231101 is set.
    EXPECT_FALSE(receiver->IsOrderExpired(OrderSymbol(16, 2, "2TX", "TX", "202311", 20231101)));
    EXPECT_EQ(stores.exchangeAsks, (std::vector<std::string>{"16/16/TX", "16/16/ALL"}));

    // Quote expiry by LDATE against VDATE, and against a given date.
    records::TQuoteSymbolRecord* q = Quote(2, 2, "Q", 0);
    const std::tuple<std::uint32_t, std::uint32_t, bool> dates[] = {{0, 20231115, true},
                                                                    {20231114, 20231115, false},
                                                                    {20231115, 20231115, true},
                                                                    {20231115, 0, false},
                                                                    {0xFFFFFFFF, 20231115, false}};
    for (auto [last, valid, expired] : dates) {
        q->ldate = last;
        q->VDATE = valid;
        EXPECT_EQ(receiver->IsExpiredA(q), expired) << last << "/" << valid;
    }
    // IsExpiredB takes the date to compare with from the caller and needs the last day to be
    // strictly earlier: 20231114 is expired against 20231115 but not against itself. A last day of
    // 0 does not count as expired here.
    q->ldate = 20231114;
    EXPECT_TRUE(receiver->IsExpiredB(q, 20231115));
    EXPECT_FALSE(receiver->IsExpiredB(q, 20231114));
    q->ldate = 0;
    EXPECT_FALSE(receiver->IsExpiredB(q, 20231115));

    // An order symbol for a quote symbol: exchange 16 drops its leading character.
    OrderSymbol(16, 2, "CN2312", "CN", "202312", 0);
    EXPECT_TRUE(receiver->IsValid2ConvertOrdSymbol(Quote(16, 2, "2CN2312", 0)));
    EXPECT_FALSE(receiver->IsValid2ConvertOrdSymbol(Quote(2, 2, "NONE", 0)));
}

namespace {

// An order report that can be deleted as built: accepted, five lots, good for the day, traded
// today, session 1. Each table row changes what it wants to test. The entry points at this
// object's own members, so the fixture must be used in place and not copied.
struct EntryFixture {
    records::EntrustRecord main{};
    records::ExchangeInfoRecord exchange{};
    records::ReportEntry entry{};
    records::TRecordList requests{};
    records::TRecordList fills{};
    std::vector<void*> requestItems, fillItems;
    // Owns the request and fill records, while the item vectors hold plain addresses in the form
    // the record lists need.
    std::vector<std::unique_ptr<records::EntrustRecord>> owned;

    EntryFixture()
    {
        main.Status = 'Y';
        main.FunctionCode = 'I';
        main.ProductClass = 'T';
        main.OrderQty = 5;
        main.TradeDate = 20231115;
        records::PutField(main.TimeInForce, "ROD");
        exchange.TradeDate = 20231115;
        exchange.SessionState = 1;
        entry.Main = &main;
        entry.ExchangeInfo = &exchange;
        entry.Requests = &requests;
        entry.Fills = &fills;
    }
    void Request(char status, char function, std::int32_t qty, std::int32_t cancel = 0)
    {
        auto r = std::make_unique<records::EntrustRecord>();
        r->Status = status;
        r->FunctionCode = function;
        r->ProductClass = 'T';
        r->OrderQty = qty;
        r->CancelQty = cancel;
        requestItems.push_back(r.get());
        owned.push_back(std::move(r));
        // Set again after each push_back, because the vector may have moved its storage and the
        // earlier pointer would then dangle. The records themselves stay where they are.
        requests.Items = requestItems.data();
        requests.Count = static_cast<std::int32_t>(requestItems.size());
    }
    void Fill(std::int32_t qty)
    {
        auto r = std::make_unique<records::EntrustRecord>();
        r->FunctionCode = 'C';
        r->OrderQty = qty;
        fillItems.push_back(r.get());
        owned.push_back(std::move(r));
        // Refreshed for the same reason as in Request.
        fills.Items = fillItems.data();
        fills.Count = static_cast<std::int32_t>(fillItems.size());
    }
};

} // namespace

TEST_F(OrderExpiry, DeletionAndResidualQuantities)
{
    struct Case {
        const char* name;
        // The lambdas in the tables capture nothing, so they convert to this plain function
        // pointer.
        void (*prepare)(EntryFixture&);
        bool deletable;
    };
    // Flag122 decides first: 'Y' allows deletion despite an old trade date or a second leg, and
    // 'N' forbids it for an otherwise deletable order. Without it, the trade date must equal the
    // exchange's unless the status is 'W', a second leg forbids deletion, and something must be
    // left: 5 matched of 5 leaves nothing.
    const Case cases[] = {
        {"plain", [](EntryFixture&) {}, true},
        {"server says Y after the trade date",
         [](EntryFixture& f) {
             f.main.Flag122 = 'Y';
             f.main.TradeDate = 20231101;
         },
         true},
        {"server says N", [](EntryFixture& f) { f.main.Flag122 = 'N'; }, false},
        {"an earlier trade date", [](EntryFixture& f) { f.main.TradeDate = 20231114; }, false},
        {"W is always in the trade date",
         [](EntryFixture& f) {
             f.main.TradeDate = 20231101;
             f.main.Status = 'W';
         },
         true},
        {"closed exchange", [](EntryFixture& f) { f.exchange.SessionState = 9; }, false},
        {"two legs", [](EntryFixture& f) { records::PutField(f.main.SecondLeg, "TXO_B_C"); }, false},
        {"two legs with Y",
         [](EntryFixture& f) {
             records::PutField(f.main.SecondLeg, "TXO_B_C");
             f.main.Flag122 = 'Y';
         },
         true},
        {"all filled", [](EntryFixture& f) { f.main.MatchedQty = 5; }, false},
        {"being deleted", [](EntryFixture& f) { f.Request('Y', 'D', 5); }, false},
        {"refused new order", [](EntryFixture& f) { f.main.Status = 'E'; }, false},
        {"refused change",
         [](EntryFixture& f) {
             f.main.Status = 'E';
             f.main.FunctionCode = 'C';
         },
         true},
        {"IOC in session 1", [](EntryFixture& f) { records::PutField(f.main.TimeInForce, "IOC"); }, false},
        {"IOC in session 3",
         [](EntryFixture& f) {
             records::PutField(f.main.TimeInForce, "IOC");
             f.exchange.SessionState = 3;
         },
         true},
    };
    for (const Case& c : cases) {
        // Built anew for each row, so that one row's changes do not reach the next.
        EntryFixture f;
        c.prepare(f);
        EXPECT_EQ(receiver->CanDeleteOrderA(&f.entry), c.deletable) << c.name;
    }
    EXPECT_FALSE(receiver->CanDeleteOrderA(nullptr));

    TOrderForm ticket;
    // A ticket has no report behind it, so its quantity and time in force have to do: ROD can be
    // deleted and FOK cannot.
    ticket.OrderQty = 2;
    ticket.TimeInForce = records::CodePageText("ROD");
    EXPECT_TRUE(receiver->CanDeleteOrderB(&ticket));
    ticket.TimeInForce = records::CodePageText("FOK");
    EXPECT_FALSE(receiver->CanDeleteOrderB(&ticket));

    // Deleting quantities count only changes and deletions (or international orders).
    EntryFixture d;
    d.Request('Y', 'D', 2);
    d.Request('X', 'C', 1);
    d.Request('Y', 'I', 9); // a new order's request is not counted
    // A refused deletion counts as a failure with its CancelQty of 3, not its OrderQty of 4. It is
    // left out of the pending quantity, which is 2 + 1 = 3 from the first two requests.
    d.Request('E', 'D', 4, 3);
    EXPECT_EQ(receiver->GetDeletingQty(&d.entry), 3);
    EXPECT_EQ(receiver->GetDeletingFailureQty(&d.entry), 3);

    // Residual lots: by the symbol's trading unit for board lots, 1000 without a symbol.
    EntryFixture lot;
    lot.main.ProductClass = 'C';
    // 5000 shares less 1000 matched leave 4000. At the default unit of 1000 that is 4 lots; once
    // the symbol below brings a unit of 500 it is 8; as an odd lot it is given as 4000 shares.
    lot.main.OrderQty = 5000;
    lot.main.MatchedQty = 1000;
    records::PutField(lot.main.Symbol, "2330");
    EXPECT_EQ(receiver->dwGetResidualVolumn(&lot.entry), 4);
    OrderSymbol(1, 0, "2330", "2330", "", 0)->TradeUnit = 500;
    EXPECT_EQ(receiver->dwGetResidualVolumn(&lot.entry), 8);
    lot.main.ProductClass = 'D'; // odd lots: shares
    EXPECT_EQ(receiver->dwGetResidualVolumn(&lot.entry), 4000);
    struct Residual {
        const char* name;
        void (*prepare)(EntryFixture&);
        std::int32_t left;
    };
    // The base order has 5 lots, and a more specific field takes precedence. RemainingQty is the
    // answer itself; EffectiveQty 4 less 1 matched gives 3; CancelledQty 2 leaves 5 - 2 = 3. A
    // pending deletion of 2 also leaves 3, and one of 9 stops at 0 instead of going negative.
    const Residual residuals[] = {
        {"new in queue", [](EntryFixture& f) { f.main.Status = 'U'; }, 5},
        {"refused new", [](EntryFixture& f) { f.main.Status = 'E'; }, 0},
        {"tag 112", [](EntryFixture& f) { f.main.RemainingQty = 2; }, 2},
        {"tag 120",
         [](EntryFixture& f) {
             f.main.EffectiveQty = 4;
             f.main.MatchedQty = 1;
         },
         3},
        {"tag 121", [](EntryFixture& f) { f.main.CancelledQty = 2; }, 3},
        {"all gone", [](EntryFixture& f) { f.main.Status = '@'; }, 0},
        {"deleting", [](EntryFixture& f) { f.Request('Y', 'D', 2); }, 3},
        {"over-deleted", [](EntryFixture& f) { f.Request('Y', 'D', 9); }, 0},
        {"IOC with a fill",
         [](EntryFixture& f) {
             records::PutField(f.main.TimeInForce, "IOC");
             f.Fill(1);
         },
         0},
        {"international", [](EntryFixture& f) { f.main.ProductClass = 'S'; }, 0},
    };
    for (const Residual& r : residuals) {
        EntryFixture f;
        r.prepare(f);
        EXPECT_EQ(receiver->dwResidualVolumn(&f.entry, 1), r.left) << r.name;
    }
    EntryFixture zero;
    EXPECT_EQ(receiver->dwResidualVolumn(&zero.entry, 0), 5); // a unit of 0 counts as 1

    // Small tables: transaction types, odd lots, BITs.
    const std::tuple<std::uint32_t, std::int16_t, std::int16_t> types[] = {
        {1, 1, -1}, {13, 1, -1}, {7, 2, -1}, {8, 2, 3}, {9, 16, -1}, {0xFFFFFFFF, 16, -1}};
    for (auto [type, exchange, sub] : types) {
        // Both start at 0, a value that no row expects, so the call must write them even when it
        // has no sub-exchange to give. Type 0xFFFFFFFF becomes -1 by the cast and falls to
        // exchange 16.
        std::int16_t e = 0, s = 0;
        receiver->GetExchangeByTran_T(static_cast<std::int32_t>(type), &e, &s);
        EXPECT_EQ(e, exchange) << type;
        EXPECT_EQ(s, sub) << type;
    }
    records::EntrustRecord report{};
    // The flag is checked once as true and once as false, which shows that IsODDLOT writes it on
    // both paths and that an earlier value does not survive.
    bool boardLot = false;
    report.ProductClass = 'F';
    EXPECT_FALSE(receiver->IsODDLOT(&report, &boardLot));
    EXPECT_TRUE(boardLot);
    report.ProductClass = 'L';
    EXPECT_TRUE(receiver->IsODDLOT(&report, &boardLot));
    EXPECT_FALSE(boardLot);
    EXPECT_TRUE(receiver->IsBITs('D'));
    EXPECT_FALSE(receiver->IsBITs('C'));
}

TEST_F(OrderExpiry, QuoteChanges)
{
    records::TQuoteSymbolRecord* q = Quote(1, 0, "2330", 0);
    q->UpdateCount = 7;
    // Equal counts mean no change. On a difference the call answers true and takes over the new
    // count, so the caller's counter moves from 7 to 8 and one update is reported once. A null
    // symbol reports no change.
    std::int32_t counter = 7;
    EXPECT_FALSE(receiver->CheckRecvCountVariation(&counter, q));
    q->UpdateCount = 8;
    EXPECT_TRUE(receiver->CheckRecvCountVariation(&counter, q));
    EXPECT_EQ(counter, 8);
    EXPECT_FALSE(receiver->CheckRecvCountVariation(&counter, nullptr));

    // The update changed 101 and 105.
    const std::vector<std::int32_t> empty, hit{4, 105}, miss{100, 102};
    // An empty list of wanted fields means that any update is of interest, so the answer is 1
    // without asking for the changes; the call counter still at 0 confirms this.
    EXPECT_EQ(receiver->CheckFieldVariation(&empty, 0), 1);
    EXPECT_EQ(stores.realTimeCalls, 0);
    EXPECT_EQ(receiver->CheckFieldVariation(&hit, 0), 1);
    EXPECT_EQ(receiver->CheckFieldVariation(&miss, 0), 0);
    EXPECT_EQ(receiver->CheckFieldVariation(&hit, -1), 0); // no change list
    // The hit, the miss and the refused position each asked once. Field 105 matched as 100 + 5,
    // whereas 100 and 102 are not among the changed fields.
    EXPECT_EQ(stores.realTimeCalls, 3);
    TAG_FIELDRAWDATA data;
    const std::int16_t offsets[] = {3};
    TOrderMsgReceiver::StoreChangedFields(10, 1, offsets, &data);
    TOrderMsgReceiver::StoreChangedFields(20, 1, offsets, &data); // the earlier copy is freed
    EXPECT_EQ(data.base, 20);
    ASSERT_NE(data.items, nullptr);
    EXPECT_EQ(data.items[0], 3);
}

// ---- log-in launch and pop-up placement ----

TEST_F(OrderLaunch, LaunchListsByKind)
{
    // In this state nothing may be launched, and yet kind 0 still answers 1. Kind 3 is not a
    // launch kind and answers 0, so the result tells whether the kind was accepted and not whether
    // something was started.
    stores.processStatus = 2;
    EXPECT_EQ(receiver->ExecuteOrder(0, nullptr), 1);
    EXPECT_TRUE(stores.launched.empty());
    EXPECT_EQ(receiver->ExecuteOrder(3, nullptr), 0);
    EXPECT_TRUE(stores.launched.empty());
    stores.processStatus = 1;
    EXPECT_EQ(receiver->ExecuteOrder(0, nullptr), 1);
    EXPECT_EQ(receiver->ExecuteOrder(1, nullptr), 1);
    EXPECT_EQ(receiver->ExecuteOrder(2, nullptr), 1);
    // Each launch passes two lines, the library and its flag. Kinds 0, 1 and 2 map to flags 0, 2
    // and 101, and since the list is flat, six lines in this order also show that there were
    // exactly three launches.
    EXPECT_EQ(
        stores.launched,
        (std::vector<std::string>{"CL_FILE=CustomLib\\TradeGate.dll", "Flag=0", "CL_FILE=CustomLib\\TradeGate.dll",
                                  "Flag=2", "CL_FILE=CustomLib\\TradeGate.dll", "Flag=101"}));
}

TEST_F(OrderLaunch, PopupsStayOnTheWorkArea)
{
    const TRect work = Screen->WorkAreaRect();
    auto* parent = CreateForm<TForm>();
    // The parent covers the whole work area, so a button near the form's corner is also near the
    // corner of the screen area that pop-ups must stay inside.
    parent->SetBounds(work.Left, work.Top, work.Width(), work.Height());
    parent->Show();
    auto* button = new QPushButton(parent);
    auto* popup = CreateForm<TForm>();
    popup->SetBounds(0, 0, 200, 150);
    // Without a control to place it by, the pop-up is not shown.
    receiver->SetPosition(popup, nullptr, 0);
    EXPECT_FALSE(popup->Visible());

    // In the middle: below the control, at its left edge.
    button->setGeometry(100, 100, 80, 24);
    // The button starts at 100 and is 24 high, so its lower edge is at 124 and the pop-up's top
    // must meet it. No parent handle is given here, and the pop-up then has to stay on top.
    receiver->SetPosition(popup, button, 0);
    const QPoint below = parent->mapToGlobal(QPoint(100, 124));
    EXPECT_EQ(popup->Left(), below.x());
    EXPECT_EQ(popup->Top(), below.y());
    EXPECT_TRUE(popup->Visible());
    EXPECT_TRUE(popup->windowFlags() & Qt::WindowStaysOnTopHint);

    // Near the bottom right corner: above the control and shifted left to the edge.
    button->setGeometry(work.Width() - 50, work.Height() - 40, 40, 24);
    // The button's lower edge is 16 above the form's bottom, so 150 of pop-up height cannot fit
    // below. The top becomes the lower edge less 24 for the button and 150 for the pop-up. It
    // starts 50 from the right and is 200 wide, so it moves left to end at the work area's edge.
    receiver->SetPosition(popup, button, parent->Handle());
    const QPoint corner = parent->mapToGlobal(QPoint(work.Width() - 50, work.Height() - 16));
    EXPECT_EQ(popup->Top(), corner.y() - 24 - 150);
    EXPECT_EQ(popup->Left(), work.Right - 200);
    EXPECT_FALSE(popup->windowFlags() & Qt::WindowStaysOnTopHint);
    delete popup;
    // Deletes the button too, since Qt destroys child widgets with their parent.
    delete parent;
}

// ---- international futures symbols ----

TEST_F(IntFutSymbols, CodesResolveOnTheInternationalExchanges)
{
    EXPECT_EQ(receiver->FindIntFutSymbol("tx"), nullptr); // no exchanges yet
    for (int exchange : {1, 12, 16})
        receiver->SetMExch2Vec(exchange);
    records::TQuoteSymbolRecord* tx = Quote(16, 2, "TX", 0);
    EXPECT_EQ(receiver->FindIntFutSymbol("tx"), tx);
    // A single entry proves two things: the first call asked nothing because no exchange was
    // registered, and of the exchanges 1, 12 and 16 only the last was asked. The code is asked in
    // capitals.
    EXPECT_EQ(stores.quoteAsks, std::vector<std::string>{"16/TX"});

    // The generic near-month and far-month symbols may not be ordered: each comes back as it is,
    // after the symbol-error message, instead of standing for a contract month.
    Product(16, 2, "CN");
    OrderSymbol(16, 2, "CN2401", "CN", "202401", 0);
    OrderSymbol(16, 2, "CN2312", "CN", "202312", 0);
    Quote(16, 2, "CN2312", 0, "202312", "CN");
    records::TQuoteSymbolRecord* nearMonth = Quote(16, 2, "2##CN", 243);
    Quote(16, 2, "CN2401", 0, "202401", "CN");
    records::TQuoteSymbolRecord* farMonth = Quote(16, 2, "3##CN", 244);
    stores.quoteAsks.clear();
    {
        // Records the boxes within this block, so the two calls must give exactly two messages,
        // one for each generic symbol.
        plat::test::MessageBoxRecorder boxes;
        EXPECT_EQ(receiver->FindIntFutSymbol("2##cn"), nearMonth);
        EXPECT_EQ(stores.quoteAsks.front(), "16/2##CN");
        EXPECT_EQ(receiver->FindIntFutSymbol("3##cn"), farMonth);
        EXPECT_EQ(boxes.Count(), 2);
        EXPECT_TRUE(boxes.Saw("近月與遠月商品無法帶入下單！"));
    }

    // Letters become capitals; the second byte of a double-byte character stays as it is.
    stores.quoteAsks.clear();
    // The byte after \xA4 is 0x61, which is also the letter 'a'. Capitalising byte by byte would
    // turn it into 0x41 and change the character. The literal is split because \x61 followed
    // directly by b would be read as one longer hex escape.
    EXPECT_EQ(receiver->FindIntFutSymbol("a\xA4\x61"
                                         "b"),
              nullptr);
    EXPECT_EQ(stores.quoteAsks,
              std::vector<std::string>{"16/A\xA4\x61"
                                       "B"});
    // A code longer than 19 characters is cut.
    stores.quoteAsks.clear();
    // All 26 letters go in and the lookup sees the first 19, A to S, already in capitals.
    receiver->FindIntFutSymbol("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(stores.quoteAsks, std::vector<std::string>{"16/ABCDEFGHIJKLMNOPQRS"});
}

// ---- order information transfer and account order ----

TEST_F(OrderInfoTransfer, ExpiredContractsAreRefused)
{
    std::vector<plat::MessageBoxInfo> shown;
    auto previous = plat::SetMessageBoxAnswerer([&](const plat::MessageBoxInfo& info) {
        shown.push_back(info);
        return IDOK;
    });
    // Sets the trade date for the expiry check of both legs.
    Exchange(2, 7, 20231115);
    records::AccountRecord* account = Account("9A95", "1111111", 'F');
    records::TOrderInfoRecord block{};
    block.Account = account;
    block.ProductClass[0] = 'T';
    block.OrderSymbol = OrderSymbol(2, 2, "TXF202312", "TX", "202312", 20231220);
    // The second leg ended on 20231110, before the trade date, while the first is live until
    // 20231220. One expired leg is enough to refuse the transfer. Moving this day to 20231115
    // further down makes it live, as the last trading day itself still counts.
    block.SecondSymbol = OrderSymbol(2, 2, "TXF202311", "TX", "202311", 20231110);
    TOrderForm info;
    // A marker value: it has to be 7 after the successful transfer too, which shows that the
    // ticket is filled field by field and not reset as a whole.
    info.FirstFlag = 7;
    EXPECT_FALSE(receiver->TransOrderInfo(&info, &block));
    ASSERT_EQ(shown.size(), 1u);
    // The %s of text 20287 is filled with the last trading day of the expired leg, formatted with
    // slashes.
    EXPECT_EQ(shown[0].text, "L20287 2023/11/10");
    EXPECT_EQ(shown[0].caption, "L32467");
    EXPECT_TRUE(shown[0].flags & MB_TOPMOST);
    EXPECT_EQ(block.BranchCode[0], '\0'); // the record is not written

    // Both live: the ticket is filled and the record takes the account.
    block.SecondSymbol->LastTradeDate = 20231115;
    // The trailing b of this price is removed, giving " 0" both in the ticket and in the record
    // itself. The price \" 0c\" used for exchange 3 passes through unchanged.
    records::PutField(block.Price, " 0b");
    records::PutField(block.Quantity, "3");
    records::PutField(block.SymbolCode, "TXF202312");
    records::PutField(block.Side, "S");
    records::PutField(block.TradeType, "1");
    records::PutField(block.TimeInForce, "IOC");
    records::PutField(block.PriceType, "MKT");
    records::PutField(block.Attribute, "XY");
    records::PutField(block.SecondLeg, "TXF_B");
    records::PutField(block.StopType, "4");
    // The two kinds differ, so the check of OrderKind1 shows that it comes from the first element.
    block.OrderKind[0] = 7;
    block.OrderKind[1] = 8;
    block.WarningCode = 2;
    records::AccountPairRecord pair{};
    records::PutField(pair.PairKey, "KVTR_1234567_S");
    block.AccountPair = &pair;
    EXPECT_TRUE(receiver->TransOrderInfo(&info, &block));
    // Still one box, the one from the refused transfer; a successful transfer shows nothing.
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(info.FirstFlag, 7); // the ticket's own flags stay
    EXPECT_EQ(info.Price.bytes, " 0");
    EXPECT_STREQ(block.Price, " 0");
    EXPECT_STREQ(block.BranchCode, "9A95");
    EXPECT_STREQ(block.AccountType, "F");
    EXPECT_STREQ(block.FunctionCode, "I");
    EXPECT_EQ(info.AccountNo.bytes, "1111111");
    EXPECT_EQ(info.AccountType, 'F');
    EXPECT_EQ(info.FunctionCode, 'I');
    EXPECT_EQ(info.ProductClass, 'T');
    EXPECT_EQ(info.Exchange, 2);
    EXPECT_EQ(info.SubExchange, 2);
    EXPECT_EQ(info.Symbol.bytes, "TXF202312");
    EXPECT_EQ(info.OrderQty, 3);
    EXPECT_EQ(info.Side, 'S');
    EXPECT_EQ(info.TradeType, '1');
    EXPECT_EQ(info.TimeInForce.bytes, "IOC");
    EXPECT_EQ(info.PriceType.bytes, "MKT");
    EXPECT_EQ(info.StopType, 4);
    EXPECT_EQ(info.PairKey.bytes, "KVTR_1234567_S");
    EXPECT_EQ(info.CompoundCode.bytes, "XY");
    EXPECT_EQ(info.SecondLeg.bytes, "TXF_B");
    EXPECT_EQ(info.TradeTypeMark, 'Y');
    EXPECT_EQ(info.OrderKind1, 7);
    EXPECT_EQ(info.WarningLevel, 0); // only exchange 1 carries the warning level

    // Exchange 3: the compound code stays empty while its flag is still set; other prices pass.
    block.OrderSymbol = OrderSymbol(3, 0, "X", "X", "", 0);
    block.SecondSymbol = nullptr;
    records::PutField(block.Price, " 0c");
    EXPECT_TRUE(receiver->TransOrderInfo(&info, &block));
    EXPECT_EQ(info.CompoundCode.bytes, "");
    EXPECT_EQ(info.TradeTypeMark, 'Y');
    EXPECT_EQ(info.Price.bytes, " 0c");
    // Without a symbol the ticket names no exchange.
    block.OrderSymbol = nullptr;
    // Exchange and sub-exchange are set to -1, so the values of the previous transfer do not
    // remain in the reused ticket. A missing record, in contrast, is refused with false.
    EXPECT_TRUE(receiver->TransOrderInfo(&info, &block));
    EXPECT_EQ(info.Exchange, -1);
    EXPECT_EQ(info.SubExchange, -1);
    EXPECT_FALSE(receiver->TransOrderInfo(&info, nullptr));
    plat::SetMessageBoxAnswerer(previous);
}

TEST_F(OrderInfoTransfer, AccountOrderOfTheSetupFile)
{
    auto group = [&](const char* name) {
        auto g1 = std::make_unique<records::AccountGroupRecord>();
        records::PutField(g1->GroupName, name);
        stores.groups.push_back(std::move(g1));
    };
    auto pair = [&](const char* number, char type) {
        auto p = std::make_unique<records::AccountPairRecord>();
        records::PutField(p->BranchCode, "9A95");
        records::PutField(p->AccountNo, number);
        p->AccountType = type;
        stores.pairs.push_back(std::move(p));
        return stores.pairs.back().get();
    };
    group("G1");
    // The group with an empty name is read from the section [00000000000] of the file, which is
    // where the entry of the first pair stands.
    group("");
    // The pairs are stored in another order than the file lists them, though the first two are
    // expected in file order: the result follows groups and entries, not the client's list.
    records::AccountPairRecord* second = pair("2222222", 'S');
    records::AccountPairRecord* first = pair("1111111", 'M');
    pair("3333333", 'F');
    // Branch and account of the log-in form the file name, 9A95-1111111_SetAct.ini, which the test
    // writes below.
    std::strcpy(stores.login.CompanyCode, "9A95");
    std::strcpy(stores.login.AccountNo, "1111111");
    stores.login.LoginKind = 'M';

    TList list;
    // Some non-null address serves as an entry, so that an untouched list can be told from an
    // emptied one. It is no account pair and must not be read as one.
    list.Add(&stores);
    EXPECT_FALSE(receiver->SortBySetAccount(&list)); // no file: the list stays
    EXPECT_EQ(list.Count(), 1);

    const std::string folder = receiver->SettingsFolder() + "/";
    std::filesystem::create_directories(folder);
    // A key is branch, number and the type letter's character code: 83 is 'S', 77 'M' and 70 'F'.
    // A value of 0 leaves the pair out, 1 and 2 take it in. Number 4444444 is switched on but no
    // such pair exists, and BAD has no key parts, so both are passed over.
    std::ofstream(folder + "9A95-1111111_SetAct.ini")
        << "[G1]\n9A95_2222222_83=1\n9A95_3333333_70=0\n9A95_4444444_70=1\n"
           "[00000000000]\n9A95_1111111_77=2\nBAD=1\n";
    EXPECT_TRUE(receiver->SortBySetAccount(&list));
    EXPECT_EQ(list.Items(), (std::vector<void*>{second, first}));

    // Opening the stream replaces the old content, and the temporary closes at the end of the
    // statement, so the file is complete before it is read. A file that selects nothing empties
    // the list and answers false; a file that does not exist leaves the list as it was.
    std::ofstream(folder + "9A95-1111111_SetAct.ini") << "[G1]\n9A95_2222222_83=0\n";
    EXPECT_FALSE(receiver->SortBySetAccount(&list));
    EXPECT_EQ(list.Count(), 0);

    // A log-in identity never leads out of the settings folder.
    list.Add(first);
    stores.login.LoginKind = ' ';
    std::strcpy(stores.login.IdentityNo, "../../x");
    // The file is really written outside the settings folder, with an entry that is switched on.
    // Had it been read, the call would have answered true with the second pair, so false together
    // with an unchanged count shows that it was not used.
    std::ofstream(receiver->SettingsFolder() + "/../../x_SetAct.ini") << "[G1]\n9A95_2222222_83=1\n";
    EXPECT_FALSE(receiver->SortBySetAccount(&list));
    EXPECT_EQ(list.Count(), 1);
}

} // namespace accountsmonths_test
