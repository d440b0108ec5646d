// The alert-order form's answers to other windows (a linked window's symbol and price, the
// certificate set-up, an account chosen by the host), the caption it tells its owner form, the
// move to the next product tab, the second futures layout's lists and the owner-drawn items of
// the condition, product and method lists.
#include "modules/triggerpad/alertmessages.h"
#include "modules/tradepad/shared/futurespanel.h"
#include "modules/tradepad/shared/productlists.h"

#include "modules/triggerpad/orderalertform.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/triggerpad/alertsides.h"
#include "modules/triggerpad/alertsymbols.h"
#include "modules/triggerpad/alertaccounts.h"
#include "modules/tradepad/shared/futurestab.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/linkmessages.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "components/controls/pages.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/colors.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <QtGui/QPainter>

#include <cstring>
#include <string>
#include <vector>

namespace triggerpad {

TAlertMessages::TAlertMessages(TOrderAlertForm& form)
    : TabWalk({form.PageControl1, previousTab_, [&form] { form.FTabPages->PageControl1Change(form.PageControl1); }},
              {{&form.TabSheet1, &form.TabSheet2, &form.TabSheet3, &form.TabSheet4, &form.TabSheet7}}),
      OptionSides({form.SpeedButton16, form.SpeedButton17, form.SpeedButton18, form.SpeedButton19,
                   [&form](std::int32_t side) { form.FOptionPanel->Side = static_cast<int>(side); },
                   [&form](TBitBtn* button) { form.FOptionPanel->RefreshOptionStrikes(button, 1); }}),
      form_(form)
{
}

namespace {

void AppendItem(void* item, void* list)
{
    static_cast<std::vector<void*>*>(list)->push_back(item);
}

records::TQuoteSymbolRecord* FindQuote(const records::TSymbolKey& key)
{
    return pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
}

bool IsSpreadKind(TComboBox* kinds)
{
    const auto* row = kinds->ItemIndex() >= 0 ? static_cast<const TOpenCloseRow*>(kinds->SelectedObject()) : nullptr;
    return row && records::FieldString(row->Code) == "2";
}

} // namespace

int TAlertMessages::TabIndexForKind(int kind)
{
    switch (kind) {
    case 1:
        return 5;
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    case 5:
        return 4;
    case 6:
        return 6;
    default:
        return 0;
    }
}

bool TAlertMessages::TakeRequestSymbol(records::TQuoteSymbolRecord* quote)
{
    // A foreign request keeps the order method and type the panel shows.
    const bool foreign = quote->Key.exc > 2 && quote->Key.exc != 12;
    keptMethod_ = foreign ? form_.ComboBox306->Text() : std::string();
    keptOrderType_ = foreign ? form_.ComboBox304->Text() : std::string();
    if (!form_.FSymbols->ApplySymbol(quote, 0))
        return false;
    if (form_.FSymbols->CurrentSymbol && form_.FSymbols->CurrentSymbol != form_.RequestSymbol)
        form_.RequestSymbol = form_.FSymbols->CurrentSymbol;
    return true;
}

void TAlertMessages::RequestApplied(records::TQuoteSymbolRecord* quote)
{
    if (deskapi::SetChildFormFocus)
        deskapi::SetChildFormFocus(&form_);
    if (quote->Key.exc <= 2 || quote->Key.exc == 12)
        return;
    const int methodIndex = form_.ComboBox306->IndexOf(keptMethod_);
    if (methodIndex >= 0)
        form_.ComboBox306->SetItemIndex(methodIndex);
    const int typeIndex = form_.ComboBox304->IndexOf(keptOrderType_);
    if (typeIndex >= 0) {
        form_.ComboBox304->SetItemIndex(typeIndex);
        form_.FForeignFuturesTab->ComboBox304Change(form_.ComboBox304);
    }
}

orderpanels::TOwnerCaptionLinks TAlertMessages::AlertFormCaptionLinks()
{
    return {
        .Embedded = [this] { return form_.ChildStatus == 4; },
        .Accounts = [this] { return form_.ComboBoxAccount; },
        .ActiveTab = [this] { return form_.PageControl1->ActivePageIndex(); },
        .Reloading = [this] { return form_.FAccounts->Reloading; },
        .ReportedTab = [this]() -> std::int32_t& { return ReportedTab; },
        .SymbolBox = [this](int tab) -> TComboBox* {
            if (tab == 0)
                return form_.ComboBox004;
            if (tab != 2)
                return nullptr;
            form_.EnsureConfigCovers();
            return form_.CfgCover->GetFutPanelShowMode() != 0 ? form_.ComboBox102B : form_.ComboBox102;
        },
        // The request's quote record follows the tab's symbol.
        .FollowQuote =
            [this](records::TQuoteSymbolRecord* quote) {
                if (!quote) {
                    form_.RequestSymbol = nullptr;
                } else if (quote != form_.RequestSymbol) {
                    form_.RequestSymbol = quote;
                    form_.FSymbols->RegisterQuote(quote);
                }
            },
        .SimpleOptions = [this] { return form_.RadioButtonSimple->Checked(); },
        .ComposeOption =
            [this] {
                std::string code;
                return form_.FSymbols->ComposeOptionSymbol(form_.ComboBox200, form_.ComboBox212, true, code,
                                                           form_.FOptionPanel->Side, form_.ComboBox213);
            },
        .OptionMonths = [this] { return form_.ComboBox212; },
        // The complex panel's legs are named by the complex kind's own caption.
        .ComplexText = {},
        .ForeignExchanges = [this] { return form_.ComboBox300; },
        .ForeignContracts = [this] { return form_.ComboBox303; },
        .ResolveForeign =
            [this](const std::string& text) {
                std::string code;
                return form_.FSymbols->ResolveComboSymbol(form_.ComboBox303, text, code);
            },
        .Owner = [this] { return form_.OwnerForm; },
    };
}

void TAlertMessages::MDIChildResize(TComponent*)
{
    if (form_.ChildStatus != 4)
        return;
    TPanel* panel = nullptr;
    switch (form_.PageControl1->ActivePageIndex()) {
    case 0:
    case 6:
        panel = form_.PanelStock;
        break;
    case 2:
        panel = form_.FutPanel;
        break;
    case 3:
        panel = form_.RadioButtonSimple->Checked() ? form_.PanelOption : form_.PanelOptComplex;
        break;
    case 4:
        panel = form_.PanelIntFut;
        break;
    default:
        return;
    }
    if (!panel)
        return;
    int width = form_.PanelOrder->width() - (form_.Panel3->Visible() ? form_.Panel3->width() : 0) -
        form_.Panel5->width() - panel->width();
    form_.PanelButton->resize(width, form_.PanelButton->height());
    form_.PanelButton->move(panel->x() + panel->width(), form_.PanelButton->y());
    width = form_.width() - panel->width();
    form_.PanelButton->resize(width, form_.PanelButton->height());
}

void TAlertMessages::ComboBox105BChange(TComponent*)
{
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return;
    ComboBox105BChangeEx(form_.ComboBox105B);
    form_.FProductLists->FillContractMonths(static_cast<records::ProductRecord*>(form_.ComboBox102B->SelectedObject()),
                                            form_.ComboBox103, true);
    if (form_.ComboBox103->ItemCount() > 0) {
        form_.ComboBox103->SetItemIndex(0);
        form_.FFuturesPanel->ComboBox103Change(form_.ComboBox103);
    }
    form_.Label21->SetCaption(form_.ComboBox105B->ItemIndex() <= 0 ? "價位" : "差/和");
}

void TAlertMessages::ComboBox107BChange(TComponent*)
{
    ComboBox105BChange(form_.ComboBox105B);
}

void TAlertMessages::ComboBox105BChangeEx(TComponent*)
{
    form_.EnsureConfigCovers();
    const bool firstGroup = form_.ComboBox107B->ItemIndex() <= 0;
    const bool spread = IsSpreadKind(form_.ComboBox105B);
    const int wanted = spread ? (firstGroup ? 5 : 7) : (firstGroup ? 2 : 6);
    const std::string kept = form_.ComboBox102B->Text();
    form_.ComboBox102B->Clear();
    std::vector<void*> all;
    if (brokerlink::ListAdvSym)
        brokerlink::ListAdvSym(&AppendItem, &all);
    std::vector<void*> products;
    for (void* item : all) {
        const TAdvSymInfo info(static_cast<records::ProductRecord*>(item));
        if (info.GetVariant() != 0 && info.GetTableDate() != 0 && info.GetKey().exc == 2 &&
            info.GetKey().sexc == wanted)
            products.push_back(item);
    }
    if (products.empty())
        return;
    orderpanels::FillFuturesProducts(products, form_.ComboBox102B, FuturesSeparator);
    const int index = form_.ComboBox102B->IndexOf(kept);
    form_.ComboBox102B->SetItemIndex(index >= 0 ? index : 0);
    TComboBox* positions = form_.FutPositionCombo;
    if (!positions)
        return;
    const int dayTrade = positions->IndexOf("當沖");
    if (!spread && form_.CfgCover->TestFutStoreType(3)) {
        static const TOpenCloseRow dayTradeRow = {"Y", "當沖"};
        if (dayTrade < 0)
            positions->AddItem("當沖", const_cast<TOpenCloseRow*>(&dayTradeRow));
    } else if (dayTrade >= 0) {
        positions->DeleteItem(dayTrade);
    }
    const TOpenCloseRow* row = form_.CfgCover->GetDefaultFutStoreType();
    const int chosen = row ? positions->IndexOf(records::FieldString(row->Name)) : -1;
    if (chosen >= 0)
        positions->SetItemIndex(chosen);
    else if (positions->ItemCount() > 0)
        positions->SetItemIndex(0);
}

void TAlertMessages::SpeedButton1Click(TComponent*)
{
    orderpanels::OpenSymbolPicker(&form_, form_.TicketKitLink, form_.SpeedButton1, form_.ChildStatus, 2, 0);
}

void TAlertMessages::ComboBox500Change(TComponent*)
{
    if (!form_.ComplexLegLists() || !form_.ComplexLegLists()->ProductListsBuilt(form_.ComboBox500))
        return;
    form_.ComplexPanel()->LegChanged(form_.ComboBox511);
    OwnerCaption.NotifyOwnerCaption(3);
    form_.QuantityCaps->Edit501Change(form_.Edit501);
}

namespace {

// An item of a list that carries its row: white when selected or focused, black otherwise; an
// item without a row (a separator or an entry that cannot be used) in red.
void PaintItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect, unsigned state)
{
    auto* combo = dynamic_cast<TComboBox*>(sender);
    if (!combo || index < 0 || index >= combo->ItemCount())
        return;
    canvas.fillRect(rect, plat::ToQColor(combo->Color()));
    QColor text = Qt::red;
    if (combo->ItemObject(index))
        text = (state & (odSelected | odFocused)) ? QColor(Qt::white) : QColor(Qt::black);
    canvas.setPen(text);
    canvas.setFont(combo->font());
    canvas.drawText(rect, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(combo->ItemText(index)));
}

} // namespace

void TAlertMessages::PaintRowItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect, unsigned state)
{
    PaintItem(sender, canvas, index, rect, state);
}

TBitBtn* TAlertMessages::OptionSideButton(bool put, int side) const
{
    if (side == 0)
        return put ? form_.SpeedButton17 : form_.SpeedButton16;
    return put ? form_.SpeedButton19 : form_.SpeedButton18;
}

} // namespace triggerpad
