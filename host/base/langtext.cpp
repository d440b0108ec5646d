/*
 * Fetches texts from the language library, labels the message-box buttons and fills values into
 * text patterns. The library is reached through a function pointer, which is tested before each
 * use.
 */
#include "host/base/langtext.h"

#include "common/bindings/tongueboxinterface.h"
#include "platform/ui/messagebox.h"

#include <cctype>
#include <cstring>
#include <vector>

std::string LangText(int id)
{
    if (!tonguebox::GetString)
        return std::string();
    const char* text = tonguebox::GetString(id, 0);
    return text ? std::string(text) : std::string();
}

void ApplyMessageBoxLanguage(int localeId)
{
    struct Button {
        int id;
        const char* english;
        const char* simplified;
    };
    static const Button buttons[] = {
        {IDOK, "OK", "确定"},
        {IDCANCEL, "Cancel", "取消"},
        {IDABORT, "&Abort", "中止(&A)"},
        {IDRETRY, "&Retry", "重试(&R)"},
        {IDIGNORE, "&Ignore", "忽略(&I)"},
        {IDYES, "&Yes", "是(&Y)"},
        {IDNO, "&No", "否(&N)"},
        {IDTRYAGAIN, "&Try Again", "重试(&T)"},
        {IDCONTINUE, "&Continue", "继续(&C)"},
    };
    // A locale other than 1033 and 2052 passes an empty text for each button instead of a label
    // from the table.
    for (const Button& b : buttons)
        plat::SetMessageBoxButtonText(b.id, localeId == 1033 ? b.english : localeId == 2052 ? b.simplified : "");
}

// Scans the pattern once, so a "%" inside an inserted value is never taken for a place. Flags,
// width and precision are skipped, not applied: "%5.2d of %s" with the single value "3" gives "3
// of %s".
std::string FillText(const std::string& pattern, std::initializer_list<std::string> values)
{
    const std::vector<std::string> args(values);
    std::size_t next = 0;
    std::string out;
    out.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        std::size_t j = i + 1;
        while (j < pattern.size() && std::strchr("-+ #0", pattern[j]))
            ++j;
        while (j < pattern.size() && (std::isdigit(static_cast<unsigned char>(pattern[j])) || pattern[j] == '.'))
            ++j;
        // Only a complete place with a value left uses one up; otherwise just the "%" is copied
        // and scanning resumes at the next character.
        if (j < pattern.size() && std::strchr("sdiuxXc", pattern[j]) && next < args.size()) {
            out += args[next++];
            i = j + 1;
        } else {
            out += c; // not a place we fill: kept literally
            ++i;
        }
    }
    return out;
}
