/*
 * Turns a region script into a QRegion. EvaluateRegionScript makes an upper-case copy, cuts it at
 * CR LF and hands each line to one Evaluation, which keeps a stack of open blocks, each with its
 * own shape so far and its current operation. Numbers in a line go through ExprParser, the grammar
 * that CheckRegionExpression runs without a geometry. Errors travel as ECannotTranslate and get
 * their line number on the way out. Round shapes are built from rows of pixel runs.
 */
#include "host/shapes/regionscript.h"

#include <QtCore/QRect>
#include <QtGui/QPolygon>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;

// Signed 32-bit arithmetic that wraps, as the script's integers do.
std::int32_t Wrap(std::int64_t value)
{
    // The unsigned casts drop the upper 32 bits: 2147483647 + 1 becomes 2147483648 in 64 bits and
    // comes out as -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

std::int32_t Clamp(std::int32_t v, std::int32_t limit = kRegionCoordLimit)
{
    return std::clamp(v, -limit, limit);
}

[[noreturn]] void Fail(const std::string& message)
{
    throw ECannotTranslate(message);
}

[[noreturn]] void FailAt(const char* message, std::size_t index)
{
    // index counts from 0, the messages count characters from 1.
    Fail(std::string(message) + std::to_string(index + 1));
}

// A value of an expression; constant is false once a coordinate letter took part (used by
// the editor's check, which knows no geometry).
struct ExprValue {
    std::int32_t value = 0;
    bool constant = true;
};

// Recursive descent over one parameter text with a blank appended as end mark. Without a
// geometry it checks: letters are values that are not known.
class ExprParser {
public:
    ExprParser(std::string_view text, const TRegionGeometry* geometry) : text_(text), geometry_(geometry)
    {
        // No rule of the grammar accepts a blank, so every loop stops here and At() needs no
        // bounds check. A blank inside the text ends the expression in the same way: "1 +2" reads
        // as 1.
        text_.push_back(' ');
    }

    ExprValue Parse() { return Expr(); }
    // Index of the first character not read.
    std::size_t Position() const { return pos_; }
    // Leaves out the appended blank, so Position() equals Length() exactly when the whole text was
    // read.
    std::size_t Length() const { return text_.size() - 1; }

private:
    char At() const { return text_[pos_]; }

    ExprValue Expr()
    {
        // Joins terms from left to right: 10-4-3 is (10-4)-3 = 3. Products are read whole by Term,
        // which gives them precedence.
        ExprValue v = Term();
        while (At() == '+' || At() == '-') {
            const bool add = At() == '+';
            ++pos_;
            const ExprValue r = Term();
            v.value = Wrap(add ? std::int64_t{v.value} + r.value : std::int64_t{v.value} - r.value);
            v.constant = v.constant && r.constant;
        }
        return v;
    }

    ExprValue Term()
    {
        ExprValue v = Factor();
        while (At() == '*' || At() == '/') {
            const bool mul = At() == '*';
            ++pos_;
            // Remembered for the error message: in "8/0" the divisor is at index 2 and is reported
            // as position 3.
            const std::size_t divisorAt = pos_;
            const ExprValue r = Factor();
            // With a geometry the letters stay constant, so W/X with X = 0 is an error at
            // evaluation. In check mode a letter is 0 but not constant, and takes the branch that
            // lets it pass.
            if (mul) {
                v.value = Wrap(std::int64_t{v.value} * r.value);
            } else if (r.constant && r.value == 0) {
                FailAt("Division by zero in position ", divisorAt);
            } else if (r.value == 0) {
                // A letter in check mode: its value is not known here.
                v.value = 0;
            } else {
                // In 64 bits even -2147483648 / -1 can be divided; Wrap brings the result back to
                // -2147483648. The quotient is cut towards zero, so -7/2 is -3.
                v.value = Wrap(std::int64_t{v.value} / r.value);
            }
            v.constant = v.constant && r.constant;
        }
        return v;
    }

    ExprValue Factor()
    {
        // depth_ counts the Factor calls now open, for brackets and signs alike, so a long run of
        // '(' or '-' ends in an error before it can exhaust the stack. It is not counted down when
        // an error is thrown, as the parser is then abandoned.
        if (++depth_ > kRegionExprDepthLimit)
            FailAt("Syntax error in position ", pos_);
        ExprValue v;
        // Scripts arrive in upper case already, but an expression passed in on its own may have
        // small letters.
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(At())));
        if (c == '(') {
            ++pos_;
            v = Expr();
            if (At() != ')')
                FailAt("')' expected in position ", pos_);
            ++pos_;
        } else if (c == '-') {
            ++pos_;
            // The sign takes one factor only, so -2*3 is (-2)*3, and "--5" is 5.
            v = Factor();
            v.value = Wrap(-std::int64_t{v.value});
        } else if (c >= '0' && c <= '9') {
            const std::size_t start = pos_;
            std::int64_t n = 0;
            while (At() >= '0' && At() <= '9') {
                // Tested after each digit, so n stays far below the 64-bit range however long the
                // number is. 2147483648 is refused even behind a minus sign, since the digits are
                // read first.
                n = n * 10 + (At() - '0');
                if (n > std::numeric_limits<std::int32_t>::max())
                    FailAt("Number too large in position ", start);
                ++pos_;
            }
            v.value = static_cast<std::int32_t>(n);
        } else if (c == 'B' || c == 'C' || c == 'H' || c == 'R' || c == 'W' || c == 'X' || c == 'Y') {
            ++pos_;
            if (geometry_) {
                const TRegionGeometry& g = *geometry_;
                v.value = c == 'B' ? g.B
                    : c == 'C'     ? g.C
                    : c == 'H'     ? g.H
                    : c == 'R'     ? g.R
                    : c == 'W'     ? g.W
                    : c == 'X'     ? g.X
                                   : g.Y;
            } else {
                // The value stays 0 and only this flag tells it from a written 0, which the
                // divisor test in Term depends on.
                v.constant = false;
            }
        } else {
            FailAt("Syntax error in position ", pos_);
        }
        --depth_;
        return v;
    }

    std::string text_;
    const TRegionGeometry* geometry_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

