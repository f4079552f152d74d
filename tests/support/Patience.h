#pragma once

namespace rasmet::test
{

// How long a test waits for what must come: a window's focus, a dialog, an asynchronous update,
// another thread or process. A passing test never waits it out, so it is sized for a machine
// loaded many times over, not for a quiet one.
constexpr int patienceMs = 30000;

} // namespace rasmet::test
