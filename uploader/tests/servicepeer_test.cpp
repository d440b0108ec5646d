// Lists and downloads over loopback from the service peer, read as the receive thread reads
// them (256 bytes at a time into the ring): noise between frames and frames split into small
// pieces change nothing, a lost chunk is reported, and a dropped link leaves the download open
// for the window to abort.
#include "uploader/configsync.h"
#include "uploader/downloadreceiver.h"
#include "uploader/readbuffer.h"
#include "uploader/uploadframes.h"

#include "platform/net/socket.h"
#include "testsupport/testkit.h"
#include "testsupport/uploadserver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace servicepeer_test {

namespace {

namespace fs = std::filesystem;

std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        while (const std::size_t n = fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Sends the request and hands every frame to the handler until it says the sequence is over.
std::string Exchange(plat::test::UploadServer& server, const std::string& request,
                     const std::function<bool(const TFrameFields&)>& handler)
{
    plat::TcpSocket socket;
    if (!socket.Connect("127.0.0.1", server.Port(), 5000) || !socket.Send(request))
        return "connect failed";
    TReadBuffer ring(TReadBuffer::UploaderCapacity);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    char chunk[256];
    while (std::chrono::steady_clock::now() < deadline) {
        const int n = socket.Receive(chunk, sizeof chunk, 1000);
        if (n == 0)
            return "closed";
        if (n < 0)
            continue;
        if (!ring.Append(chunk, n))
            ring.Clear();
        while (const int length = ring.FindFrame()) {
            std::string frame(static_cast<std::size_t>(length), '\0');
            ring.ReadFrame(frame.data(), length);
            TFrameFields fields;
            SplitFrameFields(frame.data(), length, fields, '|');
            if (handler(fields))
                return "done";
        }
    }
    return "timed out";
}

} // namespace

TEST(ServicePeer, ListThroughNoiseAndSplits)
{
    plat::test::TempAppRoot root;
    plat::test::UploadServer::Script script;
    script.ListElements = {"softn=dfocfg,md5=0123ABCD,xtime=20261219080000,cfgfn=murzo_kvtr_demo.xml",
                           "softn=other,md5=ff,xtime=20260101000000,cfgfn=x.xml"};
    script.Noise = "))x(";
    script.SplitBytes = 7;
    plat::test::UploadServer server(script);
    TConfigList list;
    const std::string results = root.Path() + "Config/SyncResult_DEMO.ini";
    EXPECT_EQ(Exchange(server, uploadframes::ListRequest("KVTR", "Murzo", "DEMO"),
                       [&](const TFrameFields& f) { return list.ReadListElement(f, results); }),
              "done");
    EXPECT_EQ(server.RequestCount("reqlst"), 1);
    EXPECT_EQ(list.Elements, script.ListElements);
    EXPECT_EQ(list.ServerMd5, "0123abcd");
    EXPECT_EQ(list.ServerFileName, "murzo_kvtr_demo.xml");
}

TEST(ServicePeer, DownloadsArriveWholeOrAreReported)
{
    plat::test::TempAppRoot root;
    std::string body;
    for (int i = 0; i < 9000; ++i)
        body += static_cast<char>(i % 4 == 0 ? '|' : i % 6 == 0 ? '(' : i % 10 == 0 ? ')' : '0' + i % 10);
    const std::string source = root.Write("source.bin", body);
    const std::string gz = Shell("gzip -c '" + source + "'");
    const std::string md5 = Shell("md5sum '" + source + "'").substr(0, 32);
    fs::create_directories(root.Path() + "Temp");

    struct Case {
        const char* name;
        std::string bytes;
        std::string cmpr;
        std::string md5;
        int skip;
        bool drop;
        const char* exchange;
        int error;
    };
    const Case cases[] = {
        {"plain with md5", body, "", md5, 0, false, "done", 0},
        {"gzip with md5", gz, "gzip", md5, 0, false, "done", 0},
        {"gzip without md5", gz, "gzip", "", 0, false, "done", 0},
        {"scnt 3 after 1, then an md5", body, "", md5, 2, false, "done", 205},
        {"a dropped link", body, "", md5, 0, true, "closed", 0},
    };
    for (const Case& c : cases) {
        plat::test::UploadServer::Script script;
        script.Download = c.bytes;
        script.Compression = c.cmpr;
        script.Md5 = c.md5;
        script.SkipChunk = c.skip;
        script.DropAfterOpening = c.drop;
        script.Noise = "x";
        script.SplitBytes = 300;
        plat::test::UploadServer server(script);
        fs::remove(root.Path() + "Temp/cfg.xml");
        TDownloadReceiver receiver(root.Path() + "Temp");
        TDownloadReceiver::TOutcome end;
        bool gap = false;
        const std::string result =
            Exchange(server, uploadframes::ConfigDownloadRequest("KVTR", "Murzo", "DEMO"), [&](const TFrameFields& f) {
                end = receiver.Receive(f, "cfg.xml", "");
                gap = gap || end.Error == 206;
                return end.Ended;
            });
        EXPECT_EQ(result, c.exchange) << c.name;
        EXPECT_EQ(end.Error, c.error) << c.name << " " << end.Status;
        if (c.drop) {
            EXPECT_TRUE(receiver.Abort()) << c.name; // the window aborts the open download
            continue;
        }
        if (c.skip) {
            EXPECT_TRUE(gap) << c.name;
        }
        if (c.error == 0)
            EXPECT_EQ(Shell("cmp '" + source + "' '" + root.Path() + "Temp/cfg.xml' && echo same"), "same\n") << c.name;
        else
            EXPECT_FALSE(fs::exists(root.Path() + "Temp/cfg.xml")) << c.name;
    }
}

} // namespace servicepeer_test
