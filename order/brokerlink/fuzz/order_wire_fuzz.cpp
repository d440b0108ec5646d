// Arbitrary bytes from the order server: fed to the envelope scanner in chunks chosen by the
// first byte, every body it passes on split by the body parser, and the bytes themselves
// split as one body. Nothing may crash or read outside its buffers.
#include "order/brokerlink/envelope.h"
#include "order/brokerlink/parsedbody.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

TParsedBody& Area()
{
    static auto area = std::make_unique<TParsedBody>();
    return *area;
}

void ParseCopy(const char* data, std::size_t size)
{
    std::vector<char> body(data, data + size);
    body.push_back('\0');
    TParsedBody& area = Area();
    if (SplitBody(area, body.data(), size)) {
        // Read back what the area points to: every pointer lies inside the body.
        for (int i = 0; i <= TParsedBody::MaxTagNumber; ++i)
            if (const char* v = area.Value(i))
                (void)TextLength(v);
        (void)std::strlen(area.MessageText);
        (void)std::strlen(area.GroupText);
    }
}

void OnBody(void*, orderwire::TParseFix* scanner, char* body, int length)
{
    (void)orderwire::ShouldLogReceivedBody(std::string_view(body, static_cast<std::size_t>(length)),
                                           scanner->MessageType(), 0, true);
    ParseCopy(body, static_cast<std::size_t>(length));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t step = 1 + data[0] % 97;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t count = size - 1;

    orderwire::TParseFix scanner;
    scanner.SetBodyCallback(&OnBody, nullptr);
    for (std::size_t pos = 0; pos < count; pos += step)
        scanner.TakeOutFIX(bytes + pos, count - pos < step ? count - pos : step);

    ParseCopy(bytes, count);
    (void)orderwire::MaskPassword(std::string_view(bytes, count));
    return 0;
}
