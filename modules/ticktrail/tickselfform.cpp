#include "modules/ticktrail/tickselfform.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/followedsymbol.h"
#include "common/quotes/histdata.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/quoterecords.h"
#include "platform/core/debugoutput.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A tick of the history: its time and the trade's price and size (the bid and ask are not read).
void CollectTick(std::int32_t, std::int32_t, std::int32_t time, double, std::int32_t, double, std::int32_t, double last,
                 std::int32_t size, std::uint32_t, std::int32_t, void* user)
{
    // A history entry without a traded size (a quote that moved, not a trade) is no tick here.
    if (std::isnan(last) || last <= 0 || size <= 0)
        return;
    static_cast<std::vector<TTickSelfForm::Tick>*>(user)->push_back(
        {static_cast<std::uint32_t>(time), last, static_cast<std::uint32_t>(size)});
}

std::string TimeText(std::uint32_t hhmmss)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
    return text;
}

std::string PriceText(double price, int decimals)
{
    return quotedraw::Price(price, decimals);
}

} // namespace

TTickSelfForm::TTickSelfForm(TComponent* owner) : TMDIChild(owner)
{
    SetName("TickSelfForm");
    SetCaption("量價走勢");
    resize(420, 300);
    quotedraw::Blacken(this);
    symbol_ = std::make_unique<TSymbol>();
    followed_ = std::make_unique<TFollowedSymbol>(this, false);
    followed_->OnChanged = [this] { SymbolChanged(); };
    OnClose = [](TCloseAction& action) { action = caFree; };
    OnResize = [this] { update(); };
    SetFormStyle(fsMDIChild);
}

TTickSelfForm::~TTickSelfForm()
{
    CloseHistory();
    followed_.reset();
    if (_TickSelfForm == this)
        _TickSelfForm = nullptr;
}

int TTickSelfForm::Decimals() const
{
    std::vector<double> prices = {symbol_->GetValue(fields::PREV)};
    for (const Tick& t : ticks_)
        prices.push_back(t.price);
    return quotedraw::CommonDecimals(prices);
}

void TTickSelfForm::CloseHistory()
{
    if (historyRecord_ && pricelink::CloseHistData)
        pricelink::CloseHistData(Handle(), historyRecord_);
    historyRecord_ = nullptr;
    history_.reset();
}

void TTickSelfForm::SymbolChanged()
{
    CloseHistory();
    ticks_.clear();
    traced_ = false;
    records::TQuoteSymbolRecord* record = followed_->Record();
    symbol_->Attach(record);
    if (record && pricelink::OpenHistData) {
        records::THistRequest request{};
        request.Key = record->Key;
        request.Kind = 0; // the day's ticks
        request.Period = 1;
        historyRecord_ = pricelink::OpenHistData(Handle(), &request);
        history_ = std::make_unique<THistData>(historyRecord_);
    }
    ReadNewTicks();
    update();
}

void TTickSelfForm::ReadNewTicks()
{
    if (!history_)
        return;
    const std::size_t before = ticks_.size();
    history_->ScanNewTicks(CollectTick, nullptr, &ticks_);
    if (ticks_.size() == before)
        return;
    if (!traced_) {
        traced_ = true;
        OutputDebugString(("[TTickSelfForm] " + followed_->Code() + " shows " + std::to_string(ticks_.size()) +
                           " ticks, last " + PriceText(ticks_.back().price, Decimals()))
                              .c_str());
    }
    update();
}

void TTickSelfForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!followed_->Record()) {
        quotedraw::Advice(painter, rect(), kAdvice);
        return;
    }
    const int head = quotedraw::Head(painter, rect(), *symbol_);
    QRect body = rect().adjusted(2, head + 2, -2, -2);
    // A tall window (a column of its own) lists the latest ticks under the chart.
    if (body.height() > 2 * body.width() / 3 && body.height() > 240) {
        const int chart = body.height() / 2;
        DrawChart(painter, QRect(body.left(), body.top(), body.width(), chart));
        DrawList(painter, QRect(body.left(), body.top() + chart + 4, body.width(), body.height() - chart - 4));
    } else {
        DrawChart(painter, body);
    }
}

TTickSelfForm::TChartLayout TTickSelfForm::ChartLayout(const QRect& area, const QFontMetrics& metrics)
{
    TChartLayout layout;
    const int scale = metrics.horizontalAdvance(QStringLiteral("00000.00")) + 6;
    const QRect plot = area.adjusted(0, 2, -scale, -2);
    const int volumeHeight = plot.height() / 4;
    // A line under the bars for the first and the last tick's times, clear of the bars.
    const int timeLine = metrics.height();
    layout.prices = QRect(plot.left(), plot.top(), plot.width(), plot.height() - volumeHeight - 4 - timeLine);
    layout.volumes = QRect(plot.left(), layout.prices.bottom() + 4, plot.width(), volumeHeight);
    layout.times = QRect(plot.left(), layout.volumes.bottom() + 1, plot.width(), timeLine);
    return layout;
}

