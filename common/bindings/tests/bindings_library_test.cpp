// The binding base and the wrappers that load their library themselves, run in the test
// program (which carries its own module-wide pointers, as any module does), against stand-in
// libraries laid in a temporary folder.
#include "common/bindings/libraryinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/scaletradeinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"

#include "platform/core/debugoutput.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bindings_library_test {

namespace fs = std::filesystem;

namespace {

std::string TestLibrary(const char* name)
{
    const char* folder = std::getenv("VANTORO_TEST_LIBS");
    return std::string(folder ? folder : "") + "/" + name;
}

std::string AppLibrary(const char* name)
{
    const char* root = std::getenv("VANTORO_APP_ROOT");
    return std::string(root ? root : "") + "/CommonLib/" + name;
}

class BindingFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vantoro_bindings_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        Root = pattern;
    }

    void TearDown() override
    {
        plat::SetAppRoot(std::string());
        std::error_code ignored;
        fs::remove_all(Root, ignored);
    }

    // Copies a library into root/folder under the given file name; returns its path.
    std::string Lay(const std::string& source, const std::string& folder, const std::string& file)
    {
        fs::create_directories(Root / folder);
        const fs::path target = Root / folder / file;
        fs::copy_file(source, target, fs::copy_options::overwrite_existing);
        return target.string();
    }

    std::string Folder(const std::string& folder) const { return (Root / folder).string(); }

    static bool Loaded(const std::string& path) { return GetModuleHandle(path.c_str()) != 0; }

    // The entry-point names looked up in vain, in order, from the loader's trace lines.
    static std::vector<std::string> MissedLookups(const plat::DebugCapture& capture)
    {
        std::vector<std::string> names;
        const std::string tag = "<GetProcAddress><";
        for (const std::string& line : capture.Lines()) {
            const auto at = line.find(tag);
            if (at != std::string::npos)
                names.push_back(line.substr(at + tag.size(), line.find('>', at + tag.size()) - at - tag.size()));
        }
        return names;
    }

    fs::path Root;
};

} // namespace

