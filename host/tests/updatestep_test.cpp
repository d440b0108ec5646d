// The host's update step and registry set-up: when a download is due, the folder name from the
// quote log-in record, the registry items applied once in file order (and only under the
// product's own key), and the controller's step at the tray command, followed at once by the
// set-up a delivery brings.
#include "host/tests/hosttestkit.h"
#include "host/tests/pyini.h"

#include "common/records/quoterecords.h"
#include "host/base/langtext.h"
#include "host/services/filemover.h"
#include "host/services/registrysetup.h"
#include "host/services/updatewindow.h"
#include "platform/core/fileutils.h"
#include "platform/core/syserror.h"
#include "platform/core/meminifile.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QTimer>
#include <QtGui/QAction>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace updatestep_test {

using hosttest::ControllerScope;
using hosttest::HostRoot;
using hosttest::LibraryControl;
using hosttest::PyIni;

namespace {

TEST(UpdateStepRules, DueOnlyForAFinishedNewDownload)
{
    plat::test::TempAppRoot root;
    struct Case {
        const char* current;
        const char* updated;
        bool due;
    };
    const Case cases[] = {
        {"[common]\nstatus=Finish Download\nxtime=20261217\n", "[common]\nxtime=20261201\n", true},
        {"[common]\nstatus=Finish Download\nxtime=20261217\n", nullptr, true},
        // The same download again.
        {"[common]\nstatus=Finish Download\nxtime=20261217\n", "[common]\nxtime=20261217\n", false},
        // "0" never installs, whatever the status.
        {"[common]\nstatus=Finish Download\nxtime=0\n", "[common]\nxtime=5\n", false},
        {"[common]\nstatus=Finish Download\n", nullptr, false},
        {"[common]\nstatus=Downloading\nxtime=20261217\n", nullptr, false},
        {"[common]\nstatus=finish download\nxtime=20261217\n", nullptr, false},
        {nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        DeleteFile(root.Path() + "cur.ini");
        DeleteFile(root.Path() + "upd.ini");
        if (c.current)
            root.Write("cur.ini", c.current);
        if (c.updated)
            root.Write("upd.ini", c.updated);
        EXPECT_EQ(UpdateIsDue(root.Path() + "cur.ini", root.Path() + "upd.ini"), c.due)
            << (c.current ? c.current : "-") << " / " << (c.updated ? c.updated : "-");
    }
}

TEST(UpdateStepRules, FolderNameIsSoftwareThenCompanyAndOnePlainName)
{
    auto name = [](const char* software, const char* company) {
        records::TQuoteLoginRecord record{};
        std::memcpy(record.Software, software, std::min(std::strlen(software), sizeof record.Software));
        std::memcpy(record.Company, company, std::min(std::strlen(company), sizeof record.Company));
        return UpdateFolderName(reinterpret_cast<const char*>(&record));
    };
    EXPECT_EQ(name("VQ", "9800"), "VQ9800");
    // Full-width fields without their terminating zero stay inside the record.
    EXPECT_EQ(name("ABCDEFGH", "0123456789"), "ABCDEFGH0123456789");
    EXPECT_EQ(name("", "9800"), "");
    EXPECT_EQ(name("VQ", ""), "");
    EXPECT_EQ(name("..", "/x"), "");
    EXPECT_EQ(name("a\\", "b"), "");
    EXPECT_EQ(name(".", "."), "");
    EXPECT_EQ(UpdateFolderName(nullptr), "");
}

// The product's own key in the machine's registry file.
const std::string Own = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zyl System\\KVTR";

class RegistrySetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The user's registry file lives under the test's own root.
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        FHadConfig = previous != nullptr;
        FConfig = previous ? previous : "";
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
    }
    void TearDown() override
    {
        if (FHadConfig)
            setenv("XDG_CONFIG_HOME", FConfig.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    PyIni Machine() const { return PyIni(root.Path() + "System/Registry.ini"); }

    HostRoot root;
    bool FHadConfig = false;
    std::string FConfig;
};

TEST_F(RegistrySetupTest, NewerItemsApplyInFileOrderAndOnlyUnderTheProductKey)
{
    root.Write("System/RegistrySetup.ini",
               "[UpdateVersion]\nA=3\nB=1\nC=5\nD=4\nE=6\nF=x\n"
               "[A]\nRoot=HKEY_LOCAL_MACHINE\nPath=SOFTWARE\\Zyl System\\KVTR\nDataType=String\nKey=Mode\nValue=first\n"
               "[B]\nRoot=HKEY_LOCAL_MACHINE\nPath=SOFTWARE\\Zyl System\\KVTR\nDataType=String\nKey=Old\nValue=no\n"
               "[C]\nRoot=HKEY_LOCAL_MACHINE\nPath=SOFTWARE\\Zyl System\\KVTR\\Sub\nDataType=Integer\nKey=Count\n"
               "Value=abc\n"
               // Another product's key and a path that climbs out are refused; the numbers count.
               "[D]\nRoot=HKEY_LOCAL_MACHINE\nPath=SOFTWARE\\Other\nDataType=String\nKey=Mode\nValue=evil\n"
               "[E]\nRoot=HKEY_LOCAL_MACHINE\nPath=SOFTWARE\\Zyl System\\KVTR\\..\\..\\Other\nDataType=String\n"
               "Key=Mode\nValue=evil\n");
    std::int32_t highest = 0;
    const auto items = CollectRegistryItems(root.Path() + "System/RegistrySetup.ini", 2, highest);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].Value, "first");
    EXPECT_EQ(items[1].Key, "Count");
    EXPECT_EQ(items[2].Value, "evil");
    EXPECT_EQ(highest, 6);
    EXPECT_EQ(WriteRegistryItems(items, "KVTR"), 2);
    const PyIni machine = Machine();
    EXPECT_EQ(machine.Value(Own, "Mode"), "first");
    EXPECT_EQ(machine.Value(Own + "\\Sub", "Count"), "0") << "a number that is not one writes 0";
    EXPECT_FALSE(machine.Value(Own, "Old"));
    EXPECT_FALSE(machine.Value("HKEY_LOCAL_MACHINE\\SOFTWARE\\Other", "Mode"));

