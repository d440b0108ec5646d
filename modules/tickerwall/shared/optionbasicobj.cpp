#include "modules/tickerwall/shared/optionbasicobj.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/quotes/relinfo.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/quoterecords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

void CollectRelation(void* item, void* data)
{
    static_cast<std::vector<records::TRelInfoRecord*>*>(data)->push_back(static_cast<records::TRelInfoRecord*>(item));
}

void CollectSymbol(void* item, void* data)
{
    static_cast<std::vector<records::TQuoteSymbolRecord*>*>(data)->push_back(
        static_cast<records::TQuoteSymbolRecord*>(item));
}

using TTextedRecords = std::vector<std::pair<std::string, records::TQuoteSymbolRecord*>>;

bool HasText(const TTextedRecords& list, const std::string& text)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.first == text; });
}

} // namespace

// ---- TOptionBasicObj ----

TOptionBasicObj::TOptionBasicObj(void* owner, TContentNoticeCallback callback)
    : TBasicBoardObj(owner, callback), FRelInfo(std::make_unique<TRelInfo>())
{
    LoadUnderlyings();
}

TOptionBasicObj::~TOptionBasicObj() = default;

void TOptionBasicObj::WndProc(TBoardMessage& message)
{
    if (message.Msg == WM_QUOTEUPDATE) {
        HandleQuoteMessage(message);
        return;
    }
    TBasicBoardObj::WndProc(message);
}

void TOptionBasicObj::HandleQuoteMessage(const TBoardMessage& message)
{
    const int format = QuoteNoticeFormat(message.LParam);
    const int subtype = QuoteNoticeSubtype(message.LParam);
    const int low = static_cast<int>(message.WParam & 0xFF);
    if (format == 9 && subtype == 1 && low == 2)
        Notify(kNoticeKind, boardnotice::OptionNotice);
    else if (format == 9 && subtype == 8)
        Notify(kNoticeKind, boardnotice::CategoriesChanged);
    else if ((format == 10 && low == 2) || (format == 18 && subtype == 1) ||
             (format == 19 && subtype == 13 && low == 2))
        Notify(kNoticeKind, boardnotice::ContentsChanged);
}

void TOptionBasicObj::LoadUnderlyings()
{
    FUnderlyings.clear();
    std::vector<records::TRelInfoRecord*> all;
    if (pricelink::GetSymbolRelation)
        pricelink::GetSymbolRelation(&CollectRelation, &all);
    for (records::TRelInfoRecord* relation : all) {
        FRelInfo->Attach(relation);
        const std::uint8_t kind = FRelInfo->GetKind();
        if (relation && (kind == 1 || kind == 2))
            FUnderlyings.push_back(relation);
    }
    FRelInfo->Attach(nullptr);
}

records::TRelInfoRecord* TOptionBasicObj::GetUnderlying(std::int32_t index) const
{
    if (index < 0 || index >= GetUnderlyingCount())
        return nullptr;
    return FUnderlyings[static_cast<std::size_t>(index)];
}

bool TOptionBasicObj::ListUnderlyings(TBoardDefineProc callback, void* list)
{
    if (FUnderlyings.empty())
        LoadUnderlyings();
    FDefines.clear();
    for (std::size_t i = 0; i < FUnderlyings.size(); ++i) {
        FRelInfo->Attach(FUnderlyings[i]);
        auto define = std::make_unique<tagQBDefineStruct>();
        define->Number = static_cast<std::int32_t>(i);
        define->Name = FRelInfo->GetNameText().bytes;
        FDefines.push_back(std::move(define));
        if (callback)
            callback(FDefines.back().get(), list);
    }
    return true;
}

// ---- TOptionPriceObj ----

TOptionPriceObj::TOptionPriceObj(void* owner, TContentNoticeCallback callback)
    : TOptionBasicObj(owner, callback), FOptionReader(std::make_unique<TOptSym>())
{
}

TOptionPriceObj::~TOptionPriceObj() = default;

