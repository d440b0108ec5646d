// The order form's window messages and notices as the other windows send them: the relayed
// password flag and set-up notices, link items pulled from a linked window (their sizes checked
// before use), and the account lists with their notices.
#include "modules/tradepad/tests/padhost.h"
#include "modules/tradepad/orderformlinks.h"
#include "modules/tradepad/orderformaccounts.h"

#include "common/bindings/tongueboxinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/orderconfig.h"
#include "common/contracts/ordernotices.h"
#include "common/forms/synclist.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/ui/combobox.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/orderformsync.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace notices_test {

namespace {

// An account of the order link with its pair, made up in the test.
struct TFakeAccount {
    // Both records start zeroed, so the fields the constructor does not set read as zero.
    records::AccountRecord Account{};
    records::AccountPairRecord Pair{};

    // Gives the account and its pair the same branch, number and type, and points the pair back at
    // this object's own Account. A copy would keep pointing at the original's Account, so the form
    // should be handed the addresses of an object that stays where it is. The texts are copied
    // without a length check and must fit their fields.
    TFakeAccount(const char* branch, const char* number, char type)
    {
        std::strcpy(Account.BranchCode, branch);
        std::strcpy(Account.AccountNo, number);
        Account.AccountType = type;
        std::strcpy(Pair.GroupId, "-1");
        std::strcpy(Pair.BranchCode, branch);
        std::strcpy(Pair.AccountNo, number);
        Pair.AccountType = type;
        Pair.OwnAccount = &Account;
    }
};

// A linked window that hands out its items when the form pulls them.
class TLinkSender {
public:
    // The window's handler plays the linked side of a pull: the form first asks how many items
    // there are, then for them by index. It captures this, so the sender must not be moved or
    // copied once it is made.
    TLinkSender()
    {
        window_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg != VNTR_SYNCPULL)
                return 0;
            // Thrown before the request is looked at, so even asking for the count fails.
            if (Fails)
                throw std::runtime_error("the linked window went away");
            if (w == VNTR_SYNCCOUNT)
                return static_cast<LRESULT>(items_.size());
            // The index travels in the upper 16 bits of l: 0x00010000 asks for item 1. Going
            // through an unsigned 32-bit value keeps a high index from turning negative in the
            // shift.
            const std::size_t index = static_cast<std::uint32_t>(l) >> 16;
            // The answer is the address of the sender's own entry, or 0 past the end. It holds
            // only while items_ does not grow, so items are added before the notice is sent.
            return index < items_.size() ? reinterpret_cast<LRESULT>(&items_[index].item) : 0;
        });
    }
    // The window goes first, while the lists its handler reads are still alive.
    ~TLinkSender() { DestroyWindow(window_); }

    // Copies the bytes, so the caller's data may go out of scope afterwards. The entry's item
    // stays empty until Notice fills it. Use AddItem from a test: an entry without an id in ids_
    // makes Notice throw at ids_.at.
    void Add(int kind, int subKind, const void* data, std::size_t size)
    {
        auto& entry = items_.emplace_back();
        entry.bytes.assign(static_cast<const char*>(data), static_cast<const char*>(data) + size);
    }
    // The notice the host hands the linked form; the items' data pointers are set here, once
    // every item is in place.
    const TSyncNotice* Notice()
    {
        for (std::size_t i = 0; i < items_.size(); ++i)
            items_[i].item = {ids_.at(i), static_cast<std::int32_t>(items_[i].bytes.size()), items_[i].bytes.data()};
        // Kept as a member because the form gets its address; the next call of Notice overwrites
        // it.
        notice_ = {window_, 7, 0};
        return &notice_;
    }
    // Pushes the id and the bytes together, so that ids_[i] belongs to items_[i].
    void AddItem(int kind, int subKind, const void* data, std::size_t size)
    {
        ids_.push_back(SyncItemId(kind, subKind));
        Add(kind, subKind, data, size);
    }

    // Set by a test to make the linked window throw on a pull instead of answering.
    bool Fails = false;

