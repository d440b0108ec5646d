/*
 * Plays the server end of the order link over loopback sockets: it frames incoming bytes into
 * envelopes, checks and records them, and sends back scripted answers or messages the test pushes.
 * Received bytes go from ReadLoop, or the hub's handler, to Consume, which cuts out whole
 * envelopes, and on to Take, which decodes, stores and answers each. Bodies going out pass through
 * Envelope and then SendRaw or the hub. mutex_ guards the client, the reader list, the scripts and
 * the kept envelopes; responders and close callbacks run without it, so they may call back into
 * the server. sendMutex_ separately keeps single-client writes whole.
 */
#include "testsupport/orderserver.h"
#include "testsupport/signaturecheck.h"

#include "common/codecs/encodetext.h"
#include "testsupport/loopbackpeer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat::test {

namespace {

// Adds the bytes modulo 256 and writes three digits: "AB," gives 65 + 66 + 44 = 175, so "175".
std::string Checksum(const std::string& bytes)
{
    unsigned sum = 0;
    // Read as unsigned, since a scrambled body can hold bytes above 127 that would count as
    // negative where char is signed.
    for (unsigned char c : bytes)
        sum += c;
    char text[8];
    std::snprintf(text, sizeof text, "%03u", sum % 256);
    return text;
}

// The bitwise, reflected CRC-32 that a gzip trailer needs. The term 0u - (crc & 1u) is all ones or
// zero, so the polynomial is applied only when the bit shifted out is 1.
std::uint32_t Crc32(const std::string& data)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Lowest byte first whatever the host's byte order: 258 is written as 02 01 00 00.
void PutLE32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads the decimal value of `tag=` among the comma-separated fields before the body.
bool HeaderValue(const std::string& env, const std::string& tag, std::string& value)
{
    // The leading comma anchors the tag, so "9" does not match inside ",49=". It also means the
    // envelope's first field, which has no comma before it, cannot be looked up here.
    const std::string key = "," + tag + "=";
    std::size_t at = env.find(key);
    // A match beyond the start of tag 355 is body text that only looks like a header field, so it
    // counts as absent.
    const std::size_t body = env.find(",355=");
    if (at == std::string::npos || (body != std::string::npos && at > body))
        return false;
    at += key.size();
    const std::size_t end = env.find(',', at);
    value = env.substr(at, end == std::string::npos ? std::string::npos : end - at);
    return true;
}

std::int64_t SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

OrderServer::OrderServer(int port, Clients clients) : listener_(port)
{
    if (clients == Clients::One) {
        // Started from the constructor body, when mutex_ and the other members declared after
        // acceptThread_ exist. Started from the initialiser list, the loop could use them before
        // they were constructed.
        acceptThread_ = std::thread([this] { AcceptLoop(); });
        return;
    }
    // The handlers are complete before Start, and the connection's id doubles as the running count
    // that Connections() reports.
    ConnectionHub::Handlers handlers;
    handlers.opened = [this](int id) { connections_ = id; };
    handlers.received = [this](int id, std::string& pending) { Consume(pending, id); };
    handlers.closed = [this](int id) { Ended(id); };
    hub_ = std::make_unique<ConnectionHub>(listener_, std::move(handlers));
    hub_->Start();
}

OrderServer::~OrderServer()
{
    // Set before the listener is cancelled, so an accept loop that wakes up sees it and ends.
    stopping_ = true;
    listener_.Cancel();
    if (hub_) {
        hub_->Stop(); // its handlers reach hub_
        hub_.reset();
        return;
    }
    Drop();
    if (acceptThread_.joinable())
        acceptThread_.join();
    // The threads are moved out under the lock but joined without it: a reader takes mutex_ on its
    // way out of ReadLoop, and joining it with the lock held would deadlock.
    std::vector<std::thread> readers;
    {
        std::lock_guard lock(mutex_);
        readers.swap(readers_);
    }
    for (std::thread& t : readers)
        if (t.joinable())
            t.join();
}

// Tag 354 holds the body length and tag 9 the length of everything, trailer included. With the
// default arguments the framing takes 79 bytes, so the 9-byte body "1=13;2=1;" gives 88, written
// 00088. The lengths are five-digit fields, so an envelope has to stay under 100000 bytes.
std::string OrderServer::Envelope(const std::string& body, char type, const std::string& encodingId,
                                  const std::string& time)
{
    std::string payload = body;
    if (encodingId == "KVT0002")
        EncodeText(payload.data(), 0, 0, 0); // up to the first NUL, as the client restores it
    char length[8];
    std::snprintf(length, sizeof length, "%05zu", body.size());
    std::string env = "8=FIX4.3,9=#####,35=";
    env += type;
    env.append(",34=1,49=KVTR,52=").append(time).append(",347=").append(encodingId);
    env.append(",354=").append(length).append(",355=").append(payload).append(",");
    const std::size_t total = env.size() + 7; // and "10=ccc,"
    char totalText[8];
    std::snprintf(totalText, sizeof totalText, "%05zu", total);
    // Five digits replace five marks, so the size counted above still holds. The marks stand ahead
    // of the body, so the first match is the right one even when the body contains "#####".
    env.replace(env.find("#####"), 5, totalText);
    return env + "10=" + Checksum(env) + ",";
}

std::string OrderServer::GzipStored(const std::string& data)
{
    // The explicit length 10 keeps the zero bytes; a string built from the bare literal would end
    // at the first of them.
    std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    std::size_t pos = 0;
    // Each stored block is a final-block flag, the length, its complement and the bytes. A block's
    // length has 16 bits, so 70000 bytes become blocks of 65535 and 4465, the second flagged as
    // last. The test comes at the end of the loop so that empty data still yields one final, empty
    // block.
    do {
        const std::size_t n = std::min<std::size_t>(65535, data.size() - pos);
        const bool last = pos + n >= data.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<char>(n & 0xFF));
        out.push_back(static_cast<char>(n >> 8));
        out.push_back(static_cast<char>(~n & 0xFF));
        out.push_back(static_cast<char>((~n >> 8) & 0xFF));
        out.append(data, pos, n);
        pos += n;
    } while (pos < data.size());
    PutLE32(out, Crc32(data));
    PutLE32(out, static_cast<std::uint32_t>(data.size()));
    return out;
}

