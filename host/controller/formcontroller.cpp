/*
 * Takes the program from its first status text to its last saved setting, with one small window
 * standing for the host meanwhile. FormCreate binds the quote and order links and loads the
 * settings; StartContinuation then opens the frames if the symbol data is there, or waits until
 * OnQuoteNotice posts it a second run. FProcessStatus records how far the start has come and
 * decides which tray items and close requests are answered. Link threads never touch the window:
 * they leave a text under a mutex and post a message. The close passes FormCloseQuery, then
 * RunShutdownSteps while the modules still work, then FormDestroy, which stops the links before it
 * unloads their libraries.
 */
#include "host/controller/formcontroller.h"

#include "common/contracts/hostservices.h"
#include "common/contracts/quotenotices.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "components/formex.h"
#include "components/trayicon.h"
#include "common/bindings/libraryinterface.h"
#include "host/base/debugstring.h"
#include "host/base/hostglobals.h"
#include "host/base/hostlog.h"
#include "host/base/damagednotice.h"
#include "host/base/savereport.h"
#include "host/base/hostmessages.h"
#include "host/base/langtext.h"
#include "host/base/systemparam.h"
#include "host/catalogue/autorun.h"
#include "host/catalogue/childformlib.h"
#include "host/catalogue/dialoglibs.h"
#include "host/controller/hostmessageinterface.h"
#include "host/controller/langsetter.h"
#include "host/controller/libraryviewer.h"
#include "host/controller/shutdown.h"
#include "host/controller/speedmode.h"
#include "host/controller/startwork.h"
#include "host/controller/statusline.h"
#include "host/frames/frameslist.h"
#include "host/frames/inputhooks.h"
#include "host/services/launchrunner.h"
#include "components/menus/menukit.h"
#include "components/menus/menustore.h"
#include "host/services/messageinterface.h"
#include "host/services/notices.h"
#include "host/services/popupviews.h"
#include "platform/core/datetime.h"
#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "platform/core/timers.h"
#include "platform/ui/application.h"
#include "platform/ui/firstpaint.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/screen.h"

#include <QtCore/QLocale>
#include <QtCore/QTime>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <mutex>

namespace {

constexpr UINT_PTR UtilityTimerId = 1;
// Counted down by the one-second utility timer. A new status text starts the count afresh, so the
// window goes about 30 seconds after the last text and not after the first.
constexpr int StatusSeconds = 30;
// The size before FormCreate fits the window to the logo, or without a logo to the height of the
// status line.
constexpr int ClientWidth = 313;
constexpr int ClientHeight = 126;

// Set at the start of the constructor and cleared in the destructor, so callers of Controller()
// must expect null on either side of that life.
TFormController* g_controller = nullptr;
// Filled by LoadGroupColours. Index 0 holds a fixed 0 and the colours read from the file start at
// index 1.
std::vector<int> g_groupColours;

// The server links report their state from their own threads: they only build one text here
// and post HM_LINKSTATE, and the controller shows it on the GUI thread.
struct LinkStateTexts {
    std::string PrefixIdle; // state 0
    std::string PrefixOther;
    std::string QuoteInfix;
    std::string OrderInfix;
};
// Guards g_linkTexts and g_linkStateText, which the GUI thread and the link threads share. It is
// not recursive: code that holds it must not call PostLinkState or ShowLinkState.
std::mutex g_linkMutex;
LinkStateTexts g_linkTexts;
// Holds the latest text alone. When two states arrive before the GUI thread handles the first
// message, both messages show the second text.
std::string g_linkStateText;
// Atomic because link threads read it while the GUI thread sets it in the constructor and puts it
// back to 0 in the destructor.
std::atomic<HWND> g_controllerHandle{0};

// File-move report prefixes of the update step (kind 0, 1, 2, other).
std::string g_moveTexts[4];

// Stores the text first and posts afterwards, so the handler of the message finds it in place. The
// inner block ends the lock before the post.
void PostLinkState(std::string text)
{
    {
        std::lock_guard<std::mutex> lock(g_linkMutex);
        g_linkStateText = std::move(text);
    }
    ::PostMessage(g_controllerHandle.load(), HM_LINKSTATE, 0, 0);
}

// Joins prefix, infix and the link's own words; a null text counts as empty. The lock covers just
// the reading of the language texts and must be gone before PostLinkState, which takes the same
// mutex and would otherwise wait for itself.
void QuoteLinkState(std::int32_t state, const char* text)
{
    std::string status;
    {
        std::lock_guard<std::mutex> lock(g_linkMutex);
        status = (state == 0 ? g_linkTexts.PrefixIdle : g_linkTexts.PrefixOther) + g_linkTexts.QuoteInfix;
    }
    PostLinkState(status + (text ? text : ""));
}

// The order link's twin of QuoteLinkState, with the same rule about the lock. It also writes a
// debug line, but only while the host's globals exist, since the call comes from the link's side.
void OrderLinkState(std::int32_t state, const char* text)
{
    if (THostGlobals::Instance())
        HostDebugText().Output("<DeskHost><ActionState><StateType=%d><%s>", static_cast<int>(state), text ? text : "");
    std::string status;
    {
        std::lock_guard<std::mutex> lock(g_linkMutex);
        status = (state == 0 ? g_linkTexts.PrefixIdle : g_linkTexts.PrefixOther) + g_linkTexts.OrderInfix;
    }
    PostLinkState(status + (text ? text : ""));
}

// Here data is the controller that FormCreate passed to OpenTongueBox. FormDestroy withdraws this
// callback before the controller goes, so the pointer does not outlive its object.
void LanguageChanged(void* data)
{
    if (auto* controller = static_cast<TFormController*>(data))
        controller->ApplyLanguageTexts();
}

// The Windows language id of the system locale, cut to 16 bits.
WORD SystemLocaleId()
{
    const QLocale locale = QLocale::system();
    if (locale.language() == QLocale::Chinese) {
        // Hong Kong is tested before the script, so a Hong Kong locale written in simplified
        // characters still gives 0x0C04. Elsewhere simplified script or China gives 0x0804, and
        // what is left of Chinese, Taiwan for example, gives 0x0404. A language other than Chinese
        // falls through to 0x0409.
        if (locale.territory() == QLocale::HongKong)
            return 0x0C04;
        if (locale.script() == QLocale::SimplifiedChineseScript || locale.territory() == QLocale::China)
            return 0x0804;
        return 0x0404;
    }
    return 0x0409;
}

// Leaves the caption alone when the id has no text, so the captions set in BuildMenus serve as the
// fallback.
void SetItemCaption(QAction* action, int id)
{
    const std::string text = LangText(id);
    // A language without this text keeps the form's caption.
    if (action && !text.empty())
        action->setText(QString::fromStdString(text));
}

// A language text, or the English words when the language library has none.
std::string TextOr(int id, const char* english)
{
    const std::string text = LangText(id);
    return text.empty() ? std::string(english) : text;
}

// The file a server-link library of CommonLib loads from, as the loader resolves it.
std::string LinkLibraryFile(const std::string& folder, const char* name)
{
    return ChooseLibraryFile(JoinLibraryPath(folder, name));
}

// Lists the names whose entry point is null, parted by commas: with Execute and HasSymbols absent
// the result is "Execute, HasSymbols". An empty result means that nothing is missing, which is
// what the two Bind methods test.
std::string MissingEntries(std::initializer_list<std::pair<const char*, bool>> entries)
{
    std::string missing;
    for (const auto& [name, present] : entries)
        if (!present)
            missing += (missing.empty() ? "" : ", ") + std::string(name);
    return missing;
}

// The controller as the frames list sees it.
class TControllerFrames : public TFramesOwner {
public:
    explicit TControllerFrames(TFormController& controller) : FController(controller) { }
    TSystemParam& Settings() const override { return FController.SystemParam(); }
    TChildFormLib* Catalogue() const override { return FController.ChildFormLib(); }
    // True at status 1 alone, thus not while the frames and pop-up views are still being opened (4
    // and 5).
    bool HostRunning() const override { return FController.ProcessStatus() == 1; }
    HWND OwnerWindow() const override { return FController.Handle(); }
    // One more frame that FrameReported has to count down before FinishFrames may complete the
    // start.
    void FrameToReport() override { ++FController.PendingFrames; }
    void FrameDeleted(TForm* frame) override
    {
        // Both pointers are plain and own nothing. Without this a deleted frame would still be
        // handed out as the active one, for instance by the input hooks.
        if (FController.ActiveFrame == frame)
            FController.ActiveFrame = nullptr;
        if (FController.SavedFrame == frame)
            FController.SavedFrame = nullptr;
    }
    TFrameMenus FrameMenus() const override
    {
        return TFrameMenus{FController.ViewSetup, FController.GroupSetup, FController.GroupDisplay};
    }

private:
    TFormController& FController;
};

} // namespace

