// HoldLedger.so as the quote board meets it, end to end: loaded by name next to the real
// BrokerLink and PriceLink, BrokerLink logged in to the loopback test order server, which sends
// two accounts' reserves and reserve symbols. What HoldLedger hands the board exchange is read from
// the TileBank stand-in's log; its files from the application root.
#include "common/contracts/hostservices.h"
#include "common/contracts/ordernotices.h"
#include "common/bindings/bindingtypes.h"
#include "common/net/connectmanager.h"
#include "common/records/orderrecords.h"

#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace holdledgerlinks_test {

using plat::test::OrderServer;
using plat::test::PumpUntil;

namespace {

OrderServer::Account ServerAccount(const char* number, char type)
{
    OrderServer::Account a;
    a.branch = "9A95";
    a.account = number;
    a.type = type;
    a.userId = "A123456789";
    a.groupName = "G";
    a.leaderBranch = "9A95";
    a.leaderAccount = "1111111";
    return a;
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class HoldLedgerLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* file :
             {"CommonLib/DeskApi.so", "CommonLib/BrokerLink.so", "CommonLib/PriceLink.so", "CommonLib/TicketPrefs.so",
              "CommonLib/TileBank.so", "CommonLib/TongueBox.so", "ChildForms/HoldLedger.so"})
            ASSERT_TRUE(root_.CopyFromBuildRoot(file)) << file;
        std::filesystem::create_directories(root_.Path() + "ChildForms/TickerWall/AllBoard");
        setenv("XDG_CONFIG_HOME", (root_.Path() + "userconfig").c_str(), 1);

