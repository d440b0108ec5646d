/*
 * Shows one month of a product's option chain, picks the legs of a chosen strategy around the
 * strike nearest the underlying's price, and works out premiums, break-even points, extremes and
 * margin. LoadChain sorts the quote records by month and strike, ShowMonth turns one month into
 * rows_, PickLegs takes legs_ from those rows, and Describe computes the figures and sends them to
 * linked windows. That order matters, since each step reads what the one before left behind. A
 * strategy comes from a saved state or from a linked window's template, and quote messages refresh
 * the figures. Rows, legs and registrations hold plain pointers to quote records, which are not
 * freed here.
 */
#include "modules/strikeboard/optstrategyquote.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/followedsymbol.h"
#include "common/forms/synclist.h"
#include "common/options/option.h"
#include "common/options/optstrategy.h"
#include "common/quotes/symbolfields.h"
#include "common/records/quoterecords.h"
#include "platform/core/debugoutput.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "platform/core/textcodec.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Shared by ImportParam and ExportParam; changing it makes states saved earlier read as defaults.
constexpr const char* kSection = "StrategyBoard";
// Posted to itself once restored: the windows restored beside it (the explanation and the chart
// of an option board) take their saved states after it, and would keep the premiums of the day
// they were saved.
constexpr UINT kDescribeAgain = WM_USER + 40;
// The strategies by type, as the strategy buttons name them, for a language library that has
// no names.
constexpr const char* kTypeNames[17] = {
    "",         "大漲",         "大跌",         "不漲",         "不跌",         "區間變盤",
    "區間盤整", "買權多頭價差", "賣權多頭價差", "買權空頭價差", "賣權空頭價差", "做多期貨",
    "做空期貨", "先盤後漲",     "先盤後跌",     "買進時間價差", "賣出時間價差"};
// The side of the money where each type profits (1 above, 2 below), for its explanation.
constexpr std::uint8_t kProfitSide[17] = {0, 1, 2, 2, 1, 2, 1, 1, 1, 2, 2, 1, 2, 1, 2, 1, 2};

// Callback for pricelink::SymbolBoard. The data pointer must be the vector LoadChain passes, since
// the cast cannot check it.
void CollectRecord(void* item, void* data)
{
    static_cast<std::vector<records::TQuoteSymbolRecord*>*>(data)->push_back(
        static_cast<records::TQuoteSymbolRecord*>(item));
}

std::string CodeOf(const records::TQuoteSymbolRecord* record)
{
    // The code may fill its array without a terminating zero, so the length is bounded by the
    // array size.
    return record ? std::string(record->Key.sno, strnlen(record->Key.sno, sizeof record->Key.sno)) : std::string();
}

// Splits a month kept as year * 100 + month: 202403 gives "2024/03".
std::string MonthText(std::uint32_t month)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04u/%02u", month / 100, month % 100);
    return text;
}

// Gives NAN for a null record and for a value of zero or less, so callers have a single mark for
// "no price".
double Field(records::TQuoteSymbolRecord* record, int id)
{
    if (!record)
        return NAN;
    TOptSym symbol(record);
    const double v = symbol.GetValue(id);
    return v > 0 ? v : NAN;
}

std::string TypeName(int type)
{
    // Guards the index into kTypeNames, which has entries up to 16. An empty name from the
    // strategy object falls back to that table.
    if (type < 1 || type > 16)
        return {};
    TOptStrategy strategy(static_cast<std::uint8_t>(type));
    const std::string name = strategy.GetName(type);
    return name.empty() ? kTypeNames[type] : name;
}

} // namespace

TOptStrategyQuote::TOptStrategyQuote(TComponent* owner) : TMDIChild(owner)
{
    SetName("OptStrategyQuote");
    SetCaption("選擇權策略看板");
    resize(640, 400);
    quotedraw::Blacken(this);
    description_ = std::make_unique<TStrategyDescription>();
    sync_ = std::make_unique<TSyncCtrl>(this);
    sync_->OnSyncData = [this](TSyncItem* item) { OnSyncData(item); };
    // Closing frees the form, so a pointer to the board must not be used after it has closed.
    OnClose = [](TCloseAction& action) { action = caFree; };
    OnResize = [this] { update(); };
    SetFormStyle(fsMDIChild);
}

