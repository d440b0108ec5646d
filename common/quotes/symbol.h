// TSymbol reads one instrument's live quote from the quote store's symbol record, in place: any
// quote field by its field id as a number (GetValue) or as display text (GetText), with the
// instrument's price decimals, display shift, fraction settings and exchange time zone taken from
// the record's relation block. TFractionSymbol adds fraction-price display; TOptSym adds an
// option's strike, side and remaining days; TFutSpread prints fraction prices with its own
// separator. The wrappers never change the record.
// TSymbol's state and date accessors of the quote boards are in symbol_board.cpp.
#pragma once

#include "common/base/attendant.h"
#include "common/base/fractionstring.h"
#include "common/records/codepagetext.h"
#include "common/records/recordtypes.h"

#include <cstdint>
#include <string>

namespace records {
struct TQuoteSymbolRecord;
struct TTimeZoneEntry;
} // namespace records

// Which form of the field values this module answers (one setting per module, as the library is
// linked into each): the common library's own, or the variant most modules carry, which answers
// NaN for id 21 and the whole-number quotient for MARTVOLRATIO.
enum class TFieldValueForm { Common, Variant };
void SetFieldValueForm(TFieldValueForm form);
TFieldValueForm GetFieldValueForm();

class TNamedLock;
// The lock under which the quote link writes a record's fields and its relation's links, and
// under which a symbol object reads them.
const TNamedLock& SymbolRecordFieldsLock();

class TSymbol : public TAttendant {
public:
    explicit TSymbol(records::TQuoteSymbolRecord* record = nullptr);

    void Attach(void* record) override;
    // NaN without record or value; unsigned fields read as unsigned (an unset u32 is 4294967295).
    virtual double GetValue(int id);
    // EmptyText without record or value.
    virtual records::CodePageText GetText(int id);
    virtual void SetTrimZeros(bool on);
    virtual void SetDisplayScaling(bool on);

    // 2 not tradable (no record, past its last trading day, withdrawn), 3 state 999, 1 state 0, else 0.
    std::uint8_t GetListingState() const;
    std::uint32_t GetTypeCode() const;
    // Shares or contracts per trade unit; 0 without record.
    std::uint32_t GetTradeUnit() const;
    // "-" without record.
    records::CodePageText GetCommodityCode() const;
    void* GetTickBeatEntry() const;
    void* GetRelationData() const;
    // The odd-lot record of a regular symbol, or the regular record of an odd-lot one.
    records::TQuoteSymbolRecord* GetBaseSymbolRecord() const;
    // The key's code begins with "_" (an odd-lot record).
    bool IsDerivedCode() const;
    // A time field (raw, GMT or local) as text; style as FormatTimeOfDay.
    records::CodePageText GetTimeText(int id, int style);
    std::uint32_t ShiftGmtDate(std::uint32_t date, std::uint32_t time) const;
    std::uint32_t ShiftGmtTime(std::uint32_t time) const;
    std::uint32_t ShiftOstDate(std::uint32_t date, std::uint32_t time) const;
    std::uint32_t ShiftOstTime(std::uint32_t time) const;
    // a op b ('+', '-', '*', '/') on fraction-coded prices; the result is coded again unless raw.
    double FractionArith(double a, char op, bool raw, double b) const;

    // ---- board accessors (symbol_board.cpp); false, 0 or "--" without record ----
    // The record's update counter; 0 without record.
    std::uint32_t GetUpdateCounter() const;
    // 0 to 2; any other mode gives 0.
    void SetTextMode(int mode);
    int GetTextMode() const { return FTextMode; }
    // 0 plain, 1 forced sign ("%+.*f"), 2 absolute value.
    void SetSignStyle(int style);
    // From WARN: 4 when bit 4 is set, else bits 1-3 when at most 4, else 0.
    int GetDeferState() const;
    // Bit 0 of WARN.
    bool IsWarned() const;
    // A halt or resume time is set (GetHaltState non-zero).
    bool IsHalted() const;
    // FUTTRDSTAT when it is 2, 4 or 8, otherwise 1.
    int GetFuturesState() const;
    // The record's no-volume mark is not "1".
    bool ShowsVolume() const;
    // The class code text ("Index", "OPTS").
    records::CodePageText GetClassCode() const;
    // A record is attached and its status character is not "1".
    bool IsRecordUsable() const;
    // CEIL - FLOOR is a number other than 0 and at most 9000.
    bool HasPriceLimits() const;
    // Bits 4 and 5 of MATCHTYPE: the best bid (ask) holds market orders.
    bool BidHasMarketOrders() const;
    bool AskHasMarketOrders() const;
    // Bit 0: a halt time is set; bit 1: a resume time is set (0 and 9999 mean none).
    int GetHaltState() const;
    // The halt (resume) time as FormatTimeText prints hhmm00; "--" without record.
    std::string GetHaltTimeText(int style) const;
    std::string GetResumeTimeText(int style) const;
    // LDATE, PDATE, VDATE or their GMT_ and OST_ forms: style 0 "yyyy/mm/dd", 1 "yy/mm/dd",
    // 2 "mm/dd"; a zero date as dashes in the style's shape; "--" without record or for another style.
    std::string GetDateText(int id, int style) const;

