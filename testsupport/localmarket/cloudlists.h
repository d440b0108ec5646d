// The local market's cloud watch-list service: the five query forms of the watch-list window
// (set_group, set_group_bak, set_group2, query_eaccount, query_eaccount_bak) as plain HTTP GET on
// loopback, each user's groups and backup kept for the run, replies in the service's XML. One
// request a connection, every connection served at once (one that sends nothing, or reads
// nothing, holds up no other); written from the query and reply formats, not from the window's
// code.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace plat::test {
class ConnectionHub;
class TcpListener;
} // namespace plat::test

namespace localmarket {

class CloudLists {
public:
    // Binds 127.0.0.1 on port (0 picks a free one); Port() is 0 when that failed.
    explicit CloudLists(int port, std::function<void(const std::string&)> log = {});
    ~CloudLists();
    CloudLists(const CloudLists&) = delete;
    CloudLists& operator=(const CloudLists&) = delete;

    int Port() const;
    int ListenError() const;
    // The connections taken so far.
    int Connections() const;
    // The hub that serves them (null when the port could not be bound).
    const plat::test::ConnectionHub* Hub() const { return hub_.get(); }

    // The answer to one request target (path and query), for the server and for tests.
    std::string Answer(const std::string& target);
    // Who may change lists: a set_group for a user it does not hold logged in is refused (the
    // queries stay open). Without it every user may.
    void SetLoggedIn(std::function<bool(const std::string& user)> loggedIn);
    // A web page served beside the lists at path ("/equity"): made from the query's decoded
    // pairs, HTML; an empty page answers "404 Not Found".
    using Page = std::function<std::string(const std::map<std::string, std::string>& query)>;
    void SetPage(const std::string& path, Page page);

private:
    // The reply to the request that pending holds once it is whole (or too long to be one);
    // empty before.
    std::string Reply(const std::string& pending);
    using Groups = std::map<int, std::pair<std::string, std::string>>; // no → caption, products
    std::string Dataset(const Groups& groups) const;

    std::unique_ptr<plat::test::TcpListener> listener_;
    std::function<void(const std::string&)> log_;
    std::mutex mutex_;
    std::map<std::string, Groups> groups_, backups_;
    std::function<bool(const std::string&)> loggedIn_;
    std::map<std::string, Page> pages_;
    std::unique_ptr<plat::test::ConnectionHub> hub_;
};

// Percent-decoding ('+' stays '+').
std::string PercentDecode(const std::string& text);

} // namespace localmarket
