// Tplot_tick: the drawing steps of a pass (frame, title and hour axis; price labels with the
// reference and grid lines; pivot levels; the three price lines; volume bars and the
// volume-maximum line) and the two placeholders. Everything goes into the drawing bitmap.
#include "components/paintboxex.h"
#include "components/plottick.h"
#include "components/ticktext.h"

#include "common/records/codepagetext.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

namespace {

// Paints the chart's bitmap in steps: frame, title, hours and price labels through QPainter, price
// lines and volume bars by writing pixels directly. The frame step has to come before the lines,
// because its labels may move mapRect_.Top, and because the slave line judges by the pixels
// already present what it may cover. drawPriceLines and drawVolumes take the full flag by
// reference and turn a partial pass into a full one when their starting minute does not exist. A
// step that finds earlier drawing out of date sets wantRedraw_ instead of starting over itself.
QRgb ToRgb(TColor color)
{
    return qRgb(GetRValue(static_cast<COLORREF>(color)), GetGValue(static_cast<COLORREF>(color)),
                GetBValue(static_cast<COLORREF>(color)));
}

// Rethrows the fault to learn its type, so the pointer must not be null; the callers pass
// std::current_exception() from inside a catch block. Anything not derived from std::exception
// gets a fixed text.
std::string FaultText(std::exception_ptr fault)
{
    try {
        std::rethrow_exception(fault);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown fault";
    }
}

} // namespace

void Tplot_tick::clearBaseMap()
{
    if (!bitmap_.Image().isNull())
        bitmap_.Image().fill(plat::ToQColor(colors_[tcBackground]));
}

int Tplot_tick::get_text_height(int size) const
{
    return TextHeight(size, "國");
}

// The line numbers are the ones used by LineDraw::line and as indexes into lineEnds_: 1 master, 2
// slave, 3 average.
TColor Tplot_tick::getColorOld(int line) const
{
    switch (line) {
    case 1:
        return colors_[tcMaster];
    case 2:
        return colors_[tcSlave];
    case 3:
        return avgPriceColor_;
    default:
        return clBlack;
    }
}

// y is the top of the text, while drawText wants the baseline, hence the added ascent. The width
// and height of the background come from the painter's current font, so the caller sets the font
// first.
void Tplot_tick::textOut(QPainter& p, int x, int y, const std::string& text, TColor color,
                         const TColor* background) const
{
    const QString s = QString::fromStdString(text);
    const QFontMetrics metrics = p.fontMetrics();
    if (background)
        p.fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()), plat::ToQColor(*background));
    p.setPen(plat::ToQColor(color));
    p.drawText(QPoint(x, y + metrics.ascent()), s);
}

// ---- Frame, title, axes ----

