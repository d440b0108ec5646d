// TFormCateData: paging and keys. The page buttons and labels of the bars, the screen scroll of
// the wide boards, the mouse wheel (the strike window on the option boards, the pages elsewhere)
// and the host's short-cut keys: the chart board's for its chart window, pages, the underlying
// searches, the chart of the current row and the symbol request of the self-edited board.
#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/boardloader.h"
#include "modules/tickerwall/shared/formeasyboard.h"

#include "common/base/launchparams.h"
#include "common/bindings/vantoroplatform.h"
#include "common/records/quoterecords.h"
#include "components/message.h"
#include "platform/core/stringlist.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/combobox.h"
#include "platform/ui/form.h"
#include "platform/ui/vkeys.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <cstdint>

namespace bk = boardkind;

namespace {

// What the host hands SpecifySymbol: the request kind (1024: a symbol for this window) and the
// key that asked for it.
struct SymbolRequest {
    std::int32_t Kind;
    std::int32_t KeyCode;
    std::intptr_t KeyData;
    std::int32_t Reserved;
};

} // namespace

void TFormCateData::PageBy(int step)
{
    if (IsTBoard() || BoardKind == bk::OPTIONCHANGE1)
        return;
    if (EasyBoardShown()) {
        if (step > 0)
            EasyBoard()->NextPage();
        else
            EasyBoard()->PriorPage();
        return;
    }
    ScrollHelper.SetPage(ScrollHelper.CurrentPage + step);
    LayoutRows(false);
}

void TFormCateData::SpeedButton1Click()
{
    AdvColumnGrid1->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
}

void TFormCateData::SpeedButton2Click()
{
    AdvColumnGrid1->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
}

void TFormCateData::SpeedButton4Click()
{
    PageBy(-1);
}

void TFormCateData::SpeedButton5Click()
{
    PageBy(1);
}

void TFormCateData::Label1Click()
{
    PageBy(1);
}

void TFormCateData::SpeedButton7Click()
{
    PageBy(-1);
}

void TFormCateData::GridWheel(int delta, bool& handled)
{
    handled = true;
    const bool down = delta < 0;
    if (IsTBoard() || BoardKind == bk::OPTIONCHANGE1) {
        if (!ScrollBar1Visible)
            return;
        if (down && ScrollBar1Position < ScrollBar1Max)
            ++ScrollBar1Position;
        else if (!down && ScrollBar1Position > 0)
            --ScrollBar1Position;
        else
            return;
        ScrollBar1Change();
        return;
    }
    PageBy(down ? 1 : -1);
}

void TFormCateData::HandKeyToChart(const TWMKey& key, bool& handled)
{
    TForm* chart = EmbeddedChartForm();
    if (!chart || !chart->OnShortCut)
        return;
    // The shift keys travel in the key data as the host packs them.
    TShiftState shift;
    if (key.KeyData & KeyDataShift)
        shift << ssShift;
    if (key.KeyData & KeyDataCtrl)
        shift << ssCtrl;
    if (key.KeyData & KeyDataAlt)
        shift << ssAlt;
    // A copy: the chart may drop or replace its handler while it runs.
    const auto shortCut = chart->OnShortCut;
    shortCut(key.CharCode, shift, handled);
}

void TFormCateData::MDIChildShortCut(TWMKey* key, bool* handled)
{
    if (!key || !handled)
        return;
    // A pending insertion into the self-edited board lasts until the next key.
    ProfileLinkPending = false;
    *handled = false;
    // The chart board's keys are the chart's: none of the board's own keys apply to it.
    if (BoardKind == bk::TECHLINE) {
        HandKeyToChart(*key, *handled);
        return;
    }
    // An open list (a box's drop-down, a menu) takes its own keys: Enter there picks the item.
    if (QApplication::activePopupWidget())
        return;
    const bool underlyingTyped = (BoardKind == bk::TWFXFUTDS || BoardKind == bk::FUTSTK2018) && ComboBox3->hasFocus();
    const bool stockTyped = BoardKind == bk::OPTSTK2018 && ComboBox1->hasFocus();
    switch (key->CharCode) {
    case VK_RETURN:
        // Enter in a category box confirms its choice; it pages only from the board itself.
        if (!underlyingTyped && !stockTyped) {
            for (const TComboBox* box : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBoxLevel1})
                if (box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()))
                    return;
        }
        *handled = true;
        if (BoardKind == bk::TWFXFUTDS && underlyingTyped)
            Loader().UnderlyingEntered();
        else if ((BoardKind == bk::FUTSTK2018 && underlyingTyped) || stockTyped)
            SearchBoardTable();
        else if (BoardKind != bk::OPTSTK2018)
            PageBy(-1);
        return;
    case VK_PRIOR:
        PageBy(-1);
        *handled = true;
        return;
    case VK_NEXT:
        PageBy(1);
        *handled = true;
        return;
    case VK_INSERT: {
        if (CurrentRow <= 0 || !TrendLabInfo)
            return;
        records::TQuoteSymbolRecord* record = nullptr;
        if (IsTBoard()) {
            const int side = CurrentCol < ColumnCount ? 0 : ColumnCount + 1;
            record = static_cast<records::TQuoteSymbolRecord*>(AdvColumnGrid1->Objects(side, CurrentRow));
        } else {
            record = static_cast<records::TQuoteSymbolRecord*>(AdvColumnGrid1->Objects(0, CurrentRow));
        }
        if (!record || (record->Key.exc == 2 && (record->Key.sexc == 5 || record->Key.sexc == 7)))
            return;
        *handled = LaunchTrendLab(record, -2);
        return;
    }
    case VK_ADD:
        if (BoardKind != bk::PROFILE)
            break;
        ProfileLinkPending = true;
        *handled = true;
        if (deskapi::SpecifySymbol) {
            const SymbolRequest request{1024, key->CharCode, key->KeyData, 0};
            deskapi::SpecifySymbol(this, &request);
        }
        return;
    case VK_SUBTRACT:
        if (BoardKind != bk::PROFILE)
            break;
        *handled = true;
        DeleteProfileRow();
        return;
    default:
        break;
    }
    if (underlyingTyped || stockTyped) {
        *handled = true;
        key->Result = 1;
    }
}
