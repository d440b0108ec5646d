// The two clears of the active product panel: after an order (order set-up item 8) and by the
// clear button (item 14). Each reads a bit mask per product family; the bits differ between them.
#include "modules/tradepad/panelclear.h"

#include "modules/tradepad/accountform.h"
#include "modules/tradepad/emergingtab.h"
#include "modules/tradepad/optiontab.h"
#include "modules/tradepad/orderformtexts.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/quantityedits.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/stocktab.h"
#include "modules/tradepad/orderformcombos.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"
#include "platform/core/debugoutput.h"
#include "platform/core/sysutils.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/updown.h"

#include <string>
#include <variant>

namespace {

constexpr BYTE ItemDefLot = 0;
constexpr BYTE ItemClearAfterOrder = 8;
constexpr BYTE ItemClearButton = 14;
constexpr BYTE FieldEnabled = 4;

// The product key of a tab page in the order set-up; odd shares and emerging stock go with stock.
const char* ProductKey(int page)
{
    switch (page) {
    case 2:
        return "FUTURE";
    case 3:
        return "OPTION";
    case 4:
    case 5:
        return "INTFUT";
    default:
        return "STOCK";
    }
}

int SetupInt(const TSetupValue& value)
{
    if (const std::int32_t* i = std::get_if<std::int32_t>(&value))
        return *i;
    if (const bool* b = std::get_if<bool>(&value))
        return *b ? 1 : 0;
    if (const double* d = std::get_if<double>(&value))
        return static_cast<int>(*d);
    if (const std::string* s = std::get_if<std::string>(&value))
        return StrToIntDef(Trim(*s), 0);
    return 0;
}

bool SetupOn(const TSetupValue& value)
{
    if (const std::string* s = std::get_if<std::string>(&value))
        return !s->empty() && *s != "0";
    return SetupInt(value) != 0;
}

char RowLetter(const TComboBox* combo)
{
    if (!combo || combo->ItemIndex() < 0)
        return 0;
    const auto* row = static_cast<const TCodeRow*>(combo->SelectedObject());
    return row ? row->Code[0] : 0;
}

// The stock default-quantity class of the selected session: "L" trades with the "D" lot.
const char* SessionLotKey(const TComboBox* session)
{
    switch (RowLetter(session)) {
    case 'C':
        return "C";
    case 'D':
    case 'L':
        return "D";
    case 'F':
        return "F";
    default:
        return nullptr;
    }
}

const char* RowName(const TOpenCloseRow* row)
{
    return row ? row->Name : nullptr;
}

} // namespace

TPanelClear::TPanelClear(TTAccountForm& form) : form_(form) { }

void TPanelClear::PutClearQuantity(TEdit* edit, TUpDown* upDown, const char* lotKey)
{
    TTAccountForm& f = form_;
    const int quantity = lotKey ? StrToIntDef(Trim(f.FQuantities->OrderSetupValue(ItemDefLot, lotKey)), 0) : 0;
    if (upDown)
        upDown->SetPosition(static_cast<std::int16_t>(quantity));
    if (edit)
        edit->SetText(quantity == 0 ? std::string() : std::to_string(quantity));
}

void TPanelClear::ResetComboToText(TComboBox* combo, const char* text, bool keep)
{
    TTAccountForm& f = form_;
    if (!combo)
        return;
    if (keep)
        f.FKeepQuantityOnce = true;
    f.FCombos->ResetComboSelection(combo, text ? combo->IndexOf(text) : -1);
}

void TPanelClear::ResetComboToFirst(TComboBox* combo, bool keep)
{
    TTAccountForm& f = form_;
    if (keep)
        f.FKeepQuantityOnce = true;
    f.FCombos->ResetComboSelection(combo, 0);
}

void TPanelClear::ReselectCombo(TComboBox* combo)
{
    TTAccountForm& f = form_;
    f.FKeepQuantityOnce = true;
    f.FCombos->ResetComboSelection(combo, combo->ItemIndex());
}

void TPanelClear::SelectMiddleEntry(TComboBox* combo)
{
    if (combo->ItemCount() > 0)
        combo->SetItemIndex(combo->ItemCount() / 2);
}

