/*
 * Builds the JSON tree of moduleinfo.json from the data read out of a module's factory. The nested
 * objects are made first, the factory with its flags and then one object per class, and are joined
 * under the root at the end. The property names are the keys a host looks up, so their spelling
 * and spaces are part of the format.
 */
#include "ModuleInfoJson.h"

namespace rasmet
{

juce::var toModuleInfoJson(const ModuleFactoryInfo& info)
{
    // DynamicObject is reference-counted: the var wrapped around it further down takes ownership,
    // so there is no delete here.
    auto* flags = new juce::DynamicObject();
    flags->setProperty("Unicode", info.unicode);
    flags->setProperty("Classes Discardable", info.classesDiscardable);
    flags->setProperty("Component Non Discardable", info.componentNonDiscardable);

    auto* factory = new juce::DynamicObject();
    factory->setProperty("Vendor", info.vendor);
    factory->setProperty("URL", info.url);
    factory->setProperty("E-Mail", info.email);
    factory->setProperty("Flags", juce::var(flags));

    juce::Array<juce::var> classes;
    for (const auto& c : info.classes)
    {
        auto* entry = new juce::DynamicObject();
        entry->setProperty("CID", c.cid);
        entry->setProperty("Category", c.category);
        entry->setProperty("Name", c.name);
        entry->setProperty("Vendor", c.vendor);
        entry->setProperty("Version", c.version);
        entry->setProperty("SDKVersion", c.sdkVersion);
        juce::Array<juce::var> subCategories;
        for (const auto& s : c.subCategories)
            subCategories.add(s);
        entry->setProperty("Sub Categories", subCategories);
        entry->setProperty("Class Flags", c.classFlags);
        entry->setProperty("Cardinality", c.cardinality);
        // Written as an empty array for each class, since ModuleClassInfo carries no snapshot
        // data.
        entry->setProperty("Snapshots", juce::Array<juce::var>());
        classes.add(juce::var(entry));
    }

    auto* root = new juce::DynamicObject();
    root->setProperty("Name", info.moduleName);
    root->setProperty("Version", info.moduleVersion);
    root->setProperty("Factory Info", juce::var(factory));
    root->setProperty("Compatibility", juce::Array<juce::var>());
    root->setProperty("Classes", classes);
    return juce::var(root);
}

} // namespace rasmet
