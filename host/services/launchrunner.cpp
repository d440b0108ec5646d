/*
 * Turns launch lists and menu commands into started programs, module windows or host actions.
 * RunMenuCommand sends the launch-list code to RunLibrary and other codes to RunFunction;
 * RunLibrary goes by the file's extension, either to RunProgram or to the Execute of a library
 * that FindMenuLibrary finds or loads. Execute receives the pop-up owner, so a window created
 * under it is first put to ValidatePopupInsert, then waits in the watch's pending list until Track
 * records its class name and announces it, which ends in a message posted to the controller
 * window. Teardown depends on order: callbacks off, windows freed, then the libraries.
 */
#include "host/services/launchrunner.h"

#include "host/base/componentname.h"
#include "host/base/hostmessages.h"
#include "host/base/hostparams.h"
#include "host/base/langtext.h"
#include "host/frames/hostframes.h"
#include "host/services/controllerservices.h"
#include "components/menus/menustore.h"
#include "host/services/notices.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <algorithm>
#include <cstdio>

// ---- menu libraries ----

TCustomLibInfo::TCustomLibInfo(THostLibrary library) : Handle(library.Handle()), FLibrary(std::move(library))
{
    // Functions is filled from the library this object now holds, so its pointers are good only as
    // long as this object lives. Handle was read before the move because it is declared ahead of
    // FLibrary.
    FLibrary.BindContract(Functions);
}

TCustomLibInfo::~TCustomLibInfo() = default;

// ---- special folders ----

const std::vector<std::pair<std::string, int>>& TFolderPath::Names()
{
    // Sorted by name; looked up without regard to letter case.
    static const std::vector<std::pair<std::string, int>> names = {
        {"CSIDL_ADMINTOOLS", CSIDL_ADMINTOOLS},
        {"CSIDL_APPDATA", CSIDL_APPDATA},
        {"CSIDL_COMMON_ADMINTOOLS", CSIDL_COMMON_ADMINTOOLS},
        {"CSIDL_COMMON_APPDATA", CSIDL_COMMON_APPDATA},
        {"CSIDL_COMMON_DOCUMENTS", CSIDL_COMMON_DOCUMENTS},
        {"CSIDL_COOKIES", CSIDL_COOKIES},
        {"CSIDL_HISTORY", CSIDL_HISTORY},
        {"CSIDL_INTERNET_CACHE", CSIDL_INTERNET_CACHE},
        {"CSIDL_LOCAL_APPDATA", CSIDL_LOCAL_APPDATA},
        {"CSIDL_MYPICTURES", CSIDL_MYPICTURES},
        {"CSIDL_PERSONAL", CSIDL_PERSONAL},
        {"CSIDL_PROGRAM_FILES", CSIDL_PROGRAM_FILES},
        {"CSIDL_PROGRAM_FILES_COMMON", CSIDL_PROGRAM_FILES_COMMON},
        {"CSIDL_SYSTEM", CSIDL_SYSTEM},
        {"CSIDL_WINDOWS", CSIDL_WINDOWS},
    };
    return names;
}

std::string TFolderPath::GetFolderByName(const std::string& name)
{
    // A plain scan from the top; the sorted order of the table is not relied on.
    for (const auto& [n, csidl] : Names())
        if (SameText(n, name))
            return GetFolderByCsidl(csidl);
    return std::string();
}

std::string TFolderPath::GetFolderByCsidl(int csidl)
{
    const std::string folder = plat::ShellFolder(csidl);
    // A folder that is registered but absent on disk counts as none, so RunProgram then falls back
    // to the root folder.
    if (folder.empty() || !DirectoryExists(folder))
        return std::string();
    return ExcludeTrailingPathDelimiter(folder);
}

// ---- the component watch ----