private:
    // Owns an item's bytes next to the item that points into them.
    struct TEntry {
        std::vector<char> bytes;
        TSyncItem item{};
    };
    HWND window_ = 0;
    std::vector<TEntry> items_;
    std::vector<std::int32_t> ids_;
    TSyncNotice notice_{};
};

// The key is zeroed before it is filled, so the bytes behind a short code are known and a test can
// compare whole keys with memcmp.
records::TSymbolKey StockKey(const char* code)
{
    records::TSymbolKey key{};
    key.exc = 1;
    key.sexc = 0;
    std::strcpy(key.sno, code);
    return key;
}

class TradePadNoticesFixture : public padtest::PadHost {
protected:
    // The libraries and language files are copied before the language interface is made, because
    // it is given the copied CommonLib directory. A failed assertion leaves SetUp early, so
    // TearDown has to cope with a missing form.
    void SetUp() override
    {
        PadHost::SetUp();
        for (const char* part : {"CommonLib/BookKeep.so", "CommonLib/BrokerLink.so", "CommonLib/PriceLink.so",
                                 "CommonLib/TongueBox.so", "Language"})
            ASSERT_TRUE(Root.CopyFromBuildRoot(part)) << part;
        language_ = std::make_unique<TTongueBoxInterface>(Root.Path() + "CommonLib");
        Open(false);
        ASSERT_NE(Form, nullptr);
        // A form that opened without an incoming link gets one here, wired to the same
        // ReceiveSyncItem that the size test calls directly. One that is already there keeps its
        // own handler.
        if (!Form->FSync->SyncIn) {
            Form->FSync->SyncIn = std::make_unique<TSyncCtrl>(Form);
            Form->FSync->SyncIn->OnSyncData = [this](TSyncItem* item) { Form->FLinks->ReceiveSyncItem(item); };
        }
    }
    // The form is freed while the language interface and the host still stand, and the pointer is
    // cleared before the host's own tear-down runs.
    void TearDown() override
    {
        if (Form)
            Form->Free();
        Form = nullptr;
        language_.reset();
        PadHost::TearDown();
    }

    // Calls the tab change handler itself, so the form's handling of the new tab has run by the
    // time a test goes on.
    void ShowPage(TTabSheetes* sheet)
    {
        Form->PageControl1->SetActivePage(sheet);
        Form->FTabPages->PageControl1Change(Form->PageControl1);
    }

    std::unique_ptr<TTongueBoxInterface> language_;
};

using TradePadNotices = TradePadNoticesFixture;

// The flag is cleared first and set second, so neither value can pass as a leftover of the other.
TEST_F(TradePadNotices, PasswordFlagFollowsTheRelay)
{
    Form->Perform(WM_BOOKKEEPPASSWORD, 0, 0);
    EXPECT_FALSE(Form->PasswordConfirmed) << "the next order asks for the password again";
    Form->Perform(WM_BOOKKEEPPASSWORD, 1, 0);
    EXPECT_TRUE(Form->PasswordConfirmed);
}

// Sends two requests for each kind: 3 asks for the chosen account, 0 for the number of listed
// ones. Kinds 1000 and 1002 are answered; for 1001 and 7 the data must come back as it was sent.
TEST_F(TradePadNotices, SetupNoticeAnswersOnlyItsOwnKinds)
{
    TFakeAccount account("9A95", "1111111", 'F');
    Form->ComboBox1->AddItem("one", &account.Pair);
    Form->ComboBox1->AddItem("two", nullptr);
    // The box's tag holds the address of the chosen pair, and that address is what request 3
    // returns in TagResult.
    Form->ComboBox1->SetTag(reinterpret_cast<std::intptr_t>(&account.Pair));
    struct TCase {
        std::int32_t kind;
        bool acts;
    };
    for (const TCase c : {TCase{1000, true}, TCase{1002, true}, TCase{1001, false}, TCase{7, false}}) {
        TAG_MYCOPYDATA data{};
        data.Kind = c.kind;
        // Starts at -1 because an answer writes 0; starting from 0 would not tell an answer from
        // silence.
        data.ClearedResult = -1;
        Form->Perform(WM_BOOKKEEPSETUP, 3, reinterpret_cast<LPARAM>(&data));
        EXPECT_EQ(c.acts ? reinterpret_cast<std::intptr_t>(&account.Pair) : 0, data.TagResult) << c.kind;
        EXPECT_EQ(c.acts ? 0 : -1, data.ClearedResult) << c.kind;

        TAG_MYCOPYDATA count{};
        count.Kind = c.kind;
        Form->Perform(WM_BOOKKEEPSETUP, 0, reinterpret_cast<LPARAM>(&count));
        // Both items count, also the one that has no pair behind it.
        EXPECT_EQ(c.acts ? 2 : 0, count.Number) << c.kind;
    }
    // Without a chosen account the cleared result stays as the dialog sent it.
    Form->ComboBox1->SetTag(0);
    TAG_MYCOPYDATA data{};
    data.Kind = 1000;
    data.ClearedResult = -1;
    Form->Perform(WM_BOOKKEEPSETUP, 3, reinterpret_cast<LPARAM>(&data));
    EXPECT_EQ(0, data.TagResult);
    EXPECT_EQ(-1, data.ClearedResult);
}

