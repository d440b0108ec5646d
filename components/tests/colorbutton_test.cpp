// Coloured buttons grabbed to images: faces in their colours, the hover colour, the disabled
// caption's white and grey, glyph backgrounds following Color; kinds, cells, layout and the
// focus rectangle's rules.
#include "components/colorbutton.h"

#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include <memory>

namespace colorbutton_test {

namespace {

QColor Q(TColor c)
{
    return plat::ToQColor(c);
}

int CountPixels(const QImage& img, const QColor& color)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == color)
                ++n;
    return n;
}

// Two 8 x 8 cells on olive: a black square (normal) and a grey square over white (disabled).
QImage TwoCellGlyph()
{
    QImage img(16, 8, QImage::Format_RGB32);
    img.fill(Q(clOlive));
    QPainter p(&img);
    p.fillRect(2, 2, 4, 4, Qt::black);
    p.fillRect(11, 3, 4, 4, QColor(255, 255, 255));
    p.fillRect(10, 2, 4, 4, QColor(128, 128, 128));
    return img;
}

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(300, 200);
        edit = new QLineEdit(window.get());
        edit->move(0, 150);
        bit = new TColorBitBtn(nullptr, window.get());
        bit->setGeometry(10, 10, 120, 40);
        plain = new TColorButton(nullptr, window.get());
        plain->setGeometry(150, 10, 120, 40);
        window->show();
        QApplication::setActiveWindow(window.get());
        edit->setFocus();
        ASSERT_TRUE(plat::test::PumpUntil([&] { return edit->hasFocus(); }));
    }

    std::unique_ptr<QWidget> window;
    QLineEdit* edit = nullptr;
    TColorBitBtn* bit = nullptr;
    TColorButton* plain = nullptr;
};

TEST_F(ButtonTest, FacesTakeTheirColours)
{
    for (TColor color : {clRed, clTeal, clBlack, TColor(0x00FF8000)}) {
        bit->SetColor(color);
        plain->SetBackColor(color);
        const QImage b = bit->grab().toImage();
        const QImage c = plain->grab().toImage();
        EXPECT_EQ(b.pixelColor(5, 5), Q(color));
        EXPECT_EQ(b.pixelColor(b.width() - 6, b.height() - 6), Q(color));
        EXPECT_EQ(c.pixelColor(5, 5), Q(color));
        // The raised edge: light outside, highlight inside at the top left.
        EXPECT_EQ(b.pixelColor(0, 0), Q(cl3DLight));
        EXPECT_EQ(c.pixelColor(1, 1), Q(clBtnHighlight));
        EXPECT_EQ(c.pixelColor(c.width() - 1, c.height() - 1), Q(cl3DDkShadow));
    }
}

// The offscreen desktop reports only the mouse entering a window, so the enter and leave
// notifications the window system gives a widget are sent to the buttons directly.
void Enter(QWidget* w)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(w, &enter);
}

void Leave(QWidget* w)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w, &leave);
}

TEST_F(ButtonTest, HoverShowsTheHoverColourAndLeavingRestoresTheSavedOne)
{
    plain->SetBackColor(clGreen);
    plain->SetHoverColor(clBlue);
    Enter(plain);
    EXPECT_EQ(plain->BackColor(), clBlue);
    EXPECT_EQ(plain->grab().toImage().pixelColor(5, 5), Q(clBlue));

    // A colour set while hovering is replaced by the one saved on entry.
    plain->SetBackColor(clYellow);
    Leave(plain);
    EXPECT_EQ(plain->BackColor(), clGreen);
    EXPECT_EQ(plain->grab().toImage().pixelColor(5, 5), Q(clGreen));

    // The default hover colour equals the default face: no change.
    auto* other = new TColorButton(nullptr, window.get());
    other->setGeometry(150, 60, 120, 40);
    Enter(other);
    EXPECT_EQ(other->BackColor(), clBtnFace);
    EXPECT_EQ(other->grab().toImage().pixelColor(5, 5), Q(clBtnFace));
}

