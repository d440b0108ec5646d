// Fuzz target: an arbitrary byte stream, cut into reads by its own first byte, goes through the
// frame assembler into the handlers the kernel and the store run before any data handler: the
// bulk transfer (whose unpacked frames are routed again), the log-in results and the user name.
#include "quote/frameassembler.h"
#include "quote/kernelformats.h"
#include "quote/loginresult.h"
#include "quote/quotemanager.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TQuoteManager& Store()
{
    static const std::string root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "quote-fuzz-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()) ? pattern : std::string("/tmp"));
    }();
    static TQuoteManager store(0, root);
    return store;
}

struct Rig {
    TBulkTransfer bulk;
    TFrameRouter router;
};

int Bulk(void* context, std::uint16_t, const char*, const std::uint8_t* body, std::uint32_t n)
{
    auto* rig = static_cast<Rig*>(context);
    return rig->bulk.Handle(body, n, rig->router);
}

int Login(void*, std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n)
{
    return LoginResultFormat(Store(), exchange, code, body, n);
}

int UserName(void*, std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n)
{
    return UserNameFormat(Store(), exchange, code, body, n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Rig rig;
    rig.router.Handlers[14] = {&Login, nullptr};
    rig.router.Handlers[15] = {&Bulk, &rig};
    rig.router.Handlers[17] = {&UserName, nullptr};
    TFrameAssembler assembler{};
    const std::size_t step = size ? 1 + data[0] % 64 : 1;
    for (std::size_t at = 0; at < size; at += step) {
        const std::size_t n = size - at < step ? size - at : step;
        FeedBlock(assembler, data + at, static_cast<std::uint32_t>(n), rig.router);
    }
    // The unpacker on its own, with a small limit.
    std::vector<std::uint8_t> out;
    std::string error;
    TBulkTransfer::Gunzip(data, size, 1 << 16, out, error);
    return 0;
}
