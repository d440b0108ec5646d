// TOrderFormMargin: the order window's margin trial. The "試算" button asks the broker's margin
// gateway what the order composed on the futures or options tab would tie up; the answer shows in
// the margin panel.
#pragma once

#include <memory>

class TComponent;
class TMarginQuery;
class TTAccountForm;

class TOrderFormMargin {
public:
    explicit TOrderFormMargin(TTAccountForm& form);
    ~TOrderFormMargin();
    TOrderFormMargin(const TOrderFormMargin&) = delete;
    TOrderFormMargin& operator=(const TOrderFormMargin&) = delete;

    // Makes the query over the form's HTTP client (the order set-up turns the trial on).
    void OpenQuery();
    void SBtnMarginClick(TComponent* sender);
    // False (after its message, where the trader can mend the entry) when the tab's order is not
    // one the gateway can price.
    bool CheckMarginInput();
    void SendMarginQuery();
    // The gateway's answer: the margin, else the premium, with its currency; "--" on failure.
    void ShowMarginResult(TMarginQuery* query, bool ok);

    // The query in flight, null while the trial is off. It hooks the form's HTTP client, so it
    // goes before the client does.
    std::unique_ptr<TMarginQuery> MarginQuery;

private:
    TTAccountForm& form_;
};
