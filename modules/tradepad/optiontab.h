// The single option tab's handlers of the order form: the product and strike changes, the option
// price edits (the complex and foreign option price edits share them), the strikes' list, both
// option panels' product groups, their condition boxes, the simple/complex switch and the
// strategies' legs (optiontab_conditions.cpp).
#pragma once

#include "common/forms/moduleroutines.h"
#include "modules/tradepad/shared/complexpanel.h"
#include "modules/tradepad/shared/producttab.h"

#include <cstdint>
#include <string>

class TComboBox;
class TComponent;
class TTAccountForm;

namespace records {
struct ProductRecord;
}

class TOptionTab final : public orderpanels::TProductTab {
public:
    explicit TOptionTab(TTAccountForm& form);

    // The single-option order, or the complex panel's two-leg order while it is chosen.
    bool Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r) override;
    // The tab's items the clear's mask names (orderpanels::TProductTab).
    void Clear(TClearCause cause, int mask) override;
    // A linked window's side, and where its price goes (orderpanels::TProductTab).
    TLinkedPriceEntry ApplyLinkedSide(std::int16_t side, char session, const records::TSymbolKey& key,
                                      const std::string& strike) override;
    // The tab's lines of the form's saved state (orderpanels::TProductTab).
    bool WriteState(std::vector<std::string>& lines, records::SymbolRecord*& symbol) override;

    // The product changed: its months (the month kept where the product lists it, the default
    // month after a clear), then the default quantity.
    void ComboBox200Change(TComponent* sender);
    // The strike changed: the caption, linked windows told of the contract the user chose, the
    // default quantity.
    void ComboBox213Change(TComponent* sender);
    // An option price edit changed (sender the simple, complex or foreign one): a new product's
    // reference prices, and a market word forces IOC on that edit's own condition box.
    void Edit202Change(TComponent* sender);
    void Edit202Enter(TComponent* sender);
    void Edit202Click(TComponent* sender);
    // The strikes of the chosen month, their box's font fitted, and the option conditions.
    void RefreshOptionStrikes(records::ProductRecord* product, bool flag);
    // The simple and complex panels' products by their group boxes (index, stock, night), the
    // first of each chosen.
    void FillOptionProductGroups();
    // A strike or leg box's font, small enough for its every item to show whole.
    static void FitStrikeBoxFont(TComboBox* box);

    // ---- conditions, the simple/complex switch and the strategies' legs ----
    // The condition boxes of both option panels (the complex type box as sender refills only the
    // complex one; a button, or no sender, fills the simple box only while it is empty).
    void FillOptionConditions(TComponent* sender);
    // The simple (Tag 0) or complex (Tag 1) panel shown, the month and strike carried over.
    void RadioButtonSimpleClick(TComponent* sender);
    // The month and strike carried into the simple (0) or complex (1) panel; no change events.
    void RestoreOptionSelection(std::int32_t mode, const std::string& month, const std::string& strike);
    // The strategy names of a strategy box.
    void FillStrategyNames(TComboBox* box);
    // The leg boxes and leg rules of the chosen strategy.
    void SetupStrategyLegs(TComponent* sender);

    records::ProductRecord* LastOptionProduct = nullptr;
    bool SwitchToOptionPending = false;
    // The strategy type whose leg template was read last.
    std::int32_t StrategyCode = 0;
    TItemList OptionSortList;

    std::map<std::int32_t, std::vector<std::int32_t>> StrategyTypes;
    // The leg rules of the strategies of a kind, by kind (SetupStrategyLegs).
    std::map<std::int32_t, std::vector<TAG_OPTPOLICY>> OptionPolicies;
    // The chosen product's live option contracts (order-link records, never freed here), and
    // the legs' symbols as last resolved.
    TItemList FOptionChain;
    void* FLegSymbol1 = nullptr;
    void* FLegSymbol2 = nullptr;
    TItemList CallContracts;
    TItemList PutContracts;
    // Set by the type change just before it runs the leg logic, which reads and clears it.
    bool FTypeChangePending = false;
    // The complex option panel, made with the controls: the table binds its kind, strategy, leg
    // and list handlers to it (StrategyTypes holds each category's strategies, OptionPolicies the
    // rules of one category at a time).
    std::unique_ptr<orderpanels::TComplexOptionPanel> FComplexOptionPanel;
    // Set by the clear button; a strike change then marks the contract as chosen.
    bool ClearedFlag = false;
    bool ContractChosenFlag = false;
    // The lists the complex panel's handlers keep, and what they need of the form.
    orderpanels::TComplexOptionLists ComplexLists{&StrategyTypes, &OptionPolicies, &FOptionChain, &FLegSymbol1,
                                                  &FLegSymbol2,   &CallContracts,  &PutContracts, &FTypeChangePending};
    std::unique_ptr<orderpanels::TComplexOptionServices> ComplexServices;

private:
    // The clear button's masks of the complex and the simple panel.
    void ClearComplex(int mask);
    void ClearSimple(int mask);
    TTAccountForm& form_;
};
