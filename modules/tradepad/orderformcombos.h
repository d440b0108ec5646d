// TOrderFormCombos: the order window's combo services. The owner drawing of the product and order-condition combos, the
// market-price rule of the condition combos and the programmatic reset of a combo's selection.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QColor;
class QPainter;
class QRect;
class TComboBox;
class TComponent;
class TEdit;

class TOrderFormCombos {
public:
    TOrderFormCombos() = default;
    TOrderFormCombos(const TOrderFormCombos&) = delete;
    TOrderFormCombos& operator=(const TOrderFormCombos&) = delete;

    // The owner drawing the control table binds to the product lists (ComboBox500, 200, 102B): an
    // entry without a product is a separator, in red.
    void DrawProductEntry(TComponent* sender, QPainter& canvas, int index, const QRect& rect, unsigned state);
    // ... and to the order-condition lists (ComboBox203, 503, 101A, 101B): IOC and FOK stand out
    // unless selected.
    void DrawConditionEntry(TComponent* sender, QPainter& canvas, int index, const QRect& rect, unsigned state);
    // A market price in the edit selects the condition IOC.
    void ForceIocForMarketPrice(TEdit* edit, TComboBox* combo);
    // Selects the entry (the first for -1) and runs the combo's change; an empty combo is cleared.
    void ResetComboSelection(TComboBox* combo, int index);
};
