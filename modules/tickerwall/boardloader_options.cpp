// The loaders of the T boards: calls left, the strike column in the middle, puts right. The
// TAIFEX option board lists its products from the quote library's relations, the foreign
// boards from their content objects, the 2018 boards from the underlying picked in the
// category table.
#include "modules/tickerwall/boardloaders.h"

#include "modules/tickerwall/formcatedata.h"

#include "modules/tickerwall/shared/contentobj.h"
#include "modules/tickerwall/shared/future2018.h"

#include "common/bindings/quoteinterface.h"
#include "common/quotes/relinfo.h"
#include "common/quotes/symbol.h"
#include "platform/core/textcodec.h"
#include "common/records/quoterecords.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/combobox.h"
#include "platform/ui/panel.h"

#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <string>

namespace bk = boardkind;

namespace {

// The text before the first "(" (the whole text without one).
std::string BeforeParen(const std::string& text)
{
    const auto at = text.find('(');
    return at == std::string::npos ? text : text.substr(0, at);
}

// Creates the content object on the first call and leaves an existing one alone, so FirstLoad and
// the fills can both ask for it without dropping what it has loaded. The form's OnContentChanged
// is bound as its notification at creation.
template <class T>
void EnsureContent(std::unique_ptr<TContentObj>& member, TFormCateData& form)
{
    if (!member)
        member = std::make_unique<T>(&form, &TFormCateData::OnContentChanged);
}

// A combo item's object as the integer it carries.
std::intptr_t ObjectValue(const TComboBox* combo, int index)
{
    return reinterpret_cast<std::intptr_t>(combo->ItemObject(index));
}

// The value behind the chosen item. The index isn't checked here, so each caller first makes sure
// that ItemIndex() is not negative.
int ChosenValue(const TComboBox* combo)
{
    return static_cast<int>(ObjectValue(combo, combo->ItemIndex()));
}

// List callback that ignores the define it is given and only counts the calls; count must point to
// an int the caller has set to zero.
void CountDefine(tagQBDefineStruct*, void* count)
{
    ++*static_cast<int*>(count);
}

// List callback for the foreign contents. Null records are dropped here, so the loops over
// ChainSymbols can attach every entry without a test.
void AddChainRecord(records::TQuoteSymbolRecord* record, void* list)
{
    if (record)
        static_cast<TSymbolList*>(list)->push_back(record);
}

// The saved index of the page when the box takes it, else the first item.
void SelectSavedIndex(TComboBox* box, int saved)
{
    // An empty box keeps its index. With 5 items a saved index of 3 is taken as it is, while 7 or
    // -1 falls back to 0.
    if (box->ItemCount() > 0)
        box->SetItemIndex(saved >= 0 && saved < box->ItemCount() ? saved : 0);
}

// A foreign board's chain is in: its underlying registered, its months in the second box (the
// page's saved one chosen) and its rows linked.
void ShowForeignChain(TFormCateData& form)
{
    // front() needs a chain with at least one record; both callers test for an empty chain before
    // they come here.
    form.RegisterUnderlying(form.ChainSymbols.front());
    // Makes the next quote notice lay the board out instead of only rewriting rows that belong to
    // the former chain.
    form.OptionPainted = false;
    form.FillOptionMonths();
    form.LinkOptionChain();
    // Has to follow FillOptionMonths, since the saved index is checked against the number of items
    // now in the box.
    SelectSavedIndex(form.ComboBox2, form.Combo2Index[std::size_t(form.PageIndex)]);
}

void AddRelation(void* item, void* list)
{
    static_cast<std::vector<void*>*>(list)->push_back(item);
}

// The option's strike among the strike texts, once a strike.
void AddStrikeText(TFormCateData& form, TOptSym& option, records::TQuoteSymbolRecord* record)
{
    const std::string strike = option.GetStrikeText().bytes;
    auto& strikes = form.StrikeTexts;
    // A call and a put of the same strike share one entry, which keeps the record that came first.
    if (std::none_of(strikes.begin(), strikes.end(), [&](const auto& s) { return s.first == strike; }))
        strikes.emplace_back(strike, record);
}

// The calls and puts of the month chosen in the second box, by remaining days as the month
// item's object; the underlying was registered with the chain.
void SplitMonthChain(TFormCateData& form)
{
    // The lists are emptied before the month is checked, so that without a valid month they stay
    // empty and don't keep the former month's symbols.
    form.CallSymbols.clear();
    form.PutSymbols.clear();
    form.StrikeTexts.clear();
    form.RegList.clear();
    form.RowItems.clear();
    TComboBox* months = form.ComboBox2;
    if (months->ItemIndex() < 0 || months->ItemIndex() >= months->ItemCount())
        return;
    const std::intptr_t days = ObjectValue(months, months->ItemIndex());
    // The form's work symbol is attached to one record after another; what it returns is valid
    // only for the record attached last.
    TOptSym& option = *form.WorkOptSym;
    for (records::TQuoteSymbolRecord* record : form.ChainSymbols) {
        option.Attach(record);
        if (static_cast<std::intptr_t>(option.GetRemainDays()) != days)
            continue;
        // Side 1 goes to the calls, side 2 to the puts. Any other record is skipped before its
        // strike is added, so no strike row comes from a record that is on neither side.
        if (option.GetSide() == 1)
            form.CallSymbols.push_back(record);
        else if (option.GetSide() == 2)
            form.PutSymbols.push_back(record);
        else
            continue;
        AddStrikeText(form, option, record);
    }
    form.SortStrikeTexts();
}

} // namespace

