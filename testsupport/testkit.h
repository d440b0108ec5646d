// The test kit: a temporary application root, pumping until a condition holds, answering
// message boxes, capturing debug output and driving the clock. Tests never wait on the wall
// clock: they pump until something is true (with a generous deadline) or move a ManualClock.
#pragma once

#include "platform/core/clock.h"
#include "platform/core/debugoutput.h"
#include "platform/ui/messagebox.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace plat::test {

// Sets up the test program: unanswered message boxes get their default button (and a line on
// stderr) instead of blocking, and each test starts with an application that is not
// terminated. testmain.cpp calls it once.
void InitTestKit();
// Frees what the application object still owns while Qt runs (end of the test program).
void ShutdownTestKit();

// Runs Qt events and the calling thread's queued messages once.
void PumpEvents();
// Pumps until pred() holds; false when deadlineMs (wall clock) passes first. pred is looked at
// again after each pump and a short pause, however much a look costs.
bool PumpUntil(const std::function<bool()>& pred, int deadlineMs = 20000);

// A fresh application root in a temporary folder ("vantoro-root-<pid>-XXXXXX", ownfolders.h) with
// the numbered and named folders. It is the root (plat::SetAppRoot and VANTORO_APP_ROOT) for the
// fixture's lifetime and is removed afterwards, or after the program if it dies first.
class TempAppRoot {
public:
    TempAppRoot();
    ~TempAppRoot();
    TempAppRoot(const TempAppRoot&) = delete;
    TempAppRoot& operator=(const TempAppRoot&) = delete;

    // The root with a trailing "/".
    const std::string& Path() const { return path_; }
    // Writes a file under the root (folders made as needed); returns its full path.
    std::string Write(const std::string& relative, std::string_view content) const;
    // Reads a file under the root; empty when missing.
    std::string Read(const std::string& relative) const;
    // Copies a file or folder of the build's own application root into this one; one that is
    // missing or cannot be copied fails the test (with its path and the reason) and gives false.
    bool CopyFromBuildRoot(const std::string& relative) const;

private:
    std::string path_;
    std::string buildRoot_; // VANTORO_APP_ROOT before the fixture
    bool hadEnv_ = false;
};

// Answers every message box while it lives and records the boxes shown. An answer of
// kDefaultButton gives the box's default button; 0 lets the box really show (for tests of the
// box registry). Restores the previous answerer afterwards.
class MessageBoxRecorder {
public:
    static constexpr int kDefaultButton = -1;

    explicit MessageBoxRecorder(int answer = kDefaultButton);
    explicit MessageBoxRecorder(std::function<int(const plat::MessageBoxInfo&)> answer);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // Answers for the next boxes, in order, before the standing answer applies again.
    void AnswerNext(std::initializer_list<int> answers);

    const std::vector<plat::MessageBoxInfo>& Shown() const { return shown_; }
    int Count() const { return static_cast<int>(shown_.size()); }
    // The last box shown; an empty record when none was.
    plat::MessageBoxInfo Last() const;
    // True when a box whose text or caption contains fragment was shown.
    bool Saw(std::string_view fragment) const;
    void Clear() { shown_.clear(); }

private:
    int Answer(const plat::MessageBoxInfo& info);

    std::function<int(const plat::MessageBoxInfo&)> answer_;
    std::deque<int> next_;
    std::vector<plat::MessageBoxInfo> shown_;
    plat::MessageBoxAnswerer previous_;
};

// Captures OutputDebugString lines for its lifetime.
using DebugCapture = plat::DebugCapture;

// Installs a ManualClock for its lifetime. Advance moves time and then pumps, so timers that
// fell due have fired when it returns.
class DrivenClock {
public:
    explicit DrivenClock(std::int64_t startMs = 1000);
    ~DrivenClock();
    DrivenClock(const DrivenClock&) = delete;
    DrivenClock& operator=(const DrivenClock&) = delete;

    // Moves time by ms; with stepMs > 0 in steps of stepMs, pumping after each (so a periodic
    // timer fires once per interval instead of once for the whole span).
    void Advance(std::int64_t ms, std::int64_t stepMs = 0);
    std::int64_t NowMs() const { return clock_.NowMs(); }
    plat::ManualClock& Clock() { return clock_; }

private:
    plat::ManualClock clock_;
    plat::ScopedClock scope_;
};

// Writes a Python script (its text) into folder (a private temporary file when folder is
// empty), runs it with the arguments and answers its standard output; a script that fails fails
// the test. The script file goes again. RunPythonScript answers the output a line each.
std::string RunPythonText(const std::string& folder, std::string_view script,
                          const std::vector<std::string>& args = {});
std::vector<std::string> RunPythonScript(const std::string& folder, std::string_view script,
                                         const std::vector<std::string>& args);

} // namespace plat::test