void Tplot_tick::drawFrameAndAxes(int mapTopAtStart)
{
    // mapTopAtStart is the map's top from before drawPriceLabels may lower it; the border is drawn
    // from there, so it still encloses a maximum label that was pushed to the top.
    QImage& image = bitmap_.Image();
    const int w = bitmap_.Width();
    {
        // This painter lives in its own block because Qt allows one active painter per image; it
        // has to end before the next one starts below.
        QPainter p(&image);
        if (showTitle_) {
            const std::string unit = stockKind_.getSymbolUnit(fprcSymbol1);
            std::string title = std::string(records::FieldView(fprcSymbol1->name));
            // Instruments counted in this unit get their code in front of the name.
            if (unit == "張")
                title = std::string(records::FieldView(fprcSymbol1->code)) + " " + title;
            if (showExchName_) {
                if (fprcSymbol1->market == 16 || fprcSymbol1->market == 11)
                    title += "(新加坡)";
                else if (fprcSymbol1->market == 2 && fprcSymbol1->subMarket == 2)
                    title += "(台灣)";
            }
            p.setFont(Font(titleFontSize_));
            const int textWidth = TextWidth(titleFontSize_, title);
            const int top = (titleRect_.Height() - get_text_height(titleFontSize_)) / 2;
            textOut(p, titleRect_.Left + (titleRect_.Width() - textWidth) / 2, titleRect_.Top + top, title,
                    colors_[tcTitle], nullptr);
        }

        // The L-shaped frame line.
        QPen frame(plat::ToQColor(colors_[tcLFrame]), penWidth_);
        p.setPen(frame);
        const int x = frameRect_.Left + penWidth_;
        const int y = mapRect_.Bottom + penWidth_ + 1;
        p.drawLine(x, frameRect_.Top, x, y);
        p.drawLine(x, y, frameRect_.Right, y);

        // Hours.
        p.setFont(Font(timeFontSize_));
        for (int hour = 1; hour <= 24; ++hour) {
            // -1 means the hour has no place on the time axis; it gets neither a grid line nor a
            // label.
            const int column = get_map_addressX_by_time(hour * 100);
            if (column == -1)
                continue;
            if (showVGrid_) {
                p.setPen(QPen(plat::ToQColor(colors_[tcGrid]), 1));
                p.drawLine(column, mapRect_.Top, column, mapRect_.Bottom);
            }
            char label[8];
            std::snprintf(label, sizeof label, "%02d", hour);
            const int textWidth = TextWidth(timeFontSize_, label);
            textOut(p, column - textWidth / 2, mapRect_.Bottom + penWidth_ + 1, label, colors_[tcMonth], nullptr);
        }
    }

    // Without a usable price range no price can be mapped to a row, so the other branch draws an
    // empty frame with a line halfway down the price area instead of labels.
    if (priceMax_ != 0 && priceMin_ != 0 && priceMax_ > priceMin_) {
        QPainter p(&image);
        drawPriceLabels(p);
        if (showVolumeData(fprcSymbol1)) {
            const std::string unit = stockKind_.getSymbolUnit(fprcSymbol1);
            p.setFont(Font(titleFontSize_));
            const int textWidth = TextWidth(titleFontSize_, unit);
            const int textHeight = TextHeight(titleFontSize_, unit);
            // The unit starts at the middle of the volume area and drawVolumeMaxLine ends its
            // figure at that same middle, so the two stack without touching. The limit on the next
            // line keeps the unit inside the label column when the area is low.
            int top = priceAreaBottom_ + (labelRect_.Bottom - priceAreaBottom_) / 2;
            top = std::min(top, labelRect_.Bottom - textHeight);
            const TColor background = colors_[tcBackground];
            textOut(p, labelRect_.Right - 1 - textWidth, top, unit, colors_[tcVolume], &background);
        }
        double stress1 = 0;
        double stress2 = 0;
        double sustain1 = 0;
        double sustain2 = 0;
        computePivots(stress1, stress2, sustain1, sustain2);
        p.setPen(QPen(plat::ToQColor(colors_[tcGrid]), 1, Qt::SolidLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(mapRect_.Left, mapTopAtStart), QPoint(mapRect_.Right, mapRect_.Bottom)));
        // Lines only, without labels; priceLevel drops the pivots that fall outside the axis.
        if (showCDP_)
            for (double level : {stress1, stress2, sustain1, sustain2})
                priceLevel(p, false, true, Qt::SolidLine, colors_[tcBackground], colors_[tcCDP], colors_[tcCDP], 1,
                           level);
    } else {
        QPainter p(&image);
        p.setPen(QPen(plat::ToQColor(colors_[tcGrid]), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(mapRect_.Left, mapRect_.Top), QPoint(mapRect_.Right, mapRect_.Bottom)));
        p.drawLine(mapRect_.Left, priceAreaBottom_, mapRect_.Right, priceAreaBottom_);
        p.setPen(QPen(plat::ToQColor(colors_[tcPrevPriceLine]), 2));
        const int middle = (mapRect_.Top + priceAreaBottom_) / 2;
        p.drawLine(mapRect_.Left, middle, mapRect_.Right, middle);
    }
    (void)w;
}

// The rows a label occupies for the overlap tests, a little tighter than the text itself. With a
// text height of 16 and the price on row 100 the band runs from 94 to 106 and the text starts at
// 92. It depends on mapRect_.Top, so a band computed before that moves can differ from one
// computed after.
Tplot_tick::Band Tplot_tick::labelBand(double price) const
{
    const int row = get_map_addressY_by_price(mapRect_.Top, priceAreaBottom_, price, priceMax_, priceMin_);
    const int h = TextHeight(labelFontSize_, "9");
    const int a = ((h / 2) * 6) / 8;
    return Band{row - a, row + a, row - h / 2};
}

