// TOrderMsgReceiver: the checks of a price typed into an order window's edit. Each export reads
// its edit, asks the price rule of common/orders and answers the verdict: the code written out,
// the rule's message box, the edit cleared or given the caret. The edit's text is UTF-8; the price
// code written out is in the order server's code page (keyword codes and numbers are ASCII).
#include "order/bookkeep/frameexports.h"
#include "order/bookkeep/ordermsgreceiver.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/pricerule.h"
#include "common/orders/pricetexts.h"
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
std::int32_t Answer(const orders::TPriceCheck& check, QLineEdit* edit, char* code, char* priceType, Box box,
                    QLineEdit* numeratorEdit = nullptr)
{
    switch (check.Verdict) {
    case orders::TPriceVerdict::Accepted:
        break;
    case orders::TPriceVerdict::Ask:
        if (box(check.Message, check.Caption, MB_OKCANCEL | MB_ICONQUESTION, false) == IDCANCEL) {
            ClearEdit(numeratorEdit, false);
            ClearEdit(edit, true);
            return 0;
        }
        break;
    case orders::TPriceVerdict::Refused: {
        if (!check.Code.empty())
            Put(code, check.Code);
        if (!check.Silent)
            box(check.Message, check.Caption, MB_OK | MB_ICONERROR, check.Guarded);
        QLineEdit* field = check.Field == orders::TPriceField::Numerator ? numeratorEdit : edit;
        if (check.ClearText)
            ClearEdit(field, check.FocusText);
        else if (check.FocusText && field)
            field->setFocus();
        return 0;
    }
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
    Put(priceType, kPriceTypeLMT);
    orders::TPriceRequest request;
    request.Text = EditText(integerEdit);
    request.SecondTexts = EditTag(integerEdit) == 5;
    request.Texts = [this](int id) { return TextById(id); };
    request.MarketKinds = [this, orderSymbol](const std::string& kind) {
        return HasTrustMode(GetIntFutExch(orderSymbol), kind.c_str());
    };
    // A fraction price where the symbol has a denominator, its numerator edit shows and the price
    // is not shifted.
    if (symbol.GetDenominator() != 0 && numeratorEdit && !numeratorEdit->isHidden() &&
        symbol.GetFractionShift() == 0) {
        const TFractionString& f = symbol.GetFractionString();
        orders::TPriceRequest::TFraction fraction;
        fraction.Denominator = symbol.GetDenominator();
        fraction.NumeratorDigits = f.NumeratorDP();
        fraction.Width = f.DecimalPoint();
        fraction.Numerator = EditText(numeratorEdit);
        const std::intptr_t integerTag = EditTag(integerEdit);
        const std::intptr_t numeratorTag = EditTag(numeratorEdit);
        fraction.IntegerAnswered = integerTag == 3 || integerTag == 4;
        fraction.NumeratorAnswered = numeratorTag == 1 || numeratorTag == 2;
        request.Fraction = fraction;
    }
    request.Spread = symbol.GetContractMonthText().bytes.find('-') != std::string::npos;
    std::optional<TTickBeat> tick;
    std::optional<TickTable> ticks;
    if (records::TTickBeatEntry* entry = symbol.GetTickBeatRecord()) {
        tick.emplace(entry);
        ticks.emplace(*tick);
        request.Ticks = &*ticks;
    }
    request.Range = [this, exchange, orderSymbol](double price) { return RangeMessage(exchange, orderSymbol, price); };
    return Answer(
        orders::CheckForeignPrice(request), integerEdit, code, priceType,
        [this](const std::string& text, const std::string& caption, UINT flags, bool guarded) {
            return ShowPriceBox(text, caption, flags, guarded);
        },
        numeratorEdit);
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
