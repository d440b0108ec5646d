// The speed button with an alignment of its own, so a bar of them can line up along a side
// of its parent.
#pragma once

#include "components/align.h"
#include "platform/ui/component.h"

#include <QtWidgets/QToolButton>

class TKVSpeedButton : public QToolButton, public TComponent {
public:
    explicit TKVSpeedButton(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TKVSpeedButton() override;

    TAlign Align() const { return ControlAlign(this); }
    void SetAlign(TAlign align) { SetControlAlign(this, align); }
};
