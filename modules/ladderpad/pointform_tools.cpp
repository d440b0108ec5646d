// The tools around the ladder: the strip of preset quantities with its in-place editor and the
// blinking of set-up mode, the column of symbol buttons with the module's symbol selector, and
// the "最上層顯示" switch.
#include "modules/ladderpad/pointform.h"

#include "modules/ladderpad/ladderrules.h"
#include "modules/ladderpro/shared/ladderwindow.h"
#include "modules/ladderpro/shared/pointersymbol.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/forms/formsymbolselector.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "components/colorbutton.h"
#include "components/timercomponent.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/colors.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/trackbar.h"
#include "platform/ui/updown.h"

#include <QtGui/QFont>

// The module's symbol selector, for the host and the module's other windows to find; it belongs
// to the window that made it and goes with it.
extern "C" {
// Default visibility puts this variable among the module's dynamic symbols. The module test
// compares those names as an exact set with FormSymbolSelector in it, so renaming or hiding it
// breaks the test.
__attribute__((visibility("default"))) symbolselector::TFormSymbolSelector* FormSymbolSelector = nullptr;
}

namespace {

constexpr int kQtyButtonWidth = 64;
constexpr int kQtyButtonHeight = 25;
constexpr int kSymbolButtonHeight = 25;
// Point sizes for one blink cycle. TimerQtySetupTimer wraps its index with a literal 5, so the
// length here and that modulus have to change together.
constexpr int kBlinkSizes[] = {8, 10, 12, 10, 8};

// Red goes in the low byte and blue in the high one: Rgb(166, 202, 240) gives 0xF0CAA6, not
// 0xA6CAF0.
constexpr TColor Rgb(int r, int g, int b)
{
    return static_cast<TColor>(r | g << 8 | b << 16);
}

void SetPointSize(QWidget* widget, int points)
{
    QFont f = widget->font();
    f.setPointSize(points);
    widget->setFont(f);
}

// The selector takes a plain function and a context pointer, so the context must be the very
// TPointForm that ButtonSymbolSetupClick passed along with it.
void ApplySymbols(void* context, const std::vector<records::TQuoteSymbolRecord*>& symbols)
{
    static_cast<TPointForm*>(context)->SymbolSelectorDone(symbols);
}

} // namespace

// The blink timer's enabled state is the only record of set-up mode; there is no separate flag to
// keep in step. A timer that does not exist counts as off.
bool TPointForm::QtySetupMode() const
{
    return TimerQtySetup && TimerQtySetup->Enabled();
}

// ---- quantity strip ----------------------------------------------------------------------------

void TPointForm::PanelQtySelectorResize()
{
    const int setupWidth = ButtonOrderQtySetup->width();
    ButtonOrderQtySetup->move(PanelQtySelector->width() - setupWidth, 0);
    // Only whole buttons are shown: a strip 400 wide with a 60 wide set-up button leaves 340,
    // which is 5 buttons. The floor at 0 matters because count is converted to size_t below, where
    // a negative would become huge.
    const int count = std::max(0, (PanelQtySelector->width() - setupWidth) / kQtyButtonWidth);
    const bool setup = QtySetupMode();
    for (int i = 0; i < count; ++i) {
        // Buttons are made once and kept; a narrower strip hides the surplus and a wider one shows
        // it again. The buttons not hidden are therefore a run from the left, which lets the other
        // loops stop at the first hidden one.
        if (i >= static_cast<int>(QtyButtons.size())) {
            auto* button = new TSpeedButton(this, PanelQtySelector);
            button->SetName("QtyButton" + std::to_string(i));
            button->SetFlat(true);
            button->resize(kQtyButtonWidth, kQtyButtonHeight);
            QFont f = button->font();
            f.setBold(true);
            f.setPointSize(10);
            button->setFont(f);
            QtyButtons.push_back(button);
        }
        TSpeedButton* button = QtyButtons[std::size_t(i)];
        button->move(i * kQtyButtonWidth, 0);
        button->show();
        button->SetFontColor(setup ? clRed : clWindowText);
        // The mode is asked at the time of the click, so switching set-up on or off needs no new
        // handlers.
        button->OnClick = [this, button](TComponent*) {
            if (QtySetupMode())
                EditQtyButton(button);
            else
                UseQtyButton(button);
        };
    }
    for (std::size_t i = std::size_t(count); i < QtyButtons.size(); ++i)
        QtyButtons[i]->hide();
    // Captions are rewritten from qtySet_, so an edited caption outlives a resize only once
    // StoreQtySets has copied it there.
    ShowQtyCaptions();
}

