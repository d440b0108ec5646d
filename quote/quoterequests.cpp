#include "quote/quoterequests.h"

#include "common/codecs/encodetext.h"
#include "common/records/codepagetext.h"
#include "quote/histrequest.h"
#include "quote/quotetypes.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kExchangeCount = 31; // exchanges 0..30 may be asked for

// An exchange in the low half with the high half set, as request-status notices carry it.
WPARAM ExchangeWithHighHalf(int exchange)
{
    const std::int32_t v = static_cast<std::int32_t>(0xFFFF0000u | (static_cast<std::uint32_t>(exchange) & 0xFFFFu));
    return static_cast<WPARAM>(static_cast<std::intptr_t>(v));
}

bool ReadsAsNonZeroInteger(const std::string& text)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    return end && *end == '\0' && v != 0;
}

} // namespace

TRequestStore::~TRequestStore() = default;

std::string QuoteFormatFrame(int format, int group, int subtype, const std::string& text)
{
    std::string frame;
    frame.reserve(text.size() + 6);
    frame += static_cast<char>(0xFF);
    frame += static_cast<char>(format & 0xFF);
    frame += static_cast<char>(group & 0xFF);
    if (subtype >= 0)
        frame += static_cast<char>(subtype & 0xFF);
    frame += text;
    frame += static_cast<char>(0xEF);
    frame += static_cast<char>(0xFE);
    return frame;
}

TQuoteRequests::TQuoteRequests(TRequestStore& store, TSender sender, TStatusPoster status,
                               std::atomic<std::uint32_t>& pending)
    : store_(store), sender_(std::move(sender)), status_(std::move(status)), pending_(pending)
{
}

void TQuoteRequests::SetOptions(bool enableOTC, std::int32_t enableMinTick)
{
    enableOTC_ = enableOTC;
    enableMinTick_ = enableMinTick;
}

bool TQuoteRequests::Send(const std::string& frame)
{
    return sender_ && sender_(frame);
}

void TQuoteRequests::Status(int exchange, LPARAM lParam)
{
    if (status_)
        status_(ExchangeWithHighHalf(exchange), lParam);
}

std::vector<int> TQuoteRequests::Exchanges(int exchange)
{
    if (exchange == -1)
        return store_.ExchangesInUse();
    if (exchange < 0 || exchange >= kExchangeCount)
        return {};
    return {exchange};
}

// ---- log-in -------------------------------------------------------------------------------------

std::int32_t TQuoteRequests::LoginStamp(TDateTime now)
{
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(now, h, m, s, ms);
    return 1000000 + m * 10000 + s * 100 + ms;
}

std::string TQuoteRequests::LoginText(const records::TQuoteLoginRecord& login)
{
    const std::string password = records::FieldString(login.Password);
    return records::FieldString(login.UserId) + "," + password + "," + records::FieldString(login.Version) + "," +
        records::FieldString(login.Software) + "," + records::FieldString(login.Company) +
        ",dupfut=1,otc4=Y,bhno=" + records::FieldString(login.Branch) + ",pswdln=" + std::to_string(password.size()) +
        ",rlot=1,";
}

std::string TQuoteRequests::LoginFrame(const std::string& plainText, std::int32_t stamp)
{
    char head[16];
    std::snprintf(head, sizeof head, "%c%c%c%08d", 0xFF, 6, 7, stamp);
    std::string frame(head, 11);
    frame += EncodeText(plainText, 1, 0, stamp);
    frame += static_cast<char>(0xEF);
    frame += static_cast<char>(0xFE);
    return frame;
}

// ---- subscriptions ------------------------------------------------------------------------------

bool TQuoteRequests::Subscribe(const records::TSymbolKey& key, int kind, int action)
{
    const std::string code = records::FieldString(key.sno);
    const std::uint32_t gbg = gbg_.fetch_add(1) % 10000;
    std::string text = code + "," + std::to_string(action) + ",ba5=" + (kind == 2 ? "1" : "0");
    if (key.sexc != 0xFFFF)
        text += ",sexc=" + std::to_string(key.sexc);
    text += ",gbg=" + std::to_string(gbg);
    return Send(QuoteFormatFrame(1, key.exc, -1, text));
}

// ---- reference data -----------------------------------------------------------------------------

void TQuoteRequests::DateForm(int exchange, int subtype, const std::string& stamp, LPARAM notice)
{
    const bool dated = stamp.size() > 8;
    const std::string date = dated ? stamp.substr(0, 8) : std::string("00000000");
    Send(QuoteFormatFrame(9, exchange, subtype, date + ",xtime=" + stamp + ","));
    if (!dated)
        Status(exchange, notice);
}

