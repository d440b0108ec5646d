// The strategy buttons in a frame offscreen, as the host makes them (ChildCreate), over an
// application root holding the drawn pictures: the button count and the grid a form's shape
// gives, the hint of the pointed button, the template a click sends to linked windows (read
// back at the published offsets), the saved selection and the one a restored view sends.
// Screenshot: build/tests/spreadkeys-window.png.
#include "modules/spreadkeys/mdicspreadkeys.h"

#include "common/contracts/linkmessages.h"
#include "common/forms/moduleframe.h"
#include "common/forms/synclist.h"
#include "common/options/optstrategy.h"
#include "platform/core/streams.h"
#include "platform/ui/application.h"
#include "testsupport/modulewindows.h"
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace mdicspreadkeys_test {

extern "C" {
// C linkage keeps the enclosing namespace out of the linked names, so these declarations reach the
// module's exports although they stand inside the test namespace.
TForm* ChildCreate(TComponent* owner, std::int32_t mode);
void ChildDestroy(TForm* form);
void ImportParam(TForm* form, TStream* params, TStream* extra);
void ExportParam(TForm* form, TStream* params);
}

namespace {

namespace fs = std::filesystem;
using plat::test::PumpUntil;

using Broadcast = std::map<std::int32_t, std::string>;

// The host's main form as far as a broadcast goes: it keeps the items as a linked window pulls them.
class TLinkFrame : public TForm {
public:
    explicit TLinkFrame(TComponent* owner = nullptr) : TForm(owner) { }
    // Not owned. While it is null the frame passes the link message on to TForm, so the fixture
    // sets it before a window is opened.
    std::vector<Broadcast>* received = nullptr;

protected:
    // Copies the item bytes out while the message is being handled, so a test can read them after
    // the sender has changed its list. If an id came twice, the later bytes would stay.
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg != VNTR_SYNCLINK || !received)
            return TForm::WndProc(msg, wParam, lParam);
        const auto* record = reinterpret_cast<const TSyncLinkRecord*>(lParam);
        Broadcast items;
        // A null record or list leaves the map empty, but the broadcast is still pushed and so
        // still counts in the size checks.
        for (int i = 0; record && record->List && i < record->List->Count(); ++i) {
            const TSyncItem* item = record->List->GetItem(i);
            items[item->Id] = std::string(static_cast<const char*>(item->Data), static_cast<std::size_t>(item->Size));
        }
        received->push_back(items);
        return 0;
    }
};

TEST(SplitHintLine, BreaksAfterTheFirstSingleByteBlank)
{
    // The blank stays at the end of the first line; the break is added after it, not in its place.
    EXPECT_EQ(SplitHintLine("買進買權 預期大漲"), "買進買權 \n預期大漲");
    EXPECT_EQ(SplitHintLine("a b c"), "a \nb c");
    EXPECT_EQ(SplitHintLine("區間盤整"), "區間盤整");
    EXPECT_EQ(SplitHintLine("　全形空白"), "　全形空白"); // a double-byte blank is no break
    EXPECT_EQ(SplitHintLine(""), "");
}

