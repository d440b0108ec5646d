/*
 * Builds one menu bar band from a table of controls, joins it to the host through the deskapi
 * function pointers and keeps the layout of its bars. The constructor makes and wires the
 * controls, and FormCreate, hooked to OnCreate, fills them with the shared data form's images,
 * fonts and menu. LoadBandParam then reads a layout into MenuConfig, from which RebuildBars and
 * ArrangeToolBars make and place the bars; WriteBandConfig goes the other way for both the stream
 * and the file. A host pointer may be null, so each one is tested before it is called.
 */
#include "modules/commandstrip/formcommandstrip.h"

#include "common/base/multiview.h"
#include "common/bindings/vantoroplatform.h"
#include "components/forms/formbuilder.h"
#include "components/menus/menuimagelist.h"
#include "components/menus/menukit.h"
#include "components/menus/menustore.h"
#include "components/menus/menutoolbar.h"
#include "modules/commandstrip/bandbars.h"
#include "modules/commandstrip/formcommondata.h"
#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/messagebox.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

using TBandControlRow =
    formbuilder::TControlRow<TFormCommandStrip, TControlBar, TMenuToolBar, TToolBar, TToolButton, QMenu, TMenuKit>;

// The band's controls: name, member, parent, place and size, design properties, events.
const TBandControlRow ControlRows[] = {
    {"ControlBar1", &TFormCommandStrip::ControlBar1, "FormCommandStrip", 0, 0, 800, 27, "RowSize=27",
     "OnResize=ControlBar1Resize"},
    {"TBMenu", &TFormCommandStrip::TBMenu, "ControlBar1", 0, 2, 200, 22, "Caption=主選單列", ""},
    {"TBViews", &TFormCommandStrip::TBViews, "ControlBar1", 200, 2, 40, 23,
     "Caption=模式切換列\nButtonHeight=23\nShowCaptions=False", ""},
    {"LoadView", &TFormCommandStrip::LoadView, "TBViews", 0, 0, 23, 23, "Caption=模式\nHint=模式\nImageIndex=0",
     "OnClick=LoadViewClick"},
    {"TBForks", &TFormCommandStrip::TBForks, "ControlBar1", 240, 2, 22, 22,
     "Caption=分割視窗列\nButtonWidth=22\nShowCaptions=False", ""},
    {"TBControl", &TFormCommandStrip::TBControl, "ControlBar1", 262, 2, 126, 22,
     "Caption=小視窗列\nButtonWidth=63\nShowCaptions=True", ""},
    {"FullScreen", &TFormCommandStrip::FullScreen, "TBControl", 0, 0, 63, 22,
     "Caption=縮放\nHint=全畫面\nImageIndex=0\nVisible=False", "OnClick=FullScreenClick"},
    {"SingleWindow", &TFormCommandStrip::SingleWindow, "TBControl", 63, 0, 63, 22,
     "Caption=小視窗\nHint=彈出小視窗\nImageIndex=1", "OnClick=SingleWindowClick"},
    {"MainMenu1", &TFormCommandStrip::MainMenu1, "FormCommandStrip", 0, 0, 0, 0, "", ""},
    {"MenuKit", &TFormCommandStrip::MenuKit, "FormCommandStrip", 0, 0, 0, 0, "", "OnClick=MenuKitClick"},
    {"PopupMenuOption", &TFormCommandStrip::PopupMenuOption, "FormCommandStrip", 0, 0, 0, 0, "", ""},
};

// The bar kinds' own design values.
struct TBandProperties {
    // Returns true once a key has been applied to the control and false when the key is not one of
    // that control's own, so the caller can tell the two apart.
    template <class T>
    bool operator()(T* control, std::string_view key, std::string_view value) const
    {
        // The type test has to be made at compile time: this body is instantiated for each control
        // type of the table, and a plain if would still need SetButtonHeight to exist on a QMenu.
        if constexpr (std::is_same_v<T, TToolBar>) {
            if (key == "ButtonHeight") {
                control->SetButtonHeight(formbuilder::Number(value));
                return true;
            }
            if (key == "ButtonWidth") {
                control->SetButtonWidth(formbuilder::Number(value));
                return true;
            }
            if (key == "ShowCaptions") {
                // Only the exact text "True" turns captions on; any other value, "true" included,
                // turns them off.
                control->SetShowCaptions(value == "True");
                return true;
            }
        }
        if constexpr (std::is_same_v<T, TToolButton>)
            if (key == "ImageIndex") {
                control->SetImageIndex(formbuilder::Number(value));
                return true;
            }
        if constexpr (std::is_same_v<T, TControlBar>)
            if (key == "RowSize") {
                control->SetRowSize(formbuilder::Number(value));
                return true;
            }
        if constexpr (std::is_same_v<T, TMenuToolBar>)
            if (key == "Caption") {
                // The value is a view into the property text with no terminator of its own, so its
                // length is passed along; the table's captions are UTF-8.
                control->setWindowTitle(QString::fromUtf8(value.data(), static_cast<int>(value.size())));
                return true;
            }
        return false;
    }
};

