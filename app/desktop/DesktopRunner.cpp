#include "app/desktop/DesktopRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <iostream>

#include "app/desktop/MixerAudio.h"
#include "app/desktop/Offscreen.h"
#include "app/desktop/SpriteAtlas.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "scenes/GameSession.h"

namespace desktop {

DesktopHost::DesktopHost(engine::Engine& engine, SDL_Renderer* renderer,
                         std::shared_ptr<const SpriteAtlas> atlas, MixerAudioBackend* mixer)
    : engine_(engine), input_(engine), drawer_(renderer, std::move(atlas)), mixer_(mixer) {
    input_.SetAdLayout(&drawer_.Ads());
    engine::Vec2 size = drawer_.OutputSize();
    input_.SetWindowSize(size, size);
}

void DesktopHost::SetWindowSize(engine::Vec2 points, engine::Vec2 pixels) {
    input_.SetWindowSize(points, pixels);
}

HostAction DesktopHost::HandleEvent(const SDL_Event& event) {
    HostAction action = input_.Handle(event);
    if (action == HostAction::ToggleMute) {
        muted_ = !muted_;
        if (mixer_) mixer_->SetMuted(muted_);
        engine_.Logger().Info(muted_ ? "Desktop: sound muted" : "Desktop: sound on");
    }
    if (mixer_) mixer_->SetHostPaused(input_.Paused());
    return action;
}

void DesktopHost::Step(std::int64_t measuredMicros) {
    if (mixer_) mixer_->SetHostPaused(input_.Paused());
    engine_.RunFrame(input_.Paused() ? 0 : std::max<std::int64_t>(0, measuredMicros));
}

void DesktopHost::Draw() {
    DrawExtras extras;
    extras.heldPointsWorld = input_.HeldWorldPoints();
    extras.paused = input_.Paused();
    extras.muted = muted_;
    drawer_.Draw(engine_, extras);
}

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t MicrosBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration_cast<std::chrono::microseconds>(b - a).count();
}

// Portrait 720 x 1280, or smaller to fit the screen's usable height.
SDL_Point WindowSize() {
    SDL_Point size{kDefaultWidth, kDefaultHeight};
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h < size.y) {
        size.y = std::max(320, usable.h - 40);
        size.x = size.y * 9 / 16;
    }
    return size;
}

struct SdlVideo {
    bool ok = false;
    SdlVideo() { ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0; }
    ~SdlVideo() { SDL_Quit(); }
};

}  // namespace

