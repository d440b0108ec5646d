// TFormCateView: the window the host creates for every quote board. A strip of tabs, one per
// board title, above one board grid form (TFormCateData) that shows the board of the selected
// tab. The frame owns the grid form, the title list and its loader, the page bookkeeping, the
// link to other windows (the warrant list arrives that way), two host hot keys (F8 stock
// selection, F9 chart board) and the launch parameters of the module's Execute. Its members
// spread over two sources: formcateview.cpp, and formcateview_state.cpp (the saved view state).
#pragma once

#include "mdichild/mdichild.h"
#include "modules/tickerwall/shared/tickerwalltitle.h"
#include "platform/core/winmessages.h"

#include <cstdint>
#include <memory>
#include <string>

class TBitBtn;
class TBoardPageControl;
class TFormCateData;
class TImageList;
class TList;
class TMemoryStream;
class TPanel;
class TStrings;
class TStream;
class TSyncCtrl;
class TTickerWallTitle;
struct TSyncItem;
struct TWMKey;

// Messages of the board windows.
namespace boardmsg {
inline constexpr UINT ShowSingleBoard = WM_USER + 7; // 1031, wParam a TBoardTitle: tab strip off, show it
inline constexpr UINT ShowBoard = WM_USER + 16; // 1040, wParam a TBoardTitle (to the grid: lParam a kind)
inline constexpr UINT EasyBoardChanged = WM_USER + 17; // 1041, wParam the grid form that changed it
} // namespace boardmsg

// The sync item that carries a warrant list: an array of quote record pointers.
inline constexpr std::int32_t WarrantListItemId = 0x90000;

class TFormCateView : public TMDIChild {
public:
    explicit TFormCateView(TComponent* owner);
    ~TFormCateView() override;

    TPanel* PanelDisp = nullptr;
    TPanel* Panel2 = nullptr;
    TBoardPageControl* PageControl2 = nullptr;
    TPanel* Panel1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TImageList* ImgTabsheet = nullptr;

    // The grid form, owned by the frame.
    TFormCateData* Grid() const { return grid_; }
    // The pages in tab order (TBoardTitle records of the title loader).
    TList* Titles() const { return titles_; }
    TTickerWallTitle* TitleLoader() const { return titleLoader_.get(); }
    TBoardTitle* CurrentTitle() const { return currentTitle_; }
    void SetCurrentTitle(TBoardTitle* title) { currentTitle_ = title; }
    // Quote record pointers of the last warrant list a linked window sent.
    TList* WarrantList() const { return warrantList_; }
    TSyncCtrl* Sync() const { return sync_.get(); }
    const std::string& RootFolder() const { return rootFolder_; }
    bool Zoomed() const { return zoomed_; }
    // The saved state of the form embedded in the chart board.
    TMemoryStream* TechLineParam() const { return techLineParam_.get(); }

    // Page to select at the next rebuild; -1 keeps the page whose caption was active.
    std::int32_t PendingPageIndex = -1;
    // Entries written per 2018 content section of the saved state; at least 1.
    std::int32_t MaxBoardItemCount = 5;

    // Pages.
    void ReloadTitles();
    void SyncTabSheets(TBoardPageControl* pageControl, TList* titles);
    void RebuildPages();
    void ReloadPages();
    void PageControl2Change();
    // Page index of the first title of that name (exact); 0 when none.
    std::int32_t FindPageIndex(const std::string& boardName) const;
    void PageControl2Resize();
    void MDIChildResize();
    void BitBtn1Click();

    // Window links and host keys.
    void ReceiveSyncItem(TSyncItem* item);
    void HandleBoardHotKey(TWMKey* key, bool* handled);

    // The module's Execute: launch pairs and the data text ("QB_NAME=...&QB_CATEGORY=...").
    void ApplyLaunchParams(TStrings* list, const char* data);
    // Value of QB_NAME (0) or QB_CATEGORY (1) of a data pair list; "TICKERWALL" otherwise.
    static std::string GetBoardParam(const TStrings* list, int index);
    // The value read as a C integer (leading digits); 0 for a missing key.
    static std::int32_t GetBoardParamInt(const TStrings* list, int index);
    // A title's column set from CustomLib's FieldUser.ini (or FieldDefine.ini) into list.
    void LoadColumnsFromFieldFiles(TBoardTitle* title, TList* columns);

    // The host's view save and restore: the frame's state in a param stream.
    void ImportState(TStream* params);
    void ExportState(TStream* params);

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void MDIChildCreate();
    void MDIChildDestroy();
    // Selects page `index` (any page, hidden tabs too), gives it the title and shows its board.
    void ShowTitle(TBoardTitle* title);
    void PlaceByWinPos(int winPos);
    void LoadZoomGlyph();

    TFormCateData* grid_ = nullptr;
    std::string rootFolder_;
    TList* titles_ = nullptr;
    TList* warrantList_ = nullptr;
    bool warrantListReceived_ = false;
    std::unique_ptr<TTickerWallTitle> titleLoader_;
    TBoardTitle* currentTitle_ = nullptr;
    std::unique_ptr<TSyncCtrl> sync_;
    std::unique_ptr<TMemoryStream> techLineParam_;
    bool zoomed_ = false;
    bool hotkeysOpen_ = false;
};