// The size is in pixels, not points, so the text keeps its height within the fixed 22 and 23 pixel
// bars whatever the screen's resolution setting. FormCreate replaces this font when the shared
// form's menu font applies.
QFont BarFont()
{
    QFont font(QStringLiteral("新細明體"));
    font.setPixelSize(12);
    return font;
}

} // namespace

TFormCommandStrip::TFormCommandStrip(TComponent* owner) : TForm(owner)
{
    SetName("FormCommandStrip");
    SetCaption("CommandStrip");
    // Made with no group, so the other methods can use multiView_ without a null test;
    // LoadBandParam or FollowFrame attaches the real group later.
    multiView_ = std::make_unique<TMultiView>(nullptr);
    formbuilder::Build(
        this, "FormCommandStrip", ControlRows,
        formbuilder::Handlers(formbuilder::Handler("ControlBar1Resize", &TFormCommandStrip::ControlBar1Resize),
                              formbuilder::Handler("LoadViewClick", &TFormCommandStrip::LoadViewClick),
                              formbuilder::Handler("FullScreenClick", &TFormCommandStrip::FullScreenClick),
                              formbuilder::Handler("SingleWindowClick", &TFormCommandStrip::SingleWindowClick),
                              formbuilder::Handler("MenuKitClick", &TFormCommandStrip::MenuKitClick)),
        TBandProperties{});
    // MainMenu1 only supplies the items that TBMenu shows, so the menu widget itself stays out of
    // sight.
    MainMenu1->hide();
    // The order of these calls fixes the button indexes: LoadView is button 0 of TBViews,
    // FullScreen and SingleWindow are 0 and 1 of TBControl. BuildViewButtons therefore starts at
    // 1, and BuildPopupButtons starts at 2.
    TBViews->AddButton(LoadView);
    TBControl->AddButton(FullScreen);
    TBControl->AddButton(SingleWindow);
    FullScreen->hide();
    for (TToolBar* bar : {TBViews, TBForks, TBControl})
        bar->setFont(BarFont());
    TBMenu->setFont(BarFont());
    TBMenu->setIconSize(QSize(0, 0));
    TBMenu->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SaveConfigToFile = PopupMenuOption->addAction(QString::fromUtf8("儲存工具列設定至檔案"));
    SaveConfigToFile->setObjectName("SaveConfigToFile");
    // Passing this as the context object ends the connection with the band, so the lambda cannot
    // run on a freed one.
    QObject::connect(SaveConfigToFile, &QAction::triggered, this, [this] { SaveConfigToFileClick(); });
    QObject::connect(PopupMenuOption, &QMenu::aboutToShow, this, [this] { PopupMenuOptionPopup(); });
    TBControl->OnButtonEnter = [this](TToolButton* button) { ControlBarButtonEnter(button); };
    // Lets eventFilter see the layout requests of the menu bar, whose width can change after it
    // has been arranged.
    TBMenu->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ControlBar1);
    // The band is a child inside its parent, not a window of its own, so the form's window flags
    // are replaced.
    setWindowFlags(Qt::Widget);
    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { FormDestroy(); };
}

TFormCommandStrip::~TFormCommandStrip()
{
    // Called here, while this class's members still exist: FormDestroy uses TBControl and passes
    // this to the host, which would be too late in the base destructor.
    BeforeDestruction();
}

void TFormCommandStrip::SetBandParent(QWidget* parent)
{
    SetParent(parent);
    // The host's answer comes first; without one, the parent itself is the frame if it is a TForm.
    // Otherwise frame_ stays null, and the commands that need a frame do nothing until FollowFrame
    // finds one.
    frame_ = deskapi::GetMDIParent ? deskapi::GetMDIParent(this) : nullptr;
    if (!frame_)
        frame_ = dynamic_cast<TForm*>(parent);
}

