// The product tabs and their input panels.
#include "modules/tradepad/accountform.h"

#include "components/controls/pages.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include <algorithm>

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
    if (!active)
        return;
    // One row: the product panel after Panel3 (where it shows), the margin box after the panel,
    // the order buttons after both, so that no panel lies over the buttons.
    const int left = Panel3->Visible() ? Panel3->Left() + Panel3->Width() : Panel3->Left();
    active->SetLeft(left);
    int buttonsLeft = left + active->Width();
    if (PanelMargin->Visible()) {
        PanelMargin->SetTop(active->Top());
        PanelMargin->SetLeft(buttonsLeft);
        LabelMargin->SetCaption("--");
        buttonsLeft += PanelMargin->Width();
    }
    PanelButton->SetLeft(buttonsLeft);
    PanelButton->SetWidth(std::max(0, width() - active->Width()));
}
