// Fuzz target: the session table as the chart reads it from the application root, then merges of
// instrument pairs over it and the conversions on the merged axis. The first byte picks the
// exchanges and the type key; the rest is the table file. The axis must come out sorted and
// without overlapping ranges, and no lookup may read past a line.
#include "components/exchangetime.h"

#include "platform/core/folders.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string& Root()
{
    static const std::string root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "exchangetime-fuzz-XXXXXX").string();
        const std::string made = mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
        std::filesystem::create_directories(made + "/cfg");
        plat::SetAppRoot(made);
        return made;
    }();
    return root;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& root = Root();
    const std::uint8_t pick = size > 0 ? data[0] : 0;
    {
        std::ofstream out(root + "/cfg/exTime.DAT", std::ios::binary | std::ios::trunc);
        if (size > 1)
            out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    ttkExchangeTime clock;
    static const char* const keys[] = {"", "", "", "FT", "NK", "T4", "XX", "TXX"};
    clock.SetType(keys[(pick >> 5) & 7]);
    rec_symbol0 first;
    rec_symbol0 second;
    first.exchange = static_cast<DEXCH>(pick % 14);
    first.subMarket = (pick & 16) ? 4 : 0;
    second.exchange = static_cast<DEXCH>((pick / 3 + 5) % 14);
    for (int round = 0; round < 3; ++round) {
        const bool merged = round == 2 ? clock.MergeTime(&second, nullptr) : clock.MergeTime(&first, &second);
        const auto& ranges = clock.Ranges();
        Check(merged || ranges.empty());
        for (std::size_t i = 0; i + 1 < ranges.size(); ++i)
            Check(ranges[i].start <= ranges[i + 1].start && ranges[i].end < ranges[i + 1].start);
        const int minutes = clock.get_minutes();
        Check(minutes >= 0);
        for (int count : {0, 1, minutes / 2, minutes, minutes + 1}) {
            const int time = clock.get_time_by_count(count);
            if (time != 0)
                (void)clock.get_count_after_start(time);
        }
        for (int time : {0, 900, 93015, 1330, 2359, 235959, -1})
            Check(clock.get_count_after_start(time) >= -1);
        (void)clock.getMinuteOfPixel(800);
        int head = 0;
        int tail = 0;
        (void)clock.getSymbolHeadTailTime(&first, head, tail);
        (void)clock.getSymbolTimeEnd(&second);
        (void)clock.isSymbolTimeOut(&first, 133000);
        first.exchange = static_cast<DEXCH>((first.exchange + 1) % 14);
    }
    for (int n = -1; n < 8; ++n)
        (void)ttkExchangeTime::extract_substr(clock.extract_string(first.exchange, 0), n);
    return 0;
}
