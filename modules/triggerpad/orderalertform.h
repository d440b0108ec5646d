// TOrderAlertForm: TriggerPad's window for defining one alert order (form object OrderAlertForm),
// a variant of the order form with the same product tabs, panels and control names. It is shown
// modally for one request, hands the defined order back through the request's callback when it
// closes, and sends nothing. Its members are spread over sources named for their groups:
//   orderalertform.cpp            construction, creation, the request, close and release
//   orderalertform_controls.cpp   the control table, built by the form builder
//   orderalertform_layout.cpp     the one-time set-up (InitLayout) and its code tables
//   alertinput_*.cpp              the keys and the window procedure (triggerpad::TAlertInput)
//   alertaccounts*.cpp            the accounts (triggerpad::TAlertAccounts): the account strip,
//                                 the account lists, the order link's notices, the tabs an account
//                                 trades, the account search, futures kinds
//   orderalertform_checks.cpp     the order messages and the side and quantity checks
//   alertprices*.cpp              the price words, the price pick-up, the default prices and the
//                                 amount check (triggerpad::TAlertPrices)
//   orderalertform_lists.cpp      the product, month and strike lists
//   alertsymbols*.cpp             symbol resolution and a quote symbol applied to the panel of its
//                                 market (triggerpad::TAlertSymbols)
//   orderalertform_compose.cpp    the order of the active tab by the shared tabs, OK and the
//                                 risk-consent gate
//   orderalertform_requestorder.cpp the request's prepared order on the product panels
//   alertmessages.cpp             linked windows' messages, owner caption, tab moves, layout B
//                                 (triggerpad::TAlertMessages)
//   alerthints*.cpp               the stock hint lines, the risk prompt, the colour hooks of the side
//                                 buttons and the colour table (triggerpad::TAlertHints)
//   orderalertform_tabs.cpp       the product tabs, their panels and defaults, the window links
//   alertsides.cpp                the sides and colours (triggerpad::TAlertSides)
//   alertoptionpanel.cpp          the option tab (the shared TOptionTab) over this form, and the
//                                 option strategies of other windows
//   orderalertform_pending.cpp    the panels' handlers whose work is still to come
//   orderalertform_clear.cpp      the clear button: the active tab's items the order set-up names
//   orderalertform_container.cpp  the order requests of a container that embeds the form
#pragma once

#include "common/contracts/linkmessages.h"
#include "common/contracts/triggerorder.h"
#include "common/records/optpolicy.h"
#include "common/records/orderrecords.h"
#include "common/records/recordtypes.h"
#include "mdichild/mdichild.h"
#include "modules/tradepad/shared/clearbutton.h"
#include "modules/tradepad/shared/complexpanel.h"
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/orderwindowlinks.h"
#include "modules/tradepad/shared/quantitycaps.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/tabpages.h"
#include "platform/ui/mousebutton.h"
#include "platform/ui/colors.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace records {
struct AccountPairRecord;
struct AccountRecord;
struct ExchangeInfoRecord;
struct ProductRecord;
struct RiskHintRecord;
struct SymbolRecord;
struct TOrderInfoRecord;
struct TQuoteSymbolRecord;
} // namespace records

class CBITBTNCOLORHOOK;
class COrderCfgTypeCover;
class COrderLayoutCover;
class COrderSetupCfgCover;
class TBitBtn;
class TBookKeepInterface;
class TComboBox;
class TEdit;
class TLabel;
class TOptionTab;
class TOrdSym;
namespace orderpanels {
class TProductLists;
} // namespace orderpanels
class TOrderForm;
class TOrderConfigInterface;
class TPageControles;
class TPanel;
class TRadioButton;
class TRCOption;
class TSpeedButton;
class TSyncCtrl;
class TCustomTabSheetes;
class TTabSheetes;
class TTicketKitInterface;
class TUpDown;
class QColor;
class QPainter;
class QRect;
class QTimer;
struct TWMKey;

namespace triggerpad {
class TAlertAccounts;
class TAlertHints;
class TAlertInput;
class TAlertMessages;
class TAlertSymbols;
class TAlertPrices;
class TAlertSides;
} // namespace triggerpad

namespace ordersync {
class TWindowSync;
} // namespace ordersync

class TFuturesTab;

class TOrderAlertForm : public TMDIChild, public orderpanels::TOrderWindowLinks {
public:
    explicit TOrderAlertForm(TComponent* owner);
    ~TOrderAlertForm() override;

