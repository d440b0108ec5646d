/*
 * Implements tabbed page controls: the tab strip, the sheets behind it, and their layout,
 * painting, input and streaming. In TCustomPageControles the list pages_ holds the order of the
 * sheets, and SyncTabs carries it over to the QTabWidget whenever a sheet joins, leaves, moves or
 * changes its caption or visibility. Clicks, accelerators and keys end in RequestTab, which asks
 * the handlers before the tab changes; mouse moves end in MouseMoveStep. A shared proxy style
 * takes the strip, pane and page rectangles from LayOutPages, the same arithmetic the painting
 * uses. TPagePicture supplies the background of both sheets and controls.
 */
#include "components/controls/pages.h"

#include "components/controls/grafxes.h"
#include "components/imagelist.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QTabBar>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

QColor Q(TColor color)
{
    // ColorToRGB comes first because a TColor may name a system colour such as clBtnFace instead
    // of holding red, green and blue.
    return plat::ToQColor(ColorToRGB(color));
}

TRect ToTRect(const QRect& r)
{
    // QRect::right() is the last pixel inside, so the exclusive edge is built from left plus
    // width: a QRect at 0 with width 10 gives Right = 10, where right() is 9.
    return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

TShiftState ShiftOf(const QMouseEvent* event)
{
    TShiftState s;
    const Qt::KeyboardModifiers m = event->modifiers();
    // buttons() is the set held down during the event. For a move, button() would report none, so
    // a drag could not be told from a plain move.
    const Qt::MouseButtons b = event->buttons();
    if (m & Qt::ShiftModifier)
        s << ssShift;
    if (m & Qt::AltModifier)
        s << ssAlt;
    if (m & Qt::ControlModifier)
        s << ssCtrl;
    if (b & Qt::LeftButton)
        s << ssLeft;
    if (b & Qt::RightButton)
        s << ssRight;
    if (b & Qt::MiddleButton)
        s << ssMiddle;
    return s;
}

// A 3-D frame of width lines inside r, as a panel draws its bevels: the top and left lines in
// top, the right and bottom lines in bottom. r shrinks by the frame.
void Frame3D(QPainter& canvas, QRect& r, const QColor& top, const QColor& bottom, int width)
{
    // The size test ends the loop once r is used up, so a width larger than the area allows fills
    // it and stops.
    for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
        // The order settles the corners. The top line stops one pixel short and leaves the top
        // right corner to the right line, and the bottom line, drawn last, takes the bottom left
        // corner from the left line.
        canvas.fillRect(QRect(r.left(), r.top(), 1, r.height()), top);
        canvas.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), top);
        canvas.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottom);
        canvas.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottom);
        r.adjust(1, 1, -1, -1);
    }
}

// Two-line raised or sunken edge of a classic tab or button.
void Edge(QPainter& canvas, QRect r, bool raised)
{
    const QColor light = Q(clBtnHighlight), face = Q(cl3DLight), shadow = Q(clBtnShadow), dark = Q(cl3DDkShadow);
    if (raised) {
        // r is a copy that each call shrinks by one pixel, so the second frame lands just inside
        // the first.
        Frame3D(canvas, r, face, dark, 1);
        Frame3D(canvas, r, light, shadow, 1);
    } else {
        Frame3D(canvas, r, shadow, light, 1);
        Frame3D(canvas, r, dark, face, 1);
    }
}

// Where the tab strip, the pane and the pages go: the strip along one side (starting 2 pixels in),
// the pane over the rest, and the pages inside the pane as the tab control reports them
// (4 pixels in, 6 from the top when the tabs are not at the top).
struct PageLayout {
    QRect strip;
    QRect pane;
    QRect page;
};

PageLayout LayOutPages(QSize size, TTabPosition position, QSize stripHint)
{
    const int w = size.width(), h = size.height();
    PageLayout l;
    switch (position) {
    case tpTop: {
        const int t = stripHint.height();
        // The strip is cut to the control's width less 4 and never goes below zero: a hint of 300
        // in a control 200 wide gives 196. Its thickness t comes off the pane.
        l.strip = QRect(2, 0, std::max(0, std::min(stripHint.width(), w - 4)), t);
        l.pane = QRect(0, t, w, h - t);
        break;
    }
    case tpBottom: {
        const int t = stripHint.height();
        l.strip = QRect(2, h - t, std::max(0, std::min(stripHint.width(), w - 4)), t);
        l.pane = QRect(0, 0, w, h - t);
        break;
    }
    case tpLeft: {
        const int t = stripHint.width();
        l.strip = QRect(0, 2, t, std::max(0, std::min(stripHint.height(), h - 4)));
        l.pane = QRect(t, 0, w - t, h);
        break;
    }
    case tpRight: {
        const int t = stripHint.width();
        l.strip = QRect(w - t, 2, t, std::max(0, std::min(stripHint.height(), h - 4)));
        l.pane = QRect(0, 0, w - t, h);
        break;
    }
    }
    // With a 24-pixel strip on top, a control of 200 x 100 gets a pane of 200 x 76 at (0, 24) and
    // a page of 192 x 68 at (4, 28).
    l.page = l.pane.adjusted(4, position == tpTop ? 4 : 6, -4, -4);
    return l;
}

// The page area grown over the control's border.
QRect GrowOverBorder(const QRect& r, TTabPosition position)
{
    // Takes back the insets that LayOutPages put between pane and page. With the tabs on top the
    // result is the whole pane; in the other positions the side next to the tabs stays 2 pixels
    // inside it.
    return r.adjusted(position == tpLeft ? -2 : -4, position == tpTop ? -4 : -6, position == tpRight ? 2 : 4,
                      position == tpBottom ? 2 : 4);
}

QTabWidget::TabPosition ToQt(TTabPosition position)
{
    switch (position) {
    case tpTop:
        return QTabWidget::North;
    case tpBottom:
        return QTabWidget::South;
    case tpLeft:
        return QTabWidget::West;
    case tpRight:
        return QTabWidget::East;
    }
    return QTabWidget::North;
}

bool Vertical(TTabPosition position)
{
    return position == tpLeft || position == tpRight;
}

// Two points less of a font, as the class library's font size (points) counts them.
QFont SmallerByTwoPoints(QFont font, int dpi)
{
    // A QFont has either a point size or a pixel size and reports -1 for the other. A pixel size
    // is turned into points, reduced and turned back: 16 pixels at 96 dpi are 12 points, which
    // become 10 points and then 13 pixels. The result stays at least 1.
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(std::max(1.0, font.pointSizeF() - 2));
    } else if (font.pixelSize() > 0) {
        const int points = static_cast<int>(std::lround(font.pixelSize() * 72.0 / dpi)) - 2;
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::max(points, 1) * dpi / 72.0))));
    }
    return font;
}

} // namespace

void DrawPanelBorder(QPainter& canvas, const QRect& client, TBevelCut outer, TBevelCut inner, int bevelWidth,
                     int borderWidth, TColor color)
{
    // Every frame drawn below shrinks r, so the order of the calls is the order from the outside
    // in: outer bevel, border, inner bevel.
    QRect r = client;
    auto colours = [](TBevelCut bevel, QColor& top, QColor& bottom) {
        top = Q(bevel == bvLowered ? clBtnShadow : clBtnHighlight);
        bottom = Q(bevel == bvLowered ? clBtnHighlight : clBtnShadow);
    };
    QColor top, bottom;
    // An outer bevel of bvNone or bvSpace takes no room, so the border then starts at the client
    // edge.
    if (outer != bvNone && outer != bvSpace) {
        colours(outer, top, bottom);
        Frame3D(canvas, r, top, bottom, bevelWidth);
    }
    Frame3D(canvas, r, Q(color), Q(color), borderWidth);
    if (inner != bvNone) {
        colours(inner, top, bottom);
        Frame3D(canvas, r, top, bottom, bevelWidth);
    }
}

namespace {

// Owned by a component that a control refers to without owning it: its owner frees it on the
// way out, which tells the control (the class library's free notification).
class TFreeWatch final : public TComponent {
public:
    TFreeWatch(TComponent* watched, std::function<void()> freed) : TComponent(watched), onFree(std::move(freed)) { }
    ~TFreeWatch() override
    {
        // A control that drops the watch itself clears onFree first, so the callback runs only
        // when the watched component goes.
        if (onFree)
            onFree();
    }
    std::function<void()> onFree;
};

} // namespace

// ---- the tab strip ------------------------------------------------------------------------------

// The page control's tab strip: it draws every tab through the control and hands mouse moves,
// presses and keys to it, so that each change is asked about before it happens.
class TPageTabBar final : public QTabBar {
public:
    explicit TPageTabBar(TCustomPageControles* owner) : QTabBar(owner), owner_(owner)
    {
        // Moves without a pressed button have to arrive for the hot look. Tab sizes come from
        // TabSize alone, so the strip neither stretches tabs nor shortens captions, and the line
        // under the tabs is left to DrawPaneFrame.
        setMouseTracking(true);
        setDrawBase(false);
        setExpanding(false);
        setElideMode(Qt::ElideNone);
    }

