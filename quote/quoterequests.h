// TQuoteRequests: everything the client says to the quote server besides the heartbeat. Each
// encoder formats one frame and hands it to the sender (the kernel's send queue, which refuses
// frames while the link is closed). Reference-data requests carry the stamp of what the store
// already holds, so that the server sends only what is newer; when the store holds nothing the
// encoder also posts a request-status notice, so that windows can show a full download.
//
// Frames are built byte by byte: a group byte of 0 (exchange 0) is part of the frame like any
// other byte.
//
//   format frame: FF, format, group, subtype (not for formats 1 and 2), text, EF, FE
//   news frame:   FF, text, F0, FE
//   log-in frame: FF, 06, 07, stamp (8 digits), scrambled text, EF, FE
#pragma once

#include "common/records/recordtypes.h"
#include "platform/core/datetime.h"
#include "platform/core/wintypes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace records {
struct TQuoteLoginRecord;
struct THistRequest;
} // namespace records
struct THistoryTarget;
struct THistoryContext;

// What the requests read of the store and the marks a reset leaves in it. Texts are empty when
// the store holds nothing of the kind.
class TRequestStore {
public:
    enum TVersionKind { vkCategory, vkProperty, vkDividend, vkRelation };

    virtual ~TRequestStore();

    // Exchanges 0..30 whose default exchange-class entry ("-") exists and is not at 999.
    virtual std::vector<int> ExchangesInUse() = 0;
    // The exchange of every exchange-class entry not at 999, in the store's order.
    virtual std::vector<int> ClassEntryExchanges() = 0;

    // Symbol-information version texts of the first and second (advanced) lists; subExchange
    // -1 is the exchange's whole list.
    virtual std::string SymbolInfoVersion(int exchange, int subExchange) = 0;
    virtual std::string AdvSymbolInfoVersion(int exchange, int subExchange) = 0;
    virtual std::string RecommendVersion() = 0;
    virtual std::string TradeTimeVersion(int exchange) = 0;
    virtual std::string TickBeatVersion(int exchange) = 0;
    virtual std::string GroupHeadVersion(int exchange) = 0;
    virtual std::string BoardIndexTime(int exchange) = 0;
    virtual std::string ExchangeDataVersion() = 0;
    virtual std::int32_t Version(TVersionKind kind) = 0;
    virtual void SetVersion(TVersionKind kind, std::int32_t value) = 0;
    // yyyymmdd; 0 before the server told it.
    virtual std::uint32_t CurrentDate() = 0;
    virtual std::int32_t MaxNewsId() = 0;
    virtual std::int32_t MaxNewsSerial() = 0;

    // Reset marks; exchange -1 means every exchange.
    virtual void MarkSymbolsWithdrawn(int exchange) = 0;
    virtual void SetTradeTimeStale(int exchange) = 0;
    virtual void SetTickBeatStale(int exchange) = 0;
    virtual void ClearGroupHeadMarks(int exchange) = 0;
    virtual void MarkBoardIndexAwaiting(int exchange) = 0;
};

class TQuoteRequests {
public:
    // Queues one frame; false when it was not queued.
    using TSender = std::function<bool(const std::string& frame)>;
    // Posts a request-status notice for the request-status windows.
    using TStatusPoster = std::function<void(WPARAM wParam, LPARAM lParam)>;

    // The exchange-data stamp sent when the store has none.
    static constexpr const char* DefaultExchangeDataVersion = "20071231235959";

    // pending: bit n set while the full symbol list of exchange n is outstanding.
    TQuoteRequests(TRequestStore& store, TSender sender, TStatusPoster status, std::atomic<std::uint32_t>& pending);

    void SetOptions(bool enableOTC, std::int32_t enableMinTick);

    // ---- log-in ----------------------------------------------------------------------------
    // 1000000 + minute x 10000 + second x 100 + millisecond of the local time: the scrambler's
    // key, sent in clear.
    static std::int32_t LoginStamp(TDateTime now);
    // The plain log-in text of a record whose defaults are filled in.
    static std::string LoginText(const records::TQuoteLoginRecord& login);
    // The log-in frame: the text scrambled with the stamp as key.
    static std::string LoginFrame(const std::string& plainText, std::int32_t stamp);

    // ---- subscriptions (kind 1 quotes, 2 bid/ask; action 0 subscribe, -1 unsubscribe) --------
    bool Subscribe(const records::TSymbolKey& key, int kind, int action);

    // ---- reference data by exchange (exchange -1: every exchange in use) --------------------
    // The symbol lists (first, second, and for exchange 1 with OTC the sub-exchange 4 lists and
    // the recommendations), then the category and property versions.
    void RequestSymbolInfo(int exchange, bool reset);
    // The symbol lists alone.
    void RequestSymbolLists(int exchange, bool reset);
    // Format 9 subtypes 6 and 7.
    void RequestCategoryProperty(int exchange, bool reset);
    void RequestExchTradeInfo(int exchange, bool reset);
    void RequestTickBeat(int exchange, bool reset);
    void RequestGroupHead(int exchange, bool reset);
    void RequestBoardIndex(int exchange, bool reset);
    void RequestDividend(bool reset);
    void RequestFutureRelation(bool reset);
    // Format 9 subtype 9 with the store's current date.
    void RequestCurrentDate();
    // Format 9 subtype 15, sent when a log-in was accepted.
    void RequestExchangeDataVersion();

    // ---- boards, hints, messages ------------------------------------------------------------
    // position: the requesting record's number within this client (0..100000).
    void RequestBillboard(int exchange, std::uint32_t type, std::uint32_t id, std::int32_t position,
                          const std::string& updateTime, int registration);
    // Nothing for a negative group id.
    void RequestBoardContents(int exchange, std::int32_t groupType, std::int32_t subGroup, std::int32_t groupId,
                              std::int32_t position, const std::string& updateTime, bool zeroTime);
    void ModifyHintConfig(int exchange, std::uint32_t type, std::uint32_t id, const std::string& quoteDef, int enable);
    void RequestMessage(int exchange, const std::string& messageId);

    // ---- news ---------------------------------------------------------------------------------
    void RequestNews(std::int32_t newsId);
    void RequestNewsHeader(bool reset);
    void RequestNewsCategory(bool reset);
    // lots 0 asks for 20.
    void RequestNewsHeaderByLots(std::int32_t lots);

    // ---- history ------------------------------------------------------------------------------
    // Sends what the record lacks; on success marks it requested and no longer released.
    // False when nothing was needed or the frame was not queued (the record stays as it was).
    bool RequestHistory(const records::THistRequest& request, THistoryTarget& record, const THistoryContext& context);

private:
    bool Send(const std::string& frame);
    void Status(int exchange, LPARAM lParam);
    void SymbolLists(int exchange, bool reset);
    void DateForm(int exchange, int subtype, const std::string& stamp, LPARAM notice);
    std::vector<int> Exchanges(int exchange);

    TRequestStore& store_;
    TSender sender_;
    TStatusPoster status_;
    std::atomic<std::uint32_t>& pending_;
    std::atomic<bool> enableOTC_{false};
    std::atomic<std::int32_t> enableMinTick_{0};
    std::atomic<std::uint32_t> gbg_{0};
};

// A format frame: FF, format, group, [subtype,] text, EF, FE (subtype < 0: none).
std::string QuoteFormatFrame(int format, int group, int subtype, const std::string& text);
