// The quantity picker a double click on a quantity box opens, and the symbol-list buttons.
#include "modules/tradepad/tests/orderpadhost.h"
#include "modules/tradepad/ordersymbolresolver.h"
#include "modules/tradepad/quantityedits.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/forms/volumnselect.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTableWidget>
#include <QtCore/QPointer>

#include <cstring>
#include <string>

namespace quantitypicker_test {

namespace {

// Drives the picker through real widget events: OpenStock brings up a shown form, DoubleClick
// opens the picker from an edit, and ClickCell chooses in its grid. Opening and closing are waited
// for, since neither need be finished when the event call returns.
class TradePadQuantityPicker : public padtest::OrderPadHost {
protected:
    TTAccountForm* OpenStock()
    {
        TTAccountForm* form = Open(true);
        padtest::EnablePanels(form);
        // The page is set before its change handler is run by hand, so the handler sees the stock
        // page. Showing comes last, and the wait for exposure is needed because the tests use
        // mouse events and global positions.
        form->PageControl1->SetActivePageIndex(0);
        form->FTabPages->PageControl1Change(form->PageControl1);
        form->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        return form;
    }
    // Double-clicks the quantity box and waits for the picker.
    TVolumnSelect* DoubleClick(TEdit* edit)
    {
        QTest::mouseDClick(edit, Qt::LeftButton);
        TVolumnSelect* picker = nullptr;
        // The condition stores the picker it finds, so the pointer is ready as soon as the wait
        // ends. On a timeout null is returned and the test continues, which is why the callers
        // assert on the result before using it.
        EXPECT_TRUE(plat::test::PumpUntil([&] { return (picker = OpenPicker()) != nullptr; }));
        return picker;
    }
    // Looks through the application's top-level windows, as the form hands out no pointer to the
    // picker. A picker that is hidden but not yet destroyed does not count as open.
    static TVolumnSelect* OpenPicker()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* picker = dynamic_cast<TVolumnSelect*>(top); picker && picker->isVisible())
                return picker;
        return nullptr;
    }
    // Row and column are zero-based model indexes. The cell's rectangle is in viewport
    // coordinates, so the click has to go to the viewport; sent to the grid itself it would be off
    // by the frame and any headers.
    static void ClickCell(TVolumnSelect* picker, int row, int column)
    {
        QTableWidget* grid = picker->StringGrid1;
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

TEST_F(TradePadQuantityPicker, ADoubleClickDropsThePickerWhoseCellIsWrittenAndWhoseDismissalChangesNothing)
{
    TTAccountForm* form = OpenStock();
    form->Edit001->SetText("12");
    TVolumnSelect* picker = DoubleClick(form->Edit001);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->frameGeometry().topLeft(), form->Edit001->mapToGlobal(QPoint(0, form->Edit001->height())));
    // QPointer turns null when the object is destroyed, so waiting on it proves that the picker
    // was deleted and not merely hidden. A raw pointer could not be checked after that.
    const QPointer<TVolumnSelect> alive(picker);
    ClickCell(picker, 2, 2);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return alive.isNull(); })) << "the picker frees itself";
    EXPECT_EQ(form->Edit001->Text(), "25");

    form->Edit001->SetText("12");
    picker = DoubleClick(form->Edit001);
    ASSERT_NE(picker, nullptr);
    const QPointer<TVolumnSelect> dismissed(picker);
    // Escape and Close are two ways of leaving without choosing a cell. After both, the picker
    // must be gone and the 12 typed before must still stand.
    QTest::keyClick(picker->StringGrid1, Qt::Key_Escape);
    picker->Close();
    ASSERT_TRUE(plat::test::PumpUntil([&] { return dismissed.isNull(); }));
    EXPECT_EQ(form->Edit001->Text(), "12");

    // Off line nothing opens.
    auto* const online = brokerlink::OnLine;
    // OnLine is a function pointer shared by the whole process, so the replacement has to be
    // undone before other code asks for it. The check in between is an EXPECT, which does not
    // return early and so cannot skip the restore.
    brokerlink::OnLine = [] { return false; };
    EXPECT_FALSE(form->FQuantities->VolumnEditClick(form->Edit001));
    brokerlink::OnLine = online;
    EXPECT_EQ(OpenPicker(), nullptr);
}

