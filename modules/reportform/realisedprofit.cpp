#include "modules/reportform/realisedprofit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void TRealisedBook::Open(const std::string& book, double quantity, double average)
{
    if (quantity == 0 || !std::isfinite(quantity) || !std::isfinite(average))
        return;
    openings_[book] = {quantity, average};
}

std::map<std::string, double> TRealisedBook::Realised() const
{
    std::vector<const TFill*> ordered;
    for (const TFill& f : fills_)
        ordered.push_back(&f);
    std::stable_sort(ordered.begin(), ordered.end(), [](const TFill* a, const TFill* b) { return a->Time < b->Time; });
    std::map<std::string, TOpening> held = openings_;
    std::map<std::string, double> realised;
    for (const TFill* f : ordered) {
        if (f->Quantity == 0 || !std::isfinite(f->Quantity) || !std::isfinite(f->Price))
            continue;
        TOpening& h = held[f->Book];
        double left = std::fabs(f->Quantity);
        const double side = f->Quantity > 0 ? 1 : -1;
        if (h.Quantity != 0 && (h.Quantity > 0) != (side > 0)) {
            // Against what is held: closes up to the held quantity at its cost.
            const double closed = std::min(left, std::fabs(h.Quantity));
            const double sign = h.Quantity > 0 ? 1 : -1;
            realised[f->Book] += (f->Price - h.Average) * closed * sign * f->PointValue;
            h.Quantity -= sign * closed;
            left -= closed;
            if (h.Quantity == 0)
                h.Average = 0;
        }
        if (left > 0) {
            // Opens (or adds to) a position on the fill's side.
            const double before = std::fabs(h.Quantity);
            h.Average = (h.Average * before + f->Price * left) / (before + left);
            h.Quantity += side * left;
        }
    }
    return realised;
}

bool FillPrice(const std::string& text, double& price)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == 'S' || text[at] == 'M' || text[at] == '+' || text[at] == ' '))
        ++at;
    if (at >= text.size())
        return false;
    const char* begin = text.c_str() + at;
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(value))
        return false;
    while (*end == ' ')
        ++end;
    if (*end != '\0')
        return false;
    price = value;
    return true;
}