std::int32_t CalcParam(std::string_view text, const TRegionGeometry& geometry)
{
    return ExprParser(text, &geometry).Parse().value;
}

int CountCommas(std::string_view text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), ','));
}

// Cuts the text up to the next comma off the front (the whole text when there is none).
std::string_view TakeToComma(std::string_view& text)
{
    // Without a comma, substr(0, npos) yields the whole text and the remainder becomes empty. An
    // empty parameter, as in "1,,3,4", is then a syntax error in CalcParam.
    const std::size_t comma = text.find(',');
    std::string_view part = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    return part;
}

// A rectangle from two corners in either order; the right and bottom edges are outside.
QRect NormalRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    // Clamping comes before the subtraction, so the differences below are at most 32766 and cannot
    // overflow.
    left = Clamp(left);
    top = Clamp(top);
    right = Clamp(right);
    bottom = Clamp(bottom);
    // QRect takes a position and a size: left 10 and right 4 give x = 4 and width 6, which covers
    // columns 4 to 9. Equal edges give an empty rectangle.
    return QRect(std::min(left, right), std::min(top, bottom), std::abs(right - left), std::abs(bottom - top));
}

QRect ParseRect(std::string_view params, const TRegionGeometry& g)
{
    if (CountCommas(params) != 3)
        Fail("Invalid number of parameters");
    // Each TakeToComma shortens params, so the four values need separate statements; as arguments
    // of one call their order would not be fixed.
    const std::int32_t left = CalcParam(TakeToComma(params), g);
    const std::int32_t top = CalcParam(TakeToComma(params), g);
    const std::int32_t right = CalcParam(TakeToComma(params), g);
    const std::int32_t bottom = CalcParam(params, g);
    return NormalRect(left, top, right, bottom);
}

QRegion PolygonShape(std::string_view params, const TRegionGeometry& g, Qt::FillRule rule)
{
    const int commas = CountCommas(params);
    // n points need 2n - 1 commas, an odd number, and the smallest polygon of three points needs
    // 5.
    if (commas < 5 || commas % 2 == 0)
        Fail("Invalid number of parameters");
    QPolygon points;
    for (int i = 0, n = (commas + 1) / 2; i < n; ++i) {
        const std::int32_t x = CalcParam(TakeToComma(params), g);
        const std::int32_t y = CalcParam(TakeToComma(params), g);
        points << QPoint(Clamp(x), Clamp(y));
    }
    return QRegion(points, rule);
}

