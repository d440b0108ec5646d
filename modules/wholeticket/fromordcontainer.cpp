/*
 * Builds the order container window and runs it: a hidden menu shown as a tool bar, the placing of
 * the hosted forms, and the passing of keys and messages between them and the host. The
 * constructor makes the controls, menu and event handlers, while FormCreate adds the services they
 * use, so menu actions test those before use. Work with the forms goes through hosted_: WndProc
 * relays messages by form name or to all entries, DispatchKey and ForwardKey hand on keys, and
 * LayOut stacks the order form above the report form. FormDestroy saves the state and undoes the
 * registrations in a fixed order, once.
 */
#include "modules/wholeticket/fromordcontainer.h"

#include "modules/wholeticket/containerregistry.h"
#include "modules/wholeticket/formexchinfo.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/libraryinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/ordernotices.h"
#include "common/forms/moduleframe.h"
#include "common/forms/moduleroutines.h"
#include "common/orders/orderconfigcover.h"
#include "components/forms/formbuilder.h"
#include "components/message.h"
#include "components/menus/menutoolbar.h"
#include "platform/core/debugoutput.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"

#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QMenu>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenuBar>

extern "C" {
// Given default visibility so that other modules can find it by name. FormDestroy clears it only
// if it still points at the container being destroyed.
__attribute__((visibility("default"))) TFromOrdContainer* _FromOrdContainer = nullptr;
}

namespace {

constexpr const char* kDefaultCaption = "下單帳務";
// These numbers are shared with the forms and modules at the other end, so changing one here alone
// breaks the exchange. WndProc answers all the WM_USER ones except kReportPassword, which the
// password menu entries send to the report form.
constexpr UINT kPostedNotice = WM_USER + 2; // 1026
constexpr UINT kReportRefresh = WM_USER + 7; // 1031
constexpr UINT kKeyDispatch = WM_USER + 18; // 1042
constexpr UINT kKeyDispatchToo = WM_USER + 45; // 1069
constexpr UINT kStartLogin = WM_USER + 22; // 1046
constexpr UINT kReportPassword = WM_USER + 27; // 1051
constexpr UINT kOrderFormNotice = WM_USER + 41; // 1065
constexpr UINT kForwardKey = WM_USER + 44; // 1068
// The Windows virtual-key code of Shift; kAltKey below is that of Alt. Both are kept from the
// hosted forms.
constexpr WORD kShiftKey = 16;
constexpr int kMenuButtonWidth = 76;
constexpr WORD kAltKey = 18;

// The stay-on-top button's two images: 0 normal, 1 on top.
QIcon PinIcon(bool onTop)
{
    QPixmap pixmap(16, 16);
    // A new QPixmap has undefined content, so it is cleared before the pin's head and needle are
    // painted.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor head = onTop ? QColor(0xD0, 0x20, 0x20) : QColor(0x70, 0x70, 0x70);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(head);
    p.drawEllipse(QRectF(4, 1, 8, 8));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(8, 9), QPointF(8, 15));
    return QIcon(pixmap);
}

using TContainerControlRow = formbuilder::TControlRow<TFromOrdContainer, TPanel, TSpeedButton, TMenuToolBar, TComboBox>;

// The control bar: the stay-on-top button's tool bar, the menu tool bar and the account selector
// (placed after the menu tool bar by the layout).
const TContainerControlRow ControlRows[] = {
    {"ControlBar1", &TFromOrdContainer::ControlBar1, "FromOrdContainer", 0, 0, 1024, 27, "BevelOuter=bvNone", ""},
    {"TBSplit", &TFromOrdContainer::TBSplit, "ControlBar1", 0, 0, 26, 27, "BevelOuter=bvNone", ""},
    {"SBtnStayOnTop", &TFromOrdContainer::SBtnStayOnTop, "TBSplit", 1, 1, 24, 24, "Flat=True\nHint=視窗置頂",
     "OnClick=SBtnStayOnTopClick"},
    {"MenuToolBar1", &TFromOrdContainer::MenuToolBar1, "ControlBar1", 28, 0, 400, 27, "", ""},
    {"cbbAcct", &TFromOrdContainer::cbbAcct, "ControlBar1", 0, 2, 220, 23, "Style=csDropDownList\nVisible=False",
     "OnChange=cbbAcctChange"},
};

} // namespace

