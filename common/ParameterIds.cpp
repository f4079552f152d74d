/*
 * Finds a parameter's creation-order index by scanning the ID list linearly.
 */
#include "common/ParameterIds.h"

namespace rasmet
{

int parameterIndexOf(std::string_view id) noexcept
{
    for (size_t i = 0; i < parameterIds.size(); ++i)
        if (parameterIds[i] == id)
            return static_cast<int>(i);
    return -1;
}

} // namespace rasmet
