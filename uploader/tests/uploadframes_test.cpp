// Fields of received frames and list elements, and the client's frames byte for byte.
#include "uploader/uploadframes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace uploadframes_test {

namespace {

TFrameFields Split(const std::string& text, char separator = '|')
{
    TFrameFields f;
    SplitFrameFields(text.data(), static_cast<int>(text.size()), f, separator);
    return f;
}

} // namespace

TEST(FrameFields, SplitLookupAndData)
{
    const std::string frame = std::string("((mt=cfgsys|ST=rcvcfgd|scnt=2|st=other|dln=6|dt=a|)\0(b|))", 57);
    const TFrameFields f = Split(frame);
    ASSERT_EQ(f.Entries.size(), 6u);
    EXPECT_EQ(f.Value("st"), "rcvcfgd"); // case-insensitive, the first wins
    EXPECT_EQ(f.Number("scnt", -9), 2);
    EXPECT_EQ(f.Number("dln", 0), 6);
    EXPECT_EQ(f.Data(6), std::string("a|)\0(b", 6));
    EXPECT_EQ(f.Data(60), ""); // never past the frame
    EXPECT_EQ(f.Number("missing", 7), 7);
    EXPECT_FALSE(f.Has("missing"));

    // Without a final "|" the last field is lost; a non-numeric value takes the default.
    const TFrameFields g = Split("((mt=logsys|trdsz=12x|st=rcvlog))");
    EXPECT_EQ(g.Entries, (std::vector<std::string>{"mt=logsys", "trdsz=12x"}));
    EXPECT_EQ(g.Number("trdsz", -1), -1);
    EXPECT_FALSE(g.Has("st"));

    // A list element: its text with a comma appended, split at commas.
    const TFrameFields e = Split("softn=dfocfg,md5=00ff,xtime=20261219120000,cfgfn=a.ini,", ',');
    EXPECT_EQ(e.Value("cfgfn"), "a.ini");
    EXPECT_EQ(e.Value("SOFTN"), "dfocfg");
}

TEST(ClientFrames, AsTheServiceReadsThem)
{
    namespace uf = uploadframes;
    EXPECT_EQ(uf::UploadHeader("logsys", "sndlog", "Murzo", "KVTR", "DEMO", "Log_ByDll.zip", 5000000000LL,
                               "d41d8cd98f00b204e9800998ecf8427e"),
              "((mt=logsys|st=sndlog|scnt=0|compid=Murzo|softn=KVTR|user=DEMO|fn=Log_ByDll.zip|fsize=5000000000|"
              "md5=d41d8cd98f00b204e9800998ecf8427e|))");
    EXPECT_EQ(uf::EndFrame("cfgsys", "requplfn"), "((mt=cfgsys|st=requplfn|scnt=-1|))");
    EXPECT_EQ(uf::ListRequest("Murzo", "KVTR", "DEMO"), "((mt=cfgsys|st=reqlst|compid=Murzo|softn=KVTR|user=DEMO|))");
    EXPECT_EQ(uf::ConfigDownloadRequest("M", "K", "U"), "((mt=cfgsys|st=reqcfgd|compid=M|softn=K|user=U|))");
    EXPECT_EQ(uf::BackupDownloadRequest("M", "K", "U", "b.zip"),
              "((mt=cfgsys|st=reqdnlfn|compid=M|softn=K|user=U|fn=b.zip|))");

    // Values that would end a field or the frame are refused.
    for (const char* bad : {"a|b", "a))", "xdt=1"}) {
        EXPECT_EQ(uf::UploadHeader("logsys", "sndlog", "M", "K", bad, "f", 1, "m"), "") << bad;
        EXPECT_EQ(uf::BackupDownloadRequest("M", bad, "U", "f"), "") << bad;
        EXPECT_FALSE(FrameValueAllowed(bad));
    }

    char buffer[uf::SendBufferSize];
    const std::string data(2048, '|');
    const int n = uf::DataFrame(buffer, "cfgsys", "sndcfgu", 4096, data.data(), 2048);
    const std::string head = "((mt=cfgsys|st=sndcfgu|scnt=3|dln=2048|dt=";
    ASSERT_EQ(n, static_cast<int>(head.size()) + 2048 + 3);
    EXPECT_EQ(std::string(buffer, head.size()), head);
    EXPECT_EQ(std::string(buffer + n - 3, 3), "|))");
    const std::string one = "((mt=logsys|st=sndlog|scnt=1|dln=1|dt=x|))";
    ASSERT_EQ(uf::DataFrame(buffer, "logsys", "sndlog", 2047, "x", 1), static_cast<int>(one.size()));
    EXPECT_EQ(std::string(buffer, one.size()), one);
    EXPECT_EQ(uf::DataFrame(buffer, "logsys", "sndlog", 0, data.data(), 2049), 0);
    EXPECT_EQ(uf::DataFrame(buffer, "logsys", "sndlog", 0, data.data(), 0), 0);
}

} // namespace uploadframes_test
