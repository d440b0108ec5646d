// Default quantities of every market and the panels' default choices.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/orderproductlists.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/optiontab.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/codepagetext.h"
#include "components/controls/pages.h"
#include "platform/core/sysutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "modules/tradepad/orderformsync.h"

#include <cstring>
#include <string>

namespace {

// The trading modes of the stock tab and of the odd-lot tab (intraday and after-hours odd lots
// with StkTradeMode 1, after-hours only otherwise).
const TCodeRow StockModeRows[] = {{"C", "普通"}, {"F", "定盤"}, {"", ""}};
const TCodeRow OddLotModeRowsBoth[] = {{"L", "盤中零股"}, {"D", "盤後零股"}, {"", ""}};
const TCodeRow OddLotModeRows[] = {{"D", "零股"}, {"", ""}};

std::string FirstItemCode(const TComboBox* combo)
{
    if (combo->ItemCount() == 0)
        return std::string();
    const auto* row = static_cast<const TCodeRow*>(combo->ItemObject(0));
    return row ? records::FieldString(row->Code) : std::string();
}

const char* RowName(const TOpenCloseRow* row)
{
    return row ? row->Name : nullptr;
}

void SelectFirst(TComboBox* combo)
{
    if (combo->ItemCount() > 0)
        combo->SetItemIndex(0);
}

} // namespace

void TTAccountForm::ApplyPanelDefaults(TTAccountForm*, bool full)
{
    const auto defaultLot = [this](const char* market) {
        const std::string value = BookKeepLink ? BookKeepLink->GetOrderSetupValues(0, market) : std::string();
        return StrToIntDef(Trim(value), 0);
    };
    const int stockLot = defaultLot("C");
    if (stockLot > 0) {
        Edit001->SetText(std::to_string(stockLot));
        if (CfgCover->GetNTCMode() != 0)
            edtUnit1->SetText(std::to_string(stockLot));
    }
    const int futuresLot = defaultLot("T");
    if (futuresLot > 0)
        FutQtyEdit->SetText(std::to_string(futuresLot));
    const int optionLot = defaultLot("O");
    if (optionLot > 0) {
        Edit201->SetText(std::to_string(optionLot));
        Edit501->SetText(std::to_string(optionLot));
    }
    const int foreignLot = defaultLot("S");
    Edit301->SetText(foreignLot < 1 ? std::string("1") : std::to_string(foreignLot));

    TCustomTabSheetes* page = PageControl1->ActivePage();
    const std::intptr_t tab = page ? page->Tag() : -1;
    const auto refillModes = [this](const TCodeRow* table) {
        TOrderProductLists::FillFromTable(ComboBox002, table, nullptr);
        ComboBox002->SetItemIndex(0);
        FStockTab->ComboBox002Change(ComboBox002);
    };
    // The stock panel serves two tabs: whatever the call, its session list is the active tab's,
    // so that the odd-lot tab never offers (and sends in lots) the whole-share sessions, nor the
    // stock tab the odd-lot ones.
    const auto fitSessions = [&] {
        const std::string first = FirstItemCode(ComboBox002);
        if (tab == 0 && first != "C")
            refillModes(StockModeRows);
        else if (tab == 6 && first != "D" && first != "L")
            refillModes(CfgCover->GetStkTradeMode() == 1 ? OddLotModeRowsBoth : OddLotModeRows);
    };
    if (!full) {
        fitSessions();
        return;
    }

    switch (tab) {
    case 0:
        FStockTab->ShowTradeUnit();
        fitSessions();
        break;
    case 1:
        FStockTab->ShowTradeUnit();
        break;
    case 2:
        if (CfgCover->GetFutPanelShowMode() != 0 && ComboBox103->ItemCount() == 0)
            FFuturesTab->ComboBox105BChange(ComboBox105B);
        break;
    case 3:
        if (isVisible()) {
            if (!RadioButtonComplex->Checked()) {
                if (ComboBox212->isEnabled())
                    ComboBox212->SetFocus();
                else
                    RadioButtonSimple->SetFocus();
                if (ComboBox200->isEnabled())
                    ComboBox200->SetFocus();
            } else {
                if (ComboBox500->isEnabled())
                    ComboBox500->SetFocus();
                if (ComboBox501->isEnabled())
                    ComboBox501->SetFocus();
            }
        }
        break;
    case 6:
        FStockTab->ShowTradeUnit();
        fitSessions();
        break;
    default:
        break;
    }
    if (PageControl1->Tag() == 1)
        return;

    if (ComboBox003->ItemCount() > 0) {
        ComboBox003->SetItemIndex(0);
        FStockTab->ComboBox003Change(ComboBox003);
    }
    if (ComboBox005->ItemCount() > 0)
        ComboBox005->SetItemIndex(0);
    if (CfgCover->GetFutPanelShowMode() != 0) {
        SelectFirst(ComboBox102B);
        if (ComboBox103->ItemCount() > 0) {
            ComboBox103->SetItemIndex(0);
            ComboBox102B->SetTag(reinterpret_cast<std::intptr_t>(ComboBox103->ItemObject(0)));
        }
    } else {
        SelectFirst(ComboBox102);
    }
    if (FutOpenCloseBox->ItemCount() > 0)
        TOrderProductLists::SelectConfiguredRow(FutOpenCloseBox, RowName(CfgCover->GetDefaultFutStoreType()));
    SelectFirst(ComboBox200);
    FOptionTab->ComboBox200Change(ComboBox200);
    SelectFirst(ComboBox500);
    FOptionTab->FComplexOptionPanel->ProductChanged(ComboBox500);
    if (ComboBox202->ItemCount() > 0)
        TOrderProductLists::SelectConfiguredRow(ComboBox202, RowName(CfgCover->GetDefaultOptStoreType()));
    if (ComboBox502->ItemCount() > 0)
        TOrderProductLists::SelectConfiguredRow(ComboBox502, RowName(CfgCover->GetDefaultOptCxStoreType()));
    SelectFirst(ComboBox203);
    const std::int32_t depth = FSync->SyncDepth;
    FSync->SyncDepth = 9999;
    orderpanels::SelectDefaultMonth(ComboBox212);
    FSync->SyncDepth = depth;
    if (ComboBox213->ItemCount() > 0)
        ComboBox213->SetItemIndex(ComboBox213->ItemCount() / 2);
    SelectFirst(ComboBox302);
    SelectFirst(ComboBox304);
    SelectFirst(ComboBox305);
    PageControl1->SetTag(1);
}
