// TRealisedBook: the day's realised profit of positions, from their fills in time order. Each book
// (an account's symbol and holding kind) keeps a signed quantity at its average cost; a fill on
// the other side closes what it can against that cost and realises (price - cost) x quantity x
// the point value (1 for shares), a fill on the same side (or beyond what was held) opens at its
// price and moves the average. Books may open with what was held before the day.
#pragma once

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
    // Walks the fills in time order; the realised profit of every book that has one.
    std::map<std::string, double> Realised() const;

private:
    struct TOpening {
        double Quantity = 0;
        double Average = 0;
    };
    std::map<std::string, TOpening> openings_;
    std::vector<TFill> fills_;
};

// The price of a fill's text: a leading price mark (S, M, + or blank) and trailing blanks go;
// false for a text that holds no number.
bool FillPrice(const std::string& text, double& price);
