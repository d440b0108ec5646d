// BookKeep.so as the modules meet it: exactly its entry points and form variables exported, every
// entry point empty without a receiver, and two module forms bound through TBookKeepInterface
// hearing the real BrokerLink and PriceLink run against both loopback test servers.
#include "testsupport/elfsymbols.h"
#include "order/bookkeep/frameexports.h"
#include "order/bookkeep/ordermsgreceiver.h"
#include "order/bookkeep/tablayouts.h"
#include "order/bookkeep/tests/presentationfixture.h"
#include "order/bookkeep/tests/receiverfixture.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/bookkeeptext.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/ordernotices.h"
#include "common/contracts/quotenotices.h"
#include "common/net/connectmanager.h"
#include "common/orders/orderform.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/list.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "testsupport/orderserver.h"
#include "testsupport/quoteserver.h"

#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

namespace bookkeeplibrary_test {

using bookkeeptest::Heard;
using bookkeeptest::RecordingForm;
using plat::test::OrderServer;
using plat::test::PumpUntil;
using plat::test::QuoteServer;

using plat::test::DefinedDynamicSymbols;

namespace {

// The variable may be unset, and a std::string must not be built from a null pointer, so that case
// gives an empty string. The result carries no trailing slash of its own: the caller adds
// "/CommonLib/...".
std::string BuildRoot()
{
    const char* root = std::getenv("VANTORO_APP_ROOT");
    return root ? root : "";
}

// Calls an entry point with every argument empty (0, null, false) and checks its answer.
template <typename R, typename... A>
void ExpectEmpty(HMODULE library, const char* name, R (*)(A...))
{
    // The unnamed third parameter exists only so that R and A are deduced from the declared
    // signature; its value is not used. The symbol found by name is cast to that same signature
    // before the call.
    auto* entry = reinterpret_cast<R (*)(A...)>(GetProcAddress(library, name));
    // A fatal assertion only returns from this function. A missing symbol is therefore reported by
    // name and not called, and the caller goes on with the next entry point.
    ASSERT_NE(entry, nullptr) << name;
    // A void result cannot be stored in a variable, so void entry points are only called, and
    // returning normally is the whole check.
    if constexpr (std::is_void_v<R>) {
        entry(A{}...);
    } else {
        const R got = entry(A{}...);
        if constexpr (std::is_arithmetic_v<R>) {
            // This one entry point answers -1 where the other arithmetic ones answer zero, because
            // it returns a column count and -1 is its answer for having no grid. The name is
            // compared at run time, so both values have to compile for every arithmetic R.
            const R want = std::strcmp(name, "GetCOLUMNCFGSizebyIndex") == 0 ? R(-1) : R{};
            EXPECT_EQ(got, want) << name;
        } else {
            EXPECT_EQ(got, R{}) << name;
        }
    }
}

} // namespace

// The expected names come from the same .def list that the next test turns into calls. Comparing
// two sets fails in both directions: for a listed name the library does not export and for an
// exported name missing from the list.
TEST(BookKeepLibrary, ExportsExactlyItsListAndFormVariables)
{
    std::set<std::string> expected;
// Only the name is used here; return type, parameters and arguments are dropped. VN_LIST and
// VN_EACH tell the include which list to expand and which macro to apply to each line, and they
// are undefined afterwards so that the next test can set them again.
#define VN_NAME(ret, name, params, args) expected.insert(#name);
#define VN_LIST "common/bindings/bookkeep_exports.def"
#define VN_EACH VN_NAME
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST
#undef VN_NAME
    // A set swallows duplicates, so this count also fails when a name stands in the list twice. It
    // has to be raised or lowered together with the .def list.
    EXPECT_EQ(expected.size(), 242u);
    // The form variables arrive as one comma-separated string, split here at each comma. They add
    // 10 names (242 + 10 = 252), and one that repeats another or equals an entry point's name
    // would leave the total short.
    std::stringstream variables(BOOKKEEP_FORM_VARIABLES);
    for (std::string name; std::getline(variables, name, ',');)
        expected.insert(name);
    EXPECT_EQ(expected.size(), 252u);
    EXPECT_EQ(expected, DefinedDynamicSymbols(BuildRoot() + "/CommonLib/BookKeep.so"));
}

// Covers the calls a module can make before a receiver exists: each listed entry point has to
// return its empty answer instead of reaching through a null receiver.
TEST(BookKeepLibrary, EveryEntryPointIsEmptyWithoutAReceiver)
{
    plat::test::TempAppRoot root;
    ASSERT_TRUE(root.CopyFromBuildRoot("CommonLib/BookKeep.so"));
    HMODULE library = LoadLibrary((root.Path() + "CommonLib/BookKeep.so").c_str());
    ASSERT_NE(library, 0u);
    // The receiver is made only on the GUI thread: called from another thread first, every
    // entry point answers as if the library had none.
    std::thread caller([library] {
// The braces give every expansion its own scope, so the alias Entry can be declared again for each
// name. Entry{} is a null function pointer that only carries the signature into ExpectEmpty.
#define VN_CHECK(ret, name, params, args)                                                                              \
    {                                                                                                                  \
        using Entry = ret(*) params;                                                                                   \
        ExpectEmpty(library, #name, Entry{});                                                                          \
    }
#define VN_LIST "common/bindings/bookkeep_exports.def"
#define VN_EACH VN_CHECK
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST
#undef VN_CHECK
    });
    // The thread has to end before the library is unloaded below, since it runs code inside it; a
    // joinable std::thread destroyed without a join would also end the process.
    caller.join();
    // The exported symbol is a variable, not a function, so the lookup gives the address of a
    // TForm pointer. That address must exist while the pointer stored there is still null.
    auto* variable = reinterpret_cast<TForm**>(GetProcAddress(library, "FormEntrustReport"));
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(*variable, nullptr);
    FreeLibrary(library);
}

namespace {

// Both accounts made here share the group "G" and the leader 1111111. The log-in test relies on
// this when it expects two accounts but a single entry in AccountGroups.
OrderServer::Account Account(const char* number, char type)
{
    OrderServer::Account a;
    a.branch = "9A95";
    a.account = number;
    a.type = type;
    a.userId = "A123456789";
    a.groupName = "G";
    a.leaderBranch = "9A95";
    a.leaderAccount = "1111111";
    return a;
}

class BookKeepLinks : public ::testing::Test {
protected:
    // The order matters: the library files are copied before anything is loaded, both links are
    // loaded before the first binding, and the bindings come before the receiver, which is reached
    // through a pointer that a binding fills in.
    void SetUp() override
    {
        for (const char* file :
             {"CommonLib/BookKeep.so", "CommonLib/BrokerLink.so", "CommonLib/PriceLink.so", "CommonLib/TongueBox.so"})
            ASSERT_TRUE(store.root.CopyFromBuildRoot(file)) << file;
        // The last argument, 1, overwrites a value already set, so user configuration is looked up
        // under the temporary root and not in the home directory of whoever runs the tests.
        setenv("XDG_CONFIG_HOME", (store.root.Path() + "userconfig").c_str(), 1);
        broker = LoadLibrary((store.root.Path() + "CommonLib/BrokerLink.so").c_str());
        price = LoadLibrary((store.root.Path() + "CommonLib/PriceLink.so").c_str());
        ASSERT_TRUE(broker && price);
        first = std::make_unique<RecordingForm>("TFormOrder1");
        second = std::make_unique<RecordingForm>("TFormLadder1");
        firstBinding = std::make_unique<TBookKeepInterface>(first->Form(), Application);
        secondBinding = std::make_unique<TBookKeepInterface>(second->Form(), Application);
        // The names in bookkeep are function pointers, so this tests whether binding filled them
        // in, not what the function returns. The returned receiver is checked separately.
        ASSERT_NE(bookkeep::GetOrdMsgRecvPtr, nullptr);
        receiver = bookkeep::GetOrdMsgRecvPtr();
        ASSERT_NE(receiver, nullptr);
        handle = firstBinding->GetHandle();
        ASSERT_NE(handle, HWND(0));
    }

    // GoogleTest runs this even after a fatal failure in SetUp, so each handle and binding is
    // tested before use. Forms are withdrawn while the bindings still exist, BookKeep goes next,
    // and the links it registered with are shut down last.
    void TearDown() override
    {
        if (firstBinding) {
            firstBinding->RemoveFormPtr(first->Form());
            secondBinding->RemoveFormPtr(second->Form());
        }
        // The last binding unloads BookKeep, which closes its registrations with both links.
        firstBinding.reset();
        secondBinding.reset();
        if (broker) {
            Fn<void()>(broker, "Terminate")();
            FreeLibrary(broker);
        }
        if (price) {
            // PriceLink is disconnected before it is terminated, and its library is released only
            // after both calls, since they run code inside it.
            Fn<void()>(price, "Disconnect")();
            Fn<void()>(price, "Terminate")();
            FreeLibrary(price);
        }
        // The window is destroyed after PriceLink has gone, because PriceLink was given its handle
        // as the target for notices. It stays 0 in tests that do not create one.
        if (parent)
            DestroyWindow(parent);
    }

    // F is a plain function type such as void(), and the result is a pointer to it. The check is
    // EXPECT and not ASSERT because a fatal assertion can only be used in a function returning
    // void.
    template <typename F>
    F* Fn(HMODULE library, const char* name)
    {
        auto* f = reinterpret_cast<F*>(GetProcAddress(library, name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }

    // Message, kind and parameter must all match, and the whole record of each form is searched. A
    // notice equal to one heard earlier is therefore found at once, so a test that waits for a new
    // one needs a different kind or parameter.
    bool BothHeard(const Heard& h) const
    {
        auto heard = [&](const RecordingForm& form) {
            for (const Heard& x : form.heard)
                if (x == h)
                    return true;
            return false;
        };
        return heard(*first) && heard(*second);
    }

    // Posts an order notice to BookKeep's window as BrokerLink does, and waits for the relay.
    void Notice(int category, int function, LPARAM l)
    {
        // The post only queues the message; pumping delivers it. The relay changes the message
        // number from WM_ORDERNOTICE to WM_BOOKKEEPNOTICE and keeps both parameters, which is why
        // the same kind and l are looked for.
        ASSERT_TRUE(PostMessage(handle, WM_ORDERNOTICE, NoticeKind(category, function), l));
        ASSERT_TRUE(PumpUntil([&] { return BothHeard({WM_BOOKKEEPNOTICE, NoticeKind(category, function), l}); }));
    }

    // Message numbers come back in the order of arrival, so callers can compare the exact sequence
    // a form heard for one kind, including repeats.
    std::vector<UINT> HeardOf(const RecordingForm& form, WPARAM kind) const
    {
        std::vector<UINT> messages;
        for (const Heard& h : form.heard)
            if (h.wParam == kind)
                messages.push_back(h.msg);
        return messages;
    }

    // Members are destroyed in reverse order of declaration, so the bindings go before the forms
    // they refer to, and the temporary root goes after both.
    bookkeeptest::StoreRoot store;
    HMODULE broker = 0;
    HMODULE price = 0;
    HWND parent = 0;
    std::unique_ptr<RecordingForm> first, second;
    std::unique_ptr<TBookKeepInterface> firstBinding, secondBinding;
    // Borrowed from the library: the fixture does not delete it, and it must not be used once the
    // last binding is reset.
    TOrderMsgReceiver* receiver = nullptr;
    HWND handle = 0;
};

} // namespace

// A library without a window of its own (an alert-order library at load time) binds BookKeep
// without registering anything, and reaches its price texts through the forwarder.
TEST_F(BookKeepLinks, AFormlessBindingRegistersNoForm)
{
    {
        // The inner block ends this binding's life before the checks that follow, so they show
        // that its destructor neither removes a form nor unloads the library.
        TBookKeepInterface formless;
        EXPECT_EQ(receiver->Forms().size(), 2u);
        char buffer[BookKeepTextCapacity];
        const char* text = formless.FormatOrdPrice("0", buffer, nullptr, 0);
        ASSERT_NE(text, nullptr);
        // The library answers in code page 950 while the source literal is UTF-8, so the expected
        // text is converted before the bytes are compared.
        EXPECT_EQ(std::string(text), plat::Utf8ToCp950("平盤"));
    }
    EXPECT_EQ(receiver->Forms().size(), 2u);
    EXPECT_NE(bookkeep::GetOrdMsgRecvPtr, nullptr); // the other bindings keep the library bound
}

TEST_F(BookKeepLinks, OrderNoticesReachBothForms)
{
    EXPECT_EQ(receiver->Forms().size(), 2u);
    // After start-up grid 0 has its default columns; a grid past the pool has none.
    EXPECT_EQ(bookkeep::GetCOLUMNCFGSizebyIndex(nullptr), 15);
    // The component parameter carries a grid number disguised as a pointer, and is not a real
    // component. Null therefore means grid 0, which has 15 columns, and 31 gives -1.
    EXPECT_EQ(bookkeep::GetCOLUMNCFGSizebyIndex(reinterpret_cast<TComponent*>(std::intptr_t{31})), -1);

    // The log-in through the real BrokerLink against the test order server.
    OrderServer server;
    Fn<void()>(broker, "Execute")();
    auto* connection = Fn<TConnectManager*()>(broker, "Connecter")();
    ASSERT_NE(connection, nullptr);
    connection->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server.Port()));
    // Both ends must agree before the log-in is scripted: the forms have heard the connect notice
    // (1001, 1) and the server has seen its client.
    ASSERT_TRUE(PumpUntil([&] {
        return BothHeard({WM_BOOKKEEPNOTICE, NoticeKind(1001, 1), 0}) && server.ClientConnected();
    }));
    OrderServer::Login script{'M', "9A95", "1111111", "", "pw1", {}, 0, ""};
    script.accounts = {Account("1111111", 'M'), Account("2222222", 'S')};
    // The server gets its script before the client sends the log-in, so the reply and the account
    // list are ready when the request arrives.
    server.AcceptLogin(script);
    // Value initialisation zeroes the whole record, so fields not filled in below are empty.
    records::TOrderLoginRecord login{};
    std::strcpy(login.CompanyCode, "9A95");
    std::strcpy(login.AccountNo, "1111111");
    std::strcpy(login.Password, "pw1");
    login.LoginKind = 'M';
    ASSERT_EQ(Fn<std::int32_t(const records::TOrderLoginRecord*)>(broker, "LoginOrderServer")(&login), 1);
    ASSERT_TRUE(PumpUntil([&] { return BothHeard({WM_BOOKKEEPNOTICE, NoticeKind(9, 1), -1}); }));
    // The end of the log-in list refilled the three account lists from BrokerLink's.
    std::vector<void*> listed;
    // The exported function takes a plain function pointer, so the lambda cannot capture; the
    // vector travels through the void pointer instead.
    Fn<bool(TItemCallback, void*)>(broker, "ListOrderAccount")(
        [](void* item, void* data) { static_cast<std::vector<void*>*>(data)->push_back(item); }, &listed);
    // Without this check the comparison below would also pass with two empty lists. That
    // comparison is of addresses and order: BookKeep's list holds BrokerLink's own records, not
    // copies.
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(receiver->OrderAccounts()->Items(), listed);
    EXPECT_EQ(receiver->AccountGroups()->Count(), 1);
    EXPECT_NE(receiver->FirstAccount(), nullptr);

    // An order report: both forms hear 1025 and the record stands first in the order list.
    records::EntrustRecord report{};
    std::strcpy(report.BranchCode, "9A95");
    std::strcpy(report.AccountNo, "1111111");
    report.Status = 'Y';
    report.FunctionCode = 'I';
    // The record's address travels as the message parameter, and the order list then holds that
    // same address. The record has to stay alive while the list is in use.
    Notice(1, 101, reinterpret_cast<LPARAM>(&report));
    ASSERT_NE(bookkeep::GetOrderListPtr(), nullptr);
    EXPECT_EQ(bookkeep::GetOrderListPtr()->First(), &report);
    EXPECT_EQ(bookkeep::GetOrderListPtr(), receiver->GetOrderListPtr());

    // Server data lists by function, and a condition notice sent before it is posted.
    Notice(2, 8, -1);
    Notice(2, 7, -1);
    Notice(12, 3, 0);
    for (RecordingForm* form : {first.get(), second.get()}) {
        EXPECT_EQ(HeardOf(*form, NoticeKind(2, 8)), std::vector<UINT>{WM_BOOKKEEPNOTICE});
        // Comparing whole vectors fixes order and number: function 7 reaches a form first as
        // WM_ORDERNOTICE and then as the relay, function 8 as the relay only, and the condition
        // notice first as WM_BOOKKEEPCONDITION.
        EXPECT_EQ(HeardOf(*form, NoticeKind(2, 7)), (std::vector<UINT>{WM_ORDERNOTICE, WM_BOOKKEEPNOTICE}));
        EXPECT_EQ(HeardOf(*form, NoticeKind(12, 3)), (std::vector<UINT>{WM_BOOKKEEPCONDITION, WM_BOOKKEEPNOTICE}));
    }

    // A dropped link empties the account lists and the pop-up accounts.
    records::AccountPairRecord pair{};
    TPopupAccountEntry entry{1, PopupEntryAccountPair, &pair};
    TList entries;
    entries.Add(&entry);
    bookkeep::SetAcctPopupList(&entries);
    // One entry is confirmed before the drop, so the zero expected afterwards shows a list that
    // was emptied and not one that was never filled.
    EXPECT_EQ(receiver->PopupAccounts()->Count(), 1);
    server.Drop();
    // BothHeard would need the exact parameter of the notice. This wait compares only message and
    // kind, and looks only at the first form.
    ASSERT_TRUE(PumpUntil([&] {
        for (const Heard& h : first->heard)
            if (h.msg == WM_BOOKKEEPNOTICE && h.wParam == NoticeKind(1001, 2))
                return true;
        return false;
    }));
    EXPECT_EQ(receiver->OrderAccounts()->Count(), 0);
    EXPECT_EQ(receiver->AccountPairs()->Count(), 0);
    EXPECT_EQ(receiver->AccountGroups()->Count(), 0);
    EXPECT_EQ(receiver->PopupAccounts()->Count(), 0);
}

TEST_F(BookKeepLinks, QuoteRegistrationsAreSharedAndCounted)
{
    // International-futures exchanges from the relation notices, each once.
    SendMessage(handle, WM_QUOTEUPDATE, 0x105, QuoteNotice(9, 1));
    // The low byte is the exchange: 0x105 and 0x205 both give 5, so the list keeps one entry. Each
    // form still hears both notices, and since SendMessage returns after delivery no pumping is
    // needed.
    SendMessage(handle, WM_QUOTEUPDATE, 0x205, QuoteNotice(9, 1));
    EXPECT_EQ(receiver->IntFutExchanges(), std::vector<std::uint16_t>{5});
    EXPECT_EQ(first->Count(WM_BOOKKEEPQUOTE), 2);
    EXPECT_EQ(second->Count(WM_BOOKKEEPQUOTE), 2);

    // PriceLink logged in to the test quote server, with one symbol in its store.
    QuoteServer server;
    server.ServeLogins({});
    int accepted = 0, connected = 0;
    // Only the low 16 bits of the parameter identify the notice, so the rest is masked off before
    // comparing. Each comparison adds 0 or 1 to its counter.
    parent = plat::CreateMessageTarget([&](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
        accepted += msg == WM_QUOTEUPDATE && (l & 0xFFFF) == QuoteNotice(14, 25);
        connected += msg == WM_QUOTEUPDATE && (l & 0xFFFF) == QuoteNotice(90, 1);
        return 0;
    });
    // The window is registered before Execute and the connection, so that the connect notice
    // counted above has somewhere to go.
    Fn<void(HWND)>(price, "SetParentHandle")(parent);
    Fn<void(HWND)>(price, "OpenUtilityStatus")(parent);
    Fn<void(HWND)>(price, "OpenAcctInfo")(parent);
    Fn<void()>(price, "Execute")();
    auto* connection = Fn<TConnectManager*()>(price, "Connecter")();
    ASSERT_NE(connection, nullptr);
    connection->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server.Port()));
    records::TQuoteLoginRecord login{};
    std::strcpy(login.UserId, "user01");
    std::strcpy(login.Password, "pw123");
    std::strcpy(login.Software, "SW01");
    ASSERT_TRUE(server.WaitForClient());
    ASSERT_TRUE(PumpUntil([&] { return connected == 1; }));
    EXPECT_EQ(Fn<std::int32_t(const records::TQuoteLoginRecord*)>(price, "LoginServer")(&login), 0);
    ASSERT_TRUE(PumpUntil([&] { return accepted == 1; }));
    ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, "2330", 2, QuoteServer::Field(4, 12345, 4))));
    records::TSymbolKey key{1, 0xFFFF, "2330"};
    auto* find = Fn<records::TQuoteSymbolRecord*(const records::TSymbolKey*)>(price, "FindSymbol");
    // The frame is handled only while messages are pumped, so the store is asked again on each
    // turn until the symbol appears.
    ASSERT_TRUE(PumpUntil([&] { return find(&key) != nullptr; }));
    records::TQuoteSymbolRecord* symbol = find(&key);

    // Three order windows register the symbol: one subscription of BookKeep's window; the third
    // release ends it.
    server.ClearFrames();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(bookkeep::RegistSymbol(symbol));
    // Registering went through the free function and releasing goes through a binding, yet both
    // work on one count in the receiver: 3 - 2 leaves 1, and the subscription is still held.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(firstBinding->UnRegistSymbol(symbol));
    EXPECT_EQ(receiver->QuoteRegistrationCount(symbol), 1);
    EXPECT_TRUE(firstBinding->UnRegistSymbol(symbol));
    ASSERT_TRUE(server.WaitUntil([&] { return server.Subscriptions().size() == 2; }));
    const auto subscriptions = server.Subscriptions();
    // Action 0 is the subscription sent for the first registration and -1 its end, sent when the
    // count falls from 1 to 0.
    EXPECT_EQ(subscriptions[0].action, 0);
    EXPECT_EQ(subscriptions[0].code, "2330");
    EXPECT_EQ(subscriptions[1].action, -1);
    EXPECT_EQ(receiver->QuoteRegistrationCount(symbol), 0);
    Fn<void(HWND)>(price, "CloseUtilityStatus")(parent);
    Fn<void(HWND)>(price, "CloseAcctInfo")(parent);
}