// Places the window in a corner for 2 to 5 and in the middle for other values. With a work area
// ending at 1920 by 1040 and a window of 313 by 126, 5 gives (1607, 914) and the default gives
// (803, 457), the halves cut to whole numbers.
TPoint ControllerPosition(int loadingStatusPos, int workRight, int workBottom, int width, int height)
{
    switch (loadingStatusPos) {
    case 2:
        return {0, 0};
    case 3:
        return {workRight - width, 0};
    case 4:
        return {0, workBottom - height};
    case 5:
        return {workRight - width, workBottom - height};
    default:
        return {(workRight - width) / 2, (workBottom - height) / 2};
    }
}

// Null before the controller is made and after it is gone; RunHost's signal listener tests for
// that.
TFormController* Controller()
{
    return g_controller;
}

TChildFormLib* ChildFormLib()
{
    return g_controller ? g_controller->ChildFormLib() : nullptr;
}

const std::vector<int>& GroupColours()
{
    return g_groupColours;
}

// Kinds outside 0 to 2 share the last slot: -1 and 7 both give g_moveTexts[3]. The texts are empty
// until ApplyLanguageTexts has run with a language library.
std::string FileMoveText(int kind)
{
    return g_moveTexts[kind >= 0 && kind <= 2 ? kind : 3];
}

// ---- construction --------------------------------------------------------------------------

