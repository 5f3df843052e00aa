/*
 * Carries quit signals out of the signal handler into the event loop. The handler writes a byte
 * into a pipe, the notifier wakes the loop, and Drain empties the pipe and runs the callback.
 */
#include "platform/qt/QuitSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kCount = sizeof kSignals / sizeof kSignals[0];

// Read end, write end. Written only by the handler, read only by the loop.
int sPipe[2] = {-1, -1};
struct sigaction sPrevious[kCount];
QSocketNotifier* sNotifier = nullptr;
std::function<void()> sOnSignal;

extern "C" void OnQuitSignal(int number)
{
    // Only async-signal-safe calls here.
    const int saved = errno;
    const char byte = char(number);
    ssize_t ignored = write(sPipe[1], &byte, 1);
    (void)ignored;
    // The write may change errno, which the interrupted code may be about to read.
    errno = saved;
}

void Drain()
{
    char bytes[64];
    bool any = false;
    // The pipe does not block, so read fails once it is empty and the loop ends.
    while (read(sPipe[0], bytes, sizeof bytes) > 0)
        any = true;
    if (any && sOnSignal)
        sOnSignal();
}

} // namespace

namespace QuitSignals {

void Install(std::function<void()> onSignal)
{
    sOnSignal = std::move(onSignal);
    if (sNotifier != nullptr)
        return;
    // Made before the handlers are installed, so they have a pipe to write to; without blocking, a
    // full pipe cannot hang them.
    if (pipe2(sPipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return; // no hand-over: signals keep their default action
    sNotifier = new QSocketNotifier(sPipe[0], QSocketNotifier::Read);
    QObject::connect(sNotifier, &QSocketNotifier::activated, sNotifier, [] { Drain(); });
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < kCount; i++)
        sigaction(kSignals[i], &action, &sPrevious[i]);
}

void Uninstall()
{
    if (sNotifier == nullptr)
        return;
    // Handlers go back before the pipe closes, or a late signal could write to a closed or reused
    // descriptor.
    for (int i = 0; i < kCount; i++)
        sigaction(kSignals[i], &sPrevious[i], nullptr);
    delete sNotifier;
    sNotifier = nullptr;
    close(sPipe[0]);
    close(sPipe[1]);
    sPipe[0] = sPipe[1] = -1;
    sOnSignal = nullptr;
}

} // namespace QuitSignals
