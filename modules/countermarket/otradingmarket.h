// TOTradingMarket: the emerging-stock market summary "興櫃大盤資訊", a two-column list of the
// market's turnover, volume, trades and the bid and ask volumes and counts, read from the market
// index symbol "IXOTC4" and refreshed at each of its updates. One window a process (Execute).
#pragma once

#include "common/records/recordtypes.h"
#include "mdichild/mdichild.h"
#include "platform/ui/advstringgrid.h"

#include <memory>
#include <string>

class TSymbol;

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

class TOTradingMarket : public TMDIChild {
public:
    explicit TOTradingMarket(TComponent* owner);
    ~TOTradingMarket() override;

    TAdvColumnGrid* AdvColumnGrid1 = nullptr;

    void AdvColumnGrid1GetAlignment(TAdvStringGrid* sender, int row, int col, TAlignment& h, TVAlignment& v);
    void AdvColumnGrid1GetCellColor(TAdvStringGrid* sender, int row, int col, unsigned state, TCellBrush& brush,
                                    TCellFont& font);

    // Finds "IXOTC4" again when it was missing, registers, refreshes and shows the window; false
    // (and nothing shown) while the quote store does not hold the symbol.
    bool ShowMarket();
    void Refresh();
    records::TQuoteSymbolRecord* IndexRecord() const;
    // The window's outer place and size: its MDI frame's while it is an MDI child.
    void SetOuterBounds(int left, int top, int width, int height);
    void SetOuterSize(int width, int height);
    int OuterWidth() const;
    int OuterHeight() const;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void MDIChildCreate();
    void MDIChildDestroy();
    void MDIChildResize();
    void MDIChildHandleChanged(HWND oldHandle, HWND newHandle);
    void OnQuoteNotice(WPARAM wParam, LPARAM lParam);
    void FindIndex();

    records::TSymbolKey IndexKey{};
    std::unique_ptr<TSymbol> IndexSymbol;
    HWND registered_ = 0;
    bool destroyed_ = false;
};
