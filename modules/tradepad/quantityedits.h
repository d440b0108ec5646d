// TQuantityEdits: the order window's quantity edits. Their default quantities and limits from
// the order set-up, the keep-once rule of a clear, the handlers the edits and their up-downs
// share (double click, up-down click, select once), the per-order caps of the futures and option
// quantities (the shared orderpanels::TQuantityCaps), the quantity picker and the symbol-list
// buttons.
#pragma once

#include "modules/tradepad/shared/quantitycaps.h"

#include "platform/core/wintypes.h"
#include "platform/ui/mousebutton.h"
#include "platform/ui/uitypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TComboBox;
class TComponent;
class TEdit;
class TOrderFormCombos;
class TPanel;
class TSpeedButton;
class TUpDown;

// What the quantity edits reach of their window. The controls are the window's own members, read
// when used: the window makes them after the edits.
struct TQuantityEditLinks {
    TComponent* Owner = nullptr; // the quantity picker's owner
    orderpanels::TOrderWindowLinks& Bindings; // the order set-up and its covers
    orderpanels::TQuantityCapControls CapControls; // also the futures and option up-downs' limits
    // The keep-once rule of a clear (the panel clears' flags): Clearing is set while a clear
    // runs, KeepQuantityOnce spares the next default quantity.
    std::function<bool&()> Clearing;
    std::function<bool&()> KeepQuantityOnce;
    const std::unique_ptr<TOrderFormCombos>& Combos;
    std::function<int()> ActivePage; // the active tab's number
    // The stock quantity's select-once marker (the stock tab's).
    std::function<std::int32_t&()> StockSelectOnce;
    TPanel* const& StockPanel;
    TComboBox* const& StockTradeType; // its row's code the stock lot class
    TEdit* const& StockQuantity;
    TUpDown* const& StockUpDown;
    TComboBox* const& EmergingShare; // whole or odd shares
    TEdit* const& EmergingQuantity;
    TUpDown* const& EmergingUpDown;
    TEdit* const& ForeignQuantity;
    // The foreign futures, foreign option and foreign complex up-downs.
    std::array<TUpDown* const*, 3> ForeignUpDowns;
};

namespace records {
struct ProductRecord;
} // namespace records

class TQuantityEdits {
public:
    explicit TQuantityEdits(TQuantityEditLinks links);

    // quantityedits.cpp: a handler that writes the default quantity after a programmatic change
    // calls KeepQuantityWhileClearing first.
    void KeepQuantityWhileClearing();
    // A value of the order set-up (BookKeep's), empty without the library.
    std::string OrderSetupValue(BYTE item, const char* key);
    void SetDefaultQuantity(TEdit* edit);
    void SetQuantityLimits();
    void Edit001DblClick(TComponent* sender);
    void edtUnit1DblClick(TComponent* sender);
    void Edit101DblClick(TComponent* sender);
    void Edit501DblClick(TComponent* sender);
    void Edit301DblClick(TComponent* sender);
    // The arrow pressed (a TUDBtnType) plays no part.
    void UpDownClickEx(TComponent* sender, int button);
    void QuantityMouseUp(TComponent* sender, TMouseButton button, TShiftState shift, int x, int y);
    void QuantityExit(TComponent* sender);
    void Edit001MouseDown(TComponent* sender, TMouseButton button, TShiftState shift, int x, int y);

    // quantityedits_picker.cpp: the quantity picker under an edit (true when it was shown), and
    // the symbol-list buttons the order set-up shows.
    bool VolumnEditClick(TEdit* edit);

    // The emerging quantity's select-once marker (the stock one is the form's
    // QuantitySelectionLength).
    std::int32_t FEmgQtySelLen = 0;
    // The per-order caps of the futures and option quantities (their edits' change handlers).
    orderpanels::TQuantityCaps Caps;

private:
    bool DefaultLotEnabled();
    std::int32_t* SelectOnceMarker(TEdit* edit);

    TQuantityEditLinks links_;
};
