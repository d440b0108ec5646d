// The alert-order form's set-up and colours, read off the real window that PreOrderExecute
// opens: the futures layouts, the lists the configuration filters, the tab captions of the
// compact style, the notices, the side buttons' first colours, the set-up notices (1029) and the
// window-link items; with pictures of layouts A and B.
#include "modules/triggerpad/tests/triggerpadhost.h"
#include "modules/triggerpad/alertprices.h"
#include "modules/triggerpad/alertinput.h"

#include "common/contracts/orderconfig.h"
#include "common/forms/bitbtncolorhook.h"
#include "components/controls/pages.h"
#include "components/forms/formbuilder.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/triggerpad/alertoptionpanel.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace alertform_test {

namespace {

using triggerpadtest::QuoteSymbol;

// The form for a 2330 request, with settings stored before it is made.
class AlertFormSetUp : public triggerpadtest::TriggerPadHost {
protected:
    void StoreSettings() override
    {
        for (const auto& [section, key, value] : Settings())
            Store(section, key, value);
    }
    struct TSetting {
        const char* section;
        const char* key;
        const char* value;
    };
    virtual std::vector<TSetting> Settings() const { return {}; }

    // Runs act on the open form, then closes it.
    void WithForm(const std::function<void(TOrderAlertForm*)>& act)
    {
        records::TQuoteSymbolRecord symbol = QuoteSymbol(1, 0, "2330");
        records::TriggerOrderRequest request = StockRequest();
        ASSERT_TRUE(Prepare(&symbol, request, [&](TOrderAlertForm* form) {
            act(form);
            form->Close();
        }));
        ASSERT_TRUE(Acted);
    }

