// The stock tab's handlers of the order form: the session and trade-method boxes, the trade-method
// quick buttons (by the method's current name, row 0 cash, 1 margin purchase, 2 short sale of the
// trade-method table), the preset of another window's side, the default session, the trading unit,
// the price-type buttons, the drawing of the trade-method and condition rows and the symbol box's
// choice from its list.
#pragma once

#include "modules/tradepad/shared/producttab.h"
#include "modules/tradepad/shared/stockpanel.h"

#include "platform/core/wintypes.h"
#include "platform/ui/uitypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QPainter;
class QRect;
class COrderCfgTypeCover;
class TBitBtn;
class TBookKeepInterface;
class TComboBox;
class TComponent;
class TEdit;
class TLabel;
class TOrderConfigInterface;
class TOrderFormSync;
class TOrderFormTexts;
class TOrderSideButtons;
class TOrderSymbolResolver;
class TPageControles;
class TPanel;
class TPanelClear;
class TQuantityEdits;
class TScaleOrderBar;
class TSpeedButton;
class TTabSheetes;
class TUpDown;
struct TOrderSetupFlags;

namespace records {
struct AccountPairRecord;
} // namespace records

namespace orderpanels {
class TStockPanel;
}

// What the stock tab reaches of its form, under the form's own names. The controls and the data
// are the form's members, read when used (the form makes its controls before the tab); the
// form's other components are below the tab, but for the product lists' session list and
// trade-method names.
struct TStockTabLinks {
    std::unique_ptr<TOrderConfigInterface>& OrderConfig;
    std::unique_ptr<COrderCfgTypeCover>& CfgCover;
    std::unique_ptr<TBookKeepInterface>& BookKeepLink;
    std::function<void()> EnsureBookKeep;
    std::function<std::string(std::int32_t number)> LanguageText;
    std::function<int()> ActivePageNumber;
    std::function<bool(TComboBox* mode, TComboBox* symbol, TEdit* price, TEdit* quantity)> CheckPriceEntry;
    const std::int32_t& ChildStatus;
    const TOrderSetupFlags& OrderSetup;
    const std::unique_ptr<TPanelClear>& FPanelClear;
    const std::unique_ptr<TQuantityEdits>& FQuantities;
    const std::unique_ptr<TScaleOrderBar>& FScaleOrderBar;
    const std::unique_ptr<TOrderSideButtons>& FSideButtons;
    const std::unique_ptr<TOrderSymbolResolver>& FSymbolResolver;
    const std::unique_ptr<TOrderFormSync>& FSync;
    const std::unique_ptr<TOrderFormTexts>& FTexts;
    // The session list of the product lists.
    std::function<void(records::AccountPairRecord* pair)> FillStockTradeTypes;
    // The current name of a row of the trade-method table (0 cash, 1 margin purchase, 2 short sale).
    std::function<std::string(int row)> TradeMethodName;

    TBitBtn* const& BtnOrderFast;
    TComboBox* const& ComboBox002;
    TComboBox* const& ComboBox003;
    TComboBox* const& ComboBox004;
    TComboBox* const& ComboBox005;
    TComboBox* const& ComboBox1;
    TEdit* const& Edit001;
    TEdit* const& Edit002;
    TSpeedButton* const& KVSpeedButton10;
    TBitBtn* const& KVSpeedButton3;
    TBitBtn* const& KVSpeedButton4;
    TLabel* const& Label17;
    TLabel* const& Label6;
    TLabel* const& LabelTradeUnit;
    TPageControles* const& PageControl1;
    TPanel* const& PanelScaleOrder;
    TSpeedButton* const& SpeedButton10;
    TSpeedButton* const& SpeedButton2;
    TSpeedButton* const& SpeedButton20;
    TSpeedButton* const& SpeedButton5;
    TSpeedButton* const& SpeedButton6;
    TSpeedButton* const& SpeedButton7;
    TSpeedButton* const& SpeedButton8;
    TSpeedButton* const& SpeedButton9;
    TTabSheetes* const& TabSheet1;
    TUpDown* const& UpDown001;
    TComboBox* const& cbbName1;
    TComboBox* const& cbbShare1;
};

class TStockTab final : public orderpanels::TProductTab {
public:
    explicit TStockTab(TStockTabLinks links);

    // The stock or odd-lot order of the stock tab's panel, resolved and amount-checked by the form.
    bool Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r) override;
    // The tab's items the clear's mask names (orderpanels::TProductTab).
    void Clear(TClearCause cause, int mask) override;
    // A linked window's side, and where its price goes (orderpanels::TProductTab).
    TLinkedPriceEntry ApplyLinkedSide(std::int16_t side, char session, const records::TSymbolKey& key,
                                      const std::string& strike) override;
    // The tab's lines of the form's saved state (orderpanels::TProductTab).
    bool WriteState(std::vector<std::string>& lines, records::SymbolRecord*& symbol) override;

    // The stock panel over the form's stock controls (the price buttons' words are its own).
    std::unique_ptr<orderpanels::TStockPanel> MakePanel();

    // The session changed: the price buttons' faces, the quantity limits, then the session's
    // layout.
    void ComboBox002Change(TComponent* sender);
    // The session's colours, price entry, trade methods and row of controls, and its default
    // quantity (the panel's resize runs it too).
    void ComboBox002ChangeEx(TComponent* sender);
    void ComboBox003Change(TComponent* sender);
    void SelectTradeMethod(int row);
    void SpeedButton8Click(TComponent* sender);
    void SpeedButton9Click(TComponent* sender);
    void SpeedButton10Click(TComponent* sender);
    bool PresetStockMethod(std::int32_t side);
    void SelectDefaultStockSession();
    // The trading unit of the active tab's symbol under the panels.
    void ShowTradeUnit();
    void DrawStockButtons();
    void DrawStockButtonsEx();
    void ShowMarketButton();
    void SpeedButton5Click(TComponent* sender);
    void SpeedButton7Click(TComponent* sender);
    void ComboBox004Select(TComponent* sender);
    // The condition rows: IOC and FOK on their own background.
    void ComboBox005DrawItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect, unsigned state);

    std::unique_ptr<orderpanels::TStockPanel> FStockPanel;
    std::int32_t StockDayTradeMode = 0;
    // The last answer to the stock risk question: 0 none, 1 yes, 2 no.
    std::int32_t StockRiskAnswer = 0;
    // Refreshing the stock hint line on a tab change names the flag it runs with.
    bool StockHintFlag = false;
    // The selection length of the quantity edit when the stock symbol's Enter selected it.
    std::int32_t QuantitySelectionLength = 0;
    bool LinkedIsStock = false;
    // Set once the odd-lot notice of the order button has been shown in this process.
    static bool OddLotNoticeShown;

private:
    TStockTabLinks form_;
};
