// TReportDialogs: the order data store's dialogs that exist so far: the order and fill report
// pop-ups and the exchange status window. Installed on the receiver; each window is made on its
// first use and the library's form variables point at it while it lives. The other dialogs of
// TOrderDialogs still answer by doing nothing.
#pragma once

#include "order/bookkeep/orderdialogs.h"

#include <map>
#include <string>

class TFormEntrustReport;
class TOrderMsgReceiver;
class TTFormExchStatus;

class TReportDialogs : public TOrderDialogs {
public:
    explicit TReportDialogs(TOrderMsgReceiver* receiver);
    ~TReportDialogs() override;
    TReportDialogs(const TReportDialogs&) = delete;
    TReportDialogs& operator=(const TReportDialogs&) = delete;

    void PopupReport(bool matches) override;
    // A status the window has already announced for the exchange (the same date and state, as
    // a log-in again after a dropped link sends it) opens no window.
    void ShowExchangeStatus(LPARAM value) override;
    void DestroyAll() override;
    // The report pop-ups close with the link: what they list belongs to the connection that went.
    void LinkDropped(int code) override;

    TFormEntrustReport* ReportForm(bool matches) const { return reports_[matches ? 1 : 0]; }
    TTFormExchStatus* ExchStatusForm() const { return exchStatus_; }

private:
    void Publish();

    TOrderMsgReceiver* receiver_;
    TFormEntrustReport* reports_[2] = {nullptr, nullptr};
    TTFormExchStatus* exchStatus_ = nullptr;
    std::map<std::string, std::string> announced_; // exchange name: its date and state
};
