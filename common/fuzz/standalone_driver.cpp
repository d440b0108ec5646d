// Runs a fuzz target without libFuzzer: every file of the seed corpus, then a fixed set of
// mutations of each (bit flips, cuts, overwritten bytes), so the target runs in ordinary test
// builds and stays quick. A target with a mutator of its own (LLVMFuzzerCustomMutator) also runs
// a chain of that mutator's inputs from each seed, each built on the one before.
//
//   fuzz_x [--mutants=N] [--chain=N] <corpus folder or files>...
//
// --mutants: byte-level mutations per seed (200); --chain: the own mutator's chain per seed (40).
// Targets whose single input is costly (a whole kernel) take fewer, to keep the test run short.
// The run's temporary folder (TMPDIR) is a folder of its own, removed when the run ends however
// it ends, so that the folders the targets make there go with it.
#include "testsupport/ownfolders.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) __attribute__((weak));

// What libFuzzer offers a target's own mutator: a byte-level mutation in place.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize)
{
    static std::mt19937 rng(7);
    if (size == 0)
        return 0;
    switch (rng() % 3) {
    case 0:
        data[rng() % size] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
        return size;
    case 1:
        return 1 + rng() % size;
    default:
        if (size < maxSize) {
            data[size] = static_cast<std::uint8_t>(rng());
            return size + 1;
        }
        data[rng() % size] = static_cast<std::uint8_t>(rng());
        return size;
    }
}

namespace {

void RunOne(const std::string& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

std::vector<std::string> Mutants(const std::string& seed, std::mt19937& rng, int count)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        std::string m = seed;
        switch (rng() % 4) {
        case 0: // flip a few bits
            for (int k = 0, n = 1 + rng() % 4; k < n && !m.empty(); ++k)
                m[rng() % m.size()] ^= static_cast<char>(1u << (rng() % 8));
            break;
        case 1: // cut
            m.resize(m.empty() ? 0 : rng() % m.size());
            break;
        case 2: // overwrite a byte
            if (!m.empty())
                m[rng() % m.size()] = static_cast<char>(rng());
            break;
        default: // append noise
            for (int k = 0, n = 1 + rng() % 16; k < n; ++k)
                m.push_back(static_cast<char>(rng()));
            break;
        }
        out.push_back(std::move(m));
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> files;
    int mutants = 200;
    int chain = 40;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--mutants=", 0) == 0) {
            mutants = std::max(0, std::atoi(arg.c_str() + 10));
            continue;
        }
        if (arg.rfind("--chain=", 0) == 0) {
            chain = std::max(0, std::atoi(arg.c_str() + 8));
            continue;
        }
        const std::filesystem::path p(arg);
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::directory_iterator(p))
                if (e.is_regular_file())
                    files.push_back(e.path());
        } else {
            files.push_back(p);
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "no seed files given\n");
        return 1;
    }
    const std::string parent = std::filesystem::temp_directory_path().string();
    const plat::test::OwnFolder temp(parent, "vantoro-fuzz");
    if (!temp.Path().empty())
        ::setenv("TMPDIR", temp.Path().c_str(), 1);
    std::mt19937 rng(20240601);
    std::size_t runs = 0;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        const std::string seed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        RunOne(seed);
        ++runs;
        for (const std::string& m : Mutants(seed, rng, mutants)) {
            RunOne(m);
            ++runs;
        }
        if (LLVMFuzzerCustomMutator) {
            constexpr std::size_t kMaxSize = 1 << 20;
            std::vector<std::uint8_t> input(seed.begin(), seed.end());
            input.resize(kMaxSize);
            std::size_t size = seed.size();
            for (int i = 0; i < chain; ++i) {
                size = LLVMFuzzerCustomMutator(input.data(), size, kMaxSize, static_cast<unsigned>(rng()));
                RunOne(std::string(reinterpret_cast<const char*>(input.data()), size));
                ++runs;
            }
        }
    }
    std::printf("%zu seeds, %zu runs\n", files.size(), runs);
    return 0;
}