    // The current user's hive under the same key; the other roots, an empty value and an
    // unknown type write nothing.
    const std::vector<TRegSetupItem> more = {
        {"HKEY_CURRENT_USER", "SOFTWARE\\Zyl System\\KVTR", "Integer", "Seen", "42"},
        {"HKEY_CLASSES_ROOT", "SOFTWARE\\Zyl System\\KVTR", "String", "Mode", "evil"},
        {"HKEY_USERS", "SOFTWARE\\Zyl System\\KVTR", "String", "Mode", "evil"},
        {"HKEY_LOCAL_MACHINE", "SOFTWARE\\Zyl System\\KVTR", "String", "Empty", ""},
        {"HKEY_LOCAL_MACHINE", "SOFTWARE\\Zyl System\\KVTR", "Binary", "Blob", "00"},
    };
    EXPECT_EQ(WriteRegistryItems(more, "KVTR"), 1);
    EXPECT_EQ(PyIni(root.Path() + "userconfig/vantoro/registry.ini")
                  .Value("HKEY_CURRENT_USER\\SOFTWARE\\Zyl System\\KVTR", "Seen"),
              "42");
    const PyIni after = Machine();
    EXPECT_FALSE(after.Value(Own, "Blob"));
    EXPECT_FALSE(after.Value(Own, "Empty"));
}

// The controller's step, driven through its tray command with the stand-in quote link.
class UpdateStepTest : public RegistrySetupTest {
protected:
    void SetUp() override
    {
        RegistrySetupTest::SetUp();
        root.InstallLinks();
        root.InstallLanguage();
    }
    static std::string Sha256(const std::string& bytes)
    {
        return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
    }
    plat::test::MessageBoxRecorder boxes;
};

TEST_F(UpdateStepTest, TrayCommandInstallsTheDownloadOnceThenAppliesItsRegistrySetup)
{
    const std::string setup = "[UpdateVersion]\nShow=7\n[Show]\nRoot=HKEY_LOCAL_MACHINE\n"
                              "Path=SOFTWARE\\Zyl System\\KVTR\nDataType=Integer\nKey=ShowNews\nValue=1\n";
    root.Write("Update/VQ9800/System/RegistrySetup.ini", setup);
    root.Write("Update/VQ9800/Graphics/Logo.png", "new logo");
    root.Write("Graphics/Logo.png", "old logo");
    root.Write("Update/VQ9800/CurrentFiles.ini",
               "[common]\nstatus=Finish Download\nxtime=20261217103000\ncname=Vantoro\nversion=1.2.3.4\n"
               "[System\\RegistrySetup.ini]\nsha256=" +
                   Sha256(setup) + "\n[Graphics\\Logo.png]\nsha256=" + Sha256("new logo") + "\n");
    LibraryControl quote(root.Path() + "CommonLib/PriceLink.so");
    ControllerScope controller;
    ASSERT_TRUE(controller->StartError().empty()) << controller->StartError();
    controller->LastUpdateVersion = 3;

    // Before a quote log-in there is no folder name: nothing happens.
    controller->MoveFilesClick();
    EXPECT_EQ(root.Read("Graphics/Logo.png"), "old logo");

    quote.Get<void (*)(const char*, const char*)>("StubQuoteSetLogin")("VQ", "9800");
    std::vector<std::string> lines;
    controller->MoveFilesClick();
    EXPECT_EQ(root.Read("Graphics/Logo.png"), "new logo");
    EXPECT_EQ(root.Read("Backup/VQ9800/Graphics/Logo.png"), "old logo");
    EXPECT_EQ(root.Read("System/RegistrySetup.ini"), setup);
    // The delivered set-up took effect at once.
    EXPECT_EQ(controller->LastUpdateVersion, 7);
    const PyIni machine = Machine();
    EXPECT_EQ(machine.Value(Own, "ShowNews"), "1");
    EXPECT_EQ(machine.Value(Own, "Version"), "1.2.3.4");
    EXPECT_EQ(PyIni(root.Path() + "Update/VQ9800/UpdatedFiles.ini").Value("common", "xtime"), "20261217103000");
    // The progress window was hidden and emptied.
    ASSERT_NE(UpdateWindow(), nullptr);
    EXPECT_FALSE(UpdateWindow()->isVisible());
    EXPECT_EQ(UpdateWindow()->Counter(), 1);

    // The same download is not installed twice.
    root.Write("Graphics/Logo.png", "changed since");
    root.Write("Update/VQ9800/Graphics/Logo.png", "new logo");
    controller->MoveFilesClick();
    EXPECT_EQ(root.Read("Graphics/Logo.png"), "changed since");
}