// ---- every T board ----

void TOptionChainBoard::QuoteNotice(int format, int subtype, int value, WPARAM wParam)
{
    // A notice of format 1 without a wParam matches none of the branches and is ignored. The
    // remaining branches pick their notices by format together with subtype or value.
    if (format == 1 && wParam) {
        // The chain's quotes: the first after a new chain lays the board out, the next ones
        // rewrite its rows.
        if (Form.OptionPainted) {
            Form.FillOptionChain();
        } else {
            Form.OptionPainted = true;
            Form.LayoutOptionChain();
        }
    } else if (format == 9 && subtype == 16) {
        BoardsChanged(value);
    } else if (format == 10 && value == 2) {
        Form.FillOptionMonths();
    } else if (format == 19 && subtype == 13 && ((wParam & 0xFFFF) == 2 || (wParam & 0xFFFF) == 12)) {
        // Only the low word of wParam is compared, so 0x1000C counts as 12. The values 2 and 12
        // are the exchanges that TOptionBoard::FillOptionProducts uses for the day and the night
        // session.
        Form.LayoutOptionChain();
    }
}

void TOptionChainBoard::Relayout(bool)
{
    Form.LayoutOptionChain();
}

// Unlike SplitMonthChain, this also moves the underlying: the old one is closed first, then the
// first call of the chosen month registers the new one. Sorting and layout run even when no month
// is chosen, so the board is then laid out from empty lists.
void TOptionChainBoard::SplitOptionChain()
{
    TFormCateData& f = Form;
    f.CallSymbols.clear();
    f.PutSymbols.clear();
    f.StrikeTexts.clear();
    f.RegList.clear();
    f.CloseUnderlying();
    if (f.ComboBox2->ItemIndex() >= 0) {
        // A month is identified by its remaining days: the month item carries the number, and a
        // record belongs to the month when its own remaining days are equal to it.
        const std::intptr_t days = ObjectValue(f.ComboBox2, f.ComboBox2->ItemIndex());
        TOptSym& option = *f.WorkOptSym;
        bool first = true;
        for (records::TQuoteSymbolRecord* record : f.ChainSymbols) {
            option.Attach(record);
            if (static_cast<std::intptr_t>(option.GetRemainDays()) != days)
                continue;
            if (option.GetSide() == 1) {
                if (first) {
                    f.RegisterUnderlying(record);
                    first = false;
                }
                f.CallSymbols.push_back(record);
            } else if (option.GetSide() == 2) {
                f.PutSymbols.push_back(record);
            }
            AddStrikeText(f, option, record);
        }
    }
    f.SortStrikeTexts();
    f.LayoutOptionChain();
}

// ---- OPTION ----

