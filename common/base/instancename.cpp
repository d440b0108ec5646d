/*
 * Works out the terminal's instance name and socket path, and carries post requests over that
 * socket. The name from System.ini selects the lock file, whose path gives the socket's.
 * SendPostRequest writes the line that PostRequest builds, and ParsePostRequest reads the same
 * format back, so those two must change together.
 */
#include "common/base/instancename.h"

#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/namedobjects.h"
#include "platform/core/sysutils.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr const char* DefaultMutex = "Vantoro_KVTR";
constexpr std::size_t MaxInstanceName = 63; // a window class name field of 64 with its zero

std::string RootOf(const std::string& folder)
{
    const std::string root = folder.empty() ? plat::AppRoot() : folder;
    // A root of "/" keeps its only character; trimming it would leave an empty path.
    return root.size() > 1 ? ExcludeTrailingPathDelimiter(root) : root;
}

// A decimal number that fills the text (a leading "-" allowed where negative is).
bool ReadNumber(std::string_view text, bool negative, long long& value)
{
    if (text.empty() || text.size() > 20)
        return false;
    std::size_t i = 0;
    bool minus = false;
    if (negative && text[0] == '-') {
        minus = true;
        i = 1;
    }
    if (i == text.size())
        return false;
    unsigned long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + static_cast<unsigned>(text[i] - '0');
        if (v > 0x7fffffffffffffffULL)
            return false;
    }
    // The loop has kept v within the signed range, so neither the cast nor the negation can
    // overflow.
    value = minus ? -static_cast<long long>(v) : static_cast<long long>(v);
    return true;
}

} // namespace

std::string CutInstanceName(const std::string& name)
{
    if (name.size() <= MaxInstanceName)
        return name;
    // name[end] is the first byte dropped. If 62 ASCII bytes are followed by a three-byte
    // character, byte 63 is a continuation byte, so end moves back to 62 and the whole character
    // goes.
    std::size_t end = MaxInstanceName;
    // Back up over UTF-8 continuation bytes so that no character is split.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

std::string ReadInstanceName(const std::string& root)
{
    TMemIniFile ini(RootOf(root) + "/System/System.ini");
    return CutInstanceName(ini.ReadString("Application", "Mutex", DefaultMutex));
}

std::string InstanceSocketPath(const std::string& instanceName)
{
    std::string path = plat::SingleInstanceLock(instanceName).Path();
    const std::string suffix = ".lock";
    // A path without the suffix, an empty one included, is returned unchanged.
    if (path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
        path.replace(path.size() - suffix.size(), suffix.size(), ".sock");
    return path;
}

namespace instancechannel {

std::string PostRequest(HWND target, WPARAM wParam, LPARAM lParam)
{
    return std::string(PostRequestPrefix) + std::to_string(static_cast<unsigned long long>(target)) + " " +
        std::to_string(static_cast<unsigned long long>(wParam)) + " " + std::to_string(static_cast<long long>(lParam)) +
        "\n";
}

bool ParsePostRequest(std::string_view bytes, HWND& target, WPARAM& wParam, LPARAM& lParam)
{
    if (bytes.substr(0, PostRequestPrefix.size()) != PostRequestPrefix || bytes.empty() || bytes.back() != '\n')
        return false;
    // The prefix ends in a blank, so a text that also ends in a newline is at least one byte
    // longer and the subtraction cannot wrap.
    std::string_view rest = bytes.substr(PostRequestPrefix.size(), bytes.size() - PostRequestPrefix.size() - 1);
    std::string_view parts[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t space = rest.find(' ');
        // The first two fields must be followed by a blank and the third must not, so "5 1 -2"
        // passes while two or four fields fail. A doubled blank leaves an empty field, which
        // ReadNumber refuses.
        if ((i < 2) != (space != std::string_view::npos))
            return false;
        parts[i] = rest.substr(0, space);
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    }
    long long h = 0, w = 0, l = 0;
    if (!ReadNumber(parts[0], false, h) || h == 0 || !ReadNumber(parts[1], false, w) || !ReadNumber(parts[2], true, l))
        return false;
    // The outputs are written only after all three numbers were accepted, so a refused request
    // leaves the caller's variables alone.
    target = static_cast<HWND>(h);
    wParam = static_cast<WPARAM>(w);
    lParam = static_cast<LPARAM>(l);
    return true;
}

bool SendPostRequest(const std::string& instanceName, HWND target, WPARAM wParam, LPARAM lParam)
{
    const std::string path = InstanceSocketPath(instanceName);
    sockaddr_un address{};
    // The path must leave room for its terminating zero, which the copy below includes.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The host answers at once; a host that hangs must not hold the caller.
    timeval limit{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    bool sent = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = PostRequest(target, wParam, lParam);
        // MSG_NOSIGNAL turns a connection closed by the host into a failed send instead of a
        // SIGPIPE that would end the process.
        sent = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
        ::shutdown(fd, SHUT_WR);
        // The host closes the connection once it has taken the request.
        char drain[16];
        // Waits for the host to close, but no longer than the receive limit per read; what arrives
        // is dropped.
        while (::recv(fd, drain, sizeof drain, 0) > 0) {
        }
    }
    ::close(fd);
    // True means the whole request was handed to the socket, not that the host acted on it.
    return sent;
}

} // namespace instancechannel
