// The loaders of the boards whose lists the quote library keeps: the industry groups, the
// foreign markets' futures and the rankings of the quote server's billboards.
#include "modules/tickerwall/boardloaders.h"

#include "modules/tickerwall/formcatedata.h"

#include "modules/tickerwall/shared/billboard.h"
#include "modules/tickerwall/shared/contentobj.h"

#include "common/bindings/bindingtypes.h"
#include "common/bindings/quoteinterface.h"
#include "common/quotes/symbol.h"
#include "common/records/boardrecords.h"
#include "common/records/quoterecords.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/label.h"
#include "platform/core/textcodec.h"
#include "modules/tickerwall/shared/grouphead.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace bk = boardkind;

namespace {

// Loads the boxes and rows of three boards: each step fills a combo box, picks the item saved for
// the page and fires the box's change handler, which leads to the next box and at last to the
// symbols in Form.RowItems. The boxes, the saved indexes, the shared symbol wrapper and the row
// list all live on the form, so a step must clear what it refills and set an index before it fires
// the handler. The industry board also keeps a list of group contents asked for while it looks for
// a symbol, and the ranking board keeps one billboard open; leaving either board closes what it
// holds.
void AddItem(void* item, void* list)
{
    static_cast<std::vector<void*>*>(list)->push_back(item);
}

// A combo item's object as the integer it carries.
std::intptr_t ObjectValue(const TComboBox* combo, int index)
{
    return reinterpret_cast<std::intptr_t>(combo->ItemObject(index));
}

// SETMON as a number (yyyymm), 0 when the record has none: the symbol wrapper gives its text only.
double SetmonValue(const records::TQuoteSymbolRecord* record)
{
    // All ones marks a missing SETMON. Turned to 0 it sorts ahead of every real month; left as it
    // is, 4294967295 would sort last.
    return record && record->setm != 0xFFFFFFFFu ? double(record->setm) : 0.0;
}

// A saved combo index when it is set and inside the list, else item 0.
int SavedOrFirst(const TComboBox* combo, int saved)
{
    // A saved 7 in a list of five gives 0. An empty list gives 0 as well, so a caller that needs a
    // real item checks the count itself.
    return saved != -1 && saved < combo->ItemCount() ? saved : 0;
}

} // namespace

// ---- INDUSTRY ----

void TIndustryBoard::FirstLoad()
{
    if (!Form.GroupContent)
        Form.GroupContent = std::make_unique<TContentObj>(&Form, "MURZO_GRP", &TFormCateData::OnContentChanged);
    FillGroupCategories();
}

// The sub-groups have to be in the second box before the form can restore the saved one.
void TIndustryBoard::CategoryChanged()
{
    FillGroupSubCategories();
    Form.RestoreSubCategory();
}

void TIndustryBoard::SubCategoryChanged()
{
    FillGroupSymbols();
}

// Type 0 lists the symbols of the present choice again; type 1 starts over from the categories and
// so rebuilds both boxes. Other types change nothing here.
void TIndustryBoard::ContentChanged(int type)
{
    if (type == 0)
        FillGroupSymbols();
    else if (type == 1)
        FillGroupCategories();
}

void TIndustryBoard::QuoteNotice(int format, int subtype, int value, WPARAM wParam)
{
    if (format == 9 && subtype == 6 && value == 1) {
        // The groups came: their sub-groups when the categories are there, else the categories.
        if (Form.ComboBox1->ItemCount() > 0) {
            Form.ClearComboBox(Form.ComboBox2);
            FillGroupSubCategories();
        } else {
            FillGroupCategories();
        }
    } else if ((format == 9 && subtype == 7 && value == 1) || (format == 10 && value == 1)) {
        FillGroupSymbols();
    } else if (format == 12 && subtype == 14 && wParam) {
        // The pointer is only compared with the contents asked for until a match is found, so a
        // notice for other contents is dropped without reading through it.
        AskedContentsCame(reinterpret_cast<records::TBoardContents*>(wParam));
    }
    // The base class gets every notice, also those already handled above.
    TBoardLoader::QuoteNotice(format, subtype, value, wParam);
}

