#include "components/formex.h"

#include "components/align.h"
#include "components/animatedicon.h"
#include "components/captionscroll.h"
#include "components/trayicon.h"
#include "platform/core/exceptions.h"
#include "platform/core/folders.h"
#include "platform/core/messages.h"
#include "platform/core/registry.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/vkeys.h"

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QCursor>
#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QRegion>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>

namespace {

constexpr UINT kWmFontChange = 0x001D;
constexpr UINT kWmKeyFirst = 0x0100;
constexpr UINT kWmKeyLast = 0x0108;
constexpr UINT kSysMenuBase = 4095;

// Changing window flags hides a window; it comes back as it was, without being activated.
void SetFlagsKeepingVisibility(QWidget* w, Qt::WindowFlags flags)
{
    if (w->windowFlags() == flags)
        return;
    const bool visible = w->isVisible();
    const bool noActivate = w->testAttribute(Qt::WA_ShowWithoutActivating);
    w->setWindowFlags(flags);
    if (visible) {
        w->setAttribute(Qt::WA_ShowWithoutActivating, true);
        w->show();
        w->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
    }
}

TPoint PositionOf(LPARAM lParam)
{
    const auto v = static_cast<std::uint32_t>(lParam);
    return TPoint{static_cast<int>(v & 0xFFFF), static_cast<int>((v >> 16) & 0xFFFF)};
}

QRgb RgbOf(TColor c)
{
    const auto rgb = static_cast<COLORREF>(ColorToRGB(c));
    return qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// A control drawn on its form rather than a window of its own: clicks on it reach the form.
bool IsGraphicControl(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || w->property("graphicControl").toBool();
}

} // namespace

// Sees the form's widget events before the form does.
class TFormEx::Filter : public QObject {
public:
    explicit Filter(TFormEx* owner) : owner_(owner) { }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        TFormEx* x = owner_;
        if (watched != x->formWidget_)
            return false;
        switch (e->type()) {
        case QEvent::Move:
            // Moves made by code are the form's own; only the desktop's are snapped or refused.
            if (e->spontaneous())
                x->AfterDesktopMove();
            else
                x->lastPos_ = x->formWidget_->pos();
            break;
        case QEvent::Resize:
            x->ApplyMinMax();
            if (e->spontaneous())
                x->AfterDesktopResize(static_cast<QResizeEvent*>(e)->oldSize());
            break;
        case QEvent::WindowStateChange:
            x->StateChanged(static_cast<unsigned>(static_cast<QWindowStateChangeEvent*>(e)->oldState()),
                            e->spontaneous());
            break;
        case QEvent::Show:
            if (!e->spontaneous()) {
                x->ApplyMinMax();
                x->LoadSettings();
                if (x->appearance_->ShowOnTaskBar() == ftsWhenVisible)
                    x->appearance_->TaskAction();
            }
            break;
        case QEvent::Close:
            x->SaveSettings();
            x->windowGone_ = true;
            break;
        case QEvent::Paint:
            x->PaintBackground();
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            if (!x->OnKeyMessage)
                break;
            auto* key = static_cast<QKeyEvent*>(e);
            TMessage m{e->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP, plat::VirtualKeyFromEvent(*key), 0, 0};
            bool handled = false;
            x->OnKeyMessage(x, m, handled);
            return handled;
        }
        case QEvent::DragEnter: {
            auto* drag = static_cast<QDragEnterEvent*>(e);
            if (x->appearance_->AcceptFiles() && drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(e);
            if (!x->appearance_->AcceptFiles() || !drop->mimeData()->hasUrls())
                break;
            std::vector<std::string> names;
            for (const QUrl& url : drop->mimeData()->urls())
                if (url.isLocalFile())
                    names.push_back(url.toLocalFile().toStdString());
            const QPoint at = drop->position().toPoint();
            drop->acceptProposedAction();
            x->DropFiles(names, TPoint{at.x(), at.y()});
            return true;
        }
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(e);
            if (mouse->button() == Qt::LeftButton)
                return x->PressOnForm(mouse->position().toPoint(), mouse->globalPosition().toPoint());
            break;
        }
        case QEvent::ApplicationFontChange:
            if (x->OnFontChange)
                x->OnFontChange(x);
            break;
        default:
            break;
        }
        return false;
    }

private:
    TFormEx* owner_;
};

// ---- settings ----

