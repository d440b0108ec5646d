#include "order/bookkeep/formbrowser.h"

#include "platform/ui/screen.h"
#include "platform/ui/wincontrol.h"
#include "platform/web/webview.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

namespace orderpages {

TFormBrowser::TFormBrowser(TComponent* owner, TOrderMsgReceiver* receiver) : TForm(owner), receiver_(receiver)
{
    SetName("FormBrowser");
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    resize(588, 431);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    WebBrowser1 = new plat::TWebView(this);
    WebBrowser1->setObjectName("WebBrowser1");
    layout->addWidget(WebBrowser1);
    // The broker's pages offer no context menu, on every document they load.
    WebBrowser1->OnContextMenu = [](const QPoint&) { return true; };
    WebBrowser1->OnDocumentComplete = [this](const std::string&, bool) {
        WebBrowser1->OnContextMenu = [](const QPoint&) { return true; };
    };
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    QObject::connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    const TRect area = Screen->Monitors(0).BoundsRect;
    move(area.Left + (area.Width() - 588) / 2, area.Top + (area.Height() - 431) / 2);
    OnClose = [](TCloseAction& action) { action = caFree; };
    pages_.Load();
}

TFormBrowser::~TFormBrowser()
{
    Timer1->stop();
}

void TFormBrowser::MakeFree()
{
    // A window of its own: a sizeable frame with the system menu, minimise and maximise.
    if (Parent())
        SetParent(nullptr);
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    sizeable_ = true;
    const TRect area = Screen->Monitors(0).BoundsRect;
    move(area.Left + (area.Width() - width()) / 2, area.Top + (area.Height() - height()) / 2);
}

bool TFormBrowser::OpenPageForAccount(records::AccountRecord* account, int kind)
{
    if (kind == 0 && !sizeable_ && !Parent())
        MakeFree();
    const TPage* page = pages_.Page(kind);
    if (!page || page->Address.empty())
        return false;
    SetCaption(page->Title);
    const std::string address = pages_.Address(receiver_, account, kind);
    if (address.empty())
        return false;
    WebBrowser1->Navigate(address);
    Show();
    Timer1->start();
    return true;
}

bool TFormBrowser::OpenPageForPair(records::AccountPairRecord* pair, int kind)
{
    records::AccountRecord* account = AccountOfPair(pair);
    if (Timer1->isActive())
        Timer1->stop();
    return OpenPageForAccount(account, kind);
}

bool TFormBrowser::ShowOrderPage(TComponent*, records::AccountPairRecord* pair, records::AccountRecord* account,
                                 TWinControl* container, int kind, int mode)
{
    if (!pair && !account)
        return false;
    if (container) {
        // The caller's control is one of the platform's widgets, passed by its opaque type.
        auto* widget = reinterpret_cast<QWidget*>(container);
        if (parentWidget() != widget) {
            SetParent(widget);
            setWindowFlags(Qt::Widget);
            plat::SetAlignOf(this, alClient);
        }
        sizeable_ = false;
        if (account)
            OpenPageForAccount(account, kind);
        else
            OpenPageForPair(pair, kind);
        update();
        return true;
    }
    MakeFree();
    if (mode == 4 && account)
        OpenPageForAccount(account, kind);
    else
        OpenPageForPair(pair, kind);
    return true;
}

void TFormBrowser::Timer1Timer()
{
    if (QApplication::activeWindow() != this)
        Show();
    raise();
    activateWindow();
}

void TFormBrowser::changeEvent(QEvent* event)
{
    // Minimised, the page stops coming back to the front.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        Timer1->stop();
    TForm::changeEvent(event);
}

} // namespace orderpages