class SpreadKeysWindow : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body but not TearDown, which is why TearDown checks both
    // pointers for null. The pictures are copied first because a window opened later looks for
    // them under this root.
    void SetUp() override
    {
        // The pictures the build draws into the application root.
        const fs::path icons = modulewindows::TestsFolder().parent_path() / "app" / "Icons";
        ASSERT_TRUE(fs::exists(icons / "大漲.bmp")) << icons;
        fs::create_directories(root_.Path() + "Icons");
        for (const auto& entry : fs::directory_iterator(icons))
            if (entry.path().extension() == ".bmp")
                fs::copy_file(entry.path(), fs::path(root_.Path() + "Icons") / entry.path().filename());
        frame = CreateForm<TLinkFrame>();
        frame->received = &broadcasts;
        frame->SetFormStyle(fsMDIForm);
        auto* client = new QMdiArea(frame);
        client->setObjectName("MDIClient");
        (new QVBoxLayout(frame))->addWidget(client);
        frame->resize(900, 400);
        Application->SetMainForm(frame);
        frame->Show();
        moduleframe::Attach();
    }
    // Takes things down in reverse: the window before the frame that owns it, then the pending
    // events, then the module frame. The main form is cleared before the frame is freed, so
    // Application is not left pointing at a freed form.
    void TearDown() override
    {
        if (window)
            ChildDestroy(window);
        plat::test::PumpEvents();
        moduleframe::Detach();
        Application->SetMainForm(nullptr);
        if (frame)
            frame->Free();
    }
    // The default shape gives sixteen buttons in four rows of 160 / 4 = 40 pixels.
    void Open(int width = 320, int height = 160)
    {
        window = dynamic_cast<TMDICSpreadKeys*>(ChildCreate(frame, 0));
        ASSERT_NE(nullptr, window);
        window->Show();
        ASSERT_TRUE(PumpUntil([&] { return window->Handle() != 0; }));
        Resize(width, height);
    }
    // Waits for the new size to arrive, then runs the remaining events, so that ButtonRect is read
    // after the grid has been laid out again.
    void Resize(int width, int height)
    {
        window->resize(width, height);
        ASSERT_TRUE(PumpUntil([&] { return window->width() == width && window->height() == height; }));
        plat::test::PumpEvents();
    }
    QPoint Centre(int button) const { return window->ButtonRect(button).center(); }
    // A negative button means a point 50 pixels beyond the right edge, where no button lies.
    // sendEvent delivers at once, so the state can be checked on the next line.
    void Move(int button)
    {
        const QPoint p = button < 0 ? QPoint(window->width() + 50, 5) : Centre(button);
        QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(window->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(window, &e);
    }
    // A release alone makes a click here: the window overrides mouseReleaseEvent and has no press
    // handler.
    void Click(int button, Qt::MouseButton which = Qt::LeftButton)
    {
        const QPoint p = Centre(button);
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(p), QPointF(window->mapToGlobal(p)), which, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(window, &e);
    }
    // The template of the last broadcast, at the published offsets of this build's layout.
    TStrategyTemplate LastTemplate() const
    {
        // Needs at least one broadcast, since back() of an empty vector is undefined; callers
        // check the size first. A payload of another size is not copied, and the zeroed template
        // then fails the caller's checks on its fields.
        TStrategyTemplate t{};
        const auto& items = broadcasts.back();
        // Item 3 in the low half of the id and record kind 1 in the high half: 3 + 1 * 65536 =
        // 65539.
        const auto it = items.find(3 + 65536);
        EXPECT_NE(it, items.end());
        if (it != items.end() && it->second.size() == sizeof t)
            std::memcpy(static_cast<void*>(&t), it->second.data(), sizeof t);
        return t;
    }
    std::string Saved() const
    {
        TMemoryStream stream;
        ExportParam(window, &stream);
        std::string text(static_cast<std::size_t>(stream.Size()), '\0');
        // Writing left the position at the end, so reading without this step would return nothing.
        stream.SetPosition(0);
        stream.Read(text.data(), static_cast<int>(text.size()));
        return text;
    }
    void Restore(const std::string& text)
    {
        TMemoryStream stream;
        stream.Write(text.data(), static_cast<int>(text.size()));
        // The stream is handed over with its position at the end, as the write left it, so these
        // tests also cover a reader that has to rewind for itself.
        ImportParam(window, &stream, nullptr);
    }

    plat::test::TempAppRoot root_;
    TLinkFrame* frame = nullptr;
    TMDICSpreadKeys* window = nullptr;
    std::vector<Broadcast> broadcasts;
};

TEST_F(SpreadKeysWindow, ButtonCountAndGridFollowSettingsAndShape)
{
    struct Row {
        const char* settings;
        int width, height;
        int count, columns;
        int rows;
    };
    // The grid rule in numbers: 800 by 150 is wider than 4 * 150 = 600, so 16 buttons stand in 16
    // / 2 = 8 columns; 800 by 250 is not wider than 1000 and keeps four. One wide button would
    // give 1 / 2 = 0 columns, which is raised to one.
    const Row rows[] = {
        {"", 320, 160, 16, 4, 4}, // no settings file: sixteen buttons
        {"[Config]\nButtons=20\n", 800, 150, 16, 8, 2}, // capped; wider than four heights: count / 2
        {"[Config]\nButtons=16\n", 800, 250, 16, 4, 4},
        {"[Config]\nButtons=2\n", 300, 150, 2, 2, 1}, // too few for four columns
        {"[Config]\nButtons=1\n", 800, 100, 1, 1, 1}, // wide with one button: one column
        {"[Config]\nButtons=0\n", 300, 150, 1, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.settings);
        // Written before Open, because the count is checked on a window newly made for this row.
        root_.Write("System/OptionButtons.Ini", row.settings);
        Open(row.width, row.height);
        EXPECT_EQ(window->ButtonCount(), row.count);
        EXPECT_EQ(window->Columns(), row.columns);
        const QRect last = window->ButtonRect(row.count - 1);
        // Row heights are whole pixels: 250 / 4 = 62, so the fourth row starts at 3 * 62 = 186 and
        // two pixels stay free below.
        EXPECT_EQ(last.top(), (row.rows - 1) * (row.height / row.rows));
        EXPECT_LE(last.bottom(), row.height);
        EXPECT_TRUE(window->HasPicture(0, TMDICSpreadKeys::kNormal));
        EXPECT_EQ(window->HitTest(Centre(row.count - 1).x(), Centre(row.count - 1).y()), row.count - 1);
        ChildDestroy(window);
        // Cleared so that TearDown does not destroy the same window again after the last row.
        window = nullptr;
        plat::test::PumpEvents();
    }
}

