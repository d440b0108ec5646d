// The futures tab's handlers of the order form and its product and contract lists: panel A (kind,
// a typed or picked contract) and panel B (kind, group, product and contract month), the position
// box's day-trade item and the price labels.
#pragma once

#include "common/forms/moduleroutines.h"
#include "modules/tradepad/shared/producttab.h"
#include "modules/tradepad/shared/quantitycaps.h"

#include "platform/core/wintypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class COrderCfgTypeCover;
class TBitBtn;
class TComboBox;
class TComponent;
class TEdit;
class TLabel;
class TOrderFormSync;
class TOrderSideButtons;
class TOrderSymbolResolver;
class TPanelClear;
class TQuantityEdits;
class TUpDown;
struct TCodeRow;

namespace records {
struct ProductRecord;
struct SymbolRecord;
struct TQuoteSymbolRecord;
} // namespace records

namespace orderpanels {
class TFuturesPanel;
} // namespace orderpanels

// What the futures tab reaches of its form, under the form's own names. The controls and the data
// are the form's members, read when used (the form makes its controls before the tab); the form's
// other components are below the tab, but for the product lists' contracts and months.
struct TFuturesTabLinks {
    std::unique_ptr<COrderCfgTypeCover>& CfgCover;
    std::function<bool()> FutLayoutB;
    std::function<std::string(std::int32_t number)> LanguageText;
    std::function<int(const std::string& text, const std::string& caption, UINT flags, bool quiet)> ShowOrderBox;
    std::function<bool(TEdit* edit, char market, std::string& text)> CheckDerivativeQuantity;
    records::TQuoteSymbolRecord*& CurrentQuoteSymbol;
    // The shared panel over the controls of the layout shown.
    std::function<orderpanels::TFuturesPanel()> FuturesPanel;
    // The product lists' contracts of a product and its contract months.
    std::function<std::vector<records::SymbolRecord*>(records::ProductRecord* product)> ProductContracts;
    std::function<void(records::ProductRecord* product, TComboBox* months, bool force)> FillContractMonths;
    const std::unique_ptr<TPanelClear>& FPanelClear;
    const std::unique_ptr<TQuantityEdits>& FQuantities;
    const std::unique_ptr<TOrderSideButtons>& FSideButtons;
    const std::unique_ptr<TOrderSymbolResolver>& FSymbolResolver;
    const std::unique_ptr<TOrderFormSync>& FSync;
    // The futures panel of the chosen layout.
    TBitBtn* const& FutBuyButton;
    TBitBtn* const& FutSellButton;
    TComboBox* const& FutConditionBox;
    TComboBox* const& FutOpenCloseBox;
    TEdit* const& FutPriceEdit;
    TEdit* const& FutQtyEdit;
    TUpDown* const& FutQtyUpDown;

    TComboBox* const& ComboBox102;
    TComboBox* const& ComboBox102B;
    TComboBox* const& ComboBox103;
    TComboBox* const& ComboBox105;
    TComboBox* const& ComboBox105B;
    TComboBox* const& ComboBox107B;
    TEdit* const& Edit101A;
    TEdit* const& Edit101B;
    TEdit* const& Edit102A;
    TEdit* const& Edit102B;
    TLabel* const& Label1;
    TLabel* const& Label21;
};

class TFuturesTab final : public orderpanels::TProductTab {
public:
    explicit TFuturesTab(TFuturesTabLinks links);

    // The futures order of the layout shown, a spread's second leg with it.
    bool Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r) override;
    // The tab's items the clear's mask names (orderpanels::TProductTab).
    void Clear(TClearCause cause, int mask) override;
    // A linked window's side, and where its price goes (orderpanels::TProductTab).
    TLinkedPriceEntry ApplyLinkedSide(std::int16_t side, char session, const records::TSymbolKey& key,
                                      const std::string& strike) override;
    // The tab's lines of the form's saved state (orderpanels::TProductTab).
    bool WriteState(std::vector<std::string>& lines, records::SymbolRecord*& symbol) override;

    // The lookup code of a typed contract (CP950): up to the first blank, ASCII letters in upper
    // case, the two bytes of a double-byte character as they stand.
    static std::string FuturesLookupCode(const std::string& cp950);
    // A contract as its combo lists it: the name alone for a settlement month "0", else code and
    // name (from the quote record when there is one).
    static std::string ContractDisplayText(records::TQuoteSymbolRecord* quote, records::SymbolRecord* contract);

    // ---- panel A ----
    // The kind changed (single contracts or spreads): the contracts of that kind, the day-trade
    // item and the price label.
    void ComboBox105Change(TComponent* sender);
    // The contracts back to single ones after a product group change.
    void SwitchFuturesProductGroup();
    // The typed contract resolved and listed; a product code is answered with its contracts.
    void ComboBox102Exit(TComponent* sender);
    // ---- panel B ----
    void ComboBox105BChange(TComponent* sender);
    // The products of the kind chosen (single or spread), the remembered one chosen again.
    void ComboBox105BChangeEx();
    // The products again from the order link, by group.
    void ReloadAdvancedSymbols();
    void FillFuturesProductsByGroup();
    void ComboBox107BChange(TComponent* sender);
    void ComboBox102BChange(TComponent* sender);
    // A typed underlying stock code lists the stock futures on it.
    void ComboBox102BExit(TComponent* sender);
    void ComboBox103Change(TComponent* sender);

    // Panel A's contract items of the kind not shown (single contracts, spreads).
    std::vector<std::pair<std::string, void*>> FFutSingleItems;
    std::vector<std::pair<std::string, void*>> FFutSpreadItems;
    records::ProductRecord* LastFuturesProduct = nullptr;

    TItemList AdvSymbols;

    // Layout A's contract box: the default quantity first, linked windows told after.
    orderpanels::TFuturesContractBox ContractBox;

private:
    // The futures panel's symbol, quantity, prices, open/close and condition rows (bits 1 to 16).
    void ClearRows(int rows);
    // The contract codes to type for a futures product code, or empty when it is none.
    std::string ContractsOfProductCode(const std::string& code, bool spread);
    // The day-trade row ("Y") of the position combo, its item's index (-1 absent), shown or not.
    const TCodeRow* FuturesDayTradeRow();
    int DayTradeItemIndex();
    void ShowDayTradeItem(bool shown);
    // Selects the position item DefaultFutStoreType names, else item 0.
    void SelectDefaultPosition();
    void SetPriceLabel(TLabel* label, bool spread);

    TFuturesTabLinks form_;
    // The position combo's day-trade row, once found.
    const TCodeRow* dayTradeRow_ = nullptr;
};