namespace {

// Frees a watched window at the next turn of the event loop after a close that left it hidden
// (a refused close leaves it shown, a window that frees itself on close is gone by then).
class TCloseFreesWindow : public QObject {
protected:
    // Watches without interfering: it returns false on every path, so the window still handles its
    // own close event.
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (e->type() != QEvent::Close || !obj->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(obj);
        // Whoever runs a modal dialog may still read its result after the close, so it must not be
        // freed here.
        if (window->isModal() || window->windowModality() != Qt::NonModal)
            return false;
        // At this point the close has not been decided yet. The zero timer looks again once the
        // event has been dealt with, and the guarded pointer turns null if the window was
        // destroyed in between.
        QPointer<QWidget> guard(window);
        QTimer::singleShot(0, window, [guard] {
            if (!guard || guard->isVisible())
                return;
            // A component goes through its own Free; a plain widget is left to Qt's deferred
            // deletion.
            if (auto* component = dynamic_cast<TComponent*>(guard.data()))
                component->Free();
            else
                guard->deleteLater();
        });
        return false;
    }
};

} // namespace

TComponentWatch::TComponentWatch(TComponent* owner)
    : TComponent(owner), FAlive(std::make_shared<TComponentWatch*>(this))
{
}

TComponentWatch::~TComponentWatch()
{
    // A Track still waiting in the event loop holds a weak reference to this pointer; once it is
    // reset, that call finds nothing and does nothing.
    FAlive.reset();
    // The base destructor frees what is still owned; by then nothing is announced.
}

// Answers from the announced list, so a component that is still pending, or unknown, gives an
// empty name.
std::string TComponentWatch::ClassNameOf(const TComponent* component) const
{
    for (const Known& k : FKnown)
        if (k.Component == component)
            return k.ClassName;
    return std::string();
}

bool TComponentWatch::Refused(const TComponent* component) const
{
    return component && component == FLastRefused;
}

// Decides whether a newcomer may join. Without a callback, or when the callback leaves allow
// untouched, the answer is yes. On refusal, a filled message means that the callback dealt with
// telling the user, and an empty one makes the watch show its own text; either way EAbort ends the
// construction.
void TComponentWatch::ValidateInsert(TComponent* component)
{
    // MoveComponent takes components out and puts them back; they were admitted before and must
    // not be counted or refused again.
    if (FMoving)
        return;
    bool allow = true;
    std::string message;
    if (OnValidateInsert)
        OnValidateInsert(this, component, message, allow);
    if (allow) {
        // Clears the mark, so that an admitted component at a reused address is not taken for the
        // refused one.
        FLastRefused = nullptr;
        return;
    }
    FLastRefused = component;
    if (message.empty()) {
        // A component still being constructed is known only as a component.
        message = "Popup Window Error :\nThe superior limit of the component list is " +
            std::to_string(CountBeforeInsert()) + ".\n.The window \"" + ComponentClassName(component) +
            "\" can't be insert to it.";
        Application->MessageBox(message.c_str(), Application->Title().c_str(), MB_OK);
    }
    throw EAbort("the pop-up window limit refused the window");
}

void TComponentWatch::Notification(TComponent* component, TOperation operation)
{
    if (FMoving)
        return;
    if (operation == opInsert) {
        // Its class is complete only once its constructors are over.
        FPending.push_back(component);
        QueueTrack();
        return;
    }
    // Gone before Track reached it: its joining was not announced, so its leaving is not either,
    // and Track must not meet the dead pointer.
    auto pending = std::find(FPending.begin(), FPending.end(), component);
    if (pending != FPending.end()) {
        FPending.erase(pending);
        return;
    }
    auto isIt = [&](const Known& k) { return k.Component == component; };
    if (std::none_of(FKnown.begin(), FKnown.end(), isIt))
        return;
    // The entry is removed after the announcement so that ClassNameOf still answers inside the
    // callback. The erase searches afresh because the callback may have changed the list.
    Announce(component, opRemove); // still named meanwhile
    FKnown.erase(std::remove_if(FKnown.begin(), FKnown.end(), isIt), FKnown.end());
}

