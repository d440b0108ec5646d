// TRealisedBook: the day's positions from their fills in time order, by the holding's one cost
// rule (TMovingCost): each book (an account's symbol and holding kind) ends with what it holds,
// the cost of that, and what the day realised. Books may open with what was held before the day.
#pragma once

#include "common/orders/positionsummary.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TRealisedBook {
public:
    struct TFill {
        std::string Book;
        double Quantity = 0; // bought above 0, sold below
        double Price = 0;
        double PointValue = 1;
        std::int64_t Time = 0; // fills of one time keep the order they were added in
    };

    // What the book held before the day's fills: a signed quantity at its average cost.
    void Open(const std::string& book, double quantity, double average);
    void Add(const TFill& fill) { fills_.push_back(fill); }
    // Walks the fills in time order: every book with a fill or an opening.
    std::map<std::string, TMovingCost> Books() const;
    // The realised profit of every book where a fill closed something.
    std::map<std::string, double> Realised() const;

private:
    struct TOpening {
        double Quantity = 0;
        double Average = 0;
    };
    std::map<std::string, TOpening> openings_;
    std::vector<TFill> fills_;
};
