// Our stand-ins for two of the tool libraries a quote board binds when it opens: LayoutKit
// (the self-edited board's editor, layoutkit.cpp) and CellWright (the column editor); the alarm
// library has a source of its own (alarm.cpp). Each library exports only its own entry points (the build lists
// them). The entries keep nothing the caller owns: each call is written to a log as text (the
// launch texts as they came, the column list's size and whether a change handler and a form came
// with it), which BoardToolCallsForTest hands to tests.
#include "platform/core/list.h"

#include <cstdint>
#include <mutex>
#include <string>

#define BOARDTOOL_API extern "C" __attribute__((visibility("default")))

namespace {

std::mutex g_mutex;
std::string g_log;
std::string g_last;

void Log(const std::string& line)
{
    std::lock_guard lock(g_mutex);
    g_log += line + "\n";
}

std::string Text(const char* text)
{
    return text ? std::string(text) : std::string("(null)");
}

} // namespace

// The self-edited board's group editor, in LayoutKit only (layoutkit.cpp): false when the launch
// text names no group the boards' file holds.
__attribute__((weak)) bool EditSelfBoardGroup(const std::string& launch);

// Execute(application, owner, first text, second text): LayoutKit opens its group editor on the
// group the launch text names; CellWright's column editor is not built.
BOARDTOOL_API std::intptr_t Execute(void* application, void* owner, const char* first, const char* second)
{
    Log(std::string("Execute(") + (application ? "app" : "0") + ", " + (owner ? "owner" : "0") + ", " + Text(first) +
        ", " + Text(second) + ")");
    if (EditSelfBoardGroup && first)
        return EditSelfBoardGroup(first) ? 1 : 0;
    return 0;
}

// CellWright: the column list to edit, the handler that takes the edited list back, the form.
BOARDTOOL_API std::intptr_t RegistCellWright(TList* columns, void* edited, void* form)
{
    Log("RegistCellWright(" + std::to_string(columns ? columns->Count() : -1) + ", " + (edited ? "handler" : "0") +
        ", " + (form ? "form" : "0") + ")");
    return 0;
}

// Tests: the calls logged so far, one a line (valid until the next call); clear empties the log.
BOARDTOOL_API const char* BoardToolCallsForTest(bool clear)
{
    std::lock_guard lock(g_mutex);
    g_last = g_log;
    if (clear)
        g_log.clear();
    return g_last.c_str();
}
