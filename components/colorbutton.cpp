/*
 * Paints two kinds of push button and the glyph-and-caption layout one of them uses. A bitmap
 * button hands its strip of images to a glyph object, which cuts out the cell for the current
 * state, blends it onto the face colour and caches the result until the strip, the cell count or
 * the colour changes. Setters store a value and request a repaint, and the paint handlers read
 * everything back from the members. Both buttons watch the application's focus changes, because
 * the framed default look moves to whichever button in the window has the focus. Preset kinds fill
 * in caption, flags, modal result and glyph from one table.
 */
#include "components/colorbutton.h"

#include "platform/ui/form.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <algorithm>

namespace {

QColor Q(TColor c)
{
    return plat::ToQColor(c);
}

// Resolves system colours to real RGB values first. qRgb sets alpha to 255, so BuildState can
// compare the result directly with pixels it has forced opaque.
QRgb Rgb(TColor c)
{
    const TColor rgb = ColorToRGB(c);
    return qRgb(GetRValue(static_cast<COLORREF>(rgb)), GetGValue(static_cast<COLORREF>(rgb)),
                GetBValue(static_cast<COLORREF>(rgb)));
}

// A one-pixel rectangle outline inside r, as the window layer's FrameRect draws it.
void FrameRect(QPainter& p, const QRect& r, const QColor& color)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.save();
    p.setPen(color);
    p.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // so a 10 by 10 area needs a 9 by 9 rectangle to stay inside it.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

// Outline in pen, inside filled with brush, as the window layer's Rectangle draws it.
void Rectangle(QPainter& p, const QRect& r, const QColor& pen, const QColor& brush)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // The fill comes first, because it covers the whole rectangle and would otherwise wipe out the
    // outline.
    p.fillRect(r, brush);
    FrameRect(p, r, pen);
}

// The raised edge of a push button, two pixels wide; returns the rectangle inside it.
QRect RaisedEdge(QPainter& p, const QRect& r)
{
    // The dark sides run their full length, while the light ones stop one pixel short, so the top
    // right and bottom left corners belong to the dark colour.
    auto edge = [&p](const QRect& e, const QColor& topLeft, const QColor& bottomRight) {
        p.setPen(bottomRight);
        p.drawLine(e.left(), e.bottom(), e.right(), e.bottom());
        p.drawLine(e.right(), e.top(), e.right(), e.bottom());
        p.setPen(topLeft);
        p.drawLine(e.left(), e.top(), e.right() - 1, e.top());
        p.drawLine(e.left(), e.top(), e.left(), e.bottom() - 1);
    };
    p.save();
    edge(r, Q(cl3DLight), Q(cl3DDkShadow));
    edge(r.adjusted(1, 1, -1, -1), Q(clBtnHighlight), Q(clBtnShadow));
    p.restore();
    return r.adjusted(2, 2, -2, -2);
}