void TOptionBoard::FillOptionProducts()
{
    TComboBox* products = Form.ComboBox1;
    Form.ClearComboBox(products);
    Form.ClearComboBox(Form.ComboBox2);
    std::vector<void*> relations;
    // The quote library's functions are reached through pointers that may be unset; without this
    // one the product box simply stays empty.
    if (pricelink::GetSymbolRelation)
        pricelink::GetSymbolRelation(&AddRelation, &relations);
    const int exchange = Form.NightSession ? 12 : 2;
    TRelInfo rel;
    for (void* record : relations) {
        rel.Attach(record);
        // The low word of the id is the exchange, here 12 in the night session and 2 otherwise.
        // The relation record itself becomes the item's object, from which the chain fill later
        // reads the product.
        if ((rel.GetKind() == 1 || rel.GetKind() == 2) && (rel.GetId() & 0xFFFF) == exchange)
            products->AddItem(plat::Cp950ToUtf8(rel.GetNameText().bytes), record);
    }
    // CategoryChanged stores the product's text, so the same product is chosen again after a
    // refill or a session change if the new list has it; otherwise the first one is taken.
    const int saved = products->IndexOf(Form.OptionCombo1);
    if (saved >= 0)
        products->SetItemIndex(saved);
    else if (products->ItemCount() > 0)
        products->SetItemIndex(0);
    Form.ComboBox1Change();
}

void TOptionBoard::FillOptionChainSymbols()
{
    TFormCateData& f = Form;
    f.ComboBox2->Clear();
    if (f.ComboBox1->ItemIndex() < 0)
        return;
    TRelInfo rel(static_cast<records::TRelInfoRecord*>(f.ComboBox1->SelectedObject()));
    f.ChainSymbols.clear();
    f.CallSymbols.clear();
    f.PutSymbols.clear();
    f.CloseUnderlying();
    TSymbolList all;
    // The relation's id carries its sub-exchange above the exchange; the finder takes the
    // exchange alone.
    const int exchange = rel.GetId() & 0xFFFF;
    // The finder collects the symbols of the whole exchange; the loop below narrows them down to
    // the chosen product.
    if (pricelink::CodeFinder)
        pricelink::CodeFinder(reinterpret_cast<TItemCallback>(&TFormCateData::AddToList), exchange, &all);
    TSymbol& symbol = *f.WorkSymbol;
    for (records::TQuoteSymbolRecord* record : all) {
        symbol.Attach(record);
        // A record stays in the chain only with listing state 0, the relation's exchange, a type
        // code other than 0 and the relation's commodity code.
        if (symbol.GetListingState() != 0 || symbol.GetKey().exc != exchange || symbol.GetTypeCode() == 0 ||
            !(symbol.GetCommodityCode() == rel.GetCode()))
            continue;
        // The first record kept registers the underlying for the whole chain, so this test has to
        // come before the push_back.
        if (f.ChainSymbols.empty())
            f.RegisterUnderlying(record);
        f.ChainSymbols.push_back(record);
    }
    f.FillOptionMonths();
    f.LinkOptionChain();
    // An empty chain has no symbols whose quotes could start the layout through QuoteNotice, so it
    // is done here.
    if (f.ChainSymbols.empty())
        f.LayoutOptionChain();
}

// Finds the record's product by exchange and commodity, switches to it if needed, then tries the
// months one by one until the form lists the record. Each try runs the real change handler, so the
// board moves along with the search. If no month lists the record, the result is false and the
// month tried last stays chosen.
bool TOptionBoard::ChooseCategoryOf(records::TQuoteSymbolRecord* record)
{
    TFormCateData& f = Form;
    if (!record)
        return false;
    // The product whose chain the record belongs to, as the chain's fill keeps its symbols.
    TSymbol symbol(record);
    // Exchange and commodity are read once from a local symbol, because the change handlers called
    // below may attach the form's WorkSymbol to other records.
    const int exchange = symbol.GetKey().exc;
    const auto commodity = symbol.GetCommodityCode();
    for (int i = 0; i < f.ComboBox1->ItemCount(); ++i) {
        TRelInfo rel(static_cast<records::TRelInfoRecord*>(f.ComboBox1->ItemObject(i)));
        if ((rel.GetId() & 0xFFFF) != exchange || !(commodity == rel.GetCode()))
            continue;
        if (f.ComboBox1->ItemIndex() != i) {
            f.ComboBox1->SetItemIndex(i);
            f.ComboBox1Change();
        }
        if (f.ListsSymbol(record))
            return true;
        for (int month = 0; month < f.ComboBox2->ItemCount(); ++month) {
            if (month == f.ComboBox2->ItemIndex())
                continue;
            f.ComboBox2->SetItemIndex(month);
            f.ComboBox2Change();
            if (f.ListsSymbol(record))
                return true;
        }
        return false;
    }
    return false;
}

