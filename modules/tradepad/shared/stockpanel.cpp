/*
 * Runs the stock tab of an order window: paints the price buttons, fills the trade methods, writes
 * button prices into the price box and turns the entries into an order record. The symbol record
 * sits in the symbol box's Tag and the trading unit in the quantity box's Tag, and the methods
 * share both. Session code letters decide limits, prices and questions, while TStockPanelStyle
 * picks between the windows' rules. Order stops at the first check that fails, going through head,
 * symbol, quantity, price, method and condition before the session questions and new-listing
 * checks.
 */
#include "modules/tradepad/shared/stockpanel.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/quotes/symbolfields.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace orderpanels {

namespace {

constexpr const char* MarketWord = "市價";

// The price-type buttons' faces.
const QColor LimitUpFace(255, 0, 0);
const QColor LastFace(1, 1, 1);
const QColor LimitDownFace(0, 128, 0);
const QColor MarketFace(204, 153, 0);
const QColor GreyFace(128, 128, 128);

// An empty part counts as not found, though find would report it at 0; a style with an empty mark
// thus never matches a session.
bool Contains(const std::string& text, const std::string& part)
{
    return !part.empty() && text.find(part) != std::string::npos;
}

} // namespace

// The alert-order form's stock tab, where it differs from the order form's: any session text with "定" is the
// fixed-price one; the market button serves the regular session only; a price word leaves the
// focus where it is; the last price needs a quote; the trade methods are code rows only; each
// glyph takes its neighbour's size (limit up that of last, last that of limit down, limit down
// and market that of limit up). Its order: a typed price checked before the price rule, "0" sent
// as 平盤, an unresolved symbol refused, each session's own quantity limit, a market price typed
// MKT in every session, no condition on sub-exchange 4, the symbol's exchange, a new listing's
// checks before the session questions, and those questions without an icon.
TStockPanelStyle AlertFormStockStyle(const TStockControls& controls)
{
    TStockPanelStyle style;
    style.FixedMark = "定";
    style.MarketRule = TMarketButtonRule::RegularSessionOnly;
    style.FocusAfterLimitWord = false;
    style.FocusOnlyWhenShown = false;
    style.LastNeedsQuote = true;
    style.TradeTypeFromText = false;
    style.ConditionRowsFitFont = true;
    style.GlyphSizeOf = {controls.Last, controls.LimitDown, controls.LimitUp, controls.LimitUp};
    style.PriceWordsChecked = true;
    style.ZeroAsReference = true;
    style.RefuseWithoutSymbol = true;
    style.OddLotLimitOfAfterClose = false;
    style.MarketTypeInEverySession = true;
    style.ConditionOnEverySubExchange = false;
    style.ExchangeOfSymbol = true;
    style.NewListingFirst = true;
    style.SessionQuestionIcon = 0;
    return style;
}

TTradeTypeRows& TradeTypeRows()
{
    // Each list ends with an empty code, which FillTradeTypes needs to stop. The rows are static
    // because the trade-method box keeps their addresses as item objects.
    static TTradeTypeRows rows = {{{"0", "現股"}, {"1", "融資"}, {"2", "融券"}, {"", ""}},
                                  {{"0", "現股"}, {"1", "資代"}, {"2", "券代"}, {"3", "資自"}, {"4", "券自"}, {"", ""}},
                                  {"7", "現沖賣"},
                                  {"7", "現沖"}};
    return rows;
}

TTradeTypeRule TradeTypeRule(const COrderCfgTypeCover& config)
{
    TTradeTypeRule rule;
    rule.Agency = config.GetStockOCTP();
    rule.OddLotDayTrade = config.GetCanBitsDayTrade();
    rule.DayTrade = config.GetStockDayTrade();
    return rule;
}

records::TQuoteSymbolRecord* AnySubExchangeQuote(records::SymbolRecord* symbol)
{
    if (!symbol || !pricelink::FindSymbol)
        return nullptr;
    records::TSymbolKey key = symbol->Key;
    key.sexc = 0xFFFF;
    return pricelink::FindSymbol(&key);
}