void TPanelClear::ClearAfterOrder()
{
    TTAccountForm& f = form_;
    f.FClearing = true;
    f.EnsureBookKeep();
    const int page = f.ActivePageNumber();
    int mask =
        f.BookKeepLink ? SetupInt(f.BookKeepLink->GetOrderSetupParamData(ItemClearAfterOrder, ProductKey(page))) : 0;
    if (mask == 0) {
        f.ShowOrderBox(f.LanguageText(30722), f.LanguageText(30723), MB_OK, false);
    } else {
        if (mask & 256)
            mask = 255;
        switch (page) {
        case 0:
        case 6:
            if (mask & 1) {
                f.ComboBox004->SetText(std::string());
                f.ComboBox004->SetTag(0);
                f.FTexts->ClearStockHints(false);
            }
            if (mask & 2)
                PutClearQuantity(f.Edit001, f.UpDown001, SessionLotKey(f.ComboBox002));
            if (mask & 4) {
                f.Edit002->SetText(std::string());
                if (RowLetter(f.ComboBox002) == 'F')
                    f.Edit002->SetText(f.LanguageText(3373));
            }
            break;
        case 1:
            if (mask & 1) {
                f.cbbName1->SetText(std::string());
                f.cbbName1->SetTag(0);
                f.FTexts->ResetEmergingQuoteLine(false);
                f.FEmergingTab->ResetRecommendedBrokers();
            }
            if (mask & 2)
                PutClearQuantity(f.edtUnit1, f.udNtcQty,
                                 f.cbbShare1->ItemIndex() == 0       ? "C"
                                     : f.cbbShare1->ItemIndex() == 1 ? "D"
                                                                     : nullptr);
            if ((mask & 4) && (f.cbbShare1->ItemIndex() == 0 || f.cbbShare1->ItemIndex() == 1))
                f.edtPrice1->SetText(std::string());
            break;
        case 2:
            ClearFuturesRows(mask);
            break;
        case 3:
            if (f.RadioButtonComplex->Checked()) {
                if (mask & 1)
                    ResetComboToFirst(f.ComboBox500, true);
                if (mask & 2)
                    PutClearQuantity(f.Edit501, f.UpDown501, "O");
                if (mask & 4)
                    f.Edit502->SetText(std::string());
                if (mask & 8)
                    ResetComboToText(f.ComboBox502,
                                     f.CfgCover ? RowName(f.CfgCover->GetDefaultOptCxStoreType()) : nullptr, true);
                if (mask & 16)
                    ResetComboToFirst(f.ComboBox503, true);
            } else {
                if (mask & 1) {
                    ResetComboToFirst(f.ComboBox200, true);
                    ReselectCombo(f.ComboBox212);
                    ReselectCombo(f.ComboBox213);
                }
                if (mask & 2)
                    PutClearQuantity(f.Edit201, f.UpDown201, "O");
                if (mask & 4)
                    f.Edit202->SetText(std::string());
                if (mask & 8)
                    ResetComboToText(f.ComboBox202,
                                     f.CfgCover ? RowName(f.CfgCover->GetDefaultOptStoreType()) : nullptr, true);
                if (mask & 16)
                    ResetComboToFirst(f.ComboBox203, true);
            }
            break;
        case 4:
            ClearForeignFuturesPanel(mask);
            break;
        case 5:
            ClearForeignOptionPanel(mask, false);
            break;
        default:
            break;
        }
        // The trace says which mask the panel was cleared by, as the set-up gave it.
        ::OutputDebugString(
            ("[TTAccountForm] cleared after an order: tab " + std::to_string(page) + ", mask " + std::to_string(mask))
                .c_str());
    }
    f.FKeepQuantityOnce = false;
    f.FClearing = false;
}

