// TQuoteManager: PriceLink's one quote store. It owns the symbol records (one fixed-layout
// record per symbol with its relation block, kept in 31 per-exchange tables sorted by key), the
// real-time update ring, the decoders of the packed fields and the folder tree under "Quote".
// The format handlers write into it on the kernel's frame thread; the exports read it from any
// thread.
//
// Records never move: each is allocated on its own and lives until the store goes, so the
// pointers handed out stay valid. The tables themselves grow on the frame thread, so every
// look-up from another thread takes the symbol lock ("KVRTQ_RegisterRTQuote", which also guards
// the registration lists in the relation blocks).
#pragma once

#include "common/manager.h"
#include "common/records/quoterecords.h"
#include "platform/core/namedlock.h"
#include "quote/decodequote.h"
#include "quote/memorytemp.h"
#include "quote/quotetypes.h"
#include "quote/symbolindex.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using TProgressCallback = void (*)(std::int32_t phase, const char* text);

class TQuoteManager : public TManager {
public:
    using TSymbolTable = std::vector<records::TQuoteSymbolRecord*>;

    static constexpr std::int32_t RealTimePayload = 208;
    static constexpr std::int32_t RealTimeSlots = 3000;
    static constexpr std::uint32_t DefaultTradeDate = 20050101;
    static constexpr std::size_t AccountBlockSize = 512;

    // rootFolder holds the "Quote" tree (created here); noticeThreadId receives the quote
    // notices (0: nothing is posted).
    TQuoteManager(std::uint32_t noticeThreadId, const std::string& rootFolder);
    ~TQuoteManager() override;

    // The load and save sequences, each step announced through the progress callback (phase 0
    // loading, 1 saving and freeing). Load runs once until the next save.
    void LoadStore();
    void SaveStore();
    bool Loaded() const { return loaded_; }
    void SetProgressCallback(TProgressCallback callback) { progress_ = callback; }
    void SetNoticeThread(std::uint32_t threadId) { noticeThreadId_ = threadId; }
    std::uint32_t NoticeThread() const { return noticeThreadId_; }

    // ---- symbol tables ---------------------------------------------------------------------
    // Key: exchange in the low 16 bits, sub-exchange in the high 16 bits (0xFFFF: any).
    static std::uint32_t MakeKey(std::uint16_t exchange, std::uint16_t subExchange)
    {
        return exchange | (static_cast<std::uint32_t>(subExchange) << 16);
    }
    // The table of the exchange in the low 16 bits; null for 0 and 31 or more.
    TSymbolTable* SymbolTable(std::uint32_t exchange);
    // Binary search; the record or null, and the insertion position (-1 for an empty table).
    static records::TQuoteSymbolRecord* SearchSymbolTable(std::uint32_t key, const char* code,
                                                          const TSymbolTable* table, int* position);
    // From any thread: searches under the symbol lock.
    records::TQuoteSymbolRecord* LookupSymbol(std::uint32_t key, const char* code);
    // On the thread that inserts (the frame thread): no lock needed for its own reads; a hash
    // look-up answering what the sorted search would.
    records::TQuoteSymbolRecord* FindSymbolUnlocked(std::uint32_t key, const char* code);
    // Inserts at the sorted position unless a record with the key is there (that one is
    // returned then and the new one is not taken).
    records::TQuoteSymbolRecord* AddSymbol(records::TQuoteSymbolRecord* record);
    // Creates, links and inserts a record; null when the exchange lies outside 1..30, the code
    // is empty or longer than 19 characters, or memory runs out. A code starting with "_"
    // makes an odd-lot twin of its board-lot record (none when that does not exist).
    records::TQuoteSymbolRecord* CreateSymbol(std::uint32_t key, const char* code);
    records::TQuoteSymbolRecord* CreateBitsSymbol(std::uint32_t key, const char* code,
                                                  records::TQuoteSymbolRecord* boardLot);
    // The linking pass over an exchange's records as read from its symbol file (the store
    // takes them; they were allocated with calloc): withdrawn records (trading status 'T', state
    // negative or 999, last trading date before the trade date) are freed; the others get fresh
    // relation blocks (whatever pointer the file image carried is never followed), their
    // exchange-class entry with its dates, and their odd-lot twins; then they become the
    // exchange's table. Returns how many were kept.
    int ResetSymbolRelations(int exchange, TSymbolTable loaded);
    // New trading day: clears the value array of the exchange's records (PREV takes the old
    // LAST when that was a value) when asked, and the exchange's time slots.
    void ClearQuotes(int exchange, const records::TExchClassEntry* entry, bool clearValues);
    // flag 999 on every record of the exchange, or of all tables for -1.
    void MarkSymbolsWithdrawn(int exchange);
    bool HasSymbols();
    // The record's byte image for the symbol files: the relation pointer (a heap address) is
    // left out.
    static records::TQuoteSymbolRecord FileImageOf(const records::TQuoteSymbolRecord& record);

