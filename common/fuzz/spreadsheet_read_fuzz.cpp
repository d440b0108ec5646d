// Arbitrary bytes as a workbook for the batch import's spreadsheet reader, from memory: a compound
// document as an .xls (its sectors, directory and BIFF8 records), anything else as an .xlsx.
// Whatever the bytes, the reader ends with a result, keeps no cell beyond its limits and never
// reads past an index.
#include "platform/net/spreadsheet.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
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
    const std::vector<std::uint8_t> bytes(data, data + size);
    if (size >= 8 && std::memcmp(data, ole, 8) == 0)
        result = spreadsheet::ReadXlsBytes(bytes, "Palvenor Bulk Ticket", &sheet, limits);
    else
        result = spreadsheet::ReadXlsxBytes(bytes, "Palvenor Bulk Ticket", &sheet, limits);
    if (result != spreadsheet::TReadResult::Ok && sheet.CellCount() != 0)
        std::abort(); // a refused workbook leaves nothing behind
    if (sheet.CellCount() > limits.maxCells)
        std::abort();
    for (int r = 1; r <= sheet.Rows && r <= 50; ++r)
        for (int c = 1; c <= sheet.Cols && c <= 20; ++c)
            (void)sheet.Text(r, c).size();
    return 0;
}
