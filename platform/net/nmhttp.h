// TNMHTTP: the HTTP client component of the order forms, over libcurl. Get() never blocks its
// caller: the transfer runs on a worker thread and its end comes back as OnSuccess or OnFailure
// on the thread that made the component (the GUI thread), through that thread's message queue.
// One transfer at a time. Abort() and the destructor stop a running transfer at once; no event of
// it is raised afterwards, so a handler never reaches an object that is gone.
#pragma once

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The command an event reports (only GET is issued by this component).
enum TCmdType { CmdGET, CmdOPTIONS, CmdHEAD, CmdPOST, CmdPUT, CmdPATCH, CmdTRACE, CmdDELETE, CmdLINK, CmdUNLINK };

class TNMHTTP;
// An event handler: the component and the command that ended.
using THTTPEvent = std::function<void(TNMHTTP* sender, TCmdType cmd)>;

class PLAT_API TNMHTTP {
public:
    // Replies longer than this fail the transfer (the body is never trusted beyond it).
    static constexpr std::size_t kDefaultMaxBody = 64 * 1024;

    // Events run on the constructing thread, which must deliver messages (the GUI thread does).
    TNMHTTP();
    ~TNMHTTP();
    TNMHTTP(const TNMHTTP&) = delete;
    TNMHTTP& operator=(const TNMHTTP&) = delete;

    // Starts a GET of url (http or https only). False when a transfer is running or the worker
    // cannot start; nothing is raised then.
    bool Get(const std::string& url);
    // Stops the running transfer; it raises no event. Nothing happens when none runs.
    void Abort();
    bool Busy() const { return busy_; }

    // The body of the last transfer that ended (what arrived, even of a failed one).
    const std::string& Body() const { return body_; }
    // The HTTP status of the last transfer, 0 when no answer came.
    long StatusCode() const { return status_; }
    // The local address of the last connection that was made, empty before any.
    const std::string& LocalIP() const { return localIp_; }

    std::size_t MaxBody() const { return maxBody_; }
    void SetMaxBody(std::size_t bytes) { maxBody_ = bytes; }
    // Limits of one transfer in milliseconds: connecting, and the whole transfer (0: none).
    int ConnectTimeout() const { return connectTimeoutMs_; }
    void SetConnectTimeout(int ms) { connectTimeoutMs_ = ms; }
    int TimeOut() const { return timeoutMs_; }
    void SetTimeOut(int ms) { timeoutMs_ = ms; }
    // The request's Accept and User-Agent headers (libcurl's own when empty).
    void SetAccept(const std::string& accept) { accept_ = accept; }
    void SetUserAgent(const std::string& agent) { userAgent_ = agent; }

    // A 2xx answer raises OnSuccess; anything else (no connection, a dropped link, an error
    // status, a reply over the limit, a time-out) raises OnFailure.
    THTTPEvent OnSuccess;
    THTTPEvent OnFailure;

private:
    struct Transfer;
    LRESULT TargetProc(UINT msg, WPARAM wParam, LPARAM lParam);

    HWND target_ = 0;
    bool busy_ = false;
    std::uint64_t nextId_ = 1;
    std::unique_ptr<Transfer> transfer_; // the running transfer with its worker
    std::string body_;
    long status_ = 0;
    std::string localIp_;
    std::size_t maxBody_ = kDefaultMaxBody;
    int connectTimeoutMs_ = 10000;
    int timeoutMs_ = 30000;
    std::string accept_;
    std::string userAgent_;
};

namespace plat {

// The address of the local interface that routes to the host of url, found without sending
// anything and without a name look-up: a numeric host (IPv4 or IPv6) gives its route's source
// address; a host name, an unreachable host or a malformed url gives "0.0.0.0".
PLAT_API std::string LocalAddressToward(const std::string& url);

} // namespace plat
