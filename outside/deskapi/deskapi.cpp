// DeskApi: every export becomes one service message to the host's controller window and
// returns the host's answer. Without a registered host every request answers 0 (null, false).
#include "common/contracts/hostservices.h"

#include "common/bindings/bindingmacros.h"
#include "platform/core/messages.h"

#include <atomic>

// Prototypes from the export list, so that each definition below keeps the listed signature.
#define VN_LIST "common/bindings/deskapi_exports.def"
#define VN_EACH VN_DECLARE_EXPORT
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST

using namespace deskapi;

namespace {

// The one piece of state the exports share: 0 until RegisterDeskHost sets it. It is atomic because
// no lock guards it between registration and the exports that read it.
std::atomic<HWND> Controller{0};

// The handle is loaded once, so the null test and the send use the same window even if
// RegisterDeskHost swaps it in between. SendMessage returns only after the window has handled the
// message, which is what lets callers below pass addresses of records on their own stack.
LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND host = Controller.load();
    return host ? ::SendMessage(host, message, wParam, lParam) : 0;
}

// The pointer travels as a plain integer and nothing is copied, so the object must outlive the
// send. Null becomes 0, which several messages below use as a meaning of its own.
template <typename T>
WPARAM W(T* pointer)
{
    return reinterpret_cast<WPARAM>(pointer);
}

template <typename T>
LPARAM L(T* pointer)
{
    return reinterpret_cast<LPARAM>(pointer);
}

// The way back from the host's answer: 0 becomes null, and the type is taken on faith, so T must
// match what the message answers with.
template <typename T>
T* As(LRESULT result)
{
    return reinterpret_cast<T*>(result);
}

// Asks for the count first, then for each item by index, calling back on the caller's thread
// between sends. The count is not read again, so a callback that changes the host's list does not
// change the number of rounds. TRUE means the walk took place, even over zero items.
BOOL Enumerate(UINT message, TItemCallback callback, void* data, LPARAM (*request)(LPARAM index, void* state),
               void* state)
{
    // The host is tested here because Send's 0 without one would pass for an empty list and give
    // TRUE.
    if (!callback || !Controller.load())
        return FALSE;
    // With a request builder the count message carries the same record as the items, prepared for
    // index 0; without one it carries 0.
    const LPARAM countRequest = request ? request(0, state) : 0;
    const LRESULT count = Send(message, VNTR_ENUMCOUNT, countRequest);
    if (count < 0)
        return FALSE;
    for (LRESULT i = 0; i < count; ++i) {
        const LPARAM itemRequest = request ? request(static_cast<LPARAM>(i), state) : static_cast<LPARAM>(i);
        // An index answered with null is skipped and the walk goes on: with a count of 3 and no
        // item at 1, the callback gets items 0 and 2.
        if (void* item = As<void>(Send(message, VNTR_ENUMITEM, itemRequest)))
            callback(item, data);
    }
    return TRUE;
}

} // namespace

