#include "modules/tickerwall/shared/registerobj.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/quotes/symbol.h"
#include "platform/core/debugoutput.h"
#include "platform/core/messages.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

constexpr int kFieldName = 0;
constexpr int kFieldSymbol = 331;

} // namespace

TRegisterObj::TRegisterObj(void* owner, TRegisterUpdateCallback callback)
    : FOwner(owner), FCallback(callback), FReader(std::make_unique<TSymbol>())
{
    FNoticeWindow =
        plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT { return WndProc(msg, w, l); });
    if (pricelink::OpenExchInfo)
        pricelink::OpenExchInfo(FNoticeWindow);
    if (pricelink::OpenRelation)
        pricelink::OpenRelation(FNoticeWindow);
    if (pricelink::OpenAcctInfo)
        pricelink::OpenAcctInfo(FNoticeWindow);
}

TRegisterObj::~TRegisterObj()
{
    if (pricelink::CloseExchInfo)
        pricelink::CloseExchInfo(FNoticeWindow);
    if (pricelink::CloseRelation)
        pricelink::CloseRelation(FNoticeWindow);
    if (pricelink::CloseAcctInfo)
        pricelink::CloseAcctInfo(FNoticeWindow);
    CloseAll();
    DestroyWindow(FNoticeWindow);
}

// Only an odd-lot record (its code begins with "_") has a base: its regular-lot twin.
records::TQuoteSymbolRecord* TRegisterObj::BaseOf(records::TQuoteSymbolRecord* record)
{
    FReader->Attach(record);
    return FReader->IsDerivedCode() ? FReader->GetBaseSymbolRecord() : nullptr;
}

std::int32_t TRegisterObj::UseCount(const records::TQuoteSymbolRecord* record) const
{
    for (const Entry& e : FEntries)
        if (e.Record == record)
            return e.Count;
    return 0;
}

void TRegisterObj::Open(records::TQuoteSymbolRecord* record)
{
    if (pricelink::RegisterSymbol)
        pricelink::RegisterSymbol(FNoticeWindow, record);
    Trace("RegisterSymbol", record);
}

void TRegisterObj::Close(records::TQuoteSymbolRecord* record)
{
    if (pricelink::CloseSymbol)
        pricelink::CloseSymbol(FNoticeWindow, record);
    Trace("CloseSymbol   ", record);
}

// PriceLink keeps one registration per window and record, so a base is opened when the first
// thing on the board needs it and closed only when the last one lets it go.
void TRegisterObj::UseBase(records::TQuoteSymbolRecord* base)
{
    auto it = std::find_if(FBases.begin(), FBases.end(), [&](const BaseUse& b) { return b.Record == base; });
    if (it != FBases.end()) {
        ++it->Count;
        return;
    }
    FBases.push_back({base, 1});
    if (UseCount(base) == 0)
        Open(base);
}

void TRegisterObj::DropBase(records::TQuoteSymbolRecord* base)
{
    auto it = std::find_if(FBases.begin(), FBases.end(), [&](const BaseUse& b) { return b.Record == base; });
    if (it == FBases.end() || --it->Count > 0)
        return;
    FBases.erase(it);
    if (UseCount(base) == 0)
        Close(base);
}

void TRegisterObj::Register(records::TQuoteSymbolRecord* record)
{
    if (!record)
        return;
    for (Entry& e : FEntries)
        if (e.Record == record) {
            ++e.Count;
            return;
        }
    const bool heldAsBase =
        std::any_of(FBases.begin(), FBases.end(), [&](const BaseUse& b) { return b.Record == record; });
    FEntries.push_back({record, 1});
    if (!heldAsBase)
        Open(record);
    if (records::TQuoteSymbolRecord* base = BaseOf(record))
        UseBase(base);
}

void TRegisterObj::RegisterBase(records::TQuoteSymbolRecord* record)
{
    if (!record || UseCount(record) > 0) // an entry holds its base already
        return;
    if (records::TQuoteSymbolRecord* base = BaseOf(record))
        UseBase(base);
}

void TRegisterObj::Release(records::TQuoteSymbolRecord* record)
{
    if (!record)
        return;
    auto it = std::find_if(FEntries.begin(), FEntries.end(), [&](const Entry& e) { return e.Record == record; });
    if (it == FEntries.end() || --it->Count > 0)
        return;
    FEntries.erase(it);
    const bool heldAsBase =
        std::any_of(FBases.begin(), FBases.end(), [&](const BaseUse& b) { return b.Record == record; });
    if (!heldAsBase)
        Close(record);
    if (records::TQuoteSymbolRecord* base = BaseOf(record))
        DropBase(base);
}

void TRegisterObj::RegisterList(const std::vector<records::TQuoteSymbolRecord*>* list)
{
    if (!list)
        return;
    for (records::TQuoteSymbolRecord* record : *list)
        Register(record);
}

void TRegisterObj::ReplaceList(const std::vector<records::TQuoteSymbolRecord*>* oldList,
                               const std::vector<records::TQuoteSymbolRecord*>* newList)
{
    if (!oldList || !newList)
        return;
    for (records::TQuoteSymbolRecord* record : *newList)
        if (record)
            Register(record);
    for (records::TQuoteSymbolRecord* record : *oldList)
        if (record)
            Release(record);
}

void TRegisterObj::CloseAll()
{
    // Every record open for the window is closed once: the entries in order, each followed by
    // its base, then the bases asked for directly.
    std::set<records::TQuoteSymbolRecord*> closed;
    auto closeOnce = [&](records::TQuoteSymbolRecord* record) {
        if (closed.insert(record).second)
            Close(record);
    };
    const std::vector<Entry> entries = std::move(FEntries);
    FEntries.clear();
    for (const Entry& e : entries) {
        closeOnce(e.Record);
        if (records::TQuoteSymbolRecord* base = BaseOf(e.Record))
            closeOnce(base);
    }
    for (const BaseUse& b : FBases)
        closeOnce(b.Record);
    FBases.clear();
}

LRESULT TRegisterObj::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_QUOTEUPDATE)
        return 0;
    auto* record = reinterpret_cast<records::TQuoteSymbolRecord*>(wParam);
    const int format = QuoteNoticeFormat(lParam);
    const int subtype = QuoteNoticeSubtype(lParam);
    const bool update = record && (format == 1 || (format == 19 && subtype == 1));
    if (!update || !FCallback)
        return 0;
    FReader->Attach(record);
    FCallback(record, QuoteNoticeExtra(lParam), FReader->GetUpdateCounter(), FOwner);
    return 0;
}

void TRegisterObj::Trace(const char* what, records::TQuoteSymbolRecord* record)
{
    if (!Watch)
        return;
    FReader->Attach(record);
    const std::string code = FReader->GetText(kFieldSymbol).bytes;
    const std::string name = FReader->GetText(kFieldName).bytes;
    char line[256];
    std::snprintf(line, sizeof line, "<<TRegisterObj>>%s<OwnerHandle = %d>< %s %s >", what, OwnerHandle, code.c_str(),
                  name.c_str());
    OutputDebugString(line);
}
