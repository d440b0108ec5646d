/*
 * Answers the messages by which modules ask the host for frames, folders, catalogue entries, menus
 * and notices. TServiceMessageInterface receives each message, lets the base class try first and
 * then passes it to TMessageInterface. That class works through two narrow interfaces, which
 * TControllerOfHost and TFramesOfController implement on top of the real controller and its frames
 * list. Message parameters carry raw pointers, so sender and host must agree on the exact type
 * behind each one. Release withdraws the registration and the shared hooks before the services are
 * destroyed.
 */
#include "host/messageinterface.h"

#include "common/libraryinterface.h"
#include "common/synclist.h"
#include "host/appproperty.h"
#include "host/childformlib.h"
#include "components/trayicon.h"
#include "host/dialoglibs.h"
#include "host/formcontroller.h"
#include "host/framehost.h"
#include "host/hostframes.h"
#include "host/hotkeys.h"
#include "host/launchrunner.h"
#include "host/menustore.h"
#include "host/notices.h"
#include "host/systemparam.h"
#include "outside/deskapi/deskapimessages.h"
#include "platform/core/fileutils.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <array>

using namespace deskapi;

// ---- frame look-up rules ----

namespace {

// A null component or one that is not a form gives false, because the cast then yields null.
bool HasStyle(const TComponent* component, TFormStyle style)
{
    const auto* form = dynamic_cast<const TForm*>(component);
    return form && form->FormStyle() == style;
}

} // namespace

// Returns the component itself when it is an MDI frame. Otherwise it climbs to the nearest owner
// that is a form and starts again from there. A button owned by a child form that a frame owns
// goes from button to child to frame. Null means that the chain of owners ended without a frame.
TForm* FindOwnerFrame(TComponent* component)
{
    if (!component)
        return nullptr;
    if (HasStyle(component, fsMDIForm))
        return dynamic_cast<TForm*>(component);
    TComponent* owner = component->Owner();
    while (owner && !dynamic_cast<TForm*>(owner))
        owner = owner->Owner();
    return owner ? FindOwnerFrame(owner) : nullptr;
}

// Searches the owners first, beginning with the component itself, and only then the parent
// widgets. The second pass finds a control that was placed inside a child window but is owned by
// something else.
TForm* FindOwnerChild(TComponent* component)
{
    for (TComponent* c = component; c; c = c->Owner())
        if (HasStyle(c, fsMDIChild))
            return dynamic_cast<TForm*>(c);
    for (QWidget* w = dynamic_cast<QWidget*>(component); w; w = w->parentWidget())
        if (auto* form = dynamic_cast<TForm*>(w); form && form->FormStyle() == fsMDIChild)
            return form;
    return nullptr;
}

// Works the other way round from FindOwnerFrame: parent widgets come first, owners second. Both
// searches start above the control, so a frame passed in is not returned as its own parent.
TForm* FindParentFrame(TComponent* control)
{
    if (!control)
        return nullptr;
    if (auto* widget = dynamic_cast<QWidget*>(control))
        for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
            if (auto* form = dynamic_cast<TForm*>(w); form && form->FormStyle() == fsMDIForm)
                return form;
    for (TComponent* c = control->Owner(); c; c = c->Owner())
        if (HasStyle(c, fsMDIForm))
            return dynamic_cast<TForm*>(c);
    return nullptr;
}

// Maps a folder number to a path below the root without creating the folder or checking that it
// exists. For the root "/app", 1 gives "/app", 11 gives "/app/Dialogs" and 255 gives "/app/Temp".
// Other numbers outside 2 to 16, such as 0 or 17, give an empty string. The position in the array
// is the number, so inserting a name would shift the later ones.
std::string FolderOfIndex(const std::string& root, int index)
{
    static const std::array<const char*, 17> names = {
        nullptr,    nullptr,   "System",  "Config",    "Update",    "Backup",     "MultiFrame", "Icons",   "Graphics",
        "Language", "AutoRun", "Dialogs", "CommonLib", "CustomLib", "ChildForms", "MDIBand",    "Resource"};
    if (index == 1)
        return root;
    if (index == 255)
        return root + "/Temp";
    if (index >= 2 && index <= 16)
        return root + "/" + names[static_cast<std::size_t>(index)];
    return std::string();
}

// ---- the control hint ----

// A small top-level hint shown under a control, at most 300 pixels wide.
class THintWindow : public QLabel {
public:
    THintWindow() : QLabel(nullptr, Qt::ToolTip)
    {
        setWordWrap(true);
        setMargin(2);
        setStyleSheet("QLabel { background: #ffffe1; border: 1px solid black; }");
    }
    // The control the hint belongs to. It is used only to compare addresses, so the hint does not
    // depend on the control staying alive.
    TComponent* Control = nullptr;
};

// ---- the message interface ----