void TPlacement::SetTopMost(TFormTopMostStyle style)
{
    topMost_ = style;
    TopMostAction();
}

void TPlacement::TopMostAction()
{
    if (topMost_ != ftmsAlways || !owner_->FormAlive())
        return;
    QWidget* w = owner_->formWidget_;
    SetFlagsKeepingVisibility(w, w->windowFlags() | Qt::WindowStaysOnTopHint);
}

void TRatio::Recompute()
{
    aspectRatio_ = height_ != 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 0.0f;
}

void TRatio::SetWidth(int width)
{
    if (width == width_)
        return;
    width_ = width;
    Recompute();
}

void TRatio::SetHeight(int height)
{
    if (height == height_)
        return;
    height_ = height;
    Recompute();
}

void TRatio::SetAspectRatio(float ratio)
{
    if (ratio == aspectRatio_)
        return;
    aspectRatio_ = ratio;
    width_ = 100;
    height_ = ratio != 0 ? static_cast<int>(100.0f / ratio) : 0;
}

TAppearance::TAppearance(TFormEx* owner, TForm* form)
    : owner_(owner),
      form_(form),
      animatedIcon_(std::make_unique<TAnimatedIcon>(form)),
      captionScroll_(std::make_unique<TCaptionScroll>(form)),
      savedFlags_(static_cast<unsigned>(form->windowFlags()))
{
}

TAppearance::~TAppearance() = default;

void TAppearance::SetCover(TFormCoverStyle style)
{
    cover_.Style = style;
    owner_->RebuildBG();
    if (owner_->FormAlive())
        form_->update();
}

int TAppearance::CaptionHeight() const
{
    return form_->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, form_);
}

void TAppearance::SetShowTitleBar(bool show)
{
    if (show == showTitleBar_)
        return;
    showTitleBar_ = show;
    TitleBarAction();
}

void TAppearance::TitleBarAction()
{
    if (!owner_->FormAlive() || !form_->isWindow())
        return;
    const Qt::WindowFlags flags = form_->windowFlags();
    // Borderless and tool windows have no title bar to take; one that was taken stays away.
    if ((flags & Qt::FramelessWindowHint) || (flags & Qt::WindowType_Mask) == Qt::Tool || captionRemoved_)
        return;
    captionRemoved_ = true;
    Qt::WindowFlags thin =
        (flags &
         ~(Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)) |
        Qt::CustomizeWindowHint;
    SetFlagsKeepingVisibility(form_, thin);
    form_->SetHeight(form_->Height() + (showTitleBar_ ? -CaptionHeight() : CaptionHeight()));
    form_->update();
}

void TAppearance::SetShowOnTaskbar(TFormTaskStyle style)
{
    if (style == showOnTaskBar_)
        return;
    showOnTaskBar_ = style;
    TaskAction();
}

void TAppearance::TaskAction()
{
    if (!owner_->FormAlive() || !form_->isWindow())
        return;
    const auto saved = Qt::WindowFlags::fromInt(static_cast<int>(savedFlags_));
    Qt::WindowFlags flags = form_->windowFlags();
    const bool appWindow = showOnTaskBar_ == ftsAlways || (showOnTaskBar_ == ftsWhenVisible && form_->isVisible());
    if (appWindow) {
        // A window of its own has a task-bar button; a tool window has none.
        if ((flags & Qt::WindowType_Mask) == Qt::Tool)
            flags = (flags & ~Qt::WindowType_Mask) | Qt::Window;
    } else {
        flags = (flags & ~Qt::WindowType_Mask) | (saved & Qt::WindowType_Mask);
    }
    SetFlagsKeepingVisibility(form_, flags);
    SetAcceptFiles(acceptFiles_);
}

void TAppearance::SetAcceptFiles(bool accept)
{
    acceptFiles_ = accept;
    if (owner_->FormAlive())
        form_->setAcceptDrops(accept);
}

void TAppearance::SetShapePoints(const std::vector<std::string>& lines)
{
    shape_ = lines;
}

void TAppearance::ApplyShape()
{
    if (shape_.empty() || !owner_->FormAlive())
        return;
    QPolygon polygon;
    for (const std::string& line : shape_) {
        const size_t comma = line.find(',');
        if (comma == std::string::npos)
            throw EConvertError("'" + line + "' is not a valid point");
        const int x = StrToInt(line.substr(0, comma));
        const int y = StrToInt(line.substr(comma + 1));
        polygon << QPoint(x + 1, y + 1);
    }
    form_->setMask(QRegion(polygon, Qt::WindingFill));
}

