#pragma once

// Where each service runs within the phases of a frame, in one table, so that the order never
// depends on which service happened to be made first (hosts, tests and scenes make them in
// different orders). Lower runs first; the phases each service takes part in are noted.
// A service not listed (a test's own) runs after the listed ones, in the order it was made.

namespace engine {

class AdService;
class AudioService;
class CameraService;
class InputService;
class ParticleService;
class PhysicsWorld;
class PreferenceService;
class TweenService;
class UiService;
class WallClockService;

template <class T>
struct ServiceOrder {
    static constexpr int value = 1000;
};

// clang-format off
// the frame's beginning (OnFrameBegin): the wall clock's anchor first (what the frame's calls
// read), then sound, then ad taps; the input phase (OnInput), after the starts: pointers and keys
template <> struct ServiceOrder<WallClockService>  { static constexpr int value = 10; };
template <> struct ServiceOrder<AudioService>      { static constexpr int value = 20; };
template <> struct ServiceOrder<AdService>         { static constexpr int value = 30; };  // also late frame
template <> struct ServiceOrder<InputService>      { static constexpr int value = 40; };
// no phase of their own
template <> struct ServiceOrder<UiService>         { static constexpr int value = 50; };
template <> struct ServiceOrder<CameraService>     { static constexpr int value = 60; };
template <> struct ServiceOrder<PreferenceService> { static constexpr int value = 70; };
// fixed step: physics, then the particles' hits; late frame: particles, then tweens
template <> struct ServiceOrder<PhysicsWorld>      { static constexpr int value = 100; };
template <> struct ServiceOrder<ParticleService>   { static constexpr int value = 200; };
template <> struct ServiceOrder<TweenService>      { static constexpr int value = 300; };
// clang-format on

}  // namespace engine
