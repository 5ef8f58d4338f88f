#pragma once

// Whether the platform can start threads. A WebAssembly page built without pthreads cannot:
// work that would run on a thread of its own runs from the main loop there instead.

namespace engine::platform {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

}  // namespace engine::platform
