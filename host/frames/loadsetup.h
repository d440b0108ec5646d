// TFormLoadSetup: the view set-up window. It shows the views of a frame's view group as a grid
// of thumbnails, each drawing the view's windows scaled into its cell, and serves three
// purposes chosen by the frame: choosing the view to show (mode 1), storing the frame's layout
// into a view (mode 2) and editing link groups (mode 3). One exists per process.
#pragma once

#include "components/drawingsurfaces.h"
#include "host/frames/childforms.h"
#include "platform/ui/form.h"
#include "platform/ui/uitypes.h"

#include <QtCore/QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class TMultiView;
class TMultiViewData;
struct TViewItemData;

struct tagViewOption {
    TForm* Frame = nullptr;
    std::string RootFolder;
    std::string GroupCaption;
    TMultiViewData* Group = nullptr;
    std::int32_t Mode = 0; // 1 choose a view, 2 store the layout into a view, 3 link groups
    bool Refresh = false;
};

struct tagSetupGrid {
    std::int32_t AreaWidth = 0;
    std::int32_t AreaHeight = 0;
    std::int32_t RefWidth = 0;
    std::int32_t RefHeight = 0;
    TRect FrameRect;
    std::int32_t Columns = 0;
    std::int32_t Rows = 0;
    std::int32_t CellIndex = 0;
    std::int32_t CellLeft = 0;
    std::int32_t CellTop = 0;
    std::int32_t GapX = 10;
    std::int32_t GapY = 10;
    double CellWidth = 0;
    double CellHeight = 0;
    double ScaleX = 0;
    double ScaleY = 0;
};

bool ComputeGrid(tagSetupGrid& grid);
bool HitTest(int x, int y, tagSetupGrid& grid);
// The top-left corner of cell (column, row).
TPoint CellOrigin(const tagSetupGrid& grid, int column, int row);

struct TViewInfo {
    std::unique_ptr<TChildForms> View;
    TViewItemData* Item = nullptr;
};

class TFormLoadSetup : public TForm {
public:
    explicit TFormLoadSetup(TComponent* owner);
    ~TFormLoadSetup() override;

    // The one window of the process, made with the application as owner on first use.
    static TFormLoadSetup* Instance();
    static TFormLoadSetup* Existing();

    void Setup(const tagViewOption& info);

    // What the window does with the mouse and its tools (DrawArea coordinates).
    void DrawAreaMouseMove(int x, int y);
    void DrawAreaMouseUp(int x, int y);
    void DrawAreaEnter();
    void DrawAreaLeave();
    void GroupIndexClick(QPushButton* button);
    void Timer1Timer();
    void Button1Click();

    int Pen() const { return FPen; }
    int Mode() const { return FMode; }
    const tagSetupGrid& Grid() const { return FGrid; }
    int ThumbnailCount() const { return static_cast<int>(FThumbnails.size()); }
    const TViewInfo* Thumbnail(int index) const;
    const QImage& OverlayImage() const { return FOverlay.Image(); }
    bool TimerEnabled() const { return FTimerEnabled; }
    int BlinkCounter() const { return FBlink; }
    // The rectangle of a view's window in a cell (DrawArea coordinates).
    TRect WindowRect(int cell, int window) const;

    QWidget* DrawArea = nullptr;
    QFrame* PanelChildInfo = nullptr;
    QLabel* LabelViewIndex = nullptr;
    QLabel* LabelChildName = nullptr;
    QLabel* LabelGroupIndex = nullptr;
    QComboBox* ComboBoxGroup = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* ComboBoxAction = nullptr;
    QPushButton* BtnGroupSetup = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* LabelChildHint = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* GroupSelect = nullptr;
    QPushButton* GroupClear = nullptr;
    QPushButton* Group01 = nullptr;
    QPushButton* Group02 = nullptr;
    QPushButton* Group03 = nullptr;
    QPushButton* Group04 = nullptr;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void FormCreate();
    void FormDestroy();
    void LoadTexts();
    static void OnLanguageNotice(void* data);
    void LoadThumbnails();
    void DrawThumbnails();
    void DrawNumbers();
    void PaintPicture();
    void HighlightCell(const tagSetupGrid& cell, int w, int h);
    // The cell's copy of the grid for a view (its client size as reference).
    tagSetupGrid CellGrid(const TChildForms& view) const;
    TRect ScaledRect(const tagSetupGrid& cell, int column, int row, const TRect& bounds) const;
    // The first window of the cell's view under the point, or -1.
    int HitWindow(int cell, const tagSetupGrid& grid, int x, int y) const;
    void ComboBoxGroupChange();
    void SetTimerEnabled(bool on);
    std::string ModuleName(const std::string& className) const;

    int FPen = 0;
    QPointer<TForm> FFrame;
    int FMode = 0;
    std::string FRootFolder;
    TViewSizes FFrameGeometry;
    tagSetupGrid FGrid;
    std::vector<std::unique_ptr<TViewInfo>> FThumbnails;
    std::unique_ptr<TMultiView> FMultiView;
    TMetaBitmap FPicture;
    TEasyBitmap FOverlay;
    bool FTimerEnabled = false;
    int FBlink = 1;
    bool FLanguageRegistered = false;
    bool FPanelFloating = false;
};
