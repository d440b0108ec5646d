// What the order form's side buttons and condition bar ask of the futures tab: the market word and
// the focus on the price, the side buttons' hooks and the contract its caption names.
#include "modules/tradepad/shared/futurestab.h"

#include "common/forms/bitbtncolorhook.h"
#include "common/orders/orderconfigcover.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

void TFuturesTab::PutMarketWord(const char* word)
{
    TEdit* price = form_.FutPriceEdit;
    if (!price)
        return;
    price->SetText(word);
    // As typing it would: a market price trades at once or not at all.
    if (price->OnChange)
        price->OnChange(price);
}

void TFuturesTab::FocusPriceEntry(bool onlyWhenLive)
{
    TEdit* price = form_.FutPriceEdit;
    if (price && (!onlyWhenLive || (price->isVisible() && price->isEnabled())))
        price->SetFocus();
}

void TFuturesTab::AttachSideButtonHooks(CBITBTNCOLORHOOK* buy, CBITBTNCOLORHOOK* sell)
{
    buy->Attach(form_.FutBuyButton);
    sell->Attach(form_.FutSellButton);
}

bool TFuturesTab::EntryOrderSymbol(records::SymbolRecord*& symbol) const
{
    const TComboBox* box =
        form_.CfgCover && form_.CfgCover->GetFutPanelShowMode() != 0 ? form_.ComboBox103 : form_.ComboBox102;
    if (!box)
        return false;
    symbol = reinterpret_cast<records::SymbolRecord*>(box->Tag());
    return true;
}
