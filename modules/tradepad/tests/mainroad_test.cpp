// The order window's main road, offscreen: TradePad loaded by name from the application root
// with the real BrokerLink, PriceLink, BookKeep and TicketPrefs, logged in to the loopback test
// order server, an order typed into the stock panel and sent with the order button through the
// ticket stand-in; the server's own parser reads what arrived. The picture of the window after
// the order goes beside the test programs (build/tests/tradepad-order.png).
#include "testsupport/orderlinkfixture.h"
#include "modules/tradepad/tests/padhost.h"

#include "common/bindings/orderinterface.h"
#include "common/contracts/ordernotices.h"
#include "common/contracts/plugincontract.h"
#include "common/net/connectmanager.h"
#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"
#include "testsupport/orderserver.h"

#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mainroad_test {

namespace {

namespace fs = std::filesystem;
using plat::test::OrderServer;
using plat::test::PumpUntil;
using Pairs = OrderServer::Pairs;

fs::path TestLibs()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return libs ? fs::path(libs) : fs::path("libs");
}

class TradePadMainRoadFixture : public padtest::PadHost, protected plat::test::OrderLinkFixture {
protected:
    void SetUp() override
    {
        PadHost::SetUp();
        for (const char* part : {"CommonLib/BookKeep.so", "CommonLib/BrokerLink.so", "CommonLib/PriceLink.so",
                                 "CommonLib/TongueBox.so", "Language", "ChildForms/TradePad.so"})
            ASSERT_TRUE(Root.CopyFromBuildRoot(part)) << part;
        // The order tickets library is the tests' stand-in, under the library's own name.
        fs::copy_file(TestLibs() / "TicketKitStandIn.so", Root.Path() + "CommonLib/TicketKit.so",
                      fs::copy_options::overwrite_existing);
        ASSERT_NO_FATAL_FAILURE(OpenOrderLink(Root));

        // TradePad by name, its window in a frame, before the log-in lists the accounts.
        module_ = ::LoadLibrary("ChildForms\\TradePad.dll");
        ASSERT_NE(0u, module_);
        auto initialize = Entry<TInitializeProc>(lfInitialize);
        auto childCreate = Entry<TChildCreateProc>(lfChildCreate);
        childDestroy_ = Entry<TChildDestroyProc>(lfChildDestroy);
        ASSERT_TRUE(initialize && childCreate && childDestroy_);
        initialize(Application);
        frame_ = CreateForm<TForm>();
        frame_->SetFormStyle(fsMDIForm);
        frame_->SetCaption("Frame");
        auto* client = new QMdiArea(frame_);
        client->setObjectName("MDIClient");
        auto* layout = new QVBoxLayout(frame_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(client);
        frame_->resize(1340, 300);
        frame_->Show();
        form_ = childCreate(frame_, 0);
        ASSERT_NE(form_, nullptr);
        form_->Show();
        if (QMdiSubWindow* sub = client->subWindowList().value(0))
            sub->setGeometry(0, 0, form_->width() + 16, form_->height() + 40);
        frame_->activateWindow();
        plat::test::PumpEvents();

        // The stock account logs in; its list reaches the window through BookKeep.
        ASSERT_NO_FATAL_FAILURE(LogInAccount('T', "2222222"));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > 0; }));
        ASSERT_TRUE(PumpUntil([&] { return Widget<QComboBox>("ComboBox1")->count() > 0; }));

        // The stock market is trading; 2330 trades in lots of 1000.
        PushExchangeInfo({{51, "1"}, {12, "C"}, {32, "1"}, {42, "1"}, {21, "20240102"}});
        Download(
            1, 0,
            {{{13, "2330"}, {53, plat::Utf8ToCp950("台積電")}, {189, "1000"}, {43, "660"}, {44, "600"}, {45, "540"}}});

        ticketSet_ = reinterpret_cast<void (*)(std::int32_t, const char*)>(
            ::GetProcAddress(::LoadLibrary((Root.Path() + "CommonLib/TicketKit.so").c_str()), "TicketStandInSet"));
        ticketCalls_ = reinterpret_cast<std::int32_t (*)()>(
            ::GetProcAddress(::LoadLibrary((Root.Path() + "CommonLib/TicketKit.so").c_str()), "TicketStandInCalls"));
        ASSERT_TRUE(ticketSet_ && ticketCalls_);
    }

    void TearDown() override
    {
        if (form_ && childDestroy_)
            childDestroy_(form_);
        form_ = nullptr;
        if (frame_)
            frame_->Free();
        frame_ = nullptr;
        CloseOrderLink();
        if (module_)
            ::FreeLibrary(module_);
        PadHost::TearDown();
    }

    template <class Proc>
    Proc Entry(int index) const
    {
        return reinterpret_cast<Proc>(::GetProcAddress(module_, LibFunctionNames[index]));
    }
    template <class W>
    W* Widget(const char* name) const
    {
        W* widget = form_ ? form_->findChild<W*>(name) : nullptr;
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // What a person types into the stock panel.
    void TypeStockOrder(const char* symbol, const char* lots, const char* price)
    {
        auto* symbolBox = Widget<QComboBox>("ComboBox004");
        symbolBox->setFocus();
        symbolBox->lineEdit()->clear();
        QTest::keyClicks(symbolBox->lineEdit(), symbol);
        QTest::keyClick(symbolBox->lineEdit(), Qt::Key_Tab);
        auto* quantity = Widget<QLineEdit>("Edit001");
        quantity->clear();
        QTest::keyClicks(quantity, lots);
        auto* price_ = Widget<QLineEdit>("Edit002");
        price_->clear();
        QTest::keyClicks(price_, price);
        auto* condition = Widget<QComboBox>("ComboBox005");
        condition->setCurrentIndex(condition->findText("ROD"));
    }

    // Answers the order-password dialog once it shows: the text typed and Enter, or Escape for
    // none; counts the dialogs answered.
    void AnswerPassword(const char* text)
    {
        watching_ = true;
        QTimer::singleShot(0, [this, text] {
            if (!watching_)
                return;
            QWidget* dialog = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible() && window->windowTitle() == QString::fromUtf8("下單訊息 - 密碼確認"))
                    dialog = window;
            if (!dialog) {
                AnswerPassword(text);
                return;
            }
            ++passwordDialogs_;
            watching_ = false;
            QApplication::setActiveWindow(dialog);
            auto* edit = dialog->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            ASSERT_TRUE(PumpUntil([&] { return dialog->focusWidget() == edit; }));
            if (text) {
                QTest::keyClicks(edit, QString::fromUtf8(text));
                QTest::keyClick(edit, Qt::Key_Return);
            } else {
                QTest::keyClick(edit, Qt::Key_Escape);
            }
        });
    }

    HMODULE module_ = 0;
    TChildDestroyProc childDestroy_ = nullptr;
    TForm* frame_ = nullptr;
    TForm* form_ = nullptr;
    void (*ticketSet_)(std::int32_t, const char*) = nullptr;
    std::int32_t (*ticketCalls_)() = nullptr;
    int passwordDialogs_ = 0;
    bool watching_ = false;
};

