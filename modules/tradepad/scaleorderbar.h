// TScaleOrderBar: the order window's scale-order bar (PanelScaleOrder): when it is offered, the
// scale items of the selected account, its set-up and order buttons, and TierFill's notices.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class TComboBox;
class TComponent;
class TPanel;
class TScaleTradeInterface;

// What the bar reaches of its window. The controls are the window's own members, read when used:
// the window makes them after the bar.
struct TScaleOrderBarLinks {
    TComponent* Owner = nullptr; // the scale set-up window's owner
    TPanel* const& PanelScaleOrder;
    TComboBox* const& ScaleItems;
    TComboBox* const& AccountCombo;
    TPanel* const& StockPanel;
    TComboBox* const& StockTradeType;
    // The derivative tabs' panels: one of them enabled is a tab that takes scale orders.
    std::array<TPanel* const*, 6> DerivativePanels;
    const bool& ScaleTradeEnabled; // the order set-up's switch
    const std::int32_t& ChildStatus; // 4 once the window runs
    std::function<void()> RefuseNoItem; // the box for an order without a scale item
    std::function<void()> PlaceOrder; // the order button's road
    std::function<void(std::int32_t kind)> PostNotice; // posts TierFill's notice to the window
};

class TScaleOrderBar {
public:
    explicit TScaleOrderBar(TScaleOrderBarLinks links);
    ~TScaleOrderBar();

    // The bar shows only for a tab that may place scale orders, with the right and the library.
    bool ScaleOrderApplicable();
    void LoadScaleItems();
    void ComboBoxScaleItemChange(TComponent* sender);
    void BtnScaleSetupClick(TComponent* sender);
    void BitBtnScaleOrderClick(TComponent* sender);
    // The account combo's change: the account's scale right, then the items reloaded.
    void ScaleAccountChanged();
    // TierFill's notice, on whatever thread TierFill calls it: posted to the window.
    void PostScaleNotice(std::int32_t kind);
    // Authority bit 16 of the selected account (false until an account is applied).
    bool ScaleAccount() const { return scaleAccount_; }

    // Scale orders are on (the bar's switch), and the scale-trade library's binding.
    bool ScaleOrderMode = false;
    std::unique_ptr<TScaleTradeInterface> ScaleTradeLink;

private:
    TScaleOrderBarLinks links_;
    bool scaleAccount_ = false;
};
