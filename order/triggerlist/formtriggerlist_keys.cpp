// The price table and price reference of the order tickets library beside each price edit, the
// panels' keys (Enter and the arrows through the fields, keypad digits choosing rows) and the
// short-cut hook that decides which key-downs reach the controls.
#include "order/triggerlist/formtriggerlist.h"

#include "order/triggerlist/triggerrows.h"
#include "order/triggerlist/triggersettings.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/ticketrequests.h"

#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/vkeys.h"

#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* NoTableCaption = "下單訊息(M) - 無法帶出價位表";

bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

// The order tickets library's entries name the edits by their own handle type.
TCustomEdit* AsCustomEdit(TEdit* edit)
{
    return reinterpret_cast<TCustomEdit*>(edit);
}

bool ReadPrice(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == 0;
}

} // namespace

const records::TPriceTableRequest& TFormTriggerList::LastPriceTableRequest() const
{
    static const records::TPriceTableRequest none{};
    return FLastRequest ? *FLastRequest : none;
}

records::ExchangeInfoRecord* TFormTriggerList::GetExchangeInfo(char market, records::TQuoteSymbolRecord* symbol)
{
    if (!symbol)
        return nullptr;
    const int exchange = symbol->Key.exc;
    if (exchange == 1 || exchange == 2)
        return bookkeep::GetOrdExchange ? bookkeep::GetOrdExchange(market, symbol) : nullptr;
    if (!brokerlink::OrderExchangeInfo)
        return bookkeep::GetOrdExchange ? bookkeep::GetOrdExchange(market, symbol) : nullptr;
    const std::uint8_t kind = FBookKeep ? FBookKeep->TranTypeCToL('S') : 0;
    const auto byCode = [&](const TExchCate& category, const std::string& code) -> records::ExchangeInfoRecord* {
        if (code.empty())
            return nullptr;
        records::ExchangeInfoKey key{};
        key.Exchange = static_cast<std::uint16_t>(category.GetExchange());
        key.SubExchange = static_cast<std::uint16_t>(category.GetSubExchange());
        key.MarketKind = kind;
        std::strncpy(key.Code, code.c_str(), sizeof key.Code - 1);
        return brokerlink::OrderExchangeInfo(&key);
    };
    if (ComboBox302->ItemCount() > 0 && ComboBox302->ItemIndex() < 0)
        ComboBox302->SetItemIndex(0);
    if (records::TExchCateData* product = SelectedProductCategory()) {
        const TExchCate category(product);
        if (records::ExchangeInfoRecord* info = byCode(category, category.GetCode().bytes))
            return info;
    }
    if (auto* exchangeCategory = static_cast<records::TExchCateData*>(ComboBox300->SelectedObject())) {
        const TExchCate category(exchangeCategory);
        if (records::ExchangeInfoRecord* info = byCode(category, category.GetCode().bytes))
            return info;
        if (records::ExchangeInfoRecord* info = byCode(category, "ALL"))
            return info;
    }
    return bookkeep::GetOrdExchange ? bookkeep::GetOrdExchange(market, symbol) : nullptr;
}

