// The form extension: a component dropped on a form that adds what the plain form lacks, in
// grouped settings: snapping to the screen edges, top-most styles, a fixed aspect ratio, size
// limits, resize borders and dragging by the client area, a window shape, file dropping,
// task-bar rules, removing the title bar, a cursor from a file, full screen, staying
// minimised, a gradient or image background, size and position from the registry, extra
// system-menu commands, the tray icon, the scrolling caption, the animated window icon, and
// events for non-client mouse actions, minimise, maximise, restore and key messages.
//
// It watches the form twice: messages sent to the form's handle pass through a window-procedure
// hook (each unhandled one reaches the form's previous procedure exactly once), and the widget's
// own events through an event filter. Qt moves and sizes windows without asking first, so the
// rules for edges, ratio, limits and hit codes are plain functions below: the hook applies them
// to the messages that carry a rectangle, and the filter applies them after the fact to moves
// and sizes the desktop made.
#pragma once

#include "components/message.h"
#include "platform/ui/colors.h"
#include "platform/ui/component.h"
#include "platform/ui/uitypes.h"

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtGui/QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QObject;
class QWidget;
class TAnimatedIcon;
class TCaptionScroll;
class TForm;
class TFormEx;
class TStringList;
class TStrings;
class TTrayIcon;

// Hit-test codes.
inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;
inline constexpr int HTLEFT = 10;
inline constexpr int HTRIGHT = 11;
inline constexpr int HTTOP = 12;
inline constexpr int HTTOPLEFT = 13;
inline constexpr int HTTOPRIGHT = 14;
inline constexpr int HTBOTTOM = 15;
inline constexpr int HTBOTTOMLEFT = 16;
inline constexpr int HTBOTTOMRIGHT = 17;

// The edge a sizing drag holds (WM_SIZING's first parameter).
inline constexpr WPARAM WMSZ_LEFT = 1;
inline constexpr WPARAM WMSZ_RIGHT = 2;
inline constexpr WPARAM WMSZ_TOP = 3;
inline constexpr WPARAM WMSZ_TOPLEFT = 4;
inline constexpr WPARAM WMSZ_TOPRIGHT = 5;
inline constexpr WPARAM WMSZ_BOTTOM = 6;
inline constexpr WPARAM WMSZ_BOTTOMLEFT = 7;
inline constexpr WPARAM WMSZ_BOTTOMRIGHT = 8;

// WM_GETMINMAXINFO's record.
struct MINMAXINFO {
    TPoint ptReserved;
    TPoint ptMaxSize;
    TPoint ptMaxPosition;
    TPoint ptMinTrackSize;
    TPoint ptMaxTrackSize;
};

// WM_WINDOWPOSCHANGING's record.
struct WINDOWPOS {
    HWND hwnd = 0;
    HWND hwndInsertAfter = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
};

// What WM_DROPFILES carries here: the dropped names and the drop point in client coordinates.
struct TDropFiles {
    std::vector<std::string> names;
    TPoint point;
};

enum TFormTopMostStyle { ftmsDefault, ftmsWhenAcceptFiles, ftmsAlways };
enum TFormMoveableStyle { fmsDefault, fmsNever, fmsAlways };
enum TFormTaskStyle { ftsDefault, ftsWhenVisible, ftsAlways };
enum TFormCoverStyle { fcsNone, fcsImage, fcsGradient };
enum TDrawMethod { dmNormal, dmCenter, dmTile, dmStretch };

// ---- settings ----------------------------------------------------------------------------------

class TMargin {
public:
    bool Enabled = false;
    int LeftMin = -5, RightMin = -5, TopMin = -5, BottomMin = -5;
    int LeftMax = 10, RightMax = 10, TopMax = 10, BottomMax = 10;
};

class TPlacement {
public:
    explicit TPlacement(TFormEx* owner) : owner_(owner) { }
    TMargin& Margin() { return margin_; }
    const TMargin& Margin() const { return margin_; }
    TFormTopMostStyle TopMost() const { return topMost_; }
    void SetTopMost(TFormTopMostStyle style);
    // Makes the window top-most (without moving, sizing or activating it) for ftmsAlways.
    void TopMostAction();
    bool AlwaysOnScreen = false;
    TFormMoveableStyle Moveable = fmsDefault;

private:
    TFormEx* owner_;
    TMargin margin_;
    TFormTopMostStyle topMost_ = ftmsDefault;
};

class TRatio {
public:
    bool Enabled = false;
    int Width() const { return width_; }
    int Height() const { return height_; }
    float AspectRatio() const { return aspectRatio_; }
    // A new width or height gives AspectRatio = Width / Height (0 when Height is 0).
    void SetWidth(int width);
    void SetHeight(int height);
    // A new ratio r gives Width 100 and Height trunc(100 / r) (0 when r is 0).
    void SetAspectRatio(float ratio);

private:
    void Recompute();
    int width_ = 0;
    int height_ = 0;
    float aspectRatio_ = 0;
};