void TFormCommandStrip::FormCreate()
{
    TFormCommonData* shared = TFormCommonData::Instance();
    if (shared->CanSetToolBar)
        ControlBar1->SetPopupMenu(PopupMenuOption);
    // The fonts are set before the menu is attached and measured below, because the width taken
    // from sizeHint depends on them.
    if (shared->MenuFontApplies) {
        TBMenu->setFont(shared->LabelSample->font());
        for (TToolBar* bar : {TBViews, TBForks, TBControl})
            bar->setFont(TBMenu->font());
    }
    TBViews->SetImages(shared->ImageListViews.get());
    TBControl->SetImages(shared->ImageListControl.get());
    SingleWindow->SetDropDownMenu(shared->MenuPopupWindow);
    MenuKit->SetMenuStore(shared->MenuStore);
    MenuKit->SetMainMenu(MainMenu1);
    const std::string folder = shared->BandFolder();
    // Both the file name and the folder are needed to form a path; if either is empty the kit gets
    // no definition and the menu is left as it is.
    if (!shared->MenuFileName.empty() && !folder.empty())
        MenuKit->SetMenuItem(shared->FindMenuDefinition(IncludeTrailingPathDelimiter(folder) + shared->MenuFileName));
    // The kit builds the drop-downs: they take the menu font once they exist.
    shared->ApplyMenuFont(MainMenu1);
    TBMenu->SetMenu(MainMenu1);
    TBMenu->MenuChanged();
    // The width follows the menu's content, while 22 is the height the control table gives this
    // bar.
    TBMenu->resize(TBMenu->sizeHint().width(), 22);
    if (deskapi::OpenPopupFormNotice) {
        // The shared data form hears the pop-up notices and hands them to every band; this
        // registration keeps the band known to the host as a listener of its own.
        const TPopupFormNoticeRecord notice{[](TComponent*, BYTE, void*) {}, this};
        deskapi::OpenPopupFormNotice(this, &notice);
    }
    if (deskapi::OpenViewChanged) {
        // A lambda without captures converts to a plain function pointer, so the band travels in
        // the record's data field and is cast back here.
        const TViewChangedRecord notice{[](TForm* frame, void* item, void* data) {
                                            auto* band = static_cast<TFormCommandStrip*>(data);
                                            // The notice names the frame whose view changed, and a
                                            // band follows only its own. The null test comes first
                                            // so that a band still without a frame does not match
                                            // a notice without one.
                                            if (frame && frame == band->Frame())
                                                band->ViewChangedNotice(static_cast<TViewItemData*>(item));
                                        },
                                        this};
        deskapi::OpenViewChanged(this, &notice);
    }
    if (deskapi::GetAppProperty)
        deskapi::GetAppProperty(&appProperty_);
    ApplyLanguageTexts();
    ArrangeToolBars();
    // Comes last because ArrangeToolBars adjusts the control bar's height, and the band is then
    // fixed to that result.
    setFixedHeight(ControlBar1->height());
}

// Withdraws both registrations, since the host was given this pointer and could otherwise call
// into a freed band. The enter hook is dropped as well, as it captures the band.
void TFormCommandStrip::FormDestroy()
{
    if (deskapi::ClosePopupFormNotice)
        deskapi::ClosePopupFormNotice(this);
    if (deskapi::CloseViewChanged)
        deskapi::CloseViewChanged(this);
    TBControl->OnButtonEnter = nullptr;
}

// Gives a file name without a folder. A group named "A/B" yields "CommandStrip_A_B.ini"; a name
// with ".." in it, such as "A..B", an empty name or no group at all yields the default name.
std::string TFormCommandStrip::DefaultConfigFileName() const
{
    if (multiView_->Group() && !multiView_->GetName().empty()) {
        // The group's name becomes a file name: nothing in it may lead out of the band folder.
        std::string name = multiView_->GetName();
        for (char& c : name)
            if (c == '/' || c == '\\' || c == ':')
                c = '_';
        if (name.find("..") == std::string::npos)
            return "CommandStrip_" + name + ".ini";
    }
    return "CommandStrip_Default.ini";
}

