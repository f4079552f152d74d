#include "harmony/TuningStore.h"

namespace rasmet
{

TuningStore::TuningStore(juce::File userFile) : file(std::move(userFile)) {}

} // namespace rasmet