// The dotted focus outline.
void FocusRect(QPainter& p, const QRect& r)
{
    p.save();
    QPen pen(Q(clWindowFrame));
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

// The properties a preset kind imposes. Kind() compares the two flags and the modal result with
// the button's own to decide whether the preset still holds; the caption is not part of that test.
struct KindInfo {
    bool isDefault;
    bool cancel;
    TModalResult modalResult;
    const char* caption;
};

// Indexed directly by the kind's value, so the rows must stay in the order of the enumerators. A
// new kind also needs a larger cache array in KindBitmap.
const KindInfo kKinds[] = {
    {false, false, mrNone, ""}, // bkCustom
    {true, false, mrOk, "OK"}, // bkOK
    {false, true, mrCancel, "Cancel"}, {false, false, mrNone, "&Help"},     {true, false, mrYes, "&Yes"},
    {false, true, mrNo, "&No"},        {false, false, mrNone, "&Close"},    {false, false, mrAbort, "Abort"},
    {false, false, mrRetry, "&Retry"}, {false, false, mrIgnore, "&Ignore"}, {false, false, mrAll, "&All"},
};

// The symbol of a kind in one 18-pixel cell, drawn with the given pen colour.
void DrawKindSymbol(QPainter& p, TColorBitBtnKind kind, int x0, int y0, const QColor& color)
{
    p.setPen(QPen(color, 2));
    p.setBrush(Qt::NoBrush);
    const QPoint o(x0, y0);
    switch (kind) {
    case bkOK:
    case bkYes:
        p.drawPolyline(QPolygon({o + QPoint(3, 9), o + QPoint(7, 13), o + QPoint(14, 4)}));
        break;
    case bkAll:
        p.drawPolyline(QPolygon({o + QPoint(2, 8), o + QPoint(5, 11), o + QPoint(10, 4)}));
        p.drawPolyline(QPolygon({o + QPoint(6, 12), o + QPoint(9, 15), o + QPoint(15, 7)}));
        break;
    case bkCancel:
    case bkNo:
    case bkAbort:
        p.drawLine(o + QPoint(4, 4), o + QPoint(13, 13));
        p.drawLine(o + QPoint(13, 4), o + QPoint(4, 13));
        break;
    case bkHelp:
        // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three o'clock,
        // so 180 * 16 is the upper half of the ellipse.
        p.drawArc(QRect(o + QPoint(5, 2), QSize(8, 7)), 0, 180 * 16);
        p.drawLine(o + QPoint(13, 6), o + QPoint(9, 10));
        p.drawLine(o + QPoint(9, 10), o + QPoint(9, 12));
        p.drawPoint(o + QPoint(9, 15));
        break;
    case bkClose:
        p.drawRect(QRect(o + QPoint(5, 2), QSize(8, 13)));
        p.drawPoint(o + QPoint(10, 9));
        break;
    case bkRetry:
        p.drawArc(QRect(o + QPoint(3, 3), QSize(11, 11)), 30 * 16, 300 * 16);
        p.drawLine(o + QPoint(13, 3), o + QPoint(13, 7));
        break;
    case bkIgnore:
        p.drawEllipse(QRect(o + QPoint(3, 3), QSize(11, 11)));
        p.drawLine(o + QPoint(5, 13), o + QPoint(13, 5));
        break;
    case bkCustom:
        break;
    }
}

// Builds a strip of two cells, the normal symbol on the left and the disabled one on the right.
// The custom kind yields a null image, which SetGlyph takes as no glyph.
QImage MakeKindBitmap(TColorBitBtnKind kind)
{
    QImage img(36, kind == bkAll ? 19 : 18, QImage::Format_RGB32);
    // The background doubles as the transparent colour: SetGlyph samples the bottom left pixel, so
    // no symbol may draw into that corner.
    img.fill(Q(clOlive));
    if (kind == bkCustom)
        return {};
    QPainter p(&img);
    const QColor normal = kind == bkOK || kind == bkYes || kind == bkAll ? QColor(0, 128, 0)
        : kind == bkHelp || kind == bkRetry                              ? QColor(0, 0, 128)
        : kind == bkClose                                                ? QColor(0, 128, 128)
                                                                         : QColor(128, 0, 0);
    DrawKindSymbol(p, kind, 0, 0, normal);
    // The disabled cell: white under grey, one pixel down and right.
    DrawKindSymbol(p, kind, 19, 1, QColor(255, 255, 255));
    // Grey goes on after white, so it wins where the two overlap and the white shows only as a
    // rim. BuildState later maps exactly these two colours to the button shadow and highlight.
    DrawKindSymbol(p, kind, 18, 0, QColor(128, 128, 128));
    return img;
}

// Rewrites the focused/default look of a button whenever the focus moves in its window: a
// focused button has it alone; otherwise the default button has it.
template <class Button>
bool ComputeDefaultLook(const Button* self, bool isDefault)
{
    QWidget* focus = QApplication::focusWidget();
    // Only a focused button in the same window takes the look away. With the focus in an edit
    // field, in another window or nowhere, the button's own default flag decides. A default OK
    // button thus loses its frame while Cancel has the focus and regains it when an edit field
    // gets it.
    if (focus && focus->window() == self->window() && qobject_cast<QAbstractButton*>(focus))
        return focus == self;
    return isDefault;
}

// Walks up from the parent, not from the widget itself, and returns the nearest enclosing form, or
// null if there is none or w is null.
TForm* ParentForm(QWidget* w)
{
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* form = dynamic_cast<TForm*>(p))
            return form;
    return nullptr;
}

} // namespace

