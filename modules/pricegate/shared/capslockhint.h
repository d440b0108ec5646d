// The Caps Lock hint both log-in dialogs show on their password edit: up while the edit is
// empty and Caps Lock is on, through the host's control hints, and down otherwise.
#pragma once

#include "common/bindings/vantoroplatform.h"
#include "modules/pricegate/shared/loginedit.h"
#include "platform/ui/desktopstate.h"

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>

#include <string>

class TCapsLockHint {
public:
    // Shows the hint (its text asked of text() only then) or takes it down.
    template <class TextSource>
    void Update(TLoginEdit* edit, TextSource text)
    {
        if (edit->text().isEmpty() && plat::CapsLockOn()) {
            if (!shown_ && deskapi::PopupHint) {
                deskapi::PopupHint(edit, std::string(text()).c_str());
                shown_ = true;
            }
            return;
        }
        Cancel(edit);
    }
    void Cancel(TLoginEdit* edit)
    {
        if (shown_ && deskapi::CancelHint)
            deskapi::CancelHint(edit);
        shown_ = false;
    }
    // The password edit's focus and Caps Lock key events.
    template <class TextSource>
    void EditEvent(TLoginEdit* edit, QEvent* event, TextSource text)
    {
        if (event->type() == QEvent::FocusIn)
            Update(edit, text);
        else if (event->type() == QEvent::FocusOut)
            Cancel(edit);
        else if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_CapsLock)
            Update(edit, text);
    }

private:
    bool shown_ = false;
};
