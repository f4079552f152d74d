#pragma once

#include "common/ParameterIds.h"

namespace rasmet
{

// What the built-in sounds and presets write into. The processor implements it: parameters go
// through the host-notifying path with a change gesture, as a user edit would.
class PresetTarget
{
public:
    virtual ~PresetTarget() = default;

    virtual void setParameter(Param parameter, float realValue) = 0;
    // Sets the guitar switches consistently for family 0..4 (archtop .. SG Lead).
    virtual void selectGuitarFamily(int family) = 0;
    virtual void selectFactorySound(int index) = 0;
    virtual void setLegacyDynamics(bool legacy) = 0;
    virtual void setPerformancePage(int page) = 0;
};

} // namespace rasmet