TOptStrategyQuote::~TOptStrategyQuote()
{
    // Done first, while Handle() can still name the window the symbols were registered for.
    Register(false);
    // The global may already point to another board, which must stay reachable.
    if (_OptStrategyQuote == this)
        _OptStrategyQuote = nullptr;
}

// Closing goes by registered_, not by rows_ or legs_, so it matches what was opened even after
// those have changed. Switching on does not look for earlier registrations of the rows, so callers
// switch off first; otherwise symbols would be registered twice.
void TOptStrategyQuote::Register(bool on)
{
    if (!on) {
        for (records::TQuoteSymbolRecord* record : registered_)
            if (pricelink::CloseSymbol)
                pricelink::CloseSymbol(Handle(), record);
        registered_.clear();
        return;
    }
    for (const Row& row : rows_)
        for (records::TQuoteSymbolRecord* record : {row.call, row.put})
            if (record && pricelink::RegisterSymbol) {
                pricelink::RegisterSymbol(Handle(), record);
                registered_.push_back(record);
            }
    // A leg can lie outside the rows shown: the second leg of a time spread belongs to a later
    // month. The search skips legs already registered as part of a row.
    for (const Leg& leg : legs_)
        if (leg.record && std::find(registered_.begin(), registered_.end(), leg.record) == registered_.end() &&
            pricelink::RegisterSymbol) {
            pricelink::RegisterSymbol(Handle(), leg.record);
            registered_.push_back(leg.record);
        }
}

// Rebuilds the chain from the records the quote library lists for product_. Returns false, leaving
// month_ as it was, when no option matches; a later call can then still open the wanted month.
bool TOptStrategyQuote::LoadChain()
{
    chain_.clear();
    std::vector<records::TQuoteSymbolRecord*> found;
    // The function pointer may be null; the list then stays empty and the load fails quietly.
    if (pricelink::SymbolBoard)
        pricelink::SymbolBoard(&CollectRecord, product_.c_str(), &found);
    for (records::TQuoteSymbolRecord* record : found) {
        TOptSym option(record);
        const records::TSymbolKey& key = record->Key;
        // Keeps records of the accepted exchange keys whose code starts with the product and which
        // have a month and a positive strike. rfind from position 0 is a prefix test.
        if (!((key.exc == 2 || key.exc == 12) && key.sexc == 3) || CodeOf(record).rfind(product_, 0) != 0 ||
            record->setm == 0 || option.GetStrike() <= 0)
            continue;
        // The row is made by whichever side comes first, and the other side then finds the same
        // row, so a call and a put of equal strike share it. A strike listed with one side keeps
        // null for the other.
        Row& row = chain_[record->setm][option.GetStrike()];
        row.strike = option.GetStrike();
        (option.GetSide() == 2 ? row.put : row.call) = record;
    }
    if (chain_.empty())
        return false;
    // Keeps the month in use if the chain has it, otherwise takes the earliest one.
    ShowMonth(chain_.count(month_) ? month_ : chain_.begin()->first);
    OutputDebugString(("[TOptStrategyQuote] " + product_ + " " + MonthText(month_) + " chain of " +
                       std::to_string(rows_.size()) + " strikes")
                          .c_str());
    return true;
}

// Ascending, because chain_ is an ordered map.
std::vector<std::uint32_t> TOptStrategyQuote::Months() const
{
    std::vector<std::uint32_t> months;
    for (const auto& [month, rows] : chain_)
        months.push_back(month);
    return months;
}