// Sets up what needs no service: controls, menu and handlers. cover_, bookKeep_ and language_ stay
// null until FormCreate runs through OnCreate, so code reachable before then must test them.
TFromOrdContainer::TFromOrdContainer(TComponent* owner) : TMDIChild(owner)
{
    SetName("FromOrdContainer");
    SetCaption("完整下單");
    resize(1024, 583);
    SetKeyPreview(true);

    // The control pointers are null until Build has run through ControlRows, so every use of
    // SBtnStayOnTop or MenuToolBar1 must come after it. The handler names must match those in the
    // rows.
    formbuilder::Build(
        this, "FromOrdContainer", ControlRows,
        formbuilder::Handlers(formbuilder::Handler("SBtnStayOnTopClick", &TFromOrdContainer::SBtnStayOnTopClick),
                              formbuilder::Handler("cbbAcctChange", &TFromOrdContainer::cbbAcctChange)));
    SBtnStayOnTop->setToolButtonStyle(Qt::ToolButtonIconOnly);
    SBtnStayOnTop->setIcon(PinIcon(false));
    QFont barFont("細明體");
    barFont.setPixelSize(15);
    MenuToolBar1->setFont(barFont);
    MenuToolBar1->setMovable(false);

    BuildMenu();
    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { FormDestroy(); };
    OnResize = [this] { LayOut(); };
    OnActivate = [this] { Activate(); };
    // Applied again at each showing, because the window flag can be set only while the container
    // is a free window, and that may have changed since stayOnTop_ was stored.
    OnShow = [this] { ApplyStayOnTop(stayOnTop_); };
    // Closing frees the container instead of hiding it.
    OnClose = [](TCloseAction& action) { action = caFree; };
    // The event brings only a key code, but the hosted forms take a TWMKey, so one is made up
    // here. Only handled goes back to the caller; the record's Result is dropped.
    OnShortCut = [this](WORD key, TShiftState, bool& handled) {
        TWMKey record;
        record.Msg = WM_KEYDOWN;
        record.CharCode = key;
        DispatchKey(key, &record, &handled);
    };
    // The order report is bound to a window handle, so the old handle is closed before the new one
    // is opened. Without a new handle there is nothing to open or to move the hosted forms to.
    OnHandleChanged = [this](TComponent*, HWND oldHandle, HWND newHandle) {
        if (oldHandle && brokerlink::CloseOrderReport)
            brokerlink::CloseOrderReport(oldHandle);
        if (!newHandle)
            return;
        if (brokerlink::OpenOrderReport)
            brokerlink::OpenOrderReport(newHandle);
        // The hosted forms follow the container's new window.
        for (const THostedForm& entry : hosted_)
            if (entry.Form && deskapi::SetDLLParent)
                deskapi::SetDLLParent(entry.Form->Handle(), newHandle);
    };
    // Comes after the handlers, so that a handle change caused by the new style already reaches
    // OnHandleChanged.
    SetFormStyle(fsMDIChild);
}

// Covers a container deleted without its OnDestroy event having run; if it has run, destroyed_
// makes this call do nothing.
TFromOrdContainer::~TFromOrdContainer()
{
    FormDestroy();
}

