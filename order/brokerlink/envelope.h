// The order server's envelope: comma-separated tag=value fields in a fixed order whose field
// 355 carries the body (semicolon-separated tag=value pairs). Building wraps, scrambles and
// checksums an outbound body; TParseFix cuts envelopes out of the inbound byte stream, splits
// each into its header values and body and restores a scrambled body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orderwire {

inline constexpr char kFixVersion[] = "FIX4.3";
inline constexpr char kSender[] = "KVTR";
// Tag 347 value of a scrambled body; BrokerLink always sends it.
inline constexpr char kScrambledBodyId[] = "KVT0002";
inline constexpr char kSourceMark[] = "94=AKVT;";
// Bytes of an envelope without body and signature block for a 347 value of this length.
std::size_t EnvelopeOverhead(const char* encodingId);

// The optional signature block of a signed command; null or empty texts are left out.
struct TSignatureBlock {
    const char* Signature = nullptr; // 93 (its length) and 89
    const char* CertText = nullptr; // 88
    const char* CaCode = nullptr; // 6001
    const char* FieldNames = nullptr; // 6004
    const char* SentCopy = nullptr; // 6002
};

// True when the body lacks ";94=" and so gets the source mark appended.
bool NeedsSourceMark(std::string_view body);

// Writes the whole envelope of body into out (replacing its content): the source mark when
// needed, the body scrambled when encodingId is kScrambledBodyId, timeText ("hhnnss") as tag 52
// and the checksum. The caller's body is not touched.
void BuildEnvelope(std::string& out, std::string_view body, const char* encodingId, const char* timeText,
                   const TSignatureBlock* signature = nullptr);

// Category 1 and function 2 of a body (0 when absent or not numeric), read without changing it.
void BodyKind(std::string_view body, int& category, int& function);
// A log-in request (category 9, function 1), whose tag 47 holds the password.
bool IsLoginBody(std::string_view body);
// A copy of body with the value of every tag 47 replaced by as many asterisks.
std::string MaskPassword(std::string_view body);

// Whether a received body goes to the Recv log: compressed chunks (13-2) never; symbol
// downloads (2-5) without ";59=" only when logType is not 0. socketStream adds the rules that
// apply to bodies of the socket stream only (envelope type H and the server time message).
bool ShouldLogReceivedBody(std::string_view body, char messageType, int logType, bool socketStream);

// ---------------------------------------------------------------------------------------------

class TParseFix;
// Called with each whole body: NUL-terminated at length, valid only until the next byte is fed.
using TBodyCallback = void (*)(void* context, TParseFix* scanner, char* body, int length);

class TParseFix {
public:
    static constexpr std::size_t BufferSize = 3072;

    TParseFix();
    TParseFix(const TParseFix&) = delete;
    TParseFix& operator=(const TParseFix&) = delete;

    void SetBodyCallback(TBodyCallback callback, void* context);
    // Forgets a partly collected envelope: the next byte is scanned as if nothing came before.
    void Reset();

    // Feeds received bytes in order; may run the body callback any number of times. Bytes
    // outside an envelope are skipped; an envelope longer than the buffer is dropped.
    void TakeOutFIX(const char* bytes, std::size_t count);
    // Splits one whole envelope held in buffer (count bytes, ending ",10=ccc,"): reads 35, 347
    // and 354, restores a scrambled body and calls the callback. An envelope whose body length
    // passes its end, or which has no 355, is dropped.
    void SplitEnvelope(char* buffer, std::size_t count);

    // Values of the last split envelope.
    char MessageType() const { return messageType_; }
    const char* EncodingId() const { return encodingId_; }
    std::int32_t BodyLength() const { return bodyLength_; }
    const char* Body() const { return body_; }
    std::size_t FillCount() const { return fill_; }
    // Envelopes dropped because they were malformed or overran the buffer.
    std::uint64_t DroppedEnvelopes() const { return dropped_; }

private:
    static void PassBody(void* context, TParseFix* scanner, char* body, int length);

    char beginPattern_[10];
    char endPattern_[10];
    std::size_t fill_ = 0;
    char buffer_[BufferSize + 1];
    std::int32_t bodyLength_ = 0;
    char* body_ = nullptr;
    char messageType_ = 0;
    char encodingId_[16] = {};
    TBodyCallback callback_;
    void* context_;
    std::uint64_t dropped_ = 0;
};

} // namespace orderwire