void TPanelClear::BtnClearClick(TComponent* sender)
{
    TTAccountForm& f = form_;
    f.FClearing = true;
    f.EnsureBookKeep();
    const int page = f.ActivePageNumber();
    int mask = 0;
    if (f.BookKeepLink && SetupOn(f.BookKeepLink->GetOrderSetupData(ItemClearButton, FieldEnabled)))
        mask = SetupInt(f.BookKeepLink->GetOrderSetupParamData(ItemClearButton, ProductKey(page)));
    if (mask == 0) {
        if (sender == f.BtnClear)
            f.ShowOrderBox(f.LanguageText(30722), f.LanguageText(30723), MB_OK, false);
    } else {
        if (mask & 256)
            mask = 255;
        switch (page) {
        case 0:
        case 6:
            ClearStockPanel(mask);
            break;
        case 1:
            if (mask & 1)
                ResetComboToFirst(f.cbbBS1, true);
            if (mask & 2)
                ResetComboToFirst(f.cbbShare1, true);
            if (mask & 8) {
                f.cbbName1->SetText(std::string());
                f.cbbName1->SetTag(0);
                f.FEmergingTab->ResetRecommendedBrokers();
                f.FTexts->ResetEmergingQuoteLine(false);
            }
            if (mask & 16)
                PutClearQuantity(f.edtUnit1, f.udNtcQty,
                                 f.cbbShare1->ItemIndex() == 0       ? "C"
                                     : f.cbbShare1->ItemIndex() == 1 ? "D"
                                                                     : nullptr);
            if ((mask & 32) && (f.cbbShare1->ItemIndex() == 0 || f.cbbShare1->ItemIndex() == 1))
                f.edtPrice1->SetText(std::string());
            break;
        case 2:
            if (mask & 1)
                f.FSideButtons->KVSpeedButton7Click(f.FutBuyButton);
            if (mask & 2) {
                ResetComboToFirst(f.ComboBox105B, false);
                ResetComboToFirst(f.ComboBox105, false);
            }
            if (mask & 4)
                ResetComboToFirst(f.ComboBox107B, false);
            // The button's next five rows are the order's five.
            ClearFuturesRows(mask >> 3);
            break;
        case 3:
            if (f.RadioButtonComplex->Checked()) {
                ClearComplexPanel(mask);
                if (mask & 2) {
                    f.RadioButtonSimple->SetChecked(true);
                    f.FOptionTab->RadioButtonSimpleClick(f.RadioButtonSimple);
                    // The simple panel's rows follow, all but its own switch.
                    ClearSimpleOptionPanel(mask & ~2);
                }
            } else {
                ClearSimpleOptionPanel(mask);
            }
            break;
        case 4:
            ClearForeignFuturesPanel(mask);
            break;
        case 5:
            ClearForeignOptionPanel(mask, true);
            break;
        default:
            break;
        }
    }
    f.FKeepQuantityOnce = false;
    f.FClearing = false;
    f.FSideButtons->PlaceSideButtons();
}

void TPanelClear::ClearStockPanel(int mask)
{
    TTAccountForm& f = form_;
    if (mask & 2) {
        f.FKeepQuantityOnce = true;
        if (f.ComboBox002->ItemCount() > 0)
            f.ComboBox002->SetItemIndex(0);
        f.FStockTab->ComboBox002Change(f.ComboBox002);
    }
    if (mask & 4) {
        if (f.ComboBox003->ItemCount() > 0)
            f.ComboBox003->SetItemIndex(0);
        f.FStockTab->ComboBox003Change(f.ComboBox003);
    }
    // The day-trade sell method trades one side only: its side stays.
    if ((mask & 1) && f.ComboBox003->Text() != f.LanguageText(171))
        f.FSideButtons->KVSpeedButton3Click(f.KVSpeedButton3);
    if (mask & 8) {
        f.ComboBox004->SetText(std::string());
        f.ComboBox004->SetTag(0);
        f.FTexts->ClearStockHints(false);
    }
    if (mask & 16)
        PutClearQuantity(f.Edit001, f.UpDown001, SessionLotKey(f.ComboBox002));
    if (mask & 32) {
        f.Edit002->SetText(std::string());
        if (f.ComboBox002->ItemCount() > 0 && RowLetter(f.ComboBox002) == 'F')
            f.Edit002->SetText(f.LanguageText(3373));
    }
}

void TPanelClear::ClearComplexPanel(int mask)
{
    TTAccountForm& f = form_;
    if (mask & 1)
        ResetComboToFirst(f.ComboBox511, false);
    if (mask & 4) {
        ResetComboToFirst(f.ComboBox500, true);
        for (auto [months, strikes] :
             {std::pair{f.ComboBox512, f.ComboBox513}, std::pair{f.ComboBox522, f.ComboBox523}}) {
            if (months->ItemCount() > 0)
                orderpanels::SelectDefaultMonth(months);
            SelectMiddleEntry(strikes);
        }
    }
    if (mask & 8)
        PutClearQuantity(f.Edit501, f.UpDown501, "O");
    if (mask & 16)
        f.Edit502->SetText(std::string());
    if (mask & 32)
        ResetComboToText(f.ComboBox502, f.CfgCover ? RowName(f.CfgCover->GetDefaultOptCxStoreType()) : nullptr, true);
    if (mask & 64)
        ResetComboToFirst(f.ComboBox503, true);
}

