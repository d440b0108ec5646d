// The order form's window-sync records as linked windows receive them: free-standing through the
// host's link relay, embedded through the container window, each record read back with Python's
// struct module at the record's published offsets; and the account notice to BookKeep's window.
#include "modules/tradepad/tests/orderpadhost.h"
#include "modules/tradepad/orderformsync.h"

#include "common/contracts/linkmessages.h"
#include "common/forms/synclist.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/messages.h"
#include "platform/ui/combobox.h"
#include "platform/ui/form.h"
#include "modules/tradepad/orderformaccounts.h"

#include <cstddef>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace sync_test {

namespace {

constexpr UINT kAccountNotice = 1031;
constexpr UINT kSentinel = WM_USER + 77;

// Prints the record's fields, read at the offsets given after the file (pointer slots as wide as
// the build's pointers).
constexpr const char* kReadScript = R"(import struct, sys
data = open(sys.argv[1], 'rb').read()
ptr = 'Q' if int(sys.argv[2]) == 8 else 'I'
assert len(data) == int(sys.argv[3])
fields = [('kind', 'i'), ('group', ptr), ('account', ptr), ('symbol', ptr), ('exchange', ptr),
          ('tab', 'i'), ('single', 'B'), ('letter', 'B')]
for (name, form), offset in zip(fields, sys.argv[4:]):
    print('%s=%d' % (name, struct.unpack_from('<' + form, data, int(offset))[0]))
print('tail=%d' % sum(data[int(sys.argv[11]) + 1:]))
)";

struct TCaptured {
    std::int32_t Id = 0;
    std::vector<char> Bytes;
};

// A copy of an item, taken while its data lives.
TCaptured Capture(const TSyncItem* item)
{
    TCaptured captured;
    captured.Id = item->Id;
    const auto* data = static_cast<const char*>(item->Data);
    captured.Bytes.assign(data, data + item->Size);
    return captured;
}

// A container window that embeds the form and keeps the link items it is sent.
class TLinkContainer : public TForm {
public:
    using TForm::TForm;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == VNTR_SYNCLINK) {
            Items.push_back(Capture(reinterpret_cast<const TSyncItem*>(lParam)));
            return 1;
        }
        return TForm::WndProc(msg, wParam, lParam);
    }
    std::vector<TCaptured> Items;
};

// The application's main form, which relays a free-standing form's link lists to the linked
// windows; here it keeps their items.
class TLinkRelay : public TForm {
public:
    using TForm::TForm;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg != VNTR_SYNCLINK)
            return TForm::WndProc(msg, wParam, lParam);
        const auto* record = reinterpret_cast<const TSyncLinkRecord*>(lParam);
        for (int i = 0; record && record->List && i < record->List->Count(); ++i)
            Items.push_back(Capture(record->List->GetItem(i)));
        return 1;
    }
    std::vector<TCaptured> Items;
};

std::vector<WPARAM> g_accountNotices;
bool g_sentinel = false;
HWND g_bookKeepWindow = 0;

