#include "components/kvspeedbutton.h"

TKVSpeedButton::TKVSpeedButton(TComponent* owner, QWidget* parent) : QToolButton(parent), TComponent(owner)
{
    // A speed button is flat and never takes the focus.
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

TKVSpeedButton::~TKVSpeedButton() = default;
