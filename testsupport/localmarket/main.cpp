// vantoro-localmarket: a synthetic market on loopback for trying the terminal without a
// broker. Runs until interrupted (SIGINT or SIGTERM).
#include "testsupport/localmarket/localmarket.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <pthread.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

// Options leaves the ports at 0, which picks a free one, so main copies these in before it reads
// the arguments. A terminal can then be set up once with fixed ports, while "--quote-port 0" still
// asks for a free one.
constexpr int kDefaultQuotePort = 18001;
constexpr int kDefaultOrderPort = 18002;
constexpr int kDefaultCloudPort = 18003;

// The stream is a parameter because --help prints to the output and returns 0, while a mistake in
// the arguments prints to the error stream and returns 2. The values after the text fill its %d
// places in order: the three ports, then the two limits for generated stocks.
void Usage(std::FILE* to)
{
    std::fprintf(
        to,
        "Usage: vantoro-localmarket [--quote-port N] [--order-port N] [--cloud-port N] [--rate R] [--seed S] [--data "
        "FILE]\n"
        "                           [--start-time HHMMSS] [--stocks N] [--watched-only] [--stamp] [--batch-us N]\n"
        "                           [--signing] [--signing-type N] [--state FILE] [--control FILE]\n"
        "                           [--no-messages] [--no-principals] [--group-leader]\n"
        "                           [--own-group]\n"
        "  --quote-port N   the quote server's port on 127.0.0.1 (default %d; 0 picks a free one)\n"
        "  --order-port N   the order server's port on 127.0.0.1 (default %d)\n"
        "  --cloud-port N   the cloud watch-list service's HTTP port on 127.0.0.1 (default %d)\n"
        "  --rate R         quote updates a second (default 20)\n"
        "  --seed S         the random walk's seed (default 1)\n"
        "  --data FILE      the market's data file (default localmarket.ini beside the program)\n"
        "  --start-time T   the market clock's start (default: now)\n"
        "  --stocks N       N generated stocks more (up to %d), in categories of up to %d from 90 on\n"
        "  --watched-only   move only the instruments the terminal subscribed to\n"
        "  --stamp          each trade's size carries the time it was sent (0.1 ms, for benchmarks)\n"
        "  --batch-us N     updates due within N microseconds leave in one write (default 1000; 0: each\n"
        "                   as soon as it is due)\n"
        "  --signing        the accounts sign their orders; an order whose signature does not verify\n"
        "                   is refused\n"
        "  --signing-type N the accounts sign with signing library type N (1 to 26, default 11: the\n"
        "                   user's certificate store; an even type signs with a certificate file);\n"
        "                   implies --signing\n"
        "  --state FILE     where the accounts' positions, and the day's orders and fills, are kept\n"
        "                   from one run to the next (default: kept by none; the start script keeps\n"
        "                   them in the application root)\n"
        "  --control FILE   a file of lines \"price CODE VALUE [SIZE]\" that move a price at the next update\n"
        "                   (with SIZE, the resting orders it crosses fill no more than SIZE)\n"
        "                   (read and removed once it is there and its last line has ended)\n"
        "  --no-messages    no bulletin and board message after a quote log-in\n"
        "  --no-principals  the demonstration user acts for no principals (no appointed accounts)\n"
        "  --group-leader   the stock account leads the group of both accounts\n"
        "  --own-group      the accounts are in the log-in's own group (no group id)\n",
        kDefaultQuotePort, kDefaultOrderPort, kDefaultCloudPort, localmarket::kMaxExtraStocks,
        localmarket::kStocksPerExtraCategory);
}

