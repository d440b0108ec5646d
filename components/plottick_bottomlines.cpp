// Tplot_tick: filling the bottom lines with the minute under the cross-hair (or the latest), and
// drawing them.
#include "components/plottick.h"
#include "components/ticktext.h"

#include <QtGui/QPainter>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Fills the text and colour of the bottom-line fields for one minute or for the latest data, and
// lays those fields out as rows in the chart's bitmap. fillBottomLinesData decides which
// instrument comes first, gets the figures from getMinuteData and stores them by field kind;
// drawBottomLines reads only the stored fields through inUse_ and looks up no prices. New figures
// therefore show only when a fill comes before the draw. Both open a UseLines guard before they
// touch the fields.
constexpr const char* kNoChange = "－－";
constexpr const char* kUp = "▲";
constexpr const char* kDown = "▼";
// Also serves as a key: the fill step colours the caption by this string and the layout step
// searches for it, so it has to match the caption text in the line definitions.
constexpr const char* kSpread = "價差";

// 905 gives " 9:05" and 1330 gives "13:30": the hour is padded with a space, so both texts have
// five characters.
std::string ClockText(int hhmm)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%2d:%02d", (hhmm / 100) % 100, std::abs(hhmm % 100));
    return buffer;
}

bool IsVolume(EStringField kind)
{
    return kind == sfVolume1 || kind == sfVolume2;
}

bool IsChange(EStringField kind)
{
    return kind == sfUpDown1 || kind == sfUpDown2;
}

} // namespace

void Tplot_tick::fillBottomLinesData(int time)
{
    if (!fprcSymbol1 || !fprcSymbol1->ticks)
        return;
    UseLines use(*this);
    const SymbolPointer master = fprcSymbol1;
    const SymbolPointer slave = fprcSymbol2;

    int shown = time;
    // Without trades the time field keeps its earlier text. For the latest data the clock shows
    // the last trade's time, while the figures further down are looked up at each record's
    // quoteTime.
    if (const int n = TickCount(master)) {
        if (time == -1)
            shown = toHourMinute((*master->ticks)[n - 1].time);
        setBottomLineFieldStr(sfTime, ClockText(shown));
    }

    // Modes 2 and 4 show the spot on the first line and the futures on the second.
    SymbolPointer first = master;
    SymbolPointer second = slave;
    if ((bottomLineMode_ == 2 || bottomLineMode_ == 4) && slave) {
        // Within market 11 the categories decide. Across markets the master goes second unless it
        // is in market 1: master in 2 with slave in 1 swaps, master in 1 with slave in 2 does not.
        const bool swap = (master->market == slave->market && master->market == 11 &&
                           (master->category == 243 || slave->category == 303)) ||
            (master->market != slave->market && master->market != 1);
        if (swap)
            std::swap(first, second);
    }

    // Only the magnitude is formatted, because the arrow in front carries the sign.
    auto changeText = [](double change, int decimals) {
        return ticktext::TrimDecimalZeros(ticktext::Fixed(std::fabs(change), decimals));
    };
    struct Shown {
        double price = 0;
    };
    auto fillOne = [&](SymbolPointer symbol, int at, EStringField last, EStringField upDown, EStringField volumeKind,
                       EStringField unit) {
        // getMinuteData takes these by reference and its result is not checked. A price left at
        // zero is replaced by the reference price, and a change left at zero shows as the dashes.
        int minute = at;
        int volume = 0;
        double price = 0;
        double change = 0;
        getMinuteData(symbol, minute, volume, price, change);
        if (price == 0)
            price = symbol->refPrice;
        setBottomLineFieldStr(last, getStringPrice(symbol, price));
        setBottomLineFieldColor(last, colors_[tcBottomPrice]);
        if (change > 0) {
            setBottomLineFieldStr(upDown, kUp + changeText(change, symbol->decimals));
            setBottomLineFieldColor(upDown, colors_[tcBottomUpperPrice]);
        } else if (change < 0) {
            setBottomLineFieldStr(upDown, kDown + changeText(change, symbol->decimals));
            setBottomLineFieldColor(upDown, colors_[tcBottomLowerPrice]);
        } else {
            setBottomLineFieldStr(upDown, kNoChange);
            setBottomLineFieldColor(upDown, colors_[tcBottomPreviousPrice]);
        }
        setBottomLineFieldStr(volumeKind,
                              showVolumeData(symbol)
                                  ? ticktext::TrimDecimalZeros(stockKind_.getSymbolVolumeString(symbol, volume))
                                  : std::string());
        setBottomLineFieldColor(volumeKind, colors_[tcBottomVolume]);
        setBottomLineFieldStr(unit, stockKind_.getSymbolUnit(symbol));
        setBottomLineFieldColor(unit, colors_[tcBottomFix]);
        return Shown{price};
    };

    const Shown one =
        fillOne(first, time == -1 ? toHourMinute(first->quoteTime) : shown, sfLast1, sfUpDown1, sfVolume1, sfUnit1);
    if (second) {
        const Shown two =
            fillOne(second, time < 0 ? toHourMinute(second->quoteTime) : time, sfLast2, sfUpDown2, sfVolume2, sfUnit2);
        double spread = 0;
        // Both instruments need trades, since fillOne may have fallen back to a reference price
        // and a spread built on that would mislead. In the two listed pairings the second line
        // minus the first is shown, so 17000 and 17035.5 give +35.5; otherwise the order is
        // reversed.
        if (TickCount(master) > 0 && TickCount(slave) > 0) {
            if ((first->market == 1 && second->market == 2) ||
                (second->market == 11 && first->category == 303 && second->category == 243))
                spread = two.price - one.price;
            else
                spread = one.price - two.price;
        }
        char number[64];
        std::snprintf(number, sizeof number, "%.2f", std::fabs(spread));
        if (spread != 0) {
            const bool plain = bottomLineMode_ == 3 && UsingTrueLines();
            const std::string sign = spread > 0 ? (plain ? "+" : kUp) : (plain ? "-" : kDown);
            const TColor color = spread > 0 ? colors_[tcBottomUpperPrice] : colors_[tcBottomLowerPrice];
            setBottomLineFieldStr(sfValueDiff, sign + number);
            setBottomLineFieldColor(sfValueDiff, color);
            setBottonLineFieldColorByStr(kSpread, color);
        } else {
            setBottomLineFieldStr(sfValueDiff, kNoChange);
            setBottomLineFieldColor(sfValueDiff, colors_[tcBottomPreviousPrice]);
            setBottonLineFieldColorByStr(kSpread, colors_[tcBottomPreviousPrice]);
        }
    }

    alignmentFieldLength(sfLast1, sfLast2);
    alignmentFieldLength(sfVolume1, sfVolume2);
    alignmentFieldLength(sfUpDown1, sfUpDown2);
    alignmentFieldLength(sfUnit1, sfUnit2);
}

