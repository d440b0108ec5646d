// The account's position in the ladder's symbol: the reserves of the account, the summaries of
// the symbol's reserve, and the labels of the commodity page (the stock page's closable
// quantities with their "?" hint, the futures page's net lots, average prices and floating
// profit).
#include "modules/ladderpro/pointexpertform.h"

#include "modules/ladderpro/shared/ladderwindow.h"
#include "modules/ladderpro/shared/pointersymbol.h"
#include "modules/ladderpro/shared/positionview.h"

#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/quotes/tickbeat.h"
#include "common/records/codepagetext.h"
#include "components/colorbutton.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/colors.h"
#include "platform/ui/label.h"

// Only fetches and stores the list. RefreshPositions sums what is stored in reserves_, so after a
// change in the account's reserves this has to run first, then RefreshPositions, then
// ShowPositions.
void TPointExpertForm::RefreshReserves()
{
    reserves_ = ladder::ListAccountReserves(account_);
}

// Works from the reserves_ last fetched and does not ask for the account's reserves again. Without
// a symbol there is nothing to sum them for, so the call does nothing.
void TPointExpertForm::RefreshPositions()
{
    if (symbol_)
        ladder::SummarizeHolderPositions(reserves_, *symbol_);
}

// Writes the labels from the summaries held in the symbol and computes no sums itself, so it shows
// whatever RefreshPositions last left there.
void TPointExpertForm::ShowPositions()
{
    if (!symbol_)
        return;
    TSymbol* quote = symbol_->QuoteWrapper();
    LabelSymbol->SetCaption(ladder::SymbolLabelText(*symbol_));
    // The label carries its quote record, so that a click on it finds the symbol.
    LabelSymbol->SetTag(reinterpret_cast<std::intptr_t>(symbol_->QuoteRecord));

    const std::string code = records::FieldString(symbol_->Key.sno);
    TOrdSym* order = symbol_->OrderWrapper();
    if (symbol_->Key.exc == 1) {
        LabelStockInfo->SetCaption(
            plat::Cp950ToUtf8(ladder::SymbolStockNotes(symbol_->Key.exc, symbol_->Key.sexc, code)));
        // Without a quote the trade unit falls back to 1, so the texts below still get a usable
        // unit.
        const std::int32_t unit = quote ? static_cast<std::int32_t>(quote->GetTradeUnit()) : 1;
        const ladder::TClosableQuantities q = ladder::ClosableQuantities(symbol_->StockPosition);
        LabelCashBuy->SetCaption(ladder::CashNetText(q.CashNet, unit));
        LabelLendYesterday->SetCaption(ladder::ClosableText(q.MarginYesterday, unit));
        LabelLendToday->SetCaption(ladder::ClosableText(q.MarginBought, unit));
        LabelBorrowYesterday->SetCaption(ladder::ClosableText(q.ShortYesterday, unit));
        LabelBorrowToday->SetCaption(ladder::ClosableText(q.ShortSold, unit));
        SBtnHelp->SetHint(ladder::ClosableHint(symbol_->StockPosition, unit));
        // The stock page ends here: average prices, the position trace and the floating profit
        // belong to the futures page alone.
        return;
    }
    const TFuturesPositionSummary& f = symbol_->FuturesPosition;
    int decimals = 0;
    // The decimals of the average prices come from the order symbol's tick record; without one
    // they are shown with none.
    if (order) {
        TTickBeat ticks(order->GetTickBeatRecord());
        decimals = ticks.GetDecimalPoint();
    }
    LabelLongPos->SetCaption(ladder::NetText(f.NetLong));
    LabelShortPos->SetCaption(ladder::NetText(f.NetShort));
    const std::string shown = "position long " + LabelLongPos->Caption() + " short " + LabelShortPos->Caption();
    // Labels are rewritten on each call, but the trace gets a line only when the long or short
    // text differs from the last one traced.
    if (shown != lastPositionTrace_) {
        lastPositionTrace_ = shown;
        Trace(shown);
    }
    // An average means something only while lots are held, so a net of 0 shows "--" and not a
    // stale or zero price.
    LabelLongAvgPrice->SetCaption(f.NetLong > 0 ? ladder::AverageText(f.AvgLongPrice, decimals) : "--");
    LabelShortAvgPrice->SetCaption(f.NetShort > 0 ? ladder::AverageText(f.AvgShortPrice, decimals) : "--");
    ShowFloatingProfit();
}

// Kept apart from ShowPositions so that the profit can be redrawn alone. It has no symbol check of
// its own: with no symbol selected the helper receives a null pointer.
void TPointExpertForm::ShowFloatingProfit()
{
    ladder::ShowFloatingProfit(LabelFloatProfit, symbol_.get());
}