class TResize {
public:
    bool Enabled = false;
    TRatio& Ratio() { return ratio_; }
    const TRatio& Ratio() const { return ratio_; }
    int BorderWidth = 2;
    // 0 is no limit. The limits apply whether or not Enabled.
    int MaxWidth = 0, MaxHeight = 0, MinWidth = 0, MinHeight = 0;

private:
    TRatio ratio_;
};

class TFormSaver {
public:
    bool Global = false;
    std::string KeyName;
    bool Enabled = false;
    bool Position = true;
    bool Size = true;
};

class TCoverImage {
public:
    const QImage& Image() const { return image_; }
    void SetClient(const QImage& image) { image_ = image.copy(); }
    TDrawMethod DrawMethod = dmTile;

private:
    QImage image_;
};

class TCoverGradient {
public:
    TColor Source = clBlue;
    TColor Destination = clNavy;
};

class TCover {
public:
    TFormCoverStyle Style = fcsNone;
    TCoverImage& Image() { return image_; }
    TCoverGradient& Gradient() { return gradient_; }

private:
    TCoverImage image_;
    TCoverGradient gradient_;
};

class TAppearance {
public:
    TAppearance(TFormEx* owner, TForm* form);
    ~TAppearance();
    TAppearance(const TAppearance&) = delete;
    TAppearance& operator=(const TAppearance&) = delete;

    TAnimatedIcon& AnimatedIcon() { return *animatedIcon_; }
    TCaptionScroll& CaptionScroll() { return *captionScroll_; }
    TCover& Cover() { return cover_; }
    // Sets the style and repaints with the new background.
    void SetCover(TFormCoverStyle style);

    bool ShowTitleBar() const { return showTitleBar_; }
    void SetShowTitleBar(bool show);
    void TitleBarAction();
    TFormTaskStyle ShowOnTaskBar() const { return showOnTaskBar_; }
    void SetShowOnTaskbar(TFormTaskStyle style);
    void TaskAction();
    bool AcceptFiles() const { return acceptFiles_; }
    void SetAcceptFiles(bool accept);
    // One "x,y" point a line; a line that is not two integers raises EConvertError.
    const std::vector<std::string>& Shape() const { return shape_; }
    void SetShapePoints(const std::vector<std::string>& lines);
    void ApplyShape();
    void RemoveShape();
    const std::string& Cursor() const { return cursor_; }
    void SetCursor(const std::string& fileName);
    bool FullScreen() const { return fullScreen_; }
    void SetFullScreen(bool on);
    bool AlwaysMinimize() const { return alwaysMinimize_; }
    void SetAlwaysMinimize(bool on) { alwaysMinimize_ = on; }

    // The height the title bar takes (added or removed with it).
    int CaptionHeight() const;
    bool CaptionRemoved() const { return captionRemoved_; }

private:
    TFormEx* owner_;
    TForm* form_;
    std::unique_ptr<TAnimatedIcon> animatedIcon_;
    std::unique_ptr<TCaptionScroll> captionScroll_;
    TCover cover_;
    bool showTitleBar_ = true;
    bool captionRemoved_ = false;
    TFormTaskStyle showOnTaskBar_ = ftsDefault;
    unsigned savedFlags_ = 0; // the window flags when the appearance was made
    bool acceptFiles_ = false;
    std::vector<std::string> shape_;
    std::string cursor_;
    bool fullScreen_ = false;
    bool alwaysMinimize_ = false;
    QRect savedGeometry_;
    unsigned savedState_ = 0;
};

// ---- rules as plain functions ----------------------------------------------------------------

// The proposed window rectangle r (screen coordinates) after edge snapping.
TRect SnapWindowRect(TRect r, const TMargin& margin, bool alwaysOnScreen, int screenWidth, int screenHeight,
                     int formWidth, int formHeight);
// The sizing rectangle r after keeping the aspect ratio for a drag of `edge` (WMSZ_*).
TRect RatioSizeRect(TRect r, WPARAM edge, float ratio);
// Each non-zero limit replaces the tracking minimum or maximum.
void ApplySizeLimits(MINMAXINFO& info, const TResize& resize);
// The hit code after the extension's rules: resize borders (client coordinates, screen y
// against the form's top for the top border), client dragging and never-moveable captions.
// overNonAlignedGraphic: the point lies on a graphic control of the form without alignment.
int FormHitTest(int code, TPoint screen, TPoint client, int clientWidth, int clientHeight, int formTop,
                const TResize& resize, TFormMoveableStyle moveable, bool overNonAlignedGraphic);
// The background bands of a gradient from source to destination.
QImage BuildGradientImage(int width, int height, TColor source, TColor destination);
// The background with an image placed by method.
QImage BuildCoverImage(int width, int height, const QImage& image, TDrawMethod method);

