// The "Order Log" console of the kernel: opening and closing it with its remembered bounds, the
// echo of every sent and received body, and bodies typed into its input pane.
#include "order/brokerlink/orderkernel.h"

#include "platform/core/messages.h"

#include <QtCore/QCoreApplication>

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
    QCoreApplication* application = QCoreApplication::instance();
    if (consoleForm_ || !application || !application->inherits("QApplication") || !plat::IsGuiThread())
        return;
    // The console is the window library's; without it the console stays closed.
    const TBrokerWindowTable* windows = orderwindows::Windows("the order log console");
    if (!windows)
        return;
    consoleCalls_.kernel = this;
    consoleCalls_.SendCommand = [](void* kernel, const char* body) {
        static_cast<TOrderKernel*>(kernel)->SendCommand(body, nullptr, true);
    };
    consoleCalls_.QueueReceivedBody = [](void* kernel, const char* body, std::size_t length) {
        return static_cast<TOrderKernel*>(kernel)->QueueReceivedBody(std::string(body, length)) ? 1 : 0;
    };
    std::shared_ptr<TOrderLogQueue> queue;
    void* form =
        windows->CreateConsole(&consoleCalls_, &queue, console_.Left, console_.Top, console_.Right - console_.Left,
                               console_.Bottom - console_.Top, console_.Selftest ? 1 : 0);
    if (!form)
        return;
    consoleForm_ = form;
    consoleWindows_ = windows;
    {
        std::lock_guard lock(consoleMutex_);
        consoleQueue_ = std::move(queue);
        consoleWindow_ = windows->ConsoleHandle(form);
    }
    consoleOpen_ = true;
    windows->ShowConsole(form);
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
    std::int32_t bounds[4] = {};
    consoleWindows_->ConsoleBounds(consoleForm_, bounds);
    console_.Left = bounds[0];
    console_.Top = bounds[1];
    console_.Right = bounds[2];
    console_.Bottom = bounds[3];
    void* form = nullptr;
    std::swap(form, consoleForm_);
    consoleWindows_->DestroyConsole(form);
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
        orderwindows::Echo(*queue, window, direction, body, length);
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
