// TOrderSideButtons: the order window's look and its side buttons. The buy and sell buttons of
// every product tab and the side cover over them, the option side buttons, the market-price and
// range-market buttons, the side colours the panels take, the shared colour record and the side
// buttons' colour hooks, and the caption the form announces to the window that hosts it.
#pragma once

#include "modules/tradepad/shared/ordercolors.h"

#include "common/forms/bitbtncolorhook.h"
#include "platform/ui/colors.h"
#include "platform/core/wintypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TComboBox;
class TComponent;
class TEdit;
class TPanel;
class QWidget;
class TTAccountForm;

namespace records {
struct SymbolRecord;
} // namespace records

// The side colours and the leg-side check are the shared ordercolors::TSideColors, in the order
// form's language texts.
class TOrderSideButtons : public ordercolors::TSideColors {
public:
    explicit TOrderSideButtons(TTAccountForm& form);

    // ordersidebuttons.cpp: the side buttons and the one-click order buttons. While no side may
    // be preset, the cover hides the active panel's side controls.
    void PlaceSideButtons();
    void KVSpeedButton3Click(TComponent* sender);
    void KVSpeedButton7Click(TComponent* sender);
    void KVSpeedButton4Click(TComponent* sender);
    void KVSpeedButton8Click(TComponent* sender);
    void RadioButton9Click(TComponent* sender);
    void RadioButton10Click(TComponent* sender);
    void BtnOrderFastClick(TComponent* sender);
    void BtnMktToLmtClick(TComponent* sender);
    // The market word into the active tab's price box; false when the tab takes none or the
    // option panel has no product.
    bool PutMarketWord(int tab, const char* word);
    // The panel and the panels around it take the side colour of the panel's side.
    void PaintSideColors(TPanel* panel, TColor color);

    // ordersidebuttons_colors.cpp: the side colours' texts and boxes (the constructor) and the
    // default order price.
    // The default price text of an order symbol for side letter 'B' or 'S'; empty for none.
    std::string GetDefaultOrderPrice(records::SymbolRecord* symbol, char side);
    void SpeedButton2Click(TComponent* sender);

    // ordersidebuttons_hooks.cpp: the side buttons' colour hooks and the shared colour record.
    void AttachSideButtonHooks();

    // ordersidebuttons_cover.cpp: the side cover's colour buttons, the option side buttons, the
    // caption notice to the host and the certificate set-up.
    void ColorButtonBuyClick(TComponent* sender);
    void ColorButtonSellClick(TComponent* sender);
    void SpeedButton16Click(TComponent* sender);
    void SpeedButton17Click(TComponent* sender);
    void PaintOptionSide();
    void NotifyOwnerCaption(std::int32_t tab);
    void ShowCertificateSetup(WPARAM wParam, LPARAM lParam);

    std::array<std::unique_ptr<CBITBTNCOLORHOOK>, 12> SideButtonHooks;
    // The order windows' colour table, applied to the form and repainting ColorControls.
    ordercolors::TFormColors Colors;
    // The tab last reported to the owner window.
    std::int32_t OwnerCaptionTab = -1;

private:
    // ordersidebuttons_hooks.cpp: the controls repainted after the colours load.
    static std::vector<QWidget*> ColorControls(TTAccountForm& form);
    // Stores the Tag of a side button as the side.
    static void SetSideFromButton(TComponent* button, std::int32_t& side);
    void SetMarketPriceText(TEdit* edit);
    void FocusPriceBox(int tab);
    void CoverSideChosen(std::int32_t side);
    // The combination's caption: its type, then both legs' names, backslash between.
    std::string ComplexCaptionText();

    TTAccountForm& form_;
};
