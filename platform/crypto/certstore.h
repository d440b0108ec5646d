// The user's personal certificate store ("My"): a folder of PKCS#12 files and of PEM files that
// hold a certificate and, beside it, its private key. Certificates are read and signed with here;
// nothing of a key leaves this file.
#pragma once

#include "platform/core/export.h"

#include <cstdint>
#include <memory>
#include <string>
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
    // One line for each file that was skipped and why (never a key or password).
    std::vector<std::string> skipped;
};

// $XDG_DATA_HOME/vantoro/certstore/My/
PLAT_API std::string PersonalStoreFolder();
// Every certificate of the folder in file-name order. A missing folder is an empty store. The
// folder and its files must belong to the user and must not be writable by group or others;
// files that are not are skipped. A PKCS#12 file opens with an empty password, or with the one
// kept beside it in "<file>.pass" in the stored-secret form.
PLAT_API StoreReadResult ReadCertificateStore(const std::string& folder);

// The OpenSSL error queue as one text (emptied); "" when it holds nothing.
PLAT_API std::string TakeOpenSslErrorText();
// Base64 on one line, without line breaks.
PLAT_API std::string Base64OneLine(const std::string& bytes);

} // namespace plat
