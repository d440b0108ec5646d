// The folder chooser shown modally and driven by its controls: a missing start folder, a typed
// folder that does not exist (box shown, dialog kept open with the text selected), trailing
// slashes, browsing the directory list and the mount points, Cancel, and the dialog freeing
// itself. The mount table's filter is a table of cases. The picture is saved beside the tests.
#include "order/brokerlink/windows/pathselect.h"

#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace pathselect_test {

namespace {

using plat::test::PumpUntil;

std::string ShotPath(const std::string& name)
{
    return QCoreApplication::applicationDirPath().toStdString() + "/" + name;
}

TEST(PathSelectMounts, VirtualAndSystemFoldersAreLeftOut)
{
    const std::string table = "overlay / overlay rw 0 0\n"
                              "proc /proc proc rw 0 0\n"
                              "tmpfs /dev tmpfs rw 0 0\n"
                              "sysfs /sys sysfs ro 0 0\n"
                              "cgroup /sys/fs/cgroup cgroup2 ro 0 0\n"
                              "/dev/sda1 /home ext4 rw 0 0\n"
                              "tmpfs /run tmpfs rw 0 0\n"
                              "/dev/sdb1 /run/media/amy/USB\\040STICK vfat rw 0 0\n"
                              "/dev/sda1 /home ext4 rw 0 0\n"
                              "tmpfs /tmp tmpfs rw 0 0\n"
                              "/dev/loop0 /snap/core/1 squashfs ro 0 0\n"
                              "broken line\n";
    EXPECT_EQ(MountPoints(table), (std::vector<std::string>{"/", "/home", "/run/media/amy/USB STICK", "/tmp"}));
    EXPECT_EQ(MountPoints(""), std::vector<std::string>{"/"});

    const std::pair<const char*, const char*> trims[] = {
        {"/tmp/certs//", "/tmp/certs"}, {"/", "/"}, {"///", "/"}, {"/tmp/a\\\\", "/tmp/a"}, {"", ""}};
    for (const auto& [in, out] : trims)
        EXPECT_EQ(TrimFolder(in), out) << in;
}

class PathSelectDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        base_ = root_.Path() + "Certs";
        fs::create_directories(base_ + "/2024");
        fs::create_directories(base_ + "/Backup");
        fs::create_directories(base_ + "/.hidden");
    }

    // Runs steps once the dialog is up, inside its modal loop.
    void WhenShown(std::function<void(TPathSelect*)> steps)
    {
        QTimer::singleShot(0, [this, steps] {
            TPathSelect* dialog = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<TPathSelect*>(w); d && d->isVisible() && d->Modal())
                    dialog = d;
            if (!dialog) {
                WhenShown(steps);
                return;
            }
            steps(dialog);
        });
    }

    static QListWidgetItem* Entry(TPathSelect* d, const std::string& path)
    {
        for (int i = 0; i < d->DirectoryListBox1->count(); ++i)
            if (d->DirectoryListBox1->item(i)->data(Qt::UserRole).toString().toStdString() == path)
                return d->DirectoryListBox1->item(i);
        return nullptr;
    }

    plat::test::TempAppRoot root_;
    plat::test::MessageBoxRecorder boxes_;
    std::string base_;
};

TEST_F(PathSelectDialog, MissingStartFolderOpensOnTheCurrentDirectory)
{
    const std::string cwd = std::filesystem::current_path().string();
    std::string shown;
    WhenShown([&](TPathSelect* d) {
        shown = d->Edit1->text().toStdString();
        EXPECT_EQ(d->Caption(), "路徑選擇");
        EXPECT_EQ(d->size(), QSize(354, 266));
        EXPECT_TRUE(d->windowFlags() & Qt::WindowStaysOnTopHint);
        QTest::mouseClick(d->Button2, Qt::LeftButton);
    });
    QPointer<TPathSelect> dialog = new TPathSelect(nullptr);
    EXPECT_FALSE(dialog->Execute(base_ + "/no such folder"));
    EXPECT_EQ(shown, cwd);
    // Freed once the caller is back in the event loop.
    ASSERT_TRUE(PumpUntil([&] { return dialog.isNull(); }));
}

TEST_F(PathSelectDialog, TypedFolderMustExist)
{
    bool stayedOpen = false;
    bool selected = false;
    WhenShown([&](TPathSelect* d) {
        EXPECT_EQ(d->Edit1->text().toStdString(), base_);
        d->Edit1->setText(QString::fromStdString(base_ + "/missing//"));
        QTest::keyClick(d->Edit1, Qt::Key_Return);
        stayedOpen = d->isVisible() && d->ModalResult() == mrNone;
        selected = d->Edit1->selectedText() == d->Edit1->text();
        // Typed with two trailing slashes, returned without them.
        d->Edit1->setText(QString::fromStdString(base_ + "/2024//"));
        QTest::keyClick(d->Edit1, Qt::Key_Return);
    });
    auto* dialog = new TPathSelect(nullptr);
    ASSERT_TRUE(dialog->Execute(base_ + "/"));
    EXPECT_EQ(dialog->Result(), base_ + "/2024");
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(selected);
    ASSERT_EQ(boxes_.Count(), 1);
    EXPECT_EQ(boxes_.Last().caption, "指定的路徑不存在");
    EXPECT_EQ(boxes_.Last().text, base_ + "/missing");
}

TEST_F(PathSelectDialog, BrowsingTheDirectoryListAndTheMountPoints)
{
    std::vector<std::string> listed;
    std::string afterClick, afterOpen, afterDrive;
    WhenShown([&](TPathSelect* d) {
        for (int i = 0; i < d->DirectoryListBox1->count(); ++i)
            listed.push_back(d->DirectoryListBox1->item(i)->text().trimmed().toStdString());
        // A click copies the entry's path; opening it moves the list there.
        QListWidgetItem* sub = Entry(d, base_ + "/Backup");
        ASSERT_NE(sub, nullptr);
        const QRect r = d->DirectoryListBox1->visualItemRect(sub);
        QTest::mouseClick(d->DirectoryListBox1->viewport(), Qt::LeftButton, {}, r.center());
        afterClick = d->Edit1->text().toStdString();
        QTest::mouseDClick(d->DirectoryListBox1->viewport(), Qt::LeftButton, {}, r.center());
        afterOpen = d->Directory();
        ASSERT_TRUE(d->grab().save(QString::fromStdString(ShotPath("pathselect.png"))));
        // The root of the mount list.
        const int rootIndex = d->DriveComboBox1->findText("/");
        ASSERT_GE(rootIndex, 0);
        d->DriveComboBox1->setCurrentIndex(rootIndex);
        d->DriveComboBox1->activated(rootIndex); // as the user picks it
        afterDrive = d->Edit1->text().toStdString();
        QTest::mouseClick(d->Button1, Qt::LeftButton);
    });
    auto* dialog = new TPathSelect(nullptr);
    ASSERT_TRUE(dialog->Execute(base_));
    EXPECT_EQ(dialog->Result(), "/");
    // The folder's name after its ancestors, then the sub-folders without the hidden one.
    ASSERT_GE(listed.size(), 3u);
    EXPECT_EQ(listed.front(), "/");
    EXPECT_EQ(listed[listed.size() - 3], "Certs");
    EXPECT_EQ(listed[listed.size() - 2], "2024");
    EXPECT_EQ(listed.back(), "Backup");
    EXPECT_EQ(afterClick, base_ + "/Backup");
    EXPECT_EQ(afterOpen, base_ + "/Backup");
    EXPECT_EQ(afterDrive, "/");
}

} // namespace

} // namespace pathselect_test
