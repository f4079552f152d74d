#pragma once

#include <functional>

namespace rasmet
{

// For command-line hosts and tests without a message loop: delivers the framework's pending messages
// (asynchronous updates, such as a hosted plug-in's latency change) until the condition holds or the time
// runs out, as a host's message loop would. Messages already queued when the time runs out are still
// delivered; the result is the condition then.
bool pumpMessagesUntil(const std::function<bool()>& condition, int timeoutMs = 2000);

} // namespace rasmet
