// The controller: the host's main form, a small borderless window with the logo and one line of
// start-up status. It binds the language library and the two server links in order, builds the
// host's services, runs the start continuation until the frames are open, and is the window
// every module sends its service messages to.
//
// Its members spread over formcontroller.cpp (start, close, settings, tray commands),
// formcontroller_update.cpp (the program update step and the registry set-up) and
// formcontroller_fileversion.cpp (the file-version report).
#pragma once

#include "platform/ui/form.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QtGui/QPixmap>

class QAction;
class QLabel;
class QMenu;
class TAutoRun;
class TChildFormLib;
class TFormEx;
class TFormLibraryViewer;
class TFileMover;
class TFramesOwner;
class THostFrames;
class THostMessageInterface;
class TLangSetterInterface;
class TMessageInterface;
class TMenuKit;
class TMenuStore;
class TOrderInterface;
class TQuoteInterface;
class TRunLib;
class TStatusLine;
class TSystemParam;
class TTrayIcon;

// Language text numbers the controller shows.
namespace hosttext {
inline constexpr int Binding = 33146;
inline constexpr int BuildingLists = 33148;
inline constexpr int LoadingSettings = 33713;
inline constexpr int TrayMenu = 33743;
inline constexpr int Catalogue = 33705;
inline constexpr int Dialogs = 33737;
inline constexpr int AutoRunList = 33712;
inline constexpr int Continuing = 33711;
inline constexpr int OpeningFrames = 33706;
inline constexpr int OpeningPopupViews = 33742;
inline constexpr int KeepWaiting = 33707;
inline constexpr int StartingItem = 20395;
inline constexpr int CloseQuestion = 20349;
inline constexpr int CloseTitle = 34140;
inline constexpr int WaitingForQuotes = 33714;
inline constexpr int QuoteLinkMissing = 33715;
inline constexpr int OrderLinkMissing = 33716;
inline constexpr int EntryMissing = 33717;
} // namespace hosttext

// Where the status window stands for a LoadingStatusPos value, W and H being the right and
// bottom edges of the work area.
TPoint ControllerPosition(int loadingStatusPos, int workRight, int workBottom, int width, int height);

class TFormController : public TForm {
public:
    explicit TFormController(TComponent* owner);
    ~TFormController() override;

    // A required library that is missing stops the start; the text says which.
    const std::string& StartError() const { return FStartError; }

    void ShowStatus(const std::string& text);
    std::int8_t ProcessStatus() const { return FProcessStatus; }
    void SetProcessStatus(std::int8_t value);
    void StartContinuation();
    void FrameReported();
    void OnQuoteNotice(LPARAM notice);
    // HM_LINKSTATE: the last server-link state text.
    void ShowLinkState();
    // The WM_AUTORUNHELLO handshake of a started program.
    void AutoRunAnnounced(HWND window);
    // HM_COMEFORWARD from another instance.
    void ComeForward();
    // WM_CLOSE: honoured only in states 1, 2 and 3.
    void CloseRequest(LPARAM lParam);
    // HM_EXITITEM: the tray's exit item closes in any state once the start has begun.
    void ExitItemChosen(LPARAM lParam);
    // SIGTERM or SIGINT (the signal hand-off calls it on the GUI thread): every open question
    // ends unanswered, then the close runs once, without a question.
    void SignalShutdown(int signo);
    // HM_SIGNALCLOSE.
    void CloseOnSignal();
    // A signal asked the program to end.
    bool Signalled() const { return FSignalled; }
    // The close was accepted and its steps have begun; nothing asks again from here on.
    bool ShutdownStarted() const { return FShutdownStarted; }

    // Host settings and language texts.
    void LoadHostSettings();
    void SaveHostSettings();
    void LoadGroupColours();
    void ApplyLanguageTexts();

    // Tray menu commands.
    void LangCHTClick();
    void LangZHHClick();
    void LangCHSClick();
    void LangENUClick();
    void LatestNewsClick();
    void LatestNews20Click();
    void QuoteCommandClick();
    void OrderCommandClick();
    void LibViewClick();
    void ShowCentralControlClick();
    void BlockErrorMsgClick();
    void MoveFilesClick();
    void FileVersionInfoClick();
    void MenuKitClick(QAction* sender);

    // The program update: installs a finished download of the update folder (at the close and
    // from MoveFilesClick), then applies the registry set-up.
    void MoveUpdatedFiles();
    // The mover's OnFileMoved: one line in the update progress window.
    void ReportMovedFile(TFileMover* mover, const std::string& entry, int kind, DWORD error);
    // Applies the items of System\RegistrySetup.ini newer than LastUpdateVersion.
    void RunRegistrySetup();
    // The file-version report (Temp\FileVersionInfo.ini); returns its path.
    std::string ShowFileVersionInfo();

    // The utility timer's tick (every second).
    void UtilityTimerTimer();

