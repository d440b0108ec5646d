// TFormBoardTable: the board category table, one per module. Column 0 holds the category
// captions (merged over a category's rows) and the other cells the category's items; a click on
// an item hands (category, item) to the select event and closes the table. The table keeps deep
// copies of the caller's items; losing the focus closes it and closing frees it.
#pragma once

#include "platform/ui/form.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QRadioButton;
class TAdvColumnGrid;
class TBoardTableItem;

class TFormBoardTable : public TForm {
public:
    explicit TFormBoardTable(TComponent* application);
    ~TFormBoardTable() override;

    // Shows the table with copies of the items; owner and spare are not used. The client area's
    // left edge is placed at left.
    void ShowTable(void* owner, void* currentRecord, int spare, bool showCodes, const std::string& caption,
                   const std::vector<TBoardTableItem*>& items, int left, int top);
    // Lays the items out in as many columns as the grid's width takes; without force nothing
    // happens while the column and row counts stay.
    void ArrangeGrid(bool force);
    void SortBy(int mode);

    // (category item, chosen item): the table's own copies, valid during the call.
    std::function<void(TBoardTableItem* category, TBoardTableItem* item)> OnSelect;

    TAdvColumnGrid* BoardGrid = nullptr;
    QWidget* PanelTop = nullptr;
    QRadioButton* RBtnSortBySymbol = nullptr;
    QRadioButton* RBtnSortByName = nullptr;

    int SortMode() const { return FSortMode; }
    int HoverCol() const { return FHoverCol; }
    int HoverRow() const { return FHoverRow; }
    // How often the grid was filled (for the layout's callers and tests).
    int ArrangeCount() const { return FArrangeCount; }
    const std::vector<std::unique_ptr<TBoardTableItem>>& Items() const { return FItems; }

    static constexpr int CellWidth = 180;
    static constexpr int CellHeight = 50;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void GridMouseMove(int x, int y);
    void GridMouseUp(int x, int y);
    std::string CellText(const TBoardTableItem& item) const;

    bool FShowCodes = false;
    int FSortMode = 0;
    int FHoverCol = -1;
    int FHoverRow = -1;
    void* FCurrentRecord = nullptr;
    std::vector<std::unique_ptr<TBoardTableItem>> FItems;
    int FArrangeCount = 0;
};

// The table of the module, or null; the form clears it when it goes.
// The one table of the module: the quote board exports it as _FormBoardTable (the module's
// definition wins over the library's weak one).
extern __attribute__((visibility("default"))) TFormBoardTable* FormBoardTable __asm__("_FormBoardTable");
