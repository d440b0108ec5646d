// TTAccountForm: TradePad's order window (form object TAccountForm). The class is large, so its
// members are spread over sources named for their groups:
//   accountform.cpp                  the object, its data, its callbacks and the set-up launchers
//   accountform_controls.cpp         the control table, built by the form builder, and the handlers
//                                    bound by name
//   orderproductlists_tables.cpp     the code tables of the panels' item lists (TOrderProductLists)
//   accountform_layout.cpp           the one-time set-up (InitLayout) and the order set-up read
//   accountform_defaults.cpp         default quantities and the panels' default choices
//   orderproductlists.cpp            product, month and strike lists (TOrderProductLists)
//   accountform_lifecycle.cpp        creation and destruction
//   accountform_exports.cpp          the module frame's exports (built into the module only)
//   accountform_tabs.cpp             product tabs and their panels
//   ordersymbolresolver*.cpp         symbol resolving: the order symbol of a panel's entry, its
//                                    picker, the stock symbol box and the price table
//                                    (TOrderSymbolResolver)
//   foreignorderlists*.cpp           the foreign tabs' lists (TForeignOrderLists)
//   accountform_compose*.cpp         order composition: the order-information record of each tab
//                                    and the entry checks it runs
//   accountform_execute.cpp          the order button and the road to an order that leaves
//   accountform_panelservices.cpp    the panel services the order road and the notices call, and
//                                    what the complex and foreign option panels need of the form
//   accountform_links.cpp            the links each component reaches the form through: no
//                                    component includes this header
//   orderformlinks*.cpp              TOrderFormLinks: what the form takes from linked windows
//   orderformsync.cpp                TOrderFormSync: the window-sync records it sends them
//   orderformmessages.cpp            TOrderFormMessages: the window procedure
//   accountform_params.cpp           the saved state ([TRADECONTENTS]); each product tab writes its
//                                    own lines (orderpanels::TProductTab::WriteState)
//   orderformkeys*.cpp               TOrderFormKeys: hot keys, the form's key handlers, the wheel
//                                    and the panels' own keys
//   accountform_<group>.cpp          the handlers and refreshers of the panels' groups
//                                    (accountchoice)
// Components the form holds, whose handlers the control table binds: shared/stocktab, emergingtab,
// futurestab, shared/optiontab (the single option tab and both option panels' conditions), panelclear
// (the clears of the active panel) and conditionbar (the conditional-order bar); the complex
// option panel's handlers are bound to the panel itself. Also held: ordersidebuttons (the side
// buttons, their colours and hooks, the side cover, the caption notice to the host and the
// certificate set-up), orderformtexts (the language texts, the hint lines and the stock hints),
// quantityedits (the quantity edits, their defaults, limits, caps and picker) and scaleorderbar
// (the scale-order bar); and
//   orderformaccounts*.cpp           the account lists and combos, the account and link notices,
//                                    which product tabs an account shows (TOrderFormAccounts)
//   orderformmargin.cpp              the margin trial (TOrderFormMargin)
//   orderformbatch*.cpp              batch add and its price words (TOrderFormBatch)
//   orderformcombos.cpp              the product and condition combos' drawing, the market-price
//                                    rule and the selection reset (TOrderFormCombos)
// Every control is created by the form, owned by it and found by its name (FindComponent).
#pragma once

#include "common/forms/moduleroutines.h"
#include "common/records/optpolicy.h"
#include "common/records/recordtypes.h"
#include "mdichild/mdichild.h"
#include "modules/tradepad/coderow.h"
#include "modules/tradepad/ordersetupflags.h"
#include "modules/tradepad/syncdepthguard.h"
#include "modules/tradepad/foreigntabs.h"
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/producttab.h"
#include "modules/tradepad/shared/emergingpanel.h"
#include "modules/tradepad/shared/complexpanel.h"
#include "modules/tradepad/shared/foreignoptionpanel.h"
#include "modules/tradepad/shared/foreignpanel.h"
#include "modules/tradepad/shared/futurespanel.h"
#include "modules/tradepad/shared/optionpanel.h"
#include "modules/tradepad/shared/orderwindowlinks.h"
#include "modules/tradepad/shared/stockpanel.h"
#include "platform/ui/colors.h"
#include "platform/ui/mousebutton.h"

