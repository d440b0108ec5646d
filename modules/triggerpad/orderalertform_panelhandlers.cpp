// The alert-order form's panel handlers: the stock symbol entry and its recent list, the
// condition combo's drawing, the side colours, the default order price of a side, the option
// product, strike and price handlers, the foreign-futures order type and product handlers, the
// reference-price button of the stock panel and the symbol picker.
#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/triggerpad/alertmessages.h"
#include "modules/triggerpad/alertsymbols.h"

#include "modules/tradepad/shared/ordercolors.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/contracts/orderconfig.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/quotes/tickbeat.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr char kMessageCaption[] = "下單訊息";
constexpr char kSideUndefined[] = "買賣別未定義！";
constexpr char kLegSideError[] = "買賣別錯誤！";
constexpr char kEmergingRefused[] = "警示下單不支援委託興櫃商品（%s %s）。";
constexpr char kSymbolErrorCaption[] = "下單訊息 - 商品錯誤";

// Default-price sources of the order set-up (category 2).
constexpr int kSourceLast = 14;
constexpr int kSourceBid = 18;
constexpr int kSourceAsk = 19;

// TColor holds blue in its high byte, so this is red FF, green FF, blue 80; it goes through
// ToQColor before Qt paints with it.
constexpr TColor kLightYellow = 0x80FFFF;

// Off line also covers a link function that was never bound, so each handler can test this one
// call before it touches its controls.
bool OnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

// The quote symbol of a key; the quote store may file it without the order link's sub-kind.
records::TQuoteSymbolRecord* FindQuote(const records::TSymbolKey& key)
{
    // The lookup is a bound function that may be absent; callers then get null, just as for an
    // unknown symbol.
    if (!pricelink::FindSymbol)
        return nullptr;
    if (records::TQuoteSymbolRecord* quote = pricelink::FindSymbol(&key))
        return quote;
    records::TSymbolKey any = key;
    any.sexc = 0xFFFF;
    // The second search runs only if the key named a sub-kind. A key that already holds 0xFFFF
    // would repeat the search that just failed.
    return key.sexc != 0xFFFF ? pricelink::FindSymbol(&any) : nullptr;
}

// The product combo's Tag that Edit202Change saw last: one value for the whole library.
std::intptr_t RememberedOptionProductTag = 0;

} // namespace

// ---- mechanical handlers ----

void TOrderAlertForm::ComboBox005Change(TComponent*) { }

void TOrderAlertForm::Edit102Click(TComponent*) { }

void TOrderAlertForm::Edit002Click(TComponent*)
{
    OnLine();
}

void TOrderAlertForm::Edit202Click(TComponent*)
{
    OnLine();
}

void TOrderAlertForm::ComboBox304KeyPress(TComponent*, char& key)
{
    // On line the order type is picked from the list, never typed.
    if (OnLine())
        key = 0;
}

void TOrderAlertForm::Edit202Enter(TComponent*)
{
    ShowPriceTable(static_cast<int>(Edit202->Tag()), false, false);
}

// The data pointer is handed on as a plain integer, so what it points to must fit the picker kind
// given with it.
void TOrderAlertForm::ShowSymbolPicker(TComponent* button, int kind, const void* data)
{
    orderpanels::OpenSymbolPicker(this, TicketKitLink, button, ChildStatus, kind, reinterpret_cast<std::intptr_t>(data));
}

// ---- drawing of the condition combo ----

void TOrderAlertForm::ComboBox005DrawItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect,
                                         unsigned state)
{
    auto* combo = dynamic_cast<TComboBox*>(sender);
    // A negative index stands for no row, so there is no item text to draw.
    if (!combo || index < 0)
        return;
    QFont font = combo->font();
    const bool selected = (state & odSelected) != 0;
    const QColor ink = selected ? QColor(Qt::white) : QColor(Qt::black);
    // Rows 1 and 2 stand out in yellow, except while selected, when the white text needs the
    // selection background.
    if (!selected && (index == 1 || index == 2))
        canvas.fillRect(rect, plat::ToQColor(kLightYellow));
    // Characters as tall as the row, at most the combo's own size: the line fits the row.
    for (int size = std::min(rect.height(), QFontInfo(font).pixelSize()); size > 6; --size) {
        // Starts at the smaller of row height and font size and shrinks until the whole line
        // height fits: a 16-pixel font in a 14-pixel row is tried at 14, 13 and so on. It ends at
        // 7 even if that is still too tall. QFontInfo is asked because QFont reports no pixel size
        // for a font set in points.
        font.setPixelSize(size);
        if (QFontMetrics(font).height() <= rect.height())
            break;
    }
    canvas.setFont(font);
    canvas.setPen(ink);
    canvas.save();
    // Clipping keeps a long text from running out of its row; save and restore limit the clip to
    // this one item.
    canvas.setClipRect(rect);
    canvas.drawText(rect, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(combo->ItemText(index)));
    canvas.restore();
}

