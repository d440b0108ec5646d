// TFormEntrustment: the order confirmation ticket "下單委託書", a modal dialog that shows an order
// ticket the way it will be sent, with the risk notes that apply to it, and answers whether the
// user confirmed (1) or not (2). It reads the ticket and the service libraries' records and
// changes and sends nothing.
//
// Its members spread over four sources:
//   formentrustment.cpp          the control table, creation, texts, ShowTicket, keys, buttons,
//                                timer, position
//   formentrustment_panels.cpp   the futures and stock panel and the exchange information
//   formentrustment_notes.cpp    the day-trade and short-sale notes, the hint pane, the warnings
//   formentrustment_derivatives.cpp  the option and foreign futures panels
#pragma once

#include "platform/ui/colors.h"
#include "platform/ui/form.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class QTextBrowser;
class TAdvColumnGrid;
class TAdvStringGrid;
class TBitBtn;
class TBookKeepInterface;
class TLabel;
class TOrderForm;
class TOrdSym;
class TPanel;
class TTicketLayoutCover;
class TTongueBoxInterface;
struct TCellBrush;
struct TCellFont;
using TGridDrawState = unsigned;

namespace records {
struct ExchangeInfoRecord;
struct SymbolRecord;
struct TQuoteSymbolRecord;
} // namespace records

class TFormEntrustment : public TForm {
public:
    // The notes of the hint pane.
    enum class THint { None, DayTradeRisk, NotDayTradable, DayTradeOrder, NoShortSale };

    explicit TFormEntrustment(TComponent* owner);
    ~TFormEntrustment() override;

    // Fills the form for the ticket, shows it modally and returns 1 (confirmed) or 2. Show flag 1
    // keeps the ticket in front by the foreground timer; 0 detaches it from the foreground.
    std::int32_t ShowTicket(TOrderForm* ticket, std::int32_t showFlag);
    // Stops the foreground timer and gives the window a task-bar button of its own.
    void DetachFromForeground();
    // Loads an HTML text into the hint pane; nothing before the pane has a document.
    void LoadHintPage(const std::string& html);
    // Reloads the language texts of the form (also on a language change).
    void LoadTexts();

    std::int32_t Result() const { return FResult; }
    bool ForegroundTimerOn() const { return FTimerOn; }
    // The note chosen for the hint pane by the last show.
    THint Hint() const { return FHint; }
    // The HTML text of a note.
    static std::string HintPage(THint hint);

    // Controls, named as the form names them.
    TPanel* Panel0 = nullptr;
    TLabel* LabelTitle = nullptr;
    TLabel* LabelCustomer = nullptr;
    TLabel* LabelName = nullptr;
    TLabel* LabelAccount = nullptr;
    TLabel* LabelCSEQ = nullptr;
    TLabel* LabelBDateCaption = nullptr;
    TLabel* LabelBDate = nullptr;
    TLabel* LabelOpenCloseTime = nullptr;
    TLabel* LabelOpenCloseTime2 = nullptr;

    TPanel* Panel1 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* LabeloClass = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* LabeloCondition = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* LabelocType = nullptr;

    TPanel* PanelFuture = nullptr;
    TLabel* Label2 = nullptr;
    TAdvColumnGrid* AdvColumnGrid1 = nullptr;
    TLabel* LabelFutComment = nullptr;

    TPanel* PanelIntFut = nullptr;
    TAdvColumnGrid* AdvColumnGrid3 = nullptr;
    TPanel* PanelOption = nullptr;
    TAdvColumnGrid* AdvColumnGrid2 = nullptr;

    TPanel* PanelBottom = nullptr;
    TLabel* Label10 = nullptr;
    TLabel* Label8 = nullptr;
    TLabel* Label11 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    TPanel* PanelStockDayTradeHint = nullptr;
    QTextBrowser* WebBrowser1 = nullptr;

