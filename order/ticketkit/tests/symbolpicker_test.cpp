// The symbol picker as the order forms open it through CreateSymbolBoard: SymbolBoard's list in
// the picker's two layouts, picks reaching the calling form, placement, closing, and the report
// when SymbolBoard is missing.
#include "order/ticketkit/tests/tickethost.h"

#include "order/ticketkit/ordsymbolboard.h"

#include "common/contracts/quotenotices.h"
#include "common/contracts/symbolboard.h"
#include "common/net/connectmanager.h"
#include "common/records/quoterecords.h"
#include "platform/core/messages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/panel.h"
#include "testsupport/quoteserver.h"

#include <QtWidgets/QApplication>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace symbolpicker_test {

namespace {

using symbolboard::TReturnRecord;

// An order form with a symbol edit: the picks it receives.
struct TCallingForm {
    TCallingForm(TComponent* owner = nullptr)
    {
        Form = new TForm(owner);
        Form->resize(300, 120);
        Edit = new QLineEdit(Form);
        Edit->setGeometry(10, 10, 120, 24);
        Form->HookWindowProc([this](UINT msg, WPARAM w, LPARAM l, LRESULT&) {
            if (msg == TOrdSymbolBoard::PickMessage)
                Picks.push_back({w, l});
            return false;
        });
        Form->Show();
    }
    ~TCallingForm() { delete Form; }
    TForm* Form;
    QLineEdit* Edit;
    std::vector<std::pair<WPARAM, LPARAM>> Picks;
};

class TicketKitPicker : public tickettest::TicketHost {
protected:
    void SetUp() override
    {
        TicketHost::SetUp();
        if (HasFatalFailure())
            return;
        CreateSymbolBoard = reinterpret_cast<decltype(CreateSymbolBoard)>(GetProcAddress(Kit, "CreateSymbolBoard"));
        Picker = reinterpret_cast<TOrdSymbolBoard**>(GetProcAddress(Kit, "_OrdSymbolBoard"));
        ASSERT_TRUE(CreateSymbolBoard && Picker);
    }
    void TearDown() override
    {
        if (*Picker)
            (*Picker)->Free();
        if (Price) {
            reinterpret_cast<void (*)()>(GetProcAddress(Price, "Disconnect"))();
            FreeLibrary(Price);
        }
        if (QuoteWindow)
            DestroyWindow(QuoteWindow);
        if (Board)
            FreeLibrary(Board);
        TicketHost::TearDown();
    }

    // SymbolBoard in the root's CommonLib, and its test entry points.
    void InstallBoard()
    {
        ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/SymbolBoard.so"));
        Board = LoadLibrary((Root.Path() + "CommonLib/SymbolBoard.so").c_str());
        ASSERT_NE(0u, Board);
        Pick = reinterpret_cast<decltype(Pick)>(GetProcAddress(Board, "SBPickForTest"));
        ReadList = reinterpret_cast<decltype(ReadList)>(GetProcAddress(Board, "SBReturnRecordForTest"));
        AddItem = reinterpret_cast<decltype(AddItem)>(GetProcAddress(Board, "SBAddItemForTest"));
        ASSERT_TRUE(Pick && ReadList && AddItem);
    }

    // Opens the picker for the caller's edit. Its activation check is stopped: whether the
    // test platform makes a window active is not what these tests look at.
    bool Open(TCallingForm& caller, std::int32_t placement, std::int32_t layout, BYTE borderless = 0,
              std::intptr_t firstItem = 0)
    {
        const bool opened = CreateSymbolBoard(nullptr, reinterpret_cast<TWinControl*>(caller.Edit), placement, layout,
                                              firstItem, caller.Form, borderless, nullptr);
        if (*Picker)
            (*Picker)->Timer1->stop();
        return opened;
    }