void TAppearance::RemoveShape()
{
    if (owner_->FormAlive())
        form_->clearMask();
}

void TAppearance::SetCursor(const std::string& fileName)
{
    cursor_ = fileName;
    const QPixmap pixmap(QString::fromStdString(plat::ResolvePath(fileName)));
    if (!pixmap.isNull() && owner_->FormAlive())
        form_->setCursor(QCursor(pixmap));
}

void TAppearance::SetFullScreen(bool on)
{
    if (on == fullScreen_ || !owner_->FormAlive())
        return;
    fullScreen_ = on;
    if (on) {
        savedGeometry_ = form_->geometry();
        savedState_ = static_cast<unsigned>(form_->windowState());
        form_->setWindowState(form_->windowState() | Qt::WindowFullScreen);
    } else {
        form_->setWindowState(Qt::WindowStates::fromInt(static_cast<int>(savedState_)));
        form_->setGeometry(savedGeometry_);
    }
    form_->update();
}

// ---- rules ----

TRect SnapWindowRect(TRect r, const TMargin& m, bool alwaysOnScreen, int screenWidth, int screenHeight, int formWidth,
                     int formHeight)
{
    if ((m.Enabled && m.LeftMin < r.Left && r.Left < m.LeftMax) || (alwaysOnScreen && r.Left < 0)) {
        r.Left = 0;
        r.Right = formWidth;
    }
    if ((m.Enabled && m.TopMin < r.Top && r.Top < m.TopMax) || (alwaysOnScreen && r.Top < 0)) {
        r.Top = 0;
        r.Bottom = formHeight;
    }
    if ((m.Enabled && screenHeight - m.BottomMax < r.Bottom && r.Bottom < screenHeight - m.BottomMin) ||
        (alwaysOnScreen && r.Bottom > screenHeight)) {
        r.Bottom = screenHeight;
        r.Top = screenHeight - formHeight;
    }
    if ((m.Enabled && screenWidth - m.RightMax < r.Right && r.Right < screenWidth - m.RightMin) ||
        (alwaysOnScreen && r.Right > screenWidth)) {
        r.Right = screenWidth;
        r.Left = screenWidth - formWidth;
    }
    return r;
}

TRect RatioSizeRect(TRect r, WPARAM edge, float ratio)
{
    if (ratio == 0)
        return r;
    switch (edge) {
    case WMSZ_LEFT:
    case WMSZ_RIGHT:
        r.Bottom = r.Top + static_cast<int>(static_cast<float>(r.Right - r.Left) / ratio);
        break;
    case WMSZ_TOP:
    case WMSZ_BOTTOM:
    case WMSZ_TOPRIGHT:
    case WMSZ_BOTTOMRIGHT:
        r.Right = r.Left + static_cast<int>(static_cast<float>(r.Bottom - r.Top) * ratio);
        break;
    case WMSZ_TOPLEFT:
    case WMSZ_BOTTOMLEFT:
        r.Left = r.Right - static_cast<int>(static_cast<float>(r.Bottom - r.Top) * ratio);
        break;
    default:
        break;
    }
    return r;
}

void ApplySizeLimits(MINMAXINFO& info, const TResize& resize)
{
    if (resize.MaxWidth)
        info.ptMaxTrackSize.X = resize.MaxWidth;
    if (resize.MaxHeight)
        info.ptMaxTrackSize.Y = resize.MaxHeight;
    if (resize.MinWidth)
        info.ptMinTrackSize.X = resize.MinWidth;
    if (resize.MinHeight)
        info.ptMinTrackSize.Y = resize.MinHeight;
}

int FormHitTest(int code, TPoint screen, TPoint client, int clientWidth, int clientHeight, int formTop,
                const TResize& resize, TFormMoveableStyle moveable, bool overNonAlignedGraphic)
{
    if (resize.Enabled) {
        const int b = resize.BorderWidth;
        const bool left = client.X < b;
        const bool right = client.X >= clientWidth - b;
        const bool top = screen.Y < formTop + b;
        const bool bottom = client.Y >= clientHeight - b;
        if (left && top)
            code = HTTOPLEFT;
        else if (left && bottom)
            code = HTBOTTOMLEFT;
        else if (left)
            code = HTLEFT;
        else if (right && top)
            code = HTTOPRIGHT;
        else if (right && bottom)
            code = HTBOTTOMRIGHT;
        else if (right)
            code = HTRIGHT;
        else if (top)
            code = HTTOP;
        else if (bottom)
            code = HTBOTTOM;
    }
    if (code == HTCLIENT && moveable == fmsAlways)
        code = overNonAlignedGraphic ? HTCLIENT : HTCAPTION;
    else if (code == HTCAPTION && moveable == fmsNever)
        code = HTCLIENT;
    return code;
}