void TOptionBoard::FirstLoad()
{
    Form.FirstShow = false;
    FillOptionProducts();
}

void TOptionBoard::CategoryChanged()
{
    TComboBox* months = Form.ComboBox2;
    // The months must be filled before the searches below, which read the items of the month box.
    FillOptionChainSymbols();
    Form.OptionCombo1 = Form.ComboBox1->Text();
    // The month shown before, else the first monthly one (a weekly month's text is longer).
    int pick = -1;
    // OptionCombo2 is stored without its bracketed part, so the item texts are cut in the same way
    // before they are compared.
    for (int i = 0; i < months->ItemCount() && pick < 0; ++i)
        if (BeforeParen(months->ItemText(i)) == Form.OptionCombo2)
            pick = i;
    for (int i = 0; i < months->ItemCount() && pick < 0; ++i) {
        // A text without "(" or with it before position 8 counts as monthly: a bracket at position
        // 6 is accepted, one at position 8 or later is passed over. If no item qualifies, the
        // first is taken below.
        const auto at = months->ItemText(i).find('(');
        if (at == std::string::npos || at < 8)
            pick = i;
    }
    if (pick < 0 && months->ItemCount() > 0)
        pick = 0;
    if (pick >= 0)
        months->SetItemIndex(pick);
    Form.ComboBox2Change();
    Form.FitOptionBoard(true);
}

void TOptionBoard::SubCategoryChanged()
{
    // Remembered so that CategoryChanged can find the same month again in the next product's list.
    Form.OptionCombo2 = BeforeParen(Form.ComboBox2->Text());
    Form.AdvColumnGrid1->SetRowCount(1);
    Form.CenterOptionHeader();
    Form.ComboBox2->SetHint("");
    SplitOptionChain();
    Form.FitOptionBoard(true);
}

void TOptionBoard::ContentChanged(int type)
{
    if (type == 0)
        SplitOptionChain();
}

void TOptionBoard::OptionSessionChanged(bool)
{
    // The products of the session pressed; the next fill announces the at-the-money pair.
    Form.FirstShow = false;
    FillOptionProducts();
}

void TOptionBoard::BoardsChanged(int value)
{
    // Only value 2 concerns this board. With products already listed, their choice is kept and
    // just the chain is read again; an empty product box is filled from the start.
    if (value != 2)
        return;
    if (Form.ComboBox1->ItemCount() > 0) {
        FillOptionChainSymbols();
        SplitOptionChain();
    } else {
        FillOptionProducts();
    }
}

// ---- QuorOPTION, EUREXOPTION ----

TForeignOptionBoard::TForeignOptionBoard(TFormCateData& form, int kind,
                                         std::unique_ptr<TContentObj> TFormCateData::*content)
    : TOptionChainBoard(form, kind), content_(content)
{
}

// Type 0 reads the chain again for the chosen product; type 1 starts over from the top of the
// selection.
void TForeignOptionBoard::ContentChanged(int type)
{
    if (type == 0)
        FillChain();
    else if (type == 1)
        FirstLoad();
}

TContentObj* TForeignOptionBoard::ShownContent() const
{
    // content_ points to a member of the form, not to an object, so it is resolved at each call
    // and gives null until the content has been created.
    return (Form.*content_).get();
}

void TForeignOptionBoard::BoardsChanged(int)
{
    // The chain already held is split again; nothing is requested from the content object.
    SplitChain();
}

TQuorOptionBoard::TQuorOptionBoard(TFormCateData& form, int kind)
    : TForeignOptionBoard(form, kind, &TFormCateData::QuorOptionContent)
{
}

void TQuorOptionBoard::FirstLoad()
{
    EnsureContent<TQuorOption>(Form.QuorOptionContent, Form);
    FillProducts();
}

void TQuorOptionBoard::CategoryChanged()
{
    FillChain();
    Form.RestoreSubCategory();
    Form.FitOptionBoard(true);
}

void TQuorOptionBoard::SubCategoryChanged()
{
    Form.AdvColumnGrid1->SetRowCount(1);
    Form.CenterOptionHeader();
    Form.ComboBox2->SetHint("");
    SplitChain();
    Form.FitOptionBoard(true);
}