    // Measures the tabs again (sizes, captions, fixed tab sizes).
    void Relayout()
    {
        // QTabBar keeps the sizes it has measured and measures again when its font changes.
        // Handing it such an event directly starts this without touching the font.
        QEvent fontChange(QEvent::FontChange);
        QTabBar::changeEvent(&fontChange);
    }

protected:
    QSize tabSizeHint(int index) const override { return owner_->TabSize(index); }
    // With the minimum equal to the wanted size, a crowded strip does not squeeze its tabs.
    QSize minimumTabSizeHint(int index) const override { return owner_->TabSize(index); }

    // The strip is the control's focus proxy: its focus is the control's.
    void focusInEvent(QFocusEvent* event) override
    {
        QTabBar::focusInEvent(event);
        if (owner_->OnEnter)
            owner_->OnEnter(owner_);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QTabBar::focusOutEvent(event);
        if (owner_->OnExit)
            owner_->OnExit(owner_);
    }

    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::HoverMove:
            // The control keeps the hot look itself (last mouse position and its away flag).
            return true;
        case QEvent::Leave:
            // Gone from the strip without a move elsewhere on the control: away from every tab.
            owner_->MouseMoveStep(-1, -1);
            return QTabBar::event(event);
        case QEvent::Shortcut: {
            // A caption's accelerator changes tabs like a click, asked about first.
            const auto* shortcut = static_cast<QShortcutEvent*>(event);
            // The event carries only the key sequence, so the tab is found by comparing it with
            // the mnemonic in each caption, passing over disabled tabs. It counts as handled even
            // without a match, because the base class would change the tab without asking the
            // handlers.
            for (int i = 0; i < count(); ++i)
                if (isTabEnabled(i) && QKeySequence::mnemonic(tabText(i)) == shortcut->key()) {
                    owner_->RequestTab(i);
                    return true;
                }
            return true;
        }
        default:
            return QTabBar::event(event);
        }
    }

    void paintEvent(QPaintEvent* event) override
    {
        if (!owner_->OwnerDraw()) {
            QTabBar::paintEvent(event);
            return;
        }
        QPainter canvas(this);
        for (int i = 0; i < count(); ++i) {
            const QRect r = tabRect(i);
            if (!r.intersects(event->rect()))
                continue;
            const bool active = i == currentIndex();
            const QRect item = DrawFrame(canvas, r, active);
            // DrawFrame has painted the edge and returned the space inside it. DrawTab sets font,
            // pen and brush, and the restore keeps those from reaching the next tab.
            canvas.save();
            owner_->DrawTab(canvas, i, item, active);
            canvas.restore();
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // A press anywhere on the control repaints it.
        owner_->Invalidate();
        // Only the left button changes tabs. Other buttons are ignored, so that Qt offers the
        // press to the parent widget.
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        event->accept();
        const int index = tabAt(event->position().toPoint());
        if (index < 0)
            return;
        // The pressed tab is noted before the handlers are asked, and stays noted when they
        // refuse.
        owner_->pendingTab_ = index;
        owner_->RequestTab(index);
    }

    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        // MouseMoveStep works in the control's coordinates, while the event holds the strip's.
        const QPoint p = mapTo(owner_, event->position().toPoint());
        owner_->MouseMoveStep(p.x(), p.y());
        event->accept();
    }

    // Tabs do not turn with the wheel.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) || event->modifiers() != Qt::NoModifier) {
            event->ignore();
            return;
        }
        event->accept();
        // Left means the previous tab, except in a right-to-left layout, where the comparison
        // turns both keys round: Left then gives +1 and Right -1.
        const int step = (event->key() == Qt::Key_Left) != isRightToLeft() ? -1 : 1;
        int target = currentIndex() + step;
        // Disabled tabs are stepped over in the same direction. Running off either end leaves
        // target outside the range and nothing happens, so the arrow keys do not go round.
        while (target >= 0 && target < count() && !isTabEnabled(target))
            target += step;
        if (target >= 0 && target < count())
            owner_->RequestTab(target);
    }

private:
    // The classic frame of a tab or button; returns the rectangle left for the owner's drawing.
    QRect DrawFrame(QPainter& canvas, const QRect& r, bool active) const
    {
        const TTabPosition position = owner_->TabPosition();
        switch (owner_->Style()) {
        case tsTabs: {
            // Inactive tabs sit 2 pixels further from the pane; the open side joins the pane.
            QRect f = r;
            // With the tabs on top, an inactive tab of 80 x 24 is drawn 78 wide and 22 high, 1
            // pixel in from the left and 2 down.
            if (!active) {
                switch (position) {
                case tpTop:
                    f.adjust(1, 2, -1, 0);
                    break;
                case tpBottom:
                    f.adjust(1, 0, -1, -2);
                    break;
                case tpLeft:
                    f.adjust(2, 1, 0, -1);
                    break;
                case tpRight:
                    f.adjust(0, 1, -2, -1);
                    break;
                }
            }
            const QColor light = Q(clBtnHighlight), shadow = Q(clBtnShadow), dark = Q(cl3DDkShadow);
            const int x = f.x(), y = f.y(), w = f.width(), h = f.height();
            // Each test leaves out the one side that faces the pane: the top for tabs at the
            // bottom, the left for tabs on the right, and so on. Light comes from the top left, so
            // the two dark lines are on the right and bottom.
            if (position != tpBottom)
                canvas.fillRect(QRect(x + 1, y, w - 2, 1), light);
            if (position != tpRight)
                canvas.fillRect(QRect(x, y + 1, 1, h - 2), light);
            if (position != tpLeft) {
                canvas.fillRect(QRect(x + w - 1, y + 1, 1, h - 2), dark);
                canvas.fillRect(QRect(x + w - 2, y + 1, 1, h - 2), shadow);
            }
            if (position != tpTop) {
                canvas.fillRect(QRect(x + 1, y + h - 1, w - 2, 1), dark);
                canvas.fillRect(QRect(x + 1, y + h - 2, w - 2, 1), shadow);
            }
            // Nothing is taken off the open side, so the tab's own fill reaches the pane without a
            // line between them.
            switch (position) {
            case tpTop:
                return f.adjusted(1, 1, -2, 0);
            case tpBottom:
                return f.adjusted(1, 0, -2, -2);
            case tpLeft:
                return f.adjusted(1, 1, 0, -1);
            case tpRight:
                return f.adjusted(0, 1, -2, -1);
            }
            return f;
        }
        case tsButtons:
        case tsFlatButtons: {
            // Buttons keep a gap of 3 pixels after each one.
            const QRect f = Vertical(position) ? r.adjusted(0, 0, 0, -3) : r.adjusted(0, 0, -3, 0);
            // The active tab looks like a pressed button. A flat button gets an edge only while it
            // is active; the space for the edge is taken off below in either case, so the contents
            // do not jump.
            if (owner_->Style() == tsButtons)
                Edge(canvas, f, !active);
            else if (active)
                Edge(canvas, f, false);
            return f.adjusted(2, 2, -2, -2);
        }
        }
        return r;
    }

    TCustomPageControles* owner_;
};

// Puts the tab strip, the pane and the pages of the page controls where they go.
class TPageAreaStyle final : public QProxyStyle {
public:
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override
    {
        // One style object serves both kinds of page control, so the widget's type decides who
        // supplies the rectangles. Any other element or widget falls through to the base style.
        if (const auto* pc = dynamic_cast<const TCustomPageControles*>(widget)) {
            switch (element) {
            case SE_TabWidgetTabBar:
                return pc->TabStripRect();
            case SE_TabWidgetTabPane:
                return pc->PaneRect();
            case SE_TabWidgetTabContents:
                return pc->PageRect();
            default:
                break;
            }
        } else if (const auto* pb = dynamic_cast<const TPageControlBles*>(widget)) {
            // This control does not derive from TCustomPageControles, so its strip and pane are
            // worked out here; only the page rectangle is its own method.
            const PageLayout l = LayOutPages(pb->size(), pb->TabPosition(), pb->tabBar()->sizeHint());
            switch (element) {
            case SE_TabWidgetTabBar:
                return l.strip;
            case SE_TabWidgetTabPane:
                return l.pane;
            case SE_TabWidgetTabContents:
                return pb->PageRect();
            default:
                break;
            }
        }
        return QProxyStyle::subElementRect(element, option, widget);
    }
};

namespace {

// One for every page control of the process; it lives as long as the process.
QStyle* PageAreaStyle()
{
    // QWidget::setStyle does not take ownership, so many controls can share one object and none of
    // them deletes it.
    static TPageAreaStyle* style = new TPageAreaStyle;
    return style;
}

} // namespace

// ---- the background picture ----------------------------------------------------------------------

