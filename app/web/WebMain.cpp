// The page's entry: loads the data folder from IndexedDB, then starts the game and runs one
// engine frame per animation frame of the browser. The page's options come from its address
// (read by the shell page into Module.hookfallOptions): ?seed=N, ?scene=NAME, ?record=1 (a
// steady 60 frames a second and every input event recorded, as --record does), ?autoplay=1.
//
// The page's script also calls HookfallWebBack for a back navigation (a phone's back gesture).
//
// Test seam, exported to the page's script: HookfallWebDumpState (the --dump-state text),
// HookfallWebPagePoint (where a named object is on the canvas, in CSS pixels, for a test's
// finger), HookfallWebFrameMillis (the median work of the last frames), HookfallWebFinishRecording (ends
// the recording; the page then reads its file), HookfallWebAdClose (where the full-screen ad's
// close control is, in CSS pixels) and HookfallWebMissingGlyphs (the characters of the page's
// glyph list that its fonts lack). HookfallWebOfferProgress and HookfallWebProgressReport are
// the page's side of the progress panel (a picked file, what an export did).

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/desktop/MixerAudio.h"
#include "app/desktop/SpriteAtlas.h"
#include "app/desktop/TextRenderer.h"
#include "app/host/FrameDriver.h"
#include "app/host/RecordingFormat.h"
#include "app/host/StartRun.h"
#include "app/host/StateDump.h"
#include "app/web/WebHost.h"
#include "app/web/WebStorage.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputService.h"
#include "engine/platform/FileSync.h"
#include "engine/platform/Files.h"

#include "scenes/GameSession.h"

