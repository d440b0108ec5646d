// The alert form's messages and moves on the real window: an account chosen by the host (1049),
// the caption told to a recording owner form (1067), a linked window's symbol that the quote
// store does not know (1032), the next product tab, the switch to the options tab, the second
// futures layout's separator and order kinds, the owner-drawn items and the stock hint lines.
#include "modules/triggerpad/alertaccounts.h"
#include "modules/tradepad/shared/futurespanel.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/triggerpad/alertmessages.h"
#include "modules/triggerpad/alertsides.h"
#include "modules/triggerpad/tests/triggerpadhost.h"

#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QWindow>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include <string>
#include <vector>

namespace messages_test {

namespace {

// An owner form that keeps the caption texts it is sent.
class TCaptionRecorder : public TForm {
public:
    std::vector<std::string> captions;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_ORDERFORMCAPTION) {
            captions.emplace_back(reinterpret_cast<const char*>(lParam));
            return 0;
        }
        return TForm::WndProc(msg, wParam, lParam);
    }
};

using AlertFormMessages = triggerpadtest::TriggerPadHost;

TEST_F(AlertFormMessages, AHostsAccountChoiceAndTheOwnersCaption)
{
    WithStockForm([&](TOrderAlertForm* form) {
        // 1049 for a pair the list does not hold: the account stays, the page changes.
        form->TabSheet2->SetTabVisible(true);
        records::AccountPairRecord unknown{};
        TOrderFormAccountChoice choice{3, &unknown};
        void* selected = form->ComboBoxAccount->SelectedObject();
        ASSERT_NE(nullptr, selected);
        form->Perform(WM_ORDERFORMSELECTACCOUNT, 0, reinterpret_cast<LPARAM>(&choice));
        EXPECT_EQ(2, form->PageControl1->ActivePageIndex());
        EXPECT_EQ(selected, form->ComboBoxAccount->SelectedObject());
        EXPECT_EQ(0, triggerpad::TAlertMessages::TabIndexForKind(9));
        EXPECT_EQ(6, triggerpad::TAlertMessages::TabIndexForKind(6));

        // The caption: only embedded and for the active page; the account and " : ", then the
        // tab's symbol.
        TCaptionRecorder owner;
        form->OwnerForm = &owner;
        const std::string account = form->ComboBoxAccount->Text();
        ASSERT_FALSE(account.empty());
        form->PageControl1->SetActivePage(form->TabSheet7);
        form->FMessages->OwnerCaption.NotifyOwnerCaption(6);
        EXPECT_TRUE(owner.captions.empty()) << "not embedded";
        form->ChildStatus = 4;
        form->FMessages->OwnerCaption.NotifyOwnerCaption(0);
        EXPECT_TRUE(owner.captions.empty()) << "not the active page";
        form->FMessages->OwnerCaption.NotifyOwnerCaption(6);
        ASSERT_EQ(1u, owner.captions.size());
        EXPECT_EQ(account + " : ", owner.captions.back());
        // The foreign tab without a contract sends an empty caption.
        form->TabSheet4->SetTabVisible(true);
        form->PageControl1->SetActivePage(form->TabSheet4);
        form->FMessages->OwnerCaption.NotifyOwnerCaption(4);
        ASSERT_EQ(2u, owner.captions.size());
        EXPECT_EQ("", owner.captions.back());
        // The stock tab without a resolved symbol: no request record is left.
        form->PageControl1->SetActivePage(form->TabSheet1);
        form->ComboBox004->SetTag(0);
        form->FMessages->OwnerCaption.NotifyOwnerCaption(0);
        ASSERT_EQ(3u, owner.captions.size());
        EXPECT_EQ(account + " : ", owner.captions.back());
        EXPECT_EQ(nullptr, form->RequestSymbol);
        // Without an owner form nothing is sent.
        form->OwnerForm = nullptr;
        form->PageControl1->SetActivePage(form->TabSheet7);
        form->FMessages->OwnerCaption.NotifyOwnerCaption(6);
        EXPECT_EQ(3u, owner.captions.size());
        form->ChildStatus = 0;
    });
}

TEST_F(AlertFormMessages, ALinkedSymbolTheQuoteStoreDoesNotKnow)
{
    WithStockForm([&](TOrderAlertForm* form) {
        const std::string price = form->Edit002->Text();
        records::TQuoteSymbolRecord* request = form->RequestSymbol;
        TOrderFormSymbolMessage record{};
        records::TSymbolKey key{};
        key.exc = 1;
        records::PutField(key.sno, "9999");
        std::memcpy(record.Key, &key, sizeof key);
        record.Valid = 1;
        EXPECT_FALSE(form->FSides->SideAndPrice.ApplySymbolFromMessage(record));
        form->Perform(WM_ORDERFORMSYMBOL, 0, reinterpret_cast<LPARAM>(&record));
        EXPECT_EQ(price, form->Edit002->Text());
        EXPECT_EQ(request, form->RequestSymbol);
        // A key whose code fills its whole field is read within the field.
        std::memset(record.Key + 4, '9', 20);
        EXPECT_FALSE(form->FSides->SideAndPrice.ApplySymbolFromMessage(record));
    });
}

