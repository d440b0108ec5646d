// The alert-order form's stock price buttons, the stock list's choice, the amount check of a stock
// order, the quote notice's hint lines, the tab strip's exit and the risk consent of an account
// whose authority carries the consent mark, on the real window at the test order server.
#include "modules/triggerpad/tests/triggerpadhost.h"
#include "modules/triggerpad/alertprices.h"
#include "modules/triggerpad/alertsymbols.h"
#include "modules/triggerpad/alertinput.h"

#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include <QtGui/QImage>

#include <string>
#include <vector>

namespace pricebuttons_test {

namespace {

using triggerpadtest::QuoteSymbol;
using HintLine = triggerpad::TAlertInput::THintLine;

// What a quote notice refreshes, by HintType and embedding.
TEST(AlertFormQuoteNotice, HintLinesByHintType)
{
    struct TCase {
        int hintType;
        bool embedded;
        std::vector<HintLine> lines;
    };
    const TCase cases[] = {
        {0, false, {}},
        {0, true, {}},
        {1, false, {HintLine::RiskControl}},
        {1, true, {HintLine::RiskControl}},
        {2, false, {HintLine::Quote}},
        {2, true, {HintLine::Quote}},
        {3, false, {HintLine::Quote}},
        {3, true, {HintLine::RiskDetail, HintLine::Quote}},
        {4, true, {}},
        {5, false, {}},
        {-1, false, {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.lines, triggerpad::TAlertInput::QuoteRelayLines(c.hintType, c.embedded))
            << c.hintType << (c.embedded ? " embedded" : "");
}

class AlertFormStockButtons : public triggerpadtest::TriggerPadHost {
protected:
    // The glyph's colour away from its letter (the bottom-right corner).
    static QColor GlyphFace(TSpeedButton* button)
    {
        const QImage image = button->icon().pixmap(button->iconSize()).toImage();
        return image.isNull() ? QColor() : image.pixelColor(image.width() - 1, image.height() - 1);
    }
};

TEST_F(AlertFormStockButtons, GlyphsWordsAndTheListsChoice)
{
    WithStockForm([](TOrderAlertForm* form) {
        // The normal look, drawn at creation: red, near black, green and the market's amber.
        for (TSpeedButton* button : {form->SpeedButton4, form->SpeedButton5, form->SpeedButton6, form->SpeedButton7})
            EXPECT_EQ(form->Edit001->height(), button->height()) << button->Name();
        EXPECT_EQ(QColor(255, 0, 0), GlyphFace(form->SpeedButton4));
        EXPECT_EQ(QColor(1, 1, 1), GlyphFace(form->SpeedButton5));
        EXPECT_EQ(QColor(0, 128, 0), GlyphFace(form->SpeedButton6));
        EXPECT_EQ(QColor(204, 153, 0), GlyphFace(form->SpeedButton7));
        EXPECT_EQ(form->SpeedButton5->size(), form->SpeedButton4->iconSize());
        EXPECT_EQ(form->SpeedButton4->size(), form->SpeedButton7->iconSize());
        // The fixed-price look greys all four.
        form->FStockPanel->PaintPriceButtons(false);
        for (TSpeedButton* button : {form->SpeedButton4, form->SpeedButton5, form->SpeedButton6, form->SpeedButton7})
            EXPECT_EQ(QColor(128, 128, 128), GlyphFace(button)) << button->Name();
        form->FStockPanel->PaintPriceButtons(true);

        // The test store holds no quote of 2330: the limit buttons and the current price write
        // nothing; the market button writes its word in the regular session.
        form->ComboBox004->SetText("2330");
        form->Edit002->SetText("612");
        form->SpeedButton4->click();
        form->SpeedButton6->click();
        form->SpeedButton5->click();
        EXPECT_EQ("612", form->Edit002->Text());
        ASSERT_EQ("普通", form->ComboBox002->Text());
        form->SpeedButton7->click();
        EXPECT_EQ("市價", form->Edit002->Text());

        // A symbol chosen from the list is loaded and kept in the combo's Tag; once the clear
        // button has been used the choice marks the clearing in progress.
        std::string code;
        ASSERT_TRUE(form->FStockPanel->ResolveStockSymbol(form->ComboBox004, 'C', code));
        void* served = reinterpret_cast<void*>(form->ComboBox004->Tag());
        ASSERT_NE(nullptr, served);
        form->ComboBox004->Clear();
        form->ComboBox004->SetTag(0);
        form->ComboBox004->AddItem("2330 台積電", served);
        form->ComboBox004->SetItemIndex(0);
        form->FStockPanel->ComboBox004Select(form->ComboBox004);
        EXPECT_EQ(served, reinterpret_cast<void*>(form->ComboBox004->Tag()));
        EXPECT_FALSE(form->ClearingItems);
        form->ClearUsed = true;
        form->ComboBox004->SetItemIndex(-1);
        form->FStockPanel->ComboBox004Select(form->ComboBox004);
        EXPECT_TRUE(form->ClearingItems);
        EXPECT_EQ(served, reinterpret_cast<void*>(form->ComboBox004->Tag()));

        // Leaving the tab strip takes the highlight off every other visible tab.
        form->PageControl1->SetActivePageIndex(0);
        ASSERT_TRUE(form->TabSheet7->TabVisible());
        form->TabSheet7->SetTabColor(clRed);
        form->TabSheet1->SetTabColor(clRed);
        form->PageControl1->OnExit(form->PageControl1);
        EXPECT_EQ(clBtnFace, form->TabSheet7->TabColor());
        EXPECT_EQ(clRed, form->TabSheet1->TabColor());
    });
}

// The amount of a regular-session stock order against the order set-up's limit.
struct TAmountCase {
    const char* limit;
    const char* lots;
    const char* price;
    bool allowed;
    const char* shown; // the limit as the message writes it
};

// Printed by its values, so the listed test names stay the same from build to build.
void PrintTo(const TAmountCase& c, std::ostream* os)
{
    *os << c.limit << " " << c.lots << "x" << c.price << (c.allowed ? " allowed" : " refused");
}

class AlertFormAmount : public AlertFormStockButtons, public ::testing::WithParamInterface<TAmountCase> {
protected:
    void WriteRootFiles() override
    {
        // BookKeep answers an item by its place in the list: the items before it too.
        std::string list;
        for (const char* item : {"DefLot", "MaxLot", "DefPrc", "BestBA", "NoEntrustPrompt", "NoDelOrdPrompt",
                                 "BSConvert", "BatchChip", "ClearAfterOrder", "DeleteAllWithoutConfirm"})
            list += std::string("[") + item + "]\nSectType=1\nEnabled=0\n";
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupList.ini", list + "[MaxAmount]\nSectType=1\nEnabled=1\n");
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupItem.ini",
                   std::string("[MaxAmount]\nX=") + GetParam().limit + "\n");
    }
};

TEST_P(AlertFormAmount, AgainstTheLimit)
{
    const TAmountCase& c = GetParam();
    WithStockForm([&](TOrderAlertForm* form) {
        plat::test::MessageBoxRecorder boxes(IDOK);
        std::string code;
        form->ComboBox004->SetText("2330");
        ASSERT_TRUE(form->FStockPanel->ResolveStockSymbol(form->ComboBox004, 'C', code));
        form->Edit001->SetText(c.lots);
        form->Edit002->SetText(c.price);
        EXPECT_EQ(c.allowed,
                  form->FPrices->CheckOrderAmount(form->ComboBox002, form->ComboBox004, form->Edit002, form->Edit001));
        if (c.allowed) {
            EXPECT_EQ(0, boxes.Count());
        } else {
            ASSERT_EQ(1, boxes.Count());
            EXPECT_EQ(std::string("下單金額不可超過 ") + c.shown + " 元！", boxes.Last().text);
            EXPECT_EQ("下單訊息 - 金額錯誤", boxes.Last().caption);
        }
        // Another order message up: nothing shown, still refused.
        if (!c.allowed) {
            boxes.Clear();
            SetErrorShowing(true);
            EXPECT_FALSE(
                form->FPrices->CheckOrderAmount(form->ComboBox002, form->ComboBox004, form->Edit002, form->Edit001));
            EXPECT_EQ(0, boxes.Count());
            SetErrorShowing(false);
        }
        // Only the regular session is checked.
        form->ComboBox002->SetItemIndex(1);
        EXPECT_TRUE(
            form->FPrices->CheckOrderAmount(form->ComboBox002, form->ComboBox004, form->Edit002, form->Edit001));
        form->ComboBox002->SetItemIndex(0);
    });
}

// 2330 trades in lots of 1,000 shares. 499 lots at 9,000 is 4,491,000,000: cut to 32 bits it would
// pass a limit of 1,000,000,000.
INSTANTIATE_TEST_SUITE_P(Limits, AlertFormAmount,
                         ::testing::Values(TAmountCase{"1000000", "2", "600", false, "1,000,000"},
                                           TAmountCase{"1000000", "2", "500", false, "1,000,000"},
                                           TAmountCase{"1000000", "1", "999", true, ""},
                                           TAmountCase{"1000000000", "499", "9000", false, "1,000,000,000"},
                                           TAmountCase{"0", "499", "9000", true, ""},
                                           TAmountCase{"1000000", "x", "600", false, "1,000,000"}));

// An account whose authority mask carries the consent mark 0x800 defines alert orders; another
// mark does not open the gate.
struct TMaskCase {
    int authority;
    bool blocked;
};

void PrintTo(const TMaskCase& c, std::ostream* os)
{
    *os << c.authority << (c.blocked ? " blocked" : " open");
}

class AlertFormConsentMask : public AlertFormStockButtons, public ::testing::WithParamInterface<TMaskCase> {
protected:
    bool ConsentForAll() const override { return false; }
    int LoginAuthority() const override { return GetParam().authority; }
};

TEST_P(AlertFormConsentMask, TheGateReadsTheMark)
{
    plat::test::MessageBoxRecorder boxes(IDOK);
    records::TQuoteSymbolRecord symbol = QuoteSymbol(1, 0, "2330");
    records::TriggerOrderRequest request = StockRequest();
    ASSERT_TRUE(Prepare(&symbol, request, [&](TOrderAlertForm* form) {
        // Once the form has taken the request (its price is on the stock panel).
        plat::test::PumpUntil([form] { return form->Edit002->Text() == "600"; }, 3000);
        EXPECT_EQ(GetParam().blocked, form->NeedsRiskConsent());
        EXPECT_EQ(GetParam().blocked, form->LabelDisabledOrder->Visible());
        EXPECT_EQ(!GetParam().blocked, form->PanelButton->Visible());
        form->ComboBox004->SetText("2330");
        form->Edit001->SetText("1");
        form->Edit002->SetText("610");
        form->BtnOrder->Click();
        if (form->ModalResult() == 0)
            form->Close();
    }));
    ASSERT_EQ(1, Log.calls);
    EXPECT_EQ(GetParam().blocked ? records::TriggerOrderRemoved : records::TriggerOrderDefined, Log.result)
        << boxes.Last().text;
}

INSTANTIATE_TEST_SUITE_P(Masks, AlertFormConsentMask,
                         ::testing::Values(TMaskCase{0x800, false}, TMaskCase{0x820, false}, TMaskCase{0x20, true}));

} // namespace

} // namespace pricebuttons_test
