// TOrderMsgReceiver: the checks of a price typed into an order window's edit. The edit's text is
// UTF-8; the price code written out is in the order server's code page (keyword codes and
// numbers are ASCII). Language texts are filled by the checked Format, never used as printf
// formats.
#include "order/bookkeep/frameexports.h"
#include "order/bookkeep/ordermsgreceiver.h"
#include "common/orders/pricetexts.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/pricerule.h"
#include "common/quotes/tickbeat.h"
#include "common/records/orderrecords.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/messagebox.h"

#include <QtCore/QVariant>
#include <QtWidgets/QLineEdit>

#include <cmath>
#include <optional>

namespace {

constexpr std::int32_t kNoInteger = -9999;

std::string EditText(const QLineEdit* edit)
{
    return edit ? edit->text().toStdString() : std::string();
}

std::intptr_t EditTag(const QLineEdit* edit)
{
    return edit ? static_cast<std::intptr_t>(edit->property("Tag").toLongLong()) : 0;
}

void ClearEdit(QLineEdit* edit, bool focus)
{
    if (!edit)
        return;
    edit->clear();
    if (focus)
        edit->setFocus();
}

void Put(char* buffer, const std::string& text)
{
    if (buffer)
        CopyOutText(text, buffer);
}

// The accepted number as the order code carries it: the shortest decimal text, and for a small
// non-zero number at most eight decimals, never with an exponent.
std::string Reformatted(double value)
{
    if (value == 0 || std::fabs(value) >= 0.05)
        return PlainNumberText(value);
    return FormatFloat("0.########", value);
}

// The number rule shared by the family: a number that does not begin with "+".
std::optional<double> ReadNumber(const std::string& text)
{
    if (text.empty() || text[0] == '+')
        return std::nullopt;
    return PriceValue(text);
}

// The tick messages of a typed price, numbered from counter.
std::string TickMessages(const TTickBeat& tick, double price, int& counter, bool onlyOffTick)
{
    const int d = tick.GetDecimalPoint();
    double low = 0, high = 0, size = 0;
    // A price beyond the table is answered with the end band; these messages name only the band
    // that holds the price.
    const bool band = tick.FindBand(low, high, 0, size, price) && low <= price && price < high;
    if (tick.IsOnTick(price)) {
        if (!onlyOffTick && band && (price < low || price > high))
            return Format("%d. 價格範圍錯誤：價格範圍(%.*f ~ %.*f)，跳動檔數(%.*f)\n\n", ++counter, d, low, d, high, d,
                          size);
        return {};
    }
    if (band)
        return Format("%d. 價格檔數錯誤：價格範圍(%.*f ~ %.*f)，跳動檔數(%.*f)\n\n", ++counter, d, low, d, high, d,
                      size);
    return onlyOffTick ? Format("%d. 價格檔數錯誤！\n\n", ++counter) : Format("%d. 檔數錯誤！\n\n", ++counter);
}

const std::string kConfirmTail = orders::kPriceConfirmTail;

// A symbol's tick table as the price rule reads it.
class TickTable final : public orders::TPriceTicks {
public:
    explicit TickTable(const TTickBeat& tick) : tick_(tick) { }
    int DecimalPoint() const override { return tick_.GetDecimalPoint(); }
    bool IsOnTick(double price) const override { return tick_.IsOnTick(price); }
    bool Band(double price, double& low, double& high, double& size) const override
    {
        return tick_.FindBand(low, high, 0, size, price);
    }
    double Nearest(double price) const override { return tick_.OffsetTicks(price, TTickBeat::AlignNearest, 0); }

private:
    const TTickBeat& tick_;
};

records::TTickBeatEntry* FoundTickBeat(const TOrdSym& symbol)
{
    if (!symbol.Record() || !brokerlink::FindTickBeat)
        return nullptr;
    return brokerlink::FindTickBeat(static_cast<std::int16_t>(symbol.GetKey().exc), symbol.GetTickTableId(),
                                    static_cast<std::int32_t>(symbol.GetPriceDate()));
}

// Answers a price rule's verdict as the edit-reading exports do: the code (and price type) written
// out, the rule's message shown through box (text, caption, flags, guarded), the edit cleared or
// given the caret as the rule says.
template <typename Box>
std::int32_t Answer(const orders::TPriceCheck& check, QLineEdit* edit, char* code, char* priceType, Box box)
{
    switch (check.Verdict) {
    case orders::TPriceVerdict::Accepted:
        break;
    case orders::TPriceVerdict::Ask:
        if (box(check.Message, check.Caption, MB_OKCANCEL | MB_ICONQUESTION, false) == IDCANCEL) {
            ClearEdit(edit, true);
            return 0;
        }
        break;
    case orders::TPriceVerdict::Refused:
        if (!check.Code.empty())
            Put(code, check.Code);
        box(check.Message, check.Caption, MB_OK | MB_ICONERROR, check.Guarded);
        if (check.ClearText)
            ClearEdit(edit, true);
        else if (check.FocusText && edit)
            edit->setFocus();
        return 0;
    }
    Put(code, check.Code);
    Put(priceType, check.PriceType);
    return 1;
}

} // namespace