// Replaces rows_ and the money row. An unknown month leaves no rows and moneyRow_ at -1, which
// PickLegs reads as "nothing to pick". The legs are not touched, so ChooseStrategy has to follow
// when a strategy is set.
void TOptStrategyQuote::ShowMonth(std::uint32_t month)
{
    Register(false);
    month_ = month;
    rows_.clear();
    moneyRow_ = -1;
    const auto at = chain_.find(month);
    if (at != chain_.end())
        for (const auto& [strike, row] : at->second)
            rows_.push_back(row);
    // The strike nearest the underlying's price now; the middle one without a price.
    double underlying = 0;
    // Asks the options in turn until one gives a positive underlying price, since a single record
    // may not have it yet.
    for (const Row& row : rows_)
        if (underlying <= 0 && (row.call || row.put)) {
            TOption option(row.call ? row.call : row.put);
            underlying = option.GetUnderlyingPrice();
        }
    if (!rows_.empty()) {
        moneyRow_ = static_cast<int>(rows_.size()) / 2;
        if (underlying > 0) {
            double best = INFINITY;
            // The strict comparison lets the lower strike win a tie: with strikes 100 and 200 and
            // a price of 150, the row of 100 stays.
            for (std::size_t i = 0; i < rows_.size(); ++i)
                if (std::fabs(rows_[i].strike - underlying) < best) {
                    best = std::fabs(rows_[i].strike - underlying);
                    moneyRow_ = static_cast<int>(i);
                }
        }
    }
    Register(true);
}

// Exact comparison of doubles works because the strikes asked for are copies of row values, not
// computed ones. Returns -1 when the strike is not in the month shown.
int TOptStrategyQuote::RowOf(double strike) const
{
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].strike == strike)
            return static_cast<int>(i);
    return -1;
}

// The single way to change the strategy; a type outside 1 to 16 means none. The chain is loaded
// here if it is still missing, because the legs are taken from it.
void TOptStrategyQuote::ChooseStrategy(int type)
{
    type_ = type >= 1 && type <= 16 ? type : 0;
    if (chain_.empty())
        LoadChain();
    PickLegs();
    Describe();
    // The legs have changed, so the registrations are renewed; a leg from another month would
    // otherwise get no updates.
    Register(false);
    Register(true);
    update();
}

// Starts at the money row and moves one leg by one strike where the template asks for different
// strikes. Without a type or a money row it leaves legs_ empty.
void TOptStrategyQuote::PickLegs()
{
    legs_.clear();
    figures_.clear();
    if (type_ == 0 || moneyRow_ < 0)
        return;
    TStrategyTemplate t{};
    // Supplies the sides, the rights, the number of legs and the relation of their strikes; the
    // records are found below.
    FillStrategyTemplate(static_cast<std::uint8_t>(type_), &t);
    const Row& money = rows_[static_cast<std::size_t>(moneyRow_)];
    const auto pick = [](const Row& row, std::uint8_t right) { return right == kLegPut ? row.put : row.call; };
    Leg first{pick(money, t.Leg1CallPut), t.Leg1Side, t.Leg1CallPut, money.strike, 0};
    legs_.push_back(first);
    if (t.LegCount < 2)
        return;
    Leg second{nullptr, t.Leg2Side, t.Leg2CallPut, money.strike, 0};
    const int last = static_cast<int>(rows_.size()) - 1;
    switch (t.Relation) {
    case kRelationBelow: // the second leg's strike above the first's
    case kRelationAtMost:
        // On the last row there is no higher strike, so the first leg steps down instead and the
        // relation still holds. With strikes 100, 200, 300 and the money at 300, the legs become
        // 200 and 300.
        if (moneyRow_ < last)
            second.strike = rows_[static_cast<std::size_t>(moneyRow_ + 1)].strike;
        else if (moneyRow_ > 0)
            legs_[0].strike = rows_[static_cast<std::size_t>(moneyRow_ - 1)].strike;
        break;
    case kRelationAbove: // the second leg's strike below the first's
        // The mirror case: on the first row the first leg steps up. With strikes 100, 200, 300 and
        // the money at 100, the legs become 200 and 100.
        if (moneyRow_ > 0)
            second.strike = rows_[static_cast<std::size_t>(moneyRow_ - 1)].strike;
        else if (moneyRow_ < last)
            legs_[0].strike = rows_[static_cast<std::size_t>(moneyRow_ + 1)].strike;
        break;
    default: // the same strike: straddles (equal strikes), synthetic futures, time spreads
        break;
    }
    // Looked up again because the first leg's strike may have moved above. RowOf cannot fail here,
    // as the strike was copied from a row.
    legs_[0].record = pick(rows_[static_cast<std::size_t>(RowOf(legs_[0].strike))], legs_[0].right);
    if (t.Relation == kRelationTimeSpread) {
        // The same strike a month later.
        auto next = chain_.upper_bound(month_);
        // Takes the next month the chain lists, not the next one in the calendar: after 202401
        // that may be 202403. If it lacks this strike, the record stays null.
        if (next != chain_.end() && next->second.count(second.strike))
            second.record = pick(next->second.at(second.strike), second.right);
    } else if (const int row = RowOf(second.strike); row >= 0) {
        second.record = pick(rows_[static_cast<std::size_t>(row)], second.right);
    }
    // Added even without a record, so that DrawStrategy can say the contract is missing and
    // Describe sees the strategy as incomplete.
    legs_.push_back(second);
}

