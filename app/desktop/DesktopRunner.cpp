#include "app/desktop/DesktopRunner.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#ifdef __linux__
#include <unistd.h>
#endif

#include "app/desktop/FramePacer.h"
#include "app/desktop/MixerAudio.h"
#include "app/desktop/Offscreen.h"
#include "app/desktop/ProgressDrop.h"
#include "app/desktop/SpriteAtlas.h"
#include "app/host/FrameDriver.h"
#include "app/host/PrintableLine.h"
#include "app/host/StartRun.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "scenes/GameSession.h"

namespace desktop {

// The input keeps a pointer to the drawer's ad layout, so taps are tested against what this host
// last laid out; the two members live and die together. Until SetWindowSize is called, points and
// pixels are taken as equal. The mixer may be null and is not owned here.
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
    if (mixer_) mixer_->SetHostPaused(input_.Paused());
    return action;
}

bool DesktopHost::Muted() const {
    const auto* audio = engine_.FindService<engine::AudioService>();
    return audio && audio->Muted();
}

void DesktopHost::Step(std::int64_t measuredMicros) {
    if (mixer_) mixer_->SetHostPaused(input_.Paused());
    engine_.RunFrame(input_.Paused() ? 0 : std::max<std::int64_t>(0, measuredMicros));
}

void DesktopHost::Advance(host::FrameDriver& driver, std::int64_t measuredMicros) {
    if (mixer_) mixer_->SetHostPaused(input_.Paused());
    driver.Advance(measuredMicros, input_.Paused());
}

void DesktopHost::Draw() {
    DrawExtras extras;
    extras.heldPointsWorld = input_.HeldWorldPoints();
    extras.paused = input_.Paused();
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
    // A usable height of 1040 gives 1000 high and 1000 * 9 / 16 = 562 wide, rounded down. The
    // floor of 320 gives 180, the same smallest size the window is later limited to.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h < size.y) {
        size.y = std::max(320, usable.h - 40);
        size.x = size.y * 9 / 16;
    }
    return size;
}

// Whether a graphics card can draw for us. Without one (a server, Xvfb) OpenGL runs on the CPU
// through Mesa's llvmpipe, which takes far longer to start and much more memory than SDL's own
// software renderer, and draws the game's pre-scaled sprites no faster.
bool GpuAvailable() {
#ifdef __linux__
    return access("/dev/dri", F_OK) == 0 || access("/dev/nvidia0", F_OK) == 0;
#else
    return true;
#endif
}

// Ties SDL_Quit to the scope, so each return from RunDesktop after this point shuts SDL down,
// including the one where SDL_Init failed.
struct SdlVideo {
    bool ok = false;
    SdlVideo() { ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0; }
    ~SdlVideo() { SDL_Quit(); }
};

// SDL's video, the window and its renderer, closed in the reverse order.
struct Window {
    std::optional<SdlVideo> video;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;

    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

const std::string kNoWindow = "hookfall: cannot open a window (";

// Opens SDL's video and the portrait window; the error line when it cannot.
std::string OpenWindow(Window& out, bool fullscreen) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // a mouse is not a finger
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    out.video.emplace();
    if (!out.video->ok) return kNoWindow + SDL_GetError() + "); run with --headless to play without one";
    SDL_Point size = WindowSize();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    out.window =
        SDL_CreateWindow("Hookfall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!out.window) return kNoWindow + SDL_GetError() + "); run with --headless to play without one";
    SDL_SetWindowMinimumSize(out.window, 180, 320);
    return {};
}

// The player's own choice of renderer (SDL_RENDER_DRIVER), else the graphics card's, else
// SDL's software renderer; null when none can draw.
SDL_Renderer* ChooseRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = nullptr;
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER))
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    else if (GpuAvailable())
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    else  // and SDL is not to probe OpenGL for the window's own pixels either
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

// Frames are paced to the display's refresh whether or not vsync is in effect: some drivers
// report it and do not wait, and the software renderer has none.
int DisplayRefresh(SDL_Window* window) {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window);
    return display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
}

void FitToWindow(DesktopHost& host, const Window& window) {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(window.renderer, &pw, &ph);
    SDL_GetWindowSize(window.window, &ww, &wh);
    host.SetWindowSize({static_cast<float>(ww), static_cast<float>(wh)},
                       {static_cast<float>(pw), static_cast<float>(ph)});
}

