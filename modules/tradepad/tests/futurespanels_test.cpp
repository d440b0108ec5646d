// Both futures layouts against the products and contracts that BrokerLink received from the
// loopback order server: panel A's kinds and typed contracts, panel B's groups, products,
// separators and underlying search, the day-trade position item, and the option panels'
// product groups.
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/tests/orderpadhost.h"
#include "modules/tradepad/orderproductlists.h"
#include "modules/tradepad/ordersidebuttons.h"

#include "common/bindings/orderinterface.h"
#include "common/records/codepagetext.h"
#include "common/records/orderinforecord.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "testsupport/testkit.h"
#include "modules/tradepad/panelclear.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QLineEdit>

#include <cstring>
#include <string>
#include <vector>

namespace futurespanels_test {

namespace {

using plat::test::MessageBoxRecorder;

std::vector<std::string> Items(const TComboBox* combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo->ItemCount(); ++i)
        items.push_back(combo->ItemText(i));
    return items;
}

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

class TradePadFuturesPanels : public padtest::OrderPadHost {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OrderPadHost::SetUp());
        // Index, stock and spread futures, the night session and the option groups, in this order.
        // MXF's contract carries a month letter of its own (C for March), as some exchanges and
        // the local market name theirs: panel B must order it by its served code.
        Pairs stockFutures = Product("2", "6", "CDF", "台積電期");
        stockFutures[4].second = "6";
        stockFutures.emplace_back(57, "1:0:2330:1");
        Pairs stockOptions = Product("2", "3", "CDO", "台積電選");
        stockOptions[4].second = "2";
        ASSERT_NO_FATAL_FAILURE(
            PushList(2, 4,
                     {Product("2", "2", "TXF", "台指"), Product("2", "2", "MXF", "小台"), stockFutures,
                      Product("2", "5", "TXS", "台指價差"), Product("12", "2", "TXN", "台指夜"),
                      Product("2", "3", "TXO", "台指選"), Product("2", "3", "TEO", "電子選"), stockOptions,
                      Product("12", "3", "TXP", "台指選夜")}));
        ASSERT_NO_FATAL_FAILURE(Download(2, 2,
                                         {Named(Contract("TXFH4", "TXF", "202403", "20240320"), "台指03"),
                                          Named(Contract("TXFI4", "TXF", "202404", "20240417"), "台指04"),
                                          Named(Contract("MXFC4", "MXF", "202403", "20240320"), "小台03"),
                                          Named(Contract("TXF0", "TXQ", "0", "20240320"), "台指近月")}));
        ASSERT_NO_FATAL_FAILURE(
            Download(2, 5, {Named(Contract("TXFH4/I4", "TXS", "202403/04", "20240320"), "台指價差")}));
    }

    static Pairs Named(Pairs contract, const char* name)
    {
        contract.emplace_back(53, plat::Utf8ToCp950(name));
        return contract;
    }

    TTAccountForm* OpenFutures(const char* mode)
    {
        Store("VenderProperty", "FutPanelShowMode", mode);
        TTAccountForm* form = Open(true);
        padtest::EnablePanels(form);
        form->PageControl1->SetActivePage(form->TabSheet2);
        return form;
    }

    // The code typed into panel A's contract combo, then the combo left.
    static void Type(TTAccountForm* form, const std::string& text)
    {
        form->ComboBox102->SetText(text);
        form->FFuturesTab->ComboBox102Exit(form->ComboBox102);
    }
};

TEST_F(TradePadFuturesPanels, TypedCodesAreLookedUpByTheirCodePartInUpperCase)
{
    // Up to the first blank; ASCII letters upper-cased; a double-byte character's bytes as they
    // stand (千 is A4 64 and 口 A4 66: blind upper-casing would turn 0x64 into 0x44).
    EXPECT_EQ(TFuturesTab::FuturesLookupCode("txfh4 " + plat::Utf8ToCp950("臺指")), "TXFH4");
    EXPECT_EQ(TFuturesTab::FuturesLookupCode("txf" + plat::Utf8ToCp950("千口")), "TXF\xA4\x64\xA4\x66");
    EXPECT_EQ(TFuturesTab::FuturesLookupCode("mxf"), "MXF");
}

