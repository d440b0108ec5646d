// BrokerLinkWindows.so: BrokerLink's windows and message boxes behind the table of
// order/brokerlink/brokerlinkwindows.h.
#include "common/bindings/bindingmacros.h"
#include "order/brokerlink/brokerlinkwindows.h"
#include "order/brokerlink/windows/formcertfile.h"
#include "order/brokerlink/windows/formordercommand.h"
#include "platform/core/messages.h"
#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

#include <string>

static_assert(orderwindows::BoxOk == MB_OK && orderwindows::BoxOkCancel == MB_OKCANCEL &&
              orderwindows::BoxIconError == MB_ICONERROR && orderwindows::BoxIconInformation == MB_ICONINFORMATION &&
              orderwindows::BoxTopmost == MB_TOPMOST && orderwindows::BoxResultOk == IDOK);

namespace {

bool HaveWidgets()
{
    return QCoreApplication::instance() && QCoreApplication::instance()->inherits("QApplication");
}

TFormOrderCommand* Console(void* console)
{
    return static_cast<TFormOrderCommand*>(console);
}

void* CreateConsole(const TOrderConsoleCalls* calls, std::shared_ptr<TOrderLogQueue>* queue, int left, int top,
                    int width, int height, int selftest)
{
    if (!HaveWidgets() || !plat::IsGuiThread())
        return nullptr;
    TFormOrderCommand* form = CreateForm<TFormOrderCommand>(nullptr, calls, queue ? *queue : nullptr);
    form->SetBounds(left, top, width, height);
    form->SetSelftest(selftest != 0);
    if (queue)
        *queue = form->Queue();
    return form;
}

HWND ConsoleHandle(void* console)
{
    return Console(console)->Handle();
}

void ShowConsole(void* console)
{
    Console(console)->Show();
}

void ConsoleBounds(void* console, std::int32_t* bounds)
{
    const TRect r = Console(console)->BoundsRect();
    bounds[0] = r.Left;
    bounds[1] = r.Top;
    bounds[2] = r.Right;
    bounds[3] = r.Bottom;
}

void DestroyConsole(void* console)
{
    // Widgets go on the GUI thread, and only while the application still runs.
    if (!console || !HaveWidgets())
        return;
    if (plat::IsGuiThread())
        delete Console(console);
    else
        Console(console)->deleteLater();
}

void* CreateCertDialog(const TCertFormServices* services)
{
    if (!QCoreApplication::instance())
        return nullptr;
    return new TFormCertFile(nullptr, services ? *services : TCertFormServices{});
}

int ShowCertDialog(void* dialog, TCertDialogSigner* signer, records::AccountRecord* account,
                   const std::vector<records::AccountRecord*>* accounts, int verify, int reopen)
{
    auto* form = static_cast<TFormCertFile*>(dialog);
    if (!form || !signer)
        return 0;
    form->SetRootPath(signer->RootFolder());
    form->SetSigner(signer);
    form->SetAccounts(account, accounts, verify != 0);
    form->ShowForLibrary(signer->LibType(), reopen != 0);
    return form->Result() ? 1 : 0;
}

void DestroyCertDialog(void* dialog)
{
    delete static_cast<TFormCertFile*>(dialog);
}

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT flags)
{
    return ::MessageBox(owner, text, caption, flags);
}

int CloseMessageBoxes(const char* captionPart)
{
    if (!captionPart)
        return 0;
    int closed = 0;
    for (const plat::MessageBoxInfo& box : plat::OpenMessageBoxes())
        if (box.caption.find(captionPart) != std::string::npos) {
            const int result = plat::MessageBoxCloseResult(box.flags);
            closed += plat::CloseMessageBox(box.id, result ? result : IDOK) ? 1 : 0;
        }
    return closed;
}

int OpenUrl(const char* address)
{
    if (!address)
        return 0;
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode)) ? 1 : 0;
}

const TBrokerWindowTable g_table = {CreateConsole,  ConsoleHandle,     ShowConsole,    ConsoleBounds,
                                    DestroyConsole, CreateCertDialog,  ShowCertDialog, DestroyCertDialog,
                                    ShowMessageBox, CloseMessageBoxes, OpenUrl};

} // namespace

VN_MODULE_API const TBrokerWindowTable* BrokerLinkWindowTable(std::uint32_t version)
{
    return version == BrokerWindowTableVersion ? &g_table : nullptr;
}