    // ---- look-ups of the exports ----------------------------------------------------------
    // FindSymbol's key rule (exchange 16 codes get a leading "2"), then LookupSymbol.
    records::TQuoteSymbolRecord* FindSymbol(const records::TSymbolKey& key);
    // Every record of the exchange's table, in table order (empty for no table).
    std::vector<records::TQuoteSymbolRecord*> CollectSymbols(int exchange);
    // Records whose code starts with text (all tables); when none, those whose name does;
    // sorted by code.
    std::vector<records::TQuoteSymbolRecord*> SymbolBoard(const char* text);
    // The update-list entry at a ring position; false when it was overwritten.
    bool GetRealTimeField(std::int32_t position, TRealTimeEntry& entry);

    // ---- format handlers (frame thread) ---------------------------------------------------
    // Format 1 and format 19 subtype 1: the real-time quote. Returns 1, or 0 when the symbol
    // neither exists nor can be made.
    int RealTimeQuote(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n);
    // Format 19 subtype 6: the odd-lot quote.
    int OddLotQuote(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n);

    // ---- exchange-class entries -----------------------------------------------------------
    // Appends a copy of the entry; the store owns it and its address stays while the store lives.
    records::TExchClassEntry* AddExchangeClass(const records::TExchClassEntry& entry);
    // The entries in the store's order.
    std::vector<records::TExchClassEntry*> ExchangeClasses() const;
    // Copies of the entries, taken under the list's lock (for readers on other threads that
    // look at their flags).
    std::vector<records::TExchClassEntry> ExchangeClassCopies() const;
    // Every entry's flag (999 after an accepted log-in: not confirmed until the exchange's class
    // information comes again).
    void SetExchangeClassFlags(std::int32_t flag);

    // ---- state read by the kernel and the exports -----------------------------------------
    TMemoryTemp& RealTimeBuffer() { return realTime_; }
    TDecodeQuote& QuoteDecoder() { return quoteDecoder_; }
    TDecodeQuote& BookDecoder() { return bookDecoder_; }
    const TNamedLock& SymbolLock() const { return symbolLock_; }
    std::int32_t ExchangeClock(int exchange) const;
    double ServerTime() const { return serverTime_; }
    std::uint32_t ServerDate() const { return serverDate_.load(); }
    // The server's date as an accepted log-in or the server's clock tells it.
    void SetServerDate(std::uint32_t date) { serverDate_ = date; }
    double LocalTimeZoneOffset() const { return localTimeZoneOffset_; }
    records::TQuoteLoginRecord* AccountInfo() { return reinterpret_cast<records::TQuoteLoginRecord*>(account_.get()); }
    // The log-in echo messages (under their own lock).
    void ClearLoginEcho();
    // Returns the new message's index (-1 when the lock failed).
    int AddLoginEcho(const std::string& text);
    // The index-th message, or the error text for a bad index.
    std::string LoginEcho(int index);

    // The relation block's registration lists (created with the record).
    static TWindowList* QuoteList(const records::TQuoteSymbolRecord* record);
    static TWindowList* BidAskList(const records::TQuoteSymbolRecord* record);

    // Relative folder names handed out by GetQuotePath (1..7); null for another kind.
    static const char* QuotePath(int kind);

private:
    void Progress(int phase, const char* text) const;
    records::TQuoteSymbolRecord* NewRecord(std::uint32_t key, const char* code);
    void FreeRecord(records::TQuoteSymbolRecord* record);
    void Post(records::TQuoteSymbolRecord* record, LPARAM lParam) const;

    std::string root_;
    bool loaded_ = false;
    bool subExchange4_ = false;
    double localTimeZoneOffset_ = 480;
    double serverTime_ = 0;
    std::atomic<std::uint32_t> serverDate_{0};
    std::uint32_t noticeThreadId_ = 0;
    TProgressCallback progress_ = nullptr;

    TNamedLock symbolLock_;
    TNamedLock loginEchoLock_;
    TNamedLock historyLock_;
    TNamedLock aboardLock_;
    TNamedLock priceTableLock_;

    TDecodeQuote quoteDecoder_;
    TDecodeQuote bookDecoder_;
    TMemoryTemp realTime_;
    std::int32_t exchangeClock_[QuoteExchangeSlots] = {};
    std::int32_t exchangeTimeSlot_[QuoteExchangeSlots] = {};
    bool symbolsChanged_ = false;

    std::unique_ptr<std::uint8_t[]> account_;
    std::vector<records::TExchClassEntry*> exchangeClasses_; // filled by the exchange files
    std::vector<std::unique_ptr<records::TExchClassEntry>> classStorage_;
    mutable std::mutex classesMutex_; // the list's changes against readers on other threads
    TSymbolTable tables_[QuoteExchangeSlots];
    TSymbolIndex index_; // written with the tables, read unlocked by the inserting thread
    std::vector<std::string> loginEcho_;
};