QRegion RoundRectShape(std::string_view params, const TRegionGeometry& g)
{
    if (CountCommas(params) != 5)
        Fail("Invalid number of parameters");
    std::array<std::int32_t, 6> v{};
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = CalcParam(i + 1 < v.size() ? TakeToComma(params) : params, g);
    // Negative corner sizes count as positive. Clamp comes first because the absolute value of
    // -2147483648 does not fit in 32 bits.
    return RoundRectRegion(NormalRect(v[0], v[1], v[2], v[3]), std::abs(Clamp(v[4])), std::abs(Clamp(v[5])));
}

// Carries the state from line to line. It keeps references to the geometry and the two callbacks,
// so it must not outlive them. levels_ holds at least the script's own level at all times, as '}'
// refuses to remove that one.
class Evaluation {
public:
    Evaluation(const TRegionGeometry& g, const TExternalShapeLookup& lookup, const TMissingShapeReport& missing)
        : g_(g), lookup_(lookup), missing_(missing)
    {
        levels_.push_back(Level{});
    }

    void TranslateLine(std::string_view line)
    {
        // An empty line (a line end at the very end of the script, say) has no command.
        if (line.empty())
            return;
        std::optional<QRegion> shape;
        const char command = line.front();
        const std::string_view params = line.substr(1);
        // Valid for the operation cases only up to a change of levels_: push_back and pop_back can
        // leave it dangling, so the brace cases and Combine ask for levels_.back() anew.
        Level& level = levels_.back();
        switch (command) {
        case 'A':
            // An operation makes no shape. It stays in force for the later shapes of this level
            // until another operation replaces it.
            level.operation = RGN_AND;
            break;
        case 'O':
            level.operation = RGN_OR;
            break;
        case 'X':
            level.operation = RGN_XOR;
            break;
        case 'D':
            level.operation = RGN_DIFF;
            break;
        case 'R':
            shape = QRegion(ParseRect(params, g_));
            break;
        case 'E': {
            const QRect rect = ParseRect(params, g_);
            shape = EllipseRegion(rect);
            break;
        }
        case 'L':
            shape = PolygonShape(params, g_, Qt::OddEvenFill);
            break;
        case 'W':
            shape = PolygonShape(params, g_, Qt::WindingFill);
            break;
        case 'U':
            shape = RoundRectShape(params, g_);
            break;
        case 'T':
            shape = ExternalShape(params);
            break;
        case '{':
            if (static_cast<int>(levels_.size()) >= kRegionLevelLimit)
                Fail("Too many brackets");
            // The block starts with no shape and with OR, while the outer level keeps its own
            // operation for the time when the block closes.
            levels_.push_back(Level{});
            return;
        case '}': {
            if (levels_.size() == 1)
                Fail("'}' without '{'");
            // The shape is moved out before pop_back destroys its level. Combine then joins it to
            // the outer level with the operation set there: after "D", a block of two rectangles
            // is subtracted as one united shape.
            shape = std::move(levels_.back().accumulated);
            levels_.pop_back();
            break;
        }
        default:
            Fail("Unknown command");
        }
        Combine(std::move(shape));
    }

    // Moves the shape out, so it is meant to be called once, after the last line. Only a '}' hands
    // a block's shape outwards, so a block still open adds nothing here.
    std::optional<QRegion> Result() { return std::move(levels_.front().accumulated); }

private:
    // accumulated holds a region exactly when first is false; Combine relies on this when it
    // dereferences it.
    struct Level {
        std::optional<QRegion> accumulated;
        int operation = RGN_OR;
        bool first = true;
    };

    void Combine(std::optional<QRegion> shape)
    {
        // There is no shape after an operation line, an empty block or a "T" line that found
        // nothing, and the level goes on waiting for its first. An empty region, as from
        // "R5,5,5,5", is a shape and does count as the first.
        if (!shape)
            return;
        Level& level = levels_.back();
        if (level.first) {
            // A level's first shape is taken as it is, whatever the operation.
            level.accumulated = std::move(shape);
            level.first = false;
            return;
        }
        QRegion& acc = *level.accumulated;
        switch (level.operation) {
        case RGN_AND:
            acc = acc.intersected(*shape);
            break;
        case RGN_XOR:
            acc = acc.xored(*shape);
            break;
        case RGN_DIFF:
            // The order matters here alone: the new shape is taken away from what the level has so
            // far.
            acc = acc.subtracted(*shape);
            break;
        default:
            acc = acc.united(*shape);
            break;
        }
    }

