// The futures accounts of the log-in, the account's order reports in the ladder's symbol, the
// own working orders and fills by price that the grid shows, the order notices, and the position
// labels with the floating profit.
#include "modules/ladderpad/pointform.h"

#include "modules/ladderpad/ladderrules.h"
#include "modules/ladderpro/shared/ladderwindow.h"
#include "modules/ladderpro/shared/pointersymbol.h"
#include "modules/ladderpro/shared/positionview.h"
#include "modules/ladderpro/shared/pricewithreport.h"

#include "common/bindings/orderinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/ordernotices.h"
#include "common/forms/synclist.h"
#include "common/orders/entrust.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderreport.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/quotes/tickbeat.h"
#include "common/records/codepagetext.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/colors.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Right-aligned in fixed widths, so that shorter numbers come first: "99" is padded to sort before
// "100", because a space is lower than a digit.
std::string SortKey(records::AccountRecord* account)
{
    const TOrderAcct acct(account);
    char key[64];
    std::snprintf(key, sizeof key, "%10s%15s", acct.GetBranchCode().bytes.c_str(), acct.GetAccountNo().bytes.c_str());
    return key;
}

// The order price of a report without its leading flag character.
std::string ReportPrice(const records::EntrustRecord& order)
{
    // " 17500" becomes "17500" and "S0" becomes "0". An empty field stays empty, as there is no
    // character to cut.
    const std::string text = records::FieldString(order.Price);
    return text.empty() ? text : text.substr(1);
}

std::string FillPrice(const records::EntrustRecord& fill)
{
    // Price113 goes first, and the trimmed Price is used only when that is empty.
    std::string text = records::FieldString(fill.Price113);
    if (text.empty())
        text = Trim(records::FieldString(fill.Price));
    return text;
}

} // namespace

// Reads the accounts again and tries to keep the current one. accounts_ takes every listed
// account, while the box offers only those of type 'F'.
void TPointForm::LoadAccounts()
{
    std::vector<records::AccountRecord*> all = ladder::ListOrderAccounts();
    std::stable_sort(all.begin(), all.end(),
                     [](records::AccountRecord* a, records::AccountRecord* b) { return SortKey(a) < SortKey(b); });
    accounts_ = all;
    // The current account is looked for first. Without one, as at the first loading, the saved key
    // of the last account is tried.
    records::AccountRecord* target = account_;
    if (!target && brokerlink::OrderAccount && lastAccountKey_.BranchCode[0])
        target = brokerlink::OrderAccount(&lastAccountKey_);
    ComboBoxAccount->Clear();
    // -1 means that the wanted account is not in the box. The first entry is then chosen, or
    // nothing if the box is empty.
    int chosen = -1;
    for (records::AccountRecord* account : accounts_) {
        if (TOrderAcct(account).GetAccountType() != 'F')
            continue;
        const int index = ComboBoxAccount->AddItem(ladder::AccountLabelText(account), account);
        if (account == target)
            chosen = index;
    }
    // A stale current account (gone from the list) is let go through the change below.
    if (ComboBoxAccount->ItemCount() > 0)
        ComboBoxAccount->SetItemIndex(chosen >= 0 ? chosen : 0);
    // Called with no sender, so this choice is not broadcast to the linked windows.
    ComboBoxAccountChange(nullptr);
}

// Only compares pointers and never reads the record. OnOrderNotice relies on this, because its
// value may point to a report entry instead.
bool TPointForm::IsAccountRecord(const records::AccountRecord* record) const
{
    if (std::find(accounts_.begin(), accounts_.end(), record) != accounts_.end())
        return true;
    // Hidden accounts are not listed: every account of the log-in is asked for.
    bool found = false;
    // The callback is a plain function and can capture nothing, so the wanted record and the
    // result travel through this struct. It lives on the stack and is used only during the call.
    struct TSearch {
        const records::AccountRecord* Wanted;
        bool* Found;
    } search{record, &found};
    if (brokerlink::ListOrderAccountOverAll)
        brokerlink::ListOrderAccountOverAll(
            [](void* item, void* data) {
                auto* s = static_cast<TSearch*>(data);
                if (item == s->Wanted)
                    *s->Found = true;
            },
            &search);
    return found;
}

