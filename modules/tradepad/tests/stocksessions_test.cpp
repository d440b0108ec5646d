// The stock panel's sessions over the loopback order server: each session's row layout, colours,
// price edit, unit caption, trade methods and default quantity; the trade-method change; the
// stock symbol box left with a typed code (resolved, index and emerging codes, the linked
// windows, the recent list).
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/quantityedits.h"
#include "modules/tradepad/tests/orderpadhost.h"
#include "modules/tradepad/ordersymbolresolver.h"
#include "modules/tradepad/orderproductlists.h"

#include "common/bindings/orderinterface.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"
#include "testsupport/testkit.h"
#include "modules/tradepad/panelclear.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <string>
#include <vector>

namespace stocksessions_test {

namespace {

using plat::test::MessageBoxRecorder;

const TCodeRow OddLotRows[] = {{"L", "盤中零股"}, {"D", "盤後零股"}, {"", ""}};

void SelectRow(TComboBox* combo, char code)
{
    for (int i = 0; i < combo->ItemCount(); ++i) {
        const auto* row = static_cast<const TCodeRow*>(combo->ItemObject(i));
        if (row && row->Code[0] == code) {
            combo->SetItemIndex(i);
            return;
        }
    }
    FAIL() << "no row " << code;
}

template <typename A, typename B>
int RightOf(const A* control, const B* before)
{
    return control->Left() - (before->Left() + before->Width());
}

class TradePadStockSessions : public padtest::OrderPadHost {
protected:
    // The default quantities of the order set-up, one per market letter.
    virtual std::string DefaultLots() const { return ""; }
    void BeforeOrderLink() override
    {
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupList.ini", "[DefLot]\nSectType=1\nEnabled=1\n");
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupItem.ini", "[DefLot]\n" + DefaultLots());
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OrderPadHost::SetUp());
        // 2330 listed, 3105 on the emerging market, TSE an index.
        ASSERT_NO_FATAL_FAILURE(Download(1, 0, {{{13, "2330"}, {53, plat::Utf8ToCp950("台積電")}, {189, "1000"}}}));
        ASSERT_NO_FATAL_FAILURE(Download(1, 4, {{{13, "3105"}, {53, plat::Utf8ToCp950("穩懋")}, {189, "1000"}}}));
    }

