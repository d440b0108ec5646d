// TVantoro, part one: set-up, naming, the frame file, bands, short cuts and closing.
#include "host/frames/vantoro.h"

#include "common/bindings/tongueboxinterface.h"
#include "common/contracts/hostservices.h"
#include "common/forms/synclist.h"
#include "host/base/damagednotice.h"
#include "host/base/savereport.h"
#include "host/base/hostmessages.h"
#include "host/base/langtext.h"
#include "host/base/systemparam.h"
#include "host/frames/layoutstamps.h"
#include "host/catalogue/bands.h"
#include "host/catalogue/childformlib.h"
#include "host/frames/chordkeys.h"
#include "host/frames/framehost.h"
#include "host/frames/hotkeys.h"
#include "host/frames/inputhooks.h"
#include "host/frames/viewchanging.h"
#include "host/frames/viewgroups.h"
#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/screen.h"

#include <QtGui/QAction>
#include <QtGui/QBitmap>
#include <QtGui/QMoveEvent>
#include <QtGui/QPixmap>
#include <QtGui/QWindow>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr const char* FrameComponentName = "Vantoro";
constexpr const char* DefaultGroup = "Palvenor";

// A menu item's Tag: the catalogue entry or the category it stands for.
void SetItemTag(QAction* action, void* tag)
{
    action->setData(QVariant::fromValue(reinterpret_cast<quintptr>(tag)));
}

std::intptr_t ItemTag(const QAction* action)
{
    return action ? static_cast<std::intptr_t>(action->data().value<quintptr>()) : 0;
}

bool IsNonNegativeNumber(const std::string& text)
{
    int value = 0;
    return TryStrToInt(text, value) && value >= 0;
}

// The class library names the first frame "Vantoro" and each further one "Vantoro_1",
// "Vantoro_2" and so on (the lowest number free).
std::string UniqueFrameName(const TVantoro* self)
{
    auto taken = [self](const std::string& name) {
        for (TForm* form : plat::LiveForms())
            if (form != self && dynamic_cast<TVantoro*>(form) && form->Name() == name)
                return true;
        return false;
    };
    if (!taken(FrameComponentName))
        return FrameComponentName;
    for (int i = 1;; ++i) {
        const std::string name = std::string(FrameComponentName) + "_" + std::to_string(i);
        if (!taken(name))
            return name;
    }
}

// Picture `index` of the split tool bar's strip in the Icons folder (16 x 16 each, magenta
// transparent); none when the strip is missing.
QIcon SplitToolPicture(int index)
{
    QPixmap strip(QString::fromStdString(plat::AppFolder(plat::kFolderIcons) + "SplitToolBar.bmp"));
    if (strip.isNull() || strip.width() < 16 * (index + 1))
        return QIcon();
    QPixmap picture = strip.copy(16 * index, 0, 16, 16);
    picture.setMask(picture.createMaskFromColor(QColor(255, 0, 255)));
    return QIcon(picture);
}

QToolButton* AddToolButton(QToolBar* bar, const char* name, const char* hint, bool check, int picture)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setToolTip(QString::fromUtf8(hint));
    // The buttons say what they do beside their pictures (only the words without them).
    button->setText(QString::fromUtf8(hint));
    const QIcon icon = SplitToolPicture(picture);
    button->setIcon(icon);
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    button->setCheckable(check);
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

QAction* AddMenuItem(QMenu* menu, const char* name, const char* caption)
{
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(name);
    return item;
}

void SetHint(QToolButton* w, int id)
{
    const std::string text = LangText(id);
    if (w && !text.empty()) {
        w->setToolTip(QString::fromStdString(text));
        w->setText(QString::fromStdString(text));
    }
}

void SetMenuCaption(QAction* item, int id)
{
    if (item)
        item->setText(QString::fromStdString(LangText(id)));
}

// The monitor a frame stands on, as a frame without its border covers it.
QRect MonitorBoundsOf(const QWidget* frame)
{
    const TMonitor monitor = Screen->MonitorFromWindow(frame);
    return QRect(monitor.BoundsRect.Left, monitor.BoundsRect.Top, monitor.BoundsRect.Width(),
                 monitor.BoundsRect.Height());
}

} // namespace