TEST_F(BindingFolder, ChooseLibraryFilePrefersTheNewerBuildBesideTheFile)
{
    const std::string plain = Lay(TestLibrary("stub_pricelink.so"), "Only", "PriceLink.so");
    Lay(TestLibrary("stub_pricelink.so"), "Both", "PriceLink.so");
    const std::string newer = Lay(TestLibrary("stub_pricelink.so"), "Both", "PriceLink3.so");
    // Folders with dots: the "3" goes before the file name's extension, not into the folder.
    const std::string dotted = Lay(TestLibrary("stub_pricelink.so"), "v1.2/Common.Lib", "PriceLink3.so");
    Lay(TestLibrary("stub_pricelink.so"), "v1.2/Common.Lib", "PriceLink.so");

    struct Case {
        std::string path;
        std::string expected;
    } cases[] = {
        {Folder("Only") + "/PriceLink.dll", plain},
        {Folder("Only") + "\\pricelink.DLL", plain},
        {Folder("Both") + "/PriceLink.dll", newer},
        {Folder("Both") + "/PriceLink.so", newer},
        {Folder("v1.2/Common.Lib") + "/PriceLink.dll", dotted},
        {"a.b", "a.b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ChooseLibraryFile(c.path)) << c.path;
}

TEST_F(BindingFolder, QuoteBindingResolvesEveryNameIntoItsOwnPointer)
{
    const std::string newer = Lay(TestLibrary("stub_pricelink.so"), "CommonLib", "PriceLink3.so");
    Lay(TestLibrary("stub_pricelink_partial.so"), "CommonLib", "PriceLink.so");
    TQuoteInterface quote(Folder("CommonLib"));
    ASSERT_NE(0u, quote.Handle());
    EXPECT_EQ(newer, plat::ModuleFileName(quote.Handle()));

    int bound = 0;
#define VN_CHECK(ret, name, params, args)                                                                              \
    EXPECT_EQ(reinterpret_cast<void*>(pricelink::name), GetProcAddress(quote.Handle(), #name)) << #name;               \
    bound += pricelink::name ? 1 : 0;
#define VN_LIST "common/bindings/pricelink_exports.def"
#define VN_EACH VN_CHECK
#include "common/bindings/bound.inc"
#undef VN_EACH
#undef VN_LIST
#undef VN_CHECK
    EXPECT_EQ(101, bound);
}

TEST_F(BindingFolder, MissingLibraryOrNameLeavesNullPointers)
{
    {
        TQuoteInterface quote(Folder("Nowhere"));
        EXPECT_EQ(0u, quote.Handle());
        EXPECT_EQ(nullptr, pricelink::SetParentHandle);
        EXPECT_EQ(nullptr, pricelink::GetHintConfig);
    }
    Lay(TestLibrary("stub_pricelink_partial.so"), "Old", "PriceLink.so");
    TQuoteInterface quote(Folder("Old"));
    ASSERT_NE(0u, quote.Handle());
    EXPECT_NE(nullptr, pricelink::SetParentHandle);
    EXPECT_NE(nullptr, pricelink::HasSymbols);
    EXPECT_NE(nullptr, pricelink::GetQuotePath);
    EXPECT_EQ(nullptr, pricelink::Execute);
    EXPECT_EQ(nullptr, pricelink::SymbolKey);
    EXPECT_EQ(nullptr, pricelink::GetHintConfig);
}

TEST_F(BindingFolder, EachInstanceHoldsItsOwnReference)
{
    const std::string file = Lay(TestLibrary("stub_pricelink.so"), "CommonLib", "PriceLink.so");
    auto first = std::make_unique<TQuoteInterface>(Folder("CommonLib"));
    auto second = std::make_unique<TQuoteInterface>(Folder("CommonLib"));
    EXPECT_EQ(first->Handle(), second->Handle());
    auto* execute = pricelink::Execute;

    first.reset();
    EXPECT_TRUE(Loaded(file));
    EXPECT_EQ(execute, pricelink::Execute);
    pricelink::Execute();

    // The last reference unmaps the library; its pointers are cleared rather than left dangling.
    second.reset();
    EXPECT_FALSE(Loaded(file));
    EXPECT_EQ(nullptr, pricelink::Execute);
}

TEST_F(BindingFolder, SetPathMovesOnlyToAnotherNonEmptyFolder)
{
    const std::string a = Lay(TestLibrary("stub_pricelink.so"), "A", "PriceLink.so");
    const std::string b = Lay(TestLibrary("stub_pricelink.so"), "B", "PriceLink.so");
    TQuoteInterface quote(Folder("A"));
    const HMODULE first = quote.Handle();
    ASSERT_NE(0u, first);

    quote.SetPath("");
    EXPECT_EQ(Folder("A"), quote.Folder());
    EXPECT_EQ(first, quote.Handle());

    quote.SetPath(Folder("A"));
    EXPECT_EQ(first, quote.Handle());
    EXPECT_EQ(GetProcAddress(first, "Execute"), reinterpret_cast<void*>(pricelink::Execute));

    // The base Load does nothing while a library is loaded, whatever the name.
    quote.TLibraryInterface::Load("Other.dll");
    EXPECT_EQ(first, quote.Handle());

    quote.SetPath(Folder("B"));
    EXPECT_FALSE(Loaded(a));
    EXPECT_EQ(b, plat::ModuleFileName(quote.Handle()));
    EXPECT_EQ(GetProcAddress(quote.Handle(), "Execute"), reinterpret_cast<void*>(pricelink::Execute));
}

TEST_F(BindingFolder, PlatformAndScaleTradeLoadFromTheProgramFolders)
{
    Lay(AppLibrary("DeskApi.so"), "CommonLib", "DeskApi.so");
    const std::string newer = Lay(AppLibrary("DeskApi.so"), "CommonLib", "DeskApi3.so");
    plat::SetAppRoot(Root.string());

    {
        TVantoroPlatform platform(Folder("Elsewhere"));
        EXPECT_EQ(Folder("CommonLib"), platform.Folder());
        ASSERT_NE(0u, platform.Handle());
        EXPECT_EQ(newer, plat::ModuleFileName(platform.Handle()));
        EXPECT_EQ(GetProcAddress(platform.Handle(), "SetBandItemStatus"),
                  reinterpret_cast<void*>(deskapi::SetBandItemStatus));
        EXPECT_NE(nullptr, deskapi::EnumBandItem);
        // No host has registered: DeskApi answers nothing, and the folder helper copes.
        EXPECT_EQ("", PlatformFolder(12));
    }
    EXPECT_EQ(nullptr, deskapi::GetVNTRPath);
    EXPECT_EQ("", PlatformFolder(12));

    {
        TScaleTradeInterface absent("");
        EXPECT_EQ(0u, absent.Handle());
        EXPECT_FALSE(TScaleTradeInterface::OpenNotice(nullptr, nullptr, nullptr));
        TScaleTradeInterface::CloseNotice(nullptr);
    }
    Lay(TestLibrary("stub_tierfill.so"), "CustomLib", "TierFill.so");
    TScaleTradeInterface scale(Folder("Anywhere"));
    EXPECT_EQ(Folder("CustomLib"), scale.Folder());
    ASSERT_NE(0u, scale.Handle());
    EXPECT_TRUE(TScaleTradeInterface::OpenNotice(nullptr, nullptr, nullptr));
    EXPECT_NE(nullptr, tierfill::ScaleCancel);
}

TEST_F(BindingFolder, LanguageBindingFromItsFolder)
{
    Lay(AppLibrary("TongueBox.so"), "CommonLib", "TongueBox.so");
    TTongueBoxInterface language(Folder("CommonLib"));
    ASSERT_NE(0u, language.Handle());
    EXPECT_NE(nullptr, tonguebox::OpenTongueBox);
    EXPECT_NE(nullptr, tonguebox::GetSector);
    EXPECT_EQ(GetProcAddress(language.Handle(), "GetString"), reinterpret_cast<void*>(tonguebox::GetString));
}

TEST_F(BindingFolder, EntryPointsAreLookedUpInTheirListOrder)
{
    Lay(TestLibrary("stub_empty.so"), "CommonLib", "DeskApi.so");
    Lay(TestLibrary("stub_empty.so"), "CommonLib", "BrokerLink.so");
    plat::SetAppRoot(Root.string());

    std::vector<std::string> deskapi, brokerlink;
    std::vector<std::string>* into = &deskapi;
#define VN_NAME(ret, name, params, args) into->push_back(#name);
#define VN_LIST "common/bindings/deskapi_exports.def"
#define VN_EACH VN_NAME
#include "common/bindings/bound.inc"
#undef VN_EACH
#undef VN_LIST
    deskapi.push_back("SetBandItemStatus"); // looked up a second time, last
    ASSERT_EQ(57u, deskapi.size());
    EXPECT_EQ("GetProcessStatus", deskapi.front());
    {
        plat::DebugCapture capture;
        TVantoroPlatform platform;
        ASSERT_NE(0u, platform.Handle());
        EXPECT_EQ(deskapi, MissedLookups(capture));
    }

    into = &brokerlink;
#define VN_LIST "common/bindings/brokerlink_exports.def"
#define VN_EACH VN_NAME
#include "common/bindings/bound.inc"
#undef VN_EACH
#undef VN_LIST
#undef VN_NAME
    ASSERT_EQ(117u, brokerlink.size());
    EXPECT_EQ("SetParentHandle", brokerlink.front());
    EXPECT_EQ("ListRiskAlarmTerm", brokerlink.back());
    plat::DebugCapture capture;
    TOrderInterface order(Folder("CommonLib"));
    ASSERT_NE(0u, order.Handle());
    EXPECT_EQ(brokerlink, MissedLookups(capture));
    EXPECT_EQ(nullptr, brokerlink::SetParentHandle);
}

} // namespace bindings_library_test
