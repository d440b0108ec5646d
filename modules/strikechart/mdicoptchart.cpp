/*
 * Draws what one option, or a strategy of up to two legs, gains or loses at settlement against the
 * underlying's price. Legs come from a linked window's sync item, a notice or side message, or the
 * saved state. Each of these ways drops the old quote registrations, replaces legs_, registers
 * again and then calls Changed, which asks for a repaint. Painting works the curve, the price
 * range and the break-evens out anew from legs_, so nothing derived is stored beside them.
 */
#include "modules/strikechart/mdicoptchart.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/hostservices.h"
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
#include "platform/core/streams.h"
#include "platform/core/textcodec.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Both ImportParam and ExportParam use this section name; changing it would leave states saved
// earlier unread.
constexpr const char* kSection = "Legs";

// The length is bounded by the array, so a code that fills it without a terminator is still read
// correctly. A null record gives an empty string.
std::string CodeOf(const records::TQuoteSymbolRecord* record)
{
    return record ? std::string(record->Key.sno, strnlen(record->Key.sno, sizeof record->Key.sno)) : std::string();
}

} // namespace

TMDICOptChart::TMDICOptChart(TComponent* owner) : TMDIChild(owner)
{
    SetName("MDICOptChart");
    SetCaption("選擇權圖型");
    resize(420, 300);
    quotedraw::Blacken(this);
    sync_ = std::make_unique<TSyncCtrl>(this);
    sync_->OnSyncData = [this](TSyncItem* item) { OnSyncData(item); };
    // Closing frees the window instead of hiding it, so the destructor runs and gives back the
    // quote registrations.
    OnClose = [](TCloseAction& action) { action = caFree; };
    OnResize = [this] { update(); };
    SetFormStyle(fsMDIChild);
}

TMDICOptChart::~TMDICOptChart()
{
    Register(false);
    // Another instance may have taken the global since, so it is cleared only while it still
    // points here.
    if (_MDICOptChart == this)
        _MDICOptChart = nullptr;
}

// Works on whatever legs_ holds at the moment. Callers therefore call it with false before they
// replace the legs and with true afterwards; the other order would leave the old records
// registered to this window.
void TMDICOptChart::Register(bool on)
{
    for (const Leg& leg : legs_) {
        if (!leg.record)
            continue;
        if (on && pricelink::RegisterSymbol)
            pricelink::RegisterSymbol(Handle(), leg.record);
        if (!on && pricelink::CloseSymbol)
            pricelink::CloseSymbol(Handle(), leg.record);
    }
}

void TMDICOptChart::ShowOption(records::TQuoteSymbolRecord* record, std::uint8_t side)
{
    TOption option(record);
    // A null record or a symbol that is not an option leaves the present chart as it is, since
    // nothing has been unregistered or replaced yet.
    if (!record || !option.IsOptionSymbol())
        return;
    Register(false);
    Leg leg;
    leg.record = record;
    // Any side but 2 counts as bought, so a leg's side is 1 or 2, as the sign in ProfitAt expects.
    leg.side = side == 2 ? 2 : 1;
    leg.right = option.GetSide() == 2 ? 2 : 1;
    leg.strike = option.GetStrike();
    leg.premium = option.GetTradePremium(leg.side);
    legs_ = {leg};
    title_ = std::string(leg.side == 1 ? "買 " : "賣 ") + CodeOf(record) + " " +
        plat::Cp950ToUtf8(option.GetText(fields::NAME).bytes);
    Register(true);
    Changed();
}