#include <QtCore/QString>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CBITBTNCOLORHOOK;
class FormatArg;
class COrderCfgTypeCover;
class COrderLayoutCover;
class COrderSetupCfgCover;
class QColor;
class QPainter;
class QRect;
class QResizeEvent;
class TBitBtn;
class TBookKeepInterface;
class TCheckBox;
class TColorButton;
class TComboBox;
class TEdit;
class TForeignOrderLists;
class TLabel;
class TNMHTTP;
class TOrdSym;
class TOrderForm;
class TOrderFormAccounts;
class TOrderFormBatch;
class TOrderFormCombos;
class TOrderFormKeys;
class TOrderFormLinks;
class TOrderFormMargin;
class TOrderFormMessages;
class TOrderFormSync;
class TOrderConfigInterface;
class TOrderProductLists;
class TOrderSymbolResolver;
class TOptionTab;
class TConditionBar;
class TPanelClear;
class TFuturesTab;
namespace orderpanels {
class TStockTab;
class TTabPages;
struct TTabPagesLinks;
struct TStockTabControls;
struct TStockTabLinks;
} // namespace orderpanels
class TEmergingTab;
class TCustomTabSheetes;
class TPageControles;
class TPanel;
class TRadioButton;
class TRcdSymInfo;
class TScaleTradeInterface;
class TScaleOrderBar;
class TOrderSideButtons;
class TOrderFormTexts;
class TQuantityEdits;
class TSpeedButton;
class TStream;
class TStrings;
class TSyncCtrl;
class TTabSheetes;
class TTicketKitInterface;
class TTongueBoxInterface;
class TUpDown;
struct TForeignOrderListLinks;
struct TOrderProductListLinks;
struct TOrderSymbolResolverLinks;
struct TOrderFormKeyLinks;
struct TOrderFormMessageLinks;
struct TOrderSideButtonLinks;
struct TOrderFormTextLinks;
struct TQuantityEditLinks;
struct TOrderFormAccountLinks;
struct TOrderFormBatchLinks;
struct TOrderFormMarginLinks;
struct TOptionTabLinks;
struct TConditionBarLinks;
struct TPanelClearLinks;
struct TFuturesTabLinks;
struct TEmergingTabLinks;
struct TOrderFormLinksForm;
struct TRCOption;
struct TStrategyTemplate;
struct TWMKey;

namespace records {
struct AccountPairRecord;
struct AccountRecord;
struct ExchangeInfoRecord;
struct TOrderLoginRecord;
struct TOrderInfoRecord;
struct TQuoteSymbolRecord;
struct ProductRecord;
struct SymbolRecord;
struct TConditionRecord;
struct TExchCateData;
} // namespace records

// Saved trade contents waiting to be applied (read from the view file by ImportParam). Every
// text keeps a terminating zero inside its field; a longer saved text is cut at a character
// boundary.
struct TPendingTradeContents {
    std::int32_t PageIndex = 0;
    char Account[260] = {};
    std::int16_t MainExchange = 0;
    std::int16_t SubExchange = 0;
    char Symbol[32] = {};
    std::int32_t Side = 0;
    std::int32_t Quantity = 0;
    char Price[20] = {};
    char OrderType = 0; // futures/foreign open-close, or option open-close
    char Condition = 0; // futures condition, or option/foreign order condition
    char StockTradeType = 0;
    char StockOpenClose = 0;
    char FutCombine = 0;
    std::int32_t OptionType = 0;
    char Symbol2[30] = {};
    std::uint8_t Regulator = 0;
    char OptCombine = 0;
    std::int32_t OptionStrategy = 0;
    std::int32_t Side2 = 0;
    std::int32_t StopType = 0;
    char StopPrice[20] = {};
    char PriceDenominator[20] = {};
    char StopPriceDenominator[20] = {};
};

// A quote value holds a value unless it is the no-value mark (NaN).
inline bool IsValidNumber(double value)
{
    return !std::isnan(value);
}

class TTAccountForm : public TMDIChild, public orderpanels::TOrderWindowLinks {
public:
    explicit TTAccountForm(TComponent* owner);
    ~TTAccountForm() override;

