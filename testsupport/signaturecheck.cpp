#include "testsupport/signaturecheck.h"

#include "platform/core/textcodec.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <vector>

namespace plat::test {

namespace {

// What BrokerLink appends to the bodies it sends; whether it was signed depends on the sender.
constexpr char kSenderMark[] = "94=AKVT;";

std::string Utf16Le(const std::string& cp950)
{
    std::string bytes;
    for (char16_t c : plat::Cp950ToUtf16(cp950)) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

bool Decode64(const std::string& text, std::string& der)
{
    der.assign(3 * text.size() / 4 + 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(der.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0)
        return false;
    std::size_t size = static_cast<std::size_t>(n);
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '=' && size > 0; --i)
        --size; // EVP_DecodeBlock counts the padding
    der.resize(size);
    return true;
}

bool Verifies(CMS_ContentInfo* cms, const std::string& content)
{
    BIO* in = BIO_new_mem_buf(content.data(), static_cast<int>(content.size()));
    const bool ok = CMS_verify(cms, nullptr, nullptr, in, nullptr, CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY) == 1;
    BIO_free(in);
    ERR_clear_error();
    return ok;
}

} // namespace

SignatureCheck CheckEnvelopeSignature(const std::string& envelope, const std::string& body)
{
    SignatureCheck r;
    // The signature block stands between the body's closing comma and the checksum; the body
    // itself may hold anything, so it is found from 93 on, whose value is the length of 89.
    const std::size_t at = envelope.find(",93=");
    const std::size_t end = envelope.rfind(",10=");
    if (at == std::string::npos || end == std::string::npos || end < at)
        return r;
    r.isSigned = true;
    std::size_t pos = at + 1;
    while (pos < end) {
        const std::size_t eq = envelope.find('=', pos);
        if (eq == std::string::npos || eq > end)
            break;
        const int tag = std::atoi(envelope.substr(pos, eq - pos).c_str());
        std::size_t stop;
        if (tag == 89 && r.tags.count(93))
            stop = eq + 1 + static_cast<std::size_t>(std::strtoul(r.tags[93].c_str(), nullptr, 10));
        else
            stop = envelope.find(',', eq + 1);
        if (stop == std::string::npos || stop > end)
            stop = end;
        r.tags[tag] = envelope.substr(eq + 1, stop - eq - 1);
        pos = stop + 1;
    }
    const std::string& sig = r.tags[89];
    if (r.tags[93] != std::to_string(sig.size()) || sig.empty()) {
        r.why = "93 is not the length of 89";
        return r;
    }
    std::string der;
    if (!Decode64(sig, der)) {
        r.why = "89 is not Base64";
        return r;
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    CMS_ContentInfo* cms = d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(der.size()));
    if (!cms) {
        ERR_clear_error();
        r.why = "89 is not a CMS structure";
        return r;
    }
    std::vector<std::string> texts{body};
    if (body.ends_with(kSenderMark))
        texts.push_back(body.substr(0, body.size() - (sizeof kSenderMark - 1)));
    if (r.tags.count(6002)) {
        const std::string& copy = r.tags[6002];
        texts.push_back(copy); // the fixed-width line as sent
        std::string values = copy; // the field values: '|' back to ',', then '^' back to '|'
        for (char& c : values)
            c = c == '|' ? ',' : c == '^' ? '|' : c;
        texts.push_back(values);
    }
    // Signed as UTF-16LE, or as the code page 950 bytes themselves.
    for (const std::string& t : texts)
        if (Verifies(cms, Utf16Le(t)) || Verifies(cms, t)) {
            r.ok = true;
            break;
        }
    if (!r.ok)
        r.why = "89 does not verify over the signed text";
    CMS_ContentInfo_free(cms);
    return r;
}

} // namespace plat::test
