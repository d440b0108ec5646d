// The alert-order form's answers to other windows (a linked window's symbol and price, the
// certificate set-up, an account chosen by the host), the caption it tells its owner form, the
// move to the next product tab, the second futures layout's lists and the owner-drawn items of
// the condition, product and method lists.
#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertcomplexpanel.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/triggerpad/alertsides.h"
#include "modules/triggerpad/alertfuturespanel.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/triggerpad/alertforeignpanel.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/linkmessages.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "components/controls/pages.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/colors.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <QtGui/QPainter>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Callback handed to brokerlink::ListAdvSym. The list travels as an untyped pointer, so the caller
// must pass the address of a std::vector<void*>; another container type would be cast wrongly
// without a compile error.
void AppendItem(void* item, void* list)
{
    static_cast<std::vector<void*>*>(list)->push_back(item);
}

// The platform function is a pointer that may be unset, so null means either that it is not bound
// or that it returned no record. Callers test the result before using it.
records::TQuoteSymbolRecord* FindQuote(const records::TSymbolKey& key)
{
    return pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
}

// Turns an account pair, as carried by the entries of ComboBoxAccount, into the order link's
// account record. The lookup goes by branch code, account number and account type copied into a
// fresh header. A null pair or an unbound OrderAccount gives null.
records::AccountRecord* AccountOfPair(records::AccountPairRecord* pair)
{
    if (!pair || !brokerlink::OrderAccount)
        return nullptr;
    const TAcctPair acctPair(pair);
    // Zeroed first, so the header fields not filled below reach the lookup as zero rather than as
    // stack garbage.
    records::AccountHeader header{};
    records::PutField(header.BranchCode, acctPair.GetBranchCode().bytes.c_str());
    records::PutField(header.AccountNo, acctPair.GetAccountNo().bytes.c_str());
    header.AccountType = acctPair.GetAccountType();
    return brokerlink::OrderAccount(&header);
}

// A symbol's name: the quote record's, else the order symbol's (UTF-8).
std::string SymbolName(records::TQuoteSymbolRecord* quote, records::SymbolRecord* orderSymbol)
{
    // The quote record wins when both are given. The text is converted from code page 950 because
    // captions are built in UTF-8; with neither record the name is empty.
    if (quote) {
        TSymbol symbol(quote);
        return plat::Cp950ToUtf8(symbol.GetText(fields::NAME).bytes);
    }
    return orderSymbol ? plat::Cp950ToUtf8(TOrdSym(orderSymbol).GetName().bytes) : std::string();
}

// True only for an entry whose row has code "2", the time spread row of the futures kind table.
// The general kind (" "), no selection and an entry without a row all count as not a spread.
bool IsSpreadKind(TComboBox* kinds)
{
    const auto* row = kinds->ItemIndex() >= 0 ? static_cast<const TOpenCloseRow*>(kinds->SelectedObject()) : nullptr;
    return row && records::FieldString(row->Code) == "2";
}

} // namespace

// Acts on the selected account and does nothing when none is selected. Any nonzero wParam is
// passed on as 1.
void TOrderAlertForm::ShowCertificateSetup(WPARAM wParam)
{
    if (ComboBoxAccount->ItemIndex() < 0)
        return;
    records::AccountRecord* account =
        AccountOfPair(static_cast<records::AccountPairRecord*>(ComboBoxAccount->SelectedObject()));
    if (brokerlink::ShowCertFileSetup)
        brokerlink::ShowCertFileSetup(account, wParam != 0 ? 1 : 0);
}

// Maps the kind number in a host message to a page index of PageControl1. The two differ: kind 2
// opens page 1 and kind 1 opens page 5, for example, while an unlisted kind falls back to page 0.
int TOrderAlertForm::TabIndexForKind(int kind)
{
    switch (kind) {
    case 1:
        return 5;
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    case 5:
        return 4;
    case 6:
        return 6;
    default:
        return 0;
    }
}