    // ---- published controls, as the control table names them ----
    TPanel* Panel4 = nullptr;
    TPanel* PanelOption = nullptr;
    TLabel* Label14 = nullptr;
    TSpeedButton* KVSpeedButton20 = nullptr;
    TLabel* Label16 = nullptr;
    TLabel* Label171 = nullptr;
    TSpeedButton* SBtnRefPriceO = nullptr;
    TLabel* Label18 = nullptr;
    TComboBox* ComboBox200 = nullptr;
    TComboBox* ComboBox212 = nullptr;
    TComboBox* ComboBox213 = nullptr;
    TUpDown* UpDown201 = nullptr;
    TEdit* Edit202 = nullptr;
    TComboBox* ComboBox203 = nullptr;
    TComboBox* ComboBox202 = nullptr;
    TEdit* Edit201 = nullptr;
    TBitBtn* SpeedButton16 = nullptr;
    TBitBtn* SpeedButton17 = nullptr;
    TBitBtn* SpeedButton18 = nullptr;
    TBitBtn* SpeedButton19 = nullptr;
    TComboBox* ComboBox299 = nullptr;
    TPanel* PanelIntFut = nullptr;
    TLabel* Label10 = nullptr;
    TLabel* Label13 = nullptr;
    TLabel* Label15 = nullptr;
    TSpeedButton* SBtnRefPriceI302 = nullptr;
    TLabel* Label11 = nullptr;
    TLabel* Label12 = nullptr;
    TSpeedButton* SBtnRefPriceI301 = nullptr;
    TSpeedButton* KVSpeedButton15 = nullptr;
    TLabel* LabelDenominator1 = nullptr;
    TLabel* LabelDenominator2 = nullptr;
    TComboBox* ComboBox302 = nullptr;
    TComboBox* ComboBox304 = nullptr;
    TComboBox* ComboBox305 = nullptr;
    TEdit* Edit304 = nullptr;
    TEdit* Edit301 = nullptr;
    TUpDown* UpDown301 = nullptr;
    TEdit* Edit303 = nullptr;
    TComboBox* ComboBox306 = nullptr;
    TComboBox* ComboBox303 = nullptr;
    TComboBox* ComboBox300 = nullptr;
    TRadioButton* RadioButton9 = nullptr;
    TRadioButton* RadioButton10 = nullptr;
    TEdit* Edit305 = nullptr;
    TEdit* Edit306 = nullptr;
    TPanel* PanelNtcStk = nullptr;
    TLabel* lblName1 = nullptr;
    TLabel* lblUnit1 = nullptr;
    TLabel* lbl3 = nullptr;
    TLabel* lblPrice1 = nullptr;
    TLabel* lblDollar1 = nullptr;
    TSpeedButton* SpeedButton4 = nullptr;
    TLabel* LabelReferencePrice2 = nullptr;
    TComboBox* cbbShare1 = nullptr;
    TComboBox* cbbBS1 = nullptr;
    TComboBox* cbbName1 = nullptr;
    TComboBox* cbbHolder1 = nullptr;
    TEdit* edtUnit1 = nullptr;
    TEdit* edtPrice1 = nullptr;
    TUpDown* udNtcQty = nullptr;
    TPanel* PanelFutureA = nullptr;
    TLabel* Label1 = nullptr;
    TSpeedButton* SBtnRefPriceFA = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TSpeedButton* KVSpeedButton9 = nullptr;
    TEdit* Edit102A = nullptr;
    TUpDown* UpDown101A = nullptr;
    TEdit* Edit101A = nullptr;
    TComboBox* ComboBox102 = nullptr;
    TComboBox* ComboBox104A = nullptr;
    TComboBox* ComboBox105 = nullptr;
    TComboBox* ComboBox101A = nullptr;
    TBitBtn* KVSpeedButton7A = nullptr;
    TBitBtn* KVSpeedButton8A = nullptr;
    TPanel* PanelOptComplex = nullptr;
    TLabel* Label5 = nullptr;
    TSpeedButton* SpeedButton3 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label8 = nullptr;
    TComboBox* ComboBox503 = nullptr;
    TEdit* Edit501 = nullptr;
    TEdit* Edit502 = nullptr;
    TUpDown* UpDown501 = nullptr;
    TComboBox* ComboBox501 = nullptr;
    TComboBox* ComboBox502 = nullptr;
    TComboBox* ComboBox504 = nullptr;
    TComboBox* ComboBox500 = nullptr;
    TPanel* PanelComplex = nullptr;
    TComboBox* ComboBox511 = nullptr;
    TComboBox* ComboBox512 = nullptr;
    TComboBox* ComboBox513 = nullptr;
    TComboBox* ComboBox514 = nullptr;
    TComboBox* ComboBox521 = nullptr;
    TComboBox* ComboBox522 = nullptr;
    TComboBox* ComboBox523 = nullptr;
    TComboBox* ComboBox524 = nullptr;
    TComboBox* ComboBox599 = nullptr;
    TPanel* PanelFutureB = nullptr;
    TLabel* Label21 = nullptr;
    TSpeedButton* SBtnRefPriceFB = nullptr;
    TLabel* Label22 = nullptr;
    TEdit* Edit102B = nullptr;
    TUpDown* UpDown101B = nullptr;
    TEdit* Edit101B = nullptr;
    TComboBox* ComboBox102B = nullptr;
    TComboBox* ComboBox104B = nullptr;
    TComboBox* ComboBox105B = nullptr;
    TComboBox* ComboBox101B = nullptr;
    TBitBtn* KVSpeedButton7B = nullptr;
    TBitBtn* KVSpeedButton8B = nullptr;
    TComboBox* ComboBox103 = nullptr;
    TComboBox* ComboBox107B = nullptr;
    TPanel* Panel5 = nullptr;
    TEdit* Edit1 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TPageControles* PageControl1 = nullptr;
    TTabSheetes* TabSheet1 = nullptr;
    TTabSheetes* TabSheet5 = nullptr;
    TTabSheetes* TabSheet2 = nullptr;
    TTabSheetes* TabSheet3 = nullptr;
    TTabSheetes* TabSheet4 = nullptr;
    TTabSheetes* TabSheet6 = nullptr;
    TTabSheetes* TabSheet7 = nullptr;
    TPanel* Panel3 = nullptr;
    TRadioButton* RadioButtonSimple = nullptr;
    TRadioButton* RadioButtonComplex = nullptr;
    TPanel* PanelButton = nullptr;
    // The room the order buttons (下單, 清除, 更新 and the rest) take in PanelButton: the form is
    // never narrower than the row of the active panel and these buttons.
    static constexpr int OrderButtonsExtent = 262;
    TSpeedButton* BtnBatchAdvOption = nullptr;
    TLabel* LabelTradeUnit = nullptr;
    TBitBtn* BtnCndOrder = nullptr;
    TBitBtn* BtnBulkTicket = nullptr;
    TCheckBox* CheckBoxCond = nullptr;
    TBitBtn* BtnClear = nullptr;
    TBitBtn* BtnOrderFast = nullptr;
    TComboBox* ComboBoxPacket = nullptr;
    TBitBtn* BtnOrder = nullptr;
    TBitBtn* BtnRefresh = nullptr;
    TBitBtn* BtnMktToLmt = nullptr;
    TPanel* PanelScaleOrder = nullptr;
    TSpeedButton* BtnScaleSetup = nullptr;
    TComboBox* ComboBoxScaleItem = nullptr;
    TBitBtn* BitBtnScaleOrder = nullptr;
    TPanel* StopLostBefPanel = nullptr;
    TLabel* LabelRiskControlB = nullptr;
    TPanel* pnlINTOPT = nullptr;
    TSpeedButton* KVSpeedButton21 = nullptr;
    TLabel* Label24 = nullptr;
    TLabel* Label25 = nullptr;
    TSpeedButton* spbtnRefIntOpt = nullptr;
    TLabel* Label26 = nullptr;
    TComboBox* cbx600 = nullptr;
    TComboBox* cbx612 = nullptr;
    TComboBox* cbx613 = nullptr;
    TUpDown* UpDown601 = nullptr;
    TEdit* edt602 = nullptr;
    TComboBox* cbx603 = nullptr;
    TComboBox* cbx602 = nullptr;
    TEdit* edt601 = nullptr;
    TBitBtn* spbtnBC = nullptr;
    TBitBtn* spbtnBP = nullptr;
    TBitBtn* spbtnSC = nullptr;
    TBitBtn* spbtnSP = nullptr;
    TComboBox* cbx620 = nullptr;
    TPanel* pnlINTOPTComplex = nullptr;
    TLabel* Label23 = nullptr;
    TSpeedButton* spbtnRefIntOptComplex = nullptr;
    TLabel* Label27 = nullptr;
    TComboBox* cbx703 = nullptr;
    TEdit* edt701 = nullptr;
    TEdit* edt702 = nullptr;
    TUpDown* UpDown1 = nullptr;
    TComboBox* cbx701 = nullptr;
    TComboBox* cbx702 = nullptr;
    TComboBox* cbx704 = nullptr;
    TComboBox* cbx700 = nullptr;
    TPanel* Panel2 = nullptr;
    TComboBox* cbx711 = nullptr;
    TComboBox* cbx712 = nullptr;
    TComboBox* cbx713 = nullptr;
    TComboBox* cbx714 = nullptr;
    TComboBox* cbx721 = nullptr;
    TComboBox* cbx722 = nullptr;
    TComboBox* cbx723 = nullptr;
    TComboBox* cbx724 = nullptr;
    TComboBox* cbx732 = nullptr;
    TPanel* PanelStock = nullptr;
    TLabel* LabelRiskControlA = nullptr;
    TLabel* LabelReferencePrice = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label17 = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TLabel* Label6 = nullptr;
    TSpeedButton* KVSpeedButton10 = nullptr;
    TSpeedButton* SpeedButton5 = nullptr;
    TSpeedButton* SpeedButton6 = nullptr;
    TSpeedButton* SpeedButton7 = nullptr;
    TSpeedButton* SpeedButton8 = nullptr;
    TSpeedButton* SpeedButton9 = nullptr;
    TSpeedButton* SpeedButton10 = nullptr;
    TSpeedButton* SpeedButton20 = nullptr;
    TComboBox* ComboBox004 = nullptr;
    TEdit* Edit001 = nullptr;
    TUpDown* UpDown001 = nullptr;
    TEdit* Edit002 = nullptr;
    TComboBox* ComboBox002 = nullptr;
    TComboBox* ComboBox003 = nullptr;
    TBitBtn* KVSpeedButton3 = nullptr;
    TBitBtn* KVSpeedButton4 = nullptr;
    TComboBox* ComboBox005 = nullptr;
    TPanel* PanelMargin = nullptr;
    TSpeedButton* SBtnMargin = nullptr;
    TLabel* LabelMargin = nullptr;
    TLabel* LabelMarginType = nullptr;
    TPanel* PanelUnselectBuySell = nullptr;
    TColorButton* ColorButtonBuy = nullptr;
    TColorButton* ColorButtonSell = nullptr;
    TPanel* PanelCndOrder = nullptr;
    TLabel* Label9 = nullptr;
    TSpeedButton* SpeedButton601 = nullptr;
    TSpeedButton* SpeedButton602 = nullptr;
    TComboBox* ComboBox601 = nullptr;
    TComboBox* ComboBox602 = nullptr;
    TComboBox* ComboBox603 = nullptr;
    TEdit* Edit601 = nullptr;
    TComboBox* ComboBox604 = nullptr;
    TPanel* PanelAccount = nullptr;
    TLabel* Label19 = nullptr;
    TLabel* Label20 = nullptr;
    TComboBox* ComboBox2 = nullptr;
    TComboBox* ComboBox3 = nullptr;
    TBitBtn* Button99 = nullptr;
    TNMHTTP* NMHttpQuery = nullptr; // the margin trial's HTTP client, owned

