/*
 * Plays a quote server on loopback: it builds the server's binary frames, takes apart what clients
 * send, answers log-ins by a script and sends generated updates at a set rate. Received bytes go
 * through Parse, which cuts them into frames, records them and then answers each one from the
 * log-in script or the responder. The link has two forms, one client at a time with an accept
 * thread and a reader thread, or many clients through a connection hub, and most link methods
 * branch on hub_. The recorded frames, log-ins and client are shared between threads under mutex_,
 * and sends to the single client are serialised by sendMutex_.
 */
#include "testsupport/quoteserver.h"

#include "testsupport/loopbackfloor.h"

#include "common/codecs/encodetext.h"
#include "platform/net/socket.h"
#include "testsupport/loopbackpeer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat::test {

namespace {

// A comma ends an item, so a trailing comma adds no empty item while two commas in a row do:
// "a,,b," gives "a", "" and "b". Empty text gives no items. LoginReply has to check for the last
// comma itself because it is lost here.
std::vector<std::string> SplitCommas(std::string_view text)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            items.emplace_back(text.substr(start));
            break;
        }
        items.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

} // namespace

// ---- reading client frames ---------------------------------------------------------------------

std::optional<QuoteSubscription> ReadSubscription(const QuoteClientFrame& frame)
{
    // FF 01 exchange "code,action,ba5=k[,sexc=s],gbg=n" EF FE
    if (frame.kind != QuoteClientFrame::Request || frame.format != 1)
        return std::nullopt;
    const std::vector<std::string> items = SplitCommas(frame.text);
    // The code, the action and at least one option must be there; the options after them may come
    // in any order, and ones not known here are passed over.
    if (items.size() < 3)
        return std::nullopt;
    QuoteSubscription s;
    s.exchange = frame.group;
    s.code = items[0];
    s.action = std::atoi(items[1].c_str());
    for (std::size_t i = 2; i < items.size(); ++i) {
        // The flag maps to the kind as 1 to 2 and any other number to 1, so "ba5=1" is kind 2 and
        // "ba5=0" is kind 1.
        if (items[i].rfind("ba5=", 0) == 0)
            s.kind = std::atoi(items[i].c_str() + 4) == 1 ? 2 : 1;
        else if (items[i].rfind("sexc=", 0) == 0)
            s.subExchange = std::atoi(items[i].c_str() + 5);
    }
    return s;
}

// Reads a format 2 request: code, kind, period, start date and time, end date and time, all
// required and in this order, then options of which only sexc is read. A field that is not a
// number reads as 0, as atoi has it.
std::optional<QuoteHistoryRequest> ReadHistoryRequest(const QuoteClientFrame& frame)
{
    if (frame.kind != QuoteClientFrame::Request || frame.format != 2)
        return std::nullopt;
    const std::vector<std::string> items = SplitCommas(frame.text);
    if (items.size() < 7 || items[0].empty())
        return std::nullopt;
    QuoteHistoryRequest r;
    r.exchange = frame.group;
    r.code = items[0];
    // The kind travels with 10 added, here and in HistoryStart: "11" on the wire is kind 1.
    r.kind = std::atoi(items[1].c_str()) - 10;
    r.period = std::atoi(items[2].c_str());
    r.startDate = std::atoi(items[3].c_str());
    r.startTime = std::atoi(items[4].c_str());
    r.endDate = std::atoi(items[5].c_str());
    r.endTime = std::atoi(items[6].c_str());
    for (std::size_t i = 7; i < items.size(); ++i)
        if (items[i].rfind("sexc=", 0) == 0)
            r.subExchange = std::atoi(items[i].c_str() + 5);
    return r;
}

// Answers the log-in restored to plain text, or nothing when the frame is of another kind, is too
// short for the stamp, or the alphabet is empty, which would make the modulus below zero. The
// stamp is the key of the scrambling, so it has to be read before the text.
std::optional<QuoteLogin> ReadLogin(const QuoteClientFrame& frame, std::string_view alphabet, int restoreOffset)
{
    // FF 06 07, the stamp as eight digits, the scrambled text, EF FE.
    if (frame.kind != QuoteClientFrame::Login || frame.text.size() < 8)
        return std::nullopt;
    QuoteLogin login;
    login.stamp = std::atoi(frame.text.substr(0, 8).c_str());
    std::string text = frame.text.substr(8);
    const int n = static_cast<int>(alphabet.size());
    if (n == 0)
        return std::nullopt;
    // Each character of the alphabet moved forward by (key + i*i) mod n plus the client's
    // offset; restoring moves it back and adds the restoring offset.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A character outside the alphabet stays as it is, yet still takes up its position i, so
        // the shifts of the characters after it do not change.
        const std::size_t j = alphabet.find(text[i]);
        if (j == std::string_view::npos)
            continue;
        // With an alphabet of the ten digits, stamp 7 and i = 2, s is (7 + 4) mod 10 = 1; a '5'
        // then goes back to '4' with a restoring offset of 0, and to '7' with an offset of 3. The
        // sum is taken in long long so that neither the stamp nor i squared overflows an int.
        const long long s =
            (static_cast<long long>(login.stamp) + static_cast<long long>(i) * static_cast<long long>(i)) % n;
        long long to = (static_cast<long long>(j) + n - s + restoreOffset) % n;
        // j + n - s is at least 1, so only a negative restoring offset can bring the remainder
        // below zero.
        if (to < 0)
            to += n;
        text[i] = alphabet[static_cast<std::size_t>(to)];
    }
    login.plain = text;
    login.items = SplitCommas(text);
    return login;
}

