/*
 * Reads order-server records through a pointer and turns their fields into numbers and texts, with
 * a fixed default where no record is attached. Attach swaps the record; the classes that override
 * it also cache some values there, and those stay as they were until the next Attach, while the
 * uncached getters read the record when called. TOrdSym derives the most, working out tick format,
 * display scaling, strike and option side in Load. Getters such as GetFieldRef and
 * GetAdvSymInfoRecord return raw record pointers, which another wrapper here can be built on. The
 * Big5 hook is shared by the whole program and is consulted only by EnumRecords.
 */
#include "common/orders/orderexch.h"

#include "common/base/charsetconverter.h"
#include "common/records/orderrecords.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/stringlist.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using records::CodePageText;
using records::FieldText;
using records::FieldView;
using records::PointerText;

namespace {

// Null until SetOrderConvertBig5ToGbProc is called, so EnumRecords tests it before the call.
TOrderConvertBig5ToGbProc gOrderConvertBig5ToGb = nullptr;

// Returns true even when the list has no entries. The false results come from the callers, which
// return it when the record or the callback is missing.
bool ForEachEntry(const records::TRecordList* list, TRecordEntryCallback callback, void* userList)
{
    for (std::int32_t i = 0; i < records::RecordListCount(list); ++i)
        callback(records::RecordListItem(list, i), userList);
    return true;
}

// 10^0 to 10^10, indexed by a symbol's fraction-shift count.
constexpr double kPowersOfTen[11] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};

// 10^n for the display shift and the strike decimals.
double PowerOfTen(int n)
{
    return std::pow(10.0, n);
}

} // namespace

// Passing null is allowed and makes EnumRecords hand out its texts unconverted.
void SetOrderConvertBig5ToGbProc(TOrderConvertBig5ToGbProc proc)
{
    gOrderConvertBig5ToGb = proc;
}

TOrderConvertBig5ToGbProc OrderConvertBig5ToGbProc()
{
    return gOrderConvertBig5ToGb;
}

// Each range spans twelve letters, one for each month, so 'C' gives 1 and 'O' gives 2. 'Y', 'Z',
// digits and lower-case letters give 0.
std::uint8_t OptionSideFromLetter(char letter)
{
    if (letter >= 'A' && letter <= 'L')
        return 1;
    if (letter >= 'M' && letter <= 'X')
        return 2;
    return 0;
}

// ---- TOrderExch ----

TOrderExch::TOrderExch(records::ExchangeInfoRecord* record) : TAttendant(record)
{
    // A virtual call made while the base constructor runs cannot reach this class's Attach, so the
    // caches are filled by calling it here. The same holds for the other constructors that call
    // their own Attach.
    TOrderExch::Attach(record);
}

const records::ExchangeInfoRecord* TOrderExch::Rec() const
{
    return static_cast<const records::ExchangeInfoRecord*>(FRecord);
}

void TOrderExch::Attach(void* record)
{
    // Rec() reads the base class's FRecord, so the base call has to come before the texts are
    // taken.
    TAttendant::Attach(record);
    // Both texts are fetched here and not in their getters, so a later change to the record's text
    // pointers shows only after another Attach.
    FStatusText = Rec() ? PointerText(Rec()->StatusText) : CodePageText();
    FSectionText = Rec() ? PointerText(Rec()->SectionText) : CodePageText();
}

std::uint8_t TOrderExch::GetMarketKind() const
{
    return Rec() ? Rec()->MarketKind : 0;
}
char TOrderExch::GetExchangeCode() const
{
    // The exchange code is the record's ProductClass character; without a record it is the NUL
    // character, not the digit '0'.
    return Rec() ? Rec()->ProductClass : 0;
}
std::uint8_t TOrderExch::GetSessionState() const
{
    return Rec() ? Rec()->SessionState : 0;
}
std::uint32_t TOrderExch::GetTradeDate() const
{
    return Rec() ? std::uint32_t(Rec()->TradeDate) : 0;
}

