// The order window's walk over a product tab's entries by Enter and the arrows: the key as a move,
// whether the window sits in the host's container, and the window's own steps a tab's walk ends
// in (the account box, the focus chain, the key record's result).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

class QWidget;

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

} // namespace orderpanels
