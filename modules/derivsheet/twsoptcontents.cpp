/*
 * Turns the content object's board records into numbered lists, and keeps at most one further
 * board registered with PriceLink. Both listing methods read FAllContents through the one FMatch
 * view, which is attached to record after record, and put their results in FSubItems, so a new
 * listing replaces the one before it. TFindContentObj works apart from those lists: OpenContents
 * moves the registration to the wanted record, ListContents and ListCurrent read it through
 * contents_, and OnQuoteNotice turns PriceLink's updates into notices for the owner.
 */
#include "modules/derivsheet/twsoptcontents.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/quotes/boardgroup.h"
#include "common/records/boardrecords.h"
#include "platform/core/textcodec.h"

#include <string>

namespace {

// PriceLink's calls take the entry type; this is the same record under another pointer type, with
// no copy made.
records::TBoardContentsEntry* Entry(records::TBoardContents* record)
{
    return reinterpret_cast<records::TBoardContentsEntry*>(record);
}

} // namespace

bool TTwsOptBySTK::ListUnderlyings(TBoardPairProc callback, void* list)
{
    FetchContents();
    // The entries of the last listing go here, so a pointer its callback was given must not be
    // used after this call.
    FreeDefineItems(FSubItems);
    for (records::TBoardContents* record : FAllContents) {
        if (!record)
            continue;
        FMatch->Attach(record);
        // The index is read through the shared view, so it speaks for this record only until the
        // next Attach.
        const TBoardIndex& index = FMatch->Index();
        if (index.GetKey4() == -1 || index.GetEnabled() == 0)
            continue;
        // A plain substring: a longer set word that holds the code counts too.
        if (std::string(index.GetSpecSet().bytes).find("TWSOPT_BYSTK") == std::string::npos)
            continue;
        auto item = std::make_unique<TContentEntry>();
        // Taken before the push, so the number is the entry's place in the list: 0 for the first,
        // 1 for the second.
        item->Define.Number = static_cast<std::int32_t>(FSubItems.size());
        item->Define.Name = index.GetName().bytes;
        item->Record = record;
        // The move below empties item, so the address is taken first. It stays good when the
        // vector grows, since the entry itself is on the heap.
        TContentEntry* stored = item.get();
        FSubItems.push_back(std::move(item));
        if (callback)
            callback(stored, list);
    }
    return !FSubItems.empty();
}

bool TTwsOptByAPLY::ListIssuers(TBoardDefineProc callback, std::int32_t index, void* list)
{
    // A negative index, such as -1 for no selection, counts as the first category.
    if (index < 0)
        index = 0;
    // With no category at all even index 0 ends here, before FSubItems is touched.
    if (index >= GetCategoryCount())
        return false;
    records::TBoardContents* category = FCategories[static_cast<std::size_t>(index)]->Record;
    if (!category)
        return false;
    FMatch->Attach(category);
    // The keys are copied out because the loop attaches FMatch to other records, after which it no
    // longer shows the category.
    const std::int32_t key1 = FMatch->Index().GetKey1();
    const std::int32_t key2 = FMatch->Index().GetKey2();
    const std::int32_t key3 = FMatch->Index().GetKey3();
    FreeDefineItems(FSubItems);
    for (records::TBoardContents* record : FAllContents) {
        // The category's own board is left out here because it goes in at the front below.
        if (!record || record == category)
            continue;
        FMatch->Attach(record);
        const TBoardIndex& board = FMatch->Index();
        if (board.GetEnabled() == 0 || board.GetKey1() != key1 || board.GetKey2() != key2 || board.GetKey3() != key3)
            continue;
        const std::string name = board.GetName().bytes;
        if (!PassesFilter(record))
            continue;
        auto item = std::make_unique<TContentEntry>();
        // One more than the place so far, which leaves 0 for the category's own entry: the first
        // issuer is 1 and stands at place 1 once that entry is inserted.
        item->Define.Number = static_cast<std::int32_t>(FSubItems.size()) + 1;
        item->Define.Name = name;
        item->Record = record;
        FSubItems.push_back(std::move(item));
    }
    auto all = std::make_unique<TContentEntry>();
    all->Define.Number = 0;
    all->Define.Name = plat::Utf8ToCp950("全部");
    all->Record = category;
    FSubItems.insert(FSubItems.begin(), std::move(all));
    // The callback runs over the finished list, so it hears 0, 1, 2 in order, unlike
    // ListUnderlyings, which calls it while the list grows.
    if (callback)
        for (const auto& item : FSubItems)
            callback(&item->Define, list);
    return !FSubItems.empty();
}

TFindContentObj::TFindContentObj(void* owner, TContentNoticeCallback callback)
    : TBasicBoardObj(owner, callback), contents_(std::make_unique<TBoardContents>())
{
}

TFindContentObj::~TFindContentObj()
{
    // The view lets go of its record before the record is closed.
    contents_.reset();
    if (opened_ && pricelink::CloseBoardContents)
        pricelink::CloseBoardContents(FNoticeWindow, Entry(opened_));
}

void TFindContentObj::WndProc(TBoardMessage& message)
{
    if (message.Msg == WM_QUOTEUPDATE) {
        OnQuoteNotice(message);
        return;
    }
    TBasicBoardObj::WndProc(message);
}

void TFindContentObj::OnQuoteNotice(const TBoardMessage& message)
{
    const int format = QuoteNoticeFormat(message.LParam);
    const int subtype = QuoteNoticeSubtype(message.LParam);
    if (format == 9 && subtype == 1) {
        // Only the low byte is compared: 0x0102 passes as well as 2.
        if ((message.WParam & 0xFF) == 2)
            Notify(kOwnerValue, boardnotice::ContentsChanged);
    } else if (format == 9 && subtype == 14) {
        Notify(kOwnerValue, boardnotice::CategoriesChanged);
        Notify(kOwnerValue, boardnotice::ContentsChanged);
    } else if (format == 10 || (format == 12 && subtype == 14) || (format == 18 && subtype == 1) ||
               (format == 19 && subtype == 13)) {
        Notify(kOwnerValue, boardnotice::ContentsChanged);
    }
}

void TFindContentObj::OpenContents(records::TBoardContents* record)
{
    // Also stops a null record when nothing is open, so no registration is closed or asked for
    // twice.
    if (record == opened_)
        return;
    // The old board is closed before the new one is opened; a null record stops after this step
    // and so just closes.
    if (opened_ && pricelink::CloseBoardContents)
        pricelink::CloseBoardContents(FNoticeWindow, Entry(opened_));
    opened_ = record;
    if (!record)
        return;
    if (pricelink::OpenBoardContents)
        pricelink::OpenBoardContents(FNoticeWindow, Entry(record));
    if (pricelink::RequestBoardContents)
        pricelink::RequestBoardContents(Entry(record), 0);
}

bool TFindContentObj::ListContents(TBoardSymbolProc callback, records::TBoardContents* record, void* list)
{
    contents_->Attach(record);
    if (!contents_->Record())
        return false;
    // The listing below shows what the record holds now; what the request brings later is
    // announced by a notice, after which the owner can call ListCurrent.
    OpenContents(record);
    contents_->ForEachItem(callback, list);
    return true;
}

bool TFindContentObj::ListCurrent(TBoardSymbolProc callback, void* list)
{
    // Works on the record the last ListContents attached, and sends no new request.
    if (!contents_->Record())
        return false;
    contents_->ForEachItem(callback, list);
    return true;
}
