// Order requests of a container to the embedded alert form, sent as window-link items (0x87D1,
// kind 2, subkind 3) to the real window: stock orders by action code, positions to close and
// option positions, single and combined; blocks too short for their kind and records the order
// link does not list change nothing. Picture: triggerpad-container-position.png.
#include "modules/triggerpad/tests/triggerpadhost.h"
#include "modules/tradepad/shared/stocktab.h"

#include "common/bindings/orderinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/orders/orderconfigcover.h"
#include "components/controls/pages.h"
#include "platform/core/messages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/colors.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <cstddef>
#include <cstring>
#include <string>

namespace container_test {

namespace {

using plat::test::MessageBoxRecorder;
using plat::test::PumpUntil;
using triggerpadtest::OrderSymbolOf;

constexpr std::int32_t kOrderRequestItem = (3 << 16) | 2;

// The container's request as its window sends it to the embedded form.
void Send(TOrderAlertForm* form, const tagSyncOrderData& block, std::size_t size = sizeof(tagSyncOrderData))
{
    TSyncItem item{kOrderRequestItem, static_cast<std::int32_t>(size), const_cast<tagSyncOrderData*>(&block)};
    ::SendMessage(form->Handle(), VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(&item));
}

tagSyncOrderData StockOrder(std::int32_t code, records::SymbolRecord* symbol, const char* quantity)
{
    tagSyncOrderData block{};
    block.OrderKind = 0;
    block.OrderSymbol = symbol;
    block.Value224 = code;
    records::PutField(block.Text20, quantity);
    return block;
}

tagSyncOrderData Position(std::int32_t kind, records::SymbolRecord* symbol, const char* quantity, std::uint8_t side)
{
    tagSyncOrderData block{};
    block.OrderKind = kind;
    block.OrderSymbol = symbol;
    // The 64-byte quantity text of positions starts at the 48-byte field and runs on into the next.
    std::strncpy(reinterpret_cast<char*>(block.Data148), quantity, 63);
    block.Byte212 = side;
    return block;
}

void SetRows(TComboBox* combo, std::initializer_list<const char*> texts, void* object = nullptr)
{
    combo->Clear();
    for (const char* text : texts)
        combo->AddItem(text, object);
}

class ContainerRequests : public triggerpadtest::TriggerPadHost {
protected:
    void StoreSettings() override { ChildStatus = 4; }

    static records::AccountPairRecord* Pair(records::AccountPairRecord& p, const char* account, char type)
    {
        p = {};
        records::PutField(p.BranchCode, "9A95");
        records::PutField(p.AccountNo, account);
        p.AccountType = type;
        return &p;
    }
    records::AccountPairRecord futures_{}, foreign_{};

