// TFormCateData: the rows a board shows as its window grows or shrinks, their height with the
// grid font, and the header buttons kept against the right edge.
#include "modules/tickerwall/formcatedata.h"

#include "platform/core/list.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include <QtWidgets/QHeaderView>

namespace bk = boardkind;

void TFormCateData::MDIChildResize()
{
    if (!created_ || !AdvColumnGrid1)
        return;
    TAdvColumnGrid* grid = AdvColumnGrid1;
    if (grid->RowHeights(0) < 1)
        return;
    // Rows as the kind wants them.
    if (IsTBoard()) {
        InitOptionColumnWidths(ShownColumns());
        LayoutOptionColumns(ShownColumns(), OptionSort);
        LayoutOptionChain();
    } else if (BoardKind == bk::OPTIONCHANGE1) {
        TList* shown = ShownColumns();
        const int columns = shown ? shown->Count() : 0;
        grid->SetRowCount(columns + 1);
        grid->AutoSizeRows(true, ColumnSpacing);
        ComboBox1Change();
        const int v = (height() - Panel1->Height()) / std::max(1, grid->RowHeights(0));
        grid->setFixedHeight(v * grid->RowHeights(0));
        ScrollBar1Visible = columns >= v;
    } else if (BoardKind == bk::TECHLINE) {
        // The chart window takes the whole form; nothing else is laid out.
        return;
    } else {
        int v = GridClientHeight() / grid->RowHeights(0);
        if (v < grid->RowCount())
            for (int r = std::max(v, 0); r < grid->RowCount(); ++r)
                grid->SetObjects(0, r, nullptr);
        if (v != grid->RowCount())
            grid->SetRowCount(std::max(v, 1));
        grid->AutoSizeRows(true, ColumnSpacing + 1);
        if (grid->RowHeights(0) >= 1) {
            v = GridClientHeight() / grid->RowHeights(0);
            if (v != grid->RowCount())
                grid->SetRowCount(std::max(v, 1));
            ScrollHelper.SetPageSize(std::max(v, 1) - 1);
            RefreshRows();
        }
    }
    // Rows as high as the font's tallest character. The strike board keeps one row a field: more
    // would stand empty below them.
    if (grid->RowCount() > 1 && BoardKind != bk::OPTIONCHANGE1) {
        const int h = grid->TextHeight("橡") + 3;
        if (grid->RowHeights(1) < h && !grid->Cells(0, 1).empty()) {
            for (int r = 0; r < grid->RowCount(); ++r)
                grid->SetRowHeights(r, h);
            const int fit = GridClientHeight() / h;
            if (fit != grid->RowCount()) {
                if (IsTBoard()) {
                    grid->SetRowHeights(0, h);
                    LayoutOptionChain();
                } else {
                    grid->SetRowCount(std::max(fit, 1));
                    for (int r = 0; r < grid->RowCount(); ++r)
                        grid->SetRowHeights(r, h);
                }
            }
        }
    }
    if (Global2 == 1)
        return;
    // The header buttons, right to left.
    const int panelWidth = Panel1->Width();
    SpeedButton2->SetLeft(panelWidth - 2 * SpeedButton2->Width());
    SpeedButton1->SetLeft(SpeedButton2->Left() - SpeedButton1->Width());
    SpeedButton5->SetLeft(SpeedButton1->Left() - SpeedButton5->Width());
    SpeedButton4->SetLeft(SpeedButton5->Left() - SpeedButton4->Width());
    Label1->SetLeft(SpeedButton4->Left() - Label1->Width());
    PlaceFuturesPairOnCategoryBar();
    Panel7Resize();
    Button7->SetLeft(Label1->Left() - Button7->Width());
    Button6->SetLeft(Button7->Left() - Button6->Width());
    btnFilter->SetLeft(Button7->Left() - btnFilter->Width());
    btnStoreSelf->SetLeft(btnFilter->Left() - btnStoreSelf->Width());
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBoxLevel1, ComboBox1, ComboBox2, SpeedButton2, SpeedButton1,
                                                      SpeedButton5, SpeedButton4, Button7, Button6, Button4})
        if (!w->isHidden())
            w->update();
}
