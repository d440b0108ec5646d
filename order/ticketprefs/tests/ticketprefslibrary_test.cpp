// TicketPrefs.so as the modules meet it: loaded through DeskApi and a test host from the
// CommonLib folder, exactly the names of its export list, one repository shared by two modules,
// and the common library's readers answering from OrdConfig.ini.
#include "testsupport/elfsymbols.h"
#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/orderconfig.h"
#include "common/orders/orderconfigcover.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/forms/orderlayoutcover.h"
#include "common/forms/ordersetupcfgcover.h"
#include "common/bindings/vantoroplatform.h"

#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <elf.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ticketprefslibrary_test {

namespace fs = std::filesystem;

using plat::test::DefinedDynamicSymbols;

namespace {

std::string TestLibrary(const char* name)
{
    const char* folder = std::getenv("VANTORO_TEST_LIBS");
    return std::string(folder ? folder : "") + "/" + name;
}

// A test host answering DeskApi's folder, root and library questions over a fixture root that
// holds DeskApi.so and the real TicketPrefs.so.
class TicketPrefsLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/DeskApi.so"));
        ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/TicketPrefs.so"));
        Host = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM, LPARAM l) { return Answer(msg, l); });
        DeskApi = LoadLibrary((Root.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_NE(0u, DeskApi);
        RegisterDeskHost = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(DeskApi, "RegisterDeskHost"));
        ASSERT_NE(nullptr, RegisterDeskHost);
        RegisterDeskHost(Host);
        Platform = std::make_unique<TVantoroPlatform>();
    }

    void TearDown() override
    {
        Platform.reset();
        if (RegisterDeskHost)
            RegisterDeskHost(0);
        FreeLibrary(DeskApi);
        DestroyWindow(Host);
    }

    LRESULT Answer(UINT msg, LPARAM l)
    {
        if (msg == deskapi::VNTR_FOLDER) {
            Folder = plat::AppFolder(static_cast<int>(l));
            if (!Folder.empty())
                Folder.pop_back();
            return reinterpret_cast<LRESULT>(Folder.c_str());
        }
        if (msg == deskapi::VNTR_ROOTFOLDER)
            return reinterpret_cast<LRESULT>(Root.Path().c_str());
        if (msg == deskapi::VNTR_LOADLIBRARY)
            return static_cast<LRESULT>(LoadLibrary(reinterpret_cast<const char*>(l)));
        return 0;
    }

    void WriteSettings(const char* name, const char* text)
    {
        Root.Write(std::string("CommonLib/OrderInitialSetup/") + name, text);
    }

    plat::test::TempAppRoot Root;
    HWND Host = 0;
    HMODULE DeskApi = 0;
    HWND (*RegisterDeskHost)(HWND) = nullptr;
    std::unique_ptr<TVantoroPlatform> Platform;
    std::string Folder;
};

TEST_F(TicketPrefsLibrary, ExportsExactlyTheNamesOfItsList)
{
    std::set<std::string> listed;
#define VN_NAME(ret, name, params, args) listed.insert(#name);
#define VN_LIST "common/bindings/ticketprefs_exports.def"
#define VN_EACH VN_NAME
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST
#undef VN_NAME
    EXPECT_EQ(19u, listed.size());
    EXPECT_EQ(listed, DefinedDynamicSymbols(Root.Path() + "CommonLib/TicketPrefs.so"));
}

