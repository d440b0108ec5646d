/*
 * Shows a month grid, marks the days that have logs and reports the picked day through
 * OnSelectDate. Refresh reads the log heads of the folder into logs_, keyed by yyyymmdd text, and
 * FillMonth then looks up each cell's date there. A date cell carries a TDateLog pointer, either
 * the day's own entry or one of three shared styles, which the colour handler and CellClicked read
 * back. The month buttons change offset_, counted in months from the current one, and fill again
 * without a rescan.
 */
#include "modules/ladderpro/formlogcalendar.h"

#include "components/filelist/filelist.h"

#include "platform/core/datetime.h"
#include "platform/core/fileutils.h"
#include "platform/core/sysutils.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/colors.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include <QtGui/QResizeEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

namespace {

constexpr int kHeaderHeight = 25;
constexpr TColor kSkyBlue = 0xF0CAA6;
const char* const kWeekdays[7] = {"週日", "週一", "週二", "週三", "週四", "週五", "週六"};

// Gives the same yyyymmdd integer as MonthCells, so the two compare directly: 7 January 2025 is
// 2025 * 10000 + 1 * 100 + 7 = 20250107.
int TodayKey()
{
    int y = 0, m = 0, d = 0;
    DecodeDate(Now(), y, m, d);
    return y * 10000 + m * 100 + d;
}

} // namespace

// ---- TDateLog ----------------------------------------------------------------------------------

TDateLog::TDateLog(const std::string& date) : Date(date) { }

std::string DayLogNumber(const std::string& name)
{
    const std::size_t f = name.find("PointExpertForm");
    const std::size_t a = name.find(".log");
    if (f == std::string::npos || a == std::string::npos || a < f)
        return {};
    std::string s = name.substr(f, a - f);
    const std::size_t bar = s.find('_');
    // "PointExpertForm_2.log" leaves "2" and gives "3". Without an underscore the text is empty,
    // StrToIntDef falls back to 0 and the number is "1", as it is for text that isn't a number.
    s = bar == std::string::npos ? std::string() : s.substr(bar + 1);
    return std::to_string(StrToIntDef(s, 0) + 1);
}

void TDateLog::AddFile(const std::string& name)
{
    for (const auto& file : Files)
        if (file.first == name)
            return;
    const std::string number = DayLogNumber(name);
    if (!number.empty())
        Files.emplace_back(name, number);
}

// ---- calendar arithmetic -----------------------------------------------------------------------

std::string HeadBlockDate(const std::string& head)
{
    // A settings text: the "Date" line of the "[FileHead]" section, within what was read.
    bool inHead = false;
    std::size_t at = 0;
    while (at < head.size()) {
        std::size_t end = head.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = head.size();
        std::string line = Trim(head.substr(at, end - at));
        at = end + 1;
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[') {
            inHead = SameText(line, "[FileHead]");
            continue;
        }
        const std::size_t eq = line.find('=');
        if (inHead && eq != std::string::npos && SameText(Trim(line.substr(0, eq)), "Date")) {
            const std::string value = Trim(line.substr(eq + 1));
            // Only the length is checked. The section's first Date line decides, so a value cut
            // short by the end of the read gives an empty result.
            return value.size() == 8 ? value : std::string();
        }
    }
    return {};
}

int DaysInMonth(int year, int month)
{
    using namespace std::chrono;
    const year_month_day_last last{std::chrono::year(year) / std::chrono::month(unsigned(month)) / std::chrono::last};
    return static_cast<int>(unsigned(last.day()));
}

std::vector<int> MonthCells(int year, int month)
{
    using namespace std::chrono;
    const sys_days first{std::chrono::year(year) / std::chrono::month(unsigned(month)) / 1};
    const int w = static_cast<int>(weekday(first).c_encoding()) + 1; // 1 Sunday .. 7 Saturday
    const int days = DaysInMonth(year, month);
    // The cells needed are those before the 1st plus the days: 31 days from a Saturday (w = 7)
    // need 7 + 31 - 1 = 37, so 6 weeks. A 28-day February from a Sunday needs only 28 but still
    // gets 5.
    const int weeks = w + days - 1 > 35 ? 6 : 5;
    std::vector<int> cells;
    for (int c = 0; c < weeks * 7; ++c) {
        // c - (w - 1) is the distance from the 1st: with w = 4 the first cell lies three days
        // before it. Counting in days crosses month and year ends by itself.
        const year_month_day day{first + std::chrono::days(c - (w - 1))};
        cells.push_back(int(day.year()) * 10000 + int(unsigned(day.month())) * 100 + int(unsigned(day.day())));
    }
    return cells;
}

// ---- TFormLogCalendar --------------------------------------------------------------------------

