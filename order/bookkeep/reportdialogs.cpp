/*
 * Creates the order report, fill report and exchange status windows on first use and keeps one
 * pointer to each. Whenever a pointer is set or cleared, Publish copies all three into the
 * receiver's form variables. A window announces its own end through OnGone, which empties its
 * slot, so the next request makes a new one.
 */
#include "order/bookkeep/reportdialogs.h"

#include "order/bookkeep/formentrustreport.h"
#include "order/bookkeep/formexchstatus.h"
#include "order/bookkeep/ordermsgreceiver.h"

#include "common/orders/orderexch.h"
#include "common/records/orderrecords.h"

#include "platform/core/messages.h"

// The receiver must outlive this object, because the destructor still publishes the cleared
// pointers through it.
TReportDialogs::TReportDialogs(TOrderMsgReceiver* receiver) : receiver_(receiver) { }

TReportDialogs::~TReportDialogs()
{
    DestroyAll();
}

void TReportDialogs::Publish()
{
    const TFormVariables& variables = receiver_->FormVariables();
    if (variables.EntrustReport)
        *variables.EntrustReport = reports_[0];
    if (variables.EntrustMReport)
        *variables.EntrustMReport = reports_[1];
    if (variables.ExchStatus)
        *variables.ExchStatus = exchStatus_;
}

void TReportDialogs::PopupReport(bool matches)
{
    // A reference to the slot itself, so the new form lands in reports_ before Publish reads it.
    TFormEntrustReport*& form = reports_[matches ? 1 : 0];
    if (!form) {
        form = CreateForm<TFormEntrustReport>(nullptr, receiver_);
        form->OnGone = [this](TFormEntrustReport* gone) {
            for (TFormEntrustReport*& slot : reports_)
                if (slot == gone)
                    slot = nullptr;
            Publish();
        };
        Publish();
    }
    // Posted rather than sent: the refresh runs from the message loop after this call has
    // returned.
    PostMessage(form->Handle(), TOrderMsgReceiver::DialogRefresh, matches ? 1 : 0, 0);
}

void TReportDialogs::ShowExchangeStatus(LPARAM value)
{
    if (value == 0 || value == -1)
        return;
    const TOrderExch exchange(reinterpret_cast<records::ExchangeInfoRecord*>(value));
    const std::string state = std::to_string(exchange.GetTradeDate()) + '\t' + exchange.GetStatusText().bytes + '\t' +
        std::to_string(exchange.GetSessionState());
    std::string& announced = announced_[exchange.GetExchangeName().bytes];
    // A repeated state is dropped only while the window is absent or hidden. A first status
    // passes, since its tabs make it differ from the new empty entry.
    if (announced == state && !(exchStatus_ && exchStatus_->isVisible()))
        return;
    announced = state;
    if (!exchStatus_) {
        exchStatus_ = CreateForm<TTFormExchStatus>(nullptr, receiver_);
        exchStatus_->OnGone = [this](TTFormExchStatus*) {
            exchStatus_ = nullptr;
            Publish();
        };
        Publish();
    }
    exchStatus_->ShowExchangeStatus(reinterpret_cast<records::ExchangeInfoRecord*>(value));
}

// announced_ stays as it is, which lets ShowExchangeStatus recognise the repeat after the next
// log-in.
void TReportDialogs::LinkDropped(int)
{
    for (TFormEntrustReport* form : reports_)
        if (form)
            form->Close();
}

void TReportDialogs::DestroyAll()
{
    // Freed as their owner frees them, so that each runs its destroy steps (the save) whole.
    for (TFormEntrustReport* form : reports_)
        if (form)
            form->Free();
    if (exchStatus_)
        exchStatus_->Free();
    reports_[0] = reports_[1] = nullptr;
    exchStatus_ = nullptr;
    Publish();
}