// A 150-byte blob in chunks of 64 gives the opening body, parts of 64, 64 and 22 bytes, and the
// closing body. Tag 261 states each part's size because the raw bytes in tag 26 may themselves
// contain ';'.
std::vector<std::string> OrderServer::CompressedTransfer(const std::string& gzip, std::size_t chunkSize)
{
    std::vector<std::string> bodies;
    bodies.push_back("1=13;2=1;");
    // A zero size would never advance the loop below.
    if (chunkSize == 0)
        chunkSize = 64;
    for (std::size_t pos = 0; pos < gzip.size(); pos += chunkSize) {
        const std::string part = gzip.substr(pos, chunkSize);
        bodies.push_back("1=13;2=2;261=" + std::to_string(part.size()) + ";26=" + part + ";");
    }
    bodies.push_back("1=13;2=3;");
    return bodies;
}

bool OrderServer::SendRaw(const std::string& bytes)
{
    // Sending nothing counts as success here, even with no client connected.
    if (hub_)
        return bytes.empty() || hub_->SendAll(bytes) > 0;
    // The socket is copied under mutex_ and used after it is released, so a slow send does not
    // hold up the readers. The shared pointer keeps the socket alive if the client is dropped or
    // replaced meanwhile.
    std::shared_ptr<plat::TcpSocket> socket;
    {
        std::lock_guard lock(mutex_);
        socket = client_;
    }
    if (!socket)
        return false;
    // Keeps the bytes of two concurrent calls from mixing. The callers that join several envelopes
    // into one buffer rely on this to keep them together.
    std::lock_guard lock(sendMutex_);
    return socket->Send(bytes.data(), bytes.size());
}

bool OrderServer::SendBody(const std::string& body, char type, const std::string& encodingId)
{
    return SendRaw(Envelope(body, type, encodingId));
}

