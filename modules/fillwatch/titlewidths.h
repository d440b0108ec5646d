// The report grids size their columns by the cells' texts; FillWatch's grids also keep every
// column at least as wide as the longest line of its title, so that no title is cut.
#pragma once

class TAdvStringGrid;

void WidenColumnsToTitles(TAdvStringGrid* grid, int padding);
