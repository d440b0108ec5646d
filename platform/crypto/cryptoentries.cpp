// libcrypto is loaded on the first call into it, not with this library. The quote and order links
// load this library at the program's start, and nothing calls a crypto function before the log-in
// window shows, so linking libcrypto would make every start pay for loading it (a few ms).
//
// Each libcrypto function that certstore.cpp and storedsecret.cpp call (by their own names, and
// through the headers' macros and inline functions: OPENSSL_free is CRYPTO_free, sk_X509_num is
// OPENSSL_sk_num, BIO_reset is BIO_ctrl) is defined here with the prototype its header declares,
// and passes its arguments on to the same function of the library, resolved once on its first
// call. The definitions are hidden: they are the callers' within this library only and stand in
// for libcrypto for nobody else in the process (Qt's TLS plug-in, programs that link libcrypto
// themselves). A function missing here fails the link (the library links with --no-undefined).
//
// A libcrypto that does not load or lacks one of these functions is a broken installation (a
// program linked with it would not have started at all): the first call says so on stderr and
// aborts.

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/cms.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/stack.h>
#include <openssl/x509.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr char kLibrary[] = "libcrypto.so.3";

[[noreturn]] void Broken(const char* what, const char* name)
{
    const char* why = ::dlerror();
    std::fprintf(stderr, "<CRYPTO> %s %s%s (%s)\n", kLibrary, what, name, why ? why : "unknown");
    std::abort();
}

void* Library()
{
    static void* const library = [] {
        void* l = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!l)
            Broken("did not load", "");
        return l;
    }();
    return library;
}

template <typename F>
F Entry(const char* name)
{
    void* const entry = ::dlsym(Library(), name);
    if (!entry)
        Broken("has no function ", name);
    return reinterpret_cast<F>(entry);
}

} // namespace

