// The quantity picker under the offscreen platform: its grid, where it drops, a chosen cell
// written into the box, and every other way of closing it leaving the box as it was.
#include "common/forms/volumnselect.h"

#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace volumnselect_test {

namespace {

std::string ShotPath(const std::string& name)
{
    return QCoreApplication::applicationDirPath().toStdString() + "/" + name;
}

class VolumnSelectPicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(240, 80);
        quantity = new QLineEdit(window.get());
        quantity->setGeometry(20, 20, 80, 24);
        quantity->setText("3");
        window->show();
    }
    void TearDown() override { delete picker.data(); }

    // Drops the picker from the box at a screen position; the picker is active afterwards.
    void Drop(const QPoint& at)
    {
        picker = CreateForm<TVolumnSelect>(nullptr);
        picker->ShowFor(quantity, TPoint{at.x(), at.y()});
        QApplication::setActiveWindow(picker);
        ASSERT_TRUE(plat::test::PumpUntil([&] { return picker && picker->isActiveWindow(); }));
    }
    void Click(int row, int column)
    {
        QTableWidget* grid = picker->StringGrid1;
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    bool Closed()
    {
        return plat::test::PumpUntil([&] { return !picker; });
    }

    std::unique_ptr<QWidget> window;
    QLineEdit* quantity = nullptr;
    QPointer<TVolumnSelect> picker;
};

TEST_F(VolumnSelectPicker, TwentyQuantitiesRowByRow)
{
    Drop(QPoint(100, 100));
    const int expected[4][5] = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {15, 20, 25, 30, 35}, {40, 50, 60, 70, 80}};
    QTableWidget* grid = picker->StringGrid1;
    ASSERT_EQ(4, grid->rowCount());
    ASSERT_EQ(5, grid->columnCount());
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(QString::number(expected[row][column]), grid->item(row, column)->text());
    EXPECT_EQ("選擇數量", picker->Caption());
    EXPECT_EQ(1, picker->Value());
    EXPECT_EQ(grid, picker->focusWidget());
    ASSERT_TRUE(picker->grab().save(QString::fromStdString(ShotPath("volumnselect.png"))));
}

TEST_F(VolumnSelectPicker, DropsUnderTheBoxOrAboveItAtTheScreensFoot)
{
    Drop(QPoint(100, 100));
    EXPECT_EQ(100, picker->frameGeometry().left());
    EXPECT_EQ(100 + quantity->height(), picker->frameGeometry().top());
    delete picker.data();

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int y = screen.bottom() - 10;
    Drop(QPoint(100, y));
    EXPECT_EQ(y - picker->frameGeometry().height(), picker->frameGeometry().top());
}

TEST_F(VolumnSelectPicker, AChosenCellIsWrittenIntoTheBox)
{
    Drop(QPoint(100, 100));
    Click(2, 3);
    EXPECT_TRUE(Closed());
    EXPECT_EQ("30", quantity->text());

    Drop(QPoint(100, 100));
    picker->StringGrid1->setCurrentCell(3, 4);
    QTest::keyClick(picker->StringGrid1, Qt::Key_Return);
    EXPECT_TRUE(Closed());
    EXPECT_EQ("80", quantity->text());
}

TEST_F(VolumnSelectPicker, DismissingLeavesTheBoxAsItWas)
{
    // Closed from its close box, and by losing the focus to the order form.
    Drop(QPoint(100, 100));
    picker->Close();
    EXPECT_TRUE(Closed());
    EXPECT_EQ("3", quantity->text());

    Drop(QPoint(100, 100));
    QApplication::setActiveWindow(window.get());
    EXPECT_TRUE(Closed());
    EXPECT_EQ("3", quantity->text());
}

} // namespace

} // namespace volumnselect_test
