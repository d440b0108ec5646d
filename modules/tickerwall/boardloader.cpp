// The kind table of the quote board and what a plain list board does: every kind is one row,
// naming its loader and whether its boards may show as the easy board.
#include "modules/tickerwall/boardloaders.h"

#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/shared/contentobj.h"

#include "platform/ui/combobox.h"

#include <algorithm>

namespace bk = boardkind;

TBoardLoader::TBoardLoader(TFormCateData& form, int kind) : Form(form), kind_(kind) { }

TBoardLoader::~TBoardLoader() = default;

// A pick from the list takes the same path as a change of the box, unless a board overrides it.
void TBoardLoader::CategorySelected()
{
    Form.ComboBox1Change();
}

// Drops reports of other kinds, so their objects cannot refill this board. The base ContentChanged
// does nothing, so a board must override it to react. One that also shows another kind's object
// overrides this method instead, as TSpreadGroupBoard does.
void TBoardLoader::ContentReported(int type, int kind)
{
    if (kind == Kind())
        ContentChanged(type);
}

void TBoardLoader::RequestContents()
{
    // Null while the board has not made its object; the request is then dropped and nothing is
    // created for it.
    if (TContentObj* content = ShownContent())
        content->RequestContents();
}

void TBoardLoader::ReloadContents()
{
    if (TContentObj* content = ShownContent())
        content->ReloadContents();
}

void TBoardLoader::QuoteNotice(int format, int subtype, int, WPARAM)
{
    // The boards' contents changed: a list board lays its rows out again.
    if (format == 9 && subtype == 16)
        Form.LayoutRows(true);
}

void TBoardLoader::Tick()
{
    // Only the ranking board counts down: any other board stops the timer.
    Form.SetTimer2Enabled(false);
    Form.CountdownNow = 0;
}

void TBoardLoader::Relayout(bool doRegister)
{
    Form.LayoutRows(doRegister);
}

// Works through the real boxes, so on success they stay on the choice that lists the record, and
// the rows are already filled. A null record, a hidden or empty first box, or a board that does
// not follow the category box ends the search before anything is touched.
bool TBoardLoader::TryCategoryBoxes(records::TQuoteSymbolRecord* record)
{
    // Each try fills the board: a long list of boxes is not walked.
    constexpr int kMostTries = 48;
    TComboBox* first = Form.ComboBox1;
    TComboBox* second = Form.ComboBox2;
    if (!record || !FollowsCategoryBox() || first->isHidden() || first->ItemCount() == 0)
        return false;
    const int firstWas = first->ItemIndex();
    const int secondWas = second->ItemIndex();
    int tries = 0;
    // Both loops spend one budget of tries. With the first box on item 0 of 10 and second boxes of
    // 10 items with one selected, the first category costs 9 tries and the next ones 10 each, so
    // the search ends within the fifth.
    for (int i = 0; i < first->ItemCount() && tries < kMostTries; ++i) {
        if (i != firstWas) {
            first->SetItemIndex(i);
            Form.ComboBox1Change();
            ++tries;
            if (Form.ListsSymbol(record))
                return true;
        }
        if (second->isHidden())
            continue;
        const int filled = second->ItemIndex();
        for (int j = 0; j < second->ItemCount() && tries < kMostTries; ++j) {
            if (j == filled)
                continue;
            second->SetItemIndex(j);
            Form.ComboBox2Change();
            ++tries;
            if (Form.ListsSymbol(record))
                return true;
        }
    }
    // Nothing was moved when no try was made, so the refill is spared. An earlier choice of no
    // item (-1) cannot be put back this way and is left alone.
    if (tries > 0 && firstWas >= 0 && firstWas < first->ItemCount()) {
        first->SetItemIndex(firstWas);
        Form.ComboBox1Change();
        // Tested after the first box's change, which may refill the second box and set its item.
        // The second change runs only if the old item is still in range and not already selected.
        if (!second->isHidden() && secondWas >= 0 && secondWas < second->ItemCount() &&
            second->ItemIndex() != secondWas) {
            second->SetItemIndex(secondWas);
            Form.ComboBox2Change();
        }
    }
    return false;
}

