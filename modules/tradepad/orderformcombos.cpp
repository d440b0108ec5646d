// The order form's combo services: the owner drawing of the product and order-condition combos, the market-price rule
// of the condition combos and the programmatic reset of a combo's selection.
#include "modules/tradepad/orderformcombos.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <QtGui/QPainter>

#include <string>

namespace {

// The background of the unselected IOC and FOK rows (TColor 0x80FFFF).
const QColor QuickConditionBack(255, 255, 128);

} // namespace

void TOrderFormCombos::DrawProductEntry(TComponent* sender, QPainter& canvas, int index, const QRect& rect,
                                        unsigned state)
{
    auto* combo = dynamic_cast<TComboBox*>(sender);
    if (!combo || index < 0)
        return;
    const QColor separator(Qt::red);
    orderpanels::PaintListRow(combo, canvas, index, rect, state, nullptr,
                              combo->ItemObject(index) ? nullptr : &separator);
}

void TOrderFormCombos::DrawConditionEntry(TComponent* sender, QPainter& canvas, int index, const QRect& rect,
                                          unsigned state)
{
    auto* combo = dynamic_cast<TComboBox*>(sender);
    if (!combo || index < 0)
        return;
    const bool selected = (state & odSelected) != 0;
    const auto* row = static_cast<const TCodeRow*>(combo->ItemObject(index));
    const std::string code = row ? records::FieldString(row->Code) : std::string();
    const bool quick = !selected && (code == "FOK" || code == "IOC");
    orderpanels::PaintListRow(combo, canvas, index, rect, state, quick ? &QuickConditionBack : nullptr);
}

void TOrderFormCombos::ForceIocForMarketPrice(TEdit* edit, TComboBox* combo)
{
    if (!edit || !combo || edit->Text().find("市價") == std::string::npos)
        return;
    // A market price trades at once or not at all. The entry is found by its text, or by its
    // row's code where the language names the row otherwise; setting the index from code fires
    // no change event.
    int index = combo->IndexOf("IOC立刻成交否則取消");
    for (int i = 0; index < 0 && i < combo->ItemCount(); ++i) {
        const auto* row = static_cast<const TCodeRow*>(combo->ItemObject(i));
        if (row && records::FieldString(row->Code) == "IOC")
            index = i;
    }
    combo->SetItemIndex(index >= 0 ? index : 0);
}

void TOrderFormCombos::ResetComboSelection(TComboBox* combo, int index)
{
    if (!combo)
        return;
    if (combo->ItemCount() == 0) {
        combo->SetText(std::string());
        return;
    }
    combo->SetItemIndex(index < 0 ? 0 : index);
    if (combo->OnChange)
        combo->OnChange(combo);
}
