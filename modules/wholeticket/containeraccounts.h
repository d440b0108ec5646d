// The full order container's account rules that need no window: the appointed-accounts file's
// name and lines, the launch key that preselects an account pair and a page, and the account
// link record the container hands its hosted forms.
#pragma once

#include "common/contracts/linkmessages.h"
#include "common/records/orderrecords.h"

#include <optional>
#include <string>

// The appointed-accounts file name: "<user id>_SetAct.ini" when the log-in is by user id (the
// first account's kind byte a blank), else "<branch>-<account>_SetAct.ini". Empty when a part is
// empty or could name another file (a path separator, "..", a control character).
std::string AppointedFileName(const records::TOrderLoginRecord& first);

// One line name of an appointed-accounts section, "branch_account_kindcode" (the kind letter's
// code in decimal, 0 when missing): the account header, or none when a part is longer than its
// 15 characters or the name lacks its two "_".
std::optional<records::AccountHeader> AppointedAccountKey(const std::string& name);

// CL_RESERVEHACTPAIR, "branch_account_kind_page": the account header and the page, or none
// with fewer than three "_", an empty page part, or a branch or account over 15 characters.
struct TReservedPair {
    records::AccountHeader Key{};
    int Page = 0;
};
std::optional<TReservedPair> ParseReservedPair(const std::string& value);

// The account-link record of a selection (kind 4, with the pair) or of its end (kind 5).
inline constexpr std::int32_t AccountLinkSelected = 4;
inline constexpr std::int32_t AccountLinkDone = 5;
tagSyncOrderData MakeAccountLink(std::int32_t kind, records::AccountPairRecord* pair);
