/*
 * Paints a one-line quote banner: a time, then the name, price and change of each item, with the
 * first also showing its volume. Slot i of keys_, records_ and symbols_ belongs together, and
 * LoadParam has to create the wrappers before a slot can be drawn. Quote notices only ask for a
 * repaint; painting lays out and reads the values afresh. Records arrive from saved text, from a
 * one-second retry, or from linked windows by way of TakeRecord. A press selects an item, and a
 * double click broadcasts its key.
 */
#include "modules/strikestrip/mdicoptbanner.h"

#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/synclist.h"
#include "common/quotes/relinfo.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtCore/QTimer>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kSection = "SYMBOL LIST";
constexpr const char* kIdKey = "SYMBOL ID";
constexpr const char* kExchKey = "SYMBOL EXCH";
constexpr const char* kDefaultCodes[TMDICOptBanner::kItems] = {"999999", "FITX", "FITW"};
// Each is the first four bytes of a symbol key taken as one integer, the form in which SaveParam
// writes a head.
constexpr int kDefaultHeads[TMDICOptBanner::kItems] = {1, 131074, 196619};
constexpr const char* kItemFont = "新細明體";

// Reads from the start wherever the stream stands, and shrinks the text to what was really read. A
// null or empty stream gives an empty text, from which LoadParam falls back on the defaults.
std::string ReadAll(TStream* stream)
{
    if (!stream || stream->Size() <= 0)
        return std::string();
    std::string text(static_cast<std::size_t>(stream->Size()), '\0');
    stream->SetPosition(0);
    text.resize(static_cast<std::size_t>(stream->Read(text.data(), static_cast<int>(text.size()))));
    return text;
}

QFont Font(const char* family, int pixels, bool bold, bool underline = false)
{
    QFont f(family);
    // Qt wants a pixel size above 0, and h_ can reach 0 in a very low or narrow window.
    f.setPixelSize(std::max(1, pixels));
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

// An unset field reads as NaN; turned into 0 it can go through the comparisons and integer casts
// of the drawing code, which treat 0 as "no value".
double Value(TSymbol* symbol, int id)
{
    const double v = symbol->GetValue(id);
    return std::isnan(v) ? 0 : v;
}

// Copies by the size of sno here, while TakeRecord copies back by the size of code, so the two
// fields have to be equally long.
records::TSymbolKey ToSymbolKey(const TMDICOptBanner::ItemKey& k)
{
    records::TSymbolKey key{};
    std::memcpy(&key, &k.head, sizeof k.head);
    std::memcpy(key.sno, k.code, sizeof key.sno);
    return key;
}

// The record of a saved key, registered under the window: the key as saved, else the same
// market and code under any kind (the defaults name a kind the quote store may file apart).
records::TQuoteSymbolRecord* OpenKey(HWND window, records::TSymbolKey key)
{
    // With a window and the link bound, opening also registers the record; otherwise it is merely
    // looked up, and a later Register has to follow.
    const auto open = [&](const records::TSymbolKey& k) -> records::TQuoteSymbolRecord* {
        if (window && pricelink::OpenSymbol)
            return pricelink::OpenSymbol(window, &k);
        return pricelink::FindSymbol ? pricelink::FindSymbol(&k) : nullptr;
    };
    // An empty code names no symbol, so the link isn't asked.
    if (!key.sno[0])
        return nullptr;
    if (records::TQuoteSymbolRecord* record = open(key))
        return record;
    // The key was passed by value, so the caller's saved kind stays as it was.
    key.sexc = 0xFFFF;
    return open(key);
}

} // namespace

