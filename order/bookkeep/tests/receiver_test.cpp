// The receiver of the order data store on its own: registered forms, the relay by message and
// notice category, report pop-ups and sounds by the settings, the recover queue, the order
// message boxes and window placement.
#include "order/bookkeep/ordermsgreceiver.h"
#include "platform/media/soundeffectplayer.h"
#include "order/bookkeep/tests/receiverfixture.h"

#include "common/contracts/ordernotices.h"
#include "common/contracts/quotenotices.h"
#include "common/orders/orderform.h"
#include "common/records/orderrecords.h"
#include "platform/core/list.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace receiver_test {

using bookkeeptest::DialogRecorder;
using bookkeeptest::Heard;
using bookkeeptest::RecordingForm;
using plat::test::PumpUntil;

namespace {

struct SoundLog final : TSoundOutput {
    explicit SoundLog(std::vector<std::string>* played) : played_(played) { }
    bool Open(const std::string& fileName) override
    {
        file_ = fileName;
        return true;
    }
    void Start() override { played_->push_back(file_); }
    bool Playing() const override { return false; }
    void Stop() override { }
    void Close() override { }

private:
    std::vector<std::string>* played_;
    std::string file_;
};

std::int32_t g_remaining = 0;

class StoreReceiver : public ::testing::Test {
protected:
    void SetUp() override
    {
        receiver = std::make_unique<TOrderMsgReceiver>(Application);
        receiver->SetDialogs(&dialogs);
        receiver->SoundPlayer()->SetOutputFactory([this] { return std::make_unique<SoundLog>(&played); });
        receiver->SetRemainingQuantity([](records::ReportEntry*) { return g_remaining; });
        receiver->RegisterForm(first.Form());
        receiver->RegisterForm(second.Form());
    }
    void TearDown() override { receiver.reset(); }

    void Post(UINT msg, WPARAM w, LPARAM l) { ASSERT_TRUE(PostMessage(receiver->GetHandle(), msg, w, l)); }
    // Posts an order notice and pumps until both forms heard its relay.
    void Notice(int category, int function, LPARAM l)
    {
        std::vector<std::pair<RecordingForm*, int>> waiting;
        for (RecordingForm* form : {&first, &second})
            for (TComponent* registered : receiver->Forms())
                if (registered == form->Form())
                    waiting.emplace_back(form, form->Count(WM_BOOKKEEPNOTICE));
        Post(WM_ORDERNOTICE, NoticeKind(category, function), l);
        ASSERT_TRUE(PumpUntil([&] {
            for (const auto& [form, before] : waiting)
                if (form->Count(WM_BOOKKEEPNOTICE) != before + 1)
                    return false;
            return true;
        }));
    }

    bookkeeptest::StoreRoot store;
    RecordingForm first{"TFormOrder1"};
    RecordingForm second{"TFormBatch1"};
    DialogRecorder dialogs;
    std::vector<std::string> played;
    std::unique_ptr<TOrderMsgReceiver> receiver;
};

records::EntrustRecord Report(char status, char function, std::int32_t matched = 0)
{
    records::EntrustRecord r{};
    std::strcpy(r.BranchCode, "9A95");
    std::strcpy(r.AccountNo, "1234567");
    r.Status = status;
    r.FunctionCode = function;
    r.MatchedQty = matched;
    r.ProductClass = 'F';
    return r;
}

} // namespace

TEST_F(StoreReceiver, RegisteringTwiceAndUnregisteringOnce)
{
    receiver->RegisterForm(first.Form());
    receiver->RegisterForm(nullptr);
    EXPECT_EQ(receiver->Forms(), (std::vector<TComponent*>{first.Form(), second.Form()}));
    receiver->UnregisterForm(first.Form());
    receiver->UnregisterForm(nullptr);
    receiver->UnregisterForm(first.Form());
    EXPECT_EQ(receiver->Forms(), std::vector<TComponent*>{second.Form()});
    Notice(2, 9, 0);
    EXPECT_EQ(first.Count(WM_BOOKKEEPNOTICE), 0);

    // The lists keep their identity for the receiver's life; clearing leaves them empty.
    TList* orders = receiver->GetOrderListPtr();
    records::EntrustRecord report = Report('Y', 'I');
    Notice(1, 101, reinterpret_cast<LPARAM>(&report));
    EXPECT_EQ(orders->Count(), 1);
    receiver->OrderListClear();
    EXPECT_EQ(receiver->GetOrderListPtr(), orders);
    EXPECT_EQ(orders->Count(), 0);
}

