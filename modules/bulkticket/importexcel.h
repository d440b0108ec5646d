// The batch window's spreadsheet import: ImportExcel reads the batch sheet of a workbook (nine
// columns: 分公司別, 帳號, 股票代碼, 盤別, 方式, 買賣別, 數量, 價格, 批次匣; an optional header
// row) into raw rows, one error line per refused row, and ConvertImportRow turns one raw row into
// the order-information record from which BookKeep's TransOrderInfo makes the ticket. The
// workbook is read by the platform's spreadsheet reader; no message pump runs during the read,
// so nothing can free the window under it.
#pragma once

#include "platform/core/wintypes.h"

#include <cstdint>
#include <string>
#include <vector>

class TBookKeepInterface;

namespace spreadsheet {
enum class TReadResult;
} // namespace spreadsheet

namespace records {
struct TOrderInfoRecord;
} // namespace records

// One accepted spreadsheet row; texts in code page 950, NUL-terminated within their slots.
struct TAG_RAWDATAVKN1 {
    char BranchCode[20];
    char Account[20];
    char StockCode[12];
    char BoardCode[2]; // "C" regular, "F" fixed-price, "D" odd lot
    char MethodCode[8]; // "0" cash, "1" margin purchase, "2" short sale
    char Side[2]; // "B" or "S"
    std::int32_t Quantity; // shares, after the cap
    char Price[20]; // a number as typed, or "漲停", "平盤", "跌停", "定盤價"
    char Box; // "A" to "Z"
};

// The message boxes' caption and the import's texts, shared with the import handler.
inline constexpr const char* kImportCaption = "下單訊息(M) - 檔案匯入";
inline constexpr const char* kImportEmptyText = "請確認檔案是否設置有誤或空白!";
// Error lines per box at the end of an import.
inline constexpr int kImportErrorsPerBox = 10;

// Why the reader refused the workbook at path, for the line under kImportEmptyText; "" for Ok.
std::string ImportRefusalReason(spreadsheet::TReadResult result, const std::string& path);

// Reads the sheet (by name, else the first) of the workbook at path. True when the sheet was read
// to its end, also without any good row; false without a binding or a row list, for a workbook
// that cannot be read, and when a price word's exchange record is missing (the row that stopped
// the import is named in the error boxes). The error lines are shown before it returns.
bool ImportExcel(TBookKeepInterface* bookKeep, const std::string& path, const std::string& sheetName,
                 std::vector<TAG_RAWDATAVKN1>* rows, std::vector<std::string>* errors, HWND window);

// The one rule of a column (1 to 9) over a cell's UTF-8 text, for a row being built. "" when the
// cell passes, else the column's error message. Columns 2, 3 and 8 ask BrokerLink, PriceLink and
// BookKeep; stopImport is set when a price word's exchange record is missing. tradeUnit carries
// column 3's trading unit to column 7.
std::string CheckImportColumn(int column, const std::string& text, TAG_RAWDATAVKN1& row, std::int32_t& tradeUnit,
                              HWND window, bool* stopImport);

// Fills record from the raw row (the caller has zero-filled it and set "00" and "1"): accounts,
// symbol, price words, the quantity's limits and the formatted price. False when the row cannot
// become an order; only the quantity's failure shows a message. index is 0-based; the message
// names index + 1. The raw row's price may be replaced by the price a word stands for.
bool ConvertImportRow(TBookKeepInterface* bookKeep, int index, TAG_RAWDATAVKN1* raw, records::TOrderInfoRecord* record,
                      HWND window);
