// TOrderCfgSetup: the order settings dialog, fifteen pages of order-side settings written to
// TicketPrefs and BookKeep when the user presses Apply, after which every order window
// registered with BookKeep is told which group of settings changed.
//
// Members are spread over three sources:
//   ordercfgsetup.cpp        construction, the create handler, messages, keys and Apply
//   ordercfgsetup_pages.cpp  showing a tab, page changes, the password accounts, resizes, closing
//   ordercfgsetup_editors.cpp the calls into the page editors
//   ordercfgsetup_columns.cpp    page 0: report grid columns and fonts
//   ordercfgsetup_prompts.cpp    page 2: report pop-ups, their timing and the sounds
//   ordercfgsetup_orderparams.cpp page 1: the order set-up items and their editors
//   ordercfgsetup_accounts.cpp   pages 3-11: batch, groups, accounts, colours, password, hot
//                                keys, alert orders and account set-up
//   ordercfgsetup_riskcontrol.cpp page 12: the risk-control alarm terms and lot thresholds
//   ordercfgsetup_untradable.cpp  page 13: the untradable futures and option products
//   ordercfgsetup_favourites.cpp  page 14: the favourite accounts
#pragma once

#include "common/contracts/orderconfig.h"
#include "mdichild/mdichild.h"

#include <bitset>
#include <functional>
#include <string>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class COrderCfgTypeCover;
class COrderLayoutCover;
class COrderSetupCfgCover;
class TBitBtn;
class TBookKeepInterface;
class TCheckBox;
class TEdit;
class TUpDown;
class TFont;
class QFrame;
class TGroupBox;
class TListBox;
class TRadioButton;
class TAdvOrderOption;
class TComboBox;
class TCustomTabSheetes;
class TCustomPageControles;
class TLabel;
class TOrderConfigInterface;
class TPageControles;
class TPanel;
struct TRCOption;
class TStringList;
class TTabSheetes;
class TFavorAccountList;
struct TWMKey;

class TOrderCfgSetup : public TMDIChild {
public:
    static constexpr int PageCount = 15;
    static constexpr int KeyEchoSize = 30;

    explicit TOrderCfgSetup(TComponent* owner);
    ~TOrderCfgSetup() override;

