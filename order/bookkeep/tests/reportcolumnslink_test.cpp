// The columns of the report grids over orders as the real BrokerLink builds them from a scripted
// run against the loopback test order server (a new order, a partial fill, changes, a deletion,
// an error, and orders that show the special cells), with the shipped language texts: one table
// of ids 0 to 55 by modes 0 to 3 (title, alignment, cell).
#include "order/bookkeep/tests/reportfixture.h"

#include "order/bookkeep/gridconfig.h"

#include "common/connectmanager.h"
#include "common/contracts/ordernotices.h"
#include "common/orderform.h"
#include "common/orderinterface.h"
#include "common/records/orderrecords.h"
#include "platform/core/messages.h"
#include "testsupport/orderserver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

using plat::test::OrderServer;
using plat::test::PumpUntil;
using Pairs = OrderServer::Pairs;

namespace {

OrderServer::Account FuturesAccount()
{
    OrderServer::Account a;
    a.branch = "9A95";
    a.account = "1111111";
    a.type = 'F';
    a.userId = "A123456789";
    a.name = plat::Utf8ToCp950("王小明");
    a.leaderBranch = "9A95";
    a.leaderAccount = "1111111";
    return a;
}

class ReportColumnsLink : public reporttest::ReportTexts {
protected:
    void SetUp() override
    {
        ReportTexts::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(store.root.CopyFromBuildRoot("CommonLib/BrokerLink.so"));
        store.root.Write("Order/Config/System.ini", "[System]\nBrokerName=KVT\n");
        window_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == WM_ORDERNOTICE)
                notices_.emplace_back(w, l);
            return 0;
        });
        order_ = std::make_unique<TOrderInterface>(store.root.Path() + "CommonLib");
        ASSERT_NE(brokerlink::LoginOrderServer, nullptr);
        brokerlink::OpenOrderReport(window_);
        brokerlink::Execute();
        brokerlink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(1001, 1)) > 0; }));
        server_.AcceptLogin({'M', "9A95", "1111111", "", "pw", {account_}, 0, ""});
        records::TOrderLoginRecord login{};
        std::strcpy(login.CompanyCode, "9A95");
        std::strcpy(login.AccountNo, "1111111");
        std::strcpy(login.Password, "pw");
        login.LoginKind = 'M';
        ASSERT_EQ(brokerlink::LoginOrderServer(&login), 1);
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1)) > 0; }));
        // Order interface names of the configuration.
        store.Set(1, "OrderInterface", "H", "a");
        store.Set(1, "OrderInterface", "HX", "b");
        store.Set(1, "OrderInterface", "0", "z");
    }
    void TearDown() override
    {
        if (order_) {
            brokerlink::CloseOrderReport(window_);
            brokerlink::Terminate();
        }
        order_.reset();
        DestroyWindow(window_);
        ReportTexts::TearDown();
    }

    int Count(WPARAM kind) const
    {
        int n = 0;
        for (const auto& [w, l] : notices_)
            n += w == kind;
        return n;
    }
    // Sends reports of the account, and waits until BrokerLink has taken all of them.
    void Send(const std::vector<std::pair<int, Pairs>>& reports)
    {
        std::string bytes;
        for (const auto& [function, pairs] : reports)
            bytes += OrderServer::Envelope(OrderServer::ReportBody(1, function, account_, pairs));
        bytes += OrderServer::Envelope("1=12;2=4;");
        const int before = Count(NoticeKind(12, 4));
        ASSERT_TRUE(server_.SendRaw(bytes));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(12, 4)) == before + 1; }));
    }
    // BrokerLink's report item of an order number.
    records::ReportEntry* Entry(const char* orderNo) const
    {
        std::vector<records::ReportEntry*> entries;
        brokerlink::ListOrderReport(
            [](void* item, void* data) {
                static_cast<std::vector<records::ReportEntry*>*>(data)->push_back(
                    static_cast<records::ReportEntry*>(item));
            },
            &entries);
        for (records::ReportEntry* e : entries)
            if (e->Main && std::strcmp(e->Main->OrderNo, orderNo) == 0)
                return e;
        return nullptr;
    }
    // The text vGetColumnValueA writes.
    std::string Cell(int id, int mode, void* data)
    {
        char out[BookKeepTextCapacity];
        std::strcpy(out, "untouched");
        receiver->vGetColumnValueA(static_cast<BYTE>(id), static_cast<BYTE>(mode), data, out);
        return out;
    }
    int Alignment(int id)
    {
        COLUMNCFG column{static_cast<std::uint8_t>(id), 9};
        char out[8];
        receiver->vGetColumnValueA(static_cast<BYTE>(id), 2, &column, out);
        return column.Alignment;
    }
    static Pairs With(Pairs base, const Pairs& extra)
    {
        base.insert(base.end(), extra.begin(), extra.end());
        return base;
    }

    OrderServer server_;
    OrderServer::Account account_ = FuturesAccount();
    HWND window_ = 0;
    std::vector<std::pair<WPARAM, LPARAM>> notices_;
    std::unique_ptr<TOrderInterface> order_;
};

