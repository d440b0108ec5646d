// The calculator window in a frame offscreen, as the host makes it (ChildCreate), against the
// real PriceLink logged in to the loopback test quote server: the first start's defaults, 2330
// registered and the result following each of its updates, the keypad and the field list, the
// token-wise backspace, the look-ups by code (an option found only under exchange 2,
// sub-exchange 3), a record handed over by 0x87D2, the picker's request, and the settings file
// written at the end and read at the next start. The result texts by decimals as a table.
// Screenshot: build/tests/calculator-window.png.
#include "modules/calculator/mdiccalc.h"

#include "modules/calculator/shared/quotecalculator.h"

#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/moduleframe.h"
#include "common/net/connectmanager.h"
#include "common/records/quoterecords.h"
#include "components/forms/formbuilder.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"
#include "platform/ui/listbox.h"
#include "platform/ui/trackbar.h"
#include "testsupport/modulewindows.h"
#include "testsupport/quotelink.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <QtTest/QTest>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace mdiccalc_test {

extern "C" {
// C linkage makes these declarations refer to the module's own exported functions and variable,
// even though they stand inside a namespace.
TForm* ChildCreate(TComponent* owner, std::int32_t mode);
void ChildDestroy(TForm* form);
TForm* Execute(TComponent* owner, void* item, const char* data, const char* params);
extern TMDICCalc* _MDICCalc;
}

namespace {

using plat::test::PumpUntil;
using plat::test::QuoteServer;

// The first two rows bracket the nudge added before cutting at two decimals: 1.2391 has to reach
// 1.24, so it is at least 0.0009, and 1.236 must not, so it is below 0.004. A value that is cut to
// zero shows as a bare "0", without decimals or a minus sign. Kind 0 gives the error text whatever
// the value is.
TEST(CalculatorResult, NudgedCutAndSeparated)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        int kind;
        int decimals;
        const char* text;
    } cases[] = {
        {1.236, 1, 2, "1.23"},
        {1.2391, 1, 2, "1.24"},
        {-1.236, 1, 2, "-1.23"},
        {0.001, 1, 2, "0"},
        {5.7, 1, 0, "5"},
        {0.7, 1, 0, "0"},
        {-0.7, 1, 0, "0"},
        {1050, 1, 2, "1,050.00"},
        {-1234567.891, 1, 3, "-1,234,567.891"},
        {0, 1, 2, "0"},
        {nan, 1, 2, "0"},
        {2.5, 1, 10, "2.5000000000"},
        {1, 2, 2, "是"},
        {0, 2, 2, "否"},
        {0, 0, 2, "算式有問題"},
        {123, 0, 0, "算式有問題"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, CalculatorResultText(c.value, static_cast<std::uint8_t>(c.kind), c.decimals))
            << c.value << " " << c.decimals;
}

