// DeskHost as a program for the tests that start it: an application root laid out from the
// build's (language, DeskApi, a quote link whose symbols are ready at once, the stand-in order
// link, the sample window module in a saved view), an instance name of its own, and the running
// process with what it wrote to standard error. Every wait pumps until its condition, with a
// deadline that only a failure reaches.
#pragma once

#include "host/controller/instancechannel.h"
#include "host/tests/hosttestkit.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "testsupport/ownfolders.h"

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace hosttest {

// Deadlines that only a failure reaches.
inline constexpr int ProcessDeadlineMs = 60000;

inline std::string DeskHostProgram()
{
    const char* program = std::getenv("VANTORO_DESKHOST");
    return program ? program : std::string();
}

// A root in which DeskHost opens one frame whose view holds the sample window with the state
// "hello"; the sample notes in report.txt what it was given and "running" once the host runs.
class ProgramRoot : public HostRoot {
public:
    explicit ProgramRoot(const std::string& instanceTag)
        : instance("VantoroTest_" + instanceTag + "_" + std::to_string(::getpid()))
    {
        for (const char* part : {"System", "Language", "CommonLib/TongueBox.so", "CommonLib/DeskApi.so"})
            EXPECT_TRUE(CopyFromBuildRoot(part)) << part;
        TMemIniFile ini(Path() + "System/System.ini");
        ini.WriteString("Application", "Mutex", instance);
        ini.UpdateFile();
        InstallTestLibrary("frames_quotelink.so", "CommonLib/PriceLink.so");
        InstallTestLibrary("stub_hostorder.so", "CommonLib/BrokerLink.so");
        InstallTestLibrary("framesamplea.so", "ChildForms/framesamplea.so");
        Write("ChildForms/ChildForms.ini",
              "[LibInfo.A]\nClassName=TFormSampleA\nChildName=Sample A\nFileName=framesamplea.so\n");
        Write("MultiFrame/ViewsGroup.ini", "[Palvenor]\nCaption=Desk\nViewPath=Palvenor\n");
        Write("MultiFrame/Palvenor/0.ini",
              "[Common]\nFileHeader=KVTR_MDI_FRAMEWORK\nVersion=1\nClientWidth=1280\nClientHeight=1024\n"
              "[Children.Property]\nBorderStyle=2\n"
              "[FormSampleA_1]\nClassName=TFormSampleA\nLeft=20\nTop=20\nWidth=420\nHeight=260\nParam=" +
                  Hex("hello") + "\n");
    }
    ~ProgramRoot()
    {
        const std::string socket = TInstanceChannel(instance).SocketPath();
        std::error_code ec;
        std::filesystem::remove(socket, ec);
        std::filesystem::remove(socket.substr(0, socket.size() - 5) + ".lock", ec);
    }

    std::string Report() const { return FileExists(Path() + "report.txt") ? Read("report.txt") : std::string(); }
    // Every line of the host's own log so far.
    std::string HostLogText() const
    {
        std::string all;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(Path() + "Log/Routine/DeskHost", ec))
            all += Read("Log/Routine/DeskHost/" + entry.path().filename().string());
        return all;
    }

    const std::string instance;
};