TEST_F(BookKeepLinks, EntryPointsWithCodeOfTheirOwn)
{
    // A module without a form of its own: the application stays, nothing registers.
    EXPECT_EQ(bookkeep::CreateOrdMsgRecvPtr(nullptr, nullptr), receiver);
    EXPECT_EQ(bookkeep::GetApplication(), Application);
    EXPECT_EQ(receiver->Forms().size(), 2u);

    // The dialogs are reached through the one interface: the batch account window is made once and
    // hands out its list; the order browser needs a record and goes again on request.
    records::AccountPairRecord pair{};
    records::AccountRecord account{};
    EXPECT_FALSE(bookkeep::CreateOrderBrowser(nullptr, nullptr, nullptr, nullptr, 0, 0));
    EXPECT_TRUE(bookkeep::CreateOrderBrowser(nullptr, &pair, nullptr, nullptr, 0, 0));
    bookkeep::RemoveOrderBrowser();
    EXPECT_EQ(firstBinding->GetBatchAccountList(), nullptr);
    TForm* batch = bookkeep::BatchAccountCreate(nullptr);
    ASSERT_NE(batch, nullptr);
    // A second request returns the window already made. Its account list is null before the window
    // exists and empty, but not null, afterwards.
    EXPECT_EQ(bookkeep::BatchAccountCreate(nullptr), batch);
    EXPECT_EQ(batch->Name(), "FormBatchAccount");
    ASSERT_NE(firstBinding->GetBatchAccountList(), nullptr);
    EXPECT_EQ(firstBinding->GetBatchAccountList()->Count(), 0);
    bookkeeptest::DialogRecorder dialogs;
    // From here the receiver calls the recorder in place of the real dialogs, which lets the test
    // see which requests get through.
    receiver->SetDialogs(&dialogs);
    EXPECT_FALSE(bookkeep::CreateOrderBrowser(nullptr, nullptr, nullptr, nullptr, 0, 0));
    EXPECT_TRUE(bookkeep::CreateOrderBrowser(nullptr, &pair, nullptr, nullptr, 2, 1));
    EXPECT_FALSE(bookkeep::CreateFloatBrowserForm(nullptr, nullptr, nullptr, &account, 0, 3)); // mode 3 needs a pair
    bookkeep::AppointAcctFormCreate(2, &account);
    bookkeep::RemoveOrderBrowser();
    // Only two calls are recorded: the browser request without a record and the mode 3 request
    // without a pair are refused before they reach the dialogs.
    EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"browser 2 1", "appoint 2 account"}));
    // The recorder is a local object, so the receiver has to let go of it before the test function
    // returns.
    receiver->SetDialogs(nullptr);

    // Plain members through their entry points.
    bookkeep::SetNowActPair(42);
    EXPECT_EQ(bookkeep::GetNowActPair(), 42);
    firstBinding->SetErrMsgStatus(1);
    EXPECT_EQ(firstBinding->GetErrMsgStatus(), 1);
    EXPECT_EQ(bookkeep::bGetSimplyOrder(), 1);
    EXPECT_NE(firstBinding->GetExeParamPtr(), nullptr);
    EXPECT_EQ(firstBinding->GetOrderSetupValues(3, "Key"), "");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(firstBinding->GetOrderSetupData(3, 1)));
    // Ownership passes to the receiver with AddRecover, so the test must not delete the ticket.
    auto* ticket = new TOrderForm();
    bookkeep::AddRecover(9, ticket);
    EXPECT_EQ(bookkeep::GetOrdFormObj(9), ticket); // freed with the receiver
}

