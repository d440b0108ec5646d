// TQuoteFlusher: the ladder window's local strategy engine. It holds the window's price-check
// settings and its stop-order settings, checks each new trade of the window's symbol against them,
// follows moving stops, hands reached settings to the window to send, turns fills of orders sent
// with stops into stop settings, and writes every change into the window's strategy log. It sends
// nothing itself but the deletes of its stop orders' working rests.
//
// Everything runs on the window's thread. The owner's trigger handler may open modal UI, which
// pumps messages: a nested CheckPrice then only asks for another pass, reached settings are handed
// over after the walk of ticks, and deletes made meanwhile take effect when the walk ends.
//
// Members spread over quoteflusher.cpp (lists, numbering, log), quoteflusher_check.cpp (ticks,
// triggers, fills, moving closes) and quoteflusher_rows.cpp (row quantities, labels and hints).
#pragma once

#include "modules/ladderpro/strategy/flushsetting.h"
#include "platform/core/wintypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TLogFile;
class TSymbol;
class THistData;
namespace records {
struct TQuoteSymbolRecord;
struct THistRecord;
} // namespace records

class TQuoteFlusher {
public:
    // Sends the reached setting (its state names the condition) and answers whether its orders
    // went out. A false answer or an exception marks it failed; it is never handed over again.
    using TTriggerHandler = std::function<bool(TFlushSetting&)>;

    TQuoteFlusher(HWND owner, TLogFile* log);
    ~TQuoteFlusher();
    TQuoteFlusher(const TQuoteFlusher&) = delete;
    TQuoteFlusher& operator=(const TQuoteFlusher&) = delete;

    // ---- price-check settings ----
    // Merges into an equal waiting setting or stores a copy with the next number.
    void AddSetting(const TFlushSetting& setting);
    void DeleteSettingsAt(int kind, char side, const std::string& price);
    void DeleteSettingsBySide(char side);
    // Every price-check setting freed; numbering starts again at A.
    void ClearSettings();
    TFlushSetting* FindSetting(const std::string& number);
    bool HasActive() const;

    // ---- stop-order settings ----
    // Called before an order is sent with stops; the setting then waits for that one order
    // (ExpectOrder for each further one). None without any tick count.
    TStopOrderSetting* AddStopOrder(int kind, char side, std::int32_t unit, std::uint16_t offsetTicks,
                                    std::uint8_t priceKind, std::uint16_t takeProfitTicks, std::uint16_t stopLossTicks,
                                    char tradeType, char productClass, const std::string& priceText);
    void ExpectOrder(TStopOrderSetting* setting);
    // The send returned a node: it is the setting's at once.
    void AttachOrder(TStopOrderSetting* setting, records::ReportEntry* node);
    // The send returned no node: the setting stops waiting for it and, holding no order and
    // waiting for none, is dropped.
    void DropStopOrder(TStopOrderSetting* setting);
    void DeleteStopOrdersAt(int kind, char side, const std::string& price);
    void DeleteStopOrdersBySide(char side);
    void ClearStopOrders();
    bool OnOrderReport(records::ReportEntry* node, bool noAttach);

    // ---- the symbol and its ticks ----
    void SetSymbol(records::TQuoteSymbolRecord* record);
    void ResetSession(std::uint16_t exchange);
    void CheckPrice(records::TQuoteSymbolRecord* record);
    bool AddStopsOnFill(records::EntrustRecord* fill);
    void AddMovingClose(TFlushSetting& holder, std::uint16_t stopLossTicks, std::uint16_t offsetTicks,
                        std::uint8_t priceKind, std::int32_t quantity, char positionTradeType, char productClass,
                        char closingSide);
    // base moved by n ticks (down or up) across the symbol's bands, held within the price limits;
    // value takes it, the answer is its text.
    std::string OffsetPrice(int n, bool downward, double& value, double base) const;

    // ---- texts ----
    std::string PriceKindText(const TFlushSetting& setting, int condition) const;
    std::int32_t QuantityAt(int kind, char side, const std::string& price) const;
    std::int32_t QuantityBySide(int kind, char side) const;
    std::int32_t TotalBySide(int kind, char side) const;
    std::string NumbersAt(int kind, char side, const std::string& price) const;
    std::string LabelsAt(int kind, char side, const std::string& price) const;
    std::string StrategyHint(int kind, char side, const std::string& price) const;
    std::string DeleteHint(int kind, char side, const std::string& price) const;
    // "<hh:nn:ss>text" as one line of the log.
    void WriteLog(const std::string& text);

    TTriggerHandler OnTrigger;

    // The settings as listed (deleted ones are gone once no walk runs).
    const std::vector<std::unique_ptr<TFlushSetting>>& Settings() const { return settings_; }
    const std::vector<std::unique_ptr<TStopOrderSetting>>& StopOrders() const { return stopOrders_; }
    std::int32_t VolumeMark() const { return volumeMark_; }
    HWND Owner() const { return owner_; }

private:
    std::string NextNumber();
    std::string ConditionLine(const char* label, const TFlushSetting& s, int condition, bool lineEnd) const;
    void RemoveSetting(std::size_t index);
    void EraseRemovedSettings();
    void RemoveStopOrder(TStopOrderSetting* setting);
    // Cancels a stop-order setting's orders and writes its line; false when it has to wait for
    // its reports (a working rest or a refused delete).
    bool CancelStopOrder(TStopOrderSetting& setting, const std::string& head, bool withKind);
    void WalkTicks();
    void HandOver(TFlushSetting& setting);
    void CloseHistory();
    int Decimals() const;
    // Settings matched on a row: condition 1 (not for moving stops) or condition 2 with that side
    // and price text, in list order.
    std::vector<const TFlushSetting*> MatchedAt(int kind, char side, const std::string& price) const;
    std::vector<const TStopOrderSetting*> StopOrdersAt(int kind, char side, const std::string& price) const;

    HWND owner_ = 0;
    std::int32_t volumeMark_ = -1;
    std::int32_t counter_ = 0;
    std::unique_ptr<TSymbol> symbol_;
    std::unique_ptr<THistData> history_;
    records::TQuoteSymbolRecord* symbolRecord_ = nullptr;
    records::THistRecord* historyRecord_ = nullptr;
    TLogFile* log_ = nullptr;
    std::vector<std::unique_ptr<TFlushSetting>> settings_;
    std::vector<std::unique_ptr<TStopOrderSetting>> stopOrders_;
    bool walking_ = false;
    bool recheck_ = false;
};
