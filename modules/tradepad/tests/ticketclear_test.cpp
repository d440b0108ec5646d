// The clear after an order sent through the real confirmation ticket (TicketKit) against the
// loopback order server: a declined ticket sends nothing and leaves the panel as typed; a ticket
// confirmed with F12 sends the order once and then clears the stock panel by its mask.
#include "modules/tradepad/tests/orderpadhost.h"
#include "modules/tradepad/orderformaccounts.h"

#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/updown.h"
#include "testsupport/testkit.h"
#include "modules/tradepad/panelclear.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <string>

namespace ticketclear_test {

namespace {

using plat::test::PumpUntil;

class TradePadTicketClear : public padtest::OrderPadHost {
protected:
    void LogIn() override { LogInAccount('T', "1111111"); }

    void BeforeOrderLink() override
    {
        // Items are found by their place in the list: every item up to the clear is listed.
        std::string list;
        for (const char* key : {"DefLot", "MaxLot", "DefPrc", "BestBA", "NoEntrustPrompt", "NoDelOrdPrompt",
                                "BSConvert", "BatchChip", "ClearAfterOrder"}) {
            const std::string name = key;
            const bool on = name == "DefLot" || name == "ClearAfterOrder";
            list += "[" + name + "]\nSectType=1\nEnabled=" + (on ? "1" : "0") + "\n";
        }
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupList.ini", list);
        // The symbol, the quantity and the price go after a stock order.
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupItem.ini", "[DefLot]\nC=1\n[ClearAfterOrder]\nSTOCK=7\n");
        ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/TicketKit.so"));
    }

    // Answers the next confirmation ticket once it is up, inside its modal loop: F12 confirms,
    // its second button declines.
    void AnswerTicket(bool confirm)
    {
        answered_ = false;
        QTimer::singleShot(0, [this, confirm] {
            QWidget* ticket = nullptr;
            ASSERT_TRUE(PumpUntil([&] {
                for (QWidget* window : QApplication::topLevelWidgets())
                    if (window != Form && window->isVisible() && window->findChild<QPushButton*>("BitBtn1"))
                        ticket = window;
                return ticket != nullptr;
            }));
            caption_ = ticket->windowTitle().toStdString();
            answered_ = true;
            if (confirm)
                QTest::keyClick(ticket, Qt::Key_F12);
            else
                QTest::mouseClick(ticket->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
        });
    }

    // What a person types into the stock panel.
    static void TypeStockOrder(TTAccountForm* form, const char* symbol, const char* lots, const char* price)
    {
        QLineEdit* symbolEdit = form->ComboBox004->lineEdit();
        symbolEdit->setFocus();
        symbolEdit->clear();
        QTest::keyClicks(symbolEdit, symbol);
        QTest::keyClick(symbolEdit, Qt::Key_Tab);
        form->Edit001->setFocus();
        form->Edit001->selectAll();
        QTest::keyClicks(form->Edit001, lots);
        form->Edit002->setFocus();
        form->Edit002->selectAll();
        QTest::keyClicks(form->Edit002, price);
    }

    bool answered_ = false;
    std::string caption_;
};

TEST_F(TradePadTicketClear, OnlyAConfirmedTicketsOrderClearsThePanelByItsMask)
{
    TTAccountForm* form = Open(true);
    padtest::EnablePanels(form);
    form->FAccounts->ReloadAccountLists();
    ASSERT_GT(form->ComboBox1->ItemCount(), 0);
    form->ComboBox1->SetItemIndex(0);
    form->FAccounts->ComboBox1Change(form->ComboBox1);
    form->PageControl1->SetActivePage(form->TabSheet1);
    form->FTabPages->PageControl1Change(form->PageControl1);
    form->Show();
    form->activateWindow();
    ASSERT_TRUE(PumpUntil([form] { return QApplication::activeWindow() == form; }));
    ASSERT_TRUE(form->OrderSetup.ShowTicket);
    ASSERT_TRUE(form->OrderSetup.ClearAfterOrderOn);
    // The order password was given before.
    form->PasswordConfirmed = true;

    TypeStockOrder(form, "2330", "2", "600");
    ASSERT_NE(form->ComboBox004->Tag(), 0) << form->ComboBox004->Text();
    const std::string typed = form->ComboBox004->Text();

    // Declined: nothing leaves and the panel stays as typed.
    AnswerTicket(false);
    QTest::mouseClick(form->BtnOrder, Qt::LeftButton);
    ASSERT_TRUE(answered_) << "the ticket was shown";
    EXPECT_EQ(form->ComboBox004->Text(), typed);
    EXPECT_NE(form->ComboBox004->Tag(), 0);
    EXPECT_EQ(form->Edit001->Text(), "2");
    EXPECT_EQ(form->Edit002->Text(), "600");

    // Confirmed with F12: the order goes, then the panel is cleared by the stock mask 7.
    AnswerTicket(true);
    QTest::mouseClick(form->BtnOrder, Qt::LeftButton);
    ASSERT_TRUE(answered_);
    ASSERT_TRUE(PumpUntil([&] { return !server_.NewOrders("2330").empty(); }));
    const auto orders = server_.NewOrders("2330");
    ASSERT_EQ(orders.size(), 1u) << "the declined ticket's order never left";
    EXPECT_EQ(orders[0].at(14), "2000");
    EXPECT_EQ(form->ComboBox004->Text(), "");
    EXPECT_EQ(form->ComboBox004->Tag(), 0);
    EXPECT_EQ(form->Edit001->Text(), "1") << "the session's default lot";
    EXPECT_EQ(form->UpDown001->Position(), 1);
    EXPECT_EQ(form->Edit002->Text(), "");
    EXPECT_FALSE(form->FPanelClear->FClearing);
    EXPECT_FALSE(form->FPanelClear->FKeepQuantityOnce);
}

} // namespace

} // namespace ticketclear_test
