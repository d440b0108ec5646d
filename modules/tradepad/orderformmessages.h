// TOrderFormMessages: the order form's window procedure. The notices BookKeep relays (reference
// data, accounts, exchanges, the order link), the set-up notices of the order configuration
// dialog, the messages of linked windows (handed to TOrderFormLinks) and of a hosting container.
#pragma once

#include "platform/core/wintypes.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

class COrderCfgTypeCover;
class COrderSetupCfgCover;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TOrderFormAccounts;
class TOrderFormBatch;
class TOrderFormKeys;
class TOrderFormLinks;
class TOrderFormSync;
class TOrderFormTexts;
class TOrderProductLists;
class TOrderSideButtons;
class TOrderSymbolResolver;
class TPageControles;
class TQuantityEdits;
class TScaleOrderBar;
class TSpeedButton;
namespace orderpanels {
class TStockTab;
} // namespace orderpanels

namespace orderpanels {
class TForeignFuturesTab;
} // namespace orderpanels

// What the window procedure reaches of its form, under the form's own names. The controls and the
// data are the form's members, read when used (the form makes its controls after the messages);
// the form's components are below it.
struct TOrderFormMessageLinks {
    std::unique_ptr<COrderCfgTypeCover>& CfgCover;
    std::unique_ptr<COrderSetupCfgCover>& SetupCover;
    const std::int32_t& ChildStatus;
    // The base window procedure, for what the messages leave.
    std::function<LRESULT(UINT msg, WPARAM wParam, LPARAM lParam)> DefaultWndProc;
    std::function<void()> ReadOrderSetup;
    std::function<void(bool full)> ApplyPanelDefaults;
    std::function<bool()> BatchChipOn;
    bool& PasswordConfirmed;
    const std::unique_ptr<TOrderFormAccounts>& FAccounts;
    const std::unique_ptr<TOrderFormBatch>& FBatch;
    const std::unique_ptr<orderpanels::TForeignFuturesTab>& FForeignFuturesTab;
    const std::unique_ptr<TOrderFormKeys>& FKeys;
    const std::unique_ptr<TOrderFormLinks>& FLinks;
    const std::unique_ptr<TOrderProductLists>& FProductLists;
    const std::unique_ptr<TQuantityEdits>& FQuantities;
    const std::unique_ptr<TScaleOrderBar>& FScaleOrderBar;
    const std::unique_ptr<TOrderSideButtons>& FSideButtons;
    const std::unique_ptr<orderpanels::TStockTab>& FStockTab;
    const std::unique_ptr<TOrderSymbolResolver>& FSymbolResolver;
    const std::unique_ptr<TOrderFormSync>& FSync;
    const std::unique_ptr<TOrderFormTexts>& FTexts;

    TSpeedButton* const& BtnBatchAdvOption;
    TBitBtn* const& BtnBulkTicket;
    TBitBtn* const& BtnClear;
    TBitBtn* const& BtnOrder;
    TBitBtn* const& BtnOrderFast;
    TBitBtn* const& BtnRefresh;
    TCheckBox* const& CheckBoxCond;
    TComboBox* const& ComboBox002;
    TComboBox* const& ComboBox004;
    TComboBox* const& ComboBox1;
    TComboBox* const& ComboBox2;
    TComboBox* const& ComboBoxPacket;
    TPageControles* const& PageControl1;
    TComboBox* const& cbbName1;
};

class TOrderFormMessages {
public:
    explicit TOrderFormMessages(TOrderFormMessageLinks links) : form_(std::move(links)) { }
    TOrderFormMessages(const TOrderFormMessages&) = delete;
    TOrderFormMessages& operator=(const TOrderFormMessages&) = delete;

    // The form's own message that carries a scale notice to the GUI thread (wParam the kind).
    static constexpr UINT ScaleNoticeMessage = 0x0400 + 73; // WM_USER + 73

    // What the form's WndProc does: a message not handled here goes to the base's.
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    void HandleOrderDataNotice(WPARAM wParam, LPARAM lParam);
    void HandleReferenceNotice(WPARAM wParam, LPARAM lParam);
    void HandleQuoteNotice(WPARAM wParam, LPARAM lParam);
    void HandleSetupNotice(WPARAM wParam, LPARAM lParam);
    void LogoutSelectedAccount();

    TOrderFormMessageLinks form_;
};