TEST_F(TicketPrefsLibrary, TwoModulesShareOneRepository)
{
    WriteSettings("OrdConfig.ini", "[Property]\nHintType=2\n");
    struct Module {
        HMODULE handle = 0;
        TSectionTable* (*open)(int) = nullptr;
        void (*write)(const char*, const char*, const char*, TSectionTable*) = nullptr;
        const char* (*read)(const char*, const char*, TSectionTable*) = nullptr;
        void (*close)() = nullptr;
    };
    Module modules[2];
    const char* files[2] = {"prefs_module_a.so", "prefs_module_b.so"};
    for (int i = 0; i < 2; ++i) {
        Module& m = modules[i];
        m.handle = LoadLibrary(TestLibrary(files[i]).c_str());
        ASSERT_NE(0u, m.handle) << files[i];
        m.open = reinterpret_cast<decltype(m.open)>(GetProcAddress(m.handle, "PrefsModuleOpen"));
        m.write = reinterpret_cast<decltype(m.write)>(GetProcAddress(m.handle, "PrefsModuleWrite"));
        m.read = reinterpret_cast<decltype(m.read)>(GetProcAddress(m.handle, "PrefsModuleRead"));
        m.close = reinterpret_cast<decltype(m.close)>(GetProcAddress(m.handle, "PrefsModuleClose"));
        ASSERT_TRUE(m.open && m.write && m.read && m.close);
    }
    TSectionTable* a = modules[0].open(1);
    TSectionTable* b = modules[1].open(1);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(a, b);
    EXPECT_STREQ("2", modules[1].read("Property", "HintType", b));
    modules[0].write("Property", "HintType", "5", a);
    EXPECT_STREQ("5", modules[1].read("Property", "HintType", b));
    modules[1].write("System", "BrokerName", "共用", b);
    EXPECT_STREQ("共用", modules[0].read("System", "BrokerName", a));

    for (Module& m : modules) {
        m.close();
        FreeLibrary(m.handle);
    }
    // The last binding gone, the repository went unsaved.
    const std::string file = Root.Read("CommonLib/OrderInitialSetup/OrdConfig.ini");
    EXPECT_NE(std::string::npos, file.find("HintType=2")) << file;
    EXPECT_EQ(std::string::npos, file.find("BrokerName")) << file;
    // Loaded again, the library makes a new repository from the files.
    TOrderConfigInterface again;
    TSectionTable* table = nullptr;
    again.GetIniFileListPtr(1, &table);
    EXPECT_EQ(2, again.GetIntValue("Property", "HintType", 0, table));
}

TEST_F(TicketPrefsLibrary, TheReadersAnswerFromTheSettingsFiles)
{
    WriteSettings("OrdConfig_d.ini", "[Property]\nHintType=1\nShowOCTPO=0\n[System]\nBrokerName=Palvenor\n");
    WriteSettings("OrdConfig.ini", "[Property]\nHintType=2\nBatchOptionMode=1\n");
    WriteSettings("SetupCfg.ini", "[APLAYOUT]\nTabSheetShow3=1\n");
    {
        COrderCfgTypeCover order(1);
        EXPECT_EQ(2, order.GetHintType());
        EXPECT_FALSE(order.GetShowOCTPO()) << "merged from the defaults";
        COrderLayoutCover layout(0);
        EXPECT_TRUE(layout.GetBatchOptionMode());
        COrderSetupCfgCover setup(2);
        EXPECT_TRUE(setup.GetTabSheetShow(2));
        EXPECT_FALSE(setup.GetTabSheetShow(3));
    }
    const std::string merged = Root.Read("CommonLib/OrderInitialSetup/OrdConfig.ini");
    EXPECT_NE(std::string::npos, merged.find("BrokerName=Palvenor"));
}

TEST_F(TicketPrefsLibrary, TheRepositoryKeepsTheRootAndTheColourRecord)
{
    TOrderConfigInterface prefs;
    ASSERT_NE(0u, prefs.Handle());
    KMWCOLOR* colors = prefs.GetKMWCOLORPtr();
    ASSERT_NE(nullptr, colors);
    EXPECT_EQ(0, colors->Slots[61]);
    colors->Slots[3] = 0x00FF00;
    EXPECT_EQ(colors, prefs.GetKMWCOLORPtr());
    EXPECT_EQ(0x00FF00, prefs.GetKMWCOLORPtr()->Slots[3]);
    ASSERT_NE(nullptr, ticketprefs::GetOrderRootPath);
    EXPECT_STREQ(Root.Path().c_str(), ticketprefs::GetOrderRootPath());
    EXPECT_TRUE(fs::is_directory(Root.Path() + "CommonLib/OrderInitialSetup"));
}

} // namespace

} // namespace ticketprefslibrary_test
