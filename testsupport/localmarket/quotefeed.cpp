#include "testsupport/localmarket/quotefeed.h"

namespace localmarket {

namespace {

// The format byte of a frame: after FF, the length, the exchange and the printable code.
int FormatOf(const std::string& frame)
{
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
    return frame.size() > 3 ? frame.substr(3, p - 3) : std::string();
}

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
    watched_.reset();
}

void QuoteFeed::Forget(int connection)
{
    if (connection != connection_) {
        kinds_.clear();
        connection_ = connection;
        watched_.reset();
    }
}

std::shared_ptr<const std::vector<std::size_t>> QuoteFeed::Watched() const
{
    std::lock_guard lock(mutex_);
    if (!watched_) {
        auto list = std::make_shared<std::vector<std::size_t>>();
        for (const auto& [code, kinds] : kinds_) {
            const auto alias = aliases_.find(code);
            if (kinds & 1)
                if (const std::optional<std::size_t> index =
                        market_.Find(alias != aliases_.end() ? alias->second : code))
                    list->push_back(*index);
        }
        watched_ = std::move(list);
    }
    return watched_;
}

std::string QuoteFeed::Subscribe(const plat::test::QuoteSubscription& subscription, int connection)
{
    const int bit = subscription.kind == 2 ? 2 : 1;
    {
        std::lock_guard lock(mutex_);
        Forget(connection);
        if (subscription.action != 0) {
            if ((kinds_[subscription.code] &= ~bit) == 0)
                kinds_.erase(subscription.code);
            watched_.reset();
            return {};
        }
    }
    std::string instrument = subscription.code;
    {
        std::lock_guard lock(mutex_);
        if (const auto alias = aliases_.find(subscription.code); alias != aliases_.end())
            instrument = alias->second;
    }
    const std::optional<std::size_t> index = market_.Find(instrument);
    if (!index)
        return {};
    {
        std::lock_guard lock(mutex_);
        kinds_[subscription.code] |= bit;
        watched_.reset();
    }
    std::string answer;
    for (const std::string& frame : SplitFrames(market_.Snapshot(*index)))
        if (KindBit(FormatOf(frame)) == bit)
            answer += instrument == subscription.code ? frame : RenameFrame(frame, subscription.code);
    return answer;
}

bool QuoteFeed::Watches(const std::string& code, int connection)
{
    std::lock_guard lock(mutex_);
    Forget(connection);
    const auto it = kinds_.find(code);
    return it != kinds_.end() && (it->second & 1) != 0;
}

std::string QuoteFeed::Filter(const std::string& frames, int connection)
{
    std::lock_guard lock(mutex_);
    Forget(connection);
    if (kinds_.empty())
        return {};
    std::string out;
    for (const std::string& frame : SplitFrames(frames)) {
        const std::string code = CodeOf(frame);
        const int bit = KindBit(FormatOf(frame));
        const auto it = kinds_.find(code);
        if (it != kinds_.end() && (it->second & bit) != 0)
            out += frame;
        for (const auto& [alias, instrument] : aliases_)
            if (instrument == code)
                if (const auto a = kinds_.find(alias); a != kinds_.end() && (a->second & bit) != 0)
                    out += RenameFrame(frame, alias);
    }
    return out;
}

} // namespace localmarket
