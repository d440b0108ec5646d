// A loopback quote server for tests and benchmarks: the server's side of the quote wire,
// written from the wire's description. It accepts one client at a time (a new one replaces the
// last), or every client at once (Clients::Many, served by one ConnectionHub), and
//   - sends frames (FF, length, exchange, code, format, payload, final byte) whole, split into
//     chunks, merged, with stray bytes between them, or not at all (silence), and drops or
//     resets the link on request;
//   - reads what the client sends (heartbeats FF 03 FE, requests FF ... EF FE, news requests
//     FF ... F0 FE, the log-in frame) and can answer each with a scripted reply;
//   - streams generated updates at a chosen rate, remembering when each left.
#pragma once

#include "testsupport/connectionhub.h"
#include "testsupport/loopbackfloor.h"
#include "testsupport/tcplistener.h"

#include <atomic>
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace plat::test {

// One frame the client sent.
struct QuoteClientFrame {
    enum Kind { Heartbeat, Request, News, Login };
    Kind kind = Request;
    std::string bytes; // the whole frame as it arrived
    int format = -1; // second byte (requests and log-in)
    int group = -1; // third byte
    int subtype = -1; // fourth byte, for formats other than 1 and 2
    std::string text; // between the header and the two closing bytes
    int connection = 0; // the connection it came on (Connections() when it was taken)
};

// A symbol subscription (format 1) as the client asked for it.
struct QuoteSubscription {
    int exchange = 0;
    std::string code;
    int action = 0; // 0 subscribe, -1 unsubscribe
    int kind = 0; // 1 quotes, 2 bid/ask
    int subExchange = 0xFFFF;
};
std::optional<QuoteSubscription> ReadSubscription(const QuoteClientFrame& frame);

// A history request (format 2) as the client asked for it:
// "code,kind+10,period,startDate,startTime,endDate,endTime[,sub,sexc=sub,drwm=1],extras".
struct QuoteHistoryRequest {
    int exchange = 0;
    std::string code;
    int kind = 0; // 0 ticks, 1 minute bars, 2 days, 3 weeks, 4 months, ...
    int period = 0;
    std::int32_t startDate = 0;
    std::int32_t startTime = 0;
    std::int32_t endDate = 0;
    std::int32_t endTime = 0;
    int subExchange = 0xFFFF;
};
std::optional<QuoteHistoryRequest> ReadHistoryRequest(const QuoteClientFrame& frame);

// The log-in frame read back: the stamp (the scrambler's key) and the restored text's
// comma-separated items. The scrambler's tables are the shared settings (alphabet 1 and the
// restoring offset), handed in by the caller.
struct QuoteLogin {
    int stamp = 0;
    std::string plain;
    std::vector<std::string> items;
};
std::optional<QuoteLogin> ReadLogin(const QuoteClientFrame& frame, std::string_view alphabet, int restoreOffset);

// The server's side of the log-in. A log-in is accepted when its restored text is exactly
//   user,password,version,software,company,dupfut=1,otc4=Y,bhno=branch,pswdln=N,rlot=1,
// with the account's user, password and software, any version, company and branch, and N the
// password's length. An accepted log-in is answered with the messages (format 14 subtype 11),
// the acceptance (subtype 25) with its tokens, and then, per exchange, the exchange-class
// information (format 11 subtype 1) that starts the client's requests for the exchange. A
// log-in that does not match is answered with the refusal's subtype and text.
struct QuoteLoginScript {
    std::string user = "user01";
    std::string password = "pw123";
    std::string software = "SW01"; // empty: any software
    std::vector<std::string> messages = {"Welcome"};
    std::string acceptance = "0,1,c,d,2,3,4,GOLD,20240115,5,6,L,M,N,T15,T16,1,upgrd=7";
    int refusal = 3;
    std::string refusalText = "Bad password";
    std::vector<int> exchanges; // class information pushed after an acceptance
    std::uint32_t tradeDate = 20240115;
};

class QuoteServer {
public:
    // Listens on 127.0.0.1:port (0 picks a free port); Listening() tells whether that worked.
    explicit QuoteServer(int port = 0, Clients clients = Clients::One);
    ~QuoteServer();
    QuoteServer(const QuoteServer&) = delete;
    QuoteServer& operator=(const QuoteServer&) = delete;

    int Port() const { return listener_.Port(); }
    bool Listening() const { return listener_.Listening(); }
    // The listener's error number when it could not listen (EADDRINUSE for a port in use).
    int ListenError() const { return listener_.Error(); }

    // ---- building server frames ----------------------------------------------------------
    // FF, L, exchange, code, format, payload, FE (L counts the whole frame).
    static std::string Frame(std::uint8_t exchange, std::string_view code, std::uint8_t format,
                             std::string_view payload);
    // A packed field with a one-byte tag: id (0..63) in the top six bits, value length - 1 in
    // the low two, then the value most significant byte first. bytes 0 takes the fewest.
    static std::string Field(int id, std::uint32_t value, int bytes = 0);
    // A packed field with a two-byte tag: id, then (kind << 6) | (decimals << 3) | (length - 1).
    static std::string Field2(int id, std::uint32_t value, int decimals, int kind = 0, int bytes = 0);
    // Format 1: the decimals byte, then one-byte-tag fields.
    static std::string RealTimeFrame(std::uint8_t exchange, std::string_view code, int decimals,
                                     std::string_view fields);
    // Format 14 with a subtype and the server's text.
    static std::string LoginResult(int subtype, std::string_view text = {});
    // Format 11: an exchange's default class with its trading and previous dates.
    static std::string ClassInfo(std::uint8_t exchange, int subtype, std::uint32_t tradeDate,
                                 std::uint32_t previousDate);
    // A text frame of the reference formats: the subtype byte (none for a negative subtype),
    // then the text (formats 9, 11, 12, 19).
    static std::string TextFrame(std::uint8_t exchange, std::string_view code, std::uint8_t format, int subtype,
                                 std::string_view text);
    // Format 19 subtype 11, the brokers' bids and asks: one byte before the text.
    static std::string BrokerQuoteFrame(std::uint8_t exchange, std::string_view code, std::string_view text);
    // Format 12 subtype 13: a message head and its body cut into pieces of at most `piece`
    // bytes, each sent raw with its length ("mln"), the last frame closing with mln -1. extra
    // holds further head items ("sndd=20260310 093015,sbjid=3,") before the subject.
    static std::string MessageFrames(std::uint8_t exchange, std::string_view id, int type, std::string_view subject,
                                     std::string_view body, std::size_t piece, std::string_view extra = {});
    // Formats 10 and 18: the subtype, four bytes the client does not read, then the text.
    static std::string DayFrame(std::uint8_t exchange, std::uint8_t format, int subtype, std::string_view text);
    // Format 16: "hhmmss,yyyymmdd".
    static std::string ClockFrame(std::uint32_t time, std::uint32_t date);
    // Format 9 subtype 16, one frame per code ("cnt=1,exc=..,sno=..,flag=0,name=.."), then the
    // transfer's end with its stamp.
    static std::string SymbolInfoRun(std::uint8_t exchange, const std::vector<std::string>& codes,
                                     std::string_view stamp);
    // Format 15 start, chunk and end of a bulk transfer; Bulk cuts a compressed stream into
    // that sequence with the given chunk sizes (the rest in the last chunk).
    static std::string BulkFrame(int subtype, std::string_view payload);
    static std::string Bulk(std::string_view compressed, const std::vector<std::size_t>& chunks,
                            std::size_t announced = std::string::npos);

    // Format 4, the news: the subtype, then the payload (the news id or category code goes in
    // the frame's code).
    static std::string NewsFrame(int subtype, std::string_view code, std::string_view payload);
    // Format 5, the order book: the decimals byte, then one-byte-tag book fields.
    static std::string BookFrame(std::uint8_t exchange, std::string_view code, int decimals, std::string_view fields);
    // Format 7: a history transfer's start (the sub-exchange as its subtype, two unused bytes,
    // PDATE, then kind + 10 and the period) and its end (subtype 242).
    static std::string HistoryStart(std::uint8_t exchange, std::string_view code, int subExchange, std::uint32_t date,
                                    int kind, int period);
    static std::string HistoryEnd(std::uint8_t exchange, std::string_view code);
    // Format 8: the decimals byte, then one-byte-tag fields of one tick or bar.
    static std::string HistoryData(std::uint8_t exchange, std::string_view code, int decimals, std::string_view fields);
    // Format 12 subtypes 2 and 7 (compact ticks, one-byte tags) and 8 (margin figures, two-byte
    // tags): the subtype, the decimals byte, then the fields.
    static std::string PackedFrame12(std::uint8_t exchange, std::string_view code, int subtype, int decimals,
                                     std::string_view fields);

    // ---- the link -------------------------------------------------------------------------
    // Waits (wall clock, generous deadline) until a client has connected; count counts every
    // connection so far.
    bool WaitForClient(int count = 1, int deadlineMs = 20000);
    int Connections() const { return connections_.load(); }
    // The hub that serves Clients::Many (null with Clients::One).
    const ConnectionHub* Hub() const { return hub_.get(); }
    bool ClientConnected() const;
    // To the client (to every client with Clients::Many).
    bool Send(std::string_view bytes);
    // To the client of one connection (a frame's connection); false when it is gone.
    bool SendTo(int connection, std::string_view bytes);
    // The connections open now (Clients::Many), in the order they were taken.
    std::vector<int> OpenConnections() const;
    // Whether the log-in on the connection was accepted.
    bool LoggedIn(int connection) const;
    // Called with each connection that ends (on the thread that served it).
    void SetConnectionClosed(std::function<void(int connection)> closed);
    // Each chunk in its own write, with a short pause between them so the client reads them
    // apart.
    bool SendChunks(std::string_view bytes, const std::vector<std::size_t>& sizes);
    // Closes the link in order (the client reads 0 bytes).
    void Drop();
    // Resets the link (the client's read fails).
    void Reset();

    // ---- what the client sent ------------------------------------------------------------
    // The most recent frames and log-ins are kept (kKeptFrames of them, kKeptBytes of text), so
    // that a client flooding the server costs no memory without end; a frame that has not ended
    // after kMaxPendingFrame bytes ends its connection.
    static constexpr std::size_t kKeptFrames = 4096;
    static constexpr std::size_t kKeptBytes = std::size_t(4) << 20;
    static constexpr std::size_t kMaxPendingFrame = std::size_t(1) << 20;
    std::vector<QuoteClientFrame> Frames() const;
    std::vector<QuoteSubscription> Subscriptions() const;
    int Heartbeats() const;
    // Waits until pred() holds, woken by every frame that arrives; false after deadlineMs.
    bool WaitUntil(const std::function<bool()>& pred, int deadlineMs = 20000) const;
    void ClearFrames();

    // Answers each client frame with what the responder returns (nothing for an empty text).
    using Responder = std::function<std::string(const QuoteClientFrame&)>;
    void SetResponder(Responder responder);
    // Serves every log-in frame by the script (other frames still go to the responder); the
    // scrambler's tables are the shared settings in force.
    void ServeLogins(QuoteLoginScript script);
    // The log-ins read so far, and how many were accepted.
    std::vector<QuoteLogin> Logins() const;
    int LoginsAccepted() const { return loginsAccepted_.load(); }

    // ---- generated updates ---------------------------------------------------------------
    // Sends generator(sequence) for sequence 0, 1, ... at perSecond frames a second (frames
    // due together leave in one write, Pacer) until count frames went out (0: until stopped).
    // The updates stop when a send fails, unless withoutClient is set: then updates due while
    // no client is connected are generated and dropped, as a market moves on with nobody
    // watching, and a client that connects later gets the updates from then on.
    using Generator = std::function<std::string(std::uint64_t sequence)>;
    void StartUpdates(double perSecond, Generator generator, std::uint64_t count = 0, bool withoutClient = false);
    // Updates made ahead: update n is Bytes[Ends[n - 1], Ends[n]) (from 0 for the first). They
    // leave as a generator's do, each write one run of Bytes, with nothing made while the clock
    // runs: a benchmark's sender then costs what the loopback floor's does. count: the first
    // count of them (0: all).
    struct PreparedUpdates {
        std::string Bytes;
        std::vector<std::size_t> Ends;
        static std::shared_ptr<const PreparedUpdates> Make(const Generator& generator, std::uint64_t count);
    };
    void StartUpdates(double perSecond, std::shared_ptr<const PreparedUpdates> updates, std::uint64_t count = 0,
                      bool withoutClient = false);
    // With Clients::Many, where each client gets its own updates: run(from, to) makes and sends
    // (SendTo) the updates [from, to) that fell due together, at perSecond updates a second.
    using UpdateRun = std::function<void(std::uint64_t from, std::uint64_t to)>;
    void StartUpdateRuns(double perSecond, UpdateRun run);
    void StopUpdates();
    // The least time between two writes of the updates (0, the default: each write as soon as
    // an update is due). A market feed packs the updates of a moment into one packet; a sender
    // that wrote every update at its own microsecond would wake the client's threads tens of
    // thousands of times a second at a high rate. Takes effect at the next StartUpdates.
    void SetUpdateBatchUs(int us) { updateBatchUs_ = std::max(0, us); }
    std::uint64_t UpdatesSent() const { return updateSender_.Written(); }
    // Until at least count updates have gone; false when deadlineMs passes first.
    bool WaitForUpdatesSent(std::uint64_t count, int deadlineMs = 20000)
    {
        return updateSender_.WaitWritten(count, deadlineMs);
    }
    // Steady-clock nanoseconds at which the update was due to leave (0 before StartUpdates).
    std::int64_t SendTimeNs(std::uint64_t sequence) const;

private:
    // The updates' sender: batch(from, to, scratch) gives the bytes of updates [from, to).
    using Batcher = std::function<std::string_view(std::uint64_t from, std::uint64_t to, std::string& scratch)>;
    void StartUpdateThread(double perSecond, Batcher batcher, std::uint64_t count, bool withoutClient);
    void AcceptLoop();
    // The connected client, and its reader into reader when it is not the calling thread.
    std::shared_ptr<TcpSocket> TakeClient(std::thread& reader);
    void ReadLoop(std::shared_ptr<TcpSocket> socket, int connection);
    void Ended(int connection);
    void Parse(std::string& pending, int connection);
    void Answer(int connection, std::string_view bytes);
    std::string LoginReply(const QuoteClientFrame& frame);
    std::shared_ptr<TcpSocket> Client() const;

    TcpListener listener_;
    std::thread acceptThread_;
    std::unique_ptr<ConnectionHub> hub_; // Clients::Many
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::shared_ptr<TcpSocket> client_;
    std::vector<std::thread> readers_;
    std::vector<std::thread::id> endedReaders_; // joined at the next connection
    std::vector<int> loggedIn_;
    std::function<void(int)> connectionClosed_;
    std::atomic<int> connections_{0};
    std::deque<QuoteClientFrame> frames_;
    std::size_t framesBytes_ = 0;
    int heartbeats_ = 0;
    // Per connection, how far into its pending frame the end was looked for already.
    std::map<int, std::size_t> scanned_;
    Responder responder_;
    std::optional<QuoteLoginScript> loginScript_;
    std::deque<QuoteLogin> logins_;
    std::atomic<int> loginsAccepted_{0};
    std::mutex sendMutex_;

    std::thread updateThread_;
    // The updates' pacing, shared with the latency floor (loopbackfloor.h): woken from its wait
    // for the next update's time when the updates stop.
    PacedSender updateSender_;
    std::atomic<double> updatesPerSecond_{0};
    std::atomic<std::int64_t> updatesBeginNs_{0};
    int updateBatchUs_ = 0;
    std::atomic<bool> stopping_{false};
};

} // namespace plat::test