class TradePadSync : public padtest::OrderPadHost {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OrderPadHost::SetUp());
        relay_ = CreateForm<TLinkRelay>(nullptr);
        previousMain_ = Application->MainForm();
        Application->SetMainForm(relay_);
        g_accountNotices.clear();
        g_bookKeepWindow = plat::CreateMessageTarget([](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
            if (msg == kAccountNotice)
                g_accountNotices.push_back(w);
            else if (msg == kSentinel)
                g_sentinel = true;
            return 0;
        });
    }
    void TearDown() override
    {
        if (getHandle_ && bookkeep::GetHandle == &TestHandle)
            bookkeep::GetHandle = getHandle_;
        CloseContainer();
        OrderPadHost::TearDown();
        Application->SetMainForm(previousMain_);
        if (relay_)
            relay_->Free();
        DestroyWindow(g_bookKeepWindow);
    }

    // The form in a container window, embedded or free-standing, with BookKeep's message window
    // replaced by the test's.
    TTAccountForm* OpenInContainer(bool hosted)
    {
        CloseContainer();
        TTAccountForm* form = Open(hosted);
        container_ = CreateForm<TLinkContainer>(nullptr);
        form->setParent(container_);
        form->EnsureBookKeep();
        if (bookkeep::GetHandle != &TestHandle)
            getHandle_ = bookkeep::GetHandle;
        bookkeep::GetHandle = &TestHandle;
        return form;
    }

    // The form leaves the container before the container goes; the host frees the form.
    void CloseContainer()
    {
        if (Form)
            Form->setParent(nullptr);
        if (container_)
            container_->Free();
        container_ = nullptr;
    }

    static HWND TestHandle() { return g_bookKeepWindow; }

    // The account box with one chosen pair and the group box with a group entry.
    void ChooseAccount(TTAccountForm* form)
    {
        pair_ = records::AccountPairRecord{};
        std::strcpy(pair_.AccountNo, "1111111");
        pair_.AccountType = 'F';
        form->ComboBox1->Clear();
        form->ComboBox1->SetItemIndex(form->ComboBox1->AddItem("1111111", &pair_));
        form->ComboBox1->SetTag(reinterpret_cast<std::intptr_t>(&pair_));
        form->ComboBox2->SetTag(reinterpret_cast<std::intptr_t>(&group_));
    }

    static void ShowTab(TTAccountForm* form, int tab)
    {
        form->PageControl1->Pages(tab)->SetTabVisible(true);
        form->PageControl1->SetActivePageIndex(tab);
        form->FTabPages->PageControl1ChangeEx(form->PageControl1);
    }

    // The record's fields, read by the script.
    std::map<std::string, std::uint64_t> Read(const TCaptured& captured)
    {
        const std::string path = Root.Path() + "sync.bin";
        std::ofstream(path, std::ios::binary)
            .write(captured.Bytes.data(), static_cast<std::streamsize>(captured.Bytes.size()));
        std::vector<std::string> args{path, std::to_string(sizeof(void*)), std::to_string(sizeof(tagSyncOrderData))};
        for (std::size_t offset : {offsetof(tagSyncOrderData, OrderKind), offsetof(tagSyncOrderData, Group),
                                   offsetof(tagSyncOrderData, AccountPair), offsetof(tagSyncOrderData, OrderSymbol),
                                   offsetof(tagSyncOrderData, Exchange), offsetof(tagSyncOrderData, TabIndex),
                                   offsetof(tagSyncOrderData, SingleAccount), offsetof(tagSyncOrderData, MarketLetter)})
            args.push_back(std::to_string(offset));
        std::map<std::string, std::uint64_t> fields;
        for (const std::string& line : plat::test::RunPythonScript(Root.Path(), kReadScript, args)) {
            const auto eq = line.find('=');
            fields[line.substr(0, eq)] = std::stoull(line.substr(eq + 1));
        }
        return fields;
    }

    // Every account notice posted so far has arrived.
    static std::vector<WPARAM> AccountNotices()
    {
        g_sentinel = false;
        PostMessage(g_bookKeepWindow, kSentinel, 0, 0);
        EXPECT_TRUE(plat::test::PumpUntil([] { return g_sentinel; }));
        return g_accountNotices;
    }

    static std::uint64_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

    TLinkRelay* relay_ = nullptr;
    TForm* previousMain_ = nullptr;
    TLinkContainer* container_ = nullptr;
    HWND (*getHandle_)() = nullptr;
    records::AccountPairRecord pair_{};
    char group_[16] = {};
};

TEST_F(TradePadSync, WithoutAnAccountNoAccountRecordAndNoNotice)
{
    for (const bool hosted : {false, true}) {
        TTAccountForm* form = OpenInContainer(hosted);
        ShowTab(form, 0);
        form->ComboBox1->SetTag(0);
        relay_->Items.clear();
        form->FSync->BroadcastOrderData(false);
        EXPECT_TRUE(relay_->Items.empty()) << "hosted " << hosted;
        EXPECT_TRUE(container_->Items.empty()) << "hosted " << hosted;
        EXPECT_TRUE(AccountNotices().empty()) << "hosted " << hosted;
        // The reset still goes: kind 5, nothing else.
        form->FSync->BroadcastOrderState();
        const std::vector<TCaptured>& items = hosted ? container_->Items : relay_->Items;
        ASSERT_EQ(items.size(), 1u) << "hosted " << hosted;
        std::map<std::string, std::uint64_t> f = Read(items[0]);
        EXPECT_EQ(f["kind"], 5u);
        EXPECT_EQ(f["account"] + f["exchange"] + f["letter"] + f["tail"], 0u);
    }
}

