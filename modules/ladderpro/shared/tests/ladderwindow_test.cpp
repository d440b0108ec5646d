/*
 * Checks the helpers around a ladder window: the account label, the stay-on-top switch and the
 * opening and closing of link notices. The notice test replaces the links' function pointers with
 * recorders that write into the shared g_calls, then compares the recorded names in order.
 * RecordedLinks has to live for as long as the calls under test, because its destructor unbinds
 * the links again.
 */
#include "modules/ladderpro/shared/ladderwindow.h"
#include "modules/ladderpro/shared/pointersymbol.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/records/quoterecords.h"

#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace ladderwindow_test {

namespace {

// Builds a zeroed record, so the copied texts are followed by null bytes where they are shorter
// than their fields. Branch and account are copied at full length and must fit; only the name is
// cut to its field.
records::AccountRecord MakeAccount(char type, const char* branch, const char* account, const char* nameUtf8)
{
    records::AccountRecord rec{};
    std::memcpy(rec.BranchCode, branch, std::strlen(branch));
    std::memcpy(rec.AccountNo, account, std::strlen(account));
    rec.AccountType = type;
    // The record holds the name in code page 950, while the expected labels are UTF-8, so the test
    // covers the conversion back as well.
    const std::string name = plat::Utf8ToCp950(nameUtf8);
    // One byte is held back so the name stays terminated.
    std::memcpy(rec.Text29, name.data(), std::min(name.size(), sizeof rec.Text29 - 1));
    return rec;
}

TEST(AccountLabel, TypeWordBranchAccountAndName)
{
    struct Case {
        char type;
        const char* name;
        const char* expected;
    } const cases[] = {
        {'F', "王小明", "(期貨)F002000-1234567 王小明"},
        {'M', "", "(證期)F002000-1234567"},
        {'S', "陳", "(國外)F002000-1234567 陳"},
        {'T', "", "(證券)F002000-1234567"},
        {'X', "", "( -- )F002000-1234567"},
    };
    // Cases with an empty name also show that no space trails the account number, and 'X' shows
    // the word used for an unknown type.
    for (const Case& c : cases) {
        records::AccountRecord rec = MakeAccount(c.type, "F002000", "1234567", c.name);
        EXPECT_EQ(ladder::AccountLabelText(&rec), c.expected) << c.type;
    }
    // Without a record the label keeps its shape: the unknown type word and the bare dash between
    // two empty parts.
    EXPECT_EQ(ladder::AccountLabelText(nullptr), "( -- )-");
}

TEST(TopMost, KeepsGeometryAndShowsTheWindow)
{
    QWidget window;
    window.setGeometry(120, 80, 300, 200);
    ladder::SetTopMostWindow(&window);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt hides a widget when its window flags change, so being visible here means the helper
    // showed it again.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(300, 200));
    ladder::ClearTopMostWindow(&window);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(300, 200));
    // A null window has to be accepted; the test passes by getting through the call.
    ladder::SetTopMostWindow(nullptr);
}

// Global because the recorders are lambdas without captures, the only kind that converts to a
// plain function pointer.
std::vector<std::string> g_calls;

// The links' entry points as a ladder window reaches them, recorded.
struct RecordedLinks {
    RecordedLinks()
    {
        pricelink::OpenExchInfo = [](HWND) { g_calls.push_back("OpenExchInfo"); };
        pricelink::CloseExchInfo = [](HWND) { g_calls.push_back("CloseExchInfo"); };
        pricelink::OpenUtilityStatus = [](HWND) { g_calls.push_back("OpenUtilityStatus"); };
        pricelink::CloseUtilityStatus = [](HWND) { g_calls.push_back("CloseUtilityStatus"); };
        pricelink::RegisterSymbol = [](HWND, records::TQuoteSymbolRecord*) { g_calls.push_back("RegisterSymbol"); };
        pricelink::CloseSymbol = [](HWND, records::TQuoteSymbolRecord*) { g_calls.push_back("CloseSymbol"); };
        pricelink::RegisterBidAsk = [](HWND, records::TQuoteSymbolRecord*) { g_calls.push_back("RegisterBidAsk"); };
        pricelink::CloseBidAsk = [](HWND, records::TQuoteSymbolRecord*) { g_calls.push_back("CloseBidAsk"); };
        brokerlink::OpenOrderReport = [](HWND) -> std::int32_t {
            g_calls.push_back("OpenOrderReport");
            return 1;
        };
        brokerlink::CloseOrderReport = [](HWND) -> std::int32_t {
            g_calls.push_back("CloseOrderReport");
            return 1;
        };
        // The query flag is recorded in the text, so that switching on and switching off can be
        // told apart.
        brokerlink::QueryReserveWhenRecvMatch = [](std::int32_t, records::AccountRecord*, bool query) {
            g_calls.push_back(query ? "QueryReserve on" : "QueryReserve off");
        };
        g_calls.clear();
    }
    // The bindings are process-wide, so they are set back to null; a later test would otherwise
    // still call the recorders.
    ~RecordedLinks()
    {
        pricelink::OpenExchInfo = nullptr;
        pricelink::CloseExchInfo = nullptr;
        pricelink::OpenUtilityStatus = nullptr;
        pricelink::CloseUtilityStatus = nullptr;
        pricelink::RegisterSymbol = nullptr;
        pricelink::CloseSymbol = nullptr;
        pricelink::RegisterBidAsk = nullptr;
        pricelink::CloseBidAsk = nullptr;
        brokerlink::OpenOrderReport = nullptr;
        brokerlink::CloseOrderReport = nullptr;
        brokerlink::QueryReserveWhenRecvMatch = nullptr;
    }
};

TEST(LadderNotices, OpenAndCloseTheSameNoticesBySymbolAccountAndKind)
{
    RecordedLinks links;
    records::TQuoteSymbolRecord quote{};
    // The test needs nothing but a non-null order record, so plain bytes lend their address.
    char orderSymbol[8] = {};
    TPointerSymbol symbol;
    records::AccountRecord account{};
    const HWND handle = 0x1234;

    // The symbol has neither record yet, so the symbol and bid/ask registrations are left out
    // while the other notices open.
    ladder::SetLadderNotices(handle, true, &symbol, &account, true);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"OpenExchInfo", "OpenUtilityStatus", "OpenOrderReport", "QueryReserve on"}))
        << "no symbol registered without both records";
    g_calls.clear();
    symbol.QuoteRecord = &quote;
    symbol.OrderSymbolRecord = reinterpret_cast<decltype(symbol.OrderSymbolRecord)>(orderSymbol);
    // With both records set, but no account and a false last argument, the symbol's two
    // registrations and the order report remain.
    ladder::SetLadderNotices(handle, true, &symbol, nullptr, false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"RegisterSymbol", "RegisterBidAsk", "OpenOrderReport"}));
    g_calls.clear();
    // Closing with everything present must undo each kind of notice that the two opening calls
    // made, in the same sequence.
    ladder::SetLadderNotices(handle, false, &symbol, &account, true);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"CloseExchInfo", "CloseUtilityStatus", "CloseSymbol", "CloseBidAsk",
                                        "CloseOrderReport", "QueryReserve off"}));
    g_calls.clear();
    // A zero window handle stops everything, even with symbol and account complete.
    ladder::SetLadderNotices(0, true, &symbol, &account, true);
    EXPECT_TRUE(g_calls.empty());
}

} // namespace

} // namespace ladderwindow_test