TEST_F(ButtonTest, DisabledCaptionIsWhiteAndGreyWhateverTheFontColour)
{
    QFont f = bit->font();
    f.setPixelSize(24);
    f.setBold(true);
    f.setStyleStrategy(QFont::NoAntialias);
    bit->setFont(f);
    bit->SetCaption("WWW");
    bit->SetFontColor(clRed);
    EXPECT_GT(CountPixels(bit->grab().toImage(), QColor(255, 0, 0)), 20);

    bit->setEnabled(false);
    const QImage img = bit->grab().toImage();
    EXPECT_GT(CountPixels(img, QColor(255, 255, 255)), 20);
    EXPECT_GT(CountPixels(img, QColor(128, 128, 128)), 20);
    EXPECT_EQ(CountPixels(img, QColor(255, 0, 0)), 0);
}

TEST_F(ButtonTest, GlyphBackgroundFollowsTheColourInEveryState)
{
    bit->SetGlyph(TwoCellGlyph());
    ASSERT_EQ(bit->NumGlyphs(), 2);
    EXPECT_EQ(bit->GlyphHolder().TransparentColor(), clOlive);
    for (TColor color : {clRed, clBlue}) {
        bit->SetColor(color);
        TButtonGlyph& g = bit->GlyphHolder();
        const QImage& up = g.StateImage(bsUp, color);
        EXPECT_EQ(up.pixelColor(0, 0), Q(color));
        EXPECT_EQ(up.pixelColor(3, 3), QColor(0, 0, 0));
        const QImage& disabled = g.StateImage(bsDisabled, color);
        EXPECT_EQ(disabled.pixelColor(0, 0), Q(color));
        EXPECT_EQ(disabled.pixelColor(0, 2 + 0), Q(color));
        EXPECT_EQ(disabled.pixelColor(2, 2), Q(clBtnShadow)); // grey
        EXPECT_EQ(disabled.pixelColor(5, 6), Q(clBtnHighlight)); // white
        const QImage& exclusive = g.StateImage(bsExclusive, color);
        EXPECT_EQ(exclusive.pixelColor(0, 0).alpha(), 0);
        // Painted, neither state leaves any olive.
        bit->setEnabled(true);
        EXPECT_EQ(CountPixels(bit->grab().toImage(), Q(clOlive)), 0);
        EXPECT_GT(CountPixels(bit->grab().toImage(), QColor(0, 0, 0)), 10);
        bit->setEnabled(false);
        EXPECT_EQ(CountPixels(bit->grab().toImage(), Q(clOlive)), 0);
    }
    // One cell: the disabled image is embossed on the colour.
    QImage one(8, 8, QImage::Format_RGB32);
    one.fill(Q(clOlive));
    one.setPixel(3, 3, qRgb(0, 0, 0));
    bit->SetGlyph(one);
    EXPECT_EQ(bit->NumGlyphs(), 1);
    const QImage& embossed = bit->GlyphHolder().StateImage(bsDisabled, clBlue);
    EXPECT_EQ(embossed.pixelColor(3, 3), Q(clBtnShadow));
    EXPECT_EQ(embossed.pixelColor(4, 4), Q(clBtnHighlight));
    EXPECT_EQ(embossed.pixelColor(0, 0), Q(clBlue));
}

TEST(ButtonGlyph, CellCountFollowsTheBitmapsShape)
{
    struct Case {
        int width, height, before, expected;
    };
    const Case cases[] = {
        {40, 10, 1, 4}, {20, 10, 3, 2}, {50, 10, 2, 1}, // five or more cells are taken as one
        {30, 20, 3, 3}, // not a whole multiple: kept
        {0, 0, 3, 3}, // empty: kept, and nothing divides by its height
        {12, 0, 2, 2},
    };
    for (const Case& c : cases) {
        TButtonGlyph g;
        g.SetNumGlyphs(c.before);
        QImage img;
        if (c.width > 0 && c.height > 0) {
            img = QImage(c.width, c.height, QImage::Format_RGB32);
            img.fill(Qt::white);
        }
        g.SetGlyph(img);
        EXPECT_EQ(g.NumGlyphs(), c.expected) << c.width << "x" << c.height;
    }
    // An empty glyph draws nothing and does not fail.
    TColorBitBtn button;
    button.SetGlyph(QImage());
    button.resize(60, 20);
    EXPECT_FALSE(button.grab().isNull());
    EXPECT_TRUE(button.GlyphHolder().StateImage(bsUp, clRed).isNull());
}