    static void SavePicture(TOrderAlertForm* form, const char* name)
    {
        const QString path = QCoreApplication::applicationDirPath() + "/" + name;
        EXPECT_TRUE(form->grab().toImage().save(path)) << path.toStdString();
    }
};

TEST_F(AlertFormSetUp, LayoutAWithTheResourcesDefaults)
{
    WithForm([](TOrderAlertForm* form) {
        EXPECT_EQ(1157, form->width());
        EXPECT_EQ(form->PanelFutureA, form->FutPanel);
        EXPECT_EQ(form->KVSpeedButton7A, form->FutBuyButton);
        // The pressed sides are grey: stock buy, futures buy and buy call; the rest the face.
        const TColor expected[8] = {0x8C8C8C, clBtnFace, 0x8C8C8C,  clBtnFace,
                                    0x8C8C8C, clBtnFace, clBtnFace, clBtnFace};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(expected[i], form->FHints->SideButtonHooks[static_cast<std::size_t>(i)]->Color()) << i;
        EXPECT_EQ(form->KVSpeedButton3, form->FHints->SideButtonHooks[0]->Button());
        EXPECT_EQ(form->SpeedButton19, form->FHints->SideButtonHooks[7]->Button());
        // The foreign-futures tab is hidden whatever the configuration says; so are the two
        // tabs the alert form never shows.
        EXPECT_FALSE(form->TabSheet4->TabVisible());
        EXPECT_FALSE(form->TabSheet5->TabVisible());
        EXPECT_FALSE(form->TabSheet6->TabVisible());
        EXPECT_EQ(6, form->TabSheet7->Tag());
        EXPECT_EQ(3, form->TabSheet3->Tag());
        EXPECT_FALSE(form->Panel3->Visible());
        EXPECT_EQ(form->BtnOrder->Left() + form->BtnOrder->Width() + 2, form->BtnClear->Left());
        // Panel3 is hidden: the shown panel starts where Panel3 does.
        EXPECT_EQ(form->Panel3->Left(), form->PanelStock->Left());
        // Without the notice setting the strip keeps its two choices but no notice text.
        EXPECT_TRUE(form->RadioButton1->Visible());
        EXPECT_TRUE(form->RadioButton1->Checked());
        EXPECT_TRUE(form->RadioButton2->Visible());
        EXPECT_FALSE(form->LabelNotice1->Visible());
        // Not embedded: the risk line is the stock panel's, the bottom strip is gone.
        EXPECT_EQ(form->LabelRiskControlA, form->HintLabel);
        EXPECT_FALSE(form->StopLostBefPanel->Visible());
        // Without log-in users the user and group strip is hidden and adds nothing.
        EXPECT_TRUE(form->PanelAccountGroup->isHidden());
        EXPECT_EQ(form->PanelTop->height() + 55, form->height());
        // The lists of the configuration's defaults.
        EXPECT_EQ(2, form->ComboBox002->ItemCount());
        EXPECT_EQ("普通", form->ComboBox002->Text());
        // The general kind goes first and carries no code.
        ASSERT_LE(1, form->ComboBox501->ItemCount());
        EXPECT_EQ(nullptr, form->ComboBox501->ItemObject(0));
        // DefaultFutStoreType 4 names the third row.
        EXPECT_EQ("自動", form->ComboBox104A->Text());
        EXPECT_EQ("ROD當盤有效", form->ComboBox101A->Text());
        EXPECT_EQ((std::vector<std::int32_t>{7, 8, 9, 10}), form->FOptionPanel->StrategyTypes[1]);
        SavePicture(form, "triggerpad-layout-a.png");

        // The tab keys' place: "證券", "期貨" and "選擇權" shown, as for an account of kind 'M'
        // (the emerging tab between them hidden), and "期貨" active is place 1.
        form->TabSheet2->SetTabVisible(true);
        form->TabSheet3->SetTabVisible(true);
        form->PageControl1->SetActivePageIndex(2);
        form->FInput->TabEnter.PageControl1Enter(form->PageControl1);
        EXPECT_EQ(1, form->FInput->TabPosition);
        form->PageControl1->SetActivePageIndex(0);
        // A double click on the option quantity opens the picker and leaves the text selected.
        form->Edit201->SetText("5");
        form->Edit201->OnDblClick(form->Edit201);
        EXPECT_EQ("5", form->Edit201->selectedText().toStdString());

        // 1029: kind 0 answers the account count, kind 3 the selected account; another record
        // kind is ignored; kind 2 repaints without rebuilding a list.
        TAG_MYCOPYDATA data{};
        data.Kind = TAG_MYCOPYDATA::KindQuery;
        data.Number = 99;
        form->Perform(WM_BOOKKEEPSETUP, 0, reinterpret_cast<LPARAM>(&data));
        EXPECT_EQ(3, data.ValueType);
        EXPECT_EQ(form->ComboBoxAccount->ItemCount(), data.Number);
        data = TAG_MYCOPYDATA{};
        data.Kind = TAG_MYCOPYDATA::KindNotice;
        data.ClearedResult = 7;
        form->ComboBoxAccount->SetTag(1234);
        form->Perform(WM_BOOKKEEPSETUP, 3, reinterpret_cast<LPARAM>(&data));
        EXPECT_EQ(1234, data.TagResult);
        EXPECT_EQ(0, data.ClearedResult);
        form->ComboBoxAccount->SetTag(0);
        data = TAG_MYCOPYDATA{};
        data.Kind = 999;
        data.Number = 5;
        form->Perform(WM_BOOKKEEPSETUP, 0, reinterpret_cast<LPARAM>(&data));
        EXPECT_EQ(5, data.Number);
        const int kinds = form->ComboBox501->ItemCount();
        data.Kind = TAG_MYCOPYDATA::KindNotice;
        form->Perform(WM_BOOKKEEPSETUP, 2, reinterpret_cast<LPARAM>(&data));
        EXPECT_EQ(kinds, form->ComboBox501->ItemCount());
        EXPECT_EQ(0x8C8C8C, form->FHints->SideButtonHooks[0]->Color());
    });
}

// Window-link items: a symbol key and a side-and-price block are taken only at their full size
// and only when linked windows' symbols are accepted.
TEST_F(AlertFormSetUp, LinkItemsShorterThanTheirCopyAreDropped)
{
    WithForm([](TOrderAlertForm* form) {
        std::uint8_t key[24] = {1, 0, 0, 0, '2', '3', '3', '0'};
        std::uint8_t detail[16] = {1, 0, 7};
        TSyncItem item{SyncItemId(0, 0), 24, key};
        form->SetupFlags.AcceptLinkedSymbols = false;
        form->FInput->ReceiveLinkItem(&item);
        EXPECT_EQ(0, form->FInput->LinkRecord.Key[4]);
        form->SetupFlags.AcceptLinkedSymbols = true;
        item.Size = 23;
        form->FInput->ReceiveLinkItem(&item);
        EXPECT_EQ(0, form->FInput->LinkRecord.Key[4]);
        item.Size = 24;
        form->FInput->ReceiveLinkItem(&item);
        EXPECT_EQ('2', form->FInput->LinkRecord.Key[4]);
        EXPECT_EQ(0, form->FInput->LinkRecord.Valid);
        TSyncItem side{SyncItemId(1, 0), 15, detail};
        form->FInput->ReceiveLinkItem(&side);
        EXPECT_EQ(0, form->FInput->LinkRecord.Valid);
        side.Size = 16;
        form->FInput->ReceiveLinkItem(&side);
        EXPECT_EQ(1, form->FInput->LinkRecord.Valid);
        EXPECT_EQ(7, form->FInput->LinkRecord.Detail[2]);
        // A null data pointer with a size, or a negative size, is never read.
        TSyncItem broken{SyncItemId(1, 0), 16, nullptr};
        form->FInput->ReceiveLinkItem(&broken);
        TSyncItem negative{SyncItemId(3, 0), -4, detail};
        form->FInput->ReceiveLinkItem(&negative);
    });
}

// Minimising the form hides the program's main window only for a launch whose parameter text
// has 'B' second; any other command, or another launch, leaves it shown.
TEST_F(AlertFormSetUp, MinimiseHidesTheMainWindowOnlyForAHiddenLaunch)
{
    TForm main;
    main.show();
    TForm* previous = Application->MainForm();
    Application->SetMainForm(&main);
    struct TCase {
        const char* param;
        WPARAM command;
        bool hidden;
    };
    const TCase cases[] = {
        {"AB", 0xF020, true}, {"AB", 0xF023, true}, {"BA", 0xF020, false}, {"", 0xF020, false}, {"AB", 0xF030, false},
    };
    WithForm([&](TOrderAlertForm* form) {
        auto* param = static_cast<char*>(form->BookKeepLink->GetExeParamPtr());
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.param) + " " + std::to_string(c.command));
            main.show();
            std::memset(param, 0, 4);
            std::memcpy(param, c.param, std::strlen(c.param));
            form->Perform(WM_SYSCOMMAND, c.command, 0);
            // The hide is posted: a marker posted after it has run once it has.
            bool marker = false;
            QMetaObject::invokeMethod(
                &main, [&marker] { marker = true; }, Qt::QueuedConnection);
            ASSERT_TRUE(plat::test::PumpUntil([&] { return marker; }));
            EXPECT_EQ(c.hidden, main.isHidden());
            form->showNormal();
        }
        std::memset(param, 0, 4);
    });
    Application->SetMainForm(previous);
}

