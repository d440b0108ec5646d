// The alert-order form's OK: the order of the active panel composed into a ticket and stored in
// the request copy (nothing is sent from here), the stock price check, and the
// risk-consent gate that keeps an account without a signed consent from defining alert orders.
#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertprices.h"
#include "modules/tradepad/shared/foreignpanel.h"
#include "modules/tradepad/shared/futurespanel.h"
#include "modules/tradepad/shared/optionpanel.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/records/codepagetext.h"
#include "common/records/orderinforecord.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr std::uint32_t kRiskConsentMark = 0x800;
constexpr TColor kConsentGrey = 0x808080;
constexpr char kPriceCaption[] = "下單訊息 - 價位錯誤";

// The price words of a stock price entry and the codes BookKeep writes for them.
const char* const kStockPriceWords[] = {"市價", "漲停", "平盤", "跌停", "範圍市價", "定盤價", "零股價", "競價"};

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool Number(const std::string& text, double& value)
{
    const std::string t = Trimmed(text);
    if (t.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(t.c_str(), &end);
    return errno == 0 && end && *end == '\0';
}

// A text into a record slot; false when it does not fit, so no order goes out shortened.
template <std::size_t N>
bool Put(char (&slot)[N], const std::string& text)
{
    if (text.size() >= N)
        return false;
    std::memset(slot, 0, N);
    std::memcpy(slot, text.data(), text.size());
    return true;
}

} // namespace

bool TOrderAlertForm::NeedsRiskConsent()
{
    EnsureConfigCovers();
    const std::int32_t useAccount = CfgCover ? CfgCover->GetTriggerListUseAccountFlag() : 1;
    if (useAccount == 0)
        return (CfgCover ? CfgCover->GetTriggerListDefaultConsent() : 0) != 1;
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return false;
    records::AccountRecord* account = PairAccount(SelectedPair());
    return account && (TOrderAcct(account).GetAuthority() & kRiskConsentMark) == 0;
}

void TOrderAlertForm::ShowRiskConsentBlock()
{
    PanelOrder->SetEnabled(true);
    for (TPanel* hidden :
         {Panel3, PanelStock, PanelFutureA, PanelFutureB, PanelOption, PanelOptComplex, PanelIntFut, PanelButton})
        hidden->SetVisible(false);
    LabelRiskControlB->SetVisible(false);
    PanelOrder->SetColor(kConsentGrey);
    PanelAccountGroup->SetColor(kConsentGrey);
    Panel5->SetColor(kConsentGrey);
    LabelDisabledOrder->SetColor(kConsentGrey);
    LabelDisabledOrder->SetLeft(Panel5->Left() + Panel5->Width());
    LabelDisabledOrder->SetCaption("　此帳號尚未簽署風險同意書，請詳洽營業員。");
    PageControl1->repaint();
    repaint();
    LabelDisabledOrder->SetVisible(true);
}

records::AccountRecord* TOrderAlertForm::PairAccount(records::AccountPairRecord* pair) const
{
    if (!pair)
        return nullptr;
    const TAcctPair acctPair(pair);
    if (records::AccountRecord* own = acctPair.GetOrderAccountRecord())
        return own;
    if (!brokerlink::OrderAccount)
        return nullptr;
    records::AccountHeader header{};
    records::PutField(header.BranchCode, acctPair.GetBranchCode().bytes.c_str());
    records::PutField(header.AccountNo, acctPair.GetAccountNo().bytes.c_str());
    header.AccountType = acctPair.GetAccountType();
    return brokerlink::OrderAccount(&header);
}

records::AccountPairRecord* TOrderAlertForm::SelectedPair() const
{
    if (ComboBoxAccount->Tag())
        return reinterpret_cast<records::AccountPairRecord*>(ComboBoxAccount->Tag());
    return ComboBoxAccount->ItemIndex() >= 0 ? static_cast<records::AccountPairRecord*>(ComboBoxAccount->SelectedObject())
                                             : nullptr;
}