// Builds the menu as a hidden QMenuBar that serves only as the source for MenuToolBar1, which
// FormCreate attaches. The object names are set apart from the captions, since ApplyMenuTexts
// replaces the captions with those of the current language.
void TFromOrdContainer::BuildMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName("MainMenu1");
    MainMenu1->hide();
    const auto item = [this](QMenu* menu, const char* name, const char* caption, std::function<void()> action) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(name);
        // Entries may come without an action. The container is the connection's context, so Qt
        // drops the connection when the container goes and the captured pointer is not used
        // afterwards.
        if (action)
            QObject::connect(a, &QAction::triggered, this, std::move(action));
        return a;
    };
    const auto sub = [this](const char* name, const char* caption, QMenu* parent) {
        QMenu* menu =
            parent ? parent->addMenu(QString::fromUtf8(caption)) : MainMenu1->addMenu(QString::fromUtf8(caption));
        menu->menuAction()->setObjectName(name);
        return menu;
    };

    QMenu* logout = sub("NLogout", "登出", nullptr);
    NLogout = logout->menuAction();
    N8 = item(logout, "N8", "目前帳號", [this] { SendToNamed("AccountForm", WM_ORDERFORMLOGOUTACCOUNT, 0, 0); });
    N9 = item(logout, "N9", "所有帳號", [this] {
        if (bookKeep_)
            bookKeep_->ExecuteOrder(1, this);
    });
    QMenu* setup = sub("NSetup", "設定", nullptr);
    NSetup = setup->menuAction();
    QObject::connect(setup, &QMenu::aboutToShow, this, [this] { SetupOpening(); });
    SetPassword2 = item(setup, "SetPassword2", "密碼變更",
                        [this] { SendToNamed("Report", kReportPassword, 0, reinterpret_cast<LPARAM>(this)); });
    // The order settings dialog alone: with it came the quote set-up host, a second window
    // the user did not ask for.
    N3 = item(setup, "N3", "下單設定", [this] { ExecOrderSetup(nullptr, 5, moduleframe::ModuleApplication(), this); });
    QMenu* sizes = sub("N6", "畫面大小", setup);
    N6 = sizes->menuAction();
    // Sent as a message and not called directly, so that a menu choice takes the same path as a
    // preset from outside: WndProc applies it and then tells the report form.
    const auto preset = [this](int value) {
        return [this, value] { ::SendMessage(Handle(), WM_CONTAINERPRESET, value, 0); };
    };
    N7 = item(sizes, "N7", "全螢幕", preset(4));
    N121 = item(sizes, "N121", "1/2畫面", preset(1));
    N131 = item(sizes, "N131", "1/3畫面", preset(2));
    Bar1 = item(sizes, "Bar1", "下單Bar", preset(3));
    // Needs a live order link as well as bookKeep_; offline the click does nothing.
    N5 = item(setup, "N5", "更新下單資訊", [this] {
        if (brokerlink::OnLine && brokerlink::OnLine() && bookKeep_)
            bookKeep_->ExecuteOrder(2, this);
    });
    AppointActUpdate = item(setup, "AppointActUpdate", "更新委任帳號", [] {
        if (brokerlink::OnLine && brokerlink::OnLine() && brokerlink::RequestAppointAccount)
            brokerlink::RequestAppointAccount();
    });
    GroupSet = item(setup, "GroupSet", "群組設定",
                    [this] { ExecOrderSetup(nullptr, 3, moduleframe::ModuleApplication(), this); });
    AppointAcctMgmt = item(setup, "AppointAcctMgmt", "委任帳號管理", [] {
        if (bookkeep::AppointAcctFormCreate)
            bookkeep::AppointAcctFormCreate(0, nullptr);
    });
    NTradeSectionInfo = item(setup, "NTradeSectionInfo", "盤別資訊", [this] { ShowExchangeInfo(); });
    GroupSet->setVisible(false);
    NTradeSectionInfo->setVisible(false);
    NLogin = MainMenu1->addAction(QString::fromUtf8("登入"));
    NLogin->setObjectName("NLogin");
    QObject::connect(NLogin, &QAction::triggered, this, [this] {
        if (bookKeep_)
            bookKeep_->ExecuteOrder(0, this);
    });
    NLogoutQuit = MainMenu1->addAction(QString::fromUtf8("離開下單"));
    NLogoutQuit->setObjectName("NLogoutQuit");
    NLogoutQuit->setVisible(false);
    // The link is dropped first, then the window closes, which frees it.
    QObject::connect(NLogoutQuit, &QAction::triggered, this, [this] {
        if (brokerlink::Disconnect)
            brokerlink::Disconnect();
        Close();
    });
    SetPassword1 = MainMenu1->addAction(QString::fromUtf8("設定密碼"));
    SetPassword1->setObjectName("SetPassword1");
    QObject::connect(SetPassword1, &QAction::triggered, this,
                     [this] { SendToNamed("Report", kReportPassword, 0, reinterpret_cast<LPARAM>(this)); });
}