// True only when the whole text is a decimal number in range, so "499" passes and "499 lots"
// doesn't. The value may have been written even on false, so callers put in their own default
// afterwards.
bool SetUpNumber(const std::string& text, long& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// A condition of -1, which Draft gives without a condition box, or any other index out of range is
// sent as ROD.
const char* TStockOrderDraft::TimeInForce() const
{
    static const char* const conditions[] = {"ROD", "IOC", "FOK"};
    return Condition >= 0 && Condition <= 2 ? conditions[Condition] : "ROD";
}

// Odd-lot limits are in shares and stay below one trading unit: with no set-up text a unit of 100
// gives 99 and a unit of 1000 gives 999. Other sessions count lots, where "600" is brought down to
// 499. A set-up of 0 is kept, so every quantity is then refused.
TStockQuantityLimit StockQuantityLimit(const std::string& session, const std::string& limitText, std::intptr_t unit)
{
    TStockQuantityLimit result;
    long limit = 0;
    result.Shares = session == "D" || session == "L";
    if (result.Shares) {
        if (!SetUpNumber(limitText, limit))
            limit = 999;
        if (unit > 0)
            limit = std::min<long>(limit, static_cast<long>(unit) - 1);
        result.Limit = std::min<long>(limit, 999);
        return result;
    }
    if (!SetUpNumber(limitText, limit))
        limit = 499;
    result.Limit = std::min<long>(limit, 499);
    return result;
}

// Typed lots become shares: 2 with a unit of 1000 gives 2000, while odd lots are shares already.
// The typed number is widened first, so the product is formed in long long.
long long StockOrderQuantity(long typed, const TStockQuantityLimit& limit, std::intptr_t unit)
{
    return limit.Shares ? static_cast<long long>(typed)
                        : static_cast<long long>(typed) * std::max<std::intptr_t>(unit, 1);
}

TStockPanel::TStockPanel(const TStockControls& controls, TStockPanelStyle style)
    : controls_(controls), style_(std::move(style))
{
}

char TStockPanel::SessionCode() const
{
    const std::string code = SelectedListCode(controls_.Session, false);
    return code.empty() ? 0 : code[0];
}

bool TStockPanel::OddLotSession() const
{
    const char code = SessionCode();
    return code == 'D' || code == 'L';
}

void TStockPanel::PaintPriceButtons(bool live, const TPriceMarks& marks, const std::string& oddLotMark)
{
    TSpeedButton* const buttons[4] = {controls_.LimitUp, controls_.Last, controls_.LimitDown, controls_.Market};
    // All four buttons are looked at before any is changed, so a window lacking one is left as it
    // was.
    for (TSpeedButton* button : buttons) {
        if (!button)
            return;
    }
    const bool oddLots = live && controls_.Session && Contains(controls_.Session->Text(), oddLotMark);
    const QColor faces[4] = {live ? LimitUpFace : GreyFace, live ? LastFace : GreyFace, live ? LimitDownFace : GreyFace,
                             live && !oddLots ? MarketFace : GreyFace};
    const std::string* texts[4] = {&marks.LimitUp, &marks.Last, &marks.LimitDown, &marks.Market};
    const int height = controls_.Quantity ? controls_.Quantity->Height() : buttons[0]->Height();
    // Heights go first, in a loop of their own, because a glyph below may be sized from another
    // button; in one loop it could take that button's old height.
    for (TSpeedButton* button : buttons)
        button->SetHeight(height);
    for (int i = 0; i < 4; ++i) {
        const TSpeedButton* sized = style_.GlyphSizeOf[i] ? style_.GlyphSizeOf[i] : buttons[i];
        PaintPriceGlyph(buttons[i], sized->size(), *texts[i], faces[i]);
    }
}

// resolve_ runs before the tag is read, so a symbol it puts there already counts. The window's own
// quote source wins over the lookup under any sub-exchange.
records::TQuoteSymbolRecord* TStockPanel::CurrentQuote()
{
    if (resolve_)
        resolve_();
    if (!controls_.Symbol || controls_.Symbol->Tag() == 0)
        return nullptr;
    return quote_ ? quote_() : AnySubExchangeQuote(reinterpret_cast<records::SymbolRecord*>(controls_.Symbol->Tag()));
}

void TStockPanel::FocusPrice()
{
    TEdit* price = controls_.Price;
    // Qt's isVisible and isEnabled also depend on the parent widgets, so FocusOnlyWhenShown asks
    // for no focus on a hidden page.
    const bool focusable =
        style_.FocusOnlyWhenShown ? price->isVisible() && price->isEnabled() : price->Visible() && price->Enabled();
    if (focusable)
        price->SetFocus();
}

bool TStockPanel::PutLimitWord(const std::string& word)
{
    if (!controls_.Session || !controls_.Price || Contains(controls_.Session->Text(), style_.FixedMark))
        return false;
    if (!CurrentQuote())
        return false;
    controls_.Price->SetText(word);
    if (style_.FocusAfterLimitWord)
        FocusPrice();
    return true;
}

bool TStockPanel::PutLastPrice()
{
    if (!controls_.Price || SessionCode() == 'F')
        return false;
    if (resolve_)
        resolve_();
    if (!controls_.Symbol || controls_.Symbol->Tag() == 0)
        return false;
    records::TQuoteSymbolRecord* quote =
        quote_ ? quote_() : AnySubExchangeQuote(reinterpret_cast<records::SymbolRecord*>(controls_.Symbol->Tag()));
    if (!quote && style_.LastNeedsQuote)
        return false;
    TSymbol current(quote);
    // An odd-lot session prices from the round-lot symbol.
    if (OddLotSession()) {
        // From here current reads the round-lot record. Without one, a style that needs a quote
        // gives up, and the other takes the odd-lot symbol's own last price.
        if (records::TQuoteSymbolRecord* base = current.GetBaseSymbolRecord())
            current.Attach(base);
        else if (style_.LastNeedsQuote)
            return false;
    }
    controls_.Price->SetText(plat::Cp950ToUtf8(current.GetText(fields::LAST).bytes));
    FocusPrice();
    return true;
}

void TStockPanel::ComboBox004KeyUp(TComponent*, WORD&, TShiftState)
{
    TComboBox* symbol = controls_.Symbol;
    if (!symbol)
        return;
    const QLineEdit* edit = symbol->lineEdit();
    // The clearing call stands last so that it isn't made while text is selected; when it returns
    // true the symbol is forgotten along with the hints.
    if ((!edit || !edit->hasSelectedText()) && clearHints_ && clearHints_(false))
        symbol->SetTag(0);
}

void TStockPanel::ComboBox003DrawItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect,
                                      unsigned state) const
{
    static const QColor dayTradeBack(128, 255, 128);
    auto* combo = dynamic_cast<TComboBox*>(sender);
    if (!combo || index < 0)
        return;
    const auto* row = static_cast<const TOpenCloseRow*>(combo->ItemObject(index));
    PaintListRow(combo, canvas, index, rect, state, row && row->Code[0] == '7' ? &dayTradeBack : nullptr);
}

