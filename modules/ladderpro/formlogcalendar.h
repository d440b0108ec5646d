// The log viewer's month calendar "記錄檔月曆" and the day logs it marks: each "*.log" of the log
// folder whose first 100 bytes hold a head block ([FileHead] Date=yyyymmdd) belongs to that day.
#pragma once

#include "platform/ui/form.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TAdvColumnGrid;
class TLabel;
class TPanel;
class TSpeedButton;

// The logs of one day, or (with no files) one of the calendar's three cell styles.
class TDateLog {
public:
    explicit TDateLog(const std::string& date);
    // Listed once, with its file number; a name without one is left out.
    void AddFile(const std::string& name);

    std::string Date;
    std::vector<std::pair<std::string, std::string>> Files; // name, file number
    bool Today = false;
    bool InMonth = false;
};

// The file number of a day log: the text after the first "_" between "PointExpertForm" and
// ".log", plus 1; empty when the name lacks either.
std::string DayLogNumber(const std::string& name);
// The head block's date in the first bytes of a log (at most 100 are read): "Date" of section
// "FileHead", or empty when there is no 8-character one.
std::string HeadBlockDate(const std::string& head);
// The Gregorian calendar's month length.
int DaysInMonth(int year, int month);
// The month's cells, row by row from Sunday: the dates (yyyymmdd) of 5 or 6 weeks, the first days
// and the last ones from the months beside it.
std::vector<int> MonthCells(int year, int month);

class TFormLogCalendar : public TForm {
public:
    using TSelectDateEvent = std::function<void(TFormLogCalendar* sender, TDateLog* log, const std::string& date)>;

    TFormLogCalendar(TComponent* owner, const std::string& folder);
    ~TFormLogCalendar() override;

    TAdvColumnGrid* GridCalendar = nullptr;
    TPanel* PanelMonthSwitch = nullptr;
    TLabel* LabelYear = nullptr;
    TLabel* LabelMonth = nullptr;
    TSpeedButton* SBtnUp = nullptr;
    TSpeedButton* SBtnDown = nullptr;
    TSpeedButton* SBtnToday = nullptr;

    void Refresh();
    void ScanLogs();
    void FillMonth();
    void ArrangeCells();
    void SBtnUpClick();
    void SBtnDownClick();
    void SBtnTodayClick();
    void CellClicked(int column, int row);

    int MonthOffset() const { return offset_; }
    TDateLog* Selected() const { return selected_; }
    TDateLog* Find(const std::string& date) const;
    const std::string& Folder() const { return folder_; }
    void SetFolder(const std::string& folder) { folder_ = folder; }
    // yyyymmdd of a cell (column, data row from 0).
    int CellDate(int column, int row) const { return dates_[std::size_t(column * 7 + row)]; }

    TSelectDateEvent OnSelectDate;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::string folder_;
    int offset_ = 0;
    int dates_[49] = {};
    TDateLog* selected_ = nullptr;
    TDateLog todayStyle_{""};
    TDateLog inMonthStyle_{""};
    TDateLog otherStyle_{""};
    std::map<std::string, std::unique_ptr<TDateLog>> logs_;
};
