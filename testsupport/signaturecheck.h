// The servers' check of a signed order envelope: after the body come 93 (the signature's length),
// 89 (the signature: one line of Base64 of a detached CMS SignedData) and 88, 6001, 6004 and 6002
// where the sender has them. The signature must verify over the UTF-16LE or the code page 950 bytes of the signed text: the
// body itself, or the text rebuilt from 6002 (the field values or the fixed-width line).
#pragma once

#include <map>
#include <string>

namespace plat::test {

struct SignatureCheck {
    bool isSigned = false; // the envelope carries 93
    bool ok = false; // 93 is the length of 89 and 89 verifies
    std::map<int, std::string> tags; // 93, 89, 88, 6001, 6004, 6002 as sent
    std::string why; // what failed
};

// envelope: as it came; body: the restored body.
SignatureCheck CheckEnvelopeSignature(const std::string& envelope, const std::string& body);

} // namespace plat::test
