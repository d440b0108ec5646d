// The side cover's colour buttons, the option side buttons, the caption the form announces to the
// window that hosts it and the certificate set-up of the chosen account. (The order button
// itself is in accountform_execute.cpp.)
#include "modules/tradepad/ordersidebuttons.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "platform/ui/form.h"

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

// Handles the side chosen on the cover, paints the option panels and supplies the caption notice
// with what it asks of the form. A click on either cover button hides the cover and passes the
// side to the active tab. The caption notice works through callbacks that read the form's tabs
// when called, so they follow the current choice. For a combination the caption is put together
// from the strategy type and the names of its legs.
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
        // An empty name or "--" counts as no name, and the order symbol's own name is used
        // instead.
        if (!name.empty() && name != "--")
            return name;
    }
    return plat::Cp950ToUtf8(TOrdSym(symbol).GetName().bytes);
}

// Null for a null symbol or when the look-up function is not set; SymbolName accepts a null quote.
records::TQuoteSymbolRecord* QuoteOf(records::SymbolRecord* symbol)
{
    return symbol && pricelink::FindSymbol ? pricelink::FindSymbol(&symbol->Key) : nullptr;
}

} // namespace

void TOrderSideButtons::ColorButtonBuyClick(TComponent*)
{
    // Side 0 is buy and 1 is sell, the same numbers SideLetter uses.
    CoverSideChosen(0);
}

void TOrderSideButtons::ColorButtonSellClick(TComponent*)
{
    CoverSideChosen(1);
}

void TOrderSideButtons::CoverSideChosen(std::int32_t side)
{
    // The cover is only hidden and keeps its place on the panel; PlaceSideButtons brings it back.
    // On tabs without a cover this is all that happens.
    form_.PanelUnselectBuySell->SetVisible(false);
    switch (form_.ActivePageNumber()) {
    case 0:
    case 6:
        form_.FStockTab->ChooseCoveredSide(side);
        break;
    case 1:
        form_.ChooseEmergingSide(side);
        break;
    default:
        break;
    }
}

void TOrderSideButtons::PaintOptionSide()
{
    // The combination panel takes the colours of its legs.
    if (!form_.FOptionTab->SimplePanelChosen()) {
        form_.PaintLegColors();
        return;
    }
    // The flag is true here, while the stock and emerging panels ask for their colour with false.
    const TColor color = GetSideColor(form_.FOptionTab->Side, true);
    form_.PanelOption->SetColor(color);
    form_.Panel3->SetColor(color);
    form_.Panel4->SetColor(color);
    // Without a configuration Panel5 is coloured as well; only style 1 leaves it alone. The
    // account panel copies Panel5 afterwards, so this step has to come first.
    if (!form_.CfgCover || form_.CfgCover->GetTradePadUIStyle() != 1)
        form_.Panel5->SetColor(color);
    form_.PanelAccount->SetColor(form_.Panel5->Color());
    form_.PanelButton->SetColor(form_.PanelOption->Color());
    form_.PanelOption->Repaint();
    form_.PageControl1->repaint();
}

// Called by the initializer of OwnerCaption, when form_ is not yet built. It may therefore only
// create the callbacks and must not read form_ outside them.
orderpanels::TOwnerCaptionLinks TOrderSideButtons::OwnerCaptionLinks()
{
    return {
        .Embedded = [this] { return form_.ChildStatus == 4; },
        .Accounts = [this] { return form_.ComboBox1; },
        .ActiveTab = [this] { return form_.ActivePageNumber(); },
        .Reloading = [this] { return form_.AccountsReloading(); },
        .ReportedTab = [this]() -> std::int32_t& { return OwnerCaptionTab; },
        .SymbolBox = {},
        // The panel's quote becomes the form's registered quote.
        .FollowQuote =
            [this](records::TQuoteSymbolRecord* quote) {
                // No quote clears the pointer directly, without going through the activation.
                if (!quote) {
                    form_.CurrentQuoteSymbol = nullptr;
                    return;
                }
                // The quote already registered is not activated a second time.
                if (quote == form_.CurrentQuoteSymbol)
                    return;
                form_.EnsureBookKeep();
                // The address of the form's pointer is passed, not its value, so the activation
                // can change which quote the form holds.
                if (bookkeep::ActivateSymbol)
                    bookkeep::ActivateSymbol(&form_.CurrentQuoteSymbol, quote, 0);
            },
        .SimpleOptions = [this] { return form_.FOptionTab->SimplePanelChosen(); },
        .ComposeOption = [this] { return form_.FOptionTab->ComposeChosenOption(); },
        .OptionMonths = {},
        .ComplexText = [this] { return ComplexCaptionText(); },
        .ForeignExchanges = {},
        .ForeignContracts = {},
        .ResolveForeign =
            [this](const std::string& text) { return form_.FForeignFuturesTab->ResolveContractText(text); },
        .Owner = [this] { return dynamic_cast<TForm*>(form_.Window->Owner()); },
        .TabSymbol =
            [this](int tab, records::SymbolRecord*& symbol) {
                switch (tab) {
                case 0:
                case 6:
                    return form_.FStockTab->EntryOrderSymbol(symbol);
                case 1:
                    return form_.EmergingSymbol(symbol);
                case 2:
                    return form_.FFuturesTab->EntryOrderSymbol(symbol);
                // The option and foreign tabs have no entry here; the callbacks below answer for
                // them.
                default:
                    return false;
                }
            },
        .OptionSymbol = [this] { return form_.FOptionTab->ChosenMonthSymbol(); },
        .ForeignContractText = [this] { return form_.FForeignFuturesTab->ContractText(); },
        .ForeignContractSymbol = [this] { return form_.FForeignFuturesTab->ChosenContract(); },
        .ForeignExchangeText = [this] { return form_.FForeignFuturesTab->ExchangeText(); },
    };
}

std::string TOrderSideButtons::ComplexCaptionText()
{
    // The combination's type, then both legs: the type\leg 1\leg 2.
    records::SymbolRecord* leg1 = nullptr;
    records::SymbolRecord* leg2 = nullptr;
    std::string code;
    // The first leg is required: without it the caption text is empty. The second may be missing
    // and is then left out.
    if (!form_.ComposeComplexLegs(leg1, leg2, code) || !leg1)
        return std::string();
    const auto* row = static_cast<const TCodeRow*>(form_.FOptionTab->ComplexTypeRow());
    const std::string type = row ? std::string(row->Name) : std::string();
    // For type T with legs A and B the text becomes T\A\B. If no type row is chosen the type is
    // empty and the text starts with the backslash, so the legs keep their places.
    std::string text = type + "\\" + SymbolName(leg1, QuoteOf(leg1));
    if (leg2)
        text += "\\" + SymbolName(leg2, QuoteOf(leg2));
    return text;
}