void TQuorOptionBoard::FillProducts()
{
    EnsureContent<TQuorOption>(Form.QuorOptionContent, Form);
    TContentObj& content = *Form.QuorOptionContent;
    Form.ClearComboBox(Form.ComboBox1);
    Form.ClearComboBox(Form.ComboBox2);
    int categories = 0;
    // The categories are only counted, and the sub items of category 0 are listed once there is at
    // least one.
    if (content.ListCategories(&CountDefine, &categories) && categories > 0)
        content.ListSubItems(&TFormCateData::AddDefineToCombo, 0, true, Form.ComboBox1);
    SelectSavedIndex(Form.ComboBox1, Form.Combo1Index[std::size_t(Form.PageIndex)]);
    FillChain();
}

void TQuorOptionBoard::FillChain()
{
    // FillProducts creates the content and then calls back into this method, which now finds it
    // set, so the two calls don't go round a second time.
    if (!Form.QuorOptionContent) {
        FillProducts();
        return;
    }
    Form.ClearComboBox(Form.ComboBox2);
    Form.ChainSymbols.clear();
    Form.CallSymbols.clear();
    Form.PutSymbols.clear();
    Form.StrikeTexts.clear();
    Form.RegList.clear();
    Form.RowItems.clear();
    if (Form.ComboBox1->ItemIndex() >= 0)
        Form.QuorOptionContent->ListSymbols(&AddChainRecord, ChosenValue(Form.ComboBox1), &Form.ChainSymbols);
    // The old underlying is closed before ShowForeignChain registers the one of the new chain.
    Form.CloseUnderlying();
    if (Form.ChainSymbols.empty())
        return;
    ShowForeignChain(Form);
    SplitChain();
}

void TQuorOptionBoard::SplitChain()
{
    SplitMonthChain(Form);
    // Returns only when no month is chosen and both sides are empty; a chosen month without
    // symbols is still laid out.
    if (Form.CallSymbols.empty() && Form.PutSymbols.empty() && Form.ComboBox2->ItemIndex() < 0)
        return;
    Form.LayoutOptionChain();
    // The product box ends at the bar's middle, the month box starts there.
    Form.ComboBox1->SetLeft(std::max(0, Form.Panel4->Width() / 2 - Form.ComboBox1->Width()));
    // In a bar 1000 wide, a product box of 150 starts at 350 and the month box at 500. In a bar of
    // 200 the product box would start at -50, so it is held at 0 and the month box follows at 150.
    Form.ComboBox2->SetLeft(Form.ComboBox1->Left() + Form.ComboBox1->Width());
    Form.AdvColumnGrid1->verticalScrollBar()->setValue(0);
}

TEurexOptionBoard::TEurexOptionBoard(TFormCateData& form, int kind)
    : TForeignOptionBoard(form, kind, &TFormCateData::EurexOptionContent)
{
}

void TEurexOptionBoard::FirstLoad()
{
    EnsureContent<TEurexOption>(Form.EurexOptionContent, Form);
    FillGroups();
}

void TEurexOptionBoard::CategoryChanged()
{
    FillChain();
    Form.ComboBox2Change();
}

void TEurexOptionBoard::SubCategoryChanged()
{
    Form.AdvColumnGrid1->SetRowCount(1);
    Form.ComboBox2->SetHint("");
    SplitChain();
    Form.FitOptionBoard(true);
}

void TEurexOptionBoard::GroupChanged()
{
    FillProducts();
}

// Fills the three boxes from the top down: the groups here with the first one chosen, then the
// products of that group, then the months of the product's chain.
void TEurexOptionBoard::FillGroups()
{
    EnsureContent<TEurexOption>(Form.EurexOptionContent, Form);
    TComboBox* groups = Form.ComboBoxLevel1;
    Form.ClearComboBox(groups);
    Form.EurexOptionContent->ListCategories(&TFormCateData::AddDefineToCombo, groups);
    if (groups->ItemCount() > 0)
        groups->SetItemIndex(0);
    FillProducts();
}

void TEurexOptionBoard::FillProducts()
{
    // The content is created by FillGroups, not here, so a group change before the first load does
    // nothing.
    if (!Form.EurexOptionContent)
        return;
    Form.ClearComboBox(Form.ComboBox1);
    if (Form.ComboBoxLevel1->ItemIndex() >= 0)
        Form.EurexOptionContent->ListSubItems(&TFormCateData::AddDefineToCombo, ChosenValue(Form.ComboBoxLevel1), true,
                                              Form.ComboBox1);
    SelectSavedIndex(Form.ComboBox1, Form.Combo1Index[std::size_t(Form.PageIndex)]);
    FillChain();
}

