/*
 * Peels off 499 while 500 or more remain, so 1,000 securities lots become 499, 499 and 2.
 */
#include "modules/ladderpro/splitquantity.h"

std::vector<std::int32_t> SplitQuantity(std::int32_t lots, bool securities)
{
    std::vector<std::int32_t> parts;
    if (lots <= 0)
        return parts;
    while (securities && lots >= 500) {
        parts.push_back(499);
        lots -= 499;
    }
    parts.push_back(lots);
    return parts;
}
