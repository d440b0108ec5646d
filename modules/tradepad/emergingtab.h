// The emerging-stock tab's handlers of the order form: the side and trade-kind boxes, the symbol
// box (typed, changed, picked), the price edit and button, and the stock's recommended brokers.
// What the order form's keys ask of the tab is emergingtab_keys.cpp.
// What the order form's links ask of the tab: emergingtab_links.cpp.
// What the order form's side buttons and condition bar ask of the tab: emergingtab_sides.cpp.
// What the order form's symbol resolver and margin trial ask of the tab: emergingtab_symbols.cpp.
// What the order form's accounts and product lists ask of the tab: emergingtab_accounts.cpp, emergingtab_batch.cpp, emergingtab_lists.cpp.
#pragma once

#include "modules/tradepad/shared/emergingpanel.h"
#include "modules/tradepad/shared/producttab.h"

#include "platform/core/wintypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBITBTNCOLORHOOK;
class COrderCfgTypeCover;
class QRect;
class TBookKeepInterface;
class TComboBox;
class TComponent;
class TEdit;
class TForm;
class TLabel;
class TOrderConfigInterface;
class TOrderFormSync;
class TOrderFormTexts;
class TPageControles;
class TPanel;
class TRcdSymInfo;
namespace orderpanels {
class TStockTab;
struct TPriceTableSource;
} // namespace orderpanels
class TTabSheetes;
class TUpDown;

namespace records {
struct SymbolRecord;
struct TQuoteSymbolRecord;
struct TSymbolKey;
} // namespace records

// What the emerging-stock tab reaches of its form, under the form's own names. The controls and
// the data are the form's members, read when used (the form makes its controls before the tab);
// the form's other components are reached through the function objects.
struct TEmergingTabLinks {
    TForm* Window = nullptr; // the form, the owner of the tab's boxes
    std::unique_ptr<TOrderConfigInterface>& OrderConfig;
    std::unique_ptr<COrderCfgTypeCover>& CfgCover;
    std::unique_ptr<TBookKeepInterface>& BookKeepLink;
    std::function<void()> EnsureBookKeep;
    std::function<std::string(std::int32_t number)> LanguageText;
    std::function<int(const std::string& text, const std::string& caption, UINT flags, bool quiet)> ShowOrderBox;
    std::function<bool(TComboBox* mode, TComboBox* symbol, TEdit* price, TEdit* quantity)> CheckPriceEntry;
    const std::int32_t& ChildStatus;
    records::TQuoteSymbolRecord*& CurrentQuoteSymbol;
    TTabSheetes*& PreviousSheet;
    // The shared panel over the tab's controls, by the order set-up's lot mode.
    std::function<orderpanels::TEmergingPanel()> EmergingPanel;
    std::function<void(TPanel* panel, std::int32_t side)> PaintPanelsBySide;
    std::function<void(TComponent* sender)> PageControl1Change;
    // The clears' keep-once mark (a default quantity written by program is spared once) and their
    // routines: the default quantity of a lot class put back, a box reset to its first item.
    std::function<bool()> KeepQuantityOnce;
    std::function<void(TEdit* edit, TUpDown* upDown, const char* lotKey)> PutClearQuantity;
    std::function<void(TComboBox* combo, bool keep)> ResetComboToFirst;
    // The quantity edits: a value of the order set-up, the default quantity and the quantity limits.
    std::function<std::string(BYTE item, const char* key)> OrderSetupValue;
    std::function<void()> KeepQuantityWhileClearing;
    std::function<void(TEdit* edit)> SetDefaultQuantity;
    std::function<void()> SetQuantityLimits;
    // The side buttons: the colour hook of a stock side button (0 buy, 1 sell; null before they
    // are hooked), a symbol's default price of a side, the owner told of the tab's caption.
    std::function<CBITBTNCOLORHOOK*(int index)> SideButtonHook;
    std::function<std::string(records::SymbolRecord* symbol, char side)> DefaultOrderPrice;
    std::function<void(std::int32_t kind)> NotifyOwnerCaption;
    // The symbol resolver: a recent symbol listed first, the price table of a kind shown.
    std::function<void(TComboBox* combo, const std::string& text)> AddRecentSymbol;
    std::function<void(std::intptr_t kind, bool show, bool pickUp)> ShowPriceTable;
    const std::unique_ptr<orderpanels::TStockTab>& FStockTab;
    const std::unique_ptr<TOrderFormSync>& FSync;
    const std::unique_ptr<TOrderFormTexts>& FTexts;

    TPageControles* const& PageControl1;
    TPanel* const& PanelNtcStk;
    TTabSheetes* const& TabSheet1;
    TTabSheetes* const& TabSheet5;
    TComboBox* const& cbbBS1;
    TComboBox* const& cbbHolder1;
    TComboBox* const& cbbName1;
    TComboBox* const& cbbShare1;
    TEdit* const& edtPrice1;
    TEdit* const& edtUnit1;
    TLabel* const& lblUnit1;
    TUpDown* const& udNtcQty;
};

class TEmergingTab final : public orderpanels::TProductTab {
public:
    explicit TEmergingTab(TEmergingTabLinks links);
    ~TEmergingTab() override;