TMDICOptBanner::TMDICOptBanner(TComponent* owner) : TMDIChild(owner)
{
    SetName("MDICOptBanner");
    SetCaption("指數期貨看板");
    resize(900, 30);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    sync_ = std::make_unique<TSyncCtrl>(this);
    sync_->OnSyncData = [this](TSyncItem* item) { OnSyncData(item); };
    const char* root = deskapi::GetAppRootDir ? deskapi::GetAppRootDir() : nullptr;
    const std::string folder = root && *root ? IncludeTrailingPathDelimiter(root) : plat::AppRoot();
    const QPixmap arrow(QString::fromStdString(plat::ResolvePath(folder + "Icons/harrow.cur")));
    // A missing picture gives the default cursor; otherwise the hot spot is the top left corner.
    pressed_ = arrow.isNull() ? QCursor() : QCursor(arrow, 0, 0);
    OnResize = [this] {
        Layout();
        update();
    };
    OnClose = [](TCloseAction& action) { action = caFree; };
    // Registrations hang on the window handle, so they have to move whenever it changes.
    OnHandleChanged = [this](TComponent*, HWND oldHandle, HWND newHandle) {
        MDIChildHandleChanged(oldHandle, newHandle);
    };
    // Owned by the form through its Qt parent. It is not started here but by LoadParam, once there
    // are keys to look for.
    retry_ = new QTimer(this);
    retry_->setInterval(1000);
    QObject::connect(retry_, &QTimer::timeout, this, [this] { OpenMissing(); });
    SetFormStyle(fsMDIChild);
    // The form keeps one handle for its life: quotes can be registered before its window is placed.
    handle_ = Handle();
}

// Gives the registrations back while handle_ still names the window; Unregister passes over a slot
// without a record.
TMDICOptBanner::~TMDICOptBanner()
{
    for (int i = 0; i < kItems; ++i)
        if (symbols_[static_cast<std::size_t>(i)])
            Unregister(records_[static_cast<std::size_t>(i)]);
}

void TMDICOptBanner::Register(records::TQuoteSymbolRecord* record)
{
    // Does nothing without a record, a window or the link, so callers need not test for them;
    // Unregister does the same.
    if (record && handle_ && pricelink::RegisterSymbol)
        pricelink::RegisterSymbol(handle_, record);
}

void TMDICOptBanner::Unregister(records::TQuoteSymbolRecord* record)
{
    if (record && handle_ && pricelink::CloseSymbol)
        pricelink::CloseSymbol(handle_, record);
}

// Moves each registration from the old window to the new one. With a null new handle the records
// are kept but unregistered, and the next handle registers them again.
void TMDICOptBanner::MDIChildHandleChanged(HWND oldHandle, HWND newHandle)
{
    for (int i = 0; i < kItems; ++i) {
        if (!symbols_[static_cast<std::size_t>(i)] || !records_[static_cast<std::size_t>(i)])
            continue;
        if (oldHandle && pricelink::CloseSymbol)
            pricelink::CloseSymbol(oldHandle, records_[static_cast<std::size_t>(i)]);
        if (newHandle && pricelink::RegisterSymbol)
            pricelink::RegisterSymbol(newHandle, records_[static_cast<std::size_t>(i)]);
    }
    // Set last; the loop works with the two arguments and never with handle_.
    handle_ = newHandle;
}

// Sets the text height and the starting place of each item. It must run before drawing, and
// paintEvent calls it each time because it also undoes the pushes of the last paint.
void TMDICOptBanner::Layout()
{
    const int clientHeight = height();
    const int clientWidth = width();
    // Four fifths of the height, unless the width is under 40 times that. At 900 by 30 the height
    // gives 24, which would need 960, so the width decides: 900 / 40 = 22. A height of 8 or less
    // is not reduced further.
    h_ = clientHeight * 4 / 5;
    if (clientWidth < 40 * h_ && h_ > 8)
        h_ = clientWidth / 40;
    // DrawLines sets the right edges again in the next paint. Until then they are 0 and a mouse
    // press hits no item.
    rights_.fill(0);
    widths_.fill(0);
    // One digit more than a time needs, which leaves a margin before the first item.
    timeWidth_ = QFontMetrics(Font("Arial", h_, true)).horizontalAdvance("99:999");
    const QFontMetrics item(Font(kItemFont, h_, false));
    // The figures are drawn bold, wider than the item font in most faces: measured so, the items
    // keep a space between them.
    const QFontMetrics figures(Font(kItemFont, h_, true));
    starts_[0] = timeWidth_;
    // Room for a four-character name and the widest figures expected; the first item also gets
    // room for its volume and unit.
    widths_[0] = item.horizontalAdvance("加權指數") + figures.horizontalAdvance("9999999▲99999 99999999") +
        item.horizontalAdvance("億 ");
    starts_[1] = starts_[0] + widths_[0];
    widths_[1] = widths_[2] =
        item.horizontalAdvance("加權指數") + figures.horizontalAdvance("9999999▲99999") + item.horizontalAdvance(" ");
    starts_[2] = starts_[1] + widths_[1];
    // count_ only grows here, so a window made narrower keeps its items and they run off the edge.
    if (starts_[1] < clientWidth)
        count_ = std::max(count_, 2);
    if (starts_[2] < clientWidth)
        count_ = std::max(count_, 3);
    // Centres the line; drawing adds the font's ascent, since Qt places text by its baseline.
    y_ = (clientHeight - item.height()) / 2;
}

