// TFormCateData's underlying boxes: the stock-futures board's recent underlyings, the four 2018
// boards' underlyings, months and typed search, and the category table that all boards share,
// through which the user picks an underlying (the boxes' changes go to the loader shown).
#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/formcatedata_contents.h"
#include "modules/tickerwall/boardloader.h"

#include "modules/tickerwall/shared/bdcontentform.h"
#include "modules/tickerwall/shared/boardtableitem.h"
#include "modules/tickerwall/shared/formboardtable.h"
#include "modules/tickerwall/shared/future2018.h"

#include "common/quotes/boardgroup.h"
#include "common/records/boardrecords.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "platform/core/stringlist.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/combobox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"

#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <cstdio>
#include <string>

namespace bk = boardkind;

namespace {

// The board whose picks the shared category table hands back; it forgets a board that goes.
TFormCateData* g_tableOpener = nullptr;

void AddSymbol(records::TQuoteSymbolRecord* record, void* list)
{
    if (record)
        static_cast<TSymbolList*>(list)->push_back(record);
}

// An index outside the list gives 0, the same value that stands for "nothing chosen" in a box's
// tag.
std::intptr_t ObjectAt(const TComboBox* combo, int index)
{
    return index >= 0 && index < combo->ItemCount() ? reinterpret_cast<std::intptr_t>(combo->ItemObject(index)) : 0;
}

// These two kinds keep underlyings in ComboBox3 and months in ComboBox4.
bool IsFutures2018(int kind)
{
    return kind == bk::FUTURE2018 || kind == bk::FUTSTK2018;
}

// These two kinds keep underlyings in ComboBox1 and months in ComboBox2.
bool IsOptions2018(int kind)
{
    return kind == bk::OPTION2018 || kind == bk::OPTSTK2018;
}

// Moves item index to the top of the box and selects it.
void MoveToTop(TComboBox* box, int index)
{
    // Text and object are read before the item is deleted. Index 2 of A, B, C gives C, A, B. For
    // index 0 or -1 nothing moves and the first item is just selected.
    if (index > 0) {
        const std::string text = box->ItemText(index);
        void* object = box->ItemObject(index);
        box->DeleteItem(index);
        box->InsertItem(0, text, object);
    }
    box->SetItemIndex(0);
}

void SelectBoxText(TComboBox* box)
{
    // With the whole text selected, the next typing replaces it. A box without a line edit is left
    // as it is.
    if (QLineEdit* edit = box->lineEdit())
        edit->selectAll();
}

} // namespace

TFormCateData* TFormCateData::TableOpener()
{
    return g_tableOpener;
}

// Lets go of the shared table when this board was the last to open it. If another board has opened
// it since, that board's handler has to stay.
void TFormCateData::LeaveBoardTable()
{
    if (g_tableOpener != this)
        return;
    g_tableOpener = nullptr;
    if (FormBoardTable)
        FormBoardTable->OnSelect = nullptr;
}

// With the group the text is "item - pair", and a missing pair leaves the part after the dash
// empty. Without it the pair's caption stands alone. If the part needed is null, the result is the
// literal text "NULL".
std::string TFormCateData::UnderlyingText(const TBoardTableItem* item, const TBoardTableItem* pair, bool withGroup)
{
    if (withGroup && item)
        return item->Caption + " - " + (pair ? pair->Caption : std::string());
    if (!withGroup && pair)
        return pair->Caption;
    return "NULL";
}

// The content object stays owned by the form. Null means that kind is none of the four 2018
// boards, and callers use this as their test.
TFuture2018* TFormCateData::Content2018Of(int kind) const
{
    switch (kind) {
    case bk::FUTURE2018:
        return Future2018.get();
    case bk::FUTSTK2018:
        return FutStk2018.get();
    case bk::OPTION2018:
        return Option2018.get();
    case bk::OPTSTK2018:
        return OptStk2018.get();
    default:
        return nullptr;
    }
}

// ---- the 2018 boards ----

