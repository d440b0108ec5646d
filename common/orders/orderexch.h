// Wrappers over the order-server client's reference records, read in place: exchanges
// (TOrderExch), code-table entries (TFieldRef), exchange categories with their order types and
// order conditions (TExchCate, TOrderType, TTrustType), order symbols (TOrdSym), products
// (TAdvSymInfo), related symbols (TRelSymInfo) and record lists of key=f1,f2,f3,f4,flag lines
// (TRcdSymInfo). Display texts pass through ConvertOrderText.
#pragma once

#include "common/base/attendant.h"
#include "common/base/fractionstring.h"
#include "common/records/codepagetext.h"
#include "common/records/recordtypes.h"

#include <cstdint>
#include <functional>

class TStrings;

namespace records {
struct ExchangeInfoRecord;
struct TFieldRefData;
struct TExchCateData;
struct TOrderTypeData;
struct TTrustTypeData;
struct SymbolRecord;
struct ProductRecord;
struct TTickBeatEntry;
} // namespace records

// BrokerLink's ConvertBig5ToGb export as TRcdSymInfo::EnumRecords asks it: non-zero when the
// order link shows simplified Chinese. Null while the order interface has not bound it.
using TOrderConvertBig5ToGbProc = bool (*)();
void SetOrderConvertBig5ToGbProc(TOrderConvertBig5ToGbProc proc);
TOrderConvertBig5ToGbProc OrderConvertBig5ToGbProc();

class TOrderExch : public TAttendant {
public:
    explicit TOrderExch(records::ExchangeInfoRecord* record = nullptr);
    void Attach(void* record) override;

    std::uint8_t GetMarketKind() const;
    char GetExchangeCode() const;
    // 1 continuous trading; 3; 9 closed.
    std::uint8_t GetSessionState() const;
    std::uint32_t GetTradeDate() const;
    const records::CodePageText& GetStatusText() const { return FStatusText; }
    const records::CodePageText& GetSectionText() const { return FSectionText; }

    // Price-limit rule: empty = the market kind's default rule, "0" = no limit, a text ending
    // in "%" = a percentage, any other = an amount.
    records::CodePageText GetLimitRangeText() const;
    // The price checks' figures: percentages of the reference price beyond which a stock order
    // needs a release or is an over-limit order, and the release distance in whole units.
    std::int32_t GetReleaseUpPercent() const;
    std::int32_t GetReleaseDownPercent() const;
    std::int32_t GetOverLimitUpPercent() const;
    std::int32_t GetOverLimitDownPercent() const;
    std::int32_t GetReleaseAmount() const;
    records::CodePageText GetExchangeName() const;

private:
    const records::ExchangeInfoRecord* Rec() const;
    records::CodePageText FStatusText;
    records::CodePageText FSectionText;
};

class TFieldRef : public TAttendant {
public:
    explicit TFieldRef(records::TFieldRefData* record = nullptr) : TAttendant(record) { }

    std::int32_t GetFieldId() const;
    std::int32_t GetLinkedFieldId() const;
    records::CodePageText GetCode() const;
    records::CodePageText GetDisplayName() const;
    // The entry's flag byte; the stop-type look-up uses only entries whose flag is set.
    std::uint8_t GetFlag() const;

private:
    const records::TFieldRefData* Rec() const;
};

class TExchCate : public TAttendant {
public:
    explicit TExchCate(records::TExchCateData* record = nullptr);
    void Attach(void* record) override;

    std::int32_t GetId() const;
    records::CodePageText GetProductType() const;
    records::CodePageText GetClassText() const;
    // "--" without record.
    records::CodePageText GetDisplayName() const;
    // "|code|members": callers search it for "|commodity|".
    records::CodePageText GetMemberKey() const;
    bool ForEachOrderType(TRecordEntryCallback callback, void* list) const;
    bool ForEachTrustType(TRecordEntryCallback callback, void* list) const;

    // Cached at load (all 0 without record).
    std::uint8_t GetKind() const { return FKind; }
    bool IsTopLevel() const { return FTopLevel; }
    std::int16_t GetExchange() const { return FExchange; }
    std::int16_t GetSubExchange() const { return FSubExchange; }
    const records::CodePageText& GetCode() const { return FCode; }

private:
    const records::TExchCateData* Rec() const;
    std::uint8_t FKind = 0;
    bool FTopLevel = false;
    std::int16_t FExchange = 0;
    std::int16_t FSubExchange = 0;
    records::CodePageText FCode;
};

class TOrderType : public TAttendant {
public:
    explicit TOrderType(records::TOrderTypeData* record = nullptr) : TAttendant(record) { }

    std::uint8_t IsEnabled() const;
    records::CodePageText GetCode() const;
    records::TFieldRefData* GetFieldRef() const;

private:
    const records::TOrderTypeData* Rec() const;
};

class TTrustType : public TAttendant {
public:
    explicit TTrustType(records::TTrustTypeData* record = nullptr) : TAttendant(record) { }

