// The order form's saved state: the [TRADECONTENTS] section that the host keeps in its view
// file. Written as UTF-8; a stream that is not UTF-8 is a view file of older versions, written
// in code page 950, and is read as that.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/orderformkeys.h"
#include "modules/tradepad/orderformaccounts.h"

#include "common/bindings/vantoroplatform.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/recordtypes.h"
#include "components/controls/pages.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "platform/core/utf8.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "modules/tradepad/orderformsync.h"
#include "modules/tradepad/savedstate.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* Section = "TRADECONTENTS";

bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        plat::DecodeUtf8(text, i);
        if (i == at + 1 && static_cast<unsigned char>(text[at]) >= 0x80)
            return false;
    }
    return true;
}

// The longest prefix of at most width bytes that ends on a UTF-8 character boundary.
std::string_view CutUtf8(std::string_view text, std::size_t width)
{
    if (text.size() <= width)
        return text;
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t next = i;
        plat::DecodeUtf8(text, next);
        if (next > width)
            break;
        end = i = next;
    }
    return text.substr(0, end);
}

// Copies a text into a field, zero-filled, keeping the field's last byte for the terminator; a
// zero byte inside the text ends it there.
template <std::size_t N>
void PutText(char (&field)[N], std::string_view text)
{
    std::memset(field, 0, N);
    const std::string_view cut = CutUtf8(text.substr(0, text.find('\0')), N - 1);
    std::memcpy(field, cut.data(), cut.size());
}

// The first character of a code; a code starts with an ASCII letter or digit, anything else
// (nothing, or the first byte of a wider character) gives 0.
} // namespace

void TTAccountForm::ExportParam(TStream* params)
{
    if (!params)
        return;
    params->SetSize(0);
    params->SetPosition(0);
    std::string text;
    WriteTradeContents(text);
    const std::string whole = "[TRADECONTENTS]\r\n" + text;
    params->WriteBuffer(whole.data(), static_cast<int>(whole.size()));
}

void TTAccountForm::WriteTradeContents(std::string& text)
{
    std::vector<std::string> lines;
    const auto add = [&lines](const char* key, const std::string& value) { lines.push_back(key + value); };
    const auto finish = [&lines, &text] {
        text.clear();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                text += "\r\n";
            text += lines[i];
        }
    };

    TCustomTabSheetes* page = PageControl1->ActivePage();
    const int pageIndex = page ? static_cast<int>(page->Tag()) : -1;
    add("ActivePageIndex=", std::to_string(pageIndex));
    add("Account=", ComboBox1->ItemIndex() >= 0 ? ComboBox1->ItemText(ComboBox1->ItemIndex()) : std::string());

    // The order symbol of the tab, when its entry resolved to one.
    records::SymbolRecord* tabSymbol = nullptr;
    if (orderpanels::TProductTab* tab = ProductTab(page)) {
        if (!tab->WriteState(lines, tabSymbol)) {
            finish();
            return;
        }
    }

    std::string symbol;
    std::string mainExchange = "1";
    std::string subExchange = "0";
    if (const records::TSymbolKey* quote = CurrentQuoteKey()) {
        symbol = savedstate::SymbolCode(*quote);
        if (quote->exc == 16 && !symbol.empty())
            symbol.erase(0, 1);
        mainExchange = std::to_string(quote->exc);
        subExchange = std::to_string(quote->sexc);
    } else if (tabSymbol) {
        symbol = savedstate::SymbolCode(tabSymbol->Key);
        mainExchange = std::to_string(tabSymbol->Key.exc);
        subExchange = std::to_string(tabSymbol->Key.sexc);
    }
    add("Symbol=", symbol);
    add("MExch=", mainExchange);
    add("SExch=", subExchange);
    add("HotKeyUse=", hotkeyHookOn_ ? "use" : "notwork");
    finish();
}

const records::TSymbolKey* TTAccountForm::CurrentQuoteKey() const
{
    return CurrentQuoteSymbol ? &CurrentQuoteSymbol->Key : nullptr;
}