TEST_F(TradePadFuturesPanels, PanelAResolvesTypedContractsAndKeepsEachKindsList)
{
    TTAccountForm* form = OpenFutures("0");
    ASSERT_EQ(form->FutPanel, form->PanelFutureA);
    SelectRow(form->ComboBox105, " ");
    MessageBoxRecorder boxes(IDOK);
    Type(form, "txfh4 anything");
    EXPECT_EQ(boxes.Count(), 0);
    ASSERT_EQ(form->ComboBox102->ItemCount(), 1);
    EXPECT_EQ(form->ComboBox102->ItemText(0), "TXFH4 台指03");
    EXPECT_EQ(form->ComboBox102->ItemIndex(), 0);
    records::SymbolRecord* near = OrderSymbol(2, "TXFH4");
    EXPECT_EQ(form->ComboBox102->Tag(), reinterpret_cast<std::intptr_t>(near));
    // A listed contract selects its item; none is added.
    Type(form, "TXFH4");
    EXPECT_EQ(form->ComboBox102->ItemCount(), 1);
    EXPECT_EQ(form->ComboBox102->ItemIndex(), 0);
    // A contract whose settlement month reads "0" is listed by its name alone; the combo
    // showing the contract in use under that text asks nothing.
    Type(form, "txf0");
    EXPECT_EQ(form->ComboBox102->ItemText(1), "台指近月");
    EXPECT_EQ(boxes.Count(), 0);
    Type(form, "台指近月");
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(form->ComboBox102->ItemCount(), 2);
    Type(form, "txfh4");

    // Unknown, or longer than a key's code holds: the question, nothing chosen, the contract in
    // use kept; Cancel empties the text.
    for (const std::string& typed : {std::string("TXFZ9"), std::string("TXFH4TXFH4TXFH4TXFH4X")}) {
        SCOPED_TRACE(typed);
        boxes.Clear();
        boxes.AnswerNext({IDCANCEL});
        Type(form, typed);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, "T30182");
        EXPECT_EQ(boxes.Last().caption, "T32450");
        EXPECT_EQ(form->ComboBox102->ItemCount(), 2);
        EXPECT_EQ(form->ComboBox102->Text(), "");
        EXPECT_EQ(form->ComboBox102->Tag(), reinterpret_cast<std::intptr_t>(near));
    }

    // A product code names no contract: the question names the product's contracts to type,
    // the nearest first, and nothing is chosen.
    const struct {
        const char* typed;
        const char* text;
    } products[] = {{"txf", "「TXF」是商品代碼，請輸入契約代碼：TXFH4、TXFI4。"},
                    {"MXF", "「MXF」是商品代碼，請輸入契約代碼：MXFC4。"}};
    for (const auto& p : products) {
        SCOPED_TRACE(p.typed);
        boxes.Clear();
        boxes.AnswerNext({IDCANCEL});
        Type(form, p.typed);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, p.text);
        EXPECT_EQ(boxes.Last().caption, "T30183");
        EXPECT_EQ(form->ComboBox102->ItemCount(), 2);
        EXPECT_EQ(form->ComboBox102->Tag(), reinterpret_cast<std::intptr_t>(near));
    }

    // The spread kind shows its own list, single again the single contracts, spread again the
    // spread resolved before.
    SelectRow(form->ComboBox105, "2");
    form->FFuturesTab->ComboBox105Change(form->ComboBox105);
    EXPECT_EQ(form->Label1->Caption(), "T30223");
    EXPECT_TRUE(Items(form->ComboBox102).empty());
    boxes.Clear();
    Type(form, "txfh4/i4");
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(Items(form->ComboBox102), (std::vector<std::string>{"TXFH4/I4 台指價差"}));
    SelectRow(form->ComboBox105, " ");
    form->FFuturesTab->ComboBox105Change(form->ComboBox105);
    EXPECT_EQ(form->Label1->Caption(), "T3733");
    EXPECT_EQ(Items(form->ComboBox102), (std::vector<std::string>{"TXFH4 台指03", "台指近月"}));
    SelectRow(form->ComboBox105, "2");
    form->FFuturesTab->ComboBox105Change(form->ComboBox105);
    EXPECT_EQ(Items(form->ComboBox102), (std::vector<std::string>{"TXFH4/I4 台指價差"}));
}

