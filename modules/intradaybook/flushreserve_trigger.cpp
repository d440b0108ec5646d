// TFlushReserve: the watch switches, the trigger machine and the stop-set texts.
#include "modules/intradaybook/flushreserve.h"

#include "modules/intradaybook/daytradeprofit.h"
#include "modules/intradaybook/flushquote.h"
#include "modules/intradaybook/stopparam.h"

#include "common/orders/reservedata.h"
#include "platform/core/debugoutput.h"
#include "platform/core/messages.h"

#include <cstdio>

namespace {

// Turns the watch switches into price conditions and walks fired conditions through six states. A
// profit watch starts in state 1 at profit level 1, may wait at level 2 in state 2, and closes at
// an execute price set back from the touch price, a half in state 3 or the rest in state 4. A loss
// watch starts in state 5 and may go on to 6. The entry's Primary, Secondary and LossCondition
// slots point at its live conditions and must be nulled when one goes. Closes leave through
// QueueClose, and the position windows hear of changes by posted messages.
constexpr std::int32_t kFieldLast = 4;

std::string Printf(const char* form, auto... args)
{
    const int n = std::snprintf(nullptr, 0, form, args...);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0)
        std::snprintf(text.data(), text.size() + 1, form, args...);
    return text;
}

LPARAM L(const TStopEntry* e)
{
    return reinterpret_cast<LPARAM>(e);
}

} // namespace

// Kind 1 adds the profit levels and the execute price, 5 the loss levels, 7 neither; another kind
// or a null entry still yields a line with its prefix and suffix.
std::string TFlushReserve::FormatStopSet(int kind, const TStopEntry* e, const std::string& prefix,
                                         const std::string& suffix) const
{
    if (!e)
        return prefix + Printf("<Type=%d><StopSet=NULL>", kind) + suffix;
    if (kind != 1 && kind != 5 && kind != 7)
        return prefix + Printf("<UnknownType=%d>", kind) + suffix;
    const int d = e->Decimals + 1;
    TReserveData reserve(const_cast<records::ReserveRecord*>(e->Key.Reserve));
    std::string text =
        Printf("<StopSet><1=(%c)%s-%s,2=%s,3=%s,4=%s,5=%s,6=%.*f,7=%.*f,8=%d,9=%d>",
               reserve.GetAccountType() ? reserve.GetAccountType() : ' ', reserve.GetBranchCode().c_str(),
               reserve.GetAccountNo().c_str(), reserve.GetSymbol().c_str(), e->Key.Today ? "今" : "昨",
               e->IsLong() ? "多" : "空", e->Key.Realized ? "已了結" : "未了結", d, e->BuyPrice, d, e->SellPrice,
               static_cast<int>(e->Quantity), static_cast<int>(e->Remaining));
    if (kind == 1)
        text += Printf("<10=%.*f,11=%.*f,12=%.*f>", d, e->ProfitLevel1, d, e->ProfitLevel2, d, e->ExecutePrice);
    else if (kind == 5)
        text += Printf("<13=%.*f,14=%.*f>", d, e->LossLevel1, d, e->LossLevel2);
    return prefix + text + suffix;
}

std::string TFlushReserve::StopParamText() const
{
    const TStopPercents& p = param_->Percents();
    return Printf("<StopParam><手續費=%f%%><停利價=%d%%,%d%%><停利執行價=%d%%><停損價=%d%%,%d%%>", param_->TradeFee(),
                  p.Profit1, p.Profit2, p.Execute, p.Loss1, p.Loss2);
}

void TFlushReserve::PostTouch(TStopEntry* entry)
{
    PostToForms(WM_DTP_PROFIT, 0, 0, L(entry));
}

void TFlushReserve::PostSwitches(HWND sender, TStopEntry* entry)
{
    PostToForms(WM_DTP_SWITCHES, reinterpret_cast<WPARAM>(sender), sender, L(entry));
}

