// The region script evaluator and its expression check, without forms: the cases of the
// script's grammar, its errors word for word, the blocks, the outside-shape lines and the
// bounds kept against hostile scripts.
#include "host/shapes/regionmetrics.h"
#include "host/shapes/regionscript.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace regionscript_test {

namespace {

const TRegionGeometry kGeometry{0, 200, 0, 100, -19, 200, 100};

std::optional<QRegion> Eval(const std::string& script, const TExternalShapeLookup& lookup = {},
                            const TMissingShapeReport& missing = {})
{
    return EvaluateRegionScript(script, kGeometry, lookup, missing);
}

std::string ErrorOf(const std::string& script)
{
    try {
        Eval(script);
    } catch (const ECannotTranslate& e) {
        return e.Message();
    }
    return "(no error)";
}

std::string Nested(int blocks)
{
    std::string s = "R0,0,1,1";
    for (int i = 0; i < blocks; ++i)
        s += "\r\n{";
    return s;
}

TEST(RegionScript, ScriptsWithoutShapesGiveNoRegion)
{
    EXPECT_FALSE(Eval(""));
    EXPECT_FALSE(Eval("O\r\nA"));
    EXPECT_FALSE(Eval("{\r\n}"));
}

TEST(RegionScript, ShapesAndOperations)
{
    // The first shape of a level is taken as it is, even after an operation line.
    EXPECT_EQ(Eval("D\r\nR0,0,10,10"), QRegion(0, 0, 10, 10));
    // Right and bottom edges are outside; corners in either order.
    EXPECT_EQ(Eval("R10,10,0,0"), QRegion(0, 0, 10, 10));
    EXPECT_EQ(Eval("r0,0,w,h"), QRegion(0, 0, 200, 100));
    EXPECT_EQ(Eval("R0,0,10,10\r\nA\r\nR5,5,20,20"), QRegion(5, 5, 5, 5));
    EXPECT_EQ(Eval("R0,0,10,10\r\nX\r\nR5,0,15,10"), QRegion(0, 0, 5, 10).united(QRegion(10, 0, 5, 10)));
    EXPECT_EQ(Eval("R0,0,10,10\r\nR10,0,20,10"), QRegion(0, 0, 20, 10));

    // Two ellipses joined inside the block, the block then cut out of the square.
    const auto cut = Eval("R0,0,100,100\r\nD\r\n{\r\nE10,10,40,40\r\nE60,10,90,40\r\n}");
    ASSERT_TRUE(cut);
    const QRegion holes = EllipseRegion(QRect(10, 10, 30, 30)).united(EllipseRegion(QRect(60, 10, 30, 30)));
    EXPECT_EQ(*cut, QRegion(0, 0, 100, 100).subtracted(holes));
    EXPECT_FALSE(cut->contains(QPoint(25, 25)));
    EXPECT_FALSE(cut->contains(QPoint(75, 25)));
    EXPECT_TRUE(cut->contains(QPoint(50, 25)));
    EXPECT_TRUE(cut->contains(QPoint(50, 80)));

    // Five commas make a triangle (alternate fill); the rounded rectangle loses its corners.
    const auto triangle = Eval("L0,0,10,0,10,10");
    ASSERT_TRUE(triangle);
    EXPECT_TRUE(triangle->contains(QPoint(8, 2)));
    EXPECT_FALSE(triangle->contains(QPoint(2, 8)));
    // The middle of a five-pointed star is inside twice: a hole in alternate fill only.
    const std::string star = "50,0,79,90,2,35,98,35,21,90";
    EXPECT_FALSE(Eval("L" + star)->contains(QPoint(50, 50)));
    EXPECT_TRUE(Eval("W" + star)->contains(QPoint(50, 50)));
    // An ellipse takes the pixels whose centres lie inside it.
    const auto ellipse = Eval("E0,0,10,6");
    ASSERT_TRUE(ellipse);
    EXPECT_EQ(ellipse->boundingRect(), QRect(0, 0, 10, 6));
    EXPECT_FALSE(ellipse->contains(QPoint(0, 0)));
    EXPECT_TRUE(ellipse->contains(QPoint(5, 3)));
    const auto round = Eval("U0,0,40,40,20,20");
    ASSERT_TRUE(round);
    EXPECT_TRUE(round->contains(QPoint(20, 20)));
    EXPECT_FALSE(round->contains(QPoint(0, 0)));
    EXPECT_TRUE(round->boundingRect().width() <= 40);

    // Blocks left open contribute nothing; an empty line is skipped.
    EXPECT_EQ(Eval("R0,0,10,10\r\n{\r\nR20,20,30,30"), QRegion(0, 0, 10, 10));
    EXPECT_EQ(Eval("R0,0,10,10\r\n\r\nR10,0,20,10\r\n"), QRegion(0, 0, 20, 10));
}

TEST(RegionScript, ErrorsNameTheirLineAndPosition)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"R10,10,20", "Invalid number of parameters in line 1"},
        {"L0,0,10,0,10", "Invalid number of parameters in line 1"},
        {"L0,0,10,0,10,10,5", "Invalid number of parameters in line 1"},
        {"U0,0,10,10,5", "Invalid number of parameters in line 1"},
        {"R(1+2,0,1,1", "')' expected in position 5 in line 1"},
        {"R 1,0,1,1", "Syntax error in position 1 in line 1"},
        {"R1,0,1+,1", "Syntax error in position 3 in line 1"},
        {"R1,0,Z,1", "Syntax error in position 1 in line 1"},
        {"}", "'}' without '{' in line 1"},
        {"Q0,0,1,1", "Unknown command in line 1"},
        {"T", "Syntax error in line 1"},
        {"TLT0,0", "Invalid number of parameters in line 1"},
        {"TLT0", "Invalid number of parameters in line 1"},
        {"R0,0,10/0,1", "Division by zero in position 4 in line 1"},
        {"R0,0,W/(H-H),1", "Division by zero in position 3 in line 1"},
        {"R0,0,99999999999,1", "Number too large in position 1 in line 1"},
        {"R0,0,10,10\r\nE0,0,5,5\r\nR1,2", "Invalid number of parameters in line 3"},
        {Nested(15), "Too many brackets in line 16"},
    };
    for (const auto& [script, message] : cases)
        EXPECT_EQ(ErrorOf(script), message) << script;
    // Fourteen nested blocks are fine.
    EXPECT_EQ(ErrorOf(Nested(14)), "(no error)");
}

