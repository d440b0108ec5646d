// Owner-drawn tabbed pages.
//
// TCustomTabSheetes is a tab sheet that carries the colours of its own tab; TTabSheetes adds a
// tiled background picture (its own or a shared TBitmapHolder's) and a panel-style bevel border.
// TCustomPageControles draws every tab itself from its sheet's colours, with a hot (mouse-over)
// look, an optional active look and an optional gradient, and lets the application veto a tab
// change before it happens; TPageControles adds the background picture, the bevel border and a
// borderless mode. TPageControlBles is a plain page control whose page area always covers the
// border. TPageControlesEditor holds the design-time verbs of the page controls.
//
// Tab indices count visible tabs only: a sheet whose TabVisible is false has no tab, so the
// control's tabs are the visible sheets in page order.
#pragma once

#include "components/componentstreams.h"
#include "components/controls/bitmapholder.h"
#include "platform/ui/colors.h"
#include "platform/ui/component.h"
#include "platform/ui/uitypes.h"

#include <QtCore/QPointer>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QWidget>

#include <functional>
#include <string>
#include <vector>

class QPainter;
class TImageList;
class TCustomPageControles;
class TPageTabBar;

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TTabStyle { tsTabs, tsButtons, tsFlatButtons };
enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };

// Draws the border of a panel over client: an outer 3-D frame of bevelWidth (not for bvNone or
// bvSpace), a frame of borderWidth in color, and an inner 3-D frame (not for bvNone); raised
// frames are light at the top left, lowered ones dark.
void DrawPanelBorder(QPainter& canvas, const QRect& client, TBevelCut outer, TBevelCut inner, int bevelWidth,
                     int borderWidth, TColor color);

// The background picture rules shared by TTabSheetes and TPageControles: an own bitmap, else a
// shared holder's picture, each tiled; the control repaints when the holder's picture changes and
// forgets the holder when it goes.
class TPagePicture final : private THolderClient {
public:
    // invalidate repaints the control; holderChange is the link's change event.
    TPagePicture(std::function<void()> invalidate, std::function<void(TBitmapHolder* sender)> holderChange);
    ~TPagePicture();
    TPagePicture(const TPagePicture&) = delete;
    TPagePicture& operator=(const TPagePicture&) = delete;

    const QImage& Bitmap() const { return bitmap_; }
    // A null image clears the own picture and lets the holder's show again.
    void SetBitmap(const QImage& picture);
    TBitmapHolder* BitmapHolder() const { return holder_; }
    void SetBitmapHolder(TBitmapHolder* holder);
    const TLinkChange& Link() const { return link_; }

    // True when the own bitmap or the holder's picture can be shown.
    bool Usable() const;
    // Tiles the own bitmap, else the holder's picture, over client.
    void DrawBackground(QPainter& canvas, const QRect& client) const;

private:
    void HolderRemoved(TBitmapHolder* holder) override;

    QImage bitmap_;
    TBitmapHolder* holder_ = nullptr; // not owned
    TLinkChange link_;
    std::function<void()> invalidate_;
};

class TCustomTabSheetes : public QWidget, public TComponent {
public:
    // Created hidden; it shows when its page control shows it.
    explicit TCustomTabSheetes(TComponent* owner = nullptr);
    ~TCustomTabSheetes() override;

    TCustomPageControles* PageControl() const { return pageControl_; }
    // Leaves the old page control and becomes the last page of the new one (nullptr: none).
    void SetPageControl(TCustomPageControles* pageControl);
    // The position among all pages of the page control, hidden tabs included; -1 without one.
    int PageIndex() const;
    void SetPageIndex(int index);
    // The visible tab of the sheet, -1 when its tab is hidden or it has no page control.
    int TabIndex() const;

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool visible);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);

    // The tab's colours; a changed value repaints the page control, which draws the tabs.
    TColor TabColor() const { return tabColor_; }
    void SetTabColor(TColor color) { SetTabColour(tabColor_, color); }
    TColor TabFontColor() const { return tabFontColor_; }
    void SetTabFontColor(TColor color) { SetTabColour(tabFontColor_, color); }
    TColor HotColor() const { return hotColor_; }
    void SetHotColor(TColor color) { SetTabColour(hotColor_, color); }
    TColor HotFontColor() const { return hotFontColor_; }
    void SetHotFontColor(TColor color) { SetTabColour(hotFontColor_, color); }
    TColor ActiveColor() const { return activeColor_; }
    void SetActiveColor(TColor color) { SetTabColour(activeColor_, color); }
    TColor ActiveFontColor() const { return activeFontColor_; }
    void SetActiveFontColor(TColor color) { SetTabColour(activeFontColor_, color); }

    // Paints the page; nothing here.
    virtual void Paint(QPainter& canvas);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A move that misses every tab goes to the page control (it drops its hot look there); the
    // sheet raises no mouse-move of its own.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    friend class TCustomPageControles;
    void SetTabColour(TColor& field, TColor value);

    TCustomPageControles* pageControl_ = nullptr;
    std::string caption_;
    bool tabVisible_ = true;
    int imageIndex_ = 0;
    TColor tabColor_ = clBtnFace;
    TColor tabFontColor_ = clBlack;
    TColor hotColor_ = clBlack;
    TColor hotFontColor_ = clBlack;
    TColor activeColor_ = clBlack;
    TColor activeFontColor_ = clBlack;
};

