// The user's personal certificate store ("My"): a folder of PKCS#12 files and of PEM files that
// hold a certificate and, beside it, its private key. Certificates are read and signed with here;
// nothing of a key leaves this file.
#pragma once

#include "platform/core/export.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

enum class CmsDigest { Sha256, Sha1 };

class PLAT_API StoreCertificate {
public:
    struct Data;
    explicit StoreCertificate(std::shared_ptr<Data> data);

    // "CN=…, OU=…, O=…, C=TW": the subject's entries from the last to the first, in UTF-8.
    const std::string& Subject() const;
    // Seconds since 1970-01-01 UTC.
    std::int64_t NotBefore() const;
    std::int64_t NotAfter() const;
    bool HasKey() const;
    const std::string& FileName() const;
    // The subject's entries from the first to the last, as (short name, UTF-8 value).
    const std::vector<std::pair<std::string, std::string>>& SubjectEntries() const;
    // The serial number in upper-case hexadecimal, as `openssl x509 -serial` writes it.
    std::string SerialHex() const;
    // The certificate itself, DER encoded.
    std::string Der() const;

    // A detached CMS SignedData over content, DER encoded: the signed attributes contentType,
    // messageDigest and signingTime (seconds since 1970 UTC), and the signer's certificate
    // alone. False with the OpenSSL error text in error.
    bool SignDetached(const std::string& content, CmsDigest digest, std::int64_t signingTime, std::string& der,
                      std::string& error) const;

private:
    std::shared_ptr<Data> data_;
};

struct StoreReadResult {
    // 0, or the system error (errno) that kept the folder from being read.
    int error = 0;
    std::vector<StoreCertificate> certificates;
    // One line for each file that was skipped and why, in Chinese for the user ("<file>：<why>";
    // never a key or password).
    std::vector<std::string> skipped;
};

// Files larger than this are refused unread (a certificate and its key take a few KB).
constexpr std::size_t MaxKeyFileBytes = 256 * 1024;

// $XDG_DATA_HOME/vantoro/certstore/My/
PLAT_API std::string PersonalStoreFolder();
// Every certificate of the folder in file-name order. A missing folder is an empty store. The
// folder and its files must belong to the user and must not be writable by group or others;
// files that are not are skipped. A PKCS#12 file opens with an empty password, or with the one
// kept beside it in "<file>.pass" in the stored-secret form. Files larger than MaxKeyFileBytes
// are skipped unread.
PLAT_API StoreReadResult ReadCertificateStore(const std::string& folder);

// How opening a certificate file ended.
enum class KeyFileOutcome { Ok, Missing, Unreadable, Malformed, WrongPassword, NoKey };

// Opens a PKCS#12 (.p12, .pfx) file with its password; files written with the old algorithms
// (RC2, 3DES) open through OpenSSL's legacy provider. Ok only with a certificate and its matching
// private key (NoKey: the file holds a certificate without one). The password is not kept.
PLAT_API KeyFileOutcome OpenKeyFile(const std::string& path, const std::string& password,
                                    std::optional<StoreCertificate>& out);

// A certificate (without key) from its DER; nothing when it is not one.
PLAT_API std::optional<StoreCertificate> CertificateFromDer(const std::string& der);

// A detached CMS SignedData (DER) verifies over content; the signer's certificate is not checked.
// The signer's certificate in signerDer when it does.
PLAT_API bool VerifyDetached(const std::string& der, const std::string& content, std::string* signerDer = nullptr);

// The OpenSSL error queue as one text (emptied); "" when it holds nothing.
PLAT_API std::string TakeOpenSslErrorText();
// Base64 on one line, without line breaks.
PLAT_API std::string Base64OneLine(const std::string& bytes);

} // namespace plat
