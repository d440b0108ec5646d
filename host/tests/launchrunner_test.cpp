// The launch runner: launch lists into libraries and programs, host functions, menu commands and
// the pop-up owner's limit.
#include "host/services/launchrunner.h"

#include "common/contracts/hostservices.h"
#include "common/bindings/tongueboxinterface.h"
#include "host/base/langtext.h"
#include "host/services/controllerservices.h"
#include "components/menus/menustore.h"
#include "host/services/notices.h"
#include "host/tests/helpers/fakeservices.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace launchrunner_test {

namespace {

// Runs launch lists through a TLaunchRunner and checks what reaches libraries, programs, frames
// and the controller's window. A list is split into data and launch texts, and the file's
// extension decides whether a library is loaded or a program started. Windows that a library makes
// join the runner's pop-up owner, which enforces a limit and has arrivals and departures posted to
// the host window. The fixture connects the runner to a fake host and a message target that
// records these posts, so tests pump events before they look at them. Functions with a number and
// menu commands go through the same runner.
std::string TestLibrary(const std::string& name)
{
    const char* folder = std::getenv("VANTORO_TEST_LIBS");
    return std::string(folder ? folder : ".") + "/" + name;
}

// Has a class of its own so that a test can recognise the name the runner records for a library's
// window.
class PopupForm : public TForm {
public:
    using TForm::TForm;
};

// Counts the constructors that ran to their end.
class CountedPopup : public TForm {
public:
    // The count goes up after TForm's constructor has returned; if joining the owner throws in
    // there, this body does not run.
    CountedPopup(TComponent* owner, int* built) : TForm(owner) { ++*built; }
};

// Handed to the test library as its window factory. The new form belongs to the owner passed in,
// so nobody here deletes it.
TForm* MakePopup(TComponent* owner)
{
    return new PopupForm(owner);
}

class LaunchRunner : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Path() ends with a separator, while the host's root is given without one.
        Host.Root = Root.Path().substr(0, Root.Path().size() - 1);
        Host.Handle = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            Posted.push_back({msg, w, l});
            return 0;
        });
        // The two libraries play different parts: the first can be run and reports what it was
        // given, the second loads but lacks the entry point the runner needs. The last argument
        // lets an existing file be overwritten.
        ASSERT_TRUE(CopyFile(TestLibrary("svc_menulib.so"), Root.Path() + "ChildForms/x.so", FALSE));
        ASSERT_TRUE(CopyFile(TestLibrary("svc_bandlib.so"), Root.Path() + "ChildForms/noexec.so", FALSE));
        Notices = std::make_unique<THostNotices>(Host.Handle);
        // The fake host stands in for two of the runner's interfaces, so it is passed twice.
        Runner = std::make_unique<TLaunchRunner>(Host, Host, *Notices);
    }
    void TearDown() override
    {
        // The runner goes first, while the window it posts to and the notices it refers to are
        // still there.
        Runner.reset();
        DestroyWindow(Host.Handle);
    }

    // Runs a list given as text with no caller; the result tells whether the launch was carried
    // out.
    bool Run(const std::string& text)
    {
        TStringList lines;
        lines.SetText(text);
        return Runner->RunLibrary(nullptr, &lines);
    }

    struct Seen {
        int initialized = 0, executed = 0;
        std::string data, launch;
        void* item = nullptr;
    };
    // Asks the loaded library what it has seen, through an export made for the tests. The texts
    // are copied into strings, so a result stays valid when the library runs again.
    Seen MenuSeen(TCustomLibInfo* entry)
    {
        auto fn = reinterpret_cast<void (*)(int*, int*, const char**, const char**, void**)>(
            GetProcAddress(entry->Handle, "SvcMenuSeen"));
        Seen s;
        const char *d = nullptr, *l = nullptr;
        fn(&s.initialized, &s.executed, &d, &l, &s.item);
        s.data = d;
        s.launch = l;
        return s;
    }
    // Once a factory is set, each run of this library makes a pop-up window. The setting is the
    // library's own, so it must be loaded before this call.
    void SetFactory(TCustomLibInfo* entry)
    {
        auto fn = reinterpret_cast<void (*)(TForm * (*)(TComponent*))>(GetProcAddress(entry->Handle, "SvcSetFactory"));
        fn(MakePopup);
    }

    struct Post {
        UINT msg;
        WPARAM w;
        LPARAM l;
    };
    // Members are destroyed from the bottom up: the runner and the notices go before the host and
    // the root folder they work on.
    plat::test::TempAppRoot Root;
    FakeHost Host;
    std::vector<Post> Posted;
    std::unique_ptr<THostNotices> Notices;
    std::unique_ptr<TLaunchRunner> Runner;
};