void TComponentWatch::QueueTrack()
{
    // One queued call serves all the components that join before it runs. Without an application
    // object there is no loop to queue on, and announcements wait for a direct call of Track.
    if (FTrackQueued || !QCoreApplication::instance())
        return;
    FTrackQueued = true;
    std::weak_ptr<TComponentWatch*> alive = FAlive;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [alive] {
            // The flag is cleared before Track runs, so that a component joining during the
            // announcements can queue a new call.
            if (auto self = alive.lock()) {
                (*self)->FTrackQueued = false;
                (*self)->Track();
            }
        },
        Qt::QueuedConnection);
}

void TComponentWatch::Track()
{
    // An announcement may free components or make new ones; each is taken off the list first.
    while (!FPending.empty()) {
        // Order matters here: the component leaves the pending list and enters the known list
        // before its announcement. The callback can then ask for its class name, and if it frees
        // the component, Notification finds it as known and announces the removal.
        TComponent* c = FPending.front();
        FPending.erase(FPending.begin());
        FKnown.push_back(Known{c, ComponentClassName(c)});
        if (FreeOnClose)
            if (auto* window = dynamic_cast<QWidget*>(c); window && window->isWindow()) {
                // One filter object serves all windows of this watch and is made when the first
                // one needs it. It can be installed now, not at insertion, because the cast to
                // QWidget needs a finished object.
                if (!FCloseFilter)
                    FCloseFilter = std::make_unique<TCloseFreesWindow>();
                window->installEventFilter(FCloseFilter.get());
            }
        Announce(c, opInsert);
    }
}

void TComponentWatch::Announce(TComponent* component, TOperation operation)
{
    if (OnNotification)
        OnNotification(component, operation);
}

// Moves by detaching and re-adding, given that a component which joins goes to the end of the
// list. With A B C D, moving D to 1 detaches D, then the tail B C, and adds D, B, C again, giving
// A D B C. The position counts in the list without the moved component; one past the end puts it
// last.
bool TComponentWatch::MoveComponent(TComponent* component, int position)
{
    if (!component || position < 0 || component->Owner() != this)
        return false;
    // Silences ValidateInsert and Notification while components leave and rejoin; otherwise each
    // step would be announced and could be refused at the limit.
    FMoving = true;
    component->SetOwner(nullptr);
    std::vector<TComponent*> tail;
    for (int i = position; i < ComponentCount(); ++i)
        tail.push_back(Components(i));
    for (TComponent* c : tail)
        c->SetOwner(nullptr);
    component->SetOwner(this);
    for (TComponent* c : tail)
        c->SetOwner(this);
    FMoving = false;
    return true;
}

// Keeps the text as a Qt property on the form itself, so it goes away with the form and needs no
// table here. A component that is not a QObject is left as it is.
void SetFormHelpFile(TComponent* form, const std::string& text)
{
    if (auto* object = dynamic_cast<QObject*>(form))
        object->setProperty("HelpFile", QString::fromStdString(text));
}

std::string FormHelpFile(const TComponent* form)
{
    // A form on which the property was not set gives an invalid QVariant, which converts to an
    // empty string.
    if (auto* object = dynamic_cast<const QObject*>(form))
        return object->property("HelpFile").toString().toStdString();
    return std::string();
}

// ---- frames ----

bool IsOpenFrame(const TFrameServices& frames, const TComponent* component)
{
    if (!component)
        return false;
    // The cast to TComponent makes both sides point to the same base part, which matters where a
    // form has several base classes.
    for (int i = 0; i < frames.FrameCount(); ++i)
        if (static_cast<const TComponent*>(frames.Frame(i)) == component)
            return true;
    return false;
}

// Tries the component, then its owner, then its parent widget, and goes no further up than that
// one level. An absent owner or parent is harmless, since IsOpenFrame answers false for null.
TForm* FrameOfComponent(const TFrameServices& frames, TComponent* component)
{
    if (!component)
        return nullptr;
    if (IsOpenFrame(frames, component))
        return dynamic_cast<TForm*>(component);
    if (IsOpenFrame(frames, component->Owner()))
        return dynamic_cast<TForm*>(component->Owner());
    if (auto* widget = dynamic_cast<QWidget*>(component))
        if (auto* parent = dynamic_cast<TForm*>(widget->parentWidget()))
            if (IsOpenFrame(frames, parent))
                return parent;
    return nullptr;
}