// The old legs go before the new ones are checked, unlike in ShowOption: a description without a
// usable leg empties the chart, and painting falls back to the advice text.
void TMDICOptChart::ShowStrategy(const TStrategyDescription& description)
{
    Register(false);
    legs_.clear();
    // The arrays below hold two entries, so a count outside 0 to 2 must not reach the loop.
    const int count = std::clamp(description.LegCount, 0, 2);
    void* const records[2] = {description.Leg1Record, description.Leg2Record};
    const std::uint8_t sides[2] = {description.Leg1Side, description.Leg2Side};
    const double premiums[2] = {description.Leg1Premium, description.Leg2Premium};
    for (int i = 0; i < count; ++i) {
        auto* record = static_cast<records::TQuoteSymbolRecord*>(records[i]);
        TOption option(record);
        if (!record || !option.IsOptionSymbol())
            continue;
        Leg leg;
        leg.record = record;
        leg.side = sides[i] == 2 ? 2 : 1;
        leg.right = option.GetSide() == 2 ? 2 : 1;
        // The strike is read from the record because the description carries it as an integer
        // multiplied by 1000.
        leg.strike = option.GetStrike();
        // The sender's premium is preferred, so the chart breaks even where the sender's figures
        // do. NaN needs its own test, as NaN <= 0 is false; without a usable premium the option's
        // current one for that side is taken.
        leg.premium = std::isnan(premiums[i]) || premiums[i] <= 0 ? option.GetTradePremium(leg.side) : premiums[i];
        legs_.push_back(leg);
    }
    TOptStrategy strategy(description.Type);
    title_ = strategy.GetName(description.Type);
    if (title_.empty())
        title_ = "策略";
    for (const Leg& leg : legs_)
        title_ += std::string(leg.side == 1 ? " 買" : " 賣") + CodeOf(leg.record);
    Register(true);
    Changed();
}

// Called last by whatever replaces the legs: it traces them with their break-evens and schedules a
// repaint.
void TMDICOptChart::Changed()
{
    std::string traced = "[TMDICOptChart] payoff of";
    for (const Leg& leg : legs_)
        traced += std::string(leg.side == 1 ? " buy " : " sell ") + CodeOf(leg.record) + " at " +
            quotedraw::ShortNumber(leg.premium);
    const std::vector<double> evens = BreakEvens();
    if (!evens.empty()) {
        traced += ", break-even";
        for (double e : evens)
            traced += " " + quotedraw::ShortNumber(e);
    }
    OutputDebugString(traced.c_str());
    update();
}

// Profit in price points for one unit of each leg, without contract multiplier or costs. A call
// bought at strike 22800 for 150 and settled at 23000 is worth 200 and gains 50; the same call
// sold loses 50.
double TMDICOptChart::ProfitAt(double settlement) const
{
    double total = 0;
    for (const Leg& leg : legs_) {
        const double value =
            leg.right == 1 ? std::max(settlement - leg.strike, 0.0) : std::max(leg.strike - settlement, 0.0);
        total += (leg.side == 1 ? 1 : -1) * (value - leg.premium);
    }
    return total;
}

// Price span of the horizontal axis. For a call bought at 22800 for 150 and one sold at 22900 for
// 100, room is the largest of 200, 300, 114.5 and 1, so the axis runs from 22500 to 23200. The
// floor of 1 keeps high above low, which the divisions in paintEvent depend on.
void TMDICOptChart::Range(double& low, double& high) const
{
    low = high = legs_.empty() ? 0 : legs_.front().strike;
    double premium = 0;
    for (const Leg& leg : legs_) {
        low = std::min(low, leg.strike);
        high = std::max(high, leg.strike);
        premium = std::max(premium, leg.premium);
    }
    // Room for the break-evens beyond the strikes and for the payoff's slopes to show.
    const double room = std::max({(high - low) * 2, premium * 2, high * 0.005, 1.0});
    for (double even : BreakEvens()) {
        low = std::min(low, even);
        high = std::max(high, even);
    }
    low = std::max(0.0, low - room);
    high += room;
}

