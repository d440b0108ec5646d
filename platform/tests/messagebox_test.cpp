#include "platform/ui/messagebox.h"

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <atomic>
#include <thread>

namespace messagebox_test {

using plat::test::MessageBoxRecorder;
using plat::test::PumpUntil;

namespace {

QMessageBox* ShownBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

// Runs f on the GUI thread once the event loop of the box is running.
void WhenBoxShows(std::function<void()> f)
{
    QTimer::singleShot(0, qApp, std::move(f));
}

// A left click in the middle of a widget as the window system delivers it: to the widget's
// window, which hands it on unless a modal window blocks it.
void WindowClick(QWidget* w)
{
    QWidget* top = w->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(top, w->rect().center()));
}

} // namespace

TEST(MessageBox, AnswererRepliesAndRecordsTheBox)
{
    TForm owner;
    MessageBoxRecorder boxes(IDNO);
    const int result = MessageBox(owner.Handle(), "無交易商品！", "下單訊息", MB_YESNO | MB_TOPMOST);
    EXPECT_EQ(result, IDNO);
    ASSERT_EQ(boxes.Count(), 1);
    const auto box = boxes.Last();
    EXPECT_EQ(box.text, "無交易商品！");
    EXPECT_EQ(box.caption, "下單訊息");
    EXPECT_EQ(box.flags, MB_YESNO | MB_TOPMOST);
    EXPECT_EQ(box.owner, owner.Handle());
    EXPECT_TRUE(plat::OpenMessageBoxes().empty());

    // Answers queued for the next boxes come first; the default button stands in for -1.
    boxes.AnswerNext({IDCANCEL, MessageBoxRecorder::kDefaultButton});
    EXPECT_EQ(MessageBox(0, "a", "c", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBox(0, "b", "c", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBox(0, "c", "c", MB_YESNO), IDNO);
    EXPECT_TRUE(boxes.Saw("b"));
}

TEST(MessageBox, ButtonsDefaultAndCloseResultFollowTheFlags)
{
    struct Case {
        UINT flags;
        std::vector<int> buttons;
        int def;
        int close;
    };
    const Case cases[] = {
        {MB_OK, {IDOK}, IDOK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE, 0},
        {MB_YESNOCANCEL | MB_ICONQUESTION, {IDYES, IDNO, IDCANCEL}, IDYES, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO, 0},
        {MB_RETRYCANCEL | MB_DEFBUTTON4, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL}, // beyond the last: first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(plat::MessageBoxButtons(c.flags), c.buttons);
        EXPECT_EQ(plat::MessageBoxDefaultButton(c.flags), c.def);
        EXPECT_EQ(plat::MessageBoxCloseResult(c.flags), c.close);
    }
}

TEST(MessageBox, ShownBoxIsAnsweredByItsButtonsAndEscape)
{
    MessageBoxRecorder showForReal(0);
    struct Case {
        UINT flags;
        const char* button; // nullptr: press Esc
        int expected;
    };
    const Case cases[] = {
        {MB_YESNO, "是(&Y)", IDYES},         {MB_YESNO, "否(&N)", IDNO}, {MB_OKCANCEL, "確定", IDOK},
        {MB_YESNOCANCEL, nullptr, IDCANCEL}, {MB_OK, nullptr, IDOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "Esc");
        QString title;
        WhenBoxShows([&] {
            QMessageBox* box = ShownBox();
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            if (!c.button) {
                // A key reaches a box once it is on the screen.
                PumpUntil([&] { return box->windowHandle() && box->windowHandle()->isExposed(); });
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(box, &esc);
                return;
            }
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QString::fromUtf8(c.button))
                    b->click();
        });
        EXPECT_EQ(MessageBox(0, "您點選的價格非現行交易時段，是否繼續下單委託？", "下單訊息(M) - 價格錯誤", c.flags),
                  c.expected);
        EXPECT_EQ(title, QString::fromUtf8("下單訊息(M) - 價格錯誤"));
    }
}

// The close question as the program asks it, over a window with a button of its own: the box
// is the active window as soon as it shows, one real mouse click on 否 ends it, and a click
// meant for the window behind while the box is up never reaches that window.
TEST(MessageBox, ANewBoxTakesTheFocusAndTheFirstClick)
{
    MessageBoxRecorder showForReal(0);
    TForm frame;
    frame.resize(600, 400);
    auto* behind = new QPushButton(QStringLiteral("市價賣出"), &frame);
    behind->setGeometry(0, 0, 600, 400);
    int behindClicks = 0;
    QObject::connect(behind, &QPushButton::clicked, [&] { ++behindClicks; });
    frame.Show();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == &frame; }));

    bool active = false;
    WhenBoxShows([&] {
        QMessageBox* box = ShownBox();
        ASSERT_NE(box, nullptr);
        PumpUntil([&] { return QApplication::activeWindow() == box; });
        active = QApplication::activeWindow() == box;
        WindowClick(behind);
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QString::fromUtf8("否(&N)"))
                WindowClick(b);
    });
    EXPECT_EQ(MessageBox(0, "確定要結束 Vantoro 嗎？", "結束程式", MB_YESNO | MB_ICONQUESTION | MB_TOPMOST), IDNO);
    EXPECT_TRUE(active);
    EXPECT_EQ(behindClicks, 0);
    EXPECT_EQ(ShownBox(), nullptr);
    // With the box gone the window behind answers its first click again.
    WindowClick(behind);
    EXPECT_EQ(behindClicks, 1);
}