TEST_F(AlertFormMessages, TheNextTabAndTheOptionsTab)
{
    WithStockForm([&](TOrderAlertForm* form) {
        form->PageControl1->SetActivePage(form->TabSheet1);
        form->TabSheet7->SetTabVisible(false);
        form->FMessages->TabWalk.SelectNextTab();
        EXPECT_EQ(form->TabSheet1, form->PageControl1->ActivePage()) << "the only tab shown";

        form->TabSheet2->SetTabVisible(true);
        form->TabSheet7->SetTabVisible(true);
        const std::vector<TTabSheetes*> ring = {form->TabSheet2, form->TabSheet7, form->TabSheet1};
        TTabSheetes* previous = form->TabSheet1;
        for (TTabSheetes* next : ring) {
            form->FMessages->TabWalk.SelectNextTab();
            EXPECT_EQ(next, form->PageControl1->ActivePage()) << next->Caption();
            EXPECT_EQ(TOrderAlertForm::ActiveTabColor, next->TabColor());
            EXPECT_EQ(clBtnFace, previous->TabColor());
            previous = next;
        }

        // The container's switch: to the options page once, the flag cleared either way.
        form->TabSheet3->SetTabVisible(true);
        form->PageControl1->SetActivePage(form->TabSheet2);
        form->FOptionPanel->SwitchToOptionPending = true;
        form->FOptionPanel->SwitchToOptionTab();
        EXPECT_EQ(3, form->PageControl1->ActivePageIndex());
        EXPECT_FALSE(form->FOptionPanel->SwitchToOptionPending);
        form->FOptionPanel->SwitchToOptionPending = true;
        form->FOptionPanel->SwitchToOptionTab();
        EXPECT_EQ(3, form->PageControl1->ActivePageIndex());
        EXPECT_FALSE(form->FOptionPanel->SwitchToOptionPending);
    });
}

TEST_F(AlertFormMessages, AnEmbeddedFormFitsItsButtonsBesideThePanel)
{
    WithStockForm([&](TOrderAlertForm* form) {
        const QRect before = form->PanelButton->geometry();
        form->FMessages->MDIChildResize(form);
        EXPECT_EQ(before, form->PanelButton->geometry()) << "not embedded";
        form->ChildStatus = 4;
        form->PageControl1->SetActivePage(form->TabSheet1);
        form->FMessages->MDIChildResize(form);
        EXPECT_EQ(form->PanelStock->x() + form->PanelStock->width(), form->PanelButton->x());
        EXPECT_EQ(form->width() - form->PanelStock->width(), form->PanelButton->width());
        form->ChildStatus = 0;
    });
}

// Paints one item of combo the way the list paints it and tells whether any pixel is red.
bool PaintsRed(TOrderAlertForm* form, TComboBox* combo, int index, unsigned state = 0)
{
    QImage image(160, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    form->ComboBox102B->OnDrawItem(combo, painter, index, QRect(0, 0, 160, 20), state);
    painter.end();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                return true;
        }
    return false;
}

class AlertFormSecondFuturesLayout : public triggerpadtest::TriggerPadHost {
protected:
    void StoreSettings() override { Store("VenderProperty", "FutPanelShowMode", "2"); }
};