// name, of the parameters params, called on with args: a definition of libcrypto's function that
// calls the library's own.
#define CRYPTO_ENTRY(result, name, params, args)                                                                       \
    __attribute__((visibility("hidden"))) result name params                                                           \
    {                                                                                                                  \
        static const auto entry = Entry<decltype(&name)>(#name);                                                       \
        return entry args;                                                                                             \
    }

// (clang-format would read the types in these parameter lists as products.)
// clang-format off
extern "C" {

// asn1.h
CRYPTO_ENTRY(BIGNUM*, ASN1_INTEGER_to_BN, (const ASN1_INTEGER* ai, BIGNUM* bn), (ai, bn))
CRYPTO_ENTRY(int, ASN1_STRING_to_UTF8, (unsigned char** out, const ASN1_STRING* in), (out, in))
CRYPTO_ENTRY(void, ASN1_TIME_free, (ASN1_TIME* a), (a))
CRYPTO_ENTRY(ASN1_TIME*, ASN1_TIME_set, (ASN1_TIME* s, time_t t), (s, t))
CRYPTO_ENTRY(int, ASN1_TIME_to_tm, (const ASN1_TIME* s, struct tm* tm), (s, tm))

// bio.h
CRYPTO_ENTRY(long, BIO_ctrl, (BIO* bp, int cmd, long larg, void* parg), (bp, cmd, larg, parg))
CRYPTO_ENTRY(int, BIO_free, (BIO* a), (a))
CRYPTO_ENTRY(BIO*, BIO_new_mem_buf, (const void* buf, int len), (buf, len))

// bn.h
CRYPTO_ENTRY(char*, BN_bn2hex, (const BIGNUM* a), (a))
CRYPTO_ENTRY(void, BN_free, (BIGNUM* a), (a))

// cms.h
CRYPTO_ENTRY(void, CMS_ContentInfo_free, (CMS_ContentInfo* a), (a))
CRYPTO_ENTRY(CMS_ContentInfo*, d2i_CMS_ContentInfo, (CMS_ContentInfo** a, const unsigned char** in, long len),
             (a, in, len))
CRYPTO_ENTRY(int, i2d_CMS_ContentInfo, (const CMS_ContentInfo* a, unsigned char** out), (a, out))
CRYPTO_ENTRY(CMS_SignerInfo*, CMS_add1_signer,
             (CMS_ContentInfo* cms, X509* signer, EVP_PKEY* pk, const EVP_MD* md, unsigned int flags),
             (cms, signer, pk, md, flags))
CRYPTO_ENTRY(int, CMS_final, (CMS_ContentInfo* cms, BIO* data, BIO* dcont, unsigned int flags),
             (cms, data, dcont, flags))
CRYPTO_ENTRY(STACK_OF(X509)*, CMS_get0_signers, (CMS_ContentInfo* cms), (cms))
CRYPTO_ENTRY(CMS_ContentInfo*, CMS_sign,
             (X509* signcert, EVP_PKEY* pkey, STACK_OF(X509)* certs, BIO* data, unsigned int flags),
             (signcert, pkey, certs, data, flags))
CRYPTO_ENTRY(int, CMS_signed_add1_attr_by_NID, (CMS_SignerInfo* si, int nid, int type, const void* bytes, int len),
             (si, nid, type, bytes, len))
CRYPTO_ENTRY(int, CMS_verify,
             (CMS_ContentInfo* cms, STACK_OF(X509)* certs, X509_STORE* store, BIO* dcont, BIO* out,
              unsigned int flags),
             (cms, certs, store, dcont, out, flags))

// crypto.h
CRYPTO_ENTRY(void, CRYPTO_clear_free, (void* ptr, size_t num, const char* file, int line), (ptr, num, file, line))
CRYPTO_ENTRY(void, CRYPTO_free, (void* ptr, const char* file, int line), (ptr, file, line))
CRYPTO_ENTRY(int, CRYPTO_memcmp, (const void* in_a, const void* in_b, size_t len), (in_a, in_b, len))
CRYPTO_ENTRY(int, OPENSSL_buf2hexstr_ex,
             (char* str, size_t str_n, size_t* strlength, const unsigned char* buf, size_t buflen, const char sep),
             (str, str_n, strlength, buf, buflen, sep))
CRYPTO_ENTRY(void, OPENSSL_cleanse, (void* ptr, size_t len), (ptr, len))
CRYPTO_ENTRY(int, OPENSSL_hexstr2buf_ex,
             (unsigned char* buf, size_t buf_n, size_t* buflen, const char* str, const char sep),
             (buf, buf_n, buflen, str, sep))
CRYPTO_ENTRY(void, OSSL_LIB_CTX_free, (OSSL_LIB_CTX* ctx), (ctx))
CRYPTO_ENTRY(OSSL_LIB_CTX*, OSSL_LIB_CTX_new, (void), ())
CRYPTO_ENTRY(OSSL_LIB_CTX*, OSSL_LIB_CTX_set0_default, (OSSL_LIB_CTX* libctx), (libctx))

// err.h
CRYPTO_ENTRY(void, ERR_clear_error, (void), ())
CRYPTO_ENTRY(void, ERR_error_string_n, (unsigned long e, char* buf, size_t len), (e, buf, len))
CRYPTO_ENTRY(unsigned long, ERR_get_error, (void), ())

// evp.h, hmac.h, rand.h
CRYPTO_ENTRY(int, EVP_EncodeBlock, (unsigned char* t, const unsigned char* f, int n), (t, f, n))
CRYPTO_ENTRY(void, EVP_PKEY_free, (EVP_PKEY* pkey), (pkey))
CRYPTO_ENTRY(const EVP_MD*, EVP_sha1, (void), ())
CRYPTO_ENTRY(const EVP_MD*, EVP_sha256, (void), ())
CRYPTO_ENTRY(EVP_PKEY*, d2i_AutoPrivateKey, (EVP_PKEY** a, const unsigned char** pp, long length), (a, pp, length))
CRYPTO_ENTRY(int, i2d_PrivateKey, (const EVP_PKEY* a, unsigned char** pp), (a, pp))
CRYPTO_ENTRY(unsigned char*, HMAC,
             (const EVP_MD* evp_md, const void* key, int key_len, const unsigned char* data, size_t data_len,
              unsigned char* md, unsigned int* md_len),
             (evp_md, key, key_len, data, data_len, md, md_len))
CRYPTO_ENTRY(int, RAND_bytes, (unsigned char* buf, int num), (buf, num))

// objects.h
CRYPTO_ENTRY(const char*, OBJ_nid2sn, (int n), (n))
CRYPTO_ENTRY(int, OBJ_obj2nid, (const ASN1_OBJECT* o), (o))
CRYPTO_ENTRY(int, OBJ_obj2txt, (char* buf, int buf_len, const ASN1_OBJECT* a, int no_name), (buf, buf_len, a, no_name))

// pem.h
CRYPTO_ENTRY(EVP_PKEY*, PEM_read_bio_PrivateKey, (BIO* out, EVP_PKEY** x, pem_password_cb* cb, void* u),
             (out, x, cb, u))
CRYPTO_ENTRY(X509*, PEM_read_bio_X509, (BIO* out, X509** x, pem_password_cb* cb, void* u), (out, x, cb, u))

// pkcs12.h
CRYPTO_ENTRY(void, PKCS12_free, (PKCS12* a), (a))
CRYPTO_ENTRY(PKCS12*, d2i_PKCS12, (PKCS12** a, const unsigned char** in, long len), (a, in, len))
CRYPTO_ENTRY(PKCS12*, d2i_PKCS12_bio, (BIO* bp, PKCS12** p12), (bp, p12))
CRYPTO_ENTRY(int, PKCS12_mac_present, (const PKCS12* p12), (p12))
CRYPTO_ENTRY(int, PKCS12_parse, (PKCS12* p12, const char* pass, EVP_PKEY** pkey, X509** cert, STACK_OF(X509)** ca),
             (p12, pass, pkey, cert, ca))
CRYPTO_ENTRY(int, PKCS12_verify_mac, (PKCS12* p12, const char* pass, int passlen), (p12, pass, passlen))

// provider.h
CRYPTO_ENTRY(OSSL_PROVIDER*, OSSL_PROVIDER_load, (OSSL_LIB_CTX* libctx, const char* name), (libctx, name))

// stack.h (the sk_X509_* macros)
CRYPTO_ENTRY(void, OPENSSL_sk_free, (OPENSSL_STACK* st), (st))
CRYPTO_ENTRY(int, OPENSSL_sk_num, (const OPENSSL_STACK* st), (st))
CRYPTO_ENTRY(void, OPENSSL_sk_pop_free, (OPENSSL_STACK* st, void (*func)(void*)), (st, func))
CRYPTO_ENTRY(void*, OPENSSL_sk_shift, (OPENSSL_STACK* st), (st))
CRYPTO_ENTRY(void*, OPENSSL_sk_value, (const OPENSSL_STACK* st, int i), (st, i))

// x509.h
CRYPTO_ENTRY(void, X509_free, (X509* a), (a))
CRYPTO_ENTRY(X509*, d2i_X509, (X509** a, const unsigned char** in, long len), (a, in, len))
CRYPTO_ENTRY(int, i2d_X509, (const X509* a, unsigned char** out), (a, out))
CRYPTO_ENTRY(int, X509_check_private_key, (const X509* x509, const EVP_PKEY* pkey), (x509, pkey))
CRYPTO_ENTRY(const ASN1_TIME*, X509_get0_notAfter, (const X509* x), (x))
CRYPTO_ENTRY(const ASN1_TIME*, X509_get0_notBefore, (const X509* x), (x))
CRYPTO_ENTRY(const ASN1_INTEGER*, X509_get0_serialNumber, (const X509* x), (x))
CRYPTO_ENTRY(X509_NAME*, X509_get_subject_name, (const X509* a), (a))
CRYPTO_ENTRY(ASN1_STRING*, X509_NAME_ENTRY_get_data, (const X509_NAME_ENTRY* ne), (ne))
CRYPTO_ENTRY(ASN1_OBJECT*, X509_NAME_ENTRY_get_object, (const X509_NAME_ENTRY* ne), (ne))
CRYPTO_ENTRY(int, X509_NAME_entry_count, (const X509_NAME* name), (name))
CRYPTO_ENTRY(X509_NAME_ENTRY*, X509_NAME_get_entry, (const X509_NAME* name, int loc), (name, loc))

} // extern "C"
// clang-format on
