/*
 * Builds the market's two canned messages and decides, per connection, when they go out. Due
 * watches incoming frames and hands over to AfterLogin, which sends the pair once, while Answer
 * gives a body on request by its id. The sets and counters behind this are shared under mutex_,
 * and Forget clears them so that a reused connection number starts afresh.
 */
#include "testsupport/localmarket/marketmessages.h"

#include "platform/core/textcodec.h"
#include "testsupport/quoteserver.h"

namespace localmarket {

MarketMessages::MarketMessages(std::uint32_t tradeDate) : tradeDate_(tradeDate) { }

std::string MarketMessages::Message(const std::string& id) const
{
    using plat::test::QuoteServer;
    const std::string date = std::to_string(tradeDate_);
    if (id == BulletinId)
        return QuoteServer::MessageFrames(
            0, id, 1, plat::Utf8ToCp950("本日公告"),
            plat::Utf8ToCp950("<HTML><BODY><H2>本日公告</H2><P>本地市場今日開盤，台積電與鴻海列入今日看盤。</P>"
                              "<P>交易時間 09:00 至 13:30。</P></BODY></HTML>"),
            40, "sndd=" + date + " 083000,exprd=20991231,");
    if (id == BoardId)
        // The market's stocks come without a sub-exchange, which the terminal keys as 65535.
        return QuoteServer::MessageFrames(0, id, 3, plat::Utf8ToCp950("今日看盤"), "sno=1:65535:2330|1:65535:2317|", 40,
                                          "sndd=" + date + " 083100,exprd=20991231,sbjid=1,");
    return std::string();
}

std::string MarketMessages::Due(const plat::test::QuoteClientFrame& frame, int connection)
{
    bool due = frame.kind == plat::test::QuoteClientFrame::Request && frame.format == 1;
    if (frame.kind == plat::test::QuoteClientFrame::Heartbeat) {
        std::lock_guard lock(mutex_);
        // The request test above needs no lock, the counter does. The block ends before AfterLogin
        // is called, because that takes mutex_ itself.
        due = ++heartbeats_[connection] >= 2;
    }
    return due ? AfterLogin(connection) : std::string();
}

std::string MarketMessages::AfterLogin(int connection)
{
    std::lock_guard lock(mutex_);
    if (!pushed_.insert(connection).second)
        return std::string();
    return Message(BoardId) + Message(BulletinId);
}

void MarketMessages::Forget(int connection)
{
    std::lock_guard lock(mutex_);
    pushed_.erase(connection);
    heartbeats_.erase(connection);
    // The set is ordered by connection, then id, and an empty id sorts first: for connection 4 the
    // range runs from {4, ""} up to {5, ""}, which is every id answered to 4.
    answered_.erase(answered_.lower_bound({connection, std::string()}),
                    answered_.lower_bound({connection + 1, std::string()}));
}

bool MarketMessages::IsBodyRequest(const plat::test::QuoteClientFrame& frame)
{
    return frame.kind == plat::test::QuoteClientFrame::Request && frame.format == 12 && frame.subtype == 13;
}

std::string MarketMessages::Answer(const plat::test::QuoteClientFrame& frame, int connection)
{
    if (!IsBodyRequest(frame))
        return std::string();
    const std::string key = "msgid=";
    const std::size_t at = frame.text.find(key);
    if (at == std::string::npos)
        return std::string();
    const std::size_t end = frame.text.find(',', at);
    // The id ends at the next comma, or at the end of the text when there is none.
    const std::string id =
        frame.text.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
    std::lock_guard lock(mutex_);
    // The id is noted before it is looked up, so an unknown one is noted too.
    if (!answered_.insert({connection, id}).second)
        return std::string();
    return Message(id);
}

} // namespace localmarket
