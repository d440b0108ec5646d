// PriceLink's exported entry points forward to one kernel, set by the library when it is
// loaded and cleared when it is unloaded. Without a kernel every entry point answers its neutral
// value (0, null, false; LoginServer 1); GetQuotePath and the field dictionary work anyway.
#pragma once

#include "common/records/quoterecords.h"

class TQuoteKernel;

void SetQuoteApiKernel(TQuoteKernel* kernel);
TQuoteKernel* QuoteApiKernel();
