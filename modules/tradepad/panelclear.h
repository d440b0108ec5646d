// The clears of the order form's product panels: after an order (by the order set-up's
// clear-after-order masks) and by the clear button (its own masks); each clears the active tab's
// panel by its mask's bits.
#pragma once

class TComboBox;
class TComponent;
class TEdit;
class TTAccountForm;
class TUpDown;

class TPanelClear {
public:
    explicit TPanelClear(TTAccountForm& form);

    // The active panel cleared after an order went out; a mask of 0 is refused with its message.
    void ClearAfterOrder();
    // The clear button (or another control as sender, which says nothing for a mask of 0).
    void BtnClearClick(TComponent* sender);

private:
    // The clear button's masks of each panel.
    void ClearStockPanel(int mask);
    void ClearComplexPanel(int mask);
    void ClearSimpleOptionPanel(int mask);
    void ClearForeignFuturesPanel(int mask);
    // The foreign option panel's bits 1 to 16 (the clear button's contract rows also go back to
    // the default month and the middle strike: defaultContract).
    void ClearForeignOptionPanel(int mask, bool defaultContract);
    // The futures panel's symbol, quantity, prices, open/close and condition rows (bits 1 to 16).
    void ClearFuturesRows(int rows);
    // A default quantity of 0 leaves the edit empty; a combo reset marked keep spares the next
    // quantity.
    void PutClearQuantity(TEdit* edit, TUpDown* upDown, const char* lotKey);
    void ResetComboToText(TComboBox* combo, const char* text, bool keep);
    void ResetComboToFirst(TComboBox* combo, bool keep);
    void ReselectCombo(TComboBox* combo);
    static void SelectMiddleEntry(TComboBox* combo);

    TTAccountForm& form_;
};
