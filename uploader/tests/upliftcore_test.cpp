// The two entries of the uploader: UpliftCore loaded by name from the application root's CustomLib
// (its exports, the shared window and CL_NEWWINDOW), and the program Uplifter, of which a second
// start in the same folder raises the first and ends.
#include "common/base/instancename.h"
#include "common/contracts/plugincontract.h"
#include "platform/core/library.h"
#include "platform/core/namedobjects.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"
#include "testsupport/uploadserver.h"
#include "uploader/uplifterinstance.h"

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace upliftcore_test {

namespace {

namespace fs = std::filesystem;

class UpliftCoreModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_.Write("Temp/PriceGateInfo.ini", "[Common]\nUsername=demo\n");
        ASSERT_TRUE(root_.CopyFromBuildRoot("CustomLib/UpliftCore.so"));
        module_ = ::LoadLibrary("CustomLib\\UpliftCore.dll");
        ASSERT_NE(0u, module_);
    }
    void TearDown() override
    {
        if (module_)
            ::FreeLibrary(module_);
    }

    plat::test::TempAppRoot root_;
    plat::test::MessageBoxRecorder boxes_;
    HMODULE module_ = 0;
};

TEST_F(UpliftCoreModule, ExecuteSharesOneWindowUnlessANewOneIsAskedFor)
{
    for (const char* name : {"Initialize", "Execute", "ChildCreate", "SetupParam", "ImportParam", "ExportParam",
                             "ShortCutEvent", "RemoveNotice", "UploadForm"})
        EXPECT_NE(nullptr, ::GetProcAddress(module_, name)) << name;
    EXPECT_EQ(nullptr, ::GetProcAddress(module_, "GoSleep"));
    auto initialize = reinterpret_cast<TInitializeProc>(::GetProcAddress(module_, "Initialize"));
    auto execute = reinterpret_cast<TExecuteProc>(::GetProcAddress(module_, "Execute"));
    auto shared = reinterpret_cast<TForm**>(::GetProcAddress(module_, "UploadForm"));
    ASSERT_TRUE(initialize && execute && shared);
    initialize(Application);
    TForm* first = execute(nullptr, nullptr, "SEND1=Quote", "CL_FILE=CustomLib\\UpliftCore.dll");
    TForm* again = execute(nullptr, nullptr, "", "CL_FILE=CustomLib\\UpliftCore.dll");
    TForm* fresh = execute(nullptr, nullptr, "", "CL_FILE=CustomLib\\UpliftCore.dll&CL_NEWWINDOW=1");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, again);
    EXPECT_EQ(first, *shared);
    EXPECT_NE(first, fresh);
    EXPECT_EQ("Vantoro問題回報工具 v1.2022.923.1", first->Caption());
    EXPECT_TRUE(first->Visible()); // the report page waits for the user
    first->Free();
    EXPECT_EQ(nullptr, *shared);
    fresh->Free();
}

TEST(Uplifter, ASecondStartInTheSameFolderRaisesTheFirstAndEnds)
{
    plat::test::TempAppRoot root;
    root.Write("Temp/PriceGateInfo.ini", "[Common]\nUsername=demo\n");
    // build/tests/libs is the test libraries' folder; the program lies in build/app.
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    ASSERT_NE(nullptr, libs);
    const fs::path uplifter = fs::path(libs).parent_path().parent_path() / "app" / "Uplifter";
    ASSERT_TRUE(fs::exists(uplifter)) << uplifter;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VANTORO_APP_ROOT", QString::fromStdString(root.Path()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QString::fromStdString(uplifter.string()), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The first holds the folder's lock before the second starts.
    std::string folder = root.Path();
    folder.pop_back();
    // (A look that takes the lock for a moment can make a starting first give up: it is started
    // again then.)
    ASSERT_TRUE(plat::test::PumpUntil([&] {
        if (first.state() == QProcess::NotRunning) {
            first.start(QString::fromStdString(uplifter.string()), {});
            first.waitForStarted(10000);
        }
        return !plat::SingleInstanceLock(UplifterInstanceName(folder)).TryLock();
    }));
    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::MergedChannels);
    // The first may still be starting: the second tries again until it is heard.
    ASSERT_TRUE(plat::test::PumpUntil([&] {
        second.start(QString::fromStdString(uplifter.string()), {"SEND1=Quote"});
        second.waitForFinished(30000);
        return second.readAll().contains("its window was raised");
    }));
    EXPECT_EQ(0, second.exitCode());
    EXPECT_EQ(QProcess::Running, first.state()); // the first keeps its window
    first.terminate();
    if (!first.waitForFinished(10000)) {
        first.kill();
        first.waitForFinished(10000);
    }
}

// Uplifter runs its command line's job and ends; the completion for the window its command names
// goes to DeskHost's instance socket (here a stand-in listening on it), since only DeskHost can
// post to its own windows.
TEST(Uplifter, RunsItsCommandLineAndReportsThroughTheHostsSocket)
{
    plat::test::TempAppRoot root;
    const std::string instance = "UplifterTest_" + std::to_string(::getpid());
    root.Write("System/System.ini", "[Application]\nMutex=" + instance + "\n");
    root.Write("Temp/PriceGateInfo.ini", "[Common]\nUsername=demo\n");
    plat::test::UploadServer server;
    root.Write("System/KVUSystem.ini",
               "[System]\nCloudServer=127.0.0.1\nLoginPort=" + std::to_string(server.Port()) + "\n");
    root.Write("Config/Desk.xml", std::string(5000, 'x'));

    QLocalServer host;
    const QString socket = QString::fromStdString(InstanceSocketPath(instance));
    QLocalServer::removeServer(socket);
    ASSERT_TRUE(host.listen(socket));
    QByteArray request;
    QObject::connect(&host, &QLocalServer::newConnection, [&] {
        QLocalSocket* peer = host.nextPendingConnection();
        QObject::connect(peer, &QLocalSocket::readyRead, [&request, peer] {
            request += peer->readAll();
            if (request.endsWith('\n'))
                peer->disconnectFromServer();
        });
    });

    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    ASSERT_NE(nullptr, libs);
    QProcess uplifter;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VANTORO_APP_ROOT", QString::fromStdString(root.Path()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    uplifter.setProcessEnvironment(env);
    uplifter.start(QString::fromStdString((fs::path(libs).parent_path().parent_path() / "app" / "Uplifter").string()),
                   {"SendConfigXML=Config/Desk.xml", "NotifyHandle=4242", "NotifyWParam=7"});
    ASSERT_TRUE(uplifter.waitForStarted(10000));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return uplifter.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(0, uplifter.exitCode());
    ASSERT_EQ(1u, server.Uploads().size());
    EXPECT_EQ(std::string(5000, 'x'), server.Uploads()[0].Bytes);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return request.endsWith('\n'); }));
    EXPECT_EQ("VANTORO POST 4242 7 199\n", request.toStdString());
    host.close();
}

} // namespace

} // namespace upliftcore_test
