// TFormOrderCommand: BrokerLink's "Order Log" console. While it is open it shows every body of the
// order link, received ones in the middle pane and sent ones in the bottom pane, one numbered line
// each. Two panels stay hidden until Insert is held down (or pressed once in self-test mode): an
// input pane whose lines are handled as if the server had sent them, and a command line that
// sends a typed body, with a button that restores a scrambled body for reading.
//
// It lives in BrokerLink's window library: the kernel makes it through the window table
// (order/brokerlink/brokerlinkwindows.h) and reaches it only through that table. The kernel's
// echo (any thread) appends to the console's queue under the named lock "ORDCMD_LOGDATA" and
// posts WM_ORDERLOGDATA to the console; the console drains the queue on the GUI thread. The
// queue is shared, so an echo that races the console's end only fills a queue that nobody reads
// any more.
#pragma once

#include "order/brokerlink/brokerlinkwindows.h"
#include "platform/core/lockedqueue.h"
#include "platform/core/winmessages.h"
#include "platform/ui/form.h"

#include <cstdint>
#include <memory>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QSplitterHandle;

class TFormOrderCommand : public TForm {
public:
    static constexpr const char* QueueLockName = OrderLogQueueLockName;
    // Held-down Insert presses past this count reveal the hidden panels.
    static constexpr int RevealRepeats = 50;

    // The plain form (no kernel: the command line and the input pane do nothing).
    explicit TFormOrderCommand(TComponent* owner);
    // calls: the kernel's; queue: the one the kernel's echo fills (null: a queue of its own).
    TFormOrderCommand(TComponent* owner, const TOrderConsoleCalls* calls,
                      std::shared_ptr<TOrderLogQueue> queue = nullptr);
    ~TFormOrderCommand() override;

    QSplitter* Panel1 = nullptr; // Memo3, Memo1 and Memo2 with the splitters between them
    QPlainTextEdit* Memo3 = nullptr; // the input pane (hidden)
    QPlainTextEdit* Memo1 = nullptr; // received bodies
    QPlainTextEdit* Memo2 = nullptr; // sent bodies
    QWidget* PanelEditCommand = nullptr; // hidden
    QLineEdit* EditCommand = nullptr;
    QPushButton* Button3 = nullptr; // "Decode"
    QPushButton* Button2 = nullptr; // "Filter 8-8" / "No Filter"
    QPushButton* btnClear = nullptr;
    // Splitter2 lies between Memo3 and Memo1, Splitter1 between Memo1 and Memo2.
    QSplitterHandle* Splitter1() const;
    QSplitterHandle* Splitter2() const;

    const std::shared_ptr<TOrderLogQueue>& Queue() const { return queue_; }
    // Appends an echoed body and posts WM_ORDERLOGDATA (any thread); false when the lock failed.
    static bool Echo(TOrderLogQueue& queue, HWND console, std::int32_t direction, const char* body, std::size_t length)
    {
        return orderwindows::Echo(queue, console, direction, body, length);
    }

    bool Filtered() const { return filter_; }
    bool Selftest() const { return selftest_; }
    void SetSelftest(bool on) { selftest_ = on; }
    // The heights of Memo3, Memo1 and Memo2 as fractions of Panel1's height.
    double Fraction(int memo) const { return fractions_[memo]; }
    bool Revealed() const;

    // Handlers.
    void Button2Click();
    void btnClearClick();
    void Button3Click();
    void EditCommandEnter();
    void Memo3Enter();
    void FormShortCut(WORD key, TShiftState shift, bool& handled);
    void Panel1Resize();
    void SplitterMoved();
    void PanelEditCommandResize();

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    class KeyWatch;
    void Build();
    // Takes every queued item and writes the shown ones (message WM_ORDERLOGDATA).
    void DrainQueue();
    void RevealPanels();

    TOrderConsoleCalls calls_{};
    std::shared_ptr<TOrderLogQueue> queue_;
    bool filter_ = false;
    bool selftest_ = false;
    bool insertRepeat_ = false; // the last Insert press was an auto-repeat
    int insertCount_ = 0;
    double fractions_[3] = {0.25, 0.4, 0.35};
    int lines_[2] = {0, 0}; // lines written to Memo1 and Memo2
};