    // Takes one request of PreOrderExecute: keeps the callback, the symbol record, copies of the
    // header and the order, the owner value and the owner when it is a form; selects the header's
    // account and centres the form. A null symbol record closes the form. Answers ModalResult.
    int LoadAlertRequest(TComponent* owner, records::TQuoteSymbolRecord* symbol, std::intptr_t ownerValue,
                         records::TriggerOrderRequest* request);

    // True once the close handler has handed the result to the callback: the form is on its way
    // out and takes no further request or close.
    bool Closing() const { return closing_; }

    // Controls (every control is created by the form, owned by it and found by its name).
    TPanel* PanelTop = nullptr;
    TPanel* PanelAccountGroup = nullptr;
    TPanel* PanelOrder = nullptr;
    TPanel* Panel5 = nullptr;
    TPanel* Panel3 = nullptr;
    TPanel* PanelStock = nullptr;
    TPanel* PanelFutureA = nullptr;
    TPanel* PanelFutureB = nullptr;
    TPanel* PanelOption = nullptr;
    TPanel* PanelOptComplex = nullptr;
    TPanel* PanelComplex = nullptr;
    TPanel* PanelIntFut = nullptr;
    TPanel* PanelButton = nullptr;
    TPanel* StopLostBefPanel = nullptr;
    TRadioButton* RadioButton1 = nullptr;
    TRadioButton* RadioButton2 = nullptr;
    TRadioButton* RadioButtonSimple = nullptr;
    TRadioButton* RadioButtonComplex = nullptr;
    TRadioButton* RadioButton9 = nullptr;
    TRadioButton* RadioButton10 = nullptr;
    TLabel* LabelNotice1 = nullptr;
    TLabel* LabelNotice2 = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label19 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label17 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* LabelReferencePrice = nullptr;
    TLabel* LabelRiskControlA = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label22 = nullptr;
    TLabel* Label21 = nullptr;
    TLabel* Label16 = nullptr;
    TLabel* Label171 = nullptr;
    TLabel* Label18 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label10 = nullptr;
    TLabel* Label11 = nullptr;
    TLabel* Label12 = nullptr;
    TLabel* Label13 = nullptr;
    TLabel* Label15 = nullptr;
    TLabel* LabelDenominator1 = nullptr;
    TLabel* LabelDenominator2 = nullptr;
    TLabel* LabelDisabledOrder = nullptr;
    TLabel* LabelRiskControlB = nullptr;
    TComboBox* ComboBoxLeader = nullptr;
    TComboBox* ComboBoxGroup = nullptr;
    TComboBox* ComboBoxAccount = nullptr;
    TComboBox* ComboBox002 = nullptr;
    TComboBox* ComboBox003 = nullptr;
    TComboBox* ComboBox004 = nullptr;
    TComboBox* ComboBox005 = nullptr;
    TComboBox* ComboBox105 = nullptr;
    TComboBox* ComboBox102 = nullptr;
    TComboBox* ComboBox104A = nullptr;
    TComboBox* ComboBox101A = nullptr;
    TComboBox* ComboBox105B = nullptr;
    TComboBox* ComboBox107B = nullptr;
    TComboBox* ComboBox102B = nullptr;
    TComboBox* ComboBox103 = nullptr;
    TComboBox* ComboBox104B = nullptr;
    TComboBox* ComboBox101B = nullptr;
    TComboBox* ComboBox201 = nullptr;
    TComboBox* ComboBox200 = nullptr;
    TComboBox* ComboBox212 = nullptr;
    TComboBox* ComboBox213 = nullptr;
    TComboBox* ComboBox202 = nullptr;
    TComboBox* ComboBox203 = nullptr;
    TComboBox* ComboBox501 = nullptr;
    TComboBox* ComboBox504 = nullptr;
    TComboBox* ComboBox599 = nullptr;
    TComboBox* ComboBox503 = nullptr;
    TComboBox* ComboBox502 = nullptr;
    TComboBox* ComboBox500 = nullptr;
    TComboBox* ComboBox511 = nullptr;
    TComboBox* ComboBox512 = nullptr;
    TComboBox* ComboBox513 = nullptr;
    TComboBox* ComboBox514 = nullptr;
    TComboBox* ComboBox521 = nullptr;
    TComboBox* ComboBox522 = nullptr;
    TComboBox* ComboBox523 = nullptr;
    TComboBox* ComboBox524 = nullptr;
    TComboBox* ComboBox300 = nullptr;
    TComboBox* ComboBox302 = nullptr;
    TComboBox* ComboBox303 = nullptr;
    TComboBox* ComboBox306 = nullptr;
    TComboBox* ComboBox304 = nullptr;
    TComboBox* ComboBox305 = nullptr;
    TPageControles* PageControl1 = nullptr;
    TTabSheetes* TabSheet1 = nullptr;
    TTabSheetes* TabSheet5 = nullptr;
    TTabSheetes* TabSheet2 = nullptr;
    TTabSheetes* TabSheet3 = nullptr;
    TTabSheetes* TabSheet4 = nullptr;
    TTabSheetes* TabSheet6 = nullptr;
    TTabSheetes* TabSheet7 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit001 = nullptr;
    TEdit* Edit002 = nullptr;
    TEdit* Edit101A = nullptr;
    TEdit* Edit102A = nullptr;
    TEdit* Edit101B = nullptr;
    TEdit* Edit102B = nullptr;
    TEdit* Edit201 = nullptr;
    TEdit* Edit202 = nullptr;
    TEdit* Edit501 = nullptr;
    TEdit* Edit502 = nullptr;
    TEdit* Edit301 = nullptr;
    TEdit* Edit303 = nullptr;
    TEdit* Edit304 = nullptr;
    TEdit* Edit305 = nullptr;
    TEdit* Edit306 = nullptr;
    TBitBtn* KVSpeedButton3 = nullptr;
    TBitBtn* KVSpeedButton4 = nullptr;
    TBitBtn* KVSpeedButton7A = nullptr;
    TBitBtn* KVSpeedButton8A = nullptr;
    TBitBtn* KVSpeedButton7B = nullptr;
    TBitBtn* KVSpeedButton8B = nullptr;
    TBitBtn* SpeedButton16 = nullptr;
    TBitBtn* SpeedButton17 = nullptr;
    TBitBtn* SpeedButton18 = nullptr;
    TBitBtn* SpeedButton19 = nullptr;
    TBitBtn* BtnOrder = nullptr;
    TBitBtn* BtnClear = nullptr;
    TBitBtn* BtnMarket = nullptr;
    TBitBtn* BtnMktToLmt = nullptr;
    TSpeedButton* KVSpeedButton10 = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TSpeedButton* SpeedButton4 = nullptr;
    TSpeedButton* SpeedButton5 = nullptr;
    TSpeedButton* SpeedButton6 = nullptr;
    TSpeedButton* SpeedButton7 = nullptr;
    TSpeedButton* KVSpeedButton9 = nullptr;
    TSpeedButton* SBtnRefPriceFA = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TSpeedButton* SBtnRefPriceFB = nullptr;
    TSpeedButton* KVSpeedButton20 = nullptr;
    TSpeedButton* SBtnRefPriceO = nullptr;
    TSpeedButton* SpeedButton3 = nullptr;
    TSpeedButton* KVSpeedButton15 = nullptr;
    TSpeedButton* SBtnRefPriceI301 = nullptr;
    TSpeedButton* SBtnRefPriceI302 = nullptr;
    TUpDown* UpDown001 = nullptr;
    TUpDown* UpDown101A = nullptr;
    TUpDown* UpDown101B = nullptr;
    TUpDown* UpDown201 = nullptr;
    TUpDown* UpDown501 = nullptr;
    TUpDown* UpDown301 = nullptr;
    QTimer* Timer1 = nullptr;

