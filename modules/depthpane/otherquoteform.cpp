/*
 * Draws the five-level book of the one symbol that followed_ holds, reading its figures through
 * symbol_. A change of symbol goes from followed_ to SymbolChanged, which attaches symbol_ to the
 * new record before anything reads it; quote updates come in at WndProc. Both end in update(), so
 * paintEvent does the drawing and takes its texts from Levels, as TraceBook does for its log line.
 * Without a record Levels gives blanks and paintEvent shows the advice text.
 */
#include "modules/depthpane/otherquoteform.h"

#include "common/contracts/quotenotices.h"
#include "common/forms/followedsymbol.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/quoterecords.h"
#include "platform/core/debugoutput.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// In column order from the left; the cell numbers 0 to 3 in paintEvent follow it.
constexpr const char* kTitles[4] = {"買量", "買進", "賣出", "賣量"};

} // namespace

TOtherQuoteForm::TOtherQuoteForm(TComponent* owner) : TMDIChild(owner)
{
    SetName("OtherQuoteForm");
    SetCaption("五檔報價");
    resize(320, 240);
    quotedraw::Blacken(this);
    symbol_ = std::make_unique<TSymbol>();
    followed_ = std::make_unique<TFollowedSymbol>(this, true);
    followed_->OnChanged = [this] { SymbolChanged(); };
    OnClose = [](TCloseAction& action) { action = caFree; };
    OnResize = [this] { update(); };
    SetFormStyle(fsMDIChild);
}

TOtherQuoteForm::~TOtherQuoteForm()
{
    // followed_ is declared before symbol_ and would be destroyed after it; dropping it here keeps
    // its OnChanged callback from outliving the symbol_ it uses.
    followed_.reset();
    if (_OtherQuoteForm == this)
        _OtherQuoteForm = nullptr;
}

void TOtherQuoteForm::SymbolChanged()
{
    symbol_->Attach(followed_->Record());
    // The new symbol gets a trace line of its own.
    traced_ = false;
    TraceBook();
    update();
}

// Logs once a symbol, at the first call that finds a best bid or a best ask. NaN means no value,
// so a book with bids and no asks is logged too.
void TOtherQuoteForm::TraceBook()
{
    if (traced_ || !followed_->Record())
        return;
    const double bid = symbol_->GetValue(fields::BID1);
    const double ask = symbol_->GetValue(fields::ASK1);
    if (std::isnan(bid) && std::isnan(ask))
        return;
    traced_ = true;
    const Level best = Levels().front();
    OutputDebugString(
        ("[TOtherQuoteForm] " + followed_->Code() + " best bid " + best.bid + " ask " + best.ask).c_str());
}

std::vector<TOtherQuoteForm::Level> TOtherQuoteForm::Levels()
{
    // Five blank levels even without a record, so callers may take front() or index 4 unchecked.
    std::vector<Level> levels(kLevels);
    if (!followed_->Record())
        return levels;
    // One number of decimals for the whole book, the fewest that show every price as it is
    // (3.10 beside 3.11, 1060 beside 1055).
    std::vector<double> prices;
    // Missing levels are left out, so a NaN has no say in the decimals. The loop relies on the
    // field numbers running on from BID1 and ASK1.
    for (int i = 0; i < kLevels; ++i)
        for (int field : {fields::BID1 + i, fields::ASK1 + i})
            if (const double v = symbol_->GetValue(field); !std::isnan(v))
                prices.push_back(v);
    const int decimals = quotedraw::CommonDecimals(prices);
    const auto price = [&](int field) { return quotedraw::Price(symbol_->GetValue(field), decimals); };
    for (int i = 0; i < kLevels; ++i) {
        Level& l = levels[static_cast<std::size_t>(i)];
        l.bid = price(fields::BID1 + i);
        l.bidSize = quotedraw::Text(*symbol_, fields::BIDSIZE1 + i);
        l.ask = price(fields::ASK1 + i);
        l.askSize = quotedraw::Text(*symbol_, fields::ASKSIZE1 + i);
    }
    return levels;
}

void TOtherQuoteForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!followed_->Record()) {
        quotedraw::Advice(painter, rect(), kAdvice);
        return;
    }
    const int head = quotedraw::Head(painter, rect(), *symbol_);
    // A title row and five levels share the height below the head line.
    const QRect table = rect().adjusted(2, head + 2, -2, -2);
    // A table 198 high gives rows of 33 and a font of 19 pixels. Below 72 the row stays at 12 and
    // the font at 11, and the last rows run past the table's bottom.
    const int rowHeight = std::max(12, table.height() / (kLevels + 1));
    QFont font = painter.font();
    font.setPixelSize(std::clamp(rowHeight * 6 / 10, 11, 20));
    font.setBold(false);
    painter.setFont(font);
    const int column = table.width() / 4;
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(table.left(), table.top() + rowHeight, table.right(), table.top() + rowHeight);
    for (int c = 0; c < 4; ++c) {
        painter.setPen(QColor(194, 194, 194));
        painter.drawText(QRect(table.left() + c * column, table.top(), column, rowHeight), Qt::AlignCenter,
                         QString::fromUtf8(kTitles[c]));
    }
    const double prev = symbol_->GetValue(fields::PREV);
    const std::vector<Level> levels = Levels();
    for (int i = 0; i < kLevels; ++i) {
        const Level& l = levels[static_cast<std::size_t>(i)];
        const int top = table.top() + (i + 1) * rowHeight;
        const auto cell = [&](int c, const std::string& text, const QColor& colour, Qt::Alignment align) {
            painter.setPen(colour);
            painter.drawText(QRect(table.left() + c * column + 4, top, column - 8, rowHeight), align | Qt::AlignVCenter,
                             QString::fromStdString(text));
        };
        cell(0, l.bidSize, QColor(255, 255, 0), Qt::AlignRight);
        // The colour is worked out from the raw values, not from the formatted text.
        cell(1, l.bid, quotedraw::PriceColour(symbol_->GetValue(fields::BID1 + i), prev), Qt::AlignRight);
        cell(2, l.ask, quotedraw::PriceColour(symbol_->GetValue(fields::ASK1 + i), prev), Qt::AlignRight);
        cell(3, l.askSize, QColor(255, 255, 0), Qt::AlignRight);
    }
}

void TOtherQuoteForm::ImportParam(TStream* params)
{
    followed_->Import(params);
    update();
}

void TOtherQuoteForm::ExportParam(TStream* params)
{
    followed_->Export(params);
}

LRESULT TOtherQuoteForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_QUOTEUPDATE) {
        // Updates for other symbols end here too, without a repaint. followed_ is tested because a
        // message can arrive before the constructor makes it or after the destructor drops it.
        if (followed_ && followed_->IsFor(wParam)) {
            TraceBook();
            update();
        }
        return 0;
    }
    if (followed_ && followed_->Handle(msg, wParam, lParam))
        return 0;
    return TMDIChild::WndProc(msg, wParam, lParam);
}
