// The side cover's colour buttons, the option side buttons, the caption the form announces to the
// window that hosts it and the certificate set-up of the chosen account. (The order button
// itself is in accountform_execute.cpp.)
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/emergingtab.h"
#include "modules/tradepad/optiontab.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/forms/bitbtncolorhook.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"

#include <cstdlib>
#include <string>

namespace {

// The pressed option side's face: red, green and blue 140 each.
constexpr TColor PressedOptionFace = 0x8C8C8C;

bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

// The name a caption shows for an order symbol: its quote's name, else its own.
std::string SymbolName(records::SymbolRecord* symbol, records::TQuoteSymbolRecord* quote)
{
    if (quote) {
        TSymbol quoteSymbol(quote);
        const std::string name = plat::Cp950ToUtf8(quoteSymbol.GetText(fields::NAME).bytes);
        // An empty name or the placeholder "--" is no use in a caption, so the order symbol's own
        // name is taken instead.
        if (!name.empty() && name != "--")
            return name;
    }
    return plat::Cp950ToUtf8(TOrdSym(symbol).GetName().bytes);
}

// Gives null when there is no symbol or the quote lookup is not bound. Callers rely on this:
// SymbolName then falls back to the order symbol's name.
records::TQuoteSymbolRecord* QuoteOf(records::SymbolRecord* symbol)
{
    return symbol && pricelink::FindSymbol ? pricelink::FindSymbol(&symbol->Key) : nullptr;
}

} // namespace

void TTAccountForm::ColorButtonBuyClick(TComponent*)
{
    // Side 0 is buy and side 1 is sell throughout CoverSideChosen.
    CoverSideChosen(0);
}

void TTAccountForm::ColorButtonSellClick(TComponent*)
{
    CoverSideChosen(1);
}

// Lifts the cover that hides an unchosen side, then hands the choice to the active page. Pages 0
// and 6 share the stock buttons and page 1 uses its own side box; on other pages only the cover
// goes away.
void TTAccountForm::CoverSideChosen(std::int32_t side)
{
    PanelUnselectBuySell->SetVisible(false);
    switch (ActivePageNumber()) {
    case 0:
    case 6:
        KVSpeedButton3->SetEnabled(true);
        KVSpeedButton4->SetEnabled(true);
        // The handler takes the chosen side from the button passed as sender, so it is called as
        // if that button had been clicked.
        KVSpeedButton3Click(side == 0 ? KVSpeedButton3 : KVSpeedButton4);
        ComboBox002->SetFocus();
        break;
    case 1:
        cbbBS1->SetEnabled(true);
        // The index is set only if the box has such a row: side 1 needs at least two items.
        if (cbbBS1->ItemCount() > side)
            cbbBS1->SetItemIndex(side);
        FEmergingTab->cbbBS1Change(cbbBS1);
        cbbName1->SetFocus();
        break;
    default:
        break;
    }
}

// Serves both a click and a refresh. With a sender, the side comes from its Tag; with null, the
// side already in OptionSideIndex is kept and the page is only painted and priced again.
void TTAccountForm::SpeedButton16Click(TComponent* sender)
{
    if (!OrderLinkOnLine() || ComboBox200->ItemIndex() < 0)
        return;
    TBitBtn* const sides[] = {SpeedButton16, SpeedButton17, SpeedButton18, SpeedButton19};
    const bool onOptions = ActivePageNumber() == 3;
    if (sender) {
        // Sides 0 and 1 are the buys, 2 and 3 the sells. A button with Tag 2, for instance, makes
        // the default price below ask for 'S'.
        OptionSideIndex = static_cast<std::int32_t>(sender->Tag());
        // The option side buttons' hooks follow the stock and futures ones (4 to 7).
        for (int i = 0; i < 4; ++i)
            if (CBITBTNCOLORHOOK* hook = SideButtonHooks[static_cast<std::size_t>(4 + i)].get())
                hook->SetColor(sides[i] == sender ? PressedOptionFace : clBtnFace);
    } else if (OptionSideIndex == -1) {
        // A refresh on a fresh form starts on buy call.
        OptionSideIndex = 0;
        if (onOptions)
            PaintOptionSide();
        // The first refresh stops after the colours: no price table is shown and no default price
        // is filled in.
        return;
    }
    if (onOptions)
        PaintOptionSide();
    // Without products and strikes there is no contract to price.
    if (ComboBox200->ItemCount() > 0 && ComboBox213->ItemCount() > 0) {
        ShowPriceTable(SBtnRefPriceO->Tag(), false, false);
        // A price the user typed stays.
        if (Edit202->Text().empty())
            Edit202->SetText(GetDefaultOrderPrice(reinterpret_cast<records::SymbolRecord*>(ComboBox213->Tag()),
                                                  OptionSideIndex < 2 ? 'B' : 'S'));
    }
}

