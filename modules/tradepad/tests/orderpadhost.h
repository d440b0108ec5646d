// A test host for the order form's composition: PadHost's application root with the real
// BookKeep, BrokerLink, PriceLink and TongueBox, BrokerLink logged in to the loopback test order
// server, which serves the exchange records, the futures and option products, their contracts
// and the stock 2330 (trade unit 1000). The language file gives every text its number ("T30192"),
// and the texts that take an argument a specifier, so tests see which text a box shows.
#pragma once

#include "testsupport/orderlinkfixture.h"
#include "modules/tradepad/tests/padhost.h"

#include "common/bindings/bookkeepinterface.h"

#include <string>
#include <vector>

namespace padtest {

class OrderPadHost : public PadHost, protected plat::test::OrderLinkFixture {
protected:
    void SetUp() override
    {
        PadHost::SetUp();
        BeforeOrderLink();
        for (const char* part :
             {"CommonLib/BookKeep.so", "CommonLib/BrokerLink.so", "CommonLib/PriceLink.so", "CommonLib/TongueBox.so"})
            ASSERT_TRUE(Root.CopyFromBuildRoot(part)) << part;
        std::string texts =
            "[Texts]\n20025=T20025 %d\n20030=T20030 %d\n20032=T20032 %d\n172=T172 %s\n3638=買進\n30179=賣出\n"
            "20039=T20039 %s\n20040=T20040 %s\n";
        for (int number : {155, 156, 157, 158, 159, 160, 30176, 30177, 30178, 30180, 30181, 30182, 30183, 30184, 30185,
                           30186, 30187, 30188, 30189, 30190, 30191, 30192, 30193, 30194, 30195, 32450,
                           // the futures panels' labels, separator and prompt, the stock panel's boxes
                           176, 3733, 30223, 30229, 173, 175, 31170,
                           // the linked windows' symbols: product, month and strike, account and symbol refusals
                           162, 163, 164, 165, 166, 167, 3373, 30211, 30212, 30214, 30215, 30216, 30221, 30222})
            texts += std::to_string(number) + "=T" + std::to_string(number) + "\n";
        for (int number : MoreTexts())
            texts += std::to_string(number) + "=T" + std::to_string(number) + "\n";
        texts += MoreTextLines();
        Root.Write("Language/0404.txt", texts);
        ASSERT_NO_FATAL_FAILURE(OpenOrderLink(Root));
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_TRUE(plat::test::PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > 0; }));

        PushExchangeInfo({{51, "1"}, {12, "C"}, {32, "1"}, {42, "1"}, {21, "20240115"}, {109, "ALL"}});
        PushExchangeInfo({{51, "2"}, {12, "F"}, {32, "7"}, {42, "1"}, {21, "20240115"}, {109, "ALL"}});
        PushExchangeInfo({{51, "2"}, {12, "O"}, {32, "8"}, {42, "1"}, {21, "20240115"}, {109, "ALL"}});
        PushList(2, 4, {Product("2", "2", "TXF", "台指"), Product("2", "3", "TXO", "台指選")});
        Download(1, 0, {{{13, "2330"}, {53, plat::Utf8ToCp950("台積電")}, {189, "1000"}}});
        Download(2, 2, {Contract("TXFH4", "TXF", "202403", "20240320")});
        Download(2, 3, {Option("TXO18000C4", "202403", "18000", "C"), Option("TXO18000O4", "202403", "18000", "P")});
    }

    // Files of the root the libraries read as they load (the order set-up), written here.
    virtual void BeforeOrderLink() { }
    // The log-in of the futures account 1111111; the notice of its acceptance is waited for.
    virtual void LogIn() { LogInAccount('F', "1111111"); }
    // Further language texts a test reads by their number ("T<number>").
    virtual std::vector<int> MoreTexts() const { return {}; }
    // Further language lines as they stand ("20036=%s|%s|%s\n").
    virtual std::string MoreTextLines() const { return {}; }

    void TearDown() override
    {
        if (Form)
            Form->Free();
        Form = nullptr;
        CloseOrderLink();
        PadHost::TearDown();
    }

    // A field reference of the foreign markets (a method, an order type, a stop kind) and an
    // exchange category with its products' codes, methods and order types, as the server lists them.
    using Pairs = plat::test::OrderLinkFixture::Pairs;
    static Pairs ForeignRef(const char* field, const char* code, const char* name, const char* linked = nullptr)
    {
        Pairs p{{131, field}, {132, code}, {53, plat::Utf8ToCp950(name)}, {67, "1"}, {90, "1"}};
        if (linked)
            p.emplace_back(133, linked);
        return p;
    }
    static Pairs ForeignCategory(const char* id, const char* sub, const char* exchange, const char* code,
                                 const char* name, const char* classText, const char* orderTypes = "",
                                 const char* trustTypes = "")
    {
        return {{126, id},        {127, sub},        {51, exchange},
                {52, "-1"},       {109, code},       {53, plat::Utf8ToCp950(name)},
                {197, classText}, {128, orderTypes}, {129, trustTypes},
                {67, "1"},        {90, "1"}};
    }

    // The order server's records, found as the form finds them.
    static records::SymbolRecord* OrderSymbol(std::uint16_t exchange, const char* code)
    {
        records::TSymbolKey key{};
        key.exc = exchange;
        key.sexc = 0xFFFF;
        records::PutField(key.sno, code);
        return brokerlink::FindOrderSymbol(&key);
    }
};

} // namespace padtest