// ---- the component -------------------------------------------------------------------------

class TFormEx : public TComponent {
public:
    using TNotifyEvent = std::function<void(TFormEx* sender)>;

    // The owner must be a form: anything else raises EInvalidOperation ("Invalid class typecast").
    explicit TFormEx(TComponent* owner);
    ~TFormEx() override;

    TForm* Form() const { return form_; }
    TAppearance& Appearance() { return *appearance_; }
    TPlacement& Placement() { return *placement_; }
    TResize& Resize() { return *resize_; }
    TFormSaver& FormSaver() { return *formSaver_; }
    TTrayIcon& TrayIcon() { return *trayIcon_; }
    QMenu* SysMenuEx() const;
    // Items run by WM_SYSCOMMAND Tag + 4095 (the action's data is its Tag).
    void SetSysMenuEx(QMenu* menu);

    // Applies the top-most style and the shape, as after loading.
    void Loaded();
    void SaveSettings() { }
    void LoadSettings();
    void RebuildBG();
    void DrawBG();
    const QImage& Background() const { return background_; }

    // Utilities of the component's surface.
    void SendKeys(QWidget* window, const std::string& text);
    bool CaptureWindow(QWidget* window, const std::string& fileName);
    void Flash(int count, int intervalMs);
    void CenterOnForm(QWidget* form);
    void HorizontalCenter(QWidget* form);
    void VerticalCenter(QWidget* form);
    void SizeForWindowsDesktop();

    // Collects the names and raises OnDropFiles (names are kept whole, however long).
    void DropFiles(const std::vector<std::string>& names, TPoint point);

    std::function<void(TFormEx* sender, TPoint& position, int& htResult)> OnNonClientEvent;
    std::function<void(TFormEx* sender, TMouseButton& button, TPoint& position, int& htResult, bool& handled)>
        OnNCMouseDown;
    std::function<void(TFormEx* sender, TMouseButton& button, TPoint& position, int& htResult, bool& handled)>
        OnNCMouseUp;
    std::function<void(TFormEx* sender, TPoint& position, int& htResult)> OnNCMouseMove;
    std::function<void(TFormEx* sender, TMouseButton& button)> OnNCDblClick;
    std::function<void(TFormEx* sender, TMouseButton& button)> OnNCDblClicked;
    std::function<void(TFormEx* sender, TStrings*& files, TPoint& position)> OnDropFiles;
    TNotifyEvent OnMinimize, OnMaximize, OnRestore, AfterMinimize, AfterMaximize, AfterRestore;
    TNotifyEvent OnBeginSizeMove, OnEndSizeMove, OnFontChange;
    std::function<void(TFormEx* sender, TMessage& message, bool& handled)> OnKeyMessage;

    std::function<void(TTrayIcon* sender)> OnTrayIconClick;
    std::function<void(TTrayIcon* sender)> OnTrayIconDblClick;
    std::function<void(TTrayIcon* sender, TMouseButton button, TShiftState shift, int x, int y)> OnTrayIconMouseDown;
    std::function<void(TTrayIcon* sender, TMouseButton button, TShiftState shift, int x, int y)> OnTrayIconMouseUp;
    std::function<void(TTrayIcon* sender, TShiftState shift, int x, int y)> OnTrayIconMouseMove;
    std::function<void(TTrayIcon* sender, int index)> OnTrayIconCycle;

    // The window procedure: true when the message was handled (result set).
    bool NewParentWndProc(TMessage& message);

private:
    class Filter;
    friend class Filter;
    friend class TAppearance;
    friend class TPlacement;

    bool FormAlive() const;
    LRESULT CallPrevious(const TMessage& message);
    bool HandleMessage(TMessage& message, bool& previousRan);
    bool SysCommand(TMessage& message);
    bool HitTestMessage(TMessage& message);
    bool OverNonAlignedGraphic(TPoint client) const;
    void ApplyMinMax();
    void PaintBackground();
    void AfterDesktopMove();
    void AfterDesktopResize(const QSize& oldSize);
    void StateChanged(unsigned oldState, bool spontaneous);
    bool PressOnForm(const QPoint& client, const QPoint& global);

    TForm* form_ = nullptr;
    QPointer<QWidget> formWidget_;
    HWND formHandle_ = 0;
    int hookId_ = 0;
    bool passing_ = false; // a message on its way to the previous procedure
    bool windowGone_ = false;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<TAppearance> appearance_;
    std::unique_ptr<TPlacement> placement_;
    std::unique_ptr<TResize> resize_;
    std::unique_ptr<TFormSaver> formSaver_;
    std::unique_ptr<TTrayIcon> trayIcon_;
    QPointer<QMenu> sysMenuEx_;
    QImage background_;
    QPoint lastPos_;
    bool adjusting_ = false; // a move or size of our own is under way
};
