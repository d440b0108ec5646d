// DeskHost end to end under a virtual X display: started from an application root laid out
// from the build's (with a quote link that has its symbols ready, so the frames open at once),
// it opens a frame whose view holds the sample module's window with a saved state. The sample
// notes the state it got, changes it, takes a picture of the screen and asks the host to close;
// the close writes FrameInfo.ini and the view; the next start restores the window with the
// changed state.
#include "host/tests/hosttestkit.h"

#include "host/controller/instancechannel.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <unistd.h>

namespace e2e_frames_test {

using plat::test::PumpUntil;

namespace {

std::string Hex(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : text) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("xvfb-run").isEmpty())
            GTEST_SKIP() << "xvfb-run is not installed";
        const char* buildRoot = std::getenv("VANTORO_APP_ROOT");
        ASSERT_NE(buildRoot, nullptr);
        const std::string build = buildRoot; // the fixture's root replaces the variable
        const char* program = std::getenv("VANTORO_DESKHOST");
        deskHost = program ? program : IncludeTrailingPathDelimiter(build) + "DeskHost";
        ASSERT_TRUE(FileExists(deskHost)) << deskHost;
        shot =
            std::filesystem::path(ExcludeTrailingPathDelimiter(build)).parent_path().string() + "/tests/frames-e2e.png";
        root = std::make_unique<hosttest::HostRoot>();

        for (const char* part : {"System", "Language", "CommonLib/TongueBox.so", "CommonLib/DeskApi.so"})
            ASSERT_TRUE(root->CopyFromBuildRoot(part)) << part;
        instance = "VantoroFrames_" + std::to_string(::getpid());
        TMemIniFile ini(root->Path() + "System/System.ini");
        ini.WriteString("Application", "Mutex", instance);
        ini.UpdateFile();
        root->InstallTestLibrary("frames_quotelink.so", "CommonLib/PriceLink.so");
        root->InstallTestLibrary("stub_hostorder.so", "CommonLib/BrokerLink.so");
        root->InstallTestLibrary("framesamplea.so", "ChildForms/framesamplea.so");
        ASSERT_TRUE(hosttest::CopyFile(deskHost, root->Path() + "DeskHost"));
        std::filesystem::permissions(root->Path() + "DeskHost", std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::add);
        root->Write("ChildForms/ChildForms.ini",
                    "[LibInfo.A]\nClassName=TFormSampleA\nChildName=Sample A\nFileName=framesamplea.so\n");
        root->Write("MultiFrame/ViewsGroup.ini", "[Palvenor]\nCaption=Desk\nViewPath=Palvenor\n");
        root->Write("MultiFrame/Palvenor/0.ini",
                    "[Common]\nFileHeader=KVTR_MDI_FRAMEWORK\nVersion=1\nClientWidth=1280\nClientHeight=1024\n"
                    "[Children.Property]\nBorderStyle=2\n"
                    "[FormSampleA_1]\nClassName=TFormSampleA\nLeft=20\nTop=20\nWidth=420\nHeight=260\nParam=" +
                        Hex("hello") + "\n");
    }

    void TearDown() override
    {
        if (instance.empty())
            return;
        const std::string socket = TInstanceChannel(instance).SocketPath();
        std::error_code ec;
        std::filesystem::remove(socket, ec);
        std::filesystem::remove(socket.substr(0, socket.size() - 5) + ".lock", ec);
    }

    // Runs the host until it closes itself; false when it did not end in time.
    bool RunHost(const std::string& picture, std::string& errors)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QT_QPA_PLATFORM");
        environment.insert("VANTORO_APP_ROOT", QString::fromStdString(root->Path()));
        environment.insert("FRAMESAMPLE_E2E", QString::fromStdString(root->Path() + "report.txt"));
        environment.insert("FRAMESAMPLE_SHOT", QString::fromStdString(picture));
        QProcess run;
        run.setProcessEnvironment(environment);
        run.setWorkingDirectory(QString::fromStdString(root->Path()));
        run.setChildProcessModifier([] { ::setsid(); });
        run.start("xvfb-run", {"-a", "-s", "-screen 0 1280x1024x24", "./DeskHost"});
        if (!run.waitForStarted(10000))
            return false;
        const bool ended = PumpUntil([&] { return run.state() == QProcess::NotRunning; }, 90000);
        if (!ended) {
            ::kill(-static_cast<pid_t>(run.processId()), SIGTERM);
            PumpUntil([&] { return run.state() == QProcess::NotRunning; }, 20000);
        }
        errors = run.readAllStandardError().toStdString();
        return ended && run.exitStatus() == QProcess::NormalExit;
    }

    std::unique_ptr<hosttest::HostRoot> root;
    std::string deskHost;
    std::string shot;
    std::string instance;
};

TEST_F(EndToEnd, HostSavesItsFrameAndViewAndRestoresThemAtTheNextStart)
{
    std::string errors;
    DeleteFile(shot);
    ASSERT_TRUE(RunHost(shot, errors)) << errors;
    EXPECT_EQ(root->Read("report.txt"), "import:hello\n");

    TMemIniFile frames(root->Path() + "MultiFrame/FrameInfo.ini");
    EXPECT_EQ(frames.ReadString("Vantoro", "ClassName", ""), "TVantoro");
    EXPECT_GT(frames.ReadInteger("Vantoro", "Width", 0), 0);
    TMemIniFile view(root->Path() + "MultiFrame/Palvenor/0.ini");
    EXPECT_EQ(view.ReadString("FormSampleA_1", "ClassName", ""), "TFormSampleA");
    EXPECT_EQ(view.ReadString("FormSampleA_1", "Param", ""), Hex("hello+"));
    EXPECT_GT(view.ReadInteger("Common", "ClientWidth", 0), 0);
    EXPECT_TRUE(FileExists(root->Path() + "MultiFrame/Vantoro.ini"));

    const QImage image(QString::fromStdString(shot));
    ASSERT_FALSE(image.isNull()) << shot;
    EXPECT_EQ(image.width(), 1280);

    // The next start: the same window, with the state the first run saved.
    const std::string restored = shot.substr(0, shot.size() - 4) + "-restored.png";
    DeleteFile(restored);
    ASSERT_TRUE(RunHost(restored, errors)) << errors;
    EXPECT_FALSE(QImage(QString::fromStdString(restored)).isNull());
    EXPECT_EQ(root->Read("report.txt"), "import:hello\nimport:hello+\n");
    EXPECT_EQ(TMemIniFile(root->Path() + "MultiFrame/Palvenor/0.ini").ReadString("FormSampleA_1", "Param", ""),
              Hex("hello++"));
}

} // namespace

} // namespace e2e_frames_test
