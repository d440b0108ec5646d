// Order composition: the order-information record of the active tab, with the entry checks of
// its market, handed to the order data store to fill the ticket. This source holds the entry
// point (each product tab composes its own order, orderpanels::TProductTab), the entry routines
// (sides, quantities, holder) and the emerging panel;
// accountform_compose_derivatives.cpp the futures and option panels, accountform_compose_foreign.cpp
// the foreign ones.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/emergingtab.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/composeslots.h"
#include "modules/tradepad/shared/emergingpanel.h"

#include "common/base/utilityroutines.h"
#include "common/bindings/bookkeepinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/records/codepagetext.h"
#include "common/records/orderinforecord.h"
#include "common/records/orderrecords.h"

#include "components/controls/pages.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace compose;
using records::FieldString;

namespace {

// What the panels' composing asks of the form.
class TFormComposeWindow final : public orderpanels::TComposeWindow {
public:
    explicit TFormComposeWindow(TTAccountForm& form) : form_(form) { }

    std::string Text(std::int32_t number) override { return form_.LanguageText(number); }
    int ShowBox(const std::string& text, const std::string& caption, UINT flags, bool quiet) override
    {
        return form_.ShowOrderBox(text, caption, flags, quiet);
    }
    // This window's questions outside continuous trading belong to no window.
    int AskAlone(const std::string& text, const std::string& caption, UINT flags) override
    {
        return MessageBox(0, text.c_str(), caption.c_str(), flags | MB_TOPMOST);
    }
    std::string SetupValues(BYTE kind, const char* key) override
    {
        form_.EnsureBookKeep();
        return form_.BookKeepLink ? form_.BookKeepLink->GetOrderSetupValues(kind, key) : std::string();
    }
    records::AccountRecord* User() override
    {
        TComboBox* users = form_.ComboBox2;
        return users && users->ItemIndex() >= 0 ? reinterpret_cast<records::AccountRecord*>(users->Tag()) : nullptr;
    }

private:
    TTAccountForm& form_;
};

} // namespace

orderpanels::TComposeWindow& TTAccountForm::ComposeWindow()
{
    if (!composeWindow_)
        composeWindow_ = std::make_unique<TFormComposeWindow>(*this);
    return *composeWindow_;
}

std::string TTAccountForm::FillText(const std::string& text, std::initializer_list<FormatArg> args)
{
    return orderpanels::FillText(text, args);
}

bool TTAccountForm::PutOrderText(char* slot, std::size_t size, const std::string& text, const char* field)
{
    return orderpanels::PutText(ComposeWindow(), slot, size, text, field);
}

bool TTAccountForm::ComposeOrder(TOrderForm* ticket, records::AccountRecord* account, records::AccountPairRecord* pair)
{
    if (!ticket)
        return false;
    records::TOrderInfoRecord record;
    if (!FillOrderInfo(record, account, pair))
        return false;
    EnsureBookKeep();
    return bookkeep::TransOrderInfo && bookkeep::TransOrderInfo(ticket, &record);
}

bool TTAccountForm::FillOrderInfo(records::TOrderInfoRecord& record, records::AccountRecord* account,
                                  records::AccountPairRecord* pair)
{
    EnsureBookKeep();
    record = orderpanels::NewOrderRecord();
    record.Account = account;
    record.AccountPair = pair;
    orderpanels::TProductTab* tab = ProductTab(PageControl1 ? PageControl1->ActivePage() : nullptr);
    return tab && tab->Compose(ComposeWindow(), record);
}

orderpanels::TProductTab* TTAccountForm::ProductTab(TCustomTabSheetes* page) const
{
    if (!page)
        return nullptr;
    if (page == TabSheet1 || page == TabSheet7)
        return FStockTab.get();
    if (page == TabSheet5)
        return FEmergingTab.get();
    if (page == TabSheet2)
        return FFuturesTab.get();
    if (page == TabSheet3)
        return FOptionTab.get();
    if (page == TabSheet4)
        return FForeignFuturesTab.get();
    if (page == TabSheet6)
        return FForeignOptionTab.get();
    return nullptr;
}

// ---- entry routines ----

bool TTAccountForm::GetSideCode(std::int32_t index, std::string& text)
{
    return orderpanels::SideCode(ComposeWindow(), index, text);
}

bool TTAccountForm::GetOptionSideCode(std::int32_t index, std::string& text)
{
    return orderpanels::OptionSideCode(ComposeWindow(), index, text);
}

bool TTAccountForm::GetComboSideCode(TComboBox* combo, std::string& text)
{
    // The messages count the legs from 1, as the trader sees them: the second leg's lists are
    // the second, every other list is the first.
    const int leg = combo && (combo == ComboBox521 || combo == cbx721) ? 2 : 1;
    const int index = combo ? combo->ItemIndex() : -1;
    if (index < 0) {
        ShowOrderBox(FillText(LanguageText(20032), {leg}), LanguageText(30178), MB_OK | MB_ICONWARNING, false);
        return false;
    }
    // A leg row carries its side code ("B" with "買", "S" with "賣").
    if (const auto* row = static_cast<const TCodeRow*>(combo->SelectedObject())) {
        const std::string code = records::FieldString(row->Code);
        if (code == "B" || code == "S") {
            text = code;
            return true;
        }
    }
    // Without a row, the shown word: the language's buy and sell words (the form's own words
    // when it has none) or the leg lists' short words.
    std::string buy = LanguageText(3638);
    std::string sell = LanguageText(30179);
    if (buy.empty())
        buy = "買進";
    if (sell.empty())
        sell = "賣出";
    const std::string shown = combo->Text();
    if (shown == buy || shown == "買") {
        text = "B";
        return true;
    }
    if (shown == sell || shown == "賣") {
        text = "S";
        return true;
    }
    text = "U";
    ShowOrderBox(FillText(LanguageText(20030), {leg}), LanguageText(30177), MB_OK | MB_ICONWARNING, false);
    return false;
}

