// The range-market button both order windows show on the futures and option tabs: its word goes
// into the active tab's price box. Each window names how the word goes in and what follows (the
// order form sends the order and gives the price box the focus back; the alert-order form stores
// its order only by OK).
#pragma once

#include <functional>

class TComponent;

namespace orderpanels {

// The range-market word of the price boxes.
inline constexpr const char RangeMarketWord[] = "範圍市價";

struct TMarketToLimitLinks {
    std::function<int()> ActiveTab; // 2 the futures tab, 3 the option tab
    // The word into the tab's price box; false when the tab takes none now.
    std::function<bool(int tab, const char* word)> PutWord;
    // After the word went in (may be empty).
    std::function<void(int tab)> WordPut;
};

class TMarketToLimitButton {
public:
    explicit TMarketToLimitButton(TMarketToLimitLinks links);

    void BtnMktToLmtClick(TComponent* sender);

private:
    TMarketToLimitLinks links_;
};

} // namespace orderpanels
