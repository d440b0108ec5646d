// TFormModDelEntrust: the small stay-on-top dialog "刪改單" that changes or deletes one working
// order of a report, chiefly one with a stop or touch part: a quantity cut ("改 量") or a price
// change with the time in force ("改 價"), or the confirmation of a delete. It writes the change
// into the caller's ticket and request and returns 1, or 2 when cancelled; an odd-lot price change
// becomes a delete whose re-entry at the new price is queued with the order data store.
#pragma once

#include "platform/ui/form.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class QTimer;
class TBitBtn;
class TBookKeepInterface;
class TComboBox;
class TEdit;
class TLabel;
class TOrderForm;
class TPanel;
class TRadioButton;
class TSpeedButton;
class TTongueBoxInterface;

namespace records {
struct ReportEntry;
struct SymbolRecord;
struct TModDelRequest;
struct TQuoteSymbolRecord;
} // namespace records

class TFormModDelEntrust : public TForm {
public:
    static constexpr int FocusInterval = 500;

    explicit TFormModDelEntrust(TComponent* owner);
    ~TFormModDelEntrust() override;

    // 1 when the ticket and request were filled, 2 when cancelled; 2 at once without a report
    // node, with a non-zero mode, or for a foreign-futures ticket.
    std::int32_t Execute(records::TModDelRequest* request, std::uint8_t mode);
    void LoadTexts();
    // The trimmed text equals the trimmed hint.
    static bool IsEditUnchanged(const TEdit* edit);

    bool PriceMode() const { return FPriceMode; }
    std::int32_t Remaining() const { return FRemaining; }

    TLabel* Label1 = nullptr; // title
    TLabel* Label3 = nullptr;
    TLabel* LabelCSEQ = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* LabelSno = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* LabelPrice = nullptr;
    TLabel* LabelPriceTo = nullptr;
    TEdit* EditPrice = nullptr;
    TEdit* EtDenominator = nullptr;
    TLabel* LabelDenominator = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TBitBtn* BtnMKT = nullptr;
    TBitBtn* btnScopeMKT = nullptr;
    TLabel* Label11 = nullptr;
    TLabel* LabelTrustTypeContent = nullptr;
    TComboBox* ComboBoxTrustType = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* LabelQty = nullptr;
    TLabel* Label8 = nullptr;
    TEdit* EditQty = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* LabelSQty = nullptr;
    TEdit* EditSQty = nullptr;
    TPanel* PanelChoice = nullptr;
    TRadioButton* ModQtyRBtn = nullptr;
    TRadioButton* ModPriceRBtn = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    QTimer* Timer1 = nullptr;

    void BitBtn1Click();
    void BitBtn2Click();
    void ModQtyRBtnClick();
    void ModPriceRBtnClick();
    void Timer1Timer();

private:
    void BuildControls();
    void FillFromReport();
    bool ApplyChange();
    void FormShortCut(WORD key, TShiftState shift, bool& handled);
    void EditPriceKeyDown(TEdit* edit, WORD& key);
    void MarketWord(const std::string& word);
    void Relayout();
    std::string Text(std::int32_t id, const std::string& fallback = std::string()) const;
    void Message(std::int32_t id);

    records::TModDelRequest* FRequest = nullptr;
    records::ReportEntry* FNode = nullptr;
    TOrderForm* FTicket = nullptr;
    records::SymbolRecord* FOrderSymbol = nullptr;
    records::TQuoteSymbolRecord* FQuote = nullptr;
    char FFunction = 0;
    std::int32_t FRemaining = 0;
    std::int32_t FUnit = 1;
    bool FPriceMode = false;
    bool FTrustRowShown = false;
    std::int32_t FTrustTag = -1;
    std::unique_ptr<TBookKeepInterface> FBookKeep;
    std::unique_ptr<TTongueBoxInterface> FLanguage;
};

extern "C" TForm* _FormModDelEntrust;

// The body of CreateModDelOrderForm for the dialog.
std::int32_t RunModDelEntrust(TComponent* owner, records::TModDelRequest* request, std::uint8_t mode);
