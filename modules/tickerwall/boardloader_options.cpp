// The loaders of the T boards: calls left, the strike column in the middle, puts right. The
// TAIFEX option board lists its products from the quote library's relations, the foreign
// boards from their content objects, the 2018 boards from the underlying picked in the
// category table.
#include "modules/tickerwall/boardloaders.h"

#include "modules/tickerwall/formcatedata.h"

#include "modules/tickerwall/shared/contentobj.h"
#include "modules/tickerwall/shared/future2018.h"

#include "platform/ui/advstringgrid.h"
#include "platform/ui/combobox.h"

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

template <class T>
void EnsureContent(std::unique_ptr<TContentObj>& member, TFormCateData& form)
{
    if (!member)
        member = std::make_unique<T>(&form, &TFormCateData::OnContentChanged);
}

} // namespace

// ---- every T board ----

void TOptionChainBoard::QuoteNotice(int format, int subtype, int value, WPARAM wParam)
{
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
        Form.LayoutOptionChain();
    }
}

void TOptionChainBoard::Relayout(bool)
{
    Form.LayoutOptionChain();
}

// ---- OPTION ----

void TOptionBoard::FirstLoad()
{
    Form.FirstShow = false;
    Form.FillOptionProducts();
}

void TOptionBoard::CategoryChanged()
{
    TComboBox* months = Form.ComboBox2;
    Form.FillOptionChainSymbols();
    Form.OptionCombo1 = Form.ComboBox1->Text();
    // The month shown before, else the first monthly one (a weekly month's text is longer).
    int pick = -1;
    for (int i = 0; i < months->ItemCount() && pick < 0; ++i)
        if (BeforeParen(months->ItemText(i)) == Form.OptionCombo2)
            pick = i;
    for (int i = 0; i < months->ItemCount() && pick < 0; ++i) {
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
    Form.OptionCombo2 = BeforeParen(Form.ComboBox2->Text());
    Form.AdvColumnGrid1->SetRowCount(1);
    Form.CenterOptionHeader();
    Form.ComboBox2->SetHint("");
    Form.SplitOptionChain();
    Form.FitOptionBoard(true);
}

void TOptionBoard::ContentChanged(int type)
{
    if (type == 0)
        Form.SplitOptionChain();
}

void TOptionBoard::OptionSessionChanged(bool)
{
    // The products of the session pressed; the next fill announces the at-the-money pair.
    Form.FirstShow = false;
    Form.FillOptionProducts();
}

void TOptionBoard::BoardsChanged(int value)
{
    if (value != 2)
        return;
    if (Form.ComboBox1->ItemCount() > 0) {
        Form.FillOptionChainSymbols();
        Form.SplitOptionChain();
    } else {
        Form.FillOptionProducts();
    }
}

// ---- QuorOPTION ----

void TQuorOptionBoard::FirstLoad()
{
    EnsureContent<TQuorOption>(Form.QuorOptionContent, Form);
    Form.FillQuorOptionProducts();
}

void TQuorOptionBoard::CategoryChanged()
{
    Form.FillQuorOptionChain();
    Form.RestoreSubCategory();
    Form.FitOptionBoard(true);
}

void TQuorOptionBoard::SubCategoryChanged()
{
    Form.AdvColumnGrid1->SetRowCount(1);
    Form.CenterOptionHeader();
    Form.ComboBox2->SetHint("");
    Form.SplitQuorOptionChain();
    Form.FitOptionBoard(true);
}

void TQuorOptionBoard::ContentChanged(int type)
{
    if (type == 0)
        Form.FillQuorOptionChain();
    else if (type == 1)
        FirstLoad();
}

TContentObj* TQuorOptionBoard::ShownContent() const
{
    return Form.QuorOptionContent.get();
}

void TQuorOptionBoard::BoardsChanged(int)
{
    Form.SplitQuorOptionChain();
}

// ---- EUREXOPTION ----

void TEurexOptionBoard::FirstLoad()
{
    EnsureContent<TEurexOption>(Form.EurexOptionContent, Form);
    Form.FillEurexOptionGroups();
}

void TEurexOptionBoard::CategoryChanged()
{
    Form.FillEurexOptionChain();
    Form.ComboBox2Change();
}

void TEurexOptionBoard::SubCategoryChanged()
{
    Form.AdvColumnGrid1->SetRowCount(1);
    Form.ComboBox2->SetHint("");
    Form.SplitEurexOptionChain();
    Form.FitOptionBoard(true);
}

void TEurexOptionBoard::GroupChanged()
{
    Form.FillEurexOptionProducts();
}

void TEurexOptionBoard::ContentChanged(int type)
{
    if (type == 0)
        Form.FillEurexOptionChain();
    else if (type == 1)
        FirstLoad();
}

TContentObj* TEurexOptionBoard::ShownContent() const
{
    return Form.EurexOptionContent.get();
}

void TEurexOptionBoard::BoardsChanged(int)
{
    Form.SplitEurexOptionChain();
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
    if (Form.ComboBox2->ItemIndex() >= 0 && ShownContent())
        Form.OptionMonthSelect();
    Form.SplitOptionChain();
    Form.FitOptionBoard(true);
}

void TOption2018Board::ContentChanged(int type)
{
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
    if (Form.BoardPair2)
        Form.PickOptionTableItem(Form.BoardTableItem2, Form.BoardPair2);
    else
        Form.Load2018Months(Kind());
}
