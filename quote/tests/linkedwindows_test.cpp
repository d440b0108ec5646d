// The folder's tests link the kernel and the windows into one program: every test that shows the
// window through a kernel of its own uses the windows the program links (the kernel would look
// for PriceLinkWindows.so beside the program). A test that wants the link without its windows
// installs none for its duration.
#include "quote/quotewindows.h"

#include <gtest/gtest.h>

namespace linkedwindows_test {

class LinkedWindows : public ::testing::Environment {
public:
    void SetUp() override { quotewindows::InstallWindows(PriceLinkWindowTable(QuoteWindowTableVersion)); }
    void TearDown() override { quotewindows::InstallWindows(nullptr); }
};

const ::testing::Environment* const g_linkedWindows = ::testing::AddGlobalTestEnvironment(new LinkedWindows);

} // namespace linkedwindows_test
