// Fuzz target: the book and history-transfer handlers (formats 5, 7, 8, 12/2, 12/7, 12/8, 19/2,
// 19/5, 19/7, 19/9, 19/10, 19/12), the news messages (format 4) and the news store's file
// readers. The first byte picks the handler or the file; the rest is the body after the format
// byte or the file's bytes. A transfer is started once, so the data handlers have records.
#include "quote/newsmanager.h"
#include "quote/quotemanager.h"

#include "platform/core/atomicfile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The function-local static makes one directory per process, on first use: mkdtemp fills in the
// six X in place, and "/tmp" stands in when it fails. The closing slash matters, since file names
// are appended directly, as in Root() + "Quote/News/NewsCate.dat".
const std::string& Root()
{
    static const std::string root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "quote-transfer-fuzz-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()) ? pattern : std::string("/tmp")) + "/";
    }();
    return root;
}

// Created on the first call and never deleted, so its state carries over from one input to the
// next and no destructor runs at exit.
TQuoteManager& Store()
{
    static TQuoteManager* store = new TQuoteManager(0, Root());
    return *store;
}

TNewsManager& News()
{
    static TNewsManager* news = new TNewsManager(0, Root());
    return *news;
}

// The explicit length 9 keeps the zero bytes that would otherwise end the literal. With kind and
// period the body has 11 bytes, and the length passed is 10 because the format byte is not
// counted.
void StartTransfer(int kind)
{
    // Start: subtype 255, two unused bytes, PDATE 20240115 (one-byte tag 37, four bytes), kind + 10, period 1.
    const std::string start =
        std::string("\x07\xFF\0\0\x97\x01\x34\xD6\x63", 9) + static_cast<char>(kind + 10) + '\x01';
    Store().HistoryControl(1, "2330", reinterpret_cast<const std::uint8_t*>(start.data()),
                           static_cast<std::uint32_t>(start.size() - 1));
}

} // namespace

// The first byte modulo 14 chooses the target: 0 to 11 are message handlers, 12 the category
// files, 13 the headline and relation files. A first byte of 26 gives 12.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Both data[0] and data[1] are read below, so shorter inputs stop here.
    if (size < 2)
        return 0;
    TQuoteManager& store = Store();
    const int pick = data[0] % 14;
    // Indexed by pick, so it needs one entry for each value below 12, in the order of the switch
    // cases.
    static const std::uint8_t kFormats[] = {5, 7, 8, 12, 12, 19, 19, 19, 19, 19, 19, 4};
    if (pick < 12) {
        // Pick 2 starts a new transfer each time; the others start one only when the store has
        // none. The kind is 2 when data[1] divides by 3, else 0.
        if (!store.CurrentHistory() || pick == 2)
            StartTransfer(data[1] % 3 == 0 ? 2 : 0);
        // The format byte goes back in front because handlers get it as body[0], while n counts
        // what follows: 5 input bytes give a 5-byte body and n = 4.
        std::basic_string<std::uint8_t> body(1, kFormats[pick]);
        body.append(data + 1, size - 1);
        const std::uint8_t* b = body.data();
        const auto n = static_cast<std::uint32_t>(body.size() - 1);
        switch (pick) {
        case 0:
            store.BookFormat(1, "2330", b, n);
            break;
        case 1:
            store.HistoryControl(1, "2330", b, n);
            break;
        case 2:
            store.HistoryData(1, "2330", b, n);
            break;
        case 3:
            store.CompactTicks(1, "2330", b, n);
            break;
        case 4:
            store.MarginFigures(1, "2330", b, n);
            break;
        // Same handler as pick 0, but body[0] is 19 instead of 5; picks 6 and 10 repeat picks 2
        // and 3 in the same way.
        case 5:
            store.BookFormat(1, "2330", b, n);
            break;
        case 6:
            store.HistoryData(1, "2330", b, n);
            break;
        case 7:
            store.MinuteTick(1, "2330", b, n);
            break;
        case 8:
            store.PriceTableText(1, "2330", b, n);
            break;
        case 9:
            store.MarginText(1, "2330", b, n);
            break;
        case 10:
            store.CompactTicks(1, "2330", b, n);
            break;
        default:
            News().NewsFormat(0, size > 2 && data[1] % 2 ? "TW" : "123456789", b, n);
            break;
        }
        return 0;
    }
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    TNewsManager& news = News();
    // A failed write or a reader's standard exception counts as a normal outcome, not as a
    // finding.
    try {
        if (pick == 12) {
            // The halves may be uneven: 5 bytes are split into 2 and 3.
            plat::WriteFileAtomic(Root() + "Quote/News/NewsCate.dat", bytes.substr(0, bytes.size() / 2));
            plat::WriteFileAtomic(Root() + "Quote/News/CateCont.dat", bytes.substr(bytes.size() / 2));
            news.Close();
            news.Load();
            news.Categories();
        } else {
            plat::WriteFileAtomic(news.HeadlineFile(123456789), bytes);
            plat::WriteFileAtomic(news.RelationFile(4, "2330"), bytes);
            // The identifier ranges from 123456000 to 123456255, and data[1] is also the first
            // byte of both files just written.
            news.GetHeader(123456000u + data[1]);
            news.GetRelations(4, "2330");
        }
    } catch (const std::exception&) {
    }
    return 0;
}