extern "C" {

// Hands back the previous handle, so a caller can restore it later. Registering 0 detaches the
// host.
HWND RegisterDeskHost(HWND controller)
{
    return Controller.exchange(controller);
}

std::int32_t GetProcessStatus()
{
    return static_cast<std::int32_t>(Send(VNTR_PROCESSSTATUS, 0, 0));
}

TForm* GetMDIParent(TComponent* component)
{
    return As<TForm>(Send(VNTR_GETMDIFORM, W(component), 0));
}

std::int32_t GetMDIFormCount()
{
    return static_cast<std::int32_t>(Send(VNTR_FRAMECOUNT, 0, 0));
}

TLibInfo* GetLibraryInfo(const char* className)
{
    return As<TLibInfo>(Send(VNTR_LIBRARYINFO, W(className), 0));
}

TCateInfo* GetCategoryInfo(const char* category)
{
    return As<TCateInfo>(Send(VNTR_CATEGORYINFO, W(category), 0));
}

TComponent* GetPopupFormOwner()
{
    return As<TComponent>(Send(VNTR_POPUPOWNER, 0, 0));
}

TPopupMenu* GetSystemPopupMenu(std::int32_t which)
{
    return As<TPopupMenu>(Send(VNTR_SYSTEMMENU, 0, which));
}

const char* GetAppRootDir()
{
    return As<const char>(Send(VNTR_ROOTFOLDER, 0, 0));
}

const char* GetVNTRPath(std::int32_t index)
{
    return As<const char>(Send(VNTR_FOLDER, 0, index));
}

TForm* GetPrimaryKey(TComponent* control)
{
    return As<TForm>(Send(VNTR_PARENTFRAME, W(control), 0));
}

std::int32_t GetMDIChildStatus(TComponent* form)
{
    return static_cast<std::int32_t>(Send(VNTR_CHILDSTATUS, W(form), 0));
}

const char* GetParamInfo(const char* text)
{
    return As<const char>(Send(VNTR_PARAMTEXT, W(text), 0));
}

BOOL GetAppProperty(tagApplicationProperty* property)
{
    return Send(VNTR_APPPROPERTY, 0, L(property)) ? TRUE : FALSE;
}

void* GetMultiView(TForm* frame)
{
    return As<void>(Send(VNTR_FRAMEVIEWGROUP, W(frame), 0));
}

void* GetNowViewItem(TForm* frame)
{
    return As<void>(Send(VNTR_FRAMEVIEWITEM, W(frame), 0));
}

void SetTrayIconVisible(BOOL visible)
{
    Send(VNTR_TRAYICON, 0, visible ? 1 : 0);
}

TForm* GetFocusedChild(TComponent* component)
{
    return As<TForm>(Send(VNTR_GETMDICHILD, W(component), 0));
}

void SetChildFormFocus(TComponent* form)
{
    Send(VNTR_CHILDFOCUS, W(form), 1);
}

LRESULT CustomNotice(HWND window, std::int32_t value, void* record)
{
    // Handed straight to the target window; the host takes no part in it.
    return window ? ::SendMessage(window, VNTR_CUSTOMNOTICE, static_cast<WPARAM>(value), L(record)) : 0;
}

// Only mode 1 picks the SEND message; 0, 2 or any other value picks POST. Either way the request
// itself reaches the host synchronously through Send.
void Broadcasting(TComponent* owner, LPARAM value, std::int32_t mode)
{
    Send(mode == 1 ? VNTR_BROADCASTSEND : VNTR_BROADCASTPOST, W(owner), value);
}

// The same request as ChildFormSizeEx with mode 1.
void ChildFormSize(TComponent* form)
{
    Send(VNTR_CHILDSIZE, W(form), 1);
}

void ChildFormSizeEx(TComponent* form, std::int32_t mode)
{
    Send(VNTR_CHILDSIZE, W(form), mode);
}

void SetDLLParent(HWND child, HWND parent)
{
    Send(VNTR_SETDLLPARENT, child, static_cast<LPARAM>(parent));
}

void ReloadVantoro()
{
    Send(VNTR_RELOADFRAMES, 0, 0);
}

void RecreateVantoro()
{
    Send(VNTR_RECREATEFRAMES, 0, 0);
}

BOOL LibraryExecute(TComponent* owner, TStrings* lines)
{
    return Send(VNTR_RUNLIBRARY, W(owner), L(lines)) ? TRUE : FALSE;
}

BOOL FunctionExecute(TComponent* owner, std::int32_t function, TStrings* lines)
{
    // The record lives on this stack frame, so its address is good only until Send returns; the
    // lines are passed by pointer, not copied.
    THostFunctionRecord record{function, lines};
    return Send(VNTR_RUNFUNCTION, W(owner), L(&record)) ? TRUE : FALSE;
}

HMODULE LoadVNTRLibrary(const char* path)
{
    // A null path never reaches the host and gives the same 0 as having no host.
    if (!path)
        return 0;
    return static_cast<HMODULE>(Send(VNTR_LOADLIBRARY, 0, L(path)));
}

std::int32_t ChangeView(TComponent* component, void* viewItem)
{
    return static_cast<std::int32_t>(Send(VNTR_CHANGEVIEW, W(component), L(viewItem)));
}

void ShowPreview(TForm* frame, std::int32_t mode, std::int32_t value)
{
    TPreviewRecord record{mode, value};
    Send(VNTR_SHOWPREVIEW, W(frame), L(&record));
}

void PopupActiveMDIChild(TForm* frame)
{
    Send(VNTR_POPUPCHILD, W(frame), 0);
}

void ZoomActiveMDIChild(TForm* frame)
{
    Send(VNTR_ZOOMCHILD, W(frame), 0);
}

void SetMultiFramePos(TForm* frame, std::int32_t show)
{
    Send(VNTR_FRAMEPOS, W(frame), show);
}

// The argument is not forwarded; it stays in the signature to match the export list.
void ShrinkApplication(std::int32_t)
{
    Send(VNTR_SHRINK, 0, 0);
}

void RestoreApplication(std::int32_t)
{
    Send(VNTR_RESTORE, 0, 0);
}

BOOL AllVantorosWereIconic()
{
    return Send(VNTR_FRAMESHIDDEN, 0, 0) ? TRUE : FALSE;
}

// Shares its message with CancelHint, told apart by the text pointer alone: a null text here sends
// exactly what CancelHint sends.
void PopupHint(TComponent* control, const char* text)
{
    Send(VNTR_CONTROLHINT, W(control), L(text));
}

void CancelHint(TComponent* control)
{
    Send(VNTR_CONTROLHINT, W(control), 0);
}

void SetBandItemStatus(TComponent* component, const char* itemName, BOOL shown)
{
    // The wanted state goes in wParam, while the record only says which item of which component is
    // meant.
    TBandItemStatusRecord record{0, component, itemName};
    Send(VNTR_BANDITEMSTATUS, shown ? 1 : 0, L(&record));
}

void PopupFormSequenceChange(TForm* form, std::int32_t position)
{
    Send(VNTR_POPUPSEQUENCE, W(form), position);
}

void OpenPopupFormNotice(void* key, const TPopupFormNoticeRecord* notice)
{
    // A null record would remove the key's entry: only ClosePopupFormNotice does that.
    if (notice)
        Send(VNTR_POPUPNOTICE, W(key), L(notice));
}

void ClosePopupFormNotice(void* key)
{
    Send(VNTR_POPUPNOTICE, W(key), 0);
}

void OpenViewChanged(void* key, const TViewChangedRecord* notice)
{
    // A null notice would send the same message as CloseViewChanged, so it is dropped here.
    if (notice)
        Send(VNTR_VIEWNOTICE, W(key), L(notice));
}

void CloseViewChanged(void* key)
{
    Send(VNTR_VIEWNOTICE, W(key), 0);
}

std::int32_t OpenHotkeyNotice(TComponent* form, std::int32_t flags, const THotkeyHandler* handler)
{
    // Without this check there would be no Proc and Data to read. Both are copied into the record,
    // so this function keeps no reference to the caller's handler struct.
    if (!handler)
        return 0;
    THotkeyRegistration record{0, flags, handler->Proc, handler->Data};
    return static_cast<std::int32_t>(Send(VNTR_HOTKEYNOTICE, W(form), L(&record)));
}

std::int32_t CloseHotkeyNotice(TComponent* form)
{
    return static_cast<std::int32_t>(Send(VNTR_HOTKEYNOTICE, W(form), 0));
}

std::int32_t OpenIdleNotice(void* key, std::int32_t seconds, TIdleNoticeProc proc, void* data)
{
    // The key goes both into the record and into wParam; CloseIdleNotice sends the same wParam
    // with no record, so it must be given the same key.
    TIdleRegistration record{key, seconds, proc, data};
    return static_cast<std::int32_t>(Send(VNTR_IDLENOTICE, W(key), L(&record)));
}

std::int32_t CloseIdleNotice(void* key)
{
    return static_cast<std::int32_t>(Send(VNTR_IDLENOTICE, W(key), 0));
}

void SpecifySymbol(TComponent* form, const void* request)
{
    if (form && request)
        Send(VNTR_SPECIFYSYMBOL, W(form), L(request));
}

void CollectSymbol(HWND window, const void* request)
{
    if (window && request)
        Send(VNTR_COLLECTSYMBOL, window, L(request));
}

void ResetControlFontName(TComponent* control, const char* fontName)
{
    Send(VNTR_CONTROLFONT, W(control), L(fontName));
}

// With no request builder, the index itself is the lParam of each item message.
BOOL EnumMultiView(TItemCallback callback, void* data)
{
    return Enumerate(VNTR_ENUMVIEWS, callback, data, nullptr, nullptr);
}

BOOL EnumPopupForm(TItemCallback callback, void* data)
{
    return Enumerate(VNTR_ENUMPOPUPS, callback, data, nullptr, nullptr);
}

BOOL EnumChildLibrary(TItemCallback callback, void* data)
{
    return Enumerate(VNTR_ENUMLIBRARIES, callback, data, nullptr, nullptr);
}

BOOL EnumChildCategory(TItemCallback callback, void* data)
{
    return Enumerate(VNTR_ENUMCATEGORIES, callback, data, nullptr, nullptr);
}

BOOL EnumBandItem(TComponent* component, TItemCallback callback, void* data)
{
    // One query serves the whole walk: the lambda rewrites Index before each send and returns the
    // same address. For two items the host sees Index 0 with the count, then 0 and 1. The lambda
    // captures nothing, as it must to convert to Enumerate's plain function pointer, so the query
    // reaches it through state.
    TBandItemQuery query{0, component};
    return Enumerate(
        VNTR_ENUMBANDITEMS, callback, data,
        [](LPARAM index, void* state) -> LPARAM {
            auto* q = static_cast<TBandItemQuery*>(state);
            q->Index = static_cast<std::int32_t>(index);
            return reinterpret_cast<LPARAM>(q);
        },
        &query);
}

} // extern "C"