// A box carries a caption, no minimise or maximise buttons; it is wide enough for its whole
// caption; its buttons speak the language the program set.
TEST(MessageBox, FrameCaptionWidthAndButtonLanguage)
{
    MessageBoxRecorder showForReal(0);
    const std::string caption = "系統訊息 - Vantoro 交易系統的很長很長的一行標題文字";
    struct Case {
        UINT flags;
        std::vector<QString> buttons;
    };
    const Case cases[] = {
        {MB_OK, {"OK"}},
        {MB_YESNO, {"&Yes", "&No"}},
        {MB_YESNOCANCEL, {"&Yes", "&No", "Cancel"}},
    };
    for (const auto& [id, text] : std::initializer_list<std::pair<int, const char*>>{
             {IDOK, "OK"}, {IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}})
        plat::SetMessageBoxButtonText(id, text);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        WhenBoxShows([&] {
            QMessageBox* box = ShownBox();
            ASSERT_NE(box, nullptr);
            const Qt::WindowFlags flags = box->windowFlags();
            EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
            EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
            EXPECT_TRUE(flags & Qt::WindowTitleHint);
            EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->windowTitle()));
            std::vector<QString> texts;
            for (QAbstractButton* b : box->buttons())
                texts.push_back(b->text());
            EXPECT_EQ(texts, c.buttons);
            box->buttons().front()->click();
        });
        MessageBox(0, "短", caption.c_str(), c.flags);
    }
    for (int id : {IDOK, IDYES, IDNO, IDCANCEL})
        plat::SetMessageBoxButtonText(id, "");
}

TEST(MessageBox, OpenBoxesAreEnumeratedAndClosedByOwner)
{
    MessageBoxRecorder showForReal(0);
    TForm owner;
    int inner = 0;
    std::vector<plat::MessageBoxInfo> seen;
    WhenBoxShows([&] {
        // While the first box is up, a second (nested) box of the same owner shows.
        WhenBoxShows([&] {
            seen = plat::OpenMessageBoxes();
            EXPECT_EQ(plat::CloseMessageBoxes(owner.Handle(), IDCANCEL), 2);
        });
        inner = MessageBox(owner.Handle(), "second", "連線中斷", MB_OK);
    });
    const int outer = MessageBox(owner.Handle(), "first", "下單訊息", MB_YESNO);
    EXPECT_EQ(outer, IDCANCEL);
    EXPECT_EQ(inner, IDCANCEL);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "first");
    EXPECT_EQ(seen[1].caption, "連線中斷");
    EXPECT_LT(seen[0].id, seen[1].id);
    EXPECT_TRUE(plat::OpenMessageBoxes().empty());
}

