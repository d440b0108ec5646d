// CReservedData: the reserve file name, the board file, its copy and the reserve log.
#include "order/holdledger/reserveddata.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/reservedata.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"

#include "platform/core/atomicfile.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/ui/messagebox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Names, writes and reads back the files that hold the position board. ReserveFileName derives one
// name from the first login, and the board path, the copy and the log are built from it; an empty
// string means there is no usable path, and callers then stop or skip that step. A path too long
// for the buffer size becomes empty instead of being cut, since a cut path would name another
// file. WriteBoardFile stores symbols as text items, and LoadBoardList turns them back into quote
// records through ParseBoardItem and the PriceLink look-up.
std::string Fitting(std::string path)
{
    return path.size() < ReservePathCapacity ? path : std::string();
}

records::TSymbolKey MakeKey(std::uint16_t exchange, std::uint16_t subExchange, const std::string& code)
{
    records::TSymbolKey key{};
    key.exc = exchange;
    key.sexc = subExchange;
    std::snprintf(key.sno, sizeof key.sno, "%s", code.c_str());
    return key;
}

records::TQuoteSymbolRecord* FindQuote(const records::TSymbolKey& key)
{
    return pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
}

// False also when FindOrderSymbol is not bound; symbols are then neither written to the board file
// nor loaded from it.
bool KnownToBroker(const records::TSymbolKey& key)
{
    return brokerlink::FindOrderSymbol && brokerlink::FindOrderSymbol(&key);
}

// The code of a quote record as the order-server client knows it: without the leading
// character the quote store puts before exchange-16 codes.
std::string OrderCode(const records::TQuoteSymbolRecord* record)
{
    std::string code = records::FieldString(record->Key.sno);
    if (record->Key.exc == 16 && !code.empty())
        code.erase(0, 1);
    return code;
}

bool Listed(const TQuoteList& list, const records::TQuoteSymbolRecord* record)
{
    return std::find(list.begin(), list.end(), record) != list.end();
}

// The width is a minimum: "Item_" with width 3 gives "Item_007" for 7 and "Item_1000" for 1000.
// Writer and reader must use the same head and width, or the keys will not match.
std::string Counted(const char* head, int width, int n)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s%0*d", head, width, n);
    return text;
}

} // namespace

// The name becomes part of a path, so separators and ".." are refused to keep the file inside its
// folder.
bool IsSafeReserveName(const std::string& name)
{
    if (name.empty() || name.size() >= ReservePathCapacity || name.find("..") != std::string::npos)
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
    });
}

// The key is written on success alone. Everything after the second comma is the code, further
// commas included. For example "2,-1,ABC" gives exchange 2, sub-exchange 65535 and code "ABC".
bool ParseBoardItem(const std::string& item, records::TSymbolKey& key)
{
    const std::size_t first = item.find(',');
    if (first == std::string::npos)
        return false;
    const std::size_t second = item.find(',', first + 1);
    if (second == std::string::npos)
        return false;
    auto number = [](const std::string& text, std::uint16_t& out) {
        // A lone "-" is not taken as a sign and then fails the digit check. At most five digits
        // are let through, so std::stol cannot overflow.
        std::size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
        if (i == text.size() || text.size() - i > 5)
            return false;
        for (std::size_t k = i; k < text.size(); ++k)
            if (text[k] < '0' || text[k] > '9')
                return false;
        const long value = std::stol(text);
        // Both signed and unsigned 16-bit spellings are accepted: "-1" and "65535" end up as the
        // same value, while "70000" is refused.
        if (value < -32768 || value > 65535)
            return false;
        out = static_cast<std::uint16_t>(value);
        return true;
    };
    std::uint16_t exchange = 0;
    std::uint16_t subExchange = 0;
    if (!number(item.substr(0, first), exchange) || !number(item.substr(first + 1, second - first - 1), subExchange))
        return false;
    key = MakeKey(exchange, subExchange, item.substr(second + 1));
    return true;
}

std::string CReservedData::ReserveFileName() const
{
    if (!brokerlink::OrderFirstAccount)
        return {};
    const records::TOrderLoginRecord* first = brokerlink::OrderFirstAccount();
    if (!first)
        return {};
    std::string name;
    // A blank LoginKind joins the broker name and the identity number, other kinds the company
    // code and the account number: "F00" and "1234567" give "F001234567".
    if (first->LoginKind == ' ')
        name = (config_ ? config_->GetBrokerName() : std::string()) + records::FieldString(first->IdentityNo);
    else
        name = records::FieldString(first->CompanyCode) + records::FieldString(first->AccountNo);
    return IsSafeReserveName(name) ? name : std::string();
}

