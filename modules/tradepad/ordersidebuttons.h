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
class QWidget;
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
    TPanel* const& FutPanel;
    TEdit* const& FutQtyEdit;
    TEdit* const& FutPriceEdit;
    TBitBtn* const& FutBuyButton;
    TBitBtn* const& FutSellButton;
    TSpeedButton* const& FutRefPriceButton;
    // The symbol resolver's: the price table of a panel kind (the sender's Tag), the option
    // contract and the foreign contract of a text composed into code.
    std::function<void(std::intptr_t kind, bool show, bool pickUp)> ShowPriceTable;
    std::function<bool(TComboBox* product, TComboBox* month, bool quiet, std::string& code, std::int32_t side,
                       TComboBox* strike)>
        ComposeOptionSymbol;
    std::function<bool(TComboBox* combo, const std::string& text, std::string& code)> ResolveComboSymbol;

    // What the buttons ask of the account lists and the product tabs.
    std::function<bool()> AccountsReloading;
    std::function<void(TComponent* sender)> StockSideClick; // the stock tab's KVSpeedButton3Click
    std::function<std::int32_t&()> EmergingSide;
    std::function<void(TComponent* sender)> cbbBS1Change;
    std::function<std::int32_t&()> FuturesSide;
    // The foreign futures tab's order types, null before they are listed.
    std::function<TItemList*()> ForeignOrderTypes;
    std::function<std::int32_t&()> OptionSide;
    std::function<void(TComponent* sender)> Edit202Change;
    std::function<void()> PaintLegColors; // the complex option panel's

    TBitBtn* const& BtnOrder;
    TColorButton* const& ColorButtonBuy;
    TColorButton* const& ColorButtonSell;
    TComboBox* const& ComboBox002;
    TComboBox* const& ComboBox003;
    TComboBox* const& ComboBox004;
    TComboBox* const& ComboBox1;
    TComboBox* const& ComboBox102;
    TComboBox* const& ComboBox102B;
    TComboBox* const& ComboBox103;
    TComboBox* const& ComboBox200;
    TComboBox* const& ComboBox212;
    TComboBox* const& ComboBox213;
    TComboBox* const& ComboBox300;
    TComboBox* const& ComboBox303;
    TComboBox* const& ComboBox304;
    TComboBox* const& ComboBox500;
    TComboBox* const& ComboBox501;
    TComboBox* const& ComboBox504;
    TEdit* const& Edit001;
    TEdit* const& Edit002;
    TEdit* const& Edit1;
    TEdit* const& Edit201;
    TEdit* const& Edit202;
    TEdit* const& Edit301;
    TEdit* const& Edit303;
    TEdit* const& Edit304;
    TEdit* const& Edit305;
    TEdit* const& Edit306;
    TEdit* const& Edit501;
    TEdit* const& Edit502;
    TBitBtn* const& KVSpeedButton3;
    TBitBtn* const& KVSpeedButton4;
    TPageControles* const& PageControl1;
    TPanel* const& Panel3;
    TPanel* const& Panel4;
    TPanel* const& Panel5;
    TPanel* const& PanelAccount;
    TPanel* const& PanelButton;
    TPanel* const& PanelCndOrder;
    TPanel* const& PanelComplex;
    TPanel* const& PanelIntFut;
    TPanel* const& PanelNtcStk;
    TPanel* const& PanelOptComplex;
    TPanel* const& PanelOption;
    TPanel* const& PanelStock;
    TPanel* const& PanelUnselectBuySell;
    TRadioButton* const& RadioButtonComplex;
    TRadioButton* const& RadioButtonSimple;
    TSpeedButton* const& SBtnRefPriceO;
    TBitBtn* const& SpeedButton16;
    TBitBtn* const& SpeedButton17;
    TBitBtn* const& SpeedButton18;
    TBitBtn* const& SpeedButton19;
    TSpeedButton* const& SpeedButton8;
    TPanel* const& StopLostBefPanel;
    TComboBox* const& cbbBS1;
    TComboBox* const& cbbName1;
    TEdit* const& edt602;
    TBitBtn* const& spbtnBC;
    TBitBtn* const& spbtnBP;
    TBitBtn* const& spbtnSC;
    TBitBtn* const& spbtnSP;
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
    void SetMarketPriceText(TEdit* edit);
    void FocusPriceBox(int tab);
    void CoverSideChosen(std::int32_t side);
    // The combination's caption: its type, then both legs' names, backslash between.
    std::string ComplexCaptionText();
    orderpanels::TOwnerCaptionLinks OwnerCaptionLinks();

    TOrderSideButtonLinks form_;
};