TEST_F(TradePadFuturesPanels, TheDayTradeItemFollowsTheKindAndTheSettings)
{
    const auto dayTrade = [](TTAccountForm* form) { return form->FutOpenCloseBox->IndexOf("當沖") >= 0; };
    struct Case {
        const char* showInSpread;
        const char* storeType;
        bool inSpread;
        bool backInSingle;
    };
    // FutStoreType 7 offers rows 0 to 2 only; 0 offers all four.
    for (const Case& c : {Case{"0", "0", false, true}, Case{"0", "7", false, false}, Case{"1", "7", true, true}}) {
        SCOPED_TRACE(std::string(c.showInSpread) + "/" + c.storeType);
        Store("VenderCommand", "FCMPSShowDT", c.showInSpread);
        Store("VenderProperty", "FutStoreType", c.storeType);
        TTAccountForm* form = OpenFutures("0");
        SelectRow(form->ComboBox105, "2");
        form->FFuturesTab->ComboBox105Change(form->ComboBox105);
        EXPECT_EQ(dayTrade(form), c.inSpread);
        SelectRow(form->ComboBox105, " ");
        form->FFuturesTab->ComboBox105Change(form->ComboBox105);
        EXPECT_EQ(dayTrade(form), c.backInSingle);
    }
}

TEST_F(TradePadFuturesPanels, PanelBListsTheProductsOfItsGroupAndKind)
{
    for (const char* mode : {"1", "2"}) {
        SCOPED_TRACE(mode);
        TTAccountForm* form = OpenFutures(mode);
        ASSERT_EQ(form->FutPanel, form->PanelFutureB);
        struct Case {
            int group;
            const char* kind;
            std::vector<std::string> products;
            int chosen;
        };
        for (const Case& c : {Case{0, " ", {"台指", "小台"}, 0}, Case{1, " ", {"台積電期"}, -1},
                              Case{2, " ", {"台指夜"}, 0}, Case{0, "2", {"台指價差"}, 0}, Case{2, "2", {}, -1}}) {
            SCOPED_TRACE(c.group);
            SelectRow(form->ComboBox105B, c.kind);
            form->ComboBox107B->SetItemIndex(c.group);
            form->FFuturesTab->ComboBox107BChange(form->ComboBox107B);
            EXPECT_EQ(Items(form->ComboBox102B), c.products);
            EXPECT_EQ(form->ComboBox102B->ItemIndex(), c.chosen);
            // An underlying code may be typed in the stock and night groups only.
            EXPECT_EQ(form->ComboBox102B->Style(), c.group == 0 ? csOwnerDrawFixed : csDropDown);
        }
        // The index group's first product lists its contracts, the near month chosen.
        SelectRow(form->ComboBox105B, " ");
        form->ComboBox107B->SetItemIndex(0);
        form->FFuturesTab->ComboBox107BChange(form->ComboBox107B);
        EXPECT_EQ(Items(form->ComboBox103), (std::vector<std::string>{"202403", "202404"}));
        EXPECT_EQ(form->ComboBox103->ItemIndex(), 0);
        EXPECT_EQ(form->ComboBox103->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(2, "TXFH4")));
    }
}

