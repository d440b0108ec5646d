// TOrderFormKeys: the order form's keyboard. The keys the host hands over walk the panel fields by
// the focused control and then run the hot keys (orderformkeys.cpp, orderformkeys_hotkeys.cpp); the
// form's own key handlers swallow the wheel (orderformkeys_hotkeys.cpp); F1 and F7 press the active
// tab's side and order at once (orderformkeys_side.cpp); the panels' own keys walk the fields, open
// the price tables and send the order from the last one (orderformkeys_panel.cpp).
#pragma once

#include "modules/tradepad/shared/tabwalk.h"
#include "platform/core/wintypes.h"
#include "platform/ui/colors.h"
#include "platform/ui/uitypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class QObject;
class QWidget;
class TComponent;
class TEdit;
class COrderCfgTypeCover;
class TBitBtn;
class TComboBox;
class TForm;
class TFuturesTab;
class TOptionTab;
class TOrderConfigInterface;
struct TOrderSetupFlags;
class TPageControles;
class TPanel;
class TSpeedButton;
namespace orderpanels {
class TStockTab;
} // namespace orderpanels
class TOrderFormKeys;
struct TWMKey;

namespace orderpanels {
class TComposeWindow;
class TForeignFuturesTab;
struct TKeyWalk;
struct TPanelKey;
} // namespace orderpanels

// What the keyboard reaches of its form, under the form's own names. The controls and the data are
// the form's members, read when used (the form makes its controls after the keyboard); the form's
// components are below it, or function objects for those it may not include.
struct TOrderFormKeyLinks {
    TForm* Window = nullptr; // the form: its key handlers, its owner, its focus
    std::unique_ptr<TOrderConfigInterface>& OrderConfig;
    std::unique_ptr<COrderCfgTypeCover>& CfgCover;
    std::function<int()> ActivePageNumber;
    std::function<bool(TEdit* edit, char market, std::string& text)> CheckDerivativeQuantity;
    const std::int32_t& ChildStatus;
    const TOrderSetupFlags& OrderSetup;
    std::function<void(TComponent* sender)> BtnOrderClick;
    // What the panels' composing asks of the form.
    std::function<orderpanels::TComposeWindow&()> ComposeWindow;
    // The form's focus walk to the next or the previous control.
    std::function<bool(bool next)> focusNextPrevChild;
    const std::unique_ptr<TOrderFormKeys>& FKeys; // the keyboard itself, for the key tables
    const std::unique_ptr<orderpanels::TForeignFuturesTab>& FForeignFuturesTab;
    const std::unique_ptr<TFuturesTab>& FFuturesTab;
    const std::unique_ptr<TOptionTab>& FOptionTab;
    const std::unique_ptr<orderpanels::TStockTab>& FStockTab;
    // The account tabs': the number of product tabs showing (the tabs' entering counts them) and
    // F12's step to the next account tab.
    std::function<std::int32_t&()> VisibleTabCount;
    std::function<void()> SelectNextTab;
    // The emerging tab's walk over its entries, its side entry and its side box on buy or sell.
    std::function<bool(QWidget* focused, const orderpanels::TKeyWalk& walk)> EmergingWalkKey;
    std::function<void()> EmergingFocusSideEntry;
    std::function<void(bool buy)> EmergingChooseSide;
    // The panels' own keys in the emerging and the foreign option tabs' entries, and the foreign
    // option price (Down there opens the reference price).
    std::function<bool(TComponent* sender, const orderpanels::TPanelKey& key)> EmergingPanelKey;
    std::function<bool(TComponent* sender, const orderpanels::TPanelKey& key)> ForeignOptionPanelKey;
    std::function<bool(const TComponent* control)> ForeignOptionPriceEntry;
    // The resolver's price table (Up in a price box).
    std::function<void(std::intptr_t kind, bool show, bool pickUp)> ShowPriceTable;
    // The side buttons': the reference-price button (Down in a price box) and a side's colour.
    std::function<void(TComponent* sender)> SpeedButton2Click;
    std::function<TColor(std::int32_t side, bool fourWay)> GetSideColor;

    TSpeedButton* const& BtnBatchAdvOption;
    TBitBtn* const& BtnBulkTicket;
    TBitBtn* const& BtnOrder;
    TBitBtn* const& Button99;
    TComboBox* const& ComboBox1;
    TComboBox* const& ComboBox2;
    TComboBox* const& ComboBox3;
    TEdit* const& Edit1;
    TPageControles* const& PageControl1;
    TPanel* const& PanelAccount;
    TPanel* const& PanelFutureA;
    TPanel* const& PanelFutureB;
    TPanel* const& PanelIntFut;
    TPanel* const& PanelNtcStk;
    TPanel* const& PanelOptComplex;
    TPanel* const& PanelOption;
    TPanel* const& PanelStock;
};

class TOrderFormKeys {
public:
    explicit TOrderFormKeys(TOrderFormKeyLinks links);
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
    // Ctrl+M on the foreign futures tab: the range-market word, then the order.
    void RangeMarketOrder();

    // The steps the panels' key tables run.
    // The focus moved on (forward) or back in tab order.
    void NextControl(bool forward);
    void DerivativeQuantityStep(TEdit* edit, char market);
    // The step out of the stock quantity, checked by the stock panel's rule.
    void StockQuantityStep();

    // The place the tabs' entering worked out.
    std::int32_t TabPosition = -1;
    // When the product tabs take the focus: the active tab's place among the visible tabs, with
    // the number of visible tabs (shared with the alert-order form).
    orderpanels::TTabEnter TabEnter;

private:
    // Puts the account search edit in the account combo's place and focuses it.
    void OpenAccountSearch();
    // The moves by the focused control, and the hot keys.
    void NavigateByKey(TWMKey* key);
    void RunHotKey(TWMKey* key, bool* handled);
    // The active tab's side button (1 buy, 2 sell).
    void PressSideButton(std::int32_t side);
    // A price edit of a tab the price table opens from.
    bool IsPriceBox(const TComponent* control) const;
    // Enter, Right or Left in a tab's entry, run by its tab; false when sender is none of them.
    bool TabPanelKey(TComponent* sender, WORD key);
    // M: the market word (or the stock limit by the panel's side colour), then the order.
    void HotKeyMarketOrder(TComponent* sender, WORD& key);

    TOrderFormKeyLinks form_;
    // Hands the wheel over the form and its controls to MDIChildMouseWheel; owned (a child of the
    // form that goes with this component).
    QObject* wheelSwallower_ = nullptr;
};
