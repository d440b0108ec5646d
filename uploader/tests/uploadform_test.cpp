// The uploader window against the service peer on loopback: configuration uploads (resent chunks,
// an equal digest, an empty file), the synchronisation decision, downloads (gzip made by gzip -c,
// gaps, a lost link, a refused connect), a backup delivered into the update folder, and the
// problem report, whose package is checked with unzip and iconv and holds no stored secret. The
// report page's picture goes beside the test programs (build/tests/uploader-report.png).
#include "uploader/uploadform.h"

#include "common/codecs/md5.h"
#include "components/forms/formbuilder.h"
#include "platform/core/folders.h"
#include "platform/core/messages.h"
#include "platform/net/zipfile.h"
#include "platform/ui/buttons.h"
#include "platform/ui/label.h"
#include "testsupport/testkit.h"
#include "testsupport/uploadserver.h"
#include "uploader/uploadcontrols.h"

#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace uploadform_test {

namespace {

namespace fs = std::filesystem;
using plat::test::UploadServer;

fs::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return fs::path(libs ? libs : "libs").parent_path();
}

std::string Md5Of(const std::string& bytes)
{
    unsigned char digest[17] = {};
    MD5Buffer(bytes.data(), static_cast<std::uint32_t>(bytes.size()), digest);
    return MD5DigestToHex(digest);
}

// Runs a shell command and gives its output; the exit code goes to *rc.
std::string Tool(const std::string& program, const QStringList& args, int* rc = nullptr,
                 const QByteArray& input = QByteArray())
{
    QProcess p;
    p.start(QString::fromStdString(program), args);
    p.waitForStarted(10000);
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    if (rc)
        *rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput().toStdString();
}

std::string Pattern(std::size_t n, unsigned seed)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + seed * 7 + (i >> 5)) & 0xFF);
    // The bytes the frames use as syntax must travel as data too.
    if (n > 10)
        s.replace(3, 5, "|))((");
    return s;
}

class UploadWindow : public ::testing::Test {
protected:
    void Start(UploadServer::Script script)
    {
        server_ = std::make_unique<UploadServer>(std::move(script));
        Settings(server_->Port());
    }
    void Settings(int port)
    {
        root_.Write("System/KVUSystem.ini",
                    "[System]\nLoginServer=127.0.0.1\nCloudServer=127.0.0.1\nLoginPort=" + std::to_string(port) + "\n");
        root_.Write("Temp/PriceGateInfo.ini", "[Common]\nSoftware=Murzo\nCompany=KVTR\nUsername=demo\n");
    }
    TUploadForm* Open()
    {
        form_ = CreateForm<TUploadForm>(nullptr);
        return form_;
    }
    // Dispatches a command and waits until the window closed itself with a completion.
    int RunJob(const TCommandList& command, bool fromCommandLine = true)
    {
        TCommandList c = command;
        c.emplace_back("NotifyHandle", std::to_string(notify_));
        c.emplace_back("NotifyWParam", "7");
        Open()->Dispatch(c, fromCommandLine);
        EXPECT_TRUE(plat::test::PumpUntil([&] { return code_ != 0 && form_.isNull(); })) << "code " << code_;
        return code_;
    }
    std::string Results() const { return root_.Read("Config/SyncResult_DEMO.ini"); }

    void SetUp() override
    {
        notify_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == TUploadForm::CompletionMessage()) {
                code_ = static_cast<int>(l);
                wparam_ = w;
            }
            return 0;
        });
    }
    void TearDown() override
    {
        if (!form_.isNull())
            delete form_.data();
        DestroyWindow(notify_);
    }

    plat::test::TempAppRoot root_;
    plat::test::MessageBoxRecorder boxes_{IDNO};
    std::unique_ptr<UploadServer> server_;
    QPointer<TUploadForm> form_;
    HWND notify_ = 0;
    int code_ = 0;
    WPARAM wparam_ = 0;
};

