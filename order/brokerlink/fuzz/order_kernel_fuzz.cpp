// The order kernel's receive path, fed a whole sequence of the server's bytes: the socket
// scanner, the body queue and the dispatch of every body, with the kernel's state (a transfer's
// chunks, its end, what its content holds, the echo list) kept from one envelope to the next. The
// first byte chooses the size of the reads the bytes arrive in.
//
// Beside libFuzzer's byte-level mutations, a mutator of its own takes the input apart into
// envelopes and puts it together again with compressed transfers of chosen content (nested, cut,
// lying about their sizes, bombs), envelopes whose lengths lie, and bodies the dispatcher knows.
#include "order/brokerlink/orderkernel.h"

#include "testsupport/hostilewire.h"

#include "common/codecs/encodetext.h"
#include "platform/core/folders.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

namespace hostile = plat::test::hostile;

void UseTemporaryRoot()
{
    static const bool done = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "order-kernel-fuzz-XXXXXX").string();
        plat::SetAppRoot(mkdtemp(pattern.data()) ? pattern : std::string("/tmp"));
        return true;
    }();
    (void)done;
}

// ---- the structure-aware mutator --------------------------------------------------------------

// The input's bytes cut at every envelope start; bytes before the first one are an element too.
std::vector<std::string> Envelopes(const std::string& wire)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < wire.size()) {
        std::size_t next = wire.find("8=FIX4.3,", at + 1);
        if (next == std::string::npos)
            next = wire.size();
        out.push_back(wire.substr(at, next - at));
        at = next;
    }
    return out;
}

// The restored body of an envelope, or empty.
std::string BodyOf(const std::string& envelope)
{
    const std::size_t lengthAt = envelope.find(",354=");
    const std::size_t bodyAt = envelope.find(",355=");
    if (lengthAt == std::string::npos || bodyAt == std::string::npos || bodyAt < lengthAt)
        return {};
    const std::size_t length = std::strtoul(envelope.c_str() + lengthAt + 5, nullptr, 10);
    if (bodyAt + 5 + length > envelope.size())
        return {};
    std::string body = envelope.substr(bodyAt + 5, length);
    if (envelope.find(",347=KVT0002,") != std::string::npos)
        EncodeText(body.data(), 0, 1, 0);
    return body;
}

const char* const kBodies[] = {
    "1=2;2=9;",
    "1=8;2=1;",
    "1=8;2=2;93=message;",
    "1=8;2=1;261=3;26=a;b;",
    "1=8;2=8;19=20240102;20=93000;263=HOST;",
    "1=1;2=19;13=2330;",
    "1=2;2=4;60=3;11=1;12=2;11=3;12=4;",
    "1=12;2=4;59=1;",
    "1=13;2=1;",
    "1=13;2=3;",
    "1=13;2=2;261=4;26=ABCD;",
    "1=13;2=2;26=ABCD;261=4000;",
    "1=9;2=15;",
};

std::string RandomBody(std::mt19937& rng)
{
    return kBodies[rng() % std::size(kBodies)];
}

std::string Transfer(std::mt19937& rng, const std::string& content)
{
    hostile::OrderTransfer t;
    t.compressed = rng() % 4 == 0 ? hostile::Zlib(content) : hostile::Gzip(content, static_cast<int>(rng() % 10));
    t.chunkSize = 1 + rng() % 2048;
    switch (rng() % 8) {
    case 0:
        t.end = false; // cut at its end
        break;
    case 1:
        t.chunks = rng() % 4; // cut after a few chunks
        break;
    case 2:
        t.begin = false;
        break;
    case 3:
        t.rawLengthLie = static_cast<long>(rng() % 9000) - 4500;
        break;
    case 4:
        t.rawLengthBehind = true;
        break;
    default:
        break; // whole and honest
    }
    return hostile::OrderTransferEnvelopes(t);
}

std::string Mutate(std::mt19937& rng, std::vector<std::string> parts)
{
    const std::size_t n = parts.size();
    const std::size_t from = n ? rng() % n : 0;
    const std::size_t to = n ? from + rng() % (n - from + 1) : 0;
    std::string run;
    for (std::size_t i = from; i < to; ++i)
        run += parts[i];
    switch (rng() % 7) {
    case 0:
    case 1: {
        // A run of envelopes (transfers among them, so nesting comes by itself) becomes the
        // content of a transfer, with a body of its own now and then.
        if (rng() % 2)
            run += hostile::OrderEnvelope(RandomBody(rng));
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(from), parts.begin() + static_cast<std::ptrdiff_t>(to));
        parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(from), Transfer(rng, run));
        break;
    }
    case 2: {
        // A bomb: one envelope (or zeros) many times over; now and then beyond every bound.
        const std::string unit = run.empty() || rng() % 3 == 0 ? std::string(1024, '\0') : run.substr(0, 4096);
        const std::uint64_t bytes = rng() % 64 == 0 ? (70u << 20) : (1u + rng() % 512) * 1024u;
        hostile::OrderTransfer t;
        t.compressed = hostile::GzipRepeated(unit, bytes / unit.size() + 1);
        t.chunkSize = 2048;
        parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(from), hostile::OrderTransferEnvelopes(t));
        break;
    }
    case 3: {
        // An envelope whose body length lies.
        const std::string body = from < n ? BodyOf(parts[from]) : RandomBody(rng);
        const std::size_t claimed = rng() % 2 ? body.size() + rng() % 4000 : rng() % (body.size() + 1);
        if (from < n)
            parts[from] = hostile::OrderEnvelopeClaiming(body, claimed);
        else
            parts.push_back(hostile::OrderEnvelopeClaiming(body, claimed));
        break;
    }
    case 4:
        // A body the dispatcher knows.
        parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(from), hostile::OrderEnvelope(RandomBody(rng)));
        break;
    case 5:
        // A run again, or cut inside.
        if (rng() % 2)
            parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(to), run);
        else if (from < n)
            parts[from].resize(rng() % (parts[from].size() + 1));
        break;
    default:
        // A whole transfer of known bodies.
        parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(from),
                     Transfer(rng, hostile::OrderEnvelopes({RandomBody(rng), RandomBody(rng), RandomBody(rng)})));
        break;
    }
    std::string out;
    for (const std::string& p : parts)
        out += p;
    return out;
}

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    std::mt19937 rng(seed);
    if (size == 0 || rng() % 3 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    const std::string wire(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string out = Mutate(rng, Envelopes(wire));
    if (out.size() + 1 > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data + 1, out.data(), out.size());
    return out.size() + 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    UseTemporaryRoot();
    // A kernel of its own for every sequence: its state lives from the first byte to the last.
    TOrderKernel kernel;
    const std::size_t step = 1 + data[0] % 300;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t count = size - 1;
    for (std::size_t at = 0; at < count; at += step)
        kernel.ReceiveInline(bytes + at, count - at < step ? count - at : step);
    (void)kernel.EchoMessages();
    return 0;
}
