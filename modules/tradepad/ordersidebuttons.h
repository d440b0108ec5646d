// TOrderSideButtons: the order window's look and its side buttons. The buy and sell buttons of
// every product tab and the side cover over them, the option side buttons, the market-price and
// range-market buttons, the side colours the panels take, the shared colour record and the side
// buttons' colour hooks, and the caption the form announces to the window that hosts it.
#pragma once

#include "modules/tradepad/shared/defaultprice.h"
#include "modules/tradepad/shared/marketwordbutton.h"
#include "modules/tradepad/shared/ordercolors.h"
#include "modules/tradepad/shared/ownercaption.h"

#include "common/forms/bitbtncolorhook.h"
#include "platform/ui/colors.h"
#include "platform/core/wintypes.h"

#include "common/forms/moduleroutines.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class COrderCfgTypeCover;
class QRect;
class QWidget;
class TFuturesTab;
class TOptionTab;
class TBitBtn;
class TBookKeepInterface;
class TColorButton;
class TComboBox;
class TComponent;
class TEdit;
class TForm;
class TOrderConfigInterface;
class TPageControles;
class TPanel;
class TRadioButton;
class TSpeedButton;

namespace orderpanels {
class TForeignFuturesTab;
class TStockTab;
} // namespace orderpanels

namespace records {
struct ProductRecord;
struct SymbolRecord;
struct TQuoteSymbolRecord;
} // namespace records

// What the side buttons reach of their form, under the form's own names. The controls and the data
// are the form's members, read when used (the form makes its controls after the buttons); what
// they ask of the form's other components goes through the function objects.
struct TOrderSideButtonLinks {
    TForm* Window = nullptr; // the form: its colours, its owner, the sender of its order button
    std::unique_ptr<TOrderConfigInterface>& OrderConfig;
    std::unique_ptr<COrderCfgTypeCover>& CfgCover;
    std::unique_ptr<TBookKeepInterface>& BookKeepLink;
    std::function<void()> EnsureBookKeep;
    std::function<bool()> FutLayoutB;
    std::function<std::string(std::int32_t number)> LanguageText;
    std::function<int(const std::string& text, const std::string& caption, UINT flags, bool quiet)> ShowOrderBox;
    std::function<int()> ActivePageNumber;
    std::function<void(TComponent* sender)> BtnOrderClick;
    std::function<bool(records::SymbolRecord*& first, records::SymbolRecord*& second, std::string& code)>
        ComposeComplexLegs;
    const std::int32_t& ChildStatus;
    records::TQuoteSymbolRecord*& CurrentQuoteSymbol;
    const bool& UnselectBuySellOn; // the order set-up's side cover
    // The controls the colour loading repaints, in their order (the form's).
    std::function<ordercolors::TColorControls()> RepaintedControls;
    // The symbol resolver's: the price table of a panel kind (the sender's Tag).
    std::function<void(std::intptr_t kind, bool show, bool pickUp)> ShowPriceTable;

    // What the buttons ask of the account lists and the product tabs.
    std::function<bool()> AccountsReloading;
    const std::unique_ptr<orderpanels::TStockTab>& FStockTab;
    const std::unique_ptr<TFuturesTab>& FFuturesTab;
    const std::unique_ptr<TOptionTab>& FOptionTab;
    const std::unique_ptr<orderpanels::TForeignFuturesTab>& FForeignFuturesTab;
    // The emerging tab's side, the place of its side box under the cover and the box turned on or
    // off, the side the cover chose, and the order symbol of its symbol box.
    std::function<std::int32_t&()> EmergingSide;
    std::function<QRect()> EmergingSideCoverBounds;
    std::function<void(bool enabled)> EnableEmergingSide;
    std::function<void(std::int32_t side)> ChooseEmergingSide;
    std::function<bool(records::SymbolRecord*& symbol)> EmergingSymbol;
    // The foreign option tab's price text, and its four side buttons watched by hooks.
    std::function<void(const char* text)> PutForeignOptionPrice;
    std::function<void(CBITBTNCOLORHOOK* const* hooks)> AttachForeignOptionHooks;
    std::function<void()> PaintLegColors; // the complex option panel's

    TBitBtn* const& BtnOrder;
    TColorButton* const& ColorButtonBuy;
    TColorButton* const& ColorButtonSell;
    TComboBox* const& ComboBox1;
    TPageControles* const& PageControl1;
    TPanel* const& Panel3;
    TPanel* const& Panel4;
    TPanel* const& Panel5;
    TPanel* const& PanelAccount;
    TPanel* const& PanelButton;
    TPanel* const& PanelNtcStk;
    TPanel* const& PanelOption;
    TPanel* const& PanelStock;
    TPanel* const& PanelUnselectBuySell;
};

// The side colours and the leg-side check are the shared ordercolors::TSideColors, in the order
// form's language texts; the default order price of a side is the shared one, looked up in the
// quote store by the order symbol's own key; the range-market button is the shared one, which sends
// the order once its word is in.
class TOrderSideButtons : public ordercolors::TSideColors,
                          public orderpanels::TDefaultOrderPrice,
                          public orderpanels::TMarketToLimitButton {
public:
    explicit TOrderSideButtons(TOrderSideButtonLinks links);

    // ordersidebuttons.cpp: the side buttons and the one-click order buttons. While no side may
    // be preset, the cover hides the active panel's side controls.
    void PlaceSideButtons();
    // The stock tab's side: the side buttons' faces for the pressed one, and the colours of the
    // active stock panel (the emerging one takes the side too).
    void MarkStockSide(TBitBtn* button);
    void PaintStockSide(std::int32_t side);
    // The futures side buttons' faces: the pressed side's plain, the other's grey.
    void MarkFuturesSideFaces(bool sellPressed);
    void BtnOrderFastClick(TComponent* sender);
    // The market word into the active tab's price box; false when the tab takes none or the
    // option panel has no product.
    bool PutMarketWord(int tab, const char* word);
    // The panel and the panels around it take the side colour of the panel's side.
    void PaintSideColors(TPanel* panel, TColor color);

    // ordersidebuttons_colors.cpp: the side colours' texts and boxes, the default price's look-up
    // (the constructor) and the reference-price button.
    void SpeedButton2Click(TComponent* sender);

    // ordersidebuttons_hooks.cpp: the side buttons' colour hooks.
    void AttachSideButtonHooks();

    // ordersidebuttons_cover.cpp: the side cover's colour buttons, the option side buttons, the
    // caption notice to the host and the certificate set-up.
    void ColorButtonBuyClick(TComponent* sender);
    void ColorButtonSellClick(TComponent* sender);
    void PaintOptionSide();

    std::array<std::unique_ptr<CBITBTNCOLORHOOK>, 12> SideButtonHooks;
    // The order windows' colour table, applied to the form and repainting the form's panels.
    ordercolors::TFormColors Colors;
    // The tab last reported to the owner window.
    std::int32_t OwnerCaptionTab = -1;
    // The caption notice to the host, shared with the alert-order form.
    orderpanels::TOwnerCaption OwnerCaption{OwnerCaptionLinks()};

private:
    // Stores the Tag of a side button as the side.
    static void SetSideFromButton(TComponent* button, std::int32_t& side);
    void FocusPriceBox(int tab);
    void CoverSideChosen(std::int32_t side);
    // The combination's caption: its type, then both legs' names, backslash between.
    std::string ComplexCaptionText();
    orderpanels::TOwnerCaptionLinks OwnerCaptionLinks();

    TOrderSideButtonLinks form_;
};