TEST(BookKeepFrame, TextsAreCutAtTheCapacity)
{
    // The eight spare bytes, filled with 'x', act as a guard: a write beyond the capacity would
    // change the first of them.
    char buffer[BookKeepTextCapacity + 8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(CopyOutText(std::string(300, 'a'), buffer), buffer);
    EXPECT_EQ(std::strlen(buffer), BookKeepTextCapacity - 1);
    EXPECT_EQ(buffer[BookKeepTextCapacity], 'x'); // nothing written past the capacity
    // A double-byte character across the limit is left out whole.
    std::string text(BookKeepTextCapacity - 2, 'a');
    text += "\xa4\xa4\xa4\xe5";
    CopyOutText(text, buffer);
    EXPECT_EQ(std::string(buffer), std::string(BookKeepTextCapacity - 2, 'a'));
    text = std::string(BookKeepTextCapacity - 3, 'a') + "\xa4\xa4\xa4\xe5";
    CopyOutText(text, buffer);
    EXPECT_EQ(std::string(buffer), std::string(BookKeepTextCapacity - 3, 'a') + "\xa4\xa4");
    // Without a buffer there is nowhere to copy to, and the source text itself is returned.
    EXPECT_STREQ(CopyOutText("short", nullptr), "short");
    // The number and the const text are passed over; the first writable character pointer among
    // the arguments is the one returned.
    EXPECT_EQ(FirstCharBuffer(1, static_cast<const char*>("in"), buffer, nullptr), buffer);
}

namespace {

// BookKeep alone in a fixture root (no links), with shipped colours and grid names.
class BookKeepAlone : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* file : {"CommonLib/BookKeep.so", "CommonLib/TongueBox.so"})
            ASSERT_TRUE(store.root.CopyFromBuildRoot(file)) << file;
        setenv("XDG_CONFIG_HOME", (store.root.Path() + "userconfig").c_str(), 1);
        // The settings folder and both files must be in place before the binding is made, because
        // BookKeep reads them during its start-up load.
        std::filesystem::create_directories(Settings());
        std::ofstream(Settings() + "SysColor_d.ini") << "[A]\nBuy=Buy,1,2,\n";
        std::ofstream(Settings() + "GRIDTNAME.ini") << "[2]\nGridTName=OrdRpt\nGridCName=Orders\n";
        form = std::make_unique<RecordingForm>("TFormOrder1");
        binding = std::make_unique<TBookKeepInterface>(form->Form(), Application);
        ASSERT_NE(bookkeep::GetOrdMsgRecvPtr, nullptr);
        receiver = bookkeep::GetOrdMsgRecvPtr();
        ASSERT_NE(receiver, nullptr);
    }
    void TearDown() override
    {
        if (binding)
            binding->RemoveFormPtr(form->Form());
        binding.reset();
    }
    // Ends with a slash, so callers append a bare file name.
    std::string Settings() const { return store.root.Path() + "CommonLib/OrderInitialSetup/"; }
    template <typename F>
    F* Fn(HMODULE library, const char* name)
    {
        auto* f = reinterpret_cast<F*>(GetProcAddress(library, name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }

    bookkeeptest::StoreRoot store;
    std::unique_ptr<RecordingForm> form;
    std::unique_ptr<TBookKeepInterface> binding;
    TOrderMsgReceiver* receiver = nullptr;
};

} // namespace

