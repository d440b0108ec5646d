#include "modules/tickerwall/shared/twfutdsuseobj.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/quotes/boardgroup.h"
#include "common/quotes/relinfo.h"
#include "common/quotes/symbol.h"
#include "common/records/boardrecords.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kSetMonthField = 333;
constexpr std::size_t kMaxText = 19;

records::TBoardContentsEntry* Entry(records::TBoardContents* record)
{
    return reinterpret_cast<records::TBoardContentsEntry*>(record);
}

void CollectItem(void* item, void* data)
{
    static_cast<std::vector<void*>*>(data)->push_back(item);
}

void CollectRecord(records::TQuoteSymbolRecord* record, void* data)
{
    static_cast<std::vector<records::TQuoteSymbolRecord*>*>(data)->push_back(record);
}

bool ParseNumber(const std::string& text, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Field 333 as a whole number, cut toward zero; 0 without a value. The store keeps the month
// as text (a weekly series adds its week), so the text's leading number is the month.
int SetMonth(TSymbol& symbol)
{
    const double v = symbol.GetValue(kSetMonthField);
    if (!std::isnan(v))
        return static_cast<int>(std::trunc(v));
    return static_cast<int>(std::strtol(symbol.GetText(kSetMonthField).bytes.c_str(), nullptr, 10));
}

bool IsStockDerivative(const records::TQuoteSymbolRecord* record)
{
    return record && record->Key.exc == 2 && (record->Key.sexc == 6 || record->Key.sexc == 7);
}

} // namespace

TTwFutdsUseObj::TTwFutdsUseObj(void* owner, TContentNoticeCallback callback)
    : TBasicBoardObj(owner, callback),
      FContentsReader(std::make_unique<TBoardContents>()),
      FRelation(std::make_unique<TRelInfo>()),
      FSymbolReader(std::make_unique<TSymbol>()),
      FUnderlyingTexts(std::make_unique<TStringList>())
{
    if (pricelink::OpenUtilityStatus)
        pricelink::OpenUtilityStatus(FNoticeWindow);
    LoadUnderlyings();
}

TTwFutdsUseObj::~TTwFutdsUseObj()
{
    ClearSelection();
    FreeUnderlyings();
    if (pricelink::CloseUtilityStatus)
        pricelink::CloseUtilityStatus(FNoticeWindow);
}

void TTwFutdsUseObj::WndProc(TBoardMessage& message)
{
    if (message.Msg == WM_QUOTEUPDATE) {
        HandleQuoteMessage(message);
        return;
    }
    TBasicBoardObj::WndProc(message);
}

void TTwFutdsUseObj::HandleQuoteMessage(const TBoardMessage& message)
{
    const int format = QuoteNoticeFormat(message.LParam);
    const int subtype = QuoteNoticeSubtype(message.LParam);
    if (format == 9 && subtype == 1) {
        if ((message.WParam & 0xFF) == 2)
            Notify(35, boardnotice::ContentsChanged);
    } else if (format == 9 && subtype == 14) {
        LoadUnderlyings();
        Notify(35, boardnotice::CategoriesChanged);
        Notify(35, boardnotice::ContentsChanged);
    } else if (format == 10 || (format == 12 && subtype == 14) || (format == 18 && subtype == 1) ||
               (format == 19 && subtype == 13)) {
        Notify(35, boardnotice::ContentsChanged);
    }
}

void TTwFutdsUseObj::FreeUnderlyings()
{
    for (const auto& entry : FUnderlyings)
        if (entry->Opened && pricelink::CloseBoardContents)
            pricelink::CloseBoardContents(FNoticeWindow, Entry(entry->Contents));
    FUnderlyings.clear();
}

void TTwFutdsUseObj::LoadUnderlyings()
{
    // The selection may hold entries about to be freed; the selected record stays.
    ClearSelection();
    FreeUnderlyings();
    std::vector<void*> all;
    if (pricelink::GetBoardContents)
        pricelink::GetBoardContents(CollectItem, &all);
    for (void* item : all) {
        FContentsReader->Attach(item);
        const TBoardIndex& index = FContentsReader->Index();
        if (!item || index.GetEnabled() == 0 || index.GetKey4() == -1 ||
            index.GetSpecSet().bytes.find("TWFX_SHFUT") == std::string::npos)
            continue;
        auto entry = std::make_unique<Underlying>();
        entry->FromContents = true;
        entry->Contents = static_cast<records::TBoardContents*>(item);
        FillEntry(*entry);
        FUnderlyings.push_back(std::move(entry));
    }
    std::stable_sort(FUnderlyings.begin(), FUnderlyings.end(),
                     [](const auto& a, const auto& b) { return a->Code < b->Code; });
    FContentsReader->Attach(nullptr);
}

void TTwFutdsUseObj::FillEntry(Underlying& entry)
{
    FContentsReader->Attach(entry.Contents);
    const std::string relation = FContentsReader->Index().GetRelCate().bytes;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= relation.size()) {
        const std::size_t end = std::min(relation.find(':', start), relation.size());
        if (end > start)
            parts.push_back(relation.substr(start, end - start));
        start = end + 1;
    }
    int exchange = 0;
    int second = 0;
    if (parts.size() < 3 || !ParseNumber(parts[0], exchange) || !ParseNumber(parts[1], second) ||
        parts[2].size() > kMaxText || !pricelink::FindSymbol)
        return;
    records::TSymbolKey key{};
    key.exc = static_cast<std::uint16_t>(exchange);
    key.sexc = static_cast<std::uint16_t>(second);
    std::memcpy(key.sno, parts[2].data(), parts[2].size());
    records::TQuoteSymbolRecord* record = pricelink::FindSymbol(&key);
    if (!record)
        return;
    entry.Symbol = record;
    FSymbolReader->Attach(record);
    entry.Code = records::FieldString(record->Key.sno);
    records::CodePageText name = FSymbolReader->GetText(0);
    name.bytes = plat::Cp950CutToWidth(name.bytes, kMaxText);
    entry.Name = ShownText(name);
}