bool OrderServer::SendBodyTo(int connection, const std::string& body)
{
    if (hub_)
        return hub_->Send(connection, Envelope(body));
    // With one client only the newest connection can be reached, so an older number is refused.
    return connection == connections_.load() && SendBody(body);
}

// Sizes {3, 5} over 20 bytes send 3 and then 17, since the last entry takes the rest. With no
// sizes at all the return line sends everything in one piece.
bool OrderServer::SendChunked(const std::string& bytes, const std::vector<std::size_t>& sizes)
{
    std::size_t pos = 0;
    for (std::size_t i = 0; i < sizes.size() && pos < bytes.size(); ++i) {
        const std::size_t n = i + 1 == sizes.size() ? bytes.size() - pos : std::min(sizes[i], bytes.size() - pos);
        if (!SendRaw(bytes.substr(pos, n)))
            return false;
        pos += n;
        // Gives the client a chance to read each chunk on its own.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pos >= bytes.size() || SendRaw(bytes.substr(pos));
}

std::string OrderServer::ServerTimeBody(std::uint32_t date, std::uint32_t time, const std::string& host)
{
    std::string body = "1=8;2=8;19=" + std::to_string(date) + ";20=" + std::to_string(time) + ";";
    if (!host.empty())
        body += "263=" + host + ";";
    return body;
}

bool OrderServer::SendServerTime(std::uint32_t date, std::uint32_t time, char type, const std::string& host)
{
    return SendBody(ServerTimeBody(date, time, host), type);
}

bool OrderServer::SendCompressedBlob(const std::string& gzip, std::size_t chunkSize)
{
    std::string bytes;
    for (const std::string& body : CompressedTransfer(gzip, chunkSize))
        bytes += Envelope(body);
    return SendRaw(bytes);
}

// Compression wraps twice: each inner body becomes a full envelope, the envelopes are joined and
// stored as gzip, and every chunk of that travels in an outer envelope. Chunk borders need not
// fall on inner envelope borders.
bool OrderServer::SendCompressed(const std::vector<std::string>& innerBodies, std::size_t chunkSize)
{
    std::string inner;
    for (const std::string& body : innerBodies)
        inner += Envelope(body);
    return SendCompressedBlob(GzipStored(inner), chunkSize);
}

// Called from another thread while a client is connected, this returns only after the reader has
// finished, so the disconnection has been counted and the close callback has run. Called from the
// reader itself, it cancels without joining, as a thread cannot join itself.
void OrderServer::Drop()
{
    if (hub_)
        return hub_->CloseAll();
    std::thread reader;
    std::shared_ptr<plat::TcpSocket> socket = TakeClient(reader);
    if (socket)
        socket->Cancel();
    // The reader is done with the socket before it goes.
    if (reader.joinable())
        reader.join();
}

void OrderServer::Reset()
{
    if (hub_)
        return hub_->CloseAll(true);
    std::thread reader;
    std::shared_ptr<plat::TcpSocket> socket = TakeClient(reader);
    // The reader wakes and lets go of the socket; the close, once it has, resets the link (the
    // descriptor is never closed under the reader's feet).
    if (socket)
        socket->CancelWithReset();
    if (reader.joinable())
        reader.join();
}

std::shared_ptr<plat::TcpSocket> OrderServer::TakeClient(std::thread& reader)
{
    // The client's reader is the last one started (each accept replaces the client and starts
    // its reader under the lock), unless it is the calling thread (a responder dropping the link).
    std::lock_guard lock(mutex_);
    // Once client_ is empty, SendRaw fails at once and the departing reader finds nothing of its
    // own to clear.
    std::shared_ptr<plat::TcpSocket> socket = std::move(client_);
    connected_ = false;
    // Without a client the last reader has already ended or is ending; it stays in the list for
    // the next accept or the destructor to join.
    if (socket && !readers_.empty() && readers_.back().get_id() != std::this_thread::get_id()) {
        reader = std::move(readers_.back());
        readers_.pop_back();
    }
    return socket;
}

void OrderServer::SetResponder(Responder responder)
{
    std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
}

// Replies are not used up: every entry whose text occurs in a body adds its answers, each time.
void OrderServer::Reply(const std::string& contains, std::vector<std::string> bodies)
{
    std::lock_guard lock(mutex_);
    replies_.emplace_back(contains, std::move(bodies));
}

std::vector<OrderServer::Inbound> OrderServer::Received() const
{
    std::lock_guard lock(mutex_);
    return {received_.begin(), received_.end()};
}

// Works on a copy of the kept envelopes, so parsing holds no lock. When a tag repeats, the first
// value is kept. A missing tag reads as empty, so an empty symbol also matches orders without tag
// 13.
std::vector<std::map<int, std::string>> OrderServer::NewOrders(const std::string& symbol) const
{
    std::vector<std::map<int, std::string>> out;
    for (const Inbound& in : Received()) {
        std::map<int, std::string> fields;
        for (const auto& [tag, value] : Split(in.body))
            fields.emplace(tag, value);
        if (fields[13] == symbol && fields[6] == "I")
            out.push_back(std::move(fields));
    }
    return out;
}

std::size_t OrderServer::ReceivedCount() const
{
    std::lock_guard lock(mutex_);
    return receivedCount_;
}

// Counts each body once, however often the text occurs in it, and looks only at the envelopes
// still kept.
int OrderServer::CountContaining(const std::string& text) const
{
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const Inbound& in : received_)
        if (in.body.find(text) != std::string::npos)
            ++n;
    return n;
}