TEST_F(BookKeepAlone, LanguageSwitchReloadsEveryText)
{
    // An English text file that answers every id of the table with "L<id>".
    const auto& ids = TOrderMsgReceiver::TextIds();
    std::string file = "[Texts]\n";
    for (std::int32_t id : ids)
        file += std::to_string(id) + "=L" + std::to_string(id) + "\n";
    std::filesystem::create_directories(store.root.Path() + "Language");
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before the language library is asked to read it. The name 0409 matches the language number
    // 0x409 used below.
    std::ofstream(store.root.Path() + "Language/0409.txt") << file;

    HMODULE tongue = LoadLibrary((store.root.Path() + "CommonLib/TongueBox.so").c_str());
    ASSERT_NE(tongue, HMODULE(0));
    auto* change = Fn<BOOL(std::int32_t)>(tongue, "LanguageChange");
    ASSERT_TRUE(change && change(0x409));
    // The receiver reloads its texts while messages are pumped, so the test waits for one known
    // text. Text takes a position in the table, not an id: position 224 holds id 20242.
    ASSERT_TRUE(PumpUntil([&] { return receiver->Text(224) == "L20242"; }));
    for (int i = 0; i < TOrderMsgReceiver::TextCount; ++i)
        EXPECT_EQ(receiver->Text(i), "L" + std::to_string(ids[static_cast<std::size_t>(i)])) << i;
    change(0x404);
    FreeLibrary(tongue);
}

