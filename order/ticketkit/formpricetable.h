// TFormPriceTable: the reference-price table "參考價", a small top-most tool window that an order
// form pops up under its price edit. It offers the market, range-market and market-to-limit
// words, the limit-up, flat and limit-down prices, the last, bid and ask prices, four pivot
// levels, a two-leg strategy's price and up to ten bid and ask levels; a click writes the price
// into the caller's price edit (a fraction price's numerator into its numerator edit) and closes
// the table. It follows the quotes that BookKeep relays while it is open and closes as soon as it
// stops being the active window.
#pragma once

#include "platform/core/winmessages.h"
#include "platform/ui/form.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QTimer;
class TBookKeepInterface;
class TColorBitBtn;
class TEdit;
class TLabel;
class TPanel;
class TTickBeat;

namespace records {
struct ExchangeInfoRecord;
struct SymbolRecord;
struct TPriceTableRequest;
struct TQuoteSymbolRecord;
} // namespace records

class TFormPriceTable : public TForm {
public:
    // The refresh the table posts itself on a quote change, and the position message.
    static constexpr UINT RefreshMessage = 0x8137;
    static constexpr UINT PositionMessage = WM_USER + 26;
    static constexpr int MaxLevels = 10;

    // Panels in their stacking order.
    enum TPanelIndex { P0, P1Market, P5Mtl, P2Limits, P3Last, P4Pivots, POption, PBidAsk, PanelCount };
    // A panel's visibility by the kind tables: hidden, shown, or left as it is.
    enum TShow : std::uint8_t { No, Yes, AsIs };
    struct TConditions {
        bool Trading = false; // the exchange's session state is 1
        bool Current = false; // the symbol's price date is not before the trade date
        bool Levels = false; // the request's level count is not 0
        std::int32_t MarketMode = 0;
        char ExchangeCode = 0;
        bool Compound = false;
    };
    // The panels of a table kind, with or without a quote record.
    static std::array<TShow, PanelCount> PanelsFor(int kind, bool withQuote, const TConditions& c);
    // The four pivots (resistance two, resistance one, support one, support two) of high, low and
    // close; all 0 without a range or a close.
    static std::array<double, 4> Pivots(double high, double low, double close);

    explicit TFormPriceTable(TComponent* owner);
    ~TFormPriceTable() override;

    // Validates the request, binds the symbols, chooses the panels, refreshes, shows and places
    // the table. Nothing happens without symbol, exchange information, tick entry or price edit.
    void ShowTable(records::TPriceTableRequest* request);
    void RefreshTable();

    std::int32_t LevelsShown() const { return FLevels; }
    std::int32_t RefreshCount() const { return FRefreshCount; }
    bool Picked() const { return FPicked; }
    bool HasFocusBitmap() const { return FHasFocusBitmap; }
    records::TQuoteSymbolRecord* QuoteRecord() const { return FQuote; }

    // Controls, named as the form names them.
    std::array<TPanel*, PanelCount> Panels{};
    TLabel* LabelTime = nullptr;
    TColorBitBtn* RectButton1 = nullptr; // market
    TColorBitBtn* rbScopeMKT = nullptr; // range market
    TLabel* Label1 = nullptr;
    TLabel* Label34 = nullptr;
    TColorBitBtn* RectButton12 = nullptr; // market to limit
    TLabel* Label12 = nullptr;
    TColorBitBtn* RectButton2 = nullptr; // limit up
    TColorBitBtn* RectButton3 = nullptr; // flat
    TColorBitBtn* RectButton4 = nullptr; // limit down
    TColorBitBtn* RectButton5 = nullptr; // last
    TColorBitBtn* RectButton6 = nullptr; // bid
    TColorBitBtn* RectButton7 = nullptr; // ask
    TColorBitBtn* RectButton8 = nullptr; // resistance two
    TColorBitBtn* RectButton9 = nullptr; // resistance one
    TColorBitBtn* RectButton10 = nullptr; // support one
    TColorBitBtn* RectButton11 = nullptr; // support two
    TColorBitBtn* OptionSpread = nullptr;
    TLabel* Label33 = nullptr;
    TLabel* LBBidSize = nullptr;
    TLabel* LBAskSize = nullptr;
    std::array<TColorBitBtn*, MaxLevels> BidPrice{}; // RectButton13 .. RectButton22
    std::array<TColorBitBtn*, MaxLevels> AskPrice{}; // RectButton23 .. RectButton32
    std::array<TColorBitBtn*, MaxLevels> BidSize{}; // ColorBitBtn1 .. ColorBitBtn10
    std::array<TColorBitBtn*, MaxLevels> AskSize{}; // ColorBitBtn11 .. ColorBitBtn20
    QTimer* Timer1 = nullptr;

    void Timer1Timer();

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void BuildControls();
    void StackPanels();
    void FormClose(TCloseAction& action);
    void FormKeyDown(WORD& key, TShiftState shift);
    void FormShortCut(WORD key, TShiftState shift, bool& handled);
    void PickText(const std::string& text);
    void PickSplit(const std::string& source, TColorBitBtn* button);
    void OnQuoteNotice(records::TQuoteSymbolRecord* record, int format, int subtype);
    void Unregister();
    std::string PriceText(double value) const;

    records::SymbolRecord* FOrderSymbol = nullptr;
    records::SymbolRecord* FSecondSymbol = nullptr;
    records::ExchangeInfoRecord* FExchange = nullptr;
    TEdit* FPriceEdit = nullptr;
    TEdit* FNumeratorEdit = nullptr;
    TForm* FOwnerForm = nullptr;
    records::TQuoteSymbolRecord* FQuote = nullptr;
    records::TQuoteSymbolRecord* FSecondQuote = nullptr;
    std::int32_t FKind = 0;
    std::int32_t FLevels = 0;
    std::int32_t FUpdateCounter = 0;
    std::int32_t FRefreshCount = 0;
    bool FPicked = false;
    bool FHasFocusBitmap = false;
    bool FFraction = false;
    std::string FFocusBitmap;
    std::unique_ptr<TTickBeat> FTick;
    std::unique_ptr<TBookKeepInterface> FBookKeep;
    // The arrow keys' five groups of up to thirteen buttons.
    std::array<std::vector<TColorBitBtn*>, 5> FGroups;
};

extern "C" TForm* _FormPriceTable;

// The body of CreatePriceTable.
bool OpenPriceTable(TComponent* owner, records::TPriceTableRequest* request);
