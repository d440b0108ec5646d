// The order windows' colours: the shared colour record filled from the order data library's named
// colours, the pass that gives a form's entry controls the entry colours, and the side colours with
// the check of a leg's side list.
#pragma once

#include "platform/ui/colors.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

struct KMWCOLOR;
class CBITBTNCOLORHOOK;
class QWidget;
class TBitBtn;
class TBookKeepInterface;
class TComboBox;
class TComponent;
class TOrderConfigInterface;
class TForm;

namespace ordercolors {

// The selected side button's face: red, green and blue 140 each.
inline constexpr TColor SelectedSideFace = 0x8C8C8C;

// The side colour of the colour record: the "Buy" background for side 0, the "Sell" one for 1;
// with fourWay (the option sides) 0 and 1 buy, 2 and 3 sell. False for any other side, color
// untouched; without a record the colour is black.
bool SideColor(const KMWCOLOR* colors, int side, bool fourWay, TColor& color);

// Writes every named colour into its slot of record (slots 14 and 61 are never written; 31 copies
// 33). Without the order data library's colours every slot is unknown (-1).
void FillColorRecord(KMWCOLOR& record, TBookKeepInterface* bookKeep);
// The order configuration's colour record filled (FillColorRecord); without the configuration
// library a record of the windows' own, so a form still paints from colours.
KMWCOLOR& FilledColorRecord(TOrderConfigInterface* config, TBookKeepInterface* bookKeep);

// Visits the components owned by form in creation order: combos, edits and radio buttons take the
// entry colours (slots 3 and 4) and repaint, check boxes, bit buttons, up-downs and panels only
// repaint, other widgets are asked to repaint; timers and other plain components are skipped.
void ApplyEntryColors(TForm* form, const TColor* colors);

// The side buttons' colour hooks, each on its button (hooks and buttons in step, count of each):
// the sides pressed to begin with grey, the others the button face.
void AttachSideButtonHooks(const std::unique_ptr<CBITBTNCOLORHOOK>* hooks, TBitBtn* const* buttons, std::size_t count,
                           std::initializer_list<std::size_t> pressed);

// A form painted from the filled colour record: its own colour (slot 0), the entry colours, then
// the widgets named repainted in turn (a null one skipped).
void LoadFormColors(TForm* form, TOrderConfigInterface* config, TBookKeepInterface* bookKeep,
                    const std::vector<QWidget*>& repainted);

// The controls a window repaints after its colours load, in the order they are repainted. The
// order form's and the alert-order form's panels of one place share a field; a control the window
// lacks stays null and is skipped.
struct TColorControls {
    QWidget* FutQtyEdit = nullptr; // the active futures layout's
    QWidget* FutPriceEdit = nullptr;
    QWidget* Edit303 = nullptr;
    QWidget* Edit304 = nullptr;
    QWidget* Edit305 = nullptr;
    QWidget* Edit306 = nullptr;
    QWidget* Edit301 = nullptr;
    QWidget* Edit201 = nullptr;
    QWidget* Edit202 = nullptr;
    QWidget* Edit001 = nullptr;
    QWidget* Edit002 = nullptr;
    QWidget* Edit501 = nullptr;
    QWidget* Edit502 = nullptr;
    QWidget* RadioButtonSimple = nullptr;
    QWidget* RadioButtonComplex = nullptr;
    QWidget* PanelComplex = nullptr;
    QWidget* OrderPanel = nullptr; // the order form's Panel4, the alert-order form's PanelOrder
    QWidget* PanelButton = nullptr;
    QWidget* Panel5 = nullptr;
    QWidget* StopLostBefPanel = nullptr;
    QWidget* PanelCndOrder = nullptr; // the order form's only
    QWidget* PanelOptComplex = nullptr;
    QWidget* PanelOption = nullptr;
    QWidget* PanelIntFut = nullptr;
    QWidget* PanelStock = nullptr;
    QWidget* PanelNtcStk = nullptr; // the order form's only
    QWidget* FutPanel = nullptr; // the active futures layout's
    QWidget* Panel3 = nullptr;
    QWidget* TopPanel = nullptr; // the order form's PanelAccount, the alert-order form's PanelTop
    QWidget* PageControl1 = nullptr;
    QWidget* Form = nullptr;
    // The order form's account search edit, repainted when it shows.
    QWidget* SearchEdit = nullptr;
};

// The controls in their repaint order (nulls left in; LoadFormColors skips them).
std::vector<QWidget*> ColorControls(const TColorControls& controls);

// A window's colour loading: the form painted from its order configuration's filled colour record
// (LoadFormColors), then the window's controls repainted. The controls are asked for on each
// load, as the window makes them after this.
class TFormColors {
public:
    using TControls = std::function<TColorControls()>;
    TFormColors(TForm* form, const std::unique_ptr<TOrderConfigInterface>& config,
                const std::unique_ptr<TBookKeepInterface>& bookKeep, TControls repainted);
    void Load() const;

private:
    TForm* form_;
    const std::unique_ptr<TOrderConfigInterface>& config_;
    const std::unique_ptr<TBookKeepInterface>& bookKeep_;
    TControls repainted_;
};

// The side colours of an order window and the check of a leg's side list, which both windows run
// alike; the messages and the side words are each window's own.
class TSideColors {
public:
    enum class TText { SideUndefined, LegSideWrong, Caption, Buy, Sell };
    using TTexts = std::function<std::string(TText)>;
    using TBox = std::function<void(const std::string& text, const std::string& caption)>;

    // config: the window's order configuration (its colour record), a reference to the window's
    // own; text: the window's words; box: the window's message box.
    TSideColors(const std::unique_ptr<TOrderConfigInterface>& config, TTexts text, TBox box);

    // Side 0 buy, 1 sell; with fourWay (the option sides) 0 and 1 buy, 2 and 3 sell. Another side
    // is refused with its message and black.
    TColor GetSideColor(std::int32_t side, bool fourWay);
    // The colour of a leg's side list by its text (the buy or the sell word); another text is
    // refused as above.
    TColor GetComboSideColor(TComboBox* combo);
    // A leg's side list left without a side: the message, the text selected, the focus kept.
    void BuySellCorrect(TComponent* sender);

private:
    const std::unique_ptr<TOrderConfigInterface>& config_;
    TTexts text_;
    TBox box_;
};

} // namespace ordercolors