void TPointForm::ShowQtyCaptions()
{
    for (std::size_t i = 0; i < QtyButtons.size(); ++i)
        QtyButtons[i]->SetCaption(i < qtySet_.size() ? qtySet_[i] : "--");
}

// An empty slot opens the editor even outside set-up mode. A caption that ReadLots refuses leaves
// the order quantity as it was.
void TPointForm::UseQtyButton(TSpeedButton* button)
{
    const std::string caption = button->Caption();
    if (caption == "--") {
        EditQtyButton(button);
        return;
    }
    const ladderpad::TLots lots = ladderpad::ReadLots(caption);
    if (!lots.Refusal) {
        EditOrderQty->SetText(caption);
        UpDownOrderQty->SetPosition(lots.Lots);
    }
}

// A second click on the button being edited closes the editor. A click on another button just
// moves the editor there; the first button keeps its new caption, and the next store picks it up,
// since storing reads all shown buttons.
void TPointForm::EditQtyButton(TSpeedButton* button)
{
    if (PanelQtySetup->isVisible() && editedQtyButton_ == button) {
        ButtonQtyCloseClick(nullptr);
        return;
    }
    // The button's position is relative to the strip, so the strip's own offset is added to place
    // the editor right under the button.
    PanelQtySetup->move(PanelQtySelector->x() + button->x(), PanelQtySelector->y() + button->y() + button->height());
    PanelQtySetup->show();
    PanelQtySetup->raise();
    // Set before the track bar moves, because TrackBarQtySetupChange does nothing without an
    // edited button.
    editedQtyButton_ = button;
    const ladderpad::TLots lots = ladderpad::ReadLots(button->Caption());
    // The editor starts within its 1 to 100 range: 250 lots start at 100 and an unreadable caption
    // at 1. The direct call below then writes that number to the caption, the edit and the
    // up-down, even if the bar was already there.
    TrackBarQtySetup->SetPosition(lots.Refusal ? 1 : std::min(lots.Lots, 100));
    TrackBarQtySetupChange(nullptr);
    EditQtySetup->setFocus();
}

void TPointForm::TrackBarQtySetupChange(TComponent*)
{
    if (!editedQtyButton_)
        return;
    const std::string text = std::to_string(TrackBarQtySetup->Position());
    editedQtyButton_->SetCaption(text);
    EditQtySetup->SetText(text);
    UpDownQtySetup->SetPosition(TrackBarQtySetup->Position());
}

void TPointForm::EditQtySetupChange(TComponent*)
{
    std::int64_t value = -1;
    if (!ladderpad::ReadWholeNumber(EditQtySetup->Text(), value))
        value = -1;
    // Empty text, 0 or 101 all end up here and become a selected "1", so the next digit typed
    // replaces it. The button's caption is not written on this path.
    if (value <= 0 || value > 100) {
        EditQtySetup->SetText("1");
        EditQtySetup->SelectAll();
        EditQtySetup->setFocus();
        return;
    }
    if (editedQtyButton_)
        editedQtyButton_->SetCaption(EditQtySetup->Text());
}

void TPointForm::ButtonQtyClearClick(TComponent*)
{
    if (editedQtyButton_)
        editedQtyButton_->SetCaption("--");
}

void TPointForm::ButtonQtyCloseClick(TComponent*)
{
    StoreQtySets();
    // With the button forgotten before the panel hides, a late change event finds no caption to
    // write to.
    editedQtyButton_ = nullptr;
    PanelQtySetup->hide();
}

void TPointForm::PanelQtySetupExit()
{
    StoreQtySets();
}

// The captions of the shown buttons are the source, and both the list and its text form are
// rebuilt from them. Empty slots are kept so the others hold their places: 5, an empty slot and 20
// give "5,--,20".
void TPointForm::StoreQtySets()
{
    qtySet_.clear();
    for (TSpeedButton* button : QtyButtons) {
        if (button->isHidden())
            break;
        qtySet_.push_back(button->Caption());
    }
    orderQtySets_.clear();
    for (std::size_t i = 0; i < qtySet_.size(); ++i)
        orderQtySets_ += (i ? "," : "") + qtySet_[i];
}

