/*
 * Runs one HTTP GET at a time on a worker thread and brings its end back to the component as a
 * posted message. Get() copies the settings into a Transfer, whose Run() drives a libcurl multi
 * handle and leaves its results in the same object. The message carries the transfer's id;
 * TargetProc() matches it, joins the worker and only then takes the results over, so they need no
 * lock. Abort() and the destructor destroy the Transfer instead, which cancels, wakes and joins
 * the worker. libcurl is reached through a table of function pointers filled at run time, which
 * LocalAddressToward() also uses to parse its url.
 */
#include "platform/net/nmhttp.h"

#include "platform/core/debugoutput.h"
#include "platform/core/messages.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <mutex>
#include <thread>

namespace {

// Posted to the component's own target when a transfer has ended; wParam is its id.
constexpr UINT kTransferDone = WM_USER + 1;

// libcurl is loaded on the first transfer or address look-up, not with this library: it brings
// some thirty libraries of its own (TLS, Kerberos, LDAP, SSH) whose loading and set-up every
// program that links the platform's network part would otherwise pay at its start, before its
// first window, whether it ever fetches anything or not.
struct CurlApi {
    CURLcode (*global_init)(long);
    CURL* (*easy_init)();
    // Variadic as in libcurl, so the compiler cannot convert arguments: a numeric option must be
    // passed as a long (1L or a cast), never as a plain int.
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    void (*easy_cleanup)(CURL*);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned int, int, int*);
    CURLMcode (*multi_wakeup)(CURLM*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURLMcode (*multi_cleanup)(CURLM*);
    CURLU* (*url)();
    CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int);
    CURLUcode (*url_get)(const CURLU*, CURLUPart, char**, unsigned int);
    void (*url_cleanup)(CURLU*);
    // Releases the strings that url_get hands out.
    void (*free_text)(void*);
};

// F is deduced from the table member, so the cast follows the signature declared there; nothing
// checks it against the library's real one. A missing symbol leaves the entry null and gives
// false.
template <typename F>
bool Bind(void* library, const char* name, F& entry)
{
    entry = reinterpret_cast<F>(::dlsym(library, name));
    return entry != nullptr;
}

// The loaded and initialised library, or null when it cannot be loaded (every transfer then
// fails, as one whose set-up failed).
const CurlApi* Curl()
{
    // The static initialiser runs once, even when several threads ask first together, and its
    // answer is kept: after a failure every later call gets null without another attempt.
    static const CurlApi* api = []() -> const CurlApi* {
        void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = ::dlerror();
            const std::string line = std::string("<NMHTTP> no web transfer can start: libcurl.so.4 did not load (") +
                (why ? why : "unknown") + ")";
            OutputDebugString(line.c_str());
            std::fprintf(stderr, "%s\n", line.c_str());
            return nullptr;
        }
        static CurlApi a{};
        // The chain stops at the first missing name, and global_init is called only when all names
        // were bound, so it never goes through a null pointer.
        const bool bound = Bind(library, "curl_global_init", a.global_init) &&
            Bind(library, "curl_easy_init", a.easy_init) && Bind(library, "curl_easy_setopt", a.easy_setopt) &&
            Bind(library, "curl_easy_getinfo", a.easy_getinfo) && Bind(library, "curl_easy_cleanup", a.easy_cleanup) &&
            Bind(library, "curl_slist_append", a.slist_append) &&
            Bind(library, "curl_slist_free_all", a.slist_free_all) && Bind(library, "curl_multi_init", a.multi_init) &&
            Bind(library, "curl_multi_add_handle", a.multi_add_handle) &&
            Bind(library, "curl_multi_remove_handle", a.multi_remove_handle) &&
            Bind(library, "curl_multi_perform", a.multi_perform) && Bind(library, "curl_multi_poll", a.multi_poll) &&
            Bind(library, "curl_multi_wakeup", a.multi_wakeup) &&
            Bind(library, "curl_multi_info_read", a.multi_info_read) &&
            Bind(library, "curl_multi_cleanup", a.multi_cleanup) && Bind(library, "curl_url", a.url) &&
            Bind(library, "curl_url_set", a.url_set) && Bind(library, "curl_url_get", a.url_get) &&
            Bind(library, "curl_url_cleanup", a.url_cleanup) && Bind(library, "curl_free", a.free_text);
        // A library without one of these is not the one this code was built against: it is
        // never called.
        if (!bound || a.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            const char* line = "<NMHTTP> no web transfer can start: libcurl.so.4 is not the library this was built for";
            OutputDebugString(line);
            std::fprintf(stderr, "%s\n", line);
            return nullptr;
        }
        return &a;
    }();
    return api;
}

} // namespace