// ---- TButtonGlyph ----

TButtonGlyph::TButtonGlyph() = default;

// Takes a strip of equally wide cells and works out the transparent colour and, where the
// proportions allow, the cell count. Callers that need a particular count must set it afterwards,
// since this call may overwrite it.
void TButtonGlyph::SetGlyph(const QImage& bitmap)
{
    Invalidate();
    original_ = bitmap.isNull() ? QImage() : bitmap.convertToFormat(QImage::Format_RGB32);
    if (original_.isNull() || original_.width() == 0 || original_.height() == 0)
        return; // an empty bitmap keeps the cell count
    // The bottom left pixel of the whole strip names the transparent colour for all its cells.
    const QRgb corner = original_.pixel(0, original_.height() - 1);
    transparentColor_ = static_cast<TColor>(RGB(qRed(corner), qGreen(corner), qBlue(corner)));
    // Square cells are assumed when the width is a multiple of the height: 36 by 18 gives two
    // cells. 90 by 18 would give five, above the limit of four, and counts as one picture. A 36 by
    // 19 strip does not divide evenly and leaves the count alone.
    if (original_.width() % original_.height() == 0) {
        const int cells = original_.width() / original_.height();
        numGlyphs_ = cells > 4 ? 1 : cells;
    }
}

// Zero and negative counts are ignored, larger ones than four become four. A real change drops the
// cached images, as they were cut with the old cell width.
void TButtonGlyph::SetNumGlyphs(TNumGlyphs value)
{
    if (value <= 0)
        return;
    value = std::min(value, 4);
    if (value != numGlyphs_) {
        numGlyphs_ = value;
        Invalidate();
    }
}

// Integer division leaves out surplus columns at the right: a strip 37 wide with two cells has
// cells of 18. Without a bitmap the size is empty, which the other methods take to mean that there
// is nothing to draw.
QSize TButtonGlyph::CellSize() const
{
    if (original_.isNull() || numGlyphs_ <= 0)
        return {0, 0};
    return {original_.width() / numGlyphs_, original_.height()};
}

void TButtonGlyph::Invalidate()
{
    for (auto& img : images_)
        img.reset();
}

