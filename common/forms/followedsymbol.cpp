/*
 * Keeps a window registered for one quote record at a time and supplies the drawing and number
 * formatting for such windows. A symbol arrives as a record from a host message, or as a key from
 * a link item or saved state; Find turns a key into a record, and both routes end in Follow.
 * Follow is the one place where the record changes: it closes the old registrations, opens the new
 * ones and then calls OnChanged. The quotedraw functions keep no state of their own and work on
 * the painter, symbol or numbers handed to them.
 */
#include "common/forms/followedsymbol.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/forms/synclist.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/quoterecords.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/core/textcodec.h"
#include "platform/ui/form.h"

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kSection = "Symbol";

} // namespace

TFollowedSymbol::TFollowedSymbol(TForm* window, bool book) : window_(window), book_(book)
{
    // A module window keeps one handle for its life: the registrations stand under it.
    handle_ = window_ ? window_->Handle() : 0;
    // The callback captures this; the controller is owned by this object and goes with it.
    sync_ = std::make_unique<TSyncCtrl>(window_);
    sync_->OnSyncData = [this](TSyncItem* item) { OnSyncData(item); };
}

TFollowedSymbol::~TFollowedSymbol()
{
    // Closes the registrations while the record and handle are still known; OnChanged is not
    // called here.
    Register(false);
}

// Opens or closes the registrations of the current record_. The host's functions are pointers that
// may be null, so each is tested on its own. Closing passes the same handle and record as opening
// did, which is why record_ may change only between the two calls in Follow.
void TFollowedSymbol::Register(bool on)
{
    if (!record_ || !handle_)
        return;
    if (on) {
        if (pricelink::RegisterSymbol)
            pricelink::RegisterSymbol(handle_, record_);
        if (book_ && pricelink::RegisterBidAsk)
            pricelink::RegisterBidAsk(handle_, record_);
    } else {
        if (pricelink::CloseSymbol)
            pricelink::CloseSymbol(handle_, record_);
        if (book_ && pricelink::CloseBidAsk)
            pricelink::CloseBidAsk(handle_, record_);
    }
}

void TFollowedSymbol::Follow(records::TQuoteSymbolRecord* record)
{
    if (record == record_)
        return;
    // Register works on record_, so the old record must be closed before the assignment and the
    // new one opened after it. OnChanged comes last, so its handler already sees the new record.
    // Following null closes the old one, opens nothing and still calls OnChanged.
    Register(false);
    record_ = record;
    Register(true);
    if (OnChanged)
        OnChanged();
}

records::TQuoteSymbolRecord* TFollowedSymbol::Find(const records::TSymbolKey& key)
{
    // A key without a code is never looked up.
    if (!key.sno[0] || !pricelink::FindSymbol)
        return nullptr;
    if (records::TQuoteSymbolRecord* record = pricelink::FindSymbol(&key))
        return record;
    // Second try with the sub-exchange opened to any kind. Load uses the same 0xFFFF when the
    // state names no SubExchange.
    records::TSymbolKey any = key;
    any.sexc = 0xFFFF;
    return pricelink::FindSymbol(&any);
}

bool TFollowedSymbol::Handle(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == deskapi::VNTR_CUSTOMNOTICE) {
        // Here lParam is the record itself, not a key. Another wParam or a null record changes
        // nothing, yet the message still counts as handled.
        if (wParam == 1 && lParam)
            Follow(reinterpret_cast<records::TQuoteSymbolRecord*>(lParam));
        return true;
    }
    if (msg == VNTR_SYNCLINK) {
        sync_->ReceiveSync(reinterpret_cast<const TSyncNotice*>(lParam));
        return true;
    }
    return false;
}

void TFollowedSymbol::OnSyncData(TSyncItem* item)
{
    // The size must match exactly, because the copy below reads a whole key from the item's data.
    if (!item || item->Id != 0 || item->Size != static_cast<std::int32_t>(sizeof(records::TSymbolKey)) || !item->Data)
        return;
    records::TSymbolKey key{};
    std::memcpy(&key, item->Data, sizeof key);
    // The sender's code may fill the whole field; the forced terminator keeps later reads inside
    // it.
    key.sno[sizeof key.sno - 1] = '\0';
    // A key that finds no record leaves the followed symbol as it is.
    if (records::TQuoteSymbolRecord* record = Find(key))
        Follow(record);
}

void TFollowedSymbol::Load(const TMemIniFile& ini)
{
    records::TSymbolKey key{};
    key.exc = static_cast<std::uint16_t>(ini.ReadInteger(kSection, "Exchange", 0));
    key.sexc = static_cast<std::uint16_t>(ini.ReadInteger(kSection, "SubExchange", 0xFFFF));
    const std::string code = ini.ReadString(kSection, "Code", "");
    // At most one byte less than the field is copied into the zeroed key, so a long code is cut
    // and the terminator stays.
    std::memcpy(key.sno, code.data(), std::min(code.size(), sizeof key.sno - 1));
    if (records::TQuoteSymbolRecord* record = Find(key))
        Follow(record);
}

void TFollowedSymbol::Save(TMemIniFile& ini) const
{
    if (!record_)
        return;
    ini.WriteInteger(kSection, "Exchange", record_->Key.exc);
    ini.WriteInteger(kSection, "SubExchange", record_->Key.sexc);
    ini.WriteString(kSection, "Code", Code());
}

