// What of the market reaches the quote client: the instruments it subscribed to, quotes
// (format 1) and bid/ask (format 5) each by its own subscription. A subscription is answered with
// the instrument's whole quote or book; the walk's updates are passed through this filter, so the
// market keeps moving for every instrument while each client sees only what it asked for. The
// subscriptions belong to their connection: each connection starts with none, and Forget drops
// those of a connection that ended.
#pragma once

#include "testsupport/localmarket/market.h"
#include "testsupport/quoteserver.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace localmarket {

class QuoteFeed {
public:
    explicit QuoteFeed(const Market& market) : market_(market) { }

    // A code the client may subscribe that stands for an instrument of another code (a
    // continuous futures code for its near month): its frames are the instrument's, renamed.
    void Alias(const std::string& code, const std::string& instrumentCode);

    // A subscription (action 0) or its end (-1) on the given connection; the answer to a new
    // subscription is the instrument's whole quote (kind 1) or book (kind 2).
    std::string Subscribe(const plat::test::QuoteSubscription& subscription, int connection);
    // A subscription of a code that is no instrument of the walk (a summary the market works
    // out), kept so that Watches answers for it.
    void Note(const plat::test::QuoteSubscription& subscription, int connection);
    // The frames of an update that the client of the connection subscribed to.
    std::string Filter(const std::string& frames, int connection);
    std::string Filter(const std::vector<std::string>& frames, int connection);
    // Whether the client of the connection subscribed the code's quotes.
    bool Watches(const std::string& code, int connection);
    // The instruments (market indexes) whose quotes some connection subscribed now; shared,
    // never changed after it is handed out (a change makes a new list).
    std::shared_ptr<const std::vector<std::size_t>> Watched() const;
    // Drops the subscriptions of a connection that ended.
    void Forget(int connection);

private:
    using Kinds = std::map<std::string, int>; // code -> bit 1 quotes, bit 2 bid/ask
    void Mark(const plat::test::QuoteSubscription& subscription, int connection); // under the lock

    const Market& market_;
    mutable std::mutex mutex_;
    std::map<int, Kinds> kinds_; // by connection
    std::map<std::string, std::string> aliases_; // alias code -> instrument code
    // Built again on the first call of Watched after a change.
    mutable std::shared_ptr<const std::vector<std::size_t>> watched_;
};

// Cuts a run of server frames into its frames (by each frame's length byte); a broken rest is
// left out.
std::vector<std::string> SplitFrames(const std::string& frames);
// A frame with its symbol code replaced (the frame's length byte follows); the frame unchanged
// when the renamed one would not fit its length byte.
std::string RenameFrame(const std::string& frame, const std::string& code);

} // namespace localmarket
