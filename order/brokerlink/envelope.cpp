/*
 * Builds the comma-separated envelopes that carry order bodies and takes them out of a received
 * byte stream again. BuildEnvelope computes the size first, writes head, body, signature and
 * checksum through a Writer, and scrambles the body in place when the encoding id asks for it. On
 * the way in, TakeOutFIX collects bytes across calls until an envelope is whole, and SplitEnvelope
 * then reads its fields and hands the body to the callback. The remaining functions look at the
 * ';'-separated body itself, to classify it, hide its password or decide on logging.
 */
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
// The first comma closes the body field; the signature block, when there is one, goes between it
// and "10=".
constexpr std::size_t kTrailer = 8;
// A length past five digits widens its field beyond the overhead's count (two such fields).
constexpr std::size_t kWideNumbers = 2 * 15;

// Writes into a buffer sized beforehand, or only counts when it has none.
struct Writer {
    // Null means count only. Otherwise the buffer must be large enough beforehand, as Put checks
    // no bounds.
    char* at;
    std::size_t count = 0;

    void Put(const char* text, std::size_t length)
    {
        if (at)
            std::memcpy(at + count, text, length);
        count += length;
    }
    template <std::size_t N>
    void Put(const char (&text)[N])
    {
        // N includes the literal's NUL, which is not written.
        Put(text, N - 1);
    }
    void Put(char c)
    {
        if (at)
            at[count] = c;
        ++count;
    }
    // value in decimal, at least width digits with leading zeros.
    void Number(std::uint64_t value, int width)
    {
        // Filled from the back, as the lowest digit comes first; 24 places hold the 20 digits a
        // 64-bit value can have. Number(42, 5) gives "00042", and 0 still gives one digit.
        char digits[24];
        int n = 0;
        do {
            digits[sizeof digits - 1 - n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value && n < 20);
        while (n < width)
            digits[sizeof digits - 1 - n++] = '0';
        Put(digits + sizeof digits - n, static_cast<std::size_t>(n));
    }
};

bool HasText(const char* text)
{
    return text && *text;
}

// Writes the signature block at out when out is not null; its length either way.
std::size_t SignatureBlock(const TSignatureBlock* s, char* out)
{
    // Runs twice for an envelope, once to measure and once to write, so both passes must take the
    // same branches. Without a signature the other texts are left out too.
    Writer w{out};
    if (!s || !HasText(s->Signature))
        return 0;
    const std::size_t sigLen = std::strlen(s->Signature);
    w.Put("93=");
    w.Number(sigLen, 0);
    w.Put(",89=");
    w.Put(s->Signature, sigLen);
    w.Put(',');
    // Array order is the order on the wire; empty texts leave out their whole field.
    const std::pair<int, const char*> extras[] = {
        {88, s->CertText}, {6001, s->CaCode}, {6004, s->FieldNames}, {6002, s->SentCopy}};
    for (const auto& [tag, text] : extras) {
        if (!HasText(text))
            continue;
        w.Number(static_cast<std::uint64_t>(tag), 0);
        w.Put('=');
        w.Put(text, std::strlen(text));
        w.Put(',');
    }
    return w.count;
}

int LeadingNumber(std::string_view text)
{
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        // Stopping past a million keeps the next multiplication within an int, however long the
        // digits run.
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
        // Compared only at a field's start, so "1=" is not found inside "11=": in "11=5;1=9" the
        // first field is skipped and the result is "9". After a trailing ';' pos equals the size,
        // which compare still accepts.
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
    // Covers neither the signature block nor a source mark that BuildEnvelope may append to the
    // body.
    return kHeadWithoutId + std::strlen(encodingId ? encodingId : "") + kTrailer;
}

bool NeedsSourceMark(std::string_view body)
{
    // ";94=" looked for 16 starting places at a time: the four bytes each compared in a vector
    // loaded from one place further on.
    typedef char Bytes __attribute__((vector_size(16)));
    const char* const p = body.data();
    const std::size_t n = body.size();
    std::size_t i = 0;
    // Sixteen starting places need 19 bytes, since the fourth load begins three bytes on. With 20
    // bytes one round covers places 0 to 15 and the loop below takes place 16.
    for (; i + 19 <= n; i += 16) {
        Bytes b[4];
        for (int k = 0; k < 4; ++k)
            std::memcpy(&b[k], p + i + k, sizeof b[k]);
        const Bytes found = (b[0] == ';') & (b[1] == '9') & (b[2] == '4') & (b[3] == '=');
        std::uint64_t halves[2];
        std::memcpy(halves, &found, sizeof halves);
        if (halves[0] | halves[1])
            return false;
    }
    for (; i + 4 <= n; ++i)
        if (p[i] == ';' && p[i + 1] == '9' && p[i + 2] == '4' && p[i + 3] == '=')
            return false;
    return true;
}

void BuildEnvelope(std::string& out, std::string_view body, const char* encodingId, const char* timeText,
                   const TSignatureBlock* signature)
{
    if (!encodingId)
        encodingId = "";
    const bool mark = NeedsSourceMark(body);
    const std::size_t idLength = std::strlen(encodingId);
    const std::size_t bodyLength = body.size() + (mark ? sizeof kSourceMark - 1 : 0);
    const std::size_t signatureLength = SignatureBlock(signature, nullptr);
    // Field 9 carries this count for the whole envelope: a one-byte id and a 100-byte body, mark
    // included, without a signature give 64 + 1 + 8 + 100 = 173, written as "00173".
    const std::size_t total = kHeadWithoutId + idLength + kTrailer + bodyLength + signatureLength;

    // Sized once and written through; cut to what was written at the end.
    out.resize(total + kWideNumbers);
    Writer w{out.data()};
    w.Put("8=");
    w.Put(kFixVersion);
    w.Put(",9=");
    w.Number(total, 5);
    w.Put(",35=B,34=1,49=");
    w.Put(kSender);
    w.Put(",52=");
    // Exactly six characters are written, as the head's fixed size counts on: "093" becomes
    // "093000" and null becomes "000000".
    const std::size_t timeLength = timeText ? strnlen(timeText, 6) : 0;
    w.Put(timeText ? timeText : "", timeLength);
    for (std::size_t i = timeLength; i < 6; ++i)
        w.Put('0');
    w.Put(",347=");
    w.Put(encodingId, idLength);
    w.Put(",354=");
    w.Number(bodyLength, 5);
    w.Put(",355=");
    // Stays valid until the end because out is not resized while being written.
    char* const bodyStart = w.at + w.count;
    w.Put(body.data(), body.size());
    if (mark)
        w.Put(kSourceMark);
    // Done before the signature block and checksum are written, so the checksum is taken over the
    // scrambled body. The count does not move: the text has to keep its length.
    if (std::strcmp(encodingId, kScrambledBodyId) == 0) {
        // The scrambler stops at the body's first NUL, as it did when the body ended the string.
        w.at[w.count] = '\0';
        EncodeText(bodyStart, 0, 0, 0);
    }
    w.Put(',');
    w.count += SignatureBlock(signature, w.at + w.count);
    // The checksum covers what stands before "10=", including the comma ahead of it.
    const std::size_t checked = w.count;
    w.Put("10=");
    EnvelopeChecksumInto(out.data(), checked, w.at + w.count); // its NUL goes where the ',' does
    w.count += 3;
    w.Put(',');
    out.resize(w.count);
}

void BodyKind(std::string_view body, int& category, int& function)
{
    // An absent or non-numeric field gives 0.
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
        // Only a field that starts with "47=" is masked, and its length is kept: "1=9;47=abc;5=x"
        // becomes "1=9;47=***;5=x".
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
            // Seven is the length of "1=13;2="; the character behind it decides, and the tests
            // below are not reached.
            const std::size_t after = chunk + 7;
            return after < body.size() && (body[after] == '1' || body[after] == '3');
        }
        if (messageType == 'H' || Holds(body, "1=8;2=8;"))
            return true;
    }
    // With log type 0 such a body is logged only when it also holds a field 59 behind a ';'.
    if (logType == 0 && Holds(body, "1=2;2=5;"))
        return Holds(body, ";59=");
    return true;
}

