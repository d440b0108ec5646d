// The loader of the strike board: one strike of one underlying across the contract months, the
// months' calls left and puts right of a centre column of field captions.
#include "modules/tickerwall/boardloaders.h"

#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/formcatedata_contents.h"
#include "modules/tickerwall/shared/registerobj.h"

#include "common/options/option.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/quoterecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/combobox.h"

#include <algorithm>
#include <cmath>

namespace {

void AddStrike(const std::string& text, records::TQuoteSymbolRecord* option, void* combo)
{
    static_cast<TComboBox*>(combo)->AddItem(plat::Cp950ToUtf8(text), option);
}

// The page's saved index of a box (-1 for none).
int SavedIndex(const TFormCateData& form, const std::array<std::int32_t, MaxBoardPages>& saved)
{
    return form.PageIndex >= 0 && form.PageIndex < MaxBoardPages ? saved[std::size_t(form.PageIndex)] : -1;
}

TOptPModelObj& Model(TFormCateData& form)
{
    auto& member = form.KindContents().OptPModelObj;
    if (!member)
        member = std::make_unique<TOptPModelObj>(&form, &TFormCateData::OnContentChanged);
    return *member;
}

// No rows, no registrations, one empty header row.
void EmptyBoard(TFormCateData& form)
{
    form.RowItems.clear();
    if (form.Register)
        form.Register->CloseAll();
    form.ClearGridCells(form.AdvColumnGrid1, false);
    form.AdvColumnGrid1->SetRowCount(1);
}

} // namespace

void TStrikeBoard::FirstLoad()
{
    // Its content object, one fixed row, then its underlyings.
    Model(Form);
    Form.FirstShow = false;
    Form.AdvColumnGrid1->SetFixedRows(1);
    LoadStrikeBoardUnderlyings();
}

void TStrikeBoard::CategoryChanged()
{
    LoadStrikeBoardStrikes();
}

void TStrikeBoard::SubCategoryChanged()
{
    Form.BuildStrikeBoard();
}

void TStrikeBoard::QuoteNotice(int, int, int, WPARAM)
{
    // The model object follows its own notices: the board has nothing to lay out for these.
}

void TStrikeBoard::Relayout(bool)
{
    Form.BuildStrikeBoard();
}

void TStrikeBoard::LoadStrikeBoardUnderlyings()
{
    TComboBox* underlyings = Form.ComboBox1;
    Form.ClearComboBox(underlyings);
    Model(Form).ListUnderlyings(&TFormCateData::AddDefineToCombo, underlyings);
    if (underlyings->ItemCount() == 0) {
        EmptyBoard(Form);
        Form.ClearComboBox(underlyings);
        Form.ClearComboBox(Form.ComboBox2);
        return;
    }
    const int saved = SavedIndex(Form, Form.Combo1Index);
    underlyings->SetItemIndex(saved >= 0 && saved < underlyings->ItemCount() ? saved : 0);
    LoadStrikeBoardStrikes();
}

void TStrikeBoard::LoadStrikeBoardStrikes()
{
    if (!Form.KindContents().OptPModelObj) {
        LoadStrikeBoardUnderlyings();
        return;
    }
    TOptPModelObj& model = *Form.KindContents().OptPModelObj;
    TComboBox* strikes = Form.ComboBox2;
    Form.ClearComboBox(strikes);
    model.ListStrikes(std::max(Form.ComboBox1->ItemIndex(), 0), &AddStrike, strikes);
    if (strikes->ItemCount() == 0) {
        EmptyBoard(Form);
        Form.ArrangeOptionBar();
        return;
    }
    int pick = SavedIndex(Form, Form.Combo2Index);
    if (pick < 0 || pick >= strikes->ItemCount())
        pick = 0;
    // The at-the-money default wins over the saved index: the first strike above the
    // underlying's last price; none (no price) selects the first, at or above every strike keeps
    // the earlier choice.
    Form.WorkOption->Attach(strikes->ItemObject(0));
    Form.WorkSymbol->Attach(Form.WorkOption->GetUnderlyingRecord());
    const double last = Form.WorkOption->GetUnderlyingRecord() ? Form.WorkSymbol->GetValue(fields::LAST) : std::nan("");
    if (std::isnan(last)) {
        pick = 0;
    } else {
        for (int i = 0; i < strikes->ItemCount(); ++i) {
            Form.WorkOptSym->Attach(strikes->ItemObject(i));
            if (Form.WorkOptSym->GetStrike() > last) {
                pick = i;
                break;
            }
        }
    }
    strikes->SetItemIndex(pick);
    Form.BuildStrikeBoard();
}