    // The active futures layout's controls (FutPanelShowMode: 1 or 2 layout B, else A).
    TPanel* FutPanel = nullptr;
    TComboBox* FutPositionCombo = nullptr;
    TComboBox* FutConditionCombo = nullptr;
    TEdit* FutQtyEdit = nullptr;
    TEdit* FutPriceEdit = nullptr;
    TUpDown* FutUpDown = nullptr;
    TSpeedButton* FutRefPriceButton = nullptr;
    TBitBtn* FutBuyButton = nullptr;
    TBitBtn* FutSellButton = nullptr;

    // The request copy.
    records::TTriggerOrderCallback Callback = nullptr;
    records::TQuoteSymbolRecord* RequestSymbol = nullptr;
    records::AccountHeader Header{};
    records::TOrderRecord Order{};
    TForm* OwnerForm = nullptr;
    std::intptr_t OwnerValue = 0;
    // The dialog result handed to the callback (1 defined, 2 cancelled).
    std::int32_t AlertResult = records::TriggerOrderRemoved;

    // Bindings and configuration.
    std::unique_ptr<TSyncCtrl> SyncCtrl;
    // The symbol record and the account notice to linked windows (SymbolChanged, BroadcastSymbolSync).
    std::unique_ptr<ordersync::TWindowSync> FWindowSync;
    // Owns the run-time objects the set-up makes.
    std::unique_ptr<TComponent> RunTimeOwner;

