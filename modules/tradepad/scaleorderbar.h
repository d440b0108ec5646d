// TScaleOrderBar: the order window's scale-order bar (PanelScaleOrder): when it is offered, the
// scale items of the selected account, its set-up and order buttons, and TierFill's notices.
#pragma once

#include <cstdint>
#include <memory>

class TComponent;
class TScaleTradeInterface;
class TTAccountForm;

class TScaleOrderBar {
public:
    explicit TScaleOrderBar(TTAccountForm& form);
    ~TScaleOrderBar();

    // The bar shows only for a tab that may place scale orders, with the right and the library.
    bool ScaleOrderApplicable();
    void LoadScaleItems();
    void ComboBoxScaleItemChange(TComponent* sender);
    void BtnScaleSetupClick(TComponent* sender);
    void BitBtnScaleOrderClick(TComponent* sender);
    // The account combo's change: the account's scale right, then the items reloaded.
    void ScaleAccountChanged();
    // TierFill's notice, on whatever thread TierFill calls it: posted to the form's window.
    void PostScaleNotice(std::int32_t kind);
    // Authority bit 16 of the selected account (false until an account is applied).
    bool ScaleAccount() const { return scaleAccount_; }

    // Scale orders are on (the bar's switch), and the scale-trade library's binding.
    bool ScaleOrderMode = false;
    std::unique_ptr<TScaleTradeInterface> ScaleTradeLink;

private:
    TTAccountForm& form_;
    bool scaleAccount_ = false;
};