void TStockPanel::ComboBox005DrawItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect,
                                      unsigned state) const
{
    static const QColor timeInForceBack(255, 255, 128);
    auto* combo = dynamic_cast<TComboBox*>(sender);
    if (!combo || index < 0)
        return;
    // Rows 1 and 2 are IOC and FOK, in the order that TimeInForce uses.
    const bool timeInForce = index == 1 || index == 2;
    if (!style_.ConditionRowsFitFont) {
        PaintListRow(combo, canvas, index, rect, state, timeInForce ? &timeInForceBack : nullptr);
        return;
    }
    const bool selected = (state & odSelected) != 0;
    if (!selected && timeInForce)
        canvas.fillRect(rect, timeInForceBack);
    // Characters as tall as the row, at most the list's own size: the line fits the row.
    QFont font = combo->font();
    // Starts at the smaller of row height and font size and goes down until a line fits, but not
    // under 7 pixels; a start at 6 or less leaves the font as it is. QFontInfo gives the real
    // pixel size, where QFont has -1 for a font set in points.
    for (int size = std::min(rect.height(), QFontInfo(font).pixelSize()); size > 6; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() <= rect.height())
            break;
    }
    canvas.setFont(font);
    canvas.setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
    // Only the clip is undone by restore; the font and pen were set before and stay on the canvas.
    canvas.save();
    canvas.setClipRect(rect);
    canvas.drawText(rect, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(combo->ItemText(index)));
    canvas.restore();
}