void TFormTriggerList::ShowPriceTable(std::intptr_t tag, bool open, bool reference)
{
    // The price boxes and symbol of the panel the key came from.
    char side = 0;
    char market = 0;
    TEdit* priceEdit = nullptr;
    TEdit* numeratorEdit = nullptr;
    records::TQuoteSymbolRecord* symbol = nullptr;
    std::string code;
    switch (tag) {
    case 0: {
        side = ComboBox001->ItemIndex() == 0 ? 'B' : ComboBox001->ItemIndex() == 1 ? 'S' : 0;
        const std::string session = triggerrows::CodeOf(ComboBox002);
        market = session.empty() ? 'C' : session[0];
        if (!ResolveStockSymbol(ComboBox004, market, code))
            return;
        symbol = reinterpret_cast<records::TQuoteSymbolRecord*>(ComboBox004->Tag());
        priceEdit = Edit002;
        break;
    }
    case 1:
        market = 'T';
        if (!ResolveComboSymbol(ComboBox102, code))
            return;
        symbol = reinterpret_cast<records::TQuoteSymbolRecord*>(ComboBox102->Tag());
        priceEdit = Edit102;
        break;
    case 2:
        market = 'O';
        if (!ResolveOptionSymbol(ComboBox200, ComboBox212, ComboBox214, ComboBox213, code))
            return;
        symbol = reinterpret_cast<records::TQuoteSymbolRecord*>(ComboBox212->Tag());
        priceEdit = Edit202;
        break;
    case 3:
    case 4: {
        market = 'S';
        auto* chosen = static_cast<records::TQuoteSymbolRecord*>(ComboBox303->SelectedObject());
        if (!chosen)
            chosen = reinterpret_cast<records::TQuoteSymbolRecord*>(ComboBox303->Tag());
        if (!chosen)
            return;
        priceEdit = tag == 3 ? Edit303 : Edit304;
        numeratorEdit = tag == 3 ? Edit305 : Edit306;
        if (!ResolveComboSymbol(ComboBox303, code))
            return;
        symbol = reinterpret_cast<records::TQuoteSymbolRecord*>(ComboBox303->Tag());
        break;
    }
    default:
        return;
    }
    if (!open || !symbol)
        return;
    // The order symbol of the panel's symbol.
    records::SymbolRecord* orderSymbol = nullptr;
    if (brokerlink::FindOrderSymbol) {
        records::TSymbolKey key{};
        key.exc = symbol->Key.exc;
        key.sexc = 0xFFFF;
        // Exchange 16's quote codes carry a leading "2" that its order codes do not.
        const std::string orderCode = symbol->Key.exc == 16 && code.size() > 1 ? code.substr(1) : code;
        std::strncpy(key.sno, orderCode.c_str(), sizeof key.sno - 1);
        orderSymbol = brokerlink::FindOrderSymbol(&key);
    }
    if (!orderSymbol) {
        ShowBox("轉換下單商品失敗!", NoTableCaption);
        return;
    }
    const TOrdSym order(orderSymbol);
    if (!FPopupOwner)
        FPopupOwner = new TComponent(this);
    if (!reference) {
        // The price table, which writes the picked price into the price box.
        auto request = std::make_unique<records::TPriceTableRequest>();
        std::memset(request.get(), 0, sizeof *request);
        request->OrderSymbol = orderSymbol;
        request->Side = side;
        request->PriceEdit = AsCustomEdit(priceEdit);
        request->Exchange = GetExchangeInfo(market, symbol);
        // The quote's own tick-size entry; a quote without one prices by its order symbol's.
        request->TickBeat = static_cast<records::TTickBeatEntry*>(TSymbol(symbol).GetTickBeatEntry());
        if (!request->TickBeat)
            request->TickBeat = order.GetTickBeatRecord();
        request->Compound = 0;
        request->ReturnDigital = FCfgCover && FCfgCover->GetReturnDigital() ? 1 : 0;
        request->MarketMode = triggersettings::BestPrice() ? 1 : 0;
        request->Levels = FBookKeep ? std::atoi(FBookKeep->GetOrderSetupValues(3, "0").c_str()) : 0;
        if (numeratorEdit && order.GetDenominator() != 0)
            request->NumeratorEdit = AsCustomEdit(numeratorEdit);
        FLastRequest = std::move(request);
        if (ticketkit::CreatePriceTable)
            ticketkit::CreatePriceTable(FPopupOwner, FLastRequest.get());
    } else {
        // The reference prices around the price in the box.
        double price = 0;
        if (!ReadPrice(TrimBlanks(priceEdit->Text()), price))
            price = 0;
        if (ticketkit::CreatePriceRef)
            ticketkit::CreatePriceRef(FPopupOwner, AsCustomEdit(priceEdit), AsCustomEdit(Edit305), orderSymbol, price);
    }
    // The pop-ups belong to this modal dialog's window, so they take the user's clicks while it
    // is up.
    QWindow* own = windowHandle();
    for (int i = 0; own && i < FPopupOwner->ComponentCount(); ++i)
        if (auto* popup = dynamic_cast<QWidget*>(FPopupOwner->Components(i)))
            if (popup->isWindow() && popup->windowHandle() && popup->windowHandle()->transientParent() != own)
                popup->windowHandle()->setTransientParent(own);
}

