// Auto-run items: reading the list, the data and launch texts, phases, stopping, the window
// announcement, and programs started with an argument vector (never through a shell).
#include "host/tests/hosttestkit.h"

#include "host/catalogue/autorun.h"
#include "platform/core/fileutils.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"

#include <gtest/gtest.h>

#include <QtCore/QProcess>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace autorun_test {

using hosttest::HostRoot;
using hosttest::LibraryControl;
using plat::test::PumpUntil;

namespace {

// Gives each test its own root folder with the counting library and the probe program in AutoRun.
// The tests write an AutoRun.ini there, build a TAutoRun on the folder and watch what it starts
// and stops: through the library's counters, and through the files the probe leaves in the root,
// which carry its process id in their names.
class AutoRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.InstallTestLibrary("autorun_counter.so", "AutoRun/autorun_counter.so");
        // The environment may name the probe to use; otherwise the one built with the test
        // libraries is taken.
        const char* probe = std::getenv("VANTORO_ARGV_PROBE");
        probePath = probe ? probe : hosttest::TestLibrary("host_argv_probe");
        ASSERT_TRUE(hosttest::CopyFile(probePath, root.Path() + "AutoRun/argvprobe"));
        std::filesystem::permissions(root.Path() + "AutoRun/argvprobe", std::filesystem::perms::owner_all);
    }
    std::string RootFolder() const { return ExcludeTrailingPathDelimiter(root.Path()); }

    // The file a started probe wrote, once it exists.
    std::string ProbeOutput(DWORD pid) const
    {
        // Polls for up to ten seconds until the text holds "argc=" and ends in a newline, so a
        // half-written file isn't returned. After a timeout the last text read comes back,
        // possibly empty, and the caller's comparison fails.
        const std::string file = root.Path() + "argv-probe-" + std::to_string(pid) + ".txt";
        std::string text;
        PumpUntil(
            [&] {
                std::ifstream in(file);
                std::stringstream all;
                all << in.rdbuf();
                text = all.str();
                return text.find("argc=") != std::string::npos && text.back() == '\n';
            },
            10000);
        return text;
    }

    HostRoot root;
    std::string probePath;
};

TEST_F(AutoRunTest, ListIsReadProgramsFirstWithPhasesCutToEightBits)
{
    // The library section stands first in the file, yet the programs are expected first in the
    // list. 258 is 0x102, and its low eight bits give start phase 2.
    root.Write("System/AutoRun.ini",
               "[Library]\nLib=AutoRun/autorun_counter.so\n"
               "[Process]\nProbe=AutoRun/argvprobe\nEscape=../../bin/true\n"
               "[Probe]\nCL_EXETIME=258\nCL_SHUTTIME=1\nA=1\ncl_runmode=1\nB=2\n");
    TAutoRun list(RootFolder());
    ASSERT_EQ(list.Count(), 3);
    const TRunLib* probe = list.Items(0);
    EXPECT_EQ(probe->Kind, TRunLib::rkProcess);
    EXPECT_EQ(probe->Section, "Process");
    EXPECT_EQ(probe->File, root.Path() + "AutoRun/argvprobe");
    EXPECT_EQ(probe->StartPhase, 2);
    EXPECT_EQ(probe->StopPhase, 1);
    // A lower-case launch key still goes to the launch text.
    std::string data, launch;
    // The two phase keys stay in the data text; cl_runmode alone moves to the launch text,
    // although it stands between A and B.
    probe->SplitParameters(data, launch);
    EXPECT_EQ(data, "CL_EXETIME=258&CL_SHUTTIME=1&A=1&B=2&");
    EXPECT_EQ(launch, "cl_runmode=1&");
    // A path that leaves the root folder names no file: the item never starts.
    EXPECT_EQ(list.Items(1)->Name, "Escape");
    EXPECT_EQ(list.Items(1)->File, "");
    EXPECT_EQ(list.Items(2)->Kind, TRunLib::rkLibrary);
    // Item names are matched with case, unlike the launch keys.
    EXPECT_EQ(list.FindItem("Lib"), list.Items(2));
    EXPECT_EQ(list.FindItem("lib"), nullptr);
}

