// Our stand-ins for two of the tool libraries a quote board binds when it opens: LayoutKit
// (board layouts) and CellWright (cell painting); the alarm library has a source of its own
// (alarm.cpp). Each library exports only its own entry points (the build lists them); the board
// keeps the addresses for the menus that will call them and calls none of them yet, so every
// entry point here does nothing and answers 0.
#include <cstdint>

#define BOARDTOOL_API extern "C" __attribute__((visibility("default")))

BOARDTOOL_API std::intptr_t Execute() { return 0; }

// CellWright
BOARDTOOL_API std::intptr_t RegistCellWright() { return 0; }
