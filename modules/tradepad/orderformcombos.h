// TOrderFormCombos: the order window's combo services. The option product lists with separators
// between product variants, the owner drawing of the product and order-condition combos, the
// market-price rule of the condition combos and the programmatic reset of a combo's selection.
#pragma once

#include <vector>

class QPainter;
class QRect;
class TComboBox;
class TComponent;
class TEdit;
class TTAccountForm;

class TOrderFormCombos {
public:
    explicit TOrderFormCombos(TTAccountForm& form) : form_(form) { }
    TOrderFormCombos(const TOrderFormCombos&) = delete;
    TOrderFormCombos& operator=(const TOrderFormCombos&) = delete;

    void FillOptionProducts(const std::vector<void*>& products, TComboBox* combo);
    // The product lists: an entry without a product is a separator, in red.
    void ComboBox500DrawItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect, unsigned state);
    void ComboBox200DrawItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect, unsigned state);
    void ComboBox102BDrawItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect, unsigned state);
    // The order-condition lists: IOC and FOK stand out unless selected.
    void ComboBox203DrawItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect, unsigned state);
    void ComboBox503DrawItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect, unsigned state);
    void ComboBox101ADrawItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect, unsigned state);
    void ComboBox101BDrawItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect, unsigned state);
    // A market price in the edit selects the condition IOC.
    void ForceIocForMarketPrice(TEdit* edit, TComboBox* combo);
    // Selects the entry (the first for -1) and runs the combo's change; an empty combo is cleared.
    void ResetComboSelection(TComboBox* combo, int index);

private:
    TTAccountForm& form_;
};
