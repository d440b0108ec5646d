// The two clears of the active product panel: after an order (order set-up item 8) and by the
// clear button (item 14). Each reads a bit mask per product family; the bits differ between them.
#include "modules/tradepad/accountform.h"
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

// The first three are item numbers handed to the order set-up lookups. FieldEnabled is the field
// BtnClearClick reads to learn whether the clear button's item is switched on before it asks for a
// mask.
constexpr BYTE ItemDefLot = 0;
constexpr BYTE ItemClearAfterOrder = 8;
constexpr BYTE ItemClearButton = 14;
constexpr BYTE FieldEnabled = 4;

// The product key of a tab page in the order set-up; odd shares and emerging stock go with stock.
const char* ProductKey(int page)
{
    // Pages 4 and 5 share one key, so one stored mask serves both panels. The default covers pages
    // 0, 1 and 6, and also a page number this switch does not know.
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

// Tries the variant's alternatives in turn and ends at 0 for one it does not handle. Fractions are
// cut, so 2.9 gives 2, and text that is no number gives 0. Both clears take 0 to mean that nothing
// is set up, so an absent mask and a zero mask behave alike.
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
    // Text is judged as text, not as a number: "Y" counts as on, although SetupInt would turn it
    // into 0. Other alternatives go through SetupInt.
    if (const std::string* s = std::get_if<std::string>(&value))
        return !s->empty() && *s != "0";
    return SetupInt(value) != 0;
}

// Returns 0 when there is no combo, no selection or no row object, so callers can compare with a
// letter without checking first. The cast requires that the combo's objects are TCodeRow records;
// do not pass a combo that carries anything else.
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
    // Any other letter, and also no selection, yields null, which PutClearQuantity turns into a
    // blank quantity instead of a default lot.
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

// Passes a null row on as a null name, which ResetComboToText treats as "select nothing".
const char* RowName(const TOpenCloseRow* row)
{
    return row ? row->Name : nullptr;
}

} // namespace

// Puts the default lot of the given key into the quantity pair. A lot text of " 5 " sets the
// position to 5 and the edit to "5"; a null key, blank text or non-number gives position 0 and an
// empty edit. The edit is written last, so its blank is not replaced by a "0" from setting the
// position. Either control may be null.
void TTAccountForm::PutClearQuantity(TEdit* edit, TUpDown* upDown, const char* lotKey)
{
    const int quantity = lotKey ? StrToIntDef(Trim(OrderSetupValue(ItemDefLot, lotKey)), 0) : 0;
    if (upDown)
        upDown->SetPosition(static_cast<std::int16_t>(quantity));
    if (edit)
        edit->SetText(quantity == 0 ? std::string() : std::to_string(quantity));
}

void TTAccountForm::ResetComboToText(TComboBox* combo, const char* text, bool keep)
{
    if (!combo)
        return;
    // The flag must be up before the selection is reset, so that whatever the reset sets off
    // already sees it. The two clears lower it again at their end.
    if (keep)
        FKeepQuantityOnce = true;
    // A null text and a text the list does not hold both come out as -1, that is, no selection.
    FCombos->ResetComboSelection(combo, text ? combo->IndexOf(text) : -1);
}

// Unlike ResetComboToText this does not check for null, so the combo must exist. It asks for entry
// 0 even when the list is empty and leaves that case to ResetComboSelection.
void TTAccountForm::ResetComboToFirst(TComboBox* combo, bool keep)
{
    if (keep)
        FKeepQuantityOnce = true;
    FCombos->ResetComboSelection(combo, 0);
}

// Hands the current index back, so the choice itself is not moved; the combo only goes through the
// reset path again. Callers use it for the boxes that depend on a product box, after that box was
// reset.
void TTAccountForm::ReselectCombo(TComboBox* combo)
{
    FKeepQuantityOnce = true;
    FCombos->ResetComboSelection(combo, combo->ItemIndex());
}

void TTAccountForm::SelectMiddleEntry(TComboBox* combo)
{
    // Integer division picks the upper middle of an even list: 4 entries give index 2, as do 5. An
    // empty list is left alone.
    if (combo->ItemCount() > 0)
        combo->SetItemIndex(combo->ItemCount() / 2);
}

