#include "testsupport/orderserver.h"

#include "common/encodetext.h"
#include "testsupport/loopbackpeer.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace plat::test {

namespace {

std::string Checksum(const std::string& bytes)
{
    unsigned sum = 0;
    for (unsigned char c : bytes)
        sum += c;
    char text[8];
    std::snprintf(text, sizeof text, "%03u", sum % 256);
    return text;
}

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

void PutLE32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads the decimal value of `tag=` among the comma-separated fields before the body.
bool HeaderValue(const std::string& env, const std::string& tag, std::string& value)
{
    const std::string key = "," + tag + "=";
    std::size_t at = env.find(key);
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

OrderServer::OrderServer()
{
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

OrderServer::~OrderServer()
{
    stopping_ = true;
    listener_.Cancel();
    Drop();
    if (acceptThread_.joinable())
        acceptThread_.join();
    std::vector<std::thread> readers;
    {
        std::lock_guard lock(mutex_);
        readers.swap(readers_);
    }
    for (std::thread& t : readers)
        if (t.joinable())
            t.join();
}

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
    const std::size_t total = env.size() + 8; // "10=ccc,"
    char totalText[8];
    std::snprintf(totalText, sizeof totalText, "%05zu", total);
    env.replace(env.find("#####"), 5, totalText);
    return env + "10=" + Checksum(env) + ",";
}

std::string OrderServer::GzipStored(const std::string& data)
{
    std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    std::size_t pos = 0;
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

std::vector<std::string> OrderServer::CompressedTransfer(const std::string& gzip, std::size_t chunkSize)
{
    std::vector<std::string> bodies;
    bodies.push_back("1=13;2=1;");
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
    std::shared_ptr<plat::TcpSocket> socket;
    {
        std::lock_guard lock(mutex_);
        socket = client_;
    }
    if (!socket)
        return false;
    std::lock_guard lock(sendMutex_);
    return socket->Send(bytes.data(), bytes.size());
}

bool OrderServer::SendBody(const std::string& body, char type, const std::string& encodingId)
{
    return SendRaw(Envelope(body, type, encodingId));
}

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

bool OrderServer::SendServerTime(std::uint32_t date, std::uint32_t time, char type, const std::string& host)
{
    std::string body = "1=8;2=8;19=" + std::to_string(date) + ";20=" + std::to_string(time) + ";";
    if (!host.empty())
        body += "263=" + host + ";";
    return SendBody(body, type);
}

bool OrderServer::SendCompressedBlob(const std::string& gzip, std::size_t chunkSize)
{
    std::string bytes;
    for (const std::string& body : CompressedTransfer(gzip, chunkSize))
        bytes += Envelope(body);
    return SendRaw(bytes);
}

bool OrderServer::SendCompressed(const std::vector<std::string>& innerBodies, std::size_t chunkSize)
{
    std::string inner;
    for (const std::string& body : innerBodies)
        inner += Envelope(body);
    return SendCompressedBlob(GzipStored(inner), chunkSize);
}

void OrderServer::Drop()
{
    std::shared_ptr<plat::TcpSocket> socket;
    {
        std::lock_guard lock(mutex_);
        socket = std::move(client_);
    }
    if (socket)
        socket->Cancel();
}

void OrderServer::Reply(const std::string& contains, std::vector<std::string> bodies)
{
    std::lock_guard lock(mutex_);
    replies_.emplace_back(contains, std::move(bodies));
}

std::vector<OrderServer::Inbound> OrderServer::Received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

std::size_t OrderServer::ReceivedCount() const
{
    std::lock_guard lock(mutex_);
    return received_.size();
}

int OrderServer::CountContaining(const std::string& text) const
{
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const Inbound& in : received_)
        if (in.body.find(text) != std::string::npos)
            ++n;
    return n;
}

void OrderServer::AcceptLoop()
{
    while (!stopping_) {
        std::unique_ptr<plat::TcpSocket> accepted = listener_.Accept();
        if (!accepted)
            break;
        std::shared_ptr<plat::TcpSocket> socket(std::move(accepted));
        {
            std::lock_guard lock(mutex_);
            client_ = socket;
            readers_.emplace_back([this, socket] { ReadLoop(socket); });
        }
        ++connections_;
        connected_ = true;
    }
}

void OrderServer::ReadLoop(std::shared_ptr<plat::TcpSocket> socket)
{
    ReceiveUntilClosed(*socket, [this](std::string& pending) { Consume(pending); });
    {
        std::lock_guard lock(mutex_);
        if (client_ == socket)
            client_.reset();
    }
    connected_ = false;
    ++disconnections_;
}

void OrderServer::Consume(std::string& pending)
{
    // Envelopes are framed by tag 9, the length of the whole envelope.
    for (;;) {
        const std::size_t begin = pending.find("8=FIX4.3,9=");
        if (begin == std::string::npos) {
            const std::size_t keep = std::min<std::size_t>(pending.size(), 10);
            stray_ += pending.size() - keep;
            pending.erase(0, pending.size() - keep);
            return;
        }
        stray_ += begin;
        pending.erase(0, begin);
        if (pending.size() < 16)
            return;
        const std::size_t total = static_cast<std::size_t>(std::strtoul(pending.substr(11, 5).c_str(), nullptr, 10));
        if (total < 16 || total > 1 << 20) {
            pending.erase(0, 1);
            ++stray_;
            continue;
        }
        if (pending.size() < total)
            return;
        Take(pending.substr(0, total));
        pending.erase(0, total);
    }
}

void OrderServer::Take(const std::string& env)
{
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
    if (bodyAt != std::string::npos && bodyAt + 5 + bodyLength <= env.size()) {
        in.body = env.substr(bodyAt + 5, bodyLength);
        if (in.encodingId == "KVT0002")
            EncodeText(in.body.data(), 0, 1, 0);
    }
    const std::size_t sumAt = env.rfind(",10=");
    in.lengthOk = HeaderValue(env, "9", value) && std::strtoul(value.c_str(), nullptr, 10) == env.size() &&
        bodyAt != std::string::npos && env.compare(bodyAt + 5 + bodyLength, 4, ",10=") == 0;
    in.checksumOk = sumAt != std::string::npos && env.substr(sumAt + 4, 3) == Checksum(env.substr(0, sumAt + 1));

    std::vector<std::string> answers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [contains, bodies] : replies_)
            if (in.body.find(contains) != std::string::npos)
                answers.insert(answers.end(), bodies.begin(), bodies.end());
        // The stamp is stored before the count moves: whoever sees the new count reads this
        // envelope's arrival, never the one before.
        lastArrivalNs_ = arrived;
        received_.push_back(in);
    }
    for (const std::string& body : answers)
        SendBody(body);
}

} // namespace plat::test
