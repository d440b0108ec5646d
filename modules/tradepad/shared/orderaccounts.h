// The order windows' account list: the item texts of the account pairs as the order data store
// formats them.
#pragma once

#include "platform/core/wintypes.h"

#include <string>
#include <vector>

class COrderCfgTypeCover;
class TBookKeepInterface;
class TComboBox;
class TPageControles;
class QWidget;

namespace records {
struct AccountPairRecord;
struct AccountRecord;
} // namespace records

namespace orderaccounts {

// A text of the order data store (in the order link's code page) as a trimmed list item.
std::string ItemText(const char* text);

// Puts the account pairs in the order of the account set-up (the order data store's sort).
void SortBySetAccount(TBookKeepInterface& bookKeep, std::vector<void*>& pairs);

// Rewrites the text of every pair in box that belongs to record's account (same branch and
// account number, and a type that can pair with it), keeping each item's place and the selection.
void RefreshAccountItemTexts(TComboBox* box, TBookKeepInterface& bookKeep, records::AccountRecord* record);

// In the compact style (TradePadUIStyle 1) only: the tab strip as wide as its visible tabs'
// captions, each with the room of "00", and the last one's room once more; accounts moves to the
// strip's right edge.
void FitTabWidths(const COrderCfgTypeCover* config, TPageControles* pages, QWidget* accounts);

// Opens the order link's certificate set-up for the order account of pair (all accounts offered
// when wParam is not 0); nothing without a pair or an order account for it.
void ShowCertificateSetup(records::AccountPairRecord* pair, WPARAM wParam);

} // namespace orderaccounts
