/*
 * Keeps the open frames in step with the settings file they are restored from, the tray sub-menus
 * and the shared FrameHost record. Loading, the menu and the services fill a TVantoroCreateInfo
 * and pass it to OpenFrame; frames leave through DeleteFrame, which also takes away their list
 * entry and menu items. The list holds QPointers, so a frame destroyed elsewhere leaves a null
 * entry, which loops must expect and DeleteFrame sweeps out. The constructor publishes the
 * services in FrameHost and Release withdraws them; the owner is held by reference and must
 * outlive the list.
 */
#include "host/frames/frameslist.h"

#include "host/base/damagednotice.h"
#include "host/base/savereport.h"
#include "host/base/hostmessages.h"
#include "host/base/systemparam.h"
#include "host/frames/framehost.h"
#include "host/frames/layoutstamps.h"
#include "host/frames/inputhooks.h"
#include "host/frames/vantoro.h"
#include "host/frames/viewgroups.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"

#include <QtGui/QAction>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cmath>

namespace {

// "Vantoro" or "Vantoro_<number>": the names the class library gives frames.
bool IsNumberedFrameName(const std::string& name)
{
    const std::string base = "Vantoro";
    if (name == base)
        return true;
    // At least one character must follow the underscore: "Vantoro_" alone is refused here,
    // "Vantoro_12" passes and "Vantoro_a" fails in the digit loop.
    if (name.size() <= base.size() + 1 || name.compare(0, base.size() + 1, base + "_") != 0)
        return false;
    for (std::size_t i = base.size() + 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

bool NumberTaken(const std::string& name, const TForm* self)
{
    // Searches the live forms rather than the list, so a frame that is not listed also holds its
    // number. The frame that wants the name is left out of the search.
    for (TForm* form : plat::LiveForms())
        if (form != self && dynamic_cast<TVantoro*>(form) && form->Name() == name)
            return true;
    return false;
}

// Tag of a frame that no section of the file has claimed yet during a reload. LoadFrames sets it,
// clears it on a match and deletes the frames that still carry it at the end.
constexpr std::intptr_t StaleFrame = 4444;

void SetItemFrame(QAction* item, TVantoro* frame)
{
    // The item stores the bare address, which neither keeps the frame alive nor notices its end;
    // FrameRemoved finds the item again by comparing this address.
    item->setData(QVariant::fromValue(reinterpret_cast<quintptr>(frame)));
}

TVantoro* ItemFrame(const QAction* item)
{
    return reinterpret_cast<TVantoro*>(item->data().value<quintptr>());
}

QMenu* SubMenu(QAction* item)
{
    return item ? item->menu() : nullptr;
}

int ScaleTrunc(int value, int now, int then)
{
    // Computed in double, so the product cannot overflow an int, and cut toward zero: 101 from a
    // width of 1920 to one of 1280 is 67.33, giving 67. The caller must rule out a zero divisor.
    return static_cast<int>(std::trunc(static_cast<double>(value) * now / then));
}

} // namespace

TFramesList::TFramesList(TFramesOwner& owner)
    : FOwner(owner), FViewsGroup(std::make_unique<TViewsGroup>(owner.Settings().RootFolder))
{
    SyncFrameHost();
}

TFramesList::~TFramesList()
{
    Release();
}

void TFramesList::SyncFrameHost()
{
    // Run again at each load and open, so the record follows the owner's present catalogue. Only
    // these four fields are set; the pop-up owner, the hot-key function and the group colours stay
    // as others left them.
    TFrameHost& host = FrameHost();
    host.SystemParam = &FOwner.Settings();
    host.Catalogue = FOwner.Catalogue();
    host.ViewsGroup = FViewsGroup.get();
    // The function captures the owner and not this list, so it depends on the owner's lifetime
    // alone.
    TFramesOwner* owner = &FOwner;
    host.HostRunning = [owner] { return owner->HostRunning(); };
}

std::string TFramesList::FrameInfoFile() const
{
    return FOwner.Settings().RootPath("MultiFrame/FrameInfo.ini");
}

// ---- the controller's side -----------------------------------------------------------------

int TFramesList::Count() const
{
    return static_cast<int>(FFrames.size());
}

TVantoro* TFramesList::FrameAt(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return FFrames[static_cast<std::size_t>(index)];
}

TVantoro* TFramesList::FrameOf(TForm* form) const
{
    // The cast turns null and other kinds of form into null; a frame must then also be in the list
    // to be accepted.
    auto* frame = dynamic_cast<TVantoro*>(form);
    if (!frame)
        return nullptr;
    for (const QPointer<TVantoro>& f : FFrames)
        if (f == frame)
            return frame;
    return nullptr;
}

void TFramesList::LoadFrames(bool reload)
{
    SyncFrameHost();
    const auto read =
        ReadSettingsFile(FrameInfoFile(), "以一個預設的框架開啟", nullptr, srEmptyIsDamage | srSavedLater);
    TMemIniFile& ini = *read;
    // Pairs with the Replaced check that SaveFrames makes before it writes.
    layoutstamps::Note(FrameInfoFile());
    const TRect work = HostWorkArea();
    // A file without a stored work area takes today's size as its own, so nothing is scaled.
    const int savedWidth = ini.ReadInteger("Common", "WorkAreaWidth", work.Width());
    const int savedHeight = ini.ReadInteger("Common", "WorkAreaHeight", work.Height());
    TStringList sections;
    ini.ReadSections(&sections);
    // "Common" holds the work area; the other sections are taken as one frame each.
    if (const int common = sections.IndexOf("Common"); common >= 0)
        sections.Delete(common);
    // With no saved frame the host still opens one, with the default values of the record.
    if (sections.Count() == 0) {
        TVantoroCreateInfo info;
        info.Report = true;
        OpenFrame(info);
        return;
    }
    if (reload)
        for (const QPointer<TVantoro>& frame : FFrames)
            if (frame)
                frame->SetTag(StaleFrame);
    // A stored work area of 0 cannot be scaled from: the bounds are taken as stored.
    const bool scale =
        (savedWidth != work.Width() || savedHeight != work.Height()) && savedWidth > 0 && savedHeight > 0;
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections[i];
        TVantoroCreateInfo info;
        info.Report = true;
        const std::string className = ini.ReadString(section, "ClassName", "None");
        int left = ini.ReadInteger(section, "Left", 0);
        int top = ini.ReadInteger(section, "Top", 0);
        int width = ini.ReadInteger(section, "Width", 0);
        int height = ini.ReadInteger(section, "Height", 0);
        info.ShowCaption = ini.ReadBool(section, "ShowCaption", true);
        info.ShowBand = ini.ReadBool(section, "ShowBand", true);
        // SaveFrames writes this key only when the name differs from the section, so the section
        // name is the right default.
        info.MultiViewName = ini.ReadString(section, "MultiViewName", section);
        info.TargetName = ini.ReadString(section, "TargetName", className);
        if (scale) {
            // Horizontal values scale by the widths and vertical ones by the heights: saved at
            // 1920 wide and opened at 1280, a left of 960 becomes 640 and a width of 600 becomes
            // 400.
            left = ScaleTrunc(left, work.Width(), savedWidth);
            width = ScaleTrunc(width, work.Width(), savedWidth);
            top = ScaleTrunc(top, work.Height(), savedHeight);
            height = ScaleTrunc(height, work.Height(), savedHeight);
        }
        // A section without a class name reads "None" and is skipped here too.
        if (className != "TVantoro")
            continue;
        info.Bounds = Bounds(left, top, width, height);
        if (reload)
            for (const QPointer<TVantoro>& frame : FFrames)
                if (frame && frame->Tag() == StaleFrame && ViewSetName(frame) == info.MultiViewName) {
                    // Clearing the tag claims the frame, so a second section with the same
                    // view-set name takes another frame or opens a new one.
                    frame->SetTag(0);
                    info.Existing = frame;
                    break;
                }
        OpenFrame(info);
    }
    if (reload) {
        // DeleteFrame shortens FFrames, so the index moves on only past an entry that stays.
        for (std::size_t i = 0; i < FFrames.size();) {
            TVantoro* frame = FFrames[i];
            if (frame && frame->Tag() == StaleFrame)
                DeleteFrame(frame);
            else
                ++i;
        }
    }
}

bool TFramesList::PromptFrameName(std::string& name)
{
    if (AskFrameName)
        return AskFrameName(name);
    bool ok = false;
    const QString answer =
        QInputDialog::getText(nullptr, QString::fromStdString(Application->Title() + " - 輸入新視窗名稱"),
                              QString::fromUtf8("新視窗名稱：Vantoro_"), QLineEdit::Normal, QString(), &ok);
    // Cancel and an empty answer both leave the name empty. OpenFrame looks only at the name, so
    // it treats them alike.
    name = ok ? answer.toStdString() : std::string();
    return ok;
}

TVantoro* TFramesList::OpenFrame(TVantoroCreateInfo& info)
{
    SyncFrameHost();
    const std::string title = Application->Title();
    if (info.MultiViewName == CreateNewFrameName) {
        std::string name;
        // Asks until a word is accepted. An empty name leads to the question below: Cancel there
        // gives up and returns null, OK leaves the loop with the name still empty. The refused
        // words clear the name to ask again.
        while (name.empty()) {
            PromptFrameName(name);
            int number = 0;
            if (name.empty()) {
                const int answer =
                    ::MessageBox(FOwner.OwnerWindow(), "Can't open new MultiFrame, the default will be loaded.",
                                 title.c_str(), MB_OKCANCEL);
                if (answer == IDCANCEL)
                    return nullptr;
                break;
            }
            if (TryStrToInt(name, number) && number >= 0) {
                ::MessageBox(FOwner.OwnerWindow(), "MultiFrame name can't be a number.", title.c_str(), MB_OK);
                // "12" would become "Vantoro_12", which IsNumberedFrameName takes for one of the
                // class library's own names.
                name.clear();
            } else if (SameText(name, "CreateNewOne")) {
                ::MessageBox(FOwner.OwnerWindow(), "MultiFrame name can't be the keyword : \"CreateNewOne\".",
                             title.c_str(), MB_OK);
                // With the prefix this word would be CreateNewFrameName itself, and the saved
                // frame would ask for a name again at the next load.
                name.clear();
            } else if (SameText(name, "Palvenor")) {
                ::MessageBox(FOwner.OwnerWindow(), "MultiFrame name can't be the keyword : \"Palvenor\".",
                             title.c_str(), MB_OK);
                name.clear();
            }
        }
        // "Sales" gives the frame name "Vantoro_Sales" and a group named "Sales"; an empty name
        // adds no group. The caller's record is changed too, as info is a reference.
        info.MultiViewName = name.empty() ? std::string() : "Vantoro_" + name;
        if (!name.empty()) {
            // The group is named by the word, as the frame looks its group up by the word after
            // "Vantoro_"; its folder is the one it keeps after a restart: the views root and
            // the group's name.
            TMultiViewData group{std::string()};
            group.Name = name;
            group.Caption = info.TargetName;
            group.Description.clear();
            group.ViewCol = 2;
            group.ViewRow = 2;
            group.ViewCount = 4;
            FViewsGroup->AddGroup(&group);
        }
    }
    if (info.Report)
        FOwner.FrameToReport();
    // An existing frame is only restored and shown. The bounds, name, caption and band settings in
    // info are not applied to it.
    if (info.Existing) {
        if (info.Existing->isMinimized())
            info.Existing->showNormal();
        info.Existing->Show();
        return info.Existing;
    }
    auto* frame = CreateForm<TVantoro>(Application);
    // A numbered frame from the list keeps its number while it is free: its view file and its
    // frame file are named by it, and a frame that was closed before it (a gap in the numbers)
    // must not hand it the closed frame's windows.
    if (IsNumberedFrameName(info.MultiViewName) && !NumberTaken(info.MultiViewName, frame))
        frame->SetName(info.MultiViewName);
    // From here on FrameOf accepts the frame, so a call that comes back into the list while the
    // frame is being set up can find it.
    FFrames.push_back(frame);
    // The menu items take the caption the frame has now, before its name is set; PopupMenu2Popup
    // brings them up to date.
    FrameAdded(frame);
    // A zero width or height means that no place was stored, and the frame keeps the one it was
    // created with.
    if (info.Bounds.Width() != 0 && info.Bounds.Height() != 0)
        frame->PlaceWithinWorkArea(info.Bounds);
    // The name first, so that the view the frame shows is read from its group's folder, where
    // the frame also saves it.
    frame->SetFrameName(info.MultiViewName);
    // A frame without its border loses it before it first shows: the window manager then maps
    // it once, full screen (a loaded window manager could lose a window taken down at once
    // after it was shown, and never show it again).
    const auto setCaption = [&] {
        // A failure to change the caption is reported, and the frame still opens and is returned.
        try {
            frame->SetShowCaption(info.ShowCaption);
        } catch (const std::exception& e) {
            HandleHostException(frame, e);
        }
    };
    // The caption is set once for each new frame: before Show when it is to be hidden, after Show
    // otherwise.
    if (!info.ShowCaption)
        setCaption();
    frame->Show();
    if (info.ShowCaption)
        setCaption();
    frame->SetShowBand(info.ShowBand);
    // Posted, not sent, so it waits in the queue and does not interrupt this call.
    if (info.Report)
        ::PostMessage(frame->Handle(), HM_FRAMELOADED, 0, 0);
    return frame;
}

bool TFramesList::IsFrame(TForm* form) const
{
    // Tests the type alone: a frame that is not in the list counts here, while FrameOf would
    // refuse it.
    return dynamic_cast<TVantoro*>(form) != nullptr;
}

void TFramesList::DeleteFrame(TForm* form)
{
    auto* frame = dynamic_cast<TVantoro*>(form);
    // Null entries are swept out along with the frame. When form is null or no frame, only the
    // null entries go and the method ends after the loop.
    for (auto it = FFrames.begin(); it != FFrames.end();)
        if (!*it || *it == frame)
            it = FFrames.erase(it);
        else
            ++it;
    if (!frame)
        return;
    // The menu items go first and the owner is told while the frame still exists; only then is it
    // freed.
    FrameRemoved(frame);
    FOwner.FrameDeleted(frame);
    frame->Free();
}

void TFramesList::RebuildFrames()
{
    // DeleteFrame erases the front entry, null or not, before it does anything that calls out. The
    // list therefore gets shorter even when an exception is caught, and the loop ends.
    while (!FFrames.empty()) {
        try {
            DeleteFrame(FFrames.front());
        } catch (const std::exception&) {
            // A frame that fails while it goes is gone all the same.
        }
    }
    LoadFrames(false);
}

void TFramesList::ReloadFrames()
{
    LoadFrames(true);
}

void TFramesList::SaveFrames()
{
    // Replaced by another program while the host ran (a settings package imported): kept.
    if (layoutstamps::Replaced(FrameInfoFile()))
        return;
    const auto image = FreshImage(FrameInfoFile());
    TMemIniFile& ini = *image;
    const TRect work = HostWorkArea();
    // Stored along with the bounds because the next load scales them from this size.
    ini.WriteInteger("Common", "WorkAreaWidth", work.Width());
    ini.WriteInteger("Common", "WorkAreaHeight", work.Height());
    for (const QPointer<TVantoro>& frame : FFrames) {
        if (!frame)
            continue;
        const std::string section = frame->Name();
        ini.WriteString(section, "ClassName", WindowClassName(frame));
        const QPoint corner = frame->FrameCorner();
        ini.WriteInteger(section, "Left", corner.x());
        ini.WriteInteger(section, "Top", corner.y());
        ini.WriteInteger(section, "Width", frame->Width());
        ini.WriteInteger(section, "Height", frame->Height());
        ini.WriteBool(section, "ShowCaption", frame->ShowCaption());
        ini.WriteBool(section, "ShowBand", frame->ShowBand());
        // A frame "Vantoro_2" that shows "Vantoro_Sales" needs the extra key, as its section is
        // named by the component name.
        if (frame->FrameName() != section)
            ini.WriteString(section, "MultiViewName", frame->FrameName());
    }
    // The stamp is renewed after a successful write, so that the host's own save is not taken for
    // a replacement at the next one.
    if (SaveHostFile(ini))
        layoutstamps::Note(FrameInfoFile());
}

void TFramesList::BringFirstFrameForward()
{
    TVantoro* frame = FrameAt(0);
    if (!frame)
        return;
    if (frame->isMinimized())
        frame->showNormal();
    frame->Show();
}

void TFramesList::OpenDefaultFrame()
{
    TVantoroCreateInfo info;
    OpenFrame(info);
}

void TFramesList::SendToFrames(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Works on a copy, since a frame may open or delete frames while it handles the message, which
    // would upset a loop over FFrames. The copied pointers turn null for frames that are destroyed
    // meanwhile.
    const std::vector<QPointer<TVantoro>> frames = FFrames;
    for (const QPointer<TVantoro>& frame : frames)
        if (frame)
            ::SendMessage(frame->Handle(), msg, wParam, lParam);
}

// ---- tray menu items -----------------------------------------------------------------------

void TFramesList::FrameAdded(TVantoro* frame)
{
    const TFrameMenus menus = FOwner.FrameMenus();
    // A frame gets one item in each sub-menu that exists; a missing parent or one without a menu
    // is passed over.
    for (QAction* parent : {menus.ViewSetup, menus.GroupSetup, menus.GroupDisplay})
        if (QMenu* menu = SubMenu(parent)) {
            QAction* item = menu->addAction(QString::fromStdString(frame->Caption()));
            SetItemFrame(item, frame);
            // Group setup has no on or off state to show; the ticks of the other two are set in
            // PopupMenu2Popup.
            item->setCheckable(parent != menus.GroupSetup);
            void (TVantoro::*handler)() = parent == menus.ViewSetup ? &TVantoro::SetupViewClick
                : parent == menus.GroupSetup                        ? &TVantoro::SetupGroupClick
                                                                    : &TVantoro::GroupDispClick;
            // A click after the frame is gone does nothing. The item is the context of the
            // connection, so the connection ends with the item.
            QPointer<TVantoro> target(frame);
            QObject::connect(item, &QAction::triggered, item, [target, handler] {
                if (target)
                    (target.data()->*handler)();
            });
        }
}

void TFramesList::FrameRemoved(TVantoro* frame)
{
    const TFrameMenus menus = FOwner.FrameMenus();
    for (QAction* parent : {menus.ViewSetup, menus.GroupSetup, menus.GroupDisplay})
        if (QMenu* menu = SubMenu(parent))
            for (QAction* item : menu->actions())
                if (ItemFrame(item) == frame) {
                    // removeAction only takes the item out of the menu, so it is deleted
                    // separately. The search stops there, as FrameAdded puts one item per frame in
                    // a menu.
                    menu->removeAction(item);
                    delete item;
                    break;
                }
}

void TFramesList::PopupMenu2Popup()
{
    const TFrameMenus menus = FOwner.FrameMenus();
    for (QAction* parent : {menus.ViewSetup, menus.GroupSetup, menus.GroupDisplay})
        if (QMenu* menu = SubMenu(parent))
            for (QAction* item : menu->actions()) {
                // Items that carry no frame, such as fixed entries or separators, give null and
                // are left untouched.
                TVantoro* frame = FrameOf(ItemFrame(item));
                if (!frame)
                    continue;
                item->setText(QString::fromStdString(frame->Caption()));
                // The ticks follow the frame's present state, whatever the last click did to them;
                // group setup items get only a new text.
                if (parent == menus.ViewSetup)
                    item->setChecked(frame->Mode() != 0);
                else if (parent == menus.GroupDisplay)
                    item->setChecked(frame->GroupDisplay());
            }
}

void TFramesList::CreateMultiViewClick()
{
    TVantoroCreateInfo info;
    // This name makes OpenFrame ask the user. The target name stays empty, and so does the new
    // group's caption.
    info.MultiViewName = CreateNewFrameName;
    OpenFrame(info);
}

void TFramesList::Release()
{
    // The frames go while the host record and the view groups still exist, since they may use both
    // on their way out.
    while (!FFrames.empty())
        DeleteFrame(FFrames.front());
    // The record is blanked only while it still points to this list's groups, so a list that has
    // registered itself since keeps its services. The test needs the pointer and must come before
    // the reset.
    if (FrameHost().ViewsGroup == FViewsGroup.get())
        FrameHost() = TFrameHost{};
    FViewsGroup.reset();
}

// ---- the services' side --------------------------------------------------------------------

TForm* TFramesList::Frame(int index) const
{
    return FrameAt(index);
}

void* TFramesList::CurrentViewItem(TForm* frame) const
{
    TVantoro* f = FrameOf(frame);
    return f ? f->GetCurrentViewRecord() : nullptr;
}

std::string TFramesList::ViewSetName(TForm* frame) const
{
    // Needs only the type, not a place in the list, so it also answers for a frame that is not
    // listed.
    auto* f = dynamic_cast<TVantoro*>(frame);
    return f ? f->FrameName() : std::string();
}

void TFramesList::SwitchView(TForm* frame, const std::string& viewName)
{
    if (TVantoro* f = FrameOf(frame))
        f->SelectViewByName(viewName);
}

QWidget* TFramesList::FocusTarget(TForm* frame) const
{
    TVantoro* f = FrameOf(frame);
    return f ? f->FocusTarget() : nullptr;
}

THotkeyPreviewer* TFramesList::HotkeyReceivers(TForm* frame)
{
    TVantoro* f = FrameOf(frame);
    return f ? f->HotkeyPreviewer() : nullptr;
}

int TFramesList::BandItemCount(TForm* frame) const
{
    TVantoro* f = FrameOf(frame);
    // -1 means that the form is not a listed frame; 0 is a frame without bands.
    return f ? static_cast<int>(f->Bands().size()) : -1;
}

void* TFramesList::BandItem(TForm* frame, int index) const
{
    TVantoro* f = FrameOf(frame);
    if (!f || index < 0 || index >= static_cast<int>(f->Bands().size()))
        return nullptr;
    // The frame's band list keeps ownership; the caller gets a plain pointer to look at.
    return f->Bands()[static_cast<std::size_t>(index)].get();
}

void TFramesList::ShowBandItems(TForm* frame, const std::string& itemName, bool shown)
{
    if (TVantoro* f = FrameOf(frame))
        f->ShowBandItem(itemName, shown);
}

void TFramesList::OpenFrame(const std::string& viewSetName, const std::string& targetName, TForm* existing)
{
    TVantoroCreateInfo info;
    info.MultiViewName = viewSetName;
    info.TargetName = targetName;
    // A form that is not a listed frame becomes null here, and a new frame is opened instead.
    info.Existing = FrameOf(existing);
    OpenFrame(info);
}

int TFramesList::ViewGroupCount() const
{
    // The groups are gone after Release, and the count is then 0.
    return FViewsGroup ? FViewsGroup->Count() : 0;
}

void* TFramesList::ViewGroup(int index) const
{
    return FViewsGroup ? FViewsGroup->Get(index) : nullptr;
}
