// The emerging stocks' quote link of the OTC windows' tests (BrokerPick, CounterDetail,
// CounterMarket): DeskApi registered with a host window that answers the root and folder questions,
// PriceLink bound from the root's CommonLib, logged in to the loopback test quote server, which
// then sends two emerging stocks (6488 with five recommending brokers B1 to B5, 7777 with C1) and a
// listed stock (2330). A base of the fixtures; call OpenOtcLink through ASSERT_NO_FATAL_FAILURE and
// CloseOtcLink at the end.
#pragma once

#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/quotenotices.h"
#include "common/net/connectmanager.h"
#include "common/records/boardrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "testsupport/quotelink.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace otctest {

using plat::test::PumpUntil;
using plat::test::QuoteServer;

inline std::string Big5(const char* utf8)
{
    return plat::Utf8ToCp950(utf8);
}

class OtcQuoteLink : protected plat::test::QuoteLink {
protected:
    void OpenOtcLink()
    {
        ASSERT_TRUE(root.CopyFromBuildRoot("CommonLib/DeskApi.so"));
        ASSERT_TRUE(root.CopyFromBuildRoot("CommonLib/PriceLink.so"));
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        host = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
            switch (msg) {
            case deskapi::VNTR_ROOTFOLDER:
                return reinterpret_cast<LRESULT>(root.Path().c_str());
            case deskapi::VNTR_FOLDER:
                folder = plat::AppFolder(static_cast<int>(l));
                if (!folder.empty() && folder.back() == '/')
                    folder.pop_back();
                return reinterpret_cast<LRESULT>(folder.c_str());
            default:
                return 0;
            }
        });
        deskApi = LoadLibrary((root.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_NE(0u, deskApi);
        registerHost = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(deskApi, "RegisterDeskHost"));
        ASSERT_NE(nullptr, registerHost);
        registerHost(host);

        server.ServeLogins({});
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(root.Path(), server));
        std::string frames =
            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=1,exc=1,sexc=4,sno=6488,flag=1,name=" + Big5("環球晶") + ",") +
            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=1,exc=1,sexc=4,sno=7777,flag=1,name=OTC2,") +
            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=1,exc=1,sexc=0,sno=2330,flag=1,name=TSMC,") +
            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=-1,exc=1,xtime=20260310080000,");
        // The brokers of 6488: five, each with its directory line.
        const char* names[] = {"元大", "富邦", "凱基", "群益", "永豐"};
        for (int i = 0; i < 5; ++i)
            frames += QuoteServer::TextFrame(1, "0", 9, 18,
                                             "cnt=1,exc=1,sexc=4,sno=6488,qsid=B" + std::to_string(i + 1) +
                                                 ",idna=" + Big5(names[i]) + ",trdppl=P" + std::to_string(i + 1) +
                                                 ",trdtel=02-000" + std::to_string(i + 1) + ",udate=20260101,");
        frames += QuoteServer::TextFrame(1, "0", 9, 18, "cnt=1,exc=1,sexc=4,sno=7777,qsid=C1,idna=C1,udate=20260101,");
        frames += QuoteServer::TextFrame(1, "0", 9, 18, "cnt=-1,xtime=20260310,");
        ASSERT_TRUE(server.Send(frames));
        ASSERT_TRUE(PumpUntil([&] {
            records::TSymbolKey key{1, 4, "6488"};
            return FindQuote(1, 4, "6488") && FindQuote(1, 4, "7777") && FindQuote(1, 0, "2330") &&
                pricelink::FindOtcSymbol(&key);
        }));
    }

    void CloseOtcLink()
    {
        CloseQuoteLink();
        if (registerHost)
            registerHost(0);
        if (deskApi)
            FreeLibrary(deskApi);
        DestroyWindow(host);
        unsetenv("XDG_CONFIG_HOME");
    }

    static records::TQuoteSymbolRecord* FindQuote(std::uint16_t exc, std::uint16_t sexc, const char* code)
    {
        records::TSymbolKey key{exc, sexc, {}};
        std::strcpy(key.sno, code);
        return pricelink::FindSymbol(&key);
    }

    // The broker quote record of a broker of an emerging stock; null when it has none yet.
    static records::TBrokerQuote* FindBrokerQuote(const char* code, const std::string& id)
    {
        records::TSymbolKey key{1, 4, {}};
        std::strcpy(key.sno, code);
        records::TRecommendSymbol* otc = pricelink::FindOtcSymbol(&key);
        if (!otc)
            return nullptr;
        // The link adds brokers under the record fields lock, as the windows read them.
        return UnderFieldsLock([&]() -> records::TBrokerQuote* {
            for (auto& line : otc->Brokers)
                if (line.Line.rfind(id + "=", 0) == 0)
                    return line.Quote;
            return nullptr;
        });
    }

    plat::test::TempAppRoot root;
    QuoteServer server;
    HWND host = 0;
    HMODULE deskApi = 0;
    HWND (*registerHost)(HWND) = nullptr;
    std::string folder;
};

} // namespace otctest
