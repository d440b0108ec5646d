// An upload over the connection unit, directly and through tinyproxy's CONNECT tunnel, to the
// service peer: the uploader reaches its service the way every server link does.
#include "uploader/readbuffer.h"
#include "uploader/uploadframes.h"
#include "uploader/uploadsender.h"

#include "common/net/connectmanager.h"
#include "platform/net/socket.h"
#include "testsupport/testkit.h"
#include "testsupport/tinyproxy.h"
#include "testsupport/uploadserver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace uploadlink_test {

namespace {

std::string Upload(TConnectManager& m, TUploadSender& sender)
{
    std::shared_ptr<plat::TcpSocket> socket = m.Socket();
    if (!socket || !m.Connected())
        return "not connected";
    const std::string header = sender.Header("KVTR", "Murzo", "DEMO", "SyncConfig.xml");
    if (m.Send(header.data(), static_cast<int>(header.size())) < 0)
        return "send failed";
    TReadBuffer ring(TReadBuffer::UploaderCapacity);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    char chunk[256];
    while (std::chrono::steady_clock::now() < deadline) {
        const int n = socket->Receive(chunk, sizeof chunk, 1000);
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
            if (step.Result != TUploadSender::TResult::Send)
                return step.Result == TUploadSender::TResult::Done ? "done" : step.Message;
            if (m.Send(step.Frame.data(), static_cast<int>(step.Frame.size())) < 0)
                return "send failed";
        }
    }
    return "timed out";
}

} // namespace

TEST(UploadLink, DirectAndThroughTinyproxy)
{
    plat::test::TempAppRoot root;
    plat::test::UploadServer server;
    const std::string body(5000, '|');
    {
        TConnectManager m(root.Path() + "Config", root.Path() + "Upload");
        m.ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server.Port()));
        ASSERT_TRUE(m.Connected()) << m.LastError();
        TUploadSender sender("cfgsys", "sndcfgu", body);
        EXPECT_EQ(Upload(m, sender), "done");
        m.Disconnect(dmUserAsked);
    }

    plat::test::TinyProxy proxy(root.Path(), server.Port());
    if (!proxy.Running())
        GTEST_SKIP() << "tinyproxy is not installed";
    ASSERT_TRUE(proxy.WaitReady());
    TConnectManager m(root.Path() + "Config", root.Path() + "Upload");
    m.Proxy.Host = "127.0.0.1";
    m.Proxy.Port = static_cast<std::uint16_t>(proxy.Port());
    m.Proxy.TargetHost = "127.0.0.1";
    m.Proxy.TargetPort = static_cast<std::uint16_t>(server.Port());
    m.TransferConnect();
    ASSERT_TRUE(m.Connected()) << m.LastError();
    EXPECT_TRUE(m.ThroughProxy());
    TUploadSender sender("cfgsys", "requplfn", body + "tunnel");
    EXPECT_EQ(Upload(m, sender), "done");
    const auto uploads = server.Uploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_TRUE(uploads[0].Bytes == body);
    EXPECT_TRUE(uploads[1].Bytes == body + "tunnel");
    EXPECT_TRUE(uploads[1].Complete);
    EXPECT_EQ(server.Connections(), 2);
}

} // namespace uploadlink_test