TEST_F(UploadWindow, ConfigurationUploadArrivesWholeAndAResentChunkIsSentAgain)
{
    UploadServer::Script script;
    script.StallAfterFrame = 2;
    Start(script);
    const std::string bytes = Pattern(5000, 1);
    const std::string file = root_.Write("Config/murzo_kvtr_demo.XML", bytes);
    EXPECT_EQ(199, RunJob({{"SendConfigXML", "Config/murzo_kvtr_demo.XML"}}));
    EXPECT_EQ(7u, wparam_);
    const auto uploads = server_->Uploads();
    ASSERT_EQ(1u, uploads.size());
    EXPECT_TRUE(uploads[0].Complete);
    EXPECT_EQ(bytes, uploads[0].Bytes);
    EXPECT_EQ("sndcfgu", uploads[0].Header.at("st"));
    EXPECT_EQ("DEMO", uploads[0].Header.at("user"));
    EXPECT_EQ("murzo_kvtr_demo.XML", uploads[0].Header.at("fn"));
    const std::string md5sum = Tool("md5sum", {QString::fromStdString(file)}).substr(0, 32);
    EXPECT_EQ(md5sum, uploads[0].Header.at("md5"));
    // The second chunk was not acknowledged once, so it went out twice.
    EXPECT_EQ((std::vector<long long>{1, 2, 2, 3}), uploads[0].DataScnts);
    const std::string results = Results();
    EXPECT_NE(std::string::npos, results.find("FileMD5=" + md5sum)) << results;
    EXPECT_NE(std::string::npos, results.find("SyncMode=rcvcfgu")) << results;
}

TEST_F(UploadWindow, EqualDigestEndsWith101AndAnEmptyFileSendsOnlyTheEndFrame)
{
    const std::string bytes = Pattern(3000, 2);
    UploadServer::Script script;
    script.ListElements = {"softn=dfocfg,md5=" + Md5Of(bytes) + ",xtime=20261201101010,cfgfn=a.xml"};
    Start(script);
    root_.Write("Config/same.xml", bytes);
    EXPECT_EQ(101, RunJob({{"SendConfigXML", "Config/same.xml"}}));
    EXPECT_TRUE(server_->Uploads().empty());

    code_ = 0;
    root_.Write("Config/empty.xml", "");
    EXPECT_EQ(199, RunJob({{"SendConfigXML", "Config/empty.xml"}}));
    const auto uploads = server_->Uploads();
    ASSERT_EQ(1u, uploads.size());
    EXPECT_TRUE(uploads[0].Complete);
    EXPECT_TRUE(uploads[0].DataScnts.empty());
    EXPECT_EQ(0u, uploads[0].Header.count("fsize")); // no header went out
}

TEST_F(UploadWindow, SynchronisationFollowsTheLaterStampWhenTheDigestsDiffer)
{
    struct Case {
        const char* LocalStamp; // LastSync/SyncTime of the results file, "" for none
        const char* ServerStamp;
        int Code;
        bool Uploaded;
    };
    const Case cases[] = {
        {"20261201101010", "20261201101010", 399, false}, // equal stamps: nothing to do
        {"20261202000000", "", 199, true}, // the server's "X" stamp counts as 0
        {"20261130000000", "20261201101010", 299, false}, // the server's is later: download
    };
    const std::string local = Pattern(2500, 3);
    const std::string remote = Pattern(2100, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.LocalStamp) + " / " + c.ServerStamp);
        code_ = 0;
        UploadServer::Script script;
        script.ListElements = {std::string("softn=dfocfg,md5=") + Md5Of(remote) + ",xtime=" + c.ServerStamp +
                               ",cfgfn=x.xml"};
        script.Download = remote;
        Start(script);
        root_.Write("Config/SyncResult_DEMO.ini", std::string("[LastSync]\nSyncTime=") + c.LocalStamp + "\n");
        root_.Write("Config/murzo_kvtr_demo.XML", local);
        const int code = RunJob({{"SyncWithServer", "default"}, {"RecvFileName", "Synced.xml"}});
        EXPECT_EQ(c.Code, code);
        EXPECT_EQ(c.Uploaded, server_->Uploads().size() == 1u);
        if (c.Code == 299) {
            EXPECT_EQ(remote, root_.Read("Temp/Synced.xml"));
        }
    }
}