// The folder the program lies in, so that the default data file is found whatever the working
// directory is: "/opt/m/market" gives "/opt/m". If the link cannot be read, argv[0] stands in, and
// a bare name without a slash gives ".".
std::string ProgramFolder(const char* argv0)
{
    char path[4096];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe = n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string(argv0);
    const std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

// Takes the text only if the whole of it is a decimal number from low to high; "12x" stops at the
// x and is refused. On failure out keeps the value it had.
bool ReadNumber(const char* text, long long low, long long high, long long& out)
{
    char* end = nullptr;
    // strtoll reports a number too large for long long through errno and leaves errno alone on
    // success, so an old value must be cleared first.
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < low || v > high)
        return false;
    out = v;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    localmarket::Options options;
    options.quotePort = kDefaultQuotePort;
    options.orderPort = kDefaultOrderPort;
    options.cloudPort = kDefaultCloudPort;
    options.data = ProgramFolder(argv[0]) + "/localmarket.ini";
    // Options are read from left to right, so a later one overrides an earlier one. The switches
    // without a value end their turn with continue and never reach the code that takes the next
    // argument.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        }
        if (arg == "--signing") {
            options.signing = true;
            continue;
        }
        if (arg == "--no-messages") {
            options.messages = false;
            continue;
        }
        if (arg == "--group-leader") {
            options.groupLeader = true;
            continue;
        }
        if (arg == "--own-group") {
            options.ownGroup = true;
            continue;
        }
        if (arg == "--no-principals") {
            options.principals = false;
            continue;
        }
        if (arg == "--watched-only" || arg == "--stamp") {
            (arg == "--stamp" ? options.stamp : options.watchedOnly) = true;
            continue;
        }
        // What comes this far is handled as an option with a value. The check must precede the ++i
        // below, which consumes the next argument.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "vantoro-localmarket: %s needs a value\n", arg.c_str());
            Usage(stderr);
            return 2;
        }
        const char* value = argv[++i];
        long long n = 0;
        bool ok = true;
        // In the number branches the comma operator stores n even when ReadNumber fails. n is then
        // still 0, and the !ok test below leaves the program before the option is used. The start
        // time also has its minutes and seconds checked, since the range alone would let 126000
        // (60 minutes) through.
        if (arg == "--quote-port")
            ok = ReadNumber(value, 0, 65535, n), options.quotePort = static_cast<int>(n);
        else if (arg == "--order-port")
            ok = ReadNumber(value, 0, 65535, n), options.orderPort = static_cast<int>(n);
        else if (arg == "--cloud-port")
            ok = ReadNumber(value, 0, 65535, n), options.cloudPort = static_cast<int>(n);
        else if (arg == "--seed")
            ok = ReadNumber(value, 0, INT64_MAX, n), options.seed = static_cast<std::uint64_t>(n);
        else if (arg == "--stocks")
            ok = ReadNumber(value, 0, localmarket::kMaxExtraStocks, n), options.extraStocks = static_cast<int>(n);
        else if (arg == "--signing-type")
            ok = ReadNumber(value, 1, 26, n), options.signingType = static_cast<int>(n), options.signing = true;
        else if (arg == "--batch-us")
            ok = ReadNumber(value, 0, 1000000, n), options.batchUs = static_cast<int>(n);
        else if (arg == "--data")
            options.data = value;
        else if (arg == "--state")
            options.state = value;
        else if (arg == "--control")
            options.control = value;
        else if (arg == "--start-time")
            ok = ReadNumber(value, 0, 235959, n) && n % 100 < 60 && n / 100 % 100 < 60,
            options.startTime = static_cast<std::uint32_t>(n);
        else if (arg == "--rate") {
            // The comparisons also refuse the words strtod accepts as numbers: "nan" fails r > 0
            // and "inf" fails r <= 100000. Zero is refused because the rate is a divisor when the
            // market's clock is worked out.
            char* end = nullptr;
            const double r = std::strtod(value, &end);
            ok = end != value && *end == '\0' && r > 0 && r <= 100000;
            options.rate = r;
        } else {
            std::fprintf(stderr, "vantoro-localmarket: unknown option %s\n", arg.c_str());
            Usage(stderr);
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "vantoro-localmarket: bad value \"%s\" for %s\n", value, arg.c_str());
            return 2;
        }
    }
    // Two zeros are no clash, since each server then picks a free port of its own.
    if (options.quotePort != 0 && options.quotePort == options.orderPort) {
        std::fprintf(stderr,
                     "vantoro-localmarket: the quote and order servers need two ports (both are %d): "
                     "change one with --quote-port or --order-port\n",
                     options.quotePort);
        return 2;
    }

    // The signals are waited for, not handled: every thread the servers start inherits the mask.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGHUP);
    // This must come before the market is built, as that may start threads. A thread with these
    // signals unblocked would take their default action, which ends the process before the
    // market's destructor can write the state file.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of ending the
    // whole program.
    std::signal(SIGPIPE, SIG_IGN);

    // The order side's events (log-ins, fills) go to the output as they happen.
    static std::mutex logMutex;
    // Called on the servers' threads, so the lock keeps a line and its flush together. The flush
    // matters when the output is a pipe or a file, where lines would otherwise wait in the buffer.
    options.log = [](const std::string& line) {
        std::lock_guard lock(logMutex);
        std::printf("vantoro-localmarket: %s\n", line.c_str());
        std::fflush(stdout);
    };
    // The market keeps its own copy of the options, so they must be complete here, the log
    // function included.
    localmarket::LocalMarket market(options);
    if (!market.Ok()) {
        std::fprintf(stderr, "vantoro-localmarket: %s\n", market.Error().c_str());
        return 1;
    }
    market.Start();
    // The ports come from the servers and not from the options, because an option of 0 has become
    // a real port by now.
    std::printf("vantoro-localmarket: quotes on 127.0.0.1:%d, orders on 127.0.0.1:%d, cloud watch lists on "
                "127.0.0.1:%d, %zu symbols, %g updates a second; log in as \"%s\"\n",
                market.QuotePort(), market.OrderPort(), market.CloudPort(), market.TheMarket().Count(), options.rate,
                market.TheMarket().Settings().user.c_str());
    std::fflush(stdout);
    int signal = 0;
    // Blocks until one of the three signals is pending. Returning from main then destroys the
    // market, which writes the state file.
    sigwait(&stop, &signal);
    return 0;
}