bool CReservedData::GetReserveFileName(char* buffer) const
{
    const std::string name = ReserveFileName();
    if (name.empty())
        return false;
    // The copy includes the NUL. IsSafeReserveName limits the name to 259 bytes, so
    // ReservePathCapacity bytes are enough.
    if (buffer)
        std::memcpy(buffer, name.c_str(), name.size() + 1);
    return true;
}

// With root "/app" and name "F001234567" the result is
// "/app/ChildForms/TickerWall/AllBoard/F001234567.ini".
std::string CReservedData::BoardFilePath() const
{
    const std::string name = ReserveFileName();
    const char* root = deskapi::GetAppRootDir ? deskapi::GetAppRootDir() : nullptr;
    if (name.empty() || !root || !*root)
        return {};
    return Fitting(IncludeTrailingPathDelimiter(root) + "ChildForms/TickerWall/AllBoard/" + name + ".ini");
}

std::string CReservedData::ReservedDataFolder() const
{
    if (!brokerlink::GetOrderPath)
        return {};
    char buffer[ReservePathCapacity] = {};
    brokerlink::GetOrderPath(7, buffer, sizeof buffer);
    const std::string folder = records::FieldString(buffer);
    // Anything but an absolute path (BrokerLink's error text among them) is no folder.
    if (folder.empty() || folder[0] != '/' || folder.find('\\') != std::string::npos)
        return {};
    return Fitting(IncludeTrailingPathDelimiter(folder) + "ReservedData");
}

// Empties the board file but leaves it in place. A given buffer receives the path, or an empty
// string when there is none, and must hold ReservePathCapacity bytes.
void CReservedData::RemoveReserveFile(char* buffer) const
{
    const std::string path = BoardFilePath();
    if (buffer)
        std::memcpy(buffer, path.c_str(), path.size() + 1);
    if (path.empty() || !FileExists(path))
        return;
    TMemIniFile ini(path);
    ini.Clear();
    // A failed write is ignored; the old content then stays on disk and the caller is not told.
    try {
        ini.UpdateFile();
    } catch (...) {
    }
}

// Returns false without a kind name, without a path, or when the file cannot be made or saved. On
// success section and listSection name what was written, and written gains the symbols that passed
// the filter, which can be fewer than were given.
bool CReservedData::WriteBoardFile(const TQuoteList& symbols, const std::string& kindName, int boardNo,
                                   TQuoteList& written, std::string& section, std::string& listSection)
{
    if (kindName.empty())
        return false;
    const std::string path = BoardFilePath();
    if (path.empty())
        return false;
    // The quote board owns its folder of board lists: it is never made here.
    if (!FileExists(path) && (!DirectoryExists(ExtractFileDir(path)) || !plat::WriteFileAtomic(path, {}))) {
        MessageBox(0, "Failed to load specify ini file!", "ERROR", MB_OK | MB_TOPMOST);
        return false;
    }
    TMemIniFile ini(path);
    const std::string n = std::to_string(boardNo);
    ini.WriteString("Head", "cCount", n);
    if (symbols.empty()) {
        // An empty list leaves just the board count in the file and reports "NULL" as the list
        // name.
        listSection = "NULL";
        section.clear();
    } else {
        listSection = "RESLIST_" + n;
        section = "RESERVE_" + n;
        ini.WriteString("Head", "cName_0", section);
        ini.WriteString(section, "cList", "RESLIST_1");
        ini.WriteString(section, "bTag", "1");
        ini.WriteString(section, "cWhichKind", kindName);
        int count = 0;
        for (records::TQuoteSymbolRecord* record : symbols) {
            if (!record)
                continue;
            const std::string code = OrderCode(record);
            // Skipped symbols do not use up a number, so the items stay contiguous from Item_000,
            // as LoadBoardList expects. The broker look-up uses 0xFFFF, while the item itself
            // carries the record's own sub-exchange.
            if (!KnownToBroker(MakeKey(record->Key.exc, 0xFFFF, code)) || Listed(written, record))
                continue;
            written.push_back(record);
            char item[64];
            // An exchange-16 record stored as "2ABC" is written as "16,<sub-exchange>,ABC";
            // FindBoardItemSymbol puts the "2" back when reading.
            std::snprintf(item, sizeof item, "%u,%u,%s", unsigned{record->Key.exc}, unsigned{record->Key.sexc},
                          code.c_str());
            ini.WriteString("RESLIST_1", Counted("Item_", 3, count++), item);
        }
        ini.WriteString("RESLIST_1", "sCount", std::to_string(count));
    }
    try {
        ini.UpdateFile();
    } catch (...) {
        MessageBox(0, "Failed to load specify ini file!", "ERROR", MB_OK | MB_TOPMOST);
        return false;
    }
    // The copy is made after UpdateFile so that it holds the new content. It is an extra: a
    // missing folder, an overlong path or a failed read or write does not change the result.
    const std::string folder = ReservedDataFolder();
    if (!folder.empty() && (DirectoryExists(folder) || ForceDirectories(folder)) && FileExists(path)) {
        const std::string copy = Fitting(folder + "/" + ReserveFileName() + ".ini");
        if (!copy.empty()) {
            if (const auto text = plat::ReadWholeFile(path))
                plat::WriteFileAtomic(copy, *text);
        }
    }
    return true;
}

