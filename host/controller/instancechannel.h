// The single-instance rule: the first DeskHost of a user holds a per-user lock named after the
// instance name and listens on a local socket beside it; a second start finds the lock taken,
// asks the first to come forward and ends. The socket accepts two requests, and only from a
// process of the same user: "come forward", and the post of the uploader's completion message to
// one of the host's existing windows (Uplifter, a program of its own, reports to the windows its
// command names this way; common/base/instancename.h).
#pragma once

#include "platform/core/namedobjects.h"
#include "platform/core/wintypes.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <sys/types.h>

class QSocketNotifier;

class TInstanceChannel {
public:
    static constexpr std::string_view ComeForwardRequest = "VANTORO COME FORWARD\n";

    explicit TInstanceChannel(const std::string& instanceName);
    ~TInstanceChannel();
    TInstanceChannel(const TInstanceChannel&) = delete;
    TInstanceChannel& operator=(const TInstanceChannel&) = delete;

    // True when this process is the first instance (it holds the lock now). Where no per-user
    // lock can be made at all, every start counts as the first.
    bool Claim();
    // From a second instance: asks the first to come forward, retrying for a while in case it is
    // still starting. False when it could not be reached. Needs no application object.
    bool NotifyFirst(int attempts = 40);
    // In the first instance (GUI thread, after the application object exists): every accepted
    // request calls onComeForward.
    bool Listen(std::function<void()> onComeForward);

    std::string SocketPath() const;
    // Whether a connection's bytes and peer make an acceptable request.
    static bool AcceptRequest(uid_t peerUid, uid_t ownUid, std::string_view bytes);
    // Whether they make an acceptable post request, and its window and parameters. The window
    // must exist in this process.
    static bool AcceptPostRequest(uid_t peerUid, uid_t ownUid, std::string_view bytes, HWND& target, WPARAM& wParam,
                                  LPARAM& lParam);

private:
    struct TConnection;
    void AcceptPending();
    void ReadFrom(TConnection* connection);
    void Drop(TConnection* connection);

    plat::SingleInstanceLock FLock;
    // The listening socket (a Unix socket of its own rather than Qt Network's local server, a
    // library the start would otherwise load for it alone) and the connections being read.
    int FListenFd = -1;
    std::string FListenPath;
    std::unique_ptr<QSocketNotifier> FNotifier;
    std::vector<std::unique_ptr<TConnection>> FConnections;
    std::function<void()> FOnComeForward;
};
