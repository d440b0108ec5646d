// The tickets' test host: the shared order root with TicketKit and the libraries it binds
// (DeskApi, BrokerLink, PriceLink, BookKeep, TicketPrefs, the language library), and the shared
// order link: BrokerLink logged in to the loopback test order server with one account, and the
// server's exchange information and symbols pushed.
// The library is driven through its exports, as the order modules drive it.
#pragma once

#include "order/ticketkit/formentrustment.h"

#include "common/contracts/hostservices.h"
#include "common/orders/orderform.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/library.h"
#include "platform/core/textcodec.h"
#include "platform/ui/form.h"
#include "testsupport/modulewindows.h"
#include "testsupport/orderwindowhost.h"
#include "testsupport/testkit.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tickettest {

// Every open confirmation ticket (the registered one and any second one).
inline std::vector<TFormEntrustment*> OpenTickets()
{
    std::vector<TFormEntrustment*> tickets;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FormEntrustment") && w->isVisible())
            tickets.push_back(static_cast<TFormEntrustment*>(static_cast<TForm*>(w)));
    return tickets;
}

class TicketHost : public plat::test::OrderWindowHost {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenOrderWindowRoot());
        ASSERT_NO_FATAL_FAILURE(LogIn());

        Kit = LoadLibrary((Root.Path() + "CommonLib/TicketKit.so").c_str());
        ASSERT_NE(0u, Kit);
        CreateGenEntrustForm =
            reinterpret_cast<std::int32_t (*)(TComponent*, TOrderForm*)>(GetProcAddress(Kit, "CreateGenEntrustForm"));
        CreateRefEntrustForm =
            reinterpret_cast<std::int32_t (*)(TComponent*, TOrderForm*)>(GetProcAddress(Kit, "CreateRefEntrustForm"));
        Registered = reinterpret_cast<TFormEntrustment**>(GetProcAddress(Kit, "_FormEntrustment"));
        ASSERT_TRUE(CreateGenEntrustForm && CreateRefEntrustForm && Registered);
    }

    void TearDown() override
    {
        if (Kit)
            FreeLibrary(Kit);
        CloseOrderWindowRoot();
    }

    // Shows the ticket through the export; act runs inside its modal loop once the ticket is up,
    // with the ticket shown, and must close it.
    std::int32_t Show(TOrderForm* ticket, const std::function<void(TFormEntrustment*)>& act)
    {
        Acted = false;
        QTimer::singleShot(0, [this, act] {
            ASSERT_TRUE(plat::test::PumpUntil([&] { return *Registered && (*Registered)->isVisible(); }));
            Acted = true;
            act(*Registered);
        });
        return CreateGenEntrustForm(nullptr, ticket);
    }

    // A stock ticket of the logged-in account: 2 lots of code at 600, ROD.
    TOrderForm StockTicket(const char* code, char productClass = 'C', char tradeType = '0', char side = 'B')
    {
        TOrderForm t;
        t.FunctionCode = 'I';
        t.BranchCode = records::CodePageText("9A95");
        t.AccountNo = records::CodePageText("2222222");
        t.AccountType = 'T';
        t.ProductClass = productClass;
        t.TradeType = tradeType;
        t.Exchange = 1;
        t.SubExchange = 0;
        t.Symbol = records::CodePageText(code);
        t.OrderQty = productClass == 'C' ? 2000 : 20;
        t.Price = records::CodePageText(" 600");
        t.Side = side;
        t.TimeInForce = records::CodePageText("ROD");
        t.PriceType = records::CodePageText("LMT");
        return t;
    }

    // A futures ticket of the logged-in account: lots of TXFC4 at 17500, a single contract as the
    // order form writes it.
    static TOrderForm FuturesTicket(char side, std::int32_t lots, const char* timeInForce)
    {
        TOrderForm t;
        t.FunctionCode = 'I';
        t.BranchCode = records::CodePageText("9A95");
        t.AccountNo = records::CodePageText("2222222");
        t.AccountType = 'T';
        t.ProductClass = 'T';
        t.TradeType = '0';
        t.Exchange = 2;
        t.SubExchange = 0;
        t.Symbol = records::CodePageText("TXFC4");
        t.OrderQty = lots;
        t.Price = records::CodePageText(" 17500");
        t.Side = side;
        t.TimeInForce = records::CodePageText(timeInForce);
        t.CompoundCode = records::CodePageText("IN0  0 001");
        t.PriceType = records::CodePageText("LMT");
        return t;
    }

    // The host answers the application root too, where the ticket library finds SymbolBoard.
    LRESULT Answer(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == deskapi::VNTR_ROOTFOLDER)
            return reinterpret_cast<LRESULT>(Root.Path().c_str());
        return OrderRootFixture::Answer(msg, w, l);
    }

    HMODULE Kit = 0;
    std::int32_t (*CreateGenEntrustForm)(TComponent*, TOrderForm*) = nullptr;
    std::int32_t (*CreateRefEntrustForm)(TComponent*, TOrderForm*) = nullptr;
    TFormEntrustment** Registered = nullptr;
    bool Acted = false;