void TQuoteRequests::SymbolLists(int e, bool reset)
{
    // The first list: a stamp shorter than a full time text means a full download is coming.
    const std::string first = reset ? "0" : store_.SymbolInfoVersion(e, -1);
    if (first.size() < 14) {
        pending_.fetch_or(1u << e);
        Status(e, QuoteNotice(9, 16));
    }
    Send(QuoteFormatFrame(9, e, 16, "xtime=" + first + ","));
    const std::string second = reset ? "0" : store_.AdvSymbolInfoVersion(e, -1);
    Send(QuoteFormatFrame(9, e, 17, "xtime=" + second + ","));
    if (e == 1 && enableOTC_.load()) {
        const std::string first4 = reset ? "0" : store_.SymbolInfoVersion(e, 4);
        Send(QuoteFormatFrame(9, e, 16, "xtime=" + first4 + ",sexc=4,"));
        const std::string second4 = reset ? "0" : store_.AdvSymbolInfoVersion(e, 4);
        Send(QuoteFormatFrame(9, e, 17, "xtime=" + second4 + ",sexc=4,"));
        const std::string recommend = reset ? "0" : store_.RecommendVersion();
        Send(QuoteFormatFrame(9, e, 18, "xtime=" + recommend + ","));
    }
}

void TQuoteRequests::RequestSymbolLists(int exchange, bool reset)
{
    if (reset)
        store_.MarkSymbolsWithdrawn(exchange);
    for (int e : Exchanges(exchange))
        SymbolLists(e, reset);
}

void TQuoteRequests::RequestCategoryProperty(int exchange, bool reset)
{
    if (reset) {
        store_.SetVersion(TRequestStore::vkCategory, 0);
        store_.SetVersion(TRequestStore::vkProperty, 0);
    }
    const std::int32_t category = store_.Version(TRequestStore::vkCategory);
    const std::int32_t property = store_.Version(TRequestStore::vkProperty);
    for (int e : Exchanges(exchange)) {
        Send(QuoteFormatFrame(9, e, 6, std::to_string(category)));
        Send(QuoteFormatFrame(9, e, 7, std::to_string(property)));
    }
}

void TQuoteRequests::RequestSymbolInfo(int exchange, bool reset)
{
    RequestSymbolLists(exchange, reset);
    RequestCategoryProperty(exchange, reset);
}

void TQuoteRequests::RequestExchTradeInfo(int exchange, bool reset)
{
    for (int e : Exchanges(exchange)) {
        if (reset)
            store_.SetTradeTimeStale(e);
        DateForm(e, 11, reset ? "0" : store_.TradeTimeVersion(e), QuoteNotice(9, 11));
    }
}

void TQuoteRequests::RequestTickBeat(int exchange, bool reset)
{
    for (int e : Exchanges(exchange)) {
        if (reset)
            store_.SetTickBeatStale(e);
        DateForm(e, 12, reset ? "0" : store_.TickBeatVersion(e), QuoteNotice(9, 12));
    }
}

void TQuoteRequests::RequestGroupHead(int exchange, bool reset)
{
    if (exchange < 0 || exchange >= kExchangeCount)
        return;
    if (reset)
        store_.ClearGroupHeadMarks(exchange);
    DateForm(exchange, 13, reset ? "0" : store_.GroupHeadVersion(exchange), QuoteNotice(9, 13));
}

void TQuoteRequests::RequestBoardIndex(int exchange, bool reset)
{
    std::vector<int> exchanges;
    if (exchange == -1)
        exchanges = store_.ClassEntryExchanges();
    else if (exchange >= 0 && exchange < kExchangeCount)
        exchanges = {exchange};
    if (reset)
        store_.MarkBoardIndexAwaiting(exchange);
    for (int e : exchanges)
        DateForm(e, 14, reset ? "0" : store_.BoardIndexTime(e), QuoteNotice(9, 14));
}

void TQuoteRequests::RequestDividend(bool reset)
{
    if (reset)
        store_.SetVersion(TRequestStore::vkDividend, 0);
    const std::int32_t version = store_.Version(TRequestStore::vkDividend);
    Send(QuoteFormatFrame(9, 1, 2, std::to_string(version)));
    if (version == 0)
        Status(1, QuoteNotice(9, 2));
}

void TQuoteRequests::RequestFutureRelation(bool reset)
{
    const std::int32_t version = reset ? 0 : store_.Version(TRequestStore::vkRelation);
    Send(QuoteFormatFrame(9, 2, 8, std::to_string(version)));
    if (version == 0 && status_)
        status_(static_cast<WPARAM>(-1), QuoteNotice(9, 8));
}

