/*
 * Replays the stored openings and fills through one TMovingCost per book on each call, keeping no
 * computed result, so an answer reflects what was added up to then.
 */
#include "modules/reportform/realisedprofit.h"

#include <algorithm>
#include <cmath>

void TRealisedBook::Open(const std::string& book, double quantity, double average)
{
    // A zero quantity leaves an earlier opening of the book in place.
    if (quantity == 0 || !std::isfinite(quantity) || !std::isfinite(average))
        return;
    openings_[book] = {quantity, average};
}

std::map<std::string, TMovingCost> TRealisedBook::Books() const
{
    std::vector<const TFill*> ordered;
    for (const TFill& f : fills_)
        ordered.push_back(&f);
    std::stable_sort(ordered.begin(), ordered.end(), [](const TFill* a, const TFill* b) { return a->Time < b->Time; });
    std::map<std::string, TMovingCost> books;
    // Openings go in first, so the day's fills close against the held cost.
    for (const auto& [book, opening] : openings_)
        books[book].Open(opening.Quantity, opening.Average);
    for (const TFill* f : ordered)
        books[f->Book].Add(f->Quantity, f->Price, f->PointValue);
    return books;
}

std::map<std::string, double> TRealisedBook::Realised() const
{
    std::map<std::string, double> realised;
    for (const auto& [book, cost] : Books())
        if (cost.Closed())
            realised[book] = cost.Realised();
    return realised;
}