void TFormTriggerList::SpeedButton2Click()
{
    if (!OrderLinkOnLine()) {
        ShowBox("請先登入下單！", "下單訊息(M) - 無法下單");
        return;
    }
    ShowPriceTable(SpeedButton2->Tag(), true, false);
}

void TFormTriggerList::SBtnRefPriceFClick()
{
    if (!OrderLinkOnLine()) {
        ShowBox("請先登入下單！", "下單訊息(M) - 無法下單");
        return;
    }
    ShowPriceTable(SBtnRefPriceF->Tag(), true, false);
}

void TFormTriggerList::SBtnRefPriceOClick()
{
    if (!OrderLinkOnLine()) {
        ShowBox("請先登入下單！", "下單訊息(M) - 無法下單");
        return;
    }
    ShowPriceTable(SBtnRefPriceO->Tag(), true, false);
}

void TFormTriggerList::SBtnRefPriceI301Click()
{
    if (!OrderLinkOnLine()) {
        ShowBox("請先登入下單！", "下單訊息(M) - 無法下單");
        return;
    }
    ShowPriceTable(SBtnRefPriceI301->Tag(), true, false);
}

void TFormTriggerList::SBtnRefPriceI302Click()
{
    if (!OrderLinkOnLine()) {
        ShowBox("請先登入下單！", "下單訊息(M) - 無法下單");
        return;
    }
    ShowPriceTable(SBtnRefPriceI302->Tag(), true, false);
}

bool TFormTriggerList::IsPriceEdit(TComponent* control) const
{
    return control &&
        (control == Edit002 || control == Edit102 || control == Edit202 || control == Edit303 || control == Edit304);
}