    // The exchange record the current exchange information was built from.
    void* CurrentExchange = nullptr;

    // Symbol holders and lists of the panels.
    std::unique_ptr<TOrdSym> OrdSym;
    std::unique_ptr<TOrdSym> SetupOrdSym;
    TComboBox* SpareCombo = nullptr;

    // Mode: the MDI status (4 embedded in a container) and the not-embedded flag.
    std::int32_t ChildStatus = 0;
    bool NotEmbedded = true;

    // Set-up values read from the order data store (ReadSetupValues).
    struct TAlertSetupFlags {
        bool AcceptLinkedSymbols = false;
        bool ReverseSide = false;
        bool FirstContract = false;
    } SetupFlags;
    TLabel* HintLabel = nullptr;

    // The product and session chosen (each tab keeps its side, orderpanels::TProductTab).
    int ProductChoice = -1;
    int SessionChoice = -1;

    // Creation, release and request.
    void MDIChildCreate();
    void MDIChildDestroy();
    void MDIChildShow();
    void MDIChildClose(TCloseAction& action);
    void MDIChildMouseWheel(bool& handled);
    void MDIChildHandleChanged(TComponent* sender, HWND oldHandle, HWND newHandle);
    void ReleaseResources();

    // Set-up and colours.
    void InitLayout();
    void ReadSetupValues();
    void ApplyQuantityLimits();
    void PlaceClearButton();
    void PlaceAccountCombo();
    void ChooseFuturesLayout();

    // Small handlers.
    void RadioButton2MouseDown();

    // Order messages and the side and quantity checks before an order is composed. Each check
    // writes its result text into out and answers whether the order may go on.
    // True when another order message is showing (nothing shown); else shows the box, false.
    bool ShowOrderMessage(const std::string& text, const std::string& caption);
    bool SideCode(int side, std::string& out);
    bool OptionSideCode(int side, std::string& out);
    // The stock tab's quantity within the order set-up's limit of its session, refused with this
    // form's message; out the quantity the order carries.
    bool CheckStockQuantity(std::string& out);
    bool CheckContractQuantity(TEdit* quantity, char market, std::string& out);

    // Symbol resolution and a quote symbol applied to the panels (alertsymbols.h).
    std::unique_ptr<triggerpad::TAlertSymbols> FSymbols;
    // A top-most box owned by the form's window; the button chosen.
    int FormBox(const std::string& text, const std::string& caption, UINT flags);

    // OK's ticket (orderalertform_compose.cpp): the order of panel kind (0 stock, 2 futures,
    // 3 options, 4 foreign futures, 6 odd lot; ComposeTabOrder) into ticket, the account copied
    // into Header. False after a refusal (its message shown) or when the order data store could
    // not fill the ticket.
    bool ComposeOrder(int kind, TOrderForm* ticket, records::AccountPairRecord* pair, records::AccountRecord* account);
    // The order of the tab of kind for the pair and its order account, composed by the order
    // form's shared tabs under this form's style; none after a refusal (its message shown).
    std::optional<records::TOrderInfoRecord> ComposeTabOrder(int kind, records::AccountPairRecord* pair,
                                                             records::AccountRecord* account);
    // What the shared tabs ask of this form while they compose for account (null: none).
    std::unique_ptr<orderpanels::TComposeWindow> MakeComposeWindow(records::AccountRecord* account);
    // The prices: their words, pick-up, default prices and the amount check (alertprices*.cpp),
    // whose handlers the control table binds to it.
    std::unique_ptr<triggerpad::TAlertPrices> FPrices;
    // The stock tab over the control table's stock controls, made with them: the order form's tab
    // under this form's style (orderalertform_controls.cpp), its handlers the control table binds
    // to it.
    std::unique_ptr<orderpanels::TStockTab> FStockPanel;
    std::unique_ptr<orderpanels::TStockTab> MakeStockTab();
    // Product lists (orderalertform_lists.cpp); the month and strike lists are the shared ones over
    // this form's contract sources, the option month's change bound to them.
    std::unique_ptr<orderpanels::TProductLists> FProductLists;
    std::unique_ptr<orderpanels::TProductLists> MakeProductLists();
    void FillComplexOptionProducts();
    // changed (else the combo's OnChange) runs after the list is filled.
    void FillProducts(TComboBox* combo, TComboBox* group, void (TOrderAlertForm::*changed)(TComponent*));
    // The first month that is no weekly one (the last when all are), with the combo's change
    // handler; nothing for a hidden or empty combo.
    void SelectDefaultMonth(TComboBox* combo);
    // True when the selected account may not define alert orders (no signed risk consent).
    bool NeedsRiskConsent();
    void ShowRiskConsentBlock();
    // The active product tab's colour; the others take the button face.
    static constexpr TColor ActiveTabColor = 0x8C8C8C;
    // The account pair of the activated account (ComboBoxAccount's Tag), else the selected item's.
    records::AccountPairRecord* SelectedPair() const;
    // The order account of a pair: its own record, else the order link's account of its key.
    records::AccountRecord* PairAccount(records::AccountPairRecord* pair) const;