// The window loop: events in, the driver's frames for the real time that passed, the picture
// out, paced to the display, until the window closes or the driver is done. The last frame is
// saved as the screenshot when one was asked for.
template <class Fail>
void RunLoop(DesktopHost& host, host::FrameDriver& driver, const Window& window, FramePacer& pacer,
             scenes::GameSession& session, engine::Engine& engine, MixerAudioBackend& mixer,
             const host::HostOptions& options, Clock::time_point started, Fail& fail) {
    auto& log = engine.Logger();
    Clock::time_point last = Clock::now();
    bool running = !driver.Finished();
    bool cursorShown = true;
    bool firstFrame = true;
    auto saveScreenshot = [&] {
        std::string error;
        SDL_Surface* shot = ReadPixels(window.renderer);
        if (!SavePng(shot, options.screenshotFile, error))
            fail("hookfall: cannot write the screenshot " + options.screenshotFile + ": " + error);
        if (shot) SDL_FreeSurface(shot);
    };
    if (!running) {
        // No frame to play (--frames 0): the picture is the first scene as it opened, as a
        // headless run draws it.
        host.Draw();
        if (!options.screenshotFile.empty()) saveScreenshot();
        return;
    }
    // Paused (in the background), once its picture is shown the loop sleeps until an event comes
    // and draws again only for one that changes the picture.
    bool pausedPictureShown = false;
    while (running) {
        SDL_Event event;
        bool got = false;
        if (host.Paused() && pausedPictureShown) {
            got = SDL_WaitEventTimeout(&event, 1000) != 0;
            last = Clock::now();  // the sleep is no time played
        } else {
            got = SDL_PollEvent(&event) != 0;
        }
        while (got) {
            if (event.type == SDL_DROPFILE && event.drop.file) {
                // A progress file dropped on the window goes to the menu's progress panel.
                OfferDroppedFile(session, event.drop.file);
                SDL_free(event.drop.file);
                got = SDL_PollEvent(&event) != 0;
                continue;
            }
            HostAction action = host.HandleEvent(event);
            if (RedrawsThePausedPicture(event, action)) pausedPictureShown = false;
            if (action == HostAction::Quit) running = false;
            if (action == HostAction::Resized) FitToWindow(host, window);
            // Moved or resized onto another display: pace to its refresh.
            if (action == HostAction::Resized || action == HostAction::DisplayChanged)
                pacer.SetRefreshRate(DisplayRefresh(window.window));
            got = SDL_PollEvent(&event) != 0;
        }
        if (running && host.Paused() && pausedPictureShown) continue;
        Clock::time_point now = Clock::now();
        const std::int64_t measured = MicrosBetween(last, now);
        last = now;
        host.Advance(driver, measured);
        ServeProgressRequests(session);
        if (driver.Finished()) running = false;
        // After a watched run the watcher plays their own game: this one ends first.
        if (session.PlayYourselfAsked()) running = false;
        bool wantCursor = engine.Service<engine::InputService>().CursorVisible();
        if (wantCursor != cursorShown) {
            SDL_ShowCursor(wantCursor ? SDL_ENABLE : SDL_DISABLE);
            cursorShown = wantCursor;
        }
        host.Draw();
        if (firstFrame)
            log.Info("Desktop: first frame drawn after " +
                     std::to_string(MicrosBetween(started, Clock::now()) / 1000) + " ms");
        // The last frame, read back before it is shown.
        if (!running && !options.screenshotFile.empty()) saveScreenshot();
        SDL_RenderPresent(window.renderer);
        pausedPictureShown = host.Paused();
        if (firstFrame) {
            firstFrame = false;
            log.Info("Desktop: frames paced to " + std::to_string(pacer.RefreshRate()) + " Hz");
            mixer.OpenDevice();  // now the window shows, the sound device may take its time
        }
        if (auto wait = pacer.WaitAfter(Clock::now()); wait.count() > 0) std::this_thread::sleep_for(wait);
    }
}

// The watcher's own game after a watched run: the game starts again at the main menu on the
// data folder (and with the window and log) of this run, without the run.
void PlayYourself(const host::HostOptions& options) {
    std::vector<std::string> args = {"hookfall", "--scene", "MainMenu"};
    if (!options.dataDir.empty()) args.insert(args.end(), {"--data-dir", options.dataDir});
    if (!options.logFile.empty()) args.insert(args.end(), {"--log", options.logFile});
    if (options.fullscreen) args.push_back("--fullscreen");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
    std::cerr << "hookfall: cannot start the game again (" << std::strerror(errno) << ")\n";
}