void TMDICOptBanner::DrawTime(QPainter& painter, int item)
{
    TSymbol* symbol = symbols_[static_cast<std::size_t>(item)].get();
    if (!symbol)
        return;
    const std::string text = symbol->GetTimeText(fields::TTIME, 1).bytes;
    // No time yet: return before the column is cleared, so a time drawn by another item stays.
    if (text == "--:--")
        return;
    const QFont font = Font("Arial", h_, true);
    // All items share this column, so the last one painted that has a time is the one shown.
    painter.fillRect(0, 0, timeWidth_, height(), Qt::black);
    painter.setFont(font);
    painter.setPen(same_);
    painter.drawText(0, y_ + QFontMetrics(font).ascent(), QString::fromStdString(text));
}

// Draws one figure at x and moves x past it, so calls in a row form a line. Mode 0 is a price, 1 a
// signed change, 2 an amount divided by 100, and any other a count. The pen is the caller's,
// except in mode 2. A price of 17890.25 with two decimals gives "17890" and then a smaller,
// underlined "25".
void TMDICOptBanner::DrawNumber(QPainter& painter, int mode, int width, int& x, int decimals, double value, int item)
{
    std::vector<Run>& runs = runs_[static_cast<std::size_t>(item)];
    const QFont bold = Font(kItemFont, h_, true);
    const QFontMetrics metrics(bold);
    const auto draw = [&](const std::string& text, const QFont& font, int dy, bool small) {
        painter.setFont(font);
        painter.drawText(x, y_ + dy + metrics.ascent(), QString::fromStdString(text));
        x += QFontMetrics(font).horizontalAdvance(QString::fromStdString(text));
        // Keeps what was painted, with its colour and whether it was the small part.
        runs.push_back({text, painter.pen().color(), small});
    };
    // Stays as it is for a price of 0, which means there is none yet.
    char text[64] = "--";
    double v = value;
    const char* unit = nullptr;
    switch (mode) {
    case 0:
        if (v != 0)
            std::snprintf(text, sizeof text, "%*d", width, static_cast<int>(std::trunc(std::abs(v))));
        break;
    case 1:
        // No change draws nothing at all, and x stays where it is.
        if (v == 0)
            return;
        std::snprintf(text, sizeof text, v > 0 ? " ▲%d" : " ▼%d", static_cast<int>(std::trunc(std::abs(v))));
        break;
    case 2:
        painter.setPen(amount_);
        // 345678 becomes 3456.78: "3456" padded to the width, then a small "78" and the unit. v
        // itself is scaled, so the decimals below come from the scaled value.
        v = std::abs(v) * 0.01;
        std::snprintf(text, sizeof text, "%*d", width, static_cast<int>(std::trunc(v)));
        unit = "億";
        break;
    default: {
        // Above 999 the last three digits are split off: 12345 gives 12 and 345, drawn as "
        // 12,345". %03lld keeps the zeros, so 12005 gives " 12,005".
        const long long whole = static_cast<long long>(std::trunc(v));
        if (v > 999)
            std::snprintf(text, sizeof text, " %lld,%03lld", whole / 1000, whole % 1000);
        else
            std::snprintf(text, sizeof text, " %.0f", v);
        unit = "張";
        break;
    }
    }
    draw(text, bold, 0, false);
    // After "--" or a zero there are neither decimals nor a unit.
    if (v == 0)
        return;
    if (decimals > 0) {
        char digits[64];
        std::snprintf(digits, sizeof digits, "%.*f", decimals, std::abs(v));
        const char* point = std::strchr(digits, '.');
        const std::string small = point ? std::string(point + 1) : std::string("  ");
        // Two pixels smaller where the height allows, but not 0. The offset makes up for it: at 24
        // the small font is 22 and sits 1 + 2 = 3 pixels lower.
        const int smallHeight = h_ > 2 ? h_ - 2 : h_ == 2 ? h_ - 1 : h_;
        draw(small, Font(kItemFont, smallHeight, true, true), 1 + (h_ - smallHeight), true);
    }
    if (unit)
        draw(unit, Font(kItemFont, h_, false), 0, false);
}