void TTAccountForm::ImportParam(TStream* params)
{
    const bool hosted = Owner() && Owner()->Name().find("Vantoro") != std::string::npos;
    std::string bytes;
    // A view file's state is a few hundred bytes; anything beyond a megabyte is no state of ours.
    if (params && params->Size() > 0 && params->Size() <= (1 << 20)) {
        const std::int64_t size = params->Size();
        bytes.resize(static_cast<std::size_t>(size));
        params->SetPosition(0);
        bytes.resize(static_cast<std::size_t>(params->Read(bytes.data(), static_cast<int>(size))));
    }
    // A byte-order mark says UTF-8, but a file that then is none is read as the code page's, as
    // one without the mark: its texts must come out whole characters either way.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);
    if (!IsUtf8(bytes))
        bytes = plat::Cp950ToUtf8(bytes);

    if (!bytes.empty()) {
        TStringList lines;
        lines.SetText(bytes);
        TMemIniFile ini(std::string{});
        ini.SetStrings(&lines);
        const auto text = [&ini](const char* key) { return ini.ReadString(Section, key, std::string()); };
        const auto number = [&ini](const char* key, int fallback) { return ini.ReadInteger(Section, key, fallback); };

        TPendingTradeContents& s = PendingState;
        s.PageIndex = number("ActivePageIndex", -1);
        PutText(s.Account, text("Account"));
        s.MainExchange = static_cast<std::int16_t>(number("MExch", 1));
        s.SubExchange = static_cast<std::int16_t>(number("SExch", 65535));
        PutText(s.Symbol, text("Symbol"));
        s.Side = number("BSTYPE", 0);
        s.Quantity = number("Count", 1);
        const std::string price = text("Price");
        PutText(s.Price, price.empty() ? std::string("0") : price);
        switch (s.PageIndex) {
        case 0:
        case 6:
            s.StockTradeType = savedstate::FirstChar(text("StkTradeType"));
            s.StockOpenClose = savedstate::FirstChar(text("StkOpenCloseV1"));
            break;
        case 2:
            s.OrderType = savedstate::FirstChar(text("OrdType"));
            s.Condition = savedstate::FirstChar(text("FutOrdCondition"));
            s.FutCombine = savedstate::FirstChar(text("FutCombineOrd"));
            break;
        case 3:
            s.OptionType = number("OptionType", 0);
            if (s.OptionType != 0) {
                PutText(s.Symbol2, text("Symbol2"));
                s.Regulator = number("Regulator", 0) != 0 ? 1 : 0;
                s.OrderType = savedstate::FirstChar(text("OptOpenClose"));
                s.Condition = savedstate::FirstChar(text("Fordt"));
                s.OptCombine = savedstate::FirstChar(text("OptCombineOrd"));
                s.OptionStrategy = number("OptionStrategy", 0);
                s.Side2 = number("BSType2", 0);
            } else {
                s.OrderType = savedstate::FirstChar(text("OptOpenClose"));
                s.Condition = savedstate::FirstChar(text("Fordt"));
            }
            break;
        case 4:
            s.OrderType = savedstate::FirstChar(text("OrdType"));
            s.Condition = savedstate::FirstChar(text("Fordt"));
            s.StopType = number("TouchPriceType", 0);
            PutText(s.PriceDenominator, text("DenominatorPrice"));
            PutText(s.StopPrice, text("TouchPrice"));
            PutText(s.StopPriceDenominator, text("TouchPriceDenominator"));
            break;
        case 5:
            std::memset(s.Symbol, 0, sizeof s.Symbol);
            break;
        default:
            break;
        }

        if (hosted) {
            if (text("HotKeyUse") == "use") {
                if (!hotkeyHookOn_ && deskapi::OpenHotkeyNotice) {
                    const THotkeyHandler handler{&TTAccountForm::HotkeyHookProc, this};
                    hotkeyHookOn_ = deskapi::OpenHotkeyNotice(this, 0, &handler) != 0;
                }
            } else if (hotkeyHookOn_ && deskapi::CloseHotkeyNotice) {
                deskapi::CloseHotkeyNotice(this);
                hotkeyHookOn_ = false;
            }
        }
    }

    if (FAccounts->AccountPairs.empty()) {
        ++FSync->SyncDepth;
        FAccounts->ReloadAccountLists();
        --FSync->SyncDepth;
    }
}

void TTAccountForm::HotkeyHookProc(TWMKey* key, bool* handled, void* form)
{
    if (form)
        static_cast<TTAccountForm*>(form)->FKeys->SideHotKey(key, handled);
}
