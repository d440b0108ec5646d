// Batch add: the composed order, with the accounts it is meant for and the chosen batch letter,
// goes to BookKeep's message window, which hands it at once to the batch-order windows; and the
// batch option's set-up.
#include "modules/tradepad/accountform.h"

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

bool TTAccountForm::BatchOptionAllowed() const
{
    if (ChildStatus != 4)
        return false;
    const int tab = ActivePageNumber();
    return CfgCover->GetShowBatchOptionType() == 0 || (tab != 2 && tab != 3 && tab != 4);
}

void TTAccountForm::BtnBulkTicketClick(TComponent*)
{
    const std::string stockSymbol = ComboBox004->Text();
    const std::string stockPrice = Trim(Edit002->Text());
    if (!BtnOrder->Visible() || !brokerlink::OnLine || !brokerlink::OnLine())
        return;
    const int page = ActivePageNumber();
    if (page == 1) {
        ShowOrderBox(LanguageText(30715), LanguageText(30716), MB_OK, false);
        cbbName1->SetFocus();
        return;
    }
    if (ComboBox1->Tag() == 0 || ComboBox1->ItemCount() == 0 || ComboBox1->ItemIndex() < 0) {
        ShowOrderBox(LanguageText(30135), LanguageText(30716), MB_OK, false);
        ComboBox1->SetFocus();
        return;
    }
    // The order password, once per window, as for the order button: this press ends with it.
    if (!PasswordConfirmed) {
        if (InputOrderPassword(std::string(), 1))
            PasswordConfirmed = true;
        return;
    }
    if (!CheckBatchPrice(stockPrice))
        return;
    if (page == 3) {
        TComboBox* products = RadioButtonComplex->Checked() ? ComboBox500 : ComboBox200;
        if (products->ItemIndex() < 0 || !products->SelectedObject())
            return;
    }
    auto ticket = std::make_unique<TOrderForm>();
    if (!OrderExecute(ticket.get(), true))
        return;
    if (CfgCover->GetShowVKNBatchMode()) {
        const auto* session = static_cast<const TCodeRow*>(ComboBox002->SelectedObject());
        if (session && session->Code[0] != '\0') {
            // The batch list keeps the symbol as typed; the box is emptied for the next one.
            ComboBox004->SetText(stockSymbol);
            std::string code;
            if (!ResolveStockSymbol(ComboBox004, session->Code[0], code)) {
                ComboBox004->SetText(std::string());
                return;
            }
        }
        std::string price;
        ResolvePriceKeyword(reinterpret_cast<records::SymbolRecord*>(ComboBox004->Tag()), stockPrice, price);
        if (!price.empty())
            ticket->Price = records::CodePageText(plat::Utf8ToCp950(price));
        ComboBox004->SetText(std::string());
    }
    EnsureBookKeep();
    BookKeepLink->ShiftPointRecoveryA(ticket.get());

    // With the log-in user and group combos in use the order is meant for every account listed
    // in the account combo; a single-account user's order for every account of the log-in.
    TList accounts;
    if (ComboBox2->Visible() && ComboBox3->Visible() && ComboBox2->ItemCount() > 0 && ComboBox3->ItemCount() > 0) {
        for (int i = 0; i < ComboBox1->ItemCount(); ++i) {
            auto* pair = static_cast<records::AccountPairRecord*>(ComboBox1->ItemObject(i));
            if (!pair || !brokerlink::OrderAccount)
                continue;
            const TAcctPair wrapper(pair);
            if (records::AccountRecord* account = brokerlink::OrderAccount(&wrapper.GetAccountKey()))
                accounts.Add(account);
        }
    } else {
        for (void* account : OrderAccounts)
            accounts.Add(account);
    }
    TBatchAddRequest request{};
    request.Ticket = ticket.get();
    request.Accounts = &accounts;
    // Each letter entry carries its letter code as its object.
    request.Box = static_cast<char>(reinterpret_cast<std::intptr_t>(ComboBoxPacket->SelectedObject()));
    request.MultiAccount = static_cast<std::uint8_t>(BookKeepLink->GetBatchByAllAccount());
    // BookKeep relays the message synchronously: the request, the list and the ticket only live
    // for the call, and the batch windows copy what they keep.
    SendMessage(BookKeepLink->GetHandle(), WM_BOOKKEEPBATCHADD, BatchAddOneOrder, reinterpret_cast<LPARAM>(&request));
}

void TTAccountForm::BtnBatchAdvOptionClick(TComponent*)
{
    TComponent* application = nullptr;
    TComponent* parent = nullptr;
    if (ChildStatus == 4) {
        application = moduleframe::ModuleApplication();
        parent = dynamic_cast<TForm*>(Owner());
    } else {
        application = Owner();
        parent = this;
    }
    ShowOrderSetupWindow(application, parent, reinterpret_cast<void*>(SetupDialogLibrary), 2);
}
