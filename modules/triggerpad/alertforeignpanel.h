// The alert-order form's foreign futures tab: its exchange, product, contract, order type,
// condition and method lists from the order link's categories, and its side choice. The form
// holds it and binds the tab's handlers straight to it; it reaches the tab's controls through
// the form.
#pragma once

#include "modules/tradepad/shared/foreignpanel.h"
#include "modules/tradepad/shared/producttab.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TComboBox;
class TComponent;
class TOrderAlertForm;

namespace records {
struct SymbolRecord;
}

namespace triggerpad {

class TAlertForeignPanel final : public orderpanels::TProductTab {
public:
    explicit TAlertForeignPanel(TOrderAlertForm& form);

    // The foreign futures order, nothing until the tab's lists have chosen a contract.
    bool Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r) override;
    // The tab's items the clear button's mask names (orderpanels::TProductTab).
    void Clear(TClearCause cause, int bits) override;
    TAlertForeignPanel(const TAlertForeignPanel&) = delete;
    TAlertForeignPanel& operator=(const TAlertForeignPanel&) = delete;

    // The exchanges again from the order link, each list keeping its choice where it can.
    void LoadForeignExchanges();
    int FindForeignExchangeIndex(std::int32_t market) const;
    void SelectForeignProducts(std::int32_t exchange, const std::vector<void*>* categories);
    bool FillForeignProducts(std::int32_t exchange, const std::vector<void*>* categories);
    void FillForeignOrderMethods(void* category);
    void FillForeignOrderTypes(void* category);
    void FillLinkedFieldCombo(TComboBox* combo, std::int32_t fieldId);
    bool SelectForeignContract(std::int32_t market, records::SymbolRecord* record, TComboBox* contracts,
                               TComboBox* products);

    // The tab's handlers (RadioButton9Click serves both side choices).
    void ComboBox300Change(TComponent* sender);
    void ComboBox302Change(TComponent* sender);
    void ComboBox304Change(TComponent* sender);
    void RadioButton9Click(TComponent* sender);

    // The trust types of the chosen product, in ComboBox304's order.
    std::unique_ptr<std::vector<void*>> ForeignOrderTypes;

    // The foreign products of the chosen exchange, in ComboBox302's order, and its index.
    std::unique_ptr<std::vector<void*>> ForeignProducts;
    int ForeignExchangeIndex = -1;
    // The numerator edits and the denominator labels of a fraction-priced contract, as the order
    // form's.
    orderpanels::TFractionEdits Fractions;
    // The contract box (its change handler); the alert-order form only names the caption after.
    orderpanels::TForeignContractBox ContractBox;

private:
    TOrderAlertForm& form_;
    std::unique_ptr<std::vector<void*>> categories_;
    // The product text a reload chooses again.
    std::string savedProduct_;
};

} // namespace triggerpad
