// TOrderFormMessages: the order form's window procedure. The notices BookKeep relays (reference
// data, accounts, exchanges, the order link), the set-up notices of the order configuration
// dialog, the messages of linked windows (handed to TOrderFormLinks) and of a hosting container.
#pragma once

#include "platform/core/wintypes.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class COrderCfgTypeCover;
class COrderSetupCfgCover;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TComponent;
class TOrderFormSync;
class TOrderFormTexts;
class TPageControles;
class TScaleOrderBar;
class TSpeedButton;
namespace orderpanels {
class TStockTab;
} // namespace orderpanels

namespace orderpanels {
class TForeignFuturesTab;
} // namespace orderpanels
struct TOrderFormAccountChoice;
namespace records {
struct AccountRecord;
} // namespace records

// What the window procedure reaches of its form, under the form's own names. The controls and the
// data are the form's members, read when used (the form makes its controls after the messages);
// the form's components are below it, or function objects for those it may not include.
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
    const std::unique_ptr<orderpanels::TForeignFuturesTab>& FForeignFuturesTab;
    const std::unique_ptr<TScaleOrderBar>& FScaleOrderBar;
    const std::unique_ptr<orderpanels::TStockTab>& FStockTab;
    const std::unique_ptr<TOrderFormSync>& FSync;
    const std::unique_ptr<TOrderFormTexts>& FTexts;
    // The emerging tab's order symbol record (0 for none).
    std::function<std::intptr_t()> EmergingSymbolRecord;

    // The account component's: the group leaders listed, the notices of accounts, exchanges and
    // the order link, an account's item texts, a linked window's account choice, the combos.
    std::function<const std::vector<void*>&()> AccountLeaders;
    std::function<void(WPARAM wParam, LPARAM lParam)> OnAccountNotice;
    std::function<void(WPARAM wParam, LPARAM lParam)> OnExchangeNotice;
    std::function<void(WPARAM wParam, LPARAM lParam)> OnLinkNotice;
    std::function<void(records::AccountRecord* record)> RefreshAccountItemTexts;
    std::function<void(const TOrderFormAccountChoice* choice)> SelectAccountFromMessage;
    std::function<void(TComponent* sender)> ComboBox2Change;
    std::function<void(std::int32_t unused)> FillAccountCombos;
    // The linked windows' symbol message and link notice (the links component's notices).
    std::function<void(LPARAM lParam)> HandleSymbolMessage;
    std::function<void(LPARAM lParam)> HandleLinkNotice;
    // A quote window's symbol: the condition's when it waits for one (true), else the panel's.
    std::function<bool(void* record)> TakeConditionSymbol;
    std::function<void(void* record)> TakeQuoteSymbol;
    std::function<void()> RangeMarketOrder; // the keyboard's Ctrl+M on the foreign futures tab
    std::function<void()> RebuildProductLists;
    std::function<void(std::int32_t market)> RefreshMonthLists;
    std::function<void()> SetQuantityLimits;
    std::function<bool()> BatchOptionAllowed;
    std::function<void()> PlaceSideButtons;
    std::function<void()> LoadSideColors; // the side buttons' colours, read anew

    TSpeedButton* const& BtnBatchAdvOption;
    TBitBtn* const& BtnBulkTicket;
    TBitBtn* const& BtnClear;
    TBitBtn* const& BtnOrder;
    TBitBtn* const& BtnOrderFast;
    TBitBtn* const& BtnRefresh;
    TCheckBox* const& CheckBoxCond;
    TComboBox* const& ComboBox1;
    TComboBox* const& ComboBox2;
    TComboBox* const& ComboBoxPacket;
    TPageControles* const& PageControl1;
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
