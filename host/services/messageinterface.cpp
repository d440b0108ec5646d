#include "host/services/messageinterface.h"

#include "common/contracts/framemessages.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/bindings/libraryinterface.h"
#include "host/base/hostmessages.h"
#include "host/catalogue/childformlib.h"
#include "host/catalogue/dialoglibs.h"
#include "host/frames/hostframes.h"
#include "host/frames/hotkeys.h"
#include "host/services/controllerservices.h"
#include "host/services/launchrunner.h"
#include "components/menus/menustore.h"
#include "host/services/notices.h"
#include "host/services/palvenorhint.h"
#include "platform/core/fileutils.h"
#include "platform/core/debugoutput.h"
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

bool HasStyle(const TComponent* component, TFormStyle style)
{
    const auto* form = dynamic_cast<const TForm*>(component);
    return form && form->FormStyle() == style;
}

} // namespace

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

// ---- the message interface ----

namespace {
TMessageInterface* g_services = nullptr;

template <typename T>
T* Ptr(std::uintptr_t value)
{
    return reinterpret_cast<T*>(value);
}

template <typename T>
LRESULT Result(T* pointer)
{
    return reinterpret_cast<LRESULT>(pointer);
}

// The index an enumeration request asks for.
int LowIndex(LPARAM lParam)
{
    return static_cast<int>(lParam & 0xFFFF);
}

// Modules name forms as components (TComponent*); the frames take the forms they are handed
// as TForm*, which lies elsewhere in the same object.
WPARAM FormParam(TComponent* component)
{
    return reinterpret_cast<WPARAM>(dynamic_cast<TForm*>(component));
}

} // namespace

TMessageInterface* HostServices()
{
    return g_services;
}

TMessageInterface::TMessageInterface(TControllerServices& controller, TFrameServices& frames)
    : FController(controller), FFrames(frames)
{
    FNotices = std::make_unique<THostNotices>(controller.ControllerHandle());
    FRunner = std::make_unique<TLaunchRunner>(controller, frames, *FNotices);
    FDialogs = std::make_unique<TDialogBox>(FolderOfIndex(controller.RootFolder(), 11));
    FHotkeys = std::make_unique<THotkeyList>();
    FHotkeys->LoadHotkeys(controller.RootFolder());
    FNoticeList = std::make_unique<TNoticeList>();
    FNoticeList->OnNotice = [](TNoticeList* list, void*, TNoticeList::TListNotification action) {
        ::OutputDebugString(("<DeskHost><NoticeList><Action=" + std::to_string(static_cast<int>(action)) +
                             "><Count=" + std::to_string(list->Count()) + ">")
                                .c_str());
    };
    SetupMessageHandlers();
    // The answered texts keep their storage: a caller's pointer stays valid and reads the newer
    // text after the next request (as long as a text fits, which paths and names do).
    FPathText.reserve(4096);
    FParamText.reserve(4096);
    g_services = this;
}

TMessageInterface::~TMessageInterface()
{
    if (g_services == this)
        g_services = nullptr;
    Release();
}

TComponentWatch* TMessageInterface::PopupOwner() const
{
    return FRunner ? FRunner->PopupOwner() : nullptr;
}

void TMessageInterface::Release()
{
    FHint.reset();
    FRunner.reset();
}

void TMessageInterface::UtilityTick()
{
    FNotices->IdleTick(FController.IdleSeconds());
    if (TComponentWatch* owner = PopupOwner())
        owner->Track();
}

// ---- the table ----