namespace {
// The instance constructed last; its destructor sets this back to null.
TMessageInterface* g_services = nullptr;

// Reads a message parameter as an address, and 0 becomes null. Nothing checks the type, so T must
// be exactly the type the sender converted from.
template <typename T>
T* Ptr(std::uintptr_t value)
{
    return reinterpret_cast<T*>(value);
}

// Keeps the address of precisely the pointer type passed in. When the receiver expects a base
// class, the caller has to cast to it first, because a base may lie at another address in the
// object.
template <typename T>
LRESULT Result(T* pointer)
{
    return reinterpret_cast<LRESULT>(pointer);
}

// Modules name forms as components (TComponent*); the frames take the forms they are handed
// as TForm*, which lies elsewhere in the same object.
WPARAM FormParam(TComponent* component)
{
    // The cast moves the address to the TForm part; a component that is not a form is passed on as
    // 0.
    return reinterpret_cast<WPARAM>(dynamic_cast<TForm*>(component));
}

} // namespace

// Returns null until the services are constructed and again after they are destroyed, so callers
// must check.
TMessageInterface* HostServices()
{
    return g_services;
}

// The order matters: the runner receives a reference to the notices, so these are built first. The
// instance is published in g_services only at the end, when its parts are in place.
TMessageInterface::TMessageInterface(TControllerServices& controller, TFrameServices& frames)
    : FController(controller), FFrames(frames)
{
    FNotices = std::make_unique<THostNotices>(controller.ControllerHandle());
    FRunner = std::make_unique<TLaunchRunner>(controller, frames, *FNotices);
    FDialogs = std::make_unique<TDialogBox>(FolderOfIndex(controller.RootFolder(), 11));
    FHotkeys = std::make_unique<THotkeyList>();
    FHotkeys->LoadHotkeys(controller.RootFolder());
    // The answered texts keep their storage: a caller's pointer stays valid and reads the newer
    // text after the next request (as long as a text fits, which paths and names do).
    FPathText.reserve(4096);
    FParamText.reserve(4096);
    g_services = this;
}

// The global pointer is cleared before the parts go, so code that runs during the release no
// longer finds this instance through HostServices.
TMessageInterface::~TMessageInterface()
{
    if (g_services == this)
        g_services = nullptr;
    Release();
}

// The owner of the pop-up windows lives in the runner, so the answer is null once Release has run.
TComponentWatch* TMessageInterface::PopupOwner() const
{
    return FRunner ? FRunner->PopupOwner() : nullptr;
}

// Drops the hint and the runner while the notices, which the runner was given by reference, still
// exist. Running it again from the destructor has no further effect.
void TMessageInterface::Release()
{
    FHint.reset();
    FRunner.reset();
}

// The notices get the controller's idle seconds on each tick. The pop-up owner is missing after
// Release, hence the check.
void TMessageInterface::UtilityTick()
{
    FNotices->IdleTick(FController.IdleSeconds());
    if (TComponentWatch* owner = PopupOwner())
        owner->Track();
}

bool TMessageInterface::IsFrame(const TComponent* component) const
{
    return IsOpenFrame(FFrames, component);
}

// The pointer comes from a message and could be anything, so it has to pass the open frame test
// before the cast reads the object. Zero and components that are not open frames give null.
TForm* TMessageInterface::AsFrame(WPARAM wParam) const
{
    auto* component = Ptr<TComponent>(wParam);
    return IsFrame(component) ? dynamic_cast<TForm*>(component) : nullptr;
}

// Finds the child window around the component, or takes the component itself when it is a form
// outside any child, and asks the owning frame for its state. The answer is 0 for a null component
// and 4 when there is no form or its owner is not an open frame, as with a pop-up window.
// Otherwise the frame's own answer is returned.
LRESULT TMessageInterface::ChildStatus(TComponent* component, LPARAM lParam)
{
    if (!component)
        return 0;
    TForm* child = FindOwnerChild(component);
    if (!child)
        child = dynamic_cast<TForm*>(component);
    if (!child)
        return 4;
    TComponent* owner = child->Owner();
    if (!owner || owner == PopupOwner() || owner == Application || !IsFrame(owner))
        return 4;
    auto* frame = dynamic_cast<TForm*>(owner);
    return ::SendMessage(frame->Handle(), VNTR_CHILDSTATUS, reinterpret_cast<WPARAM>(child), lParam);
}

// Sends the message to the component's frame and waits for the answer. No frame, or an exception
// in the frame, gives 0, so the exception does not travel back into the sender. Only an answer
// above 0 counts as a changed view and triggers the notice; 0 and negative answers are returned
// without one.
LRESULT TMessageInterface::SendToFrameOf(UINT msg, TComponent* component, LPARAM lParam)
{
    TForm* frame = FrameOfComponent(FFrames, component);
    if (!frame)
        return 0;
    LRESULT answer = 0;
    try {
        answer = ::SendMessage(frame->Handle(), msg, FormParam(component), lParam);
    } catch (...) {
        return 0;
    }
    if (answer > 0)
        FNotices->NotifyViewChanged(frame, Ptr<void>(static_cast<std::uintptr_t>(lParam)));
    return answer;
}

