// The strategy engine on a tape of trades from the loopback quote server: PriceLink bound from the
// root as the ladder binds it, the symbol and its tick table sent by the server, the engine's tick
// history opened through OpenHistData and filled by the server's real-time trades.
#include "modules/ladderpro/strategy/quoteflusher.h"

#include "common/base/routinelog.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/hostservices.h"
#include "common/quotes/histdata.h"
#include "common/records/quoterecords.h"
#include "common/records/storerecords.h"
#include "platform/core/datetime.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "testsupport/quotelink.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace tickstape_test {

namespace {

using plat::test::PumpUntil;
using plat::test::QuoteServer;

class TickTape : public ::testing::Test, protected plat::test::QuoteLink {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.CopyFromBuildRoot("CommonLib/DeskApi.so"));
        ASSERT_TRUE(root.CopyFromBuildRoot("CommonLib/PriceLink.so"));
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        host = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
            if (msg == deskapi::VNTR_ROOTFOLDER)
                return reinterpret_cast<LRESULT>(root.Path().c_str());
            if (msg == deskapi::VNTR_FOLDER) {
                folder = plat::AppFolder(static_cast<int>(l));
                if (!folder.empty() && folder.back() == '/')
                    folder.pop_back();
                return reinterpret_cast<LRESULT>(folder.c_str());
            }
            return 0;
        });
        deskApi = LoadLibrary((root.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_NE(0u, deskApi);
        registerHost = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(deskApi, "RegisterDeskHost"));
        ASSERT_NE(nullptr, registerHost);
        registerHost(host);

        plat::test::QuoteLoginScript script;
        script.exchanges = {2};
        server.ServeLogins(script);
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(root.Path(), server));
        // The futures symbol, then its tick table: 0.1 below 100, 0.5 from there, one decimal.
        const std::string frames =
            QuoteServer::TextFrame(2, "0", 9, 16, "cnt=1,exc=2,sexc=3,sno=TXFA7,flag=1,name=TXF,prctp=1,") +
            QuoteServer::TextFrame(2, "0", 9, 16, "cnt=-1,exc=2,xtime=20260310080000,") +
            QuoteServer::TextFrame(
                2, "0", 9, 12,
                "exc=2,prctp=1,dp=1,sd=20050101,ed=99991231,fmtprc=0.0:100.0:0.1|100.0:99999999:0.5|,"
                "cmt=index,") +
            QuoteServer::TextFrame(2, "0", 9, 12, "exc=2,xtime=20260310080000,");
        ASSERT_TRUE(server.Send(frames));
        ASSERT_TRUE(PumpUntil([&] {
            record = Find();
            return record && record->Relation && UnderFieldsLock([&] { return record->Relation->TickSize != nullptr; });
        }));

        logPath = root.Write("Log/002_SUN_PointExpertForm.log", "");
        ASSERT_TRUE(log.SwitchFile(logPath, true));
        owner = plat::CreateMessageTarget([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
        flusher = std::make_unique<TQuoteFlusher>(owner, &log);
        flusher->OnTrigger = [this](TFlushSetting& s) {
            sent.push_back(s.Number + ":" + std::to_string(s.State) + ":" + s.Condition(s.State).ReachedPriceText);
            return true;
        };
    }

    void TearDown() override
    {
        flusher.reset();
        if (owner)
            DestroyWindow(owner);
        CloseQuoteLink();
        if (registerHost)
            registerHost(0);
        if (deskApi)
            FreeLibrary(deskApi);
        DestroyWindow(host);
        unsetenv("XDG_CONFIG_HOME");
    }

    static records::TQuoteSymbolRecord* Find()
    {
        records::TSymbolKey key{2, 3, {}};
        std::strcpy(key.sno, "TXFA7");
        return pricelink::FindSymbol(&key);
    }

    records::THistRecord* History() const
    {
        return record && record->Relation ? static_cast<records::THistRecord*>(record->Relation->HistData) : nullptr;
    }

    // One trade (price in tenths) from the server; waits until the store holds it in the
    // history, then hands the notice to the engine as the ladder does.
    void Trade(std::uint32_t time, std::uint32_t tenths, std::uint32_t volume)
    {
        const auto f = [](int id, std::uint32_t v) { return QuoteServer::Field(id, v); };
        // Counted as a window counts it (under the history lock), the volume read under the
        // fields lock: the link's frame thread writes both as the trade comes.
        const auto count = [this] { return History() ? THistData(History()).GetCount() : 0; };
        const int before = count();
        ASSERT_TRUE(server.Send(
            QuoteServer::RealTimeFrame(2, "TXFA7", 1, f(15, time) + f(4, tenths) + f(10, 1) + f(8, volume))));
        ASSERT_TRUE(PumpUntil([&] {
            return UnderFieldsLock([&] { return record->VOLUME == volume; }) && count() > before;
        })) << time;
        flusher->CheckPrice(record);
    }

    std::vector<std::string> Lines() const
    {
        const std::string text = root.Read("Log/002_SUN_PointExpertForm.log");
        std::vector<std::string> lines;
        for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(text.substr(at, end - at));
        return lines;
    }

    static TFlushSetting Touch(char side, std::uint8_t op, double price, const char* text)
    {
        TFlushSetting s;
        s.Kind = skTouch;
        s.ProductClass = 'T';
        s.TradeType = '9';
        s.Quantity = 1;
        s.Cond1.Operator = op;
        s.Cond1.TriggerPrice = price;
        s.Cond1.TriggerPriceText = text;
        s.Cond1.Side = side;
        return s;
    }

    plat::test::TempAppRoot root;
    QuoteServer server;
    HWND host = 0;
    HWND owner = 0;
    HMODULE deskApi = 0;
    HWND (*registerHost)(HWND) = nullptr;
    std::string folder;
    records::TQuoteSymbolRecord* record = nullptr;
    std::string logPath;
    TLogFile log;
    std::unique_ptr<TQuoteFlusher> flusher;
    std::vector<std::string> sent;
};

