// The preset quantity buttons: a click puts its quantity into the order edit; in edit mode (the
// "設定" button, a 100 ms timer on the window) the buttons pulse and a click opens the editor under
// the button, whose track bar and edit set its caption; the presets are stored when the focus
// leaves the editor.
#include "modules/ladderpro/pointexpertform.h"

#include "platform/core/sysutils.h"
#include "platform/core/timers.h"
#include "platform/ui/buttons.h"
#include "platform/ui/colors.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/trackbar.h"
#include "platform/ui/updown.h"

#include <QtGui/QFont>

#include <algorithm>

namespace {

// Point sizes of one pulse. At one step per 100 ms timer tick a cycle takes half a second; it ends
// and begins with 8, so the smallest size lasts two ticks.
constexpr int kPulse[] = {8, 10, 12, 10, 8};

// Sets the font only when the size really changes, which spares the widget needless work on the
// repeated calls from the pulse timer.
void SetPointSize(QWidget* widget, int size)
{
    QFont font = widget->font();
    if (font.pointSize() == size)
        return;
    font.setPointSize(size);
    widget->setFont(font);
}

} // namespace

// Fits as many 64 pixel buttons as the panel holds beside the setup button. With a width of 400
// and a setup button of 64, (400 - 64) / 64 gives 5. A panel narrower than the setup button gives
// 0, not a negative count.
void TPointExpertForm::PanelQtySelectorResize()
{
    if (!buttonListsReady_)
        return;
    constexpr int kButtonWidth = 64;
    constexpr int kButtonHeight = 25;
    const int width = PanelQtySelector->contentsRect().width();
    const std::size_t count =
        static_cast<std::size_t>(std::max(0, width - ButtonOrderQtySetup->width()) / kButtonWidth);
    // An edit not stored yet survives the buttons being written again.
    if (qtyEditMode_)
        CollectQuantityPresets();
    // Buttons are only ever added here. Narrowing the window hides the surplus ones, so the
    // pointers held by the click handlers and editedQtyButton_ stay valid.
    while (QtyButtons.size() < count) {
        auto* button = new TSpeedButton(this, PanelQtySelector);
        button->SetName("ButtonQty" + std::to_string(QtyButtons.size()));
        QFont font = button->font();
        font.setBold(true);
        font.setPointSize(10);
        button->setFont(font);
        button->SetCaption("--");
        // The mode is read at the time of the click, so one handler serves both modes and needs no
        // change when the mode is toggled.
        button->OnClick = [this, button](TComponent*) {
            if (qtyEditMode_)
                QtyButtonEdit(button);
            else
                QtyButtonClick(button);
        };
        QtyButtons.push_back(button);
    }
    for (std::size_t i = 0; i < QtyButtons.size(); ++i) {
        TSpeedButton* button = QtyButtons[i];
        if (i < count) {
            button->setGeometry(kButtonWidth * static_cast<int>(i), 0, kButtonWidth, kButtonHeight);
            button->SetFontColor(qtyEditMode_ ? clRed : clWindowText);
            button->show();
        } else {
            // A hidden button keeps its preset, so a wider window shows it again.
            if (button == editedQtyButton_)
                ButtonQtyCloseClick(nullptr);
            button->hide();
        }
    }
    // "設定" right after the last shown button.
    ButtonOrderQtySetup->setGeometry(kButtonWidth * static_cast<int>(count), 0, ButtonOrderQtySetup->width(),
                                     kButtonHeight);
    ShowQtySets();
}

// Toggles edit mode. The pulse can stop at 8 or 12 points, so leaving the mode puts the shown
// buttons back to 10, and it also closes the editor, which stores the presets if it was open.
void TPointExpertForm::ButtonOrderQtySetupClick(TComponent*)
{
    qtyEditMode_ = !qtyEditMode_;
    ButtonOrderQtySetup->SetCaption(qtyEditMode_ ? "完成" : "設定");
    if (qtyEditMode_) {
        qtyPulse_ = 0;
        SetTimer(Handle(), kQtySetupTimer, 100);
    } else {
        KillTimer(Handle(), kQtySetupTimer);
    }
    for (TSpeedButton* button : QtyButtons) {
        // PanelQtySelectorResize hides buttons only from the end of the list, so the first hidden
        // one ends the walk.
        if (button->isHidden())
            break;
        button->SetFontColor(qtyEditMode_ ? clRed : clWindowText);
        if (!qtyEditMode_)
            SetPointSize(button, 10);
    }
    if (!qtyEditMode_)
        ButtonQtyCloseClick(nullptr);
}