void TPointForm::ButtonOrderQtySetupClick(TComponent*)
{
    const bool on = !QtySetupMode();
    // QtySetupMode reads this timer, so from here on a click on a quantity button already follows
    // the new mode.
    TimerQtySetup->SetEnabled(on);
    ButtonOrderQtySetup->SetCaption(on ? "完成" : "設定");
    for (TSpeedButton* button : QtyButtons) {
        if (button->isHidden())
            break;
        button->SetFontColor(on ? clRed : clWindowText);
        // The blinking may have stopped at 8 or 12 points, so the normal size is put back by hand.
        if (!on)
            SetPointSize(button, 10);
    }
    if (!on) {
        ButtonQtyCloseClick(nullptr);
        blinkPosition_ = 0;
    }
}

void TPointForm::TimerQtySetupTimer()
{
    const int size = kBlinkSizes[blinkPosition_];
    for (TSpeedButton* button : QtyButtons) {
        if (button->isHidden())
            break;
        // The button under edit stays at its normal size, so its caption can be read while the
        // others blink.
        const bool edited = PanelQtySetup->isVisible() && button == editedQtyButton_;
        SetPointSize(button, edited ? 10 : size);
    }
    blinkPosition_ = (blinkPosition_ + 1) % 5;
}

// ---- symbol set --------------------------------------------------------------------------------

void TPointForm::PanelLeftResize()
{
    const int bottom = ButtonSymbolSetup->y() + ButtonSymbolSetup->height();
    // The switch at the bottom keeps its place when it shows.
    const int below = pStayOnTop->isVisibleTo(PanelLeft) ? pStayOnTop->height() : 0;
    // Example: a column 400 high, with the set-up button ending at 60 and a 24 high switch, leaves
    // 400 - 60 - 6 - 24 = 310, room for 12 symbol buttons of 25.
    PanelSymbolSetup->SetHeight(std::max(0, PanelLeft->height() - bottom - 6 - below));
}

void TPointForm::PanelSymbolSetupResize()
{
    const int count = PanelSymbolSetup->height() / kSymbolButtonHeight;
    for (int j = 0; j < count; ++j) {
        if (j >= static_cast<int>(SymbolButtons.size())) {
            auto* button = new TColorButton(this, PanelSymbolSetup);
            button->SetName("SymbolButton" + std::to_string(j));
            button->resize(90, kSymbolButtonHeight);
            button->SetBackColor(Rgb(166, 202, 240));
            button->SetHoverColor(Rgb(192, 220, 192));
            button->setFocusPolicy(Qt::NoFocus);
            button->OnClick = [this](TColorButton* sender) { SymbolButtonClick(sender); };
            SymbolButtons.push_back(button);
        }
        TColorButton* button = SymbolButtons[std::size_t(j)];
        button->move(0, j * kSymbolButtonHeight);
        button->SetTag(-1);
        button->show();
    }
    for (std::size_t i = std::size_t(count); i < SymbolButtons.size(); ++i)
        SymbolButtons[i]->hide();
    ShowSymbolCaptions();
}

// A button's tag is its index in symbolSet_, or -1 when it stands for no symbol. The test is
// isHidden rather than visibility, since buttons of a window not yet shown are not visible but
// still need their captions.
void TPointForm::ShowSymbolCaptions()
{
    for (std::size_t i = 0; i < SymbolButtons.size(); ++i) {
        TColorButton* button = SymbolButtons[i];
        std::string text = "--";
        button->SetTag(-1);
        if (!button->isHidden() && i < symbolSet_.size()) {
            TSymbol symbol(symbolSet_[i]);
            text = plat::Cp950ToUtf8(symbol.GetText(fields::NAME).bytes);
            button->SetTag(static_cast<std::intptr_t>(i));
        }
        button->SetCaption(text);
        button->setToolTip(QString::fromStdString(text));
    }
}

// A button without a symbol opens the selector instead. The tag is checked against the set's
// present size before it is used as an index.
void TPointForm::SymbolButtonClick(TColorButton* button)
{
    const std::intptr_t tag = button ? button->Tag() : -1;
    if (tag < 0) {
        ButtonSymbolSetupClick(nullptr);
        return;
    }
    if (static_cast<std::size_t>(tag) < symbolSet_.size())
        ChooseSetSymbol(symbolSet_[std::size_t(tag)]);
}

