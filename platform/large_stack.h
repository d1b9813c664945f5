#pragma once

namespace platform {

// The node tree is built and walked recursively, one level per nested call, and a
// formula can nest a few thousand calls. Call this first thing in main(): when the
// main thread's stack limit is below `bytes` it raises the limit and starts the
// program again in place (the main thread's stack is sized when a program starts).
// Does nothing when the limit is already high enough or cannot be raised.
void ensureLargeStack(int argc, char** argv, unsigned long long bytes = 512ull << 20);

} // namespace platform
