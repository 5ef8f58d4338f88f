#include "app/web/WebHost.h"

#include <emscripten.h>

#include "app/desktop/MixerAudio.h"
#include "app/desktop/SpriteAtlas.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace web {

namespace {
// A scene switch's baking in a frame: with the game's own work the frame stays well short of
// a stall.
constexpr std::int64_t kBakeMicrosPerFrame = 8000;
}  // namespace

WebHost::WebHost(engine::Engine& engine, SDL_Window* window, SDL_Renderer* renderer,
                 std::shared_ptr<const desktop::SpriteAtlas> atlas, desktop::MixerAudioBackend* mixer)
    : engine_(engine),
      window_(window),
      renderer_(renderer),
      input_(engine),
      drawer_(renderer, std::move(atlas)),
      mixer_(mixer) {
    input_.SetAdLayout(&drawer_.Ads());
    // No threads here: a new scene's sprites are baked a slice a frame rather than in one.
    drawer_.SetBakeBudget(kBakeMicrosPerFrame);
    UpdateSize();
}

namespace {

// clang-format off
// The page's safe-area insets in CSS pixels (top, right, bottom, left), or zeros.
EM_JS(void, ReadSafeInsets, (float* out), {
    const insets = Module.hookfallInsets ? Module.hookfallInsets() : [0, 0, 0, 0];
    for (let i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = insets[i] > 0 ? insets[i] : 0;
});
// clang-format on

}  // namespace

void WebHost::UpdateSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    input_.SetWindowSize({static_cast<float>(ww), static_cast<float>(wh)},
                         {static_cast<float>(pw), static_cast<float>(ph)});
    // The field keeps clear of a notch and a home bar; drawing and input share the insets.
    float css[4] = {0, 0, 0, 0};
    ReadSafeInsets(css);
    const float scale = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1;
    engine_.Service<engine::CameraService>().SetSafeInsets(
        {css[0] * scale, css[1] * scale, css[2] * scale, css[3] * scale});
}

bool WebHost::HandleEvents() {
    bool running = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        const desktop::HostAction action = input_.Handle(event);
        if (action == desktop::HostAction::Quit) running = false;
        if (action == desktop::HostAction::Resized) UpdateSize();
    }
    if (mixer_) mixer_->SetHostPaused(Paused());
    return running;
}

void WebHost::Draw() {
    desktop::DrawExtras extras;
    extras.heldPointsWorld = input_.HeldWorldPoints();
    extras.paused = Paused();
    // A scene that has just opened may still be baking (a slice a frame): the canvas keeps the
    // last picture until it is whole.
    if (drawer_.Draw(engine_, extras)) SDL_RenderPresent(renderer_);
}

}  // namespace web