    // Controls, as the design names them.
    TPageControles* PageControl1 = nullptr;
    TTabSheetes* TabSheet1 = nullptr;
    TTabSheetes* TabSheet2 = nullptr;
    TTabSheetes* TabSheet3 = nullptr;
    TTabSheetes* TabSheet4 = nullptr;
    TTabSheetes* TabSheet5 = nullptr;
    TTabSheetes* TabSheet6 = nullptr;
    TTabSheetes* TabSheet7 = nullptr;
    TTabSheetes* TabSheet8 = nullptr;
    TTabSheetes* TabSheet9 = nullptr;
    TTabSheetes* TabSheet10 = nullptr;
    TTabSheetes* TabSheet11 = nullptr;
    TTabSheetes* TabSheet12 = nullptr;
    TTabSheetes* TabSheet13 = nullptr;
    TTabSheetes* TabSheet14 = nullptr;
    TTabSheetes* TabSheet15 = nullptr;
    TPanel* Panel9 = nullptr;
    TLabel* LabelHiddenKey = nullptr;
    TBitBtn* Button3 = nullptr;
    // Page 0: the column sub-page's grid choice, the font sub-page's grid choice and the panel
    // TypeFace's font form lives in.
    TPanel* PanelColumns = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TPanel* PanelFonts = nullptr;
    TPanel* PanelFontContainer = nullptr;
    TComboBox* ComboBox3 = nullptr;
    TBitBtn* ButtonColumnView = nullptr;
    TBitBtn* ButtonFontView = nullptr;
    TLabel* Label1 = nullptr;
    QFrame* Bevel3 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TListBox* ListBox2 = nullptr; // 所有欄位
    TListBox* ListBox3 = nullptr; // 欲顯示欄位
    TBitBtn* SpeedButtonAdd = nullptr;
    TBitBtn* SpeedButtonDel = nullptr;
    TBitBtn* SpeedButtonUp = nullptr;
    TBitBtn* SpeedButtonDown = nullptr;
    TBitBtn* ButtonDefault = nullptr;
    TBitBtn* FontDefault = nullptr;
    // Page 1: the order set-up items (a checkable list) and the editor box of the selected one.
    TListBox* CheckListBox1 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TLabel* LabelCombo4 = nullptr;
    TLabel* LabelCombo5 = nullptr;
    TComboBox* ComboBox4 = nullptr;
    TComboBox* ComboBox5 = nullptr;
    TRadioButton* RadioButton1 = nullptr;
    TRadioButton* RadioButton2 = nullptr;
    TRadioButton* RadioButton3 = nullptr;
    TRadioButton* RadioButton4 = nullptr;
    TRadioButton* RadioButton5 = nullptr;
    TRadioButton* RadioButton6 = nullptr;
    TRadioButton* RadioButton7 = nullptr;
    TCheckBox* ClearBoxes[9] = {}; // CheckBox15 (bit 8), then CheckBox16-20, CheckBox22-24 (bits 0-7)
    TCheckBox* CheckBoxItemOne = nullptr;
    TEdit* Edit3 = nullptr;
    TLabel* LabelHint = nullptr;
    TBitBtn* BitBtn13 = nullptr;
    TBitBtn* BitBtn6 = nullptr;
    // Page 2: the report class the pop-up values are shown for, the master switch, the five
    // pop-up boxes (委託, 錯誤, 成交, 預約, 刪改單), the class's timing and the sound rows.
    static constexpr int SoundRowCount = 7;
    TComboBox* RptSecondSetupList = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TCheckBox* PopupBoxes[5] = {};
    TCheckBox* CheckBox2 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UpDown1 = nullptr;
    TEdit* Edit2 = nullptr;
    TUpDown* UpDown2 = nullptr;
    TBitBtn* BitBtn14 = nullptr;
    TLabel* lblCaption = nullptr;
    TCheckBox* SoundChecks[SoundRowCount] = {};
    TEdit* SoundEdits[SoundRowCount] = {};
    TBitBtn* SoundBrowse[SoundRowCount] = {};
    // Page 3, page 10.
    TCheckBox* CheckBoxByAllAccount = nullptr;
    TCheckBox* CheckBoxByAlertEntrustForm = nullptr;
    // Page 4: the account choice and the group browser's panel.
    TComboBox* ComboBox6 = nullptr;
    TPanel* PanelGroupSet = nullptr;
    // Page 5: BookKeep's batch-account panel.
    TPanel* PanelAccount = nullptr;
    // Page 7: the report colours, the chosen entry's font and back colour, the defaults.
    TListBox* ListBox6 = nullptr;
    TPanel* PanelFontColor = nullptr;
    TPanel* PanelBgColor = nullptr;
    TBitBtn* Button18 = nullptr;
    // Page 8: the password pane and its account choice.
    TPanel* PanelPassword = nullptr;
    TComboBox* ComboBox2 = nullptr;
    // Page 9: the hot-key configuration library builds its controls here.
    TPanel* HKOrderSetupPanel = nullptr;
    // Page 11: BookKeep's account set-up panel.
    TPanel* PanelActSet = nullptr;
    // Page 12: the alarm terms, the selected one's hint and its lot threshold.
    TListBox* lstRiskListBox = nullptr;
    TLabel* lblRiskHint = nullptr;
    TLabel* lblPiece = nullptr;
    TEdit* edtPiece = nullptr;
    TEdit* edtPiece2 = nullptr;
    TBitBtn* btnRecover = nullptr;
    // Page 13: the product kind, its index products, the stock box and the buttons.
    TComboBox* ComboBox7 = nullptr;
    TListBox* CheckListBox2 = nullptr;
    TCheckBox* CheckBox21 = nullptr;
    TBitBtn* ButtonCheckAll = nullptr;
    TBitBtn* ButtonUnCheckAll = nullptr;
    TBitBtn* Button4 = nullptr;
    // Page 14: leaders, groups, the group's accounts and the favourites with their buttons.
    static constexpr int FavouriteLimit = 50;
    TComboBox* ComboBoxLeadAcct = nullptr;
    TComboBox* ComboBoxAcctGroup = nullptr;
    TListBox* ListBoxAcctList = nullptr;
    TListBox* ListBoxFavorList = nullptr;
    TBitBtn* ButtonAddToFavor = nullptr;
    TBitBtn* ButtonRemoveFromFavor = nullptr;
    TBitBtn* ButtonMoveUpFavorAcct = nullptr;
    TBitBtn* ButtonMoveDownFavorAcct = nullptr;
    // The colour dialog of page 7: true with the chosen colour; tests put their own choice here.
    std::function<bool(std::int32_t& color)> ChooseColor;

    TCustomTabSheetes* Page(int index) const;