TEST(LaunchList, SplitsIntoDataAndLaunchText)
{
    TStringList lines;
    // Keys that start with CL_ go to the launch text, the others to the data text, each piece
    // ending in '&'. A leading '$' is taken off the value, so C=$7 becomes "C=7&", and B=$ has
    // nothing left and is dropped. The product piece is in the launch text and also on its own.
    lines.SetText("CL_FILE=ChildForms\\x.dll\nA=1\nCL_NEWWINDOW=1\nB=$\nC=$7\nCL_PRODUCTID=P9\n");
    std::string data, launch, product;
    TLaunchRunner::SplitLaunchList(&lines, data, launch, product);
    EXPECT_EQ("A=1&C=7&", data);
    EXPECT_EQ("CL_FILE=ChildForms\\x.dll&CL_NEWWINDOW=1&CL_PRODUCTID=P9&", launch);
    EXPECT_EQ("CL_PRODUCTID=P9&", product);
}

TEST(LaunchList, ParametersSplitAsACommandLineWithoutAShell)
{
    using V = std::vector<std::string>;
    // Double quotes hold blanks together and \" is a plain quote, so x\"y becomes x"y. Single
    // quotes, semicolons and $(id) have no meaning and stay as they are.
    EXPECT_EQ((V{"a;b", "c d", "'e'", "x\"y", "$(id)"}),
              TLaunchRunner::SplitCommandLine("a;b \"c d\" 'e' x\\\"y $(id)"));
    // Backslashes that do not stand before a quote are kept, both of them here. A doubled quote
    // inside quotes gives one quote, and an empty pair gives an empty argument.
    EXPECT_EQ((V{"a\\\\b", "q\"q", ""}), TLaunchRunner::SplitCommandLine("a\\\\b \"q\"\"q\" \"\""));
    EXPECT_TRUE(TLaunchRunner::SplitCommandLine("   ").empty());
}