void Tplot_tick::priceLevel(QPainter& p, bool label, bool line, Qt::PenStyle style, TColor labelBackground,
                            TColor textColor, TColor penColor, int penWidth, double price)
{
    // Written as a negated range test, so a price that is not a number is dropped as well.
    if (!(priceMin_ <= price && price <= priceMax_))
        return;
    priceLevelAt(p, price, price, label, line, style, labelBackground, textColor, penColor, penWidth);
}

// Takes the row from one price and the text from another, which lets the reference be labelled on
// the lowest row when it lies below the axis. There is no range check here, so the caller has to
// pass a rowPrice on the axis.
void Tplot_tick::priceLevelAt(QPainter& p, double rowPrice, double textPrice, bool label, bool line, Qt::PenStyle style,
                              TColor labelBackground, TColor textColor, TColor penColor, int penWidth)
{
    const int row = get_map_addressY_by_price(mapRect_.Top, priceAreaBottom_, rowPrice, priceMax_, priceMin_);
    p.setPen(QPen(plat::ToQColor(penColor), std::max(penWidth, 1), style));
    if (line)
        p.drawLine(mapRect_.Left, row, mapRect_.Right, row);
    if (!label)
        return;
    const std::string text = getLeftPriceString(textPrice);
    p.setFont(Font(labelFontSize_));
    const int textWidth = TextWidth(labelFontSize_, text);
    const Band band = labelBand(rowPrice);
    const int left = labelRect_.Right - textWidth;
    p.fillRect(QRect(QPoint(left, band.top), QPoint(left + textWidth, band.bottom + 1)),
               plat::ToQColor(labelBackground));
    textOut(p, left, band.textTop, text, textColor, nullptr);
}

void Tplot_tick::drawPriceLabels(QPainter& p)
{
    p.setFont(Font(labelFontSize_));
    const int h = TextHeight(labelFontSize_, "9");
    const TColor background = colors_[tcBackground];
    const TColor black = clBlack;
    const Band middleBand = labelBand(priceMiddle_);
    auto rightAligned = [&](const std::string& text, int top, TColor color, TColor back) {
        p.setFont(Font(labelFontSize_));
        textOut(p, labelRect_.Right - TextWidth(labelFontSize_, text), top, text, color, &back);
    };

    // Maximum; shown inverted when it is the day's high.
    const Band maxBand = labelBand(priceMax_);
    const std::string maxText = getLeftPriceString(priceMax_);
    // Compares the formatted texts, so prices that look alike at the displayed precision count as
    // equal.
    const bool maxIsHigh = maxText == getLeftPriceString(fprcSymbol1->high);
    // A maximum too close to the middle label is written at the very top, and the map's top moves
    // down by two thirds of the text height (10 rows for a height of 16) to make room. Whatever
    // maps prices with mapRect_.Top afterwards uses the lowered top.
    if (Overlap(maxBand, middleBand)) {
        if (maxIsHigh)
            rightAligned(maxText, mapRect_.Top - h / 2, black, colors_[tcLeftHighPrice]);
        else
            rightAligned(maxText, mapRect_.Top - h / 2, colors_[tcLeftHighPrice], background);
        mapRect_.Top += 2 * h / 3;
    } else {
        priceLevel(p, true, true, Qt::SolidLine, maxIsHigh ? colors_[tcLeftHighPrice] : background,
                   maxIsHigh ? black : colors_[tcLeftHighPrice], colors_[tcGrid], 1, priceMax_);
    }

    // Minimum, when it lies below the reference.
    const bool minimumShown = priceMin_ < fprcSymbol1->refPrice;
    const Band minBand = labelBand(priceMin_);
    if (minimumShown) {
        const std::string minText = getLeftPriceString(priceMin_);
        const bool minIsLow = minText == getLeftPriceString(fprcSymbol1->low);
        // Too close to the middle label, the minimum goes directly under it instead of on its own
        // row. Unless it is the day's low, a separate grid line is drawn an eighth of the way into
        // the volume area.
        if (Overlap(minBand, middleBand)) {
            if (!minIsLow) {
                const QPen previous = p.pen();
                p.setPen(QPen(plat::ToQColor(colors_[tcGrid]), 1, Qt::SolidLine));
                const int row = priceAreaBottom_ + (mapRect_.Bottom - priceAreaBottom_) / 8;
                p.drawLine(mapRect_.Left, row, mapRect_.Right, row);
                p.setPen(previous);
                rightAligned(minText, middleBand.bottom + 1, colors_[tcLeftLowPrice], background);
            } else {
                rightAligned(minText, middleBand.bottom + 1, black, colors_[tcLeftLowPrice]);
            }
        } else {
            priceLevel(p, true, true, Qt::SolidLine, minIsLow ? colors_[tcLeftLowPrice] : background,
                       minIsLow ? black : colors_[tcLeftLowPrice], colors_[tcGrid], 1, priceMin_);
        }
    }

    // Reference.
    if (fprcSymbol1->refPrice != 0) {
        // With the reference below the axis its line and label go onto the lowest row, though the
        // text still shows priceMiddle_. Otherwise priceLevel places it, and draws nothing if the
        // middle is off the axis.
        if (fprcSymbol1->refPrice < priceMin_)
            priceLevelAt(p, priceMin_, priceMiddle_, true, true, Qt::SolidLine, background, colors_[tcLeftPrevPrice],
                         colors_[tcPrevPriceLine], 2);
        else
            priceLevel(p, true, true, Qt::SolidLine, background, colors_[tcLeftPrevPrice], colors_[tcPrevPriceLine], 2,
                       priceMiddle_);
    }

    // Grid labels above and below the middle, none overlapping another.
    Band last = middleBand;
    // Tries 19 inner steps of a twentieth of the distance: with middle 100 and maximum 110 the
    // candidates are 100.5 to 109.5 before IdvlPhasePrice adjusts them. Each is kept only if it
    // clears the maximum's label and the last one drawn, so a small chart simply shows fewer.
    const double upStep = std::fabs(priceMax_ - priceMiddle_) / 20;
    for (int i = 1; i <= 19; ++i) {
        const double price = IdvlPhasePrice(priceMiddle_ + i * upStep);
        if (price >= priceMax_)
            continue;
        const Band band = labelBand(price);
        if (Overlap(band, maxBand) || Overlap(band, last))
            continue;
        priceLevel(p, true, showHGrid_, Qt::DotLine, background, colors_[tcLeftGeneralPrice], colors_[tcGrid], 1,
                   price);
        // Moves on only for a label that was drawn; a skipped candidate must not block the next
        // one.
        last = band;
    }
    last = middleBand;
    const double downStep = std::fabs(priceMiddle_ - priceMin_) / 20;
    for (int i = 1; i <= 19; ++i) {
        const double price = IdvlPhasePrice(priceMiddle_ - i * downStep);
        if (price <= priceMin_)
            continue;
        const Band band = labelBand(price);
        // The minimum's band counts only when that label was drawn, otherwise its space is free.
        if ((minimumShown && Overlap(band, minBand)) || Overlap(band, last))
            continue;
        priceLevel(p, true, showHGrid_, Qt::DotLine, background, colors_[tcLeftGeneralPrice], colors_[tcGrid], 1,
                   price);
        last = band;
    }
}

