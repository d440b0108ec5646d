// Batch add: the composed order, with the accounts it is meant for and the chosen batch letter,
// goes to BookKeep's message window, which hands it at once to the batch-order windows; and the
// batch option's set-up.
#include "modules/tradepad/orderformbatch.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "platform/ui/form.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/contracts/ordernotices.h"
#include "common/forms/forminputpasswd.h"
#include "common/forms/moduleframe.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderform.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/list.h"
#include "platform/core/messages.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"

#include <memory>
#include <string>

bool TOrderFormBatch::BatchOptionAllowed() const
{
    if (form_.ChildStatus != 4)
        return false;
    const int tab = form_.ActivePageNumber();
    return form_.CfgCover->GetShowBatchOptionType() == 0 || (tab != 2 && tab != 3 && tab != 4);
}

void TOrderFormBatch::BtnBulkTicketClick(TComponent*)
{
    const std::string stockSymbol = form_.FStockTab->SymbolEntryText();
    const std::string stockPrice = Trim(form_.FStockTab->PriceEntryText());
    if (!form_.BtnOrder->Visible() || !brokerlink::OnLine || !brokerlink::OnLine())
        return;
    const int page = form_.ActivePageNumber();
    if (page == 1) {
        form_.ShowOrderBox(form_.LanguageText(30715), form_.LanguageText(30716), MB_OK, false);
        form_.FocusEmergingSymbol();
        return;
    }
    if (form_.ComboBox1->Tag() == 0 || form_.ComboBox1->ItemCount() == 0 || form_.ComboBox1->ItemIndex() < 0) {
        form_.ShowOrderBox(form_.LanguageText(30135), form_.LanguageText(30716), MB_OK, false);
        form_.ComboBox1->SetFocus();
        return;
    }
    // The order password, once per window, as for the order button: this press ends with it.
    if (!form_.PasswordConfirmed) {
        if (InputOrderPassword(std::string(), 1))
            form_.PasswordConfirmed = true;
        return;
    }
    if (!CheckBatchPrice(stockPrice))
        return;
    if (page == 3) {
        if (!form_.FOptionTab->HasChosenProduct())
            return;
    }
    auto ticket = std::make_unique<TOrderForm>();
    if (!form_.OrderExecute(ticket.get(), true))
        return;
    if (form_.CfgCover->GetShowVKNBatchMode()) {
        const std::string session = form_.FStockTab->SessionRowCode();
        // The batch list keeps the symbol as typed; the box is emptied for the next one.
        if (!session.empty() && !form_.FStockTab->ResolveSymbolText(stockSymbol, session[0]))
            return;
        std::string price;
        ResolvePriceKeyword(form_.FStockTab->ChosenStockSymbol(), stockPrice, price);
        if (!price.empty())
            ticket->Price = records::CodePageText(plat::Utf8ToCp950(price));
        form_.FStockTab->EmptySymbolText();
    }
    form_.EnsureBookKeep();
    form_.BookKeepLink->ShiftPointRecoveryA(ticket.get());

    // With the log-in user and group combos in use the order is meant for every account listed
    // in the account combo; a single-account user's order for every account of the log-in.
    TList accounts;
    if (form_.ComboBox2->Visible() && form_.ComboBox3->Visible() && form_.ComboBox2->ItemCount() > 0 &&
        form_.ComboBox3->ItemCount() > 0) {
        for (int i = 0; i < form_.ComboBox1->ItemCount(); ++i) {
            auto* pair = static_cast<records::AccountPairRecord*>(form_.ComboBox1->ItemObject(i));
            if (!pair || !brokerlink::OrderAccount)
                continue;
            const TAcctPair wrapper(pair);
            if (records::AccountRecord* account = brokerlink::OrderAccount(&wrapper.GetAccountKey()))
                accounts.Add(account);
        }
    } else {
        for (void* account : form_.OrderAccounts())
            accounts.Add(account);
    }
    TBatchAddRequest request{};
    request.Ticket = ticket.get();
    request.Accounts = &accounts;
    // Each letter entry carries its letter code as its object.
    request.Box = static_cast<char>(reinterpret_cast<std::intptr_t>(form_.ComboBoxPacket->SelectedObject()));
    request.MultiAccount = static_cast<std::uint8_t>(form_.BookKeepLink->GetBatchByAllAccount());
    // BookKeep relays the message synchronously: the request, the list and the ticket only live
    // for the call, and the batch windows copy what they keep.
    SendMessage(form_.BookKeepLink->GetHandle(), WM_BOOKKEEPBATCHADD, BatchAddOneOrder,
                reinterpret_cast<LPARAM>(&request));
}

void TOrderFormBatch::BtnBatchAdvOptionClick(TComponent*)
{
    TComponent* application = nullptr;
    TComponent* parent = nullptr;
    if (form_.ChildStatus == 4) {
        application = moduleframe::ModuleApplication();
        parent = dynamic_cast<TForm*>(form_.Window->Owner());
    } else {
        application = form_.Window->Owner();
        parent = form_.Window;
    }
    form_.ShowOrderSetupWindow(application, parent, reinterpret_cast<void*>(form_.SetupDialogLibrary), 2);
}
