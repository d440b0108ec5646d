// Throughput of the cipher, the compressor and the container on 1 MB of data (the digest has
// its own benchmark, md5.cpp). Beside the cipher, OpenSSL's Blowfish on the same work: the key
// schedule, a copy of the 1 MB and its blocks enciphered in ECB. Beside the compressor and the
// expander, Debian's -lh5- tools on the same 1 MB of text, each as a whole process as a user
// would time it (no other -lh5- coder is at hand as a library): jlha (a Java program) making an
// archive of it, and lhasa printing it out of that archive. Their files live in a temporary
// folder that goes when the program ends.
#define OPENSSL_SUPPRESS_DEPRECATED // the low-level Blowfish calls, the only ones without a provider
#include <openssl/blowfish.h>
#include "common/codecs/blowfish.h"
#include "common/codecs/drovakstream.h"
#include "common/codecs/lha.h"
#include "platform/core/streams.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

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

// The temporary folder of the tools' files, removed at the program's end.
class ToolFolder {
public:
    ToolFolder()
    {
        std::string folder = (std::filesystem::temp_directory_path() / "bench-lha-XXXXXX").string();
        if (!::mkdtemp(folder.data()))
            return;
        path_ = folder;
        text_ = path_ + "/text.txt";
        archive_ = path_ + "/text.lzh";
        std::ofstream(text_, std::ios::binary).write(Data(1).data(), static_cast<std::streamsize>(kSize));
    }
    ~ToolFolder()
    {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    static ToolFolder& Get()
    {
        static ToolFolder folder;
        return folder;
    }
    bool Made() const { return !path_.empty(); }
    const std::string& Text() const { return text_; }
    const std::string& Archive() const { return archive_; }

private:
    std::string path_, text_, archive_;
};

// Runs the tool with its output to /dev/null, in the tools' folder; true when it exits 0.
bool RunTool(std::vector<std::string> args)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    const bool ok = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
        waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return ok;
}

// jlha makes an archive of the 1 MB of text (-lh5-, its default for what compresses).
void BM_JlhaCompress(benchmark::State& state)
{
    ToolFolder& folder = ToolFolder::Get();
    if (!folder.Made()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        ::unlink(folder.Archive().c_str());
        if (!RunTool({"jlha", "a", folder.Archive(), folder.Text()})) {
            state.SkipWithError("jlha did not run (scripts/install-deps.sh installs it)");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

// lhasa prints the 1 MB of text out of jlha's archive.
void BM_LhasaExpand(benchmark::State& state)
{
    ToolFolder& folder = ToolFolder::Get();
    if (!folder.Made() ||
        (::access(folder.Archive().c_str(), R_OK) != 0 && !RunTool({"jlha", "a", folder.Archive(), folder.Text()}))) {
        state.SkipWithError("no archive to expand (jlha did not run)");
        return;
    }
    for (auto _ : state)
        if (!RunTool({"lhasa", "pq", folder.Archive()})) {
            state.SkipWithError("lhasa did not run (scripts/install-deps.sh installs it)");
            return;
        }
    state.SetBytesProcessed(state.iterations() * kSize);
}

} // namespace

BENCHMARK(BM_Encrypt);
BENCHMARK(BM_OpenSslBlowfish);
BENCHMARK(BM_Compress)->Arg(0)->Arg(1)->ArgName("text");
BENCHMARK(BM_Expand)->Arg(0)->Arg(1)->ArgName("text");
BENCHMARK(BM_JlhaCompress)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LhasaExpand)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainerSaveLoad);
BENCHMARK_MAIN();
