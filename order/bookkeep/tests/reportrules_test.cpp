// Which reports pop up and which sound each plays, over small report records.
#include "order/bookkeep/reportrules.h"

#include "common/records/orderrecords.h"
#include "platform/core/list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace reportrules_test {

namespace {

// Value-initialising the record leaves unset fields at zero, so a rule sees just the status,
// function, fill and class given here. The branch and account are fixed because the account filter
// test compares them with its own pairs.
records::EntrustRecord Report(char status, char function, std::int32_t matched = 0, char productClass = 'F')
{
    records::EntrustRecord r{};
    std::strcpy(r.BranchCode, "9A95");
    std::strcpy(r.AccountNo, "1234567");
    r.Status = status;
    r.FunctionCode = function;
    r.MatchedQty = matched;
    r.ProductClass = productClass;
    return r;
}

// Takes a pointer to a member so a table row can name the one flag it switches on. Rows expecting
// false rely on default-constructed settings having the other flags off.
TReportPopupSettings Only(bool TReportPopupSettings::*flag)
{
    TReportPopupSettings s;
    s.*flag = true;
    return s;
}

} // namespace

TEST(ReportPopupRules, ByFunctionStatusAndSetting)
{
    using S = TReportPopupSettings;
    // Rows that switch on two flags list the settings by position, so reordering the fields of
    // TReportPopupSettings would silently change what they test.
    struct Case {
        char status;
        char function;
        std::int32_t matched;
        TReportPopupSettings settings;
        bool want;
    } cases[] = {
        // New orders by status.
        {'Y', 'I', 0, Only(&S::PopupOrder), true},
        {'#', 0, 0, Only(&S::PopupOrder), true},
        {'U', 'I', 0, Only(&S::PopupMatch), false},
        {'E', 'I', 0, Only(&S::PopupError), true},
        {'M', 'I', 0, Only(&S::ForceShowErrRpt), true},
        {'E', 'I', 0, Only(&S::PopupOrder), false},
        {'W', 'I', 0, Only(&S::PopupBook), true},
        {'X', 'I', 0, Only(&S::PopupOrder), false},
        {'C', 'I', 5, Only(&S::PopupMatch), true}, // another status: a fill pops up as a match
        {'C', 'I', 0, Only(&S::PopupMatch), false},
        // Changes and deletions need PopupDelChg, then their status may ask more.
        {'Y', 'D', 0, Only(&S::PopupOrder), false},
        {'Y', 'D', 0, Only(&S::PopupDelChg), true},
        {'E', 'C', 0, Only(&S::PopupDelChg), false},
        {'E', 'C', 0, S{false, true, false, false, true, false, false}, true},
        {'W', 'D', 0, S{false, false, false, true, true, false, false}, true},
        // Any other function code is a match report.
        {'Y', 'F', 3, Only(&S::PopupMatch), true},
        {'Y', 'F', 3, Only(&S::PopupOrder), false},
    };
    for (const Case& c : cases) {
        // The null account list passed below is harmless only while CheckAcctReport is off; with
        // it on, a null list suppresses the popup.
        const records::EntrustRecord r = Report(c.status, c.function, c.matched);
        // A zero function code is printed as '0' to keep a NUL character out of the failure
        // message.
        EXPECT_EQ(ShouldPopupReport(r, nullptr, c.settings), c.want)
            << "status " << c.status << " function " << (c.function ? c.function : '0');
    }
}

TEST(ReportPopupRules, AccountFilterNeedsASelectedPairOfTheReport)
{
    const records::EntrustRecord report = Report('Y', 'I');
    records::AccountPairRecord mine{}, other{};
    std::strcpy(mine.BranchCode, "9A95");
    std::strcpy(mine.AccountNo, "1234567");
    std::strcpy(other.BranchCode, "9A95");
    std::strcpy(other.AccountNo, "7654321");
    // Each of these three entries misses one condition: the first is not selected, the second has
    // another kind, and the third names a different account. The last entry meets all three.
    TPopupAccountEntry unselected{0, PopupEntryAccountPair, &mine};
    TPopupAccountEntry wrongKind{1, 2, &mine};
    TPopupAccountEntry otherPair{1, PopupEntryAccountPair, &other};
    TPopupAccountEntry selected{1, PopupEntryAccountPair, &mine};

    TReportPopupSettings settings;
    // PopupOrder alone would let this 'Y' report pop up, so a false result below can come only
    // from the account filter.
    settings.PopupOrder = true;
    TList list;
    list.Add(&unselected);
    list.Add(&wrongKind);
    list.Add(&otherPair);
    EXPECT_TRUE(ShouldPopupReport(report, &list, settings)); // the filter is off
    settings.CheckAcctReport = true;
    EXPECT_FALSE(ShouldPopupReport(report, &list, settings));
    EXPECT_FALSE(ShouldPopupReport(report, nullptr, settings));
    // One matching entry is enough, and the three that fail beside it do not veto the report.
    list.Add(&selected);
    EXPECT_TRUE(ShouldPopupReport(report, &list, settings));
    EXPECT_TRUE(PassesPopupAccounts(report, &list, settings));
}

TEST(ReportSoundRules, IndexByStatusFunctionAndFill)
{
    // An empty want means no sound, which differs from index 0, the sound of an accepted new
    // order. With a fill, remaining decides: 0 left gives 3, anything left gives 4. A zero
    // function code with status 'Y' follows the same split even when matched is 0.
    struct Case {
        char status;
        char function;
        std::int32_t matched;
        std::int32_t remaining;
        char productClass;
        std::optional<int> want;
    } cases[] = {
        {'Y', 'D', 0, 5, 'F', 5},
        {'Y', 'D', 2, 0, 'F', 3}, // a fill outweighs the status
        {'Y', 'D', 2, 3, 'F', 4},
        {'Y', 'C', 0, 5, 'F', 6},
        {'Y', 'I', 0, 5, 'F', 0},
        {'Y', 'I', 0, 0, 'F', 0},
        {'Y', 0, 0, 0, 'F', 3},
        {'Y', 0, 0, 2, 'F', 4},
        {'E', 'I', 0, 0, 'F', 1},
        {'M', 'D', 0, 0, 'F', 1},
        {'W', 'I', 0, 0, 'F', 2},
        {'X', 'I', 0, 0, 'F', 2},
        {'U', 'I', 0, 5, 'F', std::nullopt},
        {'U', 'I', 1, 5, 'F', 4},
        {'#', 'I', 0, 5, 'O', std::nullopt},
        {'Y', 'D', 0, 5, 'S', std::nullopt}, // stock reports play nothing here
        {'Y', 'I', 3, 0, 'S', std::nullopt},
    };
    for (const Case& c : cases) {
        const records::EntrustRecord r = Report(c.status, c.function, c.matched, c.productClass);
        // The remaining quantity is passed separately rather than set in the record.
        EXPECT_EQ(ReportSoundIndex(r, c.remaining), c.want)
            << "status " << c.status << " function " << (c.function ? c.function : '0') << " matched " << c.matched;
    }
}

} // namespace reportrules_test