    // The stock tab with the session chosen and applied.
    TTAccountForm* OpenSession(char session)
    {
        TTAccountForm* form = Open(true);
        form->EnsureBookKeep();
        padtest::EnablePanels(form);
        form->PageControl1->SetActivePageIndex(session == 'C' || session == 'F' ? 0 : 6);
        if (session == 'D' || session == 'L')
            TOrderProductLists::FillFromTable(form->ComboBox002, OddLotRows, nullptr);
        SelectRow(form->ComboBox002, session);
        form->FStockTab->ComboBox002Change(form->ComboBox002);
        return form;
    }
};

// The row from the symbol picker on, by session and by the two button settings and the
// condition's place.
TEST_F(TradePadStockSessions, TheRowIsLaidOutBySessionButtonsAndConditionPlace)
{
    struct Case {
        char session;
        bool ceilFloor;
        bool openClose;
        bool condLast;
    };
    const Case cases[] = {
        {'C', true, false, false}, {'C', true, true, false},  {'C', false, true, false}, {'C', false, false, false},
        {'C', true, false, true},  {'F', true, false, false}, {'D', true, true, false},  {'L', false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.session) + (c.ceilFloor ? " CF" : "") + (c.openClose ? " OC" : "") +
                     (c.condLast ? " cond" : ""));
        Store("Property", "CeilFloorButton", c.ceilFloor ? "1" : "0");
        Store("Property", "StkOpenCloseButton", c.openClose ? "1" : "0");
        TTAccountForm* form = OpenSession(c.session);
        form->OrderSetup.CondMode2On = c.condLast;
        form->FStockTab->ComboBox002ChangeEx(form->ComboBox002);
        const bool regular = c.session == 'C';
        const bool oddShares = c.session == 'D' || c.session == 'L';

        // The quantity group; the unit follows the up-down in the odd-share sessions.
        QWidget* anchor = form->UpDown001;
        if (regular && !c.condLast) {
            EXPECT_EQ(RightOf(form->ComboBox005, form->KVSpeedButton10), 0);
            EXPECT_EQ(RightOf(form->Label17, form->ComboBox005), 13);
        } else if (!oddShares) {
            EXPECT_EQ(RightOf(form->Label17, form->KVSpeedButton10), 13);
        }
        if (oddShares) {
            EXPECT_EQ(RightOf(form->Edit001, form->KVSpeedButton10), 13);
            EXPECT_EQ(RightOf(form->Label17, form->UpDown001), 0);
            anchor = form->Label17;
        } else {
            EXPECT_EQ(RightOf(form->Edit001, form->Label17), 1);
        }
        EXPECT_EQ(RightOf(form->UpDown001, form->Edit001), 0);
        const int anchorRight = anchor->x() + anchor->width();

        TSpeedButton* const flat[] = {form->SpeedButton5, form->SpeedButton6, form->SpeedButton7, form->SpeedButton20};
        TSpeedButton* const methods[] = {form->SpeedButton8, form->SpeedButton9, form->SpeedButton10};
        if (c.ceilFloor) {
            EXPECT_EQ(flat[0]->Left(), anchorRight);
            for (int i = 1; i < 4; ++i)
                EXPECT_EQ(RightOf(flat[i], flat[i - 1]), 0);
            EXPECT_EQ(RightOf(form->Edit002, form->SpeedButton20), 0);
            for (TSpeedButton* button : flat)
                EXPECT_EQ(button->Top(), form->Edit001->Top());
            if (regular) {
                EXPECT_TRUE(form->SpeedButton5->Visible());
            }
        } else {
            for (TSpeedButton* button : flat)
                EXPECT_FALSE(button->Visible()) << button->Name();
        }
        if (c.ceilFloor && c.openClose) {
            // Cash, margin and short under the first three.
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(methods[i]->Left(), flat[i]->Left());
                EXPECT_EQ(methods[i]->Top(), form->Edit001->Top() + form->Edit001->Height() + 1);
            }
            EXPECT_EQ(form->SpeedButton8->Visible(), regular);
        } else if (c.openClose) {
            EXPECT_EQ(methods[0]->Left(), anchorRight);
            EXPECT_EQ(methods[0]->Top(), form->Edit001->Top());
            EXPECT_EQ(RightOf(form->Edit002, form->SpeedButton10), 0);
            EXPECT_TRUE(form->SpeedButton8->Visible());
        } else {
            for (TSpeedButton* button : methods)
                EXPECT_FALSE(button->Visible()) << button->Name();
        }
        if (!c.ceilFloor && !c.openClose && regular) {
            EXPECT_EQ(form->Edit002->Left(), anchorRight + 1);
        }
        if (c.ceilFloor || c.openClose || regular) {
            EXPECT_EQ(RightOf(form->SpeedButton2, form->Edit002), 0);
            EXPECT_EQ(RightOf(form->Label6, form->SpeedButton2), 0);
        }
        if (regular && c.condLast) {
            EXPECT_EQ(RightOf(form->ComboBox005, form->Label6), 0);
        }
        EXPECT_EQ(form->ComboBox005->Visible(), regular);
        EXPECT_EQ(form->BtnOrderFast->Visible(), regular && !c.ceilFloor);
    }
}

TEST_F(TradePadStockSessions, EachSessionPaintsItsFieldsAndSetsItsPriceAndMethods)
{
    TTAccountForm* form = OpenSession('F');
    // The fixed-price session: the fixed price, read only.
    EXPECT_TRUE(form->Edit002->isReadOnly());
    EXPECT_FALSE(form->Edit002->Text().empty());
    const TColor fixedColour = form->Edit002->palette().color(QPalette::Base).rgb() & 0xFFFFFF;
    // Back to the regular session: emptied and editable, in the edit colour.
    SelectRow(form->ComboBox002, 'C');
    form->FStockTab->ComboBox002Change(form->ComboBox002);
    EXPECT_FALSE(form->Edit002->isReadOnly());
    EXPECT_EQ(form->Edit002->Text(), "");
    EXPECT_NE(form->Edit002->palette().color(QPalette::Base).rgb() & 0xFFFFFF, fixedColour);
    EXPECT_EQ(form->ComboBox002->ItemIndex(), 0);
    EXPECT_TRUE(form->ComboBox003->Enabled());

    // Odd shares after hours: the method box is disabled even with day-trade rows.
    Store("Property", "StockDayTrade", "2");
    Store("Property", "CanBitsDayTrade", "1");
    form = OpenSession('D');
    EXPECT_FALSE(form->ComboBox003->Enabled());
    EXPECT_EQ(form->ComboBox003->ItemIndex(), 0);
    EXPECT_EQ(form->Label17->Caption(), "股");
    form->Show();
    ASSERT_TRUE(form->PanelStock->grab().save(QCoreApplication::applicationDirPath() + "/tradepad-session-d.png"));
    form = OpenSession('C');
    form->Show();
    ASSERT_TRUE(form->PanelStock->grab().save(QCoreApplication::applicationDirPath() + "/tradepad-session-c.png"));
}