// One GET: what the worker reads, what it writes back, and the worker itself. The component
// reads the results only after joining the worker.
struct TNMHTTP::Transfer {
    // The settings are copies made before the worker starts, so a setter called during a transfer
    // affects only the next one.
    std::uint64_t id = 0;
    std::string url;
    std::size_t maxBody = 0;
    int connectTimeoutMs = 0;
    int timeoutMs = 0;

    const CurlApi* curl = nullptr;
    CURLM* multi = nullptr; // made before the worker starts, freed after it ends
    // Written by the thread that destroys the transfer while the worker's loop reads it, hence
    // atomic.
    std::atomic<bool> cancelled{false};
    std::thread worker;

    std::string body;
    bool overflow = false;
    CURLcode result = CURLE_OK;
    long status = 0;
    std::string localIp;
    std::string accept;
    std::string userAgent;

    // The order matters: the flag is set before the wake-up so that the woken loop sees it, and
    // the multi handle is freed only after the join because the worker uses it until its end. When
    // TargetProc() has already joined, or the thread never started, only the handle is freed.
    ~Transfer()
    {
        if (worker.joinable()) {
            cancelled = true;
            curl->multi_wakeup(multi);
            worker.join();
        }
        if (multi)
            curl->multi_cleanup(multi);
    }

    // Called by libcurl on the worker thread for each piece of the body. A piece that would pass
    // the limit is dropped whole: with maxBody 65536 and 65000 bytes held, 536 more are accepted,
    // 537 are refused.
    static size_t Write(char* data, size_t size, size_t count, void* self)
    {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        if (t->body.size() + n > t->maxBody) {
            t->overflow = true;
            return 0; // ends the transfer with CURLE_WRITE_ERROR
        }
        t->body.append(data, n);
        return n;
    }

    void Run(HWND target)
    {
        CURL* easy = curl->easy_init();
        if (!easy) {
            result = CURLE_FAILED_INIT;
        } else {
            curl->easy_setopt(easy, CURLOPT_URL, url.c_str());
            // Any other scheme, such as ftp, fails the transfer even if the library supports it.
            curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            // Keeps libcurl from using signals for its time-outs, which would disturb a process
            // with several threads.
            curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
            curl->easy_setopt(easy, CURLOPT_WRITEDATA, this);
            curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs));
            curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
            // libcurl keeps only the pointer to this list, so it must live until the easy handle
            // is cleaned up.
            curl_slist* headers = nullptr;
            if (!accept.empty())
                headers = curl->slist_append(headers, ("Accept: " + accept).c_str());
            if (headers)
                curl->easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
            if (!userAgent.empty())
                curl->easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str());
            curl->multi_add_handle(multi, easy);
            // Stands when the loop ends before libcurl reports an outcome (a cancel or a
            // multi_perform error), so that such a transfer cannot pass for a success.
            result = CURLE_GOT_NOTHING;
            int running = 1;
            // multi_perform does what it can without blocking and sets running to 0 at the end;
            // multi_poll then sleeps for up to a second or until there is traffic or a wake-up. A
            // wake-up sent just before the poll makes that poll return at once, so a cancel
            // between the check and the poll is not lost.
            while (!cancelled) {
                if (curl->multi_perform(multi, &running) != CURLM_OK)
                    break;
                if (!running)
                    break;
                curl->multi_poll(multi, nullptr, 0, 1000, nullptr);
            }
            // The outcome is read before the handle is removed, since removing it discards its
            // pending messages.
            int left = 0;
            while (CURLMsg* m = curl->multi_info_read(multi, &left))
                if (m->msg == CURLMSG_DONE && m->easy_handle == easy)
                    result = m->data.result;
            curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            // The text belongs to the easy handle, so it is copied before the clean-up below.
            char* ip = nullptr;
            if (curl->easy_getinfo(easy, CURLINFO_LOCAL_IP, &ip) == CURLE_OK && ip)
                localIp = ip;
            curl->multi_remove_handle(multi, easy);
            curl->easy_cleanup(easy);
            curl->slist_free_all(headers);
        }
        // Posted last, when all results are written. A cancel that comes after this check leaves a
        // message in the queue, which TargetProc() drops because its id no longer matches.
        if (!cancelled)
            PostMessage(target, kTransferDone, static_cast<WPARAM>(id), 0);
    }
};

TNMHTTP::TNMHTTP()
{
    // The handler captures this, so the target must not outlive the component; the destructor
    // destroys it.
    target_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) { return TargetProc(msg, w, l); });
}