void TEurexOptionBoard::FillChain()
{
    if (!Form.EurexOptionContent)
        return;
    Form.ClearComboBox(Form.ComboBox2);
    Form.CloseUnderlying();
    Form.ChainSymbols.clear();
    if (Form.ComboBox1->ItemIndex() >= 0)
        Form.EurexOptionContent->ListSymbols(&AddChainRecord, ChosenValue(Form.ComboBox1), &Form.ChainSymbols);
    if (!Form.ChainSymbols.empty())
        ShowForeignChain(Form);
    // Runs for an empty chain too: the month box was cleared above, so SplitMonthChain empties the
    // lists and the board is laid out without symbols.
    SplitChain();
}

void TEurexOptionBoard::SplitChain()
{
    SplitMonthChain(Form);
    Form.LayoutOptionChain();
    Form.AdvColumnGrid1->verticalScrollBar()->setValue(0);
    // The three boxes in the middle of the bar.
    TComboBox* groups = Form.ComboBoxLevel1;
    const int widths = groups->Width() + Form.ComboBox1->Width() + Form.ComboBox2->Width();
    // With a bar of 900 and boxes of 100, 150 and 120, the groups start at (900 - 370) / 2 = 265,
    // the products at 365 and the months at 515.
    groups->SetLeft(std::max(0, (Form.Panel4->Width() - widths) / 2));
    Form.ComboBox1->SetLeft(groups->Left() + groups->Width());
    Form.ComboBox2->SetLeft(Form.ComboBox1->Left() + Form.ComboBox1->Width());
}

// ---- OPTION2018, OPTSTK2018 ----

TContentObj* TOption2018Board::ShownContent() const
{
    return Form.Content2018Of(Kind());
}

void TOption2018Board::FirstLoad()
{
    Form.Load2018Underlyings(Kind());
}

void TOption2018Board::CategorySelected()
{
    // The picked underlying goes to the top of the box, its months follow.
    TComboBox* box = Form.ComboBox1;
    const int index = box->ItemIndex();
    if (index < 0)
        return;
    // Object and text are copied before the item is deleted, as the index no longer points to it
    // afterwards. Picking C from A, B, C gives C, A, B with index 0 chosen; the box's tag keeps
    // the picked object.
    void* object = box->ItemObject(index);
    const std::string text = box->ItemText(index);
    box->SetTag(reinterpret_cast<std::intptr_t>(object));
    box->DeleteItem(index);
    box->InsertItem(0, text, object);
    box->SetItemIndex(0);
    Form.Load2018Months(Kind());
}

void TOption2018Board::SubCategoryChanged()
{
    Form.ComboBox2->SetHint("");
    Form.ChainSymbols.clear();
    Form.CallSymbols.clear();
    Form.PutSymbols.clear();
    TFuture2018* content = Form.Content2018Of(Kind());
    // The month item's value is used twice: the content lists the month's symbols by it, and
    // SplitOptionChain then compares it with each record's remaining days. Without a content or a
    // chosen month the chain stays empty and is still split and laid out.
    if (Form.ComboBox2->ItemIndex() >= 0 && content)
        content->ListSymbolsOfMonth(ChosenValue(Form.ComboBox2), &Form.ChainSymbols);
    SplitOptionChain();
    Form.FitOptionBoard(true);
}

void TOption2018Board::ContentChanged(int type)
{
    // Type 0 reloads only the months, type 1 the underlyings.
    if (type == 0)
        Form.Load2018Months(Kind());
    else if (type == 1)
        Form.Load2018Underlyings(Kind());
}

void TOption2018Board::Leave()
{
    Form.ReleaseKindHoldings(Kind());
}

void TOption2018Board::OptionSessionChanged(bool byClick)
{
    // Only the TAIFEX board of the two has a night session; it moves to the other session's
    // board of the underlying, picked as from the category table.
    if (Kind() != bk::OPTION2018 || !byClick)
        return;
    // Without a paired board in the other session, the board stays on its underlying and only
    // loads the months again.
    if (Form.BoardPair2)
        Form.PickOptionTableItem(Form.BoardTableItem2, Form.BoardPair2);
    else
        Form.Load2018Months(Kind());
}