// The chosen month's own served contract is ordered, whatever month letter its code carries.
TEST_F(TradePadFuturesPanels, PanelBsChoiceComposesTheOrderOfTheChosenMonth)
{
    TTAccountForm* form = OpenFutures("2");
    SelectRow(form->ComboBox105B, " ");
    form->ComboBox107B->SetItemIndex(0);
    form->FFuturesTab->ComboBox107BChange(form->ComboBox107B);
    struct Case {
        const char* product;
        const char* month;
        const char* code;
    };
    for (const Case& c :
         {Case{"台指", "202403", "TXFH4"}, Case{"台指", "202404", "TXFI4"}, Case{"小台", "202403", "MXFC4"}}) {
        SCOPED_TRACE(c.code);
        form->ComboBox102B->SetItemIndex(form->ComboBox102B->IndexOf(c.product));
        form->FFuturesTab->ComboBox102BChange(form->ComboBox102B);
        form->ComboBox103->SetItemIndex(form->ComboBox103->IndexOf(c.month));
        form->FFuturesTab->ComboBox103Change(form->ComboBox103);
        ASSERT_EQ(form->ComboBox103->Text(), c.month);
        form->FFuturesTab->Side = 1;
        form->FutQtyEdit->SetText("1");
        // The market-price word, as the 市價 button writes it: the condition turns to IOC.
        ASSERT_TRUE(form->FSideButtons->PutMarketWord(2, "市價"));
        MessageBoxRecorder boxes(IDOK);
        records::TOrderInfoRecord record{};
        ASSERT_TRUE(form->FillOrderInfo(record, nullptr, nullptr)) << boxes.Last().text;
        EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
        EXPECT_STREQ(record.SymbolCode, c.code);
        EXPECT_STREQ(record.TimeInForce, "IOC");
        EXPECT_EQ(record.OrderSymbol, OrderSymbol(2, c.code));
        EXPECT_EQ(form->ComboBox102B->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(2, c.code)));
    }
}

// A side button on panel B composes the contract the product and month boxes show before it
// takes that contract's default price, whatever contract the boxes tagged last.
TEST_F(TradePadFuturesPanels, PanelBsSideButtonPricesTheContractTheBoxesShow)
{
    TTAccountForm* form = OpenFutures("2");
    SelectRow(form->ComboBox105B, " ");
    form->ComboBox107B->SetItemIndex(0);
    form->FFuturesTab->ComboBox107BChange(form->ComboBox107B);
    form->ComboBox102B->SetItemIndex(form->ComboBox102B->IndexOf("台指"));
    form->FFuturesTab->ComboBox102BChange(form->ComboBox102B);
    form->ComboBox103->SetItemIndex(form->ComboBox103->IndexOf("202403"));
    form->FFuturesTab->ComboBox103Change(form->ComboBox103);
    ASSERT_EQ(form->ComboBox102B->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(2, "TXFH4")));
    // The month box moves on without its change handler, as a restored or typed month does.
    const QSignalBlocker quiet(form->ComboBox103);
    form->ComboBox103->SetItemIndex(form->ComboBox103->IndexOf("202404"));
    form->FutPriceEdit->SetText("");
    form->FFuturesTab->KVSpeedButton7Click(form->KVSpeedButton7B);
    EXPECT_EQ(form->ComboBox102B->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(2, "TXFI4")));
}

// The saved state, written as the window closes, composes panel B's contract without messages:
// a month the order link does not know asks nothing that would hold up the close.
TEST_F(TradePadFuturesPanels, TheSavedStateAsksNothingForAnUnknownContract)
{
    TTAccountForm* form = OpenFutures("2");
    SelectRow(form->ComboBox105B, " ");
    form->ComboBox107B->SetItemIndex(0);
    form->FFuturesTab->ComboBox107BChange(form->ComboBox107B);
    form->ComboBox103->Clear();
    form->ComboBox103->SetItemIndex(form->ComboBox103->AddItem("202412"));
    MessageBoxRecorder boxes(IDOK);
    std::string text;
    form->WriteTradeContents(text);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
    EXPECT_EQ(text.find("BSTYPE="), std::string::npos) << text;
}

