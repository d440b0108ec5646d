// The alert-order form's futures tab: the side buttons, the product typed into the first
// layout's product box.
#include "modules/triggerpad/alertfuturespanel.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/tradepad/shared/futurespanel.h"

#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertsymbols.h"
#include "modules/triggerpad/alertmessages.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/triggerpad/alertpanels.h"
#include "modules/triggerpad/alertprices.h"
#include "modules/triggerpad/alertsides.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/ordersymbols.h"
#include "platform/core/textcodec.h"
#include "platform/ui/checkbox.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

constexpr char kUnknownCaption[] = "下單訊息(M) - 查無此商品！";
constexpr char kUnknownText[] = "按\"確定\"繼續下單\n按\"取消\"更換商品";
constexpr int kMonthField = 333;

// The text of a futures symbol as the first layout's product combo lists it.
std::string DisplayText(records::TQuoteSymbolRecord* quote, records::SymbolRecord* order)
{
    // The quote record wins over the order record when both exist. The order record's own name and
    // month serve only without a quote.
    if (quote) {
        TSymbol symbol(quote);
        const std::string name = plat::Cp950ToUtf8(symbol.GetText(0).bytes);
        // A month text of "0" gives the bare name; any other gives code, space, name, such as "ABC
        // Name". ComboBox102Exit relies on that space to cut the code back out of a chosen row.
        if (triggerpad::TrimSpaces(symbol.GetText(kMonthField).bytes) == "0")
            return name;
        return records::FieldString(quote->Key.sno) + " " + name;
    }
    if (!order)
        return std::string();
    const TOrdSym symbol(order);
    const std::string name = plat::Cp950ToUtf8(symbol.GetName().bytes);
    if (triggerpad::TrimSpaces(symbol.GetContractMonthText().bytes) == "0")
        return name;
    return records::FieldString(order->Key.sno) + " " + name;
}

// Hooks of the form's side-button hooks: futures buy and sell.
constexpr std::size_t kFuturesBuyHook = 2;

} // namespace