TEST_F(TickTape, TouchOcoAndMovingStopOnTheServersTrades)
{
    flusher->SetSymbol(record); // no trade yet: the first notice only sets the mark
    ASSERT_NE(nullptr, History());
    EXPECT_EQ(-1, flusher->VolumeMark());
    flusher->AddSetting(Touch('B', opGreaterEqual, 100.5, "100.5")); // A
    TFlushSetting oco = Touch('S', opGreaterEqual, 102, "102.0"); // B
    oco.Kind = skOco;
    oco.Cond2.Operator = opLessEqual;
    oco.Cond2.TriggerPrice = 99.5;
    oco.Cond2.TriggerPriceText = "99.5";
    oco.Cond2.Side = 'S';
    flusher->AddSetting(oco);

    ASSERT_NO_FATAL_FAILURE(Trade(90000, 1010, 10)); // passed A's level before the engine looked
    EXPECT_EQ(10, flusher->VolumeMark());
    EXPECT_TRUE(sent.empty());
    const std::vector<std::string> first = Lines();
    ASSERT_FALSE(first.empty());
    EXPECT_NE(std::string::npos, first.back().find("<執行洗價><避開第一次註冊即時價不洗><90000, 101.0"))
        << first.back();

    ASSERT_NO_FATAL_FAILURE(Trade(90001, 1004, 11));
    EXPECT_TRUE(sent.empty()) << "100.4 is below 100.5";
    ASSERT_NO_FATAL_FAILURE(Trade(90002, 1005, 12));
    EXPECT_EQ((std::vector<std::string>{"A:1:100.5"}), sent);

    // A long's moving stop of 5 ticks below the last trade, across the 100 band: 100.5 to 99.6.
    TFlushSetting holder;
    flusher->AddMovingClose(holder, 5, 0, pkMarket, 1, '0', 'T', 'S'); // C
    EXPECT_EQ("99.6", flusher->FindSetting("C")->Cond2.TriggerPriceText);
    ASSERT_NO_FATAL_FAILURE(Trade(90003, 1020, 13)); // B's first condition; C follows to 102.0 - 5 ticks
    EXPECT_EQ("B:1:102.0", sent.back());
    EXPECT_EQ("99.9", flusher->FindSetting("C")->Cond2.TriggerPriceText);
    ASSERT_NO_FATAL_FAILURE(Trade(90004, 995, 14)); // B's second condition never goes; C fires
    EXPECT_EQ((std::vector<std::string>{"A:1:100.5", "B:1:102.0", "C:2:99.5"}), sent);

    // A new session of the exchange: trades with a lower volume count again.
    flusher->AddSetting(Touch('S', opLessEqual, 99, "99.0")); // D
    flusher->ResetSession(2);
    ASSERT_NO_FATAL_FAILURE(Trade(150000, 990, 1)); // the night session starts its volume again
    EXPECT_EQ("D:1:99.0", sent.back());
}

} // namespace

} // namespace tickstape_test