// Replacing client_ does not close the previous link: its reader holds its own pointer and goes on
// until that connection ends. A null from Accept ends the loop.
void OrderServer::AcceptLoop()
{
    while (!stopping_) {
        std::unique_ptr<plat::TcpSocket> accepted = listener_.Accept();
        if (!accepted)
            break;
        std::shared_ptr<plat::TcpSocket> socket(std::move(accepted));
        std::vector<std::thread> ended;
        {
            std::lock_guard lock(mutex_);
            client_ = socket;
            connected_ = true;
            const int connection = connections_ + 1;
            // The readers of connections that have ended are joined here.
            ended = TakeEndedReaders(readers_, endedReaders_);
            readers_.emplace_back([this, socket, connection] { ReadLoop(socket, connection); });
        }
        ++connections_;
        // Joined after mutex_ is released. A reader lists itself as ended and only then runs
        // Ended, which takes the same lock, so joining under it could deadlock.
        for (std::thread& t : ended)
            t.join();
    }
}

void OrderServer::ReadLoop(std::shared_ptr<plat::TcpSocket> socket, int connection)
{
    ReceiveUntilClosed(*socket, [this, connection](std::string& pending) { Consume(pending, connection); });
    {
        // A client that connected meanwhile stays the connected one.
        std::lock_guard lock(mutex_);
        if (client_ == socket) {
            client_.reset();
            connected_ = false;
        }
        endedReaders_.push_back(std::this_thread::get_id());
    }
    // Outside the lock, because Ended takes mutex_ itself and std::mutex is not recursive.
    Ended(connection);
}

void OrderServer::Ended(int connection)
{
    ++disconnections_;
    // The callback is copied out and called unlocked, so it may use the server's own methods. The
    // count has already moved when it runs.
    std::function<void(int)> closed;
    {
        std::lock_guard lock(mutex_);
        closed = connectionClosed_;
    }
    if (closed)
        closed(connection);
}

void OrderServer::SetConnectionClosed(std::function<void(int connection)> closed)
{
    std::lock_guard lock(mutex_);
    connectionClosed_ = std::move(closed);
}