TEST(ButtonGlyph, LayoutPlacesGlyphAndCaption)
{
    struct Case {
        QSize client;
        bool caption;
        TButtonLayout layout;
        int margin, spacing;
        QPoint glyph;
        QPoint text;
    };
    const QSize glyph(16, 16);
    const QSize text(40, 14);
    const Case cases[] = {
        {{100, 30}, true, blGlyphLeft, -1, 4, {20, 7}, {40, 8}},
        {{100, 30}, true, blGlyphLeft, -1, -1, {14, 7}, {44, 8}},
        {{100, 30}, true, blGlyphLeft, 5, -1, {5, 7}, {40, 8}},
        {{100, 30}, true, blGlyphRight, 5, 4, {79, 7}, {35, 8}},
        {{60, 60}, true, blGlyphTop, -1, 4, {22, 13}, {10, 33}},
        {{60, 60}, true, blGlyphBottom, 3, 4, {22, 41}, {10, 23}},
        {{100, 30}, false, blGlyphLeft, -1, 4, {42, 7}, {58, 8}},
    };
    for (const Case& c : cases) {
        QPoint g;
        QRect t;
        TButtonGlyph::CalcLayout(QRect(QPoint(10, 20), c.client), glyph, c.caption ? text : QSize(0, 0), c.caption,
                                 c.layout, c.margin, c.spacing, g, t);
        EXPECT_EQ(g, c.glyph + QPoint(10, 20)) << c.layout << " " << c.margin << " " << c.spacing;
        if (c.caption) {
            EXPECT_EQ(t.topLeft(), c.text + QPoint(10, 20)) << c.layout << " " << c.margin << " " << c.spacing;
        }
    }
}

TEST_F(ButtonTest, KindsSetTheirValuesAndFallBackToCustom)
{
    bit->SetKind(bkOK);
    EXPECT_TRUE(bit->Default());
    EXPECT_EQ(bit->ModalResult(), mrOk);
    EXPECT_EQ(bit->Caption(), "OK");
    EXPECT_EQ(bit->Glyph().size(), QSize(36, 18));
    EXPECT_EQ(bit->NumGlyphs(), 2);
    EXPECT_EQ(bit->Kind(), bkOK);
    EXPECT_FALSE(bit->IsCustomCaption());
    bit->SetGlyph(TwoCellGlyph());
    EXPECT_EQ(bit->Kind(), bkCustom);

    bit->SetKind(bkCancel);
    EXPECT_TRUE(bit->Cancel());
    EXPECT_EQ(bit->Kind(), bkCancel);
    bit->SetModalResult(mrAbort);
    EXPECT_EQ(bit->Kind(), bkCustom);
    EXPECT_EQ(TColorBitBtn::KindBitmap(bkAll).size(), QSize(36, 19));
}

TEST(ColorBitBtnClick, KindsActOnTheirForm)
{
    TForm form;
    form.resize(200, 100);
    auto* ok = new TColorBitBtn(nullptr, &form);
    ok->SetKind(bkOK);
    ok->setGeometry(0, 0, 80, 30);
    auto* close = new TColorBitBtn(nullptr, &form);
    close->SetKind(bkClose);
    close->setGeometry(100, 0, 80, 30);
    int clicks = 0;
    ok->OnClick = [&](TColorBitBtn*) { ++clicks; };
    form.Show();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(form.isVisible());
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ButtonTest, FocusRectangleRules)
{
    QFont f = plain->font();
    f.setPixelSize(8);
    plain->setFont(f);
    bit->setFont(f);
    auto hasFocusRect = [](QWidget* w) {
        const QImage img = w->grab().toImage();
        // The dotted outline sits four pixels inside, in the window frame colour.
        for (int x = 4; x < img.width() - 4; ++x)
            if (img.pixelColor(x, 4) == Q(clWindowFrame))
                return true;
        return false;
    };
    plain->SetBackColor(clRed);
    bit->SetColor(clRed);
    plain->SetDefault(true);
    bit->SetDefault(true);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_TRUE(bit->DefaultLook());
    EXPECT_TRUE(hasFocusRect(bit)); // the default look is enough
    EXPECT_FALSE(hasFocusRect(plain)); // needs the focus as well
    plain->setFocus();
    ASSERT_TRUE(plat::test::PumpUntil([&] { return plain->hasFocus(); }));
    EXPECT_TRUE(plain->DefaultLook());
    EXPECT_FALSE(bit->DefaultLook()); // a focused button takes the look alone
    EXPECT_TRUE(hasFocusRect(plain));
    EXPECT_FALSE(hasFocusRect(bit));
}

} // namespace

} // namespace colorbutton_test