TFormController::TFormController(TComponent* owner)
    : TForm(owner), FSystemParam(THostGlobals::Instance()->SystemParam.get())
{
    // Published before the menus and services are built, so that what they call can already find
    // the controller and its window handle.
    g_controller = this;
    g_controllerHandle = Handle();
    SetName("FormController");
    SetCaption("FormController");
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    resize(ClientWidth, ClientHeight);

    FImageLogo = new QLabel(this);
    FImageLogo->setObjectName("ImageLogo");
    FImageLogo->setGeometry(0, 0, ClientWidth, ClientHeight);
    FLabelStatus = new TStatusLine(this);
    FLabelStatus->setObjectName("LabelStatus");
    FLabelStatus->setGeometry(0, ClientHeight - TStatusLine::LineHeight, ClientWidth, TStatusLine::LineHeight);

    BuildMenus();
    FMenuStore = new TMenuStore(this);
    FMenuStore->SetName("MenuStore");
    FMenuKit = new TMenuKit(this);
    FMenuKit->SetName("MenuKit");
    FMenuKit->SetMenuStore(FMenuStore);
    FMenuKit->OnClick = [this](QAction* sender) { MenuKitClick(sender); };
    // The form extension's tray icon: its left button opens the menu of the tray menu
    // definition, its right button the host's commands. It answers clicks from the end of the
    // start-up's first step on; until the start is complete only the exit item can be chosen.
    FFormEx1 = new TFormEx(this);
    FFormEx1->SetName("FormEx1");
    TTrayIcon& tray = FFormEx1->TrayIcon();
    tray.SetEnabled(false);
    tray.SetLeftPopupMenu(PopupMenu1);
    tray.SetRightPopUpMenu(PopupMenu2);

    // The frames list exists from the start, empty until the start opens the frames; messages
    // may arrive while FormCreate runs (a link library sending at once).
    FFramesOwner = std::make_unique<TControllerFrames>(*this);
    // Built on the owner object made just before it, so that order must stay. Both FormDestroy and
    // the destructor drop the list explicitly, while the owner object is still there.
    FFrames = std::make_unique<TFramesList>(*FFramesOwner);
    FMessages = std::make_unique<THostMessageInterface>(*this);

    OnCreate = [this] { FormCreate(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    OnDestroy = [this] { FormDestroy(); };
    // Hiding the window by whatever route ends the countdown. Code that wants a new countdown on a
    // hidden window must therefore set it after Hide, as UtilityTimerTimer does.
    OnHide = [this] { StatusCountdown = 0; };
}

TTrayIcon* TFormController::Tray() const
{
    return &FFormEx1->TrayIcon();
}

// Null when the message interface does not exist, so callers test the result before they use it.
TMessageInterface* TFormController::Services() const
{
    return FMessages ? FMessages->Services() : nullptr;
}

std::string TFormController::PopupViewsFile() const
{
    return FSystemParam->RootPath("MultiFrame/PopupViews.ini");
}

TFormController::~TFormController()
{
    // FormDestroy normally has run from OnDestroy by now and returns at once through FDestroyed;
    // this call covers a controller deleted without it. The handlers are then cleared so that the
    // base class cannot call back into a half-destroyed object.
    FormDestroy();
    OnDestroy = nullptr;
    OnHide = nullptr;
    FMessages.reset();
    FFrames.reset();
    if (g_controller == this)
        g_controller = nullptr;
    g_controllerHandle = 0;
}

// Makes both tray menus with built-in captions, which ApplyLanguageTexts later replaces where the
// language library has a text. PopupMenu1 stays empty here: FormCreate has the menu kit fill it
// from TrayIconMenu.ini.
void TFormController::BuildMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");

    auto item = [](QWidget* menu, const char* name, const char* caption) {
        auto* action = new QAction(QString::fromUtf8(caption), menu);
        action->setObjectName(name);
        menu->addAction(action);
        return action;
    };
    // The plain name goes to the action in the parent menu and the name with "Menu" added to the
    // menu itself: "Request" gives the action Request and the menu RequestMenu. Callers keep the
    // action, because hiding or disabling it covers the whole submenu.
    auto subMenu = [this](QMenu* menu, const char* name, const char* caption) {
        QMenu* sub = menu->addMenu(QString::fromUtf8(caption));
        sub->setObjectName(QString(name) + "Menu");
        sub->menuAction()->setObjectName(name);
        return sub;
    };

    ViewSetup = subMenu(PopupMenu2, "ViewSetup", "分割設定")->menuAction();
    GroupSetup = subMenu(PopupMenu2, "GroupSetup", "分組設定")->menuAction();
    GroupDisplay = subMenu(PopupMenu2, "GroupDisplay", "分組顯示")->menuAction();
    PopupMenu2->addSeparator();
    CreateMultiView = item(PopupMenu2, "CreateMultiView", "新增分割視窗");
    PopupMenu2->addSeparator();
    QMenu* request = subMenu(PopupMenu2, "Request", "更新資訊");
    Request = request->menuAction();
    LatestNews = item(request, "LatestNews", "最新消息");
    LatestNews20 = item(request, "LatestNews20", "最新20則消息");
    QMenu* debug = subMenu(PopupMenu2, "Debug", "輔助工具");
    Debug = debug->menuAction();
    QuoteCommand = item(debug, "QuoteCommand", "報價記錄檢視");
    OrderCommand = item(debug, "OrderCommand", "下單記錄檢視");
    LibView = item(debug, "LibView", "模組程式庫檢視");
    debug->addSeparator();
    ShowCentralControl = item(debug, "ShowCentralControl", "中央控制");
    MoveFiles = item(debug, "MoveFiles", "程式更新（搬移檔案）");
    debug->addSeparator();
    FileVersionInfo = item(debug, "FileVersionInfo", "檔案版本資訊");
    BlockErrorMsg = item(debug, "BlockErrorMsg", "隱藏錯誤訊息");
    debug->addSeparator();
    QMenu* language = subMenu(debug, "LanguageOption", "語言選項");
    LanguageOption = language->menuAction();
    LangCHT = item(language, "LangCHT", "繁體中文");
    LangZHH = item(language, "LangZHH", "繁體中文（香港）");
    LangCHS = item(language, "LangCHS", "簡體中文");
    LangENU = item(language, "LangENU", "英文");
    for (QAction* checkable : {QuoteCommand, OrderCommand, BlockErrorMsg})
        checkable->setCheckable(true);

    // Ties an action to a method without parameters. The controller is the connection's context
    // object, so Qt drops the connection when the controller is destroyed.
    auto on = [this](QAction* action, void (TFormController::*handler)()) {
        QObject::connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    on(LangCHT, &TFormController::LangCHTClick);
    on(LangZHH, &TFormController::LangZHHClick);
    on(LangCHS, &TFormController::LangCHSClick);
    on(LangENU, &TFormController::LangENUClick);
    on(LatestNews, &TFormController::LatestNewsClick);
    on(LatestNews20, &TFormController::LatestNews20Click);
    on(QuoteCommand, &TFormController::QuoteCommandClick);
    on(OrderCommand, &TFormController::OrderCommandClick);
    on(LibView, &TFormController::LibViewClick);
    on(ShowCentralControl, &TFormController::ShowCentralControlClick);
    on(BlockErrorMsg, &TFormController::BlockErrorMsgClick);
    on(MoveFiles, &TFormController::MoveFilesClick);
    on(FileVersionInfo, &TFormController::FileVersionInfoClick);
    // FFrames is looked up at the click, not captured, because FormDestroy resets it while the
    // menus still exist.
    QObject::connect(CreateMultiView, &QAction::triggered, this, [this] {
        if (FFrames)
            FFrames->CreateMultiViewClick();
    });
    QObject::connect(PopupMenu2, &QMenu::aboutToShow, this, [this] {
        if (FFrames)
            FFrames->PopupMenu2Popup();
    });
}

void TFormController::InstallApplicationHooks()
{
    // The hooks ask for the services anew at each call and answer null when there are none, so
    // they may fire before the services exist or after they are released. IdleSeconds is handed
    // over by address and must live as long as the hooks; FormDestroy removes them.
    TInputHookHost hooks;
    hooks.ActiveFrame = [this] { return ActiveFrame; };
    hooks.IdleSeconds = &IdleSeconds;
    hooks.HotkeyReceivers = []() -> THotkeyPreviewer* {
        TMessageInterface* services = HostServices();
        return services ? &services->Notices().HostReceivers() : nullptr;
    };
    hooks.CodeFinder = []() -> void (*)(HWND, void*) {
        TMessageInterface* services = HostServices();
        TDialog* dialog = services ? services->Dialogs().FindDialog("CodeFinder") : nullptr;
        return dialog ? dialog->CodeFinder : nullptr;
    };
    hooks.BlockErrorMessage = [this] { return BlockErrorMessage; };
    // The formatter takes a fraction of a day, hence the division: 43200 seconds become 0.5, which
    // is noon.
    hooks.ClockText = [this] { return FormatDateTime("ampm hh:nn:ss", HostClock() / 86400.0); };
    InstallInputHooks(hooks);
    InstallModuleSaveReporter();
}

bool TFormController::LoadLogo(const std::string& path)
{
    // The start decodes it beside the links' binding.
    TStartWork* images = TStartWork::Current();
    // Without a running start work the file is read here, on the calling thread. A picture that
    // cannot be decoded gives a null pixmap and thus false, and FormCreate then goes on without a
    // logo.
    FLogo = QPixmap::fromImage(images ? images->Logo(path) : TStartWork::ReadOne(path));
    return !FLogo.isNull();
}

// The order matters: the language library comes first because the links' error texts are taken
// from it, and the links come before settings, tray and modules. When a link fails the method
// returns early with FStartError filled, so no timer, module catalogue or auto-run list exists
// then; RunHost reads StartError and ends the program.
void TFormController::FormCreate()
{
    TSystemParam& param = *FSystemParam;
    const std::string root = param.RootFolder;

    AbortStart = false;
    CloseQueryBusy = false;
    SetProcessStatus(0);

    // No task-bar button of its own unless the settings ask for one.
    if (!param.ShowOnTaskBar)
        setWindowFlag(Qt::Tool, true);

    // Logo, or a window shrunk to the status line.
    const std::string logo = plat::ResolvePath(param.RootPath("Graphics/" + param.Application.LogoName));
    // A logo file that is there but cannot be decoded takes the same way as a missing one: the
    // picture is hidden and the window shrinks to one status line.
    if (FileExists(logo) && LoadLogo(logo)) {
        FImageLogo->setPixmap(FLogo);
        FImageLogo->setGeometry(0, 0, FLogo.width(), FLogo.height());
        resize(FLogo.width(), FLogo.height());
        FLabelStatus->setGeometry(0, height() - TStatusLine::LineHeight, width(), TStatusLine::LineHeight);
        FLabelStatus->SetLogo(&FLogo);
    } else {
        FLogo = QPixmap();
        FImageLogo->hide();
        resize(width(), TStatusLine::LineHeight);
        FLabelStatus->setGeometry(0, 0, width(), TStatusLine::LineHeight);
        FLabelStatus->SetLogo(nullptr);
    }

    // Worked out after the resize above, since the corner and centre positions depend on the final
    // width and height.
    const TRect work = Screen->WorkAreaRect();
    const TPoint at = ControllerPosition(param.LoadingStatusPos, work.Right, work.Bottom, width(), height());
    move(at.X, at.Y);

    ActiveFrame = nullptr;
    SavedFrame = nullptr;

    FLanguage = std::make_unique<TLangSetterInterface>(param.RootPath("CommonLib"));
    // The library may be absent, so its entry points are tested one by one. It is opened with the
    // system's language, and the callback is registered after that.
    if (langsetter::CreateTongueBox)
        langsetter::CreateTongueBox(0, 0, SystemLocaleId());
    if (tonguebox::OpenTongueBox)
        tonguebox::OpenTongueBox(&LanguageChanged, this);

    // Hint pauses (0 ms, hidden after 20 s) are the toolkit's own here.
    InstallApplicationHooks();

    // A sum of bits: 1 shows the three view and group menus, 2 the new split window, 4 the request
    // and tools menus. A value of 5 thus shows everything in PopupMenu2 except CreateMultiView.
    const int authorization = param.Authorization;
    for (QAction* action : {ViewSetup, GroupSetup, GroupDisplay})
        action->setVisible((authorization & 1) != 0);
    CreateMultiView->setVisible((authorization & 2) != 0);
    for (QAction* action : {Request, Debug})
        action->setVisible((authorization & 4) != 0);

    // The order link is not even tried when the quote link fails, so FStartError keeps the first
    // cause. A successful BindQuoteLink has already started its link, while BindOrderLink just
    // checks the library and leaves the start to RunOrderLink.
    if (!BindQuoteLink() || !BindOrderLink()) {
        // The report of the failed start speaks one language, its buttons too (English words
        // without the language library).
        if (tonguebox::GetString)
            ApplyLanguageTexts();
        else
            ApplyMessageBoxLanguage(1033);
        return;
    }

    ShowStatus(LangText(hosttext::Binding));
    // LoadGroupColours appends to the list, so it has to start empty.
    g_groupColours.clear();
    ShowStatus(LangText(hosttext::BuildingLists));

    SetCaption(param.Application.Title + " v" + param.Application.Version);
    PendingFrames = 0;
    TTrayIcon& tray = FFormEx1->TrayIcon();
    tray.SetHint(param.Application.Title);
    tray.SetShowHint(true);
    tray.SetIcon(QApplication::windowIcon());
    tray.SetEnabled(true);
    // The icon shows once the start's first window has painted (ShowTrayIcon): putting it in the
    // desktop's notification area would hold that window up.
    FTrayIconDecided = false;

    ShowStatus(LangText(hosttext::LoadingSettings));
    LoadHostSettings();
    ShowStatus("更新登錄機碼");
    RunRegistrySetup();
    // Zero leaves the speed as it is. The value comes from LoadHostSettings, which must therefore
    // have run before this.
    if (SpeedMode != 0)
        ApplySpeedMode(SpeedMode);

    ShowStatus(LangText(hosttext::TrayMenu));
    FMenuStore->Store()->Add()->SetFileName(param.RootPath("System/TrayIconMenu.ini"));
    FMenuKit->SetMainMenu(PopupMenu1);
    if (FMenuStore->Store()->Count() > 0) {
        try {
            FMenuKit->SetMenuItem(FMenuStore->Store()->Items(0));
        } catch (const Exception& e) {
            // A broken menu file leaves the menu empty; the host starts all the same.
            const std::string text = "TrayIconMenu.ini: " + e.Message();
            ::MessageBox(0, text.c_str(), param.Application.Title.c_str(), MB_OK | MB_ICONWARNING | MB_TOPMOST);
        }
    }

    FChildFormLib = std::make_unique<TChildFormLib>(std::string());
    ShowStatus(LangText(hosttext::Catalogue));
    FChildFormLib->SetFolder(param.RootPath("ChildForms"));

    ShowStatus(LangText(hosttext::Dialogs));
    ShowStatus(LangText(hosttext::AutoRunList));
    FAutoRun = std::make_unique<TAutoRun>(root);
    // Set before phase 0 can run, so that the status line can name the items as they start.
    FAutoRun->OnStartItem = [this](TRunLib* item, std::uint8_t phase) { ShowAutoRunItem(item, phase); };

    // Seconds since midnight: 09:30:00 gives 34200. From here UtilityTimerTimer carries the clock
    // on by one a second; the system time is not read again in this class.
    FHostClock = QTime::currentTime().msecsSinceStartOfDay() / 1000;
    IdleSeconds = 0;
    StatusCountdown = 0;
    ConfirmOnClose = true;
    Closing = false;
    BlockErrorMsg->setChecked(BlockErrorMessage);
    ::SetTimer(Handle(), UtilityTimerId, 1000);

    // Made now because later steps count on them: SaveHostSettings writes into Config, for
    // example, and the pop-up views file lies in MultiFrame.
    for (const char* folder : {"MultiFrame", "Config", "Backup", "Update", "Temp"})
        ForceDirectories(param.RootPath(folder));
    ParamText = "VantoroParam";

    ApplyLanguageTexts();
    LoadGroupColours();
    // Needed although the status was set at the top: the tray menu was filled after that, and
    // SetProcessStatus does nothing when the value stays the same.
    UpdateTrayItems();
}

// Returns false with FStartError filled when the library or a required entry point is missing. On
// success the link is already running, so its messages can arrive while FormCreate is still at
// work.
bool TFormController::BindQuoteLink()
{
    // The library and the entry points without which the start cannot go on are required; the
    // others are called only when the library exports them.
    const std::string folder = FSystemParam->RootPath("CommonLib");
    FQuote = std::make_unique<TQuoteInterface>(folder);
    using namespace pricelink;
    const std::string file = LinkLibraryFile(folder, TQuoteInterface::LibraryFile);
    if (!FQuote->Handle()) {
        FStartError = FillText(TextOr(hosttext::QuoteLinkMissing,
                                      "The quote-server library %s could not be loaded: %s. The program cannot start."),
                               {file, plat::LastLoadError()});
        return false;
    }
    const std::string missing = MissingEntries({{"SetParentHandle", SetParentHandle},
                                                {"SetStateEvent", SetStateEvent},
                                                {"Execute", Execute},
                                                {"HasSymbols", HasSymbols}});
    if (!missing.empty()) {
        FStartError = FillText(TextOr(hosttext::EntryMissing, "The library %s lacks %s. The program cannot start."),
                               {file, missing});
        return false;
    }
    // The window and the state callback are set before Execute, because the link may report as
    // soon as it runs and would otherwise have nowhere to send it.
    SetParentHandle(Handle());
    SetStateEvent(&QuoteLinkState);
    if (OpenUtilityStatus)
        OpenUtilityStatus(Handle());
    if (OpenAcctInfo)
        OpenAcctInfo(Handle());
    Execute();
    // Asked straight after Execute: if the data is already there, the first StartContinuation
    // opens the frames without waiting for a notice.
    SymbolsReady = HasSymbols() != 0;
    QuoteCommand->setChecked(UsedLogView && UsedLogView() != 0);
    return true;
}

// Checks that the library can be used but does not start it. RunOrderLink does that once the first
// window is up, and it relies on the three entry points required here.
bool TFormController::BindOrderLink()
{
    const std::string folder = FSystemParam->RootPath("CommonLib");
    FOrder = std::make_unique<TOrderInterface>(folder);
    using namespace brokerlink;
    const std::string file = LinkLibraryFile(folder, TOrderInterface::LibraryFile);
    if (!FOrder->Handle()) {
        FStartError = FillText(TextOr(hosttext::OrderLinkMissing,
                                      "The order-server library %s could not be loaded: %s. The program cannot start."),
                               {file, plat::LastLoadError()});
        return false;
    }
    const std::string missing =
        MissingEntries({{"SetParentHandle", SetParentHandle}, {"SetStateEvent", SetStateEvent}, {"Execute", Execute}});
    if (!missing.empty()) {
        FStartError = FillText(TextOr(hosttext::EntryMissing, "The library %s lacks %s. The program cannot start."),
                               {file, missing});
        return false;
    }
    return true;
}

void TFormController::RunOrderLink()
{
    if (FOrderLinkRan || !FOrder || !brokerlink::Execute)
        return;
    // Makes a second call harmless, and tells FormDestroy that there is a link to terminate.
    // SetParentHandle and SetStateEvent are called untested because BindOrderLink has already
    // insisted on them.
    FOrderLinkRan = true;
    brokerlink::SetParentHandle(Handle());
    brokerlink::SetStateEvent(&OrderLinkState);
    brokerlink::Execute();
    OrderCommand->setChecked(brokerlink::UsedLogView && brokerlink::UsedLogView());
}

// Reached by several routes: a first painted window, a phase without a window, symbol data that is
// ready and an accepted log-in. It can therefore run more than once in a start; the order link
// guards itself with FOrderLinkRan.
void TFormController::RunAfterFirstWindow()
{
    // The dialog libraries (the symbol query and selection) serve the frames, not the log-in;
    // the start work's sweep of what cut-short saves left waits for the first window too.
    if (TMessageInterface* services = Services())
        services->Dialogs().LoadLibraries();
    RunOrderLink();
    if (TStartWork* work = TStartWork::Current())
        work->StartLast();
}

// ---- status --------------------------------------------------------------------------------

void TFormController::ShowStatus(const std::string& text)
{
    // Position 0 means that the user wants no start-up window, so the text is dropped and no
    // countdown starts.
    if (FSystemParam->LoadingStatusPos == 0)
        return;
    if (!isVisible())
        Show();
    FLabelStatus->SetText(text);
    // Draws at once. The start works on without returning to the event loop, so an ordinary update
    // would show the text too late or not at all.
    repaint();
    StatusCountdown = StatusSeconds;
}

// The values follow the start: 0 while FormCreate runs, 2 while it waits for symbol data, 4 while
// frames open, 5 while pop-up views open, 1 when it is complete. 3 means that the user chose not
// to wait any longer. They are not in rising order, so compare them one by one.
void TFormController::SetProcessStatus(std::int8_t value)
{
    if (value == FProcessStatus)
        return;
    FProcessStatus = value;
    UpdateTrayItems();
}

void TFormController::UpdateTrayItems()
{
    // Until the start is complete only the exit item can be chosen (a user without a server
    // must still be able to end the program); then every item answers.
    const bool running = FProcessStatus == 1;
    // Answers whether the menu has an enabled item. That keeps the way to the exit item open: a
    // submenu holding it stays enabled during the start, as otherwise the item inside could not be
    // reached.
    std::function<bool(QMenu*)> apply = [&](QMenu* menu) {
        bool any = false;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            bool enabled = running;
            if (QMenu* sub = action->menu()) {
                // The recursive call stands first on purpose. With running first, the
                // short-circuit would skip the submenu once the start is complete, and its items
                // would stay disabled.
                enabled = apply(sub) || running;
            } else if (const TItemData* entry = MenuItemData(action)) {
                enabled = running || entry->FuncCode == CloseApplicationFuncCode;
            }
            action->setEnabled(enabled);
            any = any || enabled;
        }
        return any;
    };
    apply(PopupMenu1);
    apply(PopupMenu2);
}

// Copies the text under the lock and shows it without, so a link thread never waits for the
// repaint.
void TFormController::ShowLinkState()
{
    std::string text;
    {
        std::lock_guard<std::mutex> lock(g_linkMutex);
        text = g_linkStateText;
    }
    ShowStatus(text);
}

void TFormController::UtilityTimerTimer()
{
    // Wraps at midnight: 86399 is followed by 0.
    FHostClock = (FHostClock + 1) % 86400;
    if (StatusCountdown > 0) {
        --StatusCountdown;
        // The time for the last text is up. A start that is still opening frames or pop-up views
        // asks whether to go on waiting; one that has not completed otherwise falls back to status
        // 2, in which a close request is accepted.
        if (StatusCountdown == 0) {
            Hide();
            if (FProcessStatus == 4 || FProcessStatus == 5) {
                const std::string question = LangText(hosttext::KeepWaiting);
                const int answer = ::MessageBox(0, question.c_str(), FSystemParam->Application.Title.c_str(),
                                                MB_YESNO | MB_ICONQUESTION | MB_TOPMOST);
                // Set after the Hide above, whose OnHide has put the count to 0. The window stays
                // hidden, and after another 30 seconds the question comes again if the status is
                // still 4 or 5.
                if (answer == IDYES)
                    StatusCountdown = StatusSeconds;
                else
                    SetProcessStatus(3);
            } else if (FProcessStatus != 1) {
                SetProcessStatus(2);
            }
        }
    }
    // A window visible without a running countdown goes at the next tick. Showing it for longer
    // takes ShowStatus, which sets the count as well.
    if (StatusCountdown <= 0 && isVisible())
        Hide();
    if (FMessages)
        FMessages->UtilityTick();
}

// ---- start continuation --------------------------------------------------------------------

void TFormController::RunPhaseOnce(int phase)
{
    RunPhaseFrom(phase, 0);
}

namespace {

std::vector<QWidget*> VisibleTopLevels()
{
    std::vector<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            shown.push_back(widget);
    return shown;
}

} // namespace

// Runs the phase's items from the given index and breaks off when one of them brings up a window,
// so that this window can paint before the rest holds it up. With five items and a return of 3,
// items 3 and 4 wait for the paint and then run through a second call. Nothing happens once the
// program is closing.
void TFormController::RunPhaseFrom(int phase, int from)
{
    if (!FAutoRun || Closing)
        return;
    std::vector<QWidget*> before = VisibleTopLevels();
    QWidget* shown = nullptr;
    const int next = FAutoRun->RunPhaseFrom(static_cast<std::uint8_t>(phase), from, [&] {
        std::vector<QWidget*> now = VisibleTopLevels();
        // Looks for windows that were not there at the last comparison. If several are new, the
        // last in the list is the one waited for.
        for (QWidget* widget : now)
            if (std::find(before.begin(), before.end(), widget) == before.end())
                shown = widget;
        // The next comparison starts from here, so a window is taken as new once.
        before = std::move(now);
        return shown != nullptr;
    });
    if (shown && next < FAutoRun->Count()) {
        plat::AfterFirstPaint(shown, this, [this, phase, next] {
            ShowTrayIcon();
            RunAfterFirstWindow();
            RunPhaseFrom(phase, next);
        });
        return;
    }
    // The window came with the last item: nothing is left to run, but the tray icon and the later
    // libraries still wait for its paint.
    if (shown) {
        plat::AfterFirstPaint(shown, this, [this] {
            ShowTrayIcon();
            RunAfterFirstWindow();
        });
        return;
    }
    // Without a window the tray stands for the program; phase 0 leaves it to phase 1, which
    // shows the log-in window.
    if (phase >= 1) {
        ShowTrayIcon();
        RunAfterFirstWindow();
    }
}

// Takes effect once. Whoever decides first settles it, so the routes of the start that end here
// need not know of one another.
void TFormController::ShowTrayIcon()
{
    if (FTrayIconDecided || Closing || !FFormEx1)
        return;
    FTrayIconDecided = true;
    FFormEx1->TrayIcon().SetIconVisible(true);
}

// An explicit wish also counts as the decision: after a call with false, the start's own
// ShowTrayIcon no longer brings the icon back.
void TFormController::SetTrayIconVisible(bool visible)
{
    FTrayIconDecided = true;
    if (TTrayIcon* tray = Tray())
        tray->SetIconVisible(visible);
}

// May run twice. The first run, posted by RunHost, goes through phase 0; if the symbol data is
// missing it also runs phase 1 and returns at status 2. The second, posted by OnQuoteNotice when
// the data arrives, skips phase 0 and opens the frames.
void TFormController::StartContinuation()
{
    if (Closing)
        return;
    if (AbortStart) {
        // An aborted start closes without a question, and Closing keeps later start steps and
        // messages from beginning work meanwhile.
        Closing = true;
        ConfirmOnClose = false;
        Close();
        return;
    }
    ShowStatus(LangText(hosttext::Continuing));
    SaveScreenshot();
    if (!FPhase0Ran) {
        // Set before the phase runs, so that a second StartContinuation arriving in the middle of
        // it cannot run phase 0 again.
        FPhase0Ran = true;
        RunPhaseOnce(0);
    }
    if (SymbolsReady) {
        ShowTrayIcon();
        RunAfterFirstWindow();
        SetProcessStatus(4);
        ShowStatus(LangText(hosttext::OpeningFrames));
        FFrames->LoadFrames(false);
        // From now on the close may write the frames, even if none is open any more; see
        // RunShutdownSteps.
        FFramesLoaded = true;
        // Without a frames list nothing reports back: the start completes at once.
        if (PendingFrames < 1)
            FinishFrames();
        return;
    }
    SetProcessStatus(2);
    // Pending messages may hold a close, hence the test of Closing right after it.
    Application->ProcessMessages();
    if (Closing)
        return;
    FPhase1Ran = true;
    RunPhaseOnce(1);
    // The start-up window says what the program waits for (the tray's exit item ends it).
    ShowStatus(TextOr(hosttext::WaitingForQuotes, "Waiting for the quote server's symbol data..."));
    HostLog("The start waits for the quote server's symbol data.");
}

// Counts down what FrameToReport counted up: with three frames pending, the first two reports
// return and the third completes the start. A report that comes when none is pending is ignored,
// so FinishFrames is not called again by it.
void TFormController::FrameReported()
{
    if (PendingFrames < 1)
        return;
    if (--PendingFrames > 0)
        return;
    FinishFrames();
}

void TFormController::FinishFrames()
{
    if (Closing)
        return;
    SetProcessStatus(5);
    ShowStatus(LangText(hosttext::OpeningPopupViews));
    if (TMessageInterface* services = Services(); services && services->Runner())
        OpenPopupViews(*services->Runner(), PopupViewsFile(), this);
    FPopupViewsOpened = true;
    SetProcessStatus(1);
    HostLog("The start is complete.");
    // Phase 1 has already run if the start had to wait for symbol data. Otherwise it runs here,
    // after the frames, and the messages handled first may have begun a close.
    if (!FPhase1Ran) {
        Application->ProcessMessages();
        if (Closing)
            return;
        FPhase1Ran = true;
        RunPhaseOnce(1);
    }
    Hide();
    // What the start found damaged, told once its windows (the log-ins of the phase above among
    // them) are up and the start-up window is gone: queued only now, so that no pumping above
    // opens the box before them and holds them up behind it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!FSignalled && !Closing)
                ShowDamagedNotices(TakeDamagedNotices());
        },
        Qt::QueuedConnection);
}