// lParam carries a pointer to a TOrderFormAccountChoice, read only during this call; null is
// ignored. The account and the tab are handled separately, so a pair missing from the list keeps
// the current account but the tab still changes.
void TOrderAlertForm::SelectAccountFromMessage(LPARAM lParam)
{
    const auto* choice = reinterpret_cast<const TOrderFormAccountChoice*>(lParam);
    if (!choice)
        return;
    const int index = choice->Pair ? ComboBoxAccount->IndexOfObject(choice->Pair) : -1;
    if (index >= 0) {
        ComboBoxAccount->SetItemIndex(index);
        ComboBoxAccountChange(ComboBoxAccount);
    }
    // The account is set before the tab, so the page's change handler already runs with the chosen
    // account.
    PageControl1->SetActivePageIndex(TabIndexForKind(choice->TabIndex));
    PageControl1Change(PageControl1);
}

// Returns true only when the key has a quote record and ApplySymbol accepts it. Symbol first, then
// side and price, then focus: the side and price belong to the symbol just applied.
bool TOrderAlertForm::ApplySymbolFromMessage(const TOrderFormSymbolMessage& record)
{
    // Only the record's own fields are read: the key, then the side-and-price block.
    records::TSymbolKey key{};
    std::memcpy(&key, record.Key, sizeof key);
    // The key comes from another window as raw bytes, so the code is cut at its last byte to
    // guarantee a terminator for later string reads.
    key.sno[sizeof key.sno - 1] = '\0';
    records::TQuoteSymbolRecord* quote = FindQuote(key);
    if (!quote)
        return false;
    // Exchange numbers up to 2 and number 12 count as domestic, all others as foreign; 12 is
    // tested apart because it lies above the limit.
    const bool foreign = quote->Key.exc > 2 && quote->Key.exc != 12;
    // The method and order type texts are taken before ApplySymbol, so that the user's choices can
    // be put back by text afterwards. Entries are matched by text because positions in the lists
    // need not stay the same.
    const std::string method = foreign ? ComboBox306->Text() : std::string();
    const std::string orderType = foreign ? ComboBox304->Text() : std::string();
    if (!ApplySymbol(quote, 0))
        return false;
    if (CurrentSymbol && CurrentSymbol != RequestSymbol)
        RequestSymbol = CurrentSymbol;
    FSides->ApplySideAndPrice(record.Detail);
    if (deskapi::SetChildFormFocus)
        deskapi::SetChildFormFocus(this);
    if (foreign) {
        const int methodIndex = ComboBox306->IndexOf(method);
        if (methodIndex >= 0)
            ComboBox306->SetItemIndex(methodIndex);
        const int typeIndex = ComboBox304->IndexOf(orderType);
        // A type no longer listed leaves the choice ApplySymbol made. When it is restored, the
        // panel's change handler is called so that what depends on the type follows.
        if (typeIndex >= 0) {
            ComboBox304->SetItemIndex(typeIndex);
            FForeignPanel->ComboBox304Change(ComboBox304);
        }
    }
    return true;
}

