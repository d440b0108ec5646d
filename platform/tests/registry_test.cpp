#include "platform/core/registry.h"

#include "platform/core/atomicfile.h"
#include "platform/core/folders.h"
#include "platform/core/stringlist.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace registry_test {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Items(const TStrings& list)
{
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i)
        items.push_back(list[i]);
    return items;
}

// A temporary application root and user configuration folder.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/plat-registry-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            oldConfig_ = old;
        setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
        plat::SetAppRoot(dir_ + "/app");
    }
    void TearDown() override
    {
        plat::SetAppRoot("");
        oldConfig_ ? setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(dir_);
    }
    std::string UserFile() const { return dir_ + "/config/vantoro/registry.ini"; }
    std::string MachineFile() const { return dir_ + "/app/System/Registry.ini"; }

    std::string dir_;
    std::optional<std::string> oldConfig_;
};

TEST_F(RegistryTest, RootsMapToTheUserAndInstallationFiles)
{
    EXPECT_EQ(plat::RegistryFile(HKEY_CURRENT_USER), UserFile());
    EXPECT_EQ(plat::RegistryFile(HKEY_USERS), UserFile());
    EXPECT_EQ(plat::RegistryFile(HKEY_LOCAL_MACHINE), MachineFile());
    EXPECT_EQ(plat::RegistryFile(HKEY_CLASSES_ROOT), MachineFile());
    EXPECT_EQ(plat::RegistryFile(0x80000005), "");

    TRegistry reg;
    EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Zyl System\\Zyl", true));
    reg.WriteString("Title", "下單系統");
    reg.WriteString("Version", "2.1.0.5");
    // The write is in the file at once, readable as a plain INI file.
    const std::string text = plat::ReadWholeFile(MachineFile()).value_or("");
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Zyl System\\Zyl]"), std::string::npos) << text;
    EXPECT_NE(text.find("Title=下單系統"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(UserFile()));

    // Another object, and another spelling of the key, see the same values.
    TRegistry other(KEY_READ);
    other.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(other.OpenKeyReadOnly("\\software\\ZYL SYSTEM\\zyl\\"));
    EXPECT_EQ(other.ReadString("title"), "下單系統");
    EXPECT_EQ(other.ReadString("Missing"), "");
    other.SetRootKey(HKEY_CURRENT_USER);
    EXPECT_FALSE(other.KeyExists("SOFTWARE\\Zyl System\\Zyl"));
}

TEST_F(RegistryTest, KeysOpenRelativeOrFromTheRootAndExistThroughTheirSubkeys)
{
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey("Software\\Forms", false));
    EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\Forms"));
    ASSERT_TRUE(reg.OpenKey("Software\\Forms\\Main", true));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Forms\\Main");
    reg.WriteInteger("Width", 800);

    reg.CloseKey();
    EXPECT_TRUE(reg.KeyExists("Software")); // only a key below it has values
    EXPECT_TRUE(reg.KeyExists("software\\forms"));
    EXPECT_FALSE(reg.KeyExists("Soft"));
    EXPECT_FALSE(reg.KeyExists("Software\\Forms\\Main\\Deeper"));
    ASSERT_TRUE(reg.OpenKey("Software", false));
    ASSERT_TRUE(reg.OpenKey("Forms", false)); // relative to the open key
    EXPECT_EQ(reg.CurrentPath(), "Software\\Forms");
    ASSERT_TRUE(reg.OpenKey("\\Software\\Forms\\Main", false));
    EXPECT_EQ(reg.ReadInteger("WIDTH"), 800);

    // A created key with no values yet exists.
    ASSERT_TRUE(reg.OpenKey("\\Software\\Empty", true));
    reg.CloseKey();
    EXPECT_TRUE(reg.KeyExists("Software\\Empty"));

    ASSERT_TRUE(reg.OpenKey("Software", false));
    TStringList names;
    reg.GetKeyNames(&names);
    EXPECT_EQ(Items(names), (std::vector<std::string>{"Forms", "Empty"}));
    EXPECT_TRUE(reg.HasSubKeys());

    // Deleting a key takes everything below it.
    EXPECT_TRUE(reg.DeleteKey("FORMS"));
    EXPECT_FALSE(reg.DeleteKey("Forms"));
    EXPECT_FALSE(reg.KeyExists("Forms\\Main"));
    reg.GetKeyNames(&names);
    EXPECT_EQ(Items(names), std::vector<std::string>{"Empty"});

    // Names that would break the file's lines are refused.
    EXPECT_FALSE(reg.OpenKey("Bad]\n[Other", true));
}