// Acts on two notices. An accepted log-in starts phase 2; symbol data that is ready continues a
// waiting start. Others are passed over.
void TFormController::OnQuoteNotice(LPARAM notice)
{
    const int format = QuoteNoticeFormat(notice);
    const int subtype = QuoteNoticeSubtype(notice);
    if (format == quotenotice::LoginResult && subtype == quotenotice::LoginAccepted) {
        RunAfterFirstWindow();
        RunPhaseOnce(2);
    } else if (format == quotenotice::Connection && subtype == quotenotice::SymbolsReady) {
        // Once the data is known to be there, repeated notices must not open the frames a second
        // time.
        if (SymbolsReady)
            return;
        // The link is asked again instead of relying on the notice alone. If it still says no, the
        // start goes on waiting for the next notice.
        SymbolsReady = pricelink::HasSymbols && pricelink::HasSymbols() != 0;
        if (SymbolsReady) {
            TForm* main = Application->MainForm();
            ::PostMessage(main ? main->Handle() : Handle(), HM_STARTCONTINUE, 0, 0);
        }
    }
}

void TFormController::ShowAutoRunItem(TRunLib* item, std::uint8_t phase)
{
    if (phase == 0 && item)
        ShowStatus(FillText(LangText(hosttext::StartingItem), {item->Name}));
}

