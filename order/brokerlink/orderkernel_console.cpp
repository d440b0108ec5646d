// The "Order Log" console of the kernel: opening and closing it with its remembered bounds, the
// echo of every sent and received body, and bodies typed into its input pane.
#include "order/brokerlink/formordercommand.h"
#include "order/brokerlink/orderkernel.h"

#include "platform/core/messages.h"
#include "platform/ui/uitypes.h"

#include <QtWidgets/QApplication>

void TOrderKernel::TConsoleDeleter::operator()(TFormOrderCommand* form) const
{
    if (!form)
        return;
    // Widgets go on the GUI thread, and only while the application still runs.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (plat::IsGuiThread())
        delete form;
    else
        form->deleteLater();
}

void TOrderKernel::ShowConsole(bool show)
{
    if (show == console_.Enabled)
        return;
    console_.Enabled = show;
    if (show)
        OpenConsole();
    else
        CloseConsole();
}

void TOrderKernel::OpenConsole()
{
    if (consoleForm_ || !qobject_cast<QApplication*>(QCoreApplication::instance()) || !plat::IsGuiThread())
        return;
    consoleForm_.reset(CreateForm<TFormOrderCommand>(nullptr, this));
    TFormOrderCommand* form = consoleForm_.get();
    form->SetBounds(console_.Left, console_.Top, console_.Right - console_.Left, console_.Bottom - console_.Top);
    form->SetSelftest(console_.Selftest);
    {
        std::lock_guard lock(consoleMutex_);
        consoleQueue_ = form->Queue();
        consoleWindow_ = form->Handle();
    }
    consoleOpen_ = true;
    form->Show();
}

void TOrderKernel::CloseConsole()
{
    consoleOpen_ = false;
    {
        std::lock_guard lock(consoleMutex_);
        consoleQueue_.reset();
        consoleWindow_ = 0;
    }
    if (!consoleForm_)
        return;
    const TRect r = consoleForm_->BoundsRect();
    console_.Left = r.Left;
    console_.Top = r.Top;
    console_.Right = r.Right;
    console_.Bottom = r.Bottom;
    consoleForm_.reset();
}

void TOrderKernel::EchoToConsole(std::int32_t direction, const char* body, std::size_t length)
{
    if (!consoleOpen_.load(std::memory_order_relaxed))
        return;
    std::shared_ptr<TOrderLogQueue> queue;
    HWND window = 0;
    {
        std::lock_guard lock(consoleMutex_);
        queue = consoleQueue_;
        window = consoleWindow_;
    }
    if (queue)
        TFormOrderCommand::Echo(*queue, window, direction, body, length);
}

bool TOrderKernel::QueueReceivedBody(const std::string& body)
{
    // Queued as the unpack thread queues a received body, so the process thread alone parses;
    // the GUI thread never waits for room.
    if (body.empty())
        return false;
    TBodyItem item;
    item.body.reserve(body.size() + 1);
    item.body.assign(body.begin(), body.end());
    item.body.push_back('\0');
    if (!bodyQueue_.Push(std::move(item)))
        return false;
    if (!bodyWake_.exchange(true) && !PostToThread(thProc, "OrderProc_01", 0, 0, ordermsg::FixBody)) {
        bodyWake_ = false;
        return false;
    }
    return true;
}
