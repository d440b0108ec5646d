// The caption region: a region component whose script describes a caption area inside the
// client area of a borderless or shaped form. It paints that area in the active or inactive
// caption colour with a system-menu picture and text labels, and makes it act as a caption: a
// press there moves the window, a double click maximises or restores a borderless form, a right
// click and Alt+Space open its menu, a click on the picture opens the menu below it and a double
// click there runs the menu's default item. It does not change the window's shape.
#pragma once

#include "host/shapes/regioncomp.h"

#include "platform/core/wintypes.h"
#include "platform/ui/colors.h"
#include "platform/ui/uitypes.h"

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtGui/QFont>
#include <QtGui/QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QPainter;
class TCaptionRegion;

// The picture in the caption's left corner that opens the menu.
class TSysMenuPicture {
public:
    // Without a caption region: EOwnerNotAssigned.
    explicit TSysMenuPicture(TCaptionRegion* owner);

    void Assign(const TSysMenuPicture& source);

    const QImage& Glyph() const { return glyph_; }
    void SetGlyph(const QImage& glyph);
    int Left() const { return left_; }
    void SetLeft(int left);
    int Top() const { return top_; }
    void SetTop(int top);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    int Width() const { return width_; }
    void SetWidth(int width);
    int Height() const { return height_; }
    void SetHeight(int height);

    // The picture's size, else Width and Height when above 0, else the small-icon size.
    int RealWidth() const;
    int RealHeight() const;
    // In client coordinates.
    QRect Rect() const { return QRect(left_, top_, RealWidth(), RealHeight()); }
    void Draw(QPainter& painter) const;

private:
    void Redraw() const;

    QImage glyph_;
    TCaptionRegion* owner_;
    int left_ = 0;
    int top_ = 0;
    bool transparent_ = true;
    bool visible_ = false;
    int height_ = -1;
    int width_ = -1;
};

class TCaptionLabels;

// One text of the caption, in the caption colours, turned by Angle.
class TCaptionLabel {
public:
    explicit TCaptionLabel(TCaptionLabels* collection);

    void Assign(const TCaptionLabel& source);

    TColor InactiveColor() const { return inactiveColor_; }
    void SetInactiveColor(TColor color);
    TColor ActiveColor() const { return activeColor_; }
    void SetActiveColor(TColor color);
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    const QFont& Font() const { return font_; }
    void SetFont(const QFont& font);
    int Left() const { return left_; }
    void SetLeft(int left);
    int Top() const { return top_; }
    void SetTop(int top);
    int Angle() const { return angle_; }
    void SetAngle(int angle);
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    // Text, or the item's default name.
    std::string DisplayName() const;

    void Draw(QPainter& painter, bool active) const;

private:
    void Changed();

    TCaptionLabels* collection_;
    TColor inactiveColor_ = clInactiveCaptionText;
    TColor activeColor_ = clCaptionText;
    std::string text_;
    QFont font_;
    int left_ = 0;
    int top_ = 0;
    int angle_ = 0;
    bool visible_ = true;
};

class TCaptionLabels {
public:
    explicit TCaptionLabels(TCaptionRegion* owner) : owner_(owner) { }

    TCaptionLabel* Add();
    int Count() const { return static_cast<int>(items_.size()); }
    TCaptionLabel* GetItem(int index) const;
    void SetItem(int index, const TCaptionLabel& value);
    void Assign(const TCaptionLabels& source);
    void Clear();
    void Draw(QPainter& painter, bool active) const;
    // A label changed: the caption is painted anew.
    void Update() const;

private:
    TCaptionRegion* owner_;
    std::vector<std::unique_ptr<TCaptionLabel>> items_;
};

class TCaptionRegion : public TRegionComp {
public:
    // The owner must be a form with no other TCaptionRegion.
    explicit TCaptionRegion(TComponent* owner);
    ~TCaptionRegion() override;

    TColor ActiveColor() const { return activeColor_; }
    void SetActiveColor(TColor color);
    TColor InactiveColor() const { return inactiveColor_; }
    void SetInactiveColor(TColor color);
    TSizeChangedEvent OnSizeChanged;
    QMenu* PopupMenu() const;
    void SetPopupMenu(QMenu* menu);
    TSysMenuPicture& SysMenuPicture() { return *picture_; }
    void SetSysMenuPicture(const TSysMenuPicture& picture);
    TCaptionLabels& Labels() { return *labels_; }
    void SetLabels(const TCaptionLabels& labels);

    void HookWndProc(TMessage& message) override;
    // Paints the caption anew.
    void RegionCreated() override;
    void DoDestroy() override;

    // The caption area in the form's client coordinates (empty without a region).
    QRegion CaptionArea() const;
    // Repaints the form.
    void InvalidateForm() const;

private:
    TColor CurrentColor() const;
    bool Paint(TMessage& message);
    bool HitTest(TMessage& message) const;
    // The screen point just below the picture.
    QPoint BelowPicture() const;
    // Offers a key to the menu's short cuts; true when one of them took it.
    bool MenuShortCut(WORD key) const;

    TColor inactiveColor_ = clInactiveCaption;
    TColor activeColor_ = clActiveCaption;
    QPointer<QMenu> popupMenu_;
    std::unique_ptr<TSysMenuPicture> picture_;
    std::uint32_t lastPicturePress_ = 0;
    std::unique_ptr<TCaptionLabels> labels_;
};

// Runs the first top-level item of a menu that is its default item; false when there is none.
bool ClickDefaultMenuItem(QMenu* menu);
// Offers a key (virtual key and shift state) to the short cuts of a menu and its sub-menus;
// true when an enabled item took it (and ran).
bool MenuIsShortCut(QMenu* menu, WORD key, TShiftState shift);
// Whether more than the double-click time has passed since a press at `last` (0: never).
bool PressIsNew(std::uint32_t last);
