// Writes the built-in region manifests (samplemap.json, emilymap.json, stratmap.json) into a
// folder, by default the embedded resources folder of the source tree.
#include "common/SafeFileWrite.h"
#include "samples/BuiltInGuitars.h"
#include "samples/ManifestRules.h"

#include <iostream>

int main(int argc, char** argv)
{
    const juce::File folder =
        argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile(argv[1])
                 : juce::File::getCurrentWorkingDirectory().getChildFile("samples/resources");
    if (!folder.createDirectory())
    {
        std::cerr << "Cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }
    for (const auto& guitar : rasmet::builtInGuitars)
    {
        const auto file = folder.getChildFile(guitar.manifestName);
        const auto json = rasmet::manifestJson(guitar.row);
        if (const auto written = rasmet::writeFileSafely(file, json); !written.ok())
        {
            std::cerr << written.message() << "\n";
            return 1;
        }
        std::cout << file.getFullPathName() << ": " << json.getNumBytesAsUTF8() << " bytes\n";
    }
    return 0;
}
