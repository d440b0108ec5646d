// The order form's own parts of its foreign tabs: the condition lists of the foreign option
// panels and the follow-up of a foreign futures contract chosen (the foreign futures lists are the
// shared tab's, orderpanels::TForeignFuturesTab; the foreign option tab's exchange-to-strike
// chain is its panel's, orderpanels::TForeignOptionPanel). It reaches the form's controls through
// the form.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class COrderCfgTypeCover;
class TComboBox;
class TComponent;
class TEdit;
class TOptionTab;
class TOrderFormSync;

namespace orderpanels {
class TForeignOptionPanel;
} // namespace orderpanels

namespace records {
struct SymbolRecord;
struct TExchCateData;
} // namespace records

// What the foreign lists reach of their form, under the form's own names. The controls are the
// form's members, read when used (the form makes its controls after the lists); the form's other
// components are reached through the function objects.
struct TForeignOrderListLinks {
    std::unique_ptr<COrderCfgTypeCover>& CfgCover;
    // The shared foreign option panel over the form's controls.
    std::function<orderpanels::TForeignOptionPanel&()> ForeignOptionPanel;
    const std::unique_ptr<TOptionTab>& FOptionTab;
    // The quantity edits' default quantity, and the owner told of the tab's caption (the side
    // buttons').
    std::function<void()> KeepQuantityWhileClearing;
    std::function<void(TEdit* edit)> SetDefaultQuantity;
    std::function<void(std::int32_t kind)> NotifyOwnerCaption;
    const std::unique_ptr<TOrderFormSync>& FSync;

    TEdit* const& Edit301;
    TComboBox* const& cbx701;
    TComboBox* const& cbx703;
    TComboBox* const& cbx704;
};

class TForeignOrderLists {
public:
    explicit TForeignOrderLists(TForeignOrderListLinks links);
    ~TForeignOrderLists();
    TForeignOrderLists(const TForeignOrderLists&) = delete;
    TForeignOrderLists& operator=(const TForeignOrderLists&) = delete;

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

    // ---- foreign futures (foreignorderlists.cpp) ----
    // A contract chosen in the foreign futures tab's contract box: linked windows told, the
    // default quantity put, the caption named.
    void ContractChosen(records::SymbolRecord* contract);

private:
    TForeignOrderListLinks form_;
};