TPagePicture::TPagePicture(std::function<void()> invalidate, std::function<void(TBitmapHolder* sender)> holderChange)
    : invalidate_(std::move(invalidate))
{
    // link_ is what gets registered with a holder. Its callback is set once here and stays the
    // same while holders come and go.
    link_.OnChange = std::move(holderChange);
}

TPagePicture::~TPagePicture()
{
    // The holder has been given the addresses of link_ and of this object, so both are withdrawn
    // before they become invalid.
    if (holder_) {
        holder_->UnRegisterChanges(&link_);
        holder_->RemoveFreeNotification(this);
    }
}

void TPagePicture::SetBitmap(const QImage& picture)
{
    // A picture of its own takes precedence over the holder's. Setting one therefore unhooks the
    // link, so changes in the holder cause no needless repaint, and clearing it hooks the link up
    // again.
    bitmap_ = picture;
    if (holder_) {
        if (!picture.isNull())
            holder_->UnRegisterChanges(&link_);
        else
            holder_->RegisterChanges(&link_);
    }
    invalidate_();
}

void TPagePicture::SetBitmapHolder(TBitmapHolder* holder)
{
    // The old holder is let go completely before the new one is taken, so setting the same holder
    // again ends with a single registration. A null holder simply leaves none.
    if (holder_) {
        holder_->UnRegisterChanges(&link_);
        holder_->RemoveFreeNotification(this);
    }
    holder_ = holder;
    if (holder_) {
        holder_->RegisterChanges(&link_);
        holder_->FreeNotification(this);
    }
    invalidate_();
}

bool TPagePicture::Usable() const
{
    // These are the same two tests, in the same order, as in DrawBackground. When this returns
    // false, DrawBackground would paint nothing and the callers fill with a plain colour instead.
    return (!bitmap_.isNull() && bitmap_.width() > 0 && bitmap_.height() > 0) || (holder_ && !holder_->isEmpty());
}

void TPagePicture::DrawBackground(QPainter& canvas, const QRect& client) const
{
    if (!bitmap_.isNull() && bitmap_.width() > 0 && bitmap_.height() > 0)
        DrawTiled(canvas, ToTRect(client), bitmap_);
    else if (holder_ && !holder_->isEmpty())
        holder_->TiledOnH(ToTRect(client), canvas);
}

void TPagePicture::HolderRemoved(TBitmapHolder* holder)
{
    // The holder has already let go of the link.
    if (holder == holder_)
        holder_ = nullptr;
}

// ---- sheets ----------------------------------------------------------------------------------------

TCustomTabSheetes::TCustomTabSheetes(TComponent* owner) : QWidget(nullptr), TComponent(owner)
{
    // The component owner is not a widget parent: the sheet starts without one and InsertPage
    // supplies it. The explicit hide keeps the sheet from appearing together with a parent that is
    // shown later.
    setMouseTracking(true);
    hide();
}

TCustomTabSheetes::~TCustomTabSheetes()
{
    // The page control keeps plain pointers to its sheets, so a sheet that goes first has to take
    // itself off the list and out of the tabs.
    if (pageControl_)
        pageControl_->RemovePage(this);
}

void TCustomTabSheetes::SetPageControl(TCustomPageControles* pageControl)
{
    if (pageControl == pageControl_)
        return;
    if (pageControl_) {
        // RemovePage clears pageControl_ and takes the tab away, but the sheet is still a child
        // widget of the old control. Dropping that parent matters for the next step, since
        // InsertPage adopts only a sheet without one. Passing null ends here with a free, hidden
        // sheet.
        pageControl_->RemovePage(this);
        setParent(nullptr);
        hide();
    }
    if (pageControl)
        pageControl->InsertPage(this, pageControl->PageCount());
}

int TCustomTabSheetes::PageIndex() const
{
    if (!pageControl_)
        return -1;
    const auto& pages = pageControl_->pages_;
    // The search finds the sheet because InsertPage and RemovePage change the list and
    // pageControl_ together. Sheets with hidden tabs count here, unlike in TabIndex.
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TCustomTabSheetes::SetPageIndex(int index)
{
    if (!pageControl_)
        return;
    auto& pages = pageControl_->pages_;
    // index is the position the sheet has after the move. It is limited while the sheet is still
    // in the list, so the highest value puts it last once it has been erased: in A, B, C, moving A
    // to 5 becomes 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(pages.size()) - 1);
    pages.erase(std::find(pages.begin(), pages.end(), this));
    pages.insert(pages.begin() + index, this);
    pageControl_->SyncTabs();
}

int TCustomTabSheetes::TabIndex() const
{
    if (!pageControl_ || !tabVisible_)
        return -1;
    // Counts the visible sheets in front of this one. With A, a hidden B, and C, sheet C has page
    // index 2 but tab index 1.
    int tab = 0;
    for (TCustomTabSheetes* page : pageControl_->pages_) {
        if (page == this)
            return tab;
        if (page->tabVisible_)
            ++tab;
    }
    return -1;
}

void TCustomTabSheetes::SetCaption(const std::string& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    if (pageControl_)
        pageControl_->SyncTabs();
}

void TCustomTabSheetes::SetTabVisible(bool visible)
{
    if (visible == tabVisible_)
        return;
    tabVisible_ = visible;
    if (pageControl_)
        pageControl_->SyncTabs();
}

void TCustomTabSheetes::SetImageIndex(int index)
{
    if (index == imageIndex_)
        return;
    imageIndex_ = index;
    // TabSize reserves room for an image whenever an image list is set, whatever the index, so a
    // repaint is enough and nothing is measured again.
    if (pageControl_)
        pageControl_->Invalidate();
}

void TCustomTabSheetes::SetTabColour(TColor& field, TColor value)
{
    const bool changed = field != value;
    field = value;
    if (changed && pageControl_)
        pageControl_->Invalidate();
}

// A plain sheet paints nothing of its own. paintEvent opens the painter and hands it to this
// method, which TTabSheetes overrides.
void TCustomTabSheetes::Paint(QPainter&) { }

void TCustomTabSheetes::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    Paint(canvas);
}

void TCustomTabSheetes::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // TabSize and TabLook use the sheet's font for its tab, so a new font can change the size of
    // the tab as well as its look.
    if (event->type() == QEvent::FontChange && pageControl_) {
        pageControl_->RelayoutTabs();
        pageControl_->Invalidate();
    }
}

void TCustomTabSheetes::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!pageControl_)
        return;
    // The page control tests and keeps its own client coordinates.
    const QPoint p = mapTo(pageControl_, event->position().toPoint());
    // Moves over a tab reach the control through the strip, so only a point off the tabs is passed
    // on from here.
    if (pageControl_->IndexOfTabAt(p.x(), p.y()) < 0)
        pageControl_->DoMouseMove(ShiftOf(event), p.x(), p.y());
}

TTabSheetes::TTabSheetes(TComponent* owner)
    : TCustomTabSheetes(owner),
      picture_([this] { update(); }, [this](TBitmapHolder* sender) { BitmapHolderChange(sender); })
{
    RegisterPageControlClasses();
}

TTabSheetes::~TTabSheetes() = default;

void TTabSheetes::SetBitmap(const QImage& picture)
{
    picture_.SetBitmap(picture);
}

void TTabSheetes::SetBitmapHolder(TBitmapHolder* holder)
{
    picture_.SetBitmapHolder(holder);
}

void TTabSheetes::BitmapHolderChange(TBitmapHolder*)
{
    update();
}

void TTabSheetes::SetBevelInner(TBevelCut bevel)
{
    bevelInner_ = bevel;
    update();
}

void TTabSheetes::SetBevelOuter(TBevelCut bevel)
{
    bevelOuter_ = bevel;
    update();
}

void TTabSheetes::SetBevelWidth(int width)
{
    // A bevel has at least one line; bvNone is the way to have no bevel at all. The border below,
    // in contrast, may be 0.
    bevelWidth_ = std::max(width, 1);
    update();
}

void TTabSheetes::SetBorderWidth(int width)
{
    borderWidth_ = std::max(width, 0);
    update();
}

TColor TTabSheetes::Color() const
{
    // While parentColor_ is set, the colour is looked up on each call, so it follows the page
    // control, or is clBtnFace for a sheet without one. color_ plays no part until then.
    if (parentColor_)
        return PageControl() ? PageControl()->Color() : clBtnFace;
    return color_;
}

void TTabSheetes::SetColor(TColor color)
{
    color_ = color;
    parentColor_ = false;
    update();
}

void TTabSheetes::SetParentColor(bool on)
{
    if (on == parentColor_)
        return;
    // Color() still answers with the parent's colour at this point, so the sheet keeps the look it
    // has when it stops following. Changing parentColor_ first would bring back an older color_.
    if (!on)
        color_ = Color();
    parentColor_ = on;
    update();
}

