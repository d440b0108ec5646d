/*
 * Reads a batch sheet into raw order rows and turns a raw row into an order record. ImportExcel
 * runs CheckImportColumn over the nine columns from left to right and keeps either the row or its
 * first error line. That order matters, because later columns read what earlier ones stored: the
 * account needs the branch, the quantity needs the trading unit and board, the price needs the
 * board, side and stock code. ConvertImportRow later looks the account and symbol up again, swaps
 * a price word for a quoted price and checks quantity and price. Both paths share BookKeep's
 * message flag around their quantity boxes.
 */
#include "modules/bulkticket/importexcel.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/forms/priceedit.h"
#include "common/orders/orderexch.h"
#include "common/orders/pricerule.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/orderinforecord.h"
#include "common/records/orderrecords.h"
#include "common/records/recordtypes.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/net/spreadsheet.h"
#include "platform/ui/messagebox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// These words are UTF-8 here, go into the raw row in code page 950 and are compared again in
// ConvertImportRow after conversion back. Both sides must use the same constants, or a stored word
// would no longer be recognised.
constexpr const char* kPriceLimitUp = "漲停";
constexpr const char* kPriceFlat = "平盤";
constexpr const char* kPriceLimitDown = "跌停";
constexpr const char* kPriceFixed = "定盤價";

// Copies a code page 950 text into its slot; false when it does not fit with its NUL.
template <std::size_t N>
bool PutSlot(char (&slot)[N], const std::string& cp950)
{
    // A text of 19 bytes fits a 20-byte slot, one of 20 does not. A refused text leaves the slot
    // as it was.
    if (cp950.size() >= N)
        return false;
    std::memset(slot, 0, N);
    std::memcpy(slot, cp950.data(), cp950.size());
    return true;
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// The header starts zeroed and takes at most 15 bytes of each text, so whatever is not filled
// stays NUL in the lookup key. Null when the binding is not set.
records::AccountRecord* FindAccount(const std::string& branch, const std::string& account, char kind)
{
    if (!brokerlink::OrderAccount)
        return nullptr;
    records::AccountHeader header{};
    std::memcpy(header.BranchCode, branch.data(), std::min<std::size_t>(branch.size(), 15));
    std::memcpy(header.AccountNo, account.data(), std::min<std::size_t>(account.size(), 15));
    header.AccountType = kind;
    return brokerlink::OrderAccount(&header);
}

// Builds the same key as FindAccount, but this binding takes the header as raw bytes.
records::AccountPairRecord* FindPair(const std::string& branch, const std::string& account, char kind)
{
    if (!brokerlink::OrderAcctPair)
        return nullptr;
    records::AccountHeader header{};
    std::memcpy(header.BranchCode, branch.data(), std::min<std::size_t>(branch.size(), 15));
    std::memcpy(header.AccountNo, account.data(), std::min<std::size_t>(account.size(), 15));
    header.AccountType = kind;
    return brokerlink::OrderAcctPair(reinterpret_cast<const char*>(&header));
}

// The copy stops one byte short of the code field, so the zeroed last byte always ends it.
records::TSymbolKey StockKey(const std::string& cp950Code)
{
    records::TSymbolKey key{};
    key.exc = 1;
    key.sexc = 0xFFFF;
    std::memcpy(key.sno, cp950Code.data(), std::min<std::size_t>(cp950Code.size(), sizeof key.sno - 1));
    return key;
}

// The product class a board code stands for; 0 for any other code.
char ProductClass(char board)
{
    // CheckImportColumn stores only C, F or D; L is accepted here as well, and ConvertImportRow
    // treats it as an odd lot like D.
    switch (board) {
    case 'C':
    case 'F':
    case 'D':
    case 'L':
        return board;
    default:
        return 0;
    }
}

void ShowImportBox(HWND window, const std::string& text, const char* caption = kImportCaption)
{
    MessageBox(window, text.c_str(), caption, MB_OK | MB_TOPMOST);
}

// Column 8: the price and, for a price word, whether the exchange may be asked.
std::string CheckPrice(const std::string& text, TAG_RAWDATAVKN1& row, HWND window, bool* stopImport)
{
    // Column 4's board decides which words are allowed: the fixed-price board takes nothing but
    // the fixed-price words, and the other boards take everything except them.
    const char board = row.BoardCode[0];
    const std::string t = Trim(text);
    std::string word;
    bool check = false;
    if (board != 'F') {
        if (t == "市" || t == "市價") {
            // A market order is stored as the limit price on its own side, limit down for a sale
            // and limit up for a purchase. It leaves check false, so the exchange is not asked.
            word = row.Side[0] == 'S' ? kPriceLimitDown : kPriceLimitUp;
        } else if (t == "漲" || t == "漲停" || t == "漲停價") {
            word = kPriceLimitUp;
            check = true;
        } else if (t == "平" || t == "平盤" || t == "平盤價") {
            word = kPriceFlat;
            check = true;
        } else if (t == "跌" || t == "跌停" || t == "跌停價") {
            word = kPriceLimitDown;
            check = true;
        } else if (t == "定" || t == "定盤" || t == "定盤價") {
            return "盤別非定盤請勿輸入定盤價!";
        } else {
            // The trimmed text is what gets parsed, but the untrimmed one is stored. Such a price
            // returns at once, without the exchange lookup below.
            double value = 0;
            if (!TryStrToFloat(t, value))
                return "價格數值格式錯誤!";
            if (value <= 0)
                return "價位數值需大於0";
            // A number is kept as typed; one too long for the order's price slot is no price.
            if (!PutSlot(row.Price, plat::Utf8ToCp950(text)))
                return "價格數值格式錯誤!";
            return {};
        }
    } else {
        if (t != "定" && t != "定盤" && t != "定盤價")
            return "定盤只允許輸入定盤價!";
        word = kPriceFixed;
        check = true;
    }
    // The synonyms end here as one word: "漲", "漲停" and "漲停價" are all stored as "漲停", the form
    // ConvertImportRow looks for.
    PutSlot(row.Price, plat::Utf8ToCp950(word));
    if (!check)
        return {};
    const char letter = ProductClass(board);
    const records::TSymbolKey key = StockKey(records::FieldString(row.StockCode));
    records::TQuoteSymbolRecord* quote = pricelink::OpenSymbol ? pricelink::OpenSymbol(window, &key) : nullptr;
    records::ExchangeInfoRecord* exchange =
        letter && bookkeep::GetOrdExchange ? bookkeep::GetOrdExchange(letter, quote) : nullptr;
    if (!exchange) {
        // Other refusals cost only their own row; this flag also ends ImportExcel's loop over the
        // rows.
        if (stopImport)
            *stopImport = true;
        return "無法取得交易所資料,匯入中止!";
    }
    // Only the regular board is held to the session state. Odd-lot and fixed-price rows pass once
    // the exchange record is found.
    if (letter == 'C' && TOrderExch(exchange).GetSessionState() != 1)
        return "商品價格請直接輸入數值,請勿選擇漲停、跌停、平盤";
    return {};
}

} // namespace