TEST_F(SpreadKeysWindow, PointingShowsTheNameAndClickingSendsTheTemplate)
{
    Open(320, 160);
    Move(2);
    EXPECT_EQ(window->ButtonState(2), TMDICSpreadKeys::kHovered);
    Move(5);
    EXPECT_EQ(window->ButtonState(2), TMDICSpreadKeys::kNormal);
    EXPECT_EQ(window->ButtonState(5), TMDICSpreadKeys::kHovered);
    TOptStrategy names(0);
    // The strategy's name; standing alone in a frame, the windows to link beside it.
    const std::string hint = window->toolTip().toStdString();
    // rfind from position 0 is a prefix test. Button 5 stands for type 6, hence GetName(6).
    EXPECT_EQ(hint.rfind(SplitHintLine(names.GetName(6)), 0), 0u) << hint;
    EXPECT_NE(hint.find("連結選擇權策略看板"), std::string::npos) << hint;
    EXPECT_FALSE(window->toolTip().isEmpty());

    Click(0, Qt::RightButton);
    EXPECT_TRUE(broadcasts.empty());
    Click(4);
    ASSERT_EQ(broadcasts.size(), 1u);
    // Button 4 gives type 5, two legs with a bought first one and a put as the second. The record
    // pointer is null because the receiving window finds the contracts itself.
    TStrategyTemplate t = LastTemplate();
    EXPECT_EQ(t.Valid, 1);
    EXPECT_EQ(t.Type, 5);
    EXPECT_EQ(t.LegCount, 2);
    EXPECT_EQ(t.Leg1Record, nullptr);
    EXPECT_EQ(t.Leg1Side, kLegBuy);
    EXPECT_EQ(t.Leg2CallPut, kLegPut);
    // The selected button again sends nothing; another one takes the selection over.
    Click(4);
    EXPECT_EQ(broadcasts.size(), 1u);
    Click(0);
    ASSERT_EQ(broadcasts.size(), 2u);
    EXPECT_EQ(LastTemplate().Type, 1);
    EXPECT_EQ(window->ButtonState(4), TMDICSpreadKeys::kNormal);
    EXPECT_EQ(window->ButtonState(0), TMDICSpreadKeys::kSelected);
    // Moves the pointer off the buttons before the picture is taken.
    Move(-1);
    modulewindows::Shot(window, "spreadkeys-window.png");
}

TEST_F(SpreadKeysWindow, SavedSelectionRoundTripsAndARestoredViewSendsIt)
{
    Open(320, 160);
    Click(6);
    // The saved number is the button's index from 0, not the strategy type, which would be 7.
    EXPECT_NE(Saved().find("Selected=6"), std::string::npos) << Saved();
    broadcasts.clear();
    // Clearing the selection is sent as well, as a template of type kStrategyNone, so linked
    // windows learn that nothing is chosen.
    Restore("[Config]\nSelected=-1\n");
    ASSERT_EQ(broadcasts.size(), 1u);
    EXPECT_EQ(LastTemplate().Type, kStrategyNone);
    EXPECT_EQ(window->ButtonState(6), TMDICSpreadKeys::kNormal);
    EXPECT_NE(Saved().find("Selected=-1"), std::string::npos);
    Restore("[Config]\nSelected=9\n");
    EXPECT_EQ(window->ButtonState(9), TMDICSpreadKeys::kSelected);
    // A restored selection counts as the pointed button too, although no mouse event came.
    EXPECT_EQ(window->Hovered(), 9);
    EXPECT_EQ(LastTemplate().Type, 10);
    Restore("[Config]\nSelected=99\n"); // out of range: none
    EXPECT_EQ(LastTemplate().Type, kStrategyNone);
}

} // namespace

} // namespace mdicspreadkeys_test