void TFollowedSymbol::Import(TStream* params)
{
    TMemIniFile state("");
    // Reads from the start wherever the stream stands. Without any state, Load finds no code and
    // the followed symbol stays.
    if (params && params->Size() > 0) {
        params->SetPosition(0);
        state.LoadFromStream(params);
    }
    Load(state);
}

void TFollowedSymbol::Export(TStream* params) const
{
    if (!params)
        return;
    TMemIniFile state("");
    Save(state);
    state.SaveToStream(params);
}

std::string TFollowedSymbol::Code() const
{
    // The length is bounded by the field's width, in case the code fills it without a terminator.
    return record_ ? std::string(record_->Key.sno, strnlen(record_->Key.sno, sizeof record_->Key.sno)) : std::string();
}

namespace quotedraw {

QColor PriceColour(double value, double reference)
{
    // The NaN tests must come first: a comparison with NaN is false, so a missing price would
    // otherwise fall through to green.
    if (std::isnan(value) || std::isnan(reference) || value == reference)
        return Qt::white;
    return value > reference ? QColor(Qt::red) : QColor(0, 255, 0);
}

std::string Text(TSymbol& symbol, int field)
{
    // The name is exempt because it is text and may have no number behind it.
    if (std::isnan(symbol.GetValue(field)) && field != fields::NAME)
        return {};
    std::string text = plat::Cp950ToUtf8(symbol.GetText(field).bytes);
    // A whole number shows without its zero decimals ("1060", not "1060.00"); "3.10" keeps them.
    const std::size_t point = text.find('.');
    if (point != std::string::npos && text.find_first_not_of('0', point + 1) == std::string::npos)
        text.erase(point);
    return text;
}

// Tries 0, 1, 2... decimals until every price times that power of ten is whole. For 3.10 and 3.11:
// 3.1 fails at 0, 31.1 fails at 1, 310 and 311 pass at 2. The tolerance absorbs binary rounding.
// NaN prices are ignored, an empty list gives 0, and if nothing fits the result is most.
int CommonDecimals(const std::vector<double>& prices, int most)
{
    int decimals = 0;
    for (; decimals < most; ++decimals)
        if (std::all_of(prices.begin(), prices.end(), [&](double v) {
                const double scaled = v * std::pow(10.0, decimals);
                return std::isnan(v) || std::fabs(scaled - std::round(scaled)) < 1e-6;
            }))
            break;
    return decimals;
}

std::string Price(double value, int decimals)
{
    if (std::isnan(value))
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 6), value);
    return text;
}

std::string ShortNumber(double value)
{
    if (std::isnan(value))
        return "--";
    std::string s = Price(value, 2);
    // The point stops this loop, so zeros of the whole part survive: "22800.00" becomes "22800."
    // and then "22800", while "22834.50" becomes "22834.5".
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

void Blacken(QWidget* window)
{
    // Without auto-fill Qt would not paint a child widget's ground from the palette.
    window->setAutoFillBackground(true);
    QPalette p = window->palette();
    p.setColor(QPalette::Window, Qt::black);
    window->setPalette(p);
}

int Head(QPainter& painter, const QRect& area, TSymbol& symbol)
{
    QFont font = painter.font();
    font.setPixelSize(std::clamp(area.height() / 14, 12, 18));
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int height = metrics.height() + 4;
    const int y = area.top() + metrics.ascent() + 2;
    int x = area.left() + 4;
    // Draws one piece and moves x past it and a gap of two spaces; an empty piece takes no room,
    // so the line closes up.
    const auto put = [&](const std::string& text, const QColor& colour) {
        if (text.empty())
            return;
        const QString t = QString::fromStdString(text);
        painter.setPen(colour);
        painter.drawText(x, y, t);
        x += metrics.horizontalAdvance(t) + metrics.horizontalAdvance(QStringLiteral("  "));
    };
    const double last = symbol.GetValue(fields::LAST);
    const double prev = symbol.GetValue(fields::PREV);
    const std::string code(symbol.GetKey().sno, strnlen(symbol.GetKey().sno, sizeof symbol.GetKey().sno));
    put(code + " " + Text(symbol, fields::NAME), Qt::white);
    put(Text(symbol, fields::LAST), PriceColour(last, prev));
    if (!std::isnan(last) && !std::isnan(prev)) {
        const std::string arrow = last > prev ? "▲" : last < prev ? "▼" : "";
        std::string change = Text(symbol, fields::NET);
        // The arrow already gives the direction, so the sign is dropped: "+1.5" above the
        // reference shows as "▲1.5".
        if (!change.empty() && (change[0] == '+' || change[0] == '-'))
            change.erase(0, 1);
        put(arrow + change, PriceColour(last, prev));
    }
    put(Text(symbol, fields::VOLUME), QColor(255, 255, 0));
    return height;
}

void Advice(QPainter& painter, const QRect& area, const std::string& text)
{
    QFont font = painter.font();
    // The size follows the area within 12 to 16 pixels: a height of 240 gives 20, held to 16.
    font.setPixelSize(std::clamp(area.height() / 12, 12, 16));
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(QColor(194, 194, 194));
    painter.drawText(area.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(text));
}

} // namespace quotedraw
