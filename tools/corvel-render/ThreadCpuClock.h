#pragma once

namespace rasmet::render
{

// CPU seconds the calling thread has used so far; the loader thread's work is not counted.
double threadCpuSeconds();

} // namespace rasmet::render
