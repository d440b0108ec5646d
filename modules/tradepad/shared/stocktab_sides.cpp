// What the order form's side buttons and condition bar ask of the stock tab: the side cover's
// place and choice, the market word and the focus on the price, the side buttons' hooks and the
// symbol its caption names.
#include "modules/tradepad/shared/stocktab.h"

#include "common/forms/bitbtncolorhook.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <QtCore/QRect>

namespace orderpanels {

QRect TStockTab::SideCoverBounds() const
{
    const TBitBtn* buy = tab_.KVSpeedButton3;
    const TBitBtn* sell = tab_.KVSpeedButton4;
    if (!buy || !sell)
        return {};
    return {buy->Left() - 2, buy->Top() - 2, buy->Width() + 4, sell->Top() + sell->Height() + 2};
}

void TStockTab::EnableSideButtons(bool enabled)
{
    if (tab_.KVSpeedButton3)
        tab_.KVSpeedButton3->SetEnabled(enabled);
    if (tab_.KVSpeedButton4)
        tab_.KVSpeedButton4->SetEnabled(enabled);
}

void TStockTab::ChooseCoveredSide(std::int32_t side)
{
    EnableSideButtons(true);
    KVSpeedButton3Click(side == 0 ? tab_.KVSpeedButton3 : tab_.KVSpeedButton4);
    if (Controls().Session)
        Controls().Session->SetFocus();
}

void TStockTab::PutPriceText(const char* text)
{
    if (Controls().Price)
        Controls().Price->SetText(text);
}

void TStockTab::FocusPriceEntry(bool onlyWhenLive)
{
    TEdit* price = Controls().Price;
    if (price && (!onlyWhenLive || (price->isVisible() && price->isEnabled())))
        price->SetFocus();
}

void TStockTab::AttachSideButtonHooks(CBITBTNCOLORHOOK* buy, CBITBTNCOLORHOOK* sell)
{
    buy->Attach(tab_.KVSpeedButton3);
    sell->Attach(tab_.KVSpeedButton4);
}

bool TStockTab::EntryOrderSymbol(records::SymbolRecord*& symbol) const
{
    const TComboBox* box = Controls().Symbol;
    if (!box)
        return false;
    symbol = reinterpret_cast<records::SymbolRecord*>(box->Tag());
    return true;
}

} // namespace orderpanels
