// TTFormExchStatus: the small stay-on-top window "股市狀態" that announces a market's trading
// state as the order server reports it (date, market, state), shown at the top-left corner for
// four seconds when the order set-up allows it. The receiver's dialogs make it once and hand it
// every exchange-information record; closing only hides it.
#pragma once

#include "platform/ui/form.h"

#include <functional>
#include <string>

class TLabel;
class TOrderMsgReceiver;
class TPanel;
class TTimerComponent;
namespace records {
struct ExchangeInfoRecord;
} // namespace records

class TTFormExchStatus : public TForm {
public:
    static constexpr int StatusBytes = 8;
    static constexpr int ShowSeconds = 4;
    // The order set-up item whose Enabled lets the window show.
    static constexpr int SetupItem = 11;

    TTFormExchStatus(TComponent* owner, TOrderMsgReceiver* receiver);
    ~TTFormExchStatus() override;

    void ShowExchangeStatus(records::ExchangeInfoRecord* record);
    void Timer1Timer();
    int Countdown() const { return countdown_; }

    // The first bytes of a code-page-950 text, never splitting a double-byte character.
    static std::string CutCp950(const std::string& bytes, std::size_t limit);

    std::function<void(TTFormExchStatus*)> OnGone;

    TPanel* Panel1 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* LabelDate = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* LabelExch = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* LabelStatus = nullptr;
    TLabel* LabelTimer = nullptr;
    TTimerComponent* Timer1 = nullptr;

private:
    bool SetupAllowsShow() const;

    TOrderMsgReceiver* receiver_ = nullptr;
    int countdown_ = 0;
};