    std::optional<QRegion> ExternalShape(std::string_view params)
    {
        // The text is two alignment letters, then x, y and the name. "CT100,50,SHAPE1" puts the
        // shape's horizontal centre at x = 100 and its top at y = 50.
        if (params.size() < 3)
            Fail("Syntax error");
        const char h = params[0];
        const char v = params[1];
        std::string_view rest = params.substr(2);
        const std::size_t c1 = rest.find(',');
        if (c1 == std::string_view::npos)
            Fail("Invalid number of parameters");
        const std::size_t c2 = rest.find(',', c1 + 1);
        if (c2 == std::string_view::npos)
            Fail("Invalid number of parameters");
        const std::int32_t x = CalcParam(rest.substr(0, c1), g_);
        const std::int32_t y = CalcParam(rest.substr(c1 + 1, c2 - c1 - 1), g_);
        // Everything behind the second comma is the name, further commas included.
        const std::string name(rest.substr(c2 + 1));
        TExternalShape found = lookup_ ? lookup_(name) : TExternalShape{};
        if (!found.found) {
            if (missing_)
                missing_(name);
            return std::nullopt;
        }
        // The shape exists but yields nothing: it is passed over without the report a missing one
        // gets.
        if (!found.region)
            return std::nullopt;
        QRegion region = std::move(*found.region);
        const QRect box = region.boundingRect();
        std::int64_t left = box.left();
        // right and bottom are the edges just outside the box, as in NormalRect. The 64-bit values
        // keep the sums and differences below from overflowing.
        std::int64_t right = box.isEmpty() ? box.left() : std::int64_t{box.left()} + box.width();
        std::int64_t top = box.top();
        std::int64_t bottom = box.isEmpty() ? box.top() : std::int64_t{box.top()} + box.height();
        // A size hint replaces the measured edges, for each direction on its own, so the shape is
        // aligned by its nominal frame and not by its pixels. With width 40 and x = 100, 'L' moves
        // it by 100, 'C' by 80 and 'R' by 60.
        if (found.width != -1) {
            left = 0;
            right = found.width;
        }
        if (found.height != -1) {
            top = 0;
            bottom = found.height;
        }
        std::int64_t dx = 0;
        std::int64_t dy = 0;
        switch (h) {
        case 'C':
            dx = x - (left + right) / 2;
            break;
        case 'L':
            dx = x - left;
            break;
        case 'R':
            dx = x - right;
            break;
        default:
            Fail("Syntax error");
        }
        switch (v) {
        case 'B':
            dy = y - bottom;
            break;
        case 'C':
            dy = y - (top + bottom) / 2;
            break;
        case 'T':
            dy = y - top;
            break;
        default:
            Fail("Syntax error");
        }
        // x, y and the shape's own edges are not clamped, so the move is. 32766 is enough to cross
        // the whole coordinate range and makes the casts to int lossless.
        constexpr std::int64_t kMove = 2 * std::int64_t{kRegionCoordLimit};
        region.translate(static_cast<int>(std::clamp(dx, -kMove, kMove)),
                         static_cast<int>(std::clamp(dy, -kMove, kMove)));
        return region;
    }

    const TRegionGeometry& g_;
    const TExternalShapeLookup& lookup_;
    const TMissingShapeReport& missing_;
    std::vector<Level> levels_;
};

} // namespace

