// TOrderMsgReceiver: the checks of a price typed into an order window's edit. The requests give
// the price rule of common/orders what the store knows of a symbol (its tick table, limits, range
// and texts), for windows that read their own edits and call the rule; each edit-reading export
// is a thin wrapper over them: it reads its edit, asks the rule and answers the verdict (the code
// written out, the rule's message box, the edit cleared or given the caret). The edit's text is
// UTF-8; the price code written out is in the order server's code page (keyword codes and numbers
// are ASCII).
#include "order/bookkeep/frameexports.h"
#include "order/bookkeep/ordermsgreceiver.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/forms/priceedit.h"
#include "common/orders/pricerule.h"
#include "common/orders/pricetexts.h"
#include "common/quotes/tickbeat.h"
#include "common/records/orderrecords.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/messagebox.h"

#include <QtWidgets/QLineEdit>

#include <cmath>
#include <optional>

namespace {

void Put(char* buffer, const std::string& text)
{
    if (buffer)
        CopyOutText(text, buffer);
}

// A symbol's tick table as the price rule reads it; it keeps the table's entry it was made from.
class TickTable final : public orders::TPriceTicks {
public:
    explicit TickTable(records::TTickBeatEntry* entry) : tick_(entry) { }
    int DecimalPoint() const override { return tick_.GetDecimalPoint(); }
    bool IsOnTick(double price) const override { return tick_.IsOnTick(price); }
    bool Band(double price, double& low, double& high, double& size) const override
    {
        return tick_.FindBand(low, high, 0, size, price);
    }
    double Nearest(double price) const override { return tick_.OffsetTicks(price, TTickBeat::AlignNearest, 0); }

private:
    TTickBeat tick_;
};

void PutTicks(orders::TPriceRequest& request, records::TTickBeatEntry* entry)
{
    if (!entry)
        return;
    auto ticks = std::make_shared<const TickTable>(entry);
    request.Ticks = ticks.get();
    request.TicksOwner = std::move(ticks);
}

records::TTickBeatEntry* FoundTickBeat(const TOrdSym& symbol)
{
    if (!symbol.Record() || !brokerlink::FindTickBeat)
        return nullptr;
    return brokerlink::FindTickBeat(static_cast<std::int16_t>(symbol.GetKey().exc), symbol.GetTickTableId(),
                                    static_cast<std::int32_t>(symbol.GetPriceDate()));
}

// Answers a price rule's verdict as the edit-reading exports do: the code (and price type) written
// out, the rule's message shown through box, the edit cleared or given the caret as the rule says.
// A refusal that names a code still writes it out.
std::int32_t Answer(const orders::TPriceCheck& check, QLineEdit* edit, char* code, char* priceType,
                    const priceedit::TPriceBox& box, QLineEdit* numeratorEdit = nullptr)
{
    if (!priceedit::Answer(check, edit, box, numeratorEdit)) {
        if (check.Verdict == orders::TPriceVerdict::Refused && !check.Code.empty())
            Put(code, check.Code);
        return 0;
    }
    Put(code, check.Code);
    Put(priceType, check.PriceType);
    return 1;
}

} // namespace

bool TOrderMsgReceiver::DerivativePriceRequest(records::SymbolRecord* orderSymbol, BYTE market, std::int32_t skipChecks,
                                               orders::TPriceRequest* request)
{
    if (!request)
        return false;
    request->SkipChecks = skipChecks != 0;
    request->Texts = [this](int id) { return TextById(id); };
    PutTicks(*request, FoundTickBeat(TOrdSym(orderSymbol)));
    request->Range = [this, market, orderSymbol](double price) {
        return RangeMessage(GetOrdExchangeEx(static_cast<char>(market), orderSymbol), orderSymbol, price);
    };
    return true;
}

