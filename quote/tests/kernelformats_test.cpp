// The formats the kernel and the store take apart before any data handler: bulk transfers
// (gzip batches of frames, with their size checks and bounds), the log-in results with their
// echo list and account tokens, and the user name.
#include "quote/kernelformats.h"

#include "platform/core/messages.h"
#include "quote/frameassembler.h"
#include "quote/loginresult.h"
#include "quote/quotemanager.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace kernelformats_test {

using plat::test::QuoteServer;

namespace {

std::string Gzip(const std::string& data, int level = Z_BEST_SPEED)
{
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&zs, data.size()) + 64, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// A frame of format 1 whose code names it; the payload is not read here.
std::string Tagged(const std::string& code)
{
    return QuoteServer::Frame(1, code, 1, "\x02");
}

// A router with the bulk transfer on format 15 and a recorder on format 1, fed like the socket.
struct BulkRig {
    TBulkTransfer bulk;
    TFrameRouter router;
    TFrameAssembler assembler{};
    std::vector<std::string> routed;

    BulkRig()
    {
        assembler.Reset();
        router.Handlers[15] = {[](void* c, std::uint16_t, const char*, const std::uint8_t* body, std::uint32_t n) {
                                   auto* self = static_cast<BulkRig*>(c);
                                   return self->bulk.Handle(body, n, self->router);
                               },
                               this};
        router.Handlers[1] = {[](void* c, std::uint16_t, const char* code, const std::uint8_t*, std::uint32_t) {
                                  static_cast<BulkRig*>(c)->routed.push_back(code);
                                  return 1;
                              },
                              this};
    }
    void Feed(const std::string& bytes)
    {
        FeedBlock(assembler, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                  static_cast<std::uint32_t>(bytes.size()), router);
    }
};

} // namespace

TEST(BulkTransfer, ThreeChunksAreUnpackedAndRoutedInOrderBeforeLaterFrames)
{
    BulkRig rig;
    const std::string batch = Gzip(Tagged("A") + Tagged("B") + Tagged("C"));
    ASSERT_GT(batch.size(), 20u);
    const std::size_t third = batch.size() / 3;
    // The live stream: a frame, the transfer in three chunks, a frame after it.
    rig.Feed(Tagged("before") + QuoteServer::Bulk(batch, {third, third}) + Tagged("after"));
    EXPECT_EQ(rig.routed, (std::vector<std::string>{"before", "A", "B", "C", "after"}));
    EXPECT_EQ(rig.bulk.Routed(), 1u);
    EXPECT_EQ(rig.bulk.Received(), 0u); // emptied after the end
}

