// TMDICOptExplain's explanation: the strategy line, the profit, loss and break-even paragraphs
// and the figure table, from the strategy analysis on the legs' live quotes and from the figures
// a description or the saved state brought.
#include "modules/strikeguide/mdicoptexplain.h"

#include "common/options/option.h"
#include "common/options/optionpricing.h"
#include "common/options/optstrategy.h"
#include "common/quotes/symbolfields.h"
#include "common/records/quoterecords.h"
#include "platform/core/debugoutput.h"
#include "platform/ui/label.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The 64-byte buffer cuts longer results short, and the format must hold exactly one conversion
// taking a double.
std::string Printf(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A quote of 0 counts as missing, just like the no-number marker, so callers fall through to their
// next source.
bool Unset(double v)
{
    return v == 0 || IsNoNumber(v);
}

} // namespace

// Infinities and NaN become "--", which lets callers pass a failed calculation straight on to the
// screen. Fifteen significant digits drop binary rounding residue: 0.1 + 0.2 prints as "0.3".
std::string FormatFloatText(double value)
{
    if (!std::isfinite(value))
        return "--";
    return Printf("%.15g", value);
}

// Rounds to hundredths first, then prints three decimals and strips zeros: 1234 becomes 1.23,
// "1.230", "1.23". A nonzero input that rounds away, such as 4, gives "0" and not the empty text.
std::string FormatThousandths(std::int32_t thousandths)
{
    if (thousandths == 0)
        return std::string();
    const float v = static_cast<float>(std::round(thousandths * 0.001 * 100) / 100);
    std::string text = Printf("%.3f", v);
    // The decimal point stops this loop, so zeros of the whole part survive: "20.000" shrinks to
    // "20." and then to "20".
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// The first leg's ratio alone picks the unit: nonzero means money, 0 means points. Amount and the
// money helpers in ExplainStrategy test the same field, so number and unit stay in step. With
// blank set, a space separates the unit from the figure before it.
std::string TMDICOptExplain::UnitText(bool blank) const
{
    const char* unit = ratios_[0] != 0 ? "元" : "點";
    return blank ? std::string(" ") + unit : std::string(unit);
}

// A money figure as the paragraphs print it: whole money with a multiplier, points without.
std::string TMDICOptExplain::Amount(double money, bool) const
{
    if (!std::isfinite(money))
        return "--";
    return ratios_[0] != 0 ? Printf("%.0f", money) : FormatFloatText(money);
}

// Takes the first usable price in the order last, the quote this side would trade at (ask for side
// 1, bid otherwise), the opposite quote, PREV. A buyer with no last, an ask of 0 and a bid of 35
// gets 35.
double TMDICOptExplain::GetLegPrice(int index, int side)
{
    TOption* leg = legs_[Leg(index)].get();
    if (!leg || !leg->Record())
        return 0;
    // The TSymbol qualifier picks the base class's reading of the field, whatever TOption itself
    // defines under that name.
    double v = leg->TSymbol::GetValue(fields::LAST);
    if (Unset(v)) {
        const int first = side == 1 ? fields::ASK : fields::BID;
        const int second = side == 1 ? fields::BID : fields::ASK;
        v = leg->TSymbol::GetValue(first);
        if (Unset(v))
            v = leg->TSymbol::GetValue(second);
    }
    if (Unset(v))
        v = leg->TSymbol::GetValue(fields::PREV);
    // With nothing usable the result is 0, never the no-number marker, so callers can add and
    // subtract it freely.
    return IsNoNumber(v) ? 0 : v;
}

// The first leg is required, while the second counts only if it has a record. Writing the test as
// !(x > 0) also turns down a NaN premium.
bool TMDICOptExplain::HeldPremiums() const
{
    if (!LegRecord(0) || !(premiums_[0] > 0))
        return false;
    return !LegRecord(1) || premiums_[1] > 0;
}

// Side 2 is subtracted and any other side is added. Buying at 120 and selling at 50 gives 70 paid;
// buying at 50 and selling at 120 gives -70, an income.
double TMDICOptExplain::NetPremiumPaid() const
{
    double net = 0;
    for (int i = 0; i < 2; ++i)
        if (LegRecord(i))
            net += (sides_[Leg(i)] == 2 ? -1 : 1) * premiums_[Leg(i)];
    return net;
}

// Empties the value column and the paragraphs but not the titles in column 0, the two heading
// labels or LabelStrategy; ExplainStrategy sets those. Row 6 is touched only when the margin row
// is in use.
void TMDICOptExplain::ClearTexts()
{
    const int rows = showGurantee_ ? 7 : 6;
    for (int r = 0; r < rows; ++r)
        SetCell(1, r, "");
    for (TLabel* l : {LabelMaxProfit00, LabelMaxProfit01, LabelMaxLose00, LabelMaxLose01, LabelDue00, LabelDue01})
        l->SetCaption("");
}

// Derives a lone leg's type, then has ExplainStrategy write everything. The type is derived only
// while type_ is 0 or below, so code that changes the side or the option must reset type_ first
// for the change to be explained.
void TMDICOptExplain::Recalculate()
{
    ClearTexts();
    if (LegRecord(0) && !LegRecord(1) && type_ <= 0) {
        if (sides_[0] == 0) {
            // No side saved (a window restored from nothing): the option is bought, and its side
            // label says so.
            sides_[0] = 1;
            ShowSides();
        }
        // Side and right give types 1 to 4: bought call, bought put, sold call, sold put. The
        // description is 1 where profit lies above the break-even (bought call, sold put) and 2
        // where it lies below. A right of 0 leaves type_ as it was.
        const std::uint8_t side = sides_[0];
        const std::uint8_t right = rights_[0];
        if (side == 1 && right == 1) {
            type_ = 1;
            descriptions_[0] = 1;
        } else if (side == 1 && right == 2) {
            type_ = 2;
            descriptions_[0] = 2;
        } else if (side == 2 && right == 1) {
            type_ = 3;
            descriptions_[0] = 2;
        } else if (side == 2 && right == 2) {
            type_ = 4;
            descriptions_[0] = 1;
        }
        lowBreakEven_ = 0;
        TOptStrategy strategy(static_cast<std::uint8_t>(type_ > 0 ? type_ : 0));
        strategy.ResetTemplate();
        strategy.SetLegRecord(0, LegRecord(0));
        const std::int32_t margin = strategy.CalcMargin();
        // CalcMargin's 0 and -1 are shown as words, not amounts. ExplainStrategy runs later and
        // replaces this cell with the maximum loss if its own margin comes out as 0.
        if (showGurantee_)
            SetCell(1, 6, margin == 0 ? "無" : margin == -1 ? "未計算" : std::to_string(margin) + "元");
    }
    // Types 1 to 4 describe one option only. Once a second leg is present, -1 sends
    // ExplainStrategy to its default branch, which shows strikes and break-evens without naming a
    // strategy.
    if (LegRecord(1) && type_ >= 1 && type_ <= 4)
        type_ = -1;
    ExplainStrategy(type_);
    std::string legs;
    // The symbol field may fill its array without a terminating zero, so strnlen bounds the read.
    for (int i = 0; i < 2; ++i)
        if (const records::TQuoteSymbolRecord* r = LegRecord(i))
            legs += " " + std::string(r->Key.sno, strnlen(r->Key.sno, sizeof r->Key.sno));
    ::OutputDebugString(("[TMDICOptExplain] explains" + legs + ": " + LabelStrategy->Caption()).c_str());
}

// Works in two passes: the shared part writes strikes, break-evens and stored figures, then the
// switch overwrites what its type knows better. The margin row comes last because it may copy the
// finished loss cell.
void TMDICOptExplain::ExplainStrategy(int type)
{
    // Types outside 0 to 16 become 0 here; a bare cast would turn -1 into 255.
    TOptStrategy strategy(static_cast<std::uint8_t>(type >= 0 && type <= 16 ? type : 0));
    strategy.SetLegRecord(0, LegRecord(0));
    strategy.SetLegRecord(1, LegRecord(1));

    // Strike pair and break-even pair.
    double kLow = 0, kHigh = 0;
    // A strike of 0 means none. Equal strikes fill one row only, and with a single strike the
    // larger of the two values is the one that exists.
    if (strikes_[0] != 0 && strikes_[1] != 0) {
        kLow = std::min(strikes_[0], strikes_[1]);
        kHigh = std::max(strikes_[0], strikes_[1]);
        if (kLow == kHigh)
            kHigh = 0;
    } else {
        kLow = std::max(strikes_[0], strikes_[1]);
    }
    // The stored break-evens may come in either order, and 0 marks an empty one. With 0 and
    // 18120000, lo becomes 18120000 and hi 0, so a lone break-even always lands in the first row.
    std::int32_t lo = std::min(lowBreakEven_, highBreakEven_);
    std::int32_t hi = std::max(lowBreakEven_, highBreakEven_);
    if (lo == 0) {
        lo = hi;
        hi = 0;
    }
    if (kLow != 0)
        SetCell(1, 0, FormatFloatText(kLow));
    if (kHigh != 0)
        SetCell(1, 1, FormatFloatText(kHigh));
    if (lo != 0)
        SetCell(1, 2, FormatThousandths(lo));
    if (hi != 0)
        SetCell(1, 3, FormatThousandths(hi));

    // Description 2 puts the profit below lo; 1 puts it above lo, or between lo and hi when both
    // exist. With 17850000 and 18350000 and descriptions 2 and 1, the two lines read as below
    // 17850 and above 18350.
    if (lo != 0) {
        if (descriptions_[0] == 2) {
            LabelDue00->SetCaption("低於 " + FormatThousandths(lo) + (hi != 0 ? " 以下" : " 以下獲利"));
        } else if (descriptions_[0] == 1) {
            if (hi != 0) {
                LabelDue00->SetCaption("在 " + FormatThousandths(lo) + " 及 " + FormatThousandths(hi));
                LabelDue01->SetCaption("之間獲利");
            } else {
                LabelDue00->SetCaption("高於 " + FormatThousandths(lo) + " 以上獲利");
            }
        }
        if (hi != 0 && descriptions_[1] == 1)
            LabelDue01->SetCaption("及高於 " + FormatThousandths(hi) + " 以上獲利");
    }

    // An earlier call may have renamed these titles, so they are restored before the figures are
    // judged again.
    SetCell(0, 4, "最大可能獲利");
    LabelMaxProfit->SetCaption("最大可能獲利");
    SetCell(0, 5, "最大可能損失");
    LabelMaxLose->SetCaption("最大可能損失");
    // Figures are in thousandths of a point: -1 means unlimited and 0 leaves the cell empty.
    // Losses are negative and profits positive, so a sign against its row turns the title into a
    // minimum profit or minimum loss. A loss figure of 20000 with ratio 50 is renamed and prints
    // 1000元.
    const auto figure = [&](std::int32_t value, int row, TLabel* title, const char* renamed) {
        if (value == -1) {
            SetCell(1, row, row == 4 ? "無限獲利" : "無限損失");
            return;
        }
        if (value == 0)
            return;
        if ((row == 5 && value > 0) || (row == 4 && value < 0)) {
            SetCell(0, row, renamed);
            title->SetCaption(renamed);
        }
        const std::int32_t magnitude = std::abs(value);
        if (ratios_[0] != 0)
            SetCell(1, row,
                    FormatThousandths(static_cast<std::int32_t>(std::trunc(double(magnitude) * ratios_[0]))) + "元");
        else
            SetCell(1, row, FormatThousandths(magnitude) + "點");
    };
    figure(lossFigure_, 5, LabelMaxLose, "最少可能獲利");
    figure(profitFigure_, 4, LabelMaxProfit, "最少可能損失");
    // These copies stay visible for types whose branch does not write the label, such as the
    // default one.
    LabelMaxProfit00->SetCaption(Cell(1, 4));
    LabelMaxLose00->SetCaption(Cell(1, 5));

    TOption* a = legs_[0].get();
    const auto value = [&](TOption* leg, int id) { return leg && leg->Record() ? leg->GetValue(id) : 0.0; };
    const std::string u = UnitText(false);
    const std::string ub = UnitText(true);
    // The premiums drawn beside the legs (a description's, the saved ones or the trade premium
    // the leg came with) are the ones every figure is worked from, so that the paragraphs, the
    // table and the board or chart that sent the legs give one figure for one quantity. Only
    // without them are the live quotes analysed.
    const bool held = HeldPremiums();
    const double net = held ? NetPremiumPaid() : 0;
    const double spread = std::abs(strikes_[1] - strikes_[0]);
    const auto money = [&](double pointsValue) {
        return ratios_[0] != 0 ? std::trunc(pointsValue * ratios_[0]) : pointsValue;
    };
    // Clamping at 0 keeps an income from showing as a negative cost, and the reverse. With strikes
    // 200 apart, 70 paid net and ratio 50, P gives 3500, R gives 0 and M gives (200 - 70) * 50 =
    // 6500.
    const auto P = [&] { return Amount(held ? money(std::max(net, 0.0)) : strategy.CalcPremiumCost(), false); };
    const auto R = [&] { return Amount(held ? money(std::max(-net, 0.0)) : strategy.CalcPremiumIncome(), false); };
    const auto M = [&] { return Amount(held ? money(spread - net) : strategy.CalcMaxProfit(), false); };
    // A single leg's break-even: its strike and the premium, above for a call, below for a put.
    const auto breakEven = [&](int field) {
        // The field matters only without held premiums. Otherwise strike 18000 and premium 120
        // give 18120 for a call and 17880 for a put.
        if (!held)
            return FormatFloatText(value(a, field));
        return FormatFloatText(rights_[0] == 2 ? strikes_[0] - premiums_[0] : strikes_[0] + premiums_[0]);
    };
    const std::string kLowText = FormatFloatText(kLow);
    const std::string kHighText = FormatFloatText(kHigh);
    // A missing leg yields NaN instead of 0, so a result built on it prints as "--" and not as a
    // plausible amount.
    const auto rawQuote = [&](int index, int id) {
        TOption* leg = legs_[Leg(index)].get();
        return leg && leg->Record() ? leg->TSymbol::GetValue(id) : std::nan("");
    };
    const auto points = [&](double v) { return ratios_[0] != 0 ? Amount(v * ratios_[0], false) : FormatFloatText(v); };
    const auto strategyLine = [&](const char* text) { LabelStrategy->SetCaption(text); };
    const auto lines = [&](TLabel* first, const std::string& one, TLabel* second, const std::string& two) {
        first->SetCaption(one);
        second->SetCaption(two);
    };

    switch (type) {
    // Type 0 writes no strategy line, so LabelStrategy keeps its caption.
    case 0:
        break;
    case 1:
    case 2: {
        const std::string be = breakEven(kFieldTurnover);
        const bool up = type == 1;
        strategyLine(up ? "策略:預期大漲" : "策略:預期大跌");
        const std::string cost = P();
        lines(LabelMaxProfit00, (up ? "結算價大於 " : "結算價小於 ") + be + (up ? " 以上" : " 以下"), LabelMaxProfit01,
              up ? "漲越多獲利越多" : "跌越多獲利越多");
        lines(LabelMaxLose00, "損失權利金 " + cost + ub, LabelMaxLose01, "");
        LabelDue00->SetCaption(be + (up ? " 以上開始獲利" : " 以下開始獲利"));
        SetCell(1, 2, be);
        if (lossFigure_ == 0)
            SetCell(1, 4, "無限獲利");
        SetCell(1, 5, cost + u);
        break;
    }
    case 3:
    case 4: {
        const std::string be = breakEven(kFieldTurnoverSell);
        const bool call = type == 3;
        strategyLine(call ? "策略:預期不漲" : "策略:預期不跌");
        const std::string income = R();
        lines(LabelMaxProfit00, "收取的權利金 " + income + ub, LabelMaxProfit01, "");
        lines(LabelMaxLose00, be + (call ? " 點以上" : " 點以下"), LabelMaxLose01,
              call ? "漲越多,虧損越大" : "跌越多,虧損越大");
        LabelDue00->SetCaption(be + (call ? " 以下開始獲利" : " 以上開始獲利"));
        SetCell(1, 2, be);
        SetCell(1, 4, income + u);
        SetCell(1, 5, "無限損失");
        break;
    }
    // Types 5 and 6 write only the premium side here; their break-evens and the opposite figure
    // come from the stored values above.
    case 5: {
        strategyLine("策略:區間變盤");
        const std::string cost = P();
        lines(LabelMaxProfit00, "不論漲跌,結算價超過", LabelMaxProfit01, "損益平衡點越遠獲利越大");
        LabelMaxLose00->SetCaption("損失權利金 " + cost + ub);
        SetCell(1, 5, cost + u);
        break;
    }
    case 6: {
        strategyLine("策略:區間盤整");
        const std::string income = R();
        LabelMaxProfit00->SetCaption("收入的權利金 " + income + ub);
        lines(LabelMaxLose00, "不論漲跌,結算價超過", LabelMaxLose01, "損益平衡點越遠損失越大");
        SetCell(1, 4, income + u);
        break;
    }
    // Both spreads cost premium, so the net cost is the maximum loss. Type 7 earns most above the
    // higher strike, type 10 below the lower one.
    case 7:
    case 10: {
        const bool bull = type == 7;
        strategyLine(bull ? "策略:買權多頭價差" : "策略:賣權空頭價差");
        const std::string max = M();
        const std::string cost = P();
        lines(LabelMaxProfit00, "結算指數在 " + (bull ? kHighText + "以上" : kLowText + "以下"), LabelMaxProfit01,
              "獲利 " + max + u);
        lines(LabelMaxLose00, "結算指數在 " + (bull ? kLowText + "以下" : kHighText + "以上"), LabelMaxLose01,
              "損失 " + cost + u);
        SetCell(1, 4, max + u);
        SetCell(1, 5, cost + u);
        break;
    }
    case 8:
    case 9: {
        const bool bull = type == 8;
        strategyLine(bull ? "策略:賣權多頭價差" : "策略:買權空頭價差");
        const std::string income = R();
        // Without held premiums the credit is the second leg's bid less the first leg's ask, that
        // is, leg 1 sold and leg 0 bought.
        const double credit = held ? -net : rawQuote(1, fields::BID) - rawQuote(0, fields::ASK);
        // The loss is the strike distance less the credit: strikes 18000 and 18200, bought at 50
        // and sold at 120, give a credit of 70 and a loss of 130.
        const double loss = held ? spread - credit
            : bull               ? (strikes_[1] - strikes_[0]) - credit
                                 : std::abs(credit - std::abs(strikes_[1] - strikes_[0]));
        const std::string lossText = points(loss);
        lines(LabelMaxProfit00, "結算指數在 " + (bull ? kHighText + "以上" : kLowText + "以下"), LabelMaxProfit01,
              "獲利 " + income + u);
        lines(LabelMaxLose00, "結算指數在 " + (bull ? kLowText + "以下" : kHighText + "以上"), LabelMaxLose01,
              "損失 " + lossText + u);
        SetCell(1, 4, income + u);
        SetCell(1, 5, lossText + u);
        break;
    }
    case 11:
    case 12: {
        const bool longFutures = type == 11;
        // First leg's price plus its strike, less the second leg's price: 150 + 18000 - 110 =
        // 18040. This is the level of a futures position built from a call in leg 0 and a put in
        // leg 1 at one strike; strikes_[1] is not read.
        const std::string f = FormatFloatText(GetLegPrice(0, sides_[0]) + strikes_[0] - GetLegPrice(1, sides_[1]));
        strategyLine(longFutures ? "策略:做多期貨" : "策略:做空期貨");
        lines(LabelMaxProfit00, (longFutures ? "結算指數大於 " : "結算指數小於 ") + f + (longFutures ? "以上" : "以下"),
              LabelMaxProfit01, longFutures ? "漲越多獲利越多" : "跌越多獲利越多");
        lines(LabelMaxLose00, "結算指數在 " + f + (longFutures ? "以下" : "以上"), LabelMaxLose01,
              longFutures ? "跌越多虧損越多" : "漲越多虧損越多");
        break;
    }
    case 13:
    case 14: {
        strategyLine(type == 13 ? "策略:先盤後漲" : "策略:先盤後跌");
        // The balance is in thousandths of a point: 70000 with ratio 50 is 70 points, or 3500.
        const std::string balance =
            ratios_[0] != 0 ? Printf("%.0f", balances_[0] * 0.001 * ratios_[0]) : FormatThousandths(balances_[0]);
        LabelMaxProfit00->SetCaption("收入的權利金 " + balance + ub);
        lines(LabelMaxLose00, "不論漲跌,結算價超過", LabelMaxLose01, "損益平衡點越遠損失越大");
        break;
    }
    case 15:
    case 16:
        strategyLine(type == 15 ? "策略:賣出時間價差Call" : "策略:賣出時間價差Put");
        // Cell(1, 5) below already carries its unit and was filled from lossFigure_ by the shared
        // part, so no unit is appended.
        lines(LabelMaxProfit00, "不論漲跌,結算價超過", LabelMaxProfit01, "損益平衡點越遠獲利越大");
        lines(LabelMaxLose00, "結算在履約價", LabelMaxLose01, "收入的權利金 " + Cell(1, 5));
        break;
    default: {
        // A position of no known type: only its strikes and break-evens.
        strategyLine("策略:");
        SetCell(1, 0, FormatFloatText(std::min(strikes_[0], strikes_[1])));
        if (strikes_[1] != 0 && strikes_[0] != strikes_[1])
            SetCell(1, 1, FormatFloatText(std::max(strikes_[0], strikes_[1])));
        // A b0 of 0 means a single break-even: a0 then fills row 2 and row 3 is left alone.
        const std::int32_t a0 = lowBreakEven_, b0 = highBreakEven_;
        SetCell(1, 2, FormatThousandths(a0 < b0 ? a0 : (b0 != 0 ? b0 : a0)));
        if (b0 != 0)
            SetCell(1, 3, FormatThousandths(std::max(a0, b0)));
        break;
    }
    }

    if (showGurantee_) {
        // A margin of 0 turns the row into the premium to pay, copied from the loss cell, which
        // the switch must have filled by now.
        if (strategy.CalcMargin() != 0) {
            SetCell(0, 6, "所需保證金");
        } else {
            SetCell(0, 6, "支付權利金");
            SetCell(1, 6, Cell(1, 5));
        }
    }
}