// Creates the services and fits the menu to the configuration. cover_ comes before the menu
// choices that read it, and all menu entries are in place before SetMenu hands the menu to the
// tool bar.
void TFromOrdContainer::FormCreate()
{
    workArea_ = Screen->WorkAreaRect();
    workWidth_ = workArea_.Width();
    stayOnTop_ = 0;
    CallRegistry("InputWholeTicketForm");
    cover_ = std::make_unique<COrderCfgTypeCover>(1);
    bookKeep_ = std::make_unique<TBookKeepInterface>(this, moduleframe::ModuleApplication());

    SetCaption(kDefaultCaption);
    if (cover_->GetShowAppointAcct()) {
        NLogin->setVisible(false);
        AppointActUpdate->setVisible(true);
        AppointAcctMgmt->setVisible(true);
    } else {
        AppointActUpdate->setVisible(false);
        AppointAcctMgmt->setVisible(false);
    }
    // This entry exists only in this configuration, so CertImport may stay null and must be tested
    // before use.
    if (cover_->GetShowCertSetupMenuItem()) {
        CertImport = NSetup->menu()->addAction(QString::fromUtf8("憑證匯入"));
        CertImport->setObjectName("CertImport");
        QObject::connect(CertImport, &QAction::triggered, this, [this] {
            if (TForm* form = OrderForm())
                ::SendMessage(form->Handle(), WM_ORDERFORMCERTSETUP, 1, 0);
        });
    }
    if (cover_->GetShowLogoutQuitMenu())
        NLogoutQuit->setVisible(false);

    // Centres the window: with a work width of 1920 and a form width of 1024, left is (1920 -
    // 1024) / 2 = 448. The vertical position is reckoned from the full screen height.
    SetLeft((workWidth_ - Width()) / 2);
    SetTop((Screen->Height() - Height()) / 2);
    // The password command has two places: 1 shows it on the bar itself, 2 inside the setup menu,
    // and any other value in neither.
    const int passwordMenu = cover_->GetPasswordMenuShowType();
    SetPassword1->setVisible(passwordMenu == 1);
    SetPassword2->setVisible(passwordMenu == 2);

    // If the platform gives no folder, the path stays empty and no file name is added to it.
    stateFile_ = PlatformFolder(3);
    if (!stateFile_.empty())
        stateFile_ = JoinLibraryPath(stateFile_, "TFromOrdContainer.dat");
    language_ = std::make_unique<TTongueBoxInterface>(PlatformFolder(12));
    // Registers this window as the callback's data; FormDestroy must unregister it before the
    // object goes, or a later language change would reach a dead pointer.
    if (tonguebox::OpenTongueBox)
        tonguebox::OpenTongueBox(&TFromOrdContainer::LanguageChanged, this);
    // The texts go in before the tool bar has its menu, so this call skips the sizing;
    // SizeMenuButtons runs once SetMenu has been called.
    ApplyMenuTexts();
    MenuToolBar1->SetMenu(MainMenu1);
    SizeMenuButtons();
    LayOut();
}

// Takes the container down in the order its parts depend on each other. It is reached from both
// OnDestroy and the destructor, so destroyed_ lets only the first call through.
void TFromOrdContainer::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    if (_FromOrdContainer == this)
        _FromOrdContainer = nullptr;
    // Saved first, while the hosted forms, cover_ and the other members are still there.
    SaveStateFile();
    if (bookKeep_)
        bookKeep_->RemoveMsgBox(0);
    if (cover_)
        cover_->SaveOrderConfig();
    // Must come before FreeLibrary below, since the export lives in that library.
    CallRegistry("RemoveWholeTicketForm");
    // The hosted forms are owned by the container and go with it; their resize handlers point
    // here, so they are put back first.
    for (THostedForm& entry : hosted_)
        if (entry.Form)
            entry.Form->OnResize = entry.SavedResize;
    cover_.reset();
    // The interface is told to forget this form before it is released, so that it holds no pointer
    // to a window on its way out.
    if (bookKeep_)
        bookKeep_->RemoveFormPtr(this);
    bookKeep_.reset();
    pairs_.clear();
    if (language_ && tonguebox::CloseTongueBox)
        tonguebox::CloseTongueBox(&TFromOrdContainer::LanguageChanged);
    language_.reset();
    exchanges_.clear();
    if (ownLibrary_)
        ::FreeLibrary(ownLibrary_);
    // ownLibraryTried_ stays set, so a later CallRegistry finds no library and does nothing
    // instead of loading it again.
    ownLibrary_ = 0;
}

// Static because the language service takes a plain function; data is the container that
// FormCreate passed in.
void TFromOrdContainer::LanguageChanged(void* data)
{
    if (auto* form = static_cast<TFromOrdContainer*>(data))
        form->ApplyMenuTexts();
}

// Puts the current language's texts on the menu by text number. An entry whose text is missing or
// empty keeps the caption it has, and so do NTradeSectionInfo and CertImport, which are not in the
// table.
void TFromOrdContainer::ApplyMenuTexts()
{
    if (!tonguebox::GetString)
        return;
    const std::pair<QAction*, int> texts[] = {
        {NLogout, 30304},
        {N8, 30305},
        {N9, 3376},
        {NSetup, 3555},
        {SetPassword2, 30306},
        {N3, 3081},
        {N6, 3616},
        {N7, 30307},
        {N121, 30308},
        {N131, 30309},
        {Bar1, 30310},
        {N5, 30311},
        {AppointActUpdate, 30312},
        {GroupSet, 3688},
        {AppointAcctMgmt, 30313},
        {NLogin, 3617},
        {NLogoutQuit, 30314},
        {SetPassword1, 30315},
    };
    for (const auto& [action, id] : texts) {
        const char* text = tonguebox::GetString(id, 0);
        if (text && *text)
            action->setText(QString::fromUtf8(text));
    }
    // New captions change the buttons, so they are sized again, but only once FormCreate has
    // attached the menu.
    if (MenuToolBar1->MainMenu())
        SizeMenuButtons();
}