bool TStockPanel::PutMarketWord()
{
    if (!controls_.Session || !controls_.Price)
        return false;
    const std::string session = controls_.Session->Text();
    // This rule asks only for the regular session's mark: no symbol is needed and the focus stays
    // put. Under the other rule an odd-lot session empties the price and still returns true, and
    // the market word needs a symbol.
    if (style_.MarketRule == TMarketButtonRule::RegularSessionOnly) {
        if (!Contains(session, style_.RegularMark))
            return false;
        controls_.Price->SetText(MarketWord);
        return true;
    }
    if (Contains(session, style_.FixedMark))
        return false;
    if (Contains(session, style_.OddLotMark))
        controls_.Price->Clear();
    else if (controls_.Symbol && controls_.Symbol->Tag() != 0)
        controls_.Price->SetText(MarketWord);
    else
        return false;
    FocusPrice();
    return true;
}

void TStockPanel::FillTradeTypes(records::AccountPairRecord* pair, const TTradeTypeRule& rule,
                                 std::int32_t& dayTradeMode)
{
    TComboBox* methods = controls_.TradeType;
    if (!methods)
        return;
    // The choice is kept by name because Clear drops it and the list may come back different. 融資
    // chosen before an odd-lot session isn't in the new list, so row 0 is taken.
    const std::string remembered = methods->Text();
    methods->Clear();
    TTradeTypeRows& rows = TradeTypeRows();
    TOpenCloseRow* table = rule.Agency ? rows.Agency : rows.Plain;
    const bool oddLots = OddLotSession();
    for (int i = 0; table[i].Code[0] != '\0'; ++i)
        if (!oddLots || std::strcmp(table[i].Code, "0") == 0)
            methods->AddItem(table[i].Name, &table[i]);
    // dayTradeMode is written only on this path; without an account pair, or in odd lots without
    // the rule, the caller's value stays.
    if (pair && (!oddLots || rule.OddLotDayTrade)) {
        dayTradeMode = rule.DayTrade;
        // The account's authority bit 0x8000 lifts a configured 0 to 1 and so adds the day-trade
        // sell row; a configured 1 or 2 isn't touched.
        if (dayTradeMode == 0 && (TOrderAcct(TAcctPair(pair).GetOrderAccountRecord()).GetAuthority() & 0x8000u))
            dayTradeMode = 1;
        if (dayTradeMode == 1)
            methods->AddItem(rows.DayTradeSell.Name, &rows.DayTradeSell);
        else if (dayTradeMode == 2)
            methods->AddItem(rows.DayTrade.Name, &rows.DayTrade);
    }
    const int index = methods->IndexOf(remembered);
    methods->SetItemIndex(index >= 0 ? index : 0);
}

// A snapshot of the entries that checks nothing: a missing control leaves its default, and Symbol
// is the tag's pointer, not a copy of the record.
TStockOrderDraft TStockPanel::Draft() const
{
    TStockOrderDraft draft;
    draft.Session = SelectedListCode(controls_.Session, false);
    draft.TradeType = SelectedListCode(controls_.TradeType, style_.TradeTypeFromText);
    if (controls_.Symbol) {
        draft.Symbol = reinterpret_cast<records::SymbolRecord*>(controls_.Symbol->Tag());
        draft.SymbolText = controls_.Symbol->Text();
    }
    if (controls_.Quantity)
        draft.Quantity = controls_.Quantity->Text();
    if (controls_.Price)
        draft.Price = controls_.Price->Text();
    draft.Condition = controls_.Condition ? controls_.Condition->ItemIndex() : -1;
    return draft;
}

bool TStockPanel::OrderPrice(records::SymbolRecord* symbol, char market, TOrderPrice& price) const
{
    return TicketPrice(symbol, market, true, controls_.Price, price);
}

