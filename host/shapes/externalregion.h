// Outside shapes: components owned by a form that make one region from something other than a
// script, a picture with a transparent colour (TPictExtRgn) or a text's outline in a font
// (TTextExtRgn). A script places one by its component name with a "T" line. The shapes of a
// form form a chain that every region component of the form walks (the first shape placed
// stays its head), and a shape tells its form whenever its region or its name changes, so that
// every script naming it is rebuilt at once.
#pragma once

#include "platform/ui/colors.h"
#include "platform/ui/component.h"

#include <QtCore/QPoint>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QRegion>

#include <optional>
#include <string>

enum TRegionAlignment { raResult, raSource };

class TExternalRegion : public TComponent {
public:
    ~TExternalRegion() override;

    // Tells the form the new name while PreviousName() still tells the old one.
    void SetName(const std::string& name) override;

    // The shape's region, for the caller to keep: a copy of the kept region when OwnRegion is
    // set, else a new one. None when the shape makes nothing.
    std::optional<QRegion> GetRgn();
    // The size a "T" line aligns instead of the region's box: -1 where there is none.
    virtual QPoint RgnSize() const;

    bool OwnRegion() const { return ownRegion_; }
    void SetOwnRegion(bool on);
    TExternalRegion* Next() const { return next_; }
    bool IsHead() const { return head_; }
    const std::string& PreviousName() const { return previousName_; }

    // The chain rules for a component that joined or left the form.
    void ChainNotification(TComponent* component, TOperation operation);

protected:
    // Joins the form's chain; the destructor leaves it.
    TExternalRegion(TComponent* owner, const char* className);
    virtual std::optional<QRegion> MakeRgn() = 0;
    // Drops the kept region and tells the form; every property change ends with it.
    void RgnChanged();

private:
    TExternalRegion* next_ = nullptr;
    bool head_ = true;
    bool ownRegion_ = true;
    std::optional<QRegion> cached_;
    std::string previousName_;
};

class TTextExtRgn : public TExternalRegion {
public:
    explicit TTextExtRgn(TComponent* owner);
    ~TTextExtRgn() override;

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    // Tenths of a degree, counter-clockwise.
    int Angle() const { return angle_; }
    void SetAngle(int angle);
    // A negative weight takes bold (700) or normal (400) from the font.
    int Weight() const { return weight_; }
    void SetWeight(int weight);
    const QFont& Font() const { return font_; }
    void SetFont(const QFont& font);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);

protected:
    // The outline of the text drawn with its top-left corner at (0,0), turned by Angle; with
    // Transparent off the text's cell is part of the path (the letters are holes in it).
    std::optional<QRegion> MakeRgn() override;

private:
    std::string text_;
    int angle_ = 0;
    int weight_ = -1;
    QFont font_;
    bool transparent_ = true;
};

class TPictExtRgn : public TExternalRegion {
public:
    explicit TPictExtRgn(TComponent* owner);
    ~TPictExtRgn() override;

    const QImage& Glyph() const { return glyph_; }
    void SetGlyph(const QImage& glyph);
    TColor TransColor() const { return transColor_; }
    void SetTransColor(TColor color);
    bool Inverted() const { return inverted_; }
    void SetInverted(bool on);
    TRegionAlignment HorAlign() const { return horAlign_; }
    void SetHorAlign(TRegionAlignment align);
    TRegionAlignment VertAlign() const { return vertAlign_; }
    void SetVertAlign(TRegionAlignment align);

    QPoint RgnSize() const override;
    // The picture's pixels not of TransColor (with Inverted, those of it) as runs along its
    // rows; an empty region when there are none.
    std::optional<QRegion> BitmapToRgn(const QImage& bitmap) const;

protected:
    std::optional<QRegion> MakeRgn() override;

private:
    QImage glyph_;
    TColor transColor_ = clOlive;
    bool inverted_ = false;
    TRegionAlignment horAlign_ = raResult;
    TRegionAlignment vertAlign_ = raResult;
};