// ---- the stock symbol entry ----

void TOrderAlertForm::ComboBox004Exit(TComponent*)
{
    if (ComboBox004->Text().empty())
        return;
    // Must come before BookKeepLink is used for the index check further down.
    EnsureBookKeep();
    // Text and Tag are cleared together, since the Tag holds the address of the symbol record and
    // would otherwise still name the previous symbol beside an empty entry.
    const auto refuse = [this] {
        FHints->ClearStockHints(true);
        ComboBox004->SetText(std::string());
        ComboBox004->SetTag(0);
        ComboBox004->SetFocus();
    };
    std::string code;
    if (!FSymbols->ResolveStockSymbol(ComboBox004, 'C', code)) {
        refuse();
        return;
    }
    // ResolveStockSymbol reports success through its result, but the record is taken from the
    // combo's Tag; a resolved code without a record is refused as well.
    auto* symbol = reinterpret_cast<records::SymbolRecord*>(ComboBox004->Tag());
    if (!symbol) {
        refuse();
        return;
    }
    const records::TSymbolKey key = symbol->Key;
    TOrdSym orderSymbol(symbol);
    const std::string symbolCode = plat::Cp950ToUtf8(records::FieldString(key.sno));
    // Tested before the order symbol is queried, so a refused emerging stock causes no query. This
    // refusal explains itself in a message; the others here only empty the entry.
    if (key.exc == 1 && key.sexc == 4) {
        ShowOrderMessage(Format(kEmergingRefused, symbolCode, plat::Cp950ToUtf8(orderSymbol.GetName().bytes)),
                         kSymbolErrorCaption);
        refuse();
        return;
    }
    if (brokerlink::QueryOrderSymbol)
        brokerlink::QueryOrderSymbol(symbol);
    // A missing quote is no reason to refuse: the index check is then skipped and the name comes
    // from the order symbol.
    records::TQuoteSymbolRecord* quote = FindQuote(key);
    // An index code is emptied without a word (the order data store's own box stays shut).
    if (quote && BookKeepLink->bIsIndexSymbol(quote, 0)) {
        refuse();
        return;
    }
    // The recent list shows code and name with a space between. The quote's own key and name are
    // preferred, and both are converted from code page 950 to UTF-8.
    std::string text;
    if (quote) {
        TSymbol quoteSymbol(quote);
        text = Format("%s %s", plat::Cp950ToUtf8(records::FieldString(quote->Key.sno)),
                      plat::Cp950ToUtf8(quoteSymbol.GetText(fields::NAME).bytes));
    } else {
        text = Format("%s %s", symbolCode, plat::Cp950ToUtf8(orderSymbol.GetName().bytes));
    }
    AddRecentSymbol(ComboBox004, text);
    FHints->RefreshStockHint();
    FMessages->NotifyOwnerCaption(0);
}

void TOrderAlertForm::AddRecentSymbol(TComboBox* combo, const std::string& text)
{
    // Unlike the order form's, the alert form's list raises no change event here.
    orderpanels::AddRecentSymbol(combo, text);
}

// ---- side colours and the leg side check ----

TColor TOrderAlertForm::GetSideColor(int side, bool option)
{
    TColor color = 0;
    if (!ordercolors::SideColor(OrderConfig ? OrderConfig->GetKMWCOLORPtr() : nullptr, side, option, color)) {
        FormBox(kSideUndefined, kMessageCaption, MB_OK);
        return 0;
    }
    return color;
}

// The side is read from the displayed text and not from the index, so the order of the entries
// does not matter: 買 gives side 0 and 賣 side 1. No selection or another text leads to the message
// and 0.
TColor TOrderAlertForm::GetComboSideColor(TComboBox* combo)
{
    if (combo && combo->ItemCount() > 0 && combo->ItemIndex() >= 0) {
        const std::string text = combo->Text();
        if (text == "買")
            return GetSideColor(0, false);
        if (text == "賣")
            return GetSideColor(1, false);
    }
    FormBox(kSideUndefined, kMessageCaption, MB_OK);
    return 0;
}

// A selected entry passes silently. Otherwise the typed text is marked and the focus goes back to
// the combo, so the next key replaces the wrong text.
void TOrderAlertForm::BuySellCorrect(TComponent* sender)
{
    auto* combo = dynamic_cast<TComboBox*>(sender);
    if (!combo || combo->ItemIndex() >= 0)
        return;
    FormBox(kLegSideError, kMessageCaption, MB_OK);
    if (QLineEdit* edit = combo->lineEdit())
        edit->selectAll();
    combo->SetFocus();
}