void TPointForm::ResetPositionLabels()
{
    LabelLongPos->SetCaption("多  --");
    LabelShortPos->SetCaption("空  --");
    for (TLabel* label : {LabelLongAvgPrice, LabelShortAvgPrice, LabelFloatProfit})
        label->SetCaption("--");
    // The colour is set back along with the text, so that no earlier profit or loss colour stays
    // on the dashes.
    LabelFloatProfit->SetFontColor(clWindowText);
}

// Runs for a choice by the user and, with a null sender, for choices made by the code. Only the
// first kind is broadcast, so an account that came in through OnAccountLink is not sent out again.
void TPointForm::ComboBoxAccountChange(TComponent* sender)
{
    auto* chosen = ComboBoxAccount->ItemIndex() >= 0
        ? static_cast<records::AccountRecord*>(ComboBoxAccount->SelectedObject())
        : nullptr;
    if (chosen != account_) {
        // The old account is signed off while account_ still names it; the new one is signed on
        // after the change.
        if (account_ && brokerlink::QueryReserveWhenRecvMatch)
            brokerlink::QueryReserveWhenRecvMatch(0, account_, false);
        account_ = chosen;
        if (account_ && brokerlink::QueryReserveWhenRecvMatch)
            brokerlink::QueryReserveWhenRecvMatch(0, account_, true);
        if (brokerlink::RequestReserve)
            brokerlink::RequestReserve(account_, false);
    }
    // From here on the steps run even if the account is the same, so LoadAccounts also refreshes
    // the reports and positions. The dashes go up first and stay wherever the new data has nothing
    // to show.
    ResetPositionLabels();
    RebuildReports();
    RefreshPositions();
    if (sender)
        ladder::BroadcastAccount(sync_.get(), account_);
}

void TPointForm::OnAccountLink(TSyncItem* item)
{
    if (ladder::ChooseAccountItem(ComboBoxAccount, ladder::LinkedAccount(item)))
        ComboBoxAccountChange(nullptr);
}

// Destroys the rows that the grid's cells point to, so the caller has to fill the ladder
// afterwards, as RebuildReports does.
void TPointForm::ClearPriceRows()
{
    working_.clear();
    fills_.clear();
}

// Starts from nothing: lists every report, keeps those of this account and symbol, and files each
// one with its fills. Clearing first keeps the fills from being added on top of the old ones.
void TPointForm::RebuildReports()
{
    reports_.clear();
    ClearPriceRows();
    if (account_ && symbol_ && symbol_->HasBothRecords() && brokerlink::ListOrderReport) {
        // The callback only collects the entries; they are examined after the listing has ended.
        std::vector<records::ReportEntry*> all;
        brokerlink::ListOrderReport(
            [](void* item, void* data) {
                if (item)
                    static_cast<std::vector<records::ReportEntry*>*>(data)->push_back(
                        static_cast<records::ReportEntry*>(item));
            },
            &all);
        for (records::ReportEntry* node : all) {
            const TOrderReport report(node);
            // A spread is matched by its first leg, the one at index 0.
            if (report.GetAccountRecord() != account_ || report.GetLegSymbolRecord(0) != symbol_->OrderSymbolRecord)
                continue;
            records::EntrustRecord* order = report.GetEntrustRecord();
            const TOrderExch exch(report.GetLegExchangeRecord(0));
            // An order of an earlier trading day is no longer working here.
            if (!order || TEntrust(order).GetTradeDate() < exch.GetTradeDate())
                continue;
            reports_.push_back(node);
        }
        for (records::ReportEntry* node : reports_)
            ApplyReport(node, true);
    }
    // Outside the condition, so that the own cells are emptied as well when there is no account or
    // symbol.
    FillLadder();
}

// Takes in one report from a notice. withFills is false for notices about the order alone, so its
// fills are not gone through again.
void TPointForm::AddReport(records::ReportEntry* node, bool withFills)
{
    if (!node || !account_ || !symbol_ || !symbol_->HasBothRecords())
        return;
    const TOrderReport report(node);
    if (report.GetAccountRecord() != account_ || report.GetLegSymbolRecord(0) != symbol_->OrderSymbolRecord)
        return;
    // Several notices can name the same entry, and reports_ keeps it once.
    if (std::find(reports_.begin(), reports_.end(), node) == reports_.end())
        reports_.push_back(node);
    ApplyReport(node, withFills);
    FillLadder();
}

