// Page 13 of the order settings dialog with BrokerLink's products from the test order server:
// the index products of each kind (variant 1 or 3 only), the stored value checking its rows, what
// Apply and the defaults store, and a kind change dropping what was not applied.
#include "modules/ticketsetup/tests/linkedsetuphost.h"

#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/listbox.h"
#include "testsupport/modulewindows.h"
#include "testsupport/pythonini.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace untradable_test {

namespace {

class Untradable : public setuptest::LinkedSetupHost {
protected:
    void OpenWith(const std::string& more = std::string())
    {
        ASSERT_NO_FATAL_FAILURE(OpenLinked(more));
        ASSERT_NO_FATAL_FAILURE(PushList(2, 4,
                                         {ProductOf("2", "TXF", "臺指期", "1"), ProductOf("2", "MXF", "小臺指", "3"),
                                          ProductOf("2", "EXF", "電子期", "2"), ProductOf("3", "TXO", "臺指選", "1"),
                                          ProductOf("0", "STK", "股票", "1")}));
        NewDialog();
        ShowPage(13);
    }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int i = 0; i < Dialog->CheckListBox2->Count(); ++i)
            rows.push_back(Dialog->CheckListBox2->Item(i) +
                           (Dialog->CheckListBox2->item(i)->checkState() == Qt::Checked ? "+" : ""));
        return rows;
    }
    void Check(int row) { Dialog->CheckListBox2->item(row)->setCheckState(Qt::Checked); }
    std::string Stored(const char* section, const char* key) const
    {
        return plat::test::PythonIni(SetupFile("OrdConfig.ini"), false).Value(section, key);
    }
};

TEST_F(Untradable, TheStoredValueChecksItsRowsAndVariantTwoIsNotListed)
{
    ASSERT_NO_FATAL_FAILURE(OpenWith());
    EXPECT_EQ((std::vector<std::string>{"臺指期", "小臺指"}), Rows());
    Dialog->ComboBox7->SetItemIndex(1);
    Dialog->ComboBox7Change();
    EXPECT_EQ((std::vector<std::string>{"臺指選"}), Rows());
    EXPECT_EQ("股票選擇權", Dialog->CheckBox21->Caption());

    // The stored order is not the rows' order; the stock box follows "ALL".
    Store("UntouchableSymbolOfFuture", "Index", "0002:MXF|0002:TXF|");
    Store("UntouchableSymbolOfFuture", "Stock", "ALL");
    Dialog->ComboBox7->SetItemIndex(0);
    Dialog->ComboBox7Change();
    EXPECT_EQ((std::vector<std::string>{"臺指期+", "小臺指+"}), Rows());
    EXPECT_TRUE(Dialog->CheckBox21->Checked());
    EXPECT_EQ("股票期貨", Dialog->CheckBox21->Caption());
    Dialog->show();
    modulewindows::Shot(Dialog, "ticketsetup_page13.png");
}

TEST_F(Untradable, ApplyStoresTheCheckedRowsAndAKindChangeDropsWhatWasNotApplied)
{
    ASSERT_NO_FATAL_FAILURE(OpenWith());
    Check(1);
    EXPECT_TRUE(Dialog->UntradableChanged());
    Dialog->Button3->Click();
    EXPECT_EQ("0002:MXF|", Stored("UntouchableSymbolOfFuture", "Index"));
    EXPECT_EQ("", Stored("UntouchableSymbolOfFuture", "Stock"));
    EXPECT_FALSE(Dialog->UntradableChanged());

    // Nothing checked stores empty values.
    Dialog->ButtonUnCheckAll->Click();
    Dialog->Button3->Click();
    EXPECT_EQ("", Stored("UntouchableSymbolOfFuture", "Index"));

    // Checks of futures that were not applied are gone after choosing options and back.
    Dialog->ButtonCheckAll->Click();
    EXPECT_EQ((std::vector<std::string>{"臺指期+", "小臺指+"}), Rows());
    Dialog->ComboBox7->SetItemIndex(1);
    Dialog->ComboBox7Change();
    Dialog->ComboBox7->SetItemIndex(0);
    Dialog->ComboBox7Change();
    EXPECT_EQ((std::vector<std::string>{"臺指期", "小臺指"}), Rows());
    EXPECT_EQ("", Stored("UntouchableSymbolOfFuture", "Index"));
}

TEST_F(Untradable, TheDefaultsAreStoredAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(OpenWith());
    Check(0);
    Dialog->Button3->Click();
    ASSERT_EQ("0002:TXF|", Stored("UntouchableSymbolOfFuture", "Index"));
    Dialog->Button4->Click();
    EXPECT_EQ((std::vector<std::string>{"臺指期", "小臺指"}), Rows());
    EXPECT_EQ("", Stored("UntouchableSymbolOfFuture", "Index"));
}

} // namespace

} // namespace untradable_test