TEST_F(UploadWindow, GzipDownloadsMadeByGzipArriveWhole)
{
    const std::string plain = Pattern(9000, 5);
    int rc = -1;
    const std::string gz = Tool("gzip", {"-c"}, &rc, QByteArray(plain.data(), static_cast<int>(plain.size())));
    ASSERT_EQ(0, rc);
    for (const bool withMd5 : {true, false}) {
        SCOPED_TRACE(withMd5 ? "with md5" : "without md5");
        code_ = 0;
        UploadServer::Script script;
        script.ListElements = {"softn=dfocfg,md5=" + Md5Of(plain) + ",xtime=20261201101010,cfgfn=x.xml"};
        script.Download = gz;
        script.Compression = "gzip";
        script.Md5 = withMd5 ? Md5Of(plain) : "";
        script.SplitBytes = 97;
        Start(script);
        EXPECT_EQ(299, RunJob({{"RecvConfigXML", "Board.xml"}}));
        const std::string target = root_.Path() + "Temp/Board.xml";
        const std::string expected = root_.Write("expected.bin", plain);
        Tool("cmp", {QString::fromStdString(target), QString::fromStdString(expected)}, &rc);
        EXPECT_EQ(0, rc);
        EXPECT_EQ(plain, root_.Read("Temp/Board.xml"));
        EXPECT_FALSE(fs::exists(target + ".tmp"));
    }
}

TEST_F(UploadWindow, DownloadFaultsEndWithTheirCodes)
{
    struct Case {
        const char* Name;
        int SkipChunk;
        bool Md5;
        bool Drop;
        int Code;
    };
    const Case cases[] = {
        {"scnt 3 after 1", 2, false, false, 206},
        {"scnt 3 after 1, then the md5", 2, true, false, 205},
        {"link lost after the opening frame", 0, false, true, 994},
    };
    const std::string plain = Pattern(6000, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        code_ = 0;
        UploadServer::Script script;
        script.ListElements = {"softn=dfocfg,md5=" + Md5Of(plain) + ",xtime=20261201101010,cfgfn=x.xml"};
        script.Download = plain;
        script.SkipChunk = c.SkipChunk;
        script.Md5 = c.Md5 ? Md5Of(plain) : "";
        script.DropAfterOpening = c.Drop;
        Start(script);
        EXPECT_EQ(c.Code, RunJob({{"RecvConfigXML", "Board.xml"}}));
        EXPECT_FALSE(fs::exists(root_.Path() + "Temp/Board.xml"));
    }
    EXPECT_NE(std::string::npos, root_.Read("Config/UploaderErrorList.ini").find("ServerMD5=" + Md5Of(plain)));
}

TEST_F(UploadWindow, ARefusedConnectEndsWith995)
{
    int port = 0;
    {
        UploadServer probe;
        port = probe.Port();
    }
    Settings(port);
    EXPECT_EQ(995, RunJob({{"RecvConfigXML", "Board.xml"}}));
}

TEST_F(UploadWindow, BackupDeliveredIntoTheUpdateFolderCarriesItsDigest)
{
    const fs::path staging = fs::path(root_.Path()) / "staging";
    fs::create_directories(staging);
    std::ofstream(staging / "CurrentFiles.ini") << "[common]\nversion=2\n[CustomLib\\Tool.so]\ninstalltype=0\n";
    fs::create_directories(staging / "CustomLib");
    std::ofstream(staging / "CustomLib" / "Tool.so") << Pattern(4000, 7);
    const std::string package = (fs::path(root_.Path()) / "pack.zip").string();
    ASSERT_TRUE(zipfile::WriteArchive(package,
                                      {{"CurrentFiles.ini", (staging / "CurrentFiles.ini").string()},
                                       {"CustomLib/Tool.so", (staging / "CustomLib" / "Tool.so").string()}}));
    std::ifstream in(package, std::ios::binary);
    const std::string zip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    UploadServer::Script script;
    script.Download = zip;
    script.Md5 = Md5Of(zip);
    Start(script);
    EXPECT_EQ(
        299,
        RunJob({{"ConfigTransfer", "BackupDownload"}, {"PackageFileName", "Delivery.zip"}, {"ExtractPath", "Update"}}));
    const std::string tool = root_.Path() + "Update/CustomLib/Tool.so";
    ASSERT_TRUE(fs::exists(tool));
    const std::string sha = Tool("sha256sum", {QString::fromStdString(tool)}).substr(0, 64);
    EXPECT_NE(std::string::npos, root_.Read("Update/CurrentFiles.ini").find("sha256=" + sha));
    EXPECT_FALSE(fs::exists(root_.Path() + "Temp/Delivery.zip")); // unpacked and removed
    EXPECT_NE(std::string::npos, Results().find("[Delivery.zip]"));
}