TEST_F(BookKeepAlone, PresentationSettingsThroughTheExports)
{
    // The start-up load read the shipped colours into a new working file.
    EXPECT_EQ(bookkeep::GetSystemColor("Buy", 'F'), 1);
    EXPECT_EQ(bookkeep::GetSystemColor("Call", 'B'), -1);
    EXPECT_TRUE(std::filesystem::exists(Settings() + "SysColor.ini"));
    EXPECT_TRUE(std::filesystem::exists(Settings() + "GRIDFIELD.ini"));
    char caption[32] = {};
    EXPECT_STREQ(bookkeep::GetGridCName(reinterpret_cast<TComponent*>(std::intptr_t{2}), caption), "Orders");
    EXPECT_NE(bookkeep::GetSystemColorPtr(), nullptr);
    char buffer[32] = {};
    EXPECT_STREQ(bookkeep::GetGridTNameB(reinterpret_cast<TComponent*>(std::intptr_t{31}), buffer), "dRPT");
    char price[] = "12.500";
    EXPECT_STREQ(bookkeep::TrimRightZero(price), "12.5");
    EXPECT_EQ(bookkeep::TranTypeCToL('S'), 16);
    // The value 7 marks the variables as untouched: 'S' with 3 leaves the first one as it was,
    // while 'O' with 0 writes 2 and 3.
    std::int16_t first = 7, second = 7;
    bookkeep::GetExchangeByTran('S', &first, &second, 3);
    EXPECT_EQ(first, 7);
    bookkeep::GetExchangeByTran('O', &first, &second, 0);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 3);
    // The item keeps the whole data address, its high half too.
    TSyncItem sync{};
    // An address near the top of the range, used only as a value and not read by the test. It
    // would come back changed if the item kept only the lower half.
    void* const far = reinterpret_cast<void*>(~std::uintptr_t{0} - 0xFF);
    EXPECT_FALSE(bookkeep::AddSyncData(&sync, 1, 0, far));
    EXPECT_FALSE(bookkeep::AddSyncData(&sync, 1, 4, nullptr));
    // A zero size and a null address are refused above. The id 0x20002 needs more than 16 bits;
    // cut to 16 it would come back as 2.
    EXPECT_TRUE(bookkeep::AddSyncData(&sync, 0x20002, 4, far));
    EXPECT_EQ(sync.Id, 0x20002);
    EXPECT_EQ(sync.Size, 4);
    EXPECT_EQ(sync.Data, far);
    EXPECT_EQ(bookkeep::bReloadTabList(0), 1);
    EXPECT_EQ(static_cast<std::vector<_TabSheet_>*>(bookkeep::GetStkTabPoolPtr())->size(), 2u);

    // The second-leg helpers of order information records and order entries.
    TOrderForm info;
    info.SecondLeg = records::CodePageText("TXO_12000C_B");
    char part[32] = {};
    // The second leg is the piece between the two underscores: "TXO_12000C_B" gives "12000C".
    EXPECT_EQ(bookkeep::HasSecondStockB(&info, part), 1);
    EXPECT_STREQ(part, "12000C");
    EXPECT_TRUE(bookkeep::IsCompoundEntrustA(&info));
    records::SymbolRecord symbol{};
    records::ReportEntry entry{};
    entry.SecondSymbolRecord = &symbol;
    EXPECT_TRUE(bookkeep::HasSecondStockforHORDRPT(&entry));
}

