// A test host loads two sample module libraries against stand-in service libraries laid in a
// temporary application root: the modules bind DeskApi first, then the server links from the
// folder the host reports, and the order-side libraries through the host's library loading.
#include "common/bindings/libraryinterface.h"
#include "common/contracts/hostservices.h"

#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bindings_modules_test {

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

std::string LoadLog()
{
    const char* log = std::getenv("VANTORO_TEST_LOAD_LOG");
    return log ? log : "";
}

// One loaded sample module and its entry points.
struct SampleModule {
    HMODULE Handle = 0;
    void (*Attach)() = nullptr;
    void (*Detach)() = nullptr;
    void* (*EntryPoint)(const char*, const char*) = nullptr;
    int (*BoundCount)(const char*) = nullptr;
    HMODULE (*BindingHandle)(const char*) = nullptr;
    bool (*Create)(const char*) = nullptr;
    void (*Destroy)(const char*) = nullptr;
    std::intptr_t (*Probe)(const char*) = nullptr;

    explicit SampleModule(const char* file)
    {
        Handle = LoadLibrary(TestLibrary(file).c_str());
        if (!Handle)
            return;
        Attach = reinterpret_cast<void (*)()>(GetProcAddress(Handle, "SampleAttach"));
        Detach = reinterpret_cast<void (*)()>(GetProcAddress(Handle, "SampleDetach"));
        EntryPoint = reinterpret_cast<void* (*)(const char*, const char*)>(GetProcAddress(Handle, "SampleEntryPoint"));
        BoundCount = reinterpret_cast<int (*)(const char*)>(GetProcAddress(Handle, "SampleBoundCount"));
        BindingHandle = reinterpret_cast<HMODULE (*)(const char*)>(GetProcAddress(Handle, "SampleHandle"));
        Create = reinterpret_cast<bool (*)(const char*)>(GetProcAddress(Handle, "SampleCreate"));
        Destroy = reinterpret_cast<void (*)(const char*)>(GetProcAddress(Handle, "SampleDestroy"));
        Probe = reinterpret_cast<std::intptr_t (*)(const char*)>(GetProcAddress(Handle, "SampleProbe"));
    }
    ~SampleModule()
    {
        if (Detach)
            Detach();
        FreeLibrary(Handle);
    }
    bool Ready() const
    {
        return Handle && Attach && Detach && EntryPoint && BoundCount && BindingHandle && Create && Destroy && Probe;
    }
};

class ModuleHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vantoro_modules_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        Root = pattern;
        fs::create_directories(Root / "CommonLib");
        fs::create_directories(Root / "CustomLib");
        plat::SetAppRoot(Root.string());
        setenv("VANTORO_TEST_LOAD_LOG", "", 1);
        Host = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) { return Answer(msg, w, l); });
    }

    void TearDown() override
    {
        if (RegisterDeskHost)
            RegisterDeskHost(0);
        FreeLibrary(DeskApi);
        DestroyWindow(Host);
        plat::SetAppRoot(std::string());
        std::error_code ignored;
        fs::remove_all(Root, ignored);
    }

    void Lay(const std::string& source, const char* file, const char* folder = "CommonLib")
    {
        fs::copy_file(source, Root / folder / file, fs::copy_options::overwrite_existing);
    }

    void LayServices()
    {
        Lay(AppLibrary("DeskApi.so"), "DeskApi.so");
        Lay(TestLibrary("stub_pricelink.so"), "PriceLink.so");
        Lay(TestLibrary("stub_brokerlink.so"), "BrokerLink.so");
    }

    // The host names its controller window to DeskApi, as the host does at start-up.
    void RegisterHost()
    {
        DeskApi = LoadLibraryFile((Root / "CommonLib" / "DeskApi.dll").string());
        ASSERT_NE(0u, DeskApi);
        RegisterDeskHost = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(DeskApi, "RegisterDeskHost"));
        ASSERT_NE(nullptr, RegisterDeskHost);
        RegisterDeskHost(Host);
    }

    LRESULT Answer(UINT msg, WPARAM, LPARAM l)
    {
        Messages.push_back(msg);
        if (msg == deskapi::VNTR_FOLDER) {
            setenv("VANTORO_TEST_LOAD_LOG", (LoadLog() + "Folder" + std::to_string(l) + ";").c_str(), 1);
            std::string folder = plat::AppFolder(static_cast<int>(l));
            if (!folder.empty())
                folder.pop_back();
            FolderText = folder;
            return reinterpret_cast<LRESULT>(FolderText.c_str());
        }
        if (msg == deskapi::VNTR_LOADLIBRARY) {
            const std::string path = reinterpret_cast<const char*>(l);
            LoadRequests.push_back(fs::path(path).filename().string());
            return static_cast<LRESULT>(LoadLibraryFile(path));
        }
        return 0;
    }

    std::string File(HMODULE module) const { return fs::path(plat::ModuleFileName(module)).filename().string(); }

    fs::path Root;
    HWND Host = 0;
    HMODULE DeskApi = 0;
    HWND (*RegisterDeskHost)(HWND) = nullptr;
    std::string FolderText;
    std::vector<UINT> Messages;
    std::vector<std::string> LoadRequests;
};

} // namespace

