// The row of the order form's code tables (TOrderProductLists' tables), which its lists' items
// point at.
#pragma once

// A code table row: the code an order carries and the name a list shows; a row whose code
// starts with a zero byte ends its table. List items keep a pointer to their row.
struct TCodeRow {
    char Code[30];
    char Name[32];
};
static_assert(sizeof(TCodeRow) == 62, "a 30-byte code and a 32-byte name");