void Tplot_tick::computePivots(double& stress1, double& stress2, double& sustain1, double& sustain2)
{
    const double high = fprcSymbol1->pivotHigh;
    const double low = fprcSymbol1->pivotLow;
    const double close = fprcSymbol1->refPrice;
    // For high 110, low 100 and close 105 the pivot is 105 and the range 10, giving 115 and 110
    // above and 100 and 95 below.
    const double cdp = (high + low + 2 * close) / 4;
    const double range = high - low;
    stress1 = cdp + range;
    stress2 = 2 * cdp - low;
    sustain1 = 2 * cdp - high;
    sustain2 = cdp - range;
    bool handled = false;
    // The handler can replace the four levels. If it sets handled they are used exactly as it left
    // them, without the adjustment by IdvlPhasePrice.
    if (OnFormatCDP)
        OnFormatCDP(this, eventSymbol_, stress1, stress2, sustain1, sustain2, handled);
    if (handled)
        return;
    stress1 = IdvlPhasePrice(stress1);
    stress2 = IdvlPhasePrice(stress2);
    sustain1 = IdvlPhasePrice(sustain1);
    sustain2 = IdvlPhasePrice(sustain2);
}

// ---- Price lines ----

void Tplot_tick::setLinePixel(const LineDraw& pen, int x, int y, QRgb color)
{
    // Clips to the bitmap, because the address below is computed without any check by Qt.
    if (x < 0 || y < 0 || x >= pen.width || y >= pen.height)
        return;
    QRgb* pixel = reinterpret_cast<QRgb*>(pen.bits + static_cast<std::ptrdiff_t>(y) * pen.stride) + x;
    if (!pen.overwrite) {
        // The slave never covers the master, the average line or the labels.
        const QRgb now = *pixel & 0xFFFFFF;
        if (now != (pen.background & 0xFFFFFF) && now != (pen.previousLine & 0xFFFFFF) && now != (pen.cdp & 0xFFFFFF) &&
            now != (pen.grid & 0xFFFFFF))
            return;
    }
    *pixel = color | 0xFF000000u;
}

