// TOrderMsgReceiver: the small services around an order: whether a quote symbol may be ordered,
// the exchange status text, the month of a futures code, composite-order kinds, sides and touch
// conditions, quantities without separators, the platform version class and the query text of
// the web pages the order windows open with account data.
#include "order/bookkeep/ordermsgreceiver.h"

#include "order/bookkeep/frameexports.h"
#include "order/bookkeep/reportcolumns.h"
#include "common/base/urlscrambler.h"

#include "common/bindings/bookkeeptext.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"

#include "platform/core/list.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <cstdlib>
#include <cstring>

namespace {

// Answers single questions about a quote symbol, an exchange, an order value or an account and
// returns the text, flag or number a window shows. CheckValidCategory builds on bIsIndexSymbol,
// and the two share messageOpen_, so one warning box at a time is raised between them. The
// remaining methods do not call one another; several draw their wording from LanguageText and fall
// back to "--" or an empty text. The URL builder is the one with inner order: what it reads from
// earlier list entries decides how later ones are written.
constexpr const char* SymbolErrorCaption = "下單訊息(M) - 商品錯誤";

// The version this platform reports to GetOSVersion: a current system (major 10).
std::pair<int, int> PlatformVersion()
{
    return {10, 0};
}

// A query value: unreserved characters as they are, every other byte as %XX.
std::string PercentEncoded(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // The unsigned copy is needed for bytes of 0x80 and above: a signed char would give a
        // negative index into hex. Byte 0xA4 becomes "%A4", a space "%20".
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

// ---- symbol checks ----

bool TOrderMsgReceiver::bIsIndexSymbol(records::TQuoteSymbolRecord* symbol, std::int32_t show) const
{
    if (!symbol || symbol->Key.exc != 1)
        return false;
    const std::uint32_t type = TSymbol(symbol).GetTypeCode();
    bool index = false;
    // The type ranges depend on the sub-exchange: type 836 is an index under 1 but not under 0,
    // while 899 and 999 count under both.
    if (symbol->Key.sexc == 0)
        index = (type >= 801 && type <= 834) || type == 899 || type == 999 || type == 701;
    else if (symbol->Key.sexc == 1)
        index = (type >= 836 && type <= 899) || type == 999 || type == 710;
    // A message box keeps dispatching window messages while it is open, so this method can be
    // entered again. The flag suppresses a second box; the returned answer is the same either way.
    if (index && show == 1 && !messageOpen_) {
        TApplication* app = application_ ? application_ : ownApplication_;
        messageOpen_ = true;
        MessageBox(app ? app->Handle() : HWND(0), LanguageText(34128).c_str(), SymbolErrorCaption,
                   MB_OK | MB_ICONWARNING | MB_TOPMOST);
        messageOpen_ = false;
    }
    return index;
}

// Types 243 and 244 are refused first with their own message; everything else is left to
// bIsIndexSymbol, which gets show passed on and raises its own box. A null symbol is refused
// silently.
bool TOrderMsgReceiver::CheckValidCategory(records::TQuoteSymbolRecord* symbol, std::int32_t show) const
{
    if (!symbol)
        return false;
    const std::uint32_t type = TSymbol(symbol).GetTypeCode();
    if (type == 243 || type == 244) {
        if (show == 1 && !messageOpen_) {
            TApplication* app = application_ ? application_ : ownApplication_;
            messageOpen_ = true;
            MessageBox(app ? app->Handle() : HWND(0), "近月與遠月商品無法帶入下單！", SymbolErrorCaption,
                       MB_OK | MB_ICONWARNING | MB_TOPMOST);
            messageOpen_ = false;
        }
        return false;
    }
    return !bIsIndexSymbol(symbol, show);
}

// ---- small texts ----

std::string TOrderMsgReceiver::GetExchStatus(records::ExchangeInfoRecord* exchange, char*) const
{
    if (!exchange)
        return "--";
    const TOrderExch record(exchange);
    // The exchange's own status text wins, shortened to fit; the session state is consulted only
    // when that text is empty.
    const std::string status = Utf8Of(record.GetStatusText().bytes);
    if (!status.empty())
        return Cp950Head(status, 8);
    switch (record.GetSessionState()) {
    case 1:
        return LanguageText(3284);
    case 3:
        return LanguageText(3709);
    case 9:
        return LanguageText(3756);
    default:
        return "--";
    }
}

// Works from the last two characters only, so the length of the product part does not matter. On
// false the buffer is left untouched; a null buffer still gets a valid true or false.
bool TOrderMsgReceiver::GetMonthFromSymbol(const char* code, char* buffer) const
{
    const std::string text = code ? code : "";
    if (text.size() < 2)
        return false;
    const char digitChar = text.back();
    const char letter = text[text.size() - 2];
    // A code that does not end in a month letter and a year digit names no month.
    if (digitChar < '0' || digitChar > '9' || letter < 'A' || letter > 'X')
        return false;
    const int digit = digitChar - '0';
    int month = letter - 'A' + 1;
    // A to L give months 1 to 12 and M to X give the same months again: 'N' is 14, which becomes
    // 2.
    if (month > 12)
        month -= 12;
    const std::int32_t today = GetNowValue();
    // The code carries one year digit, so the decade comes from today's date. With today 20250310,
    // 20250310 / 100000 * 10 is 2020, and digit 6 gives 2026. Digit 0 would give 2020, already
    // past, so the next lines move it to 2030 unless the current year itself ends in 0.
    int year = today / 100000 * 10 + digit;
    if (digit == 0 && today / 10000 % 10 != 0)
        year = today / 100000 * 10 + 10;
    char out[32];
    std::snprintf(out, sizeof out, "%d%02d", year, month);
    if (buffer)
        CopyOutText(out, buffer);
    return true;
}

std::string TOrderMsgReceiver::GetCompositeSetByInteger(std::int32_t value, char*) const
{
    static const char* const kinds[] = {"一般單式", "價格價差", "時間價差", "跨式組合", "勒式組合", "逆轉轉換"};
    if (value >= 0 && value <= 5)
        return kinds[value];
    if (value == 6)
        return LanguageText(3604);
    if (value == 7)
        return LanguageText(3717);
    return LanguageText(3337);
}

std::string TOrderMsgReceiver::TransBuySell(char side, char*) const
{
    if (side == 'B')
        return LanguageText(306);
    if (side == 'S')
        return LanguageText(307);
    return {};
}

std::string TOrderMsgReceiver::TransTouchName(std::int32_t value, char*) const
{
    // The names are numbered from 1, hence value - 1; 0 and anything outside 1 to 6 show "--".
    static const char* const names[] = {"1.買價 >= 觸價", "2.買價 <= 觸價", "3.賣價 >= 觸價",
                                        "4.賣價 <= 觸價", "5.成交 >= 觸價", "6.成交 <= 觸價"};
    return value >= 1 && value <= 6 ? std::string(names[value - 1]) : std::string("--");
}

// Drops commas and nothing else: "1,234" becomes "1234", while signs, blanks and decimal points
// stay. Null gives an empty text.
std::string TOrderMsgReceiver::UnformatQty(const char* text, char*) const
{
    std::string out;
    for (const char* p = text; p && *p; ++p)
        if (*p != ',')
            out += *p;
    return out;
}

// The results are class codes, not an ascending scale: 5.1 gives 2 but 5.0 gives 3. Without a
// versionQuery_ the 10.0 of PlatformVersion leads to 6; an unmatched version such as 4.0 gives 1.
BYTE TOrderMsgReceiver::GetOSVersion() const
{
    const auto [major, minor] = versionQuery_ ? versionQuery_() : PlatformVersion();
    if (major == 6)
        return 5;
    if (major == 5 && minor == 2)
        return 4;
    if (major == 5 && minor == 1)
        return 2;
    if (major == 5 && minor == 0)
        return 3;
    if (major > 6)
        return 6;
    return 1;
}

// ---- web-page parameters ----

char* TOrderMsgReceiver::AppendURLParamString(records::AccountRecord* account, TList* params, char* buffer) const
{
    if (!params || params->Count() == 0 || !buffer)
        return buffer;
    // The buffer is both input and output: it arrives holding the page address and leaves with the
    // query appended, so it must have room for BookKeepTextCapacity bytes.
    std::string out(buffer, strnlen(buffer, BookKeepTextCapacity - 1));
    out += '?';
    std::string encoding, key;
    std::int32_t sum = 0;
    for (int i = 0; i < params->Count(); ++i) {
        const auto* entry = static_cast<const TURLParam*>(params->Items(i));
        if (!entry)
            continue;
        const std::string name(entry->Name, strnlen(entry->Name, sizeof entry->Name));
        std::string value(entry->Value, strnlen(entry->Value, sizeof entry->Value));
        // "Encode" steers this loop and is not sent. It affects only the entries after it, so it
        // must precede the account fields, as must "key".
        if (name == "Encode") {
            encoding = value;
            continue;
        }
        if (name == "key")
            key = value;
        if (!value.empty() && value[0] == '$') {
            // A field of the account record by its report tag; never the log-in secret.
            if (!account)
                continue;
            std::string field;
            switch (std::atoi(value.c_str() + 1)) {
            case 4:
                field = std::string(records::FieldView(account->BranchCode));
                break;
            case 5:
                field = std::string(records::FieldView(account->AccountNo));
                break;
            case 28:
                field = std::string(records::FieldView(account->UserId));
                break;
            case 29:
                field = std::string(records::FieldView(account->Text29));
                break;
            case 48:
                field = account->AccountType ? std::string(1, account->AccountType) : std::string();
                break;
            default:
                // Leaves the switch and the entry together: an unlisted tag drops the whole
                // parameter, name included.
                continue;
            }
            // The checksum has to be taken before the scrambling, which overwrites the field in
            // place; sum therefore covers the plain values.
            if (encoding == "KVT") {
                sum += TextCheckSum(field.c_str());
                ScrambleIdText(key.c_str(), field.data(), ScrambleKey());
            }
            // The record's own bytes (code page 950), percent-encoded below as they are.
            value = field;
        }
        // Carries the sum gathered so far, so fields listed after "chksum" are not covered by it.
        if (name == "chksum")
            value = std::to_string(sum);
        out += PercentEncoded(name) + "=" + PercentEncoded(value) + "&";
    }
    // Removes the trailing '&', or the '?' itself when no entry was written.
    out.pop_back();
    return CopyOutText(out, buffer);
}