TEST_F(StoreReceiver, OrderNoticesByCategory)
{
    records::EntrustRecord older = Report('Y', 'I');
    records::EntrustRecord newer = Report('Y', 'I');
    records::EntrustRecord fill = Report('Y', 0, 2);
    Notice(1, 101, reinterpret_cast<LPARAM>(&older));
    Notice(1, 101, reinterpret_cast<LPARAM>(&newer));
    Notice(1, 102, reinterpret_cast<LPARAM>(&fill));
    Notice(1, 101, 0); // nothing to add
    ASSERT_EQ(receiver->GetOrderListPtr()->Count(), 2);
    EXPECT_EQ(receiver->GetOrderListPtr()->Items(0), &newer); // newest first
    EXPECT_EQ(receiver->GetMatchListPtr()->First(), &fill);

    struct Case {
        int category;
        int function;
        LPARAM lParam;
        std::vector<UINT> heard;
    } cases[] = {
        {2, 8, -1, {WM_BOOKKEEPNOTICE}},
        {2, 7, -1, {WM_ORDERNOTICE, WM_BOOKKEEPNOTICE}},
        {2, 5, 0x10, {WM_BOOKKEEPNOTICE}},
        {2, 30, 0x10, {WM_ORDERNOTICE, WM_BOOKKEEPNOTICE}},
        {12, 3, 0x10, {WM_BOOKKEEPCONDITION, WM_BOOKKEEPNOTICE}},
        {21, 1, 0x22, {WM_ORDERNOTICE, WM_BOOKKEEPNOTICE}},
        {21, 2, 0x22, {WM_BOOKKEEPNOTICE}},
        {77, 1, 0, {WM_BOOKKEEPNOTICE}},
    };
    for (const Case& c : cases) {
        first.heard.clear();
        second.heard.clear();
        Notice(c.category, c.function, c.lParam);
        for (RecordingForm* form : {&first, &second}) {
            EXPECT_EQ(form->Messages(), c.heard) << c.category << "-" << c.function;
            for (const Heard& h : form->heard)
                EXPECT_TRUE(h.wParam == NoticeKind(c.category, c.function) && h.lParam == c.lParam);
        }
    }
    EXPECT_TRUE(dialogs.Saw("exchange 34"));

    // The end of the branch table reloads the batch window's branches and is relayed only as 1025.
    first.heard.clear();
    Notice(2, 10, -1);
    EXPECT_EQ(first.Messages(), std::vector<UINT>{WM_BOOKKEEPNOTICE});
    EXPECT_TRUE(dialogs.Saw("batch branches"));

    // A server message is read, never relayed; an order password confirmation comes as 1027.
    first.heard.clear();
    Post(WM_ORDERMESSAGE, NoticeKind(8, 2), 0);
    Post(WM_ORDERPASSWORD, 5, 6);
    ASSERT_TRUE(PumpUntil([&] { return first.Count(WM_BOOKKEEPPASSWORD) == 1; }));
    EXPECT_EQ(first.heard, (std::vector<Heard>{{WM_BOOKKEEPPASSWORD, 5, 6}}));
}

