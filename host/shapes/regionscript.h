// The region script: a few lines of text that describe a window's outline (rectangles,
// ellipses, rounded rectangles, polygons and named outside shapes, joined by union,
// intersection, exclusive-or and difference in nested blocks), with coordinates written as
// integer expressions over the form's present geometry. The region components evaluate it into
// a region in window coordinates (0,0 is the outer window's top-left corner); the region editor
// checks its expressions with the same grammar.
//
// Script errors are ECannotTranslate with the texts the editor and the users of the component
// files know ("Invalid number of parameters in line 1"). Outside input: every intermediate
// region lives in a value, so nothing is left behind on an error; numbers beyond 32 bits and
// a division by zero are script errors, and coordinates are kept within the range of a window
// region so that no script can make the evaluation run away.
#pragma once

#include "platform/core/exceptions.h"

#include <QtGui/QRegion>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ECannotTranslate : public Exception {
public:
    using Exception::Exception;
};

// The values of the coordinate letters for one evaluation.
struct TRegionGeometry {
    std::int32_t X = 0; // left edge of the client area
    std::int32_t R = 0; // right edge of the client area
    std::int32_t C = 0; // top edge of the client area
    std::int32_t B = 0; // bottom edge of the client area
    std::int32_t Y = 0; // top edge of the caption bar
    std::int32_t W = 0; // window width
    std::int32_t H = 0; // window height
};

// What a "T" line finds under a name: found is false when the form has no such shape; a shape
// that yields nothing leaves region empty (none). width and height are the shape's size hint,
// -1 where it gives none.
struct TExternalShape {
    bool found = false;
    std::optional<QRegion> region;
    int width = -1;
    int height = -1;
};

// Looks an outside shape up by its name (upper case; compared without regard to case).
using TExternalShapeLookup = std::function<TExternalShape(const std::string& upperName)>;
// Told of each "T" line whose shape does not exist, with the name in upper case; the
// evaluation goes on without that shape.
using TMissingShapeReport = std::function<void(const std::string& upperName)>;

// The bounds a coordinate is kept in before a shape is made: far beyond any screen, and small
// enough that no shape takes long to make.
inline constexpr std::int32_t kRegionCoordLimit = 16383;
// Brackets and unary signs one expression may nest.
inline constexpr int kRegionExprDepthLimit = 256;
// Levels an evaluation may have open: the script itself and 14 nested blocks.
inline constexpr int kRegionLevelLimit = 15;

// Evaluates a script: none for an empty script and for one that makes no shape. Throws
// ECannotTranslate ("<message> in line <n>") for a script error.
std::optional<QRegion> EvaluateRegionScript(std::string_view script, const TRegionGeometry& geometry,
                                            const TExternalShapeLookup& lookup = {},
                                            const TMissingShapeReport& missing = {});

// One parameter expression (its text as it stands in the line) evaluated with the geometry:
// the first complete expression; what follows it is not looked at ("10ABC" is 10). Throws
// ECannotTranslate with the position counted in the text from 1.
std::int32_t EvaluateRegionExpression(std::string_view text, const TRegionGeometry& geometry);

// True when the text is one expression of the grammar and nothing else, and would evaluate
// (no number beyond 32 bits, no division by a constant zero).
bool CheckRegionExpression(std::string_view text);

// Runs along rows, [x0, x1) each, left to right without touching: row i is y = top + i.
using TRegionRowRuns = std::vector<std::vector<std::pair<int, int>>>;
// The region of such rows, rows alike one under the other made one band (the form regions
// compare equal by).
QRegion RegionFromRowRuns(const TRegionRowRuns& rows, int top = 0);
// The ellipse inscribed in a rectangle: the pixels whose centres lie inside it.
QRegion EllipseRegion(const QRect& rect);
// A rectangle whose corners are quarters of a cornerWidth by cornerHeight ellipse.
QRegion RoundRectRegion(const QRect& rect, int cornerWidth, int cornerHeight);

// ASCII upper case, byte by byte (other bytes are kept, so UTF-8 names pass unchanged).
std::string RegionUpperCase(std::string_view text);