std::vector<double> TMDICOptChart::BreakEvens() const
{
    std::vector<double> found;
    if (legs_.empty())
        return found;
    // The payoff is straight between the strikes: the crossings lie on the segments between no
    // price, the strikes and a price far above them.
    std::vector<double> points = {0};
    for (const Leg& leg : legs_)
        points.push_back(leg.strike);
    // Legs come in no particular strike order, while the segments below need ascending ends.
    std::sort(points.begin(), points.end());
    // Above the highest strike the slope no longer changes, so one far point describes that last
    // segment. The added 1 keeps it apart from a strike of 0.
    points.push_back(points.back() * 2 + 1);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double x0 = points[i - 1], x1 = points[i];
        const double y0 = ProfitAt(x0), y1 = ProfitAt(x1);
        // Zero counts at a segment's end but not at its start, so a crossing exactly on a strike
        // is found once. It also means y0 and y1 differ, so the division below is never by zero.
        if ((y0 < 0 && y1 >= 0) || (y0 > 0 && y1 <= 0)) {
            // Linear interpolation, rounded to two decimals. With -50 at 22800 and +50 at 22900 it
            // gives 22800 + 100 * 50 / 100 = 22850.
            const double at = std::round((x0 + (x1 - x0) * (0 - y0) / (y1 - y0)) * 100) / 100;
            if (found.empty() || found.back() != at)
                found.push_back(at);
        }
    }
    return found;
}

void TMDICOptChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (legs_.empty()) {
        quotedraw::Advice(painter, rect(), kAdvice);
        return;
    }
    QFont font = painter.font();
    font.setPixelSize(std::clamp(height() / 18, 11, 16));
    font.setBold(true);
    painter.setFont(font);
    QFontMetrics metrics(font);
    painter.setPen(Qt::white);
    painter.drawText(4, metrics.ascent() + 2,
                     metrics.elidedText(QString::fromStdString(title_), Qt::ElideRight, width() - 8));
    const int top = metrics.height() + 6;
    font.setPixelSize(11);
    font.setBold(false);
    painter.setFont(font);
    metrics = QFontMetrics(font);
    const int scale = metrics.horizontalAdvance(QStringLiteral("-00000")) + 6;
    const QRect plot = rect().adjusted(scale, top, -8, -metrics.height() - 6);
    // Too small a window shows only the title.
    if (plot.width() < 20 || plot.height() < 20)
        return;
    double low = 0, high = 0;
    Range(low, high);
    constexpr int samples = 400;
    // Both start at 0, so the zero line lies within the scale even when the payoff is entirely a
    // gain or a loss.
    double least = 0, most = 0;
    for (int i = 0; i <= samples; ++i) {
        const double v = ProfitAt(low + (high - low) * i / samples);
        least = std::min(least, v);
        most = std::max(most, v);
    }
    // Happens when the payoff is zero all along, as with the same option bought and sold at one
    // premium; y would otherwise divide by zero.
    if (most - least < 1e-9)
        most = least + 1;
    const double pad = (most - least) * 0.08;
    least -= pad;
    most += pad;
    // Both lambdas capture by reference and use the padded limits. Screen y grows downwards, so
    // values are subtracted from the bottom edge.
    const auto x = [&](double price) { return plot.left() + plot.width() * (price - low) / (high - low); };
    const auto y = [&](double value) { return plot.bottom() - plot.height() * (value - least) / (most - least); };
    painter.setPen(QColor(96, 96, 96));
    painter.drawRect(plot);
    painter.setPen(QColor(160, 160, 160));
    painter.drawLine(QPointF(plot.left(), y(0)), QPointF(plot.right(), y(0)));
    painter.drawText(2, static_cast<int>(y(0)) + metrics.ascent() / 2, QStringLiteral("0"));
    // The padding is taken off again, so the labels name the real extremes and not the edges of
    // the scale.
    painter.drawText(2, plot.top() + metrics.ascent(), QString::fromStdString(quotedraw::ShortNumber(most - pad)));
    painter.drawText(2, plot.bottom(), QString::fromStdString(quotedraw::ShortNumber(least + pad)));
    // The strikes (a label that would run into the one before it is left out), and the
    // underlying's price now.
    std::vector<double> strikes;
    for (const Leg& leg : legs_)
        strikes.push_back(leg.strike);
    std::sort(strikes.begin(), strikes.end());
    // A straddle's legs share one strike, which needs only one line and label.
    strikes.erase(std::unique(strikes.begin(), strikes.end()), strikes.end());
    // Right edge of the last label drawn; the start value lies far enough left to let the first
    // label through.
    int labelled = -1000;
    for (double strike : strikes) {
        painter.setPen(QPen(QColor(255, 255, 0), 1, Qt::DotLine));
        painter.drawLine(QPointF(x(strike), plot.top()), QPointF(x(strike), plot.bottom()));
        const QString text = QString::fromStdString(quotedraw::ShortNumber(strike));
        const int left = static_cast<int>(x(strike)) - metrics.horizontalAdvance(text) / 2;
        if (left < labelled + 4)
            continue;
        painter.setPen(QColor(255, 255, 0));
        painter.drawText(left, plot.bottom() + metrics.ascent() + 3, text);
        labelled = left + metrics.horizontalAdvance(text);
    }
    TOption first(legs_.front().record);
    const double underlying = first.GetUnderlyingPrice();
    // As low is at least 0, this also leaves the line out when the underlying's price is 0.
    if (underlying > low && underlying < high) {
        painter.setPen(QPen(QColor(0, 200, 255), 1, Qt::DashLine));
        painter.drawLine(QPointF(x(underlying), plot.top()), QPointF(x(underlying), plot.bottom()));
    }
    QPolygonF line;
    for (int i = 0; i <= samples; ++i) {
        const double price = low + (high - low) * i / samples;
        line << QPointF(x(price), y(ProfitAt(price)));
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(255, 80, 80), 2));
    painter.drawPolyline(line);
    painter.setPen(QColor(0, 255, 0));
    for (double even : BreakEvens()) {
        painter.drawEllipse(QPointF(x(even), y(0)), 3, 3);
        const QString text = QString::fromStdString(quotedraw::ShortNumber(even));
        painter.drawText(static_cast<int>(x(even)) + 4, static_cast<int>(y(0)) - 4, text);
    }
}