TEST_F(StoreReceiver, SessionAndAccountNotices)
{
    records::AccountPairRecord pair{};
    TPopupAccountEntry entry{1, PopupEntryAccountPair, &pair};
    TList entries;
    entries.Add(&entry);
    receiver->SetAcctPopupList(&entries);
    entry.Selected = 0; // the receiver keeps its own copy
    ASSERT_EQ(receiver->PopupAccounts()->Count(), 1);
    EXPECT_EQ(static_cast<TPopupAccountEntry*>(receiver->PopupAccounts()->First())->Selected, 1);

    // A disconnect empties the account lists and the pop-up accounts, and the report lists: their
    // records go with the link, and the pop-ups count what comes after it is back.
    records::EntrustRecord report = Report('Y', 'I');
    records::EntrustRecord fill = Report('Y', 0, 2);
    Notice(1, 101, reinterpret_cast<LPARAM>(&report));
    Notice(1, 102, reinterpret_cast<LPARAM>(&fill));
    Notice(1001, 2, 0);
    EXPECT_EQ(receiver->PopupAccounts()->Count(), 0);
    EXPECT_EQ(receiver->OrderAccounts()->Count(), 0);
    EXPECT_EQ(receiver->GetOrderListPtr()->Count(), 0);
    EXPECT_EQ(receiver->GetMatchListPtr()->Count(), 0);
    EXPECT_TRUE(dialogs.Saw("batch clear"));
    Notice(1, 102, reinterpret_cast<LPARAM>(&fill));
    EXPECT_EQ(receiver->GetMatchListPtr()->Count(), 1);

    // Account results: the batch file saved with the failed status, the first-log-in page and the
    // password page of the browser.
    records::AccountRecord account{};
    dialogs.calls.clear();
    Notice(9, 4, reinterpret_cast<LPARAM>(&account));
    Notice(9, 16, reinterpret_cast<LPARAM>(&account));
    Notice(9, 14, -1);
    Notice(9, 22, 0);
    EXPECT_EQ(dialogs.calls,
              (std::vector<std::string>{"appoint 1 account", "batch update and save", "browser 0 4", "batch clear",
                                        "appoint 1 account", "batch update and save", "browser 1 4", "batch clear",
                                        "appoint 2", "batch show none", "appoint 1"}));
    // Without BrokerLink the end of the log-in list leaves the lists empty and starts the batch
    // log-in of the first log-in.
    dialogs.calls.clear();
    Notice(9, 1, -1);
    EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"batch login", "appoint 1"}));
}

TEST_F(StoreReceiver, PopupAndSoundFollowTheSettings)
{
    const std::string deleted = store.root.Write("Sounds/deleted.wav", "RIFF");
    const std::string filled = store.root.Write("Sounds/filled.wav", "RIFF");
    store.Set(0, "PopupWindow", "PopupOrder", "1");
    // Every pop-up switch is on unless set: deletions and changes are switched off here.
    store.Set(0, "PopupWindow", "PopupDelChg", "0");
    store.Set(0, "System", "EnableAudio5", "1");
    store.Set(0, "System", "AudioFileName5", deleted);
    store.Set(0, "System", "EnableAudio3", "1");
    store.Set(0, "System", "AudioFileName3", filled);
    store.Set(0, "System", "EnableAudio4", "1");
    store.Set(0, "System", "AudioFileName4", store.root.Path() + "Sounds/missing.wav");

    records::EntrustRecord accepted = Report('Y', 'I');
    records::EntrustRecord deletion = Report('Y', 'D');
    records::EntrustRecord fill = Report('Y', 'D', 3);
    Notice(1, 101, reinterpret_cast<LPARAM>(&accepted)); // pops up; sound 0 is not enabled
    Notice(1, 101, reinterpret_cast<LPARAM>(&deletion)); // no PopupDelChg; sound 5
    g_remaining = 0;
    Notice(1, 101, reinterpret_cast<LPARAM>(&fill)); // sound 3
    g_remaining = 2;
    Notice(1, 101, reinterpret_cast<LPARAM>(&fill)); // sound 4: its file is missing
    EXPECT_EQ(dialogs.calls, std::vector<std::string>{"popup orders"});
    EXPECT_EQ(played, (std::vector<std::string>{deleted, filled}));

    // With the account filter on and no selected pair of the report's account: listed, relayed,
    // but no pop-up and no sound.
    store.Set(0, "PopupWindow", "CheckAcctReport", "1");
    dialogs.calls.clear();
    played.clear();
    Notice(1, 101, reinterpret_cast<LPARAM>(&accepted));
    Notice(1, 101, reinterpret_cast<LPARAM>(&deletion));
    EXPECT_EQ(receiver->GetOrderListPtr()->First(), &deletion);
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_TRUE(played.empty());
    EXPECT_FALSE(receiver->ShouldPopupReport(&accepted));
    records::AccountPairRecord pair{};
    std::strcpy(pair.BranchCode, "9A95");
    std::strcpy(pair.AccountNo, "1234567");
    TPopupAccountEntry entry{1, PopupEntryAccountPair, &pair};
    TList entries;
    entries.Add(&entry);
    receiver->SetAcctPopupList(&entries);
    EXPECT_TRUE(receiver->ShouldPopupReport(&accepted));
    receiver->PlayReportSound(&deletion);
    EXPECT_EQ(played, std::vector<std::string>{deleted});

    // The foreign-futures warning plays warning.wav of the application root.
    store.Set(0, "System", "INTFUTAudio", "1");
    const std::string warning = store.root.Write("warning.wav", "RIFF");
    records::EntrustRecord foreign = Report('Y', 'I');
    foreign.ProductClass = 'S';
    records::ReportEntry entry2{};
    entry2.Main = &foreign;
    played.clear();
    Notice(1, 20, reinterpret_cast<LPARAM>(&entry2));
    EXPECT_EQ(played, std::vector<std::string>{store.root.Path() + "warning.wav"});
}

