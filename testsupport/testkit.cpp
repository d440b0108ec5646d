/*
 * Sets up and drives the surroundings a test runs in: message boxes answered without a user, event
 * loops pumped by hand, a temporary application root, a clock moved by the test, and Python helper
 * scripts. The application root, the VANTORO_APP_ROOT variable and the message box answerer are
 * process-wide, so the objects that replace them put something back in their destructors. Waiting
 * on real time goes through PumpUntil, while DrivenClock runs due work after each step of its own
 * clock.
 */
#include "testsupport/testkit.h"

#include "testsupport/ownfolders.h"

#include "platform/core/folders.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"

#include <QtCore/QCoreApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace plat::test {

namespace {

// Each test starts with an application that has not been told to end.
class ApplicationReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { Application->ClearTerminated(); }
};

} // namespace

void InitTestKit()
{
    // The fallback while no MessageBoxRecorder is alive: the box is reported on stderr and gets
    // its default button, so a test does not hang on it.
    plat::SetMessageBoxAnswerer([](const plat::MessageBoxInfo& info) {
        std::fprintf(stderr, "[testkit] unanswered message box \"%s\": \"%s\" -> default button\n",
                     info.caption.c_str(), info.text.c_str());
        return plat::MessageBoxDefaultButton(info.flags);
    });
    ::testing::UnitTest::GetInstance()->listeners().Append(new ApplicationReset);
}

void ShutdownTestKit()
{
    Application->Shutdown();
}