// Both boxes are emptied before the checks, so a missing content object or an empty category list
// leaves no old items to choose from.
void TIndustryBoard::FillGroupCategories()
{
    Form.ClearComboBox(Form.ComboBox1);
    Form.ClearComboBox(Form.ComboBox2);
    if (!Form.GroupContent)
        return;
    if (!Form.GroupContent->ListCategories(&TFormCateData::AddDefineToCombo, Form.ComboBox1) ||
        Form.ComboBox1->ItemCount() == 0)
        return;
    Form.ComboBox1->SetItemIndex(SavedOrFirst(Form.ComboBox1, Form.Combo1Index[std::size_t(Form.PageIndex)]));
    // Fired after the index is set, because the sub-groups are listed by the first box's chosen
    // index.
    Form.ComboBox1Change();
}

void TIndustryBoard::FillGroupSubCategories()
{
    // Without the content object there are no categories to list sub-groups for, so it is made and
    // the load starts at the first box. That path comes back here with the object in place, passes
    // this test and does not loop.
    if (!Form.GroupContent) {
        Form.GroupContent = std::make_unique<TContentObj>(&Form, "MURZO_GRP", &TFormCateData::OnContentChanged);
        FillGroupCategories();
        return;
    }
    Form.ClearComboBox(Form.ComboBox2);
    if (!Form.GroupContent->ListSubItems(&TFormCateData::AddDefineToCombo, Form.ComboBox1->ItemIndex(), false,
                                         Form.ComboBox2) ||
        Form.ComboBox2->ItemCount() == 0)
        return;
    Form.ComboBox2->SetItemIndex(SavedOrFirst(Form.ComboBox2, Form.Combo2Index[std::size_t(Form.PageIndex)]));
    FillGroupSymbols();
}

void TIndustryBoard::FillGroupSymbols()
{
    if (!Form.GroupContent) {
        Form.GroupContent = std::make_unique<TContentObj>(&Form, "MURZO_GRP", &TFormCateData::OnContentChanged);
        FillGroupCategories();
        return;
    }
    Form.RowItems.clear();
    // The sub-group is named by the integer stored with its box item, not by its place in the box.
    Form.GroupContent->ListSymbols(&TFormCateData::AddToList,
                                   static_cast<int>(ObjectValue(Form.ComboBox2, Form.ComboBox2->ItemIndex())),
                                   &Form.RowItems);
    Form.RefreshRows();
}

namespace {

// Looks for the record itself by pointer, not for an equal symbol. The lock is held for the whole
// search so that no other holder of it can change the list meanwhile.
bool ContentsHold(records::TBoardContents* contents, const records::TQuoteSymbolRecord* record)
{
    std::lock_guard lock(contents->SymbolsLock);
    return std::find(contents->Symbols.begin(), contents->Symbols.end(), record) != contents->Symbols.end();
}

// An update time alone counts as an arrival. A group that came with a time and no symbols is
// therefore known to be empty and is not asked for again.
bool ContentsCame(records::TBoardContents* contents)
{
    std::lock_guard lock(contents->SymbolsLock);
    return contents->UpdateTime[0] != 0 || !contents->Symbols.empty();
}

records::TBoardContentsEntry* Entry(records::TBoardContents* contents)
{
    return reinterpret_cast<records::TBoardContentsEntry*>(contents);
}

} // namespace

// Closes the contents still open for the form's window. After a Leave the list is already empty
// and nothing is closed twice.
TIndustryBoard::~TIndustryBoard()
{
    StopWaiting();
}

void TIndustryBoard::Leave()
{
    StopWaiting();
    TBoardLoader::Leave();
}

