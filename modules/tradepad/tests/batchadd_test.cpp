// Batch add over the real BookKeep and BrokerLink (logged in to the loopback order server): the
// composed order reaches a batch window registered with BookKeep as WM_BOOKKEEPBATCHADD, with the
// accounts it is meant for; and the combo services of the same Part: the product and condition
// rows as their open lists paint them, the market-price rule and the selection reset.
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/tabpages.h"
#include "modules/tradepad/tests/orderpadhost.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/productlists.h"
#include "modules/tradepad/orderformaccounts.h"
#include "modules/tradepad/orderformcombos.h"
#include "modules/tradepad/orderformbatch.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/contracts/ordernotices.h"
#include "common/forms/moduleframe.h"
#include "common/orders/orderform.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/list.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace batchadd_test {

namespace {

using plat::test::MessageBoxRecorder;
using plat::test::OrderServer;
using plat::test::PumpUntil;

// A batch-order window of kind 2 as BookKeep relays to it: it keeps a copy of each request it
// takes, read while the sender's records are still alive.
class TBatchWindow : public TForm {
public:
    // Texts and account numbers are copied into strings and not kept as pointers, so a test can
    // compare them after the click has returned. The defaults stay where the request has no order
    // or no account list.
    struct TTaken {
        WPARAM wParam = 0;
        std::string symbol;
        char side = 0;
        std::int32_t quantity = 0;
        std::string price;
        char box = 0;
        std::uint8_t byAll = 0;
        std::vector<std::string> accounts;
    };

    TBatchWindow() : TForm(nullptr) { }

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // The high word of wParam is the window kind: 0x20000 >> 16 gives 2. A request of another
        // kind, or one without data, goes on to the base class and is not counted as taken.
        if (msg == WM_BOOKKEEPBATCHADD && ((wParam >> 16) & 0xFFFF) == 2 && lParam) {
            const auto* request = reinterpret_cast<const TBatchAddRequest*>(lParam);
            TTaken taken;
            taken.wParam = wParam;
            if (request->Ticket) {
                taken.symbol = request->Ticket->Symbol.bytes;
                taken.side = request->Ticket->Side;
                taken.quantity = request->Ticket->OrderQty;
                taken.price = request->Ticket->Price.bytes;
            }
            taken.box = request->Box;
            taken.byAll = request->MultiAccount;
            if (request->Accounts)
                for (void* item : request->Accounts->Items())
                    taken.accounts.push_back(
                        records::FieldString(static_cast<records::AccountRecord*>(item)->AccountNo));
            // Appended even when the order or the account list is null, so the size of Taken
            // counts the messages accepted and not the complete orders.
            Taken.push_back(taken);
            return 0;
        }
        return TForm::WndProc(msg, wParam, lParam);
    }

    std::vector<TTaken> Taken;
};

class TradePadBatchAddFixture : public padtest::OrderPadHost {
protected:
    // Text numbers the batch add may show. The tests expect each one as "T" followed by its
    // number, such as T30712.
    std::vector<int> MoreTexts() const override { return {30715, 30716, 30135, 30712, 30713, 30230}; }

