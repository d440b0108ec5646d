// How many orders a lot count goes out in: a securities order holds at most 499 lots, so 500 or
// more are cut into orders of 499 and the rest; other markets take the count in one order.
#pragma once

#include <cstdint>
#include <vector>

// Nothing for a count below 1.
std::vector<std::int32_t> SplitQuantity(std::int32_t lots, bool securities);
