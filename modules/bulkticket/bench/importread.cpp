// The batch import's workbook read: a sheet of 10,000 order rows of the nine columns (texts and
// numbers, as a user's workbook holds them), read whole by the spreadsheet reader, as .xlsx.
// The aim is under 200 ms a read.
#include "platform/net/spreadsheet.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRows = 10000;

const std::string& Workbook()
{
    static const std::string path = [] {
        std::vector<std::vector<std::string>> rows = {
            {"分公司別", "帳號", "股票代碼", "盤別", "方式", "買賣別", "數量", "價格", "批次匣"}};
        for (int i = 0; i < kRows; ++i)
            rows.push_back({"9A95", std::to_string(1000000 + i), i % 2 ? "2317" : "2330", "普通", "現股",
                            i % 3 ? "買" : "賣", std::to_string(1000 * (1 + i % 5)), i % 7 ? "600.5" : "漲停",
                            std::string(1, static_cast<char>('A' + i % 26))});
        const std::string file = "/tmp/bench-import-" + std::to_string(getpid()) + ".xlsx";
        if (!spreadsheet::WriteXlsx(file, "Palvenor Bulk Ticket", rows))
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return file;
    }();
    return path;
}

void BM_ReadTenThousandRowSheet(benchmark::State& state)
{
    const std::string& path = Workbook();
    for (auto _ : state) {
        spreadsheet::TSheet sheet;
        if (spreadsheet::ReadSheet(path, "Palvenor Bulk Ticket", &sheet) != spreadsheet::TReadResult::Ok ||
            sheet.Rows != kRows + 1 || sheet.Cols != 9) {
            state.SkipWithError("the sheet did not read back");
            break;
        }
        benchmark::DoNotOptimize(sheet.Text(kRows, 9));
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_ReadTenThousandRowSheet)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(Workbook().c_str());
    return 0;
}
