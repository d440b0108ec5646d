/*
 * Keeps the list of quote records related to one symbol and reports each rebuild through OnChange.
 * A symbol of class OPTS gets its list from the GetWarrants text, another symbol from the first
 * candidate board whose target names it. SetSymbol leads to ChooseBoard, which closes the old
 * board, opens the new one and ends in Rebuild. Notices arriving at FWindow reload the candidates
 * or rebuild the list later, and that same handle identifies the object in its open and close
 * calls.
 */
#include "modules/kinprices/stockwarrant.h"

#include "modules/tickerwall/shared/warrants.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/quotes/boardgroup.h"
#include "common/quotes/symbol.h"
#include "common/records/boardrecords.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "platform/core/messages.h"

#include <cstring>

namespace {

const char kOptionClass[] = "OPTS";

records::TBoardContentsEntry* Entry(void* contents)
{
    return static_cast<records::TBoardContentsEntry*>(contents);
}

// data must point to a vector of void*, and for CollectSymbol to one of record pointers; the casts
// hide a mix-up from the compiler.
void CollectItem(void* item, void* data)
{
    static_cast<std::vector<void*>*>(data)->push_back(item);
}

void CollectSymbol(records::TQuoteSymbolRecord* record, void* data)
{
    static_cast<std::vector<records::TQuoteSymbolRecord*>*>(data)->push_back(record);
}

std::string KeyCode(const records::TSymbolKey& key)
{
    return records::FieldString(key.sno);
}

} // namespace

TStockWarrant::TStockWarrant(records::TQuoteSymbolRecord* record) : FBoard(std::make_unique<TBoardContents>())
{
    // The window comes first because ChooseBoard opens boards under its handle, and the candidates
    // are loaded before SetSymbol picks from them.
    FWindow = plat::CreateMessageTarget(
        [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) { return WndProc(msg, wParam, lParam); });
    ReloadBoards();
    SetSymbol(record);
    if (pricelink::OpenRelation)
        pricelink::OpenRelation(FWindow);
}

TStockWarrant::~TStockWarrant()
{
    // Cleared first so that nothing below can report to a listener. The window is destroyed last,
    // as both close calls need its handle.
    OnChange = nullptr;
    if (FBoard->Record() && pricelink::CloseBoardContents)
        pricelink::CloseBoardContents(FWindow, Entry(FBoard->Record()));
    if (pricelink::CloseRelation)
        pricelink::CloseRelation(FWindow);
    DestroyWindow(FWindow);
}

void* TStockWarrant::CurrentBoard() const
{
    return FBoard->Record();
}

void TStockWarrant::SetSymbol(records::TQuoteSymbolRecord* record)
{
    // Compares pointers only, so setting the same record again does not rebuild the list.
    if (record == FRecord)
        return;
    FRecord = record;
    if (record) {
        TSymbol symbol;
        symbol.Attach(record);
        FKey = record->Key;
        FClassCode = symbol.GetClassCode().bytes;
    } else {
        FKey = records::TSymbolKey{};
        FClassCode.clear();
    }
    ChooseBoard();
}

void TStockWarrant::ReloadBoards()
{
    // Emptied before the check, so a failed call leaves no candidates. The board already open is
    // not touched.
    FCandidates.clear();
    std::vector<void*> all;
    if (!pricelink::GetBoardContents || !pricelink::GetBoardContents(CollectItem, &all))
        return;
    TBoardContents scratch;
    for (void* item : all) {
        if (!item)
            continue;
        scratch.Attach(item);
        // A "|" is put in front of the list so that its first code matches too: "TWSOPT_BYSTK|"
        // becomes "|TWSOPT_BYSTK|", while a longer code ending the same way does not match.
        const TBoardIndex& index = scratch.Index();
        // The content codes are a "|"-separated list, each code followed by its "|".
        if (index.GetKey1() == 1 && index.GetKey4() != -1 &&
            ("|" + index.GetSpecSet().bytes).find("|TWSOPT_BYSTK|") != std::string::npos)
            FCandidates.push_back(item);
    }
}

void TStockWarrant::ChooseBoard()
{
    if (FBoard->Record()) {
        if (pricelink::CloseBoardContents)
            pricelink::CloseBoardContents(FWindow, Entry(FBoard->Record()));
        FBoard->Attach(nullptr);
    }
    if (FClassCode != kOptionClass && FRecord) {
        // The colons make the match exact: ":2330:" is not found in ":23300:".
        const std::string target = ":" + KeyCode(FKey) + ":";
        TBoardContents scratch;
        for (void* candidate : FCandidates) {
            scratch.Attach(candidate);
            if (scratch.Index().GetTarget().bytes.find(target) != std::string::npos) {
                FBoard->Attach(candidate);
                break;
            }
        }
        if (FBoard->Record()) {
            if (pricelink::OpenBoardContents)
                pricelink::OpenBoardContents(FWindow, Entry(FBoard->Record()));
            if (pricelink::RequestBoardContents)
                pricelink::RequestBoardContents(Entry(FBoard->Record()), 0);
        }
    }
    // Runs without a board as well, so a null or unmatched symbol empties the list and listeners
    // hear of it.
    Rebuild();
}

void TStockWarrant::Rebuild()
{
    ++FRebuilds;
    FRelated.clear();
    if (FClassCode != kOptionClass) {
        if (FBoard->Record())
            FBoard->ForEachItem(CollectSymbol, &FRelated);
    } else if (const char* text = pricelink::GetWarrants ? pricelink::GetWarrants(&FKey) : nullptr) {
        TWarrants warrants(text);
        std::vector<records::TSymbolKey> keys;
        for (int i = 0; i < warrants.GetPartCount(); ++i) {
            records::TSymbolKey key = warrants.GetWarrantKey(i);
            if (key.sno[0])
                keys.push_back(key);
        }
        for (records::TSymbolKey& key : keys) {
            // Changes the local copy of the key just for the lookup. Keys that FindSymbol does not
            // know are left out of the list.
            key.sexc = 0xFFFF; // any second exchange
            if (records::TQuoteSymbolRecord* record = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr)
                FRelated.push_back(record);
        }
    }
    if (OnChange)
        OnChange(*this);
}

LRESULT TStockWarrant::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_QUOTEUPDATE)
        return 0;
    const int format = QuoteNoticeFormat(lParam);
    const int subtype = QuoteNoticeSubtype(lParam);
    if (format == 9 && subtype == 14) {
        ReloadBoards();
        // A symbol that has its board keeps it; one without picks up a board added since.
        if (!FBoard->Record())
            ChooseBoard();
    } else if (format == 9 && subtype == 16 && (wParam & 0xFFFF) == 1 && FClassCode == kOptionClass) {
        Rebuild();
    } else if (format == 12 && subtype == 14 && FBoard->Record() &&
               reinterpret_cast<void*>(wParam) == FBoard->Record()) {
        // wParam is only compared as an address, so notices about other boards are ignored.
        Rebuild();
    }
    return 0;
}