TEST_F(ModuleHost, AttachBindsPlatformThenQuoteThenOrderFromTheReportedFolder)
{
    LayServices();
    RegisterHost();
    SampleModule a("SampleModuleA.so");
    ASSERT_TRUE(a.Ready());
    a.Attach();
    EXPECT_EQ("Folder12;PriceLink;BrokerLink;", LoadLog());
    EXPECT_EQ(56, a.BoundCount("DeskApi"));
    EXPECT_EQ(101, a.BoundCount("PriceLink"));
    EXPECT_EQ(117, a.BoundCount("BrokerLink"));
    // BrokerLink exports four more names than the common wrapper binds.
    EXPECT_EQ(nullptr, a.EntryPoint("BrokerLink", "DisconnectEx"));
    EXPECT_EQ(GetProcAddress(a.BindingHandle("BrokerLink"), "ListRiskAlarmTerm"),
              a.EntryPoint("BrokerLink", "ListRiskAlarmTerm"));
}

TEST_F(ModuleHost, TwoModulesKeepTheirOwnPointersOverOneLibraryInstance)
{
    LayServices();
    Lay(TestLibrary("stub_pricelink.so"), "PriceLink3.so");
    RegisterHost();
    SampleModule a("SampleModuleA.so");
    SampleModule b("SampleModuleB.so");
    ASSERT_TRUE(a.Ready() && b.Ready());
    a.Attach();
    b.Attach();

    // Both bind the newer build, the same mapped file, and reach the one object behind it.
    EXPECT_EQ("PriceLink3.so", File(a.BindingHandle("PriceLink")));
    EXPECT_EQ(a.BindingHandle("PriceLink"), b.BindingHandle("PriceLink"));
    EXPECT_EQ(a.EntryPoint("PriceLink", "Execute"), b.EntryPoint("PriceLink", "Execute"));
    EXPECT_NE(-1, a.Probe("PriceLink.ThisPointer"));
    EXPECT_EQ(a.Probe("PriceLink.ThisPointer"), b.Probe("PriceLink.ThisPointer"));
    EXPECT_EQ("PriceLink;BrokerLink;", LoadLog().substr(LoadLog().find("PriceLink")).substr(0, 21));

    // Module A lets go of PriceLink: its own pointers are gone, module B's are untouched.
    a.Destroy("PriceLink");
    EXPECT_EQ(0, a.BoundCount("PriceLink"));
    EXPECT_EQ(-1, a.Probe("PriceLink.Execute"));
    EXPECT_EQ(101, b.BoundCount("PriceLink"));
    EXPECT_EQ(1, b.Probe("PriceLink.Execute"));
}

TEST_F(ModuleHost, MissingLibrariesAndNamesLeaveNullPointersAndCallsAreSkipped)
{
    Lay(AppLibrary("DeskApi.so"), "DeskApi.so");
    Lay(TestLibrary("stub_pricelink_partial.so"), "PriceLink.so");
    RegisterHost();
    SampleModule a("SampleModuleA.so");
    ASSERT_TRUE(a.Ready());
    a.Attach();

    EXPECT_EQ(3, a.BoundCount("PriceLink"));
    EXPECT_EQ(-1, a.Probe("PriceLink.Execute"));
    EXPECT_EQ(0, a.Probe("PriceLink.HasSymbols"));
    EXPECT_EQ(0u, a.BindingHandle("BrokerLink"));
    EXPECT_EQ(0, a.BoundCount("BrokerLink"));
    EXPECT_EQ(-1, a.Probe("BrokerLink.ThisPointer"));

    // Scale trading enabled without TierFill: the binding exists, nothing is called.
    ASSERT_TRUE(a.Create("TierFill"));
    EXPECT_EQ(0u, a.BindingHandle("TierFill"));
    EXPECT_EQ(-1, a.Probe("TierFill.OpenNotice"));

    // BookKeep and TicketPrefs missing: the host is asked, nothing is bound, the receiver is not
    // called; the forwarders answer empty values.
    ASSERT_TRUE(a.Create("BookKeep"));
    ASSERT_TRUE(a.Create("TicketPrefs"));
    EXPECT_EQ(0, a.BoundCount("BookKeep"));
    EXPECT_EQ(0, a.Probe("BookKeep.GetNowValue"));
    EXPECT_EQ(0, a.Probe("BookKeep.GetOrderSetupValues"));
    EXPECT_EQ(-1, a.Probe("TicketPrefs.GetIntValue"));
    EXPECT_EQ((std::vector<std::string>{"BookKeep.dll", "TicketPrefs.dll"}), LoadRequests);

    // TicketKit absent: not even a load request.
    ASSERT_TRUE(a.Create("TicketKit"));
    EXPECT_EQ(0u, a.BindingHandle("TicketKit"));
    EXPECT_EQ(2u, LoadRequests.size());
}

