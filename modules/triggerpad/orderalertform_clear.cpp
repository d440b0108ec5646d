// The clear button "清除": resets the input items of the active tab's panel that the order set-up
// names for the tab's product family (item 14, a bit set per family), in a fixed order per tab.
// The account, the tab and the other panels are never touched.
#include "modules/triggerpad/orderalertform.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/futurestab.h"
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
const TOpenCloseRow ClearFamilyTable[] = {
    {"STOCK", "證券"},      {"STOCK", "證券"},        {"FUTURE", "期貨"}, {"OPTION", "選擇權"},
    {"INTFUT", "國際期貨"}, {"INTFUT", "國際選擇權"}, {"STOCK", "證券"},  {"", ""}};

// Turns whichever type the setting holds into an int. Whatever cannot be read as a number gives 0,
// which ClearSetting passes on as no item to clear.
int SetupInteger(const TSetupValue& value)
{
    if (const auto* i = std::get_if<std::int32_t>(&value))
        return *i;
    // Only NaN differs from itself, and it gives 0. Other values lose their fraction: 3.9 becomes
    // 3.
    if (const auto* d = std::get_if<double>(&value))
        return *d == *d ? static_cast<int>(*d) : 0;
    if (const auto* b = std::get_if<bool>(&value))
        return *b ? 1 : 0;
    if (const auto* s = std::get_if<std::string>(&value)) {
        char* end = nullptr;
        // strtol sets errno on overflow but does not reset it on success, so an old error would
        // otherwise spoil a good number.
        errno = 0;
        const long v = std::strtol(s->c_str(), &end, 10);
        return !s->empty() && errno == 0 && end && *end == '\0' ? static_cast<int>(v) : 0;
    }
    return 0;
}

// The whole text has to be a number: "12" gives 12, while "12x", an empty text and an overflowing
// one give 0.
int IntegerOr0(const std::string& text)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && errno == 0 && end && *end == '\0' ? static_cast<int>(v) : 0;
}

} // namespace

// Selects an item and then runs one handler: the method passed in if there is one, otherwise the
// combo's own OnChange. An empty combo only has its text blanked, and no handler runs.
void TOrderAlertForm::SelectComboItem(TComboBox* combo, int index, void (TOrderAlertForm::*change)(TComponent*))
{
    if (!combo)
        return;
    if (combo->ItemCount() == 0) {
        combo->SetText(std::string());
        return;
    }
    // An index outside the list becomes the first item: with three items, both -1 and 5 select
    // item 0.
    combo->SetItemIndex(index < 0 || index >= combo->ItemCount() ? 0 : index);
    if (change)
        (this->*change)(combo);
    else if (combo->OnChange)
        combo->OnChange(combo);
}

// An unknown text gives index -1, which SelectComboItem turns into the first item.
void TOrderAlertForm::SelectNamedItem(TComboBox* combo, const std::string& text,
                                      void (TOrderAlertForm::*change)(TComponent*))
{
    if (combo)
        SelectComboItem(combo, combo->IndexOf(text), change);
}

void TOrderAlertForm::SelectMiddleStrike(TComboBox* strike)
{
    // Seven strikes select index 3 and eight select index 4. No change handler is called from
    // here.
    if (strike && strike->ItemCount() > 0)
        strike->SetItemIndex(strike->ItemCount() / 2);
}

void TOrderAlertForm::PutDefaultQuantity(char market, TEdit* edit, TUpDown* upDown)
{
    EnsureBookKeep();
    // The set-up is keyed by a one-letter string, such as "T" for 'T'. A zero market skips the
    // lookup and gives quantity 0.
    const int quantity = market != 0 && BookKeepLink
        ? IntegerOr0(BookKeepLink->GetOrderSetupValues(kSetupDefaultQuantity, std::string(1, market).c_str()))
        : 0;
    if (upDown)
        upDown->SetPosition(quantity);
    // The edit is written after the up-down, so its own text is what stands: blank for 0, not "0".
    if (edit)
        edit->SetText(quantity != 0 ? std::to_string(quantity) : std::string());
}

// Gives the page's clear items as eight bits, where 0 means that nothing is set, the page has no
// family or BookKeep is absent.
int TOrderAlertForm::ClearSetting(int page)
{
    EnsureBookKeep();
    // The blank closing row is left out of the count: eight rows make seven families, so pages 0
    // to 6 are valid.
    constexpr int families = sizeof ClearFamilyTable / sizeof ClearFamilyTable[0] - 1;
    if (page < 0 || page >= families || !BookKeepLink)
        return 0;
    const int bits = SetupInteger(BookKeepLink->GetOrderSetupParamData(kSetupClearButton, ClearFamilyTable[page].Code));
    // The clear-all bit wins over the single ones: 0x105 gives 0xFF, whereas 0x05 stays 0x05.
    return (bits & kClearAll) != 0 ? 0xFF : bits & 0xFF;
}

// Bundles what the shared clear routine needs from this form. Most of the callbacks capture the
// form's pointer, so the links must not be used after the form is gone.
orderpanels::TClearButtonLinks TOrderAlertForm::AlertFormClearLinks()
{
    return {
        .RefusedOffLine =
            [this] {
                // True means refused. An unbound OnLine link counts as off line, just like one
                // that answers false.
                if (brokerlink::OnLine && brokerlink::OnLine())
                    return false;
                FormBox("請先登入下單！", "下單訊息(M) - 無法下單", MB_OK);
                return true;
            },
        .Starting = [this] { ClearUsed = true; },
        .ActivePage = [this] { return PageControl1->ActivePageIndex(); },
        .Mask = [this](int page) { return ClearSetting(page); },
        .IsClearButton = [this](const TComponent* sender) { return sender == BtnClear; },
        .RefuseNoMask =
            [] {
                // Without a main form the message box gets no owner window.
                MessageBox(Application && Application->MainForm() ? Application->MainForm()->Handle() : 0,
                           "下單設定中未設置下單清除項目，請設定。", "下單訊息(M) - 無法清除", MB_OK | MB_TOPMOST);
            },
        .Tab = [this](int page) -> orderpanels::TProductTab* {
            // Pages 0 and 6 share the stock panel. Pages 1 and 5 have a family in ClearFamilyTable
            // but no panel here, so they give null. The pointers are lent; the form keeps
            // ownership.
            switch (page) {
            case 0:
            case 6:
                return FStockPanel.get();
            case 2:
                return FFuturesPanel.get();
            case 3:
                return FOptionPanel.get();
            case 4:
                return FForeignFuturesTab.get();
            default:
                return nullptr;
            }
        },
        .Finished = [this] { ClearingItems = false; },
    };
}