// MenuChanged comes first because the widths must be set on the buttons that match the current
// menu. The layout is then invalidated so that sizeHint counts the new widths and not cached ones;
// LayOut puts the account selector 3 pixels to the right of the result.
void TFromOrdContainer::SizeMenuButtons()
{
    MenuToolBar1->MenuChanged();
    for (int i = 0; i < MenuToolBar1->ButtonCount(); ++i)
        MenuToolBar1->Buttons(i)->setFixedWidth(kMenuButtonWidth);
    // The bar keeps the width its buttons need; it refits itself whenever the menu changes.
    if (QLayout* layout = MenuToolBar1->layout())
        layout->invalidate();
    MenuToolBar1->setFixedWidth(MenuToolBar1->sizeHint().width());
}

// Runs each time the setup menu is about to open, so the mode is read at that moment. HKAPMode
// leaves out the one-third and order-bar sizes; otherwise nothing is changed.
void TFromOrdContainer::SetupOpening()
{
    if (cover_ && cover_->GetHKAPMode()) {
        N131->setVisible(false);
        Bar1->setVisible(false);
    }
}

// ---- stay on top, activation ----

void TFromOrdContainer::SBtnStayOnTopClick(TComponent*)
{
    // The button's Tag holds the current state, so a click applies the opposite one.
    ApplyStayOnTop(SBtnStayOnTop->Tag() == 1 ? 0 : 1);
    activateWindow();
    SBtnStayOnTop->Repaint();
}

// Stores the state and shows it on the button even when the window itself can't follow, so that it
// can be applied at a later showing. Any tag other than 1 counts as 0.
void TFromOrdContainer::ApplyStayOnTop(int tag)
{
    stayOnTop_ = tag == 1 ? 1 : 0;
    SBtnStayOnTop->SetTag(stayOnTop_);
    SBtnStayOnTop->setIcon(PinIcon(stayOnTop_ == 1));
    if (plat::DebugOutputEnabled())
        ::OutputDebugString(("[TFromOrdContainer] stay on top " + std::to_string(stayOnTop_)).c_str());
    // A window inside a frame stays in its frame; only a free window goes above the others.
    QWidget* window = this;
    if (!isWindow())
        return;
    const bool onTop = window->windowFlags() & Qt::WindowStaysOnTopHint;
    // Setting the flag again would hide and reshow the window for nothing.
    if (onTop == (stayOnTop_ == 1))
        return;
    // Qt hides a widget when its window flags change, so position and visibility are noted first
    // and restored afterwards. A window that was hidden stays hidden.
    const QRect bounds = window->geometry();
    const bool shown = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop_ == 1);
    window->setGeometry(bounds);
    if (shown)
        window->show();
}

// Reports this container to the registry as the active one, then gives the keyboard to the order
// form if that is visible and the link is online. LayOut calls it too, so it runs on every resize
// and must not disturb a focus already inside the order form.
void TFromOrdContainer::Activate()
{
    CallRegistry("SetActivateForm");
    TForm* order = OrderForm();
    if (!order || !order->isVisible() || !brokerlink::OnLine || !brokerlink::OnLine())
        return;
    // The form's own control keeps the focus: a click into one must not lose it to the form.
    QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == order || order->isAncestorOf(focused)))
        return;
    // The control that last had the focus in the order form gets it back; the form itself takes it
    // only if there was none.
    QWidget* last = order->focusWidget();
    (last ? last : order)->setFocus(Qt::OtherFocusReason);
}

// ---- layout and presets ----