namespace web {

namespace {

constexpr const char* kRecordingFile = "/tmp/hookfall-input.txt";
constexpr const char* kGlyphList = "/usr/share/hookfall/glyphs.txt";  // preloaded with the fonts
// A longer gap between two frames (the tab was in the background, the phone stalled) is not
// played as game time.
constexpr std::int64_t kMaxFrameMicros = 250'000;
// The sprites the first frame did not need are painted between frames, this long a frame.
constexpr std::int64_t kPaintMicrosPerFrame = 4000;

// clang-format off
EM_JS(double, PageSeed, (), { return (Module.hookfallOptions && Module.hookfallOptions.seed) || 1; });
EM_JS(int, PageFlag, (const char* name), {
    return Module.hookfallOptions && Module.hookfallOptions[UTF8ToString(name)] ? 1 : 0;
});
EM_JS(char*, PageScene, (), {
    const scene = (Module.hookfallOptions && Module.hookfallOptions.scene) || "";
    const bytes = lengthBytesUTF8(scene) + 1;
    const text = _malloc(bytes);
    stringToUTF8(scene, text, bytes);
    return text;
});
// The page's address when it carries a shared run (#run=...), else empty.
EM_JS(char*, PageRunLink, (), {
    const link = (Module.hookfallOptions && Module.hookfallOptions.run) || "";
    const bytes = lengthBytesUTF8(link) + 1;
    const text = _malloc(bytes);
    stringToUTF8(link, text, bytes);
    return text;
});
// Hands a run link to the phone's share sheet where the browser has one, else copies it;
// 1 when the share sheet took it.
EM_JS(int, PageShareLink, (const char* link), { return Module.hookfallShare(UTF8ToString(link)); });
// A shared run that cannot be watched: the page says why over the game.
EM_JS(void, PageRunNotice, (const char* text), { Module.hookfallRunNotice(UTF8ToString(text)); });
// The watcher's own game: the page again without the run, at the main menu.
EM_JS(void, PagePlayYourself, (), { Module.hookfallPlayYourself(); });
// The page's address without its fragment: where a run link leads.
EM_JS(char*, PageAddressText, (), {
    const address = location.href.split("#")[0];
    const bytes = lengthBytesUTF8(address) + 1;
    const text = _malloc(bytes);
    stringToUTF8(address, text, bytes);
    return text;
});
EM_JS(void, ReportFirstFrame, (), {
    if (Module.onHookfallFirstFrame) Module.onHookfallFirstFrame(performance.now());
});
// The page holds the game under its notice while a phone is held sideways.
EM_JS(int, PageHoldsGame, (), { return Module.hookfallTurned ? 1 : 0; });
// The page holds a history entry of its own wherever the game's back is the game's (in play,
// on a dialogue, in the shop), so a back navigation reaches the game; where the back would
// leave (the main menu), it holds none, and the browser's own back leaves at the first gesture
// (an installed page opened fresh has nothing behind it). A back the game did not take leaves.
EM_JS(void, HoldBackEntry, (int hold), { if (Module.hookfallBackEntry) Module.hookfallBackEntry(hold !== 0); });
EM_JS(void, LeavePage, (), { if (Module.hookfallLeave) Module.hookfallLeave(); });
// True once after the page's layout changed. A change of the device pixel ratio alone (zoom,
// another screen) sends no resize event: one is sent here, so SDL sizes the canvas again from
// the ratio and the canvas's size on the page.
EM_JS(int, PageLayoutChanged, (), {
    const ratio = window.devicePixelRatio;
    if (Module.hookfallRatio !== ratio) {
        const first = Module.hookfallRatio === undefined;
        Module.hookfallRatio = ratio;
        if (!first) window.dispatchEvent(new Event("resize"));
    }
    const changed = Module.hookfallLayoutChanged;
    Module.hookfallLayoutChanged = false;
    return changed ? 1 : 0;
});
// Progress that travels. A link opened on the page hands its address to the game (which shows
// it beside this device's progress), and the fragment leaves the address at once, so a reload
// or a bookmark does not offer it again. An export downloads the file (or hands it to the
// phone's share sheet where the browser offers one) and copies the link; the page tells the
// game what it did. IMPORT opens the page's file picker; the chosen file goes to the game.
EM_JS(char*, TakeProgressLink, (), {
    const hash = location.hash || "";
    if (!hash.startsWith("#progress=")) return 0;
    const link = location.href;
    history.replaceState(history.state, "", location.pathname + location.search);
    const bytes = lengthBytesUTF8(link) + 1;
    const text = _malloc(bytes);
    stringToUTF8(link, text, bytes);
    return text;
});
EM_JS(void, ExportProgress, (const char* fileText, const char* linkValue), {
    const text = UTF8ToString(fileText);
    const link = location.origin + location.pathname + "#progress=" + UTF8ToString(linkValue);
    const name = "hookfall-progress.txt";
    Module.hookfallExport = {text : text, link : link, name : name};
    const report = function(line) { Module.ccall("HookfallWebProgressReport", null, ["string"], [line]); };
    const copied = navigator.clipboard && navigator.clipboard.writeText
                       ? navigator.clipboard.writeText(link).then(function() { return true; }, function() { return false; })
                       : Promise.resolve(false);
    const file = new File([text], name, {type : "text/plain"});
    let shared = Promise.resolve(false);
    if (navigator.canShare && navigator.share && navigator.canShare({files : [file]})) {
        shared = navigator.share({files : [file], title : "Hookfall progress"}).then(function() { return true; }, function() { return false; });
    }
    shared.then(function(wasShared) {
        if (!wasShared) {
            const a = document.createElement("a");
            a.href = URL.createObjectURL(file);
            a.download = name;
            document.body.appendChild(a);
            a.click();
            a.remove();
            setTimeout(function() { URL.revokeObjectURL(a.href); }, 10000);
        }
        return copied.then(function(wasCopied) {
            Module.hookfallExport.copied = wasCopied;
            report((wasShared ? "Shared " : "Saved ") + name + (wasCopied ? ". Link copied." : ". The link could not be copied."));
        });
    });
});
EM_JS(void, PickProgressFile, (int maxBytes), {
    let input = document.getElementById("hookfall-progress-file");
    if (!input) {
        input = document.createElement("input");
        input.type = "file";
        input.id = "hookfall-progress-file";
        input.accept = ".txt,text/plain";
        input.style.display = "none";
        document.body.appendChild(input);
        input.addEventListener("change", function() {
            const file = input.files && input.files[0];
            input.value = "";
            if (!file) return;
            // Only what the game could read: a larger file is refused by its size alone.
            file.slice(0, maxBytes + 1).arrayBuffer().then(function(buffer) {
                const bytes = new Uint8Array(buffer);
                const at = _malloc(bytes.length + 1);
                HEAPU8.set(bytes, at);
                Module._HookfallWebOfferProgress(at, bytes.length, 0);
                _free(at);
            }, function() { Module.ccall("HookfallWebProgressReport", null, ["string"], ["That file could not be read. Nothing changed."]); });
        });
    }
    input.click();
});
// clang-format on

class WebGame {
public:
    bool Start() {
        seed_ = static_cast<std::uint64_t>(PageSeed());
        char* scene = PageScene();
        const std::string sceneName = scene;
        std::free(scene);
        steady_ = PageFlag("record") != 0;

        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // a mouse is not a finger
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail("cannot start SDL");
        // The canvas's size comes from the page's style sheet; SDL follows it.
        window_ =
            SDL_CreateWindow("Hookfall", 0, 0, 360, 640, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return Fail("cannot open the canvas");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) return Fail("cannot draw with WebGL");

        // The page's run: its seed, scene and recording come from the page's address; its saves
        // are in the browser (no folder to check), and it carries on where another host would
        // stop (a page has no exit code).
        options_.seed = seed_;
        options_.seedGiven = true;
        options_.scene = sceneName;
        options_.dataDir = kDataFolder;
        options_.recordFile = steady_ ? kRecordingFile : "";
        options_.autoplay = PageFlag("autoplay") != 0;
        setup_.checkDataFolder = false;
        setup_.carryOn = true;
        setup_.carryOnName = "Web";
        setup_.watch = watched_ ? &*watched_ : nullptr;
        setup_.report = [](const std::string& line) { emscripten_log(EM_LOG_ERROR, "%s", line.c_str()); };
        setup_.beforeBoot = [this](scenes::GameSession& session) {
            session_ = &session;
            engine::Engine& engine = session.Engine();
            // A watched run's store is in memory: nothing of it reaches the page's saves.
            if (!watched_) engine::platform::SetFileChangedHook(StoreFile);
            engine.Host().canQuit = false;  // a page is left, never closed by the game
            auto& log = engine.Logger();
            mixer_ = &engine.Service<engine::AudioService>().SetBackend(
                desktop::MixerAudioBackend::Start([&log](const std::string& reason) {
                    log.Warning("Audio: no sound device (" + reason + "); playing silently");
                }));
            LogStorageLines();
            if (!runNotice_.empty()) {
                log.Warning("Web: " + runNotice_);
                PageRunNotice(runNotice_.c_str());
            }
            session.SetRunLinkBase(PageAddress());
            session.SetShareHandler([](const std::string& link) {
                return std::string(PageShareLink(link.c_str()) != 0 ? "LINK SHARED" : "LINK COPIED");
            });
        };
        run_ = host::StartRun(options_, setup_).run;
        if (!run_) return Fail("cannot start the game");
        engine::Engine& engine = run_->Engine();
        driver_ = &run_->Driver();
        session_->SetHostPicksFiles(true);
        if (char* link = TakeProgressLink()) {
            // A watched run's page takes no progress: it plays on a store of its own.
            if (!watched_) session_->OfferProgress(link, true);
            std::free(link);
        }
        // The first frame paints only the sprites it shows; the rest follow between frames.
        atlas_ = std::make_shared<const desktop::SpriteAtlas>(desktop::SpriteAtlas::Lazy());
        host_ = std::make_unique<WebHost>(engine, window_, renderer_, atlas_, mixer_);
        last_ = SDL_GetPerformanceCounter();
        return true;
    }

