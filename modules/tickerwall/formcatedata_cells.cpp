// TFormCateData: the text and colours of a quote cell and the two writers that put texts into
// the grid and flash what changed.
#include "modules/tickerwall/formcatedata.h"

#include "modules/tickerwall/boardcolumn.h"

#include "common/quotes/fixedfigure.h"
#include "common/quotes/msgsplitter.h"
#include "common/options/option.h"
#include "common/options/optionchain.h"
#include "common/bindings/quoteinterface.h"
#include "common/quotes/symbolfields.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"

#include "platform/core/list.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace bk = boardkind;

namespace {

// A change too small to show reads "0", as an unchanged price does, whatever its sign: "+0",
// "-0" and "0" side by side would say three things of one value.
std::string ZeroChangeAsZero(const std::string& text)
{
    // A digit from 1 to 9 ends the search, so "+0.05" stays. "-0.00" has zeros alone and becomes
    // "0"; "--" has no digit at all and is returned as it is.
    bool zero = false;
    for (const char c : text) {
        if (c >= '1' && c <= '9')
            return text;
        zero = zero || c == '0';
    }
    return zero ? std::string("0") : text;
}

// The lowest byte is red, the next green and the third blue, so 0x0000DB is a red and 0x00C800 a
// green. A value copied from a web colour must have its first and last byte swapped.
constexpr TColor kRed = 0x0000DB;
constexpr TColor kGreen = 0x00C800;
constexpr TColor kGrey = 0xC2C2C2;
constexpr TColor kYellow = 0x00D2D2;
constexpr TColor kOrange = 0x0080FF;
constexpr TColor kBand = 0x323232;
constexpr TColor kDeferred = 0x3C3C3C;
constexpr TColor kFuturesState = 0x131313;

// Quote texts are code page 950; the common case, plain ASCII, needs no conversion.
std::string QuoteDisplay(records::CodePageText&& text)
{
    // The text is moved out when it is plain ASCII, so the caller's object must not be read
    // afterwards.
    for (unsigned char c : text.bytes)
        if (c >= 0x80)
            return plat::Cp950ToUtf8(text.bytes);
    return std::move(text.bytes);
}

// The option model's fields that the chain answers from the record itself.
bool ChainField(int id)
{
    // 492 and 496 are left out on purpose of the ranges: 492 has its own case in QuoteCellText,
    // and 496 goes through the symbol like an ordinary field.
    return (id >= 481 && id <= 491) || (id >= 493 && id <= 495) || id == 497;
}

// A field of the option model whose text is not a figure of the open refresh.
std::string ChainText(TOptionChain& chain, records::TQuoteSymbolRecord* record, int fieldId)
{
    return QuoteDisplay(chain.GetText(record, fieldId));
}

// The digits of a non-negative whole number with a comma every three.
std::string Grouped(unsigned long long value)
{
    std::string digits = std::to_string(value);
    std::string out;
    // The lead is the length of the first, shorter group. "1234567" has seven digits and a lead of
    // 1, so commas go before the digits at 1 and 4: "1,234,567". With "123456" the lead is 0, and
    // the test on i keeps a comma from opening the text.
    const std::size_t lead = digits.size() % 3;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (i + 3 - lead) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

std::string GroupedSigned(long long value)
{
    // The sign is taken off before grouping, so that it is not counted as a digit: -1234 gives
    // "-1,234".
    return value < 0 ? "-" + Grouped(static_cast<unsigned long long>(-value))
                     : Grouped(static_cast<unsigned long long>(value));
}

bool Contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

std::string CodeOf(const TSymbol& symbol)
{
    const records::TSymbolKey& key = symbol.GetKey();
    return records::FieldString(key.sno);
}

// Adapter for ForEachInfo: it converts the item first, because AppendCreditMarks searches for
// UTF-8 words, and data is the string that collects the marks.
void AppendCreditMarksOf(const char* item, void* buffer)
{
    TFormCateData::AppendCreditMarks(plat::Cp950ToUtf8(item ? item : ""), *static_cast<std::string*>(buffer));
}

} // namespace

bool TFormCateData::BestIsAllMarketOrders(TSymbol& symbol, bool bid)
{
    // The symbol's own flag is asked first, so the counts are read just for a side that has market
    // orders.
    if (!(bid ? symbol.BidHasMarketOrders() : symbol.AskHasMarketOrders()))
        return false;
    // Counts of orders, compared whole; a count field without value reads as its no-value mark
    // (all bits set), which is no count.
    const auto count = [&symbol](int id) -> std::int64_t {
        const double value = symbol.GetValue(id);
        return std::isnan(value) || value < 0 || value >= 4294967295.0 ? -1 : static_cast<std::int64_t>(value);
    };
    const std::int64_t size = count(bid ? fields::BIDSIZE : fields::ASKSIZE);
    // A missing count is -1 and an empty side 0; neither passes the first test, so two missing
    // counts are not taken for equal ones.
    return size > 0 && count(36) == size;
}

void TFormCateData::AppendCreditMarks(const std::string& item, std::string& buffer)
{
    // The caller starts the buffer with "N", and this item takes it away again. The mark is looked
    // for at the front only, so it has to be the first character put in.
    if (!buffer.empty() && buffer[0] == 'N' && Contains(item, "盤下可空"))
        buffer.erase(0, 1);
    // Buying first is tested before the general word, so an item with both gets "d" and not "D" as
    // well. Marks of several items add up in the order the items come.
    if (Contains(item, "現沖先買"))
        buffer += 'd';
    else if (Contains(item, "現股當沖"))
        buffer += 'D';
    if (Contains(item, "無信用交易") || Contains(item, "停止信用"))
        buffer += 'X';
}

std::string TFormCateData::FormatAmountText(records::TQuoteSymbolRecord* record, double value)
{
    // This moves the shared WorkSymbol to the record; a caller that had it on another record must
    // attach that one again.
    WorkSymbol->Attach(record);
    if (WorkSymbol->GetKey().exc != 1)
        return "--";
    if (value == 0 || std::isnan(value))
        return "--";
    // The type code picks the scale. For 801 to 899 a value of 250 gives "2.5E" and 50 gives
    // "50M"; for ordinary types 150000 gives "1.5E", 2500 gives "2.5M" and 500 gives "500K". The
    // limits are exclusive, so exactly 1000 is still "1000K".
    const std::uint32_t type = WorkSymbol->GetTypeCode();
    char unit = 'K';
    double divisor = 1;
    if (type == 999) {
        unit = 'E';
    } else if (type >= 801 && type <= 899) {
        if (value > 100) {
            unit = 'E';
            divisor = 100;
        } else {
            unit = 'M';
        }
    } else if (value > 100000) {
        unit = 'E';
        divisor = 100000;
    } else if (value > 1000) {
        unit = 'M';
        divisor = 1000;
    }
    const double q = value / divisor;
    char text[64];
    if (unit == 'E') {
        // From 1000 upwards the decimal is dropped to keep the cell narrow.
        std::snprintf(text, sizeof text, q < 1000 ? "%.1f%c" : "%.0f%c", q, unit);
        return text;
    }
    std::snprintf(text, sizeof text, "%.2f", q);
    std::string number = text;
    // Trailing zeros go first and then a bare point: "500.00" becomes "500." and then "500". The
    // two decimals guarantee a point, so zeros of the whole part are not reached.
    while (!number.empty() && number.back() == '0')
        number.pop_back();
    if (!number.empty() && number.back() == '.')
        number.pop_back();
    return number + unit;
}

std::string TFormCateData::GetCellText(records::TQuoteSymbolRecord* record, int fieldId)
{
    // The premium and the Greeks of a refresh's options, the most of a T board's cells, printed
    // before anything else is set up for a cell.
    double figure;
    int decimals;
    // The figure and its decimals are set only if ShownFigure returns true; after false they must
    // not be read.
    if (record && OptionChain->ShownFigure(record, fieldId, figure, decimals))
        return FixedText(figure, decimals);
    return QuoteCellText(record, fieldId);
}

std::string TFormCateData::QuoteCellText(records::TQuoteSymbolRecord* record, int fieldId)
{
    if (!record)
        return "--";
    // The form's single work symbol, used for cell after cell. The chain's fields are answered
    // before it is attached, as they do not need it.
    TSymbol& symbol = *WorkSymbol;
    const bool trim = !N19.Checked;
    // An implied volatility that no volatility fits is 0, which prints as "--" too.
    if (ChainField(fieldId))
        return ChainText(*OptionChain, record, fieldId);
    // The cells of one record written together load its symbol once.
    if (cellsRecord_ != record || symbol.Record() != record)
        symbol.Attach(record);
    // Set for each cell, even when the attach was skipped, because the menu item can change
    // between two cells.
    symbol.SetTrimZeros(trim);
    // The code is read only by the few fields that ask for it.
    const auto code = [&symbol] { return CodeOf(symbol); };
    const auto special = [&code] {
        const std::string c = code();
        return c == "999999" || c == "999998";
    };

    auto priceText = [&](int id) -> std::string {
        // A symbol with a denominator is priced in fractions. The spread's text is used only if
        // the value has a fractional part; a whole price such as 112 takes the plain symbol text.
        if (symbol.GetDenominator() != 0) {
            WorkSpread->Attach(record);
            WorkSpread->SetTrimZeros(trim);
            const double v = WorkSpread->GetValue(id);
            if (!std::isnan(v) && v != std::floor(v))
                return QuoteDisplay(WorkSpread->GetText(id));
            return QuoteDisplay(symbol.GetText(id));
        }
        if ((id == fields::BID || id == fields::ASK) && BestIsAllMarketOrders(symbol, id == fields::BID))
            return "市價";
        return QuoteDisplay(symbol.GetText(id));
    };
    auto integerText = [&](int id) -> std::string {
        const double v = symbol.GetValue(id);
        // Three forms of "no value" reach this point: NaN, -1 and the largest unsigned 32-bit
        // number. They must be caught before the cast, which for NaN would be undefined.
        if (std::isnan(v) || v == -1 || v == 4294967295.0)
            return "--";
        const auto value = static_cast<long long>(v);
        const records::TSymbolKey& key = symbol.GetKey();
        // Such shares are shown in units of 1000: 1500 gives "1.5", 50 gives "0.05" and 1234000
        // gives "1,234". For -500 the whole part is 0 and has lost its sign, so "-0" is written by
        // hand and the result is "-0.5".
        if (key.exc == 1 && key.sexc == 4 && code().rfind("AU", 0) != 0 && value != 0) {
            const long long whole = value / 1000;
            const long long rest = (value < 0 ? -value : value) % 1000;
            std::string text = whole == 0 ? (value < 0 ? "-0" : "0") : GroupedSigned(whole);
            if (rest != 0) {
                char tail[8];
                // Three digits with leading zeros keep the place value: a rest of 50 is "050",
                // then "05" once its last zero is gone.
                std::snprintf(tail, sizeof tail, "%03lld", rest);
                std::string t = tail;
                while (!t.empty() && t.back() == '0')
                    t.pop_back();
                text += "." + t;
            }
            return text;
        }
        if (value == 0)
            return "--";
        return GroupedSigned(value);
    };

    switch (fieldId) {
    case fields::NAME: {
        std::string text = QuoteDisplay(symbol.GetText(fields::NAME));
        // The order of the tests decides which single suffix is shown: state 4 wins over a halt,
        // and a halt wins over states 1 to 3.
        const int defer = symbol.GetDeferState();
        if (defer == 4)
            text += "(延)";
        else if (symbol.IsHalted())
            text += "(停)";
        else if (defer >= 1 && defer <= 3)
            text += "(緩)";
        return text;
    }
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 43:
    case 44:
    case 45:
    case 46:
    case 47:
    case 53:
        return priceText(fieldId);
    case fields::LAST: {
        static const char* const marks[] = {"", "－", " ↓", " ↑", ""};
        const int defer = symbol.GetDeferState();
        // A state outside the table falls back to entry 0, which has no mark, so the index stays
        // inside the array.
        const char* mark = marks[defer >= 0 && defer <= 4 ? defer : 0];
        if (!*mark)
            return priceText(fieldId);
        return priceText(fieldId) + mark;
    }
    case fields::VOLUME:
    case fields::SIZE:
    case fields::PVOL: {
        if (!symbol.ShowsVolume())
            return "--";
        if (!special())
            return integerText(fieldId);
        double v = symbol.GetValue(fieldId);
        if (v == -1)
            return "--";
        // Volume is divided by 100 and the other two by 100000. A volume of 123456 becomes 1234.56
        // and, being above 1000, gets its comma: "1,234.56".
        v *= fieldId == fields::VOLUME ? 0.01 : 0.00001;
        if (std::isnan(v))
            return "--";
        char text[64];
        std::snprintf(text, sizeof text, "%.02f", v);
        if (v > 1000) {
            const std::string plain = text;
            const auto dot = plain.find('.');
            return Grouped(static_cast<unsigned long long>(std::stoull(plain.substr(0, dot)))) + plain.substr(dot);
        }
        return text;
    }
    case 9:
    case 11:
    case 12:
    case 24:
    case 40:
    case 41:
    case 55:
    case 56:
        return integerText(fieldId);
    case 15:
    case 342:
    case 348:
        return QuoteDisplay(symbol.GetTimeText(fieldId, 0));
    case fields::NET:
    case fields::NETPCT: {
        WorkSpread->Attach(record);
        WorkSpread->SetTrimZeros(trim);
        // The sign style belongs to the shared work object, so it is set again before the text is
        // read.
        WorkSpread->SetSignStyle(1);
        const double v = WorkSpread->GetValue(fieldId);
        if (std::isnan(v))
            return "--";
        // An exact zero ends here; a change that merely rounds to zero is caught by
        // ZeroChangeAsZero on the finished text.
        if (v == 0)
            return "0";
        return ZeroChangeAsZero(QuoteDisplay(WorkSpread->GetText(fieldId)));
    }
    case fields::FUTTRDSTAT:
        switch (symbol.GetFuturesState()) {
        case 2:
            return "試撮";
        case 4:
            return "禁刪";
        case 8:
            return "暫停";
        default:
            return "--";
        }
    case 28:
    case 37:
    case 62:
        return symbol.GetDateText(fieldId, 0);
    case fields::SVAL: {
        const double v = symbol.GetValue(fields::SVAL);
        if (std::isnan(v))
            return "--";
        if (v == 0)
            return "0";
        return FormatAmountText(record, v);
    }
    case 334:
        WorkSpread->Attach(record);
        return QuoteDisplay(WorkSpread->GetText(334));
    case 335: {
        if (!special())
            return QuoteDisplay(symbol.GetText(335));
        const double volume = symbol.GetValue(fields::VOLUME);
        const double pvol = symbol.GetValue(fields::PVOL);
        // The factor 1000 is the ratio of the two scales used for volume and PVOL above, 0.01 to
        // 0.00001. A PVOL of zero or without value gives 0 and prints "0.00" instead of dividing.
        const double ratio = (pvol == 0 || std::isnan(pvol)) ? 0 : volume * 1000 / pvol;
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", 2, std::isnan(ratio) ? 0.0 : ratio);
        return text;
    }
    case 381: {
        const double v = symbol.GetValue(381);
        if (std::isnan(v) || v == -1)
            return "--";
        return v == 0 ? "--" : GroupedSigned(static_cast<long long>(v));
    }
    case 492:
        WorkOptSym->Attach(record);
        return QuoteDisplay(WorkOptSym->GetText(492));
    case 551: {
        std::string buffer;
        // Without infos the cell is empty, not "N": the mark says that infos were there and none
        // of them took it away.
        const char* infos = pricelink::GetStockInfos ? pricelink::GetStockInfos(&symbol.GetKey()) : nullptr;
        if (!infos)
            return "";
        StockInfos->Attach(const_cast<char*>(infos));
        buffer = "N";
        StockInfos->ForEachInfo(&AppendCreditMarksOf, &buffer);
        return buffer;
    }
    default:
        break;
    }
    // These fields exist for warrants alone; the class test spares other symbols the warrant
    // object, which is created on first use.
    if (fieldId >= 351 && fieldId <= 374) {
        if (!(symbol.GetClassCode() == std::string_view("OPTS")))
            return "--";
        return WarrantFieldText(record, fieldId);
    }
    return QuoteDisplay(symbol.GetText(fieldId));
}

void TFormCateData::GetCellColors(TAdvStringGrid* grid, int blockStart, records::TQuoteSymbolRecord* record,
                                  TCellFont& font, TCellBrush& brush, int column, int row)
{
    TSymbol& symbol = *WorkSymbol;
    symbol.Attach(record);
    // Even rows get the band if the menu item is checked, and the deferred colour is set after it,
    // so it covers the band.
    brush.Color = N18.Checked && row % 2 == 0 ? kBand : clBlack;
    if (record && symbol.GetDeferState() != 0)
        brush.Color = kDeferred;
    // On this one kind the column's definition sits in the row itself, just left of the block;
    // elsewhere it is the object of the header cell. Without a definition the font is left as the
    // caller gave it.
    const TBoardColumn* def = BoardKind == bk::OPTIONCHANGE1
        ? static_cast<TBoardColumn*>(grid->Objects(blockStart - 1, row))
        : static_cast<TBoardColumn*>(grid->Objects(column, 0));
    if (!def || !def->Field)
        return;
    if (!record) {
        font.Color = kGrey;
        return;
    }
    auto limitRule = [&](double v, double p, double c, double f) {
        // A limit without value counts as 0, which the tests below read as "no limit". With a
        // previous price of 100, a ceiling of 110 and a floor of 90, 110 is black on red, 90 black
        // on green, 105 red, 100 grey and 95 green.
        if (std::isnan(c))
            c = 0;
        if (std::isnan(f))
            f = 0;
        if (std::isnan(v) || std::isnan(p)) {
            font.Color = kGrey;
        } else if (v == c && c != 0) {
            brush.Color = kRed;
            font.Color = clBlack;
        } else if (v == f && f != 0) {
            brush.Color = kGreen;
            font.Color = clBlack;
        } else {
            font.Color = v > p ? kRed : v == p ? kGrey : kGreen;
        }
    };
    auto signRule = [&](double v) {
        if (std::isnan(v))
            v = 0;
        font.Color = v > 0 ? kRed : v == 0 ? kGrey : kGreen;
    };
    auto ownLimit = [&](int id) {
        limitRule(symbol.GetValue(id), symbol.GetValue(fields::PREV), symbol.GetValue(fields::CEIL),
                  symbol.GetValue(fields::FLOOR));
    };
    const int id = def->Field->Id;
    const records::TSymbolKey& key = symbol.GetKey();
    switch (id) {
    case 0:
    case 331:
        if (symbol.IsWarned() || symbol.GetDeferState() != 0 || symbol.IsHalted())
            font.Color = kRed;
        else if (key.exc == 1 && key.sexc == 1)
            font.Color = kYellow;
        else if (key.exc == 1 && key.sexc == 4)
            font.Color = kOrange;
        else
            font.Color = kGrey;
        return;
    case 1:
    case 2:
    case 3:
    case 29:
        ownLimit(id);
        return;
    case 4:
        ownLimit(id);
        // Set after the limit rule, so in these futures states the background replaces a limit's
        // red or green.
        if (const int state = symbol.GetFuturesState(); state == 2 || state == 4 || state == 8)
            brush.Color = kFuturesState;
        return;
    case 6:
    case 7: {
        // The cell shows a word instead of a price here, so there is nothing to compare with the
        // limits.
        if (BestIsAllMarketOrders(symbol, id == 6))
            font.Color = kGrey;
        else
            ownLimit(id);
        return;
    }
    case 5:
    case 8:
    case 9:
    case 24:
    case 40:
    case 41:
    case 45:
    case 48:
    case 381:
        font.Color = kYellow;
        return;
    case 10: {
        const double match = symbol.GetValue(fields::MATCHTYPE);
        if (std::isnan(match) || match == -1 || match == 4294967295.0)
            font.Color = kGrey;
        else
            font.Color = (static_cast<long long>(match) & 1) ? kGreen : kRed;
        return;
    }
    case 11:
    case 16:
    case 33:
    case 55:
        font.Color = kRed;
        return;
    case 12:
    case 17:
    case 34:
    case 56:
        font.Color = kGreen;
        return;
    case 18:
    case 19:
        signRule(symbol.GetValue(id));
        return;
    case 360:
    case 361: {
        // Grey is the answer unless the symbol is a warrant with a known underlying.
        font.Color = kGrey;
        if (symbol.GetClassCode() == std::string_view("OPTS")) {
            WorkOption->Attach(record);
            if (WorkOption->GetUnderlyingRecord())
                signRule(WorkOption->GetValue(id));
        }
        return;
    }
    case 362: {
        WorkOption->Attach(record);
        records::TQuoteSymbolRecord* underlying = WorkOption->GetUnderlyingRecord();
        if (!underlying) {
            font.Color = kGrey;
            return;
        }
        // A second work symbol takes the underlying, so WorkSymbol stays on the warrant's own
        // record. The colour follows the underlying's price and limits, not the warrant's.
        WorkSymbol2->Attach(underlying);
        limitRule(WorkSymbol2->GetValue(fields::LAST), WorkSymbol2->GetValue(fields::PREV),
                  WorkSymbol2->GetValue(fields::CEIL), WorkSymbol2->GetValue(fields::FLOOR));
        return;
    }
    case 377:
    case 380:
        // The reserve rows' colours come with the reserve board.
        font.Color = kGrey;
        return;
    default:
        font.Color = kGrey;
        return;
    }
}

void TFormCateData::UpdateFieldCell(TAdvStringGrid* grid, int side, bool volume, void* rowObject,
                                    records::TQuoteSymbolRecord* record, int fieldId, int row)
{
    // Guards the index into ColumnMap; ids the map does not cover are ignored.
    if (fieldId < 0 || fieldId >= kColumnMapSize)
        return;
    // The caller can ask for field 381 in place of the volume. The swap comes before the map is
    // read, so 381's column and shown flag apply.
    if (volume && fieldId == fields::VOLUME)
        fieldId = 381;
    const ColumnMapEntry& entry = *ColumnMap[std::size_t(fieldId)];
    if (!entry.Shown)
        return;
    const int field = entry.FieldId;
    // On a T board the side picks one of two mapped columns; on other boards it is an offset added
    // to the column, so a side of 11 turns column 3 into 14.
    const int column = IsTBoard() ? (side != 0 ? entry.Column2 : entry.Column) : entry.Column + side;
    std::string text;
    if (BoardKind == bk::NEWPOSITION && (rowObject || grid->Objects(2, row)))
        text = ReserveRowText(rowObject ? rowObject : grid->Objects(2, row), field);
    else
        text = GetCellText(record, field);
    if (column < 0)
        return;
    if (grid->Cells(column, row) != text)
        grid->SetCells(column, row, text);
    const std::string measured =
        (field == fields::NET || field == fields::NETPCT) ? SignedChangeText(record, field) : text;
    if (column >= grid->ColCount())
        return;
    // Columns only grow here, with 5 pixels of space beside the text.
    if (grid->TextWiderThan(measured, grid->ColWidths(column) - 5))
        grid->SetColWidths(column, grid->TextWidth(measured) + 5);
    if (FieldCue != 1)
        grid->SetFlashedCell(column, row, 2);
}

// Marks the record whose cells are being written, so QuoteCellText can skip its attach. The attach
// here makes sure the symbol is loaded once for this batch. The earlier mark is kept in saved_.
TFormCateData::CellsOfRecord::CellsOfRecord(TFormCateData& form, records::TQuoteSymbolRecord* record)
    : form_(form), saved_(form.cellsRecord_)
{
    form.WorkSymbol->Attach(record);
    form.cellsRecord_ = record;
}

void TFormCateData::UpdateRowCells(records::TQuoteSymbolRecord* record, int firstColumn,
                                   const TFieldChangeList* changes, TAdvStringGrid* grid, int row)
{
    grid->SetObjects(firstColumn, row, record);
    const CellsOfRecord cells(*this, record);
    if (changes) {
        // With a change list only the named fields are rewritten, plus those that depend on them.
        // Dependents are followed one level deep and at most 20 per field; a dependent's own
        // dependents are not.
        for (std::int16_t id : changes->Ids) {
            if (id < 0 || id >= kColumnMapSize)
                continue;
            UpdateFieldCell(grid, firstColumn, false, nullptr, record, id, row);
            const ColumnMapEntry& entry = *ColumnMap[std::size_t(id)];
            for (int d = 0; d < std::min<int>(entry.DependentCount, 20); ++d)
                UpdateFieldCell(grid, firstColumn, false, nullptr, record, entry.Dependents[d], row);
        }
        return;
    }
    // Without a change list the whole half is written. With a ColumnCount of 10 the left half is
    // columns 0 to 9 and the right one starts at 11; column 10 between them is not touched.
    const int from = firstColumn == 0 ? 0 : ColumnCount + 1;
    const int to = firstColumn == 0 ? ColumnCount : grid->ColCount();
    for (int c = from; c < to && c < grid->ColCount(); ++c) {
        const TBoardColumn* def = static_cast<TBoardColumn*>(grid->Objects(c, 0));
        if (!def || def->Index < 0 || !def->Field)
            continue;
        const std::string text = GetCellText(record, def->Field->Id);
        // A text the cell already holds was measured when it was written.
        const bool changed = grid->SetCells(c, row, text);
        if (changed && grid->TextWiderThan(text, grid->ColWidths(c) - 5))
            grid->SetColWidths(c, grid->TextWidth(text) + 5);
        if (FieldCue != 1)
            grid->SetFlashedCell(c, row, 2);
    }
}
