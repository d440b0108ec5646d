// Started by the auto-run tests: writes its arguments and the show-window value it was given to
// argv-probe-<pid>.txt in its working folder, then waits until it is told to stop and writes
// stopped-<pid>.txt. Ends by itself after a minute so that no test leaves it behind.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnTerm(int)
{
    g_stop = 1;
}
} // namespace

int main(int argc, char** argv)
{
    // Ready for the stop before anyone can see the output file.
    std::signal(SIGTERM, OnTerm);
    const std::string pid = std::to_string(getpid());
    if (FILE* out = std::fopen(("argv-probe-" + pid + ".txt").c_str(), "w")) {
        const char* show = std::getenv("VANTORO_SHOWWINDOW");
        std::fprintf(out, "show=%s\nargc=%d\n", show ? show : "(none)", argc);
        for (int i = 1; i < argc; ++i)
            std::fprintf(out, "arg=%s\n", argv[i]);
        std::fclose(out);
    }
    for (int i = 0; i < 600 && !g_stop; ++i)
        usleep(100 * 1000);
    if (g_stop)
        if (FILE* out = std::fopen(("stopped-" + pid + ".txt").c_str(), "w"))
            std::fclose(out);
    return 0;
}