// Builds a whole host around the calculator: a temporary application folder, a message target
// answering as the desk, a PriceLink session with the test server, and an MDI frame. A test calls
// Open() itself, so it can prepare state before the window exists.
class CalculatorWindow : public ::testing::Test, protected plat::test::QuoteLink {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.CopyFromBuildRoot("CommonLib/DeskApi.so"));
        ASSERT_TRUE(root.CopyFromBuildRoot("CommonLib/PriceLink.so"));
        // The environment belongs to the whole process, so TearDown removes the variable again.
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        host = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            switch (msg) {
            case deskapi::VNTR_ROOTFOLDER:
                return reinterpret_cast<LRESULT>(root.Path().c_str());
            case deskapi::VNTR_FOLDER:
                // The caller receives a bare pointer, so the text is kept in a member that
                // outlives this handler; a local string would be gone on return. The next folder
                // request overwrites it.
                folder = plat::AppFolder(static_cast<int>(l));
                if (!folder.empty() && folder.back() == '/')
                    folder.pop_back();
                return reinterpret_cast<LRESULT>(folder.c_str());
            case deskapi::VNTR_COLLECTSYMBOL: {
                TCollectSymbolRequest r{};
                // Copies the request out of the sender's memory, so the test can still examine it
                // after the message has returned.
                std::memcpy(&r, reinterpret_cast<const void*>(l), sizeof r);
                requests.push_back({reinterpret_cast<HWND>(w), r});
                return 0;
            }
            default:
                return 0;
            }
        });
        deskApi = LoadLibrary((root.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_NE(0u, deskApi);
        registerHost = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(deskApi, "RegisterDeskHost"));
        ASSERT_NE(nullptr, registerHost);
        registerHost(host);

        // PriceLink logged in to the test server, which then sends the symbols.
        server.ServeLogins({});
        // A failed ASSERT inside a helper returns from that helper alone. The wrapper makes SetUp
        // stop as well, instead of going on without a link.
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(root.Path(), server));
        // The symbols cover the look-ups under test: two stocks under exchange 1, sub-exchange 0,
        // one under sub-exchange 1, and an option under exchange 2, sub-exchange 3. Names are sent
        // in CP950. The cnt=-1 frame after each exchange's symbols carries a time and no symbol.
        std::string frames =
            QuoteServer::TextFrame(1, "0", 9, 16,
                                   "cnt=1,exc=1,sexc=0,sno=2330,flag=1,name=" + plat::Utf8ToCp950("台積電") + ",") +
            QuoteServer::TextFrame(1, "0", 9, 16,
                                   "cnt=1,exc=1,sexc=0,sno=2317,flag=1,name=" + plat::Utf8ToCp950("鴻海") + ",") +
            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=1,exc=1,sexc=1,sno=6488,flag=1,name=OTC,") +
            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=-1,exc=1,xtime=20260310080000,") +
            QuoteServer::TextFrame(2, "0", 9, 16, "cnt=1,exc=2,sexc=3,sno=TXO20000C6,flag=1,name=TXO,") +
            QuoteServer::TextFrame(2, "0", 9, 16, "cnt=-1,exc=2,xtime=20260310080000,");
        ASSERT_TRUE(server.Send(frames));
        // The frames arrive asynchronously, and a window looks up its symbol as soon as it opens.
        // Without this wait the first look-up of 2330 could come before its record exists.
        ASSERT_TRUE(PumpUntil([&] {
            return Find(2, 3, "TXO20000C6") && Find(1, 0, "2330") && Find(1, 0, "2317") && Find(1, 1, "6488");
        }));

        // A frame as the host makes one; the module attaches in process and binds the same
        // PriceLink from the root's CommonLib.
        frame = CreateForm<TForm>();
        frame->SetFormStyle(fsMDIForm);
        // The area is a child of the frame, and Qt deletes children with their parent, so TearDown
        // does not release it separately.
        auto* client = new QMdiArea(frame);
        client->setObjectName("MDIClient");
        (new QVBoxLayout(frame))->addWidget(client);
        frame->resize(520, 460);
        Application->SetMainForm(frame);
        frame->Show();
        moduleframe::Attach();
    }

    // Undoes SetUp from the window outwards. GoogleTest runs this even when an ASSERT stopped
    // SetUp halfway, which is why the members start at null or 0 and are tested before use.
    void TearDown() override
    {
        if (window)
            ChildDestroy(window);
        // Lets events left over from closing the window run while the frame and the link still
        // exist.
        plat::test::PumpEvents();
        moduleframe::Detach();
        Application->SetMainForm(nullptr);
        if (frame)
            frame->Free();
        CloseQuoteLink();
        // The host is deregistered while the library is still loaded, since the function lives in
        // it, and before the target window is destroyed, so that the library is not left with a
        // dead handle.
        if (registerHost)
            registerHost(0);
        if (deskApi)
            FreeLibrary(deskApi);
        DestroyWindow(host);
        unsetenv("XDG_CONFIG_HOME");
    }

    // Looks in exactly one exchange and sub-exchange and gives null when the code is not there, so
    // it serves both as a wait condition and as the expected record.
    static records::TQuoteSymbolRecord* Find(std::uint16_t exc, std::uint16_t sexc, const char* code)
    {
        records::TSymbolKey key{exc, sexc, {}};
        std::strcpy(key.sno, code);
        return pricelink::FindSymbol(&key);
    }

    // The cast gives null if the module returned nothing or another kind of form. Callers wrap
    // this in ASSERT_NO_FATAL_FAILURE, because the ASSERT here ends only this helper.
    void Open()
    {
        window = dynamic_cast<TMDICCalc*>(ChildCreate(frame, 1));
        ASSERT_NE(nullptr, window);
        window->Show();
    }

    // Counts the requests the server has received for one code. In these tests action 0 appears
    // when the window takes up a symbol and -1 when it drops it. Each comparison chain adds 0 or 1
    // to the count.
    int Subscriptions(const char* code, int action) const
    {
        int n = 0;
        for (const auto& s : server.Subscriptions())
            n += s.kind == 1 && s.action == action && s.code == code;
        return n;
    }

    // Pumps events while waiting, because an update has to travel from the server through
    // PriceLink to the window. It succeeds at once if the text is already there, so consecutive
    // steps should expect different texts.
    bool ResultBecomes(const std::string& text)
    {
        return PumpUntil([&] { return window->Edit2->Text() == text; });
    }

    // The argument is the button's index in Keypad(), not a character: 3 is plus, 18 divide, 20 C,
    // 22 AC and 25 a space.
    void Press(int key) { QTest::mouseClick(window->Keypad()[static_cast<std::size_t>(key)], Qt::LeftButton); }

    plat::test::TempAppRoot root;
    QuoteServer server;
    HWND host = 0;
    HMODULE deskApi = 0;
    HWND (*registerHost)(HWND) = nullptr;
    std::string folder;
    TForm* frame = nullptr;
    // A test that destroys the window itself has to set this back to null, or TearDown would
    // destroy it a second time.
    TMDICCalc* window = nullptr;
    std::vector<std::pair<HWND, TCollectSymbolRequest>> requests;
};