// ---- building server frames ----------------------------------------------------------------------

std::string QuoteServer::Frame(std::uint8_t exchange, std::string_view code, std::uint8_t format,
                               std::string_view payload)
{
    std::string content;
    content += static_cast<char>(exchange);
    content += code;
    content += static_cast<char>(format);
    content += payload;
    std::string frame;
    frame += static_cast<char>(0xFF);
    // The length byte counts the whole frame: the content plus the FF, itself and the closing FE.
    // An empty payload with the code "0" has 3 bytes of content and a length of 6. One byte holds
    // at most 255, so callers keep exchange, code, format and payload to 252 bytes together.
    frame += static_cast<char>(content.size() + 3);
    frame += content;
    frame += static_cast<char>(0xFE);
    return frame;
}

// One head byte, the id in its upper six bits and the byte count less one in its lower two, then
// the value with its highest byte first. Field(37, 300) needs two bytes and gives 95 01 2C in hex.
// With bytes at 0 or below the shortest width that holds the value is taken; a given width must be
// 1 to 4 to fit the two bits.
std::string QuoteServer::Field(int id, std::uint32_t value, int bytes)
{
    if (bytes <= 0)
        bytes = value > 0xFFFFFF ? 4 : value > 0xFFFF ? 3 : value > 0xFF ? 2 : 1;
    std::string f;
    f += static_cast<char>(((id & 0x3F) << 2) | (bytes - 1));
    for (int i = bytes - 1; i >= 0; --i)
        f += static_cast<char>((value >> (8 * i)) & 0xFF);
    return f;
}

// The wider form of Field: the id has a byte of its own, and a second byte packs kind (two bits),
// decimals (three) and the byte count less one (three). Id 5, value 12345, two decimals and kind 1
// give 05 51 30 39 in hex.
std::string QuoteServer::Field2(int id, std::uint32_t value, int decimals, int kind, int bytes)
{
    if (bytes <= 0)
        bytes = value > 0xFFFFFF ? 4 : value > 0xFFFF ? 3 : value > 0xFF ? 2 : 1;
    std::string f;
    f += static_cast<char>(id & 0xFF);
    f += static_cast<char>(((kind & 3) << 6) | ((decimals & 7) << 3) | ((bytes - 1) & 7));
    for (int i = bytes - 1; i >= 0; --i)
        f += static_cast<char>(i < 4 ? (value >> (8 * i)) & 0xFF : 0);
    return f;
}

std::string QuoteServer::RealTimeFrame(std::uint8_t exchange, std::string_view code, int decimals,
                                       std::string_view fields)
{
    std::string payload;
    payload += static_cast<char>(decimals);
    payload += fields;
    return Frame(exchange, code, 1, payload);
}

std::string QuoteServer::NewsFrame(int subtype, std::string_view code, std::string_view payload)
{
    std::string body(1, static_cast<char>(subtype));
    body += payload;
    return Frame(0, code, 4, body);
}

std::string QuoteServer::BookFrame(std::uint8_t exchange, std::string_view code, int decimals, std::string_view fields)
{
    std::string body(1, static_cast<char>(decimals));
    body += fields;
    return Frame(exchange, code, 5, body);
}

// The opening of a history answer: the sub-exchange, two zero bytes, the date as field 37, then
// kind and period. The kind gets the same 10 added that ReadHistoryRequest takes off, so a test
// can pass on the kind it read from the request.
std::string QuoteServer::HistoryStart(std::uint8_t exchange, std::string_view code, int subExchange, std::uint32_t date,
                                      int kind, int period)
{
    std::string body(1, static_cast<char>(subExchange));
    body += std::string(2, '\0');
    body += Field(37, date);
    body += static_cast<char>(kind + 10);
    body += static_cast<char>(period);
    return Frame(exchange, code, 7, body);
}

std::string QuoteServer::HistoryEnd(std::uint8_t exchange, std::string_view code)
{
    // The length is given because the text holds zero bytes; a string made from the bare literal
    // would stop after F2.
    return Frame(exchange, code, 7, std::string("\xF2\0\0", 3));
}

std::string QuoteServer::HistoryData(std::uint8_t exchange, std::string_view code, int decimals,
                                     std::string_view fields)
{
    std::string body(1, static_cast<char>(decimals));
    body += fields;
    return Frame(exchange, code, 8, body);
}