    // A back navigation of the browser (a phone's back gesture or button): the game's back key
    // at the next frame.
    void Back() { backQueued_ = true; }

    void Frame() {
        engine::Engine& engine = session_->Engine();
        LogStorageLines();
        if (!watched_ && !OwnsSaves()) {
            // Another tab took the saves: this one stops where it is, under the page's notice.
            engine.Logger().Warning("Web: the game goes on in another tab; this one stops");
            host_->Draw();
            emscripten_cancel_main_loop();
            return;
        }
        const bool back = std::exchange(backQueued_, false);
        if (back) PushBackKey();
        host_->SetHeld(PageHoldsGame() != 0);
        if (PageLayoutChanged() != 0) host_->UpdateSize();
        if (!host_->HandleEvents()) {
            emscripten_cancel_main_loop();
            return;
        }
        const std::uint64_t now = SDL_GetPerformanceCounter();
        const auto measured =
            static_cast<std::int64_t>((now - last_) * 1'000'000 / SDL_GetPerformanceFrequency());
        last_ = now;
        const double frameStarted = emscripten_get_now();
        driver_->Advance(std::clamp<std::int64_t>(measured, 0, kMaxFrameMicros), host_->Paused());
        if (watched_ && session_->PlayYourselfAsked()) {
            emscripten_cancel_main_loop();
            PagePlayYourself();
            return;
        }
        if (engine.QuitRequested()) {
            // The game asked to end (the main menu's back): a page can only be left, and only
            // by the player's own back; the game plays on if the page stays.
            if (back) LeavePage();
            engine.CancelQuit();
        } else {
            const bool hold = !engine.Host().backLeaves;
            if (back || hold != holdsBackEntry_) HoldBackEntry(hold ? 1 : 0);
            holdsBackEntry_ = hold;
        }
        if (session_->TakeProgressExportRequest())
            ExportProgress(session_->ProgressFileText().c_str(), session_->ProgressLinkValue().c_str());
        if (session_->TakeProgressImportRequest())
            PickProgressFile(static_cast<int>(scenes::GameSession::MaxProgressFileBytes()));
        host_->Draw();
        frameMillis_[frameSlot_++ % frameMillis_.size()] = emscripten_get_now() - frameStarted;
        if (!firstFrameShown_) {
            firstFrameShown_ = true;
            ReportFirstFrame();
        } else if (mixer_ && framesDrawn_ == 1) {
            mixer_->OpenDevice();  // the sound, once the first picture is up
        } else if (atlas_->Pending() > 0) {
            // A few milliseconds of painting a frame, a band of a sprite at a time: no frame
            // waits for all of them, nor for a whole background.
            atlas_->PaintSlices(kPaintMicrosPerFrame);
        }
        ++framesDrawn_;
    }

