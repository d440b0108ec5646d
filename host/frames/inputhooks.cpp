#include "host/frames/inputhooks.h"

#include "common/base/fileerrortext.h"
#include "host/base/langtext.h"
#include "host/base/savereport.h"
#include "host/frames/hotkeys.h"
#include "host/frames/vantoro.h"
#include "platform/core/debugoutput.h"
#include "platform/core/exceptions.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <typeinfo>

namespace {

TInputHookHost g_host;
bool g_keyConsumed = false;
// The frame a two-byte character began in, so its second byte still reaches the dialog.
QPointer<TForm> g_rememberedFrame;

bool IsLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

TVantoro* AsFrame(TForm* form)
{
    return dynamic_cast<TVantoro*>(form);
}

// Whether a character typed into this widget is typed into a frame: the widget lies in a frame
// window and takes no text itself. A character typed into an edit, or into a window of its own
// (the symbol search among them), stays there.
bool TypedIntoFrame(QObject* receiver)
{
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || !AsFrame(dynamic_cast<TForm*>(widget->window())))
        return false;
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
        qobject_cast<QAbstractSpinBox*>(widget))
        return false;
    const auto* combo = qobject_cast<QComboBox*>(widget);
    return !combo || !combo->isEditable();
}

// Sees the key and mouse events of the whole application before they are delivered.
class TInputFilter : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            InputMessageHook(WM_MOUSEMOVE, 0, 0);
            return false;
        case QEvent::ShortcutOverride:
            // A pop-up may answer the override and close (a dropped list on Enter): the press
            // that follows is still its key.
            if (QApplication::activePopupWidget()) {
                const auto* key = static_cast<QKeyEvent*>(event);
                FPopupKey = key->key();
                FPopupKeyTime = key->timestamp();
            }
            return false;
        case QEvent::KeyPress:
            return KeyPress(receiver, static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease:
            if (!Seen(event))
                InputMessageHook(WM_KEYUP, 0, 0);
            return false;
        default:
            return false;
        }
    }

private:
    // A key event travels up the parents and each step passes the filter again.
    bool Seen(QEvent* event)
    {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool seen = event == FLast && key->timestamp() == FLastTime && key->type() == FLastType;
        FLast = event;
        FLastTime = key->timestamp();
        FLastType = key->type();
        return seen;
    }

    bool KeyPress(QObject* receiver, QKeyEvent* event)
    {
        if (Seen(event))
            return FLastHandled;
        // An open pop-up (a box's dropped list, a menu) has its keys first, as on any desktop: the
        // hot keys and the frame's active window would take the arrows and Enter from the list
        // being chosen in, and a typed character would open the symbol search over it.
        // (A window may hand the press on as a copy of its own: the copy is the pop-up's too.)
        const bool popupKey = event->key() == FPopupKey && event->timestamp() == FPopupKeyTime;
        if (!popupKey)
            FPopupKey = 0;
        if (QApplication::activePopupWidget() || popupKey) {
            if (g_host.IdleSeconds)
                *g_host.IdleSeconds = 0;
            FLastHandled = false;
            return false;
        }
        bool handled = false;
        TWMKey key{};
        if (KeyMessageFromEvent(*event, key))
            handled = InputMessageHook(key.Msg, key.CharCode, key.KeyData);
        if (!handled && !event->text().isEmpty() && event->text().at(0).isPrint() && TypedIntoFrame(receiver)) {
            const UINT charMsg = event->modifiers() & Qt::AltModifier ? WM_SYSCHAR : WM_CHAR;
            const std::string bytes = plat::Utf8ToCp950(event->text().toStdString());
            for (unsigned char c : bytes)
                handled = InputMessageHook(charMsg, c, key.KeyData) || handled;
        }
        FLastHandled = handled;
        return handled;
    }

    const QEvent* FLast = nullptr;
    quint64 FLastTime = 0;
    QEvent::Type FLastType = QEvent::None;
    bool FLastHandled = false;
    int FPopupKey = 0;
    quint64 FPopupKeyTime = 0;
};

TInputFilter* g_filter = nullptr;

std::string ExceptionClassName(const std::exception& error)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status),
                                                std::free);
    std::string text = status == 0 && name ? name.get() : typeid(error).name();
    if (const std::size_t colon = text.rfind("::"); colon != std::string::npos)
        text.erase(0, colon + 2);
    return text;
}

std::string ExceptionMessage(const std::exception& error)
{
    if (const auto* e = dynamic_cast<const Exception*>(&error))
        return e->Message();
    return error.what();
}

} // namespace

TInputHookHost& InputHookHost()
{
    return g_host;
}

void InstallInputHooks(const TInputHookHost& host)
{
    g_host = host;
    // What escapes a window procedure, and the posted input messages, come through the
    // application; key and mouse input arrives as Qt events and goes through the filter.
    Application->OnException = [](TComponent* sender, const std::exception& error) {
        HandleHostException(sender, error);
    };
    Application->OnMessage = [](MSG& msg, bool& handled) {
        handled = InputMessageHook(msg.message, msg.wParam, msg.lParam);
    };
    if (!g_filter && qApp) {
        g_filter = new TInputFilter;
        g_filter->setParent(qApp);
        qApp->installEventFilter(g_filter);
    }
}