// ---- the default price of a side ----

std::string TOrderAlertForm::GetDefaultOrderPrice(records::SymbolRecord* symbol, char side)
{
    if (!symbol)
        return std::string();
    EnsureBookKeep();
    // The set-up stores one source per side. A blank or non-numeric value becomes 0, which matches
    // no case below and so ends in an empty price.
    const int source = static_cast<int>(StrToIntDef(Trim(BookKeepLink->GetOrderSetupValues(2, std::string(1, side).c_str())), 0));
    // The quote store keeps market-16 symbols under their code with "2" in front.
    records::TSymbolKey key = symbol->Key;
    // Works on a copy, so the symbol's own key stays as it is: code "123" is searched as "2123". A
    // code that would fill the whole field, leaving no room for the end mark, gives no price.
    if (key.exc == 16) {
        const std::string code = "2" + records::FieldString(symbol->Key.sno);
        if (code.size() >= sizeof key.sno)
            return std::string();
        records::PutField(key.sno, code.c_str());
    }
    records::TQuoteSymbolRecord* quote = FindQuote(key);
    // The quote may be null here, so each read of quoteSymbol below first tests quote.
    TSymbol quoteSymbol(quote);
    const TOrdSym orderSymbol(symbol);
    double value = 0;
    switch (source) {
    case kSourceLast:
        // Only the last price has a second source in the order symbol. Bid and ask exist in the
        // quote alone, so without one they become 0 and then an empty text.
        value = quote ? quoteSymbol.GetValue(fields::LAST) : orderSymbol.GetLastPrice();
        break;
    case kSourceBid:
        value = quote ? quoteSymbol.GetValue(fields::BID) : 0;
        break;
    case kSourceAsk:
        value = quote ? quoteSymbol.GetValue(fields::ASK) : 0;
        break;
    default:
        break;
    }
    // NaN (no value) is not above 0 either.
    if (!(value > 0))
        return std::string();
    int decimals = 0;
    if (quote) {
        decimals = quoteSymbol.GetDecimalPoint();
    } else {
        // Without a quote the decimals come from the tick table for the symbol's market, table id
        // and price date. If none is found the result is empty, because the price could not be
        // written with the right number of decimals.
        records::TTickBeatEntry* entry =
            brokerlink::FindTickBeat ? brokerlink::FindTickBeat(static_cast<std::int16_t>(symbol->Key.exc),
                                                                orderSymbol.GetTickTableId(),
                                                                static_cast<std::int32_t>(orderSymbol.GetPriceDate()))
                                     : nullptr;
        if (!entry)
            return std::string();
        decimals = TTickBeat(entry).GetDecimalPoint();
    }
    // With 2 decimals, 101.5 becomes "101.50"; trailing zeros are kept.
    return Format("%.*f", decimals, value);
}

// ---- option product, strike and price ----

void TOrderAlertForm::ComboBox200Change(TComponent*)
{
    if (!OnLine() || ComboBox200->ItemIndex() < 0)
        return;
    auto* product = static_cast<records::ProductRecord*>(ComboBox200->SelectedObject());
    QWidget* const controls[] = {ComboBox212, ComboBox213, ComboBox202, ComboBox203, Edit201,      Edit202,
                                 UpDown201,   SBtnRefPriceO, SpeedButton16, SpeedButton17, SpeedButton18, SpeedButton19};
    // A row without a product record locks all fields and side buttons that depend on a product;
    // choosing a real product unlocks them again.
    for (QWidget* control : controls)
        control->setEnabled(product != nullptr);
    if (!product)
        return;
    // Read before the list is refilled, so the user's month survives a change of product. If the
    // new product lacks that month, the first one is taken.
    const std::string month = ComboBox212->Text();
    FillOptionMonths(product, ComboBox212);
    const int index = ComboBox212->IndexOf(month);
    if (ComboBox212->ItemCount() > 0) {
        ComboBox212->SetItemIndex(index >= 0 ? index : 0);
        // Called directly, with the new month already selected, so that it works on the new
        // product's month.
        ComboBox212Change(ComboBox212);
    }
    Edit201Change(Edit201);
}

void TOrderAlertForm::ComboBox213Change(TComponent*)
{
    if (!OnLine())
        return;
    // A new strike makes the old price meaningless, so it is emptied; while ClearingItems is set
    // the price stays.
    if (!ClearingItems)
        Edit202->SetText(std::string());
    FMessages->NotifyOwnerCaption(3);
}