// Walks every category and its groups without touching the boxes until one holds the record. If
// that is group 4 of category 2, the page's saved indexes become 2 and 4 and the first box's
// handler does the rest. With a null missing it only searches.
bool TIndustryBoard::PickGroupOf(const records::TQuoteSymbolRecord* record,
                                 std::vector<records::TBoardContents*>* missing)
{
    if (!record || !Form.GroupContent)
        return false;
    // The contents as the quote library holds them: a group's own list is not attached (which
    // would ask the server for each group in turn).
    const auto collect = [](tagQBDefineStruct*, void* count) { ++*static_cast<int*>(count); };
    int categories = 0;
    Form.GroupContent->ListCategories(collect, &categories);
    for (int category = 0; category < categories; ++category) {
        int groups = 0;
        // This call also makes SubItems() stand for this category, so it has to come before the
        // items are read.
        Form.GroupContent->ListSubItems(collect, category, false, &groups);
        const TDefineItems& items = Form.GroupContent->SubItems();
        for (std::size_t group = 0; group < items.size(); ++group) {
            records::TBoardContents* contents = items[group]->Record;
            if (!contents)
                continue;
            if (!ContentsHold(contents, record)) {
                // Only groups that have not arrived are worth asking for; one that arrived without
                // the record is settled.
                if (missing && !ContentsCame(contents))
                    missing->push_back(contents);
                continue;
            }
            // The content object can list more categories than the box shows; such a category
            // cannot be chosen, so the search ends without a match.
            if (category >= Form.ComboBox1->ItemCount())
                return false;
            // The sub-group is the one the category's change restores.
            const std::size_t page = std::size_t(Form.PageIndex);
            // Both indexes are saved before the handler runs. Saved afterwards, the change would
            // restore the sub-group of the earlier choice.
            Form.Combo1Index[page] = category;
            Form.Combo2Index[page] = static_cast<std::int32_t>(group);
            Form.ComboBox1->SetItemIndex(category);
            Form.ComboBox1Change();
            // Finding the group is not enough: the result is true only when the form now lists the
            // record.
            return Form.ListsSymbol(record);
        }
    }
    // The second box's items stand for the sub-items of the category chosen: listed again.
    int groups = 0;
    if (Form.ComboBox1->ItemIndex() >= 0)
        Form.GroupContent->ListSubItems(collect, Form.ComboBox1->ItemIndex(), false, &groups);
    return false;
}

// Drops any earlier search first, so one record at most is waited for. False can mean "not found"
// or "not yet": in the second case waiting_ stays set and AwaitsChosenSymbol tells them apart.
bool TIndustryBoard::ChooseCategoryOf(records::TQuoteSymbolRecord* record)
{
    StopWaiting();
    std::vector<records::TBoardContents*> missing;
    if (PickGroupOf(record, &missing))
        return true;
    // Groups whose contents never came are asked for, and the record is looked for again as
    // each arrives.
    if (missing.empty() || !pricelink::OpenBoardContents || !pricelink::RequestBoardContents)
        return false;
    // Set before the requests go out, since AskedContentsCame ignores contents that are not in
    // asked_ and does nothing without a waiting record.
    waiting_ = record;
    asked_ = missing;
    for (records::TBoardContents* contents : asked_) {
        // Each open made here is paired with one close, either when the contents arrive or in
        // StopWaiting.
        pricelink::OpenBoardContents(Form.Handle(), Entry(contents));
        pricelink::RequestBoardContents(Entry(contents), 0);
    }
    return false;
}

void TIndustryBoard::StopWaiting()
{
    waiting_ = nullptr;
    if (pricelink::CloseBoardContents)
        for (records::TBoardContents* contents : asked_)
            pricelink::CloseBoardContents(Form.Handle(), Entry(contents));
    asked_.clear();
}

