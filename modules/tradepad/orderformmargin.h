// TOrderFormMargin: the order window's margin trial. The "試算" button asks the broker's margin
// gateway what the order composed on the futures or options tab would tie up; the answer shows in
// the margin panel.
#pragma once

#include <functional>
#include <memory>
#include <string>

class TComponent;
class TFuturesTab;
class TMarginQuery;
class TForm;
class TLabel;
class TNMHTTP;
class TOptionTab;

// What the margin trial reaches of its form, under the form's own names. The controls are the
// form's members, read when used (the form makes its controls after the trial); the futures and
// option tabs are the shared ones, asked for their order's quantity, price and contracts.
struct TOrderFormMarginLinks {
    TForm* Window = nullptr; // the form, whose handle the trial's answers go to
    std::function<void()> EnsureBookKeep;
    std::function<int()> ActivePageNumber;
    const std::unique_ptr<TFuturesTab>& FFuturesTab;
    const std::unique_ptr<TOptionTab>& FOptionTab;

    TLabel* const& LabelMargin;
    TLabel* const& LabelMarginType;
    TNMHTTP* const& NMHttpQuery;
};

class TOrderFormMargin {
public:
    explicit TOrderFormMargin(TOrderFormMarginLinks links);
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
    TOrderFormMarginLinks form_;
};