void TTabSheetes::Paint(QPainter& canvas)
{
    const QRect client = rect();
    // The background goes first and covers the whole client area; the bevels and the border are
    // then painted over its edges.
    if (!picture_.Usable())
        canvas.fillRect(client, Q(Color()));
    else
        picture_.DrawBackground(canvas, client);
    DrawPanelBorder(canvas, client, bevelOuter_, bevelInner_, bevelWidth_, borderWidth_, Color());
}

// ---- page controls -------------------------------------------------------------------------------

TCustomPageControles::TCustomPageControles(TComponent* owner, QWidget* parent) : QTabWidget(parent), TComponent(owner)
{
    // QTabWidget takes a replacement tab bar only before it has any tabs, so this has to happen in
    // the constructor.
    bar_ = new TPageTabBar(this);
    setTabBar(bar_);
    setStyle(PageAreaStyle());
    setMouseTracking(true);
}

TCustomPageControles::~TCustomPageControles()
{
    // The watch belongs to the image list, which can live longer than this control. Its callback
    // is cleared before it is freed, because the callback would otherwise lay out and repaint a
    // control that is being destroyed.
    if (auto* watch = static_cast<TFreeWatch*>(imagesWatch_)) {
        watch->onFree = nullptr;
        watch->Free();
    }
    // The sheets still parented here go with the control; none may call back into it.
    for (TCustomTabSheetes* page : pages_)
        page->pageControl_ = nullptr;
    pages_.clear();
}