void TOrderAlertForm::BtnOrderClick(TComponent*)
{
    EnsureBookKeep();
    if (!brokerlink::OnLine || !brokerlink::OnLine()) {
        MessageBox(Handle(), "請先登入下單！", "下單訊息 - 無法下單", MB_TOPMOST);
        BookKeepLink->ExecuteOrder(0, this);
        return;
    }
    if (RadioButton2->Checked()) {
        SetModalResult(mrCancel);
        return;
    }
    // The gate hides the button, but Enter still reaches here: an account without a signed
    // risk consent stores nothing.
    if (NeedsRiskConsent()) {
        ShowRiskConsentBlock();
        return;
    }
    records::AccountPairRecord* pair = SelectedPair();
    records::AccountRecord* account = PairAccount(pair);
    if (!bookkeep::CheckAccountTypebySymbolA || !bookkeep::CheckAccountTypebySymbolA(account, RequestSymbol)) {
        raise();
        return;
    }
    TCustomTabSheetes* page = PageControl1->ActivePage();
    int kind = -1;
    if (page == TabSheet1)
        kind = 0;
    else if (page == TabSheet2)
        kind = 2;
    else if (page == TabSheet3)
        kind = 3;
    else if (page == TabSheet4)
        kind = 4;
    else if (page == TabSheet7)
        kind = 6;
    if (kind < 0) {
        raise();
        return;
    }
    // The options tab composes its simple panel only: a two-leg order on the complex panel would
    // be stored as an order the user never saw.
    if (kind == 3 && RadioButtonComplex->Checked()) {
        ShowOrderMessage("複式選擇權不提供警示下單，請改用單式下單。", "下單訊息 - 無法下單");
        raise();
        return;
    }
    TOrderForm ticket;
    records::TOrderRecord stored{};
    if (ComposeOrder(kind, &ticket, pair, account) && ticket.ToOrderRecord(stored)) {
        Order = stored;
        SetModalResult(mrOk);
        return;
    }
    raise();
}

bool TOrderAlertForm::CheckStockPrice(TEdit* price)
{
    const std::string typed = price->Text();
    double value = 0;
    const std::string caption = std::string(kPriceCaption) + " (輸入價位：" + typed + ")";
    if (!Number(typed, value)) {
        const std::string word = Trimmed(typed);
        for (const char* known : kStockPriceWords)
            if (word == known)
                return true;
        MessageBox(Handle(), "價位數值格式錯誤！", caption.c_str(), MB_TOPMOST);
        price->SetFocus();
        return false;
    }
    if (value <= 0) {
        MessageBox(Handle(), "價位數值需大於0！", caption.c_str(), MB_TOPMOST);
        price->SetFocus();
        return false;
    }
    return true;
}

bool TOrderAlertForm::ComposeOrder(int kind, TOrderForm* ticket, records::AccountPairRecord* pair,
                                   records::AccountRecord* account)
{
    if (!ticket || kind < 0)
        return false;
    EnsureBookKeep();
    records::TOrderInfoRecord r;
    std::memset(&r, 0, sizeof r);
    std::memcpy(r.CombinationCode, "00", 2);
    r.SpreadMark[0] = '1';
    r.AccountPair = pair;
    r.Account = account;
    bool composed = false;
    switch (kind) {
    case 0:
    case 6:
        composed = ComposeStockOrder(r, account);
        break;
    case 2:
        composed = ComposeFuturesOrder(r);
        break;
    case 3:
        composed = ComposeOptionOrder(r);
        break;
    case 4:
        composed = ComposeForeignFuturesOrder(r);
        break;
    default:
        return false;
    }
    if (!composed)
        return false;
    r.OrderKind[0] = 'T';
    if (account) {
        const TOrderAcct acct(account);
        records::PutField(Header.BranchCode, acct.GetBranchCode().bytes.c_str());
        records::PutField(Header.AccountNo, acct.GetAccountNo().bytes.c_str());
        Header.AccountType = acct.GetAccountType();
    }
    return BookKeepLink->TransOrderInfo(ticket, &r);
}

