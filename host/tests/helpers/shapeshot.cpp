// Started by the shaped-window screenshot test under a virtual X display: puts a patterned
// desktop on the screen, shows the cartoon form and then a panel with two elliptic cut-outs
// and a caption of its own on it, and saves what the screen shows of each. For each picture
// it prints lines "<file> <x> <y> <r> <g> <b>": screen points and the colour a user sees there
// (the desktop's through a cut-out, the form's elsewhere).
#include "host/tests/shapeskit.h"

#include "platform/ui/application.h"
#include "platform/ui/qtapplication.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QLabel>

#include <cstdio>
#include <functional>
#include <string>

namespace {

const QColor kDesktop(0, 128, 128);
const QColor kDesktopGrid(90, 180, 180);
const QColor kPanel(244, 238, 222);

// The desktop's colour at a point: teal with a lighter grid every 32 pixels.
QColor DesktopAt(int x, int y)
{
    return x % 32 == 0 || y % 32 == 0 ? kDesktopGrid : kDesktop;
}

class Desktop : public QWidget {
public:
    Desktop() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), kDesktop);
        p.setPen(kDesktopGrid);
        for (int x = 0; x < width(); x += 32)
            p.drawLine(x, 0, x, height());
        for (int y = 0; y < height(); y += 32)
            p.drawLine(0, y, width(), y);
    }
};

// Pumps until the condition holds or ten seconds pass.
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

bool Settle(QWidget* w)
{
    if (!PumpUntil([&] { return w->windowHandle() && w->windowHandle()->isExposed(); }))
        return false;
    w->update();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return true;
}

bool Shoot(const std::string& file)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->grabWindow(0).save(QString::fromStdString(file), "PNG");
}

void Sample(const std::string& file, QPoint at, const QColor& color)
{
    std::printf("%s %d %d %d %d %d\n", file.c_str(), at.x(), at.y(), color.red(), color.green(), color.blue());
}

// A panel with a caption of its own, its window buttons and two elliptic cut-outs.
class ShapedPanel : public TForm {
public:
    ShapedPanel()
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        SetCaption("Shaped panel");
        QPalette pal = palette();
        pal.setColor(QPalette::Window, kPanel);
        setPalette(pal);
        SetBounds(120, 90, 400, 280);

        Region = new TFormRegion(this);
        Region->SetRegion("U0,0,W,H,28,28\r\nD\r\n{\r\nE40,70,180,230\r\nE220,70,360,230\r\n}");

        Caption = new TCaptionRegion(this);
        Caption->SetRegion("R0,0,W,28");
        Caption->SetActiveColor(RGB(30, 60, 120));
        Caption->SetInactiveColor(RGB(30, 60, 120));
        Caption->SysMenuPicture().SetLeft(10);
        Caption->SysMenuPicture().SetTop(6);
        Caption->SysMenuPicture().SetVisible(true);
        TCaptionLabel* title = Caption->Labels().Add();
        title->SetText("Binocular board");
        title->SetLeft(34);
        title->SetTop(6);
        title->SetActiveColor(clWhite);
        title->SetInactiveColor(clWhite);
        QFont font = title->Font();
        font.setPixelSize(14);
        font.setBold(true);
        title->SetFont(font);

        const TSysButtonKind kinds[] = {sbClose, sbMaximize, sbMinimize};
        for (int i = 0; i < 3; ++i) {
            auto* button = new TSystemButton(this);
            button->SetKind(kinds[i]);
            button->move(400 - 34 - i * 20, 7);
        }

        auto* side = new TCaptionText(this);
        side->SetCaption("VANTORO");
        QFont sideFont = side->font();
        sideFont.setPixelSize(13);
        sideFont.setBold(true);
        side->SetFont(sideFont);
        side->SetActiveColor(RGB(30, 60, 120));
        side->SetInactiveColor(RGB(30, 60, 120));
        side->SetAngle(900);
        side->move(12, 80);

        auto* note = new QLabel("The desktop shows through the cut-outs", this);
        note->setAlignment(Qt::AlignCenter);
        note->setGeometry(0, 240, 400, 24);
    }

    TFormRegion* Region = nullptr;
    TCaptionRegion* Caption = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    plat::QtApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: host_shape_shot <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    QFont font = QApplication::font();
    font.setPixelSize(13);
    QApplication::setFont(font);

    Desktop desktop;
    desktop.setGeometry(QGuiApplication::primaryScreen()->geometry());
    desktop.show();
    if (!Settle(&desktop))
        return 3;

    // The host's cartoon form: its picture's blue ground is not part of the window.
    {
        const QImage picture = shapestest::CartoonPicture(200);
        shapestest::CartoonForm cartoon(picture, 260, 240);
        cartoon.Show();
        if (!Settle(&cartoon) || cartoon.mask().isEmpty())
            return 4;
        const std::string file = folder + "/host-shape-cartoon.png";
        if (!Shoot(file))
            return 5;
        // The picture's corner lies where the form is, yet the desktop shows there.
        const QRect shape = cartoon.Cartoon->GetRgn()->boundingRect();
        const QPoint pictureAt = cartoon.geometry().topLeft() +
            QPoint(cartoon.width() - shape.right() - 1, cartoon.height() - shape.bottom() - 1);
        const QPoint corner = pictureAt + QPoint(3, 100);
        Sample(file, corner, DesktopAt(corner.x(), corner.y()));
        const QPoint face = pictureAt + QPoint(100, 60);
        Sample(file, face, QColor(picture.pixel(100, 60)));
        cartoon.Hide();
    }

    // A panel with two elliptic cut-outs.
    {
        ShapedPanel panel;
        panel.Show();
        panel.activateWindow();
        if (!Settle(&panel) || panel.mask().isEmpty())
            return 6;
        const std::string file = folder + "/host-shape-ellipses.png";
        if (!Shoot(file))
            return 7;
        const QPoint origin = panel.geometry().topLeft();
        for (const QPoint hole : {QPoint(110, 150), QPoint(290, 150)}) {
            const QPoint at = origin + hole + QPoint(hole.x() % 32 == 0 ? 1 : 0, 0);
            Sample(file, at, DesktopAt(at.x(), at.y()));
        }
        Sample(file, origin + QPoint(200, 150), kPanel);
        Sample(file, origin + QPoint(200, 40), kPanel);
        Sample(file, origin + QPoint(200, 20), QColor(30, 60, 120));
        // Outside the rounded corner.
        const QPoint corner = origin + QPoint(399, 279);
        Sample(file, corner, DesktopAt(corner.x(), corner.y()));
    }
    Application->Shutdown();
    return 0;
}
