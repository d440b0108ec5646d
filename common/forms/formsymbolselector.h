// TFormSymbolSelector, "商品設定": the ladders' dialog for the symbols they offer as quick-switch
// buttons. Symbols are picked from the quote link's board catalogue in three levels (group,
// board, the board's symbols) or found by a typed code, and collected in an ordered list on the
// right; "套用" hands that list back through the apply callback. One dialog a module
// (FormSymbolSelector), shown without blocking and closed as soon as it loses activation.
//
// The dialog reads the quote store's records in place and never keeps them past their store:
// the chosen list carries the records themselves, as the ladder's symbol buttons do.
// The basic ladder has a dialog of the same name in its own form; this one lives in namespace
// symbolselector.
#pragma once

#include "platform/ui/form.h"

#include <string>
#include <vector>

class TAdvColumnGrid;
class TBitBtn;
class TEdit;
class TLabel;
class TListBox;
class TPageControl;

namespace records {
struct TBoardContents;
struct TQuoteSymbolRecord;
} // namespace records

namespace symbolselector {

// Given the chosen symbols in the list's order, before the dialog closes; the list is the
// dialog's and goes after the call.
using TApplySymbolsProc = void (*)(void* context, const std::vector<records::TQuoteSymbolRecord*>& symbols);

class TFormSymbolSelector : public TForm {
public:
    // The board contents sets of the "期權" tab's groups, and of the "證券" tab's.
    static constexpr const char* kFutureSets[] = {"TWFX_FUT", "TWFX_OPT", "TWFXT1_FUT", "TWFXT1_OPT"};
    static constexpr const char* kStockSet = "MURZO_GRP";

    explicit TFormSymbolSelector(TComponent* owner);
    ~TFormSymbolSelector() override;

    TPageControl* PageExch = nullptr; // tabs "期權" (TabFuture, 0) and "證券" (TabStock, 1)
    TLabel* LabelLevel1 = nullptr;
    TListBox* ListBoxLevel1 = nullptr; // board groups
    TListBox* ListBoxLevel2 = nullptr; // boards of the group
    TLabel* LabelLevel3 = nullptr;
    TEdit* EditInputSymbol = nullptr; // code search
    TListBox* ListBoxLevel3 = nullptr; // the board's symbols or the search's, several selectable
    TBitBtn* ButtonAdd = nullptr;
    TAdvColumnGrid* GridSymbols = nullptr; // the chosen symbols, row 0 the header
    TBitBtn* ButtonClear = nullptr;
    TBitBtn* ButtonMoveUp = nullptr;
    TBitBtn* ButtonMoveDown = nullptr;
    TBitBtn* ButtonClose = nullptr; // "套用"

    // The chosen list the dialog starts with, and whether securities may be chosen (the "證券"
    // tab shows only then).
    void SetSymbols(const std::vector<records::TQuoteSymbolRecord*>& symbols, bool stockAllowed);
    void SetApplyCallback(TApplySymbolsProc proc, void* context);
    // The grid's records from row 1 on, in row order.
    std::vector<records::TQuoteSymbolRecord*> ChosenSymbols() const;
    bool StockAllowed() const { return stockAllowed_; }
    // The board whose contents the dialog is registered for and shows, or none.
    records::TBoardContents* RegisteredBoard() const { return registered_; }

    // The catalogue again from the quote link, "期權" active.
    void ReloadCatalogue();
    // Into the chosen list once: a record already listed only selects its row; an empty row is
    // filled before one is added.
    void AddSymbol(records::TQuoteSymbolRecord* symbol);
    // Option series: by settlement month text (the locale's order), last trading day, strike.
    static int CompareOptions(records::TQuoteSymbolRecord* a, records::TQuoteSymbolRecord* b);

    void FormCreate();
    void FormDestroy();
    void FormDeactivate();
    void FormShortCut(WORD key, TShiftState shift, bool& handled);
    void PageExchChange(TComponent* sender);
    void ListBoxLevel1Click(TComponent* sender);
    void ListBoxLevel2Click(TComponent* sender);
    void ListBoxLevel3DblClick(TComponent* sender);
    void EditInputSymbolChange(TComponent* sender);
    void ButtonAddClick(TComponent* sender);
    void GridSymbolsButtonClick(int column, int row);
    void ButtonClearClick(TComponent* sender);
    void ButtonMoveUpClick(TComponent* sender);
    void ButtonMoveDownClick(TComponent* sender);
    void ButtonCloseClick(TComponent* sender);
    // The quote notice: 9/14 reloads the catalogue, 12/14 of the registered board shows it again.
    void OnQuoteNotice(WPARAM wParam, LPARAM lParam);

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();
    void ShowBoardSymbols();
    void FillRow(int row, records::TQuoteSymbolRecord* symbol);
    void SizeNameColumn();
    void SwapRows(int a, int b);
    void RemoveRow(int row);
    int FirstSelectedRow() const;
    std::vector<int> SelectedLevel3() const;

    bool stockAllowed_ = true;
    records::TBoardContents* registered_ = nullptr;
    std::vector<records::TBoardContents*> catalogue_;
    TApplySymbolsProc apply_ = nullptr;
    void* applyContext_ = nullptr;
    // A box of the dialog's own is up: the activation it takes does not close the dialog.
    bool asking_ = false;
    bool relationOpen_ = false;
};

// The module's dialog, null until the first "商品設定" and after the dialog closes.
extern TFormSymbolSelector* FormSymbolSelector;

// What the ladder's "商品設定" does: the module's dialog (made when there is none, owned by the
// application) with the ladder's list and callback, centred over the ladder, on top when the
// ladder is, shown without blocking.
TFormSymbolSelector* ShowSymbolSelector(TForm* ladder, const std::vector<records::TQuoteSymbolRecord*>& symbols,
                                        bool stockAllowed, TApplySymbolsProc proc, void* context);

} // namespace symbolselector