    // PriceLink logged in to the loopback quote server with 2330 in its store.
    records::TQuoteSymbolRecord* QuoteRecord()
    {
        using plat::test::QuoteServer;
        Quotes.ServeLogins({});
        Price = LoadLibrary((Root.Path() + "CommonLib/PriceLink.so").c_str());
        EXPECT_NE(0u, Price);
        int accepted = 0, connected = 0;
        QuoteWindow = plat::CreateMessageTarget([&](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
            accepted += msg == WM_QUOTEUPDATE && (l & 0xFFFF) == QuoteNotice(14, 25);
            connected += msg == WM_QUOTEUPDATE && (l & 0xFFFF) == QuoteNotice(90, 1);
            return 0;
        });
        for (const char* open : {"SetParentHandle", "OpenUtilityStatus", "OpenAcctInfo"})
            reinterpret_cast<void (*)(HWND)>(GetProcAddress(Price, open))(QuoteWindow);
        reinterpret_cast<void (*)()>(GetProcAddress(Price, "Execute"))();
        reinterpret_cast<TConnectManager* (*)()>(GetProcAddress(Price, "Connecter"))()->ConnectTo(
            "127.0.0.1", static_cast<std::uint16_t>(Quotes.Port()));
        EXPECT_TRUE(Quotes.WaitForClient());
        EXPECT_TRUE(plat::test::PumpUntil([&] { return connected == 1; }));
        records::TQuoteLoginRecord login{};
        std::strcpy(login.UserId, "user01");
        std::strcpy(login.Password, "pw123");
        std::strcpy(login.Software, "SW01");
        reinterpret_cast<std::int32_t (*)(const records::TQuoteLoginRecord*)>(GetProcAddress(Price, "LoginServer"))(
            &login);
        EXPECT_TRUE(plat::test::PumpUntil([&] { return accepted == 1; }));
        EXPECT_TRUE(Quotes.Send(QuoteServer::RealTimeFrame(1, "2330", 2, QuoteServer::Field(4, 12345, 4))));
        records::TSymbolKey key{1, 0xFFFF, "2330"};
        auto* find = reinterpret_cast<records::TQuoteSymbolRecord* (*)(const records::TSymbolKey*)>(
            GetProcAddress(Price, "FindSymbol"));
        EXPECT_TRUE(plat::test::PumpUntil([&] { return find(&key) != nullptr; }));
        return find(&key);
    }

    bool (*CreateSymbolBoard)(TComponent*, TWinControl*, std::int32_t, std::int32_t, std::intptr_t, TForm*, BYTE,
                              records::AccountPairRecord*) = nullptr;
    TOrdSymbolBoard** Picker = nullptr;
    HMODULE Board = 0;
    void (*Pick)(TForm*, std::intptr_t) = nullptr;
    bool (*ReadList)(TForm*, TReturnRecord*, std::int32_t*, std::int32_t*, std::intptr_t*) = nullptr;
    void (*AddItem)(TForm*, const char*, std::intptr_t) = nullptr;
    plat::test::QuoteServer Quotes;
    HMODULE Price = 0;
    HWND QuoteWindow = 0;
};

TEST_F(TicketKitPicker, WithoutSymbolBoardTheUserIsToldAndTheExportStillSucceeds)
{
    TCallingForm caller;
    plat::test::MessageBoxRecorder boxes;
    EXPECT_FALSE(CreateSymbolBoard(nullptr, nullptr, 0, 0, 0, caller.Form, 0, nullptr));
    EXPECT_EQ(nullptr, *Picker);
    EXPECT_EQ(0, boxes.Count());

    EXPECT_TRUE(Open(caller, 0, 0));
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ("Failed to fine SymbolBoard.dll", boxes.Last().text);
    EXPECT_EQ("下單訊息(M) - 商品選取列表載入失敗", boxes.Last().caption);
    EXPECT_TRUE(plat::test::PumpUntil([&] { return *Picker == nullptr; }));
}

// The list layouts with and without border; the list SymbolBoard made and the record it holds;
// a second call reuses the open picker.
TEST_F(TicketKitPicker, LayoutsBordersAndTheReturnRecord)
{
    ASSERT_NO_FATAL_FAILURE(InstallBoard());
    struct TCase {
        std::int32_t layout;
        BYTE borderless;
        const char* caption;
        int width;
        std::int32_t listMode;
        bool closeButton;
    } const cases[] = {
        {3, 0, "棋盤式選單", 380, 3, false},
        {0, 0, "商品選擇", 330, -1, false},
        {3, 1, nullptr, 380, 3, true},
        {1, 1, nullptr, 330, -1, true},
    };
    TCallingForm caller;
    TOrdSymbolBoard* first = nullptr;
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " borderless " << int(c.borderless));
        ASSERT_TRUE(Open(caller, 0, c.layout, c.borderless));
        TOrdSymbolBoard* picker = *Picker;
        ASSERT_NE(nullptr, picker);
        if (!first)
            first = picker;
        EXPECT_EQ(first, picker) << "the open picker is reused";
        EXPECT_TRUE(picker->isVisible());
        if (c.caption) {
            EXPECT_EQ(c.caption, picker->Caption());
        }
        EXPECT_EQ(c.width, picker->width());
        EXPECT_EQ(355, picker->height());
        EXPECT_EQ(c.closeButton, picker->Panel1->isVisible());
        EXPECT_EQ("關 閉", picker->BitBtn1->Caption());

