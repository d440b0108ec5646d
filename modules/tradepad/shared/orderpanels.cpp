/*
 * Gives the order windows' panels their shared handling of lists, quantity edits, tabs, symbol
 * pickers and contract lookups. Most functions keep no state and work on the controls handed to
 * them; what must last between events sits in a control's Tag, a caller's mark or the window's own
 * ticket kit. Calls to the order link and the ticket library go through function bindings that may
 * be unset, so each is tested before use and a missing one leads to a quiet fallback.
 * TSymbolPickers and TPriceTableOpeners only route button and edit events to these services or to
 * the window's callback.
 */
#include "modules/tradepad/shared/orderpanels.h"

#include "common/orders/orderconfigcover.h"
#include "common/records/codepagetext.h"
#include "platform/core/textcodec.h"
#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/orders/orderexch.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/ui/combobox.h"
#include "common/forms/volumnselect.h"
#include "components/controls/pages.h"
#include "platform/core/sysutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"
#include "platform/ui/updown.h"

#include <QtGui/QColor>
#include <QtGui/QFontMetrics>
#include <QtGui/QIcon>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

// Drops the printable characters typed into a list while the order link is on line.
class TTypingOnLineFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Arrow keys carry no text, and Enter or Backspace carry a control character, so they
            // pass and still work on the list. Returning true swallows the key press before the
            // list sees it.
            if (!text.isEmpty() && text.at(0).isPrint() && brokerlink::OnLine && brokerlink::OnLine())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace orderpanels {

std::string SelectedListCode(const TComboBox* combo, bool fromText)
{
    if (!combo || combo->ItemIndex() < 0)
        return {};
    // An item's object is taken to be a TOpenCloseRow without a check, so a list whose items carry
    // other objects must not come here.
    if (const auto* row = static_cast<const TOpenCloseRow*>(combo->SelectedObject()))
        return records::FieldString(row->Code);
    if (!fromText)
        return {};
    const std::string text = plat::Utf8ToCp950(combo->ItemText(combo->ItemIndex()));
    // Cuts at the first blank: "ROD day" gives "ROD". Without a blank, find returns npos and
    // substr keeps the whole text.
    return text.substr(0, text.find(' '));
}

bool AddRecentSymbol(TComboBox* combo, const std::string& text)
{
    if (!combo)
        return false;
    // A listed symbol keeps its place and is only selected, so the list holds no second copy and
    // its order is that of first entry, newest on top.
    int index = combo->IndexOf(text);
    if (index < 0) {
        combo->InsertItem(0, text, reinterpret_cast<void*>(combo->Tag()));
        index = 0;
    }
    // Compared before the selection is set, as afterwards the two would be equal.
    const bool moved = index != combo->ItemIndex();
    combo->SetItemIndex(index);
    // Trimming from the end drops the oldest entry: with 20 listed, a new one at index 0 pushes
    // the last to index 20, and that one is deleted.
    while (combo->ItemCount() > RecentSymbolLimit)
        combo->DeleteItem(combo->ItemCount() - 1);
    return moved;
}

bool OpenQuantityPicker(TComponent* owner, TEdit* edit)
{
    if (!brokerlink::OnLine || !brokerlink::OnLine() || !edit)
        return false;
    // The picker frees itself when it closes; a chosen cell writes its number into the edit.
    auto* picker = CreateForm<TVolumnSelect>(owner);
    // The picker is placed in screen coordinates, so the edit's top left corner is converted from
    // its own.
    const QPoint corner = edit->mapToGlobal(QPoint(0, 0));
    picker->ShowFor(edit, TPoint{corner.x(), corner.y()});
    return true;
}

void PickQuantity(const void*, TComponent* sender)
{
    // A sender that is null or no edit gives null here, and the event is ignored.
    auto* edit = dynamic_cast<TEdit*>(sender);
    if (edit && OpenQuantityPicker(edit->Owner(), edit))
        edit->SelectAll();
}

void ShowQuantityPicker(const void*, TComponent* sender)
{
    if (auto* edit = dynamic_cast<TEdit*>(sender))
        OpenQuantityPicker(edit->Owner(), edit);
}

int VisibleTabPosition(TPageControles* pages)
{
    // Counts visible tabs up to and including the active page. With pages visible, hidden, visible
    // and the third active, position goes 0, 0, 1 and the result is 1. If the active page is
    // itself hidden, the result is the last visible tab before it.
    int position = -1;
    TCustomTabSheetes* active = pages->ActivePage();
    for (int i = 0; i < pages->PageCount(); ++i) {
        TCustomTabSheetes* page = pages->Pages(i);
        if (page->TabVisible())
            ++position;
        if (page == active)
            break;
    }
    return position;
}

int VisibleTabCount(TPageControles* pages)
{
    int count = 0;
    for (int i = 0; i < pages->PageCount(); ++i)
        count += pages->Pages(i)->TabVisible() ? 1 : 0;
    return count;
}

void ClearTabHighlights(TPageControles* pages)
{
    // The tab strip keeps no tab stops of its own: only the colour goes.
    const TCustomTabSheetes* active = pages->ActivePage();
    for (int i = 0; i < pages->PageCount(); ++i) {
        TCustomTabSheetes* page = pages->Pages(i);
        if (page->TabVisible() && page != active)
            page->SetTabColor(clBtnFace);
    }
}

void NoTabImage(const void*, TComponent*, int, int& imageIndex)
{
    imageIndex = -1;
}

void LeaveTabs(const void*, TComponent* sender)
{
    if (auto* pages = dynamic_cast<TPageControles*>(sender))
        ClearTabHighlights(pages);
}

void NoAction(const void*, TComponent*) { }

void RefuseTypingOnLine(TComboBox* list)
{
    // The list is the filter's parent, so Qt deletes the filter together with the list.
    if (list)
        list->installEventFilter(new TTypingOnLineFilter(list));
}

void PaintListRow(TComboBox* combo, QPainter& canvas, int index, const QRect& rect, unsigned state, const QColor* back,
                  const QColor* text)
{
    const bool selected = (state & odSelected) != 0;
    const QPalette& palette = combo->palette();
    // The selection colour wins over a given background, whereas a given text colour below also
    // holds on the selected row.
    canvas.fillRect(rect, selected ? palette.color(QPalette::Highlight) : back ? *back : palette.color(QPalette::Base));
    QFont font = combo->font();
    // At least 1, because setPixelSize needs a positive size.
    const int rowHeight = rect.height() > 0 ? rect.height() : 1;
    if (QFontMetrics(font).height() > rowHeight)
        font.setPixelSize(rowHeight);
    canvas.setFont(font);
    canvas.setPen(text ? *text : selected ? QColor(Qt::white) : QColor(Qt::black));
    // The clip keeps long text inside the row; save and restore take the clip off again, while the
    // font and pen set above stay on the painter.
    canvas.save();
    canvas.setClipRect(rect);
    canvas.drawText(rect, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(combo->ItemText(index)));
    canvas.restore();
}

QWidget* FocusedControl(TForm& window)
{
    QWidget* widget = window.focusWidget();
    // An inner widget (a combo's line edit) stands for the control that holds it.
    while (widget && widget != &window) {
        // Ownership tells the window's own controls from inner parts: the walk goes up the parents
        // to the first component the window owns, and yields null once it reaches the window
        // itself.
        if (auto* component = dynamic_cast<TComponent*>(widget); component && component->Owner() == &window)
            return widget;
        widget = widget->parentWidget();
    }
    return nullptr;
}

void ClearSymbolEntry(const records::SymbolRecord* symbol, TComboBox* stock, TComboBox* futures, bool futuresLayoutB)
{
    if (!symbol)
        return;
    const std::uint16_t exchange = symbol->Key.exc;
    const std::uint16_t sub = symbol->Key.sexc;
    // The box for the branch taken must exist, as neither is tested for null.
    if (exchange == 1)
        stock->SetText(std::string());
    else if ((exchange == 2 || exchange == 12) && (sub == 2 || sub == 5 || sub == 6 || sub == 7) && !futuresLayoutB)
        futures->SetText(std::string());
}

bool OpenSymbolPicker(TForm* form, std::unique_ptr<TTicketKitInterface>& ticketKit, TComponent* anchor,
                      std::int32_t status, std::int32_t kind, std::intptr_t extra)
{
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return false;
    // The binding loads the ticket library only when its file is there.
    if (!ticketKit)
        ticketKit = std::make_unique<TTicketKitInterface>();
    // Comes after the kit is created, because loading the library is what can set
    // CreateSymbolBoard. The kit stays with the caller even when this returns false, so it is not
    // built again.
    auto* control = dynamic_cast<QWidget*>(anchor);
    if (!ticketkit::CreateSymbolBoard || !control)
        return false;
    ticketkit::CreateSymbolBoard(form, reinterpret_cast<TWinControl*>(control), status, kind, extra, form, 0, nullptr);
    return true;
}

bool OpenOptionSymbolPicker(TForm* form, std::unique_ptr<TTicketKitInterface>& ticketKit, TComponent* anchor,
                            std::int32_t status, TComboBox* products)
{
    auto* product = products && products->ItemIndex() >= 0
        ? static_cast<records::ProductRecord*>(products->SelectedObject())
        : nullptr;
    if (!product)
        return OpenSymbolPicker(form, ticketKit, anchor, status, 3, 0);
    records::TSymbolKey key = TAdvSymInfo(product).GetKey();
    return OpenSymbolPicker(form, ticketKit, anchor, status, 3, reinterpret_cast<std::intptr_t>(&key));
}

// Keeps references to the window, kit and status, which must outlive this object. Status is read
// at each click, so a later change by the window takes effect without telling the pickers.
TSymbolPickers::TSymbolPickers(TForm& window, std::unique_ptr<TTicketKitInterface>& ticketKit,
                               const std::int32_t& status, TComboBox* optionProducts, TSymbolPickerStyle style)
    : window_(window), ticketKit_(ticketKit), status_(status), optionProducts_(optionProducts), style_(style)
{
}

void TSymbolPickers::KVSpeedButton10Click(TComponent* sender)
{
    OpenSymbolPicker(&window_, ticketKit_, sender, status_, 0, 0);
}

void TSymbolPickers::KVSpeedButton9Click(TComponent* sender)
{
    OpenSymbolPicker(&window_, ticketKit_, sender, status_, 2, 0);
}

void TSymbolPickers::KVSpeedButton15Click(TComponent* sender)
{
    OpenSymbolPicker(&window_, ticketKit_, sender, status_, style_.ForeignKind, 0);
}

void TSymbolPickers::KVSpeedButton20Click(TComponent* sender)
{
    OpenOptionSymbolPicker(&window_, ticketKit_, sender, status_, optionProducts_);
}

void SelectDefaultMonth(TComboBox* combo)
{
    if (!combo || combo->isHidden() || combo->ItemCount() == 0)
        return;
    // Starts at the last entry for a list of weekly months only. With "202501W1", "202501",
    // "202502" the loop stops at index 1.
    int index = combo->ItemCount() - 1;
    for (int i = 0; i < combo->ItemCount(); ++i)
        if (combo->ItemText(i).find('W') == std::string::npos) {
            index = i;
            break;
        }
    combo->SetItemIndex(index);
    // Selecting by program raises no change event, so the handler is run by hand, even when the
    // index stays the same.
    if (combo->OnChange)
        combo->OnChange(combo);
}

void SelectAllOnce(TEdit* edit, std::int32_t* mark)
{
    if (!edit)
        return;
    // Zero means nothing has been selected since the edit was entered. Later clicks find the
    // length stored below and leave the caret where the user put it. ClearSelectMark must get the
    // same mark, or the next entry will not select.
    const std::intptr_t current = mark ? *mark : edit->Tag();
    if (current != 0)
        return;
    edit->SelectAll();
    // An empty edit stores 0, so the next mouse-up tries again; "250" stores 3.
    const auto length = static_cast<std::int32_t>(edit->selectedText().size());
    if (mark)
        *mark = length;
    else
        edit->SetTag(length);
}

void ClearSelectMark(TEdit* edit, std::int32_t* mark)
{
    if (mark)
        *mark = 0;
    else if (edit)
        edit->SetTag(0);
}

void CapQuantity(TBookKeepInterface* bookKeep, records::ProductRecord* product, bool option, TEdit* edit,
                 TUpDown* upDown)
{
    // The variant picks both the set-up key and its fallback: futures use "T" with 100, or "T1"
    // with 499 for variant 6; options use "O" with 200, or "O1" with 499 for variant 2.
    const std::int32_t variant = TAdvSymInfo(product).GetVariant();
    const char* key = option ? "O" : "T";
    int fallback = option ? 200 : 100;
    if (!option && variant == 6) {
        key = "T1";
        fallback = 499;
    } else if (option && variant == 2) {
        key = "O1";
        fallback = 499;
    }
    // Order set-up category 1: the largest quantity of one order, by market letter.
    const std::string text = bookKeep ? bookKeep->GetOrderSetupValues(1, key) : std::string();
    // Blank or unreadable text becomes -1 and so takes the fallback, as does any negative setting.
    // A setting of "0" is kept as a real limit of 0.
    int limit = StrToIntDef(Trim(text), -1);
    if (limit < 0)
        limit = fallback;
    // The up-down holds a 16-bit maximum.
    if (limit > 32767)
        limit = 32767;
    // Runs after the limit is final, so the edit and the up-down agree: with a limit of 499, "600"
    // becomes "499". Text that is no number counts as 0 and is left alone.
    if (edit && StrToIntDef(Trim(edit->Text()), 0) > limit)
        edit->SetText(std::to_string(limit));
    if (upDown)
        upDown->SetMax(limit);
}

void PaintPriceGlyph(TSpeedButton* button, const QSize& glyphSize, const std::string& text, const QColor& face)
{
    button->SetFlat(true);
    const int width = glyphSize.width();
    const int height = glyphSize.height();
    if (width <= 0 || height <= 0)
        return;
    QPixmap glyph(width, height);
    glyph.fill(face);
    {
        // The inner block ends the painter before the pixmap is handed to the icon.
        QPainter canvas(&glyph);
        canvas.fillRect(-1, -1, width + 1, height + 1, face);
        QFont font = canvas.font();
        // Leaves two pixels of room, so a height of 16 gives a 14 pixel font; heights of 2 or less
        // are used as they are, since the size must stay above zero.
        font.setPixelSize(height > 2 ? height - 2 : height);
        canvas.setFont(font);
        canvas.setPen(Qt::white);
        canvas.drawText(QRect(1, -1, width - 1, height + 1), Qt::AlignLeft | Qt::AlignVCenter,
                        QString::fromStdString(text));
    }
    button->setIcon(QIcon(glyph));
    button->setIconSize(QSize(width, height));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

bool SecondLegLists(char strategy, const TLegLists& first, const TLegLists& second, TLegLists& legs)
{
    switch (strategy) {
    case '1':
        legs = {first.Month, first.CallPut, second.Strike};
        return true;
    case '2':
        legs = {second.Month, first.CallPut, first.Strike};
        return true;
    case '3':
    case '5':
        legs = {first.Month, second.CallPut, first.Strike};
        return true;
    case '4':
        legs = {first.Month, second.CallPut, second.Strike};
        return true;
    default:
        // legs is left as the caller had it, so it must not be read after false.
        return false;
    }
}

records::SymbolRecord* ContinuousNightTwin(records::SymbolRecord* symbol, std::uint8_t marketKind)
{
    if (!symbol || symbol->Key.exc != 2 || !brokerlink::FindOrderSymbol || !brokerlink::OrderExchangeInfo)
        return symbol;
    // Works on a copy of the key, changing the market only, so the day symbol's record is not
    // touched. The lookup fails when the link knows no such night contract, and the day contract
    // stands.
    records::TSymbolKey key = symbol->Key;
    key.exc = 12;
    records::SymbolRecord* night = brokerlink::FindOrderSymbol(&key);
    if (!night)
        return symbol;
    records::ExchangeInfoKey info{};
    // The structure is zeroed first, and the copy below stops one byte short of the code's size,
    // so the code stays terminated even when it is cut.
    info.Exchange = 12;
    info.SubExchange = symbol->Key.sexc;
    info.MarketKind = marketKind;
    const std::string commodity = TOrdSym(symbol).GetCommodityCode().bytes;
    std::strncpy(info.Code, commodity.c_str(), sizeof info.Code - 1);
    const records::ExchangeInfoRecord* record = brokerlink::OrderExchangeInfo(&info);
    // The twin is used only when the night market's record exists and its SessionState is 1; a
    // missing record keeps the day contract.
    return record && record->SessionState == 1 ? night : symbol;
}

void ShowSymbolListButtons(const COrderCfgTypeCover& cover, std::initializer_list<TSpeedButton*> buttons)
{
    int bit = 0;
    // The bit follows from the place in the list, so a button left out of the middle shifts the
    // bits of those after it. The buttons must not be null.
    for (TSpeedButton* button : buttons)
        button->SetVisible(cover.TestShowSymbolListMode(bit++));
}

// The callback must be set: calling an empty std::function throws when an event arrives.
TPriceTableOpeners::TPriceTableOpeners(TShow show) : show_(std::move(show)) { }

void TPriceTableOpeners::SBtnRefPriceClick(TComponent* sender)
{
    if (sender)
        show_(sender->Tag(), true);
}

void TPriceTableOpeners::Edit202Enter(TComponent* sender)
{
    if (sender)
        show_(sender->Tag(), false);
}

void SelectListedRow(TComboBox* box, int row)
{
    // A row of -1, as ClosePositionRow gives when it finds nothing, fails the test and keeps the
    // present selection.
    if (row >= 0 && row < box->ItemCount())
        box->SetItemIndex(row);
}

int ClosePositionRow(TComboBox* box)
{
    // The code is the outer loop, so a "1" anywhere in the box beats an earlier "9": rows "0",
    // "9", "1" give 2.
    for (const char* wanted : {"1", "9"})
        for (int i = 0; i < box->ItemCount(); ++i) {
            const auto* row = static_cast<const TOpenCloseRow*>(box->ItemObject(i));
            // The whole code is compared, bounded by the field's size, so "10" does not match "1".
            // Items without a row object are passed over.
            if (row && std::strncmp(row->Code, wanted, sizeof row->Code) == 0)
                return i;
        }
    return -1;
}

records::SymbolRecord* EmergingTwin(records::SymbolRecord* symbol)
{
    // Unlike ContinuousNightTwin, this gives null rather than the symbol itself when there is no
    // twin or no lookup, so the caller must test the result.
    if (!symbol || !brokerlink::FindOrderSymbol)
        return nullptr;
    records::TSymbolKey key = symbol->Key;
    key.sexc = 4;
    return brokerlink::FindOrderSymbol(&key);
}

} // namespace orderpanels