// A key alone must leave the typed symbol standing; once the detail follows in the same pull, the
// key is stored, the box is emptied and the stock tab counts as linked.
TEST_F(TradePadNotices, LinkedSymbolNeedsItsDetailBeforeItApplies)
{
    Form->OrderSetup.BSConvertOn = true;
    ShowPage(Form->TabSheet1);
    const records::TSymbolKey key = StockKey("2330");
    const std::uint8_t detail[16] = {1};

    Form->ComboBox004->SetText("1101");
    {
        // The sender and its window last only for this block, so the form has to finish pulling
        // before Perform returns.
        TLinkSender bare;
        bare.AddItem(0, 0, &key, sizeof key);
        Form->Perform(VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(bare.Notice()));
        EXPECT_EQ("1101", Form->ComboBox004->Text()) << "a bare key changes nothing";
        EXPECT_FALSE(Form->FStockTab->LinkedIsStock);
    }
    {
        TLinkSender full;
        full.AddItem(0, 0, &key, sizeof key);
        full.AddItem(1, 0, detail, sizeof detail);
        Form->Perform(VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(full.Notice()));
        EXPECT_EQ("", Form->ComboBox004->Text());
        EXPECT_TRUE(Form->FStockTab->LinkedIsStock);
        EXPECT_EQ(0, std::memcmp(&Form->FLinks->LinkedSymbol.Key, &key, sizeof key));
        // Back at its starting depth once the pull is over.
        EXPECT_EQ(0, Form->FSync->SyncDepth);
    }
}

// The order item comes last on purpose: the two symbol items before it must be skipped without
// ending the pull.
TEST_F(TradePadNotices, WithoutBSConvertOnlyOrderItemsApply)
{
    Form->OrderSetup.BSConvertOn = false;
    ShowPage(Form->TabSheet1);
    Form->ComboBox004->SetText("1101");
    const records::TSymbolKey key = StockKey("2330");
    const std::uint8_t detail[16] = {1};
    tagSyncOrderData order{};
    order.OrderKind = 0;

    TLinkSender sender;
    sender.AddItem(0, 0, &key, sizeof key);
    sender.AddItem(1, 0, detail, sizeof detail);
    sender.AddItem(2, 3, &order, sizeof order);
    Form->Perform(VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(sender.Notice()));
    EXPECT_EQ("1101", Form->ComboBox004->Text()) << "symbol items are ignored";
    EXPECT_EQ(0, Form->FLinks->LinkedSymbol.Valid);
    EXPECT_TRUE(Form->FStockTab->LinkedIsStock) << "the stock order item applies";
}