// Draws an L from the pen to (x1, y1): along the upper of the two rows, then down column x1. From
// (10, 50) to (12, 53) it sets columns 10 to 12 on row 50 and rows 51 to 53 in column 12.
// Afterwards the pen stands on the lower row whichever way the step went, so drawLineMinute keeps
// the true close in prevY.
void Tplot_tick::stepTo(LineDraw& pen, int x1, int y1)
{
    const int top = std::min(pen.penY, y1);
    const int bottom = std::max(pen.penY, y1);
    auto colorOf = [&](int row) { return pen.rainbow ? ToRgb(getRainboColor(row)) : pen.color; };
    // The first row runs from the pen's column to x1; every further row sets x1 only.
    if (top >= 0 && top < pen.height && pen.penX <= x1) {
        const QRgb color = colorOf(top);
        for (int x = std::max(pen.penX, 0); x <= std::min(x1, pen.width - 1); ++x)
            setLinePixel(pen, x, top, color);
    }
    for (int row = std::max(top + 1, 0); row <= std::min(bottom, pen.height - 1); ++row)
        setLinePixel(pen, x1, row, colorOf(row));
    // Leaves the colour of the lowest row in the pen, which the high-low bar and a later extension
    // of the line then use.
    if (pen.rainbow)
        pen.color = colorOf(bottom);
    pen.penX = x1;
    pen.penY = bottom;
}

void Tplot_tick::drawLineMinute(LineDraw& pen, const TMinuteRecord& minute)
{
    const int column = get_map_addressX_by_time(minute.minute);
    // A minute off the time axis leaves prevX and prevY alone, so the next one connects to the
    // last minute drawn.
    if (column == -1)
        return;
    auto price = [&](double p) { return pen.line == 2 && slaveRatio_ ? getSlavePrice(p) : p; };
    // All three rows are worked out before the pen changes. If a conversion throws, the pen still
    // stands at the previous minute and the line carries on from there.
    const int closeRow = lineRow(price(minute.close));
    const int highRow = lineRow(price(minute.high));
    const int lowRow = lineRow(price(minute.low));
    pen.penX = pen.prevX;
    pen.penY = pen.prevY;
    // First runs level at the previous close to the new column, then goes vertically to the new
    // close, which gives a stepped line rather than a slanted one.
    stepTo(pen, column, pen.prevY);
    stepTo(pen, column, closeRow);
    // The high-low bar keeps the last colour.
    const bool rainbow = pen.rainbow;
    pen.rainbow = false;
    pen.penX = column;
    pen.penY = highRow;
    stepTo(pen, column, lowRow);
    pen.rainbow = rainbow;
    pen.prevX = column;
    pen.prevY = closeRow;
    // The average line is drawn before the master, so the marker ends up on the master's last
    // drawn minute.
    if (pen.line == 1 || pen.line == 3)
        redPoint_->SetPosition(column, closeRow);
}

// Takes a raw pointer into the bitmap, which is good only while the image is neither resized nor
// replaced; pens are therefore made afresh for each use and not kept.
Tplot_tick::LineDraw Tplot_tick::MakePen(int line, bool overwrite)
{
    QImage& image = bitmap_.Image();
    LineDraw pen;
    pen.line = line;
    pen.color = ToRgb(getColorOld(line));
    pen.overwrite = overwrite;
    pen.rainbow = line == 1 && showRainbowColor_;
    pen.bits = image.bits();
    pen.stride = image.bytesPerLine();
    pen.width = image.width();
    pen.height = image.height();
    pen.background = ToRgb(colors_[tcBackground]);
    pen.previousLine = ToRgb(colors_[tcPrevPriceLine]);
    pen.cdp = ToRgb(colors_[tcCDP]);
    pen.grid = ToRgb(colors_[tcGrid]);
    return pen;
}