// Takes one arrival off the list and tries the record again. With three groups asked for, two
// arrivals without the record just shorten the list; the third, if it lacks it too, reports the
// symbol as missed.
void TIndustryBoard::AskedContentsCame(records::TBoardContents* contents)
{
    const auto at = std::find(asked_.begin(), asked_.end(), contents);
    if (!waiting_ || at == asked_.end())
        return;
    if (pricelink::CloseBoardContents)
        pricelink::CloseBoardContents(Form.Handle(), Entry(contents));
    // Removed once closed, so that StopWaiting does not close it a second time.
    asked_.erase(at);
    // Kept in a local because StopWaiting clears waiting_ before the form is told about the
    // record.
    records::TQuoteSymbolRecord* record = waiting_;
    // The arrived contents are checked first, which spares the walk over all categories when they
    // lack the record. Nothing new is collected, as the missing groups were asked for already.
    if (ContentsHold(contents, record) && PickGroupOf(record, nullptr)) {
        StopWaiting();
        Form.ChosenSymbolShown(record);
    } else if (asked_.empty()) {
        StopWaiting();
        Form.ChosenSymbolMissed(record);
    }
}

// ---- INTERNATIONAL ----

void TInternationalBoard::FirstLoad()
{
    FillInternationalMarkets();
}

void TInternationalBoard::CategoryChanged()
{
    FillInternationalBoard();
}

void TInternationalBoard::SubCategoryChanged()
{
    const int item = Form.ComboBox2->ItemIndex();
    TSymbolList found;
    // The second box's place, counted from one, goes into the upper 16 bits and 17 into the lower:
    // item 2 gives 3 * 65536 + 17 = 196625.
    if (pricelink::CodeFinder)
        pricelink::CodeFinder(reinterpret_cast<TItemCallback>(&TFormCateData::AddToList), (item + 1) * 65536 + 17,
                              &found);
    TSymbolList kept;
    for (records::TQuoteSymbolRecord* record : found) {
        Form.WorkSymbol->Attach(record);
        if (Form.WorkSymbol->GetKey().sexc == item + 1 && Form.WorkSymbol->GetListingState() == 0)
            kept.push_back(record);
    }
    // By SETMON, which the record keeps as a number (the symbol wrapper gives its text only).
    auto setmon = [](const records::TQuoteSymbolRecord* r) { return r->setm == 0xFFFFFFFFu ? 0u : r->setm; };
    // The stable sort keeps the finder's order among records of the same month, and records
    // without a month come first.
    std::stable_sort(kept.begin(), kept.end(), [&](auto* a, auto* b) { return setmon(a) < setmon(b); });
    Form.RowItems.insert(Form.RowItems.end(), kept.begin(), kept.end());
}

void TInternationalBoard::QuoteNotice(int format, int subtype, int value, WPARAM)
{
    // The board lists the finder's symbols, not a content object's: it never lays out for the
    // boards' notice, only fills again.
    if (format == 9 && subtype == 16 && (value == 11 || value == 16)) {
        FillInternationalBoard();
    } else if (format == 10) {
        FillInternationalBoard();
    } else if (format == 18 && subtype == 1) {
        Form.ClearRowStamps();
        FillInternationalBoard();
    }
}

void TInternationalBoard::FillInternationalMarkets()
{
    Form.ComboBox1->Clear();
    // The order matters: FillInternationalBoard goes by the item's place, 0 for the first market
    // and 1 to 4 through its exchange table. A market moved or added here must be changed there as
    // well.
    for (const char* market :
         {"SGX 新加坡交易所", "NYMEX 紐約商業期貨交易所", "CBOT 芝加哥商品交易所", "CME 芝加哥商業交易所", "PATS 期貨"})
        Form.ComboBox1->AddItem(market);
    Form.ComboBox1->SetItemIndex(SavedOrFirst(Form.ComboBox1, Form.Combo1Index[std::size_t(Form.PageIndex)]));
    Form.ComboBox1Change();
}

