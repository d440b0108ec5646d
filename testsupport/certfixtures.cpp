/*
 * Builds a small certificate authority in a work folder and issues leaf certificates from it by
 * running openssl through the shell. The constructor prepares the folder, the configuration, the
 * authority and one leaf key, and its success gates every later Add. Add chains request, signing,
 * packing and permissions into one command line, so the first failing step fails the whole call.
 * All leaf certificates share the one key.
 */
#include "testsupport/certfixtures.h"

#include <cstdio>
#include <fstream>

namespace plat::test {

namespace {

// Makes one shell word of any text: a quote inside closes the string, adds an escaped quote and
// opens it again, so it's becomes 'it'\''s'.
std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace

bool RunShell(const std::string& command, std::string* out)
{
    // The parentheses make 2>&1 cover the whole command list, not just its last command.
    FILE* p = popen(("(" + command + ") 2>&1").c_str(), "r");
    if (!p)
        return false;
    std::string text;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p))
        text.append(buf, n);
    const int status = pclose(p);
    // A caller that takes the output also takes over reporting; otherwise a failure is printed to
    // stderr.
    if (out)
        *out = text;
    else if (status != 0)
        std::fprintf(stderr, "%s\n%s\n", command.c_str(), text.c_str());
    return status == 0;
}

CertFixture::CertFixture(std::string work) : work_(std::move(work))
{
    if (!work_.empty() && work_.back() != '/')
        work_ += '/';
    caFile_ = work_ + "ca.crt";
    {
        RunShell("mkdir -p " + Quote(work_ + "issued"));
        std::ofstream cnf(work_ + "ca.cnf");
        // dir=. is relative, so openssl ca has to run inside the work folder. unique_subject=no
        // lets one subject be issued repeatedly.
        cnf << "[ca]\ndefault_ca=test\n[test]\ndir=.\ndatabase=index.txt\nnew_certs_dir=issued\nserial=serial\n"
               "default_md=sha256\npolicy=any\nunique_subject=no\n"
               "[any]\ncountryName=optional\norganizationName=optional\norganizationalUnitName=optional\n"
               "commonName=supplied\n";
    }
    ok_ = RunShell("cd " + Quote(work_) +
                   " && : > index.txt && echo 1000 > serial"
                   " && openssl genrsa -out leaf.key 2048"
                   " && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.crt -days 36500"
                   " -subj '/CN=Vantoro Test Authority'");
}

bool CertFixture::Add(const std::string& storeIn, const CertRequest& cert)
{
    if (!ok_)
        return false;
    std::string store = storeIn;
    if (!store.empty() && store.back() != '/')
        store += '/';
    // The number advances even when openssl then fails, so file names are not reused within a
    // fixture.
    const std::string n = "leaf" + std::to_string(++serial_);
    const std::string target = store + cert.file;
    std::string put;
    // Needs a name before the extension: "b.p12" is PKCS#12, while ".p12" alone is written as PEM.
    const bool p12 = cert.file.size() > 4 && cert.file.substr(cert.file.size() - 4) == ".p12";
    if (p12)
        put = "openssl pkcs12 -export " + std::string(cert.legacy ? "-legacy " : "") +
            (cert.withKey ? "-inkey leaf.key " : "-nokeys ") + "-passout " + Quote("pass:" + cert.password) + " -in " +
            n + ".crt -out " + Quote(target);
    else if (cert.withKey)
        put = "cat " + n + ".crt leaf.key > " + Quote(target);
    else
        put = "cp " + n + ".crt " + Quote(target);
    // After the cd, a relative store is taken from the work folder.
    return RunShell("cd " + Quote(work_) + " && mkdir -p " + Quote(store) + " && chmod 700 " + Quote(store) +
                    " && openssl req -new -utf8 -key leaf.key -out " + n + ".csr -subj " + Quote(cert.subject) +
                    " && openssl ca -batch -utf8 -preserveDN -notext -config ca.cnf -cert ca.crt -keyfile ca.key"
                    " -in " +
                    n + ".csr -out " + n + ".crt -startdate " + cert.startDate + " -enddate " + cert.endDate + " && " +
                    put + " && chmod 600 " + Quote(target));
}

} // namespace plat::test