void Tplot_tick::drawPriceLines(bool& full)
{
    // Forgets the ends of the previous pass, so that drawEndOfSession extends only lines completed
    // in this one.
    for (LineEnd& end : lineEnds_)
        end = LineEnd();
    if (bitmap_.Image().isNull())
        return;
    struct LineSpec {
        int line;
        const TMinuteList* minutes;
        bool wanted;
        int start;
        bool overwrite;
    };
    // The order sets what lies on top: the average first, then the slave, which gives way to it,
    // and the master last over both. A partial pass starts at the last minute already drawn,
    // because that minute may have changed since.
    const LineSpec specs[3] = {
        {3, &averageMinutes_, fprcSymbol1 && agvPrice_, masterDrawn_ - 1, true},
        {2, &slaveMinutes_, fprcSymbol2 && showSlave_, slaveDrawn_ - 1, false},
        {1, &masterMinutes_, fprcSymbol1 != nullptr, masterDrawn_ - 1, true},
    };
    const int masterReferenceRow = lineRow(fprcSymbol1->refPrice);
    for (const LineSpec& spec : specs) {
        if (!spec.wanted)
            continue;
        try {
            const TMinuteList& minutes = *spec.minutes;
            int start = full ? 0 : spec.start;
            // Nothing to continue from, so this line starts from its first minute. The flag stays
            // set for the lines still to come and for the caller.
            if (!full && (start < 0 || start >= static_cast<int>(minutes.size()))) {
                full = true;
                start = 0;
            }
            if (minutes.empty())
                continue;
            LineDraw pen = MakePen(spec.line, spec.overwrite);
            if (full) {
                // A full line begins at the left frame on the row of the reference price, so the
                // first minute shows its distance from the reference.
                pen.prevX = frameRect_.Left + penWidth_;
                const SymbolPointer instrument = spec.line == 2 ? fprcSymbol2 : fprcSymbol1;
                double reference = instrument->refPrice;
                if (spec.line == 2 && slaveRatio_)
                    reference = getSlavePrice(reference);
                pen.prevY = lineRow(reference);
                // Moves the slave's start two rows down when both references share a row;
                // otherwise the master, drawn later, would hide the slave's opening stretch.
                if (spec.line == 2 && pen.prevY == masterReferenceRow)
                    pen.prevY += 2;
                // Matches the label step, which puts a reference below the axis onto the lowest
                // price row.
                if (fprcSymbol1->refPrice < priceMin_)
                    pen.prevY = priceAreaBottom_;
            } else {
                const TMinuteRecord& m = minutes[static_cast<std::size_t>(start)];
                const int column = get_map_addressX_by_time(m.minute);
                pen.prevX = column == -1 ? frameRect_.Left + penWidth_ : column;
                pen.prevY = lineRow(spec.line == 2 && slaveRatio_ ? getSlavePrice(m.close) : m.close);
            }
            for (std::size_t i = static_cast<std::size_t>(start); i < minutes.size(); ++i) {
                // The inner catch gives up a single minute and goes on with the next; the outer
                // one gives up the whole line, whose end then stays invalid.
                try {
                    drawLineMinute(pen, minutes[i]);
                } catch (...) {
                    reportDrawFault("drawAll except 1219..", FaultText(std::current_exception()));
                }
            }
            lineEnds_[spec.line] = LineEnd{true, pen.prevX, pen.prevY, pen.color};
        } catch (...) {
            reportDrawFault(full ? "drawAll except" : "drawPart except", FaultText(std::current_exception()));
        }
    }
    // Hour 9 itself does not pass the test; the marks start with hour 10, and only when an hour
    // source is set and both instruments exist.
    if (fprcSymbol1 && fprcSymbol2 && localHour_ && localHour_() > 9)
        drawEndOfSession(full);
}

