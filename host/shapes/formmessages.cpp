#include "host/shapes/formmessages.h"

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/vkeys.h"

#include "host/shapes/regionmetrics.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWhatsThis>

#include <exception>

namespace {

TShiftState g_keyShift;
bool g_inKey = false;

template <class F>
void Guarded(TForm* form, F&& f)
{
    // Nothing may unwind through Qt's event dispatch: an error of a window procedure goes to
    // the application's handler, as a window's would.
    try {
        f();
    } catch (const std::exception& e) {
        Application->HandleException(form, e);
    }
}

} // namespace

LPARAM PointToLParam(int x, int y)
{
    return static_cast<LPARAM>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(x))) |
                               (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16));
}

int LParamX(LPARAM lParam)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lParam & 0xFFFF));
}

int LParamY(LPARAM lParam)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((lParam >> 16) & 0xFFFF));
}

TFormMessages* TFormMessages::Attach(TForm* form)
{
    if (!form)
        return nullptr;
    for (QObject* child : form->children())
        if (auto* bridge = dynamic_cast<TFormMessages*>(child))
            return bridge;
    return new TFormMessages(form);
}

TShiftState TFormMessages::KeyShiftState()
{
    if (g_inKey)
        return g_keyShift;
    return plat::ShiftStateFromQt(static_cast<unsigned>(QGuiApplication::keyboardModifiers()));
}

TFormMessages::TFormMessages(TForm* form) : QObject(form), form_(form)
{
    hookId_ = form->HookWindowProc([this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        return Bottom(msg, wParam, lParam, result);
    });
    form->installEventFilter(this);
}

TFormMessages::~TFormMessages()
{
    // Gone with the form, whose hooks are gone by then; alone, it takes its hook with it.
    if (auto* form = dynamic_cast<TForm*>(parent()))
        form->UnhookWindowProc(hookId_);
}

bool TFormMessages::Deliver(TForm* form, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const UINT savedPending = pending_;
    const bool savedReached = reached_;
    pending_ = msg;
    reached_ = false;
    LRESULT r = 0;
    Guarded(form, [&] { r = form->Perform(msg, wParam, lParam); });
    const bool reached = reached_;
    pending_ = savedPending;
    reached_ = savedReached;
    if (result)
        *result = r;
    return reached;
}

bool TFormMessages::Bottom(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (msg) {
    case WM_NCHITTEST: {
        result = form_->CallNextHook(hookId_, msg, wParam, lParam);
        if (result == kHitNowhere &&
            form_->rect().contains(form_->mapFromGlobal(QPoint(LParamX(lParam), LParamY(lParam)))))
            result = kHitClient;
        return true;
    }
    case WM_SYSCOMMAND:
        result = form_->CallNextHook(hookId_, msg, wParam, lParam);
        SysCommand(form_, wParam);
        return true;
    default:
        if (msg == pending_)
            reached_ = true;
        return false;
    }
}

void TFormMessages::SysCommand(TForm* form, WPARAM command)
{
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        form->Close();
        break;
    case SC_MINIMIZE:
        form->showMinimized();
        break;
    case SC_MAXIMIZE:
        form->showMaximized();
        break;
    case SC_RESTORE:
        form->showNormal();
        break;
    case SC_CONTEXTHELP:
        QWhatsThis::enterWhatsThisMode();
        break;
    default:
        break;
    }
}

void TFormMessages::Size(TForm* form)
{
    const WPARAM state = form->isMinimized() ? SIZE_MINIMIZED : form->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
    Deliver(form, WM_SIZE, state, PointToLParam(form->width(), form->height()));
}

