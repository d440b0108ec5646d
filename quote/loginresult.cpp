/*
 * Decodes log-in results and the user name from message bodies, stores them in the account block
 * and the quote store, and posts a notice to the thread the store names. Both handlers cut the
 * text out of the body first, then act on the subtype byte. State is updated before the notice is
 * posted, so the receiving thread finds the new values in place.
 */
#include "quote/loginresult.h"

#include "platform/core/debugoutput.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "quote/quotemanager.h"
#include "common/records/codepagetext.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Account() lays this record over the store's raw block, so a record that outgrew the block would
// write past its end.
static_assert(sizeof(records::TQuoteAccountInfo) <= TQuoteManager::AccountBlockSize);

namespace {

// Empty or non-numeric text gives 0, which is how absent tokens become zero fields.
std::int32_t Number(const std::string& token)
{
    return static_cast<std::int32_t>(std::strtol(token.c_str(), nullptr, 10));
}

// Clearing all N bytes removes the rest of a longer old value, and the cut to N - 1 leaves room
// for the terminator.
template <std::size_t N>
void CopyText(char (&field)[N], const std::string& text)
{
    const std::string cut = plat::Cp950CutToWidth(text, N - 1);
    std::memset(field, 0, N);
    std::memcpy(field, cut.data(), cut.size());
}

// The non-empty items between commas, as strtok hands them out.
std::vector<std::string> Tokens(const std::string& text)
{
    std::vector<std::string> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t comma = text.find(',', at);
        const std::size_t end = comma == std::string::npos ? text.size() : comma;
        // Skipping empty items shifts the numbering: in "a,,b" the b is token 2, not 3.
        if (end > at)
            tokens.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return tokens;
}

records::TQuoteAccountInfo& Account(TQuoteManager& store)
{
    return *reinterpret_cast<records::TQuoteAccountInfo*>(store.AccountInfo());
}

// Without a notice thread (0) the notice is dropped.
void Post(const TQuoteManager& store, WPARAM wParam, LPARAM lParam)
{
    if (const std::uint32_t thread = store.NoticeThread())
        PostThreadMessage(thread, WM_QUOTEUPDATE, wParam, lParam);
}

} // namespace

// Fields whose token is missing are overwritten with 0 or empty text, so nothing survives from an
// earlier log-in, except that Value17 falls back to 2.
std::uint32_t ApplyLoginAcceptance(records::TQuoteAccountInfo& info, const std::string& text)
{
    const std::vector<std::string> tokens = Tokens(text);
    // Token k (1-based), empty when absent.
    auto token = [&](std::size_t k) { return k <= tokens.size() ? tokens[k - 1] : std::string(); };
    info.Value2 = Number(token(2));
    info.Value5 = Number(token(5));
    info.Value6 = Number(token(6));
    info.Value7 = Number(token(7));
    info.Value10 = Number(token(10));
    info.Value11 = Number(token(11));
    CopyText(info.Text8, token(8));
    CopyText(info.Text15, token(15));
    CopyText(info.Text16, token(16));
    const std::int32_t v17 = Number(token(17));
    info.Value17 = static_cast<std::int16_t>(v17 == 0 ? 2 : v17);
    const std::string t18 = token(18);
    // "upgrd=3" yields 3; a token without that prefix yields 0.
    info.Upgrade = t18.rfind("upgrd=", 0) == 0 ? Number(t18.substr(6)) : 0;
    return static_cast<std::uint32_t>(Number(token(9)));
}

int LoginResultFormat(TQuoteManager& store, std::uint16_t, const char*, const std::uint8_t* body, std::uint32_t n)
{
    if (!body || n < 1)
        return 0;
    const int subtype = body[1];
    std::string text;
    // n counts from body[1] and the text starts at body[3], so n = 10 leaves 8 bytes of text.
    if (n >= 3) {
        const char* t = reinterpret_cast<const char*>(body) + 3;
        text = records::FieldString(t, n - 2);
    }
    if (subtype >= 1 && subtype <= 11) {
        const int index = store.AddLoginEcho(text);
        // A negative index means there is no entry to point at, so no notice goes out.
        if (index >= 0)
            Post(store, static_cast<WPARAM>(index), QuoteNotice(14, subtype));
        return 0;
    }
    if (subtype == 25) {
        records::TQuoteAccountInfo& info = Account(store);
        // The name is not part of this message; UserNameFormat fills it in when subtype 2 arrives.
        std::memset(info.UserName, 0, sizeof info.UserName);
        const std::uint32_t date = ApplyLoginAcceptance(info, text);
        store.SetServerDate(date);
        store.SetMessageExpiry(date);
        // Not confirmed until the exchange's class information arrives again.
        store.SetExchangeClassFlags(999);
        Post(store, static_cast<WPARAM>(-1), QuoteNotice(14, 25));
        return 1;
    }
    Post(store, 0, QuoteNotice(14, subtype));
    return 0;
}

int UserNameFormat(TQuoteManager& store, std::uint16_t exchange, const char* code, const std::uint8_t* body,
                   std::uint32_t n)
{
    if (!body || n < 1)
        return 1;
    const int subtype = body[1];
    std::string text;
    // The text starts one byte earlier than in format 14, at body[2], hence n - 1 bytes.
    if (n >= 2) {
        const char* t = reinterpret_cast<const char*>(body) + 2;
        text = records::FieldString(t, n - 1);
    }
    if (plat::DebugOutputEnabled()) {
        char line[384];
        std::snprintf(line, sizeof line, "<KVPLK><len:%03u><exch:%02d><sno:%s><mt=%d><st=%d>%s", n, exchange,
                      code ? code : "", body[0], subtype, text.c_str());
        OutputDebugString(line);
    }
    if (subtype == 2) {
        TStringList items;
        // The delimiter has to be set before the text is split. "a=1", 0x01, "usrna=Ann" then
        // yields "Ann".
        items.SetDelimiter('\x01');
        items.SetDelimitedText(text);
        const std::string name = items.Values("usrna");
        // A message without a name leaves the stored one unchanged.
        if (!name.empty())
            CopyText(Account(store).UserName, name);
    }
    Post(store, exchange, QuoteNotice(17, subtype));
    return 1;
}