void TOrderAlertForm::Edit202Change(TComponent*)
{
    if (!OnLine())
        return;
    // Both steps read the simple panel's controls, also when the complex price changed.
    if (ComboBox200->Tag() != RememberedOptionProductTag) {
        // Stored before the price table is shown, so another change event for the same product
        // finds the tags equal and does not show the table again.
        RememberedOptionProductTag = ComboBox200->Tag();
        ShowPriceTable(static_cast<int>(Edit202->Tag()), false, false);
    }
    // The market-price word may stand anywhere in the text; without it the order condition stays
    // as the user chose it.
    if (Edit202->Text().find("市價") == std::string::npos)
        return;
    // A market price switches the condition to IOC: if that code stands in row 1, row 1 is
    // selected. If no row has it, ioc stays 0 and the first row is taken.
    int ioc = 0;
    for (int i = 0; i < ComboBox203->ItemCount(); ++i) {
        const auto* row = static_cast<const TOpenCloseRow*>(ComboBox203->ItemObject(i));
        if (row && records::FieldString(row->Code) == "IOC") {
            ioc = i;
            break;
        }
    }
    if (ComboBox203->ItemCount() > 0)
        ComboBox203->SetItemIndex(ioc);
}

// ---- foreign futures order type and product ----

void TOrderAlertForm::ComboBox304Change(TComponent*)
{
    if (!OnLine() || ComboBox304->ItemIndex() < 0)
        return;
    const std::string code = SelectedRowCode(ComboBox304);
    if (code.empty())
        return;
    const bool slo = code == "SLO";
    const bool mtl = code == "MTL";
    TTrustType trustType;
    const int index = ComboBox304->ItemIndex();
    // Entries of ComboBox304 and ForeignOrderTypes are matched by position, so both must be filled
    // in the same order; an index past the end attaches nothing.
    if (ForeignOrderTypes && static_cast<std::size_t>(index) < ForeignOrderTypes->size())
        trustType.Attach((*ForeignOrderTypes)[static_cast<std::size_t>(index)]);
    ComboBox305->SetVisible(slo);
    // The extra price edit and its label follow the type's own flag and not its code, while
    // ComboBox305 depends on the code SLO.
    const bool touchPrice = Trim(trustType.GetNeedsPriceFlag().bytes) == "Y";
    Label15->SetVisible(touchPrice);
    Edit304->SetVisible(touchPrice);
    // The fraction edits depend on the contract, so they are set up again only when one is
    // selected.
    if (ComboBox303->ItemIndex() >= 0)
        SetupFractionEdits(static_cast<records::SymbolRecord*>(ComboBox303->SelectedObject()), false);
    SBtnRefPriceI301->SetEnabled(!mtl);
}

void TOrderAlertForm::ComboBox302Change(TComponent*)
{
    if (!OnLine() || !ForeignProducts || ForeignProducts->empty() || ComboBox302->ItemIndex() < 0)
        return;
    // Kept before FillContractMonths replaces the list, to find the same contract again
    // afterwards.
    const std::string kept = ComboBox303->Text();
    if (auto* product = static_cast<records::ProductRecord*>(ComboBox302->SelectedObject())) {
        FillContractMonths(product, ComboBox303, false);
        if (ComboBox303->ItemCount() > 0) {
            // FirstContract forces the first row; otherwise the earlier contract is kept if it is
            // still listed, with the first row as fallback.
            const int index = FirstContract ? 0 : ComboBox303->IndexOf(kept);
            ComboBox303->SetItemIndex(index >= 0 ? index : 0);
            // The Tag must follow the selection, because it carries the address of the selected
            // contract's record.
            ComboBox303->SetTag(reinterpret_cast<std::intptr_t>(ComboBox303->SelectedObject()));
        }
    }
    if (ComboBox303->ItemIndex() >= 0) {
        std::string code;
        // A contract that cannot be resolved ends the change here, so order methods, order types
        // and the symbol display are not updated for it.
        if (!FSymbols->ResolveComboSymbol(ComboBox303, ComboBox303->Text(), code))
            return;
    }
    const auto index = static_cast<std::size_t>(ComboBox302->ItemIndex());
    // Products and combo rows share their positions; a row past the end of ForeignProducts gives a
    // null category to both fill calls.
    void* category = index < ForeignProducts->size() ? (*ForeignProducts)[index] : nullptr;
    FillForeignOrderMethods(category);
    FillForeignOrderTypes(category);
    // Comes after the methods and types are refilled, so the symbol change meets the lists of the
    // new product.
    SymbolChanged();
    FMessages->NotifyOwnerCaption(4);
}
