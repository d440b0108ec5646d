// TBdContentForm: the board content list, a pop-up of fixed size listing symbols four to a row
// (the underlyings for which stock futures are issued). A double click on a symbol posts it to
// the owner (WM_USER + 15, the record as first parameter) and closes the pop-up; losing the
// focus closes it too, and closing frees it.
#pragma once

#include "platform/core/winmessages.h"
#include "platform/ui/form.h"

#include <memory>
#include <vector>

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

class TAdvColumnGrid;
class TSymbol;

// The message the owner receives with the chosen record.
inline constexpr UINT WM_BOARDCONTENTPICK = WM_USER + 15;

class TBdContentForm : public TForm {
public:
    explicit TBdContentForm(TForm* owner);
    ~TBdContentForm() override;

    // Fills the grid; an empty list closes the pop-up. The caller shows it afterwards.
    void ShowContents(const std::vector<records::TQuoteSymbolRecord*>& list);

    TAdvColumnGrid* AdvColumnGrid1 = nullptr;
    int HoverCol() const { return FHoverCol; }
    int HoverRow() const { return FHoverRow; }

    static constexpr int FormWidth = 880;
    static constexpr int FormHeight = 640;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void GridMouseMove(int x, int y);
    void GridDblClick(int col, int row);

    TForm* FOwnerForm = nullptr;
    std::unique_ptr<TSymbol> FReader;
    int FHoverCol = 0;
    int FHoverRow = 0;
};

// The open content list, or null; the form clears it when it goes.
extern TBdContentForm* BdContentForm;
