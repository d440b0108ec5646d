// The option panel: product, month and strike, and the option price edits the complex and
// foreign option panels share.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/orderformcombos.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/orderinterface.h"
#include "common/forms/synclist.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionComboBox>

#include <cstdlib>
#include <string>

namespace {

// The product Tag the last option price change saw, shared by every order form of the module:
// a new product makes the next price change resolve its symbol once. Only compared, never read
// through.
std::intptr_t LastPricedProduct = 0;

bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

// The strike box is narrow: from the design's size its font shrinks until every strike shows whole
// beside the drop-down arrow (five-digit strikes did not).
void FitStrikeBoxFont(TComboBox* strikes)
{
    constexpr int kDesignPixels = 13;
    QStyleOptionComboBox option;
    option.initFrom(strikes);
    const QRect field =
        strikes->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, strikes);
    QFont font = strikes->font();
    const auto fits = [&] {
        const QFontMetrics metrics(font);
        for (int i = 0; i < strikes->ItemCount(); ++i)
            if (metrics.horizontalAdvance(QString::fromStdString(strikes->ItemText(i))) + 2 > field.width())
                return false;
        return true;
    };
    font.setPixelSize(kDesignPixels);
    for (int size = kDesignPixels; size > 8 && !fits(); --size)
        font.setPixelSize(size - 1);
    strikes->setFont(font);
}

} // namespace

void TTAccountForm::FitLegBoxFont(TComboBox* box)
{
    FitStrikeBoxFont(box);
}

void TTAccountForm::ComboBox200Change(TComponent* sender)
{
    auto* product = static_cast<records::ProductRecord*>(ComboBox200->SelectedObject());
    if (OrderLinkOnLine() && ComboBox200->ItemCount() > 0 && product) {
        const std::string month = ComboBox212->ItemIndex() >= 0 ? ComboBox212->Text() : std::string();
        FillOptionMonths(product, ComboBox212, false);
        if (ComboBox212->ItemCount() > 0) {
            // A clear starts again on the default month; otherwise the month stays where the new
            // product lists it. The month's own handlers write the default quantity, which a clear
            // keeps: each is told so before it runs.
            const int kept = FClearing ? -1 : ComboBox212->IndexOf(month);
            KeepQuantityWhileClearing();
            if (kept >= 0)
                ComboBox212->SetItemIndex(kept);
            else
                SelectDefaultMonth(ComboBox212);
            KeepQuantityWhileClearing();
            ComboBox212Change(sender);
        }
    }
    KeepQuantityWhileClearing();
    SetDefaultQuantity(Edit201);
    Edit201Change(this);
}

void TTAccountForm::ComboBox213Change(TComponent*)
{
    if (!OrderLinkOnLine())
        return;
    NotifyOwnerCaption(3);
    // Linked windows hear of the contract the user chose, not of one a tab change or a symbol
    // from another window put there.
    if (CfgCover && CfgCover->GetSync() && SyncDepth == 0) {
        std::string code;
        if (ComposeOptionSymbol(ComboBox200, ComboBox212, true, code, OptionSideIndex, ComboBox213)) {
            auto* symbol = reinterpret_cast<records::SymbolRecord*>(ComboBox212->Tag());
            if (symbol && SyncOut) {
                SyncOut->ClearData();
                SyncOut->AddData(0, sizeof symbol->Key, &symbol->Key);
                SyncOut->Broadcast();
            }
        }
    }
    KeepQuantityWhileClearing();
    SetDefaultQuantity(Edit201);
}

void TTAccountForm::Edit202Change(TComponent* sender)
{
    if (!OrderLinkOnLine())
        return;
    if (ComboBox200->Tag() != LastPricedProduct) {
        LastPricedProduct = ComboBox200->Tag();
        ShowPriceTable(Edit202->Tag(), false, false);
    }
    // The rule acts on the edit that changed and its own panel's condition box: a market word
    // typed into a complex price must not turn the simple panel's condition.
    if (sender == Edit502)
        FCombos->ForceIocForMarketPrice(Edit502, ComboBox503);
    else if (sender == edt702)
        FCombos->ForceIocForMarketPrice(edt702, cbx703);
    else
        FCombos->ForceIocForMarketPrice(Edit202, ComboBox203);
}

void TTAccountForm::Edit202Enter(TComponent* sender)
{
    if (sender)
        ShowPriceTable(sender->Tag(), false, false);
}

// A click in a price edit changes nothing: the reference prices open from the arrow keys and
// the price button. The same holds for the futures price edits below.
void TTAccountForm::Edit202Click(TComponent*) { }

void TTAccountForm::Edit102Click(TComponent*) { }

void TTAccountForm::SelectDefaultMonth(TComboBox* combo)
{
    orderpanels::SelectDefaultMonth(combo);
}

void TTAccountForm::RefreshOptionStrikes(records::ProductRecord* product, bool)
{
    const std::string month = ComboBox212->Text();
    const std::int32_t number = month.size() >= 6 ? std::atoi(month.substr(0, 6).c_str()) : 0;
    FillOptionStrikes(product, number, ComboBox213, ComboBox212);
    FitStrikeBoxFont(ComboBox213);
    // The conditions an option order may carry: the simple panel's box keeps a choice it has.
    FillOptionConditions(nullptr);
}
