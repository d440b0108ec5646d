// Certificate files as the signing components meet them: the input is written as a PKCS#12 file
// and as a PEM file of the certificate store, opened with and without a password, read as a
// store, and every certificate that comes out is matched, named and signed with, as the
// components do.
#include "testsupport/fuzzfolder.h"
#include "order/brokerlink/certfamilies.h"

#include "platform/crypto/certstore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Kept for the whole run (never destroyed), so the exit handler that clears it can still read it.
const std::string& Folder()
{
    static const std::string* const folder = new std::string([] {
        std::string f = fuzzfolder::Make("certfuzz") + "/";
        std::atexit([] {
            std::remove((Folder() + "a.p12").c_str());
            std::remove((Folder() + "a.pem").c_str());
            rmdir(Folder().c_str());
        });
        return f;
    }());
    return *folder;
}

void Put(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    chmod(path.c_str(), 0600);
}

void Use(const plat::StoreCertificate& cert)
{
    (void)certfamily::SubjectMatches(cert, "OU=UNIT\nCN=A123456789");
    (void)certfamily::SubjectPath(cert);
    (void)cert.SerialHex();
    (void)certfamily::StateOf(cert, 0);
    std::string der, error;
    if (cert.HasKey())
        cert.SignDetached("x", plat::CmsDigest::Sha256, 0, der, error);
    if (auto again = plat::CertificateFromDer(cert.Der()))
        (void)again->Subject();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& folder = Folder();
    chmod(folder.c_str(), 0700);
    Put(folder + "a.p12", data, size);
    Put(folder + "a.pem", data, size);
    for (const char* password : {"", "pw"}) {
        std::optional<plat::StoreCertificate> cert;
        plat::OpenKeyFile(folder + "a.p12", password, cert);
        if (cert)
            Use(*cert);
    }
    for (const plat::StoreCertificate& cert : plat::ReadCertificateStore(folder).certificates)
        Use(cert);
    return 0;
}