// Two order set-ups: 0 empties only in the regular session; a negative default never changes
// the quantity; the odd-share sessions both read D.
struct DefaultLotCase {
    const char* lots;
    const char* afterC;
    const char* afterF;
    const char* afterD;
};

// Named by its set-up, so the listed test names stay the same from build to build.
void PrintTo(const DefaultLotCase& c, std::ostream* os)
{
    for (const char* p = c.lots; *p; ++p)
        *os << (*p == '\n' ? ' ' : *p);
}

class TradePadStockDefaultLots : public TradePadStockSessions, public ::testing::WithParamInterface<DefaultLotCase> {
protected:
    std::string DefaultLots() const override { return GetParam().lots; }
};

TEST_P(TradePadStockDefaultLots, TheDefaultQuantityBySessionAndWhileClearing)
{
    const DefaultLotCase& c = GetParam();
    for (const auto& [session, after] :
         {std::pair{'C', c.afterC}, std::pair{'F', c.afterF}, std::pair{'D', c.afterD}, std::pair{'L', c.afterD}}) {
        SCOPED_TRACE(session);
        TTAccountForm* form = OpenSession(session);
        form->Edit001->SetText("5");
        form->FStockTab->ComboBox002ChangeEx(form->ComboBox002);
        EXPECT_EQ(form->Edit001->Text(), after);
    }
    // A change while the panel is being cleared leaves price and quantity.
    TTAccountForm* form = OpenSession('C');
    form->Edit001->SetText("9");
    form->Edit002->SetText("580");
    form->FPanelClear->FClearing = true;
    form->FQuantities->KeepQuantityWhileClearing();
    form->FStockTab->ComboBox002ChangeEx(form->ComboBox002);
    EXPECT_EQ(form->Edit001->Text(), "9");
    EXPECT_EQ(form->Edit002->Text(), "580");
}

INSTANTIATE_TEST_SUITE_P(SetUps, TradePadStockDefaultLots,
                         ::testing::Values(DefaultLotCase{"C=3\nF=0\nD=7\n", "3", "5", "7"},
                                           DefaultLotCase{"C=0\nF=2\nD=-1\n", "", "2", "5"},
                                           DefaultLotCase{"C=-1\nF=-1\nD=x\n", "5", "5", "5"}),
                         [](const ::testing::TestParamInfo<DefaultLotCase>& info) {
                             return "SetUp" + std::to_string(info.index);
                         });

// The typed code left: "code name" from the served records, the recent list, the linked windows.
TEST_F(TradePadStockSessions, ALeftCodeShowsItsNameAndJoinsTheRecentList)
{
    TTAccountForm* form = OpenSession('C');
    TComboBox* box = form->ComboBox004;
    int changes = 0;
    const auto change = box->OnChange;
    box->OnChange = [&](TComponent* sender) {
        ++changes;
        change(sender);
    };
    // An empty box changes nothing, not even the symbol.
    box->SetTag(7);
    box->SetText("");
    form->FStockTab->ComboBox004Exit(box);
    EXPECT_EQ(box->Tag(), 7);
    EXPECT_EQ(changes, 0);

    MessageBoxRecorder boxes(IDOK);
    box->SetText("2330");
    form->FStockTab->ComboBox004Exit(box);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
    EXPECT_EQ(box->Text(), "2330 台積電");
    EXPECT_EQ(box->ItemCount(), 1);
    EXPECT_EQ(box->ItemObject(0), OrderSymbol(1, "2330"));
    EXPECT_EQ(changes, 1);
    // The box's change shows the unit.
    EXPECT_EQ(form->LabelTradeUnit->Caption(), "交易單位：1000股");
    // Left again as it stands: selected already, no second change.
    form->FStockTab->ComboBox004Exit(box);
    EXPECT_EQ(box->ItemCount(), 1);
    EXPECT_EQ(changes, 1);
    // Typed again: the listed item is selected where it is.
    box->SetText("2330");
    form->FStockTab->ComboBox004Exit(box);
    EXPECT_EQ(box->ItemCount(), 1);
    EXPECT_EQ(box->ItemIndex(), 0);

    // An unknown code: the box keeps no symbol.
    box->SetText("9999");
    form->FStockTab->ComboBox004Exit(box);
    EXPECT_EQ(box->Tag(), 0);
    EXPECT_EQ(boxes.Last().text, "T30182");
}