TCustomTabSheetes* TCustomPageControles::Pages(int index) const
{
    return index >= 0 && index < PageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

TCustomTabSheetes* TCustomPageControles::ActivePage() const
{
    return dynamic_cast<TCustomTabSheetes*>(currentWidget());
}

void TCustomPageControles::SetActivePage(TCustomTabSheetes* page)
{
    // A sheet of another control, or one with a hidden tab, has no tab to select here, so the call
    // does nothing. Unlike RequestTab, this path asks no handler and does not raise OnChange.
    if (!page || page->pageControl_ != this || !page->tabVisible_)
        return;
    setCurrentWidget(page);
}

int TCustomPageControles::ActivePageIndex() const
{
    TCustomTabSheetes* page = ActivePage();
    return page ? page->PageIndex() : -1;
}

void TCustomPageControles::SetActivePageIndex(int index)
{
    SetActivePage(Pages(index));
}

TCustomTabSheetes* TCustomPageControles::FindNextPage(TCustomTabSheetes* current, bool goForward,
                                                      bool checkTabVisible) const
{
    const int n = PageCount();
    if (n == 0)
        return nullptr;
    // Without a usable current page the start is chosen so that the first step lands on an end.
    // With three pages, going forward starts at 2 and steps to 0, and going back starts at 0 and
    // steps to 2.
    int start = current ? current->PageIndex() : -1;
    if (start < 0 || start >= n || Pages(start) != current)
        start = goForward ? n - 1 : 0;
    int i = start;
    do {
        // Stepping before testing means that the start page is looked at last, after a full round.
        // A single suitable page therefore finds itself, and null comes back only when no page
        // passes the test.
        i = goForward ? (i + 1) % n : (i + n - 1) % n;
        TCustomTabSheetes* page = Pages(i);
        if (!checkTabVisible || page->tabVisible_)
            return page;
    } while (i != start);
    return nullptr;
}

TCustomTabSheetes* TCustomPageControles::PageOfTab(int tabIndex) const
{
    if (tabIndex < 0)
        return nullptr;
    // This is TabIndex the other way round. It agrees with the indexes of the tab strip because
    // SyncTabs puts the visible sheets there in the order of pages_.
    int tab = 0;
    for (TCustomTabSheetes* page : pages_) {
        if (!page->tabVisible_)
            continue;
        if (tab == tabIndex)
            return page;
        ++tab;
    }
    return nullptr;
}

int TCustomPageControles::IndexOfTabAt(int x, int y) const
{
    // x and y are in the control's coordinates, so the strip's origin is taken off before the
    // strip is asked. A point on the strip but beside its tabs also gives -1.
    const QPoint p = QPoint(x, y) - bar_->geometry().topLeft();
    if (!bar_->isVisible() || !bar_->rect().contains(p))
        return -1;
    return bar_->tabAt(p);
}

void TCustomPageControles::SetStyle(TTabStyle style)
{
    if (style == style_)
        return;
    style_ = style;
    // The button styles add a gap to each tab in TabSize, so the strip has to be measured again
    // before it is painted.
    RelayoutTabs();
    Invalidate();
}

void TCustomPageControles::SetTabPosition(TTabPosition position)
{
    if (position == tabPosition_)
        return;
    // The new value is stored before the base class is told, because the base class may lay itself
    // out at once and the style then reads tabPosition_ for its rectangles.
    tabPosition_ = position;
    QTabWidget::setTabPosition(ToQt(position));
    RelayoutTabs();
    Invalidate();
}

void TCustomPageControles::SetHotTrack(bool on)
{
    if (on == hotTrack_)
        return;
    hotTrack_ = on;
    // -1 means that no tab is shown hot, so the next mouse move compares against a clean start
    // rather than a tab from before the switch.
    hotShown_ = -1;
    Invalidate();
}

void TCustomPageControles::SetOwnerDraw(bool on)
{
    if (on == ownerDraw_)
        return;
    ownerDraw_ = on;
    Invalidate();
}

void TCustomPageControles::SetImages(TImageList* images)
{
    if (images == images_)
        return;
    // The old list stays alive and may be freed much later. Its watch is silenced and removed now,
    // or it would then clear the pointer to the list set below.
    if (auto* watch = static_cast<TFreeWatch*>(imagesWatch_)) {
        watch->onFree = nullptr;
        watch->Free();
    }
    imagesWatch_ = nullptr;
    images_ = images;
    // The image list is not owned here. When it is freed, its watch runs this callback, which
    // forgets both pointers before measuring, since TabSize would otherwise ask the dying list for
    // its icons. The watch is itself being destroyed at that moment, so it is only forgotten and
    // not freed.
    if (images_)
        imagesWatch_ = new TFreeWatch(images_, [this] {
            images_ = nullptr;
            imagesWatch_ = nullptr;
            RelayoutTabs();
            Invalidate();
        });
    RelayoutTabs();
    Invalidate();
}

void TCustomPageControles::SetTabWidth(int width)
{
    // 0 means that TabSize measures the tab from its caption and image. Negative values are
    // treated as 0.
    width = std::max(width, 0);
    if (width == tabWidth_)
        return;
    tabWidth_ = width;
    RelayoutTabs();
}

void TCustomPageControles::SetTabHeight(int height)
{
    height = std::max(height, 0);
    if (height == tabHeight_)
        return;
    tabHeight_ = height;
    RelayoutTabs();
}

void TCustomPageControles::SetColor(TColor color)
{
    if (color == color_)
        return;
    color_ = color;
    Invalidate();
    // Sheets with ParentColor set paint in this colour, and they are widgets of their own, so each
    // is asked to repaint.
    for (TCustomTabSheetes* page : pages_)
        page->update();
}

void TCustomPageControles::setActiveColorOn(bool value)
{
    if (value == activeColorOn_)
        return;
    activeColorOn_ = value;
    Invalidate();
}

void TCustomPageControles::setGradientFill(bool value)
{
    if (value == tabFillGradient_)
        return;
    tabFillGradient_ = value;
    Invalidate();
}

bool TCustomPageControles::CanChangeToTab(int tabIndex)
{
    // Without a handler the change is allowed. A handler refuses by setting allow to false.
    bool allow = true;
    if (OnChangingToTab)
        OnChangingToTab(this, tabIndex, allow);
    return allow;
}

bool TCustomPageControles::CanChange()
{
    bool allow = true;
    if (OnChanging)
        OnChanging(this, allow);
    return allow;
}

void TCustomPageControles::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomPageControles::DoMouseMove(TShiftState, int x, int y)
{
    MouseMoveStep(x, y);
}

void TCustomPageControles::MouseMoveStep(int x, int y)
{
    // Moves from the strip, from the sheets and from the control itself all arrive here in the
    // control's coordinates. The position is stored before any repaint is asked for; (-1, -1) is
    // passed when the mouse leaves the strip.
    lastMouseX_ = x;
    lastMouseY_ = y;
    const int tab = IndexOfTabAt(x, y);
    if (hotTrack_ && tab != hotShown_) {
        // The strip repaints the tabs whose hot look changes, as a hot-tracking tab control does.
        if (hotShown_ >= 0 && hotShown_ < bar_->count())
            bar_->update(bar_->tabRect(hotShown_));
        if (tab >= 0)
            bar_->update(bar_->tabRect(tab));
        hotShown_ = tab;
    }
    // away_ changes only when the mouse crosses between tabs and the rest. The first move off the
    // tabs repaints the control and sets it to 1, and further moves outside cost nothing until a
    // tab is entered again.
    if (tab >= 0) {
        away_ = 0;
    } else if (away_ == 0) {
        Invalidate();
        away_ = 1;
    }
}

void TCustomPageControles::RequestTab(int tabIndex)
{
    // A click on the tab that is already current ends here, so it raises no events.
    if (tabIndex < 0 || tabIndex >= bar_->count() || tabIndex == bar_->currentIndex())
        return;
    // A handler may delete the control, so the QPointer is looked at after each question and
    // before any member is used again. The order is fixed: CanChangeToTab, CanChange, the switch
    // itself, then Change.
    QPointer<TCustomPageControles> alive(this);
    // A veto leaves the tab where it is and raises nothing further.
    if (!CanChangeToTab(tabIndex) || !alive)
        return;
    if (!CanChange() || !alive)
        return;
    setCurrentIndex(tabIndex);
    Change();
}

TCustomPageControles::TTabLook TCustomPageControles::TabLook(int tabIndex) const
{
    TTabLook look;
    look.sheet = PageOfTab(tabIndex);
    // The caller gets a look with a null sheet for an index without a page, and DrawTab tests for
    // that.
    if (!look.sheet)
        return look;
    const TCustomTabSheetes* active = ActivePage();
    look.activePage = active && active->TabIndex() == tabIndex;
    look.hot = hotTrack_ && HotTab() == tabIndex;
    // The hot colours win over the active ones. The active colours count only while activeColorOn_
    // is set; without it the active tab is painted like the others.
    const bool activeLook = activeColorOn_ && look.activePage;
    look.brushColor = look.hot ? look.sheet->HotColor()
        : activeLook           ? look.sheet->ActiveColor()
                               : look.sheet->TabColor();
    look.fontColor = look.hot ? look.sheet->HotFontColor()
        : activeLook          ? look.sheet->ActiveFontColor()
                              : look.sheet->TabFontColor();
    // Inactive tabs in the tsTabs style are written two points smaller. TabSize measures with the
    // full font for every tab, so a tab keeps its size when it is selected.
    look.font = look.sheet->font();
    if (!look.activePage && style_ == tsTabs)
        look.font = SmallerByTwoPoints(look.font, logicalDpiY());
    return look;
}

int TCustomPageControles::TabImageIndex(int tabIndex) const
{
    const TCustomTabSheetes* sheet = PageOfTab(tabIndex);
    int index = sheet ? sheet->ImageIndex() : -1;
    // The sheet's own index is the proposal and the handler may replace it. DrawTab checks the
    // result against the list, so an index out of range shows no image.
    if (OnGetImageIndex)
        OnGetImageIndex(const_cast<TCustomPageControles*>(this), tabIndex, index);
    return index;
}

QSize TCustomPageControles::ImageSize() const
{
    // The first icon that reports a size speaks for the whole list. Without a list, or when no
    // icon reports one, 16 x 16 is used.
    if (images_)
        for (int i = 0; i < images_->Count(); ++i) {
            const QList<QSize> sizes = images_->GetIcon(i).availableSizes();
            if (!sizes.isEmpty())
                return sizes.first();
        }
    return QSize(16, 16);
}

QSize TCustomPageControles::TabSize(int tabIndex) const
{
    const TCustomTabSheetes* sheet = PageOfTab(tabIndex);
    const QFontMetrics fm(sheet ? sheet->font() : font());
    const QString caption = sheet ? QString::fromStdString(sheet->Caption()) : QString();
    // A caption 50 pixels wide with 16-pixel images gives 50 + 12 + 16 + 5 = 83 along the strip,
    // and 86 with the gap of the button styles. Without an image list both the image and its gap
    // count as 0.
    const QSize image = images_ ? ImageSize() : QSize(0, 0);
    const int gap = images_ ? 5 : 0;
    // Along the strip: the caption with a margin each side; across it: a line with room for the
    // frame and the inactive tabs' 2-pixel step.
    int along = fm.horizontalAdvance(caption) + 12 + image.width() + gap;
    int across = std::max(fm.height(), image.height()) + 8;
    if (Vertical(tabPosition_)) {
        along = fm.horizontalAdvance(caption) + 12 + image.height() + gap;
        across = std::max(fm.height(), image.width()) + 8;
    }
    // The fixed width is the length along the strip and the fixed height its thickness, on
    // vertical strips too. The gap of the button styles is added on top of a fixed width.
    if (tabWidth_ > 0)
        along = tabWidth_;
    if (tabHeight_ > 0)
        across = tabHeight_;
    if (style_ != tsTabs)
        along += 3; // the gap after each button
    // Everything above is reckoned along and across the strip; only here does it become a width
    // and a height.
    return Vertical(tabPosition_) ? QSize(across, along) : QSize(along, across);
}

void TCustomPageControles::DrawTab(QPainter& canvas, int tabIndex, const QRect& rect, bool active)
{
    const TTabLook look = TabLook(tabIndex);
    if (!look.sheet)
        return;
    canvas.setFont(look.font);

    // The gradient is used only without hot tracking, and drawing ends with it: caption and image
    // belong to the plain path further down.
    if (tabFillGradient_ && !hotTrack_) {
        TRect r = ToTRect(rect);
        auto inflate = [&r](int dx, int dy) {
            r.Left -= dx;
            r.Right += dx;
            r.Top -= dy;
            r.Bottom += dy;
        };
        auto offset = [&r](int dx, int dy) {
            r.Left += dx;
            r.Right += dx;
            r.Top += dy;
            r.Bottom += dy;
        };
        const TGradientStyle along = Vertical(tabPosition_) ? gsVertical : gsHorizontal;
        // In all four positions the two calls together stretch the fill 2 pixels toward the pane
        // and leave the far edge where it was. On top, inflating moves the top up 1 and the bottom
        // down 1, and the offset then moves both down 1. Left and right strips keep their full
        // height, the other two lose a pixel on each side.
        if (!active) {
            switch (tabPosition_) {
            case tpTop:
                inflate(-1, 1);
                offset(0, 1);
                break;
            case tpBottom:
                inflate(-1, 1);
                offset(0, -1);
                break;
            case tpLeft:
                inflate(1, 0);
                offset(1, 0);
                break;
            case tpRight:
                inflate(1, 0);
                offset(-1, 0);
                break;
            }
            GradientFillRect(canvas, r, ColorToRGB(look.brushColor), 0x888888, along);
        } else {
            // The active tab runs from white to its own colour, in step with the piece of pane
            // edge that DrawPaneFrame fills, while an inactive one runs from its colour to grey.
            inflate(-1, -1);
            GradientFillRect(canvas, r, 0xFFFFFF, ColorToRGB(look.brushColor), along);
        }
        return;
    }
    if (!look.sheet->TabVisible())
        return;

    canvas.fillRect(rect, Q(look.brushColor));
    canvas.setPen(Q(look.fontColor));
    canvas.setBrush(Qt::NoBrush);

    TRect text = ToTRect(rect);
    const QSize image = ImageSize();
    if (images_) {
        // The image's room is set aside before the caption is centred in what is left. On a
        // vertical strip the caption reads downwards, with the image below it on the left side and
        // above it on the right side.
        switch (tabPosition_) {
        case tpTop:
        case tpBottom:
            text.Left += image.width() + 5;
            break;
        case tpLeft:
            text.Bottom -= image.height() + 5;
            break;
        case tpRight:
            text.Top += image.height() + 5;
            break;
        }
    }
    const QString caption = QString::fromStdString(look.sheet->Caption());
    const QFontMetrics fm(look.font, canvas.device());
    const int cx = fm.horizontalAdvance(caption);
    const int cy = fm.height();
    const int w = text.Width();
    const int h = text.Height();
    int textLeft = 0, textTop = 0;
    if (!Vertical(tabPosition_)) {
        // Centred, a wider caption starting left of the tab; cut at the text area's right and bottom.
        textLeft = text.Left + (w - cx) / 2;
        textTop = text.Top + (h - cy) / 2;
        // An inactive caption is moved 2 pixels toward the pane: down when the tabs are on top, up
        // when they are at the bottom.
        if (!active)
            textTop += tabPosition_ == tpTop ? 2 : -2;
        canvas.save();
        const QRect clip(textLeft, textTop, text.Right - textLeft, text.Bottom - textTop);
        canvas.setClipRect(clip, Qt::IntersectClip);
        // drawText takes the position of the baseline, so the ascent is added to the top of the
        // line.
        canvas.drawText(QPoint(textLeft, textTop + fm.ascent()), caption);
        canvas.restore();
    } else {
        // Reading downwards, its top toward the right.
        textLeft = text.Left + (w - cy) / 2;
        textTop = text.Top + (h - cx) / 2;
        canvas.save();
        // After the quarter turn, x runs down the screen and y runs to the left. The origin is
        // therefore placed at the right edge of the text column, and the line of text extends back
        // from there toward textLeft.
        canvas.translate(textLeft + cy + 1, textTop);
        canvas.rotate(90);
        canvas.drawText(QPoint(0, fm.ascent()), caption);
        canvas.restore();
    }
    // The index is asked for only when there is a list to draw from, so OnGetImageIndex is not
    // raised from here without images.
    const int imageIndex = images_ ? TabImageIndex(tabIndex) : -1;
    if (images_ && imageIndex >= 0 && imageIndex < images_->Count()) {
        QPoint at;
        // The image follows the caption's position, 5 pixels away from it, which is the gap set
        // aside above. On vertical strips an inactive image is shifted 2 pixels toward the pane.
        switch (tabPosition_) {
        case tpTop:
        case tpBottom:
            at = QPoint(textLeft - image.width() - 5, textTop - 2);
            break;
        case tpLeft:
            at = QPoint(textLeft + (active ? 0 : 2), textTop + cx + 5);
            break;
        case tpRight:
            at = QPoint(textLeft - (active ? 0 : 2), textTop - image.height() - 5);
            break;
        }
        images_->GetIcon(imageIndex).paint(&canvas, QRect(at, image));
    }
}

QRect TCustomPageControles::TabStripRect() const
{
    // The three rectangles are worked out afresh from the current size and the strip's size hint
    // on each call, so there is nothing to keep up to date after a resize.
    return LayOutPages(size(), tabPosition_, bar_->sizeHint()).strip;
}

QRect TCustomPageControles::PaneRect() const
{
    return LayOutPages(size(), tabPosition_, bar_->sizeHint()).pane;
}

QRect TCustomPageControles::PageRect() const
{
    // AdjustPageRect gives a derived control the last word on where its pages go; TPageControles
    // uses it to cover or keep the border.
    return AdjustPageRect(LayOutPages(size(), tabPosition_, bar_->sizeHint()).page);
}

void TCustomPageControles::DrawPaneFrame(QPainter& canvas) const
{
    // Only the tsTabs style has a pane edge, and a control without tabs gets none.
    if (style_ != tsTabs || count() == 0)
        return;
    const QRect pane = PaneRect();
    Edge(canvas, pane, true);
    // The selected tab opens into the pane: its face and its side lines run through the edge.
    const int current = bar_->currentIndex();
    const QRect strip = bar_->geometry();
    // tabRect is in the strip's coordinates, so it is moved to the control's. Cutting it at the
    // strip means that a tab scrolled partly out of view opens the pane only below its visible
    // part, and under 4 pixels there is no room for the face and its side lines.
    const QRect tab = bar_->tabRect(current).translated(strip.topLeft()).intersected(strip);
    if (current < 0 || tab.width() < 4 || tab.height() < 4)
        return;
    const TColor face = TabLook(current).brushColor;
    // In gradient mode the face runs from white to the tab's colour, as the tab does.
    auto fillFace = [&](const QRect& r) {
        if (tabFillGradient_ && !hotTrack_)
            GradientFillRect(canvas, ToTRect(r), 0xFFFFFF, ColorToRGB(face),
                             Vertical(tabPosition_) ? gsVertical : gsHorizontal);
        else
            canvas.fillRect(r, Q(face));
    };
    const QColor light = Q(clBtnHighlight), shadow = Q(clBtnShadow), dark = Q(cl3DDkShadow);
    switch (tabPosition_) {
    case tpTop:
    case tpBottom: {
        // The edge is two pixels thick, so y is the first of the two rows that touch the tab: the
        // top two of the pane, or the bottom two when the tabs are below.
        const int y = tabPosition_ == tpTop ? pane.top() : pane.bottom() - 1;
        // The face leaves one column on the left for the light line and two on the right for
        // shadow and dark, which carry on the tab's own side lines.
        fillFace(QRect(tab.left() + 1, y, tab.width() - 3, 2));
        canvas.fillRect(QRect(tab.left(), y, 1, 2), light);
        canvas.fillRect(QRect(tab.right() - 1, y, 1, 2), shadow);
        canvas.fillRect(QRect(tab.right(), y, 1, 2), dark);
        break;
    }
    case tpLeft:
    case tpRight: {
        const int x = tabPosition_ == tpLeft ? pane.left() : pane.right() - 1;
        fillFace(QRect(x, tab.top() + 1, 2, tab.height() - 3));
        canvas.fillRect(QRect(x, tab.top(), 2, 1), light);
        canvas.fillRect(QRect(x, tab.bottom() - 1, 2, 1), shadow);
        canvas.fillRect(QRect(x, tab.bottom(), 2, 1), dark);
        break;
    }
    }
}

void TCustomPageControles::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    DrawPaneFrame(canvas);
}