void TInternationalBoard::FillInternationalBoard()
{
    const int item = Form.ComboBox1->ItemIndex();
    if (item < 0)
        return;
    Form.RowItems.clear();
    // Asks the finder with all ones in the upper half and the exchange in the lower (13 gives
    // 0xFFFF000D), then keeps the records whose own key names that exchange and whose listing
    // state is 0. It moves the shared WorkSymbol along, so a caller has to attach its own record
    // afterwards.
    auto listed = [this](int exchange) {
        TSymbolList all;
        if (pricelink::CodeFinder)
            pricelink::CodeFinder(reinterpret_cast<TItemCallback>(&TFormCateData::AddToList), 0xFFFF0000 | exchange,
                                  &all);
        TSymbolList kept;
        for (records::TQuoteSymbolRecord* record : all) {
            Form.WorkSymbol->Attach(record);
            if (Form.WorkSymbol->GetListingState() == 0 && Form.WorkSymbol->GetKey().exc == exchange)
                kept.push_back(record);
        }
        return kept;
    };
    if (item >= 1 && item <= 4) {
        // Item 1 takes 13 and item 4 takes 21; item 0 has its own branch below.
        static constexpr int exchanges[] = {13, 14, 17, 21};
        Form.RowItems = listed(exchanges[item - 1]);
    } else if (item == 0) {
        TSymbolList first;
        TSymbolList second;
        // The list is complete before the loop starts, so the loop can use WorkSymbol again. Type
        // codes other than 403 and 401 are left out.
        for (records::TQuoteSymbolRecord* record : listed(16)) {
            Form.WorkSymbol->Attach(record);
            if (Form.WorkSymbol->GetTypeCode() == 403)
                first.push_back(record);
            else if (Form.WorkSymbol->GetTypeCode() == 401)
                second.push_back(record);
        }
        auto bySetmon = [](TSymbolList& list) {
            std::stable_sort(list.begin(), list.end(),
                             [](auto* a, auto* b) { return SetmonValue(a) < SetmonValue(b); });
        };
        // Each type is sorted by itself, so a 403 record with a late month still stands above a
        // 401 record with an early one.
        bySetmon(first);
        bySetmon(second);
        Form.RowItems = first;
        Form.RowItems.insert(Form.RowItems.end(), second.begin(), second.end());
    }
    Form.RefreshRows();
}

// ---- POTENIALITY ----

void TRankingBoard::FirstLoad()
{
    // A time of day as a fraction of a day: 86399.059 / 86400 is about 0.99999, just short of
    // midnight. It stands until a notice of format 16 brings the current time.
    Form.BoardTime = (23.0 * 3600 + 59 * 60 + 59.059) / 86400.0;
    Form.Label4->SetCaption("");
    FillRankingGroups();
}

void TRankingBoard::CategoryChanged()
{
    FillRankingItems();
    Form.RestoreSubCategory();
}

void TRankingBoard::SubCategoryChanged()
{
    ShowUpdateTime(true);
    OpenRankingBillboard();
}

// A time ending in 093005 reads 09:30:05. The check for 14 digits also keeps the substr positions
// inside the text.
std::string TRankingBoard::UpdateTimeCaption() const
{
    const std::string time = Form.Billboard->GetUpdateTime();
    // Only a full yyyymmddhhmmss time is shown; anything else reads as no time.
    const bool digits =
        time.size() == 14 && std::all_of(time.begin(), time.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits)
        return "更新時間 --:--:--";
    return "更新時間 " + time.substr(8, 2) + ":" + time.substr(10, 2) + ":" + time.substr(12, 2);
}