void TPointForm::ChooseSetSymbol(records::TQuoteSymbolRecord* record)
{
    if (!record)
        return;
    TSymbol symbol(record);
    records::TSymbolKey key = symbol.GetKey();
    records::SymbolRecord* order = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
    if (!order && brokerlink::FindOrderSymbol) {
        // The order link may file the symbol under another market of its exchange.
        records::TSymbolKey any = key;
        any.sexc = 0xFFFF;
        order = brokerlink::FindOrderSymbol(&any);
    }
    // Under exchange 16 the order record's key replaces the quote's, so the window switches to the
    // symbol as the order link files it. With no order record found, the quote's key stays and the
    // switch goes ahead with a null order record.
    if (key.exc == 16 && order)
        key = order->Key;
    TPointerSymbol next;
    next.Key = key;
    next.OrderSymbolRecord = order;
    next.QuoteRecord = record;
    SwitchSymbol(next);
}

void TPointForm::ButtonSymbolSetupClick(TComponent*)
{
    using symbolselector::TFormSymbolSelector;
    // One selector a module, reporting to the window that made it; it goes with that window, and
    // the next click makes a new one for the window that clicks.
    if (!symbolselector::FormSymbolSelector) {
        auto* dialog = CreateForm<TFormSymbolSelector>(this);
        symbolselector::FormSymbolSelector = dialog;
        // The handler only compares the captured address and never uses the dialog, which is
        // already being destroyed. The comparison keeps it from clearing a pointer that has since
        // moved to another selector.
        QObject::connect(dialog, &QObject::destroyed, [dialog] {
            if (::FormSymbolSelector == dialog)
                ::FormSymbolSelector = nullptr;
        });
        // The symbols and the callback are handed over only when the selector is made; later
        // clicks show it again with whatever it holds.
        dialog->SetSymbols(symbolSet_, false);
        dialog->SetApplyCallback(&ApplySymbols, this);
    }
    TFormSymbolSelector* dialog = symbolselector::FormSymbolSelector;
    ::FormSymbolSelector = dialog;
    // The selector floats above every window, the ladder's own stay-on-top setting aside.
    ladder::SetTopMostWindow(dialog);
    dialog->move(x() + (width() - dialog->width()) / 2, y() + (height() - dialog->height()) / 2);
    dialog->Show();
}

void TPointForm::SymbolSelectorDone(const std::vector<records::TQuoteSymbolRecord*>& chosen)
{
    symbolSet_ = chosen;
    symbolSets_.clear();
    for (records::TQuoteSymbolRecord* record : symbolSet_) {
        if (!record)
            continue;
        TSymbol symbol(record);
        // The comma depends on the text so far, not on the index, so a skipped null record leaves
        // no stray comma at the front.
        symbolSets_ += (symbolSets_.empty() ? "" : ",") + ladderpad::SymbolSetItem(symbol.GetKey());
    }
    ShowSymbolCaptions();
}

// Turns the text SymbolSelectorDone writes back into records. Items that do not parse or are not
// found are dropped from the set, but symbolSets_ keeps its text. The captions are not refreshed
// here.
void TPointForm::ParseSymbolSets()
{
    symbolSet_.clear();
    for (const std::string& item : ladderpad::SplitText(symbolSets_, ',')) {
        records::TSymbolKey key{};
        if (!ladderpad::ParseSymbolSetItem(item, key))
            continue;
        records::TQuoteSymbolRecord* record = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
        if (record)
            symbolSet_.push_back(record);
    }
}

// ---- stay on top -------------------------------------------------------------------------------

void TPointForm::ApplyStayOnTop()
{
    pStayOnTop->SetVisible(showStayOnTop_);
    // A hidden switch counts as unchecked, and the click handler called next copies that into
    // stayOnTop_. The column is laid out again last, as the switch's height has just come or gone.
    ckbStayOnTop->SetChecked(showStayOnTop_ && stayOnTop_);
    ckbStayOnTopClick(nullptr);
    PanelLeftResize();
}

void TPointForm::ckbStayOnTopClick(TComponent*)
{
    stayOnTop_ = ckbStayOnTop->Checked();
    // A window inside a frame stays in its frame; only a free window goes above the others.
    if (FormStyle() == fsMDIChild)
        return;
    // The window's real flag is compared with the setting, so a call that changes nothing leaves
    // the window alone.
    const bool onTop = windowFlags() & Qt::WindowStaysOnTopHint;
    if (stayOnTop_ && !onTop)
        ladder::SetTopMostWindow(this);
    else if (!stayOnTop_ && onTop)
        ladder::ClearTopMostWindow(this);
}
