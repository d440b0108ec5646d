// The quote log window offscreen: sent frames and the heartbeat label, the notice labels and
// counter rows, the flow figures on the test clock, AutoScroll, and the kernel's show and hide.
#include "quote/windows/formquotecommand.h"

#include "common/contracts/quotenotices.h"
#include "platform/core/datetime.h"
#include "platform/core/messages.h"
#include "quote/quotekernel.h"
#include "quote/tests/linkedwindows.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>

#include <cstdlib>
#include <memory>
#include <string>

namespace formquotecommand_test {

using plat::test::PumpUntil;

namespace {

std::string Label(const QLabel* label)
{
    return label->text().toStdString();
}

// QListWidget::item gives null for a row that does not exist, so callers must ask only for rows
// the list already has.
std::string Row(const QListWidget* list, int row)
{
    return list->item(row)->text().toStdString();
}

// Each test starts with the log window shown. The form pointer is borrowed from the kernel, so a
// test that hides or closes the window must fetch it again before using it.
struct LogWindowFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    std::unique_ptr<TQuoteKernel> kernel;
    TFormQuoteCommand* form = nullptr;

    LogWindowFixture()
    {
        // Set before the kernel is built, so that a config lookup made from then on lands in the
        // temporary root and not in the user's own directory.
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        kernel = std::make_unique<TQuoteKernel>(0, root.Path());
        kernel->SetLogView(true);
        form = quotetest::LogForm(*kernel);
    }
    ~LogWindowFixture() override
    {
        // The kernel goes first, while the variable still points into the temporary root and the
        // root itself still exists.
        kernel.reset();
        unsetenv("XDG_CONFIG_HOME");
    }
    // PostMessage only queues the notice; pumping right after it lets the caller read the labels
    // on its next line. A failed ASSERT leaves this helper alone, and the test goes on.
    void Notice(WPARAM wParam, LPARAM lParam)
    {
        ASSERT_TRUE(PostMessage(form->Handle(), WM_QUOTEUPDATE, wParam, lParam));
        plat::test::PumpEvents();
    }
    void Sent(const std::string& bytes)
    {
        form->QueueSentFrame(1, reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
        plat::test::PumpEvents();
    }
};

} // namespace

using QuoteLogWindow = LogWindowFixture;

TEST_F(QuoteLogWindow, ShownOnceAndItsBoundsKeptOnHide)
{
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(kernel->UsedLogView());
    EXPECT_EQ(form->Caption(), "Quote Log");
    EXPECT_TRUE(form->Visible());
    // Rows 0 to 19 are one per format and rows 20 to 39 one per subtype of format 9, so row 23 is
    // subtype 3.
    EXPECT_EQ(form->ListBox1->count(), 40);
    EXPECT_EQ(Row(form->ListBox1, 0), "<FMT=00><RecvBuff=000000>");
    EXPECT_EQ(Row(form->ListBox1, 23), "<FMT=09-03><RecvBuff=000000>");
    kernel->SetLogView(true);
    EXPECT_EQ(quotetest::LogForm(*kernel), form);

    form->SetBounds(30, 40, 600, 300);
    kernel->SetLogView(false);
    EXPECT_EQ(kernel->LogWindow(), nullptr);
    EXPECT_FALSE(kernel->UsedLogView());
    const auto bounds = kernel->LogViewBounds();
    EXPECT_EQ(bounds[0], 30);
    // The bounds are kept as edges, not as a size: top 40 plus height 300 gives a bottom of 340.
    // The width of 600 checked below shows that they are applied to the next window.
    EXPECT_EQ(bounds[3], 340);
    kernel->SetLogView(true);
    form = quotetest::LogForm(*kernel);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Width(), 600);

    // Closed by its user, the window leaves the kernel without a dangling pointer.
    form->Close();
    ASSERT_TRUE(PumpUntil([&] { return kernel->LogWindow() == nullptr; }));
    EXPECT_FALSE(kernel->UsedLogView());
}

