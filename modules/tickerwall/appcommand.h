// The texts the board's web pages and the stock-selection service send the terminal, read
// without any window: the app-command links of the pages ("drovak.appcmd:run=...&..."), the
// selection service's answer and the rule that decides which selection links are fetched.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace appcmd {

inline constexpr const char* kScheme = "drovak.appcmd:";
inline constexpr const char* kSelectionScheme = "palvenor.appcmd:";

using TParams = std::vector<std::pair<std::string, std::string>>;

// name=value parameters separated by "&", split as delimited text: a parameter also ends at a
// blank or control character unless it is in double quotes (two inside stand for one). Values
// stay as they arrived (no URL decoding); a part without "=" is a name with an empty value.
TParams SplitParams(const std::string& text);
// The value of the first parameter of that name (exact case); empty when there is none.
std::string Value(const TParams& params, const std::string& name);

// The parameters of an app-command link; false (params empty) unless the address begins with
// kScheme, exactly, at its first character.
bool Parse(const std::string& url, TParams& params);

// What the selection service answered.
struct TSelectionAnswer {
    bool Selected = false; // run was VMQ_kchart
    int Period = 10;
    std::string Symbols; // sno as received
    std::string FilterCaption; // filterc percent-decoded, from code page 950 to UTF-8
    std::string Filter; // filter as received
};
TSelectionAnswer ReadSelectionAnswer(const std::string& body);
// The period code of a type text: "D" 10, "W" 11, "M" 12, "5m" 4, "10m" 5, "30m" 8, "60m" 9,
// anything else 10.
int PeriodOfType(const std::string& type);
// Percent escapes decoded to bytes (a bad escape stays as it is; '+' stays '+').
std::string PercentDecode(const std::string& text);

// Whether a navigation of the selection page is a selection link: it begins with either
// scheme (exact case). A scheme further inside an address is part of an ordinary address.
bool IsSelectionLink(const std::string& url);
// The service address a selection link names: the rest after its leading schemes, when it is
// an http(s) address on the origin (scheme, host and port) of the configured selection page;
// empty otherwise, so that a page cannot make the terminal fetch a file or another host.
std::string SelectionFetchUrl(const std::string& url, const std::string& selectionPage);
// "scheme://host[:port]" of an http(s) address, lower case; empty for any other address.
std::string OriginOf(const std::string& url);

} // namespace appcmd
