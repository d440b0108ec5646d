/*
 * Starts and stops the programs and module libraries listed in AutoRun.ini. TAutoRun turns the
 * file's two lists into TRunLib items, each with a start phase and a stop phase, and runs those
 * that match the phase it is given. A TRunLib either launches a detached process or loads a
 * library and calls its bound functions. A window reported later is attached to its process item,
 * so that Stop can ask the window to close before falling back on a signal.
 */
#include "host/catalogue/autorun.h"

#include "host/base/hostparams.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/savefailure.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <algorithm>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace {

// A descriptor stays tied to this one process even if the system later gives its id to another.
// The result is -1 where the call is unavailable or fails.
int OpenProcessDescriptor(DWORD pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
#else
    return -1;
#endif
}

bool SignalProcess(int pidfd, DWORD pid, int signal)
{
#ifdef SYS_pidfd_send_signal
    if (pidfd >= 0)
        return ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0) == 0;
#endif
    // Id 0 is excluded because kill would then signal the host's whole process group.
    return pid != 0 && ::kill(static_cast<pid_t>(pid), signal) == 0;
}

// A program name written for Windows ("X.exe") runs the file without the extension here.
std::string ProgramFile(const std::string& file)
{
    if (file.empty() || FileExists(file))
        return file;
    if (SameText(ExtractFileExt(file), ".exe")) {
        const std::string bare = ChangeFileExt(file, "");
        if (FileExists(bare))
            return bare;
    }
    return file;
}

} // namespace

// Reads the executable's path from the /proc link; the result is empty for id 0 or when the link
// cannot be read, for example because the process has ended.
std::string ProcessModuleFileName(DWORD processId)
{
    if (processId == 0)
        return std::string();
    char path[4096];
    const std::string link = "/proc/" + std::to_string(processId) + "/exe";
    const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// ---- TRunLib -------------------------------------------------------------------------------

TRunLib::TRunLib() : Parameters(std::make_unique<TStringList>()) { }

// Stop must come before Unload, since ending the form calls a function inside the library.
TRunLib::~TRunLib()
{
    Parameters.reset();
    Stop();
    Unload();
}

// Sorts the parameter lines into launch keys and everything else, with "&" after each line, the
// last included: "A=1" and "B=2" become "A=1&B=2&".
void TRunLib::SplitParameters(std::string& data, std::string& launch) const
{
    data.clear();
    launch.clear();
    for (int i = 0; i < Parameters->Count(); ++i) {
        const std::string line = Parameters->Strings(i) + "&";
        if (IsLaunchKey(Parameters->Names(i)))
            launch += line;
        else
            data += line;
    }
}

void TRunLib::Start()
{
    if (File.empty())
        return;
    // A missing file makes Start return silently, before anything is launched or loaded.
    const bool exists = Kind == rkLibrary ? TLibraryLoader::Exists(File) : FileExists(ProgramFile(File));
    if (!exists)
        return;
    std::string data, launch;
    SplitParameters(data, launch);
    if (Kind == rkProcess) {
        StartProgram(data);
    } else if (Kind == rkLibrary) {
        Load();
        if (Functions.Execute)
            Form = Functions.Execute(Application, Application->MainForm(), data.c_str(), launch.c_str());
    }
}

void TRunLib::StartProgram(const std::string& data)
{
    QProcess process;
    process.setProgram(QString::fromStdString(ProgramFile(File)));
    // The data text is the program's one argument, passed as it stands: no shell ever sees it.
    if (!data.empty())
        process.setArguments({QString::fromStdString(data)});
    process.setWorkingDirectory(QString::fromStdString(Folder));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // How the program should show its window (0 hidden, 1 normal ...), as the Windows start-up
    // information would tell it.
    const int show = GetRunModeParam(Parameters.get(), 0);
    environment.insert("VANTORO_SHOWWINDOW", QString::number(show));
    process.setProcessEnvironment(environment);
    qint64 pid = 0;
    // On failure the item keeps whatever process it held before.
    if (!process.startDetached(&pid) || pid <= 0)
        return;
    // A second start keeps only the newer process.
    ForgetProcess();
    ProcessId = static_cast<DWORD>(pid);
    ProcessHandle = OpenProcessDescriptor(ProcessId);
    FHoldsProcess = true;
    // File takes the path the system reports, because Stop and AttachWindowOfProcess compare it
    // with that same kind of path.
    const std::string module = ProcessModuleFileName(ProcessId);
    if (!module.empty())
        File = module;
}

void TRunLib::Load()
{
    // An already loaded module is left alone, so a repeated Start neither reloads nor initialises
    // it again.
    if (Module || File.empty())
        return;
    // File was joined to the root folder when the list was read; the library it maps to must
    // lie there too.
    FLibrary = TLibraryLoader(Folder).LoadJoined(File);
    Module = FLibrary.Handle();
    if (!Module)
        return;
    // The functions are bound first, as Initialize is one of them; a library without it is still
    // usable.
    FLibrary.BindContract(Functions);
    if (Functions.Initialize)
        Functions.Initialize(Application);
}

void TRunLib::Stop()
{
    if (Kind == rkProcess) {
        // A known window is asked to close and then forgotten. If the process is still held, a
        // second Stop finds no window and sends SIGTERM instead.
        if (Window) {
            ::PostMessage(Window, WM_CLOSE, 0, 0);
            Window = 0;
        } else if (FHoldsProcess) {
            // Without a process descriptor the id is used only while it still runs our file.
            if (ProcessHandle >= 0 || ProcessModuleFileName(ProcessId) == File)
                SignalProcess(ProcessHandle, ProcessId, SIGTERM);
            ForgetProcess();
        }
    } else if (Kind == rkLibrary) {
        if (Functions.Terminate && Form) {
            // Forgotten first: a form whose end threw is not ended twice.
            TForm* form = std::exchange(Form, nullptr);
            Functions.Terminate(form);
        }
    }
}

// Gives up the descriptor without ending the process. ProcessId is kept, so a window of that
// process can still be matched.
void TRunLib::ForgetProcess()
{
    if (ProcessHandle >= 0)
        ::close(ProcessHandle);
    ProcessHandle = -1;
    FHoldsProcess = false;
}

void TRunLib::Unload()
{
    if (Kind == rkLibrary && Module) {
        FLibrary.Free();
        // The pointers lead into the freed library and must not outlive it.
        Functions = TLibFunctions{};
    }
    Module = 0;
    ForgetProcess();
    Form = nullptr;
}

// ---- TAutoRun ------------------------------------------------------------------------------

TAutoRun::TAutoRun(const std::string& folder)
{
    SetFolder(folder);
}

TAutoRun::~TAutoRun()
{
    FItems.clear();
}

void TAutoRun::SetFolder(const std::string& folder)
{
    if (folder == FFolder)
        return;
    FFolder = folder;
    LoadItems();
}

void TAutoRun::LoadItems()
{
    FItems.clear();
    if (FFolder.empty())
        return;
    TMemIniFile ini(IncludeTrailingPathDelimiter(FFolder) + "System/AutoRun.ini");
    const struct {
        const char* section;
        int kind;
    } lists[] = {{"Process", TRunLib::rkProcess}, {"Library", TRunLib::rkLibrary}};
    // Processes are added before libraries, and each list keeps its file order; the phases run in
    // this order too.
    for (const auto& list : lists) {
        TStringList lines;
        ini.ReadSectionValues(list.section, &lines);
        for (int i = 0; i < lines.Count(); ++i) {
            auto item = std::make_unique<TRunLib>();
            item->Kind = list.kind;
            item->Folder = FFolder;
            item->Section = list.section;
            item->Name = lines.Names(i);
            // A path from the list never leaves the root folder.
            item->File = FileInsideFolder(FFolder, lines.ValueFromIndex(i)).value_or(std::string());
            // The phases and parameters come from a section named after the item itself.
            item->StartPhase = static_cast<std::uint8_t>(ini.ReadInteger(item->Name, "CL_EXETIME", 0));
            item->StopPhase = static_cast<std::uint8_t>(ini.ReadInteger(item->Name, "CL_SHUTTIME", 0));
            ini.ReadSectionValues(item->Name, item->Parameters.get());
            FItems.push_back(std::move(item));
        }
    }
}

void TAutoRun::RunPhase(std::uint8_t phase)
{
    RunPhaseFrom(phase, 0);
}

// Starts the items of a phase from the given index on and returns where to continue. With three
// matching items and a pause that says true after the first, the result is 1, to be passed as from
// next time. Count() means the end of the list was reached.
int TAutoRun::RunPhaseFrom(std::uint8_t phase, int from, const std::function<bool()>& pause)
{
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < FItems.size(); ++i) {
        TRunLib* item = FItems[i].get();
        if (item->StartPhase != phase)
            continue;
        if (OnStartItem)
            OnStartItem(item, phase);
        item->Start();
        // pause is asked only after an item was started, not for those skipped.
        if (pause && pause())
            return static_cast<int>(i + 1);
    }
    return Count();
}