int RunDesktop(const host::HostOptions& options) {
    const Clock::time_point started = Clock::now();
    // The art is painted while the window opens.
    std::future<SpriteAtlas> atlasJob = std::async(std::launch::async, [] { return SpriteAtlas::Build(); });

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // a mouse is not a finger
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SdlVideo video;
    if (!video.ok) {
        std::cerr << "hookfall: cannot open a window (" << SDL_GetError()
                  << "); run with --headless to play without one\n";
        atlasJob.wait();
        return 1;
    }
    SDL_Point size = WindowSize();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow("Hookfall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!window) {
        std::cerr << "hookfall: cannot open a window (" << SDL_GetError()
                  << "); run with --headless to play without one\n";
        atlasJob.wait();
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    bool vsync = renderer != nullptr;
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::cerr << "hookfall: cannot draw in the window: " << SDL_GetError() << "\n";
        SDL_DestroyWindow(window);
        atlasJob.wait();
        return 1;
    }

    int exitCode = 0;
    {
        scenes::GameSession session({options.dataDir, options.seed, false});
        engine::Engine& engine = session.Engine();
        if (!options.logFile.empty() && !engine.Logger().OpenFileSink(options.logFile)) {
            std::cerr << "hookfall: cannot write the log file " << options.logFile << "\n";
            exitCode = 2;
        }
        // Sound before the first scene, so its music starts on the mixer.
        std::string audioError;
        std::unique_ptr<MixerAudioBackend> opened = MixerAudioBackend::Open(audioError);
        MixerAudioBackend* mixer = nullptr;
        auto& audio = engine.Service<engine::AudioService>();
        if (opened) {
            mixer = &audio.SetBackend(std::move(opened));
        } else {
            engine.Logger().Warning("Audio: no sound device (" + audioError + "); playing silently");
            AddSynthClipLengths(audio.SetBackend(std::make_unique<engine::SilentAudioBackend>()));
        }
        if (exitCode == 0 && !session.Boot(options.scene)) {
            std::cerr << "hookfall: unknown scene " << options.scene << "\n";
            exitCode = 2;
        }
        if (exitCode == 0) {
            auto atlas = std::make_shared<const SpriteAtlas>(atlasJob.get());
            DesktopHost host(engine, renderer, atlas, mixer);
            auto updateSize = [&] {
                int pw = 0, ph = 0, ww = 0, wh = 0;
                SDL_GetRendererOutputSize(renderer, &pw, &ph);
                SDL_GetWindowSize(window, &ww, &wh);
                host.SetWindowSize({static_cast<float>(ww), static_cast<float>(wh)},
                                   {static_cast<float>(pw), static_cast<float>(ph)});
            };
            updateSize();
            const std::int64_t frameLimit = options.frames ? *options.frames : -1;
            const std::int64_t microsLimit =
                options.seconds ? static_cast<std::int64_t>(std::llround(*options.seconds * 1e6)) : -1;
            std::int64_t frames = 0, playedMicros = 0;
            Clock::time_point last = Clock::now();
            bool running = frameLimit != 0;
            bool cursorShown = true;
            while (running) {
                SDL_Event event;
                // In the background, sleep until something happens instead of spinning.
                bool got =
                    host.Paused() ? SDL_WaitEventTimeout(&event, 100) != 0 : SDL_PollEvent(&event) != 0;
                while (got) {
                    HostAction action = host.HandleEvent(event);
                    if (action == HostAction::Quit) running = false;
                    if (action == HostAction::Resized) updateSize();
                    got = SDL_PollEvent(&event) != 0;
                }
                Clock::time_point now = Clock::now();
                std::int64_t measured = MicrosBetween(last, now);
                last = now;
                host.Step(measured);
                if (!host.Paused()) playedMicros += measured;
                if (engine.QuitRequested()) running = false;
                bool wantCursor = engine.Service<engine::InputService>().CursorVisible();
                if (wantCursor != cursorShown) {
                    SDL_ShowCursor(wantCursor ? SDL_ENABLE : SDL_DISABLE);
                    cursorShown = wantCursor;
                }
                host.Draw();
                ++frames;
                if (frames == 1)
                    engine.Logger().Info("Desktop: first frame drawn after " +
                                         std::to_string(MicrosBetween(started, Clock::now()) / 1000) + " ms");
                if ((frameLimit >= 0 && frames >= frameLimit) ||
                    (microsLimit >= 0 && playedMicros >= microsLimit))
                    running = false;
                if (!running && !options.screenshotFile.empty()) {
                    // The last frame, read back before it is shown.
                    SDL_Surface* shot = ReadPixels(renderer);
                    std::string error;
                    if (!SavePng(shot, options.screenshotFile, error)) {
                        std::cerr << "hookfall: cannot write the screenshot " << options.screenshotFile
                                  << ": " << error << "\n";
                        exitCode = 2;
                    }
                    if (shot) SDL_FreeSurface(shot);
                }
                SDL_RenderPresent(renderer);
                if (!vsync) {  // a software window: about 60 frames a second
                    std::int64_t spent = MicrosBetween(now, Clock::now());
                    if (spent < 16000) SDL_Delay(static_cast<Uint32>((16000 - spent) / 1000));
                }
            }
        } else {
            atlasJob.wait();
        }
        // Leaving the scope shuts the engine down: quit calls, then the mixer closes.
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return exitCode;
}

}  // namespace desktop
