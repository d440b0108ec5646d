// The modify/delete dialog of one order with a stop or touch part, as CreateModDelOrderForm routes
// a report-mode request to it, for report nodes of the loopback order server's reports.
#include "order/ticketkit/tests/moddelhost.h"

#include "order/ticketkit/formchangeorderofstock.h"
#include "order/ticketkit/formmoddelentrust.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/records/ticketrequests.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"

#include <QtTest/QTest>

#include <memory>

namespace moddelentrust_test {

namespace {

class TicketKitModDelEntrust : public tickettest::ModDelHost {
protected:
    void SetUp() override
    {
        ModDelHost::SetUp();
        if (HasFatalFailure())
            return;
        Registered = reinterpret_cast<TFormModDelEntrust**>(GetProcAddress(Kit, "_FormModDelEntrust"));
        ASSERT_TRUE(Registered);
    }

    std::int32_t Show(records::TModDelRequest& request, const std::function<void(TFormModDelEntrust*)>& act)
    {
        return tickettest::RunModDelDialog(CreateModDel, Registered, request, 0, act);
    }

    // A request with a stop part whose price may be re-entered: the one-order dialog's.
    records::TModDelRequest Request(records::ReportEntry* node, TOrderForm& ticket, char function)
    {
        ticket.AssignFromEntrust(node->Main);
        records::TModDelRequest r{};
        r.FunctionCode = function;
        r.Report = node;
        r.HasStopPart = 1;
        r.ReenterAllowed = 1;
        r.Ticket = &ticket;
        return r;
    }
    void Setting(const char* section, const char* key, const char* value)
    {
        TSectionTable* table = nullptr;
        TableOf(1, &table);
        ASSERT_NE(nullptr, table);
        SetText(section, key, value, table);
    }