TFormLogCalendar::TFormLogCalendar(TComponent* owner, const std::string& folder) : TForm(owner), folder_(folder)
{
    SetName("FormLogCalendar");
    TForm::SetCaption("記錄檔月曆");
    setWindowFlags(Qt::Widget);
    PanelMonthSwitch = new TPanel(this, this);
    PanelMonthSwitch->SetName("PanelMonthSwitch");
    LabelYear = new TLabel(this, PanelMonthSwitch);
    LabelYear->SetName("LabelYear");
    LabelMonth = new TLabel(this, PanelMonthSwitch);
    LabelMonth->SetName("LabelMonth");
    SBtnUp = new TSpeedButton(this, PanelMonthSwitch);
    SBtnUp->SetName("SBtnUp");
    SBtnUp->SetCaption("《");
    SBtnDown = new TSpeedButton(this, PanelMonthSwitch);
    SBtnDown->SetName("SBtnDown");
    SBtnDown->SetCaption("》");
    SBtnToday = new TSpeedButton(this, PanelMonthSwitch);
    SBtnToday->SetName("SBtnToday");
    SBtnToday->SetCaption("今天");
    GridCalendar = new TAdvColumnGrid(this, this);
    GridCalendar->SetName("GridCalendar");
    GridCalendar->SetColCount(7);
    GridCalendar->SetRowCount(6);
    GridCalendar->SetFixedRows(1);
    GridCalendar->setSelectionMode(QAbstractItemView::NoSelection);
    GridCalendar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridCalendar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c = 0; c < 7; ++c) {
        TGridColumnItem item;
        item.Header = kWeekdays[c];
        item.Alignment = taCenter;
        GridCalendar->SetColumn(c, item);
    }
    // The styles differ only in these flags, and otherStyle_ keeps both false. Their empty Date
    // tells them from a real day in CellClicked.
    todayStyle_.Today = true;
    todayStyle_.InMonth = true;
    inMonthStyle_.InMonth = true;
    GridCalendar->OnGetAlignment = [](TAdvStringGrid*, int, int, TAlignment& h, TVAlignment& v) {
        h = taCenter;
        v = vtaCenter;
    };
    GridCalendar->OnGetCellColor = [this](TAdvStringGrid*, int row, int col, TGridDrawState, TCellBrush& brush,
                                          TCellFont& font) {
        // Weekend colours come first, so the header gets them too, and grey replaces them on days
        // outside the month.
        if (col == 0)
            font.Color = clRed;
        else if (col == 6)
            font.Color = clGreen;
        if (row == 0)
            return;
        const auto* log = static_cast<const TDateLog*>(GridCalendar->Objects(col, row));
        if (!log)
            return;
        if (!log->InMonth)
            font.Color = clGray;
        if (!log->Files.empty())
            font.Underline = true;
        if (log->Today)
            brush.Color = kSkyBlue;
    };
    GridCalendar->OnClickCell = [this](TAdvStringGrid*, int row, int col) { CellClicked(col, row); };
    SBtnUp->OnClick = [this](TComponent*) { SBtnUpClick(); };
    SBtnDown->OnClick = [this](TComponent*) { SBtnDownClick(); };
    SBtnToday->OnClick = [this](TComponent*) { SBtnTodayClick(); };
    resize(280, 300);
    // OnSelectDate can't be set yet, so this first Refresh notifies no one; a caller that wants
    // today's log reported sets the handler and calls Refresh again.
    Refresh();
}

TFormLogCalendar::~TFormLogCalendar() = default;

TDateLog* TFormLogCalendar::Find(const std::string& date) const
{
    const auto it = logs_.find(date);
    return it == logs_.end() ? nullptr : it->second.get();
}

void TFormLogCalendar::Refresh()
{
    ScanLogs();
    FillMonth();
    if (OnSelectDate && selected_)
        OnSelectDate(this, selected_, selected_->Date);
}

void TFormLogCalendar::ScanLogs()
{
    if (folder_.empty() || !DirectoryExists(folder_))
        return;
    TFileList files(folder_);
    files.AddPattern("*.log", true);
    for (int i = 0; i < files.Count(); ++i) {
        const std::string name = files.Names(i);
        const std::string path = IncludeTrailingPathDelimiter(files.ValueFromIndex(i)) + name;
        std::ifstream in(path, std::ios::binary);
        if (!in)
            continue;
        // The head block is the file's first lines: at most 100 bytes are read of any file.
        char head[100];
        in.read(head, sizeof head);
        // A file shorter than the buffer puts the stream in a failed state, yet gcount still tells
        // how many bytes arrived; the rest of head is uninitialised.
        const std::string date = HeadBlockDate(std::string(head, static_cast<std::size_t>(in.gcount())));
        if (date.empty())
            continue;
        // Entries are added but never removed, so the raw pointers in the grid and in selected_
        // survive a rescan. The entry stays even if AddFile turns the name down, which leaves a
        // day with a log but no files.
        auto& log = logs_[date];
        if (!log)
            log = std::make_unique<TDateLog>(date);
        log->AddFile(name);
    }
}

