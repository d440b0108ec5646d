// The tick chart's session clock: reads the trading sessions of each market from the session
// table "cfg\exTime.DAT" under the application root (a built-in table when it is missing),
// merges the sessions of the two charted instruments into one time axis, and converts between a
// time of day, a minute count on that axis and a pixel column. Times are hhmm unless noted.
#pragma once

#include "components/tickrecords.h"

#include <string>
#include <vector>

class ttkExchangeTime {
public:
    struct TRange {
        int start = 0; // hhmm
        int end = 0; // hhmm
        friend bool operator==(const TRange&, const TRange&) = default;
    };

    static constexpr const char* kDefaultTable = "cfg\\exTime.DAT";

    // Loads the default table.
    ttkExchangeTime();

    // Loads a table relative to the application root; a missing file leaves the built-in table
    // (true); a path outside the root or a file that cannot be read leaves it too (false).
    bool read_file_extreme(const std::string& relativePath);
    // The built-in table, line by line.
    static std::vector<std::string> BuiltInTable();

    void SetType(const std::string& key) { type_ = key; }
    const std::string& GetType() const { return type_; }

    // The table line of an instrument; empty when there is none.
    std::string extract_string(DEXCH exchange, int subMarket) const;
    // Field n (1-based) of a line; empty for field 0, past the end, or without a comma after it.
    static std::string extract_substr(const std::string& line, int n);
    // The number of sessions of an instrument; 0 without a line or when field 2 is no number.
    int extract_section(DEXCH exchange, int subMarket) const;

    bool exchangeTimeChanged(SymbolPointer first, SymbolPointer second) const;
    void saveExchangeTime(SymbolPointer first, SymbolPointer second);
    // Rebuilds the axis when a record or its exchange changed since the last merge. The new
    // axis replaces the old one only when every session time read; otherwise the axis is left
    // empty, the fault is kept in MergeError and the result is false. Either way the records
    // are remembered, so a bad table is not read again until a record changes.
    bool MergeTime(SymbolPointer first, SymbolPointer second);
    const std::string& MergeError() const { return mergeError_; }
    void clear_list_extime() { ranges_.clear(); }

    // Minutes on the axis up to the time (any of hhmm and hhmmss); -1 outside the axis, 0 when
    // there is no axis.
    int get_count_after_start(int time) const;
    int get_minutes() const;
    // Pixels per minute for a width; 0 without an axis.
    double getMinuteOfPixel(int width) const;
    // The time of a minute count; 0 beyond the axis.
    int get_time_by_count(int count) const;
    int getHeadTime() const { return ranges_.empty() ? 0 : ranges_.front().start; }
    int getTailTime() const { return ranges_.empty() ? 0 : ranges_.back().end; }
    bool xxisHeadTailTime(int time) const;

    // One instrument's own sessions (its own table line, not the merged axis). A session time
    // that is no number counts as no session.
    bool getSymbolHeadTailTime(SymbolPointer symbol, int& head, int& tail) const;
    int getSymbolTimeEnd(SymbolPointer symbol) const;
    // The instrument's last session end (hhmmss) is earlier than time (hhmmss).
    bool isSymbolTimeOut(SymbolPointer symbol, int time) const;

    const std::vector<TRange>& Ranges() const { return ranges_; }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    // The line and session count of an instrument when it has sessions.
    bool SymbolLine(SymbolPointer symbol, std::string& line, int& sessions) const;

    std::vector<TRange> ranges_;
    std::vector<std::string> lines_;
    std::string type_;
    SymbolPointer saved1_ = nullptr;
    SymbolPointer saved2_ = nullptr;
    DEXCH savedExchange1_ = dexNone;
    DEXCH savedExchange2_ = dexNone;
    std::string mergeError_;
};