// ---------------------------------------------------------------------------------------------

TParseFix::TParseFix() : callback_(&TParseFix::PassBody), context_(this)
{
    // TakeOutFIX compares against exactly eight characters, so a version of another length would
    // need its beginLength changed as well.
    std::snprintf(beginPattern_, sizeof beginPattern_, "8=%s", kFixVersion);
    std::snprintf(endPattern_, sizeof endPattern_, "%s10=", ",");
    buffer_[0] = '\0';
}

// Stands in when no callback is set, so callback_ is never null and can be called without a test.
void TParseFix::PassBody(void*, TParseFix*, char*, int) { }

void TParseFix::SetBodyCallback(TBodyCallback callback, void* context)
{
    callback_ = callback ? callback : &TParseFix::PassBody;
    context_ = callback ? context : this;
}

// Forgets a half-received envelope; the callback and the dropped count stay.
void TParseFix::Reset()
{
    fill_ = 0;
    buffer_[0] = '\0';
}

// fill_ and buffer_ carry over between calls, so an envelope may arrive in pieces of whatever
// size. While fill_ is below eight the begin pattern is still being matched.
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
            // Capped so that fill_ stops at BufferSize; the NUL behind it then needs one byte more
            // than that in buffer_.
            if (run > BufferSize - fill_)
                run = BufferSize - fill_;
            // An empty run means the next byte is a comma, which goes through the single-byte path
            // below, where the end is tested.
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
            // Example: after "8=F" an '8' arrives where 'I' is due; it is kept as a first byte, so
            // "8=F8=FIX4.3" still finds its envelope.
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
        // The end is ",10=", three characters and a comma, eight bytes in all, so the pattern is
        // looked for eight bytes back from the fill.
        if (fill_ >= 10 && c == ',' && std::memcmp(buffer_ + fill_ - 8, endPattern_, 4) == 0) {
            const std::size_t whole = fill_;
            // Cleared before the split, so that collection starts afresh even when the callback
            // throws.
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
    // Cleared first, so that nothing from the envelope before shows through when a field is
    // absent.
    messageType_ = 0;
    encodingId_[0] = '\0';
    bodyLength_ = 0;
    body_ = nullptr;
    if (!buffer || count < 8)
        return;
    // The checksum field ",10=ccc," closes the envelope; the body must end before it.
    const char* const end = buffer + count;
    // Points at the '1' of "10=", so the NUL put behind a body that uses all the room still lands
    // inside the buffer.
    const char* const limit = count >= 8 ? end - 7 : buffer;
    char* p = buffer;
    while (p < limit) {
        // The tag: digits up to '='.
        long tag = 0;
        bool digits = false;
        while (p < limit && *p != '=' && *p != ',') {
            // The bound keeps a long run of digits from overflowing tag.
            if (*p >= '0' && *p <= '9' && tag < 100000) {
                tag = tag * 10 + (*p - '0');
                digits = true;
            }
            ++p;
        }
        // A field without '=' makes the envelope unreadable: it is counted as dropped and no
        // callback follows.
        if (p >= limit || *p != '=') {
            ++dropped_;
            return;
        }
        ++p;
        if (digits && tag == 355) {
            // The body is taken by the length from field 354, not up to a comma, so it may hold
            // commas itself. Field 354 therefore has to come before 355.
            const std::size_t room = static_cast<std::size_t>(limit - p);
            if (bodyLength_ < 0 || static_cast<std::size_t>(bodyLength_) > room) {
                ++dropped_;
                body_ = nullptr;
                return;
            }
            body_ = p;
            // Overwrites the byte behind the body, normally its closing comma, because EncodeText
            // is given no length.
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
            // An id too long for the array is cut, leaving room for the NUL.
            const std::size_t n = valueLength < sizeof encodingId_ - 1 ? valueLength : sizeof encodingId_ - 1;
            std::memcpy(encodingId_, value, n);
            encodingId_[n] = '\0';
        } else if (tag == 354) {
            long length = 0;
            // Ends once the value passes 100000, so it fits 32 bits; a length beyond the room is
            // refused at field 355.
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
    // The body points into the collecting buffer, so the callback must copy what it wants to keep:
    // the next bytes taken in overwrite it.
    callback_(context_, this, body_, bodyLength_);
}

} // namespace orderwire