// Recomputes the whole description from legs_ with the premiums of this moment, then logs it and
// sends it. Called again for the same legs whenever a premium moves.
void TOptStrategyQuote::Describe()
{
    *description_ = TStrategyDescription{};
    TStrategyDescription& d = *description_;
    d.Kind = kStrategyDescriptionKind;
    d.Type = static_cast<std::uint8_t>(type_ ? type_ : kStrategyNone);
    // Stored in the leg as well as used here: LegPremiumMoved later compares against this value to
    // see whether the figures are out of date.
    for (Leg& leg : legs_)
        leg.premium = leg.record ? TOption(leg.record).GetTradePremium(leg.side) : NAN;
    // The empty test is needed because all_of is true for an empty list.
    const bool whole = !legs_.empty() && std::all_of(legs_.begin(), legs_.end(), [](const Leg& l) { return l.record; });
    if (whole) {
        TOptStrategy strategy(static_cast<std::uint8_t>(type_));
        TStrategyTemplate* t = strategy.ResetTemplate();
        // The records go into the template before CalcMargin, which gets its legs through it.
        t->Leg1Record = legs_[0].record;
        t->Leg2Record = legs_.size() > 1 ? legs_[1].record : nullptr;
        const std::int32_t margin = strategy.CalcMargin(t);
        d.LegCount = static_cast<std::int32_t>(legs_.size());
        d.Leg1Record = legs_[0].record;
        d.Leg1Side = legs_[0].side;
        // Strikes travel as whole thousandths: 17500 becomes 17500000. An int32 holds strikes up
        // to about 2.1 million this way.
        d.Leg1Strike = static_cast<std::int32_t>(std::lround(legs_[0].strike * 1000));
        d.Leg1Premium = legs_[0].premium;
        // Rounding NAN gives no defined integer, so a missing premium counts as 0 here, while
        // Leg1Premium keeps the NAN.
        d.Leg1Balance =
            static_cast<std::int32_t>(std::lround((std::isnan(legs_[0].premium) ? 0 : legs_[0].premium) * 1000));
        d.Leg1Description = kProfitSide[type_];
        if (legs_.size() > 1) {
            d.Leg2Record = legs_[1].record;
            d.Leg2Side = legs_[1].side;
            d.Leg2Strike = static_cast<std::int32_t>(std::lround(legs_[1].strike * 1000));
            d.Leg2Premium = legs_[1].premium;
            d.Leg2Balance =
                static_cast<std::int32_t>(std::lround((std::isnan(legs_[1].premium) ? 0 : legs_[1].premium) * 1000));
            // Both ways out of a bought straddle profit; a sold one profits between its points.
            d.Leg2Description = type_ == 5 ? 1 : kProfitSide[type_];
            // For type 5 the first leg points below the money and the second above it, in place of
            // the single side from kProfitSide.
            if (type_ == 5)
                d.Leg1Description = 2;
        }
        // The figures from the payoff at expiry, which is straight between the strikes: its
        // value at no price, at each strike and far above them, and where it crosses zero.
        const auto payoff = [&](double settlement) {
            // Sums the value at expiry less the premium, with the sign turned for a sold leg. A
            // call at strike 100 bought for 5 gives 20 - 5 = 15 at 120, and the same call sold
            // gives -15. A missing premium counts as 0.
            double total = 0;
            for (const Leg& leg : legs_) {
                const double value = leg.right == kLegPut ? std::max(leg.strike - settlement, 0.0)
                                                          : std::max(settlement - leg.strike, 0.0);
                total += (leg.side == kLegBuy ? 1 : -1) * (value - (std::isnan(leg.premium) ? 0 : leg.premium));
            }
            return total;
        };
        // Between neighbouring points the payoff is a straight line, so its extremes in this range
        // lie on the points. Twice the highest strike is added after sorting, as it is already the
        // largest.
        std::vector<double> points = {0};
        double top = 0;
        for (const Leg& leg : legs_) {
            points.push_back(leg.strike);
            top = std::max(top, leg.strike);
        }
        std::sort(points.begin(), points.end());
        points.push_back(top * 2);
        double most = -INFINITY, least = INFINITY;
        std::vector<double> evens;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double v = payoff(points[i]);
            most = std::max(most, v);
            least = std::min(least, v);
            if (i > 0) {
                const double a = payoff(points[i - 1]);
                // The start must be nonzero, so a payoff that is exactly zero on a point is
                // counted once, by the stretch ending there. It also keeps v - a from being zero
                // when two legs share a strike. For a call at 100 bought for 5, the stretch from
                // 100 to 200 runs from -5 to 95 and crosses at 100 + 100 * 5 / 100 = 105.
                if ((a < 0 && v >= 0) || (a > 0 && v <= 0))
                    evens.push_back(points[i - 1] + (points[i] - points[i - 1]) * (0 - a) / (v - a));
            }
        }
        // A payoff that still moves far above the strikes is open that way; one that keeps moving
        // as the index falls to nothing is counted open too, as the explanation beside the board
        // counts a sold put's loss (無限損失): one figure for one quantity in both windows.
        const double rising = payoff(top * 2) - payoff(top * 2 - 1);
        const double falling = payoff(0) - payoff(1);
        // Each slope is the change over one point outward. A bought put has falling = 1, an open
        // profit; a sold put has -1, an open loss. The small margin keeps rounding errors from
        // counting as movement.
        const bool openProfit = rising > 1e-9 || falling > 1e-9;
        const bool openLoss = rising < -1e-9 || falling < -1e-9;
        // Zero stands for "no such point". A single break-even goes into the low field and leaves
        // the high one at 0.
        d.LowBreakEven = evens.empty() ? 0 : static_cast<std::int32_t>(std::lround(evens.front() * 1000));
        d.HighBreakEven = evens.size() > 1 ? static_cast<std::int32_t>(std::lround(evens.back() * 1000)) : 0;
        // Points in thousandths: the most a trader can make (-1 unlimited, negative a loss for
        // sure) and the most he can lose (-1 unlimited, positive a profit for sure).
        d.ProfitFigure = openProfit ? -1 : static_cast<std::int32_t>(std::lround(most * 1000));
        d.LossFigure = openLoss ? -1 : static_cast<std::int32_t>(std::lround(least * 1000));
        d.Margin = margin;
        // The same results as text for the window. The loss is shown without its sign, and a
        // strategy that cannot lose shows 0, since a positive least value is cut to zero first.
        std::string evensText;
        for (double e : evens)
            evensText += (evensText.empty() ? "" : " / ") + quotedraw::ShortNumber(e);
        figures_ = "損益平衡點 " + (evensText.empty() ? std::string("--") : evensText) + "   最大獲利 " +
            (openProfit ? std::string("無限") : quotedraw::ShortNumber(most) + " 點") + "   最大損失 " +
            (openLoss ? std::string("無限") : quotedraw::ShortNumber(std::fabs(std::min(least, 0.0))) + " 點") +
            "   保證金 " +
            (margin > 0        ? std::to_string(margin) + " 元"
                 : margin == 0 ? std::string("無")
                               : std::string("未計算"));
    }
    std::string traced = "[TOptStrategyQuote] strategy " + std::to_string(type_) + " legs:";
    for (const Leg& leg : legs_)
        traced += std::string(leg.side == kLegBuy ? " buy " : " sell ") + (leg.record ? CodeOf(leg.record) : "-") +
            " at " + quotedraw::ShortNumber(leg.premium);
    if (!figures_.empty())
        traced += "; " + figures_;
    OutputDebugString(traced.c_str());
    // An incomplete or empty strategy is logged but not sent, so linked windows get no message for
    // it.
    if (!whole)
        return;
    // The explanation and the chart linked with the board follow the strategy.
    sync_->ClearData();
    if (sync_->AddData(SyncItemId(3, kStrategyDescriptionKind), sizeof d, &d))
        sync_->Broadcast();
}