TEST_F(TradePadFuturesPanels, AMixedProductListSeparatesItsKindsAndTheSeparatorFillsNoMonths)
{
    TTAccountForm* form = OpenFutures("2");
    SelectRow(form->ComboBox105B, " ");
    form->FFuturesTab->ComboBox105BChangeEx();
    EXPECT_EQ(Items(form->ComboBox102B), (std::vector<std::string>{"台指", "小台", "T30229", "台積電期"}));
    EXPECT_EQ(form->ComboBox102B->ItemIndex(), 0);
    // Choosing the separator leaves the months as they were.
    form->FFuturesTab->ComboBox102BChange(form->ComboBox102B);
    const std::vector<std::string> months = Items(form->ComboBox103);
    form->ComboBox102B->SetItemIndex(2);
    form->FFuturesTab->ComboBox102BChange(form->ComboBox102B);
    EXPECT_EQ(Items(form->ComboBox103), months);

    // The product combo with items but none chosen writes no default quantity (the keep-once
    // mark stays); an empty one does (the mark is used up).
    form->ComboBox102B->SetItemIndex(-1);
    form->FPanelClear->FKeepQuantityOnce = true;
    form->FFuturesTab->ComboBox102BChange(form->ComboBox102B);
    EXPECT_TRUE(form->FPanelClear->FKeepQuantityOnce);
    form->ComboBox102B->Clear();
    form->FFuturesTab->ComboBox102BChange(form->ComboBox102B);
    EXPECT_FALSE(form->FPanelClear->FKeepQuantityOnce);
}

TEST_F(TradePadFuturesPanels, AnUnderlyingCodeFindsItsStockFuturesOrTheHintComesBack)
{
    TTAccountForm* form = OpenFutures("2");
    SelectRow(form->ComboBox105B, " ");
    form->ComboBox107B->SetItemIndex(1);
    form->FFuturesTab->ComboBox107BChange(form->ComboBox107B);
    form->ComboBox102B->SetItemIndex(-1);
    form->ComboBox102B->SetText("2330");
    form->FFuturesTab->ComboBox102BExit(form->ComboBox102B);
    EXPECT_EQ(Items(form->ComboBox102B), (std::vector<std::string>{"台積電期"}));
    EXPECT_EQ(form->ComboBox102B->ItemIndex(), 0);

    form->ComboBox102B->SetItemIndex(-1);
    form->ComboBox102B->SetText("9999");
    form->FFuturesTab->ComboBox102BExit(form->ComboBox102B);
    EXPECT_EQ(form->ComboBox102B->Text(), "T176");
    ASSERT_NE(form->ComboBox102B->lineEdit(), nullptr);
    EXPECT_EQ(form->ComboBox102B->lineEdit()->selectedText().toStdString(), "T176");
}

TEST_F(TradePadFuturesPanels, ARebuildKeepsTheChosenOptionProducts)
{
    TTAccountForm* form = OpenFutures("0");
    form->FProductLists->RebuildProductLists();
    ASSERT_EQ(Items(form->ComboBox200), (std::vector<std::string>{"台指選", "電子選"}));
    ASSERT_EQ(Items(form->ComboBox500), (std::vector<std::string>{"台指選", "電子選"}));
    form->ComboBox200->SetItemIndex(1);
    form->ComboBox500->SetItemIndex(1);
    void* second = form->ComboBox200->SelectedObject();
    form->FProductLists->RebuildProductLists();
    EXPECT_EQ(form->ComboBox200->SelectedObject(), second);
    EXPECT_EQ(form->ComboBox500->SelectedObject(), second);
}

TEST_F(TradePadFuturesPanels, OptionProductsFollowTheirGroups)
{
    TTAccountForm* form = OpenFutures("0");
    struct Case {
        int group;
        std::vector<std::string> products;
    };
    for (const Case& c : {Case{0, {"台指選", "電子選"}}, Case{1, {"台積電選"}}, Case{2, {"台指選夜"}}}) {
        SCOPED_TRACE(c.group);
        form->ComboBox299->SetItemIndex(c.group);
        form->ComboBox599->SetItemIndex(c.group == 0 ? 1 : 0);
        form->FOptionTab->FillOptionProductGroups();
        EXPECT_EQ(Items(form->ComboBox200), c.products);
        EXPECT_EQ(form->ComboBox200->ItemIndex(), 0);
        EXPECT_EQ(Items(form->ComboBox500),
                  (c.group == 0 ? std::vector<std::string>{"台積電選"} : std::vector<std::string>{"台指選", "電子選"}));
    }
}

} // namespace

} // namespace futurespanels_test
