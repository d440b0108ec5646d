// A tick-size entry with its bands for tests: the bands of a stock exchange's table unless a
// test gives its own.
#pragma once

#include "common/records/tradeinforecords.h"

#include <initializer_list>
#include <vector>

namespace ticktest {

class TickTable {
public:
    TickTable(int decimals,
              std::initializer_list<records::TTickBand> bands =
                  {{0, 10, 0.01}, {10, 50, 0.05}, {50, 100, 0.1}, {100, 500, 0.5}, {500, 1000, 1}, {1000, 100000, 5}})
        : bands_(bands)
    {
        entry.DecimalPoint = static_cast<std::int16_t>(decimals);
        entry.Bands = records::NewRecordList();
        for (records::TTickBand& b : bands_)
            records::RecordListAppend(entry.Bands, &b);
    }
    ~TickTable() { records::FreeRecordList(entry.Bands); }
    TickTable(const TickTable&) = delete;
    TickTable& operator=(const TickTable&) = delete;

    records::TTickBeatEntry entry{};

private:
    std::vector<records::TTickBand> bands_;
};

} // namespace ticktest