class TTabSheetes : public TCustomTabSheetes {
public:
    explicit TTabSheetes(TComponent* owner = nullptr);
    ~TTabSheetes() override;

    // Assigning a picture stops following the holder; clearing it (a null image) follows it again.
    const QImage& Bitmap() const { return picture_.Bitmap(); }
    void SetBitmap(const QImage& picture);
    TBitmapHolder* BitmapHolder() const { return picture_.BitmapHolder(); }
    void SetBitmapHolder(TBitmapHolder* holder);
    void BitmapHolderChange(TBitmapHolder* sender);

    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut bevel);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut bevel);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);
    // With ParentColor the page control's colour; setting a colour ends ParentColor.
    TColor Color() const;
    void SetColor(TColor color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool on);

    // Plain Color and the border without a usable picture; else the tiled picture and the border.
    void Paint(QPainter& canvas) override;

private:
    TPagePicture picture_;
    TBevelCut bevelInner_ = bvRaised;
    TBevelCut bevelOuter_ = bvLowered;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    TColor color_ = clBtnFace;
    bool parentColor_ = true;
};

class TCustomPageControles : public QTabWidget, public TComponent {
public:
    explicit TCustomPageControles(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TCustomPageControles() override;

    // Every page, hidden tabs included, in page order.
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TCustomTabSheetes* Pages(int index) const;
    // The page shown, or nullptr when no page has a tab.
    TCustomTabSheetes* ActivePage() const;
    // Shows a page of this control whose tab is visible (from code: no change events); any other
    // page is ignored.
    void SetActivePage(TCustomTabSheetes* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    // The page before or after current (hidden tabs skipped when checkTabVisible), wrapping round.
    TCustomTabSheetes* FindNextPage(TCustomTabSheetes* current, bool goForward, bool checkTabVisible) const;
    // The page whose tab is tabIndex (the next visible pages in page order), or nullptr.
    TCustomTabSheetes* PageOfTab(int tabIndex) const;
    // The tab at a point of the control's client area, or -1.
    int IndexOfTabAt(int x, int y) const;
    // The tab under the last mouse position the control saw, or -1.
    int HotTab() const { return IndexOfTabAt(lastMouseX_, lastMouseY_); }

    TTabStyle Style() const { return style_; }
    void SetStyle(TTabStyle style);
    TTabPosition TabPosition() const { return tabPosition_; }
    void SetTabPosition(TTabPosition position);
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool on);
    bool OwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(bool on);
    // An image list that goes first is let go (the control watches it through a component that
    // the list owns).
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);
    // A fixed tab length and thickness; 0 sizes tabs by their captions.
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int width);
    int TabHeight() const { return tabHeight_; }
    void SetTabHeight(int height);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    bool ActiveColorOn() const { return activeColorOn_; }
    void setActiveColorOn(bool value);
    bool TabFillGradient() const { return tabFillGradient_; }
    void setGradientFill(bool value);

    TEvent<void(TCustomPageControles* sender)> OnChange;
    TEvent<void(TCustomPageControles* sender, bool& allowChange)> OnChanging;
    TEvent<void(TCustomPageControles* sender, int tabIndex, bool& allowChange)> OnChangingToTab;
    // The keyboard focus came to the tab strip, or left it.
    TEvent<void(TCustomPageControles* sender)> OnEnter;
    TEvent<void(TCustomPageControles* sender)> OnExit;
    // Asked for the image a tab shows as it is drawn, starting from its sheet's ImageIndex; an
    // index outside the image list shows none.
    TEvent<void(TCustomPageControles* sender, int tabIndex, int& imageIndex)> OnGetImageIndex;

    // The image the tab shows: its sheet's ImageIndex as OnGetImageIndex leaves it.
    int TabImageIndex(int tabIndex) const;

    // Asked before the selected tab changes to tabIndex: OnChangingToTab's answer, true without it.
    virtual bool CanChangeToTab(int tabIndex);
    // Raises OnChanging; its answer, true without it.
    virtual bool CanChange();
    // Raises OnChange after a change the user made.
    virtual void Change();
    // The control's own mouse-move step (the hot-tab rule), for moves its sheets see.
    void DoMouseMove(TShiftState shift, int x, int y);

    // What DrawTab paints a tab with.
    struct TTabLook {
        TCustomTabSheetes* sheet = nullptr;
        bool hot = false; // the hot look applies (HotTrack on and the mouse over this tab)
        bool activePage = false; // the tab of the active page
        TColor brushColor = clBtnFace;
        TColor fontColor = clBlack;
        QFont font;
    };
    TTabLook TabLook(int tabIndex) const;
    // Draws one tab into rect (the selected tab when active): its colour, then its caption and
    // image, or a gradient instead of both.
    virtual void DrawTab(QPainter& canvas, int tabIndex, const QRect& rect, bool active);

    // Where the tab strip, the pane and the pages go in the client area.
    QRect TabStripRect() const;
    QRect PaneRect() const;
    QRect PageRect() const;