// Sends the owner form a caption made of the account text and the symbol's name, and on the way
// moves RequestSymbol to the tab's symbol. Only an embedded form (ChildStatus 4) with accounts
// reports, and only for the active tab, so late calls for another tab are dropped.
void TOrderAlertForm::NotifyOwnerCaption(int tab)
{
    if (ChildStatus != 4 || ComboBoxAccount->ItemCount() == 0 || tab != PageControl1->ActivePageIndex())
        return;
    // During a reload a tab is reported once; repeats for the same tab stop here, before any
    // symbol is looked up or registered.
    if (Reloading && tab == ReportedTab)
        return;
    ReportedTab = tab;
    std::string caption;
    if (!ComboBoxAccount->Text().empty())
        caption = ComboBoxAccount->Text() + " : ";
    const auto send = [&] {
        // The text lives for the call only: the owner copies what it keeps.
        if (OwnerForm)
            SendMessage(OwnerForm->Handle(), WM_ORDERFORMCAPTION, 0, reinterpret_cast<LPARAM>(caption.c_str()));
    };
    records::SymbolRecord* orderSymbol = nullptr;
    records::TQuoteSymbolRecord* quote = nullptr;
    // The combo's Tag holds the address of its current order symbol, with zero for none. No symbol
    // clears RequestSymbol; a quote different from the current one is registered, so repeated
    // notices for the same symbol do not register it again.
    const auto takeForRequest = [&](TComboBox* holder) {
        orderSymbol = reinterpret_cast<records::SymbolRecord*>(holder->Tag());
        if (!orderSymbol) {
            RequestSymbol = nullptr;
            return;
        }
        quote = FindQuote(orderSymbol->Key);
        if (quote && quote != RequestSymbol) {
            RequestSymbol = quote;
            RegisterQuote(quote);
        }
    };
    switch (tab) {
    case 0:
        takeForRequest(ComboBox004);
        break;
    case 2:
        // The configuration must exist before its show mode is read to pick the product list of
        // layout B or A.
        EnsureConfigCovers();
        takeForRequest(CfgCover->GetFutPanelShowMode() != 0 ? ComboBox102B : ComboBox102);
        break;
    case 3: {
        if (!RadioButtonSimple->Checked()) {
            // The complex panel's legs are named by the complex kind's own caption.
            send();
            return;
        }
        std::string code;
        // When no option symbol can be composed, the owner still gets the account part of the
        // caption alone.
        if (!ComposeOptionSymbol(ComboBox200, ComboBox212, true, code, OptionSide, ComboBox213)) {
            send();
            return;
        }
        orderSymbol = reinterpret_cast<records::SymbolRecord*>(ComboBox212->Tag());
        if (orderSymbol) {
            // The sub-kind is overwritten in a copy of the key, so the order symbol's own key
            // stays as it is while the quote is looked up with 0xFFFF.
            records::TSymbolKey key = orderSymbol->Key;
            key.sexc = 0xFFFF;
            quote = FindQuote(key);
        }
        break;
    }
    case 4: {
        // The foreign tab drops the account prefix. If the contract cannot be resolved, the text
        // of ComboBox303 is sent; otherwise the caption is rebuilt below from ComboBox300, a
        // backslash and the symbol's name.
        caption = ComboBox303->Text();
        std::string code;
        if (caption.empty() || !ResolveComboSymbol(ComboBox303, caption, code)) {
            send();
            return;
        }
        orderSymbol = reinterpret_cast<records::SymbolRecord*>(ComboBox303->Tag());
        if (orderSymbol)
            quote = FindQuote(orderSymbol->Key);
        break;
    }
    default:
        send();
        return;
    }
    if (orderSymbol) {
        if (tab == 4)
            caption = ComboBox300->Text() + "\\" + SymbolName(quote, orderSymbol);
        else
            caption += SymbolName(quote, orderSymbol);
    }
    send();
}

// Fits the button panel to the right of the active tab's product panel, for an embedded form only.
// Tabs 0 and 6 share the stock panel, and tab 2 uses whichever layout ChooseFuturesLayout put into
// FutPanel.
void TOrderAlertForm::MDIChildResize(TComponent*)
{
    if (ChildStatus != 4)
        return;
    TPanel* panel = nullptr;
    switch (PageControl1->ActivePageIndex()) {
    case 0:
    case 6:
        panel = PanelStock;
        break;
    case 2:
        panel = FutPanel;
        break;
    case 3:
        panel = RadioButtonSimple->Checked() ? PanelOption : PanelOptComplex;
        break;
    case 4:
        panel = PanelIntFut;
        break;
    default:
        return;
    }
    if (!panel)
        return;
    int width = PanelOrder->width() - (Panel3->Visible() ? Panel3->width() : 0) - Panel5->width() - panel->width();
    PanelButton->resize(width, PanelButton->height());
    PanelButton->move(panel->x() + panel->width(), PanelButton->y());
    // The button panel takes what the product panel leaves of the form: a form 800 wide with a 300
    // wide panel gives 500.
    width = this->width() - panel->width();
    PanelButton->resize(width, PanelButton->height());
}