    // ---- the form's data ----
    TOrderSetupFlags OrderSetup;
    bool Standalone = false;
    bool PasswordConfirmed = false;
    std::unique_ptr<TOrdSym> CurrentOrdSym;
    HMODULE SetupDialogLibrary = 0;
    // The account lists and combos, their notices, the tabs an account shows (orderformaccounts*.cpp).
    std::unique_ptr<TOrderFormAccounts> FAccounts;
    std::int32_t ChildStatus = 0;
    // The futures panel of the chosen layout; the order road uses these, never the A or B controls.
    TPanel* FutPanel = nullptr;
    TEdit* FutQtyEdit = nullptr;
    TEdit* FutPriceEdit = nullptr;
    TComboBox* FutConditionBox = nullptr;
    TComboBox* FutOpenCloseBox = nullptr;
    TUpDown* FutQtyUpDown = nullptr;
    TBitBtn* FutBuyButton = nullptr;
    TBitBtn* FutSellButton = nullptr;
    TSpeedButton* FutRefPriceButton = nullptr;
    TPendingTradeContents PendingState;
    TLabel* RiskLabel = nullptr;
    TTabSheetes* PreviousSheet = nullptr;
    // The margin trial (orderformmargin.cpp).
    std::unique_ptr<TOrderFormMargin> FMargin;
    // The language texts, the kept message texts, the hint lines and the stock hints
    // (orderformtexts.h).
    std::unique_ptr<TOrderFormTexts> FTexts;
    TComboBox* AuxCombo = nullptr; // hidden auxiliary combo box

