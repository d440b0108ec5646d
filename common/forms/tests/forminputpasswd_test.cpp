// The order-password dialog shown modally and driven by keys: its caption, Escape, a wrong
// password reported and the box emptied, the right one confirmed, the other check mode, and no
// login to compare with. The picture is saved beside the test programs.
#include "common/forms/forminputpasswd.h"

#include "common/bindings/orderinterface.h"
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace forminputpasswd_test {

namespace {

unsigned char g_login[81];
bool g_loggedIn = true;

records::TOrderLoginRecord* FakeFirstAccount()
{
    return g_loggedIn ? reinterpret_cast<records::TOrderLoginRecord*>(g_login) : nullptr;
}

std::string ShotPath(const std::string& name)
{
    return QCoreApplication::applicationDirPath().toStdString() + "/" + name;
}

class InputPasswdDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(g_login, 0, sizeof g_login);
        std::strcpy(reinterpret_cast<char*>(g_login) + 32, "Pa55word");
        g_login[80] = 'F';
        g_loggedIn = true;
        brokerlink::OrderFirstAccount = FakeFirstAccount;
    }
    void TearDown() override { brokerlink::OrderFirstAccount = nullptr; }

    // Runs steps once the dialog is up and active, inside its modal loop.
    void WhenShown(std::function<void(TFormInputPasswd*)> steps)
    {
        QTimer::singleShot(0, [this, steps] {
            TFormInputPasswd* form = FormInputPasswd;
            if (!form || !form->isVisible()) {
                WhenShown(steps);
                return;
            }
            QApplication::setActiveWindow(form);
            ASSERT_TRUE(plat::test::PumpUntil([&] { return form->focusWidget() == form->Edit1; }));
            steps(form);
        });
    }

    static void Type(TFormInputPasswd* form, const char* text)
    {
        QTest::keyClicks(form->Edit1, QString::fromUtf8(text));
        QTest::keyClick(form->Edit1, Qt::Key_Return);
    }

    plat::test::MessageBoxRecorder boxes;
};

TEST_F(InputPasswdDialog, EmptyCaptionAndEscape)
{
    std::string caption;
    WhenShown([&](TFormInputPasswd* form) {
        caption = form->Caption();
        EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(QLineEdit::Password, form->Edit1->echoMode());
        EXPECT_EQ(31, form->Edit1->maxLength());
        QTest::keyClicks(form->Edit1, "abc");
        ASSERT_TRUE(form->grab().save(QString::fromStdString(ShotPath("inputpasswd.png"))));
        QTest::keyClick(form->Edit1, Qt::Key_Escape);
    });
    EXPECT_FALSE(InputOrderPassword("", 1));
    EXPECT_EQ("下單訊息 - 密碼確認", caption);
    EXPECT_EQ(0, boxes.Count());

    WhenShown([&](TFormInputPasswd* form) {
        caption = form->Caption();
        // Escape from anywhere in the dialog.
        QTest::keyClick(form, Qt::Key_Escape);
    });
    EXPECT_FALSE(InputOrderPassword("下單確認", 1));
    EXPECT_EQ("下單確認", caption);
}

TEST_F(InputPasswdDialog, WrongThenRightPassword)
{
    plat::test::DebugCapture trace;
    QString afterWrong = "(not seen)";
    WhenShown([&](TFormInputPasswd* form) {
        Type(form, "pa55word"); // the comparison keeps letter case
        afterWrong = form->Edit1->text();
        Type(form, "Pa55word");
    });
    EXPECT_TRUE(InputOrderPassword("", 1));
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ("密碼錯誤！", boxes.Last().text);
    EXPECT_EQ("下單訊息 - 密碼錯誤", boxes.Last().caption);
    EXPECT_EQ(MB_OK | MB_TOPMOST, boxes.Last().flags);
    EXPECT_EQ("", afterWrong);
    // Nothing of what was typed stays in the box or reaches a trace.
    ASSERT_NE(nullptr, FormInputPasswd);
    EXPECT_EQ("", FormInputPasswd->Edit1->text());
    for (const std::string& line : trace.Lines()) {
        EXPECT_EQ(std::string::npos, line.find("Pa55word"));
        EXPECT_EQ(std::string::npos, line.find("pa55word"));
    }

    // A longer or a shorter text is wrong as well.
    WhenShown([&](TFormInputPasswd* form) {
        Type(form, "Pa55word1");
        Type(form, "Pa55wor");
        QTest::keyClick(form->Edit1, Qt::Key_Escape);
    });
    EXPECT_FALSE(InputOrderPassword("", 1));
    EXPECT_EQ(3, boxes.Count());
}

TEST_F(InputPasswdDialog, OtherCheckModesConfirmWithoutComparing)
{
    WhenShown([&](TFormInputPasswd* form) { Type(form, "anything"); });
    EXPECT_TRUE(InputOrderPassword("", 0));
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(InputPasswdDialog, WithoutALoginNothingIsConfirmed)
{
    g_loggedIn = false;
    WhenShown([&](TFormInputPasswd* form) {
        Type(form, "");
        Type(form, "Pa55word");
        QTest::keyClick(form->Edit1, Qt::Key_Escape);
    });
    EXPECT_FALSE(InputOrderPassword("", 1));
    EXPECT_EQ(2, boxes.Count());
}

TEST_F(InputPasswdDialog, OneDialogForTheModule)
{
    WhenShown([&](TFormInputPasswd* form) { QTest::keyClick(form, Qt::Key_Escape); });
    InputOrderPassword("", 1);
    TFormInputPasswd* first = FormInputPasswd;
    ASSERT_NE(nullptr, first);
    bool nested = true;
    WhenShown([&](TFormInputPasswd* form) {
        EXPECT_EQ(first, form);
        QTest::keyClicks(form->Edit1, "Pa55");
        // Asked again while it is open: refused, and what is typed stays.
        nested = InputOrderPassword("", 1);
        EXPECT_EQ("Pa55", form->Edit1->text());
        QTest::keyClicks(form->Edit1, "word");
        QTest::keyClick(form->Edit1, Qt::Key_Return);
    });
    EXPECT_TRUE(InputOrderPassword("", 1));
    EXPECT_FALSE(nested);
    first->Free();
    EXPECT_EQ(nullptr, FormInputPasswd);
}

} // namespace

} // namespace forminputpasswd_test
