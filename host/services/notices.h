// The host's notice registries (pop-up windows, view changes, idleness, the host's own hot-key
// receivers) and the symbol-link relay: the host's side of window links, which queues the links
// that arrive while another is being delivered and stops link loops.
#pragma once

#include "common/bindings/bindingtypes.h"
#include "host/frames/hotkeys.h"
#include "platform/core/wintypes.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class TComponent;
class TForm;
class TSyncList;
struct TSyncLinkRecord;
namespace deskapi {
struct THotkeyRegistration;
struct TIdleRegistration;
} // namespace deskapi

// Language texts of the link-loop report.
inline constexpr int LinkLoopText = 20502;
inline constexpr int LinkLoopTitleText = 32203;

// Writes a line to the host's debug text (or straight to the debug output before it exists).
void HostTrace(const std::string& text);

class THostNotices {
public:
    // controller: the window that linked windows pull their items from.
    explicit THostNotices(HWND controller);
    ~THostNotices();
    THostNotices(const THostNotices&) = delete;
    THostNotices& operator=(const THostNotices&) = delete;

    // Pop-up window and view-changed notices (0x842F, 0x8430): a record registers or replaces the
    // key's entry, null removes it.
    void SetPopupNotice(void* key, const TPopupFormNoticeRecord* record);
    void SetViewChangedNotice(void* key, const TViewChangedRecord* record);
    // HM_POPUPNOTICE: operation 0 inserted, 1 removed, 2 moved among the pop-up windows.
    void NotifyPopup(TComponent* component, BYTE operation);
    void NotifyViewChanged(TForm* frame, void* viewItem);
    int PopupNoticeCount() const { return static_cast<int>(FPopup.size()); }
    int ViewChangedNoticeCount() const { return static_cast<int>(FViewChanged.size()); }

    // 0x8441: 0 added, 1 enabled again, 2 refused (no callback), with null 0 disabled, 3 unknown.
    int SetIdleNotice(void* key, const deskapi::TIdleRegistration* record);
    // The idle part of the one-second utility timer; idleSeconds is the controller's counter
    // (reset to 0 by every input message).
    void IdleTick(std::int32_t& idleSeconds);
    int IdleNoticeCount() const { return static_cast<int>(FIdle.size()); }

    // 0x8440 for a receiver outside every frame.
    LRESULT SetHostHotkeyNotice(TComponent* receiver, const deskapi::THotkeyRegistration* record);
    THotkeyPreviewer& HostReceivers() { return FHostReceivers; }

    // 0x87D1 and 0x87D0.
    void Relay(const TSyncLinkRecord* record);
    LRESULT Pull(WPARAM request, LPARAM index) const;
    const TSyncList& LinkList() const { return *FLinkList; }
    bool Busy() const { return FBusy; }

private:
    struct TNoticeEntry {
        void* Key;
        void* Callback;
        void* Data;
    };
    struct TIdleEntry {
        std::uint8_t Disabled = 0;
        std::int32_t Elapsed = 0;
        void* Key = nullptr;
        std::int32_t Seconds = 0;
        TIdleNoticeProc Callback = nullptr;
        void* Data = nullptr;
    };
    struct TQueuedLink;

    static void SetNotice(std::vector<TNoticeEntry>& list, void* key, void* callback, void* data, bool remove);
    bool IsLoop(const TSyncLinkRecord& record) const;
    void ReportLoop(const TSyncLinkRecord& record);
    void Deliver(TQueuedLink& link);

    HWND FController;
    std::vector<TNoticeEntry> FPopup;
    std::vector<TNoticeEntry> FViewChanged;
    std::vector<TIdleEntry> FIdle;
    THotkeyPreviewer FHostReceivers;

    std::deque<std::unique_ptr<TQueuedLink>> FQueue;
    bool FBusy = false;
    const TQueuedLink* FDelivered = nullptr;
    bool FLoopShown = false;
    std::unique_ptr<TSyncList> FLinkList;
};
