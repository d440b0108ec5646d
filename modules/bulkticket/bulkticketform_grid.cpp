// TBulkTicketForm: the grid's events (buttons in cells, check boxes, alignment, the pager and the
// wheel).
#include "modules/bulkticket/bulkticketform.h"

#include "modules/bulkticket/shared/apreport.h"
#include "modules/bulkticket/shared/reportgrid.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/forms/moduleframe.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderform.h"
#include "common/quotes/symbol.h"
#include "common/records/batchclip.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "common/records/ticketrequests.h"
#include "platform/core/list.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/updown.h"

#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <stdexcept>
#include <cstring>

using records::TAG_BULKTICKETDATA;

namespace {

// The kind of a column of board 16, from BookKeep's column configuration of the board.
int ColumnKind(TAdvStringGrid*, int column)
{
    if (!bookkeep::GetCOLUMNCFGPtrbyIndex)
        return -1;
    return ::ColumnKind(
        bookkeep::GetCOLUMNCFGPtrbyIndex(reinterpret_cast<TComponent*>(static_cast<std::intptr_t>(16)), column));
}

TAG_BULKTICKETDATA* RowRecord(TAdvStringGrid* grid, int row)
{
    return row > 0 ? static_cast<TAG_BULKTICKETDATA*>(grid->Objects(0, row)) : nullptr;
}

} // namespace

void TBulkTicketForm::advGridBatchButtonClick(TAdvStringGrid* grid, int col, int row)
{
    if (!LinkUp() || !grid || !currentBox_ || currentBox_->Count() == 0)
        return;
    const auto tag = grid->Tag();
    if (tag < 0 || tag > 30)
        return;
    if (tag == 16) {
        const int kind = ColumnKind(grid, col);
        TAG_BULKTICKETDATA* record = RowRecord(grid, row);
        switch (kind) {
        case 0: {
            RunSelectAll(col, row);
            gridChanged_ = true;
            ToggleSelectAll();
            break;
        }
        case 1: {
            const int at = record ? currentBox_->IndexOf(record) : -1;
            if (at >= 0) {
                currentBox_->Delete(at);
                FreeRow(record);
                dirty_ = true;
                if (adapter_)
                    adapter_->UpdateData(currentBox_);
                TraceShownBox();
            }
            break;
        }
        case 2:
            if (record) {
                ChangePrice(record);
                gridChanged_ = true;
            }
            break;
        case 53:
            if (record) {
                const int at = currentBox_->IndexOf(record);
                if (at >= 0)
                    SendBatchFromList(at);
            }
            // The send refreshed the box and the summaries, or found nothing to send.
            return;
        default:
            break;
        }
    }
    RefreshCurrentBox();
    RefreshSummaries(1);
}

void TBulkTicketForm::RunSelectAll(int col, int row)
{
    const bool state = !SelectAll(ActiveBoxKey());
    for (void* item : currentBox_->Items())
        if (auto* r = static_cast<TAG_BULKTICKETDATA*>(item))
            r->Flag = state ? 1 : 0;
    for (int r = 1; r < advGridBatch->RowCount(); ++r) {
        TAG_BULKTICKETDATA* record = RowRecord(advGridBatch, r);
        bool box = false;
        if (record && advGridBatch->GetCheckBoxState(col, r, box))
            advGridBatch->SetCheckBoxState(col, r, record->Flag != 0);
    }
    ShowSelectAllButton(advGridBatch, state, col, row);
}