TEST_F(UploadWindow, ProblemReportPacksVersionsAndTheStandardFoldersButNoStoredSecret)
{
    Start({});
    ASSERT_TRUE(root_.CopyFromBuildRoot("lib/libvplatform_core.so"));
    root_.Write("Config/HostInfo.ini", "[127.0.0.1:1660]\nName=local\n");
    root_.Write("System/System.ini", "[Application]\nTitle=Vantoro\n");
    root_.Write("Config/ProxyInfo.ini", "[Proxy]\nHost=proxy\nPassword=ENC1:00AA\n");
    root_.Write("Config/PriceGate_UserInfo.dat", "user data");
    root_.Write("Config/client.pem", "-----BEGIN PRIVATE KEY-----\n");
    root_.Write("Order/Log/today.log", "order log\n");
    root_.Write("MultiFrame/Frame1.ini", "[Frame]\n");
    root_.Write("Quote/notes.txt", "quote notes\n");

    TUploadForm* form = Open();
    form->Dispatch({{"SEND1", "Quote/*.txt"}, {"SENDX", "../outside"}}, false);
    form->Show();
    // 輸入問題 opens the problem panel below the buttons once, the window growing by its height.
    const int closedHeight = form->height();
    EXPECT_FALSE(form->Panel1->Visible());
    QTest::mouseClick(form->BtnInput, Qt::LeftButton);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return form->Panel1->isVisible(); }));
    EXPECT_EQ(closedHeight + form->Panel1->height(), form->height());
    QTest::mouseClick(form->BtnInput, Qt::LeftButton);
    EXPECT_EQ(closedHeight + form->Panel1->height(), form->height()) << "a second click grows nothing";
    EXPECT_TRUE(form->grab().save(QString::fromStdString((TestsFolder() / "uploader-report.png").string())));
    EXPECT_EQ("使用帳號 : DEMO", form->Label4->Caption());
    // The service's key of the software stays out of sight; the product is named.
    EXPECT_EQ("軟體類別 : Vantoro", form->Label3->Caption());
    EXPECT_TRUE(formbuilder::UnboundHandlers(form).empty()); // every button does what it shows

    QTest::mouseClick(form->Button3, Qt::LeftButton);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return boxes_.Saw("問題回報傳送成功"); }));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return form_.isNull(); }));
    const auto uploads = server_->Uploads();
    ASSERT_EQ(1u, uploads.size());
    EXPECT_EQ("sndlog", uploads[0].Header.at("st"));
    EXPECT_EQ("Log_ByDll.zip", uploads[0].Header.at("fn"));
    EXPECT_EQ(Md5Of(uploads[0].Bytes), uploads[0].Header.at("md5"));
    EXPECT_FALSE(fs::exists(root_.Path() + "Log_ByDll.zip")); // deleted with the window

    const std::string zipPath = root_.Path() + "received.zip";
    std::ofstream(zipPath, std::ios::binary) << uploads[0].Bytes;
    int rc = -1;
    Tool("unzip", {"-t", QString::fromStdString(zipPath)}, &rc);
    EXPECT_EQ(0, rc);
    if (!QStandardPaths::findExecutable("7z").isEmpty()) {
        Tool("7z", {"t", QString::fromStdString(zipPath)}, &rc);
        EXPECT_EQ(0, rc);
    }
    const std::string names = Tool("unzip", {"-Z1", QString::fromStdString(zipPath)});
    for (const char* member : {"AllFilesVersion.txt", "SystemInfo.txt", "UserReport.txt", "Quote/notes.txt",
                               "Config/HostInfo.ini", "Order/Log/today.log", "MultiFrame/Frame1.ini"})
        EXPECT_NE(std::string::npos, names.find(member)) << member << " in\n" << names;
    for (const char* secret : {"ProxyInfo.ini", "UserInfo.dat", "client.pem", "Desktop.bmp"})
        EXPECT_EQ(std::string::npos, names.find(secret)) << secret << " in\n" << names;

    const std::string versions = Tool("unzip", {"-p", QString::fromStdString(zipPath), "AllFilesVersion.txt"});
    const std::string utf8 =
        Tool("iconv", {"-f", "CP950", "-t", "UTF-8"}, &rc, QByteArray(versions.data(), int(versions.size())));
    EXPECT_EQ(0, rc);
    EXPECT_NE(std::string::npos, utf8.find("# 軟體名稱 : ")) << utf8;
    EXPECT_NE(std::string::npos, utf8.find("libvplatform_core.so")) << utf8;
    EXPECT_NE(std::string::npos, utf8.find("=> 1.")) << utf8; // a version, not "No File Information"
    EXPECT_NE(std::string::npos, versions.find("\r\n"));
}