private:
    // The account 9A95-2222222 of 王小明, then the stock, odd-lot and futures sessions (all in
    // continuous trading on 2024-01-02) and the symbols the tests trade.
    void LogIn()
    {
        ASSERT_NO_FATAL_FAILURE(LogInAndWait('T', "2222222"));
        // The holder's name comes with the accounts the user acts for.
        plat::test::OrderServer::Account served = AccountOf('T', "2222222");
        served.name = plat::Utf8ToCp950("王小明");
        ASSERT_TRUE(server_.PushAccountItems({served}));
        records::AccountHeader key{};
        records::PutField(key.BranchCode, "9A95");
        records::PutField(key.AccountNo, "2222222");
        key.AccountType = 'T';
        ASSERT_TRUE(plat::test::PumpUntil([&] {
            const records::AccountRecord* found = brokerlink::OrderAccount(&key);
            return found && found->Text29[0] != 0;
        }));

        for (const char* kind : {"1", "3", "13"})
            ASSERT_NO_FATAL_FAILURE(PushExchangeInfo(
                {{51, "1"}, {12, "C"}, {32, kind}, {42, "1"}, {21, "20240102"}, {194, "09:00~13:30"}}));
        ASSERT_NO_FATAL_FAILURE(
            PushExchangeInfo({{51, "2"}, {12, "T"}, {32, "7"}, {42, "1"}, {21, "20240102"}, {194, "08:45~13:45"}}));
        ASSERT_NO_FATAL_FAILURE(
            PushExchangeInfo({{51, "2"}, {12, "O"}, {32, "8"}, {42, "1"}, {21, "20240102"}, {194, "08:45~13:45"}}));
        // 2330 may not be day-traded (mark 0), 2317 may; 6666 trades in single shares.
        ASSERT_NO_FATAL_FAILURE(Download(
            1, 0,
            {{{13, "2330"},
              {53, plat::Utf8ToCp950("台積電")},
              {189, "1000"},
              {43, "660"},
              {44, "600"},
              {45, "540"},
              {262, "0"}},
             {{13, "2317"},
              {53, plat::Utf8ToCp950("鴻海")},
              {189, "1000"},
              {43, "110"},
              {44, "100"},
              {45, "90"},
              {262, "A"}},
             {{13, "6666"}, {53, plat::Utf8ToCp950("單股")}, {189, "1"}, {43, "110"}, {44, "100"}, {45, "90"}}}));
        ASSERT_NO_FATAL_FAILURE(Download(2, 0,
                                         {{{13, "TXFC4"},
                                           {53, plat::Utf8ToCp950("台指期03")},
                                           {109, "TXF"},
                                           {46, "202403"},
                                           {89, "20240320"},
                                           {189, "1"}}}));
        // The February-March time spread of the index futures.
        ASSERT_NO_FATAL_FAILURE(Download(2, 5,
                                         {{{13, "TXFB4/C4"},
                                           {53, plat::Utf8ToCp950("台指期02/03")},
                                           {109, "TXF"},
                                           {46, "202402-202403"},
                                           {89, "20240221"}}}));
        // Two options of March 2024 on the index, a call and a put.
        ASSERT_NO_FATAL_FAILURE(Download(2, 3,
                                         {{{13, "TXO10000C4"},
                                           {53, plat::Utf8ToCp950("台指選10000買權")},
                                           {109, "TXO"},
                                           {46, "202403"},
                                           {89, "20240320"},
                                           {137, "10000"},
                                           {138, "C"}},
                                          {{13, "TXO10000O4"},
                                           {53, plat::Utf8ToCp950("台指選10000賣權")},
                                           {109, "TXO"},
                                           {46, "202403"},
                                           {89, "20240320"},
                                           {137, "10000"},
                                           {138, "O"}}}));
    }

public:
    // Sends reports (function, pairs) of the served account and waits until BrokerLink has
    // taken all of them.
    void SendReports(const std::vector<std::pair<int, Pairs>>& reports)
    {
        using plat::test::OrderServer;
        std::string bytes;
        for (const auto& [function, pairs] : reports)
            bytes += OrderServer::Envelope(OrderServer::ReportBody(1, function, AccountOf('T', "2222222"), pairs));
        bytes += OrderServer::Envelope("1=12;2=4;");
        const int before = CountKind(NoticeKind(12, 4));
        ASSERT_TRUE(server_.SendRaw(bytes));
        ASSERT_TRUE(plat::test::PumpUntil([&] { return CountKind(NoticeKind(12, 4)) > before; }));
    }
    // BrokerLink's report node of an order number, or null.
    static records::ReportEntry* ReportOf(const char* orderNo)
    {
        std::vector<records::ReportEntry*> entries;
        brokerlink::ListOrderReport(
            [](void* item, void* data) {
                static_cast<std::vector<records::ReportEntry*>*>(data)->push_back(
                    static_cast<records::ReportEntry*>(item));
            },
            &entries);
        for (records::ReportEntry* e : entries)
            if (e->Main && std::string(e->Main->OrderNo) == orderNo)
                return e;
        return nullptr;
    }

    // The risk-alarm term 487 (no short sale below the reference price) and the symbols it holds
    // for: field 600 equal to 1.
    void PushNoShortSaleTerm(const std::vector<std::string>& codes)
    {
        std::vector<Pairs> symbols;
        for (const std::string& code : codes)
            symbols.push_back({{500, "4"}, {488, "1:0:" + code + "@600:1"}});
        const int before = Count(NoticeKind(2, 18), -1);
        ASSERT_TRUE(server_.SendBodies(plat::test::OrderServer::ListBodies(
            2, 18, {{{500, "1"}, {488, plat::Utf8ToCp950("487@平盤下不可券賣|0:1:600:=:1|c|h")}}},
            {{500, "1"}, {62, "20240102000000"}})));
        ASSERT_TRUE(server_.SendBodies(
            plat::test::OrderServer::ListBodies(2, 18, symbols, {{500, "4"}, {62, "20240102000000"}})));
        ASSERT_TRUE(plat::test::PumpUntil([&] { return Count(NoticeKind(2, 18), -1) == before + 2; }));
    }
};

} // namespace tickettest
