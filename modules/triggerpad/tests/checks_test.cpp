// The alert-order form's side codes and quantity limits on the real window, with the order
// set-up's values absent (each limit then takes its default).
#include "modules/triggerpad/tests/triggerpadhost.h"

#include "common/orders/orderconfigcover.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

namespace checks_test {

namespace {

using AlertFormChecks = triggerpadtest::TriggerPadHost;

// The checks run in one callback on a single form and share one message recorder and one output
// string, so their order counts: both are reset wherever a leftover from an earlier check could be
// mistaken for a new result. A failed ASSERT inside the callback leaves only the callback and so
// skips the closing of the form.
TEST_F(AlertFormChecks, SideCodesAndQuantityLimits)
{
    plat::test::MessageBoxRecorder boxes;
    records::TQuoteSymbolRecord symbol = triggerpadtest::QuoteSymbol(1, 0, "2330");
    records::TriggerOrderRequest request = StockRequest();
    ASSERT_TRUE(Prepare(&symbol, request, [&](TOrderAlertForm* form) {
        std::string out;
        EXPECT_TRUE(form->OptionSideCode(3, out));
        EXPECT_EQ("S", out);
        EXPECT_TRUE(form->OptionSideCode(1, out));
        EXPECT_EQ("B", out);
        // The two methods number the sides differently: index 1 gave "B" for options just above
        // and gives "S" here, so the indexes can't be exchanged.
        EXPECT_TRUE(form->SideCode(1, out));
        EXPECT_EQ("S", out);
        EXPECT_FALSE(form->SideCode(3, out));
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ("買賣別尚未設定", boxes.Last().text);
        EXPECT_EQ("下單訊息 - 買賣別索引值錯誤", boxes.Last().caption);
        boxes.Clear();

        // Stock sessions: lots up to 499 in the regular session, shares below the trading
        // unit (and at most 999) in the odd-lot sessions.
        static const TOpenCloseRow oddLot = {"L", "盤中零股"};
        static const TOpenCloseRow regular = {"C", "普通"};
        TComboBox* session = form->ComboBox002;
        struct TCase {
            bool oddLot;
            // Shares per lot. A regular session multiplies by it (3 typed gives 3000), while an
            // odd-lot session keeps the typed number and uses the unit only as a bound: with unit
            // 100, 99 passes and 100 is refused.
            std::intptr_t unit;
            const char* typed;
            bool passes;
            // Compared only for the cases that pass.
            const char* out;
        };
        const TCase cases[] = {
            {false, 1000, "3", true, "3000"}, {false, 1000, "499", true, "499000"}, {false, 1000, "500", false, ""},
            {false, 1000, "x", false, ""},    {true, 1000, "999", true, "999"},     {true, 1000, "1000", false, ""},
            {true, 100, "99", true, "99"},    {true, 100, "100", false, ""},        {true, 1000, "0", false, ""},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.typed);
            session->Clear();
            session->AddItem(c.oddLot ? "盤中零股" : "普通", const_cast<TOpenCloseRow*>(c.oddLot ? &oddLot : &regular));
            session->SetItemIndex(0);
            // The check takes no unit as an argument; it finds it in the edit's tag, so the tag
            // must be set before the call.
            form->Edit001->SetTag(c.unit);
            form->Edit001->SetText(c.typed);
            out.clear();
            boxes.Clear();
            EXPECT_EQ(c.passes, form->CheckStockQuantity(out));
            if (c.passes) {
                EXPECT_EQ(c.out, out);
                EXPECT_EQ(0, boxes.Count());
            } else {
                ASSERT_EQ(1, boxes.Count());
                EXPECT_EQ("下單訊息 - 數量錯誤，不可下單！", boxes.Last().caption);
                // A refusal also empties the edit.
                EXPECT_EQ("", form->Edit001->Text());
            }
        }

        // Contracts: index futures up to 100, stock futures up to 499; without a product
        // every quantity is refused.
        records::ProductRecord index{};
        index.Variant = 1;
        records::ProductRecord stock{};
        stock.Variant = 6;
        form->ComboBox102->Clear();
        form->ComboBox102->AddItem("TXF", &index);
        form->ComboBox102->SetItemIndex(0);
        form->Edit101A->SetText("100");
        EXPECT_TRUE(form->CheckContractQuantity(form->Edit101A, 'T', out));
        EXPECT_EQ("100", out);
        boxes.Clear();
        form->Edit101A->SetText("101");
        EXPECT_FALSE(form->CheckContractQuantity(form->Edit101A, 'T', out));
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ("輸入數量需介於 1 ~ 100 ！", boxes.Last().text);
        EXPECT_EQ("下單訊息 - 口數錯誤", boxes.Last().caption);
        // Only the object behind the selected item changes, its text stays "TXF". That 499 now
        // passes where 101 was refused shows that the limit follows the product's Variant and not
        // the text.
        form->ComboBox102->SetItemObject(0, &stock);
        form->Edit101A->SetText("499");
        EXPECT_TRUE(form->CheckContractQuantity(form->Edit101A, 'T', out));
        form->ComboBox200->Clear();
        form->Edit201->SetText("1");
        boxes.Clear();
        // The emptied list leaves no product, so the upper limit becomes 0 and even a quantity of
        // 1 falls outside "1 ~ 0".
        EXPECT_FALSE(form->CheckContractQuantity(form->Edit201, 'O', out));
        EXPECT_EQ("輸入數量需介於 1 ~ 0 ！", boxes.Last().text);
        EXPECT_FALSE(form->CheckContractQuantity(form->Edit201, 'X', out));

        // While another order message is up, a refused quantity shows nothing more.
        ASSERT_NO_FATAL_FAILURE(SetErrorShowing(true));
        boxes.Clear();
        // Zero lies below the lower bound of 1, so the refusal doesn't depend on which product is
        // selected.
        form->Edit101A->SetText("0");
        EXPECT_FALSE(form->CheckContractQuantity(form->Edit101A, 'T', out));
        EXPECT_EQ(0, boxes.Count());
        ASSERT_NO_FATAL_FAILURE(SetErrorShowing(false));
        form->Close();
    }));
}

} // namespace

} // namespace checks_test
