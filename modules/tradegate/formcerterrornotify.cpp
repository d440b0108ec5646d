#include "modules/tradegate/formcerterrornotify.h"

#include "modules/tradegate/orderloginrules.h"
#include "platform/core/debugoutput.h"
#include "platform/core/timers.h"
#include "platform/ui/desktopstate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QPointer<TFormCertErrorNotify> current;

} // namespace

TFormCertErrorNotify* TFormCertErrorNotify::Current()
{
    return current;
}

TFormCertErrorNotify::TFormCertErrorNotify(TComponent* owner, std::string downloadPage)
    : TForm(owner), downloadPage_(std::move(downloadPage))
{
    SetName("FormCertErrorNotify");
    SetCaption("憑證錯誤");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    resize(724, 311);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    LabelNotice = new QLabel(this);
    LabelNotice->setObjectName("LabelNotice");
    LabelNotice->setWordWrap(true);
    QFont noticeFont = font();
    noticeFont.setFamily(QStringLiteral("細明體"));
    noticeFont.setPixelSize(19);
    noticeFont.setBold(true);
    LabelNotice->setFont(noticeFont);
    LabelNotice->setStyleSheet(QStringLiteral("color: red;"));
    MemoCertError = new QPlainTextEdit(this);
    MemoCertError->setObjectName("MemoCertError");
    MemoCertError->setReadOnly(true);
    MemoCertError->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoCertError->setFocusPolicy(Qt::NoFocus);
    auto* bevel = new QFrame(this);
    bevel->setObjectName("Bevel1");
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    ButtonCertManage = new QPushButton(QStringLiteral("憑證專區"), this);
    ButtonCertManage->setObjectName("ButtonCertManage");
    ButtonRelogin = new QPushButton(QStringLiteral("重新登入"), this);
    ButtonRelogin->setObjectName("ButtonRelogin");
    ButtonExit = new QPushButton(QStringLiteral("關閉離開"), this);
    ButtonExit->setObjectName("ButtonExit");
    QFont buttonFont = font();
    buttonFont.setFamily(QStringLiteral("細明體"));
    buttonFont.setPixelSize(16);
    buttonFont.setBold(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {ButtonCertManage, ButtonRelogin, ButtonExit}) {
        button->setFont(buttonFont);
        button->setMinimumSize(150, 34);
        buttons->addWidget(button);
    }
    column->addWidget(LabelNotice);
    column->addWidget(MemoCertError, 1);
    column->addWidget(bevel);
    column->addLayout(buttons);
    QObject::connect(ButtonCertManage, &QPushButton::clicked, this, [this] { ButtonCertManageClick(); });
    QObject::connect(ButtonRelogin, &QPushButton::clicked, this, [this] { ButtonReloginClick(); });
    QObject::connect(ButtonExit, &QPushButton::clicked, this, [this] { ButtonExitClick(); });
    OnClose = [](TCloseAction& action) { action = caFree; };

    // FormCreate.
    FOnCommand = nullptr;
    FCountDown = 99;
    LabelNotice->setText(
        QStringLiteral("親愛的客戶您好，提醒您：\r\n  為維護您的交易安全，需持有電子憑證方可登入使用；\r\n"
                       "請先至\"憑證專區\"進行憑證申請。或關閉程式後重新匯入有效憑證。"));
    ButtonExit->setDefault(true);
    ButtonExit->setFocus();
    current = this;
    SetTimer(Handle(), CountDownTimerId, 1000);
}

TFormCertErrorNotify::~TFormCertErrorNotify()
{
    KillTimer(Handle(), CountDownTimerId);
    if (current == this)
        current = nullptr;
}

void TFormCertErrorNotify::ShowNotice(const std::string& message)
{
    MemoCertError->clear();
    // The server's text comes with Windows line ends, and often one at its end.
    QString text = QString::fromStdString(message);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (text.endsWith('\n'))
        text.chop(1);
    MemoCertError->appendPlainText(text);
    MemoCertError->appendPlainText(QStringLiteral("電腦中無有效憑證。請點選「憑證專區」，申請憑證。"));
    Show();
    raise();
}

void TFormCertErrorNotify::CloseWith(const char* command)
{
    // The callback outlives the form, which frees itself on closing.
    const std::function<void(const std::string&)> onCommand = FOnCommand;
    KillTimer(Handle(), CountDownTimerId);
    Close();
    if (onCommand && command)
        onCommand(command);
}

void TFormCertErrorNotify::ButtonCertManageClick()
{
    if (!downloadPage_.empty()) {
        if (ordergate::IsWebAddress(downloadPage_))
            plat::OpenUrl(downloadPage_);
        else
            OutputDebugString(("<TradeGate.dll><Refused address><" + downloadPage_ + ">").c_str());
    }
    CloseWith("LoginAgain");
}

void TFormCertErrorNotify::ButtonReloginClick()
{
    CloseWith("LoginAgain");
}

void TFormCertErrorNotify::ButtonExitClick()
{
    CloseWith("CloseApp");
}

LRESULT TFormCertErrorNotify::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_TIMER || wParam != CountDownTimerId)
        return TForm::WndProc(msg, wParam, lParam);
    raise();
    ButtonExit->setText(QString::fromStdString(ordergate::FillChecked("關閉離開(%02d秒)", FCountDown)));
    --FCountDown;
    if (FCountDown < 0)
        ButtonExitClick();
    return 0;
}
