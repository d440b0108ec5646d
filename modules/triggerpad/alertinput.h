// The alert-order form's input: the panels' own keys (Enter and the arrows walk the fields and
// store the order from the last one, Up and Down open the price pick-up, the numeric pad picks
// rows of the short lists), the short cuts free-standing and inside a container, the wheel the
// form swallows, and the window procedure: the messages the form answers (BookKeep's set-up
// notices and quote relay, the order-server client's notices, the symbol and account messages of
// linked windows and hosts, the window-link items), every other one to the form's inherited own.
// Its members: alertinput_keys.cpp the keys and short cuts; alertinput_wndproc.cpp the window
// procedure.
#pragma once

#include "common/contracts/linkmessages.h"
#include "modules/tradepad/shared/linknotices.h"
#include "modules/tradepad/shared/stockquantitystep.h"
#include "modules/tradepad/shared/tabwalk.h"
#include "platform/core/wintypes.h"
#include "platform/ui/uitypes.h"

#include <functional>
#include <string>
#include <vector>

class QObject;
class QWidget;
class TComponent;
class TEdit;
class TOrderAlertForm;
struct TSyncItem;
struct TWMKey;

namespace triggerpad {

class TAlertInput {
public:
    explicit TAlertInput(TOrderAlertForm& form);
    // The step out of the stock quantity, checked by the form's stock quantity rule.
    orderpanels::TStockQuantityStep QuantityStep;
    TAlertInput(const TAlertInput&) = delete;
    TAlertInput& operator=(const TAlertInput&) = delete;

    // Keyboard: the panels' keys, the short cuts free-standing and in a container.
    void TopPanelKeyDown(TComponent* sender, WORD& key, TShiftState shift);
    void MDIChildShortCut(WORD key, TShiftState shift, bool& handled);
    void ShortCutEvent(TWMKey* message, bool* handled);
    void MDIChildKeyDown(TComponent* sender, WORD& key, TShiftState shift);
    // Chooses the short-cut route for the MDI status (once, at the set-up) and swallows the wheel.
    void InstallKeyHandlers();

    // The form's window procedure; inherited answers every message the form does not.
    using TInheritedWndProc = std::function<LRESULT(UINT, WPARAM, LPARAM)>;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam, const TInheritedWndProc& inherited);
    void HandleSysCommand(WPARAM wParam);
    void HandleSetupNotice(WPARAM wParam, LPARAM lParam);
    void HandleQuoteRelay();
    // The stock hint lines a quote notice (1035) refreshes, in order, by the configuration's
    // HintType and whether the form is embedded in a container.
    enum class THintLine { RiskControl, RiskDetail, Quote };
    static std::vector<THintLine> QuoteRelayLines(int hintType, bool embedded);
    void HandleSymbolFromWindow(LPARAM lParam);
    void HandleRequestSymbol(LPARAM lParam);
    void HandleOrderNotice(WPARAM wParam, LPARAM lParam);
    void ReceiveLinkItem(TSyncItem* item);
    // The link's notice and the symbol message: a linked window's symbol or option strategy.
    orderpanels::TLinkNotices Notices;

    // The link record: a linked window's symbol and side and price as they arrive, in the
    // layout of message 1032.
    TOrderFormSymbolMessage LinkRecord{};
    // The active tab's place among the visible tabs, kept for the tab keys.
    int TabPosition = -1;
    // When the product tabs take the focus: the active tab's place (shared with the order form;
    // the visible tabs are counted with the account tabs).
    orderpanels::TTabEnter TabEnter;

private:
    void ContractQuantityStep(TEdit* edit, char market);
    // Enter or Right on the foreign price, fraction or touch-price edit.
    void ForeignPriceStep(const std::string& name);
    // One of the seven price edits (compared as objects).
    bool IsPriceEdit(const TComponent* sender) const;

    TOrderAlertForm& form_;
    QObject* wheelFilter_ = nullptr;
    bool switchedByMessage_ = false;
};

} // namespace triggerpad
