/*
 * Shows the log files of one day as tabs and keeps the text of the open one current. A day picked
 * in the calendar, or a call of OpenLog, leads to ShowDate, which rebuilds the tabs and pageFiles_
 * in step, and on to LogPagesChange, which loads the active file and keeps its length in
 * shownBytes_. For a day marked Today it also starts the watcher, whose callback posts a message
 * that WndProc hands to FollowFile. There the file's length is compared with shownBytes_ to append
 * the new part or load everything again.
 */
#include "modules/ladderpro/formlogviewer.h"

#include "modules/ladderpro/filewatcher.h"
#include "modules/ladderpro/formlogcalendar.h"
#include "modules/ladderpro/laddermodule.h"

#include "platform/core/fileutils.h"
#include "platform/core/messages.h"
#include "platform/ui/label.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/panel.h"

#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabBar>
#include <QtGui/QTextCursor>

#include <fstream>
#include <iterator>

TFormLogViewer* FormLogViewer = nullptr;

namespace {

// Returns the bytes from offset to the end, but reports the whole file's length in size: a
// 500-byte file read from 480 gives 20 bytes and size 500. An offset past the end restarts at 0; a
// file that does not open gives an empty string and size 0.
std::string ReadFrom(const std::string& path, std::int64_t offset, std::int64_t& size)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        size = 0;
        return {};
    }
    in.seekg(0, std::ios::end);
    size = static_cast<std::int64_t>(in.tellg());
    if (offset > size)
        offset = 0;
    in.seekg(offset);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

std::string DateCaption(const std::string& date)
{
    // Only the length is checked, not that the characters are digits: "20240315" gives
    // "日期：2024年03月15日".
    if (date.size() != 8)
        return "日期：--";
    return "日期：" + date.substr(0, 4) + "年" + date.substr(4, 2) + "月" + date.substr(6, 2) + "日";
}

TFormLogViewer::TFormLogViewer(TComponent* owner) : TFormLogViewer(owner, std::string()) { }

TFormLogViewer::TFormLogViewer(TComponent* owner, const std::string& folder) : TForm(owner), folder_(folder)
{
    // Without a folder the viewer takes that of the current log-in; the log-in name that comes
    // back with it is not needed here.
    if (folder_.empty()) {
        std::string login;
        folder_ = ladderpro::LogFolderForLogin(login);
    }
    SetName("FormLogViewer");
    TForm::SetCaption("策略搶價 - 洗價紀錄");
    setWindowFlags(Qt::Window);
    resize(900, 560);
    PanelLeft = new TPanel(this, this);
    PanelLeft->SetName("PanelLeft");
    PanelClient = new TPanel(this, this);
    PanelClient->SetName("PanelClient");
    PanelClientTop = new TLabel(this, PanelClient);
    PanelClientTop->SetName("PanelClientTop");
    PanelClientTop->SetCaption("日期：--");
    LogPages = new TPageControl(this, PanelClient);
    LogPages->SetName("LogPages");
    MemoLog = new QPlainTextEdit(PanelClient);
    MemoLog->setObjectName("MemoLog");
    MemoLog->setReadOnly(true);
    MemoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Calendar = new TFormLogCalendar(this, folder_);
    Calendar->setParent(PanelLeft);
    Calendar->OnSelectDate = [this](TFormLogCalendar*, TDateLog* log, const std::string& date) {
        CalendarSelect(log, date);
    };
    Calendar->show();
    watcher_ = std::make_unique<TFileWatcher>();
    // The callback holds the handle by value and only posts, so the widgets are touched when
    // WndProc handles the message, not inside the watcher's call.
    const HWND self = Handle();
    watcher_->OnChange = [self](TFileWatcher* sender) {
        PostMessage(self, WM_LOGCHANGED, 0, reinterpret_cast<LPARAM>(sender));
    };
    LogPages->OnChange = [this](TComponent*) { LogPagesChange(); };
    OnClose = [](TCloseAction& action) { action = caFree; };
    Layout();
}

TFormLogViewer::~TFormLogViewer()
{
    // The watcher goes first, while the window it posts to still exists.
    watcher_.reset();
    if (FormLogViewer == this)
        FormLogViewer = nullptr;
}

void TFormLogViewer::Layout()
{
    const int w = width();
    const int h = height();
    // The left panel is 340 wide with a gap of 4 after it, so a 900 wide window leaves 900 - 344 =
    // 556 for the log side.
    PanelLeft->SetBounds(0, 0, 340, h);
    Calendar->setGeometry(0, 0, 340, h);
    Calendar->ArrangeCells();
    PanelClient->SetBounds(344, 0, w - 344, h);
    PanelClientTop->SetBounds(4, 4, w - 352, 22);
    LogPages->SetBounds(0, 28, w - 344, 24);
    MemoLog->setGeometry(0, 52, w - 344, h - 52);
}