namespace triggerpad {

namespace {

// The futures tab over the controls of the layout shown.
orderpanels::TFuturesPanel FuturesPanel(const TOrderAlertForm& f)
{
    // Kind and product have one box per layout and are picked here; the other controls come from
    // the form's Fut members either way. The panel is built anew on each call, so it follows the
    // layout shown at that moment.
    const bool layoutB = f.FutLayoutB();
    orderpanels::TFuturesControls controls;
    controls.Kind = layoutB ? f.ComboBox105B : f.ComboBox105;
    controls.Product = layoutB ? f.ComboBox102B : f.ComboBox102;
    controls.Condition = f.FutConditionCombo;
    controls.Position = f.FutPositionCombo;
    controls.Quantity = f.FutQtyEdit;
    controls.Price = f.FutPriceEdit;
    return orderpanels::TFuturesPanel(controls, orderpanels::AlertFormFuturesStyle());
}

} // namespace

// Turns the typed text into a symbol key, looks the key up in the order and quote links, then
// either asks about an unknown product or adds the known one to the list. The order record alone
// decides whether a product is known; a quote without one still leads to the question.
void TAlertFuturesPanel::ComboBox102Exit(TComponent*)
{
    const std::string typed = form_.ComboBox102->Text();
    if (typed.empty())
        return;
    // Only the part before the first space is the code: "abc Name" gives "abc", and text without a
    // space is taken whole. It becomes CP950 because the key holds bytes of that code page, and
    // its length is checked in those bytes.
    std::string code = plat::Utf8ToCp950(typed.substr(0, typed.find(' ')));
    // ASCII letters up; a double-byte character's two bytes stay as they are.
    for (std::size_t i = 0; i < code.size(); ++i) {
        const auto c = static_cast<unsigned char>(code[i]);
        // A CP950 trail byte can fall in the range of the ASCII letters, so raising it would turn
        // the character into another one. For the bytes A4 61 the lead byte steps over the 61,
        // which would otherwise become 41.
        if (c >= 0x80)
            ++i;
        else
            code[i] = static_cast<char>(std::toupper(c));
    }
    records::SymbolRecord* order = nullptr;
    records::TQuoteSymbolRecord* quote = nullptr;
    // A code longer than the key's code field names no symbol.
    if (code.size() <= ordersymbols::MaxCodeLength) {
        // Zeroed first, so the fields not set below hold no leftover bytes when the key is
        // compared.
        records::TSymbolKey key{};
        key.exc = 2;
        const auto* kindRow = form_.ComboBox105->ItemIndex() >= 0
            ? static_cast<const TOpenCloseRow*>(form_.ComboBox105->SelectedObject())
            : nullptr;
        // Kind code "2" gives 5; any other kind, or none chosen, gives -1, which is stored as
        // 65535 in the unsigned 16-bit field.
        key.sexc = static_cast<std::uint16_t>(kindRow && std::strcmp(kindRow->Code, "2") == 0 ? 5 : -1);
        records::CopyFixedText(key.sno, code.data(), code.size());
        if (brokerlink::QueryOrderSymbol)
            brokerlink::QueryOrderSymbol(reinterpret_cast<records::SymbolRecord*>(&key));
        // Either lookup stays null when its link is not bound, so without the order link every
        // code takes the unknown branch below.
        order = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
        quote = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    }
    if (!order) {
        // The Tag holds the record last added from this box. If the text is still exactly that
        // record's display text, leaving the box asks nothing. This matters for rows shown by bare
        // name, whose first word is not a code and so may not be found above.
        if (auto* resolved = reinterpret_cast<records::SymbolRecord*>(form_.ComboBox102->Tag())) {
            records::TQuoteSymbolRecord* shown =
                pricelink::FindSymbol ? pricelink::FindSymbol(&resolved->Key) : nullptr;
            if (DisplayText(shown, resolved) == typed)
                return;
        }
        // OK keeps the text and goes on to the hint refresh at the end; Cancel empties the box and
        // stops. Both put the focus back in the box.
        const int answer = form_.FormBox(kUnknownText, kUnknownCaption, MB_OKCANCEL | MB_TOPMOST);
        if (answer == IDCANCEL)
            form_.ComboBox102->SetText(std::string());
        form_.ComboBox102->setFocus();
        if (answer == IDCANCEL)
            return;
    } else {
        // The search goes by record, not by text, so one contract gets no second row when its code
        // is typed in another form.
        if (form_.ComboBox102->IndexOfObject(order) >= 0)
            return;
        if (quote)
            form_.FSymbols->RegisterQuote(quote);
        const std::string shown = DisplayText(quote, order);
        if (shown.empty())
            return;
        const int index = form_.ComboBox102->AddItem(shown, order);
        form_.ComboBox102->SetItemIndex(index);
        // The box's Tag carries the record's address as an integer, with 0 for none. The side
        // handler and the check for unchanged text above cast it back, so nothing but a symbol
        // record's address or 0 may be stored there.
        form_.ComboBox102->SetTag(reinterpret_cast<std::intptr_t>(order));
        form_.FMessages->NotifyOwnerCaption(2);
    }
    form_.FHints->StockHints.RefreshStockHint();
}

void TAlertFuturesPanel::KVSpeedButton7Click(TComponent* sender)
{
    if (!OrderLinkOnLine())
        return;
    // A sender that is not a TBitBtn leaves Side as it was, and the call then only repaints and
    // fills an empty price. A button's Tag is the side itself.
    if (auto* button = dynamic_cast<TBitBtn*>(sender)) {
        form_.FSides->PressSideHooks(kFuturesBuyHook, button->Tag());
        Side = static_cast<int>(button->Tag());
    }
    form_.FutPanel->SetColor(form_.FSides->GetSideColor(Side, false));
    // Reads the colour back from the panel, so it has to follow the SetColor above.
    form_.FSides->PaintAroundPanel(form_.FutPanel->Color());
    form_.FutPanel->repaint();
    form_.PageControl1->repaint();
    // Side 1 is sell and any other value counts as buy.
    const char side = Side == 1 ? 'S' : 'B';
    if (!form_.FutLayoutB()) {
        // The default goes only into an empty price box, so a typed price survives a change of
        // side.
        if (form_.ComboBox102->ItemCount() > 0 && form_.FutPriceEdit->Text().empty())
            form_.FutPriceEdit->SetText(form_.FPrices->GetDefaultOrderPrice(
                reinterpret_cast<records::SymbolRecord*>(form_.ComboBox102->Tag()), side));
        return;
    }
    // The second layout needs both a product and a month to compose a contract; with either list
    // empty only the colours change.
    if (form_.ComboBox102B->ItemCount() == 0 || form_.ComboBox103->ItemCount() == 0)
        return;
    // Composing the contract leaves it in the product box's Tag.
    form_.FPrices->ShowPriceTable(static_cast<int>(form_.FutRefPriceButton->Tag()), false, false);
    if (form_.FutPriceEdit->Text().empty())
        form_.FutPriceEdit->SetText(form_.FPrices->GetDefaultOrderPrice(
            reinterpret_cast<records::SymbolRecord*>(form_.ComboBox102B->Tag()), side));
}

bool TAlertFuturesPanel::Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r)
{
    TOrderAlertForm& f = form_;
    orderpanels::TDerivativeOrderInputs inputs;
    inputs.Side = Side;
    // The symbol is resolved when the panel asks for it, by the layout then shown: product, month
    // and kind boxes together in the second layout, the single product box in the first. The form
    // is captured by reference, which holds because the inputs live no longer than this call.
    inputs.ResolveSymbol = [&f](std::string& code) {
        return f.FutLayoutB() ? f.FSymbols->ComposeFuturesSymbol(f.ComboBox102B, f.ComboBox103, 1, code, f.ComboBox105B)
                              : f.FSymbols->ResolveContractSymbol(f.ComboBox102, code);
    };
    inputs.CheckQuantity = [&f](std::string& quantity) { return f.CheckContractQuantity(f.FutQtyEdit, 'T', quantity); };
    // Kept in a variable because its draft is read after Order has run.
    const orderpanels::TFuturesPanel panel = FuturesPanel(f);
    // A refused order returns before the form's Tag is touched.
    if (!panel.Order(window, inputs, r))
        return false;
    // A spread's order goes out with the form marked.
    f.SetTag(panel.Draft().Spread() ? 1 : 0);
    return true;
}