// Phase 0 stops every item whatever its own stop phase; any other value stops only the items that
// carry it.
void TAutoRun::StopPhase(std::uint8_t phase, const std::function<void(TRunLib*, const std::exception&)>& failed)
{
    for (const auto& item : FItems) {
        if (phase != 0 && item->StopPhase != phase)
            continue;
        // A module's save that fails as it goes is told as the host's own saves are; anything
        // else it throws stops no other item.
        try {
            plat::SaveOrReport(item->File, [&] { item->Stop(); });
        } catch (const std::exception& e) {
            if (failed)
                failed(item.get(), e);
        }
    }
}

TRunLib* TAutoRun::FindItem(const std::string& name) const
{
    for (const auto& item : FItems)
        if (item->Name == name)
            return item.get();
    return nullptr;
}

bool TAutoRun::AttachWindow(HWND window)
{
    if (!window)
        return false;
    // Handles live in this process: a window that exists belongs to it.
    const DWORD processId = ::IsWindow(window) ? static_cast<DWORD>(::getpid()) : 0;
    return AttachWindowOfProcess(window, processId);
}

// Looks for the process id first, then for an item whose File is the process's executable. The
// second search covers a program that runs under another id than the one recorded.
bool TAutoRun::AttachWindowOfProcess(HWND window, DWORD processId)
{
    if (!window || processId == 0)
        return false;
    for (const auto& item : FItems)
        if (item->Kind == TRunLib::rkProcess && item->ProcessId == processId) {
            item->Window = window;
            return true;
        }
    const std::string module = ProcessModuleFileName(processId);
    if (module.empty())
        return false;
    for (const auto& item : FItems)
        if (item->Kind == TRunLib::rkProcess && item->File == module) {
            // The item adopts the new id and window but opens no descriptor for it.
            item->ProcessId = processId;
            item->Window = window;
            return true;
        }
    return false;
}
