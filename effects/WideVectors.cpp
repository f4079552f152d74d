#include "effects/WideVectors.h"

namespace rasmet
{
namespace
{
bool askProcessor() noexcept
{
#if CORVEL_HAS_WIDE_BUILD
    __builtin_cpu_init(); // needed before static constructors ask
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

const bool wide = askProcessor();
} // namespace

bool wideVectorsAvailable() noexcept
{
    return wide;
}

} // namespace rasmet
