#include "db/TerminationSignals.hpp"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <firebird/Interface.h>
#include <ibase.h>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace db {
namespace {

int g_pipe[2] = {-1, -1};
std::atomic<bool> g_received{false};

void notify(unsigned char byte) {
    g_received.store(true);
    const int saved = errno;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

void onSignal(int number) {
    notify(static_cast<unsigned char>(number));
}

// Firebird asks before it shuts its attachments down; for a signal the answer is no: the program ends by itself.
int vetoShutdown(int reason, int, void*) {
    if (reason != fb_shutrsn_signal)
        return 0;
    notify(0);
    return 1;
}

} // namespace

int TerminationSignals::install() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        // Firebird installs its own handlers at the first attachment and passes each signal on to the handlers
        // installed before (these, when install() runs first); its shutdown on a signal is vetoed above, so that it
        // never shuts the attachments down under the thread that uses them.
        Firebird::fb_get_master_interface();
        ISC_STATUS_ARRAY status;
        fb_shutdown_callback(status, &vetoShutdown, fb_shut_confirmation, nullptr);
        struct sigaction action = {};
        action.sa_handler = &onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int number : {SIGINT, SIGTERM, SIGHUP})
            sigaction(number, &action, nullptr);
    });
    return g_pipe[0];
}

int TerminationSignals::drain() {
    int last = 0;
    unsigned char byte = 0;
    while (g_pipe[0] >= 0 && ::read(g_pipe[0], &byte, 1) == 1)
        last = byte ? byte : last;
    return last;
}

bool TerminationSignals::received() {
    return g_received.load();
}

SignalWatcher::SignalWatcher(std::function<void()> onSignal) {
    const int signalPipe = TerminationSignals::install();
    if (signalPipe < 0 || ::pipe2(m_wake, O_CLOEXEC) != 0)
        return;
    m_thread = std::thread([this, signalPipe, onSignal = std::move(onSignal)] {
        pollfd fds[2] = {{signalPipe, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        for (;;) {
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (fds[1].revents)
                return;
            if (fds[0].revents) {
                TerminationSignals::drain();
                onSignal();
            }
        }
    });
}

SignalWatcher::~SignalWatcher() {
    if (m_thread.joinable()) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &byte, 1);
        m_thread.join();
    }
    for (const int fd : m_wake)
        if (fd >= 0)
            ::close(fd);
}

} // namespace db
