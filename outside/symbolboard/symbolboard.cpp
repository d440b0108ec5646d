// Stand-in for the outside symbol-list library SymbolBoard, as the order tickets' symbol picker
// and its tests use it. SBChildCreate makes the list form: a search box over the symbols of
// PriceLink's store (every symbol when the box is empty, else those whose code or name begins with
// its text) and the list of them, "code name" a row, holding the symbols of the kind its layout
// names: 0 stocks, 2 domestic futures, 3 domestic options (of the product whose key the board
// layout's first item points to, when it is given), 5 foreign futures; any other layout lists
// every symbol. A double-click on a row or Enter hands
// the row's quote record to the picker's result callback and closes the picker (SBPickForTest
// hands over a value and leaves it open); SBReflectorUse keeps
// that callback and the return record; SBSetOrderhActPair keeps the account pair. SBAddItemForTest
// lists an item, and SBReturnRecordForTest reads back the record the list holds. Esc sends the
// quit message to the picker's hidden window.
#include "common/contracts/symbolboard.h"
#include "common/records/quoterecords.h"

#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/form.h"
#include "platform/ui/wincontrol.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// PriceLink's symbol tables (0 unused) and the most rows the list shows at once.
constexpr std::int32_t kExchangeTables = 31;
constexpr int kMostRows = 2000;
constexpr int kSearchHeight = 24;

using TItemCallback = void (*)(void* item, void* data);
using TCodeFinder = BYTE (*)(TItemCallback callback, std::int32_t exchange, void* data);
using TPrefixSearch = BYTE (*)(TItemCallback callback, const char* text, void* data);

// The symbols of PriceLink's store, when PriceLink is loaded in this process: all of them for an
// empty text, else those whose code (or, when no code matches, name) begins with the text.
std::vector<records::TQuoteSymbolRecord*> StoreSymbols(const std::string& text)
{
    std::vector<records::TQuoteSymbolRecord*> found;
    const HMODULE quote = GetModuleHandle("PriceLink.dll");
    if (!quote)
        return found;
    const TItemCallback collect = [](void* item, void* data) {
        auto* list = static_cast<std::vector<records::TQuoteSymbolRecord*>*>(data);
        if (item && list->size() < static_cast<std::size_t>(kMostRows))
            list->push_back(static_cast<records::TQuoteSymbolRecord*>(item));
    };
    if (text.empty()) {
        if (auto finder = reinterpret_cast<TCodeFinder>(GetProcAddress(quote, "CodeFinder")))
            for (std::int32_t exchange = 1; exchange < kExchangeTables; ++exchange)
                finder(collect, exchange, &found);
    } else if (auto search = reinterpret_cast<TPrefixSearch>(GetProcAddress(quote, "SymbolBoard"))) {
        search(collect, text.c_str(), &found);
    }
    return found;
}

// The list layouts the order forms open the list with, by the panel whose button opened it.
constexpr std::int32_t kStockLayout = 0;
constexpr std::int32_t kFuturesLayout = 2;
constexpr std::int32_t kOptionLayout = 3;
constexpr std::int32_t kForeignLayout = 5;

bool Domestic(std::uint16_t exchange)
{
    return exchange == 2 || exchange == 12;
}

// Whether a symbol belongs in a list of this layout; the option list keeps to one product when
// its code is given.
bool OfLayout(const records::TQuoteSymbolRecord& record, std::int32_t layout, const std::string& product)
{
    const std::uint16_t exchange = record.Key.exc;
    const std::uint16_t sub = record.Key.sexc;
    switch (layout) {
    case kStockLayout:
        return exchange == 1;
    case kFuturesLayout:
        return Domestic(exchange) && (sub == 2 || sub == 5 || sub == 6 || sub == 7);
    case kOptionLayout:
        return Domestic(exchange) && sub == 3 &&
            std::string_view(record.Key.sno, strnlen(record.Key.sno, sizeof record.Key.sno))
                .substr(0, product.size()) == product;
    case kForeignLayout:
        return exchange != 0 && exchange != 1 && !Domestic(exchange);
    default:
        return true;
    }
}

QString RowText(const records::TQuoteSymbolRecord& record)
{
    const std::string code(record.Key.sno, strnlen(record.Key.sno, sizeof record.Key.sno));
    const std::string name = plat::Cp950ToUtf8(std::string_view(record.name, strnlen(record.name, sizeof record.name)));
    return QString::fromUtf8(code) + QStringLiteral("  ") + QString::fromUtf8(name);
}

class TSymbolList : public TForm {
public:
    explicit TSymbolList(TForm* parent, std::int32_t mode) : TForm(parent), Mode(mode)
    {
        SetName("SymbolBoardList");
        Search = new QLineEdit(this);
        Search->setObjectName("SymbolBoardSearch");
        Search->setPlaceholderText(QStringLiteral("代碼或名稱"));
        List = new QListWidget(this);
        List->setObjectName("SymbolBoardItems");
        QObject::connect(List, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { PickRow(item); });
        QObject::connect(Search, &QLineEdit::textEdited, this, [this](const QString&) { Fill(); });
        QObject::connect(Search, &QLineEdit::returnPressed, this,
                         [this] { PickRow(List->currentItem() ? List->currentItem() : List->item(0)); });
        List->installEventFilter(this);
        Search->installEventFilter(this);
        Fill();
    }

