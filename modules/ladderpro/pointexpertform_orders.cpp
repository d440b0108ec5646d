// The account's own orders and fills on the ladder: the reports of the account and symbol, the
// working and filled quantities by price key, the pending counter, the deletes at a price and by
// side, and the hints of the order and delete columns.
#include "modules/ladderpro/pointexpertform.h"

#include "modules/ladderpro/shared/ladderwindow.h"
#include "modules/ladderpro/shared/pointersymbol.h"
#include "modules/ladderpro/shared/pricewithreport.h"
#include "modules/ladderpro/strategy/flushsetting.h"
#include "modules/ladderpro/strategy/quoteflusher.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/entrust.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/orders/orderreport.h"
#include "common/quotes/tickbeat.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"

#include <algorithm>
#include <cstdio>

namespace {

void CollectEntry(void* item, void* data)
{
    if (item)
        static_cast<std::vector<records::ReportEntry*>*>(data)->push_back(static_cast<records::ReportEntry*>(item));
}

void CollectRecord(void* entry, void* list)
{
    if (entry)
        static_cast<std::vector<records::EntrustRecord*>*>(list)->push_back(
            static_cast<records::EntrustRecord*>(entry));
}

std::vector<records::EntrustRecord*> FillsOf(records::ReportEntry* report)
{
    std::vector<records::EntrustRecord*> fills;
    TOrderReport(report).ForEachFill(CollectRecord, &fills);
    return fills;
}

std::unique_ptr<TStringList> NewRows()
{
    auto rows = std::make_unique<TStringList>();
    rows->SetSorted(true);
    rows->SetCaseSensitive(true);
    return rows;
}

std::string PriceKey(records::ReportEntry* report, double price)
{
    TOrderReport wrapper(report);
    TOrdSym symbol(wrapper.GetLegSymbolRecord(0));
    return TTickBeat(symbol.GetTickBeatRecord()).FormatPrice(price, nullptr, false);
}

} // namespace

TStringList* TPointExpertForm::OrderRows()
{
    if (!orderRows_)
        orderRows_ = NewRows();
    return orderRows_.get();
}

TStringList* TPointExpertForm::FillRows()
{
    if (!fillRows_)
        fillRows_ = NewRows();
    return fillRows_.get();
}

void TPointExpertForm::ClearOrderRows()
{
    for (TStringList* rows : {OrderRows(), FillRows()}) {
        for (int i = 0; i < rows->Count(); ++i)
            delete static_cast<TPriceWithReport*>(rows->Objects(i));
        rows->Clear();
    }
}

bool TPointExpertForm::ReportIsOurs(records::ReportEntry* report) const
{
    if (!report || !account_ || !symbol_ || !symbol_->HasBothRecords())
        return false;
    TOrderReport wrapper(report);
    return wrapper.GetAccountRecord() == account_ && wrapper.GetLegSymbolRecord(0) == symbol_->OrderSymbolRecord;
}

void TPointExpertForm::RebuildOrderRows()
{
    accountReports_.clear();
    ClearOrderRows();
    if (account_ && symbol_ && symbol_->HasBothRecords() && brokerlink::ListOrderReport) {
        std::vector<records::ReportEntry*> all;
        brokerlink::ListOrderReport(CollectEntry, &all);
        for (records::ReportEntry* report : all) {
            if (!ReportIsOurs(report) || !report->Main)
                continue;
            // Yesterday's orders stay off today's ladder.
            const TOrderReport wrapper(report);
            const std::uint32_t today = TOrderExch(wrapper.GetLegExchangeRecord(0)).GetTradeDate();
            if (static_cast<std::uint32_t>(TEntrust(report->Main).GetOrderDate()) < today)
                continue;
            accountReports_.push_back(report);
        }
        for (records::ReportEntry* report : accountReports_)
            AddReportToRows(report, true);
    }
    FillLadder();
}

