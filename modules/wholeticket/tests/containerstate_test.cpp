#include "modules/wholeticket/containerstate.h"

#include <gtest/gtest.h>

namespace containerstate_test {

} // namespace containerstate_test
