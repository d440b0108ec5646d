// TRecommendedBrokerMDI: the recommended brokers of one emerging stock. A small black grid shows
// the three lowest asks above the last trade ("成交") and the three highest bids below it, each
// with the broker that posts it; "完整資訊" opens the full list (CounterDetail). Double-clicking
// a quote, or a pick coming back from the full list, hands the symbol, side and price and the
// broker to linked windows. The symbol comes from linked windows, the host's symbol message and
// the saved state ("sympkey").
#pragma once

#include "mdichild/mdichild.h"
#include "common/contracts/plugincontract.h"
#include "common/records/recordtypes.h"
#include "platform/ui/advstringgrid.h"

#include <array>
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

// CounterDetail's entry point, the host's Execute: (not read, owner, data, launch list) -> its window.
using TCounterDetailExecute = TExecuteProc;

// A symbol code that may go into a launch list: no "&", "=" or control character, which would
// end the value or add keys of its own.
bool LaunchSafeCode(const std::string& code);

class TRecommendedBrokerMDI : public TMDIChild {
public:
    explicit TRecommendedBrokerMDI(TComponent* owner);
    ~TRecommendedBrokerMDI() override;

    TPanel* Panel1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TAdvColumnGrid* AdvColumnGrid1 = nullptr;

    void BitBtn1Click(TComponent* sender);
    void AdvColumnGrid1DblClickCell(TAdvStringGrid* sender, int row, int col);
    void AdvColumnGrid1Resize(TAdvStringGrid* sender);
    void AdvColumnGrid1GetAlignment(TAdvStringGrid* sender, int row, int col, TAlignment& h, TVAlignment& v);
    void AdvColumnGrid1GetCellColor(TAdvStringGrid* sender, int row, int col, unsigned state, TCellBrush& brush,
                                    TCellFont& font);
    void SyncDataReceived(TSyncItem* item);

    void ImportState(TStream* stream);
    void ExportState(TStream* stream) const;

    // The shown symbol's record (null without symbol) and key (zero without symbol).
    records::TQuoteSymbolRecord* SymbolRecord() const;
    records::TSymbolKey SymbolKey() const;
    const std::vector<records::TBrokerQuote*>& Asks() const { return asks_; }
    const std::vector<records::TBrokerQuote*>& Bids() const { return bids_; }
    TSyncCtrl* SyncCtrl() const { return sync_.get(); }
    // The launch list the button hands to CounterDetail (empty when the code may not go in one).
    std::string DetailLaunchList() const;
    // CounterDetail's entry point, for the tests to stand in (null binds nothing).
    void SetDetailExecute(TCounterDetailExecute execute) { detailExecute_ = execute; }
    TCounterDetailExecute DetailExecute() const { return detailExecute_; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void MDIChildCreate();
    void MDIChildDestroy();
    void MDIChildResize();
    void MDIChildHandleChanged(HWND oldHandle, HWND newHandle);
    void PaintGlyph();
    void RebuildBrokers();
    void RefreshBrokers();
    void ShowLast();
    void ClearBody();
    void LeaveSymbol();
    void TakeLinkedSymbol(records::TQuoteSymbolRecord* record);
    void SendPick(const records::TSymbolKey& key, std::int16_t side, std::int32_t priceKind, const std::string& price,
                  const std::string& brokerId);
    void QuoteNotice(WPARAM wParam, LPARAM lParam);

    std::array<int, 6> weights_{{32, 9, 2, 7, 7, 7}};
    std::vector<records::TBrokerQuote*> brokers_;
    std::vector<records::TBrokerQuote*> asks_;
    std::vector<records::TBrokerQuote*> bids_;
    std::array<std::string, 5> headers_;
    std::unique_ptr<TSymbol> symbol_;
    std::unique_ptr<TOtcSymbol> otc_;
    std::unique_ptr<TOtcBroker> broker_;
    std::unique_ptr<TSyncCtrl> sync_;
    HMODULE detail_ = 0;
    TCounterDetailExecute detailExecute_ = nullptr;
    HWND registered_ = 0;
    bool destroyed_ = false;
};