// Takes a strategy from a linked window. The size is checked before the leading kind number is
// read, and again before the whole template is; memcpy is used because the data need not be
// aligned for these types.
void TOptStrategyQuote::OnSyncData(TSyncItem* item)
{
    if (!item || !item->Data || SyncItemKind(item->Id) != 3 ||
        item->Size < static_cast<std::int32_t>(sizeof(std::int32_t)))
        return;
    std::int32_t kind = 0;
    std::memcpy(&kind, item->Data, sizeof kind);
    // A bare strategy template (the strategy buttons'); the board's own descriptions are not read.
    if (kind != 1 || item->Size < static_cast<std::int32_t>(sizeof(TStrategyTemplate)))
        return;
    TStrategyTemplate t;
    std::memcpy(static_cast<void*>(&t), item->Data, sizeof t);
    // Of the template the type alone is used; the board picks legs and records from its own chain.
    ChooseStrategy(t.Type);
}

// DrawStrategy lowers the top of area by the height it used, and DrawChain fills the rest, so the
// two cannot change places.
void TOptStrategyQuote::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    QRect area = rect().adjusted(4, 2, -4, -2);
    DrawStrategy(painter, area);
    DrawChain(painter, area);
}

void TOptStrategyQuote::DrawStrategy(QPainter& painter, QRect& area)
{
    QFont font = painter.font();
    // Follows the window height within limits: 300 / 22 gives 13 pixels, while 400 / 22 = 18 is
    // cut to 16.
    font.setPixelSize(std::clamp(height() / 22, 12, 16));
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int line = metrics.height() + 2;
    // drawText at a point takes the baseline, hence the ascent added to the top edge.
    int y = area.top() + metrics.ascent();
    const std::string product = rows_.empty() ? product_ : product_ + " " + MonthText(month_);
    painter.setPen(QColor(255, 255, 0));
    if (type_ == 0) {
        painter.drawText(area.left(), y, QString::fromStdString("策略：" + product));
        font.setBold(false);
        painter.setFont(font);
        painter.setPen(QColor(194, 194, 194));
        painter.drawText(QRect(area.left(), y + 4, area.width(), 2 * line), Qt::TextWordWrap,
                         QString::fromUtf8(kAdvice));
        // Leaves room for the title line and two lines of wrapped advice.
        area.setTop(area.top() + 3 * line + 4);
        return;
    }
    painter.drawText(area.left(), y, QString::fromStdString("策略：" + TypeName(type_) + "   " + product));
    font.setBold(false);
    painter.setFont(font);
    // Two entries are enough because PickLegs adds at most two legs.
    const char* ordinals[] = {"一", "二"};
    for (std::size_t i = 0; i < legs_.size(); ++i) {
        const Leg& leg = legs_[i];
        y += line;
        const std::string side = leg.side == kLegBuy ? "買" : "賣";
        const std::string right = leg.right == kLegPut ? "賣權" : "買權";
        std::string text = std::string("腳") + ordinals[i] + "  " + side + " " + right + " " +
            quotedraw::ShortNumber(leg.strike) + "  ";
        if (leg.record)
            text += CodeOf(leg.record) + "  成交 " + quotedraw::ShortNumber(Field(leg.record, fields::LAST)) +
                "  買進 " + quotedraw::ShortNumber(Field(leg.record, fields::BID)) + "  賣出 " +
                quotedraw::ShortNumber(Field(leg.record, fields::ASK)) + "  權利金 " +
                quotedraw::ShortNumber(leg.premium);
        else
            text += "本月份無此履約價";
        // Bought legs are red and sold ones green; DrawChain uses the same colours for its frames.
        painter.setPen(leg.side == kLegBuy ? QColor(255, 80, 80) : QColor(0, 255, 0));
        painter.drawText(area.left(), y, QString::fromStdString(text));
    }
    if (!figures_.empty()) {
        y += line;
        painter.setPen(Qt::white);
        painter.drawText(area.left(), y, QString::fromStdString(figures_));
    }
    area.setTop(y + metrics.descent() + 6);
}