void TPointExpertForm::OnOrderReport(records::ReportEntry* report, bool withFills)
{
    if (!ReportIsOurs(report) || !report->Main)
        return;
    if (std::find(accountReports_.begin(), accountReports_.end(), report) == accountReports_.end())
        accountReports_.push_back(report);
    AddReportToRows(report, withFills);
    if (engine_)
        engine_->OnOrderReport(report, !serialNumbers_);
    // Where the report stands now, for the traces.
    for (int i = 0; i < OrderRows()->Count(); ++i) {
        const auto* row = static_cast<const TPriceWithReport*>(OrderRows()->Objects(i));
        if (row->Holds(report->Main))
            Trace("report at " + row->Price + ": buy " + std::to_string(row->BuyQty / TradeUnit()) + " sell " +
                  std::to_string(row->SellQty / TradeUnit()));
    }
    FillLadder();
}

void TPointExpertForm::AddReportToRows(records::ReportEntry* report, bool withFills)
{
    if (!report || !report->Main)
        return;
    const TEntrust order(report->Main);
    const char status = order.GetStatus();
    if (status == 'E' || status == 'W' || status == 'X' || status == 'Y')
        DecPending();
    const std::string priceText = order.GetPrice().bytes;
    double price = 0;
    if (priceText.size() > 1 && TryStrToFloat(priceText.substr(1), price)) {
        const std::string key =
            price == 0 && order.GetPriceType().bytes == kPriceTypeMarket ? std::string("S0") : PriceKey(report, price);
        if (order.IsPriceChange() == 'Y' && (status == 'Y' || status == 'X'))
            RemoveOrderReport(&order, OrderRows());
        // The order link may have given the order a new main record since it was filed: the
        // rows count an order once, by its latest record.
        ForgetEarlierRecords(report);
        int index = 0;
        if (!OrderRows()->Find(key, index)) {
            OrderRows()->AddObject(key, new TPriceWithReport(false, key, order));
        } else {
            auto* row = static_cast<TPriceWithReport*>(OrderRows()->Objects(index));
            row->AddReport(order);
            // What is left of every order of the row as the link knows it now.
            row->Recount();
        }
    }
    if (!withFills)
        return;
    const std::vector<records::EntrustRecord*> fills = FillsOf(report);
    if (fills.empty())
        return;
    const std::string compound = order.GetCompoundCode().bytes;
    const std::string legs = compound.size() >= 9 ? compound.substr(7, 2) : std::string("00");
    if (legs == "00") {
        for (records::EntrustRecord* fill : fills) {
            double at = 0;
            if (TryStrToFloat(TEntrust(fill).GetPrice().bytes, at))
                AddFillToRows(PriceKey(report, at), fill);
        }
        return;
    }
    // A spread's fill is filed under the difference of its two legs' prices.
    for (records::EntrustRecord* first : fills) {
        const TEntrust one(first);
        if (one.GetMatchQty() == 0 || one.GetLegNo() != 1)
            continue;
        for (records::EntrustRecord* second : fills) {
            const TEntrust two(second);
            if (two.GetMatchQty() == 0 || two.GetLegNo() != 2 || two.GetMatchKey().bytes != one.GetMatchKey().bytes)
                continue;
            double p1 = 0;
            double p2 = 0;
            if (TryStrToFloat(two.GetPrice().bytes, p2) && TryStrToFloat(one.GetPrice().bytes, p1))
                AddFillToRows(PriceKey(report, p2 - p1), first);
            break;
        }
    }
}

void TPointExpertForm::ForgetEarlierRecords(records::ReportEntry* report)
{
    TStringList* rows = OrderRows();
    for (int i = rows->Count() - 1; i >= 0; --i) {
        auto* row = static_cast<TPriceWithReport*>(rows->Objects(i));
        const std::vector<records::EntrustRecord*> listed = row->Reports;
        bool removed = false;
        for (records::EntrustRecord* record : listed)
            if (record != report->Main && record && record->Owner == report)
                removed = row->Remove(record) || removed;
        if (removed && row->Reports.empty()) {
            rows->Delete(i);
            delete row;
        }
    }
}

