// THotcFullInfor: every shown recommended broker of one emerging stock with its ask or bid,
// quantity, time, contact and telephone, the asks above and the bids below the trade-price row.
// A pop-up: it closes when it loses activation. Double-clicking a price hands the broker and the
// side back to the window that opened it (WM_OTCBROKERPICKED). Placed in a frame from the
// catalogue it stays, says what to type while it shows nothing, and shows the emerging stock a
// user types into it (the symbol search hands it over) or a linked window names.
#pragma once

#include "common/records/recordtypes.h"
#include "mdichild/mdichild.h"
#include "platform/ui/advstringgrid.h"

#include <memory>
#include <string>
#include <vector>

class TBitBtn;
class TOtcBroker;
class TOtcSymbol;
class TPanel;
class TStream;
class TSymbol;
class TSyncCtrl;
struct TSyncItem;

namespace records {
struct TBrokerQuote;
struct TQuoteSymbolRecord;
} // namespace records

// "%d_%d_%s" of a launch list's CL_SNO into a key; exchange and sub-exchange -1 and no code when
// the key is missing or does not parse.
records::TSymbolKey LaunchSymbolKey(const char* params);

class THotcFullInfor : public TMDIChild {
public:
    explicit THotcFullInfor(TComponent* owner);
    ~THotcFullInfor() override;

    TPanel* Panel1 = nullptr;
    TBitBtn* Button1 = nullptr;
    TAdvColumnGrid* AdvColumnGrid1 = nullptr;

    void Button1Click(TComponent* sender);
    void AdvColumnGrid1DblClickCell(TAdvStringGrid* sender, int row, int col);
    void AdvColumnGrid1GetAlignment(TAdvStringGrid* sender, int row, int col, TAlignment& h, TVAlignment& v);
    void AdvColumnGrid1GetCellColor(TAdvStringGrid* sender, int row, int col, unsigned state, TCellBrush& brush,
                                    TCellFont& font);

    // Shows the key's symbol (null: the window's own key again).
    void LoadSymbol(const records::TSymbolKey* key);
    void ShowTradeRow();
    static std::string FormatQuoteTime(std::int32_t hhmmss);

    // The symbol shown, kept across a restart of the frame that holds the window.
    void ImportParam(TStream* params);
    void ExportParam(TStream* params);

    const records::TSymbolKey& Key() const { return key_; }
    // The trade row (the number of ask rows + 1).
    int TradeRow() const { return tradeRow_; }
    // The window a pick goes to (the owner's window).
    void SetPickTarget(HWND target) { pickTarget_ = target; }
    HWND PickTarget() const { return pickTarget_; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void MDIChildCreate();
    void MDIChildDestroy();
    void MDIChildResize();
    void MDIChildHandleChanged(HWND oldHandle, HWND newHandle);
    void QuoteNotice(WPARAM wParam, LPARAM lParam);
    void FillRow(int row, records::TBrokerQuote* quote, bool ask);
    // One line across the grid under its titles, in place of the brokers.
    void ShowNote(const std::string& text);
    // A symbol typed into the window or named by a linked one: shown when it is an emerging
    // stock, else the note says what the window lists.
    void ShowChosen(records::TQuoteSymbolRecord* record);
    void OnSyncData(TSyncItem* item);
    records::TQuoteSymbolRecord* SymbolRecord() const;

    std::unique_ptr<TOtcSymbol> otc_;
    std::unique_ptr<TOtcBroker> broker_;
    records::TSymbolKey key_{};
    std::unique_ptr<TSymbol> symbol_;
    std::unique_ptr<TSyncCtrl> sync_;
    std::vector<records::TBrokerQuote*> asks_;
    std::vector<records::TBrokerQuote*> bids_;
    int tradeRow_ = 1;
    HWND registered_ = 0;
    HWND pickTarget_ = 0;
    bool destroyed_ = false;
};
