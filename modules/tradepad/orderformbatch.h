// TOrderFormBatch: the order window's batch add. The composed order, with the accounts it is meant
// for and the chosen batch letter, goes to BookKeep's message window, which hands it to the
// batch-order windows; the batch settings button; and the price words ("漲停", "平盤", "跌停") a
// batch order may carry on the stock tabs.
// Its members are in orderformbatch.cpp and, for the price words, orderformbatch_price.cpp.
#pragma once

#include "platform/core/wintypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TComponent;
class COrderCfgTypeCover;
class TBitBtn;
class TBookKeepInterface;
class TComboBox;
class TForm;
class TOptionTab;
class TOrderForm;
class TPageControles;

namespace orderpanels {
class TStockTab;
} // namespace orderpanels

namespace records {
struct SymbolRecord;
}

// What batch add reaches of its form, under the form's own names. The controls and the data are
// the form's members, read when used (the form makes its controls after batch add); the account
// list and the order road are function objects.
struct TOrderFormBatchLinks {
    TForm* Window = nullptr; // the form: its handle, its owner, the set-up window's reference
    std::unique_ptr<COrderCfgTypeCover>& CfgCover;
    std::unique_ptr<TBookKeepInterface>& BookKeepLink;
    std::function<void()> EnsureBookKeep;
    std::function<std::string(std::int32_t number)> LanguageText;
    std::function<int(const std::string& text, const std::string& caption, UINT flags, bool quiet)> ShowOrderBox;
    std::function<int()> ActivePageNumber;
    const std::int32_t& ChildStatus;
    std::function<bool(TOrderForm* ticket, bool composeOnly)> OrderExecute; // the order road
    bool (*ShowOrderSetupWindow)(TComponent* owner, TComponent* referenceForm, void* context, BYTE flag) = nullptr;
    const HMODULE& SetupDialogLibrary;
    bool& PasswordConfirmed;
    // The accounts of the log-in an order goes to (the account component's list).
    std::function<const std::vector<void*>&()> OrderAccounts;
    // The stock and option tabs, and the emerging tab's symbol box given the focus.
    const std::unique_ptr<orderpanels::TStockTab>& FStockTab;
    const std::unique_ptr<TOptionTab>& FOptionTab;
    std::function<void()> FocusEmergingSymbol;

    TBitBtn* const& BtnOrder;
    TComboBox* const& ComboBox1;
    TComboBox* const& ComboBox2;
    TComboBox* const& ComboBox3;
    TComboBox* const& ComboBoxPacket;
    TPageControles* const& PageControl1;
};

class TOrderFormBatch {
public:
    explicit TOrderFormBatch(TOrderFormBatchLinks links) : form_(std::move(links)) { }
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

    TOrderFormBatchLinks form_;
};