TEST(BulkTransfer, BadBatchesRouteNothingAndTheNextStartsClean)
{
    const std::string good = Gzip(Tagged("A") + Tagged("B"));
    std::string corrupt = good;
    corrupt[corrupt.size() / 2] = static_cast<char>(corrupt[corrupt.size() / 2] ^ 0x5A);
    std::string truncatedTail = good.substr(0, good.size() - 6); // no trailer
    const struct {
        const char* name;
        std::string stream;
        bool logged; // a damaged batch leaves the debugger line
    } cases[] = {
        {"end announces one byte more", QuoteServer::Bulk(good, {5}, good.size() + 1), false},
        {"end announces one byte less", QuoteServer::Bulk(good, {5}, good.size() - 1), false},
        {"size that is no number",
         QuoteServer::BulkFrame(7, "x\x01zz") + QuoteServer::BulkFrame(8, good) + QuoteServer::BulkFrame(9, "x\x01zz"),
         false},
        {"announced size beyond the bound", QuoteServer::Bulk(good, {}, TBulkTransfer::MaxCompressedSize + 1), false},
        {"damaged gzip stream", QuoteServer::Bulk(corrupt, {7}), true},
        {"gzip stream without its end", QuoteServer::Bulk(truncatedTail, {7}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::test::DebugCapture debug;
        BulkRig rig;
        rig.Feed(c.stream);
        EXPECT_TRUE(rig.routed.empty());
        EXPECT_EQ(rig.bulk.Dropped(), 1u);
        EXPECT_EQ(debug.Contains("警示類別 : "), c.logged);
        // The next transfer is whole again.
        rig.Feed(QuoteServer::Bulk(good, {3, 3}));
        EXPECT_EQ(rig.routed, (std::vector<std::string>{"A", "B"}));
    }
}

TEST(BulkTransfer, AFrameCutAtTheBatchEndGoesWithTheBatch)
{
    BulkRig rig;
    const std::string b = Tagged("B");
    rig.Feed(QuoteServer::Bulk(Gzip(Tagged("A") + b.substr(0, 4)), {}));
    // The live assembler is not in the middle of B: the next live frame is whole.
    rig.Feed(Tagged("C"));
    EXPECT_EQ(rig.routed, (std::vector<std::string>{"A", "C"}));
}

TEST(BulkTransfer, ATransferAmongABatchsFramesIsDropped)
{
    plat::test::DebugCapture debug;
    BulkRig rig;
    // A batch that holds another transfer (which would be unpacked from inside this one, and so
    // on) between two frames of its own.
    const std::string inner = QuoteServer::Bulk(Gzip(Tagged("inner")), {});
    rig.Feed(QuoteServer::Bulk(Gzip(Tagged("A") + inner + Tagged("B")), {}));
    EXPECT_EQ(rig.routed, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(rig.bulk.Routed(), 1u);
    EXPECT_TRUE(debug.Contains("EInnerTransfer"));
    // The live stream goes on with whole transfers.
    rig.Feed(QuoteServer::Bulk(Gzip(Tagged("C")), {}));
    EXPECT_EQ(rig.routed.back(), "C");
}

TEST(BulkTransfer, ACompressedBombIsRefused)
{
    plat::test::DebugCapture debug;
    BulkRig rig;
    // 80 MiB of zeros pack into some 80 KB: beyond what a batch may unpack to.
    const std::string bomb = Gzip(std::string(80u << 20, '\0'), Z_BEST_COMPRESSION);
    ASSERT_LT(bomb.size(), 200000u);
    rig.Feed(QuoteServer::Bulk(bomb, {}));
    EXPECT_TRUE(rig.routed.empty());
    EXPECT_EQ(rig.bulk.Dropped(), 1u);
    EXPECT_TRUE(debug.Contains("unpacked content beyond"));

    // Chunks beyond the bound without any start are not kept either.
    std::vector<std::uint8_t> body(TBulkTransfer::MaxCompressedSize + 16, 'x');
    body[0] = 15;
    body[1] = 8;
    TBulkTransfer direct;
    direct.Handle(body.data(), static_cast<std::uint32_t>(body.size() - 1), rig.router);
    const std::string end = std::string("\x0F\x09  n\x01", 6) + std::to_string(body.size() - 4);
    direct.Handle(reinterpret_cast<const std::uint8_t*>(end.data()), static_cast<std::uint32_t>(end.size() - 1),
                  rig.router);
    EXPECT_EQ(direct.Dropped(), 1u);
    EXPECT_EQ(direct.Routed(), 0u);
}

TEST(BulkTransfer, UnpacksWhatDebiansGzipWrites)
{
    std::FILE* pipe = ::popen("printf 'quote batch %.0s' $(seq 1 200) | gzip -9 -n -c 2>/dev/null", "r");
    if (!pipe)
        GTEST_SKIP() << "no shell";
    std::string packed;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        packed.append(buffer, got);
    if (::pclose(pipe) != 0 || packed.empty())
        GTEST_SKIP() << "gzip is not installed";
    std::vector<std::uint8_t> out;
    std::string error;
    ASSERT_TRUE(
        TBulkTransfer::Gunzip(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size(), 1 << 20, out, error))
        << error;
    std::string expected;
    for (int i = 0; i < 200; ++i)
        expected += "quote batch ";
    EXPECT_EQ(std::string(out.begin(), out.end()), expected);
    EXPECT_FALSE(
        TBulkTransfer::Gunzip(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size(), 100, out, error));
}

// ---- log-in results and the user name ----------------------------------------------------------

namespace {

struct Notice {
    WPARAM wParam;
    LPARAM lParam;
};

struct StoreRig {
    plat::test::TempAppRoot root;
    TQuoteManager store{GetCurrentThreadId(), root.Path()};

    std::vector<Notice> Notices()
    {
        std::vector<Notice> out;
        MSG msg{};
        while (PeekMessage(&msg, static_cast<HWND>(-1), WM_QUOTEUPDATE, WM_QUOTEUPDATE, PM_REMOVE))
            out.push_back({msg.wParam, msg.lParam});
        return out;
    }
    // Format 14 or 17 as the router hands it on: body from the format byte.
    int Result(int subtype, const std::string& text)
    {
        const std::string body = std::string{'\x0E', static_cast<char>(subtype), '\0'} + text + '\0';
        return LoginResultFormat(store, 0, "0", reinterpret_cast<const std::uint8_t*>(body.data()),
                                 static_cast<std::uint32_t>(body.size() - 2));
    }
    int UserName(int subtype, const std::string& text)
    {
        const std::string body = std::string{'\x11', static_cast<char>(subtype)} + text + '\0';
        return UserNameFormat(store, 7, "0", reinterpret_cast<const std::uint8_t*>(body.data()),
                              static_cast<std::uint32_t>(body.size() - 2));
    }
    records::TQuoteAccountInfo& Account()
    {
        return *reinterpret_cast<records::TQuoteAccountInfo*>(store.AccountInfo());
    }
};

} // namespace

TEST(LoginResults, EchoTextsAcceptanceAndOtherSubtypes)
{
    StoreRig rig;
    records::TExchClassEntry entry{};
    entry.Exchange = 1;
    entry.Flag = 1;
    records::TExchClassEntry* e = rig.store.AddExchangeClass(entry);

    EXPECT_EQ(rig.Result(11, "Notice one"), 0);
    EXPECT_EQ(rig.Result(3, "Bad password"), 0);
    auto notices = rig.Notices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].lParam, 0x0B0E);
    EXPECT_EQ(rig.store.LoginEcho(static_cast<int>(notices[0].wParam)), "Notice one");
    EXPECT_EQ(notices[1].lParam, 0x030E);
    EXPECT_EQ(rig.store.LoginEcho(static_cast<int>(notices[1].wParam)), "Bad password");
    EXPECT_EQ(rig.store.LoginEcho(2), "Index out of bounds : 2");
    EXPECT_EQ(rig.store.LoginEcho(-1), "Index Error : -1");

    std::strcpy(rig.Account().UserName, "old name");
    EXPECT_EQ(rig.Result(25, "0,12,,x,5,6,7,GOLD,20240115,10,11,a,b,c,T15,T16,0,upgrd=3"), 1);
    notices = rig.Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].wParam, static_cast<WPARAM>(-1));
    EXPECT_EQ(notices[0].lParam, 0x190E);
    const records::TQuoteAccountInfo& a = rig.Account();
    // strtok skips the empty item, so "x" is token 3 and "5" token 4.
    EXPECT_EQ(a.Value2, 12);
    EXPECT_EQ(a.Value5, 6);
    EXPECT_EQ(a.Value6, 7);
    EXPECT_STREQ(a.Text8, "20240115");
    EXPECT_EQ(a.Value7, 0); // "GOLD"
    EXPECT_EQ(a.Value10, 11);
    EXPECT_STREQ(a.Text15, "T16");
    EXPECT_EQ(a.Value17, 2); // "upgrd=3" is no number: 0, stored as 2
    EXPECT_EQ(a.Upgrade, 0); // no 18th token
    EXPECT_STREQ(a.UserName, "");
    EXPECT_EQ(rig.store.ServerDate(), 10u);
    EXPECT_EQ(e->Flag, 999); // not confirmed until its class information comes again

    EXPECT_EQ(rig.Result(40, "whatever"), 0);
    notices = rig.Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].wParam, 0u);
    EXPECT_EQ(notices[0].lParam, 0x280E);
}

