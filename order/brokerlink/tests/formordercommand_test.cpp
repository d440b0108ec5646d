// The "Order Log" console driven by its controls: the server-time filter, numbering that goes on
// after Clear, Decode, the held-down Insert that reveals the hidden panels; and opened by the
// kernel over the loopback order server: sent and received bodies, a typed command, a typed
// log-in shown masked, the input pane handled as the same body received, bounds kept in
// Config.ini. Pictures are saved beside the test programs.
#include "order/brokerlink/windows/formordercommand.h"
#include "order/brokerlink/orderkernel.h"

#include "common/codecs/encodetext.h"
#include "common/contracts/ordernotices.h"
#include "common/net/connectmanager.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include "platform/core/messages.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace formordercommand_test {

namespace {

using plat::test::OrderServer;
using plat::test::PumpUntil;

std::string ShotPath(const std::string& name)
{
    return QCoreApplication::applicationDirPath().toStdString() + "/" + name;
}

std::string Text(const QPlainTextEdit* memo)
{
    return memo->toPlainText().toStdString();
}

void Echo(TFormOrderCommand* form, int direction, const std::string& body)
{
    ASSERT_TRUE(TFormOrderCommand::Echo(*form->Queue(), form->Handle(), direction, body.data(), body.size()));
}

// An Insert press on the focused pane; repeat says the key was held down.
void PressInsert(TFormOrderCommand* form, bool repeat)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier, QString(), repeat);
    QApplication::sendEvent(form->Memo1, &press);
}

struct ConsoleDeleter {
    void operator()(TFormOrderCommand* f) const { delete f; }
};
using ConsolePtr = std::unique_ptr<TFormOrderCommand, ConsoleDeleter>;

TEST(OrderLogConsole, FilterNumberingClearAndDecode)
{
    ConsolePtr form(CreateForm<TFormOrderCommand>(nullptr));
    form->Show();
    EXPECT_EQ(form->Caption(), "Order Log");
    EXPECT_TRUE(form->Filtered());
    EXPECT_EQ(form->Button2->text().toStdString(), "No Filter");
    EXPECT_TRUE(form->Memo3->isHidden());
    EXPECT_TRUE(form->PanelEditCommand->isHidden());
    EXPECT_TRUE(form->Memo1->isReadOnly() && form->Memo2->isReadOnly());
    EXPECT_EQ(form->Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);

    // A burst: the server-time body is hidden and numbers nothing; an unknown direction is dropped.
    Echo(form.get(), 0, "1=8;2=8;19=20240102;20=090000;");
    Echo(form.get(), 0, "1=2;2=1;4=9A95;");
    Echo(form.get(), 1, "1=9;2=1;94=AKVT;");
    Echo(form.get(), 7, "1=1;2=1;");
    Echo(form.get(), 0, "1=8;2=2;93=\xa4\xa4\xa4\xe5;"); // the server's code page, shown as UTF-8
    ASSERT_TRUE(PumpUntil([&] { return form->Queue()->Size() == 0 && !Text(form->Memo1).empty(); }));
    EXPECT_EQ(Text(form->Memo1), "(000) 1=2;2=1;4=9A95;\n(001) 1=8;2=2;93=中文;");
    EXPECT_EQ(Text(form->Memo2), "(000) 1=9;2=1;94=AKVT;");

    // Without the filter the server time shows; after Clear the numbers go on.
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    EXPECT_EQ(form->Button2->text().toStdString(), "Filter 8-8");
    Echo(form.get(), 0, "1=8;2=8;19=20240102;20=090001;");
    ASSERT_TRUE(PumpUntil([&] { return Text(form->Memo1).find("(002)") != std::string::npos; }));
    QTest::mouseClick(form->btnClear, Qt::LeftButton);
    EXPECT_TRUE(Text(form->Memo1).empty() && Text(form->Memo2).empty());
    Echo(form.get(), 0, "1=2;2=3;");
    Echo(form.get(), 1, "1=2;2=4;");
    ASSERT_TRUE(PumpUntil([&] { return !Text(form->Memo2).empty(); }));
    EXPECT_EQ(Text(form->Memo1), "(003) 1=2;2=3;");
    EXPECT_EQ(Text(form->Memo2), "(001) 1=2;2=4;");
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    EXPECT_TRUE(form->Filtered());

    // Decode: nothing on an empty line; a scrambled body comes back plain.
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    EXPECT_TRUE(form->EditCommand->text().isEmpty());
    const std::string plain = "1=1;2=1;4=9A95;5=1111111;13=TXFA4;94=AKVT;";
    const std::string scrambled = EncodeText(plain, 0, 0, 0);
    ASSERT_NE(scrambled, plain);
    form->EditCommand->setText(QString::fromStdString(scrambled));
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    EXPECT_EQ(form->EditCommand->text().toStdString(), plain);
}