QRegion RegionFromRowRuns(const TRegionRowRuns& rows, int top)
{
    std::vector<QRect> rects;
    std::size_t y = 0;
    while (y < rows.size()) {
        // Takes in the equal rows that follow: with top 10, the rows [2,8), [2,8), [3,7) give a
        // rectangle of height 2 at y = 10 and one of height 1 at y = 12. Rows without runs add no
        // rectangle.
        std::size_t end = y + 1;
        while (end < rows.size() && rows[end] == rows[y])
            ++end;
        for (const auto& [x0, x1] : rows[y])
            rects.emplace_back(x0, top + static_cast<int>(y), x1 - x0, static_cast<int>(end - y));
        y = end;
    }
    QRegion region;
    // setRects expects rectangles sorted by top and then left, without overlap, and of equal
    // height where the top is the same. The bands meet this as long as the runs of each row are in
    // order and apart.
    if (!rects.empty())
        region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

QRegion RoundRectRegion(const QRect& rect, int cornerWidth, int cornerHeight)
{
    if (rect.isEmpty())
        return QRegion();
    // Row by row, each row's span inset by the corner ellipse where the row crosses it.
    const double rx = std::min(cornerWidth, rect.width()) / 2.0;
    // Corners larger than the rectangle are cut down to it, so that opposite ones meet at most in
    // the middle and do not overlap.
    const double ry = std::min(cornerHeight, rect.height()) / 2.0;
    const double left = rect.left();
    const double right = left + rect.width();
    const double top = rect.top();
    const double bottom = top + rect.height();
    TRegionRowRuns rows(static_cast<std::size_t>(rect.height()));
    for (int i = 0; i < rect.height(); ++i) {
        // A row is judged by the line through its pixel centres.
        const double yc = top + i + 0.5;
        double inset = 0;
        if (rx > 0 && ry > 0) {
            double dy = 0;
            if (yc < top + ry)
                dy = (top + ry - yc) / ry;
            else if (yc > bottom - ry)
                dy = (yc - (bottom - ry)) / ry;
            if (dy >= 1)
                continue;
            // How far the ellipse lies inside the rectangle's side on this row: 0 where the corner
            // ends (dy = 0), close to rx at the outermost row.
            inset = rx * (1 - std::sqrt(1 - dy * dy));
        }
        // Column x belongs to the row when its centre x + 0.5 lies between the two inset sides.
        // For a 4 by 4 ellipse at 0,0 the first row has dy = 0.75 and inset 0.68, which gives
        // columns 1 and 2; the second has inset 0.06 and takes all four.
        const int x0 = static_cast<int>(std::ceil(left + inset - 0.5));
        const int x1 = static_cast<int>(std::floor(right - inset - 0.5)) + 1;
        if (x1 > x0)
            rows[static_cast<std::size_t>(i)].emplace_back(x0, x1);
    }
    return RegionFromRowRuns(rows, rect.top());
}

QRegion EllipseRegion(const QRect& rect)
{
    // With corners as large as the rectangle, rx and ry are half its size and no straight edge is
    // left.
    return RoundRectRegion(rect, rect.width(), rect.height());
}

std::string RegionUpperCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::optional<QRegion> EvaluateRegionScript(std::string_view script, const TRegionGeometry& geometry,
                                            const TExternalShapeLookup& lookup, const TMissingShapeReport& missing)
{
    if (script.empty())
        return std::nullopt;
    // The line views and parameters below point into this copy, so it has to stay alive and
    // unchanged until the loop ends.
    const std::string text = RegionUpperCase(script);
    Evaluation evaluation(geometry, lookup, missing);
    std::string_view rest = text;
    int lineNo = 1;
    for (;;) {
        // Only CR LF ends a line; a single LF stays part of it.
        const std::size_t end = rest.find("\r\n");
        const std::string_view line = rest.substr(0, end);
        try {
            evaluation.TranslateLine(line);
        } catch (const ECannotTranslate& e) {
            // Lines count from 1, empty ones included. A position already in the message counts
            // within the one parameter, not within the line.
            throw ECannotTranslate(e.Message() + " in line " + std::to_string(lineNo));
        }
        if (end == std::string_view::npos)
            break;
        rest = rest.substr(end + 2);
        ++lineNo;
    }
    return evaluation.Result();
}

std::int32_t EvaluateRegionExpression(std::string_view text, const TRegionGeometry& geometry)
{
    return CalcParam(text, geometry);
}

bool CheckRegionExpression(std::string_view text)
{
    try {
        ExprParser parser(text, nullptr);
        parser.Parse();
        // Parse stops quietly at a character it cannot use, so the position has to be compared
        // too: for "10ABC" it is 2 while the length is 5.
        return parser.Position() == parser.Length();
    } catch (const ECannotTranslate&) {
        return false;
    }
}