// Answers a window that announces itself, but only if the auto-run list can attach it to one of
// its items. The answer carries the controller's handle in wParam, so the window knows where to
// write.
void TFormController::AutoRunAnnounced(HWND window)
{
    if (Closing || !FAutoRun)
        return;
    if (FAutoRun->AttachWindow(window))
        ::PostMessage(window, WM_AUTORUNHELLO, static_cast<WPARAM>(Handle()), 0);
}

// Chooses by what exists: an open frame is brought up; a completed start without frames gets a
// default frame; a start still under way shows its status window or tray menu instead, since
// opening a frame then would cut across LoadFrames.
void TFormController::ComeForward()
{
    if (Closing)
        return;
    if (THostGlobals::Instance())
        HostDebugText().Output("<DeskHost><Controller><ComeForward><Frames=%d>", FFrames ? FFrames->FrameCount() : 0);
    HostLog("Another start of the program: this one comes forward.");
    if (FFrames && FFrames->FrameCount() > 0)
        FFrames->BringFirstFrameForward();
    else if (FFrames && SymbolsReady && FProcessStatus == 1)
        FFrames->OpenDefaultFrame();
    else
        ShowStartWindow();
    FramesHidden = false;
}

void TFormController::ShowStartWindow()
{
    if (FSystemParam->LoadingStatusPos != 0) {
        // Showing the present text again brings the window back and gives it a fresh countdown, so
        // it does not vanish at the next tick.
        ShowStatus(FLabelStatus->Text());
        raise();
        activateWindow();
        return;
    }
    // No start-up window: the tray's menu stands for the program.
    ShowTrayIcon();
    if (TTrayIcon* tray = Tray())
        tray->PopupAtIcon(0);
}