protected:
    // The page area as the tab control reports it, adjusted by this control's rules.
    virtual QRect AdjustPageRect(const QRect& rect) const { return rect; }
    void paintEvent(QPaintEvent* event) override;
    // Draws the pane's frame (for tabs; buttons have none).
    void DrawPaneFrame(QPainter& canvas) const;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void Invalidate();
    // Measures the tabs again and lays the strip and the pages out.
    void RelayoutTabs();

private:
    friend class TCustomTabSheetes;
    friend class TPageTabBar;
    friend class TPageAreaStyle;

    void InsertPage(TCustomTabSheetes* page, int index);
    void RemovePage(TCustomTabSheetes* page);
    // Makes the tabs the visible pages in page order, keeping the page shown when it can.
    void SyncTabs();
    void MouseMoveStep(int x, int y);
    // A change the user asked for: asked about with the tab it goes to, then made and reported.
    void RequestTab(int tabIndex);
    QSize TabSize(int tabIndex) const;
    QSize ImageSize() const;

    std::vector<TCustomTabSheetes*> pages_; // not owned (the form owns its sheets)
    TPageTabBar* bar_ = nullptr;
    int away_ = 0;
    int lastMouseX_ = -1;
    int lastMouseY_ = -1;
    int pendingTab_ = 0;
    int hotShown_ = -1; // the tab last drawn hot, for the strip's own hot tracking
    bool activeColorOn_ = false;
    bool tabFillGradient_ = false;
    TTabStyle style_ = tsTabs;
    TTabPosition tabPosition_ = tpTop;
    bool hotTrack_ = false;
    bool ownerDraw_ = true;
    TImageList* images_ = nullptr;
    TComponent* imagesWatch_ = nullptr; // owned by images_
    int tabWidth_ = 0;
    int tabHeight_ = 0;
    TColor color_ = clBtnFace;
    bool syncing_ = false;
};

class TPageControles : public TCustomPageControles {
public:
    explicit TPageControles(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TPageControles() override;

    const QImage& Bitmap() const { return picture_.Bitmap(); }
    void SetBitmap(const QImage& picture);
    TBitmapHolder* BitmapHolder() const { return picture_.BitmapHolder(); }
    void SetBitmapHolder(TBitmapHolder* holder);
    void BitmapHolderChange(TBitmapHolder* sender);

    // The pages cover the control's border and no pane frame is drawn.
    bool BorderInvisible() const { return borderInvisible_; }
    void SetBorderInvisible(bool on);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut bevel);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut bevel);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);

    // Fills the client area with Color, or tiles the picture, then draws the bevel border.
    void Paint(QPainter& canvas);

protected:
    QRect AdjustPageRect(const QRect& rect) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    TPagePicture picture_;
    bool borderInvisible_ = false;
    TBevelCut bevelInner_ = bvNone;
    TBevelCut bevelOuter_ = bvNone;
    int bevelWidth_ = 1;
};

// A plain page control (the toolkit draws its tabs) whose page area covers the border.
class TPageControlBles : public QTabWidget, public TComponent {
public:
    explicit TPageControlBles(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TPageControlBles() override;

    TTabPosition TabPosition() const { return tabPosition_; }
    void SetTabPosition(TTabPosition position);
    QRect PageRect() const;

private:
    TTabPosition tabPosition_ = tpTop;
};

// The design-time verbs of a page control: its component is the page control itself or a sheet
// of one. There is no designer: the root that owns new pages and the modified notice are given.
class TPageControlesEditor {
public:
    TPageControlesEditor(TComponent* component, TComponent* designerRoot, std::function<void()> modified);

    int GetVerbCount() const { return 4; }
    // "New Page", "delete Page", "Next page", "Previous page"; "" for another index.
    std::string GetVerb(int index) const;
    void ExecuteVerb(int index);
    // The page that "Next page" or "Previous page" looked up last (the control is not changed).
    TCustomTabSheetes* LookedUp() const { return lookedUp_; }

private:
    TCustomPageControles* PageControl() const;

    TComponent* component_;
    TComponent* root_;
    std::function<void()> modified_;
    QPointer<TCustomTabSheetes> lookedUp_;
};

// Registers TTabSheetes, TPageControles, TPageControlBles and TBitmapHolder with the component
// stream class registry, so that form streams can create them. Call it before reading a stream
// that may hold them; constructing one of them registers them too. Later calls do nothing.
void RegisterPageControlClasses();
