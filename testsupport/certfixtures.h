// Certificates for the signing tests, made with the openssl command at run time: a test
// authority and leaf certificates with chosen subjects and validity, put into a personal store
// folder as PEM (certificate with or without its key) or PKCS#12 files, owned by the user and
// closed to others.
#pragma once

#include <string>
#include <vector>

namespace plat::test {

struct CertRequest {
    std::string file; // name in the store ("a.pem", "b.p12")
    std::string subject; // openssl form, UTF-8: "/C=TW/O=Org/OU=Unit/CN=A123456789"
    std::string startDate = "20240101000000Z";
    std::string endDate = "20991231235959Z";
    bool withKey = true;
    std::string password{}; // of a PKCS#12 file
    bool legacy = false; // a PKCS#12 file with the old algorithms (openssl -legacy)
};

class CertFixture {
public:
    // work: a folder of the test (made when missing). The authority is made once per fixture.
    explicit CertFixture(std::string work);
    // Issues the certificate and puts it into store (made, mode 0700). False when openssl fails.
    bool Add(const std::string& store, const CertRequest& cert);
    const std::string& CaFile() const { return caFile_; }
    const std::string& Work() const { return work_; }
    bool Ok() const { return ok_; }
    // The certificate issued by the last Add (PEM), for `openssl x509` checks.
    std::string LastCertificate() const { return work_ + "leaf" + std::to_string(serial_) + ".crt"; }

private:
    std::string work_;
    std::string caFile_;
    bool ok_ = false;
    int serial_ = 0;
};

// Runs a shell command line; true on exit status 0. Its output in out when given.
bool RunShell(const std::string& command, std::string* out = nullptr);

} // namespace plat::test
