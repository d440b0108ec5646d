// Tplot_tick: the price axis (three modes), the slave's scaling, and the mapping of prices to rows
// and rows to rainbow colours.
#include "components/paintboxex.h"
#include "components/plottick.h"

#include <algorithm>
#include <cmath>

double Tplot_tick::getSlavePrice(double price) const
{
    if (!fprcSymbol1 || !fprcSymbol2 || fprcSymbol2->refPrice == 0)
        return 0;
    if (slaveRatio_)
        return price / fprcSymbol2->refPrice * fprcSymbol1->refPrice;
    return price;
}

bool Tplot_tick::getPriceMaxMin(SymbolPointer symbol, double& maximum, double& minimum) const
{
    // An empty list has no range (it would widen the axis to its sentinels).
    const int count = TickCount(symbol);
    if (count == 0)
        return false;
    const TTickList& ticks = *symbol->ticks;
    // Trades are only ever appended: the range of a list grows from where the last scan ended.
    RangeScan* scan = nullptr;
    for (RangeScan& r : rangeScans_)
        if (r.mark.ticks == &ticks)
            scan = &r;
    if (!scan)
        scan = &rangeScans_[symbol == fprcSymbol1 ? 0 : 1];
    if (scan->mark.ticks != &ticks || scan->scanned > count || !(TickMark::Of(&ticks, scan->scanned) == scan->mark))
        *scan = RangeScan{TickMark{&ticks}};
    for (int i = scan->scanned; i < count; ++i) {
        const rec_tick& t = ticks[i];
        scan->maximum = std::max<double>(scan->maximum, t.price);
        scan->minimum = std::min<double>(scan->minimum, t.price);
        if (t.hasRange && t.upperPrice >= t.price && t.price >= t.lowerPrice) {
            scan->maximum = std::max<double>(scan->maximum, t.upperPrice);
            scan->minimum = std::min<double>(scan->minimum, t.lowerPrice);
        }
    }
    scan->scanned = count;
    scan->mark = TickMark::Of(&ticks, count);
    maximum = scan->maximum;
    minimum = scan->minimum;
    return true;
}