std::int32_t TOrderMsgReceiver::FormatPriceStringFA(records::SymbolRecord* orderSymbol, BYTE market,
                                                    std::int32_t skipChecks, QLineEdit* edit, char* code,
                                                    char* priceType)
{
    if (!edit || !code || !priceType)
        return 0;
    Put(priceType, kPriceTypeLMT);
    orders::TPriceRequest request;
    request.Text = EditText(edit);
    request.SkipChecks = skipChecks != 0;
    request.SecondTexts = EditTag(edit) == 5;
    request.Texts = [this](int id) { return TextById(id); };
    const TOrdSym symbol(orderSymbol);
    std::optional<TTickBeat> tick;
    std::optional<TickTable> ticks;
    if (records::TTickBeatEntry* entry = FoundTickBeat(symbol)) {
        tick.emplace(entry);
        ticks.emplace(*tick);
        request.Ticks = &*ticks;
    }
    request.Range = [this, market, orderSymbol](double price) {
        return RangeMessage(GetOrdExchangeEx(static_cast<char>(market), orderSymbol), orderSymbol, price);
    };
    return Answer(orders::CheckDerivativePrice(request), edit, code, priceType,
                  [this](const std::string& text, const std::string& caption, UINT flags, bool guarded) {
                      return ShowPriceBox(text, caption, flags, guarded);
                  });
}

std::int32_t TOrderMsgReceiver::FormatPriceStringFB(records::SymbolRecord* orderSymbol,
                                                    records::ExchangeInfoRecord* exchange, QLineEdit* integerEdit,
                                                    char* code, char* priceType, QLineEdit* numeratorEdit)
{
    if (!integerEdit || !code)
        return 0;
    const TOrdSym symbol(orderSymbol);
    const std::string t0 = TrimLeft(EditText(integerEdit));
    const std::string name = plat::Utf8ToCp950(t0);
    Put(priceType, kPriceTypeLMT);
    auto refuse = [&](QLineEdit* box, bool guarded, bool focus) {
        const bool minor = EditTag(box) == 5;
        ShowPriceBox(TextById(minor ? 32257 : 30175),
                     FillText(TextById(minor ? 20284 : 20031), {TrimLeft(EditText(box))}), MB_OK | MB_ICONERROR,
                     guarded);
        ClearEdit(box, focus);
        return 0;
    };

    // Keywords: the market kinds only where the symbol's exchange category offers them.
    const TPriceKeyword* rows = PriceKeywords();
    for (int i = 0; rows[i].Code[0]; ++i) {
        if (name == rows[i].Name) {
            if (i == KeywordMarketBlank)
                continue;
            if (i == KeywordMarket || i == KeywordRangeMarket) {
                if (HasTrustMode(GetIntFutExch(orderSymbol), rows[i].Code)) {
                    Put(code, rows[i].Code);
                    Put(priceType, kPriceTypeMKT);
                    return 1;
                }
                continue;
            }
            if (i == KeywordLimitUp || i == KeywordLimitDown)
                break;
            Put(code, rows[i].Code);
            return 1;
        }
        if (t0 == rows[i].Code && (i == KeywordLimitUp || i == KeywordLimitDown))
            return refuse(integerEdit, false, false);
    }

    const bool fractionMode =
        symbol.GetDenominator() != 0 && numeratorEdit && !numeratorEdit->isHidden() && symbol.GetFractionShift() == 0;
    std::string t = t0;
    std::string caption;
    if (fractionMode) {
        std::int32_t integer = 0;
        if (!TryStrToInt(t0, integer) || integer == kNoInteger) {
            const std::intptr_t tag = EditTag(integerEdit);
            if (tag == 3 || tag == 4)
                ShowPriceBox(TextById(30175), FillText(TextById(20031), {t0}), MB_OK | MB_ICONERROR, true);
            ClearEdit(integerEdit, false);
            return 0;
        }
        const std::string numeratorText = TrimLeft(EditText(numeratorEdit));
        const auto numerator = PriceValue(numeratorText);
        if (!numerator) {
            const std::intptr_t tag = EditTag(numeratorEdit);
            if (tag == 1 || tag == 2)
                ShowPriceBox(TextById(30175), FillText(TextById(20031), {numeratorText}), MB_OK | MB_ICONERROR, true);
            ClearEdit(numeratorEdit, true);
            return 0;
        }
        const int denominator = symbol.GetDenominator();
        const TFractionString& f = symbol.GetFractionString();
        t = BindNatureText(f.NumeratorDP(), f.DecimalPoint(), integer, *numerator);
        caption = FillText(TextById(20285), {t0, numeratorText, denominator});
        if (*numerator >= denominator || *numerator < 0) {
            ShowPriceBox(FillText(TextById(*numerator < 0 ? 20411 : 20410), {denominator}), caption,
                         MB_OK | MB_ICONERROR, true);
            return 0;
        }
    } else {
        caption = FillText(TextById(20286), {t});
        if (symbol.GetDenominator() == 0 && !PriceValue(t))
            return refuse(integerEdit, true, true);
    }

    const auto value = ReadNumber(t);
    if (!value)
        return refuse(integerEdit, true, true);
    const bool spread = symbol.GetContractMonthText().bytes.find('-') != std::string::npos;
    if (*value <= 0 && !spread) {
        ShowPriceBox(FillText(TextById(20408), {PlainNumberText(*value)}), FillText(TextById(20031), {t}),
                     MB_OK | MB_ICONERROR, false);
        integerEdit->setFocus();
        return 0;
    }
    // Without a tick entry nothing more is checked; the code still carries the accepted price.
    const std::string accepted = fractionMode ? t : Reformatted(*value);
    records::TTickBeatEntry* entry = symbol.GetTickBeatRecord();
    if (!entry) {
        Put(code, " " + accepted);
        return 1;
    }
    std::string messages;
    int counter = 0;
    messages += TickMessages(TTickBeat(entry), *value, counter, false);
    const std::string range = RangeMessage(exchange, orderSymbol, *value);
    if (!range.empty())
        messages += Format("%d. ", ++counter) + range;
    if (!messages.empty() &&
        ShowPriceBox(messages + kConfirmTail, caption, MB_OKCANCEL | MB_ICONQUESTION, false) == IDCANCEL) {
        ClearEdit(numeratorEdit, false);
        ClearEdit(integerEdit, true);
        return 0;
    }
    Put(code, " " + accepted);
    return 1;
}