    // Two accounts in two groups: the order goes to the chosen group's accounts or, without the
    // user and group combos, to every account of the log-in.
    void LogIn() override
    {
        OrderServer::Account own = AccountOf('F', "1111111");
        OrderServer::Account other = AccountOf('F', "5555555");
        // A group of its own keeps this account apart when the group combo chooses, while a
        // request for the whole log-in must still include it.
        other.groupId = "G2";
        // The server has to know the answer before the client logs in below.
        server_.AcceptLogin({'F', "9A95", "1111111", "", "pw1", {own, other}, 0, ""});
        // Zeroed first, so that the fields not filled in below are empty.
        records::TOrderLoginRecord login{};
        std::strcpy(login.CompanyCode, "9A95");
        std::strcpy(login.AccountNo, "1111111");
        std::strcpy(login.Password, "pw1");
        login.LoginKind = 'F';
        ASSERT_EQ(brokerlink::LoginOrderServer(&login), 1);
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OrderPadHost::SetUp());
        // The stored 1 is what arrives later as MultiAccount in the request.
        Store("BATCHOPTION", "MultiAccount", "1");
        window_ = new TBatchWindow();
        // Made after the window, because the link takes the window's pointer; from here on
        // BookKeep can relay to it.
        link_ = std::make_unique<TBookKeepInterface>(window_, moduleframe::ModuleApplication());
    }

    // The window is removed from BookKeep before the link goes and before the window is freed, so
    // no message can reach a freed window. The null checks matter because the framework runs
    // TearDown even when SetUp stopped half-way.
    void TearDown() override
    {
        if (link_)
            link_->RemoveFormPtr(window_);
        link_.reset();
        if (window_)
            window_->Free();
        window_ = nullptr;
        OrderPadHost::TearDown();
    }

    // A hosted form with 1111111 chosen and one TXFH4 lot to buy at 17000 on panel A.
    TTAccountForm* OpenFuturesOrder()
    {
        TTAccountForm* form = Open(true);
        padtest::EnablePanels(form);
        form->FAccounts->ReloadAccountLists();
        // The account is searched by number, so the test does not depend on the order in which the
        // log-in lists its accounts.
        for (int i = 0; i < form->ComboBox1->ItemCount(); ++i) {
            const auto* pair = static_cast<const records::AccountPairRecord*>(form->ComboBox1->ItemObject(i));
            if (pair && records::FieldString(pair->AccountNo) == "1111111")
                form->ComboBox1->SetItemIndex(i);
        }
        // Setting an index in code fires no change event, so the handler a user's choice would run
        // is called by hand.
        form->FAccounts->ComboBox1Change(form->ComboBox1);
        form->PageControl1->SetActivePage(form->TabSheet2);
        form->ComboBox102->SetText("TXFH4");
        // Setting the text does not take the user out of the box, so the exit handler is called
        // directly.
        form->FFuturesTab->ComboBox102Exit(form->ComboBox102);
        SelectRow(form->FutOpenCloseBox, "0");
        SelectRow(form->FutConditionBox, "ROD");
        // 0 is the buy side, which the request carries as 'B'.
        form->FFuturesTab->Side = 0;
        form->FutQtyEdit->SetText("1");
        form->FutPriceEdit->SetText("17000");
        // The batch add does nothing while the order button is hidden, so it has to be shown
        // whatever the form did before.
        form->BtnOrder->SetVisible(true);
        return form;
    }

    // Selects by the code stored behind the row and not by its text. A missing code fails the
    // test, but FAIL only leaves this function, so the caller runs on with the old selection.
    static void SelectRow(TComboBox* combo, const char* code)
    {
        for (int i = 0; i < combo->ItemCount(); ++i) {
            const auto* row = static_cast<const TCodeRow*>(combo->ItemObject(i));
            // A row may have no object, as the separator of a product list does, so the pointer is
            // tested before the code is read.
            if (row && std::strcmp(row->Code, code) == 0) {
                combo->SetItemIndex(i);
                return;
            }
        }
        FAIL() << "no row " << code;
    }

    TBatchWindow* window_ = nullptr;
    std::unique_ptr<TBookKeepInterface> link_;
};
using TradePadBatchAdd = TradePadBatchAddFixture;

TEST_F(TradePadBatchAdd, AFuturesOrderReachesTheBatchWindowWithItsAccounts)
{
    TTAccountForm* form = OpenFuturesOrder();
    ASSERT_EQ(form->ComboBoxPacket->Text(), "A");
    // Boxes are answered with OK and counted, so an unexpected refusal fails the test with its
    // text and does not wait for a user.
    MessageBoxRecorder boxes(IDOK);
    form->FBatch->BtnBulkTicketClick(form->BtnBulkTicket);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
    // No events are pumped between the click and this check: the request has to arrive within the
    // click itself.
    ASSERT_EQ(window_->Taken.size(), 1u);
    const TBatchWindow::TTaken& taken = window_->Taken[0];
    // Window kind 2 in the high word, nothing in the low word.
    EXPECT_EQ(taken.wParam, WPARAM(0x20000));
    EXPECT_EQ(taken.symbol, "TXFH4");
    EXPECT_EQ(taken.side, 'B');
    EXPECT_EQ(taken.quantity, 1);
    // The price comes as text with a blank before the number typed.
    EXPECT_EQ(taken.price, " 17000");
    EXPECT_EQ(taken.box, 'A');
    EXPECT_EQ(taken.byAll, 1);
    // With the user and group combos in use: the accounts the account combo lists.
    std::vector<std::string> listed;
    // Collected in list order. The comparison below is sensitive to order, so the request must
    // keep the combo's sequence.
    for (int i = 0; i < form->ComboBox1->ItemCount(); ++i)
        listed.push_back(
            records::FieldString(static_cast<records::AccountPairRecord*>(form->ComboBox1->ItemObject(i))->AccountNo));
    // Whether the form shows and fills both combos is not fixed here, so the comparison applies
    // only when it does.
    if (form->ComboBox2->Visible() && form->ComboBox3->Visible() && form->ComboBox2->ItemCount() > 0 &&
        form->ComboBox3->ItemCount() > 0) {
        EXPECT_EQ(taken.accounts, listed);
    }
    // A single-account user (no user or group combos): every account of the log-in.
    form->ComboBox2->SetVisible(false);
    // With both combos hidden the request has to carry accounts 1111111 and 5555555, although they
    // belong to different groups.
    form->ComboBox3->SetVisible(false);
    // A different panel letter for the second request shows that Box is read at each click and is
    // not a constant.
    form->ComboBoxPacket->SetItemIndex(form->ComboBoxPacket->IndexOf("C"));
    form->FBatch->BtnBulkTicketClick(form->BtnBulkTicket);
    ASSERT_EQ(window_->Taken.size(), 2u);
    std::vector<std::string> all = window_->Taken[1].accounts;
    // Sorted because the order of the accounts in this request is not part of the check.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"1111111", "5555555"}));
    EXPECT_EQ(window_->Taken[1].box, 'C');
    // The panel is not cleared and nothing went to the order server.
    EXPECT_EQ(form->FutPriceEdit->Text(), "17000");
    // The batch add hands the order to the other window only; the loopback server must have
    // received no new order for the symbol.
    EXPECT_TRUE(server_.NewOrders("TXFH4").empty());
}