void TMDICOptBanner::DrawLines(QPainter& painter, int item)
{
    const std::size_t i = static_cast<std::size_t>(item);
    TSymbol* symbol = symbols_[i].get();
    // Cleared before the test below, so a slot that lost its record keeps no old runs.
    runs_[i].clear();
    if (!symbol || !records_[i])
        return;
    DrawTime(painter, item);
    const QFont nameFont = Font(kItemFont, h_, false);
    painter.setFont(nameFont);
    painter.setPen(same_);
    int x = starts_[i];
    // The record's name is in code page 950 and has to be converted before Qt can take it as
    // UTF-8.
    const QString name = QString::fromStdString(plat::Cp950ToUtf8(symbol->GetText(fields::NAME).bytes));
    painter.drawText(x, y_ + QFontMetrics(nameFont).ascent(), name);
    x += QFontMetrics(nameFont).horizontalAdvance(name);
    runs_[i].push_back({name.toStdString(), same_, false});
    const double last = Value(symbol, fields::LAST);
    const double prev = Value(symbol, fields::PREV);
    // This pen stays in force for the price and the change, so both take the colour of last
    // against previous price.
    painter.setPen(last > prev ? rise_ : last < prev ? fall_ : same_);
    const int decimals = symbol->GetDecimalPoint();
    DrawNumber(painter, 0, 5, x, decimals, last, item);
    DrawNumber(painter, 1, 3, x, decimals, Value(symbol, fields::NET), item);
    // Only the first item has a volume. Type codes 1 to 220 show it as a count, others as an
    // amount with two decimals.
    if (item == 0) {
        const std::uint32_t type = symbol->GetTypeCode();
        if (type >= 1 && type <= 220)
            DrawNumber(painter, 3, 6, x, 0, Value(symbol, fields::VOLUME), item);
        else
            DrawNumber(painter, 2, 6, x, 2, Value(symbol, fields::VOLUME), item);
    }
    if (x < rights_[i])
        painter.fillRect(x, 0, rights_[i] - x, height(), Qt::black);
    else
        rights_[i] = x;
}

// Items are painted from left to right in one pass, because each start may depend on the right
// edge just measured for the item before it.
void TMDICOptBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    Layout();
    DrawTime(painter, 0);
    const int gap = QFontMetrics(Font(kItemFont, h_, false)).horizontalAdvance(" ");
    for (int i = 0; i < count_; ++i) {
        // An item whose figures outgrew its place pushes the next one along rather than run into it.
        if (i > 0)
            starts_[static_cast<std::size_t>(i)] =
                std::max(starts_[static_cast<std::size_t>(i)], rights_[static_cast<std::size_t>(i - 1)] + gap);
        DrawLines(painter, i);
    }
}

void TMDICOptBanner::mousePressEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    // Cleared first, so a press beside the items unselects and a following double click sends
    // nothing.
    selected_ = -1;
    for (int i = 0; i < count_; ++i) {
        if (starts_[static_cast<std::size_t>(i)] <= x && x <= rights_[static_cast<std::size_t>(i)]) {
            selected_ = i;
            setCursor(pressed_);
            break;
        }
    }
}

void TMDICOptBanner::mouseReleaseEvent(QMouseEvent*)
{
    unsetCursor();
}

void TMDICOptBanner::mouseDoubleClickEvent(QMouseEvent*)
{
    // Qt delivers a press before the double click, so selected_ is already up to date.
    if (selected_ >= 0)
        SendSymbolLink(selected_);
}

