// Serial numbers on a pinned clock: counters within a second, the stamp of day 31 23:59:59, the
// wait of the 1001st number, and the installation prefix with its settings file.
#include "order/brokerlink/serialnumber.h"

#include "testsupport/ownfolders.h"
#include "testsupport/pythonini.h"
#include "testsupport/testkit.h"

#include "platform/core/datetime.h"
#include "platform/core/meminifile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace serialnumber_test {

namespace {

using plat::ClearFixedNow;
using plat::SetFixedNow;

struct PinnedNow {
    explicit PinnedNow(TDateTime t) { SetFixedNow(t); }
    ~PinnedNow() { ClearFixedNow(); }
};

std::string Folder(const char* name)
{
    // The program's own folder, gone when it ends however it ends.
    static const plat::test::OwnFolder parent(std::filesystem::temp_directory_path().string(), "vn-serial");
    const auto dir = std::filesystem::path(parent.Path()) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

TAdapterInfo Adapters(std::initializer_list<unsigned char> last)
{
    TAdapterInfo info;
    std::vector<TAdapterInfo::TAdapter> list;
    for (unsigned char b : last) {
        TAdapterInfo::TAdapter a;
        a.Name = "eth" + std::to_string(list.size());
        a.Description = a.Name;
        a.Type = TAdapterInfo::KindEthernet;
        const unsigned char address[6] = {0x02, 0, 0, 0, 0, b};
        std::copy(address, address + 6, a.Address);
        list.push_back(a);
    }
    info.Replace(list, 0);
    return info;
}

TEST(SerialNumbers, CountersStampsAndTheThousandthWait)
{
    PinnedNow pin(EncodeDateTime(2024, 1, 31, 23, 59, 59, 0));
    EXPECT_EQ(TSerialNumber::TimeStamp(Now()), "VNxx");
    const TAdapterInfo adapters = Adapters({0x11});
    TSerialNumber serial(Folder("count"), &adapters);
    EXPECT_EQ(serial.Prefix().size(), 6u);
    EXPECT_EQ(serial.StartStamp(), "Nxx");
    const std::string first = serial.Next();
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(first, serial.Prefix() + "Nxx" + "VNxx" + "000");
    EXPECT_EQ(serial.Next().substr(13), "001");
    for (int i = 2; i < 1000; ++i)
        serial.Next();
    // The 1001st number of the second waits until the second changes.
    std::atomic<bool> done{false};
    std::string waited;
    std::thread t([&] {
        waited = serial.Next();
        done = true;
    });
    EXPECT_FALSE(done.load());
    SetFixedNow(EncodeDateTime(2024, 2, 1, 0, 0, 0, 0));
    t.join();
    EXPECT_EQ(waited.substr(9), "1000000");
}

TEST(SerialNumbers, PrefixKeptUntilTheFolderOrTheAdapterChanges)
{
    PinnedNow pin(EncodeDateTime(2024, 3, 5, 9, 30, 15, 0));
    const std::string folder = Folder("prefix");
    const TAdapterInfo two = Adapters({0x11, 0x22});
    std::string prefix;
    {
        TSerialNumber serial(folder, &two);
        prefix = serial.Prefix();
        EXPECT_EQ(serial.HardwareAddress(), "02:00:00:00:00:22"); // the last adapter with an address
    }
    TMemIniFile ini(folder + "/SerialNumber.ini");
    EXPECT_EQ(ini.ReadString("SerialNumber", "PrefixNumber", ""), prefix);
    EXPECT_EQ(ini.ReadString("SerialNumber", "InstallPath", ""), folder);
    EXPECT_EQ(ini.ReadString("02:00:00:00:00:22", "Type", ""), "MIB_IF_TYPE_ETHERNET");
    EXPECT_EQ(ini.ReadString("02:00:00:00:00:22", "AdapterName", ""), "eth1");
    // The file as another reader of INI files sees it.
    const plat::test::PythonIni python(folder + "/SerialNumber.ini");
    const std::vector<std::string> read = {
        python.Value("SerialNumber", "PrefixNumber"), python.Value("SerialNumber", "InstallPath"),
        python.Value("SerialNumber", "MacAddress"), python.Value("02:00:00:00:00:22", "Type")};
    EXPECT_EQ(read, (std::vector<std::string>{prefix, folder, "02:00:00:00:00:22", "MIB_IF_TYPE_ETHERNET"}));

    SetFixedNow(EncodeDateTime(2024, 3, 5, 10, 0, 0, 0));
    {
        TSerialNumber again(folder, &two);
        EXPECT_EQ(again.Prefix(), prefix); // nothing changed: the file is kept
    }
    // The adapter left: a new prefix for the remaining one.
    const TAdapterInfo one = Adapters({0x11});
    {
        TSerialNumber moved(folder, &one);
        EXPECT_NE(moved.Prefix(), prefix);
        EXPECT_EQ(moved.HardwareAddress(), "02:00:00:00:00:11");
    }
    // A moved folder remakes the prefix and keeps the stored address.
    const std::string other = Folder("prefix2");
    std::filesystem::copy_file(folder + "/SerialNumber.ini", other + "/SerialNumber.ini");
    SetFixedNow(EncodeDateTime(2024, 3, 5, 11, 0, 0, 0));
    TSerialNumber copy(other, &one);
    EXPECT_EQ(copy.InstallPath(), other);
    EXPECT_EQ(copy.HardwareAddress(), "02:00:00:00:00:11");
    EXPECT_EQ(copy.Prefix().substr(3), "B00");

    // No adapter at all: a pseudo address that is fixed for the library.
    TAdapterInfo none;
    none.Replace({}, 1);
    TSerialNumber bare(Folder("bare"), &none);
    EXPECT_EQ(bare.HardwareAddress().substr(0, 12), "56:4E:54:52:");
}

TEST(SerialNumbers, SystemAdaptersAreListed)
{
    const TAdapterInfo info;
    EXPECT_EQ(info.Result(), 0);
    bool loopback = false;
    for (int i = 0; i < info.Count(); ++i)
        loopback = loopback || info.Get(i)->Type == TAdapterInfo::KindLoopback;
    EXPECT_TRUE(loopback);
    EXPECT_EQ(info.Get(info.Count()), nullptr);
}

} // namespace

} // namespace serialnumber_test