// A securities account beside the futures one, for the stock tab's batch orders.
class TradePadStockBatchAdd : public TradePadBatchAddFixture {
protected:
    void LogIn() override { LogInAccount('F', "1111111", {AccountOf('T', "2222222"), AccountOf('F', "1111111")}); }
};

// With the batch words the stock symbol goes to the batch window as typed, resolved for the
// session chosen, and the symbol box is emptied for the next one.
TEST_F(TradePadStockBatchAdd, WithTheBatchWordsTheSymbolGoesAsTypedAndItsBoxIsEmptied)
{
    // Stored before the form is opened, so the form runs in this mode from the start.
    Store("VenderProperty", "ShowVKNBatchMode", "1");
    TTAccountForm* form = Open(true);
    padtest::EnablePanels(form);
    form->FAccounts->ReloadAccountLists();
    for (int i = 0; i < form->ComboBox1->ItemCount(); ++i) {
        const auto* pair = static_cast<const records::AccountPairRecord*>(form->ComboBox1->ItemObject(i));
        if (pair && records::FieldString(pair->AccountNo) == "2222222")
            form->ComboBox1->SetItemIndex(i);
    }
    form->FAccounts->ComboBox1Change(form->ComboBox1);
    form->PageControl1->SetActivePage(form->TabSheet1);
    ASSERT_EQ(form->ActivePageNumber(), 0);
    // The page was set in code, so its change handler is called by hand before the panels are
    // filled.
    form->FTabPages->PageControl1Change(form->PageControl1);
    form->Panel4->SetEnabled(true);
    form->PanelStock->SetEnabled(true);
    SelectRow(form->ComboBox002, "C");
    form->ComboBox003->SetItemIndex(0);
    form->ComboBox005->SetItemIndex(0);
    form->FStockTab->Side = 0;
    // Unlike the futures case, no exit handler follows: the symbol is still plain text, and
    // resolving it is left to the batch click.
    form->ComboBox004->SetText("2330");
    form->Edit001->SetText("2");
    form->Edit002->SetText("600");
    form->BtnOrder->SetVisible(true);
    MessageBoxRecorder boxes(IDOK);
    form->FBatch->BtnBulkTicketClick(form->BtnBulkTicket);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
    ASSERT_EQ(window_->Taken.size(), 1u);
    EXPECT_EQ(window_->Taken[0].symbol, "2330");
    EXPECT_EQ(window_->Taken[0].price, " 600");
    EXPECT_EQ(form->ComboBox004->Text(), "");
    // Only the text is emptied. The Tag still holds the symbol record found for 2330, so an empty
    // box here does not mean a zero Tag.
    EXPECT_EQ(form->ComboBox004->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(1, "2330")));
}

