// The order window's walk over a product tab's entries by Enter and the arrows: the key as a move,
// whether the window sits in the host's container, and the window's own steps a tab's walk ends
// in (the account box, the focus chain, the key record's result); and the panels' own keys in a
// tab's entry with the window's steps they lead to.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

class QWidget;
class TComponent;
class TEdit;

namespace orderpanels {

struct TKeyWalk {
    enum class TMove { Enter, Left, Up, Right, Down, Other };
    TMove Move = TMove::Other;
    // In the host's container some keys stay with it; the result of a key passed on differs.
    bool Hosted = false;
    std::function<void(std::intptr_t result)> SetResult;
    std::function<void()> FocusAccount;
    std::function<bool()> AccountHidden;
    std::function<bool(bool next)> FocusNextPrev;

    bool Enter() const { return Move == TMove::Enter; }
    bool Left() const { return Move == TMove::Left; }
    bool Up() const { return Move == TMove::Up; }
    bool Right() const { return Move == TMove::Right; }
    bool Down() const { return Move == TMove::Down; }
    // The key goes on to the control (in the container: to the container).
    void PassOn() const { SetResult(Hosted ? 0 : 1); }
    void Keep() const { SetResult(0); }
    // The key taken here: in the container it goes no further.
    void HostedResult() const { SetResult(Hosted ? 1 : 0); }

    static bool Usable(const QWidget* control);
    static void Focus(QWidget* control);
    // The first usable control of a list, else the fallback.
    static QWidget* FirstUsable(std::initializer_list<QWidget*> controls, QWidget* fallback);
};

// Enter, Right or Left in a tab's entry (the panels' own key handler): what the entry does is the
// tab's; the order, the focus chain and the quantity steps are the window's.
struct TPanelKey {
    TKeyWalk::TMove Move = TKeyWalk::TMove::Other;
    // The order set-up's condition mode 2 (the condition asked for last) and its mouse-only form.
    bool ConditionLast = false;
    bool ConditionMouseOnly = false;
    std::function<void(TComponent* sender)> Order;
    std::function<void(bool forward)> NextControl;
    std::function<void(TEdit* edit, char market)> DerivativeQuantityStep;
    std::function<void()> StockQuantityStep;

    bool Enter() const { return Move == TKeyWalk::TMove::Enter; }
    bool Right() const { return Move == TKeyWalk::TMove::Right; }
    bool Left() const { return Move == TKeyWalk::TMove::Left; }
};

} // namespace orderpanels
