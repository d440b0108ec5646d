#include "common/forms/forminputpasswd.h"

#include "common/bindings/orderinterface.h"

#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/vkeys.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <cstring>
#include <string.h>

TFormInputPasswd* FormInputPasswd = nullptr;

namespace {

// The dialog's code lives in the module that made it, while the application owns the window:
// when the module is unloaded, the dialog goes first, so the application never reaches a window
// whose code is gone.
struct TDialogRelease {
    ~TDialogRelease()
    {
        if (FormInputPasswd && QCoreApplication::instance())
            delete FormInputPasswd;
        FormInputPasswd = nullptr;
    }
} g_dialogRelease;

constexpr const char* kDefaultCaption = "下單訊息 - 密碼確認";
constexpr const char* kWrongText = "密碼錯誤！";
constexpr const char* kWrongCaption = "下單訊息 - 密碼錯誤";

// The login password field of BrokerLink's first login account record.
constexpr std::size_t kLoginPassword = 32;
constexpr std::size_t kLoginPasswordWidth = 32;

void Wipe(void* data, std::size_t size)
{
    if (data && size)
        explicit_bzero(data, size);
}

// Equal texts, in a time that depends on the stored field's width only.
bool SameSecret(const std::string& typed, const char* stored, std::size_t width)
{
    const std::size_t storedLength = strnlen(stored, width);
    unsigned diff = typed.size() == storedLength ? 0u : 1u;
    for (std::size_t i = 0; i < width; ++i) {
        const unsigned char a = i < typed.size() ? static_cast<unsigned char>(typed[i]) : 0u;
        const unsigned char b = i < storedLength ? static_cast<unsigned char>(stored[i]) : 0u;
        diff |= static_cast<unsigned>(a ^ b);
    }
    return typed.size() <= width && diff == 0;
}

} // namespace

TFormInputPasswd::TFormInputPasswd(TComponent* owner) : TForm(owner)
{
    SetName("FormInputPasswd");
    SetCaption("密碼確認");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetKeyPreview(true);
    resize(236, 56);
    setFixedSize(size());

    Label1 = new QLabel(QString::fromUtf8("下單密碼："), this);
    Label1->setGeometry(12, 18, 72, 20);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(86, 16, 136, 24);
    Edit1->setMaxLength(MaxPasswordLength);
    Edit1->setEchoMode(QLineEdit::Password);
    // No input method: its composition would keep what is typed outside the box.
    Edit1->setAttribute(Qt::WA_InputMethodEnabled, false);
    Edit1->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    Edit1->setContextMenuPolicy(Qt::NoContextMenu);
    Edit1->setStyleSheet("lineedit-password-character: 42");

    OnShow = [this] { FormShow(); };
    OnKeyDown = [this](WORD& key, TShiftState shift) { FormKeyDown(key, shift); };
    OnDestroy = [this] {
        if (FormInputPasswd == this)
            FormInputPasswd = nullptr;
    };
}

TFormInputPasswd::~TFormInputPasswd()
{
    // Freed by a plain delete, the base form still raises its events as it goes.
    OnShow = nullptr;
    OnKeyDown = nullptr;
    OnDestroy = nullptr;
    if (FormInputPasswd == this)
        FormInputPasswd = nullptr;
}

void TFormInputPasswd::DoShow()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    TForm::DoShow();
}

void TFormInputPasswd::FormShow()
{
    raise();
    activateWindow();
    Edit1->setFocus();
}

void TFormInputPasswd::FormKeyDown(WORD& key, TShiftState)
{
    if (key == VK_ESCAPE) {
        key = 0;
        SetConfirmed(false);
        Close();
        return;
    }
    if (key == VK_RETURN && focusWidget() == Edit1) {
        key = 0;
        ConfirmTyped();
    }
}

void TFormInputPasswd::ConfirmTyped()
{
    if (checkMode_ != 1) {
        Edit1->clear();
        SetConfirmed(true);
        SetModalResult(mrOk);
        return;
    }

    // Take the text out of the box first, so this copy is the only one left to wipe.
    QString typed = Edit1->text();
    Edit1->clear();
    QByteArray utf8 = typed.toUtf8();
    if (!typed.isEmpty())
        Wipe(typed.data(), static_cast<std::size_t>(typed.size()) * sizeof(QChar));
    std::string secret = plat::Utf8ToCp950(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    if (!utf8.isEmpty())
        Wipe(utf8.data(), static_cast<std::size_t>(utf8.size()));

    // Without a login account there is nothing to confirm against: refused.
    const void* first = brokerlink::OrderFirstAccount ? brokerlink::OrderFirstAccount() : nullptr;
    const bool match =
        first && SameSecret(secret, static_cast<const char*>(first) + kLoginPassword, kLoginPasswordWidth);
    Wipe(secret.data(), secret.size());

    if (match) {
        SetConfirmed(true);
        SetModalResult(mrOk);
        return;
    }
    MessageBox(Handle(), kWrongText, kWrongCaption, MB_OK | MB_TOPMOST);
    Edit1->clear();
    Edit1->setFocus();
}

bool InputOrderPassword(const std::string& caption, std::uint8_t checkMode)
{
    if (!FormInputPasswd) {
        FormInputPasswd = new TFormInputPasswd(Application);
        FormInputPasswd->AfterConstruction();
    }
    TFormInputPasswd* form = FormInputPasswd;
    // Already asking (an order sent from inside the open dialog's loop): that answer is not this one.
    if (form->Modal())
        return false;
    form->SetCaption(caption.empty() ? kDefaultCaption : caption);
    form->SetCheckMode(checkMode);
    form->Edit1->clear();
    form->SetConfirmed(false);
    QPointer<TFormInputPasswd> alive(form);
    form->ShowModal();
    return alive && alive->Confirmed();
}