TEST_F(StoreReceiver, RelayWalksACopyOfTheForms)
{
    // The first form's handler unregisters the second and registers a third: the second hears
    // nothing more, the third only the next relay.
    RecordingForm third{"TFormThird"};
    first.onMessage = [&](UINT msg) {
        if (msg == WM_BOOKKEEPSETUP) {
            receiver->UnregisterForm(second.Form());
            receiver->RegisterForm(third.Form());
        }
    };
    std::int32_t code = 1002;
    SendMessage(receiver->GetHandle(), WM_BOOKKEEPSETUP, 1, reinterpret_cast<LPARAM>(&code));
    EXPECT_EQ(first.Count(WM_BOOKKEEPSETUP), 1);
    EXPECT_EQ(second.Count(WM_BOOKKEEPSETUP), 0);
    EXPECT_EQ(third.Count(WM_BOOKKEEPSETUP), 0);
    SendMessage(receiver->GetHandle(), WM_BOOKKEEPBATCHADD, 0x20000, 0);
    EXPECT_EQ(third.Count(WM_BOOKKEEPBATCHADD), 1);

    // A window freed by a handler (without unregistering) is skipped, not reached.
    first.onMessage = [&](UINT msg) {
        if (msg == WM_BOOKKEEPSETUP)
            third.Free();
    };
    SendMessage(receiver->GetHandle(), WM_BOOKKEEPSETUP, 1, reinterpret_cast<LPARAM>(&code));
    EXPECT_EQ(first.Count(WM_BOOKKEEPSETUP), 2);
}

TEST_F(StoreReceiver, NamedNoticeReachesFormsWhoseNameContainsIt)
{
    struct NamedRecord {
        char head[20];
        char name[300];
    } record{};
    const struct {
        const char* name;
        int first;
        int second;
    } cases[] = {{"FormOrder", 1, 0}, {"TForm", 1, 1}, {"FormLadder", 0, 0}, {"", 1, 1}};
    for (const auto& c : cases) {
        first.heard.clear();
        second.heard.clear();
        std::memset(record.name, 0, sizeof record.name);
        std::strcpy(record.name, c.name);
        SendMessage(receiver->GetHandle(), WM_BOOKKEEPNAMED, 7, reinterpret_cast<LPARAM>(&record));
        EXPECT_EQ(first.Count(WM_BOOKKEEPNAMED), c.first) << c.name;
        EXPECT_EQ(second.Count(WM_BOOKKEEPNAMED), c.second) << c.name;
    }
    // A name without its NUL is read no further than 256 bytes: no form's name contains it.
    first.heard.clear();
    std::memset(record.name, 'F', sizeof record.name);
    SendMessage(receiver->GetHandle(), WM_BOOKKEEPNAMED, 7, reinterpret_cast<LPARAM>(&record));
    SendMessage(receiver->GetHandle(), WM_BOOKKEEPNAMED, 7, 0);
    EXPECT_EQ(first.Count(WM_BOOKKEEPNAMED), 0);
}

