// Auto-run items of System/AutoRun.ini: companion programs (started as processes with an
// argument vector, never through a shell) and companion libraries (loaded into the host and
// asked for their window through Execute), each started in its start phase and stopped in its
// stop phase.
#pragma once

#include "common/contracts/plugincontract.h"
#include "host/catalogue/libraryloader.h"
#include "platform/core/wintypes.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TStringList;

class TRunLib {
public:
    enum TKind : int { rkNone = 0, rkProcess = 1, rkLibrary = 2 };

    TRunLib();
    ~TRunLib();
    TRunLib(const TRunLib&) = delete;
    TRunLib& operator=(const TRunLib&) = delete;

    void Start();
    void Load();
    void Stop();
    void Unload();

    // The two texts handed to a started item: every parameter line followed by "&", launch
    // keys into the launch text, all others into the data text.
    void SplitParameters(std::string& data, std::string& launch) const;

    int Kind = rkNone;
    std::string Folder;
    std::string Name;
    std::string Section;
    std::string File; // empty when the list named a file outside the root folder
    std::uint8_t StartPhase = 0;
    std::uint8_t StopPhase = 0;
    std::unique_ptr<TStringList> Parameters;
    DWORD ProcessId = 0;
    HWND Window = 0;
    int ProcessHandle = -1; // a process descriptor (pidfd) of the started program
    HMODULE Module = 0;
    // A library item's entry points (Initialize, Execute and Terminate are the ones it uses).
    TLibFunctions Functions;
    TForm* Form = nullptr;

private:
    void StartProgram(const std::string& data);
    void ForgetProcess();

    bool FHoldsProcess = false; // this item started the process (the Windows process handle)
    THostLibrary FLibrary;
};

class TAutoRun {
public:
    explicit TAutoRun(const std::string& folder);
    ~TAutoRun();
    TAutoRun(const TAutoRun&) = delete;
    TAutoRun& operator=(const TAutoRun&) = delete;

    void SetFolder(const std::string& folder);
    void LoadItems();
    void RunPhase(std::uint8_t phase);
    // Starts the phase's items in list order from the index `from` on. After each start `pause`,
    // when given, is asked whether the rest should wait (a window just showed and should paint
    // first); the answer true returns the index to go on from, and Count() means the phase is done.
    int RunPhaseFrom(std::uint8_t phase, int from, const std::function<bool()>& pause = {});
    // Phase 0 stops every item whatever its stop phase.
    // failed hears of what an item threw as it stopped (the other items stop all the same).
    void StopPhase(std::uint8_t phase, const std::function<void(TRunLib*, const std::exception&)>& failed = {});
    TRunLib* FindItem(const std::string& name) const;
    // Binds an announced main window to the program item of its process.
    bool AttachWindow(HWND window);
    // The same for a window whose process is known.
    bool AttachWindowOfProcess(HWND window, DWORD processId);

    int Count() const { return static_cast<int>(FItems.size()); }
    TRunLib* Items(int index) const { return FItems[static_cast<std::size_t>(index)].get(); }

    std::function<void(TRunLib* item, std::uint8_t phase)> OnStartItem;

private:
    std::vector<std::unique_ptr<TRunLib>> FItems;
    std::string FFolder;
};

// The program file a process runs (its /proc entry); empty when it cannot be read.
std::string ProcessModuleFileName(DWORD processId);