    TFormModDelEntrust** Registered = nullptr;
};

// A delete of 3 lots cancels 3000 shares.
TEST_F(TicketKitModDelEntrust, DeleteCancelsTheRemainderInShares)
{
    records::ReportEntry* node = Working("S0001", "2330", "C", "3000", "600");
    ASSERT_NE(nullptr, node);
    TOrderForm ticket;
    records::TModDelRequest r = Request(node, ticket, 'D');
    EXPECT_EQ(1, Show(r, [](TFormModDelEntrust* d) {
                  EXPECT_EQ(3, d->Remaining());
                  EXPECT_EQ(std::string("刪單"), d->Caption());
                  EXPECT_FALSE(d->ModQtyRBtn->isEnabled());
                  d->BitBtn1->Click();
              }));
    EXPECT_EQ(3000, ticket.CancelQty);
    EXPECT_EQ(0, ticket.OrderQty);
}

// Cuts out of range are refused with the edit restored; an untouched price change is refused;
// a cut of 1 lot is taken in shares.
TEST_F(TicketKitModDelEntrust, QuantityAndUnchangedPriceRefusals)
{
    records::ReportEntry* node = Working("S0002", "2330", "C", "3000", "600");
    ASSERT_NE(nullptr, node);
    TOrderForm ticket;
    records::TModDelRequest r = Request(node, ticket, 'C');
    EXPECT_EQ(1, Show(r, [&](TFormModDelEntrust* d) {
                  EXPECT_TRUE(d->PriceMode()) << "a stock order may change its price";
                  modulewindows::Shot(d, "ticketkit_moddelentrust.png");
                  Boxes.clear();
                  d->BitBtn1->Click();
                  EXPECT_EQ(std::vector<std::string>{"價格與委託條件均未變更，無須改單。"}, Boxes);
                  d->ModQtyRBtn->click();
                  EXPECT_FALSE(d->PriceMode());
                  for (const char* cut : {"0", "4", "ab"}) {
                      Boxes.clear();
                      d->EditQty->SetText(cut);
                      d->BitBtn1->Click();
                      EXPECT_EQ(std::vector<std::string>{"數量超出可改範圍。"}, Boxes) << cut;
                      EXPECT_EQ("3", d->EditQty->Text()) << cut;
                  }
                  d->EditQty->SetText("1");
                  d->BitBtn1->Click();
              }));
    EXPECT_EQ(1000, ticket.CancelQty);
    EXPECT_EQ(2000, ticket.OrderQty);
    EXPECT_EQ('N', ticket.PriceChangeFlag);
}

// An odd-lot price change with re-entry becomes a delete; BookKeep queues a copy of the ticket.
TEST_F(TicketKitModDelEntrust, OddLotPriceChangeIsDeletedAndReentered)
{
    Setting("Property", "EnableChangeBitsOrderPrice", "1");
    records::ReportEntry* node = Working("S0003", "2330", "D", "300", "600");
    ASSERT_NE(nullptr, node);
    auto* ticket = new TOrderForm();
    records::TModDelRequest r = Request(node, *ticket, 'C');
    EXPECT_EQ(1, Show(r, [](TFormModDelEntrust* d) {
                  EXPECT_TRUE(d->PriceMode());
                  d->EditPrice->SetText("610");
                  d->BitBtn1->Click();
              }));
    EXPECT_EQ('D', r.FunctionCode);
    EXPECT_EQ(1, r.Reentered);
    EXPECT_EQ(300, ticket->CancelQty);
    TOrderForm* queued = bookkeep::GetOrdFormObj(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(node)));
    ASSERT_NE(nullptr, queued);
    EXPECT_NE(ticket, queued);
    delete ticket;
    EXPECT_EQ(300, queued->OrderQty);
}

// The time-in-force choices: an option whose compound code has a strategy digit is offered no
// ROD, a partly filled order no FOK.
TEST_F(TicketKitModDelEntrust, TimeInForceChoices)
{
    records::ReportEntry* option = Working("S0004", "TXO10000C4", "O", "2", "100");
    records::ReportEntry* filled = Working("S0005", "TXFC4", "T", "3", "17000", "1");
    ASSERT_TRUE(option && filled);
    struct TCase {
        records::ReportEntry* node;
        const char* compound;
        std::vector<std::string> offered;
    } const cases[] = {{option, "I0   01001", {"IOC立刻成交否則取消", "FOK全部成交否則取消"}},
                       {filled, "", {"ROD當盤有效", "IOC立刻成交否則取消"}}};
    for (const TCase& c : cases) {
        TOrderForm ticket;
        records::TModDelRequest r = Request(c.node, ticket, 'C');
        ticket.CompoundCode = records::CodePageText(c.compound);
        EXPECT_EQ(2, Show(r, [&](TFormModDelEntrust* d) {
                      std::vector<std::string> offered;
                      for (int i = 0; i < d->ComboBoxTrustType->ItemCount(); ++i)
                          offered.push_back(d->ComboBoxTrustType->itemText(i).toStdString());
                      EXPECT_EQ(c.offered, offered) << c.compound;
                      QTest::keyClick(d, Qt::Key_Escape);
                  }));
    }
}

// A spread's new price marks the sign in its compound code's tenth character ('1' at or above
// zero). The loopback server's spread lies on a sub-exchange whose prices the check keeps above
// zero, so the negative side is not reached here.
TEST_F(TicketKitModDelEntrust, SpreadPriceMarksItsSign)
{
    records::ReportEntry* node = Working("S0006", "TXFB4/C4", "T", "1", "30", nullptr, "5");
    ASSERT_NE(nullptr, node);
    TOrderForm ticket;
    records::TModDelRequest r = Request(node, ticket, 'C');
    ticket.CompoundCode = records::CodePageText("I0   00012");
    EXPECT_EQ(1,
              Show(r,
                   [&](TFormModDelEntrust* d) {
                       d->EditPrice->SetText("35");
                       d->BitBtn1->Click();
                       QTimer::singleShot(0, d, [d] { d->BitBtn2->Click(); });
                   }))
        << (Boxes.empty() ? std::string() : Boxes.front());
    ASSERT_EQ(10u, ticket.CompoundCode.bytes.size());
    EXPECT_EQ('1', ticket.CompoundCode.bytes[9]);
    EXPECT_EQ('Y', ticket.PriceChangeFlag);
    EXPECT_EQ(0, ticket.CancelQty);
    EXPECT_EQ("35", std::string(r.NewPrice).substr(std::string(r.NewPrice).find_first_not_of(' ')));
}

// The export's routing by mode, function, product class and the request's bytes, seen by the
// form that opens.
TEST_F(TicketKitModDelEntrust, RoutingOfCreateModDelOrderForm)
{
    records::ReportEntry* stock = Working("R0001", "2330", "C", "3000", "600");
    records::ReportEntry* option = Working("R0002", "TXO10000C4", "O", "2", "100");
    ASSERT_TRUE(stock && option);
    struct TCase {
        records::ReportEntry* node;
        char function;
        BYTE mode;
        std::uint8_t stop;
        std::uint8_t reenter;
        const char* recoverOrderOfStock;
        const char* form;
    } const cases[] = {
        {stock, 'C', 1, 1, 1, "0", "FormModDelOrder"}, // mode 1 always
        {stock, 'C', 0, 1, 1, "0", "FormModDelEntrust"}, {stock, 'C', 0, 1, 1, "2", "FormChangeOrderOfStock"},
        {stock, 'C', 1, 1, 1, "2", "FormModDelOrder"},   {stock, 'C', 0, 0, 1, "0", "FormModDelOrder"},
        {option, 'D', 0, 1, 0, "0", "FormModDelOrder"},  {option, 'C', 0, 1, 0, "0", "FormModDelEntrust"},
    };
    for (const TCase& c : cases) {
        Setting("Property", "RecoverOrderOfStock", c.recoverOrderOfStock);
        TOrderForm ticket;
        ticket.AssignFromEntrust(c.node->Main);
        records::TModDelRequest r{};
        r.FunctionCode = c.function;
        r.Report = c.node;
        r.TradeUnit = 1000;
        r.HasStopPart = c.stop;
        r.ReenterAllowed = c.reenter;
        r.Ticket = &ticket;
        std::string opened;
        QTimer::singleShot(0, [&] {
            TForm* form = nullptr;
            ASSERT_TRUE(plat::test::PumpUntil([&] {
                for (const char* name : {"FormModDelOrder", "FormModDelEntrust", "FormChangeOrderOfStock"})
                    if (TForm* f = modulewindows::FindForm(name))
                        form = f;
                return form != nullptr;
            }));
            ASSERT_TRUE(plat::test::PumpUntil([&] { return form->isVisible(); }));
            opened = form->objectName().toStdString();
            QTest::keyClick(form, Qt::Key_Escape);
        });
        EXPECT_EQ(2, CreateModDel(nullptr, &r, c.mode)) << c.form;
        EXPECT_EQ(c.form, opened) << c.function << " mode " << int(c.mode) << " stop " << int(c.stop);
        EXPECT_TRUE(plat::test::PumpUntil([&] {
            return !modulewindows::FindForm("FormModDelOrder") && !modulewindows::FindForm("FormModDelEntrust") &&
                !modulewindows::FindForm("FormChangeOrderOfStock");
        }));
    }
}

// The stock change form, opened for a report-mode stock change when RecoverOrderOfStock asks for
// it: 1 opens on the quantity cut, 2 on the price change.
class TicketKitChangeOrderOfStock : public TicketKitModDelEntrust {
protected:
    std::int32_t Change(records::ReportEntry* node, TOrderForm& ticket, const char* choice,
                        const std::function<void(TFormChangeOrderOfStock*)>& act)
    {
        Setting("Property", "RecoverOrderOfStock", choice);
        records::TModDelRequest r = Request(node, ticket, 'C');
        auto** registered = reinterpret_cast<TFormChangeOrderOfStock**>(GetProcAddress(Kit, "_FormChangeOrderOfStock"));
        return tickettest::RunModDelDialog(CreateModDel, registered, r, 0, act);
    }
};

// The cut page: with nothing left every cut is refused; a cut of 1 lot is taken in shares.
TEST_F(TicketKitChangeOrderOfStock, QuantityCut)
{
    records::ReportEntry* done = Working("G0001", "2330", "C", "2000", "600", "2000");
    records::ReportEntry* node = Working("G0002", "2330", "C", "3000", "600");
    ASSERT_TRUE(done && node);
    TOrderForm doneTicket;
    EXPECT_EQ(
        2, Change(done, doneTicket, "1", [&](TFormChangeOrderOfStock* f) {
            EXPECT_FALSE(f->PricePage());
            for (auto [cut, message] : {std::pair{"1", "刪改單錯誤，已無剩餘量！"}, std::pair{"0", "取消數量錯誤！"}}) {
                Boxes.clear();
                f->EditCancelQty->SetText(cut);
                f->BitBtnOk->Click();
                EXPECT_EQ(std::vector<std::string>{message}, Boxes) << cut;
                EXPECT_EQ("0", f->EditCancelQty->Text());
            }
            f->BitBtnCancel->Click();
        }));
    TOrderForm ticket;
    EXPECT_EQ(1, Change(node, ticket, "1", [&](TFormChangeOrderOfStock* f) {
                  EXPECT_EQ("3", f->EditCancelQty->Text());
                  EXPECT_EQ("（剩餘量 3）", f->LabelLeftQty->Caption());
                  EXPECT_EQ("單位", f->LabelUnitQty->Caption());
                  EXPECT_NE(std::string::npos, f->HintHtml().find("取消數量不得為0"));
                  f->EditCancelQty->SetText("1");
                  f->BitBtnOk->Click();
              }));
    EXPECT_EQ(1000, ticket.CancelQty);
    EXPECT_EQ(2000, ticket.OrderQty);
    EXPECT_EQ('N', ticket.PriceChangeFlag);
}

// The price page: an empty quantity changes the whole remainder; the order's own price written
// with trailing zeros is refused; keypad plus on an empty price writes the limit-up word.
TEST_F(TicketKitChangeOrderOfStock, PriceChange)
{
    records::ReportEntry* node = Working("G0003", "2330", "C", "3000", "600");
    ASSERT_NE(nullptr, node);
    TOrderForm ticket;
    EXPECT_EQ(1, Change(node, ticket, "2", [&](TFormChangeOrderOfStock* f) {
                  EXPECT_TRUE(f->PricePage());
                  modulewindows::Shot(f, "ticketkit_changeorderofstock.png");
                  QTest::keyClick(f, Qt::Key_Plus, Qt::KeypadModifier);
                  EXPECT_EQ("漲停", f->EditChangePrice->Text());
                  Boxes.clear();
                  f->EditChangePrice->SetText("600.00");
                  f->BitBtnOk->Click();
                  EXPECT_EQ(std::vector<std::string>{"修改價格不可等於委託價！"}, Boxes);
                  EXPECT_EQ("", f->EditChangePrice->Text());
                  f->EditChangePrice->SetText("610");
                  f->BitBtnOk->Click();
              }));
    EXPECT_EQ(3000, ticket.CancelQty);
    EXPECT_EQ(0, ticket.OrderQty);
    EXPECT_EQ('S', ticket.PriceChangeFlag);
    EXPECT_EQ("LMT", ticket.PriceType.bytes);
}

// A fixed-price order opens on the cut, its price change disabled; an odd-lot order counts shares.
TEST_F(TicketKitChangeOrderOfStock, FixedPriceAndOddLots)
{
    records::ReportEntry* fixed = Working("G0004", "2330", "F", "2000", "600");
    records::ReportEntry* odd = Working("G0005", "2330", "D", "300", "600");
    ASSERT_TRUE(fixed && odd);
    TOrderForm fixedTicket;
    EXPECT_EQ(2, Change(fixed, fixedTicket, "2", [](TFormChangeOrderOfStock* f) {
                  EXPECT_FALSE(f->PricePage());
                  EXPECT_FALSE(f->RadioButtonChangePnQ->isEnabled());
                  QTest::keyClick(f, Qt::Key_Escape);
              }));
    TOrderForm oddTicket;
    EXPECT_EQ(2, Change(odd, oddTicket, "1", [](TFormChangeOrderOfStock* f) {
                  EXPECT_EQ("300", f->EditCancelQty->Text());
                  EXPECT_EQ("股", f->LabelUnitQty->Caption());
                  QTest::keyClick(f, Qt::Key_Escape);
              }));
}

} // namespace

} // namespace moddelentrust_test