void TCustomPageControles::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseMoveStep(p.x(), p.y());
    event->accept();
}

void TCustomPageControles::mousePressEvent(QMouseEvent* event)
{
    Invalidate();
    QTabWidget::mousePressEvent(event);
}

void TCustomPageControles::keyPressEvent(QKeyEvent* event)
{
    // Only Ctrl with Tab is handled here, and only when there is another tab to go to. Other keys
    // are ignored, so that the parent widget gets them.
    const bool ctrlTab =
        (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && (event->modifiers() & Qt::ControlModifier);
    if (!ctrlTab || count() < 2) {
        event->ignore();
        return;
    }
    event->accept();
    // The next or previous enabled tab, round the end.
    const int step = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier) ? -1 : 1;
    int target = currentIndex();
    for (int pass = 0; pass < count(); ++pass) {
        // Adding count() keeps the sum from going negative: from tab 0 of 3, one step back gives
        // (0 - 1 + 3) % 3 = 2. The loop makes at most one full round and may end on the current
        // tab, which RequestTab ignores.
        target = (target + step + count()) % count();
        if (bar_->isTabEnabled(target)) {
            RequestTab(target);
            return;
        }
    }
}

void TCustomPageControles::changeEvent(QEvent* event)
{
    QTabWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        RelayoutTabs();
}

void TCustomPageControles::Invalidate()
{
    update();
    bar_->update();
}

void TCustomPageControles::InsertPage(TCustomTabSheetes* page, int index)
{
    // An index equal to the page count appends. The sheet is put in the list and linked to the
    // control first, and SyncTabs then makes its tab if it is visible.
    index = std::clamp(index, 0, PageCount());
    pages_.insert(pages_.begin() + index, page);
    page->pageControl_ = this;
    if (!page->parentWidget()) {
        // Until its tab shows it, a sheet waits hidden inside the control.
        page->setParent(this);
        page->hide();
    }
    SyncTabs();
}

void TCustomPageControles::RemovePage(TCustomTabSheetes* page)
{
    // A sheet that is not in the list is left alone, so a repeated call changes nothing.
    const auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end())
        return;
    // The sheet leaves the list and loses its link before its tab goes, so whatever removeTab sets
    // off already finds it detached. removeTab does not delete the widget; the sheet stays a child
    // of the control until the caller changes that.
    pages_.erase(it);
    page->pageControl_ = nullptr;
    const int tab = indexOf(page);
    if (tab >= 0)
        removeTab(tab);
    SyncTabs();
}

void TCustomPageControles::SyncTabs()
{
    // Adding and removing tabs below can lead back here. The flag makes such a nested call return,
    // leaving the work to the outer one.
    if (syncing_)
        return;
    syncing_ = true;
    // The shown page is remembered as a widget, because its index may change while the tabs are
    // rearranged.
    QWidget* shown = currentWidget();
    std::vector<TCustomTabSheetes*> wanted;
    for (TCustomTabSheetes* page : pages_)
        if (page->tabVisible_)
            wanted.push_back(page);
    // After pass i the first i + 1 tabs are in their final order. With tabs A, B, C and the wanted
    // order C, A, B, the first pass takes C out and inserts it at 0, and the next two find A and B
    // in place. Tabs already in place are not touched, apart from a changed caption.
    for (int i = 0; i < static_cast<int>(wanted.size()); ++i) {
        TCustomTabSheetes* page = wanted[static_cast<std::size_t>(i)];
        const QString caption = QString::fromStdString(page->caption_);
        if (i < count() && widget(i) == page) {
            if (tabText(i) != caption)
                setTabText(i, caption);
            continue;
        }
        if (const int at = indexOf(page); at >= 0)
            removeTab(at);
        insertTab(i, page, caption);
    }
    // What is left behind the wanted tabs belongs to sheets that have been hidden.
    while (count() > static_cast<int>(wanted.size()))
        removeTab(count() - 1);
    // A sheet without a tab is still a child widget of the control, so it has to be hidden or it
    // could stay on view.
    for (TCustomTabSheetes* page : pages_)
        if (!page->tabVisible_ && page->isVisible())
            page->hide();
    // Taking tabs out can move the selection, so the page shown before is selected again. If its
    // tab is gone, the choice QTabWidget made stands.
    if (shown && indexOf(shown) >= 0)
        setCurrentWidget(shown);
    syncing_ = false;
    // The tab indexes may mean other sheets now, so the remembered hot tab is dropped before the
    // strip is measured and painted again.
    hotShown_ = -1;
    RelayoutTabs();
    Invalidate();
}

