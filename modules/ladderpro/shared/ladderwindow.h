// What every ladder window shows and does the same way outside its ladder: the account list's
// caption of an account and the accounts linked ladders pass on, keeping a window above the
// others while the trader watches it, the notices a ladder takes while it is awake and the quotes
// that follow its symbol, the symbol's positions, and the module frame's state and hot keys.
#pragma once

#include "platform/core/wintypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;
class TAdvColumnGrid;
class TAdvStringGrid;
class TComboBox;
class TLabel;
class TMemIniFile;
class TPointerSymbol;
class TStream;
class TSyncCtrl;
struct TGridColumnItem;
struct TSyncItem;
struct TWMKey;

namespace records {
struct AccountRecord;
struct EntrustRecord;
struct ReserveRecord;
} // namespace records

namespace ladder {

// "(期貨)branch-account name" and the like: the account type's word ("期貨" F, "證期" M, "國外" S,
// "證券" T, " -- " otherwise), branch and account, and the holder's name when there is one.
std::string AccountLabelText(records::AccountRecord* account);

// Keeps the window above every other window, or lets it go back among them; its position and
// size stay. A visible window stays shown (changing the flag hides it otherwise).
void SetTopMostWindow(QWidget* window);
void ClearTopMostWindow(QWidget* window);

// Opens (open) or closes a ladder window's notices on handle: the exchange and utility notices
// when withExchange, the symbol's quotes and book when it has both its records, the order
// reports, and the account's reserve query after fills. Nothing without a handle.
void SetLadderNotices(HWND handle, bool open, const TPointerSymbol* symbol, records::AccountRecord* account,
                      bool withExchange);
// The same, keeping the handle the notices come to: opening keeps it, closing it forgets it.
void OpenLadderNotices(HWND& kept, HWND handle, const TPointerSymbol* symbol, records::AccountRecord* account,
                       bool withExchange);
void CloseLadderNotices(HWND& kept, HWND handle, const TPointerSymbol* symbol, records::AccountRecord* account,
                        bool withExchange);
// The ladder's symbol takes next's key and records (TPointerSymbol::Assign); on the window's
// notice handle the old symbol's quotes and book stop coming and the new one's come, each only
// when its symbol has both records.
void SwitchSymbolQuotes(HWND noticeHandle, TPointerSymbol& symbol, const TPointerSymbol& next);

// The account's positions read again whenever its order reports and its fills come (on), or no
// longer; nothing without an account or for an entry point the order link leaves unbound.
void FollowAccountReserves(records::AccountRecord* account, bool on);

// Every order account the order link lists, in its order; empty without binding.
std::vector<records::AccountRecord*> ListOrderAccounts();
// Tells the linked ladders the window's account.
void BroadcastAccount(TSyncCtrl* sync, records::AccountRecord* account);
// The order account a linked ladder's account notice names (its account pair's order account
// when it names a pair); none for another notice or a short one.
records::AccountRecord* LinkedAccount(const TSyncItem* item);
// Chooses the account's item in the account box; false when the box does not list it.
bool ChooseAccountItem(TComboBox* box, records::AccountRecord* account);

// The account's position in the ladder's symbol summed into the holder's summaries
// (SummarizeSymbolPositions over the holder's key); the reserve summed, or none.
records::ReserveRecord* SummarizeHolderPositions(const std::vector<records::ReserveRecord*>& reserves,
                                                 TPointerSymbol& symbol);
// The holder's futures position's floating profit on the label, at the settlement, last or previous
// price the quote gives and the order symbol's point value: red above 0 as "市買", green below as
// "市賣", the window text colour at 0. Nothing without a holder.
void ShowFloatingProfit(TLabel* label, TPointerSymbol* symbol);
// The symbol label of the holder: its quote record's name, "商品名稱" without one.
std::string SymbolLabelText(const TPointerSymbol& symbol);
// What is left working of an order report; 0 without report or binding.
std::int32_t LeftQuantity(const records::EntrustRecord* record);
// Whether a stock ladder's centre moved in that direction would stand on or past the day's limit
// price (a centre the ladder never scrolls to).
bool CentreAtPriceLimit(const TPointerSymbol& symbol, double moved, int direction);

// The module frame's ImportParam: the window's state from the host's param stream, read as INI
// text and handed to read; nothing without a stream.
void ImportWindowState(TStream* params, const std::function<void(TMemIniFile&)>& read);
// The module frame's ExportParam: the state write puts in, as INI text, into the param stream.
void ExportWindowState(TStream* params, const std::function<void(TMemIniFile&)>& write);
// The module frame's ShortCutEvent while an edit box of the window has the focus: the host
// leaves the key to the box, and handled says whether the box handles keys itself. Nothing
// while the focus is elsewhere.
void LeaveKeyToEditBox(const QWidget* window, TWMKey* key, bool* handled);

// The ladder grid's look: 細明體 16 px (bold when asked), these columns, rows rows of which the
// first is the header and the last the footer, no scroll bars.
void ShapeLadderGrid(TAdvColumnGrid* grid, const std::vector<TGridColumnItem>& columns, int rows, bool bold);
// The wheel moves the ladder: up or down a step, the event taken.
void ScrollLadderByWheel(TAdvStringGrid* grid, std::function<void()> up, std::function<void()> down);

// Presses on the header row reach press as the grid's own presses do (grid coordinates): the
// header is a view of its own, and the ladder's header cells are buttons (全刪 and the like).
void PressHeaderAsRowZero(TAdvStringGrid* grid, std::function<void(bool right, int x, int y)> press);

// Whether the pointer is over the ladder's price rows (every row but the header and the footer).
bool PointerOnPriceRows(const TAdvStringGrid* grid);

// The rows hold still under the pointer, so a click orders at the price the trader saw there:
// tracks the pointer over the grid (moves without a button too) and calls follow once it leaves
// the price rows (onto the header or the footer, or out of the grid), so the ladder follows the
// market again at once. onRows is the window's flag its fill reads.
void HoldRowsUnderPointer(TAdvStringGrid* grid, bool& onRows, std::function<void()> follow);

} // namespace ladder