// Free-standing, the records go through the sync controller to the host and never to the parent;
// the account record carries the tab's market letter and contract.
TEST_F(TradePadSync, FreeStandingAccountRecordsCarryTheTabsLetterAndContract)
{
    records::SymbolRecord* txf = OrderSymbol(2, "TXFH4");
    ASSERT_NE(txf, nullptr);
    TTAccountForm* form = OpenInContainer(false);
    ChooseAccount(form);
    form->ComboBox102->SetTag(reinterpret_cast<std::intptr_t>(txf));

    struct Case {
        int tab;
        const char* session; // the stock panel's session row, or null
        char letter;
        bool contract;
    };
    static TCodeRow sessions[] = {{"C", "普通"}, {"F", "定盤"}, {"D", "零股"}};
    const Case cases[] = {{2, nullptr, 'T', true}, {3, nullptr, 'O', false}, {0, "C", 'C', false},
                          {0, "F", 'F', false},    {6, "D", 'D', false},     {1, nullptr, 0, false}};
    for (const Case& c : cases) {
        ShowTab(form, c.tab);
        if (c.session) {
            form->ComboBox002->Clear();
            for (TCodeRow& row : sessions)
                form->ComboBox002->AddItem(row.Name, &row);
            form->ComboBox002->SetItemIndex(c.session[0] == 'C' ? 0 : c.session[0] == 'F' ? 1 : 2);
        }
        relay_->Items.clear();
        form->FSync->BroadcastOrderData(c.tab == 3);
        ASSERT_EQ(relay_->Items.size(), 1u) << "tab " << c.tab;
        EXPECT_EQ(relay_->Items[0].Id, 0x20002);
        std::map<std::string, std::uint64_t> f = Read(relay_->Items[0]);
        EXPECT_EQ(f["kind"], c.tab == 3 ? 7u : 4u) << "tab " << c.tab;
        EXPECT_EQ(f["group"], Address(&group_));
        EXPECT_EQ(f["account"], Address(&pair_));
        EXPECT_EQ(f["tab"], static_cast<std::uint64_t>(c.tab));
        EXPECT_EQ(f["letter"], static_cast<std::uint64_t>(c.letter)) << "tab " << c.tab;
        // On the option tab the side refresh has composed the option contract by then.
        const std::uint64_t option = c.tab == 3 ? static_cast<std::uint64_t>(form->ComboBox212->Tag()) : 0u;
        EXPECT_EQ(f["symbol"], c.contract ? Address(txf) : option) << "tab " << c.tab;
        EXPECT_EQ(f["exchange"], Address(form->CurrentExchange)) << "tab " << c.tab;
        EXPECT_EQ(f["single"], 0u);
        EXPECT_EQ(f["tail"], 0u);
    }
    EXPECT_TRUE(container_->Items.empty()) << "a free-standing form never sends to its parent";
    EXPECT_EQ(AccountNotices(), std::vector<WPARAM>(std::size(cases), reinterpret_cast<WPARAM>(&pair_)));
}

// Embedded, the records go to the container whole (the item's data pointer uncut) and the form
// has no sync controller to touch.
TEST_F(TradePadSync, EmbeddedRecordsReachTheContainerWhole)
{
    TTAccountForm* form = OpenInContainer(true);
    EXPECT_EQ(form->FSync->SyncIn, nullptr);
    ChooseAccount(form);
    ShowTab(form, 0);
    form->FAccounts->SingleAcctApplying = true;
    form->FSync->BroadcastOrderData(false);
    form->FSync->SymbolChanged();
    EXPECT_TRUE(relay_->Items.empty()) << "nothing through the host's relay";
    ASSERT_EQ(container_->Items.size(), 2u);
    EXPECT_EQ(container_->Items[0].Id, 0x20002);
    std::map<std::string, std::uint64_t> account = Read(container_->Items[0]);
    EXPECT_EQ(account["kind"], 4u);
    EXPECT_EQ(account["account"], Address(&pair_));
    EXPECT_EQ(account["single"], 1u);
    EXPECT_EQ(account["letter"], static_cast<std::uint64_t>('C'));
    // The symbol record: kind 3 and the exchange code of the current record.
    EXPECT_EQ(container_->Items[1].Id, 0x10002);
    std::map<std::string, std::uint64_t> symbol = Read(container_->Items[1]);
    EXPECT_EQ(symbol["kind"], 3u);
    EXPECT_EQ(symbol["account"], 0u);
    EXPECT_EQ(symbol["letter"], static_cast<std::uint64_t>('C'));
    ASSERT_NE(form->CurrentExchange, nullptr);
    EXPECT_EQ(symbol["exchange"], Address(form->CurrentExchange));
    EXPECT_EQ(AccountNotices().size(), 2u);

    // While the form applies a change of its own the symbol record is not sent; while the
    // account lists reload the account records are not either.
    container_->Items.clear();
    form->FSync->SyncDepth = 1;
    form->FSync->SymbolChanged();
    form->FSync->SyncDepth = 0;
    form->FAccounts->AccountsReloading = true;
    form->FSync->BroadcastOrderData(false);
    form->FSync->BroadcastOrderState();
    form->FAccounts->AccountsReloading = false;
    EXPECT_TRUE(container_->Items.empty());
}

} // namespace

} // namespace sync_test
