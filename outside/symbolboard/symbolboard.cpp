// Our stand-in for the symbol-list library SymbolBoard, for the order tickets library's picker
// and its tests. SBChildCreate makes a small list form; SBReflectorUse keeps the picker's result
// callback and return record, which a double-click on an item (or SBPickForTest) answers with the
// item's value; SBSetOrderhActPair keeps the account pair. SBAddItemForTest lists an item, and
// SBReturnRecordForTest reads back the record the list holds. Esc on the list sends the quit
// message to the picker's hidden window.
#include "common/contracts/symbolboard.h"

#include "platform/core/messages.h"
#include "platform/ui/form.h"
#include "platform/ui/wincontrol.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QListWidget>

#include <cstdint>
#include <string>

namespace {

class TSymbolList : public TForm {
public:
    explicit TSymbolList(TForm* parent, std::int32_t mode) : TForm(parent), Mode(mode)
    {
        SetName("SymbolBoardList");
        List = new QListWidget(this);
        List->setObjectName("SymbolBoardItems");
        QObject::connect(List, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
            Pick(item->data(Qt::UserRole).value<qlonglong>());
        });
        List->installEventFilter(this);
    }

    void Pick(std::intptr_t value)
    {
        if (Callback)
            Callback(value, Record);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && Record &&
            Record->MessageWindow) {
            PostMessage(Record->MessageWindow, symbolboard::kQuitMessage, 0, 0);
            return true;
        }
        return TForm::eventFilter(watched, event);
    }

    std::int32_t Mode = -1;
    std::int32_t Layout = 0;
    std::intptr_t OpenItem = 0;
    QListWidget* List = nullptr;
    symbolboard::TResultCallback Callback = nullptr;
    symbolboard::TReturnRecord* Record = nullptr;
    records::AccountPairRecord* Pair = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        TForm::resizeEvent(event);
        List->setGeometry(0, 0, width(), height());
    }

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == symbolboard::kOpenItemMessage) {
            OpenItem = static_cast<std::intptr_t>(wParam);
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
