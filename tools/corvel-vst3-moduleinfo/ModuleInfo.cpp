// Loads a built VST3 module, asks its factory for its classes and writes moduleinfo.json into the
// bundle, so that hosts can list the plug-in without loading it.
#include "ModuleInfoJson.h"
#include "common/SafeFileWrite.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <iostream>

namespace
{
using namespace Steinberg;

// Writes the 16 bytes in memory order as 32 uppercase hex digits without separators.
juce::String hexOf(const TUID id)
{
    juce::String text;
    // Padding keeps two digits per byte: 0x0A becomes "0A", not "A", so the text keeps its fixed
    // length.
    for (int i = 0; i < 16; ++i)
        text << juce::String::toHexString(static_cast<juce::uint8>(id[i])).paddedLeft('0', 2).toUpperCase();
    return text;
}

juce::String textOf(const char* field, size_t size)
{
    // The length is bounded by the field size because a field filled to its end may carry no
    // terminating zero.
    return juce::String::fromUTF8(field, static_cast<int>(strnlen(field, size)));
}

// Works on real arrays only: for a pointer, sizeof would give the pointer's size and cut the text
// short.
#define CORVEL_FIELD(f) textOf(f, sizeof(f))

// The module's own initialisation, as a host calls it before asking for the factory.
bool enterModule(juce::DynamicLibrary& module)
{
#if JUCE_WINDOWS
    using Entry = bool (*)();
    auto entry = reinterpret_cast<Entry>(module.getFunction("InitDll"));
    // On Windows the entry function is optional, so a module without one counts as entered.
    return entry == nullptr || entry();
#else
    using Entry = bool (*)(void*);
    auto entry = reinterpret_cast<Entry>(module.getFunction("ModuleEntry"));
    // Here the entry function is required, and it receives the handle of the loaded library.
    return entry != nullptr && entry(module.getNativeHandle());
#endif
}

void exitModule(juce::DynamicLibrary& module)
{
#if JUCE_WINDOWS
    using Exit = bool (*)();
    // A missing exit function is skipped, and the result of an existing one is ignored.
    if (auto exit = reinterpret_cast<Exit>(module.getFunction("ExitDll")))
        exit();
#else
    using Exit = bool (*)();
    if (auto exit = reinterpret_cast<Exit>(module.getFunction("ModuleExit")))
        exit();
#endif
}

// Copies the factory's data into plain strings and numbers, which stay usable after the module has
// been unloaded. Returns false when the factory or one of its classes gives no information, or
// when there are no classes at all.
bool readFactory(IPluginFactory& factory, rasmet::ModuleFactoryInfo& info)
{
    PFactoryInfo factoryInfo;
    if (factory.getFactoryInfo(&factoryInfo) != kResultOk)
        return false;
    info.vendor = CORVEL_FIELD(factoryInfo.vendor);
    info.url = CORVEL_FIELD(factoryInfo.url);
    info.email = CORVEL_FIELD(factoryInfo.email);
    info.unicode = (factoryInfo.flags & PFactoryInfo::kUnicode) != 0;
    info.classesDiscardable = (factoryInfo.flags & PFactoryInfo::kClassesDiscardable) != 0;
    info.componentNonDiscardable = (factoryInfo.flags & PFactoryInfo::kComponentNonDiscardable) != 0;

    // Stays null when the factory does not offer the second interface; the loop then uses the
    // basic class information.
    IPluginFactory2* factory2 = nullptr;
    factory.queryInterface(IPluginFactory2_iid, reinterpret_cast<void**>(&factory2));
    for (int32 i = 0; i < factory.countClasses(); ++i)
    {
        rasmet::ModuleClassInfo entry;
        PClassInfo2 classInfo2;
        PClassInfo classInfo;
        // The richer record is tried first for each class. The fallback fills just the id,
        // category, name and cardinality, leaving the vendor, versions and subcategories empty and
        // the flags 0.
        if (factory2 != nullptr && factory2->getClassInfo2(i, &classInfo2) == kResultOk)
        {
            entry.cid = hexOf(classInfo2.cid);
            entry.category = CORVEL_FIELD(classInfo2.category);
            entry.name = CORVEL_FIELD(classInfo2.name);
            entry.vendor = CORVEL_FIELD(classInfo2.vendor);
            entry.version = CORVEL_FIELD(classInfo2.version);
            entry.sdkVersion = CORVEL_FIELD(classInfo2.sdkVersion);
            // The subcategories arrive as one text: "Instrument|Synth" becomes two entries.
            entry.subCategories =
                juce::StringArray::fromTokens(CORVEL_FIELD(classInfo2.subCategories), "|", "");
            entry.subCategories.removeEmptyStrings();
            entry.classFlags = static_cast<int>(classInfo2.classFlags);
            entry.cardinality = static_cast<int>(classInfo2.cardinality);
        }
        else if (factory.getClassInfo(i, &classInfo) == kResultOk)
        {
            entry.cid = hexOf(classInfo.cid);
            entry.category = CORVEL_FIELD(classInfo.category);
            entry.name = CORVEL_FIELD(classInfo.name);
            entry.cardinality = static_cast<int>(classInfo.cardinality);
        }
        else
            return false;
        info.classes.add(entry);
    }
    if (factory2 != nullptr)
        factory2->release();
    return !info.classes.isEmpty();
}

// Reads everything from the module first and shuts it down before touching the bundle, so a module
// that cannot be read leaves no file behind. Returns the exit code.
int writeModuleInfo(const juce::File& moduleFile, const juce::File& bundle, const juce::String& version)
{
    juce::DynamicLibrary module;
    if (!module.open(moduleFile.getFullPathName()) || !enterModule(module))
    {
        std::cerr << "Cannot load the VST3 module " << moduleFile.getFullPathName() << "\n";
        return 1;
    }

    using GetFactory = IPluginFactory* (*)();
    auto getFactory = reinterpret_cast<GetFactory>(module.getFunction("GetPluginFactory"));
    auto* factory = getFactory != nullptr ? getFactory() : nullptr;
    rasmet::ModuleFactoryInfo info;
    // A bundle called "Name.vst3" gives the module name "Name".
    info.moduleName = bundle.getFileNameWithoutExtension();
    info.moduleVersion = version;
    // The outcome is kept rather than acted on at once, so that the factory is released and the
    // module exited on failure too.
    const bool read = factory != nullptr && readFactory(*factory, info);
    if (factory != nullptr)
        factory->release();
    // Must follow the release above: the factory's code lives in the module and may not be called
    // after its exit.
    exitModule(module);
    if (!read)
    {
        std::cerr << "The VST3 module " << moduleFile.getFullPathName() << " reports no classes\n";
        return 1;
    }

    const auto out = bundle.getChildFile("Contents/Resources/moduleinfo.json");
    // Creates missing parent folders too, and succeeds when the folder already exists.
    if (!out.getParentDirectory().createDirectory())
    {
        std::cerr << "Cannot create " << out.getParentDirectory().getFullPathName() << "\n";
        return 1;
    }
    if (const auto written =
            rasmet::writeFileSafely(out, juce::JSON::toString(toModuleInfoJson(info)) + "\n");
        !written.ok())
    {
        std::cerr << written.message() << "\n";
        return 1;
    }
    std::cout << "Wrote " << out.getFullPathName() << " (" << info.classes.size() << " classes)\n";
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    // The program name counts as the first argument, so three real arguments make four.
    if (argc != 4)
    {
        std::cerr << "usage: corvel-vst3-moduleinfo MODULE BUNDLE.vst3 VERSION\n";
        return 2;
    }
    // Relative paths resolve against the current folder, while absolute ones pass through
    // getChildFile unchanged.
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    return writeModuleInfo(cwd.getChildFile(argv[1]), cwd.getChildFile(argv[2]), argv[3]);
}
