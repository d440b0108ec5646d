// The condition bar's own symbol picker: the button beside the bar's symbol box opens the order
// tickets library's list for the bar's market, and the symbol chosen there (posted back to the
// form's window) lands in the bar's symbol box, not in the product panels.
#include "modules/tradepad/conditionbar.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/tests/orderpadhost.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "testsupport/testkit.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <cstring>
#include <string>
#include <vector>

namespace conditionpicker_test {

namespace {

using plat::test::MessageBoxRecorder;
using plat::test::PumpUntil;

constexpr UINT kPickedSymbol = WM_USER + 16;

struct TBoardCall {
    int calls = 0;
    TWinControl* anchor = nullptr;
    int layout = -1;
    std::intptr_t item = -1;
};
TBoardCall Board;

void SelectRow(TComboBox* combo, const char* code)
{
    for (int i = 0; i < combo->ItemCount(); ++i) {
        const auto* row = static_cast<const TCodeRow*>(combo->ItemObject(i));
        if (row && std::strcmp(row->Code, code) == 0) {
            combo->SetItemIndex(i);
            return;
        }
    }
    FAIL() << "no row " << code;
}

records::TQuoteSymbolRecord Quote(std::uint16_t exchange, std::uint16_t sub, const char* code)
{
    records::TQuoteSymbolRecord quote{};
    quote.Key.exc = exchange;
    quote.Key.sexc = sub;
    std::strncpy(quote.Key.sno, code, sizeof quote.Key.sno - 1);
    return quote;
}

class TradePadConditionPicker : public padtest::OrderPadHost {
protected:
    std::vector<int> MoreTexts() const override { return {30182, 30183}; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OrderPadHost::SetUp());
        ASSERT_NO_FATAL_FAILURE(Download(2, 2, {Named(Contract("TXFC4", "TXF", "202403", "20240320"), "台指03")}));
        Pairs option = Option("TXO17850C", "202403", "17850", "C");
        option[0].second = "TXO17850C4";
        ASSERT_NO_FATAL_FAILURE(Download(2, 3, {Named(option, "台選C")}));
        Store("Property", "ConditionEnabled", "1");
        Store("Property", "PacketOrderType", "2");
    }

    void TearDown() override
    {
        if (board_)
            ticketkit::CreateSymbolBoard = board_;
        OrderPadHost::TearDown();
    }

    static Pairs Named(Pairs contract, const char* name)
    {
        contract.emplace_back(53, plat::Utf8ToCp950(name));
        return contract;
    }

    // The form on its futures tab with the bar ticked; the picker's opening is recorded.
    TTAccountForm* OpenBar()
    {
        TTAccountForm* form = Open(true);
        padtest::EnablePanels(form);
        form->PageControl1->SetActivePage(form->TabSheet2);
        form->CheckBoxCond->SetChecked(true);
        form->FConditionBar->CheckBoxCondClick(form->CheckBoxCond);
        form->EnsureTicketKit();
        if (!board_)
            board_ = ticketkit::CreateSymbolBoard;
        ticketkit::CreateSymbolBoard = [](TComponent*, TWinControl* anchor, std::int32_t, std::int32_t layout,
                                          std::intptr_t item, TForm*, BYTE, records::AccountPairRecord*) {
            ++Board.calls;
            Board.anchor = anchor;
            Board.layout = layout;
            Board.item = item;
            return true;
        };
        Board = TBoardCall{};
        return form;
    }

    // The picker's answer, as it comes: posted to the form's window after the click returned.
    static void Pick(TTAccountForm* form, records::TQuoteSymbolRecord& quote)
    {
        ::PostMessage(form->Handle(), kPickedSymbol, 0, reinterpret_cast<LPARAM>(&quote));
    }

