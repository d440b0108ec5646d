/*
 * Passes the market's quote frames on to the connections that asked for them. Each connection has
 * a map from code to two kind bits, which Subscribe and Note change through Mark and Filter tests
 * for every frame. An alias lets a client watch an instrument under another code, and its frames
 * are renamed on the way out. The connections, the aliases and the cached index list of Watched
 * are shared state under one mutex, and a change that can affect the list drops it.
 */
#include "testsupport/localmarket/quotefeed.h"

#include <set>

namespace localmarket {

namespace {

// The format byte of a frame: after FF, the length, the exchange and the printable code.
int FormatOf(const std::string& frame)
{
    // The code has no length of its own: it ends at the first byte outside 20 to 7E, which is
    // taken as the format. -1 means the scan ran to the last byte.
    std::size_t p = 3;
    while (p + 1 < frame.size() && frame[p] >= 0x20 && frame[p] <= 0x7E)
        ++p;
    return p + 1 < frame.size() ? static_cast<unsigned char>(frame[p]) : -1;
}

std::string CodeOf(const std::string& frame)
{
    std::size_t p = 3;
    while (p + 1 < frame.size() && frame[p] >= 0x20 && frame[p] <= 0x7E)
        ++p;
    // The size test keeps substr from throwing on a frame shorter than its header.
    return frame.size() > 3 ? frame.substr(3, p - 3) : std::string();
}

// Other formats give 0, which matches no subscription, so such frames are dropped.
int KindBit(int format)
{
    return format == 1 ? 1 : format == 5 ? 2 : 0;
}

} // namespace

std::vector<std::string> SplitFrames(const std::string& frames)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at + 2 <= frames.size()) {
        const std::size_t length = static_cast<unsigned char>(frames[at + 1]);
        // The length counts the whole frame, header included. The minimum of 5 also keeps the loop
        // moving. A bad or cut-off frame ends the split; the frames before it are kept.
        if (static_cast<unsigned char>(frames[at]) != 0xFF || length < 5 || at + length > frames.size())
            break;
        out.push_back(frames.substr(at, length));
        at += length;
    }
    return out;
}

std::string RenameFrame(const std::string& frame, const std::string& code)
{
    const std::string old = CodeOf(frame);
    const std::size_t length = frame.size() - old.size() + code.size();
    // The length must fit its single byte, so a frame that would pass 255 is returned under its
    // old code. Otherwise a 30-byte frame going from "TXFA7" to "TXF1" becomes 29 bytes, and byte
    // 1 says so.
    if (frame.size() < 3 + old.size() || length > 0xFF)
        return frame;
    std::string out = frame.substr(0, 3) + code + frame.substr(3 + old.size());
    out[1] = static_cast<char>(length);
    return out;
}

void QuoteFeed::Alias(const std::string& code, const std::string& instrumentCode)
{
    std::lock_guard lock(mutex_);
    aliases_[code] = instrumentCode;
    // The alias may now point at another instrument, so the cached list is no longer valid.
    watched_.reset();
}

void QuoteFeed::Forget(int connection)
{
    std::lock_guard lock(mutex_);
    if (kinds_.erase(connection))
        watched_.reset();
}

// Rebuilt only after a change. The set makes the indexes ascending and unique across connections,
// and a caller keeps its own list alive when the cache is dropped. Only bit 1 counts; codes the
// market does not find are left out.
std::shared_ptr<const std::vector<std::size_t>> QuoteFeed::Watched() const
{
    std::lock_guard lock(mutex_);
    if (!watched_) {
        std::set<std::size_t> indexes;
        for (const auto& [connection, kinds] : kinds_)
            for (const auto& [code, bits] : kinds) {
                const auto alias = aliases_.find(code);
                if (bits & 1)
                    if (const std::optional<std::size_t> index =
                            market_.Find(alias != aliases_.end() ? alias->second : code))
                        indexes.insert(*index);
            }
        watched_ = std::make_shared<const std::vector<std::size_t>>(indexes.begin(), indexes.end());
    }
    return watched_;
}

// Takes no lock itself, so callers must hold the mutex. Dropping kind 2 from bits 3 leaves 1 and
// the entry stays; dropping the other kind then gives 0 and erases it.
void QuoteFeed::Mark(const plat::test::QuoteSubscription& subscription, int connection)
{
    const int bit = subscription.kind == 2 ? 2 : 1;
    Kinds& kinds = kinds_[connection];
    if (subscription.action == 0) {
        kinds[subscription.code] |= bit;
    } else if (const auto it = kinds.find(subscription.code); it != kinds.end() && (it->second &= ~bit) == 0) {
        kinds.erase(it);
    }
    watched_.reset();
}

// Records the subscription without looking the code up or answering with a snapshot.
void QuoteFeed::Note(const plat::test::QuoteSubscription& subscription, int connection)
{
    std::lock_guard lock(mutex_);
    Mark(subscription, connection);
}

std::string QuoteFeed::Subscribe(const plat::test::QuoteSubscription& subscription, int connection)
{
    const int bit = subscription.kind == 2 ? 2 : 1;
    std::string instrument = subscription.code;
    {
        std::lock_guard lock(mutex_);
        if (subscription.action != 0) {
            Mark(subscription, connection);
            return {};
        }
        if (const auto alias = aliases_.find(subscription.code); alias != aliases_.end())
            instrument = alias->second;
    }
    const std::optional<std::size_t> index = market_.Find(instrument);
    if (!index)
        return {};
    {
        // The lock is not held during the market calls. Marking comes before the snapshot, so an
        // update arriving in between already passes Filter and is not missed.
        std::lock_guard lock(mutex_);
        Mark(subscription, connection);
    }
    std::string answer;
    for (const std::string& frame : SplitFrames(market_.Snapshot(*index)))
        if (KindBit(FormatOf(frame)) == bit)
            answer += instrument == subscription.code ? frame : RenameFrame(frame, subscription.code);
    return answer;
}

// Tests the code as the client subscribed it, without resolving aliases, and only for bit 1.
bool QuoteFeed::Watches(const std::string& code, int connection)
{
    std::lock_guard lock(mutex_);
    const auto kinds = kinds_.find(connection);
    if (kinds == kinds_.end())
        return false;
    const auto it = kinds->second.find(code);
    return it != kinds->second.end() && (it->second & 1) != 0;
}

std::string QuoteFeed::Filter(const std::string& frames, int connection)
{
    return Filter(SplitFrames(frames), connection);
}

std::string QuoteFeed::Filter(const std::vector<std::string>& frames, int connection)
{
    std::lock_guard lock(mutex_);
    const auto found = kinds_.find(connection);
    if (found == kinds_.end() || found->second.empty())
        return {};
    const Kinds& kinds = found->second;
    std::string out;
    for (const std::string& frame : frames) {
        const std::string code = CodeOf(frame);
        const int bit = KindBit(FormatOf(frame));
        const auto it = kinds.find(code);
        if (it != kinds.end() && (it->second & bit) != 0)
            out += frame;
        // Every alias of the instrument is tried as well, so a connection watching both codes gets
        // the frame twice, once under each.
        for (const auto& [alias, instrument] : aliases_)
            if (instrument == code)
                if (const auto a = kinds.find(alias); a != kinds.end() && (a->second & bit) != 0)
                    out += RenameFrame(frame, alias);
    }
    return out;
}

} // namespace localmarket
