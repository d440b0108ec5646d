// TFormTriggerList: the compact alert-order dialog behind PreOrderExecute. For the quote symbol of
// the request the user picks an account and fills one order on the panel of the symbol's market;
// the dialog hands the account header and the 192-byte order record back through the caller's
// callback when it closes. Members are spread over:
//   formtriggerlist.cpp          frame: layout, preparation, accounts, notices, OK, close
//   formtriggerlist_stock.cpp    the stock panel, default quantities, price keyword texts
//   formtriggerlist_future.cpp   the futures panel and the side's default price
//   formtriggerlist_option.cpp   the options panel
//   formtriggerlist_foreign.cpp  the foreign futures panel
//   formtriggerlist_keys.cpp     the price tables, the panels' keys and the short-cut hook
//   formtriggerlist_compose.cpp  composing the order record from the panel, with its checks
#pragma once

#include "common/contracts/triggerorder.h"
#include "common/records/orderinforecord.h"
#include "common/records/orderrecords.h"
#include "platform/ui/colors.h"
#include "platform/ui/form.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class COrderCfgTypeCover;
class QPainter;
class QRect;
class TBitBtn;
class TBookKeepInterface;
class TComboBox;
class TEdit;
class TLabel;
class TOrderForm;
class TOrderInterface;
class TPanel;
class TQuoteInterface;
class TRadioButton;
class TSpeedButton;
class TTicketKitInterface;
class TUpDown;
class TVantoroPlatform;
class TWinControlBase;

namespace records {
struct AccountPairRecord;
struct AccountRecord;
struct ExchangeInfoRecord;
struct ProductRecord;
struct SymbolRecord;
struct TExchCateData;
struct TPriceTableRequest;
struct TTrustTypeData;
struct TQuoteSymbolRecord;
} // namespace records

class TFormTriggerList : public TForm {
public:
    // Panel kinds.
    static constexpr int KindNone = -1;
    static constexpr int KindStock = 0;
    static constexpr int KindFuture = 2;
    static constexpr int KindOption = 3;
    static constexpr int KindIntFut = 4;
    static constexpr int MaxStockLots = 499;
    static constexpr int MaxRecentSymbols = 20;

    explicit TFormTriggerList(TComponent* owner);
    ~TFormTriggerList() override;

    std::int32_t PrepareAndShow(TComponent* owner, records::TQuoteSymbolRecord* symbol, std::intptr_t ownerValue,
                                records::TriggerOrderRequest* request);

