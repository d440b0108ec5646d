// Routines that live beside every module's plug-in exports: the comparators and list collectors
// that main forms hand to enumerations, and the launchers of the order and quote set-up windows.
// The user copies of settings files are kept in common/base/userfiles.h.
#pragma once

#include "platform/core/wintypes.h"

#include <cstdint>
#include <string>
#include <vector>

class TComponent;
class TStrings;

// ---- comparators (a before b when negative), over the service libraries' records ----

// Last trading date of order symbol a minus that of b.
int CompareOrdSymByLastTradeDate(void* a, void* b);
// Account pairs by account type (M, T, F, S, others), then by branch and account text.
int CompareAcctPair(void* a, void* b);
// Account groups by group id text.
int CompareAcctGroup(void* a, void* b);

// 'M' 1, 'T' 2, 'F' 3, 'S' 4, any other 5.
int AccountTypeRank(char type);
// Branch right-aligned in 10 characters, then account right-aligned in 15 (longer texts whole).
std::string AccountPairText(const std::string& branch, const std::string& account);

// ---- list collectors, handed to enumerations as item callbacks (item, list) ----

// The list the collectors append to.
using TItemList = std::vector<void*>;

void AddItem(void* item, void* list);
void AddNonNullItem(void* item, void* list);
void AddItemToGivenList(void* item, void* list);
void AddItemIfBoth(void* item, void* list);
// Appends the text as a line of the string list; the first argument is not read.
void AddTextToStrings(void* unused, const char* text, TStrings* list);

// ---- set-up windows ----

// The order configuration dialog's entry point in TicketSetup.
using TOrderSetupExecProc = void (*)(BYTE mode, TComponent* owner, TComponent* item);

// Opens the order configuration dialog of TicketSetup (CustomLib folder), which stays loaded.
// False when the library, its entry point or the host's answers are missing. The first argument
// is not read.
bool ExecOrderSetup(void* unused, BYTE mode, TComponent* owner, TComponent* item);
// Opens the quote set-up window (the catalogue's "TQSetupForm" module, on its order button)
// together with the order configuration dialog, and brings the set-up window forward, top-most
// when the item's owner (or, for an unnamed owner, the item) carries Tag -1. False when the host
// has no such module or it gives no window. The third argument is not read.
bool ShowOrderSetupWindow(TComponent* owner, TComponent* item, void* unused, BYTE mode);