TEST(OrderLogConsole, HeldInsertRevealsTheHiddenPanels)
{
    ConsolePtr form(CreateForm<TFormOrderCommand>(nullptr));
    form->resize(560, 260);
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return form->isVisible(); }));
    const double sent = form->Fraction(2);

    PressInsert(form.get(), false);
    EXPECT_FALSE(form->Revealed());
    for (int i = 0; i < TFormOrderCommand::RevealRepeats; ++i)
        PressInsert(form.get(), true);
    EXPECT_FALSE(form->Revealed()); // fifty repeats are not enough
    PressInsert(form.get(), false); // a fresh press starts counting again
    for (int i = 0; i < TFormOrderCommand::RevealRepeats; ++i)
        PressInsert(form.get(), true);
    EXPECT_FALSE(form->Revealed());
    PressInsert(form.get(), true);
    ASSERT_TRUE(form->Revealed());
    EXPECT_TRUE(form->Memo3->isVisible());
    EXPECT_TRUE(form->PanelEditCommand->isVisible());

    // The buttons line up at the right edge, the command line takes the rest.
    ASSERT_TRUE(
        PumpUntil([&] { return form->btnClear->x() + form->btnClear->width() == form->PanelEditCommand->width(); }));
    EXPECT_EQ(form->Button2->x() + form->Button2->width(), form->btnClear->x());
    EXPECT_EQ(form->Button3->x() + form->Button3->width(), form->Button2->x());
    EXPECT_EQ(form->EditCommand->width(), form->Button3->x() - 2);
    // The sent pane keeps its share of Panel1 when the window grows.
    form->resize(560, 420);
    ASSERT_TRUE(PumpUntil([&] { return form->Panel1->height() > 300; }));
    int total = 0;
    for (int s : form->Panel1->sizes())
        total += s;
    EXPECT_NEAR(form->Memo2->height(), sent * total, 1.0);

    Echo(form.get(), 0, "1=9;2=1;4=9A95;5=1111111;48=F;29=\xb4\xfa\xb8\xd5;94=AKVT;");
    Echo(form.get(), 0, "1=2;2=3;4=9A95;5=1111111;48=F;21=1000000.00;94=AKVT;");
    Echo(form.get(), 1, "1=1;2=1;4=9A95;5=1111111;48=F;6=I;12=T;13=TXFA4;14=2;16=S12.5;17=B;94=AKVT;");
    form->Memo3->setPlainText("1=8;2=2;93=typed;");
    form->EditCommand->setText("1=8;2=9;");
    ASSERT_TRUE(PumpUntil([&] { return !Text(form->Memo2).empty(); }));
    ASSERT_TRUE(form->grab().save(QString::fromStdString(ShotPath("orderlog.png"))));

    // In self-test mode one press reveals them.
    ConsolePtr selftest(CreateForm<TFormOrderCommand>(nullptr));
    selftest->SetSelftest(true);
    selftest->Show();
    PressInsert(selftest.get(), false);
    EXPECT_TRUE(selftest->Revealed());
}

class OrderLogOnLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
            if (msg == WM_ORDERMESSAGE && w == NoticeKind(8, 2))
                ++messages_;
            return 0;
        });
        root_.Write("Order/Config/Config.ini",
                    "[LogData]\nLeft=40\nTop=30\nRight=640\nBottom=330\nSelftest=1\nEnabled=1\n");
        kernel_ = std::make_unique<TOrderKernel>();
        kernel_->StartKernel();
        ASSERT_EQ(kernel_->RegisterReportWindow(window_, true), 1);
        kernel_->Connection()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
        ASSERT_TRUE(PumpUntil([&] { return server_.Connections() == 1; }));
    }
    void TearDown() override
    {
        kernel_.reset();
        DestroyWindow(window_);
    }

    plat::test::TempAppRoot root_;
    OrderServer server_;
    std::unique_ptr<TOrderKernel> kernel_;
    HWND window_ = 0;
    int messages_ = 0;
};