    // ---- object, data and set-up launchers ----
    // The top-level category of the category that lists the symbol's commodity, or null.
    static records::TExchCateData* FindTopCategoryOfSymbol(records::SymbolRecord* symbol, const TItemList& categories);
    // Opens the quote set-up window on its order page with the order configuration dialog.
    static bool ShowOrderSetupWindow(TComponent* owner, TComponent* referenceForm, void* context, BYTE flag);
    // Brings an open quote set-up window forward; false when there is none.
    static bool BringSetupWindowToFront();
    // Plain callbacks handed to other libraries, with the form as data.
    static void LanguageChangedCallback(void* form);
    static void ScaleNoticeCallback(void* sender, std::int32_t kind, void* form);
    static void AppendToListCallback(void* record, void* list);

    // ---- item lists ----
    // The panels' item lists: the code tables, the product, month and strike lists
    // (orderproductlists*.cpp).
    std::unique_ptr<TOrderProductLists> FProductLists;

    // ---- set-up ----
    void InitLayout();
    void ApplyAccountComboPlacement();
    // The order set-up values of the flags above (also run by the set-up notice).
    void ReadOrderSetup();
    // The futures tab over the controls of the layout shown.
    orderpanels::TFuturesPanel FuturesPanel() const;
    // The single-option tab over its controls.
    orderpanels::TOptionPanel OptionPanel() const;
    // The complex-option tab over its controls.
    orderpanels::TComplexOptionPanel ComplexOptionPanel() const;
    // The foreign option tab over this form's controls, made with the controls; its list, strike
    // and side handlers are bound to it.
    orderpanels::TForeignOptionPanel& ForeignOptionPanel();
    // The emerging-stock tab over its controls, by the order set-up's lot mode.
    orderpanels::TEmergingPanel EmergingPanel() const;
    bool BatchChipOn() const { return batchChipOn_; }