bool TOrderAlertForm::ComposeStockOrder(records::TOrderInfoRecord& r, records::AccountRecord* account)
{
    const orderpanels::TStockOrderDraft entries = StockPanel().Draft();
    const std::string& session = entries.Session;
    const char letter = session.empty() ? 'C' : session[0];
    if (!Put(r.ProductClass, session))
        return false;
    std::string text;
    if (!SideCode(StockSide, text) || !Put(r.Side, text))
        return false;
    std::string code;
    if (!ResolveStockSymbol(ComboBox004, letter, code) || !Put(r.SymbolCode, code))
        return false;
    auto* symbol = reinterpret_cast<records::SymbolRecord*>(ComboBox004->Tag());
    if (!symbol) {
        MessageBox(Handle(), "轉換下單商品失敗!", "下單訊息(M) - 無法下單", MB_TOPMOST);
        return false;
    }
    r.OrderSymbol = symbol;
    const TOrdSym ordSym(symbol);
    Edit001->SetTag(ordSym.GetTradeUnit() > 0 ? ordSym.GetTradeUnit() : 1000);
    if (!CheckStockQuantity(ComboBox002, Edit001, text) || !Put(r.Quantity, text))
        return false;
    if (!CheckStockPrice(Edit002))
        return false;
    const std::optional<alertprices::TPriceCode> price = alertprices::StockPrice(*BookKeepLink, symbol, letter, Edit002);
    if (!price)
        return false;
    if (!CheckOrderAmount(ComboBox002, ComboBox004, Edit002, Edit001))
        return false;
    std::string priceText = price->Code;
    if (priceText == "0")
        priceText = plat::Utf8ToCp950("平盤");
    if (!Put(r.Price, priceText))
        return false;
    Put(r.PriceType, priceText == "S0" ? "MKT" : "LMT");
    Put(r.TimeInForce, "ROD");
    if (letter == 'C' && ordSym.GetKey().sexc != 4)
        Put(r.TimeInForce, entries.TimeInForce());
    // A new listing has no daily limit: no limit word, and every other price passes the release
    // and over-limit warnings, as on the order form. A listed stock's limits hold at the exchange.
    if (letter == 'C' || letter == 'D' || letter == 'L') {
        records::ExchangeInfoRecord* exchange = BookKeepLink->GetOrdExchangeEx(letter, symbol);
        if (exchange && BookKeepLink->IsInitialPublicOffering(symbol)) {
            const std::string typed = Trimmed(Edit002->Text());
            if (typed == "漲停" || typed == "跌停") {
                MessageBox(Handle(), "無漲跌幅商品，不得以漲跌停價進行委託！", kPriceCaption, MB_TOPMOST);
                return false;
            }
            TOrderExch exchangeInfo(exchange);
            TOrdSym warned(symbol);
            BYTE level = 0;
            const std::string typedPrice = plat::Utf8ToCp950(Edit002->Text());
            if (!BookKeepLink->CheckOrdWarn(&exchangeInfo, account, &warned, &level, typedPrice.c_str()))
                return false;
            r.WarningCode = level;
        }
    }
    if (letter == 'C') {
        records::ExchangeInfoRecord* exchange = BookKeepLink->GetOrdExchangeEx('C', symbol);
        if (exchange && TOrderExch(exchange).GetSessionState() != 1) {
            const std::string condition = records::FieldString(r.TimeInForce);
            if ((condition == "IOC" || condition == "FOK") &&
                MessageBox(Handle(),
                           "非逐筆交易時間，不提供 IOC、FOK 條件委託。\n\n按\"確定\"繼續下單，按\"取消\"修改條件委託。",
                           "下單訊息 - 證券商品委託條件檢查", MB_OKCANCEL | MB_TOPMOST) != IDOK) {
                ComboBox005->SetFocus();
                return false;
            }
            if (priceText == "S0" &&
                MessageBox(Handle(), "非逐筆交易時間，不提供市價委託。\n\n按\"確定\"繼續下單，按\"取消\"修改價格。",
                           "下單訊息 - 證券商品市價委託", MB_OKCANCEL | MB_TOPMOST) != IDOK) {
                Edit002->SetText(std::string());
                Edit002->SetFocus();
                return false;
            }
        }
    }
    return Put(r.TradeType, entries.TradeType);
}