// Renders one state from scratch. Only the exclusive state keeps real transparency; the others
// have the given colour painted in, so their result is valid for that colour alone.
QImage TButtonGlyph::BuildState(TButtonState state, TColor color) const
{
    const QSize cell = CellSize();
    if (cell.isEmpty())
        return {};
    // The state's value is also its cell number in the strip, so the enumerators' order fixes the
    // order of the pictures.
    int index = static_cast<int>(state);
    // A strip with fewer than three cells has no pressed picture and shows the normal one. The
    // next test does the same for any state whose cell does not exist, so a single-cell strip
    // serves every state.
    if (state == bsDown && numGlyphs_ < 3)
        index = 0;
    if (index >= numGlyphs_)
        index = 0;
    const QImage source = original_.copy(index * cell.width(), 0, cell.width(), cell.height());
    const QRgb transparent = Rgb(transparentColor_);
    const QRgb face = Rgb(color);
    QImage out(cell, QImage::Format_ARGB32);
    switch (state) {
    case bsUp:
    case bsDown:
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x) {
                const QRgb px = source.pixel(x, y) | 0xFF000000u;
                out.setPixel(x, y, px == transparent ? face : px);
            }
        break;
    case bsExclusive:
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x) {
                const QRgb px = source.pixel(x, y) | 0xFF000000u;
                out.setPixel(x, y, px == transparent ? qRgba(0, 0, 0, 0) : px);
            }
        break;
    case bsDisabled:
        // With a cell of its own for the disabled state, only its white and grey are swapped for
        // the system's highlight and shadow; other colours stay as drawn. A single-cell strip gets
        // its disabled look computed instead.
        if (numGlyphs_ > 1) {
            const QRgb white = qRgb(255, 255, 255), grey = qRgb(128, 128, 128);
            for (int y = 0; y < cell.height(); ++y)
                for (int x = 0; x < cell.width(); ++x) {
                    const QRgb px = source.pixel(x, y) | 0xFF000000u;
                    out.setPixel(x, y,
                                 px == transparent ? face
                                     : px == white ? Rgb(clBtnHighlight)
                                     : px == grey  ? Rgb(clBtnShadow)
                                                   : px);
                }
        } else {
            // Embossed from a monochrome copy: highlight one pixel down and right under shadow.
            out.fill(face);
            // Decides what counts as ink for the embossing: everything except the transparent
            // colour and pure white.
            auto dark = [&](int x, int y) {
                const QRgb px = source.pixel(x, y) | 0xFF000000u;
                return px != transparent && px != qRgb(255, 255, 255);
            };
            for (int y = 0; y < cell.height(); ++y)
                for (int x = 0; x < cell.width(); ++x)
                    if (dark(x, y) && x + 1 < cell.width() && y + 1 < cell.height())
                        out.setPixel(x + 1, y + 1, Rgb(clBtnHighlight));
            // This has to be a second full pass. Drawn together with the highlight, a shadow pixel
            // could be overwritten by the highlight of its upper left neighbour.
            for (int y = 0; y < cell.height(); ++y)
                for (int x = 0; x < cell.width(); ++x)
                    if (dark(x, y))
                        out.setPixel(x, y, Rgb(clBtnShadow));
        }
        break;
    }
    return out;
}

// Returns a reference into the cache, built on first use. The cache holds one colour at a time, so
// a call with another colour, like a change of glyph or cell count, discards the image the
// reference points to.
const QImage& TButtonGlyph::StateImage(TButtonState state, TColor color)
{
    if (color != imagesColor_) {
        Invalidate();
        imagesColor_ = color;
    }
    auto& slot = images_[static_cast<size_t>(state)];
    if (!slot)
        slot = BuildState(state, color);
    return *slot;
}

// Places glyph and text as one group along the layout's axis and centres each on the other axis. A
// margin of -1 centres the group, and a spacing of -1 shares out the free room. For a client 75
// wide, a glyph of 18, text of 30 and spacing 4, the margin is (75 - 18 - 4 - 30 + 1) / 2 = 12,
// which puts the glyph at 12 and the text at 34.
void TButtonGlyph::CalcLayout(const QRect& client, QSize glyph, QSize text, bool hasCaption, TButtonLayout layout,
                              int margin, int spacing, QPoint& glyphPos, QRect& textBounds)
{
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    QPoint textPos;
    if (horizontal) {
        glyphPos.setY((client.height() - glyph.height() + 1) / 2);
        textPos.setY((client.height() - text.height() + 1) / 2);
    } else {
        glyphPos.setX((client.width() - glyph.width() + 1) / 2);
        textPos.setX((client.width() - text.width() + 1) / 2);
    }
    // Must come before the -1 tests. A lone glyph with spacing -1 would otherwise be placed after
    // a third of the free room instead of in the middle.
    if (!hasCaption || glyph.isEmpty())
        spacing = 0;
    const int clientSize = horizontal ? client.width() : client.height();
    const int glyphSize = horizontal ? glyph.width() : glyph.height();
    const int textSize = horizontal ? text.width() : text.height();
    if (margin == -1) {
        if (spacing == -1) {
            // Equal gaps before, between and after: 75 - 18 - 30 leaves 27, so margin and spacing
            // are 9 each, the glyph starts at 9 and the text at 36.
            margin = (clientSize - glyphSize - textSize) / 3;
            spacing = margin;
        } else {
            margin = (clientSize - glyphSize - spacing - textSize + 1) / 2;
        }
    } else if (spacing == -1) {
        // With a fixed margin the text is centred in what remains beyond the glyph. Margin 5 in
        // the same example gives (75 - 5 - 18 - 30) / 2 = 11.
        spacing = (clientSize - margin - glyphSize - textSize) / 2;
    }
    switch (layout) {
    case blGlyphLeft:
        glyphPos.setX(margin);
        textPos.setX(glyphPos.x() + glyph.width() + spacing);
        break;
    case blGlyphRight:
        glyphPos.setX(client.width() - margin - glyph.width());
        textPos.setX(glyphPos.x() - spacing - text.width());
        break;
    case blGlyphTop:
        glyphPos.setY(margin);
        textPos.setY(glyphPos.y() + glyph.height() + spacing);
        break;
    case blGlyphBottom:
        glyphPos.setY(client.height() - margin - glyph.height());
        textPos.setY(glyphPos.y() - spacing - text.height());
        break;
    }
    // Everything so far was relative to the client's corner; the shift applies its offset,
    // including the one-pixel move of a pressed button.
    glyphPos += client.topLeft();
    textBounds = QRect(textPos + client.topLeft(), text);
}

