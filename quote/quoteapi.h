// PriceLink's exported entry points forward to the library's one kernel, made on the first call
// that needs it (MakeQuoteApiKernel, defined by the library's edge, pricelink.cpp) and destroyed
// when the library is unloaded. Without a kernel every entry point answers its neutral value (0,
// null, false; LoginServer 1); GetQuotePath and the field dictionary work anyway.
#pragma once

#include "common/records/quoterecords.h"

#include <memory>

class TQuoteKernel;

// Makes the library's kernel; null for none. The library defines it; a program that compiles the
// entry points on their own defines its own.
std::unique_ptr<TQuoteKernel> MakeQuoteApiKernel();

// Puts a kernel in place of the library's (null: none, and none is made).
void SetQuoteApiKernel(std::unique_ptr<TQuoteKernel> kernel);
// The kernel, if one was made or put in place; never makes one.
TQuoteKernel* QuoteApiKernel();