    // Services of the panels whose work comes with later groups: each is called where the
    // window's rules call it and answers as an empty panel would.
    void ApplyRequestOrder(records::TQuoteSymbolRecord* symbol);
    void RefreshTab(int page);
    void BroadcastSymbol();
    void ApplyContainerOrder(const void* data, std::int32_t size);
    void ReloadProductLists();
    void RebuildExchangeInfo();
    void FillOptionProducts();

    // The option tab with its complex part (alertoptionpanel.cpp), whose handlers the control
    // table binds to it. Its complex panel and leg lists are made on creation (their handlers do
    // nothing while there are none), null while they are not made.
    std::unique_ptr<TOptionTab> FOptionPanel;
    orderpanels::TComplexOptionPanel* ComplexPanel() const;
    orderpanels::TFirstItemLegLists* ComplexLegLists() const;
    // The foreign futures tab (the shared one) and the futures tab (the order windows'
    // shared one), whose handlers the control table binds to them.
    std::unique_ptr<orderpanels::TForeignFuturesTab> FForeignFuturesTab;
    std::unique_ptr<TFuturesTab> FFuturesPanel;
    // The per-order caps of the futures and option quantities (their edits' change handlers).
    std::unique_ptr<orderpanels::TQuantityCaps> QuantityCaps;
    // The sides and colours of every tab and the side and price of other windows (alertsides.cpp).
    std::unique_ptr<triggerpad::TAlertSides> FSides;

    // The panels' handlers whose work comes with later groups.
    // The clear button, shared with the order form; the table binds it (orderalertform_clear.cpp
    // makes its links).
    std::unique_ptr<orderpanels::TClearButton> FClearButton;
    orderpanels::TClearButtonLinks AlertFormClearLinks();
    void BtnOrderClick(TComponent* sender);
    void PanelStockResize(TComponent* sender);

    // The keys, the short cuts and the window procedure (alertinput.h).
    std::unique_ptr<triggerpad::TAlertInput> FInput;
    // The focus on to the next control in the tab order (back with forward false).
    void NextControl(bool forward) { focusNextPrevChild(forward); }

    // The clear button: the set-up's bit set of the page's product family (0xFF for "all"); the
    // active tab clears its items (orderpanels::TProductTab::Clear).
    int ClearSetting(int page);
    // Selects item index (item 0 when out of range) and runs change (else the combo's OnChange);
    // an empty list gets an empty text.
    void SelectComboItem(TComboBox* combo, int index, void (TOrderAlertForm::*change)(TComponent*));
    void SelectNamedItem(TComboBox* combo, const std::string& text, void (TOrderAlertForm::*change)(TComponent*));
    // The middle item, without its change handler.
    void SelectMiddleStrike(TComboBox* strike);
    // The set-up's default quantity of the market letter: the up-down's position, and the edit's
    // text unless it is 0.
    void PutDefaultQuantity(char market, TEdit* edit, TUpDown* upDown);
    // Set while cleared choices are applied again, so that their handlers keep the price.
    bool ClearingItems = false;
    // Once the button has been pressed (never reset): a stock symbol choice then keeps the price.
    bool ClearUsed = false;