void TOptStrategyQuote::DrawChain(QPainter& painter, const QRect& area)
{
    if (rows_.empty()) {
        quotedraw::Advice(painter, area, product_ + " 的選擇權報價尚未收到");
        return;
    }
    QFont font = painter.font();
    font.setPixelSize(std::clamp(area.height() / 16, 11, 15));
    font.setBold(false);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int row = metrics.height() + 4;
    // Seven equal columns, three for calls, one for the strike and three for puts. Pixels left
    // over by the division stay empty on the right.
    const int column = area.width() / 7;
    const char* titles[7] = {"買進", "賣出", "成交", "履約價", "買進", "賣出", "成交"};
    painter.setPen(QColor(194, 194, 194));
    painter.drawText(QRect(area.left(), area.top(), 3 * column, row), Qt::AlignCenter, QStringLiteral("買權"));
    painter.drawText(QRect(area.left() + 4 * column, area.top(), 3 * column, row), Qt::AlignCenter,
                     QStringLiteral("賣權"));
    for (int c = 0; c < 7; ++c)
        painter.drawText(QRect(area.left() + c * column, area.top() + row, column, row), Qt::AlignCenter,
                         QString::fromUtf8(titles[c]));
    const int top = area.top() + 2 * row;
    // Two rows are taken by the headings. At least one row is drawn, however low the window is.
    const int fits = std::max(1, (area.bottom() - top) / row);
    // The rows around the money.
    int first = std::clamp(moneyRow_ - fits / 2, 0, std::max(0, static_cast<int>(rows_.size()) - fits));
    // The first row is held inside the list. With 40 rows and room for 11, the money at row 20
    // starts the view at 15, at row 2 it starts at 0, and at row 38 it starts at 29. When fewer
    // rows exist than fit, the upper limit is 0.
    for (int i = 0; i < fits && first + i < static_cast<int>(rows_.size()); ++i) {
        const Row& r = rows_[static_cast<std::size_t>(first + i)];
        const int y = top + i * row;
        if (first + i == moneyRow_)
            painter.fillRect(QRect(area.left(), y, 7 * column, row), QColor(40, 40, 72));
        // Reads the record while painting, so a repaint is enough to show new prices. The last
        // price is coloured against the previous one; bid and ask stay white.
        const auto cell = [&](int c, records::TQuoteSymbolRecord* record, int field) {
            const double v = Field(record, field);
            const double prev = Field(record, fields::PREV);
            painter.setPen(field == fields::LAST ? quotedraw::PriceColour(v, prev) : QColor(255, 255, 255));
            painter.drawText(QRect(area.left() + c * column, y, column - 6, row), Qt::AlignRight | Qt::AlignVCenter,
                             QString::fromStdString(quotedraw::ShortNumber(v)));
        };
        cell(0, r.call, fields::BID);
        cell(1, r.call, fields::ASK);
        cell(2, r.call, fields::LAST);
        painter.setPen(QColor(255, 255, 0));
        painter.drawText(QRect(area.left() + 3 * column, y, column, row), Qt::AlignCenter,
                         QString::fromStdString(quotedraw::ShortNumber(r.strike)));
        cell(4, r.put, fields::BID);
        cell(5, r.put, fields::ASK);
        cell(6, r.put, fields::LAST);
        // The legs of the strategy framed where they stand.
        for (const Leg& leg : legs_) {
            // Compares records, not strikes, so a time spread's leg in the later month is not
            // framed on this month's row.
            if (!leg.record || (leg.record != r.call && leg.record != r.put))
                continue;
            const int c = leg.record == r.call ? 0 : 4;
            painter.setPen(QPen(leg.side == kLegBuy ? QColor(255, 80, 80) : QColor(0, 255, 0), 2));
            painter.drawRect(QRect(area.left() + c * column + 1, y + 1, 3 * column - 2, row - 2));
        }
    }
}