TEST_F(BookKeepAlone, FailedSavesShowTheirBoxWithTheStoreCaption)
{
    // The store's caption text in English, through the language library.
    std::filesystem::create_directories(store.root.Path() + "Language");
    std::ofstream(store.root.Path() + "Language/0409.txt") << "[Texts]\n"
                                                           << TOrderMsgReceiver::TextIds()[53] << "=Order notice\n";
    HMODULE tongue = LoadLibrary((store.root.Path() + "CommonLib/TongueBox.so").c_str());
    ASSERT_NE(tongue, HMODULE(0));
    auto* change = Fn<BOOL(std::int32_t)>(tongue, "LanguageChange");
    ASSERT_TRUE(change && change(0x409));
    ASSERT_TRUE(PumpUntil([&] { return receiver->Text(53) == "Order notice"; }));

    plat::test::MessageBoxRecorder boxes;
    const std::string colors = store.root.Read("CommonLib/OrderInitialSetup/SysColor.ini");
    EXPECT_EQ(bookkeep::bReloadTabList(0), 1); // each market its two default tabs
    {
        // The limit makes writes fail only inside this block; it is lifted when the object goes
        // out of scope, before the files are examined.
        bookkeeptest::FileSizeLimit full(8);
        bookkeep::vSaveSystemColor();
        bookkeep::SaveTabList();
    }
    // The colour save shows one box and the tab save four, in that order, which is why index 0 is
    // compared with a different text than 1 to 4.
    ASSERT_EQ(boxes.Count(), 5);
    EXPECT_EQ(boxes.Shown()[0].text, "Failed to open SysColor.ini !");
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(boxes.Shown()[static_cast<std::size_t>(i)].text, "Failed to load ini file!");
    for (const plat::MessageBoxInfo& box : boxes.Shown()) {
        EXPECT_EQ(box.caption, "Order notice");
        EXPECT_EQ(box.owner, Application->Handle());
    }
    // A failed save has to leave the earlier file exactly as it was, and no partly written tab
    // file may remain.
    EXPECT_EQ(store.root.Read("CommonLib/OrderInitialSetup/SysColor.ini"), colors);
    EXPECT_FALSE(std::filesystem::exists(Settings() + "Taiwan.ini"));
    change(0x404);
    FreeLibrary(tongue);
}

