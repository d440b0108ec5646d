// The user's certificate store as the signing library types 11 and 12 use it: the certificate is
// chosen from the personal store by words of its subject, and texts are signed as detached CMS
// signatures in one line of Base64. Results are 32-bit codes in the manner of COM results.
#pragma once

#include "order/brokerlink/signerrortexts.h"
#include "platform/crypto/certstore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TCapiCom {
public:
    // The wrapper's own codes.
    static constexpr std::int32_t NoSubject = static_cast<std::int32_t>(0x80881001);
    static constexpr std::int32_t NoCertificate = static_cast<std::int32_t>(0x80881002);
    static constexpr std::int32_t AccessDenied = static_cast<std::int32_t>(0x80070005);
    static constexpr std::int32_t NoPrivateKey = static_cast<std::int32_t>(0x80880211); // CERTIFICATE_NO_PRIVATE_KEY
    static constexpr std::int32_t NotSigned = static_cast<std::int32_t>(0x80880262); // SIGN_NOT_SIGNED

    // storeFolder empty: the user's personal store.
    TCapiCom(signtexts::TextSource texts, std::string storeFolder = {},
             plat::CmsDigest digest = plat::CmsDigest::Sha256);

    // Re-selects only when the filter differs from the last one.
    void SetSubjectFilter(const std::string& filter);
    // True when a certificate is chosen and the store could be opened.
    bool SelectCertificate(const std::string& filter);
    // 0 with the signature (Base64 of the DER) of the UTF-16LE content; else the error.
    // signingTime in seconds since 1970 UTC, taken by the caller for this signature.
    std::int32_t SignText(const std::string& utf16le, std::int64_t signingTime, std::string& signature);
    // The first non-zero of the selection and creation errors: what keeps SignText from signing.
    std::int32_t SelectionError() const { return creationError_ != 0 ? creationError_ : selectionError_; }
    // The first non-zero of the signing, selection and creation errors.
    std::int32_t GetErrorCode() const;
    const std::string& LastErrorText() const { return lastErrorText_; }
    // The store's files the last selection passed over and why ("<file>：<why>").
    const std::vector<std::string>& Skipped() const { return skipped_; }
    // The certificate chosen, when one is.
    const std::optional<plat::StoreCertificate>& Signer() const { return signer_; }

    // The filter split into words: commas, and outside double quotes blanks and control
    // characters, separate them; a quoted part is one word ("" inside stands for ").
    static std::vector<std::string> SplitWords(const std::string& filter);
    // How many times the store was read, for callers that must not read it needlessly.
    int StoreReads() const { return storeReads_; }

private:
    void Record(int trace, std::int32_t code, int format, const std::string& detail);

    signtexts::TextSource texts_;
    std::string folder_;
    plat::CmsDigest digest_;
    std::int32_t creationError_ = 0;
    std::int32_t selectionError_ = 0;
    std::int32_t signingError_ = 0;
    std::string filter_;
    bool filterSet_ = false;
    std::string lastErrorText_;
    std::vector<std::string> skipped_;
    std::optional<plat::StoreCertificate> signer_;
    int storeReads_ = 0;
};
