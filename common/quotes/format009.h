// TFormat009: the exchanges' two reference tables, in files and in memory: trading hours
// ("TradeInfo.ini": per exchange, tick-table id and validity period, the sessions of the day and
// their total length) and tick sizes ("TickBeat.ini": the price bands with their ticks and the
// price display settings). BrokerLink keeps one over Order\Config and updates it from the order
// server's tick-size messages; PriceLink keeps one over Quote\Relation.
//
// Entries are plain blocks owned by the table (records/tradeinforecords.h); tick-size entries
// are handed out by pointer and read under the tick-beat lock, a named lock every library of the
// process shares by name. Texts inside entries are code page 950; the files are UTF-8.
//
// Each table's list is changed and searched under its lock (appends too): FindTickBeat takes the
// lock itself; code that already holds it uses FindTickBeatLocked.
#pragma once

#include "common/base/manager.h"

#include "platform/core/namedlock.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TStringList;
namespace records {
struct TTickBeatEntry;
struct TTradeTimeEntry;
struct TRecordList;
} // namespace records

class TFormat009 : public TManager {
public:
    // The data folder is folder, or folder/subfolder when a subfolder is given; it is made when
    // missing, then both files are loaded.
    TFormat009(const std::string& folder, const std::string& subfolder);
    ~TFormat009() override;

    // The first listed tick-size entry of the exchange and tick-table id whose period holds date
    // (unsigned comparison); otherwise the default entry. Takes the tick-beat lock for the search;
    // callers read the entry under the same lock.
    records::TTickBeatEntry* FindTickBeat(std::int16_t exchange, std::int32_t priceType, std::uint32_t date);
    // The same for a caller that holds the tick-beat lock.
    records::TTickBeatEntry* FindTickBeatLocked(std::int16_t exchange, std::int32_t priceType, std::uint32_t date);
    // As FindTickBeat, but null instead of the default entry.
    records::TTickBeatEntry* FindOwnTickBeat(std::int16_t exchange, std::int32_t priceType, std::uint32_t date);
    // The exchange's stamp of the tick-size table; "0" when there is none.
    std::string GetTickBeatStamp(std::int32_t exchange);
    // Applies one tick-size message line ("  exc=..,prctp=..,..," or a stamp line); 1, or 0
    // when it failed.
    int UpdateTickBeat(const char* text);

    // A deep copy of an entry (its bands copied); free it with FreeTickBeat.
    static records::TTickBeatEntry* CloneTickBeat(const records::TTickBeatEntry* entry);
    static void FreeTickBeat(records::TTickBeatEntry* entry);
    static void FreeTradeTime(records::TTradeTimeEntry* entry);
    // Adds or replaces the line exchange=stamp (the exchange as an unsigned 16-bit number).
    static bool SetStamp(std::int32_t exchange, const std::string& stamp, TStringList& stamps);

    void LoadTradeInfo();
    void SaveTradeInfo();
    void ClearTradeInfo();
    void LoadTickBeat();
    void SaveTickBeat();
    void ClearTickBeat();

