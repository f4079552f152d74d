#pragma once

#include <juce_core/juce_core.h>

namespace rasmet::demo
{

// A samples root built in a new hidden folder (inside the old root, or beside where a new one will
// be) and moved in at the end. Until `commit` the old root is untouched, so a failure, a full disk
// or an interrupt only removes the new folder; `commit` swaps each model folder in with one rename. One
// thread uses it; the writer's threads only write below `folder()`.
class RootReplacement
{
public:
    explicit RootReplacement(const juce::File& root);
    ~RootReplacement(); // removes the new folder unless committed

    // Creates the new folder; empty on success, else what went wrong.
    juce::String begin();
    juce::File folder() const { return staging; }

    // Puts everything written on the disk, then swaps the given model folders (the new folder's
    // top-level folders) into the root, creating the root when there is none. The models swapped
    // out are deleted. Empty on success; on failure the root keeps its old folders.
    juce::String commit(const juce::StringArray& modelFolders);

    // Whether a file would be removed or replaced by committing these model folders.
    static bool wouldReplace(const juce::File& root, const juce::StringArray& modelFolders,
                             const juce::File& file);

private:
    juce::File root, staging;
    bool committed = false;

    JUCE_DECLARE_NON_COPYABLE(RootReplacement)
};

} // namespace rasmet::demo
