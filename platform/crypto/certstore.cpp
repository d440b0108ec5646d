/*
 * Reads X.509 certificates and their private keys from PKCS#12 and PEM files with OpenSSL, and
 * signs or verifies detached CMS messages with them. ReadCertificateStore walks a folder and
 * passes each accepted file to LoadFile, while OpenKeyFile opens one named file and reports why it
 * failed; both hand the raw OpenSSL objects to MakeData, which wraps them in the shared Data
 * behind every StoreCertificate. OpenSSL's per-thread error queue is shared state: the loading and
 * verifying paths empty it, so that the text SignDetached takes after a failure belongs to that
 * signing alone.
 */
#include "platform/crypto/certstore.h"

#include "platform/core/folders.h"
#include "platform/crypto/storedsecret.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

// Owns one certificate and, when present, its key; both are freed here when the last
// StoreCertificate sharing this object goes away. It is handled through shared_ptr because copying
// the struct itself would copy the raw pointers and free them twice. The subject and the dates are
// worked out once in MakeData, so their accessors only return stored values.
struct StoreCertificate::Data {
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    std::string subject;
    std::vector<std::pair<std::string, std::string>> entries;
    std::int64_t notBefore = 0;
    std::int64_t notAfter = 0;
    std::string fileName;
    ~Data()
    {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

namespace {

// Converts with timegm, since ASN1_TIME_to_tm yields UTC; mktime would shift the result by the
// local time zone. A missing or unreadable time gives 0, which cannot be told apart from
// 1970-01-01.
std::int64_t Seconds(const ASN1_TIME* t)
{
    struct tm tm { };
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return 0;
    return static_cast<std::int64_t>(timegm(&tm));
}

// Entries stored as C=TW, O=X, CN=Y give the text "CN=Y, O=X, C=TW", while the optional entries
// list keeps the stored order. Values go into the text unescaped, so a value that contains ", "
// can only be told apart through entries.
std::string RenderSubject(X509_NAME* name, std::vector<std::pair<std::string, std::string>>* entries = nullptr)
{
    std::string out;
    if (entries) {
        entries->clear();
        for (int i = 0; i < X509_NAME_entry_count(name); ++i) {
            X509_NAME_ENTRY* e = X509_NAME_get_entry(name, i);
            const int nid = OBJ_obj2nid(X509_NAME_ENTRY_get_object(e));
            unsigned char* utf8 = nullptr;
            const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(e));
            // A type OpenSSL does not know gets an empty short name here, whereas the text below
            // shows its dotted number. A value that cannot be converted to UTF-8 becomes an empty
            // string, so the entry count still matches the certificate.
            entries->emplace_back(nid != NID_undef ? OBJ_nid2sn(nid) : "",
                                  n > 0 ? std::string(reinterpret_cast<const char*>(utf8), static_cast<std::size_t>(n))
                                        : std::string());
            OPENSSL_free(utf8);
        }
    }
    for (int i = X509_NAME_entry_count(name) - 1; i >= 0; --i) {
        X509_NAME_ENTRY* e = X509_NAME_get_entry(name, i);
        const int nid = OBJ_obj2nid(X509_NAME_ENTRY_get_object(e));
        const char* sn = nid != NID_undef ? OBJ_nid2sn(nid) : nullptr;
        char oid[80] = {};
        if (!sn) {
            OBJ_obj2txt(oid, sizeof oid, X509_NAME_ENTRY_get_object(e), 1);
            sn = oid;
        }
        unsigned char* utf8 = nullptr;
        const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(e));
        if (!out.empty())
            out += ", ";
        out += sn;
        out += '=';
        if (n > 0)
            out.append(reinterpret_cast<const char*>(utf8), static_cast<std::size_t>(n));
        OPENSSL_free(utf8);
    }
    return out;
}

// True when the effective user owns the item and neither group nor others have write permission:
// mode 0755 passes, 0775 does not.
bool SafeOwner(const struct stat& st)
{
    return st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Sets no size limit and reports no error: a file that cannot be opened comes back as an empty
// string, which the callers' parsers then reject. ReadCertificateStore therefore checks a
// certificate file's size before LoadFile gets here.
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool EndsWith(const std::string& s, const char* tail)
{
    const std::size_t n = std::char_traits<char>::length(tail);
    if (s.size() < n)
        return false;
    // Only the name's characters are lowered, so tail must be given in lower case: "My.P12"
    // matches ".p12", but nothing could match ".P12".
    return std::equal(s.end() - static_cast<std::ptrdiff_t>(n), s.end(), tail,
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The certificate and key of one file; false (nothing taken) when it holds no certificate.
bool LoadFile(const std::string& folder, const std::string& name, X509*& cert, EVP_PKEY*& key, std::string& why)
{
    const std::string path = folder + name;
    const std::string bytes = ReadWhole(path);
    // The BIO reads straight from bytes without copying, so bytes must outlive it. The cast to int
    // cannot overflow because the caller has already refused files above MaxKeyFileBytes.
    BIO* bio = BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size()));
    if (!bio) {
        why = "記憶體不足";
        return false;
    }
    if (EndsWith(name, ".p12") || EndsWith(name, ".pfx")) {
        PKCS12* p12 = d2i_PKCS12_bio(bio, nullptr);
        BIO_free(bio);
        if (!p12) {
            why = "不是 PKCS#12 憑證檔（檔案損壞或格式不符）";
            ERR_clear_error();
            return false;
        }
        std::string password;
        struct stat st { };
        const std::string passPath = path + ".pass";
        // Without a .pass file that meets the ownership rule the password stays empty, and the
        // certificate file is still tried with that.
        if (stat(passPath.c_str(), &st) == 0 && SafeOwner(st)) {
            std::string stored = ReadWhole(passPath);
            // Line ends left by an editor are not part of the stored secret and are removed before
            // it is decoded.
            while (!stored.empty() && (stored.back() == '\n' || stored.back() == '\r'))
                stored.pop_back();
            password = UnprotectStoredSecret(stored);
            std::fill(stored.begin(), stored.end(), '\0');
        }
        const bool ok = PKCS12_parse(p12, password.c_str(), &key, &cert, nullptr) == 1;
        std::fill(password.begin(), password.end(), '\0');
        PKCS12_free(p12);
        if (!ok || !cert) {
            why = "密碼不符，無法開啟此 PKCS#12 憑證檔";
            ERR_clear_error();
            return false;
        }
    } else {
        cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
        if (!cert) {
            BIO_free(bio);
            why = "檔案中沒有憑證（檔案損壞或格式不符）";
            ERR_clear_error();
            return false;
        }
        // The key may stand before or after the certificate.
        BIO_reset(bio);
        // Giving a passphrase argument and no callback makes OpenSSL use that text instead of
        // prompting on the terminal, which would block a program with a window. A missing key, or
        // one that does not open, leaves key null and the certificate is still accepted.
        key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, const_cast<char*>(""));
        BIO_free(bio);
        ERR_clear_error();
    }
    // A key that does not belong to the certificate is dropped and the certificate kept, so HasKey
    // is true only for a pair that can really sign together.
    if (key && X509_check_private_key(cert, key) != 1) {
        EVP_PKEY_free(key);
        key = nullptr;
        ERR_clear_error();
    }
    return true;
}

// Takes ownership of cert and key, so callers must not free them afterwards. cert must not be
// null; key may be.
std::shared_ptr<StoreCertificate::Data> MakeData(X509* cert, EVP_PKEY* key, const std::string& name)
{
    auto data = std::make_shared<StoreCertificate::Data>();
    data->cert = cert;
    data->key = key;
    data->subject = RenderSubject(X509_get_subject_name(cert), &data->entries);
    data->notBefore = Seconds(X509_get0_notBefore(cert));
    data->notAfter = Seconds(X509_get0_notAfter(cert));
    data->fileName = name;
    return data;
}

// A library context with the legacy provider beside the default one, for PKCS#12 files written
// with RC2 or 3DES; the process's own context is left as it is.
OSSL_LIB_CTX* LegacyContext()
{
    // Built on the first call and kept for the life of the process. A failure is remembered as
    // well: later calls return null without trying again, so callers must test the result.
    static OSSL_LIB_CTX* ctx = [] {
        OSSL_LIB_CTX* c = OSSL_LIB_CTX_new();
        // The default provider has to be loaded by name, because OpenSSL stops loading it on its
        // own once another provider has been loaded into a context. With "legacy" alone, common
        // algorithms such as AES and SHA-256 would be missing.
        if (c && (!OSSL_PROVIDER_load(c, "legacy") || !OSSL_PROVIDER_load(c, "default"))) {
            OSSL_LIB_CTX_free(c);
            c = nullptr;
        }
        ERR_clear_error();
        return c;
    }();
    return ctx;
}

// Parses p12 in the thread's current default context; the certificate and key re-encoded so that
// they belong to the process's own context.
bool ParsePkcs12(const std::string& bytes, const std::string& password, OSSL_LIB_CTX* ctx, X509*& cert, EVP_PKEY*& key)
{
    // The default context is a per-thread setting, so the previous one must be put back on every
    // path. That is why nothing returns before the restore below, and failures are carried in ok
    // and certDer instead. A null ctx means parsing in the context already in force.
    OSSL_LIB_CTX* previous = ctx ? OSSL_LIB_CTX_set0_default(ctx) : nullptr;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    PKCS12* p12 = d2i_PKCS12(nullptr, &p, static_cast<long>(bytes.size()));
    X509* c = nullptr;
    EVP_PKEY* k = nullptr;
    STACK_OF(X509)* others = nullptr;
    const bool ok = p12 && PKCS12_parse(p12, password.c_str(), &k, &c, &others) == 1;
    PKCS12_free(p12);
    // A file without a key keeps its certificate among the others.
    if (ok && !c && others && sk_X509_num(others) > 0)
        c = sk_X509_shift(others);
    // sk_X509_shift has already taken c off the stack, so freeing the stack with its remaining
    // certificates leaves c valid.
    sk_X509_pop_free(others, X509_free);
    std::string certDer, keyDer;
    if (ok && c) {
        unsigned char* out = nullptr;
        if (const int n = i2d_X509(c, &out); n > 0)
            certDer.assign(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
        OPENSSL_free(out);
        out = nullptr;
        if (k)
            if (const int n = i2d_PrivateKey(k, &out); n > 0)
                keyDer.assign(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
        // Wipes the encoded private key before releasing it. keyDer has the length of that buffer,
        // or 0 when no key was encoded.
        OPENSSL_clear_free(out, keyDer.size());
    }
    X509_free(c);
    EVP_PKEY_free(k);
    if (ctx)
        OSSL_LIB_CTX_set0_default(previous);
    // Returns with the caller's cert and key untouched, so OpenKeyFile can call again with the
    // same variables and another context.
    if (!ok || certDer.empty())
        return false;
    const unsigned char* cp = reinterpret_cast<const unsigned char*>(certDer.data());
    cert = d2i_X509(nullptr, &cp, static_cast<long>(certDer.size()));
    if (!keyDer.empty()) {
        const unsigned char* kp = reinterpret_cast<const unsigned char*>(keyDer.data());
        key = d2i_AutoPrivateKey(nullptr, &kp, static_cast<long>(keyDer.size()));
        OPENSSL_cleanse(keyDer.data(), keyDer.size());
    }
    return cert != nullptr;
}

} // namespace

// Checks run from cheap to costly: path, size, PKCS#12 structure, password, then contents. out
// holds a certificate for Ok and NoKey and is empty for every other outcome.
KeyFileOutcome OpenKeyFile(const std::string& path, const std::string& password, std::optional<StoreCertificate>& out)
{
    out.reset();
    ERR_clear_error();
    struct stat st { };
    if (path.empty() || stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR || path.empty() ? KeyFileOutcome::Missing
                                                                   : KeyFileOutcome::Unreadable;
    // Unlike the lstat in ReadCertificateStore, stat follows links, so a link to a regular file is
    // accepted. Testing the type before opening keeps a named pipe from blocking the read.
    if (!S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > MaxKeyFileBytes)
        return KeyFileOutcome::Unreadable;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return KeyFileOutcome::Unreadable;
    // One byte more than the limit is requested, so a file that grew after stat is noticed: the
    // limit is 262144 bytes, and reading 262145 means it is too large.
    std::string bytes(MaxKeyFileBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > MaxKeyFileBytes || in.bad())
        return KeyFileOutcome::Unreadable;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    PKCS12* p12 = d2i_PKCS12(nullptr, &p, static_cast<long>(bytes.size()));
    if (!p12) {
        ERR_clear_error();
        return KeyFileOutcome::Malformed;
    }
    // A file with a MAC tells a wrong password from a damaged file.
    const bool macWrong = PKCS12_mac_present(p12) && PKCS12_verify_mac(p12, password.c_str(), -1) != 1 &&
        !(password.empty() && PKCS12_verify_mac(p12, nullptr, 0) == 1);
    PKCS12_free(p12);
    ERR_clear_error();
    if (macWrong)
        return KeyFileOutcome::WrongPassword;
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    if (!ParsePkcs12(bytes, password, nullptr, cert, key)) {
        ERR_clear_error();
        // The legacy context is created only when the ordinary parse has failed, so the legacy
        // provider is not loaded until a file may need it.
        if (!LegacyContext() || !ParsePkcs12(bytes, password, LegacyContext(), cert, key)) {
            ERR_clear_error();
            return KeyFileOutcome::Malformed;
        }
    }
    ERR_clear_error();
    if (key && X509_check_private_key(cert, key) != 1) {
        EVP_PKEY_free(key);
        key = nullptr;
        ERR_clear_error();
    }
    const std::size_t slash = path.rfind('/');
    // Keeps only the last part of the path, so "/a/b/my.p12" is stored as "my.p12"; a path without
    // a slash is stored whole.
    out.emplace(MakeData(cert, key, slash == std::string::npos ? path : path.substr(slash + 1)));
    return key ? KeyFileOutcome::Ok : KeyFileOutcome::NoKey;
}

std::optional<StoreCertificate> CertificateFromDer(const std::string& der)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    X509* cert = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
    ERR_clear_error();
    if (!cert)
        return std::nullopt;
    // With no key and an empty file name, HasKey is false and SignDetached refuses this
    // certificate.
    return StoreCertificate(MakeData(cert, nullptr, {}));
}

// The signature is checked with a certificate carried inside the message, as none is supplied from
// outside. True therefore says that content matches that certificate's key, not who the signer is.
// signerDer is left unchanged when verification fails.
bool VerifyDetached(const std::string& der, const std::string& content, std::string* signerDer)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    CMS_ContentInfo* cms = d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(der.size()));
    bool ok = false;
    if (cms) {
        BIO* in = BIO_new_mem_buf(content.data(), static_cast<int>(content.size()));
        ok = in && CMS_verify(cms, nullptr, nullptr, in, nullptr, CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY) == 1;
        BIO_free(in);
        if (ok && signerDer) {
            // The signer list is filled in by a successful CMS_verify, so it is asked for only
            // after one. The stack belongs to this function but its certificates belong to cms,
            // hence sk_X509_free below and not sk_X509_pop_free. With several signers, only the
            // first is reported.
            STACK_OF(X509)* signers = CMS_get0_signers(cms);
            signerDer->clear();
            if (signers && sk_X509_num(signers) > 0) {
                unsigned char* out = nullptr;
                if (const int n = i2d_X509(sk_X509_value(signers, 0), &out); n > 0)
                    signerDer->assign(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
                OPENSSL_free(out);
            }
            sk_X509_free(signers);
        }
    }
    CMS_ContentInfo_free(cms);
    ERR_clear_error();
    return ok;
}

// data must not be null, since the accessors dereference it unchecked. Copies of a
// StoreCertificate share the same Data.
StoreCertificate::StoreCertificate(std::shared_ptr<Data> data) : data_(std::move(data)) { }

const std::string& StoreCertificate::Subject() const
{
    return data_->subject;
}
std::int64_t StoreCertificate::NotBefore() const
{
    return data_->notBefore;
}
std::int64_t StoreCertificate::NotAfter() const
{
    return data_->notAfter;
}
bool StoreCertificate::HasKey() const
{
    return data_->key != nullptr;
}
const std::string& StoreCertificate::FileName() const
{
    return data_->fileName;
}
const std::vector<std::pair<std::string, std::string>>& StoreCertificate::SubjectEntries() const
{
    return data_->entries;
}

std::string StoreCertificate::SerialHex() const
{
    BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(data_->cert), nullptr);
    char* hex = bn ? BN_bn2hex(bn) : nullptr;
    std::string text = hex ? hex : "";
    OPENSSL_free(hex);
    BN_free(bn);
    // openssl writes an even number of digits ("0A", "1000").
    if (text.size() % 2 != 0 && !text.starts_with('-'))
        text.insert(text.begin(), '0');
    return text;
}