std::string ImportRefusalReason(spreadsheet::TReadResult result, const std::string& path)
{
    // Malformed leaves the switch for the text at the end, so a result without a case of its own
    // would get that text too.
    switch (result) {
    case spreadsheet::TReadResult::Ok:
        return {};
    case spreadsheet::TReadResult::NotFound:
        return "無法讀取檔案：" + path;
    case spreadsheet::TReadResult::NotAWorkbook:
        return "檔案不是 Excel 活頁簿（.xls 或 .xlsx）：" + path;
    case spreadsheet::TReadResult::TooLarge:
        return "活頁簿過大，超過可匯入的大小：" + path;
    case spreadsheet::TReadResult::Encrypted:
        return "活頁簿設有開啟密碼，請先移除密碼再匯入：" + path;
    case spreadsheet::TReadResult::Malformed:
        break;
    }
    return "活頁簿內容已損壞，無法讀取：" + path;
}

// Accepted values are written into row straight away, so a row refused at a later column is left
// partly filled and must be dropped by the caller. The columns have to be checked in ascending
// order on the same row and tradeUnit.
std::string CheckImportColumn(int column, const std::string& text, TAG_RAWDATAVKN1& row, std::int32_t& tradeUnit,
                              HWND window, bool* stopImport)
{
    const std::string cp950 = plat::Utf8ToCp950(text);
    const std::string trimmed = Trim(text);
    switch (column) {
    case 1:
        // Trimming serves only the test for an empty cell; the text is stored as typed. The limit
        // of 19 bytes leaves one for the NUL.
        if (trimmed.empty() || cp950.size() > 19 || !PutSlot(row.BranchCode, cp950))
            return "分公司別格式(長度)錯誤!";
        return {};
    case 2: {
        if (trimmed.empty() || cp950.size() > 19 || !PutSlot(row.Account, cp950))
            return "帳號格式(長度)錯誤!";
        // The branch comes from the row, so column 1 must have passed already. An account of
        // either kind, 'T' or 'M', is enough.
        const std::string branch = records::FieldString(row.BranchCode);
        if (!FindAccount(branch, cp950, 'T') && !FindAccount(branch, cp950, 'M'))
            return "分公司別或帳號錯誤!";
        return {};
    }
    case 3: {
        constexpr const char* message = "匯入股票代碼無法判斷或非證券商品,請再確認!!";
        if (trimmed.empty() || cp950.size() > 11 || !PutSlot(row.StockCode, cp950))
            return message;
        const records::TSymbolKey key = StockKey(cp950);
        records::SymbolRecord* symbol = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
        if (!symbol)
            return message;
        // Column 7 derives its limit from this unit, which is why the symbol must be resolved
        // before the quantity is read.
        tradeUnit = TOrdSym(symbol).GetTradeUnit();
        return {};
    }
    case 4:
        // The regular and fixed-price words may stand anywhere in the cell, while "零股" and "定價"
        // must be the whole text.
        if (Contains(text, "普通"))
            row.BoardCode[0] = 'C';
        else if (Contains(text, "定盤") || text == "定價")
            row.BoardCode[0] = 'F';
        else if (text == "零股")
            row.BoardCode[0] = 'D';
        else
            return "盤別錯誤!";
        return {};
    case 5: {
        // By the text's length in code page 950, where a Chinese character takes two bytes.
        std::string code;
        // "1", "資" and "融資" have 1, 2 and 4 bytes and all give code "1". Text of another length,
        // or two digits such as "12", leaves the code empty and is refused.
        if (cp950.size() == 1 && (text == "0" || text == "1" || text == "2"))
            code = text;
        else if (cp950.size() == 2)
            code = Contains(text, "現") ? "0" : Contains(text, "資") ? "1" : Contains(text, "券") ? "2" : "";
        else if (cp950.size() == 4)
            code = text == "現股" ? "0" : text == "融資" ? "1" : text == "融券" ? "2" : "";
        if (code.empty())
            return "方式錯誤!";
        PutSlot(row.MethodCode, code);
        return {};
    }
    case 6:
        // The buy word is tested first, so a cell holding both words counts as a purchase.
        if (Contains(text, "買"))
            row.Side[0] = 'B';
        else if (Contains(text, "賣"))
            row.Side[0] = 'S';
        else
            return "買賣別錯誤!";
        return {};
    case 7: {
        // Text that is no integer becomes -1 and is refused together with the negative numbers.
        // Zero passes here and is left to the limits in ConvertImportRow.
        const int value = StrToIntDef(text, -1);
        if (trimmed.empty() || value < 0)
            return "數量數值格式錯誤!";
        row.Quantity = value;
        const bool oddLot = row.BoardCode[0] == 'D';
        // With a trading unit of 1000 the limit is 999 shares for an odd lot and 499000 otherwise.
        // The product is formed in 64 bits so a large unit cannot overflow, and the clamp turns
        // the -1 of an odd lot with unit 0 into 0.
        const std::int64_t limit64 = oddLot ? std::int64_t(tradeUnit) - 1 : std::int64_t(tradeUnit) * 499;
        const auto limit = static_cast<std::int32_t>(std::clamp<std::int64_t>(limit64, 0, INT32_MAX));
        // The flag is raised before the modal box and lowered after it, so a check that runs while
        // the box is open finds it set and opens no second one.
        if (value > limit && !(bookkeep::GetErrMsgStatus && bookkeep::GetErrMsgStatus())) {
            if (bookkeep::SetErrMsgStatus)
                bookkeep::SetErrMsgStatus(1);
            char message[200];
            std::snprintf(message, sizeof message,
                          oddLot ? "零股委託數量上限為%d股,超出之委託單將以%d股做匯入"
                                 : "普通/定盤 委託數量上限為%d股,超出之委託單將以%d股做匯入",
                          limit, limit);
            ShowImportBox(window, message);
            row.Quantity = limit;
            if (bookkeep::SetErrMsgStatus)
                bookkeep::SetErrMsgStatus(0);
        }
        return {};
    }
    case 8:
        return CheckPrice(text, row, window, stopImport);
    case 9: {
        // The length is counted in UTF-8 bytes, so a single Chinese or full-width character
        // already fails here, before the letter test.
        if (trimmed.empty() || text.size() != 1)
            return "批次匣字元長度錯誤!";
        const char c = text[0];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return "批次匣字元格式錯誤!";
        // Lower case is folded to upper: 'c' is stored as 'C'.
        row.Box = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
        return {};
    }
    default:
        return {};
    }
}

