/*
 * Makes one column on the heap, filled and zeroed, and returns a raw pointer that the receiver has
 * to free.
 */
#include "modules/tickerwall/boardcolumn.h"

#include "modules/tickerwall/shared/syncfield.h"
#include "modules/tickerwall/shared/tickerwalltitle.h"

#include <cstring>

TBoardColumn* NewBoardColumn(const char* boardName, const char* fieldKey, std::int32_t index)
{
    auto* column = new TBoardColumn;
    std::memset(column, 0, sizeof *column);
    CopyBoardText(column->BoardName, boardName ? boardName : "");
    CopyBoardText(column->FieldKey, fieldKey ? fieldKey : "");
    column->Index = index;
    // Searches with the stored text, so a key cut to fit is looked up as cut.
    column->Field = FindSymbolFieldByName(column->FieldKey);
    return column;
}
