// What the order form's side buttons ask of the foreign option tab: the market word into its price
// and its side buttons' hooks.
#include "modules/tradepad/foreigntabs.h"

#include "common/forms/bitbtncolorhook.h"
#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"

void TForeignOptionTab::PutPriceText(const char* text)
{
    if (form_.edt602)
        form_.edt602->SetText(text);
}

void TForeignOptionTab::AttachSideButtonHooks(CBITBTNCOLORHOOK* const* hooks)
{
    hooks[0]->Attach(form_.spbtnBC);
    hooks[1]->Attach(form_.spbtnBP);
    hooks[2]->Attach(form_.spbtnSC);
    hooks[3]->Attach(form_.spbtnSP);
}