// Works on the connection's own buffer and leaves an unfinished envelope there for the next read.
// One read may therefore yield several envelopes or none.
void OrderServer::Consume(std::string& pending, int connection)
{
    // Envelopes are framed by tag 9, the length of the whole envelope.
    for (;;) {
        const std::size_t begin = pending.find("8=FIX4.3,9=");
        if (begin == std::string::npos) {
            // The marker is 11 bytes long, so the last 10 may be the start of one that was split
            // between reads. They are kept, and only the bytes before them count as stray.
            const std::size_t keep = std::min<std::size_t>(pending.size(), 10);
            stray_ += pending.size() - keep;
            pending.erase(0, pending.size() - keep);
            return;
        }
        stray_ += begin;
        pending.erase(0, begin);
        // The marker's 11 bytes and the five length digits must be there before the length can be
        // read.
        if (pending.size() < 16)
            return;
        const std::size_t total = static_cast<std::size_t>(std::strtoul(pending.substr(11, 5).c_str(), nullptr, 10));
        // A length without digits reads as 0 and is turned away here; accepting it would erase
        // nothing and loop forever. A minus sign wraps to a huge value, which the upper bound
        // catches.
        if (total < 16 || total > 1 << 20) {
            // One byte is enough to break this marker, so the search resumes at the next one, and
            // the skipped bytes are counted as stray.
            pending.erase(0, 1);
            ++stray_;
            continue;
        }
        if (pending.size() < total)
            return;
        Take(pending.substr(0, total), connection);
        pending.erase(0, total);
    }
}