std::string QuoteServer::PackedFrame12(std::uint8_t exchange, std::string_view code, int subtype, int decimals,
                                       std::string_view fields)
{
    std::string body(1, static_cast<char>(subtype));
    body += static_cast<char>(decimals);
    body += fields;
    return Frame(exchange, code, 12, body);
}

// The format 14 frame of every log-in answer. LoginReply sends subtype 11 for a message, 25 for
// the acceptance and the script's own number for a refusal.
std::string QuoteServer::LoginResult(int subtype, std::string_view text)
{
    // Subtype, one byte the client does not read, then the text.
    std::string payload;
    payload += static_cast<char>(subtype);
    payload += '\0';
    payload += text;
    // The log-in result carries no symbol code; exchange 0 and the code "0" keep its header
    // routable.
    return Frame(0, "0", 14, payload);
}

std::string QuoteServer::ClassInfo(std::uint8_t exchange, int subtype, std::uint32_t tradeDate,
                                   std::uint32_t previousDate)
{
    std::string payload;
    payload += static_cast<char>(subtype);
    payload += std::to_string(tradeDate) + "," + std::to_string(previousDate) + ",1,comn=-,clr=Y,";
    return Frame(exchange, "0", 11, payload);
}

std::string QuoteServer::TextFrame(std::uint8_t exchange, std::string_view code, std::uint8_t format, int subtype,
                                   std::string_view text)
{
    std::string payload;
    // A negative subtype leaves the byte out, for formats whose text starts right after the
    // header; 0 is a real subtype and is written.
    if (subtype >= 0)
        payload += static_cast<char>(subtype);
    payload += text;
    return Frame(exchange, code, format, payload);
}

std::string QuoteServer::BrokerQuoteFrame(std::uint8_t exchange, std::string_view code, std::string_view text)
{
    std::string payload(1, static_cast<char>(11));
    payload += '\0';
    payload += text;
    return Frame(exchange, code, 19, payload);
}

// A message goes out as a head (cnt=0) with the sizes and the subject, the body in pieces numbered
// from 1, and a closing cnt=-1. A body of 10 bytes with piece 4 makes pieces of 4, 4 and 2 bytes
// with cnt 1 to 3; an empty body makes only the head and the close. The sizes count bytes, not
// characters. piece must be above 0 or the loop would not move on, and extra is put in as it
// stands, so it brings its own trailing comma.
std::string QuoteServer::MessageFrames(std::uint8_t exchange, std::string_view id, int type, std::string_view subject,
                                       std::string_view body, std::size_t piece, std::string_view extra)
{
    std::string out;
    std::string head = "cnt=0,msgid=" + std::string(id) + ",msgtp=" + std::to_string(type) +
        ",msgtsz=" + std::to_string(body.size()) + "," + std::string(extra) + "sln=" + std::to_string(subject.size()) +
        ",sbj=";
    head += subject;
    out += TextFrame(exchange, "0", 12, 13, head);
    int cnt = 1;
    for (std::size_t pos = 0; pos < body.size(); pos += piece) {
        const std::string_view part = body.substr(pos, piece);
        out += TextFrame(exchange, "0", 12, 13,
                         "cnt=" + std::to_string(cnt++) + ",mln=" + std::to_string(part.size()) +
                             ",msg=" + std::string(part));
    }
    out += TextFrame(exchange, "0", 12, 13, "cnt=-1,mln=-1,");
    return out;
}

std::string QuoteServer::DayFrame(std::uint8_t exchange, std::uint8_t format, int subtype, std::string_view text)
{
    std::string payload(1, static_cast<char>(subtype));
    payload += "0000";
    payload += text;
    return Frame(exchange, "0", format, payload);
}

std::string QuoteServer::ClockFrame(std::uint32_t time, std::uint32_t date)
{
    return Frame(0, "0", 16, std::to_string(time) + "," + std::to_string(date));
}

// One cnt=1 frame for each code, then a cnt=-1 frame that ends the run and carries the stamp.
// Names are made from the codes, so 2330 is called N2330; without codes only the end frame goes
// out.
std::string QuoteServer::SymbolInfoRun(std::uint8_t exchange, const std::vector<std::string>& codes,
                                       std::string_view stamp)
{
    std::string out;
    const std::string e = std::to_string(exchange);
    for (const std::string& code : codes)
        out += TextFrame(exchange, "0", 9, 16, "cnt=1,exc=" + e + ",sno=" + code + ",flag=0,name=N" + code + ",");
    out += TextFrame(exchange, "0", 9, 16, "cnt=-1,exc=" + e + ",xtime=" + std::string(stamp) + ",");
    return out;
}

std::string QuoteServer::BulkFrame(int subtype, std::string_view payload)
{
    // Subtype, two bytes the client does not read, the payload.
    std::string body;
    body += static_cast<char>(subtype);
    body += "  ";
    body += payload;
    return Frame(0, "0", 15, body);
}

