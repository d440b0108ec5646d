#include "platform/crypto/storedsecret.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace cryptoentries_test {

// The crypto library loads libcrypto on its first call into it and defines the libcrypto functions it
// calls for itself alone. A look-up through the library searches it and everything it needs: once
// libcrypto is loaded, none of its functions is found there (neither the library nor what it needs
// brings them), while the C library it needs is.
TEST(CryptoEntries, TheLibraryNeitherNeedsNorExportsLibcrypto)
{
    // Too short to be a stored form, but read through libcrypto's hexadecimal decoder.
    EXPECT_EQ(plat::UnprotectStoredSecret("ENC1:00"), "");
    void* crypto = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(crypto, nullptr);
    dlclose(crypto);

    void* library = dlopen("libvplatform_crypto.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    EXPECT_NE(dlsym(library, "fprintf"), nullptr);
    for (const char* name :
         {"OPENSSL_hexstr2buf_ex", "CRYPTO_free", "OPENSSL_sk_num", "X509_free", "HMAC", "ERR_get_error"})
        EXPECT_EQ(dlsym(library, name), nullptr) << name;
    dlclose(library);
}

} // namespace cryptoentries_test