    // Enables or disables Apply and tells TicketPrefs whether something waits to be applied.
    void SetModified(bool enabled);
    // The keys the host hands over (ShortCutEvent); the handled flag is never set.
    void ShortCutEvent(TWMKey* key, bool* handled);
    // Shows the dialog at a tab: kinds 0-5 (see the tab-code table); sub is the caller's Tag.
    void ShowAtTab(int kind, std::intptr_t sub);
    // The font sub-page as a report window's font command opens it (OrderSetupExec, code 1): the
    // panel reads "示範字型", the password panel is hidden, and a free dialog with a report grid
    // chosen comes to the top.
    void ShowFontsForCaller();
    bool IsTabShown(int index) const;
    void LoadTabVisibility();
    bool EnsureCovers();
    void LoadPasswordAccounts();

    // Handlers.
    void Button3Click(TComponent* sender);
    void PageControl1Change(TCustomPageControles* sender);
    void PageControl1Changing();
    void ComboBox6Change(TComponent* sender);
    void ComboBox2Change(TComponent* sender);
    void ComboBox3Change(TComponent* sender);
    void ComboBox1Change(TComponent* sender);
    void SpeedButtonAddClick(TComponent* sender);
    void SpeedButtonDelClick(TComponent* sender);
    void SpeedButtonUpClick(TComponent* sender);
    void SpeedButtonDownClick(TComponent* sender);
    void ButtonDefaultClick(TComponent* sender);
    void FontDefaultClick(TComponent* sender);
    void PanelListSelectResize();
    void CheckBox1Click();
    void CheckBox2Click();
    void RptSecondSetupListChange();
    void Edit1Exit();
    void Edit2Change();
    void UpDown1Click();
    void BitBtn14Click();
    void lblCaptionDblClick(bool toggle);
    void SoundBrowseClick(int row);
    TForm* FontForm() const { return fontForm_; }
    void CheckBoxByAllAccountClick(TComponent* sender);
    void CheckBoxByAlertEntrustFormClick(TComponent* sender);
    void FormResize();
    // Pages 4, 7 and 8.
    void ListBox6Click();
    void ColorPanelClick(TPanel* panel);
    void Button18Click();
    // Page 12.
    void ShowRiskItem();
    void ApplyRiskChecks();
    void StoreRiskPieces();
    void lstRiskListBoxClick();
    void lstRiskListBoxClickCheck();
    void edtPieceChange(TComponent* sender);
    void btnRecoverClick();
    // Page 13.
    void FillUntradable();
    void StoreUntradable();
    void ComboBox7Change();
    void CheckListBox2ClickCheck();
    void CheckBox21Click();
    void ButtonCheckAllClick();
    void ButtonUnCheckAllClick();
    void Button4Click();
    bool UntradableChanged() const { return untradableChanged_; }
    // Page 14.
    void FillFavourites();
    bool AddFavourite(const std::string& text, void* record);
    void StoreFavourites();
    void ComboBoxLeadAcctChange();
    void ComboBoxAcctGroupChange();
    void ListBoxAcctListDblClick();
    void ButtonAddToFavorClick();
    void ListBoxFavorListDblClick();
    void ButtonRemoveFromFavorClick();
    void ButtonMoveUpFavorAcctClick();
    void ButtonMoveDownFavorAcctClick();
    HMODULE ChordBookHandle() const { return chordBook_; }
    HMODULE ChordDealHandle() const { return chordDeal_; }
    // Page 1's handlers.
    void CheckListBox1Click();
    void CheckListBox1ClickCheck(int row);
    void ComboBox4Change(TComponent* sender);
    void ComboBox5Change(TComponent* sender);
    void RadioButton1Click(TComponent* sender);
    void RadioButton3Click(TComponent* sender);
    void RadioButton5Click(TComponent* sender);
    void CheckBox15Click(TComponent* sender);
    void SubCheckBoxClick(TComponent* sender);
    void CheckBoxItemOneClick(TComponent* sender);
    void BitBtn13Click(TComponent* sender);
    void BitBtn6Click(TComponent* sender);
    bool ComboBox4KeyPress(char key) const;
    bool ComboBox5KeyPress(char key) const;
    TAdvOrderOption* ShownItem() const { return shownItem_; }
    // Apply steps of page 1 after validation.
    bool ValidateOrderParams();
    void StoreItemChecks();
    void StoreBatchPos();
    void StoreClearMasks();
    bool StoreAmountCap();
    void Panel9Resize();

    // What tests and the frame read.
    int FirstPageView() const { return firstPageView_; }
    int LastTabCode() const { return lastTabCode_; }
    const std::string& KeyEcho() const { return keyEchoText_; }
    const TStringList* FieldConfig() const { return fieldConfig_.get(); }
    bool PrefsMissing() const { return prefsMissing_; }

