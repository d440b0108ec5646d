/*
 * Reads links and answer bodies as plain text. A link and an answer both go through SplitParams
 * into an ordered list of pairs, which Value searches by name. For a selection link,
 * SelectionFetchUrl peels off the leading schemes and compares OriginOf the rest with OriginOf the
 * configured page, giving an address back only when the two agree.
 */
#include "modules/tickerwall/appcommand.h"

#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"

#include <QtCore/QUrl>

#include <cctype>

namespace appcmd {

TParams SplitParams(const std::string& text)
{
    TStringList list;
    list.SetDelimiter('&');
    list.SetQuoteChar('"');
    list.SetStrictDelimiter(false);
    list.SetDelimitedText(text);
    TParams params;
    for (int i = 0; i < list.Count(); ++i) {
        const std::string part = list[i];
        // Only the first "=" divides, so "a=b=c" is the name "a" with the value "b=c".
        const std::size_t eq = part.find('=');
        if (eq == std::string::npos)
            params.emplace_back(part, std::string());
        else
            params.emplace_back(part.substr(0, eq), part.substr(eq + 1));
    }
    return params;
}

std::string Value(const TParams& params, const std::string& name)
{
    for (const auto& [key, value] : params)
        if (key == name)
            return value;
    return {};
}

bool Parse(const std::string& url, TParams& params)
{
    params.clear();
    const std::string scheme = kScheme;
    if (url.compare(0, scheme.size(), scheme) != 0)
        return false;
    params = SplitParams(url.substr(scheme.size()));
    return true;
}

int PeriodOfType(const std::string& type)
{
    static const std::pair<const char*, int> table[] = {{"D", 10},  {"W", 11},  {"M", 12}, {"5m", 4},
                                                        {"10m", 5}, {"30m", 8}, {"60m", 9}};
    for (const auto& [name, code] : table)
        if (type == name)
            return code;
    return 10;
}

std::string PercentDecode(const std::string& text)
{
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits have to be there: "%41" becomes "A", while the percent sign in "ab%4" is
        // copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

TSelectionAnswer ReadSelectionAnswer(const std::string& body)
{
    const TParams params = SplitParams(body);
    TSelectionAnswer answer;
    // Any other run leaves the answer at its defaults: not selected, period 10, empty texts.
    if (Value(params, "run") != "VMQ_kchart")
        return answer;
    answer.Selected = true;
    answer.Period = PeriodOfType(Value(params, "type"));
    answer.Symbols = Value(params, "sno");
    // The escapes are undone first, because one character of code page 950 can be spread over two
    // of them and the conversion needs its bytes together.
    answer.FilterCaption = plat::Cp950ToUtf8(PercentDecode(Value(params, "filterc")));
    answer.Filter = Value(params, "filter");
    return answer;
}

bool IsSelectionLink(const std::string& url)
{
    return url.rfind(kScheme, 0) == 0 || url.rfind(kSelectionScheme, 0) == 0;
}

std::string OriginOf(const std::string& url)
{
    const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || (scheme != "http" && scheme != "https") || u.host().isEmpty())
        return {};
    const int port = u.port(scheme == "https" ? 443 : 80);
    return (scheme + "://" + u.host().toLower() + ":" + QString::number(port)).toStdString();
}

std::string SelectionFetchUrl(const std::string& url, const std::string& selectionPage)
{
    std::string rest = url;
    bool stripped = false;
    // Goes round until a pass removes nothing, so schemes stacked in either order are all taken
    // off before the address is judged.
    for (bool again = true; again;) {
        again = false;
        for (const std::string& scheme : {std::string(kScheme), std::string(kSelectionScheme)})
            if (rest.rfind(scheme, 0) == 0) {
                rest.erase(0, scheme.size());
                stripped = again = true;
            }
    }
    if (!stripped)
        return {};
    // Control characters and blanks never belong to the service's address.
    for (unsigned char c : rest)
        if (c <= 0x20 || c == 0x7F)
            return {};
    const std::string origin = OriginOf(rest);
    // The empty case is tested by itself: two unusable addresses would both give an empty origin
    // and so compare equal.
    if (origin.empty() || origin != OriginOf(selectionPage))
        return {};
    return rest;
}

} // namespace appcmd