    // Lists the store's symbols for the search text; the first row is current.
    void Fill()
    {
        List->clear();
        // The store holds code page 950 text; the search box UTF-8.
        const std::string text = plat::Utf8ToCp950(Search->text().trimmed().toStdString());
        std::vector<records::TQuoteSymbolRecord*> symbols = StoreSymbols(text);
        // The futures list begins with the index futures, the market's most traded, before the
        // spreads and the stock futures.
        if (Layout == kFuturesLayout)
            std::stable_sort(symbols.begin(), symbols.end(),
                             [](const records::TQuoteSymbolRecord* a, const records::TQuoteSymbolRecord* b) {
                                 return a->Key.sexc < b->Key.sexc;
                             });
        for (records::TQuoteSymbolRecord* record : symbols) {
            if (!OfLayout(*record, Layout, Product))
                continue;
            auto* item = new QListWidgetItem(RowText(*record), List);
            item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(reinterpret_cast<std::intptr_t>(record)));
        }
        if (List->count() > 0)
            List->setCurrentRow(0);
    }

    // A row the user chose: its symbol goes to the picker, which then closes.
    void PickRow(QListWidgetItem* item)
    {
        if (!item)
            return;
        Pick(static_cast<std::intptr_t>(item->data(Qt::UserRole).value<qlonglong>()));
        if (Record && Record->MessageWindow)
            PostMessage(Record->MessageWindow, symbolboard::kQuitMessage, 0, 0);
    }

    void Pick(std::intptr_t value)
    {
        if (Callback)
            Callback(value, Record);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape && Record && Record->MessageWindow) {
                PostMessage(Record->MessageWindow, symbolboard::kQuitMessage, 0, 0);
                return true;
            }
            if (watched == List && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                PickRow(List->currentItem());
                return true;
            }
            // Up and Down in the search box move through the rows.
            if (watched == Search && (key == Qt::Key_Down || key == Qt::Key_Up) && List->count() > 0) {
                const int row = List->currentRow() + (key == Qt::Key_Down ? 1 : -1);
                List->setCurrentRow(std::clamp(row, 0, List->count() - 1));
                return true;
            }
        }
        return TForm::eventFilter(watched, event);
    }

    std::int32_t Mode = -1;
    std::int32_t Layout = -1; // every symbol until the picker names the layout
    std::intptr_t OpenItem = 0;
    std::string Product; // the option list's product code, or empty
    QLineEdit* Search = nullptr;
    QListWidget* List = nullptr;
    symbolboard::TResultCallback Callback = nullptr;
    symbolboard::TReturnRecord* Record = nullptr;
    records::AccountPairRecord* Pair = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        TForm::resizeEvent(event);
        Search->setGeometry(0, 0, width(), kSearchHeight);
        List->setGeometry(0, kSearchHeight, width(), std::max(0, height() - kSearchHeight));
    }

    void showEvent(QShowEvent* event) override
    {
        TForm::showEvent(event);
        Search->setFocus();
    }

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == symbolboard::kOpenItemMessage) {
            // The option list's first item: the key of the product to list, read while the
            // sender's key is alive (the message is sent).
            OpenItem = static_cast<std::intptr_t>(wParam);
            const auto* key = reinterpret_cast<const records::TSymbolKey*>(wParam);
            Product = key ? std::string(key->sno, strnlen(key->sno, sizeof key->sno)) : std::string();
            if (Layout == kOptionLayout)
                Fill();
            return 0;
        }
        return TForm::WndProc(msg, wParam, lParam);
    }
};

TSymbolList* AsList(TForm* form)
{
    return dynamic_cast<TSymbolList*>(form);
}

} // namespace

#define SYMBOLBOARD_API extern "C" __attribute__((visibility("default")))

SYMBOLBOARD_API TForm* SBChildCreate(TForm* parent, std::int32_t listMode)
{
    return new TSymbolList(parent, listMode);
}

SYMBOLBOARD_API void SBReflectorUse(TForm* list, symbolboard::TResultCallback callback, std::int32_t layout,
                                    std::int32_t, symbolboard::TReturnRecord* record)
{
    if (TSymbolList* l = AsList(list)) {
        l->Callback = callback;
        l->Layout = layout;
        l->Record = record;
        l->Fill();
    }
}

SYMBOLBOARD_API void SBSetOrderhActPair(TForm* list, records::AccountPairRecord* pair)
{
    if (TSymbolList* l = AsList(list))
        l->Pair = pair;
}

SYMBOLBOARD_API void SBAddItemForTest(TForm* list, const char* text, std::intptr_t value)
{
    if (TSymbolList* l = AsList(list)) {
        auto* item = new QListWidgetItem(QString::fromUtf8(text ? text : ""), l->List);
        item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(value));
    }
}

SYMBOLBOARD_API void SBPickForTest(TForm* list, std::intptr_t value)
{
    if (TSymbolList* l = AsList(list))
        l->Pick(value);
}

// The list's mode, layout and first item, and the return record it holds (copied whole).
SYMBOLBOARD_API bool SBReturnRecordForTest(TForm* list, symbolboard::TReturnRecord* out, std::int32_t* mode,
                                           std::int32_t* layout, std::intptr_t* openItem)
{
    TSymbolList* l = AsList(list);
    if (!l || !l->Record)
        return false;
    if (out)
        *out = *l->Record;
    if (mode)
        *mode = l->Mode;
    if (layout)
        *layout = l->Layout;
    if (openItem)
        *openItem = l->OpenItem;
    return true;
}