bool TOrderAlertForm::ComposeFuturesOrder(records::TOrderInfoRecord& r)
{
    Put(r.ProductClass, "T");
    std::string side;
    if (!SideCode(FutSide, side) || !Put(r.Side, side))
        return false;
    const bool layoutB = FutLayoutB();
    std::string code;
    const bool resolved = layoutB ? ComposeFuturesSymbol(ComboBox102B, ComboBox103, 1, code, ComboBox105B)
                                  : ResolveContractSymbol(ComboBox102, code);
    if (!resolved || !Put(r.SymbolCode, code))
        return false;
    std::string quantity;
    if (!CheckContractQuantity(FutQtyEdit, 'T', quantity) || !Put(r.Quantity, quantity))
        return false;
    const orderpanels::TFuturesPanel panel = FuturesPanel();
    const orderpanels::TFuturesOrderDraft entries = panel.Draft();
    const bool spread = entries.Spread();
    auto* symbol = entries.Symbol;
    const std::optional<alertprices::TPriceCode> price =
        alertprices::DerivativePrice(*BookKeepLink, symbol, 'T', spread, FutPriceEdit);
    if (!price || !Put(r.Price, price->Code) || !Put(r.PriceType, price->PriceType))
        return false;
    r.OrderSymbol = symbol;
    SetTag(spread ? 1 : 0);
    Put(r.TimeInForce, entries.TimeInForce);
    // The spread mark reads the price as typed.
    const orderpanels::TFuturesOrderFields fields = panel.Fields(entries, side, quantity, FutPriceEdit->Text());
    r.SpreadMark[0] = fields.SpreadMark;
    Put(r.TradeType, fields.TradeType);
    std::memcpy(r.CombinationCode, fields.Combination.data(), 2);
    if (spread) {
        Put(r.LegSide, fields.LegSide);
        if (!Put(r.SecondLeg, fields.SecondLeg))
            return false;
        r.SecondSymbol = nullptr;
    }
    return Put(r.Attribute, fields.Attribute);
}

orderpanels::TFuturesPanel TOrderAlertForm::FuturesPanel() const
{
    const bool layoutB = FutLayoutB();
    orderpanels::TFuturesControls controls;
    controls.Kind = layoutB ? ComboBox105B : ComboBox105;
    controls.Product = layoutB ? ComboBox102B : ComboBox102;
    controls.Condition = FutConditionCombo;
    controls.Position = FutPositionCombo;
    controls.Quantity = FutQtyEdit;
    controls.Price = FutPriceEdit;
    // This form's lists are code rows only, and an order without a kind carries a blank in its
    // attribute.
    orderpanels::TFuturesPanelStyle style;
    style.CodesFromText = false;
    style.NoKindMark = " ";
    return orderpanels::TFuturesPanel(controls, style);
}

bool TOrderAlertForm::ComposeOptionOrder(records::TOrderInfoRecord& r)
{
    if (!OptionPanel().Draft().HasProduct)
        return false;
    Put(r.ProductClass, "O");
    std::string side;
    if (!OptionSideCode(OptionSide, side) || !Put(r.Side, side))
        return false;
    std::string code;
    if (!ComposeOptionSymbol(ComboBox200, ComboBox212, false, code, OptionSide, ComboBox213) || !Put(r.SymbolCode, code))
        return false;
    std::string quantity;
    if (!CheckContractQuantity(Edit201, 'O', quantity) || !Put(r.Quantity, quantity))
        return false;
    // The contract is the one the symbol's composing chose.
    const orderpanels::TOptionOrderDraft entries = OptionPanel().Draft();
    const std::optional<alertprices::TPriceCode> price =
        alertprices::DerivativePrice(*BookKeepLink, entries.PriceSymbol, 'O', false, Edit202);
    if (!price || !Put(r.Price, price->Code) || !Put(r.PriceType, price->PriceType))
        return false;
    Put(r.TradeType, entries.Position);
    Put(r.OptionMark, "O");
    Put(r.TimeInForce, entries.TimeInForce);
    r.OrderSymbol = entries.Contract;
    return Put(r.Attribute, orderpanels::OptionOrderAttribute(entries.Position, records::FieldString(r.CombinationCode),
                                                             records::FieldString(r.SpreadMark)));
}

