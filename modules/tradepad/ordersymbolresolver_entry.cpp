// The stock symbol box's steps of this form when it is left: an emerging code sent over to the
// emerging tab, the linked windows told; the recent-symbol list.
#include "modules/tradepad/ordersymbolresolver.h"
#include "modules/tradepad/coderow.h"
#include "modules/tradepad/shared/ordercompose.h"
#include "platform/ui/form.h"
#include "modules/tradepad/orderformtexts.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/stocktab.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/forms/synclist.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "modules/tradepad/orderformsync.h"

#include <string>

namespace {

const char* const EmergingQuestion =
    "欲下興櫃股票請選擇《興櫃類別》\n現在切換到興櫃下單請按『是(Y)』\n回到上市/櫃下單請按『否(N)』 ";

} // namespace

void TOrderSymbolResolver::TakeEmergingEntry(const records::TSymbolKey& key, const std::string& display)
{
    const int answer =
        form_.ShowOrderBox(EmergingQuestion, form_.LanguageText(3078), MB_YESNO | MB_ICONQUESTION, false);
    form_.FStockTab->EmptySymbolEntry();
    form_.FTexts->StockHints.ClearStockHints(true);
    if (answer != IDYES) {
        form_.FStockTab->FocusSymbolEntry();
        return;
    }
    form_.PreviousSheet = dynamic_cast<TTabSheetes*>(form_.PageControl1->ActivePage());
    form_.PageControl1->SetActivePage(form_.TabSheet5);
    form_.PageControl1Change(form_.PageControl1);
    form_.TakeEmergingStock(key, display);
}

void TOrderSymbolResolver::SendEnteredSymbol(const records::TSymbolKey& key)
{
    // Linked windows take the symbol's key; with both properties on they are told twice.
    const auto send = [&] {
        if (!form_.FSync->SyncIn)
            return;
        form_.FSync->SyncIn->ClearData();
        form_.FSync->SyncIn->AddData(0, sizeof key, &key);
        form_.FSync->SyncIn->Broadcast();
    };
    if (!FSkipSymbolExit && form_.ChildStatus != 4 && form_.CfgCover->GetSync() && tabChangeDepth_ == 0) {
        send();
        FSkipSymbolExit = false;
    }
    if (form_.CfgCover->GetSyncToQuote() && form_.ChildStatus != 4 && tabChangeDepth_ == 0)
        send();
}

void TOrderSymbolResolver::AddRecentSymbol(TComboBox* combo, const std::string& text)
{
    // Selecting by program raises no change event: the box's own handler runs here.
    if (orderpanels::AddRecentSymbol(combo, text) && combo->OnChange)
        combo->OnChange(form_.Window);
}

// A click in the stock price edit changes nothing: the reference prices open from the arrow
// keys and the price button.
void TOrderSymbolResolver::Edit002Click(TComponent*) { }
