// The server's configuration list, the synchronisation table and the results file.
#include "uploader/configsync.h"
#include "uploader/uploadframes.h"

#include "platform/core/meminifile.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <string>

namespace configsync_test {

namespace {

TFrameFields Fields(const std::string& text)
{
    TFrameFields f;
    SplitFrameFields(text.data(), static_cast<int>(text.size()), f, '|');
    return f;
}

std::string Element(int scnt, const std::string& text)
{
    return "((mt=cfgsys|st=rcvlst|scnt=" + std::to_string(scnt) + "|dln=" + std::to_string(text.size()) +
        "|dt=" + text + "|))";
}

} // namespace

TEST(ConfigList, ElementsTheUsersFileAndTheResults)
{
    plat::test::TempAppRoot root;
    const std::string results = root.Path() + "Config/SyncResult_DEMO.ini";
    TConfigList list;
    list.Elements = {"stale"};
    EXPECT_FALSE(list.ReadListElement(Fields("((mt=cfgsys|st=rcvlst|scnt=0|))"), results));
    EXPECT_TRUE(list.Elements.empty());
    EXPECT_EQ(list.ServerStamp, std::string(14, 'X'));
    EXPECT_EQ(list.ServerFileName, "SyncConfigDefault.xml");
    EXPECT_FALSE(
        list.ReadListElement(Fields(Element(1, "softn=other,md5=11,xtime=20260101000000,cfgfn=o.xml")), results));
    EXPECT_FALSE(list.ReadListElement(Fields(Element(2, "softn=dfocfg,md5=ABCDEF,xtime=20261219103000,cfgfn=demo.xml")),
                                      results));
    EXPECT_FALSE(list.ReadListElement(Fields("((mt=cfgsys|st=rcvlst|))"), results)); // no scnt: nothing
    EXPECT_TRUE(list.ReadListElement(Fields("((mt=cfgsys|st=rcvlst|scnt=-1|))"), results));
    EXPECT_EQ(list.ServerMd5, "abcdef");
    EXPECT_EQ(list.ServerStamp, "20261219103000");
    EXPECT_EQ(list.ServerFileName, "demo.xml");
    const TMemIniFile ini(results);
    EXPECT_EQ(ini.ReadString("ConfigFileList", "Item000", ""), "softn=other,md5=11,xtime=20260101000000,cfgfn=o.xml");
    EXPECT_EQ(ini.ReadString("ConfigFileList", "Item001", ""),
              "softn=dfocfg,md5=ABCDEF,xtime=20261219103000,cfgfn=demo.xml");
    EXPECT_EQ(ini.ReadString("ConfigFileList", "Item002", "none"), "none");
}

TEST(SyncDecision, TheLaterSideWinsWhenTheDigestsDiffer)
{
    struct Case {
        const char* local; // LastSync/SyncTime of the results file, or null when absent
        const char* server;
        const char* localMd5;
        const char* serverMd5;
        TSyncDirection direction;
    };
    const Case cases[] = {
        {"20261219103000", "20261219103000", "aa", "bb", TSyncDirection::None}, // equal stamps
        {"20261219103000", "", "aa", "bb", TSyncDirection::Upload}, // "X" stamp
        {"20261219103000", "XXXXXXXXXXXXXX", "aa", "bb", TSyncDirection::Upload},
        {"20261218103000", "20261219000000", "aa", "bb", TSyncDirection::Download}, // earlier day
        {"20261219103001", "20261219103000", "aa", "bb", TSyncDirection::Upload}, // later time
        {"20261219103000", "20261219103001", "aa", "bb", TSyncDirection::Download},
        {"20261219103001", "20261219103000", "AA", "aa", TSyncDirection::None}, // same file
        {nullptr, "20261219103000", "aa", "bb", TSyncDirection::Download},
        {nullptr, "", "aa", "bb", TSyncDirection::None},
    };
    for (const Case& c : cases) {
        plat::test::TempAppRoot root;
        const std::string results = root.Path() + "Config/SyncResult_DEMO.ini";
        if (c.local)
            root.Write("Config/SyncResult_DEMO.ini", std::string("[LastSync]\r\nSyncTime=") + c.local + "\r\n");
        EXPECT_EQ(DecideSync(results, c.server, c.localMd5, c.serverMd5), c.direction)
            << (c.local ? c.local : "-") << " " << c.server;
        EXPECT_EQ(TMemIniFile(results).ReadString("LastSync", "SyncTime", ""), PadStamp(c.server));
    }
}

TEST(SyncDecision, DigestMismatchesAreNotedUnderTheApplicationFolder)
{
    plat::test::TempAppRoot root;
    RecordMd5Mismatch(root.Path() + "app", "/x/Temp/a.xml", "11", "22");
    const TMemIniFile ini(root.Path() + "app/Config/UploaderErrorList.ini");
    EXPECT_EQ(ini.ReadString("/x/Temp/a.xml", "LocalMD5", ""), "11");
    EXPECT_EQ(ini.ReadString("/x/Temp/a.xml", "ServerMD5", ""), "22");
}

} // namespace configsync_test
