// TFormQuoteCommand: PriceLink's diagnostic window "Quote Log". It lists every frame the library
// sends (the heartbeat only refreshes the connection label), the last quote notification of each
// kind, the bytes received per format and per format-9 subtype, the receive rate and the time
// online, and it replays a saved capture of received bytes through the normal receive path.
//
// It lives in PriceLink's window library: the kernel makes it through the window table
// (quote/quotewindows.h) on the first show and destroys it on hide (SetLogView), and the window
// reads the kernel only through the calls the kernel gives it. Sent frames come from the
// kernel's sending thread through QueueSentFrame, under the pending lock "RTQCMD_LOGDATA";
// everything else runs on the GUI thread. Its one-second timer is the platform's, so it follows
// the installed clock.
#pragma once

#include "platform/core/namedlock.h"
#include "platform/core/winmessages.h"
#include "platform/ui/form.h"
#include "quote/quotewindows.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// The average received bytes per sample over a window of cumulative totals.
class TAverageFlow {
public:
    explicit TAverageFlow(std::int32_t window) : window_(window) { }
    // A total of 0 (disconnected) starts over.
    void Add(std::int64_t total);
    void Reset();
    double Average() const { return average_; }
    std::size_t Samples() const { return samples_.size(); }

private:
    std::int32_t window_;
    double average_ = 0;
    std::deque<std::int64_t> samples_; // oldest first
};

class TFormQuoteCommand : public TForm {
public:
    static constexpr UINT WM_SENTFRAMES = WM_USER + 1;
    static constexpr UINT_PTR FlowTimerId = 1;
    static constexpr int CounterRows = 20;

    // calls: the kernel's (null: a window of no kernel, whose counters stay at zero).
    explicit TFormQuoteCommand(const TQuoteConsoleCalls* calls);
    ~TFormQuoteCommand() override;

    // The sending thread: a copy of the frame joins the pending list (dropped when the lock
    // cannot be had) and the window is told.
    void QueueSentFrame(std::int32_t kind, const std::uint8_t* bytes, std::int32_t length);

    // Decimal text with "," between groups of three digits; "--" for 0.
    static std::string GroupedNumber(std::int64_t value);

    // The replay's file chooser (the "*.log" open dialog); tests answer it. Empty: cancelled.
    std::function<std::string()> ChooseReplayFile;

    void ButtonClearSendClick();
    void ButtonReplayRowDataClick();

    // Controls, by their names.
    QLabel* LabelSendInfo = nullptr;
    QLabel* LabelConnDetect = nullptr;
    QListWidget* ListBox2 = nullptr; // sent frames
    QListWidget* ListBox1 = nullptr; // counter rows
    QCheckBox* CheckBoxAutoScroll = nullptr;
    QPushButton* ButtonReplayRowData = nullptr;
    QPushButton* ButtonClearSend = nullptr;
    QLabel* LabelRecvInfo = nullptr;
    QLabel* Label6 = nullptr; // 報價
    QLabel* Label7 = nullptr; // 新聞
    QLabel* Label8 = nullptr; // 時間
    QLabel* Label9 = nullptr; // 登入
    QLabel* Label10 = nullptr; // 其他
    QLabel* LabelRecvBytes = nullptr;
    QLabel* Label15 = nullptr; // bytes this second
    QLabel* Label16 = nullptr; // average of the last 60 seconds
    QLabel* Label17 = nullptr; // total received
    QLabel* Label18 = nullptr; // time online

    const TAverageFlow& Flow() const { return flow_; }
    // The kernel destroys the window: it is not told.
    void DetachFromKernel() { tellKernel_ = false; }
    bool Online() const { return online_ != 0; }

protected:
    void DoCreate() override;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    struct TSentFrame {
        std::int32_t Kind;
        std::vector<std::uint8_t> Bytes;
    };

    void BuildControls();
    void ShowNotice(WPARAM wParam, LPARAM lParam);
    void ShowSentFrame(const std::vector<std::uint8_t>& bytes);
    void UpdateFlow();
    void UpdateOnlineTime();
    void SetCounterRow(int row, const std::string& text);
    std::uint32_t FormatBytes(int format) const;
    std::uint32_t Format9Bytes(int subtype) const;
    std::string RenderFrame(const std::vector<std::uint8_t>& bytes) const;

    TQuoteConsoleCalls calls_{};
    // Whether the kernel is told of the window's end: not when the kernel itself destroys it.
    bool tellKernel_ = true;
    TNamedLock pendingLock_{"RTQCMD_LOGDATA"};
    std::vector<TSentFrame> pending_; // under pendingLock_
    std::uint8_t online_ = 0;
    double connectTime_ = 0;
    int sentLines_ = 0;
    TAverageFlow flow_{60};
    std::int64_t previousTotal_ = 0;
};
