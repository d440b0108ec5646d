// TFormOrderList: the detail pop-up "委託明細" of one order of product class 'S': the order's
// account, sheet and transaction numbers, symbol and status message above a paged grid of the
// order's history (its requests and fills as BrokerLink keeps them under the report, latest
// first). The report window opens it after asking BrokerLink for the order's details; the
// server's answers (2/19, 2/21, relayed by BookKeep) refill it. Top-most; Esc, its button or
// losing the focus closes and frees it.
#pragma once

#include "platform/ui/form.h"

#include <memory>
#include <string>
#include <vector>

class TAdvColumnGrid;
class TAdvStringGrid;
class TBitBtn;
class TBookKeepInterface;
class TLabel;
class TPanel;
struct TCellBrush;
struct TCellFont;

namespace records {
struct EntrustRecord;
struct ReportEntry;
} // namespace records

class TFormOrderList : public TForm {
public:
    explicit TFormOrderList(TComponent* owner);
    ~TFormOrderList() override;

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* LabelAct = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* LabelSheet = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* LabelOrdNum = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* LabelSymbol = nullptr;
    TLabel* LabelMsg = nullptr;
    TLabel* LabelMsg2 = nullptr;
    TLabel* LabelCount = nullptr;
    TBitBtn* Button1 = nullptr;
    TAdvColumnGrid* AdvColumnGrid1 = nullptr;
    TPanel* Panel3 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    TBitBtn* BitBtn3 = nullptr;
    TBitBtn* BitBtn4 = nullptr;

    void Button1Click(TComponent* sender);
    void BitBtn1Click(TComponent* sender);
    void BitBtn2Click(TComponent* sender);
    void BitBtn3Click(TComponent* sender);
    void BitBtn4Click(TComponent* sender);

    // Shows the order of the report, with the second-quantity column when asked; true.
    bool ShowOrder(records::ReportEntry* report, bool showSecondQty);

    // Read-outs for the owner and the tests.
    records::ReportEntry* CurrentReport() const { return report_; }
    int PageIndex() const { return pageIndex_; }
    int RowCount() const;
    int PageCount() const;
    const std::vector<records::EntrustRecord*>& History() const { return history_; }

    // The history's order: the key "%s%-16s" of time text and reference, larger keys first;
    // -1 when either record is missing.
    static int CompareHistory(records::EntrustRecord* a, records::EntrustRecord* b);
    // A status message in code-page bytes split for the two message lines: whole up to 60
    // bytes, else cut after 60, or after 61 when the 60th byte begins a double-byte character.
    static std::pair<std::string, std::string> SplitMessage(const std::string& cp950);
    // The stop-price text of a history record with the price settings of the order's symbol.
    std::string FormatFillPrice(records::EntrustRecord* record) const;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void FormCreate();
    void FormDestroy();
    void FormResize();
    void CollectHistory();
    void SortHistory();
    void BuildColumns();
    void FillPage(bool keepSize);
    void FillRow(records::EntrustRecord* record, int gridRow);
    void FillRecords(int from, int to);
    void ClearRows();
    void ShowPageText();
    void PlaceHeading();
    void DetailNotice();
    void AdvColumnGrid1GetCellColor(TAdvStringGrid* sender, int row, int col, TCellBrush& brush, TCellFont& font);

    bool showSecondQty_ = false;
    records::ReportEntry* report_ = nullptr;
    int pageIndex_ = 0;
    int firstRow_ = 0;
    int defaultRowHeight_ = 0;
    std::vector<records::EntrustRecord*> history_;
    std::unique_ptr<TBookKeepInterface> bookKeep_;
    bool registered_ = false;
};

// The module's one pop-up (null when none), exported by name.
extern "C" TFormOrderList* FormOrderList;