TEST_F(LaunchRunner, ALibraryIsLoadedOnceAndExecutedWithBothTexts)
{
    plat::test::MessageBoxRecorder boxes;
    TComponent caller;
    TStringList lines;
    lines.SetText("CL_FILE=ChildForms\\x.dll\nA=1\nCL_NEWWINDOW=1\nB=$\nC=$7\n");
    // The list names a .dll with a backslash, while the file in the folder is x.so; the runner has
    // to translate both.
    Runner->RunLibrary(&caller, &lines);
    ASSERT_EQ(1, Runner->MenuLibraryCount());
    Seen s = MenuSeen(Runner->MenuLibrary(0));
    EXPECT_EQ(1, s.initialized);
    EXPECT_EQ(1, s.executed);
    EXPECT_EQ("A=1&C=7&", s.data);
    EXPECT_EQ("CL_FILE=ChildForms\\x.dll&CL_NEWWINDOW=1&", s.launch);
    // The caller is handed to the library as the item, as the same pointer.
    EXPECT_EQ(static_cast<void*>(&caller), s.item);

    // The second run finds the entry by its name: the library is executed again but not
    // initialised again.
    Runner->RunLibrary(nullptr, &lines);
    EXPECT_EQ(1, Runner->MenuLibraryCount());
    s = MenuSeen(Runner->MenuLibrary(0));
    EXPECT_EQ(1, s.initialized);
    EXPECT_EQ(2, s.executed);

    // Look-ups are exact: another spelling is another entry.
    Run("CL_FILE=childforms\\x.dll\n");
    // The folder in small letters still leads to the file, since no message box appears, yet it
    // gets its own entry beside the first.
    EXPECT_EQ(2, Runner->MenuLibraryCount());
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(LaunchRunner, TheWindowKeepsTheProductPieceAndTheEntryItsClass)
{
    // Loads the library ahead of the run so that the factory can be set. The list below uses the
    // same spelling, since another one would make a second entry without the factory.
    TCustomLibInfo* entry = Runner->FindMenuLibrary("ChildForms/x.so");
    ASSERT_NE(nullptr, entry);
    SetFactory(entry);
    Run("CL_FILE=ChildForms/x.so\nCL_PRODUCTID=Q1\n");
    ASSERT_EQ(1, Runner->PopupOwner()->ComponentCount());
    // The window carries the product piece of its launch list in its help file text, which is how
    // it can be traced back to its product.
    EXPECT_EQ("CL_PRODUCTID=Q1&", FormHelpFile(Runner->PopupOwner()->Components(0)));
    EXPECT_EQ("PopupForm", entry->ClassName);
}

TEST_F(LaunchRunner, BadNamesAreReportedAndRunNothing)
{
    plat::test::MessageBoxRecorder boxes;
    Root.Write("outside.so", "x");
    struct Case {
        const char* lines;
        const char* box;
    };
    // Paths that leave the root, absolute paths and files that are not there fail at loading. The
    // library without the entry point fails one step later, and an extension that is neither
    // library nor program is refused by its name. Each case must show exactly one box.
    const Case cases[] = {
        {"CL_FILE=../outside.so\n", "LoadLibrary fail."},
        {"CL_FILE=ChildForms/../../outside.so\n", "LoadLibrary fail."},
        {"CL_FILE=/etc/x.so\n", "LoadLibrary fail."},
        {"CL_FILE=ChildForms/nosuch.dll\n", "LoadLibrary fail."},
        {"CL_FILE=ChildForms/noexec.so\n", "GetProcessAddr fail."},
        {"CL_FILE=ChildForms/x.txt\n", "FileExt Name does'nt match.\nFileName : ChildForms/x.txt"},
        {"CL_FILE=../outside.exe\n", "ShellExecute fail."},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        EXPECT_FALSE(Run(c.lines)) << c.lines;
        EXPECT_EQ(1, boxes.Count()) << c.lines;
        EXPECT_NE(std::string::npos, boxes.Last().text.find(c.box)) << c.lines << boxes.Last().text;
    }
    // A library that fails at either step is not kept, so a later run with that name starts
    // afresh.
    EXPECT_EQ(0, Runner->MenuLibraryCount());
    boxes.Clear();
    // An empty name gets its own message and a null entry.
    EXPECT_EQ(nullptr, Runner->FindMenuLibrary(""));
    EXPECT_TRUE(boxes.Saw("No specified library file."));
}

// The probe program writes its arguments to argv-probe-<pid>.txt in its working folder.
std::string WaitForProbe(const std::string& folder)
{
    std::string found;
    plat::test::PumpUntil([&] {
        for (const std::string& f : plat::ListFiles(folder, "argv-probe-*.txt")) {
            std::ifstream in(folder + "/" + f);
            std::stringstream text;
            text << in.rdbuf();
            // The file can be seen while it is still being written, so it is passed over until it
            // has its argc line and ends with a line end. The order of the tests matters: back()
            // must not be called on an empty text.
            if (text.str().find("argc=") != std::string::npos && text.str().back() == '\n') {
                found = text.str();
                // "argv-probe-" has 11 characters and ".txt" has 4, so for argv-probe-4321.txt, 19
                // characters long, this takes 4 from position 11: "4321".
                const std::string pid = f.substr(11, f.size() - 15);
                ::kill(std::stoi(pid), SIGTERM);
                // Without the deletion the next wait in this folder would find the old file and
                // return its text.
                DeleteFile(folder + "/" + f);
                return true;
            }
        }
        return false;
    });
    // Still empty when no complete file turned up in time, so the caller's comparison fails.
    return found;
}

TEST_F(LaunchRunner, AProgramGetsItsParametersAsArgumentsInItsFolder)
{
    const char* probe = std::getenv("VANTORO_ARGV_PROBE");
    const std::string probeFile = probe ? probe : TestLibrary("host_argv_probe");
    ASSERT_TRUE(ForceDirectories(Root.Path() + "Tools"));
    ASSERT_TRUE(CopyFile(probeFile, Root.Path() + "Tools/probe.exe", FALSE));
    plat::test::MessageBoxRecorder boxes;
    Run("CL_FILE=Tools\\probe.exe\nCL_EXEPARAM=a;b \"c d\" x\\\"y $(touch pwned)\n");
    const std::string out = WaitForProbe(Root.Path() + "Tools");
    EXPECT_EQ(0, boxes.Count());
    // Five arguments and the program's own name make 6. "$(touch pwned)" is split at its blank
    // into two plain arguments, and the missing file "pwned" shows that no shell ran it.
    EXPECT_EQ("show=(none)\nargc=6\narg=a;b\narg=c d\narg=x\"y\narg=$(touch\narg=pwned)\n", out);
    EXPECT_FALSE(FileExists(Root.Path() + "Tools/pwned"));

    // An unknown special folder leaves the path under the root folder.
    Run("CL_FILE=%NOSUCH%\\Tools\\probe.exe\n");
    EXPECT_EQ("show=(none)\nargc=1\n", WaitForProbe(Root.Path() + "Tools"));

    // A special folder: the program under it, started in that folder.
    const std::string appData = Root.Path() + "appdata";
    ASSERT_TRUE(ForceDirectories(appData + "/Tools"));
    ASSERT_TRUE(CopyFile(probeFile, appData + "/Tools/probe.exe", FALSE));
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may make the pointer from getenv invalid.
    const std::string previous = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", appData.c_str(), 1);
    const bool ran = Run("CL_FILE=%CSIDL_APPDATA%\\Tools\\probe.exe\nCL_EXEPARAM=-x\n");
    // A path that climbs out of the special folder is refused, although a program does exist in
    // the root's own Tools folder.
    const bool escaped = Run("CL_FILE=%CSIDL_APPDATA%\\..\\Tools\\probe.exe\n");
    // A variable that was not set has to be removed again; setting it to an empty text is not the
    // same to programs that read it.
    if (saved)
        setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(ran);
    EXPECT_FALSE(escaped);
    // The working folder here is the special folder itself, so the probe's file is in appData and
    // not in its Tools folder, unlike in the runs above.
    EXPECT_EQ("show=(none)\nargc=2\narg=-x\n", WaitForProbe(appData));
}

TEST_F(LaunchRunner, PopupLimitRefusesTheNewWindow)
{
    plat::test::MessageBoxRecorder boxes;
    Host.Limit = 5;
    TCustomLibInfo* entry = Runner->FindMenuLibrary("ChildForms/x.so");
    SetFactory(entry);
    for (int i = 0; i < 5; ++i)
        Run("CL_FILE=ChildForms/x.so\n");
    ASSERT_EQ(5, Runner->PopupOwner()->ComponentCount());
    EXPECT_EQ(0, boxes.Count());
    TStringList lines;
    lines.SetText("CL_FILE=ChildForms/x.so\n");
    // The sixth window is refused with EAbort, which passes through RunLibrary to the caller; the
    // message box is shown before that.
    EXPECT_THROW(Runner->RunLibrary(nullptr, &lines), EAbort);
    EXPECT_EQ(5, Runner->PopupOwner()->ComponentCount());
    EXPECT_EQ(1, boxes.Count());
    // Which text is expected depends on whether a language library is bound in this process: its
    // text with the limit filled in, or the built-in English one.
    const std::string limitText = LangText(PopupLimitText);
    if (!limitText.empty())
        EXPECT_EQ(FillText(limitText, {"5"}), boxes.Last().text);
    else
        EXPECT_NE(std::string::npos, boxes.Last().text.find("The superior limit of the component list is 5"));
    // Every window that joined was announced to the controller.
    plat::test::PumpUntil([&] { return Posted.size() >= 5; });
    int inserted = 0;
    // The message carries the component in its first value and the operation in its second; each
    // match adds 1. A sixth would mean that the refused window had been announced too.
    for (const Post& p : Posted)
        inserted += p.msg == WM_USER + 14 && p.l == opInsert;
    EXPECT_EQ(5, inserted);
}

TEST_F(LaunchRunner, PopupLimitRefusesTheSixthWindowBeforeItJoins)
{
    plat::test::MessageBoxRecorder boxes;
    Host.Limit = 5;
    TComponentWatch* owner = Runner->PopupOwner();
    std::vector<std::pair<TComponent*, TOperation>> seen;
    // The runner's own handler is kept and called from the new one, so the runner goes on working
    // while the test listens in.
    auto runnerNotice = owner->OnNotification;
    owner->OnNotification = [&](TComponent* c, TOperation op) {
        seen.emplace_back(c, op);
        runnerNotice(c, op);
    };
    int built = 0;
    // Announced once the event loop runs, under the class it was made as.
    TForm* first = new CountedPopup(owner, &built);
    // During TForm's constructor the object is not yet a CountedPopup, so its class name can't be
    // read at that point and the notice has to wait.
    EXPECT_TRUE(seen.empty());
    plat::test::PumpUntil([&] { return !seen.empty(); });
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("CountedPopup", owner->ClassNameOf(first));
    for (int i = 0; i < 4; ++i)
        new CountedPopup(owner, &built);
    // Track announces the windows still waiting at once, without the event loop, which is why five
    // are seen directly after it.
    owner->Track();
    EXPECT_EQ(5u, seen.size());

    // The exception comes out of the TForm part while the window is being inserted. C++ then
    // releases the memory of the failed new, so there is nothing to free here.
    EXPECT_THROW(new CountedPopup(owner, &built), EAbort);
    EXPECT_EQ(5, built); // its own constructor never ran
    EXPECT_EQ(5, owner->ComponentCount());
    EXPECT_EQ(1, boxes.Count());
    // Both ways by which a delayed notice could come out are tried before the count is compared.
    owner->Track();
    Application->ProcessMessages();
    EXPECT_EQ(5u, seen.size()); // neither joined nor left

    // Moving a window at the limit is no insertion.
    EXPECT_TRUE(owner->MoveComponent(owner->Components(4), 0));
    EXPECT_EQ(5, owner->ComponentCount());
    EXPECT_EQ(5u, seen.size());

    // A window freed is announced as it leaves, still under its class.
    std::string nameWhileLeaving;
    owner->OnNotification = [&](TComponent* c, TOperation op) {
        if (op == opRemove)
            nameWhileLeaving = owner->ClassNameOf(c);
        runnerNotice(c, op);
    };
    first->Free();
    EXPECT_EQ("CountedPopup", nameWhileLeaving);
    // The pointer serves just as a key here; the form is gone, and its class name must have been
    // forgotten with it.
    EXPECT_EQ("", owner->ClassNameOf(first));
}

// Five pop-ups closed as a user closes them (their title bar's close hides a window that does
// not free itself) leave the owner, so a sixth opens; a window only hidden stays and counts.
TEST_F(LaunchRunner, ClosedPopupsLeaveTheOwnerAndASixthOpens)
{
    plat::test::MessageBoxRecorder boxes;
    Host.Limit = 5;
    TComponentWatch* owner = Runner->PopupOwner();
    int built = 0;
    // A QPointer becomes null when its widget is destroyed, so the test can ask about windows that
    // may be gone.
    std::vector<QPointer<QWidget>> windows;
    for (int i = 0; i < 5; ++i) {
        auto* w = new CountedPopup(owner, &built);
        w->show();
        windows.emplace_back(w);
    }
    owner->Track();
    ASSERT_EQ(5, owner->ComponentCount());
    windows[4]->hide(); // hidden, as the host hides its pop-ups while a frame is shrunk
    for (int i = 0; i < 4; ++i)
        windows[i]->close();
    // Closing does not free the windows on the spot; they leave the owner while events are
    // processed. The one that remains is the hidden one.
    plat::test::PumpUntil([&] { return owner->ComponentCount() == 1; });
    EXPECT_EQ(1, owner->ComponentCount());
    EXPECT_TRUE(windows[4]);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(windows[i]) << i;
    // Four new windows and the hidden one make 5, which is exactly the limit and shows no box.
    for (int i = 0; i < 4; ++i)
        new CountedPopup(owner, &built);
    EXPECT_EQ(5, owner->ComponentCount());
    EXPECT_EQ(0, boxes.Count());
    // Five open again: the limit still holds for the windows that are open.
    EXPECT_THROW(new CountedPopup(owner, &built), EAbort);
    EXPECT_EQ(1, boxes.Count());
}

TEST_F(LaunchRunner, PopupLimitClosesTheOldestWindowWhenSoSet)
{
    plat::test::MessageBoxRecorder boxes;
    Host.Limit = 5;
    Host.CloseOldest = true;
    SetFactory(Runner->FindMenuLibrary("ChildForms/x.so"));
    for (int i = 0; i < 5; ++i)
        Run("CL_FILE=ChildForms/x.so\n");
    // These pointers are only compared later; the first one's window no longer exists after the
    // sixth run.
    TComponent* oldest = Runner->PopupOwner()->Components(0);
    TComponent* second = Runner->PopupOwner()->Components(1);
    Run("CL_FILE=ChildForms/x.so\n");
    EXPECT_EQ(5, Runner->PopupOwner()->ComponentCount());
    // The count stays at 5 because one left and one joined. The former second window has moved up
    // to index 0, so it was the first that was closed.
    EXPECT_EQ(second, Runner->PopupOwner()->Components(0));
    EXPECT_EQ(0, boxes.Count());
    // Drops what has arrived so far, so that the wait below is for the removal that carries the
    // oldest window's address.
    Posted.clear();
    plat::test::PumpUntil([&] {
        for (const Post& p : Posted)
            if (p.msg == WM_USER + 14 && p.l == opRemove && p.w == reinterpret_cast<WPARAM>(oldest))
                return true;
        return false;
    });
    bool removed = false;
    for (const Post& p : Posted)
        removed |= p.msg == WM_USER + 14 && p.l == opRemove;
    EXPECT_TRUE(removed);

    // Moving a window among the pop-up windows.
    TComponent* last = Runner->PopupOwner()->Components(4);
    // The last window goes from index 4 to 1 and the others move down behind it; the one at index
    // 0 stays. A negative index is refused.
    EXPECT_TRUE(Runner->PopupOwner()->MoveComponent(last, 1));
    EXPECT_EQ(last, Runner->PopupOwner()->Components(1));
    EXPECT_EQ(second, Runner->PopupOwner()->Components(0));
    EXPECT_FALSE(Runner->PopupOwner()->MoveComponent(last, -1));
}

TEST_F(LaunchRunner, HostFunctionsAndMenuCommands)
{
    plat::test::MessageBoxRecorder boxes;
    EXPECT_TRUE(Runner->RunFunction(nullptr, 0, nullptr));
    // A number without a function is refused by the result alone, while 0 is accepted.
    EXPECT_FALSE(Runner->RunFunction(nullptr, 6, nullptr));
    EXPECT_TRUE(Runner->RunFunction(nullptr, 1, nullptr));
    EXPECT_EQ(1, Host.SpeedDialogs);

    // Function 2 closes without a question only for NoConfirm=1.
    for (const auto& [text, expected] :
         std::vector<std::pair<std::string, LPARAM>>{{"NoConfirm=1\n", 1}, {"NoConfirm=yes\n", 0}, {"", 0}}) {
        // Cleared for each case so that back() gives the close message of this run and not of the
        // one before.
        Posted.clear();
        TStringList lines;
        lines.SetText(text);
        EXPECT_TRUE(Runner->RunFunction(nullptr, 2, &lines));
        plat::test::PumpUntil([&] { return !Posted.empty(); });
        ASSERT_FALSE(Posted.empty());
        EXPECT_EQ(WM_CLOSE, Posted.back().msg);
        EXPECT_EQ(expected, Posted.back().l) << text;
    }

    // Function 3: reuse the frame of the view set unless a new window is asked for.
    TForm frameA;
    frameA.SetName("Vantoro_A");
    Host.Frames = {&frameA};
    TStringList open;
    open.SetText("MULTIVIEW_NAME=Vantoro_A\nCL_NAME=Stocks\n");
    Runner->RunFunction(nullptr, 3, &open);
    open.SetValues("CL_NEWWINDOW", "1");
    Runner->RunFunction(nullptr, 3, &open);
    Runner->RunFunction(nullptr, 3, nullptr);
    // Each entry reads view set, view name and frame. The first run reuses the frame named like
    // the view set, the second asks for a new window, and a null list opens a new frame without
    // names.
    EXPECT_EQ((std::vector<std::string>{"Vantoro_A|Stocks|Vantoro_A", "Vantoro_A|Stocks|new", "||new"}), Host.Opened);
    // With this switched off function 3 shows a box and opens nothing, so the count of three
    // stays.
    Host.Symbols = false;
    boxes.Clear();
    Runner->RunFunction(nullptr, 3, &open);
    EXPECT_EQ(1, boxes.Count());
    EXPECT_EQ(3u, Host.Opened.size());

    // Function 4 switches the view of the owner's frame and tells the view-changed listeners.
    static std::vector<std::string> changes;
    // The listener is a record with a plain callback, hence the static list above. It is
    // registered by address and must stay alive while notices can come.
    TViewChangedRecord notice{[](TForm*, void* item, void*) { changes.emplace_back(static_cast<char*>(item)); },
                              nullptr};
    Notices->SetViewChangedNotice(this, &notice);
    // The child is owned by the frame, which is how function 4 finds the frame to switch. The
    // stray form has no such owner and the null list names no view, so neither of them tells the
    // listeners.
    auto* child = new TForm(&frameA);
    TStringList view;
    view.SetText("VIEWITEM_NAME=Charts\n");
    Runner->RunFunction(child, 4, &view);
    Runner->RunFunction(child, 4, nullptr);
    TForm stray;
    Runner->RunFunction(&stray, 4, &view);
    EXPECT_EQ(std::vector<std::string>{"Charts"}, changes);

    // A menu command with an unknown function is reported under the item's name.
    boxes.Clear();
    TItemData item;
    item.ItemName = "Gadget";
    item.FuncCode = 77;
    Runner->RunMenuCommand(nullptr, &item);
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ(Application->Title() + " - Gadget", boxes.Last().caption);
    // The same item with the library's function code runs its own parameters as a launch list, so
    // one library is loaded.
    item.FuncCode = RunLibraryFuncCode;
    item.Params->SetText("CL_FILE=ChildForms/x.so\n");
    Runner->RunMenuCommand(nullptr, &item);
    EXPECT_EQ(1, Runner->MenuLibraryCount());
    // A null item must simply be ignored; the test passes if the call returns.
    Runner->RunMenuCommand(nullptr, nullptr);
}

} // namespace

} // namespace launchrunner_test
