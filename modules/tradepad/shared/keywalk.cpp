// The key walk's focus helpers.
#include "modules/tradepad/shared/keywalk.h"

#include <QtWidgets/QWidget>

namespace orderpanels {

bool TKeyWalk::Usable(const QWidget* control)
{
    // In Qt isHidden reports the control's own hiding, so one on a page that is not showing still
    // counts as usable.
    return control && !control->isHidden() && control->isEnabled();
}

void TKeyWalk::Focus(QWidget* control)
{
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

QWidget* TKeyWalk::FirstUsable(std::initializer_list<QWidget*> controls, QWidget* fallback)
{
    for (QWidget* control : controls)
        if (Usable(control))
            return control;
    // The fallback is returned untested and may be null, which Focus accepts.
    return fallback;
}

} // namespace orderpanels