    void WithForm(const std::function<void(TOrderAlertForm*)>& act)
    {
        ASSERT_NO_FATAL_FAILURE(PushList(2, 4, {Product("2", "3", "TXO", "台指選")}));
        ASSERT_NO_FATAL_FAILURE(Download(2, 2, {Contract("TXFD4", "TXF", "202404", "20240417")}));
        ASSERT_NO_FATAL_FAILURE(Download(
            2, 3, {Option("TXO18000D4", "202404", "18000", "C"), Option("TXO18000E4", "202405", "18000", "C")}));
        ASSERT_NO_FATAL_FAILURE(Download(5, 0, {Contract("ESM4", "ES", "202406", "20240621")}));
        WithStockForm([&](TOrderAlertForm* form) {
            ASSERT_EQ(4, form->ChildStatus);
            // The container's futures and foreign-futures accounts beside the stock account: a
            // position of theirs selects the account that trades it.
            form->ComboBoxAccount->AddItem("futures", Pair(futures_, "7777777", 'F'));
            form->ComboBoxAccount->AddItem("foreign", Pair(foreign_, "8888888", 'S'));
            for (TPanel* panel : {form->PanelOrder, form->PanelStock, form->PanelFutureA})
                panel->SetEnabled(true);
            act(form);
        });
    }
};

TEST_F(ContainerRequests, StockOrdersByActionCode)
{
    MessageBoxRecorder boxes(IDOK);
    WithForm([&](TOrderAlertForm* form) {
        records::SymbolRecord* tsmc = OrderSymbolOf(1, 0, "2330");
        ASSERT_NE(nullptr, tsmc);
        ASSERT_EQ(2, form->ComboBox002->ItemCount());

        // Code 1 on two sessions: a sell, no session, and the price stays.
        form->Edit002->SetText("77");
        Send(form, StockOrder(1, tsmc, "3"));
        EXPECT_EQ(1, form->FStockPanel->Side);
        EXPECT_EQ(-1, form->ComboBox002->ItemIndex());
        EXPECT_EQ(0, form->ComboBox003->ItemIndex());
        EXPECT_EQ("77", form->Edit002->Text());
        EXPECT_EQ("3", form->Edit001->Text());
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(tsmc), form->ComboBox004->Tag());
        ASSERT_EQ(1, form->ComboBox004->ItemCount());
        EXPECT_EQ("2330 台積電", form->ComboBox004->ItemText(0));
        EXPECT_EQ(0, form->ComboBox004->ItemIndex());

        // Code 3 is no request: nothing changes.
        Send(form, StockOrder(3, tsmc, "9"));
        EXPECT_EQ("3", form->Edit001->Text());
        EXPECT_EQ(-1, form->ComboBox002->ItemIndex());

        // Arriving on the futures tab: the stock tab and its panel first, then the request, the
        // price cleared and focused. The symbol's item is replaced, not doubled.
        struct TCase {
            std::int32_t code;
            int side;
            int method;
        };
        for (const TCase c :
             {TCase{2, 1, 0}, TCase{7, 1, 0}, TCase{10, 1, 1}, TCase{12, 1, 2}, TCase{16, 0, 2}, TCase{20, 0, 1}}) {
            SCOPED_TRACE(c.code);
            form->PageControl1->SetActivePageIndex(2);
            form->FTabPages->ShowPagePanel();
            form->Edit002->SetText("77");
            Send(form, StockOrder(c.code, tsmc, "5"));
            EXPECT_EQ(0, form->PageControl1->ActivePageIndex());
            EXPECT_TRUE(form->PanelStock->isVisible());
            EXPECT_EQ(c.side, form->FStockPanel->Side);
            EXPECT_EQ(0, form->ComboBox002->ItemIndex());
            EXPECT_EQ(c.method, form->ComboBox003->ItemIndex());
            EXPECT_EQ("5", form->Edit001->Text());
            EXPECT_EQ("", form->Edit002->Text());
            EXPECT_EQ(form->Edit002, form->focusWidget());
            EXPECT_EQ(1, form->ComboBox004->ItemCount());
        }

        // A quantity that is no number leaves the edit; short blocks and records the order link
        // does not list are dropped.
        Send(form, StockOrder(2, tsmc, "1a"));
        EXPECT_EQ("5", form->Edit001->Text());
        form->Edit002->SetText("77");
        const std::size_t needed = offsetof(tagSyncOrderData, Value224) + sizeof(std::int32_t);
        Send(form, StockOrder(2, tsmc, "8"), needed - 1);
        records::SymbolRecord copy = *tsmc;
        Send(form, StockOrder(2, &copy, "8"));
        Send(form, StockOrder(2, nullptr, "8"));
        EXPECT_EQ("5", form->Edit001->Text());
        EXPECT_EQ("77", form->Edit002->Text());
        EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
    });
}

TEST_F(ContainerRequests, AFuturesPositionToClose)
{
    MessageBoxRecorder boxes(IDOK);
    WithForm([&](TOrderAlertForm* form) {
        records::SymbolRecord* txf = OrderSymbolOf(2, 2, "TXFD4");
        ASSERT_NE(nullptr, txf);
        ASSERT_EQ(form->PanelFutureA, form->FutPanel);
        form->Edit102A->SetText("99");
        Send(form, Position(1, txf, "1,000", 1));
        EXPECT_EQ(2, form->PageControl1->ActivePageIndex());
        EXPECT_EQ(0, form->ComboBox105->ItemIndex());
        EXPECT_EQ(txf, form->ComboBox102->SelectedObject());
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(txf), form->ComboBox102->Tag());
        EXPECT_EQ("1000", form->Edit101A->Text());
        EXPECT_EQ("平倉", form->ComboBox104A->Text());
        EXPECT_EQ("", form->Edit102A->Text());
        EXPECT_EQ(form->Edit102A, form->focusWidget());
        EXPECT_EQ(TColor(0x8C8C8C), form->TabSheet2->TabColor());
        EXPECT_EQ(clBtnFace, form->TabSheet1->TabColor());
        form->grab().toImage().save(QCoreApplication::applicationDirPath() + "/triggerpad-container-position.png");

        // Without a close or automatic row the request stops after the product.
        static const TOpenCloseRow opening = {"0", "新倉"};
        form->ComboBox104A->Clear();
        form->ComboBox104A->AddItem(opening.Name, const_cast<TOpenCloseRow*>(&opening));
        form->ComboBox102->Clear();
        form->Edit102A->SetText("99");
        form->Edit101A->SetText("5");
        Send(form, Position(1, txf, "7", 0));
        EXPECT_EQ(txf, form->ComboBox102->SelectedObject());
        EXPECT_EQ("5", form->Edit101A->Text());
        EXPECT_EQ("99", form->Edit102A->Text());
        // A quantity that is no number leaves the edit; a block short of the side is dropped.
        form->ComboBox104A->Clear();
        form->ComboBox104A->AddItem("平倉", const_cast<TOpenCloseRow*>(&FutureOpenCloseTable[1]));
        Send(form, Position(1, txf, "1.5", 0));
        EXPECT_EQ("5", form->Edit101A->Text());
        form->Edit102A->SetText("99");
        Send(form, Position(1, txf, "7", 0), offsetof(tagSyncOrderData, Byte212));
        EXPECT_EQ("99", form->Edit102A->Text());
        EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
    });
}