int TVantoro::PopupColumn = 0;
std::function<std::string(TVantoro*)> TVantoro::PickLayoutFile;
int TVantoro::PopupRow = 0;

TVantoro* FrameOfHandle(HWND handle)
{
    return dynamic_cast<TVantoro*>(plat::FindForm(handle));
}

TVantoro::TVantoro(TComponent* application) : TForm(application)
{
    for (auto& mailbox : FLinkMailboxes)
        mailbox = std::make_unique<TSyncList>();
    SetName(UniqueFrameName(this));
    BuildComponents();
    InitFields();
    OnCreate = [this] { FormCreate(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    OnClose = [](TCloseAction& action) { action = caFree; };
    OnDestroy = [this] { FormDestroy(); };
    OnActivate = [this] { Perform(WM_ACTIVATE, WA_ACTIVE, 0); };
    OnDeactivate = [this] { Perform(WM_ACTIVATE, WA_INACTIVE, 0); };
}

TVantoro::~TVantoro()
{
    // Freed without Free (a plain delete): the frame's own teardown still runs.
    RunBeforeDestruction();
    FSwitchedBounds = QRect();
    if (FWatchedHandle)
        FWatchedHandle->removeEventFilter(this);
    // The client reports to the frame; it goes while the frame is still whole, not later among
    // the widget's children, when only the QWidget part of the frame is left.
    FClientHooked = false;
    delete FClient;
    FClient = nullptr;
}

void TVantoro::BuildComponents()
{
    SetFormStyle(fsMDIForm);
    resize(792, 573);
    setMinimumSize(695, 375);
    SetKeyPreview(true);
    QFont face(QStringLiteral("MS Sans Serif"));
    face.setPixelSize(11);
    setFont(face);
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ControlBar1 = new QWidget(this);
    ControlBar1->setObjectName("ControlBar1");
    ControlBar1->setFixedHeight(27);
    ControlBar1->setVisible(false);
    auto* barLayout = new QHBoxLayout(ControlBar1);
    barLayout->setContentsMargins(0, 0, 0, 0);
    TBSplit = new QToolBar(ControlBar1);
    TBSplit->setObjectName("TBSplit");
    TBSplit->setWindowTitle(QString::fromUtf8("分割工具列")); // its title when floated
    barLayout->addWidget(TBSplit);
    layout->addWidget(ControlBar1);

    FClient = new TMDIClientArea(this);
    FClient->setObjectName("MDIClient");
    FClient->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FClient->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(FClient, 1);

    MenuHistLoad = new QMenu(this);
    MenuHistLoad->setObjectName("MenuHistLoad");
    ViewSaveAs = AddMenuItem(MenuHistLoad, "ViewSaveAs", "另存新檔...");

    SaveViewToFile = AddToolButton(TBSplit, "SaveViewToFile", "分割模式儲存", false, 0);
    SaveViewToFile->setPopupMode(QToolButton::MenuButtonPopup);
    SaveViewToFile->setMenu(MenuHistLoad);
    ClearPanel = AddToolButton(TBSplit, "ClearPanel", "清除分割畫面", false, 1);
    TBSplit->addSeparator()->setObjectName("SPSep2");
    BtnUnSelect = AddToolButton(TBSplit, "BtnUnSelect", "取消功能選取", true, 2);
    BtnDeletePanel = AddToolButton(TBSplit, "BtnDeletePanel", "刪除分割", true, 3);
    BtnSplitHorizontal = AddToolButton(TBSplit, "BtnSplitHorizontal", "水平分割", true, 4);
    BtnSplitVertical = AddToolButton(TBSplit, "BtnSplitVertical", "垂直分割", true, 5);
    BtnNewWindow = AddToolButton(TBSplit, "BtnNewWindow", "模組功能選取", true, 6);
    BtnWindowSetup = AddToolButton(TBSplit, "BtnWindowSetup", "模組功能設定", true, 7);

    MenuViewSetup = new QMenu(this);
    MenuViewSetup->setObjectName("MenuViewSetup");
    SplitPanel = AddMenuItem(MenuViewSetup, "SplitPanel", "分割模式");
    AutoAlign = AddMenuItem(MenuViewSetup, "AutoAlign", "自動貼齊");
    FreeStyle = AddMenuItem(MenuViewSetup, "FreeStyle", "開放模式");
    QAction* n2 = MenuViewSetup->addSeparator();
    n2->setObjectName("N2");
    n2->setVisible(false);
    ExitViewSetup = AddMenuItem(MenuViewSetup, "ExitViewSetup", "離開畫面設定");
    ExitViewSetup->setVisible(false);

    MenuNewWindow = new QMenu(this);
    MenuNewWindow->setObjectName("MenuNewWindow");

    auto onClick = [this](QToolButton* button, void (TVantoro::*handler)()) {
        QObject::connect(button, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    onClick(SaveViewToFile, &TVantoro::SaveViewToFileClick);
    onClick(ClearPanel, &TVantoro::ClearPanelClick);
    onClick(BtnUnSelect, &TVantoro::BtnUnSelectClick);
    onClick(BtnDeletePanel, &TVantoro::BtnDeletePanelClick);
    onClick(BtnSplitHorizontal, &TVantoro::BtnSplitHorizontalClick);
    onClick(BtnSplitVertical, &TVantoro::BtnSplitVerticalClick);
    onClick(BtnNewWindow, &TVantoro::BtnNewWindowClick);
    onClick(BtnWindowSetup, &TVantoro::BtnWindowSetupClick);
    auto onItem = [this](QAction* item, void (TVantoro::*handler)()) {
        QObject::connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    onItem(SplitPanel, &TVantoro::SplitPanelClick);
    onItem(AutoAlign, &TVantoro::AutoAlignClick);
    onItem(FreeStyle, &TVantoro::FreeStyleClick);
    onItem(ExitViewSetup, &TVantoro::ExitViewSetupClick);
    onItem(ViewSaveAs, &TVantoro::ViewSaveAsClick);
}

void TVantoro::InitFields()
{
    FClientArea = TRect{};
    FRootFolder = HostRootFolder();
    FFrameName.clear();
    FBandAgent.reset();
    FActiveLibInfo = nullptr;
    FGroupDisplay = false;
    FZoomed = false;
    FPanelViewSaved = false;
    FSplitTool = 0;
    FMode = 0;
    FBands.clear();
    FLiveChildren.clear();
    FSleepingChildren.clear();
    FOutgoingChildren.clear();
    CurrentView = std::make_unique<TChildForms>(FRootFolder);
}

void TVantoro::FormCreate()
{
    FShowCaption = true;
    FShowBand = true;
    FCloseRequested = false;
    FKeepFrameFile = true;
    if (tonguebox::OpenTongueBoxEx)
        FLanguageRegistered = tonguebox::OpenTongueBoxEx(this, &TVantoro::OnLanguageNotice, this) != 0;
    ApplyLanguage();
    HookClient();
    const TRect work = HostWorkArea();
    SetBounds(work.Left, work.Top, work.Width(), work.Height());
    FFitArea = work;
    FFitPending = true;
    MultiView = std::make_unique<TMultiView>();
    ViewItem = std::make_unique<TViewItem>();
    FHotkeyPreviewer = std::make_unique<THotkeyPreviewer>();
    FPressedTool = 0;
    BuildModuleMenu();
    SetFrameCaption(Application->Title());
    if (const TSystemParam* params = FrameHost().SystemParam) {
        FClient->setBackground(QBrush(plat::ToQColor(params->DesktopBackgroundColor)));
    }
}

void TVantoro::moveEvent(QMoveEvent* event)
{
    TForm::moveEvent(event);
    FitToWorkArea();
    PlaceAgainIfAside();
}

void TVantoro::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    FitToWorkArea();
    PlaceAgainIfAside();
}

void TVantoro::changeEvent(QEvent* event)
{
    TForm::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        PlaceAgainIfAside();
}

bool TVantoro::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FWatchedHandle && event->type() == QEvent::Expose)
        PlaceAgainIfAside();
    return TForm::eventFilter(watched, event);
}

void TVantoro::PlaceWithinWorkArea(const TRect& bounds)
{
    const TRect work = HostWorkArea();
    const TRect fitted = FitBoundsInto(bounds, work);
    SetBounds(fitted.Left, fitted.Top, fitted.Width(), fitted.Height());
    // Cut to the work area, the window frame would still reach past it: shrunk by it once known.
    FFitArea = fitted;
    FFitPending = fitted.Width() == work.Width() || fitted.Height() == work.Height();
}

QPoint TVantoro::FrameCorner() const
{
    if (const QWindow* handle = windowHandle(); handle && isVisible())
        return handle->framePosition();
    return pos();
}

void TVantoro::FitToWorkArea()
{
    if (!FFitPending || !isVisible())
        return;
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    if (outer == inner)
        return; // the window manager has not framed the window yet (or never will)
    FFitPending = false;
    // A frame given bounds of its own (a saved layout) keeps them.
    if (inner.size() != QSize(FFitArea.Width(), FFitArea.Height()))
        return;
    move(FFitArea.Left, FFitArea.Top);
    resize(FFitArea.Width() - (outer.width() - inner.width()), FFitArea.Height() - (outer.height() - inner.height()));
}

void TVantoro::OnLanguageNotice(void* data)
{
    if (auto* frame = static_cast<TVantoro*>(data))
        frame->ApplyLanguage();
}

void TVantoro::BuildModuleMenu()
{
    MenuNewWindow->clear();
    TChildFormLib* catalogue = FrameHost().Catalogue;
    if (!catalogue)
        return;
    for (int i = 0; i < catalogue->GetLibraryCount(); ++i) {
        TLibInfo* entry = catalogue->GetLibrary(i);
        QMenu* parent = MenuNewWindow;
        if (!entry->Category.empty()) {
            if (TCateInfo* category = catalogue->FindCategory(entry->Category)) {
                QMenu* group = nullptr;
                const QString caption = QString::fromStdString(category->Name);
                for (QAction* item : MenuNewWindow->actions())
                    if (item->menu() && item->text() == caption) {
                        group = item->menu();
                        break;
                    }
                if (!group) {
                    group = MenuNewWindow->addMenu(caption);
                    SetItemTag(group->menuAction(), category);
                }
                parent = group;
            }
        }
        QAction* item = parent->addAction(QString::fromStdString(entry->ChildName));
        SetItemTag(item, entry);
        QObject::connect(item, &QAction::triggered, this, [this, item] { ChildLibClick(item); });
    }
}

void TVantoro::ApplyLanguage()
{
    SetFrameCaption(LangText(33114));
    SetHint(SaveViewToFile, 32619);
    SetHint(ClearPanel, 33395);
    SetHint(BtnUnSelect, 33010);
    SetHint(BtnDeletePanel, 32875);
    SetHint(BtnSplitHorizontal, 32637);
    SetHint(BtnSplitVertical, 33137);
    SetHint(BtnNewWindow, 33842);
    SetHint(BtnWindowSetup, 33841);
    SetMenuCaption(SplitPanel, 32618);
    SetMenuCaption(AutoAlign, 32843);
    SetMenuCaption(FreeStyle, 33613);
    SetMenuCaption(ExitViewSetup, 34104);
}

// ---- naming and the frame file -------------------------------------------------------------

std::string TVantoro::FrameFileName(const std::string& name) const
{
    return IncludeTrailingPathDelimiter(FRootFolder) + "MultiFrame/" + name + ".ini";
}

namespace {

// The text after the first "_" of a frame name; empty without one.
std::string FrameSuffix(const std::string& frameName)
{
    const std::size_t bar = frameName.find('_');
    return bar == std::string::npos ? std::string() : frameName.substr(bar + 1);
}

} // namespace

std::string TVantoro::OwnViewFileName() const
{
    const std::string suffix = FrameSuffix(FFrameName);
    return suffix.empty() || suffix == "0" ? std::string("0.ini") : "0_" + suffix + ".ini";
}

void TVantoro::SetFrameCaption(const std::string& base)
{
    FCaptionBase = base;
    const std::string suffix = FrameSuffix(FFrameName);
    SetCaption(suffix.empty() ? base : base + " - " + suffix);
}

void TVantoro::SetFrameName(const std::string& name)
{
    std::string frameName = name;
    std::string suffix;
    bool move = false;
    if (frameName.empty()) {
        frameName = Name();
    } else if (const std::size_t bar = frameName.find('_'); bar != std::string::npos) {
        suffix = frameName.substr(bar + 1);
        if (IsNonNegativeNumber(suffix)) {
            // A numbered name follows the frame's own component name.
            suffix.clear();
            move = frameName != Name();
        }
    }
    FDefaultGroupName = suffix.empty() ? DefaultGroup : suffix;
    FFrameName = frameName;
    ReloadFrameFile();
    if (move) {
        MoveFileEx(FrameFileName(frameName), FrameFileName(Name()), 0); // never over an existing file
        FFrameName = Name();
        layoutstamps::Note(FrameFileName(FFrameName)); // the host's own move: no import
    }
    SetFrameCaption(FCaptionBase.empty() ? Application->Title() : FCaptionBase);
}

void TVantoro::ReloadFrameFile()
{
    RemoveBands();
    LoadFrameFile();
    CreateBands();
}

void TVantoro::FreeBands()
{
    for (auto& band : FBands)
        band->RemoveBand();
    FBands.clear();
}

// ---- bands ---------------------------------------------------------------------------------

void TVantoro::CreateBands()
{
    if (FBandAgent)
        return;
    FBandAgent = std::make_unique<TBandAgent>(FRootFolder);
    if (FBands.empty())
        for (int i = 0; i < FBandAgent->GetBandCount(); ++i) {
            TBandControl* library = FBandAgent->GetBand(i);
            auto band = std::make_unique<TBandConfig>();
            band->Name = library->Name;
            band->BandLibrary = library;
            FBands.push_back(std::move(band));
        }
    auto* layout = qobject_cast<QVBoxLayout*>(this->layout());
    int place = 0;
    for (auto& band : FBands)
        for (int i = 0; i < FBandAgent->GetBandCount(); ++i) {
            TBandControl* library = FBandAgent->GetBand(i);
            if (library->Name != band->Name)
                continue;
            band->BandLibrary = library;
            band->CreateBand(this, this);
            // Bands stand above the split tool bar and the client, in item order.
            if (band->BandForm && layout && band->BandForm->parentWidget() == this &&
                layout->indexOf(band->BandForm) < 0)
                layout->insertWidget(place++, band->BandForm);
        }
}

void TVantoro::RemoveBands()
{
    for (auto& band : FBands)
        band->RemoveBand();
    for (auto& band : FBands)
        band->BandLibrary = nullptr;
    FBandAgent.reset();
}

int TVantoro::BandCount() const
{
    return static_cast<int>(FBands.size());
}

TBandConfig* TVantoro::BandAt(int index) const
{
    if (index < 0 || index >= BandCount())
        return nullptr;
    return FBands[static_cast<std::size_t>(index)].get();
}

void TVantoro::ShowBandItem(const std::string& name, bool on)
{
    for (auto& band : FBands)
        if (band->BandItemName == name)
            band->SetVisible(on);
}

void TVantoro::LoadFrameFile()
{
    FBands.clear();
    if (FFrameName.empty())
        return;
    const auto read = ReadSettingsFile(FrameFileName(FFrameName), "此框架不顯示上次的工具列", nullptr,
                                       srEmptyIsDamage | srSavedLater);
    const TMemIniFile& ini = *read;
    layoutstamps::Note(FrameFileName(FFrameName));
    const std::string groupName = ini.ReadString("System", "MultiView", FDefaultGroupName);
    // Every band has a section of its own: a count beyond the highest band section names none.
    TStringList sections;
    ini.ReadSections(&sections);
    int bandSections = 0;
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections[i];
        if (section.size() > 8 && section.size() <= 14 && section.compare(0, 8, "BandItem") == 0 &&
            std::all_of(section.begin() + 8, section.end(), [](unsigned char c) { return std::isdigit(c); }))
            bandSections = std::max(bandSections, std::stoi(section.substr(8)) + 1);
    }
    const int bandCount = std::min(ini.ReadInteger("System", "BandCount", 0), bandSections);
    TMultiViewData* group = nullptr;
    if (TViewsGroup* groups = FrameHost().ViewsGroup) {
        group = groups->Find(groupName);
        if (!group)
            group = groups->Get(0);
    }
    if (MultiView)
        MultiView->Attach(group);
    if (!group) {
        CurrentView->SetFolder(std::string());
        return;
    }
    for (int i = 0; i < bandCount; ++i) {
        char section[32];
        std::snprintf(section, sizeof section, "BandItem%02d", i);
        const std::string name = ini.ReadString(section, "Name", "");
        if (name.empty())
            continue;
        auto band = std::make_unique<TBandConfig>();
        band->Name = name;
        band->SetVisible(ini.ReadBool(section, "Visible", true));
        band->BandItemName = ini.ReadString(section, "BandItemName", section);
        HexToStream(ini.ReadString(section, "Params", ""), band->Params);
        FBands.push_back(std::move(band));
    }
    CurrentView->SetFolder(group->ViewPath);
}

void TVantoro::SaveFrameFile()
{
    if (FFrameName.empty())
        return;
    const std::string file = FrameFileName(FFrameName);
    TMultiViewData* group = MultiView ? MultiView->Group() : nullptr;
    if (!group) {
        DeleteFile(file);
        return;
    }
    // Replaced by another program while the host ran (a settings package imported): kept.
    if (layoutstamps::Replaced(file))
        return;
    const auto image = FreshImage(file);
    TMemIniFile& ini = *image;
    ini.WriteString("System", "MultiView", group->Name);
    ini.WriteInteger("System", "BandCount", static_cast<int>(FBands.size()));
    for (std::size_t i = 0; i < FBands.size(); ++i) {
        TBandConfig& band = *FBands[i];
        // Only a band with a window has a section; the count still names every item.
        if (!band.IsCreated())
            continue;
        char section[32];
        std::snprintf(section, sizeof section, "BandItem%02d", static_cast<int>(i));
        ini.WriteString(section, "Name", band.Name);
        ini.WriteString(section, "BandItemName", band.BandItemName);
        ini.WriteString(section, "Params", StreamToHex(band.GetParams()));
        ini.WriteBool(section, "Visible", band.IsVisible());
    }
    if (SaveHostFile(ini))
        layoutstamps::Note(file);
}

void TVantoro::SetShowCaption(bool on)
{
    if (on != FShowCaption) {
        FShowCaption = on;
        SaveCurrentView(nullptr);
        DestroyAllChildren();
        const bool wasVisible = isVisible();
        if (!on) {
            FCaptionBounds = normalGeometry().isValid() ? normalGeometry() : geometry();
            FCaptionState = windowState() & (Qt::WindowMaximized | Qt::WindowMinimized);
        }
        // Changing the flag takes the window down. Without its border the frame covers its
        // monitor as a full-screen window, which the window manager places exactly (a plain
        // place would still count the border it had); with it, it takes the place and state it
        // had before.
        setWindowFlag(Qt::FramelessWindowHint, !on);
        FSwitchedBounds = QRect(); // not watched while the switch runs
        QRect bounds;
        Qt::WindowStates state;
        if (!on) {
            bounds = MonitorBoundsOf(this);
            state = Qt::WindowFullScreen;
        } else {
            bounds = FCaptionBounds;
            state = FCaptionState;
            FCaptionBounds = QRect();
        }
        PlaceAsSwitched(bounds, state);
        // Shown again as the active window (the window system may count it as the focus window
        // still, and tell no one), so that the frame keeps the keys and the same key brings the
        // border back.
        if (wasVisible)
            TForm::DoShow();
        // A window manager still busy with the window taken down may let it go after it was
        // placed and shown again, and frame it anew where the margin of its old border puts it,
        // without its full-screen state: watched until the window manager shows it.
        if (wasVisible && bounds.isValid()) {
            FSwitchedBounds = bounds;
            FSwitchedState = state;
            FSwitchTries = 0;
            if (QWindow* handle = windowHandle(); handle && handle != FWatchedHandle) {
                if (FWatchedHandle)
                    FWatchedHandle->removeEventFilter(this);
                FWatchedHandle = handle;
                handle->installEventFilter(this);
            }
        }
    }
    SwitchView(ViewItem.get());
}

void TVantoro::PlaceAsSwitched(const QRect& bounds, Qt::WindowStates state)
{
    // Out of any state first: a new place is not taken in full screen or maximized, and a state
    // asked for again while the window keeps it changes nothing.
    if (windowState() != Qt::WindowNoState)
        setWindowState(Qt::WindowNoState);
    if (bounds.isValid())
        setGeometry(bounds);
    if (state != Qt::WindowNoState)
        setWindowState(state);
}

void TVantoro::PlaceAgainIfAside()
{
    if (!FSwitchedBounds.isValid() || !isVisible() || isMinimized() || !FWatchedHandle || !FWatchedHandle->isExposed())
        return;
    QRect bounds = FSwitchedBounds;
    const Qt::WindowStates state = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    bool right = state == FSwitchedState;
    if (FSwitchedState == Qt::WindowFullScreen) {
        // Its monitor as it is now (its size may have changed since).
        bounds = MonitorBoundsOf(this);
        right = right && geometry() == bounds;
    } else if (FSwitchedState == Qt::WindowNoState) {
        right = right && geometry().topLeft() == bounds.topLeft(); // its size may be fitted to the work area
    }
    // Without its border the frame cannot be moved, and is watched while it has none; with its
    // border back, once: from then on it stands where the user puts it.
    const bool watched = FSwitchedState == Qt::WindowFullScreen && FSwitchTries < kMaxSwitchTries;
    FSwitchedBounds = QRect(); // not watched while it is placed
    if (!right) {
        ++FSwitchTries;
        PlaceAsSwitched(bounds, FSwitchedState);
    }
    if (watched)
        FSwitchedBounds = bounds;
}

void TVantoro::SetShowBand(bool on)
{
    if (on == FShowBand)
        return;
    FShowBand = on;
    for (auto& band : FBands)
        band->SetVisible(on);
}

int TVantoro::HotkeyNotice(TComponent* window, const deskapi::THotkeyRegistration* record)
{
    if (!FHotkeyPreviewer)
        return -1;
    if (record)
        return FHotkeyPreviewer->AddReceiver(window, record->Level, record->Proc, record->Data);
    return FHotkeyPreviewer->RemoveReceiver(window);
}

void TVantoro::RaiseDialogs()
{
    for (TForm* form : plat::LiveForms())
        if (form->Modal() && form->Owner() == Application && form->isVisible())
            form->raise();
    const HWND app = Application->Handle();
    for (const plat::MessageBoxInfo& box : plat::OpenMessageBoxes())
        if (box.owner == app)
            plat::RaiseMessageBox(box.id);
}

void TVantoro::MenuItemClick(QAction* item)
{
    if (!item)
        return;
    const std::string line = "<DeskHost><Vantoro><MenuItemClick><Caption=" + item->text().toStdString() + ">";
    ::OutputDebugString(line.c_str());
    if (const std::intptr_t tag = ItemTag(item))
        if (const HWND main = MainFormHandle())
            ::PostMessage(main, HM_MENUCOMMAND, reinterpret_cast<WPARAM>(this), static_cast<LPARAM>(tag));
}

void TVantoro::ViewSelect03Click(QToolButton* button)
{
    if (!button)
        return;
    if (auto* form = reinterpret_cast<TForm*>(button->property("Tag").value<quintptr>()))
        form->Show();
}

void TVantoro::SingleWindowListClick(QAction* item)
{
    if (auto* form = reinterpret_cast<TForm*>(ItemTag(item)))
        form->Show();
}

void TVantoro::FormShortCut(TWMKey* key, bool* handled)
{
    if (!key || !handled)
        return;
    *handled = HandleFrameHotkey(key);
    if (!*handled && FHotkeyPreviewer)
        FHotkeyPreviewer->PreviewKey(key, handled);
    if (!*handled && FActiveChild && FActiveLibInfo)
        if (TLibFunctions* functions = FActiveLibInfo->GetFunctions(); functions && functions->ShortCutEvent)
            functions->ShortCutEvent(FActiveChild, key, handled);
    // The user's hot-key sets come last: a window's own keys (the order form's F1 buys) win.
    if (!*handled && key->Result <= 0)
        *handled = BringForwardByChordKey(key);
    if (key->Result > 0)
        *handled = false;
}

bool TVantoro::HandleFrameHotkey(const TWMKey* key)
{
    const auto& lookup = FrameHost().HotkeyFunction;
    const int function = lookup ? lookup(key->CharCode, KeyDataToShiftState(key->KeyData)) : -1;
    switch (function) {
    case 1:
        if (FZoomed)
            return false;
        if (FLiveChildren.size() > 1 && FActiveChild) {
            FClient->activateNextSubWindow();
            TrackActiveChild();
        }
        return true;
    case 2:
    case 5:
        return true;
    case 3:
        SetShowBand(!FShowBand);
        return true;
    case 4:
        SetShowCaption(!FShowCaption);
        return true;
    default:
        return false;
    }
}

bool TVantoro::BringForwardByChordKey(const TWMKey* key)
{
    if (FZoomed || FMode == 1)
        return false;
    const TChordKeyTarget target = ChordKeyTarget(HostRootFolder(), key->CharCode, KeyDataToShiftState(key->KeyData));
    const std::string& windowClass = target.Window;
    if (windowClass.empty())
        return false;
    // The window of the key's kind after the active one, so that the key walks through them.
    std::vector<TForm*> matching;
    for (const QPointer<TForm>& child : FLiveChildren)
        if (child && ChildWindowVisible(child) && WindowClassName(child) == windowClass)
            matching.push_back(child);
    if (matching.empty())
        return false;
    const auto at = std::find(matching.begin(), matching.end(), FActiveChild.data());
    TForm* next = at == matching.end() || at + 1 == matching.end() ? matching.front() : *(at + 1);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(next->parentWidget()))
        FClient->setActiveSubWindow(sub);
    next->setFocus();
    TrackActiveChild();
    // The function is one of the window's own keys (the board's F8): the window takes that key
    // now, as if it had been pressed.
    if (target.HandedKey && FHotkeyPreviewer && target.HandedKey != key->CharCode) {
        TWMKey handed = *key;
        handed.CharCode = target.HandedKey;
        handed.KeyData = 0;
        bool taken = false;
        FHotkeyPreviewer->PreviewKey(&handed, &taken);
    }
    return true;
}