TEST_F(TradePadNotices, LinkItemsAreSizeCheckedAndTextsCut)
{
    Form->OrderSetup.BSConvertOn = true;
    const records::TSymbolKey key = StockKey("2330");
    std::uint8_t bytes[64] = {};
    std::memcpy(bytes, &key, sizeof key);
    // Hands an item straight to the form, with no window and no pull, so the stated size can
    // differ from the data behind it.
    auto receive = [this](int kind, int subKind, void* data, std::int32_t size) {
        TSyncItem item{SyncItemId(kind, subKind), size, data};
        Form->FLinks->ReceiveSyncItem(&item);
    };

    // A key, a detail, a key with its detail and an order of the wrong size are dropped.
    receive(0, 0, bytes, sizeof key - 1);
    EXPECT_EQ(0, Form->FLinks->LinkedSymbol.Key.exc);
    receive(1, 0, bytes, 15);
    EXPECT_EQ(0, Form->FLinks->LinkedSymbol.Valid);
    receive(1, 2, bytes, 39);
    EXPECT_EQ(0, Form->FLinks->LinkedSymbol.Valid);
    tagSyncOrderData order{};
    receive(2, 3, &order, sizeof order - 1);
    EXPECT_FALSE(Form->FStockTab->LinkedIsStock);
    receive(2, 3, &order, sizeof order);
    EXPECT_TRUE(Form->FStockTab->LinkedIsStock);
    // The right sizes apply.
    receive(1, 2, bytes, sizeof key + 16);
    EXPECT_EQ(1, Form->FLinks->LinkedSymbol.Valid);
    EXPECT_EQ(1, Form->FLinks->LinkedSymbol.Key.exc);

    // A text over 19 bytes is cut, on a character boundary for a double-byte character.
    char text[40];
    // All 40 bytes are letters with no end mark, so the cut has to go by the item's size. 19
    // letters and the closing zero are kept.
    std::memset(text, 'A', sizeof text);
    receive(1, 1, text, sizeof text);
    EXPECT_EQ(std::string(19, 'A'), std::string(Form->FLinks->LinkedSymbol.Text));
    // 18 single bytes, then the two bytes of one CP950 character across the 19-byte end.
    char wide[24];
    std::memset(wide, 'B', 18);
    // The lead byte sits at index 18 and its second byte at 19. A plain cut after 19 bytes would
    // keep the lead byte alone, so it is dropped too and 18 letters remain. The text before had a
    // letter at index 18, so a shorter result also shows that the old text does not shine through.
    wide[18] = static_cast<char>(0xA4);
    wide[19] = static_cast<char>(0x40);
    wide[20] = 'C';
    wide[21] = 0;
    receive(1, 1, wide, sizeof wide);
    EXPECT_EQ(std::string(18, 'B'), std::string(Form->FLinks->LinkedSymbol.Text));
    EXPECT_EQ(0, Form->FLinks->LinkedSymbol.Text[19]);
}

TEST_F(TradePadNotices, SyncDepthComesBackWhenTheLinkedWindowFails)
{
    TLinkSender sender;
    sender.Fails = true;
    // Starts at 2 rather than 0, so that putting the old depth back can be told from resetting it
    // to zero.
    Form->FSync->SyncDepth = 2;
    // The handler is called directly instead of through Perform, so the sender's exception comes
    // straight out to the check.
    EXPECT_ANY_THROW(Form->FLinks->Notices.HandleLinkNotice(reinterpret_cast<LPARAM>(sender.Notice())));
    EXPECT_EQ(2, Form->FSync->SyncDepth);
}

TEST_F(TradePadNotices, SymbolUpdatesRefillTheMonthsOfTheirMarketsOnly)
{
    // An option product is chosen; its market's symbols are none here, so a refill empties the
    // month list.
    records::ProductRecord product{};
    product.Key.exc = 2;
    product.Key.sexc = 3;
    std::strcpy(product.Key.sno, "TXO");
    Form->ComboBox200->AddItem("TXO", &product);
    Form->ComboBox200->SetItemIndex(0);
    struct TCase {
        LPARAM number;
        bool refilled;
    };
    // The last number is 327682, whose lower 16 bits are 2: it must refill just as a plain 2 does,
    // whatever the upper half holds.
    for (const TCase c : {TCase{1, false}, TCase{2, true}, TCase{12, true}, TCase{(5 << 16) | 2, true}}) {
        Form->ComboBox212->Clear();
        // Put back for each case: one item left means the list was not touched, none means it was
        // refilled.
        Form->ComboBox212->AddItem("stale");
        Form->Perform(WM_BOOKKEEPNOTICE, NoticeKind(2, 105), c.number);
        EXPECT_EQ(c.refilled ? 0 : 1, Form->ComboBox212->ItemCount()) << c.number;
    }
    // The product is local to this test and the form is freed later, in TearDown, so the tab must
    // not keep its address.
    Form->FOptionTab->LastOptionProduct = nullptr;
}

