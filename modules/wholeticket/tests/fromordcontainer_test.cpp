// The full order container as a real window offscreen, hosting the fixture order and report
// modules (and the real TradePad form): the order form's class by launch and setting, forms made
// once, the presets over a work area, the state file in both layouts (read back with Python's
// struct), HKAPMode, the menu's actions and the messages and keys passed on to the hosted forms.
// Screenshot: build/tests/wholeticket-container.png.
#include "modules/wholeticket/tests/containerhost.h"

#include "components/forms/formbuilder.h"
#include "components/message.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/ordernotices.h"
#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "platform/ui/application.h"
#include "common/records/orderrecords.h"
#include "components/menus/menutoolbar.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/panel.h"
#include "testsupport/modulewindows.h"

#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fromordcontainer_test {

using wholetickettest::ContainerHost;

namespace {

// The search goes on one character after each hit, so overlapping hits would count too. The result
// is 0 when the part is not found; an empty part is not meant to be passed.
int Occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Writes two lengths, lowest byte first: the whole header of the older layout, or the first two
// lengths of the newer one when a caller adds four more bytes. The values are unsigned so that a
// test can write 0xFFFFFFF0, which reads as -16 when taken as signed.
std::string LengthsText(std::uint32_t a, std::uint32_t b)
{
    std::string out;
    for (std::uint32_t v : {a, b})
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
    return out;
}

// The header and own text of a state file as Python's struct reads them: "L0 L1 L2|own text".
std::string ReadWithPython(const std::string& path)
{
    QProcess python;
    // The script unpacks three signed little-endian lengths and asserts that 12 plus their sum is
    // exactly the file's size. The path travels as an argument of its own, so it needs no quoting.
    python.start("python3",
                 {"-c",
                  "import struct,sys\n"
                  "d=open(sys.argv[1],'rb').read()\n"
                  "l0,l1,l2=struct.unpack_from('<iii',d,0)\n"
                  "assert 12+l0+l1+l2==len(d)\n"
                  "sys.stdout.write('%d %d %d|%s' % (l0,l1,l2,d[12:12+l0].decode()))\n",
                  QString::fromStdString(path)});
    // A missing interpreter, a run over 20 seconds and a failed assertion all end here. The error
    // comes back as text, so the caller's comparison fails and prints it.
    if (!python.waitForFinished(20000) || python.exitCode() != 0)
        return "python failed: " + python.readAllStandardError().toStdString();
    return python.readAllStandardOutput().toStdString();
}

// Adds to the shared host fixture what these tests repeat: a container that is made and shown in
// one call, and the path of its state file.
class WholeTicketContainer : public ContainerHost {
protected:
    // Shows the container with the launch text, or with none, and lets waiting events run first,
    // so that layout and posted messages are done before a test looks. The fixture keeps the
    // container; a test that wants it gone earlier calls FreeContainer.
    TFromOrdContainer* Shown(const char* data = nullptr)
    {
        TFromOrdContainer* c = NewContainer();
        c->ShowWithData(data);
        plat::test::PumpEvents();
        return c;
    }
    std::string StateFile() const { return Root.Path() + "Config/TFromOrdContainer.dat"; }
};

TEST_F(WholeTicketContainer, HostsTheLaunchedVariantOnceAboveTheReportForm)
{
    ASSERT_NO_FATAL_FAILURE(OfferStandIns({"TTAccountFormVA", "TTReportForm"}));
    // The launch text is a list of name=value parts joined by "&". Type 3 picks TTAccountFormVA;
    // the account pair lacks its kind and page and is therefore not passed on.
    TFromOrdContainer* c = Shown("CL_ACCOUNTFORMTYPE=3&CL_RESERVEHACTPAIR=9A95_1234567");
    EXPECT_EQ("TTAccountFormVA", c->OrderFormClass());
    EXPECT_EQ(3, c->AccountFormType());
    EXPECT_TRUE(formbuilder::UnboundHandlers(c).empty());
    ASSERT_NE(nullptr, c->OrderForm());
    ASSERT_NE(nullptr, c->ReportForm());
    EXPECT_EQ("TAccountFormVA", c->OrderForm()->Name());
    EXPECT_EQ("TReportForm", c->ReportForm()->Name());
    EXPECT_EQ(c, c->OrderForm()->Parent());
    EXPECT_EQ(c, c->ReportForm()->Parent());
    EXPECT_EQ(2, reparented_) << "both through the host's SetDLLParent";
    // A new window of the container takes both hosted forms along.
    c->RecreateWnd();
    EXPECT_EQ(4, reparented_) << "both again on the container's new window";
    EXPECT_EQ(c, c->OrderForm()->Parent());
    // The order form under the control bar, the report form filling the rest.
    EXPECT_EQ(c->ControlBar1->height() + 1, c->OrderForm()->Top());
    EXPECT_EQ(c->width(), c->OrderForm()->Width());
    // The two forms share the height without gap or overlap: the report form starts where the
    // order form ends, and ends at the container's bottom.
    EXPECT_EQ(c->OrderForm()->Top() + c->OrderForm()->Height(), c->ReportForm()->Top());
    EXPECT_EQ(c->height(), c->ReportForm()->Top() + c->ReportForm()->Height());
    EXPECT_TRUE(c->OrderForm()->isVisible());
    EXPECT_TRUE(c->ReportForm()->isVisible());
    EXPECT_EQ(1, Occurrences(LogOf("TTAccountFormVA"), "ChildCreate(0);"));
    EXPECT_EQ(0, Occurrences(LogOf("TTAccountFormVA"), "Msg(1049")) << "a pair without its page does nothing";

    // A second launch into the same container keeps its forms and their class.
    TForm* order = c->OrderForm();
    // Type 1 is asked for this time, yet the class stays the one of type 3. The class is settled
    // when the forms are first made, and a later launch makes none.
    c->ShowWithData("CL_ACCOUNTFORMTYPE=1");
    EXPECT_EQ(order, c->OrderForm());
    EXPECT_EQ("TTAccountFormVA", c->OrderFormClass());
    EXPECT_EQ(1, Occurrences(LogOf("TTAccountFormVA"), "ChildCreate(0);"));
    EXPECT_EQ(1, Occurrences(LogOf("TTReportForm"), "ChildCreate(0);"));
    // Still two after the second launch, as are the single ChildCreate calls above: nothing was
    // hosted twice.
    EXPECT_EQ(2, c->HostedCount());

    EXPECT_TRUE(c->SBtnStayOnTop->isVisible());
    modulewindows::Shot(c, "wholeticket-container.png");
}

TEST_F(WholeTicketContainer, OrderFormQMRXAppendsToBothClassesAndAnUnknownClassLeavesItsEntryEmpty)
{
    // The setting is stored before the container is made, since the container picks its form
    // classes when it is shown.
    Store("VenderProperty", "OrderFormQMRX", "1");
    ASSERT_NO_FATAL_FAILURE(OfferStandIns({"TTAccountForm_QMRX"}));
    TFromOrdContainer* c = Shown();
    EXPECT_EQ("TTAccountForm_QMRX", c->OrderFormClass());
    // The class name is set even though no such form can be made. A caller has to test
    // ReportForm() for null and cannot go by the class name.
    EXPECT_EQ("TTReportForm_QMRX", c->ReportFormClass());
    ASSERT_NE(nullptr, c->OrderForm());
    EXPECT_EQ(nullptr, c->ReportForm()) << "the catalogue has no report form: the order form works alone";
    EXPECT_EQ(c->width(), c->OrderForm()->Width());
}

TEST_F(WholeTicketContainer, PresetsSizeTheContainerOverTheWorkAreaAndAreStored)
{
    ASSERT_NO_FATAL_FAILURE(OfferStandIns({"TTAccountForm", "TTReportForm"}));
    TFromOrdContainer* c = Shown();
    // A fixed work area makes the expected numbers independent of the screen the test runs on.
    c->SetWorkArea(Rect(0, 0, 1280, 1000));
    struct Case {
        int preset, height, top;
    };
    // Preset 2 takes a third: 1000 / 3 = 333, and the top is 1000 - 333 - 1 = 666. Preset 1 takes
    // half: 500 high, top at 499. Preset 4 takes everything and starts at 0, without the one pixel
    // taken off.
    for (const Case& k : {Case{2, 333, 666}, Case{1, 500, 499}, Case{4, 1000, 0}}) {
        c->ApplyPreset(k.preset);
        EXPECT_EQ(k.height, c->Height()) << k.preset;
        EXPECT_EQ(k.top, c->Top()) << k.preset;
        EXPECT_EQ(1280, c->Width()) << k.preset;
        EXPECT_EQ(0, c->Left()) << k.preset;
        EXPECT_EQ(k.preset, Stored("VenderProperty", "WholeTicketStateMode", 1)) << k.preset;
    }
    // The order bar: the report form's height taken off.
    const int before = c->Height();
    // Both heights are read while preset 4 still holds. Preset 3 works from the container's
    // present height, so reading them after the call would compare the wrong numbers.
    const int report = c->ReportForm()->Height();
    c->ApplyPreset(3);
    EXPECT_EQ(before - report, c->Height());
    // The bar sits at the bottom of the work area by the same rule as presets 1 and 2: area height
    // less own height less one.
    EXPECT_EQ(1000 - c->Height() - 1, c->Top());
    // 0 is the stored preset; anything else changes nothing but is stored all the same.
    c->ApplyPreset(2);
    c->ApplyPreset(0);
    EXPECT_EQ(333, c->Height());
    // 7 is no known preset. The size stays at the 333 of preset 2, but the stored value becomes 7,
    // so a stored preset is not necessarily a valid one.
    c->ApplyPreset(7);
    EXPECT_EQ(333, c->Height());
    EXPECT_EQ(7, Stored("VenderProperty", "WholeTicketStateMode", 1));
}

// Inside a frame a preset takes its share of the frame's client, never of the screen: an MDI
// child's subwindow lies at the client's bottom, half its height; a container in a split panel
// keeps the panel's place and only remembers the preset.
TEST_F(WholeTicketContainer, PresetsInsideAFrameStayInTheFrame)
{
    ASSERT_NO_FATAL_FAILURE(OfferStandIns({"TTAccountForm", "TTReportForm"}));
    TFromOrdContainer* c = Shown();
    c->SetWorkArea(Rect(0, 0, 1280, 1000));
    QMdiArea client;
    client.resize(900, 600);
    client.show();
    QMdiSubWindow* sub = client.addSubWindow(c);
    sub->show();
    plat::test::PumpEvents();
    // The viewport is the area subwindows really lie in. It is measured after the events have run,
    // so that it has its final size.
    const int clientHeight = client.viewport()->height();
    c->ApplyPreset(1);
    // The container itself gets half the client's height, while the width is checked on the
    // subwindow around it. The work area of 1000 set above would have given 500.
    EXPECT_EQ(clientHeight / 2, c->Height());
    EXPECT_EQ(client.viewport()->width(), sub->width());
    EXPECT_TRUE(client.viewport()->rect().contains(sub->geometry())) << sub->geometry().y();
    EXPECT_EQ(1, Stored("VenderProperty", "WholeTicketStateMode", 1));
    // Takes the container out of its subwindow first. Deleting the subwindow with the container
    // still inside would delete the container too, which the fixture still holds.
    client.removeSubWindow(c);
    delete sub;

    QWidget panel;
    panel.resize(700, 400);
    c->SetParent(&panel);
    c->setGeometry(0, 0, 700, 400);
    panel.show();
    c->ApplyPreset(2);
    // The size and place given before are unchanged: here the preset is stored and nothing is
    // moved.
    EXPECT_EQ(QRect(0, 0, 700, 400), c->geometry());
    EXPECT_EQ(2, Stored("VenderProperty", "WholeTicketStateMode", 1));
    // The panel is a local object and deletes its children as it goes out of scope, so the
    // container must leave it before the test ends.
    c->SetParent(nullptr);
}

// Preset 3 takes the report form's height off the container. With no report form hosted there is
// nothing to take off, and the bounds must stay as preset 2 left them.
TEST_F(WholeTicketContainer, TheOrderBarNeedsAReportForm)
{
    ASSERT_NO_FATAL_FAILURE(OfferStandIns({"TTAccountForm"}));
    TFromOrdContainer* c = Shown();
    c->SetWorkArea(Rect(0, 0, 1280, 1000));
    c->ApplyPreset(2);
    const TRect before = c->BoundsRect();
    c->ApplyPreset(3);
    EXPECT_EQ(before, c->BoundsRect());
}

TEST_F(WholeTicketContainer, TheStateFileRoundTripsByteForByte)
{
    ASSERT_NO_FATAL_FAILURE(OfferStandIns({"TTAccountForm", "TTReportForm"}));
    TFromOrdContainer* first = Shown();
    EXPECT_NE(std::string::npos, LogOf("TTAccountForm").find("Import(null);")) << "no file: the forms' defaults";
    // The handler is called as a click would call it and turns the state from 0 to 1. The button's
    // Tag follows the state, and the value goes into the container's own part of the file.
    first->SBtnStayOnTopClick(nullptr);
    EXPECT_EQ(1, first->StayOnTop());
    EXPECT_EQ(1, first->SBtnStayOnTop->Tag());
    // The file is read only after the container has been freed, when its own text and the streams
    // of both hosted forms have been written.
    FreeContainer(first);

    const std::string order = "[TTAccountForm]\r\nFresh=1\r\n";
    const std::string report = "[TTReportForm]\r\nFresh=1\r\n";
    const std::string own = "[Property]\r\nStayOnTop=1\r\n";
    EXPECT_EQ(std::to_string(own.size()) + " " + std::to_string(order.size()) + " " + std::to_string(report.size()) +
                  "|" + own,
              ReadWithPython(StateFile()));
    const std::string saved = Root.Read("Config/TFromOrdContainer.dat");

    TFromOrdContainer* second = Shown();
    EXPECT_EQ(1, second->StayOnTop());
    // The log still holds the first container's Import(null), so the size is what counts:
    // Import(26) can come only from the second container, which found the file.
    EXPECT_NE(std::string::npos, LogOf("TTAccountForm").find("Import(" + std::to_string(order.size()) + ");"));
    EXPECT_NE(std::string::npos, LogOf("TTReportForm").find("Import(" + std::to_string(report.size()) + ");"));
    FreeContainer(second);
    // Loading and saving without a change must give back the same bytes, so no part may be
    // reformatted or reordered on the way.
    EXPECT_EQ(saved, Root.Read("Config/TFromOrdContainer.dat"));
}

TEST_F(WholeTicketContainer, TheOlderLayoutRestoresBothFormsAndABadFileRestoresDefaults)
{
    ASSERT_NO_FATAL_FAILURE(OfferStandIns({"TTAccountForm", "TTReportForm"}));
    const std::string order = "[Older]\r\nA=1\r\n";
    const std::string report = "[Older]\r\nB=22\r\n";
    // The older layout: lengths 14 and 15, then the two streams, 37 bytes in all. It has no part
    // for the container itself.
    Root.Write("Config/TFromOrdContainer.dat", LengthsText(order.size(), report.size()) + order + report);
    Shown();
    EXPECT_NE(std::string::npos, LogOf("TTAccountForm").find("Import(" + std::to_string(order.size()) + ");"));
    EXPECT_NE(std::string::npos, LogOf("TTReportForm").find("Import(" + std::to_string(report.size()) + ");"));

    // Lengths that name more than the file holds (or less): nothing is read from it.
    for (const std::string& bad : {LengthsText(900, 4) + order, LengthsText(0xFFFFFFF0u, 30) + order + report}) {
        // The logs go on from one container to the next. Without clearing them, the sizes imported
        // from the file above would be counted against these rounds.
        Entry("TTAccountForm")->ClearLog();
        Entry("TTReportForm")->ClearLog();
        Root.Write("Config/TFromOrdContainer.dat", bad);
        Shown();
        // All imports less those with null leaves the imports that carried a stream, and there
        // must be none. A refused file is treated like a missing one, and the forms get their
        // defaults.
        EXPECT_EQ(0,
                  Occurrences(LogOf("TTAccountForm"), "Import(") - Occurrences(LogOf("TTAccountForm"), "Import(null)"));
        EXPECT_NE(std::string::npos, LogOf("TTReportForm").find("Import(null);"));
    }
}

TEST_F(WholeTicketContainer, HKAPModeSkipsTheOrderPartAndAnEmptyReportStreamStillReachesTheReportForm)
{
    Store("VenderProperty", "HKAPMode", "1");
    ASSERT_NO_FATAL_FAILURE(OfferStandIns({"TTAccountForm", "TTReportForm"}));
    std::string file;
    const std::string own = "[Property]\r\nStayOnTop=0\r\n";
    const std::string order = "[Order]\r\nX=1\r\n";
    // The four zero bytes are the third length, so this is the newer layout with an empty report
    // stream: 12 + 25 + 14 = 51 bytes.
    file = LengthsText(own.size(), order.size()) + std::string(4, '\0') + own + order;
    Root.Write("Config/TFromOrdContainer.dat", file);
    TFromOrdContainer* c = Shown();
    // Not even Import(null) is allowed: the order form is left out of the restore, although the
    // file has 14 bytes for it.
    EXPECT_EQ(0, Occurrences(LogOf("TTAccountForm"), "Import("));
    // An empty stream arrives as a stream of length 0, which a form can tell from null, the sign
    // that there is no stored state.
    EXPECT_NE(std::string::npos, LogOf("TTReportForm").find("Import(0);"));
    EXPECT_TRUE(c->OrderForm()->isHidden()) << "the order form is not shown in HKAPMode";
    EXPECT_TRUE(c->cbbAcct->isVisible());
    // The report form fills the container below the bar.
    EXPECT_EQ(c->ControlBar1->height() + 1, c->ReportForm()->Top());
    // "設定" hides the third and the order bar when it opens.
    emit c->NSetup->menu()->aboutToShow();
    // The entries are shown or hidden in the menu's aboutToShow, so the signal is sent by hand
    // here; before it, their visibility would say nothing about HKAPMode.
    EXPECT_FALSE(c->N131->isVisible());
    EXPECT_FALSE(c->Bar1->isVisible());
    EXPECT_TRUE(c->N121->isVisible());
}

TEST_F(WholeTicketContainer, TheMenuAndTheMessagesReachTheirTargets)
{
    ASSERT_NO_FATAL_FAILURE(OfferStandIns({"TTAccountForm", "TTReportForm"}));
    // Stored before the container is made. Value 1 shows the first password entry and hides the
    // second, as checked below.
    Store("VenderProperty", "PasswordMenuShowType", "1");
    TFromOrdContainer* c = Shown();
    c->SetWorkArea(Rect(0, 0, 1280, 1000));
    // Cleared after showing, so that what the logs hold from here on comes from the menu entries
    // and messages of this test.
    Entry("TTAccountForm")->ClearLog();
    Entry("TTReportForm")->ClearLog();
    EXPECT_FALSE(c->GroupSet->isVisible());
    EXPECT_FALSE(c->NTradeSectionInfo->isVisible());
    EXPECT_FALSE(c->NLogoutQuit->isVisible());
    EXPECT_FALSE(c->AppointActUpdate->isVisible());
    EXPECT_TRUE(c->NLogin->isVisible());
    EXPECT_TRUE(c->SetPassword1->isVisible());
    EXPECT_FALSE(c->SetPassword2->isVisible());
    EXPECT_GE(c->MenuToolBar1->ButtonCount(), 3) << "登出, 設定, 登入 at least";
    // The account box is placed by the tool bar's real width, three pixels to its right, so it
    // moves when entries are shown or hidden.
    EXPECT_EQ(c->MenuToolBar1->x() + c->MenuToolBar1->width() + 3, c->cbbAcct->x());

    c->N8->trigger();
    c->SetPassword1->trigger();
    EXPECT_EQ("下單Bar", c->Bar1->text().toStdString()) << "the order-bar preset as the form names it";
    c->N7->trigger();
    EXPECT_EQ(1000, c->Height()) << "全螢幕";
    // The choice lives on the stack and its address goes out with the message. That works because
    // SendMessage returns only after the message has been handled; a posted message would need a
    // longer-lived object.
    TOrderFormAccountChoice choice{};
    ::SendMessage(c->Handle(), WM_ORDERFORMSELECTACCOUNT, 0, reinterpret_cast<LPARAM>(&choice));
    ::SendMessage(c->Handle(), WM_USER + 41, 5, 0);
    ::SendMessage(c->Handle(), WM_USER + 7, 6, 0);
    ::PostMessage(c->Handle(), WM_BOOKKEEPSETUP, 1, 0);
    // The posted message is delivered only when events run, unlike the sent ones, which are
    // already in the logs. Waiting for it before the logs are copied keeps the checks below from
    // running too early.
    ASSERT_TRUE(
        plat::test::PumpUntil([&] { return LogOf("TTReportForm").find("Msg(1029,1,0)") != std::string::npos; }));
    const std::string order = LogOf("TTAccountForm");
    const std::string report = LogOf("TTReportForm");
    EXPECT_NE(std::string::npos, order.find("Msg(1066,0,0);"));
    EXPECT_NE(std::string::npos, report.find("Msg(1051,0,1);"));
    EXPECT_NE(std::string::npos, report.find("Msg(1059,0,0);"));
    EXPECT_NE(std::string::npos, order.find("Msg(1049,0,1);"));
    EXPECT_NE(std::string::npos, report.find("Msg(1049,0,1);"));
    // The logs show plain numbers: WM_USER is 1024, so WM_USER + 41 is 1065, for the order form
    // only, and WM_USER + 7 is 1031, for the report form only. Each pair of checks proves both the
    // delivery and the other form's silence.
    EXPECT_NE(std::string::npos, order.find("Msg(1065,5,0);"));
    EXPECT_EQ(std::string::npos, report.find("Msg(1065"));
    EXPECT_NE(std::string::npos, report.find("Msg(1031,6,0);"));
    EXPECT_EQ(std::string::npos, order.find("Msg(1031"));
    EXPECT_NE(std::string::npos, order.find("Msg(1029,1,0);"));
    EXPECT_EQ(std::string::npos, order.find("Msg(1051")) << "the password goes to the report form only";

    // The order form's caption follows the base caption.
    ::SendMessage(c->Handle(), WM_ORDERFORMCAPTION, 0, reinterpret_cast<LPARAM>("9A95-1234567 : 台積電"));
    // The caption is built as base, " - ", then the text sent. The second message below replaces
    // the first text instead of adding to it, because the base is kept apart from the shown
    // caption.
    EXPECT_EQ("下單帳務 - 9A95-1234567 : 台積電", c->Caption());
    c->SetBaseCaption("完整下單");
    ::SendMessage(c->Handle(), WM_ORDERFORMCAPTION, 0, reinterpret_cast<LPARAM>("x"));
    EXPECT_EQ("完整下單 - x", c->Caption());
}

// The menu entries that call the order data store and the order link: log-in, log-out of all
// accounts and the refresh go to BookKeep's order step with their kinds (the refresh and the
// appointed-account update only on line); the appointed-account manager opens; leaving
// disconnects and closes the container.
TEST_F(WholeTicketContainer, TheOrderMenuEntriesCallTheOrderStepsWithTheirKinds)
{
    ASSERT_NO_FATAL_FAILURE(OfferStandIns({"TTAccountForm", "TTReportForm"}));
    TFromOrdContainer* c = Shown();
    // Static, so that the lambdas below can use them without capturing anything.
    static std::vector<std::string> s_calls;
    static bool s_online = false;
    // A static list lives on when the test is repeated in the same process, so it starts empty by
    // hand.
    s_calls.clear();
    // The hooks are global and shared with the other tests of this program. The old ones are kept
    // here and put back at the end.
    const auto executeOrder = bookkeep::ExecuteOrder;
    const auto onLine = brokerlink::OnLine;
    const auto appoint = brokerlink::RequestAppointAccount;
    const auto manager = bookkeep::AppointAcctFormCreate;
    const auto disconnect = brokerlink::Disconnect;
    bookkeep::ExecuteOrder = [](std::int32_t kind, TForm*) -> std::int32_t {
        s_calls.push_back("order " + std::to_string(kind));
        return 1;
    };
    brokerlink::OnLine = [] { return s_online; };
    brokerlink::RequestAppointAccount = [] {
        s_calls.push_back("appoint");
        return true;
    };
    bookkeep::AppointAcctFormCreate = [](std::int32_t mode, records::AccountRecord*) {
        s_calls.push_back("manager " + std::to_string(mode));
    };
    brokerlink::Disconnect = [] { s_calls.push_back("disconnect"); };

    c->NLogin->trigger();
    c->N9->trigger();
    c->N5->trigger(); // off line: nothing
    c->AppointActUpdate->trigger();
    s_online = true;
    c->N5->trigger();
    c->AppointActUpdate->trigger();
    c->AppointAcctMgmt->trigger();
    // The order kinds are 0 for log-in, 1 for log-out and 2 for the refresh. N5 and
    // AppointActUpdate were triggered twice but appear once, because the first time the link was
    // off line.
    EXPECT_EQ((std::vector<std::string>{"order 0", "order 1", "order 2", "appoint", "manager 0"}), s_calls);

    // Becomes null by itself when the container is destroyed, so it can be asked afterwards, where
    // the plain pointer c would dangle.
    QPointer<TFromOrdContainer> alive(c);
    // The container frees itself as it closes: the fixture has nothing left to free.
    for (auto& kept : containers_)
        if (kept == c)
            kept = nullptr;
    c->NLogoutQuit->trigger();
    // The link is cut while the menu entry is still being handled. The container goes later, when
    // events run, hence the wait below.
    EXPECT_EQ("disconnect", s_calls.back());
    EXPECT_TRUE(plat::test::PumpUntil([&] { return alive.isNull(); })) << "the container closes";

    // Put back only after the container is gone, since closing may still call the hooks.
    bookkeep::ExecuteOrder = executeOrder;
    brokerlink::OnLine = onLine;
    brokerlink::RequestAppointAccount = appoint;
    bookkeep::AppointAcctFormCreate = manager;
    brokerlink::Disconnect = disconnect;
}

// "下單設定" and "群組設定" open the order settings dialog of TicketSetup alone (no quote set-up
// host beside it) on their pages 5 and 3, owned by the application and placed by the container; "憑證匯入" is in "設定" only with ShowCertSetupMenuItem and asks the order form for its
// certificate set-up.
TEST_F(WholeTicketContainer, TheSetupEntriesOpenTheirSettingsPagesAndTheCertificateEntryAsksTheOrderForm)
{
    ASSERT_NO_FATAL_FAILURE(OfferStandIns({"TTAccountForm", "TTReportForm", "TQSetupForm"}));
    const std::string customLib = PlatformFolder(13);
    ASSERT_FALSE(customLib.empty());
    std::filesystem::create_directories(customLib);
    // Puts a sample library under the name and in the folder where the container looks for the
    // settings dialog. VANTORO_TEST_LIBS has to be set, as its value goes straight into a
    // std::string.
    std::filesystem::copy_file(std::string(std::getenv("VANTORO_TEST_LIBS")) + "/sample_frame_ticketsetup.so",
                               std::filesystem::path(customLib) / "TicketSetup.so",
                               std::filesystem::copy_options::overwrite_existing);
    // Asks the loaded sample library for its last call, written as page, owner and placing item
    // joined by "|". If the library or its function cannot be found, the text "(not loaded)" makes
    // the comparison fail with a readable reason.
    const auto lastSetupCall = [] {
        HMODULE library = GetModuleHandle("TicketSetup.so");
        auto last = reinterpret_cast<const char* (*)()>(GetProcAddress(library, "TicketSetupLastCall"));
        return std::string(last ? last() : "(not loaded)");
    };

    TFromOrdContainer* plain = Shown();
    EXPECT_EQ(nullptr, plain->CertImport) << "no certificate entry as shipped";
    // The addresses are compared as numbers, so both sides must name the same base class. A cast
    // to TComponent can change the address of an object with several bases.
    const std::string owner =
        std::to_string(reinterpret_cast<std::uintptr_t>(static_cast<TComponent*>(moduleframe::ModuleApplication())));
    const std::string item = std::to_string(reinterpret_cast<std::uintptr_t>(static_cast<TComponent*>(plain)));
    struct Case {
        const char* entry;
        QAction* action;
        const char* page;
    } const cases[] = {{"下單設定", plain->N3, "5"}, {"群組設定", plain->GroupSet, "3"}};
    for (const Case& c : cases) {
        ASSERT_NE(nullptr, c.action) << c.entry;
        EXPECT_EQ(c.entry, c.action->text().toStdString());
        c.action->trigger();
        EXPECT_EQ(std::string(c.page) + "|" + owner + "|" + item, lastSetupCall()) << c.entry;
    }
    // The certificate entry depends on a setting read when a container is made, so the first
    // container is freed and a new one made after the setting is stored.
    FreeContainer(plain);

    Store("VenderCommand", "ShowCertSetupMenuItem", "1");
    TFromOrdContainer* c = Shown();
    ASSERT_NE(nullptr, c->CertImport);
    const QList<QAction*> setup = c->NSetup->menu()->actions();
    ASSERT_FALSE(setup.isEmpty());
    EXPECT_EQ(c->CertImport, setup.back()) << "appended at the end of 設定";
    EXPECT_EQ("憑證匯入", c->CertImport->text().toStdString());
    // Leaves only what the entry itself sends: message 1044 with 1 and 0, to the order form and
    // not to the report form.
    Entry("TTAccountForm")->ClearLog();
    Entry("TTReportForm")->ClearLog();
    c->CertImport->trigger();
    EXPECT_NE(std::string::npos, LogOf("TTAccountForm").find("Msg(1044,1,0);")) << LogOf("TTAccountForm");
    EXPECT_EQ(std::string::npos, LogOf("TTReportForm").find("Msg(1044")) << "the order form only";
    // GetModuleHandle adds no reference, so the loop gives back the ones taken by loading, until
    // FreeLibrary reports failure. The library is then not left in the process for later tests.
    HMODULE library = GetModuleHandle("TicketSetup.so");
    while (library && FreeLibrary(library)) {
    }
}

TEST_F(WholeTicketContainer, ShiftAndAltAloneNeverReachAHostedForm)
{
    ASSERT_NO_FATAL_FAILURE(OfferStandIns({"TTAccountForm", "TTReportForm"}));
    TFromOrdContainer* c = Shown();
    Entry("TTAccountForm")->ClearLog();
    Entry("TTReportForm")->ClearLog();
    // 16 is Shift and 18 is Alt. handled starts as false, so the check shows that the container
    // itself marks these keys as dealt with.
    for (WORD code : {WORD(16), WORD(18)}) {
        TWMKey key;
        key.CharCode = code;
        bool handled = false;
        c->ShortCutEvent(&key, &handled);
        EXPECT_TRUE(handled) << code;
    }
    ::SendMessage(c->Handle(), WM_USER + 18, 0x10010, 0); // 1042, Shift in the low word
    // Covers all three tries: the two events and the message, whose value 0x10010 has 0x0010,
    // Shift, in its low word. The high word must not hide the key.
    EXPECT_EQ(std::string::npos, LogOf("TTAccountForm").find("Key("));
    TWMKey key;
    key.CharCode = 123;
    // Starts as true this time, so the check proves that the container sets it back to false for a
    // key nobody used.
    bool handled = true;
    c->ShortCutEvent(&key, &handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(1, key.Result) << "a key no hosted form used goes on to the focused control, as from a free form";
    TWMKey used;
    used.CharCode = 'U';
    c->ShortCutEvent(&used, &handled);
    EXPECT_TRUE(handled) << "a key a hosted form used stops at the container";
    EXPECT_EQ(0, used.Result);
    ::SendMessage(c->Handle(), WM_USER + 45, 65, 0); // 1069
    // Three keys reached each form: 123, 'U' and the 65 of message 1069. 'U' counts in both logs,
    // so a key is passed to both forms even if one of them uses it.
    EXPECT_EQ(3, Occurrences(LogOf("TTAccountForm"), "Key("));
    EXPECT_EQ(3, Occurrences(LogOf("TTReportForm"), "Key("));
    // 1068: every hosted form but the one named.
    ::SendMessage(c->Handle(), WM_USER + 44, reinterpret_cast<WPARAM>(&key), reinterpret_cast<LPARAM>(c->OrderForm()));
    EXPECT_EQ(3, Occurrences(LogOf("TTAccountForm"), "Key("));
    EXPECT_EQ(4, Occurrences(LogOf("TTReportForm"), "Key("));
}

// The real order form of TradePad hosted above the fixture report form.
TEST_F(WholeTicketContainer, HostsTheRealOrderForm)
{
    ASSERT_NO_FATAL_FAILURE(OfferStandIns({"TTReportForm"}));
    // The libraries and the language folder are copied beside the hosted form, into the test's own
    // root. A missing one stops the test here, with its name, and not later as a form that fails
    // to load.
    for (const char* part : {"CommonLib/BookKeep.so", "CommonLib/BrokerLink.so", "CommonLib/PriceLink.so",
                             "CommonLib/TongueBox.so", "Language"})
        ASSERT_TRUE(Root.CopyFromBuildRoot(part)) << part;
    ASSERT_TRUE(Root.CopyFromBuildRoot("ChildForms/TradePad.so"));
    // The container looks for a library named after the form's class, so the real form's file
    // takes the name of the default class, TTAccountForm.
    std::filesystem::rename(Root.Path() + "ChildForms/TradePad.so", Root.Path() + "ChildForms/TTAccountForm.so");
    TFromOrdContainer* c = Shown();
    ASSERT_NE(nullptr, c->OrderForm());
    EXPECT_EQ("TAccountForm", c->OrderForm()->Name());
    EXPECT_EQ(c, c->OrderForm()->Parent());
    EXPECT_TRUE(c->OrderForm()->isVisible());
    EXPECT_EQ(c->ControlBar1->height() + 1, c->OrderForm()->Top());
    EXPECT_EQ(c->OrderForm()->Top() + c->OrderForm()->Height(), c->ReportForm()->Top());
    // Keys typed into the hosted form's symbol box reach it.
    auto* symbol = c->OrderForm()->findChild<QComboBox*>("ComboBox004");
    ASSERT_NE(nullptr, symbol);
    c->activateWindow();
    symbol->setFocus();
    QTest::keyClicks(symbol, "2330");
    EXPECT_EQ("2330", symbol->currentText().toStdString());
    modulewindows::Shot(c, "wholeticket-container-tradepad.png");
    // Freed by hand, so that the state file is written before it is read. Its header alone takes
    // 12 bytes, the least a file in the newer layout can have.
    FreeContainer(c);
    const std::string saved = Root.Read("Config/TFromOrdContainer.dat");
    ASSERT_GE(saved.size(), 12u);
    EXPECT_NE(std::string::npos, saved.find("[Property]")) << "the order form's part is its own param stream";
}

} // namespace

} // namespace fromordcontainer_test