// Draws glyph and caption and returns where the caption went. The text is measured with the
// painter's current font, so the caller must set the font first. An empty caption or glyph is
// skipped and takes no room.
QRect TButtonGlyph::Draw(QPainter& p, const QRect& client, const QString& caption, TButtonLayout layout, int margin,
                         int spacing, TButtonState state, TColor color, const QColor& textColor)
{
    const QSize glyph = CellSize();
    QSize text(0, 0);
    if (!caption.isEmpty()) {
        const QRect measured = p.fontMetrics().boundingRect(QRect(0, 0, client.width(), 0),
                                                            Qt::TextWordWrap | Qt::TextShowMnemonic, caption);
        text = measured.size();
    }
    QPoint glyphPos;
    QRect textBounds;
    CalcLayout(client, glyph, text, !caption.isEmpty(), layout, margin, spacing, glyphPos, textBounds);
    if (!glyph.isEmpty()) {
        // The exclusive image is masked; every other one already sits on the colour.
        p.drawImage(glyphPos, StateImage(state, color));
    }
    if (!caption.isEmpty()) {
        p.save();
        p.setBrush(Qt::NoBrush);
        const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
        if (state == bsDisabled) {
            // The white copy, one pixel down and right, goes under the grey one to give the
            // engraved look of disabled text.
            p.setPen(QColor(255, 255, 255));
            p.drawText(textBounds.translated(1, 1), flags, caption);
            p.setPen(QColor(128, 128, 128));
            p.drawText(textBounds, flags, caption);
        } else {
            p.setPen(textColor);
            p.drawText(textBounds, flags, caption);
        }
        p.restore();
    }
    return textBounds;
}

// Draws frame, face and bevel, and returns the area left for content. Each step shrinks the
// rectangle by one pixel per side: 75 by 25 with focus and a bevel of 2 leaves 69 by 19.
QRect DrawButtonFace(QPainter& p, const QRect& client, int bevelWidth, TButtonStyle style, bool isRounded, bool isDown,
                     bool isFocused, TColor color)
{
    QRect r = client;
    p.save();
    if (style == bsWin31 || isFocused) {
        p.setPen(Q(clWindowFrame));
        p.setBrush(Qt::NoBrush);
        if (isRounded && style == bsWin31) {
            p.drawLine(r.left() + 1, r.top(), r.right() - 1, r.top());
            p.drawLine(r.left() + 1, r.bottom(), r.right() - 1, r.bottom());
            p.drawLine(r.left(), r.top() + 1, r.left(), r.bottom() - 1);
            p.drawLine(r.right(), r.top() + 1, r.right(), r.bottom() - 1);
        } else {
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        r.adjust(1, 1, -1, -1);
    }
    p.fillRect(r, Q(color));
    // Stops early once a side is down to two pixels, so a wide bevel on a tiny button cannot turn
    // the rectangle inside out.
    for (int i = 0; i < bevelWidth && r.width() > 2 && r.height() > 2; ++i) {
        p.setPen(Q(isDown ? clBtnShadow : clBtnHighlight));
        p.drawLine(r.left(), r.top(), r.right(), r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom());
        // A pressed button is shaded only at the top and left. On a raised one the shadow is drawn
        // after the highlight and takes the two corners they share.
        if (!isDown) {
            p.setPen(Q(clBtnShadow));
            p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
            p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        }
        r.adjust(1, 1, -1, -1);
    }
    p.restore();
    return r;
}

// ---- TColorBitBtn ----

TColorBitBtn::TColorBitBtn(TComponent* owner, QWidget* parent) : QPushButton(parent), TComponent(owner)
{
    resize(75, 25);
    connect(this, &QPushButton::clicked, this, [this] { Click(); });
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this] { UpdateDefaultLook(); });
}