void TFormController::SaveScreenshot()
{
    // A test or a support person may ask for a picture of the start-up window.
    const char* file = std::getenv("VANTORO_HOST_SCREENSHOT");
    if (!file || !*file || !isVisible())
        return;
    grab().save(QString::fromLocal8Bit(file), "PNG");
}

// ---- close ---------------------------------------------------------------------------------

void TFormController::CloseRequest(LPARAM lParam)
{
    if (Closing)
        return;
    // Requests during 0, 4 and 5 are dropped, so a window message cannot close the program while
    // frames are opening. The exit item takes its own way through ExitItemChosen.
    if (FProcessStatus != 1 && FProcessStatus != 2 && FProcessStatus != 3)
        return;
    // A zero lParam asks the user first; any other value closes without the question.
    ConfirmOnClose = lParam == 0;
    Close();
}

// Unlike CloseRequest it accepts each status from 0 up, so the user can end a start that hangs
// while opening frames.
void TFormController::ExitItemChosen(LPARAM lParam)
{
    if (Closing || FProcessStatus < 0)
        return;
    ConfirmOnClose = lParam == 0;
    Close();
}

void TFormController::SignalShutdown(int signo)
{
    HostLog("Signal " + std::to_string(signo) +
            (signo == SIGTERM      ? " (SIGTERM)"
                 : signo == SIGINT ? " (SIGINT)"
                                   : "") +
            ": the program closes without a question.");
    // A repeated signal is logged above but changes nothing more.
    if (Closing || FSignalled)
        return;
    // Set before the boxes are closed: FormCloseQuery may be waiting in one of them and reads this
    // flag when its question returns, to close whatever the answer was.
    FSignalled = true;
    // Nobody may be there to answer: what the close cannot save goes to the log and standard error.
    SetSaveReportMode(TSaveReportMode::LogOnly);
    // RunHost ends the program itself after a failed start, so no close is posted; taking the
    // report away lets it go on.
    if (!FStartError.empty()) {
        // The start failed and its report is (or is about to be) on the screen: it ends unanswered.
        plat::CloseMessageBoxes(0, IDCANCEL);
        return;
    }
    // Whatever asks the user now ends unanswered; the close itself runs from the event loop once
    // those questions have returned.
    plat::CloseMessageBoxes(0, 0);
    // A modal result lets the form's own loop return. Until those loops are gone the posted close
    // could meet a dialog still in use.
    for (TForm* form : plat::LiveForms())
        if (form->Modal())
            form->SetModalResult(mrCancel);
    ::PostMessage(Handle(), HM_SIGNALCLOSE, 0, 0);
}