    const char* DumpState() {
        dump_ = engine::DumpJson(host::BuildStateDump(session_->Engine()));
        return dump_.c_str();
    }

    const char* PagePoint(const std::string& name) {
        point_.clear();
        engine::Engine& engine = session_->Engine();
        engine::GameObject* object = engine.Objects().Find(name);
        if (!object || !object->ActiveInHierarchy()) return "";
        auto& input = engine.Service<engine::InputService>();
        const engine::Vec2 pixel = input.WorldToScreen(object->transform().Position().XY());
        int pw = 0, ph = 0, ww = 0, wh = 0;
        SDL_GetRendererOutputSize(renderer_, &pw, &ph);
        SDL_GetWindowSize(window_, &ww, &wh);
        if (pw <= 0 || ph <= 0) return "";
        point_ = std::to_string(pixel.x * static_cast<float>(ww) / static_cast<float>(pw)) + " " +
                 std::to_string(pixel.y * static_cast<float>(wh) / static_cast<float>(ph));
        return point_.c_str();
    }

    // The median time of the last frames' work (input, engine frame, drawing), in ms.
    double FrameMillis() const {
        std::array<double, kMeasuredFrames> sorted = frameMillis_;
        const std::size_t count = std::min<std::size_t>(frameSlot_, sorted.size());
        if (count == 0) return 0;
        std::sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(count));
        return sorted[count / 2];
    }

    const char* AdClose() {
        const desktop::AdLayout& ads = host_->Ads();
        if (!ads.overlay || !ads.overlay->closeVisible) return "";
        const float k = CssPerPixel();
        point_ = std::to_string(ads.close.x * k) + " " + std::to_string(ads.close.y * k) + " " +
                 std::to_string(ads.close.w * k) + " " + std::to_string(ads.close.h * k);
        return point_.c_str();
    }

    const char* MissingGlyphs() {
        std::optional<std::string> list = engine::platform::ReadWholeFile(kGlyphList, 1u << 20);
        if (!list) return "no glyph list";
        desktop::TextRenderer fonts(renderer_);  // the same font files the drawer reads
        point_.clear();
        for (std::uint32_t code : fonts.MissingGlyphs(*list)) point_ += std::to_string(code) + " ";
        return point_.c_str();
    }

    void OfferProgress(std::string content, bool isLink) {
        session_->OfferProgress(std::move(content), isLink);
    }
    void ReportProgress(std::string line) { session_->ReportProgress(std::move(line)); }

    const char* FinishRecording() {
        std::string error;
        if (!steady_ || !run_->Recorder().Finish(driver_->FramesRun(), &error)) return "";
        // The recorded session ends here: the game stands still, so its dump is the end state
        // a replay of the recording reaches.
        emscripten_pause_main_loop();
        return kRecordingFile;
    }

    // The shared run the page's address carries: watched when it can be, else said why.
    // Returns whether one is watched (the page's own saves then stay closed).
    bool TakeRunLink() {
        char* raw = PageRunLink();
        const std::string link = raw;
        std::free(raw);
        if (link.empty()) return false;
        host::WatchOpen open = host::OpenRunLink(link);
        if (!open.run) {
            runNotice_ = open.notice;
            return false;
        }
        watched_ = std::move(open.run);
        return true;
    }

private:
    static std::string PageAddress() {
        char* raw = PageAddressText();
        std::string address = raw;
        std::free(raw);
        return address;
    }

