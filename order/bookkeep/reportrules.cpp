/*
 * Decides from one report and the settings whether a pop-up shows and which sound plays, keeping
 * no state between calls. ShouldPopupReport applies the account filter first, then chooses by
 * function code and, for 'I' or a null code, by status. The sound choice shares the same error and
 * waiting groups.
 */
#include "order/bookkeep/reportrules.h"

#include "common/records/orderrecords.h"
#include "platform/core/list.h"

#include <cstring>

namespace {

// The fields need no terminating null: the comparison stops at the shorter array's size.
template <std::size_t N, std::size_t M>
bool SameText(const char (&a)[N], const char (&b)[M])
{
    return std::strncmp(a, b, N < M ? N : M) == 0;
}

bool IsError(char status)
{
    return status == 'E' || status == 'M';
}

bool IsWaiting(char status)
{
    return status == 'W' || status == 'X';
}

// Status goes before quantity: 'Y' with MatchedQty 5 follows PopupOrder, and PopupMatch counts
// only for statuses not listed here.
bool PopupByStatus(const records::EntrustRecord& report, const TReportPopupSettings& settings)
{
    const char status = report.Status;
    if (status == '#' || status == 'I' || status == 'U' || status == 'Y')
        return settings.PopupOrder;
    if (IsError(status))
        return settings.PopupError || settings.ForceShowErrRpt;
    if (IsWaiting(status))
        return settings.PopupBook;
    return report.MatchedQty > 0 && settings.PopupMatch;
}

} // namespace

bool PassesPopupAccounts(const records::EntrustRecord& report, const TList* popupAccounts,
                         const TReportPopupSettings& settings)
{
    if (!settings.CheckAcctReport)
        return true;
    if (!popupAccounts)
        return false;
    for (void* item : popupAccounts->Items()) {
        const auto* entry = static_cast<const TPopupAccountEntry*>(item);
        // Record is untyped, so Kind must be checked before the cast below.
        if (!entry || !entry->Selected || entry->Kind != PopupEntryAccountPair || !entry->Record)
            continue;
        const auto* pair = static_cast<const records::AccountPairRecord*>(entry->Record);
        if (SameText(pair->BranchCode, report.BranchCode) && SameText(pair->AccountNo, report.AccountNo))
            return true;
    }
    return false;
}

bool ShouldPopupReport(const records::EntrustRecord& report, const TList* popupAccounts,
                       const TReportPopupSettings& settings)
{
    if (!PassesPopupAccounts(report, popupAccounts, settings))
        return false;
    switch (report.FunctionCode) {
    case 'C':
    case 'D':
        // This switch comes first: with it off, even a failed change or deletion stays hidden,
        // whatever ForceShowErrRpt says.
        if (!settings.PopupDelChg)
            return false;
        if (IsError(report.Status))
            return settings.PopupError || settings.ForceShowErrRpt;
        if (IsWaiting(report.Status))
            return settings.PopupBook;
        return true;
    case 'I':
    case '\0':
        return PopupByStatus(report, settings);
    default:
        return settings.PopupMatch;
    }
}

std::optional<int> ReportSoundIndex(const records::EntrustRecord& report, std::int32_t remaining)
{
    if (report.ProductClass == 'S')
        return std::nullopt;
    std::optional<int> index;
    const char status = report.Status;
    if (IsError(status)) {
        index = reportsound::Error;
    } else if (IsWaiting(status)) {
        index = reportsound::Waiting;
    } else if (status == 'Y') {
        switch (report.FunctionCode) {
        case 'C':
            index = reportsound::Changed;
            break;
        case 'D':
            index = reportsound::Deleted;
            break;
        case 'I':
            // With a matched quantity the fill sound is set after the switch.
            if (report.MatchedQty == 0)
                index = reportsound::Accepted;
            break;
        default:
            index = remaining == 0 ? reportsound::Filled : reportsound::PartFilled;
            break;
        }
    }
    // A matched quantity overrides the sound chosen by status: status 'E' with MatchedQty 2 and
    // remaining 0 gives Filled (3), not Error (1).
    if (report.MatchedQty > 0)
        index = remaining == 0 ? reportsound::Filled : reportsound::PartFilled;
    return index;
}