CodePageText TOrderExch::GetLimitRangeText() const
{
    return Rec() ? FieldText(Rec()->Text167) : CodePageText();
}
std::int32_t TOrderExch::GetReleaseUpPercent() const
{
    return Rec() ? Rec()->Value252 : 0;
}
std::int32_t TOrderExch::GetReleaseDownPercent() const
{
    return Rec() ? Rec()->Value253 : 0;
}
std::int32_t TOrderExch::GetOverLimitUpPercent() const
{
    return Rec() ? Rec()->Value250 : 0;
}
std::int32_t TOrderExch::GetOverLimitDownPercent() const
{
    return Rec() ? Rec()->Value251 : 0;
}
std::int32_t TOrderExch::GetReleaseAmount() const
{
    return Rec() ? Rec()->Value254 : 0;
}
CodePageText TOrderExch::GetExchangeName() const
{
    return Rec() ? ConvertOrderText(FieldText(Rec()->Text110)) : CodePageText();
}

// ---- TFieldRef ----

const records::TFieldRefData* TFieldRef::Rec() const
{
    return static_cast<const records::TFieldRefData*>(FRecord);
}

std::int32_t TFieldRef::GetFieldId() const
{
    return Rec() ? Rec()->FieldId : 0;
}
std::int32_t TFieldRef::GetLinkedFieldId() const
{
    // A missing record gives -1 here, while GetFieldId gives 0, so the two cannot share one test
    // for "none".
    return Rec() ? Rec()->LinkedFieldId : -1;
}
CodePageText TFieldRef::GetCode() const
{
    return Rec() ? PointerText(Rec()->Code) : CodePageText();
}

CodePageText TFieldRef::GetDisplayName() const
{
    return Rec() ? ConvertOrderText(PointerText(Rec()->Name)) : CodePageText();
}

std::uint8_t TFieldRef::GetFlag() const
{
    // Read again on every call, unlike TExchCate, which keeps its Enabled byte in FKind from the
    // time of Attach.
    return Rec() ? records::LoadShared(Rec()->Enabled) : 0;
}

// ---- TExchCate ----

TExchCate::TExchCate(records::TExchCateData* record) : TAttendant(record)
{
    TExchCate::Attach(record);
}

const records::TExchCateData* TExchCate::Rec() const
{
    return static_cast<const records::TExchCateData*>(FRecord);
}

void TExchCate::Attach(void* record)
{
    TAttendant::Attach(record);
    const auto* r = Rec();
    FKind = r ? records::LoadShared(r->Enabled) : 0;
    // A category with no parent link carries -1 in SubCategoryId. Without a record the result is
    // false, so an empty wrapper does not pass for a top-level category.
    FTopLevel = r && r->SubCategoryId == -1;
    FExchange = r ? r->Exchange : 0;
    FSubExchange = r ? r->SubExchange : 0;
    // The code is kept to 20 characters, as the category key holds it.
    FCode = r ? CodePageText(PointerText(r->CommodityCode).bytes.substr(0, 20)) : CodePageText();
}

std::int32_t TExchCate::GetId() const
{
    return Rec() ? Rec()->CategoryId : -1;
}
CodePageText TExchCate::GetProductType() const
{
    return Rec() ? PointerText(Rec()->ProductType) : CodePageText();
}
CodePageText TExchCate::GetClassText() const
{
    return Rec() ? PointerText(Rec()->ClassText) : CodePageText();
}

CodePageText TExchCate::GetDisplayName() const
{
    return Rec() ? ConvertOrderText(PointerText(Rec()->Name)) : CodePageText("--");
}

CodePageText TExchCate::GetMemberKey() const
{
    if (!Rec())
        return CodePageText();
    // The full commodity code is used, not FCode with its 20-character cut. Code AB with members
    // CD|EF| gives |AB|CD|EF|, in which a search for |CD| succeeds. No bar is added at the end, so
    // the one that closes the last member has to come from MemberCodes.
    return CodePageText("|" + PointerText(Rec()->CommodityCode).bytes + "|" + PointerText(Rec()->MemberCodes).bytes);
}

// The list argument is not the list being walked: it is handed unchanged to the callback as its
// user pointer, next to each entry of the record's OrderTypes.
bool TExchCate::ForEachOrderType(TRecordEntryCallback callback, void* list) const
{
    if (!Rec() || !callback)
        return false;
    return ForEachEntry(Rec()->OrderTypes, callback, list);
}

bool TExchCate::ForEachTrustType(TRecordEntryCallback callback, void* list) const
{
    if (!Rec() || !callback)
        return false;
    return ForEachEntry(Rec()->TrustTypes, callback, list);
}

// ---- TOrderType, TTrustType ----

const records::TOrderTypeData* TOrderType::Rec() const
{
    return static_cast<const records::TOrderTypeData*>(FRecord);
}

