#include "corvel-render/ConsolePlatform.h"

#include <csignal>
#include <cstdlib>

#if JUCE_WINDOWS
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace rasmet::render
{
namespace
{
std::atomic<bool>* interruptFlag = nullptr;

extern "C" void onInterruptSignal(int);
extern "C" void onInterruptSignal(int)
{
    if (interruptFlag != nullptr)
        interruptFlag->store(true);
}
} // namespace

bool isTerminal(std::FILE* stream)
{
#if JUCE_WINDOWS
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

bool setEnvironmentVariable(const char* name, const char* value)
{
#if JUCE_WINDOWS
    return _putenv_s(name, value) == 0;
#else
    return setenv(name, value, 1) == 0;
#endif
}

void raiseOnInterrupt(std::atomic<bool>& flag)
{
    interruptFlag = &flag;
#if JUCE_WINDOWS
    // Windows resets the handler before calling it, so a second Ctrl+C kills.
    std::signal(SIGINT, onInterruptSignal);
    std::signal(SIGTERM, onInterruptSignal);
#else
    struct sigaction action
    {
    };
    action.sa_handler = onInterruptSignal;
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
#endif
}

int currentProcessId()
{
#if JUCE_WINDOWS
    return static_cast<int>(GetCurrentProcessId());
#else
    return static_cast<int>(getpid());
#endif
}

bool processIsRunning(int processId)
{
#if JUCE_WINDOWS
    const auto process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(processId));
    if (process == nullptr)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
#else
    return processId > 0 && (kill(processId, 0) == 0 || errno == EPERM);
#endif
}

bool syncFileToDisk(const juce::File& file)
{
#if JUCE_WINDOWS
    const auto handle = CreateFileW(file.getFullPathName().toWideCharPointer(), GENERIC_WRITE,
                                    FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool synced = FlushFileBuffers(handle) != 0;
    CloseHandle(handle);
    return synced;
#else
    const int fd = open(file.getFullPathName().toRawUTF8(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    return close(fd) == 0 && synced;
#endif
}

bool replaceFileAtomically(const juce::File& from, const juce::File& to)
{
#if JUCE_WINDOWS
    return MoveFileExW(from.getFullPathName().toWideCharPointer(), to.getFullPathName().toWideCharPointer(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
#endif
}

} // namespace rasmet::render