TEST(LoginResults, AcceptanceTokens)
{
    const struct {
        const char* text;
        std::int32_t v2, v11;
        const char* text8;
        const char* text16;
        std::int16_t v17;
        std::int32_t upgrade;
        std::uint32_t date;
    } cases[] = {
        {"a,2,c,d,5,6,7,T8,20240115,10,11,12,13,14,T15,T16,17,upgrd=18", 2, 11, "T8", "T16", 17, 18, 20240115},
        {"a,2,c,d,5,6,7,T8,20240115,10,11,12,13,14,T15,T16,0,upgrd=18", 2, 11, "T8", "T16", 2, 18, 20240115},
        {"a,2,c,d,5,6,7,T8,20240115,10,11,12,13,14,T15,T16,9,grade=4", 2, 11, "T8", "T16", 9, 0, 20240115},
        {"a,2", 2, 0, "", "", 2, 0, 0},
        {"", 0, 0, "", "", 2, 0, 0},
        {"a,1,c,d,5,6,7,ABCDEFGHIJKLMNOPQRST", 1, 0, "ABCDEFGHIJKLMNO", "", 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        records::TQuoteAccountInfo info{};
        EXPECT_EQ(ApplyLoginAcceptance(info, c.text), c.date);
        EXPECT_EQ(info.Value2, c.v2);
        EXPECT_EQ(info.Value11, c.v11);
        EXPECT_STREQ(info.Text8, c.text8);
        EXPECT_STREQ(info.Text16, c.text16);
        EXPECT_EQ(info.Value17, c.v17);
        EXPECT_EQ(info.Upgrade, c.upgrade);
    }
}

TEST(LoginResults, UserNameFromItsList)
{
    StoreRig rig;
    EXPECT_EQ(rig.UserName(2, "id=7\x01usrna=Wang\x01lvl=2"), 1);
    EXPECT_STREQ(rig.Account().UserName, "Wang");
    // Other subtypes and an empty name leave it; each is announced with the frame's exchange.
    EXPECT_EQ(rig.UserName(1, "usrna=Other"), 1);
    EXPECT_EQ(rig.UserName(2, "usrna=\x01x=1"), 1);
    EXPECT_STREQ(rig.Account().UserName, "Wang");
    // A long name is cut to 23 bytes without splitting a double-byte character.
    std::string big5Name(22, 'N');
    big5Name += "\xA4\xA4";
    EXPECT_EQ(rig.UserName(2, "usrna=" + big5Name), 1);
    EXPECT_EQ(std::string(rig.Account().UserName), std::string(22, 'N'));
    const auto notices = rig.Notices();
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices[0].wParam, 7u);
    EXPECT_EQ(notices[0].lParam, 0x0211);
    EXPECT_EQ(notices[1].lParam, 0x0111);
}

} // namespace kernelformats_test