void TFromOrdContainer::LayOut()
{
    // Setting a hosted form's bounds can fire its resize handler, which leads back here; the flag
    // stops that recursion.
    if (layingOut_)
        return;
    layingOut_ = true;
    ControlBar1->setGeometry(0, 0, width(), 27);
    // A child counts as invisible while its parent is not shown, so before the first showing the
    // bar's space is reserved anyway. A bar hidden on purpose gives up its space in the next test.
    int top = ControlBar1->isVisible() || !isVisible() ? ControlBar1->height() + 1 : 0;
    if (ControlBar1->isHidden())
        top = 0;
    // The order form keeps its own height and the report form takes the rest. In a 583-pixel
    // container with the bar shown and an order form 300 high, the order form starts at 28 and the
    // report form at 328, with 583 - 328 = 255 pixels. Where the order form leaves no room, the
    // height stops at 0.
    if (THostedForm* order = Entry(orderEntry_); order && order->Form && !order->Form->isHidden()) {
        order->Form->SetBounds(0, top, width(), order->Form->Height());
        // The form's own resize handler was put aside in SavedResize when the container took over
        // the event, so it is called by hand once the bounds are set.
        if (order->SavedResize)
            order->SavedResize();
        top += order->Form->Height();
    }
    if (THostedForm* report = Entry(reportEntry_); report && report->Form) {
        report->Form->SetBounds(0, top, width(), std::max(0, height() - top));
        if (report->SavedResize)
            report->SavedResize();
    }
    layingOut_ = false;
    // Traced only when the window lies elsewhere than at the last trace, so that repeated layouts
    // in one place don't fill the debug output.
    if (plat::DebugOutputEnabled() && isVisible() && mapToGlobal(QPoint(0, 0)) != tracedAt_) {
        tracedAt_ = mapToGlobal(QPoint(0, 0));
        TraceHosted();
    }
    Activate();
    cbbAcct->move(MenuToolBar1->x() + MenuToolBar1->width() + 3, 2);
}

void TFromOrdContainer::ApplyPreset(int preset)
{
    // 0 becomes the stored preset. Without cover_ it stays 0, which matches no case below and
    // leaves the window where it is.
    const int used = preset == 0 && cover_ ? cover_->GetWholeTicketStateMode() : preset;
    // A window of its own takes its share of the screen's work area; an MDI child its share of
    // the frame's client, through the subwindow that frames it. Placed in a split panel the
    // panel gives the size, and the preset is only remembered.
    QMdiSubWindow* sub = isWindow() ? nullptr : MDISubWindow();
    QWidget* client = sub ? sub->parentWidget() : nullptr;
    if (!isWindow() && !client) {
        if (cover_)
            cover_->SetWholeTicketStateMode(used);
        return;
    }
    // The frame's client area starts at 0, 0, since a subwindow is placed relative to it;
    // workArea_ is in screen coordinates.
    const TRect area = client ? TRect{0, 0, client->width(), client->height()} : workArea_;
    const int w = area.Right - area.Left;
    const int bottom = area.Bottom;
    // Takes the top and height meant for the container itself. For an MDI child the frame's
    // margins are added around it: with top 599, height 300 and margins of 30 and 4, the subwindow
    // starts at 565 and is 334 high, so it ends at 899, as the container alone would have.
    const auto place = [&](int top, int height) {
        if (sub) {
            const QMargins frame = sub->contentsMargins();
            sub->setGeometry(0, std::max(0, top - frame.top() - frame.bottom()), w,
                             height + frame.top() + frame.bottom());
        } else {
            SetBounds(area.Left, top, w, height);
        }
    };
    switch (used) {
    // The lower half, ending one pixel above the bottom: with a bottom of 1040, h is 520 and the
    // top 519.
    case 1: {
        const int h = bottom / 2;
        place(bottom - h - 1, h);
        break;
    }
    case 2: {
        const int h = bottom / 3;
        place(bottom - h - 1, h);
        break;
    }
    // Leaves out the report form's share, so that the bar and the order form remain, at the bottom
    // of the area. With a container 583 high and a report form of 255, h is 328. Without a report
    // form the window is not moved.
    case 3: {
        const TForm* report = ReportForm();
        if (!report)
            break;
        const int h = Height() - report->Height();
        place(bottom - h - 1, h);
        break;
    }
    case 4:
        place(area.Top, bottom - area.Top);
        break;
    default:
        break;
    }
    // The preset is stored even when no case moved the window.
    if (cover_)
        cover_->SetWholeTicketStateMode(used);
}

// ---- keys ----