void TPointExpertForm::AddFillToRows(const std::string& key, records::EntrustRecord* fill)
{
    const TEntrust entrust(fill);
    int index = 0;
    if (!FillRows()->Find(key, index))
        FillRows()->AddObject(key, new TPriceWithReport(true, key, entrust));
    else
        static_cast<TPriceWithReport*>(FillRows()->Objects(index))->AddReport(entrust);
}

// ---- the pending counter ------------------------------------------------------------------------

void TPointExpertForm::ResetPending()
{
    pendingCount_ = 0;
    StatusPanel0->SetCaption("0");
}

void TPointExpertForm::IncPending()
{
    ++pendingCount_;
    StatusPanel0->SetCaption(std::to_string(pendingCount_));
}

void TPointExpertForm::DecPending()
{
    pendingCount_ = std::max(0, pendingCount_ - 1);
    StatusPanel0->SetCaption(std::to_string(pendingCount_));
}

// ---- deletes ------------------------------------------------------------------------------------

void TPointExpertForm::DeleteOrdersAtPrice(char side, void* rowObject)
{
    auto* row = static_cast<TPriceWithReport*>(rowObject);
    if (!row || (side == 'B' ? row->BuyQty : row->SellQty) <= 0)
        return;
    LadderCalls.push_back({"DeleteOrdersAtPrice", strategyMode_, side, row->Price, 0});
    // The row's list changes as the delete reports come in: work on a copy.
    const std::vector<records::EntrustRecord*> reports = row->Reports;
    for (records::EntrustRecord* record : reports) {
        if (!record || record->Side != side)
            continue;
        std::int32_t code = 0;
        CancelRemaining(static_cast<records::ReportEntry*>(record->Owner), &code);
        if (code != 0)
            Trace("delete at " + row->Price + " refused: " + std::to_string(code));
    }
}

void TPointExpertForm::BatchDeleteSide(char side)
{
    if (!symbol_ || !symbol_->HasBothRecords() || !account_)
        return;
    LadderCalls.push_back({"BatchDeleteSide", strategyMode_, side, "", 0});
    const std::int32_t result =
        brokerlink::BatchDeleteOrder ? brokerlink::BatchDeleteOrder(account_, symbol_->OrderSymbolRecord, 0, side) : -1;
    if (result != 0)
        Message("整批刪單發生錯誤！(" + std::to_string(result) + ")");
}

bool TPointExpertForm::ConfirmDelete()
{
    if (!confirmDelete_)
        return true;
    return MessageBox(Handle(), "是否執行刪單？", captionBase_.c_str(), MB_YESNO | MB_TOPMOST) == IDYES;
}

std::int32_t TPointExpertForm::WorkingTotal(char side) const
{
    const std::int32_t unit = TradeUnit();
    std::int32_t total = 0;
    if (orderRows_)
        for (int i = 0; i < orderRows_->Count(); ++i) {
            const auto* row = static_cast<const TPriceWithReport*>(orderRows_->Objects(i));
            total += (side == 'B' ? row->BuyQty : row->SellQty) / unit;
        }
    return total;
}

void TPointExpertForm::DeleteButtonClick(char side)
{
    // "全刪" asks when either side works; "買刪" and "賣刪" only for their own side.
    const bool working = side == 0 ? WorkingTotal('B') + WorkingTotal('S') > 0 : WorkingTotal(side) > 0;
    if (working && ConfirmDelete())
        BatchDeleteSide(side);
}

void TPointExpertForm::MarketButtonClick(char side)
{
    if (!TradingNow()) {
        Message("非可交易時段，不開放搶價策略。");
        return;
    }
    WriteLogLine(side == 'B' ? "<搶價下單><市價買進><註：按【市買】按鈕>" : "<搶價下單><市價賣出><註：按【市賣】按鈕>");
    SendLadderOrder(0, side, true, 0, 0, "", 1);
}

