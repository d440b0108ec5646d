/*
 * Supplies the mouse cursors for setting up a split, built from four XPM pictures held in the
 * code. SplitSetupCursor answers a plain arrow for a number outside 1 to 4; otherwise it fills the
 * set on first use and hands out a copy. The cursors sit in one shared array indexed by operation
 * number, and g_registered tells whether it has been filled.
 */
#include "host/frames/splitcursors.h"

#include <QtGui/QPixmap>

#include <array>

namespace {

// The split set-up images, one 16 x 16 picture an operation; the hot spot is their centre.
// 1: delete a split (a cross), 2: split horizontally (a bar across), 3: split vertically (a bar
// down), 4: place a window (a small window).
const char* const DeleteImage[] = {"16 16 3 1",        "  c None",         ". c #000000",      "x c #FF0000",
                                   "                ", " xx          xx ", " xxx        xxx ", "  xxx      xxx  ",
                                   "   xxx    xxx   ", "    xxx  xxx    ", "     xxxxxx     ", "      xxxx      ",
                                   "      xxxx      ", "     xxxxxx     ", "    xxx  xxx    ", "   xxx    xxx   ",
                                   "  xxx      xxx  ", " xxx        xxx ", " xx          xx ", "                "};
// XPM data: the header gives width, height, colours and characters per pixel, then come one string
// a colour and one a row, here 1 + 3 + 16. The bar takes rows 7 and 8 counted from 0, so the hot
// spot lies on it.
const char* const HorizontalImage[] = {"16 16 3 1",        "  c None",         ". c #000000",      "g c #008000",
                                       "................", ".              .", ".              .", ".              .",
                                       ".              .", ".              .", ".              .", "gggggggggggggggg",
                                       "gggggggggggggggg", ".              .", ".              .", ".              .",
                                       ".              .", ".              .", ".              .", "................"};
const char* const VerticalImage[] = {"16 16 3 1",        "  c None",         ". c #000000",      "g c #008000",
                                     ".......gg.......", ".      gg      .", ".      gg      .", ".      gg      .",
                                     ".      gg      .", ".      gg      .", ".      gg      .", ".      gg      .",
                                     ".      gg      .", ".      gg      .", ".      gg      .", ".      gg      .",
                                     ".      gg      .", ".      gg      .", ".      gg      .", ".......gg......."};
// Has a fourth colour, so the header count must say 4.
const char* const PlaceImage[] = {"16 16 4 1",        "  c None",         ". c #000000",      "b c #000080",
                                  "w c #FFFFFF",      "                ", " .............. ", " .bbbbbbbbbbbb. ",
                                  " .bbbbbbbbbbbb. ", " .............. ", " .wwwwwwwwwwww. ", " .wwwwwwwwwwww. ",
                                  " .wwwwwwwwwwww. ", " .wwwwwwwwwwww. ", " .wwwwwwwwwwww. ", " .wwwwwwwwwwww. ",
                                  " .wwwwwwwwwwww. ", " .wwwwwwwwwwww. ", " .............. ", "                ",
                                  "                "};

// Built at the first call and not at program start, since Qt needs its application object before
// cursors are made.
std::array<QCursor, 5>& Cursors()
{
    static std::array<QCursor, 5> cursors;
    return cursors;
}

bool g_registered = false;

} // namespace

// Picture 0 goes to slot 1 and so on; slot 0 keeps a default cursor that SplitSetupCursor never
// reads. Calling this again just rebuilds the four.
void RegisterSplitCursors()
{
    const char* const* images[] = {DeleteImage, HorizontalImage, VerticalImage, PlaceImage};
    for (int i = 0; i < 4; ++i)
        Cursors()[static_cast<std::size_t>(i + 1)] = QCursor(QPixmap(images[i]), 8, 8);
    g_registered = true;
}

bool SplitCursorsRegistered()
{
    return g_registered;
}

QCursor SplitSetupCursor(int number)
{
    if (number < 1 || number > 4)
        return QCursor(Qt::ArrowCursor);
    if (!g_registered)
        RegisterSplitCursors();
    return Cursors()[static_cast<std::size_t>(number)];
}
