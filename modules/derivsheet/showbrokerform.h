// TShowBrokerForm: the issuer picker "發行單位", a stay-on-top grid of the issuer names seven to
// a row; a click sends the chosen index to the warrant window (3054, lParam the index, 0 for
// "全部" and for an empty cell). It hides when it loses the focus or is closed.
#pragma once

#include "platform/ui/form.h"

#include <string>
#include <vector>

class TAdvColumnGrid;
class TAdvStringGrid;

class TShowBrokerForm : public TForm {
public:
    explicit TShowBrokerForm(TComponent* owner = nullptr);

    TAdvColumnGrid* AdvColumnGrid1 = nullptr;

    void SetItems(const std::vector<std::string>& list);
    void SetTarget(HWND window) { Target = window; }
    void SetPos(int left, int top) { move(left, top); }
    void AdvColumnGrid1MouseDown(int x, int y);

    int ContentWidth = 0;
    int ContentHeight = 0;
    std::vector<std::string> Items;
    HWND Target = 0;

private:
    void MDIChildCreate();
    void BuildGrid();
};