void TFormCateData::Load2018Underlyings(int kind)
{
    // Fills the underlying box and goes on to the months. The box's tag carries the chosen record
    // as a pointer, with 0 for no choice. A caller that sets the tag beforehand therefore keeps
    // its choice: both the saved list and the default pick below are skipped.
    TFuture2018* content = Content2018Of(kind);
    if (!content)
        return;
    const bool futures = IsFutures2018(kind);
    TComboBox* box = futures ? ComboBox3 : ComboBox1;
    if (futures)
        RowItems.clear();
    // The saved list when the box has nothing chosen yet.
    if (box->Tag() == 0) {
        box->Clear();
        if (TStrings* entries = content->SelectorEntries())
            for (int i = 0; i < entries->Count(); ++i)
                box->AddItem(entries->Strings(i), entries->Objects(i));
        // The first saved entry becomes the choice, since the box keeps the latest pick on top.
        if (box->ItemCount() > 0) {
            box->SetTag(reinterpret_cast<std::intptr_t>(box->ItemObject(0)));
            box->SetText(box->ItemText(0));
        }
    }
    // The category table must be built before a default is searched in it, and SearchBoardTable
    // and OpenBoardTable read the same table later.
    content->BuildBoardTable();
    if (box->Tag() == 0) {
        // The stock boards start on 2330 where the table has it; the others on the first board.
        const TBoardTableItem* chosen = nullptr;
        const auto& table = content->CategoryTable();
        // Both loop conditions test chosen, so the first match ends the inner and the outer
        // search.
        if (kind == bk::FUTSTK2018 || kind == bk::OPTSTK2018)
            for (std::size_t i = 0; i < table.size() && !chosen; ++i)
                for (int c = 0; c < table[i]->GetChildCount() && !chosen; ++c)
                    if (records::FieldString(table[i]->GetChild(c)->Key.sno) == "2330")
                        chosen = table[i]->GetChild(c);
        if (!chosen && !table.empty())
            chosen = table[0]->GetChild(0);
        if (chosen) {
            const std::string text = UnderlyingText(nullptr, chosen, false);
            box->InsertItem(0, text, chosen->Record);
            // Tag and item object are the same record, so a later selection of this item yields
            // the same tag.
            box->SetTag(reinterpret_cast<std::intptr_t>(chosen->Record));
            box->SetText(text);
        }
    }
    if (futures) {
        box->SetStyle(box->ItemCount() < 2 ? csSimple : csDropDown);
        Load2018Months(kind);
        return;
    }
    // With fewer than two items there is nothing to drop down. OPTION2018 allows picking only,
    // while the stock options board keeps an editable box for the typed search.
    box->SetStyle(box->ItemCount() < 2 ? csSimple : kind == bk::OPTION2018 ? csDropDownList : csDropDown);
    if (box->ItemCount() > 0) {
        box->SetItemIndex(0);
        ComboBox1Select();
    }
}

// Refills the month box for the underlying in the tag, lets the change handler load the board,
// then updates the day and night buttons.
void TFormCateData::Load2018Months(int kind)
{
    TFuture2018* content = Content2018Of(kind);
    if (!content)
        return;
    const bool futures = IsFutures2018(kind);
    TComboBox* underlyings = futures ? ComboBox3 : ComboBox1;
    TComboBox* months = futures ? ComboBox4 : ComboBox2;
    // The position is remembered, not the month itself. Position 3 is kept when the new list has
    // five months, and falls back to 0 when it has only two.
    const int remembered = std::max(months->ItemIndex(), 0);
    months->Clear();
    // Without a chosen underlying the month box stays empty, but the change handler below still
    // runs.
    if (auto* contents = reinterpret_cast<records::TBoardContents*>(underlyings->Tag())) {
        TStringList list;
        content->ListContractMonths(contents, &list);
        for (int i = 0; i < list.Count(); ++i)
            months->AddItem(list.Strings(i), list.Objects(i));
    }
    if (months->ItemCount() > 0)
        months->SetItemIndex(remembered < months->ItemCount() ? remembered : 0);
    if (futures)
        ComboBox4Change();
    else
        ComboBox2Change();
    Pair2018Sessions(kind);
}

// Finds the other session's counterpart of the chosen board. Only FUTURE2018 and OPTION2018 have
// the day and night panel, so the stock kinds return at once.
void TFormCateData::Pair2018Sessions(int kind)
{
    const bool futures = kind == bk::FUTURE2018;
    if (!futures && kind != bk::OPTION2018)
        return;
    // References to the form's members: the search below writes its result straight into them.
    TBoardTableItem*& item = futures ? BoardTableItem1 : BoardTableItem2;
    TBoardTableItem*& pair = futures ? BoardPair1 : BoardPair2;
    item = nullptr;
    pair = nullptr;
    TFuture2018* content = Content2018Of(kind);
    auto* tagged = reinterpret_cast<records::TBoardContents*>((futures ? ComboBox3 : ComboBox1)->Tag());
    TPanel* panel = futures ? PanelDayNight_F : PanelDayNight_O;
    if (!content || !tagged || !content->FindPairedContent(tagged, &item, &pair) || !pair) {
        // Both are cleared again because the search may have filled item without finding a pair.
        item = nullptr;
        pair = nullptr;
        panel->Hide();
        return;
    }
    // The pressed button names the session of the board shown: market 2 is the day session.
    const bool day = TBoardContents(tagged).Index().GetKey1() == 2;
    if (futures) {
        if (day)
            cbtDay_FClick(nullptr);
        else
            cbtNight_FClick(nullptr);
    } else if (day) {
        cbtDay_OClick(nullptr);
    } else {
        cbtNight_OClick(nullptr);
    }
    panel->Show();
}

