// The host configuration: System.ini and FileCtrl.ini with their defaults and fixes, the
// deployment identifier derived from the instance name, title and version from the registry,
// and the desktop picture.
#include "host/base/damagednotice.h"
#include "host/base/systemparam.h"
#include "platform/core/registry.h"
#include "testsupport/testkit.h"

#include <QtGui/QImage>
#include <QtGui/QPixmap>

#include <gtest/gtest.h>

namespace systemparam_test {

namespace {

// The identifier is what follows the first underscore of the mutex name: Vantoro_A_B gives A_B,
// Trailing_ gives an empty string, and a name without an underscore gives Unknown. An empty ini
// falls back on the mutex Vantoro_KVTR, hence KVTR. A CompanyID also serves as the registry key
// when none is set, but a RegistryKey does not change the CompanyID.
TEST(SystemParam, CompanyIdAndRegistryKeyComeFromTheMutexWhenMissing)
{
    struct Case {
        const char* ini;
        const char* companyId;
        const char* registryKey;
    };
    const Case cases[] = {
        {"", "KVTR", "KVTR"},
        {"[Application]\nMutex=Vantoro_A_B\n", "A_B", "A_B"},
        {"[Application]\nMutex=NoUnderscore\n", "Unknown", "Unknown"},
        {"[Application]\nMutex=Trailing_\n", "", ""},
        {"[Application]\nCompanyID=ACME\n", "ACME", "ACME"},
        {"[Application]\nRegistryKey=Desk\n", "KVTR", "Desk"},
        {"[Application]\nCompanyID=ACME\nRegistryKey=Desk\n", "ACME", "Desk"},
    };
    for (const Case& c : cases) {
        // A new root for each case, so no ini of an earlier case is read. TSystemParam takes no
        // path, so the root has to exist before it is constructed.
        plat::test::TempAppRoot root;
        root.Write("System/System.ini", c.ini);
        const TSystemParam param;
        EXPECT_EQ(param.Application.CompanyID, c.companyId) << c.ini;
        EXPECT_EQ(param.Application.RegistryKey, c.registryKey) << c.ini;
    }
}

// A System.ini of an older installation (code page 950) gives its title as it was meant; one of
// random bytes starts on the defaults and is named as damaged.
TEST(SystemParam, OldAndDamagedSystemIni)
{
    {
        plat::test::TempAppRoot root;
        // C4 5F and A8 D3 are one character each in code page 950. As UTF-8 they are invalid,
        // since 5F cannot continue a sequence begun by C4.
        root.Write("System/System.ini", "[Application]\nTitle=\xC4\x5F\xA8\xD3\n");
        const TSystemParam param;
        EXPECT_EQ(param.Application.Title, "寶來");
        EXPECT_TRUE(param.DamagedFiles.empty());
    }
    plat::test::TempAppRoot root;
    std::string noise(512, '\0');
    // The noise is the same on every run. 131 is odd, so each 256 steps go through every byte
    // value once, zero included; the first two bytes are 0x11 and 0x94, which is already no valid
    // UTF-8.
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 131 + 17) & 0xFF);
    root.Write("System/System.ini", noise);
    const TSystemParam param;
    EXPECT_EQ(param.Application.Title, "Zyl");
    EXPECT_EQ(param.LoadingStatusPos, 1);
    EXPECT_EQ(param.DamagedFiles, std::vector<std::string>{root.Path() + "System/System.ini"});
}

TEST(SystemParam, TitleAndVersionPreferTheRegistry)
{
    plat::test::TempAppRoot root;
    root.Write("System/System.ini", "[Application]\nTitle=IniTitle\n");
    {
        // Read before the key is written: the title is the ini's and the version the default.
        const TSystemParam param;
        EXPECT_EQ(param.Application.Title, "IniTitle");
        EXPECT_EQ(param.Application.Version, "1.0.0.0");
    }
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    // The ini names no mutex, so the key is the default identifier KVTR. The true creates the key
    // when it is missing.
    ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\Zyl System\\KVTR", true));
    registry.WriteString("Title", "RegistryTitle");
    registry.WriteString("Version", "");
    {
        const TSystemParam param;
        EXPECT_EQ(param.Application.Title, "RegistryTitle");
        EXPECT_EQ(param.Application.Version, "1.0.0.0"); // an empty registry value does not count
    }
    // Without a deployment identifier the registry is not read at all.
    root.Write("System/System.ini", "[Application]\nMutex=Plain\n");
    // Plain has no underscore and so yields no identifier. RegistryTitle is still stored, yet the
    // title is the default, as this ini no longer sets one.
    const TSystemParam plain;
    EXPECT_EQ(plain.Application.Title, "Zyl");
}