TColorBitBtn::~TColorBitBtn()
{
    // Qt drops the connection by itself only in the QObject destructor. The widget's destructor
    // runs earlier and can still move the focus, and the slot would then use members that are
    // already gone.
    disconnect(focusWatch_);
}

std::string TColorBitBtn::KindCaption(TColorBitBtnKind kind)
{
    return kKinds[kind].caption;
}

// Each bitmap is built on first request and then shared by every button for the rest of the run.
// The array needs one slot for each row of kKinds.
const QImage& TColorBitBtn::KindBitmap(TColorBitBtnKind kind)
{
    static std::array<std::optional<QImage>, 11> bitmaps;
    auto& slot = bitmaps[static_cast<size_t>(kind)];
    if (!slot)
        slot = MakeKindBitmap(kind);
    return *slot;
}

void TColorBitBtn::SetCaption(const std::string& caption)
{
    setText(QString::fromStdString(caption));
    update();
}

void TColorBitBtn::SetColor(TColor color)
{
    if (color == color_)
        return;
    color_ = color;
    // Every cached image is rebuilt on the new background.
    const QImage glyph = glyph_.Glyph();
    // SetGlyph may derive a new cell count from the proportions, so a count set by hand is saved
    // and put back. Working on glyph_ directly also leaves glyphModified_ untouched, so a change
    // of colour does not turn a preset button into a custom one.
    const TNumGlyphs cells = glyph_.NumGlyphs();
    glyph_.SetGlyph(glyph);
    glyph_.SetNumGlyphs(cells);
    update();
}

TColor TColorBitBtn::FontColor() const
{
    return plat::FromQColor(palette().color(QPalette::ButtonText));
}

// The colour lives in the palette's button text entry, which FontColor and paintEvent read back,
// so there is no separate member to keep in step.
void TColorBitBtn::SetFontColor(TColor color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::ButtonText, Q(color));
    setPalette(pal);
    update();
}

void TColorBitBtn::SetDefault(bool on)
{
    default_ = on;
    UpdateDefaultLook();
}

void TColorBitBtn::SetGlyph(const QImage& bitmap)
{
    glyph_.SetGlyph(bitmap);
    // Marks the picture as the user's own, which makes the next call of Kind() report a custom
    // button.
    glyphModified_ = true;
    update();
}

// Not a plain getter: once a flag, the modal result or the glyph differs from the preset, the
// stored kind becomes bkCustom and stays so, even if the old values return later. Changing only
// the caption keeps the kind.
TColorBitBtnKind TColorBitBtn::Kind()
{
    if (kind_ != bkCustom) {
        const KindInfo& k = kKinds[kind_];
        if (default_ != k.isDefault || cancel_ != k.cancel || modalResult_ != k.modalResult || glyphModified_)
            kind_ = bkCustom;
    }
    return kind_;
}