TEST_F(CalculatorWindow, FirstStartRegistersTheSymbolAndTheResultFollowsItsUpdates)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ("即時計算機", window->Caption());
    EXPECT_EQ("", window->Edit1->Text());
    EXPECT_EQ("", window->Edit4->Text()) << "no reading of a formula the box does not hold";
    EXPECT_EQ("2330", window->Edit3->Text());
    EXPECT_EQ(2, window->TrackBarDecimal->Position());
    EXPECT_EQ(360, window->width());
    EXPECT_EQ(360, window->height());
    // Find returns PriceLink's own record, so comparing pointers shows that the window uses that
    // record and not a copy.
    EXPECT_EQ(Find(1, 0, "2330"), window->SymbolRecord());
    ASSERT_TRUE(server.WaitUntil([&] { return Subscriptions("2330", 0) == 1; }));
    // Registering alone shows no result; the box stays empty as long as there is no formula and no
    // update.
    EXPECT_EQ("", window->Edit2->Text());
    EXPECT_EQ(std::vector<std::string>{}, formbuilder::UnboundHandlers(window));

    // The field list: captions, each inserting its braced English name at the caret.
    ASSERT_GT(window->ListBox1->Count(), 100);
    EXPECT_EQ("開盤", window->ListBox1->Item(0));
    QTest::keyClicks(window->Edit1, "(");
    window->ListBox1->SetItemIndex(1); // HIGH
    window->ListBox1Click(window->ListBox1);
    EXPECT_EQ("({HIGH}", window->Edit1->Text());
    // The caret lands behind the inserted token, at 7 for "({HIGH}", so the next key press
    // continues the formula there.
    EXPECT_EQ(7, window->Edit1->cursorPosition());
    Press(3); // ＋
    EXPECT_EQ("({HIGH}+", window->Edit1->Text());
    EXPECT_EQ(8, window->Edit1->cursorPosition());
    QTest::keyClicks(window->Edit1, "{LOW})/2");
    EXPECT_EQ("({HIGH}+{LOW})/2", window->Edit1->Text());
    EXPECT_EQ("( 最高  加 最低  ) 除 2 ", window->Edit4->Text());

    // Each update of 2330 recomputes.
    ASSERT_TRUE(server.Send(
        QuoteServer::RealTimeFrame(1, "2330", 2, QuoteServer::Field(2, 106000) + QuoteServer::Field(3, 104000))));
    // The server sends prices in hundredths: 106000 and 104000 become 1060 and 1040, whose mean is
    // 1,050.00.
    ASSERT_TRUE(ResultBecomes("1,050.00"));
    ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, "2330", 2, QuoteServer::Field(2, 107000))));
    // This frame carries the high alone. The low stays at 1040 from the frame before, giving
    // (1070+1040)/2 = 1055.
    ASSERT_TRUE(ResultBecomes("1,055.00"));
    // Fewer decimals: the next result shows them.
    window->TrackBarDecimal->setValue(0);
    EXPECT_EQ("1,055", window->Edit2->Text());
    window->TrackBarDecimal->setValue(2);
    modulewindows::Shot(frame, "calculator-window.png");

    // A broken formula, and truth values.
    window->Edit1->SetText("1>0");
    // Calling the handler directly hands the new text to the window whether or not SetText raises
    // a change by itself.
    window->Edit1Change(window->Edit1);
    QTest::keyClick(window->Edit1, Qt::Key_Return);
    EXPECT_EQ("是", window->Edit2->Text());
    window->Edit1->SetText("(1>0");
    window->Edit1Change(window->Edit1);
    QTest::keyClick(window->Edit1, Qt::Key_Return);
    // The parenthesis is never closed, so compilation fails and the error text replaces the
    // previous result.
    EXPECT_EQ("算式有問題", window->Edit2->Text());
}