void TPanelClear::ClearFuturesRows(int rows)
{
    TTAccountForm& f = form_;
    if (rows & 1) {
        f.ComboBox102->SetText(std::string());
        f.ComboBox102->SetTag(0);
        ResetComboToFirst(f.ComboBox102B, true);
        ResetComboToFirst(f.ComboBox103, true);
    }
    if (rows & 2)
        PutClearQuantity(f.FutQtyEdit, f.FutQtyUpDown, "T");
    if (rows & 4) {
        f.Edit102A->SetText(std::string());
        f.Edit102B->SetText(std::string());
    }
    if (rows & 8)
        ResetComboToText(f.FutOpenCloseBox, f.CfgCover ? RowName(f.CfgCover->GetDefaultFutStoreType()) : nullptr, true);
    if (rows & 16)
        ResetComboToFirst(f.FutConditionBox, true);
}

void TPanelClear::ClearForeignFuturesPanel(int mask)
{
    TTAccountForm& f = form_;
    if (mask & 1) {
        // The contract's boxes go back to their first entries; the position type stays.
        const std::string position = f.ComboBox306->Text();
        ResetComboToFirst(f.ComboBox300, true);
        ResetComboToFirst(f.ComboBox302, true);
        ResetComboToFirst(f.ComboBox303, true);
        ResetComboToText(f.ComboBox306, position.c_str(), true);
    }
    if (mask & 2)
        PutClearQuantity(f.Edit301, f.UpDown301, "S");
    if (mask & 4)
        for (TEdit* edit : {f.Edit303, f.Edit304, f.Edit305, f.Edit306})
            edit->SetText(std::string());
    if (mask & 8)
        ResetComboToText(f.ComboBox306, "自動", true);
    if (mask & 16)
        ResetComboToFirst(f.ComboBox304, true);
}

void TPanelClear::ClearSimpleOptionPanel(int mask)
{
    TTAccountForm& f = form_;
    if (mask & 1)
        f.FSideButtons->SpeedButton16Click(f.SpeedButton16);
    if (mask & 4) {
        ResetComboToFirst(f.ComboBox200, true);
        ReselectCombo(f.ComboBox212);
        ReselectCombo(f.ComboBox213);
        if (f.ComboBox212->ItemCount() > 0)
            orderpanels::SelectDefaultMonth(f.ComboBox212);
        SelectMiddleEntry(f.ComboBox213);
    }
    if (mask & 8)
        PutClearQuantity(f.Edit201, f.UpDown201, "O");
    if (mask & 16)
        f.Edit202->SetText(std::string());
    if (mask & 32)
        ResetComboToText(f.ComboBox202, f.CfgCover ? RowName(f.CfgCover->GetDefaultOptStoreType()) : nullptr, true);
    if (mask & 64)
        ResetComboToFirst(f.ComboBox203, true);
    if (mask & 2) {
        f.RadioButtonSimple->SetChecked(true);
        f.FOptionTab->RadioButtonSimpleClick(f.RadioButtonSimple);
    }
}

void TPanelClear::ClearForeignOptionPanel(int mask, bool defaultContract)
{
    TTAccountForm& f = form_;
    if (mask & 1) {
        ResetComboToFirst(f.cbx600, true);
        ResetComboToFirst(f.cbx612, true);
        ReselectCombo(f.cbx613);
        if (defaultContract) {
            if (f.cbx612->ItemCount() > 0)
                orderpanels::SelectDefaultMonth(f.cbx612);
            SelectMiddleEntry(f.cbx613);
        }
    }
    if (mask & 2)
        PutClearQuantity(f.edt601, f.UpDown601, "S");
    if (mask & 4)
        f.edt602->SetText(std::string());
    if (mask & 8)
        ResetComboToText(f.cbx602, "自動", true);
    if (mask & 16)
        ResetComboToFirst(f.cbx603, true);
}