using TradePadMainRoad = TradePadMainRoadFixture;

TEST_F(TradePadMainRoad, TypedStockOrderReachesTheServer)
{
    ticketSet_(1, nullptr);
    TypeStockOrder("2330", "2", "600");
    QTest::mouseClick(Widget<QPushButton>("BtnOrder"), Qt::LeftButton);
    EXPECT_EQ(1, ticketCalls_()) << "the confirmation ticket was shown";
    ASSERT_TRUE(PumpUntil([&] { return !server_.NewOrders("2330").empty(); }));
    const auto orders = server_.NewOrders("2330");
    ASSERT_EQ(1u, orders.size());
    std::map<int, std::string> order = orders[0];
    EXPECT_EQ("B", order[17]);
    EXPECT_EQ("2000", order[14]);
    EXPECT_NE(std::string::npos, order[16].find("600")) << order[16];
    EXPECT_EQ("ROD", order[101]);
    // After the order the price edit has the focus for the next one.
    EXPECT_EQ(Widget<QLineEdit>("Edit002"), QApplication::focusWidget());

    const fs::path picture = TestLibs().parent_path() / "tradepad-order.png";
    EXPECT_TRUE(frame_->grab().toImage().save(QString::fromStdString(picture.string()))) << picture;
}

TEST_F(TradePadMainRoad, DeclinedTicketSendsNothing)
{
    ticketSet_(2, nullptr);
    TypeStockOrder("2330", "2", "600");
    auto* button = Widget<QPushButton>("BtnOrder");
    auto* quantity = Widget<QLineEdit>("Edit001");
    quantity->setFocus();
    plat::test::PumpEvents();
    QWidget* focus = QApplication::focusWidget();
    // The button's own click, which leaves the keyboard focus where it is.
    button->click();
    EXPECT_EQ(1, ticketCalls_());
    EXPECT_EQ(focus, QApplication::focusWidget()) << "the focus stays where it was";
    EXPECT_EQ("600", Widget<QLineEdit>("Edit002")->text().toStdString()) << "the fields stay as typed";

    // Confirmed, the same order goes once: the declined one never left.
    ticketSet_(1, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return !server_.NewOrders("2330").empty(); }));
    EXPECT_EQ(1u, server_.NewOrders("2330").size());
}

