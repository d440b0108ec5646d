// TOrderMsgReceiver: placing order windows, the counted quote registrations of the order windows,
// the international-futures exchanges, the start-up and shutdown steps and the set-up access.
#include "order/bookkeep/ordermsgreceiver.h"

#include "order/bookkeep/shared/ordersetup.h"
#include "platform/media/soundeffectplayer.h"

#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/riskcontrol.h"

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/screen.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// SetWindowPos flags the order windows pass.
constexpr std::int32_t SwpNoActivate = 0x0010;
constexpr std::int32_t SwpShowWindow = 0x0040;

// Dialogs kept in front of a placed order window.
constexpr std::array<std::string_view, 5> FrontDialogs = {"FormSetup", "FormBatchAccount", "FormCertFile",
                                                          "FormBrowser", "FormInputPasswd"};

} // namespace

void TOrderMsgReceiver::SetApplication(TApplication* application)
{
    if (application)
        application_ = application;
    else if (!application_)
        application_ = ownApplication_;
}

void TOrderMsgReceiver::SetWindowPosition(std::int32_t flags, TForm* form)
{
    if (!form)
        return;
    // The application has no window of its own to show, restore or hide here: the frames are
    // the program's windows.
    const bool topMost = flags == SwpShowWindow;
    if (topMost) {
        if (!form->Visible())
            form->Show();
    } else {
        flags |= SwpNoActivate;
    }
    const bool wasVisible = form->isVisible();
    const Qt::WindowFlags current = form->windowFlags();
    const bool onTop = current.testFlag(Qt::WindowStaysOnTopHint);
    // A form placed inside another control has no stacking of its own.
    if (form->isWindow() && onTop != topMost) {
        // Changing a window flag hides the window; it comes back where it was.
        const QRect geometry = form->geometry();
        form->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
        form->setGeometry(geometry);
        if (wasVisible || (flags & SwpShowWindow))
            form->show();
    }
    form->raise();
    form->activateWindow();
    for (TForm* other : Screen->Forms()) {
        if (other == form || !other->isVisible())
            continue;
        const std::string& name = other->Name();
        if (std::find(FrontDialogs.begin(), FrontDialogs.end(), name) != FrontDialogs.end()) {
            other->raise();
            other->activateWindow();
        }
    }
}

// ---- counted registrations ----

bool TOrderMsgReceiver::CountedRegister(TRegistrations& map, records::TQuoteSymbolRecord* symbol, bool bidAsk)
{
    if (!symbol)
        return true;
    auto it = map.find(symbol);
    if (it != map.end()) {
        // Past 65,535 holders the count stays put: the symbol stays registered until each of
        // the counted holders has let it go.
        if (it->second < 0xFFFF)
            ++it->second;
        return true;
    }
    map.emplace(symbol, 1);
    if (bidAsk) {
        if (pricelink::RegisterBidAsk)
            pricelink::RegisterBidAsk(handle_, symbol);
    } else if (pricelink::RegisterSymbol) {
        pricelink::RegisterSymbol(handle_, symbol);
    }
    return true;
}

bool TOrderMsgReceiver::CountedRelease(TRegistrations& map, records::TQuoteSymbolRecord* symbol, bool bidAsk)
{
    auto it = map.find(symbol);
    if (it == map.end())
        return true;
    if (it->second > 1) {
        --it->second;
        return true;
    }
    map.erase(it);
    if (bidAsk) {
        if (pricelink::CloseBidAsk)
            pricelink::CloseBidAsk(handle_, symbol);
    } else if (pricelink::CloseSymbol) {
        pricelink::CloseSymbol(handle_, symbol);
    }
    return true;
}

bool TOrderMsgReceiver::RegistSymbol(records::TQuoteSymbolRecord* symbol)
{
    return CountedRegister(quoteRegistrations_, symbol, false);
}

bool TOrderMsgReceiver::UnRegistSymbol(records::TQuoteSymbolRecord* symbol)
{
    return CountedRelease(quoteRegistrations_, symbol, false);
}

bool TOrderMsgReceiver::RegistBidAskSymbol(records::TQuoteSymbolRecord* symbol)
{
    return CountedRegister(bidAskRegistrations_, symbol, true);
}

bool TOrderMsgReceiver::UnRegistBidAskSymbol(records::TQuoteSymbolRecord* symbol)
{
    return CountedRelease(bidAskRegistrations_, symbol, true);
}

