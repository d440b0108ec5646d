// The rules of a price typed for an order: the typed text and what the symbol's tables say in,
// the order code the server takes out, or the reason the text is refused and the message that
// tells the trader so. They touch no widget: the order data store's edit-reading exports wrap
// them and show their messages.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orders {

// A symbol's tick table as the rule reads it.
class TPriceTicks {
public:
    virtual ~TPriceTicks() = default;
    virtual int DecimalPoint() const = 0;
    virtual bool IsOnTick(double price) const = 0;
    // The band that answers price (a price beyond the table gets the end band): its bounds and
    // tick size; false when the table has none.
    virtual bool Band(double price, double& low, double& high, double& tick) const = 0;
    // price put onto the nearest tick of its band.
    virtual double Nearest(double price) const = 0;
};

// The day's limit prices of a symbol whose orders are checked against them.
struct TPriceLimits {
    double Ceiling = 0;
    double Floor = 0;
    std::string SymbolName; // UTF-8
};

struct TPriceRequest {
    std::string Text; // as typed, UTF-8; leading blanks do not count
    char Market = 0; // the order's market letter ('C' takes the market keywords)
    bool LimitKeywords = false; // the limit-up and limit-down names are allowed
    const TPriceTicks* Ticks = nullptr; // null: the symbol has no tick table, nothing is checked
    // Keeps Ticks alive where the request's maker hands the request on (the order data store's
    // requests for a symbol).
    std::shared_ptr<const TPriceTicks> TicksOwner;
    std::optional<TPriceLimits> Limits; // set when the order is checked against the limits
    // The language texts by number (the refusals' texts and captions).
    std::function<std::string(int id)> Texts;
    // The derivatives' rule: no tick, range or confirmation step (a time spread's price).
    bool SkipChecks = false;
    // The derivatives' and the plain rule: a number is refused with the second edit's texts.
    bool SecondTexts = false;
    // The derivatives' and the foreign rule: the exchange's range message of a number, empty when
    // it is inside.
    std::function<std::string(double price)> Range;
    // The foreign rule: whether the symbol's exchange category takes the market kind of a code.
    std::function<bool(const std::string& code)> MarketKinds;
    // The foreign rule: the price is typed as an integer and a numerator of 1/Denominator.
    struct TFraction {
        int Denominator = 0;
        int NumeratorDigits = 0; // the decimals the numerator gives the price
        int Width = 0; // the width they are written with
        std::string Numerator; // as typed, UTF-8
        bool IntegerAnswered = false; // a bad integer is answered with a message
        bool NumeratorAnswered = false; // a bad numerator is answered with a message
    };
    std::optional<TFraction> Fraction;
    // The foreign rule: the symbol is a spread, whose price may be 0 or below.
    bool Spread = false;
};

// The edit a refusal is about.
enum class TPriceField { Price, Numerator };

enum class TPriceVerdict {
    Accepted, // Code is the order's price code
    Ask, // Code is the price code once the trader confirms Message; declined, the edit is cleared
    Refused, // Refusal says why; Message tells the trader
};

enum class TPriceRefusal {
    None,
    LimitKeyword, // a limit-up or limit-down name where they are not allowed
    NotNumber, // neither a keyword nor a number
    NotPositive, // a number of 0 or below
    LeadingPlus, // a number written with "+"
    BadNumerator, // a fraction's numerator below 0 or not below its denominator
};

struct TPriceCheck {
    TPriceVerdict Verdict = TPriceVerdict::Refused;
    TPriceRefusal Refusal = TPriceRefusal::None;
    // The order code (" 12.5", "S0", a keyword's code); a limit keyword the ticket rule refuses
    // gives its name in the order server's code page, as the order code field shows it.
    std::string Code;
    std::string PriceType = "LMT"; // the derivatives' and the plain rule: LMT, MKT or MTL
    std::optional<double> Price; // the number typed, when it is one
    std::string Message; // UTF-8; empty when accepted without a question
    std::string Caption;
    TPriceField Field = TPriceField::Price;
    bool ClearText = false; // a refusal that clears the field's text
    bool FocusText = false; // a refusal that puts the caret on the field
    bool Silent = false; // a refusal that shows no message
    // The message is left out while another price message is up.
    bool Guarded = false;
};

// The text of a price for an order ticket of the given market: a keyword (market, limit-up, flat,
// ...) or a positive number; a number off its tick or beyond the day's limits is asked about.
TPriceCheck CheckTicketPrice(const TPriceRequest& request);

// The text of a futures or options price: the market keywords the order server takes, the
// other keywords but the limit names, or a positive number (put in its shortest form); unless
// the checks are skipped, a number off its tick or beyond the exchange's range is asked about.
TPriceCheck CheckDerivativePrice(const TPriceRequest& request);

// The text of a foreign futures price, typed as a decimal or as an integer and a numerator: the
// market keywords where the exchange category takes them, the other keywords but the limit names,
// or a number (above 0 unless a spread); a number off its tick or beyond the exchange's range is
// asked about.
TPriceCheck CheckForeignPrice(const TPriceRequest& request);

// The text of a price that goes on as typed: the market keywords or a number not written with
// "+"; nothing is asked.
TPriceCheck CheckPlainPrice(const TPriceRequest& request);

// The question's last line, after the list of what is wrong with the price.
extern const char* const kPriceConfirmTail;

} // namespace orders
