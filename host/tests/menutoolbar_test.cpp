// The menu tool bar as a real widget offscreen: one button per top-level item that follows the
// menu (added, hidden, removed items), a leaf button's handler once, a drop-down that opens and
// moves along the bar, colours of menu-definition entries, and a stored form without the
// generated buttons.
#include "components/menus/menukit.h"
#include "components/menus/menustore.h"
#include "components/menus/menutoolbar.h"

#include "components/componentstreams.h"
#include "platform/ui/colors.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <unistd.h>

namespace menutoolbar_test {

using plat::test::PumpEvents;
using plat::test::PumpUntil;

namespace {

// A form holding the bar, and a hidden menu bar that supplies its items: File and View with
// sub-items, Help as a leaf. The counters show how often the handlers of Help and File itself ran.
// The form owns all of it, so freeing the form ends the test's widgets.
class MenuToolBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = CreateForm<TForm>(nullptr);
        form->SetName("BandForm");
        form->resize(520, 60);
        auto* layout = new QVBoxLayout(form);
        layout->setContentsMargins(0, 0, 0, 0);
        bar = new TMenuToolBar(form, form);
        bar->SetName("TBMenu");
        // The alignment keeps the layout from stretching the bar across the form; the width checks
        // need the bar's own width.
        layout->addWidget(bar, 0, Qt::AlignLeft | Qt::AlignTop);
        menu = new QMenuBar(form);
        // Only its actions are wanted. Hidden, it takes no room and paints nothing.
        menu->hide();
        file = menu->addMenu("File");
        open = file->addAction("Open");
        file->addAction("Close");
        view = menu->addMenu("View");
        view->addAction("Board");
        help = menu->addAction("Help");
        QObject::connect(help, &QAction::triggered, [this] { ++helpClicks; });
        QObject::connect(file->menuAction(), &QAction::triggered, [this] { ++fileClicks; });
    }
    void TearDown() override
    {
        // An open drop-down is a top-level window of its own. It is closed first, so that none is
        // still showing while the form and its menus are destroyed.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(w))
                m->hide();
        form->Free();
    }

    // Hands the menu to the bar before showing the form, so the buttons exist at first display. A
    // failed ASSERT leaves only this function, and the test that called it goes on.
    void Show()
    {
        bar->SetMenu(menu);
        form->Show();
        ASSERT_TRUE(PumpUntil([&] { return bar->isVisible(); }));
    }
    // Sends one half of a click, a press or a release, so that a test can look at the state
    // between the two. A release reports no button as still held, as Qt does. sendEvent returns
    // after the widget has handled it.
    static void Click(QWidget* w, QEvent::Type type)
    {
        const QPointF at = QRectF(w->rect()).center();
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    // Lists the buttons by index, which is the order they were made in and not always their order
    // on the bar.
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < bar->ButtonCount(); ++i)
            out.push_back(bar->Buttons(i)->text().toStdString());
        return out;
    }

    TForm* form = nullptr;
    TMenuToolBar* bar = nullptr;
    QMenuBar* menu = nullptr;
    QMenu* file = nullptr;
    QMenu* view = nullptr;
    QAction* open = nullptr;
    QAction* help = nullptr;
    int helpClicks = 0;
    int fileClicks = 0;
};

TEST_F(MenuToolBarTest, ButtonsFollowTheMenu)
{
    Show();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"File", "View", "Help"}));
    const int three = bar->width();
    EXPECT_GT(three, 0);
    EXPECT_EQ(bar->sizeHint().width(), three);

    // An item added at run time gets a button in its place, and the bar widens.
    QAction* tools = new QAction("Tools", menu);
    // Inserted before Help, yet its button comes last by index, as the captions below show.
    // Positions on the bar must be compared through x().
    menu->insertAction(help, tools);
    // The bar catches up with added, hidden and renamed items while events run, so the checks wait
    // for that.
    PumpEvents();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"File", "View", "Help", "Tools"}));
    EXPECT_EQ(bar->ButtonOf(tools)->MenuItem(), tools);
    EXPECT_GT(bar->width(), three);
    const int four = bar->width();
    // The button stands between View and Help on the bar.
    EXPECT_LT(bar->ButtonOf(tools)->x(), bar->ButtonOf(help)->x());
    EXPECT_GT(bar->ButtonOf(tools)->x(), bar->ButtonOf(view->menuAction())->x());

    // Hidden items hide their buttons and narrow the bar to the visible ones.
    tools->setVisible(false);
    PumpEvents();
    EXPECT_FALSE(bar->ButtonOf(tools)->isVisible());
    EXPECT_EQ(bar->width(), three);
    tools->setVisible(true);
    tools->setText("Extras");
    PumpEvents();
    EXPECT_EQ(bar->ButtonOf(tools)->text(), "Extras");
    EXPECT_GE(bar->width(), four);

    // Removing or deleting an item frees its button.
    menu->removeAction(tools);
    // No pumping here: removal takes effect at once, so the bar never holds a button for an item
    // that is gone.
    EXPECT_EQ(bar->ButtonOf(tools), nullptr);
    EXPECT_EQ(bar->ButtonCount(), 3);
    // Deleting the QMenu deletes its menuAction too, and with it the View button. The member is
    // cleared because the pointer is now dead.
    delete view;
    view = nullptr;
    EXPECT_EQ(Captions(), (std::vector<std::string>{"File", "Help"}));
    EXPECT_LT(bar->width(), three);
    // Safe order: the action has left the menu and its button is freed before the action itself
    // goes.
    delete tools;

    // Letting the menu go frees every button.
    bar->SetMenu(nullptr);
    EXPECT_EQ(bar->ButtonCount(), 0);
}