TEST_F(AutoRunTest, LibraryItemsStartInTheirPhaseAndStopInTheirStopPhase)
{
    root.Write("System/AutoRun.ini",
               "[Library]\nEarly=AutoRun/autorun_counter.so\nLate=AutoRun/autorun_counter.so\nGone=AutoRun/none.so\n"
               "[Early]\nCL_SHUTTIME=3\nCL_NAME=early\nX=1\n[Late]\nCL_EXETIME=1\nCL_SHUTTIME=4\n");
    TAutoRun list(RootFolder());
    std::vector<std::pair<std::string, int>> announced;
    list.OnStartItem = [&](TRunLib* item, std::uint8_t phase) { announced.emplace_back(item->Name, phase); };
    LibraryControl counter(root.Path() + "AutoRun/autorun_counter.so");

    list.RunPhase(0);
    // Gone has no section of its own, so it falls into phase 0, and it is announced even though
    // its file doesn't exist. Late waits for phase 1.
    EXPECT_EQ(announced, (std::vector<std::pair<std::string, int>>{{"Early", 0}, {"Gone", 0}}));
    EXPECT_EQ(counter.Get<int (*)()>("CounterInitializes")(), 1);
    EXPECT_EQ(counter.Calls("CounterExecutes", "CL_SHUTTIME=3&X=1&"), 1);
    EXPECT_STREQ(counter.Get<const char* (*)()>("CounterLastLaunch")(), "CL_NAME=early&");
    EXPECT_EQ(list.Items(2)->Module, HMODULE(0)); // missing file: skipped

    list.RunPhase(1);
    EXPECT_EQ(counter.Calls("CounterExecutes", "CL_EXETIME=1&CL_SHUTTIME=4&"), 1);

    auto terminates = counter.Get<int (*)()>("CounterTerminates");
    // Stop phase 4 belongs to Late alone. Early has stop phase 3, so it is still running when
    // StopPhase(0) raises the count from 1 to 2.
    list.StopPhase(4);
    EXPECT_EQ(terminates(), 1);
    list.StopPhase(4); // its form was terminated already
    EXPECT_EQ(terminates(), 1);
    list.StopPhase(0); // every item, whatever its stop phase
    EXPECT_EQ(terminates(), 2);
}

