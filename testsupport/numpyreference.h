// The numpy/scipy reference of the option chain benchmarks (common/options/bench/
// optionchain_reference.py --serve) as a child process: ours and numpy's turns alternate within
// one run, so that a moment of a busy machine moves both alike. Header only.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace optionbench {

// optionchain_reference.py --serve as a child process: a number of seconds written a line, the
// options/s of a turn that long read back.
class NumpyReference {
public:
    NumpyReference(const std::string& python, const std::string& script)
    {
        int toChild[2], fromChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0)
            return;
        if (::pipe2(fromChild, O_CLOEXEC) != 0) {
            ::close(toChild[0]);
            ::close(toChild[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        std::string serve = "--serve";
        char* argv[] = {const_cast<char*>(python.c_str()), const_cast<char*>(script.c_str()), serve.data(), nullptr};
        if (posix_spawnp(&pid_, python.c_str(), &actions, nullptr, argv, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        requests_ = toChild[1];
        answers_ = ::fdopen(fromChild[0], "r");
    }
    NumpyReference(const NumpyReference&) = delete;
    NumpyReference& operator=(const NumpyReference&) = delete;
    ~NumpyReference()
    {
        if (requests_ >= 0)
            ::close(requests_); // the reference's input ends, and so does it
        if (answers_)
            std::fclose(answers_);
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
    }

    // Options/s of numpy's turn of at least the given time; 0 when the reference did not answer.
    double Turn(double seconds)
    {
        char line[64];
        if (pid_ <= 0 || !answers_ || ::dprintf(requests_, "%.4f\n", seconds) < 0 ||
            !std::fgets(line, sizeof line, answers_))
            return 0;
        return std::strtod(line, nullptr);
    }

private:
    pid_t pid_ = -1;
    int requests_ = -1;
    std::FILE* answers_ = nullptr;
};

} // namespace optionbench
