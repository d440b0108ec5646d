// Throughput of the cipher, the compressor and the container on 1 MB of data (the digest has
// its own benchmark, md5.cpp). Beside the cipher, OpenSSL's Blowfish on the same work: the key
// schedule, a copy of the 1 MB and its blocks enciphered in ECB. The compressor and expander
// have no reference here: no other -lh5- coder is at hand as a library (lhasa only expands whole
// archives from files, and Debian's lha is a Java program).
#define OPENSSL_SUPPRESS_DEPRECATED // the low-level Blowfish calls, the only ones without a provider
#include <openssl/blowfish.h>
#include "common/codecs/blowfish.h"
#include "common/codecs/drovakstream.h"
#include "common/codecs/lha.h"
#include "platform/core/streams.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

constexpr std::size_t kSize = 1 << 20;

std::string RandomBytes()
{
    std::mt19937 rng(1);
    std::string s(kSize, '\0');
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

// Order-book-like text: repeats at many distances, as the stored files do.
std::string TextLike()
{
    std::mt19937 rng(2);
    std::string s;
    while (s.size() < kSize)
        s += "TXFA4 " + std::to_string(17000 + rng() % 500) + " " + std::to_string(rng() % 50) +
            (rng() % 2 ? " B\n" : " S\n");
    s.resize(kSize);
    return s;
}

const std::string& Data(int kind)
{
    static const std::string random = RandomBytes(), text = TextLike();
    return kind ? text : random;
}

void BM_Encrypt(benchmark::State& state)
{
    for (auto _ : state) {
        TStringStream s(Data(0));
        EncryptStream(&s, "benchmark key");
        benchmark::DoNotOptimize(s.Memory());
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_OpenSslBlowfish(benchmark::State& state)
{
    static const std::string key = "benchmark key";
    std::string buffer;
    for (auto _ : state) {
        buffer = Data(0);
        buffer.append(8 - buffer.size() % 8, '\x01'); // our pad's length, so the same bytes go through
        BF_KEY schedule;
        BF_set_key(&schedule, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(key.data()));
        auto* bytes = reinterpret_cast<unsigned char*>(buffer.data());
        for (std::size_t at = 0; at < buffer.size(); at += 8)
            BF_ecb_encrypt(bytes + at, bytes + at, &schedule, BF_ENCRYPT);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_Compress(benchmark::State& state)
{
    std::size_t packed = 0;
    for (auto _ : state) {
        TStringStream in(Data(static_cast<int>(state.range(0)))), out;
        LHACompress(&in, &out);
        packed = static_cast<std::size_t>(out.Size());
    }
    state.SetBytesProcessed(state.iterations() * kSize);
    state.counters["ratio"] = static_cast<double>(packed) / kSize;
}

void BM_Expand(benchmark::State& state)
{
    TStringStream in(Data(static_cast<int>(state.range(0)))), packed;
    LHACompress(&in, &packed);
    for (auto _ : state) {
        packed.SetPosition(0);
        TMemoryStream out;
        LHAExpand(&packed, &out);
        benchmark::DoNotOptimize(out.Memory());
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_ContainerSaveLoad(benchmark::State& state)
{
    TDrovakStream c;
    c.SetEncrypted(true);
    c.SetKey("benchmark key");
    TStringStream d(Data(1));
    c.AddStream("Orders", &d);
    for (auto _ : state) {
        TMemoryStream file;
        c.SaveToStream(&file);
        TDrovakStream back;
        back.SetKey("benchmark key");
        back.LoadFromStream(&file);
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

} // namespace

BENCHMARK(BM_Encrypt);
BENCHMARK(BM_OpenSslBlowfish);
BENCHMARK(BM_Compress)->Arg(0)->Arg(1)->ArgName("text");
BENCHMARK(BM_Expand)->Arg(0)->Arg(1)->ArgName("text");
BENCHMARK(BM_ContainerSaveLoad);
BENCHMARK_MAIN();