TEST_F(MenuToolBarTest, LeafRunsItsHandlerOnceAndSubItemsDropDown)
{
    Show();
    TCustomToolButton* helpButton = bar->ButtonOf(help);
    Click(helpButton, QEvent::MouseButtonPress);
    EXPECT_EQ(helpClicks, 0) << "on button-up, not down";
    Click(helpButton, QEvent::MouseButtonRelease);
    EXPECT_EQ(helpClicks, 1);
    // Help has no sub-items, so the click opens nothing.
    EXPECT_EQ(bar->OpenDropDown(), nullptr);

    TCustomToolButton* fileButton = bar->ButtonOf(file->menuAction());
    // An item with sub-items acts on the press alone; no release is sent for File.
    Click(fileButton, QEvent::MouseButtonPress);
    ASSERT_TRUE(PumpUntil([&] { return file->isVisible(); }));
    EXPECT_EQ(bar->OpenDropDown(), file);
    EXPECT_EQ(fileClicks, 1) << "the item's own handler runs as its drop-down opens";
    EXPECT_TRUE(fileButton->isDown());
    // The drop-down starts at the lower edge of its button, with one pixel of overlap allowed.
    EXPECT_GE(file->y(), fileButton->mapToGlobal(QPoint(0, fileButton->height())).y() - 1);

    // With the drop-down open, the mouse crossing onto View opens View's.
    TCustomToolButton* viewButton = bar->ButtonOf(view->menuAction());
    const QPoint over = viewButton->mapToGlobal(viewButton->rect().center());
    // An open pop-up menu receives the mouse even outside its own area, so the move goes to File's
    // menu, with View's centre given in that menu's coordinates.
    QMouseEvent move(QEvent::MouseMove, file->mapFromGlobal(over), over, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(file, &move);
    ASSERT_TRUE(PumpUntil([&] { return view->isVisible() && !file->isVisible(); }));
    EXPECT_EQ(bar->OpenDropDown(), view);
    EXPECT_FALSE(fileButton->isDown());

    // Choosing a sub-item runs its handler; the drop-down closes.
    int opened = 0;
    QObject::connect(view->actions().first(), &QAction::triggered, [&] { ++opened; });
    view->actions().first()->trigger();
    // trigger() runs the handler but does not close the menu as a real choice would, so the test
    // hides it itself.
    view->hide();
    ASSERT_TRUE(PumpUntil([&] { return bar->OpenDropDown() == nullptr; }));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(helpClicks, 1);
}

TEST_F(MenuToolBarTest, EntriesWithTheirOwnColoursArePaintedInThem)
{
    // Menu-definition entries on the items, as the menu kit builds them.
    plat::test::TempAppRoot root;
    // The first entry sets only a background, the second a background and a text colour, the third
    // neither. $00FF00 is hexadecimal, with green in the middle byte.
    const std::string definition = root.Write("System/Bar.ini",
                                              "[System]\nFileHead=KVTR_MENUKIT\n"
                                              "[MainMenu]\n@01=Quotes\n@02=Orders\n@03=Help\n"
                                              "[@01]\nItemColor=255\n"
                                              "[@02]\nItemColor=$00FF00\nFontColor=$FFFFFF\n");
    TMenuStore store;
    TMenuCollectionItem* item = store.Store()->Add();
    item->SetFileName(definition);
    auto* kitMenu = new QMenuBar(form);
    kitMenu->hide();
    TMenuKit kit;
    kit.SetMainMenu(kitMenu);
    kit.SetMenuItem(item);
    bar->SetMenu(kitMenu);
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return bar->isVisible(); }));
    ASSERT_EQ(bar->ButtonCount(), 3);

    const QImage image = form->grab().toImage();
    auto pixelOf = [&](int index) {
        TCustomToolButton* b = bar->Buttons(index);
        // A corner of the button, off its caption.
        const QPoint at = b->mapTo(form, QPoint(b->width() - 3, 2));
        return image.pixelColor(at);
    };
    EXPECT_EQ(pixelOf(0), QColor(255, 0, 0)) << "ItemColor 255 is red (0x00BBGGRR)";
    EXPECT_EQ(pixelOf(1), QColor(0, 255, 0));
    EXPECT_NE(pixelOf(2), QColor(255, 0, 0)) << "an entry without colours is painted by the tool bar";
    // The caption of the red button is written in the menu's text colour.
    const QColor text = plat::ToQColor(clMenuText);
    bool found = false;
    TCustomToolButton* red = bar->Buttons(0);
    // One pixel of exactly the text colour is enough. The edges of letters may be blended with the
    // red, so most caption pixels can differ.
    for (int x = 0; x < red->width() && !found; ++x)
        for (int y = 0; y < red->height() && !found; ++y)
            found = image.pixelColor(red->mapTo(form, QPoint(x, y))) == text;
    EXPECT_TRUE(found);
    // Kept beside the test program, to be looked at by eye.
    EXPECT_TRUE(image.save(QCoreApplication::applicationDirPath() + "/host-menu-toolbar.png"));
    // The store and the kit end with this function, before TearDown frees the form. The bar lets
    // go of their items first.
    bar->SetMenu(nullptr);
}