    // ---- PriceLink's members: the trade-time message, its periods and the look-ups ---------
    // The trade-time message of a format 9 subtype 11 frame (text: the payload after its two
    // leading bytes, at most length bytes): creates or replaces one trade-time entry, or with
    // "xtime" records the frame exchange's table version and writes the file. Always 1.
    int OnTradeTimeMessage(std::int32_t exchange, const char* symbol, const char* text, std::size_t length);
    // Periods "start:end:flag|..." (hhmm; "T1" flags a period of the next day) appended to the
    // list; false when the text or the list is missing or a time is not one.
    static bool ParseTradePeriods(const char* text, records::TRecordList* list);
    // The entry of the exchange and price type whose dates hold date; else one with price type
    // -1; else the default entry. Stale entries never match.
    records::TTradeTimeEntry* FindTradeTime(std::int16_t exchange, std::int32_t priceType, std::uint32_t date);
    // FindTradeTime's entry when it is not the default and has exactly the price type; else null.
    records::TTradeTimeEntry* FindExactTradeTime(std::int16_t exchange, std::int32_t priceType, std::uint32_t date);
    // The exchange's trade-time table version; "0" when there is none.
    std::string GetTradeTimeVersion(std::int32_t exchange);
    // Sets the exchange's version line of either table; false when that fails.
    bool SetTradeTimeVersion(std::int32_t exchange, const std::string& text);
    bool SetTickBeatVersion(std::int32_t exchange, const std::string& text);
    // The stale flag of every entry of the exchange (of all entries for -1). A stale trade-time
    // entry is neither found nor written; a stale tick-size entry is found but not written.
    void SetTradeTimeStale(std::int32_t exchange, std::uint8_t flag);
    void SetTickBeatStale(std::int32_t exchange, std::uint8_t flag);
    // Set by a trade-time message that carried "xtime" (cleared by every other one).
    bool ExtraTimeReceived() const { return extraTimeReceived_.load(); }
    // hh:mm minutes from start to end (hhmm; 2360 or more counts as 23:59, 0 or less as midnight).
    static int MinutesBetween(int start, int end);

    // Session texts "%04d:%04d:%d:%s|" and band texts "%.*f:%.*f:%.*f|".
    static bool ParseSessions(records::TRecordList* list, const std::string& text);
    static std::string FormatSessions(const records::TRecordList* list);
    static bool ParseBands(records::TRecordList* list, const std::string& text);
    static std::string FormatBands(const records::TRecordList* list, int decimals);

    const std::string& GetDataFolder() const { return DataFolder; }
    records::TTradeTimeEntry* GetDefaultTrade() const { return DefaultTrade; }
    records::TTickBeatEntry* GetDefaultTick() const { return DefaultTick; }
    // Copies of the lists (taken under their locks).
    std::vector<records::TTradeTimeEntry*> TradeEntries();
    std::vector<records::TTickBeatEntry*> TickEntries();
    std::vector<std::string> TradeStampLines();
    std::vector<std::string> TickStampLines();
    bool IsTradeChanged() const { return TradeChanged; }
    bool IsTickChanged() const { return TickChanged; }
    void SetTradeChanged(bool changed) { TradeChanged = changed; }
    const TNamedLock& TickBeatLock() const { return TickLock; }
    const TNamedLock& TradeInfoLock() const { return TradeLock; }

    static constexpr const char* TradeInfoFile = "TradeInfo.ini";
    static constexpr const char* TickBeatFile = "TickBeat.ini";
    static constexpr const char* TradeStampSection = "RKMQ_20220315";
    static constexpr const char* TickStampSection = "RKMQ";
    static constexpr const char* DefaultSection = "0.0.0";
    static constexpr const char* DefaultBands = "0.01:10.00:0.01|10.00:50.00:0.05|50.00:100.00:0.10|100.00:500.00:0.50|"
                                                "500.00:1000.00:1.00|1000.00:9999.00:5.00|";
    static constexpr const char* DefaultSessions = "0000:2359:1440:|";

private:
    void SaveTickBeatLocked();
    records::TTradeTimeEntry* FindTradeTimeLocked(std::int16_t exchange, std::int32_t priceType, std::uint32_t date);

    std::string DataFolder;
    TNamedLock TradeLock{"KVRTQ_ExchTradeInfoSyncObject"};
    records::TTradeTimeEntry* DefaultTrade = nullptr;
    std::atomic<bool> TradeChanged{false};
    std::vector<records::TTradeTimeEntry*> TradeList;
    std::unique_ptr<TStringList> TradeStamps;
    TNamedLock TickLock{"KVRTQ_TickBeatSyncObject"};
    records::TTickBeatEntry* DefaultTick = nullptr;
    std::atomic<bool> TickChanged{false};
    std::vector<records::TTickBeatEntry*> TickList;
    std::unique_ptr<TStringList> TickStamps;
    // The exchange of the band updates that came last (a stamp line belongs to it).
    std::int32_t latestExchange_ = 0;
    std::atomic<bool> extraTimeReceived_{false};
};