TEST_F(CalculatorWindow, BackspaceTakesBracedTokensWholeAndTheKeypadEdits)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    window->Edit1->setFocus();
    QTest::keyClicks(window->Edit1, "2*{ABS({HIGH})}");
    // One backspace has to go back to the outermost matching "{". Stopping at the nearest one
    // would leave "2*{ABS(" behind.
    QTest::keyClick(window->Edit1, Qt::Key_Backspace);
    EXPECT_EQ("2*", window->Edit1->Text());
    EXPECT_EQ(2, window->Edit1->cursorPosition());
    QTest::keyClicks(window->Edit1, "{HIGH}+1");
    window->Edit1->setCursorPosition(2);
    Press(20); // C: the character before the caret, "*"
    EXPECT_EQ("2{HIGH}+1", window->Edit1->Text());
    window->Edit1->setCursorPosition(2); // after the "{"
    QTest::keyClick(window->Edit1, Qt::Key_Backspace);
    // With the caret inside the braces the parts on both sides of it go, and the caret moves to
    // where the token began, at 1.
    EXPECT_EQ("2+1", window->Edit1->Text());
    EXPECT_EQ(1, window->Edit1->cursorPosition());
    // A selection goes as it is; Esc empties the formula.
    window->Edit1->setSelection(0, 2);
    QTest::keyClick(window->Edit1, Qt::Key_Backspace);
    EXPECT_EQ("1", window->Edit1->Text());
    // A click's selection inside a token grows to the token.
    window->Edit1->SetText("1+{HIGH}");
    window->Edit1->setSelection(4, 2);
    // The selection covers "IG" in the middle of {HIGH}, so it widens to the whole token,
    // positions 2 to 8.
    window->Edit1Click();
    EXPECT_EQ("{HIGH}", window->Edit1->selectedText().toStdString());
    window->Edit1->setSelection(0, 4);
    // Here the selection is "1+{H", starting outside the token and ending within it. It shrinks to
    // leave the token out, so that no half token can be cut.
    window->Edit1Click();
    EXPECT_EQ("1+", window->Edit1->selectedText().toStdString());
    QTest::keyClick(window->Edit1, Qt::Key_Escape);
    EXPECT_EQ("", window->Edit1->Text());

    // AC clears the engine's variables too.
    window->Edit1->SetText("{VAR(A)} => 4");
    window->Edit1Change(window->Edit1);
    window->SBExecClick(nullptr);
    EXPECT_EQ("4.00", window->Edit2->Text());
    Press(22);
    EXPECT_EQ("", window->Edit1->Text());
    // Checked on the engine itself, because an empty formula box would look the same with the
    // variable A still stored.
    EXPECT_TRUE(window->Engine()->Variables().empty());
    // The keypad's captions and hints.
    EXPECT_EQ("÷", window->Keypad()[18]->Caption());
    EXPECT_EQ("除法", window->Keypad()[18]->Hint());
    EXPECT_EQ("非為(不)", window->Keypad()[23]->Hint());
    Press(25);
    EXPECT_EQ(" ", window->Edit1->Text());
}

