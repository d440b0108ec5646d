#include "modules/pricegate/shared/loginrules.h"

#include "platform/ui/messagebox.h"

#include "common/records/codepagetext.h"
#include "platform/core/textcodec.h"

#include <cctype>
#include <cstring>
#include <algorithm>
#include <vector>

namespace logingate {

namespace {

bool IsNumber(const std::string& part)
{
    if (part.empty())
        return false;
    for (unsigned char c : part)
        if (!std::isdigit(c))
            return false;
    return true;
}

// Copies text with its NUL into field when it fits whole; false otherwise.
template <std::size_t N>
bool PutWhole(char (&field)[N], const std::string& text)
{
    if (text.size() >= N)
        return false;
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size());
    return true;
}

} // namespace

bool IsHostTextComplete(const std::string& text)
{
    if (text.size() < 7 || text.find('.') == std::string::npos)
        return false;
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!part.empty())
            parts.push_back(part);
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    if (parts.size() >= 4)
        return true;
    if (parts.size() != 3)
        return false;
    for (const std::string& part : parts)
        if (!IsNumber(part))
            return true;
    return false;
}

std::string MaskUserName(const std::string& userName, bool maskOn)
{
    if (!maskOn || userName.size() <= 3)
        return userName;
    std::string shown = userName;
    for (std::size_t i = 3; i < 7 && i < shown.size(); ++i)
        shown[i] = '*';
    return shown;
}

std::string TrimLeftBlanks(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ')
        ++i;
    return text.substr(i);
}

std::uint16_t PortFromText(const std::string& text, std::uint16_t fallback)
{
    if (!IsNumber(text) || text.size() > 5)
        return fallback;
    const unsigned long value = std::stoul(text);
    return value >= 1 && value <= 65535 ? std::uint16_t(value) : fallback;
}

TConnectChoice ChooseConnect(const TConnectPanels& panels)
{
    if (panels.Proxy)
        return {ckProxy, false};
    if (panels.HostShown && panels.PortShown)
        return panels.HostChosen ? TConnectChoice{ckEntry, true} : TConnectChoice{ckTyped, false};
    if (panels.HostShown)
        return panels.HostChosen ? TConnectChoice{ckEntry, false} : TConnectChoice{ckTyped, false};
    if (panels.PortShown)
        return {ckEntry, true};
    return {ckAuto, false};
}

TLoginTextError BuildLoginRecord(const TLoginTexts& texts, records::TQuoteLoginRecord& record)
{
    std::memset(&record, 0, sizeof record);
    if (!PutWhole(record.Software, plat::Utf8ToCp950(texts.Software)))
        return TLoginTextError::Software;
    if (!PutWhole(record.Company, plat::Utf8ToCp950(texts.Company)))
        return TLoginTextError::Company;
    if (!PutWhole(record.Branch, plat::Utf8ToCp950(texts.Branch)))
        return TLoginTextError::Branch;
    const std::string user = plat::Utf8ToCp950(TrimLeftBlanks(texts.UserName));
    PutWhole(record.UserId, user); // left empty when too long
    PutWhole(record.Password, texts.Password);
    records::PutField(record.Version, texts.Version);
    return TLoginTextError::None;
}

} // namespace logingate

namespace logingate {

int FlagFromParams(const char* params)
{
    if (!params)
        return 0;
    const std::string text(params);
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('&', start), text.size());
        const std::string pair = text.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        if (eq != std::string::npos && eq == 4) {
            std::string name = pair.substr(0, 4);
            for (char& c : name)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            const std::string value = pair.substr(5);
            if (name == "flag") {
                const bool negative = !value.empty() && value[0] == '-';
                const std::string digits = negative ? value.substr(1) : value;
                if (!IsNumber(digits) || digits.size() > 9)
                    return 0;
                const int number = std::stoi(digits);
                return negative ? -number : number;
            }
        }
        start = end + 1;
    }
    return 0;
}

} // namespace logingate

namespace logingate {

int CharsetOfLanguage(int languageId)
{
    switch (languageId) {
    case 1028:
        return 136;
    case 2052:
        return 134;
    default:
        return 1;
    }
}

int CloseOwnedDialogs(HWND owner)
{
    return owner ? plat::CloseMessageBoxes(owner, IDNO) : 0;
}

} // namespace logingate