void TFormLogCalendar::FillMonth()
{
    int year = 0, month = 0, day = 0;
    DecodeDate(Now(), year, month, day);
    // The offset may cross years: in January 2025, -1 gives month 0, which becomes December 2024.
    month += offset_;
    while (month < 1) {
        month += 12;
        --year;
    }
    while (month > 12) {
        month -= 12;
        ++year;
    }
    const std::vector<int> cells = MonthCells(year, month);
    const int weeks = static_cast<int>(cells.size()) / 7;
    GridCalendar->ClearCells();
    GridCalendar->SetRowCount(weeks + 1);
    for (int c = 0; c < 7; ++c)
        GridCalendar->SetCells(c, 0, kWeekdays[c]);
    const int today = TodayKey();
    // Set again below only if today is in the shown month and has an entry; for other months it
    // stays null.
    selected_ = nullptr;
    std::fill(std::begin(dates_), std::end(dates_), 0);
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        const int row = i / 7;
        const int col = i % 7;
        const int key = cells[std::size_t(i)];
        const bool inMonth = key / 100 % 100 == month;
        TDateLog* style = !inMonth ? &otherStyle_ : (offset_ == 0 && key == today) ? &todayStyle_ : &inMonthStyle_;
        char text[16];
        std::snprintf(text, sizeof text, "%08d", key);
        std::string suffix;
        TDateLog* log = Find(text);
        if (log) {
            // The flags belong to the view, not the day: one entry can show in its own month and
            // again, grey, beside the next, so each fill sets them anew.
            log->Today = style->Today;
            log->InMonth = style->InMonth;
            if (log->Today)
                selected_ = log;
            if (log->Files.size() == 1)
                suffix = "\n紀錄";
            else if (log->Files.size() > 1)
                suffix = "\n紀錄" + std::to_string(log->Files.size()) + "份";
        }
        // Both cases store a TDateLog pointer, so the handlers can cast back without knowing which
        // it is. Row 0 holds the weekdays, hence row + 1.
        GridCalendar->SetObjects(col, row + 1, log ? static_cast<void*>(log) : static_cast<void*>(style));
        GridCalendar->SetCells(col, row + 1, std::to_string(key % 100) + suffix);
        // Stored by column, 7 slots each, as CellDate reads it: i = 9 is row 1, column 2, so slot
        // 15.
        dates_[col * 7 + row] = key;
    }
    ArrangeCells();
    char label[16];
    std::snprintf(label, sizeof label, "%02d月", month);
    LabelMonth->SetCaption(label);
    LabelYear->SetCaption(std::to_string(year) + "年");
    // offset_ stays at 0 or below, so the current month is the last one that can be shown.
    SBtnDown->SetEnabled(offset_ < 0);
    SBtnToday->SetEnabled(offset_ != 0);
}

void TFormLogCalendar::ArrangeCells()
{
    const int w = width();
    const int h = height();
    PanelMonthSwitch->SetBounds(0, 0, w, 30);
    SBtnUp->SetBounds(4, 3, 28, 24);
    LabelYear->SetBounds(40, 6, 70, 18);
    LabelMonth->SetBounds(112, 6, 50, 18);
    SBtnDown->SetBounds(w - 100, 3, 28, 24);
    SBtnToday->SetBounds(w - 68, 3, 60, 24);
    GridCalendar->setGeometry(0, 30, w, h - 30);
    // The grid's own width: its viewport follows only once the layout has run.
    const int client = GridCalendar->width() - 2 * GridCalendar->frameWidth();
    for (int c = 0; c < 7; ++c)
        GridCalendar->SetColWidths(c, client / 7);
    const int rows = GridCalendar->RowCount() - 1;
    GridCalendar->SetFixedRowHeight(kHeaderHeight);
    if (rows > 0) {
        // With a client height of 270 and 5 weeks, a row gets (270 - 25) / 5 = 49 pixels; in a low
        // window it stops shrinking at 18.
        const int rowHeight = std::max((GridCalendar->ClientHeight() - kHeaderHeight) / rows, 18);
        for (int r = 1; r <= rows; ++r)
            GridCalendar->SetRowHeights(r, rowHeight);
    }
}

void TFormLogCalendar::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    ArrangeCells();
}

void TFormLogCalendar::SBtnUpClick()
{
    --offset_;
    FillMonth();
}

void TFormLogCalendar::SBtnDownClick()
{
    if (offset_ < 0)
        ++offset_;
    FillMonth();
}

void TFormLogCalendar::SBtnTodayClick()
{
    offset_ = 0;
    FillMonth();
    if (OnSelectDate && selected_)
        OnSelectDate(this, selected_, selected_->Date);
}

void TFormLogCalendar::CellClicked(int column, int row)
{
    if (row <= 0 || !OnSelectDate)
        return;
    auto* log = static_cast<TDateLog*>(GridCalendar->Objects(column, row));
    char text[16];
    std::snprintf(text, sizeof text, "%08d", CellDate(column, row - 1));
    // A style cell has no log of its own, so the handler gets null with the date text and must
    // accept that.
    OnSelectDate(this, log && !log->Date.empty() ? log : nullptr, text);
}
