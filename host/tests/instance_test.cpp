// The single-instance rule: the channel accepts only "come forward" and only from the same
// user; a second DeskHost ends with code 1 while the first is told to come forward.
#include "host/tests/hosttestkit.h"

#include "common/base/instancename.h"
#include "host/controller/instancechannel.h"
#include "platform/core/messages.h"
#include "platform/core/fileutils.h"

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace instance_test {

using plat::test::PumpUntil;

namespace {

// Checks how a second instance reaches the first through a local socket: which requests are
// accepted, what the listener does with them, and how two real processes behave. Claim decides who
// is first, Listen then serves the socket, and a later instance whose Claim fails calls
// NotifyFirst. The acceptance rules are tested apart from the socket, as functions of user ids and
// bytes. The sending side runs on another thread or in another process while the test pumps events
// for the listener. Each test has its own instance name with the process id in it, so that
// parallel runs do not meet.
std::string UniqueName(const char* what)
{
    return std::string("VantoroTest_") + what + "_" + std::to_string(::getpid());
}

// The lock and socket files a test's instance name left in the user's folder.
void RemoveChannelFiles(const std::string& name)
{
    // The channel object is made just to ask for its path; it does not claim the name. The lock
    // file has the same path with another five-character ending.
    const std::string socket = TInstanceChannel(name).SocketPath();
    std::error_code ec;
    std::filesystem::remove(socket, ec);
    std::filesystem::remove(socket.substr(0, socket.size() - 5) + ".lock", ec);
}

// Connects to the channel and sends raw bytes, as any local process could.
bool SendRaw(const std::string& path, const std::string& bytes)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure starts zeroed and at most size - 1 characters are copied, so the path keeps
    // its terminating zero.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // MSG_NOSIGNAL makes a send to a closed socket fail with an error, where SIGPIPE would end the
    // test process. A send of fewer bytes than asked counts as a failure.
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    return ok;
}

TEST(InstanceChannel, AcceptsOnlyComeForwardFromTheSameUser)
{
    struct Case {
        uid_t peer;
        std::string_view bytes;
        bool accepted;
    };
    const uid_t me = 1000;
    // The ids are plain arguments, so no second user is needed, and even user 0 is refused when it
    // is not the same user. The bytes must match as a whole: the words without their line end are
    // refused, and so are the words with another line after them.
    const Case cases[] = {
        {me, TInstanceChannel::ComeForwardRequest, true},
        {me + 1, TInstanceChannel::ComeForwardRequest, false},
        {0, TInstanceChannel::ComeForwardRequest, false},
        {me, "VANTORO COME FORWARD", false},
        {me, "VANTORO COME FORWARD\nWM_CLOSE\n", false},
        {me, "WM_CLOSE\n", false},
        {me, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TInstanceChannel::AcceptRequest(c.peer, me, c.bytes), c.accepted) << c.bytes;
}

TEST(InstanceChannel, TheFirstHolderListensAndASecondAsksItToComeForward)
{
    // Declared before the channels, so it is destroyed after them and removes the files once they
    // are out of use, also when an ASSERT leaves the test early.
    struct Cleanup {
        ~Cleanup() { RemoveChannelFiles(UniqueName("channel")); }
    } cleanup;
    TInstanceChannel first(UniqueName("channel"));
    ASSERT_TRUE(first.Claim());
    int comeForward = 0;
    ASSERT_TRUE(first.Listen([&] { ++comeForward; }));

    TInstanceChannel second(UniqueName("channel"));
    EXPECT_FALSE(second.Claim());
    // Anything else on the socket is dropped.
    EXPECT_TRUE(SendRaw(first.SocketPath(), "WM_CLOSE\n"));
    bool notified = false;
    // The request is sent from another thread so that this one can pump events for the listener in
    // the meantime.
    std::thread other([&] { notified = second.NotifyFirst(); });
    ASSERT_TRUE(PumpUntil([&] { return comeForward > 0; }));
    other.join();
    EXPECT_TRUE(notified);
    // One more round of events gives a surplus call the chance to show. The count of exactly 1
    // also proves that the raw WM_CLOSE bytes did not bring the window forward.
    plat::test::PumpEvents();
    EXPECT_EQ(comeForward, 1);
}

TEST(InstanceChannel, RelaysTheUploadersCompletionToAnExistingWindowOfTheSameUser)
{
    struct Case {
        uid_t peer;
        std::string bytes;
        bool accepted;
    };
    const uid_t me = 1000;
    int posts = 0;
    WPARAM gotW = 0;
    LPARAM gotL = 0;
    // A registered message has the same number for the same name, which lets the handler below
    // tell the relayed message from others.
    const UINT completion = RegisterWindowMessage(instancechannel::RelayedMessageName);
    const HWND window = plat::CreateMessageTarget([&](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg == completion) {
            ++posts;
            gotW = w;
            gotL = l;
        }
        return 0;
    });
    const std::string good = instancechannel::PostRequest(window, 7, 299);
    // The good request is refused for another user and for a window that does not exist. The rest
    // break the form: no window, too few or too many numbers, a word in place of a number, and a
    // missing line end.
    const Case cases[] = {
        {me, good, true},
        {me + 1, good, false},
        {me, instancechannel::PostRequest(window + 1000, 7, 299), false}, // no such window
        {me, "VANTORO POST 0 7 299\n", false},
        {me, "VANTORO POST 12 7\n", false},
        {me, "VANTORO POST 12 7 299 5\n", false},
        {me, "VANTORO POST 12 x 299\n", false},
        {me, "VANTORO POST 12 7 299", false},
    };
    for (const Case& c : cases) {
        // The outputs are set anew for each case; only the verdict is checked here, and the values
        // are checked after the real relay below.
        HWND target = 0;
        WPARAM w = 0;
        LPARAM l = 0;
        EXPECT_EQ(TInstanceChannel::AcceptPostRequest(c.peer, me, c.bytes, target, w, l), c.accepted) << c.bytes;
    }

    struct Cleanup {
        ~Cleanup() { RemoveChannelFiles(UniqueName("relay")); }
    } cleanup;
    TInstanceChannel host(UniqueName("relay"));
    ASSERT_TRUE(host.Claim());
    ASSERT_TRUE(host.Listen([] {}));
    bool sent = false;
    // The sender needs no channel object of its own, just the instance name, the window and the
    // two values.
    std::thread uplifter([&] { sent = instancechannel::SendPostRequest(UniqueName("relay"), window, 7, 299); });
    ASSERT_TRUE(PumpUntil([&] { return posts > 0; }));
    uplifter.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(7u, gotW);
    EXPECT_EQ(299, gotL);
    // The window's handler refers to this function's local variables, so it must go before they
    // do.
    DestroyWindow(window);
}

// Two real DeskHost processes on one temporary application root.
TEST(InstanceChannel, ASecondDeskHostEndsWithCodeOneAndTheFirstComesForward)
{
    const char* program = std::getenv("VANTORO_DESKHOST");
    ASSERT_NE(program, nullptr) << "VANTORO_DESKHOST names the program under test";
    const std::string name = UniqueName("program");
    // The instance name comes from the Mutex entry. Both processes get the same root and so the
    // same name, while a DeskHost already running on the machine under another name is not
    // touched.
    hosttest::HostRoot root("[Application]\nMutex=" + name + "\n[ChildForms]\nLoadingStatusPos=0\n");
    root.InstallLinks();
    root.InstallLanguage();
    ASSERT_TRUE(root.CopyFromBuildRoot("System/TrayIconMenu.ini"));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VANTORO_APP_ROOT", QString::fromStdString(root.Path()));
    environment.insert("VANTORO_DEBUG", "1");
    // Qt's offscreen platform lets the programs run without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess first;
    first.setProcessEnvironment(environment);
    first.setProcessChannelMode(QProcess::SeparateChannels);
    first.start(QString::fromLocal8Bit(program), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // Used for its path alone; claiming the name here would take the first process's place.
    const TInstanceChannel probe(name);
    // The second process may start only once the socket exists. Started earlier, it could claim
    // the name itself and the roles would be swapped.
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(probe.SocketPath()); }, 20000)) << probe.SocketPath();

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QString::fromLocal8Bit(program), {});
    ASSERT_TRUE(PumpUntil([&] { return second.state() == QProcess::NotRunning; }, 20000));
    // An exit code means something only after a normal exit, so a crash is ruled out first.
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);

    QByteArray log;
    EXPECT_TRUE(PumpUntil(
        [&] {
            // Reading empties the process's buffer and a line may arrive in pieces, so the output
            // is collected across the calls.
            log += first.readAllStandardError();
            return log.contains("<DeskHost><Controller><ComeForward>");
        },
        20000))
        << log.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    EXPECT_TRUE(PumpUntil([&] { return first.state() == QProcess::NotRunning; }, 20000));
    // The first process has been told to end and waited for, so its files are removed only after
    // that.
    RemoveChannelFiles(name);
}

} // namespace

} // namespace instance_test