    // ---- colours ----
    // The side buttons and the look (ordersidebuttons.h).
    std::unique_ptr<TOrderSideButtons> FSideButtons;

    // ---- life cycle ----
    void MDIChildCreate();
    void MDIChildDestroy();
    void ReleaseResources();
    // accountform_lifecycle.cpp: the window handle's registrations and the controls placed with
    // it, the button panel on a resize, deactivation, sleep and wake (the module's exports), and
    // the set-up objects made once.
    void MDIChildHandleChanged(TComponent* sender, HWND oldHandle, HWND newHandle);
    void ShrinkForConditionBar();
    void MDIChildResize();
    void MDIChildDeactivate();
    void GoSleep();
    void WakeUp();

    // ---- handlers and refreshers of the panels (their groups fill them in) ----
    // accountform_accountchoice.cpp: the account-combo entry that suits the active tab or a
    // symbol's category (0 when none does).
    int FindAccountForActiveTab(records::AccountPairRecord* pair);
    int SelectAccountForCategory(records::AccountPairRecord* pair, std::int16_t category);
    // The quantity edits, their defaults, limits and picker (quantityedits.h).
    std::unique_ptr<TQuantityEdits> FQuantities;
    // The foreign tabs' lists: the foreign futures boxes from the exchange categories, the
    // fraction edits and the foreign option panels' condition lists (foreignorderlists*.cpp).
    std::unique_ptr<TForeignOrderLists> FForeignLists;
    // The host's key record, handed to the keyboard (FKeys).
    void ShortCutEvent(TWMKey* key, bool* handled);
    // The tab change, the panel of the active tab and its exchange, shared with the alert-order
    // form; the table binds its change handler (accountform_tabs.cpp makes its links).
    std::unique_ptr<orderpanels::TTabPages> FTabPages;
    // The stock tab (both stock pages), shared with the alert-order form; the table binds its
    // handlers.
    std::unique_ptr<orderpanels::TStockTab> FStockTab;
    // The emerging-stock tab's handlers and its recommended brokers, bound by the table.
    std::unique_ptr<TEmergingTab> FEmergingTab;
    // The futures tab's handlers (both layouts) and its product and contract lists, bound by the
    // table.
    std::unique_ptr<TFuturesTab> FFuturesTab;

    // ---- symbol resolving and order composition ----
    // The order symbol of a panel's entry: resolved, picked from the symbol list, typed into the
    // stock symbol box, and its price table (ordersymbolresolver*.cpp).
    std::unique_ptr<TOrderSymbolResolver> FSymbolResolver;
    // accountform_compose*.cpp: ComposeOrder fills the order-information record from the active
    // tab, checking every entry by its market's rules, and hands it to the order data store's
    // TransOrderInfo, which fills the ticket.
    // The quote symbol the form is registered for (owned by the quote-server client).
    records::TQuoteSymbolRecord* CurrentQuoteSymbol = nullptr;

    // True when the ticket was filled; false after a refusal (a message was shown, or nothing
    // for a missing selection).
    bool ComposeOrder(TOrderForm* ticket, records::AccountRecord* account, records::AccountPairRecord* pair);
    // The product tab of page (the stock tab for both stock pages, the option tab for the simple
    // and complex panels), or null for a page that is none.
    orderpanels::TProductTab* ProductTab(TCustomTabSheetes* page) const;
    // The composition without the hand-over: zero-fills the record and fills it from the active
    // tab; false after a refusal.
    bool FillOrderInfo(records::TOrderInfoRecord& record, records::AccountRecord* account,
                       records::AccountPairRecord* pair);
    // The entry routines of the composition; each writes its text into text.
    bool GetSideCode(std::int32_t index, std::string& text);
    bool GetOptionSideCode(std::int32_t index, std::string& text);
    bool GetComboSideCode(TComboBox* combo, std::string& text);
    bool CheckDerivativeQuantity(TEdit* edit, char market, std::string& text);
    bool CheckPriceEntry(TComboBox* mode, TComboBox* symbol, TEdit* price, TEdit* quantity);
    // A language text by number (empty when the language library has none), and one filled with
    // arguments by the checked filler: a text whose specifiers do not match the arguments is given
    // as it stands, never used as a format beyond them.
    std::string LanguageText(std::int32_t number);
    static std::string FillText(const std::string& text, std::initializer_list<FormatArg> args);
    // A topmost box owned by the application window. A quiet box shows only while the order data
    // store's error-message state is off, and holds that state while it is open; 0 when it was
    // not shown, else the button chosen.
    int ShowOrderBox(const std::string& text, const std::string& caption, UINT flags, bool quiet);
    // The parts of the composition: one per tab, and the writer of a text slot, which refuses a
    // text that does not fit its slot with a message naming the field.
    bool PutOrderText(char* slot, std::size_t size, const std::string& text, const char* field);
    // What the panels' composing asks of this form: its texts, its order boxes, the order set-up
    // and the log-in account.
    orderpanels::TComposeWindow& ComposeWindow();