TEST_F(TradePadBatchAdd, RefusalsAddNothing)
{
    // The batch words mode takes stock orders only.
    Store("VenderProperty", "ShowVKNBatchMode", "1");
    // A complete futures order, so the mode alone can be the reason for the refusal.
    TTAccountForm* form = OpenFuturesOrder();
    {
        MessageBoxRecorder boxes(IDOK);
        form->FBatch->BtnBulkTicketClick(form->BtnBulkTicket);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, "T30712");
        EXPECT_EQ(boxes.Last().caption, "T30713");
    }
    Store("VenderProperty", "ShowVKNBatchMode", "0");
    // A new form is opened after the mode is switched off, so the refusals that follow come from
    // their own causes.
    form = OpenFuturesOrder();
    {
        // The tab is made visible before it is activated; its page number 1 is the one for which
        // the batch add answers with T30715.
        form->TabSheet5->SetTabVisible(true);
        form->PageControl1->SetActivePage(form->TabSheet5);
        ASSERT_EQ(form->ActivePageNumber(), 1);
        MessageBoxRecorder boxes(IDOK);
        form->FBatch->BtnBulkTicketClick(form->BtnBulkTicket);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, "T30715");
        EXPECT_EQ(boxes.Last().caption, "T30716");
        form->PageControl1->SetActivePage(form->TabSheet2);
    }
    {
        // The choice is saved and put back at the end of the block, so that the later blocks fail
        // only for their own reason.
        const int chosen = form->ComboBox1->ItemIndex();
        form->ComboBox1->SetItemIndex(-1);
        MessageBoxRecorder boxes(IDOK);
        form->FBatch->BtnBulkTicketClick(form->BtnBulkTicket);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, "T30135");
        EXPECT_EQ(boxes.Last().caption, "T30716");
        form->ComboBox1->SetItemIndex(chosen);
    }
    {
        // Hidden order button (the condition bar in its place) or the link off line: nothing.
        form->BtnOrder->SetVisible(false);
        MessageBoxRecorder boxes(IDOK);
        form->FBatch->BtnBulkTicketClick(form->BtnBulkTicket);
        // This refusal is silent, unlike the earlier ones: no box at all.
        EXPECT_EQ(boxes.Count(), 0);
        form->BtnOrder->SetVisible(true);
    }
    // The password not yet confirmed: the dialog only, closed unanswered.
    form->PasswordConfirmed = false;
    int dialogs = 0;
    QTimer poll;
    // The click does not return until the password dialog is closed, so a timer has to close it
    // from within the dialog's event loop. Only a visible window is counted, so a dialog already
    // closed is not counted again.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowTitle() == QString::fromUtf8("下單訊息 - 密碼確認")) {
                ++dialogs;
                window->close();
            }
    });
    // Started before the click; afterwards it would be too late, because the click would wait for
    // an answer that nobody gives.
    poll.start(10);
    form->FBatch->BtnBulkTicketClick(form->BtnBulkTicket);
    poll.stop();
    EXPECT_EQ(dialogs, 1);
    // One check for the whole test: the same window stayed registered throughout, so none of the
    // refusals may have sent it a request.
    EXPECT_TRUE(window_->Taken.empty());
}

// The rows as the opened list paints them, grabbed from the popup.
class TradePadComboRows : public TradePadBatchAddFixture {
protected:
    // Each row of the combo's open list, as an image.
    static std::vector<QImage> PopupRows(TComboBox* combo)
    {
        static_cast<QComboBox*>(combo)->showPopup();
        QAbstractItemView* view = combo->view();
        // The popup becomes visible through the event loop, and only then is there something to
        // grab.
        PumpUntil([&] { return view->isVisible(); });
        // One picture of the viewport is cut into rows by visualRect, which uses viewport
        // coordinates. A row scrolled out of view would therefore give no usable image, so the
        // lists are kept short.
        const QImage shot = view->viewport()->grab().toImage();
        std::vector<QImage> rows;
        for (int i = 0; i < combo->ItemCount(); ++i)
            rows.push_back(shot.copy(view->visualRect(view->model()->index(i, 0))));
        static_cast<QComboBox*>(combo)->hidePopup();
        return rows;
    }
    // One clearly red pixel is enough. Pure red (255, 0, 0) passes, while white and pink (255,
    // 128, 128) fail on green and blue, so ordinary text and blended edges do not count.
    static bool HasRed(const QImage& row)
    {
        for (int y = 0; y < row.height(); ++y)
            for (int x = 0; x < row.width(); ++x) {
                const QColor c = row.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    return true;
            }
        return false;
    }
    // Two pixels in from the right and bottom edges, away from the text at the left, so it samples
    // the row's background: pixel (98, 18) of a 100 by 20 row.
    static QColor FarCorner(const QImage& row) { return row.pixelColor(row.width() - 2, row.height() - 2); }
};