TEST_F(ModuleHost, WithoutHostOrDeskApiAttachBindsNothingAndDoesNotCrash)
{
    LayServices();
    {
        // DeskApi present but no host registered: no folder, so no server link is loaded.
        SampleModule a("SampleModuleA.so");
        ASSERT_TRUE(a.Ready());
        a.Attach();
        EXPECT_EQ(56, a.BoundCount("DeskApi"));
        EXPECT_EQ(0u, a.BindingHandle("PriceLink"));
        EXPECT_EQ(0, a.BoundCount("BrokerLink"));
        EXPECT_TRUE(a.Create("BookKeep"));
        EXPECT_TRUE(a.Create("TicketKit"));
    }
    fs::remove(Root / "CommonLib" / "DeskApi.so");
    SampleModule b("SampleModuleB.so");
    ASSERT_TRUE(b.Ready());
    b.Attach();
    EXPECT_EQ(0, b.BoundCount("DeskApi"));
    EXPECT_EQ(0, b.BoundCount("PriceLink"));
    EXPECT_EQ("", LoadLog());
}

TEST_F(ModuleHost, OrderSideBindingsLoadThroughTheHost)
{
    LayServices();
    Lay(TestLibrary("stub_bookkeep.so"), "BookKeep.so");
    Lay(TestLibrary("stub_ticketprefs.so"), "TicketPrefs.so");
    Lay(TestLibrary("stub_ticketkit.so"), "TicketKit.so");
    RegisterHost();
    SampleModule a("SampleModuleA.so");
    SampleModule b("SampleModuleB.so");
    ASSERT_TRUE(a.Ready() && b.Ready());
    a.Attach();
    b.Attach();
    LoadRequests.clear();

    ASSERT_TRUE(a.Create("BookKeep"));
    ASSERT_TRUE(a.Create("TicketPrefs"));
    ASSERT_TRUE(a.Create("TicketKit"));
    ASSERT_TRUE(b.Create("TicketPrefs"));
    EXPECT_EQ((std::vector<std::string>{"BookKeep.dll", "TicketPrefs.dll", "TicketKit.dll", "TicketPrefs.dll"}),
              LoadRequests);
    // Two of the 243 names are not exported by BookKeep and stay null.
    EXPECT_EQ(241, a.BoundCount("BookKeep"));
    EXPECT_EQ(nullptr, a.EntryPoint("BookKeep", "SetFormPtr"));
    EXPECT_EQ(nullptr, a.EntryPoint("BookKeep", "TransStatusB"));
    EXPECT_EQ(19, a.BoundCount("TicketPrefs"));
    EXPECT_EQ(9, a.BoundCount("TicketKit"));
    EXPECT_EQ(1, a.Probe("BookKeep.GetNowValue"));
    EXPECT_EQ(1, a.Probe("TicketPrefs.GetIntValue"));

    // Each binding holds its own reference: TicketPrefs stays loaded for module B.
    const std::string prefs = plat::ModuleFileName(a.BindingHandle("TicketPrefs"));
    a.Destroy("TicketPrefs");
    EXPECT_EQ(0, a.BoundCount("TicketPrefs"));
    EXPECT_NE(0u, GetModuleHandle(prefs.c_str()));
    EXPECT_EQ(1, b.Probe("TicketPrefs.GetIntValue"));
    b.Destroy("TicketPrefs");
    EXPECT_EQ(0u, GetModuleHandle(prefs.c_str()));
}

} // namespace bindings_modules_test
