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
//
// Its members live in six sources:
//   quotemanager.cpp            construction, the symbol tables and look-ups, the real-time quote
//   quotemanager_files.cpp      the load and save sequences, Version.ini, the software, exchange,
//                               symbol and relation files, the reference lists and their finders
//   quotemanager_reference.cpp  the reference and calendar formats (format 9's reference subtypes,
//                               formats 10, 11, 16, 18 and 19/13)
//   quotemanager_history.cpp    history, margin and price-table records, their files, the entry
//                               insertion rules and the tick-date error log
//   quotemanager_boards.cpp     group heads, hints, billboards, the board index and contents,
//                               message heads, the keyed-list files and the brokers of
//                               over-the-counter symbols: their formats (9/13, 9/14, 9/18, 12,
//                               19/11) and their files
//   quotemanager_transfer.cpp   the book (5, 19/5), the history transfer (7, 8, 19/7), compact
//                               ticks (12/2, 12/7, 19/2), margin figures (12/8, 19/12), minute
//                               ticks (19/9), price tables (19/10) and the start-up mark
#pragma once

#include "common/base/manager.h"
#include "common/records/quoterecords.h"
#include "platform/core/namedlock.h"
#include "quote/boardrecords.h"
#include "quote/decodequote.h"
#include "quote/memorytemp.h"
#include "quote/quotetypes.h"
#include "quote/storerecords.h"
#include "quote/symbolindex.h"

