#include "common/ModuleFile.h"

#if JUCE_WINDOWS
#include <windows.h>
#endif

namespace rasmet
{

juce::File ownModuleFile()
{
#if JUCE_WINDOWS
    // The module that holds this very function, whichever process loaded it and whatever instance
    // handle the framework was given.
    HMODULE module = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(&ownModuleFile), &module))
    {
        // Paths may exceed MAX_PATH where long paths are enabled: grow until the name fits.
        for (DWORD size = MAX_PATH; size <= 32768; size *= 2)
        {
            juce::HeapBlock<WCHAR> name(size + 1, true);
            const auto length = GetModuleFileNameW(module, name.get(), size);
            if (length == 0)
                break;
            if (length < size)
                return juce::File(juce::String(name.get(), length));
        }
    }
#endif
    return juce::File::getSpecialLocation(juce::File::currentExecutableFile);
}

} // namespace rasmet