    std::uint8_t IsEnabled() const;
    records::CodePageText GetModeText() const;
    // "Y" when the order needs a stop price.
    records::CodePageText GetNeedsPriceFlag() const;
    records::TFieldRefData* GetFieldRef() const;

private:
    const records::TTrustTypeData* Rec() const;
};

class TOrdSym : public TAttendant {
public:
    explicit TOrdSym(records::SymbolRecord* record = nullptr);
    void Attach(void* record) override;

    std::uint32_t GetPriceDate() const;
    std::uint32_t GetLastTradeDate() const;
    std::int32_t GetTickTableId() const;
    std::int32_t GetTradeUnit() const;
    records::CodePageText GetName() const;
    records::CodePageText GetCommodityCode() const;
    records::CodePageText GetContractMonthText() const;
    std::uint8_t IsDisposition() const;
    std::uint8_t IsAbnormal() const;
    std::uint8_t IsAbnormalRecommendation() const;
    // Prices in display units: times 10^display shift while display scaling is active.
    double GetLastPrice() const;
    double GetCeiling() const;
    double GetFloor() const;
    // The second pair of limits, that of the odd-lot sessions (classes D and L).
    double GetAltCeiling() const;
    double GetAltFloor() const;
    double GetReferencePrice() const;
    std::uint8_t GetDenominator() const { return FFraction.Denominator(); }
    records::ProductRecord* GetAdvSymInfoRecord() const;
    records::TTickBeatEntry* GetTickBeatRecord() const;
    // "股" on exchange 1, "口" elsewhere when the record names no unit.
    records::CodePageText GetUnitText() const;

    const records::TSymbolKey& GetKey() const { return FKey; }
    double GetStrike() const { return FStrike; }
    const records::CodePageText& GetStrikeText() const { return FStrikeText; }
    // 1 call, 2 put, 0 none.
    std::uint8_t GetSide() const { return FSide; }
    std::uint8_t GetDisplayShift() const { return FDisplayShift; }
    bool IsDisplayScalingActive() const { return FDisplayScalingActive; }
    const TFractionString& GetFractionString() const { return FFraction; }

    // A record is attached and its code differs from its name.
    bool IsNameDifferent() const;
    // The value times (or divided by) 10 to the power of the fraction-shift count, the signed
    // DisplayDP of the symbol's tick-size entry (0 without one). A count of 0, or one outside
    // 1..10, leaves the value as it is.
    double ShiftPoint(double value) const;
    double RecoverPoint(double value) const;
    std::int8_t GetFractionShift() const { return FFractionShift; }

private:
    const records::SymbolRecord* Rec() const;
    void Load();
    double Scaled(double value) const;

    records::TSymbolKey FKey{};
    bool FDisplayScalingEnabled = true;
    bool FDisplayScalingActive = false;
    std::uint8_t FDisplayShift = 0;
    std::int8_t FFractionShift = 0;
    double FStrike = 0;
    records::CodePageText FStrikeText;
    std::uint8_t FSide = 0;
    TFractionString FFraction;
};

class TAdvSymInfo : public TAttendant {
public:
    explicit TAdvSymInfo(records::ProductRecord* record = nullptr);
    void Attach(void* record) override;

    records::CodePageText GetName() const;
    std::uint8_t GetDecimalPoint() const;
    std::int32_t GetVariant() const;
    std::int32_t GetTableDate() const;
    // The record's 32-bit unit value (the int32 after the variant number); 0 without record.
    std::uint32_t GetUnitFactor() const;
    bool ForEachChild(TRecordEntryCallback callback, void* list) const;
    // The product record's further text, shown as it is.
    records::CodePageText GetExtraText() const;
    const records::TSymbolKey& GetKey() const { return FKey; }

private:
    const records::ProductRecord* Rec() const;
    records::TSymbolKey FKey{};
};

class TRelSymInfo : public TAttendant {
public:
    explicit TRelSymInfo(records::TSymbolKey* record = nullptr);
    void Attach(void* record) override;
    const records::TSymbolKey& GetKey() const { return FKey; }

private:
    records::TSymbolKey FKey{};
};

class TRcdSymInfo : public TAttendant {
public:
    using TRecordEvent = std::function<void(const records::CodePageText& key, const records::CodePageText& f1,
                                            const records::CodePageText& f2, const records::CodePageText& f3,
                                            const records::CodePageText& f4)>;

    explicit TRcdSymInfo(TStrings* record = nullptr) : TAttendant(record) { }

    // Fires OnRecord for every line key=f1,f2,f3,f4,Y (only those with the filter key when the
    // filter is not empty).
    void EnumRecords(const std::string& filter) const;

    TRecordEvent OnRecord;
};

// Side of an option from its month letter: 'A'-'L' call (1), 'M'-'X' put (2), else 0.
std::uint8_t OptionSideFromLetter(char letter);
