#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "app/desktop/InputMapper.h"
#include "app/desktop/SceneDrawer.h"
#include "app/host/CommandLine.h"

namespace host {
class FrameDriver;
}
namespace engine {
class Engine;
}

namespace desktop {

class MixerAudioBackend;
class SpriteAtlas;

// Opens the window and plays until it is closed, the game quits, or the frames or seconds
// asked for have passed; returns the process exit code.
int RunDesktop(const host::HostOptions& options);

// In the background the window loop sleeps until an event comes and draws again only when the
// event changes what the window shows (the window's own events, or one the host acts on).
bool RedrawsThePausedPicture(const SDL_Event& event, HostAction action);

// One window's worth of host around a running engine: events in, frames stepped, pictures out.
// The window loop drives it; tests drive it with synthetic events and an offscreen renderer.
//
// Pause: while the window is in the background no real time reaches the engine (frames run
// with 0 microseconds), so game time, real-time tweens, timed sequences and the ads'
// countdowns all hold, and the mixer holds every channel. The game's own time scale and audio
// pause stay untouched, so nothing has to be restored afterwards, and the frames that still
// run keep queued work (a released control) flowing.
class DesktopHost {
public:
    DesktopHost(engine::Engine& engine, SDL_Renderer* renderer, std::shared_ptr<const SpriteAtlas> atlas,
                MixerAudioBackend* mixer);

    void SetWindowSize(engine::Vec2 points, engine::Vec2 pixels);
    HostAction HandleEvent(const SDL_Event& event);
    // A replay plays only its recording (see InputMapper::SetReplaying).
    void SetReplaying(bool replaying) { input_.SetReplaying(replaying); }
    // One engine frame of the measured real time (none while paused).
    void Step(std::int64_t measuredMicros);
    // The frames the session's driver runs for this much real time (the window loop).
    void Advance(host::FrameDriver& driver, std::int64_t measuredMicros);
    void Draw();

    bool Paused() const { return input_.Paused(); }
    bool Muted() const;
    InputMapper& Input() { return input_; }
    SceneDrawer& Drawer() { return drawer_; }

private:
    engine::Engine& engine_;
    InputMapper input_;
    SceneDrawer drawer_;
    MixerAudioBackend* mixer_;
};

}  // namespace desktop