void TColorBitBtn::SetKind(TColorBitBtnKind kind)
{
    if (kind == kind_)
        return;
    // Choosing bkCustom changes nothing but the stored kind; caption, glyph, flags and modal
    // result stay as the previous kind left them.
    if (kind != bkCustom) {
        const KindInfo& k = kKinds[kind];
        default_ = k.isDefault;
        cancel_ = k.cancel;
        setText(QString::fromUtf8(k.caption));
        modalResult_ = k.modalResult;
        glyph_.SetGlyph(KindBitmap(kind));
        // Needed for the bkAll strip, whose 36 by 19 pixels do not divide into square cells, so
        // SetGlyph would keep whatever count was there before.
        glyph_.SetNumGlyphs(2);
        glyphModified_ = false;
        UpdateDefaultLook();
    }
    kind_ = kind;
    update();
}

void TColorBitBtn::SetLayout(TButtonLayout layout)
{
    if (layout != layout_) {
        layout_ = layout;
        update();
    }
}

void TColorBitBtn::SetMargin(int margin)
{
    // -1 is accepted because it asks for a centred group; anything lower is ignored and the old
    // margin stays.
    if (margin != margin_ && margin >= -1) {
        margin_ = margin;
        update();
    }
}

void TColorBitBtn::SetNumGlyphs(TNumGlyphs value)
{
    // Clamped before the comparison, so asking for 6 on a button that already has 4 cells causes
    // no repaint.
    if (value > 4)
        value = 4;
    if (value > 0 && value != glyph_.NumGlyphs()) {
        glyph_.SetNumGlyphs(value);
        update();
    }
}

void TColorBitBtn::SetSpacing(int spacing)
{
    if (spacing != spacing_) {
        spacing_ = spacing;
        update();
    }
}

void TColorBitBtn::SetStyle(TButtonStyle style)
{
    if (style != style_) {
        style_ = style;
        update();
    }
}

// For a custom kind the table's caption is empty, so any text at all counts as custom there.
bool TColorBitBtn::IsCustomCaption() const
{
    return text().toStdString() != kKinds[kind_].caption;
}

void TColorBitBtn::SetButtonStyle(bool defaultLook)
{
    if (defaultLook != defaultLook_) {
        defaultLook_ = defaultLook;
        update();
    }
}

void TColorBitBtn::UpdateDefaultLook()
{
    SetButtonStyle(ComputeDefaultLook(this, default_));
}

// Reached from every click through the connection made in the constructor. A Close button inside a
// form closes it and stops there, with neither a modal result nor OnClick. Without a form it goes
// on to OnClick like the others.
void TColorBitBtn::Click()
{
    // Asks Kind() rather than the member, so a Close button that was given another glyph or modal
    // result acts as an ordinary button.
    if (Kind() == bkClose) {
        if (TForm* form = ParentForm(this)) {
            form->Close();
            return;
        }
    }
    // Help has no help system to show here and ends as a plain click.
    if (TForm* form = ParentForm(this))
        form->SetModalResult(modalResult_);
    if (OnClick)
        OnClick(this);
}

void TColorBitBtn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool down = isDown();
    const TButtonState state = !isEnabled() ? bsDisabled : down ? bsDown : bsUp;
    QRect r = rect();
    if (defaultLook_ || hasFocus()) {
        FrameRect(p, r, Q(clWindowFrame));
        r.adjust(1, 1, -1, -1);
    }
    if (down) {
        Rectangle(p, r, Q(clBtnShadow), Q(color_));
        r.adjust(1, 1, -1, -1);
    } else {
        r = RaisedEdge(p, r);
        Rectangle(p, r, Q(color_), Q(color_));
        r.adjust(1, 1, -1, -1);
    }
    // The default look lays out its content in the whole button less one pixel per side, 73 by 23
    // for a 75 by 25 button. A raised button without frame leaves 69 by 19, so a fixed margin
    // starts closer to the edge on a default button.
    if (defaultLook_)
        r = rect().adjusted(1, 1, -1, -1);
    p.setFont(font());
    // Has to follow the reset above, which would otherwise undo the shift that makes the content
    // move with the press.
    if (down)
        r.translate(1, 1);
    glyph_.Draw(p, r, text(), layout_, margin_, spacing_, state, color_, palette().color(QPalette::ButtonText));
    if (defaultLook_)
        FocusRect(p, rect().adjusted(4, 4, -4, -4));
}

