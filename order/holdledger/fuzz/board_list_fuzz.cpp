// Arbitrary board files read back by HoldLedger: whatever the quote board's folder holds, reading
// the position board must never crash and never list a symbol the look-ups did not give.
#include "testsupport/fuzzfolder.h"
#include "order/holdledger/reserveddata.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"

#include "platform/core/atomicfile.h"
#include "platform/ui/messagebox.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::string g_root;
records::TQuoteSymbolRecord g_quotes[2];
records::TOrderLoginRecord g_first{};

const char* Root()
{
    return g_root.c_str();
}

records::TQuoteSymbolRecord* FindQuote(const records::TSymbolKey* key)
{
    for (auto& quote : g_quotes)
        if (quote.Key.exc == key->exc && std::strncmp(quote.Key.sno, key->sno, sizeof key->sno) == 0)
            return &quote;
    return nullptr;
}

records::SymbolRecord* FindOrder(const records::TSymbolKey*)
{
    static char known;
    return reinterpret_cast<records::SymbolRecord*>(&known);
}

records::TOrderLoginRecord* First()
{
    return &g_first;
}

CReservedData& Object()
{
    static std::unique_ptr<CReservedData> object = [] {
        g_root = fuzzfolder::Make("board_list_fuzz_") + "/";
        std::filesystem::create_directories(g_root + "ChildForms/TickerWall/AllBoard");
        plat::SetMessageBoxAnswerer([](const plat::MessageBoxInfo&) { return 1; });
        deskapi::GetAppRootDir = &Root;
        pricelink::FindSymbol = &FindQuote;
        brokerlink::FindOrderSymbol = &FindOrder;
        brokerlink::OrderFirstAccount = &First;
        std::snprintf(g_first.CompanyCode, sizeof g_first.CompanyCode, "9A95");
        std::snprintf(g_first.AccountNo, sizeof g_first.AccountNo, "0011223");
        g_first.LoginKind = 'S';
        g_quotes[0].Key.exc = 1;
        std::snprintf(g_quotes[0].Key.sno, sizeof g_quotes[0].Key.sno, "2330");
        g_quotes[1].Key.exc = 16;
        std::snprintf(g_quotes[1].Key.sno, sizeof g_quotes[1].Key.sno, "2TXO");
        return std::make_unique<CReservedData>();
    }();
    return *object;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CReservedData& object = Object();
    plat::WriteFileAtomic(g_root + "ChildForms/TickerWall/AllBoard/9A950011223.ini",
                          std::string(reinterpret_cast<const char*>(data), size));
    TQuoteList list;
    object.LoadBoardList(list);
    if (list.size() > 2)
        std::abort();
    for (auto* record : list)
        if (record != &g_quotes[0] && record != &g_quotes[1])
            std::abort();
    return 0;
}