// Accepts two kinds of item: a symbol key under id 0, shown as a bought option, and a strategy
// description under item kind 3. Anything else leaves the chart alone.
void TMDICOptChart::OnSyncData(TSyncItem* item)
{
    if (!item || !item->Data)
        return;
    if (item->Id == 0 && item->Size == static_cast<std::int32_t>(sizeof(records::TSymbolKey))) {
        records::TSymbolKey key{};
        std::memcpy(&key, item->Data, sizeof key);
        // Ends the code within its array whatever bytes were sent, before the key is looked up.
        key.sno[sizeof key.sno - 1] = '\0';
        ShowOption(TFollowedSymbol::Find(key), 1);
        return;
    }
    if (SyncItemKind(item->Id) != 3 || item->Size < static_cast<std::int32_t>(sizeof(TStrategyDescription)))
        return;
    // Item 3 also carries records of other kinds, such as the strategy buttons' template without
    // legs, so the leading kind decides before the rest is read as a description.
    std::int32_t kind = 0;
    std::memcpy(&kind, item->Data, sizeof kind);
    if (kind != kStrategyDescriptionKind)
        return;
    TStrategyDescription description;
    std::memcpy(static_cast<void*>(&description), item->Data, sizeof description);
    ShowStrategy(description);
}

// The legs are gathered in a local list first. If the state is empty or none of its options can be
// found, the present legs and their registrations stay untouched.
void TMDICOptChart::ImportParam(TStream* params)
{
    TMemIniFile state("");
    if (params && params->Size() > 0) {
        params->SetPosition(0);
        state.LoadFromStream(params);
    }
    const int count = std::clamp(state.ReadInteger(kSection, "Count", 0), 0, 2);
    std::vector<Leg> legs;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        records::TSymbolKey key{};
        key.exc = static_cast<std::uint16_t>(state.ReadInteger(kSection, "Exchange" + n, 0));
        key.sexc = static_cast<std::uint16_t>(state.ReadInteger(kSection, "SubExchange" + n, 0xFFFF));
        const std::string code = state.ReadString(kSection, "Code" + n, "");
        // The key starts zeroed and at most all but its last byte is copied, so the code stays
        // terminated.
        std::memcpy(key.sno, code.data(), std::min(code.size(), sizeof key.sno - 1));
        records::TQuoteSymbolRecord* record = TFollowedSymbol::Find(key);
        TOption option(record);
        if (!record || !option.IsOptionSymbol())
            continue;
        Leg leg;
        leg.record = record;
        leg.side = state.ReadInteger(kSection, "Side" + n, 1) == 2 ? 2 : 1;
        leg.right = option.GetSide() == 2 ? 2 : 1;
        leg.strike = option.GetStrike();
        // The saved premium is used, not today's, so the break-evens come back where they were.
        leg.premium = state.ReadFloat(kSection, "Premium" + n, 0);
        legs.push_back(leg);
    }
    if (legs.empty())
        return;
    Register(false);
    legs_ = legs;
    title_ = state.ReadString(kSection, "Title", "");
    Register(true);
    Changed();
}

