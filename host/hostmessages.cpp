/*
 * Translates the controller's basic window messages into calls on the controller. Dispatch sets
 * the result to 0 first, so a handler without an answer of its own reports 0, and returns true for
 * a message it handled. False leaves the message to a derived interface or to the form itself.
 */
#include "host/hostmessages.h"

#include "host/formcontroller.h"
#include "host/hostframes.h"
#include "platform/core/winmessages.h"

THostMessageInterface::~THostMessageInterface() = default;

bool THostMessageInterface::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (msg) {
    case WM_CLOSE:
        Controller.CloseRequest(lParam);
        return true;
    case HM_COMEFORWARD:
        Controller.ComeForward();
        return true;
    case HM_STARTCONTINUE:
        Controller.StartContinuation();
        return true;
    case HM_FRAMEREPORT:
        Controller.FrameReported();
        return true;
    case HM_FRAMERELAY:
        // Without a frames list the message still counts as answered, so it does not travel on to
        // other handlers.
        if (THostFrames* frames = Controller.Frames())
            frames->SendToFrames(msg, wParam, lParam);
        return true;
    case HM_LINKSTATE:
        Controller.ShowLinkState();
        return true;
    case HM_AUTORUNHELLO:
        Controller.AutoRunAnnounced(static_cast<HWND>(wParam));
        return true;
    case HM_QUOTENOTICE:
        Controller.OnQuoteNotice(lParam);
        return true;
    case HM_PROCESSSTATUS:
        // Sign-extended, as modules read it.
        result = static_cast<LRESULT>(Controller.ProcessStatus());
        return true;
    default:
        return false;
    }
}