TEST_F(BookKeepAlone, PriceTextsThroughTheExports)
{
    char buffer[BookKeepTextCapacity];
    EXPECT_EQ(std::string(bookkeep::FormatOrdPrice("0", buffer, nullptr, 0)), plat::Utf8ToCp950("平盤"));
    EXPECT_STREQ(bookkeep::FormatOrdLimitPrice("S0", buffer, nullptr, 0), "S0");
    EXPECT_STREQ(bookkeep::FormatFloat(1234.5f, buffer), "1,234.5");
    bookkeep::CheckFloorCeilPrice("-0", buffer);
    EXPECT_STREQ(buffer, "-0");
    std::string bound;
    bookkeep::BindNatureNumber(&bound, 1, 3, 97, 16.5);
    // The 97 stands before the decimal point and the digits of 16.5 follow it.
    EXPECT_EQ(bound, "97.165");

    // A text longer than the capacity is cut on a character boundary, never mid-character.
    std::string long_;
    for (int i = 0; i < 200; ++i)
        long_ += plat::Utf8ToCp950("漲");
    std::memset(buffer, 'x', sizeof buffer);
    bookkeep::FormatOrdLimitPrice(long_.c_str(), buffer, nullptr, 0);
    // Two hundred double-byte characters make 400 bytes. Filling up to capacity - 1 would split a
    // character, so the copy stops one byte earlier, at capacity - 2.
    EXPECT_EQ(std::strlen(buffer), BookKeepTextCapacity - 2);
    EXPECT_EQ(std::string(buffer), long_.substr(0, BookKeepTextCapacity - 2));

    // A typed price through the entry point, on a real line edit.
    plat::test::MessageBoxRecorder boxes(IDOK);
    QLineEdit edit;
    edit.setText(QString::fromUtf8("漲停"));
    char code[BookKeepTextCapacity] = "OLD";
    // The words typed here are not accepted as a price in this call: the answer is 0 and a box
    // captioned "ERROR" is shown, which the recorder answers with IDOK.
    EXPECT_EQ(bookkeep::FormatPriceStringTEx(nullptr, 'C', &edit, code, 0), 0);
    EXPECT_EQ(boxes.Last().caption, "ERROR");
    edit.setText("12.50");
    char type[BookKeepTextCapacity] = {};
    // A numeric price succeeds with 1 and fills both buffers: "12.50" loses its trailing zero and
    // gains a leading space, and the type becomes "LMT".
    EXPECT_EQ(bookkeep::FormatPriceStringFA(nullptr, 'C', 1, &edit, code, type), 1);
    EXPECT_STREQ(code, " 12.5");
    EXPECT_STREQ(type, "LMT");
}

} // namespace bookkeeplibrary_test
