// Every test starts here: an offscreen Qt application on this thread, which becomes the GUI
// thread of the message layer, the test kit's defaults, then the GoogleTest run.
#include "platform/ui/qtapplication.h"
#include "testsupport/testkit.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

int main(int argc, char** argv)
{
    // Listing the tests (CTest's test discovery) runs none and needs no application.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--gtest_list_tests") {
            ::testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS();
        }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    plat::QtApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    plat::test::InitTestKit();
    const int rc = RUN_ALL_TESTS();
    plat::test::ShutdownTestKit();
    return rc;
}
