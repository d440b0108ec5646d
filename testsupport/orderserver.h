// A loopback test order server: speaks the server side of the order link's envelope on
// 127.0.0.1, written from the wire description (fields in order, tag 9 the whole length, tag
// 354 the body length, the byte-sum checksum, scrambled bodies under 347 "KVT0002"). Tests
// script it: replies to bodies that contain a text, server time requests (8-8) whose answers it
// counts, compressed transfers (category 13), raw bytes split or merged at will, stray bytes,
// silence and dropped connections. It also plays the server's side of the log-in: scripted
// log-ins are answered with the account list, anything else with a refusal, and the account
// messages the server sends on its own can be pushed. It serves one client at a time (a new one
// replaces the last), or every client at once (Clients::Many, served by one ConnectionHub).
#pragma once

#include "testsupport/connectionhub.h"
#include "testsupport/tcplistener.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace plat::test {

class OrderServer {
public:
    // One envelope as the server read it.
    struct Inbound {
        std::string body; // restored body
        std::string envelope; // the envelope as it came
        char type = 0; // tag 35
        std::string encodingId; // tag 347
        bool lengthOk = false; // tag 9 and tag 354 agree with the bytes
        bool checksumOk = false;
        bool isSigned = false; // carries 93 and 89
        bool signatureOk = false; // 93 is the length of 89 and 89 verifies over the signed text
        std::map<int, std::string> signatureTags; // 93, 89, 88, 6001, 6004, 6002 as sent
        int connection = 0; // the connection it came on (Connections() when it was taken)
        bool loginAccepted = false; // a log-in the server accepted
    };

    // One account as the server lists it (texts in the server's code page).
    struct Account {
        std::string branch;
        std::string account;
        char type = 'S';
        std::string userId;
        int authority = 0;
        std::string groupId = "G1";
        std::string groupName;
        std::string leaderBranch;
        std::string leaderAccount;
        std::string pairKey;
        std::string name; // tag 29
    };
    // A log-in the server accepts: by account (kind a letter) the company code, account number
    // and password must match; by identity (kind ' ') the identity number and password. refusal
    // 0 lists the accounts (9-1, one a message, then the end with 59=1); 2 to 5 refuses the
    // matching log-in with that function and text instead.
    struct Login {
        char kind = 'S';
        std::string company;
        std::string account;
        std::string identity;
        std::string password;
        std::vector<Account> accounts;
        int refusal = 0;
        std::string refusalText;
    };
    // A list of pairs tag=value, each ended by ';'.
    using Pairs = std::vector<std::pair<int, std::string>>;

    // Listens on 127.0.0.1:port (0 picks a free port); Listening() tells whether that worked.
    explicit OrderServer(int port = 0, Clients clients = Clients::One);
    ~OrderServer();
    OrderServer(const OrderServer&) = delete;
    OrderServer& operator=(const OrderServer&) = delete;

    int Port() const { return listener_.Port(); }
    bool Listening() const { return listener_.Listening(); }
    // The listener's error number when it could not listen (EADDRINUSE for a port in use).
    int ListenError() const { return listener_.Error(); }

    // ---- building (server side) ----
    // The whole envelope of a body: type 'B' or 'H', 347 value (the body is scrambled for
    // "KVT0002"), time "hhnnss".
    static std::string Envelope(const std::string& body, char type = 'B', const std::string& encodingId = "KVT0002",
                                const std::string& time = "093015");
    // A gzip member holding data in stored deflate blocks.
    static std::string GzipStored(const std::string& data);
    // The 13-1, 13-2 ... 13-3 bodies that carry a compressed blob in chunks of chunkSize bytes.
    static std::vector<std::string> CompressedTransfer(const std::string& gzip, std::size_t chunkSize);

    // ---- sending to the connected client ----
    // To the client (to every client with Clients::Many).
    bool SendRaw(const std::string& bytes);
    bool SendBody(const std::string& body, char type = 'B', const std::string& encodingId = "KVT0002");
    // To the client of one connection (an inbound's connection); false when it is gone.
    bool SendBodyTo(int connection, const std::string& body);
    // The bytes of several envelopes in chunks of the given sizes (the last chunk takes the rest).
    bool SendChunked(const std::string& bytes, const std::vector<std::size_t>& sizes);
    // A server time request; the client answers with 1=8;2=8;19=date;20=time;.
    bool SendServerTime(std::uint32_t date, std::uint32_t time, char type = 'B', const std::string& host = "");
    static std::string ServerTimeBody(std::uint32_t date, std::uint32_t time, const std::string& host = "");
    // Inner bodies as one compressed transfer (stored gzip, chunks of chunkSize).
    bool SendCompressed(const std::vector<std::string>& innerBodies, std::size_t chunkSize = 64);
    bool SendCompressedBlob(const std::string& gzip, std::size_t chunkSize = 64);
    // Closes the client's connection (the server keeps listening).
    void Drop();
    // Resets the client's connection (its read fails).
    void Reset();

    // ---- scripting ----
    // Bodies that answer each received body containing `contains` (in order of adding).
    void Reply(const std::string& contains, std::vector<std::string> bodies);
    // Answers every received body (after the log-in answers and the scripted replies) with the
    // bodies the responder returns, sent in that order.
    using Responder = std::function<std::vector<std::string>(const Inbound&)>;
    void SetResponder(Responder responder);