bool TStockPanel::CheckQuantity(TComposeWindow& window, std::string& text) const
{
    TEdit* edit = controls_.Quantity;
    if (!edit)
        return false;
    const std::string code = SelectedListCode(controls_.Session, false);
    const char letter = code.empty() ? 'C' : code[0];
    const std::string key(1, letter == 'L' && style_.OddLotLimitOfAfterClose ? 'D' : letter);
    const std::string limitText = window.SetupValues(1, key.c_str());
    // Order puts the trading unit into this tag just before the call; with an earlier symbol's
    // unit the shares would come out wrong.
    const std::intptr_t unit = edit->Tag();
    const TStockQuantityLimit limit = StockQuantityLimit(std::string(1, letter), limitText, unit);
    const long quantity = EditNumber(edit, -1);
    // The limit is held against the number as typed, and only then is it turned into shares: 3
    // lots of 1000 are sent as "3000", 3 odd-lot shares as "3".
    if (quantity < 1 || quantity > limit.Limit)
        return RefuseQuantity(window, edit, limit.Limit, 30184, true);
    text = std::to_string(StockOrderQuantity(quantity, limit, unit));
    return true;
}

namespace {

// The price words a typed stock price may be instead of a number.
const char* const StockPriceWords[] = {"市價", "漲停", "平盤", "跌停", "範圍市價", "定盤價", "零股價", "競價"};

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

bool TStockPanel::CheckTypedPrice(TComposeWindow& window) const
{
    TEdit* edit = controls_.Price;
    const std::string typed = edit->Text();
    const std::string word = Trimmed(typed);
    const std::string caption = "下單訊息 - 價位錯誤 (輸入價位：" + typed + ")";
    char* end = nullptr;
    errno = 0;
    const double value = word.empty() ? 0 : std::strtod(word.c_str(), &end);
    // strtod must have used up the whole text, so "12.5" is a number and "12.5x" is not. An empty
    // price is neither a number nor a known word and gets the format message.
    const bool number = !word.empty() && errno == 0 && end && *end == '\0';
    if (!number) {
        for (const char* known : StockPriceWords)
            if (word == known)
                return true;
        window.ShowBox("價位數值格式錯誤！", caption, MB_OK, false);
        edit->SetFocus();
        return false;
    }
    if (value <= 0) {
        window.ShowBox("價位數值需大於0！", caption, MB_OK, false);
        edit->SetFocus();
        return false;
    }
    return true;
}

// Fills r step by step, so a false result leaves it partly filled and the caller must not send it.
bool TStockPanel::Order(TComposeWindow& window, const TStockOrderInputs& inputs, records::TOrderInfoRecord& r) const
{
    const TStockOrderDraft entries = Draft();
    const std::string& mode = entries.Session;
    if (!PutStockHead(window, inputs, mode, r))
        return false;
    const char letter = mode.empty() ? 0 : mode[0];
    std::string text;
    // Read from the tag after PutStockHead and not from the draft taken before it, so a change
    // made in between counts.
    auto* symbol = reinterpret_cast<records::SymbolRecord*>(controls_.Symbol->Tag());
    if (!symbol && style_.RefuseWithoutSymbol) {
        window.ShowBox("轉換下單商品失敗!", "下單訊息(M) - 無法下單", MB_OK, false);
        return false;
    }
    r.OrderSymbol = symbol;
    // Without a trading unit of its own a symbol trades in lots of 1000: a unit of 0 would send 0 shares.
    const std::intptr_t unit = symbol ? TOrdSym(symbol).GetTradeUnit() : 0;
    controls_.Quantity->SetTag(unit > 0 ? unit : 1000);
    if (!CheckQuantity(window, text) || !Put(window, r.Quantity, text, kFieldQuantity))
        return false;
    if (style_.PriceWordsChecked && !CheckTypedPrice(window))
        return false;
    TOrderPrice price;
    if (!OrderPrice(symbol, letter, price))
        return false;
    // Where CheckTypedPrice is on it has already refused a typed 0, so there this code comes from
    // how OrderPrice codes another entry.
    if (style_.ZeroAsReference && price.Code == "0")
        price.Code = plat::Utf8ToCp950("平盤");
    if (!Put(window, r.Price, price.Code, kFieldPrice))
        return false;
    if (inputs.AmountWithinLimit && !inputs.AmountWithinLimit())
        return false;
    if (!Put(window, r.TradeType, entries.TradeType, kFieldTradeType))
        return false;
    // ROD stands for each session unless the regular one overwrites it below with the chosen
    // condition.
    Put(window, r.TimeInForce, "ROD", kFieldTimeInForce);
    const bool market = records::FieldString(r.Price) == "S0";
    Put(window, r.PriceType, market && (letter == 'C' || style_.MarketTypeInEverySession) ? "MKT" : "LMT",
        kFieldPriceType);
    // A symbol on sub-exchange 4 stays at ROD unless the style says otherwise; an order without a
    // symbol takes the chosen condition.
    if (letter == 'C' && (style_.ConditionOnEverySubExchange || !symbol || TOrdSym(symbol).GetKey().sexc != 4))
        Put(window, r.TimeInForce, entries.TimeInForce(), kFieldTimeInForce);

    // Null when the binding is missing or finds none, and both checks below then let the order
    // pass.
    const auto exchangeOf = [&](char session) -> records::ExchangeInfoRecord* {
        if (style_.ExchangeOfSymbol)
            return bookkeep::GetOrdExchangeEx ? bookkeep::GetOrdExchangeEx(session, symbol) : nullptr;
        return bookkeep::GetOrdExchange ? bookkeep::GetOrdExchange(session, nullptr) : nullptr;
    };
    // Outside continuous trading the regular session's IOC, FOK and market orders are asked about.
    const auto sessionQuestions = [&] {
        if (letter != 'C')
            return true;
        records::ExchangeInfoRecord* exchange = exchangeOf('C');
        if (!exchange || TOrderExch(exchange).GetSessionState() == 1)
            return true;
        const UINT flags = MB_OKCANCEL | style_.SessionQuestionIcon;
        const std::string condition = records::FieldString(r.TimeInForce);
        if ((condition == "IOC" || condition == "FOK") &&
            window.AskAlone(
                "非逐筆交易時間，不提供 IOC、FOK 條件委託。\n\n按\"確定\"繼續下單，按\"取消\"修改條件委託。",
                "下單訊息 - 證券商品委託條件檢查", flags) != IDOK) {
            // IOC and FOK can only come from the condition box, so it exists here.
            controls_.Condition->SetFocus();
            return false;
        }
        if (market &&
            window.AskAlone("非逐筆交易時間，不提供市價委託。\n\n按\"確定\"繼續下單，按\"取消\"修改價格。",
                            "下單訊息 - 證券商品市價委託", flags) != IDOK) {
            controls_.Price->Clear();
            controls_.Price->SetFocus();
            return false;
        }
        return true;
    };
    // A new listing has no daily limit: the data store's price warnings stand in for it.
    const auto newListing = [&] {
        if (letter == 'F')
            return true;
        // D and L are looked up under their own letter, any other session, even an empty one,
        // under C; F has already returned.
        records::ExchangeInfoRecord* exchange = exchangeOf(letter == 'D' || letter == 'L' ? letter : 'C');
        if (!exchange || !bookkeep::IsInitialPublicOffering || !bookkeep::IsInitialPublicOffering(symbol))
            return true;
        if (style_.NewListingFirst) {
            // Trimmed as in CheckTypedPrice, so blanks around the word don't hide it.
            const std::string typed = Trimmed(controls_.Price->Text());
            if (typed == "漲停" || typed == "跌停") {
                window.ShowBox("無漲跌幅商品，不得以漲跌停價進行委託！", "下單訊息 - 價位錯誤", MB_OK, false);
                return false;
            }
        }
        return PriceWarning(window, exchange, symbol, controls_.Price, r.WarningCode);
    };
    // The && stops at the first refusal, so the user sees no second dialog after backing out of
    // one.
    if (style_.NewListingFirst)
        return newListing() && sessionQuestions();
    return sessionQuestions() && newListing();
}

} // namespace orderpanels
