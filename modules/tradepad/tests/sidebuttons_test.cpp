// The one-click price words on the foreign tabs: both take the word of the foreign futures tab's
// chosen order type, and nothing while no listed type is chosen.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/tests/orderpadhost.h"

#include "common/records/orderrecords.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace sidebuttons_test {

class TradePadSideButtonWords : public padtest::OrderPadHost { };

TEST_F(TradePadSideButtonWords, TheForeignTabsTakeTheWordOfTheChosenOrderType)
{
    TTAccountForm* form = Open(false);
    static char range[] = "T0", market[] = "Y";
    std::vector<records::TTrustTypeData> types(2, records::TTrustTypeData{});
    types[0].MktFlag = market;
    types[1].MktFlag = range;
    TComboBox* box = form->ComboBox304;
    box->Clear();
    box->AddItem("ROD");
    box->AddItem("MTL");
    box->AddItem("SLO"); // listed in the box, not among the tab's types
    struct Case {
        const char* name;
        bool listed;
        int row;
        const char* word; // null: the price stays
    };
    for (const Case& c : {Case{"no types listed", false, 1, nullptr}, Case{"no type chosen", true, -1, nullptr},
                          Case{"a type the tab does not list", true, 2, nullptr}, Case{"a plain type", true, 0, "市價"},
                          Case{"market to limit", true, 1, "範圍市價"}}) {
        SCOPED_TRACE(c.name);
        form->FForeignFuturesTab->ForeignOrderTypes.reset();
        if (c.listed) {
            form->FForeignFuturesTab->ForeignOrderTypes = std::make_unique<TItemList>();
            for (auto& type : types)
                form->FForeignFuturesTab->ForeignOrderTypes->push_back(&type);
        }
        box->SetItemIndex(c.row);
        for (const auto& [tab, price] : {std::pair{4, form->Edit303}, std::pair{5, form->edt602}}) {
            price->SetText("12");
            EXPECT_TRUE(form->FSideButtons->PutMarketWord(tab, "市價")) << tab;
            EXPECT_EQ(price->Text(), c.word ? c.word : "12") << tab;
        }
    }
    form->FForeignFuturesTab->ForeignOrderTypes.reset();
}

} // namespace sidebuttons_test
