/*
 * Replays keys reported by a host callback as Qt key presses, first in the relay's own box and
 * then in TargetEdit. FormCreate registers the form's address as callback data, HotkeyNotice casts
 * it back and ForwardKey decides whether the key is taken. Because the host holds that raw
 * address, CloseNotice runs on deactivation and again in the destructor.
 */
#include "modules/derivsheet/form1.h"

#include "common/bindings/vantoroplatform.h"
#include "components/message.h"
#include "platform/ui/edit.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>

namespace {

// Writes handled only when the key was taken; otherwise the host's value stays.
void HotkeyNotice(TWMKey* key, bool* handled, void* data)
{
    auto* form = static_cast<TForm1*>(data);
    if (key && form && form->ForwardKey(*key) && handled)
        *handled = true;
}

// The key as Qt's event for a line edit; false for keys a box does nothing with.
bool KeyEventOf(const TWMKey& key, int& qtKey, QString& text)
{
    if (key.Msg == WM_CHAR) {
        // Control characters are refused here; Backspace is taken from its WM_KEYDOWN instead, so
        // it does not act twice.
        if (key.CharCode < 32)
            return false;
        // A key code the boxes' key handlers see as a key (a code of 0 reads as one they took).
        const QChar c(key.CharCode);
        qtKey = key.CharCode < 128 ? static_cast<int>(c.toUpper().unicode()) : static_cast<int>(Qt::Key_unknown);
        text = QString(c);
        return true;
    }
    if (key.Msg != WM_KEYDOWN)
        return false;
    switch (key.CharCode) {
    case 8:
        qtKey = Qt::Key_Backspace;
        return true;
    case 46:
        qtKey = Qt::Key_Delete;
        return true;
    case 37:
        qtKey = Qt::Key_Left;
        return true;
    case 39:
        qtKey = Qt::Key_Right;
        return true;
    default:
        return false;
    }
}

} // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner)
{
    SetName("Form1");
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    resize(148, 42);
    Edit1 = new TEdit(this, this);
    Edit1->SetName("Edit1");
    Edit1->OnChange = [](TComponent*) {}; // the relay's own box only mirrors
    OnCreate = [this] { FormCreate(); };
    OnDeactivate = [this] { CloseNotice(); };
}

TForm1::~TForm1()
{
    CloseNotice();
}

void TForm1::FormCreate()
{
    Edit1->move(0, 0);
    resize(Edit1->width(), Edit1->height());
    if (deskapi::OpenHotkeyNotice) {
        const THotkeyHandler handler{&HotkeyNotice, this};
        deskapi::OpenHotkeyNotice(this, 2, &handler);
        registered_ = true;
    }
}

// registered_ makes repeated calls harmless: only the first one after a registration reaches the
// host.
void TForm1::CloseNotice()
{
    if (registered_ && deskapi::CloseHotkeyNotice)
        deskapi::CloseHotkeyNotice(this);
    registered_ = false;
}

void TForm1::SetWidth(int width)
{
    resize(width, height());
    Edit1->SetWidth(width);
}

bool TForm1::ForwardKey(const TWMKey& key)
{
    if (!TargetEdit || !TargetEdit->hasFocus())
        return false;
    int qtKey = 0;
    QString text;
    if (!KeyEventOf(key, qtKey, text))
        return false;
    // Each box gets an event of its own, so what the first does to its event cannot affect the
    // second.
    for (QWidget* box : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(TargetEdit)}) {
        QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QCoreApplication::sendEvent(box, &event);
    }
    return true;
}