// Wraps compressed data as a start frame (subtype 7), data frames (8) and an end frame (9), start
// and end both telling the size. chunks sets where the data is cut, and what is left after them
// follows by itself. A test can announce a size other than the real one; npos stands for the real
// one.
std::string QuoteServer::Bulk(std::string_view compressed, const std::vector<std::size_t>& chunks,
                              std::size_t announced)
{
    // A frame holds at most 255 bytes: 9 of them are header, subtype and the unread bytes.
    constexpr std::size_t kMaxPiece = 255 - 9;
    const std::string size = std::to_string(announced == std::string::npos ? compressed.size() : announced);
    std::string out = BulkFrame(7, std::string("batch\x01") + size);
    std::size_t at = 0;
    auto piece = [&](std::size_t n) {
        while (n > 0 && at < compressed.size()) {
            // A chunk above 246 bytes is spread over several frames, and one that reaches past the
            // data stops at its end. With 600 bytes and chunks of {300}, the data frames hold 246,
            // 54, 246 and 54 bytes.
            const std::size_t take = std::min({n, kMaxPiece, compressed.size() - at});
            out += BulkFrame(8, compressed.substr(at, take));
            at += take;
            n -= take;
        }
    };
    for (std::size_t n : chunks)
        piece(n);
    piece(compressed.size() - at);
    out += BulkFrame(9, std::string("batch\x01") + size);
    return out;
}

// ---- the log-in ----------------------------------------------------------------------------------

void QuoteServer::ServeLogins(QuoteLoginScript script)
{
    std::lock_guard lock(mutex_);
    // Until a script is set, LoginReply answers nothing and log-in frames go to the responder
    // instead. A new script holds for the log-ins read after it.
    loginScript_ = std::move(script);
}

std::vector<QuoteLogin> QuoteServer::Logins() const
{
    std::lock_guard lock(mutex_);
    return {logins_.begin(), logins_.end()};
}

// Judges a log-in frame by the script and answers the bytes to send back, empty only when no
// script is set. It takes mutex_ in short stretches and must be called without it held.
std::string QuoteServer::LoginReply(const QuoteClientFrame& frame)
{
    QuoteLoginScript script;
    {
        std::lock_guard lock(mutex_);
        if (!loginScript_)
            return {};
        script = *loginScript_;
    }
    const TEncodeTextTables tables = CurrentEncodeTextTables();
    const std::optional<QuoteLogin> login = ReadLogin(frame, tables.Alphabets[1], tables.Offset2);
    bool accepted = false;
    if (login) {
        {
            std::lock_guard lock(mutex_);
            // Recorded before it is judged, so Logins() shows refused log-ins too; a frame that
            // ReadLogin could not read is refused without being recorded.
            logins_.push_back(*login);
            if (logins_.size() > kKeptFrames)
                logins_.pop_front();
        }
        const std::vector<std::string>& i = login->items;
        // All of the client's text has to match: a closing comma, exactly ten items and the fixed
        // options in their places. Items 2 and 4 are not compared, and item 3 only when the script
        // names a software. pswdln is the length of the password, so one of five characters needs
        // "pswdln=5".
        accepted = login->plain.size() > 0 && login->plain.back() == ',' && i.size() == 10 && i[0] == script.user &&
            i[1] == script.password && (script.software.empty() || i[3] == script.software) && i[5] == "dupfut=1" &&
            i[6] == "otc4=Y" && i[7].rfind("bhno=", 0) == 0 &&
            i[8] == "pswdln=" + std::to_string(script.password.size()) && i[9] == "rlot=1";
    }
    if (!accepted)
        return LoginResult(script.refusal, script.refusalText);
    {
        std::lock_guard lock(mutex_);
        // A client may log in again on the same connection; its number is kept once.
        if (std::find(loggedIn_.begin(), loggedIn_.end(), frame.connection) == loggedIn_.end())
            loggedIn_.push_back(frame.connection);
    }
    ++loginsAccepted_;
    std::string reply;
    // The order on the wire is the messages, the acceptance, then one class information frame for
    // each exchange. The previous date is the trade date less one as a plain number, so 20260310
    // comes with 20260309.
    for (const std::string& m : script.messages)
        reply += LoginResult(11, m);
    reply += LoginResult(25, script.acceptance);
    for (int e : script.exchanges)
        reply += ClassInfo(static_cast<std::uint8_t>(e), 1, script.tradeDate, script.tradeDate - 1);
    return reply;
}

// ---- the link ----------------------------------------------------------------------------------

QuoteServer::QuoteServer(int port, Clients clients) : listener_(port)
{
    // With one client the accept thread does the work and hub_ stays null, which is how the other
    // methods tell the two forms apart.
    if (clients == Clients::One) {
        acceptThread_ = std::thread([this] { AcceptLoop(); });
        return;
    }
    ConnectionHub::Handlers handlers;
    handlers.opened = [this](int id) {
        std::lock_guard lock(mutex_);
        connections_ = id;
        changed_.notify_all();
    };
    handlers.received = [this](int id, std::string& pending) { Parse(pending, id); };
    handlers.closed = [this](int id) { Ended(id); };
    // hub_ is set before Start, because a frame that arrives at once is answered through it.
    hub_ = std::make_unique<ConnectionHub>(listener_, std::move(handlers));
    hub_->Start();
}

