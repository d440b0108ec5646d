// TOrderMsgReceiver: starting the order log-in module through the host, and placing pop-up forms
// next to the control that opened them.
#include "order/bookkeep/ordermsgreceiver.h"

#include "common/bindings/vantoroplatform.h"

#include "platform/core/stringlist.h"
#include "platform/ui/form.h"
#include "platform/ui/screen.h"

#include <QtCore/QPoint>

std::int32_t TOrderMsgReceiver::ExecuteOrder(std::int32_t kind, TForm* owner) const
{
    const char* flag = nullptr;
    switch (kind & 0xFF) {
    case 0:
        // Only a host that is up and running (status 1) starts the log-in on its own.
        if (!deskapi::GetProcessStatus || deskapi::GetProcessStatus() != 1)
            return 1;
        flag = "0";
        break;
    case 1:
        flag = "2";
        break;
    case 2:
        flag = "101";
        break;
    default:
        return 0;
    }
    TStringList lines;
    lines.Add("CL_FILE=CustomLib\\TradeGate.dll");
    lines.Add(std::string("Flag=") + flag);
    if (deskapi::LibraryExecute)
        deskapi::LibraryExecute(owner, &lines);
    return 1;
}

void TOrderMsgReceiver::SetPosition(TForm* form, QWidget* control, HWND insertAfter) const
{
    if (!form || !control)
        return;
    const TRect work =
        Screen->MonitorCount() == 1 ? Screen->WorkAreaRect() : Screen->MonitorFromWindow(form).WorkareaRect;
    // The control's bottom-left corner on the screen.
    const QPoint corner(control->x(), control->y() + control->height());
    const QPoint anchor = control->parentWidget() ? control->parentWidget()->mapToGlobal(corner) : corner;
    const int width = form->Width();
    const int height = form->Height();
    int y = anchor.y();
    if (y + height > work.Bottom)
        y = anchor.y() - control->height() - height;
    int x = anchor.x();
    if (x + width > work.Right)
        x = work.Right - width;
    // Without a window to follow, the pop-up stays above every other window.
    form->setWindowFlag(Qt::WindowStaysOnTopHint, insertAfter == 0);
    form->SetBounds(x, y, width, height);
    form->Show();
}