void TFormController::CloseOnSignal()
{
    if (Closing)
        return;
    // Tries again through the message queue instead of looping here, because the open question can
    // return only when this call has ended.
    if (CloseQueryBusy) {
        // A question is still on its way out: once more after it has returned.
        plat::CloseMessageBoxes(0, 0);
        ::PostMessage(Handle(), HM_SIGNALCLOSE, 0, 0);
        return;
    }
    ConfirmOnClose = false;
    Close();
}

void TFormController::FormCloseQuery(bool& canClose)
{
    // The close runs once: when it has begun, a further close (the window system's or a second
    // request) goes through without a question.
    if (FShutdownStarted)
        return;
    // A second close while the question is open is refused, so the user is not asked twice; the
    // first question decides.
    if (CloseQueryBusy) {
        canClose = false;
        return;
    }
    CloseQueryBusy = true;
    if (FSignalled) {
        // A signal closes without asking; open dialogs were ended above.
    } else if (BringOpenDialogsForward(*this)) {
        // An open dialog or message box must be answered before the program can close.
        canClose = false;
    } else if (ConfirmOnClose) {
        const std::string& title = FSystemParam->Application.Title;
        const std::string question = FillText(LangText(hosttext::CloseQuestion), {title});
        const std::string caption = LangText(hosttext::CloseTitle);
        if (::MessageBox(0, question.c_str(), caption.c_str(),
                         MB_YESNO | MB_ICONQUESTION | MB_TOPMOST | MB_TASKMODAL) != IDYES)
            canClose = false;
    }
    CloseQueryBusy = false;
    // A signal that came while the question was open wins over its answer.
    if (FSignalled)
        canClose = true;
    // Set before the shutdown steps, so that messages handled while frames and modules go find the
    // program closing and start nothing new.
    Closing = canClose;
    if (!canClose)
        return;
    RunShutdownSteps();
}

// Runs inside the close query, while windows, links and modules are still whole, as saving the
// frames needs them. What must go afterwards is left to FormDestroy.
void TFormController::RunShutdownSteps()
{
    if (FShutdownStarted)
        return;
    FShutdownStarted = true;
    HostLog("The program closes.");
    // What the close cannot save is told in one box once everything has been tried.
    if (SaveReportMode() == TSaveReportMode::Tell)
        SetSaveReportMode(TSaveReportMode::Collect);
    // Frames and pop-up views are written only when this run has them: a close while the start
    // still waits for the quote link (no frame open yet) keeps the layout the last run saved.
    if (FFrames) {
        // If the program closes while waiting for symbol data, no frame was loaded and none is
        // open, so both flags passed on are false. Without this test an empty layout would replace
        // the saved one.
        const bool framesOpen = FFramesLoaded || FFrames->FrameCount() > 0;
        SaveAndCloseFrames(*this, *FFrames, framesOpen, FPopupViewsOpened || framesOpen);
    }
    ShowStatus("Closing AutoRun Modules.");
    // What a module throws as it goes (its own save failing included) is told, and the close
    // goes on: it never leaves the program up without its frames.
    if (FAutoRun)
        FAutoRun->StopPhase(0, [](TRunLib* item, const std::exception& e) {
            HostLog("Stopping " + item->Name + " failed: " + std::string(e.what()));
        });
}

// Takes things down in the reverse of their dependence: timer and messages first, then modules,
// frames and hooks, then the links, and the libraries last. Runs once, whether OnDestroy or the
// destructor comes first.
void TFormController::FormDestroy()
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    ::KillTimer(Handle(), UtilityTimerId);
    if (FMessages)
        FMessages->Release();
    FAutoRun.reset();
    if (FFrames)
        FFrames->Release();
    RemoveInputHooks();
    // Terminate must come while the library is loaded, thus before the reset further down. An
    // order link that was bound but never run is not terminated.
    if (FOrder && FOrderLinkRan && brokerlink::Terminate)
        brokerlink::Terminate();
    if (FQuote && pricelink::Terminate)
        pricelink::Terminate();
    // After a failed start LoadHostSettings never ran. Saving then would write members that were
    // not read from the file over the user's settings.
    if (FStartError.empty()) {
        ShowStatus(LangText(33562));
        MoveUpdatedFiles();
        SaveHostSettings();
    }
    // The close went on past the files it could not save: the user learns of them now, in one box.
    if (SaveReportMode() == TSaveReportMode::Collect)
        ShowSaveFailures(TakeSaveFailures());
    SetSaveReportMode(TSaveReportMode::Tell);
    // The counterparts of OpenUtilityStatus and OpenAcctInfo, given the same handle. They need the
    // quote library, so they stand before FQuote.reset.
    if (FQuote && pricelink::CloseUtilityStatus)
        pricelink::CloseUtilityStatus(Handle());
    if (FQuote && pricelink::CloseAcctInfo)
        pricelink::CloseAcctInfo(Handle());
    FChildFormLib.reset();
    FFrames.reset();
    FQuote.reset();
    FOrder.reset();
    // The language library may stay loaded by modules: it must not call back into us.
    if (FLanguage && tonguebox::CloseTongueBox)
        tonguebox::CloseTongueBox(&LanguageChanged);
    FLanguage.reset();
}

// ---- window procedure ----------------------------------------------------------------------

LRESULT TFormController::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER && wParam == UtilityTimerId) {
        UtilityTimerTimer();
        return 0;
    }
    LRESULT result = 0;
    // When the message interface has handled the message its result is final; the base class sees
    // only what it leaves over.
    if (FMessages && FMessages->Dispatch(msg, wParam, lParam, result))
        return result;
    return TForm::WndProc(msg, wParam, lParam);
}

// ---- host settings and language texts ------------------------------------------------------

void TFormController::LoadHostSettings()
{
    const auto read = ReadSettingsFile(FSystemParam->RootPath("Config/DeskHost.ini"), "已改用預設值", nullptr,
                                       srEmptyIsDamage | srSavedLater);
    const TMemIniFile& ini = *read;
    // The value in the system parameters serves until the key exists. SaveHostSettings writes the
    // key at the close, so from the next start on the file's value wins.
    SpeedMode = ini.ReadInteger("System", "SpeedMode", FSystemParam->SpeedMode);
    BlockErrorMessage = ini.ReadBool("System", "BlockErrorMessage", true);
    LastUpdateVersion = ini.ReadInteger("RegistrySetup", "LastUpdateVersion", 0);
}

void TFormController::SaveHostSettings()
{
    // Must write the same keys that LoadHostSettings reads; a setting added to one belongs in the
    // other as well.
    const auto image = FreshImage(FSystemParam->RootPath("Config/DeskHost.ini"));
    TMemIniFile& ini = *image;
    ini.WriteInteger("System", "SpeedMode", SpeedMode);
    ini.WriteBool("System", "BlockErrorMessage", BlockErrorMessage);
    ini.WriteInteger("RegistrySetup", "LastUpdateVersion", LastUpdateVersion);
    SaveHostFile(ini);
}

