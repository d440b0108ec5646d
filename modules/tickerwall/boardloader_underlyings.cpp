// The loaders of the boards with an underlying bar: the stock futures of an underlying searched
// by code or name, and the 2018 futures boards of an underlying picked in the category table.
#include "modules/tickerwall/boardloaders.h"

#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/formcatedata_contents.h"

#include "modules/tickerwall/shared/future2018.h"

#include "common/records/quoterecords.h"
#include "platform/core/winmessages.h"
#include "platform/ui/combobox.h"

namespace bk = boardkind;

namespace {

constexpr UINT kStockFutures = WM_USER + 15; // 1039

} // namespace

// ---- TWFXFUTDS ----

void TStockFuturesBoard::FirstLoad()
{
    Form.LoadStockFuturesBoard();
}

void TStockFuturesBoard::ContentChanged(int type)
{
    // The selected underlying again, without opening it.
    if (type == 0 && Form.ComboBox3->ItemIndex() >= 0)
        Form.SearchStockFutures(
            static_cast<records::TQuoteSymbolRecord*>(Form.ComboBox3->ItemObject(Form.ComboBox3->ItemIndex())), false);
}

void TStockFuturesBoard::RequestContents()
{
    if (TTwFutdsUseObj* futds = Form.KindContents().FutdsUse.get())
        futds->RefreshContents();
}

void TStockFuturesBoard::ReloadContents()
{
    RequestContents();
}

void TStockFuturesBoard::Leave()
{
    Form.ReleaseKindHoldings(Kind());
}

void TStockFuturesBoard::BoardMessage(UINT msg, WPARAM wParam, LPARAM)
{
    // The symbol a window handed over: its stock futures, opened.
    if (msg != kStockFutures || !wParam)
        return;
    Form.ComboBox3->SetText("");
    Form.SearchStockFutures(reinterpret_cast<records::TQuoteSymbolRecord*>(wParam), true);
}

// ---- FUTURE2018, FUTSTK2018 ----

TContentObj* TFutures2018Board::ShownContent() const
{
    return Form.Content2018Of(Kind());
}

void TFutures2018Board::FirstLoad()
{
    Form.Load2018Underlyings(Kind());
}

void TFutures2018Board::ContentChanged(int type)
{
    if (type == 0)
        Form.Load2018Months(Kind());
    else if (type == 1)
        Form.Load2018Underlyings(Kind());
}

void TFutures2018Board::Leave()
{
    Form.ReleaseKindHoldings(Kind());
}

void TFutures2018Board::FuturesSessionChanged(bool byClick)
{
    // Only the TAIFEX board of the two has a night session; it moves to the other session's
    // board of the underlying, picked as from the category table.
    if (Kind() != bk::FUTURE2018 || !byClick)
        return;
    if (Form.BoardPair1)
        Form.PickFutureTableItem(Form.BoardTableItem1, Form.BoardPair1);
    else
        Form.Load2018Underlyings(Kind());
}