bool Tplot_tick::drawBottomLines(bool draw)
{
    UseLines use(*this);
    QImage& image = bitmap_.Image();
    if (image.isNull())
        return false;
    QPainter p(&image);
    // The strip is cleared even when draw is false, so a call that only measures has to be
    // followed by one that draws.
    p.fillRect(QRect(bottomRect_.Left, bottomRect_.Top, bottomRect_.Width(), bottomRect_.Height()),
               plat::ToQColor(colors_[tcBackground]));
    const QFont font = Font(bottomFontSize_);
    p.setFont(font);
    const int cw = TextWidth(bottomFontSize_, "9");
    const int ch = TextHeight(bottomFontSize_, "國");
    bool fits = true;
    int row = bottomRect_.Top;
    for (const TBottomLine& line : *inUse_) {
        int x = leftMargin_;
        if (fixStringLength_) {
            bool anyValue = false;
            for (const recStringData& field : line)
                anyValue = anyValue || (field.kind != sfStr && !field.text.empty());
            // A line holding nothing but captions stays blank but still takes up its row, so the
            // line below does not move.
            if (!anyValue) {
                row += ch;
                continue;
            }
            int w = 0;
            int count = 0;
            for (const recStringData& field : line) {
                const std::string text = ticktext::RemoveSpaces(field.text);
                const int textWidth = TextWidth(bottomFontSize_, text);
                int at = x;
                // Right-aligns the volume in a cell of seven digits: with cw 8 and a text 24 wide
                // it starts 32 pixels after x.
                if (IsVolume(field.kind))
                    at += 7 * cw - textWidth;
                else if (field.kind == sfTime)
                    at += 2 * cw;
                if (draw)
                    textOut(p, at, row, text, field.color, nullptr);
                w += getFixStringWords(field);
                ++count;
                // Columns come from the running word total, not from the drawn widths, so equal
                // fields on two rows line up. With margin 4, cw 8 and gap 6, fields of 7 and 5
                // words move x to 66 and then 112. A text wider than the whole total so far pushes
                // x by its own width instead.
                if (w * cw < textWidth + 2)
                    x += textWidth + 2;
                else
                    x = leftMargin_ + w * cw + fieldGap_ * count;
            }
            fits = x <= bottomRect_.Right;
        } else {
            for (const recStringData& field : line) {
                const int width = ticktext::Width(field.text) * cw;
                const int textWidth = TextWidth(bottomFontSize_, field.text);
                // Changes start at the left of their cell so that the arrows line up; the other
                // fields end at its right edge.
                const int at = IsChange(field.kind) ? x : x + width - textWidth;
                if (draw)
                    textOut(p, at, row, field.text, field.color, nullptr);
                x += width;
                // The caption gets no gap after it and so sits directly against the spread value.
                if (field.text.find(kSpread) == std::string::npos)
                    x += fieldGap_;
            }
        }
        row += ch;
    }
    return fits;
}