// Files the order in working_ under its price text and, if asked, its fills in fills_. A price
// that is not a number skips the first part only; the fills are still booked.
void TPointForm::ApplyReport(records::ReportEntry* node, bool withFills)
{
    const TOrderReport report(node);
    records::EntrustRecord* order = report.GetEntrustRecord();
    if (!order)
        return;
    TTickBeat ticks(TOrdSym(report.GetLegSymbolRecord(0)).GetTickBeatRecord());
    const std::string priceText = ReportPrice(*order);
    double v = 0;
    if (TryStrToFloat(priceText, v)) {
        std::string key = priceText;
        // Market orders come back with the price 0 and get the key "S0". The price type is tested
        // too, so that a limit order at 0 keeps a row of its own.
        if (v == 0 && records::FieldString(order->PriceType) == "MKT")
            key = "S0";
        if (key != "S0")
            key = ticks.FormatPrice(v, nullptr, false);
        // After a price change the order still lies under its old price. It is taken out before
        // being filed again, otherwise it would count at both prices.
        if (order->PriceChange == 'Y' && (order->Status == 'Y' || order->Status == 'X'))
            RemoveOrderFromPrices(order);
        const TEntrust entrust(order);
        if (auto it = working_.find(key); it == working_.end())
            working_.emplace(key, std::make_unique<TPriceWithReport>(false, key, entrust));
        else
            it->second->AddReport(entrust);
    }
    if (!withFills || !node->Fills)
        return;
    const std::int32_t count = records::RecordListCount(node->Fills);
    const std::string compound = records::FieldString(order->CompoundCode);
    // The eighth and ninth characters hold the second leg's mark, where "00" means none. A shorter
    // code also counts as one leg, and testing the length first keeps compare from starting past
    // the end of the text.
    const bool oneLeg = compound.size() < 9 || compound.compare(7, 2, "00") == 0;
    for (std::int32_t i = 0; i < count; ++i) {
        auto* e = static_cast<records::EntrustRecord*>(records::RecordListItem(node->Fills, i));
        if (!e)
            continue;
        double price = 0;
        if (oneLeg) {
            if (TryStrToFloat(FillPrice(*e), price))
                AddFillAtPrice(ticks.FormatPrice(price, nullptr, false), e);
            continue;
        }
        // A two-leg fill is booked once, at the second leg's price less the first's.
        if (e->MatchedQty == 0 || e->LegNo != 1 || !TryStrToFloat(FillPrice(*e), price))
            continue;
        // Looks for the other half of the fill: leg 2 with the same Text36. With the first leg at
        // 17500 and the second at 17560 the fill is booked at 60. Only the first leg's record is
        // added, so the quantity counts once.
        for (std::int32_t j = 0; j < count; ++j) {
            auto* g = static_cast<records::EntrustRecord*>(records::RecordListItem(node->Fills, j));
            if (!g || g->MatchedQty == 0 || g->LegNo != 2 ||
                records::FieldView(g->Text36) != records::FieldView(e->Text36))
                continue;
            double second = 0;
            if (TryStrToFloat(FillPrice(*g), second))
                AddFillAtPrice(ticks.FormatPrice(second - price, nullptr, false), e);
            // The first partner settles it. Without one the fill is not booked in this pass, and a
            // later pass goes through the whole list again.
            break;
        }
    }
}

void TPointForm::AddFillAtPrice(const std::string& key, records::EntrustRecord* fill)
{
    const TEntrust entrust(fill);
    if (auto it = fills_.find(key); it == fills_.end())
        fills_.emplace(key, std::make_unique<TPriceWithReport>(true, key, entrust));
    else
        it->second->AddReport(entrust);
}

