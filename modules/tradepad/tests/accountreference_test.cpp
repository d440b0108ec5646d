// Product, month and strike lists over reference data the real order link received from the
// loopback test order server after a log-in: BrokerLink bound from the application root as the modules bind it,
// and BookKeep's own month texts through the form's binding.
#include "modules/tradepad/tests/padhost.h"

#include "common/bookkeepinterface.h"
#include "common/connectmanager.h"
#include "common/contracts/ordernotices.h"
#include "common/orderinterface.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "testsupport/orderserver.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using plat::test::OrderServer;
using plat::test::PumpUntil;
using Pairs = OrderServer::Pairs;

class TradePadReference : public padtest::PadHost {
protected:
    void SetUp() override
    {
        PadHost::SetUp();
        for (const char* part :
             {"CommonLib/BookKeep.so", "CommonLib/BrokerLink.so", "CommonLib/PriceLink.so", "CommonLib/TongueBox.so"})
            ASSERT_TRUE(Root.CopyFromBuildRoot(part)) << part;
        Root.Write("Order/Config/System.ini", "[System]\nBrokerName=KVT\n[Property]\nUseOrderSymbols=1\n");
        setenv("XDG_CONFIG_HOME", (Root.Path() + "userconfig").c_str(), 1);
        window_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == WM_ORDERNOTICE)
                notices_.emplace_back(w, l);
            return 0;
        });
        order_ = std::make_unique<TOrderInterface>(Root.Path() + "CommonLib");
        ASSERT_TRUE(brokerlink::OpenOrderReport && brokerlink::Execute && brokerlink::Connecter);
        brokerlink::OpenOrderReport(window_);
        brokerlink::Execute();
        brokerlink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(1001, 1), 0) > 0; }));
        ASSERT_TRUE(brokerlink::OnLine && brokerlink::OnLine());
        // Logged in by account, as a user is when the reference data arrives.
        OrderServer::Account account;
        account.branch = "9A95";
        account.account = "1111111";
        account.type = 'F';
        account.userId = "A123456789";
        server_.AcceptLogin({'F', "9A95", "1111111", "", "pw1", {account}, 0, ""});
        records::TOrderLoginRecord login{};
        std::strcpy(login.CompanyCode, "9A95");
        std::strcpy(login.AccountNo, "1111111");
        std::strcpy(login.Password, "pw1");
        login.LoginKind = 'F';
        ASSERT_NE(brokerlink::LoginOrderServer, nullptr);
        ASSERT_EQ(brokerlink::LoginOrderServer(&login), 1);
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > 0; }));

        // The exchange's trade date for futures (market kind 7) and options (8).
        PushExchangeInfo({{51, "2"}, {12, "F"}, {32, "7"}, {42, "1"}, {21, "20240115"}, {109, "ALL"}});
        PushExchangeInfo({{51, "2"}, {12, "O"}, {32, "8"}, {42, "1"}, {21, "20240115"}, {109, "ALL"}});
        PushList(2, 4,
                 {Product("2", "2", "TXF", "台指"), Product("2", "5", "TXF", "台指價差"),
                  Product("2", "3", "TXO", "台指選"), Product("2", "3", "TEO", "電子選")});
        // Futures of the day session, one expired before the trade date and one of another
        // commodity; a night-session contract of the same commodity on market 12.
        Download(
            2, 2,
            {Contract("TXF202402", "TXF", "202402", "20240221"), Contract("TXF202401", "TXF", "202401", "20240110"),
             Contract("TXF202403", "TXF", "202403", "20240320"), Contract("MXF202403", "MXF", "202403", "20240320")});
        Download(12, 2, {Contract("TXF202405N", "TXF", "202405", "20240515")});
        // A calendar spread carries both months.
        Download(2, 5, {Contract("TXF02/03", "TXF", "202402-202403", "20240221")});
        // Options: the monthly contracts, a weekly one and an expired month.
        Download(2, 3,
                 {Option("TXO10000C4", "202403", "10000", "C"), Option("TXO09500C4", "202403", "9500", "C"),
                  Option("TXO10050O4", "202403", "10050", "P"), Option("TXO09900O4", "202403", "9900", "P"),
                  Option("TX110000C4", "202403W1", "10000", "C"), Contract("TXO09800A4", "TXO", "202401", "20240110")});
    }

    void TearDown() override
    {
        // The form lets go of BookKeep before the order link stops.
        if (Form)
            Form->Free();
        Form = nullptr;
        if (order_) {
            brokerlink::CloseOrderReport(window_);
            brokerlink::Terminate();
        }
        order_.reset();
        if (window_)
            DestroyWindow(window_);
        PadHost::TearDown();
    }

    int Count(WPARAM kind, LPARAM l) const
    {
        int n = 0;
        for (const auto& [w, got] : notices_)
            n += w == kind && got == l;
        return n;
    }

    void PushList(int category, int function, const std::vector<Pairs>& items)
    {
        const int ends = Count(NoticeKind(category, function), -1);
        ASSERT_TRUE(server_.SendBodies(OrderServer::ListBodies(category, function, items, {{62, "20240102000000"}})));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(category, function), -1) == ends + 1; }));
    }

    void PushExchangeInfo(const Pairs& fields)
    {
        const int before = CountKind(NoticeKind(21, 1));
        ASSERT_TRUE(server_.PushExchangeInfo(fields));
        ASSERT_TRUE(PumpUntil([&] { return CountKind(NoticeKind(21, 1)) > before; }));
    }

    int CountKind(WPARAM kind) const
    {
        int n = 0;
        for (const auto& notice : notices_)
            n += notice.first == kind;
        return n;
    }

    // One exchange's symbols, sent on the price date 2024-01-02 and waited for until linked.
    void Download(int exchange, int subExchange, const std::vector<Pairs>& symbols)
    {
        const int done = Count(NoticeKind(2, 105), exchange);
        ASSERT_TRUE(server_.SendBodies(
            OrderServer::SymbolDownloadBodies(exchange, subExchange, 20240102, symbols, 3, "20240102080000")));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(2, 105), exchange) == done + 1; }));
    }

    static Pairs Product(const char* market, const char* kind, const char* code, const char* name)
    {
        // Record texts travel in the order server's code page.
        return {{51, market}, {52, kind}, {13, code}, {53, plat::Utf8ToCp950(name)}, {56, "1"}, {58, "20240102"}};
    }
    static Pairs Contract(const char* code, const char* commodity, const char* month, const char* lastTrade)
    {
        return {{13, code}, {109, commodity}, {46, month}, {89, lastTrade}};
    }
    static Pairs Option(const char* code, const char* month, const char* strike, const char* side)
    {
        Pairs p = Contract(code, "TXO", month, "20240320");
        p.emplace_back(137, strike);
        p.emplace_back(138, side);
        return p;
    }

    static std::vector<std::string> Items(const TComboBox* combo)
    {
        std::vector<std::string> items;
        for (int i = 0; i < combo->ItemCount(); ++i)
            items.push_back(combo->ItemText(i));
        return items;
    }

    static records::ProductRecord* FindProduct(const char* code, std::uint16_t kind)
    {
        std::vector<void*> products;
        brokerlink::ListAdvSym([](void* item, void* data) { static_cast<std::vector<void*>*>(data)->push_back(item); },
                               &products);
        for (void* item : products) {
            auto* product = static_cast<records::ProductRecord*>(item);
            if (records::FieldText(product->Key.sno).bytes == code && product->Key.sexc == kind)
                return product;
        }
        return nullptr;
    }

    OrderServer server_;
    HWND window_ = 0;
    std::vector<std::pair<WPARAM, LPARAM>> notices_;
    std::unique_ptr<TOrderInterface> order_;
};