        TReturnRecord record{};
        std::int32_t mode = 0, layout = -9;
        ASSERT_TRUE(ReadList(picker->ListForm(), &record, &mode, &layout, nullptr));
        EXPECT_EQ(c.listMode, mode);
        EXPECT_EQ(c.layout, layout);
        EXPECT_EQ(caller.Form->Handle(), record.CallingForm);
        EXPECT_EQ(picker->MessageWindow(), record.MessageWindow);
        EXPECT_EQ(static_cast<void*>(picker), record.Picker);
        EXPECT_EQ(picker, picker->ListForm()->parentWidget());
        if (c.layout == 0) {
            AddItem(picker->ListForm(), "2330 台積電", 0);
            AddItem(picker->ListForm(), "2317 鴻海", 0);
            modulewindows::Shot(picker, "ticketkit_symbolpicker.png");
        }
    }
}

// Only a quote record of PriceLink's store reaches the calling form; 0 and any other value post
// nothing.
TEST_F(TicketKitPicker, OnlyAStoreRecordIsPosted)
{
    ASSERT_NO_FATAL_FAILURE(InstallBoard());
    records::TQuoteSymbolRecord* quote = QuoteRecord();
    ASSERT_NE(nullptr, quote);
    TCallingForm caller;
    ASSERT_TRUE(Open(caller, 0, 0));
    ASSERT_NE(nullptr, *Picker);
    TForm* list = (*Picker)->ListForm();
    int foreign = 0;
    Pick(list, 0);
    Pick(list, reinterpret_cast<std::intptr_t>(&foreign));
    Pick(list, reinterpret_cast<std::intptr_t>(quote));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return !caller.Picks.empty(); }));
    plat::test::PumpEvents();
    ASSERT_EQ(1u, caller.Picks.size());
    EXPECT_EQ(0u, caller.Picks[0].first);
    EXPECT_EQ(reinterpret_cast<LPARAM>(quote), caller.Picks[0].second);
}