void TTAccountForm::PaintOptionSide()
{
    // The combination panel takes the colours of its legs.
    if (!RadioButtonSimple->Checked()) {
        // Each leg has a side of its own there, so the single OptionSideIndex cannot colour that
        // panel.
        FComplexOptionPanel->PaintLegColors();
        return;
    }
    const TColor color = GetSideColor(OptionSideIndex, true);
    PanelOption->SetColor(color);
    Panel3->SetColor(color);
    Panel4->SetColor(color);
    if (!CfgCover || CfgCover->GetTradePadUIStyle() != 1)
        Panel5->SetColor(color);
    // These two copy colours set just above, so they must come last. In style 1 Panel5 keeps its
    // own colour, and PanelAccount follows that instead of the side.
    PanelAccount->SetColor(Panel5->Color());
    PanelButton->SetColor(PanelOption->Color());
    PanelOption->Repaint();
    PageControl1->repaint();
}

void TTAccountForm::SpeedButton17Click(TComponent* sender)
{
    // The side has to be stored first, because the caption announced at the end composes its
    // option symbol from OptionSideIndex.
    SpeedButton16Click(sender);
    if (ComboBox200->ItemCount() == 0)
        return;
    // The strikes are refilled before the caption is sent, since the caption reads the strike box
    // as well.
    FOptionTab->RefreshOptionStrikes(static_cast<records::ProductRecord*>(ComboBox200->SelectedObject()), true);
    NotifyOwnerCaption(3);
}

// Leaving a foreign-futures side button keeps the side it set (RadioButton9Click).
void TTAccountForm::RadioButton9Exit(TComponent*) { }