// An lParam of 0 hides and 1 shows. When wParam names an open frame only that frame is affected,
// otherwise the action applies to all of them.
void TMessageInterface::FramePosition(WPARAM wParam, LPARAM lParam)
{
    auto showFrame = [](TForm* frame) {
        // Making a minimised window visible leaves it minimised in Qt, so it is restored with
        // showNormal instead.
        if (frame->isMinimized())
            frame->showNormal();
        else
            frame->Show();
        frame->raise();
        frame->activateWindow();
    };
    if (TForm* frame = AsFrame(wParam)) {
        if (lParam == 0) {
            frame->Hide();
            // Counted after the hiding, so the hidden flag is set only when the last visible frame
            // has gone. With three frames of which one is still visible, it stays false.
            bool anyVisible = false;
            for (int i = 0; i < FFrames.FrameCount(); ++i)
                anyVisible |= FFrames.Frame(i)->Visible();
            FController.SetFramesHidden(!anyVisible);
        } else if (lParam == 1) {
            showFrame(frame);
            FController.SetFramesHidden(false);
        }
        return;
    }
    for (int i = 0; i < FFrames.FrameCount(); ++i) {
        if (lParam == 0)
            FFrames.Frame(i)->Hide();
        else if (lParam == 1)
            showFrame(FFrames.Frame(i));
    }
    FController.SetFramesHidden(lParam == 0);
}

// Hides the frames and the pop-up windows for Restore to bring back. The active frame is saved
// before the first Hide, because hiding windows can move the activation to another one.
void TMessageInterface::Shrink()
{
    FController.SetSavedFrame(FController.ActiveFrame());
    for (int i = 0; i < FFrames.FrameCount(); ++i)
        FFrames.Frame(i)->Hide();
    FController.SetFramesHidden(true);
    if (TComponentWatch* owner = PopupOwner())
        for (int i = 0; i < owner->ComponentCount(); ++i)
            if (auto* form = dynamic_cast<TForm*>(owner->Components(i)))
                form->Hide();
}

// Reverses Shrink: pop-up windows first, then the other frames, and the saved frame last so that
// it ends up on top. Frames that were hidden before the shrink are shown too, as no state is kept
// for each window.
void TMessageInterface::Restore()
{
    if (TComponentWatch* owner = PopupOwner())
        for (int i = 0; i < owner->ComponentCount(); ++i)
            if (auto* form = dynamic_cast<TForm*>(owner->Components(i)))
                form->Show();
    TForm* saved = FController.SavedFrame();
    for (int i = 0; i < FFrames.FrameCount(); ++i)
        if (FFrames.Frame(i) != saved)
            FFrames.Frame(i)->Show();
    FController.SetFramesHidden(false);
    if (!saved)
        return;
    // The frame that was active comes back last, with the focus.
    const bool isFrame = IsFrame(saved);
    // A saved form that is not an open frame is still shown and raised when its handle leads back
    // to it, but it does not get the focus.
    if (isFrame || plat::FindForm(saved->Handle()) == saved) {
        saved->Show();
        saved->raise();
    }
    if (isFrame) {
        saved->activateWindow();
        saved->setFocus();
        // When the frame names no widget for the focus, the focus stays on the frame itself.
        if (QWidget* target = FFrames.FocusTarget(saved))
            target->setFocus();
    }
}

// Shows, moves or removes the single hint window. A null text removes it only when it belongs to
// this control, so a late removal for one control cannot take away the hint another has since
// shown. An empty text, or a component that is not a widget, leaves a visible hint unchanged.
void TMessageInterface::ControlHint(TComponent* control, const char* text)
{
    if (!text) {
        if (FHint && FHint->Control == control)
            FHint.reset();
        return;
    }
    auto* widget = dynamic_cast<QWidget*>(control);
    if (!widget || !*text)
        return;
    // Below the control, in screen coordinates.
    QWidget* anchor = widget->parentWidget() ? widget->parentWidget() : widget;
    // A widget's position is relative to its parent, so the point is computed there and then
    // mapped to the screen. A control at 10, 20 with a height of 25 gives 10, 45 in its parent. A
    // control without a parent uses its own coordinates, where its left edge is 0.
    const QPoint local =
        anchor == widget ? QPoint(0, widget->height()) : QPoint(widget->x(), widget->y() + widget->height());
    const QPoint point = anchor->mapToGlobal(local);
    // The window is reused while one hint replaces another and created again only after a removal.
    if (!FHint)
        FHint = std::make_unique<THintWindow>();
    FHint->Control = control;
    const QString hint = QString::fromStdString(text);
    // Measures the wrapped text within 300 pixels; the height of 10000 only serves as a generous
    // limit. The 6 pixels added below cover a margin of 2 and a border of 1 on both sides, so a
    // text of 120 by 16 gives a window of 126 by 22.
    const QRect rect = FHint->fontMetrics().boundingRect(QRect(0, 0, 300, 10000), Qt::TextWordWrap, hint);
    FHint->setText(hint);
    FHint->setGeometry(QRect(point, QSize(rect.width() + 6, rect.height() + 6)));
    FHint->show();
}

