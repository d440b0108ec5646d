// The clear button "清除": resets the input items of the active tab's panel that the order set-up
// names for the tab's product family (item 14, a bit set per family), in a fixed order per tab.
// The account, the tab and the other panels are never touched.
#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertfuturespanel.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/triggerpad/alerthints.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/orderconfigcover.h"
#include "components/controls/pages.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/updown.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <variant>

namespace {

// The order set-up item that holds the clear button's bit sets, by product family.
constexpr BYTE kSetupClearButton = 14;
// The order set-up category of the default quantities, by market letter.
constexpr BYTE kSetupDefaultQuantity = 0;
// Set: every item of the tab.
constexpr int kClearAll = 0x100;

// The product family of each page of the tab control (the row's key and name).
const TOpenCloseRow ClearFamilyTable[] = {{"STOCK", "證券"},    {"STOCK", "證券"},          {"FUTURE", "期貨"},
                                          {"OPTION", "選擇權"}, {"INTFUT", "國際期貨"},     {"INTFUT", "國際選擇權"},
                                          {"STOCK", "證券"},    {"", ""}};

int SetupInteger(const TSetupValue& value)
{
    if (const auto* i = std::get_if<std::int32_t>(&value))
        return *i;
    if (const auto* d = std::get_if<double>(&value))
        return *d == *d ? static_cast<int>(*d) : 0;
    if (const auto* b = std::get_if<bool>(&value))
        return *b ? 1 : 0;
    if (const auto* s = std::get_if<std::string>(&value)) {
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(s->c_str(), &end, 10);
        return !s->empty() && errno == 0 && end && *end == '\0' ? static_cast<int>(v) : 0;
    }
    return 0;
}

int IntegerOr0(const std::string& text)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && errno == 0 && end && *end == '\0' ? static_cast<int>(v) : 0;
}

} // namespace

void TOrderAlertForm::SelectComboItem(TComboBox* combo, int index, void (TOrderAlertForm::*change)(TComponent*))
{
    if (!combo)
        return;
    if (combo->ItemCount() == 0) {
        combo->SetText(std::string());
        return;
    }
    combo->SetItemIndex(index < 0 || index >= combo->ItemCount() ? 0 : index);
    if (change)
        (this->*change)(combo);
    else if (combo->OnChange)
        combo->OnChange(combo);
}

void TOrderAlertForm::SelectNamedItem(TComboBox* combo, const std::string& text,
                                      void (TOrderAlertForm::*change)(TComponent*))
{
    if (combo)
        SelectComboItem(combo, combo->IndexOf(text), change);
}

void TOrderAlertForm::SelectMiddleStrike(TComboBox* strike)
{
    if (strike && strike->ItemCount() > 0)
        strike->SetItemIndex(strike->ItemCount() / 2);
}

void TOrderAlertForm::PutDefaultQuantity(char market, TEdit* edit, TUpDown* upDown)
{
    EnsureBookKeep();
    const int quantity =
        market != 0 && BookKeepLink ? IntegerOr0(BookKeepLink->GetOrderSetupValues(kSetupDefaultQuantity, std::string(1, market).c_str()))
                                    : 0;
    if (upDown)
        upDown->SetPosition(quantity);
    if (edit)
        edit->SetText(quantity != 0 ? std::to_string(quantity) : std::string());
}

int TOrderAlertForm::ClearSetting(int page)
{
    EnsureBookKeep();
    constexpr int families = sizeof ClearFamilyTable / sizeof ClearFamilyTable[0] - 1;
    if (page < 0 || page >= families || !BookKeepLink)
        return 0;
    const int bits = SetupInteger(BookKeepLink->GetOrderSetupParamData(kSetupClearButton, ClearFamilyTable[page].Code));
    return (bits & kClearAll) != 0 ? 0xFF : bits & 0xFF;
}

void TOrderAlertForm::BtnClearClick(TComponent* sender)
{
    if (!brokerlink::OnLine || !brokerlink::OnLine()) {
        FormBox("請先登入下單！", "下單訊息(M) - 無法下單", MB_OK);
        return;
    }
    ClearUsed = true;
    const int page = PageControl1->ActivePageIndex();
    const int bits = ClearSetting(page);
    if (bits == 0) {
        if (sender == BtnClear)
            MessageBox(Application && Application->MainForm() ? Application->MainForm()->Handle() : 0,
                       "下單設定中未設置下單清除項目，請設定。", "下單訊息(M) - 無法清除", MB_OK | MB_TOPMOST);
    } else if (page == 0 || page == 6) {
        ClearStockPanel(bits);
    } else if (page == 2) {
        ClearFuturesPanel(bits);
    } else if (page == 3) {
        if (RadioButtonComplex->Checked())
            ClearComplexOptionPanel(bits);
        else
            ClearOptionPanel(bits, true);
    } else if (page == 4) {
        ClearForeignPanel(bits);
    }
    ClearingItems = false;
}

void TOrderAlertForm::ClearStockPanel(int bits)
{
    if (bits & 0x02) {
        ClearingItems = true;
        if (ComboBox002->ItemCount() > 0)
            ComboBox002->SetItemIndex(0);
        FStockPanel->ComboBox002Change(ComboBox002);
    }
    if (bits & 0x04) {
        if (ComboBox003->ItemCount() > 0)
            ComboBox003->SetItemIndex(0);
        FStockPanel->ComboBox003Change(ComboBox003);
    }
    // A day-trade sell keeps its side.
    if ((bits & 0x01) && ComboBox003->Text() != "現沖賣")
        FStockPanel->KVSpeedButton3Click(KVSpeedButton3);
    if (bits & 0x08) {
        ComboBox004->SetText(std::string());
        ComboBox004->SetTag(0);
        FHints->ClearStockHints(false);
    }
    const int session = ComboBox002->ItemIndex();
    if (bits & 0x10) {
        const char market = session == 0 ? 'C' : session == 1 ? 'F' : session == 2 || session == 3 ? 'D' : 0;
        PutDefaultQuantity(market, Edit001, UpDown001);
    }
    if (bits & 0x20) {
        if (session == 1)
            Edit002->SetText("定盤價");
        else if (session == 0 || session == 2 || session == 3)
            Edit002->SetText(std::string());
    }
}

