/*
 * Turns the text of risk entries into "name=value" parts and, for a symbol entry, a binary key.
 * The types build on TRiskData, whose SetBaseText takes the text first; only when it returns true
 * do the SetText methods here rework Parts. Separators are replaced with regard to double-byte
 * CP950 characters, whose second byte can equal an ASCII character.
 */
#include "order/brokerlink/riskdata.h"

#include "platform/core/textcodec.h"

#include <cstring>
#include <vector>

// Same length in and out. An '_' (0x5F) that is the second byte of a double-byte character stays
// as it is.
std::string ReplaceSingleByte(const std::string& text, char from, char to)
{
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A lead byte at the very end has no partner and is compared like a single byte.
        if (plat::Cp950LeadByte(out[i]) && i + 1 < out.size()) {
            ++i;
            continue;
        }
        if (out[i] == from)
            out[i] = to;
    }
    return out;
}

namespace {

// The first single-byte `c` of text (double-byte characters skipped); npos when none.
std::size_t FindSingleByte(const std::string& text, char c, std::size_t from = 0)
{
    for (std::size_t i = from; i < text.size(); ++i) {
        if (plat::Cp950LeadByte(text[i]) && i + 1 < text.size()) {
            ++i;
            continue;
        }
        if (text[i] == c)
            return i;
    }
    return std::string::npos;
}

} // namespace

// ---------------------------------------------------------------------------------------------

TRiskOptionFormat::TRiskOptionFormat(const std::string& entry) : TRiskData(std::string())
{
    // Blanks travel through the base as '_' and ParseOptions turns them back, so an '_' already in
    // the entry also ends up as a blank.
    SetText(ReplaceSingleByte(entry, ' ', '_'));
}

void TRiskOptionFormat::SetText(const std::string& text)
{
    if (SetBaseText(text))
        ParseOptions();
}

void TRiskOptionFormat::ParseOptions()
{
    // "a:b_c" becomes "a=b c"; all single-byte colons are replaced, not just the first.
    for (std::string& item : Parts)
        item = ReplaceSingleByte(ReplaceSingleByte(item, ':', '='), '_', ' ');
}

// ---------------------------------------------------------------------------------------------

TRiskDisplayFormat::TRiskDisplayFormat(const std::string& entry) : TRiskData(entry) { }

// ---------------------------------------------------------------------------------------------

TRiskSymbol::TRiskSymbol(const std::string& entry) : TRiskData(entry)
{
    ParseSymbol();
}

void TRiskSymbol::SetText(const std::string& text)
{
    if (SetBaseText(text))
        ParseSymbol();
}

void TRiskSymbol::ParseSymbol()
{
    // The Key of this class hides the base's text of the same name, so that text is kept in
    // KeyText before it is parsed.
    KeyText = TRiskData::Key;
    std::memset(&Key, 0, sizeof Key);
    // "%d:%d:%s": two numbers, then the code up to the first blank.
    bool read = false;
    const std::vector<std::string> parts = [this] {
        std::vector<std::string> p;
        std::size_t from = 0;
        for (int i = 0; i < 2; ++i) {
            const std::size_t colon = KeyText.find(':', from);
            if (colon == std::string::npos)
                return p;
            p.push_back(KeyText.substr(from, colon - from));
            from = colon + 1;
        }
        // The third part is the whole rest, so a code may itself hold colons.
        p.push_back(KeyText.substr(from));
        return p;
    }();
    // "1:2:ABC x" gives exchange 1, sub-exchange 2 and code "ABC". A missing colon, an unreadable
    // number or a code that starts with a blank leads to the fallback key below.
    if (parts.size() == 3) {
        std::int32_t exchange = 0, sub = 0;
        const std::size_t blank = parts[2].find_first_of(" \t\r\n");
        const std::string code = parts[2].substr(0, blank);
        if (RiskInteger(parts[0], exchange) && RiskInteger(parts[1], sub) && !code.empty()) {
            Key.Exchange = static_cast<std::int16_t>(exchange);
            Key.SubExchange = static_cast<std::int16_t>(sub);
            // The last byte of Code stays 0 from the memset above and terminates it.
            const std::string cut = plat::Cp950CutToWidth(code, sizeof Key.Code - 1);
            std::memcpy(Key.Code, cut.data(), cut.size());
            read = true;
        }
    }
    if (!read) {
        Key.Exchange = -1;
        Key.SubExchange = -1;
        std::memset(Key.Code, 0, sizeof Key.Code);
        std::memcpy(Key.Code, "0000", 4);
    }
    // Runs whether or not the key was readable, and changes only the first colon: "a:b:c" becomes
    // "a=b:c".
    for (std::string& item : Parts) {
        const std::size_t colon = FindSingleByte(item, ':');
        if (colon != std::string::npos)
            item[colon] = '=';
    }
}