// Returns true for every message it knows, even when there was nothing to do, and then leaves
// result at 0 unless a case sets it. False is returned only for unknown messages.
bool TMessageInterface::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    // Only a reinterpretation, nothing is read yet. In several cases wParam is a text, a handle or
    // a number, so component must be used only where the message really carries a component.
    auto* component = Ptr<TComponent>(wParam);
    // The enumerations take their index from the low 16 bits, so an lParam of 0x10003 asks for
    // item 3.
    const int lowIndex = static_cast<int>(lParam & 0xFFFF);
    switch (msg) {
    case VNTR_GETMDIFORM:
        result = Result(FindOwnerFrame(component));
        return true;
    case VNTR_GETMDICHILD:
        result = Result(FindOwnerChild(component));
        return true;
    case HM_POPUPNOTICE:
        FNotices->NotifyPopup(component, static_cast<BYTE>(lParam & 0xFF));
        return true;
    case HM_MENUCOMMAND:
        try {
            FRunner->RunMenuCommand(component, Ptr<TItemData>(static_cast<std::uintptr_t>(lParam)));
        } catch (...) {
            // A refused pop-up window or a failing module: the command simply did not run.
        }
        return true;
    case HM_ACTIVEFRAME:
        // An lParam of 0 clears the active frame.
        FController.SetActiveFrame(Ptr<TForm>(static_cast<std::uintptr_t>(lParam)));
        return true;
    case VNTR_APPPROPERTY: {
        auto* record = Ptr<tagApplicationProperty>(static_cast<std::uintptr_t>(lParam));
        // A null record is answered with 0; 1 tells the sender that the record was filled.
        if (!record)
            return true;
        const tagApplicationProperty& own = FController.AppProperty();
        record->CompanyID = own.CompanyID;
        record->RegistryKey = own.RegistryKey;
        record->Title = own.Title;
        record->Version = own.Version;
        record->IconName = own.IconName;
        // The root folder and the program file come from the running host, not from the stored
        // application properties.
        record->RootFolder = FController.RootFolder();
        record->ProgramFile = ExtractFileName(Application->ExeName());
        result = 1;
        return true;
    }
    case VNTR_PARENTFRAME:
        result = Result(FindParentFrame(component));
        return true;
    case VNTR_ROOTFOLDER:
        // Copied once and then kept, so the returned pointer stays valid for as long as this
        // object lives. A root that changes later is not picked up here.
        if (FRootText.empty())
            FRootText = FController.RootFolder();
        result = Result(FRootText.c_str());
        return true;
    case VNTR_FOLDER: {
        const std::string folder = FolderOfIndex(FController.RootFolder(), static_cast<int>(lParam));
        // Copying the characters keeps the reserved buffer. Assigning the string by move could
        // replace the buffer and leave earlier callers with a dangling pointer. Each new request
        // overwrites the text they see.
        FPathText.assign(folder.data(), folder.size());
    }
        result = Result(FPathText.c_str());
        return true;
    case VNTR_PARAMTEXT: {
        const char* text = Ptr<const char>(wParam);
        // The text is copied, so the sender's buffer has to live only until the message returns. A
        // null text is stored as empty.
        FParamText.assign(text ? text : "");
        result = Result(FParamText.c_str());
        return true;
    }
    case VNTR_SYSTEMMENU:
        result = Result(FController.PopupMenu(static_cast<int>(lParam)));
        return true;
    case VNTR_POPUPOWNER:
        // Modules read this as a TComponent pointer, so the cast must come before the address is
        // turned into a number. A missing owner stays 0.
        result = Result(static_cast<TComponent*>(PopupOwner()));
        return true;
    case VNTR_TRAYICON:
        FController.SetTrayIconVisible(lParam != 0);
        return true;
    case VNTR_LIBRARYINFO: {
        const char* name = Ptr<const char>(wParam);
        TChildFormLib* catalogue = FController.Catalogue();
        // A null name or a missing catalogue gives 0, which is why both are tested before the
        // look-up.
        result = name && catalogue ? Result(catalogue->FindLibrary(name)) : 0;
        return true;
    }
    case VNTR_CHILDSTATUS:
        result = ChildStatus(component, lParam);
        return true;
    case VNTR_CATEGORYINFO: {
        const char* key = Ptr<const char>(wParam);
        TChildFormLib* catalogue = FController.Catalogue();
        result = key && catalogue ? Result(catalogue->FindCategory(key)) : 0;
        return true;
    }
    case VNTR_FRAMECOUNT:
        result = FFrames.FrameCount();
        return true;
    case VNTR_LOADLIBRARY: {
        const char* path = Ptr<const char>(static_cast<std::uintptr_t>(lParam));
        result = path ? static_cast<LRESULT>(LoadLibraryFile(path)) : 0;
        return true;
    }
    case VNTR_CONTROLHINT:
        ControlHint(component, Ptr<const char>(static_cast<std::uintptr_t>(lParam)));
        return true;
    case VNTR_CHILDFOCUS:
    case VNTR_CHILDSIZE:
        // Only the direct owner is considered, and it must be a form. Without one the message is
        // dropped but still counts as answered.
        if (component)
            if (auto* owner = dynamic_cast<TForm*>(component->Owner())) {
                // A low byte of 1 makes the sender wait until the owner has handled the message;
                // any other value queues it. So 0x101 is sent, while 0 and 0x100 are posted.
                if ((lParam & 0xFF) == 1)
                    ::SendMessage(owner->Handle(), msg, FormParam(component), lParam);
                else
                    ::PostMessage(owner->Handle(), msg, FormParam(component), lParam);
            }
        return true;
    case 0x8409:
        // An open frame receives the message alone, and a wParam of 0 addresses all frames. Any
        // other value is dropped.
        if (TForm* frame = AsFrame(wParam))
            ::PostMessage(frame->Handle(), msg, wParam, lParam);
        else if (wParam == 0)
            for (int i = 0; i < FFrames.FrameCount(); ++i)
                ::PostMessage(FFrames.Frame(i)->Handle(), msg, wParam, lParam);
        return true;
    case VNTR_RUNLIBRARY:
        // An exception from the started library ends here and becomes the answer 0, so it does not
        // cross into the module that sent the message.
        try {
            // Nothing run (a missing library, a program that did not start) answers 0 as well.
            result = FRunner->RunLibrary(component, Ptr<TStrings>(static_cast<std::uintptr_t>(lParam))) ? 1 : 0;
        } catch (...) {
            result = 0;
        }
        return true;
    case VNTR_RUNFUNCTION: {
        auto* record = Ptr<THostFunctionRecord>(static_cast<std::uintptr_t>(lParam));
        if (record)
            result = FRunner->RunFunction(component, record->Function, record->Lines) ? 1 : 0;
        return true;
    }
    case VNTR_SHOWPREVIEW:
        // With an open frame the result stays 0, even when lParam is 0 and nothing is sent; the
        // frame's own answer is not passed on. The result 1 means that wParam named no open frame.
        if (TForm* frame = AsFrame(wParam)) {
            if (lParam)
                ::SendMessage(frame->Handle(), msg, wParam, lParam);
        } else {
            result = 1;
        }
        return true;
    case VNTR_CHANGEVIEW:
    case 0x840E:
        result = SendToFrameOf(msg, component, lParam);
        return true;
    case VNTR_BROADCASTSEND:
        // Each frame handles the message before the next one receives it, so data behind the
        // parameters needs to live only until this call returns.
        for (int i = 0; i < FFrames.FrameCount(); ++i)
            ::SendMessage(FFrames.Frame(i)->Handle(), msg, wParam, lParam);
        return true;
    case VNTR_BROADCASTPOST:
        // Only queued: the call returns before the frames read the message, so whatever the
        // parameters point to must stay alive until then.
        for (int i = 0; i < FFrames.FrameCount(); ++i)
            ::PostMessage(FFrames.Frame(i)->Handle(), msg, wParam, lParam);
        return true;
    case VNTR_ZOOMCHILD:
    case VNTR_POPUPCHILD:
        if (TForm* frame = AsFrame(wParam))
            ::PostMessage(frame->Handle(), msg, wParam, lParam);
        return true;
    case VNTR_FRAMEPOS:
        FramePosition(wParam, lParam);
        return true;
    case VNTR_RELOADFRAMES:
        FFrames.ReloadFrames();
        return true;
    case VNTR_SHRINK:
        Shrink();
        return true;
    case VNTR_RESTORE:
        Restore();
        return true;
    case VNTR_FRAMESHIDDEN:
        result = FController.FramesHidden() ? 1 : 0;
        return true;
    case VNTR_POPUPSEQUENCE: {
        TComponentWatch* owner = PopupOwner();
        // Only a component owned directly by the pop-up owner can be moved, and only to a position
        // of 0 or above. After a successful move the notice with code 2 is posted, so it arrives
        // when the current message is finished.
        if (owner && component && component->Owner() == owner && lParam >= 0 &&
            owner->MoveComponent(component, static_cast<int>(lParam)))
            ::PostMessage(FController.ControllerHandle(), HM_POPUPNOTICE, wParam, 2);
        return true;
    }
    case VNTR_POPUPNOTICE:
        FNotices->SetPopupNotice(Ptr<void>(wParam),
                                 Ptr<const TPopupFormNoticeRecord>(static_cast<std::uintptr_t>(lParam)));
        return true;
    case VNTR_VIEWNOTICE:
        FNotices->SetViewChangedNotice(Ptr<void>(wParam),
                                       Ptr<const TViewChangedRecord>(static_cast<std::uintptr_t>(lParam)));
        return true;
    case VNTR_ENUMVIEWS:
        // The enumerations share one protocol: wParam asks either for the count or for one item,
        // and any other value leaves the result at 0.
        if (wParam == VNTR_ENUMCOUNT)
            result = FFrames.ViewGroupCount();
        else if (wParam == VNTR_ENUMITEM)
            result = Result(FFrames.ViewGroup(lowIndex));
        return true;
    case VNTR_ENUMPOPUPS: {
        TComponentWatch* owner = PopupOwner();
        if (owner)
            owner->Track();
        // After Release there is no pop-up owner; the count is then 0 and so is each item.
        if (wParam == VNTR_ENUMCOUNT)
            result = owner ? owner->ComponentCount() : 0;
        else if (wParam == VNTR_ENUMITEM)
            result = owner ? Result(owner->Components(lowIndex)) : 0;
        return true;
    }
    case VNTR_ENUMLIBRARIES: {
        TChildFormLib* catalogue = FController.Catalogue();
        if (wParam == VNTR_ENUMCOUNT)
            result = catalogue ? catalogue->GetLibraryCount() : 0;
        else if (wParam == VNTR_ENUMITEM)
            result = catalogue ? Result(catalogue->GetLibrary(lowIndex)) : 0;
        return true;
    }
    case VNTR_ENUMCATEGORIES: {
        TChildFormLib* catalogue = FController.Catalogue();
        if (wParam == VNTR_ENUMCOUNT)
            result = catalogue ? catalogue->GetCategoryCount() : 0;
        else if (wParam == VNTR_ENUMITEM)
            result = catalogue ? Result(catalogue->GetCategory(lowIndex)) : 0;
        return true;
    }
    case VNTR_ENUMBANDITEMS: {
        auto* query = Ptr<TBandItemQuery>(static_cast<std::uintptr_t>(lParam));
        // wParam already selects count or item, so the component and the index travel in a record.
        // A null record or a component without a frame gives 0.
        TForm* frame = query ? FrameOfComponent(FFrames, query->Component) : nullptr;
        if (!frame)
            return true;
        if (wParam == VNTR_ENUMCOUNT)
            result = FFrames.BandItemCount(frame);
        else if (wParam == VNTR_ENUMITEM)
            result = Result(FFrames.BandItem(frame, query->Index));
        return true;
    }
    case VNTR_BANDITEMSTATUS: {
        auto* record = Ptr<TBandItemStatusRecord>(static_cast<std::uintptr_t>(lParam));
        // The record names the component whose frame is meant, and bit 0 of wParam decides between
        // showing and hiding. A null item name is passed on as an empty text.
        TForm* frame = record ? FrameOfComponent(FFrames, record->Component) : nullptr;
        if (frame)
            FFrames.ShowBandItems(frame, record->ItemName ? record->ItemName : "", (wParam & 1) != 0);
        return true;
    }
    case VNTR_HOTKEYNOTICE: {
        auto* record = Ptr<const THotkeyRegistration>(static_cast<std::uintptr_t>(lParam));
        TForm* frame = FrameOfComponent(FFrames, component);
        THotkeyPreviewer* receivers = frame ? FFrames.HotkeyReceivers(frame) : nullptr;
        // A component outside any frame registers with the host's notices. One inside a frame uses
        // that frame's receivers, where a null record removes the registration. A frame that has
        // no receivers gives 0.
        if (!frame) {
            result = FNotices->SetHostHotkeyNotice(component, record);
        } else if (receivers) {
            result = record ? receivers->AddReceiver(component, record->Level, record->Proc, record->Data)
                            : receivers->RemoveReceiver(component);
        }
        return true;
    }
    case VNTR_IDLENOTICE:
        result = FNotices->SetIdleNotice(Ptr<void>(wParam),
                                         Ptr<const TIdleRegistration>(static_cast<std::uintptr_t>(lParam)));
        return true;
    case VNTR_COLLECTSYMBOL:
        FDialogs->CollectSymbol(static_cast<HWND>(wParam), Ptr<const void>(static_cast<std::uintptr_t>(lParam)));
        return true;
    case VNTR_SPECIFYSYMBOL:
        FDialogs->SpecifySymbol(wParam, lParam);
        return true;
    case VNTR_FRAMEVIEWGROUP:
    case VNTR_FRAMEVIEWITEM:
        // The frame is asked with a message number of its own, different from the one the module
        // used. When wParam is not an open frame the result stays 0.
        if (TForm* frame = AsFrame(wParam))
            result = ::SendMessage(frame->Handle(),
                                   msg == VNTR_FRAMEVIEWGROUP ? VNTR_FRAMEVIEWGROUP_FRAME : VNTR_FRAMEVIEWITEM_FRAME,
                                   wParam, lParam);
        return true;
    case VNTR_SETDLLPARENT: {
        QWidget* child = plat::WidgetOfHandle(static_cast<HWND>(wParam));
        // An lParam of 0 detaches the widget, which then becomes a top-level window.
        QWidget* parent = lParam ? plat::WidgetOfHandle(static_cast<HWND>(lParam)) : nullptr;
        // A form goes through its own SetParent, a plain widget through Qt. Qt hides a widget when
        // its parent changes, so a plain widget has to be shown again afterwards.
        if (auto* form = dynamic_cast<TForm*>(child))
            form->SetParent(parent);
        else if (child)
            child->setParent(parent);
        return true;
    }
    case VNTR_CONTROLFONT: {
        auto* widget = dynamic_cast<QWidget*>(component);
        const char* name = Ptr<const char>(static_cast<std::uintptr_t>(lParam));
        if (widget && name && *name) {
            // Works on a copy of the current font, so only the family changes while size and
            // weight stay. An empty name leaves the font alone.
            QFont font = widget->font();
            font.setFamily(QString::fromStdString(name));
            widget->setFont(font);
        }
        return true;
    }
    case VNTR_SYNCPULL:
        result = FNotices->Pull(wParam, lParam);
        return true;
    case VNTR_SYNCLINK:
        FNotices->Relay(Ptr<const TSyncLinkRecord>(static_cast<std::uintptr_t>(lParam)));
        return true;
    default:
        return false;
    }
}

