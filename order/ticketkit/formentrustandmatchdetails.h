// TFormEntrustAndMatchDetails: the modal window "委託/成交明細" that shows one order of the order
// data store in full: its account, sheet and order numbers and symbol; every request with its
// status, side, time in force, price, quantities, source and times; the pending or failed
// requests with the server's message; and every fill. It only reads the order; it closes on Esc,
// on its close button or when another window is activated, and frees itself when closed.
#pragma once

#include "platform/ui/form.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TAdvColumnGrid;
class TAdvStringGrid;
class TBitBtn;
class TBookKeepInterface;
class TLabel;
class TPanel;
class TTongueBoxInterface;

namespace records {
struct EntrustRecord;
struct ReportEntry;
} // namespace records

class TFormEntrustAndMatchDetails : public TForm {
public:
    explicit TFormEntrustAndMatchDetails(TComponent* owner);
    ~TFormEntrustAndMatchDetails() override;

    // Fills the window for the report node (null: an empty window), shows it modally and
    // answers 1 once it has closed.
    std::int32_t ShowReport(records::ReportEntry* node);
    // Reloads the language texts (also on a language change).
    void LoadTexts();

    // The share of the client height below the top panel that the fill part takes.
    double SplitRatio() const { return FRatio; }

    TPanel* Panel1 = nullptr;
    TLabel* LabelSheetCaption = nullptr;
    TLabel* LabelSheet = nullptr;
    TLabel* LabelOrdNumCaption = nullptr;
    TLabel* LabelOrdNum = nullptr;
    TLabel* LabelActCaption = nullptr;
    TLabel* LabelAct = nullptr;
    TLabel* LabelSymbolCaption = nullptr;
    TLabel* LabelSymbol = nullptr;
    TLabel* LabelStatusCaption = nullptr;
    TLabel* LabelStatus = nullptr;
    TBitBtn* ButtonClose = nullptr;

    TPanel* PanelClient = nullptr;
    TPanel* PanelEntrustTitle = nullptr;
    TLabel* LabelEntrustTitle = nullptr;
    TLabel* LabelEntrustCount = nullptr;
    TAdvColumnGrid* AdvColumnGrid1 = nullptr;
    TPanel* PanelEntrustFoot = nullptr;
    TLabel* LabelKQty = nullptr;

    TPanel* PanelBottom = nullptr;
    TPanel* PanelMatchTitle = nullptr;
    TLabel* LabelMatchTitle = nullptr;
    TLabel* LabelMatchCount = nullptr;
    TAdvColumnGrid* AdvColumnGrid2 = nullptr;
    TPanel* PanelMatchFoot = nullptr;
    TLabel* LabelMQty = nullptr;

private:
    void BuildControls();
    void FormCreate();
    void FormDestroy();
    void FormShow();
    void FormResize();
    void FormKeyDown(WORD& key, TShiftState shift);
    void PrepareGrid(TAdvStringGrid* grid);
    std::string Text(std::int32_t id) const;
    std::string CountText(int count) const;

    void BuildHeaders();
    void FillDetails();
    bool IsDroppedPending(records::EntrustRecord* record) const;
    int AddRequestRows(records::EntrustRecord* record, int row);
    int AddPendingRow(records::EntrustRecord* record, int row);
    void FillMatchRows();
    // "caption<separator>value " of an order-list column, for the two quantity labels.
    std::string QuantityText(std::uint8_t column) const;
    std::string StatusText(records::EntrustRecord* record) const;
    std::string EntryTimeText(records::EntrustRecord* record) const;
    bool Unregister();

    records::ReportEntry* FNode = nullptr;
    std::vector<records::EntrustRecord*> FRequests;
    std::vector<records::EntrustRecord*> FPending;
    std::vector<records::EntrustRecord*> FFills;
    bool FNoTimeInForce = false;
    double FRatio = 0.5;
    std::unique_ptr<TBookKeepInterface> FBookKeep;
    std::unique_ptr<TTongueBoxInterface> FLanguage;
};

extern "C" TFormEntrustAndMatchDetails* _FormEntrustAndMatchDetails;