void TFlushReserve::RemoveCondition(TFlusher*& slot)
{
    if (slot)
        quote_->RemoveFlusher(slot);
    slot = nullptr;
}

// Starts in state 1. A long part waits for the price to rise to ProfitLevel1, a short part for it
// to fall there; the loss condition starts in state 5 with the directions swapped.
bool TFlushReserve::AddProfitCondition(TStopEntry* e)
{
    TFlushCondition c;
    c.Owner = e;
    c.Record = e->QuoteRecord;
    c.FieldId = kFieldLast;
    c.Compare = e->IsLong() ? fcGreaterEqual : fcLessEqual;
    c.Threshold = e->ProfitLevel1;
    e->Primary = quote_->AddFlusher(c, 1);
    return e->Primary != nullptr;
}

bool TFlushReserve::AddLossCondition(TStopEntry* e)
{
    TFlushCondition c;
    c.Owner = e;
    c.Record = e->QuoteRecord;
    c.FieldId = kFieldLast;
    c.Compare = e->IsLong() ? fcLessEqual : fcGreaterEqual;
    c.Threshold = e->LossLevel1;
    e->LossCondition = quote_->AddFlusher(c, 5);
    return e->LossCondition != nullptr;
}

void TFlushReserve::SetProfitWatch(HWND window, TStopEntry* e, bool on)
{
    // A switch that already stands as asked is left alone, so a repeated call cannot put a second
    // condition in the slot and lose track of the first.
    if (!e || !settings_.Holds(e) || (e->ProfitWatch != 0) == on)
        return;
    e->ProfitWatch = on ? 1 : 0;
    e->Status = e->ProfitWatch || e->LossWatch ? ssRunning : ssIdle;
    if (on) {
        AddProfitCondition(e);
        Log(FormatStopSet(1, e, "<新增><停利洗價>", ""));
        OutputDebugString(e->Primary ? "[IntradayBook] profit watch on" : "[IntradayBook] profit watch on, no quote");
    } else {
        RemoveCondition(e->Primary);
        RemoveCondition(e->Secondary);
        // States 1 and 2 overwrite the profit levels and the execute price, so switching off
        // computes them anew from the percentages. The triggers leave the loss levels as they are,
        // hence no such step in SetLossWatch.
        e->ComputeLevels(param_->Percents());
        Log(FormatStopSet(1, e, "<取消><停利洗價>", ""));
    }
    PostSwitches(window, e);
    PostTouch(e);
}

void TFlushReserve::SetLossWatch(HWND window, TStopEntry* e, bool on)
{
    if (!e || !settings_.Holds(e) || (e->LossWatch != 0) == on)
        return;
    e->LossWatch = on ? 1 : 0;
    e->Status = e->ProfitWatch || e->LossWatch ? ssRunning : ssIdle;
    if (on) {
        AddLossCondition(e);
        OutputDebugString(e->LossCondition ? "[IntradayBook] loss watch on" : "[IntradayBook] loss watch on, no quote");
        Log(FormatStopSet(5, e, "<新增><停損洗價>", ""));
    } else {
        RemoveCondition(e->LossCondition);
        Log(FormatStopSet(5, e, "<取消><停損洗價>", ""));
    }
    PostSwitches(window, e);
    PostTouch(e);
}

// Needs no price condition: CloseOutTimer reads the flag, and neither Status nor IsWatching takes
// it into account.
void TFlushReserve::SetForcedClose(HWND window, TStopEntry* e, bool on)
{
    if (!e || !settings_.Holds(e) || (e->ForcedClose != 0) == on)
        return;
    e->ForcedClose = on ? 1 : 0;
    PostSwitches(window, e);
    Log(FormatStopSet(7, e, on ? "<新增><強制出清>" : "<取消><強制出清>", ""));
}

bool TFlushReserve::IsWatching() const
{
    for (const auto& e : settings_.Entries())
        if (e->ProfitWatch || e->LossWatch)
            return true;
    return false;
}

