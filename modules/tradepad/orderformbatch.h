// TOrderFormBatch: the order window's batch add. The composed order, with the accounts it is meant
// for and the chosen batch letter, goes to BookKeep's message window, which hands it to the
// batch-order windows; the batch settings button; and the price words ("漲停", "平盤", "跌停") a
// batch order may carry on the stock tabs.
// Its members are in orderformbatch.cpp and, for the price words, orderformbatch_price.cpp.
#pragma once

#include <string>

class TComponent;
class TTAccountForm;

namespace records {
struct SymbolRecord;
}

class TOrderFormBatch {
public:
    explicit TOrderFormBatch(TTAccountForm& form) : form_(form) { }
    TOrderFormBatch(const TOrderFormBatch&) = delete;
    TOrderFormBatch& operator=(const TOrderFormBatch&) = delete;

    // Whether the batch settings button may show on the active tab (inside the order container).
    bool BatchOptionAllowed() const;
    void BtnBulkTicketClick(TComponent* sender);
    void BtnBatchAdvOptionClick(TComponent* sender);
    // False (after its message) when the price cannot go into a batch from the active tab.
    bool CheckBatchPrice(const std::string& price);
    // The price of a batch word for the symbol while its session trades; empty for none.
    void ResolvePriceKeyword(records::SymbolRecord* symbol, const std::string& text, std::string& out);

private:
    // A refusal (text number, caption 30713), unless an error box is open.
    void ShowBatchPriceMessage(int textNumber);

    TTAccountForm& form_;
};
