// The clear button of both order windows: the active tab resets the items that the order set-up's
// bit set of its product family names. Each window reads the bit set its own way and hands over
// what it does before and after, as function objects.
#pragma once

#include <functional>

class TComponent;

namespace orderpanels {

class TProductTab;

struct TClearButtonLinks {
    // The click refused while the order link is off line, the window has said so (none: the
    // window clears off line too).
    std::function<bool()> RefusedOffLine;
    // The clear begins: the window's flags (none: nothing).
    std::function<void()> Starting;
    std::function<int()> ActivePage;
    // The bit set of a page's product family (0: no item to clear).
    std::function<int(int page)> Mask;
    // The window's clear button: a bit set of 0 is told only for a click of it.
    std::function<bool(const TComponent* sender)> IsClearButton;
    std::function<void()> RefuseNoMask;
    // The tab of a page (null for a page that is none).
    std::function<TProductTab*(int page)> Tab;
    // The clear ended, in every case once begun (none: nothing).
    std::function<void()> Finished;
};

class TClearButton {
public:
    explicit TClearButton(TClearButtonLinks links);

    // The clear button (or another control as sender, which says nothing for a bit set of 0).
    void BtnClearClick(TComponent* sender);

private:
    TClearButtonLinks links_;
};

} // namespace orderpanels
