// Our stand-ins for the three tool libraries a quote board binds when it opens: Alarm (price
// alarms), LayoutKit (board layouts) and CellWright (cell painting). Each library exports only
// its own entry points (the build lists them); the board keeps the addresses for the menus that
// will call them and calls none of them yet, so every entry point here does nothing and answers 0.
#include <cstdint>

#define BOARDTOOL_API extern "C" __attribute__((visibility("default")))

BOARDTOOL_API std::intptr_t Execute() { return 0; }

// Alarm
BOARDTOOL_API std::intptr_t SetCallAlarmChangeEvent() { return 0; }
BOARDTOOL_API std::intptr_t CancelCallAlarmChangeEvent() { return 0; }
BOARDTOOL_API std::intptr_t ShowAlarmListForm() { return 0; }
BOARDTOOL_API std::intptr_t SetHDSymbol() { return 0; }

// CellWright
BOARDTOOL_API std::intptr_t RegistCellWright() { return 0; }