TEST_F(AlertFormSecondFuturesLayout, TheStockFuturesSeparatorAndTheSpreadPriceLabel)
{
    WithStockForm([&](TOrderAlertForm* form) {
        records::ProductRecord index{}, stockFutures{};
        index.Key.exc = stockFutures.Key.exc = 2;
        index.Key.sexc = 2;
        stockFutures.Key.sexc = 6;
        records::PutField(index.Name, "TXF");
        records::PutField(stockFutures.Name, "CDF");
        form->ComboBox102B->Clear();
        orderpanels::FillFuturesProducts({&index, &stockFutures}, form->ComboBox102B,
                                         triggerpad::TAlertMessages::FuturesSeparator);
        ASSERT_EQ(3, form->ComboBox102B->ItemCount());
        EXPECT_EQ("=股票期貨=", form->ComboBox102B->ItemText(1));
        EXPECT_EQ(nullptr, form->ComboBox102B->ItemObject(1));
        EXPECT_TRUE(PaintsRed(form, form->ComboBox102B, 1));
        EXPECT_FALSE(PaintsRed(form, form->ComboBox102B, 0));
        EXPECT_FALSE(PaintsRed(form, form->ComboBox102B, 2, odSelected));

        form->Edit101B->SetText("7");
        form->ComboBox102B->SetItemIndex(1);
        form->FFuturesPanel->ComboBox102BChange(form->ComboBox102B);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 form->ComboBox105B, form->ComboBox103, form->ComboBox104B, form->ComboBox101B, form->Edit101B,
                 form->Edit102B, form->KVSpeedButton7B, form->KVSpeedButton8B})
            EXPECT_FALSE(control->isEnabledTo(control->parentWidget())) << control->objectName().toStdString();
        form->ComboBox102B->SetItemIndex(2);
        form->FFuturesPanel->ComboBox102BChange(form->ComboBox102B);
        EXPECT_TRUE(form->ComboBox103->isEnabledTo(form->PanelFutureB));
        EXPECT_TRUE(form->KVSpeedButton8B->isEnabledTo(form->PanelFutureB));

        ASSERT_EQ(2, form->ComboBox105B->ItemCount());
        form->ComboBox105B->SetItemIndex(1);
        form->FMessages->ComboBox105BChange(form->ComboBox105B);
        EXPECT_EQ("差/和", form->Label21->Caption());
        form->ComboBox105B->SetItemIndex(0);
        form->FMessages->ComboBox105BChange(form->ComboBox105B);
        EXPECT_EQ("價位", form->Label21->Caption());
    });
}

// The stock hint lines with the risk data of 2330 the order server sends: the notes of the cash
// method and one alarm term.
class AlertFormStockHints : public triggerpadtest::TriggerPadHost {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TriggerPadHost::SetUp());
        ASSERT_NO_FATAL_FAILURE(PushList(2, 18,
                                         {{{500, "3"}, {488, "497@" + Notes()}},
                                          {{500, "1"}, {488, "1@" + plat::Utf8ToCp950("量大|0:0:100:<:6|c|h")}},
                                          {{500, "4"}, {488, "1:0:2330@100:5"}}}));
        ASSERT_NO_FATAL_FAILURE(
            Download(1, 0, {{{13, "2330"}, {53, plat::Utf8ToCp950("台積電")}, {189, "1000"}, {520, "1"}}}));
        Store("Property", "HintType", "4");
    }
    // The notes in the order server's code page, joined by "|".
    virtual std::string Notes() const { return plat::Utf8ToCp950("注意一|注意二"); }

    void WriteRiskSetup(int enabled)
    {
        const std::string text = "[Risk]\nEnabled=" + std::to_string(enabled) + "\nMarginPiece=0\nShortPiece=0\n";
        Root.Write("CommonLib/OrderInitialSetup/RiskCtrlList_D.ini", text);
        Root.Write("CommonLib/OrderInitialSetup/RiskCtrlList.ini", text);
    }
    static void PutSymbol(TOrderAlertForm* form)
    {
        records::TSymbolKey key{};
        key.exc = 1;
        records::PutField(key.sno, "2330");
        records::SymbolRecord* symbol = brokerlink::FindOrderSymbol(&key);
        ASSERT_NE(nullptr, symbol);
        form->ComboBox004->SetText("2330 台積電");
        form->ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    }
};

TEST_F(AlertFormStockHints, TheNotesAndTheRiskPrompt)
{
    plat::test::MessageBoxRecorder boxes(IDNO);
    WithStockForm([&](TOrderAlertForm* form) {
        ASSERT_EQ("現股", form->ComboBox003->Text());
        ASSERT_NO_FATAL_FAILURE(PutSymbol(form));
        form->PanelOrder->setEnabled(true);
        form->PanelStock->setEnabled(true);
        // The term switched off: the notes only, no question.
        WriteRiskSetup(0);
        form->FHints->StockHints.RefreshStockHint(true);
        EXPECT_EQ("  注意一    注意二  ", form->HintLabel->Caption());
        EXPECT_TRUE(form->HintLabel->isVisibleTo(form->HintLabel->parentWidget()));
        EXPECT_EQ(0, boxes.Count());
        EXPECT_FALSE(form->FHints->RiskPromptShown());

        // Switched on: the question names the term; No puts the focus back on the symbol.
        WriteRiskSetup(1);
        form->Edit001->SetFocus();
        form->FHints->StockHints.RefreshStockHint(true);
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ("該商品【停資】，是否確認下單？", boxes.Last().text);
        EXPECT_EQ("下單警示通知", boxes.Last().caption);
        EXPECT_TRUE(form->FHints->RiskPromptShown());
        EXPECT_EQ(form->ComboBox004, form->focusWidget());
        EXPECT_NE(0, form->ComboBox004->Tag());
        EXPECT_TRUE(form->grab().toImage().save(QCoreApplication::applicationDirPath() + "/triggerpad-stock-hint.png"));
        // Yes goes on to the quantity.
        boxes.AnswerNext({IDYES});
        form->FHints->StockHints.RefreshStockHint(true);
        EXPECT_EQ(2, boxes.Count());
        EXPECT_EQ(form->Edit001, form->focusWidget());
        // Without a prompt the line is refreshed and nothing is asked.
        form->FHints->StockHints.RefreshStockHint(false);
        EXPECT_EQ(2, boxes.Count());
        boxes.Clear();

        // The lines are cleared only without a symbol, unless forced.
        EXPECT_FALSE(form->FHints->StockHints.ClearStockHints(false));
        EXPECT_EQ("  注意一    注意二  ", form->HintLabel->Caption());
        EXPECT_TRUE(form->FHints->StockHints.ClearStockHints(true));
        EXPECT_EQ("", form->HintLabel->Caption());
        EXPECT_EQ(" 買價:--  賣價:--  成交價:--  時間:--:--:--", form->LabelReferencePrice->Caption());
        // The order link's notice that the hints changed reads the notes again, asking nothing.
        form->FAccounts->OnReferenceNotice(WPARAM(2) << 16, -1);
        EXPECT_EQ("  注意一    注意二  ", form->HintLabel->Caption());
        EXPECT_EQ(0, boxes.Count());
    });
    EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
}

