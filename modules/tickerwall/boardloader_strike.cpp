// The loader of the strike board: one strike of one underlying across the contract months, the
// months' calls left and puts right of a centre column of field captions.
#include "modules/tickerwall/boardloaders.h"

#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/formcatedata_contents.h"

#include "platform/ui/advstringgrid.h"

void TStrikeBoard::FirstLoad()
{
    // Its content object, one fixed row, then its underlyings.
    TFormKindContents& contents = Form.KindContents();
    if (!contents.OptPModelObj)
        contents.OptPModelObj = std::make_unique<TOptPModelObj>(&Form, &TFormCateData::OnContentChanged);
    Form.FirstShow = false;
    Form.AdvColumnGrid1->SetFixedRows(1);
    Form.LoadStrikeBoardUnderlyings();
}

void TStrikeBoard::CategoryChanged()
{
    Form.LoadStrikeBoardStrikes();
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
