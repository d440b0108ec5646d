// A settings package carries the window layout through a restart, end to end on a virtual
// display with the run command's start script: the desk of a board above an order form is
// exported from the tray's 匯出設定 with every item; the user then works on a desk of the board
// alone, imports the package through 匯入設定 and restarts as the import's box advises, closing
// the terminal in order or from the tray's 結束程式; the next start shows the board above the
// order form again. Pictures: build/tests/packswap-<n>-<step>.png.
// Skipped only where the X tools are not installed.
#include "endtoendfixture.h"

#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"

#include <QtGui/QColor>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>

namespace packswap_e2e_test {

namespace {

namespace fs = std::filesystem;
using e2e::ReadText;
using plat::test::XWindow;

class PackageRestartEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-packswap"; }

    bool Shot(int step, const std::string& name)
    {
        return desktop.Shot(e2e::ShotFile("packswap-" + std::to_string(step) + "-" + name + ".png"));
    }

    // The windows a view switch showed, as its timing report names them.
    bool Shows(const std::string& component) { return Output().find("><" + component + ">") != std::string::npos; }

    std::string ViewFile() const { return root + "MultiFrame/Palvenor/0.ini"; }

    // The window classes the view file names, sorted.
    std::vector<std::string> Classes() const
    {
        TMemIniFile view(ViewFile());
        TStringList sections;
        view.ReadSections(&sections);
        std::vector<std::string> classes;
        for (int i = 0; i < sections.Count(); ++i)
            if (const std::string c = view.ReadString(sections[i], "ClassName", ""); !c.empty())
                classes.push_back(c);
        std::sort(classes.begin(), classes.end());
        return classes;
    }

    // Started and logged in, up to the board shown and painted (its tab row is not black any more)
    // and the start complete.
    bool Started()
    {
        XWindow shown;
        if (!StartAndLogIn(shown))
            return false;
        frame = shown;
        return WaitFor([&] { return Shows("FormCateView"); }) && Painted(frame.x + 300, frame.y + 38) &&
            WaitFor([&] { return HostLog().find("The start is complete.") != std::string::npos; });
    }

    // The screen at (x, y) shows something other than the black of a window not yet painted.
    bool Painted(int x, int y)
    {
        return WaitFor([&] {
            const QImage screen = Screen();
            return !screen.isNull() && screen.valid(x, y) && screen.pixelColor(x, y) != QColor(Qt::black);
        });
    }
    // The order form below the board, painted: its caption bar.
    bool OrderFormPainted() { return Painted(frame.x + 300, frame.y + 610); }

    XWindow Titled(const std::string& caption)
    {
        for (const XWindow& w : desktop.Windows())
            if (w.title == caption)
                return w;
        return XWindow{};
    }

    // The file dialog of this caption: the path typed and taken.
    void TypePath(const std::string& caption, const std::string& path)
    {
        XWindow dialog;
        ASSERT_TRUE(WaitFor([&] { return (dialog = Titled(caption)).id != 0; })) << Diagnostics();
        ASSERT_EQ(Activate(dialog), 0);
        ASSERT_EQ(Key("ctrl+a"), 0);
        ASSERT_EQ(Type(path), 0);
        ASSERT_EQ(Key("Return"), 0);
    }

