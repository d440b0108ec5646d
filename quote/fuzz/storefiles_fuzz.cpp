// Fuzz target: every loader of the quote store's binary files on arbitrary bytes. The first byte
// picks the file kind; what a loader yields is written back and read again, which must give the
// same bytes.
#include "quote/storefiles.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The input itself is never compared, since a decoder may drop or normalise arbitrary bytes. The
// first encoding is the reference, and decoding and encoding it again must reproduce it exactly.
template <typename Decode, typename Encode, typename Free>
void RoundTrip(std::string_view bytes, Decode decode, Encode encode, Free free)
{
    auto list = decode(bytes);
    const std::string once = encode(list);
    auto again = decode(once);
    // Aborting makes libFuzzer record the input as a crash.
    if (encode(again) != once)
        std::abort();
    // Both lists hold raw pointers that this function must release, or memory would grow with
    // every input.
    for (auto* r : list)
        free(r);
    for (auto* r : again)
        free(r);
}

// The same check for files holding a single record. The decoder must return a record for every
// input, empty included, because the result is dereferenced at once.
template <typename Decode, typename Encode, typename Free>
void RoundTripOne(std::string_view bytes, Decode decode, Encode encode, Free free)
{
    auto* r = decode(bytes);
    const std::string once = encode(*r);
    auto* again = decode(once);
    if (encode(*again) != once)
        std::abort();
    free(r);
    free(again);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One byte is enough: the loader then gets an empty file.
    if (size < 1)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 8) {
    case 0:
        RoundTrip(bytes, storefiles::DecodeDividends, storefiles::EncodeDividends, storefiles::FreeDividend);
        break;
    case 1:
        RoundTrip(bytes, storefiles::DecodeCategories, storefiles::EncodeCategories, [](auto* r) { std::free(r); });
        break;
    case 2:
        RoundTrip(bytes, storefiles::DecodeProperties, storefiles::EncodeProperties, storefiles::FreeProperty);
        break;
    case 3:
        RoundTrip(bytes, storefiles::DecodeRelations, storefiles::EncodeRelations, storefiles::FreeRelation);
        break;
    case 4:
        // Symbols are only decoded and released, with no comparison of encodings.
        for (auto* r : storefiles::DecodeSymbols(bytes))
            std::free(r);
        break;
    case 5:
        // The kind comes from the bits above the selector: a first byte of 13 gives case 5 and
        // kind 1. Capturing it makes both decodes use the same kind.
        RoundTripOne(
            bytes,
            [kind = static_cast<std::uint8_t>(data[0] / 8 % 10)](std::string_view b) {
                return storefiles::DecodeHistory(b, kind);
            },
            [](const records::THistRecord& r) { return storefiles::EncodeHistory(r); }, storefiles::FreeHistory);
        break;
    case 6:
        RoundTripOne(bytes, storefiles::DecodeAboard, storefiles::EncodeAboard, storefiles::FreeAboard);
        break;
    default:
        RoundTripOne(bytes, storefiles::DecodePriceTable, storefiles::EncodePriceTable, storefiles::FreePriceTable);
        break;
    }
    return 0;
}
