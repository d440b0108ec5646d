// The order form's conditional-order bar: a touch-price condition on a futures or option symbol,
// sent to the order server with the composed order or alone as an e-mail notice; its check box
// shows the bar (the form grows by its height once) and hides it again.
#pragma once

#include <cstdint>

class TComponent;
class TOrderForm;
class TTAccountForm;

namespace records {
struct TConditionRecord;
}

class TConditionBar {
public:
    explicit TConditionBar(TTAccountForm& form);

    void CheckBoxCondClick(TComponent* sender);
    // The bar's inputs back to their first entries, in its colours.
    void InitConditionBar();
    // The typed symbol resolved and listed first in the bar's symbol box.
    void ComboBox602Exit(TComponent* sender);
    void SpeedButton601Click(TComponent* sender);
    void SpeedButton602Click(TComponent* sender);
    void BtnCndOrderClick(TComponent* sender);
    // Mode 1 a conditional order with the composed ticket, 2 the condition alone as an e-mail
    // notice; true when the whole condition batch went out.
    bool SendConditionOrder(std::int32_t mode, TOrderForm* ticket);

private:
    // False (after its message) when the condition price is missing or does not fit its slot.
    bool BuildConditionRecord(records::TConditionRecord& record, const char* field, std::int32_t mode);

    TTAccountForm& form_;
    // The form grew by the bar's height (and shrinks by it when the bar goes).
    bool ConditionBarGrown = false;
};
