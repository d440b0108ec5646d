// TFormLogViewer, "洗價紀錄": the ladder's strategy day logs by day. The month calendar on the left
// marks the days with logs; on the right one tab per log of the chosen day shows its text, and
// today's log follows what the ladder writes through a file watcher, whose thread only posts
// WM_USER+1 to this window. One viewer a module (FormLogViewer); it frees itself when closed.
#pragma once

#include "platform/ui/form.h"

#include <memory>
#include <string>

class QPlainTextEdit;
class TDateLog;
class TFileWatcher;
class TFormLogCalendar;
class TLabel;
class TPageControl;
class TPanel;

class TFormLogViewer : public TForm {
public:
    static constexpr UINT WM_LOGCHANGED = 0x0400 + 1; // WM_USER+1 from the watcher

    // The log folder of the ladders (the log root and the log-in), scanned for day logs.
    TFormLogViewer(TComponent* owner, const std::string& folder);
    explicit TFormLogViewer(TComponent* owner);
    ~TFormLogViewer() override;

    TPanel* PanelLeft = nullptr;
    TPanel* PanelClient = nullptr;
    TLabel* PanelClientTop = nullptr;
    TPageControl* LogPages = nullptr;
    QPlainTextEdit* MemoLog = nullptr;
    TFormLogCalendar* Calendar = nullptr;

    void OpenLog(TForm* ladder, const std::string& caption, const std::string& fileName);
    void RefreshCalendar();
    void ShowDate(TDateLog* log, const std::string& preferred);
    void FollowFile(TFileWatcher* watcher);
    void CalendarSelect(TDateLog* log, const std::string& date);
    void LogPagesChange();

    TDateLog* ShownLog() const { return shown_; }
    std::int64_t ShownBytes() const { return shownBytes_; }
    TFileWatcher* Watcher() const { return watcher_.get(); }
    // The file of the active page, with its folder; empty without one.
    std::string ActiveFile() const;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();

    std::string folder_;
    std::unique_ptr<TFileWatcher> watcher_;
    TDateLog* shown_ = nullptr;
    std::int64_t shownBytes_ = 0;
    std::vector<std::string> pageFiles_;
};

// "日期：yyyy年mm月dd日" of an 8-character date, "日期：--" otherwise.
std::string DateCaption(const std::string& date);

// The module's viewer, null until the first "洗價紀錄" and after it closes.
extern TFormLogViewer* FormLogViewer;
