// TFormModDelOrder: the general modify/delete dialog. In report mode it changes or deletes an
// existing order of the order data store (the user enters a cancel quantity or a new price); in
// ticket mode it edits the price and quantity of a ticket the caller has not sent yet. On
// confirmation it writes the result into the caller's ticket and request; a price change that the
// exchange carries out as delete and re-entry is queued with the order data store. It never sends.
#pragma once

#include "platform/ui/form.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QTimer;
class TBitBtn;
class TBookKeepInterface;
class TEdit;
class TLabel;
class TOrderForm;
class TPanel;
class TSpeedButton;
class TUpDown;

namespace records {
struct ExchangeInfoRecord;
struct TExchCateData;
struct ReportEntry;
struct SymbolRecord;
struct TModDelRequest;
struct TQuoteSymbolRecord;
} // namespace records

class TFormModDelOrder : public TForm {
public:
    static constexpr int FocusInterval = 5000;

    explicit TFormModDelOrder(TComponent* owner);
    ~TFormModDelOrder() override;

    // Fills the dialog from the request, shows it modal and returns 1 (confirmed) or 2.
    std::int32_t ShowRequest(records::TModDelRequest* request, std::uint8_t ticketMode);

    // Ticks the price (and a fraction's numerator) of the price edit one step.
    void UpDownPriceChangingEx(bool up);
    // The fraction step: the integer and the numerator moved by tick within the denominator.
    static void StepFraction(std::int32_t& integer, std::int32_t denominator, bool up, std::int32_t tick,
                             std::int32_t& numerator);
    // The same price text: equal, or a whole number whose integer text is the other ("100.0", "100").
    static bool SamePriceText(const std::string& a, const std::string& b);
    // The exchange category of an order symbol among the listed ones: the first enabled
    // sub-category of the symbol's exchange (for an option series also of its sub-exchange and of
    // the product type OPT) whose code is the symbol's commodity code, unless that code is "-".
    static records::TExchCateData* PickExchCategory(const std::vector<records::TExchCateData*>& categories,
                                                    int exchange, int subExchange, bool option,
                                                    const std::string& commodity);
    // The same among the categories BrokerLink lists now; null without a symbol or a match.
    static records::TExchCateData* FindExchCategory(records::SymbolRecord* orderSymbol);
    // Steps the touch (or, with chase set, the chase) price of an OCO order one tick.
    void UpDownStopPriceChangingEx(bool chase, bool up);

    std::int32_t Result() const { return FResult; }

    // Controls, named as the form names them.
    TPanel* PanelMain = nullptr;
    TLabel* Label1 = nullptr; // title
    TLabel* LabelCSEQ = nullptr;
    TLabel* LabelSno = nullptr;
    TLabel* Label5 = nullptr; // "價    位："
    TLabel* LabelPrice = nullptr;
    TLabel* LabelPriceTo = nullptr;
    TEdit* EditPrice = nullptr;
    TEdit* EtDenominator = nullptr;
    TLabel* LabelDenominator = nullptr;
    TUpDown* UpDownPrice = nullptr;
    TUpDown* UpDownQty = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TLabel* Label6 = nullptr; // quantity caption
    TLabel* LabelQty = nullptr;
    TLabel* Label8 = nullptr; // "取消" or "改為"
    TEdit* EditQty = nullptr;
    TLabel* Label2 = nullptr; // "顯示數量："
    TLabel* LabelSQty = nullptr;
    TLabel* LabelSQtyTo = nullptr;
    TEdit* EditSQty = nullptr;
    TPanel* PanelOCO = nullptr;
    TLabel* LabelStopPrice = nullptr;
    TEdit* EditStopPrice = nullptr;
    TUpDown* UpDownStopPrice = nullptr;
    TLabel* LabelRecoverPrice = nullptr;
    TEdit* EditRecoverPrice = nullptr;
    TUpDown* UpDownRecoverPrice = nullptr;
    TPanel* PanelActBtn = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    QTimer* Timer1 = nullptr;

    void BitBtn1Click();
    void BitBtn2Click();
    void Timer1Timer();

private:
    void BuildControls();
    void FormShortCut(WORD key, TShiftState shift, bool& handled);
    void EditPriceKeyDown(TEdit* edit, WORD& key);
    void SetupReport();
    void SetupTicket();
    bool TicketCheck();
    bool ReportCheck();
    void LayoutRows();
    void OpenPriceTable();
    void RestorePrice();
    // The ticket's fraction price shown as a whole part in the price edit and a numerator beside it.
    void SplitFractionPrice();
    void QuantityFailure(TEdit* edit, const char* text, const char* caption);
    // A changed price checked for the stock exchange (into priceOut), for the futures exchange or
    // with its fraction numerator for class S (into priceOut and typeOut), and written into the
    // ticket's price type; false, with the price edit restored, when refused.
    bool CheckFractionPrice(records::ExchangeInfoRecord* exchange, char (&priceOut)[32], char (&typeOut)[16]);
    bool CheckListedPrice(char cls, char (&priceOut)[32]);
    bool CheckFuturesPrice(char cls, std::int32_t nonPositive, char (&priceOut)[32], char (&typeOut)[16]);
    void Message(const char* text, const char* caption);
    // The text the price checks read: the price edit, or a fraction composed into the scratch edit.
    TEdit* PriceSource();
    bool IsFractionSymbol() const;
    // The exchange record a price check reads: on the home exchanges by class (and quote), on a
    // foreign one by the category's exchange, the class's product code and the category code,
    // else the category's record for every code ("ALL").
    records::ExchangeInfoRecord* ExchangeInfo(char productClass, int exchange, records::TQuoteSymbolRecord* quote,
                                              records::TExchCateData* category) const;
    // The tick of the band that holds price, from the symbol's tick table or its quote's.
    bool TickAt(records::SymbolRecord* orderSymbol, double price, double& size, int& decimals) const;

    records::TModDelRequest* FRequest = nullptr;
    TOrderForm* FTicket = nullptr;
    records::ReportEntry* FNode = nullptr;
    records::SymbolRecord* FOrderSymbol = nullptr;
    records::TQuoteSymbolRecord* FQuote = nullptr;
    char FFunction = 0;
    bool FTicketMode = false;
    std::uint8_t FSubMode = 0;
    std::int32_t FUnit = 1;
    std::int32_t FResult = 0;
    bool FPriceAllowed = false;
    std::unique_ptr<TEdit> FScratch;
    std::unique_ptr<TBookKeepInterface> FBookKeep;
};

extern "C" TForm* _FormModDelOrder;

// The body of CreateModDelOrderForm for the dialog: a fresh dialog with its own binding of the
// order data store, shown for the request.
std::int32_t RunModDelOrder(TComponent* owner, records::TModDelRequest* request, std::uint8_t mode);