TEST_F(RegistryTest, TypedValues)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Values", true));
    const struct {
        const char* name;
        int value;
    } ints[] = {{"Zero", 0}, {"Negative", -42}, {"Max", 2147483647}, {"Min", -2147483647 - 1}};
    for (const auto& c : ints)
        reg.WriteInteger(c.name, c.value);
    for (const auto& c : ints)
        EXPECT_EQ(reg.ReadInteger(c.name), c.value) << c.name;
    reg.WriteBool("On", true);
    reg.WriteBool("Off", false);
    EXPECT_TRUE(reg.ReadBool("On"));
    EXPECT_FALSE(reg.ReadBool("Off"));
    EXPECT_EQ(reg.ReadString("Negative"), "-42");

    // A hand-edited file may hold a DWORD above the signed range.
    reg.WriteString("Dword", "4294967295");
    EXPECT_EQ(reg.ReadInteger("Dword"), -1);

    // Typed reads of a missing or non-numeric value fail loudly; callers test ValueExists first.
    reg.WriteString("Text", "abc");
    reg.WriteString("Empty", "");
    for (const char* bad : {"Text", "Missing", "Empty"})
        EXPECT_THROW(reg.ReadInteger(bad), ERegistryException) << bad;
    EXPECT_THROW(reg.ReadBool("Missing"), ERegistryException);

    EXPECT_TRUE(reg.ValueExists("zero"));
    EXPECT_FALSE(reg.ValueExists("Missing"));
    TStringList names;
    reg.GetValueNames(&names);
    EXPECT_EQ(names.Count(), 9);
    EXPECT_EQ(names[0], "Zero");
    EXPECT_TRUE(reg.DeleteValue("ZERO"));
    EXPECT_FALSE(reg.DeleteValue("Zero"));
    EXPECT_FALSE(reg.ValueExists("Zero"));

    // A value that would add lines to the file is refused and nothing is written.
    EXPECT_THROW(reg.WriteString("Title", "x\n[HKEY_LOCAL_MACHINE\\Evil]\nA=1"), ERegistryException);
    EXPECT_THROW(reg.WriteString("A=B", "x"), ERegistryException);
    EXPECT_FALSE(reg.ValueExists("Title"));
}

TEST_F(RegistryTest, ReadOnlyKeysAndUnwritableFilesRefuseWrites)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Software\\X", true));
        reg.WriteString("Keep", "1");
    }
    TRegistry reader;
    ASSERT_TRUE(reader.OpenKeyReadOnly("Software\\X"));
    EXPECT_THROW(reader.WriteString("New", "v"), ERegistryException);
    EXPECT_FALSE(reader.DeleteValue("Keep"));
    EXPECT_EQ(reader.ReadString("Keep"), "1");

    TRegistry noAccess(KEY_READ);
    ASSERT_TRUE(noAccess.OpenKey("Software\\X", false));
    EXPECT_THROW(noAccess.WriteInteger("New", 1), ERegistryException);

    // An installation folder that cannot hold files: keys cannot be created, values not written.
    fs::create_directories(dir_ + "/app");
    std::ofstream(dir_ + "/app/System") << "a file where the folder should be";
    TRegistry machine;
    machine.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(machine.OpenKey("SOFTWARE\\Zyl System", true));
    EXPECT_THROW(machine.WriteString("Title", "x"), ERegistryException);
}

TEST_F(RegistryTest, AFileThatCannotBeReadIsNeverOverwritten)
{
    // The user's file is a folder here: it reads as empty and every write is refused.
    fs::create_directories(UserFile() + "/keep");
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey("Software", true));
    EXPECT_FALSE(reg.KeyExists("Software"));
    EXPECT_EQ(reg.ReadString("Title"), "");
    EXPECT_THROW(reg.WriteString("Title", "x"), ERegistryException);
    EXPECT_FALSE(reg.DeleteKey("Software"));
    EXPECT_TRUE(fs::is_directory(UserFile() + "/keep"));
}

} // namespace

} // namespace registry_test