TEST_F(MenuToolBarTest, StoredFormHoldsNoGeneratedButton)
{
    TMenuToolBar::RegisterClass();
    // Registered only when absent, since another test in the same process may have done it.
    if (!FindComponentClass("TForm"))
        RegisterComponentClass<TForm>("TForm", [](TComponent* owner) -> TComponent* { return new TForm(owner); });
    Show();
    // The buttons must exist at this point, or finding none in the stored form would prove
    // nothing.
    ASSERT_EQ(bar->ButtonCount(), 3);
    const TStreamObject stored = WriteComponentTree(form, form);
    // A std::function, because the lambda calls itself by name for each child. It checks every
    // level of the tree and counts the tool bars.
    std::function<int(const TStreamObject&)> count = [&](const TStreamObject& o) {
        int n = o.className == "TMenuToolBar" ? 1 : 0;
        for (const TStreamObject& c : o.children) {
            EXPECT_NE(c.className, "TCustomToolButton");
            n += count(c);
        }
        return n;
    };
    EXPECT_EQ(count(stored), 1);
    for (const TStreamObject& c : stored.children) {
        if (c.className == "TMenuToolBar") {
            EXPECT_TRUE(c.children.empty());
        }
    }
}

// The bar as a user sees it on a real (virtual) X display, with a drop-down open.
TEST(MenuToolBarScreen, UnderAVirtualDisplay)
{
    if (QStandardPaths::findExecutable("xvfb-run").isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed";
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    // The folder of the helper program. Unlike a missing xvfb-run, which skips the test, a missing
    // setting fails it.
    ASSERT_TRUE(libs);
    const QString shot = QCoreApplication::applicationDirPath() + "/host-menu-toolbar-xvfb.png";
    // Removes the picture of an earlier run, which could otherwise pass for this one.
    QFile::remove(shot);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child must pick its platform from the virtual display and not inherit the one set for
    // this process.
    environment.remove("QT_QPA_PLATFORM");
    QProcess run;
    run.setProcessEnvironment(environment);
    // Its own process group, so that the virtual display and the program end together.
    run.setChildProcessModifier([] { ::setsid(); });
    run.start("xvfb-run",
              {"-a", "-s", "-screen 0 640x300x24", QString::fromLocal8Bit(libs) + "/host_menubar_shot", shot});
    ASSERT_TRUE(run.waitForStarted(10000));
    // Ends the child on every way out, including a failed ASSERT. It is declared after run and so
    // destroyed before it. After setsid the child's process id is also its group id, and the
    // negative number signals the whole group.
    struct GroupGuard {
        QProcess& run;
        ~GroupGuard()
        {
            if (run.state() == QProcess::NotRunning)
                return;
            ::kill(-static_cast<pid_t>(run.processId()), SIGTERM);
            // Twenty seconds to end after SIGTERM, then SIGKILL.
            if (!PumpUntil([&] { return run.state() == QProcess::NotRunning; }, 20000))
                ::kill(-static_cast<pid_t>(run.processId()), SIGKILL);
        }
    } guard{run};
    ASSERT_TRUE(PumpUntil([&] { return run.state() == QProcess::NotRunning; }, 120000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    int x = -1, y = -1;
    // The program prints the x and y of the pixel to check; both numbers must be read.
    ASSERT_EQ(std::sscanf(run.readAllStandardOutput().constData(), "%d %d", &x, &y), 2);
    QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(x, y), QColor(255, 0, 0));
}

} // namespace

} // namespace menutoolbar_test