TNMHTTP::~TNMHTTP()
{
    // The worker is stopped and joined first; a posted end is then dropped with the target.
    transfer_.reset();
    if (target_)
        DestroyWindow(target_);
}

bool TNMHTTP::Get(const std::string& url)
{
    if (busy_ || !target_)
        return false;
    const CurlApi* curl = Curl();
    if (!curl)
        return false;
    auto t = std::make_unique<Transfer>();
    t->curl = curl;
    // Each start takes a new id, even one that fails below, so a late message cannot be mistaken
    // for the end of a newer transfer.
    t->id = nextId_++;
    t->url = url;
    t->maxBody = maxBody_;
    t->connectTimeoutMs = connectTimeoutMs_;
    t->timeoutMs = timeoutMs_;
    t->accept = accept_;
    t->userAgent = userAgent_;
    // Made here and not in the worker, so that the destructor can wake the multi handle as soon as
    // the thread exists.
    t->multi = curl->multi_init();
    if (!t->multi)
        return false;
    try {
        // The worker gets the bare pointer and a copy of the target, never the component. The
        // pointer stays good when t is moved into transfer_, because the Transfer itself does not
        // move.
        Transfer* raw = t.get();
        const HWND target = target_;
        t->worker = std::thread([raw, target] { raw->Run(target); });
    } catch (const std::system_error&) {
        return false;
    }
    transfer_ = std::move(t);
    busy_ = true;
    return true;
}

void TNMHTTP::Abort()
{
    // Waits for the worker to end. Body, status and local address keep the values of the last
    // transfer that ended.
    transfer_.reset();
    busy_ = false;
}

LRESULT TNMHTTP::TargetProc(UINT msg, WPARAM wParam, LPARAM)
{
    if (msg != kTransferDone || !transfer_ || transfer_->id != static_cast<std::uint64_t>(wParam))
        return 0;
    // Taken out of transfer_ before the handler runs, so the component is free for another Get().
    // The join is short, as posting the message is the worker's last step.
    std::unique_ptr<Transfer> done = std::move(transfer_);
    done->worker.join();
    busy_ = false;
    body_ = std::move(done->body);
    status_ = done->status;
    // Unlike body and status, the address survives a transfer that made no connection.
    if (!done->localIp.empty())
        localIp_ = done->localIp;
    // 200 and 204 succeed; 304 and 404 fail, and so does a redirect such as 302, since Run() does
    // not ask libcurl to follow it.
    const bool ok = done->result == CURLE_OK && !done->overflow && status_ >= 200 && status_ < 300;
    done.reset();
    // A handler may start the next GET, put other handlers in, or free this component: it runs
    // last, from a copy.
    const THTTPEvent handler = ok ? OnSuccess : OnFailure;
    if (handler)
        handler(this, CmdGET);
    return 0;
}

namespace plat {

std::string LocalAddressToward(const std::string& url)
{
    const std::string none = "0.0.0.0";
    const CurlApi* curl = Curl();
    CURLU* parsed = curl ? curl->url() : nullptr;
    if (!parsed)
        return none;
    std::string host;
    std::string port;
    if (curl->url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_DEFAULT_SCHEME) == CURLUE_OK) {
        char* part = nullptr;
        if (curl->url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
            host = part;
            curl->free_text(part);
        }
        if (curl->url_get(parsed, CURLUPART_PORT, &part, CURLU_DEFAULT_PORT) == CURLUE_OK) {
            port = part;
            curl->free_text(part);
        }
    }
    curl->url_cleanup(parsed);
    // An IPv6 host comes with its brackets, which getaddrinfo() does not accept: "[::1]" becomes
    // "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    if (host.empty())
        return none;

    addrinfo hints{};
    // With these flags a host name fails at once instead of starting a look-up that could block
    // the caller.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), port.empty() ? "80" : port.c_str(), &hints, &found) != 0 || !found)
        return none;
    std::string local = none;
    // Connecting a datagram socket only picks the route; nothing is sent.
    const int fd = socket(found->ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
        sockaddr_storage own{};
        socklen_t len = sizeof own;
        if (connect(fd, found->ai_addr, found->ai_addrlen) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&own), &len) == 0) {
            // Large enough for either family, as an IPv6 text is the longer one.
            char text[INET6_ADDRSTRLEN] = {};
            const void* addr = own.ss_family == AF_INET6
                ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6&>(own).sin6_addr)
                : static_cast<const void*>(&reinterpret_cast<const sockaddr_in&>(own).sin_addr);
            if (inet_ntop(own.ss_family, addr, text, sizeof text))
                local = text;
        }
        close(fd);
    }
    freeaddrinfo(found);
    return local;
}

} // namespace plat