// One run of DeskHost, in a process group of its own; ended with the group when the test ends.
class HostProcess {
public:
    HostProcess() = default;
    ~HostProcess()
    {
        if (FProcess.state() == QProcess::NotRunning)
            return;
        ::kill(-static_cast<pid_t>(FProcess.processId()), SIGKILL);
        FProcess.waitForFinished(10000);
    }
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    // The environment the program gets: the tests' own (offscreen), with the root and the report.
    static QProcessEnvironment Environment(const ProgramRoot& root)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VANTORO_APP_ROOT", QString::fromStdString(root.Path()));
        environment.insert("FRAMESAMPLE_E2E", QString::fromStdString(root.Path() + "report.txt"));
        environment.insert("FRAMESAMPLE_STAY", "1");
        return environment;
    }

    bool Start(const std::string& folder, const QProcessEnvironment& environment,
               const std::string& program = DeskHostProgram(), const QStringList& arguments = {})
    {
        FProcess.setProcessEnvironment(environment);
        FProcess.setWorkingDirectory(QString::fromStdString(folder));
        FProcess.setChildProcessModifier([] { ::setsid(); });
        FProcess.start(QString::fromStdString(program), arguments);
        return FProcess.waitForStarted(ProcessDeadlineMs);
    }

    // Pumps until the condition holds; false at the deadline.
    template <typename Condition>
    bool WaitFor(Condition condition, int deadlineMs = ProcessDeadlineMs)
    {
        return plat::test::PumpUntil(
            [&] {
                Collect();
                return condition();
            },
            deadlineMs);
    }
    bool WaitForEnd(int deadlineMs = ProcessDeadlineMs)
    {
        return WaitFor([&] { return FProcess.state() == QProcess::NotRunning; }, deadlineMs);
    }

    // Nothing a sanitizer reports (an AddressSanitizer build of the program is run the same way).
    bool Clean()
    {
        Collect();
        for (const char* report : {"AddressSanitizer", "runtime error:", "malloc", "double free", "corrupted"})
            if (FErrors.find(report) != std::string::npos)
                return false;
        return true;
    }

    void Signal(int signo) { ::kill(static_cast<pid_t>(FProcess.processId()), signo); }
    bool Running() const { return FProcess.state() != QProcess::NotRunning; }
    bool Crashed() const { return FProcess.exitStatus() == QProcess::CrashExit; }
    int ExitCode() const { return FProcess.exitCode(); }
    qint64 Pid() const { return FProcess.processId(); }
    const std::string& Errors()
    {
        Collect();
        return FErrors;
    }
    const std::string& Output()
    {
        Collect();
        return FOutput;
    }

private:
    void Collect()
    {
        FErrors += FProcess.readAllStandardError().toStdString();
        FOutput += FProcess.readAllStandardOutput().toStdString();
    }

    QProcess FProcess;
    std::string FErrors;
    std::string FOutput;
};

// As root, file modes bind nothing: a case about them runs the program as nobody (65534), from a
// copy of it and of its libraries in a folder anyone may enter (the build may sit in a folder
// only its owner enters: root's home, a mktemp folder), in a root made open to that user. As
// another user the program runs as it is. An empty text when it can run; else why not.
struct TRunAsNobody {
    std::string program = DeskHostProgram();
    QStringList arguments;
    std::unique_ptr<plat::test::OwnFolder> copy;

    std::string Prepare(const std::string& rootPath, QProcessEnvironment& environment)
    {
        if (::geteuid() != 0)
            return {};
        copy = std::make_unique<plat::test::OwnFolder>("/tmp", "vantoro-anyone");
        if (copy->Path().empty())
            return "no folder for the program's copy";
        const std::filesystem::path built(program);
        if (!CopyFile(program, copy->Path() + "/DeskHost"))
            return "the program cannot be copied";
        std::error_code ec;
        std::filesystem::copy(built.parent_path() / "lib", copy->Path() + "/lib",
                              std::filesystem::copy_options::recursive, ec);
        if (ec)
            return "the libraries cannot be copied: " + ec.message();
        if (std::system(("chmod -R a+rX '" + copy->Path() + "'").c_str()) != 0)
            return "the copy cannot be opened to others";
        const std::string copied = copy->Path() + "/DeskHost";
        // Found before the build's own run path.
        environment.insert("LD_LIBRARY_PATH", QString::fromStdString(copy->Path() + "/lib"));
        std::filesystem::permissions(rootPath, std::filesystem::perms::all, ec);
        if (std::system(("chmod -R a+rwX '" + rootPath + "'").c_str()) != 0)
            return "the root cannot be opened to others";
        const std::string probe = "setpriv --reuid=65534 --regid=65534 --clear-groups test -x '" + copied +
            "' -a -w '" + rootPath + "' >/dev/null 2>&1";
        if (std::system(probe.c_str()) != 0)
            return "user 65534 cannot be switched to here, or cannot reach " + rootPath;
        arguments = {"--reuid=65534", "--regid=65534", "--clear-groups", QString::fromStdString(copied)};
        program = "setpriv";
        return {};
    }
};

// How often text occurs in all.
inline int Occurrences(const std::string& all, const std::string& text)
{
    int n = 0;
    for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size()))
        ++n;
    return n;
}

} // namespace hosttest
