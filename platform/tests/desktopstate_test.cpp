// The desktop's state as the log-in dialogs read it: which addresses a setting may open (never a
// program or a local file), the replaceable probes for Caps Lock and the network.
#include "platform/net/networkstate.h"
#include "platform/ui/desktopstate.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>
#include <vector>

namespace desktopstate_test {

TEST(DesktopStateUrls, OnlyWebAndMailAddressesAreOpened)
{
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.com/password", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/a?b=c", true},
        {"mailto:help@example.com", true},
        {"", false},
        {"example.com", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"C:\\Windows\\notepad.exe", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"http://", false},
        {"mailto:", false},
    };
    std::vector<std::string> opened;
    plat::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (const Case& c : cases) {
        EXPECT_EQ(c.openable, plat::IsOpenableUrl(c.url)) << c.url;
        const std::size_t before = opened.size();
        EXPECT_EQ(c.openable, plat::OpenUrl(c.url)) << c.url;
        EXPECT_EQ(before + (c.openable ? 1 : 0), opened.size()) << c.url;
    }
    plat::SetUrlOpener(nullptr);
}

TEST(DesktopStateProbes, ReplacedProbesAnswerAndEmptyOnesRestoreTheSystem)
{
    // Offscreen there is no X server to ask: Caps Lock reads as off.
    EXPECT_FALSE(plat::CapsLockOn());
    plat::SetCapsLockProbe([] { return true; });
    EXPECT_TRUE(plat::CapsLockOn());
    plat::SetCapsLockProbe(nullptr);
    EXPECT_FALSE(plat::CapsLockOn());

    const bool system = plat::IsNetworkUp();
    plat::SetNetworkProbe([&] { return !system; });
    EXPECT_EQ(!system, plat::IsNetworkUp());
    plat::SetNetworkProbe(nullptr);
    EXPECT_EQ(system, plat::IsNetworkUp());
}

// Qt's network information is a module the network library opens from its own folder on the
// first question: it must be built there, and answer.
TEST(DesktopStateProbes, QtsNetworkInformationModuleLiesBesideTheNetworkLibraryAndAnswers)
{
    Dl_info library{};
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&plat::AnyInterfaceUp), &library), 0);
    std::string path = library.dli_fname;
    ASSERT_NE(path.find("libvplatform_net"), std::string::npos) << path;
    path = path.substr(0, path.rfind('/') + 1) + "libvplatform_netinfo.so";
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_NE(module, nullptr) << ::dlerror();
    const auto query = reinterpret_cast<int (*)()>(::dlsym(module, "vantoro_network_reachability"));
    ASSERT_NE(query, nullptr);
    const int reachable = query();
    EXPECT_GE(reachable, -1);
    EXPECT_LE(reachable, 1);
}

} // namespace desktopstate_test