// Each bit is tested on its own, so a mask of 0x09 resets the side and the product and leaves the
// rest. The cause makes no difference here.
void TAlertFuturesPanel::Clear(TClearCause, int bits)
{
    TOrderAlertForm& f = form_;
    // Goes through the button handler, so colours and hooks follow the side. It may also fill an
    // empty price, which is why it stands before the steps that empty boxes.
    if (bits & 0x01)
        f.FFuturesPanel->KVSpeedButton7Click(f.FutBuyButton);
    if (bits & 0x02) {
        f.SelectComboItem(f.ComboBox105B, 0, nullptr);
        f.SelectComboItem(f.ComboBox105, 0, nullptr);
    }
    if (bits & 0x08) {
        f.ComboBox102->SetText(std::string());
        // The Tag goes with the text; otherwise the side handler would still price the contract
        // that was cleared.
        f.ComboBox102->SetTag(0);
        f.SelectComboItem(f.ComboBox102B, 0, nullptr);
        f.SelectComboItem(f.ComboBox103, 0, nullptr);
    }
    if (bits & 0x10)
        f.PutDefaultQuantity('T', f.FutQtyEdit, f.FutUpDown);
    if (bits & 0x20) {
        f.Edit102A->SetText(std::string());
        f.Edit102B->SetText(std::string());
    }
    if (bits & 0x40) {
        // Without a configuration or a default row, an empty name is passed on.
        const TOpenCloseRow* row = f.CfgCover ? f.CfgCover->GetDefaultFutStoreType() : nullptr;
        f.SelectNamedItem(f.FutPositionCombo, row ? std::string(row->Name) : std::string(), nullptr);
    }
    if (bits & 0x80)
        f.SelectComboItem(f.FutConditionCombo, 0, nullptr);
    // Runs whatever the mask, and moves the focus only when the shown layout's product box can
    // take it, so clearing a hidden tab does not pull the focus there.
    TComboBox* product = f.FutLayoutB() ? f.ComboBox102B : f.ComboBox102;
    if (product->isVisibleTo(&f) && product->isEnabled())
        product->SetFocus();
}

} // namespace triggerpad