QuoteServer::~QuoteServer()
{
    // The update thread goes first, as it sends through the hub or the client that are taken down
    // below.
    StopUpdates();
    stopping_ = true;
    listener_.Cancel();
    if (hub_) {
        hub_->Stop(); // its handlers reach hub_
        hub_.reset();
        return;
    }
    // Once the accept thread has been joined no new client or reader can appear, so readers_ can
    // be walked without the lock. The lock around Cancel is let go before the joins, since each
    // reader takes mutex_ on its way out.
    acceptThread_.join();
    {
        std::lock_guard lock(mutex_);
        if (client_)
            client_->Cancel();
    }
    for (std::thread& t : readers_)
        t.join();
}

void QuoteServer::AcceptLoop()
{
    while (std::unique_ptr<TcpSocket> accepted = listener_.Accept()) {
        std::shared_ptr<TcpSocket> socket(std::move(accepted));
        int one = 1;
        // Without this the system may hold back a small frame to join it with later ones, which
        // would upset the timing of the updates.
        setsockopt(socket->Handle(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::vector<std::thread> ended;
        {
            std::lock_guard lock(mutex_);
            if (client_)
                client_->Cancel(); // one client at a time: a new one replaces the old
            // The reader gets its own share of the socket, so a client that is replaced keeps its
            // descriptor until its reader has finished.
            client_ = socket;
            const int connection = ++connections_;
            // The readers of connections that have ended are joined here.
            ended = TakeEndedReaders(readers_, endedReaders_);
            readers_.emplace_back([this, socket, connection] { ReadLoop(socket, connection); });
            changed_.notify_all();
        }
        // Joined after the lock is released: a reader lists itself as ended and then still runs
        // Ended, which needs mutex_, so a join under the lock could wait for ever.
        for (std::thread& t : ended)
            t.join();
    }
}

void QuoteServer::ReadLoop(std::shared_ptr<TcpSocket> socket, int connection)
{
    ReceiveUntilClosed(*socket, [this, connection](std::string& pending) { Parse(pending, connection); });
    {
        std::lock_guard lock(mutex_);
        // Only the reader of the present client clears it; a reader whose client was replaced must
        // leave the new one alone.
        if (client_ == socket)
            client_.reset();
        endedReaders_.push_back(std::this_thread::get_id());
    }
    Ended(connection);
}

// Forgets what is kept for a connection, its log-in and its scan position, wakes the waiting tests
// and then tells the handler. The handler is copied and called outside the lock so that it can
// call back into the server.
void QuoteServer::Ended(int connection)
{
    std::function<void(int)> closed;
    {
        std::lock_guard lock(mutex_);
        loggedIn_.erase(std::remove(loggedIn_.begin(), loggedIn_.end(), connection), loggedIn_.end());
        scanned_.erase(connection);
        closed = connectionClosed_;
        changed_.notify_all();
    }
    if (closed)
        closed(connection);
}

void QuoteServer::SetConnectionClosed(std::function<void(int connection)> closed)
{
    std::lock_guard lock(mutex_);
    connectionClosed_ = std::move(closed);
}

bool QuoteServer::LoggedIn(int connection) const
{
    std::lock_guard lock(mutex_);
    return std::find(loggedIn_.begin(), loggedIn_.end(), connection) != loggedIn_.end();
}

std::vector<int> QuoteServer::OpenConnections() const
{
    if (hub_)
        return hub_->Open();
    std::lock_guard lock(mutex_);
    // The client and its number are set together under the lock, so the latest number is that of
    // the client there is.
    return client_ ? std::vector<int>{connections_.load()} : std::vector<int>{};
}

// Cuts the bytes received so far into frames and takes the finished ones out of pending; an
// unfinished frame stays at its front for the next read. The work goes in three steps: cut without
// the lock, record under it, answer without it again.
void QuoteServer::Parse(std::string& pending, int connection)
{
    std::size_t pos = 0;
    std::vector<QuoteClientFrame> parsed;
    // A frame that did not end at the last read is looked at again only where new bytes came.
    std::size_t resume = 0;
    {
        std::lock_guard lock(mutex_);
        if (const auto it = scanned_.find(connection); it != scanned_.end()) {
            resume = it->second;
            scanned_.erase(it);
        }
    }
    for (;;) {
        // Bytes before the next FF belong to no frame and are dropped; without an FF everything
        // is.
        const std::size_t start = pending.find('\xFF', pos);
        if (start == std::string::npos) {
            pos = pending.size();
            break;
        }
        // Looked for before the general case, as a heartbeat (FF 03 FE) has no EF or F0 to end it.
        // When only FF 03 has come, it waits as an unfinished frame and is recognised here at the
        // next read.
        if (pending.size() - start >= 3 && pending[start + 1] == '\x03' && pending[start + 2] == '\xFE') {
            QuoteClientFrame f;
            f.kind = QuoteClientFrame::Heartbeat;
            f.bytes = pending.substr(start, 3);
            f.connection = connection;
            parsed.push_back(std::move(f));
            pos = start + 3;
            continue;
        }
        // A request ends with EF FE, a news request with F0 FE.
        std::size_t end = std::string::npos;
        // resume counts from the FF of the frame left over from the last read, which now stands at
        // position 0, so it applies to that frame only.
        for (std::size_t i = start + std::max<std::size_t>(1, start == 0 ? resume : 0); i + 1 < pending.size(); ++i) {
            if ((pending[i] == '\xEF' || pending[i] == '\xF0') && pending[i + 1] == '\xFE') {
                end = i;
                break;
            }
        }
        resume = 0;
        if (end == std::string::npos) {
            // No client frame is this long: the connection ends rather than hold it.
            if (pending.size() - start > kMaxPendingFrame)
                throw std::length_error("unterminated quote frame");
            pos = start; // incomplete: wait for more, from where the look ended
            std::lock_guard lock(mutex_);
            // The last byte is looked at again, because it may be an EF whose FE comes with the
            // next read. With 10 bytes held, the pairs up to positions 8 and 9 were seen, and the
            // next look starts at 9.
            scanned_[connection] = std::max<std::size_t>(1, pending.size() - start - 1);
            break;
        }
        QuoteClientFrame f;
        f.bytes = pending.substr(start, end + 2 - start);
        const std::string_view b = f.bytes;
        if (pending[end] == '\xF0') {
            f.kind = QuoteClientFrame::News;
            f.text = std::string(b.substr(1, b.size() - 3));
        } else if (b.size() >= 5 && b[1] == '\x06' && b[2] == '\x07') {
            f.kind = QuoteClientFrame::Login;
            f.format = 6;
            f.group = 7;
            f.text = std::string(b.substr(3, b.size() - 5));
        } else if (b.size() >= 5) {
            f.kind = QuoteClientFrame::Request;
            f.format = static_cast<unsigned char>(b[1]);
            f.group = static_cast<unsigned char>(b[2]);
            // Formats 1 and 2 have their text right after FF, format and exchange; the others have
            // a subtype byte in between, which makes the head 4 bytes.
            const std::size_t head = (f.format == 1 || f.format == 2) ? 3 : 4;
            if (head == 4)
                f.subtype = static_cast<unsigned char>(b[3]);
            // In a frame of 5 bytes with a head of 4, the size less head and ending would wrap
            // below zero, so such a frame gets empty text.
            f.text = b.size() >= head + 2 ? std::string(b.substr(head, b.size() - head - 2)) : std::string();
        }
        f.connection = connection;
        parsed.push_back(std::move(f));
        pos = end + 2;
    }
    pending.erase(0, pos);
    if (parsed.empty())
        return;
    // Recorded before any answer goes out, so a client that has seen the answer also finds the
    // frame that caused it among the frames.
    Responder responder;
    {
        std::lock_guard lock(mutex_);
        responder = responder_;
        for (const QuoteClientFrame& f : parsed) {
            heartbeats_ += f.kind == QuoteClientFrame::Heartbeat;
            // The text is a second copy of most of the bytes and is counted as well; the removal
            // below must take off the same sum.
            framesBytes_ += f.bytes.size() + f.text.size();
            frames_.push_back(f);
        }
        // The oldest frames go first as soon as either limit is passed, so a long run of updates
        // and heartbeats does not grow the record without end.
        while (!frames_.empty() && (frames_.size() > kKeptFrames || framesBytes_ > kKeptBytes)) {
            framesBytes_ -= frames_.front().bytes.size() + frames_.front().text.size();
            frames_.pop_front();
        }
        changed_.notify_all();
    }
    // The answers go out in the order of the frames. The lock is not held, as LoginReply takes it
    // and a responder may call Frames(), Send() or Drop().
    for (const QuoteClientFrame& f : parsed) {
        if (f.kind == QuoteClientFrame::Login) {
            const std::string reply = LoginReply(f);
            if (!reply.empty()) {
                Answer(connection, reply);
                // Reached for any log-in once a script is set, accepted or refused; the responder
                // sees log-ins only without a script.
                continue;
            }
        }
        if (responder) {
            const std::string reply = responder(f);
            if (!reply.empty())
                Answer(connection, reply);
        }
    }
}

void QuoteServer::Answer(int connection, std::string_view bytes)
{
    // One client at a time: the answer goes to the client there is (as it always did).
    if (hub_)
        hub_->Send(connection, bytes);
    else
        Send(bytes);
}

// Hands out a share of the socket, so a caller can use it after the lock is gone even if the
// client is replaced meanwhile.
std::shared_ptr<TcpSocket> QuoteServer::Client() const
{
    std::lock_guard lock(mutex_);
    return client_;
}

// count is the number of the connection since the server started, not of those open now. After a
// drop, WaitForClient(2) waits for the client to come back, where WaitForClient(1) needs just some
// client to be there. False when the deadline passes first.
bool QuoteServer::WaitForClient(int count, int deadlineMs)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(deadlineMs), [&] {
        return connections_.load() >= count && (hub_ ? hub_->Count() > 0 : client_ != nullptr);
    });
}

