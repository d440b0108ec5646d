// TFormTriggerList: the compact alert-order dialog behind PreOrderExecute. For the quote symbol of
// the request the user picks an account and fills one order on the panel of the symbol's market;
// the dialog hands the account header and the 192-byte order record back through the caller's
// callback when it closes. Members are spread over:
//   formtriggerlist.cpp          frame: layout, preparation, accounts, notices, OK, close
//   formtriggerlist_stock.cpp    the stock panel, default quantities, price keyword texts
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
struct SymbolRecord;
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

    int PanelKind() const { return FKind; }
    const records::AccountHeader& HeaderCopy() const { return FHeader; }
    const records::TOrderRecord& OrderCopy() const { return FOrder; }
    TColor GetSideColor(int index) const;
    TColor BackColor(int slot) const;
    static std::string PriceKeywordToText(const std::string& text);
    void AddRecentSymbol(TComboBox* combo, const std::string& text);
    void ShowRiskControlHint();
    void SetDefaultQuantity();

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

    // Composition.
    bool ComposeOrder(int kind, TOrderForm* ticket, records::AccountPairRecord* pair, records::AccountRecord* account);
    bool ComposeStock(records::TOrderInfoRecord& info);
    bool ReadSideCombo(TComboBox* combo, char* side);
    bool ResolveStockSymbol(TComboBox* combo, char market, std::string& code);
    bool CheckStockQuantity(TEdit* edit, std::string& quantity);
    bool CheckStockPrice(TEdit* edit);
    bool PutInfoField(char* slot, std::size_t size, const std::string& text, const char* field);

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
};