// ---- the runner ----

namespace {

void TopMostBox(const std::string& text, const std::string& caption, UINT flags = MB_OK)
{
    ::MessageBox(0, text.c_str(), caption.c_str(), flags | MB_TOPMOST);
}

bool IsLibraryExtension(const std::string& ext)
{
    return SameText(ext, ".dll") || SameText(ext, ".so");
}

} // namespace

TLaunchRunner::TLaunchRunner(TControllerServices& controller, TFrameServices& frames, THostNotices& notices)
    : FController(controller), FFrames(frames), FNotices(notices), FLoader(controller.RootFolder())
{
    // The holder is a watch without callbacks, so it admits the pop-up owner unasked. Destroying
    // the holder frees the pop-up owner and the windows under it.
    FPopupHolder = std::make_unique<TComponentWatch>();
    FPopupOwner = new TComponentWatch(FPopupHolder.get());
    FPopupOwner->FreeOnClose = true;
    FPopupOwner->OnValidateInsert = [this](TComponentWatch* w, TComponent* c, std::string& m, bool& a) {
        ValidatePopupInsert(w, c, m, a);
    };
    FPopupOwner->OnNotification = [this](TComponent* c, TOperation op) { OnPopupNotification(c, op); };
}

TLaunchRunner::~TLaunchRunner()
{
    // Pop-up windows go before the libraries whose code they run.
    FPopupOwner->OnNotification = nullptr;
    // Both callbacks capture this runner. They are cleared first so that the windows freed next do
    // not post notices through a runner that is being torn down.
    FPopupOwner->OnValidateInsert = nullptr;
    FPopupHolder.reset();
    FLibraries.clear();
}

TCustomLibInfo* TLaunchRunner::MenuLibrary(int index) const
{
    if (index < 0 || index >= MenuLibraryCount())
        return nullptr;
    return FLibraries[static_cast<std::size_t>(index)].get();
}

// Gives the entry already loaded under this name, or loads and keeps a new one. Names are compared
// exactly as written, letter case included. Entries stay until the runner is destroyed, and each
// is held by its own pointer, so a returned pointer stays good when the list grows.
TCustomLibInfo* TLaunchRunner::FindMenuLibrary(const std::string& name)
{
    for (const auto& entry : FLibraries)
        if (!name.empty() && entry->FileName == name)
            return entry.get();
    // A library named by a launch list must lie under the root folder; what cannot be had is
    // reported to the user.
    THostLibrary library = FLoader.LoadReported(name);
    if (!library || !FLoader.RequireEntry(name, library, "Execute"))
        return nullptr; // the library is freed on the way out
    auto entry = std::make_unique<TCustomLibInfo>(std::move(library));
    entry->FileName = name;
    FLibraries.push_back(std::move(entry));
    // Taken from the list because the local pointer was emptied by the move.
    TCustomLibInfo* added = FLibraries.back().get();
    // An optional entry point, called once per entry because later requests are answered from the
    // list.
    if (added->Functions.Initialize)
        added->Functions.Initialize(Application);
    return added;
}

// Joins the lines into two texts of pieces ending in "&": keys that IsLaunchKey accepts go to
// launch, the rest to data. All three outputs are emptied first, so a null list gives empty texts.
void TLaunchRunner::SplitLaunchList(const TStrings* lines, std::string& data, std::string& launch,
                                    std::string& productPiece)
{
    data.clear();
    launch.clear();
    productPiece.clear();
    if (!lines)
        return;
    for (int i = 0; i < lines->Count(); ++i) {
        const std::string line = lines->Strings(i);
        const std::string name = lines->Names(i);
        std::string value = line.find('=') == std::string::npos ? std::string() : lines->ValueFromIndex(i);
        std::string piece;
        // A leading "$" is dropped from the value: "X=$5" becomes "X=5&". With nothing behind it,
        // as in "X=$", the whole line is left out, whereas "X=" stays as "X=&".
        if (!value.empty() && value[0] == '$') {
            value.erase(0, 1);
            if (value.empty())
                continue;
            piece = name + "=" + value + "&";
        } else {
            piece = line + "&";
        }
        if (IsLaunchKey(name))
            launch += piece;
        else
            data += piece;
        // A copy only: the piece is in data or launch as well. It keeps its key and "&", as in
        // "CL_PRODUCTID=7&", and the last such line wins.
        if (SameText(name, "CL_PRODUCTID"))
            productPiece = piece;
    }
}