bool TOptionPriceObj::LoadOptions(records::TRelInfoRecord* relation)
{
    FStrikes.clear();
    FOptions.clear();
    if (!relation)
        return false;
    FRelInfo->Attach(relation);
    const std::int32_t market = FRelInfo->GetId();
    // The id carries the relation's sub-exchange above its exchange; the finder takes the
    // exchange alone.
    const auto exchange = static_cast<std::uint16_t>(market & 0xFFFF);
    std::vector<records::TQuoteSymbolRecord*> symbols;
    if (!pricelink::CodeFinder || !pricelink::CodeFinder(&CollectSymbol, exchange, &symbols))
        return false;
    for (records::TQuoteSymbolRecord* symbol : symbols) {
        FOptionReader->Attach(symbol);
        if (symbol && FOptionReader->GetListingState() == 0 && FOptionReader->GetKey().exc == exchange &&
            FOptionReader->GetRelationData() == relation)
            FOptions.push_back(symbol);
    }
    for (records::TQuoteSymbolRecord* option : FOptions) {
        FOptionReader->Attach(option);
        const std::string text = FOptionReader->GetStrikeText().bytes;
        if (!HasText(FStrikes, text))
            FStrikes.emplace_back(text, option);
    }
    // The whole-number part of each strike, read once.
    std::vector<std::pair<double, std::size_t>> keys;
    for (std::size_t i = 0; i < FStrikes.size(); ++i) {
        FOptionReader->Attach(FStrikes[i].second);
        keys.emplace_back(std::trunc(FOptionReader->GetStrike()), i);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    TTextedRecords sorted;
    for (const auto& key : keys)
        sorted.push_back(FStrikes[key.second]);
    FStrikes = std::move(sorted);
    FOptionReader->Attach(nullptr);
    return true;
}

bool TOptionPriceObj::ListStrikes(std::int32_t underlyingIndex, TOptionTextProc callback, void* list)
{
    if (FUnderlyings.empty())
        LoadUnderlyings();
    records::TRelInfoRecord* relation = GetUnderlying(underlyingIndex);
    if (!relation || !LoadOptions(relation))
        return false;
    if (callback)
        for (const auto& [text, option] : FStrikes)
            callback(text, option, list);
    return true;
}

std::int32_t TOptionPriceObj::SelectStrikeByIndex(std::int32_t index)
{
    if (index < 0 || index >= static_cast<std::int32_t>(FStrikes.size()))
        return -1;
    const auto& [text, option] = FStrikes[static_cast<std::size_t>(index)];
    FOptionReader->Attach(option);
    const double strike = FOptionReader->GetStrike();
    FOptionReader->Attach(nullptr);
    FSelectedStrike = std::isfinite(strike) && std::fabs(strike) < 2147483647.0 ? static_cast<std::int32_t>(strike) : 0;
    FSelectedStrikeText = text;
    return FSelectedStrike;
}

// ---- TOptPModelObj ----

TOptPModelObj::TOptPModelObj(void* owner, TContentNoticeCallback callback)
    : TOptionPriceObj(owner, callback), FModelReader(std::make_unique<TOptSym>())
{
}

TOptPModelObj::~TOptPModelObj() = default;

void TOptPModelObj::SelectUnderlying(std::int32_t index)
{
    if (index == FUnderlyingIndex)
        return;
    FUnderlyingIndex = index;
    FSelectedUnderlying = GetUnderlying(index);
    FOptions.clear();
    FStrikeIndex = 0;
    LoadOptions(FSelectedUnderlying);
    FStrikeValue = SelectStrikeByIndex(0);
    LoadOptions(FSelectedUnderlying);
    RebuildLists();
}

void TOptPModelObj::SelectStrike(std::int32_t index)
{
    if (index == FStrikeIndex)
        return;
    FOptions.clear();
    FStrikeIndex = index;
    FStrikeValue = SelectStrikeByIndex(index);
    LoadOptions(FSelectedUnderlying);
    RebuildLists();
}

void TOptPModelObj::RebuildLists()
{
    FAtStrike.clear();
    FPuts.clear();
    FCalls.clear();
    FMonths.clear();
    for (records::TQuoteSymbolRecord* option : FOptions) {
        FModelReader->Attach(option);
        if (FModelReader->GetStrike() != static_cast<double>(FStrikeValue))
            continue;
        FAtStrike.push_back(option);
        if (FModelReader->GetSide() == 1)
            FCalls.push_back(option);
        else if (FModelReader->GetSide() == 2)
            FPuts.push_back(option);
        const std::string month = FModelReader->GetText(fields::SETMON).bytes;
        if (!HasText(FMonths, month))
            FMonths.emplace_back(month, option);
    }
    // Weekly months (eight characters) before the others, each group by remaining days.
    std::vector<std::pair<double, std::size_t>> monthKeys;
    for (std::size_t i = 0; i < FMonths.size(); ++i) {
        FModelReader->Attach(FMonths[i].second);
        const double weight = FMonths[i].first.size() == 8 ? 1 : 1000;
        monthKeys.emplace_back(FModelReader->GetRemainDays() * weight, i);
    }
    std::stable_sort(monthKeys.begin(), monthKeys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    TTextedRecords months;
    for (const auto& key : monthKeys)
        months.push_back(FMonths[key.second]);
    FMonths = std::move(months);

    // Calls and puts by settlement month, compared as single-precision numbers.
    auto bySettlement = [this](std::vector<records::TQuoteSymbolRecord*>& list) {
        std::vector<std::pair<float, records::TQuoteSymbolRecord*>> keyed;
        for (records::TQuoteSymbolRecord* option : list) {
            FModelReader->Attach(option);
            double v = FModelReader->GetValue(fields::SETMON);
            // The quote symbol may answer the month only as text ("202603", "202603W2").
            if (std::isnan(v)) {
                const std::string text = FModelReader->GetText(fields::SETMON).bytes;
                char* end = nullptr;
                v = std::strtod(text.c_str(), &end);
                if (end == text.c_str())
                    v = -1.0e9;
            }
            keyed.emplace_back(static_cast<float>(v), option);
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            list[i] = keyed[i].second;
    };
    bySettlement(FCalls);
    bySettlement(FPuts);
    FModelReader->Attach(nullptr);
}

void TOptPModelObj::ListMonths(TOptionTextProc callback, void* list) const
{
    if (callback)
        for (const auto& [text, option] : FMonths)
            callback(text, option, list);
}

void TOptPModelObj::ListCalls(TBoardSymbolProc callback, void* list) const
{
    if (callback)
        for (records::TQuoteSymbolRecord* option : FCalls)
            callback(option, list);
}

void TOptPModelObj::ListPuts(TBoardSymbolProc callback, void* list) const
{
    if (callback)
        for (records::TQuoteSymbolRecord* option : FPuts)
            callback(option, list);
}
