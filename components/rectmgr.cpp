#include "components/rectmgr.h"

#include "components/ticktext.h"

#include "common/records/codepagetext.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kTitleHeightSample = "2412 中華電";
constexpr const char* kTitleWidthSample = "2303  聯電";
constexpr const char* kUnitSample = "張";

// The tick-size table: the step of a price.
double PriceStep(double price, bool newUnits)
{
    if (newUnits) {
        if (price >= 1000)
            return 5;
        if (price >= 500)
            return 1;
        if (price >= 100)
            return 0.5;
        if (price >= 50)
            return 0.1;
        if (price >= 10)
            return 0.05;
        return 0.01;
    }
    if (price >= 1000)
        return 5;
    if (price >= 150)
        return 1;
    if (price >= 50)
        return 0.5;
    if (price >= 15)
        return 0.1;
    if (price >= 5)
        return 0.05;
    return 0.01;
}

// Codes "05".."09": instruments quoted in their own steps.
bool FundLikeCode(SymbolPointer symbol)
{
    const std::string_view code = records::FieldView(symbol->code);
    return code.size() >= 2 && code[0] == '0' && code[1] >= '5' && code[1] <= '9';
}

} // namespace

TRectMgr::TRectMgr(TComponent* owner) : TBottomLinesMgr(owner) { }

TRectMgr::~TRectMgr() = default;

void TRectMgr::SetType(const std::string& key)
{
    if (key == type_)
        return;
    type_ = key;
    exchangeTime_.SetType(key);
}

bool TRectMgr::drawBottomLines(bool)
{
    return false;
}

bool TRectMgr::setMapAreaAndMOP()
{
    const TRect before[4] = {titleRect_, labelRect_, frameRect_, bottomRect_};
    const int w = bitmap_.Width();
    const int h = bitmap_.Height();

    // Title band and font.
    titleRect_ = TRect{0, 0, w, h / 8};
    int titleSize = 9;
    for (int s = 14; s >= 9; --s) {
        if (TextHeight(s, kTitleHeightSample) <= 0.7 * titleRect_.Height() &&
            TextWidth(s, kTitleWidthSample) <= 0.6 * titleRect_.Width()) {
            titleSize = s;
            break;
        }
    }
    titleFontSize_ = titleSize;
    const int titleHeight = static_cast<int>(std::trunc(TextHeight(titleSize, kTitleHeightSample) / 0.7));
    titleRect_ = TRect{0, 0, w, showTitle_ ? titleHeight : titleHeight / 2};

    // Price-label column.
    const int unitWidth = TextWidth(titleSize, kUnitSample);
    labelRect_ = TRect{0, 0, std::max(w / 8, unitWidth), bottomRect_.Top - 1};

    // The widest label the column must hold (a later one wins ties).
    std::string sample;
    auto consider = [&](const std::string& text) {
        if (ticktext::Width(text) >= ticktext::Width(sample))
            sample = text;
    };
    if (fprcSymbol1) {
        consider(getLeftPriceString(fprcSymbol1->refPrice));
        if (const int n = TickCount(fprcSymbol1))
            consider(getLeftPriceString((*fprcSymbol1->ticks)[n - 1].price));
        consider(getLeftPriceString(fprcSymbol1->low));
        consider(getLeftPriceString(fprcSymbol1->high));
    }
    consider(stockKind_.getSymbolVolumeString(fprcSymbol1, volumeScale_.getVolumeMax()));

    int labelSize = 9;
    for (int s = 14; s >= 9; --s) {
        if (TextWidth(s, sample) + TextWidth(s, "9") / 2 <= 0.9 * labelRect_.Width() &&
            5 * TextHeight(s, sample) < (1 - kVolumeShare) * labelRect_.Height() + labelRect_.Top) {
            labelSize = s;
            break;
        }
    }
    labelFontSize_ = labelSize;
    labelRect_.Right = std::max(TextWidth(labelSize, sample) + TextWidth(labelSize, "9") / 2, unitWidth);

    const int nineWidth = TextWidth(labelSize, "9");
    const int nineHeight = TextHeight(labelSize, "9");
    frameRect_ =
        TRect{labelRect_.Right + 1, titleRect_.Bottom + 1, w - std::max(2 * nineWidth / 3, 5), bottomRect_.Top - 1};
    mapRect_ = TRect{frameRect_.Left + penWidth_ + 7, titleRect_.Bottom + 1, w - std::max(10, nineWidth),
                     bottomRect_.Top - (nineHeight + penWidth_ + 2) - 2};
    cursorColumn_ = (mapRect_.Left + mapRect_.Right) / 2;
    priceAreaBottom_ = mapRect_.Bottom - static_cast<int>(std::trunc(mapRect_.Height() * kVolumeShare));

    // Hour axis.
    int hours = 0;
    for (int hour = 1; hour <= 24; ++hour)
        if (exchangeTime_.get_count_after_start(hour * 100) != -1)
            ++hours;
    for (int s = 14; s >= 3; --s) {
        if (TextHeight(s, "9H") <= frameRect_.Bottom - mapRect_.Bottom - penWidth_ - 1 &&
            hours * TextWidth(s, "99") <= bottomRect_.Right - frameRect_.Left) {
            timeFontSize_ = s;
            break;
        }
    }
    if (timeFontSize_ > labelFontSize_ || timeFontSize_ > bottomFontSize_)
        timeFontSize_ = std::max(labelFontSize_, bottomFontSize_);

    pixelsPerMinute_ = exchangeTime_.getMinuteOfPixel(mapRect_.Width());

    const TRect after[4] = {titleRect_, labelRect_, frameRect_, bottomRect_};
    return !std::equal(std::begin(before), std::end(before), std::begin(after));
}

double TRectMgr::IdvlPhasePrice(double price)
{
    if (OnFormatPhaseValue) {
        double value = price;
        bool handled = false;
        OnFormatPhaseValue(this, eventSymbol_, value, handled);
        if (handled)
            return value;
    }
    if (price == 0)
        return price;
    if (fprcSymbol1 &&
        (fprcSymbol1->decimals > 2 || fprcSymbol1->category == 702 || fprcSymbol1->category == 35 ||
         FundLikeCode(fprcSymbol1)))
        return price;
    const double step = PriceStep(price, useNewPriceUnit_);
    const double result = std::floor(price / step + 0.5) * step;
    return result == 0 ? 0.01 : result;
}

double TRectMgr::getRangePrice(SymbolPointer symbol, double price) const
{
    if (price == 0)
        return 0;
    if (fprcSymbol1 && fprcSymbol1->decimals > 2)
        return 0.001;
    if (symbol && FundLikeCode(symbol))
        return 0.05;
    if (symbol && symbol->category == 35)
        return price >= 1000 ? 5 : price >= 150 ? 1 : 0.05;
    if (symbol && symbol->category == 702)
        return price >= 50 ? 0.05 : 0.01;
    return PriceStep(price, useNewPriceUnit_);
}

int TRectMgr::get_map_addressX_by_time(int time) const
{
    const int count = exchangeTime_.get_count_after_start(time);
    if (count == -1)
        return -1;
    return mapRect_.Left + static_cast<int>(std::trunc(count * pixelsPerMinute_));
}

int TRectMgr::get_map_addressY_by_price(int top, int bottom, double price, double maximum, double minimum)
{
    price = std::min(price, maximum);
    if (maximum == minimum)
        return 0;
    const double v = (std::max(price, minimum) - minimum) * (bottom - top) / (maximum - minimum);
    if (!std::isfinite(v))
        return bottom;
    return bottom - static_cast<int>(std::trunc(std::clamp(v, -1e7, 1e7)));
}