orderpanels::TOptionPanel TOrderAlertForm::OptionPanel() const
{
    orderpanels::TOptionControls controls;
    controls.Product = ComboBox200;
    controls.Month = ComboBox212;
    controls.Position = ComboBox202;
    controls.Condition = ComboBox203;
    controls.Quantity = Edit201;
    controls.Price = Edit202;
    // This form's lists are code rows only, and its option price is formatted against the chosen
    // contract.
    orderpanels::TOptionPanelStyle style;
    style.CodesFromText = false;
    style.PriceSymbol = orderpanels::TOptionPriceSymbol::Contract;
    return orderpanels::TOptionPanel(controls, style);
}

bool TOrderAlertForm::ComposeForeignFuturesOrder(records::TOrderInfoRecord& r)
{
    // The foreign panel's exchange, product and contract lists come with its own handlers; until
    // a contract is chosen there the panel composes nothing.
    if (ComboBox300->ItemIndex() < 0 || ComboBox304->ItemIndex() < 0 || Trimmed(ComboBox302->Text()).empty())
        return false;
    std::string side;
    if (!SideCode(ForeignSide, side) || !Put(r.Side, side))
        return false;
    std::string code;
    if (!ResolveComboSymbol(ComboBox303, ComboBox303->Text(), code) || !Put(r.SymbolCode, code))
        return false;
    std::string quantity;
    if (!CheckContractQuantity(Edit301, 'S', quantity) || !Put(r.Quantity, quantity) || !Put(r.QuantityCopy, quantity))
        return false;
    const orderpanels::TForeignFuturesDraft entries = ForeignFuturesPanel().Draft();
    Put(r.TradeType, entries.Method);
    const std::string& orderType = entries.OrderType;
    Put(r.TimeInForce, orderType);
    Put(r.ProductClass, "S");
    auto* contract = entries.Contract;
    records::ExchangeInfoRecord* exchange = BookKeepLink->GetOrdExchangeEx('S', contract);
    const std::optional<alertprices::TPriceCode> price =
        alertprices::ForeignPrice(*BookKeepLink, contract, exchange, Edit303, Edit305);
    if (!price || !Put(r.Price, price->Code) || !Put(r.PriceType, price->PriceType))
        return false;
    r.OrderSymbol = contract;
    if (entries.CarriesStopPrice()) {
        if (entries.StopLimit() && ComboBox305->ItemIndex() < 0)
            return false;
        const std::optional<alertprices::TPriceCode> touch =
            alertprices::ForeignPrice(*BookKeepLink, contract, exchange, Edit304, Edit306);
        if (!touch)
            return false;
        // The stop price goes without the code's leading blanks.
        const std::size_t first = touch->Code.find_first_not_of(' ');
        if (!Put(r.StopPrice, first == std::string::npos ? std::string() : touch->Code.substr(first)))
            return false;
        if (entries.StopLimit())
            Put(r.StopType, entries.StopType);
    }
    return Put(r.Attribute, entries.Attribute());
}

orderpanels::TForeignFuturesPanel TOrderAlertForm::ForeignFuturesPanel() const
{
    orderpanels::TForeignFuturesControls controls;
    controls.OrderType = ComboBox304;
    controls.Method = ComboBox306;
    controls.Contract = ComboBox303;
    controls.StopType = ComboBox305;
    // This form's lists are code rows only.
    orderpanels::TForeignFuturesPanelStyle style;
    style.CodesFromText = false;
    return orderpanels::TForeignFuturesPanel(controls, style);
}