        // The host's side of DeskApi: folders and library loading.
        host_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
            if (msg == deskapi::VNTR_FOLDER) {
                folder_ = plat::AppFolder(static_cast<int>(l));
                if (!folder_.empty())
                    folder_.pop_back();
                return reinterpret_cast<LRESULT>(folder_.c_str());
            }
            if (msg == deskapi::VNTR_ROOTFOLDER)
                return reinterpret_cast<LRESULT>(root_.Path().c_str());
            if (msg == deskapi::VNTR_LOADLIBRARY)
                return static_cast<LRESULT>(LoadLibrary(reinterpret_cast<const char*>(l)));
            return 0;
        });
        deskApi_ = LoadLibrary(Path("CommonLib/DeskApi.so").c_str());
        ASSERT_NE(deskApi_, 0u) << plat::LastLoadError();
        registerHost_ = Fn<HWND(HWND)>(deskApi_, "RegisterDeskHost");
        ASSERT_NE(registerHost_, nullptr);
        registerHost_(host_);

        broker_ = LoadLibrary(Path("CommonLib/BrokerLink.so").c_str());
        price_ = LoadLibrary(Path("CommonLib/PriceLink.so").c_str());
        ASSERT_TRUE(broker_ && price_) << plat::LastLoadError();

        // Our own window hears BrokerLink's notices after HoldLedger's: once it has heard one,
        // HoldLedger's window has handled it.
        window_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == WM_ORDERNOTICE)
                notices_.push_back({w, l});
            return 0;
        });
        Fn<void()>(broker_, "Execute")();
        server_.AcceptLogin({'M', "9A95", "1111111", "", "pw", {futures_, stocks_}, 0, ""});
        Fn<TConnectManager*()>(broker_, "Connecter")()->ConnectTo("127.0.0.1",
                                                                  static_cast<std::uint16_t>(server_.Port()));
        ASSERT_TRUE(PumpUntil([&] { return server_.Connections() == 1; }));
        records::TOrderLoginRecord login{};
        std::strcpy(login.CompanyCode, "9A95");
        std::strcpy(login.AccountNo, "1111111");
        std::strcpy(login.Password, "pw");
        login.LoginKind = 'M';
        ASSERT_EQ(Fn<std::int32_t(const records::TOrderLoginRecord*)>(broker_, "LoginOrderServer")(&login), 1);
        ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == 1; }));
        ASSERT_TRUE(PumpUntil([&] { return Account("1111111", 'F') && Account("2222222", 'S'); }));
        // The first log-in record (which names the reserve file) is kept when the account list's
        // download ends, a moment after the accounts themselves are listed.
        ASSERT_TRUE(PumpUntil([&] {
            const records::TOrderLoginRecord* first = Fn<records::TOrderLoginRecord*()>(broker_, "OrderFirstAccount")();
            return first && first->AccountNo[0] != '\0';
        }));

        holdLedger_ = LoadLibrary(Path("ChildForms/HoldLedger.so").c_str());
        ASSERT_NE(holdLedger_, 0u) << plat::LastLoadError();
        ASSERT_NE(Fn<void*()>(holdLedger_, "CreateHoldLedgerPtr")(), nullptr);
        // The object registered its window first; ours comes after it.
        ASSERT_EQ(Fn<std::int32_t(HWND)>(broker_, "OpenOrderReport")(window_), 1);
        HMODULE tileBank = GetModuleHandle(Path("CommonLib/TileBank.so").c_str());
        ASSERT_NE(tileBank, 0u) << "HoldLedger binds the board exchange from CommonLib: "
                                << (boxes_.Count() ? boxes_.Last().text : std::string());
        noticeLog_ = Fn<const char*(bool)>(tileBank, "TileBankNoticeLog");
        ASSERT_NE(noticeLog_, nullptr);
    }

    void TearDown() override
    {
        if (holdLedger_)
            FreeLibrary(holdLedger_);
        if (broker_) {
            Fn<std::int32_t(HWND)>(broker_, "CloseOrderReport")(window_);
            Fn<void()>(broker_, "Terminate")();
            FreeLibrary(broker_);
        }
        if (price_) {
            Fn<void()>(price_, "Terminate")();
            FreeLibrary(price_);
        }
        if (registerHost_)
            registerHost_(0);
        if (deskApi_)
            FreeLibrary(deskApi_);
        DestroyWindow(window_);
        DestroyWindow(host_);
    }

    std::string Path(const std::string& relative) const { return root_.Path() + relative; }

    template <typename F>
    F* Fn(HMODULE library, const char* name)
    {
        auto* f = reinterpret_cast<F*>(GetProcAddress(library, name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }

    records::AccountRecord* Account(const char* number, char type)
    {
        std::vector<records::AccountRecord*> accounts;
        Fn<bool(TItemCallback, void*)>(broker_, "ListOrderAccount")(
            [](void* item, void* data) {
                static_cast<std::vector<records::AccountRecord*>*>(data)->push_back(
                    static_cast<records::AccountRecord*>(item));
            },
            &accounts);
        for (records::AccountRecord* a : accounts)
            if (std::strcmp(a->AccountNo, number) == 0 && a->AccountType == type)
                return a;
        return nullptr;
    }

    records::AccountPairRecord* Pair(records::AccountRecord* own, char type)
    {
        pair_ = {};
        std::snprintf(pair_.BranchCode, sizeof pair_.BranchCode, "%s", own->BranchCode);
        std::snprintf(pair_.AccountNo, sizeof pair_.AccountNo, "%s", own->AccountNo);
        pair_.AccountType = type;
        pair_.OwnAccount = own;
        return &pair_;
    }

    // The notices HoldLedger handed the board exchange since the last call.
    std::vector<std::string> TakeNotices()
    {
        std::vector<std::string> lines;
        std::string text = noticeLog_(true);
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    // Waits until our window has heard the end of a transfer (category 2, the function, -1).
    void AwaitEnd(int function)
    {
        const std::size_t seen = heardEnds_[function];
        ASSERT_TRUE(PumpUntil([&] {
            std::size_t n = 0;
            for (const auto& [kind, l] : notices_)
                n += kind == NoticeKind(2, function) && l == -1;
            if (n > seen) {
                heardEnds_[function] = n;
                return true;
            }
            return false;
        }));
    }

    int Bodies(const std::string& text) const { return server_.CountContaining(text); }
    // The reserve requests the server has read, for a failure's message.
    std::string ReserveRequests() const
    {
        std::string list;
        for (const OrderServer::Inbound& in : server_.Received())
            if (in.body.find("1=2;2=6;") != std::string::npos || in.body.find("1=2;2=34;") != std::string::npos)
                list += in.body + "\n";
        return list;
    }

    plat::test::TempAppRoot root_;
    plat::test::MessageBoxRecorder boxes_;
    OrderServer server_;
    OrderServer::Account futures_ = ServerAccount("1111111", 'F');
    OrderServer::Account stocks_ = ServerAccount("2222222", 'S');
    HWND host_ = 0;
    HWND window_ = 0;
    std::string folder_;
    HMODULE deskApi_ = 0;
    HMODULE broker_ = 0;
    HMODULE price_ = 0;
    HMODULE holdLedger_ = 0;
    HWND (*registerHost_)(HWND) = nullptr;
    const char* (*noticeLog_)(bool) = nullptr;
    std::vector<std::pair<WPARAM, LPARAM>> notices_;
    std::map<int, std::size_t> heardEnds_;
    records::AccountPairRecord pair_{};
};

const OrderServer::Pairs kFuturesReserve{{13, "TXFA4"}, {51, "2"}, {52, "0"}, {32, "7"}, {11, "0"},
                                         {60, "1"},     {64, "1"}, {17, "B"}, {65, "4"}};
const OrderServer::Pairs kStockReserve{{13, "2330"}, {51, "1"}, {52, "0"}, {32, "0"},   {11, "0"},
                                       {60, "1"},    {64, "0"}, {17, "B"}, {65, "1000"}};

TEST_F(HoldLedgerLinks, ReservesOfTwoAccountsThroughTheRealLinks)
{
    records::AccountRecord* futures = Account("1111111", 'F');
    records::AccountRecord* stocks = Account("2222222", 'S');
    char name[260] = {};
    ASSERT_TRUE(Fn<bool(char*)>(holdLedger_, "GetReserveFileName")(name));
    ASSERT_NE(name[0], '\0');
    const std::string board = Path("ChildForms/TickerWall/AllBoard/") + name + ".ini";
    EXPECT_TRUE(std::filesystem::exists(board)); // the start-up board
    TakeNotices();

    // No pair given and none current: true, nothing asked of the server. Only the stock
    // account's requests are counted: BrokerLink re-queries watched futures accounts on a timer
    // of a random 1 to 60 seconds, which a slow run can meet.
    const auto stockRequests = [&] { return Bodies("1=2;2=34;4=9A95;5=2222222;"); };
    const int reserveRequestsBefore = stockRequests();
    EXPECT_TRUE(Fn<bool(records::AccountPairRecord*, BYTE)>(holdLedger_, "RequestReservebyApair")(nullptr, 0));
    EXPECT_TRUE(TakeNotices().empty());
    auto nowPair = Fn<std::int32_t()>(holdLedger_, "NowActPairReserve");
    EXPECT_EQ(nowPair(), 0);

    // Query mode: every account is watched for fills once, however often it is asked.
    auto oldNotify = Fn<bool(BYTE)>(holdLedger_, "OldReservesNotify");
    ASSERT_TRUE(oldNotify(0));
    ASSERT_TRUE(oldNotify(0));
    EXPECT_EQ(futures->MatchWatchCount, 1u);
    EXPECT_EQ(stocks->MatchWatchCount, 1u);
    ASSERT_TRUE(Fn<bool()>(holdLedger_, "UnregisterReservesNotify")());
    EXPECT_EQ(futures->MatchWatchCount, 0u);
    EXPECT_EQ(stocks->MatchWatchCount, 0u);
    ASSERT_TRUE(oldNotify(0));
    TakeNotices();

    // A current pair without reserves: an empty one-reserve notice; after clearing, none.
    auto viaCalc = Fn<bool(records::AccountPairRecord*, BYTE)>(holdLedger_, "RequestReservebyApairViaCalc");
    ASSERT_TRUE(viaCalc(Pair(stocks, 'S'), 1));
    // The pair's request asks for its reserves with the query letter set. Requests keep their
    // order on the line, so once it is read every earlier one is too: the first watch of the
    // account (which had reports) asked once, the call without a pair nothing.
    ASSERT_TRUE(PumpUntil([&] { return Bodies("1=2;2=34;4=9A95;5=2222222;48=S;28=A123456789;67=Y;") > 0; }));
    EXPECT_EQ(stockRequests(), reserveRequestsBefore + 2) << ReserveRequests();
    TakeNotices();
    EXPECT_EQ(nowPair(), 1);
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"|Ass|ONERESERVE|1|1|NULL|"});
    ASSERT_TRUE(Fn<bool()>(holdLedger_, "ClearNowhAcct")());
    EXPECT_EQ(nowPair(), 0);
    EXPECT_TRUE(TakeNotices().empty());

    // In query mode the symbols held are not what the board is rebuilt from.
    ASSERT_TRUE(server_.PushPositions(17, futures_, {{{51, "2"}, {13, "TXFA4:MXFA4"}}}));
    AwaitEnd(17);
    EXPECT_TRUE(TakeNotices().empty());

    // Both accounts' reserves: the board is rebuilt and the reserve log lists what came, each
    // account's reserve once, marked as missing from the quote store (PriceLink has no symbols).
    ASSERT_TRUE(server_.PushPositions(6, futures_, {kFuturesReserve}));
    AwaitEnd(6);
    ASSERT_TRUE(server_.PushPositions(34, stocks_, {kStockReserve}));
    AwaitEnd(34);
    const std::vector<std::string> rebuilt = TakeNotices();
    ASSERT_EQ(rebuilt.size(), 2u);
    for (const std::string& line : rebuilt)
        EXPECT_NE(line.find("|POSITION|"), std::string::npos) << line;
    std::string log;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_.Path()))
        if (entry.path().filename() == std::string(name) + ".log")
            log = FileText(entry.path());
    EXPECT_NE(log.find("[RSVCONTENT]"), std::string::npos) << log;
    EXPECT_NE(log.find("1,65535,2330(找無看盤商品)"), std::string::npos) << log;
    EXPECT_NE(log.find("2,65535,TXFA4(找無看盤商品)"), std::string::npos) << log;
    EXPECT_NE(log.find("RevCount=2"), std::string::npos) << log;

    // Symbol mode: a pair's request asks for the symbols held; reserves arriving now are ignored,
    // the symbols rebuild the board and send the pair's reserves.
    auto byPair = Fn<bool(records::AccountPairRecord*, BYTE)>(holdLedger_, "RequestReservebyApair");
    ASSERT_TRUE(byPair(Pair(futures, 'F'), 0));
    ASSERT_TRUE(PumpUntil([&] { return Bodies("405=PosStock;") > 0; }));
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"RESERVE_1|Ass|ONERESERVE|1|1|RESLIST_1|"});
    ASSERT_TRUE(server_.PushPositions(6, futures_, {kFuturesReserve}));
    AwaitEnd(6);
    EXPECT_TRUE(TakeNotices().empty());
    ASSERT_TRUE(server_.PushPositions(17, futures_, {{{51, "2"}, {13, "TXFA4"}}}));
    AwaitEnd(17);
    const std::vector<std::string> symbols = TakeNotices();
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_NE(symbols[0].find("|POSITION|"), std::string::npos) << symbols[0];
    EXPECT_EQ(symbols[1], "RESERVE_1|Ass|ONERESERVE|1|1|RESLIST_1|");

    // A log-in result of subtype 3 for the accounts: the list goes, the board file is emptied and
    // the board exchange hears an empty list.
    ASSERT_GT(std::filesystem::file_size(board), 0u);
    ASSERT_TRUE(server_.SendBody("1=9;2=3;4=9A95;5=1111111;48=F;"));
    ASSERT_TRUE(PumpUntil([&] {
        for (const auto& [kind, l] : notices_)
            if (kind == NoticeKind(9, 3))
                return true;
        return false;
    }));
    EXPECT_EQ(std::filesystem::file_size(board), 0u);
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"|Ass||1|1||"});
    EXPECT_EQ(boxes_.Count(), 0);
}

} // namespace

} // namespace holdledgerlinks_test
