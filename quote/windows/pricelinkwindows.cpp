// PriceLinkWindows.so: PriceLink's windows behind the table of quote/quotewindows.h.
#include "common/bindings/bindingmacros.h"
#include "platform/ui/form.h"
#include "quote/quotewindows.h"
#include "quote/windows/formquotecommand.h"

#include <QtCore/QCoreApplication>

namespace {

// The pointer must be one that CreateConsole returned and DestroyConsole has not yet taken, as
// nothing here checks it.
TFormQuoteCommand* Console(void* console)
{
    return static_cast<TFormQuoteCommand*>(console);
}

void* CreateConsole(const TQuoteConsoleCalls* calls, int left, int top, int width, int height)
{
    // Widgets need a QApplication, and Qt aborts the process when one is made without it, so a
    // process with none, or with a bare QCoreApplication, gets null.
    if (!QCoreApplication::instance() || !QCoreApplication::instance()->inherits("QApplication"))
        return nullptr;
    TFormQuoteCommand* form = CreateForm<TFormQuoteCommand>(calls);
    form->SetBounds(left, top, width, height);
    return form;
}

HWND ConsoleHandle(void* console)
{
    return Console(console)->Handle();
}

void ShowConsole(void* console)
{
    Console(console)->Show();
}

void ConsoleBounds(void* console, std::int32_t* bounds)
{
    // Fills four values with edges, not a size: left 100 and width 300 give bounds[2] = 400.
    const TRect r = Console(console)->BoundsRect();
    bounds[0] = r.Left;
    bounds[1] = r.Top;
    bounds[2] = r.Right;
    bounds[3] = r.Bottom;
}

void DestroyConsole(void* console)
{
    // Must come before the delete, so that the kernel is not told of an end it caused itself.
    Console(console)->DetachFromKernel();
    delete Console(console);
}

void QueueSentFrame(void* console, std::int32_t kind, const std::uint8_t* bytes, std::int32_t length)
{
    Console(console)->QueueSentFrame(kind, bytes, length);
}

// Filled by position, so the order must follow the fields of TQuoteWindowTable.
const TQuoteWindowTable g_table = {CreateConsole, ConsoleHandle,  ShowConsole,
                                   ConsoleBounds, DestroyConsole, QueueSentFrame};

} // namespace

VN_MODULE_API const TQuoteWindowTable* PriceLinkWindowTable(std::uint32_t version)
{
    return version == QuoteWindowTableVersion ? &g_table : nullptr;
}
