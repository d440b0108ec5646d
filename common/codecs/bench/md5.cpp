// The digest beside its references in the same run: MD5Buffer against OpenSSL's MD5 on 1 MB in
// memory, and MD5File against Debian's md5sum on a 100 MB file in the page cache. No benchmark
// fixes its own time or iterations, so that --benchmark_min_time and --benchmark_repetitions
// (scripts/run-benchmarks.sh sets both) govern every one of them alike.
#include "common/codecs/md5.h"

#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr std::size_t kBufferSize = 1 << 20;
constexpr std::size_t kFileSize = 100u << 20;

const std::string& Buffer()
{
    static const std::string data = [] {
        std::mt19937 rng(1);
        std::string s(kBufferSize, '\0');
        for (char& c : s)
            c = static_cast<char>(rng());
        return s;
    }();
    return data;
}

// A 100 MB file of pseudo-random bytes in the temporary folder, removed when the program ends.
const std::string& BigFile()
{
    static const std::string path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "md5bench.XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        if (fd < 0)
            return std::string();
        std::mt19937_64 rng(1321);
        std::string chunk(1 << 20, '\0');
        for (std::size_t done = 0; done < kFileSize; done += chunk.size()) {
            for (std::size_t i = 0; i < chunk.size(); i += 8) {
                const std::uint64_t v = rng();
                std::memcpy(chunk.data() + i, &v, 8);
            }
            if (write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size()))
                break;
        }
        close(fd);
        static const std::string removeAtExit = pattern;
        std::atexit([] { std::remove(removeAtExit.c_str()); });
        return pattern;
    }();
    return path;
}

void BM_MD5Buffer(benchmark::State& state)
{
    const std::string& d = Buffer();
    unsigned char digest[16];
    for (auto _ : state)
        benchmark::DoNotOptimize(MD5Buffer(d.data(), static_cast<std::uint32_t>(d.size()), digest));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.size()));
}
BENCHMARK(BM_MD5Buffer);

void BM_OpenSslMD5Buffer(benchmark::State& state)
{
    const std::string& d = Buffer();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const EVP_MD* md5 = EVP_md5();
    for (auto _ : state) {
        EVP_Digest(d.data(), d.size(), digest, &length, md5, nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.size()));
}
BENCHMARK(BM_OpenSslMD5Buffer);

void BM_MD5File100MB(benchmark::State& state)
{
    const std::string& path = BigFile();
    unsigned char digest[17];
    MD5File(path.c_str(), digest); // into the page cache
    for (auto _ : state)
        benchmark::DoNotOptimize(MD5File(path.c_str(), digest));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_MD5File100MB)->UseRealTime()->Unit(benchmark::kMillisecond);

// The whole md5sum process, its start included, as a user would time it.
void BM_Md5sum100MB(benchmark::State& state)
{
    const std::string& path = BigFile();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("md5sum"), const_cast<char*>(path.c_str()), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawnp(&pid, "md5sum", &actions, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("md5sum did not run");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_Md5sum100MB)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