TEST_F(OrderLogOnLink, ShowsTrafficAndTakesTypedBodies)
{
    // Enabled in Config.ini: open from the start, at its bounds, in self-test mode.
    auto* form = static_cast<TFormOrderCommand*>(kernel_->ConsoleForm());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(kernel_->ConsoleShown());
    EXPECT_EQ(form->BoundsRect(), Rect(40, 30, 640, 330));
    EXPECT_TRUE(form->Selftest());

    ASSERT_TRUE(kernel_->SendCommand("1=8;2=9;500=1;"));
    server_.SendBody("1=8;2=2;93=from server;");
    ASSERT_TRUE(PumpUntil([&] { return messages_ == 1 && !Text(form->Memo2).empty(); }));
    EXPECT_EQ(Text(form->Memo2), "(000) 1=8;2=9;500=1;94=AKVT;");
    EXPECT_EQ(Text(form->Memo1), "(000) 1=8;2=2;93=from server;");

    // The command line sends what is typed and keeps it; a log-in shows its password masked.
    PressInsert(form, false);
    ASSERT_TRUE(form->Revealed());
    QTest::keyClicks(form->EditCommand, "1=8;2=9;500=2;");
    QTest::keyClick(form->EditCommand, Qt::Key_Return);
    EXPECT_EQ(form->EditCommand->text().toStdString(), "1=8;2=9;500=2;");
    form->EditCommand->setText("1=9;2=1;28=A123456789;47=s3cret;");
    QTest::keyClick(form->EditCommand, Qt::Key_Return);
    ASSERT_TRUE(PumpUntil([&] { return server_.CountContaining("47=s3cret;") == 1; }));
    // The server refuses that log-in and, with no account left, the link closes, which empties
    // the queues: the lines typed below must not race that.
    ASSERT_TRUE(PumpUntil([&] { return !kernel_->OnLine(); }));
    EXPECT_EQ(server_.CountContaining("1=8;2=9;500=2;"), 1);
    ASSERT_TRUE(PumpUntil([&] { return Text(form->Memo2).find("(002)") != std::string::npos; }));
    EXPECT_NE(Text(form->Memo2).find("(001) 1=8;2=9;500=2;94=AKVT;"), std::string::npos);
    EXPECT_NE(Text(form->Memo2).find("(002) 1=9;2=1;28=A123456789;47=******;94=AKVT;"), std::string::npos);
    EXPECT_EQ(Text(form->Memo2).find("s3cret"), std::string::npos);

    // The input pane: each line is handled as the same body from the server would be.
    form->Memo3->setFocus();
    form->Memo3->setPlainText("1=8;2=2;93=typed one;\n\n1=8;2=2;93=typed two;");
    QTest::keyClick(form->Memo3, Qt::Key_Return);
    EXPECT_TRUE(form->Memo3->toPlainText().isEmpty());
    ASSERT_TRUE(PumpUntil([&] { return messages_ == 3; })) << ::testing::PrintToString(kernel_->EchoMessages());
    const std::vector<std::string> echoed = kernel_->EchoMessages();
    EXPECT_EQ(echoed, (std::vector<std::string>{"from server", "typed one", "typed two"}));

    // Closed: the bounds are kept and written at the end with the flag.
    form->SetBounds(50, 60, 400, 200);
    kernel_->ShowConsole(false);
    EXPECT_EQ(kernel_->ConsoleForm(), nullptr);
    EXPECT_FALSE(kernel_->ConsoleShown());
    kernel_->StopKernel();
    const std::string ini = root_.Read("Order/Config/Config.ini");
    EXPECT_NE(ini.find("Left=50"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Right=450"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Enabled=0"), std::string::npos) << ini;
}

} // namespace

} // namespace formordercommand_test