void TTickSelfForm::DrawChart(QPainter& painter, const QRect& area)
{
    const double prev = symbol_->GetValue(fields::PREV);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(false);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const TChartLayout layout = ChartLayout(area, metrics);
    const QRect& prices = layout.prices;
    const QRect& volumes = layout.volumes;
    painter.setPen(QColor(96, 96, 96));
    painter.drawRect(prices);
    painter.drawRect(volumes);
    if (ticks_.empty()) {
        quotedraw::Advice(painter, prices, "尚無成交");
        return;
    }
    // One step a tick, the latest at the right: as many as the width holds two pixels apart.
    const std::size_t shown = std::min(ticks_.size(), static_cast<std::size_t>(std::max(2, prices.width() / 2)));
    const std::size_t from = ticks_.size() - shown;
    double low = ticks_[from].price;
    double high = low;
    std::uint32_t biggest = 1;
    for (std::size_t i = from; i < ticks_.size(); ++i) {
        low = std::min(low, ticks_[i].price);
        high = std::max(high, ticks_[i].price);
        biggest = std::max(biggest, ticks_[i].size);
    }
    if (!std::isnan(prev) && prev > 0) {
        low = std::min(low, prev);
        high = std::max(high, prev);
    }
    if (high - low < 1e-9) {
        high += 1;
        low -= 1;
    }
    const double step = shown > 1 ? double(prices.width() - 2) / double(shown - 1) : 0.0;
    const auto x = [&](std::size_t i) { return prices.left() + 1 + step * double(i - from); };
    const auto y = [&](double price) {
        return prices.bottom() - 1 - (prices.height() - 2) * (price - low) / (high - low);
    };
    const int decimals = Decimals();
    if (!std::isnan(prev) && prev > 0) {
        painter.setPen(QPen(QColor(255, 255, 0), 1, Qt::DashLine));
        painter.drawLine(QPointF(prices.left(), y(prev)), QPointF(prices.right(), y(prev)));
    }
    painter.setPen(QColor(194, 194, 194));
    painter.drawText(prices.right() + 4, prices.top() + metrics.ascent(),
                     QString::fromStdString(PriceText(high, decimals)));
    painter.drawText(prices.right() + 4, prices.bottom(), QString::fromStdString(PriceText(low, decimals)));
    QPolygonF line;
    for (std::size_t i = from; i < ticks_.size(); ++i)
        line << QPointF(x(i), y(ticks_[i].price));
    painter.setPen(QPen(QColor(255, 255, 255), 1));
    painter.drawPolyline(line);
    for (std::size_t i = from; i < ticks_.size(); ++i) {
        const Tick& t = ticks_[i];
        const double h = (volumes.height() - 2) * double(t.size) / biggest;
        painter.setPen(QPen(quotedraw::PriceColour(t.price, prev), std::max(1.0, std::min(step - 1, 3.0))));
        painter.drawLine(QPointF(x(i), volumes.bottom() - 1), QPointF(x(i), volumes.bottom() - 1 - h));
    }
    // The time of the first and of the last tick shown under the bars.
    painter.setPen(QColor(194, 194, 194));
    const int timeBase = layout.times.top() + metrics.ascent();
    painter.drawText(volumes.left() + 2, timeBase, QString::fromStdString(TimeText(ticks_[from].time)));
    const QString lastTime = QString::fromStdString(TimeText(ticks_.back().time));
    painter.drawText(volumes.right() - metrics.horizontalAdvance(lastTime) - 2, timeBase, lastTime);
    painter.setPen(QColor(194, 194, 194));
    painter.drawText(volumes.right() + 4, volumes.top() + metrics.ascent(), QString::number(biggest));
}

void TTickSelfForm::DrawList(QPainter& painter, const QRect& area)
{
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int row = metrics.height() + 2;
    const int column = area.width() / 3;
    const char* titles[] = {"時間", "成交價", "單量"};
    painter.setPen(QColor(194, 194, 194));
    for (int c = 0; c < 3; ++c)
        painter.drawText(QRect(area.left() + c * column, area.top(), column, row), Qt::AlignCenter,
                         QString::fromUtf8(titles[c]));
    const double prev = symbol_->GetValue(fields::PREV);
    const int decimals = Decimals();
    const int rows = std::max(0, area.height() / row - 1);
    for (int i = 0; i < rows && i < static_cast<int>(ticks_.size()); ++i) {
        const Tick& t = ticks_[ticks_.size() - 1 - static_cast<std::size_t>(i)];
        const int top = area.top() + (i + 1) * row;
        painter.setPen(Qt::white);
        painter.drawText(QRect(area.left(), top, column, row), Qt::AlignCenter,
                         QString::fromStdString(TimeText(t.time)));
        painter.setPen(quotedraw::PriceColour(t.price, prev));
        painter.drawText(QRect(area.left() + column, top, column - 6, row), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(PriceText(t.price, decimals)));
        painter.setPen(QColor(255, 255, 0));
        painter.drawText(QRect(area.left() + 2 * column, top, column - 6, row), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(t.size));
    }
}

void TTickSelfForm::ImportParam(TStream* params)
{
    followed_->Import(params);
    update();
}

void TTickSelfForm::ExportParam(TStream* params)
{
    followed_->Export(params);
}

LRESULT TTickSelfForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_QUOTEUPDATE) {
        // Trades and the history's arrival alike: the ticks the history gained.
        if (followed_ && followed_->Record()) {
            ReadNewTicks();
            if (followed_->IsFor(wParam))
                update();
        }
        return 0;
    }
    if (followed_ && followed_->Handle(msg, wParam, lParam))
        return 0;
    return TMDIChild::WndProc(msg, wParam, lParam);
}