    // The box a package step ends with (the window's caption, smaller than the window),
    // answered; then the window is gone.
    void AnswerAndClose(const std::string& caption)
    {
        XWindow box;
        ASSERT_TRUE(WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (w.title == caption && (w.width != 404 || w.height != 332)) {
                    box = w;
                    return true;
                }
            return false;
        })) << Diagnostics();
        ASSERT_EQ(Activate(box), 0);
        ASSERT_EQ(Key("Return"), 0);
        ASSERT_TRUE(WaitFor([&] { return Titled(caption).id == 0; })) << Diagnostics();
    }

    const std::vector<std::string> boardAndOrderForm = {"TFormCateView", "TTAccountForm"};

    // The desk of a board above an order form exported with every item (全選, 確定匯出); the user
    // then works on a desk of the board alone and imports the package with every item (全選,
    // 確定匯入): the view file is the exported one, with the terminal still running.
    void ExportChangeAndImport()
    {
        ASSERT_TRUE(desktop.Start(home, true));
        SavedDesk(e2e::BoardAboveOrderForm());
        ASSERT_EQ(Classes(), boardAndOrderForm);

        // 1. Exported.
        ASSERT_TRUE(Started()) << Diagnostics();
        ASSERT_TRUE(WaitFor([&] { return Shows("TAccountForm"); }) && OrderFormPainted()) << Diagnostics();
        EXPECT_TRUE(Shot(1, "exported-desk"));
        ASSERT_NO_FATAL_FAILURE(ClickTrayItem(5));
        XWindow window;
        ASSERT_TRUE(WaitForWindow("匯出檔案", window)) << Diagnostics();
        ASSERT_EQ(Activate(window), 0);
        ASSERT_EQ(Click(window.x + 53, window.y + 310), 0); // 全選
        ASSERT_EQ(Click(window.x + 253, window.y + 310), 0); // 確定匯出
        ASSERT_NO_FATAL_FAILURE(TypePath("匯出", root + "User/desk"));
        ASSERT_TRUE(WaitFor([&] { return fs::exists(Package()) && fs::file_size(Package()) > 0; })) << Diagnostics();
        ASSERT_NO_FATAL_FAILURE(AnswerAndClose("匯出檔案"));
        ASSERT_TRUE(StopTerminal()) << Diagnostics();
        EXPECT_EQ(terminal.exitCode(), 0) << Output();

        // 2. The user has since changed the desk to the board alone.
        SavedDesk({{"TFormCateView", {0, 0, 1260, 870}}});
        ASSERT_TRUE(Started()) << Diagnostics();
        EXPECT_FALSE(Shows("TAccountForm"));
        EXPECT_TRUE(Shot(2, "changed-desk"));

        // 3. Imported.
        ASSERT_NO_FATAL_FAILURE(ClickTrayItem(6));
        ASSERT_NO_FATAL_FAILURE(TypePath("匯入", Package()));
        ASSERT_TRUE(WaitForWindow("匯入檔案", window)) << Diagnostics();
        ASSERT_EQ(Activate(window), 0);
        ASSERT_EQ(Click(window.x + 53, window.y + 310), 0); // 全選
        EXPECT_TRUE(Shot(3, "import"));
        ASSERT_EQ(Click(window.x + 253, window.y + 310), 0); // 確定匯入
        ASSERT_TRUE(WaitFor([&] { return Classes() == boardAndOrderForm; })) << ReadText(ViewFile());
        ASSERT_NO_FATAL_FAILURE(AnswerAndClose("匯入檔案"));
    }

    // The next start shows the board above the order form again, and so does the view file.
    void RestartShowsTheExportedDesk(int step)
    {
        EXPECT_EQ(Classes(), boardAndOrderForm) << ReadText(ViewFile());
        ASSERT_TRUE(Started()) << Diagnostics();
        EXPECT_TRUE(WaitFor([&] { return Shows("TAccountForm"); }) && OrderFormPainted()) << Diagnostics();
        EXPECT_TRUE(Shot(step, "restarted"));
        ASSERT_TRUE(StopTerminal()) << Diagnostics();
        EXPECT_EQ(terminal.exitCode(), 0) << Output();
        EXPECT_EQ(Classes(), boardAndOrderForm) << ReadText(ViewFile());
    }

    std::string Package() const { return root + "User/desk.vqx"; }
};

TEST_F(PackageRestartEndToEnd, AnImportedLayoutIsBackAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(ExportChangeAndImport());
    // 4. Restarted, as the import's box advises: closed in order (a log-out's signal).
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
    ASSERT_NO_FATAL_FAILURE(RestartShowsTheExportedDesk(4));
}

// The same import, the terminal then closed by the user from the tray's 結束程式 and its
// question answered: the close saves the layout it shows, which must not go over the files
// the package brought.
TEST_F(PackageRestartEndToEnd, AnImportedLayoutIsBackAfterTheTraysExit)
{
    ASSERT_NO_FATAL_FAILURE(ExportChangeAndImport());
    TStringList entries;
    TMemIniFile(root + "System/TrayIconMenu.ini").ReadSectionValues("MainMenu", &entries);
    int exitItem = 0;
    for (int i = 0; i < entries.Count(); ++i)
        if (entries.ValueFromIndex(i) == "結束程式")
            exitItem = i + 1;
    ASSERT_GT(exitItem, 0);
    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(exitItem));
    XWindow question;
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.Dialog())
                question = w;
        return question.id != 0;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(4, "exit-question"));
    ASSERT_EQ(Activate(question), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_TRUE(terminal.waitForFinished(e2e::kDeadlineMs)) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
    ASSERT_NO_FATAL_FAILURE(RestartShowsTheExportedDesk(5));
}

} // namespace

} // namespace packswap_e2e_test