void TCustomPageControles::RelayoutTabs()
{
    // The strip is measured first because the layout of the control depends on its size hint. The
    // layout request is sent and not posted, so strip and pages are in place when this returns.
    bar_->Relayout();
    QEvent layout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &layout);
}

TPageControles::TPageControles(TComponent* owner, QWidget* parent)
    : TCustomPageControles(owner, parent),
      picture_([this] { Invalidate(); }, [this](TBitmapHolder* sender) { BitmapHolderChange(sender); })
{
    RegisterPageControlClasses();
}

TPageControles::~TPageControles() = default;

void TPageControles::SetBitmap(const QImage& picture)
{
    picture_.SetBitmap(picture);
}

void TPageControles::SetBitmapHolder(TBitmapHolder* holder)
{
    picture_.SetBitmapHolder(holder);
}

void TPageControles::BitmapHolderChange(TBitmapHolder*)
{
    Invalidate();
}

void TPageControles::SetBorderInvisible(bool on)
{
    if (on == borderInvisible_)
        return;
    // PageRect depends on this flag through AdjustPageRect, so the pages have to be laid out again
    // and not just repainted.
    borderInvisible_ = on;
    RelayoutTabs();
    Invalidate();
}

void TPageControles::SetBevelInner(TBevelCut bevel)
{
    bevelInner_ = bevel;
    Invalidate();
}

void TPageControles::SetBevelOuter(TBevelCut bevel)
{
    bevelOuter_ = bevel;
    Invalidate();
}

void TPageControles::SetBevelWidth(int width)
{
    bevelWidth_ = std::max(width, 1);
    Invalidate();
}

QRect TPageControles::AdjustPageRect(const QRect& rect) const
{
    if (borderInvisible_)
        return GrowOverBorder(rect, TabPosition());
    // LayOutPages sets the page 6 pixels below the top of the pane unless the tabs are on top.
    // Taking back 2 leaves 4, the same as on the other sides.
    return TabPosition() == tpTop ? rect : rect.adjusted(0, -2, 0, 0);
}

void TPageControles::Paint(QPainter& canvas)
{
    const QRect client = rect();
    if (!picture_.Usable())
        canvas.fillRect(client, Q(Color()));
    else
        picture_.DrawBackground(canvas, client);
    DrawPanelBorder(canvas, client, bevelOuter_, bevelInner_, bevelWidth_, 0, Color());
}

void TPageControles::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    Paint(canvas);
    if (!borderInvisible_) {
        // Drawing a tiled picture leaves the painter's clip set, so it is switched off before the
        // pane edge is drawn. With an invisible border the pages cover the edge and it is not
        // drawn at all.
        canvas.setClipping(false);
        DrawPaneFrame(canvas);
    }
}

TPageControlBles::TPageControlBles(TComponent* owner, QWidget* parent) : QTabWidget(parent), TComponent(owner)
{
    RegisterPageControlClasses();
    setStyle(PageAreaStyle());
}

TPageControlBles::~TPageControlBles() = default;

void TPageControlBles::SetTabPosition(TTabPosition position)
{
    // As in TCustomPageControles, the value is stored first, since the base class may ask the
    // style for rectangles that depend on it.
    tabPosition_ = position;
    QTabWidget::setTabPosition(ToQt(position));
}

QRect TPageControlBles::PageRect() const
{
    // The pages of this control are grown over the border in every case, where TPageControles does
    // so only with an invisible border.
    return GrowOverBorder(LayOutPages(size(), tabPosition_, tabBar()->sizeHint()).page, tabPosition_);
}

// ---- design-time verbs ---------------------------------------------------------------------------

TPageControlesEditor::TPageControlesEditor(TComponent* component, TComponent* designerRoot,
                                           std::function<void()> modified)
    : component_(component), root_(designerRoot), modified_(std::move(modified))
{
}

TCustomPageControles* TPageControlesEditor::PageControl() const
{
    // The verbs work from the page control itself or from one of its sheets. A sheet without a
    // page control gives null, and ExecuteVerb then does nothing.
    if (auto* pc = dynamic_cast<TCustomPageControles*>(component_))
        return pc;
    if (auto* sheet = dynamic_cast<TCustomTabSheetes*>(component_))
        return sheet->PageControl();
    return nullptr;
}

std::string TPageControlesEditor::GetVerb(int index) const
{
    switch (index) {
    case 0:
        return "New Page";
    case 1:
        return "delete Page";
    case 2:
        return "Next page";
    case 3:
        return "Previous page";
    default:
        return {};
    }
}

void TPageControlesEditor::ExecuteVerb(int index)
{
    TCustomPageControles* pc = PageControl();
    if (!pc || index < 0 || index >= GetVerbCount())
        return;
    switch (index) {
    case 0: {
        // The designer's root owns the new sheet, which is also what getChildren looks for when it
        // lists the sheets to be stored.
        auto* page = new TTabSheetes(root_);
        page->SetPageControl(pc);
        // The sheet has joined by now and is counted, so the first one in an empty control is
        // called tbSheetes1.
        const std::string caption = "tbSheetes" + std::to_string(pc->PageCount());
        page->SetCaption(caption);
        page->SetName(caption);
        break;
    }
    case 1:
        if (TCustomTabSheetes* page = pc->ActivePage()) {
            // The sheet is detached first, so its tab is gone before it is freed, and lookedUp_ is
            // cleared if it points to this sheet, as it would otherwise outlive it.
            page->SetPageControl(nullptr);
            if (page == lookedUp_)
                lookedUp_ = nullptr;
            page->Free();
        }
        break;
    case 2:
    case 3:
        // Passing false includes sheets whose tabs are hidden, which a search for visible tabs
        // would step over.
        lookedUp_ = pc->FindNextPage(pc->ActivePage(), index == 2, false);
        break;
    }
    if (modified_)
        modified_();
}

// ---- class registration --------------------------------------------------------------------------