// Runs before the page changes, while ActivePage is still the one being left.
void TOrderAlertForm::PageControl1Changing(TComponent*, bool&)
{
    PreviousTab = static_cast<TTabSheetes*>(PageControl1->ActivePage());
}

// Moves to the next visible product tab in a fixed ring, wrapping at the end. If no other tab is
// visible, nothing changes.
void TOrderAlertForm::SelectNextTab()
{
    PreviousTab = static_cast<TTabSheetes*>(PageControl1->ActivePage());
    TTabSheetes* const ring[] = {TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet7};
    constexpr int count = sizeof ring / sizeof ring[0];
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (ring[i] == PreviousTab)
            at = i;
    TTabSheetes* reached = nullptr;
    for (int step = 1; step < count && !reached; ++step) {
        // From TabSheet7 (at 4) the first step gives (4 + 1 + 5) % 5 = 0, TabSheet1. From
        // TabSheet3 (at 2) a hidden TabSheet4 is passed over and step 2 reaches TabSheet7. A page
        // outside the ring leaves at at -1, so the search starts with TabSheet1.
        TTabSheetes* sheet = ring[(at + step + count) % count];
        if (sheet != PreviousTab && sheet->TabVisible())
            reached = sheet;
    }
    if (!reached)
        return;
    PageControl1->SetActivePage(reached);
    // The colours and the change handler follow only if the page control really took the new page.
    if (PageControl1->ActivePage() != reached)
        return;
    reached->SetTabColor(ActiveTabColor);
    if (PreviousTab && PreviousTab != reached)
        PreviousTab->SetTabColor(clBtnFace);
    PageControl1Change(PageControl1);
}

// Refills layout B from the top down: products for the kind, then months of the selected product,
// then the first month's contract. The order matters because each list is built from the selection
// above it. Offline, the lists stay as they are.
void TOrderAlertForm::ComboBox105BChange(TComponent*)
{
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return;
    ComboBox105BChangeEx(ComboBox105B);
    FillContractMonths(static_cast<records::ProductRecord*>(ComboBox102B->SelectedObject()), ComboBox103, true);
    if (ComboBox103->ItemCount() > 0) {
        ComboBox103->SetItemIndex(0);
        ComboBox103Change(ComboBox103);
    }
    // The first kind is priced outright, so the label reads as a price; the other kind reads as a
    // difference or sum.
    Label21->SetCaption(ComboBox105B->ItemIndex() <= 0 ? "價位" : "差/和");
}

// The product group decides the same product list as the kind does, so a change of group runs the
// whole refill.
void TOrderAlertForm::ComboBox107BChange(TComponent*)
{
    ComboBox105BChange(ComboBox105B);
}

void TOrderAlertForm::ComboBox105BChangeEx(TComponent*)
{
    EnsureConfigCovers();
    const bool firstGroup = ComboBox107B->ItemIndex() <= 0;
    const bool spread = IsSpreadKind(ComboBox105B);
    // The sub-kind to list comes from kind and group together: single futures are 2 in the first
    // group and 6 in the other, time spreads 5 and 7. A time spread in the second group therefore
    // lists only sub-kind 7.
    const int wanted = spread ? (firstGroup ? 5 : 7) : (firstGroup ? 2 : 6);
    const std::string kept = ComboBox102B->Text();
    ComboBox102B->Clear();
    std::vector<void*> all;
    if (brokerlink::ListAdvSym)
        brokerlink::ListAdvSym(&AppendItem, &all);
    std::vector<void*> products;
    for (void* item : all) {
        const TAdvSymInfo info(static_cast<records::ProductRecord*>(item));
        if (info.GetVariant() != 0 && info.GetTableDate() != 0 && info.GetKey().exc == 2 &&
            info.GetKey().sexc == wanted)
            products.push_back(item);
    }
    // With no matching product the list stays empty and the position kinds are left untouched.
    if (products.empty())
        return;
    FillFuturesProducts(products, ComboBox102B);
    const int index = ComboBox102B->IndexOf(kept);
    // The former product is found again by its text; otherwise the first is taken. Entry 0 is a
    // product here, since all the products listed share one sub-kind and no separator is added.
    ComboBox102B->SetItemIndex(index >= 0 ? index : 0);
    TComboBox* positions = FutPositionCombo;
    if (!positions)
        return;
    const int dayTrade = positions->IndexOf("當沖");
    // Index 3 is the day-trade row of the futures position table. That entry is offered only for
    // single futures and where the configuration allows it, so it is added or removed on each
    // change of kind.
    if (!spread && CfgCover->TestFutStoreType(3)) {
        // Static because the combo keeps the row's address as the entry's object; a local row
        // would leave it dangling after the return.
        static const TOpenCloseRow dayTradeRow = {"Y", "當沖"};
        if (dayTrade < 0)
            positions->AddItem("當沖", const_cast<TOpenCloseRow*>(&dayTradeRow));
    } else if (dayTrade >= 0) {
        positions->DeleteItem(dayTrade);
    }
    // The position goes back to the configured default after every successful refill, or to the
    // first entry if the default is not listed, so an earlier user choice is not kept.
    const TOpenCloseRow* row = CfgCover->GetDefaultFutStoreType();
    const int chosen = row ? positions->IndexOf(records::FieldString(row->Name)) : -1;
    if (chosen >= 0)
        positions->SetItemIndex(chosen);
    else if (positions->ItemCount() > 0)
        positions->SetItemIndex(0);
}

