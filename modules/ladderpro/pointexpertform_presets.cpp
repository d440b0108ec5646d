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

namespace {

constexpr int kPulse[] = {8, 10, 12, 10, 8};

void SetPointSize(QWidget* widget, int size)
{
    QFont font = widget->font();
    if (font.pointSize() == size)
        return;
    font.setPointSize(size);
    widget->setFont(font);
}

} // namespace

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
    for (TBitBtn* button : QtyButtons) {
        if (button->isHidden())
            break;
        button->SetFontColor(qtyEditMode_ ? clRed : clWindowText);
        if (!qtyEditMode_)
            SetPointSize(button, 10);
    }
    if (!qtyEditMode_)
        ButtonQtyCloseClick(nullptr);
}

void TPointExpertForm::QtyButtonClick(TBitBtn* button)
{
    const std::string caption = button->Caption();
    int lots = 0;
    if (caption == "--")
        QtyButtonEdit(button);
    else if (TryStrToInt(caption, lots) && lots > 0)
        EditOrderQty->SetText(caption);
}

void TPointExpertForm::QtyButtonEdit(TBitBtn* button)
{
    if (button == editedQtyButton_ && PanelQtySetup->Visible()) {
        ButtonQtyCloseClick(nullptr);
        return;
    }
    const QPoint below = button->mapTo(PanelClient, QPoint(0, button->height()));
    PanelQtySetup->SetBounds(std::min(below.x(), PanelClient->width() - PanelQtySetup->width()), below.y(),
                             PanelQtySetup->width(), PanelQtySetup->height());
    PanelQtySetup->raise();
    PanelQtySetup->Show();
    editedQtyButton_ = button;
    int lots = 0;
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
    for (TBitBtn* button : QtyButtons) {
        if (button->isHidden())
            break;
        SetPointSize(button, button == editedQtyButton_ && PanelQtySetup->Visible() ? 10 : size);
    }
}

void TPointExpertForm::TrackBarQtySetupChange(TComponent*)
{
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
    if (!TryStrToInt(EditQtySetup->Text(), lots) || lots < 1 || lots > UpDownQtySetup->Max()) {
        EditQtySetup->SetText("1");
        EditQtySetup->SelectAll();
        EditQtySetup->SetFocus();
        return;
    }
    if (editedQtyButton_)
        editedQtyButton_->SetCaption(EditQtySetup->Text());
}

void TPointExpertForm::ButtonQtyClearClick(TComponent*)
{
    if (editedQtyButton_)
        editedQtyButton_->SetCaption("--");
}

void TPointExpertForm::ButtonQtyCloseClick(TComponent*)
{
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
