// Push buttons that paint their own face so a form can give a button a colour of its own:
// TColorBitBtn, a bit button (glyph and caption, standard kinds) whose face and glyph
// background take Color, and TColorButton, a plain button with a background colour, a text
// colour and a background colour shown while the mouse is over it.
#pragma once

#include "platform/core/wintypes.h"
#include "platform/ui/colors.h"
#include "platform/ui/component.h"
#include "platform/ui/uitypes.h"

#include <QtCore/QMetaObject>
#include <QtGui/QImage>
#include <QtWidgets/QPushButton>

#include <array>
#include <functional>
#include <optional>
#include <string>

class QPainter;

enum TColorBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonStyle { bsAutoDetect, bsWin31, bsNew };
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
using TNumGlyphs = int; // 1 .. 4

// The glyph of a bit button: the source bitmap of one to four cells side by side (normal,
// disabled, down, exclusive) and the image of each state, built on first use with the
// transparent colour replaced by the button's colour.
class TButtonGlyph {
public:
    TButtonGlyph();

    const QImage& Glyph() const { return original_; }
    // Copies the bitmap and takes its transparent colour (the bottom-left pixel). A bitmap whose
    // width is a whole multiple of its height sets the cell count (above 4 gives 1); an empty one
    // keeps it.
    void SetGlyph(const QImage& bitmap);
    TNumGlyphs NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(TNumGlyphs value);
    TColor TransparentColor() const { return transparentColor_; }
    // One cell's size; empty without a glyph.
    QSize CellSize() const;

    // The image of a state on a background colour (cached until the glyph or colour changes).
    const QImage& StateImage(TButtonState state, TColor color);
    void Invalidate();

    // Lays glyph and caption out in client and draws them; returns where the caption went.
    QRect Draw(QPainter& painter, const QRect& client, const QString& caption, TButtonLayout layout, int margin,
               int spacing, TButtonState state, TColor color, const QColor& textColor);

    // Where glyph and caption go in client (the caption measured with its line breaks, at most the
    // client's width).
    static void CalcLayout(const QRect& client, QSize glyph, QSize text, bool hasCaption, TButtonLayout layout,
                           int margin, int spacing, QPoint& glyphPos, QRect& textBounds);

private:
    QImage BuildState(TButtonState state, TColor color) const;

    QImage original_;
    TNumGlyphs numGlyphs_ = 1;
    TColor transparentColor_ = clOlive;
    std::array<std::optional<QImage>, 4> images_;
    TColor imagesColor_ = clNone;
};

// Draws a classic button face in color and returns the rectangle inside it.
QRect DrawButtonFace(QPainter& painter, const QRect& client, int bevelWidth, TButtonStyle style, bool isRounded,
                     bool isDown, bool isFocused, TColor color);

class TColorBitBtn : public QPushButton, public TComponent {
public:
    explicit TColorBitBtn(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TColorBitBtn() override;

    std::string Caption() const { return text().toStdString(); }
    void SetCaption(const std::string& caption);
    TColor Color() const { return color_; }
    // Repaints, every cached glyph image rebuilt on the new colour.
    void SetColor(TColor color);
    // The caption's colour while enabled.
    TColor FontColor() const;
    void SetFontColor(TColor color);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool on) { cancel_ = on; }
    bool Default() const { return default_; }
    void SetDefault(bool on);
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }
    const QImage& Glyph() const { return glyph_.Glyph(); }
    void SetGlyph(const QImage& bitmap);
    // Reads bkCustom (and keeps it) once Default, Cancel or ModalResult stop matching the kind
    // or the glyph was changed.
    TColorBitBtnKind Kind();
    void SetKind(TColorBitBtnKind kind);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout layout);
    int Margin() const { return margin_; }
    void SetMargin(int margin);
    TNumGlyphs NumGlyphs() const { return glyph_.NumGlyphs(); }
    void SetNumGlyphs(TNumGlyphs value);
    int Spacing() const { return spacing_; }
    void SetSpacing(int spacing);
    TButtonStyle Style() const { return style_; }
    void SetStyle(TButtonStyle style);
    // True when the caption differs from the kind's standard caption.
    bool IsCustomCaption() const;
    bool IsCustom() const { return kind_ == bkCustom; }

    // The focused/default look, as the form sets it when the focus moves.
    bool DefaultLook() const { return defaultLook_; }
    void SetButtonStyle(bool defaultLook);

    TButtonGlyph& GlyphHolder() { return glyph_; }
    // The standard caption of a kind ("" for bkCustom).
    static std::string KindCaption(TColorBitBtnKind kind);
    // The kind's two-cell bitmap, made once per process.
    static const QImage& KindBitmap(TColorBitBtnKind kind);

    std::function<void(TColorBitBtn* sender)> OnClick;
    std::function<void(TColorBitBtn* sender)> OnEnter;
    std::function<void(TColorBitBtn* sender)> OnExit;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Click();
    void UpdateDefaultLook();

    TColor color_ = clBtnFace;
    bool cancel_ = false;
    bool default_ = false;
    TModalResult modalResult_ = mrNone;
    TColorBitBtnKind kind_ = bkCustom;
    TButtonLayout layout_ = blGlyphLeft;
    int margin_ = -1;
    int spacing_ = 4;
    TButtonStyle style_ = bsAutoDetect;
    bool glyphModified_ = false;
    bool defaultLook_ = false;
    TButtonGlyph glyph_;
    QMetaObject::Connection focusWatch_;
};

class TColorButton : public QPushButton, public TComponent {
public:
    explicit TColorButton(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TColorButton() override;

    std::string Caption() const { return text().toStdString(); }
    void SetCaption(const std::string& caption);
    // Reads HoverColor while the mouse is over the button.
    TColor BackColor() const { return backColor_; }
    void SetBackColor(TColor color);
    TColor ForeColor() const { return foreColor_; }
    void SetForeColor(TColor color);
    TColor HoverColor() const { return hoverColor_; }
    void SetHoverColor(TColor color);
    bool Default() const { return default_; }
    void SetDefault(bool on);

    bool DefaultLook() const { return defaultLook_; }
    void SetButtonStyle(bool defaultLook);

    std::function<void(TColorButton* sender)> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void UpdateDefaultLook();

    TColor backColor_ = clBtnFace;
    TColor foreColor_ = clBtnText;
    TColor hoverColor_ = clBtnFace;
    TColor savedBackColor_ = clBtnFace;
    bool default_ = false;
    bool defaultLook_ = false;
    QMetaObject::Connection focusWatch_;
};