TEST_F(UpdateStepTest, TheCloseInstallsAndTheRunIsNotEnteredTwice)
{
    root.Write("Update/VQ9800/a.dat", "A");
    root.Write("Update/VQ9800/b.dat", "B");
    root.Write("Update/VQ9800/CurrentFiles.ini",
               "[common]\nstatus=Finish Download\nxtime=7\n[a.dat]\nsha256=" + Sha256("A") +
                   "\n[b.dat]\nsha256=" + Sha256("B") + "\n");
    LibraryControl quote(root.Path() + "CommonLib/PriceLink.so");
    quote.Get<void (*)(const char*, const char*)>("StubQuoteSetLogin")("VQ", "9800");
    {
        ControllerScope controller;
        ASSERT_TRUE(controller->StartError().empty()) << controller->StartError();
        // The mover runs the application's messages between files: a second request that
        // arrives meanwhile (here a timer standing for a tray click or the close) does nothing.
        bool fired = false;
        QTimer::singleShot(0, [&] {
            fired = true;
            controller->MoveFilesClick();
        });
        const int asked = quote.Calls("StubQuoteCalls", "QuoteAccountInfo");
        controller->MoveFilesClick();
        EXPECT_TRUE(fired);
        EXPECT_EQ(quote.Calls("StubQuoteCalls", "QuoteAccountInfo"), asked + 1);
        EXPECT_EQ(root.Read("a.dat"), "A");
        EXPECT_EQ(root.Read("b.dat"), "B");

        // A new download waits for the close.
        root.Write("Update/VQ9800/a.dat", "A2");
        root.Write("Update/VQ9800/CurrentFiles.ini",
                   "[common]\nstatus=Finish Download\nxtime=8\n[a.dat]\nsha256=" + Sha256("A2") + "\n");
        EXPECT_EQ(root.Read("a.dat"), "A");
    }
    EXPECT_EQ(root.Read("a.dat"), "A2");
    EXPECT_EQ(root.Read("Backup/VQ9800/a.dat"), "A");
    quote.Get<void (*)(const char*, const char*)>("StubQuoteSetLogin")(nullptr, nullptr);
}

TEST_F(UpdateStepTest, ReportLinesCarryTheKindTheEntryAndTheSystemMessage)
{
    ControllerScope controller;
    ASSERT_TRUE(controller->StartError().empty()) << controller->StartError();
    HideUpdateWindow();
    controller->ReportMovedFile(nullptr, "a.dll", filemoved::Installed, 0);
    controller->ReportMovedFile(nullptr, "gone.dll", filemoved::Installed, ERROR_FILE_NOT_FOUND);
    controller->ReportMovedFile(nullptr, "b.dll", filemoved::BackedUp, ERROR_ACCESS_DENIED);
    controller->ReportMovedFile(nullptr, "c.dll", filemoved::Cancelled, ERROR_REQUEST_ABORTED);
    controller->ReportMovedFile(nullptr, "d.dll", 9, ERROR_INVALID_DATA);
    ASSERT_NE(UpdateWindow(), nullptr);
    EXPECT_EQ(UpdateWindow()->Text(),
              "(001) " + LangText(34069) + "a.dll - OK.\n(002) " + LangText(34065) +
                  "b.dll - Error : " + SysErrorMessage(ERROR_ACCESS_DENIED) + "\n(003) " + LangText(34071) +
                  "c.dll - Error : " + SysErrorMessage(ERROR_REQUEST_ABORTED) + "\n(004) " + LangText(34070) +
                  "d.dll - Error : " + SysErrorMessage(ERROR_INVALID_DATA));
    HideUpdateWindow();
}

} // namespace

} // namespace updatestep_test
