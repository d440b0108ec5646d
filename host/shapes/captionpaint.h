// Drawing shared by the caption components: pictures with an automatic transparent colour,
// the program's icon, text turned by an angle, and the caption colours a form's active state
// selects.
#pragma once

#include "platform/ui/colors.h"

#include <QtCore/QPoint>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

class QFont;
class QPainter;
class QString;
class QWidget;

// The picture with its transparent colour (the colour of its bottom-left pixel, as a bitmap
// picks it automatically) made see-through when transparent is set.
QImage GlyphForDrawing(const QImage& glyph, bool transparent);
// The program's icon at the given size (the style's window-menu icon when it has none).
QPixmap ProgramIcon(int width, int height);
// Draws text with its top-left corner at `at`, turned counter-clockwise by angle (tenths of a
// degree) around that corner.
void DrawTurnedText(QPainter& painter, QPoint at, const QString& text, const QFont& font, int angle, TColor color);
// Rounds half to even.
int RoundHalfEven(double value);
// Whether the widget's window is the active window.
bool FormIsActive(const QWidget* form);