std::uint16_t TOrderMsgReceiver::QuoteRegistrationCount(records::TQuoteSymbolRecord* symbol) const
{
    auto it = quoteRegistrations_.find(symbol);
    return it == quoteRegistrations_.end() ? 0 : it->second;
}

std::uint16_t TOrderMsgReceiver::BidAskRegistrationCount(records::TQuoteSymbolRecord* symbol) const
{
    auto it = bidAskRegistrations_.find(symbol);
    return it == bidAskRegistrations_.end() ? 0 : it->second;
}

bool TOrderMsgReceiver::ActivateSymbol(records::TQuoteSymbolRecord** held, records::TQuoteSymbolRecord* symbol,
                                       std::int32_t kind)
{
    // A null slot has nothing to keep.
    if (!symbol || !held)
        return true;
    const bool bidAsk = kind != 0;
    TRegistrations& map = bidAsk ? bidAskRegistrations_ : quoteRegistrations_;
    // Registered first, so that re-activating the held symbol never drops its registration.
    CountedRegister(map, symbol, bidAsk);
    if (*held)
        CountedRelease(map, *held, bidAsk);
    *held = symbol;
    return true;
}

bool TOrderMsgReceiver::ActivateSymbolEx(HWND window, records::TQuoteSymbolRecord** held,
                                         records::TQuoteSymbolRecord* symbol)
{
    if (!symbol || !held)
        return true;
    if (*held) {
        if (pricelink::CloseSymbol)
            pricelink::CloseSymbol(window, *held);
        if (pricelink::CloseBidAsk)
            pricelink::CloseBidAsk(window, *held);
    }
    if (pricelink::RegisterSymbol)
        pricelink::RegisterSymbol(window, symbol);
    if (pricelink::RegisterBidAsk)
        pricelink::RegisterBidAsk(window, symbol);
    *held = symbol;
    return true;
}

void TOrderMsgReceiver::SetMExch2Vec(std::int32_t exchange)
{
    const auto code = static_cast<std::uint16_t>(exchange);
    if (std::find(intFutExchanges_.begin(), intFutExchanges_.end(), code) == intFutExchanges_.end())
        intFutExchanges_.push_back(code);
}

// ---- start-up and shutdown ----

void TOrderMsgReceiver::Initialization()
{
    orderSetup_ = std::make_unique<TOrderSetup>(commonLibFolder_);
    riskCtrlSetup_ = std::make_unique<TRiskCtrlSetup>(commonLibFolder_);
    if (!commonLibFolder_.empty())
        riskCtrlSetup_->Load();
    PresentationStartup();
}

void TOrderMsgReceiver::Destroy()
{
    for (const auto& [symbol, count] : quoteRegistrations_)
        if (pricelink::CloseSymbol)
            pricelink::CloseSymbol(handle_, symbol);
    for (const auto& [symbol, count] : bidAskRegistrations_)
        if (pricelink::CloseBidAsk)
            pricelink::CloseBidAsk(handle_, symbol);
    // Closed now: the receiver's destruction must not close them a second time.
    quoteRegistrations_.clear();
    bidAskRegistrations_.clear();
    soundPlayer_.reset();
    dialogs_->DestroyAll();
    // A setting changed without a pop-up closing since (the confirmation ticket's place) is
    // kept too; nothing is written when nothing changed.
    if (ticketprefs::vSaveOrderConfig)
        ticketprefs::vSaveOrderConfig();
    orderSetup_.reset();
    riskCtrlSetup_.reset();
}

std::int32_t TOrderMsgReceiver::GetBatchByAllAccount() const
{
    return cfgTypeCover_->GetBatchMultiAccount() ? 1 : 0;
}

void TOrderMsgReceiver::GetOrderSetupValues(std::string* result, BYTE item, const char* key) const
{
    if (!result)
        return;
    *result = orderSetup_ ? orderSetup_->GetItemValue(item, key ? key : "") : std::string();
}

void TOrderMsgReceiver::GetOrderSetupData(TSetupValue* result, BYTE item, BYTE field) const
{
    if (!result)
        return;
    *result = orderSetup_ ? orderSetup_->GetItemField(item, field) : TSetupValue();
}

void TOrderMsgReceiver::GetOrderSetupParamData(TSetupValue* result, BYTE item, const char* name) const
{
    if (!result)
        return;
    *result = orderSetup_ ? orderSetup_->GetItemParam(item, name ? name : "") : TSetupValue();
}