// Every handler a control names is bound; a resize of the stock panel keeps what was typed.
TEST_F(AlertFormSetUp, EveryHandlerIsBound)
{
    const std::vector<std::string> expected = {};
    WithForm([&](TOrderAlertForm* form) {
        form->Edit001->SetText("7");
        form->Edit002->SetText("123");
        form->PanelStock->resize(form->PanelStock->width() + 10, form->PanelStock->height());
        QApplication::sendPostedEvents();
        EXPECT_EQ("7", form->Edit001->Text());
        EXPECT_EQ("123", form->Edit002->Text());
        const std::vector<std::string> unbound = formbuilder::UnboundHandlers(form);
        for (const char* built :
             {"KVSpeedButton4Click", "KVSpeedButton8Click", "Edit001DblClick", "Edit101DblClick", "Edit201DblClick",
              "Edit501DblClick", "KVSpeedButton10Click", "KVSpeedButton9Click", "KVSpeedButton20Click",
              "KVSpeedButton15Click", "ComboBox004Change", "RadioButtonSimpleClick", "RadioButton2MouseDown"})
            EXPECT_EQ(unbound.end(), std::find(unbound.begin(), unbound.end(), built)) << built;
        EXPECT_EQ(expected, unbound);
    });
}

class AlertFormLayoutB : public AlertFormSetUp {
protected:
    std::vector<TSetting> Settings() const override
    {
        return {{"VenderProperty", "FutPanelShowMode", "1"},
                {"VenderProperty", "FutStoreType", "2"},
                {"VenderProperty", "DefaultFutStoreType", "1"},
                {"VenderProperty", "ShowAlertNotice", "1"},
                {"VenderProperty", "TradePadUIStyle", "1"}};
    }
};