std::uint8_t TOrderType::IsEnabled() const
{
    return Rec() ? records::LoadShared(Rec()->Enabled) : 0;
}
CodePageText TOrderType::GetCode() const
{
    return Rec() ? PointerText(Rec()->Code) : CodePageText();
}
records::TFieldRefData* TOrderType::GetFieldRef() const
{
    return Rec() ? Rec()->FieldRef : nullptr;
}

const records::TTrustTypeData* TTrustType::Rec() const
{
    return static_cast<const records::TTrustTypeData*>(FRecord);
}

std::uint8_t TTrustType::IsEnabled() const
{
    return Rec() ? records::LoadShared(Rec()->Enabled) : 0;
}
CodePageText TTrustType::GetModeText() const
{
    return Rec() ? PointerText(Rec()->MktFlag) : CodePageText();
}
CodePageText TTrustType::GetNeedsPriceFlag() const
{
    return Rec() ? PointerText(Rec()->StpFlag) : CodePageText();
}
records::TFieldRefData* TTrustType::GetFieldRef() const
{
    return Rec() ? Rec()->FieldRef : nullptr;
}

// ---- TOrdSym ----

TOrdSym::TOrdSym(records::SymbolRecord* record) : TAttendant(record)
{
    // These settings do not depend on the symbol and are made once. Load changes only the decimal
    // point, numerator and denominator, so they survive a later Attach.
    FFraction.SetSeparator(' ');
    FFraction.SetStyle(1);
    FFraction.SetTrimZeros(0);
    Load();
}

const records::SymbolRecord* TOrdSym::Rec() const
{
    return static_cast<const records::SymbolRecord*>(FRecord);
}

void TOrdSym::Attach(void* record)
{
    TAttendant::Attach(record);
    Load();
}

// Rebuilds all values derived from the symbol. They are first set back to zero or empty, because
// the early returns and missing tick or product entries would otherwise leave figures of the
// previous symbol in place.
void TOrdSym::Load()
{
    FDisplayShift = 0;
    FFractionShift = 0;
    FFraction.SetDecimalPoint(0);
    FFraction.SetNumeratorDP(0);
    FFraction.SetDenominator(0);
    FKey = records::TSymbolKey{};
    const auto* r = Rec();
    if (r) {
        FKey = r->Key;
        // The pointer is loaded once and tested, so the fields below come from the same tick
        // entry. With no entry the shifts stay 0 and prices are shown unscaled.
        if (const auto* tick = records::LoadShared(r->TickBeat)) {
            FFraction.SetDecimalPoint(static_cast<std::uint8_t>(tick->DecimalPoint));
            FFraction.SetDenominator(tick->Denominator);
            FFraction.SetNumeratorDP(tick->NumeratorDP);
            FDisplayShift = tick->DisplayDP;
            FFractionShift = static_cast<std::int8_t>(tick->DisplayDP);
        }
    }
    // Must follow the tick block, which sets the shift. A shift of 0 turns scaling off, so Scaled
    // then returns its argument untouched.
    FDisplayScalingActive = FDisplayScalingEnabled && FDisplayShift != 0;

    FStrike = 0;
    FStrikeText = CodePageText();
    FSide = 0;
    if (!r)
        return;
    // A strike text in the record takes precedence over the symbol code. The number stops at the
    // first character strtod cannot read and is 0 if there are no leading digits, while the text
    // is still kept for display.
    const CodePageText strikeText = FieldText(r->SecondShortText);
    if (!strikeText.empty()) {
        FStrike = std::strtod(strikeText.c_str(), nullptr);
        FStrikeText = ConvertOrderText(strikeText);
        const CodePageText month = FieldText(r->KindText);
        if (!month.empty())
            FSide = OptionSideFromLetter(month.bytes[0]);
        // The code is not parsed after this, even if the month text was empty and the side is
        // still 0.
        return;
    }
    const std::string code = FieldText(FKey.sno).bytes;
    const std::size_t length = code.size();
    // Counted from the end, the code holds a five-digit strike, the month letter and one last
    // character. ABC18000C4 has 'C' at index 8, so side 1, and 18000 at index 3. The minimum of 10
    // also keeps the unsigned subtractions below from wrapping.
    if (length >= 10) {
        FSide = OptionSideFromLetter(code[length - 2]);
        // The number of decimals comes from the product. Without one the side is still set, but
        // the strike stays 0 and its text empty.
        if (const auto* product = records::LoadShared(r->ProductInfo)) {
            const int decimals = product->PriceDecimals;
            // Base 10 is given explicitly so that leading zeros do not matter: 00950 is 950. With
            // two decimals, 18000 becomes 180 and is printed below as 180.00.
            FStrike = std::strtol(code.substr(length - 7, 5).c_str(), nullptr, 10) / PowerOfTen(decimals);
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.*f", decimals, FStrike);
            FStrikeText = CodePageText(buffer);
        }
    }
}