TEST_F(TradePadQuantityPicker, NearTheScreensFootThePickerOpensAboveTheBox)
{
    TTAccountForm* form = OpenStock();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Puts the box's lower edge at about the screen's foot. With a screen bottom of 1079, a box at
    // y 200 in the form and a height of 20, the form moves to 859 and the box ends near 1079. The
    // window system may shift it, hence the tolerance of 40 pixels in the wait below.
    form->move(form->x(), screen.bottom() - form->Edit001->mapTo(form, QPoint(0, 0)).y() - form->Edit001->height());
    ASSERT_TRUE(plat::test::PumpUntil(
        [&] { return form->Edit001->mapToGlobal(QPoint(0, form->Edit001->height())).y() > screen.bottom() - 40; }));
    TVolumnSelect* picker = DoubleClick(form->Edit001);
    ASSERT_NE(picker, nullptr);
    // QRect::bottom() is top plus height minus one, so one is added to get the edge. A picker at
    // top 300 with height 100 has bottom 399 and touches a box that starts at 400.
    EXPECT_EQ(picker->frameGeometry().bottom() + 1, form->Edit001->mapToGlobal(QPoint(0, 0)).y());
    picker->Close();
}

// The picker's arguments as the order tickets library took them; the key is copied while the
// call runs, as the picker reads it then.
struct TBoardCall {
    // The starting values of layout and item are ones the tested calls do not pass, so a field
    // that was not filled cannot look like a correct argument.
    int calls = 0;
    std::int32_t layout = -1;
    std::intptr_t item = -1;
    records::TSymbolKey key{};
};
// Lives at namespace scope because the replacement for CreateSymbolBoard must convert to a plain
// function pointer, and a lambda that captures a local would not.
TBoardCall Board;

TEST_F(TradePadQuantityPicker, TheOptionListButtonsHandThePickerTheChosenProductsKey)
{
    TTAccountForm* form = Open(true);
    padtest::EnablePanels(form);
    form->EnsureTicketKit();
    auto* const board = ticketkit::CreateSymbolBoard;
    // Takes the place of the library's function, so no window opens and the arguments can be
    // inspected. The item argument carries the key's address as an integer; 0 stands for no key
    // and must not be dereferenced.
    ticketkit::CreateSymbolBoard = [](TComponent*, TWinControl*, std::int32_t, std::int32_t layout, std::intptr_t item,
                                      TForm*, BYTE, records::AccountPairRecord*) {
        ++Board.calls;
        Board.layout = layout;
        Board.item = item;
        if (item)
            std::memcpy(&Board.key, reinterpret_cast<const void*>(item), sizeof Board.key);
        return true;
    };
    ASSERT_GT(form->ComboBox200->ItemCount(), 0);
    form->ComboBox200->SetItemIndex(0);
    auto* product = static_cast<records::ProductRecord*>(form->ComboBox200->SelectedObject());
    ASSERT_NE(product, nullptr);
    // The comparison below runs over the raw bytes of the key. If the record's size changes, the
    // build stops here instead of the comparison quietly covering a different layout.
    static_assert(sizeof(records::TSymbolKey) == 24);
    for (TSpeedButton* button : {form->KVSpeedButton20, form->KVSpeedButton21}) {
        // Resets the record for each button, so the count of 1 and the key belong to this click
        // and not to the previous one.
        Board = TBoardCall{};
        button->Click();
        EXPECT_EQ(Board.calls, 1);
        EXPECT_EQ(Board.layout, 3);
        EXPECT_EQ(std::memcmp(&Board.key, &product->Key, sizeof Board.key), 0);
    }
    // Without a product the list opens with no key, as the other kinds do.
    form->ComboBox200->SetItemIndex(-1);
    Board = TBoardCall{};
    form->FSymbolResolver->KVSpeedButton20Click(form->KVSpeedButton20);
    EXPECT_EQ(Board.calls, 1);
    EXPECT_EQ(Board.item, 0);
    ticketkit::CreateSymbolBoard = board;
}

} // namespace

} // namespace quantitypicker_test