TEST(RegionScript, ExpressionsAreSigned32BitIntegers)
{
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {"7/2", 3},
        {"-7/2", -3},
        {"2+3*4", 14},
        {"10ABC", 10},
        {"-2*3", -6},
        {"(1+2)*3", 9},
        {"--5", 5},
        {"W-X", 200},
        {"r-5", 195},
        {"B/2+C", 50},
        {"Y", -19},
        {"H*2-W", 0},
        {"2147483647+1", INT32_MIN},
        {"1 + 2", 1},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(EvaluateRegionExpression(text, kGeometry), value) << text;
}

TEST(RegionScript, CheckAcceptsOneWholeExpression)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"10", true},    {"w*2-(x+1)", true},    {"-Y", true},         {"W/(H-H)", true}, {"10ABC", false},
        {"(1+2", false}, {" 1", false},          {"1 ", false},        {"", false},       {"7/0", false},
        {"Z", false},    {"99999999999", false}, {"2147483647", true},
    };
    for (const auto& [text, ok] : cases)
        EXPECT_EQ(CheckRegionExpression(text), ok) << text;
}

TEST(RegionScript, OutsideShapesArePlacedByTheirBox)
{
    const QRegion picture(2, 3, 10, 5); // box 2..12 by 3..8
    int width = -1;
    const TExternalShapeLookup lookup = [&](const std::string& name) {
        TExternalShape s;
        if (name == "PIC") {
            s.found = true;
            s.region = picture;
            s.width = width;
        } else if (name == "EMPTY") {
            s.found = true;
        }
        return s;
    };
    std::vector<std::string> missing;
    const TMissingShapeReport report = [&](const std::string& n) { missing.push_back(n); };

    EXPECT_EQ(Eval("TRB100,50,Pic", lookup), QRegion(90, 45, 10, 5));
    EXPECT_EQ(Eval("TLT0,0,pic", lookup), QRegion(0, 0, 10, 5));
    EXPECT_EQ(Eval("TCC50,50,PIC", lookup), QRegion(45, 48, 10, 5));
    // A size hint aligns the whole picture rather than its shape.
    width = 20;
    EXPECT_EQ(Eval("TLT0,0,PIC", lookup), QRegion(2, 0, 10, 5));
    width = -1;
    // Alignment letters are looked at only for a shape that is there.
    EXPECT_EQ(ErrorOf("TQB0,0,PIC"), "(no error)"); // no lookup: not found
    EXPECT_THROW(Eval("TQB0,0,PIC", lookup), ECannotTranslate);
    EXPECT_EQ(Eval("R0,0,5,5\r\nTQQ0,0,GHOST\r\nTLT0,0,ghost\r\nTLT0,0,EMPTY", lookup, report), QRegion(0, 0, 5, 5));
    EXPECT_EQ(missing, (std::vector<std::string>{"GHOST", "GHOST"}));
}

TEST(RegionScript, HostileScriptsStayBounded)
{
    // Coordinates are kept within a window region's range, so a huge shape is quick.
    const auto start = std::chrono::steady_clock::now();
    const auto big = Eval("E-2000000000,-2000000000,2000000000,2000000000\r\nX\r\nR0,0,2147483647,2147483647");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ASSERT_TRUE(big);
    EXPECT_LE(big->boundingRect().right(), kRegionCoordLimit);
    // Deep brackets end in a script error, not in the stack's end.
    const std::string deep = "R0,0," + std::string(100000, '(') + "1,1";
    EXPECT_EQ(ErrorOf(deep).rfind("Syntax error in position ", 0), 0u);
    EXPECT_EQ(ErrorOf("R0,0," + std::string(100000, '-') + "1,1").rfind("Syntax error in position ", 0), 0u);
}

TEST(RegionScript, DesignOriginTableAnswersZeroAtRunTime)
{
    for (TFormBorderStyle style : {bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin}) {
        const TDesignOrigin o = DesignOriginOf(style, false);
        EXPECT_EQ(o.XOrigin + o.YOrigin + o.Width + o.Height, 0);
    }
    const TDesignOrigin none = DesignOriginOf(bsNone, true);
    EXPECT_EQ(none.XOrigin, 4);
    EXPECT_EQ(none.YOrigin, 4 + 19);
    EXPECT_EQ(none.Width, 8);
    EXPECT_EQ(none.Height, 8 + 19);
    const TDesignOrigin tool = DesignOriginOf(bsToolWindow, true);
    EXPECT_EQ(tool.XOrigin, 1);
    EXPECT_EQ(tool.YOrigin, 1 + 19 - 15);
    EXPECT_EQ(tool.Height, 2 + 19 - 15);
    const TDesignOrigin sizeable = DesignOriginOf(bsSizeable, true);
    EXPECT_EQ(sizeable.XOrigin + sizeable.YOrigin + sizeable.Width + sizeable.Height, 0);
}

} // namespace

} // namespace regionscript_test