// With a display shift of 2, a record price of 1.25 comes out as 125.
double TOrdSym::Scaled(double value) const
{
    return FDisplayScalingActive ? value * PowerOfTen(FDisplayShift) : value;
}

std::uint32_t TOrdSym::GetPriceDate() const
{
    return Rec() ? std::uint32_t(Rec()->PriceDate) : 0;
}
std::uint32_t TOrdSym::GetLastTradeDate() const
{
    return Rec() ? std::uint32_t(Rec()->LastTradeDate) : 0;
}
std::int32_t TOrdSym::GetTickTableId() const
{
    return Rec() ? Rec()->TickTableId : 0;
}
std::int32_t TOrdSym::GetTradeUnit() const
{
    // Without a record the unit is 1, the neutral factor, not 0.
    return Rec() ? Rec()->TradeUnit : 1;
}
CodePageText TOrdSym::GetName() const
{
    return Rec() ? ConvertOrderText(FieldText(Rec()->Name)) : CodePageText();
}
CodePageText TOrdSym::GetCommodityCode() const
{
    return Rec() ? FieldText(Rec()->CommodityCode) : CodePageText();
}
CodePageText TOrdSym::GetContractMonthText() const
{
    return Rec() ? FieldText(Rec()->ContractMonth) : CodePageText();
}
std::uint8_t TOrdSym::IsDisposition() const
{
    return Rec() ? Rec()->Disposition : 0;
}
std::uint8_t TOrdSym::IsAbnormal() const
{
    return Rec() ? Rec()->Abnormal : 0;
}
std::uint8_t TOrdSym::IsAbnormalRecommendation() const
{
    return Rec() ? Rec()->AbnormalRecommended : 0;
}
double TOrdSym::GetLastPrice() const
{
    return Rec() ? Scaled(Rec()->LastPrice) : 0;
}
double TOrdSym::GetCeiling() const
{
    return Rec() ? Scaled(Rec()->LimitUp) : 0;
}
double TOrdSym::GetFloor() const
{
    return Rec() ? Scaled(Rec()->LimitDown) : 0;
}
double TOrdSym::GetAltCeiling() const
{
    return Rec() ? Scaled(Rec()->Price128) : 0;
}
double TOrdSym::GetAltFloor() const
{
    return Rec() ? Scaled(Rec()->Price136) : 0;
}
double TOrdSym::GetReferencePrice() const
{
    return Rec() ? Scaled(Rec()->ReferencePrice) : 0;
}
records::ProductRecord* TOrdSym::GetAdvSymInfoRecord() const
{
    // Can be null even with a record attached, when the symbol has no product entry; Load tests
    // for the same case.
    return Rec() ? records::LoadShared(Rec()->ProductInfo) : nullptr;
}
records::TTickBeatEntry* TOrdSym::GetTickBeatRecord() const
{
    return Rec() ? records::LoadShared(Rec()->TickBeat) : nullptr;
}

bool TOrdSym::IsNameDifferent() const
{
    // Compares the raw field bytes, before any conversion of the name for display.
    return Rec() && FieldView(Rec()->Key.sno) != FieldView(Rec()->Name);
}

// Works whether or not display scaling is active. The price getters already apply the same
// DisplayDP: with 2, a record price of 1.25 is returned as 125, and passing that in here would
// give 12500.
double TOrdSym::ShiftPoint(double value) const
{
    const int n = FFractionShift;
    return n >= 1 && n <= 10 ? value * kPowersOfTen[n] : value;
}

// Undoes ShiftPoint under the same count: with 2, 150 goes back to 1.5. Both use the same 1 to 10
// test, which also keeps the table index in bounds.
double TOrdSym::RecoverPoint(double value) const
{
    const int n = FFractionShift;
    return n >= 1 && n <= 10 ? value / kPowersOfTen[n] : value;
}

