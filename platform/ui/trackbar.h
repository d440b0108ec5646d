// TTrackBar: a horizontal slider over a range of whole numbers (a QSlider). OnChange fires when
// the user moves it; setting Position from code fires nothing. Header-only: it crosses no
// library boundary.
#pragma once

#include "platform/ui/wincontrol.h"

#include <QtWidgets/QSlider>

class TTrackBar : public TWinControlOf<QSlider> {
public:
    explicit TTrackBar(TComponent* owner = nullptr, QWidget* parent = nullptr) : TWinControlOf<QSlider>(owner, parent)
    {
        setOrientation(Qt::Horizontal);
        setTickPosition(QSlider::TicksBelow);
        setPageStep(1);
        QObject::connect(this, &QSlider::valueChanged, this, [this] {
            if (!settingFromCode_ && OnChange)
                OnChange(this);
        });
    }

    int Position() const { return value(); }
    void SetPosition(int position)
    {
        settingFromCode_ = true;
        setValue(position);
        settingFromCode_ = false;
    }
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    void SetMin(int min) { setMinimum(min); }
    void SetMax(int max) { setMaximum(max); }

    TNotifyEvent OnChange;

private:
    bool settingFromCode_ = false;
};