void TFormController::LoadGroupColours()
{
    TMemIniFile ini(FSystemParam->RootPath("System/SystemColor.ini"));
    // A place for group number 0, so that a group number can index the list directly: GroupItem00
    // lands at index 1 and GroupItem03 at index 4.
    g_groupColours.push_back(0);
    // A count read from the file keeps to the colours it can hold: no more than its keys (or the
    // four of the default), and never a colour a number.
    constexpr int kMostGroupColours = 256;
    TStringList keys;
    ini.ReadSection("ViewSelection", &keys);
    int count = ini.ReadInteger("ViewSelection", "GroupCount", 4);
    if (count > kMostGroupColours) {
        ReportRefusedSetting("檔案 " + ini.FileName() + " 的群組數 " + std::to_string(count) + " 超過上限 " +
                             std::to_string(kMostGroupColours) + "，已改用預設的群組顏色。");
        count = 4;
    }
    // Cuts the count to the number of keys, GroupCount itself included, but to no less than four.
    // A count of 10 in a section with 6 keys gives 6; a count of 3 stays 3. A negative count reads
    // no colour at all.
    count = std::min(count, std::max(4, keys.Count()));
    for (int i = 0; i < count; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "GroupItem%02d", i);
        g_groupColours.push_back(ini.ReadInteger("ViewSelection", key, 0));
    }
}

// Runs at the start and again whenever LanguageChanged is called. The locale is passed on even if
// the library has no GetString; the captions then stay as they are.
void TFormController::ApplyLanguageTexts()
{
    if (tonguebox::GetLanguageInfo) {
        TLanguageInfo info;
        std::memset(&info, 0, sizeof info);
        tonguebox::GetLanguageInfo(&info);
        if (pricelink::SetLocaleIDs)
            pricelink::SetLocaleIDs(info.LocaleId);
        ApplyMessageBoxLanguage(info.LocaleId);
    }
    if (!tonguebox::GetString)
        return;
    SetItemCaption(ViewSetup, 32617);
    SetItemCaption(GroupSetup, 32615);
    SetItemCaption(GroupDisplay, 32616);
    SetItemCaption(CreateMultiView, 33651);
    SetItemCaption(Request, 32962);
    SetItemCaption(LatestNews, 33476);
    SetItemCaption(LatestNews20, 33480);
    SetItemCaption(Debug, 33798);
    SetItemCaption(LangCHT, 34457);
    SetItemCaption(LangZHH, 34458);
    SetItemCaption(LangCHS, 34459);
    SetItemCaption(LangENU, 33200);
    {
        // Link threads may be building a status text from these strings at this moment. LangText
        // itself is called under the lock, so the four texts change together.
        std::lock_guard<std::mutex> lock(g_linkMutex);
        g_linkTexts.PrefixIdle = LangText(33106);
        g_linkTexts.PrefixOther = LangText(33699);
        g_linkTexts.QuoteInfix = LangText(32204);
        g_linkTexts.OrderInfix = LangText(32198);
    }
    g_moveTexts[0] = LangText(34071);
    g_moveTexts[1] = LangText(34069);
    g_moveTexts[2] = LangText(34065);
    g_moveTexts[3] = LangText(34070);
}

// ---- tray menu commands --------------------------------------------------------------------

void TFormController::SetLanguage(int languageId)
{
    // Captions are not changed here: that follows when the language library calls LanguageChanged.
    // The click handlers' decimal ids are those SystemLocaleId gives in hexadecimal: 1028 is
    // 0x0404, 3076 is 0x0C04, 2052 is 0x0804 and 1033 is 0x0409.
    if (langsetter::SetLanguageID)
        langsetter::SetLanguageID(static_cast<WORD>(languageId));
}

void TFormController::LangCHTClick()
{
    SetLanguage(1028);
}
void TFormController::LangZHHClick()
{
    SetLanguage(3076);
}
void TFormController::LangCHSClick()
{
    SetLanguage(2052);
}
void TFormController::LangENUClick()
{
    SetLanguage(1033);
}

void TFormController::LatestNewsClick()
{
    if (pricelink::RequestNewsHeader)
        pricelink::RequestNewsHeader(1);
}

void TFormController::LatestNews20Click()
{
    if (pricelink::RequestNewsHeaderByLots)
        pricelink::RequestNewsHeaderByLots(20);
}

void TFormController::QuoteCommandClick()
{
    // The action has toggled its own check mark.
    if (pricelink::SetLogView)
        pricelink::SetLogView(QuoteCommand->isChecked() ? 1 : 0);
}

void TFormController::OrderCommandClick()
{
    if (brokerlink::SetLogView)
        brokerlink::SetLogView(OrderCommand->isChecked());
}

void TFormController::LibViewClick()
{
    // Made at the first click and kept for later ones, with the controller as its owner.
    if (!FLibraryViewer)
        FLibraryViewer = CreateForm<TFormLibraryViewer>(this);
    FLibraryViewer->ShowModal();
}

void TFormController::ShowCentralControlClick()
{
    TRunLib* item = FAutoRun ? FAutoRun->FindItem("Regulator") : nullptr;
    if (!item || !item->Functions.Execute)
        return;
    // The first click sends =1 and the next =0. The flag remembers what was last asked for, and it
    // does not change when the module is absent, because the method has returned by then.
    const char* data = FCentralControlShown ? "ShowCentralControl=0" : "ShowCentralControl=1";
    FCentralControlShown = !FCentralControlShown;
    item->Functions.Execute(Application, Application->MainForm(), data, nullptr);
}

void TFormController::BlockErrorMsgClick()
{
    // The input hooks read this member at each call, so the change works at once; the file gets it
    // at the close.
    BlockErrorMessage = BlockErrorMsg->isChecked();
}

void TFormController::MoveFilesClick()
{
    MoveUpdatedFiles();
}

void TFormController::FileVersionInfoClick()
{
    ShowFileVersionInfo();
}

// Sends the chosen entry on as a message, so the work starts after the menu has closed. An action
// without entry data does nothing.
void TFormController::MenuKitClick(QAction* sender)
{
    if (!sender)
        return;
    if (THostGlobals::Instance())
        HostDebugText().Output("<DeskHost><Controller><MenuItemClick><Caption=%s>",
                               sender->text().toUtf8().constData());
    if (TItemData* entry = MenuItemData(sender)) {
        // Covers 0, 4 and 5, the statuses in which CloseRequest refuses. In the other three the
        // exit item goes the common way below.
        if (entry->FuncCode == CloseApplicationFuncCode && FProcessStatus != 1 && FProcessStatus != 2 &&
            FProcessStatus != 3) {
            // The close rule drops WM_CLOSE while the frames open; the exit item answers all the
            // same.
            const bool noConfirm = entry->Params && entry->Params->Values("NoConfirm") == "1";
            ::PostMessage(Handle(), HM_EXITITEM, 0, noConfirm ? 1 : 0);
            return;
        }
        // The message carries the entry as a bare pointer and is handled later, so the menu
        // definition must not be freed or reloaded while one is under way.
        TForm* main = Application->MainForm();
        ::PostMessage(main ? main->Handle() : Handle(), HM_MENUCOMMAND, reinterpret_cast<WPARAM>(this),
                      reinterpret_cast<LPARAM>(entry));
    }
}
