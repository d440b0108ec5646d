// Arbitrary bytes as a workbook for the batch import's spreadsheet reader: a zip archive is read
// from memory as an .xlsx, a compound document through a file as an .xls. Whatever the bytes, the
// reader ends with a result, keeps no cell beyond its limits and never reads past an index.
#include "platform/net/spreadsheet.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    spreadsheet::Limits limits;
    limits.maxUnpackedBytes = 8u << 20;
    limits.maxCells = 100000;
    limits.maxGridPositions = 1000000;
    spreadsheet::TSheet sheet;
    static const std::uint8_t ole[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    spreadsheet::TReadResult result;
    if (size >= 8 && std::memcmp(data, ole, 8) == 0) {
        const std::string path = "/tmp/fuzz-spreadsheet-" + std::to_string(getpid()) + ".xls";
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
        result = spreadsheet::ReadSheet(path, "Palvenor Bulk Ticket", &sheet, limits);
        std::remove(path.c_str());
    } else {
        result = spreadsheet::ReadXlsxBytes(std::vector<std::uint8_t>(data, data + size), "Palvenor Bulk Ticket",
                                            &sheet, limits);
    }
    if (result != spreadsheet::TReadResult::Ok && sheet.CellCount() != 0)
        std::abort(); // a refused workbook leaves nothing behind
    if (sheet.CellCount() > limits.maxCells)
        std::abort();
    for (int r = 1; r <= sheet.Rows && r <= 50; ++r)
        for (int c = 1; c <= sheet.Cols && c <= 20; ++c)
            (void)sheet.Text(r, c).size();
    return 0;
}
