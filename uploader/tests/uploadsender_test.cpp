// One upload against the loopback service peer: the file arrives byte for byte with the MD5 that
// md5sum computes, an acknowledgement that does not advance makes the client send the same chunk
// again, and an empty file goes as header and end frame alone.
#include "uploader/readbuffer.h"
#include "uploader/uploadframes.h"
#include "uploader/uploadsender.h"

#include "platform/net/socket.h"
#include "testsupport/testkit.h"
#include "testsupport/uploadserver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace uploadsender_test {

namespace {

// What the uploader's receive path and window do for one upload, on the test's thread.
std::string RunUpload(plat::test::UploadServer& server, TUploadSender& sender)
{
    plat::TcpSocket socket;
    if (!socket.Connect("127.0.0.1", server.Port(), 5000))
        return "connect failed";
    if (!socket.Send(sender.Header("Murzo", "KVTR", "DEMO", "Log_ByDll.zip")))
        return "send failed";
    TReadBuffer ring(TReadBuffer::UploaderCapacity);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    char chunk[256];
    while (std::chrono::steady_clock::now() < deadline) {
        const int n = socket.Receive(chunk, sizeof chunk, 1000);
        if (n == 0)
            return "closed";
        if (n < 0)
            continue;
        ring.Append(chunk, n);
        while (const int length = ring.FindFrame()) {
            std::string frame(static_cast<std::size_t>(length), '\0');
            ring.ReadFrame(frame.data(), length);
            TFrameFields ack;
            SplitFrameFields(frame.data(), length, ack, '|');
            const TUploadSender::TStep step = sender.OnAck(ack);
            if (step.Result == TUploadSender::TResult::Done)
                return "done";
            if (step.Result == TUploadSender::TResult::Failed)
                return step.Message;
            if (!socket.Send(step.Frame))
                return "send failed";
        }
    }
    return "timed out";
}

std::string Md5Sum(const std::string& path)
{
    std::string out;
    if (FILE* p = popen(("md5sum '" + path + "'").c_str(), "r")) {
        char line[128] = {};
        if (fgets(line, sizeof line, p))
            out.assign(line, 32);
        pclose(p);
    }
    return out;
}

} // namespace

TEST(UploadSender, UploadsArriveWholeAgainstTheServicePeer)
{
    std::string body;
    for (int i = 0; i < 5000; ++i)
        body += static_cast<char>(i % 7 == 0 ? '|' : i % 11 == 0 ? ')' : i % 13 == 0 ? '(' : i * 31);
    struct Case {
        const char* name;
        std::string data;
        int stallAfter;
        std::vector<long long> scnts;
    };
    const std::vector<Case> cases = {
        {"three chunks", body, 0, {1, 2, 3}},
        {"a non-advancing ack", body, 2, {1, 2, 2, 3}},
        {"an empty file", "", 0, {}},
        {"one whole chunk", std::string(2048, 'x'), 0, {1}},
    };
    plat::test::TempAppRoot root;
    for (const Case& c : cases) {
        plat::test::UploadServer server({c.stallAfter, "20261219103000"});
        TUploadSender sender("logsys", "sndlog", c.data);
        EXPECT_EQ(RunUpload(server, sender), "done") << c.name;
        EXPECT_EQ(sender.XTime(), "20261219103000") << c.name;
        const auto uploads = server.Uploads();
        ASSERT_EQ(uploads.size(), 1u) << c.name;
        EXPECT_TRUE(uploads[0].Complete) << c.name;
        EXPECT_TRUE(uploads[0].Bytes == c.data) << c.name;
        EXPECT_EQ(uploads[0].DataScnts, c.scnts) << c.name;
        EXPECT_EQ(uploads[0].Header.at("fsize"), std::to_string(c.data.size())) << c.name;
        root.Write("upload.bin", c.data);
        EXPECT_EQ(uploads[0].Header.at("md5"), Md5Sum(root.Path() + "upload.bin")) << c.name;
        EXPECT_EQ(sender.Md5(), uploads[0].Header.at("md5")) << c.name;
    }
}

TEST(UploadSender, AcknowledgedLengthsOutsideTheFileFail)
{
    TUploadSender sender("cfgsys", "sndcfgu", "abc");
    for (const char* ack : {"((mt=cfgsys|st=rcvcfgu|scnt=1|))", "((mt=cfgsys|st=rcvcfgu|scnt=1|trdsz=x|))",
                            "((mt=cfgsys|st=rcvcfgu|scnt=1|trdsz=4|))", "((mt=cfgsys|st=rcvcfgu|scnt=1|trdsz=-1|))"}) {
        TFrameFields f;
        SplitFrameFields(ack, static_cast<int>(std::string(ack).size()), f, '|');
        const TUploadSender::TStep step = sender.OnAck(f);
        EXPECT_EQ(step.Result, TUploadSender::TResult::Failed) << ack;
        EXPECT_EQ(step.Message, "伺服器回應長度錯誤") << ack;
    }
    TFrameFields done;
    const std::string last = "((mt=cfgsys|st=rcvcfgu|scnt=1|trdsz=3|))";
    SplitFrameFields(last.data(), static_cast<int>(last.size()), done, '|');
    EXPECT_EQ(sender.OnAck(done).Frame, "((mt=cfgsys|st=sndcfgu|scnt=-1|))");
}

} // namespace uploadsender_test