void TMessageInterface::SetupMessageHandlers()
{
    struct Row {
        UINT msg;
        THandler handler;
    };
    const Row rows[] = {
        // Where a component lives.
        {VNTR_GETMDIFORM, &TMessageInterface::OnOwnerFrame},
        {VNTR_GETMDICHILD, &TMessageInterface::OnOwnerChild},
        {VNTR_PARENTFRAME, &TMessageInterface::OnParentFrame},
        // The controller's state and texts.
        {HM_ACTIVEFRAME, &TMessageInterface::OnActiveFrame},
        {VNTR_APPPROPERTY, &TMessageInterface::OnAppProperty},
        {VNTR_ROOTFOLDER, &TMessageInterface::OnRootFolder},
        {VNTR_FOLDER, &TMessageInterface::OnFolder},
        {VNTR_PARAMTEXT, &TMessageInterface::OnParamText},
        {VNTR_SYSTEMMENU, &TMessageInterface::OnSystemMenu},
        {VNTR_TRAYICON, &TMessageInterface::OnTrayIcon},
        {VNTR_FRAMESHIDDEN, &TMessageInterface::OnFramesHidden},
        // The module catalogue.
        {VNTR_LIBRARYINFO, &TMessageInterface::OnLibraryInfo},
        {VNTR_CATEGORYINFO, &TMessageInterface::OnCategoryInfo},
        {VNTR_ENUMLIBRARIES, &TMessageInterface::OnEnumLibraries},
        {VNTR_ENUMCATEGORIES, &TMessageInterface::OnEnumCategories},
        {VNTR_LOADLIBRARY, &TMessageInterface::OnLoadLibrary},
        // Launching.
        {HM_MENUCOMMAND, &TMessageInterface::OnMenuCommand},
        {VNTR_RUNLIBRARY, &TMessageInterface::OnRunLibrary},
        {VNTR_RUNFUNCTION, &TMessageInterface::OnRunFunction},
        // The frames.
        {VNTR_FRAMECOUNT, &TMessageInterface::OnFrameCount},
        {VNTR_CHILDSTATUS, &TMessageInterface::OnChildStatus},
        {VNTR_CHILDFOCUS, &TMessageInterface::OnToOwnerWindow},
        {VNTR_CHILDSIZE, &TMessageInterface::OnToOwnerWindow},
        {FM_RELOADVIEW, &TMessageInterface::OnReloadView},
        {VNTR_SHOWPREVIEW, &TMessageInterface::OnShowPreview},
        {VNTR_CHANGEVIEW, &TMessageInterface::OnToFrameOfComponent},
        {FM_STOREVIEW, &TMessageInterface::OnToFrameOfComponent},
        {VNTR_BROADCASTSEND, &TMessageInterface::OnSendToFrames},
        {VNTR_BROADCASTPOST, &TMessageInterface::OnPostToFrames},
        {VNTR_ZOOMCHILD, &TMessageInterface::OnPostToFrame},
        {VNTR_POPUPCHILD, &TMessageInterface::OnPostToFrame},
        {VNTR_FRAMEPOS, &TMessageInterface::OnFramePosition},
        {VNTR_RELOADFRAMES, &TMessageInterface::OnReloadFrames},
        {VNTR_SHRINK, &TMessageInterface::OnShrink},
        {VNTR_RESTORE, &TMessageInterface::OnRestore},
        {VNTR_ENUMVIEWS, &TMessageInterface::OnEnumViews},
        {VNTR_ENUMBANDITEMS, &TMessageInterface::OnEnumBandItems},
        {VNTR_BANDITEMSTATUS, &TMessageInterface::OnBandItemStatus},
        {VNTR_FRAMEVIEWGROUP, &TMessageInterface::OnFrameViewRecord},
        {VNTR_FRAMEVIEWITEM, &TMessageInterface::OnFrameViewRecord},
        // Pop-up windows and notices.
        {VNTR_POPUPOWNER, &TMessageInterface::OnPopupOwner},
        {HM_POPUPNOTICE, &TMessageInterface::OnPopupChanged},
        {VNTR_POPUPSEQUENCE, &TMessageInterface::OnPopupSequence},
        {VNTR_ENUMPOPUPS, &TMessageInterface::OnEnumPopups},
        {VNTR_POPUPNOTICE, &TMessageInterface::OnPopupNotice},
        {VNTR_VIEWNOTICE, &TMessageInterface::OnViewNotice},
        {VNTR_HOTKEYNOTICE, &TMessageInterface::OnHotkeyNotice},
        {VNTR_IDLENOTICE, &TMessageInterface::OnIdleNotice},
        // Windows and controls of modules.
        {VNTR_CONTROLHINT, &TMessageInterface::OnControlHint},
        {VNTR_SETDLLPARENT, &TMessageInterface::OnSetLibraryParent},
        {VNTR_CONTROLFONT, &TMessageInterface::OnControlFont},
        // Dialog libraries.
        {VNTR_COLLECTSYMBOL, &TMessageInterface::OnCollectSymbol},
        {VNTR_SPECIFYSYMBOL, &TMessageInterface::OnSpecifySymbol},
        // Window links.
        {VNTR_SYNCPULL, &TMessageInterface::OnLinkPull},
        {VNTR_SYNCLINK, &TMessageInterface::OnLinkRelay},
    };
    for (const Row& row : rows)
        FHandlers.emplace(row.msg, row.handler);
}