// ---- account lists ----

class TradePadAccountsFixture : public TradePadNoticesFixture {
protected:
    // Members of the fixture, so they outlive the form, which keeps their addresses until TearDown
    // frees it. The first two share a branch and differ in number and type.
    TFakeAccount a{"9A95", "1111111", 'F'};
    TFakeAccount b{"9A95", "2222222", 'T'};
    TFakeAccount c{"9A96", "3333333", 'S'};

    // Fills the form's lists by hand, without a log-in, then has the boxes built from them. Both
    // lists keep the same order.
    void ListThree()
    {
        Form->FAccounts->AccountPairs = {&a.Pair, &b.Pair, &c.Pair};
        Form->FAccounts->OrderAccounts = {&a.Account, &b.Account, &c.Account};
        Form->FAccounts->FillAccountCombos(0);
    }
};

using TradePadAccounts = TradePadAccountsFixture;

TEST_F(TradePadAccounts, ThreePairsListedInOrder)
{
    ListThree();
    ASSERT_EQ(3, Form->ComboBox1->ItemCount());
    EXPECT_EQ(&a.Pair, Form->ComboBox1->ItemObject(0));
    EXPECT_EQ(&b.Pair, Form->ComboBox1->ItemObject(1));
    EXPECT_EQ(&c.Pair, Form->ComboBox1->ItemObject(2));
    // Filling also chooses the first account and puts its pair's address in the tag, where the
    // set-up notice looks for it.
    EXPECT_EQ(0, Form->ComboBox1->ItemIndex());
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(&a.Pair), Form->ComboBox1->Tag());
}

// The notice that must do nothing goes first, while there is still a full list to lose.
TEST_F(TradePadAccounts, LinkNoticeTwoEmptiesEverythingAndOneNothing)
{
    ListThree();
    Form->Perform(WM_BOOKKEEPNOTICE, NoticeKind(1001, 1), 0);
    EXPECT_EQ(3, Form->ComboBox1->ItemCount());
    EXPECT_EQ(3u, Form->FAccounts->AccountPairs.size());

    // Any value but zero will do; it lets the reset be seen.
    Form->ComboBox004->SetTag(5);
    Form->Perform(WM_BOOKKEEPNOTICE, NoticeKind(1001, 2), 0);
    EXPECT_EQ(0, Form->ComboBox1->ItemCount());
    EXPECT_EQ(0, Form->ComboBox1->Tag());
    EXPECT_EQ(0, Form->ComboBox004->Tag());
    EXPECT_TRUE(Form->FAccounts->AccountPairs.empty());
    EXPECT_TRUE(Form->FAccounts->OrderAccounts.empty());
    EXPECT_EQ(-1, Form->FSideButtons->OwnerCaptionTab);
}

// The list is cleared when two things hold: no order accounts are left and the notice carries a
// record. The pairs stay filled throughout, so they are not what decides.
TEST_F(TradePadAccounts, AccountListChangesClearOnlyWithoutAccounts)
{
    ListThree();
    Form->Perform(WM_BOOKKEEPNOTICE, NoticeKind(9, 3), 1);
    EXPECT_EQ(3, Form->ComboBox1->ItemCount()) << "accounts are still listed";
    Form->FAccounts->OrderAccounts.clear();
    Form->Perform(WM_BOOKKEEPNOTICE, NoticeKind(9, 3), 0);
    EXPECT_EQ(3, Form->ComboBox1->ItemCount()) << "no record, nothing";
    // The 1 is not a real address; the handler may test it against zero but must not read through
    // it.
    Form->Perform(WM_BOOKKEEPNOTICE, NoticeKind(9, 3), 1);
    EXPECT_EQ(0, Form->ComboBox1->ItemCount());
}