CodePageText TOrdSym::GetUnitText() const
{
    // Written as byte escapes so that the texts do not depend on the encoding of the source file.
    static const char kShare[] = "\xAA\xD1"; // 股
    static const char kLot[] = "\xA4\x66"; // 口
    if (!Rec())
        return CodePageText(kLot);
    CodePageText unit = FieldText(Rec()->ShareUnitText);
    if (unit.empty())
        return CodePageText(Rec()->Key.exc == 1 ? kShare : kLot);
    return unit;
}

// ---- TAdvSymInfo, TRelSymInfo ----

TAdvSymInfo::TAdvSymInfo(records::ProductRecord* record) : TAttendant(record)
{
    TAdvSymInfo::Attach(record);
}

const records::ProductRecord* TAdvSymInfo::Rec() const
{
    return static_cast<const records::ProductRecord*>(FRecord);
}

void TAdvSymInfo::Attach(void* record)
{
    TAttendant::Attach(record);
    // Copied so that GetKey can return a reference at any time; without a record the key is
    // zeroed.
    FKey = Rec() ? Rec()->Key : records::TSymbolKey{};
}

CodePageText TAdvSymInfo::GetName() const
{
    return Rec() ? ConvertOrderText(FieldText(Rec()->Name)) : CodePageText();
}
std::uint8_t TAdvSymInfo::GetDecimalPoint() const
{
    return Rec() ? Rec()->PriceDecimals : 0;
}
std::int32_t TAdvSymInfo::GetVariant() const
{
    return Rec() ? Rec()->Variant : 0;
}
std::uint32_t TAdvSymInfo::GetUnitFactor() const
{
    return Rec() ? static_cast<std::uint32_t>(Rec()->Number56) : 0;
}
std::int32_t TAdvSymInfo::GetTableDate() const
{
    return Rec() ? Rec()->TableDate : 0;
}

CodePageText TAdvSymInfo::GetExtraText() const
{
    return Rec() ? FieldText(Rec()->Text64) : CodePageText();
}

bool TAdvSymInfo::ForEachChild(TRecordEntryCallback callback, void* list) const
{
    if (!Rec() || !callback)
        return false;
    return ForEachEntry(Rec()->Members, callback, list);
}

TRelSymInfo::TRelSymInfo(records::TSymbolKey* record) : TAttendant(record)
{
    TRelSymInfo::Attach(record);
}

void TRelSymInfo::Attach(void* record)
{
    TAttendant::Attach(record);
    // The record is itself the key, so the copy is all this class needs, and GetKey does not go
    // back to the record.
    FKey = record ? *static_cast<const records::TSymbolKey*>(record) : records::TSymbolKey{};
}

// ---- TRcdSymInfo ----

void TRcdSymInfo::EnumRecords(const std::string& filter) const
{
    const auto* lines = static_cast<const TStrings*>(FRecord);
    if (!lines || !OnRecord)
        return;
    // Asked once before the loop, so all lines of one run are treated alike even if the setting
    // changes meanwhile.
    const bool convert = gOrderConvertBig5ToGb && gOrderConvertBig5ToGb();
    for (int i = 0; i < lines->Count(); ++i) {
        const std::string line = lines->Get(i);
        // Only the first '=' separates the key; later ones stay part of the fields. A line without
        // one is skipped.
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        std::vector<std::string> fields;
        std::size_t start = eq + 1;
        // Empty fields are kept and nothing is trimmed, so K=a,,c,d,Y gives a, an empty text, c, d
        // and Y. The last field runs to the end of the line.
        while (true) {
            const auto comma = line.find(',', start);
            fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        // The fifth field has to be exactly Y, so a lower-case letter or a space beside it drops
        // the line. Fields after the fifth are ignored.
        if (fields.size() < 5 || fields[4] != "Y")
            continue;
        // Compared before conversion, so the filter must be in the encoding of the list and not in
        // that of the converted key the handler receives.
        if (!filter.empty() && key != filter)
            continue;
        CodePageText k(key), f1(fields[0]), f2(fields[1]), f3(fields[2]), f4(fields[3]);
        if (convert) {
            k = ConvertOrderText(k);
            f1 = ConvertOrderText(f1);
            f2 = ConvertOrderText(f2);
            f3 = ConvertOrderText(f3);
            f4 = ConvertOrderText(f4);
        }
        // The arguments are locals of this pass, so a handler has to copy any text it wants to
        // keep.
        OnRecord(k, f1, f2, f3, f4);
    }
}