void TFormCateData::ComboBox4Change()
{
    Loader().MonthChanged();
}

// On the TWFXFUTDS board the loader handles the choice. On the 2018 futures boards the picked item
// becomes the tag and moves to the top before the months are reloaded.
void TFormCateData::ComboBox3Select()
{
    if (BoardKind == bk::TWFXFUTDS) {
        Loader().UnderlyingEntered();
        return;
    }
    if (!IsFutures2018(BoardKind) || ComboBox3->ItemIndex() < 0)
        return;
    // The tag is taken before the move, while ItemIndex still points at the picked item. Being
    // set, it also keeps Load2018Underlyings from restoring the saved list.
    ComboBox3->SetTag(ObjectAt(ComboBox3, ComboBox3->ItemIndex()));
    MoveToTop(ComboBox3, ComboBox3->ItemIndex());
    Load2018Underlyings(BoardKind);
}

// Looks for the typed text in the two stock boards' category table and acts on a hit as if it had
// been picked there.
void TFormCateData::SearchBoardTable()
{
    const bool futures = BoardKind == bk::FUTSTK2018;
    if (!futures && BoardKind != bk::OPTSTK2018)
        return;
    TComboBox* box = futures ? ComboBox3 : ComboBox1;
    const std::string typed = box->Text();
    if (typed.empty())
        return;
    TFuture2018* content = Content2018Of(BoardKind);
    if (!content)
        return;
    for (const auto& item : content->CategoryTable())
        for (int c = 0; c < item->GetChildCount(); ++c) {
            TBoardTableItem* child = item->GetChild(c);
            // Part of the number or of the name is enough, and the first hit in table order wins:
            // "33" already matches "2330".
            if (records::FieldString(child->Key.sno).find(typed) != std::string::npos ||
                child->Name.find(typed) != std::string::npos) {
                if (futures)
                    PickFutureTableItem(item.get(), child);
                else
                    PickOptionTableItem(item.get(), child);
                SelectBoxText(box);
                return;
            }
        }
    const std::string text = (futures ? "查無此商品的股票期貨 : " : "查無此商品的股票選擇權 : ") + typed;
    MessageBox(0, text.c_str(), "商品查詢", MB_OK);
    // After a failed search the box shows its first item again, or nothing when it is empty.
    box->SetText(box->ItemCount() > 0 ? box->ItemText(0) : std::string());
    SelectBoxText(box);
}

void TFormCateData::SpeedButton6Click()
{
    if (BoardKind == bk::TWFXFUTDS) {
        TTwFutdsUseObj* futds = KindContents().FutdsUse.get();
        if (!futds)
            return;
        // Created at the first click with this board as owner, and used again afterwards.
        if (!ContentForm)
            ContentForm = new TBdContentForm(this);
        TSymbolList list;
        futds->ListUnderlyings(&AddSymbol, &list);
        ContentForm->ShowContents(list);
        return;
    }
    if (IsFutures2018(BoardKind))
        OpenBoardTable(ComboBox3, &TFormCateData::PickFutureTableItem);
}

void TFormCateData::SpeedButton17Click()
{
    if (IsOptions2018(BoardKind))
        OpenBoardTable(ComboBox1, &TFormCateData::PickOptionTableItem);
}

// Shows the shared category table under the given box. pick is the member function that takes the
// choice, and the box's tag is passed along as the current one.
void TFormCateData::OpenBoardTable(TComboBox* below, void (TFormCateData::*pick)(TBoardTableItem*, TBoardTableItem*))
{
    TFuture2018* content = Content2018Of(BoardKind);
    if (!content)
        return;
    // The pointer from new is not kept here: the lines below go through FormBoardTable, so they
    // rely on the constructor setting it.
    if (!FormBoardTable)
        new TFormBoardTable(Application);
    // One table serves several boards, so the last one to open it receives the picks.
    g_tableOpener = this;
    // Only the member pointer is captured, not this. The receiving form is looked up and checked
    // at the moment of the pick, because the board may have been closed while the table was open.
    FormBoardTable->OnSelect = [pick](TBoardTableItem* item, TBoardTableItem* child) {
        // The board that opened the table last, while it lives.
        if (TFormCateData* form = g_tableOpener; form && IsLiveForm(form))
            (form->*pick)(item, child);
    };
    std::vector<TBoardTableItem*> items;
    for (const auto& item : content->CategoryTable())
        items.push_back(item.get());
    // The lower left corner of the box in screen coordinates.
    const QPoint corner = below->mapToGlobal(QPoint(0, below->height()));
    const std::string caption = CurrentTitle ? records::FieldString(CurrentTitle->cName) : std::string();
    FormBoardTable->ShowTable(this, reinterpret_cast<void*>(below->Tag()), 0, false, caption, items, corner.x(),
                              corner.y());
}

