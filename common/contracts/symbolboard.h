// What passes between the symbol picker of the order tickets library and the outside symbol-list
// library SymbolBoard: the record the picker hands over with each list, and the entry points.
#pragma once

#include "platform/core/wintypes.h"

#include <cstddef>
#include <cstdint>

class TForm;

namespace records {
struct AccountPairRecord;
}

namespace symbolboard {

// Handed to SymbolBoard with each list and passed back with every pick. Three words, each as
// wide as a pointer, since they hold two window handles and the picker itself.
struct TReturnRecord {
    HWND CallingForm; // the order form that receives the pick
    HWND MessageWindow; // the picker's hidden window: message 18 there closes the picker
    void* Picker;
};
static_assert(sizeof(HWND) == sizeof(void*));
static_assert(sizeof(TReturnRecord) == 3 * sizeof(void*));
static_assert(offsetof(TReturnRecord, MessageWindow) == sizeof(void*));
static_assert(offsetof(TReturnRecord, Picker) == 2 * sizeof(void*));

// A pick: the symbol's value (a quote record of PriceLink's store, or 0) and the record above.
using TResultCallback = void (*)(std::intptr_t value, TReturnRecord* record);

// The list form's layout 3 is the board layout; every other layout is the plain list.
inline constexpr std::int32_t kBoardLayout = 3;
// Sent to the board list with the item to open first as the word parameter.
inline constexpr UINT kOpenItemMessage = 0x4C7;
// Closes the picker when it reaches the picker's hidden window.
inline constexpr UINT kQuitMessage = 18;

using TChildCreate = TForm* (*)(TForm* parent, std::int32_t listMode);
using TReflectorUse = void (*)(TForm* list, TResultCallback callback, std::int32_t layout, std::int32_t use,
                               TReturnRecord* record);
using TSetOrderActPair = void (*)(TForm* list, records::AccountPairRecord* pair);

} // namespace symbolboard