TEST_F(ContainerRequests, OptionAndForeignPositionsToClose)
{
    MessageBoxRecorder boxes(IDOK);
    WithForm([&](TOrderAlertForm* form) {
        records::ProductRecord* txo = FindProduct("TXO", 3);
        records::SymbolRecord* april = OrderSymbolOf(2, 3, "TXO18000D4");
        ASSERT_TRUE(txo && april);
        // An option to close: the options tab, its simple panel, product, month and strike of the
        // contract, the close row, the quantity without separators, the price cleared.
        form->RadioButtonComplex->SetVisible(true);
        form->RadioButtonComplex->SetChecked(true);
        SetRows(form->ComboBox200, {"台指選"}, txo);
        SetRows(form->ComboBox212, {"202403", "202404"});
        SetRows(form->ComboBox213, {"17900", "18000"});
        form->Edit202->SetText("99");
        Send(form, Position(1, april, "1,000", 1));
        EXPECT_EQ(3, form->PageControl1->ActivePageIndex());
        EXPECT_TRUE(form->RadioButtonSimple->Checked());
        EXPECT_EQ(0, form->ComboBox200->ItemIndex());
        EXPECT_EQ("202404", form->ComboBox212->Text());
        EXPECT_EQ("18000", form->ComboBox213->Text());
        EXPECT_EQ("平倉", form->ComboBox202->Text());
        EXPECT_EQ("1000", form->Edit201->Text());
        EXPECT_EQ("", form->Edit202->Text());
        // A product the list does not hold ends the request there (the product's change lists
        // its months and strikes itself).
        SetRows(form->ComboBox200, {"台指選"});
        form->Edit201->SetText("5");
        Send(form, Position(1, april, "7", 0));
        EXPECT_EQ("5", form->Edit201->Text());

        // A foreign contract the list does not hold: one lot, no prices, and no further.
        records::SymbolRecord* foreign = OrderSymbolOf(5, 0, "ESM4");
        ASSERT_NE(nullptr, foreign);
        form->Edit301->SetText("4");
        form->Edit303->SetText("12");
        Send(form, Position(1, foreign, "2", 0));
        EXPECT_EQ("1", form->Edit301->Text());
        EXPECT_EQ("", form->Edit303->Text());
        // The foreign panel's own search for the contract reports its miss.
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ("無此交易商品！", boxes.Last().text);
    });
}

