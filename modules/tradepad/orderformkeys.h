// TOrderFormKeys: the order form's keyboard. The keys the host hands over walk the panel fields by
// the focused control and then run the hot keys (orderformkeys.cpp, orderformkeys_hotkeys.cpp); the
// form's own key handlers swallow the wheel (orderformkeys_hotkeys.cpp); F1 and F7 press the active
// tab's side and order at once (orderformkeys_side.cpp); the panels' own keys walk the fields, open
// the price tables and send the order from the last one (orderformkeys_panel.cpp).
#pragma once

#include "platform/core/wintypes.h"
#include "platform/ui/uitypes.h"

#include <cstdint>

class QObject;
class QWidget;
class TComponent;
class TEdit;
class TTAccountForm;
struct TWMKey;

class TOrderFormKeys {
public:
    explicit TOrderFormKeys(TTAccountForm& form) : form_(form) { }
    ~TOrderFormKeys();
    TOrderFormKeys(const TOrderFormKeys&) = delete;
    TOrderFormKeys& operator=(const TOrderFormKeys&) = delete;

    // The host's key record: the moves by the focused control, then the hot keys; a key the form
    // leaves goes on to the owner window.
    void ShortCutEvent(TWMKey* key, bool* handled);
    // F1 and F7 (the host's key notice and its handled flag).
    void SideHotKey(TWMKey* key, bool* handled);
    // Binds the form's key, wheel and tab-focus handlers (called once the controls exist).
    void InstallKeyHandlers();
    void MDIChildKeyDown(TComponent* sender, WORD& key, TShiftState shift);
    void MDIChildKeyPress(TComponent* sender, char& key);
    void MDIChildMouseWheel(TComponent* sender, TShiftState shift, int wheelDelta, bool& handled);
    // The form's short cuts of the stock side buttons and the stock price.
    void MDIChildShortCut(WORD key, TShiftState shift, bool& handled);
    // The panels' own keys, a table of actions by control name for each key.
    void TopPanelKeyDown(TComponent* sender, WORD& key, TShiftState shift);
    // When the product tabs take the focus: the active tab's place among the visible tabs.
    void PageControl1Enter(TComponent* sender);
    // Ctrl+M on the foreign futures tab: the range-market word, then the order.
    void RangeMarketOrder();

    // The steps the panels' key tables run.
    // The focus moved on (forward) or back in tab order.
    void NextControl(bool forward);
    void StockQuantityStep(TComponent* sender);
    void DerivativeQuantityStep(TEdit* edit, char market);
    // Enter or Right in the stock price: on to the condition when it is asked last, else the order.
    void StockPriceEnter(TComponent* sender);

    // The place PageControl1Enter worked out.
    std::int32_t TabPosition = -1;

private:
    // Puts the account search edit in the account combo's place and focuses it.
    void OpenAccountSearch();
    // The moves by the focused control, and the hot keys.
    void NavigateByKey(TWMKey* key);
    void RunHotKey(TWMKey* key, bool* handled);
    // The active tab's side button (1 buy, 2 sell).
    void PressSideButton(std::int32_t side);
    bool IsPriceBox(const TComponent* control) const;
    // M: the market word (or the stock limit by the panel's side colour), then the order.
    void HotKeyMarketOrder(TComponent* sender, WORD& key);

    TTAccountForm& form_;
    // Hands the wheel over the form and its controls to MDIChildMouseWheel; owned (a child of the
    // form that goes with this component).
    QObject* wheelSwallower_ = nullptr;
};