// The list shows the symbols of PriceLink's store; the search box narrows it by code, and Enter
// there or a double-click on a row sends that symbol to the calling form.
TEST_F(TicketKitPicker, TheListShowsTheStoreAndAPickFromItReachesTheForm)
{
    ASSERT_NO_FATAL_FAILURE(InstallBoard());
    records::TQuoteSymbolRecord* quote = QuoteRecord();
    ASSERT_NE(nullptr, quote);
    TCallingForm caller;
    ASSERT_TRUE(Open(caller, 0, 0));
    ASSERT_NE(nullptr, *Picker);
    TForm* list = (*Picker)->ListForm();
    auto* search = list->findChild<QLineEdit*>("SymbolBoardSearch");
    auto* rows = list->findChild<QListWidget*>("SymbolBoardItems");
    ASSERT_TRUE(search && rows);
    EXPECT_TRUE(search->isVisible());
    EXPECT_TRUE(rows->isVisible());
    // Both fill the list form below the search box, not a corner of it.
    EXPECT_EQ(list->width(), rows->width());
    EXPECT_GT(rows->height(), 200);
    ASSERT_GE(rows->count(), 1);

    auto rowOf = [&](const char* code) -> QListWidgetItem* {
        for (int i = 0; i < rows->count(); ++i)
            if (rows->item(i)->text().startsWith(QString::fromUtf8(code)))
                return rows->item(i);
        return nullptr;
    };
    ASSERT_NE(nullptr, rowOf("2330"));

    struct TCase {
        const char* text;
        bool listed;
    } const cases[] = {{"23", true}, {"2330", true}, {"9999", false}, {"", true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        search->clear();
        QTest::keyClicks(search, QString::fromUtf8(c.text));
        if (!*c.text) { // an edit that empties the box lists every symbol again
            QTest::keyClick(search, Qt::Key_9);
            QTest::keyClick(search, Qt::Key_Backspace);
        }
        EXPECT_EQ(c.listed, rowOf("2330") != nullptr);
        if (*c.text && !c.listed) {
            EXPECT_EQ(0, rows->count());
            QTest::keyClick(search, Qt::Key_Return); // nothing listed: nothing posted
        }
    }
    plat::test::PumpEvents();
    EXPECT_TRUE(caller.Picks.empty());

    search->clear();
    QTest::keyClicks(search, "2330");
    modulewindows::Shot(*Picker, "ticketkit_symbolpicker_store.png");
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return !caller.Picks.empty(); }));
    EXPECT_EQ(reinterpret_cast<LPARAM>(quote), caller.Picks[0].second);
    // A choice made, the picker goes.
    ASSERT_TRUE(plat::test::PumpUntil([&] { return *Picker == nullptr; }));

    ASSERT_TRUE(Open(caller, 0, 0));
    ASSERT_NE(nullptr, *Picker);
    rows = (*Picker)->ListForm()->findChild<QListWidget*>("SymbolBoardItems");
    ASSERT_NE(nullptr, rows);
    QListWidgetItem* row = rowOf("2330");
    ASSERT_NE(nullptr, row);
    const QRect at = rows->visualItemRect(row);
    // A double-click is a press and release, then a second press that the view takes as such.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, at.center());
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, at.center());
    ASSERT_TRUE(plat::test::PumpUntil([&] { return caller.Picks.size() == 2; }));
    EXPECT_EQ(reinterpret_cast<LPARAM>(quote), caller.Picks[1].second);
    EXPECT_TRUE(plat::test::PumpUntil([&] { return *Picker == nullptr; }));
}