    decltype(ticketkit::CreateSymbolBoard) board_ = nullptr;
    // The picked records outlive the form, which may keep the one it applied.
    records::TQuoteSymbolRecord caseQuotes_[2]{};
    records::TQuoteSymbolRecord panelQuote_ = Quote(2, 2, "TXFC4");
    records::TQuoteSymbolRecord unknownQuote_ = Quote(2, 2, "ZZZC4");
};

TEST_F(TradePadConditionPicker, TheBarsPickerFollowsItsMarketAndItsChoiceFillsTheBarsSymbolBox)
{
    struct TCase {
        const char* market;
        int layout;
        std::uint16_t sub;
        const char* code;
    };
    const TCase cases[] = {{"1", 2, 2, "TXFC4"}, {"2", 3, 3, "TXO17850C4"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.code);
        TTAccountForm* form = OpenBar();
        SelectRow(form->ComboBox601, c.market);
        const std::string panelSymbol = form->ComboBox102->Text();
        form->SpeedButton601->Click();
        ASSERT_EQ(Board.calls, 1);
        EXPECT_EQ(Board.anchor, reinterpret_cast<TWinControl*>(static_cast<QWidget*>(form->SpeedButton601)));
        EXPECT_EQ(Board.layout, c.layout);
        EXPECT_EQ(Board.item, 1);

        records::TQuoteSymbolRecord& quote = caseQuotes_[&c - cases];
        quote = Quote(2, c.sub, c.code);
        Pick(form, quote);
        ASSERT_TRUE(PumpUntil([&] { return form->ComboBox602->Tag() != 0; }));
        const auto* held = reinterpret_cast<const records::SymbolRecord*>(form->ComboBox602->Tag());
        EXPECT_EQ(records::FieldString(held->Key.sno), c.code);
        EXPECT_EQ(held->Key.sexc, c.sub);
        EXPECT_EQ(form->ComboBox602->ItemCount(), 1);
        EXPECT_EQ(form->ComboBox602->ItemObject(form->ComboBox602->ItemIndex()), held);
        EXPECT_FALSE(form->ComboBox602->Text().empty());
        // The product panels keep what they had.
        EXPECT_EQ(form->ComboBox102->Text(), panelSymbol);
        EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet2);

        // Picked again, the same symbol is not listed twice.
        form->SpeedButton601->Click();
        Pick(form, quote);
        PumpUntil([] { return false; }, 200);
        EXPECT_EQ(form->ComboBox602->ItemCount(), 1);
    }
}

TEST_F(TradePadConditionPicker, APickForTheProductPanelOrAnUnknownSymbolLeavesTheBarAlone)
{
    TTAccountForm* form = OpenBar();
    SelectRow(form->ComboBox601, "1");

    // The futures panel's own button asks next: its pick is the panel's.
    form->SpeedButton601->Click();
    form->KVSpeedButton9->Click();
    EXPECT_EQ(Board.calls, 2);
    Pick(form, panelQuote_);
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(form->ComboBox602->Tag(), 0);
    EXPECT_EQ(form->ComboBox602->ItemCount(), 0);

    // A symbol the order link does not know is refused with a box; the bar stays empty.
    MessageBoxRecorder boxes(IDOK);
    form->SpeedButton601->Click();
    Pick(form, unknownQuote_);
    ASSERT_TRUE(PumpUntil([&] { return boxes.Count() == 1; }));
    EXPECT_EQ(boxes.Last().text, "T30182");
    EXPECT_EQ(boxes.Last().caption, "T30183");
    EXPECT_EQ(form->ComboBox602->Tag(), 0);
}

// The tabs' list buttons of both windows open their tab's list under the button: stock 0, futures
// 2, options 3 and foreign futures 5 (the alert-order form's 6).
TEST_F(TradePadConditionPicker, EachTabsListButtonOpensItsTabsKindInBothWindowsStyles)
{
    TTAccountForm* form = OpenBar();
    form->ComboBox200->SetItemIndex(-1);
    using Click = void (orderpanels::TSymbolPickers::*)(TComponent*);
    const struct {
        Click click;
        TSpeedButton* button;
        int kind;
        int alertKind;
    } cases[] = {{&orderpanels::TSymbolPickers::KVSpeedButton10Click, form->KVSpeedButton10, 0, 0},
                 {&orderpanels::TSymbolPickers::KVSpeedButton9Click, form->KVSpeedButton9, 2, 2},
                 {&orderpanels::TSymbolPickers::KVSpeedButton20Click, form->KVSpeedButton20, 3, 3},
                 {&orderpanels::TSymbolPickers::KVSpeedButton15Click, form->KVSpeedButton15, 5, 6}};
    orderpanels::TSymbolPickers order(*form, form->TicketKitLink, form->ChildStatus, form->ComboBox200);
    orderpanels::TSymbolPickers alert(*form, form->TicketKitLink, form->ChildStatus, form->ComboBox200,
                                      orderpanels::TSymbolPickerStyle{6});
    for (const auto& c : cases) {
        for (auto [pickers, kind] : {std::pair{&order, c.kind}, std::pair{&alert, c.alertKind}}) {
            Board = TBoardCall{};
            (pickers->*c.click)(c.button);
            EXPECT_EQ(Board.calls, 1) << kind;
            EXPECT_EQ(Board.layout, kind);
            EXPECT_EQ(Board.anchor, reinterpret_cast<TWinControl*>(static_cast<QWidget*>(c.button)));
        }
    }
}