TEST_F(UploadWindow, ScreenshotIsAWindowsBitmap)
{
    Start({});
    TUploadForm* form = Open();
    form->ScreenshotDelayMs = 10;
    form->Dispatch({}, true);
    form->Show();
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return form_.isNull(); }));
    const auto uploads = server_->Uploads();
    ASSERT_EQ(1u, uploads.size());
    EXPECT_EQ("Log_ByExe.zip", uploads[0].Header.at("fn"));
    const std::string zipPath = root_.Path() + "received.zip";
    std::ofstream(zipPath, std::ios::binary) << uploads[0].Bytes;
    const std::string bmp = root_.Path() + "Desktop.bmp";
    std::ofstream(bmp, std::ios::binary) << Tool("unzip", {"-p", QString::fromStdString(zipPath), "Desktop.bmp"});
    EXPECT_NE(std::string::npos, Tool("file", {QString::fromStdString(bmp)}).find("PC bitmap"));
}

TEST_F(UploadWindow, AnonymousUserMaySendNothing)
{
    Start({});
    root_.Write("Temp/PriceGateInfo.ini", "[Common]\n");
    TUploadForm* form = Open();
    EXPECT_FALSE(form->SendingAllowed());
    EXPECT_TRUE(boxes_.Saw("登入資訊不存在，無法上傳回報！"));
}

TEST_F(UploadWindow, AReportThatCannotConnectAsksAndNoClosesTheWindow)
{
    int port = 0;
    {
        UploadServer probe;
        port = probe.Port();
    }
    Settings(port);
    TUploadForm* form = Open();
    form->Dispatch({}, false);
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return form_.isNull(); }));
    EXPECT_TRUE(boxes_.Saw("請檢查網路連線並點選 【是】再次重新傳送。")) << boxes_.Last().text;
    EXPECT_FALSE(boxes_.Saw("問題回報傳送成功"));
    EXPECT_EQ(0, code_); // a report names no window to tell
}

TEST_F(UploadWindow, BackupUploadPacksTheNamedFoldersAndMasksAndRemovesThePackage)
{
    Start({});
    root_.Write("Config/Board.ini", "[Board]\n");
    root_.Write("Config/ProxyInfo.ini", "[Proxy]\nPassword=ENC1:00\n");
    root_.Write("MultiFrame/Frame1.ini", "[Frame]\n");
    root_.Write("MultiFrame/notes.txt", "not packed\n");
    EXPECT_EQ(199,
              RunJob({{"ConfigTransfer", "BackupUpload"},
                      {"PackageFileName", "Backup.zip"},
                      {"IncludePath", "Config;../../etc"},
                      {"IncludeFile", "MultiFrame/*.ini"}}));
    const auto uploads = server_->Uploads();
    ASSERT_EQ(1u, uploads.size());
    EXPECT_EQ("requplfn", uploads[0].Header.at("st"));
    EXPECT_EQ("Backup.zip", uploads[0].Header.at("fn"));
    const std::string zipPath = root_.Path() + "received.zip";
    std::ofstream(zipPath, std::ios::binary) << uploads[0].Bytes;
    const std::string names = Tool("unzip", {"-Z1", QString::fromStdString(zipPath)});
    EXPECT_NE(std::string::npos, names.find("Config/Board.ini")) << names;
    EXPECT_NE(std::string::npos, names.find("MultiFrame/Frame1.ini")) << names;
    EXPECT_EQ(std::string::npos, names.find("notes.txt")) << names;
    EXPECT_EQ(std::string::npos, names.find("ProxyInfo.ini")) << names;
    EXPECT_FALSE(fs::exists(root_.Path() + "Upload/Backup.zip"));
    EXPECT_NE(std::string::npos, Results().find("UploadSyncMode=requplfn")) << Results();
}

} // namespace

} // namespace uploadform_test