bool ImportExcel(TBookKeepInterface* bookKeep, const std::string& path, const std::string& sheetName,
                 std::vector<TAG_RAWDATAVKN1>* rows, std::vector<std::string>* errors, HWND window)
{
    if (!bookKeep || !rows)
        return false;
    // Error lines go to the caller's list when there is one, otherwise to a local list, so the
    // boxes at the end work either way. The caller's list is appended to, not cleared.
    std::vector<std::string> ownErrors;
    std::vector<std::string>& lines = errors ? *errors : ownErrors;

    spreadsheet::TSheet sheet;
    if (const spreadsheet::TReadResult result = spreadsheet::ReadSheet(path, sheetName, &sheet);
        result != spreadsheet::TReadResult::Ok) {
        // Unreadable, broken or oversized: the workbook is refused whole, with the reason.
        ShowImportBox(window, std::string(kImportEmptyText) + "\n" + ImportRefusalReason(result, path));
        return false;
    }
    // A sheet of another width was still read, so the result is true, with the message and no
    // rows.
    if (sheet.Cols != 9) {
        ShowImportBox(window, kImportEmptyText);
        return true;
    }

    // The header is recognised by its first cell alone. With a header, sheet row 2 is reported as
    // row 1, so the numbers in the error lines count data rows.
    const bool header = Trim(sheet.Text(1, 1)) == "分公司別";
    const int firstRow = header ? 2 : 1;
    bool stopped = false;
    for (int r = firstRow; r <= sheet.Rows && !stopped; ++r) {
        const std::string label = std::to_string(header ? r - 1 : r) + "列 ";
        std::string joined;
        // A row whose nine cells are all blank is skipped without an error line, yet it still
        // counts in the numbering of the rows after it.
        for (int c = 1; c <= 9; ++c)
            joined += sheet.Text(r, c);
        if (Trim(joined).empty())
            continue;
        TAG_RAWDATAVKN1 row{};
        std::int32_t tradeUnit = 0;
        bool good = true;
        // The first refusal ends the row, since the later columns depend on the earlier ones. The
        // row that sets stopped still gets its error line before the outer loop ends.
        for (int c = 1; c <= 9; ++c) {
            const std::string message = CheckImportColumn(c, sheet.Text(r, c), row, tradeUnit, window, &stopped);
            if (!message.empty()) {
                lines.push_back(label + message);
                good = false;
                break;
            }
        }
        if (good)
            rows->push_back(row);
    }

    // The error lines, ten to a box; the last box holds the rest.
    for (std::size_t i = 0; i < lines.size(); i += kImportErrorsPerBox) {
        std::string text;
        for (std::size_t j = i; j < std::min(lines.size(), i + kImportErrorsPerBox); ++j)
            text += lines[j] + "\n";
        ShowImportBox(window, text);
    }
    // Tested only after the boxes, so the user sees the reason. Rows accepted before the stop
    // remain in the caller's list despite the false result.
    if (stopped)
        return false;
    // The empty-file message appears only when there is neither a row nor an error line; otherwise
    // the boxes above have already explained the outcome.
    if (rows->empty() && lines.empty())
        ShowImportBox(window, kImportEmptyText);
    return true;
}