// Runs the file a launch list names. True means that the program started or that Execute returned,
// even when Execute gave no form.
bool TLaunchRunner::RunLibrary(TComponent* owner, TStrings* lines)
{
    if (!lines)
        return false;
    const std::string source = GetFileParam(lines, "");
    const std::string ext = ExtractFileExt(source);
    if (SameText(ext, ".exe")) {
        return RunProgram(source, GetExeParam(lines, ""));
    }
    if (!IsLibraryExtension(ext)) {
        const std::string text = "FileExt Name does'nt match.\nFileName : " + source;
        ::MessageBox(FController.ControllerHandle(), text.c_str(), Application->Title().c_str(), MB_OK);
        return false;
    }
    TCustomLibInfo* entry = FindMenuLibrary(source);
    // FindMenuLibrary has already told the user about a library it could not load, so no second
    // box is shown.
    if (!entry || !entry->Functions.Execute)
        return false;
    std::string data, launch, product;
    SplitLaunchList(lines, data, launch, product);
    // A window the pop-up owner refuses ends its construction, and so Execute, with EAbort.
    TForm* form = entry->Functions.Execute(FPopupOwner, owner, data.c_str(), launch.c_str());
    // Announces the new window now instead of at the next turn of the event loop, so its notice is
    // posted before this call returns. If Execute throws, this is skipped and the queued Track
    // does the work.
    FPopupOwner->Track();
    if (!form)
        return true;
    SetFormHelpFile(form, product);
    // Holds the class of the form opened last from this library; a later run overwrites it.
    entry->ClassName = ComponentClassName(form);
    return true;
}