// An empty preset "--" opens the editor even outside edit mode. Otherwise only a whole number
// above 0 reaches the order edit.
void TPointExpertForm::QtyButtonClick(TSpeedButton* button)
{
    const std::string caption = button->Caption();
    int lots = 0;
    if (caption == "--")
        QtyButtonEdit(button);
    else if (TryStrToInt(caption, lots) && lots > 0)
        EditOrderQty->SetText(caption);
}

// A second click on the button whose editor is open closes it. A click on another button moves the
// open editor there.
void TPointExpertForm::QtyButtonEdit(TSpeedButton* button)
{
    if (button == editedQtyButton_ && PanelQtySetup->Visible()) {
        ButtonQtyCloseClick(nullptr);
        return;
    }
    const QPoint below = button->mapTo(PanelClient, QPoint(0, button->height()));
    // The left edge is limited so that the editor does not pass the right side of the client
    // panel: a button at 500 with an editor 200 wide in a panel of 600 places it at 400.
    PanelQtySetup->SetBounds(std::min(below.x(), PanelClient->width() - PanelQtySetup->width()), below.y(),
                             PanelQtySetup->width(), PanelQtySetup->height());
    PanelQtySetup->raise();
    PanelQtySetup->Show();
    // Set before the controls below are filled: a change handler that runs from there writes into
    // editedQtyButton_ and would otherwise alter the previously edited button.
    editedQtyButton_ = button;
    int lots = 0;
    // "--" or a preset outside the track bar's range starts the editor at 1.
    if (!TryStrToInt(button->Caption(), lots) || lots < TrackBarQtySetup->Min() || lots > TrackBarQtySetup->Max())
        lots = 1;
    TrackBarQtySetup->SetPosition(lots);
    UpDownQtySetup->SetPosition(lots);
    EditQtySetup->SetText(std::to_string(lots));
    EditQtySetup->SetFocus();
}

void TPointExpertForm::TimerQtySetupTimer()
{
    const int size = kPulse[qtyPulse_];
    qtyPulse_ = (qtyPulse_ + 1) % static_cast<int>(std::size(kPulse));
    for (TSpeedButton* button : QtyButtons) {
        if (button->isHidden())
            break;
        // The button being edited keeps 10 points while its editor is open, so its changing
        // caption stays easy to read.
        SetPointSize(button, button == editedQtyButton_ && PanelQtySetup->Visible() ? 10 : size);
    }
}

void TPointExpertForm::TrackBarQtySetupChange(TComponent*)
{
    // With the editor closed no button is being edited, and a late change must not touch a preset.
    if (!editedQtyButton_)
        return;
    const std::string text = std::to_string(TrackBarQtySetup->Position());
    editedQtyButton_->SetCaption(text);
    EditQtySetup->SetText(text);
    UpDownQtySetup->SetPosition(TrackBarQtySetup->Position());
}

void TPointExpertForm::EditQtySetupChange(TComponent*)
{
    int lots = 0;
    // Text that is no number or out of range becomes "1", selected so that the next key replaces
    // it. An emptied edit is treated the same way.
    if (!TryStrToInt(EditQtySetup->Text(), lots) || lots < 1 || lots > UpDownQtySetup->Max()) {
        EditQtySetup->SetText("1");
        EditQtySetup->SelectAll();
        EditQtySetup->SetFocus();
        return;
    }
    if (editedQtyButton_)
        editedQtyButton_->SetCaption(EditQtySetup->Text());
}

// "--" is the mark QtyButtonClick takes for a button without a preset. The editor stays open, and
// the change is stored when it closes.
void TPointExpertForm::ButtonQtyClearClick(TComponent*)
{
    if (editedQtyButton_)
        editedQtyButton_->SetCaption("--");
}

void TPointExpertForm::ButtonQtyCloseClick(TComponent*)
{
    // Read before hiding, because only an editor that was open has presets to store. Callers may
    // therefore close at any time, even when nothing is being edited.
    const bool open = PanelQtySetup->Visible();
    editedQtyButton_ = nullptr;
    PanelQtySetup->Hide();
    if (open)
        PanelQtySetupExit();
}

void TPointExpertForm::PanelQtySetupExit()
{
    CollectQuantityPresets();
}