// Restores product, month and strategy; a null or empty stream gives the defaults. The month is
// set before LoadChain, which opens it if the chain has it.
void TOptStrategyQuote::ImportParam(TStream* params)
{
    TMemIniFile state("");
    if (params && params->Size() > 0) {
        params->SetPosition(0);
        state.LoadFromStream(params);
    }
    product_ = state.ReadString(kSection, "Product", kDefaultProduct);
    // An empty or overlong product falls back to the default, as the product is the prefix
    // LoadChain filters by.
    if (product_.empty() || product_.size() > 8)
        product_ = kDefaultProduct;
    month_ = static_cast<std::uint32_t>(std::max(0, state.ReadInteger(kSection, "Month", 0)));
    // Called even if a chain is already there, since the product may have changed and
    // ChooseStrategy loads only when the chain is empty.
    LoadChain();
    ChooseStrategy(state.ReadInteger(kSection, "Strategy", 0));
    // Posted, not sent, so it is handled after this call has returned.
    if (type_)
        PostMessage(Handle(), kDescribeAgain, 0, 0);
}

// Tells whether this record is a leg whose premium differs from the one last described. The
// pointer is only compared, so null simply matches no leg.
bool TOptStrategyQuote::LegPremiumMoved(const records::TQuoteSymbolRecord* record)
{
    for (const Leg& leg : legs_) {
        if (!leg.record || leg.record != record)
            continue;
        const double now = TOption(leg.record).GetTradePremium(leg.side);
        // NAN never equals itself; without the second test a leg with no premium would seem to
        // move at every update and be sent again each time.
        if (!(now == leg.premium) && !(std::isnan(now) && std::isnan(leg.premium)))
            return true;
    }
    return false;
}