    // ---- the log-in side ----
    void AcceptLogin(Login login);
    // The text of the refusal (9-2) of a log-in no script matches.
    void SetWrongLoginText(const std::string& text);
    int LoginsAccepted() const { return loginsAccepted_.load(); }
    int LoginsRefused() const { return loginsRefused_.load(); }
    static std::string Body(const Pairs& pairs);
    // The pairs of a body in order (a pair without '=' is skipped).
    static Pairs Split(const std::string& body);
    // Pushes: 9-13 certificate result; 9-14 account items and their end; 9-17 signing library
    // type (ending its list); 9-22 withdrawal; 2-1 one update (extra pairs) and its end; 2-3 one
    // amount record (figures as pairs) and the end carrying the list's time in tag 62; 2-41 status.
    bool PushCertResult(const Account& a, bool ok, const std::string& text);
    bool PushAccountItems(const std::vector<Account>& items);
    bool PushSignerType(int type);
    bool PushWithdrawn(const Account& a);
    bool PushAccountUpdate(const Account& a, const Pairs& fields);
    bool PushAmounts(const Account& a, const Pairs& figures, const std::string& time);
    bool PushAccountStatus(const Account& a, int done, char status, const std::string& text);

    // ---- reference data ----
    // The messages of a list transfer: one body a record ("1=cat;2=fn;" and its pairs), then the
    // end with 59=1 and the end's pairs.
    static std::vector<std::string> ListBodies(int category, int function, const std::vector<Pairs>& records,
                                               const Pairs& end);
    // A symbol download (2-5) of one exchange: the symbols in repeated groups (tag 60), at most
    // perMessage a message and never more group text than a message may carry, then the end
    // with tag 62 = stamp.
    static std::vector<std::string> SymbolDownloadBodies(int exchange, int subExchange, int date,
                                                         const std::vector<Pairs>& symbols, std::size_t perMessage,
                                                         const std::string& stamp);
    // Sends bodies as they are, or as one compressed transfer.
    bool SendBodies(const std::vector<std::string>& bodies, bool compressed = false);
    // One exchange-information message (21-1) with the given pairs.
    bool PushExchangeInfo(const Pairs& fields);

    // ---- reports and positions ----
    // The bodies of one account's report message (category, function, the account key and the
    // pairs), as the server words an order's reports, fills and their repeats.
    static std::string ReportBody(int category, int function, const Account& a, const Pairs& pairs);
    // The day's reports of the accounts after a log-in: for each, 1-1 with 59=-1, its reports,
    // then 1-1 with 59=1 and the account key.
    bool PushReportTransfer(const std::vector<std::pair<Account, std::vector<Pairs>>>& accounts);
    // One reserve transfer (2-6, 2-34, 2-11, 2-13 or 2-17) of an account: each record's pairs
    // (repeated groups as "60=n" followed by their pairs), then the end with 59=1.
    bool PushPositions(int function, const Account& a, const std::vector<Pairs>& records);
    // A back-server answer (2-29) for the account's channel: one piece numbered 0, or pieces 1, 2,
    // ... with the last one negative; each piece's bytes as raw data (tag 261 then tag 26); then
    // the end with 59=1.
    bool PushBackServerAnswer(const Account& a, const std::string& name, const std::vector<std::string>& pieces);

    // ---- what happened ----
    bool ClientConnected() const { return hub_ ? hub_->Count() > 0 : connected_.load(); }
    // Called with each connection that ends (on the thread that served it).
    void SetConnectionClosed(std::function<void(int connection)> closed);
    int Connections() const { return connections_.load(); }
    // The hub that serves Clients::Many (null with Clients::One).
    const ConnectionHub* Hub() const { return hub_.get(); }
    int Disconnections() const { return disconnections_.load(); }
    // The most recent envelopes (kKeptEnvelopes of them, kKeptBytes of text): a client that
    // floods the server costs no memory without end.
    static constexpr std::size_t kKeptEnvelopes = 4096;
    static constexpr std::size_t kKeptBytes = std::size_t(4) << 20;
    std::vector<Inbound> Received() const;
    // The new-order bodies (6=I) read for a symbol, each as its tags and values.
    std::vector<std::map<int, std::string>> NewOrders(const std::string& symbol) const;
    // Every envelope read, also those no longer kept.
    std::size_t ReceivedCount() const;
    // Bodies received that contain the text.
    int CountContaining(const std::string& text) const;
    // Bytes that were not part of a whole envelope.
    std::size_t StrayBytes() const { return stray_.load(); }
    // Clock of the last whole envelope read (steady clock, nanoseconds).
    std::int64_t LastArrivalNs() const { return lastArrivalNs_.load(); }

private:
    void AcceptLoop();
    void ReadLoop(std::shared_ptr<plat::TcpSocket> socket, int connection);
    void Ended(int connection);
    // The client taken over, and its reader into reader when it is not the calling thread.
    std::shared_ptr<plat::TcpSocket> TakeClient(std::thread& reader);
    void Consume(std::string& pending, int connection);
    void Take(const std::string& envelope, int connection);
    std::vector<std::string> LoginAnswers(const std::string& body, bool& accepted);
    static Pairs Key(const Account& a);

    TcpListener listener_;
    std::thread acceptThread_;
    std::unique_ptr<ConnectionHub> hub_; // Clients::Many
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::shared_ptr<plat::TcpSocket> client_;
    std::vector<std::thread> readers_;
    std::vector<std::thread::id> endedReaders_; // joined at the next connection
    std::function<void(int)> connectionClosed_;
    std::deque<Inbound> received_;
    std::size_t receivedBytes_ = 0;
    std::size_t receivedCount_ = 0;
    std::vector<std::pair<std::string, std::vector<std::string>>> replies_;
    Responder responder_;
    std::vector<Login> logins_;
    std::string wrongLoginText_;
    std::atomic<int> loginsAccepted_{0};
    std::atomic<int> loginsRefused_{0};
    std::atomic<bool> connected_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> disconnections_{0};
    std::atomic<std::size_t> stray_{0};
    std::atomic<std::int64_t> lastArrivalNs_{0};
    std::mutex sendMutex_;
};

} // namespace plat::test