void TFormCommandStrip::LoadBandParam(TMemoryStream* stream)
{
    // The group has to be attached first: the file name chosen below, the icons and the buttons
    // are all taken from it.
    multiView_->Attach(deskapi::GetMultiView && frame_ ? deskapi::GetMultiView(frame_) : nullptr);
    // An empty stream counts as no saved state, so a band that was never saved starts from a
    // layout file.
    const bool present = stream && stream->Size() != 0;
    std::unique_ptr<TMemIniFile> ini;
    if (present) {
        std::string text(static_cast<std::size_t>(stream->Size()), '\0');
        // Reading must start at the beginning, wherever the stream's position was left.
        stream->SetPosition(0);
        stream->ReadBuffer(text.data(), static_cast<int>(text.size()));
        TStringList lines;
        lines.SetText(text);
        ini = std::make_unique<TMemIniFile>(std::string());
        ini->SetStrings(&lines);
    } else {
        const std::string folder = TFormCommonData::Instance()->BandFolder();
        std::string path;
        if (!folder.empty()) {
            path = IncludeTrailingPathDelimiter(folder) + DefaultConfigFileName();
            // A group without a layout file of its own falls back to the default file in the same
            // folder.
            if (!FileExists(path))
                path = IncludeTrailingPathDelimiter(folder) + "CommandStrip_Default.ini";
        }
        // If that file is missing too, the ini gets an empty name and Read still runs, so
        // MenuConfig goes through the same path in every case.
        ini = std::make_unique<TMemIniFile>(path.empty() || !FileExists(path) ? std::string() : path);
    }
    MenuConfig.Read(*ini);
    ini.reset();
    forkBarHad_ = TBForks->ButtonCount() > 0;
    // Must precede RebuildBars, which gives the buttons indexes into the image lists filled here.
    PrepareIcons();
    TBForks->SetVisible(multiView_->GetEnableFork() && forkBarHad_);
    RebuildBars();
    // A frame makes its bands as it is made, before the host lists it: the band asks again once
    // the host knows the frame.
    plat::OutputDebugText("[CommandStrip] <LoadBandParam><" + multiView_->GetName() +
                          "><Views=" + std::to_string(multiView_->Count()) + ">");
    if (!multiView_->Group())
        QTimer::singleShot(0, this, [this] { FollowFrame(20); });
}

// Runs once at once and then up to 20 more times, 100 ms apart, so it gives up after about two
// seconds. The timers use the band as context and do not fire once it is gone.
void TFormCommandStrip::FollowFrame(int triesLeft)
{
    // A group may have been attached by another load since the timer was set; then there is
    // nothing left to do.
    if (multiView_->Group())
        return;
    // frame_ is replaced only by a real answer, so a null one does not lose the frame found by
    // SetBandParent.
    if (deskapi::GetMDIParent)
        if (TForm* frame = deskapi::GetMDIParent(this))
            frame_ = frame;
    void* group = deskapi::GetMultiView && frame_ ? deskapi::GetMultiView(frame_) : nullptr;
    if (!group) {
        if (triesLeft > 0)
            QTimer::singleShot(100, this, [this, triesLeft] { FollowFrame(triesLeft - 1); });
        return;
    }
    // Repeats the last steps of LoadBandParam, now with a group. The layout is not read again:
    // MenuConfig still holds it, along with the active view's name.
    multiView_->Attach(group);
    PrepareIcons();
    TBForks->SetVisible(multiView_->GetEnableFork() && forkBarHad_);
    RebuildBars();
    plat::OutputDebugText("[CommandStrip] <FollowFrame><" + multiView_->GetName() +
                          "><Views=" + std::to_string(multiView_->Count()) + ">");
}

// Writes at the stream's current position and neither clears nor rewinds it; the text has no
// length before it, as LoadBandParam takes the whole stream as text.
void TFormCommandStrip::SaveBandParam(TMemoryStream* stream)
{
    if (!stream)
        return;
    TMemIniFile ini{std::string()};
    WriteBandConfig(&ini);
    TStringList lines;
    ini.GetStrings(&lines);
    const std::string text = lines.Text();
    stream->WriteBuffer(text.data(), static_cast<int>(text.size()));
}