TEST_F(TradePadReference, FuturesMonthsLeaveOutExpiredContractsAndTakeNightOnesOnlyWhenNightTradeIsHidden)
{
    for (const bool night : {true, false}) {
        SCOPED_TRACE(night);
        Store("Property", "ShowNightTrade", night ? "1" : "0");
        TTAccountForm* form = Open(true);
        // The form's own BookKeep gives the month texts.
        ASSERT_NE(form->BookKeepLink, nullptr);
        ASSERT_NE(bookkeep::TransMonth_F, nullptr);
        records::ProductRecord* product = FindProduct("TXF", 2);
        ASSERT_NE(product, nullptr);
        form->FillContractMonths(product, form->ComboBox103, true);
        EXPECT_EQ(Items(form->ComboBox103),
                  night ? (std::vector<std::string>{"202402", "202403"})
                        : (std::vector<std::string>{"202402", "202403", "202405"}));
        EXPECT_EQ(form->ComboBox103->ItemIndex(), 0);
        if (form->ComboBox103->ItemCount() == 3) {
            const auto* nightContract = static_cast<records::SymbolRecord*>(form->ComboBox103->ItemObject(2));
            EXPECT_EQ(nightContract->Key.exc, 12);
            EXPECT_EQ(records::FieldText(nightContract->Key.sno).bytes, "TXF202405N");
        }
        // The spread's month in BookKeep's words: the first month whole, the second's month.
        records::ProductRecord* spread = FindProduct("TXF", 5);
        ASSERT_NE(spread, nullptr);
        form->FillContractMonths(spread, form->ComboBox103, true);
        EXPECT_EQ(Items(form->ComboBox103), std::vector<std::string>{"202402/03"});
    }
}

TEST_F(TradePadReference, OptionListsPutWeeklyMonthsFirstAndTakeTheMiddleStrikeOnAHandMonthChange)
{
    TTAccountForm* form = Open(true);
    ASSERT_NE(bookkeep::TransMonth_F, nullptr);
    form->RebuildProductLists();
    ASSERT_EQ(Items(form->ComboBox200), (std::vector<std::string>{"台指選", "電子選"}));
    form->ComboBox200->SetItemIndex(0);
    auto* product = static_cast<records::ProductRecord*>(form->ComboBox200->SelectedObject());
    form->FillOptionMonths(product, form->ComboBox212, true);
    // The expired month is left out; the weekly month comes before its monthly one, which is chosen.
    EXPECT_EQ(Items(form->ComboBox212), (std::vector<std::string>{"202403W1", "202403"}));
    EXPECT_EQ(form->ComboBox212->Text(), "202403");

    form->ComboBox212Change(form->ComboBox212);
    EXPECT_EQ(Items(form->ComboBox213), (std::vector<std::string>{"9500", "9900", "10000", "10050"}));
    EXPECT_EQ(form->ComboBox213->ItemIndex(), 2);
    EXPECT_EQ(form->CallContracts.size(), 2u);
    EXPECT_EQ(form->PutContracts.size(), 2u);

    // The form's own refresh keeps the chosen strike; the user's month change takes the middle one.
    form->ComboBox213->SetItemIndex(3);
    form->ComboBox212Change(form);
    EXPECT_EQ(form->ComboBox213->Text(), "10050");
    form->ComboBox212Change(form->ComboBox212);
    EXPECT_EQ(form->ComboBox213->Text(), "10000");

    // The weekly month lists its own week's contracts.
    form->ComboBox212->SetItemIndex(0);
    form->ComboBox212Change(form->ComboBox212);
    EXPECT_EQ(Items(form->ComboBox213), (std::vector<std::string>{"10000"}));
}

} // namespace