void TTAccountForm::ClearAfterOrder()
{
    // FClearing stays up for the whole run; ComboBox500Change reads it to raise FKeepQuantityOnce
    // again before it sets the default quantity. Both flags are lowered at the very end, so an
    // early return added in between would leave them up for the user's next change.
    FClearing = true;
    EnsureBookKeep();
    const int page = ActivePageNumber();
    // Without a book-keeping link the mask is 0, which shows the message box and clears nothing.
    int mask = BookKeepLink ? SetupInt(BookKeepLink->GetOrderSetupParamData(ItemClearAfterOrder, ProductKey(page))) : 0;
    if (mask == 0) {
        ShowOrderBox(LanguageText(30722), LanguageText(30723), MB_OK, false);
    } else {
        // Bit 256 stands for all rows. On its own it would match none of the tests below (256 & 1
        // is 0), so it is replaced by 255, which sets every bit they look at.
        if (mask & 256)
            mask = 255;
        switch (page) {
        case 0:
        case 6:
            if (mask & 1) {
                ComboBox004->SetText(std::string());
                ComboBox004->SetTag(0);
                ClearStockHints(false);
            }
            if (mask & 2)
                PutClearQuantity(Edit001, UpDown001, SessionLotKey(ComboBox002));
            if (mask & 4) {
                // The edit is emptied first and then filled with the language text 3373 when the
                // selected session's letter is F, so that session does not end up with a blank.
                Edit002->SetText(std::string());
                if (RowLetter(ComboBox002) == 'F')
                    Edit002->SetText(LanguageText(3373));
            }
            break;
        case 1:
            if (mask & 1) {
                cbbName1->SetText(std::string());
                cbbName1->SetTag(0);
                ResetEmergingQuoteLine(false);
                ResetRecommendedBrokers();
            }
            // The first entry takes the "C" lot and the second the "D" lot. Any other selection
            // has no lot key and blanks the quantity, while the edit below is then left as it is.
            if (mask & 2)
                PutClearQuantity(edtUnit1, udNtcQty,
                                 cbbShare1->ItemIndex() == 0 ? "C" : cbbShare1->ItemIndex() == 1 ? "D" : nullptr);
            if ((mask & 4) && (cbbShare1->ItemIndex() == 0 || cbbShare1->ItemIndex() == 1))
                edtPrice1->SetText(std::string());
            break;
        case 2:
            // The mask goes in unshifted because the order's bits already start at the first
            // futures row; the button has to shift its own.
            ClearFuturesRows(mask);
            break;
        case 3:
            // Both option panels read the same five bits here, so the radio button alone decides
            // which set of controls is cleared.
            if (RadioButtonComplex->Checked()) {
                if (mask & 1)
                    ResetComboToFirst(ComboBox500, true);
                if (mask & 2)
                    PutClearQuantity(Edit501, UpDown501, "O");
                if (mask & 4)
                    Edit502->SetText(std::string());
                if (mask & 8)
                    ResetComboToText(ComboBox502, CfgCover ? RowName(CfgCover->GetDefaultOptCxStoreType()) : nullptr,
                                     true);
                if (mask & 16)
                    ResetComboToFirst(ComboBox503, true);
            } else {
                // The product box is reset first and its two dependent boxes are then reselected
                // where they stand. The clear button goes further and also picks the default month
                // and the middle entry.
                if (mask & 1) {
                    ResetComboToFirst(ComboBox200, true);
                    ReselectCombo(ComboBox212);
                    ReselectCombo(ComboBox213);
                }
                if (mask & 2)
                    PutClearQuantity(Edit201, UpDown201, "O");
                if (mask & 4)
                    Edit202->SetText(std::string());
                if (mask & 8)
                    ResetComboToText(ComboBox202, CfgCover ? RowName(CfgCover->GetDefaultOptStoreType()) : nullptr,
                                     true);
                if (mask & 16)
                    ResetComboToFirst(ComboBox203, true);
            }
            break;
        case 4:
            ClearForeignFuturesPanel(mask);
            break;
        case 5:
            if (mask & 1) {
                ResetComboToFirst(cbx600, true);
                ResetComboToFirst(cbx612, true);
                ReselectCombo(cbx613);
            }
            if (mask & 2)
                PutClearQuantity(edt601, UpDown601, "S");
            if (mask & 4)
                edt602->SetText(std::string());
            if (mask & 8)
                ResetComboToText(cbx602, "自動", true);
            if (mask & 16)
                ResetComboToFirst(cbx603, true);
            break;
        default:
            break;
        }
        // The trace says which mask the panel was cleared by, as the set-up gave it.
        ::OutputDebugString(("[TTAccountForm] cleared after an order: tab " + std::to_string(page) + ", mask " +
                             std::to_string(mask))
                                .c_str());
    }
    FKeepQuantityOnce = false;
    FClearing = false;
}