// Builds "account : symbol" for one page and sends it to the owner form. Callers pass the page
// they changed; if that is not the active page, the call does nothing, so a change on a hidden
// page cannot replace the caption.
void TTAccountForm::NotifyOwnerCaption(std::int32_t tab)
{
    if (ChildStatus != 4 || ComboBox1->ItemCount() == 0 || tab != ActivePageNumber())
        return;
    // While accounts reload, repeats for the page last announced are held back; a different page
    // still goes through.
    if (AccountsReloading && tab == OwnerCaptionTab)
        return;
    OwnerCaptionTab = tab;
    std::string text = ComboBox1->Text();
    if (!text.empty())
        text += " : ";

    // The symbol of a panel: its quote becomes the form's registered quote.
    const auto named = [this](records::SymbolRecord* symbol) {
        if (!symbol) {
            // With no symbol chosen, the form must not go on pointing at the previous contract's
            // quote.
            CurrentQuoteSymbol = nullptr;
            return std::string();
        }
        records::TQuoteSymbolRecord* quote = QuoteOf(symbol);
        // The same quote is not registered twice. ActivateSymbol receives the address of
        // CurrentQuoteSymbol, not its value, so that member must live as long as the form.
        if (quote && quote != CurrentQuoteSymbol) {
            EnsureBookKeep();
            if (bookkeep::ActivateSymbol)
                bookkeep::ActivateSymbol(&CurrentQuoteSymbol, quote, 0);
        }
        return SymbolName(symbol, quote);
    };
    const auto tagSymbol = [](TComboBox* combo) { return reinterpret_cast<records::SymbolRecord*>(combo->Tag()); };
    std::string code;
    switch (tab) {
    case 0:
    case 6:
        text += named(tagSymbol(ComboBox004));
        break;
    case 1:
        text += named(tagSymbol(cbbName1));
        break;
    case 2:
        // The symbol sits in the Tag of ComboBox103 when the futures show mode is not 0, otherwise
        // in that of ComboBox102, which also serves when there is no configuration.
        text += named(tagSymbol(CfgCover && CfgCover->GetFutPanelShowMode() != 0 ? ComboBox103 : ComboBox102));
        break;
    case 3:
        // A simple option is named from the month box's Tag, read after ComposeOptionSymbol
        // succeeds. If composing fails, the caption ends after the account.
        if (RadioButtonSimple->Checked()) {
            if (ComposeOptionSymbol(ComboBox200, ComboBox212, true, code, OptionSideIndex, ComboBox213))
                text += named(tagSymbol(ComboBox212));
        } else {
            text += ComplexCaptionText();
        }
        break;
    case 4:
        if (!ComboBox303->Text().empty() && ResolveComboSymbol(ComboBox303, ComboBox303->Text(), code)) {
            records::SymbolRecord* symbol = tagSymbol(ComboBox303);
            // The name is taken directly and not through the lambda, so this page leaves
            // CurrentQuoteSymbol as it was.
            text += ComboBox300->Text() + "\\" + SymbolName(symbol, QuoteOf(symbol));
        }
        break;
    default:
        break;
    }
    // The message carries a pointer into the local text. SendMessage returns only after the owner
    // has handled it, so the pointer stays good; a posted message would outlive the string.
    auto* owner = dynamic_cast<TForm*>(Owner());
    if (owner)
        ::SendMessage(owner->Handle(), WM_ORDERFORMCAPTION, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string TTAccountForm::ComplexCaptionText()
{
    // The combination's type, then both legs: the type\leg 1\leg 2.
    records::SymbolRecord* leg1 = nullptr;
    records::SymbolRecord* leg2 = nullptr;
    std::string code;
    // The first leg is required: without it the result is empty and the caption shows the account
    // alone. A missing second leg just drops the last part.
    if (!ComposeComplexLegs(leg1, leg2, code) || !leg1)
        return std::string();
    // The type is read from ComboBox501 when it has a selected row, otherwise from ComboBox504;
    // with neither, the type part stays empty.
    const TComboBox* typeBox = ComboBox501->SelectedObject() ? ComboBox501 : ComboBox504;
    const auto* row = static_cast<const TCodeRow*>(typeBox->SelectedObject());
    const std::string type = row ? std::string(row->Name) : std::string();
    std::string text = type + "\\" + SymbolName(leg1, QuoteOf(leg1));
    if (leg2)
        text += "\\" + SymbolName(leg2, QuoteOf(leg2));
    return text;
}

void TTAccountForm::ShowCertificateSetup(WPARAM wParam, LPARAM)
{
    auto* pairRecord = reinterpret_cast<records::AccountPairRecord*>(ComboBox1->Tag());
    // The Tag is 0 until an account is chosen, and then there is nothing to set up.
    if (!pairRecord)
        return;
    const TAcctPair pair(pairRecord);
    // The key is held by reference, so pair has to stay in scope until the account has been looked
    // up.
    const records::AccountHeader& key = pair.GetAccountKey();
    records::AccountRecord* account = brokerlink::OrderAccount ? brokerlink::OrderAccount(&key) : nullptr;
    // Any nonzero wParam is passed on as 1.
    if (account && brokerlink::ShowCertFileSetup)
        brokerlink::ShowCertFileSetup(account, wParam != 0 ? 1 : 0);
}