void TFromOrdContainer::ShortCutEvent(TWMKey* key, bool* handled)
{
    if (!key)
        return;
    // The caller may pass no handled flag, but DispatchKey writes through the pointer unchecked,
    // so a local one stands in.
    bool local = false;
    bool* flag = handled ? handled : &local;
    // Cleared because the value left here after the dispatch is read as the hosted forms' answer.
    key->Result = 0;
    DispatchKey(key->CharCode, key, flag);
    // Shift and Alt alone go back as handled with Result 0, without the conversion below.
    if (key->CharCode == kShiftKey || key->CharCode == kAltKey)
        return;
    // A hosted form answers as a form inside a container does: a result of its own when it used
    // the key, none when the key belongs to its control. The host is answered as a free form
    // answers it, so that an unused key reaches the control and opens no symbol search.
    const bool used = key->Result > 0;
    *flag = used;
    // The answer is turned round for the host: a hosted form's 1 (used) becomes 0 with handled
    // true, its 0 (not used) becomes 1 with handled false.
    key->Result = used ? 0 : 1;
}

// Offers a key to the hosted forms through the ShortCutEvent function of each form's library. It
// does not stop at a form that handled the key: all share one record and one flag, so a later form
// sees, and may overwrite, what an earlier one left. handled must not be null.
void TFromOrdContainer::DispatchKey(WORD keyCode, TWMKey* key, bool* handled)
{
    if (keyCode == kShiftKey || keyCode == kAltKey) {
        *handled = true;
        return;
    }
    *handled = false;
    for (THostedForm& entry : hosted_) {
        TLibFunctions* functions = entry.Library ? entry.Library->GetFunctions() : nullptr;
        if (entry.Form && functions && functions->ShortCutEvent)
            functions->ShortCutEvent(entry.Form, key, handled);
    }
}

// Passes a key from one hosted form on to the others; except is the form to leave out. Each call
// gets its own handled flag, which is dropped, so the only answer is what the forms write into the
// key record.
void TFromOrdContainer::ForwardKey(TWMKey* key, TForm* except)
{
    for (THostedForm& entry : hosted_) {
        TLibFunctions* functions = entry.Library ? entry.Library->GetFunctions() : nullptr;
        if (!entry.Form || entry.Form == except || !functions || !functions->ShortCutEvent)
            continue;
        bool handled = false;
        functions->ShortCutEvent(entry.Form, key, &handled);
    }
}

// ---- messages ----

LRESULT TFromOrdContainer::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_BOOKKEEPNOTICE:
        // The selector lives only in HKAPMode; otherwise the order form keeps its own choice.
        if (NoticeCategory(wParam) == 9 && NoticeFunction(wParam) == 1 && lParam == -1 && cover_ &&
            cover_->GetHKAPMode()) {
            // The list is filled before a selection is made in it, and only then is the selection
            // reported as done.
            FillAccounts();
            SelectAccount();
            SelectionDone();
        }
        return 0;
    case kPostedNotice:
    case WM_BOOKKEEPPASSWORD:
    case WM_BOOKKEEPSETUP:
        // Posted, so the sender gets its 0 before the hosted forms have seen the notice.
        SendToAll(msg, wParam, lParam, true);
        return 0;
    case kReportRefresh:
        return SendToNamed("Report", msg, wParam, lParam);
    case WM_ORDERFORMSYMBOL:
    case VNTR_SYNCLINK:
        // A hosted form that answers a relayed record with one of its own is not relayed again.
        if (relaying_)
            return 0;
        // The guard works only because SendToAll sends here: each form has finished, replies
        // included, before the flag is cleared. Posted messages would arrive after that.
        relaying_ = true;
        SendToAll(msg, wParam, lParam, false);
        relaying_ = false;
        return 0;
    case kKeyDispatch:
    case kKeyDispatchToo: {
        TWMKey key;
        key.Msg = WM_KEYDOWN;
        // The key code is the low word of wParam; the high word is ignored. The sender gets 1 if
        // the key was handled, else 0.
        key.CharCode = static_cast<WORD>(wParam & 0xFFFF);
        bool handled = false;
        DispatchKey(key.CharCode, &key, &handled);
        return handled ? 1 : 0;
    }
    case WM_ORDERFORMREFRESHREPORT:
        if (TForm* report = ReportForm())
            ::SendMessage(report->Handle(), WM_ORDERFORMREFRESHREPORT, 1, 0);
        return 0;
    case kStartLogin:
        if (bookKeep_)
            bookKeep_->ExecuteOrder(0, this);
        return 0;
    // Both forms are told, and their answers are not passed back.
    case WM_ORDERFORMSELECTACCOUNT:
        SendToNamed("AccountForm", msg, wParam, lParam);
        SendToNamed("Report", msg, wParam, lParam);
        return 0;
    case WM_CONTAINERPRESET:
        ApplyPreset(static_cast<int>(wParam));
        // Told after the container has its new size, so that the report form can adapt to it.
        if (TForm* report = ReportForm())
            ::SendMessage(report->Handle(), WM_REPORTFORMPRESET, 0, 0);
        return 0;
    case kOrderFormNotice:
        return SendToNamed("AccountForm", msg, wParam, lParam);
    case WM_ORDERFORMCAPTION: {
        const char* text = reinterpret_cast<const char*>(lParam);
        // For a base caption "A" and the text "B" the title becomes "A - B". A null text counts as
        // empty, and without a base caption the default one is used.
        SetCaption((baseCaption_.empty() ? std::string(kDefaultCaption) : baseCaption_) + " - " + (text ? text : ""));
        if (plat::DebugOutputEnabled())
            ::OutputDebugString(("[TFromOrdContainer] caption " + Caption()).c_str());
        return 0;
    }
    case kForwardKey:
        // wParam and lParam carry pointers to the sender's key record and to the form to leave
        // out, so this message must be sent, not posted: the record has to outlive the handling.
        ForwardKey(reinterpret_cast<TWMKey*>(wParam), reinterpret_cast<TForm*>(lParam));
        return 0;
    default:
        return TMDIChild::WndProc(msg, wParam, lParam);
    }
}