// The list holds the kind of symbol of the button that opened it: the stock button's stocks, the
// futures button's futures (the index futures first), the option button's options of the product it names; a layout of no
// kind lists everything.
TEST_F(TicketKitPicker, TheListHoldsTheKindOfItsLayout)
{
    using plat::test::QuoteServer;
    ASSERT_NO_FATAL_FAILURE(InstallBoard());
    ASSERT_NE(nullptr, QuoteRecord());
    const std::string symbols =
        QuoteServer::TextFrame(2, "0", 9, 16, "cnt=1,exc=2,sexc=2,sno=TXFA7,flag=1,name=TXF01,") +
        QuoteServer::TextFrame(2, "0", 9, 16, "cnt=2,exc=2,sexc=6,sno=CDFA7,flag=1,name=CDF01,") +
        QuoteServer::TextFrame(2, "0", 9, 16, "cnt=3,exc=2,sexc=3,sno=TXO22800A7,flag=1,name=TXOC,") +
        QuoteServer::TextFrame(2, "0", 9, 16, "cnt=4,exc=2,sexc=3,sno=TEO01000A7,flag=1,name=TEOC,") +
        QuoteServer::TextFrame(2, "0", 9, 16, "cnt=-1,exc=2,xtime=20270102080000,");
    ASSERT_TRUE(Quotes.Send(symbols));
    auto* find = reinterpret_cast<records::TQuoteSymbolRecord* (*)(const records::TSymbolKey*)>(
        GetProcAddress(Price, "FindSymbol"));
    records::TSymbolKey last{2, 0xFFFF, "TEO01000A7"};
    ASSERT_TRUE(plat::test::PumpUntil([&] { return find(&last) != nullptr; }));

    const records::TSymbolKey txo{2, 3, "TXO"};
    struct TCase {
        std::int32_t layout;
        const records::TSymbolKey* product;
        std::vector<std::string> listed;
    } const cases[] = {
        {0, nullptr, {"2330"}},
        {2, nullptr, {"TXFA7", "CDFA7"}},
        {3, &txo, {"TXO22800A7"}},
        {3, nullptr, {"TXO22800A7", "TEO01000A7"}},
        {7, nullptr, {"2330", "TXFA7", "CDFA7", "TXO22800A7", "TEO01000A7"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.layout);
        TCallingForm caller;
        ASSERT_TRUE(Open(caller, 0, c.layout, 0, reinterpret_cast<std::intptr_t>(c.product)));
        ASSERT_NE(nullptr, *Picker);
        auto* rows = (*Picker)->ListForm()->findChild<QListWidget*>("SymbolBoardItems");
        ASSERT_NE(nullptr, rows);
        std::vector<std::string> codes;
        for (int i = 0; i < rows->count(); ++i)
            codes.push_back(rows->item(i)->text().section(' ', 0, 0).toStdString());
        std::vector<std::string> expected = c.listed;
        if (c.layout == 2) { // the index futures first
            EXPECT_EQ(expected, codes);
        } else {
            std::sort(codes.begin(), codes.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(expected, codes);
        }
        if (c.layout == 2)
            modulewindows::Shot(*Picker, "ticketkit_symbolpicker_futures.png");
        (*Picker)->Free();
        ASSERT_TRUE(plat::test::PumpUntil([&] { return *Picker == nullptr; }));
    }
}

// Placement 4 follows the owner's tag: -1 keeps the picker above every window; another placement
// does not.
TEST_F(TicketKitPicker, PlacementBelowTheEditAndItsZOrder)
{
    ASSERT_NO_FATAL_FAILURE(InstallBoard());
    TForm owner;
    owner.SetTag(-1);
    TCallingForm caller(&owner);
    caller.Form->SetTag(5);

    ASSERT_TRUE(Open(caller, 4, 0));
    ASSERT_NE(nullptr, *Picker);
    EXPECT_TRUE((*Picker)->windowFlags() & Qt::WindowStaysOnTopHint);
    const QPoint below = caller.Edit->mapToGlobal(QPoint(0, caller.Edit->height()));
    // Just below the edit (the window frame may add a few pixels).
    EXPECT_NEAR(below.y(), (*Picker)->geometry().top(), 8);

    ASSERT_TRUE(Open(caller, 0, 0));
    EXPECT_FALSE((*Picker)->windowFlags() & Qt::WindowStaysOnTopHint);
}

// The picker goes when SymbolBoard sends the quit message to its hidden window, and when another
// window takes the activation.
TEST_F(TicketKitPicker, ClosesOnQuitMessageAndOnDeactivation)
{
    ASSERT_NO_FATAL_FAILURE(InstallBoard());
    TCallingForm caller;
    ASSERT_TRUE(Open(caller, 0, 0));
    ASSERT_NE(nullptr, *Picker);
    PostMessage((*Picker)->MessageWindow(), symbolboard::kQuitMessage, 0, 0);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return *Picker == nullptr; }));

    ASSERT_TRUE(Open(caller, 0, 0));
    ASSERT_NE(nullptr, *Picker);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(*Picker, &deactivate);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return *Picker == nullptr; }));
}

} // namespace

} // namespace symbolpicker_test
