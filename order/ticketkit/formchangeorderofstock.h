// TFormChangeOrderOfStock: the change form of one working stock order of a report: a quantity cut
// ("減量") or a price change for all or part of the remainder with its time in force ("改價量"),
// beside a live five-level quote of the symbol from which a click takes a price, and a hint pane
// with the rules of the page. It writes the change into the caller's ticket and returns 1, or 2.
#pragma once

#include "platform/ui/form.h"

#include <cstdint>
#include <memory>
#include <string>

class QStackedWidget;
class QTextBrowser;
class TAdvStringGrid;
class TBitBtn;
class TBookKeepInterface;
class TColorButton;
class TComboBox;
class TEdit;
class TLabel;
class TOrderForm;
class TPanel;
class TRadioButton;
class TUpDown;

namespace records {
struct ReportEntry;
struct SymbolRecord;
struct TModDelRequest;
struct TQuoteSymbolRecord;
} // namespace records

class TFormChangeOrderOfStock : public TForm {
public:
    explicit TFormChangeOrderOfStock(TComponent* owner);
    ~TFormChangeOrderOfStock() override;

    // Opening choice 1: the quantity cut; any other value the price change (not for class 'F').
    std::int32_t Execute(records::TModDelRequest* request, std::int32_t choice);
    void RefreshQuote();
    void LoadHintPage();
    // Both texts compared after their trailing zeros are trimmed; "S..." reads as " 0".
    static bool PriceTextsDiffer(const char* a, const char* b);

    bool PricePage() const { return FPricePage; }
    std::int32_t Remaining() const { return FRemaining; }
    records::TQuoteSymbolRecord* QuoteRecord() const { return FQuote; }
    const std::string& HintHtml() const { return FHintHtml; }

    TRadioButton* RadioButtonChangeQty = nullptr;
    TRadioButton* RadioButtonChangePnQ = nullptr;
    QStackedWidget* PagesChangeOrder = nullptr;
    TLabel* LabelAccount = nullptr;
    TLabel* LabelSheet = nullptr;
    TLabel* LabelValidDate = nullptr;
    TLabel* LabelSymbol = nullptr;
    TLabel* LabelTradeType = nullptr;
    TLabel* LabelOrderType = nullptr;
    TLabel* LabelBuyOrSell = nullptr;
    TLabel* LabelLeftQty = nullptr;
    TLabel* LabelUnitQty = nullptr;
    TLabel* LabelUnitPnQ = nullptr;
    TEdit* EditCancelQty = nullptr;
    TUpDown* UpDownCancelQty = nullptr;
    TLabel* LabelPrice = nullptr;
    TEdit* EditChangeQty = nullptr;
    TUpDown* UpDownChangeQty = nullptr;
    TEdit* EditChangePrice = nullptr;
    TComboBox* ComboBoxFordt = nullptr;
    TColorButton* ColorButtonMarket = nullptr;
    TLabel* LabelOrderPrice = nullptr;
    TPanel* PanelQuote = nullptr;
    TAdvStringGrid* QuoteGrid = nullptr;
    TLabel* LabelTime = nullptr;
    TLabel* LabelLast = nullptr;
    TLabel* LabelPrev = nullptr;
    TLabel* LabelHigh = nullptr;
    TLabel* LabelLow = nullptr;
    TLabel* LabelCeil = nullptr;
    TLabel* LabelFloor = nullptr;
    QTextBrowser* WebBrowser1 = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

    void BitBtnOkClick();
    void BitBtnCancelClick();

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void BuildControls();
    void ShowPage(bool pricePage);
    void FormShortCut(WORD key, TShiftState shift, bool& handled);
    void TakePrice(const std::string& text);
    // Registers the window for the record's trades and book (none: for nothing), letting go of
    // the one it held.
    void SubscribeQuote(records::TQuoteSymbolRecord* record);
    void FocusEditor();
    std::int32_t GetRemainingLots() const;
    // The remaining quantity into its label and the up-downs' maxima.
    void ShowRemaining();
    void Refuse(const char* text, const char* caption, TEdit* edit, const std::string& restore);

    records::TModDelRequest* FRequest = nullptr;
    records::ReportEntry* FNode = nullptr;
    TOrderForm* FTicket = nullptr;
    records::SymbolRecord* FOrderSymbol = nullptr;
    records::TQuoteSymbolRecord* FQuote = nullptr;
    std::int32_t FRemaining = 0;
    bool FPricePage = false;
    std::string FOrderPrice;
    std::string FHintHtml;
    std::unique_ptr<TBookKeepInterface> FBookKeep;
};

extern "C" TForm* _FormChangeOrderOfStock;

// The body of CreateModDelOrderForm for the stock change form.
std::int32_t RunChangeOrderOfStock(TComponent* owner, records::TModDelRequest* request, std::int32_t choice);
