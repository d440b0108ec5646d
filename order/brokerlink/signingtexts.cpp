#include "order/brokerlink/signingtexts.h"

#include "order/brokerlink/orderfields.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace of = orderfields;

namespace {

const char* const PriceWords[9] = {" 0", "+0", "0", "-0", "T0", " 0a", " 0b", "S0", "M0"};

std::string Part(const std::string& text, int index)
{
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = text.find('_', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    const std::size_t end = text.find('_', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

char At(const std::string& s, std::size_t i)
{
    return i < s.size() ? s[i] : '\0';
}

std::string Strike(const std::string& symbol, const std::string& decimals)
{
    const int n = std::atoi(symbol.substr(3, 5).c_str());
    const int d = std::atoi(decimals.c_str()) - 1;
    char text[48];
    if (d < 0)
        std::snprintf(text, sizeof text, "%.0f", n * 10.0);
    else if (d == 0)
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(n));
    else {
        double v = n;
        for (int i = 0; i < d; ++i)
            v *= 0.1;
        std::snprintf(text, sizeof text, "%.*f", d, v);
    }
    return text;
}

std::string CallPut(char c)
{
    if (c >= 'A' && c <= 'L')
        return "1";
    if (c >= 'M' && c <= 'X')
        return "2";
    return "0";
}

std::string BuySell(char side, bool reversed)
{
    if (side == 'B')
        return reversed ? "2" : "1";
    if (side == 'S')
        return reversed ? "1" : "2";
    return "0";
}

// The price less its first character, trailing zeros after a point removed (and the point).
std::string PlainPrice(const std::string& price)
{
    std::string p = price.empty() ? price : price.substr(1);
    if (p.find('.') != std::string::npos) {
        while (!p.empty() && p.back() == '0')
            p.pop_back();
        if (!p.empty() && p.back() == '.')
            p.pop_back();
    }
    return p;
}

std::string SettlementDate(const std::string& months)
{
    const std::size_t dash = months.find('-');
    const std::string after = dash == std::string::npos ? months : months.substr(dash + 1);
    return after.size() > 5 ? after.substr(0, 6) : "0";
}

} // namespace

int PriceWordRow(const std::string& price)
{
    for (int i = 0; i < 9; ++i)
        if (price == PriceWords[i])
            return i;
    return 9;
}

namespace {

bool FieldLists(const of::TOrderFieldTable& t, const TSigningInput& in, TSigningTexts& out)
{
    char fn = t.First(of::sRequestFunction);
    const char cls = t.First(of::sProductClass);
    const std::string flag = t.Ref(of::sPriceChange);
    const bool priceChange = !flag.empty() && flag[0] == 'Y';
    const std::string sub = t.Ref(of::sSubExchange);
    const bool spreadSub = sub == "5" || sub == "7";
    std::vector<const char*> names;
    if (fn == 'I') {
        if (cls == 'C' || cls == 'D' || cls == 'L')
            names = {"type", "lino", "date", "comp", "sett", "mark", "symb", "orls", "orsh", "orpr", "orpt", "ortr"};
        else if (cls == 'F')
            names = {"type", "lino", "date", "comp", "sett", "mark", "symb", "orls", "orsh", "ortr"};
        else
            names = {"type", "lino", "date", "comp", "sett", "mark", "symb", "exdt", "stpr", "capu",
                     "losh", "seed", "sesp", "secp", "sels", "orsh", "orpr", "orpt", "ortr", "orcn"};
    } else if (fn == 'C' && priceChange) {
        names = {"type", "lino", "date", "orse", "comm", "comp", "sett", "orpr", "orpt", "orcn"};
    } else if (fn == 'C' && t.Ref(of::sQuantity) != "0") {
        names = {"type", "lino", "date", "orse", "comm", "comp", "sett", "orsh"};
    } else if (fn == 'D' || fn == 'C') {
        names = {"type", "lino", "date", "orse", "comm", "comp", "sett"};
        fn = 'D';
    } else {
        return false;
    }
    const bool pricing = fn == 'I' || (fn == 'C' && priceChange);
    const std::string price = t.Ref(of::sPrice);
    const int row = PriceWordRow(price);
    const std::string symbol = t.Ref(of::sSymbol);
    const std::string leg = t.Ref(of::sSecondLeg);
    const std::string months = t.Ref(of::sMonths);
    const char side = t.First(of::sSide);

    auto value = [&](const std::string& name) -> std::string {
        if (name == "type")
            return fn == 'I' ? "0" : fn == 'C' ? (priceChange ? "15" : "20") : "30";
        if (name == "lino") {
            switch (cls) {
            case 'C':
                return "0";
            case 'D':
            case 'L':
                return "20";
            case 'F':
                return "30";
            case 'O':
                return "2";
            case 'T':
                return "1";
            default:
                return "99";
            }
        }
        if (name == "date") {
            char text[24];
            const int d = in.tradeDate;
            std::snprintf(text, sizeof text, "%d/%02d/%02d", d / 10000 - 1911, d / 100 % 100, d % 100);
            return text;
        }
        if (name == "comp")
            return t.Empty(of::sText193) ? t.Ref(of::sBranch) : t.Ref(of::sText193);
        if (name == "sett")
            return t.Ref(of::sAccount);
        if (name == "mark") {
            if (cls == 'C' || cls == 'D' || cls == 'L')
                return sub == "1" ? "TAISDAQ" : sub == "4" ? "TAIEMG" : "TAIEX";
            if (cls == 'F')
                return sub == "1" ? "TAISDAQ" : "TAIEX";
            if (cls == 'O' || cls == 'T')
                return "TAIMEX";
            return "INTEX";
        }
        if (name == "symb") {
            if (cls == 'O') {
                std::string s = symbol.substr(0, 3);
                const std::string second = Part(leg, 1);
                if (!leg.empty() && second.size() == 10 && second.substr(0, 3) != s)
                    s += "|" + second.substr(0, 3);
                return s;
            }
            if (cls == 'T') {
                std::string c = t.Ref(of::sProductCode);
                if (c.size() < 2) {
                    const std::size_t cut = spreadSub ? 5 : 2;
                    c = symbol.size() > cut ? symbol.substr(0, symbol.size() - cut) : std::string();
                }
                std::string s = "FI" + c;
                const std::size_t w = months.find('W');
                const std::size_t dash = months.find('-');
                if (w != std::string::npos && w + 1 < months.size() && (!spreadSub || dash == 8))
                    s += months[w + 1];
                if (spreadSub) {
                    s += "|FI" + c;
                    if (w != std::string::npos && dash != std::string::npos && months.size() - dash - 1 == 8)
                        s += months.back();
                }
                return s;
            }
            return symbol;
        }
        if (name == "exdt")
            return months.size() < 6 ? "0" : months.substr(0, 6);
        if (name == "stpr")
            return cls == 'O' && symbol.size() > 3 ? Strike(symbol, t.Ref(of::sDecimals)) : "0";
        if (name == "capu")
            return cls == 'O' ? CallPut(At(symbol, 8)) : "0";
        if (name == "losh")
            return BuySell(side, cls == 'T' && in.spread == 1);
        if (name == "seed")
            return (cls == 'O' && !leg.empty()) || (cls == 'T' && spreadSub) ? SettlementDate(months) : "0";
        if (name == "sesp") {
            const std::string second = Part(leg, 1);
            return cls == 'O' && !leg.empty() && second.size() == 10 ? Strike(second, t.Ref(of::sDecimals)) : "0";
        }
        if (name == "secp") {
            const std::string second = Part(leg, 1);
            return cls == 'O' && !leg.empty() && second.size() == 10 ? CallPut(second[8]) : "0";
        }
        if (name == "sels") {
            if (cls == 'O' && !leg.empty())
                return BuySell(At(Part(leg, 2), 0), false);
            if (cls == 'T' && in.spread == 1)
                return BuySell(side, false);
            return "0";
        }
        if (name == "orsh")
            return fn == 'D' ? "0" : fn == 'C' ? t.Ref(of::sTotalQty) : t.Ref(of::sQuantity);
        if (name == "orpr") {
            if (pricing && (row <= 4 || row == 7 || row == 8))
                return {};
            return PlainPrice(price);
        }
        if (name == "orpt") {
            if (!pricing)
                return "0";
            switch (row) {
            case 0:
            case 7:
                return t.Ref(of::sPriceType) == "LMT" ? "0" : "10";
            case 1:
            case 8:
                return "1";
            case 2:
                return "21";
            case 3:
                return "2";
            case 4:
                return "15";
            default:
                return "0";
            }
        }
        if (name == "ortr") {
            const char tt = t.First(of::sTradeType);
            if (cls == 'C' || cls == 'D' || cls == 'F' || cls == 'L') {
                switch (tt) {
                case '1':
                case '3':
                    return "3";
                case '2':
                case '4':
                    return "4";
                case '7':
                    return "10";
                default:
                    return "0";
                }
            }
            if (cls == 'O' || cls == 'T') {
                if (t.First(of::sTag111) == 'Y')
                    return "4";
                return tt == '1' ? "1" : tt == '9' ? "2" : "0";
            }
            return "0";
        }
        if (name == "orcn") {
            const std::string tif = t.Ref(of::sTimeInForce);
            return tif == "FOK" ? "10" : tif == "IOC" ? "20" : "0";
        }
        if (name == "orse")
            return t.Ref(of::sOrderNo);
        if (name == "comm")
            return t.Ref(of::sSheetNo);
        if (name == "orls")
            return BuySell(side, false);
        return "0";
    };

    std::string nameText, valueText;
    for (const char* name : names) {
        const std::string v = value(name);
        if (std::strcmp(name, "comm") == 0 && t.Empty(of::sSheetNo))
            continue;
        if (std::strcmp(name, "orpr") == 0 && v.empty())
            continue;
        if (!nameText.empty())
            nameText += '|';
        nameText += name;
        if (v.empty())
            continue;
        if (!valueText.empty())
            valueText += ',';
        valueText += v;
    }
    out.names = nameText;
    out.text = valueText;
    std::string copy = valueText;
    for (char& c : copy) {
        if (in.newOrder && c == '|')
            c = '^';
    }
    for (char& c : copy)
        if (c == ',')
            c = '|';
    out.copy = copy;
    return true;
}

bool StockLine(const of::TOrderFieldTable& t, TSigningTexts& out)
{
    const char fn0 = t.First(of::sRequestFunction);
    const char cls = t.First(of::sProductClass);
    const bool odd = t.Ref(of::sSubExchange) == "4";
    const std::string flag = t.Ref(of::sPriceChange);
    const bool priceChange = !flag.empty() && flag[0] == 'Y';
    std::string apcode = "1";
    if (cls == 'C')
        apcode = odd ? "4" : "1";
    else if (cls == 'D' || cls == 'L')
        apcode = odd ? "5" : "3";
    else if (cls == 'F')
        apcode = "2";
    std::string trade;
    switch (t.First(of::sTradeType)) {
    case '0':
    case '3':
    case '4':
        trade = std::string(1, t.First(of::sTradeType));
        break;
    case '1':
        trade = "3";
        break;
    case '2':
        trade = "4";
        break;
    case '7':
        trade = "A";
        break;
    default:
        break;
    }
    long long q = 0;
    if (cls == 'C' || cls == 'F')
        q = fn0 == 'C'   ? std::atoll(t.Ref(of::sCancelQty).c_str())
            : fn0 == 'I' ? std::atoll(t.Ref(of::sQuantity).c_str())
                         : 0;
    else if (cls == 'D' || cls == 'L')
        q = fn0 == 'C'   ? std::atoll((odd ? t.Ref(of::sCancelQty) : t.Ref(of::sQuantity)).c_str())
            : fn0 == 'I' ? std::atoll(t.Ref(of::sQuantity).c_str())
                         : 0;
    else
        q = std::atoll(t.Ref(of::sQuantity).c_str());
    const long long unit = std::atoll(t.Ref(of::sTradeUnit).c_str());
    if ((cls == 'C' || cls == 'F') && !odd && q != 0 && unit > 1)
        q /= unit;
    const std::string price = t.Ref(of::sPrice);
    const int row = PriceWordRow(price);
    std::string pflag = "0", pprice = price.empty() ? price : price.substr(1);
    if (t.Ref(of::sPriceType) == "MKT") {
        pflag = "4";
        pprice = "0";
    } else if (row >= 1 && row <= 3) {
        pflag = std::to_string(row);
        pprice = "0";
    }
    std::string date, odPrice, odQty;
    switch (fn0) {
    case 'I':
        odPrice = pprice;
        odQty = std::to_string(q);
        break;
    case 'C':
        date = t.Ref(of::sTag21);
        if (priceChange) {
            odPrice = pprice;
            odQty = "0";
        } else {
            pflag.clear();
            odPrice = "0";
            odQty = std::to_string(q);
        }
        break;
    case 'D':
        date = t.Ref(of::sTag21);
        pflag.clear();
        odPrice = "0";
        odQty = "0";
        break;
    default:
        return false;
    }
    char line[512];
    std::snprintf(line, sizeof line,
                  "branch_id='%s' cust_id='%s' idno='%s' sales='%s' ord_date='%s' stock_no='%s' apcode='%s' "
                  "buysell='%s' trade='%s' price_flag='%s' od_price='%s' od_qty='%s'",
                  t.Ref(of::sBranch).c_str(), t.Ref(of::sAccount).c_str(), t.Ref(of::sUserId).c_str(),
                  t.Ref(of::sText41).c_str(), date.c_str(), t.Ref(of::sSymbol).c_str(), apcode.c_str(),
                  t.Ref(of::sSide).c_str(), trade.c_str(), pflag.c_str(), odPrice.c_str(), odQty.c_str());
    out.text = line;
    out.names.clear();
    out.copy = line;
    return true;
}

} // namespace

std::string FuturesCode(std::string code, const std::string& month)
{
    if (code == "MTX")
        code = "MX";
    else if (code == "TE")
        code = "EX";
    else if (code == "TF")
        code = "FX";
    long value = 0;
    if (month.size() == 6) {
        value = std::atol(month.c_str());
        if (code.size() < 3 || code.size() == 7)
            code += 'F';
    } else if (month.size() > 6) {
        // A weekly contract: the product's two letters and the week.
        value = std::atol(month.substr(0, 6).c_str());
        if (code.size() > 2)
            code.resize(2);
        code += month.back();
    }
    // A month part outside 1 to 12 gets the letter of none.
    static const char letters[] = "?ABCDEFGHIJKL";
    const long m = value % 100;
    const char letter = m >= 0 && m <= 12 ? letters[m] : '?';
    return code + letter + std::to_string(value / 100 % 10);
}

namespace {

// The option combination's symbol by the kind of combination (the compound code's 7th
// character; an escaped blank reads 'S').
std::string CombinationSymbol(const std::string& first, const std::string& second, char kind)
{
    auto cut = [&](std::size_t from, std::size_t count) {
        return from < second.size() ? second.substr(from, count) : "";
    };
    switch (kind) {
    case ' ':
    case 'S':
        return first;
    case '1':
        return (first.size() > 2 ? first.substr(0, first.size() - 2) : std::string()) + "/" + cut(3, 7);
    case '2': {
        const std::string product = cut(0, 3);
        return first + "/" + (first.find(product) == std::string::npos ? product : std::string()) + cut(8, 2);
    }
    case '3':
        return first + ":" + cut(8, 2);
    case '4':
        return first + ":" + cut(3, 7);
    case '5':
        return first + "-" + cut(8, 2);
    default: {
        char text[32];
        std::snprintf(text, sizeof text, "unknown mttype:%c", kind ? kind : ' ');
        return text;
    }
    }
}

// The fixed-width line of a futures or options order under QMPTFuture.
bool DerivativeLine(const of::TOrderFieldTable& t, TSigningTexts& out)
{
    char fn = t.First(of::sRequestFunction);
    if (fn == 'C' && t.Ref(of::sQuantity) == "0")
        fn = 'D';
    if (fn != 'I' && fn != 'C' && fn != 'D')
        return false;
    const char cls = t.First(of::sProductClass);
    const std::string sub = t.Ref(of::sSubExchange);
    const std::string leg = t.Ref(of::sSecondLeg);
    char market = '1';
    if (sub == "3")
        market = leg.size() > 7 ? '3' : '2';
    else if (sub == "5" || sub == "7")
        market = '4';
    // A character field of an empty slot is a blank, never a NUL that would cut the line.
    auto first = [&](int slot) { return t.Empty(slot) ? ' ' : t.First(slot); };

    std::string symbol = t.Ref(of::sSymbol);
    char side = first(of::sSide);
    if (cls == 'O' && market == '3') {
        const std::size_t bar = leg.find('_');
        const std::string second = bar == std::string::npos ? std::string() : leg.substr(bar + 1, 10);
        const std::string& compound = t.Ref(of::sCompound);
        symbol = CombinationSymbol(symbol, second, compound.size() > 6 ? compound[6] : '\0');
        side = leg.size() > 13 ? leg[13] : ' ';
    } else if (cls == 'T') {
        const std::string& code = t.Ref(of::sProductCode);
        const std::string& months = t.Ref(of::sMonths);
        if (!t.Empty(of::sTradingCode)) {
            symbol = t.Ref(of::sTradingCode);
        } else if (code.size() >= 2) {
            const std::size_t dash = months.find('-');
            if (months.size() > 8 && dash != std::string::npos)
                symbol = FuturesCode(code, months.substr(0, dash)) + "/" + FuturesCode(code, months.substr(dash + 1));
            else
                symbol = FuturesCode(code, months);
        }
    }
    const std::string price = t.Ref(of::sPrice);
    const int row = PriceWordRow(price);
    char priceType = 'L';
    if (row == 0 || row == 7)
        priceType = t.Ref(of::sPriceType) == "LMT" ? 'L' : 'M';
    else if (row == 4)
        priceType = 'P';
    const std::string plainPrice = price.empty() ? price : price.substr(1);
    char trade = ' ';
    if (t.First(of::sTag111) == 'Y')
        trade = '2';
    else if (t.First(of::sTradeType) == '0' || t.First(of::sTradeType) == '1')
        trade = t.First(of::sTradeType);

    char line[256];
    if (fn == 'I') {
        std::snprintf(line, sizeof line, "%-7s%-7s%-20s%c%c%11s%4s%c%c%c", t.Ref(of::sBranch).c_str(),
                      t.Ref(of::sAccount).c_str(), symbol.c_str(), side, priceType, plainPrice.c_str(),
                      t.Ref(of::sQuantity).c_str(), first(of::sTimeInForce), trade, market);
    } else {
        const std::string flag = t.Ref(of::sPriceChange);
        const bool priceChange = fn == 'C' && !flag.empty() && flag[0] == 'Y';
        const char source = t.Ref(of::sExchange) == "12" ? '2' : !t.Empty(of::sSheetNo) ? '1' : '0';
        const char kind = priceChange ? 'M' : fn == 'C' ? '5' : '4';
        const std::string& quantity = priceChange ? t.Ref(of::sQuantity) : t.Ref(of::sCancelQty);
        const std::string& sheet = t.Empty(of::sSheetNo) ? t.Ref(of::sText281) : t.Ref(of::sSheetNo);
        std::snprintf(line, sizeof line, "%c%c%-7s%-5s%-7s%-20s%c%c%11s%4s%c%c%c", source, kind,
                      t.Ref(of::sBranch).c_str(), sheet.c_str(), t.Ref(of::sAccount).c_str(), symbol.c_str(),
                      first(of::sSide), priceType, plainPrice.c_str(), quantity.c_str(), first(of::sTimeInForce), trade,
                      market);
    }
    out.text = line;
    out.names.clear();
    out.copy = line;
    return true;
}

} // namespace

bool BuildSigningTexts(const of::TOrderFieldTable& t, const std::string& body, const TSigningInput& in,
                       TSigningTexts& out)
{
    out = TSigningTexts{};
    if (!in.vellonMode) {
        out.text = body;
        return true;
    }
    const char cls = t.First(of::sProductClass);
    if (in.qmptFuture && std::strchr("CDEFL", cls) && cls)
        return StockLine(t, out);
    if (in.qmptFuture && (cls == 'O' || cls == 'T'))
        return DerivativeLine(t, out);
    return FieldLists(t, in, out);
}