void PumpEvents()
{
    // Tests without a Qt application still get the platform's own messages pumped below.
    if (QCoreApplication::instance()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Objects released with deleteLater go now, as they would once control returns to the loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    plat::PumpMessages();
}

bool PumpUntil(const std::function<bool()>& pred, int deadlineMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(deadlineMs);
    for (;;) {
        // Tested before the deadline, so a condition that already holds succeeds even with a
        // deadline of 0. The deadline is looked at only between rounds: a slow handler or
        // predicate can overrun it.
        if (pred())
            return true;
        if (Clock::now() >= deadline)
            return false;
        PumpEvents();
        if (pred())
            return true;
        // What we wait for may come from another thread that posts nothing: look again shortly.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// --- TempAppRoot -----------------------------------------------------------------------------

TempAppRoot::TempAppRoot()
{
    // Kept for two uses: CopyFromBuildRoot reads from this folder, and the destructor puts the
    // variable back. It must be read before the setenv below replaces it.
    if (const char* env = std::getenv("VANTORO_APP_ROOT")) {
        hadEnv_ = true;
        buildRoot_ = env;
    }
    const std::string folder = MakeOwnFolder(fs::temp_directory_path().string(), "vantoro-root");
    if (folder.empty())
        throw std::runtime_error("cannot make a temporary application root");
    path_ = folder + "/";
    // Has to come before the AppFolder calls, which give the folders to create under the new root.
    // The environment variable is set to the same path, so child processes started from here
    // inherit it.
    plat::SetAppRoot(path_);
    setenv("VANTORO_APP_ROOT", path_.c_str(), 1);
    for (int n = plat::kFolderSystem; n <= plat::kFolderResource; ++n)
        fs::create_directories(plat::AppFolder(n));
    fs::create_directories(plat::AppFolder(plat::kFolderTemp));
    for (const char* named : {"Quote", "Order", "OrderInitialSetup"})
        fs::create_directories(path_ + named);
}

TempAppRoot::~TempAppRoot()
{
    if (hadEnv_)
        setenv("VANTORO_APP_ROOT", buildRoot_.c_str(), 1);
    else
        unsetenv("VANTORO_APP_ROOT");
    plat::SetAppRoot(std::string());
    RemoveOwnFolder(path_);
}

std::string TempAppRoot::Write(const std::string& relative, std::string_view content) const
{
    // The relative path may name folders that do not exist yet; they are made first. An existing
    // file is replaced, and the bytes are written unchanged, without newline translation.
    const fs::path file = fs::path(path_) / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return file.string();
}

std::string TempAppRoot::Read(const std::string& relative) const
{
    std::ifstream in(fs::path(path_) / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool TempAppRoot::CopyFromBuildRoot(const std::string& relative) const
{
    // A set-up that cannot have what it copies fails here, saying what and why, rather than
    // later in whatever missed it.
    if (buildRoot_.empty()) {
        ADD_FAILURE() << "cannot copy " << relative
                      << " from the build's application root: VANTORO_APP_ROOT was not set";
        return false;
    }
    const fs::path from = fs::path(buildRoot_) / relative;
    const fs::path to = fs::path(path_) / relative;
    std::error_code ec;
    // False both for a missing path and for a failed lookup; ec tells them apart in the message.
    if (!fs::exists(from, ec)) {
        ADD_FAILURE() << "cannot copy " << from.string() << ": "
                      << (ec ? ec.message() : std::string("it does not exist (not built?)"));
        return false;
    }
    fs::create_directories(to.parent_path(), ec);
    if (ec) {
        ADD_FAILURE() << "cannot make " << to.parent_path().string() << ": " << ec.message();
        return false;
    }
    // Takes a single file or a whole folder tree. Files already in the temporary root are
    // overwritten, while others there stay.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        ADD_FAILURE() << "cannot copy " << from.string() << " to " << to.string() << ": " << ec.message();
        return false;
    }
    return true;
}

// --- MessageBoxRecorder ----------------------------------------------------------------------

MessageBoxRecorder::MessageBoxRecorder(int answer)
    : MessageBoxRecorder(
          std::function<int(const plat::MessageBoxInfo&)>([answer](const plat::MessageBoxInfo&) { return answer; }))
{
}

MessageBoxRecorder::MessageBoxRecorder(std::function<int(const plat::MessageBoxInfo&)> answer)
    : answer_(std::move(answer))
{
    // The lambda holds this, so the recorder must stay at its address while installed. Nested
    // recorders have to end in reverse order, since each one restores the answerer it found.
    previous_ = plat::SetMessageBoxAnswerer([this](const plat::MessageBoxInfo& info) { return Answer(info); });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    plat::SetMessageBoxAnswerer(std::move(previous_));
}

void MessageBoxRecorder::AnswerNext(std::initializer_list<int> answers)
{
    // Appended, so answers queued by an earlier call are used up first.
    next_.insert(next_.end(), answers.begin(), answers.end());
}

int MessageBoxRecorder::Answer(const plat::MessageBoxInfo& info)
{
    // Recorded before the answer is chosen, so an answer function can already find this box
    // through Last.
    shown_.push_back(info);
    int answer = kDefaultButton;
    // Queued answers win over the answer function. After AnswerNext({a, b}), the first box gets a,
    // the second b, and the third goes to answer_.
    if (!next_.empty()) {
        answer = next_.front();
        next_.pop_front();
    } else if (answer_) {
        answer = answer_(info);
    }
    // kDefaultButton may come from the queue, from the function, or from neither being there; in
    // each case it is turned into the button that this box's flags name.
    return answer == kDefaultButton ? plat::MessageBoxDefaultButton(info.flags) : answer;
}

plat::MessageBoxInfo MessageBoxRecorder::Last() const
{
    // With no box shown yet, the result is a default-constructed info rather than an error.
    return shown_.empty() ? plat::MessageBoxInfo{} : shown_.back();
}

bool MessageBoxRecorder::Saw(std::string_view fragment) const
{
    for (const auto& box : shown_)
        if (box.text.find(fragment) != std::string::npos || box.caption.find(fragment) != std::string::npos)
            return true;
    return false;
}

// --- DrivenClock -----------------------------------------------------------------------------

DrivenClock::DrivenClock(std::int64_t startMs) : clock_(startMs), scope_(clock_) { }

DrivenClock::~DrivenClock() = default;

namespace {
// Runs what became due; a fired timer may post more, so go on until a round runs nothing.
void PumpDue()
{
    // The limit ends the loop even when every round posts new work, as a timer that keeps firing
    // at once would.
    for (int round = 0; round < 50; ++round) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (plat::PumpMessages() == 0)
            break;
    }
}
} // namespace

void DrivenClock::Advance(std::int64_t ms, std::int64_t stepMs)
{
    // A step of 0 or less, or one that covers the whole span, means a single jump with one pump at
    // the end. Timers due on the way then run with the clock already at its final time.
    if (stepMs <= 0 || stepMs >= ms) {
        clock_.Advance(ms);
        PumpDue();
        return;
    }
    for (std::int64_t done = 0; done < ms; done += stepMs) {
        // The last step is cut to what is left: 250 ms in steps of 100 advances by 100, 100 and
        // 50, pumping after each.
        clock_.Advance(std::min(stepMs, ms - done));
        PumpDue();
    }
}

std::string RunPythonText(const std::string& folder, std::string_view script, const std::vector<std::string>& args)
{
    // Joined without a separator, so a folder that is given must end in "/".
    std::string file = folder + "script.py";
    if (folder.empty()) {
        char name[] = "/tmp/vantoro_py_XXXXXX";
        // mkstemp creates the file, which reserves the name; the descriptor is not needed because
        // the script is written by name below.
        const int fd = ::mkstemp(name);
        if (fd < 0) {
            ADD_FAILURE() << "no temporary file for a Python script";
            return {};
        }
        ::close(fd);
        file = name;
    }
    // The unnamed stream is destroyed at the end of this statement, so the script is flushed and
    // closed before Python opens it.
    std::ofstream(file) << script;
    std::string command = "python3 '" + file + "'";
    for (const std::string& a : args)
        command += " '" + a + "'";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe) {
        char chunk[4096];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
            output.append(chunk, got);
        // Waits for Python to end. A non-zero status fails the test but does not stop it, and the
        // output read so far is still returned. Only standard output is captured.
        EXPECT_EQ(::pclose(pipe), 0) << command;
    } else {
        ADD_FAILURE() << "cannot start " << command;
    }
    std::filesystem::remove(file);
    return output;
}

std::vector<std::string> RunPythonScript(const std::string& folder, std::string_view script,
                                         const std::vector<std::string>& args)
{
    std::vector<std::string> lines;
    std::istringstream in(RunPythonText(folder, script, args));
    for (std::string line; std::getline(in, line);) {
        // Drops the carriage return of a CRLF ending: "a\r\nb\n" gives "a" and "b". Empty lines in
        // between are kept, and the final newline adds no extra one.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace plat::test