TEST_F(AlertFormLayoutB, CompactedPanelBAndTheFilteredLists)
{
    WithForm([](TOrderAlertForm* form) {
        EXPECT_EQ(form->PanelFutureB, form->FutPanel);
        EXPECT_EQ(form->KVSpeedButton7B, form->FHints->SideButtonHooks[2]->Button());
        EXPECT_FALSE(form->SpeedButton1->Visible());
        EXPECT_EQ(form->SpeedButton1->x() + form->SpeedButton1->width(), form->Label22->x());
        EXPECT_EQ(form->Label22->x() + form->Label22->width(), form->Edit101B->x());
        // Only "平倉" is allowed: the default "新倉" is not listed, so the one entry is chosen.
        ASSERT_EQ(1, form->ComboBox104B->ItemCount());
        EXPECT_EQ("平倉", form->ComboBox104B->Text());
        EXPECT_TRUE(form->LabelNotice1->Visible());
        EXPECT_TRUE(form->LabelNotice2->Visible());
        // The compact style pads the captions: two spaces for Tags 0 and 2, one for Tag 3.
        EXPECT_EQ("  證券  ", form->TabSheet1->Caption());
        EXPECT_EQ("  期貨  ", form->TabSheet2->Caption());
        EXPECT_EQ(" 選擇權 ", form->TabSheet3->Caption());
        EXPECT_EQ(form, form->Panel5->parentWidget());
        EXPECT_EQ(form->Panel5, form->PageControl1->parentWidget());
        // The logged-in securities account shows no futures tab of its own.
        form->TabSheet2->SetTabVisible(true);
        form->RefreshTab(2);
        EXPECT_TRUE(form->PanelFutureB->Visible());
        // The price words: market and market-to-limit write the word only; ROD takes the word
        // away and leaves a number.
        form->FPrices->BtnMarketClick(form->BtnMarket);
        EXPECT_EQ("市價", form->Edit102B->Text());
        form->FPrices->BtnMktToLmtClick(form->BtnMktToLmt);
        EXPECT_EQ("範圍市價", form->Edit102B->Text());
        // The stock panel keeps the request's price.
        EXPECT_EQ("600", form->Edit002->Text());
        form->ComboBox101B->SetItemIndex(0);
        form->FPrices->ComboBox101BChange(form->ComboBox101B);
        EXPECT_EQ("", form->Edit102B->Text());
        form->Edit102B->SetText("123");
        form->FPrices->ComboBox101BChange(form->ComboBox101B);
        EXPECT_EQ("123", form->Edit102B->Text());
        EXPECT_FALSE(form->PanelStock->Visible());
        SavePicture(form, "triggerpad-layout-b.png");
    });
}

class AlertFormMode3 : public AlertFormSetUp {
protected:
    std::vector<TSetting> Settings() const override { return {{"VenderProperty", "FutPanelShowMode", "3"}}; }
};

TEST_F(AlertFormMode3, BehavesAsLayoutA)
{
    WithForm([](TOrderAlertForm* form) {
        EXPECT_EQ(form->PanelFutureA, form->FutPanel);
        EXPECT_FALSE(form->SpeedButton1->Visible());
    });
}

} // namespace

} // namespace alertform_test
