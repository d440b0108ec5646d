// The product tabs and their input panels.
#include "modules/tradepad/accountform.h"

#include "components/controls/pages.h"
#include "platform/ui/panel.h"

void TTAccountForm::PageControl1Change(TComponent*)
{
    ShowActivePanel();
}

void TTAccountForm::ShowActivePanel()
{
    TCustomTabSheetes* page = PageControl1->ActivePage();
    const std::intptr_t tag = page ? page->Tag() : 0;
    TPanel* active = nullptr;
    switch (tag) {
    case 0:
    case 6:
        active = PanelStock;
        break;
    case 1:
        active = PanelNtcStk;
        break;
    case 2:
        active = FutPanel;
        break;
    case 3:
        active = PanelOption;
        break;
    case 4:
        active = PanelIntFut;
        break;
    case 5:
        active = pnlINTOPT;
        break;
    default:
        break;
    }
    for (TPanel* panel : {PanelStock, PanelNtcStk, PanelFutureA, PanelFutureB, PanelOption, PanelOptComplex,
                          PanelIntFut, pnlINTOPT, pnlINTOPTComplex})
        panel->SetVisible(panel == active);
    Panel3->SetVisible(tag == 3);
    PanelButton->SetVisible(active != nullptr);
}
