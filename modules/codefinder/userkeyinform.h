// TUserKeyInForm: the symbol search dialog "輸入代號/名稱" that the host opens when a character
// is typed into a frame (and modules open through the host). From two typed characters on it
// lists the quote store's symbols whose code (or else name) begins with the text, within the
// ticked market scopes, after the aliases of CodeFinder_Mapping.Ini; the chosen symbol goes to
// the window that opened the dialog (CustomNotice, value 1) and, in normal mode, to the windows
// linked with it (its 24-byte key).
#pragma once

#include "platform/core/wintypes.h"
#include "platform/ui/form.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TBitBtn;
class TCheckBox;
class TEdit;
class TGroupBox;
class TListBox;
class TLabel;
class TPanel;
class TSymbol;
class TSyncCtrl;

namespace records {
struct TQuoteSymbolRecord;
struct TSymbolKey;
} // namespace records

// One alias section of CodeFinder_Mapping.Ini.
struct TStringMapping {
    std::string Section;
    std::string Symbol;
    std::string Code;
    std::string Name;
};

// The scope boxes by their place in the dialog.
enum TCodeFinderScope { csTSE, csOTC, csFTC, csOPT, csSPC, csOther, csScopeCount };

// The text searched for a typed text (code page 950): the alias rules when mappings exist,
// else the text in upper case; at most 27 bytes.
std::string CodeFinderSearchText(const std::string& typed, const std::vector<TStringMapping>& mappings);
// Whether a symbol of this key shows with the given boxes ticked; emerging stocks (exchange 1,
// sub-exchange 4) only with the emerging-market flag.
bool CodeFinderScopeShows(const records::TSymbolKey& key, const bool (&ticked)[csScopeCount], bool enableOtc);

// The longest text the dialog searches, in bytes.
inline constexpr std::size_t kCodeFinderSearchBytes = 27;

class TUserKeyInForm : public TForm {
public:
    explicit TUserKeyInForm(TComponent* owner);
    ~TUserKeyInForm() override;

    TPanel* Panel1 = nullptr;
    TEdit* Edit1 = nullptr;
    TListBox* ListBox1 = nullptr;
    TLabel* Label1 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TCheckBox* TSECheckBox = nullptr;
    TCheckBox* OTCCheckBox = nullptr;
    TCheckBox* FTCCheckBox = nullptr;
    TCheckBox* OPTCheckBox = nullptr;
    TCheckBox* SPCCheckBox = nullptr;
    TCheckBox* OtherCheckBox = nullptr;
    TBitBtn* Button1 = nullptr;

    // Opens the dialog for a target window with the host's message record (16 bytes: message,
    // wParam, lParam, result).
    void OpenFor(HWND target, const void* messageRecord);

    void Edit1Change(TComponent* sender);
    void CheckBoxClick(TComponent* sender);
    void Button1Click(TComponent* sender);
    void ListBox1Click();
    void ListBox1DblClick();
    void FormShortCut(WORD key, TShiftState shift, bool& handled);

    HWND Target() const { return target_; }
    bool AddMode() const { return addMode_; }
    const std::vector<TStringMapping>& Mappings() const { return mappings_; }
    // The record a row carries.
    records::TQuoteSymbolRecord* RowRecord(int row) const;
    // Selects a row as a double click or Enter does.
    void SelectRow(int row);

private:
    void FormCreate();
    void FormDestroy();
    void FormDeactivate();
    void ReadOptions();
    void LoadMappings();
    void Search();
    void SearchTrigger();
    void UpdateLabel();
    void ShowPrompt();
    void Layout();
    void SetDialogWidth();
    void CloseDialog();
    void FocusEditAtEnd();
    TCheckBox* ScopeBox(int scope) const;

    std::unique_ptr<TSymbol> symbol_;
    std::unique_ptr<TSyncCtrl> sync_;
    std::vector<TStringMapping> mappings_;
    bool enableOtc_ = false;
    bool selecting_ = false;
    bool addMode_ = false;
    HWND target_ = 0;
    bool scopeShown_ = false;
    bool layingOut_ = false;
};
