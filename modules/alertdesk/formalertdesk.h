// TFormAlertDesk "警示下單": where a user sets alert orders. A symbol code, a condition on its last
// price and a trigger; 設定委託 opens the alert-order form of an alert-order library (TriggerPad's
// full form, or TriggerList's compact dialog) through its PreOrderExecute, with a limit buy of one
// unit at the trigger, which the user completes there. The order it hands back waits in the list;
// once the symbol's last price meets the condition the order goes out through the library's
// TriggerListExecute (its ticket, then the order server). 刪除 removes a waiting one.
#pragma once

#include "modules/alertdesk/alertbook.h"

#include "common/contracts/triggerorder.h"
#include "platform/core/library.h"
#include "platform/ui/form.h"

#include <functional>
#include <map>
#include <string>

class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
class TListBox;
class QTimer;

namespace records {
struct TQuoteSymbolRecord;
}

class TFormAlertDesk : public TForm {
public:
    // The libraries it may use, in CommonLib; any other name falls back to the first.
    static constexpr const char* Libraries[] = {"TriggerPad", "TriggerList"};
    static int LibraryIndex(const std::string& name);

    explicit TFormAlertDesk(TComponent* owner, int library = 0);
    ~TFormAlertDesk() override;

    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TLabel* Label2 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TLabel* Label3 = nullptr;
    TEdit* Edit2 = nullptr;
    TBitBtn* Button1 = nullptr;
    TListBox* ListBox1 = nullptr;
    TBitBtn* Button2 = nullptr;

    void Button1Click(TComponent* sender);
    void Button2Click(TComponent* sender);

    // The last prices are looked at again: every alert they meet goes out.
    void CheckPrices();

    const alertdesk::TAlertBook& Book() const { return book_; }

    // For the tests: where a symbol's last price comes from, and the alert-order library's entry
    // points in place of TriggerPad's.
    std::function<double(records::TQuoteSymbolRecord*)> LastPrice;
    bool (*PreOrder)(TComponent*, records::TQuoteSymbolRecord*, records::TriggerOrderRequest*, std::intptr_t) = nullptr;
    bool (*SendOrder)(records::AccountHeader*, records::TOrderRecord*) = nullptr;
    std::function<records::TQuoteSymbolRecord*(const std::string&)> FindQuote;

    // The alert-order form's close: a defined order joins the list.
    void OrderDefined(const records::AccountHeader& header, const records::TOrderRecord& order);

private:
    void FormDestroy();
    void BindLibrary(int library);
    records::TQuoteSymbolRecord* OpenQuote(const std::string& code);
    void ShowList();
    void Notice(const char* text);

    alertdesk::TAlertBook book_;
    // The symbols the alerts watch, opened for this window's notices.
    std::map<std::string, records::TQuoteSymbolRecord*> quotes_;
    // What 設定委託 asked for, until the alert-order form closes.
    alertdesk::TAlertEntry pending_;
    HMODULE triggerPad_ = 0;
    QTimer* timer_ = nullptr;
    bool checking_ = false;
};