// Options are saved by exchange and code, since a record's address means nothing in a later run.
// An empty chart writes no legs, which ImportParam reads as a count of 0. Each leg must have a
// record here; the methods that fill legs_ skip null ones.
void TMDICOptChart::ExportParam(TStream* params)
{
    if (!params)
        return;
    TMemIniFile state("");
    if (!legs_.empty()) {
        state.WriteInteger(kSection, "Count", static_cast<int>(legs_.size()));
        state.WriteString(kSection, "Title", title_);
        for (std::size_t i = 0; i < legs_.size(); ++i) {
            const std::string n = std::to_string(i);
            const Leg& leg = legs_[i];
            state.WriteInteger(kSection, "Exchange" + n, leg.record->Key.exc);
            state.WriteInteger(kSection, "SubExchange" + n, leg.record->Key.sexc);
            state.WriteString(kSection, "Code" + n, CodeOf(leg.record));
            state.WriteInteger(kSection, "Side" + n, leg.side);
            state.WriteFloat(kSection, "Premium" + n, leg.premium);
        }
    }
    state.SaveToStream(params);
}

LRESULT TMDICOptChart::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    // Updates are swallowed: the legs keep the premium they were shown at, so trades neither move
    // the curve nor cause a repaint here.
    case WM_QUOTEUPDATE:
        return 0;
    // A single leg hands its side on to the next option, so a sold one is followed by a sold one;
    // after an empty chart or a two-leg strategy the option starts as bought. A notice naming a
    // strategy's first leg leaves the strategy standing.
    case deskapi::VNTR_CUSTOMNOTICE:
        // The option shown already keeps the premium it was shown at, as the explanation beside
        // it keeps its own: the two break even at one price.
        if (wParam == 1 && lParam &&
            (legs_.empty() || legs_[0].record != reinterpret_cast<records::TQuoteSymbolRecord*>(lParam)))
            ShowOption(reinterpret_cast<records::TQuoteSymbolRecord*>(lParam), legs_.size() == 1 ? legs_[0].side : 1);
        return 0;
    // Going through ShowOption also reads the premium anew for the other side. A message repeating
    // the present side is ignored, so the premium shown stays.
    case kSideMessage:
        // A single option's side flipped elsewhere (the explanation beside it): the same option,
        // bought or sold.
        if (legs_.size() == 1 && (lParam == 1 || lParam == 2) && lParam != legs_[0].side)
            ShowOption(legs_[0].record, static_cast<std::uint8_t>(lParam));
        return 0;
    // Arrives back in OnSyncData through the callback set in the constructor.
    case VNTR_SYNCLINK:
        sync_->ReceiveSync(reinterpret_cast<const TSyncNotice*>(lParam));
        return 0;
    default:
        return TMDIChild::WndProc(msg, wParam, lParam);
    }
}