// ---- the controller's side ----

namespace {

// No frames yet: what the services see until the frames list provides its own.
class TNoFrames : public TFrameServices {
public:
    int FrameCount() const override { return 0; }
    TForm* Frame(int) const override { return nullptr; }
    void* CurrentViewItem(TForm*) const override { return nullptr; }
    std::string ViewSetName(TForm*) const override { return std::string(); }
    void SwitchView(TForm*, const std::string&) override { }
    QWidget* FocusTarget(TForm*) const override { return nullptr; }
    THotkeyPreviewer* HotkeyReceivers(TForm*) override { return nullptr; }
    int BandItemCount(TForm*) const override { return -1; }
    void* BandItem(TForm*, int) const override { return nullptr; }
    void ShowBandItems(TForm*, const std::string&, bool) override { }
    void OpenFrame(const std::string&, const std::string&, TForm*) override { }
    void ReloadFrames() override { }
    int ViewGroupCount() const override { return 0; }
    void* ViewGroup(int) const override { return nullptr; }
    void ShowSpeedDialog(std::int32_t*) override { }
};

// The frames list when it implements the frame services, else no frames.
class TFramesOfController : public TFrameServices {
public:
    explicit TFramesOfController(TFormController& controller) : FController(controller) { }

    TFrameServices& Frames() const
    {
        if (auto* frames = dynamic_cast<TFrameServices*>(FController.Frames()))
            return *frames;
        return const_cast<TNoFrames&>(FNone);
    }
    int FrameCount() const override { return Frames().FrameCount(); }
    TForm* Frame(int index) const override { return Frames().Frame(index); }
    void* CurrentViewItem(TForm* frame) const override { return Frames().CurrentViewItem(frame); }
    std::string ViewSetName(TForm* frame) const override { return Frames().ViewSetName(frame); }
    void SwitchView(TForm* frame, const std::string& view) override { Frames().SwitchView(frame, view); }
    QWidget* FocusTarget(TForm* frame) const override { return Frames().FocusTarget(frame); }
    THotkeyPreviewer* HotkeyReceivers(TForm* frame) override { return Frames().HotkeyReceivers(frame); }
    int BandItemCount(TForm* frame) const override { return Frames().BandItemCount(frame); }
    void* BandItem(TForm* frame, int index) const override { return Frames().BandItem(frame, index); }
    void ShowBandItems(TForm* frame, const std::string& name, bool shown) override
    {
        Frames().ShowBandItems(frame, name, shown);
    }
    void OpenFrame(const std::string& viewSet, const std::string& target, TForm* existing) override
    {
        Frames().OpenFrame(viewSet, target, existing);
    }
    void ReloadFrames() override { Frames().ReloadFrames(); }
    int ViewGroupCount() const override { return Frames().ViewGroupCount(); }
    void* ViewGroup(int index) const override { return Frames().ViewGroup(index); }
    void ShowSpeedDialog(std::int32_t* speedMode) override { Frames().ShowSpeedDialog(speedMode); }

private:
    TFormController& FController;
    TNoFrames FNone;
};

// Gives the services a narrow view of the controller. Getters read its fields and system
// parameters on each call, so changes show at once, and setters write straight into the
// controller. It holds only references, so the controller and the frames must outlive it.
class TControllerOfHost : public TControllerServices {
public:
    TControllerOfHost(TFormController& controller, TFrameServices& frames)
        : FController(controller), FFrames(frames) { }
    HWND ControllerHandle() const override { return FController.Handle(); }
    std::string RootFolder() const override
    {
        // The trailing separator is removed because FolderOfIndex adds its own: "/app/" becomes
        // "/app" and then "/app/Dialogs".
        return ExcludeTrailingPathDelimiter(FController.SystemParam().RootFolder);
    }
    const tagApplicationProperty& AppProperty() const override { return FController.SystemParam().Application; }
    TChildFormLib* Catalogue() const override { return FController.ChildFormLib(); }
    void* PopupMenu(int which) const override
    {
        // Numbers other than 1 and 2 give null, which reaches the module as 0.
        return which == 1 ? static_cast<void*>(FController.PopupMenu1)
            : which == 2  ? static_cast<void*>(FController.PopupMenu2)
                          : nullptr;
    }
    void SetTrayIconVisible(bool visible) override
    {
        // Without a tray icon the request is ignored.
        if (TTrayIcon* tray = FController.Tray())
            tray->SetIconVisible(visible);
    }
    bool SymbolsReady() const override { return FController.SymbolsReady; }
    int SuperiorLimit() const override { return FController.SystemParam().SuperiorLimit; }
    bool ClosePopupWindow() const override { return FController.SystemParam().ClosePopupWindow; }
    // The address of the controller's own value is passed, so a choice made in the dialog can be
    // written straight to it.
    void ShowSpeedDialog() override { FFrames.ShowSpeedDialog(&FController.SpeedMode); }
    bool FramesHidden() const override { return FController.FramesHidden; }
    void SetFramesHidden(bool hidden) override { FController.FramesHidden = hidden; }
    TForm* ActiveFrame() const override { return FController.ActiveFrame; }
    void SetActiveFrame(TForm* frame) override { FController.ActiveFrame = frame; }
    TForm* SavedFrame() const override { return FController.SavedFrame; }
    void SetSavedFrame(TForm* frame) override { FController.SavedFrame = frame; }
    // Returned by reference, so a change made through it reaches the controller's counter.
    std::int32_t& IdleSeconds() override { return FController.IdleSeconds; }

private:
    TFormController& FController;
    TFrameServices& FFrames;
};

using TRegisterDeskHost = HWND (*)(HWND controller);

// Joins the base message handling, the two adapters and the services into the object the
// controller talks to. The constructor also fills the shared FrameHost hooks and registers the
// controller's window with DeskApi; Release undoes both, and the services stop answering from then
// on.
class TServiceMessageInterface : public THostMessageInterface {
public:
    explicit TServiceMessageInterface(TFormController& controller)
        : THostMessageInterface(controller),
          FFrames(controller),
          FHost(controller, FFrames),
          FServices(std::make_unique<TMessageInterface>(FHost, FFrames))
    {
        // What the frames use of the services.
        FrameHost().PopupOwner = FServices->PopupOwner();
        // The function captures this object, so Release has to clear it before the object goes.
        // The answer -1 stands for no function when the services are gone.
        FrameHost().HotkeyFunction = [this](WORD key, TShiftState shift) {
            return FServices ? FServices->Hotkeys().FindFunction(key, shift) : -1;
        };
        // DeskApi turns the modules' calls into messages to this controller. The host keeps a
        // load of its own, so that the registration lives as long as the controller.
        FDeskApi = LoadLibraryFile(JoinLibraryPath(FolderOfIndex(FHost.RootFolder(), 12), "DeskApi.dll"));
        // A library that did not load or lacks the export leaves FRegister null; the host then
        // runs on without the registration.
        if (FDeskApi)
            FRegister = reinterpret_cast<TRegisterDeskHost>(::GetProcAddress(FDeskApi, "RegisterDeskHost"));
        if (FRegister)
            FRegister(controller.Handle());
    }
    ~TServiceMessageInterface() override
    {
        // Release must come first, as it still calls FRegister, whose code lies in the library
        // that is freed next.
        Release();
        if (FDeskApi)
            ::FreeLibrary(FDeskApi);
    }