    // ==== Order execution, window messages, order data notices and account lists ====
    //   accountform_execute.cpp       the order button, the order road and the account-type check
    //   accountform_panelservices.cpp the least of the panel services these call, until the
    //                                 panels' own groups fill them in
    // The window procedure is the messages component's (FMessages).
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    std::unique_ptr<TOrderFormMessages> FMessages;
    void BtnOrderClick(TComponent* sender);
    // The order button's gates: the side question while the side cover is up (false stops the
    // order), the emerging odd-lot refusal of "AU" symbols, and the odd-lot notice, once a process.
    bool ConfirmCoveredSide(int page);
    bool EmergingOddLotRefused();
    void ShowOddLotNotice();
    // Composes the order of the active tab and sends it (or only composes it); true when the
    // road got past every check.
    bool OrderExecute(TOrderForm* ticket, bool composeOnly);
    bool CheckOrderAccount02(TTabSheetes* tab, records::AccountRecord* account);
    // The page number of the active tab (0 stock ... 6 odd lot), -1 without one.
    int ActivePageNumber() const;
    // Filled by the defaults group (accountform_defaults.cpp).
    void ApplyPanelDefaults(TTAccountForm* form, bool full);
    // Panel services the road and the notices call (their groups fill them in).
    bool CheckPublicOfferingPrice(TOrderForm* ticket, records::SymbolRecord** orderSymbol);
    // The clears of the active panel, after an order and by the clear button (bound by the
    // table).
    std::unique_ptr<TPanelClear> FPanelClear;
    void RestoreTradeContents();
    // accountform_restore.cpp: the restore's parts, and the legs of the combination (false when
    // a leg does not compose; code holds the code composed last).
    void RestoreComplexPanel(const TPendingTradeContents& saved, records::SymbolRecord* firstLeg,
                             records::SymbolRecord* secondLeg, const std::string& code);
    int RestoredQuantity(const char* lotKey, int fallback);
    bool ComposeComplexLegs(records::SymbolRecord*& first, records::SymbolRecord*& second, std::string& code);
    // The current exchange of the active tab (FTabPages).
    records::ExchangeInfoRecord* CurrentExchange = nullptr;
    // ==== end of order execution, window messages, notices and account lists ====

    // ---- product tabs, window-sync records, side buttons and side colours ----
    // accountform_tabs.cpp: the steps of the tab change and of the panel of the active tab.
    orderpanels::TTabPagesLinks TabPagesLinks();
    // The exchange-information record of a market letter and an order symbol on the active tab,
    // or null.
    records::ExchangeInfoRecord* ExchangeForLetter(char letter, records::SymbolRecord* symbol);
    // Handlers of the tab groups that the tab change runs; their groups fill them in.
    void PageControl1Changing(TComponent* sender, bool& allowChange);
    // True when the selected account has no trading right for the tab of that index.
    bool SyncAccountWithTab(int tab);
    void PaintPanelsBySide(TPanel* panel, std::int32_t side);
    // The input panel of the active tab, null until the first panel switch.
    TPanel* ActivePanel = nullptr;
    // The window-sync records sent to linked windows (orderformsync.h).
    std::unique_ptr<TOrderFormSync> FSync;
    // ---- end of product tabs, window-sync records, side buttons and side colours ----

    // ---- option panel, option conditions and strategy legs, account selection ----
    // The single option tab's handlers (product, strike, the option price edits, both option
    // panels' product groups), bound by the table.
    std::unique_ptr<TOptionTab> FOptionTab;
    // ---- end of option panel, option conditions and strategy legs, account selection ----

    // ---- symbols and order requests from linked windows ----
    // What the form takes from linked windows (orderformlinks.h).
    std::unique_ptr<TOrderFormLinks> FLinks;
    // The launch list's hook (accountform_lifecycle.cpp).
    void ApplyLaunchParams(TStrings* list, const char* data);
    // ---- end of symbols and order requests from linked windows ----