// ---- hints --------------------------------------------------------------------------------------

std::int32_t TPointExpertForm::TradeUnit() const
{
    const TOrdSym* order = symbol_ ? symbol_->OrderWrapper() : nullptr;
    const std::int32_t unit = order && symbol_->OrderSymbolRecord ? order->GetTradeUnit() : 1;
    return unit > 0 ? unit : 1;
}

std::string TPointExpertForm::FormatOrderNo(const TEntrust& order)
{
    std::string text = order.GetSheetNo().bytes;
    if (text.empty())
        text = order.GetOrderNo().bytes;
    return text.empty() ? " --  " : text;
}

std::string TPointExpertForm::BuildOrderHint(const std::string& price, char side, void* fillRow, void* orderRow) const
{
    const auto* fills = static_cast<const TPriceWithReport*>(fillRow);
    const auto* orders = static_cast<const TPriceWithReport*>(orderRow);
    const std::int32_t working = orders ? (side == 'B' ? orders->BuyQty : orders->SellQty) : 0;
    const std::int32_t matched = fills ? (side == 'B' ? fills->BuyQty : fills->SellQty) : 0;
    if (working == 0 && matched == 0)
        return {};
    const std::int32_t unit = TradeUnit();
    char line[320];
    std::snprintf(line, sizeof line, " ## 目標價格 : %s ##\n", price.c_str());
    std::string hint = line;
    if (working > 0) {
        std::snprintf(line, sizeof line, "\n ## 委託數量 : %d ##\n", working / unit);
        hint += line;
        for (records::EntrustRecord* record : orders->Reports) {
            if (!record || record->Side != side)
                continue;
            const std::int32_t left = ladder::LeftQuantity(record);
            if (left == 0)
                continue;
            const TEntrust order(record);
            std::snprintf(line, sizeof line, "單號 : %s, 數量 : %d, 種類 : %s, 條件 : %s, 時間 : %06d \n",
                          FormatOrderNo(order).c_str(), left / unit,
                          TradeTypeText(order.GetProductClass(), order.GetTradeType()).c_str(),
                          order.GetTimeInForce().bytes.c_str(), order.GetTag20Time() / 1000);
            hint += line;
        }
    }
    if (matched > 0) {
        std::snprintf(line, sizeof line, "\n ## 成交數量 : %d ##\n", matched / unit);
        hint += line;
        for (records::EntrustRecord* record : fills->Reports) {
            auto* node = record ? static_cast<records::ReportEntry*>(record->Owner) : nullptr;
            if (!record || !record->MatchedQty || !node || !node->Main || node->Main->Side != side)
                continue;
            const TEntrust fill(record);
            const TEntrust order(node->Main);
            std::snprintf(line, sizeof line, " 單號 : %s, 數量 : %d, 種類 : %s, 條件 : %s, 時間 : %06d \n",
                          FormatOrderNo(order).c_str(), record->MatchedQty / unit,
                          TradeTypeText(order.GetProductClass(), order.GetTradeType()).c_str(),
                          order.GetTimeInForce().bytes.c_str(), fill.GetTag39Time() / 1000);
            hint += line;
        }
    }
    return hint;
}

std::string TPointExpertForm::BuildCancelHint(const std::string& price, char side, void* orderRow) const
{
    const auto* row = static_cast<const TPriceWithReport*>(orderRow);
    const std::int32_t quantity = row ? (side == 'B' ? row->BuyQty : row->SellQty) : 0;
    if (quantity <= 0)
        return {};
    char text[200];
    std::snprintf(text, sizeof text, " ## 目標價格 : %s ##\n\n ## 取消數量 : %d ## \n", price.c_str(),
                  quantity / TradeUnit());
    return text;
}