void TRankingBoard::FillRankingGroups()
{
    Form.RowItems.clear();
    TComboBox* groups = Form.ComboBox1;
    Form.ClearComboBox(groups);
    Form.ClearComboBox(Form.ComboBox2);
    groupHeads_.clear();
    Form.Billboards.clear();
    if (pricelink::GetBillboard)
        pricelink::GetBillboard(&AddItem, &Form.Billboards);
    if (Form.Billboards.empty()) {
        Form.AdvColumnGrid1->SetRowCount(1);
        return;
    }
    // A wrapper of its own, so that walking the records does not move Form.Billboard off the shown
    // one.
    TBillboard board;
    struct Head {
        void* record;
        std::uint32_t seq;
    };
    std::vector<Head> heads;
    for (void* record : Form.Billboards) {
        board.Attach(record);
        // The sequence is copied next to the head because the wrapper moves on to the next record
        // before the sort.
        if (void* head = board.GroupHead().Record())
            heads.push_back({head, board.GroupHead().GetSeq()});
    }
    std::stable_sort(heads.begin(), heads.end(), [](const Head& a, const Head& b) { return a.seq < b.seq; });
    TGroupHead& group = *Form.GroupHead;
    for (const Head& h : heads) {
        groupHeads_.push_back(h.record);
        group.Attach(h.record);
        // Read as signed, a content id below 1 makes a group and one of 0 or more makes an item in
        // FillRankingItems: -1 is a group only, 0 is both, 5 an item only. A caption already in
        // the box is not added again. The item carries the content type, by which its items are
        // found.
        if (static_cast<std::int32_t>(group.GetContentId()) < 1 &&
            groups->IndexOf(plat::Cp950ToUtf8(group.GetCaption().bytes)) < 0)
            groups->AddItem(plat::Cp950ToUtf8(group.GetCaption().bytes),
                            reinterpret_cast<void*>(static_cast<std::intptr_t>(group.GetContentType())));
    }
    int pick = -1;
    if (Form.Launched)
        pick = groups->IndexOf("熱門排行");
    // Reached also by a launched board whose hot list is not among the groups.
    if (pick < 0)
        pick = SavedOrFirst(groups, Form.Combo1Index[std::size_t(Form.PageIndex)]);
    groups->SetItemIndex(pick);
    Form.ComboBox1Change();
    if (Form.Launched)
        groups->SetEnabled(false);
}

void TRankingBoard::FillRankingItems()
{
    TComboBox* items = Form.ComboBox2;
    if (Form.ComboBox1->ItemIndex() < 0)
        return;
    Form.ClearComboBox(items);
    const std::intptr_t type = ObjectValue(Form.ComboBox1, Form.ComboBox1->ItemIndex());
    TGroupHead& group = *Form.GroupHead;
    for (void* head : groupHeads_) {
        group.Attach(head);
        if (static_cast<std::intptr_t>(group.GetContentType()) == type &&
            static_cast<std::int32_t>(group.GetContentId()) >= 0)
            items->AddItem(plat::Cp950ToUtf8(group.GetCaption().bytes),
                           reinterpret_cast<void*>(static_cast<std::intptr_t>(group.GetContentId())));
    }
    if (items->ItemCount() > 0)
        items->SetItemIndex(SavedOrFirst(items, Form.Combo2Index[std::size_t(Form.PageIndex)]));
    Form.ComboBox2Change();
}

// Finds the first billboard with the chosen type and id and makes it the one open for the window.
// Without a match the wrapper is attached to null, the button's tag stays 0 and the billboard
// shown before is closed.
void TRankingBoard::OpenRankingBillboard()
{
    Form.SpeedButton3->SetTag(0);
    Form.RowItems.clear();
    const std::intptr_t type = ObjectValue(Form.ComboBox1, Form.ComboBox1->ItemIndex());
    const std::intptr_t id = ObjectValue(Form.ComboBox2, Form.ComboBox2->ItemIndex());
    void* match = nullptr;
    TBillboard board;
    for (void* record : Form.Billboards) {
        board.Attach(record);
        if (static_cast<std::intptr_t>(board.GroupHead().GetContentType()) == type &&
            static_cast<std::intptr_t>(board.GroupHead().GetContentId()) == id) {
            match = record;
            break;
        }
    }
    if (match) {
        Form.SpeedButton3->SetTag(reinterpret_cast<std::intptr_t>(match));
        if (Form.PotenialityTime == 1) {
            Form.SetTimer2Enabled(true);
            Form.CountdownNow = 0;
        }
    }
    Form.Billboard->Attach(match);
    // Going from one billboard to another closes the first and opens the second; choosing the same
    // one again does neither.
    if (match != Form.ShownBillboard) {
        if (Form.ShownBillboard && pricelink::CloseBillboard)
            pricelink::CloseBillboard(Form.Handle(), static_cast<records::TBillboardRecord*>(Form.ShownBillboard));
        if (match && pricelink::OpenBillboard)
            pricelink::OpenBillboard(Form.Handle(), static_cast<records::TBillboardRecord*>(match));
        Form.ShownBillboard = match;
    }
    if (ListBillboardItems())
        Form.RefreshRows();
}

