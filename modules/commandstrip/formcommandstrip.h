// TFormCommandStrip: the menu bar band, one along the top of every frame. One control bar holds
// the frame's main menu (a menu tool bar over a menu definition), the view switch bar, the fork
// bar and the pop-up window bar; the bars' layout is the band's saved state (INI text in the
// frame's band stream, else the group's layout file, else the default one). This header's
// members spread over two sources: formcommandstrip.cpp (construction, layout, options menu,
// the menu's commands, texts) and formcommandstrip_bars.cpp (the view, fork and pop-up bars'
// buttons, the view and pop-up notices, the frame caption).
#pragma once

#include "common/contracts/hostservices.h"
#include "modules/commandstrip/menuconfig.h"
#include "platform/ui/form.h"

#include <memory>
#include <string>

class QAction;
class QMenu;
class TControlBar;
class TMemIniFile;
class TMemoryStream;
class TMenuImageList;
class TMenuKit;
class TMenuToolBar;
class TMultiView;
class TToolBar;
class TToolButton;
struct TViewItemData;

class TFormCommandStrip : public TForm {
public:
    static constexpr const char* BandClassName = "TFormCommandStrip";

    explicit TFormCommandStrip(TComponent* owner);
    ~TFormCommandStrip() override;

    // The visual parent; the frame is the MDI frame that holds it.
    void SetBandParent(QWidget* parent);
    TForm* Frame() const { return frame_; }

    TControlBar* ControlBar1 = nullptr;
    TMenuToolBar* TBMenu = nullptr;
    TToolBar* TBViews = nullptr;
    TToolButton* LoadView = nullptr;
    TToolBar* TBForks = nullptr;
    TToolBar* TBControl = nullptr;
    TToolButton* FullScreen = nullptr;
    TToolButton* SingleWindow = nullptr;
    QMenu* MainMenu1 = nullptr;
    TMenuKit* MenuKit = nullptr;
    QMenu* PopupMenuOption = nullptr;
    QAction* SaveConfigToFile = nullptr;

    TMenuConfig MenuConfig{BandClassName};

    void LoadBandParam(TMemoryStream* stream);
    void SaveBandParam(TMemoryStream* stream);
    void WriteBandConfig(TMemIniFile* ini);
    std::string DefaultConfigFileName() const;
    void RebuildBars();
    void ArrangeToolBars();
    void ApplyLanguageTexts();

    void BuildViewButtons();
    void BuildForkButtons();
    void BuildPopupButtons();
    void ViewChangedNotice(TViewItemData* item);
    void UpdateFrameCaption(TViewItemData* item);
    void PopupFormNotice(TComponent* window, int code);
    void FitPopupBar();
    TMultiView* MultiViewObject() const { return multiView_.get(); }

    // Handlers of the control table.
    void ControlBar1Resize();
    void PopupMenuOptionPopup();
    void SaveConfigToFileClick();
    void MenuKitClick(QAction* sender);
    void LoadViewClick(TComponent* sender);
    void FullScreenClick(TComponent* sender);
    void SingleWindowClick(TComponent* sender);
    void ToggleToolBarClick(QAction* item);
    void ViewButtonClick(TComponent* sender);
    void ForkButtonClick(TComponent* sender);
    void PopupButtonClick(TComponent* sender);
    // The pointer entered a button of the pop-up bar: its hint becomes the window's caption.
    void ControlBarButtonEnter(TToolButton* button);

    // Asked for the file name of "Saving Configuration To File" (the save dialog by default).
    std::function<std::string(const std::string& folder, const std::string& name)> PickSaveFile;

protected:
    // The menu bar sizes itself once its buttons are polished: the bars after it move along.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void PrepareIcons();
    // Asks the host for the frame and its view group again and rebuilds the bars; tried again
    // shortly while the host does not know the frame yet.
    void FollowFrame(int triesLeft);
    void SelectActiveView();
    TToolButton* NewButton(TToolBar* bar, void (TFormCommandStrip::*click)(TComponent*));
    void FillPopupButton(TToolButton* button, TForm* window);

    TForm* frame_ = nullptr;
    std::unique_ptr<TMultiView> multiView_;
    tagApplicationProperty appProperty_;
    std::unique_ptr<TMenuImageList> viewIcons_;
    std::unique_ptr<TMenuImageList> forkIcons_;
    bool arranging_ = false;
    bool forkBarHad_ = false;
    int menuWidth_ = 0;
};
