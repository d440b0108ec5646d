// The report adapters between a form and its report grid engine: the form hands over its grid
// and BookKeep binding, and the adapter chooses the board, hands over the rows, pages, scrolls
// and switches the engine on and off. The batch form's adapter also keeps the prices of the
// shown rows live: only the quote records of the rows on the page are registered for quote
// notices with its hidden message target.
#pragma once

#include "modules/bulkticket/shared/batchgrids.h"
#include "platform/core/wintypes.h"

#include <memory>

class TBookKeepInterface;
class TOrderConfigInterface;
class COrderCfgTypeCover;
class COrderLayoutCover;

// The head of a tab style record of the order data store: its name and the text after it.
struct TTabStyleHead {
    char Name[30];
    char TabCode[30];
};

// Fills the shared colour table from the order data store's system colours (slot 31, the even
// free row, repeats slot 33), as the report windows show them.
void LoadReportColors(TBookKeepInterface* bookKeep, KMWCOLOR* colors);

class CApReportRoot {
public:
    CApReportRoot(TAdvColumnGrid* grid, TBookKeepInterface* bookKeep, int kind);
    virtual ~CApReportRoot();
    CApReportRoot(const CApReportRoot&) = delete;
    CApReportRoot& operator=(const CApReportRoot&) = delete;

    virtual void CreateGrid() = 0;
    virtual void SelectBoard(int board);
    virtual int CurrentPage();
    virtual int PageCount();
    virtual void ScrollUp(int n);
    virtual void ScrollBy(int n);
    virtual void PriorPage();
    virtual void NextPage();
    virtual void FirstPage();
    virtual void LastPage();
    virtual void Refresh(bool sortFirst);
    virtual void SetData(TList* rows, int page, bool keepCopy);
    virtual void Activate();
    virtual void Deactivate();
    virtual void SetKind(int kind);
    virtual void SetSingleLine(bool on);
    virtual void SetTotal(int total);

    CReportGrid* Engine() const { return engine_; }
    int Kind() const { return kind_; }
    int Board() const { return board_; }
    bool SingleLine() const { return singleLine_; }
    const TFont& Font() const { return font_; }

protected:
    // The screen's pixels per inch, which board 0's font is scaled by.
    virtual int PixelsPerInch() const;
    // Board 0's font scaled to the screen, handed to the engine.
    void ApplyBoardFont();
    KMWCOLOR* Colors() const;
    // The grid's border: single for kind 4, else as the batch option mode setting says.
    void PrepareGrid(int tag);

    TFont font_;
    int kind_;
    int board_ = 0;
    bool singleLine_;
    CReportGrid* engine_ = nullptr; // owned by the subclass that creates it
    TBookKeepInterface* bookKeep_;
    std::unique_ptr<TOrderConfigInterface> orderConfig_;
    std::unique_ptr<COrderCfgTypeCover> cfgCover_;
    std::unique_ptr<COrderLayoutCover> layoutCover_;
    TAdvColumnGrid* grid_;
};

class TApBatchReport : public CApReportRoot {
public:
    TApBatchReport(TAdvColumnGrid* grid, TBookKeepInterface* bookKeep, int kind);
    ~TApBatchReport() override;

    void CreateGrid() override;
    void SelectBoard(int board) override;
    void ScrollUp(int n) override;
    void ScrollBy(int n) override;
    void PriorPage() override;
    void NextPage() override;
    void FirstPage() override;
    void LastPage() override;
    void SetData(TList* rows, int page, bool keepCopy) override;

    // Shows a board while the order link is up and the tab has its text; only board 16 is
    // selected (the others only set the grid's tag).
    void ShowBoard(int board, const TTabStyleHead* tabStyle);
    // New rows without touching the quote registrations.
    void UpdateData(TList* rows);
    HWND QuoteWindow() const { return window_; }
    TBatchRptGrid* BatchGrid() const { return grid_engine_.get(); }

private:
    void RegisterRowSymbols();
    void CloseRowSymbols();
    // Closes the page's symbols, runs the step, registers the new page's symbols.
    template <typename Step>
    void Repage(Step step);
    LRESULT QuoteWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void OnQuote(records::TQuoteSymbolRecord* symbol);

    std::unique_ptr<TBatchRptGrid> grid_engine_;
    HWND window_ = 0;
};

class TApBulkTicketReport : public CApReportRoot {
public:
    TApBulkTicketReport(TAdvColumnGrid* grid, TBookKeepInterface* bookKeep, int kind);
    ~TApBulkTicketReport() override;

    void CreateGrid() override;
    void SelectBoard(int board) override;
    // Shows board 19 (the confirmation list) while the order link is up.
    void ShowBoard(int board);

private:
    std::unique_ptr<CBulkTicketGrid> grid_engine_;
};