void TRankingBoard::ShowUpdateTime(bool countFromStart)
{
    // The countdown to the next update, or the time of the last one.
    if (Form.PotenialityTime == 1) {
        Form.SetTimer2Enabled(true);
        // A new choice starts the count at 0, while a new ranking of the shown billboard lets it
        // run on.
        if (countFromStart)
            Form.CountdownNow = 0;
    } else {
        Form.Label4->SetCaption(UpdateTimeCaption());
    }
    Form.Label4->adjustSize();
    // The margin is added before LabelInfo is placed, as its place comes from the final width:
    // left 10 and width 80 give a width of 85 and put LabelInfo at 99.
    Form.Label4->SetWidth(Form.Label4->Width() + 5);
    Form.LabelInfo->SetLeft(Form.Label4->Left() + Form.Label4->Width() + 4);
}

void TRankingBoard::Leave()
{
    if (!Form.ShownBillboard)
        return;
    if (pricelink::CloseBillboard)
        pricelink::CloseBillboard(Form.Handle(), static_cast<records::TBillboardRecord*>(Form.ShownBillboard));
    // Cleared so that coming back to the same billboard counts as a change and opens it again.
    Form.ShownBillboard = nullptr;
}

void TRankingBoard::QuoteNotice(int format, int subtype, int value, WPARAM wParam)
{
    if (format == 9 && subtype == 13) {
        // The billboards came (the form has read them): the groups, and the choice kept.
        if (!Form.Billboards.empty() && Form.ComboBox1->ItemIndex() < 0) {
            FillRankingGroups();
            return;
        }
        // Both choices are read before the refill empties the boxes; -1 becomes 0. The second is
        // set only after the first box's handler has run, because that handler fills the second
        // box anew.
        const int first = std::max(Form.ComboBox1->ItemIndex(), 0);
        const int second = std::max(Form.ComboBox2->ItemIndex(), 0);
        FillRankingGroups();
        Form.ComboBox1->SetItemIndex(first);
        Form.ComboBox1Change();
        Form.ComboBox2->SetItemIndex(second);
        Form.ComboBox2Change();
        return;
    }
    if (format == 12 && subtype == 12 && wParam && reinterpret_cast<void*>(wParam) == Form.Billboard->Record()) {
        // The shown billboard's new ranking.
        ShowUpdateTime(false);
        // ListBillboardItems only adds, so the old ranking has to go first.
        Form.RowItems.clear();
        ListBillboardItems();
        Form.RefreshRows();
        return;
    }
    if (format == 16) {
        Form.SetTimer2Enabled(true);
        if (pricelink::NowTime)
            Form.BoardTime = pricelink::NowTime();
        Form.UpdateCountdown();
        return;
    }
    TBoardLoader::QuoteNotice(format, subtype, value, wParam);
}

// Keys the quote library finds no symbol for are skipped, so there can be fewer rows than ranked
// items.
bool TRankingBoard::ListBillboardItems()
{
    return Form.Billboard->ForEachItem(
        [](records::TSymbolKey* key, void* list) {
            if (auto* record = pricelink::FindSymbol ? pricelink::FindSymbol(key) : nullptr)
                static_cast<TSymbolList*>(list)->push_back(record);
        },
        &Form.RowItems);
}

void TRankingBoard::Tick()
{
    Form.UpdateCountdown(true);
}
