// TFlushReserve: IntradayBook's one watch engine. It lives from the module's Initialize to its
// unload, so watches keep running while no position window is open. It owns the stop entries,
// the close queue, the price-condition engine, the books of the open windows, the stop
// parameters, the securities accounts and the rotating log; a hidden window takes the order
// notices, the quote notices of the books' symbols, the close-out timer and the sending message,
// and the position windows hear of every change through the messages 1025 to 1032.
//
// Members spread over three sources: flushreserve.cpp (life, notices, accounts, books, log),
// flushreserve_trigger.cpp (switches, the trigger machine, stop-set texts) and
// flushreserve_close.cpp (the close queue, sending and the timed close-out).
#pragma once

#include "modules/intradaybook/stopsettings.h"
#include "platform/core/winmessages.h"
#include "platform/core/wintypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDayTradeProfit;
class TFlushQuote;
class TLogFile;
class TOrderForm;
class TStopParam;
class TTicketKitInterface;
struct TFlushCondition;

namespace records {
struct AccountRecord;
struct EntrustRecord;
struct ReportEntry;
struct TQuoteSymbolRecord;
} // namespace records

// Messages to the registered position windows.
inline constexpr UINT WM_DTP_QUOTE = WM_USER + 1; // 1025: lParam the quote record
inline constexpr UINT WM_DTP_ACCOUNTS = WM_USER + 2; // 1026
inline constexpr UINT WM_DTP_RESERVE = WM_USER + 3; // 1027: lParam the account
inline constexpr UINT WM_DTP_LEVELS = WM_USER + 4; // 1028: lParam the entry
inline constexpr UINT WM_DTP_STOPPARAM = WM_USER + 5; // 1029
inline constexpr UINT WM_DTP_TRADEFEE = WM_USER + 6; // 1030
inline constexpr UINT WM_DTP_SWITCHES = WM_USER + 7; // 1031: wParam the sender, lParam the entry or 0
inline constexpr UINT WM_DTP_PROFIT = WM_USER + 8; // 1032: lParam the entry
inline constexpr UINT WM_DTP_CLOSERESULT = WM_USER + 9; // 1033: a closing order was refused (lParam the entry)
// The engine's own: send the queued closes.
inline constexpr UINT WM_DTP_SENDCLOSES = WM_USER + 101; // 1125
inline constexpr UINT_PTR kCloseOutTimer = 1;
inline constexpr UINT kCloseOutPeriodMs = 5000;

// The texts of entry statuses.
std::string StatusText(std::int32_t status);

struct TCloseRequest {
    TStopEntry* Entry;
    std::int16_t Kind; // trigger state 3 to 6, 7 the timed close-out
    std::uint8_t Rest; // 1 all that remains, 0 half
};

// The order windows' colours from BookKeep.
struct TGridColors {
    std::int32_t FixedBack = 0xC0C0C0;
    std::int32_t FixedText = 0;
    std::int32_t OddBack = 0xFFFFFF;
    std::int32_t EvenBack = 0xF0F0F0;
    std::int32_t Panel = 0xF0F0F0;
    std::int32_t Text = 0;
    std::int32_t Grid = 0xFFFFFF;
};

class TFlushReserve {
public:
    TFlushReserve();
    ~TFlushReserve();
    TFlushReserve(const TFlushReserve&) = delete;
    TFlushReserve& operator=(const TFlushReserve&) = delete;

    // ---- windows and books ----
    void AddForm(HWND window);
    void RemoveForm(HWND window);
    TDayTradeProfit* GetBook(HWND window);
    void FreeBook(TDayTradeProfit* book);
    void PostToForms(UINT msg, WPARAM wParam, HWND excluded, LPARAM lParam);
    const std::vector<records::AccountRecord*>& Accounts() const { return accounts_; }
    const std::vector<std::unique_ptr<TDayTradeProfit>>& Books() const { return books_; }
    const std::vector<records::AccountRecord*>& WatchedAccounts() const { return watched_; }