bool TTAccountForm::CheckDerivativeQuantity(TEdit* edit, char market, std::string& text)
{
    EnsureBookKeep();
    if (!edit)
        return false;
    std::string key;
    long fallback = 0;
    const auto variantOf = [](records::ProductRecord* product) {
        return product ? TAdvSymInfo(product).GetVariant() : 0;
    };
    if (market == 'T') {
        records::ProductRecord* product = nullptr;
        if (edit == Edit101A && ComboBox102)
            product = TOrdSym(static_cast<records::SymbolRecord*>(ComboBox102->SelectedObject())).GetAdvSymInfoRecord();
        else if (edit == Edit101B && ComboBox102B)
            product = static_cast<records::ProductRecord*>(ComboBox102B->SelectedObject());
        key = variantOf(product) == 6 ? "T1" : "T";
        fallback = key == "T1" ? 499 : 100;
    } else if (market == 'O') {
        records::ProductRecord* product = nullptr;
        if (edit == Edit201 && ComboBox200)
            product = static_cast<records::ProductRecord*>(ComboBox200->SelectedObject());
        else if (edit == Edit501 && ComboBox500)
            product = static_cast<records::ProductRecord*>(ComboBox500->SelectedObject());
        key = variantOf(product) == 2 ? "O1" : "O";
        fallback = key == "O1" ? 499 : 200;
    } else if (market == 'S') {
        key = "S";
        fallback = CfgCover ? CfgCover->GetFMaxSize() : 0;
    } else {
        return false;
    }
    long limit = 0;
    const std::string limitText = BookKeepLink ? BookKeepLink->GetOrderSetupValues(1, key.c_str()) : std::string();
    if (!orderpanels::SetUpNumber(limitText, limit) || (market != 'S' && limit < 0))
        limit = fallback;
    const long quantity = orderpanels::EditNumber(edit, -999);
    if (quantity < 1 || quantity > limit)
        return orderpanels::RefuseQuantity(ComposeWindow(), edit, limit, 30185, false);
    text = plat::Utf8ToCp950(edit->Text());
    return true;
}

bool TTAccountForm::CheckPriceEntry(TComboBox* mode, TComboBox* symbol, TEdit* price, TEdit* quantity)
{
    // The single-order amount limit of the order set-up (MaxAmount), for whole shares of the
    // regular session only.
    constexpr BYTE ItemMaxAmount = 10;
    EnsureBookKeep();
    if (!BookKeepLink || !mode || !symbol || !price || !quantity)
        return true;
    const TSetupValue enabled = BookKeepLink->GetOrderSetupData(ItemMaxAmount, 4);
    const bool* on = std::get_if<bool>(&enabled);
    if (!on || !*on)
        return true;
    const auto* row = static_cast<const TCodeRow*>(mode->SelectedObject());
    if (mode->ItemIndex() < 0 || !row || row->Code[0] != 'C')
        return true;
    const long long limit = StrToIntDef(Trim(BookKeepLink->GetOrderSetupValues(ItemMaxAmount, "X")), 0);
    const long long lots = StrToIntDef(Trim(quantity->Text()), -1);
    auto* orderSymbol = reinterpret_cast<records::SymbolRecord*>(symbol->Tag());
    const TOrdSym ordSym(orderSymbol);
    double value = 0;
    const std::string priceText = Trim(price->Text());
    char* end = nullptr;
    errno = 0;
    const double number = priceText.empty() ? 0 : std::strtod(priceText.c_str(), &end);
    if (!priceText.empty() && end && *end == '\0' && errno == 0) {
        value = number;
    } else if (orderSymbol) {
        if (priceText == "漲停" || priceText == "市價")
            value = ordSym.GetCeiling();
        else if (priceText == "平盤")
            value = ordSym.GetReferencePrice();
        else if (priceText == "跌停")
            value = ordSym.GetFloor();
    }
    // In 64 bits: a large lot count times a whole-share unit and a price overflows 32.
    const auto amount =
        static_cast<long long>(static_cast<double>(ordSym.GetTradeUnit()) * static_cast<double>(lots) * value);
    if (limit == 0 || amount <= limit)
        return true;
    const std::string text = FillText(LanguageText(172), {FormatIntWithCommas(static_cast<long>(limit)).c_str()});
    ShowOrderBox(text, LanguageText(173), MB_OK | MB_ICONWARNING, true);
    if (quantity->isVisible() && quantity->isEnabled())
        quantity->SetFocus();
    return false;
}

// ---- emerging stock ----

orderpanels::TEmergingPanel TTAccountForm::EmergingPanel() const
{
    orderpanels::TEmergingControls controls;
    controls.LotKind = cbbShare1;
    controls.Symbol = cbbName1;
    controls.Quantity = edtUnit1;
    controls.Price = edtPrice1;
    controls.Holder = cbbHolder1;
    return orderpanels::TEmergingPanel(controls, CfgCover ? CfgCover->GetNTCMode() : 0);
}
