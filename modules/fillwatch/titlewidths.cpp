/*
 * Widens a column when the longest line of its title, measured in the header's font plus the
 * padding, needs more room; no column is narrowed.
 */
#include "modules/fillwatch/titlewidths.h"

#include "platform/ui/advstringgrid.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QHeaderView>

#include <algorithm>

void WidenColumnsToTitles(TAdvStringGrid* grid, int padding)
{
    // Titles are read from row 0, so a grid without a fixed row has none.
    if (!grid || grid->FixedRows() < 1)
        return;
    const QFontMetrics metrics(grid->horizontalHeader()->font());
    for (int c = 0; c < grid->ColCount(); ++c) {
        int wanted = 0;
        for (const QString& line : QString::fromStdString(grid->Cells(c, 0)).split(QLatin1Char('\n')))
            wanted = std::max(wanted, metrics.horizontalAdvance(line) + padding);
        if (grid->ColWidths(c) < wanted)
            grid->SetColWidths(c, wanted);
    }
}