    TSystemParam& SystemParam() const { return *FSystemParam; }
    TChildFormLib* ChildFormLib() const { return FChildFormLib.get(); }
    TAutoRun* AutoRun() const { return FAutoRun.get(); }
    // The frames list; null once the controller's destruction began.
    THostFrames* Frames() const { return FFrames.get(); }
    // The host's services; null once the controller's destruction began.
    TMessageInterface* Services() const;
    // The pop-up module windows kept from one run to the next.
    std::string PopupViewsFile() const;
    TMenuStore* MenuStore() const { return FMenuStore; }
    TMenuKit* MenuKit() const { return FMenuKit; }
    TFormEx* FormEx1() const { return FFormEx1; }
    // The notification-area icon of the form extension.
    TTrayIcon* Tray() const;
    // Puts the tray icon in the notification area, once: after the start's first window has
    // painted, or at once where the start shows no window. A module's own choice (below) holds.
    void ShowTrayIcon();
    void SetTrayIconVisible(bool visible);
    TStatusLine* LabelStatus() const { return FLabelStatus; }
    QLabel* ImageLogo() const { return FImageLogo; }
    bool LogoLoaded() const { return !FLogo.isNull(); }
    // Seconds since midnight on the host clock.
    int HostClock() const { return FHostClock; }

    // Controller state read by the host's services.
    bool SymbolsReady = false;
    bool AbortStart = false;
    bool ConfirmOnClose = true;
    bool Closing = false;
    bool CloseQueryBusy = false;
    bool FramesHidden = false;
    TForm* ActiveFrame = nullptr;
    TForm* SavedFrame = nullptr;
    std::int32_t PendingFrames = 0;
    std::int32_t StatusCountdown = 0;
    std::int32_t IdleSeconds = 0;
    std::int32_t SpeedMode = 0;
    bool BlockErrorMessage = true;
    std::int32_t LastUpdateVersion = 0;
    std::string ParamText;
    std::string PathText;

    // The tray menus and their items.
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* ViewSetup = nullptr;
    QAction* GroupSetup = nullptr;
    QAction* GroupDisplay = nullptr;
    QAction* CreateMultiView = nullptr;
    QAction* Request = nullptr;
    QAction* LatestNews = nullptr;
    QAction* LatestNews20 = nullptr;
    QAction* Debug = nullptr;
    QAction* QuoteCommand = nullptr;
    QAction* OrderCommand = nullptr;
    QAction* LibView = nullptr;
    QAction* ShowCentralControl = nullptr;
    QAction* MoveFiles = nullptr;
    QAction* FileVersionInfo = nullptr;
    QAction* BlockErrorMsg = nullptr;
    QAction* LanguageOption = nullptr;
    QAction* LangCHT = nullptr;
    QAction* LangZHH = nullptr;
    QAction* LangCHS = nullptr;
    QAction* LangENU = nullptr;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void BuildMenus();
    void InstallApplicationHooks();
    void FormCreate();
    // The start-up window's logo from path into FLogo; false when none could be read.
    bool LoadLogo(const std::string& path);
    void FormCloseQuery(bool& canClose);
    void FormDestroy();
    bool BindQuoteLink();
    bool BindOrderLink();
    // The order link's own start (its settings, its files) waits until the first window a
    // user meets has painted; it runs once, at the latest before the frames or a log-in need it.
    void RunOrderLink();
    // What waits for the start's first window: the dialog libraries and the order link.
    void RunAfterFirstWindow();
    void ShowAutoRunItem(TRunLib* item, std::uint8_t phase);
    void FinishFrames();
    void RunPhaseOnce(int phase);
    // The phase's items from the index on; after one that shows a window the rest start once
    // that window has painted, so the first window a user meets is not held up by the others.
    void RunPhaseFrom(int phase, int from);
    void SaveScreenshot();
    void SetLanguage(int languageId);
    // The tray menus before the start is complete: only the exit item answers.
    void UpdateTrayItems();
    // The start-up window (or, without one, the tray's menu) comes forward.
    void ShowStartWindow();
    // The close's own steps, once.
    void RunShutdownSteps();

    TSystemParam* FSystemParam;
    std::string FStartError;
    std::int8_t FProcessStatus = -1;
    int FHostClock = 0;
    bool FPhase0Ran = false;
    bool FPhase1Ran = false;
    bool FOrderLinkRan = false;
    bool FCentralControlShown = false;
    bool FShutdownStarted = false;
    bool FSignalled = false;
    bool FFramesLoaded = false;
    bool FPopupViewsOpened = false;
    bool FDestroyed = false;
    bool FTrayIconDecided = false;
    bool FUpdating = false;

    QLabel* FImageLogo = nullptr;
    TStatusLine* FLabelStatus = nullptr;
    QPixmap FLogo;
    TMenuStore* FMenuStore = nullptr; // owned as components
    TMenuKit* FMenuKit = nullptr;
    TFormLibraryViewer* FLibraryViewer = nullptr;
    TFormEx* FFormEx1 = nullptr; // owned as a component

    std::unique_ptr<TLangSetterInterface> FLanguage;
    std::unique_ptr<TQuoteInterface> FQuote;
    std::unique_ptr<TOrderInterface> FOrder;
    std::unique_ptr<TChildFormLib> FChildFormLib;
    std::unique_ptr<TAutoRun> FAutoRun;
    // The frames are made before the services, which reach them, and go after them.
    std::unique_ptr<TFramesOwner> FFramesOwner;
    std::unique_ptr<THostFrames> FFrames;
    std::unique_ptr<THostMessageInterface> FMessages;
};

// The program-wide objects of the running host: the controller, the catalogue and the link
// group colours (entry 0 is always 0).
TFormController* Controller();
TChildFormLib* ChildFormLib();
const std::vector<int>& GroupColours();
// The language text that opens a file-move report line of the update step (kind 0, 1, 2, other).
std::string FileMoveText(int kind);