void TMDICOptBanner::SendSymbolLink(int item)
{
    // Broadcasts only as an MDI child and for a valid slot.
    if (FormStyle() != fsMDIChild || item < 0 || item >= kItems)
        return;
    TSyncCtrl sync(this);
    sync.ClearData();
    // Taken from keys_, not from the record, so an item whose quote is still missing can be sent
    // too. Id 0 with a whole symbol key is also what OnSyncData accepts.
    const records::TSymbolKey key = ToSymbolKey(keys_[static_cast<std::size_t>(item)]);
    if (sync.AddData(0, sizeof key, &key))
        sync.Broadcast();
}

// Puts a record into a slot and moves the registration along. The old record is released while
// records_ still names it. A null record empties the slot but leaves its key as it was.
void TMDICOptBanner::TakeRecord(int item, records::TQuoteSymbolRecord* record)
{
    const std::size_t i = static_cast<std::size_t>(item);
    Unregister(records_[i]);
    if (symbols_[i])
        symbols_[i]->Attach(record);
    Register(record);
    records_[i] = record;
    if (record) {
        std::memcpy(&keys_[i].head, &record->Key, sizeof keys_[i].head);
        std::memcpy(keys_[i].code, record->Key.sno, sizeof keys_[i].code);
    }
}

// Puts member i of the record's relation into slot i. A missing member leaves its slot alone, so a
// short relation replaces only the first items, and an unknown record changes nothing.
void TMDICOptBanner::SetSymbolsFromRelation(records::TQuoteSymbolRecord* record)
{
    if (!record)
        return;
    TSymbol symbol(record);
    TRelInfo relation;
    relation.Attach(symbol.GetRelationData());
    bool changed = false;
    for (int i = 0; i < kItems; ++i) {
        records::TQuoteSymbolRecord* candidate = relation.GetMemberRecord(i);
        // Skipping a record already in place spares closing and reopening its registration.
        if (!candidate || candidate == records_[static_cast<std::size_t>(i)])
            continue;
        TakeRecord(i, candidate);
        changed = true;
    }
    if (changed)
        Layout();
    update();
}

void TMDICOptBanner::OnSyncData(TSyncItem* item)
{
    if (!item || !item->Data)
        return;
    if (item->Id == 0 && item->Size >= static_cast<std::int32_t>(sizeof(records::TSymbolKey))) {
        records::TSymbolKey key;
        // Copied out rather than cast, since the sender's block need not be aligned for the key.
        std::memcpy(&key, item->Data, sizeof key);
        SetSymbolsFromRelation(pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr);
        return;
    }
    // A quote-board record: the quote record in the slot at 12, else in the one at 8.
    if (SyncItemKind(item->Id) == 3 && item->Size >= static_cast<std::int32_t>(12 + sizeof(void*))) {
        std::int32_t kind = 0;
        std::memcpy(&kind, item->Data, sizeof kind);
        // The block repeats its kind in the first four bytes; if that disagrees with the id, the
        // pointer in it is not used.
        if (kind != 3)
            return;
        void* record = nullptr;
        std::memcpy(&record, static_cast<const char*>(item->Data) + 12, sizeof record);
        if (!record)
            std::memcpy(&record, static_cast<const char*>(item->Data) + 8, sizeof record);
        if (record)
            SetSymbolsFromRelation(static_cast<records::TQuoteSymbolRecord*>(record));
    }
}

LRESULT TMDICOptBanner::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_QUOTEUPDATE: {
        auto* record = reinterpret_cast<records::TQuoteSymbolRecord*>(wParam);
        // Records are compared by address, so a notice about a symbol not shown costs no repaint.
        if (QuoteNoticeFormat(lParam) == 1 && record)
            for (int i = 0; i < count_; ++i)
                if (records_[static_cast<std::size_t>(i)] == record)
                    update();
        return 0;
    }
    case VNTR_SYNCLINK:
        if (sync_)
            sync_->ReceiveSync(reinterpret_cast<const TSyncNotice*>(lParam));
        return 0;
    case deskapi::VNTR_CUSTOMNOTICE:
        // The record goes to the item last pressed; with none selected the notice is dropped.
        if (wParam == 1 && selected_ >= 0 && selected_ < kItems) {
            auto* record = reinterpret_cast<records::TQuoteSymbolRecord*>(lParam);
            const std::size_t i = static_cast<std::size_t>(selected_);
            // TakeRecord attaches only to an existing wrapper, so it has to be made first.
            if (!symbols_[i])
                symbols_[i] = std::make_unique<TSymbol>();
            TakeRecord(selected_, record);
            update();
        }
        return 0;
    default:
        return TMDIChild::WndProc(msg, wParam, lParam);
    }
}