void TFlushReserve::PauseWatching()
{
    // Quotes are paused before the conditions are taken down. ResumeWatching only resumes the
    // quotes and adds no condition back itself.
    quote_->Pause();
    settings_.ResetWatches();
    DropAllWatches();
}

void TFlushReserve::ResumeWatching()
{
    quote_->Resume();
}

void TFlushReserve::DropAllWatches()
{
    for (const auto& e : settings_.Entries()) {
        RemoveCondition(e->Primary);
        RemoveCondition(e->Secondary);
        e->ComputeLevels(param_->Percents());
        RemoveCondition(e->LossCondition);
        PostToForms(WM_DTP_SWITCHES, 0, 0, L(e.get()));
        PostTouch(e.get());
    }
}

void TFlushReserve::DropAllEntries()
{
    // Has to come first: the condition slots live in the entries, and each condition holds its
    // entry as Owner.
    DropAllWatches();
    // Nothing may point at the entries once they are gone: the queued closes, the records of
    // sent closes and the rows of every book go with them.
    ClearCloses();
    for (const auto& b : books_)
        b->DropRows();
    settings_.Clear();
    for (const auto& b : books_)
        PostMessage(b->Window(), WM_DTP_RESERVE, 0, reinterpret_cast<LPARAM>(b->Account()));
}

void TFlushReserve::OnStopParamChanged(const TStopPercents& p)
{
    for (const auto& e : settings_.Entries()) {
        e->ComputeLevels(p);
        PostToForms(WM_DTP_LEVELS, 0, 0, L(e.get()));
    }
    PostToForms(WM_DTP_STOPPARAM, 0, 0, 0);
    // The text is built from param_, not from p, so p must already be stored there for the log to
    // show the new values.
    Log(StopParamText());
}