QWidget* TVantoro::FocusTarget() const
{
    if (FActiveChild)
        return FActiveChild;
    return FClient;
}

// ---- closing -------------------------------------------------------------------------------

void TVantoro::FormCloseQuery(bool& canClose)
{
    // The host decides whether this frame, or the whole program, closes.
    canClose = false;
    FCloseRequested = true;
    if (const HWND main = MainFormHandle())
        ::PostMessage(main, HM_FRAMECLOSE, reinterpret_cast<WPARAM>(this), 0);
}

void TVantoro::FormDestroy()
{
    if (FDestroying)
        return;
    FDestroying = true;
    // No language notice may reach a frame that is going.
    if (FLanguageRegistered && tonguebox::CloseTongueBoxEx)
        tonguebox::CloseTongueBoxEx(this);
    FLanguageRegistered = false;

    if (FMode == 1)
        CloseSplitPanel();
    if (FCloseRequested && FKeepFrameFile) {
        const std::size_t bar = FFrameName.find('_');
        const std::string suffix = bar == std::string::npos ? "0" : FFrameName.substr(bar + 1);
        // A numbered frame the user closed leaves no frame file behind.
        if (IsNonNegativeNumber(suffix) && MultiView)
            MultiView->Attach(nullptr);
    }
    if (FMode != 1) {
        try {
            SaveFrameFile();
            SaveCurrentView(nullptr);
        } catch (const std::exception& e) {
            HandleHostException(this, e);
        }
    }
    UnhookActiveChild();
    FChildHook.reset();
    UnhookClient();
    FActiveChild = nullptr;
    FreeBands();
    DestroyAllChildren();
    FOutgoingChildren.clear();
    FLiveChildren.clear();
    FSleepingChildren.clear();
    FHotkeyPreviewer.reset();
    FBandAgent.reset();
    ViewItem.reset();
    MultiView.reset();
}
