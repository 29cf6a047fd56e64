#pragma once

#include <functional>
#include <thread>

namespace db {

// SIGINT, SIGTERM and SIGHUP end the program cleanly instead of being lost. The embedded Firebird engine takes
// SIGINT and SIGTERM for itself and shuts every attachment down, so its shutdown is vetoed and each signal is
// turned into one byte on a pipe that the program watches (the GUI with a QSocketNotifier, the command line
// with a SignalWatcher thread).
class TerminationSignals {
public:
    // Installs the handlers (once; later calls do nothing) and returns the pipe's non-blocking read end.
    static int install();
    // Reads every byte waiting on the pipe; returns the last signal number read (0 when none: a signal passed on
    // by Firebird names no number).
    static int drain();
    // Whether a termination signal has arrived since install().
    static bool received();
};

// Calls onSignal (on a thread of its own) when a termination signal arrives while it lives.
class SignalWatcher {
public:
    explicit SignalWatcher(std::function<void()> onSignal);
    ~SignalWatcher();
    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

private:
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
};

} // namespace db