// Records where the bars stand now, taken from the controls and not from MenuConfig.Positions, so
// bars that have been moved are saved in their new place.
void TFormCommandStrip::WriteBandConfig(TMemIniFile* ini)
{
    if (!ini)
        return;
    std::vector<TToolBarState> bars;
    for (int i = 0; i < ControlBar1->ControlCount(); ++i) {
        QWidget* control = ControlBar1->Controls(i);
        // Tests isHidden and not isVisible, which is also false while a parent is not shown; a
        // band saved in that state would store its bars as hidden.
        bars.push_back({ControlName(control), control->x(), control->y(), control->width(), control->height(),
                        !control->isHidden()});
    }
    MenuConfig.Write(*ini, bars);
}

// The order matters: the bars can be measured only once their buttons exist, and SelectActiveView
// looks through the finished view buttons.
void TFormCommandStrip::RebuildBars()
{
    BuildViewButtons();
    BuildForkButtons();
    BuildPopupButtons();
    ArrangeToolBars();
    SelectActiveView();
}

bool TFormCommandStrip::eventFilter(QObject* watched, QEvent* event)
{
    // Arranges only when the menu's wanted width differs from the one last used. Without that test
    // and the arranging_ flag, the resize made by ArrangeToolBars could set off the next
    // arrangement.
    if (watched == TBMenu && event->type() == QEvent::LayoutRequest && !arranging_ &&
        TBMenu->sizeHint().width() != menuWidth_)
        ArrangeToolBars();
    return TForm::eventFilter(watched, event);
}

// Places the bars by the saved positions if there are some, else side by side. A bar that has no
// saved position keeps its place and visibility when others do have one.
void TFormCommandStrip::ArrangeToolBars()
{
    if (arranging_)
        return;
    arranging_ = true;
    menuWidth_ = TBMenu->sizeHint().width();
    TBMenu->resize(std::max(TBMenu->sizeHint().width(), 1), TBMenu->height());
    for (TToolBar* bar : {TBViews, TBForks, TBControl})
        bar->Arrange();
    if (!MenuConfig.Positions.empty()) {
        std::vector<tagToolBarPosition*> order;
        for (auto& position : MenuConfig.Positions)
            order.push_back(&position);
        // Pointers are sorted, so MenuConfig.Positions keeps its own order while the bars are
        // handled row by row from left to right. Equal places stay in stored order.
        std::stable_sort(order.begin(), order.end(), [](const tagToolBarPosition* a, const tagToolBarPosition* b) {
            return a->Top != b->Top ? a->Top < b->Top : a->Left < b->Left;
        });
        int previousRow = -1;
        int nextLeft = 0;
        for (tagToolBarPosition* position : order) {
            QWidget* control = ControlBar1->FindControl(position->Name);
            // A saved layout may name a bar this band does not have; the entry is passed over but
            // kept.
            if (!control)
                continue;
            control->setVisible(position->Visible);
            if (!position->Visible)
                continue;
            const int height = position->Height();
            // Only the first visible bar of a row keeps its saved Left. If it stands at 0 and is
            // 200 wide, its Right is 200 and the next bar with the same Top goes to 213, whatever
            // was saved. A hidden bar is skipped above and so leaves no gap.
            if (previousRow >= 0 && previousRow == position->Top)
                position->Left = nextLeft;
            position->Bottom = position->Top + height;
            // The control's present width counts, not the saved one, because the number and width
            // of its buttons may have changed since.
            position->Right = position->Left + control->width();
            nextLeft = position->Right + 13;
            previousRow = position->Top;
            ControlBar1->Dock(control, QRect(position->Left, position->Top, position->Width(), position->Height()));
        }
    } else {
        int left = 0;
        for (int i = 0; i < ControlBar1->ControlCount(); ++i) {
            QWidget* control = ControlBar1->Controls(i);
            if (control->isHidden())
                continue;
            ControlBar1->Dock(control, QRect(left, control->y(), control->width(), control->height()));
            left += control->width();
        }
    }
    // Done while arranging_ is still set, so a layout request raised by the new height does not
    // start another arrangement.
    ControlBar1->AdjustHeight();
    arranging_ = false;
}

void TFormCommandStrip::ApplyLanguageTexts()
{
    TFormCommonData* shared = TFormCommonData::Instance();
    FullScreen->SetCaption(shared->LanguageText(TextFullScreen, "縮放"));
    SingleWindow->SetHint(shared->LanguageText(TextSingleHint, "彈出小視窗"));
    SingleWindow->SetCaption(shared->LanguageText(TextSingleWindow, "小視窗"));
    LoadView->SetCaption(shared->LanguageText(TextLoadView, "模式"));
    LoadView->SetHint(LoadView->Caption());
    // The captions have just been set to their full texts, so the pop-up bar must check again
    // whether SingleWindow has room for its own.
    FitPopupBar();
}

