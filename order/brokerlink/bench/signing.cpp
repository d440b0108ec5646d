// Signing figure: one SignOrder of library type 11 (the user's store, an RSA-2048 certificate,
// detached CMS over the order text in UTF-16LE, Base64), from the call to the signature in hand,
// over 2,000 orders of a typical body.
#include "order/brokerlink/certsignature.h"

#include "common/records/orderrecords.h"
#include "testsupport/certfixtures.h"
#include "testsupport/loopbackfloor.h"
#include "testsupport/testkit.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <stdlib.h>

namespace {

void BM_SignOrderStoreRsa2048(benchmark::State& state)
{
    char pattern[] = "/tmp/signbenchXXXXXX";
    const std::string work = mkdtemp(pattern);
    plat::test::CertFixture certs(work + "/ca");
    if (!certs.Ok() || !certs.Add(work + "/My/", {"mine.pem", "/C=TW/O=Vantoro/OU=Unit/CN=A123456789"})) {
        state.SkipWithError("openssl could not make the certificate");
        return;
    }
    plat::test::RunShell("mkdir -p '" + work + "/Order/Config'");
    plat::test::RunShell("printf '[SignOption]\\nDefaultUnit=Unit\\n' > '" + work + "/Order/Config/CertOptDef.ini'");
    TCertificateSignature::Services services;
    services.texts = [](std::int32_t n) { return std::to_string(n); };
    services.storeFolder = work + "/My/";
    TCertificateSignature signer(work + "/Order", 11, std::move(services));
    records::AccountRecord account{};
    std::strcpy(account.BranchCode, "9A95");
    std::strcpy(account.AccountNo, "1111111");
    std::strcpy(account.UserId, "A123456789");
    account.AccountType = 'F';
    const char* text = "1=1;2=2;4=9A95;5=1111111;48=F;6=I;11=0;12=T;13=TXFA4;14=1;16=S17500;17=B;101=ROD;106=0;"
                       "214=0;51=2;52=2;181=LMT;54=0;28=A123456789;124=103909;224=103909;189=-1;94=AKVT;";
    constexpr int kOrders = 2000;
    std::vector<std::int64_t> samples;
    samples.reserve(kOrders);
    int failed = 0;
    std::string signature;
    for (auto _ : state) {
        for (int i = 0; i < kOrders; ++i) {
            const std::int64_t start = plat::test::SteadyNowNs();
            if (!signer.SignOrder(&account, text, signature)) {
                ++failed;
                continue;
            }
            samples.push_back(plat::test::SteadyNowNs() - start);
        }
    }
    const plat::test::LatencyFigures figures = plat::test::Percentiles(samples);
    state.counters["signatures"] = static_cast<double>(samples.size());
    state.counters["failed"] = failed;
    state.counters["p50_us"] = figures.p50Us;
    state.counters["p99_us"] = figures.p99Us;
    state.counters["signature_bytes"] = static_cast<double>(signature.size());
    plat::test::RunShell("rm -rf '" + work + "'");
}

} // namespace

BENCHMARK(BM_SignOrderStoreRsa2048)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