// Decodes one envelope, stores it and answers it. Answers go out in a fixed order: log-in,
// scripted replies, responder. The envelope is stored before the responder runs, so a responder
// that calls Received() finds it there.
void OrderServer::Take(const std::string& env, int connection)
{
    // Taken before any parsing, so the stamp leaves out the time spent here.
    const std::int64_t arrived = SteadyNs();
    Inbound in;
    in.envelope = env;
    std::string value;
    if (HeaderValue(env, "35", value) && !value.empty())
        in.type = value[0];
    if (HeaderValue(env, "347", value))
        in.encodingId = value;
    std::size_t bodyLength = 0;
    if (HeaderValue(env, "354", value))
        bodyLength = static_cast<std::size_t>(std::strtoul(value.c_str(), nullptr, 10));
    const std::size_t bodyAt = env.find(",355=");
    // The body is cut by its stated length, not by searching for a comma, since it may contain any
    // byte. If the stated length runs past the envelope, the body stays empty.
    if (bodyAt != std::string::npos && bodyAt + 5 + bodyLength <= env.size()) {
        in.body = env.substr(bodyAt + 5, bodyLength);
        if (in.encodingId == "KVT0002")
            EncodeText(in.body.data(), 0, 1, 0);
    }
    // Searched from the end, because the body may contain ",10=" too. The sum covers everything up
    // to and including the comma before tag 10, as in Envelope.
    const std::size_t sumAt = env.rfind(",10=");
    in.lengthOk = HeaderValue(env, "9", value) && std::strtoul(value.c_str(), nullptr, 10) == env.size() &&
        bodyAt != std::string::npos && env.compare(bodyAt + 5 + bodyLength, 4, ",10=") == 0;
    in.checksumOk = sumAt != std::string::npos && env.substr(sumAt + 4, 3) == Checksum(env.substr(0, sumAt + 1));
    {
        SignatureCheck check = CheckEnvelopeSignature(env, in.body);
        in.isSigned = check.isSigned;
        in.signatureOk = check.ok;
        in.signatureTags = std::move(check.tags);
    }

    in.connection = connection;
    // Called before the lock below, since it takes mutex_ itself. It also sets loginAccepted in
    // time for both the stored copy and the responder.
    std::vector<std::string> answers = LoginAnswers(in.body, in.loginAccepted);
    Responder responder;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [contains, bodies] : replies_)
            if (in.body.find(contains) != std::string::npos)
                answers.insert(answers.end(), bodies.begin(), bodies.end());
        responder = responder_;
        // The stamp is stored before the count moves: whoever sees the new count reads this
        // envelope's arrival, never the one before.
        lastArrivalNs_ = arrived;
        received_.push_back(in);
        ++receivedCount_;
        receivedBytes_ += in.envelope.size() + in.body.size();
        // Drops the oldest until both limits hold. What is subtracted must match what was added
        // above, or the byte total drifts. receivedCount_ is left alone, so it still counts
        // dropped envelopes.
        while (!received_.empty() && (received_.size() > kKeptEnvelopes || receivedBytes_ > kKeptBytes)) {
            receivedBytes_ -= received_.front().envelope.size() + received_.front().body.size();
            received_.pop_front();
        }
    }
    if (responder) {
        std::vector<std::string> more = responder(in);
        answers.insert(answers.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    if (hub_) {
        // Joined into one send to the connection that asked, so other clients do not get these
        // answers.
        std::string bytes;
        for (const std::string& body : answers)
            bytes += Envelope(body);
        hub_->Send(connection, bytes);
        return;
    }
    for (const std::string& body : answers)
        SendBody(body);
}

// ---------------------------------------------------------------------------------------------
// The log-in side

void OrderServer::AcceptLogin(Login login)
{
    std::lock_guard lock(mutex_);
    logins_.push_back(std::move(login));
}

void OrderServer::SetWrongLoginText(const std::string& text)
{
    std::lock_guard lock(mutex_);
    wrongLoginText_ = text;
}

// Values are written as they are, with no escaping, so one that contains ';' comes back from Split
// in pieces.
std::string OrderServer::Body(const Pairs& pairs)
{
    std::string body;
    for (const auto& [tag, value] : pairs)
        body.append(std::to_string(tag)).append("=").append(value).append(";");
    return body;
}

// Cuts at the first '=' of each item and accepts a last item without ';': "1=9;x;26=a=b" gives (1,
// "9") and (26, "a=b").
OrderServer::Pairs OrderServer::Split(const std::string& body)
{
    Pairs pairs;
    std::size_t pos = 0;
    while (pos < body.size()) {
        std::size_t end = body.find(';', pos);
        if (end == std::string::npos)
            end = body.size();
        const std::string item = body.substr(pos, end - pos);
        pos = end + 1;
        const std::size_t eq = item.find('=');
        if (eq == std::string::npos)
            continue;
        pairs.emplace_back(std::atoi(item.substr(0, eq).c_str()), item.substr(eq + 1));
    }
    return pairs;
}

OrderServer::Pairs OrderServer::Key(const Account& a)
{
    return {{4, a.branch}, {5, a.account}, {48, std::string(1, a.type)}};
}

// Anything but a 9-1 body returns no answers and moves no counter. Scripted log-ins are tried in
// the order they were added and the first match wins; it is copied so that the answers can be
// built without the lock. The counters move before the answers are sent, so a client that has seen
// its answer is already counted.
std::vector<std::string> OrderServer::LoginAnswers(const std::string& body, bool& accepted)
{
    accepted = false;
    const Pairs pairs = Split(body);
    auto value = [&pairs](int tag) {
        for (const auto& [t, v] : pairs)
            if (t == tag)
                return v;
        return std::string();
    };
    if (value(1) != "9" || value(2) != "1")
        return {};
    const std::string kindText = value(48);
    const char kind = kindText.empty() ? '\0' : kindText[0];
    Login match;
    bool found = false;
    std::string wrongText;
    {
        std::lock_guard lock(mutex_);
        wrongText = wrongLoginText_;
        for (const Login& l : logins_) {
            // Kind ' ' compares the identity number, any other kind the company and account. A
            // body without tag 48 gives '\0', which matches neither ' ' nor a letter.
            const bool who = kind == ' ' ? l.kind == ' ' && l.identity == value(28)
                                         : l.kind == kind && l.company == value(4) && l.account == value(5);
            if (who && l.password == value(47)) {
                match = l;
                found = true;
                break;
            }
        }
    }
    std::vector<std::string> answers;
    if (!found || match.refusal != 0) {
        ++loginsRefused_;
        // An unmatched log-in is refused as 9-2 with the general text; a match scripted with
        // refusal 3 gives 9-3 with its own text. Both echo the client's tags 4, 5, 48 and 28.
        const int function = found ? match.refusal : 2;
        Pairs refusal{{1, "9"},       {2, std::to_string(function)}, {4, value(4)}, {5, value(5)}, {48, kindText},
                      {28, value(28)}};
        const std::string text = found ? match.refusalText : wrongText;
        if (!text.empty())
            refusal.emplace_back(26, text);
        answers.push_back(Body(refusal));
        return answers;
    }
    ++loginsAccepted_;
    accepted = true;
    // Two accounts give three bodies, the last being the end. A log-in with no accounts still gets
    // the end.
    for (const Account& a : match.accounts) {
        Pairs p{{1, "9"}, {2, "1"}};
        for (auto& k : Key(a))
            p.push_back(k);
        p.insert(p.end(),
                 {{28, a.userId},
                  {31, std::to_string(a.authority)},
                  {77, a.groupId},
                  {78, a.groupName},
                  {75, a.leaderBranch},
                  {76, a.leaderAccount},
                  {68, a.pairKey}});
        answers.push_back(Body(p));
    }
    answers.push_back("1=9;2=1;59=1;");
    return answers;
}

bool OrderServer::PushCertResult(const Account& a, bool ok, const std::string& text)
{
    Pairs p{{1, "9"}, {2, "13"}};
    for (auto& k : Key(a))
        p.push_back(k);
    p.emplace_back(24, ok ? "Y" : "N");
    if (!text.empty())
        p.emplace_back(26, text);
    return SendBody(Body(p));
}

// Items and end leave in a single send, and an empty list sends just the end.
bool OrderServer::PushAccountItems(const std::vector<Account>& items)
{
    std::string bytes;
    for (const Account& a : items) {
        Pairs p{{1, "9"}, {2, "14"}};
        for (auto& k : Key(a))
            p.push_back(k);
        p.emplace_back(28, a.userId);
        p.emplace_back(29, a.name);
        bytes += Envelope(Body(p));
    }
    bytes += Envelope("1=9;2=14;59=1;");
    return SendRaw(bytes);
}

bool OrderServer::PushSignerType(int type)
{
    return SendBody("1=9;2=17;279=" + std::to_string(type) + ";59=1;");
}

bool OrderServer::PushWithdrawn(const Account& a)
{
    Pairs p{{1, "9"}, {2, "22"}};
    for (auto& k : Key(a))
        p.push_back(k);
    return SendBody(Body(p));
}

// The end message here carries no account key, unlike the one PushAmounts sends.
bool OrderServer::PushAccountUpdate(const Account& a, const Pairs& fields)
{
    Pairs p{{1, "2"}, {2, "1"}};
    for (auto& k : Key(a))
        p.push_back(k);
    p.insert(p.end(), fields.begin(), fields.end());
    return SendRaw(Envelope(Body(p)) + Envelope("1=2;2=1;59=1;"));
}

bool OrderServer::PushAmounts(const Account& a, const Pairs& figures, const std::string& time)
{
    Pairs record{{1, "2"}, {2, "3"}};
    // Built beside the record because both carry the account key; only the end has the time and
    // tag 59.
    Pairs end{{1, "2"}, {2, "3"}};
    for (auto& k : Key(a)) {
        record.push_back(k);
        end.push_back(k);
    }
    record.insert(record.end(), figures.begin(), figures.end());
    end.emplace_back(62, time);
    end.emplace_back(59, "1");
    return SendRaw(Envelope(Body(record)) + Envelope(Body(end)));
}

bool OrderServer::PushAccountStatus(const Account& a, int done, char status, const std::string& text)
{
    Pairs p{{1, "2"}, {2, "41"}};
    for (auto& k : Key(a))
        p.push_back(k);
    p.emplace_back(233, std::to_string(done));
    p.emplace_back(24, std::string(1, status));
    if (!text.empty())
        p.emplace_back(26, text);
    return SendBody(Body(p));
}

// ---------------------------------------------------------------------------------------------
// Reference data

std::vector<std::string> OrderServer::ListBodies(int category, int function, const std::vector<Pairs>& records,
                                                 const Pairs& end)
{
    const std::string head = "1=" + std::to_string(category) + ";2=" + std::to_string(function) + ";";
    std::vector<std::string> bodies;
    for (const Pairs& r : records)
        bodies.push_back(head + Body(r));
    bodies.push_back(head + "59=1;" + Body(end));
    return bodies;
}

std::vector<std::string> OrderServer::SymbolDownloadBodies(int exchange, int subExchange, int date,
                                                           const std::vector<Pairs>& symbols, std::size_t perMessage,
                                                           const std::string& stamp)
{
    // A message's repeated groups stay below the 2048 bytes of group text a client keeps.
    constexpr std::size_t kGroupRoom = 2000;
    const std::string head = "1=2;2=5;51=" + std::to_string(exchange) + ";52=" + std::to_string(subExchange) +
        ";21=" + std::to_string(date) + ";";
    std::vector<std::string> bodies;
    std::size_t i = 0;
    while (i < symbols.size()) {
        std::string groups;
        std::size_t n = 0;
        // A perMessage of 0 counts as 1, as otherwise no symbol would be taken and the outer loop
        // would not finish.
        while (i < symbols.size() && n < (perMessage ? perMessage : 1)) {
            const std::string group = Body(symbols[i]);
            // The first group is taken whatever its size, so each message makes progress. With
            // 900-byte groups and room for 2000, two fit (1800) and the third opens the next
            // message.
            if (n > 0 && groups.size() + group.size() > kGroupRoom)
                break;
            groups += group;
            ++n;
            ++i;
        }
        // Tag 60 comes before the groups, but its count is known only once they have been
        // gathered.
        bodies.push_back(head + "60=" + std::to_string(n) + ";" + groups);
    }
    bodies.push_back("1=2;2=5;59=1;62=" + stamp + ";");
    return bodies;
}

bool OrderServer::SendBodies(const std::vector<std::string>& bodies, bool compressed)
{
    if (compressed)
        return SendCompressed(bodies, 512);
    std::string bytes;
    for (const std::string& body : bodies)
        bytes += Envelope(body);
    return SendRaw(bytes);
}

std::string OrderServer::ReportBody(int category, int function, const Account& a, const Pairs& pairs)
{
    Pairs p{{1, std::to_string(category)}, {2, std::to_string(function)}};
    for (auto& k : Key(a))
        p.push_back(k);
    p.insert(p.end(), pairs.begin(), pairs.end());
    return Body(p);
}

// Each account is bracketed by its own 59=-1 and 59=1, even when it has no reports.
bool OrderServer::PushReportTransfer(const std::vector<std::pair<Account, std::vector<Pairs>>>& accounts)
{
    std::string bytes;
    for (const auto& [account, reports] : accounts) {
        bytes += Envelope(ReportBody(1, 1, account, {{59, "-1"}}));
        for (const Pairs& r : reports)
            bytes += Envelope(ReportBody(1, 1, account, r));
        bytes += Envelope(ReportBody(1, 1, account, {{59, "1"}}));
    }
    return SendRaw(bytes);
}

bool OrderServer::PushPositions(int function, const Account& a, const std::vector<Pairs>& records)
{
    std::string bytes;
    for (const Pairs& r : records)
        bytes += Envelope(ReportBody(2, function, a, r));
    bytes += Envelope(ReportBody(2, function, a, {{59, "1"}}));
    return SendRaw(bytes);
}

bool OrderServer::PushBackServerAnswer(const Account& a, const std::string& name,
                                       const std::vector<std::string>& pieces)
{
    std::string bytes;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // A single piece is numbered 0; three pieces are 1, 2 and -3, the minus sign marking the
        // last. With no pieces only the end message is sent.
        int number = 0;
        if (pieces.size() > 1)
            number = i + 1 == pieces.size() ? -static_cast<int>(i + 1) : static_cast<int>(i + 1);
        // The raw bytes follow their count and may hold ';' and '='.
        const std::string body =
            ReportBody(2, 29, a, {{405, name}, {406, "TextPlain"}, {143, std::to_string(number)}}) +
            "261=" + std::to_string(pieces[i].size()) + ";26=" + pieces[i] + ";";
        bytes += Envelope(body);
    }
    bytes += Envelope(ReportBody(2, 29, a, {{405, name}, {59, "1"}}));
    return SendRaw(bytes);
}

bool OrderServer::PushExchangeInfo(const Pairs& fields)
{
    return SendBody("1=21;2=1;" + Body(fields));
}

} // namespace plat::test