TEST(SystemParam, DefaultsFixesAndTheApplicationRecord)
{
    plat::test::TempAppRoot root;
    root.Write("System/System.ini",
               "[ChildForms]\nLoadingStatusPos=-3\n[PopupWindow]\nSuperiorLimit=0\n"
               "[System]\nAuthorization=5\nShowOnTaskBar=1\n");
    root.Write("System/FileCtrl.ini", "[Update]\nCurrentFiles=Now.ini\n");
    const TSystemParam param;
    // Out-of-range values are replaced by the defaults, not clamped to the nearest bound: -3
    // becomes 1, and the limit of 0 below becomes 5.
    EXPECT_EQ(param.LoadingStatusPos, 1);
    EXPECT_EQ(param.SuperiorLimit, 5);
    EXPECT_EQ(param.Authorization, 5);
    EXPECT_TRUE(param.ShowOnTaskBar);
    EXPECT_FALSE(param.ClosePopupWindow);
    EXPECT_EQ(param.MDIChildBorderWidth, 2);
    EXPECT_EQ(param.ActiveMDIChildBorderColor, 255);
    EXPECT_EQ(param.DesktopBackgroundColor, clBtnFace);
    EXPECT_EQ(param.Application.Mutex, "Vantoro_KVTR");
    EXPECT_EQ(param.Application.IconName, "DeskHost.ico");
    EXPECT_EQ(param.Application.LogoName, "Logo.jpg");
    // RootFolder has no trailing slash, while the fixture's path ends in one.
    EXPECT_EQ(param.RootFolder + "/", root.Path());
    EXPECT_EQ(param.Application.RootFolder, param.RootFolder);
    EXPECT_FALSE(param.Application.ProgramFile.empty());
    EXPECT_EQ(param.FileControl.PriceGateInfo, "Temp\\PriceGateInfo.ini");
    // Setting CurrentFiles alone leaves the other names of the section at their defaults.
    EXPECT_EQ(param.FileControl.UpdatedFiles, "UpdatedFiles.ini");
    EXPECT_EQ(param.FileControl.CurrentFiles, "Now.ini");
    EXPECT_EQ(param.DesktopPicture, nullptr);
}

TEST(SystemParam, DesktopPictureWithAndWithoutMask)
{
    plat::test::TempAppRoot root;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    picture.setPixel(0, 0, qRgb(0, 0, 255));
    // MiniLogo.bmp is the name looked up when the ini gives none. BMP stores the pixels without
    // loss, so the red still matches the mask colour exactly.
    ASSERT_TRUE(picture.save(QString::fromStdString(root.Path() + "Graphics/MiniLogo.bmp"), "BMP"));
    {
        const TSystemParam param; // MaskColor -1: no transparency
        ASSERT_NE(param.DesktopPicture, nullptr);
        EXPECT_FALSE(param.DesktopPicture->hasAlphaChannel() || !param.DesktopPicture->mask().isNull());
    }
    // Colours hold red in the low byte, so 255 is pure red: all pixels but the blue one match.
    root.Write("System/System.ini", "[DesktopPicture]\nMaskColor=255\n"); // red
    const TSystemParam masked;
    ASSERT_NE(masked.DesktopPicture, nullptr);
    EXPECT_FALSE(masked.DesktopPicture->mask().isNull());
}

// The picture's name comes from a settings file: one outside the Graphics folder is refused and
// told, and nothing is read from there.
TEST(SystemParam, ADesktopPictureOutsideTheGraphicsFolderIsRefused)
{
    plat::test::TempAppRoot root;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    // A readable picture, so a null result comes from where it lies and not from a failed load.
    ASSERT_TRUE(picture.save(QString::fromStdString(root.Path() + "outside.bmp"), "BMP"));
    // Empties the list of notices left by earlier code, or the count of one below could be wrong.
    TakeDamagedNotices();
    // Both names reach the same file, one by climbing out of Graphics, the other by an absolute
    // path.
    for (const std::string& name : {std::string("../outside.bmp"), root.Path() + "outside.bmp"}) {
        root.Write("System/System.ini", "[DesktopPicture]\nFileName=" + name + "\n");
        const TSystemParam param;
        EXPECT_EQ(param.DesktopPicture, nullptr) << name;
        // Taking the notices clears them, so the second name starts from none again.
        const std::vector<std::string> notices = TakeDamagedNotices();
        ASSERT_EQ(notices.size(), 1u) << name;
        EXPECT_NE(notices[0].find("桌面圖片 " + name + " 不在"), std::string::npos) << notices[0];
    }
}

TEST(SystemParam, InstanceNameIsCutWithoutSplittingACharacter)
{
    plat::test::TempAppRoot root;
    EXPECT_EQ(ReadInstanceName(root.Path()), "Vantoro_KVTR");
    root.Write("System/System.ini", "[Application]\nMutex=" + std::string(70, 'a') + "\n");
    // The limit is 63 bytes, so seven of the 70 letters go.
    EXPECT_EQ(ReadInstanceName(root.Path()), std::string(63, 'a'));
    // 62 bytes and then a three-byte character: the character does not fit and is left out.
    std::string name(62, 'a');
    name.append("行情");
    // A plain cut at 63 would keep the first of the character's three bytes and leave invalid
    // UTF-8.
    EXPECT_EQ(CutInstanceName(name), std::string(62, 'a'));
}

} // namespace

} // namespace systemparam_test