// The question as the user sees it: the real box over the form, pictured, then answered No.
TEST_F(AlertFormStockHints, TheRiskPromptOverTheForm)
{
    WithStockForm([&](TOrderAlertForm* form) {
        ASSERT_NO_FATAL_FAILURE(PutSymbol(form));
        form->PanelOrder->setEnabled(true);
        form->PanelStock->setEnabled(true);
        WriteRiskSetup(1);
        const plat::MessageBoxAnswerer before = plat::SetMessageBoxAnswerer({});
        bool pictured = false;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(plat::test::PumpUntil([] { return plat::OpenMessageBoxes().size() == 1; }));
            const plat::MessageBoxInfo box = plat::OpenMessageBoxes().front();
            EXPECT_EQ("下單警示通知", box.caption);
            // The form with its hint line and the box in front of it, once the box is painted,
            // drawn on white where they stand (the offscreen screen's own pixels outside the
            // windows are left over from earlier cases).
            QWidget* shown = nullptr;
            plat::test::PumpUntil(
                [&] {
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (w->isVisible() && w->windowTitle() == QString::fromStdString(box.caption))
                            shown = w;
                    return shown && shown->windowHandle() && shown->windowHandle()->isExposed();
                },
                3000);
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            ASSERT_TRUE(shown);
            QWidget* window = form->window();
            const QRect formArea(window->mapToGlobal(QPoint(0, 0)), window->size());
            const QRect boxArea(shown->mapToGlobal(QPoint(0, 0)), shown->size());
            const QRect area = formArea.united(boxArea);
            QPixmap picture(area.size());
            picture.fill(Qt::white);
            {
                QPainter painter(&picture);
                painter.drawPixmap(formArea.topLeft() - area.topLeft(), window->grab());
                painter.drawPixmap(boxArea.topLeft() - area.topLeft(), shown->grab());
            }
            picture.save(QCoreApplication::applicationDirPath() + "/triggerpad-risk-prompt.png");
            pictured = true;
            plat::CloseMessageBox(box.id, IDNO);
        });
        form->FHints->StockHints.RefreshStockHint(true);
        plat::SetMessageBoxAnswerer(before);
        EXPECT_TRUE(pictured);
        EXPECT_EQ(form->ComboBox004, form->focusWidget());
    });
}

// Notes longer than the line holds are cut on a character boundary.
class AlertFormLongStockHints : public AlertFormStockHints {
protected:
    std::string Notes() const override
    {
        std::string notes;
        for (int i = 0; i < 40; ++i)
            notes += (i ? "|" : "") + plat::Utf8ToCp950("注意事項注意事項");
        return notes;
    }
};

TEST_F(AlertFormLongStockHints, TheLineIsCutOnACharacterBoundary)
{
    WithStockForm([&](TOrderAlertForm* form) {
        ASSERT_NO_FATAL_FAILURE(PutSymbol(form));
        WriteRiskSetup(0);
        form->FHints->StockHints.RefreshStockHint(false);
        const std::string line = plat::Utf8ToCp950(form->HintLabel->Caption());
        EXPECT_LE(line.size(), 259u);
        EXPECT_GE(line.size(), 250u);
        // Fourteen whole notes, then as many whole characters of the next as fit.
        EXPECT_EQ(plat::Cp950ToUtf8(line), form->HintLabel->Caption());
        EXPECT_EQ("注意事", form->HintLabel->Caption().substr(form->HintLabel->Caption().size() - 9));
    });
}

} // namespace

} // namespace messages_test
