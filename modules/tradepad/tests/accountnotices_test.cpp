// The order link's account and exchange notices as both order windows take them, without a form:
// which of the window's steps each function and record runs.
#include "modules/tradepad/shared/orderaccounts.h"

#include "common/contracts/ordernotices.h"
#include "common/records/orderrecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace accountnotices_test {

namespace {

// Each callback that stands for a step appends a text to Steps, so comparing the vector checks the
// order and number of steps as well as which ones ran. HasAccounts, Current and ActiveTab are the
// answers the other callbacks give.
struct Recorder {
    std::vector<std::string> Steps;
    bool HasAccounts = false;
    records::ExchangeInfoRecord Current{};
    int ActiveTab = 0;

    // The callbacks capture this and read the fields when called, so the Recorder must outlive the
    // returned object and stay where it is. A test may use the result as a temporary, since Steps
    // stays in the Recorder.
    orderaccounts::TAccountNotices Notices()
    {
        return orderaccounts::TAccountNotices({
            .LoggedIn = [this] { Steps.push_back("logged in"); },
            .ListEnd = [this] { Steps.push_back("list end"); },
            .AccountListed =
                [this](records::AccountRecord* account) {
                    // The pointer is turned into a number and not followed, which lets a case pass
                    // a made-up address: 0x1234 is recorded as "listed 4660".
                    Steps.push_back("listed " + std::to_string(reinterpret_cast<LPARAM>(account)));
                },
            .HasAccounts = [this] { return HasAccounts; },
            .ClearAccounts = [this] { Steps.push_back("cleared"); },
            .AccountsChanged = [this] { Steps.push_back("pairs changed"); },
            .CurrentExchange = [this] { return &Current; },
            .ActiveTab = [this] { return ActiveTab; },
            .ExchangeChanged = [this] { Steps.push_back("exchange"); },
        });
    }
};

TEST(AccountNotices, EachFunctionRunsItsStepAndAFailedLogInClearsOnlyAWindowWithoutAccounts)
{
    struct Case {
        int Function;
        LPARAM Record;
        bool HasAccounts;
        std::vector<std::string> Steps;
    };
    // Function 1 runs "logged in" whatever the record, then the record decides: -1 ends the list,
    // 0 adds nothing, another value is a listed account. Functions 2 and 5 clear a window without
    // accounts; function 3 leaves one with accounts alone.
    const Case cases[] = {
        {1, -1, true, {"logged in", "list end"}},
        {1, 0x1234, true, {"logged in", "listed 4660"}},
        {1, 0, false, {"logged in"}},
        {2, 1, false, {"cleared"}},
        {3, 1, true, {}},
        {5, 1, false, {"cleared"}},
        {9, 0, false, {}},
        {11, 0, true, {"pairs changed"}},
        {6, 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "function " << c.Function << " record " << c.Record);
        Recorder window;
        window.HasAccounts = c.HasAccounts;
        window.Notices().OnAccountNotice(NoticeKind(2, c.Function), c.Record);
        EXPECT_EQ(window.Steps, c.Steps);
    }

    // A window that names no step for one listed account skips it.
    Recorder window;
    // The lambda holds window by reference, so window is declared first and outlives notices.
    orderaccounts::TAccountNotices notices({.LoggedIn = {},
                                            .ListEnd = [&] { window.Steps.push_back("list end"); },
                                            .AccountListed = {},
                                            .HasAccounts = [] { return true; },
                                            .ClearAccounts = {},
                                            .AccountsChanged = {},
                                            .CurrentExchange = {},
                                            .ActiveTab = {},
                                            .ExchangeChanged = {}});
    // Both the log-in step and the listing step are empty here, so this notice must leave no
    // trace; the next one shows that the empty log-in step does not keep the list end from
    // running.
    notices.OnAccountNotice(NoticeKind(2, 1), 0x10);
    notices.OnAccountNotice(NoticeKind(2, 1), -1);
    EXPECT_EQ(window.Steps, std::vector<std::string>{"list end"});
}

TEST(AccountNotices, TheWindowsExchangeOrTheActiveDerivativeTabsMarketRefreshesTheExchange)
{
    struct Case {
        const char* Name;
        bool Current;
        int Kind;
        int Tab;
        int Function;
        bool Refreshed;
    };
    // Kind 7 refreshes with tab 3 active and kind 8 with tab 2. The window's own record refreshes
    // with kind 1 on tab 0, but only for function 1.
    const Case cases[] = {
        {"the window's exchange", true, 1, 0, 1, true},        {"options on the option tab", false, 7, 3, 1, true},
        {"options on the futures tab", false, 7, 2, 1, false}, {"futures on the futures tab", false, 8, 2, 1, true},
        {"futures on the stock tab", false, 8, 0, 1, false},   {"another function", true, 1, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Recorder window;
        window.ActiveTab = c.Tab;
        records::ExchangeInfoRecord other{};
        // A reference, not a copy: with Current set, the notice carries the very address that
        // CurrentExchange returns.
        records::ExchangeInfoRecord& record = c.Current ? window.Current : other;
        record.MarketKind = static_cast<std::uint8_t>(c.Kind);
        window.Notices().OnExchangeNotice(NoticeKind(3, c.Function), reinterpret_cast<LPARAM>(&record));
        EXPECT_EQ(window.Steps, c.Refreshed ? std::vector<std::string>{"exchange"} : std::vector<std::string>{});
    }
    // No record, or the list's end, refreshes nothing.
    Recorder window;
    // Neither 0 nor -1 is the address of a record, so both must be turned away before MarketKind
    // is read.
    window.Notices().OnExchangeNotice(NoticeKind(3, 1), 0);
    window.Notices().OnExchangeNotice(NoticeKind(3, 1), -1);
    EXPECT_TRUE(window.Steps.empty());
}

} // namespace

} // namespace accountnotices_test
