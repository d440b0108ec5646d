/*
 * Plays the server side of a framed upload and download protocol on one background thread. The
 * thread accepts a connection; Serve gathers its bytes, NextFrame cuts them into field maps and
 * Handle answers them through SendFrame. Connections are served one after another, so a second
 * client waits until the first is done. uploads_, requests_ and current_ are shared with the
 * test's thread under mutex_, while script_ stays unchanged once the thread runs.
 */
#include "testsupport/uploadserver.h"

#include "testsupport/tcplistener.h"

#include <cctype>
#include <cstdlib>

namespace plat::test {

namespace {

// The acknowledgement type of each upload type.
std::string AckType(const std::string& st)
{
    if (st == "sndlog")
        return "rcvlog";
    if (st == "sndcfgu")
        return "rcvcfgu";
    return st; // requplfn answers as requplfn
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

UploadServer::UploadServer() : UploadServer(Script{}) { }

UploadServer::UploadServer(Script script) : UploadServer(std::move(script), 0, "127.0.0.1") { }

UploadServer::UploadServer(Script script, int port, const char* address)
    : script_(std::move(script)), listener_(std::make_unique<TcpListener>(port, 16, address))
{
    // Started in the body because thread_ is declared before mutex_, stopping_ and uploads_, which
    // the loop uses and which must be constructed first.
    thread_ = std::thread([this] {
        while (!stopping_) {
            std::unique_ptr<TcpSocket> s = listener_->Accept();
            if (!s)
                break;
            ++connections_;
            {
                std::lock_guard lock(mutex_);
                current_ = s.get();
            }
            Serve(*s);
            // current_ is cleared before s is destroyed, so the destructor cannot cancel a socket
            // that is gone.
            std::lock_guard lock(mutex_);
            current_ = nullptr;
        }
    });
}

UploadServer::~UploadServer()
{
    // The flag is set first, so a thread woken by either cancel finds it set. A connection not yet
    // in current_ ends at Serve's first look at the flag.
    stopping_ = true;
    listener_->Cancel();
    {
        std::lock_guard lock(mutex_);
        if (current_)
            current_->Cancel();
    }
    thread_.join();
}

int UploadServer::Port() const
{
    return listener_->Port();
}

std::vector<UploadServer::Upload> UploadServer::Uploads() const
{
    std::lock_guard lock(mutex_);
    return uploads_;
}

void UploadServer::Serve(TcpSocket& socket)
{
    std::string pending;
    char buffer[4096];
    while (!stopping_) {
        const int n = socket.Receive(buffer, sizeof buffer, 200);
        if (n == 0 || (n < 0 && socket.LastError() != 10060))
            return;
        if (n < 0)
            continue; // timed out: look at the stop flag
        pending.append(buffer, static_cast<std::size_t>(n));
        std::map<std::string, std::string> fields;
        bool malformed = false;
        // One read can bring several frames or part of one: whole frames are drained here and the
        // rest waits in pending.
        while (NextFrame(pending, fields, malformed))
            if (!Handle(socket, fields))
                return;
        if (malformed)
            return;
    }
}

// Bytes leave pending only when the closing "))" is reached, so a frame cut off anywhere is parsed
// again from its start once more has arrived. Bytes ahead of the "((" go with the frame. Of a
// repeated key, fields keeps the first value.
bool UploadServer::NextFrame(std::string& pending, std::map<std::string, std::string>& fields, bool& malformed)
{
    fields.clear();
    const std::size_t open = pending.find("((");
    if (open == std::string::npos)
        return false;
    std::size_t p = open + 2;
    long long dln = -1;
    while (p < pending.size()) {
        if (pending.compare(p, 2, "))") == 0) {
            pending.erase(0, p + 2);
            return true;
        }
        const std::size_t eq = pending.find('=', p);
        if (eq == std::string::npos)
            return false;
        const std::string key = Lower(pending.substr(p, eq - p));
        // The data may itself contain "|" or "))", so dln gives its end: in "dln=3|dt=a|b|" the
        // value is "a|b". That is why dln must come earlier in the frame and be above zero.
        if (key == "dt") {
            if (dln <= 0) {
                malformed = true;
                return false;
            }
            if (pending.size() < eq + 1 + static_cast<std::size_t>(dln) + 1)
                return false;
            if (pending[eq + 1 + static_cast<std::size_t>(dln)] != '|') {
                malformed = true;
                return false;
            }
            fields.emplace(key, pending.substr(eq + 1, static_cast<std::size_t>(dln)));
            p = eq + 1 + static_cast<std::size_t>(dln) + 1;
            continue;
        }
        const std::size_t bar = pending.find('|', eq);
        if (bar == std::string::npos)
            return false;
        const std::string value = pending.substr(eq + 1, bar - eq - 1);
        if (key == "dln")
            dln = std::atoll(value.c_str());
        fields.emplace(key, value);
        p = bar + 1;
    }
    return false;
}

int UploadServer::RequestCount(const std::string& st) const
{
    std::lock_guard lock(mutex_);
    auto it = requests_.find(st);
    return it == requests_.end() ? 0 : it->second;
}

bool UploadServer::SendFrame(TcpSocket& socket, const std::string& frame)
{
    const std::string bytes = script_.Noise + frame;
    if (script_.SplitBytes <= 0)
        return socket.Send(bytes);
    for (std::size_t off = 0; off < bytes.size(); off += static_cast<std::size_t>(script_.SplitBytes))
        if (!socket.Send(bytes.substr(off, static_cast<std::size_t>(script_.SplitBytes))))
            return false;
    return true;
}

bool UploadServer::Handle(TcpSocket& socket, const std::map<std::string, std::string>& fields)
{
    auto get = [&](const char* key) {
        auto it = fields.find(key);
        return it == fields.end() ? std::string() : it->second;
    };
    const std::string mt = get("mt"), st = get("st");
    if (st == "reqlst" || st == "reqcfgd" || st == "reqdnlfn") {
        {
            // Counted before the answer goes out, so a test that has the answer also finds the
            // request in RequestCount.
            std::lock_guard lock(mutex_);
            ++requests_[st];
        }
        if (st == "reqlst") {
            // Frame 0 opens the list, the elements count from 1 and -1 closes it; after a failed
            // send ok stays false and nothing more goes out.
            const std::string h = "((mt=cfgsys|st=rcvlst|scnt=";
            bool ok = SendFrame(socket, h + "0|))");
            int n = 1;
            for (const std::string& e : script_.ListElements)
                ok = ok &&
                    SendFrame(socket,
                              h + std::to_string(n++) + "|dln=" + std::to_string(e.size()) + "|dt=" + e + "|))");
            return ok && SendFrame(socket, h + "-1|))");
        }
        const std::string h = "((mt=cfgsys|st=" + std::string(st == "reqcfgd" ? "rcvcfgd" : "reqdnlfn") + "|scnt=";
        if (!SendFrame(socket,
                       h + "0|fsize=" + std::to_string(script_.Download.size()) +
                           (script_.Compression.empty() ? "" : "|cmpr=" + script_.Compression) + "|))"))
            return false;
        if (script_.DropAfterOpening)
            return false;
        int n = 1;
        // A skipped chunk still uses up its number: 5000 bytes make chunks 1 to 3 of 2048, 2048
        // and 904 bytes, and with SkipChunk 2 only 1 and 3 are sent, while fsize still says 5000.
        for (std::size_t off = 0; off < script_.Download.size(); off += 2048, ++n) {
            const std::string chunk = script_.Download.substr(off, 2048);
            if (n == script_.SkipChunk)
                continue;
            if (!SendFrame(socket,
                           h + std::to_string(n) + "|dln=" + std::to_string(chunk.size()) + "|dt=" + chunk + "|))"))
                return false;
        }
        return SendFrame(socket, h + "-1|" + (script_.Md5.empty() ? "" : "md5=" + script_.Md5 + "|") + "))");
    }
    const long long scnt = std::atoll(get("scnt").c_str());
    const std::string head = "((mt=" + mt + "|st=" + AckType(st) + "|scnt=";
    std::string reply;
    {
        // The reply is built under the lock but sent after its release: the destructor needs
        // mutex_ to cancel the socket and would otherwise wait behind a blocked send.
        std::lock_guard lock(mutex_);
        if (scnt == 0) {
            uploads_.push_back(Upload{fields, {}, {}, false});
            framesSinceHeader_ = 0;
            stalled_ = false;
            reply = head + "0|))";
        } else if (scnt == -1 && (uploads_.empty() || uploads_.back().Complete)) {
            // An empty file comes as the end frame alone.
            uploads_.push_back(Upload{fields, {}, {}, true});
            reply = head + "-1|xtime=" + script_.XTime + "|))";
        } else if (uploads_.empty()) {
            // A data frame before any header has no upload to join; it gets no answer and the link
            // stays open.
            return true;
        } else if (scnt == -1) {
            uploads_.back().Complete = true;
            reply = head + "-1|xtime=" + script_.XTime + "|))";
        } else {
            Upload& u = uploads_.back();
            u.DataScnts.push_back(scnt);
            const long long previous = static_cast<long long>(u.Bytes.size());
            // A chunk lands at its offset; one already held is not appended twice.
            const long long offset = (scnt - 1) * 2048;
            // Chunk 3 has offset 4096 and is appended only when exactly 4096 bytes are held. A
            // repeat or a gap leaves Bytes alone, and the reply gives the count held.
            if (offset == previous)
                u.Bytes += get("dt");
            ++framesSinceHeader_;
            long long trdsz = static_cast<long long>(u.Bytes.size());
            // With StallAfterFrame 2 and full chunks, frame 2 brings Bytes to 4096, which is cut
            // back to 2048 and acknowledged as 2048. The cut lets the chunk fit its offset when it
            // is sent again.
            if (!stalled_ && framesSinceHeader_ == script_.StallAfterFrame) {
                stalled_ = true;
                trdsz = previous;
                u.Bytes.resize(static_cast<std::size_t>(previous));
            }
            reply = head + std::to_string(scnt) + "|trdsz=" + std::to_string(trdsz) + "|))";
        }
    }
    return SendFrame(socket, reply);
}

} // namespace plat::test