TEST_F(CalculatorWindow, SymbolsByCodeByRecordAndThroughThePicker)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(server.WaitUntil([&] { return Subscriptions("2330", 0) == 1; }));
    // Found only under exchange 2, sub-exchange 3: the third look-up.
    window->Edit3->setFocus();
    window->Edit3->selectAll();
    // The code is typed key by key and the window looks it up as the text changes, so it also
    // passes through incomplete codes that match nothing.
    QTest::keyClicks(window->Edit3, "TXO20000C6");
    // The record is there as soon as the last key is handled, whereas the subscriptions below
    // cross the network and have to be waited for.
    EXPECT_EQ(Find(2, 3, "TXO20000C6"), window->SymbolRecord());
    ASSERT_TRUE(
        server.WaitUntil([&] { return Subscriptions("2330", -1) == 1 && Subscriptions("TXO20000C6", 0) == 1; }));
    // An OTC stock: on the last look-up, any market of the stock exchange.
    window->Edit3->selectAll();
    QTest::keyClicks(window->Edit3, "6488");
    EXPECT_EQ(Find(1, 1, "6488"), window->SymbolRecord());
    // An unknown code leaves the window without a symbol.
    window->Edit3->selectAll();
    QTest::keyClicks(window->Edit3, "9999");
    EXPECT_EQ(nullptr, window->SymbolRecord());

    // A record handed over as the picker and linked windows do.
    ::SendMessage(window->Handle(), deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(Find(1, 0, "2317")));
    // SendMessage returns after the window has handled the message, so the new symbol can be
    // checked without pumping events.
    EXPECT_EQ(Find(1, 0, "2317"), window->SymbolRecord());
    EXPECT_EQ("2317", window->Edit3->Text());
    ASSERT_TRUE(server.WaitUntil([&] { return Subscriptions("2317", 0) == 1; }));

    // The picker: 商品 asks the host with the window and the request's fixed values.
    QTest::mouseClick(window->SSBtn, Qt::LeftButton);
    // An ASSERT, because the checks below index requests[0] and would read past the end of an
    // empty list.
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(window->Handle(), requests[0].first);
    EXPECT_EQ(17, requests[0].second.Kind);
    EXPECT_EQ(static_cast<std::int32_t>(window->Handle()), requests[0].second.Window);
    EXPECT_EQ(-1, requests[0].second.Flags);
}

TEST_F(CalculatorWindow, SettingsAreWrittenAtTheEndAndReadAtTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    window->Edit1->SetText("{LAST}*2");
    window->Edit1Change(window->Edit1);
    window->TrackBarDecimal->setValue(4);
    window->Edit3->SetText("2317");
    window->Edit3Change(window->Edit3);
    window->resize(420, 380);
    // Destroying the window is what writes the settings, so the file can be read only after this
    // call.
    ChildDestroy(window);
    window = nullptr;
    TMemIniFile ini(root.Path() + "Config/Calculator.ini");
    // The default differs from the value written, so a missing key fails the check instead of
    // passing unnoticed.
    EXPECT_EQ(4, ini.ReadInteger("Config", "Decimal", 0));
    EXPECT_EQ(420, ini.ReadInteger("Config", "Width", 0));
    EXPECT_EQ("{LAST}*2", ini.ReadString("Calc", "Expression", ""));
    EXPECT_EQ("2317", ini.ReadString("Calc", "CommodityID", ""));

    // Execute opens the module's one window with them.
    window = dynamic_cast<TMDICCalc*>(Execute(frame, nullptr, nullptr, nullptr));
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(window, _MDICCalc);
    // A second Execute hands back the window that is already open instead of making another.
    EXPECT_EQ(window, Execute(frame, nullptr, nullptr, nullptr));
    EXPECT_EQ("{LAST}*2", window->Edit1->Text());
    // Unlike the first start, the formula box is filled from the settings, so its reading is shown
    // right away.
    EXPECT_EQ(window->Engine()->ReadingText(), window->Edit4->Text());
    EXPECT_NE(std::string::npos, window->Edit4->Text().find("乘 2 "));
    EXPECT_EQ(4, window->TrackBarDecimal->Position());
    EXPECT_EQ(Find(1, 0, "2317"), window->SymbolRecord());
    EXPECT_EQ(420, window->width());
    ChildDestroy(window);
    window = nullptr;
    // The module's global has to be reset with the window, or the next Execute would be handed a
    // destroyed form.
    EXPECT_EQ(nullptr, _MDICCalc);
}

} // namespace

} // namespace mdiccalc_test
