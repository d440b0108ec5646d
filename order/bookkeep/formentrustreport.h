// TFormEntrustReport: the pop-up of the newest order reports ("委託回報", kind 0) or fill reports
// ("成交回報", kind 1). Each kind keeps one corner of the work area, orders bottom left and fills
// bottom right, and never moves to another (see PlaceIn for what it keeps clear); it never takes
// the focus nor, for a moment after it came up, a click. It lists the receiver's newest reports of
// its kind in a ten-column grid, counts down to its own close, and edits its three settings of
// [PopupWindow] in place (automatic close, wait time, number of listed reports). The receiver's
// dialogs make one per kind on the first report and post DialogRefresh (word parameter = kind)
// for every further one; closing frees it.
#pragma once

#include "platform/ui/colors.h"
#include "platform/ui/form.h"

#include <QtCore/QMargins>
#include <QtCore/QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class COrderLayoutCover;
class QTimer;
class TAdvColumnGrid;
class TCheckBox;
class TEdit;
class TLabel;
class TList;
class TOrderConfigInterface;
class TOrderMsgReceiver;
class TPanel;
class TTimerComponent;
class TUpDown;
namespace records {
struct EntrustRecord;
} // namespace records

class TFormEntrustReport : public TForm {
public:
    // Where a pop-up of this outer size (frame and title included) stands in its corner of the
    // area (the right one for fills), given what it covers (in screen coordinates): `kept`
    // never (the controls, caption and listed rows of the module window the trader works in, or
    // the whole of his active window when that is no frame, the set-up tool bar, the report
    // lists' rows), `spared` where it can (the controls and captions of the other windows). It
    // keeps its corner and is shortened from the top to clear both, down to `least` (caption,
    // heading, one report and the settings); where only `kept` can be cleared so, it stands
    // over the others (OverOthers); where not even that, it does not show.
    struct TPlace {
        QRect Frame;
        bool Shown = false;
        bool OverOthers = false;
    };
    static TPlace PlaceIn(const QRect& area, bool right, const QSize& outer, int least, const std::vector<QRect>& kept,
                          const std::vector<QRect>& spared);

    static constexpr int ColumnCount = 10;
    static constexpr int MaxWaitTime = 180;

    TFormEntrustReport(TComponent* owner, TOrderMsgReceiver* receiver);
    ~TFormEntrustReport() override;

    // Lists the newest reports of the kind, then shows the window (topmost, not activated) or
    // hides it, as the pop-up switches decide for the newest report.
    void ShowReports(int kind);
    void RebuildGrid();
    void WriteHeaders(int kind);
    void FillReportRow(records::EntrustRecord* record, int row);
    // 0 hides the window; 1 shows it topmost without taking the focus.
    void SetTopMost(int mode);

    // One countdown step (Timer1's tick).
    void Timer1Timer();
    // The automatic-close and wait-time check of every path that changes them.
    void CheckBox1Click();
    void Edit2Change();
    void Edit2Enter();
    void UpDown2Click();

    int Kind() const { return kind_; }
    int Countdown() const { return countdown_; }
    const std::string& BaseCaption() const { return baseCaption_; }

    // Told once as the form goes, so that the next report makes a new one.
    std::function<void(TFormEntrustReport*)> OnGone;

    TAdvColumnGrid* AdvColumnGrid1 = nullptr;
    TPanel* Panel1 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TLabel* Label3 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UpDown1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit2 = nullptr;
    TUpDown* UpDown2 = nullptr;
    TLabel* LabelCount = nullptr;
    TTimerComponent* Timer1 = nullptr;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    // Places the window in its corner (PlaceIn) by what the application's windows show now, and
    // shows or hides it as that decides while a report asks for it.
    void Place();
    // Place once the events of the moment are handled (windows shown, the focus moved).
    void PlaceSoon();
    // Places again when the window system framed it with other margins than it was placed by, or
    // has its frame elsewhere than it was placed.
    void PlaceAgainIfAside();
    // The least client height worth showing: the heading, one report (with its message row) and
    // the settings.
    int LeastHeight() const;
    void LetClicksThrough();
    void SetClickThrough(bool on);
    void TracePlace(const TPlace& place, const QMargins& margins);
    TList* Reports() const;
    // Reads an edit as a whole number; a text that is none brings the "數字錯誤！" box.
    bool ReadNumber(TEdit* edit, int& value);
    void StoreWaitTime();
    void StoreShowCount(int count);
    void CellColor(int row, int col, TColor& ground, TColor& text) const;
    bool IsMessageRow(int row) const;
    void TraceRows() const;
    std::string SymbolText(records::EntrustRecord* record) const;

    TOrderMsgReceiver* receiver_ = nullptr;
    std::unique_ptr<COrderLayoutCover> cover_;
    std::unique_ptr<TOrderConfigInterface> config_;
    int kind_ = 0;
    int countdown_ = 0;
    std::string baseCaption_;
    TRect workArea_{};
    // The merged message rows below error reports, with their texts (written after the columns
    // are sized, so that a long message does not widen the first column).
    std::vector<std::pair<int, std::string>> messageRows_;
    bool gone_ = false;
    QTimer* clickThrough_ = nullptr;
    // A report asks for the window to be seen (it may still wait hidden for room in its corner).
    bool wanted_ = false;
    bool placePending_ = false;
    QSize natural_;
    QMargins placedMargins_;
    // Where the last place put the frame, and how often it was put back there since.
    QRect placedFrame_;
    int corrections_ = 0;
    static constexpr int kMaxCorrections = 3;
    std::vector<const void*> watchedModels_;
    std::string tracedPlace_;
};