    std::uint16_t GetDecimalPoint() const { return FDecimalPoint; }
    std::uint8_t GetDisplayShift() const { return FDisplayShift; }
    std::uint8_t GetDenominator() const { return FDenominator; }
    std::uint8_t GetNumeratorDP() const { return FNumeratorDP; }
    bool IsDisplayScalingActive() const { return FDisplayScalingActive; }
    std::int32_t GetExchangeOffset() const { return FExchangeOffset; }
    std::int32_t GetLocalOffset() const { return FLocalOffset; }
    double GetExchangeOffsetDays() const { return FExchangeOffsetDays; }
    double GetLocalOffsetDays() const { return FLocalOffsetDays; }
    std::uint32_t GetLastUpdateCount() const { return FUpdateCount; }
    const records::TSymbolKey& GetKey() const { return FKey; }

    // 0 plain, 1 forced sign, 2 absolute value: how NET and NETPCT print.
    std::uint8_t SignStyle = 0;
    // What a field without value shows.
    std::string EmptyText = "--";

protected:
    const records::TQuoteSymbolRecord* Rec() const;
    // Prints a decimal value the way GetText prints decimal fields.
    records::CodePageText DecimalText(int id, double value, int decimals, bool trim) const;
    void LoadSymbol();
    // Holds the record fields' lock while this object reads the record; a reading inside another
    // (GetText through GetValue) takes it once.
    class FieldsScope {
    public:
        explicit FieldsScope(const TSymbol& symbol);
        ~FieldsScope();
        FieldsScope(const FieldsScope&) = delete;
        FieldsScope& operator=(const FieldsScope&) = delete;

    private:
        const TSymbol& symbol_;
        bool held_ = false;
    };
    mutable int FFieldsDepth = 0;

    std::uint16_t FDecimalPoint = 0;
    std::uint8_t FDisplayShift = 0;
    std::uint8_t FNumeratorDP = 0;
    std::uint8_t FDenominator = 0;
    bool FDisplayScalingAllowed = true;
    std::int32_t FExchangeOffset = -480;
    std::int32_t FLocalOffset = 0;
    double FExchangeOffsetDays = 0;
    double FLocalOffsetDays = 0;
    bool FTrimZeros = false;
    bool FDisplayScalingActive = false;
    std::uint32_t FUpdateCount = 0;
    records::TSymbolKey FKey{};
    int FTextMode = 0;
};

class TFractionSymbol : public TSymbol {
public:
    explicit TFractionSymbol(records::TQuoteSymbolRecord* record = nullptr);

    void Attach(void* record) override;
    double GetValue(int id) override;
    records::CodePageText GetText(int id) override;
    void SetTrimZeros(bool on) override;

    TFractionString& Fraction() { return FFraction; }

protected:
    void LoadFraction();
    TFractionString FFraction;
};

class TOptSym : public TFractionSymbol {
public:
    explicit TOptSym(records::TQuoteSymbolRecord* record = nullptr);

    void Attach(void* record) override;
    double GetValue(int id) override;
    records::CodePageText GetText(int id) override;

    double GetStrike() const { return FStrike; }
    const records::CodePageText& GetStrikeText() const { return FStrikeText; }
    // 1 call, 2 put, 0 none.
    std::uint8_t GetSide() const { return FSide; }
    double GetRemainDays() const { return FRemainDays; }

private:
    void LoadOption();
    double FStrike = 0;
    records::CodePageText FStrikeText;
    records::CodePageText FRemainDaysText;
    double FRemainDays = 0;
    std::uint8_t FSide = 0;
};

class TFutSpread : public TFractionSymbol {
public:
    explicit TFutSpread(records::TQuoteSymbolRecord* record = nullptr) : TFractionSymbol(record) { }

    // The text between the whole part and the fraction of a fraction price.
    void SetSeparator(char separator) { FFraction.SetSeparator(separator); }
};

// Plain price of a fraction-coded one (value unchanged for denominator 0).
double DecodeFractionPrice(double coded, int numeratorDigits, int denominator);
// hhmmss as "hh:mm:ss" (style 0), "hh:mm" (1) or "mm:ss" (2); 0 prints "--:--:--" / "--:--".
std::string FormatTimeOfDay(std::uint32_t hhmmss, int style);
// As FormatTimeOfDay for styles 0 to 2; any other style gives "--".
std::string FormatTimeText(std::uint32_t hhmmss, int style);
// The traded amount: NaN without value; times 10 unless the sub-exchange is 4.
double CalcTradeAmount(const records::TQuoteSymbolRecord* record);
double CalcTradeAmountInThousands(const records::TQuoteSymbolRecord* record);
// A u32 field holds a value (is not 0xFFFFFFFF).
bool IsValueSet(std::uint32_t value);
// Whether the exchange entry's daylight rule ("%dM%dW%dD:%dM%dW%dD", start:end, weekday 0 =
// Sunday, week 5 or above = the last such weekday of the month) is in force on a yyyymmdd date.
bool IsDaylightSaving(const records::TTimeZoneEntry* entry, std::uint32_t date);