    // Event handlers.
    void FormCreate();
    void FormDestroy();
    void FormClose(TCloseAction& action);
    void FormShortCut(WORD key, TShiftState shift, bool& handled);
    void FormKeyDown(WORD& key, TShiftState shift);
    void BitBtn1Click();
    void BitBtn2Click();
    void Timer1Timer();
    void AdvColumnGrid1GetCellColor(TAdvStringGrid* sender, int ARow, int ACol, TGridDrawState state, TCellBrush& brush,
                                    TCellFont& font);
    void AdvColumnGrid2GetCellColor(TAdvStringGrid* sender, int ARow, int ACol, TGridDrawState state, TCellBrush& brush,
                                    TCellFont& font);
    void AdvColumnGrid3GetCellColor(TAdvStringGrid* sender, int ARow, int ACol, TGridDrawState state, TCellBrush& brush,
                                    TCellFont& font);

    // The option legs' texts: the contract's year and month ("yyyymm", empty without a symbol),
    // the strike ("--" without the symbol's product information), "Call" or "Put" by the code's
    // month letter, and the option combination's name of the order-class digit.
    static std::string DeliveryMonthText(records::SymbolRecord* orderSymbol);
    static std::string StrikeText(records::SymbolRecord* orderSymbol);
    static std::string CallPutText(const std::string& optionCode);
    std::string OrderClassText(char digit) const;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // formentrustment.cpp
    void BuildControls();
    // Leaves the form variables and the list of open tickets; true when no ticket is left open.
    bool Unregister();
    std::string Text(std::int32_t id) const;
    // The ticket's account holder and branch-account into the header.
    void FillAccount();
    void PlaceOnScreen();
    void StartForegroundTimer();
    void StopForegroundTimer();

    // formentrustment_panels.cpp
    void FillFuturesPanel();
    void FillExchangeInfo(records::TQuoteSymbolRecord* quote, records::SymbolRecord* orderSymbol);
    void ShowSessionNote(std::uint8_t sessionState);
    void LayoutFuturesPanel(bool withPanel1);
    void FitColumns();
    // The other market's session times after hours: exchange 2 and 12 (options: only when the
    // symbol also trades on 12) and, with stock rules, the odd-lot session of exchange 1.
    void ShowAfterHours(records::ExchangeInfoRecord* exchange, records::TQuoteSymbolRecord* quote,
                        records::SymbolRecord* orderSymbol, bool optionRule);

    // formentrustment_derivatives.cpp
    void FillOptionGridLabels();
    void FillOptionPanel();
    void FillForeignFuturesPanel();
    // Writes a grid cell; a carriage return of a text breaks the line in the grid.
    static void PutCell(TAdvStringGrid* grid, int col, int row, const std::string& text);

    // formentrustment_notes.cpp
    void CheckDayTrade();
    bool IsRiskWarned(const TOrdSym& orderSymbol, std::uint8_t sessionState) const;
    std::string RiskWarningText(const TOrdSym& orderSymbol) const;
    void ShowHint();

    TOrderForm* FTicket = nullptr;
    std::int32_t FResult = 2;
    bool FTimerOn = false;
    bool FHintReady = false;
    THint FHint = THint::None;
    // 0 none, 1 futures time spread, 2 futures trade-type mark 'Y', 3 trading unit.
    int FNoteState = 0;
    // The trading unit shown by the unit note (the label's tag); 0 none.
    std::int32_t FUnitTag = 0;
    std::string FUnitText;
    // What the ticket looked up, for the notes.
    records::SymbolRecord* FOrderSymbol = nullptr;
    std::int16_t FExchange = 0;
    std::int16_t FSubExchange = 0;
    TColor FSideColor = 0;
    std::map<std::int32_t, std::string> FTexts;

    std::unique_ptr<TTongueBoxInterface> FLanguage;
    std::unique_ptr<TBookKeepInterface> FBookKeep;
    std::unique_ptr<TTicketLayoutCover> FLayout;
};

// The registered tickets of the library frame, cleared by a dying ticket that is the one
// registered there.
extern "C" TFormEntrustment* _FormEntrustment;
extern "C" TFormEntrustment* _ReflactorFormEntrustment;