void Tplot_tick::getLeftThreePrice()
{
    if (!paintBox_ || (!fprcSymbol1 && !fprcSymbol2))
        return;
    const int savedMode = priceMode_;
    const SymbolPointer savedSlave = fprcSymbol2;
    struct Back {
        Tplot_tick& chart;
        int mode;
        SymbolPointer slave;
        ~Back()
        {
            chart.priceMode_ = mode;
            chart.fprcSymbol2 = slave;
        }
    } back{*this, savedMode, savedSlave};
    if (!showSlave_)
        fprcSymbol2 = nullptr;
    const SymbolPointer master = fprcSymbol1;
    const SymbolPointer slave = fprcSymbol2;
    if (!master && !slave)
        return;

    double maximum = 0;
    double minimum = 99999;
    double middle = 0;
    bool masterRange = false;
    double masterMax = 0;
    double masterMin = 0;
    auto widen = [&](double v) {
        maximum = std::max(maximum, v);
        minimum = std::min(minimum, v);
    };
    auto ticks = [&](SymbolPointer r) {
        double a = 0;
        double b = 0;
        if (!getPriceMaxMin(r, a, b))
            return;
        widen(a);
        widen(b);
        if (r == master) {
            masterRange = true;
            masterMax = a;
            masterMin = b;
        }
    };
    auto slaveTicks = [&](bool scaled) {
        double a = 0;
        double b = 0;
        // Without its reference price the slave cannot be scaled (it would pull the axis to 0).
        if (!getPriceMaxMin(slave, a, b) || (scaled && slave->refPrice == 0))
            return;
        widen(scaled ? getSlavePrice(a) : a);
        widen(scaled ? getSlavePrice(b) : b);
    };
    auto reference = [&](SymbolPointer r) {
        if (r->refPrice != 0)
            widen(r->refPrice);
    };
    auto day = [&](SymbolPointer r) {
        if (r->high != 0)
            maximum = std::max<double>(maximum, r->high);
        if (r->low != 0)
            minimum = std::min<double>(minimum, r->low);
    };
    auto middleIn = [&] {
        if (middle != 0)
            widen(middle);
    };
    auto middleOf = [&](SymbolPointer r) { middle = r->refPrice; };
    auto oneTickOut = [&](SymbolPointer r) {
        double up = maximum;
        bool handled = false;
        if (OnFormatNearPrice)
            OnFormatNearPrice(this, r, up, 1, handled);
        maximum = handled ? up : IdvlPhasePrice(maximum + getRangePrice(r, maximum));
        double down = minimum;
        handled = false;
        if (OnFormatNearPrice)
            OnFormatNearPrice(this, r, down, -1, handled);
        minimum = handled ? down : IdvlPhasePrice(minimum - getRangePrice(r, minimum));
        if (r->high != 0)
            maximum = std::min<double>(maximum, r->high);
        if (r->low != 0)
            minimum = std::max<double>(minimum, r->low);
        if (masterRange) {
            widen(masterMax);
            widen(masterMin);
        }
    };
    auto symmetric = [&](double centre) {
        const double d = std::max(std::fabs(maximum - centre), std::fabs(minimum - centre));
        maximum = centre + d;
        minimum = std::max(centre - d, 0.01);
    };

    // A day range this wide is no day range: mode 2 falls back to mode 1 for this call.
    if (priceMode_ == 2) {
        const SymbolPointer judged = master && slave ? slave : (master ? master : slave);
        if (judged->high - judged->low > 9000)
            priceMode_ = 1;
    }

    if (master && slave) {
        switch (priceMode_) {
        case 2:
            if (master->high != 0 && master->low != 0) {
                day(master);
                ticks(master);
            } else {
                ticks(master);
                slaveTicks(false);
                reference(master);
            }
            middleOf(master);
            break;
        case 3:
            ticks(master);
            slaveTicks(true);
            symmetric(master->refPrice);
            if (masterRange && master->high >= masterMax && master->low <= masterMin)
                oneTickOut(master);
            middleOf(master);
            break;
        default:
            if (slaveRatio_) {
                ticks(master);
                slaveTicks(true);
                middleOf(master);
                middleIn();
                oneTickOut(master);
            } else {
                ticks(master);
                reference(master);
                slaveTicks(false);
                reference(slave);
                middleOf(master);
                oneTickOut(master);
                slaveTicks(true);
            }
            break;
        }
    } else {
        const SymbolPointer r = master ? master : slave;
        switch (priceMode_) {
        case 2:
            if (r->high != 0 && r->low != 0) {
                day(r);
            } else {
                ticks(r);
                reference(r);
            }
            middleOf(r);
            break;
        case 3:
            middleOf(r);
            ticks(r);
            symmetric(middle);
            oneTickOut(r);
            break;
        default:
            ticks(r);
            reference(r);
            middleIn();
            oneTickOut(r);
            middleOf(r);
            break;
        }
    }
    priceMax_ = maximum;
    priceMin_ = minimum;
    priceMiddle_ = middle;
}

int Tplot_tick::lineRow(double price) const
{
    const int top = mapRect_.Top;
    const int bottom = priceAreaBottom_;
    const double maximum = priceMax_;
    const double minimum = priceMin_;
    if (price >= minimum && price <= maximum)
        return get_map_addressY_by_price(top, bottom, price, maximum, minimum);
    if (price > maximum) {
        const double mirror = maximum - (price - maximum);
        if (mirror >= minimum && mirror >= 0)
            return top - (get_map_addressY_by_price(top, bottom, mirror, maximum, minimum) - top);
        return top;
    }
    const double mirror = minimum + (minimum - price);
    if (mirror <= maximum && mirror >= 0)
        return bottom + (bottom - get_map_addressY_by_price(top, bottom, mirror, maximum, minimum));
    return bottom;
}

TColor Tplot_tick::getRainboColor(int row) const
{
    const int top = mapRect_.Top;
    const int bottom = priceAreaBottom_;
    if (row < top || row > bottom)
        return 0;
    const int b = get_map_addressY_by_price(top, bottom, priceMiddle_, priceMax_, priceMin_);
    const int e = std::max(std::abs(top - b), std::abs(bottom - b));
    if (row == b || e == 0)
        return static_cast<TColor>(RGB(255, 255, 0));
    const double x = 1.0 - std::abs(row - b) / static_cast<double>(e);
    if (row < b)
        return static_cast<TColor>(RGB(255, static_cast<int>(std::trunc(255 * x)), 0));
    const int f = static_cast<int>(std::trunc(380 * x));
    if (f < 126)
        return static_cast<TColor>(RGB(0, f + 130, 0));
    return static_cast<TColor>(RGB(f - 125, 255, 0));
}