bool TMessageInterface::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    const auto found = FHandlers.find(msg);
    if (found == FHandlers.end())
        return false;
    result = (this->*found->second)(msg, wParam, lParam);
    return true;
}

// ---- where a component lives ----

LRESULT TMessageInterface::OnOwnerFrame(UINT, WPARAM wParam, LPARAM)
{
    return Result(FindOwnerFrame(Ptr<TComponent>(wParam)));
}

LRESULT TMessageInterface::OnOwnerChild(UINT, WPARAM wParam, LPARAM)
{
    return Result(FindOwnerChild(Ptr<TComponent>(wParam)));
}

LRESULT TMessageInterface::OnParentFrame(UINT, WPARAM wParam, LPARAM)
{
    return Result(FindParentFrame(Ptr<TComponent>(wParam)));
}

// ---- the controller's state and texts ----

LRESULT TMessageInterface::OnActiveFrame(UINT, WPARAM, LPARAM lParam)
{
    FController.SetActiveFrame(Ptr<TForm>(static_cast<std::uintptr_t>(lParam)));
    return 0;
}

LRESULT TMessageInterface::OnAppProperty(UINT, WPARAM, LPARAM lParam)
{
    auto* record = Ptr<tagApplicationProperty>(static_cast<std::uintptr_t>(lParam));
    if (!record)
        return 0;
    const tagApplicationProperty& own = FController.AppProperty();
    record->CompanyID = own.CompanyID;
    record->RegistryKey = own.RegistryKey;
    record->Title = own.Title;
    record->Version = own.Version;
    record->IconName = own.IconName;
    record->RootFolder = FController.RootFolder();
    record->ProgramFile = ExtractFileName(Application->ExeName());
    return 1;
}

LRESULT TMessageInterface::OnRootFolder(UINT, WPARAM, LPARAM)
{
    if (FRootText.empty())
        FRootText = FController.RootFolder();
    return Result(FRootText.c_str());
}

LRESULT TMessageInterface::OnFolder(UINT, WPARAM, LPARAM lParam)
{
    const std::string folder = FolderOfIndex(FController.RootFolder(), static_cast<int>(lParam));
    FPathText.assign(folder.data(), folder.size());
    return Result(FPathText.c_str());
}

LRESULT TMessageInterface::OnParamText(UINT, WPARAM wParam, LPARAM)
{
    const char* text = Ptr<const char>(wParam);
    FParamText.assign(text ? text : "");
    return Result(FParamText.c_str());
}

LRESULT TMessageInterface::OnSystemMenu(UINT, WPARAM, LPARAM lParam)
{
    return Result(FController.PopupMenu(static_cast<int>(lParam)));
}

LRESULT TMessageInterface::OnTrayIcon(UINT, WPARAM, LPARAM lParam)
{
    FController.SetTrayIconVisible(lParam != 0);
    return 0;
}

LRESULT TMessageInterface::OnFramesHidden(UINT, WPARAM, LPARAM)
{
    return FController.FramesHidden() ? 1 : 0;
}

// ---- the module catalogue ----

LRESULT TMessageInterface::OnLibraryInfo(UINT, WPARAM wParam, LPARAM)
{
    const char* name = Ptr<const char>(wParam);
    TChildFormLib* catalogue = FController.Catalogue();
    return name && catalogue ? Result(catalogue->FindLibrary(name)) : 0;
}

