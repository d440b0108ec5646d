#include "host/controller/signalhandoff.h"

#include <QtCore/QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int HandedSignals[] = {SIGTERM, SIGINT};
int g_pair[2] = {-1, -1}; // [0] read by the event loop, [1] written by the handler
volatile sig_atomic_t g_received = 0;

void WriteText(const char* text)
{
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
}

// The orderly close did not end in time: the program ends all the same.
extern "C" void CloseTookTooLong(int)
{
    WriteText("DeskHost: the close did not end in time after the signal; the program ends without it.\n");
    ::_exit(128 + SIGTERM);
}

extern "C" void HandOffSignal(int signo)
{
    const int saved = errno;
    if (g_received++ > 0) {
        // A second signal: whatever holds the close up, the program ends now.
        WriteText("DeskHost: a second signal; the program ends without its close.\n");
        ::_exit(128 + signo);
    }
    ::alarm(TSignalHandOff::CloseSeconds);
    const unsigned char byte = static_cast<unsigned char>(signo);
    // Non-blocking: a full pair drops the byte, and a signal is already waiting there anyway.
    [[maybe_unused]] const ssize_t written = ::write(g_pair[1], &byte, 1);
    errno = saved;
}

} // namespace

TSignalHandOff::TSignalHandOff()
{
    if (g_pair[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pair) != 0) {
        g_pair[0] = g_pair[1] = -1;
        return;
    }
    struct sigaction action { };
    action.sa_handler = &HandOffSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signo : HandedSignals)
        ::sigaction(signo, &action, nullptr);
    action.sa_handler = &CloseTookTooLong;
    ::sigaction(SIGALRM, &action, nullptr);
}

TSignalHandOff::~TSignalHandOff()
{
    FNotifier.reset();
    if (g_pair[0] < 0)
        return;
    ::alarm(0);
    for (const int signo : HandedSignals)
        ::signal(signo, SIG_DFL);
    ::signal(SIGALRM, SIG_DFL);
    g_received = 0;
    ::close(g_pair[0]);
    ::close(g_pair[1]);
    g_pair[0] = g_pair[1] = -1;
}

bool TSignalHandOff::Installed() const
{
    return g_pair[0] >= 0;
}

void TSignalHandOff::Listen(std::function<void(int)> onSignal)
{
    if (g_pair[0] < 0)
        return;
    FOnSignal = std::move(onSignal);
    FNotifier = std::make_unique<QSocketNotifier>(g_pair[0], QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, FNotifier.get(), [this] { Drain(); });
    Drain(); // what came before the loop listened
}

void TSignalHandOff::Drain()
{
    unsigned char bytes[16];
    ssize_t n = 0;
    while ((n = ::read(g_pair[0], bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; ++i)
            if (FOnSignal)
                FOnSignal(bytes[i]);
}