void TOrderAlertForm::ClearFuturesPanel(int bits)
{
    if (bits & 0x01)
        FFuturesPanel->KVSpeedButton7Click(FutBuyButton);
    if (bits & 0x02) {
        SelectComboItem(ComboBox105B, 0, nullptr);
        SelectComboItem(ComboBox105, 0, nullptr);
    }
    if (bits & 0x08) {
        ComboBox102->SetText(std::string());
        ComboBox102->SetTag(0);
        SelectComboItem(ComboBox102B, 0, nullptr);
        SelectComboItem(ComboBox103, 0, nullptr);
    }
    if (bits & 0x10)
        PutDefaultQuantity('T', FutQtyEdit, FutUpDown);
    if (bits & 0x20) {
        Edit102A->SetText(std::string());
        Edit102B->SetText(std::string());
    }
    if (bits & 0x40) {
        const TOpenCloseRow* row = CfgCover ? CfgCover->GetDefaultFutStoreType() : nullptr;
        SelectNamedItem(FutPositionCombo, row ? std::string(row->Name) : std::string(), nullptr);
    }
    if (bits & 0x80)
        SelectComboItem(FutConditionCombo, 0, nullptr);
    TComboBox* product = FutLayoutB() ? ComboBox102B : ComboBox102;
    if (product->isVisibleTo(this) && product->isEnabled())
        product->SetFocus();
}

void TOrderAlertForm::ClearComplexOptionPanel(int bits)
{
    if (bits & 0x01)
        SelectComboItem(ComboBox511, 0, nullptr);
    if (bits & 0x04) {
        SelectComboItem(ComboBox500, 0, nullptr);
        if (ComboBox512->ItemCount() > 0)
            SelectDefaultMonth(ComboBox512);
        SelectMiddleStrike(ComboBox513);
        if (ComboBox522->ItemCount() > 0)
            SelectDefaultMonth(ComboBox522);
        SelectMiddleStrike(ComboBox523);
    }
    if (bits & 0x08)
        PutDefaultQuantity('O', Edit501, UpDown501);
    if (bits & 0x10)
        Edit502->SetText(std::string());
    if (bits & 0x20) {
        const TOpenCloseRow* row = CfgCover ? CfgCover->GetDefaultOptCxStoreType() : nullptr;
        SelectNamedItem(ComboBox502, row ? std::string(row->Name) : std::string(), nullptr);
    }
    if (bits & 0x40)
        SelectComboItem(ComboBox503, 0, nullptr);
    if (bits & 0x02) {
        // Back to the simple panel, which then takes the same items but the mode.
        RadioButtonSimple->SetChecked(true);
        RadioButtonSimpleClick(RadioButtonSimple);
        ClearOptionPanel(bits, false);
    }
}

void TOrderAlertForm::ClearOptionPanel(int bits, bool withMode)
{
    if (bits & 0x01)
        FOptionPanel->SpeedButton16Click(SpeedButton16);
    if (bits & 0x04) {
        ClearingItems = true;
        SelectComboItem(ComboBox200, 0, nullptr);
        ClearingItems = true;
        SelectComboItem(ComboBox212, ComboBox212->ItemIndex(), &TOrderAlertForm::ComboBox212Change);
        ClearingItems = true;
        SelectComboItem(ComboBox213, ComboBox213->ItemIndex(), nullptr);
        if (ComboBox212->ItemCount() > 0)
            SelectDefaultMonth(ComboBox212);
        SelectMiddleStrike(ComboBox213);
    }
    if (bits & 0x08)
        PutDefaultQuantity('O', Edit201, UpDown201);
    if (bits & 0x10)
        Edit202->SetText(std::string());
    if (bits & 0x20) {
        const TOpenCloseRow* row = CfgCover ? CfgCover->GetDefaultOptStoreType() : nullptr;
        SelectNamedItem(ComboBox202, row ? std::string(row->Name) : std::string(), nullptr);
    }
    if (bits & 0x40)
        SelectComboItem(ComboBox203, 0, nullptr);
    if (withMode && (bits & 0x02))
        RadioButtonSimpleClick(RadioButtonSimple);
}

void TOrderAlertForm::ClearForeignPanel(int bits)
{
    if (bits & 0x01) {
        const std::string method = ComboBox306->Text();
        SelectComboItem(ComboBox300, 0, nullptr);
        SelectComboItem(ComboBox302, 0, nullptr);
        SelectComboItem(ComboBox303, 0, nullptr);
        SelectNamedItem(ComboBox306, method, nullptr);
    }
    if (bits & 0x02)
        PutDefaultQuantity('S', Edit301, UpDown301);
    if (bits & 0x04)
        for (TEdit* edit : {Edit303, Edit304, Edit305, Edit306})
            edit->SetText(std::string());
    if (bits & 0x08)
        SelectNamedItem(ComboBox306, "自動", nullptr);
    if (bits & 0x10)
        SelectComboItem(ComboBox304, 0, nullptr);
}