TEST_F(TradePadStockSessions, TheRecentListKeepsTwentyNewestFirst)
{
    TTAccountForm* form = OpenSession('C');
    TComboBox* box = form->ComboBox004;
    box->OnChange = nullptr;
    for (int i = 0; i < 21; ++i)
        form->FSymbolResolver->AddRecentSymbol(box, "A" + std::to_string(i));
    ASSERT_EQ(box->ItemCount(), 20);
    EXPECT_EQ(box->ItemText(0), "A20");
    EXPECT_EQ(box->ItemText(19), "A1");
    EXPECT_EQ(box->ItemIndex(), 0);
    // One that is listed stays where it is.
    form->FSymbolResolver->AddRecentSymbol(box, "A5");
    EXPECT_EQ(box->ItemCount(), 20);
    EXPECT_EQ(box->ItemText(box->ItemIndex()), "A5");
    EXPECT_EQ(box->ItemIndex(), 15);
}

TEST_F(TradePadStockSessions, AnEmergingCodeIsOfferedToTheEmergingTab)
{
    TTAccountForm* form = OpenSession('C');
    form->PageControl1->Pages(1)->SetTabVisible(true);
    TComboBox* box = form->ComboBox004;
    {
        MessageBoxRecorder boxes(IDNO);
        box->SetText("3105");
        form->FStockTab->ComboBox004Exit(box);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text,
                  "欲下興櫃股票請選擇《興櫃類別》\n現在切換到興櫃下單請按『是(Y)』\n回到上市/櫃下單請按『否(N)』 ");
        EXPECT_EQ(box->Text(), "");
        EXPECT_EQ(box->Tag(), 0);
        EXPECT_EQ(form->PageControl1->ActivePageIndex(), 0);
    }
    {
        MessageBoxRecorder boxes(IDYES);
        box->SetText("3105");
        form->FStockTab->ComboBox004Exit(box);
        EXPECT_EQ(box->Text(), "");
        EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet5);
        EXPECT_EQ(form->cbbName1->Text(), "3105 穩懋");
        EXPECT_EQ(form->cbbName1->Tag(), reinterpret_cast<std::intptr_t>(OrderSymbol(1, "3105")));
    }
}

TEST_F(TradePadStockSessions, TheDisplayTextIsCutWithoutSplittingACharacter)
{
    const std::string name = plat::Utf8ToCp950("台積電");
    std::string longName;
    while (longName.size() < 80)
        longName += name;
    const std::string text = orderpanels::SymbolDisplayText("2330", longName);
    // "2330 " and whole two-byte characters: 5 + 2 × 29 = 63.
    EXPECT_EQ(text.size(), 63u);
    EXPECT_EQ(text, "2330 " + longName.substr(0, 58));
    // An odd start puts the cut one byte short.
    EXPECT_EQ(orderpanels::SymbolDisplayText("23300", longName).size(), 62u);
    EXPECT_EQ(orderpanels::SymbolDisplayText("2330", name), "2330 " + name);
}

// The two small boxes' rows as they are painted: unselected day-trade rows light green, IOC and
// FOK light yellow, a selected row on the selection colour.
TEST_F(TradePadStockSessions, DayTradeAndTimeInForceRowsHaveTheirOwnBackground)
{
    Store("Property", "StockDayTrade", "2");
    TTAccountForm* form = OpenSession('C');
    const auto paint = [](TComboBox* combo, int index, unsigned state) {
        QImage row(60, 16, QImage::Format_RGB32);
        row.fill(Qt::magenta);
        QPainter canvas(&row);
        combo->DrawItem(canvas, index, QRect(0, 0, 60, 16), state);
        canvas.end();
        // The far corner, away from the text.
        return row.pixelColor(59, 15);
    };
    TComboBox* methods = form->ComboBox003;
    methods->Clear();
    static const TCodeRow cash = {"0", "現股"};
    static const TCodeRow dayTrade = {"7", "現沖"};
    methods->AddItem("現股", const_cast<TCodeRow*>(&cash));
    methods->AddItem("現沖", const_cast<TCodeRow*>(&dayTrade));
    EXPECT_EQ(paint(methods, 1, 0), QColor(128, 255, 128));
    EXPECT_NE(paint(methods, 0, 0), QColor(128, 255, 128));
    EXPECT_NE(paint(methods, 0, 0), QColor(Qt::magenta));
    EXPECT_EQ(paint(methods, 1, odSelected), methods->palette().color(QPalette::Highlight));
    ASSERT_EQ(form->ComboBox005->ItemCount(), 3);
    EXPECT_NE(paint(form->ComboBox005, 0, 0), QColor(255, 255, 128));
    EXPECT_EQ(paint(form->ComboBox005, 1, 0), QColor(255, 255, 128));
    EXPECT_EQ(paint(form->ComboBox005, 2, 0), QColor(255, 255, 128));
    EXPECT_EQ(paint(form->ComboBox005, 2, odSelected), form->ComboBox005->palette().color(QPalette::Highlight));
}

} // namespace

} // namespace stocksessions_test
