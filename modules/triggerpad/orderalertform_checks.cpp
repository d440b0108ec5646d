// The alert-order form's order messages and the checks before an order is composed: the side
// codes and the quantity limits of the order set-up.
#include "modules/triggerpad/orderalertform.h"
#include "modules/tradepad/shared/stocktab.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Order set-up category 1: the largest quantity of one order, keyed by market letter.
constexpr BYTE ItemMaxQuantity = 1;
constexpr char kRangeText[] = "輸入數量需介於 1 ~ %d ！";

// A whole number, or fallback when the text is not one.
int NumberOr(const std::string& text, int fallback)
{
    if (text.empty())
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return end && *end == '\0' ? static_cast<int>(value) : fallback;
}

std::string RangeText(int limit)
{
    char text[96];
    std::snprintf(text, sizeof text, kRangeText, limit);
    return text;
}

} // namespace

bool TOrderAlertForm::ShowOrderMessage(const std::string& text, const std::string& caption)
{
    if (BookKeepLink && BookKeepLink->GetErrMsgStatus())
        return true;
    if (BookKeepLink)
        BookKeepLink->SetErrMsgStatus(1);
    MessageBox(Handle(), text.c_str(), caption.c_str(), MB_TOPMOST);
    if (BookKeepLink)
        BookKeepLink->SetErrMsgStatus(0);
    return false;
}

bool TOrderAlertForm::SideCode(int side, std::string& out)
{
    if (side == 0 || side == 1) {
        out = side == 0 ? "B" : "S";
        return true;
    }
    MessageBox(Handle(), "買賣別尚未設定", "下單訊息 - 買賣別索引值錯誤", MB_TOPMOST);
    return false;
}

bool TOrderAlertForm::OptionSideCode(int side, std::string& out)
{
    if (side >= 0 && side <= 3) {
        out = side <= 1 ? "B" : "S";
        return true;
    }
    MessageBox(Handle(), "買賣別尚未設定", "下單訊息 - 買賣別索引值錯誤", MB_TOPMOST);
    return false;
}

bool TOrderAlertForm::CheckStockQuantity(std::string& out)
{
    // The stock tab's quantity rule under this form's style, the one its orders are checked by.
    return FStockPanel->CheckQuantity(*MakeComposeWindow(nullptr), out);
}

bool TOrderAlertForm::CheckContractQuantity(TEdit* quantity, char market, std::string& out)
{
    if (!quantity)
        return false;
    const std::string name = quantity->objectName().toStdString();
    TComboBox* products = nullptr;
    const char* key = nullptr;
    const char* wideKey = nullptr;
    int variant = 0;
    int fallback = 0;
    int wideFallback = 0;
    switch (market) {
    case 'T':
        products = name == "Edit101B" ? ComboBox102B : ComboBox102;
        key = "T", wideKey = "T1", variant = 6, fallback = 100, wideFallback = 499;
        break;
    case 'O':
        products = name == "Edit501" ? ComboBox500 : ComboBox200;
        key = "O", wideKey = "O1", variant = 2, fallback = 200, wideFallback = 499;
        break;
    case 'S':
        break;
    default:
        return false;
    }
    EnsureBookKeep();
    int limit = 0;
    if (market == 'S') {
        limit = NumberOr(BookKeepLink->GetOrderSetupValues(ItemMaxQuantity, "S"),
                         CfgCover ? CfgCover->GetFMaxSize() : 9999);
    } else if (products && products->ItemIndex() >= 0 && products->SelectedObject()) {
        // Stock futures and stock options have limits of their own.
        const TAdvSymInfo product(static_cast<records::ProductRecord*>(products->SelectedObject()));
        const bool wide = product.GetVariant() == variant;
        limit = NumberOr(BookKeepLink->GetOrderSetupValues(ItemMaxQuantity, wide ? wideKey : key),
                         wide ? wideFallback : fallback);
    }
    const int typed = NumberOr(quantity->Text(), -999);
    if (typed < 1 || typed > limit) {
        ShowOrderMessage(RangeText(limit), "下單訊息 - 口數錯誤");
        quantity->SetFocus();
        return false;
    }
    out = quantity->Text();
    return true;
}
