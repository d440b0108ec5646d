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

bool TConnectDriver::Attempting() const
{
    if (!Running())
        return false;
    std::lock_guard lock(cancelLock_);
    return !reported_ && cancelCount_ == startCancelCount_;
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
        // thread is ending. A reconnect asked for as the last attempt's report arrives (the
        // count-down that report opened, clicked at once): that thread is ending too. Either is
        // waited for (messages keep flowing) instead of the click being lost. An attempt still
        // under way is not replaced.
        if (Attempting())
            return false;
        thread_->StopBy(stmTerminate);
    }
    thread_.reset(); // the previous attempt's thread has ended
    {
        std::lock_guard lock(cancelLock_);
        startCancelCount_ = cancelCount_;
        reported_ = false;
    }
    thread_ = std::make_unique<THandleThread>(THandleThreadBuild::thbServerLink);
    thread_->OnExecute = [this, manager, request, target](void*) {
        const std::uint32_t before = CancelCount();
        Connect(manager, request);
        {
            // Reported and marked so together: a start that sees the mark may wait for this
            // thread, whose report is already on its way.
            std::lock_guard lock(cancelLock_);
            if (cancelCount_ != before)
                return; // cancelled meanwhile: nothing is reported
            PostMessage(target, manager->Connected() ? WM_LINKCONNECTED : WM_LINKCONNECTFAILED, 0, 0);
            reported_ = true;
        }
        if (AfterReport)
            AfterReport();
    };
    return thread_->Start();
}