TEST(MessageBox, CloseAndRaiseByIdAndUnknownIds)
{
    MessageBoxRecorder showForReal(0);
    bool raised = false;
    WhenBoxShows([&] {
        const auto open = plat::OpenMessageBoxes();
        ASSERT_EQ(open.size(), 1u);
        raised = plat::RaiseMessageBox(open[0].id);
        EXPECT_TRUE(plat::CloseMessageBox(open[0].id, IDRETRY));
        EXPECT_FALSE(plat::CloseMessageBox(open[0].id, IDOK)); // already ending
    });
    EXPECT_EQ(MessageBox(0, "text", "caption", MB_RETRYCANCEL), IDRETRY);
    EXPECT_TRUE(raised);
    EXPECT_FALSE(plat::CloseMessageBox(999999, IDOK));
    EXPECT_FALSE(plat::RaiseMessageBox(999999));
}

TEST(MessageBox, OwnerFreedWhileBoxIsOpenEndsTheBox)
{
    MessageBoxRecorder showForReal(0);
    auto* owner = new TForm;
    owner->Show();
    WhenBoxShows([&] { delete owner; });
    EXPECT_EQ(MessageBox(owner->Handle(), "text", "caption", MB_OKCANCEL), IDCANCEL);
    EXPECT_TRUE(plat::OpenMessageBoxes().empty());
}

TEST(MessageBox, WorkerThreadBoxIsShownOnTheGuiThread)
{
    std::thread::id answeredOn;
    MessageBoxRecorder boxes([&](const plat::MessageBoxInfo&) {
        answeredOn = std::this_thread::get_id();
        return IDRETRY;
    });
    std::atomic<int> result{0};
    std::thread worker([&] { result = MessageBox(0, "Can not open ALARM.DLL", "ERROR", MB_RETRYCANCEL | MB_TOPMOST); });
    ASSERT_TRUE(PumpUntil([&] { return result != 0; }));
    worker.join();
    EXPECT_EQ(result, IDRETRY);
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
}

TEST(MessageBox, ApplicationBoxIsOwnedByTheApplicationWindow)
{
    MessageBoxRecorder boxes(IDOK);
    EXPECT_EQ(Application->MessageBox("text", "caption", MB_OK), IDOK);
    EXPECT_NE(boxes.Last().owner, 0u);
    EXPECT_EQ(boxes.Last().owner, Application->Handle());
}

// A box comes up in front of what the user sees: the modal dialog that raised it (its owner's
// form waits behind that dialog) is its parent, so the window manager keeps it above; with a
// window shown that stays on top (the start-up window) the box stays on top too. A key typed
// while no part of the box is on the screen answers nothing; once it shows, Return does.
TEST(MessageBox, ABoxStandsInFrontOfItsDialogAndOfWindowsOnTopAndIgnoresKeysUnseen)
{
    MessageBoxRecorder showForReal(0);
    TForm form;
    form.resize(600, 400);
    form.Show();
    QDialog dialog(&form);
    dialog.setWindowTitle(QStringLiteral("觸價下單"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QWidget startup(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    startup.resize(300, 80);
    startup.show();
    ASSERT_TRUE(PumpUntil([&] { return startup.windowHandle() && startup.windowHandle()->isExposed(); }));

    bool inFront = false, onTop = false, unseenIgnored = false;
    WhenBoxShows([&] {
        QMessageBox* box = ShownBox();
        ASSERT_NE(box, nullptr);
        inFront = box->parentWidget() == &dialog && box->windowHandle() &&
            box->windowHandle()->transientParent() == dialog.windowHandle();
        onTop = (box->windowFlags() & Qt::WindowStaysOnTopHint) != 0;
        if (!box->windowHandle()->isExposed()) {
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
            unseenIgnored = ShownBox() == box && box->isVisible();
        }
        ASSERT_TRUE(PumpUntil([&] { return box->windowHandle()->isExposed(); }));
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
    });
    EXPECT_EQ(MessageBox(form.Handle(), "價格格式錯誤。\n超過漲跌停價", "觸價下單", MB_OKCANCEL | MB_ICONWARNING),
              IDOK);
    EXPECT_TRUE(inFront);
    EXPECT_TRUE(onTop);
    EXPECT_TRUE(unseenIgnored);
    EXPECT_EQ(ShownBox(), nullptr);
}

} // namespace messagebox_test
