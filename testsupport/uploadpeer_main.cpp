// vantoro-uploadpeer: the service peer of testsupport/uploadserver as a program, for the run
// command's start script. It takes uploads on the given loopback address and port and writes each
// complete one into the output folder as "<n>_<file name>" beside "<n>_<file name>.header" (the
// header's fields), then notes it in its log. Runs until it is sent SIGTERM or SIGINT.
//   vantoro-uploadpeer --port N [--address 127.0.0.2] --out FOLDER [--log FILE]
#include "testsupport/uploadserver.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

std::atomic<bool> stopping{false};

void Stop(int)
{
    stopping = true;
}

// Names from the peer's client are written as plain names only.
std::string PlainName(std::string name)
{
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    return name.empty() || name == "." || name == ".." ? std::string("upload") : name;
}

} // namespace

int main(int argc, char** argv)
{
    int port = 0;
    std::string address = "127.0.0.1";
    std::string out;
    std::string log;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--port")
            port = std::atoi(argv[i + 1]);
        else if (key == "--address")
            address = argv[i + 1];
        else if (key == "--out")
            out = argv[i + 1];
        else if (key == "--log")
            log = argv[i + 1];
    }
    if (port <= 0 || port > 65535 || out.empty()) {
        std::fprintf(stderr, "usage: %s --port N [--address 127.0.0.2] --out FOLDER [--log FILE]\n", argv[0]);
        return 2;
    }
    std::filesystem::create_directories(out);
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    plat::test::UploadServer server({}, port, address.c_str());
    if (server.Port() <= 0) {
        std::fprintf(stderr, "vantoro-uploadpeer: cannot listen on %s:%d\n", address.c_str(), port);
        return 1;
    }
    std::ofstream logFile;
    if (!log.empty())
        logFile.open(log, std::ios::app);
    std::size_t written = 0;
    while (!stopping) {
        const auto uploads = server.Uploads();
        for (; written < uploads.size() && uploads[written].Complete; ++written) {
            const auto& u = uploads[written];
            const auto fn = u.Header.find("fn");
            const std::string name =
                std::to_string(written + 1) + "_" + PlainName(fn == u.Header.end() ? std::string() : fn->second);
            std::ofstream(out + "/" + name, std::ios::binary) << u.Bytes;
            std::ofstream header(out + "/" + name + ".header");
            for (const auto& [k, v] : u.Header)
                if (k != "dt")
                    header << k << "=" << v << "\n";
            if (logFile)
                logFile << "upload " << name << " " << u.Bytes.size() << " bytes" << std::endl;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}