TEST_F(TradePadMainRoad, TicketThatOverfillsThePriceSendsNothing)
{
    // A ticket that writes a 16-character price: the record cannot hold it, so nothing goes.
    plat::test::MessageBoxRecorder boxes;
    ticketSet_(1, "1234567890123456");
    TypeStockOrder("2330", "2", "600");
    auto* button = Widget<QPushButton>("BtnOrder");
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ("OrderExecute() - ToOrderRecord failed.", boxes.Last().text);
    EXPECT_EQ("下單訊息(M) - 無法下單", boxes.Last().caption);

    ticketSet_(1, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return !server_.NewOrders("2330").empty(); }));
    const auto orders = server_.NewOrders("2330");
    ASSERT_EQ(1u, orders.size());
    EXPECT_NE(std::string::npos, orders[0].at(16).find("600"));
}

TEST_F(TradePadMainRoad, PasswordAskedAgainOnceTheLinkForgetsIt)
{
    ticketSet_(2, nullptr);
    TypeStockOrder("2330", "2", "600");
    auto* button = Widget<QPushButton>("BtnOrder");
    // BookKeep relays that the order password must be entered again.
    ::SendMessage(form_->Handle(), WM_BOOKKEEPPASSWORD, 0, 0);

    AnswerPassword(nullptr);
    button->click();
    EXPECT_EQ(1, passwordDialogs_);
    EXPECT_EQ(0, ticketCalls_()) << "no password, no order";

    AnswerPassword("pw1");
    button->click();
    EXPECT_EQ(2, passwordDialogs_);

    // Confirmed once, the next order goes without asking (a dialog would be answered, and
    // counted).
    AnswerPassword(nullptr);
    button->click();
    EXPECT_EQ(2, passwordDialogs_);
    watching_ = false;
}

} // namespace

// A click at a button's centre reaches the button: no product panel lies over the order buttons,
// on the stock tab (whose panel grows by the four price buttons) as on the others.
TEST_F(TradePadMainRoad, OrderButtonsAreWhatAClickReaches)
{
    auto* tabs = form_->findChild<QTabWidget*>("PageControl1");
    for (int page : {0, 2, 6, 0}) {
        if (tabs)
            tabs->setCurrentIndex(page);
        plat::test::PumpEvents();
        for (const char* name : {"BtnOrder", "BtnClear"}) {
            auto* button = Widget<QPushButton>(name);
            QWidget* top = button->window();
            QWidget* at = top->childAt(button->mapTo(top, button->rect().center()));
            EXPECT_EQ(at, button) << name << " on tab " << page << " lies under "
                                  << (at ? at->objectName().toStdString() : std::string("nothing"));
        }
    }
}

// Enter after a typed symbol keeps it in the box and adds nothing to the box's list.
TEST_F(TradePadMainRoad, EnterKeepsTheTypedSymbol)
{
    auto* symbolBox = Widget<QComboBox>("ComboBox004");
    symbolBox->setFocus();
    QTest::keyClicks(symbolBox->lineEdit(), "2330");
    const int items = symbolBox->count();
    QTest::keyClick(symbolBox->lineEdit(), Qt::Key_Return);
    // Enter moves on, and the box left shows the resolved symbol once in its recent list.
    EXPECT_EQ("2330 台積電", symbolBox->currentText().toStdString());
    EXPECT_EQ(items + 1, symbolBox->count());
    EXPECT_FALSE(symbolBox->hasFocus());
}

} // namespace mainroad_test