TEST_F(AutoRunTest, APhaseHeldAfterAnItemGoesOnFromTheNextInListOrder)
{
    root.Write("System/AutoRun.ini",
               "[Library]\nA=AutoRun/autorun_counter.so\nB=AutoRun/autorun_counter.so\n"
               "C=AutoRun/autorun_counter.so\n[A]\nCL_EXETIME=1\n[B]\nCL_EXETIME=0\n"
               "[C]\nCL_EXETIME=1\nTag=c\n");
    TAutoRun list(RootFolder());
    std::vector<std::string> started;
    list.OnStartItem = [&](TRunLib* item, std::uint8_t) { started.push_back(item->Name); };
    LibraryControl counter(root.Path() + "AutoRun/autorun_counter.so");

    // Held after A: C waits; the index goes on past A, and items of other phases are skipped.
    int asked = 0;
    // The callback is true on its first call, which comes right after A, so the run returns index
    // 1. When resumed from there it skips B, which belongs to phase 0, and starts C; the callback
    // is now false and the run reaches the end.
    const int next = list.RunPhaseFrom(1, 0, [&] { return ++asked == 1; });
    EXPECT_EQ(next, 1);
    EXPECT_EQ(started, std::vector<std::string>{"A"});
    EXPECT_EQ(counter.Calls("CounterExecutes", "CL_EXETIME=1&Tag=c&"), 0);
    EXPECT_EQ(list.RunPhaseFrom(1, next, [&] { return ++asked == 1; }), list.Count());
    EXPECT_EQ(started, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(counter.Calls("CounterExecutes", "CL_EXETIME=1&Tag=c&"), 1);
    // Held after the last item: nothing is left.
    started.clear();
    // The callback would hold at any time. A result of 2 and not 1 shows that it isn't asked after
    // A, which this phase skips, but after B has started.
    EXPECT_EQ(list.RunPhaseFrom(0, 0, [] { return true; }), 2);
    EXPECT_EQ(list.RunPhaseFrom(0, 2), list.Count());
    EXPECT_EQ(started, std::vector<std::string>{"B"});
}

TEST_F(AutoRunTest, ProgramsGetTheirDataTextAsOneLiteralArgument)
{
    root.Write("System/AutoRun.ini",
               "[Process]\nProbe=AutoRun/argvprobe\nQuiet=AutoRun/argvprobe\n"
               "[Probe]\nCL_RUNMODE=1\nCmd=a;rm -rf x|y\nQuote=\"$HOME\" `id`\n[Quiet]\nCL_EXETIME=1\n");
    TAutoRun list(RootFolder());
    list.RunPhase(0);
    TRunLib* probe = list.Items(0);
    ASSERT_NE(probe->ProcessId, 0u);
    EXPECT_EQ(probe->File, ExpandFileName(root.Path() + "AutoRun/argvprobe"));
    const std::string output = ProbeOutput(probe->ProcessId);
    // An argc of 2 is the program name plus one argument: spaces, semicolon, pipe, quotes and
    // backquotes arrive unchanged, where a shell would have split or expanded them. CL_RUNMODE
    // shows up as show=1 and is left out of the argument.
    EXPECT_EQ(output, "show=1\nargc=2\narg=Cmd=a;rm -rf x|y&Quote=\"$HOME\" `id`&\n");

    // Without CL_RUNMODE the program is asked to start hidden (0).
    list.RunPhase(1);
    TRunLib* quiet = list.Items(1);
    ASSERT_NE(quiet->ProcessId, 0u);
    EXPECT_EQ(ProbeOutput(quiet->ProcessId), "show=0\nargc=2\narg=CL_EXETIME=1&\n");

    // Stopping asks each program to end.
    const DWORD pid = probe->ProcessId;
    // Neither item sets a stop phase; phase 0 reaches both, though they were started in different
    // phases.
    list.StopPhase(0);
    EXPECT_TRUE(PumpUntil([&] { return FileExists(root.Path() + "stopped-" + std::to_string(pid) + ".txt"); }, 10000));
    EXPECT_TRUE(PumpUntil(
        [&] { return FileExists(root.Path() + "stopped-" + std::to_string(quiet->ProcessId) + ".txt"); }, 10000));
}

TEST_F(AutoRunTest, AStartedProgramStartedAgainKeepsTheNewerProcess)
{
    root.Write("System/AutoRun.ini", "[Process]\nProbe=AutoRun/argvprobe\n[Probe]\nCL_EXETIME=2\n");
    TAutoRun list(RootFolder());
    list.RunPhase(2);
    const DWORD first = list.Items(0)->ProcessId;
    list.RunPhase(2);
    const DWORD second = list.Items(0)->ProcessId;
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    // Waits until the second probe has written its file, so it is known to be running before it is
    // asked to stop.
    ProbeOutput(second);
    list.StopPhase(0);
    EXPECT_TRUE(
        PumpUntil([&] { return FileExists(root.Path() + "stopped-" + std::to_string(second) + ".txt"); }, 10000));
    // The item holds one process id, and the second start replaced the first. The stop therefore
    // doesn't reach the older process, and the test has to end it itself.
    EXPECT_FALSE(FileExists(root.Path() + "stopped-" + std::to_string(first) + ".txt"));
    ::kill(static_cast<pid_t>(first), SIGTERM);
}

TEST_F(AutoRunTest, AnnouncedWindowsBindToTheirProgramItem)
{
    root.Write("System/AutoRun.ini", "[Process]\nProbe=AutoRun/argvprobe\n[Probe]\nCL_EXETIME=1\n");
    TAutoRun list(RootFolder());
    list.RunPhase(1);
    TRunLib* probe = list.Items(0);
    ASSERT_NE(probe->ProcessId, 0u);
    ProbeOutput(probe->ProcessId);
    // Both the window and the process id must be nonzero; either one missing refuses the binding,
    // even when the other is valid.
    EXPECT_FALSE(list.AttachWindowOfProcess(0, probe->ProcessId));
    EXPECT_FALSE(list.AttachWindowOfProcess(77, 0));
    EXPECT_TRUE(list.AttachWindowOfProcess(77, probe->ProcessId));
    EXPECT_EQ(probe->Window, HWND(77));
    list.StopPhase(0); // the window is told to close; the process is kept
    // The first stop uses up the window handle. With none left, the next stop turns to the process
    // itself.
    EXPECT_EQ(probe->Window, HWND(0));
    list.StopPhase(0); // a later stop ends the process
    EXPECT_TRUE(PumpUntil(
        [&] { return FileExists(root.Path() + "stopped-" + std::to_string(probe->ProcessId) + ".txt"); }, 10000));
}

TEST_F(AutoRunTest, AProgramTheHostDidNotStartBindsByItsExactFile)
{
    root.Write("System/AutoRun.ini", "[Process]\nProbe=AutoRun/argvprobe\n");
    TAutoRun list(RootFolder());
    TRunLib* item = list.Items(0);
    // The binding goes by file, so the item's path is brought to its full form before the program
    // is started from that same path.
    item->File = ExpandFileName(item->File);
    qint64 pid = 0;
    // Started past the list, so the item has no process id of its own yet. The root is the working
    // folder, and ProbeOutput looks for the probe's file there.
    ASSERT_TRUE(
        QProcess::startDetached(QString::fromStdString(item->File), {}, QString::fromStdString(root.Path()), &pid));
    const DWORD foreign = static_cast<DWORD>(pid);
    ProbeOutput(foreign);
    // Binding by file also records the process id in the item, next to the window.
    EXPECT_TRUE(list.AttachWindowOfProcess(80, foreign));
    EXPECT_EQ(item->ProcessId, foreign);
    EXPECT_EQ(item->Window, HWND(80));
    // A window of this process: no item runs the test program.
    const HWND window = plat::CreateMessageTarget([](HWND, UINT, WPARAM, LPARAM) { return LRESULT(0); });
    // The window is real but belongs to the test program, whose file matches no item.
    EXPECT_FALSE(list.AttachWindow(window));
    EXPECT_FALSE(list.AttachWindow(0));
    ::DestroyWindow(window);
    // Without a process handle a stop only closes the window it knows.
    list.StopPhase(0);
    // For a program the list had started, this second stop would end the process, as in the test
    // before. Here it must leave the program running.
    list.StopPhase(0);
    EXPECT_FALSE(FileExists(root.Path() + "stopped-" + std::to_string(foreign) + ".txt"));
    ::kill(static_cast<pid_t>(foreign), SIGTERM);
    // The probe does write its stop file once the test signals it, so the absence checked above
    // means that no stop request had reached it.
    EXPECT_TRUE(
        PumpUntil([&] { return FileExists(root.Path() + "stopped-" + std::to_string(foreign) + ".txt"); }, 10000));
}

} // namespace

} // namespace autorun_test