namespace {

// The pick into the box: the display text to the top (added when new), the simple style below
// two items, the box's tag and text.
void TakePick(TComboBox* box, TBoardTableItem* child, bool simpleBelowTwo, TComboBoxStyle listStyle)
{
    const std::string text = TFormCateData::UnderlyingText(nullptr, child, false);
    // Looked up by display text, so an underlying already in the box moves up instead of appearing
    // twice.
    const int at = box->IndexOf(text);
    if (at < 0)
        box->InsertItem(0, text, child->Record);
    else
        MoveToTop(box, at);
    box->SetStyle(simpleBelowTwo && box->ItemCount() < 2 ? csSimple : listStyle);
    box->SetTag(reinterpret_cast<std::intptr_t>(child->Record));
    box->SetText(text);
}

} // namespace

// The kind is checked again because the board may show another kind by the time the pick arrives.
void TFormCateData::PickFutureTableItem(TBoardTableItem*, TBoardTableItem* child)
{
    if (!child || !IsFutures2018(BoardKind))
        return;
    TakePick(ComboBox3, child, true, csDropDown);
    // TakePick has set the tag, so this reload keeps the pick and goes on to its months.
    Load2018Underlyings(BoardKind);
}

void TFormCateData::PickOptionTableItem(TBoardTableItem*, TBoardTableItem* child)
{
    if (!child || !IsOptions2018(BoardKind))
        return;
    TakePick(ComboBox1, child, true, BoardKind == bk::OPTION2018 ? csDropDownList : csDropDown);
    // The box now holds the pick at the top: the months of that underlying.
    ComboBox1->SetItemIndex(0);
    // Called explicitly so that the pick loads the board the same way as in Load2018Underlyings.
    ComboBox1Select();
}

void TFormCateData::AddRecentUnderlying(void* record, const std::string& text)
{
    // Matched by record, not by text, so the same underlying is found even if its text differs.
    const int at = ComboBox3->IndexOfObject(record);
    if (at >= 0)
        MoveToTop(ComboBox3, at);
    else {
        ComboBox3->InsertItem(0, text, record);
        // MoveToTop selects the first item itself; a newly inserted one has to be selected here.
        ComboBox3->SetItemIndex(0);
    }
    SelectBoxText(ComboBox3);
}

// The boxes of a board that is left go back to their content objects and are emptied, so that
// the next board of another kind starts from its own list.
void TFormCateData::ReleaseKindHoldings(int kind)
{
    // The box is saved in its order, with the latest pick on top, and the saved list is emptied
    // first so that entries do not pile up.
    if (kind == bk::TWFXFUTDS) {
        if (TTwFutdsUseObj* futds = KindContents().FutdsUse.get()) {
            TStringList& saved = futds->UnderlyingTexts();
            saved.Clear();
            for (int i = 0; i < ComboBox3->ItemCount(); ++i)
                saved.AddObject(ComboBox3->ItemText(i), ComboBox3->ItemObject(i));
        }
    } else if (TFuture2018* content = Content2018Of(kind)) {
        TComboBox* box = IsFutures2018(kind) ? ComboBox3 : ComboBox1;
        if (TStrings* entries = content->SelectorEntries()) {
            entries->Clear();
            for (int i = 0; i < box->ItemCount(); ++i)
                entries->AddObject(box->ItemText(i), box->ItemObject(i));
        }
    } else {
        // Other kinds keep nothing in these boxes, so the boxes are left untouched.
        return;
    }
    for (TComboBox* box : {ComboBox3, ComboBox4}) {
        box->Clear();
        box->SetText("");
        // A tag left over would pass for a choice on the next board and keep its own list from
        // loading.
        box->SetTag(0);
    }
    // Only the tag is reset here. The items of ComboBox1 stay until the next loader refills the
    // box.
    if (IsOptions2018(kind))
        ComboBox1->SetTag(0);
}