bool TFormMessages::Mouse(TForm* form, QMouseEvent* e, bool doubleClick)
{
    const QPoint global = e->globalPosition().toPoint();
    const QPoint client = form->mapFromGlobal(global);
    LRESULT hit = kHitNowhere;
    Guarded(form, [&] { hit = form->Perform(WM_NCHITTEST, 0, PointToLParam(global.x(), global.y())); });
    const Qt::MouseButton button = e->button();
    if (hit == kHitCaption) {
        UINT msg = 0;
        switch (button) {
        case Qt::LeftButton:
            msg = doubleClick ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN;
            break;
        case Qt::RightButton:
            msg = doubleClick ? WM_NCRBUTTONDBLCLK : WM_NCRBUTTONDOWN;
            break;
        case Qt::MiddleButton:
            msg = doubleClick ? WM_NCMBUTTONDBLCLK : WM_NCMBUTTONDOWN;
            break;
        default:
            return false;
        }
        if (!Deliver(form, msg, static_cast<WPARAM>(kHitCaption), PointToLParam(global.x(), global.y())))
            return true;
        if (msg == WM_NCLBUTTONDOWN) {
            if (form->isWindow() && form->windowHandle())
                form->windowHandle()->startSystemMove();
        } else if (msg == WM_NCLBUTTONDBLCLK && FormHasMaximizeIcon(form) && form->isWindow()) {
            Deliver(form, WM_SYSCOMMAND, form->isMaximized() ? SC_RESTORE : SC_MAXIMIZE, -1);
        }
        return true;
    }
    if (hit != kHitClient)
        return false;
    WPARAM keys = 0;
    const Qt::MouseButtons buttons = e->buttons();
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (e->modifiers() & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier)
        keys |= MK_CONTROL;
    UINT msg = 0;
    switch (button) {
    case Qt::LeftButton:
        msg = doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        break;
    case Qt::RightButton:
        msg = doubleClick ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
        break;
    case Qt::MiddleButton:
        msg = doubleClick ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN;
        break;
    default:
        return false;
    }
    return !Deliver(form, msg, keys, PointToLParam(client.x(), client.y()));
}

bool TFormMessages::Key(TForm* form, QKeyEvent* e)
{
    // Only keys meant for the form's own window: one that a focused control let go up is not.
    if (QWidget* focus = form->focusWidget(); focus && focus != form)
        return false;
    const WORD vk = plat::VirtualKeyFromEvent(*e);
    if (!vk)
        return false;
    const bool alt = e->modifiers().testFlag(Qt::AltModifier);
    const LPARAM keyData = 1 | (alt ? (LPARAM{1} << 29) : 0);
    const TShiftState savedShift = g_keyShift;
    const bool savedIn = g_inKey;
    g_keyShift = plat::ShiftStateFromQt(static_cast<unsigned>(e->modifiers()));
    g_inKey = true;
    bool swallowed = !Deliver(form, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, keyData);
    // The character of an Alt key follows its key message, whatever became of that.
    if (alt) {
        int ch = 0;
        if (e->key() == Qt::Key_Space)
            ch = ' ';
        else if (e->text().size() == 1 && e->text()[0].unicode() >= 32)
            ch = e->text()[0].unicode();
        if (ch && !Deliver(form, WM_SYSCHAR, static_cast<WPARAM>(ch), keyData))
            swallowed = true;
    }
    g_keyShift = savedShift;
    g_inKey = savedIn;
    return swallowed;
}

bool TFormMessages::eventFilter(QObject* watched, QEvent* e)
{
    // While the form is being torn down it is a form no longer.
    auto* form = dynamic_cast<TForm*>(watched);
    if (!form || form != form_)
        return false;
    switch (e->type()) {
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        Size(form);
        return false;
    case QEvent::WindowActivate:
        Deliver(form, WM_ACTIVATE, WA_ACTIVE, 0);
        return false;
    case QEvent::WindowDeactivate:
        Deliver(form, WM_ACTIVATE, WA_INACTIVE, 0);
        return false;
    case QEvent::Paint:
        // The hooks paint below what the form paints itself.
        Deliver(form, WM_PAINT, 0, 0);
        return false;
    case QEvent::MouseButtonPress:
        return Mouse(form, static_cast<QMouseEvent*>(e), false);
    case QEvent::MouseButtonDblClick:
        return Mouse(form, static_cast<QMouseEvent*>(e), true);
    case QEvent::KeyPress:
        return Key(form, static_cast<QKeyEvent*>(e));
    default:
        return false;
    }
}
