// The folder's tests link the kernel and the windows into one program, and the kernel shows the
// windows the program links (linkedwindows_test.cpp installs them): the kernel's window is a
// TFormQuoteCommand.
#pragma once

#include "quote/quotekernel.h"
#include "quote/windows/formquotecommand.h"

namespace quotetest {

inline TFormQuoteCommand* LogForm(const TQuoteKernel& kernel)
{
    return static_cast<TFormQuoteCommand*>(kernel.LogWindow());
}

} // namespace quotetest
