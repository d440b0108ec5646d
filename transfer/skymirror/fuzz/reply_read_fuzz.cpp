// Fuzz target: a service reply as anyone may send it, read and turned into the six board
// records. Whatever the text, the groups read are numbered 1 to 6 with at most 50 products of
// ids no longer than 19 bytes, exactly six boards are built, each caption fits its field with its
// terminator, and no list grows beyond the products of its groups.
#include "common/records/boardnotice.h"
#include "platform/core/list.h"
#include "transfer/skymirror/skymirrorprotocol.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 65536)
        return 0;
    skymirror::Reply reply;
    if (!skymirror::ParseReply(std::string(reinterpret_cast<const char*>(data), size), &reply))
        return 0;
    std::size_t products = 0;
    for (const auto& g : reply.groups) {
        if (g.no < 1 || g.no > 6 || g.products.size() > skymirror::kMaxProducts)
            std::abort();
        for (const auto& p : g.products)
            if (p.id.size() > skymirror::kMaxIdBytes || p.position < 0)
                std::abort();
        products += g.products.size();
    }
    static int token;
    auto boards = skymirror::BuildBoards(reply, [](const skymirror::Product&) { return static_cast<void*>(&token); });
    if (boards.size() != 6)
        std::abort();
    std::size_t listed = 0;
    for (TBoardNotice* b : boards) {
        if (strnlen(b->SourceTag, sizeof b->SourceTag) >= sizeof b->SourceTag)
            std::abort();
        listed += static_cast<std::size_t>(b->List->Count());
    }
    if (listed > products)
        std::abort();
    skymirror::FreeBoards(boards);
    skymirror::TimeText("t ", reply.datatime);
    return 0;
}
