#include "uploader/uploadframes.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

bool SameKey(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if ((x >= 'A' && x <= 'Z' ? x + 32 : x) != (y >= 'A' && y <= 'Z' ? y + 32 : y))
            return false;
    }
    return true;
}

bool AllAllowed(std::initializer_list<std::string_view> values)
{
    for (std::string_view v : values)
        if (!FrameValueAllowed(v))
            return false;
    return true;
}

std::string Join(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (std::string_view p : parts)
        out.append(p);
    return out;
}

} // namespace

bool FrameValueAllowed(std::string_view value)
{
    return value.find('|') == std::string_view::npos && value.find("))") == std::string_view::npos &&
        value.find("dt=") == std::string_view::npos;
}

void SplitFrameFields(const char* text, int length, TFrameFields& fields, char separator)
{
    fields.Entries.clear();
    fields.DataEntry = -1;
    fields.text_.assign(text, length > 0 ? static_cast<std::size_t>(length) : 0);
    const std::string& s = fields.text_;
    std::size_t pos = 0;
    for (int k = 0; k < 2 && pos < s.size() && s[pos] == '('; ++k)
        ++pos;
    std::size_t entry = pos;
    for (; pos < s.size(); ++pos) {
        if (s.compare(pos, 3, "dt=") == 0) {
            fields.Entries.push_back(s.substr(entry));
            fields.DataEntry = static_cast<int>(entry);
            return;
        }
        if (s[pos] == separator) {
            fields.Entries.push_back(s.substr(entry, pos - entry));
            entry = pos + 1;
        }
    }
}

std::string TFrameFields::Value(std::string_view key) const
{
    for (const std::string& e : Entries) {
        const std::size_t eq = e.find('=');
        const std::string_view k = std::string_view(e).substr(0, eq);
        if (SameKey(k, key))
            return eq == std::string::npos ? std::string() : e.substr(eq + 1);
    }
    return {};
}

bool TFrameFields::Has(std::string_view key) const
{
    for (const std::string& e : Entries)
        if (SameKey(std::string_view(e).substr(0, e.find('=')), key))
            return true;
    return false;
}

long long TFrameFields::Number(std::string_view key, long long fallback) const
{
    const std::string v = Value(key);
    if (v.empty() || v.size() > 19)
        return fallback;
    std::size_t i = v[0] == '-' ? 1 : 0;
    if (i == v.size())
        return fallback;
    long long n = 0;
    for (; i < v.size(); ++i) {
        if (v[i] < '0' || v[i] > '9')
            return fallback;
        n = n * 10 + (v[i] - '0');
    }
    return v[0] == '-' ? -n : n;
}

std::string TFrameFields::Data(long long dln) const
{
    if (DataEntry < 0 || dln <= 0)
        return {};
    const std::size_t begin = static_cast<std::size_t>(DataEntry) + 3;
    if (begin > text_.size() || static_cast<unsigned long long>(dln) > text_.size() - begin)
        return {};
    return text_.substr(begin, static_cast<std::size_t>(dln));
}

namespace uploadframes {

std::string UploadHeader(std::string_view mt, std::string_view st, std::string_view compid, std::string_view softn,
                         std::string_view user, std::string_view fn, std::int64_t fsize, std::string_view md5)
{
    if (!AllAllowed({mt, st, compid, softn, user, fn, md5}))
        return {};
    return Join({"((mt=", mt, "|st=", st, "|scnt=0|compid=", compid, "|softn=", softn, "|user=", user, "|fn=", fn,
                 "|fsize=", std::to_string(fsize), "|md5=", md5, "|))"});
}

int DataFrame(char* buffer, std::string_view mt, std::string_view st, std::int64_t offset, const char* data, int length)
{
    if (length <= 0 || length > DataChunk || offset < 0 || !AllAllowed({mt, st}))
        return 0;
    const long long scnt = offset / DataChunk + 1;
    // Header fields are short (the family and type are the protocol's own words), so the header,
    // the data and the closing "|))" fit the buffer.
    const int head =
        std::snprintf(buffer, SendBufferSize, "((mt=%.*s|st=%.*s|scnt=%lld|dln=%d|dt=", static_cast<int>(mt.size()),
                      mt.data(), static_cast<int>(st.size()), st.data(), scnt, length);
    if (head <= 0 || head + length + 3 > SendBufferSize)
        return 0;
    std::memcpy(buffer + head, data, static_cast<std::size_t>(length));
    std::memcpy(buffer + head + length, "|))", 3);
    return head + length + 3;
}

std::string EndFrame(std::string_view mt, std::string_view st)
{
    if (!AllAllowed({mt, st}))
        return {};
    return Join({"((mt=", mt, "|st=", st, "|scnt=-1|))"});
}

std::string ListRequest(std::string_view compid, std::string_view softn, std::string_view user)
{
    if (!AllAllowed({compid, softn, user}))
        return {};
    return Join({"((mt=cfgsys|st=reqlst|compid=", compid, "|softn=", softn, "|user=", user, "|))"});
}

std::string ConfigDownloadRequest(std::string_view compid, std::string_view softn, std::string_view user)
{
    if (!AllAllowed({compid, softn, user}))
        return {};
    return Join({"((mt=cfgsys|st=reqcfgd|compid=", compid, "|softn=", softn, "|user=", user, "|))"});
}

std::string BackupDownloadRequest(std::string_view compid, std::string_view softn, std::string_view user,
                                  std::string_view fn)
{
    if (!AllAllowed({compid, softn, user, fn}))
        return {};
    return Join({"((mt=cfgsys|st=reqdnlfn|compid=", compid, "|softn=", softn, "|user=", user, "|fn=", fn, "|))"});
}

} // namespace uploadframes
