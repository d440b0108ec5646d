// The order form's conditional-order bar: a touch-price condition on a futures or option symbol,
// sent to the order server with the composed order or alone as an e-mail notice; its check box
// shows the bar (the form grows by its height once) and hides it again.
#pragma once

#include "platform/core/wintypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class COrderCfgTypeCover;
class TBitBtn;
class TBookKeepInterface;
class TCheckBox;
class TComboBox;
class TComponent;
class TEdit;
class TForm;
class TFuturesTab;
class TLabel;
class TOptionTab;
class TOrderForm;
class TPageControles;
class TPanel;
class TRadioButton;
class TSpeedButton;
class TTabSheetes;

namespace orderpanels {
class TForeignFuturesTab;
class TStockTab;
} // namespace orderpanels

namespace records {
struct AccountPairRecord;
struct AccountRecord;
struct TConditionRecord;
} // namespace records

// What the bar reaches of its form, under the form's own names. The controls and the data are the
// form's members, read when used (the form makes its controls before the bar); the order road's
// parts are the form's function objects.
struct TConditionBarLinks {
    TForm* Window = nullptr; // the form, which grows by the bar's height
    std::unique_ptr<COrderCfgTypeCover>& CfgCover;
    std::unique_ptr<TBookKeepInterface>& BookKeepLink;
    std::function<void()> EnsureBookKeep;
    std::function<std::string(std::int32_t number)> LanguageText;
    std::function<int(const std::string& text, const std::string& caption, UINT flags, bool quiet)> ShowOrderBox;
    std::function<int()> ActivePageNumber;
    // The order road's account check and the composing of the active tab's order into a ticket.
    std::function<bool(TTabSheetes* tab, records::AccountRecord* account)> CheckOrderAccount02;
    std::function<bool(TOrderForm* ticket, records::AccountRecord* account, records::AccountPairRecord* pair)>
        ComposeOrder;
    bool& PasswordConfirmed;
    const bool& ClearAfterOrderOn; // the order set-up's switch
    // The tabs whose price edit takes the focus after a condition went out.
    const std::unique_ptr<orderpanels::TStockTab>& FStockTab;
    const std::unique_ptr<TFuturesTab>& FFuturesTab;
    const std::unique_ptr<TOptionTab>& FOptionTab;
    const std::unique_ptr<orderpanels::TForeignFuturesTab>& FForeignFuturesTab;
    // The active panel cleared after an order went out (the clears').
    std::function<void()> ClearAfterOrder;
    // The symbol picker of a kind beside an anchor (the symbol resolver's).
    std::function<void(TComponent* anchor, std::int32_t kind, std::intptr_t extra)> ShowSymbolPicker;

    TBitBtn* const& BtnBulkTicket;
    TBitBtn* const& BtnClear;
    TBitBtn* const& BtnCndOrder;
    TBitBtn* const& BtnOrder;
    TBitBtn* const& BtnOrderFast;
    TBitBtn* const& BtnRefresh;
    TCheckBox* const& CheckBoxCond;
    TComboBox* const& ComboBox1;
    TComboBox* const& ComboBox601;
    TComboBox* const& ComboBox602;
    TComboBox* const& ComboBox603;
    TComboBox* const& ComboBox604;
    TEdit* const& Edit601;
    TLabel* const& Label9;
    TPageControles* const& PageControl1;
    TPanel* const& PanelCndOrder;
    TSpeedButton* const& SpeedButton601;
};

class TConditionBar {
public:
    explicit TConditionBar(TConditionBarLinks links);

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

    TConditionBarLinks form_;
    // The form grew by the bar's height (and shrinks by it when the bar goes).
    bool ConditionBarGrown = false;
};