// Shows a text with its line breaks visible.
std::string Shown(std::string text)
{
    for (std::size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at))
        text.replace(at, 1, "\\r");
    return text;
}

} // namespace

TEST_F(ReportColumnsLink, TheColumnTableOverAScriptedRun)
{
    // Order A0001: new (5 lots), a partial fill, two changes cancelling 3 and 4 lots, a deletion
    // that failed.
    const Pairs a{{13, "TXFA4"}, {12, "F"}, {9, "A0001"}, {17, "B"}, {11, "0"}, {19, "20240102"}, {21, "20240102"}};
    Send(
        {{1,
          With(a,
               {{6, "I"},
                {24, "Y"},
                {10, "S1"},
                {14, "5"},
                {16, "100"},
                {181, "LMT"},
                {101, "ROD"},
                {20, "90000.123"},
                {23, "90001.5"},
                {881, "AB_CD"}})},
         {2, With(a, {{10, "S1"}, {36, "F1"}, {38, "1"}, {70, "12.5"}})},
         {1, With(a, {{6, "C"}, {24, "Y"}, {10, "S1"}, {14, "5"}, {15, "3"}, {20, "90100.000"}})},
         {1, With(a, {{6, "C"}, {24, "Y"}, {10, "S1"}, {14, "5"}, {15, "4"}, {20, "90200.000"}})},
         {1,
          With(a,
               {{6, "D"}, {24, "E"}, {10, "S1"}, {14, "5"}, {20, "90300.000"}, {26, plat::Utf8ToCp950("刪單失敗")}})}});
    records::ReportEntry* entry = Entry("A0001");
    ASSERT_NE(entry, nullptr);
    if (std::getenv("REPORT_TABLE_DUMP")) {
        auto dump = [](const char* what, records::TRecordList* list) {
            for (std::int32_t i = 0; i < records::RecordListCount(list); ++i) {
                auto* r = static_cast<records::EntrustRecord*>(records::RecordListItem(list, i));
                std::cout << what << " fn=" << r->FunctionCode << " st=" << r->Status << " qty=" << r->OrderQty
                          << " cancel=" << r->CancelQty << " sheet=" << r->SheetNo
                          << " msg=" << (r->Message ? plat::Cp950ToUtf8(r->Message) : "") << "\n";
            }
        };
        dump("request", entry->Requests);
        dump("fill", entry->Fills);
        dump("error", entry->Errors);
        std::cout << "main st=" << entry->Main->Status << " msg=" << (entry->Main->Message ? "yes" : "no") << "\n";
        for (int id = 0; id < 56; ++id)
            std::cout << id << " | " << Shown(Cell(id, 0, entry)) << " | " << Shown(Cell(id, 1, entry)) << " | "
                      << Alignment(id) << " | " << Shown(Cell(id, 3, entry)) << "\n";
    }
}
