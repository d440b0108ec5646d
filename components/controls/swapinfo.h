// The ticker's section table: the trading sections of a day in trading order (open and close as
// hhmm, minute count, T+1 flag) with their total of minutes, and the mapping between a time of
// day and a one-minute slot of the day. TSwapInfo holds the table as its first member; the
// table's operations answer 0 or false when it has none or is given a bad index.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct TTradeSection {
    std::uint32_t Open = 0; // hhmm
    std::uint32_t Close = 0; // hhmm
    std::int32_t Minutes = 0; // minutes from open to close + 1
    std::uint8_t IsT1 = 0; // the section belongs to the next trade date (a night session)
};

class TSwapInfo {
public:
    // Starts with an empty table.
    TSwapInfo();
    ~TSwapInfo();
    TSwapInfo(const TSwapInfo&) = delete;
    TSwapInfo& operator=(const TSwapInfo&) = delete;

    bool HasTable() const { return table_ != nullptr; }
    // Frees the table (the control's destructor does so before it frees the holder).
    void FreeTable();

    // Frees all sections and zeroes the total; the table stays.
    void Clear();
    // Appends a section of MinutesBetweenHHMM(open, close) + 1 minutes; false without a table.
    bool AddSection(std::uint32_t open, std::uint32_t close, bool isT1);
    std::int32_t TotalMinutes() const;
    int SectionCount() const;
    // hhmmss of a slot of the day; 0 past the last section.
    std::uint32_t IndexToTime(int slot) const;
    // The slot of a time (hhmmss) and, in section, the section it was found in (-1 for none). A
    // time in the gap before a section maps to that section's first slot and reports the section
    // before the gap; a time before the first section or after the last maps to the total.
    int TimeToIndex(std::uint32_t time, int* section = nullptr) const;
    int SectionMinutes(int index) const;
    // open x 100 and close x 100 of a section.
    bool SectionBounds(int index, std::uint32_t& open, std::uint32_t& close) const;
    // open x 100 of the first section and close x 100 of the last.
    bool SessionBounds(std::uint32_t& open, std::uint32_t& close) const;
    bool FirstSectionIsT1() const;
    const TTradeSection* Section(int index) const;

private:
    struct TSectionTable {
        std::int32_t total = 0;
        std::vector<TTradeSection> sections;
    };
    std::unique_ptr<TSectionTable> table_;
};
