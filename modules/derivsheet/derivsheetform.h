// TDerivSheetForm: the warrant search window "權證搜尋", a black filter bar (type, issuer,
// remaining days, exercise ratio, underlying, warrant code, strike range, "搜尋") without a
// result grid of its own: a search hands its list of warrant records to the linked windows
// (item 0x90000, the record pointers, and item 0, the first warrant's key), and a linked board
// shows them. The searches are in derivsheetform_search.cpp, the pickers and the key relay in
// derivsheetform_pickers.cpp; the saved state is a fixed 180-byte record (derivsheetstate.h).
#pragma once

#include "mdichild/mdichild.h"
#include "platform/ui/uitypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TComboBox;
class TEdit;
class TLabel;
class TPanel;
class TSpeedButton;
class TBitBtn;
class TStream;
class TSymbol;
class TSyncCtrl;
class TTwsOptBySTK;
class TTwsOptByAPLY;
class TFindContentObj;
class TShowBrokerForm;
class TShowSymbolForm;
class TForm1;
struct TWMKey;
struct TDefineItem;
struct TDerivSheetState;

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

// Window messages of the window and its pickers.
namespace derivsheetmsg {
inline constexpr UINT ViewShown = 1025; // WM_USER + 1: wParam the frame
inline constexpr UINT IssuerPicked = 3054; // lParam the issuer's index
inline constexpr UINT UnderlyingPicked = 3056; // lParam the underlying's index
inline constexpr UINT HidePicker = 4453;
} // namespace derivsheetmsg

// The window-link item of the result list.
inline constexpr std::int32_t kResultListItem = 0x90000;

class TDerivSheetForm : public TMDIChild {
public:
    explicit TDerivSheetForm(TComponent* owner);
    ~TDerivSheetForm() override;

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label8 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TComboBox* ComboBox2 = nullptr;
    TComboBox* ComboBox3 = nullptr;
    TComboBox* ComboBox4 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TEdit* Edit3 = nullptr;
    TEdit* Edit4 = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TBitBtn* Button1 = nullptr;

    // The plug-in frame's calls.
    void ImportParam(TStream* params) { LoadState(params); }
    void ExportParam(TStream* params) { SaveState(params); }
    void GoSleep() { StopViewNotice(); }
    void WakeUp() { StartViewNotice(); }
    void ShortCutEvent(TWMKey* key, bool* handled) { MDIChildShortCut(key, handled); }

    void LoadState(TStream* stream);
    void SaveState(TStream* stream);

    // Handlers. The sender may be a control or one of the markers below (compared, never used).
    void Button1Click(TComponent* sender);
    // The search as the window runs it by itself, not from the user's 搜尋.
    void AutoSearchNow();
    void Edit1Change(TComponent* sender);
    void Edit2Change(TComponent* sender);
    void Edit3Change(TComponent* sender);
    void Edit4Change(TComponent* sender);
    void ComboBox1Change(TComponent* sender);
    void ComboBox2Change(TComponent* sender);
    void SpeedButton1Click(TComponent* sender);
    void SpeedButton2Click(TComponent* sender);
    void Edit1Enter(TComponent* sender);
    void Edit2Enter(TComponent* sender);
    void Edit3Enter(TComponent* sender);
    void Edit4Enter(TComponent* sender);
    void Edit1Exit(TComponent* sender);
    void Edit1KeyDown(TComponent* sender, WORD& key, TShiftState shift);
    void MDIChildShortCut(TWMKey* key, bool* handled);

    void LoadSelections();
    void OnViewShown(void* frame);
    void OnContentsChanged();
    void OnContentsListChanged();
    void PickUnderlying(int index);
    std::string UnderlyingCode() const;
    void ShowUnderlyingText();
    void FindUnderlyingBoard(const std::string& code);
    int ResolveUnderlying(const std::string& code, int mode);
    int ResolveTypedText(TEdit* edit);
    int ResolveWarrantCode(const std::string& text);
    int FilterUnderlyingWarrants(records::TQuoteSymbolRecord* underlying);
    void PublishResults(const std::vector<records::TQuoteSymbolRecord*>& list);
    void PublishSingle(records::TQuoteSymbolRecord* record, bool publish);

    // The search filters over one record (public for the tests and the benchmark).
    static bool TypeAccepts(int typeIndex, const std::string& code);
    // missingPasses: the answer for a record without a remaining-days value.
    static bool DaysAccept(int band, double days, bool missingPasses);
    static bool RatioAccepts(int band, double ratio);
    bool StrikeAccepts(double strike) const;

    // The silent restore and the issuer-refill markers.
    static TComponent* const kRestoreMarker;
    static TComponent* const kRefillMarker;

    // State, named as the window's design names it.
    bool PendingRefresh = false;
    void* MdiFrame = nullptr;
    TForm1* EditOverlay = nullptr;
    std::unique_ptr<TSymbol> Underlying;
    std::unique_ptr<TSymbol> Lookup;
    std::unique_ptr<TSyncCtrl> SyncCtrl;
    std::unique_ptr<TTwsOptBySTK> ByUnderlying;
    std::unique_ptr<TTwsOptByAPLY> ByIssuer;
    std::unique_ptr<TFindContentObj> Finder;
    int RestoreStep = 0;
    int Gap = 10;
    // The bar's design height, which its two rows share.
    static constexpr int BarHeight = 70;
    int TypeIndex = 0;
    int IssuerIndex = 0;
    int LastEdit = 0;
    int OverlayMode = 0;
    bool RestorePending = false;
    bool AutoSearch = false; // the search under way is the window's own
    bool AutoSearchAsked = false; // the window's own search has asked for an issuer
    double StrikeMax = 0;
    double StrikeMin = 0;
    std::string LastUnderlyingText;
    std::vector<records::TQuoteSymbolRecord*> IssuerSymbols;
    std::vector<records::TQuoteSymbolRecord*> Results;
    std::vector<TDefineItem*> Underlyings;
    std::vector<records::TQuoteSymbolRecord*> UnderlyingSymbols;
    // "%02d) %s %s" lines with their records.
    std::vector<std::pair<std::string, records::TQuoteSymbolRecord*>> Matches;
    TShowBrokerForm* IssuerPicker = nullptr;
    TShowSymbolForm* UnderlyingPicker = nullptr;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void MDIChildCreate();
    void MDIChildDestroy();
    void MDIChildResize();
    void MDIChildHandleChanged(HWND oldHandle, HWND newHandle);
    void OnQuoteNotice(WPARAM wParam, LPARAM lParam);
    void StartViewNotice();
    void StopViewNotice();
    void FillCombo(TComboBox* combo, const std::vector<std::string>& names);
    std::vector<std::string> ListIssuerNames();
    void RebuildIssuerSymbols();
    void RebuildUnderlyings();
    // Sets a box's text and runs its change handler, as a user's edit would.
    void SetEditText(TEdit* edit, const std::string& text);
    void ReplaceOverlay(TEdit* edit, bool empty);
    void FreeOverlay();
    // Points the exported pop-up pointers at this window's pickers, or clears them.
    void PublishPopups(bool created);
    std::vector<records::TQuoteSymbolRecord*> FilterRest(const std::vector<records::TQuoteSymbolRecord*>& kept,
                                                         bool missingDaysPass);
    int AddMatch(records::TQuoteSymbolRecord* record, TSymbol& symbol);

    bool destroyed_ = false;
    bool viewNoticeOpen_ = false;
    // The boxes' design widths (the four lists, the underlying and the code box), for the layout.
    std::vector<int> designWidths_;
};
