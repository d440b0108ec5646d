/*
 * Converts TColor values to QColor and back and checks both directions against fixed channel
 * values. Plain colours keep red in the lowest byte, system colours are looked up through the
 * palette, and the two special values clNone and clDefault have QColor forms of their own.
 */
#include "platform/ui/colors.h"

#include <gtest/gtest.h>

#include <QtGui/QColor>

namespace colors_test {

TEST(Colors, NamedColoursAreBgrAndConvertToQColor)
{
    struct Case {
        TColor color;
        int r, g, b;
    };
    const Case cases[] = {
        {clBlack, 0, 0, 0},         {clRed, 255, 0, 0},
        {clLime, 0, 255, 0},        {clBlue, 0, 0, 255},
        {clMaroon, 128, 0, 0},      {clNavy, 0, 0, 128},
        {clYellow, 255, 255, 0},    {clAqua, 0, 255, 255},
        {clSkyBlue, 166, 202, 240}, {clMoneyGreen, 192, 220, 192},
        {clWhite, 255, 255, 255},   {static_cast<TColor>(RGB(1, 2, 3)), 1, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color);
        const QColor q = plat::ToQColor(c.color);
        EXPECT_EQ(q, QColor(c.r, c.g, c.b));
        // RGB(1, 2, 3) is 0x030201 as a number; its three different channels would expose a red
        // and blue swap that a grey such as clWhite hides.
        EXPECT_EQ(plat::FromQColor(q), c.color);
        EXPECT_EQ(GetRValue(static_cast<COLORREF>(c.color)), c.r);
        EXPECT_EQ(GetBValue(static_cast<COLORREF>(c.color)), c.b);
    }
}

TEST(Colors, SystemColoursResolveThroughThePalette)
{
    EXPECT_TRUE(IsSystemColor(clBtnFace));
    EXPECT_FALSE(IsSystemColor(clRed));
    // The low byte is the palette index: 0x0F is 15, the argument given to GetSysColor on the next
    // line.
    EXPECT_EQ(clBtnFace, static_cast<TColor>(0xFF00000Fu));
    EXPECT_EQ(ColorToRGB(clBtnFace), static_cast<TColor>(GetSysColor(15)));
    EXPECT_EQ(plat::ToQColor(clWindow), QColor(255, 255, 255));
    EXPECT_EQ(plat::ToQColor(clWindowText), QColor(0, 0, 0));
    EXPECT_EQ(ColorToRGB(clRed), clRed);
    // A system colour comes back as its RGB value: Qt has no notion of it.
    EXPECT_EQ(plat::FromQColor(plat::ToQColor(clHighlight)), ColorToRGB(clHighlight));
    EXPECT_EQ(GetSysColor(99), 0u);
}

TEST(Colors, NoneAndDefaultSurviveTheRoundTrip)
{
    // clNone becomes a fully transparent colour and clDefault an invalid one, so the way back can
    // tell them apart.
    EXPECT_EQ(plat::ToQColor(clNone).alpha(), 0);
    EXPECT_EQ(plat::FromQColor(plat::ToQColor(clNone)), clNone);
    EXPECT_FALSE(plat::ToQColor(clDefault).isValid());
    EXPECT_EQ(plat::FromQColor(QColor()), clDefault);
    // Alpha is dropped from anything not fully transparent.
    EXPECT_EQ(plat::FromQColor(QColor(255, 0, 0, 128)), clRed);
}

} // namespace colors_test
