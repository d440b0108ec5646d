// The panel services that the order road, the window messages and the account notices call.
// Each does the least its callers rely on; the panels' own groups fill them in. Also what the
// complex and foreign option panels' handlers need of this form.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/ordersymbolresolver.h"
#include "modules/tradepad/orderproductlists.h"
#include "modules/tradepad/orderformsync.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/quantityedits.h"
#include "modules/tradepad/orderformcombos.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/forms/bitbtncolorhook.h"
#include "common/forms/synclist.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderform.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "modules/tradepad/panelclear.h"

#include <cstring>

namespace {

// Connects the shared complex and foreign option panels to this form through two adapter classes,
// and checks the price of an initial public offering before an order. The panels call the services
// interface, and each adapter passes the call on to the form's groups for symbols, quantities,
// colours and linked windows. The adapters hold the form by reference and no state of their own,
// so the form must outlive them. The two Make functions create them and give ownership to the
// caller.
bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

class TFormComplexServices final : public orderpanels::TComplexOptionServices {
public:
    explicit TFormComplexServices(TTAccountForm& form) : form_(form) { }

    bool OnLine() const override { return OrderLinkOnLine(); }
    void FillStrategyNames(TComboBox* box) override { form_.FOptionTab->FillStrategyNames(box); }
    void FillConditions(TComponent* sender) override { form_.FOptionTab->FillOptionConditions(sender); }
    void SetupStrategyLegs(TComponent* sender) override { form_.FOptionTab->SetupStrategyLegs(sender); }
    void EntriesChanged() override { form_.FSideButtons->OwnerCaption.NotifyOwnerCaption(3); }
    TColor SideColor(int side) override { return form_.FSideButtons->GetSideColor(side, false); }
    TColor ListSideColor(TComboBox* combo) override { return form_.FSideButtons->GetComboSideColor(combo); }
    // Leg colours belong on screen only while the option page is active with its combination mode
    // chosen; otherwise they would paint over the simple panel's side colour.
    bool LegColorsShown() override { return form_.ActivePageNumber() == 3 && !form_.RadioButtonSimple->Checked(); }
    void PaintWindow(TColor secondLeg) override
    {
        // These panels are shared with the simple option mode, so the whole window follows the
        // second leg's colour.
        for (TPanel* panel : {form_.PanelOptComplex, form_.Panel3, form_.Panel4, form_.PanelButton})
            panel->SetColor(secondLeg);
        if (form_.CfgCover->GetTradePadUIStyle() != 1)
            form_.Panel5->SetColor(secondLeg);
        // Copied after Panel5 has been settled: in style 1 Panel5 is left alone and the account
        // panel keeps matching it.
        form_.PanelAccount->SetColor(form_.Panel5->Color());
        form_.PageControl1->repaint();
    }
    void FitLegList(TComboBox* box) override { TOptionTab::FitStrikeBoxFont(box); }
    bool ComposeLegSymbol(TComboBox* month, TComboBox* callPut, TComboBox* strike, std::string& code) override
    {
        // Both legs take their product from ComboBox500; only month, call or put, and strike
        // differ between calls.
        return form_.FSymbolResolver->ComposeOptionLegSymbol(form_.ComboBox500, month, false, code, callPut, strike);
    }
    void ProductQuantity() override
    {
        // The flag must be raised before SetDefaultQuantity runs, so that a clear does not have
        // its quantity replaced by the product's default.
        if (form_.FPanelClear->FClearing)
            form_.FPanelClear->FKeepQuantityOnce = true;
        form_.FQuantities->SetDefaultQuantity(form_.Edit501);
    }
    void ProductTaken() override
    {
        // The quantity's change handler runs first, with the form as sender; then the sync group
        // hears of the new symbol.
        form_.FQuantities->Caps.Edit501Change(&form_);
        form_.FSync->SymbolChanged();
    }

private:
    TTAccountForm& form_;
};

// The market kind of option exchanges in the exchange-information records.
constexpr std::uint8_t kOptionMarketKind = 16;

class TFormForeignOptionServices final : public orderpanels::TForeignOptionServices {
public:
    explicit TFormForeignOptionServices(TTAccountForm& form) : form_(form) { }