void Tplot_tick::drawEndOfSession(bool full)
{
    const int end = exchangeTime_.getSymbolTimeEnd(fprcSymbol1);
    const int masterCount = TickCount(fprcSymbol1);
    const int slaveCount = TickCount(fprcSymbol2);
    // Walks back from the newest trade to the first one not later than the session end; dropping
    // the last two digits of the time makes 133015 compare as 1330. A trade in the end minute
    // supplies the closing price to remember, an earlier one clears it.
    for (int i = masterCount - 1; i >= 0; --i) {
        const rec_tick& tick = (*fprcSymbol1->ticks)[i];
        if (tick.time / 100 > end)
            continue;
        if (tick.time / 100 != end) {
            probe_.clearSymbol1TimeEndClose();
        } else if (!probe_.usedSymbol1TimeEndClose() || full) {
            probe_.Setsymbol1TimeEndClose(tick.price);
        } else if (probe_.Getsymbol1TimeEndClose() != tick.price) {
            // The close at the session end changed: the next pass redraws everything.
            probe_.Setsymbol1TimeEndClose(tick.price);
            wantRedraw_ = true;
            return;
        }
        break;
    }
    const LineEnd& master = lineEnds_[1];
    const LineEnd& slave = lineEnds_[2];
    // Once the slave has traded past the master's session, the master line is carried on level at
    // its last price up to the slave's column, but not beyond the right edge of the map.
    if (slaveCount > 1 && master.valid && slave.valid &&
        exchangeTime_.isSymbolTimeOut(fprcSymbol1, (*fprcSymbol2->ticks)[slaveCount - 1].time)) {
        LineDraw pen = MakePen(1, true);
        pen.color = master.color;
        pen.penX = master.column;
        pen.penY = master.row;
        stepTo(pen, std::min(mapRect_.Right, slave.column), master.row);
        redPoint_->SetPosition(std::max(mapRect_.Right, slave.column), redPoint_->Row());
    }
    // The reverse case: the slave line is carried on to the master's column. Its pen does not
    // overwrite, so it still gives way to the lines already there.
    if (masterCount > 1 && master.valid && slave.valid &&
        exchangeTime_.isSymbolTimeOut(fprcSymbol2, (*fprcSymbol1->ticks)[masterCount - 1].time) &&
        slave.column < master.column) {
        LineDraw pen = MakePen(2, false);
        pen.color = slave.color;
        pen.penX = slave.column;
        pen.penY = slave.row;
        stepTo(pen, std::min(mapRect_.Right, master.column), slave.row);
    }
}

// ---- Volumes ----

int Tplot_tick::volumeRow(int volume) const
{
    const int h = TextHeight(labelFontSize_, "9");
    const int zoneTop = priceAreaBottom_ + ((h / 2) * 6) / 8;
    const int bottom = mapRect_.Bottom;
    const int quarter = zoneTop + static_cast<int>(std::trunc((bottom - zoneTop) * 0.25));
    const int maximum = volumeScale_.getVolumeMax();
    // The bottom row means no bar, because drawVolumes stops one row above it.
    if (volume <= 0 || maximum <= 0)
        return bottom;
    if (!volumeScale_.useModeVolumeHeadTail())
        return bottom - static_cast<int>(std::trunc(static_cast<double>(bottom - zoneTop) * volume / maximum));
    if (volumeScale_.isVolumeHeadTail(volume))
        return quarter - static_cast<int>(std::trunc(static_cast<double>(quarter - zoneTop) * volume / maximum));
    const int middle = volumeScale_.getVolumeMiddle();
    if (middle <= 0)
        return bottom;
    return bottom - static_cast<int>(std::trunc(static_cast<double>(bottom - quarter) * volume / middle));
}

void Tplot_tick::drawVolumes(bool& full)
{
    if (!showVolumeData(fprcSymbol1) || bitmap_.Image().isNull())
        return;
    const int count = static_cast<int>(masterMinutes_.size());
    // Goes back four minutes on a partial pass, so bars whose volume has grown since are drawn
    // again. Bars only add pixels, so one that should become shorter needs a full pass.
    int start = full ? 0 : std::max(volumeDrawn_ - 4, 0);
    if (!full && start >= count) {
        full = true;
        start = 0;
    }
    QImage& image = bitmap_.Image();
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int width = image.width();
    const int height = image.height();
    auto bar = [&](int column, int top, QRgb color) {
        if (column < 0 || column >= width)
            return;
        for (int row = std::max(top, 0); row <= std::min(mapRect_.Bottom - 1, height - 1); ++row)
            reinterpret_cast<QRgb*>(bits + static_cast<std::ptrdiff_t>(row) * stride)[column] = color | 0xFF000000u;
    };
    const bool headTail = volumeScale_.useModeVolumeHeadTail();
    const QRgb normal = ToRgb(colors_[tcVolume]);
    const QRgb outlier = ToRgb(colors_[tcVolumeHeadTail]);
    int previousMinute = -1;
    int previousColumn = -1;
    int previousTop = 0;
    for (int i = start; i < count; ++i) {
        const TMinuteRecord& m = masterMinutes_[static_cast<std::size_t>(i)];
        if (m.volume == 0)
            continue;
        // The bar exceeds the maximum the scale was last drawn for, so the whole volume area has
        // to be redrawn to a new scale.
        if (m.volume > savedVolumeMax_)
            wantRedraw_ = true;
        const int column = get_map_addressX_by_time(m.minute);
        if (column == -1)
            continue;
        const QRgb color = headTail && volumeScale_.isVolumeHeadTail(m.volume) ? outlier : normal;
        const int top = volumeRow(m.volume);
        bar(column, top, color);
        // Narrow minutes: close the one-column gap between two consecutive minutes.
        if (pixelsPerMinute_ < 1.4 && previousMinute >= 0 && m.minute - previousMinute == 1 &&
            column == previousColumn + 2)
            bar(column - 1, previousTop, color);
        previousMinute = m.minute;
        previousColumn = column;
        previousTop = top;
    }
}

