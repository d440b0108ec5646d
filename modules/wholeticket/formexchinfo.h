// TFormExchInfo: the dialog "交易類別資訊" that lists the order link's exchange-information
// records, one row each: name, trading status (a button that shows the whole text), trade date,
// price check, symbol note, market numbers and session times, the row coloured by the trading
// state. The records belong to the order link; the dialog keeps only the list it was given.
#pragma once

#include "platform/ui/colors.h"
#include "platform/ui/form.h"

#include <vector>

class TAdvStringGrid;
class TBitBtn;
namespace records {
struct ExchangeInfoRecord;
} // namespace records

class TFormExchInfo : public TForm {
public:
    // The refresh of one record's rows (lParam the record).
    static constexpr UINT RefreshRecordMessage = 0x8001;

    explicit TFormExchInfo(TComponent* owner);
    ~TFormExchInfo() override;

    TAdvStringGrid* AdvStringGrid1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;

    // Keeps the list, fills the grid and shows the dialog.
    void ShowWithList(const std::vector<records::ExchangeInfoRecord*>& records);
    void FillGrid();
    void FillRow(int row);

    void BitBtn1Click(TComponent* sender);
    void AdvStringGrid1ButtonClick(TAdvStringGrid* sender, int col, int row);

    // The row colour of a trading-session state: 1 lime, 3 yellow, 9 8421631, any other white.
    static TColor StateColor(int state);

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    records::ExchangeInfoRecord* RowRecord(int row) const;
    // The columns to their texts, the status column to its widest button.
    void AutoSizeColumns();

    std::vector<records::ExchangeInfoRecord*> records_;
};

// The module's one dialog (exported as _FormExchInfo), cleared when it goes.
extern "C" TFormExchInfo* _FormExchInfo;
