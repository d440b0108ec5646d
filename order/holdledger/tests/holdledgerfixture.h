// A small world for CReservedData: a fresh application root with the TileBank stand-in, and
// in-process answers for the look-ups HoldLedger makes of DeskApi, TicketPrefs, PriceLink and
// BrokerLink (their entry-point pointers set to the functions below), over records the test owns.
#pragma once

#include "order/holdledger/reserveddata.h"

#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace holdledgertest {

struct TWorld {
    std::string root;
    std::string orderLog; // what GetOrderPath(7) answers; empty leaves the buffer alone
    std::string brokerName = "REdudav";
    records::TOrderLoginRecord first{};
    bool hasFirst = true;
    std::vector<std::unique_ptr<records::TQuoteSymbolRecord>> quotes;
    std::set<std::pair<int, std::string>> orderSymbols; // exchange, plain code
    std::vector<records::AccountRecord*> accounts;
    std::map<records::AccountRecord*, std::vector<records::ReserveRecord*>> reserves;
    std::vector<records::ReserveSymbols*> reserveSymbols;
    std::vector<void*> relations;
    std::vector<std::string> requests; // "symbol:<account>:<flag>", "reserve:...", "match:...:<on>"
};

// The world the entry points answer from (one at a time).
TWorld& World();

// Owns the records a test makes and points the entry points at the world.
class HoldLedgerWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    records::TQuoteSymbolRecord* AddQuote(int exchange, int subExchange, const std::string& code, bool tradable = true);
    records::AccountRecord* AddAccount(const char* branch, const char* account, char type);
    records::ReserveRecord* AddReserve(records::AccountRecord* account, int category, int market, const char* code);
    // A position detail on the reserve: market, trade method, side, item code, value, amount.
    void AddDetail(records::ReserveRecord* reserve, int market, char method, char side, int item, double value,
                   double amount = 0);
    void LogInByAccount(const char* branch, const char* account, char type = 'S');
    void LogInById(const char* id);
    // The object, made on first use (TileBank bound from the root when present).
    CReservedData& Object();
    void DestroyObject() { object_.reset(); }

    std::string BoardPath() const { return World().root + "ChildForms/TickerWall/AllBoard/"; }
    std::string LogFolder() const { return World().root + "Order/Log/ReservedData/"; }
    // The notices the TileBank stand-in logged since the last call, one a line.
    std::vector<std::string> TakeNotices();
    // "section/key=value" lines of an INI file as Python's configparser reads it (keys as written,
    // no interpolation); "ERROR ..." when it cannot.
    static std::vector<std::string> ConfigParse(const std::string& path);

    std::unique_ptr<plat::test::TempAppRoot> appRoot_;
    std::unique_ptr<plat::test::MessageBoxRecorder> boxes_;

private:
    std::unique_ptr<CReservedData> object_;
    std::vector<std::unique_ptr<records::AccountRecord>> accounts_;
    std::vector<std::unique_ptr<records::ReserveRecord>> reserves_;
    std::vector<std::unique_ptr<records::TRecordList>> lists_;
    std::vector<std::unique_ptr<records::PositionDetail>> details_;
    std::vector<std::unique_ptr<void*[]>> arrays_;
};

} // namespace holdledgertest