// True means that the file was there, not that symbols were found. Items are added to what the
// list already holds, without repeating a record.
bool CReservedData::LoadBoardList(TQuoteList& list) const
{
    const std::string path = BoardFilePath();
    if (path.empty() || !FileExists(path))
        return false;
    TMemIniFile ini(path);
    TStringList lines;
    ini.ReadSectionValues("RESLIST_1", &lines);
    // The count includes the sCount line, so it is an upper bound: three items make four lines,
    // and the look-up of Item_003 yields an empty text that is skipped.
    const int count = lines.Count();
    for (int k = 0; k < count; ++k) {
        records::TQuoteSymbolRecord* record =
            FindBoardItemSymbol(ini.ReadString("RESLIST_1", Counted("Item_", 3, k), ""));
        if (!record || Listed(list, record))
            continue;
        if (KnownToBroker(MakeKey(record->Key.exc, 0xFFFF, records::FieldString(record->Key.sno))))
            list.push_back(record);
    }
    return true;
}

records::TQuoteSymbolRecord* CReservedData::FindBoardItemSymbol(const std::string& item) const
{
    records::TSymbolKey key{};
    if (item.empty() || !ParseBoardItem(item, key))
        return nullptr;
    // Exchange-16 items hold the code as the order-server client knows it; the quote store keeps
    // such codes behind a leading "2", so the item is looked up the way it was written.
    if (key.exc == 16 && std::strlen(key.sno) < sizeof key.sno - 1) {
        records::TSymbolKey stored = key;
        stored.sno[0] = '2';
        std::memcpy(stored.sno + 1, key.sno, std::strlen(key.sno) + 1);
        if (records::TQuoteSymbolRecord* record = FindQuote(stored))
            return record;
    }
    // Serves the other exchanges, and exchange-16 codes that are not found with the added "2".
    return FindQuote(key);
}

// Returns true on every path, whether or not a log was written; the log is a by-product that must
// not stop a board rebuild.
bool CReservedData::WriteReserveLog(const TReserveList& reserves) const
{
    const std::string folder = ReservedDataFolder();
    const std::string name = ReserveFileName();
    if (folder.empty() || name.empty())
        return true;
    if (!DirectoryExists(folder))
        ForceDirectories(folder);
    const std::string path = Fitting(folder + "/" + name + ".log");
    if (path.empty())
        return true;
    // Starting from no file keeps entries of a longer earlier log from surviving among the new
    // ones.
    if (FileExists(path))
        DeleteFile(path);
    TMemIniFile ini(path);
    int i = 0;
    for (records::ReserveRecord* record : reserves) {
        TReserveData reserve(record);
        const auto category = static_cast<std::uint16_t>(reserve.GetCategory());
        const std::string code = reserve.GetSymbol().c_str();
        const records::TSymbolKey key = MakeKey(category, 0xFFFF, code);
        char line[96];
        // The quote look-up comes first because a normal line needs the sub-exchange of the quote
        // record. Category 1 with code "2330" and sub-exchange 0 gives "1,0,2330"; if either
        // look-up fails, 65535 and a note on which side lacks the symbol are written instead.
        if (const records::TQuoteSymbolRecord* quote = FindQuote(key)) {
            if (KnownToBroker(key))
                std::snprintf(line, sizeof line, "%u,%u,%s", unsigned{category}, unsigned{quote->Key.sexc},
                              code.c_str());
            else
                std::snprintf(line, sizeof line, "%u,%u,%s(找無下單商品)", unsigned{category}, 65535u, code.c_str());
        } else {
            std::snprintf(line, sizeof line, "%u,%u,%s(找無看盤商品)", unsigned{category}, 65535u, code.c_str());
        }
        // Numbering starts at 1 here ("Item001"), unlike the board file, so the last number equals
        // RevCount.
        ini.WriteString("RSVCONTENT", Counted("Item", 3, ++i), line);
    }
    ini.WriteString("RSVCONTENT", "RevCount", std::to_string(reserves.size()));
    try {
        ini.UpdateFile();
    } catch (...) {
    }
    return true;
}