bool QuoteServer::ClientConnected() const
{
    return hub_ ? hub_->Count() > 0 : Client() != nullptr;
}

bool QuoteServer::SendTo(int connection, std::string_view bytes)
{
    if (hub_)
        return hub_->Send(connection, bytes);
    // Without a hub only the latest connection can be reached; an older number answers false.
    return connection == connections_.load() && Send(bytes);
}

bool QuoteServer::Send(std::string_view bytes)
{
    if (hub_)
        return bytes.empty() || hub_->SendAll(bytes) > 0;
    std::shared_ptr<TcpSocket> socket = Client();
    if (!socket)
        return false;
    // Updates, answers and the test itself may send from different threads; the lock keeps their
    // bytes from mixing. It is not mutex_, so a send that blocks does not stop the recording of
    // frames.
    std::lock_guard lock(sendMutex_);
    return socket->Send(bytes.data(), bytes.size());
}

// Sends the bytes in pieces with a short pause after each, to bring the client reads that end in
// the middle of a frame. 20 bytes with sizes {3, 5} go out as 3, 5 and the remaining 12. Stops at
// the first piece that fails.
bool QuoteServer::SendChunks(std::string_view bytes, const std::vector<std::size_t>& sizes)
{
    std::size_t at = 0;
    for (std::size_t size : sizes) {
        if (at >= bytes.size())
            break;
        if (!Send(bytes.substr(at, size)))
            return false;
        at += size;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return at >= bytes.size() || Send(bytes.substr(at));
}

void QuoteServer::Drop()
{
    if (hub_)
        return hub_->CloseAll();
    std::thread reader;
    std::shared_ptr<TcpSocket> socket = TakeClient(reader);
    // The shutdown wakes the reader from its receive; the reader then clears client_ itself and
    // calls Ended, so both are done when the join returns.
    if (socket)
        ::shutdown(socket->Handle(), SHUT_RDWR);
    // The reader is done with the socket before it goes.
    if (reader.joinable())
        reader.join();
}

void QuoteServer::Reset()
{
    if (hub_)
        return hub_->CloseAll(true);
    std::thread reader;
    std::shared_ptr<TcpSocket> socket = TakeClient(reader);
    // The reader wakes and lets go of the socket; the close, once it has, resets the link (the
    // descriptor is never closed under the reader's feet).
    if (socket)
        socket->CancelWithReset();
    if (reader.joinable())
        reader.join();
}

std::shared_ptr<TcpSocket> QuoteServer::TakeClient(std::thread& reader)
{
    // The client's reader is the last one started (each accept replaces the client and starts
    // its reader under the lock), unless it is the calling thread (a responder dropping the link).
    std::lock_guard lock(mutex_);
    std::shared_ptr<TcpSocket> socket = client_;
    // A thread cannot join itself. When the reader is the caller it stays in readers_, to be
    // joined by a later accept or by the destructor; the caller's reader is then not joinable and
    // the join is passed over.
    if (socket && !readers_.empty() && readers_.back().get_id() != std::this_thread::get_id()) {
        reader = std::move(readers_.back());
        readers_.pop_back();
    }
    return socket;
}

// ---- what the client sent --------------------------------------------------------------------------

std::vector<QuoteClientFrame> QuoteServer::Frames() const
{
    std::lock_guard lock(mutex_);
    return {frames_.begin(), frames_.end()};
}

std::vector<QuoteSubscription> QuoteServer::Subscriptions() const
{
    std::vector<QuoteSubscription> out;
    // Runs over a copy of the kept frames, so subscriptions pushed out by the limits or removed by
    // ClearFrames are not among them.
    for (const QuoteClientFrame& f : Frames())
        if (auto s = ReadSubscription(f))
            out.push_back(*s);
    return out;
}

int QuoteServer::Heartbeats() const
{
    std::lock_guard lock(mutex_);
    return heartbeats_;
}

// Answers whether pred became true in time. pred runs on the calling thread, at least once even
// with a deadline of 0.
bool QuoteServer::WaitUntil(const std::function<bool()>& pred, int deadlineMs) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    std::unique_lock lock(mutex_);
    for (;;) {
        // pred usually asks the server itself, through methods that take mutex_, so it must run
        // without the lock.
        lock.unlock();
        if (pred())
            return true;
        lock.lock();
        // Waits 20 ms at most at a time. pred may depend on something that does not signal
        // changed_, and a signal given while pred ran unlocked would be missed.
        if (changed_.wait_until(lock,
                                std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(20))) ==
                std::cv_status::timeout &&
            std::chrono::steady_clock::now() >= deadline) {
            lock.unlock();
            return pred();
        }
    }
}