void TFormTriggerList::FocusNext(QWidget* control, bool forward)
{
    QWidget* next = control;
    for (int guard = 0; guard < 400; ++guard) {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        if (!next || next == control)
            return;
        if (next->window() == this && next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus) &&
            !next->focusProxy()) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void TFormTriggerList::TopPanelKeyDown(TComponent* sender, WORD& key, TShiftState)
{
    if (!OrderLinkOnLine())
        return;
    auto* widget = dynamic_cast<QWidget*>(sender);
    if (!widget)
        return;
    const auto ok = [this, &key] {
        key = 0;
        BitBtn1Click();
    };
    const auto next = [this, widget, &key] {
        key = 0;
        FocusNext(widget, true);
    };
    const auto enter = [&] {
        if (sender == ComboBox004) {
            key = 0;
            Edit002->SetFocus();
        } else if (sender == Edit001) {
            key = 0;
            auto* symbol = reinterpret_cast<records::TQuoteSymbolRecord*>(ComboBox004->Tag());
            Edit001->SetTag(symbol ? static_cast<std::intptr_t>(TSymbol(symbol).GetTradeUnit()) : 0);
            std::string quantity;
            if (!CheckStockQuantity(Edit001, quantity))
                return;
            FocusNext(widget, true);
            if (ComboBox002->ItemIndex() == 0 && ticketprefs::SetValueChanged)
                ticketprefs::SetValueChanged(true);
        } else if (sender == Edit101) {
            key = 0;
            std::string quantity;
            if (!CheckContractQuantity(Edit101, 'T', quantity))
                return;
            FocusNext(widget, true);
            if (ticketprefs::SetValueChanged)
                ticketprefs::SetValueChanged(true);
        } else if (sender == Edit002 || sender == Edit102 || sender == Edit202) {
            ok();
        } else if (sender == Edit303) {
            if (Edit304->Visible() || Edit305->Visible())
                next();
            else
                ok();
        } else if (sender == Edit304) {
            if (Edit306->Visible())
                next();
            else
                ok();
        } else {
            next();
        }
    };
    switch (key) {
    case VK_BACK:
        if (sender == ComboBox004 && ComboBox004->lineEdit() &&
            ComboBox004->lineEdit()->selectedText() == ComboBox004->lineEdit()->text())
            ComboBox004->SetText(std::string());
        break;
    case VK_RETURN:
        enter();
        break;
    case VK_LEFT:
        key = 0;
        FocusNext(widget, false);
        break;
    case VK_UP:
        if (IsPriceEdit(sender)) {
            key = 0;
            if (FCfgCover && FCfgCover->GetShowTickPriceRef())
                ShowPriceTable(sender->Tag(), true, true);
        }
        break;
    case VK_RIGHT:
        if (sender == Edit002 || sender == Edit102 || sender == Edit202)
            ok();
        else if (sender == Edit303 || sender == Edit304 || sender == ComboBox004)
            enter();
        else if (sender == Edit001 && !TrimBlanks(ComboBox004->Text()).empty())
            enter();
        else
            next();
        break;
    case VK_DOWN:
        if (IsPriceEdit(sender)) {
            key = 0;
            ShowPriceTable(sender->Tag(), true, false);
        } else if (sender == ComboBox102 && ComboBox102->Text().empty() && ComboBox102->ItemCount() > 0) {
            ComboBox102->SetItemIndex(0);
            ComboBox102Change();
        }
        break;
    case VK_NUMPAD0:
    case VK_NUMPAD1:
    case VK_NUMPAD2:
        if (sender == ComboBox002 || sender == ComboBox003) {
            auto* combo = static_cast<TComboBox*>(sender == ComboBox002 ? ComboBox002 : ComboBox003);
            int index = key - VK_NUMPAD0;
            if (index >= combo->ItemCount())
                index = combo->ItemCount() - 1;
            key = 0;
            if (index < 0)
                break;
            combo->SetItemIndex(index);
            if (combo == ComboBox002)
                ComboBox002Change();
            else
                ComboBox003Change();
        }
        break;
    case VK_NUMPAD3:
        if (sender == ComboBox101 && ComboBox101->ItemCount() > 1) {
            key = 0;
            ComboBox101->SetItemIndex(1);
            ComboBox101Change();
            PanelFuture->repaint();
        }
        break;
    default:
        break;
    }
}

void TFormTriggerList::KeyDownHandled(WORD key, TShiftState, bool& handled)
{
    // The key goes to the dialog's focused control (the application's focus widget while the
    // dialog is active).
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused->window() != this)
        focused = focusWidget();
    // An editable combo's keys arrive at its line edit.
    if (focused && qobject_cast<QLineEdit*>(focused) && qobject_cast<QComboBox*>(focused->parentWidget()))
        focused = focused->parentWidget();
    if (!focused)
        return;
    const bool status4 = FWindowStatus == 4;
    const QWidget* const ruled[] = {Edit001,     Edit002,     Edit101,     Edit102,     Edit201,     Edit202,
                                    Edit301,     Edit303,     Edit304,     Edit305,     Edit306,     ComboBox002,
                                    ComboBox001, ComboBox003, ComboBox005, ComboBox200, ComboBox212, ComboBox213,
                                    ComboBox202, ComboBox203, ComboBox101, ComboBox102, ComboBox104, ComboBox103,
                                    ComboBox300, ComboBox302, ComboBox303, ComboBox304, ComboBox305, ComboBox306};
    if (focused == ComboBox004) {
        if (key == VK_RETURN || key == VK_RIGHT) {
            if (Edit001->isVisible() && Edit001->isEnabled())
                Edit001->SetFocus();
            handled = status4;
        } else {
            handled = !status4;
        }
        return;
    }
    if (focused == RadioButton9 || focused == RadioButton10) {
        if (key == VK_RETURN || key == VK_RIGHT) {
            ComboBox300->SetFocus();
        } else if (key == VK_LEFT) {
            ComboBox1->SetFocus();
            handled = true;
        } else if (key == VK_UP || key == VK_DOWN) {
            (key == VK_UP ? RadioButton9 : RadioButton10)->SetFocus();
            handled = status4;
        }
        return;
    }
    for (const QWidget* control : ruled)
        if (focused == control) {
            handled = !status4;
            return;
        }
}