    // Top band.
    TLabel* Label1 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TRadioButton* RadioButton1 = nullptr;
    TRadioButton* RadioButton2 = nullptr;
    TLabel* LabelNotice1 = nullptr;
    TLabel* LabelNotice2 = nullptr;
    // Product area.
    TPanel* PanelMain = nullptr;
    TPanel* PanelStock = nullptr;
    TPanel* PanelFuture = nullptr;
    TPanel* PanelOption = nullptr;
    TPanel* PanelIntFut = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    // Stock panel.
    TComboBox* ComboBox002 = nullptr;
    TComboBox* ComboBox001 = nullptr;
    TComboBox* ComboBox003 = nullptr;
    TLabel* Label16 = nullptr;
    TComboBox* ComboBox004 = nullptr;
    TComboBox* ComboBox005 = nullptr;
    TLabel* Label17 = nullptr;
    TEdit* Edit001 = nullptr;
    TUpDown* UpDown1 = nullptr;
    TEdit* Edit002 = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TLabel* Label18 = nullptr;
    TLabel* LabelRiskControl = nullptr;
    // Futures panel.
    TLabel* Label101 = nullptr;
    TComboBox* ComboBox102 = nullptr;
    TComboBox* ComboBox101 = nullptr;
    TComboBox* ComboBox104 = nullptr;
    TComboBox* ComboBox103 = nullptr;
    TLabel* Label102 = nullptr;
    TEdit* Edit101 = nullptr;
    TUpDown* UpDown101 = nullptr;
    TLabel* Label103 = nullptr;
    TEdit* Edit102 = nullptr;
    TSpeedButton* SBtnRefPriceF = nullptr;
    // Options panel.
    TLabel* Label201 = nullptr;
    TComboBox* ComboBox200 = nullptr;
    TComboBox* ComboBox201 = nullptr;
    TComboBox* ComboBox211 = nullptr;
    TComboBox* ComboBox212 = nullptr;
    TComboBox* ComboBox213 = nullptr;
    TComboBox* ComboBox214 = nullptr;
    TComboBox* ComboBox202 = nullptr;
    TComboBox* ComboBox203 = nullptr;
    TLabel* Label202 = nullptr;
    TEdit* Edit201 = nullptr;
    TUpDown* UpDown201 = nullptr;
    TLabel* Label203 = nullptr;
    TEdit* Edit202 = nullptr;
    TSpeedButton* SBtnRefPriceO = nullptr;
    TPanel* PanelOptionMultiple = nullptr;
    TComboBox* ComboBox221 = nullptr;
    TComboBox* ComboBox222 = nullptr;
    TComboBox* ComboBox223 = nullptr;
    TComboBox* ComboBox224 = nullptr;
    // Foreign futures panel.
    TPanel* Panel3 = nullptr;
    TRadioButton* RadioButton9 = nullptr;
    TRadioButton* RadioButton10 = nullptr;
    TLabel* Label301 = nullptr;
    TComboBox* ComboBox300 = nullptr;
    TComboBox* ComboBox302 = nullptr;
    TComboBox* ComboBox303 = nullptr;
    TLabel* Label302 = nullptr;
    TComboBox* ComboBox306 = nullptr;
    TComboBox* ComboBox304 = nullptr;
    TComboBox* ComboBox305 = nullptr;
    TLabel* Label303 = nullptr;
    TEdit* Edit301 = nullptr;
    TUpDown* UpDown301 = nullptr;
    TLabel* Label304 = nullptr;
    TEdit* Edit303 = nullptr;
    TSpeedButton* SBtnRefPriceI301 = nullptr;
    TEdit* Edit305 = nullptr;
    TLabel* LabelDenominator1 = nullptr;
    TLabel* Label15 = nullptr;
    TEdit* Edit304 = nullptr;
    TSpeedButton* SBtnRefPriceI302 = nullptr;
    TEdit* Edit306 = nullptr;
    TLabel* LabelDenominator2 = nullptr;

