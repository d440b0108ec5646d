// A figure printed as "%.*f" prints it, fast: the quote wrappers and the option model print
// thousands of prices and figures a board refresh, each a short text.
#pragma once

#include <string>

// value with the given decimals as "%.*f" prints it ("%+.*f" when plusSign), and, when trimZeros
// and there are decimals, without the zeros after the point nor a point left last; into out.
void PrintFixed(std::string& out, double value, int decimals, bool trimZeros = false, bool plusSign = false);