QImage BuildGradientImage(int width, int height, TColor source, TColor destination)
{
    if (width <= 0 || height <= 0)
        return {};
    QImage img(width, height, QImage::Format_RGB32);
    const QRgb from = RgbOf(source);
    const QRgb to = RgbOf(destination);
    int r = qRed(from), g = qGreen(from), b = qBlue(from);
    auto step = [](int& c, int target) {
        if (c < target)
            ++c;
        else if (c > target)
            --c;
    };
    for (int i = 0; i < 256; ++i) {
        step(r, qRed(to));
        step(g, qGreen(to));
        step(b, qBlue(to));
        const int y0 = height * i / 256;
        const int y1 = height * (i + 1) / 256;
        for (int y = y0; y < y1; ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            std::fill(line, line + width, qRgb(r, g, b));
        }
    }
    return img;
}

QImage BuildCoverImage(int width, int height, const QImage& image, TDrawMethod method)
{
    if (width <= 0 || height <= 0 || image.isNull())
        return {};
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    switch (method) {
    case dmNormal:
        p.drawImage(1, 1, image);
        break;
    case dmCenter:
        p.drawImage((width - image.width()) / 2, (height - image.height()) / 2, image);
        break;
    case dmStretch:
        p.drawImage(QRect(1, 1, width, height), image);
        break;
    case dmTile:
        for (int x = 1; x < width; x += image.width())
            for (int y = 0; y < height; y += image.height())
                p.drawImage(x, y, image);
        break;
    }
    return img;
}

// ---- the component ----

TFormEx::TFormEx(TComponent* owner) : TComponent(owner)
{
    form_ = dynamic_cast<TForm*>(owner);
    if (!form_)
        throw EInvalidOperation("Invalid class typecast");
    formWidget_ = form_;
    formHandle_ = form_->Handle();
    lastPos_ = form_->pos();
    filter_ = std::make_unique<Filter>(this);
    form_->installEventFilter(filter_.get());
    hookId_ = form_->HookWindowProc([this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (passing_)
            return false;
        TMessage m{msg, wParam, lParam, 0};
        if (!NewParentWndProc(m))
            return false;
        result = m.Result;
        return true;
    });
    formSaver_ = std::make_unique<TFormSaver>();
    formSaver_->KeyName = "Software\\" + Application->Title() + "\\" + form_->Caption();
    resize_ = std::make_unique<TResize>();
    resize_->Ratio().SetWidth(form_->Width());
    resize_->Ratio().SetHeight(form_->Height());
    placement_ = std::make_unique<TPlacement>(this);
    appearance_ = std::make_unique<TAppearance>(this, form_);
    trayIcon_ = std::make_unique<TTrayIcon>(form_, this);
    RebuildBG();
}

TFormEx::~TFormEx()
{
    // The hook and filter go whenever the form still exists, whether or not a close was seen:
    // a close the form refused leaves it alive, and nothing may call into a freed extension.
    if (FormAlive()) {
        form_->UnhookWindowProc(hookId_);
        formWidget_->removeEventFilter(filter_.get());
    }
    trayIcon_.reset();
    appearance_.reset();
    formSaver_.reset();
    placement_.reset();
    resize_.reset();
}

bool TFormEx::FormAlive() const
{
    return formWidget_ && IsWindow(formHandle_);
}

void TFormEx::Loaded()
{
    placement_->TopMostAction();
    appearance_->ApplyShape();
}

LRESULT TFormEx::CallPrevious(const TMessage& message)
{
    if (!FormAlive())
        return 0;
    passing_ = true;
    const LRESULT result = form_->Perform(message.Msg, message.WParam, message.LParam);
    passing_ = false;
    return result;
}

bool TFormEx::NewParentWndProc(TMessage& message)
{
    bool previousRan = false;
    bool handled = HandleMessage(message, previousRan);
    if (message.Msg >= kWmKeyFirst && message.Msg <= kWmKeyLast && OnKeyMessage)
        OnKeyMessage(this, message, handled);
    return handled || previousRan;
}

