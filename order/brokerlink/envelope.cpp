#include "order/brokerlink/envelope.h"

#include "common/codecs/encodetext.h"
#include "order/brokerlink/requestbody.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orderwire {

namespace {

// Bytes of "8=FIX4.3,9=00000,35=B,34=1,49=KVTR,52=000000,347=" + id + ",354=00000,355=" and
// ",10=001,".
constexpr std::size_t kHeadWithoutId = 64;
constexpr std::size_t kTrailer = 8;

void AppendNumber(std::string& out, std::uint64_t value, int width)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value && n < 20);
    for (int i = n; i < width; ++i)
        out.push_back('0');
    while (n)
        out.push_back(digits[--n]);
}

void AppendTag(std::string& out, int tag)
{
    AppendNumber(out, static_cast<std::uint64_t>(tag), 0);
    out.push_back('=');
}

bool HasText(const char* text)
{
    return text && *text;
}

std::size_t SignatureLength(const TSignatureBlock* s)
{
    if (!s || !HasText(s->Signature))
        return 0;
    std::string block;
    const std::size_t sigLen = std::strlen(s->Signature);
    AppendTag(block, 93);
    AppendNumber(block, sigLen, 0);
    block.push_back(',');
    std::size_t n = block.size() + 3 + sigLen + 1; // "89=" signature ","
    const std::pair<int, const char*> extras[] = {
        {88, s->CertText}, {6001, s->CaCode}, {6004, s->FieldNames}, {6002, s->SentCopy}};
    for (const auto& [tag, text] : extras)
        if (HasText(text))
            n += std::to_string(tag).size() + 1 + std::strlen(text) + 1;
    return n;
}

void AppendSignature(std::string& out, const TSignatureBlock* s)
{
    if (!s || !HasText(s->Signature))
        return;
    AppendTag(out, 93);
    AppendNumber(out, std::strlen(s->Signature), 0);
    out.push_back(',');
    AppendTag(out, 89);
    out.append(s->Signature);
    out.push_back(',');
    const std::pair<int, const char*> extras[] = {
        {88, s->CertText}, {6001, s->CaCode}, {6004, s->FieldNames}, {6002, s->SentCopy}};
    for (const auto& [tag, text] : extras) {
        if (!HasText(text))
            continue;
        AppendTag(out, tag);
        out.append(text);
        out.push_back(',');
    }
}

int LeadingNumber(std::string_view text)
{
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > 1000000)
            break;
    }
    return value;
}

// The value of tag (as "tag=") at the body's start or behind a ';'.
std::string_view TagValue(std::string_view body, std::string_view tagEq)
{
    std::size_t pos = 0;
    while (pos <= body.size()) {
        if (body.compare(pos, tagEq.size(), tagEq) == 0) {
            const std::size_t start = pos + tagEq.size();
            const std::size_t end = body.find(';', start);
            return body.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        }
        const std::size_t next = body.find(';', pos);
        if (next == std::string_view::npos)
            break;
        pos = next + 1;
    }
    return {};
}

bool Holds(std::string_view body, std::string_view part)
{
    return body.find(part) != std::string_view::npos;
}

} // namespace

std::size_t EnvelopeOverhead(const char* encodingId)
{
    return kHeadWithoutId + std::strlen(encodingId ? encodingId : "") + kTrailer;
}

bool NeedsSourceMark(std::string_view body)
{
    return !Holds(body, ";94=");
}

void BuildEnvelope(std::string& out, std::string_view body, const char* encodingId, const char* timeText,
                   const TSignatureBlock* signature)
{
    if (!encodingId)
        encodingId = "";
    const bool mark = NeedsSourceMark(body);
    const std::size_t bodyLength = body.size() + (mark ? sizeof kSourceMark - 1 : 0);
    const std::size_t total = EnvelopeOverhead(encodingId) + bodyLength + SignatureLength(signature);

    out.clear();
    out.reserve(total);
    out.append("8=").append(kFixVersion).append(",9=");
    AppendNumber(out, total, 5);
    out.append(",35=B,34=1,49=").append(kSender).append(",52=");
    const std::size_t timeLength = timeText ? strnlen(timeText, 6) : 0;
    out.append(timeText ? timeText : "", timeLength);
    for (std::size_t i = timeLength; i < 6; ++i)
        out.push_back('0');
    out.append(",347=").append(encodingId).append(",354=");
    AppendNumber(out, bodyLength, 5);
    out.append(",355=");
    const std::size_t bodyStart = out.size();
    out.append(body);
    if (mark)
        out.append(kSourceMark);
    if (std::strcmp(encodingId, kScrambledBodyId) == 0)
        EncodeText(out.data() + bodyStart, 0, 0, 0); // stops at the string's own terminator
    out.push_back(',');
    AppendSignature(out, signature);
    const std::size_t checked = out.size();
    out.append("10=");
    char sum[4];
    EnvelopeChecksumInto(out.data(), checked, sum);
    out.append(sum, 3);
    out.push_back(',');
}

void BodyKind(std::string_view body, int& category, int& function)
{
    category = LeadingNumber(TagValue(body, "1="));
    function = LeadingNumber(TagValue(body, "2="));
}

bool IsLoginBody(std::string_view body)
{
    int category = 0;
    int function = 0;
    BodyKind(body, category, function);
    return category == 9 && function == 1;
}

std::string MaskPassword(std::string_view body)
{
    std::string masked(body);
    std::size_t pos = 0;
    while (pos < masked.size()) {
        if (masked.compare(pos, 3, "47=") == 0) {
            std::size_t i = pos + 3;
            while (i < masked.size() && masked[i] != ';')
                masked[i++] = '*';
            pos = i;
        }
        const std::size_t next = masked.find(';', pos);
        if (next == std::string::npos)
            break;
        pos = next + 1;
    }
    return masked;
}