namespace {

// The getters hand the bevel over as an int, so the names have to stand in the order of the
// TBevelCut values.
const std::vector<std::string> kBevelNames = {"bvNone", "bvLowered", "bvRaised", "bvSpace"};

void RegisterTabSheetes()
{
    using S = TTabSheetes;
    namespace sp = streamprops;
    // Each entry ties a stream name to the class's ordinary getter and setter, so values that are
    // read in pass through the same limits and repaints as values set from code. Where a last
    // argument follows, it is the property's default.
    TComponentClass& cls =
        RegisterComponentClass<S>("TTabSheetes", [](TComponent* owner) -> TComponent* { return new S(owner); });
    cls.properties.push_back(sp::String<S>(
        "Caption", [](S* s) { return s->Caption(); }, [](S* s, const std::string& v) { s->SetCaption(v); }));
    cls.properties.push_back(sp::Integer<S>(
        "ImageIndex", [](S* s) { return s->ImageIndex(); },
        [](S* s, std::int64_t v) { s->SetImageIndex(static_cast<int>(v)); }, 0));
    cls.properties.push_back(sp::Boolean<S>(
        "TabVisible", [](S* s) { return s->TabVisible(); }, [](S* s, bool v) { s->SetTabVisible(v); }, true));
    cls.properties.push_back(sp::Integer<TComponent>(
        "Tag", [](TComponent* c) { return static_cast<std::int64_t>(c->Tag()); },
        [](TComponent* c, std::int64_t v) { c->SetTag(static_cast<std::intptr_t>(v)); }, 0));
    // The six tab colours have no stored default: they are always written.
    cls.properties.push_back(sp::Color<S>(
        "TabColor", [](S* s) { return s->TabColor(); }, [](S* s, std::int32_t v) { s->SetTabColor(v); }));
    cls.properties.push_back(sp::Color<S>(
        "TabFontColor", [](S* s) { return s->TabFontColor(); }, [](S* s, std::int32_t v) { s->SetTabFontColor(v); }));
    cls.properties.push_back(sp::Color<S>(
        "HotColor", [](S* s) { return s->HotColor(); }, [](S* s, std::int32_t v) { s->SetHotColor(v); }));
    cls.properties.push_back(sp::Color<S>(
        "HotFontColor", [](S* s) { return s->HotFontColor(); }, [](S* s, std::int32_t v) { s->SetHotFontColor(v); }));
    cls.properties.push_back(sp::Color<S>(
        "ActiveColor", [](S* s) { return s->ActiveColor(); }, [](S* s, std::int32_t v) { s->SetActiveColor(v); }));
    cls.properties.push_back(sp::Color<S>(
        "ActiveFontColor", [](S* s) { return s->ActiveFontColor(); },
        [](S* s, std::int32_t v) { s->SetActiveFontColor(v); }));
    cls.properties.push_back(sp::Enumeration<S>(
        "BevelInner", kBevelNames, [](S* s) { return static_cast<int>(s->BevelInner()); },
        [](S* s, int v) { s->SetBevelInner(static_cast<TBevelCut>(v)); }, bvRaised));
    cls.properties.push_back(sp::Enumeration<S>(
        "BevelOuter", kBevelNames, [](S* s) { return static_cast<int>(s->BevelOuter()); },
        [](S* s, int v) { s->SetBevelOuter(static_cast<TBevelCut>(v)); }, bvLowered));
    cls.properties.push_back(sp::Integer<S>(
        "BevelWidth", [](S* s) { return s->BevelWidth(); },
        [](S* s, std::int64_t v) { s->SetBevelWidth(static_cast<int>(v)); }, 1));
    // A component of another class turns into null in the cast, which clears the holder.
    cls.properties.push_back(sp::Reference<S>(
        "BitmapHolder", [](S* s) -> TComponent* { return s->BitmapHolder(); },
        [](S* s, TComponent* c) { s->SetBitmapHolder(dynamic_cast<TBitmapHolder*>(c)); }));
    cls.properties.push_back(sp::Integer<S>(
        "BorderWidth", [](S* s) { return s->BorderWidth(); },
        [](S* s, std::int64_t v) { s->SetBorderWidth(static_cast<int>(v)); }, 0));
    // Color is written only when the sheet has a colour of its own that is not the default.
    TPropertyInfo color = sp::Color<S>(
        "Color", [](S* s) { return s->Color(); }, [](S* s, std::int32_t v) { s->SetColor(v); }, clBtnFace);
    // The original getter is copied out before it is replaced. The new one has to call that copy,
    // because going through color.get would call itself.
    auto colorGet = color.get;
    color.get = [colorGet](TComponent* c) -> std::optional<TStreamValue> {
        if (sp::Cast<S>(c)->ParentColor())
            return std::nullopt;
        return colorGet(c);
    };
    cls.properties.push_back(color);
    cls.properties.push_back(sp::Boolean<S>(
        "ParentColor", [](S* s) { return s->ParentColor(); }, [](S* s, bool v) { s->SetParentColor(v); }, true));
}

// P is either of the two page control classes. They have no page control base in common, so a
// template adds the properties they share, and P needs TabPosition and SetTabPosition.
template <class P>
void AddPageControlBase(TComponentClass& cls)
{
    namespace sp = streamprops;
    sp::AddControlProperties(cls);
    cls.properties.push_back(sp::Enumeration<P>(
        "TabPosition", {"tpTop", "tpBottom", "tpLeft", "tpRight"},
        [](P* p) { return static_cast<int>(p->TabPosition()); },
        [](P* p, int v) { p->SetTabPosition(static_cast<TTabPosition>(v)); }, tpTop));
}

void RegisterPageControles()
{
    using P = TPageControles;
    namespace sp = streamprops;
    TComponentClass& cls =
        RegisterComponentClass<P>("TPageControles", [](TComponent* owner) -> TComponent* { return new P(owner); });
    AddPageControlBase<P>(cls);
    // SetActivePage ignores null, a sheet of another control and a sheet with a hidden tab, so
    // such a reference leaves the selection as it is.
    cls.properties.push_back(sp::Reference<P>(
        "ActivePage", [](P* p) -> TComponent* { return p->ActivePage(); },
        [](P* p, TComponent* c) { p->SetActivePage(dynamic_cast<TCustomTabSheetes*>(c)); }));
    cls.properties.push_back(sp::Boolean<P>(
        "ActiveColorOn", [](P* p) { return p->ActiveColorOn(); }, [](P* p, bool v) { p->setActiveColorOn(v); }, false));
    cls.properties.push_back(sp::Enumeration<P>(
        "BevelInner", kBevelNames, [](P* p) { return static_cast<int>(p->BevelInner()); },
        [](P* p, int v) { p->SetBevelInner(static_cast<TBevelCut>(v)); }, bvNone));
    cls.properties.push_back(sp::Enumeration<P>(
        "BevelOuter", kBevelNames, [](P* p) { return static_cast<int>(p->BevelOuter()); },
        [](P* p, int v) { p->SetBevelOuter(static_cast<TBevelCut>(v)); }, bvNone));
    cls.properties.push_back(sp::Integer<P>(
        "BevelWidth", [](P* p) { return p->BevelWidth(); },
        [](P* p, std::int64_t v) { p->SetBevelWidth(static_cast<int>(v)); }, 1));
    cls.properties.push_back(sp::Reference<P>(
        "BitmapHolder", [](P* p) -> TComponent* { return p->BitmapHolder(); },
        [](P* p, TComponent* c) { p->SetBitmapHolder(dynamic_cast<TBitmapHolder*>(c)); }));
    cls.properties.push_back(sp::Boolean<P>(
        "BorderInvisible", [](P* p) { return p->BorderInvisible(); }, [](P* p, bool v) { p->SetBorderInvisible(v); },
        false));
    cls.properties.push_back(sp::Boolean<P>(
        "HotTrack", [](P* p) { return p->HotTrack(); }, [](P* p, bool v) { p->SetHotTrack(v); }, false));
    cls.properties.push_back(sp::Boolean<P>(
        "OwnerDraw", [](P* p) { return p->OwnerDraw(); }, [](P* p, bool v) { p->SetOwnerDraw(v); }, false));
    cls.properties.push_back(sp::Enumeration<P>(
        "Style", {"tsTabs", "tsButtons", "tsFlatButtons"}, [](P* p) { return static_cast<int>(p->Style()); },
        [](P* p, int v) { p->SetStyle(static_cast<TTabStyle>(v)); }, tsTabs));
    cls.properties.push_back(sp::Boolean<P>(
        "TabFillGradient", [](P* p) { return p->TabFillGradient(); }, [](P* p, bool v) { p->setGradientFill(v); },
        false));
    cls.properties.push_back(sp::Integer<P>(
        "TabHeight", [](P* p) { return p->TabHeight(); },
        [](P* p, std::int64_t v) { p->SetTabHeight(static_cast<int>(v)); }, 0));
    cls.properties.push_back(sp::Integer<P>(
        "TabWidth", [](P* p) { return p->TabWidth(); },
        [](P* p, std::int64_t v) { p->SetTabWidth(static_cast<int>(v)); }, 0));
    cls.properties.push_back(sp::Event("OnChange", &TCustomPageControles::OnChange));
    cls.properties.push_back(sp::Event("OnChanging", &TCustomPageControles::OnChanging));
    cls.properties.push_back(sp::Event("OnChangingToTab", &TCustomPageControles::OnChangingToTab));
    // The sheets are nested in their page control in page order, hidden tabs included.
    cls.getChildren = [](TComponent* self, TComponent* root) {
        std::vector<TComponent*> out;
        auto* pc = static_cast<P*>(self);
        // Sheets with a different owner than root are left out of the list.
        for (int i = 0; i < pc->PageCount(); ++i)
            if (pc->Pages(i)->Owner() == root)
                out.push_back(pc->Pages(i));
        return out;
    };
    cls.insertChild = [](TComponent* self, TComponent* child) {
        // SetPageControl appends, so the sheets end up in the order in which they are inserted. A
        // child that is not a sheet is ignored.
        if (auto* sheet = dynamic_cast<TCustomTabSheetes*>(child))
            sheet->SetPageControl(static_cast<P*>(self));
    };
}

void RegisterPageControlBles()
{
    using P = TPageControlBles;
    TComponentClass& cls =
        RegisterComponentClass<P>("TPageControlBles", [](TComponent* owner) -> TComponent* { return new P(owner); });
    AddPageControlBase<P>(cls);
    cls.getChildren = [](TComponent* self, TComponent* root) {
        std::vector<TComponent*> out;
        auto* pc = static_cast<P*>(self);
        // This control keeps no list of its sheets, so its children are read from the tabs. A page
        // counts if it is a component owned by root, whether or not it is a sheet.
        for (int i = 0; i < pc->count(); ++i)
            if (auto* c = dynamic_cast<TComponent*>(pc->widget(i)); c && c->Owner() == root)
                out.push_back(c);
        return out;
    };
    cls.insertChild = [](TComponent* self, TComponent* child) {
        // The tab starts with an empty caption, which the loaded step fills in later.
        if (auto* w = dynamic_cast<QWidget*>(child))
            static_cast<P*>(self)->addTab(w, QString());
    };
    // Captions are read after the sheets join: the tabs take them once everything is read.
    cls.loaded = [](TComponent* self) {
        auto* pc = static_cast<P*>(self);
        // This control is not told when a sheet's caption changes, so the captions are copied here
        // once. A page that is not a sheet keeps its empty caption.
        for (int i = 0; i < pc->count(); ++i)
            if (auto* sheet = dynamic_cast<TCustomTabSheetes*>(pc->widget(i)))
                pc->setTabText(i, QString::fromStdString(sheet->Caption()));
    };
}

} // namespace

void RegisterPageControlClasses()
{
    // The constructors of the sheets and page controls call this each time. call_once makes the
    // registration happen a single time, also when the first calls come from several threads.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterBitmapHolderClass();
        RegisterTabSheetes();
        RegisterPageControles();
        RegisterPageControlBles();
    });
}