void TBulkTicketForm::ChangePrice(TAG_BULKTICKETDATA* row)
{
    TOrderForm* ticket = row ? row->Ticket : nullptr;
    if (!ticket)
        return;
    records::TSymbolKey key{};
    key.exc = static_cast<std::uint16_t>(ticket->Exchange);
    key.sexc = static_cast<std::uint16_t>(ticket->SubExchange);
    const std::string code = ticket->Exchange == 16 ? "2" + ticket->Symbol.bytes : ticket->Symbol.bytes;
    records::PutField(key.sno, code);
    const auto find = [this](records::TSymbolKey* k) -> records::TQuoteSymbolRecord* {
        return SymbolLookup ? SymbolLookup(k) : pricelink::FindSymbol ? pricelink::FindSymbol(k) : nullptr;
    };
    records::TQuoteSymbolRecord* symbol = find(&key);
    // The order side's sub-exchange need not be the quote store's: any board of the code.
    if (!symbol && key.sexc != 0xFFFF) {
        key.sexc = 0xFFFF;
        symbol = find(&key);
    }
    if (!symbol)
        return;
    records::TModDelRequest request{};
    request.FunctionCode = 'C';
    request.Report = row->Report;
    request.ShowSecondQty = cfgCover_ && cfgCover_->GetRevealedSize() ? 1 : 0;
    request.RaiseAllowed = 1;
    if (row->Kind == 1 || row->Kind == 2)
        request.SubMode = row->Kind;
    request.Ticket = ticket;
    std::int32_t answer = 0;
    if (ChangeDialog)
        answer = ChangeDialog(&request);
    else if (ticketkit::CreateModDelOrderForm)
        answer = ticketkit::CreateModDelOrderForm(moduleframe::ModuleApplication(), &request, 1);
    if (answer != 1 || row->Kind != 1)
        return;
    request.NewPrice[sizeof request.NewPrice - 1] = 0;
    if (firstPrices_.find(ticket) == firstPrices_.end())
        firstPrices_[ticket] = ticket->Price.bytes.substr(0, 19);
    ticket->Price = records::CodePageText(std::string(request.NewPrice));
    std::snprintf(row->Text, sizeof row->Text, "%s", request.NewPrice);
    dirty_ = true;
}

void TBulkTicketForm::advGridBatchCheckBoxClick(TAdvStringGrid* grid, int col, int row, bool state)
{
    if (!grid)
        return;
    if (!LinkUp()) {
        grid->SetCheckBoxState(col, row, !state);
        return;
    }
    if (grid->Tag() != 16)
        return;
    TAG_BULKTICKETDATA* record = RowRecord(grid, row);
    if (record && record->Ticket)
        record->Flag = state ? 1 : 0;
}

void TBulkTicketForm::advGridBatchGetAlignment(TAdvStringGrid* grid, int row, int col, TAlignment& hAlign,
                                               TVAlignment& vAlign)
{
    if (!grid || grid->Tag() != 16)
        return;
    vAlign = vtaCenter;
    if (row > 0) {
        const int kind = ColumnKind(grid, col);
        if (kind == 12 || kind == 51)
            hAlign = taRightJustify;
    }
}

void TBulkTicketForm::advGridBatchMouseMove(TAdvStringGrid* grid, int x, int y)
{
    if (!grid || !LeftRightGrid)
        return;
    const bool inside = x >= grid->width() - LeftRightGrid->width() && y >= grid->height() - LeftRightGrid->height();
    LeftRightGrid->SetVisible(inside);
    if (!inside)
        return;
    const int bar =
        grid->verticalScrollBar() && grid->verticalScrollBar()->isVisible() ? grid->verticalScrollBar()->width() : 0;
    LeftRightGrid->move(grid->x() + grid->width() - LeftRightGrid->width() - bar,
                        grid->y() + grid->height() - LeftRightGrid->height());
    LeftRightGrid->raise();
    LeftRightGrid->update();
}

void TBulkTicketForm::LeftRightGridClick(TComponent*, int button)
{
    if (QScrollBar* bar = advGridBatch->horizontalScrollBar())
        bar->triggerAction(button == 0 ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
}

void TBulkTicketForm::advGridBatchMouseWheelDown(TAdvStringGrid*, bool& handled)
{
    if (batchKind_ != 16)
        return;
    if (singleLine_) {
        if (adapter_)
            adapter_->ScrollBy(1);
    } else {
        btnPageDownClick(nullptr);
    }
    handled = true;
}

void TBulkTicketForm::advGridBatchMouseWheelUp(TAdvStringGrid*, bool& handled)
{
    if (batchKind_ != 16)
        return;
    if (singleLine_) {
        if (adapter_)
            adapter_->ScrollUp(1);
    } else {
        btnPageUpClick(nullptr);
    }
    handled = true;
}
