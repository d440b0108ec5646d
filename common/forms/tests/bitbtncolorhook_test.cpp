// The bit button colour hook over a real button, grabbed to images: the face colour inside the
// inset, the frame and the untouched column, the caption at 4 pixels from the top, the pressed
// face, and the button's own look with clBtnFace or after the hook has gone.
#include "common/forms/bitbtncolorhook.h"

#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace bitbtncolorhook_test {

namespace {

std::string ShotPath(const std::string& name)
{
    return QCoreApplication::applicationDirPath().toStdString() + "/" + name;
}

QColor Q(TColor c)
{
    return plat::ToQColor(c);
}

// Rows of the face (columns x0..x1, rows above y1) that hold a pixel of neither colour given.
std::pair<int, int> InkRows(const QImage& img, int x0, int x1, int y1, const QColor& a, const QColor& b)
{
    int first = -1;
    int last = -1;
    for (int y = 0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c != a && c != b) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    return {first, last};
}

class BitBtnColorHook : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(220, 90);
        button = new QPushButton(QString::fromUtf8("買進"), window.get());
        button->setGeometry(10, 10, 120, 60);
        window->show();
    }

    std::unique_ptr<QWidget> window;
    QPushButton* button = nullptr;
};

TEST_F(BitBtnColorHook, FaceColourInsideTheInsetAndCaptionAtFourPixels)
{
    CBITBTNCOLORHOOK hook;
    hook.Attach(button);
    hook.SetColor(clRed);
    const QImage img = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(img.save(QString::fromStdString(ShotPath("bitbtncolorhook.png"))));
    const int w = img.width();
    const int h = img.height();

    // The face covers everything up to two pixels inside the bottom-right corner, the frame's
    // top and left edges included.
    EXPECT_EQ(Q(clRed), img.pixelColor(0, 0));
    EXPECT_EQ(Q(clRed), img.pixelColor(w - 3, h - 3));
    EXPECT_EQ(Q(clRed), img.pixelColor(5, h / 2));
    // The frame's right and bottom edges stay in the button face colour.
    EXPECT_EQ(Q(clBtnFace), img.pixelColor(w - 1, h / 2));
    EXPECT_EQ(Q(clBtnFace), img.pixelColor(w / 2, h - 1));

    // The caption sits centred at 4 pixels from the top, not in the middle of the button.
    const auto [top, bottom] = InkRows(img, 0, w - 3, h - 3, Q(clRed), Q(clBtnFace));
    const int lineHeight = QFontMetrics(button->font()).height();
    EXPECT_GE(top, 4);
    EXPECT_LE(bottom, 4 + lineHeight);
    EXPECT_LT(bottom, h / 2 + 2);
}

TEST_F(BitBtnColorHook, PressedFaceAndTheButtonsOwnLook)
{
    const QImage plain = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    CBITBTNCOLORHOOK hook;
    hook.Attach(button);
    EXPECT_EQ(clBtnFace, hook.Color());
    // With the button face colour the hook paints nothing of its own.
    EXPECT_EQ(plain, button->grab().toImage().convertToFormat(QImage::Format_RGB32));

    hook.SetColor(clTeal);
    QTest::mousePress(button, Qt::LeftButton);
    ASSERT_TRUE(button->isDown());
    const QImage pressed = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(Q(clBtnFace), pressed.pixelColor(1, 1));
    EXPECT_EQ(Q(clBtnFace), pressed.pixelColor(pressed.width() - 2, pressed.height() - 2));
    EXPECT_EQ(Q(clTeal), pressed.pixelColor(2, 2));
    EXPECT_EQ(Q(clTeal), pressed.pixelColor(pressed.width() - 3, pressed.height() - 3));

    // Another colour is taken at once; a hook that has gone leaves the button its own.
    hook.SetColor(clYellow);
    EXPECT_EQ(Q(clYellow), button->grab().toImage().pixelColor(3, 3));
    {
        CBITBTNCOLORHOOK second;
        second.Attach(button);
        second.SetColor(clBlue);
        EXPECT_EQ(Q(clBlue), button->grab().toImage().pixelColor(3, 3));
    }
    EXPECT_EQ(Q(clYellow), button->grab().toImage().pixelColor(3, 3));
    hook.Attach(nullptr);
    EXPECT_EQ(plain, button->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(BitBtnColorHook, AButtonFreedFirstIsLetGo)
{
    auto hook = std::make_unique<CBITBTNCOLORHOOK>();
    hook->Attach(button);
    hook->SetColor(clRed);
    delete button;
    EXPECT_EQ(nullptr, hook->Button());
    hook.reset();
}

} // namespace

} // namespace bitbtncolorhook_test