void QuoteServer::ClearFrames()
{
    std::lock_guard lock(mutex_);
    // The byte count has to go back to 0 with the frames, or the limit in Parse would count bytes
    // that are no longer there. The recorded log-ins stay.
    frames_.clear();
    framesBytes_ = 0;
    heartbeats_ = 0;
}

void QuoteServer::SetResponder(Responder responder)
{
    std::lock_guard lock(mutex_);
    // Parse takes a copy for each batch of frames, so a batch already being answered finishes with
    // the old responder.
    responder_ = std::move(responder);
}

// ---- generated updates ---------------------------------------------------------------------------------

void QuoteServer::StartUpdates(double perSecond, Generator generator, std::uint64_t count, bool withoutClient)
{
    // The generator runs on the update thread, once for each number from from up to but not
    // including to. The view points into scratch, which the thread owns and clears for the next
    // batch, so it must be sent before that.
    StartUpdateThread(
        perSecond,
        [generator = std::move(generator)](std::uint64_t from, std::uint64_t to, std::string& scratch) {
            scratch.clear();
            for (std::uint64_t n = from; n < to; ++n)
                scratch += generator(n);
            return std::string_view(scratch);
        },
        count, withoutClient);
}

std::shared_ptr<const QuoteServer::PreparedUpdates> QuoteServer::PreparedUpdates::Make(const Generator& generator,
                                                                                       std::uint64_t count)
{
    auto made = std::make_shared<PreparedUpdates>();
    made->Ends.reserve(count);
    for (std::uint64_t n = 0; n < count; ++n) {
        made->Bytes += generator(n);
        // Ends holds where each update stops within Bytes. Updates of 10, 12 and 8 bytes give 10,
        // 22 and 30.
        made->Ends.push_back(made->Bytes.size());
    }
    return made;
}

