/*
 * Opens an address or a folder with the system's own program after checking it. On Linux and BSD
 * both kinds go to xdg-open through a double fork; elsewhere JUCE launches them.
 */
#include "ui/shared/SystemOpen.h"

#if JUCE_LINUX || JUCE_BSD
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace halvern
{
namespace
{
#if JUCE_LINUX || JUCE_BSD
// The first match in PATH order wins. Relative entries are skipped, so the result does not depend
// on the host's working directory; no match gives an empty File.
juce::File findOnPath(const juce::String& program)
{
    juce::StringArray folders;
    folders.addTokens(juce::SystemStats::getEnvironmentVariable("PATH", "/usr/bin:/bin"), ":", {});
    for (const auto& folder : folders)
        if (juce::File::isAbsolutePath(folder))
            if (const auto candidate = juce::File(folder).getChildFile(program); candidate.existsAsFile())
                return candidate;
    return {};
}

// xdg-open with the target as its one argument, in a grandchild that init adopts, so that no
// zombie stays behind and the host never waits for the browser.
bool openDetached(const juce::String& target)
{
    const auto opener = findOnPath("xdg-open");
    if (opener == juce::File())
        return false;
    // The strings are built before the fork, because the child of a multithreaded host should not
    // allocate memory.
    const std::string program = opener.getFullPathName().toStdString();
    const std::string argument = target.toStdString();
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};

    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        setsid();
        const pid_t grandchild = fork();
        if (grandchild == 0)
        {
            execv(argv[0], argv);
            _exit(127);
        }
        // Reports only whether the second fork worked. _exit skips the host's exit handlers, which
        // must not run in the copy.
        _exit(grandchild > 0 ? 0 : 1);
    }
    int status = 0;
    // A signal can interrupt the wait, which is then repeated.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif

bool isPlainHttpsAddress(const juce::String& address)
{
    static const juce::String urlCharacters{"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                            "-._~:/?#[]@!&'()*+,;=%"};
    return address.startsWith("https://") && address.length() > 8 && address.containsOnly(urlCharacters);
}
} // namespace

bool openInBrowser(const juce::String& address)
{
    if (!isPlainHttpsAddress(address))
        return false;
#if JUCE_LINUX || JUCE_BSD
    return openDetached(address);
#else
    return juce::URL(address).launchInDefaultBrowser();
#endif
}

bool openInFileBrowser(const juce::File& folder)
{
    // Without this check, a path to a file would be opened as a document.
    if (!folder.isDirectory())
        return false;
#if JUCE_LINUX || JUCE_BSD
    return openDetached(folder.getFullPathName());
#else
    return folder.startAsProcess();
#endif
}

} // namespace halvern