bool TTwFutdsUseObj::ListUnderlyings(TBoardSymbolProc callback, void* list)
{
    std::vector<records::TQuoteSymbolRecord*> listed;
    for (const auto& entry : FUnderlyings) {
        if (!entry->Symbol || std::find(listed.begin(), listed.end(), entry->Symbol) != listed.end())
            continue;
        FSymbolReader->Attach(entry->Symbol);
        if (FSymbolReader->GetListingState() != 0)
            continue;
        listed.push_back(entry->Symbol);
        if (callback)
            callback(entry->Symbol, list);
    }
    return true;
}

void TTwFutdsUseObj::CloseOpenedContents()
{
    for (const auto& entry : FUnderlyings)
        if (entry->Opened) {
            if (pricelink::CloseBoardContents)
                pricelink::CloseBoardContents(FNoticeWindow, Entry(entry->Contents));
            entry->Opened = false;
        }
}

void TTwFutdsUseObj::ClearSelection()
{
    FSelection.clear();
    FSynthetic.clear();
}

bool TTwFutdsUseObj::SelectUnderlying(const std::string& text, records::TQuoteSymbolRecord* record, bool open)
{
    CloseOpenedContents();
    ClearSelection();
    for (const auto& entry : FUnderlyings) {
        if (entry->Code.empty() && entry->Name.empty() && text.empty() && !entry->Symbol)
            continue;
        const std::string filter = entry->FilterText();
        const bool matches =
            filter == text || text == entry->Code || text == entry->Name || (record && record == entry->Symbol);
        if (!matches)
            continue;
        FSelection.push_back(entry.get());
        FSelected = entry->Symbol;
        FFilterText = filter;
        if (open) {
            if (pricelink::OpenBoardContents)
                pricelink::OpenBoardContents(FNoticeWindow, Entry(entry->Contents));
            if (pricelink::RequestBoardContents)
                pricelink::RequestBoardContents(Entry(entry->Contents), 0);
            entry->Opened = true;
        }
    }
    if (!FSelection.empty())
        return true;
    FSymbolReader->Attach(record);
    if (!IsStockDerivative(record))
        return false;
    auto entry = std::make_unique<Underlying>();
    entry->Symbol = record;
    FSelection.push_back(entry.get());
    FSynthetic.push_back(std::move(entry));
    FSelected = record;
    FFilterText.clear();
    return true;
}

void TTwFutdsUseObj::SelectDefaultUnderlying()
{
    Underlying* found = nullptr;
    for (const auto& entry : FUnderlyings)
        if (entry->Code == "2330") {
            found = entry.get();
            break;
        }
    if (found) {
        FFilterText = found->FilterText();
        FSelected = found->Symbol;
    }
    CloseOpenedContents();
    ClearSelection();
    if (found)
        FSelection.push_back(found);
}

void TTwFutdsUseObj::BuildContractList()
{
    FContracts.clear();
    for (Underlying* entry : FSelection) {
        if (entry->FromContents) {
            FContentsReader->Attach(entry->Contents);
            FContentsReader->ForEachItem(CollectRecord, &FContracts);
            continue;
        }
        FSymbolReader->Attach(entry->Symbol);
        FRelation->Attach(FSymbolReader->GetRelationData());
        if (records::TQuoteSymbolRecord* first = FRelation->GetMemberRecord(0))
            FContracts.push_back(first);
    }
}

void TTwFutdsUseObj::ListContractMonths(TStrings* strings)
{
    if (!strings)
        return;
    strings->Clear();
    BuildContractList();
    strings->AddObject("全部月份", nullptr);
    for (records::TQuoteSymbolRecord* contract : FContracts) {
        if (!contract)
            continue;
        FSymbolReader->Attach(contract);
        if (FSymbolReader->GetListingState() != 0 || contract->Key.exc != 2 || contract->Key.sexc != 6)
            continue;
        const int v = SetMonth(*FSymbolReader);
        if (v <= 0)
            continue;
        char text[32];
        std::snprintf(text, sizeof text, " %d / %02d ", v / 100, v % 100);
        if (strings->IndexOf(text) < 0)
            strings->AddObject(text, reinterpret_cast<void*>(static_cast<std::intptr_t>(v)));
    }
}

bool TTwFutdsUseObj::ListSymbols(TBoardSymbolProc callback, std::int32_t month, void* list)
{
    BuildContractList();
    if (UnderlyingFirst && callback)
        callback(FSelected, list);
    for (records::TQuoteSymbolRecord* contract : FContracts) {
        if (!contract)
            continue;
        FSymbolReader->Attach(contract);
        int v = SetMonth(*FSymbolReader);
        if (contract->Key.exc == 2 && contract->Key.sexc == 7)
            v /= 10000;
        if ((month == 0 || v == month) && callback)
            callback(contract, list);
    }
    return true;
}

void TTwFutdsUseObj::RefreshContents()
{
    for (Underlying* entry : FSelection)
        if (entry->FromContents && pricelink::RequestBoardContents)
            pricelink::RequestBoardContents(Entry(entry->Contents), 1);
    ClearSelection();
}