// Adds the products in the order given, with a separator wherever the sub-kind changes: sub-kinds
// 2, 2, 6 give two products, the separator, then the third. The input must already be grouped by
// sub-kind, or separators repeat.
void TOrderAlertForm::FillFuturesProducts(const std::vector<void*>& products, TComboBox* combo)
{
    if (!combo)
        return;
    int previousKind = -1;
    for (void* item : products) {
        auto* product = static_cast<records::ProductRecord*>(item);
        const TAdvSymInfo info(product);
        const int kind = info.GetKey().sexc;
        if (previousKind != -1 && kind != previousKind)
            combo->AddItem("=股票期貨=");
        combo->AddItem(plat::Cp950ToUtf8(info.GetName().bytes), product);
        previousKind = kind;
    }
}

void TOrderAlertForm::ComboBox102BChange(TComponent*)
{
    if (ComboBox102B->ItemIndex() < 0)
        return;
    // The month text is read before the list is refilled, so that the same month can be chosen for
    // the new product.
    const std::string kept = ComboBox103->Text();
    const bool product = ComboBox102B->SelectedObject() != nullptr;
    // A separator entry has no product, so the order controls are disabled with it and enabled
    // again once a product is chosen.
    for (QWidget* control : std::initializer_list<QWidget*>{
             ComboBox105B, ComboBox103, ComboBox104B, ComboBox101B, FutQtyEdit, FutPriceEdit, FutUpDown,
             SBtnRefPriceFB, KVSpeedButton7B, KVSpeedButton8B})
        if (control)
            control->setEnabled(product);
    // The separator between index and stock futures chooses nothing.
    if (!product)
        return;
    FillContractMonths(static_cast<records::ProductRecord*>(ComboBox102B->SelectedObject()), ComboBox103, true);
    // With FirstContract set, the kept month is ignored and the first one is chosen. Otherwise the
    // same month text is chosen if the new product has it, else the first.
    const int index = FirstContract ? -1 : ComboBox103->IndexOf(kept);
    if (ComboBox103->ItemCount() > 0)
        ComboBox103->SetItemIndex(index >= 0 ? index : 0);
    ComboBox103Change(ComboBox103);
    FFuturesPanel->Edit101BChange(Edit101B);
}

// Makes the selected month the form's order symbol, queries it over the order link, and points
// RequestSymbol at its quote. Without a quote record RequestSymbol keeps its former value.
void TOrderAlertForm::ComboBox103Change(TComponent*)
{
    if (ComboBox103->ItemCount() == 0 || ComboBox103->ItemIndex() < 0)
        return;
    auto* contract = static_cast<records::SymbolRecord*>(ComboBox103->SelectedObject());
    if (!contract)
        return;
    OrdSym->Attach(contract);
    const records::TSymbolKey key = OrdSym->GetKey();
    if (brokerlink::QueryOrderSymbol)
        brokerlink::QueryOrderSymbol(contract);
    if (records::TQuoteSymbolRecord* quote = FindQuote(key))
        RequestSymbol = quote;
}