TEST_F(StoreReceiver, QuoteNoticesAddEachExchangeOnce)
{
    SendMessage(receiver->GetHandle(), WM_QUOTEUPDATE, 0x307, QuoteNotice(9, 1));
    SendMessage(receiver->GetHandle(), WM_QUOTEUPDATE, 0x107, QuoteNotice(9, 1));
    SendMessage(receiver->GetHandle(), WM_QUOTEUPDATE, 9, QuoteNotice(9, 2));
    SendMessage(receiver->GetHandle(), WM_QUOTEUPDATE, 12, QuoteNotice(9, 1));
    EXPECT_EQ(receiver->IntFutExchanges(), (std::vector<std::uint16_t>{7, 12}));
    EXPECT_EQ(first.Count(WM_BOOKKEEPQUOTE), 4);
    EXPECT_EQ(second.heard.back(), (Heard{WM_BOOKKEEPQUOTE, 12, QuoteNotice(9, 1)}));
}

TEST_F(StoreReceiver, CountedRegistrationsAndSlots)
{
    auto* a = reinterpret_cast<records::TQuoteSymbolRecord*>(0x1000);
    auto* b = reinterpret_cast<records::TQuoteSymbolRecord*>(0x2000);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(receiver->RegistSymbol(a));
    EXPECT_EQ(receiver->QuoteRegistrationCount(a), 3);
    EXPECT_TRUE(receiver->UnRegistSymbol(b)); // never registered: nothing
    receiver->UnRegistSymbol(a);
    receiver->UnRegistSymbol(a);
    EXPECT_EQ(receiver->QuoteRegistrationCount(a), 1);
    receiver->UnRegistSymbol(a);
    EXPECT_EQ(receiver->QuoteRegistrationCount(a), 0);

    records::TQuoteSymbolRecord* slot = nullptr;
    receiver->ActivateSymbol(&slot, a, 1);
    EXPECT_EQ(slot, a);
    receiver->ActivateSymbol(&slot, nullptr, 1); // keeps the slot's symbol
    EXPECT_EQ(slot, a);
    EXPECT_EQ(receiver->BidAskRegistrationCount(a), 1);
    receiver->ActivateSymbol(&slot, a, 1); // the same symbol again: count unchanged
    EXPECT_EQ(receiver->BidAskRegistrationCount(a), 1);
    receiver->ActivateSymbol(&slot, b, 1);
    EXPECT_EQ(receiver->BidAskRegistrationCount(a), 0);
    EXPECT_EQ(receiver->BidAskRegistrationCount(b), 1);
    EXPECT_EQ(receiver->QuoteRegistrationCount(b), 0);

    EXPECT_EQ(receiver->GetBatchByAllAccount(), 0);
    store.Set(1, "BATCHOPTION", "MultiAccount", "1");
    EXPECT_EQ(receiver->GetBatchByAllAccount(), 1);
    EXPECT_EQ(receiver->bGetSimplyOrder(), 1);
    std::string value = "x";
    receiver->GetOrderSetupValues(&value, 3, "Key");
    EXPECT_EQ(value, "");
    EXPECT_EQ(receiver->GetOrdSetupPtr(), nullptr);

    receiver->Destroy();
    EXPECT_EQ(dialogs.calls.back(), "destroy");
    EXPECT_EQ(receiver->SoundPlayer(), nullptr);
    records::EntrustRecord report = Report('Y', 'D');
    store.Set(0, "System", "EnableAudio5", "1");
    store.Set(0, "System", "AudioFileName5", store.root.Write("d.wav", "RIFF"));
    EXPECT_NO_FATAL_FAILURE(Notice(1, 101, reinterpret_cast<LPARAM>(&report))); // no player any more
}

