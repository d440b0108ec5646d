// The price words of the batch-add function ("漲停", "平盤", "跌停") on the stock tabs.
#include "modules/tradepad/orderformbatch.h"
#include "modules/tradepad/shared/stocktab.h"
#include "platform/ui/form.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/messagebox.h"

#include <cstring>
#include <string>

namespace {

constexpr const char* LimitUpWord = "漲停";
constexpr const char* FlatWord = "平盤";
constexpr const char* LimitDownWord = "跌停";

// The trading mode of the stock panel when it is one whose exchange information answers for
// the batch words ('C', 'D', 'F' or 'L'); 0 otherwise.
char StockModeLetter(const std::string& code)
{
    if (code.size() != 1)
        return 0;
    return std::strchr("CDFL", code[0]) ? code[0] : 0;
}

bool IsNumber(const std::string& text)
{
    double value = 0;
    return !text.empty() && TryStrToFloat(text, value);
}

} // namespace

bool TOrderFormBatch::CheckBatchPrice(const std::string& price)
{
    if (!form_.CfgCover->GetShowVKNBatchMode())
        return true;
    TCustomTabSheetes* page = form_.PageControl1->ActivePage();
    const std::intptr_t tab = page ? page->Tag() : -1;
    if (tab != 0 && tab != 6) {
        ShowBatchPriceMessage(30712);
        return false;
    }
    const char letter = StockModeLetter(form_.FStockTab->SessionRowCode());
    records::ExchangeInfoRecord* exchange =
        letter && bookkeep::GetOrdExchange ? bookkeep::GetOrdExchange(letter, nullptr) : nullptr;
    if (!exchange)
        return false;
    if (IsNumber(Trim(price)) || exchange->SessionState == 1)
        return true;
    const std::string word = Trim(price);
    if (word == LimitUpWord || word == FlatWord || word == LimitDownWord) {
        ShowBatchPriceMessage(30714);
        return false;
    }
    return true;
}

void TOrderFormBatch::ResolvePriceKeyword(records::SymbolRecord* symbol, const std::string& text, std::string& out)
{
    out.clear();
    if (!form_.CfgCover->GetShowVKNBatchMode() || !symbol)
        return;
    const char letter = StockModeLetter(form_.FStockTab->SessionRowCode());
    records::ExchangeInfoRecord* exchange =
        letter && bookkeep::GetOrdExchange ? bookkeep::GetOrdExchange(letter, nullptr) : nullptr;
    if (!exchange || exchange->SessionState != 1 || !pricelink::FindSymbol)
        return;
    records::TQuoteSymbolRecord* quote = pricelink::FindSymbol(&symbol->Key);
    if (!quote)
        return;
    const std::string word = Trim(text);
    int field = -1;
    if (word == LimitUpWord)
        field = 43;
    else if (word == FlatWord)
        field = 5;
    else if (word == LimitDownWord)
        field = 44;
    if (field < 0)
        return;
    TSymbol quoteSymbol(quote);
    out = plat::Cp950ToUtf8(quoteSymbol.GetText(field).bytes);
}

void TOrderFormBatch::ShowBatchPriceMessage(int textNumber)
{
    if (form_.BookKeepLink && form_.BookKeepLink->GetErrMsgStatus())
        return;
    if (form_.BookKeepLink)
        form_.BookKeepLink->SetErrMsgStatus(1);
    ::MessageBox(form_.Window->Handle(), form_.LanguageText(textNumber).c_str(), form_.LanguageText(30713).c_str(),
                 MB_OK | MB_ICONWARNING | MB_TOPMOST);
    if (form_.BookKeepLink)
        form_.BookKeepLink->SetErrMsgStatus(0);
}
