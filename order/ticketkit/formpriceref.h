// TTFormPriceRef: the reference-price ladder "參考價格", a narrow window that pops up beside an
// order form's price edit with 21 prices of the order symbol on its tick grid (ten above a centre,
// the centre, ten below). A click writes the price into the edit (a fraction price's numerator into
// a second edit) and closes the ladder. It is modal and closes as soon as it stops being the
// active window.
#pragma once

#include "platform/ui/form.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QTimer;
class TColorButton;
class TEdit;
class TPanel;
class TTickBeat;

namespace records {
struct SymbolRecord;
struct TTickBeatEntry;
} // namespace records

class TTFormPriceRef : public TForm {
public:
    static constexpr int RowCount = 21;
    static constexpr int Side = 10;

    explicit TTFormPriceRef(TComponent* owner);
    ~TTFormPriceRef() override;

    // The edit that receives a clicked price; a visible ladder moves beside a new one.
    void SetTarget(TEdit* target);
    void SetFractionTarget(TEdit* target) { FFractionTarget = target; }
    // Builds the ladder of the symbol around price (its last price when 0) and shows it modal
    // until it closes; false when there is nothing to show (no tick entry, no centre, no band).
    bool ShowLadder(records::SymbolRecord* orderSymbol, double price);

    // The ladder's prices around centre on the entry's grid, farthest above first: above[k] is
    // row k + 1 above, below[k] row k + 1 below; false without a band for the centre. Every row
    // lies on the tick grid of the band it falls in, so the rows stay strictly ordered across
    // band bounds. Fraction prices step their numerators.
    static bool BuildLadder(records::TTickBeatEntry* entry, double centre, double& aligned,
                            std::array<double, Side>& above, std::array<double, Side>& below);
    // A ladder price as the buttons show it: at the entry's decimals, a fraction price as integer,
    // blank, numerator.
    static std::string FormatLadderPrice(records::TTickBeatEntry* entry, records::SymbolRecord* orderSymbol,
                                         double price);

    TEdit* Target() const { return FTarget; }
    TEdit* FractionTarget() const { return FFractionTarget; }

    // Controls, top to bottom: ButtonA10 .. ButtonA01, ButtonNow, ButtonB01 .. ButtonB10.
    TPanel* Panel1 = nullptr;
    std::array<TColorButton*, RowCount> Buttons{};
    TColorButton* ButtonNow = nullptr;
    QTimer* Timer1 = nullptr;

    void ButtonPriceClick(TColorButton* sender);
    void Timer1Timer();

private:
    void FormClose(TCloseAction& action);
    void FormKeyDown(WORD& key, TShiftState shift);
    void PlaceAndShow();

    TEdit* FTarget = nullptr;
    TEdit* FFractionTarget = nullptr;
    int FWorkTop = 0;
    int FWorkBottom = 0;
    std::unique_ptr<TTickBeat> FTick;
};

extern "C" TForm* _TFormPriceRef;

// The body of CreatePriceRef: false for a missing target or symbol record, else true (whether or
// not the ladder could be built); returns once the ladder has closed.
bool OpenPriceRef(TComponent* owner, TEdit* target, TEdit* fractionTarget, records::SymbolRecord* orderSymbol,
                  double centre);
// The body of IsPriceRefVisible.
bool IsPriceRefShown();