bool ShouldLogReceivedBody(std::string_view body, char messageType, int logType, bool socketStream)
{
    if (socketStream) {
        const std::size_t chunk = body.find("1=13;2=");
        if (chunk != std::string_view::npos) {
            const std::size_t after = chunk + 7;
            return after < body.size() && (body[after] == '1' || body[after] == '3');
        }
        if (messageType == 'H' || Holds(body, "1=8;2=8;"))
            return true;
    }
    if (logType == 0 && Holds(body, "1=2;2=5;"))
        return Holds(body, ";59=");
    return true;
}

// ---------------------------------------------------------------------------------------------

TParseFix::TParseFix() : callback_(&TParseFix::PassBody), context_(this)
{
    std::snprintf(beginPattern_, sizeof beginPattern_, "8=%s", kFixVersion);
    std::snprintf(endPattern_, sizeof endPattern_, "%s10=", ",");
    buffer_[0] = '\0';
}

void TParseFix::PassBody(void*, TParseFix*, char*, int) { }

void TParseFix::SetBodyCallback(TBodyCallback callback, void* context)
{
    callback_ = callback ? callback : &TParseFix::PassBody;
    context_ = callback ? context : this;
}

void TParseFix::Reset()
{
    fill_ = 0;
    buffer_[0] = '\0';
}

void TParseFix::TakeOutFIX(const char* bytes, std::size_t count)
{
    if (!bytes)
        return;
    constexpr std::size_t beginLength = 8; // "8=FIX4.3"
    std::size_t i = 0;
    while (i < count) {
        if (fill_ >= BufferSize) {
            // No end within the buffer: the envelope is dropped and the scan starts over.
            ++dropped_;
            fill_ = 0;
        }
        if (fill_ >= beginLength) {
            // Inside an envelope only a comma can end it: copy the run up to the next one.
            const void* comma = std::memchr(bytes + i, ',', count - i);
            std::size_t run = (comma ? static_cast<const char*>(comma) - bytes : count) - i;
            if (run > BufferSize - fill_)
                run = BufferSize - fill_;
            if (run) {
                std::memcpy(buffer_ + fill_, bytes + i, run);
                fill_ += run;
                buffer_[fill_] = '\0';
                i += run;
                continue;
            }
        }
        const char c = bytes[i++];
        buffer_[fill_++] = c;
        buffer_[fill_] = '\0';
        if (fill_ <= beginLength) {
            if (c != beginPattern_[fill_ - 1]) {
                // The begin pattern holds '8' only at its start: a mismatching '8' may begin
                // the next envelope, any other byte is dropped with what was held.
                if (c == beginPattern_[0]) {
                    buffer_[0] = c;
                    fill_ = 1;
                } else {
                    fill_ = 0;
                }
                buffer_[fill_] = '\0';
            }
            continue;
        }
        if (fill_ >= 10 && c == ',' && std::memcmp(buffer_ + fill_ - 8, endPattern_, 4) == 0) {
            const std::size_t whole = fill_;
            fill_ = 0;
            try {
                SplitEnvelope(buffer_, whole);
            } catch (...) {
                // A failing callback loses its envelope only; the stream goes on.
                ++dropped_;
            }
        }
    }
}

void TParseFix::SplitEnvelope(char* buffer, std::size_t count)
{
    messageType_ = 0;
    encodingId_[0] = '\0';
    bodyLength_ = 0;
    body_ = nullptr;
    if (!buffer || count < 8)
        return;
    // The checksum field ",10=ccc," closes the envelope; the body must end before it.
    const char* const end = buffer + count;
    const char* const limit = count >= 8 ? end - 7 : buffer;
    char* p = buffer;
    while (p < limit) {
        // The tag: digits up to '='.
        long tag = 0;
        bool digits = false;
        while (p < limit && *p != '=' && *p != ',') {
            if (*p >= '0' && *p <= '9' && tag < 100000) {
                tag = tag * 10 + (*p - '0');
                digits = true;
            }
            ++p;
        }
        if (p >= limit || *p != '=') {
            ++dropped_;
            return;
        }
        ++p;
        if (digits && tag == 355) {
            const std::size_t room = static_cast<std::size_t>(limit - p);
            if (bodyLength_ < 0 || static_cast<std::size_t>(bodyLength_) > room) {
                ++dropped_;
                body_ = nullptr;
                return;
            }
            body_ = p;
            body_[bodyLength_] = '\0';
            break;
        }
        const char* value = p;
        while (p < limit && *p != ',')
            ++p;
        const std::size_t valueLength = static_cast<std::size_t>(p - value);
        if (tag == 35) {
            messageType_ = valueLength ? value[0] : 0;
        } else if (tag == 347) {
            const std::size_t n = valueLength < sizeof encodingId_ - 1 ? valueLength : sizeof encodingId_ - 1;
            std::memcpy(encodingId_, value, n);
            encodingId_[n] = '\0';
        } else if (tag == 354) {
            long length = 0;
            for (const char* q = value; q < p && *q >= '0' && *q <= '9' && length <= 100000; ++q)
                length = length * 10 + (*q - '0');
            bodyLength_ = static_cast<std::int32_t>(length);
        }
        if (p < limit)
            ++p; // the comma
    }
    if (!body_)
        return;
    if (std::strcmp(encodingId_, kScrambledBodyId) == 0)
        EncodeText(body_, 0, 1, 0);
    callback_(context_, this, body_, bodyLength_);
}

} // namespace orderwire
