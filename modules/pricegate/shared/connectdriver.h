// TConnectDriver: runs one connect of a server link's connection manager on a one-shot worker
// thread (the server-link build of THandleThread) and reports to the log-in dialog by posting
// WM_LINKCONNECTED or WM_LINKCONNECTFAILED. A cancel counter, read before and after the connect
// under a lock, keeps a cancelled attempt from reporting. The thread never outlives the driver:
// destroying it counts a cancel, runs the owner's cancel action (which closes the socket so the
// blocking connect returns) and waits for the thread.
#pragma once

#include "modules/pricegate/shared/loginrules.h"
#include "platform/core/wintypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class TConnectManager;
class THostInfo;
class THandleThread;

// Posted by the connect thread to the dialog: the socket connected, or the connect failed.
inline constexpr UINT WM_LINKCONNECTED = 0x812F;
inline constexpr UINT WM_LINKCONNECTFAILED = 0x8130;

class TConnectDriver {
public:
    // What the next connect uses (kept by the dialog for reconnects).
    struct TRequest {
        logingate::TConnectKind Kind = logingate::ckAuto;
        THostInfo* Entry = nullptr; // ckEntry
        std::string TypedHost; // ckTyped; nothing is tried when empty
        std::uint16_t TypedPort = 1660;

        // Whether the attempt takes its server from the host list.
        bool UsesHostList() const
        {
            return Kind == logingate::ckAuto || (Kind == logingate::ckEntry && !Entry) ||
                (Kind == logingate::ckTyped && TypedHost.empty());
        }
    };

    TConnectDriver();
    // Cancels a running connect (CountCancel, then OnCancel) and waits for its thread.
    ~TConnectDriver();
    TConnectDriver(const TConnectDriver&) = delete;
    TConnectDriver& operator=(const TConnectDriver&) = delete;

    // Starts the connect on a new worker thread. False (nothing started) without a manager or
    // while an attempt that was not cancelled still runs; a cancelled one is waited for first.
    bool Start(TConnectManager* manager, const TRequest& request, HWND target);
    // Counts a cancel: the running attempt, if any, posts nothing. The caller closes the link.
    void CountCancel();
    std::uint32_t CancelCount() const;
    // True while the connect thread has not ended.
    bool Running() const;
    // True while an attempt is under way: started, not cancelled and not yet reported. Its thread
    // ends a moment after it reports; a start in that moment waits for it.
    bool Attempting() const;

    // Run by the destructor after counting a cancel while a connect runs: closes the link's
    // socket (the quote link's Disconnect).
    std::function<void()> OnCancel;
    // Run on the connect thread after it has posted its report (a test holds the thread there).
    std::function<void()> AfterReport;

private:
    std::uint32_t startCancelCount_ = 0; // the cancel count when the last attempt started
    static void Connect(TConnectManager* manager, const TRequest& request);

    mutable std::mutex cancelLock_;
    std::uint32_t cancelCount_ = 0; // guarded by cancelLock_
    bool reported_ = true; // the last attempt has posted its report; guarded by cancelLock_
    std::unique_ptr<THandleThread> thread_;
};