void RemoveInputHooks()
{
    if (g_filter) {
        if (qApp)
            qApp->removeEventFilter(g_filter);
        delete g_filter;
        g_filter = nullptr;
    }
    Application->OnException = nullptr;
    Application->OnMessage = nullptr;
    g_host = TInputHookHost{};
    g_keyConsumed = false;
    g_rememberedFrame = nullptr;
}

bool KeyConsumed()
{
    return g_keyConsumed;
}

void ShortCutDispatch(TWMKey* key, bool* handled)
{
    if (THotkeyPreviewer* receivers = g_host.HotkeyReceivers ? g_host.HotkeyReceivers() : nullptr) {
        receivers->PreviewKey(key, handled);
        if (*handled)
            return;
    }
    TVantoro* frame = g_host.ActiveFrame ? AsFrame(g_host.ActiveFrame()) : nullptr;
    if (frame)
        frame->FormShortCut(key, handled);
    else
        key->Result = 1; // so that no character after it opens the symbol search
}

bool InputMessageHook(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg >= 0x200 && msg <= 0x20D) {
        if (g_host.IdleSeconds)
            *g_host.IdleSeconds = 0;
        return false;
    }
    if (msg < 0x100 || msg > 0x108)
        return false;
    if (g_host.IdleSeconds)
        *g_host.IdleSeconds = 0;
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
        TWMKey key;
        key.Msg = msg;
        key.CharCode = static_cast<WORD>(wParam & 0xFFFF);
        key.KeyData = lParam;
        bool handled = false;
        ShortCutDispatch(&key, &handled);
        if (key.Result > 0) {
            g_keyConsumed = true;
            handled = false;
        } else {
            g_keyConsumed = false;
        }
        return handled;
    }
    if (msg != WM_CHAR && msg != WM_SYSCHAR)
        return false;
    bool handled = false;
    TForm* active = g_host.ActiveFrame ? g_host.ActiveFrame() : nullptr;
    if ((active || g_rememberedFrame) && !g_keyConsumed) {
        auto codeFinder = g_host.CodeFinder ? g_host.CodeFinder() : nullptr;
        if (codeFinder) {
            TWMKey key;
            key.Msg = msg;
            key.CharCode = static_cast<WORD>(wParam & 0xFFFF);
            key.KeyData = lParam;
            TVantoro* frame = AsFrame(active ? active : g_rememberedFrame.data());
            if (frame) {
                TForm* child = frame->ActiveChild();
                codeFinder(child ? child->Handle() : 0, &key);
            }
            handled = true;
        }
    }
    g_rememberedFrame = IsLeadByte(static_cast<unsigned char>(wParam & 0xFF)) ? active : nullptr;
    return handled;
}

void HandleHostException(TComponent* sender, const std::exception& error)
{
    if (!sender)
        return;
    const std::string senderName = sender->Name();
    const std::string caption = Application->Title() + LangText(32211);
    std::string message = FillText(LangText(20446), {ExceptionClassName(error), senderName, ExceptionMessage(error)});
    if (message.empty())
        message = ExceptionClassName(error) + " " + senderName + " " + ExceptionMessage(error);

    bool show = false;
    QPointer<QWidget> toClose;
    if (const auto* open = dynamic_cast<const EFOpenError*>(&error)) {
        // A file that could not be written is a failed save, told as every save is (in the close:
        // collected for its one box, and the close goes on); one that could not be read is named
        // with its reason.
        const bool writing = open->Creating();
        if (!open->FileName().empty() && (writing || SaveReportMode() != TSaveReportMode::Tell)) {
            ReportHostSaveFailure(open->FileName(), open->ErrorCode());
            return;
        }
        show = true;
        toClose = Application->MainForm();
        message += "\n" +
            (open->FileName().empty()
                 ? std::string("不明原因檔案鎖住，建議重啟OS系統後再登入。")
                 : "無法讀取 " + open->FileName() + "（" + FileErrorReason(open->ErrorCode(), false) + "）。");
    } else if (dynamic_cast<const EOutOfMemory*>(&error) || dynamic_cast<const std::bad_alloc*>(&error)) {
        show = true;
        // The form that holds the sender goes; a form itself is no control of a form.
        if (auto* widget = dynamic_cast<QWidget*>(sender); widget && !dynamic_cast<TForm*>(sender))
            for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget())
                if (dynamic_cast<TForm*>(p)) {
                    toClose = p;
                    break;
                }
        message += "\n" + LangText(32971);
    } else {
        show = !(g_host.BlockErrorMessage ? g_host.BlockErrorMessage() : true);
    }

    // A close on a signal waits for nobody's click.
    if (SaveReportMode() == TSaveReportMode::LogOnly)
        show = false;
    const std::string clock = g_host.ClockText ? g_host.ClockText() : std::string();
    ::OutputDebugString(("<DeskHost><" + clock + "><" + message + ">").c_str());
    if (show)
        ::MessageBox(0, message.c_str(), caption.c_str(), MB_OK | MB_TOPMOST);
    if (toClose)
        if (auto* form = dynamic_cast<TForm*>(toClose.data()))
            ::PostMessage(form->Handle(), WM_CLOSE, 0, 0);
}