bool TOrderMsgReceiver::ForeignPriceRequest(records::SymbolRecord* orderSymbol, records::ExchangeInfoRecord* exchange,
                                            bool fractionShown, orders::TPriceRequest* request)
{
    if (!request)
        return false;
    const TOrdSym symbol(orderSymbol);
    request->Texts = [this](int id) { return TextById(id); };
    request->MarketKinds = [this, orderSymbol](const std::string& kind) {
        return HasTrustMode(GetIntFutExch(orderSymbol), kind.c_str());
    };
    // A fraction price where the symbol has a denominator, its numerator edit shows and the price
    // is not shifted.
    if (symbol.GetDenominator() != 0 && fractionShown && symbol.GetFractionShift() == 0) {
        const TFractionString& f = symbol.GetFractionString();
        orders::TPriceRequest::TFraction fraction;
        fraction.Denominator = symbol.GetDenominator();
        fraction.NumeratorDigits = f.NumeratorDP();
        fraction.Width = f.DecimalPoint();
        request->Fraction = fraction;
    }
    request->Spread = symbol.GetContractMonthText().bytes.find('-') != std::string::npos;
    PutTicks(*request, symbol.GetTickBeatRecord());
    request->Range = [this, exchange, orderSymbol](double price) { return RangeMessage(exchange, orderSymbol, price); };
    return true;
}

bool TOrderMsgReceiver::TicketPriceRequest(records::SymbolRecord* orderSymbol, BYTE market, BYTE limitKeywords,
                                           orders::TPriceRequest* request)
{
    if (!request)
        return false;
    request->Market = static_cast<char>(market);
    request->LimitKeywords = limitKeywords != 0;
    request->Texts = [this](int id) { return TextById(id); };
    const TOrdSym symbol(orderSymbol);
    records::TTickBeatEntry* entry = FoundTickBeat(symbol);
    PutTicks(*request, entry);
    if (entry && cfgTypeCover_ && cfgTypeCover_->GetCheckUpDownLimit() && symbol.GetKey().sexc != 4 &&
        !IsInitialPublicOffering(orderSymbol)) {
        orders::TPriceLimits limits;
        AssignCeilFloor(orderSymbol, &limits.Ceiling, &limits.Floor,
                        GetOrdExchangeEx(static_cast<char>(market), orderSymbol));
        limits.SymbolName = plat::Cp950ToUtf8(symbol.GetName().bytes);
        request->Limits = limits;
    }
    return true;
}

std::int32_t TOrderMsgReceiver::FormatPriceStringFA(records::SymbolRecord* orderSymbol, BYTE market,
                                                    std::int32_t skipChecks, QLineEdit* edit, char* code,
                                                    char* priceType)
{
    if (!edit || !code || !priceType)
        return 0;
    Put(priceType, kPriceTypeLMT);
    orders::TPriceRequest request;
    DerivativePriceRequest(orderSymbol, market, skipChecks, &request);
    priceedit::ReadEdits(request, edit);
    return Answer(orders::CheckDerivativePrice(request), edit, code, priceType, PriceBox());
}

std::int32_t TOrderMsgReceiver::FormatPriceStringFB(records::SymbolRecord* orderSymbol,
                                                    records::ExchangeInfoRecord* exchange, QLineEdit* integerEdit,
                                                    char* code, char* priceType, QLineEdit* numeratorEdit)
{
    if (!integerEdit || !code)
        return 0;
    Put(priceType, kPriceTypeLMT);
    orders::TPriceRequest request;
    ForeignPriceRequest(orderSymbol, exchange, numeratorEdit && !numeratorEdit->isHidden(), &request);
    priceedit::ReadEdits(request, integerEdit, numeratorEdit);
    return Answer(orders::CheckForeignPrice(request), integerEdit, code, priceType, PriceBox(), numeratorEdit);
}

std::int32_t TOrderMsgReceiver::FormatPriceStringFC(BYTE, records::SymbolRecord*, QLineEdit* edit, char* code,
                                                    char* priceType)
{
    if (!edit || !code)
        return 0;
    Put(priceType, kPriceTypeLMT);
    orders::TPriceRequest request;
    request.Texts = [this](int id) { return TextById(id); };
    priceedit::ReadEdits(request, edit);
    return Answer(orders::CheckPlainPrice(request), edit, code, priceType, PriceBox());
}

std::int32_t TOrderMsgReceiver::FormatPriceStringTEx(records::SymbolRecord* orderSymbol, BYTE market, QLineEdit* edit,
                                                     char* code, BYTE limitKeywords)
{
    if (!edit || !code)
        return 0;
    orders::TPriceRequest request;
    TicketPriceRequest(orderSymbol, market, limitKeywords, &request);
    request.Text = edit->text().toStdString();
    return Answer(orders::CheckTicketPrice(request), edit, code, nullptr, PriceBox());
}

priceedit::TPriceBox TOrderMsgReceiver::PriceBox()
{
    return [this](const std::string& text, const std::string& caption, UINT flags, bool guarded) {
        return ShowPriceBox(text, caption, flags, guarded);
    };
}