void TFormLogViewer::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    Layout();
}

LRESULT TFormLogViewer::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_LOGCHANGED && lParam) {
        FollowFile(reinterpret_cast<TFileWatcher*>(lParam));
        return 0;
    }
    return TForm::WndProc(msg, wParam, lParam);
}

void TFormLogViewer::OpenLog(TForm*, const std::string& caption, const std::string& fileName)
{
    Calendar->SetFolder(folder_);
    // With no day selected the pages and the date label stay as they were; the window is still
    // captioned and shown.
    if (TDateLog* today = Calendar->Selected()) {
        ShowDate(today, fileName);
        PanelClientTop->SetCaption(DateCaption(today->Date));
    }
    TForm::SetCaption(caption + " - 洗價紀錄");
    show();
    raise();
}

void TFormLogViewer::RefreshCalendar()
{
    Calendar->Refresh();
}

void TFormLogViewer::CalendarSelect(TDateLog* log, const std::string& date)
{
    ShowDate(log, "");
    PanelClientTop->SetCaption(DateCaption(date));
}

void TFormLogViewer::ShowDate(TDateLog* log, const std::string& preferred)
{
    // Reloading the same day keeps the tab the user is on, while another day starts at the first;
    // an index of -1 becomes 0.
    int chosen = log == shown_ ? std::max(LogPages->ActivePageIndex(), 0) : 0;
    LogPages->ClearPages();
    pageFiles_.clear();
    if (log) {
        for (const auto& [name, number] : log->Files) {
            if (name.empty())
                continue;
            // The page index is the number of names kept so far, since entries with an empty name
            // get no tab. A match with preferred overrides the kept tab.
            if (name == preferred)
                chosen = static_cast<int>(pageFiles_.size());
            LogPages->AddPage("檔案編號：" + number);
            LogPages->Tabs()->setTabToolTip(LogPages->PageCount() - 1, QString::fromStdString(name));
            pageFiles_.push_back(name);
        }
    }
    shown_ = log;
    // The same day may now list fewer files than before, which would leave the kept index past the
    // last tab.
    if (chosen >= LogPages->PageCount())
        chosen = 0;
    LogPages->SetActivePageIndex(chosen);
    LogPagesChange();
}

std::string TFormLogViewer::ActiveFile() const
{
    const int page = LogPages->ActivePageIndex();
    if (page < 0 || page >= static_cast<int>(pageFiles_.size()))
        return {};
    // The calendar lists every log under the folder by name; each ladder writes into its log-in's
    // folder, which is this one.
    return IncludeTrailingPathDelimiter(folder_) + pageFiles_[std::size_t(page)];
}

void TFormLogViewer::LogPagesChange()
{
    MemoLog->clear();
    shownBytes_ = 0;
    // The watcher is paused before the page is looked up, so a page that shows nothing, or a past
    // day, leaves no earlier file being followed.
    if (watcher_->IsRunning())
        watcher_->Pause();
    const int page = LogPages->ActivePageIndex();
    // A name must be longer than the four characters of ".log" to be loaded.
    if (page < 0 || page >= static_cast<int>(pageFiles_.size()) || pageFiles_[std::size_t(page)].size() <= 4)
        return;
    const std::string path = ActiveFile();
    std::int64_t size = 0;
    MemoLog->setPlainText(QString::fromUtf8(ReadFrom(path, 0, size)));
    shownBytes_ = size;
    if (shown_ && shown_->Today)
        watcher_->Watch(path);
}

void TFormLogViewer::FollowFile(TFileWatcher* watcher)
{
    // The pointer comes from a posted message and may belong to an earlier state, so it is
    // compared with the current watcher before FileName is called on it. A notice for a file whose
    // tab is no longer active is dropped.
    if (!watcher || watcher != watcher_.get() || ActiveFile() != watcher->FileName())
        return;
    std::int64_t size = 0;
    std::ifstream probe(ActiveFile(), std::ios::binary | std::ios::ate);
    // A file that cannot be opened counts as length 0, so text already shown takes the reload
    // branch and is cleared.
    const std::int64_t now = probe ? static_cast<std::int64_t>(probe.tellg()) : 0;
    if (now > shownBytes_) {
        const std::string added = ReadFrom(ActiveFile(), shownBytes_, size);
        MemoLog->moveCursor(QTextCursor::End);
        MemoLog->insertPlainText(QString::fromUtf8(added));
    } else if (now < shownBytes_) {
        // A new day emptied the slot: the whole file again.
        MemoLog->setPlainText(QString::fromUtf8(ReadFrom(ActiveFile(), 0, size)));
    } else {
        // Unchanged length: size must still be set, because the last line stores it as the shown
        // length.
        size = now;
    }
    shownBytes_ = size;
}