TEST_F(QuoteLogWindow, SentFramesAndTheHeartbeat)
{
    Sent(std::string("\xFF\x03\xFE", 3));
    // The three-byte heartbeat frame changes its label and adds no row to the sent list.
    EXPECT_EQ(form->ListBox2->count(), 0);
    EXPECT_NE(Label(form->LabelConnDetect).find("<Connection Detect>"), std::string::npos);
    // The text is joined on as a separate string because a hex escape takes in every hex digit
    // after it: "\x10" written straight before "2330" would be read as one number.
    const std::string request = std::string("\xFF\x0A\x01\x09\x10", 5) + "2330" + std::string("\xEF\xFE", 2);
    Sent(request);
    Sent(request);
    ASSERT_EQ(form->ListBox2->count(), 2);
    // rfind with position 0 is a prefix test. Equal frames are not merged: each gets its own row
    // and running number, counted from 0.
    EXPECT_EQ(Row(form->ListBox2, 0).rfind("(0000 ", 0), 0u);
    EXPECT_EQ(Row(form->ListBox2, 1).rfind("(0001 ", 0), 0u);
    EXPECT_EQ(form->ListBox2->currentRow(), 1);

    // Without AutoScroll new lines leave the selection where it is.
    form->ListBox2->setCurrentRow(0);
    form->CheckBoxAutoScroll->setChecked(false);
    Sent(request);
    EXPECT_EQ(form->ListBox2->count(), 3);
    EXPECT_EQ(form->ListBox2->currentRow(), 0);
    form->ButtonClearSendClick();
    EXPECT_EQ(form->ListBox2->count(), 0);
}

TEST_F(QuoteLogWindow, NoticesFillTheirLabelAndCounterRows)
{
    kernel->Router().FormatByteCounts[1] = 1234;
    for (int s = 0; s < 20; ++s)
        kernel->Router().Format9ByteCounts[static_cast<std::size_t>(s)] = static_cast<std::uint32_t>(s * 10);
    kernel->Router().FormatByteCounts[9] = 99;

    // Format 25 has no counter row. The counters set above must still read as zero in the list,
    // since a row is refreshed by a notice of its own format and not when the counter changes.
    Notice(7, QuoteNotice(25, 1));
    EXPECT_EQ(Label(form->Label10), "<mt=0x0019><st/dp=0x0001><wp=7>");
    for (int row = 0; row < 40; ++row)
        EXPECT_EQ(Row(form->ListBox1, row).find("RecvBuff=000000") != std::string::npos, true) << row;

    Notice(0, QuoteNotice(1, 1));
    EXPECT_EQ(Label(form->Label6), "<mt=0x0001><st/dp=0x0001><wp=0>");
    EXPECT_EQ(Row(form->ListBox1, 1), "<FMT=01><RecvBuff=001234>");

    // One format 9 notice, whatever its subtype, refreshes row 9 and all twenty subtype rows;
    // subtype 16 lands in row 36 as 000160. Row 9 has a counter of its own: it shows 99, not the
    // subtypes' sum of 1900.
    Notice(3, QuoteNotice(9, 16));
    EXPECT_EQ(Label(form->Label10), "<mt=0x0009><st/dp=0x0010><wp=3>");
    EXPECT_EQ(Row(form->ListBox1, 9), "<FMT=09><RecvBuff=000099>");
    for (int s = 0; s < 20; ++s) {
        char expected[40];
        std::snprintf(expected, sizeof expected, "<FMT=09-%02d><RecvBuff=%06d>", s, s * 10);
        EXPECT_EQ(Row(form->ListBox1, 20 + s), expected);
    }
    struct Case {
        int format;
        QLabel* TFormQuoteCommand::*label;
    } cases[] = {{4, &TFormQuoteCommand::Label7},
                 {14, &TFormQuoteCommand::Label9},
                 {16, &TFormQuoteCommand::Label8},
                 {90, &TFormQuoteCommand::Label10}};
    for (const Case& c : cases) {
        Notice(1, QuoteNotice(c.format, 3));
        char expected[40];
        std::snprintf(expected, sizeof expected, "<mt=0x%04X><st/dp=0x0003><wp=1>", c.format);
        EXPECT_EQ(Label(form->*c.label), expected);
    }
}