    // The emerging-stock order of the tab's panel.
    bool Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r) override;
    // The tab's items the clear's mask names (orderpanels::TProductTab).
    void Clear(TClearCause cause, int mask) override;
    // A linked window's side, and where its price goes (orderpanels::TProductTab).
    TLinkedPriceEntry ApplyLinkedSide(std::int16_t side, char session, const records::TSymbolKey& key,
                                      const std::string& strike) override;

    // The typed code of combo as an emerging stock of the session letter: its order symbol into
    // combo's Tag and its code (code page 950) into code; false after a message.
    bool ResolveEmergingSymbol(TComboBox* combo, char letter, std::string& code);
    void cbbBS1Change(TComponent* sender);
    void cbbShare1Change(TComponent* sender);
    void cbbName1Exit(TComponent* sender);
    void cbbName1Change(TComponent* sender);
    void cbbName1Select(TComponent* sender);
    void edtPrice1Exit(TComponent* sender);
    void edtPrice1Click(TComponent* sender);
    void SpeedButton4Click(TComponent* sender);
    // The recommended brokers of the symbol box's stock, the first chosen.
    void LoadRecommendedBrokers();
    // True when the broker of that code (code page 950) is listed for the symbol and chosen.
    bool SelectRecommendedBroker(const std::string& brokerCode, const records::TSymbolKey& key);
    // The broker list back to the whole market alone.
    void ResetRecommendedBrokers();

    // What the order form's side buttons ask of the tab.
    // The place over the side box a cover takes (in the tab's panel), and the side box turned on
    // or off under it.
    QRect SideCoverBounds() const;
    void EnableSideBox(bool enabled);
    // The side the cover chose (0 buy, 1 sell) taken by the side box, the symbol box focused.
    void ChooseCoveredSide(std::int32_t side);
    // The order symbol of the symbol box (null when none resolved).
    bool EntryOrderSymbol(records::SymbolRecord*& symbol) const;

    // The item objects of cbbHolder1, alive as long as their items.
    std::vector<std::unique_ptr<TAG_RECOMMANDINFO>> RecommendInfos;
    // Set when the emerging price is to be emptied again after the next incoming request.
    bool FClearEmergingPrice = false;
    // Set while a symbol from a linked window is applied: the panel does not send it back.
    bool FSymbolFromLink = false;

    // The order link's recommended-broker lines, until the window is released.
    std::unique_ptr<TRcdSymInfo> RecordLines;

    // What the order form's keys ask of the tab.
    // The walk over the tab's boxes and edits; from the account box to the trade-kind or the side
    // box by the order set-up's mode.
    bool WalkKey(QWidget* focused, const orderpanels::TKeyWalk& walk) override;
    void FocusSideEntry() override;
    // Enter or Right in the price or the broker box sends the order.
    bool PanelKey(TComponent* sender, const orderpanels::TPanelKey& key) override;
    // A side key: the side box on buy or sell, with its change, when it lists that side.
    void ChooseSide(bool buy);

    // What the order form's links ask of the tab (emergingtab_links.cpp).
    // The symbol entry's text emptied.
    void ClearSymbolText();
    // A linked symbol chosen in the symbol box: its item (added, activate running first, where no
    // item holds it), taken running before the box takes it with its display text.
    void PutLinkedSymbol(records::SymbolRecord* order, const std::string& text, const std::function<void()>& activate,
                         const std::function<void()>& taken);
    // The quantity edit takes the focus.
    void FocusQuantityEntry();
    // A linked window's prepared order: the trade kind (the second row when there are two, else
    // none; or the first), the tab's side chosen with its change.
    void PresetLinkedShare(bool second);
    void PresetLinkedSide();
    // The order symbol's item moved to the end of the symbol box and chosen, activate running
    // after it is added.
    void AppendLinkedSymbol(records::SymbolRecord* symbol, const std::string& text,
                            const std::function<void()>& activate);
    // A prepared order's quantity; its price, the price edit emptied and focused first.
    void PutLinkedQuantity(const std::string& quantity);
    void PutLinkedPrice(const std::string& price);
    // The symbol and price for the trace.
    std::string LinkedEntryTrace() const override;

    // What the order form's symbol resolver asks of the tab.
    // The price table's source: the symbol box's stock resolved, the price edit and the tab's
    // side; false when it does not resolve or does not trade on the emerging market.
    bool PriceTableSource(orderpanels::TPriceTableSource& source);
    // An emerging stock typed into the stock tab's entry taken over (the tab shown already): its
    // display text and item in the symbol box, the box's exit, the recommended brokers and the
    // focus on the next box to fill.
    void TakeStockEntry(const records::TSymbolKey& key, const std::string& display);

    // What the order form's accounts ask of the tab.
    // The order symbol record the symbol box resolved to (its Tag), 0 for none.
    std::intptr_t ChosenSymbolRecord() const;

    // What the order form's batch add asks of the tab.
    // The symbol box takes the focus.
    void FocusSymbolEntry();

    // What the order form's product lists ask of the tab.
    // The lot kinds (when given), the sides and the recommended brokers (by name, each with an
    // empty record of its own) listed, the first of each chosen.
    void ListChoices(const std::vector<std::pair<std::string, void*>>* lotKinds,
                     const std::vector<std::pair<std::string, void*>>& sides, const std::vector<std::string>& brokers);

private:
    void FillRecommendedBrokers(const records::TSymbolKey& key);
    void AddRecommendedBroker(const std::string& code, const std::string& name, const std::string& f2,
                              const std::string& f3, const std::string& f4);

    TEmergingTabLinks form_;
};
