// Started by the menu tool bar's screenshot test under a virtual X display: a band-like window
// whose menu tool bar shows a menu built from a menu definition (two coloured entries, one with
// sub-items), with the first drop-down open, and a picture of the screen saved to argv[1]. It
// prints "<x> <y>" of a point inside the red button, in screen coordinates.
#include "components/menus/menukit.h"
#include "components/menus/menustore.h"
#include "components/menus/menutoolbar.h"

#include "platform/ui/qtapplication.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QVBoxLayout>

#include <cstdio>
#include <fstream>
#include <functional>

namespace {

bool PumpUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    plat::QtApplication app(argc, argv);
    QTemporaryDir folder;
    const QString definition = folder.filePath("Band.ini");
    {
        std::ofstream out(definition.toStdString());
        out << "[System]\nFileHead=KVTR_MENUKIT\n"
               "[MainMenu]\n@01=報價\n@02=下單\n@03=帳務\n@04=說明\n"
               "[@01]\n@0101=報價看板\n@0102=個股走勢\nItemColor=255\nFontColor=$FFFFFF\n"
               "[@02]\n@0201=一般下單\n@0202=閃電下單\nItemColor=$00C000\n"
               "[@03]\n@0301=委託回報\n";
    }
    TMenuStore store;
    TMenuCollectionItem* item = store.Store()->Add();
    item->SetFileName(definition.toStdString());
    QWidget window;
    window.setWindowTitle("CommandStrip");
    window.setGeometry(40, 40, 560, 200);
    auto* layout = new QVBoxLayout(&window);
    auto* menu = new QMenuBar(&window);
    menu->hide();
    TMenuKit kit;
    kit.SetMainMenu(menu);
    kit.SetMenuItem(item);
    auto* bar = new TMenuToolBar(nullptr, &window);
    QFont font(QStringLiteral("細明體"));
    font.setPixelSize(15);
    bar->setFont(font);
    bar->SetMenu(menu);
    layout->addWidget(bar, 0, Qt::AlignLeft);
    auto* body = new QLabel("MDI client", &window);
    body->setAlignment(Qt::AlignCenter);
    body->setStyleSheet("background: #808080; color: white;");
    layout->addWidget(body, 1);
    window.show();
    if (!PumpUntil([&] { return window.isVisible() && bar->ButtonCount() == 4; }))
        return 3;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
    bar->Buttons(0)->CheckMenuDropdown();
    if (!PumpUntil([&] { return bar->OpenDropDown() && bar->OpenDropDown()->isVisible(); }))
        return 4;
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !screen->grabWindow(0).save(QString::fromLocal8Bit(argv[1]), "PNG"))
        return 5;
    TCustomToolButton* red = bar->Buttons(0);
    const QPoint at = red->mapToGlobal(QPoint(red->width() - 3, 2));
    std::printf("%d %d\n", at.x(), at.y());
    bar->OpenDropDown()->hide();
    bar->SetMenu(nullptr);
    return 0;
}