TEST_F(QuoteLogWindow, FlowAndOnlineTimeOnTheTestClock)
{
    plat::test::DrivenClock clock;
    // The time is fixed before the connect notice, so the online time counts from 09:00:00, and
    // 10:02:05 then gives 01:02:05.
    plat::SetFixedNow(EncodeDateTime(2024, 1, 15, 9, 0, 0, 0));
    Notice(0, QuoteNotice(90, 1)); // connected
    EXPECT_TRUE(form->Online());
    plat::SetFixedNow(EncodeDateTime(2024, 1, 15, 10, 2, 5, 0));
    clock.Advance(1000, 100);
    EXPECT_EQ(Label(form->Label18), "01:02:05");
    // Disconnected, the total is 0: the flow shows "--" and the averager starts again.
    EXPECT_EQ(Label(form->Label15), "--");
    EXPECT_EQ(Label(form->Label16), "--");
    EXPECT_EQ(Label(form->Label17), "--");
    EXPECT_EQ(form->Flow().Samples(), 0u);
    Notice(0, QuoteNotice(90, 2));
    clock.Advance(1000, 100);
    EXPECT_EQ(Label(form->Label18), "00:00:00");
    // The fixed time outlives the test body, so it has to be cleared for the tests that follow.
    plat::ClearFixedNow();
}

TEST(QuoteLogFlow, AveragerAndGroupedNumbers)
{
    TAverageFlow flow(3);
    struct Step {
        std::int64_t total;
        double average;
        std::size_t samples;
    } steps[] = {{100, 0, 1}, {400, 150, 2}, {700, 200, 3}, {1300, 300, 3}, {0, 0, 0}, {50, 0, 1}};
    for (const Step& s : steps) {
        flow.Add(s.total);
        EXPECT_DOUBLE_EQ(flow.Average(), s.average) << s.total;
        EXPECT_EQ(flow.Samples(), s.samples) << s.total;
    }
    // Zero reads as "--". The minus sign must not count as a digit when grouping, or -123 would
    // come out as "-,123".
    struct Case {
        std::int64_t value;
        const char* text;
    } cases[] = {{0, "--"},    {1234567, "1,234,567"}, {-1234, "-1,234"},    {-123, "-123"},
                 {999, "999"}, {1000, "1,000"},        {-100000, "-100,000"}};
    for (const Case& c : cases)
        EXPECT_EQ(TFormQuoteCommand::GroupedNumber(c.value), c.text) << c.value;
}

TEST_F(QuoteLogWindow, Screenshot)
{
    Notice(0, QuoteNotice(1, 1));
    Notice(3, QuoteNotice(9, 16));
    Notice(5, QuoteNotice(4, 2));
    Notice(static_cast<WPARAM>(-1), QuoteNotice(14, 25));
    Sent(std::string("\xFF\x03\xFE", 3));
    for (int i = 0; i < 6; ++i)
        Sent(std::string("\xFF\x0C\x01\x09", 4) + "1,233" + std::to_string(i) + std::string("\xEF\xFE", 2));
    // The flow labels are filled by hand, as no traffic here would give them figures.
    form->Label15->setText("12,345");
    form->Label16->setText("9,876");
    form->Label17->setText("1,234,567");
    plat::test::PumpEvents();
    const std::string path = QCoreApplication::applicationDirPath().toStdString() + "/quotelog.png";
    // Only the saving is checked, not the picture's content; the image is left beside the test
    // program to be looked at.
    ASSERT_TRUE(form->grab().save(QString::fromStdString(path)));
}

} // namespace formquotecommand_test