TEST_F(TradePadComboRows, ProductListsSeparateTheirVariantsInRed)
{
    Pairs stockOptions = Product("2", "3", "CDO", "台積電選");
    // Apart from code and name, this is the one field in which CDO is built differently from TXO
    // and TEO, and the separator is expected in front of it.
    stockOptions[4].second = "2";
    ASSERT_NO_FATAL_FAILURE(
        PushList(2, 4, {Product("2", "3", "TXO", "台指選"), Product("2", "3", "TEO", "電子選"), stockOptions}));
    TTAccountForm* form = Open(true);
    form->show();
    TComboBox* products = form->ComboBox200;
    products->SetStyle(csOwnerDrawFixed);
    products->Clear();
    // Three products give four rows: TXO, TEO, the separator at index 2, then CDO.
    orderpanels::FillOptionProducts({FindProduct("TXO", 3), FindProduct("TEO", 3), FindProduct("CDO", 3)}, products,
                                    form->LanguageText(30230));
    ASSERT_EQ(products->ItemCount(), 4);
    EXPECT_EQ(products->ItemText(2), "T30230");
    // Code that walks the rows must allow for this null: the separator stands for no product.
    EXPECT_EQ(products->ItemObject(2), nullptr);
    EXPECT_EQ(products->ItemIndex(), -1) << "no choice is made";
    products->SetItemIndex(0);
    const std::vector<QImage> rows = PopupRows(products);
    ASSERT_EQ(rows.size(), 4u);
    // Exactly the separator row may contain red; red in a product row fails as well.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(HasRed(rows[static_cast<std::size_t>(i)]), i == 2) << i;
}

TEST_F(TradePadComboRows, ConditionListsMarkIocAndFokButNotTheSelection)
{
    TTAccountForm* form = Open(true);
    form->PageControl1->SetActivePage(form->TabSheet2);
    form->show();
    TComboBox* conditions = form->FutConditionBox;
    // The marks come from custom painting, so the colour checks would mean nothing in another
    // style.
    ASSERT_EQ(conditions->Style(), csOwnerDrawFixed);
    ASSERT_EQ(conditions->ItemCount(), 3);
    const QColor light(255, 255, 128);
    SelectRow(conditions, "ROD");
    std::vector<QImage> rows = PopupRows(conditions);
    EXPECT_NE(FarCorner(rows[0]), light);
    EXPECT_EQ(FarCorner(rows[1]), light);
    EXPECT_EQ(FarCorner(rows[2]), light);
    // IOC is row 1. Selecting it removes its light background while row 2 keeps its own, so the
    // selection takes precedence over the mark. The list is grabbed again because the earlier
    // images are snapshots.
    SelectRow(conditions, "IOC");
    rows = PopupRows(conditions);
    EXPECT_NE(FarCorner(rows[0]), light);
    EXPECT_NE(FarCorner(rows[1]), light) << "the selected row is drawn as selected";
    EXPECT_EQ(FarCorner(rows[2]), light);
}

TEST_F(TradePadComboRows, MarketPriceForcesIocWithoutAChangeEventAndResetsSelectAndFire)
{
    TTAccountForm* form = Open(true);
    form->PageControl1->SetActivePage(form->TabSheet2);
    TComboBox* conditions = form->FutConditionBox;
    int changes = 0;
    // Replaces the form's own handler with a counter, so a change event shows as a number and has
    // no other effect on the form.
    conditions->OnChange = [&](TComponent*) { ++changes; };
    SelectRow(conditions, "ROD");
    form->FutPriceEdit->SetText("17000");
    // A numeric price leaves ROD alone; only the market-price word below forces IOC.
    form->FCombos->ForceIocForMarketPrice(form->FutPriceEdit, conditions);
    EXPECT_EQ(orderpanels::SelectedListCode(conditions, false), "ROD");
    form->FutPriceEdit->SetText("市價");
    form->FCombos->ForceIocForMarketPrice(form->FutPriceEdit, conditions);
    EXPECT_EQ(orderpanels::SelectedListCode(conditions, false), "IOC");
    EXPECT_EQ(changes, 0);

    // A reset selects (a negative index selects the first entry) and fires the change event; an
    // empty combo only loses its text.
    form->FCombos->ResetComboSelection(conditions, -1);
    EXPECT_EQ(conditions->ItemIndex(), 0);
    EXPECT_EQ(changes, 1);
    // The list has three rows, so 2 is its last valid index; the event fires for each reset.
    form->FCombos->ResetComboSelection(conditions, 2);
    EXPECT_EQ(conditions->ItemIndex(), 2);
    EXPECT_EQ(changes, 2);
    TComboBox* empty = form->ComboBox602;
    empty->Clear();
    // Text without any row behind it, so there is no entry to select and only the text can go.
    empty->SetText("TXF");
    form->FCombos->ResetComboSelection(empty, 0);
    EXPECT_EQ(empty->Text(), "");
}

} // namespace

} // namespace batchadd_test