// The record is filled step by step, so after a false result it may be half complete and must not
// be used as an order.
bool ConvertImportRow(TBookKeepInterface* bookKeep, int index, TAG_RAWDATAVKN1* raw, records::TOrderInfoRecord* record,
                      HWND window)
{
    if (!bookKeep || !raw || !record)
        return false;
    const std::string branch = records::FieldString(raw->BranchCode);
    const std::string account = records::FieldString(raw->Account);
    // The account and its pair are looked up separately, each under kind 'T' first and then 'M',
    // so one can come from the fallback while the other does not.
    record->Account = FindAccount(branch, account, 'T');
    record->AccountPair = FindPair(branch, account, 'T');
    if (!record->Account)
        record->Account = FindAccount(branch, account, 'M');
    if (!record->AccountPair)
        record->AccountPair = FindPair(branch, account, 'M');

    PutSlot(record->ProductClass, records::FieldString(raw->BoardCode));
    PutSlot(record->Side, records::FieldString(raw->Side));
    PutSlot(record->SymbolCode, records::FieldString(raw->StockCode));

    const records::TSymbolKey key = StockKey(records::FieldString(raw->StockCode));
    records::SymbolRecord* symbol = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
    record->OrderSymbol = symbol;
    if (!symbol)
        return false;
    const std::int32_t unit = TOrdSym(symbol).GetTradeUnit();

    const char board = raw->BoardCode[0];
    // The odd-lot maximum comes back as text and is parsed only in the odd-lot branch below.
    const std::string oddLotMax = bookKeep->GetOrderSetupValues(1, std::string(1, board).c_str());
    const char letter = ProductClass(board);
    if (!letter)
        return false;
    // Only the existence of the exchange record matters here; the record itself is not used.
    if (!bookkeep::GetOrdExchange || !bookkeep::GetOrdExchange(letter, nullptr))
        return false;

    records::TQuoteSymbolRecord* quote = pricelink::OpenSymbol ? pricelink::OpenSymbol(window, &key) : nullptr;
    // Converted back to UTF-8 because the price words are UTF-8 constants. The fixed-price word
    // matches none of the three, keeps field at 0 and goes to the price check as it is.
    const std::string price = plat::Cp950ToUtf8(records::FieldString(raw->Price));
    int field = 0;
    if (price == kPriceLimitUp)
        field = 43; // CEIL
    else if (price == kPriceFlat)
        field = 5; // PREV
    else if (price == kPriceLimitDown)
        field = 44; // FLOOR
    // The price replaces the word in the raw row itself, so a second conversion of that row starts
    // from this text and asks for no field again.
    if (field) {
        // Without a quote the word's text stays "--", which the price formatting refuses.
        PutSlot(raw->Price, TSymbol(quote).GetText(field).bytes);
    }

    const bool oddLot = board == 'D' || board == 'L';
    std::int64_t minimum = 1;
    std::int64_t maximum = 0;
    std::int64_t step = 1;
    if (oddLot) {
        // The smallest of three bounds holds: the configured maximum (999 if it is no number), one
        // share less than the trading unit, and 999. A setting of 2000 with unit 1000 gives 999;
        // with unit 100 it gives 99.
        int configured = 0;
        maximum = TryStrToInt(oddLotMax, configured) ? configured : 999;
        if (unit != 0)
            maximum = std::min<std::int64_t>(maximum, unit - 1);
        maximum = std::min<std::int64_t>(maximum, 999);
    } else {
        // With unit 1000 the range is 1000 to 499000 in steps of 1000, so 1500 is refused as not a
        // whole lot.
        maximum = std::int64_t(unit) * 499;
        minimum = unit;
        step = unit;
    }
    const std::int64_t quantity = raw->Quantity;
    // The test for a zero step comes before the remainder, which would otherwise divide by zero
    // for a symbol with unit 0.
    const bool passes = quantity >= minimum && quantity <= maximum && (step == 0 || quantity % step == 0);
    if (!passes) {
        // The flag suppresses only the box; the row is refused whether or not the message is
        // shown.
        if (!(bookkeep::GetErrMsgStatus && bookkeep::GetErrMsgStatus())) {
            if (bookkeep::SetErrMsgStatus)
                bookkeep::SetErrMsgStatus(1);
            char message[200];
            std::snprintf(message, sizeof message,
                          oddLot ? "%d列 零股需介於 %lld ~ %lld 股！"
                                 : "%d列 股數需介於 %lld ~ %lld 股！或委託數量非整股",
                          index + 1, static_cast<long long>(minimum), static_cast<long long>(maximum));
            MessageBox(window, message, "下單訊息(M) - 數量錯誤", MB_OK | MB_TOPMOST | MB_SYSTEMMODAL);
            if (bookkeep::SetErrMsgStatus)
                bookkeep::SetErrMsgStatus(0);
        }
        return false;
    }

    PutSlot(record->Quantity, std::to_string(raw->Quantity));
    // The row's price as the order windows check a typed one: what the order data store knows of
    // the symbol, the price rule's verdict and its message.
    orders::TPriceRequest request;
    // The request must be filled from the symbol before the text is added, and without the binding
    // the row cannot be priced at all.
    if (!bookkeep::TicketPriceRequest || !bookkeep::TicketPriceRequest(symbol, static_cast<BYTE>(board), 0, &request))
        return false;
    request.Text = plat::Cp950ToUtf8(records::FieldString(raw->Price));
    const orders::TPriceCheck check = orders::CheckTicketPrice(request);
    // The formatted code is copied only once Answer accepts the check, and a code too long for the
    // slot fails the row as well. The trade type is set only after both succeed.
    const bool formatted =
        priceedit::Answer(check, nullptr, priceedit::ShowOrderPriceBox) && PutSlot(record->Price, check.Code);
    if (formatted)
        PutSlot(record->TradeType, records::FieldString(raw->MethodCode));
    return formatted;
}
