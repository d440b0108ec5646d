// Fuzz target: the board, hint, message and broker handlers (format 9 subtypes 13, 14 and 18,
// format 12, format 19 subtype 11) and the loaders of the board-contents files and
// BrokerQuote.dat. The first byte picks the handler or the file; the rest is the body after the
// format byte (subtype, then text) or the file's bytes.
#include "quote/quotemanager.h"

#include "platform/core/atomicfile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string& Root()
{
    static const std::string root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "quote-boards-fuzz-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()) ? pattern : std::string("/tmp")) + "/";
    }();
    return root;
}

TQuoteManager& Store()
{
    static TQuoteManager* store = [] {
        auto* s = new TQuoteManager(0, Root());
        s->CreateSymbol(TQuoteManager::MakeKey(1, 0), "2330");
        const std::string board = std::string(1, 9) + '\x0E' + "cnt=1,exc=1,grptp=5,sgrp=0,grpid=9,qtetp=1,";
        s->ReferenceFormat(1, "0", reinterpret_cast<const std::uint8_t*>(board.data()),
                           static_cast<std::uint32_t>(board.size() - 1));
        return s;
    }();
    return *store;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    TQuoteManager& store = Store();
    const int pick = data[0] % 5;
    static const std::uint8_t kFormats[] = {9, 12, 19};
    if (pick < 3) {
        std::basic_string<std::uint8_t> body(1, kFormats[pick]);
        body.append(data + 1, size - 1);
        const std::uint8_t* b = body.data();
        const auto n = static_cast<std::uint32_t>(body.size() - 1);
        const auto exchange = static_cast<std::uint16_t>(data[1] % 32);
        if (pick == 0)
            store.ReferenceFormat(exchange, "2330", b, n);
        else if (pick == 1)
            store.Format12(exchange, "2330", b, n);
        else
            store.BrokerQuoteFormat(exchange, "6488", b, n);
        return 0;
    }
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (pick == 3) {
        plat::WriteFileAtomic(Root() + "Quote/BoardGroup/001_005_000_009.dat", bytes);
        try {
            store.LoadBoardContents();
        } catch (const std::exception&) {
        }
    } else {
        plat::WriteFileAtomic(Root() + "Quote/Relation/BrokerQuote.dat", bytes);
        store.LoadBrokerQuotes();
        store.LoadRecommendSymbols();
    }
    return 0;
}
