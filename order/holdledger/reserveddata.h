// CReservedData: HoldLedger's one object. It listens to BrokerLink's order notices on a message
// target, asks BrokerLink for reserves by account, turns them into lists of quote symbols, keeps
// the quote board's position board file, its copy and the reserve log, and hands board notices to
// the board-exchange library TileBank.
//
// Members spread over three sources: reserveddata.cpp (life cycle, modes, notices of BrokerLink,
// exports), reserveddata_board.cpp (reserve file name, board file, copy and log) and
// reserveddata_notice.cpp (board notices and their sort orders).
#pragma once

#include "platform/core/wintypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class COrderCfgTypeCover;
class TList;
struct TBoardNotice;

namespace records {
struct AccountRecord;
struct AccountPairRecord;
struct EntrustRecord;
struct ReserveRecord;
struct TQuoteSymbolRecord;
struct TSymbolKey;
} // namespace records

using TQuoteList = std::vector<records::TQuoteSymbolRecord*>;
using TReserveList = std::vector<records::ReserveRecord*>;
using TAccountList = std::vector<records::AccountRecord*>;

// Every reserve file name, board path and folder fits a buffer of this many bytes with its NUL.
inline constexpr std::size_t ReservePathCapacity = 260;

// Market 8 reserves belong to sub-exchange 3; every other market to none (-1).
std::int16_t ReserveSubExchange(std::int16_t market);
// Category, then sub-exchange of the market, then code: the order of every reserve list.
int CompareReserves(const records::ReserveRecord* a, const records::ReserveRecord* b);
// Exchange, then (except on exchange 1) sub-exchange, then code; on exchange 2 the position of
// each symbol's relation data in relations decides before the code.
int CompareBoardSymbols(const records::TQuoteSymbolRecord* a, const records::TQuoteSymbolRecord* b,
                        const std::vector<void*>& relations);
// A reserve file name the folder layout accepts: not empty, at most 259 bytes, no path
// separator, "..", NUL or control character.
bool IsSafeReserveName(const std::string& name);
// Parses "exchange,sub-exchange,code" into a look-up key (code cut to 19 characters); false for
// a text without two commas or with a number part that is not a decimal number.
bool ParseBoardItem(const std::string& item, records::TSymbolKey& key);

class CReservedData {
public:
    CReservedData();
    ~CReservedData();
    CReservedData(const CReservedData&) = delete;
    CReservedData& operator=(const CReservedData&) = delete;

    HWND Handle() const { return handle_; }
    bool SymbolMode() const { return mode_ == 1; }
    records::AccountPairRecord* CurrentPair() const { return currentPair_; }

    // Exports.
    bool ReservesNotify(std::uint8_t request);
    bool OldReservesNotify(std::uint8_t flag);
    bool UnregisterReservesNotify();
    bool RequestReservebyApair(records::AccountPairRecord* pair, std::uint8_t request);
    bool RequestReservebyApairViaCalc(records::AccountPairRecord* pair, std::uint8_t request);
    bool GetReserveFileName(char* buffer) const;
    bool NowActPairReserveSymbol(records::AccountPairRecord* pair) { return SendPairReserveSymbols(pair) != 0; }
    void ReservesNotifyByAccounts(TList* accounts);
    void ClearReserves(std::uint8_t notify);
    void RemoveReserveFile(char* buffer) const;
    std::int32_t NowActPairReserve() { return SendPairReserves(nullptr); }
    void ReservesbyReport(records::EntrustRecord* order);
    bool ClearNowhAcct();

    // Board file, copy and log.
    std::string ReserveFileName() const;
    std::string BoardFilePath() const;
    std::string ReservedDataFolder() const;
    bool WriteBoardFile(const TQuoteList& symbols, const std::string& kindName, int boardNo, TQuoteList& written,
                        std::string& section, std::string& listSection);
    bool LoadBoardList(TQuoteList& list) const;
    records::TQuoteSymbolRecord* FindBoardItemSymbol(const std::string& item) const;
    bool WriteReserveLog(const TReserveList& reserves) const;
    void WriteStartupBoard();

    // Board notices: 1 reserves, 2 quote symbols written to the board file, 4 quote symbols
    // known to BrokerLink, 5 an empty list.
    void SendBoardNotice(const void* list, std::uint8_t kind, const char* kindName);

    std::int32_t SendPairReserves(records::AccountPairRecord* pair);
    std::int32_t SendPairReserveSymbols(records::AccountPairRecord* pair);
    void RefreshAccountReserves(records::AccountRecord* account, std::uint8_t flag);

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    void BindTileBank();
    void FillAccountList();
    void RegisterForFills(const TAccountList& accounts);
    void LoadPositionBoard(TQuoteList& list);
    void RebuildPositionFromSymbols();
    void RebuildPositionFromReserves();
    TReserveList CollectReserves(records::AccountRecord* account) const;
    // The reserves of a pair's two accounts (the current pair when none is given); false when
    // there is no pair or neither account is known.
    bool PairReserves(records::AccountPairRecord* pair, TReserveList& reserves) const;
    bool FillReserveNotice(TBoardNotice& notice, const TReserveList& reserves, const char* kindName, TList& out);
    bool FillKnownSymbolNotice(TBoardNotice& notice, const TQuoteList& symbols, const char* kindName, TList& out);
    void SortBoardSymbols(TList& list) const;

    using TNotifyEntry = std::int32_t (*)(TBoardNotice*);

    HMODULE tileBank_ = 0;
    TNotifyEntry notifyEntry_ = nullptr;
    records::AccountPairRecord* currentPair_ = nullptr;
    TQuoteList symbolModeList_;
    TQuoteList queryModeList_;
    TAccountList accounts_;
    std::unique_ptr<COrderCfgTypeCover> config_;
    HWND handle_ = 0;
    std::uint8_t mode_ = 0;
    TAccountList queryList_;
};
