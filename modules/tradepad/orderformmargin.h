// TOrderFormMargin: the order window's margin trial. The "試算" button asks the broker's margin
// gateway what the order composed on the futures or options tab would tie up; the answer shows in
// the margin panel.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TComponent;
class TMarginQuery;
class TComboBox;
class TEdit;
class TForm;
class TLabel;
class TNMHTTP;
class TOptionTab;
class TRadioButton;

// What the margin trial reaches of its form, under the form's own names. The controls are the
// form's members, read when used (the form makes its controls after the trial); the option tab
// is the shared one, the resolver's contracts are reached through the function objects.
struct TOrderFormMarginLinks {
    TForm* Window = nullptr; // the form, whose handle the trial's answers go to
    std::function<void()> EnsureBookKeep;
    std::function<bool()> FutLayoutB;
    std::function<int()> ActivePageNumber;
    TEdit* const& FutQtyEdit;
    const std::unique_ptr<TOptionTab>& FOptionTab;
    // The symbol resolver's option contracts: of a product, month and strike for a side, and of a
    // leg's call-or-put box; quiet keeps the failure's message back.
    std::function<bool(TComboBox* product, TComboBox* month, bool quiet, std::string& code, std::int32_t side,
                       TComboBox* strike)>
        ComposeOptionSymbol;
    std::function<bool(TComboBox* product, TComboBox* month, bool quiet, std::string& code, TComboBox* callPut,
                       TComboBox* strike)>
        ComposeOptionLegSymbol;

    TComboBox* const& ComboBox102;
    TComboBox* const& ComboBox103;
    TComboBox* const& ComboBox200;
    TComboBox* const& ComboBox212;
    TComboBox* const& ComboBox213;
    TComboBox* const& ComboBox500;
    TComboBox* const& ComboBox501;
    TComboBox* const& ComboBox504;
    TComboBox* const& ComboBox511;
    TComboBox* const& ComboBox512;
    TComboBox* const& ComboBox513;
    TComboBox* const& ComboBox514;
    TComboBox* const& ComboBox521;
    TComboBox* const& ComboBox522;
    TComboBox* const& ComboBox523;
    TComboBox* const& ComboBox524;
    TEdit* const& Edit101B;
    TEdit* const& Edit201;
    TEdit* const& Edit202;
    TEdit* const& Edit501;
    TEdit* const& Edit502;
    TLabel* const& LabelMargin;
    TLabel* const& LabelMarginType;
    TNMHTTP* const& NMHttpQuery;
    TRadioButton* const& RadioButtonComplex;
    TRadioButton* const& RadioButtonSimple;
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
