// The loaders of the boards whose lists the quote library keeps: the industry groups, the
// foreign markets' futures and the rankings of the quote server's billboards.
#include "modules/tickerwall/boardloaders.h"

#include "modules/tickerwall/formcatedata.h"

#include "modules/tickerwall/shared/billboard.h"
#include "modules/tickerwall/shared/contentobj.h"

#include "common/bindings/bindingtypes.h"
#include "common/bindings/quoteinterface.h"
#include "common/quotes/symbol.h"
#include "common/records/quoterecords.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"

#include <algorithm>

namespace bk = boardkind;

// ---- INDUSTRY ----

void TIndustryBoard::FirstLoad()
{
    if (!Form.GroupContent)
        Form.GroupContent = std::make_unique<TContentObj>(&Form, "MURZO_GRP", &TFormCateData::OnContentChanged);
    Form.FillGroupCategories();
}

void TIndustryBoard::CategoryChanged()
{
    Form.FillGroupSubCategories();
    Form.RestoreSubCategory();
}

void TIndustryBoard::SubCategoryChanged()
{
    Form.FillGroupSymbols();
}

void TIndustryBoard::ContentChanged(int type)
{
    if (type == 0)
        Form.FillGroupSymbols();
    else if (type == 1)
        Form.FillGroupCategories();
}

void TIndustryBoard::QuoteNotice(int format, int subtype, int value, WPARAM wParam)
{
    if (format == 9 && subtype == 6 && value == 1) {
        // The groups came: their sub-groups when the categories are there, else the categories.
        if (Form.ComboBox1->ItemCount() > 0) {
            Form.ClearComboBox(Form.ComboBox2);
            Form.FillGroupSubCategories();
        } else {
            Form.FillGroupCategories();
        }
    } else if ((format == 9 && subtype == 7 && value == 1) || (format == 10 && value == 1)) {
        Form.FillGroupSymbols();
    }
    TBoardLoader::QuoteNotice(format, subtype, value, wParam);
}

// ---- INTERNATIONAL ----

void TInternationalBoard::FirstLoad()
{
    Form.FillInternationalMarkets();
}

void TInternationalBoard::CategoryChanged()
{
    Form.FillInternationalBoard();
}

void TInternationalBoard::SubCategoryChanged()
{
    const int item = Form.ComboBox2->ItemIndex();
    TSymbolList found;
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
    std::stable_sort(kept.begin(), kept.end(), [&](auto* a, auto* b) { return setmon(a) < setmon(b); });
    Form.RowItems.insert(Form.RowItems.end(), kept.begin(), kept.end());
}

void TInternationalBoard::QuoteNotice(int format, int subtype, int value, WPARAM)
{
    // The board lists the finder's symbols, not a content object's: it never lays out for the
    // boards' notice, only fills again.
    if (format == 9 && subtype == 16 && (value == 11 || value == 16)) {
        Form.FillInternationalBoard();
    } else if (format == 10) {
        Form.FillInternationalBoard();
    } else if (format == 18 && subtype == 1) {
        Form.ClearRowStamps();
        Form.FillInternationalBoard();
    }
}

// ---- POTENIALITY ----

void TRankingBoard::FirstLoad()
{
    Form.BoardTime = (23.0 * 3600 + 59 * 60 + 59.059) / 86400.0;
    Form.Label4->SetCaption("");
    Form.FillRankingGroups();
}

void TRankingBoard::CategoryChanged()
{
    Form.FillRankingItems();
    Form.RestoreSubCategory();
}

void TRankingBoard::SubCategoryChanged()
{
    ShowUpdateTime(true);
    Form.OpenRankingBillboard();
}

void TRankingBoard::ShowUpdateTime(bool countFromStart)
{
    // The countdown to the next update, or the time of the last one.
    if (Form.PotenialityTime == 1) {
        Form.SetTimer2Enabled(true);
        if (countFromStart)
            Form.CountdownNow = 0;
    } else {
        Form.Label4->SetCaption(Form.UpdateTimeCaption());
    }
    Form.Label4->adjustSize();
    Form.Label4->SetWidth(Form.Label4->Width() + 5);
    Form.LabelInfo->SetLeft(Form.Label4->Left() + Form.Label4->Width() + 4);
}

void TRankingBoard::Leave()
{
    if (!Form.ShownBillboard)
        return;
    if (pricelink::CloseBillboard)
        pricelink::CloseBillboard(Form.Handle(), static_cast<records::TBillboardRecord*>(Form.ShownBillboard));
    Form.ShownBillboard = nullptr;
}

void TRankingBoard::QuoteNotice(int format, int subtype, int value, WPARAM wParam)
{
    if (format == 9 && subtype == 13) {
        // The billboards came (the form has read them): the groups, and the choice kept.
        if (!Form.Billboards.empty() && Form.ComboBox1->ItemIndex() < 0) {
            Form.FillRankingGroups();
            return;
        }
        const int first = std::max(Form.ComboBox1->ItemIndex(), 0);
        const int second = std::max(Form.ComboBox2->ItemIndex(), 0);
        Form.FillRankingGroups();
        Form.ComboBox1->SetItemIndex(first);
        Form.ComboBox1Change();
        Form.ComboBox2->SetItemIndex(second);
        Form.ComboBox2Change();
        return;
    }
    if (format == 12 && subtype == 12 && wParam && reinterpret_cast<void*>(wParam) == Form.Billboard->Record()) {
        // The shown billboard's new ranking.
        ShowUpdateTime(false);
        Form.RowItems.clear();
        Form.Billboard->ForEachItem(
            [](records::TSymbolKey* key, void* list) {
                if (auto* record = pricelink::FindSymbol ? pricelink::FindSymbol(key) : nullptr)
                    static_cast<TSymbolList*>(list)->push_back(record);
            },
            &Form.RowItems);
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

void TRankingBoard::Tick()
{
    Form.UpdateCountdown(true);
}
