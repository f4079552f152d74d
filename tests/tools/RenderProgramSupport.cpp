#include "RenderProgramSupport.h"

namespace rasmet::test
{

ScopedFolder::ScopedFolder()
    : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                 .getChildFile("corvel-render-test-" + juce::Uuid().toDashedString()))
{
    folder.createDirectory();
}

ScopedFolder::~ScopedFolder()
{
    folder.deleteRecursively();
}

ProgramRun runRender(const juce::StringArray& arguments, const juce::File& home)
{
    juce::StringArray command{
        "/usr/bin/env",    "-u",     "HALVERN_CORVEL_SAMPLES", "-u",
        "XDG_CONFIG_HOME", "-u",     "XDG_DATA_HOME",          "HOME=" + home.getFullPathName(),
        CORVEL_RENDER_EXE, "--quiet"};
    command.addArray(arguments);
    juce::ChildProcess process;
    ProgramRun run;
    if (!process.start(command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;
    run.output = process.readAllProcessOutput();
    process.waitForProcessToFinish(120000);
    run.exitCode = static_cast<int>(process.getExitCode());
    return run;
}

} // namespace rasmet::test
