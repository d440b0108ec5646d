// TStoreStamps: the request encoders' view of the quote store. It answers the exchanges in use
// from the store's exchange-class entries, withdraws symbols and marks stale entries through the
// store, and reads the version texts of what the store holds from the store's own version lists
// and trade-information tables ("0" when there is none, so the server is asked for everything).
#pragma once

#include "quote/quoterequests.h"

#include <map>
#include <mutex>
#include <utility>

class TQuoteManager;

class TStoreStamps : public TRequestStore {
public:
    explicit TStoreStamps(TQuoteManager& store);

    // ---- the stamps ---------------------------------------------------------------------
    void SetSymbolInfoVersion(int exchange, int subExchange, const std::string& text);
    void SetAdvSymbolInfoVersion(int exchange, int subExchange, const std::string& text);
    void SetRecommendVersion(const std::string& text);
    void SetTradeTimeVersion(int exchange, const std::string& text);
    void SetTickBeatVersion(int exchange, const std::string& text);
    void SetGroupHeadVersion(int exchange, const std::string& text);
    void SetBoardIndexTime(int exchange, const std::string& text);
    void SetExchangeDataVersion(const std::string& text);
    void SetMaxNewsId(std::int32_t id);
    void SetMaxNewsSerial(std::int32_t serial);

    // ---- TRequestStore ------------------------------------------------------------------
    std::vector<int> ExchangesInUse() override;
    std::vector<int> ClassEntryExchanges() override;
    std::string SymbolInfoVersion(int exchange, int subExchange) override;
    std::string AdvSymbolInfoVersion(int exchange, int subExchange) override;
    std::string RecommendVersion() override;
    std::string TradeTimeVersion(int exchange) override;
    std::string TickBeatVersion(int exchange) override;
    std::string GroupHeadVersion(int exchange) override;
    std::string BoardIndexTime(int exchange) override;
    std::string ExchangeDataVersion() override;
    std::int32_t Version(TVersionKind kind) override;
    void SetVersion(TVersionKind kind, std::int32_t value) override;
    std::uint32_t CurrentDate() override;
    std::int32_t MaxNewsId() override;
    std::int32_t MaxNewsSerial() override;
    void MarkSymbolsWithdrawn(int exchange) override;
    void SetTradeTimeStale(int exchange) override;
    void SetTickBeatStale(int exchange) override;
    void ClearGroupHeadMarks(int exchange) override;
    void MarkBoardIndexAwaiting(int exchange) override;

private:
    enum TTextKind { tkSymbolInfo, tkAdvSymbolInfo, tkTradeTime, tkTickBeat, tkGroupHead, tkBoardIndex, tkSingle };
    using TKey = std::pair<int, std::pair<int, int>>; // kind, exchange, sub-exchange

    std::string Text(TTextKind kind, int exchange, int subExchange);
    void SetText(TTextKind kind, int exchange, int subExchange, const std::string& text);

    TQuoteManager& store_;
    std::mutex mutex_;
    std::map<TKey, std::string> texts_;
    std::int32_t maxNewsId_ = 0;
    std::int32_t maxNewsSerial_ = 0;
};