TEST_F(StoreReceiver, RecoverQueueOwnsItsTickets)
{
    auto* firstTicket = new TOrderForm();
    auto* secondTicket = new TOrderForm();
    receiver->AddRecover(1, firstTicket);
    receiver->AddRecover(1, secondTicket); // frees the first
    EXPECT_EQ(receiver->GetOrdFormObj(1), secondTicket);
    receiver->AddRecover(1, secondTicket); // the same ticket again stays alive
    EXPECT_EQ(receiver->GetOrdFormObj(1), secondTicket);
    receiver->RemoveRecover(1);
    EXPECT_EQ(receiver->GetOrdFormObj(1), nullptr);
    receiver->RemoveRecover(99);
    receiver->ClearAllRptObj();
    receiver->ClearAllRptObj();
    receiver->AddRecover(2, new TOrderForm());
    receiver->AddRecover(3, new TOrderForm());
    receiver->ClearAllRptObj();
    EXPECT_EQ(receiver->GetOrdFormObj(2), nullptr);
    receiver->AddRecover(4, new TOrderForm()); // freed with the receiver
}

TEST_F(StoreReceiver, RemoveMsgBoxClosesOnlyItsOwnersOrderBoxes)
{
    plat::test::MessageBoxRecorder showForReal(0);
    int outer = 0, other = 0, foreign = 0;
    std::vector<std::string> closedByTest;
    TList listed;
    auto later = [](std::function<void()> f) { QTimer::singleShot(0, qApp, std::move(f)); };
    later([&] {
        later([&] {
            later([&] {
                receiver->GetMsgBoxWnd(&listed);
                receiver->SetFocuse2MsgForm();
                EXPECT_EQ(receiver->RemoveMsgBox(first.Form()->Handle()), 1);
                for (const plat::MessageBoxInfo& box : plat::OpenMessageBoxes())
                    if (plat::CloseMessageBox(box.id, IDOK))
                        closedByTest.push_back(box.text);
            });
            foreign = MessageBox(second.Form()->Handle(), "b", "下單訊息(M) - 成交", MB_OKCANCEL);
        });
        other = MessageBox(first.Form()->Handle(), "c", "連線中斷", MB_OKCANCEL);
    });
    outer = MessageBox(first.Form()->Handle(), "a", "下單訊息(M) - 委託", MB_OKCANCEL);
    EXPECT_EQ(outer, IDCANCEL); // closed as its close button does
    EXPECT_EQ(other, IDOK);
    EXPECT_EQ(foreign, IDOK);
    EXPECT_EQ(listed.Count(), 2); // the two order boxes, whoever owns them
    EXPECT_EQ(closedByTest, (std::vector<std::string>{"c", "b"}));
}

TEST_F(StoreReceiver, SetWindowPositionStaysOnTopAndKeepsDialogsInFront)
{
    TForm* form = first.Form();
    form->SetBounds(100, 100, 300, 200);
    form->Show();
    auto* setup = CreateForm<TForm>();
    setup->SetName("FormSetup");
    setup->SetBounds(150, 150, 200, 100);
    setup->Show();
    ASSERT_TRUE(PumpUntil([&] { return form->isVisible() && setup->isVisible(); }));

    receiver->SetWindowPosition(0x0040, form);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->BoundsRect().Left, 100);
    EXPECT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == setup; }));

    receiver->SetWindowPosition(0x0001 | 0x0002, form);
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->BoundsRect().Top, 100);

    // A hidden form is shown by the top-most placement.
    form->Hide();
    receiver->SetWindowPosition(0x0040, form);
    EXPECT_TRUE(form->isVisible());
    delete setup;
}

} // namespace receiver_test