    // Frame handlers.
    void ComboBox1Change();
    void RadioButton2MouseDown();
    void RadioButton2Click();
    void BitBtn1Click();
    // Stock panel handlers.
    void ComboBox002Change();
    void ComboBox001Change();
    void ComboBox001DblClick();
    void BuySellCorrect();
    void ComboBox003Change();
    void ComboBox004Change();
    void ComboBox004Exit();
    void Edit001Click();
    // Futures panel handlers.
    void ComboBox101Change();
    void ComboBox101DblClick();
    void ComboBox102Change();
    void ComboBox102Exit();
    void Edit101Click();
    void Edit102Change();
    void ComboBox103DrawItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect, unsigned state);
    // Options panel handlers.
    void ComboBox211Change();
    void Edit202Change();
    void ComboBox203DrawItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect, unsigned state);
    void ComboBox203KeyPress(TComponent* sender, WORD& key, TShiftState shift);
    // Foreign futures panel handlers.
    void ComboBox300Change();
    void ComboBox302Change();
    void ComboBox303Change();
    void ComboBox304Change();
    void RadioButton9Click();
    void RadioButton10Click();
    // Price tables and keys.
    void SpeedButton2Click();
    void SBtnRefPriceFClick();
    void SBtnRefPriceOClick();
    void SBtnRefPriceI301Click();
    void SBtnRefPriceI302Click();
    void TopPanelKeyDown(TComponent* sender, WORD& key, TShiftState shift);
    void KeyDownHandled(WORD key, TShiftState shift, bool& handled);

    int PanelKind() const { return FKind; }
    const records::AccountHeader& HeaderCopy() const { return FHeader; }
    const records::TOrderRecord& OrderCopy() const { return FOrder; }
    TColor GetSideColor(int index) const;
    TColor BackColor(int slot) const;
    static std::string PriceKeywordToText(const std::string& text);
    void AddRecentSymbol(TComboBox* combo, const std::string& text);
    void ShowRiskControlHint();
    void SetDefaultQuantity();
    std::string GetDefaultOrderPrice(records::TQuoteSymbolRecord* symbol, char side);
    static char CallPutLetterOfCode(const std::string& code);
    // The code of a typed futures symbol: the text up to its first blank in code page 950,
    // letters upper-cased but never a double-byte character's trail byte, at most 19 bytes.
    static std::string TypedFuturesCode(const std::string& utf8);
    // The strike text of an option code without a strike of its own: five digits from the
    // fourth character scaled by the product's decimals; empty when the code is too short.
    static std::string StrikeTextOfCode(const std::string& code, int decimals);
    void ShowPriceTable(std::intptr_t tag, bool open, bool reference);
    // The price-table request of the last ShowPriceTable, as TicketKit got it.
    const records::TPriceTableRequest& LastPriceTableRequest() const;
    TComponent* PopupOwner() const { return FPopupOwner; }
    // The order-information record of the last composition, as TransOrderInfo got it.
    const records::TOrderInfoRecord& LastOrderInfo() const { return FLastInfo; }
    std::uint16_t WindowStatus() const { return FWindowStatus; }
    // The foreign-futures exchange of a market letter, as the composition and price tables ask.
    records::ExchangeInfoRecord* GetExchangeInfo(char market, records::TQuoteSymbolRecord* symbol);

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void BuildControls();
    void FormShow();
    void FormClose(TCloseAction& action);
    void FormDestroy();
    void FormKeyDown(WORD& key, TShiftState shift);
    void CreateBindings();
    bool CheckRequestSymbol(records::TQuoteSymbolRecord* symbol);
    bool CheckMarketLogin(records::TQuoteSymbolRecord* symbol);
    bool LoadAccounts(records::TQuoteSymbolRecord* symbol);
    bool SelectAccountForSymbol(records::TQuoteSymbolRecord* symbol);
    std::string FormatAccountPairText(records::AccountPairRecord* pair) const;
    void InitPanel(records::TQuoteSymbolRecord* symbol, int kind);
    void ShowPanel(int kind);
    void HandleOrderNotice(WPARAM kind, LPARAM value);
    void ClearAll();
    void LoadColors();
    int ShowBox(const std::string& text, const std::string& caption, UINT flags = 0);

    // Stock panel.
    void InitStockPanel(records::TQuoteSymbolRecord* symbol);
    void SetStockControlsColor(TColor color);
    // Futures and options panels.
    void InitFuturesPanel(records::TQuoteSymbolRecord* symbol);
    void InitOptionPanel(records::TQuoteSymbolRecord* symbol);
    std::string FuturesSymbolText(records::TQuoteSymbolRecord* symbol);
    void PrefillContractPrice(TEdit* edit, bool optionRule);
    void FillConditionRows(TComboBox* combo, bool option);
    void DrawConditionItem(TComboBox* combo, QPainter& canvas, int index, const QRect& rect, unsigned state);
    void MarketPriceSelectsIOC(TEdit* edit, TComboBox* condition);
    // Foreign futures panel.
    void InitForeignPanel(records::TQuoteSymbolRecord* symbol);
    void LoadForeignExchanges();
    int FindForeignExchangeIndex(int exchange) const;
    void FillForeignProducts(records::TExchCateData* exchange);
    void FillForeignContracts(records::ProductRecord* product, TComboBox* combo);
    void FillForeignOrderMethods(records::TExchCateData* category);
    void FillForeignOrderTypes(records::TExchCateData* category);
    void FillFieldRefCombo(TComboBox* combo, int linkedFieldId);
    void SetupFractionEdits(records::TQuoteSymbolRecord* symbol);
    bool SelectForeignSymbol(records::TQuoteSymbolRecord* symbol);
    bool MatchPriceKeyword(const std::string& text, std::string& result) const;
    bool PrefillForeignPrice(const char* field, std::size_t size, records::SymbolRecord* orderSymbol, TEdit* edit,
                             TEdit* numerator, const char* failure);
    void ForeignSideChosen(int side);
    records::TExchCateData* SelectedProductCategory() const;
    bool GetForeignSideColor(int side, TColor& color);
    // Keys.
    bool IsPriceEdit(TComponent* control) const;
    void FocusNext(QWidget* control, bool forward);

    // Composition.
    bool ComposeOrder(int kind, TOrderForm* ticket, records::AccountPairRecord* pair, records::AccountRecord* account);
    bool ComposeStock(records::TOrderInfoRecord& info);
    bool ReadSideCombo(TComboBox* combo, char* side);
    bool ResolveStockSymbol(TComboBox* combo, char market, std::string& code);
    bool CheckStockQuantity(TEdit* edit, std::string& quantity);
    bool CheckStockPrice(TEdit* edit);
    bool PutInfoField(char* slot, std::size_t size, const std::string& text, const char* field);
    bool ComposeFuture(records::TOrderInfoRecord& info);
    bool ComposeOption(records::TOrderInfoRecord& info);
    bool ComposeForeign(records::TOrderInfoRecord& info);
    bool SideCodeOfIndex(int index, char* side);
    bool ResolveComboSymbol(TComboBox* combo, std::string& code);
    bool ResolveOptionSymbol(TComboBox* product, TComboBox* month, TComboBox* callPut, TComboBox* strike,
                             std::string& code);
    bool ResolveForeignSymbol(TComboBox* combo, std::string& code);
    bool CheckContractQuantity(TEdit* edit, char market, std::string& quantity);
    records::SymbolRecord* OrderSymbolOf(records::TQuoteSymbolRecord* symbol, bool ownSecond, bool foreignCode);
    void ReplaceRegistration(records::TQuoteSymbolRecord* symbol);

    int FKind = KindNone;
    records::TQuoteSymbolRecord* FSymbol = nullptr;
    records::TQuoteSymbolRecord* FRegistered = nullptr;
    std::vector<records::AccountPairRecord*> FPairs;
    std::vector<records::AccountRecord*> FAccounts;
    TPanel* FCurrentPanel = nullptr;
    records::AccountHeader FHeader{};
    records::TOrderRecord FOrder{};
    records::TTriggerOrderCallback FCallback = nullptr;
    TForm* FOwnerForm = nullptr;
    std::intptr_t FOwnerValue = 0;
    std::int32_t FResult = 0;
    std::uint16_t FWindowStatus = 0;
    bool FCalledBack = false;
    std::unique_ptr<TOrderForm> FTicket;
    // Back colours of the shared colour table by slot (Buy 5, Sell 7, ComboBoxEdit 3, Fixed 9, Bits 11).
    std::int32_t FBackColors[62] = {};

    std::unique_ptr<TVantoroPlatform> FPlatform;
    std::unique_ptr<TQuoteInterface> FQuote;
    std::unique_ptr<TOrderInterface> FOrderLink;
    std::unique_ptr<TBookKeepInterface> FBookKeep;
    std::unique_ptr<TTicketKitInterface> FTicketKit;
    std::unique_ptr<COrderCfgTypeCover> FCfgCover;

    // The foreign futures panel's lists: every exchange category, the product categories in the
    // product combo's order and the trust types in the order-type combo's order.
    std::vector<records::TExchCateData*> FExchCategories;
    std::vector<records::TExchCateData*> FProductCategories;
    std::vector<records::TTrustTypeData*> FTrustTypes;
    int FExchangeIndex = -1;
    int FForeignSide = 0;
    // Owner of every price table and price reference the dialog opens; freed first as the
    // dialog goes, so that none outlives the edits it writes into.
    TComponent* FPopupOwner = nullptr;
    std::unique_ptr<records::TPriceTableRequest> FLastRequest;
    records::TOrderInfoRecord FLastInfo{};
};
