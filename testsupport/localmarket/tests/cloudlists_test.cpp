// The local market's cloud watch-list service: groups set by the upload forms come back from the
// query forms in the service's XML (checked by xmllint), the backup apart from the groups, and a
// GET over loopback is answered as HTTP.
#include "platform/net/socket.h"
#include "testsupport/localmarket/cloudlists.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace cloudlists_test {

namespace {

using localmarket::CloudLists;

const char* const Upload = "/quote_product_service.jsp?Source=NET&Type=set_group&Param=EACCOUNT%3DDEMO%26GROUP_NO%3D1"
                           "%26GROUP%5FNAME%3D%E7%A7%91%E6%8A%80+%E8%82%A1%26PRODUCTS%3D001S2330++++T%5E002FTXF+++++F"
                           "2026/12+++++++++++";

TEST(CloudLists, GroupsComeBackAndTheBackupStaysApart)
{
    CloudLists cloud(0);
    ASSERT_GT(cloud.Port(), 0);
    EXPECT_NE(std::string::npos, cloud.Answer(Upload).find("<message></message>"));
    const std::string reply =
        cloud.Answer("/quote_product_service.jsp?Source=NET&Type=query_eaccount&Param=EACCOUNT%3DDEMO");
    EXPECT_NE(std::string::npos, reply.find("group_count=\"1\"")) << reply;
    EXPECT_NE(std::string::npos, reply.find("group_name=\"科技 股\"")) << reply;
    EXPECT_NE(std::string::npos, reply.find("<id>2330</id><trade>T</trade>")) << reply;
    EXPECT_NE(std::string::npos, reply.find("<id>TXF</id><trade>F</trade><mth>2026/12</mth>")) << reply;
    plat::test::TempAppRoot root;
    const std::string file = root.Write("reply.xml", reply);
    FILE* lint = ::popen(("xmllint --noout '" + file + "' 2>&1").c_str(), "r");
    char buf[256];
    std::string lintOut;
    while (lint && std::fgets(buf, sizeof buf, lint))
        lintOut += buf;
    EXPECT_EQ(0, ::pclose(lint)) << lintOut;
    EXPECT_NE(
        std::string::npos,
        cloud.Answer("/s.jsp?Source=NET&Type=query_eaccount_bak&Param=EACCOUNT%3DDEMO").find("group_count=\"0\""));
    EXPECT_NE(std::string::npos,
              cloud.Answer("/s.jsp?Source=NET&Type=set_group&Param=EACCOUNT%3DDEMO%26GROUP_NO%3D9").find("bad group"));

    plat::TcpSocket socket;
    ASSERT_TRUE(socket.Connect("127.0.0.1", cloud.Port(), 5000));
    ASSERT_TRUE(
        socket.Send("GET /s.jsp?Source=NET&Type=query_eaccount&Param=EACCOUNT%3DDEMO HTTP/1.1\r\nHost: x\r\n\r\n"));
    std::string answer;
    char chunk[4096];
    for (int n; (n = socket.Receive(chunk, sizeof chunk, 5000)) > 0;)
        answer.append(chunk, static_cast<std::size_t>(n));
    EXPECT_EQ(0u, answer.find("HTTP/1.1 200 OK\r\n")) << answer;
    EXPECT_NE(std::string::npos, answer.find("<id>2330</id>")) << answer;
}

// A connection that says nothing, and one whose request trickles in a byte at a time, hold up no
// other client's request.
TEST(CloudLists, SilentAndTricklingClientsHoldUpNoOne)
{
    CloudLists cloud(0);
    ASSERT_GT(cloud.Port(), 0);
    plat::TcpSocket silent, trickling, client;
    ASSERT_TRUE(silent.Connect("127.0.0.1", cloud.Port(), 5000));
    ASSERT_TRUE(trickling.Connect("127.0.0.1", cloud.Port(), 5000));
    ASSERT_TRUE(trickling.Send("GET /s.jsp?Source=NET"));
    ASSERT_TRUE(client.Connect("127.0.0.1", cloud.Port(), 5000));
    ASSERT_TRUE(
        client.Send("GET /s.jsp?Source=NET&Type=query_eaccount&Param=EACCOUNT%3DDEMO HTTP/1.1\r\nHost: x\r\n\r\n"));
    std::string answer;
    char chunk[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        const int n = client.Receive(chunk, sizeof chunk, 500);
        if (n > 0)
            answer.append(chunk, static_cast<std::size_t>(n));
        if (n == 0 || std::chrono::steady_clock::now() > deadline)
            break;
        // A byte now and then, never the request's end: a server that waited for it would never
        // answer the client.
        ASSERT_TRUE(trickling.Send("&"));
    }
    EXPECT_EQ(0u, answer.find("HTTP/1.1 200 OK\r\n")) << answer;
    EXPECT_NE(std::string::npos, answer.find("group_count=\"0\"")) << answer;
}

// The stock-selection page over loopback: an HTML page whose screens link to the same service on
// its own port, each answered with its selection; another screen gets an answer without one.
TEST(CloudLists, TheSelectionPageAndItsAnswers)
{
    CloudLists cloud(0);
    ASSERT_GT(cloud.Port(), 0);
    const auto get = [&](const std::string& target) {
        plat::TcpSocket client;
        if (!client.Connect("127.0.0.1", cloud.Port(), 5000) ||
            !client.Send("GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n"))
            return std::string();
        std::string answer;
        char chunk[4096];
        for (int n; (n = client.Receive(chunk, sizeof chunk, 5000)) > 0;)
            answer.append(chunk, static_cast<std::size_t>(n));
        return answer;
    };
    const std::string page = get("/VMQ_selection/A00002.phtml");
    EXPECT_EQ(0u, page.find("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n")) << page;
    const std::string link =
        "palvenor.appcmd:http://127.0.0.1:" + std::to_string(cloud.Port()) + "/VMQ_selection/pick?cond=";
    for (const char* screen : {"red", "volume", "strong"})
        EXPECT_NE(std::string::npos, page.find(link + screen + "\"")) << page;
    const std::string red = get("/VMQ_selection/pick?cond=red");
    EXPECT_NE(std::string::npos,
              red.find("\r\n\r\nrun=VMQ_kchart&type=D&sno=2330:2317:2454:2308&filter=RK&filterc=%AC%F5K"))
        << red;
    EXPECT_NE(std::string::npos, get("/VMQ_selection/pick?cond=blue").find("\r\n\r\nrun=none"));
    // The watch lists are answered as before.
    EXPECT_NE(std::string::npos,
              get("/s.jsp?Source=NET&Type=query_eaccount&Param=EACCOUNT%3DDEMO").find("group_count"));
}

} // namespace

} // namespace cloudlists_test
