// Every test program ends at once when it crashes, its stack printed: a test program that crashed
// would otherwise be left to Qt Test's own crash handler, which formats its message and asks for a
// stack dump inside the signal handler, and hangs where the crash left the heap's lock taken. The
// handler here only writes what it has and ends the program with the signal it got, which the test
// run reports as a crash. Linked into every test program (tests/CMakeLists.txt), which is run with
// -nocrashhandler so that Qt Test leaves the signals to it. A sanitizer build keeps the sanitizer's
// own report.

#include <QTest>

#include <csignal>
#include <cstring>

#include <execinfo.h>
#include <unistd.h>

namespace {

void crashReportWrite(const char *text)
{
    if (text) {
        // A failed write has nowhere else to go.
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
    }
}

extern "C" void crashReportOnSignal(int signal)
{
    crashReportWrite("\nCRASHED: ");
    crashReportWrite(strsignal(signal));
    crashReportWrite(" in ");
    crashReportWrite(QTest::currentTestFunction() ? QTest::currentTestFunction() : "no test function");
    if (const char *tag = QTest::currentDataTag()) {
        crashReportWrite(":");
        crashReportWrite(tag);
    }
    crashReportWrite("\nStack:\n");
    void *frames[64];
    const int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    // Ends with the signal itself: the default action, as though no handler had been there.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

bool crashReportInstall()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    // The first backtrace loads the unwinder, which must not happen inside the handler.
    void *frame = nullptr;
    backtrace(&frame, 1);
    struct sigaction action = {};
    action.sa_handler = crashReportOnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        sigaction(signal, &action, nullptr);
    return true;
#endif
}

[[maybe_unused]] const bool crashReportInstalled = crashReportInstall();

} // namespace
