// The clear button "清除" of the alert form on the real window, with the clear bit sets of the
// order set-up that BookKeep reads (item 14 by product family): "all" as 0xFF, each tab's items
// in their order, the hidden tabs' families, the messages off line and without a setting.
// Picture: triggerpad-clear-stock.png.
#include "modules/triggerpad/tests/triggerpadhost.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/futurestab.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderconfigcover.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <string>

namespace clear_test {

namespace {

using plat::test::MessageBoxRecorder;

void SetRows(TComboBox* combo, std::initializer_list<const char*> texts)
{
    combo->Clear();
    for (const char* text : texts)
        combo->AddItem(text);
}

class AlertFormClear : public triggerpadtest::TriggerPadHost {
protected:
    // The [ClearButton] line of the item file (the families' bit sets).
    virtual std::string ClearButton() const { return "STOCK=256\nFUTURE=4\nOPTION=3\nINTFUT=4\n"; }

    void WriteRootFiles() override
    {
        triggerpadtest::WriteOrderSetup(Root,
                                        "[DefLot]\nC=2\nF=0\nD=4\nT=5\nO=6\nS=7\n[ClearButton]\n" + ClearButton());
    }

    // The stock panel filled as a user leaves it.
    static void FillStock(TOrderAlertForm* form, int session, const char* method)
    {
        form->ComboBox002->SetItemIndex(session);
        form->ComboBox003->SetItemIndex(form->ComboBox003->IndexOf(method));
        form->ComboBox004->SetText("2330 台積電");
        form->ComboBox004->SetTag(1);
        form->Edit001->SetText("9");
        form->UpDown001->SetPosition(9);
        form->Edit002->SetText("55");
    }
};

TEST_F(AlertFormClear, TheButtonReadsTheFamilyOfTheActiveTab)
{
    MessageBoxRecorder boxes(IDOK);
    WithStockForm([&](TOrderAlertForm* form) {
        // 0x100 is every item; the hidden emerging and foreign-option tabs read their families.
        EXPECT_EQ(0xFF, form->ClearSetting(0));
        EXPECT_EQ(0xFF, form->ClearSetting(1));
        EXPECT_EQ(0xFF, form->ClearSetting(6));
        EXPECT_EQ(0x04, form->ClearSetting(2));
        EXPECT_EQ(0x03, form->ClearSetting(3));
        EXPECT_EQ(0x04, form->ClearSetting(4));
        EXPECT_EQ(0x04, form->ClearSetting(5));

        // The stock tab, all items: session, method, symbol, the session's default quantity, price.
        SetRows(form->ComboBox003, {"現股", "融資", "現沖賣"});
        FillStock(form, 1, "現沖賣");
        form->BtnClear->Click();
        EXPECT_EQ(0, form->ComboBox002->ItemIndex());
        EXPECT_EQ("現股", form->ComboBox003->Text());
        EXPECT_EQ("", form->ComboBox004->Text());
        EXPECT_EQ(0, form->ComboBox004->Tag());
        EXPECT_EQ("2", form->Edit001->Text());
        EXPECT_EQ(2, form->UpDown001->Position());
        EXPECT_EQ("", form->Edit002->Text());
        EXPECT_TRUE(form->ClearUsed);
        EXPECT_FALSE(form->ClearingItems);
        EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
        form->grab().toImage().save(QCoreApplication::applicationDirPath() + "/triggerpad-clear-stock.png");

        // A hidden tab's family is read, and its page has no items: nothing changes.
        for (int page : {1, 5}) {
            SCOPED_TRACE(page);
            form->PageControl1->Pages(page)->SetTabVisible(true);
            form->PageControl1->SetActivePageIndex(page);
            ASSERT_EQ(page, form->PageControl1->ActivePageIndex());
            FillStock(form, 1, "融資");
            form->BtnClear->Click();
            EXPECT_EQ(1, form->ComboBox002->ItemIndex());
            EXPECT_EQ("55", form->Edit002->Text());
            EXPECT_EQ("9", form->Edit001->Text());
        }

        // Futures with only 0x04: nothing changes.
        form->PageControl1->SetActivePageIndex(2);
        form->Edit102A->SetText("17000");
        form->FutQtyEdit->SetText("3");
        form->ComboBox102->SetText("TXFD4");
        form->BtnClear->Click();
        EXPECT_EQ("17000", form->Edit102A->Text());
        EXPECT_EQ("3", form->FutQtyEdit->Text());
        EXPECT_EQ("TXFD4", form->ComboBox102->Text());
        EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;

        // Off line: the log-in message and nothing else.
        form->PageControl1->SetActivePageIndex(0);
        FillStock(form, 1, "融資");
        // The button with links made in this program, whose order link is the one replaced here
        // (the module's lambdas ask the module's own).
        orderpanels::TClearButton button(form->AlertFormClearLinks());
        auto* const online = brokerlink::OnLine;
        brokerlink::OnLine = [] { return false; };
        button.BtnClearClick(form->BtnClear);
        brokerlink::OnLine = online;
        EXPECT_EQ("請先登入下單！", boxes.Last().text);
        EXPECT_EQ("下單訊息(M) - 無法下單", boxes.Last().caption);
        EXPECT_EQ("55", form->Edit002->Text());
    });
}

TEST_F(AlertFormClear, EachTabsItemsInTheirOrder)
{
    MessageBoxRecorder boxes(IDOK);
    WithStockForm([&](TOrderAlertForm* form) {
        // Stock: the method is reset before the side is looked at; 0x01 alone keeps a day-trade
        // sell; the fixed session's price word; a session without a default quantity empties the edit.
        SetRows(form->ComboBox003, {"現股", "融資", "現沖賣"});
        struct TCase {
            int bits;
            int session;
            const char* method; // after
            const char* quantity; // after
            const char* price; // after
        };
        const TCase cases[] = {{0x01, 0, "現沖賣", "9", "55"},
                               {0x05, 0, "現股", "9", "55"},
                               {0x20, 1, "現沖賣", "9", "定盤價"},
                               {0x10, 1, "現沖賣", "", "55"},
                               {0x30, 0, "現沖賣", "2", ""}};
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.bits);
            FillStock(form, c.session, "現沖賣");
            form->FStockPanel->Clear(orderpanels::TProductTab::TClearCause::Button, c.bits);
            EXPECT_EQ(c.method, form->ComboBox003->Text());
            EXPECT_EQ(c.quantity, form->Edit001->Text());
            EXPECT_EQ(c.price, form->Edit002->Text());
            EXPECT_EQ("2330 台積電", form->ComboBox004->Text());
        }
        FillStock(form, 1, "現沖賣");
        form->FStockPanel->Clear(orderpanels::TProductTab::TClearCause::Button, 0x10);
        EXPECT_EQ(0, form->UpDown001->Position());

        // Futures: product, quantity for 'T', prices, the default position and the first condition.
        form->PageControl1->SetActivePageIndex(2);
        form->ComboBox102->SetText("TXFD4");
        form->ComboBox102->SetTag(1);
        form->Edit102A->SetText("17000");
        form->Edit102B->SetText("17000");
        form->FutConditionCombo->SetItemIndex(form->FutConditionCombo->ItemCount() - 1);
        form->FutPositionCombo->SetItemIndex(0);
        form->FFuturesPanel->Clear(orderpanels::TProductTab::TClearCause::Button, 0xF8);
        EXPECT_EQ("", form->ComboBox102->Text());
        EXPECT_EQ(0, form->ComboBox102->Tag());
        EXPECT_EQ("5", form->FutQtyEdit->Text());
        EXPECT_EQ("", form->Edit102A->Text());
        EXPECT_EQ("", form->Edit102B->Text());
        const TOpenCloseRow* position = form->CfgCover->GetDefaultFutStoreType();
        EXPECT_EQ(position ? position->Name : form->FutPositionCombo->ItemText(0), form->FutPositionCombo->Text());
        EXPECT_EQ(0, form->FutConditionCombo->ItemIndex());

        // Complex options: the first leg's side, the default months (no weekly one) and the middle
        // strikes (7 → item 3, 8 → item 4), quantity and price; 0x02 then returns to the simple panel.
        // A time spread shows both legs' months.
        form->PageControl1->SetActivePageIndex(3);
        form->RadioButtonComplex->SetVisible(true);
        form->RadioButtonComplex->SetChecked(true);
        form->ComboBox501->SetItemIndex(form->ComboBox501->IndexOf("時間價差"));
        form->ComboBox501->OnChange(form->ComboBox501);
        for (TComboBox* months : {form->ComboBox512, form->ComboBox522})
            SetRows(months, {"202403W2", "202403", "202404"});
        SetRows(form->ComboBox513, {"1", "2", "3", "4", "5", "6", "7"});
        SetRows(form->ComboBox523, {"1", "2", "3", "4", "5", "6", "7", "8"});
        form->ComboBox511->SetItemIndex(1);
        form->Edit502->SetText("12");
        form->FOptionPanel->Clear(orderpanels::TProductTab::TClearCause::Button, 0x1D);
        EXPECT_EQ(0, form->ComboBox511->ItemIndex());
        EXPECT_EQ("202403", form->ComboBox512->Text());
        EXPECT_EQ("202403", form->ComboBox522->Text());
        EXPECT_EQ(3, form->ComboBox513->ItemIndex());
        EXPECT_EQ(4, form->ComboBox523->ItemIndex());
        EXPECT_EQ("6", form->Edit501->Text());
        EXPECT_EQ("", form->Edit502->Text());
        EXPECT_TRUE(form->RadioButtonComplex->Checked());
        // A price spread hides leg 2's month: it keeps its choice and runs no change.
        form->ComboBox501->SetItemIndex(form->ComboBox501->IndexOf("價格價差"));
        form->ComboBox501->OnChange(form->ComboBox501);
        SetRows(form->ComboBox522, {"202403W2", "202403", "202404"});
        form->ComboBox522->SetItemIndex(2);
        form->FOptionPanel->Clear(orderpanels::TProductTab::TClearCause::Button, 0x04);
        ASSERT_TRUE(form->ComboBox522->isHidden());
        EXPECT_EQ("202404", form->ComboBox522->Text());
        form->ComboBox511->SetItemIndex(1);
        form->Edit202->SetText("12");
        form->FOptionPanel->Clear(orderpanels::TProductTab::TClearCause::Button, 0x03);
        EXPECT_EQ(0, form->ComboBox511->ItemIndex());
        EXPECT_TRUE(form->RadioButtonSimple->Checked());
        // The simple panel's items but the mode ran after it: its price stays without 0x10.
        EXPECT_EQ("12", form->Edit202->Text());

        // Foreign futures: 0x04 empties the four price edits.
        for (TEdit* edit : {form->Edit303, form->Edit304, form->Edit305, form->Edit306})
            edit->SetText("1");
        form->FForeignFuturesTab->Clear(orderpanels::TProductTab::TClearCause::Button, 0x04);
        for (TEdit* edit : {form->Edit303, form->Edit304, form->Edit305, form->Edit306})
            EXPECT_EQ("", edit->Text());
        EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
    });
}

// Without a setting for the family the button says so; a call from elsewhere says nothing.
class AlertFormClearUnset : public AlertFormClear {
protected:
    std::string ClearButton() const override { return "FUTURE=4\n"; }
};

TEST_F(AlertFormClearUnset, TheButtonAsksForTheSetting)
{
    MessageBoxRecorder boxes(IDOK);
    WithStockForm([&](TOrderAlertForm* form) {
        form->Edit002->SetText("55");
        form->BtnClear->Click();
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ("下單設定中未設置下單清除項目，請設定。", boxes.Last().text);
        EXPECT_EQ("下單訊息(M) - 無法清除", boxes.Last().caption);
        EXPECT_EQ("55", form->Edit002->Text());
        EXPECT_TRUE(form->ClearUsed);
        form->FClearButton->BtnClearClick(nullptr);
        EXPECT_EQ(1, boxes.Count());
    });
}

} // namespace

} // namespace clear_test