int RunWindow(const host::HostOptions& options, bool& playYourself);

}  // namespace

bool RedrawsThePausedPicture(const SDL_Event& event, HostAction action) {
    // The window's own events (shown, exposed, resized, focus) and what the host acts on; a
    // pointer moving over a window in the background changes nothing drawn.
    return action != HostAction::None || event.type == SDL_WINDOWEVENT ||
           event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET ||
           event.type == SDL_APP_DIDENTERFOREGROUND;
}

int RunDesktop(const host::HostOptions& options) {
    bool playYourself = false;
    const int exitCode = RunWindow(options, playYourself);
    // Everything of the watched run is closed by now: the session, the window, SDL.
    if (playYourself && exitCode == 0) PlayYourself(options);
    return exitCode;
}

namespace {

int RunWindow(const host::HostOptions& options, bool& playYourself) {
    const Clock::time_point started = Clock::now();
    int exitCode = 0;
    // Every error line quotes what the user or a file gave, so it goes out printable.
    auto fail = [&exitCode](const std::string& line, int code = 2) {
        std::cerr << host::PrintableLine(line) << "\n";
        exitCode = code;
    };
    // The art is painted on a few threads while the window opens; the first frame paints what it
    // shows itself if the painters have not come to it yet, so it waits for no other sprite.
    std::shared_ptr<const SpriteAtlas> atlas;
    std::vector<std::future<std::size_t>> painters;
    Window window;
    MixerAudioBackend* mixer = nullptr;

    host::RunSetup setup;
    setup.report = [](const std::string& line) { std::cerr << line << "\n"; };
    setup.beforeSession = [&]() -> int {
        atlas = std::make_shared<const SpriteAtlas>(SpriteAtlas::Lazy());
        for (unsigned t = 0; t < std::clamp(std::thread::hardware_concurrency(), 2u, 5u) - 1; ++t)
            painters.push_back(
                std::async(std::launch::async, [atlas] { return atlas->PaintPending(atlas->Count()); }));
        if (std::string error = OpenWindow(window, options.fullscreen); !error.empty()) {
            fail(error, 1);
            return 1;
        }
        window.renderer = ChooseRenderer(window.window);
        if (!window.renderer) {
            fail(std::string("hookfall: cannot draw in the window: ") + SDL_GetError(), 1);
            return 1;
        }
        return 0;
    };
    setup.beforeBoot = [&mixer](scenes::GameSession& session) {
        engine::Engine& engine = session.Engine();
        session.SetShareHandler([&engine](const std::string& link) {
            if (SDL_SetClipboardText(link.c_str()) != 0) {
                engine.Logger().Warning(std::string("Run: the clipboard took no link: ") + SDL_GetError());
                return std::string("NO CLIPBOARD");
            }
            engine.Logger().Info("Run: link copied to the clipboard");
            return std::string("LINK COPIED");
        });
        // Sound before the first scene, so its music starts on the mixer; its device opens once
        // the first frame is shown. A game without one plays silently, and says so in one line.
        auto& log = engine.Logger();
        mixer = &engine.Service<engine::AudioService>().SetBackend(
            MixerAudioBackend::Start([&log](const std::string& reason) {
                log.Warning("Audio: no sound device (" + reason + "); playing silently");
                std::cerr << host::PrintableLine("hookfall: warning: no sound device (" + reason +
                                                 "); playing silently")
                          << "\n";
            }));
    };
    host::RunStart start = host::StartRun(options, setup);
    // A reason of the player's (another game on the folder, a run that cannot be watched) is
    // said where the player looks, too.
    if (!start.playerMessage.empty())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Hookfall", start.playerMessage.c_str(),
                                 nullptr);
    if (!start.run) return exitCode != 0 ? exitCode : start.exitCode;
    host::Run& run = *start.run;
    engine::Engine& engine = run.Engine();
    FramePacer pacer(DisplayRefresh(window.window));
    {
        DesktopHost host(engine, window.renderer, atlas, mixer);
        // A replay plays its recording alone: live pointers and keys would change its end.
        host.SetReplaying(run.Replaying());
        FitToWindow(host, window);
        RunLoop(host, run.Driver(), window, pacer, run.Session(), engine, *mixer, options, started, fail);
    }
    if (const int code = run.Finish(); code != 0) exitCode = code;
    playYourself = run.Session().PlayYourselfAsked();
    // Returning shuts the engine down first (quit calls, then the mixer closes), then the
    // window closes.
    return exitCode;
}

}  // namespace

}  // namespace desktop
