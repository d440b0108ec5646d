// The loaders of the boards that follow the trader's own records: the alert board's alarm
// conditions and the position board (庫存) of the account chosen in its box.
#include "modules/tickerwall/boardloaders.h"

#include "modules/tickerwall/formcatedata.h"

#include "modules/tickerwall/shared/alarmcondition.h"
#include "modules/tickerwall/shared/warnobj.h"

#include "common/records/alarmcondition.h"
#include "platform/core/winmessages.h"

namespace {

constexpr UINT kRelayMessage = WM_USER + 1; // 1025

} // namespace

// ---- WARN ----

void TAlertBoard::Symbols()
{
    TWarnObj* warn = Form.StartWarnObj();
    Form.RowItems.clear();
    Form.AlarmItems.clear();
    for (records::AlarmConditionItem* item : warn->Conditions()) {
        records::TQuoteSymbolRecord* symbol = GetAlarmConditionSymbol(item);
        if (!symbol)
            continue;
        Form.AlarmItems.push_back(reinterpret_cast<records::TQuoteSymbolRecord*>(item));
        Form.RowItems.push_back(symbol);
    }
    Form.RefreshRows();
}

// ---- NEWPOSITION ----

void TReserveBoard::ContentChanged(int type)
{
    if (type == 0)
        Form.RefreshReserveBoard();
    else if (type == 3)
        // The account box follows the account list while the board is shown.
        Form.ShowAccountSelector(Kind());
}

void TReserveBoard::BoardMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Only the reserve notices of the order library are relayed here.
    if (msg == kRelayMessage && (wParam & 0xFFFF) == 2 && lParam == -1 &&
        ((wParam >> 16) == 6 || (wParam >> 16) == 34)) {
        // The positions are in: they replace what an outage kept, though none be held.
        Form.ReserveStale = false;
        Form.RefreshReserveBoard();
    }
}