// Walks the text once, gathering one argument at a time. For example, a "b c" d gives three
// arguments: a, then b c, then d.
std::vector<std::string> TLaunchRunner::SplitCommandLine(const std::string& text)
{
    std::vector<std::string> args;
    std::string current;
    bool inQuotes = false;
    bool haveArg = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if ((c == ' ' || c == '\t') && !inQuotes) {
            // A run of blanks ends one argument and adds no empty ones, because haveArg is false
            // after the first blank.
            if (haveArg)
                args.push_back(current);
            current.clear();
            haveArg = false;
            ++i;
            continue;
        }
        // Set even for a bare quote, so that "" yields an empty argument instead of vanishing.
        haveArg = true;
        if (c == '\\') {
            // Backslashes are special only in front of a quote. There each pair gives one
            // backslash, and an odd one left over makes the quote literal: three and a quote give
            // \" in the argument. Elsewhere they stand as they are, so C:\dir is unchanged.
            std::size_t k = 0;
            while (i + k < text.size() && text[i + k] == '\\')
                ++k;
            if (i + k < text.size() && text[i + k] == '"') {
                current.append(k / 2, '\\');
                if (k % 2 == 1) {
                    current += '"';
                    i += k + 1;
                } else {
                    // Stops on the quote itself, so the next round treats it as an opening or
                    // closing one.
                    i += k;
                }
            } else {
                current.append(k, '\\');
                i += k;
            }
            continue;
        }
        if (c == '"') {
            // Inside quotes a doubled quote is one literal quote and the quoting goes on: "a""b"
            // gives a"b.
            if (inQuotes && i + 1 < text.size() && text[i + 1] == '"') {
                current += '"';
                i += 2;
                continue;
            }
            inQuotes = !inQuotes;
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    // The last argument has no blank behind it to end it. A quote left open simply runs to the end
    // of the text.
    if (haveArg)
        args.push_back(current);
    return args;
}

// Finds the program inside its base folder and starts it detached, so the result tells whether it
// started, not how it ended. Any failure, from a path outside the folder to a missing file, ends
// in the same message box.
bool TLaunchRunner::RunProgram(const std::string& source, const std::string& parameters)
{
    const std::string root = FController.RootFolder();
    std::string folder;
    std::string rest = source;
    if (!source.empty() && source[0] == '%') {
        const std::size_t slash = source.find_first_of("\\/");
        // With "%CSIDL_APPDATA%\tools\x.exe" the delimiter is at 15, so 14 characters are taken
        // from position 1, "CSIDL_APPDATA%". The closing percent sign is then dropped, and rest
        // becomes "tools\x.exe".
        std::string name = source.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        if (!name.empty() && name.back() == '%')
            name.pop_back();
        folder = TFolderPath::GetFolderByName(name);
        rest = slash == std::string::npos ? std::string() : source.substr(slash + 1);
    }
    // The program must lie inside its folder: the special folder, else the root folder.
    const std::string base = folder.empty() ? root : folder;
    std::optional<std::string> file = FileInsideFolder(base, rest);
    if (file) {
        *file = plat::ResolvePath(*file);
        // Programs here carry no ".exe": the same name without it stands in.
        if (!FileExists(*file) && SameText(ExtractFileExt(*file), ".exe"))
            *file = plat::ResolvePath(ChangeFileExt(*file, ""));
    }
    bool started = false;
    if (file && FileExists(*file)) {
        QStringList arguments;
        for (const std::string& a : SplitCommandLine(parameters))
            arguments << QString::fromStdString(a);
        // A program from a special folder starts in that folder itself, not in the subfolder it
        // lies in; one from the root folder starts where its file is.
        const std::string workFolder = folder.empty() ? ExtractFileDir(*file) : folder;
        // An argument vector, never a shell: the parameters reach the program as they stand.
        started = QProcess::startDetached(QString::fromStdString(*file), arguments, QString::fromStdString(workFolder));
    }
    if (!started)
        TopMostBox("ShellExecute fail.\nFile : " + (file ? *file : base + "/" + rest), Application->Title());
    return started;
}

// The result tells whether the number is known, not whether the action succeeded; RunMenuCommand
// shows its box on false.
bool TLaunchRunner::RunFunction(TComponent* owner, int id, TStrings* lines)
{
    switch (id) {
    // Does nothing but counts as handled, so a menu item with this number raises no message.
    case 0:
        return true;
    case 1:
        FController.ShowSpeedDialog();
        return true;
    case CloseApplicationFuncCode:
        CloseApplication(lines);
        return true;
    case 3:
        OpenFrameFunction(lines);
        return true;
    case 4:
        SwitchViewFunction(owner, lines);
        return true;
    default:
        return false;
    }
}

void TLaunchRunner::CloseApplication(TStrings* lines)
{
    if (FClosing)
        return;
    FClosing = true;
    // Lets waiting messages through, which can bring the same command in again; FClosing turns
    // that nested call away.
    Application->ProcessMessages();
    const LPARAM noConfirm = lines && lines->Values("NoConfirm") == "1" ? 1 : 0;
    ::PostMessage(FController.ControllerHandle(), WM_CLOSE, 0, noConfirm);
    // Cleared once posted: a close the user declines must not disable the function for good.
    FClosing = false;
}

void TLaunchRunner::OpenFrameFunction(TStrings* lines)
{
    // Frames are not opened before the symbols are there; the user is told instead.
    if (!FController.SymbolsReady()) {
        TopMostBox(LangText(NoSymbolsText), Application->Title());
        return;
    }
    const std::string viewSet = lines ? lines->Values("MULTIVIEW_NAME") : std::string();
    const std::string target = lines ? lines->Values("CL_NAME") : std::string();
    // A missing or non-numeric value reads as 0, which means reusing an open frame.
    const bool newWindow = lines && StrToIntDef(lines->Values("CL_NEWWINDOW"), 0) != 0;
    // Stays null when a new window is asked for or no frame shows this view set; otherwise it is
    // the first match in frame order.
    TForm* existing = nullptr;
    if (!newWindow)
        for (int i = 0; i < FFrames.FrameCount() && !existing; ++i)
            if (FFrames.ViewSetName(FFrames.Frame(i)) == viewSet)
                existing = FFrames.Frame(i);
    FFrames.OpenFrame(viewSet, target, existing);
}

void TLaunchRunner::SwitchViewFunction(TComponent* owner, TStrings* lines)
{
    if (!lines)
        return;
    TForm* frame = FrameOfComponent(FFrames, owner);
    if (!frame)
        return;
    FFrames.SwitchView(frame, lines->Values("VIEWITEM_NAME"));
    // Sent after the switch and with the item the frame now reports, which need not be the one
    // asked for.
    FNotices.NotifyViewChanged(frame, FFrames.CurrentViewItem(frame));
}

void TLaunchRunner::RunMenuCommand(TComponent* owner, const TItemData* record)
{
    if (!record)
        return;
    // Must come before RunFunction, which has no case for this code and would have it reported as
    // unknown.
    if (record->FuncCode == RunLibraryFuncCode) {
        RunLibrary(owner, record->Params.get());
        return;
    }
    if (RunFunction(owner, record->FuncCode, record->Params.get()))
        return;
    const std::string text =
        FillText(LangText(UnknownFunctionText), {record->ItemName, std::to_string(record->FuncCode)});
    TopMostBox(text, Application->Title() + " - " + record->ItemName);
}

// Applies the limit to a newcomer that is not counted yet. With a limit of 3, a count of 2 lets it
// in as the third, and a count of 3 is full. Then either the oldest window gives way or the
// newcomer is refused with a message.
void TLaunchRunner::ValidatePopupInsert(TComponentWatch* watch, TComponent* component, std::string& message,
                                        bool& allow)
{
    const int limit = FController.SuperiorLimit();
    // A limit below 1 means no limit; allow keeps the true it came in with.
    if (limit < 1)
        return;
    const int count = watch->CountBeforeInsert();
    allow = count < limit;
    if (allow)
        return;
    if (FController.ClosePopupWindow()) {
        allow = true;
        // Frees just the first component in the list, enough to make room for one newcomer. The
        // loop must end there because freeing changes the list it walks.
        for (int i = 0; i < watch->ComponentCount(); ++i) {
            TComponent* oldest = watch->Components(i);
            if (oldest != component) {
                oldest->Free();
                break;
            }
        }
        return;
    }
    message = FillText(LangText(PopupLimitText), {std::to_string(count)});
    if (message.empty())
        return; // without the language text the watch's own message stands in
    // The box lets messages run while it is open, so another window may be refused meanwhile. That
    // one gets no second box, and as its message is filled in, the watch stays silent too.
    if (!FLimitShown) {
        FLimitShown = true;
        TopMostBox(message, Application->Title(), MB_OK | MB_TASKMODAL);
        FLimitShown = false;
    }
}

// Traces the event and passes it on to the controller window. The message is posted, so a removed
// component may be gone by the time it is read; the pointer can then serve to identify it but not
// to reach it.
void TLaunchRunner::OnPopupNotification(TComponent* component, TOperation operation)
{
    char op[16];
    std::snprintf(op, sizeof op, "%08X", static_cast<unsigned>(operation));
    // Found for joining and leaving alike, since the watch keeps its entry for the length of the
    // announcement.
    const std::string className = FPopupOwner->ClassNameOf(component);
    HostTrace("<DeskHost><CompNotice><" + className + "><Operation=" + op + ">");
    ::PostMessage(FController.ControllerHandle(), HM_POPUPNOTICE, reinterpret_cast<WPARAM>(component),
                  static_cast<LPARAM>(operation));
}
