// TFormFlushSetup "洗價設定": the five stop percentages. One dialog a module, made by the first
// window that asks for it and reused; while it is open the price-condition engine is paused and
// every watch is off, and closing it resumes the engine without switching a watch back on.
#pragma once

#include "platform/ui/form.h"

#include <array>

class TBitBtn;
class TEdit;
class TFlushReserve;
class TLabel;
class TUpDown;

class TFormFlushSetup : public TForm {
public:
    explicit TFormFlushSetup(TComponent* owner);
    ~TFormFlushSetup() override;

    // Asks first when watches are running; then pauses the engine, loads the percentages and
    // shows the dialog without blocking.
    static void ShowFor(TForm* owner, TFlushReserve* engine);
    // The module's dialog, null when none.
    static TFormFlushSetup* Single();

    std::array<TLabel*, 5> Labels{};
    TEdit* EditStopProfit1 = nullptr;
    TEdit* EditStopProfit2 = nullptr;
    TEdit* EditExecutePrice = nullptr;
    TEdit* EditStopLoss1 = nullptr;
    TEdit* EditStopLoss2 = nullptr;
    std::array<TUpDown*, 5> UpDowns{};
    TBitBtn* ButtonOK = nullptr;
    TBitBtn* ButtonCancel = nullptr;

    void EditStopProfit1Change(TComponent* sender);
    void ButtonOKClick(TComponent* sender);
    void ButtonCancelClick(TComponent* sender);

private:
    void FormClose();
    TUpDown* UpDownOf(TComponent* edit) const;

    TFlushReserve* engine_ = nullptr;
    bool closing_ = false;
};

// A position window going away hands the dialog to no owner.
void FormFlushSetupForgetOwner(TForm* owner);