void TQuoteRequests::RequestCurrentDate()
{
    Send(QuoteFormatFrame(9, 1, 9, std::to_string(store_.CurrentDate())));
}

void TQuoteRequests::RequestExchangeDataVersion()
{
    std::string stamp = store_.ExchangeDataVersion();
    if (stamp.size() < 14)
        stamp = DefaultExchangeDataVersion;
    Send(QuoteFormatFrame(9, 48, 15, "xtime=" + stamp + ","));
}

// ---- boards, hints, messages --------------------------------------------------------------------

void TQuoteRequests::RequestBillboard(int exchange, std::uint32_t type, std::uint32_t id, std::int32_t position,
                                      const std::string& updateTime, int registration)
{
    const std::string t = updateTime.size() > 7 ? updateTime : std::string("0");
    Send(QuoteFormatFrame(12, exchange, 12,
                          "ctype=" + std::to_string(static_cast<std::int32_t>(type)) + ",cid=" +
                              std::to_string(static_cast<std::int32_t>(id)) + ",cpos=" + std::to_string(position) +
                              ",xtime=" + t + ",reg=" + std::to_string(registration) + ","));
}

void TQuoteRequests::RequestBoardContents(int exchange, std::int32_t groupType, std::int32_t subGroup,
                                          std::int32_t groupId, std::int32_t position, const std::string& updateTime,
                                          bool zeroTime)
{
    if (groupId < 0)
        return;
    const std::string t = zeroTime || updateTime.size() < 8 ? std::string("0") : updateTime;
    Send(QuoteFormatFrame(12, exchange, 14,
                          "grptp=" + std::to_string(groupType) + ",sgrp=" + std::to_string(subGroup) + ",grpid=" +
                              std::to_string(groupId) + ",cpos=" + std::to_string(position) + ",xtime=" + t + ","));
}

void TQuoteRequests::ModifyHintConfig(int exchange, std::uint32_t type, std::uint32_t id, const std::string& quoteDef,
                                      int enable)
{
    const std::string v = ReadsAsNonZeroInteger(quoteDef) ? quoteDef : std::string("1");
    Send(QuoteFormatFrame(12, exchange, 11,
                          "ctype=" + std::to_string(static_cast<std::int32_t>(type)) +
                              ",cid=" + std::to_string(static_cast<std::int32_t>(id)) + ",val=" + v +
                              ",enable=" + std::to_string(enable) + ","));
}

void TQuoteRequests::RequestMessage(int exchange, const std::string& messageId)
{
    Send(QuoteFormatFrame(12, exchange, 13, "msgid=" + messageId + ","));
}

// ---- news ---------------------------------------------------------------------------------------

namespace {

std::string NewsFrame(int kind, std::int32_t a, std::int32_t b)
{
    std::string frame;
    frame += static_cast<char>(0xFF);
    frame += std::to_string(kind) + "," + std::to_string(a) + "," + std::to_string(b);
    frame += static_cast<char>(0xF0);
    frame += static_cast<char>(0xFE);
    return frame;
}

} // namespace

void TQuoteRequests::RequestNews(std::int32_t newsId)
{
    Send(NewsFrame(1, 0, newsId));
}

void TQuoteRequests::RequestNewsHeader(bool reset)
{
    Send(NewsFrame(2, 0, reset ? 0 : store_.MaxNewsId()));
}

void TQuoteRequests::RequestNewsCategory(bool reset)
{
    const std::int32_t serial = reset ? 0 : store_.MaxNewsSerial();
    Send(NewsFrame(3, -1, serial));
    if (serial == 0 && status_)
        status_(static_cast<WPARAM>(-1), QuoteNotice(4, 3));
}

void TQuoteRequests::RequestNewsHeaderByLots(std::int32_t lots)
{
    Send(QuoteFormatFrame(
        4, 30, 2, "0," + std::to_string(store_.MaxNewsId()) + ",lots=" + std::to_string(lots == 0 ? 20 : lots) + ","));
}

// ---- history ------------------------------------------------------------------------------------

bool TQuoteRequests::RequestHistory(const records::THistRequest& request, THistoryTarget& record,
                                    const THistoryContext& context)
{
    THistoryContext c = context;
    c.EnableMinTick = enableMinTick_.load();
    const std::string frame = BuildHistoryRequest(request, record, c);
    if (frame.empty() || !Send(frame))
        return false;
    record.Flags = static_cast<std::uint8_t>((record.Flags | HistRequested) & ~HistReleased);
    return true;
}
