// The lists of the order form's foreign tabs: the foreign futures boxes (exchange, product,
// contract, order method, order type and its linked entries) filled from the order server's
// exchange categories, the fraction price edits of a contract (orderpanels::TFractionEdits), and the condition lists of the
// foreign option panels. The foreign option tab's exchange-to-strike chain is its panel's
// (orderpanels::TForeignOptionPanel); this class reaches the form's controls through the form.
#pragma once

#include "modules/tradepad/shared/foreignpanel.h"

#include <cstdint>
#include <memory>
#include <vector>

class TComboBox;
class TComponent;
class TTAccountForm;
struct TCodeRow;

namespace records {
struct SymbolRecord;
struct TExchCateData;
} // namespace records

class TForeignOrderLists {
public:
    explicit TForeignOrderLists(TTAccountForm& form);
    ~TForeignOrderLists();
    TForeignOrderLists(const TForeignOrderLists&) = delete;
    TForeignOrderLists& operator=(const TForeignOrderLists&) = delete;

    // ---- foreign futures (foreignorderlists.cpp) ----
    // The exchange categories asked of the order link again, and every box refilled from them
    // with the user's choices kept by text; then the foreign option exchanges.
    void LoadForeignExchanges();
    void FillForeignExchanges(const std::vector<void*>& categories);
    bool FillForeignProducts(std::int32_t categoryId, const std::vector<void*>* categories);
    void FillForeignOrderMethods(records::TExchCateData* product);
    void FillForeignOrderTypes(records::TExchCateData* product);
    void FillLinkedFieldEntries(TComboBox* combo, std::int32_t fieldId);
    void ComboBox300Change(TComponent* sender);
    void ComboBox302Change(TComponent* sender);
    void ComboBox303Change(TComponent* sender);
    void ComboBox304Change(TComponent* sender);

    // ---- foreign options (foreignorderlists_options.cpp) ----
    // The condition lists of the single and the complex foreign option panels at set-up.
    void FillForeignOptionConditions();
    void FillIntComplexConditions();
    void cbx602Change(TComponent* sender);
    void cbx603Change(TComponent* sender);
    // The hidden foreign complex panel's strategy and condition boxes take no action.
    void cbx701Change(TComponent* sender);
    void cbx703Change(TComponent* sender);
    void cbx704Change(TComponent* sender);

    // The exchange categories of the order link, once loaded.
    std::unique_ptr<std::vector<void*>> ExchangeCategories;
    // The numerator edits and the denominator labels of a fraction-priced contract.
    orderpanels::TFractionEdits Fractions;

private:
    TTAccountForm& form_;
    // The code rows of the order-method, order-type and linked-entry boxes, alive with their items.
    std::vector<std::unique_ptr<TCodeRow>> methodRows_;
    std::vector<std::unique_ptr<TCodeRow>> typeRows_;
    std::vector<std::unique_ptr<TCodeRow>> linkedRows_;
};