// Leaving the bar's symbol box that shows the held symbol under the text it was listed with asks
// nothing, however short that text (an option listed by its quote name alone).
TEST_F(TradePadConditionPicker, LeavingTheBoxOnTheHeldSymbolsOwnTextAsksNothing)
{
    TTAccountForm* form = OpenBar();
    records::SymbolRecord* option = OrderSymbol(2, "TXO17850C4");
    ASSERT_NE(option, nullptr);
    // The option's quote, as the quote link holds it: its name and settlement month.
    static records::TQuoteSymbolRecord quote = Quote(2, 3, "TXO17850C4");
    records::PutField(quote.name, plat::Utf8ToCp950("台選C").c_str());
    quote.setm = 202403;
    records::PutField(quote.SetmText, "202403");
    auto* const findSymbol = pricelink::FindSymbol;
    pricelink::FindSymbol = [](const records::TSymbolKey*) { return &quote; };
    form->ComboBox602->Clear();
    form->ComboBox602->SetItemIndex(form->ComboBox602->AddItem("台選C", option));
    form->ComboBox602->SetTag(reinterpret_cast<std::intptr_t>(option));
    MessageBoxRecorder boxes(IDCANCEL);
    form->FConditionBar->ComboBox602Exit(form->ComboBox602);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
    EXPECT_EQ(form->ComboBox602->Tag(), reinterpret_cast<std::intptr_t>(option));
    EXPECT_EQ(form->ComboBox602->Text(), "台選C");
    // Another short text that names no symbol is asked about.
    form->ComboBox602->SetText("台選X");
    form->FConditionBar->ComboBox602Exit(form->ComboBox602);
    pricelink::FindSymbol = findSymbol;
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "T30182");
}

// With the order tickets library and its symbol list installed: the bar's picker opened, the
// market box emptied and the button pressed again opens nothing more, and the form goes cleanly
// with the picker it owns still open.
class TradePadConditionPickerInstalled : public TradePadConditionPicker {
protected:
    void SetUp() override
    {
        for (const char* part : {"CommonLib/TicketKit.so", "CommonLib/SymbolBoard.so"})
            ASSERT_TRUE(Root.CopyFromBuildRoot(part)) << part;
        ASSERT_NO_FATAL_FAILURE(TradePadConditionPicker::SetUp());
    }
    LRESULT Answer(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == deskapi::VNTR_ROOTFOLDER)
            return reinterpret_cast<LRESULT>(Root.Path().c_str());
        return TradePadConditionPicker::Answer(msg, w, l);
    }
};

TEST_F(TradePadConditionPickerInstalled, AnEmptiedMarketOpensNothingAndTheFormGoesCleanly)
{
    TTAccountForm* form = OpenBar();
    ticketkit::CreateSymbolBoard = board_;
    ASSERT_NE(ticketkit::CreateSymbolBoard, nullptr);
    form->show();
    const auto pickers = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible() && w->objectName() == QLatin1String("OrdSymbolBoard");
        return n;
    };
    SelectRow(form->ComboBox601, "1");
    QTest::mouseClick(form->SpeedButton601, Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return pickers() == 1; }));
    form->ComboBox601->SetItemIndex(-1);
    QTest::mouseClick(form->SpeedButton601, Qt::LeftButton);
    plat::test::PumpEvents();
    EXPECT_EQ(pickers(), 1);
    form->Free();
    Form = nullptr;
    EXPECT_EQ(pickers(), 0) << "the picker went with the form";
}

} // namespace

} // namespace conditionpicker_test
