#include "modules/pricegate/shared/connectdriver.h"

#include "common/net/connectmanager.h"
#include "platform/core/workthread.h"
#include "platform/core/messages.h"

TConnectDriver::TConnectDriver() = default;

TConnectDriver::~TConnectDriver()
{
    if (!thread_)
        return;
    if (!thread_->Finished()) {
        CountCancel();
        if (OnCancel)
            OnCancel();
    }
    // Waits (keeping the calling thread's messages flowing) until the connect has returned.
    thread_->StopBy(stmTerminate);
    thread_.reset();
}

std::uint32_t TConnectDriver::CancelCount() const
{
    std::lock_guard lock(cancelLock_);
    return cancelCount_;
}

void TConnectDriver::CountCancel()
{
    std::lock_guard lock(cancelLock_);
    ++cancelCount_;
}

bool TConnectDriver::Running() const
{
    return thread_ && !thread_->Finished();
}

void TConnectDriver::Connect(TConnectManager* manager, const TRequest& request)
{
    switch (request.Kind) {
    case logingate::ckAuto:
        manager->AutoConnect();
        break;
    case logingate::ckEntry:
        if (request.Entry)
            manager->ManualConnect(request.Entry);
        break;
    case logingate::ckTyped:
        if (!request.TypedHost.empty())
            manager->ConnectTo(request.TypedHost, request.TypedPort);
        break;
    case logingate::ckProxy:
        manager->TransferConnect();
        break;
    }
}

bool TConnectDriver::Start(TConnectManager* manager, const TRequest& request, HWND target)
{
    if (!manager)
        return false;
    if (Running()) {
        // A new log-in right after a cancel: the cancelled attempt's socket is closed and its
        // thread is ending; it is waited for (messages keep flowing) instead of the click being
        // lost. An attempt that still runs uncancelled is not replaced.
        if (CancelCount() == startCancelCount_)
            return false;
        thread_->StopBy(stmTerminate);
    }
    thread_.reset(); // the previous attempt's thread has ended
    startCancelCount_ = CancelCount();
    thread_ = std::make_unique<THandleThread>(THandleThreadBuild::thbServerLink);
    thread_->OnExecute = [this, manager, request, target](void*) {
        const std::uint32_t before = CancelCount();
        Connect(manager, request);
        if (CancelCount() != before)
            return; // cancelled meanwhile: nothing is reported
        PostMessage(target, manager->Connected() ? WM_LINKCONNECTED : WM_LINKCONNECTFAILED, 0, 0);
    };
    return thread_->Start();
}
