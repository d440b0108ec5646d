// SIGTERM and SIGINT, as a desktop session's log-out and a terminal send them. The handler does
// only what a signal handler may: it writes the signal's number into a socket pair. The event loop
// reads it there and hands it to the program on the GUI thread, which then runs its orderly close.
// A signal always ends the program: a second one ends it at once, and a close that has not ended
// CloseSeconds after the first is cut short (exit code 128 + the signal's number).
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

class TSignalHandOff {
public:
    static constexpr unsigned CloseSeconds = 20;

    // Catches SIGTERM and SIGINT from now on; a signal that arrives before Listen waits in the
    // pair. One object per process.
    TSignalHandOff();
    // Puts the default handlers back.
    ~TSignalHandOff();
    TSignalHandOff(const TSignalHandOff&) = delete;
    TSignalHandOff& operator=(const TSignalHandOff&) = delete;

    // False when the handlers could not be installed (the signals then end the program as before).
    bool Installed() const;
    // Hands every signal received (also those that came before) to onSignal on the GUI thread.
    // Needs the application object.
    void Listen(std::function<void(int signo)> onSignal);

private:
    void Drain();

    std::unique_ptr<QSocketNotifier> FNotifier;
    std::function<void(int)> FOnSignal;
};