void QuoteServer::StartUpdates(double perSecond, std::shared_ptr<const PreparedUpdates> updates, std::uint64_t count,
                               bool withoutClient)
{
    // A count of 0 means all the prepared updates, and a larger one is cut to what was prepared.
    // With nothing prepared the method returns without touching a run that is already going.
    count = count ? std::min<std::uint64_t>(count, updates->Ends.size()) : updates->Ends.size();
    if (count == 0)
        return;
    StartUpdateThread(
        perSecond,
        [updates = std::move(updates)](std::uint64_t from, std::uint64_t to, std::string&) {
            // A batch is one slice of the prepared bytes with nothing copied: with ends 10, 22 and
            // 30, the updates 1 and 2 (from 1, to 3) are the 20 bytes from position 10. The
            // lambda's share of updates keeps the bytes alive for the thread.
            const std::size_t begin = from ? updates->Ends[from - 1] : 0;
            return std::string_view(updates->Bytes).substr(begin, updates->Ends[to - 1] - begin);
        },
        count, withoutClient);
}

void QuoteServer::StartUpdateThread(double perSecond, Batcher batcher, std::uint64_t count, bool withoutClient)
{
    // The earlier run is stopped and joined first, as assigning to a thread that is still joinable
    // ends the program.
    StopUpdates();
    // Each update is stamped with the time it was due, so a sender that runs late shows it.
    const Pacer pacer(perSecond);
    updatesPerSecond_ = perSecond;
    updatesBeginNs_ = pacer.BeginNs();
    const std::int64_t batchNs = std::int64_t(updateBatchUs_) * 1000;
    // Armed before the thread exists, so that a StopUpdates called right after this method comes
    // later than the arming and not before it.
    updateSender_.Arm();
    updateThread_ = std::thread([this, pacer, batcher = std::move(batcher), count, withoutClient, batchNs] {
        std::string scratch;
        updateSender_.Run(
            pacer, count, batchNs,
            [&](std::uint64_t from, std::uint64_t to) { return Send(batcher(from, to, scratch)); }, withoutClient);
        updateSender_.Stop();
    });
}

// For updates that run sends by itself: it is called on the update thread with each range of
// numbers, and the empty view it is wrapped to return leaves Send no bytes to put on the wire.
void QuoteServer::StartUpdateRuns(double perSecond, UpdateRun run)
{
    StartUpdateThread(
        perSecond,
        [run = std::move(run)](std::uint64_t from, std::uint64_t to, std::string&) {
            run(from, to);
            return std::string_view();
        },
        0, true);
}

// Can be called when nothing runs, and more than once. It joins the update thread, so a generator
// or a run must not call it.
void QuoteServer::StopUpdates()
{
    updateSender_.Stop();
    if (updateThread_.joinable())
        updateThread_.join();
}

// The time an update was due, not when it left, worked out again from the rate and start of the
// latest run. It still answers after the updates have stopped, and gives 0 before any were
// started.
std::int64_t QuoteServer::SendTimeNs(std::uint64_t sequence) const
{
    const std::int64_t begin = updatesBeginNs_.load();
    return begin ? Pacer(updatesPerSecond_.load(), begin).DueNs(sequence) : 0;
}

} // namespace plat::test