// Works like ClearAfterOrder but with its own item and bits, and the mask is read only when the
// item's enabled field is on. PlaceSideButtons runs in every case, even with an empty mask, and
// only after both flags are down.
void TTAccountForm::BtnClearClick(TComponent* sender)
{
    FClearing = true;
    EnsureBookKeep();
    const int page = ActivePageNumber();
    int mask = 0;
    if (BookKeepLink && SetupOn(BookKeepLink->GetOrderSetupData(ItemClearButton, FieldEnabled)))
        mask = SetupInt(BookKeepLink->GetOrderSetupParamData(ItemClearButton, ProductKey(page)));
    if (mask == 0) {
        // An empty mask is reported only when the button itself is the sender; a call with another
        // sender passes without a message.
        if (sender == BtnClear)
            ShowOrderBox(LanguageText(30722), LanguageText(30723), MB_OK, false);
    } else {
        if (mask & 256)
            mask = 255;
        switch (page) {
        case 0:
        case 6:
            ClearStockPanel(mask);
            break;
        case 1:
            // The two combos come before the rest because the quantity and the edit below depend
            // on the entry cbbShare1 shows by then. With bits 2 and 16 set, the lot is looked up
            // for the reset entry, not for the one the user had.
            if (mask & 1)
                ResetComboToFirst(cbbBS1, true);
            if (mask & 2)
                ResetComboToFirst(cbbShare1, true);
            if (mask & 8) {
                cbbName1->SetText(std::string());
                cbbName1->SetTag(0);
                ResetRecommendedBrokers();
                ResetEmergingQuoteLine(false);
            }
            if (mask & 16)
                PutClearQuantity(edtUnit1, udNtcQty,
                                 cbbShare1->ItemIndex() == 0 ? "C" : cbbShare1->ItemIndex() == 1 ? "D" : nullptr);
            if ((mask & 32) && (cbbShare1->ItemIndex() == 0 || cbbShare1->ItemIndex() == 1))
                edtPrice1->SetText(std::string());
            break;
        case 2:
            // Bits 1, 2 and 4 belong to the button alone. Shifting the mask by 3 lines up the
            // others: a mask of 40 becomes 5 and clears the contract boxes and both Edit102 boxes,
            // and 255 becomes 31, all five rows.
            if (mask & 1)
                KVSpeedButton7Click(FutBuyButton);
            if (mask & 2) {
                ResetComboToFirst(ComboBox105B, false);
                ResetComboToFirst(ComboBox105, false);
            }
            if (mask & 4)
                ResetComboToFirst(ComboBox107B, false);
            // The button's next five rows are the order's five.
            ClearFuturesRows(mask >> 3);
            break;
        case 3:
            if (RadioButtonComplex->Checked()) {
                ClearComplexPanel(mask);
                // Bit 2 means going back to the simple panel, so that panel is cleared too. The
                // bit is taken out of the mask passed on (255 becomes 253), otherwise
                // ClearSimpleOptionPanel would run the same switch a second time. Without bit 2
                // only the complex panel is touched.
                if (mask & 2) {
                    RadioButtonSimple->SetChecked(true);
                    RadioButtonSimpleClick(RadioButtonSimple);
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
            // The default month is chosen after the product and month resets, and the middle entry
            // last, so it is taken from the list as it stands by then.
            if (mask & 1) {
                ResetComboToFirst(cbx600, true);
                ResetComboToFirst(cbx612, true);
                ReselectCombo(cbx613);
                if (cbx612->ItemCount() > 0)
                    SelectDefaultMonth(cbx612);
                SelectMiddleEntry(cbx613);
            }
            if (mask & 2)
                PutClearQuantity(edt601, UpDown601, "S");
            if (mask & 4)
                edt602->SetText(std::string());
            if (mask & 8)
                ResetComboToText(cbx602, "自動", true);
            if (mask & 16)
                ResetComboToFirst(cbx603, true);
            break;
        default:
            break;
        }
    }
    FKeepQuantityOnce = false;
    FClearing = false;
    PlaceSideButtons();
}

void TTAccountForm::ClearStockPanel(int mask)
{
    // The bits are tested out of numeric order on purpose of their dependencies: the side test
    // reads the text of ComboBox003, and the quantity and Edit002 read the session in ComboBox002.
    // With bits 1 and 4 both set, the side is judged against the method just reset.
    if (mask & 2) {
        // The change handler is called by hand after the index is set, and the flag has to be up
        // before it runs. The handler runs even when the list is empty and no index was set.
        FKeepQuantityOnce = true;
        if (ComboBox002->ItemCount() > 0)
            ComboBox002->SetItemIndex(0);
        ComboBox002Change(ComboBox002);
    }
    if (mask & 4) {
        if (ComboBox003->ItemCount() > 0)
            ComboBox003->SetItemIndex(0);
        ComboBox003Change(ComboBox003);
    }
    // The day-trade sell method trades one side only: its side stays.
    if ((mask & 1) && ComboBox003->Text() != LanguageText(171))
        KVSpeedButton3Click(KVSpeedButton3);
    if (mask & 8) {
        ComboBox004->SetText(std::string());
        ComboBox004->SetTag(0);
        ClearStockHints(false);
    }
    if (mask & 16)
        PutClearQuantity(Edit001, UpDown001, SessionLotKey(ComboBox002));
    if (mask & 32) {
        Edit002->SetText(std::string());
        if (ComboBox002->ItemCount() > 0 && RowLetter(ComboBox002) == 'F')
            Edit002->SetText(LanguageText(3373));
    }
}

// Clears the complex panel's rows except bit 2, which BtnClearClick handles itself because it
// leaves this panel.
void TTAccountForm::ClearComplexPanel(int mask)
{
    if (mask & 1)
        ResetComboToFirst(ComboBox511, false);
    if (mask & 4) {
        ResetComboToFirst(ComboBox500, true);
        // Both legs are treated alike, the month before the strike, so the middle is taken from
        // the strike list as it is after the month was chosen.
        for (auto [months, strikes] : {std::pair{ComboBox512, ComboBox513}, std::pair{ComboBox522, ComboBox523}}) {
            if (months->ItemCount() > 0)
                SelectDefaultMonth(months);
            SelectMiddleEntry(strikes);
        }
    }
    if (mask & 8)
        PutClearQuantity(Edit501, UpDown501, "O");
    if (mask & 16)
        Edit502->SetText(std::string());
    if (mask & 32)
        ResetComboToText(ComboBox502, CfgCover ? RowName(CfgCover->GetDefaultOptCxStoreType()) : nullptr, true);
    if (mask & 64)
        ResetComboToFirst(ComboBox503, true);
}

// Expects the five rows in bits 1 to 16. ClearAfterOrder passes its mask as read and the button
// passes its own shifted by 3; higher bits have no effect.
void TTAccountForm::ClearFuturesRows(int rows)
{
    if (rows & 1) {
        ComboBox102->SetText(std::string());
        ComboBox102->SetTag(0);
        ResetComboToFirst(ComboBox102B, true);
        ResetComboToFirst(ComboBox103, true);
    }
    if (rows & 2)
        PutClearQuantity(FutQtyEdit, FutQtyUpDown, "T");
    if (rows & 4) {
        Edit102A->SetText(std::string());
        Edit102B->SetText(std::string());
    }
    if (rows & 8)
        ResetComboToText(FutOpenCloseBox, CfgCover ? RowName(CfgCover->GetDefaultFutStoreType()) : nullptr, true);
    if (rows & 16)
        ResetComboToFirst(FutConditionBox, true);
}

// Both clears pass their mask unshifted, so a bit means the same row for the order and for the
// button.
void TTAccountForm::ClearForeignFuturesPanel(int mask)
{
    if (mask & 1) {
        // The contract's boxes go back to their first entries; the position type stays.
        const std::string position = ComboBox306->Text();
        ResetComboToFirst(ComboBox300, true);
        ResetComboToFirst(ComboBox302, true);
        ResetComboToFirst(ComboBox303, true);
        // The position is found again by its text, since an index could point elsewhere if the
        // resets above changed the list. If the text is gone, nothing is selected. Bit 8 is tested
        // later and therefore wins when both are set.
        ResetComboToText(ComboBox306, position.c_str(), true);
    }
    if (mask & 2)
        PutClearQuantity(Edit301, UpDown301, "S");
    if (mask & 4)
        for (TEdit* edit : {Edit303, Edit304, Edit305, Edit306})
            edit->SetText(std::string());
    if (mask & 8)
        ResetComboToText(ComboBox306, "自動", true);
    if (mask & 16)
        ResetComboToFirst(ComboBox304, true);
}

// Serves the button only. Bits 4 to 64 are the order's five rows moved up by two places, with 1
// and 2 taken by the side and the panel switch.
void TTAccountForm::ClearSimpleOptionPanel(int mask)
{
    if (mask & 1)
        SpeedButton16Click(SpeedButton16);
    if (mask & 4) {
        ResetComboToFirst(ComboBox200, true);
        ReselectCombo(ComboBox212);
        ReselectCombo(ComboBox213);
        if (ComboBox212->ItemCount() > 0)
            SelectDefaultMonth(ComboBox212);
        SelectMiddleEntry(ComboBox213);
    }
    if (mask & 8)
        PutClearQuantity(Edit201, UpDown201, "O");
    if (mask & 16)
        Edit202->SetText(std::string());
    if (mask & 32)
        ResetComboToText(ComboBox202, CfgCover ? RowName(CfgCover->GetDefaultOptStoreType()) : nullptr, true);
    if (mask & 64)
        ResetComboToFirst(ComboBox203, true);
    // The switch comes after all rows are cleared. When the call comes from the complex panel this
    // bit has been removed, as the switch was already made.
    if (mask & 2) {
        RadioButtonSimple->SetChecked(true);
        RadioButtonSimpleClick(RadioButtonSimple);
    }
}