    float CssPerPixel() const {
        int pw = 0, ph = 0, ww = 0, wh = 0;
        SDL_GetRendererOutputSize(renderer_, &pw, &ph);
        SDL_GetWindowSize(window_, &ww, &wh);
        return pw > 0 ? static_cast<float>(ww) / static_cast<float>(pw) : 1.0f;
    }

    void LogStorageLines() {
        engine::Log& log = session_->Engine().Logger();
        while (std::optional<StorageLine> line = TakeStorageLine()) {
            if (line->warning)
                log.Warning(line->text);
            else
                log.Info(line->text);
        }
    }

    static void PushBackKey() {
        // Through SDL as a key, so the input mapper gives it the back key's meaning everywhere.
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = SDLK_AC_BACK;
            event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
            SDL_PushEvent(&event);
        }
    }

    bool Fail(const char* what) {
        emscripten_log(EM_LOG_ERROR, "Hookfall: %s: %s", what, SDL_GetError());
        return false;
    }

    std::uint64_t seed_ = 1;
    bool steady_ = false;
    std::optional<game::Run> watched_;
    std::string runNotice_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    host::HostOptions options_;
    host::RunSetup setup_;
    std::unique_ptr<host::Run> run_;
    scenes::GameSession* session_ = nullptr;  // the run's
    host::FrameDriver* driver_ = nullptr;     // the run's
    desktop::MixerAudioBackend* mixer_ = nullptr;
    std::shared_ptr<const desktop::SpriteAtlas> atlas_;
    std::unique_ptr<WebHost> host_;
    std::uint64_t last_ = 0;
    bool backQueued_ = false;
    bool holdsBackEntry_ = false;
    bool firstFrameShown_ = false;
    std::int64_t framesDrawn_ = 0;
    std::string dump_;
    std::string point_;
    static constexpr std::size_t kMeasuredFrames = 120;
    std::array<double, kMeasuredFrames> frameMillis_{};
    std::size_t frameSlot_ = 0;
};

WebGame* game = nullptr;

WebGame& TheGame() {
    static WebGame game;
    return game;
}

bool TakeRunLink() {
    return TheGame().TakeRunLink();
}

void RunFrame() {
    game->Frame();
}

}  // namespace

}  // namespace web

extern "C" {

EMSCRIPTEN_KEEPALIVE void HookfallWebStart() {
    web::WebGame& game = web::TheGame();
    if (!game.Start()) return;
    web::game = &game;
    emscripten_set_main_loop(web::RunFrame, 0, 0);
}

EMSCRIPTEN_KEEPALIVE const char* HookfallWebDumpState() {
    return web::game ? web::game->DumpState() : "";
}

EMSCRIPTEN_KEEPALIVE const char* HookfallWebPagePoint(const char* name) {
    return web::game && name ? web::game->PagePoint(name) : "";
}

EMSCRIPTEN_KEEPALIVE void HookfallWebBack() {
    if (web::game) web::game->Back();
}

EMSCRIPTEN_KEEPALIVE double HookfallWebFrameMillis() {
    return web::game ? web::game->FrameMillis() : 0;
}

EMSCRIPTEN_KEEPALIVE const char* HookfallWebAdClose() {
    return web::game ? web::game->AdClose() : "";
}

EMSCRIPTEN_KEEPALIVE const char* HookfallWebMissingGlyphs() {
    return web::game ? web::game->MissingGlyphs() : "no game";
}

// A progress file's bytes from the page's file picker (or a link's text, isLink 1).
EMSCRIPTEN_KEEPALIVE void HookfallWebOfferProgress(const char* bytes, int size, int isLink) {
    if (web::game && bytes && size >= 0)
        web::game->OfferProgress(std::string(bytes, static_cast<std::size_t>(size)), isLink != 0);
}

EMSCRIPTEN_KEEPALIVE void HookfallWebProgressReport(const char* line) {
    if (web::game && line) web::game->ReportProgress(line);
}

EMSCRIPTEN_KEEPALIVE const char* HookfallWebFinishRecording() {
    return web::game ? web::game->FinishRecording() : "";
}
}

// app/web/page/library_hookfall.js: keeps the runtime helpers SDL's audio needs.
extern "C" void HookfallWebKeepSdlHelpers();

int main() {
    HookfallWebKeepSdlHelpers();
    // A watched run needs none of the page's saves: the game starts at once, and another tab
    // playing keeps its saves.
    if (web::TakeRunLink()) {
        HookfallWebStart();
        return 0;
    }
    web::LoadDataFolderThenStart();
    return 0;  // the runtime stays alive: the game starts once the saved files are loaded
}