void TFlushReserve::OnTrigger(TFlushCondition& c, std::int32_t& state, std::uint8_t& remove, std::uint8_t& fired,
                              std::uint8_t& update, double price)
{
    auto* e = static_cast<TStopEntry*>(c.Owner);
    // The owner is looked up in the settings before it is dereferenced, so a condition whose entry
    // is gone is ignored.
    if (!e || state < 1 || state > 6 || !settings_.Holds(e))
        return;
    const bool isLong = e->IsLong();
    const int d = e->Decimals;
    // Keeps the fired condition in use with a new threshold by clearing fired and setting update
    // for the caller; the closing states that end a condition set remove instead.
    const auto rearm = [&] {
        fired = 0;
        update = 1;
    };
    switch (state) {
    case 1: {
        // Take a long part with levels 103 and 106 and Execute 2. A touch at 104 lies between, so
        // this condition becomes execute price 1 at 104 * 98 * 0.01 = 101.92 in state 3, and a
        // second one waits at 106. A touch at 107 needs no second one: the execute price is
        // 104.86, in state 4.
        const bool between = isLong ? price < e->ProfitLevel2 : price > e->ProfitLevel2;
        e->Secondary = e->Primary;
        e->Primary = nullptr;
        if (between) {
            // Copied before c.Compare is turned round, because level 2 needs the original
            // direction.
            TFlushCondition next = c;
            next.Threshold = e->ProfitLevel2;
            e->Primary = quote_->AddFlusher(next, 2);
        }
        rearm();
        c.Compare = isLong ? fcLessEqual : fcGreaterEqual;
        c.Threshold = isLong ? price * (100 - param_->Percents().Execute) * 0.01
                             : price * (100 + param_->Percents().Execute) * 0.01;
        e->ExecutePrice = c.Threshold;
        state = between ? 3 : 4;
        if (between)
            e->ProfitLevel1 = price;
        else
            e->ProfitLevel2 = price;
        OutputDebugString("[IntradayBook] touched stop-profit 1");
        Log(FormatStopSet(
            1, e, "<觸價><停利價 1>",
            between ? Printf("<觸價價格(%.*f)介於停利價 1 與 2 之間，除改洗執行價 1 外再加洗「停利價 2」>", d, price)
                    : Printf("<觸價價格(%.*f)落在停利價 2 之外，改洗執行價 2>", d, price)));
        PostTouch(e);
        break;
    }
    case 2:
        rearm();
        c.Compare = isLong ? fcLessEqual : fcGreaterEqual;
        c.Threshold = isLong ? price * (100 - param_->Percents().Execute) * 0.01
                             : price * (100 + param_->Percents().Execute) * 0.01;
        e->ExecutePrice = c.Threshold;
        state = 4;
        // The state 3 condition must go before its slot is reused, or it would stay live with no
        // slot pointing at it and could still queue a half close. If state 3 has already fired,
        // Secondary is null and this does nothing.
        RemoveCondition(e->Secondary);
        e->Secondary = e->Primary;
        e->Primary = nullptr;
        e->ProfitLevel2 = price;
        Log(FormatStopSet(1, e, "<觸價><停利價 2>", Printf("<觸價價格=%.*f，改洗執行價 2>", d, price)));
        PostTouch(e);
        break;
    case 3:
        // ProfitWatch stays on, as the level 2 condition in Primary can still fire and lead to
        // closing the rest. The caller takes this condition out on remove, so its slot is only
        // nulled.
        e->Status = ssTouched;
        remove = 1;
        e->Secondary = nullptr;
        PostTouch(e);
        QueueClose(e, 3, 0);
        Log(FormatStopSet(1, e, "<觸價><執行價 1>", Printf("<觸價價格=%.*f，出清一半庫存>", d, price)));
        break;
    case 4:
        e->ProfitWatch = 0;
        e->Status = e->LossWatch ? ssTouched : ssDone;
        remove = 1;
        e->Secondary = nullptr;
        PostToForms(WM_DTP_SWITCHES, 0, 0, L(e));
        PostTouch(e);
        QueueClose(e, 4, 1);
        Log(FormatStopSet(1, e, "<觸價><執行價 2>", Printf("<觸價價格=%.*f，出清剩餘庫存>", d, price)));
        break;
    case 5: {
        // With loss levels 97 and 95 on a long part, 96 lies between: half is queued and the same
        // condition waits at 95 in state 6, its direction unchanged. A price of 95 or lower counts
        // as beyond and queues the rest at once.
        const bool between = isLong ? price > e->LossLevel2 : price < e->LossLevel2;
        if (between) {
            rearm();
            c.Threshold = e->LossLevel2;
            state = 6;
            e->Status = ssTouched;
        } else {
            e->LossWatch = 0;
            e->Status = e->ProfitWatch ? ssTouched : ssDone;
            remove = 1;
            e->LossCondition = nullptr;
            PostToForms(WM_DTP_SWITCHES, 0, 0, L(e));
        }
        PostTouch(e);
        QueueClose(e, 5, between ? 0 : 1);
        Log(FormatStopSet(5, e, "<觸價><停損價 1>",
                          between
                              ? Printf("<觸價價格(%.*f)介於停損價 1 與 2 之間，改洗停損價 2，出清一半庫存>", d, price)
                              : Printf("<觸價價格(%.*f)落在停損價 2 之外，出清剩餘庫存>", d, price)));
        break;
    }
    case 6:
        e->LossWatch = 0;
        e->Status = e->ProfitWatch ? ssTouched : ssDone;
        remove = 1;
        e->LossCondition = nullptr;
        PostToForms(WM_DTP_SWITCHES, 0, 0, L(e));
        PostTouch(e);
        // The rest is measured when the order is sent, so the half close from state 5, if accepted
        // by then, is already taken off.
        QueueClose(e, 6, 1);
        Log(FormatStopSet(5, e, "<觸價><停損價 2>", Printf("<觸價價格=%.*f，出清剩餘庫存>", d, price)));
        break;
    default:
        break;
    }
}