void TFormCommandStrip::ControlBar1Resize()
{
    setFixedHeight(ControlBar1->height());
    // A new width can make the pop-up buttons fit or stop fitting, which decides the SingleWindow
    // caption.
    FitPopupBar();
}

void TFormCommandStrip::PopupMenuOptionPopup()
{
    // Empties the menu each time it opens, the old separator included, and keeps only the save
    // command. actions() returns a copy of the list, so removing entries inside the loop does not
    // disturb it.
    for (QAction* action : PopupMenuOption->actions())
        if (action != SaveConfigToFile) {
            PopupMenuOption->removeAction(action);
            // removeAction does not delete the action, and deleting it later lets any signal it is
            // still sending finish.
            action->deleteLater();
        }
    PopupMenuOption->addSeparator();
    for (int i = 0; i < ControlBar1->ControlCount(); ++i) {
        QWidget* control = ControlBar1->Controls(i);
        // The bar's caption only: its control name means nothing to a trader.
        QAction* item = PopupMenuOption->addAction(QString::fromStdString(ControlCaption(control)));
        item->setCheckable(true);
        item->setChecked(!control->isHidden());
        // The control is stored as a QObject pointer, the type ToggleToolBarClick asks for when it
        // reads it back.
        item->setData(QVariant::fromValue(static_cast<QObject*>(control)));
        QObject::connect(item, &QAction::triggered, this, [this, item] { ToggleToolBarClick(item); });
    }
}

void TFormCommandStrip::ToggleToolBarClick(QAction* item)
{
    auto* control = qobject_cast<QWidget*>(item->data().value<QObject*>());
    if (!control)
        return;
    // The action toggled its own check mark as it was clicked.
    if (tagToolBarPosition* position = MenuConfig.Find(ControlName(control)))
        position->Visible = item->isChecked();
    // Only the flag was changed above; showing or hiding the bar and closing up its row happen
    // here.
    ArrangeToolBars();
}

void TFormCommandStrip::SaveConfigToFileClick()
{
    const std::string folder = TFormCommonData::Instance()->BandFolder();
    std::string file;
    // A set PickSaveFile takes the place of the dialog, so the name can be supplied without user
    // input.
    if (PickSaveFile) {
        file = PickSaveFile(folder, DefaultConfigFileName());
    } else {
        file =
            plat::GetSaveFileName(
                this, QString(), QString::fromStdString(IncludeTrailingPathDelimiter(folder) + DefaultConfigFileName()),
                QString::fromUtf8("工具列設定檔 (CommandStrip_*.ini)"))
                .toStdString();
    }
    // An empty name means no file was chosen, and nothing is written.
    if (file.empty())
        return;
    TMemIniFile ini(file);
    WriteBandConfig(&ini);
    try {
        // Writing to disk can throw; the error is then shown and the method ends before the
        // success message.
        ini.UpdateFile();
    } catch (const std::exception& e) {
        MessageBox(Handle(), e.what(), appProperty_.Title.c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    MessageBox(Handle(), "工具列設定已儲存。", appProperty_.Title.c_str(), MB_OK);
}

void TFormCommandStrip::MenuKitClick(QAction* sender)
{
    TItemData* data = MenuItemData(sender);
    if (!data)
        return;
    // For this one code the item's parameters go to LibraryExecute alone; any other code is passed
    // with them to FunctionExecute. In both cases the item keeps its Params and the call gets a
    // bare pointer.
    if (data->FuncCode == 99999) {
        if (deskapi::LibraryExecute)
            deskapi::LibraryExecute(this, data->Params.get());
    } else if (deskapi::FunctionExecute) {
        deskapi::FunctionExecute(this, data->FuncCode, data->Params.get());
    }
}

void TFormCommandStrip::LoadViewClick(TComponent*)
{
    if (deskapi::ShowPreview && frame_)
        deskapi::ShowPreview(frame_, 1, 0);
}

void TFormCommandStrip::FullScreenClick(TComponent*)
{
    if (deskapi::ZoomActiveMDIChild && frame_)
        deskapi::ZoomActiveMDIChild(frame_);
}

void TFormCommandStrip::SingleWindowClick(TComponent*)
{
    // Nothing: the button's drop-down is the pop-up window menu, which its click opens.
}