    // Container requests (ApplyContainerOrder dispatches by the block's kind): a stock order by
    // its action code, a position to close and an option position, single or combined.
    void ApplyContainerStockOrder(std::int32_t code, records::SymbolRecord* symbol, const std::string& quantity);
    void ApplyContainerPosition(records::SymbolRecord* symbol, const std::string& quantity, std::uint8_t side);
    void ApplyContainerOptionPosition(const tagSyncOrderData& block);
    // Makes page active; a change shows its panel and its default quantities.
    void ActivatePage(int page);
    // Before a request's tab is activated: when the selected account may not trade on it, the
    // first account that may is selected and, embedded, the tabs shown are that account's.
    void SelectAccountForPage(int page);
    // The active tab grey, the remembered one (when another) back to the face colour.
    void PaintTabs(TCustomTabSheetes* remembered);

    // The request's order on the panels (orderalertform_requestorder.cpp).
    void ApplyRequestStockOrder(records::TQuoteSymbolRecord* symbol);
    void ApplyRequestFuturesOrder(records::TQuoteSymbolRecord* symbol);
    void ApplyRequestOptionOrder(records::TQuoteSymbolRecord* symbol);
    void ApplyRequestForeignOrder(records::TQuoteSymbolRecord* symbol);
    static std::string RequestPriceText(const std::string& text);
    // A market price code of the price-word table as its word (by the order's price type).
    bool MarketCodeToWord(const std::string& text, std::string& out) const;
    // The price edit takes the text, emptied when it holds "--".
    void ShowRequestPrice(TEdit* edit, const std::string& text, bool trim);
    std::string FormattedRequestPrice(records::SymbolRecord* orderSymbol);
    // The order symbol of a quote symbol: the one resolved in holder's Tag, else the order link's.
    records::SymbolRecord* RequestOrderSymbol(records::TQuoteSymbolRecord* symbol, TComboBox* holder);
    // A foreign price text ("0" when empty) as whole and fraction parts, or a price word; false
    // when it is neither a number nor a market code.
    bool SplitRequestPrice(const std::string& text, records::SymbolRecord* orderSymbol, std::string& whole,
                           std::string& fraction);

    // The account strip, the account lists and the tabs an account trades (alertaccounts.h).
    std::unique_ptr<triggerpad::TAlertAccounts> FAccounts;

    // Messages with other windows, tab moves and the futures layout B lists (alertmessages.h);
    // the stock hint lines, the risk prompt and the colours (alerthints.h).
    std::unique_ptr<triggerpad::TAlertMessages> FMessages;
    std::unique_ptr<triggerpad::TAlertHints> FHints;

    // Product tabs and window links (orderalertform_tabs.cpp) and the application of a quote
    // symbol (alertsymbols.h).
    // The tab change, the panel of the active tab and its exchange, shared with the order form;
    // the table binds its change handler.
    std::unique_ptr<orderpanels::TTabPages> FTabPages;
    orderpanels::TTabPagesLinks AlertFormTabPagesLinks();
    // Default quantities of every panel; full: also the session lists, the focus and, once per
    // form, the first entries of the lists (the mark is PageControl1's Tag).
    void ApplyTabDefaults(bool full);
    // The code of the selected item's row (a 62-byte choice row), empty without one.
    static std::string SelectedRowCode(const TComboBox* combo);
    // The code of the selected session row of ComboBox002 (0 without one).
    char StockSessionCode() const;
    // The market letter of the active tab ('C' 'F' 'L' 'D' 'T' 'O' 'S', 0 for none).
    char ActiveMarketLetter() const;
    records::ExchangeInfoRecord* GetExchangeInfo(char letter, records::SymbolRecord* symbol);
    void BroadcastTabChange();
    void BroadcastAccountSync(bool afterSymbolChange);
    // The input panel shown last (none at first).
    TPanel* CurrentPanel = nullptr;

    // Which window messages and handlers ran, for the window's own checks.
    int CallbackCalls() const { return callbackCalls_; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateControls();

    // The tabs' symbol-list buttons (the control table binds them).
    std::unique_ptr<orderpanels::TSymbolPickers> FSymbolPickers;

    bool closing_ = false;
    int callbackCalls_ = 0;
};

// The current alert-order form, null while none exists (exported as _OrderAlertForm).
extern "C" __attribute__((visibility("default"))) TOrderAlertForm* OrderAlertForm __asm__("_OrderAlertForm");