TEST_F(TradePadAccounts, FunctionElevenWithoutPairAndFormOwnerOnlyReloads)
{
    ListThree();
    // Checked beforehand, so that the later check shows the setting was put back.
    ASSERT_TRUE(Form->FLinks->FocusMovesOn);
    // The order link is off line here: nothing to reload, and no form owns this one.
    Form->Perform(WM_BOOKKEEPNOTICE, NoticeKind(9, 11), 0);
    EXPECT_TRUE(Form->FLinks->FocusMovesOn) << "switched off for the reload only";
    EXPECT_EQ(3, Form->ComboBox1->ItemCount());
}

TEST_F(TradePadAccounts, ItemTextsFollowTheirAccount)
{
    ListThree();
    for (int i = 0; i < 3; ++i) {
        void* pair = Form->ComboBox1->ItemObject(i);
        // Deleting and inserting at the same index changes the text but keeps the order and the
        // pair behind the item.
        Form->ComboBox1->DeleteItem(i);
        Form->ComboBox1->InsertItem(i, "stale", pair);
    }
    // The chosen item is another one than the item to be rewritten, so the test sees whether the
    // rewrite disturbs the choice.
    Form->ComboBox1->SetItemIndex(2);
    // The notice carries the account while the items hold pairs, so the form has to find the item
    // through the account its pair belongs to.
    Form->Perform(WM_BOOKKEEPNOTICE, NoticeKind(2, 1), reinterpret_cast<LPARAM>(&b.Account));
    EXPECT_EQ("stale", Form->ComboBox1->ItemText(0));
    EXPECT_NE("stale", Form->ComboBox1->ItemText(1)) << "the account's own item is rewritten";
    EXPECT_EQ("stale", Form->ComboBox1->ItemText(2));
    EXPECT_EQ(&b.Pair, Form->ComboBox1->ItemObject(1));
    EXPECT_EQ(2, Form->ComboBox1->ItemIndex());
}

TEST_F(TradePadAccounts, ExchangeOfMarketKindEightRefreshesOnlyOnTheFuturesTab)
{
    records::ExchangeInfoRecord exchange{};
    exchange.MarketKind = 8;
    // Just an address that differs from what a refresh would set; it does not point at an exchange
    // record.
    auto* marker = reinterpret_cast<records::ExchangeInfoRecord*>(&a);
    for (const auto& [sheet, refreshed] :
         {std::pair{Form->TabSheet1, false}, std::pair{Form->TabSheet2, true}, std::pair{Form->TabSheet3, false}}) {
        ShowPage(sheet);
        // Set after the tab change, so that whatever showing the tab does to it cannot be taken
        // for the notice's work.
        Form->CurrentExchange = marker;
        Form->Perform(WM_BOOKKEEPNOTICE, NoticeKind(21, 1), reinterpret_cast<LPARAM>(&exchange));
        EXPECT_EQ(refreshed, Form->CurrentExchange != marker) << sheet->Tag();
    }
    Form->CurrentExchange = marker;
    Form->Perform(WM_BOOKKEEPNOTICE, NoticeKind(21, 2), reinterpret_cast<LPARAM>(&exchange));
    EXPECT_EQ(marker, Form->CurrentExchange);
    // The made-up address is removed before TearDown frees the form.
    Form->CurrentExchange = nullptr;
}

// The lists are filled first so that there is something to let go of. The members must end up null
// or empty, because the release runs again on the same form.
TEST_F(TradePadAccounts, ReleaseResourcesLetsGoOfEverythingOnce)
{
    ListThree();
    Form->ReleaseResources();
    EXPECT_EQ(nullptr, Form->CfgCover.get());
    EXPECT_EQ(nullptr, Form->FSync->SyncIn.get());
    EXPECT_EQ(nullptr, Form->FSync->SyncOut.get());
    EXPECT_EQ(nullptr, Form->BookKeepLink.get());
    EXPECT_EQ(nullptr, Form->AuxCombo);
    EXPECT_TRUE(Form->FAccounts->AccountPairs.empty());
    // A second release (the destructor runs one) finds nothing left to free.
    Form->ReleaseResources();
}

} // namespace

} // namespace notices_test