#include <atomic>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TFormat009;
class TStringList;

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

    // ---- persistence (quotemanager_files.cpp) ----------------------------------------------
    static constexpr std::uint32_t SymbolInfoFormatCurrent = 20210702;
    static constexpr std::uint32_t TickLayout = 20120301;
    static constexpr std::uint32_t KChartLayout = 20150813;
    static constexpr std::uint32_t AboardLayout = 20091110;
    static constexpr std::int32_t PropertyFileVersion = 20081021;
    static constexpr std::int32_t RelationFileVersion = 20170901;

    // The parts of the store that the load sequence fills, one bit each. A part whose load
    // did not complete is neither saved nor claimed by the version file.
    enum TStorePart : std::uint32_t {
        spVersions = 1u << 0,
        spSoftware = 1u << 1,
        spExchanges = 1u << 2,
        spRelations = 1u << 3,
        spSymbols = 1u << 4,
        spDividends = 1u << 5,
        spCategories = 1u << 6,
        spProperties = 1u << 7,
        spOthers = 1u << 8, // the lists kept by the board, message and keyed-text parts
    };
    std::uint32_t LoadedParts() const { return loadedParts_; }

    // "%03d%03d" of sub-exchange and exchange, or "000%03d" for sub-exchange -1 (or 0xFFFF).
    static std::string VersionKey(int exchange, int subExchange);
    void ReadVersionFile();
    void WriteVersionFile();
    // Sets the line of the key; appends it only when add is true.
    void SetSymbolInfoVersion(int exchange, int subExchange, bool add, const std::string& text);
    void SetAdvSymInfoVersion(int exchange, int subExchange, bool add, const std::string& text);
    // The version texts; "0" when the list has no line of the key.
    std::string SymbolInfoVersion(int exchange, int subExchange);
    std::string AdvSymInfoVersion(int exchange, int subExchange);
    std::vector<std::string> SymbolInfoLines();
    std::vector<std::string> AdvSymInfoLines();
    std::uint32_t SymbolInfoFormat() const { return symbolInfoFormat_.load(); }
    enum TRelationKind { rkCategory, rkProperty, rkDividend, rkRelation };
    std::int32_t RelationVersion(TRelationKind kind) const;
    void SetRelationVersion(TRelationKind kind, std::int32_t value);
    // Before a full transfer: dividends lose their items (and their file), categories their
    // confirmation, properties their members.
    void ResetReferenceList(TRelationKind kind);
    std::string ExchangeDataVersion();
    void SetExchangeDataVersion(const std::string& text);
    std::string RecommendVersion();
    void SetRecommendVersion(const std::string& text);
    // Exchanges 0..30; empty text for none.
    std::string BoardIndexVersion(int exchange);
    void SetBoardIndexVersion(int exchange, const std::string& text);
    // Kind 0 tick, 1 K-chart, 2 margin: the layout versions read from the file.
    std::uint32_t HistoryVersion(int kind) const;

    void ReadSoftwareFile();
    void ReadTimeZoneFile();
    void WriteTimeZoneFile();
    void ReadExchangeClassFile();
    void WriteExchangeClassFile();
    void LoadSymbolFiles();
    void SaveSymbolFiles();
    void ReadSymbolFile(const std::string& fileName, TSymbolTable& table);
    // False (errno set) when the file could not be written; the old file is left as it was.
    bool WriteSymbolFile(const std::string& fileName, const TSymbolTable& table);
    void LoadDividends();
    void SaveDividends();
    void LoadCategories();
    void SaveCategories();
    void LoadProperties();
    void SaveProperties();
    void LoadRelations();
    void SaveRelations();
    // The history clean-ups driven by the layout versions (the last load step).
    void ClearOldHistory();
    // The file of a history record ("%02X_%02d_%s.dat" in the kind's folder); empty (and a
    // debug line) for a code that could leave the folder: a separator, "..", a control character.
    std::string HistoryFileName(int kind, std::uint32_t exchange, int period, const std::string& code) const;
    static bool SafeFileCode(const std::string& code);

    // ---- reference lists (read by the exports; records never move) -------------------------
    TFormat009& TradeInfo() { return *format009_; }
    std::vector<records::TSoftwareData*> Software();
    // DoRegister of the software entry with this key; 1 when none matches.
    std::uint8_t SoftwareDoRegister(const std::string& key);
    std::vector<records::TTimeZoneEntry*> TimeZones();
    std::vector<records::TDividendRecord*> Dividends();
    std::vector<records::TCategoryRecord*> Categories();
    std::vector<records::TPropertyRecord*> Properties();
    std::vector<records::TRelInfoRecord*> Relations();
    // Binary search by code alone (the exchange is not compared).
    records::TDividendRecord* FindDividend(const char* code);
    // Exchange, sub-exchange (any for 0xFFFF) and exactly the code.
    records::TRelInfoRecord* FindRelation(std::uint16_t exchange, std::uint16_t subExchange, const char* code);
    // The key text of a symbol's relation-info record (comn, group 243, ten-character rules).
    static std::string RelInfoKeyOf(const records::TQuoteSymbolRecord& record);
    // Links the exchange's symbols (every table for -1) without a relation-info record to theirs.
    void LinkRelationInfo(int exchange);
    // Links the exchange's symbols to their trade-time (which 0) or tick-size (which 1) entries.
    void LinkTradeTables(int exchange, int which);
    // Links the exchange's symbols without a time-zone entry to theirs.
    void LinkTimeZones(int exchange);
    // Resolves the underlying and member symbols of every relation.
    void ResolveRelations();
    // Resolves the property members that have no symbol yet among exchange 1's symbols.
    void ResolvePropertyMembers();
    // The store's exchange-class entry of exchange and class text, or null.
    records::TExchClassEntry* FindExchangeClass(std::uint16_t exchange, std::uint16_t subExchange, const char* text);
    // Applies an exchange-class entry to the exchange's symbols (dates, entry links, counters).
    void ApplyExchangeClass(const records::TExchClassEntry& entry);
    // The new day of an exchange: clock slots cleared, quotes cleared (PREV keeps the last price).
    void StartNewDay(const records::TExchClassEntry& entry);
    void SetServerTime(double time) { serverTime_ = time; }

    // ---- reference and calendar formats (frame thread; quotemanager_reference.cpp) ---------
    // Format 9's reference subtypes (2, 6, 7, 8, 11, 12, 15, 16, 17); 1 and 9 change nothing.
    int ReferenceFormat(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n);
    int NewTradingDay(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n); // 10
    int ExchangeClassInfo(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n); // 11
    int ServerClock(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n); // 16
    int ExchangeClassKeyed(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n); // 18
    int TradingStatus(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n); // 19/13

    // ---- history, margin and price tables (quotemanager_history.cpp) ------------------------
    // Finds or makes the history record of a symbol key, code, period and kind (null for a code
    // that cannot name a file); the exchange-class entry and, for the ticks of a known symbol,
    // its trial-match record come back through the out arguments.
    records::THistRecord* OpenHistory(std::uint32_t key, const char* code, records::THistRecord** match,
                                      records::TExchClassEntry** entry, std::uint16_t period, std::uint8_t kind);
    records::THistRecord* FindHistory(std::uint32_t key, const char* code, std::uint16_t period, std::uint8_t kind);
    // Insertions: false when refused (not the record's kind, no price, no time, a bad date).
    bool InsertTick(records::THistRecord* record, const records::TTickEntry& tick, bool setLast);
    bool InsertMatchTick(records::THistRecord* record, const records::TTickEntry& tick);
    // tradeDate: the trade date of the history transfer in progress (minute bars compare by it).
    bool InsertBar(records::THistRecord* record, const records::TBarEntry& bar, std::uint32_t tradeDate);
    void InsertAboardNode(records::TAboardRecord* record, const records::TAboardDay& day);
    void SaveHistory(records::THistRecord* record);
    void SaveAboard(records::TAboardRecord* record);
    void SavePriceTable(records::TPriceTableRecord* record);
    // Frees the entries; with free also the record (which must no longer be listed), else only
    // the last date and time are cleared.
    void ReleaseHistory(records::THistRecord* record, bool free);
    void TrimTicks(records::THistRecord* record, std::uint32_t date);
    // The store's part of a window's history request (flags of records::THistRequest): a reload
    // empties the record, and the trial-match record of a tick history with it; with the margin
    // bit on a day-bar kind (2, 6) the symbol's margin record, when the store holds one, is
    // emptied on reload too. True when that margin record holds no day yet, so the history is
    // asked for again even though the record itself needs nothing.
    bool PrepareHistoryRequest(records::THistRecord* record, std::uint32_t requestFlags);
    // The margin record of a symbol when the store holds one (nothing is loaded or made).
    records::TAboardRecord* FindAboardData(std::int32_t exchange, const char* code);
    // Find by exchange and code, or make and load (an unreadable file raises).
    records::TAboardRecord* MakeAboardData(std::int32_t exchange, const char* code);
    records::TPriceTableRecord* MakePriceTable(std::int32_t exchange, const char* code);
    std::vector<records::THistRecord*> Histories();
    // The files of margin records and price tables ("%02X_%s.dat"); empty for a refused code.
    std::string AboardFileName(std::int32_t exchange, const std::string& code) const;
    std::string PriceTableFileName(std::int32_t exchange, const std::string& code) const;
    const TNamedLock& HistoryLock() const { return historyLock_; }
    static constexpr std::int64_t TickDateLogLimit = 1048576;

    // ---- book, history transfer and format 19 (frame thread; quotemanager_transfer.cpp) ---
    // Format 5 and 19/5: the order book. 0 when the symbol neither exists nor can be made.
    int BookFormat(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n);
    // Format 7: a history transfer's start (any subtype but 242) or end (242).
    int HistoryControl(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n);
    // Format 8 and 19/7: ticks or bars for the current history record (0 without one).
    int HistoryData(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n);
    // Format 12/2, 12/7 and 19/2: compact tick runs (0 without a current history record).
    int CompactTicks(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n);
    // Format 12/8: a day of margin and institutional figures (0 without a current margin record).
    int MarginFigures(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n);
    // Format 19/9, 19/10 and 19/12 (texts).
    int MinuteTick(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n);
    int PriceTableText(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n);
    int MarginText(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n);
    // The kernel's start: unless the symbol file held a symbol of exchange 1, sub-exchange 4,
    // every such symbol is marked withdrawn (999).
    void MarkSubExchange4();
    // The transfer in progress (frame thread; tests).
    records::THistRecord* CurrentHistory() const { return currentHistory_; }
    records::TAboardRecord* CurrentAboard() const { return currentAboard_; }
    records::TPriceTableRecord* CurrentPriceTable() const { return currentPriceTable_; }
    std::uint32_t TransferDate() const { return transferDate_; }
    int TransferEnds() const { return transferEnds_.load(); }
    // The minute tick's open, high and low (kept outside the tick).
    double MinuteOpen() const { return minuteOpen_; }
    double MinuteHigh() const { return minuteHigh_; }
    double MinuteLow() const { return minuteLow_; }

    // ---- keyed text lists (name "%03d.%03d.%s" of exchange, sub-exchange and code) ----------
    enum TKeyedList { klWarrantInfo, klWarrants, klStockProps, klStockInfos, klStockState, klCount };
    // Binary search among the names (byte order): true and the line, or false and the insertion
    // position (-1 for an empty list).
    static bool FindNameSorted(const std::string& key, const TStringList& list, int& position);
    // A text of 3 characters or more sets the line, a shorter one deletes it.
    void PutKeyedText(int exchange, int subExchange, const char* code, const std::string& text, TKeyedList list);
    // As PutKeyedText; a text starting with "##:" (which is not stored) replaces the line, any
    // other is appended to the line's value.
    void MergeKeyedText(int exchange, int subExchange, const char* code, const std::string& text, TKeyedList list);
    // Every line of a list, copied under its lock.
    std::vector<std::string> KeyedLines(TKeyedList list);
    // The whole line "key=value", or empty when there is none.
    std::string KeyedText(int exchange, int subExchange, const char* code, TKeyedList list);

    // ---- boards, hints, messages and brokers (quotemanager_boards.cpp) ----------------------
    static constexpr std::size_t MessageBodyLimit = 4u << 20;
    // Format 9 subtypes 13 (group head), 14 (board index) and 18 (broker recommendations).
    int GroupHeadFormat(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n);
    int BoardIndexFormat(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n);
    int RecommendFormat(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n);
    // Format 12 subtypes 11 (pop-up hint), 12 (billboard), 13 (message), 14 (board contents);
    // 2, 7 and 8 go to the history transfer.
    int Format12(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n);
    // Format 19 subtype 11: the brokers' bids and asks.
    int BrokerQuoteFormat(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n);

    void LoadGroupHeads();
    void SaveGroupHeads();
    // Null: every enabled hint group; a head: only its section, and only when modified.
    void SaveHintConfig(records::TGrpHead* head);
    bool SetGroupHeadVersion(int exchange, const std::string& text);
    // The exchange's group-head version text; empty when there is none.
    std::string GroupHeadVersion(int exchange);
    void SaveBillboard(records::TBillbrd* billboard);
    // Before the group heads are asked for again: every head disabled until the server resends it.
    void DisableGroupHeads();
    records::TGrpHead* FindGroupHead(int exchange, std::uint32_t ctype, std::uint32_t cid);
    records::TBillbrd* FindBillboard(std::uint32_t ctype, std::uint32_t cid);
    std::vector<records::TGrpHead*> GroupHeads();
    std::vector<records::TBillbrd*> Billboards();
    std::vector<records::TPopupHint*> PopupHints();

    void LoadBoardIndex();
    void SaveBoardIndex();
    void LoadBoardContents();
    void SaveBoardContents();
    records::TBoardIndexRecord* FindBoardIndex(int exc, int grptp, int grpid, int sgrp);
    records::TBoardContents* FindBoardContents(int exc, int grptp, int grpid, int sgrp);
    // -1: every exchange.
    void BeginBoardIndex(int exchange);
    void EndBoardIndex(int exchange);
    std::vector<records::TBoardIndexRecord*> BoardIndex();
    // The contents of the boards in use (Enabled neither 0 nor 999).
    std::vector<records::TBoardContents*> BoardContents();

    void LoadMessageHeads();
    void SaveMessageHeads();
    void WriteMessageHead(const records::TMessageHead& head);
    void SetMessageExpiry(std::uint32_t date);
    std::uint32_t MessageExpiry() const { return messageExpiry_; }
    records::TMessageHead* FindMessageHead(const std::string& id);
    std::vector<records::TMessageHead*> MessageHeads();
    // The body file of an id and type with the extension the message format writes; empty for an
    // id that cannot name a file in the message folder.
    std::string MessageBodyFile(const std::string& id, std::uint32_t type) const;
    static bool SafeMessageId(const std::string& id);

    void LoadKeyedLists();
    void SaveKeyedLists();
    void LoadBrokerQuotes();
    void SaveBrokerQuotes();
    void LoadRecommendSymbols();
    void SaveRecommendSymbols();
    records::TRecommendSymbol* FindRecommendSymbol(int exchange, int subExchange, const char* code);
    std::vector<records::TRecommendSymbol*> RecommendSymbols();
    std::vector<records::TBrokerQuote*> BrokerQuotes();
    // The lists above against readers on other threads.
    std::recursive_mutex& BoardsMutex() const { return boardsMutex_; }