// Saves the choice but no legs or premiums, because ImportParam works those out again from current
// quotes.
void TOptStrategyQuote::ExportParam(TStream* params)
{
    if (!params)
        return;
    TMemIniFile state("");
    state.WriteString(kSection, "Product", product_);
    state.WriteInteger(kSection, "Month", static_cast<int>(month_));
    state.WriteInteger(kSection, "Strategy", type_);
    state.SaveToStream(params);
}

LRESULT TOptStrategyQuote::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    // Until options arrive, each update tries to load the chain. Afterwards a moved premium leads
    // to Describe and not to ChooseStrategy, so the strikes picked stay put while the underlying
    // moves.
    case WM_QUOTEUPDATE:
        // The chain arrives with the reference data; prices move with every trade, and a leg's
        // premium with them: the figures and the linked windows follow it.
        if (chain_.empty() && LoadChain() && type_)
            ChooseStrategy(type_);
        else if (LegPremiumMoved(reinterpret_cast<records::TQuoteSymbolRecord*>(wParam)))
            Describe();
        // Repaints for other records too, since the rows show their prices directly.
        update();
        return 0;
    case kDescribeAgain:
        if (type_)
            Describe();
        return 0;
    case VNTR_SYNCLINK:
        // The items of the notice come back through the OnSyncData callback set in the
        // constructor.
        sync_->ReceiveSync(reinterpret_cast<const TSyncNotice*>(lParam));
        return 0;
    default:
        return TMDIChild::WndProc(msg, wParam, lParam);
    }
}