    bool OnLine() const override { return OrderLinkOnLine(); }
    // Lends the list owned by the foreign futures tab. The caller must not free it, and it may be
    // null when the tab holds none.
    const std::vector<void*>* Categories() override { return form_.FForeignFuturesTab->ExchangeCategories.get(); }
    bool ConditionAdmitted(int bit) override { return form_.CfgCover->TestOptOrdConditionMode(bit); }
    void ListContracts(records::TExchCateData* product, std::vector<void*>& contracts,
                       std::vector<std::string>& months) override
    {
        form_.FProductLists->ListCategoryContracts(product, kOptionMarketKind, contracts, months);
    }
    void StrikeTaken() override { form_.FQuantities->KeepQuantityWhileClearing(); }
    void ContractChosen(records::SymbolRecord* contract) override
    {
        // SyncDepth above 0 means the contract was put there by a linked window or a tab change;
        // sending it out again would echo it back.
        if (contract && form_.CfgCover->GetSync() && form_.FSync->SyncDepth == 0 && form_.FSync->SyncOut) {
            // The outgoing list is reused, so it is emptied first; otherwise items from an earlier
            // broadcast would go out again.
            form_.FSync->SyncOut->ClearData();
            form_.FSync->SyncOut->AddData(0, sizeof contract->Key, &contract->Key);
            form_.FSync->SyncOut->Broadcast();
        }
        // The default quantity is set even when no contract was found or linking is off.
        form_.FQuantities->SetDefaultQuantity(form_.edt601);
    }
    void MarketPriceCondition(TEdit* price, TComboBox* conditions) override
    {
        form_.FCombos->ForceIocForMarketPrice(price, conditions);
    }
    void ShowPressedSide(int side) override
    {
        // The side buttons' hooks follow the stock, futures and option pairs: slots 8 to 11.
        const TColor pressed = static_cast<TColor>(140 | (140 << 8) | (140 << 16));
        // Side 2, for example, darkens slot 10 and returns 8, 9 and 11 to the normal face. A side
        // outside 0 to 3 releases all four.
        for (int i = 0; i < 4; ++i)
            if (form_.FSideButtons->SideButtonHooks[8 + i])
                form_.FSideButtons->SideButtonHooks[8 + i]->SetColor(i == side ? pressed : clBtnFace);
    }
    void PaintSide(int side) override
    {
        // The panel can report a side while another page is in front; that page's colours must
        // stay.
        if (form_.ActivePageNumber() == 5)
            form_.PaintPanelsBySide(form_.pnlINTOPT, side);
    }

private:
    TTAccountForm& form_;
};

} // namespace

std::unique_ptr<orderpanels::TComplexOptionServices> TTAccountForm::MakeComplexServices(TTAccountForm& form)
{
    // The form is kept by reference, so the returned object must be destroyed before the form is.
    return std::make_unique<TFormComplexServices>(form);
}

std::unique_ptr<orderpanels::TForeignOptionServices> TTAccountForm::MakeForeignOptionServices(TTAccountForm& form)
{
    return std::make_unique<TFormForeignOptionServices>(form);
}

// Returns false only for an offering priced at a zero offset, after telling the user. Whatever
// cannot be checked, such as a missing ticket, an unknown symbol or no bookkeeping link, returns
// true and lets the order go on.
bool TTAccountForm::CheckPublicOfferingPrice(TOrderForm* ticket, records::SymbolRecord** orderSymbol)
{
    // The order symbol of the ticket, handed out for a scale order; an initial public offering
    // refuses a zero offset.
    if (orderSymbol)
        *orderSymbol = nullptr;
    // A code as long as the key's field is turned away too: one byte must remain for the ending
    // zero, which the zeroed key supplies.
    if (!ticket || !brokerlink::FindOrderSymbol || ticket->Symbol.size() >= sizeof(records::TSymbolKey::sno))
        return true;
    records::TSymbolKey key{};
    key.exc = static_cast<std::uint16_t>(ticket->Exchange);
    key.sexc = static_cast<std::uint16_t>(ticket->SubExchange);
    std::memcpy(key.sno, ticket->Symbol.c_str(), ticket->Symbol.size());
    records::SymbolRecord* symbol = brokerlink::FindOrderSymbol(&key);
    // Handed out before the offering check, so the caller gets the symbol whichever way the check
    // ends, or null if none was found.
    if (orderSymbol)
        *orderSymbol = symbol;
    // Has to come before BookKeepLink is read, since the link may not have been set up yet.
    EnsureBookKeep();
    if (!symbol || !BookKeepLink || !BookKeepLink->IsInitialPublicOffering(symbol))
        return true;
    // An offering's price is an offset from its reference: none at all is no price.
    const std::string price = ticket->Price.bytes;
    // The whole text is compared, sign included: "+0" and "-0" are refused, while "+5" or a plain
    // "0" passes.
    if (price != "+0" && price != "-0")
        return true;
    ShowOrderBox(LanguageText(175), LanguageText(31170), MB_OK | MB_ICONWARNING, false);
    return false;
}