// The match is a case-sensitive search for the word anywhere in the form's name, so "Report" finds
// a name such as "TTReportForm". The first match in hosted_ order ends the search.
LRESULT TFromOrdContainer::SendToNamed(const char* word, UINT msg, WPARAM wParam, LPARAM lParam)
{
    for (THostedForm& entry : hosted_)
        if (entry.Form && entry.Form->Name().find(word) != std::string::npos)
            return ::SendMessage(entry.Form->Handle(), msg, wParam, lParam);
    return 0;
}

// Entries whose form is already gone are passed over, as QPointer turns null when a form is
// deleted. hosted_ is walked while the forms handle a sent message, so a handler must not add or
// remove entries.
void TFromOrdContainer::SendToAll(UINT msg, WPARAM wParam, LPARAM lParam, bool post)
{
    for (THostedForm& entry : hosted_) {
        if (!entry.Form)
            continue;
        if (post)
            ::PostMessage(entry.Form->Handle(), msg, wParam, lParam);
        else
            ::SendMessage(entry.Form->Handle(), msg, wParam, lParam);
    }
}

void TFromOrdContainer::ShowExchangeInfo()
{
    // The callback only appends, so without this a second opening would list each record twice.
    exchanges_.clear();
    if (brokerlink::ListOrderExchInfo)
        brokerlink::ListOrderExchInfo(
            [](void* item, void* list) {
                static_cast<std::vector<records::ExchangeInfoRecord*>*>(list)->push_back(
                    static_cast<records::ExchangeInfoRecord*>(item));
            },
            &exchanges_);
    // Made at the first use with the container as owner, then reused. If the order link offers no
    // listing function, the dialog still opens, with an empty list.
    if (!_FormExchInfo)
        _FormExchInfo = CreateForm<TFormExchInfo>(this);
    _FormExchInfo->ShowWithList(exchanges_);
}

// ---- the registry, through WholeTicket's own library ----

HMODULE TFromOrdContainer::OwnLibrary()
{
    // One attempt per container: a failure is remembered too, as a library handle of 0, so later
    // calls return at once without looking at the disk again.
    if (ownLibraryTried_)
        return ownLibrary_;
    ownLibraryTried_ = true;
    const std::string folder = PlatformFolder(14);
    if (folder.empty() || !deskapi::LoadVNTRLibrary)
        return 0;
    // The path to whatever length the folder has.
    const std::string path = JoinLibraryPath(folder, "WholeTicket.dll");
    if (LibraryFileExists(path))
        ownLibrary_ = deskapi::LoadVNTRLibrary(path.c_str());
    return ownLibrary_;
}

// Calls a registry function by name in the module's own library. A missing library or export is
// passed over silently, so callers can't tell whether the call took place.
void TFromOrdContainer::CallRegistry(const char* name)
{
    const HMODULE library = OwnLibrary();
    if (!library)
        return;
    using TRegistryProc = void (*)(TForm * *form);
    if (auto proc = reinterpret_cast<TRegistryProc>(::GetProcAddress(library, name))) {
        // The export takes the address of a TForm pointer, and a pointer to this class's own
        // pointer type would not convert, hence the local copy. It lives only until the call
        // returns.
        TForm* self = this;
        proc(&self);
    }
}