TEST_F(ContainerRequests, OptionPositionsSingleAndCombined)
{
    MessageBoxRecorder boxes(IDOK);
    // A combined position of two legs: a calendar spread (type 2) of the April and May calls.
    const plat::test::OrderServer::Account account = AccountOf('T', "2222222");
    ASSERT_NO_FATAL_FAILURE(WithForm([&](TOrderAlertForm* form) {
        ASSERT_TRUE(
            server_.PushPositions(11, account,
                                  {{{51, "2"}, {52, "3"}, {13, "TXO18000D4"}, {34, "1"}, {166, "7"}, {408, "2"}},
                                   {{51, "2"}, {52, "3"}, {13, "TXO18000E4"}, {34, "2"}, {166, "7"}, {408, "2"}}}));
        records::CompositeRecord* composite = nullptr;
        ASSERT_TRUE(PumpUntil([&] {
            brokerlink::ListCompositePos([](void* item, void* data) { *static_cast<void**>(data) = item; }, &composite);
            return composite != nullptr;
        }));
        records::ProductRecord* txo = FindProduct("TXO", 3);
        ASSERT_NE(nullptr, txo);
        records::SymbolRecord* april = OrderSymbolOf(2, 3, "TXO18000D4");
        records::SymbolRecord* may = OrderSymbolOf(2, 3, "TXO18000E4");
        ASSERT_TRUE(april && may);

        // Simple mode without a composite (type 0): the first leg is set, then the request stops.
        SetRows(form->ComboBox200, {"台指選"}, txo);
        SetRows(form->ComboBox212, {"202403", "202404"});
        SetRows(form->ComboBox213, {"17900", "18000"});
        tagSyncOrderData block = Position(2, nullptr, "2", 0);
        block.FirstLeg = april;
        block.Product = txo;
        form->Edit202->SetText("99");
        Send(form, block);
        EXPECT_EQ(0, form->ComboBox200->ItemIndex());
        EXPECT_EQ("202404", form->ComboBox212->Text());
        EXPECT_EQ("18000", form->ComboBox213->Text());
        EXPECT_EQ("2", form->Edit201->Text());
        EXPECT_EQ("99", form->Edit202->Text());
        EXPECT_NE(3, form->PageControl1->ActivePageIndex());

        // Complex mode, type 2: the second leg's month, the first leg's strike kept.
        form->RadioButtonComplex->SetVisible(true);
        form->RadioButtonComplex->SetChecked(true);
        ASSERT_FALSE(form->RadioButtonSimple->Checked());
        SetRows(form->ComboBox500, {"台指選"}, txo);
        SetRows(form->ComboBox513, {"17900", "18000", "18100"});
        SetRows(form->ComboBox522, {"202404", "202405"});
        SetRows(form->ComboBox523, {"17900", "18000", "18100"});
        form->ComboBox523->SetItemIndex(2);
        block.SecondLeg = may;
        block.CompositePos = composite;
        block.Byte212 = 1;
        records::PutField(block.Text196, "");
        std::strncpy(reinterpret_cast<char*>(block.Data148), "1,000", 63);
        form->Edit502->SetText("99");
        Send(form, block);
        EXPECT_EQ(0, form->ComboBox500->ItemIndex());
        EXPECT_EQ(2, form->ComboBox501->ItemIndex());
        EXPECT_EQ(1, form->ComboBox511->ItemIndex());
        EXPECT_EQ("18000", form->ComboBox513->Text());
        EXPECT_EQ("202405", form->ComboBox522->Text());
        EXPECT_EQ(2, form->ComboBox523->ItemIndex());
        EXPECT_EQ("1,000", form->Edit501->Text());
        EXPECT_EQ(3, form->PageControl1->ActivePageIndex());
        EXPECT_EQ("", form->Edit502->Text());

        // A composite the order link does not list is nobody's: type 0, stop after the first leg.
        records::CompositeRecord stranger = *composite;
        block.CompositePos = &stranger;
        form->Edit502->SetText("99");
        form->ComboBox522->SetItemIndex(0);
        Send(form, block);
        EXPECT_EQ("202404", form->ComboBox522->Text());
        EXPECT_EQ("99", form->Edit502->Text());
        // Too short for the product slot: dropped.
        block.CompositePos = composite;
        Send(form, block, sizeof block - 1);
        EXPECT_EQ("99", form->Edit502->Text());
        EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
    }));
}

} // namespace

} // namespace container_test