    // Apply steps, one a page (see Button3Click): false ends Apply without notices. Those whose
    // editors are not written yet only save what the stores hold.
    bool ApplyReportColumns();
    bool ApplyReportFont();
    bool ApplyOrderParams();
    bool ApplyReportPrompts();
    bool ApplyBatch();
    bool ApplyAccounts();
    bool ApplyColors();
    bool ApplyHotKeyLibraries();
    bool ApplyAlertOrders();
    bool ApplyRiskControl();
    bool ApplyUntradable();
    bool ApplyFavorites();

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DoShow() override;

private:
    // A dialog of its own opens centred on its owner's window, or on the screen without one.
    void PlaceFirstShow();
    void FormCreate();
    void MDIChildDestroy();
    void BuildPages();
    // The dialog at least as wide as its shown tabs, so that every tab is whole in one row.
    void FitTabStrip();
    void LoadFieldConfigGrids();
    void LoadHotKeyLibraries();
    void SelectTab(int tab);
    void KeyEchoStore(WORD key);
    void SendSetupNotice(std::int32_t kind, WPARAM wParam, bool withGrid);
    void RereadOrderConfigKeepingPositions();
    HMODULE LoadCustomLibrary(const char* file) const;

    // Page loading, one member a page; those whose editors are not written yet do nothing.
    void FillReportColumnPage();
    void OpenColumnView();
    void OpenFontView();
    void FillOrderParamList(bool withHidden);
    void BuildOrderParamPage();
    void BuildColumnPage();
    void FillAvailableFields(int grid);
    void BuildPromptPage();
    int SelectedReportClass() const;
    void SoundRowEnable(int row);
    void TimingEditorsEnable();
    void ShowOrderItem(TAdvOrderOption* item);
    void ShowTypeFaceFailure();
    void FillReportPromptPage();
    void ReloadAutoCloseValues();
    void FillBatchPage();
    void FillGroupPage();
    void FillAccountPage();
    void BuildAccountPages();
    void FillColorList();
    void BuildRiskPage();
    void FillRiskList();
    void BuildUntradablePage();
    void BuildFavouritesPage();
    void RefreshFavorites();
    void PrepareUntradablePage();
    void AddAddedFavourites(bool markChanged);
    void DeleteSelectedFavourites();

    int firstPageView_ = 0; // 0 the column sub-page, 1 the font sub-page
    int lastTabCode_ = 5;
    int keyEchoPos_ = -1; // -1: idle
    int currentGrid_ = 0;
    std::uint8_t columnsStale_ = 1;
    char keyEcho_[KeyEchoSize] = {};
    std::string keyEchoText_;
    TForm* fontForm_ = nullptr;
    std::function<void()> savedDeactivate_;
    HMODULE typeFace_ = 0;
    HMODULE chordBook_ = 0;
    HMODULE chordDeal_ = 0;
    std::unique_ptr<TOrderConfigInterface> prefs_;
    std::unique_ptr<TBookKeepInterface> bookKeep_;
    std::unique_ptr<COrderCfgTypeCover> typeCover_;
    std::unique_ptr<COrderLayoutCover> layoutCover_;
    std::unique_ptr<COrderSetupCfgCover> setupCover_;
    std::bitset<PageCount> tabVisible_;
    std::unique_ptr<TStringList> fieldConfig_;
    std::map<int, int> tabPages_;
    std::vector<void*> accountLeaders_;
    std::vector<void*> accountPairs_;
    std::unique_ptr<TRCOption> riskOption_;
    std::vector<std::string> riskTerms_; // copies of BrokerLink's term lines, in its order
    std::vector<void*> favPairs_; // BrokerLink's account pairs of the log-in
    std::unique_ptr<TFavorAccountList> favorList_;
    void* currentColor_ = nullptr; // the chosen report colour entry of BookKeep's table
    bool untradableChanged_ = false;
    bool fillingRisk_ = false;
    bool fillingUntradable_ = false;
    TAG_MYCOPYDATA notice_{};
    TAdvOrderOption* shownItem_ = nullptr;
    std::unique_ptr<TStringList> type2Values_;
    std::unique_ptr<TFont> workFont_;
    bool autoClose_[2] = {true, true};
    int waitTime_[2] = {20, 20};
    int showCount_[2] = {5, 5};
    bool fillingList_ = false;
    bool prefsMissing_ = false;
    bool closed_ = false;
    bool placed_ = false;
};