    // ---- notices ----
    void ReloadAccounts();
    void OnQuote(records::TQuoteSymbolRecord* record);
    void OnReserve(records::AccountRecord* account);
    void OnOrderReport(records::ReportEntry* report);
    void OnAccountChanged(TDayTradeProfit* book, records::AccountRecord* old, records::AccountRecord* now);
    void OnTradeFeeChanged(double rate);
    void OnStopParamChanged(const TStopPercents& p);

    // ---- switches and the trigger machine ----
    void SetProfitWatch(HWND window, TStopEntry* entry, bool on);
    void SetLossWatch(HWND window, TStopEntry* entry, bool on);
    void SetForcedClose(HWND window, TStopEntry* entry, bool on);
    bool IsWatching() const;
    void PauseWatching();
    void ResumeWatching();
    void DropAllWatches();
    void DropAllEntries();
    void OnTrigger(TFlushCondition& condition, std::int32_t& state, std::uint8_t& remove, std::uint8_t& fired,
                   std::uint8_t& update, double price);
    std::string FormatStopSet(int kind, const TStopEntry* entry, const std::string& prefix,
                              const std::string& suffix) const;

    // ---- closing orders ----
    void QueueClose(TStopEntry* entry, std::int16_t kind, std::uint8_t rest);
    void SendQueuedCloses();
    void CloseOutTimer();
    bool IsMarketOpen() const;
    // The shares of a half or of the rest of an entry's remaining quantity.
    static std::uint32_t CloseQuantity(const TStopEntry& entry, bool rest);
    // Shares of this module's closing orders still working for the part, from the order reports,
    // and the ones sent but not yet reported.
    std::uint32_t WorkingCloseQty(const TStopEntry& entry) const;
    // Remaining := quantity less the working closes (never below 0).
    void SettleRemaining(TStopEntry& entry) const;
    const std::vector<TCloseRequest>& CloseQueue() const { return queue_; }

    // ---- log ----
    void OpenLog();
    void Log(const std::string& text);
    std::string LogFolder() const;
    TLogFile* LogFile() const { return log_.get(); }

    TStopSettings& Settings() { return settings_; }
    TStopParam& Param() { return *param_; }
    TFlushQuote& Quote() { return *quote_; }
    HWND Window() const { return window_; }
    const TGridColors& Colors() const { return colors_; }
    bool ConfirmOrders() const { return confirm_; }
    // Tests and the host: the confirmation ticket (null: TicketKit's) and whether to confirm.
    void SetConfirm(bool on, std::function<int(TOrderForm*)> ticket);
    // The last refusal of a closing order, for the windows.
    const std::string& LastCloseError() const { return lastCloseError_; }

private:
    LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void OnOrderNotice(WPARAM wParam, LPARAM lParam);
    void RefreshEntriesWithoutRows(records::AccountRecord* account);
    void PostTouch(TStopEntry* entry);
    void PostSwitches(HWND sender, TStopEntry* entry);
    bool AddProfitCondition(TStopEntry* entry);
    bool AddLossCondition(TStopEntry* entry);
    void RemoveCondition(TFlusher*& slot);
    std::string StopParamText() const;
    void ClearCloses();
    void ConnectLog();

    HWND window_ = 0;
    bool confirm_ = false;
    std::unique_ptr<TTicketKitInterface> ticketKit_;
    std::function<int(TOrderForm*)> ticket_;
    TGridColors colors_;
    std::vector<records::AccountRecord*> accounts_;
    std::vector<TCloseRequest> queue_;
    std::vector<HWND> forms_;
    std::vector<std::unique_ptr<TDayTradeProfit>> books_;
    std::vector<records::AccountRecord*> watched_;
    TStopSettings settings_;
    std::unique_ptr<TStopParam> param_;
    std::unique_ptr<TFlushQuote> quote_;
    std::unique_ptr<TLogFile> log_;
    struct TSentClose {
        const TStopEntry* Entry;
        std::uint32_t Quantity;
        std::size_t ReportsBefore; // closing reports of the part seen when it was sent
    };
    std::vector<TSentClose> sent_;
    std::string lastCloseError_;
    bool sending_ = false;
    bool logFailed_ = false;
};

// The module's engine: made at the first call (Initialize), freed at unload.
namespace intradaybook {
TFlushReserve* Engine();
// Frees the engine (tests; the module's unload does it by itself).
void FreeEngine();
} // namespace intradaybook