std::int32_t TOrderMsgReceiver::FormatPriceStringFC(BYTE, records::SymbolRecord*, QLineEdit* edit, char* code,
                                                    char* priceType)
{
    if (!edit || !code)
        return 0;
    Put(priceType, kPriceTypeLMT);
    orders::TPriceRequest request;
    request.Text = EditText(edit);
    request.SecondTexts = EditTag(edit) == 5;
    request.Texts = [this](int id) { return TextById(id); };
    return Answer(orders::CheckPlainPrice(request), edit, code, priceType,
                  [this](const std::string& text, const std::string& caption, UINT flags, bool guarded) {
                      return ShowPriceBox(text, caption, flags, guarded);
                  });
}

std::int32_t TOrderMsgReceiver::FormatPriceStringTEx(records::SymbolRecord* orderSymbol, BYTE market, QLineEdit* edit,
                                                     char* code, BYTE limitKeywords)
{
    if (!edit || !code)
        return 0;
    orders::TPriceRequest request;
    request.Text = EditText(edit);
    request.Market = static_cast<char>(market);
    request.LimitKeywords = limitKeywords != 0;
    request.Texts = [this](int id) { return TextById(id); };
    const TOrdSym symbol(orderSymbol);
    std::optional<TTickBeat> tick;
    std::optional<TickTable> ticks;
    if (records::TTickBeatEntry* entry = FoundTickBeat(symbol)) {
        tick.emplace(entry);
        ticks.emplace(*tick);
        request.Ticks = &*ticks;
        if (cfgTypeCover_ && cfgTypeCover_->GetCheckUpDownLimit() && symbol.GetKey().sexc != 4 &&
            !IsInitialPublicOffering(orderSymbol)) {
            orders::TPriceLimits limits;
            AssignCeilFloor(orderSymbol, &limits.Ceiling, &limits.Floor,
                            GetOrdExchangeEx(static_cast<char>(market), orderSymbol));
            limits.SymbolName = plat::Cp950ToUtf8(symbol.GetName().bytes);
            request.Limits = limits;
        }
    }
    return Answer(orders::CheckTicketPrice(request), edit, code, nullptr,
                  [this](const std::string& text, const std::string& caption, UINT flags, bool guarded) {
                      return ShowPriceBox(text, caption, flags, guarded);
                  });
}