void Tplot_tick::drawVolumeMaxLine()
{
    if (!showVolumeData(fprcSymbol1) || bitmap_.Image().isNull())
        return;
    const int maximum = volumeScale_.getVolumeMax();
    // Without any volume yet, the line stands a quarter of the way down the volume area.
    const int row = maximum > 0 ? volumeRow(maximum) : priceAreaBottom_ + (mapRect_.Bottom - priceAreaBottom_) / 4;
    QPainter p(&bitmap_.Image());
    p.setPen(QPen(plat::ToQColor(colors_[tcGrid]), 1, Qt::SolidLine));
    p.drawLine(mapRect_.Left, row, mapRect_.Right, row);
    const std::string text = ticktext::TrimDecimalZeros(stockKind_.getSymbolVolumeString(fprcSymbol1, maximum));
    p.setFont(Font(labelFontSize_));
    const int textWidth = TextWidth(labelFontSize_, text);
    const int textHeight = TextHeight(labelFontSize_, text);
    const int middle = priceAreaBottom_ + (labelRect_.Bottom - priceAreaBottom_) / 2;
    const int bottom = std::min(middle, labelRect_.Bottom);
    textOut(p, labelRect_.Right - textWidth, bottom - textHeight, text, colors_[tcVolume], nullptr);
}

// ---- Placeholders ----

void Tplot_tick::drawPlaceholder(const std::string& text, bool design)
{
    if (!paintBox_)
        return;
    const int w = paintBox_->width();
    const int h = paintBox_->height();
    bitmap_.SetSize(w, h);
    if (bitmap_.Image().isNull())
        return;
    clearBaseMap();
    // The design text may fill nearly the whole box, leaving 30 pixels in width and 20 in height;
    // the shares of 0.95 and 0.15 keep the limits positive in a tiny box. For 400 by 200 the
    // limits are 370 by 180, against 320 by 50 outside design time.
    const double boundWidth = design ? w - std::min(0.95 * w, 30.0) : 0.8 * w;
    const double boundHeight = design ? h - std::min(0.15 * h, 20.0) : 0.25 * h;
    const QString s = QString::fromStdString(text);
    QFont font(QStringLiteral("新細明體"));
    font.setStyleStrategy(QFont::NoAntialias);
    int size = 8;
    // Tries point sizes from large to small and takes the first that fits; pixels are points times
    // 96/72, so 48 points are 64 pixels. If none fits, size stays at 8.
    for (int candidate = 48; candidate >= 8; --candidate) {
        font.setPixelSize(static_cast<int>(std::lround(candidate * 96.0 / 72.0)));
        const QFontMetrics metrics(font);
        if (metrics.horizontalAdvance(s) <= boundWidth && metrics.height() <= boundHeight) {
            size = candidate;
            break;
        }
    }
    font.setPixelSize(static_cast<int>(std::lround(size * 96.0 / 72.0)));
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(s);
    int x = (w - textWidth) / 2;
    int y = static_cast<int>(0.3 * h);
    // Text that would run past the right or lower edge starts in the top left corner, so that at
    // least its beginning can be read.
    if (textWidth > w || y + metrics.height() > h) {
        x = 0;
        y = 0;
    }
    QPainter p(&bitmap_.Image());
    p.setFont(font);
    p.setPen(plat::ToQColor(colors_[tcTitle]));
    p.drawText(QPoint(x, y + metrics.ascent()), s);
}