namespace {

using TMake = std::unique_ptr<TBoardLoader> (*)(TFormCateData& form, int kind);

// Gives every loader class a maker of the same signature, so the kind table can hold plain
// function pointers.
template <class Loader>
std::unique_ptr<TBoardLoader> Make(TFormCateData& form, int kind)
{
    return std::make_unique<Loader>(form, kind);
}

// A market board over the form's member that keeps its content object.
template <std::unique_ptr<TContentObj> TFormCateData::*Member, class Content, bool CategoriesOnNotice = false>
std::unique_ptr<TBoardLoader> MakeMarket(TFormCateData& form, int kind)
{
    // The member pointer says where the form keeps the object, and the lambda fixes its class.
    // TMarketBoard calls the lambda when it finds that member empty, so making the loader does not
    // yet make the content.
    return std::make_unique<TMarketBoard>(
        form, kind, Member,
        [](TFormCateData& owner) -> std::unique_ptr<TContentObj> {
            return std::make_unique<Content>(&owner, &TFormCateData::OnContentChanged);
        },
        CategoriesOnNotice);
}

struct TBoardKindRow {
    int Kind;
    TMake MakeLoader;
    bool EasyBoard;
};

using F = TFormCateData;

// Kinds may share a class, which then tells them apart by Kind(): INVEST and SELECTION both make a
// TFileBoard. INDUSTRY2 names the plain loader that a kind without a row gets as well, so its row
// changes just the easy-board answer.
constexpr TBoardKindRow kBoardKinds[] = {
    {bk::FUTURE, &Make<TFutureBoard>, true},
    {bk::OPTION, &Make<TOptionBoard>, false},
    {bk::INTERNATIONAL, &Make<TInternationalBoard>, true},
    {bk::POSITION, &Make<TPositionBoard>, true},
    {bk::INDUSTRY, &Make<TIndustryBoard>, true},
    {bk::POTENIALITY, &Make<TRankingBoard>, true},
    {bk::PROFILE, &Make<TProfileBoard>, true},
    {bk::WARN, &Make<TAlertBoard>, false},
    {bk::INVEST, &Make<TFileBoard>, false},
    {bk::FSPREAD, &Make<TSpreadBoard>, false},
    {bk::INDUSTRY2, &Make<TBoardLoader>, true},
    {bk::CME, &MakeMarket<&F::CmeContent, TCMEContent>, true},
    {bk::OPTIONCHANGE1, &Make<TStrikeBoard>, false},
    {bk::TWFT, &Make<TTwftBoard>, true},
    {bk::QJUSESELFBOARD, &Make<TUKProfileBoard>, false},
    {bk::TWGRP, &Make<TTwGrpBoard>, true},
    {bk::WARRANTBOARD, &Make<TWarrantBoard>, false},
    {bk::NEWLOADFILE, &Make<TNewFileBoard>, true},
    {bk::TWGRPFSPREAD, &Make<TSpreadGroupBoard>, true},
    {bk::TWOTC4, &MakeMarket<&F::TwOtcContent, TTWOtc, true>, true},
    {bk::QuorOPTION, &Make<TQuorOptionBoard>, false},
    {bk::QRXFUTQ, &MakeMarket<&F::QrxFutContent, TQRX_FUT_Q>, true},
    {bk::TWFXFUTDS, &Make<TStockFuturesBoard>, true},
    {bk::EUREXOPTION, &Make<TEurexOptionBoard>, false},
    {bk::NEWFUTURE, &Make<TNewFutureBoard>, true},
    {bk::INTFUTURE, &MakeMarket<&F::IntFutureContent, TIntFutureContent>, true},
    {bk::NEWPOSITION, &Make<TReserveBoard>, false},
    {bk::SELECTION, &Make<TFileBoard>, false},
    {bk::TECHLINE, &Make<TChartBoard>, false},
    {bk::FUTURE2018, &Make<TFutures2018Board>, true},
    {bk::FUTSTK2018, &Make<TFutures2018Board>, true},
    {bk::OPTION2018, &Make<TOption2018Board>, false},
    {bk::OPTSTK2018, &Make<TOption2018Board>, false},
};

// The first match wins, so a second row for the same kind would have no effect.
const TBoardKindRow* RowOf(int kind)
{
    const auto at = std::find_if(std::begin(kBoardKinds), std::end(kBoardKinds),
                                 [kind](const TBoardKindRow& row) { return row.Kind == kind; });
    return at == std::end(kBoardKinds) ? nullptr : at;
}

} // namespace

std::unique_ptr<TBoardLoader> MakeBoardLoader(TFormCateData& form, int kind)
{
    const TBoardKindRow* row = RowOf(kind);
    return row ? row->MakeLoader(form, kind) : std::make_unique<TBoardLoader>(form, kind);
}

// A kind without a row answers false here, although MakeBoardLoader still gives it a board.
bool BoardKindOffersEasyBoard(int kind)
{
    const TBoardKindRow* row = RowOf(kind);
    return row && row->EasyBoard;
}