    // ---- saved state, keyboard, panel defaults and batch price words ----
    // accountform_params.cpp: the [TRADECONTENTS] section of the view file.
    void ExportParam(TStream* params);
    void ImportParam(TStream* params);
    // The key lines of the section (CR LF between lines, none after the last).
    void WriteTradeContents(std::string& text);
    // Whether the form's key hook is registered with the host.
    bool HotkeyHookOn() const { return hotkeyHookOn_; }
    // The keyboard: hot keys, the form's key handlers, the wheel and the panels' own keys
    // (orderformkeys.h).
    std::unique_ptr<TOrderFormKeys> FKeys;
    // accountform_defaults.cpp: ApplyPanelDefaults.

    // ---- batch add, combo drawing, the conditional-order bar and scale orders ----
    // Batch add and its price words (orderformbatch*.cpp).
    std::unique_ptr<TOrderFormBatch> FBatch;
    // The combos' drawing, the market-price rule and the selection reset (orderformcombos.cpp).
    std::unique_ptr<TOrderFormCombos> FCombos;
    // The conditional-order bar, bound by the table.
    std::unique_ptr<TConditionBar> FConditionBar;
    // The scale-order bar (scaleorderbar.h).
    std::unique_ptr<TScaleOrderBar> FScaleOrderBar;
    // ---- end of batch add, combo drawing, the conditional-order bar and scale orders ----

    // ---- complex option strategies and leg lists, tabs by account, requests, margin trial ----
    // What the complex option panel's handlers need of this form (accountform_panelservices.cpp).
    static std::unique_ptr<orderpanels::TComplexOptionServices> MakeComplexServices(TTAccountForm& form);
    // The foreign product tabs, made with the form: the foreign option panel's lists below hold
    // its tab's side.
    std::unique_ptr<orderpanels::TForeignFuturesTab> FForeignFuturesTab =
        std::make_unique<orderpanels::TForeignFuturesTab>(ForeignFuturesTabLinks());
    std::unique_ptr<TForeignOptionTab> FForeignOptionTab =
        std::make_unique<TForeignOptionTab>(ForeignTabLinks(), MakeForeignOptionServices(*this));
    // What the foreign option panel's handlers need of this form (accountform_panelservices.cpp).
    static std::unique_ptr<orderpanels::TForeignOptionServices> MakeForeignOptionServices(TTAccountForm& form);

private:
    // The links each component reaches the form through (accountform_links.cpp).
    TForeignOrderListLinks ForeignOrderListLinks();
    TOrderProductListLinks OrderProductListLinks();
    TOrderSymbolResolverLinks OrderSymbolResolverLinks();
    TOrderFormKeyLinks OrderFormKeyLinks();
    TOrderFormMessageLinks OrderFormMessageLinks();
    TOrderSideButtonLinks OrderSideButtonLinks();
    TOrderFormTextLinks OrderFormTextLinks();
    TQuantityEditLinks QuantityEditLinks();
    TOrderFormAccountLinks OrderFormAccountLinks();
    TOrderFormBatchLinks OrderFormBatchLinks();
    TOrderFormMarginLinks OrderFormMarginLinks();
    TOptionTabLinks OptionTabLinks();
    TConditionBarLinks ConditionBarLinks();
    TPanelClearLinks PanelClearLinks();
    TFuturesTabLinks FuturesTabLinks();
    orderpanels::TStockTabControls StockTabControls() const;
    orderpanels::TStockTabLinks StockTabLinks();
    TEmergingTabLinks EmergingTabLinks();
    TOrderFormLinksForm OrderFormLinksForm();
    TForeignTabLinks ForeignTabLinks();
    orderpanels::TForeignFuturesTabLinks ForeignFuturesTabLinks();
    // The key of the quote symbol the form is registered for, or null.
    const records::TSymbolKey* CurrentQuoteKey() const;
    static void HotkeyHookProc(TWMKey* key, bool* handled, void* form);
    bool hotkeyHookOn_ = false;
    // ---- end of saved state, keyboard, panel defaults and batch price words ----

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Builds every control from the table, then applies its fonts and binds its handlers.
    void CreateControls();
    void ApplyDesignFonts();
    void BindHandlers();

    bool batchChipOn_ = false;
    // What the panels' composing asks of this form (ComposeWindow), made on first use.
    std::unique_ptr<orderpanels::TComposeWindow> composeWindow_;
    // The language library's binding, made on the first text asked for.
    std::shared_ptr<TTongueBoxInterface> languageLink_;
    // The form gave the conditional-order bar's room back (once a form).
    bool conditionBarShrunk_ = false;
    bool controlsBuilt_ = false;
    // The foreign option panel's four side buttons, by their Tag.
    std::array<TBitBtn*, 4> foreignOptionSides_{};
};
