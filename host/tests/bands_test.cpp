// Tool-bar bands: MDIBand.ini read into loaded band libraries.
#include "host/catalogue/bands.h"

#include "platform/core/fileutils.h"
#include "platform/core/library.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace bands_test {

namespace {

// Test libraries come from the folder in VANTORO_TEST_LIBS. With the variable unset, getenv gives
// null, which must not reach std::string, so the current directory stands in.
std::string TestLibrary(const std::string& name)
{
    const char* folder = std::getenv("VANTORO_TEST_LIBS");
    return std::string(folder ? folder : ".") + "/" + name;
}

TEST(BandAgent, ReadsEveryBandWithAFileAndLoadsItAtOnce)
{
    plat::test::TempAppRoot root;
    ASSERT_TRUE(CopyFile(TestLibrary("svc_bandlib.so"), root.Path() + "MDIBand/svc_bandlib.so", FALSE));
    root.Write("svc_outside.so", "not a library");
    // Quote names a .dll and Clock an upper-case .so, yet both must resolve to the one
    // svc_bandlib.so copied above.
    root.Write("MDIBand/MDIBand.ini",
               "[Quote]\nFileName=svc_bandlib.dll\nDescription=Quote band\n"
               "[Clock]\nFileName=SVC_BANDLIB.so\n"
               "[Empty]\nDescription=nothing to load\n"
               "[Missing]\nFileName=nosuch.dll\n"
               "[Outside]\nFileName=..\\svc_outside.so\n");

    TBandAgent agent(root.Path());
    // Five sections make four bands, because Empty has no FileName. Valid indexes are 0 to 3, so 4
    // is the first one out of range.
    ASSERT_EQ(4, agent.GetBandCount());
    EXPECT_EQ(nullptr, agent.GetBand(4));
    EXPECT_EQ(nullptr, agent.FindBand("Empty"));

    TBandControl* quote = agent.FindBand("Quote");
    ASSERT_NE(nullptr, quote);
    EXPECT_EQ("Quote band", quote->Description);
    EXPECT_NE(0u, quote->Handle);
    EXPECT_NE(nullptr, quote->BandCreate);
    EXPECT_NE(nullptr, quote->ImportParam);
    EXPECT_EQ(nullptr, quote->BandRemove); // not exported: no stub
    EXPECT_EQ(nullptr, quote->ExportParam);

    TBandControl* clock = agent.GetBand(1);
    EXPECT_EQ("Clock", clock->Description); // the section name
    EXPECT_EQ(quote->Handle, clock->Handle); // one image, counted twice

    // A band whose library did not load keeps its place in the list, with a zero handle and null
    // entry points, so callers must check before calling.
    for (const char* name : {"Missing", "Outside"}) {
        TBandControl* band = agent.FindBand(name);
        ASSERT_NE(nullptr, band) << name;
        EXPECT_EQ(0u, band->Handle) << name;
        EXPECT_EQ(nullptr, band->BandCreate) << name;
    }

    // Another frame's list: the folder is set again and the libraries are loaded once more.
    TBandAgent second(root.Path());
    // Path() ends in a separator, so its last character is cut before "/MDIBand" is added;
    // otherwise the expected text would hold a double slash.
    EXPECT_EQ(root.Path().substr(0, root.Path().size() - 1) + "/MDIBand", second.FindBand("Quote")->BandFolder());
    EXPECT_EQ(quote->Handle, second.FindBand("Quote")->Handle);
    // The counter is fetched through the first agent's handle but raised through the second
    // agent's band. Reading 1 shows that both reach the same loaded image.
    auto created = reinterpret_cast<int (*)()>(GetProcAddress(quote->Handle, "SvcBandCreated"));
    ASSERT_NE(nullptr, created);
    second.FindBand("Quote")->BandCreate(nullptr, nullptr);
    EXPECT_EQ(1, created());
}

TEST(BandAgent, MissingListGivesNoBands)
{
    plat::test::TempAppRoot root;
    TBandAgent agent(root.Path());
    EXPECT_EQ(0, agent.GetBandCount());
    agent.SetFolder(""); // ignored
    EXPECT_EQ(root.Path(), agent.Folder());
}

} // namespace

} // namespace bands_test
