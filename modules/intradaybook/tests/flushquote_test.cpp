#include "modules/intradaybook/flushquote.h"

#include <gtest/gtest.h>

namespace flushquote_test {
TEST(FlushQuotePlaceholder, Builds) { SUCCEED(); }
} // namespace flushquote_test