void TOrderAlertForm::SpeedButton1Click(TComponent*)
{
    orderpanels::OpenSymbolPicker(this, TicketKitLink, SpeedButton1, ChildStatus, 2, 0);
}

// Does nothing until the complex leg lists report that the lists for the product are built. The
// caption is reported for tab 3, where the complex choice sends only the account part.
void TOrderAlertForm::ComboBox500Change(TComponent*)
{
    if (!ComplexLegLists || !ComplexLegLists->ProductListsBuilt(ComboBox500))
        return;
    ComplexPanel->LegChanged(ComboBox511);
    NotifyOwnerCaption(3);
    ComplexTab->Edit501Change(Edit501);
}

namespace {

// An item of a list that carries its row: white when selected or focused, black otherwise; an
// item without a row (a separator or an entry that cannot be used) in red.
void PaintItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect, unsigned state)
{
    auto* combo = dynamic_cast<TComboBox*>(sender);
    if (!combo || index < 0 || index >= combo->ItemCount())
        return;
    // The background is the combo's own colour in every state, so only the text colour tells the
    // items apart.
    canvas.fillRect(rect, plat::ToQColor(combo->Color()));
    QColor text = Qt::red;
    if (combo->ItemObject(index))
        text = (state & (odSelected | odFocused)) ? QColor(Qt::white) : QColor(Qt::black);
    canvas.setPen(text);
    canvas.setFont(combo->font());
    canvas.drawText(rect, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(combo->ItemText(index)));
}

} // namespace

void TOrderAlertForm::PaintRowItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect, unsigned state)
{
    PaintItem(sender, canvas, index, rect, state);
}

// Unlike PaintItem, selection fills the row with the palette's highlight, focus alone changes
// nothing, and entries without a row are not marked in red.
void TOrderAlertForm::ComboBox003DrawItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect,
                                          unsigned state)
{
    auto* combo = dynamic_cast<TComboBox*>(sender);
    if (!combo || index < 0 || index >= combo->ItemCount())
        return;
    const bool selected = (state & odSelected) != 0;
    canvas.fillRect(rect, selected ? combo->palette().color(QPalette::Highlight) : plat::ToQColor(combo->Color()));
    canvas.setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
    canvas.setFont(combo->font());
    canvas.drawText(rect, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(combo->ItemText(index)));
}

// Side 0 gives SpeedButton16 or 17 and any other side 18 or 19, the put button being the second of
// each pair. InitLayout tags these buttons 0 to 3 in that order.
TBitBtn* TOrderAlertForm::OptionSideButton(bool put, int side) const
{
    if (side == 0)
        return put ? SpeedButton17 : SpeedButton16;
    return put ? SpeedButton19 : SpeedButton18;
}

// Picks the button, takes its tag as OptionSide and refreshes the strikes for it. Letters from 'M'
// up count as puts, so 'C' is a call and 'P' a put.
void TOrderAlertForm::PressOptionSideButton(char callOrPut, int side, bool mapSide)
{
    // Mapped sides fold 0 and 1 to 0 and anything higher to 1: 'P' with side 2 gives SpeedButton19
    // and OptionSide 3. Unmapped, only side 1 picks the second pair, so the same call gives
    // SpeedButton17 and OptionSide 1.
    if (mapSide)
        side = side > 1 ? 1 : 0;
    TBitBtn* button = OptionSideButton(callOrPut >= 'M', side == 1 ? 1 : 0);
    // Set before the refresh, so that RefreshOptionStrikes runs with the new side already in
    // place.
    OptionSide = static_cast<int>(button->Tag());
    FOptionPanel->RefreshOptionStrikes(button, 1);
}