void TColorBitBtn::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
}

void TColorBitBtn::focusInEvent(QFocusEvent* event)
{
    QPushButton::focusInEvent(event);
    if (OnEnter)
        OnEnter(this);
}

void TColorBitBtn::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    if (OnExit)
        OnExit(this);
}

void TColorBitBtn::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click of a double click presses the button again.
    mousePressEvent(event);
}

// ---- TColorButton ----

TColorButton::TColorButton(TComponent* owner, QWidget* parent) : QPushButton(parent), TComponent(owner)
{
    resize(75, 25);
    setAttribute(Qt::WA_Hover);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
    });
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this] { UpdateDefaultLook(); });
}

TColorButton::~TColorButton()
{
    disconnect(focusWatch_);
}

void TColorButton::SetCaption(const std::string& caption)
{
    setText(QString::fromStdString(caption));
    update();
}

void TColorButton::SetBackColor(TColor color)
{
    if (color != backColor_) {
        backColor_ = color;
        update();
    }
}

void TColorButton::SetForeColor(TColor color)
{
    if (color != foreColor_) {
        foreColor_ = color;
        update();
    }
}

void TColorButton::SetHoverColor(TColor color)
{
    if (color != hoverColor_) {
        hoverColor_ = color;
        update();
    }
}

void TColorButton::SetDefault(bool on)
{
    default_ = on;
    UpdateDefaultLook();
}

void TColorButton::SetButtonStyle(bool defaultLook)
{
    if (defaultLook != defaultLook_) {
        defaultLook_ = defaultLook;
        update();
    }
}

void TColorButton::UpdateDefaultLook()
{
    SetButtonStyle(ComputeDefaultLook(this, default_));
}

void TColorButton::enterEvent(QEnterEvent* event)
{
    // While the pointer is inside, backColor_ itself holds the hover colour, so paintEvent needs
    // no hover test. The normal colour waits in savedBackColor_ until leaveEvent puts it back.
    savedBackColor_ = backColor_;
    backColor_ = hoverColor_;
    repaint();
    QPushButton::enterEvent(event);
}

void TColorButton::leaveEvent(QEvent* event)
{
    backColor_ = savedBackColor_;
    repaint();
    QPushButton::leaveEvent(event);
}

void TColorButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    const bool selected = isDown();
    const bool disabled = !isEnabled();
    QRect r = rect();
    if (defaultLook_ || hasFocus()) {
        FrameRect(p, r, Q(clWindowFrame));
        r.adjust(1, 1, -1, -1);
    }
    if (selected) {
        Rectangle(p, r, Q(clBtnShadow), Q(clBtnFace));
        r.adjust(1, 1, -1, -1);
        // The shift moves both the coloured face and the caption, as both are drawn from this
        // rectangle.
        r.translate(1, 1);
    } else {
        p.fillRect(r, Q(clBtnFace));
        r = RaisedEdge(p, r);
    }
    p.fillRect(r, Q(backColor_));
    const QString caption = text();
    if (disabled) {
        // The system's disabled text, placed by the rectangle's size alone.
        const QFontMetrics fm(font());
        const QSize size = fm.size(Qt::TextSingleLine | Qt::TextShowMnemonic, caption);
        const QRect at(QPoint((r.width() - size.width()) / 2, (r.height() - size.height()) / 2), size);
        p.setPen(Q(clBtnHighlight));
        p.drawText(at.translated(1, 1), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, caption);
        p.setPen(Q(clBtnShadow));
        p.drawText(at, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, caption);
    } else {
        p.setPen(Q(foreColor_));
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, caption);
    }
    // Both conditions are needed here: a default button has the look while the focus is in an edit
    // field, and then gets the solid frame but no dotted outline.
    if (defaultLook_ && hasFocus())
        FocusRect(p, rect().adjusted(4, 4, -4, -4));
}

void TColorButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
}