    bool Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        // The base class has the first try, so a message it answers never reaches the services.
        // After Release only the base class answers.
        if (THostMessageInterface::Dispatch(msg, wParam, lParam, result))
            return true;
        return FServices && FServices->Dispatch(msg, wParam, lParam, result);
    }
    void UtilityTick() override
    {
        if (FServices)
            FServices->UtilityTick();
    }
    void Release() override
    {
        if (FRegister) {
            // The registration is replaced by 0 before anything is taken down, while this object
            // is still whole. Clearing the pointer afterwards prevents a second call when the
            // destructor runs Release again.
            FRegister(0);
            FRegister = nullptr;
        }
        // The shared owner is cleared only while it is still the one from these services, so an
        // owner set by someone else survives. The comparison needs FServices and therefore comes
        // before its reset.
        if (FrameHost().PopupOwner && FServices && FrameHost().PopupOwner == FServices->PopupOwner())
            FrameHost().PopupOwner = nullptr;
        FrameHost().HotkeyFunction = nullptr;
        FServices.reset();
    }

private:
    // The declaration order is the construction order: the host adapter refers to the frames
    // adapter, and the services refer to both. Destruction runs in reverse, so the services go
    // before what they refer to.
    TFramesOfController FFrames;
    TControllerOfHost FHost;
    std::unique_ptr<TMessageInterface> FServices;
    HMODULE FDeskApi = 0;
    TRegisterDeskHost FRegister = nullptr;
};

} // namespace

// The caller owns the object. Construction already registers the controller's window handle and
// fills the shared hooks, and the controller must outlive the result, which keeps references to
// it.
std::unique_ptr<THostMessageInterface> CreateServiceMessageInterface(TFormController& controller)
{
    return std::make_unique<TServiceMessageInterface>(controller);
}