LRESULT TMessageInterface::OnCategoryInfo(UINT, WPARAM wParam, LPARAM)
{
    const char* key = Ptr<const char>(wParam);
    TChildFormLib* catalogue = FController.Catalogue();
    return key && catalogue ? Result(catalogue->FindCategory(key)) : 0;
}

LRESULT TMessageInterface::OnEnumLibraries(UINT, WPARAM wParam, LPARAM lParam)
{
    TChildFormLib* catalogue = FController.Catalogue();
    if (wParam == VNTR_ENUMCOUNT)
        return catalogue ? catalogue->GetLibraryCount() : 0;
    if (wParam == VNTR_ENUMITEM)
        return catalogue ? Result(catalogue->GetLibrary(LowIndex(lParam))) : 0;
    return 0;
}

LRESULT TMessageInterface::OnEnumCategories(UINT, WPARAM wParam, LPARAM lParam)
{
    TChildFormLib* catalogue = FController.Catalogue();
    if (wParam == VNTR_ENUMCOUNT)
        return catalogue ? catalogue->GetCategoryCount() : 0;
    if (wParam == VNTR_ENUMITEM)
        return catalogue ? Result(catalogue->GetCategory(LowIndex(lParam))) : 0;
    return 0;
}

LRESULT TMessageInterface::OnLoadLibrary(UINT, WPARAM, LPARAM lParam)
{
    // A module's own request: the path it names, loaded for it as it asks.
    const char* path = Ptr<const char>(static_cast<std::uintptr_t>(lParam));
    return path ? static_cast<LRESULT>(LoadLibraryFile(path)) : 0;
}

// ---- launching ----

LRESULT TMessageInterface::OnMenuCommand(UINT, WPARAM wParam, LPARAM lParam)
{
    if (!FRunner)
        return 0; // released at the end
    try {
        FRunner->RunMenuCommand(Ptr<TComponent>(wParam), Ptr<TItemData>(static_cast<std::uintptr_t>(lParam)));
    } catch (...) {
        // A refused pop-up window or a failing module: the command simply did not run.
    }
    return 0;
}