private:
    void Progress(int phase, const char* text) const;
    records::TQuoteSymbolRecord* NewRecord(std::uint32_t key, const char* code);
    void FreeRecord(records::TQuoteSymbolRecord* record);
    void Post(records::TQuoteSymbolRecord* record, LPARAM lParam) const;
    // The real-time update's tick into the symbol's intraday (or trial-match) history; listed
    // has bit id set for the ids 8, 10, 20 and 38 when the update listed them.
    void RecordRealTimeTick(const records::TQuoteSymbolRecord& record, std::uint64_t listed,
                            const std::int32_t* integer);

    std::string root_;
    bool loaded_ = false;
    bool subExchange4_ = false;
    double localTimeZoneOffset_ = 480;
    double serverTime_ = 0;
    std::atomic<std::uint32_t> serverDate_{0};
    std::uint32_t noticeThreadId_ = 0;
    TProgressCallback progress_ = nullptr;

    TNamedLock symbolLock_;
    // A symbol record's quote fields and its relation's links, written here on the frame thread
    // and read by the windows' symbol objects (the same name there) on theirs.
    TNamedLock recordFieldsLock_{"KVRTQ_SymbolRecordFields"};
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

    // ---- persistence and reference lists ----
    void PostNotice(WPARAM wParam, LPARAM lParam) const;
    void ForgetUnloadedParts();
    bool ConvertOldBars(int kind, const std::string& path);
    static void DebugRefusedName(const std::string& code);
    std::string Path(const char* relative) const;
    int Dividend(std::uint16_t exchange, const char* code, const char* text);
    int Category(std::uint16_t exchange, const char* code, const char* text);
    int Property(std::uint16_t exchange, const char* code, const char* text);
    int Relation(std::uint16_t exchange, const char* code, const char* text);
    // The symbol records a relation's underlying and a member name (the underlying kept as it is
    // when the relation names none).
    records::TQuoteSymbolRecord* ResolvedUnderlying(const records::TRelInfoRecord& relation);
    records::TQuoteSymbolRecord* ResolvedMember(const records::TRelInfoMember& member);
    int TradeTables(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n, int subtype);
    int TimeZoneInfo(std::uint16_t exchange, const char* code, const char* text);
    int SymbolInfo(std::uint16_t exchange, const char* code, const char* text, std::uint32_t n);
    int AdvSymbolInfo(std::uint16_t exchange, const char* code, const char* text, std::uint32_t n);
    // Moves a record to another sub-exchange or code: out of its table and back in.
    void RekeySymbol(records::TQuoteSymbolRecord* record, std::uint16_t subExchange, const char* code);
    void SetKeyedLine(const std::string& name, const std::string& text, TKeyedList list, bool merge);

    std::unique_ptr<TFormat009> format009_;
    std::uint32_t loadedParts_ = 0;
    bool loadAborted_ = false;
    std::atomic<std::uint32_t> symbolInfoFormat_{0};
    std::uint32_t historyVersions_[3] = {};
    std::atomic<std::int32_t> relationVersions_[4] = {};
    mutable std::mutex versionsMutex_;
    std::unique_ptr<TStringList> symbolInfo_;
    std::unique_ptr<TStringList> advSymInfo_;
    std::string exchangeDataVersion_;
    std::string recommendVersion_ = "0";
    std::string boardIndexVersions_[QuoteExchangeSlots];
    bool dividendsChanged_ = false;
    bool categoriesChanged_ = false;
    bool propertiesChanged_ = false;
    bool relationsChanged_ = false;

    mutable std::mutex referenceMutex_; // the lists below against readers on other threads
    std::vector<std::unique_ptr<records::TSoftwareData>> software_;
    std::vector<std::unique_ptr<records::TTimeZoneEntry>> timeZones_;
    std::vector<records::TDividendRecord*> dividends_;
    std::vector<records::TCategoryRecord*> categories_;
    std::vector<records::TPropertyRecord*> properties_;
    std::vector<records::TRelInfoRecord*> relations_;
    // The (A, B) of the previous property frame: a property may span several frames.
    std::int32_t previousPropertyA_ = 0;
    std::int32_t previousPropertyB_ = 0;
    bool previousPropertySet_ = false;
    std::string timeZoneStamp_;
    void LogTickDateError(const records::THistRecord& record, const records::TTickEntry& tick);
    void CloseTickDateLog();
    // Empties the intraday and trial-match histories of the exchange's symbols (of the scope's
    // sub-exchange and class when it names them).
    void ClearIntradayHistory(int exchange, const records::TExchClassEntry& scope);
    void FreeHistories();

    // The history transfer in progress (frame thread only).
    void InsertTransferTick(const records::TTickEntry& tick);
    records::THistRecord* currentHistory_ = nullptr;
    records::THistRecord* currentMatch_ = nullptr;
    records::TAboardRecord* currentAboard_ = nullptr;
    records::TPriceTableRecord* currentPriceTable_ = nullptr;
    std::uint32_t transferDate_ = 0;
    std::atomic<int> transferEnds_{0};
    records::TTickEntry transferTick_{}; // format 8's tick, kept across frames
    records::TTickEntry minuteTick_{}; // 19/9's tick: its dates carry over
    double minuteOpen_ = 0;
    double minuteHigh_ = 0;
    double minuteLow_ = 0;
    std::uint32_t lastingIQty_ = 0; // 12/8's K_IQTY, kept across frames
    records::TAboardDay marginDay_{}; // the day record of 12/8 and 19/12
    std::vector<records::THistRecord*> histories_; // under historyLock_
    // Set once a tick history hangs on a symbol's relation (and never cleared): until then the
    // frame thread keeps no ticks and reads no relation.
    std::atomic<bool> ticksKept_{false};
    std::vector<records::THistRecord*> matches_; // trial-match records, under historyLock_
    std::vector<records::TAboardRecord*> aboards_; // under aboardLock_
    std::vector<records::TPriceTableRecord*> priceTables_; // under priceTableLock_
    std::FILE* tickDateLog_ = nullptr;
    std::mutex tickDateMutex_;
    std::mutex keyedMutex_;
    std::unique_ptr<TStringList> keyed_[klCount];

    // ---- boards, hints, messages and brokers ----
    int PopupHintFormat(std::uint16_t exchange, const char* code, const std::string& text);
    int BillboardFormat(const std::string& text);
    int MessageFormat(std::uint16_t exchange, const std::uint8_t* body, std::uint32_t n);
    int BoardContentsFormat(std::uint16_t exchange, const std::string& text);
    records::TRecommendSymbol* InsertRecommendSymbol(const records::TSymbolKey& key);

    mutable std::recursive_mutex boardsMutex_;
    std::string billboardFolder_;
    std::vector<std::unique_ptr<records::TGrpHead>> groupHeads_;
    std::vector<std::unique_ptr<records::TBillbrd>> billboards_;
    std::vector<std::pair<std::string, std::string>> groupHeadVersions_;
    std::vector<std::unique_ptr<records::TPopupHint>> popupHints_;
    int popupIndex_ = 0;
    records::TBillbrd* billboardReceiving_ = nullptr;
    std::vector<std::unique_ptr<records::TBoardIndexRecord>> boardIndex_; // sorted by Seq
    std::vector<std::unique_ptr<records::TBoardContents>> boardContents_; // sorted by Seq
    bool boardIndexChanged_ = false;
    records::TBoardContents* contentsReceiving_ = nullptr;
    bool contentsIncomplete_ = false;
    std::vector<std::unique_ptr<records::TMessageHead>> messageHeads_;
    records::TMessageHead messageReceiving_;
    std::string messageBody_;
    std::size_t messageBodySize_ = 0;
    // The message being received brought a body other than the one its file held.
    bool messageBodyChanged_ = false;
    // The ids of the messages received over the link since the start (frame thread).
    std::vector<std::string> messagesHeard_;
    std::atomic<std::uint32_t> messageExpiry_{0};
    std::vector<std::unique_ptr<records::TRecommendSymbol>> recommend_; // sorted by key text
    std::vector<std::unique_ptr<records::TBrokerQuote>> brokerQuotes_;
};