// All prices are searched, because the record already carries its new price and no longer tells
// the old one.
void TPointForm::RemoveOrderFromPrices(records::EntrustRecord* order)
{
    for (auto it = working_.begin(); it != working_.end(); ++it) {
        if (!it->second->Remove(order))
            continue;
        // A row without any quantity is dropped. The erase makes the iterator invalid, so the
        // function returns right after it.
        if (it->second->BuyQty == 0 && it->second->SellQty == 0)
            working_.erase(it);
        return;
    }
}

void TPointForm::OnOrderNotice(WPARAM wParam, LPARAM lParam)
{
    const int category = NoticeCategory(wParam);
    const int function = NoticeFunction(wParam);
    // Sixteen low bits all set mean a marker and not an address, so such a value must not be used
    // as a report entry.
    const bool marker = (lParam & 0xFFFF) == 0xFFFF;
    auto* node = marker || lParam == 0 ? nullptr : reinterpret_cast<records::ReportEntry*>(lParam);
    // The list ends of an account's reports come as the same notice with the account record.
    if (node && IsAccountRecord(reinterpret_cast<records::AccountRecord*>(lParam)))
        node = nullptr;
    // The saved symbol may not be found until its records have arrived, so each notice tries again
    // until the form has both.
    if (savedKey_.exc != 0 && symbol_ && !symbol_->HasBothRecords())
        SelectSavedSymbol();
    // The first group brings an order alone and the second an order with its fills. A node set to
    // null above does no harm, as AddReport returns at once.
    if (category == 1 && (function == 1 || function == 20 || function == 100)) {
        AddReport(node, false);
    } else if (category == 1 && (function == 2 || function == 21)) {
        AddReport(node, true);
    } else if (category == 1 && (function == 9 || function == 109)) {
        RebuildReports();
    } else if (category == 2 && function == 6 && marker) {
        RefreshPositions();
    } else if (category == 9 && ((function == 1 && marker) || function == 11)) {
        // The accounts come first, since the reports are filtered by the account chosen there.
        LoadAccounts();
        RebuildReports();
    } else if (category == 21 && function == 1) {
        RebuildReports();
    } else if (category == 1001 && function == 2) {
        LoadAccounts();
        RebuildReports();
    }
}

void TPointForm::RefreshPositions()
{
    // Kept in a member, so that SwitchSymbol can sum the same list for another symbol without
    // asking for it again.
    reserves_ = ladder::ListAccountReserves(account_);
    FindPosition();
    ShowPosition();
}

void TPointForm::FindPosition()
{
    if (symbol_)
        ladder::SummarizeHolderPositions(reserves_, *symbol_);
}

// Writes the position labels from the summary that FindPosition left in symbol_, so that has to
// run first.
void TPointForm::ShowPosition()
{
    if (!symbol_)
        return;
    LabelSymbol->SetCaption(ladder::SymbolLabelText(*symbol_));
    const TFuturesPositionSummary& f = symbol_->FuturesPosition;
    LabelLongPos->SetCaption(f.NetLong != 0 ? "多 " + std::to_string(f.NetLong) : "多  --");
    LabelShortPos->SetCaption(f.NetShort != 0 ? "空 " + std::to_string(f.NetShort) : "空  --");
    // Average prices are shown with the symbol's own number of decimals, or with none while there
    // is no order symbol.
    int decimals = 0;
    if (TOrdSym* order = symbol_->OrderWrapper(); order && symbol_->OrderSymbolRecord)
        decimals = TTickBeat(order->GetTickBeatRecord()).GetDecimalPoint();
    LabelLongAvgPrice->SetCaption(f.AvgLongPrice != 0 ? ladder::AverageText(f.AvgLongPrice, decimals) : "--");
    LabelShortAvgPrice->SetCaption(f.AvgShortPrice != 0 ? ladder::AverageText(f.AvgShortPrice, decimals) : "--");
    ShowFloatingProfit();
    const std::string trace = "position " + LabelLongPos->Caption() + " / " + LabelShortPos->Caption();
    if (trace != lastPositionTrace_) {
        lastPositionTrace_ = trace;
        Trace(trace);
    }
}

// Depends on both position and price, so it is called from ShowPosition and also from
// OnQuoteNotice.
void TPointForm::ShowFloatingProfit()
{
    ladder::ShowFloatingProfit(LabelFloatProfit, symbol_.get());
}