// Rebuilds all slots from the saved text. A key that is absent takes the default of its slot, so
// an empty stream gives the default banner.
void TMDICOptBanner::LoadParam(TStream* params)
{
    TStringList lines;
    lines.SetText(ReadAll(params));
    TMemIniFile ini("");
    ini.SetStrings(&lines);
    Layout();
    count_ = kItems;
    for (int i = 0; i < kItems; ++i) {
        const std::size_t n = static_cast<std::size_t>(i);
        const std::string number = std::to_string(i + 1);
        const std::string code = ini.ReadString(kSection, kIdKey + number, kDefaultCodes[i]);
        // Zeroed first, so that a short code is followed by zeros.
        keys_[n] = ItemKey{};
        keys_[n].head = ini.ReadInteger(kSection, kExchKey + number, kDefaultHeads[i]);
        // A saved code longer than the key's code field names no symbol.
        if (code.size() < sizeof keys_[n].code)
            std::memcpy(keys_[n].code, code.data(), code.size());
        // Must come before the new key is opened: if both name the same record, closing it
        // afterwards would drop the new registration.
        Unregister(records_[n]);
        const records::TSymbolKey key = ToSymbolKey(keys_[n]);
        // Without a window yet the record is only looked up; the handle's arrival registers it.
        records_[n] = code.size() < sizeof keys_[n].code ? OpenKey(handle_, key) : nullptr;
        // Made even without a record, because OpenMissing fills only slots that have a wrapper.
        symbols_[n] = std::make_unique<TSymbol>(records_[n]);
    }
    // Started even if all records were found; the first tick then sees nothing missing and stops
    // it.
    retry_->start();
    update();
}

void TMDICOptBanner::OpenMissing()
{
    // A desk restored before the quote data arrived finds its symbols once they are there.
    bool missing = false;
    for (int i = 0; i < kItems; ++i) {
        const std::size_t n = static_cast<std::size_t>(i);
        // Slots with an empty code are not counted as missing, or the timer would never stop.
        if (!symbols_[n] || records_[n] || !keys_[n].code[0])
            continue;
        const records::TSymbolKey key = ToSymbolKey(keys_[n]);
        records::TQuoteSymbolRecord* record = OpenKey(handle_, key);
        if (record) {
            // OpenKey has already registered the record if there is a window, and the slot held
            // none before, so TakeRecord is not needed.
            records_[n] = record;
            symbols_[n]->Attach(record);
        } else {
            missing = true;
        }
    }
    // One slot still empty keeps the timer going, with another try each second.
    if (!missing)
        retry_->stop();
    update();
}

// Writes the form that LoadParam reads, with keys numbered from 1, such as "SYMBOL ID1". The text
// goes to the stream's current position.
void TMDICOptBanner::SaveParam(TStream* params) const
{
    if (!params)
        return;
    TMemIniFile ini("");
    for (int i = 0; i < kItems; ++i) {
        const std::size_t n = static_cast<std::size_t>(i);
        // A slot that never got a wrapper writes no keys, so loading gives it its default.
        if (!symbols_[n])
            continue;
        const std::string number = std::to_string(i + 1);
        // A wrapper without record saves an empty code and head 0.
        const records::TQuoteSymbolRecord* record = records_[n];
        std::int32_t head = 0;
        std::string code;
        if (record) {
            // Taken from the record and not from keys_, so a symbol found under another kind is
            // saved with the kind it really has.
            std::memcpy(&head, &record->Key, sizeof head);
            code = std::string(records::FieldView(record->Key.sno));
        }
        ini.WriteString(kSection, kIdKey + number, code);
        ini.WriteInteger(kSection, kExchKey + number, head);
    }
    TStringList lines;
    ini.GetStrings(&lines);
    const std::string text = lines.Text();
    params->Write(text.data(), static_cast<int>(text.size()));
}
