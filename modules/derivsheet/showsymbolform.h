// TShowSymbolForm: the underlying picker "有發行權證的標的個股", a stay-on-top grid of the
// underlyings that have warrants, five to a row in aqua, the one under the mouse in red; a click
// sends the entry's index to the warrant window (3056). It hides when it loses the focus, is
// closed or gets 4453.
#pragma once

#include "platform/ui/colors.h"
#include "platform/ui/form.h"

#include <vector>

class TAdvColumnGrid;
struct TDefineItem;

class TShowSymbolForm : public TForm {
public:
    explicit TShowSymbolForm(TComponent* owner = nullptr);

    TAdvColumnGrid* AdvColumnGrid1 = nullptr;

    void SetList(const std::vector<TDefineItem*>& list) { Entries = list; }
    void SetTarget(HWND window) { Target = window; }
    void SetPos(int left, int top) { move(left, top); }
    void AdvColumnGrid1MouseMove(int x, int y);
    void AdvColumnGrid1ClickCell(int row, int col);
    // The text a cell shows for an underlying's name.
    static std::string CellText(const std::string& name);

    TColor HoverColor = clRed;
    TColor NormalColor = clAqua;
    std::vector<TDefineItem*> Entries;
    HWND Target = 0;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void FormCreate();
};