LRESULT TMessageInterface::OnRunLibrary(UINT, WPARAM wParam, LPARAM lParam)
{
    if (!FRunner)
        return 0;
    try {
        // Nothing run (a missing library, a program that did not start) answers 0 as well.
        return FRunner->RunLibrary(Ptr<TComponent>(wParam), Ptr<TStrings>(static_cast<std::uintptr_t>(lParam))) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

LRESULT TMessageInterface::OnRunFunction(UINT, WPARAM wParam, LPARAM lParam)
{
    auto* record = Ptr<THostFunctionRecord>(static_cast<std::uintptr_t>(lParam));
    if (!record || !FRunner)
        return 0;
    return FRunner->RunFunction(Ptr<TComponent>(wParam), record->Function, record->Lines) ? 1 : 0;
}

// ---- the frames ----

bool TMessageInterface::IsFrame(const TComponent* component) const
{
    return IsOpenFrame(FFrames, component);
}

TForm* TMessageInterface::AsFrame(WPARAM wParam) const
{
    // The DeskApi requests about a frame pass it as a TForm* (GetMultiView, ShowPreview,
    // ZoomActiveMDIChild ...), others as a component: a form's component part lies at another
    // address, so either names the frame.
    for (int i = 0; i < FFrames.FrameCount(); ++i) {
        TForm* frame = FFrames.Frame(i);
        if (wParam == reinterpret_cast<WPARAM>(frame) ||
            wParam == reinterpret_cast<WPARAM>(static_cast<TComponent*>(frame)))
            return frame;
    }
    return nullptr;
}

LRESULT TMessageInterface::OnFrameCount(UINT, WPARAM, LPARAM)
{
    return FFrames.FrameCount();
}

LRESULT TMessageInterface::OnChildStatus(UINT, WPARAM wParam, LPARAM lParam)
{
    auto* component = Ptr<TComponent>(wParam);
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

LRESULT TMessageInterface::OnToOwnerWindow(UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* component = Ptr<TComponent>(wParam);
    if (component)
        if (auto* owner = dynamic_cast<TForm*>(component->Owner())) {
            if ((lParam & 0xFF) == 1)
                ::SendMessage(owner->Handle(), msg, FormParam(component), lParam);
            else
                ::PostMessage(owner->Handle(), msg, FormParam(component), lParam);
        }
    return 0;
}

LRESULT TMessageInterface::OnReloadView(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (TForm* frame = AsFrame(wParam))
        ::PostMessage(frame->Handle(), msg, wParam, lParam);
    else if (wParam == 0)
        for (int i = 0; i < FFrames.FrameCount(); ++i)
            ::PostMessage(FFrames.Frame(i)->Handle(), msg, wParam, lParam);
    return 0;
}

LRESULT TMessageInterface::OnShowPreview(UINT msg, WPARAM wParam, LPARAM lParam)
{
    TForm* frame = AsFrame(wParam);
    if (!frame)
        return 1;
    if (lParam)
        ::SendMessage(frame->Handle(), msg, wParam, lParam);
    return 0;
}

LRESULT TMessageInterface::OnToFrameOfComponent(UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* component = Ptr<TComponent>(wParam);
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

LRESULT TMessageInterface::OnSendToFrames(UINT msg, WPARAM wParam, LPARAM lParam)
{
    for (int i = 0; i < FFrames.FrameCount(); ++i)
        ::SendMessage(FFrames.Frame(i)->Handle(), msg, wParam, lParam);
    return 0;
}

LRESULT TMessageInterface::OnPostToFrames(UINT msg, WPARAM wParam, LPARAM lParam)
{
    for (int i = 0; i < FFrames.FrameCount(); ++i)
        ::PostMessage(FFrames.Frame(i)->Handle(), msg, wParam, lParam);
    return 0;
}

LRESULT TMessageInterface::OnPostToFrame(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (TForm* frame = AsFrame(wParam))
        ::PostMessage(frame->Handle(), msg, wParam, lParam);
    return 0;
}

LRESULT TMessageInterface::OnFramePosition(UINT, WPARAM wParam, LPARAM lParam)
{
    auto showFrame = [](TForm* frame) {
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
            bool anyVisible = false;
            for (int i = 0; i < FFrames.FrameCount(); ++i)
                anyVisible |= FFrames.Frame(i)->Visible();
            FController.SetFramesHidden(!anyVisible);
        } else if (lParam == 1) {
            showFrame(frame);
            FController.SetFramesHidden(false);
        }
        return 0;
    }
    for (int i = 0; i < FFrames.FrameCount(); ++i) {
        if (lParam == 0)
            FFrames.Frame(i)->Hide();
        else if (lParam == 1)
            showFrame(FFrames.Frame(i));
    }
    FController.SetFramesHidden(lParam == 0);
    return 0;
}

LRESULT TMessageInterface::OnReloadFrames(UINT, WPARAM, LPARAM)
{
    FFrames.ReloadFrames();
    return 0;
}

LRESULT TMessageInterface::OnShrink(UINT, WPARAM, LPARAM)
{
    FController.SetSavedFrame(FController.ActiveFrame());
    for (int i = 0; i < FFrames.FrameCount(); ++i)
        FFrames.Frame(i)->Hide();
    FController.SetFramesHidden(true);
    if (TComponentWatch* owner = PopupOwner())
        for (int i = 0; i < owner->ComponentCount(); ++i)
            if (auto* form = dynamic_cast<TForm*>(owner->Components(i)))
                form->Hide();
    return 0;
}

LRESULT TMessageInterface::OnRestore(UINT, WPARAM, LPARAM)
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
        return 0;
    // The frame that was active comes back last, with the focus.
    const bool isFrame = IsFrame(saved);
    if (isFrame || plat::FindForm(saved->Handle()) == saved) {
        saved->Show();
        saved->raise();
    }
    if (isFrame) {
        saved->activateWindow();
        saved->setFocus();
        if (QWidget* target = FFrames.FocusTarget(saved))
            target->setFocus();
    }
    return 0;
}

LRESULT TMessageInterface::OnEnumViews(UINT, WPARAM wParam, LPARAM lParam)
{
    if (wParam == VNTR_ENUMCOUNT)
        return FFrames.ViewGroupCount();
    if (wParam == VNTR_ENUMITEM)
        return Result(FFrames.ViewGroup(LowIndex(lParam)));
    return 0;
}

LRESULT TMessageInterface::OnEnumBandItems(UINT, WPARAM wParam, LPARAM lParam)
{
    auto* query = Ptr<TBandItemQuery>(static_cast<std::uintptr_t>(lParam));
    TForm* frame = query ? FrameOfComponent(FFrames, query->Component) : nullptr;
    if (!frame)
        return 0;
    if (wParam == VNTR_ENUMCOUNT)
        return FFrames.BandItemCount(frame);
    if (wParam == VNTR_ENUMITEM)
        return Result(FFrames.BandItem(frame, query->Index));
    return 0;
}

LRESULT TMessageInterface::OnBandItemStatus(UINT, WPARAM wParam, LPARAM lParam)
{
    auto* record = Ptr<TBandItemStatusRecord>(static_cast<std::uintptr_t>(lParam));
    TForm* frame = record ? FrameOfComponent(FFrames, record->Component) : nullptr;
    if (frame)
        FFrames.ShowBandItems(frame, record->ItemName ? record->ItemName : "", (wParam & 1) != 0);
    return 0;
}

LRESULT TMessageInterface::OnFrameViewRecord(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Asked of the host; the frame answers it as its own request.
    TForm* frame = AsFrame(wParam);
    if (!frame)
        return 0;
    return ::SendMessage(frame->Handle(), msg == VNTR_FRAMEVIEWGROUP ? FM_VIEWGROUP : FM_CURRENTVIEW, wParam, lParam);
}

// ---- pop-up windows and notices ----

LRESULT TMessageInterface::OnPopupOwner(UINT, WPARAM, LPARAM)
{
    return Result(static_cast<TComponent*>(PopupOwner()));
}

LRESULT TMessageInterface::OnPopupChanged(UINT, WPARAM wParam, LPARAM lParam)
{
    FNotices->NotifyPopup(Ptr<TComponent>(wParam), static_cast<BYTE>(lParam & 0xFF));
    return 0;
}

LRESULT TMessageInterface::OnPopupSequence(UINT, WPARAM wParam, LPARAM lParam)
{
    auto* component = Ptr<TComponent>(wParam);
    TComponentWatch* owner = PopupOwner();
    if (owner && component && component->Owner() == owner && lParam >= 0 &&
        owner->MoveComponent(component, static_cast<int>(lParam)))
        ::PostMessage(FController.ControllerHandle(), HM_POPUPNOTICE, wParam, 2);
    return 0;
}

LRESULT TMessageInterface::OnEnumPopups(UINT, WPARAM wParam, LPARAM lParam)
{
    TComponentWatch* owner = PopupOwner();
    if (owner)
        owner->Track();
    if (wParam == VNTR_ENUMCOUNT)
        return owner ? owner->ComponentCount() : 0;
    if (wParam == VNTR_ENUMITEM)
        return owner ? Result(owner->Components(LowIndex(lParam))) : 0;
    return 0;
}

LRESULT TMessageInterface::OnPopupNotice(UINT, WPARAM wParam, LPARAM lParam)
{
    FNotices->SetPopupNotice(Ptr<void>(wParam), Ptr<const TPopupFormNoticeRecord>(static_cast<std::uintptr_t>(lParam)));
    return 0;
}

LRESULT TMessageInterface::OnViewNotice(UINT, WPARAM wParam, LPARAM lParam)
{
    FNotices->SetViewChangedNotice(Ptr<void>(wParam),
                                   Ptr<const TViewChangedRecord>(static_cast<std::uintptr_t>(lParam)));
    return 0;
}

LRESULT TMessageInterface::OnHotkeyNotice(UINT, WPARAM wParam, LPARAM lParam)
{
    auto* component = Ptr<TComponent>(wParam);
    auto* record = Ptr<const THotkeyRegistration>(static_cast<std::uintptr_t>(lParam));
    TForm* frame = FrameOfComponent(FFrames, component);
    if (!frame)
        return FNotices->SetHostHotkeyNotice(component, record);
    THotkeyPreviewer* receivers = FFrames.HotkeyReceivers(frame);
    if (!receivers)
        return 0;
    return record ? receivers->AddReceiver(component, record->Level, record->Proc, record->Data)
                  : receivers->RemoveReceiver(component);
}

LRESULT TMessageInterface::OnIdleNotice(UINT, WPARAM wParam, LPARAM lParam)
{
    return FNotices->SetIdleNotice(Ptr<void>(wParam),
                                   Ptr<const TIdleRegistration>(static_cast<std::uintptr_t>(lParam)));
}

// ---- windows and controls of modules ----

LRESULT TMessageInterface::OnControlHint(UINT, WPARAM wParam, LPARAM lParam)
{
    auto* control = Ptr<TComponent>(wParam);
    const char* text = Ptr<const char>(static_cast<std::uintptr_t>(lParam));
    auto* widget = dynamic_cast<QWidget*>(control);
    if (!text) {
        // Only the module that asked for the hint takes it away.
        if (FHint && widget && FHint->AttachedControl() == widget)
            FHint.reset();
        return 0;
    }
    if (!widget || !*text)
        return 0;
    // Below the control, in screen coordinates.
    QWidget* anchor = widget->parentWidget() ? widget->parentWidget() : widget;
    const QPoint local =
        anchor == widget ? QPoint(0, widget->height()) : QPoint(widget->x(), widget->y() + widget->height());
    const QPoint point = anchor->mapToGlobal(local);
    if (!FHint)
        FHint = std::make_unique<TPalvenorHint>();
    FHint->AttachControl(widget);
    const QRect rect = FHint->CalcHintRect(300, text).translated(point);
    FHint->ActivateHint(rect, text);
    return 0;
}

LRESULT TMessageInterface::OnSetLibraryParent(UINT, WPARAM wParam, LPARAM lParam)
{
    QWidget* child = plat::WidgetOfHandle(static_cast<HWND>(wParam));
    QWidget* parent = lParam ? plat::WidgetOfHandle(static_cast<HWND>(lParam)) : nullptr;
    if (auto* form = dynamic_cast<TForm*>(child))
        form->SetParent(parent);
    else if (child)
        child->setParent(parent);
    return 0;
}

LRESULT TMessageInterface::OnControlFont(UINT, WPARAM wParam, LPARAM lParam)
{
    auto* widget = dynamic_cast<QWidget*>(Ptr<TComponent>(wParam));
    const char* name = Ptr<const char>(static_cast<std::uintptr_t>(lParam));
    if (widget && name && *name) {
        QFont font = widget->font();
        font.setFamily(QString::fromStdString(name));
        widget->setFont(font);
    }
    return 0;
}

// ---- dialog libraries ----

LRESULT TMessageInterface::OnCollectSymbol(UINT, WPARAM wParam, LPARAM lParam)
{
    FDialogs->CollectSymbol(static_cast<HWND>(wParam), Ptr<const void>(static_cast<std::uintptr_t>(lParam)));
    return 0;
}

LRESULT TMessageInterface::OnSpecifySymbol(UINT, WPARAM wParam, LPARAM lParam)
{
    FDialogs->SpecifySymbol(wParam, lParam);
    return 0;
}

// ---- window links ----

LRESULT TMessageInterface::OnLinkPull(UINT, WPARAM wParam, LPARAM lParam)
{
    return FNotices->Pull(wParam, lParam);
}

LRESULT TMessageInterface::OnLinkRelay(UINT, WPARAM, LPARAM lParam)
{
    FNotices->Relay(Ptr<const TSyncLinkRecord>(static_cast<std::uintptr_t>(lParam)));
    return 0;
}
