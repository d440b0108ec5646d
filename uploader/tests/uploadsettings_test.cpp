// The uploader's settings, job selection and the rules for names that come from a command.
#include "uploader/uploadsettings.h"

#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace uploadsettings_test {

TEST(UploadSettings, DefaultsAndTheLoginFiles)
{
    plat::test::TempAppRoot root;
    const std::string app = root.Path();
    TUploadSettings d = TUploadSettings::Read(app);
    EXPECT_EQ(d.Port, 1660);
    EXPECT_EQ(d.Software, "Murzo");
    EXPECT_EQ(d.Company, "KVTR");
    EXPECT_EQ(d.User, "ANONYMOUS");
    EXPECT_FALSE(d.UserKnown());
    EXPECT_TRUE(std::filesystem::is_directory(app + "Upload/Config"));
    EXPECT_EQ(d.ReportServer, TUploadSettings::DefaultReportServer);

    root.Write("System/KVUSystem.ini",
               "[System]\r\nLoginServer=127.0.0.1\r\nLoginPort=7000\r\nCloudServer=cfg.local\r\n"
               "DebugCloudBackup=1\r\n[Config]\r\nDistributor Information=Demo\r\n");
    root.Write("Temp/PriceGateInfo.ini", "[Common]\r\nSoftware=KVQ\r\nCompany=C01\r\nUsername=demo\r\n");
    TUploadSettings s = TUploadSettings::Read(app);
    EXPECT_EQ(s.ReportServer, "127.0.0.1");
    EXPECT_EQ(s.ConfigServer, "cfg.local");
    EXPECT_EQ(s.Port, 7000);
    EXPECT_TRUE(s.DebugCloudBackup);
    EXPECT_EQ(s.Distributor, "Demo");
    EXPECT_EQ(s.User, "DEMO");
    EXPECT_TRUE(s.UserKnown());
    EXPECT_TRUE(s.IdentityFits());
    EXPECT_EQ(s.ResultsFile, s.AppFolder + "/Config/SyncResult_DEMO.ini");

    // The quote host's port wins; a user that cannot stand in a frame is refused.
    root.Write("Temp/QuoteSyncInfo.ini", "[ConnectedHost]\r\nPort=8123\r\n");
    root.Write("Temp/PriceGateInfo.ini", "[Common]\r\nUsername=a|b\r\n");
    s = TUploadSettings::Read(app);
    EXPECT_EQ(s.Port, 8123);
    EXPECT_FALSE(s.IdentityFits());
}

TEST(UploadCommand, JobsSendListAndNames)
{
    struct Case {
        TCommandList command;
        TUploadJob job;
    };
    const Case cases[] = {
        {{{"SendConfigXML", "a.xml"}}, ujUploadConfig},
        {{{"recvconfigxml", "b.xml"}, {"SendConfigXML", "a.xml"}}, ujDownloadConfig},
        {{{"SyncWithServer", "default"}, {"RecvConfigXML", "b"}}, ujSyncConfig},
        {{{"ConfigTransfer", "BackupUpload"}, {"SyncWithServer", "x"}}, ujBackupUpload},
        {{{"ConfigTransfer", "BackupDownload"}}, ujBackupDownload},
        {{{"ConfigTransfer", "backupupload"}}, ujSyncConfig}, // exact text only: the previous job stays
        {{{"SEND01", "Log"}}, ujSyncConfig},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectJob(c.command, ujSyncConfig), c.job) << c.command.front().first;

    const std::string app = "/opt/app";
    const TCommandList report = {{"SEND01", "Log\\Routine"}, {"xsendy", "Config"}, {"SEND02", "..\\..\\etc"},
                                 {"SEND03", "/etc/passwd"},  {"Other", "Log"},     {"SEND04", "C:\\Windows"}};
    EXPECT_EQ(
        ReportSendList(report, app),
        (std::vector<std::string>{"SEND01=Log\\Routine", "SENDXX=MultiFrame", "SENDYY=Config", "SENDZZ=Order\\Log"}));

    for (const char* bad : {"", ".", "..", "a/b", "..\\x", "C:x", "sub\\name"})
        EXPECT_FALSE(PlainFileName(bad)) << bad;
    EXPECT_TRUE(PlainFileName("SyncConfig_Demo.xml"));

    EXPECT_EQ(PathInsideApp(app, "Config\\a.xml"), "/opt/app/Config/a.xml");
    EXPECT_EQ(PathInsideApp(app, "/opt/app/Upload"), "/opt/app/Upload");
    for (const char* bad : {"../x", "Config/../../x", "/opt/application", "/etc", "D:\\x", ""})
        EXPECT_EQ(PathInsideApp(app, bad), "") << bad;
}

} // namespace uploadsettings_test