bool TFormEx::HandleMessage(TMessage& m, bool& previousRan)
{
    auto runPrevious = [&] {
        m.Result = CallPrevious(m);
        previousRan = true;
    };
    switch (m.Msg) {
    case kWmFontChange:
        if (OnFontChange)
            OnFontChange(this);
        return false;
    case WM_ENTERSIZEMOVE:
        if (OnBeginSizeMove)
            OnBeginSizeMove(this);
        return false;
    case WM_EXITSIZEMOVE:
        if (OnEndSizeMove)
            OnEndSizeMove(this);
        return false;
    case WM_QUERYOPEN:
        if (appearance_->AlwaysMinimize()) {
            m.Result = 0;
            return true;
        }
        return false;
    case WM_ERASEBKGND:
        if (appearance_->Cover().Style != fcsNone) {
            DrawBG();
            m.Result = 1;
            return true;
        }
        return false;
    case WM_MOVING: {
        auto* r = reinterpret_cast<TRect*>(m.LParam);
        if (r && FormAlive()) {
            const QRect screen = form_->screen() ? form_->screen()->geometry() : QRect(0, 0, 0, 0);
            *r = SnapWindowRect(*r, placement_->Margin(), placement_->AlwaysOnScreen, screen.width(), screen.height(),
                                form_->Width(), form_->Height());
        }
        runPrevious();
        return false;
    }
    case WM_GETMINMAXINFO: {
        runPrevious();
        if (auto* info = reinterpret_cast<MINMAXINFO*>(m.LParam))
            ApplySizeLimits(*info, *resize_);
        return false;
    }
    case WM_SIZING: {
        const TRatio& ratio = resize_->Ratio();
        auto* r = reinterpret_cast<TRect*>(m.LParam);
        if (ratio.Enabled && ratio.AspectRatio() != 0 && r) {
            *r = RatioSizeRect(*r, m.WParam, ratio.AspectRatio());
            m.Result = 1;
            return true;
        }
        return false;
    }
    case WM_SYSCOMMAND:
        if (SysCommand(m))
            return true;
        runPrevious();
        // The default action of the commands the window layer leaves to the window.
        if (FormAlive()) {
            switch (m.WParam & 0xFFF0) {
            case SC_MINIMIZE:
                form_->showMinimized();
                break;
            case SC_MAXIMIZE:
                form_->showMaximized();
                break;
            case SC_RESTORE:
                if (!(form_->isMinimized() && appearance_->AlwaysMinimize()))
                    form_->showNormal();
                break;
            default:
                break;
            }
        }
        return false;
    case WM_SHOWWINDOW:
        if (m.WParam)
            LoadSettings();
        return false;
    case WM_DROPFILES:
        if (auto* drop = reinterpret_cast<TDropFiles*>(m.WParam)) {
            DropFiles(drop->names, drop->point);
            m.Result = 0;
            return true;
        }
        return false;
    case WM_WINDOWPOSCHANGING:
        if (placement_->Moveable == fmsNever && FormAlive()) {
            if (auto* pos = reinterpret_cast<WINDOWPOS*>(m.LParam)) {
                pos->x = form_->Left();
                pos->y = form_->Top();
            }
            m.Result = 0;
            return true;
        }
        return false;
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDBLCLK: {
        TMouseButton button = m.Msg == WM_NCLBUTTONDBLCLK ? mbLeft : m.Msg == WM_NCRBUTTONDBLCLK ? mbRight : mbMiddle;
        if (OnNCDblClick)
            OnNCDblClick(this, button);
        runPrevious();
        if (OnNCDblClicked)
            OnNCDblClicked(this, button);
        return true;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONUP: {
        const bool down = m.Msg == WM_NCLBUTTONDOWN || m.Msg == WM_NCRBUTTONDOWN || m.Msg == WM_NCMBUTTONDOWN;
        TMouseButton button = (m.Msg == WM_NCLBUTTONDOWN || m.Msg == WM_NCLBUTTONUP) ? mbLeft
            : (m.Msg == WM_NCRBUTTONDOWN || m.Msg == WM_NCRBUTTONUP)                 ? mbRight
                                                                                     : mbMiddle;
        TPoint position = PositionOf(m.LParam);
        int ht = static_cast<int>(m.WParam);
        bool handled = false;
        const auto& event = down ? OnNCMouseDown : OnNCMouseUp;
        if (event)
            event(this, button, position, ht, handled);
        return handled;
    }
    case WM_NCMOUSEMOVE:
        if (OnNCMouseMove) {
            TPoint position = PositionOf(m.LParam);
            int ht = static_cast<int>(m.WParam);
            OnNCMouseMove(this, position, ht);
        }
        return false;
    case WM_NCHITTEST:
        return HitTestMessage(m);
    case WM_CLOSE:
    case WM_DESTROY:
        SaveSettings();
        windowGone_ = true;
        return false;
    default:
        return false;
    }
}

bool TFormEx::SysCommand(TMessage& m)
{
    const WPARAM command = m.WParam;
    if (command > kSysMenuBase && sysMenuEx_) {
        const auto actions = sysMenuEx_->actions();
        for (QAction* action : actions)
            if (static_cast<WPARAM>(action->data().toInt()) + kSysMenuBase == command)
                action->trigger();
    }
    bool handled = false;
    const bool always = appearance_->ShowOnTaskBar() == ftsAlways && FormAlive();
    switch (command & 0xFFF0) {
    case SC_MINIMIZE:
        if (OnMinimize)
            OnMinimize(this);
        if (always) {
            form_->showMinimized();
            handled = true;
        }
        if (AfterMinimize)
            AfterMinimize(this);
        break;
    case SC_MAXIMIZE:
        if (OnMaximize)
            OnMaximize(this);
        if (always) {
            form_->showMaximized();
            handled = true;
        }
        if (AfterMaximize)
            AfterMaximize(this);
        break;
    case SC_RESTORE:
        if (OnRestore)
            OnRestore(this);
        if (always) {
            if (!(form_->isMinimized() && appearance_->AlwaysMinimize()))
                form_->showNormal();
            handled = true;
        }
        if (AfterRestore)
            AfterRestore(this);
        break;
    default:
        break;
    }
    if (handled)
        m.Result = 0;
    return handled;
}

bool TFormEx::OverNonAlignedGraphic(TPoint client) const
{
    if (!FormAlive())
        return false;
    for (QObject* o : form_->children()) {
        if (!o->isWidgetType())
            continue;
        auto* w = static_cast<QWidget*>(o);
        if (w->isWindow() || !ControlVisible(w) || !IsGraphicControl(w) || ControlAlign(w) != alNone)
            continue;
        if (auto* c = dynamic_cast<TComponent*>(w); c && c->Owner() && c->Owner() != form_)
            continue;
        if (client.X >= w->x() && client.X <= w->x() + w->width() && client.Y >= w->y() &&
            client.Y <= w->y() + w->height())
            return true;
    }
    return false;
}

bool TFormEx::HitTestMessage(TMessage& m)
{
    TPoint position = PositionOf(m.LParam);
    int code = static_cast<int>(CallPrevious(m));
    if (!FormAlive())
        return false;
    const QPoint local = form_->mapFromGlobal(QPoint(position.X, position.Y));
    if (code == HTNOWHERE && form_->rect().contains(local))
        code = HTCLIENT;
    if (OnNonClientEvent)
        OnNonClientEvent(this, position, code);
    const QPoint client = form_->mapFromGlobal(QPoint(position.X, position.Y));
    code = FormHitTest(code, position, TPoint{client.x(), client.y()}, form_->width(), form_->height(), form_->y(),
                       *resize_, placement_->Moveable, OverNonAlignedGraphic(TPoint{client.x(), client.y()}));
    m.Result = code;
    return true;
}

bool TFormEx::PressOnForm(const QPoint& client, const QPoint& global)
{
    if (!FormAlive() || !form_->isWindow() || !form_->windowHandle())
        return false;
    // Only the form's own client area: a press that a windowed child let through is not one.
    if (QWidget* child = form_->childAt(client); child && !IsGraphicControl(child))
        return false;
    const int code = FormHitTest(HTCLIENT, TPoint{global.x(), global.y()}, TPoint{client.x(), client.y()},
                                 form_->width(), form_->height(), form_->y(), *resize_, placement_->Moveable,
                                 OverNonAlignedGraphic(TPoint{client.x(), client.y()}));
    Qt::Edges edges;
    switch (code) {
    case HTCAPTION:
        return form_->windowHandle()->startSystemMove();
    case HTLEFT:
        edges = Qt::LeftEdge;
        break;
    case HTRIGHT:
        edges = Qt::RightEdge;
        break;
    case HTTOP:
        edges = Qt::TopEdge;
        break;
    case HTBOTTOM:
        edges = Qt::BottomEdge;
        break;
    case HTTOPLEFT:
        edges = Qt::TopEdge | Qt::LeftEdge;
        break;
    case HTTOPRIGHT:
        edges = Qt::TopEdge | Qt::RightEdge;
        break;
    case HTBOTTOMLEFT:
        edges = Qt::BottomEdge | Qt::LeftEdge;
        break;
    case HTBOTTOMRIGHT:
        edges = Qt::BottomEdge | Qt::RightEdge;
        break;
    default:
        return false;
    }
    return form_->windowHandle()->startSystemResize(edges);
}

void TFormEx::ApplyMinMax()
{
    if (!FormAlive() || !form_->isWindow())
        return;
    MINMAXINFO info;
    info.ptMinTrackSize = TPoint{form_->minimumWidth(), form_->minimumHeight()};
    info.ptMaxTrackSize = TPoint{form_->maximumWidth(), form_->maximumHeight()};
    ApplySizeLimits(info, *resize_);
    if (info.ptMinTrackSize.X != form_->minimumWidth() || info.ptMinTrackSize.Y != form_->minimumHeight())
        form_->setMinimumSize(info.ptMinTrackSize.X, info.ptMinTrackSize.Y);
    if (info.ptMaxTrackSize.X != form_->maximumWidth() || info.ptMaxTrackSize.Y != form_->maximumHeight())
        form_->setMaximumSize(info.ptMaxTrackSize.X, info.ptMaxTrackSize.Y);
}

void TFormEx::AfterDesktopMove()
{
    if (!FormAlive() || !form_->isWindow() || adjusting_)
        return;
    if (placement_->Moveable == fmsNever && form_->isVisible() && form_->pos() != lastPos_) {
        adjusting_ = true;
        form_->move(lastPos_);
        adjusting_ = false;
        return;
    }
    const TMargin& margin = placement_->Margin();
    if ((margin.Enabled || placement_->AlwaysOnScreen) && form_->screen() && form_->isVisible()) {
        const QRect screen = form_->screen()->geometry();
        const QRect frame = form_->frameGeometry();
        const TRect r =
            SnapWindowRect(Rect(frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1), margin,
                           placement_->AlwaysOnScreen, screen.width(), screen.height(), frame.width(), frame.height());
        if (r.Left != frame.left() || r.Top != frame.top()) {
            adjusting_ = true;
            form_->move(r.Left, r.Top);
            adjusting_ = false;
        }
    }
    lastPos_ = form_->pos();
}

void TFormEx::AfterDesktopResize(const QSize& oldSize)
{
    const TRatio& ratio = resize_->Ratio();
    if (!FormAlive() || adjusting_ || !ratio.Enabled || ratio.AspectRatio() == 0)
        return;
    const QSize now = form_->size();
    const WPARAM edge = now.width() != oldSize.width() ? WMSZ_RIGHT : WMSZ_BOTTOM;
    const TRect r = RatioSizeRect(Bounds(0, 0, now.width(), now.height()), edge, ratio.AspectRatio());
    if (r.Width() != now.width() || r.Height() != now.height()) {
        adjusting_ = true;
        form_->resize(r.Width(), r.Height());
        adjusting_ = false;
    }
}

void TFormEx::StateChanged(unsigned oldStateBits, bool spontaneous)
{
    if (!FormAlive())
        return;
    const auto oldState = Qt::WindowStates::fromInt(static_cast<int>(oldStateBits));
    const Qt::WindowStates now = form_->windowState();
    const bool wasMinimized = oldState & Qt::WindowMinimized;
    if (wasMinimized && !(now & Qt::WindowMinimized) && appearance_->AlwaysMinimize()) {
        QPointer<QWidget> form = formWidget_;
        QTimer::singleShot(0, form, [form] {
            if (form)
                form->showMinimized();
        });
        return;
    }
    if (!spontaneous)
        return;
    // The desktop changed the state without asking: the events come together.
    if ((now & Qt::WindowMinimized) && !wasMinimized) {
        if (OnMinimize)
            OnMinimize(this);
        if (AfterMinimize)
            AfterMinimize(this);
    } else if ((now & Qt::WindowMaximized) && !(oldState & Qt::WindowMaximized)) {
        if (OnMaximize)
            OnMaximize(this);
        if (AfterMaximize)
            AfterMaximize(this);
    } else if (!(now & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        if (OnRestore)
            OnRestore(this);
        if (AfterRestore)
            AfterRestore(this);
    }
}

QMenu* TFormEx::SysMenuEx() const
{
    return sysMenuEx_;
}

void TFormEx::SetSysMenuEx(QMenu* menu)
{
    if (menu == sysMenuEx_)
        return;
    sysMenuEx_ = menu;
}

void TFormEx::LoadSettings()
{
    if (!formSaver_->Enabled || !FormAlive())
        return;
    TRegistry reg(KEY_READ);
    reg.SetRootKey(formSaver_->Global ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER);
    if (!reg.OpenKeyReadOnly(formSaver_->KeyName))
        return;
    auto read = [&reg](const char* name, const std::function<void(int)>& apply) {
        if (!reg.ValueExists(name))
            return;
        try {
            apply(reg.ReadInteger(name));
        } catch (const ERegistryException&) {
            // a value that is not a number leaves the form as it is
        }
    };
    if (formSaver_->Size) {
        read("Width", [this](int v) { form_->SetWidth(v); });
        read("Height", [this](int v) { form_->SetHeight(v); });
    }
    if (formSaver_->Position) {
        read("X", [this](int v) { form_->SetLeft(v); });
        read("Y", [this](int v) { form_->SetTop(v); });
    }
}

void TFormEx::RebuildBG()
{
    background_ = QImage();
    if (!FormAlive() || !appearance_)
        return;
    TCover& cover = appearance_->Cover();
    const QSize size = form_->size();
    if (cover.Style == fcsGradient)
        background_ =
            BuildGradientImage(size.width(), size.height(), cover.Gradient().Source, cover.Gradient().Destination);
    else if (cover.Style == fcsImage)
        background_ = BuildCoverImage(size.width(), size.height(), cover.Image().Image(), cover.Image().DrawMethod);
}

void TFormEx::DrawBG()
{
    if (!FormAlive())
        return;
    if (background_.size() != form_->size())
        RebuildBG();
    form_->update();
}

void TFormEx::PaintBackground()
{
    if (!appearance_ || appearance_->Cover().Style == fcsNone || !FormAlive())
        return;
    if (background_.size() != form_->size())
        RebuildBG();
    if (background_.isNull())
        return;
    QPainter p(form_);
    p.drawImage(0, 0, background_);
}

void TFormEx::DropFiles(const std::vector<std::string>& names, TPoint point)
{
    if (placement_->TopMost() == ftmsWhenAcceptFiles && FormAlive()) {
        form_->raise();
        form_->activateWindow();
    }
    auto list = std::make_unique<TStringList>();
    for (const std::string& name : names)
        list->Add(name);
    if (list->Count() > 0 && OnDropFiles) {
        TStrings* files = list.get();
        OnDropFiles(this, files, point);
    }
}

void TFormEx::SendKeys(QWidget* window, const std::string& text)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    for (const QChar c : QString::fromStdString(text)) {
        const int key = c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &release);
    }
    if (FormAlive())
        form_->activateWindow();
}

bool TFormEx::CaptureWindow(QWidget* window, const std::string& fileName)
{
    if (!window)
        return false;
    window->raise();
    window->activateWindow();
    window->repaint();
    const bool ok = window->grab().save(QString::fromStdString(fileName), "BMP");
    if (FormAlive())
        form_->activateWindow();
    return ok;
}

void TFormEx::Flash(int count, int intervalMs)
{
    // The desktop flashes the window's task-bar entry for as long as the flashing would take.
    if (FormAlive() && count > 0 && intervalMs > 0)
        QApplication::alert(form_, count * intervalMs * 2);
}

void TFormEx::CenterOnForm(QWidget* other)
{
    HorizontalCenter(other);
    VerticalCenter(other);
}

void TFormEx::HorizontalCenter(QWidget* other)
{
    if (other && FormAlive())
        form_->SetLeft(other->x() + (other->width() - form_->Width()) / 2);
}

void TFormEx::VerticalCenter(QWidget* other)
{
    if (other && FormAlive())
        form_->SetTop(other->y() + (other->height() - form_->Height()) / 2);
}

void TFormEx::SizeForWindowsDesktop()
{
    // No task-bar window to fit around here: the form takes the whole desktop.
    if (FormAlive())
        form_->showMaximized();
}