std::string StoreCertificate::Der() const
{
    unsigned char* out = nullptr;
    const int n = i2d_X509(data_->cert, &out);
    std::string der =
        n > 0 ? std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n)) : std::string();
    OPENSSL_free(out);
    return der;
}

// Builds the message in steps: an empty structure, the signer, the signing time, then CMS_final,
// which digests content and signs. Each step runs only while ok holds, so cms is freed in one
// place. On failure der stays empty and error has a text.
bool StoreCertificate::SignDetached(const std::string& content, CmsDigest digest, std::int64_t signingTime,
                                    std::string& der, std::string& error) const
{
    der.clear();
    ERR_clear_error();
    if (!data_->key) {
        error = "the certificate has no private key";
        return false;
    }
    // CMS_PARTIAL postpones signing so that the time attribute can still be added. CMS_DETACHED
    // leaves content out of the message, CMS_BINARY keeps its line ends from being rewritten, and
    // CMS_NOSMIMECAP omits the S/MIME capabilities attribute.
    const unsigned flags = CMS_PARTIAL | CMS_DETACHED | CMS_BINARY | CMS_NOSMIMECAP;
    CMS_ContentInfo* cms = CMS_sign(nullptr, nullptr, nullptr, nullptr, flags);
    bool ok = cms != nullptr;
    CMS_SignerInfo* si = nullptr;
    if (ok) {
        const EVP_MD* md = digest == CmsDigest::Sha1 ? EVP_sha1() : EVP_sha256();
        // The signer takes its own references, so the certificate and key still belong to Data. si
        // itself is part of cms and is not freed separately.
        si = CMS_add1_signer(cms, data_->cert, data_->key, md, flags);
        ok = si != nullptr;
    }
    if (ok) {
        // The time of this signature, not the time the library was set up.
        ASN1_TIME* when = ASN1_TIME_set(nullptr, static_cast<time_t>(signingTime));
        // This must come before CMS_final, because signed attributes are covered by the signature;
        // OpenSSL would otherwise add the current time itself. when->type passes on the encoding
        // ASN1_TIME_set chose: UTCTime through 2049, GeneralizedTime after that.
        ok = when && CMS_signed_add1_attr_by_NID(si, NID_pkcs9_signingTime, when->type, when, -1) == 1;
        ASN1_TIME_free(when);
    }
    if (ok) {
        BIO* in = BIO_new_mem_buf(content.data(), static_cast<int>(content.size()));
        ok = in && CMS_final(cms, in, nullptr, flags) == 1;
        BIO_free(in);
    }
    if (ok) {
        unsigned char* out = nullptr;
        const int n = i2d_CMS_ContentInfo(cms, &out);
        ok = n > 0;
        if (ok)
            der.assign(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
        OPENSSL_free(out);
    }
    CMS_ContentInfo_free(cms);
    if (!ok) {
        error = TakeOpenSslErrorText();
        if (error.empty())
            error = "signing failed";
    }
    return ok;
}

std::string PersonalStoreFolder()
{
    return UserDataFolder() + "certstore/My/";
}

StoreReadResult ReadCertificateStore(const std::string& folderIn)
{
    StoreReadResult r;
    std::string folder = folderIn;
    // An empty name stays empty, so stat fails and the result is an empty store; adding the slash
    // would have read the root folder.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    struct stat st { };
    if (stat(folder.c_str(), &st) != 0)
        return r; // no store yet: nothing to choose from
    if (!S_ISDIR(st.st_mode)) {
        r.error = ENOTDIR;
        return r;
    }
    // The folder is checked as well as the files, because anyone who can write to it can replace a
    // file whatever that file's own mode is.
    if (!SafeOwner(st)) {
        r.error = EACCES;
        r.skipped.push_back(folder + "：資料夾不屬於使用者本人，或其他人可以寫入");
        return r;
    }
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        r.error = errno;
        return r;
    }
    std::vector<std::string> names;
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (EndsWith(name, ".p12") || EndsWith(name, ".pfx") || EndsWith(name, ".pem") || EndsWith(name, ".crt"))
            names.push_back(name);
    }
    closedir(dir);
    // readdir gives no fixed order. Sorting compares bytes, so "B.p12" comes before "a.pem".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        struct stat fs { };
        // lstat does not follow links, so a symbolic link is skipped even when its target is a
        // regular file of the user.
        if (lstat((folder + name).c_str(), &fs) != 0 || !S_ISREG(fs.st_mode) || !SafeOwner(fs)) {
            r.skipped.push_back(name + "：不是使用者本人的一般檔案，或其他人可以寫入");
            continue;
        }
        if (static_cast<std::size_t>(fs.st_size) > MaxKeyFileBytes) {
            r.skipped.push_back(name + "：檔案過大，不是憑證檔");
            continue;
        }
        X509* cert = nullptr;
        EVP_PKEY* key = nullptr;
        std::string why;
        if (!LoadFile(folder, name, cert, key, why)) {
            r.skipped.push_back(name + "：" + why);
            continue;
        }
        // A certificate without a usable key is listed too; callers that want to sign must ask
        // HasKey.
        r.certificates.emplace_back(MakeData(cert, key, name));
    }
    return r;
}

std::string TakeOpenSslErrorText()
{
    std::string text;
    // ERR_get_error removes the oldest entry each time, so the texts appear in the order the
    // errors occurred and the queue ends up empty.
    while (unsigned long e = ERR_get_error()) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        if (!text.empty())
            text += "; ";
        text += buf;
    }
    return text;
}

std::string Base64OneLine(const std::string& bytes)
{
    // Every 3 bytes, or part of 3, become 4 characters, and EVP_EncodeBlock adds a terminating
    // zero: 5 bytes need 4 * 2 + 1 = 9. The resize below drops that zero and leaves 8 characters;
    // empty input gives an empty string.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

} // namespace plat
